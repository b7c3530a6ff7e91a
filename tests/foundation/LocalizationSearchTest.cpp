// The order in which a bundle's language folders serve the user's preferred languages.
#include <gtest/gtest.h>

#include "platform/foundation/LocalizationSearch.h"

namespace {

using List = std::vector<std::string>;

TEST(LocalizationSearch, PreferredLanguagesPickFoldersInTheUsersOrder) {
  const List bundle = {"en", "de", "fr"};
  struct Case {
    List preferred;
    List expected;
  };
  const Case cases[] = {
      {{"de", "en"}, {"de", "en"}},
      {{"fr"}, {"fr", "en"}},
      {{"ja"}, {"en"}},  // nothing matches: the development region
      {{"ja", "fr", "de"}, {"fr", "de", "en"}},
      {{"de-CH"}, {"de", "en"}},  // region dropped
      {{"fr_CA", "de_DE"}, {"fr", "de", "en"}},
      {{}, {"en"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocalizationSearch::order(bundle, c.preferred, "en"), c.expected)
        << ::testing::PrintToString(c.preferred);
}

TEST(LocalizationSearch, OlderNamesRegionalFoldersAndMissingDevelopmentRegion) {
  EXPECT_EQ(LocalizationSearch::order({"English", "German"}, {"de"}, "English"),
            (List{"German", "English"}));
  EXPECT_EQ(LocalizationSearch::order({"en-GB", "pt-BR"}, {"pt"}, "en"), (List{"pt-BR", "en-GB"}));
  EXPECT_EQ(LocalizationSearch::order({"zh-Hans", "zh-Hant"}, {"zh-Hant-TW"}, "en"),
            (List{"zh-Hant"}));
  // Without the development region, the first folder by name serves rather than none.
  EXPECT_EQ(LocalizationSearch::order({"fr", "de"}, {"ja"}, "en"), (List{"de"}));
  EXPECT_TRUE(LocalizationSearch::order({}, {"de"}, "en").empty());
}

}  // namespace
