// The line grammar of the settings and design files: whole lines, line ends, Windows-1252
// lines, the two key splits and the number readings.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "file/line_grammar.h"
#include "temp_folder.h"

using namespace calvera::file;

TEST(TextLines, WholeLinesOfAnyLengthWithTheirBytes) {
    // Far longer than the 99-character pieces of the layout reader, to show that a line here comes
    // back in one piece.
    const std::string long_value(5000, 'v');
    const auto lines = text_lines("Calvera=13.3\r\nNote=" + long_value + "\n\nlast=no newline");
    // The blank line counts as a line, and so does the last one without a line end. The size is
    // asserted first because the indexes below depend on it.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Calvera=13.3");  // one "\r" dropped
    EXPECT_EQ(lines[1], "Note=" + long_value);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "last=no newline");
    EXPECT_EQ(text_lines("a= b \r\r\n")[0], "a= b \r");  // only one "\r", nothing trimmed
    // Empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(text_lines("").empty());
}

TEST(TextLines, LineLongerThanOneMebibyteIsSkippedWhole) {
    // The first long line passes the limit by one character even before its "=2". Its tail must
    // vanish with it; otherwise the remainder would turn up as a line of its own and the count
    // would be 4.
    const std::string text = "a=1\n" + std::string(longest_line + 1, 'x') + "=2\nb=3\n" + std::string(longest_line, 'y');
    const auto lines = text_lines(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "a=1");
    EXPECT_EQ(lines[1], "b=3");
    EXPECT_EQ(lines[2].size(), longest_line);  // at the limit: kept
}

TEST(TextLines, WindowsLinesAreDecodedAndUtf8LinesKept) {
    // The choice is made line by line, not for the whole text: the third line is valid UTF-8 and
    // stays as it is, while its neighbours are not valid and go through the code page. The byte
    // 0x93, for example, becomes U+201C, which takes three bytes in UTF-8.
    const auto lines = text_lines("Unit=\xB5H\nAngle=90\xB0\nZ=50 \xE2\x84\xA6\nQuote=\x93x\x94\nOdd=\x81\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Unit=\xC2\xB5H");        // µ
    EXPECT_EQ(lines[1], "Angle=90\xC2\xB0");      // °
    EXPECT_EQ(lines[2], "Z=50 \xE2\x84\xA6");     // Ω already UTF-8
    EXPECT_EQ(lines[3], "Quote=\xE2\x80\x9Cx\xE2\x80\x9D");
    EXPECT_EQ(lines[4], "Odd=\xC2\x81");          // undefined in the code page: kept as U+0081
}

