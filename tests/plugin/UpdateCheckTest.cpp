// The update request handed to Mail Plugin Manager, through the file system of a temporary home:
// the applications in its Applications folder decide whether the request is written into
// Library/Mail/MPT or the missing-manager alert is queued, which the UI driver then answers.
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSAlert.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSWorkspace.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/MainDispatchQueue.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;
using testing_support::logged;

namespace {

// The trailing dot belongs to the value, since identifiers are made by plain concatenation: prefix
// + "MailPluginTool" gives com.example.mpm.MailPluginTool. The fixture puts the same prefix into
// the bundle's Info.plist, so both sides have to change together.
const std::string prefix = "com.example.mpm.";
const std::string downloadPage = "https://mpm.example.com/download";
// These log lines are compared whole, so a change to a single character of the logged text fails
// the tests. When no tool is found this one comes first, and the dialog line follows only if the
// alert is not silenced.
const std::string missingToolLine =
    "[VTDeferroPluginDelegate checkForUpdate] Macro(MPTLaunchCommandForBundle): ERROR in "
    "MPTLaunchCommandForBundle() Macro: MailPluginTool application wasn't found anywhere";
const std::string dialogLine =
    "[VTDeferroPluginDelegate checkForUpdate] Macro(MPTPresentDialogForMissingPluginManager): "
    "Mail Plugin Manager or the tool are not available during update.";
const std::string folderLine =
    "[VTDeferroPluginDelegate checkForUpdate] Macro(MPTLaunchCommandForBundle): Unable to create "
    "the action file, since the required folder doesn't exist and I can't create it";

// The body goes in as it is, without XML escaping, so callers must pass well-formed key and value
// elements. Missing parent folders are made and an existing file is overwritten. The temporary
// stream closes at the end of its statement, so the file is complete on return.
void writePlist(const std::string& path, const std::string& body) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      << body << "</dict></plist>\n";
}

std::string entry(const std::string& key, const std::string& value) {
  return "<key>" + key + "</key><string>" + value + "</string>";
}

// A property list as one line: dictionaries with their keys sorted, strings quoted, so that a
// boolean or a number where a string belongs shows.
std::string canonical(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
      // libplist hands out an allocated copy of the string, which has to be freed here once it has
      // been quoted.
      char* text = nullptr;
      plist_get_string_val(node, &text);
      std::string quoted = "\"" + std::string(text ? text : "") + "\"";
      free(text);
      return quoted;
    }
    case PLIST_DICT: {
      std::vector<std::pair<std::string, std::string>> entries;
      plist_dict_iter iterator = nullptr;
      plist_dict_new_iter(node, &iterator);
      // A null key marks the end of the dictionary. Each key is a copy to free, while the value
      // still belongs to the parent node and must not be freed.
      for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iterator, &key, &value);
        if (!key) break;
        entries.emplace_back(key, canonical(value));
        free(key);
      }
      free(iterator);
      // Sorting makes the text independent of the order in which the request was written. '-'
      // sorts before letters, so a request reads "-sparkle-value", "action", "plugin-path", the
      // order that expectedRequest() spells out.
      std::sort(entries.begin(), entries.end());
      std::string text = "{";
      // The text holds only "{" before the first entry, so its size of 1 suppresses the comma
      // there; every later entry gets one.
      for (const auto& [key, value] : entries)
        text += (text.size() > 1 ? "," : "") + ("\"" + key + "\":" + value);
      return text + "}";
    }
    default:
      return "<another kind>";
  }
}

class UpdateCheck : public testing::Test {
 protected:
  void SetUp() override {
    NSUserDefaults::configure(home.root(), "com.example.mail");
    // The check does not make this folder itself: without it, it logs folderLine and writes
    // nothing. It has to exist for the tests that expect a request.
    fs::create_directories(home.path("Library/Mail"));  // the mail client's own folder
    bundlePath = home.path("Deferro.mailbundle");
    writePlist(bundlePath + "/Contents/Info.plist",
               entry("CFBundleName", "Deferro") +
                   entry("VTMailPluginManagerIdentifierPrefix", prefix) +
                   entry("VTMailPluginManagerDownloadURL", downloadPage));
    VTDFSetLocalizationBundle(NSBundle::bundleWithPath(bundlePath));
    NSApplication::shared()->setDriver(driver);
    NSWorkspace::forgetOpenedURLs();
    // The log is shared by the whole process and the tests compare its full contents, so lines
    // left by an earlier test would fail them.
    SystemLog::shared().clear();
  }
  void TearDown() override {
    // A queued alert outlives the test that caused it and would run in a later test's pass, so
    // each test has to answer its own.
    EXPECT_FALSE(MainDispatchQueue::hasPending()) << "an alert was left unanswered";
    NSApplication::shared()->setDriver(nullptr);
    VTDFSetLocalizationBundle(nil);
    NSUserDefaults::configure("", "");
  }

