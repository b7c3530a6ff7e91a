// How deeply the arrays and dictionaries of an XML property list nest, read from its text before
// libplist sees it: libplist frees a parsed list recursively, so a list nested deeply enough
// overflows the stack. Lists deeper than any real settings file are refused unread.
#pragma once

#include <cstddef>
#include <string_view>

// Deeper than any property list the platform writes for settings, strings or bundles.
inline constexpr std::size_t maximumPropertyListNesting = 512;

// False when the arrays and dictionaries of the XML in `bytes` nest deeper than `limit`. Text
// that only looks like such a tag (inside a comment or a string's CDATA) counts as well, which
// errs on the side of refusing.
bool propertyListNestingWithin(std::string_view bytes,
                               std::size_t limit = maximumPropertyListNesting);
