// The journal of accepted messages: each message that a transport accepted and that has not been
// filed into Sent yet, by its Outbox name, its Message-ID and the SHA-256 of its file. A pass
// writes the entry, and flushes it to the disk, between the transport's success and the move
// into Sent; so a message whose move fails, or whose process dies before the move, is known as
// delivered, filed by a later pass and never handed to a transport again. Kept in
// Library/Mail/AcceptedMessages.journal, written only by a pass that holds the home's delivery
// lock.
//
// The file is a log of lines: "accepted", then the name, the digest and the Message-ID, or
// "filed" and the name, fields apart by tabs (a tab, a line end or a % in a field written as
// %XX). An entry is open from its "accepted" line until a "filed" line of its name. A pass reads
// the journal first and, once it has filed what it can, writes it anew with only the entries
// still open; a line cut short by a crash is dropped then.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/support/Outcome.h"

namespace host {

// Where a mail home keeps it.
std::string acceptanceJournalPath(const std::string& home);

class AcceptanceJournal {
 public:
  struct Entry {
    std::string name;       // the message's stable identifier in the Outbox, when accepted
    std::string messageID;  // its Message-ID field, as it reads
    std::string digest;     // sha256Hex of its file's bytes
    bool operator==(const Entry&) const = default;
  };

  // Reads the journal at `path`; none there is an empty one.
  explicit AcceptanceJournal(std::string path);
  ~AcceptanceJournal();
  AcceptanceJournal(const AcceptanceJournal&) = delete;
  AcceptanceJournal& operator=(const AcceptanceJournal&) = delete;

  // The open entries, in the order they were accepted.
  std::vector<Entry> open() const;
  // The open entry of the message of that stable identifier.
  std::optional<Entry> find(const std::string& name) const;

  // Adds the entry and flushes it (and, for a new file, its folder) to the disk before it
  // answers: once it has, a crash leaves the entry.
  Outcome<> recordAccepted(const Entry& entry);
  // Closes the entry of `name`. Not flushed: a "filed" line lost in a crash leaves an entry whose
  // message is no longer in the Outbox, which the next pass drops.
  void recordFiled(const std::string& name);
  // Closes the entry without a line: for an entry the pass found stale (its message has left the
  // Outbox, or its file has changed), which the next compact() leaves out.
  void forget(const std::string& name);

  // Writes the journal anew with only the open entries: empties the file when none is open.
  Outcome<> compact();

 private:
  Outcome<> append(const std::string& line, bool flush);

  std::string path_;
  std::map<std::string, std::pair<std::uint64_t, Entry>> open_;  // by name: when, and what
  std::uint64_t sequence_ = 0;
  int fd_ = -1;                  // for appending, opened at the first line
  bool needsLineBreak_ = false;  // the file ends inside a line, one cut short
  bool holdsLines_ = false;      // the file is not empty
};

}  // namespace host
