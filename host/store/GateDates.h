// The dates of an Outbox message as the plug-in's delivery gate reads them, on the host's side, for
// whoever tells a person what leaves next (`deferro-mail status`, `run`). The host never includes
// the plug-in's code, so it reads the dates here with the platform's date formatter, in the
// strict form the plug-in's own reader keeps to: the mail date "EEE, d MMM yyyy HH:mm:ss ZZZ"
// (or without the weekday when no comma is left), a trailing comment after " (" cut off, in
// en_US_POSIX, and none of the forms the plug-in refuses on purpose although the formatter takes
// them (a zone by name instead of a numeric offset, exponents, the infinity and NaN signs).
// It depends on the platform alone, so a test can set it beside the plug-in's reader.
#pragma once

#include <optional>
#include <string_view>

namespace host {

// Seconds since 1970 for a header's text (UTF-8), read as the gate reads it; nothing for a text it
// does not read.
std::optional<double> gateMailDateSince1970(std::string_view text);
std::optional<double> gateMailDateSince1970(std::u16string_view text);

}  // namespace host
