// The quasi-static solution of arrays of strips against what no line of it computes: for two
// thin strips in stripline Cohn's exact conformal map (coupled_models.h, itself held to the
// independent coding of tools/coupled_line_formulas.py), for two on microstrip Kirschning and
// Jansen's fit within its own accuracy, a strip far from its neighbours the single strip's
// exact map, and arrays of three to seven strips the finite-volume field solution of
// tools/strip_array_field.py (table written by tools/gen_strip_array_table.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "circuit/lines/coupled_models.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/strip_array.h"
#include "substrate_fixture.h"

namespace {

struct strip_array_row {
    int kind;
    long double er, h, w;
    int strips;
    long double gaps[6];
    long double c[49], c0[49];
};
#include "strip_array_table.inc"

struct strip_array_widths_row {
    int kind;
    long double er, h;
    int strips;
    long double widths[7], gaps[6];
    long double c[49], c0[49];
};
#include "strip_array_widths_table.inc"

struct thick_strip_row {
    const char* name;
    long double er, h, t, w;
    int strips;
    long double gaps[3];
    long double c[16], c0[16];
};
#include "thick_strip_table.inc"

// The modes of a pair from its capacitance matrices: per strip C11 + C12 (even), C11 - C12 (odd);
// of strips i and i + 1 of an array, from strip i's row.
coupled_modes pair_modes(const strip_array_capacitances& c, int i = 0)
{
    const long double ce = c.at(i, i) + c.at(i, i + 1), co = c.at(i, i) - c.at(i, i + 1);
    const long double ce0 = c.air(i, i) + c.air(i, i + 1), co0 = c.air(i, i) - c.air(i, i + 1);
    coupled_modes m;
    m.Ze = 1.0L / (light_speed * std::sqrt(ce * ce0));
    m.Zo = 1.0L / (light_speed * std::sqrt(co * co0));
    m.ee = ce / ce0;
    m.eo = co / co0;
    return m;
}

// A pair's modes against a reference's: impedances and effective permittivities, each relative.
void expect_modes_near(const coupled_modes& got, const coupled_modes& want, double impedance_bound,
                       double permittivity_bound, const std::string& at)
{
    EXPECT_NEAR(double(got.Ze / want.Ze - 1), 0.0, impedance_bound) << at;
    EXPECT_NEAR(double(got.Zo / want.Zo - 1), 0.0, impedance_bound) << at;
    EXPECT_NEAR(double(got.ee / want.ee - 1), 0.0, permittivity_bound) << at;
    EXPECT_NEAR(double(got.eo / want.eo - 1), 0.0, permittivity_bound) << at;
}

struct pair_case {
    int kind;
    long double er, u, g;  // w/h, s/h (stripline: h the ground spacing)
};

TEST(StripArray, TwoThinStripsInStriplineMeetCohnsExactMap)
{
    const pair_case cases[] = {
        {1, 2.2L, 0.2L, 0.05L}, {1, 2.2L, 0.5L, 0.2L}, {1, 2.2L, 1.0L, 0.2L},
        {1, 10.2L, 1.0L, 1.0L}, {1, 2.2L, 0.3L, 2.0L}, {1, 4.4L, 2.0L, 0.5L},
    };
    for (const pair_case& p : cases) {
        const tsub sub = substrate(1, p.er, 1e-3L, 0.0L);
        strip_array_capacitances c;
        ASSERT_TRUE(strip_array_solve(sub, p.u * 1e-3L, {p.g * 1e-3L}, c));
        coupled_modes cohn;
        ASSERT_TRUE(coupled_line_modes(sub, p.u * 1e-3L, p.g * 1e-3L, 0.0L, cohn));
        const coupled_modes m = pair_modes(c);
        const std::string at = "w/b " + std::to_string(double(p.u)) + " s/b " + std::to_string(double(p.g));
        EXPECT_NEAR(double(m.Ze / cohn.Ze - 1), 0.0, 1e-6) << at;
        EXPECT_NEAR(double(m.Zo / cohn.Zo - 1), 0.0, 1e-6) << at;
        EXPECT_NEAR(double(m.ee / p.er - 1), 0.0, 1e-9) << at;
        EXPECT_NEAR(double(m.eo / p.er - 1), 0.0, 1e-9) << at;
    }
}

// Kirschning and Jansen state their fit within about 1 % over 0.1 <= w/h <= 10,
// 0.1 <= s/h <= 10; the solution meets it within that over a table of pairs.
TEST(StripArray, TwoThinStripsOnMicrostripMeetKirschningJansen)
{
    int rows = 0;
    for (long double er : {2.2L, 4.4L, 9.8L})
        for (long double u : {0.3L, 1.0L, 3.0L})
            for (long double g : {0.1L, 0.3L, 1.5L}) {
                const tsub sub = substrate(2, er, 1e-3L, 0.0L);
                strip_array_capacitances c;
                ASSERT_TRUE(strip_array_solve(sub, u * 1e-3L, {g * 1e-3L}, c));
                coupled_modes kj;
                ASSERT_TRUE(coupled_line_modes(sub, u * 1e-3L, g * 1e-3L, 0.0L, kj));
                const coupled_modes m = pair_modes(c);
                const std::string at = "er " + std::to_string(double(er)) + " w/h " + std::to_string(double(u))
                                       + " s/h " + std::to_string(double(g));
                expect_modes_near(m, kj, 0.01, 0.006, at);
                ++rows;
            }
    EXPECT_EQ(rows, 27);
}

// Far from its neighbours a strip is the single strip: in stripline the exact map.
TEST(StripArray, AFarStripIsTheSingleStrip)
{
    const tsub sub = substrate(1, 2.2L, 1e-3L, 0.0L);
    strip_array_capacitances c;
    ASSERT_TRUE(strip_array_solve(sub, 0.8e-3L, {6e-3L, 6e-3L}, c));
    long double root = 1;
    const long double z = sub.line_impedance_at(0.8e-3L, root);
    const long double single = root / (light_speed * z);
    EXPECT_NEAR(double(c.at(1, 1) / single - 1), 0.0, 1e-6);
    EXPECT_LT(std::fabs(c.at(0, 1) / c.at(1, 1)), 1e-3L);
}

// The multi-conductor line: a symmetric array's matrices are symmetric about its centre, the
// mutual capacitances negative (or nil), and its modes' permittivities lie between 1 and er; in
// stripline every mode travels in the dielectric.
TEST(StripArray, ModesOfTheArrayLieBetweenAirAndTheDielectric)
{
    for (int kind : {1, 2}) {
        const tsub sub = substrate(kind, 4.4L, 1.6e-3L, 35e-6L);
        strip_array_capacitances c;
        const std::vector<long double> gaps = {0.5e-3L, 2e-3L, 2e-3L, 0.5e-3L};
        ASSERT_TRUE(strip_array_solve(sub, 3e-3L, gaps, c));
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k < 5; ++k) {
                const long double scale = c.at(i, i);
                EXPECT_LE(std::fabs(c.at(i, k) - c.at(4 - i, 4 - k)), 1e-8L * scale) << i << " " << k;
                // in stripline the far strips' mutual capacitances fall off as exp(-pi d/b)
                if (i != k) EXPECT_LT(c.at(i, k), 1e-12L * scale) << i << " " << k;
            }
        strip_array_modes modes;
        ASSERT_TRUE(strip_array_modes_of(c, modes));
        for (long double e : modes.e) {
            EXPECT_GT(e, 1.0L);
            EXPECT_LE(e, 4.4L * (1.0L + 1e-9L));
            if (kind == 1) EXPECT_NEAR(double(e / 4.4L - 1), 0.0, 1e-9);
        }
    }
}

}  // namespace

