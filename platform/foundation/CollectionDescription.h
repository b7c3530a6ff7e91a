// The platform's printable form of collections, nested and indented:
//   (\n    a,\n    b\n)   for arrays,   {\n    key = value;\n}   for dictionaries,
// with strings quoted where they would not read back as one word.
#pragma once

#include <string>

#include "platform/runtime/Types.h"

namespace collection_description {

void append(std::string& out, id object, int indent);

}  // namespace collection_description
