// Formats: every conversion, nil objects, and arguments of another kind than the conversion.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"

namespace {

template <class... Args>
std::string formatted(format::Format<Args...> fmt, const Args&... args) {
  return toUTF8(NSString::format<Args...>(fmt, args...));
}

}  // namespace

TEST(StringFormat, EachConversion) {
  EXPECT_EQ(formatted("%@ <%@>", "Outbox"_ns, NSNumber::make(3)), "Outbox <3>");
  EXPECT_EQ(formatted("%s|%d|%i|%ld|%lu|%u", "c-text", -5, 6, -7L, 8UL, 9u), "c-text|-5|6|-7|8|9");
  EXPECT_EQ(formatted("%f %.2f %.0f", 1.5, 3.14159, 2.5), "1.500000 3.14 2");
  EXPECT_EQ(formatted("%x %X %05d %-4d|", 255, 255, 42, 7), "ff FF 00042 7   |");
  EXPECT_EQ(formatted("100%% %c%c", 'A', 0x1F550), "100% A\xF0\x9F\x95\x90");
  EXPECT_EQ(formatted("[%@ %@] Macro(%@): %@", "VTExample"_ns, "checkForUpdate"_ns, "Step"_ns,
                      "message"_ns),
            "[VTExample checkForUpdate] Macro(Step): message");
  EXPECT_EQ(formatted("no conversions"), "no conversions");
}

TEST(StringFormat, NilAndNullPrintAsNull) {
  id nothing = nil;
  const char* noText = nullptr;
  EXPECT_EQ(formatted("%@ %s", nothing, noText), "(null) (null)");
}

TEST(StringFormat, ArgumentOfAnotherKindPrintsItsValue) {
  EXPECT_EQ(formatted("%d", 3.9), "3");
  EXPECT_EQ(formatted("%f", 2), "2.000000");
  EXPECT_EQ(formatted("%d", "seven"), "seven");
  EXPECT_EQ(formatted("%@", 12L), "12");
  EXPECT_EQ(formatted("%s", "x"_ns), "x");
  EXPECT_EQ(formatted("%d", true), "1");
}

TEST(StringFormat, ObjectsPrintTheirDescription) {
  auto list = NSArray::make({"a"_ns, NSNumber::make(2.5), "two words"_ns});
  EXPECT_EQ(formatted("%@", list), "(\n    a,\n    2.5,\n    \"two words\"\n)");
}

// A format must be a literal: text that is only known at run time does not compile.
static_assert(!std::is_constructible_v<format::Format<int>, const char*>);
static_assert(!std::is_constructible_v<format::Format<int>, std::string>);
static_assert(std::is_constructible_v<format::Format<int>, const char (&)[3]>);
