// The polynomial text reader: words, separators, the number of each word, the capacity.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "approx/poly_text.h"
#include "support/comma_locale.h"

namespace {

struct PolyTextCase {
    const char* name;
    const char* text;
    std::vector<long double> highest_first;
};

void PrintTo(const PolyTextCase& c, std::ostream* os) { *os << c.name; }

class PolyTextWords : public ::testing::TestWithParam<PolyTextCase> {};

TEST_P(PolyTextWords, ReadsEveryWord)
{
    const PolyTextCase& c = GetParam();
    const polyl p = parse_poly_text(c.text);
    const int n = static_cast<int>(c.highest_first.size());
    ASSERT_EQ(p.or, n - 1);
    for (int k = 0; k < n; ++k) {
        const long double v = p.co[n - 1 - k];
        EXPECT_FALSE(std::isnan(v)) << k;
        EXPECT_EQ(v, c.highest_first[static_cast<std::size_t>(k)]) << k;
    }
}

const PolyTextCase poly_text_cases[] = {
    {"commas_and_blanks", "1, -2 3", {1, -2, 3}},
    {"tabs_and_crlf", "0.5\t-0.25\r\n", {0.5L, -0.25L}},
    {"exponents", "2.2e+10 -7.5E-7 .5", {2.2e10L, -7.5e-7L, 0.5L}},
    {"trailing_letters_are_not_numbers", "3x 2.5dB", {3, 2.5L}},
    // Words that the C library would read as special values or hexadecimal are not numbers.
    {"nan_word", "1 nan 2", {1, 0, 2}},
    {"infinity_word", "inf -infinity 4", {0, 0, 4}},
    {"hexadecimal_word", "0x10 1", {0, 1}},
    {"nothing_but_separators", " ,\t, ", {0}},
};

INSTANTIATE_TEST_SUITE_P(PolyText, PolyTextWords, ::testing::ValuesIn(poly_text_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolyText, NumbersPastTheCapacityAreNotRead)
{
    std::string text;
    for (int i = 0; i < polyl::capacity + 10; ++i) text += "1 ";
    const polyl p = parse_poly_text(text);
    EXPECT_EQ(p.or, polyl::capacity - 1);
}

// A window program runs under the user's locale, where the decimal point may be a comma; the
// numbers of a polynomial are written with "." all the same.
TEST(PolyText, DecimalPointWhateverTheLocale)
{
    polyl p;
    {
        calvera_test::comma_locale german(LC_NUMERIC);
        if (!german.active()) GTEST_SKIP() << "no German locale can be made on this machine";
        p = parse_poly_text("0.75 1.5");
    }
    ASSERT_EQ(p.or, 1);
    EXPECT_EQ(p.co[1], 0.75L);
    EXPECT_EQ(p.co[0], 1.5L);
}

}  // namespace
