/*
 * Turns the XML text of a nib into a NibDescription: a tree of objects with their setup steps, and
 * one flat list of connections. pugixml parses the text, then a Reader made for that one call
 * walks the elements recursively, collecting ids and every reference to an id as it goes.
 * References are checked only after the walk, so an element may name an object that appears later
 * in the document. The first problem throws a Failure, which the public read function turns into
 * an error message and an empty result.
 */
#include "platform/appkit/NibDescription.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <set>

#include "platform/appkit/layout/VisualFormat.h"

namespace nib {
namespace {

// Reading stops at the first problem; the message names the element and why.
struct Failure {
  std::string message;
};

// Builds messages such as: <object> at offset 120: needs the attribute "class". Being noreturn, it
// lets value-returning functions end in a call to it.
[[noreturn]] void fail(const pugi::xml_node& node, const std::string& why) {
  throw Failure{"<" + std::string(node.name()) + "> at offset " +
                std::to_string(node.offset_debug()) + ": " + why};
}

std::string required(const pugi::xml_node& node, const char* attribute) {
  pugi::xml_attribute a = node.attribute(attribute);
  // An attribute that is present but empty counts as missing, so callers can rely on getting at
  // least one character.
  if (!a || !*a.value()) fail(node, std::string("needs the attribute \"") + attribute + "\"");
  return a.value();
}

long integerOf(const pugi::xml_node& node, const char* attribute) {
  std::string text = required(node, attribute);
  long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, so "12px" is
  // caught only by comparing the end pointer. A number too large for long is caught by the error
  // code. Leading spaces and a plus sign are refused as well.
  if (ec != std::errc() || end != text.data() + text.size())
    fail(node, std::string("\"") + attribute + "\" is not an integer");
  return value;
}

double realOf(const pugi::xml_node& node, const char* attribute) {
  std::string text = required(node, attribute);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts "inf" and "nan", hence the extra test for a finite value. It also ignores
  // the locale, so the decimal separator is a point everywhere.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    fail(node, std::string("\"") + attribute + "\" is not a finite number");
  return value;
}

bool flagOf(const pugi::xml_node& node) {
  std::string text = required(node, "value");
  if (text == "YES") return true;
  if (text == "NO") return false;
  fail(node, "\"value\" must be YES or NO");
}

// Loops over child nodes use this to step over text and other nodes that are not elements; stray
// text between elements is therefore ignored, not reported.
bool isElement(const pugi::xml_node& node) {
  return node.type() == pugi::node_element;
}

bool is(const pugi::xml_node& node, const char* name) {
  return std::strcmp(node.name(), name) == 0;
}

class Reader {
 public:
  NibDescription read(const pugi::xml_node& root) {
    if (!is(root, "nib")) fail(root, "the document element must be <nib>");
    // A missing version attribute reads as an empty string and is refused here too.
    if (std::string(root.attribute("version").value()) != "1") fail(root, "unknown version");
    NibDescription description;
    // Must be set before any object is read, because connections written inside objects are
    // appended through this pointer.
    connections_ = &description.connections;
    for (pugi::xml_node child : root.children()) {
      if (!isElement(child)) continue;
      if (is(child, "objects")) {
        for (pugi::xml_node object : elements(child, "object"))
          description.topLevel.push_back(object_(object));
      } else if (is(child, "connections")) {
        // Connections listed here name their source themselves, while those written inside an
        // object take that object's id.
        for (pugi::xml_node connection : child.children())
          if (isElement(connection)) connectionOf(connection, required(connection, "source"));
      } else {
        fail(child, "unknown element");
      }
    }
    checkReferences(description);
    return description;
  }

 private:
  // Stricter than a plain filter: an element of any other name stops the reading, so a misspelled
  // child is not silently dropped.
  std::vector<pugi::xml_node> elements(const pugi::xml_node& parent, const char* name) {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child : parent.children()) {
      if (!isElement(child)) continue;
      if (!is(child, name)) fail(child, std::string("expected <") + name + ">");
      found.push_back(child);
    }
    return found;
  }

