// Running the built deferro-mail as a person runs it, and reading what it leaves behind.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TemporaryFolder.h"

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline std::string slurp(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The lines of the home's Mail.log without the time and process each starts with
// ("2026-03-02 09:00:00.000 Mail[4242] "); a line without them is kept whole, so a test sees it.
inline std::string loggedText(const std::string& home) {
  std::istringstream lines(slurp(home + "/Library/Logs/Mail.log"));
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    std::size_t process = line.find(" Mail[", 23);
    std::size_t end = process == 23 ? line.find("] ", process) : std::string::npos;
    text += (end == std::string::npos ? line : line.substr(end + 2)) + "\n";
  }
  return text;
}

// Runs the program with `arguments` (already quoted for the shell) and standard input closed.
inline Outcome deferroMail(const TemporaryFolder& scratch, const std::string& arguments) {
  std::string out = scratch.path("out.txt"), err = scratch.path("err.txt");
  std::string command = std::string("'") + DEFERRO_MAIL_PROGRAM + "' " + arguments +
                        " </dev/null >'" + out + "' 2>'" + err + "'";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

inline std::size_t countLines(const std::string& text, const std::string& line) {
  std::size_t n = 0;
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);) n += l == line;
  return n;
}
