// The custom polynomials typed one coefficient a line: how the lines are read (highest power
// first, blank lines and leading zeros dropped, numbers with their engineering suffixes) and
// which functions the check refuses, with the words of its notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "approx/custom_rational.h"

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

}  // namespace
