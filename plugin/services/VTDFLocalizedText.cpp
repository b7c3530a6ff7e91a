/*
 * Looks up the translated format, turns each object into an argument and formats through UTF-8
 * into an autoreleased string.
 */
#include "plugin/services/VTDFLocalizedText.h"

#include <vector>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/StringFormat.h"

NSString* VTDFFormatLocalized(id bundle, NSString* key, NSString* value,
                              std::initializer_list<id> values) {
  NSString* format = sel::localizedStringForKey_value_table(bundle, key, value, nil);
  // With no text from the bundle, the key itself serves as the format.
  if (!format) format = key;
  std::vector<format::Argument> arguments;
  for (id object : values) arguments.push_back(format::argument(object));
  return autoreleased(NSString::make(format::formatUTF8(toUTF8(format), arguments)));
}
