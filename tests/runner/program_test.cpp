// The program runner: settings first, then the host, the console, the body and the ending.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "own_mounts.h"
#include "platform/console/console.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/runner/runner.h"
#include "platform/runner/runner_testing.h"
#include "platform/speaker/speaker.h"
#include "test_machine.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* variables[] = {"LUMENTA_HOST",        "LUMENTA_ADAPTER",    "LUMENTA_KEYS",
                                     "LUMENTA_SNAPSHOTS",   "LUMENTA_SOUND_FILE", "LUMENTA_DRIVES",
                                     "LUMENTA_DOS_VERSION", "LUMENTA_TEXT_MODE",  "LUMENTA_SPEECH"};

struct Outcome {
    // What runProgram returned, not the exit status of a process: the runs happen inside the test
    // process.
    int code;
    std::string err;
    // Tells a run refused at its settings or outputs from one that failed once its body had
    // started.
    bool bodyRan;
};

// Runs one program with exactly the variables in `env`. runProgram turns a return, endProgram()
// and an exception from the body alike into a return value, so one call serves every kind of
// ending.
Outcome run(const std::map<std::string, std::string>& env, const std::function<void()>& body) {
    for (const char* v : variables) ::unsetenv(v);
    for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
    bool ran = false;
    ::testing::internal::CaptureStderr();
    const int code = platform::runProgram({platform::ProgramNeeds::Screen::text, "install"}, [&] {
        // Set before the body is called, so it stays true when the body throws or ends the
        // program.
        ran = true;
        body();
    });
    // Reading the captured text also ends the capture, so this happens once for each
    // CaptureStderr.
    Outcome r{code, ::testing::internal::GetCapturedStderr(), ran};
    for (const char* v : variables) ::unsetenv(v);
    return r;
}

// Every file of `folder` and what it holds.
std::map<std::string, std::string> entries(const fs::path& folder) {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        all[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return all;
}

std::uint32_t le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + std::size_t(i)]);
    return v;
}

const std::string oldSong = "the user's old song";

