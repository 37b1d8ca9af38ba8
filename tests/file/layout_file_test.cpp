// The window-layout file: its line format, atol's reading of each line, short and odd files,
// and the desktop clamps of the stored place.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>

#include "file/layout_file.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace calvera::file;

namespace {

// Each test gets a layout path in the folder that the base class supplies. SetUp only builds the
// path and creates no file, which MissingFileIsNotRead relies on. Tests that need content write it
// first.
class LayoutFile : public TempFolderTest {
protected:
    void SetUp() override {
        // Runs before the path is built, because dir_ comes from the base class.
        TempFolderTest::SetUp();
        path_ = (dir_ / layout_file_name).string();
    }
    // Binary mode keeps line ends and NUL bytes exactly as given. The temporary stream closes at
    // the end of the statement, so the bytes are written out before the test reads the file.
    void write_text(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    // Binary mode here too, so that a stray "\r" would show up in the comparison instead of being
    // folded away on Windows.
    std::string read_text() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path_;
};

}  // namespace

TEST_F(LayoutFile, WritesTwelveDecimalLinesAndReadsThemBack) {
    const layout_values v{12, -34, 500, 779, 1750, 1038, 1, 2, 1, 0, 1, 0};
    ASSERT_TRUE(write_layout_file(path_, v));
    EXPECT_EQ(read_text(), "12\n-34\n500\n779\n1750\n1038\n1\n2\n1\n0\n1\n0\n");
    const auto r = read_layout_file(path_);
    ASSERT_TRUE(r.has_value());
    for (int i = 0; i < layout_line_count; ++i) {
        // The assertion leaves the test when a line is absent, so the next statement never
        // dereferences an empty optional.
        ASSERT_TRUE(r->lines[i].has_value()) << i;
        EXPECT_EQ(*r->lines[i], v[i]) << i;
    }
}

TEST_F(LayoutFile, MissingFileIsNotRead) { EXPECT_FALSE(read_layout_file(path_).has_value()); }

TEST_F(LayoutFile, ShortFileGivesTheLinesThatAreThere) {
    // The last line has no line end and must still read as 9.
    write_text("7\n8\n9");
    const auto r = read_layout_file(path_);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->lines[0], 7);
    EXPECT_EQ(r->lines[1], 8);
    EXPECT_EQ(r->lines[2], 9);
    // Absent lines are empty optionals, not 0, so a caller can tell a line that is not there from
    // a stored zero.
    for (int i = 3; i < layout_line_count; ++i) EXPECT_FALSE(r->lines[i].has_value()) << i;
}

TEST_F(LayoutFile, NonNumericLineReadsAsZero) {
    // "abc" has no digits and gives 0, "  42xyz" skips the blanks and stops at the "x", and a sign
    // alone gives 0. All three lines still count as present.
    write_text("abc\n  42xyz\n-\n");
    const auto r = read_layout_file(path_);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->lines[0], 0);
    EXPECT_EQ(r->lines[1], 42);
    EXPECT_EQ(r->lines[2], 0);
}

TEST_F(LayoutFile, LongLineIsReadInPiecesOf99Characters) {
    // A 150-digit line: the first read takes 99 characters, the next read the rest.
    write_text(std::string(99, '1') + std::string(51, '2') + "\n5\n");
    const auto r = read_layout_file(path_);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->lines[0], INT_MAX);  // far beyond the int range: held at its edge
    // The 51 twos fill an entry of their own, so one line of text uses up two indexes and the "5"
    // moves from index 1 to index 2.
    EXPECT_EQ(r->lines[1], INT_MAX);
    EXPECT_EQ(r->lines[2], 5);
}

TEST_F(LayoutFile, UnwritableFolderIsReportedAsFalse) {
    // Writing does not create the missing parent folder; the failure comes back as the return
    // value.
    EXPECT_FALSE(write_layout_file((dir_ / "no-such-folder" / layout_file_name).string(), layout_values{}));
}

// A folder opens for reading but cannot be read: a file that cannot be read to its end is not
// taken at all.
TEST_F(LayoutFile, UnreadableFileIsNotRead) { EXPECT_FALSE(read_layout_file(dir_.string()).has_value()); }

