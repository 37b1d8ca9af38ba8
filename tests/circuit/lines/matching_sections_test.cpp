// Distributed matching sections: the closed-form single-stub match against its closed form
// (Rs 50, RL 100: line and short stub atan(sqrt2), open stub pi - atan(1/sqrt2)), the numerical
// length search, its fixed elements and the run over the sub-designs with its hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "circuit/lines/line_controls.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"
#include "circuit/matching_controls.h"
#include "line_check.h"

namespace {

constexpr long double wbas = 2e9L;

// Five records, the way the distributed synthesis command prepares them: normalised
// terminations at one point (normalised frequency 1), one section, lines and stubs at the
// speed of light.
std::unique_ptr<transline[]> matching_set(complexl zs, complexl zl, bool shorted, int sections = 1)
{
    auto set = std::make_unique<transline[]>(5);
    for (int k = 0; k < 5; ++k) {
        transline& t = set[k];
        t.index = k;
        t.Ns = sections;
        t.ntab = 0;
        t.zomega[0] = 1;
        t.zs[0] = zs;
        t.zl[0] = zl;
        t.wbas = wbas;
        t.param.zzshort = shorted ? 1 : 0;
        for (int i = 1; i <= sections; ++i) t.stub[1][i].stublshort = shorted ? 1 : 0;
    }
    return set;
}

long double line_angle(const transline& t, int k) { return t.seg[k].So * wbas / t.seg[k].Vo; }
long double stub_angle(const transline& t, int k)
{
    return t.stub[1][k].stubSo * wbas / t.stub[1][k].stubVo;
}

// |rho| at normalised frequency 1 of the one-section network the record now holds.
long double reflection_of(const transline& t)
{
    const long double line[2] = {0, line_angle(t, 1)}, stub[2] = {0, stub_angle(t, 1)};
    const std::uint8_t shorted[2] = {0, t.stub[1][1].stublshort};
    const complexl zin = matching_chain_impedance(1, t.zs[0], t.zl[0], 1, line, stub, shorted);
    return abs((zin - conj(t.zs[0])) / (zin + t.zs[0]));
}

struct distrib_mode {
    TRadioGroup group{nullptr};
    explicit distrib_mode(int item)
    {
        group.Items()->Add("Discrete");
        group.Items()->Add("Broadband");
        group.SetItemIndex(item);
        matching_controls().Distrib = &group;
    }
    ~distrib_mode() { matching_controls().Distrib = nullptr; }
};

TEST(MatchingClosedForm, RealTerminationsShortStub)
{
    auto set = matching_set(complexl(50), complexl(100), true);
    ASSERT_TRUE(transline::compute_matching_angles(set.get()));
    const long double a = std::atan(std::sqrt(2.0L));
    EXPECT_NEAR(static_cast<double>(line_angle(set[1], 1)), 0.955317, 1e-6);
    EXPECT_NEAR(static_cast<double>(line_angle(set[1], 1)), static_cast<double>(a), 1e-15);
    EXPECT_NEAR(static_cast<double>(stub_angle(set[1], 1)), static_cast<double>(a), 1e-15);
    // The second solution: tangent -sqrt2, brought into [0, pi].
    EXPECT_NEAR(static_cast<double>(line_angle(set[2], 1)), static_cast<double>(pi - a), 1e-15);
    EXPECT_NEAR(static_cast<double>(stub_angle(set[2], 1)), static_cast<double>(pi - a), 1e-15);
    for (int k : {1, 2}) {
        const transline& t = set[k];
        EXPECT_LT(static_cast<double>(reflection_of(t)), 1e-15) << k;
        EXPECT_EQ(t.Ns, 1);
        EXPECT_EQ(t.stub[1][1].stubval, 1);
        EXPECT_EQ(t.stub[1][1].stublup, 1);
        EXPECT_EQ(t.seg[0].So, 0);
        EXPECT_NEAR(static_cast<double>(t.stub[1][1].stubwo),
                    static_cast<double>((pi / 2) * light_speed / t.stub[1][1].stubSo), 1e-3);
    }
    EXPECT_EQ(set[3].stub[1][1].stubval, 0);  // only sub-designs 1 and 2 are written
}

TEST(MatchingClosedForm, RealTerminationsOpenStub)
{
    auto set = matching_set(complexl(50), complexl(100), false);
    ASSERT_TRUE(transline::compute_matching_angles(set.get()));
    EXPECT_NEAR(static_cast<double>(stub_angle(set[1], 1)), 2.526113, 1e-6);
    for (int k : {1, 2}) EXPECT_LT(static_cast<double>(reflection_of(set[k])), 1e-15) << k;
}

TEST(MatchingClosedForm, ComplexLoadsOnARealSource)
{
    // The general case and a reactive load beside a real source both match exactly.
    for (const complexl zl : {complexl(20, -35), complexl(120, 20), complexl(5, 60)})
        for (bool shorted : {true, false}) {
            auto set = matching_set(complexl(50), zl, shorted);
            ASSERT_TRUE(transline::compute_matching_angles(set.get()));
            for (int k : {1, 2})
                EXPECT_LT(static_cast<double>(reflection_of(set[k])), 1e-12)
                    << static_cast<double>(zl.re) << " " << shorted << " " << k;
        }
}

TEST(MatchingClosedForm, ComplexSourceIsLeftToTheSearch)
{
    // With a reactive source neither closed-form solution meets conj(Zs): nothing is written
    // and the numerical run is asked; it matches the point.
    distrib_mode discrete(0);
    for (const complexl zl : {complexl(120, 20), complexl(20, -35)}) {
        auto set = matching_set(complexl(50, 20), zl, true);
        EXPECT_FALSE(transline::compute_matching_angles(set.get()));
        EXPECT_EQ(set[1].stub[1][1].stubval, 0);
        ASSERT_TRUE(run_matching_subdesigns(set.get()));
        EXPECT_LT(static_cast<double>(reflection_of(set[1])), 1e-5) << static_cast<double>(zl.re);
    }
}

TEST(MatchingClosedForm, QuarterWaveLineWhenKIsZero)
{
    // RL = Rs, Xs = 0, XL 30: both sub-designs get a quarter-wave line; only one of the two
    // stub solutions matches.
    auto set = matching_set(complexl(50), complexl(50, 30), true);
    ASSERT_TRUE(transline::compute_matching_angles(set.get()));
    int matched = 0;
    for (int k : {1, 2}) {
        EXPECT_NEAR(static_cast<double>(line_angle(set[k], 1)), static_cast<double>(pi / 2), 1e-15);
        if (reflection_of(set[k]) < 1e-12L) ++matched;
    }
    EXPECT_EQ(matched, 1);
}

TEST(MatchingClosedForm, NoRealSolutionWritesNothing)
{
    for (const complexl zl : {complexl(10, 80), complexl(50, -40)}) {  // complex root; load = source
        auto set = matching_set(complexl(50, -40), zl, true);
        EXPECT_FALSE(transline::compute_matching_angles(set.get()));
        for (int k : {1, 2}) {
            EXPECT_EQ(set[k].stub[1][1].stubval, 0);
            EXPECT_EQ(set[k].seg[1].So, 0);
        }
    }
}

TEST(MatchingSearch, OneSectionReachesAPerfectMatch)
{
    // Rs 50, RL 100 at one point: every one of the four starting points reaches the target
    // with either stub kind (one section uses starts 1 and 2).
    distrib_mode discrete(0);
    for (bool shorted : {true, false})
        for (int start : {1, 2, 3, 4}) {
            auto set = matching_set(complexl(50), complexl(100), shorted);
            transline& t = set[1];
            ASSERT_TRUE(t.optimize_matching_lengths(start));
            EXPECT_LT(static_cast<double>(reflection_of(t)), 1e-6) << shorted << start;
            const long double line[2] = {0, line_angle(t, 1)}, stub[2] = {0, stub_angle(t, 1)};
            const std::uint8_t sh[2] = {0, t.param.zzshort};
            EXPECT_LE(static_cast<double>(t.matching_cost(line, stub, sh)), 1e-12);
            for (long double a : {line[1], stub[1]}) {
                EXPECT_GE(a, 0);
                EXPECT_LE(a, pi);
            }
            EXPECT_EQ(t.seg[0].So, 0);
        }
}

TEST(MatchingSearch, BroadbandCostOverTheBand)
{
    distrib_mode broadband(1);
    // No line and an open stub of no length: every one of the 26 points sees the load's own
    // reflection, with the terminations from `rg` and `rl` (no tables), so the cost is 1/9.
    auto set = matching_set(complexl(50), complexl(10), false);
    transline& t = set[1];
    t.ntab = 1;
    t.zomega[1] = 2;
    t.rg = 50;
    t.rl = 100;
    const long double line[2] = {0, 0}, stub[2] = {0, 0};
    const std::uint8_t open[2] = {0, 0};
    EXPECT_NEAR(static_cast<double>(t.matching_cost(line, stub, open)), 1.0 / 9.0, 1e-15);
    // "Discrete" reads the table's own points instead: 50 into 10 ohm.
    broadband.group.SetItemIndex(0);
    t.zs[1] = complexl(50);
    t.zl[1] = complexl(10);
    EXPECT_NEAR(static_cast<double>(t.matching_cost(line, stub, open)), 4.0 / 9.0, 1e-15);
}

TEST(MatchingSearch, FixedLineEntersAtItsStoredLength)
{
    distrib_mode discrete(0);
    auto set = matching_set(complexl(50), complexl(100), true);
    transline& t = set[1];
    // The line is held at the length that matches with a short stub of atan(sqrt2); only the
    // stub is searched, and it finds that angle.
    const long double a = std::atan(std::sqrt(2.0L));
    t.seg[1].seglfix = 1;
    t.seg[1].So = a * t.seg[1].Vo / wbas;
    const long double kept = t.seg[1].So;
    ASSERT_TRUE(t.optimize_matching_lengths(1));
    EXPECT_EQ(t.seg[1].So, kept);
    EXPECT_NEAR(static_cast<double>(stub_angle(t, 1)), static_cast<double>(a), 1e-5);
    EXPECT_LT(static_cast<double>(reflection_of(t)), 1e-6);
}

TEST(MatchingSearch, FixedStubOfNoLengthKeepsAFiniteQuarterWaveFrequency)
{
    distrib_mode discrete(0);
    auto set = matching_set(complexl(50), complexl(100), false);
    transline& t = set[1];
    t.stub[1][1].stublfixz = 1;
    t.stub[1][1].stubSo = 0;
    t.stub[1][1].stubSbas = 0;
    ASSERT_TRUE(t.optimize_matching_lengths(1));
    EXPECT_EQ(t.stub[1][1].stubSo, 0);
    EXPECT_EQ(t.stub[1][1].stubwo, 1);
    // With no stub the line alone cannot match 50 to 100 ohm: the best is the quarter-wave
    // transformer's mismatch... of a 50 ohm line, i.e. the load's own reflection.
    EXPECT_NEAR(static_cast<double>(reflection_of(t)), 1.0 / 3.0, 1e-6);
}

TEST(MatchingSearch, RefusesWithoutTableOrReference)
{
    auto set = matching_set(complexl(50), complexl(100), true);
    set[1].ntab = -1;
    EXPECT_FALSE(set[1].optimize_matching_lengths(1));
    set[2].wbas = 0;
    EXPECT_FALSE(set[2].optimize_matching_lengths(2));
}

int refills = 0, busy = 0, idle = 0;

TEST(MatchingRun, SubDesignsRefilledAndCursorRestored)
{
    line_window_hooks& hooks = line_controls();
    hooks.fill_param_from_main = [](param& p) {
        ++refills;
        p.zzshort = 7;
    };
    hooks.show_busy_cursor = [] { ++busy; };
    hooks.show_default_cursor = [] { ++idle; };
    struct run {
        int mode, sections, runs, busy;
    };
    for (const run r : {run{0, 1, 2, 0}, run{1, 1, 2, 1}, run{0, 2, 4, 0}}) {
        distrib_mode mode(r.mode);
        refills = busy = idle = 0;
        auto set = matching_set(complexl(50), complexl(100), true, r.sections);
        EXPECT_TRUE(run_matching_subdesigns(set.get()));
        EXPECT_EQ(refills, r.runs);
        EXPECT_EQ(busy, r.busy);
        EXPECT_EQ(idle, 1);
        for (int k = 1; k <= r.runs; ++k) EXPECT_EQ(set[k].param.zzshort, 7) << k;
        if (r.runs == 2) { EXPECT_EQ(set[3].param.zzshort, 1); }
    }
    hooks = line_window_hooks{};
}

TEST(MatchingRun, TwoSectionsMatchBetterThanOne)
{
    distrib_mode discrete(0);
    // Three points over an octave: two sections do at least as well as one.
    auto one = matching_set(complexl(50), complexl(150, 40), true, 1);
    auto two = matching_set(complexl(50), complexl(150, 40), true, 2);
    for (auto* set : {&one, &two}) {
        transline& t = (*set)[1];
        t.ntab = 2;
        for (int i = 0; i <= 2; ++i) {
            t.zomega[i] = 1 + 0.5L * i;
            t.zs[i] = complexl(50);
            t.zl[i] = complexl(150, 40);
        }
        ASSERT_TRUE(t.optimize_matching_lengths(1));
    }
    const auto cost = [](const transline& t) {
        long double line[3] = {}, stub[3] = {};
        std::uint8_t sh[3] = {0, 1, 1};
        for (int k = 1; k <= t.Ns; ++k) {
            line[k] = line_angle(t, k);
            stub[k] = stub_angle(t, k);
        }
        return t.matching_cost(line, stub, sh);
    };
    EXPECT_LE(cost(two[1]), cost(one[1]) * 1.0001L);
}

}  // namespace
