#include "host/store/MailStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>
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

// Calls `each(name, inode, inNew)` for every regular file in cur/ and new/ of the mailbox.
template <typename Each>
void forEachFile(Mailbox* mailbox, Each each) {
  for (const char* part : {"cur", "new"}) {
    std::string folder = mailbox->part(part);
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) continue;
    while (const dirent* item = ::readdir(listing)) {
      if (item->d_name[0] == '.') continue;
      bool regular = item->d_type == DT_REG;
      if (item->d_type == DT_UNKNOWN) {
        struct stat info {};
        regular = ::fstatat(::dirfd(listing), item->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                  S_ISREG(info.st_mode);
      }
      if (regular) each(std::string_view(item->d_name), item->d_ino, part[0] == 'n');
    }
    ::closedir(listing);
  }
}

}  // namespace

// A rescan lists every file of the Outbox at every pass, beside the entries it already holds:
// the name alone is kept, and the path made only for a file that is read.
struct MailStore::Found {
  Mailbox* mailbox;
  std::string name;  // in the part of the maildir below
  ino_t inode;
  bool inNew;

  std::string_view id() const { return maildirUniqueName(name); }
  std::string file() const { return mailbox->part(inNew ? "new" : "cur") + "/" + name; }
  bool isWhere(const Message& message) const { return message.isAt(mailbox, inNew, name); }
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
  const std::string oldFile = old.message->path();
  Outcome<rt::Ref<Message>> stored =
      storeBytes(std::move(*bytes), std::move(*reading), into, message, &old, id);
  if (!stored) return stored.failed();
  if (old.message.get() != message) old.message->settle("", "", nullptr);
  if (!entries_[id].message->isAt(oldFile))
    if (Outcome<> removed = removeFileDurably(oldFile); !removed)
      NSLog("Mail store: the old copy %s stays beside its new version: %s", oldFile,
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
    existing->setStoredDates(date ? headerDateSince1970(*date).value_or(storedAt) : storedAt,
                             storedAt);
  } else {
    message = Message::make(layout, storedAt);
  }
  if (!message) return failure("the host has no class for messages");

  // A kept name keeps its flags too.
  std::string file = into->part("cur") + "/" +
                     (keptName ? maildirCurName(fileName(keptName->message->path()))
                               : id + std::string(emptyMaildirInfo));
  if (Outcome<> written = noted(writeFileAtomically(file, bytes, into->part("tmp"))); !written)
    return written.failed();
  std::optional<struct stat> info = statOf(file);
  message->settle(id, file, into);
  entries_[id] = Entry{message, into, info ? info->st_ino : 0, storedAt};
  if (readOnDemand(into)) droppable_.insert(id);
  return message;
}

std::string MailStore::withMessageID(std::string_view bytes, const MessageLayout& layout) {
  std::vector<std::string> addresses = defaultAccount()->emailAddresses();
  return withMessageIDField(bytes, layout,
                            newMessageID(addresses.empty() ? "" : addresses.front()));
}

std::vector<rt::Ref<Message>> MailStore::messagesIn(Mailbox* mailbox) const {
  std::lock_guard lock(mutex_);
  if (mailbox && readOnDemand(mailbox)) readFolder(mailbox, std::nullopt);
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
  if (found != entries_.end() && found->second.mailbox) return found->second.message;
  for (const rt::Ref<MailAccount>& account : accounts_)
    for (MailboxKind kind : everyMailboxKind) {
      Mailbox* mailbox = account->mailbox(kind);
      if (!readOnDemand(mailbox)) continue;
      readFolder(mailbox, id);
      found = entries_.find(std::string(id));
      if (found != entries_.end() && found->second.mailbox) return found->second.message;
    }
  return nullptr;
}

bool MailStore::readOnDemand(const Mailbox* mailbox) {
  return mailbox->kind() == MailboxKind::sent;
}

std::string MailStore::keptDatesFile(const Mailbox* mailbox) {
  return mailbox->folder() + "/dates";
}

std::size_t MailStore::messagesInMemory() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

