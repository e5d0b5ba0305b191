/*
 * Runs a private dbus-daemon and plays org.a11y.Bus on it. The constructor starts the daemon,
 * connects, takes the name and starts the thread last; a failure on the way leaves service_ null,
 * which running() reports. From then on serve uses the connection on that thread, until the
 * destructor has joined it and closes the connection.
 */
#include "a11y_bus.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstring>

namespace speechtest {

namespace {

// Answers a Get of org.a11y.Status's ScreenReaderEnabled; false for any other message.
bool answer(DBusConnection* bus, DBusMessage* m, bool enabled) {
    if (!dbus_message_is_method_call(m, DBUS_INTERFACE_PROPERTIES, "Get")) return false;
    const char* interface = nullptr;
    const char* property = nullptr;
    // The strings belong to the message and are compared only after a successful parse, as they
    // may still be null otherwise.
    if (!dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING,
                               &property, DBUS_TYPE_INVALID) ||
        std::strcmp(interface, "org.a11y.Status") != 0 ||
        std::strcmp(property, "ScreenReaderEnabled") != 0)
        return false;
    DBusMessage* reply = dbus_message_new_method_return(m);
    DBusMessageIter it, variant;
    dbus_message_iter_init_append(reply, &it);
    dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &variant);
    // D-Bus booleans are 32 bits wide and the append reads through the address, so a bool would
    // not do.
    const dbus_bool_t value = enabled;
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &value);
    dbus_message_iter_close_container(&it, &variant);
    dbus_connection_send(bus, reply, nullptr);
    dbus_message_unref(reply);
    return true;
}

}  // namespace

A11yBus::A11yBus() : folder_("a11y-bus") {
    const std::string socket = (folder_.path() / "bus").string();
    address_ = "unix:path=" + socket;
    daemon_.emplace(std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork",
                                             "--nopidfile", "--address=" + address_},
                    std::vector<std::string>{}, folder_.path());
    // The daemon listens once it has made its socket.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    DBusError error;
    dbus_error_init(&error);
    while (!service_ && daemon_->running() && std::chrono::steady_clock::now() < limit) {
        service_ = dbus_connection_open_private(address_.c_str(), &error);
        // Freeing also resets the error, as the next attempt needs an unset one.
        dbus_error_free(&error);
        if (!service_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!service_) return;
    // A private connection is not registered by itself, and the bus wants that before the name is
    // asked for.
    if (!dbus_bus_register(service_, &error) ||
        dbus_bus_request_name(service_, "org.a11y.Bus", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        dbus_error_free(&error);
        dbus_connection_close(service_);
        dbus_connection_unref(service_);
        service_ = nullptr;
        return;
    }
    thread_ = std::thread([this] { serve(); });
}

A11yBus::~A11yBus() {
    // Set before the join, or serve would go on and the join would not return.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (service_) {
        dbus_connection_close(service_);
        dbus_connection_unref(service_);
    }
}

void A11yBus::serve() {
    // Wakes a tenth of a second at most to see whether the test is done with it.
    while (!stop_ && dbus_connection_read_write(service_, 100)) {
        // One read can bring several messages, so the queue is emptied before waiting again.
        while (DBusMessage* m = dbus_connection_pop_message(service_)) {
            if (answer(service_, m, screenReader)) ++asked;
            dbus_message_unref(m);
        }
    }
}

}  // namespace speechtest
