// The pending send time and the stamping of outgoing messages, with the donor installed into
// small stand-ins for the host's compose back end under both names of its builder.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/scheduling/VTDFComposeBackEnd.h"
#include "tests/support/DonorHooks.h"
#include "tests/support/TimeTesting.h"

using time_testing::utc;

namespace {

// The header collection of a message: the source message's, or the one being built, which
// records every value set on it.
struct StampHeaders : NSObject {
  DEFERRO_OBJECT(StampHeaders, NSObject);
  std::vector<std::pair<std::string, rt::Ref<NSString>>> fields;
  std::vector<std::pair<std::string, NSString*>> sets;

  NSString* firstHeaderForKey(NSString* key) const {
    for (const auto& [name, value] : fields)
      if (name == toUTF8(key)) return value;
    return nil;
  }
  void setHeader(id value, NSString* key) {
    NSString* text = rt::cast<NSString>(value);
    sets.emplace_back(toUTF8(key), text);
    for (auto& [name, old] : fields)
      if (name == toUTF8(key)) {
        old = text;
        return;
      }
    fields.emplace_back(toUTF8(key), text);
  }
};

// What the host's builder was given, and the headers' Date and DeferroDate as it found them.
struct Build {
  id writer;
  id contents;
  id headers;
  BOOL isDraft;
  BOOL plainText;
  std::string date;
  std::string schedule;
};

struct StampBackEnd : NSObject {
  DEFERRO_OBJECT(StampBackEnd, NSObject);
  rt::Ref<StampHeaders> source;  // nil: the window was not opened from a message
  std::vector<Build> builds;

  id originalMessageHeaders() const { return source.get(); }
};

std::string textOf(NSString* value) {
  return value ? toUTF8(value) : "(none)";
}

id builtMessage() {
  static rt::Ref<NSObject> message = rt::make<NSObject>();
  return message;
}

id hostBuild(StampBackEnd* self, SEL, id writer, id contents, id headers, BOOL isDraft,
             BOOL plainText) {
  auto* fields = rt::cast<StampHeaders>(headers);
  self->builds.push_back({writer, contents, headers, isDraft, plainText,
                          textOf(fields->firstHeaderForKey("Date"_ns)),
                          textOf(fields->firstHeaderForKey("DeferroDate"_ns))});
  return builtMessage();
}

// Back ends of releases that name the builder either way, with the donor added and the builder
// exchanged as the bootstrap does.
template <rt::SelectorLiteral Host, rt::SelectorLiteral Donor, class Signature>
Class backEndClass(const char* name, rt::Hook<Host, Donor, Signature> builder) {
  return testing_support::hookLikeTheBootstrap(
      rt::ClassBuilder<StampBackEnd>(name, NSObject::classObject())
          .template method<&StampBackEnd::originalMessageHeaders>(sel::originalMessageHeaders)
          .template method<&hostBuild>(builder.host)
          .cls(),
      "VTDFComposeBackEnd", testing_support::onInstances(builder));
}

Class newOutgoingBackEnd() {
  static const Class cls =
      backEndClass("StampNewOutgoingBackEnd", sel::newOutgoingMessageUsingWriterHook);
  return cls;
}

Class outgoingBackEnd() {
  static const Class cls =
      backEndClass("StampOutgoingBackEnd", sel::outgoingMessageUsingWriterHook);
  return cls;
}

rt::Ref<StampBackEnd> backEnd(Class cls = newOutgoingBackEnd()) {
  return rt::cast<StampBackEnd>(rt::adopt(rt::createInstance(cls)));
}

rt::Ref<StampHeaders> headersWith(std::vector<std::pair<std::string, std::string>> values) {
  auto headers = rt::make<StampHeaders>();
  for (const auto& [name, value] : values)
    headers->fields.emplace_back(name, NSString::make(value));
  return headers;
}

// Builds one message as the host's send or draft save does.
id build(StampBackEnd* end, StampHeaders* headers, BOOL isDraft, id writer = nil, id contents = nil,
         BOOL plainText = NO) {
  return sel::newOutgoingMessageUsingWriterHook.host(end, writer, contents, headers, isDraft,
                                                     plainText);
}

rt::Ref<NSDate> dateAt(double instant) {
  return NSDate::make(instant);
}

class Stamping : public time_testing::SettingsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("Europe/Berlin"));
    ProcessSettings::useVirtualClock(utc(2015, 3, 1));
    sel::setDeferroDate(backEnd(), nil);
  }

  rt::AutoreleasePool pool_;
};

