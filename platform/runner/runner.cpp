#include "platform/runner/runner.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/runner/backends.h"
#include "platform/runner/runner_testing.h"
#include "platform/speaker/speaker.h"

namespace platform {

namespace {

// The backend, with what every host has in front of it.
std::unique_ptr<Host> makeHost(const ProgramNeeds& needs, const Settings& s, Outputs& outputs) {
    std::unique_ptr<Host> host = makeBackend(s, needs, console::screen());
#ifndef __EMSCRIPTEN__
    // A web page has no folder for them: its test harness reads the canvas instead.
    if (s.snapshots)
        host = withSnapshots(std::move(host), std::move(outputs.snapshots), *s.snapshots,
                             console::screen());
#else
    (void)outputs;
#endif
    return host;
}

const char* environment(const char* name) { return std::getenv(name); }

// Runs one step of the ending; a failure there must not stop the steps after it. False when
// the step failed.
template <typename F>
bool closing(F&& step) {
    try {
        return step();
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
    } catch (...) {
    }
    return false;
}

int runOnHost(const ProgramNeeds& needs, const std::function<void()>& body) {
    Settings settings;
    Outputs outputs;
    try {
        settings = readSettings(&environment);
        outputs = checkOutputs(settings);
    } catch (const SettingsError& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    try {
        setHost(makeHost(needs, settings, outputs));
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    // A write past the file-size limit (ulimit -f) fails with its error, which the DOS services
    // report as a full disk and the sound file as a failed write, instead of the signal ending
    // the program half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    int code = 0;
    try {
        console::start(settings.textMode);
        speaker::start(settings.soundFile);
        graph::setAdapter(settings.adapter);
        graph::setNoDisplayAdvice(
            "run it in a graphical session, or with LUMENTA_HOST=headless and a key script in "
            "LUMENTA_KEYS");
#ifndef __EMSCRIPTEN__
        if (needs.disks) startDos(settings);  // in a web page there is nothing to install
#endif
        body();
    } catch (const ProgramExit& e) {
        code = e.code;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        code = 1;
    }
    // An output that could not be written fails a run that would have ended well.
    bool written = closing([] {
        std::string error;
        if (speaker::finish(host().clock().now(), error)) return true;
        std::cerr << "LUMENTA_SOUND_FILE: cannot write " << error << '\n';
        return false;
    });
    written = closing([code] {
        host().finish(code);
        return true;
    }) && written;
    if (!written && code == 0) code = 1;
    // Closing the host here, not at process exit: the window and the terminal are put back
    // before main returns.
    setHost(nullptr);
    return code;
}

}  // namespace

void endProgram(int code) { throw ProgramExit{code}; }

int runProgram(const ProgramNeeds& needs, const std::function<void()>& body) {
    const int code = runOnHost(needs, body);
    programEnded(code);
    return code;
}

}  // namespace platform
