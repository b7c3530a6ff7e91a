// The journal of accepted messages as a later process reads it: what was accepted and not filed,
// with names and Message-IDs of any bytes, a last line cut short by a crash, and a journal
// written anew.
#include <gtest/gtest.h>

#include <fstream>

#include "host/delivery/AcceptanceJournal.h"
#include "platform/foundation/FileContents.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Entry = host::AcceptanceJournal::Entry;

TEST(AcceptanceJournal, ALaterReadingHoldsWhatWasAcceptedAndNotFiledInTheOrderAccepted) {
  TemporaryFolder home;
  std::string path = home.path("AcceptedMessages.journal");
  const Entry first{"1798761600.M1Q1P1R1", "<one@example.com>", std::string(64, 'a')};
  // Holds the bytes that could break a line of tab-separated fields. The literal %41 must come
  // back as those three characters, not as the letter A.
  const Entry odd{"100%\tname\nwith breaks\r", "<two \t%41\n@example.com>", std::string(64, 'b')};
  const Entry filed{"1798761602.M1Q3P1R1", "<three@example.com>", std::string(64, 'c')};
  // Empty fields must survive too, and the highest number in the name is accepted first below, so
  // sorting by name would fail the test.
  const Entry last{"1798761603.M1Q4P1R1", "", ""};
  {
    host::AcceptanceJournal journal(path);
    EXPECT_TRUE(journal.open().empty());
    for (const Entry& entry : {last, first, odd, filed})
      ASSERT_TRUE(journal.recordAccepted(entry).ok());
    journal.recordFiled(filed.name);
    journal.recordFiled("never accepted");
    journal.forget(last.name);  // only in memory: a later reading has it again
    // The same object leaves out the forgotten entry as well as the filed one; the later journal
    // on this path lists three entries, because forget wrote nothing.
    EXPECT_EQ(journal.open(), (std::vector<Entry>{first, odd}));
    EXPECT_EQ(journal.find(odd.name), odd);
    EXPECT_FALSE(journal.find(filed.name));
  }
  host::AcceptanceJournal later(path);
  EXPECT_EQ(later.open(), (std::vector<Entry>{last, first, odd}));

  ASSERT_TRUE(later.compact().ok());
  // A fresh journal reads the path, so this checks what compact wrote and not what later holds in
  // memory.
  EXPECT_EQ(host::AcceptanceJournal(path).open(), (std::vector<Entry>{last, first, odd}));
  for (const Entry& entry : {last, first, odd}) later.recordFiled(entry.name);
  ASSERT_TRUE(later.compact().ok());
  // With every entry filed, compacting leaves no bytes at all, not even a header line.
  EXPECT_EQ(FileContents::read(path), "");
  EXPECT_TRUE(host::AcceptanceJournal(path).open().empty());
}

TEST(AcceptanceJournal, ALineCutShortIsDroppedAndTheNextLineStandsOnItsOwn) {
  TemporaryFolder home;
  std::string path = home.path("AcceptedMessages.journal");
  const Entry kept{"1798761600.M1Q1P1R1", "<kept@example.com>", std::string(64, 'a')};
  const Entry next{"1798761601.M1Q2P1R1", "<next@example.com>", std::string(64, 'b')};
  {
    host::AcceptanceJournal journal(path);
    ASSERT_TRUE(journal.recordAccepted(kept).ok());
  }
  // Imitates a crash in the middle of an append: the third field stops after four of its 64
  // characters and no line break follows.
  std::ofstream(path, std::ios::app) << "accepted\t1798761600.M1Q9P1R1\tdead";
  {
    host::AcceptanceJournal journal(path);
    EXPECT_EQ(journal.open(), std::vector<Entry>{kept});
    // The file may still end in the cut line here. Were the new record simply joined to it, next
    // would be lost in the reading below.
    ASSERT_TRUE(journal.recordAccepted(next).ok());
  }
  EXPECT_EQ(host::AcceptanceJournal(path).open(), (std::vector<Entry>{kept, next}));
}

}  // namespace
