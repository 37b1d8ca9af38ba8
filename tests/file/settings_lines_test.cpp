// The line grammar of the settings and design files: whole lines, line ends, Windows text, the
// key rules of the settings files and of the design files, and the number readers.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>
#include <vector>

#include "file/settings_lines.h"

using namespace calvera::file;

namespace {

// Line feeds, CR LF pairs and a last line with no line end are mixed in one text. The empty line
// after Order=5 is an entry of its own, so Caption lands at index 3, not 2.
TEST(SettingsLines, WholeLinesWithTheirLineEndsDropped) {
    const std::string long_value(5000, 'v');
    const auto lines = split_lines("Calvera=13.3\r\nOrder=5\n\nCaption=" + long_value + "\nlast=1");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Calvera=13.3");
    EXPECT_EQ(lines[1], "Order=5");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "Caption=" + long_value);  // never split
    EXPECT_EQ(lines[4], "last=1");                  // a last line without line end
}

// Of the two carriage returns before the line feed only the last is dropped, so "a= x \r\r\n"
// keeps one. The last line loses its carriage return although no line feed follows it.
TEST(SettingsLines, OnlyOneCarriageReturnGoesAndValuesKeepTheirBlanks) {
    const auto lines = split_lines("a= x \r\r\nb=\r");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "a= x \r");
    EXPECT_EQ(lines[1], "b=");
}

