/*
 * Reads a process's CPU time, context switches and memory figures from the text files under /proc.
 * Nothing is kept between calls: each reads its files anew, so a rate takes two calls and the time
 * between them. The sums over threads walk the task folder, while the other figures come from a
 * single file of the process.
 */
#include "proc_figures.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace procfigures {
namespace {

namespace fs = std::filesystem;

std::string base(pid_t pid) { return "/proc/" + std::to_string(pid); }

std::vector<fs::path> threads(pid_t pid) {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code, a process that is gone gives an empty list, hence sums of zero.
    for (const auto& e : fs::directory_iterator(base(pid) + "/task", ec)) out.push_back(e.path());
    return out;
}

std::optional<long> field(const fs::path& status, const std::string& name) {
    std::ifstream in(status);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return std::nullopt;
}

Switches switchesOf(const fs::path& status) {
    return {field(status, "voluntary_ctxt_switches").value_or(0),
            field(status, "nonvoluntary_ctxt_switches").value_or(0)};
}

}  // namespace

std::optional<double> cpuSecondsFromStat(pid_t pid) {
    std::ifstream in(base(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks and parentheses: the fields start after the last ')'.
    const auto close = all.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // Skips the parenthesis and the blank after it: in "42 (a b) S 1" the rest starts at "S",
    // field 3.
    std::istringstream rest(all.substr(close + 2));
    std::string f;
    // Fields 3 to 13 come before utime (14) and stime (15).
    for (int i = 3; i <= 13; ++i) rest >> f;
    long utime = 0, stime = 0;
    if (!(rest >> utime >> stime)) return std::nullopt;
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

double cpuSecondsFromSchedstat(pid_t pid) {
    double total = 0;
    for (const fs::path& t : threads(pid)) {
        std::ifstream in(t / "schedstat");
        long long ns = 0;
        if (in >> ns) total += double(ns) / 1e9;
    }
    return total;
}

// The status file directly under the process folder counts the switches of its main thread only.
Switches mainThreadSwitches(pid_t pid) { return switchesOf(base(pid) + "/status"); }

Switches allThreadSwitches(pid_t pid) {
    Switches total;
    for (const fs::path& t : threads(pid)) {
        const Switches s = switchesOf(t / "status");
        total.voluntary += s.voluntary;
        total.involuntary += s.involuntary;
    }
    return total;
}

std::optional<long> statusKb(pid_t pid, const std::string& name) {
    return field(base(pid) + "/status", name);
}

int threadCount(pid_t pid) { return int(threads(pid).size()); }

}  // namespace procfigures