  // Reads one object and, by recursion, everything below it. Children, segments, constraints,
  // tooltips and properties go into one steps list in document order, so their relative order is
  // kept. Connections go to the shared list instead.
  std::shared_ptr<ObjectDescription> object_(const pugi::xml_node& node) {
    Nesting nesting(*this, node);
    auto object = std::make_shared<ObjectDescription>();
    object->className = required(node, "class");
    object->id = node.attribute("id").value();
    object->factory = node.attribute("factory").value();
    // Connections use this id for the nib's owner, so an object carrying it would make such a
    // reference ambiguous.
    if (object->id == ownerId) fail(node, "the id \"owner\" is reserved for the owner");
    // Ids are unique across the whole nib, nested objects included. Any number of objects may go
    // without one.
    if (!object->id.empty() && !ids_.insert(object->id).second)
      fail(node, "the id \"" + object->id + "\" is used twice");
    for (pugi::xml_node child : node.children()) {
      if (!isElement(child)) continue;
      if (is(child, "children")) {
        object->steps.push_back(childList(child));
      } else if (is(child, "segments")) {
        SegmentList list;
        for (pugi::xml_node segment : elements(child, "segment"))
          list.segments.push_back(segmentOf(segment));
        object->steps.push_back(std::move(list));
      } else if (is(child, "constraints")) {
        ConstraintList list;
        for (pugi::xml_node constraint : child.children()) {
          if (!isElement(constraint)) continue;
          if (is(constraint, "constraint")) {
            list.constraints.push_back(constraintOf(constraint));
          } else if (is(constraint, "format")) {
            for (ConstraintDescription& made : formatOf(constraint, object->id))
              list.constraints.push_back(std::move(made));
          } else {
            fail(constraint, "expected <constraint> or <format>");
          }
        }
        object->steps.push_back(std::move(list));
      } else if (is(child, "cellToolTip")) {
        CellToolTip tip{required(child, "cell"), child.text().get()};
        // The cell may be defined further on, so its id is only noted here and looked up at the
        // end.
        cellReferences_.push_back({child, tip.cell});
        object->steps.push_back(std::move(tip));
      } else if (is(child, "outlet") || is(child, "action") || is(child, "binding")) {
        // The id is all a connection stores about its source, so an object without one could not
        // be found again.
        if (object->id.empty()) fail(child, "a connection needs its object to have an id");
        connectionOf(child, object->id);
      } else {
        // Any other element is taken as a property named by its key; an element name that is no
        // known value type fails in value.
        object->steps.push_back(property(child));
      }
    }
    return object;
  }

  // The position in the table is the attribute's number: "top" gives 3 and "width" gives 7, so the
  // order of the names must not change. "lastBaseline" is a second name for 11, the number of
  // "baseline". The loop starts at 1, so "notAnAttribute" is refused like an unknown name.
  static long attributeOf(const pugi::xml_node& node, const char* attribute) {
    static constexpr const char* names[] = {"notAnAttribute", "left",    "right",    "top",
                                            "bottom",         "leading", "trailing", "width",
                                            "height",         "centerX", "centerY",  "baseline"};
    std::string name = required(node, attribute);
    if (name == "lastBaseline") return 11;
    for (long i = 1; i < 12; ++i)
      if (name == names[i]) return i;
    fail(node, "\"" + name + "\" is not a layout attribute");
  }

