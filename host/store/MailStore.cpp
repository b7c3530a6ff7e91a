#include "host/store/MailStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "host/store/AccountConfiguration.h"
#include "host/store/AtomicFile.h"
#include "host/store/MaildirNames.h"
#include "host/support/HomeFolders.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/TimeZoneRules.h"

namespace host {
namespace {

std::optional<struct stat> statOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info;
}

double modificationSince1970(const struct stat& info) {
  return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
}

std::string fileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Maildir readers may remove what a crashed writer left in tmp/ once it is this old.
constexpr double staleTemporaryAge = 36 * 3600;

// A queued message's Date says when it was queued, on the host's clock.
QueuedFields queuedFields(MailAccount* account) {
  double now = Clock::now();
  std::vector<std::string> addresses = account->emailAddresses();
  return {headerDateText(now + Clock::referenceDateFrom1970,
                         ProcessSettings::defaultTimeZone()->secondsFromGMT(now)),
          newMessageID(addresses.empty() ? "" : addresses.front())};
}

}  // namespace

struct MailStore::Found {
  Mailbox* mailbox;
  std::string file;
  std::string id;
  ino_t inode;
};

MailStore::MailStore(std::string home, std::vector<rt::Ref<MailAccount>> accounts)
    : home_(std::move(home)), accounts_(std::move(accounts)) {}

MailStore::~MailStore() = default;

Outcome<std::unique_ptr<MailStore>> MailStore::open(const std::string& home) {
  Outcome<std::vector<rt::Ref<NSDictionary>>> configured = configuredAccounts();
  if (!configured) return configured.failed();
  std::vector<rt::Ref<MailAccount>> accounts;
  for (const rt::Ref<NSDictionary>& settings : *configured) {
    auto account = MailAccount::make(settings, accountFolder(home, settings));
    if (!account) return failure("the host has no classes for its accounts and mailboxes");
    for (MailboxKind kind : everyMailboxKind)
      if (Outcome<> made = account->mailbox(kind)->makeFolders(); !made) return made.failed();
    accounts.push_back(account);
  }
  std::unique_ptr<MailStore> store(new MailStore(home, std::move(accounts)));
  {
    std::lock_guard lock(store->mutex_);
    store->checkFolders();
    for (const rt::Ref<MailAccount>& account : store->accounts_)
      for (MailboxKind kind : everyMailboxKind)
        if (store->usable(account->mailbox(kind)))
          store->removeStaleTemporaryFiles(account->mailbox(kind));
  }
  store->rescan();
  return store;
}

MailStore* MailStore::shared() {
  return setShared(nullptr);
}

MailStore* MailStore::setShared(std::unique_ptr<MailStore> store) {
  // Never destroyed: the objects of every store set here live as long as the process.
  static auto* kept = new std::vector<std::unique_ptr<MailStore>>;
  static auto* mutex = new std::mutex;
  std::lock_guard lock(*mutex);
  if (store) kept->push_back(std::move(store));
  return kept->empty() ? nullptr : kept->back().get();
}

Mailbox* MailStore::mailboxWithID(std::string_view identifier) const {
  for (const rt::Ref<MailAccount>& account : accounts_)
    for (MailboxKind kind : everyMailboxKind)
      if (account->mailbox(kind)->identifier() == identifier) return account->mailbox(kind);
  return nil;
}

Outcome<rt::Ref<Message>> MailStore::importMessage(std::string_view bytes, Mailbox* into) {
  Outcome<AcceptedMessage> accepted = acceptMessage(bytes);
  if (!accepted) return failure("not a message: " + accepted.reason());
  std::lock_guard lock(mutex_);
  return storeBytes(std::move(accepted->bytes), std::move(accepted->layout), into, nullptr);
}

Outcome<> MailStore::storeMessage(Message* message, Mailbox* into) {
  std::lock_guard lock(mutex_);
  if (!message->stableID().empty()) return failure("the message is stored already");
  std::optional<std::string> bytes = message->rawBytes();
  MessageReading reading = readMessage(bytes.value_or(""));
  if (!reading) return failure("not a message: " + reading.reason());
  Outcome<rt::Ref<Message>> stored =
      storeBytes(std::move(*bytes), std::move(*reading), into, message);
  if (!stored) return stored.failed();
  return {};
}

