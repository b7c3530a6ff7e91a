// Desktop notifications for `run`: a message that leaves, fails or is tried again is told to the
// desktop through the session bus's org.freedesktop.Notifications. Without a session bus, or
// when nobody answers there, nothing is shown and nothing fails: the terminal and the journal
// still have every event.
#pragma once

#include <memory>
#include <string>

namespace app {

class DesktopNotifications {
 public:
  enum class Kind { left, failed, retrying };

  // On the session bus that the environment names ($DBUS_SESSION_BUS_ADDRESS, else
  // $XDG_RUNTIME_DIR/bus); null when there is none or it cannot be reached. Nothing is started
  // to find one.
  static std::unique_ptr<DesktopNotifications> onSessionBus();
  ~DesktopNotifications();
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  // Tells it without waiting for an answer; from any thread. `subject` and `detail` are shown as
  // text, never as markup.
  void tell(Kind kind, const std::string& subject, const std::string& detail);
  // Waits until what was told has been written to the bus, so that it is not lost when the
  // program ends.
  void flush();

 private:
  struct Connection;
  explicit DesktopNotifications(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection_;
};

}  // namespace app
