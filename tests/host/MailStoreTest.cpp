// The maildir store of a mail home: its accounts, imports that keep every byte, the order of a
// mailbox, moves by rename, one object per message and per mailbox, and folders that another
// process changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <thread>

#include "host/classes/HostClasses.h"
#include "host/store/MailStore.h"
#include "host/store/MaildirNames.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "tests/support/BindMount.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

using host::MailboxKind;

// This is the folder of the default account, relative to the home. A test that sets its own
// MailAccounts gets other folders, so maildir() and storedFiles() serve only tests that run on the
// default account.
constexpr const char* local = "Library/Mail/Local";

// Messages as they come, each in a form the store must keep to the byte.
struct Fixture {
  // Used in failure messages alone, to tell which row of the table failed.
  const char* name;
  std::string bytes;
};

// Later tests pick rows by index, so the order matters: fixtures[0] has a Date and LF line breaks,
// fixtures[1] has CRLF, no Date and "x-tag:two" as its last header line. No row has a Message-ID,
// so an import into the Outbox has to add one to each; only the second and third rows also lack a
// Date.
const Fixture fixtures[] = {
    {"plain LF",
     "From: a@example.org\nTo: b@example.org\nSubject: plain\nDate: Tue, 1 Jul 2003 "
     "10:52:37 +0200\n\nHello\n"},
    {"CRLF, folded, encoded, duplicates",
     "Received: from relay.example.org\r\n\tby mx.example.net\r\n"
     "Received: from client\r\n"
     "Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?=\r\n =?utf-8?q?_aus_K=C3=B6ln?=\r\n"
     "From:   J\xC3\xB6rg <joerg@example.org>  \r\n"
     "x-tag:two\r\n\r\nBody\r\n\r\n"},
    {"multipart",
     "From: a@example.org\nMIME-Version: 1.0\n"
     "Content-Type: multipart/mixed;\n boundary=\"b1\"\n\n"
     "preamble\n--b1\nContent-Type: text/plain\n\nText\n--b1\n"
     "Content-Type: application/octet-stream\nContent-Transfer-Encoding: base64\n\nAAEC\n--b1--\n"},
    {"headers alone, no last line break", "Date: Tue, 1 Jul 2003 10:52:37 +0200"},
};

// A rename within one file system keeps the inode, while a copy or a newly written file put in its
// place has another. Comparing inodes before and after therefore tells the two apart where path
// and bytes look alike. A path that cannot be read gives 0.
ino_t inodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Keeps the order of the list, so that one comparison checks both which messages a mailbox holds
// and how they are sorted.
std::vector<std::string> subjects(const std::vector<rt::Ref<host::Message>>& messages) {
  std::vector<std::string> texts;
  for (const auto& message : messages) texts.push_back(toUTF8(message->subject()));
  return texts;
}

// When the table's messages are queued (2026-03-02 09:00 UTC), and the Date a message queued then
// gets in Berlin.
constexpr double queuedAt = 1772442000 - Clock::referenceDateFrom1970;
// 09:00 UTC is 10:00 in Berlin, since on 2 March summer time has not begun and the offset is
// +0100. It holds only in tests that set both the virtual clock to queuedAt and the time zone to
// Europe/Berlin.
const std::string queuedDate = "Mon, 02 Mar 2026 10:00:00 +0100";

// A message with a sender but neither Date nor Message-ID, so its stored file differs from these
// bytes once it goes through the Outbox. The subject serves as the label by which tests recognise
// it in a listing.
std::string message(const std::string& subject) {
  return "From: a@example.org\nSubject: " + subject + "\n\nbody\n";
}

// GoogleTest builds a new object of this class for each test, so each starts with an empty home
// folder. What is process-wide, such as the defaults, the clock and the time zone, is not renewed
// that way and is set and undone in SetUp and TearDown.
class MailStoreTest : public ::testing::Test {
 protected:
  // The defaults are pointed at the temporary home before a test opens a store, because the store
  // takes its accounts from them.
  void SetUp() override {
    host::defineHostClasses(*host::hostProfile(7));
    NSUserDefaults::configure(home.root(), "com.apple.mail");
  }
  // Runs even when an ASSERT has ended the test early, so a virtual clock or time zone set in one
  // test does not reach the next.
  void TearDown() override {
    NSUserDefaults::configure("", "");
    ProcessSettings::restoreSystemDefaults();
  }

  // Each call opens a separate store on the same home folder; a second call in a test stands for a
  // host that was restarted. ASSERT macros work only in functions returning void, so a failure is
  // recorded with EXPECT and the caller gets nullptr.
  std::unique_ptr<host::MailStore> open() {
    auto store = host::MailStore::open(home.root());
    EXPECT_TRUE(store.ok()) << store.reason();
    return store ? std::move(*store) : nullptr;
  }
  // The result is relative to the home: pass it through home.path() for file calls, or give it to
  // home.entries() as it is.
  std::string maildir(const std::string& mailbox) const {
    return std::string(local) + "/" + mailbox + ".maildir";
  }
  // Every file of every mailbox part, as relative paths.
  std::vector<std::string> storedFiles() const {
    std::vector<std::string> files;
    // tmp is searched along with cur and new, so a half-finished file left behind by a refused
    // import or a move also shows up. The result follows the order of these two lists, mailbox
    // first and then part.
    for (const char* mailbox : {"INBOX", "Outbox", "Drafts", "Sent"})
      for (const char* part : {"cur", "new", "tmp"})
        for (const std::string& name : home.entries(maildir(mailbox) + "/" + part))
          files.push_back(std::string(mailbox) + "/" + part + "/" + name);
    return files;
  }

  TemporaryFolder home;
};

