/*
 * Creates layout constraints, either from their separate parts or from a visual format string, and
 * describes them as text for logs and faults. Both ways go through make(), which fills in the
 * fields; the format route first has the string parsed, then looks up its names in the views
 * dictionary. Later changes to the constant or the priority pass through changed(), which asks the
 * related views to lay out again.
 */
#include "platform/appkit/NSLayoutConstraint.h"

#include <cmath>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/layout/VisualFormat.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

rt::Ref<NSLayoutConstraint> NSLayoutConstraint::make(id first, NSInteger attribute,
                                                     NSInteger relation, id second,
                                                     NSInteger secondAttribute, CGFloat multiplier,
                                                     CGFloat constant) {
  auto constraint = rt::make<NSLayoutConstraint>();
  constraint->first_ = first;
  constraint->firstAttribute_ = attribute;
  constraint->relation_ = relation;
  constraint->second_ = second;
  // Without a second item the constraint compares with the constant alone, so whatever attribute
  // the caller passed is dropped.
  constraint->secondAttribute_ = second ? secondAttribute : NSLayoutAttributeNotAnAttribute;
  constraint->multiplier_ = multiplier;
  constraint->constant_ = constant;
  return constraint;
}

NSLayoutConstraint* NSLayoutConstraint::constraintWithItem(Class, SEL, id first,
                                                           NSInteger attribute, NSInteger relation,
                                                           id second, NSInteger secondAttribute,
                                                           CGFloat multiplier, CGFloat constant) {
  return autoreleased(
      make(first, attribute, relation, second, secondAttribute, multiplier, constant));
}

namespace {

constexpr const char* formatSelector =
    "+[NSLayoutConstraint constraintsWithVisualFormat:options:metrics:views:]";

// Null both for a name that is missing and for an object that is not a view, so isView rejects the
// two alike.
NSView* viewNamed(id views, std::string_view name) {
  return rt::dynamicCast<NSView>(sel::objectForKey(views, NSString::make(name).get()));
}

}  // namespace

id NSLayoutConstraint::constraintsWithVisualFormat(Class, SEL, id format, NSUInteger options,
                                                   id metrics, id views) {
  std::string text = toUTF8(format);
  appkit::layout::FormatNames names;
  // The lambdas hold references to this call's arguments, so names must not be used after the
  // method returns.
  names.isView = [&](std::string_view name) { return viewNamed(views, name) != nullptr; };
  names.metric = [&](std::string_view name) {
    appkit::layout::Metric metric;
    id value = metrics ? sel::objectForKey(metrics, NSString::make(name).get()) : nil;
    // A number is found, and any other object is marked as not a number. For an absent name the
    // metric goes back as it was constructed, which lets the parser tell a wrong value from a
    // missing one.
    if (auto* number = rt::dynamicCast<NSNumber>(value)) {
      metric.status = appkit::layout::Metric::Found;
      metric.value = number->doubleValue();
    } else if (value) {
      metric.status = appkit::layout::Metric::NotANumber;
    }
    return metric;
  };
  appkit::layout::ParsedFormat parsed = appkit::layout::parseVisualFormat(text, options, names);
  if (parsed.error) {
    rt::reportFault(std::string(formatSelector) + ": cannot read \"" + text + "\" at " +
                    std::to_string(parsed.error->position) + ": " + parsed.error->message);
    return appkit::arrayOf(std::vector<id>{});
  }
  std::vector<rt::Ref<NSLayoutConstraint>> made;
  for (const auto& spec : parsed.constraints) {
    // "|" is the superview of the view on the other side of the connection.
    const appkit::layout::FormatItem& named = spec.first.isSuperview() ? *spec.second : spec.first;
    // The view that has a name on this connection. Between "|" and a view a it is a, whichever
    // side a is on, and resolve() turns "|" into a's superview.
    NSView* view = viewNamed(views, named.name);
    auto resolve = [&](const appkit::layout::FormatItem& item) -> id {
      return item.isSuperview() ? static_cast<id>(view->superview())
                                : static_cast<id>(viewNamed(views, item.name));
    };
    id first = resolve(spec.first);
    // A spec without a second item, such as a fixed width, is legitimate; the test below faults
    // only when a second item was given and could not be resolved.
    id second = spec.second ? resolve(*spec.second) : nil;
    if (!first || (spec.second && !second)) {
      rt::reportFault(std::string(formatSelector) + ": in \"" + text + "\", \"|\" stands for " +
                      named.name + "'s superview, and it has none");
      // All or nothing: constraints already made for this format are dropped, so the caller does
      // not get half a layout.
      return appkit::arrayOf(std::vector<id>{});
    }
    auto constraint = make(first, spec.firstAttribute, spec.relation, second, spec.secondAttribute,
                           spec.multiplier, spec.constant);
    // make() takes no priority, so it is set here. Writing the field directly skips changed(), as
    // no view holds the new constraint yet.
    constraint->priority_ = spec.priority;
    made.push_back(constraint);
  }
  return appkit::arrayOf(made);
}

void NSLayoutConstraint::setConstant(CGFloat constant) {
  constant_ = constant;
  // There is no comparison with the old value: setting the same constant again still asks for
  // layout.
  changed();
}

