// The file manager: existence, private folders, listing, moving, copying and removal, with
// failures reported through the optional error slot.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// Exercises the file manager against real files inside a temporary folder. Helpers turn relative
// names into paths in that folder, write small files and read back permission bits, so the tests
// can compare what the manager reports with what is on disk. Calls go partly through the selector
// functions and partly to the methods directly. Failures are read from the return value and, where
// a slot is passed, from the error code left in it. The test framework builds a new fixture for
// each test, so no files carry over.
class FileManager : public ::testing::Test {
 protected:
  rt::Ref<NSString> at(const std::string& relative) {
    return NSString::make(folder.path(relative));
  }
  void touch(const std::string& relative, const std::string& bytes = "x") {
    std::ofstream(folder.path(relative)) << bytes;
  }
  mode_t modeOf(const std::string& relative) {
    struct stat info {};
    // The mask drops the file type bits and keeps the permissions. A failed stat gives 0, which
    // cannot match the modes expected below, so an absent folder fails the comparison.
    return ::stat(folder.path(relative).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
  BOOL createFolder(const std::string& relative, BOOL intermediate, id* error,
                    NSDictionary* attributes = nullptr) {
    // Without attributes the new folder is expected to get mode 0700; a dictionary with the POSIX
    // permissions key overrides that.
    return sel::createDirectoryAtPath_withIntermediateDirectories_attributes_error(
        manager, at(relative), intermediate, attributes, error);
  }

  TemporaryFolder folder;
  NSFileManager* manager =
      rt::cast<NSFileManager>(sel::defaultManager(NSFileManager::classObject()));
};

TEST_F(FileManager, ExistenceTellsFoldersFromFiles) {
  touch("file");
  struct Case {
    const char* path;
    BOOL exists, isFolder;
  };
  // The empty relative name makes the temporary folder itself the path under test.
  for (const Case& c : {Case{"", YES, YES}, Case{"file", YES, NO}, Case{"absent", NO, NO}}) {
    SCOPED_TRACE(c.path);
    auto path = at(c.path);
    // Starts as the opposite of the expected answer, so the check below passes only if the call
    // writes the slot, even for an absent path.
    BOOL isFolder = !c.isFolder;
    EXPECT_EQ(sel::fileExistsAtPath_isDirectory(manager, path, &isFolder), c.exists);
    EXPECT_EQ(isFolder, c.isFolder);
    EXPECT_EQ(sel::fileExistsAtPath(manager, path), c.exists);
  }
  EXPECT_FALSE(manager->fileExistsAtPathIsDirectory(nullptr, nullptr));
}

TEST_F(FileManager, FoldersArePrivateAndIntermediateOnesOnlyWhenAsked) {
  id error = nullptr;
  // Library does not exist yet, so the missing parent is the error here.
  EXPECT_FALSE(createFolder("Library/Mail/MPT", NO, &error));
  ASSERT_TRUE(rt::dynamicCast<NSError>(error));
  EXPECT_EQ(rt::cast<NSError>(error)->code(), NSFileNoSuchFileError);
  EXPECT_TRUE(createFolder("Library/Mail/MPT", YES, nullptr));
  for (const char* made : {"Library", "Library/Mail", "Library/Mail/MPT"})
    EXPECT_EQ(modeOf(made), 0700u) << made;
  // An existing folder is fine with intermediates, an error without, as on the platform.
  EXPECT_TRUE(createFolder("Library/Mail/MPT", YES, nullptr));
  EXPECT_FALSE(createFolder("Library/Mail/MPT", NO, nullptr));
  // A plain file where the folder should be.
  touch("Library/Mail/Plain");
  // Cleared so that the code checked next cannot be left over from the first failure.
  error = nullptr;
  EXPECT_FALSE(createFolder("Library/Mail/Plain", NO, &error));
  EXPECT_EQ(rt::cast<NSError>(error)->code(), NSFileWriteFileExistsError);
  EXPECT_FALSE(createFolder("Library/Mail/Plain/Below", YES, nullptr));
  auto shared = NSDictionary::make({{NSFilePosixPermissions(), NSNumber::make(0755UL).get()}});
  EXPECT_TRUE(createFolder("Public", NO, nullptr, shared));
  EXPECT_EQ(modeOf("Public"), 0755u);
}

TEST_F(FileManager, ListMoveCopyRemove) {
  ASSERT_TRUE(createFolder("tree/inner", YES, nullptr));
  touch("tree/b.txt", "bee");
  touch("tree/.hidden");
  touch("tree/inner/a.txt", "ay");
  auto tree = at("tree");
  NSArray* names = sel::contentsOfDirectoryAtPath_error(manager, tree, nullptr);
  ASSERT_TRUE(names);
  std::vector<std::string> listed;
  for (id name : *names) listed.push_back(toUTF8(name));
  // Names come back in sorted order, with hidden files included and without descending: a.txt
  // inside inner is not listed.
  EXPECT_EQ(listed, (std::vector<std::string>{".hidden", "b.txt", "inner"}));

  auto copy = at("copy");
  EXPECT_TRUE(sel::copyItemAtPath_toPath_error(manager, tree, copy, nullptr));
  NSData* copied = manager->contentsAtPath(at("copy/inner/a.txt"));
  ASSERT_TRUE(copied);
  // The data is a run of bytes with a length, so the text is built from both ends of the span and
  // not from a C string.
  EXPECT_EQ(std::string(copied->span().begin(), copied->span().end()), "ay");
  // Neither a copy nor a move replaces what is there.
  id error = nullptr;
  EXPECT_FALSE(manager->copyItemAtPath(tree, copy, &error));
  EXPECT_EQ(rt::cast<NSError>(error)->code(), NSFileWriteFileExistsError);
  EXPECT_FALSE(manager->moveItemAtPath(tree, copy, nullptr));

  auto moved = at("moved");
  EXPECT_TRUE(sel::moveItemAtPath_toPath_error(manager, tree, moved, nullptr));
  EXPECT_FALSE(manager->fileExistsAtPath(tree));
  EXPECT_TRUE(manager->fileExistsAtPath(at("moved/inner/a.txt")));

  EXPECT_TRUE(sel::removeItemAtPath_error(manager, moved, nullptr));
  EXPECT_FALSE(manager->fileExistsAtPath(moved));
  error = nullptr;
  // Removing something already gone is an error, not a silent success.
  EXPECT_FALSE(manager->removeItemAtPath(moved, &error));
  EXPECT_EQ(rt::cast<NSError>(error)->code(), NSFileNoSuchFileError);
  EXPECT_FALSE(manager->contentsOfDirectoryAtPath(moved, nullptr));
  // The tree was moved away and then removed, and the refused move left nothing behind, so the
  // copy is the sole entry.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"copy"});
}

}  // namespace
