#include "addin/process_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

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

TEST(ProcProcessTable, ReadsOnlyNumberedEntriesWithAReadableLink) {
    const scratch_folder root;
    // A process whose program path is longer than any fixed buffer would hold.
    const std::string long_target = "/opt/" + std::string(600, 'x') + "/calvera";
    fs::create_directories(root.path() + "/123");
    fs::create_symlink(long_target, root.path() + "/123/exe");
    fs::create_directories(root.path() + "/456");  // gone or unreadable: no link
    fs::create_directories(root.path() + "/self");
    fs::create_symlink("/opt/other", root.path() + "/self/exe");
    std::ofstream(root.path() + "/789");  // not a folder

    const auto files = ProcProcessTable(root.path()).program_files();
    EXPECT_EQ(files, std::vector<std::string>{long_target});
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