Outcome<> MailStore::moveMessage(Message* message, Mailbox* to) {
  if (!to) return failure("there is no such mailbox");
  std::lock_guard lock(mutex_);
  auto found = entries_.find(message->stableID());
  if (found == entries_.end() || !found->second.mailbox)
    return failure("the message is in no mailbox");
  if (found->second.mailbox == to) return {};
  if (auto refused = unusable_.find(to); refused != unusable_.end())
    return failure(refused->second);
  // What earlier moves into Sent left behind goes before another one comes.
  if (readOnDemand(to)) {
    letGoUnheld();
    found = entries_.find(message->stableID());
  }
  Entry& entry = found->second;
  std::string id = found->first;
  const std::string from = entry.message->path();
  std::string name = maildirCurName(fileName(from));
  if (to->kind() == MailboxKind::sent) name = withSeenFlag(name);
  std::string target = to->part("cur") + "/" + name;
  bool filedBefore = false;
  if (std::optional<std::string> taken = takenIn(to, target, from)) {
    // The same bytes are this message, put there before (by a copy cut short, say): only the
    // file it moves from goes. Other bytes are another message, and this one takes a fresh name
    // that keeps its instant, and so its place in the order.
    std::optional<std::string> there = FileContents::read(*taken);
    filedBefore = there && there == FileContents::read(from);
    if (filedBefore) {
      target = *taken;
    } else {
      id += "-" + newMaildirName();
      target = to->part("cur") + "/" + id + name.substr(name.find(maildirInfoSeparator));
    }
  }
  if (Outcome<> moved = filedBefore ? removeFileDurably(from)
                        : sameFileSystem(from, to->part("cur"))
                            ? moveFileDurably(from, target)
                            : copyFileDurably(from, target, to->part("tmp"));
      !moved)
    return moved;
  std::optional<struct stat> info = statOf(target);
  Entry filed = std::move(entry);
  filed.mailbox = to;
  filed.inode = info ? info->st_ino : filed.inode;
  if (id != found->first) entries_.erase(found);
  message->settle(id, target, to);
  entries_[id] = std::move(filed);
  if (readOnDemand(to)) droppable_.insert(id);
  return {};
}

Outcome<> MailStore::removeMessage(Message* message) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(message->stableID());
  if (found == entries_.end() || !found->second.mailbox)
    return failure("the message is in no mailbox");
  if (Outcome<> removed = removeFileDurably(found->second.message->path()); !removed)
    return removed;
  detach(found->first, found->second);
  return {};
}

Outcome<> MailStore::addMessageIDIfMissing(Message* message) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(message->stableID());
  if (found == entries_.end() || !found->second.mailbox)
    return failure("the message is in no mailbox");
  Entry& entry = found->second;
  const std::string file = entry.message->path();
  std::optional<std::string> bytes = FileContents::read(file, false);
  if (!bytes) return failure("cannot read " + file);
  MessageReading reading = readMessage(*bytes);
  if (!reading) return failure("not a message: " + reading.reason());
  if (hasValue(*reading, "Message-ID")) return {};
  std::string rewritten = withMessageID(*bytes, *reading);
  MessageLayout layout = readMessage(rewritten).value();
  if (Outcome<> written = noted(writeFileAtomically(file, rewritten, entry.mailbox->part("tmp")));
      !written)
    return written;
  std::optional<struct stat> info = statOf(file);
  entry.inode = info ? info->st_ino : 0;
  message->replaceHeaders(MessageHeaders::make(std::move(layout.fields), layout.lineBreak));
  return {};
}

std::vector<MailStore::Found> MailStore::filesIn(Mailbox* mailbox) const {
  std::vector<Found> found;
  addFilesIn(mailbox, found);
  return found;
}

void MailStore::addFilesIn(Mailbox* mailbox, std::vector<Found>& found) const {
  if (!usable(mailbox)) return;
  forEachFile(mailbox, [&](std::string_view name, ino_t inode, bool inNew) {
    found.push_back({mailbox, std::string(name), inode, inNew});
  });
}

