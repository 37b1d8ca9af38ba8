// The passive ladder synthesis against outside truth: the extracted low-pass ladders of
// Butterworth and Chebyshev I prototypes against their closed-form g-values, and the round trip
// for every design of the table: the ladder, analysed with its own terminations by the ladder
// analysis, reproduces |S21| of the ideal design (its DC level 2 sqrt(R) / (1 + R) times the
// shape |G(jw) / G(0)| of the prototype) and is lossless (|S11|^2 + |S21|^2 = 1).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ladder_fixtures.h"
#include "ladder_synthesis_support.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace ladder_round_trip_test_file {

namespace {

using namespace ladder_test;

// The bound on the relative error of the round trip, in units of rounding. The ladder of an
// all-pole low pass comes from the continued-fraction expansion of Z(s) in multi-precision
// (the 80-bit expansion lost about a factor 4 per order between equal terminations and 8 per order
// between unequal ones); the bound keeps the growth of the 80-bit analysis of the ladder itself.
long double round_trip_units(const design_case& d)
{
    const bool mismatched = d.type == 2 && d.ratio != 1;
    return std::ldexp(1.0L, mismatched ? 3 * d.n + 4 : 2 * d.n + 4);
}

// Every design of the table meets 1e-9 relative (tests/synth/ladder_reference_test.cpp checks the
// elements themselves against an 80-digit synthesis).
bool meets_nano(const design_case&)
{
    return true;
}

class LadderRoundTrip : public ::testing::TestWithParam<design_case> {
protected:
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;
};

TEST_P(LadderRoundTrip, LadderReproducesTheIdealResponse)
{
    const design_case& d = GetParam();
    ASSERT_NO_FATAL_FAILURE(design(d));
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_TRUE(notices.notices.empty()) << notices.notices.front().line1;
    const circuit& c = k.ladder();
    ASSERT_EQ(c.nele, d.n);
    EXPECT_EQ(c.val, 1);
    const circuit a = analysed(c);
    if (even_chebyshev(d)) {
        // Entered equal terminations of an even-order Chebyshev I design: the ladder carries
        // the termination ratio it was built for, c^2 = coth^2(beta / 4).
        const long double c2 = chebyshev_even_ratio(d.ripple_db);
        const long double ratio = std::max(a.rg / a.rl, a.rl / a.rg);
        EXPECT_LE(std::fabs(ratio - c2), round_trip_units(d) * eps * c2);
    }
    const long double R = a.rg / a.rl;
    const long double dc = 2 * std::sqrt(R) / (1 + R);
    const long double g0 = gsproto_cir.magnitude(complexl(0, 0));
    const long double tol = round_trip_units(d) * eps;
    long double worst = 0;
    for (long double w : {0.0L, 0.1L, 0.35L, 0.6L, 0.8L, 0.9L, 0.97L, 1.0L, 1.02L, 1.1L, 1.4L, 2.0L, 3.5L, 8.0L}) {
        SCOPED_TRACE(static_cast<double>(w));
        const long double want = dc * gsproto_cir.magnitude(complexl(0, w)) / g0;
        const long double got = s21(a, w);
        EXPECT_LE(std::fabs(got - want), tol * want) << "|S21| " << got << " want " << want;
        worst = std::max(worst, std::fabs(got - want) / want);
        const long double r = s11(a, w);
        EXPECT_LE(std::fabs(r * r + got * got - 1), tol);
    }
    if (meets_nano(d)) { EXPECT_LE(worst, 1e-9L); }
    if (std::getenv("CALVERA_PRINT_ROUND_TRIP")) std::printf("ROUNDTRIP %s %.3Le\n", d.name, worst);
}

// Series inductors and shunt capacitors alternate along the low-pass ladder.
TEST_P(LadderRoundTrip, SeriesInductorsAndShuntCapacitorsAlternate)
{
    const design_case& d = GetParam();
    ASSERT_NO_FATAL_FAILURE(design(d));
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    const circuit& c = k.ladder();
    ASSERT_EQ(c.nele, d.n);
    for (int i = 1; i <= c.nele; ++i) {
        const bool series = c.ori[i] == circuit::series;
        EXPECT_EQ(c.typ[i], series ? circuit::inductor : circuit::capacitor) << i;
        if (i > 1) { EXPECT_NE(c.ori[i], c.ori[i - 1]) << i; }
        EXPECT_GT(c.siz[i], 0) << i;
    }
}

// The contract the termination stages rely on: Z(s), built from the left-half spectral factor,
// is the impedance of a ladder whose natural source is at least its load, Z(0) >= 1 (the source
// seen from the load end at DC, normalised to the load).
TEST_P(LadderRoundTrip, NaturalSourceIsAtLeastTheLoad)
{
    const design_case& d = GetParam();
    ASSERT_NO_FATAL_FAILURE(design(d));
    compute_input_impedance();
    ASSERT_EQ(ro.val, 1);
    ASSERT_NE(zs.den.co[0], 0);
    const long double z0 = zs.num.co[0] / zs.den.co[0];
    EXPECT_GE(z0, 1 - 64 * eps);
    // And it is the termination ratio of the design (or its reciprocal), the natural ratio for
    // an even-order Chebyshev I design.
    const long double ratio = even_chebyshev(d) ? chebyshev_even_ratio(d.ripple_db) : std::max(d.ratio, 1 / d.ratio);
    EXPECT_LE(std::fabs(z0 - ratio), round_trip_units(d) * eps * ratio);
}

std::vector<design_case> round_trip_cases()
{
    std::vector<design_case> cases;
    static std::vector<std::string> names;
    names.reserve(200);
    auto add = [&](std::string name, int type, int n, long double ripple, long double ratio) {
        names.push_back(name);
        cases.push_back({names.back().c_str(), type, n, ripple, ratio});
    };
    for (int n = 1; n <= 20; ++n) {
        add("Butterworth" + std::to_string(n) + "_Equal", 2, n, 0, 1);
        if (n >= 2) {
            add("Butterworth" + std::to_string(n) + "_Source2", 2, n, 0, 2);
            add("Butterworth" + std::to_string(n) + "_Source5", 2, n, 0, 5);
        }
    }
    for (int n = 2; n <= 20; ++n)
        for (long double ripple : {0.1L, 0.5L, 1.0L}) {
            const std::string r = ripple == 0.1L ? "01" : ripple == 0.5L ? "05" : "1";
            add("Chebyshev" + std::to_string(n) + "_Ripple" + r, 3, n, ripple, 1);
        }
    // Odd orders between unequal terminations, the source above and below the load.
    for (int n = 3; n <= 11; n += 2) {
        add("Chebyshev" + std::to_string(n) + "_Ripple05_Source2", 3, n, 0.5L, 2);
        add("Chebyshev" + std::to_string(n) + "_Ripple05_SourceHalf", 3, n, 0.5L, 0.5L);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Designs, LadderRoundTrip, ::testing::ValuesIn(round_trip_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Closed-form g-values (Butterworth; Chebyshev I by the Matthaei-Young-Jones recurrence) at
// the positions of the ladders extracted for entered equal terminations.
struct g_case {
    const char* name;
    int type;
    int n;
    long double ripple_db;
};

void PrintTo(const g_case& c, std::ostream* os)
{
    *os << c.name;
}

class LadderValues : public ::testing::TestWithParam<g_case> {
protected:
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;
};

TEST_P(LadderValues, ElementsAreTheClosedFormGValues)
{
    const g_case& g = GetParam();
    const design_case d{g.name, g.type, g.n, g.ripple_db, 1.0L};
    ASSERT_NO_FATAL_FAILURE(design(d));
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    const circuit& c = k.ladder();
    ASSERT_EQ(c.nele, g.n);
    const std::vector<long double> want =
        g.type == 2 ? synth_test::butterworth_g(g.n) : synth_test::chebyshev_g(g.n, g.ripple_db);
    // An even Chebyshev I ladder is the closed-form one (source 1, load conductance c^2 after
    // its last series inductor) at the load's level: with its source c^2 times the load,
    // inductors times c^2 and capacitors over it; with its source the load over c^2, the same
    // ladder turned end for end.
    const bool turned = even_chebyshev(d) && c.rg < c.rl;
    const long double scale = even_chebyshev(d) && !turned ? want[g.n + 1] : 1.0L;
    for (int i = 1; i <= g.n; ++i) {
        const long double w = want[turned ? g.n + 1 - i : i];
        const long double v = c.typ[i] == circuit::inductor ? w * scale : w / scale;
        EXPECT_LE(std::fabs(normalised_value(c, i) - v), std::ldexp(eps, 2 * g.n + 4) * v) << "position " << i;
    }
}

const g_case g_cases[] = {
    {"Butterworth1", 2, 1, 0},       {"Butterworth2", 2, 2, 0},       {"Butterworth3", 2, 3, 0},
    {"Butterworth6", 2, 6, 0},       {"Butterworth9", 2, 9, 0},       {"Butterworth14", 2, 14, 0},
    {"Chebyshev3_05", 3, 3, 0.5L},   {"Chebyshev5_01", 3, 5, 0.1L},   {"Chebyshev7_1", 3, 7, 1.0L},
    {"Chebyshev11_05", 3, 11, 0.5L}, {"Chebyshev15_1", 3, 15, 1.0L},  {"Chebyshev2_05", 3, 2, 0.5L},
    {"Chebyshev4_05", 3, 4, 0.5L},   {"Chebyshev6_1", 3, 6, 1.0L},    {"Chebyshev10_01", 3, 10, 0.1L},
    {"Chebyshev16_05", 3, 16, 0.5L},
};

INSTANTIATE_TEST_SUITE_P(ClosedForms, LadderValues, ::testing::ValuesIn(g_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ladder_round_trip_test_file
