// Loading the installed bundles: name order, a first message to each principal class, and one
// log line naming each bundle that cannot load and why, after which the host goes on.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/bundles/MailBundleLoader.h"
#include "host/classes/HostProfile.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/Objc.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> initialized;

void recordInitialize(Class self, SEL) {
  initialized.push_back(rt::className(self));
}

// Principal classes of the test's own making; their code is in a library the test has loaded,
// which the bundles' executables link to.
Class principal(const char* name) {
  return rt::ClassBuilder<NSObject>(name, NSObject::classObject())
      .classMethod<&recordInitialize>(sel::initialize)
      .cls();
}

// A shared object that is surely loadable: the host library this test links.
std::string loadableLibrary() {
  Dl_info info{};
  dladdr(reinterpret_cast<const void*>(&host::hostProfile), &info);
  return fs::canonical(info.dli_fname).string();
}

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::string infoPlist(const std::string& executable, const std::string& principalClass) {
  std::string body;
  if (!executable.empty())
    body += "<key>CFBundleExecutable</key><string>" + executable + "</string>";
  if (!principalClass.empty())
    body += "<key>NSPrincipalClass</key><string>" + principalClass + "</string>";
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleName</key><string>Test</string>)" +
         body + "</dict></plist>\n";
}

// A bundle whose executable is a copy of a library that can be opened (the host loads no
// bundle through a link).
void bundle(const fs::path& folder, const std::string& principalClass) {
  write(folder / "Contents/Info.plist", infoPlist("Plugin", principalClass));
  fs::create_directories(folder / "Contents/MacOS");
  fs::copy_file(loadableLibrary(), folder / "Contents/MacOS/Plugin");
}

std::vector<std::string> logLines() {
  return SystemLog::shared().lines();
}

}  // namespace

TEST(MailBundleLoader, LoadsBundlesInNameOrderAndSkipsEachThatCannotLoad) {
  TemporaryFolder home;
  fs::path bundles = home.path("Library/Mail/Bundles");
  principal("LoaderTestFirst");
  principal("LoaderTestSecond");
  bundle(bundles / "B.mailbundle", "LoaderTestSecond");
  bundle(bundles / "A.mailbundle", "LoaderTestFirst");
  fs::create_directories(bundles / "C-NoInfo.mailbundle/Contents");
  write(bundles / "D-NoExecutable.mailbundle/Contents/Info.plist", infoPlist("Missing", "X"));
  write(bundles / "E-NotCode.mailbundle/Contents/Info.plist", infoPlist("Plugin", "X"));
  write(bundles / "E-NotCode.mailbundle/Contents/MacOS/Plugin", "not a shared object\n");
  bundle(bundles / "F-NoSuchClass.mailbundle", "LoaderTestNoSuchClass");
  bundle(bundles / "G-NoPrincipal.mailbundle", "");
  bundle(bundles / "Plain.bundle", "LoaderTestFirst");  // not a mail bundle: left alone
  write(bundles / "notes.txt", "left alone\n");
  SystemLog::shared().clear();

  auto loaded = host::loadMailBundles(bundles.string());

  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(fs::path(loaded[0].path).filename(), "A.mailbundle");
  EXPECT_EQ(fs::path(loaded[1].path).filename(), "B.mailbundle");
  EXPECT_EQ(initialized, (std::vector<std::string>{"LoaderTestFirst", "LoaderTestSecond"}));

  auto lines = logLines();
  ASSERT_EQ(lines.size(), 5u);
  auto refusal = [&](const char* name, const char* reason) {
    return "Cannot load bundle " + (bundles / name).string() + ": " + reason;
  };
  EXPECT_EQ(lines[0], refusal("C-NoInfo.mailbundle", "no readable Contents/Info.plist"));
  EXPECT_EQ(lines[1], refusal("D-NoExecutable.mailbundle",
                              "no executable named by CFBundleExecutable in Contents/MacOS"));
  EXPECT_NE(lines[2].find("Cannot load bundle " + (bundles / "E-NotCode.mailbundle").string()),
            std::string::npos);
  EXPECT_EQ(lines[3],
            refusal("F-NoSuchClass.mailbundle", "no principal class LoaderTestNoSuchClass"));
  EXPECT_EQ(lines[4], refusal("G-NoPrincipal.mailbundle", "no NSPrincipalClass"));
}

TEST(MailBundleLoader, AMissingBundlesFolderLoadsNothing) {
  SystemLog::shared().clear();
  EXPECT_TRUE(host::loadMailBundles("/nonexistent/Library/Mail/Bundles").empty());
  EXPECT_TRUE(logLines().empty());
}