void NSLayoutConstraint::setPriority(NSLayoutPriority priority) {
  // Written as a negated range so that NaN is refused too, since comparisons with NaN are false. 0
  // is refused and 1000 accepted; a refused value leaves the old priority and asks for no layout.
  if (!(priority > 0 && priority <= NSLayoutPriorityRequired)) {
    rt::reportFault(
        "-[NSLayoutConstraint setPriority:]: a priority must be more than 0 and at "
        "most 1000, not " +
        std::to_string(priority));
    return;
  }
  priority_ = priority;
  changed();
}

void NSLayoutConstraint::setIdentifier(id identifier) {
  // No changed() here: the identifier shows up in text() and does not alter the relation.
  identifier_ = appkit::copied(identifier);
}

// Items that are not views are passed over. As the items are not retained, they must still be
// alive when setConstant or setPriority is called.
void NSLayoutConstraint::changed() {
  // A view lays out again when asked; the views the constraint relates need it now.
  for (id item : {first_, second_})
    if (auto* view = rt::dynamicCast<NSView>(item)) sel::setNeedsLayout(view, YES);
}

namespace {

const char* attributeName(NSInteger attribute) {
  // Indexed by the attribute's value, so the order must follow the enum: 7 gives "width". A new
  // attribute needs its name here and a new upper bound in the test below.
  static constexpr const char* names[] = {"notAnAttribute", "left",    "right",    "top",
                                          "bottom",         "leading", "trailing", "width",
                                          "height",         "centerX", "centerY",  "baseline"};
  return attribute >= 0 && attribute <= NSLayoutAttributeBaseline ? names[attribute] : "?";
}

std::string itemName(id item) {
  // Reads the item's class directly, so the item must not be nil; text() checks for that first.
  // The result looks like NSView'sidebar', or just NSView without an identifier.
  std::string name = rt::className(item->isa);
  if (id identifier = sel::identifier.isAnsweredBy(item) ? sel::identifier(item) : nil)
    name += "'" + toUTF8(identifier) + "'";
  return name;
}

std::string number(double value) {
  char text[32];
  // %g drops trailing zeros, so 8.0 reads "8" and 0.5 reads "0.5". It keeps six significant
  // digits, so 1234567 reads "1.23457e+06".
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

// Leaves out the parts that have no effect. A leading edge equal to a trailing edge with
// multiplier 1, constant -8 and priority 750 reads "NSView.leading == NSView.trailing - 8 @750"; a
// fixed width reads "NSView.width == 100".
std::string NSLayoutConstraint::text() const {
  std::string line;
  if (identifier_) line += "'" + toUTF8(identifier_.get()) + "' ";
  line += first_ ? itemName(first_) + "." : std::string("nil.");
  line += attributeName(firstAttribute_);
  // A relation that is neither of the two inequalities reads as equality.
  line += relation_ == NSLayoutRelationLessThanOrEqual      ? " <= "
          : relation_ == NSLayoutRelationGreaterThanOrEqual ? " >= "
                                                            : " == ";
  if (second_) {
    if (multiplier_ != 1) line += number(multiplier_) + " * ";
    line += itemName(second_) + "." + attributeName(secondAttribute_);
    // The sign becomes the operator and fabs removes it from the number, so the text reads "- 8"
    // and not "+ -8".
    if (constant_ != 0) line += (constant_ < 0 ? " - " : " + ") + number(std::fabs(constant_));
  } else {
    line += number(constant_);
  }
  // A required priority is the default and is not printed.
  if (priority_ < NSLayoutPriorityRequired) line += " @" + number(priority_);
  return line;
}

NSString* NSLayoutConstraint::description() {
  return autoreleased(NSString::make("<NSLayoutConstraint " + text() + ">"));
}

// Setters are registered for the constant, the priority and the identifier; the items, attributes,
// relation and multiplier can be read but stay as make() set them.
DEFERRO_IMPLEMENT(NSLayoutConstraint, NSObject) {
  c.classMethod<&NSLayoutConstraint::constraintWithItem>(
      sel::constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant);
  c.classMethod<&NSLayoutConstraint::constraintsWithVisualFormat>(
      sel::constraintsWithVisualFormat_options_metrics_views);
  c.method<&NSLayoutConstraint::firstItem>(sel::firstItem)
      .method<&NSLayoutConstraint::firstAttribute>(sel::firstAttribute)
      .method<&NSLayoutConstraint::relation>(sel::relation)
      .method<&NSLayoutConstraint::secondItem>(sel::secondItem)
      .method<&NSLayoutConstraint::secondAttribute>(sel::secondAttribute)
      .method<&NSLayoutConstraint::multiplier>(sel::multiplier)
      .method<&NSLayoutConstraint::constant>(sel::constant)
      .method<&NSLayoutConstraint::setConstant>(sel::setConstant)
      .method<&NSLayoutConstraint::priority>(sel::priority)
      .method<&NSLayoutConstraint::setPriority>(sel::setPriority)
      .method<&NSLayoutConstraint::identifier>(sel::identifier)
      .method<&NSLayoutConstraint::setIdentifier>(sel::setIdentifier)
      .method<&NSLayoutConstraint::description>(sel::description);
}
