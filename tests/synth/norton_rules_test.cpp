// The impedance-level transformation and its rearrangement rules: the source resistance
// reaches the design's value with the response unchanged, the entry tests change nothing, and
// each rule brings like pairs together without changing the response.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "circuit/ladder_fixture.h"
#include "design/mode_flags.h"
#include "numeric/nearly_equal.h"
#include "synth/coupled_resonators.h"
#include "synth/ladder_fixtures.h"
#include "synth/norton_rules.h"

namespace {

using namespace synth_test;
using circuit_test::C;
using circuit_test::L;
using circuit_test::P;
using circuit_test::S;
using circuit_test::T;

// Nominal element sizes at 50 ohm and 1e6 rad/s.
constexpr long double c0 = 2e-8L;
constexpr long double l0 = 5e-5L;

// A ladder of the parts, regrouped; with `tank_pairs` a compound element takes part in the
// resonator pairing (it has a resistance).
std::unique_ptr<circuit> small_ladder(std::initializer_list<circuit_test::part> parts,
                                      bool tank_pairs = true)
{
    auto c = std::make_unique<circuit>(circuit_test::ladder(parts));
    c->src = 'V';
    c->nores = 1;
    c->param.prg = 50;
    c->param.prl = 50;
    for (int i = 1; i <= c->nele; ++i)
        if (c->typ[i] == circuit::compound && tank_pairs)
            c->tr[i] = 1e-3L;
    c->regroup_elements();
    return c;
}

// The same with the move mark of position i set by hand afterwards.
std::unique_ptr<circuit> marked(std::unique_ptr<circuit> c, int i, int mark)
{
    c->ires[i] = mark;
    return c;
}

// Two shunt resonators coupled through a series capacitor, with a shunt, a series and a shunt
// capacitor at positions 2, 3 and 4.
std::unique_ptr<circuit> capacitor_pi_ladder()
{
    return small_ladder({{L, P, l0 / 10}, {C, P, 9 * c0}, {C, S, c0}, {C, P, 9 * c0},
                         {L, P, l0 / 10}});
}

// The first coupled-resonator form of a Butterworth band pass: many like pairs.
std::unique_ptr<circuit> coupled_form(int n, int variant)
{
    auto proto = std::make_unique<circuit>();
    const auto g = butterworth_g(n);
    proto->nele = proto->Gn = n;
    proto->rg = proto->rgorg = proto->rl = 1;
    for (int k = 0; k <= n + 1; ++k)
        proto->Gx[k] = static_cast<double>(g[k]);
    for (int k = 1; k <= n; ++k) {
        proto->typ[k] = k % 2 ? circuit::capacitor : circuit::inductor;
        proto->ori[k] = k % 2 ? circuit::shunt : circuit::series;
        proto->siz[k] = g[k];
    }
    proto->ori1 = circuit::shunt;
    proto->param.bpass = 1;
    proto->param.itype = 2;
    proto->param.cutfr = 1e6;
    proto->param.bw = 1e5;
    proto->param.prg = proto->param.prl = 50;
    proto->val = 1;
    std::unique_ptr<circuit> f[4];
    for (auto& x : f)
        x = std::make_unique<circuit>();
    EXPECT_TRUE(synthesize_coupled_resonators(*proto, *f[0], *f[1], *f[2], *f[3], -1.0, variant));
    f[0]->src = 'V';
    return std::move(f[0]);
}

struct level_case {
    std::string name;
    std::unique_ptr<circuit> (*make)();
};

std::vector<level_case> level_cases()
{
    return {
        {"CapacitorPi", capacitor_pi_ladder},
        {"Butterworth3BandPass",
         [] { return std::make_unique<circuit>(build(standard_fixtures()[6])); }},
        {"Chebyshev4BandPass",
         [] { return std::make_unique<circuit>(build(standard_fixtures()[8])); }},
        {"CoupledForm3", [] { return coupled_form(3, 0); }},
        {"CoupledForm4EndCoupled", [] { return coupled_form(4, 1); }},
        {"CoupledForm5", [] { return coupled_form(5, 0); }},
    };
}

// |S21| of two ladders agrees at the fixtures' sample frequencies and around the centre.
void expect_same_response(const circuit& a, const circuit& b, long double k)
{
    expect_same_s21(a, b, k);
}

// Every case reaches the design's source resistance at ratios either side of 1 and keeps its
// response: the Norton steps, the exact completions and the rearrangements are equivalences.
TEST(ImpedanceLevel, ReachesTheSourceResistanceWithTheResponseKept)
{
    for (const level_case& lc : level_cases()) {
        for (long double ratio : {0.3L, 0.6L, 0.85L, 1.3L, 2.0L, 4.0L}) {
            SCOPED_TRACE(lc.name + " ratio " + std::to_string(static_cast<double>(ratio)));
            auto c = lc.make();
            const auto before = std::make_unique<circuit>(*c);
            c->param.prg = static_cast<double>(c->rg * ratio);
            ASSERT_TRUE(c->transform_impedance_level());
            EXPECT_TRUE(nearly_equal(c->rg, c->param.prg, 1e-8)) << c->rg << " " << c->param.prg;
            EXPECT_EQ(c->rl, before->rl);
            expect_same_response(*before, *c, 1024);
        }
    }
}

// An all-pole low-pass ladder alternates capacitors and inductors: no two like elements meet,
// so nothing can absorb a transformation. The result is false and the response is kept.
TEST(ImpedanceLevel, LadderWithoutLikeElementsIsNotTransformed)
{
    for (const fixture& f : standard_fixtures()) {
        if (f.shape != form::lowpass || f.q != 0)
            continue;
        SCOPED_TRACE(f.name);
        auto c = std::make_unique<circuit>(build(f));
        const auto before = std::make_unique<circuit>(*c);
        c->param.prg = static_cast<double>(c->rg * 2);
        EXPECT_FALSE(c->transform_impedance_level());
        EXPECT_EQ(c->rg, before->rg);
        EXPECT_EQ(c->nele, before->nele);
        expect_same_response(*before, *c, 64);
    }
}

// The entry tests return true and change nothing.
TEST(ImpedanceLevel, EntryTestsChangeNothing)
{
    struct entry {
        const char* name;
        void (*set)(circuit&);
    };
    const entry cases[] = {
        {"source within 1e-8", [](circuit& c) { c.param.prg = static_cast<double>(c.rg * (1 + 5e-9L)); }},
        {"zero source", [](circuit& c) { c.rg = 0; c.param.prg = 75; }},
        {"no elements", [](circuit& c) { c.nele = 0; c.param.prg = 75; }},
        {"empty slot", [](circuit& c) { c.nele = -1; c.param.prg = 75; }},
        {"reduced band ratio", [](circuit& c) {
             band_ratio_reduced = 1;
             c.param.norderhi = 1;
             c.param.norder = 3;
             c.lequalind = 1;
             c.param.prg = 75;
         }},
    };
    for (const entry& e : cases) {
        SCOPED_TRACE(e.name);
        auto c = capacitor_pi_ladder();
        e.set(*c);
        const auto before = std::make_unique<circuit>(*c);
        EXPECT_TRUE(c->transform_impedance_level());
        EXPECT_TRUE(*c == *before);
        band_ratio_reduced = 0;
    }
}

// Phase 1: the capacitor Pi at positions 2 to 4 takes one exact transformation in place.
TEST(ImpedanceLevel, PhaseOneTransformsTheCapacitorPiInPlace)
{
    auto c = capacitor_pi_ladder();
    const auto before = std::make_unique<circuit>(*c);
    c->param.prg = 80;
    ASSERT_TRUE(c->transform_impedance_level());
    EXPECT_TRUE(nearly_equal(c->rg, 80.0L, 1e-8));
    ASSERT_EQ(c->nele, 5);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(c->typ[i], circuit::capacitor);
        EXPECT_GT(c->siz[i], 0.0L);
    }
    // Only the source side changed its level: the load-side resonator is the same.
    EXPECT_EQ(c->siz[5], before->siz[5]);
    expect_same_response(*before, *c, 256);
}

