// The compose manager of 10.11: one per process (+sharedInstance), keeping the open compose view
// controllers in the order they were opened, as the NSArray `_composeViewControllers` that
// key-value coding reads.
#pragma once

#include <vector>

#include "host/compose/MailboxesOutlineViewStateStorage.h"  // sharedInstance
#include "platform/foundation/NSArray.h"
#include "platform/runtime/Objc.h"

namespace host {

struct ComposeViewController;
struct ComposeManager : NSObject {
  DEFERRO_OBJECT(ComposeManager, NSObject);

  // The shared instance; null when the release lacks the class.
  static ComposeManager* shared();

  const std::vector<rt::Ref<ComposeViewController>>& composeViewControllers() const {
    return open_;
  }
  void add(ComposeViewController* controller);
  // A controller that leaves lives on until the autorelease pool drains, since it may be
  // leaving from inside one of its own methods.
  void remove(ComposeViewController* controller);

  // What key-value coding reads: replaced at each change, never changed in place, so that an
  // array a reader holds stays as it was.
  rt::Ref<NSArray> composeViewControllers_ = NSArray::make();

 private:
  void publish();

  std::vector<rt::Ref<ComposeViewController>> open_;
};

}  // namespace host
