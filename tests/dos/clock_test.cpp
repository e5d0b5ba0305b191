// Version, date and time: the DOS figures of the host's local time.
#include <cstdlib>
#include <ctime>

#include "dos_fixture.h"

namespace {

using dostest::DosTest;

// Local time in the zone `tz` for the test's duration.
class Zone {
public:
    explicit Zone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~Zone() {
        if (saved_.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", saved_.c_str(), 1);
        ::tzset();
    }

private:
    std::string saved_;
};

TEST_F(DosTest, DateAndTimeComeFromTheLocalClock) {
    struct Row {
        const char* tz;
        time_t seconds;
        long nanoseconds;
        dos::Date date;
        dos::Time time;
    };
    const Row rows[] = {
        {"UTC0", 668173199, 999'999'999, {1991, 3, 5, 2}, {11, 39, 59, 99}},  // a Tuesday
        {"UTC0", 951782400, 0, {2000, 2, 29, 2}, {0, 0, 0, 0}},
        {"UTC0", 946684799, 120'000'000, {1999, 12, 31, 5}, {23, 59, 59, 12}},
        {"EST5", 946684799, 0, {1999, 12, 31, 5}, {18, 59, 59, 0}},  // local, not UTC
        {"JST-9", 946684799, 0, {2000, 1, 1, 6}, {8, 59, 59, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tz + std::string(" ") + std::to_string(r.seconds));
        Zone zone(r.tz);
        dos::state().host.now = [&r] { return timespec{r.seconds, r.nanoseconds}; };
        dos::Date d = dos::getDate();
        EXPECT_EQ(d.year, r.date.year);
        EXPECT_EQ(d.month, r.date.month);
        EXPECT_EQ(d.day, r.date.day);
        EXPECT_EQ(d.dayOfWeek, r.date.dayOfWeek);
        dos::Time t = dos::getTime();
        EXPECT_EQ(t.hour, r.time.hour);
        EXPECT_EQ(t.minute, r.time.minute);
        EXPECT_EQ(t.second, r.time.second);
        EXPECT_EQ(t.hundredths, r.time.hundredths);
    }
}

// Run under faketime by the build (LUMENTA_TEST_FAKETIME holds the faked local time as
// "YYYY-MM-DD HH:MM"); outside it, checks against the host's own clock.
TEST_F(DosTest, DateAndTimeFollowTheHostClock) {
    auto localNow = [] {
        std::tm local{};
        std::time_t now = std::time(nullptr);
        ::localtime_r(&now, &local);
        return local;
    };
    std::tm before = localNow();
    if (const char* fake = std::getenv("LUMENTA_TEST_FAKETIME")) {
        std::tm faked{};
        ASSERT_NE(::strptime(fake, "%Y-%m-%d %H:%M", &faked), nullptr);
        EXPECT_EQ(before.tm_year, faked.tm_year);  // faketime is in force
        EXPECT_EQ(before.tm_mon, faked.tm_mon);
        EXPECT_EQ(before.tm_mday, faked.tm_mday);
        EXPECT_EQ(before.tm_hour, faked.tm_hour);
    }
    dos::Date d = dos::getDate();
    dos::Time t = dos::getTime();
    std::tm after = localNow();
    // The clock runs on: the answer lies between the two readings.
    auto same = [&](const std::tm& e) {
        return d.year == e.tm_year + 1900 && d.month == e.tm_mon + 1 && d.day == e.tm_mday &&
               d.dayOfWeek == e.tm_wday && t.hour == e.tm_hour && t.minute == e.tm_min;
    };
    EXPECT_TRUE(same(before) || same(after)) << d.year << "-" << int(d.month) << "-" << int(d.day)
                                             << " " << int(t.hour) << ":" << int(t.minute);
}

TEST_F(DosTest, VersionIsTheConfiguredOne) {
    startDrives({}, "/", {2, 11});
    EXPECT_EQ(dos::getVersion().major, 2);
    EXPECT_EQ(dos::getVersion().minor, 11);
}

}  // namespace
