// The commands of deferro-mail, one file each in this folder. main.cpp lists them in one table,
// adds each to the parser and runs the one the command line names.
//
// A command's file holds its subcommand with its options and their help, what it refuses that
// the parser lets through, and what it does. What its options are given stays in the file,
// between the parse and the run.
#pragma once

#include <string>
#include <vector>

#include "app/MailHome.h"
#include "app/Options.h"
#include "host/support/Outcome.h"

namespace CLI {
class App;
}

namespace app {

struct Command {
  // Adds the command to the parser as its subcommand.
  CLI::App* (*add)(CLI::App& cli);
  // What the command refuses as a usage error before the global options take effect; null for
  // a command that takes whatever the parser lets through.
  host::Outcome<> (*check)(const GlobalOptions& options);
  // Does it, once the process settings are made, on the home that the options name; the exit
  // status.
  int (*run)(const MailHome& home, const GlobalOptions& options);
};

namespace commands {

// Each command's part of the table, in the order `deferro-mail --help` lists them; `check` only
// where a command has one.
namespace init {
CLI::App* add(CLI::App& cli);
host::Outcome<> check(const GlobalOptions& options);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace init

namespace run {
CLI::App* add(CLI::App& cli);
host::Outcome<> check(const GlobalOptions& options);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace run

namespace status {
CLI::App* add(CLI::App& cli);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace status

namespace import {
CLI::App* add(CLI::App& cli);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace import

namespace sendmail {
CLI::App* add(CLI::App& cli);
// The arguments after `sendmail` on the command line, which the command reads itself.
void takeArguments(std::vector<std::string> arguments);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace sendmail

namespace retry {
CLI::App* add(CLI::App& cli);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace retry

namespace list {
CLI::App* add(CLI::App& cli);
host::Outcome<> check(const GlobalOptions& options);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace list

namespace show {
CLI::App* add(CLI::App& cli);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace show

namespace compose {
CLI::App* add(CLI::App& cli);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace compose

namespace reopen {
CLI::App* add(CLI::App& cli);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace reopen

namespace cancel {
CLI::App* add(CLI::App& cli);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace cancel

namespace reschedule {
CLI::App* add(CLI::App& cli);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace reschedule

namespace inspect {
CLI::App* add(CLI::App& cli);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace inspect

namespace screenshot {
CLI::App* add(CLI::App& cli);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace screenshot

namespace demo {
CLI::App* add(CLI::App& cli);
int run(const MailHome& home, const GlobalOptions& options);
}  // namespace demo

}  // namespace commands
}  // namespace app