namespace {

// The hairpin's arms stand where the coupled-pair model puts their odd mode's permittivity 1 %
// below the single strip's; the field solution of the two arms puts it there too (within 0.3 %
// of the single strip's permittivity), on PTFE, FR-4 and alumina.
TEST(StripArray, TheHairpinArmRuleHoldsInTheFieldSolution)
{
    for (long double er : {2.2L, 4.4L, 9.8L}) {
        const tsub sub = substrate(2, er, 1e-3L, 0.0L);
        // the 50 ohm strip
        long double lo = 1e-5L, hi = 1e-2L, root = 1;
        for (int k = 0; k < 100; ++k) {
            const long double mid = std::sqrt(lo * hi);
            (sub.line_impedance_at(mid, root) > 50.0L ? lo : hi) = mid;
        }
        const long double w = std::sqrt(lo * hi);
        sub.line_impedance_at(w, root);
        const long double single = root * root;
        long double s = 0.5e-3L;
        coupled_modes m;
        for (; s < 10e-3L; s *= 1.05L)
            if (coupled_line_modes(sub, w, s, 0.0L, m) && std::fabs(m.eo / single - 1.0L) <= 0.01L) break;
        strip_array_capacitances pair, apart;
        ASSERT_TRUE(strip_array_solve(sub, w, {s}, pair));
        ASSERT_TRUE(strip_array_solve(sub, w, {200e-3L}, apart));
        const long double field_single = apart.at(0, 0) / apart.air(0, 0);
        const long double field_odd = pair_modes(pair).eo;
        EXPECT_NEAR(double(field_odd / field_single - 1), -0.01, 0.003) << "er " << double(er) << " s/h " << double(s / 1e-3L);
    }
}

}  // namespace

