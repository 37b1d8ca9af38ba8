// The reader of user time data: a file is read whole (2 to 5001 finite numbers, one a line) or
// refused with the reason, never cut or split.
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>
#include <vector>

#include "design/user_time_data.h"
#include "support/comma_locale.h"

namespace {

// Feeds the text through a string stream, so carriage returns and zero bytes reach the reader
// unchanged on every platform.
user_data_result read(const std::string& text) {
    std::istringstream in(text);
    return read_user_time_data(in);
}

// Builds n equal lines, each with its line end; n = 0 gives an empty text.
std::string lines_of(int n, const char* value = "1") {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(value) + "\n";
    return s;
}

TEST(UserTimeData, AcceptedFiles) {
    struct row {
        const char* what;
        std::string text;
        std::vector<long double> samples;
    };
    const std::vector<row> rows{
        {"two lines", "1\n2\n", {1, 2}},
        {"no final line end", "1\n-2.5", {1, -2.5L}},
        {"CRLF", "0.5\r\n1e-3\r\n", {0.5L, 1e-3L}},
        {"blanks around", "  3 \n\t-4\t\n", {3, -4}},
        {"blank lines skipped", "\n1\n\n \r\n2\n\n", {1, 2}},
        {"signs and exponents", "+1E2\n-.5\n", {100, -0.5L}},
    };
    for (const row& r : rows) {
        const user_data_result got = read(r.text);
        // ASSERT ends the test at the first bad row, because the loop below indexes both vectors
        // and needs equal sizes.
        ASSERT_EQ(got.status, user_data_status::ok) << r.what;
        ASSERT_EQ(got.samples.size(), r.samples.size()) << r.what;
        // The comparison is exact and in long double. Where that type is wider than double, a
        // value such as 1e-3 converted by way of double would not equal 1e-3L.
        for (std::size_t i = 0; i < r.samples.size(); ++i) EXPECT_EQ(got.samples[i], r.samples[i]) << r.what;
    }
}

// Under a comma-decimal locale the file's "." is still the decimal point.
TEST(UserTimeData, DecimalPointWhateverTheLocale) {
    calvera_test::comma_locale german(LC_NUMERIC);
    // Without a comma-decimal locale the test would pass whatever the reader did, so it is skipped
    // instead.
    if (!german.active()) GTEST_SKIP() << "no German locale can be made on this machine";
    const user_data_result got = read("0.5\n-1.25e-3\n");
    ASSERT_EQ(got.status, user_data_status::ok);
    ASSERT_EQ(got.samples.size(), 2u);
    // A conversion that followed the locale would stop at the point and leave ".5" behind as stray
    // text.
    EXPECT_EQ(got.samples[0], 0.5L);
    EXPECT_EQ(got.samples[1], -1.25e-3L);
}

TEST(UserTimeData, RefusedFilesKeepNothing) {
    struct row {
        const char* what;
        std::string text;
        user_data_status status;
        // Counted from 1 for a refusal that concerns one line, and 0 when it concerns the file as
        // a whole, as with an empty file or too many values.
        int line;
    };
    // The binary row passes its length of 6, because a plain string literal would end at the zero
    // byte and leave only "1", a one_value case. The exponent 99999 is beyond the range of long
    // double too, so that row overflows in any floating type.
    const std::vector<row> rows{
        {"empty", "", user_data_status::empty, 0},
        {"only blank lines", "\n \n\r\n", user_data_status::empty, 0},
        {"one value", "3.5\n", user_data_status::one_value, 0},
        {"text", "1\n2\nabc\n", user_data_status::not_a_number, 3},
        {"number with text", "1\n2 volts\n", user_data_status::not_a_number, 2},
        {"two numbers on a line", "1 2\n3\n", user_data_status::not_a_number, 1},
        {"decimal comma", "1,5\n2\n", user_data_status::not_a_number, 1},
        {"infinity", "1\ninf\n", user_data_status::not_a_number, 2},
        {"overflow to infinity", "1\n1e99999\n", user_data_status::not_a_number, 2},
        {"not a number", "nan\n1\n", user_data_status::not_a_number, 1},
        {"hexadecimal", "0x10\n1\n", user_data_status::not_a_number, 1},
        {"binary bytes", std::string("1\n\0\x01\xff\n", 6), user_data_status::not_a_number, 2},
        {"line of 200 characters", "1\n" + std::string(200, '1') + "\n", user_data_status::line_too_long, 2},
        {"very long line", "1\n" + std::string(100000, '7') + "\n2\n", user_data_status::line_too_long, 2},
        {"5002 values", lines_of(5002), user_data_status::too_many, 0},
        {"a million lines", lines_of(1000000, "0.25"), user_data_status::too_many, 0},
    };
    for (const row& r : rows) {
        const user_data_result got = read(r.text);
        EXPECT_EQ(got.status, r.status) << r.what;
        // Holds even when good numbers came first: in the "text" row 1 and 2 precede the bad line
        // and must not be handed back.
        EXPECT_TRUE(got.samples.empty()) << r.what;
        EXPECT_EQ(got.line, r.line) << r.what;
        const user_data_notice n = user_data_refusal(got);
        EXPECT_EQ(n.title, "ERROR!") << r.what;
        EXPECT_FALSE(n.line1.empty()) << r.what;
    }
}

TEST(UserTimeData, CountLimitsAreInclusive) {
    EXPECT_EQ(read(lines_of(2)).status, user_data_status::ok);
    // Uses the constant to build the file and the literal 5001 to check it, so changing the limit
    // fails here. One value more is refused in the table above.
    const user_data_result full = read(lines_of(user_data_max_samples, "2"));
    ASSERT_EQ(full.status, user_data_status::ok);
    EXPECT_EQ(full.samples.size(), 5001u);
    // A line of exactly 199 characters is a line, with or without its carriage return.
    const std::string longest = "1." + std::string(197, '5');
    // Guards the arithmetic of the test itself: 2 characters and 197 digits make 199.
    ASSERT_EQ(longest.size(), 199u);
    // With its carriage return the line has 200 characters before the line feed and is still
    // accepted, so the return does not count towards the length.
    EXPECT_EQ(read("1\n" + longest + "\r\n").status, user_data_status::ok);
}

TEST(UserTimeData, LongLinesAreNotSplitIntoSamples) {
    // 300 digits would be read in pieces by a fixed 200-character line buffer, each piece a sample.
    const user_data_result got = read(std::string(300, '9') + "\n1\n");
    // Pieces of 199 and 101 digits plus the last line would make three samples, enough to pass the
    // minimum count, so only the length check can refuse this file.
    EXPECT_EQ(got.status, user_data_status::line_too_long);
    EXPECT_TRUE(got.samples.empty());
}

TEST(UserTimeData, NoticesNameTheReason) {
    EXPECT_EQ(user_data_refusal(read("3\n")).line1, "Only 1 Data Point Was Input");
    EXPECT_EQ(user_data_refusal(read("3\n")).line2, "Minimum Data Points is 2");
    EXPECT_EQ(user_data_refusal(read("1\nx\n")).line1, "Line 2 Is Not A Number");
    EXPECT_EQ(user_data_refusal(read(lines_of(5002))).line1, "More Than 5001 Data Points");
    // The long line has no line end here; the length limit holds for the last line of a file as
    // well.
    EXPECT_EQ(user_data_refusal(read("1\n" + std::string(250, '1'))).line1, "Line 2 Is Too Long");
    EXPECT_EQ(user_data_refusal(read("")).line1, "No Data Points Were Input");
}

}  // namespace
