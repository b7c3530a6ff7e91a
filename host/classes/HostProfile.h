// The host's release profiles, 10.5 to 10.13, as one table of data: which host classes exist on
// a release and how it spells their names, which of the alternative selectors it has, how its
// compose classes derive, and the minor number its system-version query answers. The host builds
// itself from the profile it is told to act as; nothing else in the host branches on a release.
#pragma once

#include <string>
#include <vector>

namespace host {

inline constexpr int oldestRelease = 5;
inline constexpr int newestRelease = 13;

// How a release spells a class's name: as it stands, or with the two-letter prefix of the
// framework it lives in. A class may exist under more than one spelling.
enum Spelling : unsigned { plain = 1u << 0, mfPrefix = 1u << 1, mcPrefix = 1u << 2 };

// The releases a row holds for, both ends included.
struct Releases {
  int first;
  int last;
  constexpr bool contains(int minor) const { return minor >= first && minor <= last; }
};

struct ClassRow {
  const char* name;  // the plain name, as the plug-in asks for it
  Releases releases;
  unsigned spellings;
  const char* base;  // the plain name of its base class among the rows, or null
};

// A selector that only some releases have, where others have a different one in its place.
struct SelectorRow {
  const char* className;  // plain name
  const char* selector;
  bool classSide;
  Releases releases;
};

// One release as the host acts it.
struct HostClass {
  std::string name;                  // plain name
  std::vector<std::string> spelled;  // the names it is registered under
  std::string base;                  // plain name of the base, empty for the host's root classes
};

// A method of a host class, named as the plug-in names it: the plain class name, the selector,
// and whether it is a class method.
struct HostMethod {
  std::string className;
  std::string selector;
  bool classSide = false;

  bool operator==(const HostMethod&) const = default;
};

struct HostProfile {
  int minor;
  std::vector<HostClass> classes;
  std::vector<SelectorRow> selectors;  // the alternative selectors this release has
  std::vector<HostMethod> missing;     // methods this variant of the release lacks

  const HostClass* classNamed(const std::string& plainName) const;
  bool hasSelector(const std::string& className, const std::string& selector) const;
  // Whether the release's class has the method: not missing, and, for an alternative selector,
  // one that this release has.
  bool provides(const HostMethod& method) const;

  // The release as it would be without one class, or without one method: a host to try a
  // plug-in against when a piece it relies on is gone. Classes based on a missing class are
  // based on the root instead.
  HostProfile withoutClass(const std::string& plainName) const;
  HostProfile withoutMethod(HostMethod method) const;
};

const std::vector<ClassRow>& hostClassRows();
const std::vector<SelectorRow>& hostSelectorRows();

// The profile of release 10.`minor`; null outside 5 to 13.
const HostProfile* hostProfile(int minor);

// The name a class is registered under with one spelling.
std::string spelledName(const std::string& plainName, Spelling spelling);

}  // namespace host