namespace {

// The multi-conductor line of two strips is the coupled pair: its admittance matrices are the
// even and odd modes' closed forms, each mode at its own speed, Y11 = -j (Ye cot te + Yo cot to)
// / 2 on the diagonal and -j (Ye cot te - Yo cot to) / 2 across, Y12 the same with -csc.
TEST(StripArray, TwoStripsAreTheCoupledPairsFourPort)
{
    const tsub sub = substrate(2, 9.8L, 0.635e-3L, 0.0L);
    strip_array_capacitances c;
    ASSERT_TRUE(strip_array_solve(sub, 0.6e-3L, {0.2e-3L}, c));
    strip_array_modes modes;
    ASSERT_TRUE(strip_array_modes_of(c, modes));
    const coupled_modes m = pair_modes(c);
    const long double w = 2.0L * 3.14159265358979323846L * 4e9L, length = 7e-3L;
    std::vector<complexl> y11, y12;
    strip_array_admittances(modes, modes.e, length, w, y11, y12);
    const long double te = w * length * std::sqrt(m.ee) / light_speed, to = w * length * std::sqrt(m.eo) / light_speed;
    const long double ye = 1.0L / m.Ze, yo = 1.0L / m.Zo;
    const long double self11 = -(ye / std::tan(te) + yo / std::tan(to)) / 2.0L;
    const long double cross11 = -(ye / std::tan(te) - yo / std::tan(to)) / 2.0L;
    const long double self12 = (ye / std::sin(te) + yo / std::sin(to)) / 2.0L;
    const long double cross12 = (ye / std::sin(te) - yo / std::sin(to)) / 2.0L;
    const long double scale = std::fabs(self11) + std::fabs(self12);
    EXPECT_NEAR(double(y11[0].im), double(self11), double(1e-9L * scale));
    EXPECT_NEAR(double(y11[1].im), double(cross11), double(1e-9L * scale));
    EXPECT_NEAR(double(y11[3].im), double(self11), double(1e-9L * scale));
    EXPECT_NEAR(double(y12[0].im), double(self12), double(1e-9L * scale));
    EXPECT_NEAR(double(y12[1].im), double(cross12), double(1e-9L * scale));
    for (const complexl& v : y11) EXPECT_EQ(v.re, 0.0L);
    EXPECT_GT(m.ee, m.eo);
}

}  // namespace

