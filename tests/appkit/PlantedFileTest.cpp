// A FIFO or a device planted where the platform expects a file is unreadable at once: opening it
// for a read or a log never waits for a writer that will not come.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSNib.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/TemporaryFolder.h"

namespace {

TEST(PlantedFile, EveryReadRefusesAFifoWithoutWaiting) {
  TemporaryFolder folder;
  const std::string fifo = folder.path("planted");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A read that blocked would hang the suite: the alarm ends the process loudly instead.
  ::alarm(30);
  struct Case {
    const char* what;
    std::function<bool()> refused;
  };
  const Case cases[] = {
      {"whole-file read", [&] { return !FileContents::read(fifo); }},
      {"property list", [&] { return PropertyList::fromFile(fifo) == nullptr; }},
      {"nib",
       [&] {
         // A failed init releases the object it was sent to.
         auto* nib = static_cast<NSNib*>(rt::createInstance(NSNib::classObject()));
         return nib->initWithPath(fifo) == nil;
       }},
      {"log file", [&] { return SystemLog::fileMirror(fifo) == nullptr; }},
      {"image",
       [&] { return !rt::make<NSImage>(sel::initWithContentsOfFile, NSString::make(fifo)); }},
      {"user defaults",
       [&] { return NSUserDefaults::make(fifo)->stringForKey("MailAccounts"_ns) == nullptr; }},
      {"a device", [&] { return FileContents::openRegular("/dev/zero") < 0; }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.refused()) << c.what;
  ::alarm(0);
}

}  // namespace
