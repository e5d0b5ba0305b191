// The lesson in a real window with speech on: a stand-in speech service records what it is
// told over the storyboard's keys, typed into the window ahead of the show, with the early-exit
// question opened and closed at the title. What it hears must be, screen after screen, what the
// reader module gives the web page's reader region for the same keys, each screen stopped by
// the key that moves the show on; with speech off it hears nothing at all.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "platform/host/reader/reader_text.h"
#include "ssip_standin.h"
#include "talven/show/show.h"
#include "tests/talven_shell/shell_fixture.h"
#include "window_picture.h"
#include "x_display.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;
using testsupport::SsipStandIn;
using Heard = SsipStandIn::Heard;
using Blocks = std::vector<std::string>;

// The storyboard's key script with its first key, the title's, made Esc then N: the question
// is said, and the title goes on as after any key.
std::string keyScript() {
    std::ifstream in(LUMENTA_SOURCE_DIR "/tests/golden/storyboard/keys");
    std::string script((std::istreambuf_iterator<char>(in)), {});
    const std::size_t first = script.find_first_not_of(" \n");
    return "esc n " + script.substr(script.find(' ', first) + 1);
}

// The script's keys as xdotool names them. A pause (+MS) only lets an animation run longer,
// which changes no text; the storyboard has no other keys than single characters.
std::string xdotoolKeys(const std::string& script) {
    std::istringstream tokens(script);
    std::string out;
    for (std::string t; tokens >> t;) {
        if (t.starts_with('+')) continue;
        const std::string name = t == "esc" ? "Escape" : t;
        EXPECT_TRUE(name == "Escape" || name.size() == 1) << "a key the test cannot type: " << t;
        out += (out.empty() ? "" : " ") + name;
    }
    return out;
}

// What the reader module gives for the whole show on these keys, as the web host hands it on:
// each screen's blocks before the key that ends it, then the notice's page.
class ReaderOfTheShow : public shelltest::ShellTest {
public:
    void TestBody() override {}
    std::vector<Blocks> screens() {
        SetUp();
        platform::reader::ScreenTexts texts;
        std::vector<Blocks> out;
        host->onTextDrawn = [&](int x, int y, std::string_view s) { texts.drawn(x, y, s); };
        host->onKeyRead = [&] {
            if (auto blocks = texts.takeChanged(); blocks && !blocks->empty())
                out.push_back(*blocks);
            texts.keyRead();
        };
        typeAhead(keyScript());
        EXPECT_EQ(shelltest::exitCodeOf(talven::runShow), 0);
        out.push_back(platform::reader::pageBlocks(console::screen()));
        TearDown();
        return out;
    }
};