TEST_F(LayoutFile, NulBytesEndTheNumberOfTheirLine) {
    // The explicit count is needed because a plain C string would end at the NUL. Seven bytes give
    // "12", NUL, "99", "\n" and "7"; the final "\n" is left out.
    write_text(std::string("12\0" "99\n7\n", 7));
    const auto r = read_layout_file(path_);
    ASSERT_TRUE(r.has_value());
    // The "99" behind the NUL is dropped but still belongs to the first line, so 7 lands at index
    // 1.
    EXPECT_EQ(r->lines[0], 12);
    EXPECT_EQ(r->lines[1], 7);
}

struct atol_case {
    const char* text;
    int value;
};

void PrintTo(const atol_case& c, std::ostream* os) { *os << '"' << c.text << "\" -> " << c.value; }

class AtolClamped : public ::testing::TestWithParam<atol_case> {};

TEST_P(AtolClamped, ReadsAsTheCLibraryDoes) { EXPECT_EQ(atol_clamped(GetParam().text), GetParam().value); }

// Reading stops at the first character that does not fit: "3.9" gives 3, and the blank in "- 4"
// ends the number before any digit. 2147483648 is one past INT_MAX and is held there. The 20-digit
// negative is beyond even a 64-bit long, so the result must not depend on the width of long.
INSTANTIATE_TEST_SUITE_P(
    Texts, AtolClamped,
    ::testing::Values(atol_case{"", 0}, atol_case{"0", 0}, atol_case{"17\n", 17}, atol_case{" \t-17", -17},
                      atol_case{"+5", 5}, atol_case{"3.9", 3}, atol_case{"- 4", 0}, atol_case{"x12", 0},
                      atol_case{"2147483647", INT_MAX}, atol_case{"2147483648", INT_MAX},
                      atol_case{"-2147483648", INT_MIN}, atol_case{"-99999999999999999999", INT_MIN}),
    [](const ::testing::TestParamInfo<atol_case>& info) { return "case" + std::to_string(info.index); });

// One stored number is tried both as a top and as a left, which is why a row has two expected
// results.
struct clamp_case {
    int stored;
    int expected_top;
    int expected_left;
};

void PrintTo(const clamp_case& c, std::ostream* os) {
    *os << "stored " << c.stored << " -> top " << c.expected_top << ", left " << c.expected_left;
}

class LayoutClamp : public ::testing::TestWithParam<clamp_case> {};

// A desktop at (-1920, 0) spanning 3840 x 1080, and a window 779 pixels wide.
TEST_P(LayoutClamp, KeepsTheWindowReachable) {
    const TRect desktop{-1920, 0, 1920, 1080};
    EXPECT_EQ(clamp_layout_top(GetParam().stored, desktop), GetParam().expected_top);
    EXPECT_EQ(clamp_layout_left(GetParam().stored, desktop, 779), GetParam().expected_left);
}

// The limits keep 100 pixels in reach. The top runs from 0 to 1080 - 100 = 980. The left runs from
// -1920 - 779 + 100 = -2599 to 1920 - 100 = 1820. So 981 becomes 980 as a top but stays 981 as a
// left, and -2600 moves by one to -2599.
INSTANTIATE_TEST_SUITE_P(
    Places, LayoutClamp,
    ::testing::Values(clamp_case{0, 0, 0}, clamp_case{500, 500, 500}, clamp_case{980, 980, 980},
                      clamp_case{981, 980, 981}, clamp_case{100000, 980, 1820},
                      clamp_case{-5, 0, -5}, clamp_case{-2599, 0, -2599}, clamp_case{-2600, 0, -2599},
                      clamp_case{INT_MIN, 0, -2599}, clamp_case{INT_MAX, 980, 1820}),
    [](const ::testing::TestParamInfo<clamp_case>& info) { return "case" + std::to_string(info.index); });

// ---- the range check of every line ----

