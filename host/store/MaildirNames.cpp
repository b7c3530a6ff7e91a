/*
 * Makes the file names of stored messages and takes them apart. newMaildirName writes the instant
 * first and instantOfMaildirName reads it back; the other two functions cut off or supply the info
 * part. The only shared state here is an atomic counter.
 */
#include "host/store/MaildirNames.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Random.h"

namespace host {
namespace {

std::atomic<unsigned> nameSequence{0};

}  // namespace

std::string newMaildirName() {
  double now = Clock::now() + Clock::referenceDateFrom1970;
  double seconds = std::floor(now);
  int micro = std::clamp(static_cast<int>((now - seconds) * 1e6), 0, 999999);
  char buffer[128];
  // Zero padding gives the leading parts a fixed width, so text order follows time: 1700000000.25
  // begins "1700000000.M250000Q".
  std::snprintf(buffer, sizeof buffer, "%010lld.M%06dQ%08uP%dR%08x",
                static_cast<long long>(seconds), micro, ++nameSequence,
                static_cast<int>(::getpid()), arc4random());
  return buffer;
}

std::optional<double> instantOfMaildirName(std::string_view name) {
  std::size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  if (digits == 0) return std::nullopt;
  double instant = std::stod(std::string(name.substr(0, digits)));
  std::string_view rest = name.substr(digits);
  if (rest.starts_with(".M")) {
    std::size_t micro = 2;
    while (micro < rest.size() && std::isdigit(static_cast<unsigned char>(rest[micro]))) ++micro;
    // The digits count microseconds and are not decimals: ".M250000" adds 0.25, ".M5" only
    // 0.000005.
    if (micro > 2) instant += std::stod(std::string(rest.substr(2, micro - 2))) / 1e6;
  }
  return instant;
}

std::string_view maildirUniqueName(std::string_view fileName) {
  return fileName.substr(0, fileName.find(maildirInfoSeparator));
}

std::string maildirCurName(std::string_view fileName) {
  std::string name(fileName);
  // Info already present is kept, flags included.
  if (name.find(maildirInfoSeparator) == std::string::npos) name += emptyMaildirInfo;
  return name;
}

}  // namespace host
