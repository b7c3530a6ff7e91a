// Durable writes and moves of mail files: a reader finds a file whole in one place or not at
// all, and a failure leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "host/store/AtomicFile.h"
#include "platform/foundation/FileContents.h"
#include "tests/support/TemporaryFolder.h"

namespace {

ino_t inodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.path("tmp"));
    std::filesystem::create_directories(folder.path("cur"));
  }
  TemporaryFolder folder;
};

TEST_F(AtomicFileTest, AWriteLandsWholeAndPrivateAndLeavesTheTemporaryFolderEmpty) {
  std::string target = folder.path("cur/message");
  ASSERT_TRUE(host::writeFileAtomically(target, "first", folder.path("tmp")).ok());
  ino_t firstInode = inodeOf(target);

  // A rewrite is a new file renamed over the old name: readers holding the old one keep it.
  ASSERT_TRUE(host::writeFileAtomically(target, "second", folder.path("tmp")).ok());
  EXPECT_EQ(FileContents::read(target), "second");
  EXPECT_NE(inodeOf(target), firstInode);
  struct stat info {};
  ::stat(target.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(folder.entries("tmp").empty());
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheTargetAsItWasAndNothingInTheTemporaryFolder) {
  std::string target = folder.path("cur/message");
  ASSERT_TRUE(host::writeFileAtomically(target, "kept", folder.path("tmp")).ok());

  auto noTmp = host::writeFileAtomically(target, "lost", folder.path("missing"));
  ASSERT_FALSE(noTmp.ok());
  EXPECT_NE(noTmp.reason().find(folder.path("missing")), std::string::npos) << noTmp.reason();
  auto noFolder =
      host::writeFileAtomically(folder.path("gone/message"), "lost", folder.path("tmp"));
  ASSERT_FALSE(noFolder.ok());
  EXPECT_EQ(noFolder.reason().find('\n'), std::string::npos);

  EXPECT_EQ(FileContents::read(target), "kept");
  EXPECT_TRUE(folder.entries("tmp").empty());
}

TEST_F(AtomicFileTest, AMoveIsARenameThatNeverReplacesAFile) {
  std::filesystem::create_directories(folder.path("other"));
  std::string from = folder.path("cur/message");
  ASSERT_TRUE(host::writeFileAtomically(from, "moved", folder.path("tmp")).ok());
  ino_t inode = inodeOf(from);

  ASSERT_TRUE(host::moveFileDurably(from, folder.path("other/message")).ok());
  EXPECT_EQ(inodeOf(folder.path("other/message")), inode);
  EXPECT_TRUE(folder.entries("cur").empty());

  // Moving onto a file that exists, or moving what is not there, changes nothing.
  ASSERT_TRUE(host::writeFileAtomically(from, "in the way", folder.path("tmp")).ok());
  EXPECT_FALSE(host::moveFileDurably(folder.path("other/message"), from).ok());
  EXPECT_FALSE(host::moveFileDurably(folder.path("cur/absent"), folder.path("other/absent")).ok());
  EXPECT_EQ(FileContents::read(from), "in the way");
  EXPECT_EQ(FileContents::read(folder.path("other/message")), "moved");
}

}  // namespace
