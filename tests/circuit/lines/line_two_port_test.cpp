// Segment two-ports, input impedances and voltage transfers against the textbook forms of
// tools/line_two_port_reference_values.py (values pasted below), and the sentinel and edge
// cases of the models.
#include <gtest/gtest.h>

#include <cmath>

#include "circuit/lines/records.h"
#include "line_check.h"

namespace {

constexpr long double c0 = 299792458.0L;
constexpr long double pi_l = 3.14159265358979323846264338327950288L;


// An ideal (RLGC) line of impedance Z, unit sqrt(eeff), length for electrical length theta at w.
tseg ideal_line(long double Z, long double theta, long double w)
{
    tseg g;
    g.Zo = Z;
    g.sqere = 1.0L;
    g.So = theta * c0 / w;
    g.Lo = Z / c0;
    g.Co = 1.0L / (Z * c0);
    return g;
}

struct ports {
    complexl y11, y22, y12;
};

ports two_port(const tseg& g, long double w)
{
    ports r;
    g.two_port_at(r.y11, r.y22, r.y12, w, param(), tsub());
    return r;
}

const long double w0 = 2.0L * pi_l * 1e9L;

TEST(LineTwoPort, LosslessLineMatchesItsAbcd)
{
    const ports r = two_port(ideal_line(50, 0.7L, w0), w0);
    EXPECT_TRUE(near_c(r.y11, complexl(0, -0.023744836642533594L), 1e-14L));
    EXPECT_TRUE(near_c(r.y22, r.y11, 0));
    EXPECT_TRUE(near_c(r.y12, complexl(0, 0.031045406539142079L), 1e-14L));
    EXPECT_EQ(r.y11.re, 0.0L);
    EXPECT_EQ(r.y12.re, 0.0L);
    const tseg g = ideal_line(50, 0.7L, w0);
    EXPECT_TRUE(near_c(g.input_impedance_at(param(), complexl(30, -20), w0, tsub()),
                       complexl(25.105190617062291L, 7.051256311858463L), 1e-13L));
    EXPECT_TRUE(near_c(g.chain_transfer_at(param(), complexl(30, -20), w0, tsub()),
                       complexl(0.43082708321554197L, -1.1892225279807862L), 1e-13L));
}

TEST(LineTwoPort, QuarterWaveTransformer)
{
    const tseg g = ideal_line(50, pi_l / 2.0L, w0);
    const ports r = two_port(g, w0);
    EXPECT_EQ(r.y11.re, 0.0L);
    EXPECT_EQ(r.y11.im, 0.0L);
    EXPECT_TRUE(near_c(r.y12, complexl(0, 1.0L / 50.0L), 1e-18L));
    EXPECT_TRUE(near_c(g.input_impedance_at(param(), complexl(100), w0, tsub()), complexl(25), 1e-15L));
    EXPECT_TRUE(near_c(g.chain_transfer_at(param(), complexl(100), w0, tsub()), complexl(0, -2), 1e-15L));
    const ports q3 = two_port(ideal_line(50, 3.0L * pi_l / 2.0L, w0), w0);
    EXPECT_TRUE(near_c(q3.y12, complexl(0, -1.0L / 50.0L), 1e-18L));
}

TEST(LineTwoPort, ZeroLengthIsAWireAndHalfWaveAnInvertingWire)
{
    tseg g = ideal_line(50, 0, w0);
    ports r = two_port(g, w0);
    EXPECT_EQ(r.y11.re, ten_100);
    EXPECT_EQ(r.y12.re, -ten_100);
    g = ideal_line(50, pi_l, w0);
    r = two_port(g, w0);
    EXPECT_EQ(r.y11.re, ten_100);
    EXPECT_EQ(r.y22.re, ten_100);
    EXPECT_EQ(r.y12.re, ten_100);  // inverting: the 180 degrees are kept
    EXPECT_TRUE(near_c(g.input_impedance_at(param(), complexl(30, -20), w0, tsub()), complexl(30, -20), 0));
    // On the general path (loss data present but the loss-free model chosen) the transfer of a
    // half-wave line is -1, as V2/V1 = ZL/(ZL cos t + jZ sin t) at t = pi.
    g.segtximp = 2;
    g.Ao = 1e-3L;
    g.seglideal = 1;
    EXPECT_TRUE(near_c(g.chain_transfer_at(param(), complexl(30, -20), w0, tsub()), complexl(-1), 1e-12L));
}

TEST(LineTwoPort, LossyRlgcLine)
{
    tseg g;
    g.Ro = 2.0L;
    g.Lo = 2.5e-7L;
    g.Go = 1e-4L;
    g.Co = 1e-10L;
    g.So = 0.3L;
    g.Zo = 50;
    const long double w = 2.0L * pi_l * 1e8L;
    const ports r = two_port(g, w);
    EXPECT_TRUE(near_c(r.y11, complexl(0.00028716077187092759L, -0.014527438638086171L), 1e-13L));
    EXPECT_TRUE(near_c(r.y12, complexl(-0.00025890225076171481L, 0.02471789456616191L), 1e-13L));
    EXPECT_TRUE(near_c(g.input_impedance_at(param(), complexl(75, 10), w, tsub()),
                       complexl(45.528061329474639L, -20.589111538563486L), 1e-13L));
    EXPECT_TRUE(near_c(g.chain_transfer_at(param(), complexl(75, 10), w, tsub()),
                       complexl(0.91364763557212536L, -0.73568417123102803L), 1e-13L));
    // With `seglideal` and `segnores` the loss-free model is used whatever the loss data.
    g.seglideal = 1;
    g.segnores = 1;
    const ports l = two_port(g, w);
    EXPECT_EQ(l.y11.re, 0.0L);
    g.segnores = 0;
    EXPECT_NE(two_port(g, w).y11.re, 0.0L);  // seglideal alone does not
}

TEST(LineTwoPort, DirectCurrentForms)
{
    struct Case {
        long double R, G, y11, y12;
    };
    const long double l = 2.0L;
    const long double Yc = std::sqrt(0.01L / 3.0L), gl = std::sqrt(3.0L * 0.01L) * l;
    const Case cases[] = {
        {0, 0, 1e10L, -1e10L},
        {3, 0, 1.0L / 6.0L, -1.0L / 6.0L},
        {3, 0.01L, Yc / std::tanh(gl), -Yc / std::sinh(gl)},
        {0, 0.01L, 1e10L, -1e10L + (std::cosh(2e-7L) - 1.0L) / (1e-5L * 2e-7L)},
    };
    for (const Case& c : cases) {
        tseg g;
        g.Ro = c.R;
        g.Go = c.G;
        g.So = l;
        const ports r = two_port(g, 0);
        EXPECT_NEAR(static_cast<double>(r.y11.re), static_cast<double>(c.y11), 1e-12 * std::fabs(static_cast<double>(c.y11)));
        EXPECT_NEAR(static_cast<double>(r.y12.re), static_cast<double>(c.y12), 1e-12 * std::fabs(static_cast<double>(c.y12)));
    }
    // The voltage transfer at w = 0: a resistive divider, and the asymptotic form of a long
    // lossy line.
    tseg g;
    g.Ro = 3;
    g.So = l;
    EXPECT_TRUE(near_c(g.chain_transfer_at(param(), complexl(10), 0, tsub()), complexl(10.0L / 16.0L), 1e-18L));
    g.Go = 100;
    g.So = 50;
    const long double Z = std::sqrt(0.03L), x = std::sqrt(300.0L) * 50;
    EXPECT_TRUE(near_c(g.chain_transfer_at(param(), complexl(10), 0, tsub()),
                       complexl(20.0L / ((10 + Z) * std::exp(x))), 1e-12L));
}

TEST(LineTwoPort, NegativeConductanceTakesTheComplexBranch)
{
    tseg g;
    g.Ro = 3;
    g.Go = -0.01L;
    g.So = 2;
    const ports r = two_port(g, 0);
    // Yc = sqrt(-G/R) j-rotated: Yc coth(g) with g = j sqrt(|RG|) l is a pure reactance.
    const long double a = std::sqrt(0.03L) * 2, Yc = std::sqrt(0.01L / 3.0L);
    EXPECT_NEAR(static_cast<double>(r.y11.re), static_cast<double>(Yc / std::tan(a)), 1e-15);
    EXPECT_NEAR(static_cast<double>(r.y11.im), 0.0, 1e-15);
}

// A loss-free coupled pair, odd 36 ohm, even 70 ohm, of electrical length 1.1 rad at w0.
tseg coupled_pair(long double sqere = 1, long double sqero = 1)
{
    tseg g;
    g.Zo = 36;
    g.Ze = 70;
    g.sqere = sqere;
    g.sqero = sqero;
    g.So = 1.1L * c0 / w0;
    g.segWid = 1e-3L;
    g.segGap = 1e-4L;
    return g;
}

TEST(LineTwoPort, CoupledPairConfigurationsMatchTheFourPortMatrix)
{
    tseg g = coupled_pair();
    auto z_of = [](const ports& r) {
        const complexl det = r.y11 * r.y22 - r.y12 * r.y12;
        return std::pair<complexl, complexl>{r.y22 / det, -r.y12 / det};
    };
    g.iport = 3;
    auto [z11, z21] = z_of(two_port(g, w0));
    EXPECT_TRUE(near_c(z11, complexl(0, -26.975309577670401L), 1e-15L));
    EXPECT_TRUE(near_c(z21, complexl(0, -19.075246414962397L), 1e-15L));
    g.iport = 2;
    ports r = two_port(g, w0);
    EXPECT_TRUE(near_c(r.y11, complexl(0, -0.010704487927646986L), 1e-15L));
    EXPECT_TRUE(near_c(r.y12, complexl(0, -0.0075695422281596824L), 1e-15L));
    g.iport = 9;  // configuration 9 equals 2 without a via, and ignores viaind
    g.viaind = 1e-9L;
    EXPECT_TRUE(near_c(two_port(g, w0).y12, r.y12, 0));
    g.viaind = 0;
    g.iport = 10;
    r = two_port(g, w0);
    EXPECT_TRUE(near_c(r.y11, complexl(0, 0.041322326124674048L), 1e-14L));
    EXPECT_TRUE(near_c(r.y12, complexl(0, -0.013254331021121862L), 1e-14L));
    g.iport = 1;
    r = two_port(g, w0);
    EXPECT_TRUE(near_c(r.y11, complexl(0, -0.009603171796963475L), 1e-14L));
    EXPECT_TRUE(near_c(r.y22, complexl(0, -0.0053517826015092923L), 1e-14L));
    EXPECT_TRUE(near_c(r.y12, complexl(0, 0.021171194689192454L), 1e-14L));
    g.seglrev = 1;  // mirrored line 2: y11 and y22 exchange, y12 stays
    const ports m = two_port(g, w0);
    EXPECT_TRUE(near_c(m.y11, r.y22, 1e-15L));
    EXPECT_TRUE(near_c(m.y22, r.y11, 1e-15L));
    EXPECT_TRUE(near_c(m.y12, r.y12, 1e-15L));
}

TEST(LineTwoPort, LosslessCoupledConfigurationsAreReactive)
{
    for (int iport : {1, 2, 3, 5, 6, 7, 8, 9, 10}) {
        tseg g = coupled_pair(1.2L, 1.1L);
        g.cap = 1e-13L;
        g.viaind = 1e-10L;
        g.iport = iport;
        const ports r = two_port(g, w0);
        EXPECT_EQ(r.y11.re, 0.0L) << iport;
        EXPECT_EQ(r.y12.re, 0.0L) << iport;
        EXPECT_NEAR(static_cast<double>(r.y22.re), 0.0, 1e-18) << iport;
    }
}

TEST(LineTwoPort, LossyCoupledPairWithSmallLossNearsTheLossFreePair)
{
    tseg g = coupled_pair();
    g.Lo = 36 / c0;
    g.Co = 1 / (36 * c0);
    g.Le = 70 / c0;
    g.Ce = 1 / (70 * c0);
    g.Ro = g.Re = 1e-9L;
    g.iport = 3;
    const ports r = two_port(g, w0);
    g.Ro = g.Re = 0;
    const ports l = two_port(g, w0);
    EXPECT_TRUE(near_c(r.y11, l.y11, 1e-9L));
    EXPECT_TRUE(near_c(r.y12, l.y12, 1e-9L));
}

TEST(LineTwoPort, LumpedGapAndBridgingCases)
{
    tseg g;
    g.lump = g.lcap = g.lumppar = 1;
    g.capval = 1e-12L;
    ports r = two_port(g, w0);
    EXPECT_EQ(r.y11.re, ten_300);
    EXPECT_EQ(r.y12.re, -ten_300);
    g.lind = 1;  // parallel L and C at w = 0: a wire of 1e100 plus the bridge
    g.indval = 1e-9L;
    r = two_port(g, 0);
    EXPECT_EQ(r.y11.re, ten_100);
    EXPECT_EQ(r.y12.re, -ten_100);
    tseg gap;
    gap.lgaponly = 1;
    gap.Co = 2e-14L;
    gap.Ce = 6e-14L;
    r = two_port(gap, w0);
    EXPECT_TRUE(near_c(r.y11, complexl(0, w0 * 5e-14L), 1e-18L));
    EXPECT_TRUE(near_c(r.y12, complexl(0, -w0 * 2e-14L), 1e-18L));
    gap.Ce = 0;
    r = two_port(gap, w0);
    EXPECT_EQ(r.y11.im, 0.0L);
    // Unknown configurations connect only through the bridging capacitors.
    tseg b = ideal_line(50, 0.7L, w0);
    b.iport = 4;
    b.segtc = 1e-12L;
    r = two_port(b, w0);
    EXPECT_TRUE(near_c(r.y11, complexl(0, w0 * 1e-12L), 1e-15L));
    EXPECT_TRUE(near_c(r.y12, complexl(0, -w0 * 1e-12L), 1e-15L));
    b.segtc = 0;
    b.segbtc = 1e-12L;  // the second capacitor alone has no effect
    r = two_port(b, w0);
    EXPECT_EQ(r.y11.im, 0.0L);
}

TEST(LineTwoPort, TinyPartsAreFlushed)
{
    tseg g = ideal_line(1e99L, 0.7L, w0);  // Yo = 1e-99, below 1e-98
    const ports r = two_port(g, w0);
    EXPECT_EQ(r.y11.im, 0.0L);
    EXPECT_EQ(r.y12.im, 0.0L);
}

}  // namespace
