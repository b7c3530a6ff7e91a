/*
 * Answers the current instant from one of three sources, chosen by a process-wide atomic mode: the
 * system clock, a virtual instant in memory, or a word in a mapped file. A switch to the virtual
 * or shared source stores its value before the mode with release order, and now() loads the mode
 * first with acquire order, so a reader that sees the new mode also finds a value behind it. Holds
 * are a counted gate that advanceTo waits on before it moves the virtual instant. SharedFile is
 * the writing end of the word that useShared maps.
 */
#include "platform/foundation/Clock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

enum class Mode { real, virtualClock, shared };

std::atomic<Mode> mode{Mode::real};
std::atomic<double> virtualNow{0.0};
// The instant word of the shared clock file's mapping. Mappings are never undone: another
// thread may be reading one while the process turns to another clock.
std::atomic<const std::uint64_t*> sharedWord{nullptr};

// The shared clock file's record: the magic, then the instant word.
constexpr char magic[8] = {'D', 'F', 'C', 'L', 'O', 'C', 'K', '1'};
constexpr std::size_t recordSize = 16;
// The magic fills bytes 0 to 7 and the instant bytes 8 to 15. mmap answers a page-aligned address,
// so a word at offset 8 has the alignment that atomic_ref requires.
constexpr std::size_t instantOffset = 8;

static_assert(std::atomic_ref<std::uint64_t>::is_always_lock_free,
              "a shared clock needs lock-free 64-bit atomics, which work across processes");
static_assert(sizeof(double) == sizeof(std::uint64_t));

// Lock-free atomics work on memory that several processes map. A load writes nothing, so the
// reader's mapping can stay read-only.
double loadInstant(const std::uint64_t* word) {
  std::atomic_ref<std::uint64_t> shared(*const_cast<std::uint64_t*>(word));
  return std::bit_cast<double>(shared.load(std::memory_order_acquire));
}

void storeInstant(std::uint64_t* word, double instant) {
  std::atomic_ref<std::uint64_t>(*word).store(std::bit_cast<std::uint64_t>(instant),
                                              std::memory_order_release);
}

// Never destroyed: a worker may still let go of its hold while the process exits.
struct Holds {
  std::mutex mutex;
  std::condition_variable ended;
  int count = 0;
};
Holds& holds() {
  static auto* const made = new Holds;
  return *made;
}

// A system time of 978307260 seconds since 1970 comes out as 60, one minute after the reference
// date.
double realNow() {
  using namespace std::chrono;
  double since1970 = duration<double>(system_clock::now().time_since_epoch()).count();
  return since1970 - Clock::referenceDateFrom1970;
}

// Reads errno, so it must be called before another system call can change it.
std::string lastError() {
  return std::strerror(errno);
}

}  // namespace

namespace Clock {

double now() {
  switch (mode.load(std::memory_order_acquire)) {
    case Mode::virtualClock:
      return virtualNow.load(std::memory_order_acquire);
    case Mode::shared:
      return loadInstant(sharedWord.load(std::memory_order_acquire));
    case Mode::real:
      break;
  }
  return realNow();
}

void useVirtual(double startInstant) {
  virtualNow.store(startInstant, std::memory_order_release);
  mode.store(Mode::virtualClock, std::memory_order_release);
}

void useReal() {
  mode.store(Mode::real, std::memory_order_release);
}

bool isVirtual() {
  return mode.load(std::memory_order_acquire) == Mode::virtualClock;
}

bool useShared(const std::string& path, std::string& reason) {
  int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    reason = lastError();
    return false;
  }
  struct stat info {};
  // Stays MAP_FAILED unless the whole chain below succeeds, so one test after the close covers
  // each failure. The size is checked before mapping because touching a mapped page of an empty
  // file raises SIGBUS. The mapping remains valid once the descriptor is closed.
  void* mapped = MAP_FAILED;
  if (::fstat(file, &info) != 0)
    reason = lastError();
  else if (!S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(recordSize))
    reason = "not a clock file";
  else if ((mapped = ::mmap(nullptr, recordSize, PROT_READ, MAP_SHARED, file, 0)) == MAP_FAILED)
    reason = lastError();
  ::close(file);
  if (mapped == MAP_FAILED) return false;
  if (std::memcmp(mapped, magic, sizeof magic) != 0) {
    ::munmap(mapped, recordSize);
    reason = "not a clock file";
    return false;
  }
  sharedWord.store(
      reinterpret_cast<const std::uint64_t*>(static_cast<char*>(mapped) + instantOffset),
      std::memory_order_release);
  // Comes last: a now() on another thread that met this mode with no word stored would read
  // through a null pointer.
  mode.store(Mode::shared, std::memory_order_release);
  return true;
}

