// The names of message files in a maildir. A message's unique name begins with the instant it
// was stored, in a form whose text order is the order of time, and stays through moves; in cur/
// the file's name is the unique name, ':' and the info ("2," and flags). Everything in the host
// that makes or reads such a name does it here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// What follows a unique name in cur/, and the info of a message without flags.
inline constexpr char maildirInfoSeparator = ':';
inline constexpr std::string_view emptyMaildirInfo = ":2,";

// A new unique name, beginning with now by the process's clock (which tests may make virtual).
// Unique across the process's stores; a random part and the process make it unique across
// processes and restarts.
std::string newMaildirName();

// The instant (seconds since 1970) a name begins with, "<seconds>[.M<microseconds>]"; nothing for
// a name that another program made without one.
std::optional<double> instantOfMaildirName(std::string_view name);

// The unique name of a file's name: all before the info.
std::string_view maildirUniqueName(std::string_view fileName);

// The name a file has in cur/: its name, with the empty info when it has none.
std::string maildirCurName(std::string_view fileName);

}  // namespace host
