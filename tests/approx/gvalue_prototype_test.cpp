// The prototype of a ladder typed as its element values: the reading of the box, the transfer
// function against hand-walked closed forms of small ladders (doubly and singly terminated, open
// load), and the reflection numerator against the lossless power balance.
#include "approx/gvalue_prototype.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numeric/complexl.h"

namespace {

struct read_case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<long double> values;
    int bad_line;
};

TEST(GvalueLines, EachLineOnePositiveNumber)
{
    const read_case cases[] = {
        {"Plain", {"0.618", "1.618", "2"}, {0.618L, 1.618L, 2.0L}, 0},
        {"BlankLinesSkipped", {"", "1", " \t", "2", ""}, {1.0L, 2.0L}, 0},
        {"Blanks", {"  1.5  "}, {1.5L}, 0},
        {"EngineeringSuffix", {"1.5m"}, {1.5e-3L}, 0},
        {"Word", {"1", "x"}, {1.0L}, 2},
        {"Zero", {"1", "2", "0"}, {1.0L, 2.0L}, 3},
        {"Negative", {"-1"}, {}, 1},
        {"TwoNumbers", {"1 2"}, {}, 1},
        {"Comma", {"1,5"}, {}, 1},
        {"Infinite", {"1e99999"}, {}, 1},
    };
    // A number past the double range reads as a finite 80-bit number: refused by its own line.
    const gvalue_entry huge = read_gvalue_lines({"1", "", "1e999", "2"});
    EXPECT_EQ(huge.bad_line, 0);
    EXPECT_EQ(huge.huge_line, 3);
    EXPECT_EQ(read_gvalue_lines({"1.7e308"}).huge_line, 0);
    for (const read_case& t : cases) {
        SCOPED_TRACE(t.name);
        const gvalue_entry e = read_gvalue_lines(t.lines);
        EXPECT_EQ(e.bad_line, t.bad_line);
        ASSERT_EQ(e.g.size(), t.values.size());
        for (std::size_t i = 0; i < e.g.size(); ++i) EXPECT_NEAR(static_cast<double>(e.g[i] / t.values[i]), 1.0, 1e-18);
    }
    EXPECT_EQ(gvalue_order(std::vector<std::string>{"1", "", "2"}), 2);
    EXPECT_EQ(gvalue_order(std::vector<std::string>{}), 1);
}

complexl at(const poly2l& f, long double w) { return f.evaluate(complexl(0, w)); }

struct small_ladder {
    const char* name;
    std::vector<long double> g;
    long double rs, rl;
    // The hand-walked V2 / Vs of the ladder at s = j w, scaled to 1 at DC.
    complexl (*closed)(long double w);
};

// Closed forms of two-element ladders (a = 0.7, b = 1.9; impedances over the source, or over the
// load from an ideal source), walked by hand:
//  source 1, shunt C a, series L b, load 2:     the divider chain written out below;
//  ideal source, series L a, shunt C b, load 1: V2/Vs = 1 / (s^2 a b + s a + 1);
//  source 1, shunt C a, series L b, open load:  V2/Vs = 1 / (1 + s a).
TEST(GvalueLadder, SmallLaddersMeetTheirHandWalkedClosedForms)
{
    const small_ladder cases[] = {
        {"ShuntFirstBetweenOneAndTwoOhm", {0.7L, 1.9L}, 50, 100,
         [](long double w) {
             // Load 2 behind series L b: branch Z2 = 2 + s b; node with shunt C a:
             // Zn = Z2 / (1 + s a Z2); V2 = Vn 2 / Z2; Vn = Vs Zn / (1 + Zn). Times 3/2 for DC 1.
             const complexl s(0, w);
             const complexl z2 = complexl(2, 0) + s * 1.9L;
             const complexl zn = z2 / (complexl(1, 0) + s * 0.7L * z2);
             return zn / (complexl(1, 0) + zn) * (complexl(2, 0) / z2) * 1.5L;
         }},
        {"IdealSourceSeriesFirst", {0.7L, 1.9L}, 0, 75,
         [](long double w) {
             const complexl s(0, w);
             return complexl(1, 0) / (s * s * (0.7L * 1.9L) + s * 0.7L + complexl(1, 0));
         }},
        {"OpenLoad", {0.7L, 1.9L}, 50, 1e99,
         [](long double w) {
             const complexl s(0, w);
             return complexl(1, 0) / (complexl(1, 0) + s * 0.7L);
         }},
    };
    for (const small_ladder& t : cases) {
        SCOPED_TRACE(t.name);
        const poly2l f = gvalue_ladder_function(t.g, t.rs, t.rl);
        EXPECT_EQ(f.den.co[f.den.or], 1.0L);
        for (long double w : {0.0L, 0.3L, 1.0L, 2.5L, 10.0L}) {
            const complexl want = t.closed(w);
            EXPECT_LE(abs(at(f, w) - want), 1e-15L * abs(want)) << static_cast<double>(w);
        }
    }
}

