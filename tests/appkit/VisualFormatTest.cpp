// The visual format language: each form against the constraints it stands for, and malformed
// formats against where they go wrong.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/appkit/NSLayoutConstraint.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/layout/VisualFormat.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"
#include "tests/support/FaultWatch.h"

using namespace appkit::layout;

namespace {

// Indexed by the attribute's numeric value, so the names must keep the order of the enumeration,
// from left at 1 to baseline at 11. Entry 0 stands for no attribute, and a value above 11 would
// read past the end.
const char* attributeName(NSLayoutAttribute attribute) {
  static const char* names[] = {"?",        "left",  "right",  "top",     "bottom",  "leading",
                                "trailing", "width", "height", "centerX", "centerY", "baseline"};
  return names[attribute];
}

// "b.leading == a.trailing + 8 @750", with "|" for the superview.
std::string written(const FormatConstraint& c) {
  auto item = [](const FormatItem& i) { return i.isSuperview() ? std::string("|") : i.name; };
  std::string text = item(c.first) + "." + attributeName(c.firstAttribute);
  // Relies on the relation's sign: negative is "at most", zero is "equal" and positive is "at
  // least".
  text += c.relation == NSLayoutRelationEqual ? " == " : c.relation < 0 ? " <= " : " >= ";
  // With a second item the constant is an offset, and zero is left out: "b.leading == a.trailing".
  // A negative one keeps its plus sign, as in "a.trailing + -4". Without a second item the
  // constant is the whole right side, as in "a.width == 16".
  if (c.second) {
    text += item(*c.second) + "." + attributeName(c.secondAttribute);
    if (c.constant != 0) text += " + " + std::to_string(static_cast<int>(c.constant));
  } else {
    // The cast drops fractions, so expected lines can only tell whole numbers apart.
    text += std::to_string(static_cast<int>(c.constant));
  }
  if (c.priority != NSLayoutPriorityRequired)
    text += " @" + std::to_string(static_cast<int>(c.priority));
  return text;
}

// One metric for each outcome: "gap" serves as a spacing, "weak" as a priority, and "bad" exists
// without being a number.
const std::map<std::string, Metric> metrics = {
    {"gap", {Metric::Found, 12}}, {"weak", {Metric::Found, 300}}, {"bad", {Metric::NotANumber, 0}}};

// The parser asks these two functions about names, so its tests need no views or dictionaries.
FormatNames names() {
  FormatNames n;
  n.isView = [](std::string_view name) { return name == "a" || name == "b" || name == "c"; };
  n.metric = [](std::string_view name) {
    auto it = metrics.find(std::string(name));
    // A default Metric is the answer for an unknown name, which the parser reports differently
    // from a metric that is not a number.
    return it == metrics.end() ? Metric{} : it->second;
  };
  return n;
}

// Turns a parse into lines of text: the error first, if there is one, then the constraints in the
// order the parser gave them. An expected list with only an error line thus also demands that no
// constraint came with it.
std::vector<std::string> read(const std::string& format, NSLayoutFormatOptions options = 0) {
  ParsedFormat parsed = parseVisualFormat(format, options, names());
  std::vector<std::string> out;
  if (parsed.error)
    out.push_back("error at " + std::to_string(parsed.error->position) + ": " +
                  parsed.error->message);
  for (const auto& c : parsed.constraints) out.push_back(written(c));
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(VisualFormat, EachFormStandsForItsConstraints) {
  // A bare "-" is 20 against the superview and 8 between two views, and a format without "H:" or
  // "V:" is horizontal. At the far edge the superview is written first, so the spacing stays
  // positive: "|.trailing == a.trailing + 3".
  struct Case {
    const char* format;
    // Align-all options add constraints between neighbours after all the connections: for a, b and
    // c with top and baseline, first the two for top, then the two for baseline. Left-to-right
    // direction turns leading into left.
    NSLayoutFormatOptions options;
    // Order counts, since whole lists are compared. A view's size comes before the connection
    // leading to it: in the first case "a.width == 16" precedes the leading edge.
    Lines expected;
  } cases[] = {
      {"H:|-(>=70)-[a(16)]-(3)-|",
       0,
       {"a.width == 16", "a.leading >= |.leading + 70", "|.trailing == a.trailing + 3"}},
      {"V:|-(3)-[a(16)]-(3)-|",
       0,
       {"a.height == 16", "a.top == |.top + 3", "|.bottom == a.bottom + 3"}},
      {"H:|-5-[a]-5-|", 0, {"a.leading == |.leading + 5", "|.trailing == a.trailing + 5"}},
      {"|-[a]-[b]-|",
       0,
       {"a.leading == |.leading + 20", "b.leading == a.trailing + 8",
        "|.trailing == b.trailing + 20"}},
      {"V:[a]-[b]", 0, {"b.top == a.bottom + 8"}},
      {"H:|[a][b]|",
       0,
       {"a.leading == |.leading", "b.leading == a.trailing", "|.trailing == b.trailing"}},
      {"H:[a]-gap-[b]-(<=gap@weak)-[c]",
       0,
       {"b.leading == a.trailing + 12", "c.leading <= b.trailing + 12 @300"}},
      {"H:[a]-(-4)-[b]", 0, {"b.leading == a.trailing + -4"}},
      {"H:[a(>=50,<=100@750)]", 0, {"a.width >= 50", "a.width <= 100 @750"}},
      {"V:[a(==b)]", 0, {"a.height == b.height"}},
      {"H: [ a ( 10 ) ] - 2 - [ b ]", 0, {"a.width == 10", "b.leading == a.trailing + 2"}},
      {"H:|-[a]-[b]-[c]",
       NSLayoutFormatAlignAllTop | NSLayoutFormatAlignAllBaseline,
       {"a.leading == |.leading + 20", "b.leading == a.trailing + 8", "c.leading == b.trailing + 8",
        "a.top == b.top", "b.top == c.top", "a.baseline == b.baseline",
        "b.baseline == c.baseline"}},
      {"V:[a][b]", NSLayoutFormatAlignAllCenterX, {"b.top == a.bottom", "a.centerX == b.centerX"}},
      {"H:|-[a]", NSLayoutFormatDirectionLeftToRight, {"a.left == |.left + 20"}},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.format, c.options), c.expected) << c.format;
}

TEST(VisualFormat, MalformedFormatsSayWhereTheyWentWrong) {
  // Positions count from 0 over the whole format, prefix included: in "H:[x]" the x is at 3.
  // Something missing at the end is reported one past the last character, so "H:[a" fails at 4.
  struct Case {
    const char* format;
    // The last case is well formed but its option does not suit a horizontal format; with no
    // character to point at, the position is 0.
    NSLayoutFormatOptions options;
    const char* expected;
  } cases[] = {
      {"", 0, "error at 0: a view in brackets is expected"},
      {"H:|-5-|", 0, "error at 6: a view in brackets is expected"},
      {"H:[x]", 0, "error at 3: no view is named \"x\""},
      {"H:[a", 0, "error at 4: ']' is expected"},
      {"H:[a]-", 0, "error at 6: a connection must end in a view or '|'"},
      {"H:[a]-5[b]", 0, "error at 7: '-' is expected after a spacing"},
      {"H:|-(>=)-[a]", 0, "error at 7: a number, metric or view name is expected"},
      {"H:[a]-nope-[b]", 0, "error at 6: no metric or view is named \"nope\""},
      {"H:[a]-bad-[b]", 0, "error at 6: the metric \"bad\" is not a number"},
      {"H:[a]-(b)-[c]", 0, "error at 7: no metric or view is named \"b\""},
      {"H:[a(5,)]", 0, "error at 7: a number, metric or view name is expected"},
      {"H:[a(5@0)]", 0, "error at 7: a priority must be more than 0 and at most 1000"},
      {"H:[a(5@1001)]", 0, "error at 7: a priority must be more than 0 and at most 1000"},
      {"H:[a(1.2.3)]", 0, "error at 5: a malformed number"},
      {"H:[a]|[b]", 0, "error at 6: nothing may follow the superview's '|'"},
      {"H:[a]x", 0, "error at 5: '[' or '|' is expected"},
      {"H:[a]-[b]", NSLayoutFormatAlignAllLeft,
       "error at 0: an align-all option must be across the format's direction"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.format, c.options), Lines{c.expected}) << c.format;
}

TEST(VisualFormat, ConstraintsNameTheDictionarysViewsAndTheirSuperview) {
  auto superview = control_tests::makeView<NSView>();
  auto a = control_tests::makeView<NSView>();
  // "|" is resolved through the view's superview, so a must be inside one before the format is
  // read.
  sel::addSubview(superview, a.get());
  auto views = NSDictionary::make({{"a"_ns, a.get()}});
  auto metricValues = NSDictionary::make({{"m"_ns, NSNumber::make(7).get()}});
  id made = sel::constraintsWithVisualFormat_options_metrics_views(
      NSLayoutConstraint::classObject(), "H:|-m-[a(>=20@600)]"_ns, 0, metricValues.get(),
      views.get());
  auto* list = rt::cast<NSArray>(made);
  // The width comes first and the edge second, in the parser's order. The metric m supplies the 7
  // of the edge, and "(>=20@600)" the relation, constant and priority of the width.
  ASSERT_EQ(list->count(), 2u);
  auto* width = rt::cast<NSLayoutConstraint>(list->objectAtIndex(0));
  EXPECT_EQ(sel::firstItem(width), a.get());
  EXPECT_EQ(sel::firstAttribute(width), NSLayoutAttributeWidth);
  EXPECT_EQ(sel::relation(width), NSLayoutRelationGreaterThanOrEqual);
  // A size against a plain number has no second item.
  EXPECT_EQ(sel::secondItem(width), nil);
  EXPECT_EQ(sel::constant(width), 20);
  EXPECT_EQ(sel::priority(width), 600);
  auto* edge = rt::cast<NSLayoutConstraint>(list->objectAtIndex(1));
  EXPECT_EQ(sel::secondItem(edge), superview.get());
  EXPECT_EQ(sel::secondAttribute(edge), NSLayoutAttributeLeading);
  EXPECT_EQ(sel::constant(edge), 7);
  EXPECT_EQ(toUTF8(sel::description(edge)),
            "<NSLayoutConstraint NSView.leading == NSView.leading + 7>");
}

TEST(VisualFormat, AFormatThatCannotBeUsedIsAnEmptyArrayAndAFault) {
  // Left without a superview on purpose, for the second case.
  auto loose = control_tests::makeView<NSView>();
  auto views = NSDictionary::make({{"a"_ns, loose.get()}});
  auto metricValues = NSDictionary::make({{"m"_ns, "wide"_ns}});
  // The two cases fail at different stages. The first stops in parsing, so its fault names a
  // position, and its "|" is never looked up. The second parses, then fails when "|" needs a
  // superview, so its fault names the view instead.
  struct Case {
    id format;
    const char* fault;
  } cases[] = {
      {"H:[a]-m-|"_ns,
       "+[NSLayoutConstraint constraintsWithVisualFormat:options:metrics:views:]: cannot read "
       "\"H:[a]-m-|\" at 6: the metric \"m\" is not a number"},
      {"H:[a]-|"_ns,
       "+[NSLayoutConstraint constraintsWithVisualFormat:options:metrics:views:]: in "
       "\"H:[a]-|\", \"|\" stands for a's superview, and it has none"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the lines compared below are that case's faults alone, and there
    // must be exactly one.
    testing_support::ExpectFaults faults;
    id made = sel::constraintsWithVisualFormat_options_metrics_views(
        NSLayoutConstraint::classObject(), c.format, 0, metricValues.get(), views.get());
    EXPECT_EQ(sel::count(made), 0u);
    EXPECT_EQ(faults.lines(), std::vector<std::string>{c.fault});
  }
}