Blocks linesOf(const std::string& message) {
    Blocks out;
    std::istringstream in(message);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class TalvenSpeech : public ::testing::Test {
protected:
    static inline std::unique_ptr<testsupport::Xvfb> xvfb;
    fs::path dir;

    static void SetUpTestSuite() { xvfb = std::make_unique<testsupport::Xvfb>(); }
    static void TearDownTestSuite() { xvfb.reset(); }

    void SetUp() override {
        ASSERT_TRUE(xvfb->running()) << "Xvfb did not start";
        ::setenv("DISPLAY", xvfb->display().c_str(), 1);
        dir = fs::path(::testing::TempDir()) /
              ("talven-speech-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    // The lesson started as from the desktop's menu (no terminal: its text phases in the
    // window), its window found and focused.
    testsupport::ChildProcess start(const SsipStandIn& service, const std::string& speech,
                                    unsigned long& window, testsupport::XServer& x) {
        testsupport::ChildProcess show = testsupport::startInWindow(
            {TALVEN_BINARY}, dir,
            {"LUMENTA_SPEECH=" + speech, "SPEECHD_ADDRESS=" + service.address()});
        window = x.waitForWindow("Talven", testsupport::startLimit);
        if (window == 0) {
            const auto ending = show.wait(std::chrono::milliseconds(0));
            ADD_FAILURE() << "no window; "
                          << (ending ? "ended with " + std::to_string(ending->code) : "running")
                          << "; stdout: " << show.output() << "; stderr: " << show.errors();
        }
        EXPECT_TRUE(x.waitForFocus(window, testsupport::startLimit));
        return show;
    }
};

TEST_F(TalvenSpeech, SaysWhatTheReaderRegionIsToldScreenByScreenEachStoppedByItsKey) {
    const std::vector<Blocks> expected = ReaderOfTheShow().screens();
    ASSERT_GT(expected.size(), 20u);

    SsipStandIn service;
    testsupport::XServer x;
    ASSERT_TRUE(x.connected());
    unsigned long window = 0;
    auto show = start(service, "on", window, x);
    ASSERT_NE(window, 0u);
    testsupport::typeInto(window, xdotoolKeys(keyScript()));

    // The notice, said in the window once the credits' key has been read, waits for a key.
    const std::string notice = [&] {
        std::string s;
        for (const std::string& b : expected.back()) s += (s.empty() ? "" : "\n") + b;
        return s;
    }();
    ASSERT_TRUE(service.waitFor(
        [&](const auto& heard) {
            return !heard.empty() && heard.back() == Heard{Heard::said, notice};
        },
        std::chrono::seconds(120)))
        << "the notice was not said; stderr: " << show.errors();
    testsupport::typeInto(window, "x");
    const auto ending = show.wait(testsupport::screenLimit);
    ASSERT_TRUE(ending && ending->exited) << show.errors();
    EXPECT_EQ(ending->code, 0) << show.errors();
    EXPECT_EQ(show.errors().find("LUMENTA_SPEECH"), std::string::npos) << show.errors();
    ASSERT_TRUE(
        service.waitFor([](const auto& heard) { return heard.back().kind == Heard::closed; }));

    // One connection; each screen said once, whole, then stopped: by the key that moved the
    // show on (typed long before, so while it was being said), the notice by the window's end.
    std::vector<Heard> conversation;
    for (const Heard& h : service.heard())
        if (h.kind != Heard::command) conversation.push_back(h);
    std::vector<Heard> shape{{Heard::connected, ""}};
    std::vector<Blocks> said;
    for (const Heard& h : conversation)
        if (h.kind == Heard::said) said.push_back(linesOf(h.text));
    for (std::size_t i = 0; i < said.size(); ++i) {
        shape.push_back({Heard::said, conversation[shape.size()].text});
        shape.push_back({Heard::cancelled, "CANCEL SELF"});
    }
    shape.push_back({Heard::closed, ""});
    EXPECT_EQ(conversation, shape);
    EXPECT_EQ(said, expected);
}

TEST_F(TalvenSpeech, OffOrWithNoScreenReaderSaysNothing) {
    for (const std::string speech : {"off", "auto"}) {
        SCOPED_TRACE(speech);
        SsipStandIn service;
        testsupport::XServer x;
        ASSERT_TRUE(x.connected());
        unsigned long window = 0;
        // With no session bus, auto finds no screen reader on.
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        auto show = start(service, speech, window, x);
        ASSERT_NE(window, 0u);
        testsupport::typeInto(window, "Escape y x");
        // The notice's first panel, red, in the window: it waits for a key, and every text
        // before it had its chance to be said.
        testsupport::Screenshot last;
        ASSERT_TRUE(testsupport::watchWindow(
            x, window, show, testsupport::screenLimit,
            [](const testsupport::WindowPicture& p) {
                return p.share({16, 2, 620, 44}, 0xAA0000) > 0.5;
            },
            last));
        testsupport::typeInto(window, "x");
        const auto ending = show.wait(testsupport::screenLimit);
        ASSERT_TRUE(ending && ending->exited) << show.errors();
        EXPECT_EQ(ending->code, 0);
        EXPECT_EQ(service.heard(), std::vector<Heard>{});
    }
}

// Debian's own speech-dispatcher, with an output module that writes what it would say to a file
// (its generic module running printf, audio to ALSA's null device): the lesson's title, the
// question, the credits and the notice reach it and are said, each once the show shows it.
TEST_F(TalvenSpeech, DebiansSpeechDispatcherSaysTheScreensAsTheyCome) {
    const fs::path config = dir / "speechd";
    fs::create_directories(config / "modules");
    const fs::path said = dir / "said.txt", socket = dir / "speechd.sock";
    std::ofstream(config / "speechd.conf")
        << "AddModule \"file\" \"sd_generic\" \"file.conf\"\nDefaultModule file\n"
           "AudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\nLogLevel 3\n";
    std::ofstream(config / "modules" / "file.conf")
        << "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " << said.string() << "\"\n"
        << "AddVoice \"en\" \"MALE1\" \"default\"\nGenericLanguage \"en\" \"en\" \"utf-8\"\n";
    testsupport::ChildProcess service(
        {"/usr/bin/speech-dispatcher", "--run-single", "--config-dir", config.string(),
         "--socket-path", socket.string(), "--timeout", "0", "--log-dir", dir.string(),
         "--pid-file", (dir / "speechd.pid").string()},
        {}, dir);
    // Its socket is there once it listens.
    const auto until = std::chrono::steady_clock::now() + testsupport::startLimit;
    while (!fs::exists(socket) && service.running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(socket)) << "speech-dispatcher did not start: " << service.errors();

    const auto saidSoFar = [&] {
        std::ifstream in(said);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const auto waitToHear = [&](const std::string& words) {
        const auto limit = std::chrono::steady_clock::now() + testsupport::screenLimit;
        while (saidSoFar().find(words) == std::string::npos &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return saidSoFar().find(words) != std::string::npos;
    };

    testsupport::XServer x;
    ASSERT_TRUE(x.connected());
    unsigned long window = 0;
    auto show = testsupport::startInWindow(
        {TALVEN_BINARY}, dir,
        {"LUMENTA_SPEECH=on", "SPEECHD_ADDRESS=unix_socket:" + socket.string()});
    window = x.waitForWindow("Talven", testsupport::startLimit);
    ASSERT_NE(window, 0u) << show.errors();
    ASSERT_TRUE(x.waitForFocus(window, testsupport::startLimit));
    for (const auto& [key, words] : {std::pair{"", "MATH ???"},
                                     {"Escape", "You have not finished yet"},
                                     {"y", "Produced by:"},
                                     {"x", "LIMITED WARRANTY"}}) {
        if (*key) testsupport::typeInto(window, key);
        EXPECT_TRUE(waitToHear(words)) << "not said: " << words << "; said:\n" << saidSoFar();
    }
    testsupport::typeInto(window, "x");
    const auto ending = show.wait(testsupport::screenLimit);
    ASSERT_TRUE(ending && ending->exited) << show.errors();
    EXPECT_EQ(ending->code, 0);
    EXPECT_EQ(show.errors().find("LUMENTA_SPEECH"), std::string::npos) << show.errors();
    // Ended as a desktop ends it, so that it stops its output module too.
    ::kill(service.pid(), SIGTERM);
    EXPECT_TRUE(service.wait(testsupport::screenLimit));
}

}  // namespace