// Opening the store is enough to create the folders: nothing has been written to the home or to
// MailAccounts beforehand.
TEST_F(MailStoreTest, AFreshHomeHasOneLocalAccountWithPrivateMaildirs) {
  auto store = open();
  ASSERT_EQ(store->accounts().size(), 1u);
  host::MailAccount* account = store->defaultAccount();
  EXPECT_EQ(toUTF8(account->displayName()), "On My Mac");
  EXPECT_EQ(account->folder(), home.path(local));
  // The empty part stands for the maildir folder itself, so it is checked along with its three
  // subfolders.
  for (const char* mailbox : {"INBOX", "Outbox", "Drafts", "Sent"})
    for (const char* part : {"", "/cur", "/new", "/tmp"}) {
      struct stat info {};
      ASSERT_EQ(::stat(home.path(maildir(mailbox) + part).c_str(), &info), 0) << mailbox << part;
      // The mask drops the file type bits that st_mode also carries and leaves the permissions:
      // all rights for the owner, none for group and others.
      EXPECT_EQ(info.st_mode & 0777, 0700u) << mailbox << part;
    }
  // An identifier is the last part of the account's folder, a slash and the mailbox name. Looking
  // it up gives back the same object, and an unknown name gives nullptr instead of creating a
  // mailbox.
  EXPECT_EQ(store->mailbox(MailboxKind::outbox)->identifier(), "Local/Outbox");
  EXPECT_EQ(store->mailboxWithID("Local/INBOX"), store->mailbox(MailboxKind::inbox));
  EXPECT_EQ(store->mailboxWithID("Local/Trash"), nullptr);
}

TEST_F(MailStoreTest, AccountsComeFromTheHostsDefaultsWithEveryKeyKept) {
  auto account = NSDictionary::make({
      {"AccountType"_ns, "LocalAccount"_ns},
      {"AccountName"_ns, "me@example.org"_ns},
      {"EmailAddresses"_ns, NSArray::make({"me@example.org"_ns}).get()},
      {"AccountPath"_ns, "Library/Mail/Work"_ns},
      {"SMTPServerURL"_ns, "smtp://mail.example.org:2525"_ns},
  });
  // This has to happen before open(). The array also holds a plain string, which the store must
  // pass over: one account is expected below, not two.
  sel::setObject_forKey(NSUserDefaults::standardUserDefaults(),
                        NSArray::make({account.get(), "not an account"_ns}).get(),
                        "MailAccounts"_ns);
  auto store = open();
  ASSERT_EQ(store->accounts().size(), 1u);
  host::MailAccount* work = store->defaultAccount();
  EXPECT_EQ(toUTF8(work->displayName()), "me@example.org");
  EXPECT_EQ(work->emailAddresses(), std::vector<std::string>{"me@example.org"});
  // The settings dictionary keeps keys as they were given, so the server URL can still be read
  // from it.
  EXPECT_EQ(toUTF8(work->settings()->objectForKey("SMTPServerURL"_ns)),
            "smtp://mail.example.org:2525");
  // "Work" comes from AccountPath, not from AccountName, which is an address here.
  EXPECT_EQ(store->mailbox(MailboxKind::sent)->identifier(), "Work/Sent");
  EXPECT_TRUE(fs::is_directory(home.path("Library/Mail/Work/Outbox.maildir/tmp")));

  // Message-IDs the store makes are of the account's domain.
  auto stored =
      store->importMessage("Date: Tue, 1 Jul 2003 10:52:37 +0200\n\n", MailboxKind::outbox);
  ASSERT_TRUE(stored.ok()) << stored.reason();
  EXPECT_TRUE(toUTF8((*stored)->messageID()).ends_with("@example.org>"));
}

// Imports go to the INBOX here because an import into the Outbox may add header lines and would
// not keep the bytes unchanged.
TEST_F(MailStoreTest, AnImportKeepsEveryByteInAFileOfItsOwnInTheMailbox) {
  auto store = open();
  for (const Fixture& fixture : fixtures) {
    auto stored = store->importMessage(fixture.bytes, MailboxKind::inbox);
    ASSERT_TRUE(stored.ok()) << fixture.name << ": " << stored.reason();
    host::Message* message = *stored;
    std::string file = message->path();
    EXPECT_EQ(fs::path(file).parent_path(), fs::path(home.path(maildir("INBOX") + "/cur")));
    // The file name is the message's identifier followed by the maildir suffix ":2," with no flags
    // after it. Tests below rely on this when they build paths from stableID().
    EXPECT_EQ(fs::path(file).filename().string(), message->stableID() + ":2,");
    // The file is read directly first and then through the message object, so a fault in the
    // object's reading cannot hide one in the writing.
    EXPECT_EQ(FileContents::read(file), fixture.bytes) << fixture.name;
    EXPECT_EQ(message->rawBytes(), fixture.bytes) << fixture.name;
    EXPECT_EQ(message->mailbox(), store->mailbox(MailboxKind::inbox));
  }
  // tmp is empty again once each import has finished, and the count below shows that no message
  // took the place of another.
  EXPECT_TRUE(home.entries(maildir("INBOX") + "/tmp").empty());
  EXPECT_EQ(store->messagesIn(MailboxKind::inbox).size(), std::size(fixtures));
}

