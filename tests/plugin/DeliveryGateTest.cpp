// The delivery gate and the failed-delivery hooks, installed into small stand-ins for the host's
// delivery queue and compose editor, deciding on messages dated against a virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/scheduling/NSString+VTAdditions.h"
#include "plugin/scheduling/VTDFDeliveryQueue.h"
#include "plugin/scheduling/VTDFMailDocumentEditor.h"
#include "tests/plugin/ComposeFakeHost.h"
#include "tests/support/DonorHooks.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/RuntimeTesting.h"
#include "tests/support/TimeTesting.h"

using testing_support::instanceOf;
using testing_support::logged;

namespace {

// A message's headers as the host keeps them: name and value pairs, in order.
struct GateHeaders : NSObject {
  DEFERRO_OBJECT(GateHeaders, NSObject);
  std::vector<std::pair<rt::Ref<NSString>, rt::Ref<NSString>>> fields;

  NSString* firstHeaderForKey(NSString* key) const {
    for (const auto& [name, value] : fields)
      if (name->isEqualToString(key)) return value;
    return nil;
  }
};

struct GateMessage : NSObject {
  DEFERRO_OBJECT(GateMessage, NSObject);
  rt::Ref<GateHeaders> headerFields = rt::make<GateHeaders>();
  double dateSent = NAN;
  double dateReceived = NAN;

  id headers() const { return headerFields.get(); }
  void setDateSent(double since1970) { dateSent = since1970; }
  void setDateReceived(double since1970) { dateReceived = since1970; }
};

// What the host's side of the hooks saw.
struct HostDelivery {
  id queue;
  id message;
  id* accountUsed;
  double dateSentThen;  // the message's date sent when the host got it
};
struct HostFailure {
  Class handler;
  std::string selector;
  id message;
  id store;
  id error;
};
struct HostCalls {
  std::vector<HostDelivery> deliveries;
  std::vector<HostFailure> failures;
};
HostCalls host;

// The host's delivery answers this, and reports this account through the pointer.
constexpr int hostDeliveryResult = 7;
id hostAccount() {
  static rt::Ref<NSObject> account = rt::make<NSObject>();
  return account;
}

int hostPerformDelivery(id self, SEL, id message, id* accountUsed) {
  host.deliveries.push_back({self, message, accountUsed, rt::cast<GateMessage>(message)->dateSent});
  if (accountUsed) *accountUsed = hostAccount();
  return hostDeliveryResult;
}

void hostHandleFailure(Class self, SEL cmd, id message, NSError* error) {
  host.failures.push_back({self, rt::selGetName(cmd), message, nil, error});
}

void hostHandleFailureWithStore(Class self, SEL cmd, id message, id store, NSError* error) {
  host.failures.push_back({self, rt::selGetName(cmd), message, store, error});
}

// The host's delivery queue (10.11 keeps its failure handler there) and compose editor, each
// with the donor's methods added and its hooks exchanged, as the bootstrap does.
Class gateQueue() {
  using namespace testing_support;
  static const Class cls = hookLikeTheBootstrap(
      rt::ClassBuilder<NSObject>("GateDeliveryQueue", NSObject::classObject())
          .method<&hostPerformDelivery>(sel::performDeliveryOfMessageHook.host)
          .classMethod<&hostHandleFailure>(sel::handleFailedDeliveryOfMessageHook.host)
          .cls(),
      "VTDFDeliveryQueue", onInstances(sel::performDeliveryOfMessageHook),
      onTheClass(sel::handleFailedDeliveryOfMessageHook));
  return cls;
}

Class gateEditor() {
  using namespace testing_support;
  static const Class cls = hookLikeTheBootstrap(
      rt::ClassBuilder<NSObject>("GateDocumentEditor", NSObject::classObject())
          .classMethod<&hostHandleFailure>(sel::handleFailedDeliveryOfMessageHook.host)
          .classMethod<&hostHandleFailureWithStore>(
              sel::handleFailedDeliveryOfMessageStoreHook.host)
          .cls(),
      "VTDFMailDocumentEditor", onTheClass(sel::handleFailedDeliveryOfMessageHook),
      onTheClass(sel::handleFailedDeliveryOfMessageStoreHook));
  return cls;
}

void forgetHostCalls() {
  host = {};
  testing_support::outboxShown() = 0;
}

// A header value: a mail date this many seconds from now, or a text as it stands.
struct Header {
  std::optional<double> secondsAhead;
  const char* text = nullptr;
};
Header ahead(double seconds) {
  return {seconds, nullptr};
}
Header text(const char* value) {
  return {std::nullopt, value};
}
const std::optional<Header> absent;

rt::Ref<NSString> valueOf(const Header& header) {
  if (header.text) return NSString::make(header.text);
  auto date = NSDate::make(Clock::now() + *header.secondsAhead);
  return sel::mailHeaderStringFromDate(NSString::classObject(), date);
}

rt::Ref<GateMessage> message(std::optional<Header> date, std::optional<Header> schedule) {
  auto made = rt::make<GateMessage>();
  auto& fields = made->headerFields->fields;
  fields.emplace_back(NSString::make("Subject"), NSString::make("Lunch"));
  if (date) fields.emplace_back(NSString::make("Date"), valueOf(*date));
  if (schedule) fields.emplace_back(NSString::make("DeferroDate"), valueOf(*schedule));
  return made;
}

int deliver(id message, id* accountUsed = nullptr) {
  auto queue = instanceOf(gateQueue());
  return sel::performDeliveryOfMessageHook.host(queue, message, accountUsed);
}

// A start on a whole second, so that dates written to the second lie exactly where asked.
constexpr double start = 450000000.0;

class DeliveryGate : public time_testing::SettingsTest {
 protected:
  void SetUp() override {
    ProcessSettings::useVirtualClock(start);
    SystemVersion::setMinor(11);
    forgetHostCalls();
    testing_support::outlineStorageClass();
  }
  void TearDown() override {
    SystemVersion::setMinor(savedVersion_);
    time_testing::SettingsTest::TearDown();
  }