TEST(ImpedanceLevel, FirstOrientationUnchangedLeavesTheLadder)
{
    auto c = coupled_form(3, 0);
    const auto before = std::make_unique<circuit>(*c);
    c->restore_first_orientation(c->ori[1] == circuit::series);
    EXPECT_TRUE(*c == *before);
}

// ---- Rearrangement rules -------------------------------------------------------------------

struct rule_case {
    std::string name;
    std::unique_ptr<circuit> (*make)();
    int set;
    int x;
    int s;
    bool acts;
    // Kinds of positions 1.. after the rule (empty: not checked).
    std::vector<int> kinds_after;
};

std::vector<rule_case> rule_cases()
{
    constexpr long double tl = l0, tc = c0;
    return {
        // 1.1: series compound at x = 3 with a series capacitor behind, a shunt one ahead.
        {"1.1", [] { return small_ladder({{C, P, c0}, {C, S, c0}, {T, S, l0, c0}, {C, P, c0}, {L, S, l0}}); },
         1, 3, 1, true, {C, T, C, C, L}},
        // The same compound with shunt capacitors on both sides takes neither 1.1 nor 1.2.
        {"1.1/1.2 orientations", [] { return small_ladder({{L, S, l0}, {C, P, c0}, {T, S, l0, c0}, {C, P, c0}, {L, S, l0}}); },
         1, 3, 1, false, {L, C, T, C, L}},
        // 1.2: the capacitor ahead has the compound's orientation.
        {"1.2", [] { return small_ladder({{L, S, l0}, {C, P, c0}, {T, S, l0, c0}, {C, S, c0}, {C, P, c0}}); },
         1, 3, 1, true, {L, C, C, T, C}},
        // 1.6: a series inductor paired behind, a shunt inductor paired ahead: both move.
        {"1.6", [] { return small_ladder({{C, P, c0}, {C, S, c0}, {L, S, l0}, {L, P, l0}, {C, P, c0}, {L, S, l0}}); },
         1, 3, 1, true, {C, L, C, C, L, L}},
        // 3.1 going backward: the compound at x = 3, an inductor of its orientation at b1 = 4.
        {"3.1 backward", [] { return small_ladder({{C, P, c0}, {L, P, l0}, {T, S, l0, c0}, {L, S, l0}, {C, P, c0}}); },
         3, 3, -1, true, {C, L, L, T, C}},
        // 6.2: the capacitor ahead has the compound's orientation, the one behind does not.
        {"6.2", [] { return small_ladder({{L, S, l0}, {C, P, c0}, {T, S, l0, c0}, {C, S, c0}, {C, P, c0}}); },
         6, 3, 1, true, {L, C, C, T, C}},
        // 5.1: two paired capacitors, series then shunt: both move.
        {"5.1", [] { return small_ladder({{L, S, l0}, {C, S, c0}, {C, P, c0}, {L, P, l0}, {C, S, c0}}); },
         5, 2, 1, true, {C, L, L, C, C}},
        // 1.3: compound elements at x and b1, capacitors at a1 and b2.
        {"1.3", [] { return small_ladder({{C, P, c0}, {T, P, l0, c0}, {T, S, l0, c0}, {C, S, c0}, {L, P, l0}}); },
         1, 3, 1, true, {T, C, C, T, L}},
        // 1.4: a compound element between an inductor-capacitor pair behind (other orientation)
        // and one ahead (its orientation).
        {"1.4", [] { return small_ladder({{C, P, c0}, {L, P, l0}, {T, S, l0, c0}, {L, S, l0}, {C, S, c0}, {C, P, c0}}, false); },
         1, 3, 1, true, {L, C, C, T, L, C}},
        // 1.5: two compound elements at x and a1, capacitors at b1 and a2.
        {"1.5", [] { return small_ladder({{C, S, c0}, {T, S, l0, c0}, {T, P, l0, c0}, {C, P, c0}, {L, S, l0}}); },
         1, 2, 1, true, {T, C, C, T, L}},
        // 1.7: x marked against b1, a1 unmarked and of the other kind: x moves.
        {"1.7", [] { return small_ladder({{C, P, c0}, {C, S, c0}, {L, S, l0}, {C, P, c0}, {L, S, l0}}); },
         1, 3, 1, true, {C, L, C, C, L}},
        // 1.8: a like shunt element two ahead, differently marked from a1: a1 moves.
        {"1.8", [] { return small_ladder({{L, P, l0}, {C, S, c0}, {L, P, l0}, {C, P, c0}, {L, S, l0}}); },
         1, 2, 1, true, {L, C, C, L, L}},
        // 1.9: backward at x = 2 with the like shunt element at b1 = 3.
        {"1.9", [] { return marked(small_ladder({{L, S, l0}, {C, S, c0}, {C, P, c0}, {L, P, l0}, {C, S, c0}}), 3, -1); },
         1, 2, -1, true, {C, L, C, L, C}},
        // 3.3: a paired series inductor at x and a paired shunt capacitor at a1: both move.
        {"3.3", [] { return small_ladder({{C, S, c0}, {L, S, l0}, {C, P, c0}, {L, P, l0}, {C, S, c0}}); },
         3, 2, 1, true, {L, C, L, C, C}},
        // 3.4: the inductor at x marked against b1, a1 unmarked: x moves.
        {"3.4", [] { return small_ladder({{C, P, c0}, {C, S, c0}, {L, S, l0}, {C, P, c0}, {L, S, l0}}); },
         3, 3, 1, true, {C, L, C, C, L}},
        // 3.5: capacitors at x and a2 with differently marked a1 and a2: a1 moves.
        {"3.5", [] { return small_ladder({{L, P, l0}, {C, S, c0}, {L, P, l0}, {C, P, c0}, {L, S, l0}}); },
         3, 2, 1, true, {L, C, C, L, L}},
        // 4.3: compound elements at x and b1, inductors at a1 and b2.
        {"4.3", [] { return small_ladder({{L, P, l0}, {T, P, l0, c0}, {T, S, l0, c0}, {L, S, l0}, {C, P, c0}}); },
         4, 3, 1, true, {T, L, L, T, C}},
        // 5.2: the capacitor at x marked against b1, a1 an unmarked inductor: x moves.
        {"5.2", [] { return small_ladder({{C, P, c0}, {L, S, l0}, {C, S, c0}, {L, P, l0}, {C, S, c0}}); },
         5, 3, 1, true, {C, C, L, L, C}},
        // 5.3: inductors at x and a2, differently marked a1 and a2: a1 moves.
        {"5.3", [] { return small_ladder({{C, P, c0}, {L, S, l0}, {C, P, c0}, {L, P, l0}, {C, S, c0}}); },
         5, 2, 1, true, {C, L, L, C, C}},
        // 5.4: backward at x = 2 with the like shunt inductor at b1 = 3.
        {"5.4", [] { return marked(small_ladder({{C, S, c0}, {L, S, l0}, {L, P, l0}, {C, P, c0}, {L, S, l0}}), 3, -1); },
         5, 2, -1, true, {L, C, L, C, L}},
        // 6.1: the inductor ahead has the compound's orientation, the one behind does not.
        {"6.1", [] { return small_ladder({{C, S, c0}, {L, P, l0}, {T, S, l0, c0}, {L, S, l0}, {C, P, c0}}); },
         6, 3, 1, true, {C, L, L, T, C}},
        // 1.4 is never tried at x = 2; nothing else applies there.
        {"1.4 at x = 2", [] { return small_ladder({{C, P, c0}, {T, S, l0, c0}, {L, S, l0}, {C, S, c0}, {L, P, l0}, {C, P, c0}}); },
         1, 2, 1, false, {}},
        // Forward at the last position no rule is tried.
        {"forward at the end", [] { return small_ladder({{L, S, l0}, {C, P, c0}, {T, S, l0, c0}, {C, S, c0}, {C, S, c0}}); },
         6, 5, 1, false, {}},
    };
    (void)tl;
    (void)tc;
}

