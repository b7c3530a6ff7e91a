// Scheduling from a compose window as a person does it through deferro-mail: the schedule
// command answered in its dialog, Send on a message that is already scheduled, the windows as
// they open in the person's language, and what is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/DeferroMail.h"

namespace {

// Drives the mail program one command line at a time and checks what each leaves behind: exit
// status, text output and the JSON of its listings. The only state commands share is the home
// folder under the fixture's scratch folder, made ready by the init in SetUp, so a later command
// sees what an earlier one queued, sent or stored. Most commands are given their own clock time,
// so schedules can fall due without waiting. Tests usually compose first, then list mailboxes or
// inspect a window at a chosen time.
class Compose : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(deferroMail(scratch, at("") + "init --address ada@example.com").status, 0);
  }
  // Builds the options that go before the command word; the trailing space matters because callers
  // append the command directly. An empty time leaves out --now, which suits init and the
  // inspections that check nothing about time.
  std::string at(const std::string& now) const {
    return "--home '" + home + "' " + (now.empty() ? "" : "--now " + now + " ");
  }
  // Uses EXPECT, since ASSERT cannot be used in a method that returns a value. If the command
  // fails and prints no JSON, parse throws and the test fails there.
  nlohmann::json list(const std::string& mailbox, const std::string& now) {
    Outcome listed = deferroMail(scratch, at(now) + "list " + mailbox + " --json");
    EXPECT_EQ(listed.status, 0) << listed.err;
    return nlohmann::json::parse(listed.out);
  }

  // Must stay declared before home, whose initializer calls scratch.path: members are initialized
  // in declaration order. GoogleTest builds a new fixture for each test, so no test sees another's
  // mail.
  TemporaryFolder scratch;
  std::string home = scratch.path("home");
};

TEST_F(Compose, LaterThroughTheDialogWaitsWithItsLabelAndLeavesOnTime) {
  Outcome composed = deferroMail(
      scratch,
      at("2026-03-02T09:00:00Z") +
          "compose --to bob@example.org --subject Minutes --body 'See you.' --later in:10m");
  ASSERT_EQ(composed.status, 0) << composed.err;
  // Thirty seconds after composing and well before 9:10, so the message must still be waiting.
  auto waiting = list("outbox", "2026-03-02T09:00:30Z");
  ASSERT_EQ(waiting.size(), 1u) << composed.out;
  EXPECT_EQ(waiting[0]["deferro_date"], "Mon, 2 Mar 2026 09:10:00 +0000");
  EXPECT_EQ(waiting[0]["date"], waiting[0]["deferro_date"]);
  // 9:10 shows the nine o'clock face.
  EXPECT_EQ(waiting[0]["date_column"].get<std::string>().rfind("\U0001F558\u00A0", 0), 0u)
      << waiting[0]["date_column"];

  // Runs from 9:00:30 to 9:11:30, which takes in the 9:10 schedule.
  ASSERT_EQ(deferroMail(scratch, at("2026-03-02T09:00:30Z") + "run --for 11m").status, 0);
  EXPECT_TRUE(list("outbox", "2026-03-02T09:12:00Z").empty());
  auto sent = list("sent", "2026-03-02T09:12:00Z");
  ASSERT_EQ(sent.size(), 1u);
  // The date stays the scheduled 9:10, not the time at which the run ended.
  EXPECT_EQ(sent[0]["date"], sent[0]["deferro_date"]);
  EXPECT_EQ(sent[0]["deferro_date"], "Mon, 2 Mar 2026 09:10:00 +0000");
}