TEST(Utf8, ValidityFollowsTheStandard) {
    for (const char* good : {"", "plain", "\xC2\xB5", "\xE2\x84\xA6", "\xF0\x9F\x98\x80"}) EXPECT_TRUE(is_valid_utf8(good)) << good;
    // In order: a continuation byte alone, two overlong forms of "/", the surrogate U+D800, a
    // value above U+10FFFF, and two sequences cut short.
    for (const char* bad : {"\xB5", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC2", "\xE2\x84"})
        EXPECT_FALSE(is_valid_utf8(bad)) << bad;
}

// The field row_before is an input, the row left by the previous line. The fields after taken are
// compared only when the line is accepted.
struct settings_case {
    const char* line;
    int row_before;
    bool taken;
    const char* key;
    const char* base_key;
    int row;
    const char* value;
};

void PrintTo(const settings_case& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class SettingsLine : public ::testing::TestWithParam<settings_case> {};

TEST_P(SettingsLine, SplitsByTheSettingsRules) {
    const settings_case& c = GetParam();
    const auto split = split_settings_line(c.line, c.row_before);
    ASSERT_EQ(split.has_value(), c.taken);
    // A refused line has no parts to compare, so the test ends once the refusal itself is
    // confirmed.
    if (!split) return;
    EXPECT_EQ(split->key, c.key);
    EXPECT_EQ(split->base_key, c.base_key);
    EXPECT_EQ(split->row, c.row);
    EXPECT_EQ(split->value, c.value);
}

// The key keeps its brackets while base_key ends before the "[". An index is read even when the
// "]" is absent, as in "Zgrid[7", and one too large for an int is held at INT_MAX. Only the first
// "=" splits, and blanks on both sides of it are kept, so "Key " and "Key" are different keys.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsLine,
    ::testing::Values(settings_case{"Order=", 0, true, "Order", "Order", 0, ""},
                      settings_case{"CutOffAtten=3.010", 0, true, "CutOffAtten", "CutOffAtten", 0, "3.010"},
                      settings_case{"ETdielheight=0.00127 Ft", 0, true, "ETdielheight", "ETdielheight", 0, "0.00127 Ft"},
                      settings_case{"Order[1]=5", 0, true, "Order[1]", "Order", 1, "5"},
                      settings_case{"order=5", 0, true, "order", "order", 0, "5"},
                      settings_case{"=5", 0, false, "", "", 0, ""},
                      settings_case{"", 0, false, "", "", 0, ""},
                      settings_case{"no equals", 0, false, "", "", 0, ""},
                      settings_case{"MagGrid0[4]=3", 0, true, "MagGrid0[4]", "MagGrid0", 4, "3"},
                      // a key without brackets keeps the row of the line before
                      settings_case{"MagGrid0=7", 4, true, "MagGrid0", "MagGrid0", 4, "7"},
                      settings_case{"Zgrid[100001]=50", 0, true, "Zgrid[100001]", "Zgrid", 100001, "50"},
                      settings_case{"Zgrid[7=50", 3, true, "Zgrid[7", "Zgrid", 7, "50"},
                      settings_case{"Zgrid[99999999999]=x", 0, true, "Zgrid[99999999999]", "Zgrid", INT_MAX, "x"},
                      settings_case{"[3]=x", 9, true, "[3]", "[3]", 9, "x"},  // "[" first: not an index
                      settings_case{"Note=a=b = c ", 0, true, "Note", "Note", 0, "a=b = c "},
                      settings_case{"Key =1", 0, true, "Key ", "Key ", 0, "1"}));

TEST(SettingsLine, EqualsBeyondTheHundredAndFirstCharacterIsNoKey) {
    const std::string key100(100, 'k');
    EXPECT_TRUE(split_settings_line(key100 + "=v", 0).has_value());  // "=" is the 101st character
    // With 101 characters in the key the "=" is the 102nd character, and the line is refused
    // although it contains one.
    EXPECT_FALSE(split_settings_line(key100 + "k=v", 0).has_value());
}

struct design_case {
    const char* line;
    bool taken;
    const char* name;
    int index;
    const char* value;
};

void PrintTo(const design_case& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class DesignLine : public ::testing::TestWithParam<design_case> {};

TEST_P(DesignLine, SplitsAtTheFirstEquals) {
    const design_case& c = GetParam();
    const auto split = split_design_line(c.line);
    ASSERT_EQ(split.has_value(), c.taken);
    if (!split) return;
    EXPECT_EQ(split->name, c.name);
    EXPECT_EQ(split->index, c.index);
    EXPECT_EQ(split->value, c.value);
}

// These rules differ from those of the settings lines. A name without brackets gets index -1
// instead of the previous row, the last "[" starts the index, so "A[1][2]" is "A[1]" with 2, and
// an unclosed bracket gives 0 where the settings split still reads the number. A "=" at the start
// is refused in both.
INSTANTIATE_TEST_SUITE_P(
    Lines, DesignLine,
    ::testing::Values(design_case{"Caption=Low pass = 1 GHz", true, "Caption", -1, "Low pass = 1 GHz"},
                      design_case{"CusNum[3]=1.5e-3", true, "CusNum", 3, "1.5e-3"},
                      design_case{"A[1][2]=x", true, "A[1]", 2, "x"},
                      design_case{"Zgrid[5=x", true, "Zgrid", 0, "x"},
                      design_case{"Big[-99999999999]=x", true, "Big", INT_MIN, "x"},
                      design_case{"Empty=", true, "Empty", -1, ""},
                      design_case{"=x", false, "", 0, ""},
                      design_case{"no equals", false, "", 0, ""}));

TEST(Numbers, ReadLocaleFree) {
    EXPECT_EQ(parse_int("  -17xyz"), -17);
    EXPECT_EQ(parse_int("99999999999"), INT_MAX);
    EXPECT_EQ(parse_int("x"), 0);
    EXPECT_DOUBLE_EQ(parse_real("3.010"), 3.010);
    EXPECT_DOUBLE_EQ(parse_real(" 0.00127 Ft"), 0.00127);
    // Compared with the long double literal: where long double is wider than double, a value read
    // as a double and then widened would not be equal.
    EXPECT_EQ(parse_ext("0.1"), 0.1L);
    EXPECT_EQ(parse_real("abc"), 0.0);
}

// The list also reaches the edges of the type: the smallest subnormal, a value just below the
// smallest normal one, and the largest finite double. Here strtod serves as the reference.
TEST(Numbers, RealsAreTheNearestDoubleRoundedOnce) {
    // Texts whose nearest double differs from the nearest 80-bit value rounded to a double.
    for (const char* text : {"4257332933311655e-8", "1.523545932309331e+25", "5.360060256891560e-05", "0.1",
                             "4.9e-324", "2.2250738585072011e-308", "1.7976931348623157e308", "-3.010"})
        EXPECT_EQ(parse_real(text), std::strtod(text, nullptr)) << text;
    // The sign bit is checked because -0.0 == 0.0, so a plain comparison would pass even if the
    // sign were lost.
    EXPECT_TRUE(std::signbit(parse_real("-0")));
    EXPECT_EQ(parse_real("+.5"), 0.5);
    EXPECT_EQ(parse_real(" \t7e1x"), 70.0);
    // Overflow gives an infinity of the right sign, while 1e-400, too small for a double, gives 0.
    EXPECT_EQ(parse_real("1e999"), HUGE_VAL);
    EXPECT_EQ(parse_real("-1e999"), -HUGE_VAL);
    EXPECT_EQ(parse_real("1e-400"), 0.0);
    // Not numbers to this reader: a second sign, and the words of a non-finite value.
    for (const char* text : {"--5", "+-5", "nan", "inf", "-inf", ".", "e5", ""}) EXPECT_EQ(parse_real(text), 0.0) << text;
}

// A termination resistance reads the writer's "inf" of an open end as +infinity, without a
// report to the design-file check's watcher; every other text as a real, reported as before.
TEST(Numbers, TerminationResistancesReadAnOpenEnd) {
    // Counts the reports instead of keeping their text, since the test only asks whether a reading
    // was reported.
    struct counting final : number_text_watcher {
        int reports = 0;
        void bad_number(std::string_view, const char*) override { ++reports; }
    } watcher;
    // The watcher is shared by the number readers, so the one found here is kept and put back at
    // the end.
    number_text_watcher* previous = watch_number_texts(&watcher);
    struct row {
        const char* text;
        long double value;
        bool reported;
    };
    const long double inf = std::numeric_limits<long double>::infinity();
    // Only "inf" with an optional plus sign is the open end, in upper or lower case and with
    // blanks around it. "infinity", "in" and "-inf" give 0 and a report. "1e5000" also ends as
    // infinity, but by overflow, and is therefore reported.
    const row rows[] = {
        {"inf", inf, false},  {"+inf", inf, false},  {" INF ", inf, false}, {"Inf", inf, false},
        {"50", 50, false},    {"1.5e3", 1500, false}, {"-inf", 0, true},    {"nan", 0, true},
        {"infinity", 0, true}, {"in", 0, true},       {"1e5000", inf, true},
    };
    // Inside the loop the checks are EXPECT, not ASSERT: a failed ASSERT would leave the test
    // before the previous watcher is restored.
    for (const row& r : rows) {
        watcher.reports = 0;
        EXPECT_EQ(parse_resistance(r.text), static_cast<double>(r.value)) << r.text;
        EXPECT_EQ(watcher.reports, r.reported ? 1 : 0) << r.text;
        // Reset between the two calls, so that the second reader has to make its own report and
        // cannot pass on the count of the first.
        watcher.reports = 0;
        EXPECT_EQ(parse_resistance_ext(r.text), r.value) << r.text;
        EXPECT_EQ(watcher.reports, r.reported ? 1 : 0) << r.text;
    }
    // Needed because watcher is a local object; a pointer to it left in place would dangle after
    // this test.
    watch_number_texts(previous);
}

using FileLines = TempFolderTest;

TEST_F(FileLines, ReadsAFileAndRefusesWhatCannotBeRead) {
    const std::string path = (dir_ / "calvera.ini").string();
    std::ofstream(path, std::ios::binary) << "Calvera=13.3\r\nOrder=5";
    const auto lines = file_lines(path);
    // A refusal is an empty optional, which a caller can tell from a list without lines.
    ASSERT_TRUE(lines.has_value());
    // One line ends in "\r\n" and the other has no line end; both come back bare, by the same
    // rules as in text_lines.
    EXPECT_EQ(*lines, (std::vector<std::string>{"Calvera=13.3", "Order=5"}));
    EXPECT_FALSE(file_lines((dir_ / "missing.ini").string()).has_value());
    EXPECT_FALSE(file_lines(dir_.string()).has_value());  // a folder cannot be read
}
