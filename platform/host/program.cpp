#include "platform/host/program.h"

#include <cstdlib>
#include <exception>
#include <iostream>

#include "platform/console/console.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/host/program_exit.h"
#include "platform/host/settings.h"
#include "platform/host/terminal/terminal_host.h"
#include "platform/host/window/window_host.h"
#include "platform/speaker/speaker.h"

namespace platform {

namespace {

std::unique_ptr<Host> makeHost(Program program, const Settings& s) {
    if (s.host == HostKind::headless) return makeHeadlessHost(s);
    // The installer is a text program: the terminal; the lesson needs a window.
    return program == Program::installer ? makeTerminalHost(s) : makeWindowHost(s);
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

}  // namespace

int runProgram(Program program, const std::function<void()>& body) {
    try {
        Settings s = readSettings(&environment);
        checkOutputs(s);
        setSettings(std::move(s));
    } catch (const SettingsError& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    try {
        setHost(makeHost(program, settings()));
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    int code = 0;
    try {
        console::start(settings().textMode);
        speaker::start();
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

}  // namespace platform
