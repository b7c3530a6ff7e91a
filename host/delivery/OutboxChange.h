// Keeping every delivery pass, of this process or another on the home, off the Outboxes for the
// length of a change that a pass must see whole or not at all.
#pragma once

namespace host {

// While it lives: for a change such as a queued message replaced by its edit (a pass that saw
// both would send both). A pass that runs is waited for. Without a delivery home it holds
// nothing.
class OutboxChange {
 public:
  OutboxChange();
  ~OutboxChange();
  OutboxChange(const OutboxChange&) = delete;
  OutboxChange& operator=(const OutboxChange&) = delete;

 private:
  bool held_ = false;
};

}  // namespace host