  ConstraintDescription constraintOf(const pugi::xml_node& node) {
    for (pugi::xml_attribute a : node.attributes()) {
      static const std::set<std::string> known = {"firstItem",  "firstAttribute",  "relation",
                                                  "secondItem", "secondAttribute", "multiplier",
                                                  "constant",   "priority",        "identifier"};
      // Without this check a misspelled optional attribute, such as "constent", would be ignored
      // and the default used in its place.
      if (!known.count(a.name())) fail(node, std::string("unknown attribute \"") + a.name() + "\"");
    }
    ConstraintDescription constraint;
    constraint.firstItem = required(node, "firstItem");
    constraint.firstAttribute = attributeOf(node, "firstAttribute");
    cellReferences_.push_back({node, constraint.firstItem});
    if (node.attribute("relation")) {
      std::string relation = node.attribute("relation").value();
      if (relation == "lessThanOrEqual")
        constraint.relation = -1;
      else if (relation == "greaterThanOrEqual")
        constraint.relation = 1;
      else if (relation != "equal")
        fail(node, "\"relation\" must be equal, lessThanOrEqual or greaterThanOrEqual");
    }
    // The second item and its attribute come as a pair: an item without an attribute fails in
    // attributeOf, and an attribute without an item fails in the branch below.
    if (node.attribute("secondItem")) {
      constraint.secondItem = required(node, "secondItem");
      constraint.secondAttribute = attributeOf(node, "secondAttribute");
      cellReferences_.push_back({node, constraint.secondItem});
    } else if (node.attribute("secondAttribute")) {
      fail(node, "\"secondAttribute\" needs a \"secondItem\"");
    }
    if (node.attribute("multiplier")) constraint.multiplier = realOf(node, "multiplier");
    if (node.attribute("constant")) constraint.constant = realOf(node, "constant");
    if (node.attribute("priority")) {
      constraint.priority = realOf(node, "priority");
      // 0 is refused and 1000 is accepted.
      if (!(constraint.priority > 0 && constraint.priority <= 1000))
        fail(node, "\"priority\" must be more than 0 and at most 1000");
    }
    constraint.identifier = node.attribute("identifier").value();
    return constraint;
  }

  // A line of the visual format language; "|" is the view that holds it, and the names in
  // brackets are ids of the nib's views. No metrics: numbers are written out. A priority given
  // on the element is that of every constraint the format does not give one of its own.
  std::vector<ConstraintDescription> formatOf(const pugi::xml_node& node,
                                              const std::string& holder) {
    // The superview sign is replaced below by the holder's id, so there must be one.
    if (holder.empty()) fail(node, "a format needs the view that holds it to have an id");
    for (pugi::xml_attribute a : node.attributes())
      if (std::string(a.name()) != "priority")
        fail(node, std::string("unknown attribute \"") + a.name() + "\"");
    // Zero stands for "no priority on the element"; it cannot be mistaken for a given one, since a
    // written 0 is refused below.
    double priority = 0;
    if (node.attribute("priority")) {
      priority = realOf(node, "priority");
      if (!(priority > 0 && priority <= 1000))
        fail(node, "\"priority\" must be more than 0 and at most 1000");
    }
    std::string text = node.text().get();
    // Every view name is accepted while parsing, because the view may not have been read yet; an
    // unknown one is reported by checkReferences.
    appkit::layout::FormatNames names{[](std::string_view) { return true; },
                                      [](std::string_view) { return appkit::layout::Metric{}; }};
    appkit::layout::ParsedFormat parsed = appkit::layout::parseVisualFormat(text, 0, names);
    if (parsed.error)
      fail(node, "\"" + text + "\" at " + std::to_string(parsed.error->position) + ": " +
                     parsed.error->message);
    std::vector<ConstraintDescription> made;
    for (const appkit::layout::FormatConstraint& format : parsed.constraints) {
      ConstraintDescription constraint;
      constraint.firstItem = format.first.isSuperview() ? holder : format.first.name;
      constraint.firstAttribute = format.firstAttribute;
      constraint.relation = format.relation;
      if (format.second) {
        constraint.secondItem = format.second->isSuperview() ? holder : format.second->name;
        constraint.secondAttribute = format.secondAttribute;
        cellReferences_.push_back({node, constraint.secondItem});
      }
      cellReferences_.push_back({node, constraint.firstItem});
      constraint.multiplier = format.multiplier;
      constraint.constant = format.constant;
      // With priority 750 on the element, a constraint the parser left at the required priority
      // becomes 750, while one that the format set to 500 stays at 500.
      constraint.priority =
          priority > 0 && format.priority == NSLayoutPriorityRequired ? priority : format.priority;
      made.push_back(std::move(constraint));
    }
    return made;
  }

