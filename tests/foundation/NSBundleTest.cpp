// Bundles: the language folder chosen by the preferred languages, strings tables in each of
// their forms, the refusal of a malformed table, and the bundle a class came from.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextBytes.h"

namespace {

namespace fs = std::filesystem;

// No development region is named here, so the tests that expect English for an unmatched language
// rely on the bundle's own default. The identifier, version and executable name are what
// InfoDictionaryAndPaths reads back.
const char* const infoPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>com.example.Sample</string>
  <key>CFBundleVersion</key><string>42</string>
  <key>CFBundleExecutable</key><string>Sample</string>
</dict></plist>)";

// A bundle in a temporary folder: Info.plist, an executable, and resources in en, de and fr.
class Bundles : public ::testing::Test {
 protected:
  // The preferred languages belong to the whole process. They are saved before a test changes them
  // and put back in TearDown, or later tests would look into the wrong folders.
  void SetUp() override {
    savedLanguages = ProcessSettings::preferredLanguages();
    add("Contents/Info.plist", infoPlist);
    add("Contents/MacOS/Sample", "");
    // Each folder gets the same file names with its own language inside, so a result tells which
    // folder served it: "Send Later" gives "later-de" from de.lproj and "later-fr" from fr.lproj.
    for (const char* language : {"en", "de", "fr"}) {
      std::string folder = std::string("Contents/Resources/") + language + ".lproj/";
      add(folder + "Greeting.txt", language);
      add(folder + "Localizable.strings", std::string("\"Send Later\" = \"later-") + language +
                                              "\";\n\"Cancel\" = \"cancel-" + language + "\";");
    }
    // The dialog exists in Base alone, while the greeting is in Base and in every language folder,
    // so a lookup that tried Base first would show.
    add("Contents/Resources/Base.lproj/Dialog.nib", "<nib/>");
    add("Contents/Resources/Base.lproj/Greeting.txt", "base");
    add("Contents/Resources/DeferroDefaults.plist", "<plist/>");
    // The picture has a shared version and a German one: German must get its own, the others the
    // shared one.
    add("Contents/Resources/Images/calendar.png", "png");
    add("Contents/Resources/de.lproj/Images/calendar.png", "png-de");
  }
  void TearDown() override { ProcessSettings::setPreferredLanguages(savedLanguages); }