TEST_F(Compose, SendOnAScheduledMessageAsksAndKeepsSendsNowOrCancels) {
  ASSERT_EQ(deferroMail(scratch, at("2026-03-02T09:00:00Z") +
                                     "compose --to bob@example.org --subject Later --later in:1h")
                .status,
            0);
  // Composed at 9:00 with in:1h, hence 10:00.
  std::string scheduled = "Mon, 2 Mar 2026 10:00:00 +0000";
  // With an empty outbox the element would be null, and its conversion to a string throws, so the
  // test cannot go on with a blank ID.
  std::string id = list("outbox", "2026-03-02T09:00:00Z")[0]["id"];

  // Unanswered, the question is not taken for an answer: nothing is sent, and the line says what
  // to say.
  Outcome unanswered =
      deferroMail(scratch, at("2026-03-02T09:01:00Z") + "reopen " + id + " --send");
  EXPECT_EQ(unanswered.status, 2);
  EXPECT_NE(unanswered.err.find("--keep, --now or --cancel"), std::string::npos) << unanswered.err;
  EXPECT_TRUE(list("sent", "2026-03-02T09:01:00Z").empty());

  // Cancelling takes back the Send, not the schedule: the command succeeds and the message stays
  // in the outbox.
  Outcome cancelled =
      deferroMail(scratch, at("2026-03-02T09:01:00Z") + "reopen " + id + " --send --cancel");
  EXPECT_EQ(cancelled.status, 0) << cancelled.err;
  EXPECT_NE(cancelled.out.find("nothing was sent"), std::string::npos) << cancelled.out;
  EXPECT_EQ(list("outbox", "2026-03-02T09:01:00Z").size(), 1u);

  // Sent again, the edited message takes the queued one's place, under its ID: it is never
  // queued twice.
  Outcome kept =
      deferroMail(scratch, at("2026-03-02T09:01:00Z") + "reopen " + id + " --send --keep");
  ASSERT_EQ(kept.status, 0) << kept.err;
  auto outbox = list("outbox", "2026-03-02T09:01:00Z");
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0]["id"], id);
  EXPECT_EQ(outbox[0]["deferro_date"], scheduled);

  // Sending now at 9:02 empties the outbox and replaces the 10:00 schedule with the moment of
  // sending, as the last check of this test shows.
  Outcome now = deferroMail(scratch, at("2026-03-02T09:02:00Z") + "reopen " +
                                         outbox[0]["id"].get<std::string>() + " --send --now");
  ASSERT_EQ(now.status, 0) << now.err;
  EXPECT_TRUE(list("outbox", "2026-03-02T09:02:00Z").empty());
  auto sent = list("sent", "2026-03-02T09:02:00Z");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["deferro_date"], "Mon, 2 Mar 2026 09:02:00 +0000");
}

TEST_F(Compose, WhatCannotBeSentOrReadIsRefusedAndACancelSendsNothing) {
  // An address that cannot be used ends with status 1, while a --later value that cannot be read,
  // below, ends with status 2.
  Outcome noRecipient = deferroMail(
      scratch, at("2026-03-02T09:00:00Z") + "compose --to nobody --subject X --later in:5m");
  EXPECT_EQ(noRecipient.status, 1);
  // Exactly one newline means the refusal is a single line on standard error.
  EXPECT_EQ(std::count(noRecipient.err.begin(), noRecipient.err.end(), '\n'), 1) << noRecipient.err;
  // Among these are an unknown unit, a negative and a fractional amount, an hour past 23, a
  // one-digit minute and a date and time without a zone.
  for (const char* when : {"in:5x", "in:-1m", "in:1.5h", "today:24:00", "tomorrow:9:5",
                           "at:2026-03-02T10:00:00", "soon"}) {
    Outcome refused =
        deferroMail(scratch, at("2026-03-02T09:00:00Z") +
                                 "compose --to bob@example.org --subject X --later " + when);
    EXPECT_EQ(refused.status, 2) << when;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  }
  // Unlike the values above, cancel is a valid answer to the dialog, so the status is 0 although
  // no message results.
  Outcome cancel =
      deferroMail(scratch, at("2026-03-02T09:00:00Z") +
                               "compose --to bob@example.org --subject X --later cancel");
  EXPECT_EQ(cancel.status, 0) << cancel.err;
  EXPECT_NE(cancel.out.find("nothing was sent"), std::string::npos);
  // The refusals above used the same home, so empty mailboxes here show that none of them left
  // anything either.
  for (const char* mailbox : {"outbox", "sent", "drafts"})
    EXPECT_TRUE(list(mailbox, "2026-03-02T09:00:00Z").empty()) << mailbox;
}

TEST_F(Compose, TheDialogAndTheToolbarSpeakThePersonsLanguage) {
  struct Row {
    const char* language;
    // Null where the title is not compared; that row still checks that the English text is gone.
    const char* title;
  };
  for (const Row& row :
       {Row{"en", "Schedule Message"}, Row{"de", "Nachricht planen"}, Row{"fr", nullptr}}) {
    Outcome dialog = deferroMail(scratch, std::string("--lang ") + row.language + " " +
                                              at("2026-03-02T09:00:00Z") + "inspect dialog --json");
    ASSERT_EQ(dialog.status, 0) << row.language << dialog.err;
    auto panel = nlohmann::json::parse(dialog.out);
    if (row.title) {
      EXPECT_EQ(panel["title"], row.title) << row.language;
    }
    // Searching the serialized panel finds the words at whatever depth the view holding them sits.
    bool english = panel.dump().find("Send Later") != std::string::npos;
    // Checks both directions: English must contain the words, and the other languages must not,
    // which catches a text left untranslated.
    EXPECT_EQ(english, std::string(row.language) == "en") << row.language;
  }
  Outcome compose = deferroMail(scratch, at("") + "inspect compose --json");
  ASSERT_EQ(compose.status, 0) << compose.err;
  auto toolbar = nlohmann::json::parse(compose.out)["toolbar"];
  // Stops the test before index 1 is read from a toolbar that is too short.
  ASSERT_GE(toolbar.size(), 2u);
  EXPECT_EQ(toolbar[1]["identifier"], "Deferro");
  EXPECT_EQ(toolbar[1]["tool_tip"], "Send this email later");
}

}  // namespace