bool isShared() {
  return mode.load(std::memory_order_acquire) == Mode::shared;
}

void advanceTo(double instant) {
  if (!isVirtual()) return;
  {
    // Blocks until the count is zero, so a thread must not call this during its own hold: it would
    // wait for itself.
    Holds& held = holds();
    std::unique_lock lock(held.mutex);
    held.ended.wait(lock, [&] { return held.count == 0; });
  }
  double current = virtualNow.load(std::memory_order_acquire);
  // A failed exchange reloads `current`, and the test runs again against the newer value. With 10
  // stored and 20 asked for, another thread that gets in first with 25 ends the loop, and 25
  // stays.
  while (instant > current &&
         !virtualNow.compare_exchange_weak(current, instant, std::memory_order_acq_rel)) {
  }
}

void advanceBy(double seconds) {
  // Zero, negative and NaN amounts all fail this test and move nothing.
  if (seconds > 0) advanceTo(virtualNow.load(std::memory_order_acquire) + seconds);
}

void hold() {
  Holds& held = holds();
  std::lock_guard lock(held.mutex);
  ++held.count;
}

void release() {
  Holds& held = holds();
  std::lock_guard lock(held.mutex);
  // Only the release that reaches zero wakes the waiters: after two holds, the first release
  // leaves 1 and advanceTo sleeps on. A release without its hold would take the count below zero
  // and upset that test.
  if (--held.count == 0) held.ended.notify_all();
}

// Fills and maps a temporary file before the rename, so a failure up to that point leaves the file
// at `path` untouched. The mapping belongs to the file and not to its name, so it remains good
// after the rename.
std::unique_ptr<SharedFile> SharedFile::create(const std::string& path, double instant,
                                               std::string& reason) {
  std::string made = path + ".XXXXXX";
  int file = ::mkostemp(made.data(), O_CLOEXEC);
  if (file < 0) {
    reason = lastError();
    return nullptr;
  }
  alignas(std::uint64_t) char record[recordSize];
  std::memcpy(record, magic, sizeof magic);
  std::uint64_t bits = std::bit_cast<std::uint64_t>(instant);
  std::memcpy(record + instantOffset, &bits, sizeof bits);
  void* mapped = MAP_FAILED;
  if (::fchmod(file, 0644) != 0 ||
      ::write(file, record, recordSize) != static_cast<ssize_t>(recordSize))
    reason = lastError();
  else if ((mapped = ::mmap(nullptr, recordSize, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)) ==
           MAP_FAILED)
    reason = lastError();
  else if (::rename(made.c_str(), path.c_str()) != 0) {
    reason = lastError();
    ::munmap(mapped, recordSize);
    // Marks the failure for the cleanup below, which then removes the temporary file.
    mapped = MAP_FAILED;
  }
  ::close(file);
  if (mapped == MAP_FAILED) {
    ::unlink(made.c_str());
    return nullptr;
  }
  return std::unique_ptr<SharedFile>(
      new SharedFile(reinterpret_cast<std::uint64_t*>(static_cast<char*>(mapped) + instantOffset)));
}

// munmap needs the start of the mapping, which lies 8 bytes before the word. The file itself stays
// on disk.
SharedFile::~SharedFile() {
  ::munmap(reinterpret_cast<char*>(word_) - instantOffset, recordSize);
}

double SharedFile::instant() const {
  return loadInstant(word_);
}

void SharedFile::advanceTo(double instant) {
  if (instant > loadInstant(word_)) storeInstant(word_, instant);
}

}  // namespace Clock
