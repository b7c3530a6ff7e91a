// Alerts are answered through their panel's buttons and check box, and each button ends the
// run with its own code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSAlert.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/runtime/NSObject.h"

namespace {

// Runs modal alerts without a user: steps queued on a UIDriver, which SetUp installs in the shared
// application, act on the alert's window while runModal is running. A test therefore queues its
// steps before it calls runModal and reads the code and the check box afterwards. TearDown takes
// the driver out again, since the application object outlives the test.
class Alert : public ::testing::Test {
 protected:
  void SetUp() override { app->setDriver(driver); }
  void TearDown() override { app->setDriver(nullptr); }
  NSApplication* app = NSApplication::shared();
  std::shared_ptr<UIDriver> driver = std::make_shared<UIDriver>();
};

TEST_F(Alert, ClassicButtonsAndTheSuppressionBoxAreAnsweredThroughThePanel) {
  struct Case {
    const char* button;
    bool tick;
    NSInteger code;
  };
  for (Case c : {Case{"Download", false, NSAlertDefaultReturn},
                 Case{"Cancel", true, NSAlertAlternateReturn}}) {
    // The informative text arrives formatted; a percent sign in it is shown as it is.
    id alert = sel::
        alertWithMessageText_defaultButton_alternateButton_otherButton_informativeTextWithFormat(
            NSAlert::classObject(), "The manager is missing."_ns, "Download"_ns, "Cancel"_ns, nil,
            "100% free."_ns);
    sel::setShowsSuppressionButton(alert, YES);
    // The tick is queued before the click, because the click ends the run. The lambda holds c by
    // reference, which is sound because runModal uses it within the same pass of the loop.
    driver->then([&](NSWindow* window) {
      UIDriver::setChecked(UIDriver::viewWithTitle(window, "Do not show this message again"_ns),
                           c.tick);
    });
    driver->then(UIDriver::clicking(NSString::make(c.button).get()));

    EXPECT_EQ(sel::runModal(alert), c.code) << c.button;
    // The box can still be read after the panel has closed, which is how a caller learns the
    // user's choice.
    NSButton* suppression = sel::suppressionButton(alert);
    EXPECT_EQ(sel::state(suppression), c.tick ? NSOnState : NSOffState);
    EXPECT_EQ(toUTF8(sel::informativeText(alert)), "100% free.");
    EXPECT_FALSE(sel::isVisible(sel::window(alert)));
  }
}

TEST_F(Alert, AddedButtonsAnswerInTheOrderTheyWereAdded) {
  auto alert = rt::make<NSAlert>();
  for (id title : {"Yes"_ns, "Not now"_ns, "Never"_ns}) sel::addButtonWithTitle(alert, title);
  driver->then(UIDriver::clicking("Never"_ns));
  // The code follows from position alone: "Never" was added third, whatever its title.
  EXPECT_EQ(sel::runModal(alert), NSAlertThirdButtonReturn);
  EXPECT_EQ(sel::superview(sel::suppressionButton(alert)), nullptr)
      << "the check box is shown only when asked for";
}

}  // namespace

// The box is AppKit's, so its title follows the user's languages rather than the alert's texts.
TEST_F(Alert, TheSuppressionBoxSpeaksTheUsersLanguage) {
  struct Case {
    std::vector<std::string> languages;
    const char* title;
  };
  // The first preferred language that has a title wins: de-CH is served by German, ja with fr
  // falls through to French, and ja alone ends at English.
  for (const Case& c : {Case{{"de-CH", "en"}, "Diese Meldung nicht mehr anzeigen"},
                        Case{{"ja", "fr"}, "Ne plus afficher ce message"},
                        Case{{"it"}, "Non mostrare più questo messaggio"},
                        Case{{"ja"}, "Do not show this message again"}}) {
    // Set before the alert is made, so that its box is created under these languages.
    ProcessSettings::setPreferredLanguages(c.languages);
    auto alert = rt::make<NSAlert>();
    EXPECT_EQ(toUTF8(sel::title(sel::suppressionButton(alert))), c.title) << c.languages.front();
  }
  // The language list belongs to the whole process; left as it is, the last case would carry over
  // into later tests.
  ProcessSettings::restoreSystemDefaults();
}
