#include "platform/runner/inside.h"

#include "platform/runner/backends.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

namespace platform {

namespace {

struct Choice {
    std::string_view token;
    int value;
};

// The driver that detection reports for each adapter; none is "not detected".
constexpr std::array adapterChoices = {
    Choice{"cga", graph::cga},
    Choice{"mcga", graph::mcga},
    Choice{"ega", graph::ega},
    Choice{"ega64", graph::ega64},
    Choice{"egamono", graph::egaMono},
    Choice{"ibm8514", graph::ibm8514},
    Choice{"herc", graph::hercMono},
    Choice{"att400", graph::att400},
    Choice{"vga", graph::vga},
    Choice{"pc3270", graph::pc3270},
    Choice{"none", graph::grNotDetected},
};

constexpr std::array textModeChoices = {
    Choice{"3", textmode::c80},
    Choice{"7", textmode::mono},
    Choice{"1", textmode::c40},
    Choice{"3x50", textmode::c80 | textmode::tall},
};

constexpr std::array speechChoices = {
    Choice{"auto", int(speech::Mode::automatic)},
    Choice{"on", int(speech::Mode::on)},
    Choice{"off", int(speech::Mode::off)},
};

struct NamedKey {
    std::string_view name;
    PcKey key;
};

constexpr std::array namedKeys = {
    NamedKey{"space", {false, ' '}},       NamedKey{"enter", {false, key::enter}},
    NamedKey{"esc", {false, key::esc}},    NamedKey{"bs", {false, key::backspace}},
    NamedKey{"tab", {false, key::tab}},    NamedKey{"up", {true, key::up}},
    NamedKey{"down", {true, key::down}},   NamedKey{"left", {true, key::left}},
    NamedKey{"right", {true, key::right}}, NamedKey{"home", {true, key::home}},
    NamedKey{"end", {true, key::end}},     NamedKey{"pgup", {true, key::pgUp}},
    NamedKey{"pgdn", {true, key::pgDn}},   NamedKey{"ins", {true, key::ins}},
    NamedKey{"del", {true, key::del}},     NamedKey{"f1", {true, key::f1}},
    NamedKey{"f2", {true, key::f1 + 1}},   NamedKey{"f3", {true, key::f1 + 2}},
    NamedKey{"f4", {true, key::f1 + 3}},   NamedKey{"f5", {true, key::f1 + 4}},
    NamedKey{"f6", {true, key::f1 + 5}},   NamedKey{"f7", {true, key::f1 + 6}},
    NamedKey{"f8", {true, key::f1 + 7}},   NamedKey{"f9", {true, key::f1 + 8}},
    NamedKey{"f10", {true, key::f1 + 9}},  NamedKey{"f11", {true, key::f11}},
    NamedKey{"f12", {true, key::f12}},
};

bool isFunctionKey(PcKey k) {
    return k.extended && ((k.code >= key::f1 && k.code < key::f1 + 10) || k.code == key::f11 ||
                          k.code == key::f12);
}

// What a key script takes, with the names of the key-name table (its function keys as a range).
std::string keysTakes() {
    std::string names;
    for (std::size_t i = 0; i < namedKeys.size(); ++i) {
        if (!names.empty()) names += ' ';
        names += namedKeys[i].name;
        if (!isFunctionKey(namedKeys[i].key)) continue;
        std::size_t last = i;
        while (last + 1 < namedKeys.size() && isFunctionKey(namedKeys[last + 1].key)) ++last;
        if (last > i) names += " to " + std::string(namedKeys[last].name);
        i = last;
    }
    return "single characters, " + names +
           ", alt-a to alt-z, \"text\" and +MS (a whole number of milliseconds), separated by "
           "blanks";
}

// The length of the UTF-8 character at the start of `s`, 0 when it is none; `cp` its code.
std::size_t utf8At(std::string_view s, char32_t& cp) {
    const auto lead = std::uint8_t(s[0]);
    const std::size_t n = lead < 0x80                    ? 1
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (n == 0 || s.size() < n) return 0;
    cp = n == 1 ? lead : n == 2 ? lead & 0x1F : n == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t i = 1; i < n; ++i) {
        if ((std::uint8_t(s[i]) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (std::uint8_t(s[i]) & 0x3F);
    }
    return n;
}

// A value as it may go into the error line: control characters (C0, DEL, C1 and the raw
// bytes of C1) become '?', so that nothing of a value acts on the user's terminal.
std::string printable(std::string_view value) {
    const auto control = [](char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); };
    std::string out;
    while (!value.empty()) {
        char32_t cp = 0;
        std::size_t n = utf8At(value, cp);
        if (n == 0) {  // a byte that starts no character
            n = 1;
            cp = std::uint8_t(value[0]);
        }
        if (control(cp))
            out += '?';
        else
            out += value.substr(0, n);
        value.remove_prefix(n);
    }
    return out;
}

[[noreturn]] void bad(std::string_view variable, std::string_view what, std::string_view value,
                      std::string_view takes) {
    throw SettingsError(std::string(variable) + ": bad " + std::string(what) + " \"" +
                        printable(value) + "\"; it takes " + std::string(takes));
}

// "a, b or c" of the tokens of `choices`.
template <typename Choices, typename Token>
std::string listOf(const Choices& choices, Token token) {
    std::string out;
    const std::size_t n = std::size(choices);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) out += i + 1 == n ? " or " : ", ";
        out += token(choices[i]);
    }
    return out;
}