class LevelRule : public ::testing::TestWithParam<rule_case> {};

TEST_P(LevelRule, ActsAsTheRuleSaysAndKeepsTheResponse)
{
    const rule_case& rc = GetParam();
    auto c = rc.make();
    const auto before = std::make_unique<circuit>(*c);
    const sweep_position at{rc.x, rc.s};
    EXPECT_EQ(apply_level_rules(*c, rc.set, at, level_pair_free(*c, at)), rc.acts);
    if (!rc.acts) {
        EXPECT_TRUE(*c == *before);
        return;
    }
    for (std::size_t i = 0; i < rc.kinds_after.size(); ++i)
        EXPECT_EQ(c->typ[i + 1], rc.kinds_after[i]) << "position " << i + 1;
    expect_same_response(*before, *c, 16);
}

INSTANTIATE_TEST_SUITE_P(Rules, LevelRule, ::testing::ValuesIn(rule_cases()),
                         [](const auto& info) {
                             std::string n = "rule_" + info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// A pair that is not free takes no rule: an attached element two positions before x.
TEST(LevelRuleFreePair, AttachedElementBlocksTheRules)
{
    auto c = small_ladder({{C, P, c0}, {C, S, c0}, {T, S, l0, c0}, {C, P, c0}, {L, S, l0}});
    c->lpas[1] = 1;
    const sweep_position at{3, 1};
    EXPECT_FALSE(level_pair_free(*c, at));
    const auto before = std::make_unique<circuit>(*c);
    EXPECT_FALSE(apply_level_rules(*c, 1, at, level_pair_free(*c, at)));
    EXPECT_TRUE(*c == *before);
    c->lpas[1] = 0;
    c->icoup[4] = 2;
    EXPECT_FALSE(level_pair_free(*c, at));
}

}  // namespace

namespace {

// Two coupled inductor pairs (mutual position of kind 56 between its self inductances) with a
// shunt capacitor between them: the capacitor's inductor neighbours belong to the pairs, so the
// merging leaves them apart, and no sweep pair is formed with a self inductance.
std::unique_ptr<circuit> coupled_pairs_ladder()
{
    constexpr std::uint8_t M = circuit::merged;
    return small_ladder({{C, P, c0}, {L, P, l0 / 4}, {M, S, l0 / 12}, {L, P, l0 / 8}, {C, P, c0},
                         {L, P, l0 / 8}, {M, S, l0 / 12}, {L, P, l0 / 4}, {C, P, c0}});
}

TEST(CoupledInductorPairs, MergingLeavesTheSelfInductancesApart)
{
    auto c = coupled_pairs_ladder();
    const auto before = std::make_unique<circuit>(*c);
    c->merge_like_neighbours();
    EXPECT_EQ(c->nele, 9);
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(c->siz[i], before->siz[i]) << i;
    expect_same_response(*before, *c, 16);
}

TEST(CoupledInductorPairs, SelfInductancesAreNotFreePairs)
{
    auto c = coupled_pairs_ladder();
    for (int x : {1, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_FALSE(level_pair_free(*c, {x, 1})) << x;
    auto plain = capacitor_pi_ladder();
    EXPECT_TRUE(level_pair_free(*plain, {3, 1}));
}

}  // namespace
