#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "child_process.h"
#include "temp_folder.h"

struct DBusConnection;

namespace speechtest {

// A session bus of the test's own (dbus-daemon) with a stand-in for AT-SPI's launcher on it,
// which answers org.a11y.Status's ScreenReaderEnabled with `screenReader`, as the desktop's
// accessibility settings would.
class A11yBus {
public:
    A11yBus();
    ~A11yBus();
    A11yBus(const A11yBus&) = delete;
    A11yBus& operator=(const A11yBus&) = delete;

    bool running() const { return service_ != nullptr; }
    const std::string& address() const { return address_; }

    std::atomic<bool> screenReader{false};
    std::atomic<int> asked{0};  // the questions answered so far

private:
    void serve();

    testsupport::TempFolder folder_;
    std::string address_;
    std::optional<testsupport::ChildProcess> daemon_;
    DBusConnection* service_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace speechtest
