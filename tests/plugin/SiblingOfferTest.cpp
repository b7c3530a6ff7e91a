// The offer of the maker's other plug-ins, from a list in a bundle of the test's making: which
// siblings count as installed, which one the random draw picks, what the alert says, and what
// its answer leaves behind. The once-only guard has a test of its own, the one place in this
// program that sends +checkForVantrellPlugins.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSAlert.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/NSWorkspace.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "plugin/services/VTMailPluginHelper.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;
using namespace std::literals;

namespace {

std::uint32_t draw = 0;
std::uint32_t fixedDraw() {
  return draw;
}

const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x0c\x08\x06\0\0\0"s;

std::string sibling(const std::string& pluginClass, const std::string& name,
                    const std::string& iconURL) {
  std::string text = "<dict>";
  if (!pluginClass.empty()) text += "<key>pluginClass</key><string>" + pluginClass + "</string>";
  return text + "<key>name</key><string>" + name + "</string><key>description</key><string>" +
         name + " does one thing well.</string><key>iconURL</key><string>" + iconURL +
         "</string><key>productURL</key><string>https://plugins.example.com/" + name +
         "/</string></dict>";
}

class SiblingOffer : public testing::Test {
 protected:
  void SetUp() override {
    NSUserDefaults::configure(home.root(), "com.example.mail");
    static Class installed =
        rt::ClassBuilder<NSObject>("VTTestInstalledSibling", NSObject::classObject()).cls();
    (void)installed;
    fs::create_directories(home.path("Offer.bundle"));
    std::ofstream(home.path("icon.png"), std::ios::binary) << png;
    NSApplication::shared()->setDriver(driver);
    NSWorkspace::forgetOpenedURLs();
  }
  void TearDown() override {
    NSApplication::shared()->setDriver(nullptr);
    NSUserDefaults::configure("", "");
  }

  // The bundle, with the sibling list `list` (a whole file's text) unless it is empty.
  id bundleWithList(const std::string& list) {
    std::string path = home.path("Offer.bundle/VantrellPluginInfo.plist");
    fs::remove(path);
    if (!list.empty()) std::ofstream(path) << list;
    return NSBundle::bundleWithPath(home.path("Offer.bundle"));
  }
  static std::string listOf(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>VantrellPlugins</key><array>" +
           entries + "</array></dict></plist>\n";
  }
  // Two candidates among four: one sibling is installed and one entry is this plug-in itself.
  std::string mixedList() const {
    return listOf(sibling("VTTestInstalledSibling", "Installed", "") +
                  sibling("", "Unnamed", "file://" + home.path("icon.png")) +
                  sibling("VTDFBundle", "Deferro", "") +
                  sibling("VTTestMissingSibling", "Missing", "file://" + home.path("none.png")));
  }

  // Answers the alert with `button`, the box ticked or not, and keeps what it showed.
  void answer(const char* button, bool tick) {
    driver->then([this, tick](NSWindow* window) {
      shown = rt::dynamicCast<NSAlert>(sel::target(UIDriver::viewWithTitle(window, "Yes"_ns)));
      level = sel::level(window);
      UIDriver::setChecked(UIDriver::viewWithTitle(window, "Do not show this message again"_ns),
                           tick);
    });
    driver->then(UIDriver::clicking(NSString::make(button).get()));
  }

  NSUserDefaults* defaults() { return NSUserDefaults::standardUserDefaults(); }
  id dontAsk() { return sel::objectForKey(defaults(), "VantrellDontAskForPlugins"_ns); }

  TemporaryFolder home;
  std::shared_ptr<UIDriver> driver = std::make_shared<UIDriver>();
  rt::Ref<NSAlert> shown;
  NSInteger level = 0;
};

}  // namespace

TEST_F(SiblingOffer, TheDrawPicksAmongTheSiblingsNotLoadedAndTheAlertNamesIt) {
  struct Case {
    std::uint32_t draw;
    const char* name;
    bool icon;
  };
  for (Case c :
       {Case{0, "Unnamed", true}, Case{3, "Missing", false}, Case{4294967295u, "Missing", false}}) {
    SCOPED_TRACE(c.name);
    draw = c.draw;
    answer("Not now", false);
    VTDFOfferVantrellPlugin(bundleWithList(mixedList()), fixedDraw);
    ASSERT_TRUE(shown);
    EXPECT_EQ(toUTF8(sel::messageText(shown.get())), "More Plugins from Vantrell");
    EXPECT_EQ(toUTF8(sel::informativeText(shown.get())),
              "Vantrell offers more great plugins extending Mail's functionality. One of these "
              "plugins is '"s +
                  c.name + "':\n\n" + c.name +
                  " does one thing well.\n\nDo you want to find our more about this plugin?");
    EXPECT_EQ(sel::count(sel::buttons(shown.get())), 2u);
    EXPECT_EQ(bool(sel::icon(shown.get())), c.icon);
    EXPECT_EQ(level, 101) << "the pop-up menu level, above ordinary windows";
    // "Not now" with the box clear: nothing opens, and NO is stored, so the next start may ask.
    EXPECT_TRUE(NSWorkspace::openedURLs().empty());
    ASSERT_TRUE(dontAsk());
    EXPECT_FALSE(sel::boolForKey(defaults(), "VantrellDontAskForPlugins"_ns));
  }
}

TEST_F(SiblingOffer, YesWithTheBoxTickedOpensTheProductPageAndStopsTheQuestions) {
  draw = 1;
  answer("Yes", true);
  VTDFOfferVantrellPlugin(bundleWithList(mixedList()), fixedDraw);
  EXPECT_EQ(NSWorkspace::openedURLs(),
            std::vector<std::string>{"https://plugins.example.com/Missing/"});
  EXPECT_TRUE(sel::boolForKey(defaults(), "VantrellDontAskForPlugins"_ns));
  // From now on there is no question: a modal run would find the driver without a step.
  VTDFOfferVantrellPlugin(bundleWithList(mixedList()), fixedDraw);
}

TEST_F(SiblingOffer, NothingToOfferEndsQuietlyAndLeavesTheFlagAlone) {
  const char* header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
  struct Case {
    const char* what;
    std::string list;
  };
  std::vector<Case> cases = {
      {"no list in the bundle", ""},
      {"a list that is no property list", "<plist"},
      {"a list whose root is an array", header + "<array/></plist>"s},
      {"no VantrellPlugins", header + "<dict><key>Other</key><array/></dict></plist>"s},
      {"VantrellPlugins that is no array",
       header + "<dict><key>VantrellPlugins</key><string>x</string></dict></plist>"s},
      {"an empty list", listOf("")},
      {"every sibling installed", listOf(sibling("VTTestInstalledSibling", "Installed", "") +
                                         sibling("VTDeferroPluginDelegate", "Deferro", ""))},
  };
  for (const Case& c : cases) {
    VTDFOfferVantrellPlugin(bundleWithList(c.list), fixedDraw);
    EXPECT_EQ(dontAsk(), nil) << c.what;
  }
}

TEST_F(SiblingOffer, OnlyTheFirstCallInAProcessAsks) {
  VTDFSetLocalizationBundle(bundleWithList(listOf(sibling("", "Only", ""))));
  answer("Not now", false);
  Class helper = rt::lookUpClass("VTMailPluginHelper");
  sel::checkForVantrellPlugins(helper);
  ASSERT_TRUE(shown);
  EXPECT_NE(toUTF8(sel::informativeText(shown.get())).find("'Only'"), std::string::npos);
  sel::checkForVantrellPlugins(helper);  // would run an alert that no step answers
  VTDFSetLocalizationBundle(nil);
}
