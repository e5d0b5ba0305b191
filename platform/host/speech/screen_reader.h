#pragma once

// Private to the speech module: whether the desktop's screen reader is on, as AT-SPI tells it
// on the session bus (org.a11y.Status's ScreenReaderEnabled). Asked on the voice's thread.
struct DBusConnection;

namespace platform::speech {

class ScreenReader {
public:
    ScreenReader() = default;
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // One round trip of at most answerLimitMs; false when there is no session bus, no
    // accessibility service on it (it is not started for the question) or no answer.
    bool on();

    static constexpr int answerLimitMs = 1000;

private:
    DBusConnection* bus_ = nullptr;
    bool tried_ = false;  // the bus is connected once, or found missing once
};

}  // namespace platform::speech
