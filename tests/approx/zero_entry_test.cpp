// The syntax of a stop-band zero box and its conversions between ratios and frequencies.
#include "approx/zero_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(ZeroEntry, Syntax) {
    struct { const char* text; double a, b; bool empty; } cases[] = {
        {"2", 2, 0, false},
        {"0.4 Re", -0.4, 0, false},
        {"r0.4", -0.4, 0, false},
        {"-0.4", -0.4, 0, false},
        {"  0.2, 0.7", 0.2, 0.7, false},
        {"0.2,0.7", 0.2, 0.7, false},
        {",0.7", 0, 0, false},     // a comma in the first character does not separate
        {"1k, 2k", 1000, 2000, false},
        {"0", 0, 0, false},
        {"0, 0", 0, 0, false},
        {"   ", 0, 0, true},
        {"", 0, 0, true},
        {"abc", 0, 0, false},
    };
    for (const auto& c : cases) {
        const zero_entry_value v = parse_zero_text(c.text);
        EXPECT_NEAR(static_cast<double>(v.a), c.a, 1e-15) << c.text;
        EXPECT_NEAR(static_cast<double>(v.b), c.b, 1e-15) << c.text;
        EXPECT_EQ(v.empty, c.empty) << c.text;
    }
}

TEST(ZeroEntry, ReferenceFrequency) {
    EXPECT_EQ(zero_reference_frequency(zero_class::low_pass, false, 10, 3), 10);
    EXPECT_EQ(zero_reference_frequency(zero_class::high_pass, false, 10, 3), 10);
    EXPECT_EQ(zero_reference_frequency(zero_class::band_pass, true, 10, 3), 10);  // asymmetric: centre
    EXPECT_EQ(zero_reference_frequency(zero_class::band_pass, false, 10, 3), 3);
    EXPECT_EQ(zero_reference_frequency(zero_class::band_stop, false, 10, 3), 3);
    EXPECT_EQ(zero_reference_frequency(zero_class::other, false, 10, 3), 0);
}

TEST(ZeroEntry, FrequencyToRatio) {
    struct { zero_class c; bool hi; double a, b, ra, rb; } cases[] = {
        {zero_class::low_pass, false, 20, 0, 2, 0},
        {zero_class::band_pass, false, -20, 0, -2, 0},
        {zero_class::high_pass, false, 5, 0, 2, 0},
        {zero_class::band_stop, false, 5, 0, 2, 0},   // a single zero at f: f_ref / f
        {zero_class::band_stop, false, 5, -20, 0.5, 2},  // a pair: |a| / f_ref, |b| / f_ref
        {zero_class::low_pass, false, 5, 20, 0.5, 2},
        {zero_class::high_pass, true, 5, 20, 0.5, 2},  // a separate high-side order scales by f_ref
        // high pass pair: z = 1 / (a + jb) scaled by f_ref: 1/(3+4j) = (3-4j)/25.
        {zero_class::high_pass, false, 3, 4, 3.0 * 10 / 25, 4.0 * 10 / 25},
    };
    for (const auto& c : cases) {
        long double a = c.a, b = c.b;
        frequency_entry_to_ratio(a, b, c.c, c.hi, 10);
        EXPECT_NEAR(static_cast<double>(a), c.ra, 1e-15);
        EXPECT_NEAR(static_cast<double>(b), c.rb, 1e-15);
    }
    // No reference frequency, or a zero under a division: unchanged, never infinite.
    long double a = 20, b = 0;
    frequency_entry_to_ratio(a, b, zero_class::low_pass, false, 0);
    EXPECT_EQ(a, 20);
    a = 0;
    b = 0;
    frequency_entry_to_ratio(a, b, zero_class::high_pass, false, 10);
    EXPECT_EQ(a, 0);
}

TEST(ZeroEntry, TextRewrites) {
    struct { const char* text; bool to_freq; zero_class c; const char* out; } cases[] = {
        {"2", true, zero_class::low_pass, "20"},
        {"0.4 Re", true, zero_class::low_pass, "4  RE"},
        {"0.2, 0.7", true, zero_class::low_pass, "2, 7"},
        {"2", true, zero_class::high_pass, "5"},
        {"r2", false, zero_class::low_pass, "0.2 RE"},
        {"5", false, zero_class::band_stop, "2"},
        {"5, 20", false, zero_class::band_stop, "0.5, 2"},
        {"3, 4", true, zero_class::high_pass, "1.2, 1.6"},
        {"", true, zero_class::low_pass, ""},
        {"0", true, zero_class::high_pass, "0"},  // f_ref / 0 is refused: the text stays
        {"2", true, zero_class::other, "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert_zero_text(c.text, c.to_freq, c.c, false, 10), c.out) << c.text;
    // No reference frequency: every text stays as typed.
    EXPECT_EQ(convert_zero_text("2", true, zero_class::low_pass, false, 0), "2");
}

// Ratio -> frequency -> ratio gives the ratio back at four digits, whatever the class.
TEST(ZeroEntry, RoundTripAtFourDigits) {
    const zero_class classes[] = {zero_class::low_pass, zero_class::high_pass, zero_class::band_pass,
                                  zero_class::band_stop};
    const char* texts[] = {"1.5", "2.345", "0.4 Re", "0.3, 1.7", "1.234, 0.5678", "12.5"};
    for (const zero_class c : classes) {
        for (const char* t : texts) {
            const std::string f = convert_zero_text(t, true, c, false, 159.2L);
            const std::string back = convert_zero_text(f, false, c, false, 159.2L);
            const zero_entry_value a = parse_zero_text(t);
            const zero_entry_value b = parse_zero_text(back);
            SCOPED_TRACE(testing::Message() << t << " -> " << f << " -> " << back);
            // Four digits on each number: within 1e-3 of the entry's magnitude (the high-pass pair
            // goes through 1 / z, which mixes the rounding of both parts).
            const double size = std::hypot(static_cast<double>(a.a), static_cast<double>(a.b));
            const double sign = a.a < 0 && a.b == 0 ? -1 : 1;
            EXPECT_NEAR(static_cast<double>(b.a), sign * std::fabs(static_cast<double>(a.a)), 1e-3 * size);
            EXPECT_NEAR(static_cast<double>(b.b), std::fabs(static_cast<double>(a.b)), 1e-3 * size);
            // And the typed frequency converts to the same ratio as the rewritten box.
            long double x = parse_zero_text(f).a, y = parse_zero_text(f).b;
            frequency_entry_to_ratio(x, y, c, false, 159.2L);
            EXPECT_NEAR(static_cast<double>(std::fabs(x)), std::fabs(static_cast<double>(a.a)), 1e-3 * size);
        }
    }
}

}  // namespace
