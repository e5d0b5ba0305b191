#include "platform/host/program.h"

#include <cstdlib>
#include <exception>
#include <iostream>

#include "platform/console/console.h"
#include "platform/host/host.h"
#include "platform/host/program_exit.h"
#include "platform/host/settings.h"
#ifdef __EMSCRIPTEN__
#include "platform/host/web/web_host.h"
#else
#include "platform/host/headless/headless_host.h"
#include "platform/host/terminal/terminal_host.h"
#include "platform/host/window/window_host.h"
#endif
#include "platform/speaker/speaker.h"

namespace platform {

namespace {

std::unique_ptr<Host> makeHost(Program program, const Settings& s) {
#ifdef __EMSCRIPTEN__
    // In a web page the page is the host, whatever the settings say.
    (void)program;
    (void)s;
    return makeWebHost();
#else
    if (s.host == HostKind::headless) return makeHeadlessHost(s);
    // The installer is a text program: the terminal; the lesson needs a window.
    return program == Program::installer ? makeTerminalHost(s) : makeWindowHost(s);
#endif
}

const char* environment(const char* name) { return std::getenv(name); }

// Runs one step of the ending; a failure there must not stop the steps after it.
template <typename F>
void closing(F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
    } catch (...) {
    }
}

}  // namespace

namespace {

int runOnHost(Program program, const std::function<void()>& body) {
    try {
        setSettings(readSettings(&environment));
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
    closing([] { speaker::finish(host().clock().now()); });
    closing([code] { host().finish(code); });
    // Closing the host here, not at process exit: the window and the terminal are put back
    // before main returns.
    setHost(nullptr);
    return code;
}

}  // namespace

int runProgram(Program program, const std::function<void()>& body) {
    const int code = runOnHost(program, body);
#ifdef __EMSCRIPTEN__
    webProgramEnded(code);  // the page stays, with what the program left on it
#endif
    return code;
}

}  // namespace platform
