// The header fields of a message being made: the compose back end builds the outgoing message
// from them. Used from one thread at a time (the compose window's).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/store/MessageHeaders.h"

namespace host {

struct MutableMessageHeaders : MessageHeaders {
  DEFERRO_OBJECT(MutableMessageHeaders, MessageHeaders);

  // Null when the release the host acts as has no such class.
  static rt::Ref<MutableMessageHeaders> make(std::vector<HeaderField> fields = {},
                                             std::string lineBreak = "\n");

  // Sets the field named `key` to `value`, an NSString, or removes it for nil: the first field
  // of that name keeps its place and takes the value, later ones go; a new name goes last. Any
  // other kind of value is a runtime fault and changes nothing.
  void setHeaderForKey(id value, NSString* key);
  // The same for C++ callers, with UTF-8 text.
  void setValue(std::string_view name, std::optional<std::string_view> text);
};

}  // namespace host