// The stored bytes are cut into three: the original header, what the store added, and the original
// rest. The two outer parts are compared with the fixture and the middle one must consist of the
// added lines alone.
TEST_F(MailStoreTest, AnImportIntoTheOutboxSplicesInADateAndAMessageIdAndKeepsEveryOtherByte) {
  ProcessSettings::useVirtualClock(queuedAt);
  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("Europe/Berlin"));
  auto store = open();
  for (const Fixture& fixture : fixtures) {
    auto stored = store->importMessage(fixture.bytes, MailboxKind::outbox);
    ASSERT_TRUE(stored.ok()) << fixture.name << ": " << stored.reason();
    std::string bytes = *FileContents::read((*stored)->path());
    // The layout is read from the fixture, not from the stored file, so the expected place of the
    // added lines does not depend on what the store wrote.
    host::MessageLayout layout = host::readMessage(fixture.bytes).value();
    std::string before = fixture.bytes.substr(0, layout.headerEnd);
    std::string after = fixture.bytes.substr(layout.headerEnd);
    // The last fixture is a single Date line without a line break. The store has to end that line
    // first, or the Message-ID would run on in the Date's value.
    if (!layout.headerEndsWithLineBreak) before += layout.lineBreak;
    ASSERT_TRUE(bytes.starts_with(before) && bytes.ends_with(after)) << fixture.name << "\n"
                                                                     << bytes;
    // What is left after removing both ends. The ASSERT above makes sure that they are there,
    // without which these lengths would mean nothing.
    std::string added = bytes.substr(before.size(), bytes.size() - before.size() - after.size());
    // Empty where the fixture has a Date of its own, as the first and last do: these gain a
    // Message-ID only. The other two gain a Date and then a Message-ID, in that order.
    std::string date =
        host::hasValue(layout, "Date") ? "" : "Date: " + queuedDate + layout.lineBreak;
    ASSERT_TRUE(added.starts_with(date)) << fixture.name << ": " << added;
    // The pattern must match the whole remainder, so nothing may follow the one Message-ID line,
    // and that line must end with the message's own kind of line break, LF or CRLF.
    EXPECT_TRUE(
        std::regex_match(added.substr(date.size()),
                         std::regex("Message-ID: <[^<>@ ()]+@[A-Za-z0-9.-]+>" + layout.lineBreak)))
        << fixture.name << ": " << added;
    // The identifier that the object reports, angle brackets included, is the one in the file.
    EXPECT_EQ(date + "Message-ID: " + toUTF8((*stored)->messageID()) + layout.lineBreak, added);
  }
  // One that has both keeps them, and every byte.
  std::string identified =
      "Message-ID: <given@example.org>\nFrom: a@example.org\nDate: Tue, 1 Jul 2003 10:52:37 "
      "+0200\n\nx\n";
  auto stored = store->importMessage(identified, MailboxKind::outbox);
  EXPECT_EQ((*stored)->rawBytes(), identified);
}

// What an import stores, for forms that a receiver must read but the store does not hold as they
// come, and for what a queued message must have. "<ID>" stands for the Message-ID the store made.
TEST_F(MailStoreTest, AnImportStoresOlderFormsPutRightAndGivesAQueuedMessageWhatItLacks) {
  ProcessSettings::useVirtualClock(queuedAt);
  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("Europe/Berlin"));
  const std::string date = "Date: Tue, 1 Jul 2003 10:52:37 +0200";
  const std::string queued = "Date: " + queuedDate;
  // The lengths are chosen around the limit of 998 octets. "X-Edge: " and 990 letters make exactly
  // 998 and stay whole. "X-Long: " with two runs of 600 and a space makes 1209 and is folded into
  // 608 and 601.
  const std::string a600(600, 'a'), b600(600, 'b'), c500(500, 'c'), d990(990, 'd');
  struct Case {
    const char* name;
    // Decides what may change: into the INBOX only the older forms are put right, while into the
    // Outbox a missing or empty Date and Message-ID are filled in as well.
    MailboxKind into;
    std::string bytes;
    std::string stored;
  };
  // The body must stay as it is, so several rows repeat the older form there: "Subject : body",
  // "From the body" and a second byte-order mark all survive. Folding puts a line break before a
  // space or tab and keeps that character. X-Three breaks twice, since 509 + 501 and then 501 +
  // 501 octets both pass 998. An empty Date or Message-ID is filled in where it stands, while a
  // missing one goes to the end of the header.
  const Case cases[] = {
      {"a space or tab before the colon", MailboxKind::inbox,
       "From : a@example.org\nSubject \t:  spaced\nTo\t:b@example.org\n x:y\n\nSubject : body\n",
       "From: a@example.org\nSubject:  spaced\nTo:b@example.org\n x:y\n\nSubject : body\n"},
      {"an mbox From line", MailboxKind::inbox,
       "From a@example.org Mon Mar  2 09:00:00 2026\nFrom: a@example.org\n" + date +
           "\n\nFrom the body\n",
       "From: a@example.org\n" + date + "\n\nFrom the body\n"},
      {"a byte-order mark, then an mbox From line, CRLF", MailboxKind::inbox,
       "\xEF\xBB\xBF"
       "From MAILER-DAEMON Mon Mar  2 09:00:00 2026\r\nFrom: a@example.org\r\n\r\n"
       "\xEF\xBB\xBF"
       "body\r\n",
       "From: a@example.org\r\n\r\n"
       "\xEF\xBB\xBF"
       "body\r\n"},
      {"header lines beyond 998 octets folded, one of 998 kept", MailboxKind::inbox,
       "From: a@example.org\r\nX-Long: " + a600 + " " + b600 + "\r\nX-Edge: " + d990 +
           "\r\nX-Three:\t" + c500 + " " + c500 + "\t" + c500 + "\r\n\r\nx",
       "From: a@example.org\r\nX-Long: " + a600 + "\r\n " + b600 + "\r\nX-Edge: " + d990 +
           "\r\nX-Three:\t" + c500 + "\r\n " + c500 + "\r\n\t" + c500 + "\r\n\r\nx"},
      {"a long last line without a line break", MailboxKind::inbox,
       "Date: x\r\nX-Long: " + a600 + " " + b600, "Date: x\r\nX-Long: " + a600 + "\r\n " + b600},
      {"a queued message without a Date", MailboxKind::outbox,
       "From: a@example.org\nSubject: undated\n\nx\n",
       "From: a@example.org\nSubject: undated\n" + queued + "\nMessage-ID: <ID>\n\nx\n"},
      {"a queued message with an empty Message-ID", MailboxKind::outbox,
       "Message-ID:\r\nFrom: a@example.org\r\n" + date + "\r\n\r\nx",
       "Message-ID: <ID>\r\nFrom: a@example.org\r\n" + date + "\r\n\r\nx"},
      {"a queued message with a blank, folded Message-ID and an empty Date", MailboxKind::outbox,
       "Date:  \nMessage-ID: \n \t\nFrom: a@example.org\nMessage-ID: <second@example.org>\n\nx",
       queued + "\nMessage-ID: <ID>\nFrom: a@example.org\nMessage-ID: <second@example.org>\n\nx"},
      {"a queued message in an older form", MailboxKind::outbox,
       "From a@example.org Mon Mar  2 09:00:00 2026\nFrom : a@example.org\nMessage-ID :\n\nx\n",
       "From: a@example.org\nMessage-ID: <ID>\n" + queued + "\n\nx\n"},
  };
  auto store = open();
  for (const Case& c : cases) {
    auto stored = store->importMessage(c.bytes, c.into);
    ASSERT_TRUE(stored.ok()) << c.name << ": " << stored.reason();
    std::string expected = c.stored;
    // The identifier is known only after the import, so it is put into the expected text here.
    // messageID() brings its own angle brackets, which is why all four characters of "<ID>" are
    // replaced. Rows for the INBOX have no such mark and are compared as written.
    if (std::size_t id = expected.find("<ID>"); id != std::string::npos)
      expected.replace(id, 4, toUTF8((*stored)->messageID()));
    EXPECT_EQ(FileContents::read((*stored)->path()), expected) << c.name;
    EXPECT_EQ((*stored)->rawBytes(), expected) << c.name;
  }
}

