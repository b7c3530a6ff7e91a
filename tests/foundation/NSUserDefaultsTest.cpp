// User defaults: the registration layer under the user's values, typed getters that never
// crash on a value of the wrong kind, persistence across a restart, change notices, and
// processes sharing one mail home.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSMutableString.h"
#include "platform/foundation/NSNull.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/TemporaryFolder.h"

namespace {

struct ChangeRecorder : NSObject {
  DEFERRO_OBJECT(ChangeRecorder, NSObject);
  std::vector<std::string> keys;
  std::vector<std::string> newValues;
  void observe(NSString* keyPath, id, NSDictionary* change, void*) {
    keys.push_back(toUTF8(keyPath));
    newValues.push_back(toUTF8(sel::description(change->objectForKey(NSKeyValueChangeNewKey))));
  }
};

std::string slurpFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each test gets its own mail home and shared defaults over it.
class UserDefaults : public ::testing::Test {
 protected:
  void SetUp() override { NSUserDefaults::configure(home.root(), "com.example.mail"); }
  void TearDown() override { NSUserDefaults::configure("", ""); }

  std::string preferencesFile() const {
    return home.path("Library/Preferences/com.example.mail.plist");
  }
  // The shared defaults as the host sees them after quitting and starting again.
  NSUserDefaults* afterRestart() {
    NSUserDefaults::resetStandardUserDefaults();
    return NSUserDefaults::standardUserDefaults();
  }

  TemporaryFolder home;
};

TEST_F(UserDefaults, UserValuesWinOverRegisteredOnesWhichAreNeverStored) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  defaults->registerDefaults(NSDictionary::make(
      {{"Mode"_ns, NSNumber::make(2).get()}, {"Scale"_ns, NSNumber::make(1).get()}}));
  EXPECT_EQ(sel::integerForKey(defaults, "Mode"_ns), 2);
  sel::setInteger_forKey(defaults, 5, "Mode"_ns);
  EXPECT_EQ(sel::integerForKey(defaults, "Mode"_ns), 5);
  // Removing the user's value shows the registered one again.
  sel::removeObjectForKey(defaults, "Mode"_ns);
  EXPECT_EQ(sel::integerForKey(defaults, "Mode"_ns), 2);
  sel::setBool_forKey(defaults, YES, "Flag"_ns);
  EXPECT_EQ(defaults->persistentValues()->count(), 1u);
  EXPECT_EQ(defaults->dictionaryRepresentation()->count(), 3u);
  // Registration lasts only as long as the process.
  EXPECT_EQ(afterRestart()->integerForKey("Scale"_ns), 0);
}

TEST_F(UserDefaults, GettersReadOtherKindsAsThePlatformDoesOrAsZero) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  auto date = NSDate::make(1000);
  auto list = NSArray::make({"a"_ns});
  defaults->setObjectForKey("42"_ns, "numeric"_ns);
  defaults->setObjectForKey("-1.5e2 apples"_ns, "real"_ns);
  defaults->setObjectForKey("YES"_ns, "yesText"_ns);
  defaults->setObjectForKey("words"_ns, "text"_ns);
  defaults->setObjectForKey(NSNumber::make(7), "number"_ns);
  defaults->setObjectForKey(date, "date"_ns);
  defaults->setObjectForKey(list, "list"_ns);
  struct Case {
    const char* key;
    NSInteger integer;
    double real;
    BOOL flag;
    const char* text;  // null for no string
  };
  const Case cases[] = {
      {"numeric", 42, 42, YES, "42"}, {"real", -1, -150, YES, "-1.5e2 apples"},
      {"yesText", 0, 0, YES, "YES"},  {"text", 0, 0, NO, "words"},
      {"number", 7, 7, YES, "7"},     {"date", 0, 0, NO, nullptr},
      {"list", 0, 0, NO, nullptr},    {"absent", 0, 0, NO, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto key = NSString::make(c.key);
    EXPECT_EQ(sel::integerForKey(defaults, key), c.integer);
    EXPECT_EQ(sel::doubleForKey(defaults, key), c.real);
    EXPECT_EQ(sel::boolForKey(defaults, key), c.flag);
    NSString* text = sel::stringForKey(defaults, key);
    EXPECT_EQ(text ? text->utf8() : std::string("<nil>"), c.text ? c.text : "<nil>");
  }
  EXPECT_FALSE(defaults->arrayForKey("numeric"_ns));
  EXPECT_FALSE(defaults->dictionaryForKey("list"_ns));
  EXPECT_FALSE(defaults->dataForKey("text"_ns));
  EXPECT_TRUE(defaults->arrayForKey("list"_ns));
}

