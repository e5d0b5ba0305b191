#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// What /proc tells about a running process, summed over its threads where that is asked.
namespace procfigures {

// CPU time in seconds from /proc/<pid>/stat (utime + stime, all threads, in clock ticks).
std::optional<double> cpuSecondsFromStat(pid_t pid);
// CPU time in seconds from the scheduler's nanosecond counts of the threads alive now.
double cpuSecondsFromSchedstat(pid_t pid);

struct Switches {
    long voluntary = 0, involuntary = 0;
};
// Context switches of the main thread alone, and of all threads alive now.
Switches mainThreadSwitches(pid_t pid);
Switches allThreadSwitches(pid_t pid);

// A "kB" field of /proc/<pid>/status such as VmHWM or VmRSS.
std::optional<long> statusKb(pid_t pid, const std::string& field);

int threadCount(pid_t pid);

}  // namespace procfigures