namespace {

// A 1920 x 1080 desktop, a main window 779 pixels wide whose design panel needs a client of
// 771 x 377.
const layout_limits limits{TRect{0, 0, 1920, 1080}, 779, 771, 377};

// Fills the lines from index 0 and leaves the rest empty, so a short list stands for a short file.
// The list must not hold more than layout_line_count values.
layout_read lines_of(std::initializer_list<std::optional<int>> values) {
    layout_read r;
    int i = 0;
    for (const auto& v : values) r.lines[i++] = v;
    return r;
}

// The text in what is both the failure message and the source of the test's name, so it must
// differ from case to case.
struct check_case {
    const char* what;
    layout_read stored;
    layout_read expected;
};

void PrintTo(const check_case& c, std::ostream* os) { *os << c.what; }

class CheckedLayout : public ::testing::TestWithParam<check_case> {};

}  // namespace

TEST_P(CheckedLayout, BringsEveryLineWithinRange) {
    const layout_read checked = checked_layout(GetParam().stored, limits);
    // Optionals are compared whole: two empty ones are equal, but an empty one differs from a
    // stored 0.
    for (int i = 0; i < layout_line_count; ++i) EXPECT_EQ(checked.lines[i], GetParam().expected.lines[i]) << "line " << i;
    // Ties the two functions together: whatever checked_layout returns must pass
    // layout_within_limits. The "short" case shows that absent lines pass as well.
    EXPECT_TRUE(layout_within_limits(checked, limits));
}

INSTANTIATE_TEST_SUITE_P(
    Files, CheckedLayout,
    ::testing::Values(
        // What the program writes comes back as it was.
        check_case{"saved", lines_of({80, 120, 377, 771, 1000, 900, 1, 0, 1, 0, 1, 0}),
                   lines_of({80, 120, 377, 771, 1000, 900, 1, 0, 1, 0, 1, 0})},
        // The two sizes that used to crash the start inside the painting of a huge frame.
        check_case{"huge height", lines_of({0, 0, 0, 0, 16777215, 900, 1, 0, 1, 0, 0, 0}),
                   lines_of({0, 0, 0, 0, 1080, 900, 1, 0, 1, 0, 0, 0})},
        check_case{"huge width", lines_of({0, 0, 0, 0, 700, 16777216, 1, 0, 1, 0, 0, 0}),
                   lines_of({0, 0, 0, 0, 700, 1920, 1, 0, 1, 0, 0, 0})},
        check_case{"extremes", lines_of({INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MIN,
                                         INT_MIN, INT_MAX, INT_MAX, -1}),
                   lines_of({0, 1820, INT_MIN, INT_MAX, 377, 771, std::nullopt, std::nullopt, 1, 0, 1, 1})},
        check_case{"styles and switches", lines_of({5, 5, 0, 0, 400, 800, 3, -1, 7, 2, 0, 0}),
                   lines_of({5, 5, 0, 0, 400, 800, std::nullopt, std::nullopt, 1, 0, 0, 0})},
        check_case{"short", lines_of({40, 0}), lines_of({40, 0})}),
    [](const ::testing::TestParamInfo<check_case>& info) {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "huge height"
        // becomes "huge_height".
        for (char& c : name) if (c == ' ') c = '_';
        return name;
    });

// On a desktop smaller than the design panel the panel's size wins: the frame must hold it.
TEST(CheckedLayoutSmallDesktop, KeepsTheClientAtLeastTheDesignPanel) {
    // Here the upper bounds, 300 and 640, lie below the lower bounds, 377 and 771, so the order of
    // the two limits decides the result. Applying the desktop last would give a height of 300.
    const layout_limits small{TRect{0, 0, 640, 300}, 779, 771, 377};
    const layout_read checked = checked_layout(lines_of({0, 0, 0, 0, 16777215, 16777215}), small);
    EXPECT_EQ(checked.lines[line_embedded_client_height], 377);
    EXPECT_EQ(checked.lines[line_embedded_client_width], 771);
    EXPECT_TRUE(layout_within_limits(checked, small));
}

TEST(CheckedLayoutSmallDesktop, UncheckedValuesAreSeenOutOfRange) {
    EXPECT_FALSE(layout_within_limits(lines_of({0, 0, 0, 0, 16777215}), limits));
    EXPECT_FALSE(layout_within_limits(lines_of({0, 0, 0, 0, 400, 800, 9}), limits));
    EXPECT_FALSE(layout_within_limits(lines_of({0, 0, 0, 0, 400, 800, 1, 0, 2}), limits));
}