// The value of the choice `value` names; none when it names none.
template <std::size_t N>
std::optional<int> choiceOf(std::string_view value, const std::array<Choice, N>& choices) {
    for (const auto& c : choices)
        if (c.token == value) return c.value;
    return std::nullopt;
}

// "a, b or c" of the choices' tokens: what a setting of choices takes.
template <std::size_t N>
std::string tokensOf(const std::array<Choice, N>& choices) {
    return listOf(choices, [](const Choice& c) { return c.token; });
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isPrintable(char c) { return c >= 0x20 && c < 0x7f; }

// A whole number of decimal digits; false when it has none, others, or is out of range.
template <typename T>
bool wholeNumber(std::string_view s, T max, T& out) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out <= max;
}

constexpr Millis maxWait = 999'999'999;

constexpr std::string_view drivesTakes =
    "a drive table such as A=/path;C=/other/path (letters A to Z, each once, each with a folder)";
constexpr std::string_view dosVersionTakes =
    "a version major.minor such as 5.0 or 3.30 (major 0 to 255, minor 0 to 99)";
constexpr std::string_view snapshotsTakes = "a folder that can be written";
constexpr std::string_view soundFileTakes = "the path of a regular file that can be written";

// The drive table of `value`; none when it is not one.
std::optional<std::vector<dos::DriveSetup>> parseDrives(std::string_view value) {
    std::vector<dos::DriveSetup> drives;
    std::size_t pos = 0;
    while (pos <= value.size()) {
        const std::size_t semi = std::min(value.find(';', pos), value.size());
        const std::string_view entry = value.substr(pos, semi - pos);
        pos = semi + 1;
        if (entry.empty()) continue;
        const char l = entry[0];
        const char letter = (l >= 'a' && l <= 'z') ? char(l - 'a' + 'A') : l;
        if (letter < 'A' || letter > 'Z' || entry.size() < 3 || entry[1] != '=')
            return std::nullopt;
        for (const auto& d : drives)
            if (d.letter == letter) return std::nullopt;
        drives.push_back({letter, std::filesystem::path(std::string(entry.substr(2)))});
    }
    if (drives.empty()) return std::nullopt;
    return drives;
}

// False when `value` is no DOS version.
bool parseDosVersion(std::string_view value, Settings& s) {
    const std::size_t dot = value.find('.');
    int major = 0, minor = 0;
    if (dot == std::string_view::npos || !wholeNumber(value.substr(0, dot), 255, major) ||
        !wholeNumber(value.substr(dot + 1), 99, minor))
        return false;
    s.dosMajor = major;
    s.dosMinor = minor;
    return true;
}

}  // namespace

