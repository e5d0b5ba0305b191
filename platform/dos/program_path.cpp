#include "platform/dos/dos.h"
#include "platform/dos/host_path.h"
#include "platform/dos/state.h"

namespace dos {

std::string programPath() {
    const State& st = state();
    if (st.version.major < 3 || st.programFile.empty()) return {};
    auto where = locate(st.programFile.string());
    // A program outside the drives, or under a name DOS cannot spell, has no DOS path.
    if (!where || !where->complete || where->components.empty()) return {};
    std::string path{static_cast<char>('A' + where->drive), ':'};
    path += '\\';
    path += joinDirs(where->components);
    return path;
}

}  // namespace dos