namespace {

// The views of a window's tree, depth first.
void collect(const nlohmann::json& view, std::vector<nlohmann::json>& views) {
  // Stores copies, because the caller passes part of a parsed temporary that is gone once the call
  // returns. A view without subviews yields an empty array, which ends the recursion.
  views.push_back(view);
  for (const auto& child : view.value("subviews", nlohmann::json::array())) collect(child, views);
}

}  // namespace

// The dialog keeps no state of its own: the choices of its last use live in the user defaults,
// so the next start's dialog opens with them.
TEST_F(Compose, TheDialogOpensWithTheLastUsesChoicesAfterARestart) {
  // The 7 and the hours given here are what the next command's dialog is expected to show.
  ASSERT_EQ(deferroMail(scratch, at("2026-03-02T09:00:00Z") +
                                     "compose --to bob@example.org --subject Later --later in:7h")
                .status,
            0);
  Outcome dialog = deferroMail(scratch, at("2026-03-02T09:05:00Z") + "inspect dialog --json");
  ASSERT_EQ(dialog.status, 0) << dialog.err;
  std::vector<nlohmann::json> views;
  collect(nlohmann::json::parse(dialog.out)["content_view"], views);
  // Returns the first match in depth-first order, or null. Calling value() on that null throws, so
  // a missing view fails the test instead of passing through a default.
  auto first = [&](const char* cls, auto&& matches) -> nlohmann::json {
    for (const auto& view : views)
      if (view["class"] == cls && matches(view)) return view;
    return nullptr;
  };
  auto any = [](const nlohmann::json&) { return true; };
  EXPECT_EQ(first("NSMatrix", any).value("string_value", ""), "1");  // distance mode
  // A field without an enabled entry counts as disabled, so the field holding 7 must state that it
  // is enabled.
  EXPECT_EQ(first("NSTextField", [](const auto& v) { return v.value("string_value", "") == "7"; })
                .value("enabled", false),
            true);
  EXPECT_FALSE(first("NSPopUpButton", [](const auto& v) {
                 return v.value("title", "") == "hours";
               }).is_null());
}

namespace {

// The one stored file of a maildir folder's new/ or cur/; empty when there is not exactly one.
std::string onlyMessageIn(const std::string& maildir) {
  std::vector<std::string> found;
  for (const char* part : {"/new", "/cur"}) {
    // With an error code, a folder that does not exist gives an empty iteration instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(maildir + part, error))
      found.push_back(slurp(entry.path().string()));
  }
  // Two files give the same empty result as none, so a message stored twice also fails the
  // caller's check.
  return found.size() == 1 ? found[0] : "";
}

}  // namespace

