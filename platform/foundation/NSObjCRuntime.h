// The platform's small shared vocabulary of Foundation: characters, ordering, "not found".
#pragma once

#include <limits>

#include "platform/runtime/Types.h"

// A UTF-16 code unit, as `characterAtIndex:` answers it.
using unichar = unsigned short;

enum NSComparisonResult : NSInteger {
  NSOrderedAscending = -1,
  NSOrderedSame = 0,
  NSOrderedDescending = 1,
};

inline constexpr NSInteger NSNotFound = std::numeric_limits<NSInteger>::max();

// Search options are plain integers, so that `NSCaseInsensitiveSearch | NSBackwardsSearch` keeps
// the type that the selectors take.
using NSStringCompareOptions = NSUInteger;
inline constexpr NSStringCompareOptions NSCaseInsensitiveSearch = 1;
inline constexpr NSStringCompareOptions NSLiteralSearch = 2;
inline constexpr NSStringCompareOptions NSBackwardsSearch = 4;
inline constexpr NSStringCompareOptions NSAnchoredSearch = 8;
