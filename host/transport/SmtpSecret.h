// An SMTP account's secret, read for one send and wiped from memory when that send is over. It
// comes from a file that only its owner, the user, can read or write, or from an environment
// variable; its text never appears in a problem.
#pragma once

#include <memory>
#include <string>

#include "host/support/Outcome.h"

namespace host {

class SmtpSecret {
 public:
  // From `file` when one is named, else from the environment variable `environmentVariable`; a
  // failure when it cannot be read.
  static Outcome<std::unique_ptr<SmtpSecret>> read(const std::string& file,
                                                   const std::string& environmentVariable);
  ~SmtpSecret();
  SmtpSecret(const SmtpSecret&) = delete;
  SmtpSecret& operator=(const SmtpSecret&) = delete;

  const std::string& text() const { return text_; }

 private:
  SmtpSecret() = default;
  Outcome<> readFile(const std::string& file);
  Outcome<> readEnvironment(const std::string& variable);

  std::string text_;
};

}  // namespace host
