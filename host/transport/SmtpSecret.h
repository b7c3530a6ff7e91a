// An SMTP account's secret, read for one send and wiped from memory when that send is over. It
// comes from a file that only its owner, the user, can read or write, or from an environment
// variable; its text never appears in a problem.
#pragma once

#include <string>

namespace host {

class SmtpSecret {
 public:
  // From `file` when one is named, else from the environment variable `environmentVariable`.
  SmtpSecret(const std::string& file, const std::string& environmentVariable);
  ~SmtpSecret();
  SmtpSecret(const SmtpSecret&) = delete;
  SmtpSecret& operator=(const SmtpSecret&) = delete;

  // Empty when the secret could be read.
  const std::string& problem() const { return problem_; }
  const std::string& text() const { return text_; }

 private:
  void readFile(const std::string& file);
  void readEnvironment(const std::string& variable);

  std::string text_;
  std::string problem_;
};

}  // namespace host
