#include "platform/host/speech/screen_reader.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace platform::speech {

namespace {

// The session bus's address; none where the session has no bus. Never "autolaunch:", which
// would start a bus of our own that outlives the program.
std::string sessionBusAddress() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return {};
    const std::string socket = std::string(runtime) + "/bus";
    struct stat st {};
    if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
    return "unix:path=" + socket;
}

DBusConnection* connect() {
    const std::string address = sessionBusAddress();
    if (address.empty()) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
    if (bus && !dbus_bus_register(bus, &error)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        bus = nullptr;
    }
    dbus_error_free(&error);
    // A bus that goes away ends our questions, not the program.
    if (bus) dbus_connection_set_exit_on_disconnect(bus, FALSE);
    return bus;
}

}  // namespace

ScreenReader::~ScreenReader() {
    if (!bus_) return;
    dbus_connection_close(bus_);
    dbus_connection_unref(bus_);
}

bool ScreenReader::on() {
    if (!tried_) {
        tried_ = true;
        bus_ = connect();
    }
    if (!bus_) return false;
    DBusMessage* ask = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                    "org.freedesktop.DBus.Properties", "Get");
    if (!ask) return false;
    const char* interface = "org.a11y.Status";
    const char* property = "ScreenReaderEnabled";
    dbus_message_append_args(ask, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                             DBUS_TYPE_INVALID);
    // A desktop whose screen reader is on runs the accessibility service already.
    dbus_message_set_auto_start(ask, FALSE);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(bus_, ask, answerLimitMs, &error);
    dbus_message_unref(ask);
    dbus_error_free(&error);
    if (!reply) return false;
    dbus_bool_t enabled = FALSE;
    DBusMessageIter it, variant;
    if (dbus_message_iter_init(reply, &it) &&
        dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_VARIANT) {
        dbus_message_iter_recurse(&it, &variant);
        if (dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_BOOLEAN)
            dbus_message_iter_get_basic(&variant, &enabled);
    }
    dbus_message_unref(reply);
    return enabled;
}

}  // namespace platform::speech
