// Axis numbers: plain three-digit texts where they need no exponent, engineering prefixes where
// "%.3g" would write one, whatever the process locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "graph/plot_text.h"

TEST(AxisValueText, PlainWhereShortPrefixedWhereAnExponentWouldShow) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},         {-70, "-70"},        {0.25, "0.25"},       {1.2, "1.2"},
        {-200, "-200"},   {0.001, "0.001"},    {1.5e6, "1.5 M"},     {1.8e-6, "1.8 u"},
        {1.2e-8, "12 n"}, {5e9, "5 G"},        {-2e-10, "-200 p"},   {4e-4, "0.0004"},     {4e-5, "40 u"},
        {2.5e-12, "2.5 p"},
    };
    // The switch follows "%.3g", which writes an exponent below 1e-4 and from 1000 up: 4e-4 stays
    // "0.0004", but 4e-5 would be "4e-05" and becomes "40 u".
    for (const auto& k : cases) EXPECT_EQ(axis_value_text(k.v), k.text) << k.v;
    EXPECT_EQ(axis_value_text(std::numeric_limits<double>::infinity()), "inf");
}

TEST(AxisValueText, DecimalPointUnderACommaLocale) {
    const char* was = std::setlocale(LC_NUMERIC, nullptr);
    // Copied now because the next setlocale call may overwrite the string behind the returned
    // pointer.
    const std::string saved = was ? was : "C";
    // A failed setlocale changes nothing, so the skip needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
    EXPECT_EQ(axis_value_text(0.25), "0.25");
    EXPECT_EQ(axis_value_text(1.5e6), "1.5 M");
    // The locale is process-wide and would leak into later tests; EXPECT rather than ASSERT above
    // lets a mismatch still reach this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}