enum class Source { none, withoutSchedule, scheduled, unreadable };

struct StampRow {
  const char* name;
  BOOL isDraft;
  bool pending;
  Source source;
  const char* stamp;  // nullptr: none
};

}  // namespace

DEFERRO_IMPLEMENT(StampHeaders, NSObject) {
  c.method<&StampHeaders::firstHeaderForKey>(sel::firstHeaderForKey)
      .method<&StampHeaders::setHeader>(sel::setHeader_forKey);
}

// The pending time is 14:05:09 in Berlin; the source message was scheduled for the same day at
// 08:30 in New York, and a draft keeps that instant, written anew in the current zone.
TEST_F(Stamping, WhatEachMessageIsStampedWith) {
  const char* pendingStamp = "Tue, 3 Mar 2015 14:05:09 +0100";
  const char* sourceStamp = "Tue, 3 Mar 2015 14:30:00 +0100";
  const StampRow rows[] = {
      {"sent, pending, source scheduled", NO, true, Source::scheduled, pendingStamp},
      {"sent, nothing pending, source scheduled", NO, false, Source::scheduled, nullptr},
      {"draft, pending, source scheduled", YES, true, Source::scheduled, pendingStamp},
      {"draft, nothing pending, source scheduled", YES, false, Source::scheduled, sourceStamp},
      {"draft, nothing pending, source schedule unreadable", YES, false, Source::unreadable,
       nullptr},
      {"draft, nothing pending, source without schedule", YES, false, Source::withoutSchedule,
       nullptr},
      {"draft, nothing pending, no source message", YES, false, Source::none, nullptr},
  };
  for (const StampRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto end = backEnd();
    const std::vector<std::pair<std::string, std::string>> sourceHeaders[] = {
        {},
        {{"Date", "Tue, 3 Mar 2015 08:30:00 -0500"}},
        {{"Date", "Tue, 3 Mar 2015 08:30:00 -0500"},
         {"DeferroDate", "Tue, 3 Mar 2015 08:30:00 -0500"}},
        {{"DeferroDate", "after lunch"}},
    };
    if (row.source != Source::none)
      end->source = headersWith(sourceHeaders[static_cast<int>(row.source)]);
    if (row.pending) sel::setDeferroDate(end, dateAt(utc(2015, 3, 3, 13, 5, 9)));
    auto outgoing = headersWith({{"Date", "Sun, 1 Mar 2015 01:00:00 +0100"}});

    build(end, outgoing, row.isDraft);
    ASSERT_EQ(end->builds.size(), 1u);
    const std::string stamp = row.stamp ? row.stamp : "";
    EXPECT_EQ(end->builds[0].date, row.stamp ? stamp : "Sun, 1 Mar 2015 01:00:00 +0100");
    EXPECT_EQ(end->builds[0].schedule, row.stamp ? stamp : "(none)");
    EXPECT_EQ(sel::deferroDate(end), nil);
  }
}

