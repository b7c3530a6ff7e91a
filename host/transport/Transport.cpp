#include "host/transport/Transport.h"

#include <glib.h>

#include "host/transport/LocalDropTransport.h"
#include "host/transport/SmtpTransport.h"

namespace host {
namespace {

std::string valueOf(const std::map<std::string, std::string>& account, std::string_view key) {
  auto found = account.find(std::string(key));
  return found == account.end() ? std::string() : found->second;
}

// A property list's boolean reaches the account dictionary as YES/NO, true/false or 1/0.
bool isTrue(const std::string& value) {
  for (const char* yes : {"YES", "true", "1"})
    if (g_ascii_strcasecmp(value.c_str(), yes) == 0) return true;
  return false;
}

}  // namespace

Transport::~Transport() = default;

TransportSettings transportSettings(const std::map<std::string, std::string>& account) {
  TransportSettings settings;
  settings.smtpURL = valueOf(account, smtpURLKey);
  settings.kind =
      settings.smtpURL.empty() ? TransportSettings::Kind::LocalDrop : TransportSettings::Kind::Smtp;
  settings.user = valueOf(account, smtpUserKey);
  settings.secretFile = valueOf(account, smtpSecretFileKey);
  settings.secretEnvironment = valueOf(account, smtpSecretEnvironmentKey);
  settings.requireTLS = isTrue(valueOf(account, smtpRequireTLSKey));
  settings.caFile = valueOf(account, smtpCAFileKey);
  return settings;
}

std::unique_ptr<Transport> makeTransport(const TransportSettings& settings,
                                         const std::string& mailHome) {
  if (settings.kind == TransportSettings::Kind::Smtp)
    return std::make_unique<SmtpTransport>(settings);
  return std::make_unique<LocalDropTransport>(mailHome);
}

}  // namespace host