void MailStore::rescan() {
  std::lock_guard lock(mutex_);
  for (const rt::Ref<MailAccount>& account : accounts_)
    for (MailboxKind kind : everyMailboxKind) account->mailbox(kind)->hasFolders();
  checkFolders();
  letGoUnheld();
  // Most files are where the store holds them, as they were: those only mark their entry as
  // seen, and nothing is kept of them, so a rescan of a large Outbox needs no list of it.
  const std::uint32_t pass = ++rescans_;
  std::vector<Found> found;
  for (const rt::Ref<MailAccount>& account : accounts_)
    for (MailboxKind kind : everyMailboxKind) {
      Mailbox* mailbox = account->mailbox(kind);
      if (readOnDemand(mailbox) || !usable(mailbox)) continue;
      forEachFile(mailbox, [&](std::string_view name, ino_t inode, bool inNew) {
        auto known = entries_.find(maildirUniqueName(name));
        if (known != entries_.end() && known->second.inode == inode &&
            known->second.message->isAt(mailbox, inNew, name))
          known->second.seen = pass;
        else
          found.push_back({mailbox, std::string(name), inode, inNew});
      });
    }
  // A file that another process copied instead of moving has two names; the message is listed
  // once, where the store had it, else where it was found first.
  std::unordered_map<std::string_view, const Found*> chosen;
  for (const Found& file : found) {
    auto known = entries_.find(file.id());
    if (known == entries_.end() || known->second.seen != pass) chosen.emplace(file.id(), &file);
  }
  // Sent is not listed at every pass: a message held there is looked at by its own file. One that
  // left where the store had it may have gone there (moved by another process), so Sent is
  // listed when one did.
  std::vector<std::string> left;
  for (const auto& [id, entry] : entries_) {
    if (!entry.mailbox || entry.seen == pass || chosen.contains(id)) continue;
    if (readOnDemand(entry.mailbox) && usable(entry.mailbox)) {
      std::optional<struct stat> info = statOf(entry.message->path());
      if (info && info->st_ino == entry.inode) continue;
    }
    left.push_back(id);
  }
  std::vector<Found> elsewhere;
  if (!left.empty())
    for (const rt::Ref<MailAccount>& account : accounts_)
      for (MailboxKind kind : everyMailboxKind)
        if (readOnDemand(account->mailbox(kind))) addFilesIn(account->mailbox(kind), elsewhere);
  std::unordered_map<std::string_view, const Found*> arrived;
  for (const Found& file : elsewhere) {
    auto [place, fresh] = arrived.emplace(file.id(), &file);
    auto known = entries_.find(file.id());
    if (!fresh && known != entries_.end() && file.isWhere(*known->second.message))
      place->second = &file;
  }
  for (const std::string& id : left) {
    auto there = arrived.find(id);
    if (there != arrived.end())
      chosen.emplace(id, there->second);
    else
      detach(id, entries_.at(id));
  }
  // Files already known only change places; the others are read, all at once, and then taken
  // in the order they were found in.
  std::vector<Reading> readings;
  readings.reserve(chosen.size());
  for (const auto& [id, file] : chosen) {
    auto known = entries_.find(id);
    if (known != entries_.end() && known->second.inode == file->inode) {
      Entry& entry = known->second;
      if (!file->isWhere(*entry.message)) {
        entry.mailbox = file->mailbox;
        entry.message->settle(std::string(id), file->file(), file->mailbox);
        if (readOnDemand(file->mailbox)) droppable_.emplace(id);
      }
      continue;
    }
    readings.push_back({file, storedAtOf(*file), nullptr, {}, false});
  }
  readAll(readings);
  for (const Reading& reading : readings) take(reading);
}

void MailStore::readFolder(Mailbox* mailbox, std::optional<std::string_view> onlyID) const {
  std::vector<Found> found = filesIn(mailbox);
  if (onlyID) std::erase_if(found, [&](const Found& file) { return file.id() != *onlyID; });
  std::unordered_map<std::string_view, const Found*> chosen;
  for (const Found& file : found) {
    auto [place, fresh] = chosen.emplace(file.id(), &file);
    if (fresh) continue;
    auto known = entries_.find(file.id());
    if (known != entries_.end() && file.isWhere(*known->second.message)) place->second = &file;
  }
  // Every entry of a mailbox read on demand is among the droppable ones.
  std::vector<std::string> gone;
  for (const std::string& id : droppable_) {
    auto known = entries_.find(id);
    if (known != entries_.end() && known->second.mailbox == mailbox && !chosen.contains(id) &&
        (!onlyID || id == *onlyID))
      gone.push_back(id);
  }
  for (const std::string& id : gone) detach(id, entries_.at(id));
  std::vector<Reading> readings;
  readings.reserve(chosen.size());
  for (const auto& [id, file] : chosen) {
    auto known = entries_.find(id);
    if (known != entries_.end()) {
      Entry& entry = known->second;
      // A copy of a message that the store holds in another mailbox is listed there only.
      if (entry.mailbox && entry.mailbox != mailbox) continue;
      if (entry.inode == file->inode) {
        if (!file->isWhere(*entry.message)) {
          entry.mailbox = mailbox;
          entry.message->settle(std::string(id), file->file(), mailbox);
          droppable_.emplace(id);
        }
        continue;
      }
    }
    readings.push_back({file, storedAtOf(*file), nullptr, {}, false});
  }
  if (readings.empty()) return;
  KeptDates dates = readKeptDates(mailbox);
  readAll(readings);
  for (const Reading& reading : readings) take(reading, &dates);
}

void MailStore::letGoUnheld() {
  for (auto id = droppable_.begin(); id != droppable_.end();) {
    auto found = entries_.find(*id);
    bool forget = found == entries_.end();
    if (!forget) {
      const Entry& entry = found->second;
      if (entry.mailbox && !readOnDemand(entry.mailbox)) {
        forget = true;  // moved back where the store keeps every message
      } else if (entry.message->retainCount.load(std::memory_order_acquire) == 1 &&
                 (!entry.message->datesSet() || (entry.mailbox && keepDates(*id, entry)))) {
        // Nobody else holds the object, and nobody can get it but through the store, whose
        // mutex is held: letting it go is seen by no one. Set dates of a message in no mailbox
        // have nowhere to go, so such a message stays.
        entries_.erase(found);
        forget = true;
      }
    }
    id = forget ? droppable_.erase(id) : std::next(id);
  }
}

