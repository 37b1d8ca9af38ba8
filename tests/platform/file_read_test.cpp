// The one bounded reader: a regular file whole or its head; nothing of a folder, a device or a
// pipe (whose open would otherwise wait for a writer), and nothing of a file beyond the bound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

#include "platform/file_read.h"

namespace fs = std::filesystem;
using calvera::platform::longest_file;
using calvera::platform::read_file_head;
using calvera::platform::read_whole_file;

namespace {

class FileRead : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "calvera-read-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string put(const char* name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    fs::path dir_;
};

}  // namespace

TEST_F(FileRead, RegularFilesAreReadWholeAndEverythingElseGivesNothing) {
    const std::string text = std::string("a=1\r\nb=\0x\n", 10) + std::string(200000, 'y');
    const std::string file = put("calvera.ini", text);
    EXPECT_EQ(read_whole_file(file), text);
    EXPECT_EQ(read_whole_file(put("empty.ini", "")), std::string());
    // The bound: a file of exactly that many bytes is read, one more byte is refused.
    EXPECT_EQ(read_whole_file(file, text.size()), text);
    EXPECT_EQ(read_whole_file(file, text.size() - 1), std::nullopt);
    ASSERT_EQ(::mkfifo((dir_ / "pipe.ini").c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder.ini");
    fs::create_symlink(file, dir_ / "link.ini");
    struct row {
        std::string path;
        bool read;
    };
    const row rows[] = {
        {(dir_ / "missing.ini").string(), false}, {(dir_ / "folder.ini").string(), false},
        {(dir_ / "pipe.ini").string(), false},    {"/dev/zero", false},
        {"/dev/null", false},                     {(dir_ / "link.ini").string(), true},
    };
    for (const row& r : rows) {
        EXPECT_EQ(read_whole_file(r.path).has_value(), r.read) << r.path;
        EXPECT_EQ(read_file_head(r.path, 10).has_value(), r.read) << r.path;
    }
}

TEST_F(FileRead, AFileBeyondTheBoundIsRefusedWithoutBeingRead) {
    // A sparse file far beyond the bound: refused by its size, so this takes no time and no
    // memory; its head is still there for the readers that read no more.
    const std::string big = put("sonnetoptions.ini", "");
    fs::resize_file(big, std::uintmax_t{300} << 20);
    EXPECT_EQ(read_whole_file(big), std::nullopt);
    fs::resize_file(big, longest_file + 1);
    EXPECT_EQ(read_whole_file(big), std::nullopt);
    EXPECT_EQ(read_file_head(big, 100), std::string(100, '\0'));
}

TEST_F(FileRead, TheHeadIsAtMostTheBytesAsked) {
    const std::string file = put("pos.ini", "50\n60\n0\n");
    EXPECT_EQ(read_file_head(file, 4), "50\n6");
    EXPECT_EQ(read_file_head(file, 100), "50\n60\n0\n");
    EXPECT_EQ(read_file_head(file, 0), "");
}
