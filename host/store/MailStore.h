// The host's messages on disk: the accounts of a mail home, their mailboxes as maildir folders,
// and one Message object per stored file while the store keeps it. Every write goes through a
// temporary file and a rename (AtomicFile), and a move is one rename, so a file is in exactly one
// mailbox at every moment, also across a crash.
//
// Threads: every member may be called from any thread (the delivery queue works on its own while
// the main thread imports and lists); one mutex serializes them, file work included. The objects
// handed out are safe to use from any thread as well.
//
// Memory: the Inbox, Outbox and Drafts are kept in memory, one object per file, since the queue
// looks at every Outbox message at every pass. Sent only grows, one file for every message that
// leaves, so the store keeps of it only the messages that someone holds (a Message handed out and
// still retained: its identity and the dates set on it stay): the others are read from the folder
// when they are asked for, and a running host does not grow with what it has delivered. Dates set
// on a message that is then let go (the date sent that releases up to 10.10 set when they
// deliver) are written beside the folder (keptDatesFile) and given back when it is read again.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/store/MailAccount.h"
#include "host/store/Mailbox.h"
#include "host/store/Message.h"
#include "host/support/Outcome.h"

namespace host {

class MailStore {
 public:
  // The store of the mail home at `home`: the accounts under `MailAccounts` in the standard user
  // defaults (configured for the home by the caller), or, without any, one local account "On My
  // Mac" in Library/Mail/Local; their mailbox folders made (0700) where missing; files left in
  // their tmp/ for more than 36 hours removed; every message in them read. The host's classes
  // must be registered first, since the store's objects are theirs. A failure when a folder
  // cannot be made, the release lacks a class the store needs, or the defaults that hold the
  // accounts cannot be read (then no account is used at all, rather than the local one).
  //
  // A mailbox whose folders another user could change or that are reached through a symbolic
  // link (HomeFolders.h) is left alone: nothing is read from it or stored in it, and one log line
  // names it and says why.
  static Outcome<std::unique_ptr<MailStore>> open(const std::string& home);

  // The store of the host process, which +[MailAccount mailboxUidForMailboxID:] answers from;
  // null until one is set. A store that was set stays alive for the process, since objects it
  // handed out may still be in use.
  static MailStore* shared();
  static MailStore* setShared(std::unique_ptr<MailStore> store);

  const std::vector<rt::Ref<MailAccount>>& accounts() const { return accounts_; }
  // The first account: where imports go when no mailbox is named.
  MailAccount* defaultAccount() const { return accounts_.front(); }
  Mailbox* mailbox(MailboxKind kind) const { return defaultAccount()->mailbox(kind); }
  // Nil for an identifier that no mailbox has.
  Mailbox* mailboxWithID(std::string_view identifier) const;

  // Stores the bytes as a new message in the mailbox, after acceptMessage accepts them (and
  // otherwise stores nothing), in the form it puts them in, and answers the stored message. A
  // message put into an Outbox gets a Date and a Message-ID where it has none (queuedForm).
  Outcome<rt::Ref<Message>> importMessage(std::string_view bytes, Mailbox* into);
  Outcome<rt::Ref<Message>> importMessage(std::string_view bytes, MailboxKind kind) {
    return importMessage(bytes, mailbox(kind));
  }

  // Stores an outgoing message (Message::makeOutgoing) in the mailbox; the object itself becomes
  // the stored message. A message stored already is refused.
  Outcome<> storeMessage(Message* message, Mailbox* into);
  // Stores it as the new version of `replaced`, which a person edited: under the same unique
  // name, so that the ID they know stays, in `into` (replaced's own mailbox, or another one, as
  // a draft that is sent). The file is written through a temporary file and renamed over the
  // old one, or, in another mailbox, renamed into it before the old one goes; a crash between the
  // two leaves both files, of which a rescan lists one. `replaced` is left in no mailbox.
  Outcome<> storeMessageReplacing(Message* message, Mailbox* into, Message* replaced);

  // The messages of the mailbox, oldest first: by when each was stored, as its maildir name
  // begins. A move keeps a message's name, and so its place in that order. Sent is read from its
  // folder for the answer (the objects that are held elsewhere are those).
  std::vector<rt::Ref<Message>> messagesIn(Mailbox* mailbox) const;
  std::vector<rt::Ref<Message>> messagesIn(MailboxKind kind) const {
    return messagesIn(mailbox(kind));
  }
  // The message of that stable identifier in any mailbox; null when none holds it. One in Sent
  // that the store does not hold is looked for in the folder.
  rt::Ref<Message> messageWithID(std::string_view id) const;

  // Whether the store keeps only the held messages of the mailbox, and reads the others when
  // asked (Sent).
  static bool readOnDemand(const Mailbox* mailbox);
  // Where the dates set on the messages of a mailbox read on demand are kept once the objects are
  // let go: lines of "ID SENT RECEIVED", seconds since 1970, the last line of an ID counting.
  static std::string keptDatesFile(const Mailbox* mailbox);
  // How many messages the store holds in memory now; for tests and benchmarks.
  std::size_t messagesInMemory() const;

