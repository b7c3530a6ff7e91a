// The message viewer's header date: the host's formatted text is read back with the current
// locale's pattern and, when it lies more than five seconds ahead, replaced by the label and the
// same characters in the schedule colour alone — on 10.7 and 10.8 wherever the message lies, on
// 10.9 for Outbox messages only. The host classes are small stand-ins, hooked as the bootstrap
// hooks the real ones.
#include <gtest/gtest.h>

#include <string>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSParagraphStyle.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/runtime/NSObject.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/display/VTDFHeaderViewController.h"
#include "plugin/display/VTDFMessageHeaderView.h"
#include "tests/plugin/ListDateFakeHost.h"
#include "tests/support/DonorHooks.h"
#include "tests/support/TimeTesting.h"

using namespace display_fakes;
using time_testing::utc;

namespace {

// The host's header view of 10.7 and 10.8 keeps what it is given, and counts the handings.
struct HeaderDateView : NSObject {
  DEFERRO_OBJECT(HeaderDateView, NSObject);
  rt::Ref<NSAttributedString> shown;
  int hostCalls = 0;

  void setDateAttributedString(NSAttributedString* text) {
    ++hostCalls;
    shown = text;
  }
};

// The host's text with the attributes a header gives it: a font, a paragraph style, a colour.
rt::Ref<NSAttributedString> hostText(NSString* text) {
  auto attributes = NSDictionary::make(
      {{NSFontAttributeName, NSFont::systemFont(12).get()},
       {NSParagraphStyleAttributeName, NSParagraphStyle::make(NSRightTextAlignment).get()},
       {NSForegroundColorAttributeName, sel::textColor(NSColor::classObject())}});
  return rt::make<NSAttributedString>(sel::initWithString_attributes, text, attributes.get());
}

// The host's header controller of 10.9 fills its date field with the message's header text.
struct HeaderDateController : NSObject {
  DEFERRO_OBJECT(HeaderDateController, NSObject);
  rt::Ref<NSTextField> field = rt::make<NSTextField>(sel::initWithFrame, NSMakeRect(0, 0, 200, 17));
  rt::Ref<NSObject> represented;

  NSTextField* dateReceivedField() const { return field; }
  void setRepresentedObject(id object) {
    represented = object;
    auto* message = rt::cast<FakeMessage>(sel::originalMessage(object));
    sel::setAttributedStringValue(field, hostText(message->viewerText));
  }
};

void hookTheHeaders() {
  using namespace testing_support;
  hookLikeTheBootstrap(HeaderDateView::classObject(), "VTDFMessageHeaderView",
                       onInstances(sel::setDateAttributedStringHook));
  hookLikeTheBootstrap(HeaderDateController::classObject(), "VTDFHeaderViewController",
                       onInstances(sel::setRepresentedObjectHook));
}

// The header shows 10:20 on 3 June 2015.
const double shownTime = utc(2015, 6, 3, 10, 20);

class HeaderDate : public time_testing::SettingsTest {
 protected:
  void SetUp() override {
    hookTheHeaders();
    ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("UTC"));
    ProcessSettings::setCurrentLocaleIdentifier("en_US");
  }

  // What the 10.7 header view shows for the host's text, at `clock`.
  NSAttributedString* shownFor(NSAttributedString* text, double clock) {
    ProcessSettings::useVirtualClock(clock);
    view_ = rt::make<HeaderDateView>();
    sel::setDateAttributedStringHook.host(view_, text);
    EXPECT_EQ(view_->hostCalls, 1);
    return view_->shown;
  }

  // A decorated header: the label, the host's characters, and over the whole of it exactly one
  // attribute, the schedule colour.
  void expectDecorated(NSAttributedString* shown, const std::string& label,
                       const std::string& hostCharacters) {
    ASSERT_TRUE(shown);
    EXPECT_EQ(toUTF8(sel::string(shown)), label + "\u00A0" + hostCharacters);
    NSRange range{};
    NSDictionary* attributes = sel::attributesAtIndex_effectiveRange(shown, 0, &range);
    EXPECT_EQ(range, NSMakeRange(0, sel::length(shown)));
    EXPECT_EQ(sel::count(attributes), 1u);
    EXPECT_TRUE(sel::isEqual(sel::objectForKey(attributes, NSForegroundColorAttributeName),
                             sel::colorWithCalibratedRed_green_blue_alpha(
                                 NSColor::classObject(), 0.66, 0.255, 0.235, 1.0)));
  }

