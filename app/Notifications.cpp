/*
 * Shows desktop notifications over D-Bus by means of GLib. onSessionBus finds the bus address,
 * opens a connection of its own and wraps it in a Connection that owns it; tell then queues Notify
 * calls there. A program about to end has to call flush after the last tell, or that notification
 * may be lost. Having no bus is an ordinary result: onSessionBus gives null, which callers have to
 * test for.
 */
#include "app/Notifications.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdlib>

namespace app {
namespace {

// A server may take the body as markup; what a message says must show as it is.
std::string asText(const std::string& text) {
  // A single pass, so the ampersands it adds are not escaped again. UTF-8 sequences pass through
  // whole, since none of their bytes equals one of the three characters.
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The session bus's address as the environment gives it; GLib would otherwise autolaunch one.
std::string sessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return address;
  // Reached only when the address variable is unset or empty. The socket test keeps a missing path
  // or a plain file from being taken for a bus.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) return "unix:path=" + socket;
  }
  return {};
}

}  // namespace

// Owns one reference to the connection and drops it on destruction; a copy would drop it twice, so
// copying is off.
struct DesktopNotifications::Connection {
  explicit Connection(GDBusConnection* owned) : bus(owned) {}
  GDBusConnection* bus;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { g_object_unref(bus); }
};

void DesktopNotifications::flush() {
  g_dbus_connection_flush_sync(connection_->bus, nullptr, nullptr);
}

DesktopNotifications::DesktopNotifications(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

// Defined here because unique_ptr needs the complete Connection to delete it.
DesktopNotifications::~DesktopNotifications() = default;

std::unique_ptr<DesktopNotifications> DesktopNotifications::onSessionBus() {
  std::string address = sessionBusAddress();
  if (address.empty()) return nullptr;
  GError* error = nullptr;
  // The message-bus flag makes GLib register with the bus while connecting, which a bus requires
  // before it passes on other calls.
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return nullptr;
  }
  // GLib ends the process when a connection with this setting on is closed; losing the desktop
  // must not stop the program.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  return std::unique_ptr<DesktopNotifications>(
      new DesktopNotifications(std::unique_ptr<Connection>(new Connection(bus))));
}

void DesktopNotifications::tell(Kind kind, const std::string& subject, const std::string& detail) {
  const char* summary = kind == Kind::left     ? "Message sent"
                        : kind == Kind::failed ? "Message not sent"
                                               : "Message being tried again";
  const char* icon = kind == Kind::left ? "mail-send" : "dialog-warning";
  std::string body = "\u201C" + asText(subject) + "\u201D";
  if (!detail.empty()) body += ": " + asText(detail);
  // g_variant_new below consumes both builders, so they need no clearing. The actions stay empty:
  // the notification offers no buttons.
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "urgency",
                        g_variant_new_byte(kind == Kind::failed ? 2 : 1));
  g_variant_builder_add(&hints, "{sv}", "category",
                        g_variant_new_string(kind == Kind::left ? "email" : "email.failed"));
  // No reply is waited for: a desktop that is slow or gone never holds up a delivery.
  g_dbus_connection_call(connection_->bus, "org.freedesktop.Notifications",
                         "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                         "Notify",
                         g_variant_new("(susssasa{sv}i)", "deferro-mail", 0u, icon, summary,
                                       body.c_str(), &actions, &hints, -1),
                         nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

}  // namespace app
