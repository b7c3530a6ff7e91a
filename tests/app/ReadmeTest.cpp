// The README's "Using deferro-mail" examples, run as written, one after the other, on a home of
// the test's own: a command without --now gets a virtual clock, and the `run` that lasts until
// Ctrl-C gets a limit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/DeferroMail.h"

namespace {

// The shell blocks of the README's section, in order.
std::string examplesOf(const std::string& readme) {
  std::size_t section = readme.find("\n## Using deferro-mail\n");
  if (section == std::string::npos) return {};
  std::size_t end = readme.find("\n## ", section + 1);
  std::string text =
      readme.substr(section, end == std::string::npos ? std::string::npos : end - section);
  std::string blocks;
  for (std::size_t at = text.find("```sh\n"); at != std::string::npos;
       at = text.find("```sh\n", at)) {
    at += 6;
    std::size_t close = text.find("```\n", at);
    blocks += text.substr(at, close - at);
    at = close;
  }
  return blocks;
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(Readme, EveryExampleOfUsingDeferroMailRunsAsWritten) {
  TemporaryFolder scratch;
  std::string examples = examplesOf(slurp(README_FILE));
  ASSERT_NE(examples.find("deferro-mail --home /tmp/mail init"), std::string::npos) << examples;
  std::string script = scratch.path("examples.sh");
  std::ofstream(script)
      << "set -eu\ncd '" << scratch.root() << "'\n"
      << "deferro-mail() {\n"
         "  local args=(\"$@\") clock=yes run=no limit=no a\n"
         "  for a in \"$@\"; do\n"
         "    case $a in --now) clock=no ;; run) run=yes ;; --for | --until) limit=yes ;; esac\n"
         "  done\n"
         "  [[ $clock == yes ]] && args=(--now 2026-03-02T09:02:00Z \"${args[@]}\")\n"
         "  [[ $run == yes && $limit == no ]] && args+=(--for 1m)\n"
         "  '" DEFERRO_MAIL_PROGRAM
         "' \"${args[@]}\"\n"
         "}\n"
      << "set -x\n"
      << replacedAll(examples, "/tmp/mail", scratch.path("mail"));
  std::string out = scratch.path("examples.out"), err = scratch.path("examples.err");
  int status =
      std::system(("bash '" + script + "' </dev/null >'" + out + "' 2>'" + err + "'").c_str());
  Outcome ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  // What the examples say they do, they did.
  EXPECT_NE(ran.out.find("delivered: "), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("scheduled: "), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("cancelled: "), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("\"header_date\""), std::string::npos) << ran.out;
}

}  // namespace
