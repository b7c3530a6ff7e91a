#include "platform/appkit/NSTokenFieldCell.h"

#include <string>

#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSCell.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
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
  id value = sel::objectValue(this);
  if (!value || rt::isKindOf(value->isa, NSString::classObject()))
    return sel::stringValue.super(this, NSTokenFieldCell::classObject());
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
  sel::setObjectValue(this, appkit::arrayOf(tokens));
}

void NSTokenFieldCell::copyStateFrom(const NSCell& other) {
  NSTextFieldCell::copyStateFrom(other);
  own_ = static_cast<const NSTokenFieldCell&>(other).own_;
}

DEFERRO_IMPLEMENT(NSTokenFieldCell, NSTextFieldCell) {
  c.method<&NSTokenFieldCell::stringValue>(sel::stringValue)
      .method<&NSTokenFieldCell::setStringValue>(sel::setStringValue)
      .method<&NSTokenFieldCell::tokenStyle>(sel::tokenStyle)
      .method<&NSTokenFieldCell::setTokenStyle>(sel::setTokenStyle);
}
