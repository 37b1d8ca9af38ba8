/*
 * Checks path handling as pure text; no test here creates or opens a file. The cutting functions
 * keep the last separator on the folder, so folder and name can be put together again by plain
 * concatenation. An empty folder stays empty throughout, because adding a slash would turn a
 * relative name into one at the root.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace calvera::platform {
namespace {

struct join_case {
    const char* name;
    const char* folder;
    const char* file;
    const char* expected;
};

void PrintTo(const join_case& c, std::ostream* out) { *out << c.name; }

class JoinTest : public ::testing::TestWithParam<join_case> {};

TEST_P(JoinTest, PutsExactlyOneSeparatorBetween) {
    EXPECT_EQ(join(GetParam().folder, GetParam().file), GetParam().expected);
}

// When both sides bring a separator one is dropped, and when either side is empty the other comes
// back as it is, so "/a/b/" with no name keeps its slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinTest,
    ::testing::Values(join_case{"plain", "/a/b", "c.ini", "/a/b/c.ini"},
                      join_case{"folder_with_separator", "/a/b/", "c.ini", "/a/b/c.ini"},
                      join_case{"name_with_separator", "/a/b", "/c.ini", "/a/b/c.ini"},
                      join_case{"both_with_separator", "/a/b/", "/c.ini", "/a/b/c.ini"},
                      join_case{"empty_folder", "", "c.ini", "c.ini"},
                      join_case{"empty_name", "/a/b/", "", "/a/b/"},
                      join_case{"root", "/", "c.ini", "/c.ini"},
                      join_case{"sub_path", "/a", "Videos/x y.wmv", "/a/Videos/x y.wmv"}),
    [](const auto& info) { return std::string(info.param.name); });

struct cut_case {
    const char* name;
    const char* path;
    // Has no separator at its end, so it is empty both for "data.csv" and for "/data.csv"; only
    // the folder field tells a bare name from a file at the root.
    const char* before_last;  // text_before_last_separator
    const char* folder;       // folder_of
    const char* file;         // file_name
};

void PrintTo(const cut_case& c, std::ostream* out) { *out << c.name; }

class CutTest : public ::testing::TestWithParam<cut_case> {};

TEST_P(CutTest, SplitsAtTheLastSeparator) {
    const cut_case& c = GetParam();
    EXPECT_EQ(text_before_last_separator(c.path), c.before_last);
    EXPECT_EQ(folder_of(c.path), c.folder);
    EXPECT_EQ(file_name(c.path), c.file);
    // The folder and the file name make the path again.
    EXPECT_EQ(folder_of(c.path) + file_name(c.path), c.path);
}

// A path ending in a separator has an empty file name: "/home/u/" is cut after its last character,
// giving "/home/u" before the separator, not the parent "/home".
INSTANTIATE_TEST_SUITE_P(
    Cases, CutTest,
    ::testing::Values(cut_case{"file_in_folder", "/home/u/data.csv", "/home/u", "/home/u/", "data.csv"},
                      cut_case{"bare_name", "data.csv", "", "", "data.csv"},
                      cut_case{"at_root", "/data.csv", "", "/", "data.csv"},
                      cut_case{"folder_only", "/home/u/", "/home/u", "/home/u/", ""},
                      cut_case{"empty", "", "", "", ""},
                      cut_case{"blanks_and_dots", "/a b/c.d/e f.g.h", "/a b/c.d", "/a b/c.d/", "e f.g.h"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WithTrailingSeparator, AddsOneOnlyWhenMissing) {
    EXPECT_EQ(with_trailing_separator("/a"), "/a/");
    EXPECT_EQ(with_trailing_separator("/a/"), "/a/");
    // Empty means no folder given, and a slash here would name the root instead.
    EXPECT_EQ(with_trailing_separator(""), "");
}

struct program_case {
    const char* name;
    // May be absolute, relative or a bare name; the last gives an empty folder, as nothing in the
    // text says where the program lies.
    const char* argument0;
    const char* folder;
};

void PrintTo(const program_case& c, std::ostream* out) { *out << c.name; }

class ProgramFolderTest : public ::testing::TestWithParam<program_case> {};

TEST_P(ProgramFolderTest, KeepsTheLastSeparatorAndDropsADotSegment) {
    EXPECT_EQ(program_folder_of(GetParam().argument0), GetParam().folder);
}

// The text is cut after its last separator, then a final segment that is exactly one dot is
// removed: "/opt/calvera/./calvera" gives "/opt/calvera/./" and then "/opt/calvera/". Dots
// elsewhere, double dots and names such as ".x" stay, so a check for a mere "./" ending would
// wrongly shorten "../".
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFolderTest,
    ::testing::Values(program_case{"absolute", "/opt/calvera/calvera", "/opt/calvera/"},
                      program_case{"dot_segment_last", "/opt/calvera/./calvera", "/opt/calvera/"},
                      program_case{"dot_segment_inside_kept", "/opt/./calvera/calvera", "/opt/./calvera/"},
                      program_case{"relative_dot", "./calvera", ""},
                      program_case{"name_only", "calvera", ""},
                      program_case{"dot_dot_kept", "../bin/calvera", "../bin/"},
                      program_case{"hidden_folder_kept", "/opt/.x/calvera", "/opt/.x/"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace calvera::platform
