// Whole-file writes: in place or through a temporary file that is renamed over the target.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/foundation/FileContents.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSData+FileContents.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// The second text is shorter on purpose. Written over the first without truncation, "second" would
// replace the six characters "first," and leave "second longer content".
TEST(FileContents, WritesReadBackAndReplaceInBothModes) {
  TemporaryFolder folder;
  std::string path = folder.path("file.txt");
  for (bool atomically : {false, true}) {
    ASSERT_TRUE(FileContents::write(path, "first, longer content", atomically));
    ASSERT_TRUE(FileContents::write(path, "second", atomically));
    EXPECT_EQ(FileContents::read(path), "second") << atomically;
  }
  // The listing would also show a temporary file left over from the atomic pass.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"file.txt"});
}

// A rename puts a new file in the target's place, so the old permissions survive only if the write
// carries them over.
TEST(FileContents, AtomicWriteKeepsTheModeOfTheFileItReplaces) {
  TemporaryFolder folder;
  std::string path = folder.path("private.plist");
  ASSERT_TRUE(FileContents::write(path, "a", false));
  ::chmod(path.c_str(), 0600);
  ASSERT_TRUE(FileContents::write(path, "b", true));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // st_mode also holds the file type, so the mask keeps just the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(FileContents, FailuresLeaveNothingBehind) {
  TemporaryFolder folder;
  fs::create_directory(folder.path("dir"));
  // Renaming a file over a folder fails; the temporary file must not stay.
  EXPECT_FALSE(FileContents::write(folder.path("dir"), "x", true));
  // Neither mode creates the missing parent folder.
  EXPECT_FALSE(FileContents::write(folder.path("missing/file"), "x", true));
  EXPECT_FALSE(FileContents::write(folder.path("missing/file"), "x", false));
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"dir"});
  // A folder must count as a failed read, not as a file with empty contents.
  EXPECT_FALSE(FileContents::read(folder.path("dir")));
  EXPECT_FALSE(FileContents::read(folder.path("absent")));
}

TEST(FileContents, DataReadsAndWritesEveryByte) {
  TemporaryFolder folder;
  auto path = NSString::make(folder.path("blob"));
  // The zero bytes, one of them first, would cut the data short if it were handled as a C string;
  // 0xFF is not valid UTF-8, and the newline would show any line-ending translation.
  auto data = NSData::make(std::vector<std::uint8_t>{0, 0xFF, '\n', 0, 7});
  EXPECT_TRUE(sel::writeToFile_atomically(data, path.get(), YES));
  id read = sel::dataWithContentsOfFile(NSData::classObject(), path.get());
  EXPECT_TRUE(data->isEqual(read));
  EXPECT_FALSE(sel::dataWithContentsOfFile(NSData::classObject(),
                                           NSString::make(folder.path("absent")).get()));
}

}  // namespace
