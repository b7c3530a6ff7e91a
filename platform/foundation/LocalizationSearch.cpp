/*
 * Ranks a bundle's localizations by passing each preferred language, then the development region,
 * through match and collecting the hits without repeats. Comparison works on normalized tags, but
 * the results keep the spelling of the input list, because callers build folder names from them.
 */
#include "platform/foundation/LocalizationSearch.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace {

// Language tags compare without regard to case or to '_' against '-'.
std::string normalized(std::string tag) {
  for (char& c : tag)
    c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, std::string> olderNames = {
      {"english", "en"}, {"german", "de"},  {"french", "fr"}, {"japanese", "ja"},
      {"spanish", "es"}, {"italian", "it"}, {"dutch", "nl"}};
  // Only a whole tag is renamed: "German" becomes "de", while "german-ch" stays as it is.
  auto older = olderNames.find(tag);
  return older == olderNames.end() ? tag : older->second;
}

std::string languageOf(const std::string& normalizedTag) {
  return normalizedTag.substr(0, normalizedTag.find('-'));
}

// For "zh-Hant-TW" against {"zh-Hans", "zh_Hant"}, "zh-hant-tw" finds nothing and "zh-hant" then
// finds "zh_Hant". With only "zh-Hans" present, the last step accepts it for its language "zh".
// Within a step the first entry in list order wins.
std::optional<std::string> match(const std::vector<std::string>& localizations,
                                 const std::string& preference) {
  auto find = [&](auto&& accepts) -> std::optional<std::string> {
    for (const std::string& name : localizations)
      if (accepts(normalized(name))) return name;
    return std::nullopt;
  };
  // The full tag first, then with its last subtag dropped, down to the bare language.
  for (std::string tag = normalized(preference); !tag.empty();) {
    if (auto found = find([&](const std::string& name) { return name == tag; })) return found;
    std::size_t dash = tag.rfind('-');
    tag = dash == std::string::npos ? std::string() : tag.substr(0, dash);
  }
  std::string language = languageOf(normalized(preference));
  return find([&](const std::string& name) { return languageOf(name) == language; });
}

}  // namespace

std::vector<std::string> LocalizationSearch::order(
    const std::vector<std::string>& localizations,
    const std::vector<std::string>& preferredLanguages, const std::string& developmentRegion) {
  std::vector<std::string> result;
  auto add = [&](const std::string& name) {
    if (std::find(result.begin(), result.end(), name) == result.end()) result.push_back(name);
  };
  for (const std::string& preference : preferredLanguages)
    if (auto found = match(localizations, preference)) add(*found);
  if (auto region = match(localizations, developmentRegion.empty() ? "en" : developmentRegion))
    add(*region);
  // Reached only when neither the preferences nor the region matched; min_element needs the list
  // to be non-empty.
  if (result.empty() && !localizations.empty())
    add(*std::min_element(localizations.begin(), localizations.end()));
  return result;
}