struct Program : ::testing::Test {
    // The process number keeps test processes that run side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("lumenta-program-" + std::to_string(::getpid()));
    // Only removes the folder. The tests create it when they need it, and some take its absence
    // after a run as their evidence.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Program, ABadSettingEndsWithCode2BeforeAnythingElse) {
    for (const auto& [variable, value] : {std::pair{"LUMENTA_HOST", "tty"},
                                          {"LUMENTA_KEYS", "enter entr"},
                                          {"LUMENTA_TEXT_MODE", "13"},
                                          {"LUMENTA_DOS_VERSION", "six"}}) {
        const Outcome r = run({{variable, value}, {"LUMENTA_SNAPSHOTS", dir.string()}}, [] {});
        EXPECT_EQ(r.code, 2) << variable;
        EXPECT_FALSE(r.bodyRan);
        EXPECT_EQ(r.err.rfind(std::string(variable) + ": bad ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(dir));  // no host was made
    }
}

TEST_F(Program, EveryEndingClosesTheHostAndReturnsItsCode) {
    struct Case {
        const char* name;
        std::function<void()> body;
        int code;
        const char* err;
    } cases[] = {
        {"return", [] { console::readKey(); }, 0, ""},
        {"exit",
         [] {
             console::readKey();
             platform::endProgram(7);
         },
         7, ""},
        {"used up",
         [] {
             for (;;) console::readKey();
         },
         3, "LUMENTA_KEYS is used up"},
        {"failure",
         [] {
             console::readKey();
             throw std::runtime_error("disk on fire");
         },
         1, "disk on fire"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        const Outcome r = run({{"LUMENTA_HOST", "headless"},
                               {"LUMENTA_KEYS", "alt-q"},
                               {"LUMENTA_SNAPSHOTS", dir.string()},
                               {"LUMENTA_TEXT_MODE", "7"}},
                              [&] {
                                  EXPECT_EQ(console::lastMode(), 7);
                                  c.body();
                              });
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_TRUE(fs::exists(dir / "0001.txt"));
        EXPECT_TRUE(fs::exists(dir / "final.txt"));  // written by the ending
        EXPECT_FALSE(fs::exists(dir / "0002.txt"));
    }
}

// Outputs are checked before anything runs: whatever makes one unusable, exit 2 and one line
// that names the variable. A FIFO with no reader must not hang the check.
TEST_F(Program, AnUnusableOutputEndsWithCode2) {
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "file") << "x";
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::string longName(300, 'n');
    struct Case {
        const char* variable;
        fs::path value;
    } cases[] = {
        {"LUMENTA_SOUND_FILE", dir / "folder"},
        {"LUMENTA_SOUND_FILE", dir / "fifo"},
        {"LUMENTA_SOUND_FILE", "/dev/null"},
        {"LUMENTA_SOUND_FILE", dir / "file" / "a.wav"},
        {"LUMENTA_SOUND_FILE", dir / "missing" / "a.wav"},
        {"LUMENTA_SOUND_FILE", dir / (longName + ".wav")},
        {"LUMENTA_SNAPSHOTS", dir / "file"},
        {"LUMENTA_SNAPSHOTS", dir / "fifo"},
        {"LUMENTA_SNAPSHOTS", dir / "file" / "shots"},
        {"LUMENTA_SNAPSHOTS", dir / longName},
        {"LUMENTA_SNAPSHOTS", dir / longName / "shots"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.string());
        const Outcome r =
            run({{"LUMENTA_HOST", "headless"}, {c.variable, c.value.string()}}, [] {});
        EXPECT_EQ(r.code, 2);
        EXPECT_FALSE(r.bodyRan);
        EXPECT_EQ(r.err.rfind(std::string(c.variable) + ": ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // A good value is looked at and left as it was, so a run that ends before it plays (its
    // host cannot start, say) leaves no sound file behind.
    platform::Settings good;
    good.soundFile = dir / "new.wav";
    EXPECT_NO_THROW(platform::checkOutputs(good));
    EXPECT_FALSE(fs::exists(dir / "new.wav"));
}

// The sound file is made in the folder its check found, not wherever its path leads by the
// time the machine starts: a folder swapped for a link in between changes nothing.
TEST_F(Program, TheSoundFileIsMadeWhereItWasChecked) {
    fs::create_directories(dir / "checked");
    fs::create_directories(dir / "elsewhere");
    platform::Settings s;
    s.soundFile = dir / "checked" / "song.wav";
    platform::Outputs outputs = platform::checkOutputs(s);
    fs::rename(dir / "checked", dir / "moved");
    fs::create_directory_symlink(dir / "elsewhere", dir / "checked");
    testsupport::startMachine(platform::makeHeadlessHost({}),
                              platform::machineSetup(s, std::move(outputs.sound)));
    speaker::sound(440);
    platform::host().clock().delay(10);
    speaker::noSound();
    std::string error;
    EXPECT_TRUE(speaker::finish(platform::host().clock().now(), error)) << error;
    testsupport::stopMachine();
    EXPECT_TRUE(fs::is_regular_file(dir / "moved" / "song.wav"));
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

// An output that becomes unusable during the run: the run ends non-zero and says which.
TEST_F(Program, AnOutputThatFailsLaterEndsNonZero) {
    const fs::path shots = dir / "shots", sound = dir / "sound.wav";
    struct Case {
        const char* name;
        // Called from inside the body, when the outputs have already passed the check made at the
        // start.
        std::function<void()> spoil;
        const char* err;
    } cases[] = {
        {"snapshot folder replaced by a file",
         [&] {
             fs::remove_all(shots);
             std::ofstream(shots) << "x";
         },
         "LUMENTA_SNAPSHOTS: "},
        {"sound file replaced by a folder",
         [&] {
             fs::remove(sound);
             fs::create_directory(sound);
         },
         "LUMENTA_SOUND_FILE: "},
        {"sound file replaced by a FIFO",
         [&] {
             fs::remove(sound);
             ::mkfifo(sound.c_str(), 0600);
         },
         "LUMENTA_SOUND_FILE: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        // The parent must exist for both outputs to pass the first check. The snapshot folder
        // itself is not made here.
        fs::create_directories(dir);
        const Outcome r = run({{"LUMENTA_HOST", "headless"},
                               {"LUMENTA_KEYS", "a"},
                               {"LUMENTA_SNAPSHOTS", shots.string()},
                               {"LUMENTA_SOUND_FILE", sound.string()}},
                              [&] {
                                  c.spoil();
                                  // Read after the spoiling, so the snapshot for this key meets
                                  // the changed folder.
                                  console::readKey();
                              });
        EXPECT_TRUE(r.bodyRan);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

// A file-size limit (ulimit -f) below what the sound file needs fails the write, with its
// message and a non-zero code, instead of the signal killing the run half-way.
TEST_F(Program, AFileSizeLimitFailsTheSoundFileInsteadOfEndingTheRun) {
    fs::create_directories(dir);
    const fs::path sound = dir / "sound.wav";
    std::ofstream(sound) << oldSong;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const Outcome r = run({{"LUMENTA_HOST", "headless"},
                           {"LUMENTA_KEYS", "a"},
                           {"LUMENTA_SOUND_FILE", sound.string()}},
                          [&] {
                              rlimit small = before;
                              small.rlim_cur =
                                  4096;  // the message fits, a second of sound does not
                              ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
                              console::sound(440);
                              console::delay(1000);
                              console::noSound();
                          });
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_TRUE(r.bodyRan);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("LUMENTA_SOUND_FILE: cannot write"), std::string::npos) << r.err;
    EXPECT_EQ(entries(dir), (std::map<std::string, std::string>{{"sound.wav", oldSong}}));
}

// A disk that fills up with the recording (a small tmpfs of the test's own): the user's old
// file stays as it was, no temporary is left, and the run says why and ends non-zero.
TEST_F(Program, AFullDiskKeepsTheOldSoundFile) {
    fs::create_directories(dir);
    const auto answer = testsupport::inOwnMounts([&]() -> std::string {
        if (!testsupport::mountTmpfs(dir, 256 * 1024)) return "no tmpfs";
        std::ofstream(dir / "song.wav") << oldSong;
        const Outcome r =
            run({{"LUMENTA_HOST", "headless"}, {"LUMENTA_SOUND_FILE", (dir / "song.wav").string()}},
                [] {
                    console::sound(440);
                    console::delay(5000);  // 480 KB of sound
                    console::noSound();
                });
        return std::to_string(r.code) + " " +
               (r.err.find("LUMENTA_SOUND_FILE: cannot write") != std::string::npos ? "said"
                                                                                    : r.err) +
               (entries(dir) == std::map<std::string, std::string>{{"song.wav", oldSong}}
                    ? " kept"
                    : " lost");
    });
    if (!answer || *answer == "no tmpfs")
        GTEST_SKIP() << "needs a mount namespace and tmpfs for a small disk";
    EXPECT_EQ(*answer, "1 said kept");
}

// A signal that ends the program while a file of its own is being made (a snapshot's, here)
// takes the temporary with it: the folder keeps the user's file and nothing else.
TEST_F(Program, AnEndingSignalTakesTheTemporariesWithIt) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "0001.png") << oldSong;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(sig, SIG_DFL);
            platform::armEndingCleanup();
            const files::Fd folder = files::openFolder(dir);
            files::NewFile snapshot(folder.get(), "0001.png");
            if (entries(dir).size() != 2) ::_exit(1);
            std::raise(sig);
            ::_exit(2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
        EXPECT_EQ(entries(dir), (std::map<std::string, std::string>{{"0001.png", oldSong}}));
    }
}

// A run that records sound until an ending signal comes: at once, once the recording is on
// its way, once megabytes of it are on the disk, or while the run ends by itself. Whenever
// it lands, the folder holds the user's old file or a whole WAV (its header counting exactly
// the samples it holds) at the name, and nothing else; one that came once the recording was
// on the disk leaves the recording.
TEST_F(Program, AnEndingSignalLeavesTheOldSoundFileOrAWholeOne) {
    struct Moment {
        const char* when;
        std::uintmax_t recorded;  // bytes on the disk before the signal; 0: at once
        int tones;                // the run ends by itself after these; 0: never
    };
    const Moment moments[] = {{"at once", 0, 0},
                              {"on its way", 1, 0},
                              {"megabytes in", 4 << 20, 0},
                              {"while the run ends", 1 << 20, 3000}};
    const fs::path song = dir / "song.wav";
    for (const int sig : {SIGINT, SIGTERM, SIGHUP})
        for (const Moment& m : moments) {
            SCOPED_TRACE(std::string(strsignal(sig)) + ", " + m.when);
            fs::remove_all(dir);
            fs::create_directories(dir);
            std::ofstream(song) << oldSong;
            std::fflush(nullptr);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                std::signal(sig, SIG_DFL);
                run({{"LUMENTA_HOST", "headless"}, {"LUMENTA_SOUND_FILE", song.string()}}, [&] {
                    for (int i = 0; m.tones == 0 || i < m.tones; ++i) {
                        console::sound(200 + i % 800);
                        console::delay(10);
                    }
                });
                ::_exit(0);
            }
            // The temporary beside the name, once it holds what the moment asks.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            bool reached = m.recorded == 0;
            while (!reached && std::chrono::steady_clock::now() < deadline) {
                std::error_code ec;
                for (const auto& e : fs::directory_iterator(dir, ec))
                    if (e.path() != song && e.file_size(ec) >= 44 + m.recorded) reached = true;
                if (::waitpid(child, nullptr, WNOHANG) == child) break;  // ended by itself
            }
            ::kill(child, sig);
            int status = 0;
            ::waitpid(child, &status, 0);
            const auto after = entries(dir);
            ASSERT_EQ(after.size(), 1u) << "a temporary left";
            ASSERT_EQ(after.begin()->first, "song.wav");
            const std::string& b = after.begin()->second;
            if (m.tones == 0 && m.recorded > 0) {
                ASSERT_TRUE(reached);
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
                // What was on its way to the disk at the signal may be cut off.
                EXPECT_NE(b, oldSong) << "the recording was not kept";
                EXPECT_GE(b.size(), 44 + m.recorded / 2);
            }
            if (b == oldSong) continue;
            ASSERT_GE(b.size(), 44u);
            EXPECT_EQ(b.substr(0, 4), "RIFF");
            EXPECT_EQ(le32(b, 4), b.size() - 8);
            EXPECT_EQ(b.substr(36, 4), "data");
            EXPECT_EQ(le32(b, 40), b.size() - 44);
        }
}

}  // namespace
