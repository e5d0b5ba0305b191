// The confined walk on its own: host names only, from a top folder's descriptor, links
// followed while they stay below the top.
#include <fcntl.h>
#include <stdio.h>

#include "dos_fixture.h"

namespace {

using dos::Follow;
using dos::Step;
namespace fs = dostest::fs;

class ConfinedWalk : public ::testing::Test {
protected:
    void SetUp() override {
        tree.file("top/dir/file.txt", "inside");
        tree.file("outside.txt", "outside");
        tree.link("top/in", "dir/file.txt");
        tree.link("top/inAbsolute", tree / "top/dir");
        tree.link("top/up", "..");
        tree.link("top/dir/back", "../dir/file.txt");
        tree.link("top/out", "../outside.txt");
        tree.link("top/outAbsolute", tree / "outside.txt");
        tree.link("top/dangling", "nowhere");
        tree.link("top/loop", "loop");
        top = *dos::openTop((tree / "top").string());
    }
    // Where `name` leads from the folder `dir` (walked from the top), as a path of the tree.
    std::pair<Follow, std::string> followed(const std::string& dir, const std::string& name) {
        dos::DirChain chain = dos::chainAt(top);
        if (!dir.empty() && dos::stepInto(chain, dir) != Step::entered) return {Follow::failed, ""};
        dos::Target t;
        const Follow f = dos::follow(chain, name, t);
        if (f != Follow::found) return {f, ""};
        const fs::path path =
            fs::path(dostest::pathOfDescriptor(t.dir.fd()).value_or("?")) / t.name;
        std::string relative = path.lexically_normal().lexically_relative(tree.root()).string();
        if (relative.ends_with('/')) relative.pop_back();  // "top/." is "top"
        return {f, relative};
    }
    dostest::TempTree tree;
    dos::Top top;
};

TEST_F(ConfinedWalk, FollowsLinksOnlyWhileTheyStayBelowTheTop) {
    const struct {
        const char* dir;
        const char* name;
        Follow follow;
        const char* leadsTo;
    } rows[] = {
        {"", "dir", Follow::found, "top/dir"},
        {"dir", "file.txt", Follow::found, "top/dir/file.txt"},
        {"", "in", Follow::found, "top/dir/file.txt"},
        {"dir", "back", Follow::found, "top/dir/file.txt"},
        {"", "inAbsolute", Follow::found, "top/dir"},
        {"dir", "..", Follow::found, "top"},  // against the chain walked
        {"", ".", Follow::found, "top"},
        {"", "..", Follow::escaped, ""},            // nothing above the top
        {"", "dir/file.txt", Follow::escaped, ""},  // one name, never a path
        {"", "missing", Follow::missing, ""},
        {"", "up", Follow::escaped, ""},
        {"", "out", Follow::escaped, ""},
        {"", "outAbsolute", Follow::escaped, ""},
        {"", "dangling", Follow::escaped, ""},
        {"", "loop", Follow::escaped, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.dir) + " / " + r.name);
        const auto [f, where] = followed(r.dir, r.name);
        EXPECT_EQ(f, r.follow);
        EXPECT_EQ(where, r.leadsTo);
    }
}

TEST_F(ConfinedWalk, StepsIntoFoldersOnly) {
    const struct {
        const char* name;
        Step step;
    } rows[] = {
        {"dir", Step::entered},     {"inAbsolute", Step::entered}, {"in", Step::notFolder},
        {"missing", Step::missing}, {"up", Step::escaped},         {"dangling", Step::escaped},
    };
    for (const auto& r : rows) {
        dos::DirChain chain = dos::chainAt(top);
        EXPECT_EQ(dos::stepInto(chain, r.name), r.step) << r.name;
        if (r.step == Step::entered) {
            EXPECT_EQ(chain.dirs.size(), 1u) << r.name;
            EXPECT_EQ(dostest::pathOfDescriptor(chain.fd()), (tree / "top/dir").string()) << r.name;
        }
    }
}

// The top is the folder that was opened: its name swapped for a link to somewhere else
// afterwards leads the walk nowhere else.
TEST_F(ConfinedWalk, TheTopIsTheFolderOpenedNotItsName) {
    fs::rename(tree / "top", tree / "moved");
    tree.dir("top");
    tree.file("top/dir/file.txt", "planted");
    const auto [f, where] = followed("dir", "file.txt");
    EXPECT_EQ(f, Follow::found);
    EXPECT_EQ(where, "moved/dir/file.txt");
}

}  // namespace
