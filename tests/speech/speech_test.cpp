// The narrator against a stand-in speech service: each slide said once and whole, a key that
// stops it, the text page, speech off or without a service, and a service that hangs.
#include "platform/host/speech/speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "a11y_bus.h"
#include "ssip_standin.h"

namespace platform::speech {
namespace {

using testsupport::SsipStandIn;
using Heard = SsipStandIn::Heard;

// What the service heard of the conversation, the commands that set the connection up left out.
std::vector<Heard> spoken(const SsipStandIn& service) {
    std::vector<Heard> out;
    for (const Heard& h : service.heard())
        if (h.kind != Heard::command) out.push_back(h);
    return out;
}

class NarratorTest : public ::testing::Test {
protected:
    SsipStandIn service;

    void SetUp() override { ::setenv("SPEECHD_ADDRESS", service.address().c_str(), 1); }
    void TearDown() override { ::unsetenv("SPEECHD_ADDRESS"); }

    // Waits for the service to have heard `h` last.
    void expectLast(const Heard& h) {
        EXPECT_TRUE(service.waitFor([&](const auto& heard) {
            return !heard.empty() && heard.back() == h;
        })) << "last heard: "
            << (service.heard().empty() ? "nothing" : service.heard().back().text);
    }
};

TEST_F(NarratorTest, SaysEachSlideOnceAndWholeAndAKeyStopsIt) {
    auto narrator = Narrator::start(Mode::on, "lesson");
    ASSERT_NE(narrator, nullptr);
    // A slide's column of two lines and a corner box, then the waits of a long chime: said
    // once, at the first wait, as the reader's blocks one to a line.
    const std::string first = "Now, just why should we bother?\nESC To Quit";
    narrator->textDrawn(564, 182, "ESC To");
    narrator->textDrawn(564, 190, "Quit");
    narrator->textDrawn(18, 20, "Now, just why");
    narrator->textDrawn(18, 36, "should we bother?");
    narrator->speak(nullptr);
    narrator->speak(nullptr);
    expectLast({Heard::said, first});
    narrator->speak(nullptr);
    // The key that goes on stops it while it is being said; the next slide is said alone.
    narrator->keyRead();
    expectLast({Heard::cancelled, "CANCEL SELF"});
    narrator->textDrawn(200, 22, "Take a look at");
    narrator->speak(nullptr);
    expectLast({Heard::said, "Take a look at"});
    // A text drawn later on the same slide: the slide said again, whole, in the last one's place.
    narrator->textDrawn(200, 38, "the following :");
    narrator->speak(nullptr);
    expectLast({Heard::said, "Take a look at the following :"});
    // A second key, with nothing being said, sends nothing; the end says goodbye.
    narrator->keyRead();
    narrator->keyRead();
    narrator.reset();
    const std::vector<Heard> expected = {
        {Heard::connected, ""},
        {Heard::said, first},
        {Heard::cancelled, "CANCEL SELF"},
        {Heard::said, "Take a look at"},
        {Heard::cancelled, "CANCEL SELF"},
        {Heard::said, "Take a look at the following :"},
        {Heard::cancelled, "CANCEL SELF"},
        {Heard::closed, ""},
    };
    ASSERT_TRUE(service.waitFor(
        [](const auto& heard) { return !heard.empty() && heard.back().kind == Heard::closed; }));
    EXPECT_EQ(spoken(service), expected);
}

// What is said has the reader's clean-ups: the code page's characters as UTF-8, drawing left out.
TEST_F(NarratorTest, SaysTheReadersTextsInUtf8) {
    auto narrator = Narrator::start(Mode::on, "lesson");
    narrator->textDrawn(300, 0, "100 \x9C");
    narrator->textDrawn(96, 49, "\xA8");
    narrator->textDrawn(0, 0, "caf\x82");
    narrator->speak(nullptr);
    expectLast({Heard::said, "caf\xC3\xA9\n100 \xC2\xA3"});
}

TextScreen pageOf(const std::vector<std::string>& rows) {
    TextScreen page;
    for (std::size_t i = 0; i < page.page.size(); i += 2) page.page[i] = ' ';
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            page.charAt(int(x), int(y)) = std::uint8_t(rows[y][x]);
    return page;
}

// The text page, while the window shows it: its rows with something on them, trimmed, said
// whole whenever they change; the slides' texts are not said over it.
TEST_F(NarratorTest, SaysTheTextPageWholeWhenItChanges) {
    auto narrator = Narrator::start(Mode::on, "lesson");
    const TextScreen warning =
        pageOf({"", "   This display may not show the lesson well.   ", "", "Go on? (Y/N)"});
    narrator->speak(&warning);
    narrator->speak(&warning);
    expectLast({Heard::said, "This display may not show the lesson well.\nGo on? (Y/N)"});
    const TextScreen answered =
        pageOf({"", "This display may not show the lesson well.", "", "Go on? (Y/N) Y"});
    narrator->speak(&answered);
    expectLast({Heard::said, "This display may not show the lesson well.\nGo on? (Y/N) Y"});
    const std::vector<Heard> expected = {
        {Heard::connected, ""},
        {Heard::said, "This display may not show the lesson well.\nGo on? (Y/N)"},
        {Heard::cancelled, "CANCEL SELF"},
        {Heard::said, "This display may not show the lesson well.\nGo on? (Y/N) Y"},
    };
    EXPECT_EQ(spoken(service), expected);
}

// Off, nothing is sent, not even a connection; automatic, with no session bus to say that a
// screen reader is on, the same.
TEST_F(NarratorTest, OffOrWithNoScreenReaderSendsNothing) {
    EXPECT_EQ(Narrator::start(Mode::off, "lesson"), nullptr);
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string savedBus = bus ? bus : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    {
        auto narrator = Narrator::start(Mode::automatic, "lesson");
        narrator->textDrawn(195, 42, "MATH IS HARD, RIGHT !?");
        narrator->speak(nullptr);
        narrator->keyRead();
    }
    if (bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    EXPECT_EQ(service.heard(), std::vector<Heard>{});
}

// Automatic: said while the desktop's screen reader is on, as the session bus tells it, asked
// again for every screen; turned off, nothing of ours goes on talking.
TEST_F(NarratorTest, AutomaticSpeaksWhileTheScreenReaderIsOn) {
    speechtest::A11yBus bus;
    ASSERT_TRUE(bus.running()) << "no session bus of the test's own";
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = before ? before : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    const auto cancels = [&](std::size_t n) {
        return service.waitFor([&](const auto& heard) {
            return std::count(heard.begin(), heard.end(), Heard{Heard::cancelled, "CANCEL SELF"}) ==
                   std::ptrdiff_t(n);
        });
    };
    {
        bus.screenReader = true;
        auto narrator = Narrator::start(Mode::automatic, "lesson");
        narrator->textDrawn(195, 42, "MATH IS HARD, RIGHT !?");
        narrator->speak(nullptr);
        expectLast({Heard::said, "MATH IS HARD, RIGHT !?"});
        bus.screenReader = false;
        narrator->keyRead();
        narrator->textDrawn(260, 42, "WHAT ???");
        narrator->speak(nullptr);
        // The key's cancel, then the one in the place of the screen not said.
        EXPECT_TRUE(cancels(2));
        bus.screenReader = true;
        narrator->keyRead();
        narrator->textDrawn(230, 16, "INCLUDING YOU!");
        narrator->speak(nullptr);
        expectLast({Heard::said, "INCLUDING YOU!"});
    }
    if (before)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(service.said(),
              (std::vector<std::string>{"MATH IS HARD, RIGHT !?", "INCLUDING YOU!"}));
    EXPECT_GE(bus.asked, 3);
}

// On, with no service at the address: one line on standard error, and the show goes on.
TEST(NarratorWithoutService, SaysSoInOneLine) {
    testsupport::TempFolder none("ssip-none");
    ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + (none.path() / "missing").string()).c_str(), 1);
    ::testing::internal::CaptureStderr();
    {
        auto narrator = Narrator::start(Mode::on, "lesson");
        narrator->textDrawn(195, 42, "MATH IS HARD, RIGHT !?");
        narrator->speak(nullptr);
        narrator->keyRead();
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ::unsetenv("SPEECHD_ADDRESS");
    EXPECT_TRUE(errors.starts_with("LUMENTA_SPEECH: on, but there is no speech service ("))
        << errors;
    EXPECT_TRUE(errors.ends_with("); the lesson goes on without speech\n")) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

// A service that stops answering holds up nothing of the show: handing it a slide and a key
// returns at once, and the end waits for it a bounded time. (A show that waited would hang
// here for good.) The line that says there is no service comes once the stand-in has gone.
TEST(NarratorWithAHangingService, NeverHoldsTheShow) {
    using Answering = SsipStandIn::Answering;
    for (const auto answering : {Answering::never, Answering::notToSpeak}) {
        SCOPED_TRACE(answering == Answering::never ? "never" : "not to SPEAK");
        SsipStandIn service(answering);
        ::setenv("SPEECHD_ADDRESS", service.address().c_str(), 1);
        {
            auto narrator = Narrator::start(Mode::on, "lesson");
            ASSERT_TRUE(service.waitFor([](const auto& heard) { return heard.size() >= 2; }));
            for (int slide = 0; slide < 200; ++slide) {
                narrator->textDrawn(18, 20, "Because MATHEMATICS is a POWERFUL tool!");
                narrator->speak(nullptr);
                narrator->keyRead();
            }
        }
        ::unsetenv("SPEECHD_ADDRESS");
        if (answering == Answering::notToSpeak) {
            EXPECT_TRUE(service.waitFor([](const auto& heard) {
                return heard.back().kind == Heard::closed;
            })) << "the closing did not cut the connection";
        }
    }
}

}  // namespace
}  // namespace platform::speech