namespace {

// Arrays of four to six strips against the finite-volume field solution (its grid error about
// 0.1 % on a self capacitance, more on the small mutual ones between distant strips, which its
// grid resolves coarsely): the self capacitances within 0.3 %, the nearest mutual ones within
// 2 % and the next within 8 % (seen: 0.3 %, 1.2 %, 7 %), with the dielectric and in air.
// The solution `c` of a row against the field solution's matrices `want_c`, `want_c0` (m x m).
void expect_meets_field(const strip_array_capacitances& c, const long double* want_c, const long double* want_c0,
                        int m, const std::string& row)
{
    for (int air = 0; air < 2; ++air)
        for (int i = 0; i < m; ++i)
            for (int k = i; k < m && k <= i + 2; ++k) {
                const long double* want = air ? want_c0 : want_c;
                const long double got = air ? c.air(i, k) : c.at(i, k);
                const long double expected = want[i * m + k];
                const std::string at = row + (air ? " air" : "") + " C" + std::to_string(i) + std::to_string(k);
                if (k == i)
                    EXPECT_NEAR(double(got / expected - 1), 0.0, 0.003) << at;
                else {
                    // relative to the mutual capacitance, or 0.02 % of the self one where
                    // the mutual is smaller than the field solution's own error
                    const long double tol = std::max((k == i + 1 ? 0.02L : 0.08L) * std::fabs(expected),
                                                     2e-4L * want[i * m + i]);
                    EXPECT_NEAR(double(got), double(expected), double(tol)) << at;
                }
            }
}

TEST(StripArray, ArraysMeetTheFiniteVolumeFieldSolution)
{
    int rows = 0;
    for (const strip_array_row& r : strip_array_rows) {
        const tsub sub = substrate(r.kind, r.er, r.h, 0.0L);
        std::vector<long double> gaps(r.gaps, r.gaps + r.strips - 1);
        strip_array_capacitances c;
        ASSERT_TRUE(strip_array_solve(sub, r.w, gaps, c));
        expect_meets_field(c, r.c, r.c0, r.strips, "kind " + std::to_string(r.kind) + " er " + std::to_string(double(r.er)));
        ++rows;
    }
    EXPECT_EQ(rows, 4);
}

}  // namespace

