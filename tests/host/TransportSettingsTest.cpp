// How an account dictionary chooses its transport: SMTP exactly when it has an SMTP URL.
#include <gtest/gtest.h>

#include "host/transport/LocalDropTransport.h"
#include "host/transport/SmtpTransport.h"
#include "host/transport/Transport.h"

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
  EXPECT_TRUE(settings.requireTLS);
  EXPECT_EQ(settings.caFile, "/etc/ssl/private-ca.pem");
  auto transport = host::makeTransport(settings, "/home/of/mail");
  EXPECT_NE(dynamic_cast<host::SmtpTransport*>(transport.get()), nullptr);

  struct Case {
    const char* value;
    bool requireTLS;
  };
  for (Case c : {Case{"yes", true}, Case{"TRUE", true}, Case{"1", true}, Case{"NO", false},
                 Case{"0", false}, Case{"", false}, Case{"sometimes", false}}) {
    settings = host::transportSettings({{"SMTPURL", "smtp://x"}, {"SMTPRequireTLS", c.value}});
    EXPECT_EQ(settings.requireTLS, c.requireTLS) << c.value;
  }
}