TEST_F(UserDefaults, EveryChangeSurvivesARestart) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  sel::setObject_forKey(defaults, "tomorrow"_ns, "Special"_ns);
  sel::setDouble_forKey(defaults, 2.5, "Distance"_ns);
  sel::setBool_forKey(defaults, YES, "Suppress"_ns);
  sel::setValue_forKey(defaults, NSData::make(std::vector<std::uint8_t>{1, 2}), "Blob"_ns);
  sel::setObject_forKey(defaults, "gone"_ns, "Removed"_ns);
  sel::removeObjectForKey(defaults, "Removed"_ns);
  // No synchronize: a host that quits right after a change loses nothing.
  NSUserDefaults* restarted = afterRestart();
  ASSERT_NE(restarted, defaults);
  EXPECT_EQ(toUTF8(sel::valueForKey(restarted, "Special"_ns)), "tomorrow");
  EXPECT_EQ(restarted->doubleForKey("Distance"_ns), 2.5);
  EXPECT_TRUE(restarted->boolForKey("Suppress"_ns));
  EXPECT_EQ(restarted->dataForKey("Blob"_ns)->length(), 2u);
  EXPECT_FALSE(restarted->objectForKey("Removed"_ns));
  // Library/Preferences was made private to the user.
  struct stat info {};
  ASSERT_EQ(::stat(home.path("Library/Preferences").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(home.entries("Library/Preferences"),
            (std::vector<std::string>{"com.example.mail.plist", "com.example.mail.plist.lock"}));
  ASSERT_EQ(::stat((preferencesFile() + ".lock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // A second defaults object over the same home sees the same values.
  auto other = rt::make<NSUserDefaults>();
  EXPECT_EQ(toUTF8(other->stringForKey("Special"_ns)), "tomorrow");
}

// A schedule far ahead is kept as it was set: a date the defaults replaced or dropped would send
// the message at another time.
TEST_F(UserDefaults, FarDatesSurviveARestartToTheSecond) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  const double dates[] = {2177452800.0, 15761205059.0, 252423993599.0};  // 2070, 2500, 9999
  for (double when : dates)
    sel::setObject_forKey(defaults, NSDate::make(when), NSString::make(std::to_string(when)));
  NSUserDefaults* restarted = afterRestart();
  for (double when : dates) {
    auto* read =
        rt::dynamicCast<NSDate>(restarted->objectForKey(NSString::make(std::to_string(when))));
    ASSERT_TRUE(read) << when;
    EXPECT_EQ(read->timeIntervalSinceReferenceDate(), when);
  }
}

TEST_F(UserDefaults, StoredValueIsACopyAndForeignObjectsAreRefused) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  auto text = rt::adopt(rt::cast<NSMutableString>(sel::mutableCopy("draft"_ns)));
  defaults->setObjectForKey(text, "Text"_ns);
  sel::appendString(text, " changed"_ns);
  EXPECT_EQ(toUTF8(defaults->stringForKey("Text"_ns)), "draft");
  // All the way down: a mutable list inside a dictionary is copied too, and reads back fixed.
  auto list = NSMutableArray::make({"one"_ns});
  defaults->setObjectForKey(NSDictionary::make({{"list"_ns, list.get()}}), "Nested"_ns);
  list->addObject("two"_ns);
  id stored = defaults->dictionaryForKey("Nested"_ns)->objectForKey("list"_ns);
  EXPECT_EQ(rt::cast<NSArray>(stored)->count(), 1u);
  EXPECT_FALSE(rt::dynamicCast<NSMutableArray>(stored));
  EXPECT_FALSE(rt::dynamicCast<NSMutableArray>(NSUserDefaults::make(preferencesFile())
                                                   ->dictionaryForKey("Nested"_ns)
                                                   ->objectForKey("list"_ns)));
  SystemLog::shared().clear();
  defaults->setObjectForKey(NSArray::make({NSNull::null()}), "Text"_ns);
  EXPECT_EQ(toUTF8(defaults->stringForKey("Text"_ns)), "draft");
  EXPECT_EQ(SystemLog::shared().lines().size(), 1u);
}

// A file that is there but cannot be read holds settings nobody can see, the accounts among
// them: the process starts without them and never writes over the file.
TEST_F(UserDefaults, APreferencesFileThatCannotBeReadIsNeverWrittenOver) {
  NSUserDefaults::standardUserDefaults()->setObjectForKey("kept"_ns, "Key"_ns);
  const std::string file = preferencesFile();
  const struct {
    const char* name;
    std::function<void()> plant;
    const char* why;
  } cases[] = {
      {"cut short", [&] { ASSERT_EQ(::truncate(file.c_str(), 40), 0); }, "not a property list"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
      {"a symbolic link",
       [&] {
         std::ofstream(home.path("elsewhere.plist")) << "<plist><dict/></plist>";
         ASSERT_EQ(::symlink(home.path("elsewhere.plist").c_str(), file.c_str()), 0);
       },
       "a symbolic link"},
  };
  for (const auto& planted : cases) {
    SCOPED_TRACE(planted.name);
    if (std::string(planted.name) != "cut short") ::unlink(file.c_str());
    planted.plant();
    struct stat before {};
    ASSERT_EQ(::lstat(file.c_str(), &before), 0);
    SystemLog::shared().clear();
    // A new process over it.
    auto restarted = NSUserDefaults::make(file);
    EXPECT_FALSE(restarted->objectForKey("Key"_ns));
    restarted->setObjectForKey("fresh"_ns, "Key"_ns);
    EXPECT_EQ(toUTF8(restarted->stringForKey("Key"_ns)), "fresh");
    restarted->setObjectForKey("again"_ns, "Other"_ns);
    EXPECT_FALSE(restarted->synchronize());
    std::optional<std::string> why = restarted->unreadableReason();
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(file), std::string::npos) << *why;
    EXPECT_NE(why->find(planted.why), std::string::npos) << *why;
    EXPECT_EQ(SystemLog::shared().lines().size(), 1u);
    struct stat after {};
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
  }
  EXPECT_EQ(slurpFile(home.path("elsewhere.plist")), "<plist><dict/></plist>");
}

TEST_F(UserDefaults, ObserversHearEachChangeOfTheirKeyWithTheNewValue) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  auto recorder = rt::make<ChangeRecorder>();
  sel::addObserver_forKeyPath_options_context(defaults, recorder, "Mode"_ns,
                                              NSKeyValueObservingOptionNew, nullptr);
  sel::setInteger_forKey(defaults, 1, "Mode"_ns);
  sel::setInteger_forKey(defaults, 9, "Other"_ns);
  sel::setValue_forKey(defaults, "2"_ns, "Mode"_ns);
  sel::removeObjectForKey(defaults, "Mode"_ns);
  // Registration shows a new value only where the user has none.
  defaults->registerDefaults(NSDictionary::make({{"Mode"_ns, NSNumber::make(3).get()}}));
  defaults->setIntegerForKey(4, "Mode"_ns);
  defaults->registerDefaults(NSDictionary::make({{"Mode"_ns, NSNumber::make(5).get()}}));
  EXPECT_EQ(recorder->keys, std::vector<std::string>(5, "Mode"));
  EXPECT_EQ(recorder->newValues, (std::vector<std::string>{"1", "2", "<null>", "3", "4"}));
  sel::removeObserver_forKeyPath(defaults, recorder, "Mode"_ns);
}

// The delivery thread may read settings while the main thread changes them.
TEST_F(UserDefaults, ReadersOnAnotherThreadSeeEachValueWhole) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  static constexpr NSInteger last = 200;
  std::thread reader([defaults] {
    NSInteger seen = 0;
    while (seen < last) {
      rt::AutoreleasePool pool;
      NSInteger now = defaults->integerForKey("Counter"_ns);
      ASSERT_GE(now, seen);
      ASSERT_LE(now, last);
      seen = now;
    }
  });
  for (NSInteger i = 1; i <= last; ++i) {
    rt::AutoreleasePool pool;
    defaults->setIntegerForKey(i, "Counter"_ns);
  }
  reader.join();
  EXPECT_EQ(afterRestart()->integerForKey("Counter"_ns), last);
}

