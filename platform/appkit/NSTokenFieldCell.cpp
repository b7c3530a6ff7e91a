#include "platform/appkit/NSTokenFieldCell.h"

#include <string>

#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSString.h"

namespace {

constexpr char tokenSeparator = ',';

std::string trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

}  // namespace

id NSTokenFieldCell::stringValue() {
  id value = rt::msg<id>(this, "objectValue"_sel);
  if (!value || rt::isKindOf(value->isa, NSString::classObject()))
    return rt::msgSuper<id>(this, NSTokenFieldCell::classObject(), "stringValue"_sel);
  std::string text;
  for (id token : appkit::elementsOf(value)) {
    if (!text.empty()) text += std::string(1, tokenSeparator) + " ";
    text += toUTF8(token);
  }
  return autoreleased(NSString::make(text));
}

void NSTokenFieldCell::setStringValue(id string) {
  std::vector<rt::Ref<NSString>> tokens;
  std::string text = toUTF8(string);
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(tokenSeparator, start);
    if (end == std::string::npos) end = text.size();
    std::string token = trimmed(text.substr(start, end - start));
    if (!token.empty()) tokens.push_back(NSString::make(token));
    start = end + 1;
  }
  rt::msg<void>(this, "setObjectValue:"_sel, appkit::arrayOf(tokens));
}

void NSTokenFieldCell::copyStateFrom(const NSCell& other) {
  NSTextFieldCell::copyStateFrom(other);
  tokenStyle_ = static_cast<const NSTokenFieldCell&>(other).tokenStyle_;
}

DEFERRO_IMPLEMENT(NSTokenFieldCell, NSTextFieldCell) {
  c.method<&NSTokenFieldCell::stringValue>("stringValue")
      .method<&NSTokenFieldCell::setStringValue>("setStringValue:")
      .method<&NSTokenFieldCell::tokenStyle>("tokenStyle")
      .method<&NSTokenFieldCell::setTokenStyle>("setTokenStyle:");
}
