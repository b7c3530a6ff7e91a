// The visual format language of layout constraints ("H:|-(>=70)-[button(16)]-(3)-|"), read into
// plain descriptions of constraints between named views. Kept free of the object runtime so
// that it can be fuzzed on its own; NSLayoutConstraint turns the result into constraints.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit/layout/LayoutTypes.h"

namespace appkit::layout {

// A view of the format by its name, or the superview ("|").
struct FormatItem {
  std::string name;  // empty for the superview
  bool isSuperview() const { return name.empty(); }
  bool operator==(const FormatItem&) const = default;
};

// first.firstAttribute relation second.secondAttribute * multiplier + constant, at priority;
// without a second item, first.firstAttribute relation constant.
struct FormatConstraint {
  FormatItem first;
  NSLayoutAttribute firstAttribute = NSLayoutAttributeNotAnAttribute;
  NSLayoutRelation relation = NSLayoutRelationEqual;
  std::optional<FormatItem> second;
  NSLayoutAttribute secondAttribute = NSLayoutAttributeNotAnAttribute;
  double multiplier = 1;
  double constant = 0;
  float priority = NSLayoutPriorityRequired;
};

struct Metric {
  enum Status { Missing, NotANumber, Found } status = Missing;
  double value = 0;
};

// How the format's names are looked up: which are views, and the metrics' values.
struct FormatNames {
  std::function<bool(std::string_view name)> isView;
  std::function<Metric(std::string_view name)> metric;
};

struct FormatError {
  std::size_t position = 0;  // in bytes from the start of the format
  std::string message;
};

struct ParsedFormat {
  std::vector<FormatConstraint> constraints;  // empty when there is an error
  std::optional<FormatError> error;
};

// The spacing "-" stands for: between two views, and between a view and its superview's edge.
inline constexpr double standardSiblingSpacing = 8;
inline constexpr double standardSuperviewSpacing = 20;

ParsedFormat parseVisualFormat(std::string_view format, NSLayoutFormatOptions options,
                               const FormatNames& names);

}  // namespace appkit::layout
