// One-port Touchstone files read into impedance rows.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <complex>
#include <limits>
#include <string>

#include "export/touchstone_reader.h"
#include "support/comma_locale.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace touchstone_reader_test_file {

namespace {

constexpr double two_pi = 6.283185307179586;
// The reader works in double with a few roundings per value.
const double tol = 64.0 * 2048.0 * static_cast<double>(std::numeric_limits<long double>::epsilon());

void expect_close(double actual, double expected)
{
    EXPECT_NEAR(actual, expected, tol * std::max(1.0, std::fabs(expected)));
}

touchstone_view view(bool hertz, int zdef, int xdef = 0)
{
    touchstone_view v;
    v.hertz = hertz;
    v.zdef = zdef;
    v.xdef = xdef;
    return v;
}

struct file_case {
    const char* name;
    const char* text;
    double frequency_hz;  // as the file means it
    std::complex<double> z;
};

class TouchstoneFiles : public ::testing::TestWithParam<file_case> {};

TEST_P(TouchstoneFiles, GivesTheImpedanceOfTheFirstPoint)
{
    const file_case& c = GetParam();
    for (bool hertz : {true, false}) {
        SCOPED_TRACE(hertz);
        const auto rows = read_touchstone(c.text, view(hertz, 1), 10);
        ASSERT_EQ(rows.size(), 1u);
        expect_close(rows[0].frequency, hertz ? c.frequency_hz : two_pi * c.frequency_hz);
        EXPECT_TRUE(rows[0].has_value);
        expect_close(rows[0].first, c.z.real());
        expect_close(rows[0].second, c.z.imag());
    }
}

const double deg = 3.141592653589793 / 180.0;

INSTANTIATE_TEST_SUITE_P(
    Formats, TouchstoneFiles,
    ::testing::Values(
        // Without an option line: impedance in magnitude and angle, hertz.
        file_case{"no_option_line", "! comment\n1000 50 30\n", 1000.0, std::polar(50.0, 30.0 * deg)},
        file_case{"ghz_s_ma_r50", "# GHZ S MA R 50\n1 0.5 0\n", 1e9, {150.0, 0.0}},
        file_case{"mhz_s_reference_75", "# MHZ S MA R 75\n2 0.5 180\n", 2e6, {25.0, 0.0}},
        file_case{"khz_lower_case", "# Khz z ri \n3 10 -20\n", 3e3, {10.0, -20.0}},
        // A keyword right at the line end counts: the line end is as good as a blank.
        file_case{"ri_at_line_end", "# HZ Z RI\n5 3 4\n", 5.0, {3.0, 4.0}},
        file_case{"s_ri_at_line_end", "# HZ S RI\n1 0.5 0.5\n", 1.0, {50.0, 100.0}},
        file_case{"s_db_at_line_end", "# GHz S DB\n1 -6.020599913279624 30\n", 1e9,
                  50.0 * (1.0 + std::polar(0.5, 30.0 * deg)) / (1.0 - std::polar(0.5, 30.0 * deg))},
        file_case{"kind_at_line_end", "# MHz RI R 75 Y\n2 0.02 0.01\n", 2e6,
                  1.0 / std::complex<double>(0.02, 0.01)},
        file_case{"db_angle", "# HZ S DB R 50\n7 -6.020599913279624 0\n", 7.0, {150.0, 0.0}},
        file_case{"admittance", "# HZ Y RI R 50\n9 0.02 0.01\n", 9.0,
                  1.0 / std::complex<double>(0.02, 0.01)},
        // A reflection of exactly 1 divides by zero; the complex division answers 0.
        file_case{"open_reflection", "# HZ S RI R 50\n11 1 0\n", 11.0, {0.0, 0.0}},
        // Option lines add up.
        file_case{"two_option_lines", "# MHZ \n# Z RI \n1 5 6\n", 1e6, {5.0, 6.0}},
        file_case{"crlf_lines", "# HZ Z RI R 50\r\n13 5 6\r\n", 13.0, {5.0, 6.0}},
        // A line far longer than 199 characters is one line.
        file_case{"long_line",
                  "# HZ Z RI \n15" "                                                  "
                  "                                                                      "
                  "                                                                      "
                  "                 8 9\n",
                  15.0, {8.0, 9.0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Touchstone, DataLineBeginningWithABlankHasFrequencyZero)
{
    const auto rows = read_touchstone("# HZ Z RI \n 1 2 3\n", view(true, 1), 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].frequency, 0.0);
    expect_close(rows[0].first, 1.0);
    expect_close(rows[0].second, 2.0);
}

TEST(Touchstone, TabsDoNotSeparateTokens)
{
    const auto rows = read_touchstone("# HZ Z RI \n4\t2\t3\n", view(true, 1), 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].frequency, 4.0);
    EXPECT_FALSE(rows[0].has_value);
}

TEST(Touchstone, ZeroValuesTakeARowWithoutImpedanceBlankLinesNone)
{
    const auto rows = read_touchstone("# HZ Z RI \n1 0 0\n\n   \n2 1 1\n", view(true, 1), 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].has_value);
    EXPECT_EQ(rows[0].frequency, 1.0);
    EXPECT_TRUE(rows[1].has_value);
}

TEST(Touchstone, RowsStopAtTheGridSize)
{
    const auto rows = read_touchstone("1 1 0\n2 1 0\n3 1 0\n4 1 0\n", view(true, 1), 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].frequency, 3.0);
    EXPECT_TRUE(read_touchstone("1 1 0\n", view(true, 1), 0).empty());
}

