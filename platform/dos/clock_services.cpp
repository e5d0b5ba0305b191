// 30h version, 2Ah date, 2Ch time.
#include <algorithm>
#include <ctime>

#include "platform/dos/dos.h"
#include "platform/dos/state.h"

namespace dos {
namespace {

// Both parts come from one clock reading, so the fraction belongs to the returned second.
std::tm localNow(long& nanoseconds) {
    timespec now = state().host.now();
    nanoseconds = now.tv_nsec;
    std::tm local{};
    time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    return local;
}

}  // namespace

Version getVersion() { return state().version; }

Date getDate() {
    long ns = 0;
    std::tm t = localNow(ns);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1. Weekday 0 is
    // Sunday.
    return Date{static_cast<std::uint16_t>(t.tm_year + 1900),
                static_cast<std::uint8_t>(t.tm_mon + 1), static_cast<std::uint8_t>(t.tm_mday),
                static_cast<std::uint8_t>(t.tm_wday)};
}

Time getTime() {
    long ns = 0;
    std::tm t = localNow(ns);
    // Dividing nanoseconds by ten million gives hundredths, 0 to 99: 987,654,321 becomes 98.
    return Time{static_cast<std::uint8_t>(t.tm_hour), static_cast<std::uint8_t>(t.tm_min),
                static_cast<std::uint8_t>(std::min(t.tm_sec, 59)),  // a leap second reads as :59
                static_cast<std::uint8_t>(ns / 10'000'000)};
}

}  // namespace dos
