#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/files/files.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/host/speech/speech.h"
#include "platform/machine/machine.h"

// Private to the runner (and open to its tests through runner_testing.h): the machine
// settings, the start of the DOS services from them, and the snapshots.
namespace platform {

// The stand-in PC's machine settings, read once from the environment.
struct Settings {
    std::string_view host;     // the backend's name; empty: the default one
    int adapter = graph::vga;  // the driver detection reports; graph::grNotDetected: none
    std::vector<ScriptKey> keys;
    std::optional<std::filesystem::path> snapshots;
    std::optional<std::filesystem::path> soundFile;
    std::optional<std::vector<dos::DriveSetup>> drives;  // unset: the default table
    int dosMajor = 5, dosMinor = 0;
    int textMode = textmode::c80;  // a console text mode (textmode::c80 | tall for 3x50)
    speech::Mode speech = speech::Mode::automatic;  // the desktop's speech service
};

// A bad value: the message is the one line to show (it names the variable and its values).
struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `lookup` returns the variable's value or nullptr. Throws SettingsError.
Settings readSettings(const char* (*lookup)(const char*));
std::vector<ScriptKey> parseKeyScript(std::string_view script);  // throws SettingsError
// The outputs can be written: the snapshot folder (made if missing) takes new files, and the
// sound file's folder takes a new file in place of what the name holds (nothing, a regular
// file this user may write, or a link). Throws SettingsError naming the variable.
struct Outputs {
    files::Fd snapshots;                // the snapshot folder, opened once for the whole run
    std::optional<files::Place> sound;  // the sound file's folder, opened once, and its name
};
Outputs checkOutputs(const Settings& s);

// The LUMENTA_TEXT_MODE token of a console text mode: "3", "7", "1", "3x50" (others by number).
std::string textModeToken(int mode);

// What the machine is with the settings of `s`: its adapter, text mode and sound file (made
// in the place the outputs' check found, when it is given).
MachineSetup machineSetup(const Settings& s, std::optional<files::Place> sound = std::nullopt);

// Starts the DOS services with the drive table and version of `s`; without a drive table,
// the default one beside the running program.
void startDos(const Settings& s);

// From now on a signal that ends the program (with or without a terminal to put back) puts
// the sound file in place as far as it came, whole, and takes every other temporary with it.
void armEndingCleanup();

// The text snapshot of a screen: a line "mode M cursor X Y window L T R B attr AA" (screen
// columns and rows from 1, attribute in hexadecimal), the rows of characters as UTF-8, then
// the rows of attributes, two hexadecimal digits to a cell.
std::string textSnapshot(const TextScreen& screen);

// `host` with the snapshots of a run in `folder`: one at every key the program reads,
// numbered from 0001, and `final` at exit; a PNG of the graphics surface while one is open,
// else the text of `page`. The same for every host, since it stands in front of them.
// `shownAs` is the folder's path for messages; every file is made beneath `folder`.
std::unique_ptr<Host> withSnapshots(std::unique_ptr<Host> host, files::Fd folder,
                                    std::filesystem::path shownAs, const TextScreen& page);

}  // namespace platform