  void installApplication(const std::string& relative, const std::string& identifier) {
    writePlist(home.path(relative + "/Contents/Info.plist"),
               entry("CFBundleIdentifier", identifier));
  }
  void installManagerWithTool(const std::string& relative, const std::string& identifier) {
    installApplication(relative, identifier);
    installApplication(relative + "/Contents/Resources/MailPluginTool.app", "");
  }

  void checkForUpdate() { sel::checkForUpdate(delegate.get()); }
  // The main loop's next pass, in which the queued alert runs.
  void nextPass() { NSRunLoop::main()->runPending(toUTF8(NSDefaultRunLoopMode)); }

  std::vector<std::string> actionFiles() const { return home.entries("Library/Mail/MPT"); }
  std::string request(const std::string& name) const {
    std::string xml = FileContents::read(home.path("Library/Mail/MPT/" + name)).value_or("");
    // rfind with position 0 can match only at the start, so this is a prefix test. A file that
    // could not be read arrives as an empty string, fails here, and ends up as "(unreadable)"
    // below.
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << "an XML property list";
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    std::string text = root ? canonical(root) : "(unreadable)";
    plist_free(root);
    return text;
  }
  // The beta value stands in quotes because it must be a string: a boolean in the request would
  // come out of canonical() as "<another kind>" and not match.
  std::string expectedRequest(const char* beta) const {
    return std::string("{\"-sparkle-value\":{\"beta\":\"") + beta +
           "\"},\"action\":\"-update\",\"plugin-path\":\"" + bundlePath + "\"}";
  }
  NSUserDefaults* defaults() { return NSUserDefaults::standardUserDefaults(); }

  TemporaryFolder home;
  std::string bundlePath;
  std::shared_ptr<UIDriver> driver = std::make_shared<UIDriver>();
  rt::Ref<NSObject> delegate = rt::make<NSObject>(rt::lookUpClass("VTDeferroPluginDelegate"));
};

}  // namespace

TEST_F(UpdateCheck, WhereverTheToolIsFoundTheRequestIsWrittenAndNothingIsSaid) {
  struct Case {
    const char* what;
    std::function<void()> install;
  };
  // The second row has a foreign identifier, so only its place can identify the manager; the third
  // has an unexpected file name, so only its identifier can.
  std::vector<Case> cases = {
      {"the tool on its own",
       [&] { installApplication("Applications/MailPluginTool.app", prefix + "MailPluginTool"); }},
      {"the manager in its place, with the tool inside",
       [&] { installManagerWithTool("Applications/Mail Plugin Manager.app", "com.other.app"); }},
      {"the manager under another name, found by identifier, with the tool inside",
       [&] { installManagerWithTool("Applications/MPM.app", prefix + "MailPluginManager"); }},
  };
  for (const Case& c : cases) {
    // Both folders are emptied for each row: a tool left from the row before would satisfy the
    // next one, and an old action file would make the count 2.
    fs::remove_all(home.path("Applications"));
    fs::remove_all(home.path("Library/Mail/MPT"));
    c.install();
    checkForUpdate();
    std::vector<std::string> files = actionFiles();
    ASSERT_EQ(files.size(), 1u) << c.what;
    EXPECT_EQ(fs::path(files[0]).extension(), ".mtperform") << c.what;
    EXPECT_EQ(request(files[0]), expectedRequest("0")) << c.what;
    EXPECT_FALSE(MainDispatchQueue::hasPending()) << c.what;
  }
  // The log is not cleared between rows, so this one check covers all three.
  EXPECT_TRUE(SystemLog::shared().lines().empty());
}

TEST_F(UpdateCheck, EachRunWritesAFileOfItsOwnWithTheBetaChoiceOfTheMoment) {
  installApplication("Applications/MailPluginTool.app", prefix + "MailPluginTool");
  checkForUpdate();
  std::vector<std::string> first = actionFiles();
  sel::setBool_forKey(defaults(), YES, "VTDownloadBetaUpdates"_ns);
  checkForUpdate();
  std::vector<std::string> both = actionFiles();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(both.size(), 2u);
  // The folder listing is not assumed to be in order of creation, so the new file is whichever of
  // the two was not there after the first run.
  std::string second = both[0] == first[0] ? both[1] : both[0];
  // The first request is read only after the second run, which also shows that the later run left
  // it unchanged.
  EXPECT_EQ(request(first[0]), expectedRequest("0"));
  EXPECT_EQ(request(second), expectedRequest("1"));
}

