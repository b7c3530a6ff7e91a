// How an account dictionary chooses its transport: SMTP exactly when it has an SMTP URL.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/transport/LocalDropTransport.h"
#include "host/transport/SmtpTransport.h"
#include "host/transport/Transport.h"

// Follows an account dictionary through two steps: transportSettings turns it into a settings
// value, and makeTransport turns that value into a transport object, whose concrete class a
// dynamic_cast reveals. This first account has an SMTPUser and still comes out as LocalDrop, so a
// user name alone does not select SMTP.
TEST(TransportSettings, AnAccountWithoutAnSmtpUrlDeliversToTheLocalDrop) {
  auto settings = host::transportSettings({{"SMTPUser", "ann"}, {"AccountName", "Home"}});
  EXPECT_EQ(settings.kind, host::TransportSettings::Kind::LocalDrop);
  auto transport = host::makeTransport(settings, "/home/of/mail");
  EXPECT_NE(dynamic_cast<host::LocalDropTransport*>(transport.get()), nullptr);
}

TEST(TransportSettings, ReadsEverySmtpSettingOfTheAccount) {
  auto settings = host::transportSettings({{"SMTPURL", "smtps://mail.example.org"},
                                           {"SMTPUser", "ann"},
                                           {"SMTPSecretFile", "/home/ann/.smtp-secret"},
                                           {"SMTPSecretEnvironment", "ANN_SMTP_SECRET"},
                                           {"SMTPRequireTLS", "YES"},
                                           {"SMTPCAFile", "/etc/ssl/private-ca.pem"}});
  EXPECT_EQ(settings.kind, host::TransportSettings::Kind::Smtp);
  EXPECT_EQ(settings.smtpURL, "smtps://mail.example.org");
  EXPECT_EQ(settings.user, "ann");
  EXPECT_EQ(settings.secretFile, "/home/ann/.smtp-secret");
  EXPECT_EQ(settings.secretEnvironment, "ANN_SMTP_SECRET");
  EXPECT_EQ(settings.tls, host::TransportSettings::Tls::required);
  EXPECT_EQ(settings.caFile, "/etc/ssl/private-ca.pem");
  auto transport = host::makeTransport(settings, "/home/of/mail");
  EXPECT_NE(dynamic_cast<host::SmtpTransport*>(transport.get()), nullptr);

  // SMTPTLS names the choice; without it the older SMTPRequireTLS, then whether there is a login.
  using Tls = host::TransportSettings::Tls;
  struct Case {
    std::map<std::string, std::string> account;
    Tls tls;
  };
  const Case cases[] = {
      {{{"SMTPRequireTLS", "yes"}}, Tls::required},
      {{{"SMTPRequireTLS", "TRUE"}}, Tls::required},
      {{{"SMTPRequireTLS", "1"}}, Tls::required},
      {{{"SMTPRequireTLS", "NO"}}, Tls::ifOffered},
      {{{"SMTPRequireTLS", "sometimes"}}, Tls::ifOffered},
      {{}, Tls::ifOffered},
      {{{"SMTPUser", "ann"}}, Tls::required},
      {{{"SMTPUser", "ann"}, {"SMTPTLS", "none"}}, Tls::none},
      {{{"SMTPTLS", "required"}}, Tls::required},
      {{{"SMTPTLS", "if-offered"}, {"SMTPRequireTLS", "YES"}}, Tls::ifOffered},
  };
  for (const Case& c : cases) {
    auto account = c.account;
    account["SMTPURL"] = "smtp://x";
    EXPECT_EQ(host::transportSettings(account).tls, c.tls) << account.size();
  }
}

TEST(TransportSettings, TellsALoopbackServerFromAnyOther) {
  for (const char* url :
       {"smtp://127.0.0.1:25", "smtp://127.1.2.3", "smtp://localhost:2525", "smtp://[::1]:25"})
    EXPECT_TRUE(host::isLoopbackServer(url)) << url;
  for (const char* url : {"smtp://127.0.0.1.example.org", "smtp://10.0.0.1", "smtp://mail.example",
                          "smtp://128.0.0.1", "smtp://[::2]", "127.0.0.1"})
    EXPECT_FALSE(host::isLoopbackServer(url)) << url;
}