  rt::AutoreleasePool pool_;
  int savedVersion_ = SystemVersion::minor();
};

struct GateRow {
  const char* name;
  std::optional<Header> date;
  std::optional<Header> schedule;
  bool held;
};

}  // namespace

DEFERRO_IMPLEMENT(GateHeaders, NSObject) {
  c.method<&GateHeaders::firstHeaderForKey>(sel::firstHeaderForKey);
}

DEFERRO_IMPLEMENT(GateMessage, NSObject) {
  c.method<&GateMessage::headers>(sel::headers)
      .method<&GateMessage::setDateSent>(sel::setDateSentTimeIntervalSince1970)
      .method<&GateMessage::setDateReceived>(sel::setDateReceivedTimeIntervalSince1970);
}

// The gate and all three failure handlers take the same decision: a held message is refused
// with 1, shows the Outbox and gets no host failure handling; any other goes to the host.
TEST_F(DeliveryGate, HoldsExactlyScheduledMessagesWhoseTimeIsStillToCome) {
  const GateRow rows[] = {
      {"both exactly 5.0 s ahead", ahead(5), ahead(5), false},
      {"schedule 5.0 s ahead, date now", ahead(0), ahead(5), false},
      {"schedule 6 s ahead, date now", ahead(0), ahead(6), true},
      {"schedule 6 s ahead, no date", absent, ahead(6), true},
      {"no schedule, date an hour ahead", ahead(3600), absent, false},
      {"schedule past, date ten minutes ahead", ahead(600), ahead(-60), true},
      {"schedule past, date past", ahead(-60), ahead(-60), false},
      {"unreadable schedule, date ahead", ahead(600), text("soon"), true},
      {"unreadable schedule, date 5.0 s ahead", ahead(5), text("soon"), false},
      {"unreadable schedule, no date", absent, text(""), false},
      {"schedule past, unreadable date", text("Tue 3 Mar 2015"), ahead(-60), false},
  };
  auto error = NSError::make("GateDomain"_ns, 3, nil);
  for (const GateRow& row : rows) {
    SCOPED_TRACE(row.name);
    forgetHostCalls();
    auto offered = message(row.date, row.schedule);
    const int expectedResult = row.held ? VTDFRefusedDelivery : hostDeliveryResult;
    EXPECT_EQ(deliver(offered), expectedResult);
    EXPECT_EQ(host.deliveries.size(), row.held ? 0u : 1u);
    EXPECT_EQ(testing_support::outboxShown(), row.held ? 1 : 0);

    sel::handleFailedDeliveryOfMessageHook.host(gateQueue(), offered, error);
    sel::handleFailedDeliveryOfMessageHook.host(gateEditor(), offered, error);
    sel::handleFailedDeliveryOfMessageStoreHook.host(gateEditor(), offered, nil, error);
    EXPECT_EQ(host.failures.size(), row.held ? 0u : 3u);
  }
}