namespace {

// Strips of unequal widths (a hairpin's cross-section: each section's pair of its own width, the
// arms of one U of two widths) against the finite-volume field solution, with the bounds of the
// equal arrays above: the self capacitances within 0.3 %, the nearest mutual ones within 2 %, the
// next within 8 %, with the dielectric and in air (seen: 0.23 %, 0.56 %, 2.1 %).
TEST(StripArray, StripsOfUnequalWidthsMeetTheFiniteVolumeFieldSolution)
{
    int rows = 0;
    for (const strip_array_widths_row& r : strip_array_widths_rows) {
        const tsub sub = substrate(r.kind, r.er, r.h, 0.0L);
        const int m = r.strips;
        const std::vector<long double> widths(r.widths, r.widths + m), gaps(r.gaps, r.gaps + (m - 1));
        strip_array_capacitances c;
        ASSERT_TRUE(strip_array_solve(sub, widths, gaps, c));
        expect_meets_field(c, r.c, r.c0, m, "kind " + std::to_string(r.kind) + " er " + std::to_string(double(r.er)));
        ++rows;
    }
    EXPECT_EQ(rows, 3);
}

// Strips of copper or gold as thick as a good part of their gaps (the input gap of a combline on
// FR-4 is 1.45 times its 35 um copper), strips only a few times wider than their metal is thick
// beside a close neighbour (a hairpin's first section on FR-4: 268 um strips, 94 um gap, 35 um
// copper), heavy and light copper at gaps of 0.05 h to 1 h, and the ends of arrays whose strips
// stand 1.8 to 2.7 heights apart (PTFE with 35 um copper, alumina with 10 um gold), against the
// finite-volume field solution of the metal's own cross-section (tools/thick_strip_field.py).
// Each neighbouring pair's even and odd modes (per strip C_ii +- C_i,i+1 of the array, the field
// solution's alike) within 1 % in impedance and in effective permittivity; the self
// capacitances within 0.8 %, the nearest mutual ones within 2 %, the next within 8 %. Seen:
// modes 0.70 % (odd impedance) and 0.72 %, self 0.68 % (in air, beside a close gap), mutual
// 1.7 % and 2.6 %; the strips heights from their neighbours within 0.34 % in their self
// capacitance, where the walls' plate capacitance taken whole in it put them up to 0.67 % high
// (the alumina array's middle) and 0.51 % (the PTFE one's). The thin strips' solution alone misses
// the nearest mutual capacitance by some 10 % where the gap is near the thickness (the walls
// across the gap carry that share); the single strip's widths at every edge put the narrow
// strips' even modes 2.2 % low in impedance and 1.9 % in permittivity.
TEST(StripArray, ThickStripsMeetAFieldSolutionOfTheirMetal)
{
    int rows = 0;
    for (const thick_strip_row& r : thick_strip_rows) {
        const tsub sub = substrate(2, r.er, r.h, r.t);
        const int m = r.strips;
        const std::vector<long double> gaps(r.gaps, r.gaps + (m - 1));
        strip_array_capacitances c;
        ASSERT_TRUE(strip_array_solve(sub, r.w, gaps, c)) << r.name;
        for (int air = 0; air < 2; ++air)
            for (int i = 0; i < m; ++i)
                for (int k = i; k < m; ++k) {
                    const long double* want = air ? r.c0 : r.c;
                    const long double got = air ? c.air(i, k) : c.at(i, k), expected = want[i * m + k];
                    const std::string at = std::string(r.name) + (air ? " air" : "") + " C" + std::to_string(i) + std::to_string(k);
                    const long double bound = k == i ? 0.008L : k == i + 1 ? 0.02L : 0.08L;
                    EXPECT_NEAR(double(got / expected - 1), 0.0, double(bound)) << at;
                }
        strip_array_capacitances field;
        field.m = m;
        field.c.assign(r.c, r.c + m * m);
        field.c0.assign(r.c0, r.c0 + m * m);
        for (int i = 0; i + 1 < m; ++i) {
            expect_modes_near(pair_modes(c, i), pair_modes(field, i), 0.01, 0.01,
                              std::string(r.name) + " pair " + std::to_string(i));
        }
        ++rows;
    }
    EXPECT_EQ(rows, 10);
}

// A strip's thickness is what it adds: with none the array is the thin strips' solution itself,
// and a hair of metal moves it by no more than that hair's share.
TEST(StripArray, AHairOfMetalLeavesTheThinStripsWhereTheyWere)
{
    const std::vector<long double> gaps = {0.1e-3L, 0.5e-3L};
    for (const long double t : {0.0L, 1e-9L}) {
        const tsub sub = substrate(2, 4.4L, 1.6e-3L, t);
        strip_array_capacitances c;
        ASSERT_TRUE(strip_array_solve(sub, 1.0e-3L, gaps, c));
        std::vector<long double> thin, thin0;
        ASSERT_TRUE(strip_array_thin(4.4L, 1.6e-3L, false, false, 1.0e-3L, gaps, thin));
        ASSERT_TRUE(strip_array_thin(4.4L, 1.6e-3L, false, true, 1.0e-3L, gaps, thin0));
        constexpr long double eps0 = 1.0L / (eta0 * light_speed);
        for (std::size_t k = 0; k < thin.size(); ++k) {
            if (t == 0.0L) {
                EXPECT_EQ(c.c[k], eps0 * thin[k]) << k;
                EXPECT_EQ(c.c0[k], eps0 * thin0[k]) << k;
            } else {
                EXPECT_NEAR(double(c.c[k] / (eps0 * thin[k]) - 1), 0.0, 1e-4) << k;
                EXPECT_NEAR(double(c.c0[k] / (eps0 * thin0[k]) - 1), 0.0, 1e-4) << k;
            }
        }
    }
}

// The entries between strips of two widths are taken apart from those of one width (in the
// space domain rather than by the spectral closed forms): a strip made a hair wider must leave
// the matrices where they were, on either medium, with the strips close and apart, and two
// strips of unequal widths must be the pair's mirror image when turned about.
TEST(StripArray, AStripOfAnotherWidthJoinsItsNeighboursSmoothly)
{
    struct step_case {
        int kind;
        long double er, h, w;
        std::vector<long double> gaps;
    };
    const step_case cases[] = {
        {2, 9.8L, 0.635e-3L, 0.6e-3L, {0.1e-3L, 0.3e-3L, 0.05e-3L}},
        {2, 4.4L, 1.6e-3L, 3.0e-3L, {0.5e-3L, 8.0e-3L}},
        {1, 2.2L, 3.2e-3L, 2.5e-3L, {0.4e-3L, 3.2e-3L, 0.2e-3L}},
    };
    for (const step_case& p : cases) {
        const tsub sub = substrate(p.kind, p.er, p.h, 0.0L);
        const int m = static_cast<int>(p.gaps.size()) + 1;
        strip_array_capacitances equal, stepped;
        ASSERT_TRUE(strip_array_solve(sub, p.w, p.gaps, equal));
        std::vector<long double> widths(static_cast<std::size_t>(m), p.w);
        widths[1] *= 1.0L + 1e-9L;
        ASSERT_TRUE(strip_array_solve(sub, widths, p.gaps, stepped));
        for (int i = 0; i < m; ++i)
            for (int k = 0; k < m; ++k) {
                const long double scale = equal.at(i, i);
                EXPECT_NEAR(double((stepped.at(i, k) - equal.at(i, k)) / scale), 0.0, 1e-7) << i << k;
                EXPECT_NEAR(double((stepped.air(i, k) - equal.air(i, k)) / equal.air(i, i)), 0.0, 1e-7) << i << k;
            }
        // turned about: widths and gaps reversed, the matrices reversed
        std::vector<long double> w2 = {p.w, 0.5L * p.w, 1.7L * p.w}, g2 = {p.gaps[0], p.gaps[1]};
        strip_array_capacitances ahead, back;
        ASSERT_TRUE(strip_array_solve(sub, w2, g2, ahead));
        ASSERT_TRUE(strip_array_solve(sub, {w2[2], w2[1], w2[0]}, {g2[1], g2[0]}, back));
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(double(back.at(2 - i, 2 - k) / ahead.at(i, k) - 1), 0.0, 1e-9) << i << k;
    }
}

}  // namespace