  // The key "cells" is read as a grid: two row elements of three objects give two rows of three.
  // Any other key gives exactly one row holding all the objects, and that row is empty when there
  // are none.
  ChildList childList(const pugi::xml_node& node) {
    ChildList list{required(node, "key"), {}};
    if (list.key == "cells") {
      for (pugi::xml_node row : elements(node, "row")) {
        std::vector<std::shared_ptr<ObjectDescription>> cells;
        for (pugi::xml_node cell : elements(row, "object")) cells.push_back(object_(cell));
        if (cells.empty()) fail(row, "a row needs at least one cell");
        list.rows.push_back(std::move(cells));
      }
    } else {
      list.rows.emplace_back();
      for (pugi::xml_node child : elements(node, "object"))
        list.rows.back().push_back(object_(child));
    }
    return list;
  }

  // Attributes that are absent leave the Segment's own defaults in place; a tag or width that is
  // present must be a valid number.
  Segment segmentOf(const pugi::xml_node& node) {
    Segment segment;
    if (pugi::xml_attribute a = node.attribute("label")) segment.label = a.value();
    if (pugi::xml_attribute a = node.attribute("toolTip")) segment.toolTip = a.value();
    if (node.attribute("tag")) segment.tag = integerOf(node, "tag");
    if (node.attribute("width")) segment.width = realOf(node, "width");
    for (pugi::xml_node child : node.children()) {
      if (!isElement(child)) continue;
      // Refuses both an element that is not an object and a second object once a menu has been
      // read.
      if (!is(child, "object") || segment.menu) fail(child, "a segment holds at most one menu");
      segment.menu = object_(child);
    }
    return segment;
  }

  Property property(const pugi::xml_node& node) {
    // Braced initializers are evaluated left to right, so a missing key is reported before any
    // problem in the value.
    return Property{required(node, "key"), value(node)};
  }

  // The element's name selects the kind, and each kind fills only its own fields. Numbers are
  // packed from slot 0: a size puts its width in slot 0 and height in slot 1, while a rect uses x,
  // y, width, height. Arrays recurse here and objects go back through object_.
  Value value(const pugi::xml_node& node) {
    Nesting nesting(*this, node);
    Value v;
    std::string name = node.name();
    if (name == "string") {
      v.kind = Value::Kind::String;
      // An empty string is a valid value, unlike an image name, which must not be empty.
      v.text = node.text().get();
    } else if (name == "integer") {
      v.kind = Value::Kind::Integer;
      v.integer = integerOf(node, "value");
    } else if (name == "real") {
      v.kind = Value::Kind::Real;
      v.numbers[0] = realOf(node, "value");
    } else if (name == "bool") {
      v.kind = Value::Kind::Bool;
      v.flag = flagOf(node);
    } else if (name == "point") {
      v.kind = Value::Kind::Point;
      v.numbers[0] = realOf(node, "x");
      v.numbers[1] = realOf(node, "y");
    } else if (name == "size") {
      v.kind = Value::Kind::Size;
      v.numbers[0] = realOf(node, "width");
      v.numbers[1] = realOf(node, "height");
    } else if (name == "rect") {
      v.kind = Value::Kind::Rect;
      v.numbers[0] = realOf(node, "x");
      v.numbers[1] = realOf(node, "y");
      v.numbers[2] = realOf(node, "width");
      v.numbers[3] = realOf(node, "height");
    } else if (name == "nil") {
      v.kind = Value::Kind::Nil;
    } else if (name == "image") {
      v.kind = Value::Kind::Image;
      v.text = required(node, "name");
    } else if (name == "array") {
      v.kind = Value::Kind::Array;
      for (pugi::xml_node element : node.children()) {
        if (!isElement(element)) continue;
        if (element.attribute("key")) fail(element, "an array element has no key");
        v.elements.push_back(value(element));
      }
    } else if (name == "object") {
      v.kind = Value::Kind::Object;
      // The same element carries both the property's key and the object's class. Its id and
      // connections join those of the whole nib. It takes two nesting levels, one here and one in
      // object_.
      v.object = object_(node);
    } else {
      fail(node, "unknown element");
    }
    return v;
  }

