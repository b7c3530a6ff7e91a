// Which language folders of a bundle serve the user, best first: how a bundle picks the `.lproj`
// folder for a resource or a strings table from the user's preferred languages.
#pragma once

#include <string>
#include <vector>

class LocalizationSearch {
 public:
  // The bundle's localizations (folder names without ".lproj", "Base" left out) that match the
  // preferred languages, in the user's order, followed by the development region when the bundle
  // has it. A preference matches its own name, the name with its region or script dropped
  // ("de-CH" matches "de"), the older English names ("German"), and failing those a localization
  // of the same language ("en" matches "en-GB"). When nothing matches and the bundle lacks the
  // development region, its first localization in name order serves.
  static std::vector<std::string> order(const std::vector<std::string>& localizations,
                                        const std::vector<std::string>& preferredLanguages,
                                        const std::string& developmentRegion);
};
