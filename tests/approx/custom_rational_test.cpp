// The custom polynomials typed one coefficient a line: how the lines are read (highest power
// first, blank lines and leading zeros dropped, numbers with their engineering suffixes) and
// which functions the check refuses, with the words of its notice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "approx/custom_rational.h"
#include "numeric/capacity.h"
#include "numeric/polyml.h"

namespace {

struct read_case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<long double> constant_first;  // the coefficients read
    int bad_line;
};

TEST(CustomRational, LinesAreReadHighestPowerFirst) {
    const read_case cases[] = {
        {"Plain", {"1", "2", "3"}, {3, 2, 1}, 0},
        {"BlankLinesSkipped", {"", "1", "  ", "0.5", "\t"}, {0.5L, 1}, 0},
        {"LeadingZerosDrop", {"0", "0", "4", "0", "1"}, {1, 0, 4}, 0},
        {"InnerZerosStay", {"1", "0", "0"}, {0, 0, 1}, 0},
        {"EngineeringSuffix", {"1k", "2.5M"}, {2.5e6L, 1e3L}, 0},
        {"AllZero", {"0", "0"}, {}, 0},
        {"Empty", {}, {}, 0},
        {"Word", {"1", "x"}, {}, 2},
        {"TwoNumbersOnALine", {"1 2"}, {}, 1},
        {"CommaDecimal", {"1", "1,5"}, {}, 2},
        {"Overflow", {"1e99999"}, {}, 1},
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.name);
        const custom_coefficients r = read_custom_coefficient_lines(c.lines);
        EXPECT_EQ(r.bad_line, c.bad_line);
        if (c.bad_line != 0) continue;
        ASSERT_EQ(r.order, static_cast<int>(c.constant_first.size()) - 1);
        for (int k = 0; k <= r.order; ++k) EXPECT_EQ(r.p.co[k], c.constant_first[static_cast<std::size_t>(k)]) << k;
    }
}

struct check_case {
    const char* name;
    std::vector<std::string> num, den;
    bool prototype;
    const char* line1;  // nullptr: accepted
};

TEST(CustomRational, TheCheckRefusesWhatDefinesNoStableProperFunction) {
    const check_case cases[] = {
        {"Butterworth", {"1"}, {"1", "2", "2", "1"}, true, nullptr},
        {"EllipticWithZeros", {"0.169", "0", "0.803"}, {"1", "1.228", "1.519", "0.803"}, true, nullptr},
        {"EqualOrders", {"1", "0", "1"}, {"1", "1", "1"}, false, nullptr},
        {"FirstOrder", {"1"}, {"1", "1"}, true, nullptr},
        {"NoNumerator", {"0"}, {"1", "1"}, true, "Custom: the Numerator Box Holds No Coefficient Other Than 0"},
        {"ConstantDenominator", {"1"}, {"3"}, true, "Custom: the Denominator Must Be of Order 1 or More"},
        {"NoDenominator", {"1"}, {}, false, "Custom: the Denominator Must Be of Order 1 or More"},
        {"ImproperPrototype", {"1", "0", "0"}, {"1", "1"}, true, "Prototype Numerator Order Must Be "},
        {"ImproperActual", {"1", "0", "0"}, {"1", "1"}, false, "Numerator Order Must Be "},
        {"RightHalfPlanePole", {"1"}, {"1", "-3"}, true, "Custom: the Denominator Has a Pole at s = 3"},
        {"PoleOnTheAxis", {"1"}, {"1", "0", "4"}, false, "Custom: the Denominator Has a Pole at s = 0 + j2"},
        {"PoleAtTheOrigin", {"1"}, {"1", "2", "0"}, true, "Custom: the Denominator Has a Pole at s = 0"},
        {"Order21", {"1"}, std::vector<std::string>(22, "1"), true, "Custom: the Denominator Is of Order 21"},
        {"BadDenominatorLine", {"1"}, {"1", "q"}, true, "Custom: Line 2 of the Denominator Box Is Not a Number"},
        // s^2 + 2s + 1e999 has its poles at -1 +- j3.16e499 (stable), which the root search puts on
        // the axis: a coefficient beyond the double range is refused by its line instead.
        {"HugeDenominatorLine", {"1"}, {"1", "2", "1e999"}, true, "Custom: Line 3 of the Denominator Box Must Be a Finite Number"},
        {"HugeNumeratorLine", {"-1e400"}, {"1", "1"}, false, "Custom: Line 1 of the Numerator Box Must Be a Finite Number"},
        {"LargestDouble", {"1"}, {"1", "1.7e308"}, false, nullptr},
    };
    for (const check_case& c : cases) {
        SCOPED_TRACE(c.name);
        const custom_rational_check r = check_custom_rational(read_custom_coefficient_lines(c.num),
                                                             read_custom_coefficient_lines(c.den), c.prototype);
        if (c.line1 == nullptr) {
            EXPECT_TRUE(r.ok()) << r.line1;
        } else {
            EXPECT_EQ(r.line1, c.line1);
        }
    }
}