Outcome<> MailStore::storeMessageReplacing(Message* message, Mailbox* into, Message* replaced) {
  std::lock_guard lock(mutex_);
  if (!message->stableID().empty()) return failure("the message is stored already");
  auto found = entries_.find(replaced->stableID());
  if (found == entries_.end() || !found->second.mailbox)
    return failure("the message it replaces is in no mailbox");
  std::optional<std::string> bytes = message->rawBytes();
  MessageReading reading = readMessage(bytes.value_or(""));
  if (!reading) return failure("not a message: " + reading.reason());
  const std::string id = found->first;
  const Entry old = found->second;
  Outcome<rt::Ref<Message>> stored =
      storeBytes(std::move(*bytes), std::move(*reading), into, message, &old, id);
  if (!stored) return stored.failed();
  if (old.message.get() != message) old.message->settle("", "", nullptr);
  if (old.file != entries_[id].file)
    if (Outcome<> removed = removeFileDurably(old.file); !removed)
      NSLog("Mail store: the old copy %s stays beside its new version: %s", old.file,
            removed.reason());
  return {};
}

Outcome<rt::Ref<Message>> MailStore::storeBytes(std::string bytes, MessageLayout layout,
                                                Mailbox* into, Message* existing,
                                                const Entry* keptName, const std::string& keptID) {
  if (!into) return failure("there is no such mailbox");
  if (auto refused = unusable_.find(into); refused != unusable_.end())
    return failure(refused->second);
  if (into->kind() == MailboxKind::outbox) {
    AcceptedMessage queued =
        queuedForm({std::move(bytes), std::move(layout)}, queuedFields(defaultAccount()));
    bytes = std::move(queued.bytes);
    layout = std::move(queued.layout);
  }
  std::string id = keptName ? keptID : newMaildirName();
  double storedAt = keptName ? keptName->storedAt : *instantOfMaildirName(id);
  rt::Ref<Message> message = existing;
  if (existing) {
    existing->replaceHeaders(MessageHeaders::make(layout.fields, layout.lineBreak));
    std::optional<std::string> date = existing->headerFields()->firstValue("Date");
    existing->setDateSentTimeIntervalSince1970(date ? headerDateSince1970(*date).value_or(storedAt)
                                                    : storedAt);
    existing->setDateReceivedTimeIntervalSince1970(storedAt);
  } else {
    message = Message::make(layout, storedAt);
  }
  if (!message) return failure("the host has no class for messages");

  // A kept name keeps its flags too.
  std::string file =
      into->part("cur") + "/" +
      (keptName ? maildirCurName(fileName(keptName->file)) : id + std::string(emptyMaildirInfo));
  if (Outcome<> written = noted(writeFileAtomically(file, bytes, into->part("tmp"))); !written)
    return written.failed();
  std::optional<struct stat> info = statOf(file);
  message->settle(id, file, into);
  entries_[id] = Entry{message, into, file, info ? info->st_ino : 0, storedAt};
  return message;
}

std::string MailStore::withMessageID(std::string_view bytes, const MessageLayout& layout) {
  std::vector<std::string> addresses = defaultAccount()->emailAddresses();
  return withMessageIDField(bytes, layout,
                            newMessageID(addresses.empty() ? "" : addresses.front()));
}

std::vector<rt::Ref<Message>> MailStore::messagesIn(Mailbox* mailbox) const {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<const std::string*, const Entry*>> held;
  for (const auto& [id, entry] : entries_)
    if (mailbox && entry.mailbox == mailbox) held.emplace_back(&id, &entry);
  std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) {
    if (a.second->storedAt != b.second->storedAt) return a.second->storedAt < b.second->storedAt;
    return *a.first < *b.first;
  });
  std::vector<rt::Ref<Message>> messages;
  messages.reserve(held.size());
  for (const auto& [id, entry] : held) messages.push_back(entry->message);
  return messages;
}