std::vector<ScriptKey> parseKeyScript(std::string_view script) {
    std::vector<ScriptKey> keys;
    Millis after = 0;
    auto add = [&](PcKey k) {
        keys.push_back({after, k});
        after = 0;
    };
    std::size_t i = 0;
    while (i < script.size()) {
        if (isBlank(script[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < script.size() && !isBlank(script[end])) ++end;
        if (script[i] == '"' && end > i + 1) {
            // Several characters, each standing for itself, up to the closing quote; a text
            // of none is no key at all.
            const std::size_t close = script.find('"', i + 1);
            if (close == std::string_view::npos || close == i + 1 ||
                (close + 1 < script.size() && !isBlank(script[close + 1])))
                bad("LUMENTA_KEYS", "token", script.substr(i, end - i), keysTakes());
            for (char c : script.substr(i + 1, close - i - 1)) {
                if (!isPrintable(c))
                    bad("LUMENTA_KEYS", "token", script.substr(i, close + 1 - i), keysTakes());
                add({false, std::uint8_t(c)});
            }
            i = close + 1;
            continue;
        }
        const std::string_view token = script.substr(i, end - i);
        i = end;
        if (token.size() == 1 && isPrintable(token[0])) {
            add({false, std::uint8_t(token[0])});
            continue;
        }
        Millis ms = 0;
        if (token[0] == '+' && wholeNumber(token.substr(1), maxWait, ms)) {
            after = std::min(after + ms, maxWait);
            continue;
        }
        bool found = false;
        for (const auto& k : namedKeys)
            if (k.name == token) {
                add(k.key);
                found = true;
                break;
            }
        if (found) continue;
        if (token.size() == 5 && token.substr(0, 4) == "alt-" && token[4] >= 'a' &&
            token[4] <= 'z') {
            add({true, key::altScan(token[4])});
            continue;
        }
        bad("LUMENTA_KEYS", "token", token, keysTakes());
    }
    return keys;
}

std::string textModeToken(int mode) {
    for (const auto& c : textModeChoices)
        if (c.value == mode) return std::string(c.token);
    const std::string base = std::to_string(mode & ~textmode::tall);
    return (mode & textmode::tall) ? base + "x50" : base;
}

namespace {

// One machine setting: its variable, what its error line says it takes, whether it is about
// this machine (a file or a folder, or the desktop's speech service: a host without files
// refuses it), and how a value is read into the settings (false: a bad value, which the error
// line names with what the setting takes). Its default is the one of its Settings member.
struct Setting {
    std::string_view variable;
    std::string (*takes)();
    bool ofThisMachine;
    bool (*read)(std::string_view value, Settings& s);
};

std::string hostsTake() {
    return listOf(backends(), [](const Backend& b) { return b.name; });
}

// Reads a setting of choices into `to`.
template <std::size_t N>
bool choose(std::string_view value, const std::array<Choice, N>& choices, int& to) {
    const std::optional<int> c = choiceOf(value, choices);
    if (c) to = *c;
    return c.has_value();
}

// In the order they are read: the host first, since it decides which others it refuses.
constexpr Setting settingTable[] = {
    {"LUMENTA_HOST", hostsTake, false,
     [](std::string_view v, Settings& s) {
         const std::span<const Backend> hosts = backends();
         const auto it = std::find_if(hosts.begin(), hosts.end(),
                                      [&](const Backend& b) { return b.name == v; });
         if (it == hosts.end()) return false;
         s.host = it->name;
         return true;
     }},
    {"LUMENTA_ADAPTER", [] { return tokensOf(adapterChoices); }, false,
     [](std::string_view v, Settings& s) { return choose(v, adapterChoices, s.adapter); }},
    // A bad token is said as such, by the key script's own reading.
    {"LUMENTA_KEYS", keysTakes, true,
     [](std::string_view v, Settings& s) {
         s.keys = parseKeyScript(v);
         return true;
     }},
    {"LUMENTA_SNAPSHOTS", [] { return std::string(snapshotsTakes); }, true,
     [](std::string_view v, Settings& s) {
         s.snapshots = std::filesystem::path(std::string(v));
         return true;
     }},
    {"LUMENTA_SOUND_FILE", [] { return std::string(soundFileTakes); }, true,
     [](std::string_view v, Settings& s) {
         s.soundFile = std::filesystem::path(std::string(v));
         return true;
     }},
    {"LUMENTA_DRIVES", [] { return std::string(drivesTakes); }, true,
     [](std::string_view v, Settings& s) {
         s.drives = parseDrives(v);
         return s.drives.has_value();
     }},
    {"LUMENTA_DOS_VERSION", [] { return std::string(dosVersionTakes); }, false, parseDosVersion},
    {"LUMENTA_TEXT_MODE", [] { return tokensOf(textModeChoices); }, false,
     [](std::string_view v, Settings& s) { return choose(v, textModeChoices, s.textMode); }},
    // A page has its reader region instead.
    {"LUMENTA_SPEECH", [] { return tokensOf(speechChoices); }, true,
     [](std::string_view v, Settings& s) {
         int mode = 0;
         if (!choose(v, speechChoices, mode)) return false;
         s.speech = speech::Mode(mode);
         return true;
     }},
};

}  // namespace

Settings readSettings(const char* (*lookup)(const char*)) {
    Settings s;
    s.host = backends().front().name;
    for (const Setting& setting : settingTable) {
        // An empty value counts as no value: the default holds.
        const char* value = lookup(std::string(setting.variable).c_str());
        if (!value || !*value) continue;
        const std::string_view v = value;
        // A host that runs where there are no files has no key script, no folders for
        // snapshots or a sound file, no disks and no desktop. (The host's own row is not one.)
        if (const std::string_view where = backendNamed(s.host).traits.noFilesIn;
            setting.ofThisMachine && !where.empty())
            throw SettingsError(std::string(setting.variable) + ": \"" + printable(v) +
                                "\" has no meaning in " + std::string(where));
        if (!setting.read(v, s)) bad(setting.variable, "value", v, setting.takes());
    }
    return s;
}

namespace {

[[noreturn]] void unusable(std::string_view variable, const std::filesystem::path& path,
                           std::string_view why, std::string_view takes) {
    throw SettingsError(std::string(variable) + ": cannot use \"" + printable(path.string()) +
                        "\" (" + std::string(why) + "); it takes " + std::string(takes));
}

// The folder exists (made if need be) and this user may make files in it; its descriptor is
// the one the snapshots are made beneath.
files::Fd checkSnapshotFolder(const std::filesystem::path& folder) {
    static constexpr std::string_view variable = "LUMENTA_SNAPSHOTS";
    static constexpr std::string_view takes = snapshotsTakes;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) unusable(variable, folder, ec.message(), takes);
    files::Fd fd;
    try {
        fd = files::openFolder(folder);
    } catch (const files::FileError& e) {
        unusable(variable, folder, e.what(), takes);
    }
    if (::faccessat(fd.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        unusable(variable, folder, std::strerror(errno), takes);
    return fd;
}

// The sound file is recorded into a new file beneath its folder and takes the name's place
// when whole: the folder must take a new file, and what the name holds must be a regular file
// this user may write (or a link, which is replaced) or nothing yet. Only looked at: nothing is opened at
// the name, so a FIFO or a device there is refused without waiting on it, and a run that ends
// before it plays leaves nothing behind. The folder found here is the one the file is made in.
files::Place checkSoundFile(const std::filesystem::path& file) {
    static constexpr std::string_view variable = "LUMENTA_SOUND_FILE";
    static constexpr std::string_view takes = soundFileTakes;
    files::Place place;
    try {
        place = files::placeOf(file);
    } catch (const files::FileError& e) {
        unusable(variable, file, e.what(), takes);
    }
    const int dir = place.folder.get();
    const char* name = place.name.c_str();
    struct stat st {};
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            unusable(variable, file, files::notRegular, takes);
        if (S_ISREG(st.st_mode) && ::faccessat(dir, name, W_OK, AT_EACCESS) != 0)
            unusable(variable, file, std::strerror(errno), takes);
    } else if (errno != ENOENT) {
        unusable(variable, file, std::strerror(errno), takes);
    }
    if (::faccessat(dir, ".", W_OK | X_OK, AT_EACCESS) != 0)
        unusable(variable, file, std::strerror(errno), takes);
    return place;
}

}  // namespace

Outputs checkOutputs(const Settings& s) {
    Outputs outputs;
    if (s.snapshots) outputs.snapshots = checkSnapshotFolder(*s.snapshots);
    if (s.soundFile) outputs.sound = checkSoundFile(*s.soundFile);
    return outputs;
}

}  // namespace platform
