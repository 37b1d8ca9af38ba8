#include "addin/process_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "addin_test_support.h"

namespace calvera::addin {
namespace {

namespace fs = std::filesystem;
using testing::scratch_folder;

TEST(ProcProcessTable, SeesThisTestProgramByItsCanonicalPath) {
    const std::string self = fs::canonical("/proc/self/exe").string();
    const ProcProcessTable processes;
    const auto files = processes.program_files();
    EXPECT_NE(std::find(files.begin(), files.end(), self), files.end());
    EXPECT_TRUE(is_program_running(processes, self));
}

// A process entry of a fake process folder: its program link and its environment.
void fake_process(const std::string& root, const std::string& pid, const std::string& exe, const std::string& environ_text) {
    fs::create_directories(root + "/" + pid);
    fs::create_symlink(exe, root + "/" + pid + "/exe");
    std::ofstream(root + "/" + pid + "/environ", std::ios::binary) << environ_text;
}

TEST(ProcProcessTable, ReadsOnlyNumberedEntriesWithAReadableLink) {
    const scratch_folder root;
    using namespace std::string_literals;
    const std::string on_5 = "HOME=/h\0DISPLAY=:5\0"s;
    // A process whose program path is longer than any fixed buffer would hold.
    const std::string long_target = "/opt/" + std::string(600, 'x') + "/calvera";
    fake_process(root.path(), "123", long_target, on_5);
    fs::create_directories(root.path() + "/456");  // gone or unreadable: no link
    fake_process(root.path(), "self", "/opt/other", on_5);
    std::ofstream(root.path() + "/789");  // not a folder

    const auto files = ProcProcessTable(root.path(), ::getuid(), {":5", ""}).program_files();
    EXPECT_EQ(files, std::vector<std::string>{long_target});
}

// "Already runs" means a calvera of this user on this display: another user's process, or one
// of this user on another X or Wayland display (or without the environment to tell), does not
// count.
TEST(ProcProcessTable, SeesOnlyThisUsersProcessesOnThisDisplay) {
    const scratch_folder root;
    using namespace std::string_literals;
    fake_process(root.path(), "10", "/opt/a/calvera", "PATH=/bin\0DISPLAY=:5\0"s);
    fake_process(root.path(), "11", "/opt/b/calvera", "DISPLAY=:7\0"s);
    fake_process(root.path(), "12", "/opt/c/calvera", "DISPLAY=:5\0WAYLAND_DISPLAY=wayland-0\0"s);
    fake_process(root.path(), "13", "/opt/d/calvera", "WAYLAND_DISPLAY=wayland-0\0"s);
    fs::create_directories(root.path() + "/14");
    fs::create_symlink("/opt/e/calvera", root.path() + "/14/exe");  // environment unreadable
    fake_process(root.path(), "15", "/opt/f/calvera", "XDISPLAY=:5\0"s);  // names no display
    struct row {
        process_display display;
        std::vector<std::string> seen;
    };
    for (const row& r : {row{{":5", ""}, {"/opt/a/calvera"}}, row{{":7", ""}, {"/opt/b/calvera"}},
                         row{{":5", "wayland-0"}, {"/opt/c/calvera"}}, row{{"", "wayland-0"}, {"/opt/d/calvera"}},
                         row{{"", ""}, {"/opt/f/calvera"}}, row{{":9", ""}, {}}}) {
        SCOPED_TRACE(r.display.x11 + " " + r.display.wayland);
        auto files = ProcProcessTable(root.path(), ::getuid(), r.display).program_files();
        EXPECT_EQ(files, r.seen);
    }
    // The same folders seen for another user: none of them is theirs.
    EXPECT_TRUE(ProcProcessTable(root.path(), ::getuid() + 1, {":5", ""}).program_files().empty());
}

TEST(ProcessDisplay, ReadFromTheEnvironmentText) {
    using namespace std::string_literals;
    EXPECT_EQ(display_of_environment("A=1\0DISPLAY=:0.0\0WAYLAND_DISPLAY=w-1\0"s), (process_display{":0.0", "w-1"}));
    EXPECT_EQ(display_of_environment("DISPLAY=:3"s), (process_display{":3", ""}));  // no final zero
    EXPECT_EQ(display_of_environment("MYDISPLAY=:3\0"s), (process_display{"", ""}));
    EXPECT_EQ(display_of_environment(""s), (process_display{"", ""}));
}

TEST(ProcProcessTable, MissingRootIsAnEmptyTable) {
    EXPECT_TRUE(ProcProcessTable("/nonexistent/proc").program_files().empty());
}

TEST(IsProgramRunning, ComparesWholePathsByteForByte) {
    FixedProcessTable processes;
    processes.files = {"/usr/bin/bash", "/opt/Calvera/calvera"};
    EXPECT_TRUE(is_program_running(processes, "/opt/Calvera/calvera"));
    EXPECT_FALSE(is_program_running(processes, "/opt/calvera/calvera"));  // letter case counts
    EXPECT_FALSE(is_program_running(processes, "calvera"));              // no base-name match
    EXPECT_FALSE(is_program_running(processes, "/opt/Calvera"));
    EXPECT_FALSE(is_program_running(processes, ""));
}

}  // namespace
}  // namespace calvera::addin