// Everything a real message has, put into the window through its controls: several recipients
// in one option or several, copies and blind copies, the sender chosen among the accounts, the
// text from standard input and files whose type is read from their bytes.
TEST_F(Compose, ARealMessageHasItsRecipientsSenderTextAndAttachments) {
  // A PDF named as a picture: the type comes from the bytes, not the name.
  std::ofstream(scratch.path("scan.png")) << "%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n";
  std::ofstream(scratch.path("notes.txt")) << "first line\nsecond line\n";
  // Goes through the shell itself because the body is piped in. Single quotes keep the double
  // quotes around "Smith, Carol", whose comma must not split the recipient in two, and printf
  // turns each \n into a line break.
  std::string command =
      "printf 'Hello Bob,\\nthe scan is attached.\\n' | '" + std::string(DEFERRO_MAIL_PROGRAM) +
      "' " + at("2026-03-02T09:00:00Z") +
      "compose --to 'bob@example.org, \"Smith, Carol\" <carol@example.org>' --to dan@example.net "
      "--cc eve@example.com --cc fay@example.com --bcc gus@example.com --from ada@example.com "
      "--subject Scan --body-file - --attach '" +
      scratch.path("scan.png") + "' --attach '" + scratch.path("notes.txt") + "' --draft >'" +
      scratch.path("out.txt") + "' 2>&1";
  // A pipeline's status is that of its last command, here the mail program and not printf.
  ASSERT_EQ(std::system(command.c_str()), 0) << slurp(scratch.path("out.txt"));
  std::string stored = onlyMessageIn(home + "/Library/Mail/Local/Drafts.maildir");
  ASSERT_FALSE(stored.empty());
  for (const char* expected :
       {"From: ada@example.com\n",
        "To: bob@example.org, \"Smith, Carol\" <carol@example.org>, dan@example.net\n",
        "Cc: eve@example.com, fay@example.com\n", "Bcc: gus@example.com\n", "Subject: Scan\n",
        "Content-Type: multipart/mixed; boundary=", "Hello Bob,\nthe scan is attached.\n",
        "Content-Type: application/pdf; name=scan.png", "filename=scan.png",
        "Content-Type: text/plain; name=notes.txt",
        // base64 of the notes
        "Zmlyc3QgbGluZQpzZWNvbmQgbGluZQo="})
    EXPECT_NE(stored.find(expected), std::string::npos) << expected << "\n" << stored;
}

TEST_F(Compose, ASenderOfNoAccountOrAFileThatCannotBeReadIsRefusedAndNothingIsStored) {
  struct Case {
    std::string options;
    int status;
  };
  // The second sender contains the account's address but has text after the closing bracket, so
  // merely finding the address inside is not enough. Senders are refused with status 1, unreadable
  // files with 2.
  const Case cases[] = {
      {"--from mallory@example.net", 1},
      {"--from 'Ada <ada@example.com>.evil'", 1},
      {"--attach '" + scratch.path("missing.pdf") + "'", 2},
      {"--attach '" + scratch.path("") + "'", 2},  // a folder
  };
  for (const Case& c : cases) {
    Outcome refused = deferroMail(scratch, at("2026-03-02T09:00:00Z") +
                                               "compose --to bob@example.org --subject X " +
                                               c.options + " --send");
    EXPECT_EQ(refused.status, c.status) << c.options << refused.err;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  }
  for (const char* mailbox : {"outbox", "sent", "drafts"})
    EXPECT_TRUE(list(mailbox, "2026-03-02T09:00:00Z").empty()) << mailbox;
}

// The host's own texts follow the person's language: the menu bar, and the compose window's
// title, labels and toolbar; the plug-in's item keeps its own translation.
TEST_F(Compose, TheHostsMenusAndComposeWindowSpeakThePersonsLanguage) {
  struct Row {
    const char* language;
    const char* messageMenu;
    const char* title;
    const char* send;
    const char* subjectLabel;
  };
  // French uses the same menu word as English, so only its other columns can show a missing
  // translation; its label has a no-break space before the colon.
  for (const Row& row : {Row{"en", "Message", "New Message", "Send", "Subject:"},
                         Row{"de", "E-Mail", "Neue E-Mail", "Senden", "Betreff:"},
                         Row{"fr", "Message", "Nouveau message", "Envoyer", "Objet\u00a0:"},
                         Row{"es", "Mensaje", "Nuevo mensaje", "Enviar", "Asunto:"},
                         Row{"it", "Messaggio", "Nuovo messaggio", "Invia", "Oggetto:"}}) {
    SCOPED_TRACE(row.language);
    std::string lang = std::string("--lang ") + row.language + " ";
    Outcome menu = deferroMail(scratch, lang + at("") + "inspect menu --json");
    ASSERT_EQ(menu.status, 0) << menu.err;
    EXPECT_EQ(nlohmann::json::parse(menu.out)["menus"][5]["title"], row.messageMenu);
    Outcome compose = deferroMail(scratch, lang + at("") + "inspect compose --json");
    ASSERT_EQ(compose.status, 0) << compose.err;
    auto window = nlohmann::json::parse(compose.out);
    EXPECT_EQ(window["title"], row.title);
    // The identifier stays the same in every language tested; only the label is translated.
    EXPECT_EQ(window["toolbar"][0]["identifier"], "Send");
    EXPECT_EQ(window["toolbar"][0]["label"], row.send);
    // The added quotes make the label match from the start to the end of a JSON string, so a
    // longer text containing it does not count.
    EXPECT_NE(window["content_view"].dump().find(std::string("\"") + row.subjectLabel + "\""),
              std::string::npos);
  }
}