// One string, set as Date and then as DeferroDate, before the host builds the message.
TEST_F(Stamping, BothHeadersGetTheSameStringDateFirst) {
  auto end = backEnd();
  sel::setDeferroDate(end, dateAt(utc(2015, 3, 3, 13, 5, 9)));
  auto outgoing = headersWith({});
  build(end, outgoing, NO);
  ASSERT_EQ(outgoing->sets.size(), 2u);
  EXPECT_EQ(outgoing->sets[0].first, "Date");
  EXPECT_EQ(outgoing->sets[1].first, "DeferroDate");
  EXPECT_EQ(outgoing->sets[0].second, outgoing->sets[1].second);
  EXPECT_EQ(end->builds[0].schedule, "Tue, 3 Mar 2015 14:05:09 +0100");
}

// Whichever name the host gives its builder, it gets all five arguments as they came and its
// result is the hook's.
TEST_F(Stamping, TheHostsBuilderGetsItsArgumentsAndItsResultComesBack) {
  using Send = id (*)(id, id, id, id, BOOL, BOOL);
  struct Row {
    const char* name;
    Class backEndClass;
    Send send;
    BOOL isDraft;
    BOOL plainText;
  };
  const Row rows[] = {
      {"newOutgoingMessageUsingWriter:...", newOutgoingBackEnd(),
       [](id end, id writer, id contents, id headers, BOOL draft, BOOL plain) {
         return sel::newOutgoingMessageUsingWriterHook.host(end, writer, contents, headers, draft,
                                                            plain);
       },
       NO, YES},
      {"outgoingMessageUsingWriter:...", outgoingBackEnd(),
       [](id end, id writer, id contents, id headers, BOOL draft, BOOL plain) {
         return sel::outgoingMessageUsingWriterHook.host(end, writer, contents, headers, draft,
                                                         plain);
       },
       YES, NO},
  };
  auto writer = rt::make<NSObject>();
  auto contents = rt::make<NSObject>();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto end = backEnd(row.backEndClass);
    sel::setDeferroDate(end, dateAt(utc(2015, 3, 3, 13, 5, 9)));
    auto outgoing = headersWith({});
    id result = row.send(end, writer, contents, outgoing, row.isDraft, row.plainText);
    EXPECT_EQ(result, builtMessage());
    ASSERT_EQ(end->builds.size(), 1u);
    const Build& got = end->builds[0];
    EXPECT_EQ(got.writer, writer.get());
    EXPECT_EQ(got.contents, contents.get());
    EXPECT_EQ(got.headers, outgoing.get());
    EXPECT_EQ(got.isDraft, row.isDraft);
    EXPECT_EQ(got.plainText, row.plainText);
    EXPECT_EQ(got.schedule, "Tue, 3 Mar 2015 14:05:09 +0100");
  }
}

// One slot for the process: any back end fills it, the next message that any back end builds
// takes it, and it keeps its date alive meanwhile.
TEST_F(Stamping, ThePendingDateIsOneSlotThatTheNextMessageEmpties) {
  auto window = backEnd();
  auto otherWindow = backEnd(outgoingBackEnd());
  {
    auto chosen = dateAt(utc(2015, 3, 3, 13, 5, 9));
    sel::setDeferroDate(window, chosen);
  }
  ASSERT_TRUE(sel::deferroDate(otherWindow));
  EXPECT_EQ(sel::deferroDate(otherWindow)->timeIntervalSinceReferenceDate(),
            utc(2015, 3, 3, 13, 5, 9));

  sel::outgoingMessageUsingWriterHook.host(otherWindow, nil, nil, headersWith({}), NO, NO);
  build(window, headersWith({}), NO);
  EXPECT_EQ(otherWindow->builds[0].schedule, "Tue, 3 Mar 2015 14:05:09 +0100");
  EXPECT_EQ(window->builds[0].schedule, "(none)");

  sel::setDeferroDate(window, dateAt(utc(2015, 3, 4)));
  sel::setDeferroDate(window, nil);
  EXPECT_EQ(sel::deferroDate(window), nil);
  build(window, headersWith({}), NO);
  EXPECT_EQ(window->builds[1].schedule, "(none)");
}