TEST_F(MailStoreTest, AHeaderLineBeyond998OctetsWithNowhereToFoldIsRefusedAndNothingStored) {
  auto store = open();
  for (const std::string& line :
       {"X-Token: " + std::string(999, 't'), "Subject: a " + std::string(998, 's'),
        "To: b@example.org,\n\t" + std::string(999, 'u')}) {
    auto stored =
        store->importMessage("From: a@example.org\n" + line + "\n\nx\n", MailboxKind::outbox);
    // Only the first 20 characters are printed, enough to tell the three lines apart.
    ASSERT_FALSE(stored.ok()) << line.substr(0, 20);
    EXPECT_TRUE(std::regex_match(stored.reason(),
                                 std::regex("not a message: line [23] of the header block is "
                                            "longer than 998 octets and has no space or tab to "
                                            "fold it at")))
        << stored.reason();
  }
  // Covers tmp as well, so the refusal must leave no partly written file either.
  EXPECT_TRUE(storedFiles().empty());
}

TEST_F(MailStoreTest, ARefusedImportStoresNothing) {
  auto store = open();
  // An empty message, the start of a program file, text without a header, and a header with
  // neither sender nor date. The second needs its length of 10 spelled out, because a string made
  // from the literal alone would end at the first zero byte. "\x7f" stands apart from "ELF" since
  // E would otherwise be read as another hex digit.
  for (const std::string& bytes :
       {std::string(),
        std::string("\x7f"
                    "ELF\x02\x01\x01\0\0\0",
                    10),
        std::string("no header\n\nbody"), std::string("Subject: no sender or date\n\nbody")}) {
    auto stored = store->importMessage(bytes, MailboxKind::outbox);
    ASSERT_FALSE(stored.ok());
    EXPECT_TRUE(stored.reason().starts_with("not a message: ")) << stored.reason();
  }
  EXPECT_TRUE(storedFiles().empty());
  EXPECT_TRUE(store->messagesIn(MailboxKind::outbox).empty());
}

TEST_F(MailStoreTest, AMailboxListsItsMessagesOldestFirstByWhenTheyWereStored) {
  // The clock stands still until it is advanced, so the first two messages are stored at the same
  // instant and the listing must still keep them in the order of import.
  ProcessSettings::useVirtualClock(700000000);
  auto store = open();
  (void)store->importMessage(message("first"), MailboxKind::outbox);
  (void)store->importMessage(message("second, at the same instant"), MailboxKind::outbox);
  Clock::advanceBy(20);
  auto third = store->importMessage(message("third"), MailboxKind::outbox);
  (void)store->importMessage(message("elsewhere"), MailboxKind::drafts);
  // A file another program put there, named for an earlier time.
  FileContents::write(home.path(maildir("Outbox") + "/new/1000000000.other.example.net"),
                      message("dropped earlier"), false);
  // The store did not write this file itself and learns of it by reading the folders again. The
  // number at the start of its name, 1000000000, is what places it before the others.
  store->rescan();

  EXPECT_EQ(subjects(store->messagesIn(MailboxKind::outbox)),
            (std::vector<std::string>{"dropped earlier", "first", "second, at the same instant",
                                      "third"}));
  // The virtual clock counts from the reference date, whereas this answer counts from 1970; the
  // difference has to be added. 700000020 is the start value plus the 20 seconds advanced.
  EXPECT_EQ((*third)->dateReceivedAsTimeIntervalSince1970(),
            700000020 + Clock::referenceDateFrom1970);
}

