/*
 * Reads the account dictionaries from the user defaults and works out the folder each one's
 * mailboxes are in. An unreadable defaults file is a failure, while a readable one without usable
 * accounts gives the local default.
 */
#include "host/store/AccountConfiguration.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"

namespace host {
namespace {

constexpr const char* defaultAccountName = "On My Mac";
constexpr const char* defaultAccountPath = "Library/Mail/Local";

}  // namespace

Outcome<std::vector<rt::Ref<NSDictionary>>> configuredAccounts() {
  std::vector<rt::Ref<NSDictionary>> settings;
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  if (std::optional<std::string> unreadable = defaults->unreadableReason())
    return failure(*unreadable + "; no account is used until it is repaired");
  // An entry that is no dictionary, or has no string as its AccountPath, is skipped; a list of
  // only such entries therefore ends in the default account too.
  if (NSArray* list = defaults->arrayForKey("MailAccounts"_ns))
    for (NSUInteger index = 0; index < list->count(); ++index)
      if (auto* account = rt::dynamicCast<NSDictionary>(list->objectAtIndex(index)))
        if (rt::dynamicCast<NSString>(account->objectForKey("AccountPath"_ns)))
          settings.emplace_back(account);
  if (settings.empty())
    settings.push_back(NSDictionary::make({
        {"AccountType"_ns, "LocalAccount"_ns},
        {"AccountName"_ns, NSString::make(defaultAccountName).get()},
        {"AccountPath"_ns, NSString::make(defaultAccountPath).get()},
    }));
  return settings;
}

std::string accountFolder(const std::string& home, NSDictionary* settings) {
  std::string path = toUTF8(settings->objectForKey("AccountPath"_ns));
  // With home "/home/u", "Library/Mail/Local" becomes "/home/u/Library/Mail/Local", while
  // "/var/mail" stays as it is.
  return path.starts_with('/') ? path : home + "/" + path;
}

}  // namespace host
