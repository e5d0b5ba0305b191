// Path resolution never leads out of a drive: whatever the current drive and directory,
// whatever the path, a resolved host path lies inside the real folder of its drive.
//
// Input: one byte picks the current drive, one whether the last component may be a pattern;
// then a path to change to, a NUL, and the path to resolve.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/host_path.h"
#include "platform/dos/state.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::uint8_t, 5> currentDrives{0, 1, 2, 3, 16};  // A: B: C: D: and a missing Q:

struct Fixture {
    fs::path top;
    std::string roots[26];
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void check(bool ok, const char* what, std::string_view detail) {
    if (ok) return;
    std::fprintf(stderr, "escape: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void build(Fixture& f) {
    std::string pattern = (fs::temp_directory_path() / "lumenta-dos-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    f.top = pattern;
    auto file = [&](const char* rel) {
        fs::create_directories((f.top / rel).parent_path());
        std::ofstream(f.top / rel) << "x";
    };
    fs::create_directories(f.top / "a/SUB/DEEP");
    fs::create_directories(f.top / "a/longname_directory/Inner");
    fs::create_directories(f.top / "c/Games");
    fs::create_directories(f.top / "outside/secret");
    file("a/file.txt");
    file("a/Mixed.Case");
    file("a/SUB/DEEP/deep.doc");
    file("outside/secret/key.txt");
    fs::create_symlink("../outside", f.top / "a/link_out");
    fs::create_symlink("..", f.top / "a/link_up");
    fs::create_symlink("/", f.top / "a/SUB/root");
    fs::create_symlink("SUB", f.top / "a/link_in");
    fs::create_symlink("../..", f.top / "a/SUB/twoup");
    fs::create_symlink("/nonexistent/place", f.top / "a/dangling");
    fs::create_symlink(f.top / "outside/secret/key.txt", f.top / "a/SUB/DEEP/key.txt");
    fs::create_symlink(f.top / "a", f.top / "c/Games/back_to_a");  // inside A:, outside C:

    dos::startWith({{{'A', f.top / "a"}, {'B', f.top / "missing"}, {'C', f.top / "c"}, {'D', f.top / "a/SUB"}},
                    {5, 0}, "/", {}});
    for (int d = 0; d < 26; ++d) {
        std::string root;
        if (dos::driveRoot(static_cast<std::uint8_t>(d), root) == dos::ok) f.roots[d] = root;
    }
}

void removeFixture() { std::error_code ec; fs::remove_all(fixture().top, ec); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    build(fixture());
    std::atexit(removeFixture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const Fixture& f = fixture();
    dos::selectDisk(currentDrives[data[0] % currentDrives.size()]);
    bool wildcards = data[1] & 1;
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    auto split = rest.find('\0');
    std::string change(rest.substr(0, split));
    std::string path(split == std::string_view::npos ? std::string_view{} : rest.substr(split + 1));

    // Reset every drive to its root, then change to the first path (it resolves too).
    for (auto& d : dos::state().drives) d.currentDir.clear();
    dos::changeDirectory(change);

    dos::HostPath host;
    if (dos::resolve(path, wildcards, host) != dos::ok) return 0;
    const std::string& root = f.roots[host.dos.drive];
    check(!root.empty(), "resolved on a drive that is not ready", path);
    check(host.root == root, "root", host.root);
    check(dos::isInside(host.dir, root), "directory", host.dir);
    check(dos::realPath(host.dir) == host.dir, "directory not real", host.dir);
    for (const auto& d : host.dos.dirs) check(d.size() == 11 && d != ".          " && d != "..         ", "component", d);
    switch (host.leaf) {
    case dos::LeafState::found:
        check(dos::isInside(host.leafPath, root), "leaf", host.leafPath);
        check(dos::realPath(host.leafPath) == host.leafPath, "leaf not real", host.leafPath);
        break;
    case dos::LeafState::missing: {
        fs::path leaf(host.leafPath);
        check(leaf.parent_path() == fs::path(host.dir), "new leaf elsewhere", host.leafPath);
        std::string name = leaf.filename().string();
        check(name != "." && name != ".." && name.find('/') == std::string::npos, "new leaf name", name);
        break;
    }
    default:
        break;
    }
    return 0;
}
