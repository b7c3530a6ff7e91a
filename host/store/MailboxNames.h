// The mailboxes every account has, named once: the name the command line takes and prints, the
// maildir folder of the home that holds it, and the name a person sees in the host's windows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace host {

enum class MailboxKind { inbox, outbox, drafts, sent };

struct MailboxName {
  MailboxKind kind;
  std::string_view command;  // as the command line takes and prints it ("outbox")
  std::string_view folder;   // the maildir under the home's Mail folder, without ".maildir"
  std::string_view shown;    // as the host's windows show it
};

inline constexpr std::array<MailboxName, 4> mailboxNames{{
    {MailboxKind::inbox, "inbox", "INBOX", "Inbox"},
    {MailboxKind::outbox, "outbox", "Outbox", "Outbox"},
    {MailboxKind::drafts, "drafts", "Drafts", "Drafts"},
    {MailboxKind::sent, "sent", "Sent", "Sent"},
}};

inline constexpr MailboxKind everyMailboxKind[] = {MailboxKind::inbox, MailboxKind::outbox,
                                                   MailboxKind::drafts, MailboxKind::sent};

inline constexpr const MailboxName& namesOf(MailboxKind kind) {
  return mailboxNames[static_cast<std::size_t>(kind)];
}

// A mailbox's maildir is its folder name with this after it ("Outbox.maildir").
inline constexpr std::string_view maildirExtension = ".maildir";

inline std::string maildirFolderName(MailboxKind kind) {
  return std::string(namesOf(kind).folder) + std::string(maildirExtension);
}

// The kind the command line's name stands for; none for another name.
inline std::optional<MailboxKind> mailboxKindNamed(std::string_view command) {
  for (const MailboxName& entry : mailboxNames)
    if (entry.command == command) return entry.kind;
  return std::nullopt;
}

// The local drop's folder, beside the maildirs: where an account without a server delivers.
// The command line lists it as a mailbox of this name too.
inline constexpr std::string_view deliveredFolderName = "Delivered";
inline constexpr std::string_view deliveredCommandName = "delivered";

}  // namespace host
