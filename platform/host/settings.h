#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/clock.h"

namespace platform {

// One key of LUMENTA_KEYS: it arrives `after` ms of program time after the previous key was read.
struct ScriptKey {
    Millis after = 0;
    bool extended = false;   // true: 0 then `code` (a scan code)
    std::uint8_t code = 0;
};

struct DriveMapping {
    char letter;             // 'A'..'Z'
    std::filesystem::path folder;
};

enum class HostKind { desktop, headless };

// The stand-in PC's machine settings, read once from the environment.
struct Settings {
    HostKind host = HostKind::desktop;
    int adapter = 9;                         // the driver number detection reports; -2: none
    std::vector<ScriptKey> keys;
    std::optional<std::filesystem::path> snapshots;
    std::optional<std::filesystem::path> soundFile;
    std::optional<std::vector<DriveMapping>> drives;  // unset: the default table
    int dosMajor = 5, dosMinor = 0;
    int textMode = 3;                        // a console text mode (textmode::c80 | tall for 3x50)
};

// A bad value: the message is the one line to show (it names the variable and its values).
struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `lookup` returns the variable's value or nullptr. Throws SettingsError.
Settings readSettings(const char* (*lookup)(const char*));
std::vector<ScriptKey> parseKeyScript(std::string_view script);  // throws SettingsError
// The outputs can be written: the snapshot folder (made if missing) and the sound file (made
// empty if missing, a regular file). Throws SettingsError naming the variable.
void checkOutputs(const Settings& s);

// The LUMENTA_TEXT_MODE token of a console text mode: "3", "7", "1", "3x50" (others by number).
std::string textModeToken(int mode);

// The settings in force (defaults until a program has loaded them).
const Settings& settings();
void setSettings(Settings s);

}  // namespace platform
