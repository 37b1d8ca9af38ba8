// Element value rounding to the design's digital format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "host/value_rounding.h"

namespace calvera::host {
namespace {

// Only the four settings that rounding is tested on are set; the other fields of param keep their
// defaults. qtype is a plain int, so a test can also pass a format outside 0 to 4.
param format(int qtype, int sigdig, bool diglim = false, double range = 1.0) {
    param p;
    p.qtype = qtype;
    p.sigdig = sigdig;
    p.diglim = diglim ? 1 : 0;
    p.range = range;
    return p;
}

// Equal within a few units in the last place of an extended real (decimal results are a
// division by a power of ten, which is rounded).
::testing::AssertionResult close(long double expected, long double actual) {
    // The tolerance is relative, so it shrinks to nothing for an expected 0: the row of 0 digits
    // of 123 passes only on an exact zero.
    const long double tolerance = 8 * std::numeric_limits<long double>::epsilon() * fabsl(expected);
    if (fabsl(expected - actual) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << static_cast<double>(expected) << ", got "
                                         << static_cast<double>(actual);
}

// These values go straight into param::qtype. Some tests below loop over the bare numbers 0 to 4
// instead, so the two must stay in step.
constexpr int decimal = 0, sign_flt = 1, unsign_flt = 2, sign_fix = 3, unsign_fix = 4;

TEST(ValueRounding, DecimalDigits) {
    const struct {
        int digits;
        long double x, expected;
    } cases[] = {
        {4, 123.456L, 123.5L},        {4, 9.9996L, 10.0L},         {3, -0.0012345L, -0.00123L},
        {3, 0.00049995L, 0.0005L},    {1, 2.5L, 2.0L},             {1, -2.5L, -2.0L},
        {0, 123.0L, 0.0L},            {0, 600.0L, 1000.0L},        {4, 1.0e-12L, 1.0e-12L},
        {4, 4.7123e-9L, 4.712e-9L},   {2, -101.0L, -100.0L},       {1, 27.0L, 30.0L},
        {1, 12.0L, 10.0L},            {1, 1.5L, 1.0L},             {1, 4.5L, 4.0L},
        {20, 1.0L / 3.0L, 1.0L / 3.0L},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(close(c.expected, round_element_value(c.x, format(decimal, c.digits))))
            << c.digits << " digits of " << static_cast<double>(c.x);
}

TEST(ValueRounding, BinaryFormats) {
    const struct {
        const char* name;
        int qtype, bits;
        bool diglim;
        double range;
        long double x, expected;
    } cases[] = {
        {"sign flt", sign_flt, 4, false, 1, 5.3L, 5.0L},
        {"sign flt", sign_flt, 4, false, 1, 5.6L, 6.0L},
        {"sign flt", sign_flt, 4, false, 1, -5.6L, -6.0L},
        {"sign flt, tie goes down", sign_flt, 3, false, 1, -2.5L, -3.0L},
        {"sign flt, small value", sign_flt, 4, false, 1, 5.3e-12L, ldexpl(3.0L, -39)},
        {"unsign flt", unsign_flt, 4, false, 1, 5.6L, 5.5L},
        {"unsign flt", unsign_flt, 4, false, 1, -5.6L, -5.5L},
        {"unsign flt, tie", unsign_flt, 3, false, 1, 6.5L, 6.0L},
        {"unsign flt, negative tie towards zero", unsign_flt, 3, false, 1, -6.5L, -6.0L},
        {"sign fix", sign_fix, 3, false, 1, 0.9L, 1.0L},
        {"sign fix, limited", sign_fix, 3, true, 1, 0.9L, 0.75L},
        {"sign fix", sign_fix, 3, false, 1, -1.3L, -1.25L},
        {"sign fix, limited", sign_fix, 3, true, 1, -1.3L, -1.0L},
        {"sign fix, negative tie goes down", sign_fix, 3, false, 1, -0.375L, -0.5L},
        {"sign fix, tie goes down", sign_fix, 3, false, 1, 0.375L, 0.25L},
        {"sign fix, 8 bits limited", sign_fix, 8, true, 1, -101.0L, -1.0L},
        {"sign fix, 8 bits limited", sign_fix, 8, true, 1, 100.0L, 0.9921875L},
        {"sign fix, 8 bits limited", sign_fix, 8, true, 1, 1e-9L, 0.0L},
        {"unsign fix", unsign_fix, 3, false, 1, -0.97L, -1.0L},
        {"unsign fix, limited", unsign_fix, 3, true, 1, -0.97L, -0.875L},
        {"unsign fix, tie towards zero", unsign_fix, 3, false, 1, 0.1875L, 0.125L},
        {"unsign fix, negative tie towards zero", unsign_fix, 3, false, 1, -0.1875L, -0.125L},
        {"unsign fix, range 4", unsign_fix, 2, false, 4, 2.9L, 3.0L},
    };
    // The comparison is exact, without close(): each expected value is a short binary fraction
    // that a long double holds in full.
    for (const auto& c : cases)
        EXPECT_EQ(round_element_value(c.x, format(c.qtype, c.bits, c.diglim, c.range)), c.expected)
            << c.name << ": " << c.bits << " bits of " << static_cast<double>(c.x);
}

// Over a spread of magnitudes, the binary formats give the nearest point of their grid: a
// floating result has at most the asked mantissa bits and lies within half a step of x; a fixed
// result is a whole number of steps within half a step of x.
TEST(ValueRounding, BinaryResultsAreTheNearestGridPoint) {
    // A fixed seed lets a failing case come back on the next run of the same build. The state must
    // not be zero, since the shifts and exclusive ors below would then yield zero for ever.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Dropping 11 of the 64 bits leaves 53, and the divisor is 2^53, so the quotient stays
        // below 1.
        return static_cast<long double>(state >> 11) / 9007199254740992.0L;  // [0, 1)
    };
    for (int n = 0; n < 2000; ++n) {
        // The magnitude is a factor in [0.5, 1.5) times a power of two from 2^-60 to 2^59. It is
        // never zero, so frexpl below yields a meaningful exponent.
        const long double x = (next() < 0.5L ? -1 : 1) * (0.5L + next()) * powl(2.0L, floorl(next() * 120) - 60);
        // The range is 2 to 21 bits. Two is the least that leaves a signed floating format one
        // magnitude bit.
        const int bits = 2 + static_cast<int>(next() * 20);
        for (int qtype : {sign_flt, unsign_flt}) {
            const long double r = round_element_value(x, format(qtype, bits));
            int e = 0;
            frexpl(x, &e);  // |x| in [2^(e-1), 2^e)
            const int magnitude_bits = qtype == sign_flt ? bits - 1 : bits;
            // For example, x = 5.6 gives e = 3, and 4 signed bits make the step 2^(3 - 3) = 1.
            const long double step = ldexpl(1.0L, e - magnitude_bits);
            // A tie lies exactly half a step away and passes whichever way it went; the direction
            // of ties is pinned in BinaryFormats.
            EXPECT_LE(fabsl(r - x), step / 2) << qtype << " " << bits << " " << static_cast<double>(x);
            // Dividing by a power of two loses no digits, so the quotient is whole exactly when r
            // lies on the grid. This still holds when rounding carries r up to the next power of
            // two.
            EXPECT_EQ(r / step, truncl(r / step)) << qtype << " " << bits << " " << static_cast<double>(x);
        }
        // A power of two as range keeps the fixed step a power of two as well, which the exact
        // checks below rely on.
        const double range = ldexpl(1.0L, static_cast<int>(next() * 120) - 60);
        for (int qtype : {sign_fix, unsign_fix}) {
            const long double r = round_element_value(x, format(qtype, bits, false, range));
            const long double step = ldexpl(qtype == sign_fix ? 2.0L * range : range, -bits);
            EXPECT_LE(fabsl(r - x), step / 2) << qtype << " " << bits << " " << static_cast<double>(x);
            EXPECT_EQ(r / step, truncl(r / step)) << qtype << " " << bits << " " << static_cast<double>(x);
            const long double limited = round_element_value(x, format(qtype, bits, true, range));
            // The signed grid reaches one step further down than up, the unsigned one is
            // symmetric. With 3 bits and range 1 the limits are -1 and 0.75 signed, -0.875 and
            // 0.875 unsigned.
            const long double low = qtype == sign_fix ? -range : step - range;
            // Limiting is expected to act on the rounded value: r from the unlimited call is
            // clamped, not x.
            EXPECT_EQ(limited, std::clamp(r, low, range - step)) << qtype << " " << bits << " " << static_cast<double>(x);
        }
    }
}

TEST(ValueRounding, ZeroIsReturnedInEveryFormat) {
    // Settings that would fail any rounding: a zero digit count, a zero range, a wild format.
    for (int qtype : {0, 1, 2, 3, 4, 9})
        for (const param& p : {format(qtype, 0, true, 0.0), format(qtype, 4), format(qtype, -5, false, -1.0)}) {
            EXPECT_EQ(round_element_value(0.0L, p), 0.0L) << qtype;
            // -0.0 == 0.0 holds, so the comparison above cannot see a lost sign; signbit can.
            EXPECT_TRUE(std::signbit(round_element_value(-0.0L, p))) << qtype;
        }
}

// With such settings the limit must not act either: -123.456 comes back whole from the limited
// rows instead of being clamped to the range. In the row of 100000 bits the step, 2 / 2^100000,
// underflows to zero and could not serve as a divisor.
TEST(ValueRounding, UnusableSettingsLeaveTheValueUnchanged) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        param p;
    } cases[] = {
        {"sign fix, range 0", format(sign_fix, 3, false, 0.0)},
        {"sign fix, range 0, limited", format(sign_fix, 3, true, 0.0)},
        {"unsign fix, range 0", format(unsign_fix, 3, true, 0.0)},
        {"sign fix, negative range", format(sign_fix, 3, true, -1.0)},
        {"unsign fix, negative range", format(unsign_fix, 3, false, -2.0)},
        {"sign fix, range not a number", format(sign_fix, 3, true, nan)},
        {"unsign fix, infinite range", format(unsign_fix, 3, true, inf)},
        {"sign fix, step below the smallest number", format(sign_fix, 100000, true, 1.0)},
        {"format 5", format(5, 3)},
        {"format -1", format(-1, 3)},
    };
    for (const auto& c : cases)
        for (long double x : {0.3L, -123.456L, 1e-12L}) EXPECT_EQ(round_element_value(x, c.p), x) << c.name;
}

TEST(ValueRounding, ValuesThatAreNotFiniteOrTooPreciseAreLeftAlone) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double tiny = std::numeric_limits<long double>::denorm_min();
    for (int qtype : {0, 1, 2, 3, 4}) {
        // The limit is on with range 1, so the infinities below also show that they pass through
        // unclamped.
        const param p = format(qtype, 6, true, 1.0);
        EXPECT_EQ(round_element_value(inf, p), inf) << qtype;
        EXPECT_EQ(round_element_value(-inf, p), -inf) << qtype;
        EXPECT_TRUE(std::isnan(round_element_value(std::numeric_limits<long double>::quiet_NaN(), p))) << qtype;
    }
    // More bits asked for than the value has: it comes back as it is, never as infinity or NaN.
    EXPECT_EQ(round_element_value(tiny, format(sign_flt, 64)), tiny);
    // The step for 3 would be 2^(2 - 2000000), which is zero in a long double.
    EXPECT_EQ(round_element_value(3.0L, format(unsign_flt, 2000000)), 3.0L);
    // Here the step 2^-15999 still exists in an 80-bit long double, but 1e300 divided by it, about
    // 2^16996, overflows.
    EXPECT_EQ(round_element_value(-1e300L, format(sign_fix, 16000, false, 1.0)), -1e300L);
    // Scaling the smallest number to 20 whole digits needs a power of ten beyond the long double
    // range. Only a finite result is asked for, not a particular one.
    EXPECT_TRUE(std::isfinite(round_element_value(tiny, format(decimal, 20))));
}