rt::Ref<Message> MailStore::messageWithID(std::string_view id) const {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(std::string(id));
  if (found == entries_.end() || !found->second.mailbox) return nullptr;
  return found->second.message;
}

Outcome<> MailStore::moveMessage(Message* message, Mailbox* to) {
  if (!to) return failure("there is no such mailbox");
  std::lock_guard lock(mutex_);
  auto found = entries_.find(message->stableID());
  if (found == entries_.end() || !found->second.mailbox)
    return failure("the message is in no mailbox");
  Entry& entry = found->second;
  if (entry.mailbox == to) return {};
  if (auto refused = unusable_.find(to); refused != unusable_.end())
    return failure(refused->second);
  std::string target = to->part("cur") + "/" + maildirCurName(fileName(entry.file));
  if (Outcome<> moved = moveFileDurably(entry.file, target); !moved) return moved;
  entry.file = target;
  entry.mailbox = to;
  message->settle(found->first, target, to);
  return {};
}

Outcome<> MailStore::removeMessage(Message* message) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(message->stableID());
  if (found == entries_.end() || !found->second.mailbox)
    return failure("the message is in no mailbox");
  if (Outcome<> removed = removeFileDurably(found->second.file); !removed) return removed;
  detach(found->first, found->second);
  return {};
}

Outcome<> MailStore::addMessageIDIfMissing(Message* message) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(message->stableID());
  if (found == entries_.end() || !found->second.mailbox)
    return failure("the message is in no mailbox");
  Entry& entry = found->second;
  std::optional<std::string> bytes = FileContents::read(entry.file, false);
  if (!bytes) return failure("cannot read " + entry.file);
  MessageReading reading = readMessage(*bytes);
  if (!reading) return failure("not a message: " + reading.reason());
  if (hasValue(*reading, "Message-ID")) return {};
  std::string rewritten = withMessageID(*bytes, *reading);
  MessageLayout layout = readMessage(rewritten).value();
  if (Outcome<> written =
          noted(writeFileAtomically(entry.file, rewritten, entry.mailbox->part("tmp")));
      !written)
    return written;
  std::optional<struct stat> info = statOf(entry.file);
  entry.inode = info ? info->st_ino : 0;
  message->replaceHeaders(MessageHeaders::make(std::move(layout.fields), layout.lineBreak));
  return {};
}

std::vector<MailStore::Found> MailStore::filesOnDisk() const {
  std::vector<Found> found;
  for (const rt::Ref<MailAccount>& account : accounts_)
    for (MailboxKind kind : everyMailboxKind) {
      Mailbox* mailbox = account->mailbox(kind);
      if (!usable(mailbox)) continue;
      for (const char* part : {"cur", "new"}) {
        std::string folder = mailbox->part(part);
        DIR* listing = ::opendir(folder.c_str());
        if (!listing) continue;
        while (const dirent* item = ::readdir(listing)) {
          if (item->d_name[0] == '.') continue;
          std::string file = folder + "/" + item->d_name;
          bool regular = item->d_type == DT_REG;
          if (item->d_type == DT_UNKNOWN) {
            struct stat info {};
            regular = ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
          }
          if (regular)
            found.push_back(
                {mailbox, file, std::string(maildirUniqueName(fileName(file))), item->d_ino});
        }
        ::closedir(listing);
      }
    }
  return found;
}

void MailStore::rescan() {
  std::lock_guard lock(mutex_);
  for (const rt::Ref<MailAccount>& account : accounts_)
    for (MailboxKind kind : everyMailboxKind) account->mailbox(kind)->hasFolders();
  checkFolders();
  std::vector<Found> found = filesOnDisk();
  // A file that another process copied instead of moving has two names; the message is listed
  // once, where the store had it, else where it was found first.
  std::unordered_map<std::string, const Found*> chosen;
  for (const Found& file : found) {
    auto [place, fresh] = chosen.emplace(file.id, &file);
    if (fresh) continue;
    auto known = entries_.find(file.id);
    if (known != entries_.end() && known->second.file == file.file) place->second = &file;
  }
  for (auto& [id, entry] : entries_)
    if (entry.mailbox && !chosen.contains(id)) detach(id, entry);
  for (const auto& [id, file] : chosen) take(*file);
}

