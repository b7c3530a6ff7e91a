// Whether every text of a window fits, in every language and at every scale: each window is
// opened as a person meets it and drawn, and the drawing itself reports each text it shortened
// with an ellipsis or clipped (appkit::TextFitRecord), while the system log shows whether laying
// the window out met constraints that cannot all hold.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct NSWindow;

namespace testing_support {

// One window to check. `open` brings it up in the current preferred language, calls `look`
// with it while it is shown, and closes it again.
struct FitSubject {
  using Look = std::function<void(NSWindow*)>;
  std::string name;
  std::function<void(const Look& look)> open;
};

// Opens each subject once per language (the preferred languages set to that one alone) and
// draws it at each scale. A failure names the subject, language and scale and each text that
// did not fit, or the unsatisfiable constraints logged; a subject that showed no window fails
// too. Every window × language × scale drawn is printed, and the lines are answered.
std::vector<std::string> expectTextsFit(const std::vector<FitSubject>& subjects,
                                        const std::vector<std::string>& languages,
                                        const std::vector<double>& scales);

}  // namespace testing_support
