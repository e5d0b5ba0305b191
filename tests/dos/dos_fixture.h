/*
 * Gives each test a temporary host folder and DOS drives mapped onto host folders. SetUp puts the
 * real host functions in place; a test then lays out files through tree, calls startDrives, and
 * may swap single host functions to stage a failure. TearDown starts the services with an empty
 * setup and puts the real functions back, because dos::state() outlives the test object.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "descriptor_path.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_testing.h"
#include "temp_folder.h"

namespace dostest {

namespace fs = std::filesystem;

// A fresh host folder for one test, removed afterwards.
class TempTree {
public:
    TempTree() : folder_("lumenta-dos"), root_(*dos::realPath(folder_.path().string())) {}

    const fs::path& root() const { return root_; }
    fs::path operator/(const std::string& rel) const { return root_ / rel; }

    fs::path dir(const std::string& rel) const {
        fs::create_directories(root_ / rel);
        return root_ / rel;
    }
    fs::path file(const std::string& rel, const std::string& content = "",
                  fs::perms perms = fs::perms(0644)) const {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << content;
        // Permissions come last: the temporary stream has closed by now, so even a mode without
        // write permission can be given to a file with content.
        fs::permissions(root_ / rel, perms);
        return root_ / rel;
    }
    // The target need not exist or lie inside the tree, as a symbolic link only stores its path.
    void link(const std::string& rel, const fs::path& target) const {
        fs::create_symlink(target, root_ / rel);
    }

private:
    // Must stay declared above root_, which is initialised from this folder's path.
    testsupport::TempFolder folder_;
    fs::path root_;
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test starts the services with a table of its own and leaves no handle open.
class DosTest : public ::testing::Test {
protected:
    void SetUp() override { dos::state().host = dos::realHostSeams(); }
    void TearDown() override {
        dos::startWith({});
        dos::state().host = dos::realHostSeams();
    }

    void startDrives(std::vector<dos::DriveSetup> drives, const fs::path& working = "/",
                     dos::Version v = {5, 0}, const fs::path& program = {}) {
        dos::startWith({std::move(drives), v, working, program});
    }

    TempTree tree;
};

}  // namespace dostest
