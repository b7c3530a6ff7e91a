// The local drop: one maildir file per message in Delivered/new, replaced when the same message is
// delivered again, never by another message that carries the same Message-ID, with a name that
// stays inside the folder whatever the Message-ID holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "host/transport/LocalDropTransport.h"
#include "host/transport/Sha256.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileContents.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// The first argument is a whole header line without its line ending, so a test can fold it, change
// its case or put another field in its place.
std::string message(const std::string& messageIdField, const std::string& body) {
  return "From: a@example.org\r\nTo: b@example.org\r\n" + messageIdField +
         "\r\nSubject: Hi\r\n\r\n" + body + "\r\n";
}

std::string withId(const std::string& messageId, const std::string& body = "Hello.") {
  return message("Message-ID: " + messageId, body);
}

// Every regular file of the mail home, relative to it.
std::set<std::string> filesIn(const TemporaryFolder& home) {
  // Paths are kept relative to the home and folders are skipped, so a file written to the wrong
  // folder shows up under its own path.
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(home.root()))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), home.root()).string());
  return files;
}

// The mask drops the file type bits and keeps the permission, set-id and sticky bits, so a plain
// 0700 folder compares equal. If stat fails, the zeroed struct gives 0, which matches no expected
// mode.
mode_t permissions(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

}  // namespace

TEST(LocalDropTransport, ReplacesTheFileOfTheSameMessageAndKeepsAnotherWithItsMessageId) {
  TemporaryFolder home;
  host::LocalDropTransport drop(home.root());

  auto first = drop.deliver(withId("<one@example.org>", "First version."));
  ASSERT_TRUE(first.ok()) << first.reason();
  EXPECT_TRUE(first.reason().empty());
  for (const char* folder : {"Delivered", "Delivered/cur", "Delivered/new", "Delivered/tmp"})
    EXPECT_EQ(permissions(home.path(folder)), 0700u) << folder;
  auto delivered = home.entries("Delivered/new");
  ASSERT_EQ(delivered.size(), 1u);
  // The first file's path is kept so that the later deliveries can be checked against the same
  // file.
  std::string path = home.path("Delivered/new/" + delivered[0]);

  // Same Message-ID and same content give the same name, so the folder still holds one file.
  ASSERT_TRUE(drop.deliver(withId("<one@example.org>", "First version.")).ok());
  EXPECT_EQ(home.entries("Delivered/new"), delivered);
  EXPECT_EQ(FileContents::read(path), withId("<one@example.org>", "First version."));

  // Only the body differs, so the name keeps its first half and gets a new second half: a second
  // file appears and the first keeps its text.
  ASSERT_TRUE(drop.deliver(withId("<one@example.org>", "Another message.")).ok());
  EXPECT_EQ(home.entries("Delivered/new").size(), 2u);
  EXPECT_EQ(FileContents::read(path), withId("<one@example.org>", "First version."));

  ASSERT_TRUE(drop.deliver(withId("<two@example.org>")).ok());
  EXPECT_EQ(home.entries("Delivered/new").size(), 3u);
  EXPECT_TRUE(home.entries("Delivered/tmp").empty());
  EXPECT_TRUE(home.entries("Delivered/cur").empty());
}

// The name begins with the SHA-256 of the field's unfolded value, so it does not change between
// versions; the cases cover one block, the two-block padding edge and many blocks. The SHA-256 of
// what was dropped follows it.
TEST(LocalDropTransport, NamesTheFileAfterTheHashesOfTheUnfoldedMessageIdAndTheContent) {
  struct Case {
    std::string field;
    std::string name;
  };
  // The second case has a lower-case field name, a folded value and trailing spaces, yet the hash
  // is of the 56 letters alone. Padding needs at least 9 more bytes, and 65 do not fit one 64-byte
  // block, hence two. The third value is 1004 bytes long and takes 16 blocks.
  const Case cases[] = {
      {"Message-ID: abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"message-id:\r\n abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq  ",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"Message-ID: <" + std::string(1000, 'a') + "@x>",
       "c257cd7a7e7aa168ac1ca9673447b4b7d5fb5afbd70bf27c2de7bc8bdb722125"},
  };
  for (const Case& c : cases) {
    TemporaryFolder home;
    ASSERT_TRUE(host::LocalDropTransport(home.root()).deliver(message(c.field, "Hi.")).ok());
    auto names = home.entries("Delivered/new");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], c.name + "." + host::sha256Hex(message(c.field, "Hi."))) << c.field;
  }
}

TEST(LocalDropTransport, AHostileMessageIdStaysInsideTheDeliveredFolder) {
  std::string binaryish;
  // NUL is left out, as are CR and LF, which would break the header line; the other 253 byte
  // values all go into one Message-ID.
  for (int byte = 1; byte < 256; ++byte)
    if (byte != '\r' && byte != '\n') binaryish += static_cast<char>(byte);
  const std::string hostile[] = {
      "<../../etc/passwd@x>",
      "<a/b/../../c@x>",
      "/absolute",
      ".",
      "..",
      "<" + std::string(5000, 'x') + "@x>",
      binaryish,
  };
  TemporaryFolder home;
  host::LocalDropTransport drop(home.root());
  for (const std::string& messageId : hostile)
    EXPECT_TRUE(drop.deliver(withId(messageId)).ok()) << messageId;

  auto files = filesIn(home);
  // All seven messages share one home, so an equal count means that none overwrote another and
  // none landed outside it.
  EXPECT_EQ(files.size(), std::size(hostile));
  for (const std::string& file : files) {
    EXPECT_EQ(fs::path(file).parent_path(), "Delivered/new");
    // Two SHA-256 values of 64 hex digits and the dot between them make 129 characters, even for
    // the Message-ID with 5000 letters.
    EXPECT_EQ(fs::path(file).filename().string().size(), 129u);
  }
}

