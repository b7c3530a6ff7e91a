/*
 * Keeps the open entries in a map and mirrors changes to them as lines appended to the journal
 * file. The constructor replays the file into the map, and recordAccepted and recordFiled change
 * both, while forget changes the map alone. compact then brings the file back to what the map
 * holds. Flags remember whether the file has content and whether it ends inside a line, so that
 * append and compact need not read it again.
 */
#include "host/delivery/AcceptanceJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/store/AtomicFile.h"
#include "platform/foundation/FileContents.h"

namespace host {
namespace {

constexpr std::string_view acceptedWord = "accepted";
constexpr std::string_view filedWord = "filed";

Failure systemFailure(const std::string& what, int error) {
  return failure(what + ": " + std::strerror(error));
}

// The percent sign is escaped as well, or a name that really contains "%09" would be read back as
// a tab. A tab itself becomes "%09".
std::string escaped(std::string_view field) {
  std::string text;
  for (char c : field) {
    if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
      text += code;
    } else {
      text += c;
    }
  }
  return text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes escaped: "%25" gives 37, "%". A percent sign without two upper-case hex digits after it
// is kept as it stands.
std::string unescaped(std::string_view field) {
  std::string text;
  for (std::size_t at = 0; at < field.size(); ++at) {
    if (field[at] == '%' && at + 2 < field.size()) {
      int high = hexDigit(field[at + 1]), low = hexDigit(field[at + 2]);
      if (high >= 0 && low >= 0) {
        text += static_cast<char>(high * 16 + low);
        at += 2;
        continue;
      }
    }
    text += field[at];
  }
  return text;
}

// Splits at each tab and keeps empty fields, so a line always gives at least one. The views point
// into `line` and last no longer than its text.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// Writes the digest before the Message-ID, the reverse of their order in Entry; the constructor
// swaps them back.
std::string acceptedLine(const AcceptanceJournal::Entry& entry) {
  return std::string(acceptedWord) + "\t" + escaped(entry.name) + "\t" + escaped(entry.digest) +
         "\t" + escaped(entry.messageID) + "\n";
}

}  // namespace

std::string acceptanceJournalPath(const std::string& home) {
  return home + "/Library/Mail/AcceptedMessages.journal";
}

// Replays the lines in order. Those with another word or number of fields are passed over.
AcceptanceJournal::AcceptanceJournal(std::string path) : path_(std::move(path)) {
  std::optional<std::string> text = FileContents::read(path_);
  if (!text || text->empty()) return;
  holdsLines_ = true;
  std::string_view rest = *text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      needsLineBreak_ = true;  // the last line was cut short: it never counted
      break;
    }
    std::vector<std::string_view> fields = fieldsOf(rest.substr(0, end));
    rest.remove_prefix(end + 1);
    if (fields.size() == 4 && fields[0] == acceptedWord) {
      Entry entry{unescaped(fields[1]), unescaped(fields[3]), unescaped(fields[2])};
      std::string name = entry.name;
      // A name accepted again replaces its entry and takes a new number, so it moves to the end of
      // the order.
      open_[name] = {++sequence_, std::move(entry)};
    } else if (fields.size() == 2 && fields[0] == filedWord) {
      open_.erase(unescaped(fields[1]));
    }
  }
}

AcceptanceJournal::~AcceptanceJournal() {
  if (fd_ >= 0) ::close(fd_);
}

std::vector<AcceptanceJournal::Entry> AcceptanceJournal::open() const {
  // The map is ordered by name, so pointers to its entries are sorted by sequence number and the
  // entries copied only afterwards.
  std::vector<const std::pair<std::uint64_t, Entry>*> held;
  for (const auto& [name, entry] : open_) held.push_back(&entry);
  std::sort(held.begin(), held.end(), [](auto* a, auto* b) { return a->first < b->first; });
  std::vector<Entry> entries;
  for (const auto* entry : held) entries.push_back(entry->second);
  return entries;
}

std::optional<AcceptanceJournal::Entry> AcceptanceJournal::find(const std::string& name) const {
  auto found = open_.find(name);
  if (found == open_.end()) return std::nullopt;
  return found->second.second;
}

Outcome<> AcceptanceJournal::recordAccepted(const Entry& entry) {
  Outcome<> written = append(acceptedLine(entry), true);
  // Kept open in memory even when the line could not be written: this process must not send it
  // again either.
  open_[entry.name] = {++sequence_, entry};
  return written;
}

void AcceptanceJournal::recordFiled(const std::string& name) {
  // A name that is not open writes no line, so repeated calls add nothing to the file.
  if (!open_.erase(name)) return;
  (void)append(std::string(filedWord) + "\t" + escaped(name) + "\n", false);
}

void AcceptanceJournal::forget(const std::string& name) {
  // The file still has the "accepted" line, so the entry opens again at the next reading unless
  // compact has run.
  open_.erase(name);
}

Outcome<> AcceptanceJournal::compact() {
  if (!holdsLines_) return {};
  // The next append must open the file afresh, as this descriptor could still refer to the one
  // replaced below.
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (open_.empty()) {
    // The file stays, empty: making it again would cost a flush of its folder at the next
    // delivery. An emptying lost in a crash leaves lines that say no more than nothing does.
    if (::truncate(path_.c_str(), 0) != 0 && errno != ENOENT)
      return systemFailure("cannot empty " + path_, errno);
  } else {
    std::string text;
    for (const Entry& entry : open()) text += acceptedLine(entry);
    if (Outcome<> written = writeFileAtomically(path_, text, folderOf(path_)); !written)
      return written;
  }
  holdsLines_ = !open_.empty();
  needsLineBreak_ = false;
  return {};
}

Outcome<> AcceptanceJournal::append(const std::string& line, bool flush) {
  bool made = false;
  if (fd_ < 0) {
    // Asked before opening, since afterwards the file exists either way.
    made = ::access(path_.c_str(), F_OK) != 0;
    fd_ = FileContents::openRegular(path_, true);
    if (fd_ < 0) return systemFailure("cannot open " + path_, errno);
  }
  // Ends the cut line first; otherwise the new entry would run on from it and be lost with it.
  std::string text = needsLineBreak_ ? "\n" + line : line;
  if (!FileContents::writeAll(fd_, text)) return systemFailure("cannot write " + path_, errno);
  needsLineBreak_ = false;
  holdsLines_ = true;
  if (!flush) return {};
  if (::fdatasync(fd_) != 0) return systemFailure("cannot flush " + path_, errno);
  // A new file's name lives in its folder, which needs its own flush for the file to be found
  // after a crash.
  if (made) return flushFolder(folderOf(path_));
  return {};
}

}  // namespace host
