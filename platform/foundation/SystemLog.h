// The process's system log: every NSLog line is kept, in order, for tests and tools to read,
// and is also passed to an optional mirror (a log file, standard error). Safe from any thread.
#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class SystemLog {
 public:
  using Mirror = std::function<void(std::string_view line)>;

  static SystemLog& shared();

  void write(std::string line);
  std::vector<std::string> lines() const;
  void clear();

  // Whether lines are kept for lines() (the default, for tests and tools that read them). A
  // program that runs for weeks turns it off, so the log costs it nothing per line it writes.
  void setKeepsLines(bool keeps);

  // Replaces the mirror (an empty one turns mirroring off) and returns the previous one.
  Mirror setMirror(Mirror mirror);

  // Mirrors that write each line with a newline, flushed, to standard error or appended to a
  // file (null when the file cannot be opened).
  static Mirror standardErrorMirror();
  // In a file each line starts as the platform's log lines do, with the time on the process's
  // clock in its zone and the process: "2026-03-02 09:00:00.000 Mail[4242] ". The file is the
  // user's alone (0600); once it would pass `rotateAt` bytes it becomes PATH.1 (PATH.1 becomes
  // PATH.2, and so on), keeping `keep` old files. Several processes may share one file: each line
  // is one append, and a process that finds the file rotated by another follows it.
  static Mirror fileMirror(const std::string& path, std::string process = "",
                           std::size_t rotateAt = 1 << 20, int keep = 3);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  bool keepsLines_ = true;
  Mirror mirror_;
};