// Two objects over one file stand in for a long-running host and a short command.
TEST_F(UserDefaults, TwoProcessesOverOneFileKeepEachOthersChanges) {
  NSUserDefaults* host = NSUserDefaults::standardUserDefaults();
  auto command = NSUserDefaults::make(preferencesFile());  // loaded before the host's change
  host->setObjectForKey("host"_ns, "k1"_ns);
  command->setObjectForKey("command"_ns, "k2"_ns);
  // Each reads the other's change without synchronize.
  EXPECT_EQ(toUTF8(host->stringForKey("k2"_ns)), "command");
  EXPECT_EQ(toUTF8(command->stringForKey("k1"_ns)), "host");
  EXPECT_EQ(host->persistentValues()->count(), 2u);
  command->removeObjectForKey("k1"_ns);
  EXPECT_FALSE(host->objectForKey("k1"_ns));
  EXPECT_EQ(host->dictionaryRepresentation()->count(), 1u);
  // Neither synchronize nor a reset writes the host's copy over the command's change.
  command->setIntegerForKey(3, "k3"_ns);
  EXPECT_TRUE(host->synchronize());
  NSUserDefaults::resetStandardUserDefaults();
  auto file = NSUserDefaults::make(preferencesFile());
  EXPECT_EQ(toUTF8(file->stringForKey("k2"_ns)), "command");
  EXPECT_EQ(file->integerForKey("k3"_ns), 3);
  EXPECT_FALSE(file->objectForKey("k1"_ns));
}