// The factor forms against functions multiplied out by hand: G(s) as the product of what is typed,
// the sections kept as typed in the cascade, and the level of the "Root" form (1 at s = 0; 1 at
// infinity for a zero at the origin with equal orders; the peak on the axis otherwise, which for
// s / (s^2 + s/Q + 1) is Q at w = 1).
struct factor_case {
    const char* name;
    bool biquad;  // else "Root"
    std::vector<std::string> num, den;
    std::vector<long double> num_constant_first, den_constant_first;  // the function expected
    const char* line1;                                                // nullptr: accepted
};

void expect_poly(const polyl& p, const std::vector<long double>& c, long double tol) {
    ASSERT_EQ(p.or, static_cast<int>(c.size()) - 1);
    for (int k = 0; k <= p.or; ++k)
        EXPECT_NEAR(static_cast<double>(p.co[k]), static_cast<double>(c[static_cast<std::size_t>(k)]),
                    static_cast<double>(tol * (1 + std::fabs(c[static_cast<std::size_t>(k)]))))
            << k;
}

TEST(CustomRational, FactorFormsMultiplyOutToTheTypedFunction) {
    const factor_case cases[] = {
        // 2 (s^2 + 4) / ((s^2 + s + 1)(s + 2)): den = s^3 + 3s^2 + 3s + 2
        {"BiquadPairs", true, {"2", "1, 0, 4"}, {"1, 1, 1", "1 2"}, {8, 0, 2}, {2, 3, 3, 1}, nullptr},
        // Numerator lines beyond the denominators stand over 1; leading zeros drop out.
        {"BiquadLeadingZeros", true, {"3", "0, 1, 1"}, {"0, 0, 2", "1, 1", "1, 5"}, {3, 3}, {10, 12, 2}, nullptr},
        {"BiquadGainOnly", true, {"5"}, {"1, 1.4142135623730951, 1"}, {5}, {1, 1.4142135623730951L, 1}, nullptr},
        // Poles -1 and -1 +- j: (s + 1)(s^2 + 2s + 2) = s^3 + 3s^2 + 4s + 2, unit gain at 0.
        {"RootLowPass", false, {}, {"-1", "-1, 1"}, {2}, {2, 4, 3, 1}, nullptr},
        // Zeros at +-j2 over (s + 1)^2: level 4/1 at s = 0, so (s^2 + 4)/4.
        {"RootWithZeros", false, {"0, 2"}, {"-1", "-1"}, {1, 0, 0.25L}, {1, 2, 1}, nullptr},
        // A zero at the origin, equal orders: monic (unit gain at infinity).
        {"RootHighPass", false, {"0"}, {"-3"}, {0, 1}, {3, 1}, nullptr},
        // s / (s^2 + s/10 + 1): peak 10 at w = 1, levelled to s / 10.
        {"RootBandPassPeak", false, {"0"}, {"-0.05, 0.99874921777190895"}, {0, 0.1L}, {1, 0.1L, 1}, nullptr},
        {"BiquadWord", true, {"1"}, {"1, q"}, {}, {},
         "Custom: Line 1 of the Denominator Box Holds a Word That Is Not a Number"},
        {"BiquadBlankLinesCount", true, {"", "2"}, {"1, 1", "", "1, -2"}, {}, {},
         "Custom: Line 3 of the Denominator Box Has a Pole at s = 2"},
        {"BiquadGainZero", true, {"0"}, {"1, 1"}, {}, {},
         "Custom: Line 1 of the Numerator Box Is the Gain: One Number Other Than 0"},
        {"BiquadOrder22", true, {"1"}, std::vector<std::string>(11, "1, 1, 1"), {}, {},
         "Custom: the Denominator Is of Order 22"},
        // Past the polynomials' capacity (203): the order typed, and no capacity refusal on the way.
        {"BiquadOrder220", true, {"1"}, std::vector<std::string>(110, "1, 1, 1"), {}, {},
         "Custom: the Denominator Is of Order 220"},
        {"RootNegativeImaginary", false, {}, {"-1, -1"}, {}, {},
         "Custom: Line 1 of the Denominator Box: the Imaginary Part Must Be Above 0"},
        {"RootRightHalfPlane", false, {}, {"-1", "0.5"}, {}, {},
         "Custom: Line 2 of the Denominator Box Has a Pole at s = 0.5"},
        {"RootNoPoles", false, {"-1"}, {}, {}, {}, "Custom: the Denominator Must Be of Order 1 or More"},
        {"RootOrder21", false, {}, std::vector<std::string>(21, "-1"), {}, {}, "Custom: the Denominator Is of Order 21"},
        {"RootOrder220", false, {}, std::vector<std::string>(110, "-1, 1"), {}, {},
         "Custom: the Denominator Is of Order 220"},
        // Past the double range: 1e999 is a finite 80-bit number, but the root search and the level
        // lose the real parts beside it (the "Poly" form refuses it the same way).
        {"BiquadGainPastTheRange", true, {"1e999"}, {"1, 1"}, {}, {},
         "Custom: Line 1 of the Numerator Box Must Be a Finite Number"},
        {"BiquadDenominatorPastTheRange", true, {"1"}, {"1, 1", "1, 2, 1e999"}, {}, {},
         "Custom: Line 2 of the Denominator Box Must Be a Finite Number"},
        {"BiquadWordBeforeTheRange", true, {"1"}, {"q, 1e999"}, {}, {},
         "Custom: Line 1 of the Denominator Box Holds a Word That Is Not a Number"},
        {"RootPolePastTheRange", false, {}, {"-1e400"}, {}, {},
         "Custom: Line 1 of the Denominator Box Must Be a Finite Number"},
        {"RootImaginaryPastTheRange", false, {}, {"-1", "-1, 1e999"}, {}, {},
         "Custom: Line 2 of the Denominator Box Must Be a Finite Number"},
        {"RootZeroPastTheRange", false, {"-1e999"}, {"-1", "-2"}, {}, {},
         "Custom: Line 1 of the Numerator Box Must Be a Finite Number"},
        // The largest doubles are taken: (s + 1e308) / 1e308 levelled to 1 at s = 0.
        {"RootLargestDouble", false, {}, {"-1e308"}, {1e308L}, {1e308L, 1}, nullptr},
        {"BiquadLargestDouble", true, {"1.7e308"}, {"1, 1"}, {1.7e308L}, {1, 1}, nullptr},
    };
    for (const factor_case& c : cases) {
        SCOPED_TRACE(c.name);
        custom_factor_entry e;
        const long refusals = capacity_refusal_count();
        const custom_rational_check r = c.biquad ? read_custom_biquad_lines(c.num, c.den, false, e)
                                                 : read_custom_root_lines(c.num, c.den, false, e);
        EXPECT_EQ(capacity_refusal_count(), refusals);
        if (c.line1 != nullptr) {
            EXPECT_EQ(r.line1, c.line1);
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.line1;
        // Compared with the denominator made monic, as the design takes it.
        poly2l f = e.whole;
        const long double lead = f.den.co[f.den.or];
        const long double expected_lead = c.den_constant_first.back();
        f.num.scale_poly(expected_lead / lead);
        f.den.scale_poly(expected_lead / lead);
        expect_poly(f.num, c.num_constant_first, 1e-15L);
        expect_poly(f.den, c.den_constant_first, 1e-15L);
        if (!c.biquad) continue;
        // The cascade holds the sections as typed, monic, the rest in its gain.
        polyml m;
        m.from_given_sections(e.gain, e.sections.data(), static_cast<int>(e.sections.size()));
        ASSERT_EQ(m.val, 1);
        ASSERT_EQ(m.npol, static_cast<int>(e.sections.size()));
        for (long double w : {0.3L, 1.0L, 7.0L}) {
            const complexl a = m.evaluate(complexl(0, w)), b = e.whole.evaluate(complexl(0, w));
            EXPECT_NEAR(static_cast<double>(a.re), static_cast<double>(b.re), 1e-14);
            EXPECT_NEAR(static_cast<double>(a.im), static_cast<double>(b.im), 1e-14);
        }
    }
}

// Repeated poles typed as two equal sections mark the cascade: it has no parallel form.
TEST(CustomRational, EqualTypedSectionsMarkRepeatedPoles) {
    for (const bool equal : {true, false}) {
        custom_factor_entry e;
        ASSERT_TRUE(read_custom_biquad_lines({"1"}, {"1, 1, 1", equal ? "1, 1, 1" : "1, 2, 3"}, true, e).ok());
        polyml m;
        m.from_given_sections(e.gain, e.sections.data(), 2);
        EXPECT_EQ(m.repr, equal ? 1 : 0);
        // Q of s^2 + s + 1 is 1, its centre 1.
        EXPECT_NEAR(static_cast<double>(m.Q[1]), 1.0, 1e-15);
        EXPECT_NEAR(static_cast<double>(m.wo[1]), 1.0, 1e-15);
    }
}

}  // namespace
