// Whole-ladder transforms on small ladders: impedance scaling, the dual ladder, the tail
// append, the symmetry mark and copy, the compound-pair ordering and the neighbour merging.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "circuit/circuit.h"
#include "ladder_fixtures.h"
#include "synth/tail_append.h"

namespace synth_test {
// This file's own names, apart from those of the other tests compiled with it.
namespace transforms_test_file {
namespace {

constexpr std::uint8_t Cp = circuit::capacitor, Lp = circuit::inductor, Rs = circuit::resistor,
                       Tk = circuit::compound, Se = circuit::series, Sh = circuit::shunt;

// Relative closeness in units of rounding.
::testing::AssertionResult close(long double got, long double want, long double k)
{
    if (std::fabs(got - want) <= k * eps * std::fabs(want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << got << " is not " << want << " within " << k << " eps";
}

circuit plain(std::initializer_list<std::tuple<std::uint8_t, std::uint8_t, long double>> parts)
{
    circuit c;
    c.rg = 1;
    c.rl = 1;
    c.param.cutfr = 1;
    int i = 0;
    for (auto [t, o, v] : parts) {
        ++i;
        c.typ[i] = t;
        c.ori[i] = o;
        if (t == Tk) {
            c.tl[i] = v;
            c.tc[i] = 1.0L / v;
        } else {
            c.siz[i] = v;
        }
    }
    c.nele = i;
    return c;
}

// ---- Impedance scaling ---------------------------------------------------------------------

TEST(ScaleImpedance, ScalesEveryKindAndBothTerminations)
{
    circuit c = plain({{Lp, Se, 1e-3L}, {Cp, Sh, 1e-3L}, {Rs, Se, 0.1L}});
    c.scale_impedance(50.0L);
    EXPECT_TRUE(close(c.siz[1], 0.05L, 2));
    EXPECT_TRUE(close(c.siz[2], 2e-5L, 2));
    EXPECT_TRUE(close(c.siz[3], 5.0L, 2));
    EXPECT_EQ(c.rg, 50.0L);
    EXPECT_EQ(c.rl, 50.0L);
}

TEST(ScaleImpedance, UnitFactorLeavesEveryBit)
{
    circuit c = build({"b5", butterworth_g(5), form::bandstop_tanks});
    const circuit before = c;
    c.scale_impedance(1.0L);
    EXPECT_TRUE(c == before);
}

TEST(ScaleImpedance, SecondTankFollowsItsFlag)
{
    circuit c = plain({{Tk, Se, 2.0L}, {Tk, Sh, 3.0L}});
    c.tl2[1] = c.tl2[2] = 5.0L;
    c.tc2[1] = c.tc2[2] = 7.0L;
    c.ltank2[2] = 1;
    c.scale_impedance(4.0L);
    EXPECT_EQ(c.tl2[1], 5.0L);
    EXPECT_EQ(c.tc2[1], 7.0L);
    EXPECT_EQ(c.tl2[2], 20.0L);
    EXPECT_EQ(c.tc2[2], 1.75L);
    EXPECT_EQ(c.tl[1], 8.0L);
    EXPECT_EQ(c.tc[1], 0.125L);
}

TEST(ScaleImpedance, OtherKindsKeepTheirValueButNotTheirExtras)
{
    circuit c = plain({{circuit::merged, Se, 3.0L}});
    c.typ[1] = circuit::unset;
    c.lpas[1] = 1;
    c.pastyp[1] = Cp;
    c.passiz[1] = 8.0L;
    c.scale_impedance(2.0L);
    EXPECT_EQ(c.siz[1], 3.0L);
    EXPECT_EQ(c.passiz[1], 4.0L);
}

TEST(ScaleImpedance, SharedExtraEntryIsScaledOnce)
{
    // Three positions refer to one bridging element: it is one element and changes once.
    circuit c = plain({{Lp, Se, 1.0L}, {Cp, Sh, 1.0L}, {Lp, Se, 1.0L}});
    for (int i = 1; i <= 3; ++i) {
        c.ipas[i] = 1;
        c.icr[i] = 0;
    }
    c.xpastyp[0] = Lp;
    c.xpassiz[0] = 3.0L;
    c.scale_impedance(10.0L);
    EXPECT_EQ(c.xpassiz[0], 30.0L);
}

TEST(ScaleImpedance, EmptyLadderScalesOnlyTerminations)
{
    circuit c;
    c.nele = 0;
    c.rg = 2;
    c.rl = 3;
    c.scale_impedance(5.0L);
    EXPECT_EQ(c.rg, 10.0L);
    EXPECT_EQ(c.rl, 15.0L);
}

TEST(ScaleImpedance, ThereAndBackRestoresValues)
{
    circuit c = build({"c5", chebyshev_g(5, 0.5L), form::bandstop_tanks});
    const circuit before = c;
    c.scale_impedance(7.3L);
    c.scale_impedance(1.0L / 7.3L);
    for (int i = 1; i <= c.nele; ++i) {
        EXPECT_TRUE(close(c.tl[i], before.tl[i], 4));
        EXPECT_TRUE(close(c.tc[i], before.tc[i], 4));
    }
}

// ---- Dual ladder ---------------------------------------------------------------------------

TEST(MakeDual, ZeroLoadLeavesEveryBit)
{
    circuit c = build({"b3", butterworth_g(3)});
    c.rl = 0;
    const circuit before = c;
    c.make_dual(false);
    EXPECT_TRUE(c == before);
}

struct dual_case {
    const char* name;
    std::uint8_t typ, ori;
    long double value;
    bool unscaled;
    std::uint8_t want_typ, want_ori;
    long double want;
};

class MakeDualCases : public ::testing::TestWithParam<dual_case> {};

TEST_P(MakeDualCases, TurnsKindOrientationAndValue)
{
    const dual_case& k = GetParam();
    circuit c = plain({{k.typ, k.ori, k.value}});
    c.rl = 50;
    c.rg = 25;
    c.make_dual(k.unscaled);
    EXPECT_EQ(c.typ[1], k.want_typ);
    EXPECT_EQ(c.ori[1], k.want_ori);
    EXPECT_TRUE(close(c.siz[1], k.want, 2));
    EXPECT_EQ(c.rl, 50.0L);
    EXPECT_TRUE(close(c.rg, k.unscaled ? 0.04L : 100.0L, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Elements, MakeDualCases,
    ::testing::Values(dual_case{"SeriesCapacitor", Cp, Se, 1e-9L, false, Lp, Sh, 2.5e-6L},
                      dual_case{"ShuntInductor", Lp, Sh, 1e-6L, false, Cp, Se, 4e-10L},
                      dual_case{"Resistor", Rs, Se, 4.0L, false, Rs, Sh, 625.0L},
                      dual_case{"UnscaledCapacitor", Cp, Se, 1e-9L, true, Lp, Sh, 1e-9L},
                      dual_case{"UnscaledResistor", Rs, Sh, 4.0L, true, Rs, Se, 0.25L}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MakeDual, CompoundExchangesItsParts)
{
    circuit c = plain({{Tk, Sh, 1e-6L}});
    c.tc[1] = 1e-9L;
    c.tr[1] = 0;
    c.rl = 50;
    c.make_dual(false);
    EXPECT_EQ(c.typ[1], Tk);
    EXPECT_EQ(c.ori[1], Se);
    EXPECT_TRUE(close(c.tl[1], 2.5e-6L, 2));
    EXPECT_TRUE(close(c.tc[1], 4e-10L, 2));
    EXPECT_EQ(c.tr[1], 0.0L);
}

TEST(MakeDual, GroupsStayAsTheyAre)
{
    for (bool coupled : {false, true}) {
        circuit c = plain({{Lp, Se, 1}, {Cp, Sh, 2}, {Lp, Se, 3}, {Cp, Sh, 4}, {Lp, Se, 5},
                           {Cp, Sh, 6}});
        if (coupled)
            c.icoup[3] = 1;
        else
            c.lpas[3] = 1;
        const circuit before = c;
        c.make_dual(false);
        const int last_kept = coupled ? 4 : 5;
        for (int i = 1; i <= 6; ++i) {
            const bool kept = i >= 3 && i <= last_kept;
            EXPECT_EQ(c.typ[i] == before.typ[i], kept) << i;
            EXPECT_EQ(c.ori[i] == before.ori[i], kept) << i;
        }
    }
}

// ---- Tail append ---------------------------------------------------------------------------

struct tail_setup {
    circuit source;
    std::array<circuit, 6> work;
    std::array<circuit*, tail_target_count> places{};

    tail_setup()
    {
        source = plain({{Lp, Se, 1}, {Cp, Sh, 2}, {Lp, Se, 3}, {Cp, Sh, 4}, {Lp, Se, 5}});
        source.npas = 1;
        for (int k = 0; k < 6; ++k) {
            work[k] = plain({{Cp, Sh, 10.0L + k}});
            work[k].val = 1;
            work[k].npas = 7;
        }
        for (int t = 0; t < tail_target_count; ++t)
            places[t] = &work[t % 6];
    }
};

TEST(AppendCircuitTail, EachDistinctCircuitOnce)
{
    tail_setup s;
    append_circuit_tail(s.source, s.places, 3);
    for (int k = 0; k < 6; ++k) {
        ASSERT_EQ(s.work[k].nele, 4) << k;
        EXPECT_EQ(s.work[k].siz[2], 3.0L);
        EXPECT_EQ(s.work[k].siz[4], 5.0L);
        EXPECT_EQ(s.work[k].typ[3], Cp);
        EXPECT_EQ(s.work[k].npas, 1);  // every circuit fills one of the first eight places
    }
}

TEST(AppendCircuitTail, StartZeroOrInvalidFirstTargetOnlyCopiesTheSectionCount)
{
    for (bool invalid : {false, true}) {
        tail_setup s;
        if (invalid)
            s.work[0].val = 0;
        append_circuit_tail(s.source, s.places, invalid ? 2 : 0);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(s.work[k].nele, 1);
            EXPECT_EQ(s.work[k].npas, 1);
        }
    }
}

TEST(AppendCircuitTail, LaterPlacesKeepTheirSectionCount)
{
    tail_setup s;
    std::array<circuit, tail_target_count> own;
    for (int t = 0; t < tail_target_count; ++t) {
        own[t] = plain({{Cp, Sh, 1}});
        own[t].npas = 9;
        s.places[t] = &own[t];
    }
    own[0].val = 1;
    append_circuit_tail(s.source, s.places, 6);  // count + 1: an empty tail
    for (int t = 0; t < tail_target_count; ++t) {
        EXPECT_EQ(own[t].npas, t < 8 ? 1 : 9) << t;
        EXPECT_EQ(own[t].nele, 1) << t;
    }
}

TEST(AppendCircuitTail, CapacityBoundary)
{
    tail_setup s;
    s.work[0].nele = 46;  // 46 + 3 = 49: fits
    s.work[1].nele = 47;  // 47 + 3 = 50: left alone
    s.work[2].nele = -1;  // no circuit in the slot: left alone
    append_circuit_tail(s.source, s.places, 3);
    EXPECT_EQ(s.work[0].nele, 49);
    EXPECT_EQ(s.work[0].siz[49], 5.0L);
    EXPECT_EQ(s.work[1].nele, 47);
    EXPECT_EQ(s.work[2].nele, -1);
}

TEST(AppendCircuitTail, StartOutsideTheSourceAppendsNothing)
{
    for (int start : {-2, 7, 100}) {
        tail_setup s;
        append_circuit_tail(s.source, s.places, start);
        EXPECT_EQ(s.work[3].nele, 1) << start;
    }
}

TEST(AppendCircuitTail, KeepsTheTargetsOwnBalancedAndCouplingData)
{
    tail_setup s;
    s.source.lbal[1] = 1;
    s.source.bsiz[1] = 99;
    s.work[0].bsiz[2] = 7;
    s.work[0].xcoup[2] = 1;
    append_circuit_tail(s.source, s.places, 1);
    EXPECT_EQ(s.work[0].nele, 6);
    EXPECT_EQ(s.work[0].siz[2], 1.0L);
    EXPECT_EQ(s.work[0].bsiz[2], 7.0L);
    EXPECT_EQ(s.work[0].xcoup[2], 1);
    EXPECT_EQ(s.work[0].lbal[2], 0);
}

// ---- Symmetry ------------------------------------------------------------------------------

circuit terminated(circuit c)
{
    c.rg = c.rl = 50;
    c.param.prg = c.param.prl = 50;
    c.param.npass = 0;
    c.ntabzs = c.ntabzl = -1;
    return c;
}

TEST(MarkSymmetric, TerminationsDecide)
{
    const circuit base = terminated(build({"b5", butterworth_g(5)}));
    struct { const char* what; void (*change)(circuit&); bool want; } cases[] = {
        {"equal", [](circuit&) {}, true},
        {"within 1e-5", [](circuit& c) { c.rl = c.rg * (1 + 5e-6L); }, true},
        {"1e-4 apart", [](circuit& c) { c.rl = c.rg * (1 + 1e-4L); }, false},
        {"source table", [](circuit& c) { c.ntabzs = 0; }, false},
        {"load table", [](circuit& c) { c.ntabzl = 3; }, false},
        {"complex terminations", [](circuit& c) { c.lzmode = 1; }, false},
        {"multi-band", [](circuit& c) { c.param.npass = 2; }, false},
        {"no design load", [](circuit& c) { c.param.prl = 0; }, false},
    };
    for (const auto& k : cases) {
        circuit c = base;
        k.change(c);
        c.mark_symmetric();
        EXPECT_EQ(c.lsym, k.want ? 1 : 0) << k.what;
    }
}

TEST(MarkSymmetric, ElementsDecide)
{
    circuit odd = terminated(build({"b5", butterworth_g(5)}));
    odd.mark_symmetric();
    EXPECT_EQ(odd.lsym, 1);
    odd.siz[4] *= 1.001L;
    odd.mark_symmetric();
    EXPECT_EQ(odd.lsym, 0);

    circuit one = terminated(plain({{Cp, Sh, 1}}));
    one.mark_symmetric();
    EXPECT_EQ(one.lsym, 1);

    // Two equal elements without a pair mark are not symmetric; a resonator pair is.
    circuit two = terminated(plain({{Cp, Sh, 1}, {Cp, Sh, 1}}));
    two.mark_symmetric();
    EXPECT_EQ(two.lsym, 0);
    circuit pair = terminated(plain({{Cp, Se, 1}, {Lp, Se, 1}}));
    pair.mark_symmetric();
    EXPECT_EQ(pair.lsym, 1);

    // Mirrored series elements of different kinds pass; mirrored shunt ones do not.
    circuit series_kinds = terminated(plain({{Lp, Se, 1}, {Cp, Sh, 2}, {Cp, Se, 1}}));
    series_kinds.mark_symmetric();
    EXPECT_EQ(series_kinds.lsym, 1);
    circuit shunt_kinds = terminated(plain({{Lp, Sh, 1}, {Cp, Se, 2}, {Cp, Sh, 1}}));
    shunt_kinds.mark_symmetric();
    EXPECT_EQ(shunt_kinds.lsym, 0);

    // A resonator pair stored C-L on the left and L-C on the right.
    circuit mirrored = terminated(
        plain({{Cp, Se, 2}, {Lp, Se, 3}, {Cp, Sh, 5}, {Lp, Se, 3}, {Cp, Se, 2}}));
    mirrored.mark_symmetric();
    EXPECT_EQ(mirrored.lsym, 1);
}

TEST(Symmetrize, CopiesOrAveragesTheHalves)
{
    circuit c = terminated(plain({{Cp, Sh, 1.0L}, {Lp, Se, 2.0L}, {Cp, Sh, 3.0L},
                                  {Lp, Se, 2.0L}, {Cp, Sh, 1.0L}}));
    c.mark_symmetric();
    ASSERT_EQ(c.lsym, 1);
    c.siz[5] = 1.000001L;
    c.siz[4] = 2.000002L;

    circuit first = c, second = c, both = c, mean = c;
    first.symmetrize(true, false);
    EXPECT_EQ(first.siz[5], 1.0L);
    EXPECT_EQ(first.siz[4], 2.0L);
    both.symmetrize(true, true);
    EXPECT_EQ(both.siz[5], 1.0L);
    second.symmetrize(false, true);
    EXPECT_EQ(second.siz[1], 1.000001L);
    EXPECT_EQ(second.siz[2], 2.000002L);
    mean.symmetrize(false, false);
    EXPECT_EQ(mean.siz[1], mean.siz[5]);
    EXPECT_TRUE(close(mean.siz[1], 1.0000005L, 2));

    circuit off = c;
    off.lsym = 0;
    const circuit before = off;
    off.symmetrize(true, false);
    EXPECT_TRUE(off == before);
}

TEST(Symmetrize, EvenLadderLeavesAPairedMiddle)
{
    circuit c = terminated(plain({{Cp, Sh, 1.0L}, {Cp, Se, 2.0L}, {Lp, Se, 3.0L},
                                  {Cp, Sh, 1.0L}}));
    c.mark_symmetric();
    ASSERT_EQ(c.lsym, 1);
    c.siz[3] = 7.0L;
    c.symmetrize(true, false);
    EXPECT_EQ(c.siz[2], 2.0L);
    EXPECT_EQ(c.siz[3], 7.0L);
}

TEST(Symmetrize, KeepsTheResponseOfASymmetricLadder)
{
    for (const fixture& f : standard_fixtures()) {
        circuit c = terminated(build(f));
        c.mark_symmetric();
        if (!c.lsym)
            continue;
        const circuit before = c;
        c.symmetrize(false, true);
        SCOPED_TRACE(f.name);
        expect_same_s21(before, c, 1024);
    }
}

// ---- Compound-pair ordering and merging -----------------------------------------------------

TEST(OrderElementPairs, CountsAndOrders)
{
    circuit none = plain({{Lp, Se, 1}, {Cp, Sh, 1}});
    const circuit before = none;
    EXPECT_EQ(none.order_element_pairs(true), 0);
    EXPECT_TRUE(none == before);

    // Equal frequencies: swapped when descending order is asked for, kept for ascending.
    for (bool ascending : {true, false}) {
        circuit c = plain({{Tk, Se, 2.0L}, {Tk, Se, 3.0L}});
        c.wo[1] = c.wo[2] = 5;
        c.tc[1] = 11;
        EXPECT_EQ(c.order_element_pairs(ascending), 1);
        EXPECT_EQ(c.tl[1], ascending ? 2.0L : 3.0L);
        EXPECT_EQ(c.tc[2], ascending ? 1.0L / 3.0L : 11.0L);
    }

    // A run of three: the first two are compared; the first and the third are counted.
    circuit run = plain({{Tk, Se, 1.0L}, {Tk, Se, 2.0L}, {Tk, Se, 3.0L}});
    run.wo[1] = 9;
    run.wo[2] = 4;
    run.wo[3] = 1;
    EXPECT_EQ(run.order_element_pairs(true), 2);
    EXPECT_EQ(run.tl[1], 2.0L);
    EXPECT_EQ(run.tl[2], 1.0L);
    EXPECT_EQ(run.tl[3], 3.0L);

    // A partner mark within two positions before a tank: neither counted nor ordered.
    circuit marked = plain({{Cp, Sh, 1}, {Lp, Se, 1}, {Tk, Se, 1.0L}, {Tk, Se, 2.0L}});
    marked.lpas[1] = 1;
    marked.pastyp[1] = Cp;  // a partner of the element's own kind: no collapsed group
    marked.wo[3] = 9;
    marked.wo[4] = 1;
    EXPECT_EQ(marked.order_element_pairs(true), 1);
    EXPECT_EQ(marked.tl[3], 1.0L);
}

TEST(MergeLikeNeighbours, PairsTriplesAndFlanks)
{
    circuit shunt = plain({{Cp, Sh, 2.0L}, {Cp, Sh, 3.0L}});
    shunt.merge_like_neighbours();
    ASSERT_EQ(shunt.nele, 1);
    EXPECT_EQ(shunt.siz[1], 5.0L);

    circuit series = plain({{Cp, Se, 2.0L}, {Cp, Se, 3.0L}});
    series.merge_like_neighbours();
    ASSERT_EQ(series.nele, 1);
    EXPECT_TRUE(close(series.siz[1], 1.2L, 2));

    circuit cancel = plain({{Lp, Sh, 9.0L}, {Cp, Sh, 2.0L}, {Cp, Sh, -2.0L}});
    cancel.merge_like_neighbours();
    EXPECT_EQ(cancel.nele, 1);

    circuit flanks = plain({{Lp, Se, 1.0L}, {Cp, Se, 2.0L}, {Tk, Se, 5.0L}, {Cp, Se, 3.0L},
                            {Lp, Se, 4.0L}});
    flanks.merge_like_neighbours();
    ASSERT_EQ(flanks.nele, 3);
    EXPECT_EQ(flanks.siz[1], 5.0L);
    EXPECT_TRUE(close(flanks.siz[2], 1.2L, 2));
    EXPECT_EQ(flanks.typ[3], Tk);

    circuit one = plain({{Cp, Sh, 2.0L}});
    one.merge_like_neighbours();
    EXPECT_EQ(one.nele, 1);
    EXPECT_EQ(one.siz[1], 2.0L);
}

TEST(MergeLikeNeighbours, KeepsTheResponse)
{
    // A ladder with split like elements and L-C-L triples joins them into fewer elements.
    circuit c = build({"c5", chebyshev_g(5, 0.5L)});
    circuit split = c;
    // Split every shunt capacitor into two halves side by side.
    for (int i = split.nele; i >= 1; --i) {
        if (split.typ[i] != Cp)
            continue;
        ASSERT_TRUE(split.shift_elements(i, -1));
        split.siz[i] = split.siz[i + 1] = c.siz[(i + 1) / 2] / 2;
    }
    const circuit before = split;
    split.merge_like_neighbours();
    EXPECT_LT(split.nele, before.nele);
    expect_same_s21(before, split, 1024);
}

// ---- Position swaps keep tanks whole ------------------------------------------------------

TEST(SwapWithNeighbour, CompoundCodeTravelsWithItsTank)
{
    for (const fixture& f : standard_fixtures()) {
        circuit c = build(f);
        // Pair every position with its neighbour, tanks included (a tank with a resistance
        // takes part in pairs), and swap each pair.
        for (int p = 1; p < c.nele; ++p) {
            circuit d = c;
            if (d.typ[p] == Tk)
                d.tr[p] = 1;
            if (d.typ[p + 1] == Tk)
                d.tr[p + 1] = 1;
            d.ires[p] = 1;
            d.ires[p + 1] = -1;
            ASSERT_TRUE(d.swap_with_neighbour(p));
            SCOPED_TRACE(f.name + " at " + std::to_string(p));
            for (int q : {p, p + 1}) {
                const int from = q == p ? p + 1 : p;
                EXPECT_EQ(d.typ[q], c.typ[from]);
                if (d.typ[q] == Tk) {
                    EXPECT_EQ(d.tl[q], c.tl[from]);
                    EXPECT_EQ(d.tc[q], c.tc[from]);
                }
            }
        }
    }
}

}  // namespace
}  // namespace transforms_test_file
}  // namespace synth_test