TEST(Touchstone, NonNumbersReadAsZero)
{
    const auto rows = read_touchstone("# HZ Z RI R abc \nx 5 y\n", view(true, 1), 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].frequency, 0.0);
    expect_close(rows[0].first, 5.0);
    expect_close(rows[0].second, 0.0);
}

// A value that reads as NaN or infinite never reaches the grid (its cell text would read back
// as a silent zero impedance): the whole file is refused with a notice naming the line.
TEST(Touchstone, NonFiniteValuesRefuseTheFile)
{
    struct refused_case {
        const char* text;
        const char* line;
    };
    for (const refused_case& c : {
             refused_case{"# HZ Z RI\n1 5 6\n2 nan 6\n", "Line 3 "},
             refused_case{"# HZ Z RI\n1 inf 6\n", "Line 2 "},
             refused_case{"# HZ Z RI\n1 5 -INFINITY\n", "Line 2 "},
             refused_case{"# HZ Z RI\n1e999 5 6\n", "Line 2 "},
             refused_case{"! hexadecimal overflow\n# HZ Z RI\n1 0x1p99999 6\n", "Line 3 "},
             refused_case{"# HZ S DB\n1 1e308 0\n", "Line 2 "},
             refused_case{"# HZ S RI R nan\n1 0.5 0.5\n", "Line 1 "},
         }) {
        SCOPED_TRACE(c.text);
        std::string refusal;
        EXPECT_TRUE(read_touchstone(c.text, view(true, 1), 10, &refusal).empty());
        EXPECT_EQ(refusal.rfind(c.line, 0), 0u) << refusal;
        EXPECT_TRUE(read_touchstone(c.text, view(true, 1), 10).empty());
    }
    std::string refusal;
    EXPECT_EQ(read_touchstone("# HZ Z RI\n1 0x10 6\n", view(true, 1), 10, &refusal).size(), 1u);
    EXPECT_TRUE(refusal.empty());
}

// Under a comma-decimal locale the file's "." is still the decimal point.
TEST(Touchstone, DecimalPointWhateverTheLocale)
{
    calvera_test::comma_locale german(LC_NUMERIC);
    if (!german.active()) GTEST_SKIP() << "no German locale can be made on this machine";
    const auto rows = read_touchstone("# HZ Z RI R 50.5\n1.5 2.25 -0.5\n", view(true, 1), 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].frequency, 1.5);
    EXPECT_EQ(rows[0].first, 2.25);
    EXPECT_EQ(rows[0].second, -0.5);
}

TEST(Touchstone, PolarPairIsMagnitudeAndDegrees)
{
    const auto rows = read_touchstone("# HZ Z RI \n1 -3 4\n", view(true, 0), 10);
    ASSERT_EQ(rows.size(), 1u);
    expect_close(rows[0].first, 5.0);
    expect_close(rows[0].second, std::atan2(4.0, -3.0) / deg);
}

