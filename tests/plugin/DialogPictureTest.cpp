// The schedule dialog as a person sees it: both panels drawn from the real nib in each language,
// compared with their reference pictures, so that a change that moves or recolours anything in
// them fails; and
// the titles of the boxes that group each mode's controls, translated with the rest.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSPanel.h"
#include "platform/appkit/NSStepper.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/UIDriver.h"
#include "platform/appkit/WindowRendering.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "plugin/core/NSObject+VTDFObject.h"
#include "plugin/scheduling/VTDFDialogController.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"
#include "plugin/ui/VTDFRoundedBox.h"
#include "tests/plugin/ComposeFakeHost.h"
#include "tests/support/GoldenImage.h"

using testing_support::expectMatchesGolden;
using testing_support::viewsOf;

namespace {

class DialogPicture : public testing_support::ScheduleTest {
 protected:
  rt::Ref<VTDFDialogController> makeDialog() {
    return rt::make<VTDFDialogController>(sel::initWithWindow, composeWindow.get());
  }

  // Runs `look` on the panel while its modal run is on, then cancels it.
  void whileOpen(const std::function<void(NSWindow*)>& look) {
    driver().then(look).then(cancelling());
  }

  // The panel's Cancel button, found by its action: its title is translated.
  static UIDriver::Step cancelling() {
    return [](NSWindow* panel) {
      SEL cancel = rt::selRegisterName("cancelDialog:");
      for (NSButton* button : viewsOf<NSButton>(panel))
        if (sel::action(button) == cancel) return UIDriver::click(button);
      ADD_FAILURE() << "no button cancels the panel";
    };
  }

  static std::vector<std::string> boxTitles(NSWindow* panel) {
    std::vector<std::string> titles;
    for (VTDFRoundedBox* box : viewsOf<VTDFRoundedBox>(panel))
      titles.push_back(toUTF8(sel::title(box)));
    return titles;
  }
};

}  // namespace

// Each language's panels, which lay themselves out around their own texts: the main panel at 1x
// in every language and at 2x in English and German, the update panel at 1x.
TEST_F(DialogPicture, BothPanelsMatchTheirPicturesInEveryLanguage) {
  VTDFSwizzleHook(NSBundle::classObject(), sel::loadNibNamedHook, YES);
  VTDFSwizzleHook(NSBundle::classObject(), sel::loadNibFileHook, YES);
  for (std::string language : {"en", "de", "fr", "es", "it"}) {
    SCOPED_TRACE(language);
    ProcessSettings::setPreferredLanguages({language});
    bool doubled = language == "en" || language == "de";
    whileOpen([&](NSWindow* panel) {
      expectMatchesGolden(appkit::renderWindow(panel, 1), "dialog-main-" + language);
      if (doubled)
        expectMatchesGolden(appkit::renderWindow(panel, 2), "dialog-main-" + language + "@2x");
    });
    id date = nil;
    sel::askUserWhenToSendEmail(makeDialog(), &date);
    whileOpen([&](NSWindow* panel) {
      expectMatchesGolden(appkit::renderWindow(panel, 1), "dialog-update-" + language);
    });
    sel::askUserWhenToSendUpdatedEmailWithDate(makeDialog(), NSDate::make(Clock::now() + 600));
    EXPECT_EQ(driver().pendingSteps(), 0u);
  }
  VTDFSwizzleHook(NSBundle::classObject(), sel::loadNibNamedHook, YES);
  VTDFSwizzleHook(NSBundle::classObject(), sel::loadNibFileHook, YES);
}

// The boxes' titles come from the nib's strings table like every other text of the panels.
TEST_F(DialogPicture, TheBoxTitlesAreTranslatedWithThePanels) {
  auto exchangeLoaders = [] {
    VTDFSwizzleHook(NSBundle::classObject(), sel::loadNibNamedHook, YES);
    VTDFSwizzleHook(NSBundle::classObject(), sel::loadNibFileHook, YES);
  };
  exchangeLoaders();
  struct Row {
    const char* language;
    std::vector<std::string> main, update;
  };
  for (const Row& row :
       {Row{"de", {"Tag und Uhrzeit", "Wartezeit", "Datum und Uhrzeit"}, {"Zeitplan"}},
        Row{"fr", {"Jour et heure", "Délai", "Date et heure"}, {"Programmation"}}}) {
    SCOPED_TRACE(row.language);
    ProcessSettings::setPreferredLanguages({row.language});
    std::vector<std::string> mainTitles, updateTitles;
    driver().then([&](NSWindow* panel) { mainTitles = boxTitles(panel); }).then(cancelling());
    id date = nil;
    sel::askUserWhenToSendEmail(makeDialog(), &date);
    driver().then([&](NSWindow* panel) { updateTitles = boxTitles(panel); }).then(cancelling());
    sel::askUserWhenToSendUpdatedEmailWithDate(makeDialog(), NSDate::make(Clock::now() + 600));
    EXPECT_EQ(mainTitles, row.main);
    EXPECT_EQ(updateTitles, row.update);
  }
  exchangeLoaders();
}

// A label that belongs to a group of controls is shown disabled with them.
TEST_F(DialogPicture, TheDelaysLabelIsDisabledWhileItsCountIs) {
  auto dialog = makeDialog();
  std::vector<std::pair<bool, bool>> seen;  // the label's and the stepper's enabled state
  whileOpen([&](NSWindow* panel) {
    NSTextField* label = nullptr;
    for (NSTextField* field : viewsOf<NSTextField>(panel))
      if (toUTF8(sel::stringValue(field)) == "from now") label = field;
    ASSERT_TRUE(label);
    NSMatrix* mode = viewsOf<NSMatrix>(panel).at(0);
    NSStepper* stepper = viewsOf<NSStepper>(panel).at(0);
    for (NSInteger row : {0, 1, 2}) {
      UIDriver::pickCell(mode, row, 0);
      seen.emplace_back(sel::isEnabled(label), sel::isEnabled(stepper));
    }
  });
  id date = nil;
  sel::askUserWhenToSendEmail(dialog, &date);
  EXPECT_EQ(seen,
            (std::vector<std::pair<bool, bool>>{{false, false}, {true, true}, {false, false}}));
}