TEST(ValueRounding, DoubleOverloadAgreesOnValuesADoubleHolds) {
    const param formats[] = {format(decimal, 4), format(sign_flt, 5), format(unsign_flt, 5),
                             format(sign_fix, 6, true, 2.0), format(unsign_fix, 6, false, 2.0)};
    // Both calls start from the same double, widened for the second, and the results must agree
    // without tolerance.
    for (const param& p : formats)
        for (double x : {123.456, -0.0012345, 5.6, -2.5, 0.1875, 1.5e-12, 0.0})
            EXPECT_EQ(round_element_value_double(x, p), round_element_value(static_cast<long double>(x), p))
                << p.qtype << " " << x;
}

// What the host receives: the decimal format with the window's 4 digits keeps 12 (the netlists'
// digits), 14 when the window shows 14; the binary formats round as they are.
TEST(ValueRounding, TheHostTakesTwelveDecimalDigitsAtLeast) {
    const long double x = 1.2345678901234567L;
    struct host_case {
        param p;
        long double want;
    };
    // The decimal rows show 12 as a floor: asking for 4 or 12 digits gives the same value, and 14
    // is honoured. The binary rows take their expected value from round_element_value, so they
    // check only that both functions agree.
    const host_case cases[] = {{format(decimal, 4), 1.23456789012L},
                               {format(decimal, 12), 1.23456789012L},
                               {format(decimal, 14), 1.2345678901235L},
                               {format(sign_flt, 5), round_element_value(x, format(sign_flt, 5))},
                               {format(unsign_fix, 6, false, 2.0), round_element_value(x, format(unsign_fix, 6, false, 2.0))}};
    for (const host_case& c : cases) EXPECT_EQ(round_host_value(x, c.p), c.want) << c.p.qtype << " " << c.p.sigdig;
    EXPECT_EQ(round_host_value(0.0L, format(decimal, 4)), 0.0L);
}

}  // namespace
}  // namespace calvera::host