// An open load, however the design holds it (0, 1e12 times the source and up, its own value
// 1e15 times the source, past a double's range), ends the ladder open: the singly terminated
// Butterworth row g = 1/2, 4/3, 3/2 walked by hand into an open end gives
// Vs / V2 = 1 + s (C1 + C3) + s^2 L2 C3 + s^3 C1 L2 C3 = 1 + 2s + 2s^2 + s^3, the Butterworth
// polynomial, to the last digits of the 80-bit numbers (a load taken as 1e15 times the source was
// 1e-15 off); and a reactance into an open end reflects everything, |rho| = 1 on the axis.
TEST(GvalueLadder, EveryOpenLoadEndsTheLadderOpen)
{
    const std::vector<long double> singly = {0.5L, 4.0L / 3.0L, 1.5L};
    const long double butterworth[] = {1.0L, 2.0L, 2.0L, 1.0L};
    const struct {
        const char* name;
        long double rl;
    } loads[] = {{"Zero", 0.0L},       {"TheOpenLoadItself", 5e16L}, {"FromTheOpenBound", 5e13L},
                 {"Above", 1e14L},     {"PastADouble", 1e400L},      {"Infinite", INFINITY}};
    for (const auto& t : loads) {
        SCOPED_TRACE(t.name);
        const poly2l f = gvalue_ladder_function(singly, 50, t.rl);
        ASSERT_EQ(f.num.or, 0);
        ASSERT_EQ(f.den.or, 3);
        EXPECT_NEAR(static_cast<double>(f.num.co[0] - 1.0L), 0.0, 1e-18);
        for (int i = 0; i <= 3; ++i)
            EXPECT_NEAR(static_cast<double>(f.den.co[i] - butterworth[i]), 0.0, 1e-18) << i;
        const polyl F = gvalue_reflection_numerator(singly, 50, t.rl);
        for (long double w : {0.0L, 0.4L, 1.0L, 2.5L}) {
            const complexl s(0, w);
            EXPECT_NEAR(static_cast<double>(abs(F.evaluate(s) / f.den.evaluate(s)) - 1.0L), 0.0, 1e-18)
                << static_cast<double>(w);
        }
    }
}

// Between resistors the ladder is lossless: |rho|^2 + 4 Rs Rl / (Rs + Rl)^2 |G|^2 = 1 on the
// axis, rho = F / E. A matched Butterworth row gives F = s^N exactly (its cancelled coefficients
// are 0), with a positive leading coefficient.
TEST(GvalueLadder, ReflectionNumeratorKeepsThePowerBalance)
{
    const std::vector<long double> butterworth5 = {0.61803398874989479L, 1.6180339887498949L, 2.0L,
                                                   1.6180339887498949L, 0.61803398874989501L};
    const polyl F = gvalue_reflection_numerator(butterworth5, 50, 50);
    ASSERT_EQ(F.or, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(F.co[i], 0.0L) << i;
    EXPECT_NEAR(static_cast<double>(F.co[5]), 1.0, 1e-15);
    struct balance_case {
        std::vector<long double> g;
        long double rs, rl;
    };
    const balance_case cases[] = {
        {butterworth5, 50, 50},
        {{1.6703056269216716L, 1.1925647306142975L, 2.366114866179681L, 0.8418642765342912L}, 50, 25.2},
        {{0.7L, 1.9L, 0.4L}, 30, 75},
        {{0.7L, 1.9L, 0.4L, 1.1L}, 80, 20},
    };
    for (const balance_case& t : cases) {
        const poly2l G = gvalue_ladder_function(t.g, t.rs, t.rl);
        const polyl f = gvalue_reflection_numerator(t.g, t.rs, t.rl);
        EXPECT_GT(f.co[f.or], 0.0L);
        const long double k2 = 4 * t.rs * t.rl / ((t.rs + t.rl) * (t.rs + t.rl));
        for (long double w : {0.0L, 0.2L, 0.7L, 1.0L, 1.3L, 4.0L}) {
            const complexl s(0, w);
            const long double rho = abs(f.evaluate(s) / G.den.evaluate(s));
            const long double g = abs(G.evaluate(s));
            EXPECT_NEAR(static_cast<double>(rho * rho + k2 * g * g), 1.0, 1e-15) << static_cast<double>(w);
        }
    }
}

}  // namespace
