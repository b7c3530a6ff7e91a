/*
 * Opens each subject's window under one preferred language at a time, draws it at each scale and
 * turns what does not fit into test failures. Texts are judged by a record kept around each
 * drawing, layout conflicts by the log lines added since before the window opened. The preferred
 * languages belong to the whole process, so they are put back at the end.
 */
#include "tests/support/TextFitCheck.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <sstream>

#include "platform/appkit/NSWindow.h"
#include "platform/appkit/TextDrawing.h"
#include "platform/appkit/WindowRendering.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemLog.h"

namespace testing_support {

namespace {

constexpr const char* conflict = "Unable to simultaneously satisfy constraints";

std::vector<std::string> conflictsSince(std::size_t seen) {
  std::vector<std::string> found;
  const auto& lines = SystemLog::shared().lines();
  for (std::size_t i = seen; i < lines.size(); ++i)
    if (lines[i].find(conflict) != std::string::npos) found.push_back(lines[i]);
  return found;
}

// A misfit reads like this: "Send" clipped in the 40x12 pixels at 8,20.
std::string describe(const appkit::TextMisfit& misfit) {
  std::ostringstream out;
  out << "\"" << misfit.text << "\" "
      << (misfit.kind == appkit::TextMisfit::Kind::shortened ? "shortened" : "clipped")
      << " in the " << misfit.rect.size.width << "x" << misfit.rect.size.height << " pixels at "
      << misfit.rect.origin.x << "," << misfit.rect.origin.y;
  return out.str();
}

}  // namespace

std::vector<std::string> expectTextsFit(const std::vector<FitSubject>& subjects,
                                        const std::vector<std::string>& languages,
                                        const std::vector<double>& scales) {
  std::vector<std::string> drawn;
  std::vector<std::string> kept = ProcessSettings::preferredLanguages();
  for (const FitSubject& subject : subjects) {
    for (const std::string& language : languages) {
      ProcessSettings::setPreferredLanguages({language});
      // Taken before the window opens, so that conflicts from its opening and from its drawings at
      // every scale count, but not those logged for earlier languages.
      std::size_t logged = SystemLog::shared().lines().size();
      // Stays false when `open` never calls back or passes a null window; either is a failure
      // below.
      bool shown = false;
      subject.open([&](NSWindow* window) {
        shown = window != nullptr;
        for (double scale : scales) {
          std::ostringstream what;
          what << subject.name << " × " << language << " × " << scale << "x";
          drawn.push_back(what.str());
          // Made before the drawing and anew for each scale, so that a misfit is reported under
          // the scale that caused it.
          appkit::TextFitRecord record;
          appkit::renderWindow(window, scale);
          for (const appkit::TextMisfit& misfit : record.misfits())
            ADD_FAILURE() << what.str() << ": " << describe(misfit);
        }
      });
      if (!shown) ADD_FAILURE() << subject.name << " × " << language << ": no window was shown";
      for (const std::string& line : conflictsSince(logged))
        ADD_FAILURE() << subject.name << " × " << language << ": " << line;
    }
  }
  ProcessSettings::setPreferredLanguages(kept);
  for (const std::string& line : drawn) std::cout << "drew " << line << "\n";
  return drawn;
}

}  // namespace testing_support
