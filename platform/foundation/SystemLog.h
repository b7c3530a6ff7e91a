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

  // Replaces the mirror (an empty one turns mirroring off) and returns the previous one.
  Mirror setMirror(Mirror mirror);

  // Mirrors that write each line with a newline, flushed, to standard error or appended to a
  // file (null when the file cannot be opened).
  static Mirror standardErrorMirror();
  static Mirror fileMirror(const std::string& path);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  Mirror mirror_;
};
