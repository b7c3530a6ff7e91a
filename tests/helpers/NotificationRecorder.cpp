// A desktop's notification server for the tests, on the session bus it is started on: it owns
// org.freedesktop.Notifications and appends each notification it gets to the file it is given,
// one line "summary<TAB>body<TAB>app name", until it is ended.
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

// Parses an interface description, claims a bus name and then answers method calls from the main
// loop until the process is ended. The XML decides which calls reach onCall and with which
// argument types, so the format strings there must stay in step with it. Calls are handled one at
// a time on the main loop's thread, so recordFile, set before the loop starts, and lastId need no
// lock.
constexpr const char* interfaceXml = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>)";

std::string recordFile;
guint32 lastId = 0;

void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  std::string name = method;
  if (name == "Notify") {
    const gchar *app, *icon, *summary, *body;
    guint32 replaces;
    // The & strings point into parameters and must not be freed; the three nullptrs skip the as,
    // a{sv} and i arguments.
    g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                  nullptr, nullptr, nullptr);
    // Opened and closed within the call, so the line is flushed before the reply goes out.
    if (FILE* file = std::fopen(recordFile.c_str(), "a")) {
      std::fprintf(file, "%s\t%s\t%s\n", summary, body, app);
      std::fclose(file);
    }
    // Incremented before use, so the first id is 1. The replaces argument has no effect: a
    // replacing notification gets a new id too.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++lastId));
  } else if (name == "GetCapabilities") {
    // The ^as format reads up to the closing nullptr.
    const gchar* capabilities[] = {"body", "body-markup", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
  } else if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(ssss)", "recorder", "tests", "1", "1.2"));
  } else {
    // CloseNotification declares no out argument, so its reply is an empty tuple; the caller still
    // waits for one.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  recordFile = argv[1];
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(interfaceXml, nullptr);
  // Static so that the lambda below can name it without a capture, as g_bus_own_name takes plain
  // function pointers.
  static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // The object is registered when the bus is connected, before the name is requested, so a client
  // that sees the name finds the object. Without a bus, or when the name is lost, the process ends
  // with status 1.
  g_bus_own_name(
      G_BUS_TYPE_SESSION, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection* bus, const gchar*, gpointer data) {
        g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications",
                                          static_cast<GDBusNodeInfo*>(data)->interfaces[0], &vtable,
                                          nullptr, nullptr, nullptr);
      },
      nullptr, [](GDBusConnection*, const gchar*, gpointer) { std::exit(1); }, node, nullptr);
  g_main_loop_run(loop);
  return 0;
}
