/*
 * Turns a read nib description into live objects by sending messages through the Objective-C
 * runtime. load() drives four passes whose order matters: the top-level objects with their trees,
 * then constraints, then connections, then awakeFromNib. make() and apply() call each other, since
 * a step may hold further objects, and they leave behind what the later passes use: ids_ for
 * lookups by id, made_ for waking and constraintLists_ for the constraints held back. A failure
 * travels back to load() as false or nil, with its reason in error_, and ends the load there.
 */
#include "platform/appkit/NibLoader.h"

#include <algorithm>
#include <cctype>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/BoxedSends.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSLayoutConstraint.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSNib.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace nib {
namespace {

// Changes the first character only, so "tabViewItem" becomes "TabViewItem"; an empty key stays
// empty.
std::string capitalized(std::string_view key) {
  std::string text(key);
  // toupper is undefined for negative char values, hence the cast to unsigned char.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// "subviews" -> "addSubview:", "tabViewItems" -> "addTabViewItem:".
std::string adderName(std::string_view key) {
  // Drops one final "s" and nothing more, so an irregular plural keeps its form: "children" would
  // give "addChildren:".
  std::string singular(key);
  if (!singular.empty() && singular.back() == 's') singular.pop_back();
  return "add" + capitalized(singular) + ":";
}

using appkit::answers;

// Finds the first Rect property with the key "frame"; a "frame" of another kind is passed over.
// make() and apply() rely on both getting the same step, and the result points into the
// description so that apply() can recognise the step by its address.
const Property* frameOf(const ObjectDescription& description) {
  for (const Step& step : description.steps)
    if (const auto* property = std::get_if<Property>(&step))
      if (property->key == "frame" && property->value.kind == Value::Kind::Rect) return property;
  return nullptr;
}

NSRect rectOf(const Value& value) {
  return NSMakeRect(value.numbers[0], value.numbers[1], value.numbers[2], value.numbers[3]);
}

}  // namespace

// Keeps a reference to the description, not a copy, and constraintLists_ later points into it, so
// the description must outlive the load.
NibLoader::NibLoader(const NibDescription& description, id owner)
    : description_(description), owner_(owner) {}

// The first reason wins: the innermost failure reports first, and a caller further out cannot
// replace it with a vaguer one. The constant false lets a caller refuse and return in one
// statement.
bool NibLoader::refuse(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  return false;
}

id NibLoader::refuseObject(std::string why) {
  refuse(std::move(why));
  return nil;
}

// nil means an unknown name, or the owner when none was given; the caller decides what that
// implies. The owner's name is tested first, so an object whose own id is "owner" is not reachable
// here. Among duplicate ids the first one registered wins.
id NibLoader::resolve(const std::string& name) const {
  if (name == ownerId) return owner_;
  for (const auto& [key, object] : ids_)
    if (key == name) return object;
  return nil;
}

bool NibLoader::load() {
  for (const auto& description : description_.topLevel) {
    id object = make(*description);
    if (!object) return false;
    topLevel_.emplace_back(object);
  }
  for (const auto& [holder, list] : constraintLists_)
    if (!addConstraints(holder, *list)) return false;
  // A binding option can still make objects here, which adds to made_, so the awake pass has to
  // come after this loop for them to be woken too.
  for (const Connection& connection : description_.connections)
    if (!connect(connection)) return false;
  // Every connection is made before anything wakes, so an awakening object sees its outlets.
  for (const auto& object : made_)
    if (answers(object, sel::awakeFromNib.sel())) sel::awakeFromNib(object);
  // The owner was not made here and so is not in made_; it is woken separately, after the objects
  // of the nib.
  if (answers(owner_, sel::awakeFromNib.sel())) sel::awakeFromNib(owner_);
  return true;
}

// Makes one object and applies its steps, nested objects included, so what it returns lacks only
// its constraints and connections. nil means refused, with the reason already recorded.
id NibLoader::make(const ObjectDescription& description) {
  Class cls = rt::lookUpClass(description.className);
  if (!cls) return refuseObject("unknown class " + description.className);
  rt::Ref<NSObject> object;
  bool madeHere = description.factory.empty();
  if (!madeHere) {
    SEL factory = rt::selRegisterName(description.factory);
    // Class methods live on the metaclass, so that is what is asked, not the class itself.
    if (!rt::respondsTo(cls->meta, factory))
      return refuseObject(description.className + " has no class method " + description.factory);
    object = rt::msg<id>(cls, factory);
  } else {
    // init may return another object than alloc gave, or nil, so only its result is kept. A view
    // without a frame in the nib starts with a zero rectangle.
    id allocated = sel::alloc(cls);
    const Property* frame = frameOf(description);
    if (rt::isKindOf(cls, NSView::classObject()))
      object = rt::adopt(sel::initWithFrame(allocated, frame ? rectOf(frame->value) : NSRect{}));
    else
      object = rt::adopt(sel::init(allocated));
  }
  if (!object) return refuseObject("could not make an object of class " + description.className);
  // Recorded before the steps run, so a parent stands before its children and wakes before them.
  // The entry also holds a reference, which the raw ids in ids_ do not. An object from a factory
  // stays out of the awake pass.
  if (madeHere) made_.push_back(object);
  // Registered before the steps too, so that a step, even a nested one, can already find the
  // object by id.
  if (!description.id.empty()) ids_.emplace_back(description.id, object.get());
  for (const Step& step : description.steps)
    if (!apply(object, description, step)) return nil;
  return object;
}

bool NibLoader::apply(id object, const ObjectDescription& description, const Step& step) {
  // The comparison is by address and skips a single step: a second "frame" property, or the frame
  // of an object that is not a view, still goes through the setter.
  if (const auto* property = std::get_if<Property>(&step)) {
    // A view's frame was given to initWithFrame: already.
    if (property == frameOf(description) && rt::isKindOf(object->isa, NSView::classObject()))
      return true;
    return setProperty(object, *property);
  }
  if (const auto* list = std::get_if<ChildList>(&step)) return addChildren(object, *list);
  if (const auto* segments = std::get_if<SegmentList>(&step)) return setSegments(object, *segments);
  if (const auto* constraints = std::get_if<ConstraintList>(&step)) {
    if (!answers(object, sel::addConstraint.sel()))
      return refuse(description.className + " cannot hold constraints");
    constraintLists_.emplace_back(object, constraints);
    return true;
  }
  const auto& tip = std::get<CellToolTip>(step);
  // Sees only what has been made so far. Unlike a connection, a tool tip cannot point forward: the
  // step that makes the cell must come earlier in the document.
  id cell = resolve(tip.cell);
  if (!cell) return refuse("the cell " + tip.cell + " is not made before its tool tip");
  if (!answers(object, sel::setToolTip_forCell.sel()))
    return refuse(description.className + " has no setToolTip:forCell:");
  sel::setToolTip_forCell(object, NSString::make(tip.text).get(), cell);
  return true;
}

// Success and value are reported apart because nil is a legitimate value: true with a nil `out`
// means "set nil", while false means refused.
bool NibLoader::objectOf(const Value& value, rt::Ref<NSObject>& out) {
  switch (value.kind) {
    case Value::Kind::String:
      out = NSString::make(value.text);
      return true;
    case Value::Kind::Integer:
      out = appkit::numberWithInteger(value.integer);
      return true;
    case Value::Kind::Real:
      out = appkit::numberWithDouble(value.numbers[0]);
      return true;
    case Value::Kind::Bool:
      out = appkit::numberWithBool(value.flag);
      return true;
    case Value::Kind::Nil:
      out = nil;
      return true;
    case Value::Kind::Image: {
      Class imageClass = NSImage::classObject();
      if (!imageClass) return refuse("there is no NSImage class for the image " + value.text);
      // If the lookup yields nil this still counts as success; inside an array that nil is then
      // refused.
      out = sel::imageNamed(imageClass, NSString::make(value.text).get());
      return true;
    }
    case Value::Kind::Array: {
      // These references keep the new elements alive until the array has been built from their raw
      // ids.
      std::vector<rt::Ref<NSObject>> elements;
      for (const Value& element : value.elements) {
        rt::Ref<NSObject> object;
        if (!objectOf(element, object)) return false;
        if (!object) return refuse("an array cannot hold nil");
        elements.push_back(object);
      }
      out = NSArray::make(std::vector<id>(elements.begin(), elements.end()));
      return true;
    }
    case Value::Kind::Object:
      out = make(*value.object);
      // No refuse() here, since make() has already recorded why.
      return out != nil;
    case Value::Kind::Rect:
    case Value::Kind::Size:
    case Value::Kind::Point:
      break;
  }
  // setProperty() sends geometry itself, so this is reached by a rectangle, size or point inside
  // an array or a binding option.
  return refuse("a geometry value has no object form");
}

bool NibLoader::setProperty(id object, const Property& property) {
  SEL setter = rt::selRegisterName(appkit::setterName(property.key));
  std::string type = appkit::argumentEncoding(object, setter);
  const Value& value = property.value;
  auto refused = [&] {
    return refuse(std::string(object->isa->name) + " cannot take " + property.key + " through " +
                  rt::selGetName(setter));
  };
  // An empty encoding means there is no setter to send to.
  if (type.empty()) return refused();
  // Geometry is passed as a plain struct, so the setter's encoding must match exactly. A Size
  // offered to a setter that takes an NSPoint is refused, though both are two numbers.
  if (value.kind == Value::Kind::Rect || value.kind == Value::Kind::Size ||
      value.kind == Value::Kind::Point) {
    const double* n = value.numbers;
    if (value.kind == Value::Kind::Rect && type == rt::Encoding<NSRect>::text)
      rt::msg<void>(object, setter, NSMakeRect(n[0], n[1], n[2], n[3]));
    else if (value.kind == Value::Kind::Size && type == rt::Encoding<NSSize>::text)
      rt::msg<void>(object, setter, NSMakeSize(n[0], n[1]));
    else if (value.kind == Value::Kind::Point && type == rt::Encoding<NSPoint>::text)
      rt::msg<void>(object, setter, NSMakePoint(n[0], n[1]));
    else
      return refused();
    return true;
  }
  rt::Ref<NSObject> boxed;
  if (!objectOf(value, boxed)) return false;
  // A failure in objectOf() has its own reason; refused() speaks only when the value was made but
  // the setter would not take it.
  return appkit::sendBoxedSetter(object, setter, boxed) || refused();
}

bool NibLoader::addChildren(id object, const ChildList& list) {
  if (list.key == "cells") return putCells(object, list);
  SEL adder = rt::selRegisterName(adderName(list.key));
  if (!answers(object, adder))
    return refuse(std::string(object->isa->name) + " has no " + rt::selGetName(adder));
  // Needs at least one row, which may be empty: then nothing is added. Each child is finished,
  // with its own steps applied, before it is handed over, and the order of the list is the order
  // of adding.
  for (const auto& child : list.rows.front()) {
    id made = make(*child);
    if (!made) return false;
    rt::msg<void>(object, adder, made);
  }
  return true;
}

// A matrix takes its cells by place, after it has been given room for all of them.
bool NibLoader::putCells(id matrix, const ChildList& list) {
  if (!answers(matrix, sel::putCell_atRow_column.sel()))
    return refuse(std::string(matrix->isa->name) + " has no cells");
  // Rows may differ in length and the widest sets the grid: rows of 2 and 3 cells ask for 2 rows
  // by 3 columns, and place (0, 2) gets no cell from the nib.
  std::size_t columns = 0;
  for (const auto& row : list.rows) columns = std::max(columns, row.size());
  sel::renewRows_columns(matrix, static_cast<NSInteger>(list.rows.size()),
                         static_cast<NSInteger>(columns));
  for (std::size_t r = 0; r < list.rows.size(); ++r) {
    for (std::size_t c = 0; c < list.rows[r].size(); ++c) {
      id cell = make(*list.rows[r][c]);
      if (!cell) return false;
      sel::putCell_atRow_column(matrix, cell, static_cast<NSInteger>(r), static_cast<NSInteger>(c));
    }
  }
  return true;
}

bool NibLoader::setSegments(id object, const SegmentList& list) {
  if (!answers(object, sel::setSegmentCount.sel()))
    return refuse(std::string(object->isa->name) + " has no segments");
  // The count comes first because the setters below address segments by index: three segments make
  // 0 to 2 usable.
  sel::setSegmentCount(object, static_cast<NSInteger>(list.segments.size()));
  // Tags and tool tips are set on the cell, while label, width and menu go to the object itself.
  id cell = sel::cell(object);
  for (std::size_t i = 0; i < list.segments.size(); ++i) {
    const Segment& segment = list.segments[i];
    NSInteger index = static_cast<NSInteger>(i);
    // An absent field sends nothing, so the segment keeps whatever it had for it.
    if (segment.label)
      sel::setLabel_forSegment(object, NSString::make(*segment.label).get(), index);
    if (segment.width) sel::setWidth_forSegment(object, *segment.width, index);
    if (segment.tag) sel::setTag_forSegment(cell, *segment.tag, index);
    if (segment.toolTip)
      sel::setToolTip_forSegment(cell, NSString::make(*segment.toolTip).get(), index);
    if (segment.menu) {
      id menu = make(*segment.menu);
      if (!menu) return false;
      sel::setMenu_forSegment(object, menu, index);
    }
  }
  return true;
}

bool NibLoader::addConstraints(id holder, const ConstraintList& list) {
  for (const ConstraintDescription& constraint : list.constraints) {
    id first = resolve(constraint.firstItem);
    // Without a second item the constant stands alone: a width of 200 has a nil second and
    // constant 200.
    id second = constraint.secondItem.empty() ? nil : resolve(constraint.secondItem);
    // nil passes this check, since a constraint against a constant has no second item.
    for (id item : {first, second})
      if (item && !rt::isKindOf(item->isa, NSView::classObject()))
        return refuse("a constraint relates " + std::string(item->isa->name) +
                      ", which is not a view");
    auto made = NSLayoutConstraint::make(first, constraint.firstAttribute, constraint.relation,
                                         second, constraint.secondAttribute, constraint.multiplier,
                                         constraint.constant);
    // Priority and identifier are set before the holder receives the constraint, so it is never
    // added with an interim priority.
    sel::setPriority(made, static_cast<NSLayoutPriority>(constraint.priority));
    if (!constraint.identifier.empty())
      sel::setIdentifier(made, NSString::make(constraint.identifier).get());
    sel::addConstraint(holder, made.get());
  }
  return true;
}

bool NibLoader::connect(const Connection& connection) {
  if (const auto* outlet = std::get_if<Outlet>(&connection)) return connectOutlet(*outlet);
  if (const auto* action = std::get_if<Action>(&connection)) return connectAction(*action);
  return connectBinding(std::get<Binding>(connection));
}

bool NibLoader::connectOutlet(const Outlet& outlet) {
  id source = resolve(outlet.source);
  if (!source) return true;  // no owner given
  // A destination that resolves to nil is not skipped: the outlet is then set to nil.
  id destination = resolve(outlet.destination);
  SEL setter = rt::selRegisterName(appkit::setterName(outlet.property));
  // The setter comes first and must take an object. If there is none, or it takes something else,
  // the fields are tried: for "table", first "table", then "_table".
  if (appkit::argumentEncoding(source, setter) == "@") {
    rt::msg<void>(source, setter, destination);
    return true;
  }
  // An outlet without a setter is a stored field of that name, or with an underscore.
  for (const std::string& name : {outlet.property, "_" + outlet.property}) {
    const rt::Field* field = rt::fieldNamed(source->isa, name);
    // The field must be declared as an object, or writing an id into it would overwrite data of
    // another type.
    if (field && field->type == rt::signatureOf<id>()) {
      field->set(source, &destination);
      return true;
    }
  }
  return refuse(std::string(source->isa->name) + " has no outlet " + outlet.property);
}

bool NibLoader::connectAction(const Action& action) {
  id source = resolve(action.source);
  if (!source) return true;
  if (!answers(source, sel::setAction.sel()))
    return refuse(std::string(source->isa->name) + " cannot send an action");
  // An empty target leaves the source's target untouched, whereas a name that resolves to nil sets
  // it to nil.
  if (!action.target.empty()) sel::setTarget(source, resolve(action.target));
  sel::setAction(source, rt::selRegisterName(action.selector));
  return true;
}

bool NibLoader::connectBinding(const Binding& binding) {
  id source = resolve(binding.source);
  id destination = resolve(binding.destination);
  // Either end may be the owner that was not given; the binding is then skipped and the load goes
  // on.
  if (!source || !destination) return true;
  auto options = NSMutableDictionary::make();
  for (const Property& option : binding.options) {
    rt::Ref<NSObject> value;
    if (!objectOf(option.value, value)) return false;
    // A dictionary cannot hold nil, so an option with a nil value is left out.
    if (!value) continue;
    sel::setObject_forKey(options.get(), value.get(), NSString::make(option.key).get());
  }
  sel::bind_toObject_withKeyPath_options(source, NSString::make(binding.name).get(), destination,
                                         NSString::make(binding.keyPath).get(), options.get());
  return true;
}

}  // namespace nib
