// The -3 dB band search over the realised response, the mean line length, the loss text, the
// equal-pair and held-stub tests and the nearest nominal permittivity.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chain_fixture.h"
#include "circuit/lines/line_controls.h"

namespace {

// One shunt short-circuited stub of impedance Z, a quarter wave at 1 rad/s, across 50 ohm at
// both ends: H = Z/(2 Z + 50) with Z = j Z tan(pi f / 2), peak 1/2 at f = 1. Its ratio to the
// peak is 1/sqrt2 where Z tan(theta) = 25, so the edges are (2/pi) atan(25/Z) and 2 minus it.
std::unique_ptr<transline> stub_band_pass(long double Z)
{
    auto f = empty_chain(1);
    set_stub(f->stub[1][1], Z, pi / 2, 1.0L, true, false);
    f->param.cutfr = 1.0;
    f->param.bw = 0.1;
    f->param.bw1 = 0.2;
    return f;
}

long double lower_edge(long double Z) { return 2 / pi * std::atan(25 / Z); }

// Lower edge within one step above the true edge, upper edge within one step below it; the
// sweep runs from f1 to 1.5 in 100 logarithmic steps.
void expect_edges(long double Z, long double f1, long double f_low, long double f_high)
{
    const long double step = std::pow(1.5L / f1, 0.01L);
    const long double lo = lower_edge(Z), hi = 2 - lo;
    EXPECT_GE(f_low * 1.0001L, lo);
    EXPECT_LT(f_low, lo * step);
    EXPECT_LE(f_high, hi * 1.0001L);
    EXPECT_GT(f_high, hi / step);
}

TEST(BandSearch, EdgesOfAStubBandPassWithinOneSweepStep)
{
    // cutfr 1, bw 0.1, bw1 0.2: the sweep runs from 0.8 to 1.5. The response never falls
    // below 0.05 of its peak there, so the upper scan arms only at a threshold of 0.2.
    auto f = stub_band_pass(5);
    long double f_low = -1, f_high = -1, peak = -1;
    ASSERT_TRUE(f->find_3db_band(f_low, f_high, peak));
    EXPECT_NEAR(static_cast<double>(peak), 0.5, 1e-3);  // 1 rad/s is no sweep point
    expect_edges(5, 0.8L, f_low, f_high);
}

TEST(BandSearch, LowerEdgeBelowTheSweepRetriesWithLowerStarts)
{
    // Edges near 0.7 and 1.3: the sweep from 0.8 starts inside the band; the retry from 0.8
    // too; the retry from 0.6 finds the lower edge. The response stays above a quarter of its
    // peak up to 1.5, so no upper edge is found and the search fails with the lower edge.
    const long double Z = 25 / std::tan(0.35L * pi);
    auto f = stub_band_pass(Z);
    long double f_low, f_high, peak;
    EXPECT_FALSE(f->find_3db_band(f_low, f_high, peak));
    const long double step = std::pow(1.5L / 0.6L, 0.01L);
    EXPECT_GE(f_low * 1.0001L, 0.7L);
    EXPECT_LT(f_low, 0.7L * step);
    EXPECT_EQ(f_high, 0);
    // A high-pass design needs the lower edge only.
    f->param.hipas = 1;
    EXPECT_TRUE(f->find_3db_band(f_low, f_high, peak));
    EXPECT_LT(f_low, 0.7L * step);

    // Edges far below 0.6: no lower edge after both retries.
    auto wide = stub_band_pass(80);
    EXPECT_FALSE(wide->find_3db_band(f_low, f_high, peak));
    EXPECT_EQ(f_low, 0);
}

TEST(BandSearch, HighPassHasNoUpperEdge)
{
    auto f = stub_band_pass(5);
    f->param.hipas = 1;
    long double f_low, f_high = -1, peak;
    EXPECT_TRUE(f->find_3db_band(f_low, f_high, peak));
    EXPECT_EQ(f_high, 0);
    EXPECT_GT(f_low, 0);
}

TEST(BandSearch, LossSwitchRestoredOnEveryWayOut)
{
    long double f_low, f_high, peak;
    for (bool dead : {false, true}) {
        auto f = stub_band_pass(5);
        f->nores = 1;
        if (dead) f->rl = 0;  // no response at all: the peak is 0
        EXPECT_EQ(f->find_3db_band(f_low, f_high, peak), !dead);
        EXPECT_EQ(f->nores, 1);
        if (dead) { EXPECT_EQ(peak, 0); }
    }
}

TEST(MeanLength, QuarterWaveWithoutLengths)
{
    auto f = empty_chain(2);
    f->param.cutfr = 2 * 3.14159265358979323846 * 1e9;
    EXPECT_NEAR(f->mean_length(), 0.0749481145, 1e-10);
}

TEST(MeanLength, SegmentsAndRowOneStubs)
{
    auto f = empty_chain(2);
    f->seg[0].So = 0.01L;
    f->seg[1].So = 0.02L;
    f->seg[2].So = 0.03L;
    set_stub(f->stub[1][1], 50, 1, 1e9L, false, false);
    f->stub[1][1].stubSo = 0.04L;
    set_lumped_stub(f->stub[1][2], 1e-9L, true);  // lumped: not counted
    set_stub(f->stub[2][1], 50, 1, 1e9L, false, false);  // row 2: not counted
    EXPECT_NEAR(f->mean_length(), 0.025, 1e-15);
    // A wide end segment (a line section wider than long, not coupled) is left out.
    f->seg[2].seglseg = 1;
    f->seg[2].segWid = 0.05L;
    EXPECT_NEAR(f->mean_length(), 0.07 / 3, 1e-15);
    f->seg[2].iport = 1;
    EXPECT_NEAR(f->mean_length(), 0.025, 1e-15);
    // A special topology counts nothing: the quarter wave at cutfr instead.
    f->topology_kind = 1;
    f->param.cutfr = 1e9;
    EXPECT_NEAR(f->mean_length(), (3.14159265358979323846 / 2) * 299792458.0 / 1e9, 1e-12);
}

TEST(LossText, IdealLossyAndNamedConductors)
{
    TComboBox choice{nullptr};
    for (const char* item : {"Ideal:       0.00", "Silver:      0.95", "Copper:   1.00",
                             ":Odd:  2"})
        choice.Items()->Add(item);
    line_controls().Strip_Resis_Select = &choice;
    auto f = empty_chain(1);
    f->tsub.tsubrho = 0;
    EXPECT_EQ(f->loss_text(), "Lossless");
    f->tsub.tsubrho = 1;
    f->tsub.tsubrhosel = 0;
    EXPECT_EQ(f->loss_text(), "Lossy");
    f->tsub.tsubrhosel = 2;
    EXPECT_EQ(f->loss_text(), "Copper");
    f->tsub.tsubrhosel = 3;  // the colon is searched from the second character on
    EXPECT_EQ(f->loss_text(), ":Odd");
    f->tsub.tsubrhosel = 9;  // no such item
    EXPECT_EQ(f->loss_text(), "Lossy");
    line_controls().Strip_Resis_Select = nullptr;
    f->tsub.tsubrhosel = 2;
    EXPECT_EQ(f->loss_text(), "Lossy");
}

// Two microstrip positions with equal straight stubs in rows 1 and 2.
std::unique_ptr<transline> stub_pairs()
{
    auto f = empty_chain(1);
    f->tsub.tsubtype = 2;
    for (int k = 0; k <= 1; ++k)
        for (int row = 1; row <= 2; ++row) {
            tstub& s = f->stub[row][k];
            s.stubval = 1;
            s.stubWid = 1e-3L;
            s.stubSo = 5e-3L;
        }
    return f;
}

TEST(StubPairs, EqualPairsAndWhatBreaksThem)
{
    struct change {
        const char* what;
        void (*apply)(transline&);
        bool equal;
    };
    const change cases[] = {
        {"equal", [](transline&) {}, true},
        {"width within 1e-6", [](transline& t) { t.stub[1][1].stubWid *= 1 + 4e-7L; }, true},
        {"width beyond 1e-6", [](transline& t) { t.stub[1][1].stubWid *= 1 + 4e-6L; }, false},
        {"length differs", [](transline& t) { t.stub[2][1].stubSo = 6e-3L; }, false},
        {"segment between", [](transline& t) { t.seg[0].So = 1e-3L; }, false},
        {"shape differs", [](transline& t) { t.stub[1][1].stubishape = 1; }, false},
        {"end differs", [](transline& t) { t.stub[1][1].stublshort = 1; }, false},
        {"placement differs", [](transline& t) { t.stub[2][0].stublback = 1; }, false},
        {"mirrored short row-2 stub",
         [](transline& t) {
             t.stub[2][0].stublback = t.stub[2][1].stublback = 1;
             t.stub[2][1].stublshort = 1;
         },
         true},
        {"lumped values differ",
         [](transline& t) {
             t.stub[1][0].stublump = t.stub[1][1].stublump = 1;
             t.stub[1][0].stubsiz = 1e-9L;
             t.stub[1][1].stubsiz = 2e-9L;
         },
         false},
        {"radial angles differ",
         [](transline& t) {
             t.stub[1][0].stubishape = t.stub[1][1].stubishape = 2;
             t.stub[1][1].stubradang = 0.5L;
         },
         false},
        {"second stub missing", [](transline& t) { t.stub[2][1].stubval = 0; }, false},
    };
    for (const change& c : cases) {
        auto f = stub_pairs();
        c.apply(*f);
        EXPECT_EQ(f->stub_pair_equal(0, 1) && f->stub_pair_equal(0, 2), c.equal) << c.what;
        EXPECT_EQ(f->stubs_pairwise_equal(), c.equal) << c.what;
    }
    auto f = stub_pairs();
    EXPECT_FALSE(f->stub_pair_equal(1, 1));  // k = Ns has no partner
    EXPECT_FALSE(f->stub_pair_equal(-1, 1));
}

TEST(StubPairs, FilterWideRefusals)
{
    auto f = stub_pairs();
    f->tsub.tsubtype = 0;
    EXPECT_FALSE(f->stubs_pairwise_equal());
    f = stub_pairs();
    f->topology_kind = 2;
    EXPECT_FALSE(f->stubs_pairwise_equal());
    f = stub_pairs();
    f->seg[1].iport = 1;
    f->seg[1].So = 1e-3L;
    EXPECT_FALSE(f->stubs_pairwise_equal());
    f = stub_pairs();
    for (int k = 0; k <= 1; ++k) f->stub[1][k].stubval = 0;
    EXPECT_TRUE(f->stubs_pairwise_equal());  // no row-1 stub at all
}

TEST(HeldStubs, LengthOrWidthHeldAtPositionsOneToNs)
{
    auto f = stub_pairs();
    EXPECT_FALSE(f->has_flagged_stubs());
    f->stub[1][0].stublhSo = 1;  // position 0 is not looked at
    EXPECT_FALSE(f->has_flagged_stubs());
    f->stub[1][1].stublhWid = 1;
    EXPECT_TRUE(f->has_flagged_stubs());
    f->tsub.tsubtype = 0;
    EXPECT_FALSE(f->has_flagged_stubs());
}

TEST(NominalPermittivity, NearestEntryTieGoesUp)
{
    const std::vector<double> list = {1.0, 2.08, 2.2, 2.33, 2.5, 2.94, 3.0, 9.8, 10.2};
    struct point {
        double x, expected;
    };
    for (const point& p : {point{2.4, 2.33}, point{2.415, 2.5}, point{0.5, 1.0},
                           point{1.0, 1.0}, point{12.0, 10.2}, point{2.33, 2.33},
                           point{9.9, 9.8}})
        EXPECT_EQ(static_cast<double>(nearest_discrete_value(p.x, list)), p.expected) << p.x;
    EXPECT_EQ(static_cast<double>(nearest_discrete_value(4.4, {})), 4.4);
}

}  // namespace
