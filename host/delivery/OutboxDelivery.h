// What a pass of the delivery queue does with the Outbox: first it files into Sent what the
// journal of accepted messages says was delivered before (AcceptanceJournal); then every message,
// oldest first, goes to the queue's _performDeliveryOfMessage:accountUsed: as a message send (so
// that whatever a plug-in put in its place runs); a delivered message goes into the journal and
// moves to Sent, any other stays and goes to the release's failed-delivery handler, as does a
// delivered message that cannot be filed (it is not sent again).
#pragma once

#include <string>

namespace host {

struct DeliveryQueue;
struct HostProfile;

// Makes the shared queue's passes deliver the Outbox of the mail home at `home` through the
// shared store, keeping failures in the home; without `delivers`, the home's failure records are
// read but the passes send nothing. Once per process, after the store is set.
void startOutboxDelivery(const HostProfile& profile, const std::string& home, bool delivers);

// One pass over every account's Outbox, while this process may deliver from the home
// (HomeLock): a pass of a process that is not the home's running host leaves the Outbox to that
// host when one runs. A stopping queue ends the pass after the message it is delivering.
void deliverOutbox(DeliveryQueue* queue);

}  // namespace host
