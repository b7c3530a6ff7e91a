// Locales and the language settings of the process.
#include <gtest/gtest.h>

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/TimeTesting.h"

namespace {

// Checks that locale objects reflect the process-wide language settings and can be made from an
// identifier. The tests write the settings through ProcessSettings and read them back through
// NSLocale, so a setting has to be written before the read that expects it. A locale object
// already obtained is a snapshot.
class NSLocaleTest : public time_testing::SettingsTest {};

// Asks the class again on each call, so the result shows the settings at that moment.
std::vector<std::string> preferredLanguages() {
  std::vector<std::string> languages;
  for (id language : *rt::cast<NSArray>(sel::preferredLanguages(NSLocale::classObject())))
    languages.push_back(toUTF8(language));
  return languages;
}

}  // namespace

TEST_F(NSLocaleTest, CurrentLocaleAndLanguagesAreTheProcessSettings) {
  ProcessSettings::setCurrentLocaleIdentifier("de_CH");
  ProcessSettings::setPreferredLanguages({"de", "fr", "en"});
  // Held across the later change of identifier to show that it keeps de_CH.
  NSLocale* current = rt::cast<NSLocale>(sel::currentLocale(NSLocale::classObject()));
  EXPECT_EQ(toUTF8(sel::localeIdentifier(current)), "de_CH");
  EXPECT_EQ(toUTF8(current->countryCode()), "CH");
  EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"de", "fr", "en"}));
  ProcessSettings::setPreferredLanguages({"fr"});
  EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"fr"}));
  // The read after a change has the new locale; the one handed out before keeps its own.
  ProcessSettings::setCurrentLocaleIdentifier("fr_FR");
  EXPECT_EQ(toUTF8(sel::localeIdentifier(sel::currentLocale(NSLocale::classObject()))), "fr_FR");
  EXPECT_EQ(toUTF8(sel::localeIdentifier(current)), "de_CH");
}

TEST_F(NSLocaleTest, LocalesByIdentifier) {
  NSLocale* posix = rt::cast<NSLocale>(
      sel::localeWithLocaleIdentifier(NSLocale::classObject(), NSString::make("en_US_POSIX")));
  EXPECT_EQ(toUTF8(posix->localeIdentifier()), "en_US_POSIX");
  // ICU splits the identifier into language en, region US and variant POSIX.
  EXPECT_STREQ(posix->icuLocale().getVariant(), "POSIX");
  EXPECT_TRUE(sel::isEqual(posix, NSLocale::make("en_US_POSIX")));
  // The variant counts in equality: the same language and region are not enough.
  EXPECT_FALSE(sel::isEqual(posix, NSLocale::make("en_US")));
}
