// What the tests that drop messages into a mail home's maildirs and read what was delivered share:
// instants for --now, and a delivered file's Message-ID and delivery time.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

// An instant (seconds since 1970) as --now and --until take it.
inline std::string isoUTC(double since1970) {
  std::time_t seconds = static_cast<std::time_t>(since1970);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&seconds));
  return text;
}

// The Message-ID of the message in `file`, angle brackets included; empty when it has none.
inline std::string messageIdOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line) && line != "\r" && !line.empty();)
    if (line.rfind("Message-ID: ", 0) == 0) return line.substr(12, line.find('>') - 11);
  return {};
}

// A maildir file's time, which the local drop sets to when it delivered the message.
inline double modificationTime(const std::filesystem::path& file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return info.st_mtim.tv_sec + info.st_mtim.tv_nsec / 1e9;
}