  rt::AutoreleasePool pool_;
  rt::Ref<HeaderDateView> view_;
};

}  // namespace

DEFERRO_IMPLEMENT(HeaderDateView, NSObject) {
  c.method<&HeaderDateView::setDateAttributedString>(sel::setDateAttributedStringHook.host);
}

DEFERRO_IMPLEMENT(HeaderDateController, NSObject) {
  c.method<&HeaderDateController::dateReceivedField>(sel::dateReceivedField)
      .method<&HeaderDateController::setRepresentedObject>(sel::setRepresentedObjectHook.host);
}

// The header's time has no seconds: 10:20 counts as 10:20:00, so it is decorated from more than
// five seconds before that, with the ten-thirty face, and not from five seconds before on.
TEST_F(HeaderDate, AHeaderTimeMoreThanFiveSecondsAheadIsDecorated) {
  auto text = hostText("June 3, 2015 at 10:20"_ns);
  struct {
    const char* name;
    double clock;
    bool decorated;
  } cases[] = {
      {"a day ahead", shownTime - 86400, true},
      {"5.001 s ahead", shownTime - 5.001, true},
      {"5.0 s ahead", shownTime - 5.0, false},
      {"10:20:30 scheduled, now 10:20:10", shownTime + 10, false},
      {"past", shownTime + 3600, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NSAttributedString* shown = shownFor(text, c.clock);
    if (c.decorated) {
      expectDecorated(shown, "\U0001F565", "June 3, 2015 at 10:20");
    } else {
      EXPECT_EQ(shown, text.get());  // the very string, attributes and all
    }
  }
}

// Text in another form than the locale's pattern for the template is no date; a change of the
// locale or of the default zone is followed at the next header.
TEST_F(HeaderDate, TheTextIsReadInTheCurrentLocaleAndTheDefaultZone) {
  const double clock = shownTime - 3600;
  for (const char* other : {"June 3, 2015 10:20", "June 3, 2015 at 10:20 AM", "Today 10:20",
                            "3. Juni 2015 um 10:20", ""}) {
    SCOPED_TRACE(other);
    auto text = hostText(NSString::make(other));
    EXPECT_EQ(shownFor(text, clock), text.get());
  }

  ProcessSettings::setCurrentLocaleIdentifier("de_DE");
  expectDecorated(shownFor(hostText("3. Juni 2015 um 10:20"_ns), clock), "\U0001F565",
                  "3. Juni 2015 um 10:20");
  auto english = hostText("June 3, 2015 at 10:20"_ns);
  EXPECT_EQ(shownFor(english, clock), english.get());

  // 10:20 in New York is 14:20 UTC: ahead of 12:00 UTC there, past in UTC.
  ProcessSettings::setCurrentLocaleIdentifier("en_US");
  const double noon = utc(2015, 6, 3, 12, 0);
  EXPECT_EQ(shownFor(english, noon), english.get());
  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("America/New_York"));
  expectDecorated(shownFor(english, noon), "\U0001F565", "June 3, 2015 at 10:20");
}

// 10.9 decorates the field that the host has just filled, for Outbox messages only.
TEST_F(HeaderDate, TheControllerDecoratesTheFieldOfAnOutboxMessageOnly) {
  FakeMailStore store;
  ProcessSettings::useVirtualClock(shownTime - 86400);
  struct {
    const char* name;
    Box box;
    const char* viewerText;
    bool decorated;
  } cases[] = {
      {"Outbox, ahead", Box::outbox, "June 3, 2015 at 10:20", true},
      {"Inbox, ahead", Box::inbox, "June 3, 2015 at 10:20", false},
      {"Sent, ahead", Box::sent, "June 3, 2015 at 10:20", false},
      {"Outbox, past", Box::outbox, "June 1, 2015 at 10:20", false},
      {"Outbox, another form", Box::outbox, "Tomorrow 10:20", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto message = store.message(c.box, nil);
    message->viewerText = NSString::make(c.viewerText);
    auto controller = rt::make<HeaderDateController>();
    sel::setRepresentedObjectHook.host(controller, message);
    EXPECT_EQ(controller->represented.get(), message.get());
    NSAttributedString* shown = sel::attributedStringValue(controller->field);
    if (c.decorated) {
      expectDecorated(shown, "\U0001F565", c.viewerText);
    } else {
      EXPECT_TRUE(sel::isEqual(shown, hostText(NSString::make(c.viewerText))));
    }
  }
}