TEST(LocalDropTransport, ASecondDeliveryReplacesACopyThatAReaderMovedToCur) {
  TemporaryFolder home;
  host::LocalDropTransport drop(home.root());
  ASSERT_TRUE(drop.deliver(withId("<seen@example.org>")).ok());
  std::string seen = home.entries("Delivered/new")[0];
  // This does what a maildir reader does: it moves the file from new to cur and appends the flags,
  // here S for seen. The name before the colon stays the same, which is what lets a later delivery
  // find the copy.
  fs::rename(home.path("Delivered/new/" + seen), home.path("Delivered/cur/" + seen + ":2,S"));
  ASSERT_TRUE(drop.deliver(withId("<kept@example.org>")).ok());
  std::string kept = home.entries("Delivered/new")[0];
  fs::rename(home.path("Delivered/new/" + kept), home.path("Delivered/cur/" + kept + ":2,"));

  ASSERT_TRUE(drop.deliver(withId("<seen@example.org>")).ok());
  // The redelivered message is back in new under its old name and its copy in cur is gone, while
  // the other message's copy stays.
  EXPECT_EQ(home.entries("Delivered/new"), std::vector<std::string>{seen});
  EXPECT_EQ(home.entries("Delivered/cur"), std::vector<std::string>{kept + ":2,"});
}

TEST(LocalDropTransport, RefusesAMessageWithoutMessageIdOrPlaceToWrite) {
  TemporaryFolder home;
  host::LocalDropTransport drop(home.root());
  // Three ways to lack an ID: no such field, a field with only spaces, and a matching line that
  // comes after the blank line and so belongs to the body.
  for (const std::string& text :
       {message("X-No-Id: 1", "Body."), message("Message-ID:   ", "Body."),
        std::string("From: a@example.org\r\n\r\nMessage-ID: <in-the-body@x>\r\n")}) {
    auto result = drop.deliver(text);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.reason(), "the message has no Message-ID");
  }
  // The refusal comes before any folder is made, so the home is still empty.
  EXPECT_TRUE(home.entries().empty());

  // The mail home itself is not created on demand: with its parent missing, making Delivered fails
  // and the reason carries the path and the system's error text.
  auto result = host::LocalDropTransport(home.path("missing")).deliver(withId("<x@y>"));
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.reason(),
            "cannot make " + home.path("missing/Delivered") + ": No such file or directory");
}

// A maildir file's time is when it was delivered: on the host's clock, virtual or not.
TEST(LocalDropTransport, StampsTheFileWithTheDeliveryTimeOfTheHostsClock) {
  TemporaryFolder home;
  host::LocalDropTransport drop(home.root());
  Clock::useVirtual(820000000.25);  // 2026-12-27, a quarter second past
  ASSERT_TRUE(drop.deliver(withId("<timed@example.org>")).ok());
  Clock::useReal();
  struct stat info {};
  ASSERT_EQ(::stat(home.path("Delivered/new/" + home.entries("Delivered/new")[0]).c_str(), &info),
            0);
  // The clock counts from its own reference date and stat counts from 1970, so the constant shifts
  // one to the other. The quarter second is exact in binary, so it arrives as exactly 250000000
  // nanoseconds.
  EXPECT_EQ(info.st_mtim.tv_sec, static_cast<time_t>(820000000 + Clock::referenceDateFrom1970));
  EXPECT_EQ(info.st_mtim.tv_nsec, 250000000);
}

// The drop is a recipient: the sender's schedule and blind copies are not for it.
TEST(LocalDropTransport, DropsWhatARecipientGetsWithoutDeferroDateOrBlindCopies) {
  TemporaryFolder home;
  // Resent-Bcc is folded over two lines, so its continuation line must go with it. The body
  // repeats the name DeferroDate to show that removal ends at the blank line after the headers.
  const std::string sent =
      "From: a@example.org\r\nTo: b@example.org\r\nBcc: c@example.org\r\nResent-Bcc: "
      "d@example.org,\r\n e@example.org\r\nMessage-ID: <s@x>\r\nDeferroDate: Mon, 2 Mar 2026 "
      "09:05:00 +0000\r\nSubject: Hi\r\n\r\nDeferroDate: in the body stays\r\n";
  ASSERT_TRUE(host::LocalDropTransport(home.root()).deliver(sent).ok());
  EXPECT_EQ(FileContents::read(home.path("Delivered/new/" + home.entries("Delivered/new")[0])),
            "From: a@example.org\r\nTo: b@example.org\r\nMessage-ID: <s@x>\r\nSubject: "
            "Hi\r\n\r\nDeferroDate: in the body stays\r\n");
}
