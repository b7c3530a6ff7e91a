#include "host/store/MailStore.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "host/store/AccountConfiguration.h"
#include "host/store/AtomicFile.h"
#include "host/store/MaildirNames.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSString.h"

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

// What a person sent they have seen: a file filed into Sent carries the maildir flag S, the
// flags kept in their order.
std::string withSeenFlag(std::string name) {
  std::size_t info = name.find(std::string(emptyMaildirInfo));
  if (info == std::string::npos) return name;
  std::size_t flags = info + emptyMaildirInfo.size();
  if (name.find('S', flags) != std::string::npos) return name;
  std::size_t at = flags;
  while (at < name.size() && name[at] < 'S') ++at;
  return name.insert(at, 1, 'S');
}

// A file in `to` that holds the unique name already: the name it would take, the name it has
// (flags aside), or the same in new/.
std::optional<std::string> takenIn(Mailbox* to, const std::string& target,
                                   const std::string& current) {
  std::string name = fileName(current);
  for (const std::string& path : {target, to->part("cur") + "/" + maildirCurName(name),
                                  to->part("new") + "/" + std::string(maildirUniqueName(name))})
    if (statOf(path)) return path;
  return std::nullopt;
}

bool sameFileSystem(const std::string& file, const std::string& folder) {
  std::optional<struct stat> a = statOf(file), b = statOf(folder);
  return !a || !b || a->st_dev == b->st_dev;
}

// A rename cannot cross file systems: the file is written anew through the mailbox's tmp/,
// flushed and renamed into place (keeping its time) before the old one is removed, so a crash
// leaves it in one place or in both, never in neither.
Outcome<> copyFileDurably(const std::string& from, const std::string& to,
                          const std::string& tmpFolder) {
  std::optional<std::string> bytes = FileContents::read(from);
  if (!bytes) return failure("cannot read " + from);
  std::optional<struct stat> info = statOf(from);
  if (Outcome<> written = writeFileAtomically(
          to, *bytes, tmpFolder, info ? std::optional(modificationSince1970(*info)) : std::nullopt);
      !written)
    return written;
  return removeFileDurably(from);
}

bool hasField(const MessageLayout& layout, std::string_view name) {
  return std::any_of(layout.fields.begin(), layout.fields.end(),
                     [&](const HeaderField& field) { return sameHeaderName(field.name, name); });
}

}  // namespace

struct MailStore::Found {
  Mailbox* mailbox;
  std::string file;
  std::string id;
  ino_t inode;
};

MailStore::MailStore(std::vector<rt::Ref<MailAccount>> accounts) : accounts_(std::move(accounts)) {}

MailStore::~MailStore() = default;

Outcome<std::unique_ptr<MailStore>> MailStore::open(const std::string& home) {
  std::vector<rt::Ref<MailAccount>> accounts;
  for (const rt::Ref<NSDictionary>& settings : configuredAccounts()) {
    auto account = MailAccount::make(settings, accountFolder(home, settings));
    if (!account) return failure("the host has no classes for its accounts and mailboxes");
    for (MailboxKind kind : everyMailboxKind)
      if (Outcome<> made = account->mailbox(kind)->makeFolders(); !made) return made.failed();
    accounts.push_back(account);
  }
  std::unique_ptr<MailStore> store(new MailStore(std::move(accounts)));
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
  MessageReading reading = readMessage(bytes);
  if (!reading) return failure("not a message: " + reading.reason());
  std::lock_guard lock(mutex_);
  return storeBytes(std::string(bytes), std::move(*reading), into, nullptr);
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

Outcome<rt::Ref<Message>> MailStore::storeBytes(std::string bytes, MessageLayout layout,
                                                Mailbox* into, Message* existing) {
  if (!into) return failure("there is no such mailbox");
  if (into->kind() == MailboxKind::outbox && !hasField(layout, "Message-ID")) {
    bytes = withMessageID(bytes, layout);
    layout = readMessage(bytes).value();
  }
  std::string id = newMaildirName();
  double storedAt = *instantOfMaildirName(id);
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

  std::string file = into->part("cur") + "/" + id + std::string(emptyMaildirInfo);
  if (Outcome<> written = writeFileAtomically(file, bytes, into->part("tmp")); !written)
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
  std::string id = found->first;
  std::string name = maildirCurName(fileName(entry.file));
  if (to->kind() == MailboxKind::sent) name = withSeenFlag(name);
  std::string target = to->part("cur") + "/" + name;
  bool filedBefore = false;
  if (std::optional<std::string> taken = takenIn(to, target, entry.file)) {
    // The same bytes are this message, put there before (by a copy cut short, say): only the
    // file it moves from goes. Other bytes are another message, and this one takes a fresh name
    // that keeps its instant, and so its place in the order.
    std::optional<std::string> there = FileContents::read(*taken);
    filedBefore = there && there == FileContents::read(entry.file);
    if (filedBefore) {
      target = *taken;
    } else {
      id += "-" + newMaildirName();
      target = to->part("cur") + "/" + id + name.substr(name.find(maildirInfoSeparator));
    }
  }
  if (Outcome<> moved = filedBefore ? removeFileDurably(entry.file)
                        : sameFileSystem(entry.file, to->part("cur"))
                            ? moveFileDurably(entry.file, target)
                            : copyFileDurably(entry.file, target, to->part("tmp"));
      !moved)
    return moved;
  std::optional<struct stat> info = statOf(target);
  Entry filed = std::move(entry);
  filed.file = target;
  filed.mailbox = to;
  filed.inode = info ? info->st_ino : filed.inode;
  if (id != found->first) entries_.erase(found);
  message->settle(id, target, to);
  entries_[id] = std::move(filed);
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
  std::optional<std::string> bytes = FileContents::read(entry.file);
  if (!bytes) return failure("cannot read " + entry.file);
  MessageReading reading = readMessage(*bytes);
  if (!reading) return failure("not a message: " + reading.reason());
  if (hasField(*reading, "Message-ID")) return {};
  std::string rewritten = withMessageID(*bytes, *reading);
  MessageLayout layout = readMessage(rewritten).value();
  if (Outcome<> written = writeFileAtomically(entry.file, rewritten, entry.mailbox->part("tmp"));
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
      for (const char* part : {"cur", "new"}) {
        std::string folder = mailbox->part(part);
        DIR* listing = ::opendir(folder.c_str());
        if (!listing) continue;
        while (const dirent* item = ::readdir(listing)) {
          if (item->d_name[0] == '.') continue;
          std::string file = folder + "/" + item->d_name;
          bool regular = item->d_type == DT_REG;
          if (item->d_type == DT_UNKNOWN) {
            std::optional<struct stat> info = statOf(file);
            regular = info && S_ISREG(info->st_mode);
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

rt::Ref<Message> MailStore::readFile(const Found& found, double storedAt) {
  std::string key = found.file + "#" + std::to_string(found.inode);
  if (refusedFiles_.contains(key)) return nullptr;
  std::optional<std::string> bytes = FileContents::read(found.file);
  MessageReading reading = bytes ? readMessage(*bytes) : failure("it cannot be read");
  if (reading) return Message::make(std::move(*reading), storedAt);
  refusedFiles_.insert(key);
  NSLog("Mail store: %s is left out: %s", found.file, reading.reason());
  return nullptr;
}

}  // namespace host
