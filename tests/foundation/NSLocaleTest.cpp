// Locales and the language settings of the process.
#include <gtest/gtest.h>

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "tests/foundation/TimeTesting.h"

namespace {

class NSLocaleTest : public time_testing::SettingsTest {};

std::vector<std::string> preferredLanguages() {
  std::vector<std::string> languages;
  for (id language : *rt::msg<NSArray*>(NSLocale::classObject(), "preferredLanguages"_sel))
    languages.push_back(toUTF8(language));
  return languages;
}

}  // namespace

TEST_F(NSLocaleTest, CurrentLocaleAndLanguagesAreTheProcessSettings) {
  ProcessSettings::setCurrentLocaleIdentifier("de_CH");
  ProcessSettings::setPreferredLanguages({"de", "fr", "en"});
  NSLocale* current = rt::msg<NSLocale*>(NSLocale::classObject(), "currentLocale"_sel);
  EXPECT_EQ(toUTF8(rt::msg<NSString*>(current, "localeIdentifier"_sel)), "de_CH");
  EXPECT_EQ(toUTF8(current->countryCode()), "CH");
  EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"de", "fr", "en"}));
  ProcessSettings::setPreferredLanguages({"fr"});
  EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"fr"}));
}

TEST_F(NSLocaleTest, LocalesByIdentifier) {
  NSLocale* posix = rt::msg<NSLocale*>(NSLocale::classObject(), "localeWithLocaleIdentifier:"_sel,
                                       NSString::make("en_US_POSIX"));
  EXPECT_EQ(toUTF8(posix->localeIdentifier()), "en_US_POSIX");
  EXPECT_STREQ(posix->icuLocale().getVariant(), "POSIX");
  EXPECT_TRUE(rt::msg<BOOL>(posix, "isEqual:"_sel, NSLocale::make("en_US_POSIX")));
  EXPECT_FALSE(rt::msg<BOOL>(posix, "isEqual:"_sel, NSLocale::make("en_US")));
}