TEST_F(UpdateCheck, AnActionFolderThatCannotBeMadeIsReportedAndNothingIsWritten) {
  installApplication("Applications/MailPluginTool.app", prefix + "MailPluginTool");
  // A plain file where the folder belongs.
  std::ofstream(home.path("Library/Mail/MPT")) << "not a folder";
  checkForUpdate();
  EXPECT_EQ(logged(folderLine), 1u);
  EXPECT_TRUE(fs::is_regular_file(home.path("Library/Mail/MPT")));

  // No Mail folder at all: the folders above the action folder are not the plug-in's to make.
  fs::remove_all(home.path("Library/Mail"));
  checkForUpdate();
  // The count is cumulative, one line from each of the two failures; the total of 2 below shows
  // that nothing else was logged.
  EXPECT_EQ(logged(folderLine), 2u);
  EXPECT_FALSE(fs::exists(home.path("Library/Mail")));
  EXPECT_EQ(SystemLog::shared().lines().size(), 2u);
}

TEST_F(UpdateCheck, WithoutTheToolTheAlertIsQueuedAndItsAnswerDecidesPageAndSilence) {
  struct Case {
    const char* what;
    std::function<void()> install;
    const char* button;
    bool tick;
  };
  std::vector<Case> cases = {
      {"nothing installed", [] {}, "Cancel", true},
      {"the manager without its tool",
       [&] {
         installApplication("Applications/Mail Plugin Manager.app", prefix + "MailPluginManager");
       },
       "Download", false},
      {"a tool of another maker",
       [&] { installApplication("Applications/MailPluginTool.app", "com.other.MailPluginTool"); },
       "Download", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home.path("Applications"));
    sel::removeObjectForKey(defaults(), "MPTSuppressMissingMPMAlert"_ns);
    NSWorkspace::forgetOpenedURLs();
    SystemLog::shared().clear();
    c.install();
    checkForUpdate();
    // Nothing is shown while the timer's call runs; the alert waits for the next pass.
    EXPECT_EQ(SystemLog::shared().lines(), (std::vector<std::string>{missingToolLine, dialogLine}));
    EXPECT_TRUE(MainDispatchQueue::hasPending());
    NSAlert* shown = nullptr;
    driver->then([&](NSWindow* window) {
      shown = rt::dynamicCast<NSAlert>(sel::target(UIDriver::viewWithTitle(window, "Download"_ns)));
      UIDriver::setChecked(UIDriver::viewWithTitle(window, "Do not show this message again"_ns),
                           c.tick);
    });
    driver->then(UIDriver::clicking(NSString::make(c.button).get()));
    nextPass();
    ASSERT_TRUE(shown);
    EXPECT_EQ(
        toUTF8(sel::messageText(shown)),
        "The Plugin \u2018Deferro\u2019 is trying to update, however the \u2018Mail Plugin "
        "Manager\u2019 app is missing.\n\nIt is required by 'Deferro' to look for updates.\n");
    EXPECT_EQ(toUTF8(sel::informativeText(shown)),
              "Click \u2018Download\u2019 to download the latest version, then put it into your "
              "Applications folder.");
    EXPECT_EQ(sel::count(sel::buttons(shown)), 2u);
    EXPECT_TRUE(sel::icon(shown));
    bool download = std::string(c.button) == "Download";
    EXPECT_EQ(NSWorkspace::openedURLs(),
              download ? std::vector<std::string>{downloadPage} : std::vector<std::string>{});
    EXPECT_EQ(sel::boolForKey(defaults(), "MPTSuppressMissingMPMAlert"_ns), c.tick);
    EXPECT_TRUE(actionFiles().empty());
  }
}

TEST_F(UpdateCheck, ASilencedAlertLeavesOnlyTheLogLine) {
  sel::setBool_forKey(defaults(), YES, "MPTSuppressMissingMPMAlert"_ns);
  checkForUpdate();
  EXPECT_EQ(SystemLog::shared().lines(), std::vector<std::string>{missingToolLine});
  EXPECT_FALSE(MainDispatchQueue::hasPending());
  // The action folder is made only once a tool has been found, so a failed search leaves no trace
  // in the Mail folder.
  EXPECT_FALSE(fs::exists(home.path("Library/Mail/MPT")));
}