// The grid reader's view of a "Parallel" pair: the parallel connection of the resistance a and
// the reactance b when b is not 0 and a > 0, else (a, b) as it stands.
std::complex<double> read_back_parallel(double a, double b)
{
    if (b != 0.0 && a > 0.0) {
        const std::complex<double> r(a, 0.0), x(0.0, b);
        return r * x / (r + x);
    }
    return {a, b};
}

struct parallel_case {
    const char* name;
    double re, im;
};

class TouchstoneParallel : public ::testing::TestWithParam<parallel_case> {};

TEST_P(TouchstoneParallel, PairReadsBackAsTheSameImpedance)
{
    const parallel_case& c = GetParam();
    const std::string text = "# HZ Z RI \n1000 " + std::to_string(c.re) + " " + std::to_string(c.im) + "\n";
    const auto rows = read_touchstone(text, view(true, 2), 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(std::isfinite(rows[0].first));
    EXPECT_TRUE(std::isfinite(rows[0].second));
    const std::complex<double> z = read_back_parallel(rows[0].first, rows[0].second);
    expect_close(z.real(), c.re);
    expect_close(z.imag(), c.im);
}

INSTANTIATE_TEST_SUITE_P(Points, TouchstoneParallel,
                         ::testing::Values(parallel_case{"general", 30.0, 40.0},
                                           parallel_case{"capacitive", 12.5, -80.0},
                                           parallel_case{"purely_resistive", 50.0, 0.0},
                                           parallel_case{"purely_reactive", 0.0, 40.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Inductance and capacitance from the reactance, on both frequency scales: the grid's
// frequency is hertz on the "Hertz" scale and rad/s otherwise, and X = w L, X = -1 / (w C).
struct element_case {
    const char* name;
    int zdef;
    int xdef;
    double element;  // henry or farad
};

class TouchstoneElements : public ::testing::TestWithParam<element_case> {};

TEST_P(TouchstoneElements, ReactanceBecomesTheElementValue)
{
    const element_case& c = GetParam();
    const double f = 1000.0;
    const double w = two_pi * f;
    const double x = c.xdef == 1 ? w * c.element : -1.0 / (w * c.element);
    // A series R + jX written in "Cartesian"; for "Parallel" the file holds the impedance of
    // R in parallel with jX.
    std::complex<double> z(20.0, x);
    if (c.zdef == 2) {
        const std::complex<double> r(20.0, 0.0), jx(0.0, x);
        z = r * jx / (r + jx);
    }
    char line[200];
    std::snprintf(line, sizeof line, "# HZ Z RI \n%.17g %.17g %.17g\n", f, z.real(), z.imag());
    for (bool hertz : {true, false}) {
        SCOPED_TRACE(hertz);
        const auto rows = read_touchstone(line, view(hertz, c.zdef, c.xdef), 10);
        ASSERT_EQ(rows.size(), 1u);
        expect_close(rows[0].first, 20.0);
        EXPECT_NEAR(rows[0].second, c.element, tol * c.element);
    }
}

INSTANTIATE_TEST_SUITE_P(Elements, TouchstoneElements,
                         ::testing::Values(element_case{"cartesian_inductance", 1, 1, 1e-3},
                                           element_case{"cartesian_capacitance", 1, 2, 2.2e-9},
                                           element_case{"parallel_inductance", 2, 1, 4.7e-6},
                                           element_case{"parallel_capacitance", 2, 2, 1e-12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Touchstone, ZeroReactanceAsCapacitanceStaysZero)
{
    const auto rows = read_touchstone("# HZ Z RI \n1000 50 0\n", view(true, 1, 2), 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].second, 0.0);
}

TEST(Touchstone, ElementConversionOnlyWhileTheDefinitionIsShown)
{
    touchstone_view v = view(true, 1, 1);
    v.zdef_visible = false;
    const auto rows = read_touchstone("# HZ Z RI \n1000 50 7\n", v, 10);
    ASSERT_EQ(rows.size(), 1u);
    expect_close(rows[0].second, 7.0);
}

TEST(Touchstone, CellTextHasFourDigitsAndAPrefix)
{
    EXPECT_EQ(touchstone_cell_text(1e9), "1 G");
    EXPECT_EQ(touchstone_cell_text(150.0), "150 ");
}

}  // namespace

}  // namespace touchstone_reader_test_file
