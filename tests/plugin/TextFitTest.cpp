// Every text of the plug-in's windows fits, in every language it speaks and at both scales: the
// schedule dialog's two panels and the two alerts, each made as the plug-in makes them and
// drawn as a person sees them. Drawing reports each text that it shortened or clipped, and
// laying a window out logs any constraints that cannot all hold; either fails the check.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/NSAlert.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSPanel.h"
#include "platform/appkit/UIDriver.h"
#include "platform/appkit/URLLoading.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "plugin/core/NSObject+VTDFObject.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "plugin/scheduling/VTDFDialogController.h"
#include "plugin/services/VTMailPluginHelper.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"
#include "tests/plugin/ComposeFakeHost.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFitCheck.h"

using testing_support::FitSubject;
using testing_support::viewsOf;

namespace {

const std::vector<std::string> languages = {"en", "de", "fr", "es", "it"};

std::uint32_t firstOffer() {
  return 0;
}

class TextFit : public testing_support::ScheduleTest {
 protected:
  void SetUp() override {
    ScheduleTest::SetUp();
    exchangeLoaders();
    // The offer's icons are on the network; the alert is drawn without them.
    wasLoopbackOnly = URLLoading::loopbackOnly();
    URLLoading::setLoopbackOnly(true);
  }
  void TearDown() override {
    URLLoading::setLoopbackOnly(wasLoopbackOnly);
    exchangeLoaders();
    ScheduleTest::TearDown();
  }

  // The plug-in's own nib loaders, which translate the nib as it loads.
  static void exchangeLoaders() {
    VTDFSwizzleHook(NSBundle::classObject(), sel::loadNibNamedHook, YES);
    VTDFSwizzleHook(NSBundle::classObject(), sel::loadNibFileHook, YES);
  }

  // Looks at the modal window, then ends it with the button that has `tag` or sends `action`.
  void thenEnding(const FitSubject::Look& look, SEL action, NSInteger tag = -1) {
    driver().then(look).then([action, tag](NSWindow* window) {
      for (NSButton* button : viewsOf<NSButton>(window))
        if ((action && sel::action(button) == action) || (!action && sel::tag(button) == tag))
          return UIDriver::click(button);
      ADD_FAILURE() << "nothing ends the window";
    });
  }

  FitSubject dialog() {
    return {"the schedule dialog", [this](const FitSubject::Look& look) {
              thenEnding(look, rt::selRegisterName("cancelDialog:"));
              id date = nil;
              sel::askUserWhenToSendEmail(makeDialog(), &date);
            }};
  }
  FitSubject updateDialog() {
    return {"the scheduled message's dialog", [this](const FitSubject::Look& look) {
              thenEnding(look, rt::selRegisterName("cancelDialog:"));
              sel::askUserWhenToSendUpdatedEmailWithDate(makeDialog(),
                                                         NSDate::make(Clock::now() + 600));
            }};
  }
  FitSubject offerAlert() {
    return {"the offer of a sibling plug-in", [this](const FitSubject::Look& look) {
              thenEnding(look, nullptr, NSAlertAlternateReturn);
              VTDFOfferVantrellPlugin(VTDFLocalizationBundle(), firstOffer);
            }};
  }
  // Asked for an update on a machine without Mail Plugin Manager, the plug-in queues its alert
  // for the main loop's next pass.
  FitSubject missingManagerAlert() {
    return {"the missing Mail Plugin Manager", [this](const FitSubject::Look& look) {
              TemporaryFolder home;
              NSUserDefaults::configure(home.root(), "com.example.mail");
              std::filesystem::create_directories(home.path("Library/Mail"));
              thenEnding(look, nullptr, NSAlertAlternateReturn);
              auto delegate = rt::make<NSObject>(rt::lookUpClass("VTDeferroPluginDelegate"));
              sel::checkForUpdate(delegate.get());
              NSRunLoop::main()->runPending(toUTF8(NSDefaultRunLoopMode));
              resetChoices();
            }};
  }

  rt::Ref<VTDFDialogController> makeDialog() {
    return rt::make<VTDFDialogController>(sel::initWithWindow, composeWindow.get());
  }

  bool wasLoopbackOnly = false;
};

}  // namespace

TEST_F(TextFit, EveryTextOfThePluginsWindowsFitsInEveryLanguageAtBothScales) {
  std::vector<std::string> drawn = testing_support::expectTextsFit(
      {dialog(), updateDialog(), offerAlert(), missingManagerAlert()}, languages, {1, 2});
  EXPECT_EQ(drawn.size(), 4u * languages.size() * 2u);
  EXPECT_EQ(driver().pendingSteps(), 0u);
}