// Strips of two widths in turn: each pair of widths meets the other way round further along the
// array, where the solution takes the same integrals turned about. Every strip made a hair wider
// than the next of its width (each its own width, so no pair of widths meets twice) must leave
// the matrices where they were, and the array turned about must give the reversed matrices, on
// either medium.
TEST(StripArray, AnArrayOfTwoWidthsInTurnMeetsTheSameArrayOfWidthsAllApart)
{
    const std::vector<long double> widths = {1.1e-3L, 0.45e-3L, 1.1e-3L, 0.45e-3L, 1.1e-3L, 0.45e-3L};
    const std::vector<long double> gaps = {0.2e-3L, 0.35e-3L, 0.15e-3L, 0.5e-3L, 0.25e-3L};
    const int m = static_cast<int>(widths.size());
    std::vector<long double> apart = widths;
    for (int i = 0; i < m; ++i) apart[static_cast<std::size_t>(i)] *= 1.0L + 1e-9L * i;
    for (bool stripline : {false, true})
        for (bool air : {false, true}) {
            std::vector<long double> ahead, distinct, back;
            ASSERT_TRUE(strip_array_thin(6.15L, 0.8e-3L, stripline, air, widths, gaps, ahead));
            ASSERT_TRUE(strip_array_thin(6.15L, 0.8e-3L, stripline, air, apart, gaps, distinct));
            ASSERT_TRUE(strip_array_thin(6.15L, 0.8e-3L, stripline, air, {widths.rbegin(), widths.rend()},
                                         {gaps.rbegin(), gaps.rend()}, back));
            for (int i = 0; i < m; ++i)
                for (int k = 0; k < m; ++k) {
                    const long double scale = ahead[static_cast<std::size_t>(i * m + i)];
                    const long double at = ahead[static_cast<std::size_t>(i * m + k)];
                    EXPECT_NEAR(double((distinct[static_cast<std::size_t>(i * m + k)] - at) / scale), 0.0, 1e-7)
                        << stripline << air << " " << i << k;
                    EXPECT_NEAR(double((back[static_cast<std::size_t>((m - 1 - i) * m + m - 1 - k)] - at) / scale), 0.0, 1e-12)
                        << stripline << air << " " << i << k;
                }
        }
}