TEST_F(MailStoreTest, AMoveRenamesTheFileAndKeepsTheObjectAndItsIdentifier) {
  auto store = open();
  auto stored = store->importMessage(fixtures[0].bytes, MailboxKind::outbox);
  host::Message* message = *stored;
  std::string id = message->stableID();
  // Taken before the move, as the path changes with it.
  ino_t inode = inodeOf(message->path());
  host::Mailbox* sent = store->mailbox(MailboxKind::sent);

  ASSERT_TRUE(store->moveMessage(message, sent).ok());
  EXPECT_EQ(message->stableID(), id);
  EXPECT_EQ(message->mailbox(), sent);
  EXPECT_EQ(toUTF8(message->mailboxID()), "Local/Sent");
  // What a person sent they have seen.
  EXPECT_EQ(message->path(), home.path(maildir("Sent") + "/cur/" + id + ":2,S"));
  EXPECT_EQ(inodeOf(message->path()), inode);  // renamed, not copied
  EXPECT_TRUE(store->messagesIn(MailboxKind::outbox).empty());
  EXPECT_EQ(store->messagesIn(sent).front().get(), message);
  EXPECT_EQ(store->messageWithID(id).get(), message);
  // The whole store holds this one file: no copy in the Outbox, nothing left in tmp.
  EXPECT_EQ(storedFiles(), std::vector<std::string>{"Sent/cur/" + id + ":2,S"});

  // Moving a message to the mailbox it is already in succeeds. Having no target is an error, and
  // the message stays where it was, as the next move shows.
  EXPECT_TRUE(store->moveMessage(message, sent).ok());
  EXPECT_FALSE(store->moveMessage(message, nullptr).ok());

  ASSERT_TRUE(store->moveMessage(message, store->mailbox(MailboxKind::drafts)).ok());
  // The seen flag gained in Sent goes along to Drafts; it is part of the file name and the move
  // does not take it off.
  EXPECT_EQ(message->path(), home.path(maildir("Drafts") + "/cur/" + id + ":2,S"));
}

