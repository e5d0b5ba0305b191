#include "platform/runner/runner.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/machine/machine.h"
#include "platform/runner/backends.h"
#include "platform/runner/inside.h"
#include "platform/speaker/speaker.h"

namespace platform {

namespace {

// The backend's host, with what it has in front of it.
std::unique_ptr<Host> makeHost(const Backend& backend, const ProgramNeeds& needs, const Settings& s,
                               Outputs& outputs) {
    std::unique_ptr<Host> host = backend.make(s, needs, console::screen());
    if (s.snapshots && backend.traits.snapshots)
        host = backend.traits.snapshots(std::move(host), std::move(outputs.snapshots), *s.snapshots,
                                        console::screen());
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

// A message that ends the program before its host is up: on standard error, and where the
// backend shows it besides. Not where the environment names another host than the backend
// (a bad LUMENTA_HOST, or a bad setting of a headless run): a script's run must not stop at
// a box on the desktop.
void complainBeforeTheHost(const Backend& backend, const ProgramNeeds& needs,
                           std::string_view message) {
    std::cerr << message << '\n';
    const char* named = environment("LUMENTA_HOST");
    if (backend.traits.complain && (!named || !*named || backend.name == named))
        backend.traits.complain(needs, message);
}

// `backend` is the default one until the settings name another.
int runOnHost(const ProgramNeeds& needs, const std::function<void()>& body,
              const Backend*& backend) {
    Settings settings;
    Outputs outputs;
    try {
        settings = readSettings(&environment);
        backend = &backendNamed(settings.host);
        outputs = checkOutputs(settings);
    } catch (const SettingsError& e) {
        complainBeforeTheHost(*backend, needs, e.what());
        return exitcode::badSetting;
    }
    std::unique_ptr<Host> made;
    try {
        made = makeHost(*backend, needs, settings, outputs);
    } catch (const std::exception& e) {
        complainBeforeTheHost(*backend, needs, e.what());
        return exitcode::failed;
    }
    // A write past the file-size limit (ulimit -f) fails with its error, which the DOS services
    // report as a full disk and the sound file as a failed write, instead of the signal ending
    // the program half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before the sound file's temporary is made.
    if (backend->traits.endingCleanup) backend->traits.endingCleanup();
    int code = exitcode::ended;
    std::optional<Machine> machine;
    try {
        machine.emplace(std::move(made), machineSetup(settings, std::move(outputs.sound)));
        graph::setNoDisplayAdvice(
            "run it in a graphical session, or with LUMENTA_HOST=headless and a key script in "
            "LUMENTA_KEYS");
        if (needs.disks && backend->traits.disks) backend->traits.disks(settings);
        body();
    } catch (const ProgramExit& e) {
        code = e.code;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        code = exitcode::failed;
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
              }) &&
              written;
    if (!written && code == exitcode::ended) code = exitcode::failed;
    // Closing the host here, not at process exit: the window and the terminal are put back
    // before main returns.
    machine.reset();
    return code;
}

}  // namespace

MachineSetup machineSetup(const Settings& s, std::optional<files::Place> sound) {
    MachineSetup setup{s.adapter, s.textMode, std::nullopt};
    if (s.soundFile && sound)
        setup.soundFile.emplace(*s.soundFile, std::move(*sound));
    else if (s.soundFile)
        setup.soundFile.emplace(*s.soundFile);
    return setup;
}

void endProgram(int code) { throw ProgramExit{code}; }

int runProgram(const ProgramNeeds& needs, const std::function<void()>& body) {
    const Backend* backend = &backendNamed({});
    const int code = runOnHost(needs, body, backend);
    if (backend->traits.ended) backend->traits.ended(code);
    return code;
}

}  // namespace platform