// Strips of two widths take their entries on fewer nodes the further apart they stand, the
// compensation's pole as near as the substrate's height puts it: strips each a part in 1e12
// wider than the one before meet the array of one width (the spectral closed forms) within
// 1e-10 of a self capacitance, close (a gap of 0.02 widths) and apart (three widths), and with
// wide strips on a thin substrate, where the compensation varies over a strip's width.
TEST(StripArray, StripsApartTakeFewerNodesAndMeetTheArrayOfOneWidth)
{
    struct row {
        long double er, h, w;
        std::vector<long double> gaps;
    };
    const row rows[] = {
        {9.8L, 0.635e-3L, 0.6e-3L, {0.012e-3L, 0.3e-3L, 1.8e-3L, 0.05e-3L, 0.6e-3L}},
        {2.2L, 0.254e-3L, 3.0e-3L, {0.1e-3L, 1.0e-3L, 9.0e-3L, 0.4e-3L}},
        {4.4L, 1.6e-3L, 1.2e-3L, {0.024e-3L, 3.6e-3L, 0.6e-3L}},
    };
    for (const row& r : rows) {
        const int m = static_cast<int>(r.gaps.size()) + 1;
        std::vector<long double> equal(static_cast<std::size_t>(m), r.w), apart = equal;
        for (int i = 0; i < m; ++i) apart[static_cast<std::size_t>(i)] *= 1.0L + 1e-12L * i;
        for (bool stripline : {false, true})
            for (bool air : {false, true}) {
                std::vector<long double> one, two;
                ASSERT_TRUE(strip_array_thin(r.er, r.h, stripline, air, equal, r.gaps, one));
                ASSERT_TRUE(strip_array_thin(r.er, r.h, stripline, air, apart, r.gaps, two));
                for (int i = 0; i < m; ++i)
                    for (int k = 0; k < m; ++k) {
                        const long double scale = one[static_cast<std::size_t>(i * m + i)];
                        EXPECT_NEAR(double((two[static_cast<std::size_t>(i * m + k)] - one[static_cast<std::size_t>(i * m + k)]) / scale),
                                    0.0, 1e-10)
                            << r.w << " " << stripline << air << " " << i << k;
                    }
            }
    }
}

// A solution asked again is the one solved before, and one input changed is another cross-
// section: each change below moves the matrix well past the solution's accuracy, except the
// permittivity in air, which the solution in air does not read.
TEST(StripArray, EachCrossSectionIsAnsweredForItsOwnInputs)
{
    struct input {
        long double er, h;
        bool stripline, air;
        std::vector<long double> widths, gaps;
    };
    const input base{3.38L, 0.51e-3L, false, false, {0.9e-3L, 0.7e-3L, 0.9e-3L}, {0.3e-3L, 0.3e-3L}};
    const auto solve = [](const input& in) {
        std::vector<long double> c;
        EXPECT_TRUE(strip_array_thin(in.er, in.h, in.stripline, in.air, in.widths, in.gaps, c));
        return c;
    };
    const std::vector<long double> first = solve(base);
    ASSERT_EQ(first.size(), 9u);
    struct change {
        const char* name;
        input in;
        bool same;
    };
    input er = base, h = base, stripline = base, air = base, air_er = base, width = base, gap = base;
    er.er = 3.55L;
    h.h = 0.53e-3L;
    stripline.stripline = true;
    air.air = true;
    air_er.air = true;
    air_er.er = 10.2L;
    width.widths[2] = 0.95e-3L;
    gap.gaps[1] = 0.32e-3L;
    const change changes[] = {{"again", base, true},         {"permittivity", er, false}, {"height", h, false},
                              {"stripline", stripline, false}, {"air", air, false},         {"width", width, false},
                              {"gap", gap, false}};
    for (const change& c : changes) {
        const std::vector<long double> got = solve(c.in);
        ASSERT_EQ(got.size(), first.size()) << c.name;
        long double largest = 0.0L;
        for (std::size_t k = 0; k < got.size(); ++k) largest = std::fmax(largest, std::fabs(got[k] / first[k] - 1.0L));
        if (c.same)
            EXPECT_EQ(largest, 0.0L) << c.name;
        else
            EXPECT_GT(double(largest), 1e-4) << c.name;
    }
    // in air the permittivity is not read: the same solution bit for bit
    EXPECT_EQ(solve(air_er), solve(air));
}