  // Renames the message's file into the other mailbox (a no-op when it is there already); into
  // Sent it carries the maildir flag S. Where another file has its unique name there, other
  // bytes give the message a fresh name (its own, a dash and a new one, so the instant stays)
  // and a new stable identifier; the same bytes are the message put there before, and only the
  // old file goes. Across file systems the file is copied through the mailbox's tmp/, flushed,
  // then removed from where it was.
  Outcome<> moveMessage(Message* message, Mailbox* to);

  // Takes the message's file out of its mailbox: for a message that a newer one replaces (a
  // draft saved again, a queued message edited and sent again). The object stays, in no mailbox.
  Outcome<> removeMessage(Message* message);

  // Gives a stored message without a Message-ID one, spliced into its header block; the file is
  // written anew through a temporary file and renamed over the old one.
  Outcome<> addMessageIDIfMissing(Message* message);

  // Why the last write of a message failed (a full disk, say), taken once: for a caller that only
  // learns that nothing was stored, to tell the person why. Nothing when no write failed since
  // the last take.
  std::optional<std::string> takeWriteFailure();

  // Reads the folders again, for files that another process added, removed, replaced or moved
  // meanwhile. Only files not seen before (by name and inode) are read.
  void rescan();

  ~MailStore();

 private:
  // The file's path is the message's (Message::path).
  struct Entry {
    rt::Ref<Message> message;
    Mailbox* mailbox = nullptr;  // null while no folder holds the file
    ino_t inode = 0;
    double storedAt = 0;     // seconds since 1970
    std::uint32_t seen = 0;  // the last rescan that found the file where it was
  };
  struct Found;

  MailStore(std::string home, std::vector<rt::Ref<MailAccount>> accounts);

  // Under a new unique name, or under `keptName` with the instant it was first stored.
  Outcome<rt::Ref<Message>> storeBytes(std::string bytes, MessageLayout layout, Mailbox* into,
                                       Message* existing, const Entry* keptName = nullptr,
                                       const std::string& keptID = {});
  std::string withMessageID(std::string_view bytes, const MessageLayout& layout);
  // A file found that the store does not know as it is now: what reading it gave.
  struct Reading {
    const Found* found;
    double storedAt;
    rt::Ref<Message> message;  // null when it is no message (or was refused before)
    std::string reason;        // why it is none, when refused now
    bool refused;
  };
  // The files of a mailbox.
  std::vector<Found> filesIn(Mailbox* mailbox) const;
  void addFilesIn(Mailbox* mailbox, std::vector<Found>& found) const;
  // Brings the entries of a mailbox read on demand up to its folder (all of its files, or the
  // one of `onlyID`), reading the files the store does not hold.
  void readFolder(Mailbox* mailbox, std::optional<std::string_view> onlyID) const;
  // Lets go of the entries in Sent or in no mailbox that nobody else holds, their set dates
  // written first.
  void letGoUnheld();
  bool keepDates(const std::string& id, const Entry& entry);
  static double storedAtOf(const Found& found);
  static std::string refusalKey(const Found& found);
  // Reads the files of the readings, several at once; touches nothing of the store.
  void readAll(std::vector<Reading>& readings) const;
  using KeptDates = std::unordered_map<std::string, std::pair<double, double>>;
  static KeptDates readKeptDates(const Mailbox* mailbox);
  // `dates`: those kept for the mailbox, for an object read afresh.
  void take(const Reading& reading, const KeptDates* dates = nullptr) const;
  // The message's file is gone: the object stays, in no mailbox.
  void detach(const std::string& id, Entry& entry) const;
  // With mutex_ held: whether the mailbox's folders may be used, checked anew (and a change
  // logged) at every rescan.
  bool usable(Mailbox* mailbox) const { return !unusable_.contains(mailbox); }
  void checkFolders();
  void removeStaleTemporaryFiles(Mailbox* mailbox);
  Outcome<> noted(Outcome<> written);

  std::string home_;
  std::vector<rt::Ref<MailAccount>> accounts_;  // fixed once open
  mutable std::mutex mutex_;
  // What the store holds in memory: reading Sent for a caller changes what it holds, not what
  // the store says, so the readers are const.
  // Looked up by the views of a listing's names, without a string made for each.
  struct IDHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const noexcept {
      return std::hash<std::string_view>{}(id);
    }
  };
  mutable std::unordered_map<std::string, Entry, IDHash, std::equal_to<>>
      entries_;  // by stable identifier
  // The entries that letGoUnheld looks at: in Sent or in no mailbox.
  mutable std::unordered_set<std::string> droppable_;
  // Path and inode of files that are no message.
  mutable std::unordered_set<std::string> refusedFiles_;
  std::unordered_map<Mailbox*, std::string> unusable_;  // and why
  std::optional<std::string> writeFailure_;
  std::uint32_t rescans_ = 0;
};

}  // namespace host
