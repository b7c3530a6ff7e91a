// The header fields of one message, in the order of its file, duplicates and all, each kept as
// the file spells it so that writing them back changes no byte. Readers get values decoded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/classes/MailSelectors.h"
#include "host/store/MessageParsing.h"
#include "platform/runtime/Objc.h"

namespace host {

struct MessageHeaders : NSObject {
  DEFERRO_OBJECT(MessageHeaders, NSObject);

  // Null when the release the host acts as has no such class.
  static rt::Ref<MessageHeaders> make(std::vector<HeaderField> fields, std::string lineBreak);

  // The first value of the field named `key` (ASCII case ignored), decoded; nil when absent.
  NSString* firstHeaderForKey(NSString* key) const;
  std::optional<std::string> firstValue(std::string_view name) const;

  std::vector<HeaderField> fields() const;
  // The line break of the file the fields came from, which a message made of them keeps.
  const std::string& lineBreak() const;

  // A MutableMessageHeaders holding the same fields, owned by the caller.
  id mutableCopy() const;

 protected:
  // The fields one after another, each as "name:raw value" and a NUL (a name holds no colon, and
  // a message no NUL): one allocation for all of a message's fields, since the store keeps the
  // headers of every message it holds in memory.
  static std::string packed(const std::vector<HeaderField>& fields);
  std::string packed_;
  bool crlf_ = false;  // the line break is CRLF, else LF (the only two a message has)
};

}  // namespace host
