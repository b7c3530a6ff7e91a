// A nib file read into plain C++: which objects to make, by class name, what to set on them and
// how to connect them. Reading checks everything that can be checked without the runtime
// (structure, value forms, ids and references), so a nib that reads can only fail to
// instantiate on a class or selector that does not exist.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nib {

struct ObjectDescription;

// A value as the nib writes it; its C++ or object form is chosen when it is set, by the
// signature of the setter that receives it.
struct Value {
  enum class Kind { String, Integer, Real, Bool, Rect, Size, Point, Nil, Image, Array, Object };
  Kind kind = Kind::Nil;
  std::string text;             // String; the image name for Image
  long integer = 0;             // Integer
  double numbers[4]{};          // Real (one), Point (x, y), Size (width, height), Rect (x, y, w, h)
  bool flag = false;            // Bool
  std::vector<Value> elements;  // Array
  std::shared_ptr<ObjectDescription> object;  // Object
};

// `key` = value, given to the object's setter for the key.
struct Property {
  std::string key;
  Value value;
};

// A list of objects handed one by one to the adder for `key` (subviews to addSubview:, ...).
// Cells of a matrix come in rows.
struct ChildList {
  std::string key;
  std::vector<std::vector<std::shared_ptr<ObjectDescription>>> rows;  // one row unless cells
};

struct Segment {
  std::optional<std::string> label;
  std::optional<std::string> toolTip;
  std::optional<long> tag;
  std::optional<double> width;
  std::shared_ptr<ObjectDescription> menu;
};

struct SegmentList {
  std::vector<Segment> segments;
};

// The tool tip of one cell of a matrix, given by the cell's id.
struct CellToolTip {
  std::string cell;
  std::string text;
};

// A layout constraint held by the object (a view), its items given by id:
// first.firstAttribute relation second.secondAttribute * multiplier + constant. Attributes and
// relations have the platform's numbers (NSLayoutAttribute, NSLayoutRelation).
struct ConstraintDescription {
  std::string firstItem;
  long firstAttribute = 0;
  long relation = 0;
  std::string secondItem;  // empty for a constant
  long secondAttribute = 0;
  double multiplier = 1;
  double constant = 0;
  double priority = 1000;
  std::string identifier;
};

struct ConstraintList {
  std::vector<ConstraintDescription> constraints;
};

using Step = std::variant<Property, ChildList, SegmentList, CellToolTip, ConstraintList>;

// Connections are made after every object exists, so they may point forward. `source` is an
// object id or "owner".
struct Outlet {
  std::string source, property, destination;
};
struct Action {
  std::string source, selector, target;  // target may be empty: the first responder
};
struct Binding {
  std::string source, name, destination, keyPath;
  std::vector<Property> options;
};
using Connection = std::variant<Outlet, Action, Binding>;

struct ObjectDescription {
  std::string className;
  std::string id;           // may be empty when nothing refers to the object
  std::string factory;      // a class method that yields an existing object instead of alloc/init
  std::vector<Step> steps;  // in document order
};

struct NibDescription {
  std::vector<std::shared_ptr<ObjectDescription>> topLevel;
  std::vector<Connection> connections;

  // The description, or nothing with `error` saying what is wrong and where.
  static std::optional<NibDescription> read(std::string_view xml, std::string& error);
};

// The id that stands for the owner given at instantiation.
inline constexpr std::string_view ownerId = "owner";

}  // namespace nib
