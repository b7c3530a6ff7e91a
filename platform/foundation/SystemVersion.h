// The operating-system release that the process reports: 10.N, where the host sets N to the
// release it acts as. Answered through the platform's system-version query (selector 'sys2'
// for the minor number) and through NSProcessInfo.
#pragma once

#include <cstdint>

using OSType = std::uint32_t;
using OSErr = std::int16_t;
using SInt32 = std::int32_t;

constexpr OSType fourCharCode(const char (&code)[5]) {
  return OSType(std::uint8_t(code[0])) << 24 | OSType(std::uint8_t(code[1])) << 16 |
         OSType(std::uint8_t(code[2])) << 8 | OSType(std::uint8_t(code[3]));
}

inline constexpr OSType gestaltSystemVersionMajor = fourCharCode("sys1");
inline constexpr OSType gestaltSystemVersionMinor = fourCharCode("sys2");
inline constexpr OSType gestaltSystemVersionBugFix = fourCharCode("sys3");
inline constexpr OSErr noErr = 0;
inline constexpr OSErr gestaltUndefSelectorErr = -5551;

class SystemVersion {
 public:
  static constexpr int major = 10;
  static int minor();
  static void setMinor(int minor);
};

// The platform's system query; unknown selectors leave *response as it was.
OSErr Gestalt(OSType selector, SInt32* response);
