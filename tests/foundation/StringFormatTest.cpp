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

// Each conversion prints as C's printf does, with %@ for an object's description and %c for any
// code point, not only a byte.
TEST(StringFormat, EachConversion) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"objects", formatted("%@ <%@>", "Outbox"_ns, NSNumber::make(3)), "Outbox <3>"},
      {"C text and integers", formatted("%s|%d|%i|%ld|%lu|%u", "c-text", -5, 6, -7L, 8UL, 9u),
       "c-text|-5|6|-7|8|9"},
      {"reals with precision", formatted("%f %.2f %.0f", 1.5, 3.14159, 2.5), "1.500000 3.14 2"},
      {"hexadecimal, padding, alignment", formatted("%x %X %05d %-4d|", 255, 255, 42, 7),
       "ff FF 00042 7   |"},
      {"percent sign and characters", formatted("100%% %c%c", 'A', 0x1F550),
       "100% A\xF0\x9F\x95\x90"},
      {"a log line of several objects",
       formatted("[%@ %@] Macro(%@): %@", "VTExample"_ns, "checkForUpdate"_ns, "Step"_ns,
                 "message"_ns),
       "[VTExample checkForUpdate] Macro(Step): message"},
      {"no conversions", formatted("no conversions"), "no conversions"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(StringFormat, NilAndNullPrintAsNull) {
  id nothing = nil;
  const char* noText = nullptr;
  EXPECT_EQ(formatted("%@ %s", nothing, noText), "(null) (null)");
}

// An argument of another kind than its conversion asks for is printed as its own value, never
// reinterpreted as the kind the conversion names.
TEST(StringFormat, ArgumentOfAnotherKindPrintsItsValue) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"real for %d", formatted("%d", 3.9), "3"},
      {"integer for %f", formatted("%f", 2), "2.000000"},
      {"C text for %d", formatted("%d", "seven"), "seven"},
      {"integer for %@", formatted("%@", 12L), "12"},
      {"object for %s", formatted("%s", "x"_ns), "x"},
      {"flag for %d", formatted("%d", true), "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(StringFormat, ObjectsPrintTheirDescription) {
  auto list = NSArray::make({"a"_ns, NSNumber::make(2.5), "two words"_ns});
  EXPECT_EQ(formatted("%@", list), "(\n    a,\n    2.5,\n    \"two words\"\n)");
}

// A format must be a literal: text that is only known at run time does not compile.
static_assert(!std::is_constructible_v<format::Format<int>, const char*>);
static_assert(!std::is_constructible_v<format::Format<int>, std::string>);
static_assert(std::is_constructible_v<format::Format<int>, const char (&)[3]>);

// A translated text read at run time numbers its conversions to reorder the arguments; a number
// before anything but "$" is still a width, and a position past the arguments prints nothing.
TEST(StringFormat, NumberedConversionsOfATranslatedText) {
  const format::Argument arguments[] = {format::argument("Deferro"), format::argument(3),
                                        format::argument(2.5)};
  struct Case {
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {"%2$d × ‚%1$s‘", "3 × ‚Deferro‘"},   {"%1$s %1$s", "Deferro Deferro"},
      {"%2$05d|%3$.1f", "00003|2.5"},       {"%10s|", "   Deferro|"},
      {"%s %d %3$f", "Deferro 3 2.500000"}, {"[%4$s]", "[]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format::formatUTF8(c.format, arguments), c.expected) << c.format;
}