void MailStore::take(const Found& found) {
  auto known = entries_.find(found.id);
  if (known != entries_.end() && known->second.inode == found.inode) {
    Entry& entry = known->second;
    if (entry.file != found.file) {
      entry.file = found.file;
      entry.mailbox = found.mailbox;
      entry.message->settle(found.id, found.file, found.mailbox);
    }
    return;
  }
  // A file that another program named has no instant in its name; it counts as stored when it
  // was last written.
  std::optional<double> named = instantOfMaildirName(found.id);
  std::optional<struct stat> info = named ? std::nullopt : statOf(found.file);
  double storedAt = named ? *named : info ? modificationSince1970(*info) : 0;
  rt::Ref<Message> message = readFile(found, storedAt);
  if (!message) {
    if (known != entries_.end()) detach(found.id, known->second);
    return;
  }
  if (known != entries_.end()) {
    // The same name, written anew by another process: the same object, with what it now says.
    known->second.message->replaceHeaders(message->headerFields());
    message = known->second.message;
  }
  message->settle(found.id, found.file, found.mailbox);
  entries_[found.id] = Entry{message, found.mailbox, found.file, found.inode, storedAt};
}

void MailStore::detach(const std::string& id, Entry& entry) {
  entry.mailbox = nullptr;
  entry.file.clear();
  entry.message->settle(id, "", nullptr);
}

std::optional<std::string> MailStore::takeWriteFailure() {
  std::lock_guard lock(mutex_);
  return std::exchange(writeFailure_, std::nullopt);
}

Outcome<> MailStore::noted(Outcome<> written) {
  if (!written) writeFailure_ = written.reason();
  return written;
}

void MailStore::checkFolders() {
  for (const rt::Ref<MailAccount>& account : accounts_)
    for (MailboxKind kind : everyMailboxKind) {
      Mailbox* mailbox = account->mailbox(kind);
      // A missing folder is the store's ordinary "no folders" state, not a refusal.
      if (!mailbox->hadFolders()) {
        unusable_.erase(mailbox);
        continue;
      }
      Outcome<> safe = checkMaildir(home_, mailbox->folder());
      if (safe) {
        unusable_.erase(mailbox);
        continue;
      }
      mailbox->markUnusable();
      auto [place, fresh] = unusable_.try_emplace(mailbox, safe.reason());
      if (fresh || place->second != safe.reason()) {
        place->second = safe.reason();
        NSLog("Mail store: the mailbox %s is left alone: %s", mailbox->identifier().c_str(),
              safe.reason().c_str());
      }
    }
}

void MailStore::removeStaleTemporaryFiles(Mailbox* mailbox) {
  std::string folder = mailbox->part("tmp");
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return;
  double before = Clock::now() + Clock::referenceDateFrom1970 - staleTemporaryAge;
  while (const dirent* item = ::readdir(listing)) {
    if (item->d_name[0] == '.' && (item->d_name[1] == 0 || std::string_view(item->d_name) == ".."))
      continue;
    struct stat info {};
    if (::fstatat(::dirfd(listing), item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode) || modificationSince1970(info) >= before) continue;
    if (::unlinkat(::dirfd(listing), item->d_name, 0) == 0)
      NSLog("Mail store: removed %s/%s, left unfinished in tmp/ for more than 36 hours", folder,
            item->d_name);
  }
  ::closedir(listing);
}

rt::Ref<Message> MailStore::readFile(const Found& found, double storedAt) {
  std::string key = found.file + "#" + std::to_string(found.inode);
  if (refusedFiles_.contains(key)) return nullptr;
  std::optional<std::string> bytes = FileContents::read(found.file, false);
  MessageReading reading = bytes ? readMessage(*bytes) : failure("it cannot be read");
  if (reading) return Message::make(std::move(*reading), storedAt);
  refusedFiles_.insert(key);
  NSLog("Mail store: %s is left out: %s", found.file, reading.reason());
  return nullptr;
}

}  // namespace host
