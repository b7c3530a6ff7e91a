// The workspace finds applications by identifier in the Applications folder of the home, gives
// every file an icon, and opens addresses only in the log unless the process lets it go further.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/appkit/CGWindowLevel.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/NSWorkspace.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh fixture, whose home directory is an empty temporary folder that the test
// fills with application bundles. Lookups through the shared workspace therefore see just what the
// test laid out, not the applications of the machine it runs on.
class Workspace : public testing::Test {
 protected:
  // googletest calls this after the members are constructed, so `home` already has its path.
  void SetUp() override { setHomeDirectoryPath(home.root()); }
  // The path is process state that would outlast the fixture, so it is reset while `home` still
  // exists and later tests do not inherit it.
  void TearDown() override { setHomeDirectoryPath(""); }

  // An application folder whose Info.plist holds `info` (a dictionary body).
  void makeApplication(const std::string& relative, const std::string& info) {
    // An output stream creates no folders, so the whole chain down to Contents has to exist first.
    fs::create_directories(home.path(relative + "/Contents"));
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before any lookup reads it.
    std::ofstream(home.path(relative + "/Contents/Info.plist"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << info
        << "</dict></plist>\n";
  }
  // The identifier goes into the XML unescaped, so it must not contain characters such as & or <.
  static std::string identifierEntry(const std::string& identifier) {
    return "<key>CFBundleIdentifier</key><string>" + identifier + "</string>";
  }

  NSWorkspace* workspace = sel::sharedWorkspace(NSWorkspace::classObject());
  TemporaryFolder home;
};

}  // namespace

TEST_F(Workspace, FindsTheApplicationBundleWithTheIdentifierAndNothingElse) {
  makeApplication("Applications/Tool.app", identifierEntry("com.example.Tool"));
  makeApplication("Applications/Other.app", identifierEntry("com.example.Other"));
  // Not applications: a folder without the extension, a plain file with it, a bundle nested
  // below another folder, and an application whose Info.plist is no property list.
  makeApplication("Applications/Tool", identifierEntry("com.example.Folder"));
  // This has the right extension but is no folder, so it can hold no Info.plist.
  std::ofstream(home.path("Applications/Plain.app")) << "not a folder";
  makeApplication("Applications/Games/Nested.app", identifierEntry("com.example.Nested"));
  fs::create_directories(home.path("Applications/Broken.app/Contents"));
  // The unreadable list stays in place during every lookup below, so one damaged bundle must not
  // keep the others from being found.
  std::ofstream(home.path("Applications/Broken.app/Contents/Info.plist")) << "<plist";

  // Turns nil into a printable string, so that hits and misses can be compared in the same way and
  // a failure shows what came back.
  auto find = [&](const char* identifier) {
    id path = sel::absolutePathForAppBundleWithIdentifier(workspace, NSString::make(identifier));
    return path ? toUTF8(path) : std::string("(nil)");
  };
  EXPECT_EQ(find("com.example.Tool"), home.path("Applications/Tool.app"));
  // Case is ignored in the match, while the path keeps the spelling of the folder on disk.
  EXPECT_EQ(find("COM.EXAMPLE.TOOL"), home.path("Applications/Tool.app"));
  EXPECT_EQ(find("com.example.Other"), home.path("Applications/Other.app"));
  // "com.example" is a prefix of identifiers that are installed here, so this also shows that the
  // match takes the whole identifier.
  for (const char* missing : {"com.example.Folder", "com.example.Nested", "com.example", ""})
    EXPECT_EQ(find(missing), "(nil)") << missing;
  EXPECT_EQ(sel::absolutePathForAppBundleWithIdentifier(workspace, nullptr), nil);
}

TEST_F(Workspace, WithoutAnApplicationsFolderNothingIsFound) {
  EXPECT_EQ(sel::absolutePathForAppBundleWithIdentifier(workspace, "com.example.Tool"_ns), nil);
}

TEST_F(Workspace, EveryPathHasAnIcon) {
  // One path exists and the other does not: the icon must not depend on finding the file.
  for (const char* path : {"/", "/nowhere/at/all"}) {
    NSImage* icon = sel::iconForFile(workspace, NSString::make(path));
    ASSERT_TRUE(icon) << path;
    EXPECT_EQ(sel::size(icon), NSMakeSize(32, 32));
  }
}

TEST_F(Workspace, OpeningAnAddressIsLoggedAndRecordedAndGoesNoFurtherByDefault) {
  // The record belongs to the class, not to the fixture, so it is emptied for the exact comparison
  // below.
  NSWorkspace::forgetOpenedURLs();
  // An assertion rather than an expectation: the test ends here if addresses would leave the
  // process, before one is opened.
  ASSERT_FALSE(NSWorkspace::opensURLsExternally());
  // A null address is refused and leaves no entry, as the one-element list below confirms.
  EXPECT_FALSE(sel::openURL(workspace, nullptr));
  auto url = NSURL::make("https://example.com/download");
  EXPECT_TRUE(sel::openURL(workspace, url.get()));
  EXPECT_EQ(NSWorkspace::openedURLs(), std::vector<std::string>{"https://example.com/download"});
  EXPECT_EQ(testing_support::logged("NSWorkspace openURL: https://example.com/download"), 1u);
}

TEST(WindowLevel, KeysGiveThePlatformsLevelsAndAgreeWithTheWindowConstants) {
  struct Case {
    CGWindowLevelKey key;
    CGWindowLevel level;
  };
  // Keys and levels are separate numberings: the pop-up menu key is 11 but its level is 101. The
  // last case casts a number that is no known key and gets 0, the same as the normal level.
  for (Case c : {Case{kCGNormalWindowLevelKey, 0}, Case{kCGFloatingWindowLevelKey, 3},
                 Case{kCGModalPanelWindowLevelKey, 8}, Case{kCGPopUpMenuWindowLevelKey, 101},
                 Case{kCGMainMenuWindowLevelKey, 24}, Case{kCGStatusWindowLevelKey, 25},
                 Case{kCGDraggingWindowLevelKey, 500}, Case{kCGScreenSaverWindowLevelKey, 1000},
                 Case{kCGBackstopMenuLevelKey, -20}, Case{CGWindowLevelKey(99), 0}})
    EXPECT_EQ(CGWindowLevelForKey(c.key), c.level) << c.key;
  EXPECT_EQ(kCGPopUpMenuWindowLevelKey, 11);
  EXPECT_EQ(CGWindowLevelForKey(kCGPopUpMenuWindowLevelKey), NSPopUpMenuWindowLevel);
  EXPECT_EQ(CGWindowLevelForKey(kCGModalPanelWindowLevelKey), NSModalPanelWindowLevel);
  // For these keys just the order is checked, not the exact levels.
  EXPECT_LT(CGWindowLevelForKey(kCGBaseWindowLevelKey),
            CGWindowLevelForKey(kCGDesktopWindowLevelKey));
  EXPECT_GT(CGWindowLevelForKey(kCGMaximumWindowLevelKey),
            CGWindowLevelForKey(kCGCursorWindowLevelKey));
}