  // Adds one connection to the shared list and notes the ids it uses for the final check.
  void connectionOf(const pugi::xml_node& node, std::string source) {
    if (is(node, "outlet")) {
      Outlet outlet{source, required(node, "property"), required(node, "destination")};
      // Noted before the outlet is moved into the list, as its strings may be empty afterwards.
      references_.push_back({node, outlet.destination});
      connections_->push_back(std::move(outlet));
    } else if (is(node, "action")) {
      Action action{source, required(node, "selector"), node.attribute("target").value()};
      // An action may leave out its target; the empty string is then kept and there is no id to
      // check.
      if (!action.target.empty()) references_.push_back({node, action.target});
      connections_->push_back(std::move(action));
    } else if (is(node, "binding")) {
      Binding binding{source,
                      required(node, "name"),
                      required(node, "destination"),
                      required(node, "keyPath"),
                      {}};
      references_.push_back({node, binding.destination});
      for (pugi::xml_node option : node.children())
        if (isElement(option)) binding.options.push_back(property(option));
      connections_->push_back(std::move(binding));
    } else {
      fail(node, "expected <outlet>, <action> or <binding>");
    }
    // The source is checked like any other end, which matters for entries of the connections
    // element, where it is free text.
    references_.push_back({node, source});
  }

  // Runs after the whole tree is read, when ids_ is complete. Connections may name the owner.
  // Matrix cells and constraint items may not: "owner" can never be in ids_, so using it there
  // fails like an unknown id.
  void checkReferences(const NibDescription&) {
    for (const auto& [node, id] : references_)
      if (id != ownerId && !ids_.count(id)) fail(node, "no object has the id \"" + id + "\"");
    for (const auto& [node, id] : cellReferences_)
      if (!ids_.count(id)) fail(node, "no object has the id \"" + id + "\"");
  }

  // Objects and arrays nest by recursion; a hostile file must not exhaust the stack.
  static constexpr int maximumDepth = 200;
  // Counts a level for as long as it is in scope, so early returns and exceptions from deeper
  // levels keep the count right. A level that fails in the constructor is not counted down, which
  // does no harm since the reading ends there.
  struct Nesting {
    Reader& reader;
    Nesting(Reader& r, const pugi::xml_node& node) : reader(r) {
      // Level 200 is still accepted and level 201 fails.
      if (++reader.depth_ > maximumDepth) fail(node, "nested too deeply");
    }
    ~Nesting() { --reader.depth_; }
  };

  int depth_ = 0;
  std::set<std::string> ids_;
  // Each id is kept with the element that used it, so a late error can still point to the right
  // place in the text.
  std::vector<std::pair<pugi::xml_node, std::string>> references_;
  // References that must name an object of the nib: matrix cells and constraint items.
  std::vector<std::pair<pugi::xml_node, std::string>> cellReferences_;
  // Points into the description that read is building, so it is usable only during that call.
  std::vector<Connection>* connections_ = nullptr;
};

}  // namespace

// The error text is written only on failure and is left untouched on success.
std::optional<NibDescription> NibDescription::read(std::string_view xml, std::string& error) {
  pugi::xml_document document;
  pugi::xml_parse_result parsed =
      document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    error = std::string("not well-formed XML at offset ") + std::to_string(parsed.offset) + ": " +
            parsed.description();
    return std::nullopt;
  }
  try {
    // The Reader keeps node handles into the document, which therefore has to outlive it. The
    // result holds its own strings and does not depend on the document.
    return Reader().read(document.document_element());
  } catch (const Failure& failure) {
    error = failure.message;
    return std::nullopt;
  }
}

}  // namespace nib
