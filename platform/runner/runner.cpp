#include "platform/runner/runner.h"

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
std::unique_ptr<Host> makeHost(const ProgramNeeds& needs, const Settings& s) {
    std::unique_ptr<Host> host = makeBackend(s, needs, console::screen());
#ifndef __EMSCRIPTEN__
    // A web page has no folder for them: its test harness reads the canvas instead.
    if (s.snapshots) host = withSnapshots(std::move(host), *s.snapshots, console::screen());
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
    try {
        settings = readSettings(&environment);
        checkOutputs(settings);
    } catch (const SettingsError& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    try {
        setHost(makeHost(needs, settings));
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    int code = 0;
    try {
        console::start(settings.textMode);
        speaker::start(settings.soundFile);
        graph::setAdapter(settings.adapter);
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
    bool written = closing([] { return speaker::finish(host().clock().now()); });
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