// A name that is taken in the mailbox a message moves to: by another message, which stays, or by
// the same message put there before, which is then the one kept.
TEST_F(MailStoreTest, AMoveToANameTakenByOtherBytesTakesAFreshNameAndBySameBytesKeepsThatFile) {
  ProcessSettings::useVirtualClock(700000000);
  auto store = open();
  host::Mailbox* sent = store->mailbox(MailboxKind::sent);
  struct Case {
    const char* name;
    std::string
        takenAs;  // the taking file, relative to Sent.maildir; its name's ID is the message's
    // Selects which of the two outcomes is expected: the file already in Sent is kept as the
    // message's own, or both files stay and the moving one gets a new name.
    bool sameBytes;
  };
  // One identifier can be taken under several file names, because flags and the folder, cur or
  // new, are not part of it. Comparing only the full target name would find just the first and
  // last row.
  const Case cases[] = {
      {"other bytes, the name it would take", "cur/ID:2,S", false},
      {"other bytes, the name it has", "cur/ID:2,", false},
      {"other bytes, in new/", "new/ID", false},
      {"same bytes, flagged otherwise", "cur/ID:2,", true},
      {"same bytes, the name it would take", "cur/ID:2,S", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes each message later than those of the rows before, which the check on order.back()
    // needs.
    Clock::advanceBy(1);
    rt::Ref<host::Message> moving = *store->importMessage(message(c.name), MailboxKind::outbox);
    std::string id = moving->stableID();
    std::string outboxFile = moving->path();
    std::string bytes = *FileContents::read(outboxFile);
    std::string taking = home.path(maildir("Sent") + "/" + c.takenAs);
    taking.replace(taking.find("ID"), 2, id);
    // No rescan follows, so the store has not heard of this file and the move itself must find it
    // on disk.
    FileContents::write(taking, c.sameBytes ? bytes : message("another"), false);

    ASSERT_TRUE(store->moveMessage(moving, sent).ok());
    EXPECT_FALSE(fs::exists(outboxFile));
    EXPECT_EQ(moving->mailbox(), sent);
    EXPECT_EQ(FileContents::read(moving->path()), bytes);
    EXPECT_EQ(store->messageWithID(moving->stableID()).get(), moving.get());
    if (c.sameBytes) {
      // The file is kept under the name it has, even in the row where that name lacks the S flag.
      EXPECT_EQ(moving->path(), taking);
      EXPECT_EQ(moving->stableID(), id);
    } else {
      EXPECT_TRUE(fs::exists(taking));
      // The new identifier is the old one with something added. It therefore still begins with the
      // same instant but no longer collides.
      EXPECT_NE(moving->stableID(), id);
      EXPECT_TRUE(moving->stableID().starts_with(id));
      EXPECT_EQ(fs::path(moving->path()).parent_path(), home.path(maildir("Sent") + "/cur"));
      EXPECT_TRUE(moving->path().ends_with(":2,S"));
      store->rescan();
      // Before the rescan the store does not know the other message. Afterwards the old identifier
      // belongs to that one.
      EXPECT_EQ(toUTF8(store->messageWithID(id)->subject()), "another");
    }
    // The fresh name keeps the instant the message was stored at, and so its place.
    std::vector<std::string> order = subjects(store->messagesIn(sent));
    // Each message was stored later than those of earlier rows, so it comes last. Where "another"
    // shares its instant, the longer new name has to sort after it.
    EXPECT_EQ(order.back(), c.name);
  }
}

// Sent on another file system: the file is copied through Sent's tmp/, then removed.
TEST_F(MailStoreTest, AMoveAcrossFileSystemsCopiesTheFileAndRemovesTheOld) {
  TemporaryFolder elsewhere("/dev/shm");
  struct stat here {
  }, there{};
  // The case needs two different devices: rename() works only within one mounted file system, and
  // with equal st_dev the store would not have to copy.
  if (elsewhere.root().empty() || ::stat(home.root().c_str(), &here) != 0 ||
      ::stat(elsewhere.root().c_str(), &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  // A mount needs an existing folder to cover, and it must be in place before the store opens and
  // looks into Sent.
  fs::create_directories(home.path(maildir("Sent")));
  BindMount mounted(elsewhere.root(), home.path(maildir("Sent")));
  if (!mounted.mounted()) GTEST_SKIP() << "no right to mount a second file system";
  auto store = open();
  // Holding a reference keeps the object alive after the move, so the last check can expect the
  // same object after a rescan.
  rt::Ref<host::Message> moving = *store->importMessage(fixtures[0].bytes, MailboxKind::outbox);
  std::string id = moving->stableID();
  std::string outboxFile = moving->path();
  std::string bytes = *FileContents::read(outboxFile);
  ino_t inode = inodeOf(outboxFile);

  ASSERT_TRUE(store->moveMessage(moving, store->mailbox(MailboxKind::sent)).ok());
  EXPECT_EQ(moving->stableID(), id);
  EXPECT_EQ(moving->path(), home.path(maildir("Sent") + "/cur/" + id + ":2,S"));
  EXPECT_EQ(FileContents::read(moving->path()), bytes);
  // A different inode shows that the file was written anew, in contrast to the move within one
  // file system.
  EXPECT_NE(inodeOf(moving->path()), inode);
  EXPECT_FALSE(fs::exists(outboxFile));
  // Also shows that the copy's intermediate file is gone from Sent's tmp.
  EXPECT_EQ(storedFiles(), std::vector<std::string>{"Sent/cur/" + id + ":2,S"});
  store->rescan();
  EXPECT_EQ(store->messageWithID(id).get(), moving.get());
}

TEST_F(MailStoreTest, AddingAMessageIdRewritesTheFileUnderItsNameThroughTheTemporaryFolder) {
  auto store = open();
  // The INBOX is used because an import there adds no Message-ID, so there is still one missing.
  auto stored = store->importMessage(fixtures[1].bytes, MailboxKind::inbox);
  host::Message* message = *stored;
  std::string file = message->path();
  ino_t inode = inodeOf(file);

  ASSERT_TRUE(store->addMessageIDIfMissing(message).ok());
  EXPECT_EQ(message->path(), file);
  // Same name but another inode: the new text was written to a separate file that then took the
  // place of the old one, so a reader finds either the old message or the new, not a half-written
  // one.
  EXPECT_NE(inodeOf(file), inode);
  std::string bytes = *FileContents::read(file);
  // The line goes after the last header line, with the CRLF of this message, and leaves the empty
  // line and the body behind it.
  EXPECT_TRUE(bytes.ends_with("x-tag:two\r\nMessage-ID: " + toUTF8(message->messageID()) +
                              "\r\n\r\nBody\r\n\r\n"));
  EXPECT_TRUE(home.entries(maildir("INBOX") + "/tmp").empty());

  ASSERT_TRUE(store->addMessageIDIfMissing(message).ok());
  // A second call finds the Message-ID and leaves the file alone, so callers need not check first.
  EXPECT_EQ(FileContents::read(file), bytes);

  // An empty one is none, and the new one takes its place.
  auto blank = store->importMessage("From: a@example.org\nMessage-ID: \nTo: b@example.org\n\nx",
                                    MailboxKind::inbox);
  ASSERT_TRUE(store->addMessageIDIfMissing(*blank).ok());
  EXPECT_TRUE(toUTF8((*blank)->messageID()).starts_with("<"));
  EXPECT_EQ(FileContents::read((*blank)->path()),
            "From: a@example.org\nMessage-ID: " + toUTF8((*blank)->messageID()) +
                "\nTo: b@example.org\n\nx");
}

TEST_F(MailStoreTest, OneObjectPerMessageAndPerMailboxForTheLifeOfTheStore) {
  auto store = open();
  auto stored = store->importMessage(fixtures[0].bytes, MailboxKind::outbox);
  // Reading the folders again must find the existing object for a known file, not make a second
  // one; callers compare messages and mailboxes by pointer.
  store->rescan();
  EXPECT_EQ(store->messagesIn(MailboxKind::outbox).front().get(), stored->get());
  EXPECT_EQ(store->messageWithID((*stored)->stableID()).get(), stored->get());
  EXPECT_EQ((*stored)->mailbox(), store->mailboxWithID("Local/Outbox"));
  EXPECT_EQ(store->messageWithID("no such message"), nullptr);
}

// Sent grows with every message that leaves: the store keeps of it only what someone holds, and
// a message it let go comes back from the folder with the dates that were set on it.
TEST_F(MailStoreTest, SentKeepsOnlyHeldMessagesInMemoryAndTheDatesSetOnTheOthers) {
  ProcessSettings::useVirtualClock(700000000);
  auto store = open();
  host::Mailbox* sent = store->mailbox(MailboxKind::sent);
  // Declared outside the loop, so this one message stays referenced. The others lose their last
  // outside reference when `queued` ends with each pass.
  rt::Ref<host::Message> held;
  std::string dated, plain;
  for (const char* subject : {"held", "dated", "plain"}) {
    Clock::advanceBy(1);
    rt::Ref<host::Message> queued = *store->importMessage(message(subject), MailboxKind::outbox);
    // What releases up to 10.10 do as they deliver.
    if (subject == std::string("dated")) {
      sel::setDateSentTimeIntervalSince1970(queued, 1.5e9);
      sel::setDateReceivedTimeIntervalSince1970(queued, 1.6e9);
      dated = queued->stableID();
    }
    if (subject == std::string("plain")) plain = queued->stableID();
    ASSERT_TRUE(store->moveMessage(queued, sent).ok());
    if (subject == std::string("held")) held = queued;
  }
  store->rescan();
  EXPECT_EQ(store->messagesInMemory(), 1u);
  // The dates set on a message are stored apart from it; its own file must not contain them.
  EXPECT_EQ(
      FileContents::read(home.path(maildir("Sent") + "/cur/" + dated + ":2,S"))->find("1500000000"),
      std::string::npos);

  // Run on the store that set the dates and on one opened afterwards. The second can know them
  // only from what was written to disk. The list is local, so the references it takes are dropped
  // on return.
  auto check = [&](host::MailStore& reading) {
    std::vector<rt::Ref<host::Message>> listed = reading.messagesIn(MailboxKind::sent);
    ASSERT_EQ(subjects(listed), (std::vector<std::string>{"held", "dated", "plain"}));
    EXPECT_EQ(listed[1]->dateSentAsTimeIntervalSince1970(), 1.5e9);
    EXPECT_EQ(listed[1]->dateReceivedAsTimeIntervalSince1970(), 1.6e9);
    // No date was set on this one, so its time of receipt comes from the instant in its file name.
    EXPECT_EQ(listed[2]->dateReceivedAsTimeIntervalSince1970(), *host::instantOfMaildirName(plain));
    EXPECT_EQ(reading.messageWithID(dated)->dateSentAsTimeIntervalSince1970(), 1.5e9);
  };
  check(*store);
  // Held: the same object, whichever way it is asked for.
  EXPECT_EQ(store->messagesIn(sent).front().get(), held.get());
  EXPECT_EQ(store->messageWithID(held->stableID()).get(), held.get());
  auto restarted = open();
  check(*restarted);
  store->rescan();
  // The checks brought all three messages into memory for a while; after the rescan only the held
  // one is left.
  EXPECT_EQ(store->messagesInMemory(), 1u);

  // Dates that cannot be written down keep their message in memory instead.
  fs::remove(host::MailStore::keptDatesFile(sent));
  // A folder under the file's name makes writing the dates fail.
  fs::create_directory(host::MailStore::keptDatesFile(sent));
  std::string kept;
  {
    rt::Ref<host::Message> queued = *store->importMessage(message("kept"), MailboxKind::outbox);
    sel::setDateSentTimeIntervalSince1970(queued, 1.7e9);
    kept = queued->stableID();
    ASSERT_TRUE(store->moveMessage(queued, sent).ok());
  }
  store->rescan();
  // The held message and the one whose dates could not be written. Letting the latter go would
  // lose its dates, so it stays although nobody outside refers to it.
  EXPECT_EQ(store->messagesInMemory(), 2u);
  EXPECT_EQ(store->messageWithID(kept)->dateSentAsTimeIntervalSince1970(), 1.7e9);
}

TEST_F(MailStoreTest, ARescanFollowsWhatAnotherProcessDidToTheFolders) {
  auto store = open();
  auto moved = store->importMessage(message("moved"), MailboxKind::outbox).value();
  auto removed = store->importMessage(message("removed"), MailboxKind::outbox).value();
  auto rewritten = store->importMessage(message("rewritten"), MailboxKind::outbox).value();
  auto copied = store->importMessage(message("copied"), MailboxKind::outbox).value();
  std::string sentCur = home.path(maildir("Sent") + "/cur/");

  // The file name is unchanged, and by it the rescan recognises the message in its new mailbox.
  fs::rename(moved->path(), sentCur + fs::path(moved->path()).filename().string());
  fs::remove(removed->path());
  std::string replacement = home.path(maildir("Outbox") + "/tmp/replacement");
  FileContents::write(replacement, message("rewritten anew"), false);
  // The new text takes over an existing name. The store must notice the change of content although
  // the list of names is the same as before.
  fs::rename(replacement, rewritten->path());
  // The same name now exists in Outbox and Sent. The message is expected to stay in the Outbox,
  // where it was, and not to be listed twice.
  fs::copy_file(copied->path(), sentCur + fs::path(copied->path()).filename().string());
  FileContents::write(home.path(maildir("Outbox") + "/new/1000000000.added.example.net"),
                      message("added"), false);
  FileContents::write(home.path(maildir("Outbox") + "/new/1000000001.garbage.example.net"),
                      "\x01\x02 not mail", false);
  std::string leftOut =
      "Mail store: " + home.path(maildir("Outbox") + "/new/1000000001.garbage.example.net") +
      " is left out: line 1 of the header block holds a control character";
  // The log may hold this line already, so the check is on the increase. Two rescans follow, and
  // the file left out may be reported only at the first.
  std::size_t loggedBefore = testing_support::logged(leftOut);
  store->rescan();
  store->rescan();

  // "added" comes first because of the early instant in its name. The rewritten message keeps its
  // place, since its name did not change.
  EXPECT_EQ(subjects(store->messagesIn(MailboxKind::outbox)),
            (std::vector<std::string>{"added", "rewritten anew", "copied"}));
  EXPECT_EQ(subjects(store->messagesIn(MailboxKind::sent)), std::vector<std::string>{"moved"});
  EXPECT_EQ(store->messagesIn(MailboxKind::sent).front().get(), moved.get());
  EXPECT_EQ(moved->mailbox(), store->mailbox(MailboxKind::sent));
  EXPECT_EQ(store->messagesIn(MailboxKind::outbox)[1].get(), rewritten.get());
  // The object outlives its file because the test still refers to it. It then has no mailbox and
  // no bytes, so holders of a message must be ready for both answers.
  EXPECT_EQ(removed->mailbox(), nullptr);
  EXPECT_EQ(removed->rawBytes(), std::nullopt);
  EXPECT_EQ(store->messageWithID(removed->stableID()), nullptr);
  EXPECT_EQ(testing_support::logged(leftOut), loggedBefore + 1);

  // A host started afresh on the folders finds the same messages.
  auto restarted = open();
  // This includes the copied message: a new store, with no memory of where it was before, must
  // also settle on the Outbox.
  EXPECT_EQ(subjects(restarted->messagesIn(MailboxKind::outbox)),
            subjects(store->messagesIn(MailboxKind::outbox)));
  EXPECT_EQ(restarted->messageWithID(moved->stableID())->mailbox(),
            restarted->mailbox(MailboxKind::sent));
}

TEST_F(MailStoreTest, TheHostsClassesAnswerForMessagesMailboxesAndAccounts) {
  ProcessSettings::useVirtualClock(700000000);
  // The class methods called below have no store argument and answer from the shared one, so it
  // must be set first. The unique_ptr is handed over, and the plain pointer does not own the
  // store.
  host::MailStore* store = host::MailStore::setShared(open());
  rt::Ref<host::Message> message =
      store->importMessage(fixtures[0].bytes, MailboxKind::outbox).value();
  id outbox = store->mailbox(MailboxKind::outbox);
  id account = store->defaultAccount();

  // The key is in lower case while the header line reads "To", so the lookup must ignore case.
  EXPECT_EQ(toUTF8(sel::firstHeaderForKey(sel::headers(message), "to"_ns)), "b@example.org");
  EXPECT_EQ(toUTF8(sel::subject(message)), "plain");
  EXPECT_TRUE(toUTF8(sel::messageID(message)).starts_with("<"));
  EXPECT_EQ(sel::mailbox(message), outbox);
  EXPECT_EQ(toUTF8(sel::mailboxID(message)), "Local/Outbox");
  EXPECT_EQ(sel::account(message), account);
  EXPECT_EQ(sel::account(outbox), account);
  EXPECT_EQ(toUTF8(sel::displayName(outbox)), "Outbox");
  EXPECT_EQ(sel::originalMessage(message), message);

  // Dates: sent from the Date header, received when stored; set on the object alone.
  EXPECT_EQ(sel::dateSentAsTimeIntervalSince1970(message), 1057049557.0);
  EXPECT_EQ(sel::dateReceivedAsTimeIntervalSince1970(message),
            700000000 + Clock::referenceDateFrom1970);
  sel::setDateSentTimeIntervalSince1970(message, 1.5e9);
  sel::setDateReceivedTimeIntervalSince1970(message, 1.6e9);
  EXPECT_EQ(sel::dateSentAsTimeIntervalSince1970(message), 1.5e9);
  EXPECT_EQ(sel::dateReceivedAsTimeIntervalSince1970(message), 1.6e9);
  EXPECT_EQ(rt::cast<host::Message>(message)->rawBytes().value_or("").find("1500000000"),
            std::string::npos);

  // The mailbox object is the mailbox's identity, whichever way it is asked for.
  Class accountClass = host::hostClass("MailAccount");
  // The lookup goes to the class, not to an account object. The next line feeds it the identifier
  // a message returned, so the two must agree in form.
  EXPECT_EQ(sel::mailboxUidForMailboxID(accountClass, "Local/Outbox"_ns), outbox);
  EXPECT_EQ(sel::mailboxUidForMailboxID(accountClass, sel::mailboxID(message)), outbox);
  EXPECT_EQ(sel::mailboxUidForMailboxID(accountClass, "Local/Trash"_ns), nil);
  EXPECT_EQ(sel::outboxMailboxCreateIfNeeded(account, NO), outbox);
  EXPECT_EQ(sel::outboxMailboxUidCreateIfNeeded(account, YES), outbox);
  // The answer without creating follows the folders as the last rescan found them.
  fs::remove_all(home.path(maildir("Outbox")));
  // The folder is gone, but the store has not looked again and still gives the mailbox.
  EXPECT_EQ(sel::outboxMailboxCreateIfNeeded(account, NO), outbox);
  store->rescan();
  EXPECT_EQ(sel::outboxMailboxCreateIfNeeded(account, NO), nil);
  EXPECT_EQ(sel::outboxMailboxUidCreateIfNeeded(account, NO), nil);
  // Asking with YES creates the maildir again and returns the same object as before, so pointers
  // that callers kept remain valid.
  EXPECT_EQ(sel::outboxMailboxCreateIfNeeded(account, YES), outbox);
  EXPECT_TRUE(fs::is_directory(home.path(maildir("Outbox") + "/tmp")));
}

// Both threads use the one store without any lock of their own, so the store has to do the
// locking.
TEST_F(MailStoreTest, TheQueuesThreadListsWhileTheMainThreadImports) {
  auto store = open();
  constexpr int imports = 50;
  std::thread queue([&] {
    for (int pass = 0; pass < imports; ++pass) {
      // A rescan may run while an import is between writing its file and listing it. The message
      // must be neither lost nor entered twice, which the final count would show.
      store->rescan();
      auto listed = store->messagesIn(MailboxKind::outbox);
      for (const auto& message : listed) message->headers();
    }
  });
  for (int index = 0; index < imports; ++index)
    (void)store->importMessage(message("message " + std::to_string(index)), MailboxKind::outbox);
  // The thread uses the local store by reference, so it must end before the store does, and before
  // the count is taken.
  queue.join();
  EXPECT_EQ(store->messagesIn(MailboxKind::outbox).size(), static_cast<std::size_t>(imports));
}

}  // namespace