  // The path is relative to Sample.mailbundle. Missing parent folders are made, and a file that
  // exists is replaced, which lets a test swap in a table of its own. Binary mode keeps UTF-16
  // bytes as they are given.
  void add(const std::string& relative, const std::string& bytes) {
    fs::path path = folder.path("Sample.mailbundle/" + relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A bundle object of its own for each folder, so that tables cached by one test stay there.
  NSBundle* bundle() { return NSBundle::bundleWithPath(folder.path("Sample.mailbundle")); }
  // Gives the path from behind "Resources/", whose length is the 10 below, so
  // ".../Contents/Resources/de.lproj/Greeting.txt" becomes "de.lproj/Greeting.txt" and does not
  // depend on where the temporary folder lies. A resource that is not found reads "<nil>".
  std::string resource(NSBundle* b, const char* name, const char* type,
                       const char* subfolder = nullptr) {
    // A null name, type or subfolder has to arrive as nil and not as an empty string.
    auto orNil = [](const char* s) { return s ? NSString::make(s) : nullptr; };
    NSString* path =
        sel::pathForResource_ofType_inDirectory(b, orNil(name), orNil(type), orNil(subfolder));
    if (!path) return "<nil>";
    std::string text = path->utf8();
    return text.substr(text.find("Resources/") + 10);
  }
  // Without a table name the lookup goes to Localizable.strings, the table SetUp writes for each
  // language.
  std::string localized(NSBundle* b, NSString* key, NSString* value, NSString* table = nullptr) {
    return toUTF8(sel::localizedStringForKey_value_table(b, key, value, table));
  }

  TemporaryFolder folder;
  std::vector<std::string> savedLanguages;
};

TEST_F(Bundles, PreferredLanguagesChooseTheFolderElseBaseElseResources) {
  struct Case {
    std::vector<std::string> languages;
    const char* greeting;
    const char* sendLater;
  };
  const Case cases[] = {
      {{"de", "en"}, "de.lproj/Greeting.txt", "later-de"},
      {{"fr"}, "fr.lproj/Greeting.txt", "later-fr"},
      {{"ja"}, "en.lproj/Greeting.txt", "later-en"},  // the development region serves
      {{"fr-CA", "de"}, "fr.lproj/Greeting.txt", "later-fr"},
  };
  // Asking for the same path gives the same bundle object, as InfoDictionaryAndPaths checks, so
  // these rounds also show that a change of languages reaches a bundle already used.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.languages.front());
    ProcessSettings::setPreferredLanguages(c.languages);
    NSBundle* b = bundle();
    EXPECT_EQ(resource(b, "Greeting", "txt"), c.greeting);
    EXPECT_EQ(localized(b, "Send Later"_ns, nullptr), c.sendLater);
    // The language folder has no dialog, so the search goes on to Base whatever the language.
    EXPECT_EQ(resource(b, "Dialog", "nib"), "Base.lproj/Dialog.nib");
    EXPECT_EQ(resource(b, "DeferroDefaults", "plist"), "DeferroDefaults.plist");
    // With no type, the name is taken as the whole file name, extension included.
    EXPECT_EQ(resource(b, "DeferroDefaults.plist", nullptr), "DeferroDefaults.plist");
    EXPECT_EQ(resource(b, "Missing", "plist"), "<nil>");
  }
  ProcessSettings::setPreferredLanguages({"de"});
  EXPECT_EQ(resource(bundle(), "calendar", "png", "Images"), "de.lproj/Images/calendar.png");
  ProcessSettings::setPreferredLanguages({"fr"});
  // fr.lproj has no Images folder, so the search falls back to the one directly under Resources.
  EXPECT_EQ(resource(bundle(), "calendar", "png", "Images"), "Images/calendar.png");
  auto* url = sel::URLForResource_withExtension(bundle(), "Greeting"_ns, "txt"_ns);
  ASSERT_TRUE(url);
  EXPECT_TRUE(url->isFileURL());
  EXPECT_EQ(toUTF8(bundle()->preferredLocalizations()->objectAtIndex(0)), "fr");
  EXPECT_EQ(bundle()->localizations()->count(), 4u);  // de, en, fr and Base
}

TEST_F(Bundles, AbsentKeyGivesTheValueObjectItselfOrElseTheKey) {
  ProcessSettings::setPreferredLanguages({"de"});
  NSBundle* b = bundle();
  NSString* sentinel = "I AM THE DEFAULT VALUE"_ns;
  // Compared as a pointer, not as text: a caller may pass a value of its own and recognise a
  // missing key by getting that very object back.
  EXPECT_EQ(sel::localizedStringForKey_value_table(b, "Unknown"_ns, sentinel, nullptr), sentinel);
  // An empty value counts as no value, so the key itself is shown.
  EXPECT_EQ(localized(b, "Unknown"_ns, ""_ns), "Unknown");
  EXPECT_EQ(localized(b, "Unknown"_ns, nullptr), "Unknown");
  // A present key wins over the value; an empty table name is the default table.
  EXPECT_EQ(localized(b, "Cancel"_ns, "fallback"_ns, ""_ns), "cancel-de");
  // A table that no folder holds gives the value too.
  EXPECT_EQ(localized(b, "Cancel"_ns, "fallback"_ns, "NoSuchTable"_ns), "fallback");
}

TEST_F(Bundles, UTF16AndPropertyListTablesAreRead) {
  // The table holds both kinds of comment, escaped quotes in a key, and \U escapes with four hex
  // digits; the doubled backslashes put these escapes into the file itself and not into the C++
  // string.
  add("Contents/Resources/de.lproj/DeferroDialog.strings",
      testing_support::utf16Bytes(u"/* dialog */\n\"Send at:\" = \"Senden um:\";\n"
                                  u"// the quotes are typographic\n"
                                  u"\"Say \\\"when\\\"\" = \"\\U201ESag wann\\U201C\\n\";",
                                  true));
  // The same .strings name may hold an XML property list, so the form has to be told from the
  // content and not from the extension.
  add("Contents/Resources/fr.lproj/DeferroDialog.strings",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      "<key>Send at:</key><string>Envoyer \xC3\xA0 :</string></dict></plist>");
  ProcessSettings::setPreferredLanguages({"de"});
  EXPECT_EQ(localized(bundle(), "Send at:"_ns, nullptr, "DeferroDialog"_ns), "Senden um:");
  // The key is looked up with its escapes already resolved, and the value comes back as UTF-8 with
  // the low and high typographic quotes and a real line break.
  EXPECT_EQ(localized(bundle(), "Say \"when\""_ns, nullptr, "DeferroDialog"_ns),
            "\xE2\x80\x9ESag wann\xE2\x80\x9C\n");
  ProcessSettings::setPreferredLanguages({"fr"});
  EXPECT_EQ(localized(bundle(), "Send at:"_ns, nullptr, "DeferroDialog"_ns), "Envoyer \xC3\xA0 :");
}

TEST_F(Bundles, MalformedTableIsLoggedOnceAndSkippedAsAWhole) {
  add("Contents/Resources/de.lproj/Localizable.strings",
      "\"Send Later\" = \"Sp\xC3\xA4ter\";\n\"Cancel\" = \"Abbrechen\"\n\"Oops\" = \"x\";");
  // French stands second, so it is the next folder to serve once the German table is refused.
  ProcessSettings::setPreferredLanguages({"de", "fr"});
  // The log is shared by the whole process; cleared here, it holds only what this test causes.
  SystemLog::shared().clear();
  NSBundle* b = bundle();
  // Not even the entries before the fault are used; the next folder in line serves instead.
  EXPECT_EQ(localized(b, "Send Later"_ns, nullptr), "later-fr");
  // The second lookup meets the same refused table but must not log it again, so the count below
  // stays at one.
  EXPECT_EQ(localized(b, "Cancel"_ns, nullptr), "cancel-fr");
  auto lines = SystemLog::shared().lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("de.lproj/Localizable.strings"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("line 3"), std::string::npos) << lines[0];
}

TEST_F(Bundles, InfoDictionaryAndPaths) {
  NSBundle* b = bundle();
  // A trailing slash makes no second bundle: both spellings lead to one object.
  EXPECT_EQ(NSBundle::bundleWithPath(folder.path("Sample.mailbundle/")), b);
  EXPECT_EQ(toUTF8(b->bundleIdentifier()), "com.example.Sample");
  EXPECT_EQ(toUTF8(sel::objectForInfoDictionaryKey(b, "CFBundleVersion"_ns)), "42");
  // The bundle reports its path with links resolved, and the temporary folder may itself lie
  // behind a link, so the expected path is made canonical too.
  EXPECT_EQ(toUTF8(sel::bundlePath(b)), fs::canonical(folder.path("Sample.mailbundle")).string());
  EXPECT_TRUE(toUTF8(b->resourcePath()).ends_with("Sample.mailbundle/Contents/Resources"));
  EXPECT_TRUE(toUTF8(b->executablePath()).ends_with("Sample.mailbundle/Contents/MacOS/Sample"));
  // A path to a file, a path to nothing and a null path each give no bundle.
  EXPECT_FALSE(NSBundle::bundleWithPath(folder.path("Sample.mailbundle/Contents/Info.plist")));
  EXPECT_FALSE(NSBundle::bundleWithPath(folder.path("absent")));
  EXPECT_FALSE(sel::bundleWithPath(NSBundle::classObject(), nullptr));
}

// A class whose code lives in a shared object inside a bundle belongs to that bundle; any other
// class belongs to the main bundle.
TEST_F(Bundles, ClassBelongsToTheBundleThatHoldsItsCode) {
  // dladdr tells which file the running plist library was loaded from. Copied into the bundle,
  // that file serves as the bundle's code, so the test needs no library built for it.
  Dl_info info{};
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&plist_new_dict), &info));
  fs::path library = folder.path("Sample.mailbundle/Contents/MacOS/libsample.so");
  fs::copy_file(info.dli_fname, library);
  // The copy is a file of its own, so the loader maps it apart from the library already in use,
  // and dlsym on this handle gives an address inside the copy. RTLD_LOCAL keeps its symbols from
  // serving anyone else.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(handle);
  // The address handed in as the last argument is what ties the class to the copied library; the
  // superclass lives elsewhere and has no say.
  rt::ClassBuilder<NSObject> bundled("BundleTestBundledClass", NSObject::classObject(),
                                     dlsym(handle, "plist_new_dict"));
  ASSERT_TRUE(bundled.cls());
  EXPECT_EQ(sel::bundleForClass(NSBundle::classObject(), bundled.cls()), bundle());

  // Loaded through a link inside another bundle, the code belongs to the bundle of the link.
  fs::path linked = folder.path("Linked.mailbundle/Contents/MacOS/liblinked.so");
  fs::create_directories(linked.parent_path());
  fs::path elsewhere = folder.path("liblinked.so");
  // A second copy is needed here: the loader knows a file by its identity on disk, so a link to
  // libsample.so would only give back the library already loaded under its first path.
  fs::copy_file(info.dli_fname, elsewhere);
  fs::create_symlink(elsewhere, linked);
  void* linkedHandle = dlopen(linked.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(linkedHandle);
  rt::ClassBuilder<NSObject> linkedClass("BundleTestLinkedClass", NSObject::classObject(),
                                         dlsym(linkedHandle, "plist_new_dict"));
  EXPECT_EQ(NSBundle::bundleForClass(linkedClass.cls()),
            NSBundle::bundleWithPath(folder.path("Linked.mailbundle")));

  // Moved after it loaded, the bundle still owns its code, as the host's bundle does when a
  // person renames or removes the installed folder while the host runs.
  NSBundle* sample = bundle();
  // The loader still reports the path the library was loaded from, which no longer exists, so the
  // owner cannot be found by looking on disk now.
  fs::rename(folder.path("Sample.mailbundle"), folder.path("Moved.mailbundle"));
  EXPECT_EQ(NSBundle::bundleForClass(bundled.cls()), sample);
  fs::rename(folder.path("Moved.mailbundle"), folder.path("Sample.mailbundle"));

  // add puts this host inside Sample.mailbundle, hence the path given to setMainBundlePath.
  add("Host.app/Contents/Info.plist", "");
  NSBundle::setMainBundlePath(folder.path("Sample.mailbundle/Host.app"));
  EXPECT_EQ(NSBundle::bundleForClass(NSString::classObject()), NSBundle::mainBundle());
  EXPECT_TRUE(toUTF8(NSBundle::mainBundle()->bundlePath()).ends_with("Host.app"));
  // The main bundle's path is process-wide too, so it must not go on pointing into a folder that
  // is about to be removed.
  NSBundle::setMainBundlePath("");
}

}  // namespace