TEST_F(UserDefaults, AFileDamagedByAnotherToolKeepsTheValuesAndAFileRemovedHasNone) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  defaults->setObjectForKey("kept"_ns, "Key"_ns);
  SystemLog::shared().clear();
  // Written in place and cut short, as a foreign tool might leave it.
  std::ofstream(preferencesFile()) << "<?xml version=\"1.0\"?><plist><dict><key>Key</key>";
  EXPECT_EQ(toUTF8(defaults->stringForKey("Key"_ns)), "kept");
  EXPECT_EQ(toUTF8(defaults->stringForKey("Key"_ns)), "kept");
  EXPECT_EQ(SystemLog::shared().lines().size(), 1u);
  ASSERT_EQ(::unlink(preferencesFile().c_str()), 0);
  EXPECT_FALSE(defaults->objectForKey("Key"_ns));
  EXPECT_EQ(defaults->persistentValues()->count(), 0u);
}

// Children that each change their own keys many times at once: every child's last value of each
// of its keys is in the file afterwards.
TEST_F(UserDefaults, ConcurrentProcessesLoseNoChange) {
  constexpr int children = 4, keysPerChild = 3, rounds = 40;
  // The parent's classes and selectors are ready before forking, so a child sets up nothing.
  NSUserDefaults::make(preferencesFile())->setIntegerForKey(0, "warm"_ns);
  std::vector<pid_t> pids;
  for (int child = 0; child < children; ++child) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      {
        rt::AutoreleasePool pool;
        auto defaults = NSUserDefaults::make(preferencesFile());
        for (int round = 1; round <= rounds; ++round)
          for (int key = 0; key < keysPerChild; ++key) {
            rt::AutoreleasePool each;
            defaults->setIntegerForKey(round, NSString::format("c%dk%d", child, key));
          }
      }
      ::_exit(0);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto file = NSUserDefaults::make(preferencesFile());
  for (int child = 0; child < children; ++child)
    for (int key = 0; key < keysPerChild; ++key)
      EXPECT_EQ(file->integerForKey(NSString::format("c%dk%d", child, key)), rounds)
          << "child " << child << " key " << key;
}

TEST(UserDefaultsPaths, SearchPathsAndHomeFollowTheMailHome) {
  NSUserDefaults::configure("/srv/mail-home", "com.example.mail");
  EXPECT_EQ(toUTF8(NSHomeDirectory()), "/srv/mail-home");
  EXPECT_EQ(NSUserDefaults::standardUserDefaults()->path(),
            "/srv/mail-home/Library/Preferences/com.example.mail.plist");
  NSArray* library = NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, YES);
  ASSERT_EQ(library->count(), 1u);
  EXPECT_EQ(toUTF8(library->objectAtIndex(0)), "/srv/mail-home/Library");
  NSArray* applications =
      NSSearchPathForDirectoriesInDomains(NSApplicationDirectory, NSLocalDomainMask, YES);
  EXPECT_EQ(toUTF8(applications->lastObject()), "/srv/mail-home/Applications");
  NSArray* both = NSSearchPathForDirectoriesInDomains(NSLibraryDirectory,
                                                      NSUserDomainMask | NSLocalDomainMask, NO);
  ASSERT_EQ(both->count(), 2u);
  EXPECT_EQ(toUTF8(both->objectAtIndex(0)), "~/Library");
  NSUserDefaults::configure("", "");
  EXPECT_NE(toUTF8(NSHomeDirectory()), "/srv/mail-home");
  // Without a domain nothing is stored, and nothing fails loudly either.
  NSUserDefaults::standardUserDefaults()->setObjectForKey("v"_ns, "k"_ns);
  EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->synchronize());
}

}  // namespace

DEFERRO_IMPLEMENT(ChangeRecorder, NSObject) {
  c.method<&ChangeRecorder::observe>(sel::observeValueForKeyPath_ofObject_change_context);
}