// What the host's handlers get for a message that is not held: the same receiver and
// arguments, once each.
TEST_F(DeliveryGate, FailureHandlersPassAMessageThatIsNotHeldOnUnchanged) {
  auto failed = message(ahead(0), ahead(0));
  auto store = rt::make<NSObject>();
  auto error = NSError::make("GateDomain"_ns, 3, nil);
  sel::handleFailedDeliveryOfMessageHook.host(gateQueue(), failed, error);
  sel::handleFailedDeliveryOfMessageHook.host(gateEditor(), failed, error);
  sel::handleFailedDeliveryOfMessageStoreHook.host(gateEditor(), failed, store, error);
  ASSERT_EQ(host.failures.size(), 3u);
  const std::pair<Class, id> expected[] = {
      {gateQueue(), nil}, {gateEditor(), nil}, {gateEditor(), store}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(host.failures[i].handler, expected[i].first);
    EXPECT_EQ(host.failures[i].message, failed.get());
    EXPECT_EQ(host.failures[i].store, expected[i].second);
    EXPECT_EQ(host.failures[i].error, error.get());
  }
  EXPECT_EQ(host.failures[0].selector, "deferroHandleFailedDeliveryOfMessage:error:");
  EXPECT_EQ(host.failures[2].selector, "deferroHandleFailedDeliveryOfMessage:store:error:");
}

TEST_F(DeliveryGate, TheHostsDeliveryGetsTheQueueMessageAndAccountPointerAndItsResultComesBack) {
  auto offered = message(ahead(0), ahead(0));
  auto queue = instanceOf(gateQueue());
  id account = nil;
  EXPECT_EQ(sel::performDeliveryOfMessageHook.host(queue, offered, &account), hostDeliveryResult);
  ASSERT_EQ(host.deliveries.size(), 1u);
  EXPECT_EQ(host.deliveries[0].queue, queue.get());
  EXPECT_EQ(host.deliveries[0].message, offered.get());
  EXPECT_EQ(host.deliveries[0].accountUsed, &account);
  EXPECT_EQ(account, hostAccount());
}

// Up to 10.10 a message that leaves gets the moment it leaves as date sent and date received,
// before the host delivers it; later releases, and refused messages, keep their dates.
TEST_F(DeliveryGate, MessagesThatLeaveAreRedatedUpTo1010) {
  struct Row {
    const char* name;
    int version;
    std::optional<Header> schedule;
    bool redated;
  };
  const Row rows[] = {
      {"10.7, scheduled and due", 7, ahead(0), true},
      {"10.10, never scheduled", 10, absent, true},
      {"10.10, scheduled and due", 10, ahead(-30), true},
      {"10.10, refused", 10, ahead(60), false},
      {"10.11", 11, ahead(0), false},
      {"10.12", 12, ahead(0), false},
  };
  const double now1970 = start + 17 + Clock::referenceDateFrom1970;
  Clock::advanceBy(17);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    host = {};
    SystemVersion::setMinor(row.version);
    auto offered = message(ahead(0), row.schedule);
    deliver(offered);
    if (row.redated) {
      EXPECT_EQ(offered->dateSent, now1970);
      EXPECT_EQ(offered->dateReceived, now1970);
      ASSERT_EQ(host.deliveries.size(), 1u);
      EXPECT_EQ(host.deliveries[0].dateSentThen, now1970);
    } else {
      EXPECT_TRUE(std::isnan(offered->dateSent));
      EXPECT_TRUE(std::isnan(offered->dateReceived));
    }
  }
}

// Run in a process of its own, since another test's storage class would stay for the process.
TEST(DeliveryGateWithoutOutlineStorage, AHeldMessageIsStillRefusedAndTheMissingClassWarned) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ProcessSettings::useVirtualClock(start);
        SystemLog::shared().clear();
        auto held = message(ahead(0), ahead(60));
        const int result = deliver(held);
        std::fprintf(
            stderr, "result %d, deliveries %zu, warnings %zu\n", result, host.deliveries.size(),
            logged("WARNING: Could not find a class for MailboxesOutlineViewStateStorage"));
        std::fflush(stderr);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "result 1, deliveries 0, warnings 1");
}
