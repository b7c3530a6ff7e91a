/*
 * Reads and writes the small property list that says what the last pass and the last failure on a
 * home were. Both parts are optional and independent: a part that is absent in the state is left
 * out of the file, and one missing from the file stays empty in the state. The key names are
 * shared by the reader and the writer and must change together.
 */
#include "host/delivery/DeliveryState.h"

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

std::string pathOf(const std::string& home) {
  return home + "/Library/Mail/DeliveryState.plist";
}

std::optional<double> dateIn(NSDictionary* dictionary, NSString* key) {
  auto* date = rt::dynamicCast<NSDate>(dictionary->objectForKey(key));
  if (!date) return std::nullopt;
  return date->timeIntervalSinceReferenceDate();
}

std::string textIn(NSDictionary* dictionary, NSString* key) {
  auto* text = rt::dynamicCast<NSString>(dictionary->objectForKey(key));
  return text ? toUTF8(text) : std::string();
}

// Zero stands for a missing number as well as for a stored 0.
long long numberIn(NSDictionary* dictionary, NSString* key) {
  auto* number = rt::dynamicCast<NSNumber>(dictionary->objectForKey(key));
  return number ? number->longLongValue() : 0;
}

}  // namespace

DeliveryState readDeliveryState(const std::string& home) {
  rt::AutoreleasePool pool;
  DeliveryState state;
  auto* stored = rt::dynamicCast<NSDictionary>(PropertyList::fromFile(pathOf(home)));
  if (!stored) return state;
  if (auto* pass = rt::dynamicCast<NSDictionary>(stored->objectForKey("LastPass"_ns))) {
    // The time decides whether the part counts at all. Without a date the whole pass is ignored,
    // while a missing process or number merely reads as 0.
    if (auto at = dateIn(pass, "At"_ns))
      state.lastPass = DeliveryState::Pass{*at, static_cast<pid_t>(numberIn(pass, "Process"_ns)),
                                           static_cast<std::uint64_t>(numberIn(pass, "Number"_ns))};
  }
  if (auto* failure = rt::dynamicCast<NSDictionary>(stored->objectForKey("LastFailure"_ns))) {
    if (auto at = dateIn(failure, "At"_ns))
      state.lastFailure =
          DeliveryState::Failure{*at, textIn(failure, "Message"_ns), textIn(failure, "Subject"_ns),
                                 textIn(failure, "Reason"_ns)};
  }
  return state;
}

// Replaces the whole file, so a caller that updates one part must pass the other along, as read
// before, or it is lost.
bool writeDeliveryState(const std::string& home, const DeliveryState& state) {
  rt::AutoreleasePool pool;
  auto record = NSMutableDictionary::make();
  if (const auto& pass = state.lastPass)
    record->setObjectForKey(
        NSDictionary::make(
            {{"At"_ns, NSDate::make(pass->at).get()},
             {"Process"_ns, NSNumber::make(static_cast<long long>(pass->process)).get()},
             {"Number"_ns, NSNumber::make(static_cast<long long>(pass->number)).get()}}),
        "LastPass"_ns);
  if (const auto& failure = state.lastFailure)
    record->setObjectForKey(
        NSDictionary::make({{"At"_ns, NSDate::make(failure->at).get()},
                            {"Message"_ns, NSString::make(failure->messageID).get()},
                            {"Subject"_ns, NSString::make(failure->subject).get()},
                            {"Reason"_ns, NSString::make(failure->reason).get()}}),
        "LastFailure"_ns);
  return PropertyList::writeToFile(record, pathOf(home), true);
}

}  // namespace host