bool MailStore::keepDates(const std::string& id, const Entry& entry) {
  std::ostringstream line;
  line.precision(17);
  line << id << ' ' << entry.message->dateSentAsTimeIntervalSince1970() << ' '
       << entry.message->dateReceivedAsTimeIntervalSince1970() << '\n';
  std::string text = line.str();
  std::string file = keptDatesFile(entry.mailbox);
  int fd = openRegularNoFollow(file, O_WRONLY | O_APPEND | O_CREAT, 0600);
  bool written =
      fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0) ::close(fd);
  // The object stays in memory then, and with it the dates.
  if (!written) NSLog("Mail store: the dates set on %s cannot be kept in %s", id, file);
  return written;
}

MailStore::KeptDates MailStore::readKeptDates(const Mailbox* mailbox) {
  KeptDates dates;
  std::optional<std::string> text = FileContents::read(keptDatesFile(mailbox), false);
  if (!text) return dates;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    // The ID is what comes before the last two numbers.
    std::size_t second = line.rfind(' ');
    std::size_t first = second == std::string::npos || second == 0 ? std::string::npos
                                                                   : line.rfind(' ', second - 1);
    if (first == std::string::npos || first == 0) continue;
    char* end = nullptr;
    double sent = std::strtod(line.c_str() + first + 1, &end);
    if (end != line.c_str() + second) continue;
    double received = std::strtod(line.c_str() + second + 1, &end);
    if (end != line.c_str() + line.size()) continue;
    dates[line.substr(0, first)] = {sent, received};
  }
  return dates;
}

double MailStore::storedAtOf(const Found& found) {
  // A file that another program named has no instant in its name; it counts as stored when it
  // was last written.
  std::optional<double> named = instantOfMaildirName(found.id());
  if (named) return *named;
  std::optional<struct stat> info = statOf(found.file());
  return info ? modificationSince1970(*info) : 0;
}

void MailStore::take(const Reading& reading, const KeptDates* dates) const {
  const Found& found = *reading.found;
  const std::string id(found.id());
  auto known = entries_.find(id);
  if (!reading.message) {
    if (reading.refused) {
      refusedFiles_.insert(refusalKey(found));
      NSLog("Mail store: %s is left out: %s", found.file(), reading.reason);
    }
    if (known != entries_.end()) detach(id, known->second);
    return;
  }
  rt::Ref<Message> message = reading.message;
  if (known != entries_.end()) {
    // The same name, written anew by another process: the same object, with what it now says.
    known->second.message->replaceHeaders(message->headerFields());
    message = known->second.message;
  } else if (dates) {
    if (auto kept = dates->find(id); kept != dates->end())
      message->setStoredDates(kept->second.first, kept->second.second);
  }
  message->settle(id, found.file(), found.mailbox);
  entries_[id] = Entry{message, found.mailbox, found.inode, reading.storedAt};
  if (readOnDemand(found.mailbox)) droppable_.insert(id);
}

void MailStore::detach(const std::string& id, Entry& entry) const {
  entry.mailbox = nullptr;
  entry.message->settle(id, "", nullptr);
  droppable_.insert(id);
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

std::string MailStore::refusalKey(const Found& found) {
  return found.file() + "#" + std::to_string(found.inode);
}

void MailStore::readAll(std::vector<Reading>& readings) const {
  // A file refused before is not read again while it is the same file.
  std::vector<Reading*> pending;
  pending.reserve(readings.size());
  for (Reading& reading : readings)
    if (!refusedFiles_.contains(refusalKey(*reading.found))) pending.push_back(&reading);
  auto readOne = [](Reading& reading) {
    std::optional<std::string> bytes = FileContents::read(reading.found->file(), false);
    MessageReading read = bytes ? readMessage(*bytes) : failure("it cannot be read");
    if (read) {
      reading.message = Message::make(std::move(*read), reading.storedAt);
    } else {
      reading.refused = true;
      reading.reason = read.reason();
    }
  };
  // Reading and parsing a file is most of what opening a large mailbox costs, and one file's
  // reading does not depend on another's: a store of many files is read on several threads.
  constexpr std::size_t filesPerThread = 512;
  std::size_t threads = std::min<std::size_t>(
      {std::max(1u, std::thread::hardware_concurrency()), 8, pending.size() / filesPerThread});
  if (threads <= 1) {
    for (Reading* reading : pending) readOne(*reading);
    return;
  }
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < pending.size();)
      readOne(*pending[i]);
  };
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < threads; ++i) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace host