// The limit is inclusive: a line of exactly max_line_bytes is kept, one byte more is dropped. The
// dropped line leaves no empty entry behind, so b=2 moves up to index 1.
TEST(SettingsLines, ALineLongerThanOneMebibyteIsSkippedWhole) {
    const std::string huge(max_line_bytes + 1, 'x');
    const std::string fits(max_line_bytes, 'y');
    const auto lines = split_lines("a=1\n" + huge + "\nb=2\n" + fits + "\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "a=1");
    EXPECT_EQ(lines[1], "b=2");
    EXPECT_EQ(lines[2].size(), max_line_bytes);
}

// The choice is made line by line: the fourth line is valid UTF-8 already and stays as it is,
// although its neighbours are converted. Byte 0x80 must become the euro sign, E2 82 AC, as
// Windows-1252 has it; a Latin-1 reading would give C2 80.
TEST(SettingsLines, WindowsTextBecomesUtf8AndUtf8StaysAsItIs) {
    // "µ", "Ω" is not in Windows-1252; "°" and the euro sign are.
    const auto lines = split_lines("Unit=\xB5m\nAngle=90\xB0\nPrice=\x80\nAlready=\xC2\xB5m \xE2\x84\xA6\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Unit=\xC2\xB5m");
    EXPECT_EQ(lines[1], "Angle=90\xC2\xB0");
    EXPECT_EQ(lines[2], "Price=\xE2\x82\xAC");
    EXPECT_EQ(lines[3], "Already=\xC2\xB5m \xE2\x84\xA6");
    EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(is_valid_utf8("\xE2\x84"));      // cut short
    EXPECT_TRUE(is_valid_utf8("\xF0\x9F\x98\x80"));
}

// One line and what split_settings_line should make of it. When setting is false, base_key and
// value are not compared.
struct settings_case {
    const char* line;
    bool setting;
    const char* base_key;
    const char* value;
    std::int32_t row_after;  // the row index starts at 7
};

class SettingsLineCase : public ::testing::TestWithParam<settings_case> {};

// The row index goes in and out by reference. It is compared before the early return, so refused
// lines also prove that they leave it at 7.
TEST_P(SettingsLineCase, KeyValueAndRowIndex) {
    const settings_case& c = GetParam();
    std::int32_t row = 7;
    const auto r = split_settings_line(c.line, row);
    ASSERT_EQ(r.has_value(), c.setting);
    EXPECT_EQ(row, c.row_after);
    if (!r) return;
    EXPECT_EQ(r->base_key, c.base_key);
    EXPECT_EQ(r->value, c.value);
}

// A line without an index keeps the row, "Order[1]=5" sets it to 1, and "Zgrid[3=x" still gives 3
// without its closing bracket. A bracket at the very start is part of the key, so "[2]=x" leaves
// 7. The first equals sign splits, and blanks and letter case in the key are kept.
INSTANTIATE_TEST_SUITE_P(
    Rules, SettingsLineCase,
    ::testing::Values(settings_case{"Order=", true, "Order", "", 7},
                      settings_case{"CutOffAtten=3.010", true, "CutOffAtten", "3.010", 7},
                      settings_case{"ETdielheight=0.00127 Ft", true, "ETdielheight", "0.00127 Ft", 7},
                      settings_case{"Order[1]=5", true, "Order", "5", 1},
                      settings_case{"order=5", true, "order", "5", 7},
                      settings_case{"=5", false, "", "", 7},
                      settings_case{"no setting", false, "", "", 7},
                      settings_case{"", false, "", "", 7},
                      settings_case{"Zgrid[100001]=1G", true, "Zgrid", "1G", 100001},
                      settings_case{"MagGrid0[4]=3", true, "MagGrid0", "3", 4},
                      settings_case{"MagGrid0=7", true, "MagGrid0", "7", 7},
                      settings_case{"Zgrid[3=x", true, "Zgrid", "x", 3},
                      settings_case{"Caption=a=b", true, "Caption", "a=b", 7},
                      settings_case{"Key =1", true, "Key ", "1", 7},
                      settings_case{"[2]=x", true, "[2]", "x", 7}));

TEST(SettingsLines, TheEqualsSignCountsOnlyUpToTheHundredAndFirstCharacter) {
    std::int32_t row = 0;
    const std::string key100(100, 'k');
    // The equals sign is character 101 here and character 102 in the next line, one on each side
    // of the limit.
    EXPECT_TRUE(split_settings_line(key100 + "=v", row).has_value());
    EXPECT_FALSE(split_settings_line(key100 + "k=v", row).has_value());
}

// One line and the expected entry. An index of -1 stands for a name without brackets; no earlier
// row is carried over as in the settings files.
struct design_case {
    const char* line;
    bool entry;
    const char* name;
    std::int32_t index;
    const char* value;
};

class DesignLineCase : public ::testing::TestWithParam<design_case> {};

TEST_P(DesignLineCase, NameIndexAndValue) {
    const design_case& c = GetParam();
    const auto r = split_design_line(c.line);
    ASSERT_EQ(r.has_value(), c.entry);
    if (!r) return;
    EXPECT_EQ(r->name, c.name);
    EXPECT_EQ(r->index, c.index);
    EXPECT_EQ(r->value, c.value);
}

// Only the last bracket pair is the index, so "cir[2][5]" gives the name "cir[2]" and index 5. An
// unclosed bracket gives 0 here, where the settings rule reads the number. Indexes too large for
// an int stop at its limits.
INSTANTIATE_TEST_SUITE_P(
    Rules, DesignLineCase,
    ::testing::Values(design_case{"passf=1.1", true, "passf", -1, "1.1"},
                      design_case{"iseq[3]=2", true, "iseq", 3, "2"},
                      design_case{"cir[2][5]=1e-9", true, "cir[2]", 5, "1e-9"},
                      design_case{"CusNum=1 + 2*s = x", true, "CusNum", -1, "1 + 2*s = x"},
                      design_case{"iseq[4=1", true, "iseq", 0, "1"},
                      design_case{"iseq[99999999999]=1", true, "iseq", INT_MAX, "1"},
                      design_case{"iseq[-99999999999]=1", true, "iseq", INT_MIN, "1"},
                      design_case{"=1", false, "", 0, ""},
                      design_case{"no entry", false, "", 0, ""}));

TEST(SettingsLines, NumbersReadAsTheCLibraryReadsThemWhateverTheLocale) {
    EXPECT_EQ(parse_int("  42abc"), 42);
    EXPECT_EQ(parse_int("-7"), -7);
    EXPECT_EQ(parse_int("+3"), 3);
    EXPECT_EQ(parse_int("x5"), 0);
    EXPECT_EQ(parse_int(""), 0);
    EXPECT_EQ(parse_int("99999999999999999999"), INT_MAX);
    EXPECT_EQ(parse_int("-99999999999999999999"), INT_MIN);
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the string the query returned, so it is copied before
    // the locale changes.
    const std::string saved = previous ? previous : "C";
    // If this locale is not installed, the call fails and leaves the locale as it was; the checks
    // below then still run, but prove nothing about the comma.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma-decimal locale, when installed
    EXPECT_DOUBLE_EQ(parse_real("3.010"), 3.01);
    EXPECT_EQ(parse_ext("0.1"), 0.1L);  // 80-bit, not through double
    EXPECT_NE(parse_ext("0.1"), static_cast<long double>(0.1));
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
