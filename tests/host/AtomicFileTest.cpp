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
  ASSERT_EQ(host::writeFileAtomically(target, "first", folder.path("tmp")), std::nullopt);
  ino_t firstInode = inodeOf(target);

  // A rewrite is a new file renamed over the old name: readers holding the old one keep it.
  ASSERT_EQ(host::writeFileAtomically(target, "second", folder.path("tmp")), std::nullopt);
  EXPECT_EQ(FileContents::read(target), "second");
  EXPECT_NE(inodeOf(target), firstInode);
  struct stat info {};
  ::stat(target.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(folder.entries("tmp").empty());
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheTargetAsItWasAndNothingInTheTemporaryFolder) {
  std::string target = folder.path("cur/message");
  ASSERT_EQ(host::writeFileAtomically(target, "kept", folder.path("tmp")), std::nullopt);

  auto noTmp = host::writeFileAtomically(target, "lost", folder.path("missing"));
  ASSERT_TRUE(noTmp);
  EXPECT_NE(noTmp->find(folder.path("missing")), std::string::npos) << *noTmp;
  auto noFolder = host::writeFileAtomically(folder.path("gone/message"), "lost", folder.path("tmp"));
  ASSERT_TRUE(noFolder);
  EXPECT_EQ(noFolder->find('\n'), std::string::npos);

  EXPECT_EQ(FileContents::read(target), "kept");
  EXPECT_TRUE(folder.entries("tmp").empty());
}

TEST_F(AtomicFileTest, AMoveIsARenameThatNeverReplacesAFile) {
  std::filesystem::create_directories(folder.path("other"));
  std::string from = folder.path("cur/message");
  ASSERT_EQ(host::writeFileAtomically(from, "moved", folder.path("tmp")), std::nullopt);
  ino_t inode = inodeOf(from);

  ASSERT_EQ(host::moveFileDurably(from, folder.path("other/message")), std::nullopt);
  EXPECT_EQ(inodeOf(folder.path("other/message")), inode);
  EXPECT_TRUE(folder.entries("cur").empty());

  // Moving onto a file that exists, or moving what is not there, changes nothing.
  ASSERT_EQ(host::writeFileAtomically(from, "in the way", folder.path("tmp")), std::nullopt);
  EXPECT_TRUE(host::moveFileDurably(folder.path("other/message"), from));
  EXPECT_TRUE(host::moveFileDurably(folder.path("cur/absent"), folder.path("other/absent")));
  EXPECT_EQ(FileContents::read(from), "in the way");
  EXPECT_EQ(FileContents::read(folder.path("other/message")), "moved");
}

}  // namespace
