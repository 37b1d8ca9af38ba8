// Re-levelling of the input impedance of a diplexer channel's two ladders, on hand-built ladders:
// the position search, and the magnitude of the input impedance at the channel frequency brought
// back to its reference by analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "synth/diplexer_relevel.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace diplexer_relevel_test_file {

namespace {

constexpr long double eps = std::numeric_limits<long double>::epsilon();

// A ladder from the source end: kinds 'L', 'C' (and '5' a compound element), orientations 's'
// series, 'p' shunt, values from `values` in turn; `pairs` lists the first positions of linked
// pairs (ires +1 / -1).
circuit ladder(const std::string& kinds, const std::string& orientation, std::initializer_list<int> pairs = {})
{
    circuit c;
    c.nele = static_cast<int>(kinds.size());
    const long double values[] = {0.7L, 1.3L, 0.45L, 2.1L, 0.9L, 1.6L, 0.6L, 1.1L, 0.8L, 1.9L};
    for (int i = 1; i <= c.nele; ++i) {
        const char k = kinds[i - 1];
        c.typ[i] = k == 'L' ? circuit::inductor : k == 'C' ? circuit::capacitor : circuit::compound;
        c.ori[i] = orientation[i - 1] == 's' ? circuit::series : circuit::shunt;
        c.siz[i] = values[(i - 1) % 10];
        if (k == '5') {
            c.tl[i] = 0.5L;
            c.tc[i] = 0.8L;
        }
    }
    for (int p : pairs) {
        c.ires[p] = 1;
        c.ires[p + 1] = -1;
    }
    c.val = 1;
    c.nores = 1;
    c.rg = c.rl = 1;
    c.param.prg = 1;
    c.param.prl = 1;
    c.param.bw1 = 0.8;
    c.param.diplex = 1;
    return c;
}

long double zin(const circuit& c)
{
    return abs(c.input_impedance_at(c.param.bw1));
}

TEST(DiplexerRelevel, PositionSearch)
{
    struct search_case {
        const char* name;
        std::string kinds, orientation;
        int want;
    };
    const search_case cases[] = {
        {"CapacitorTriple", "CCCLL", "pspsp", 2},
        {"LaterTriple", "LCCCL", "spsps", 3},
        {"SameOrientationIsNoTriple", "CCCLL", "ppsps", 0},
        {"AlternatingKinds", "LCLCL", "spsps", 0},
        {"InductorTriple", "LLLCC", "spsps", 2},
        {"TripleEndingAtTheLoad", "LCLLL", "spsps", 4},
    };
    for (const search_case& s : cases) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(diplexer_relevel_position(ladder(s.kinds, s.orientation)), s.want);
    }
    // A partner element beside the triple, or a coupled inductor, rules the position out.
    circuit c = ladder("CCCLL", "pspsp");
    c.lpas[3] = 1;
    EXPECT_EQ(diplexer_relevel_position(c), 0);
    circuit l = ladder("LLLCC", "spsps");
    l.icoup[1] = 3;
    EXPECT_EQ(diplexer_relevel_position(l), 0);
    circuit m = ladder("LLLLC", "spsps");
    m.typ[4] = 56;
    EXPECT_EQ(diplexer_relevel_position(m), 0);
}

// After a change of level, the re-levelling brings |Zin| at the channel frequency back to the
// reference for both ladders, and both end with the design source resistance.
TEST(DiplexerRelevel, BringsTheInputImpedanceBackToItsReference)
{
    struct level_case {
        const char* name;
        int itype;
        std::string kinds, dual_kinds, orientation, dual_orientation;
        long double change;
    };
    const level_case cases[] = {
        {"AllPoleTriple", 2, "CCCLLL", "LLLCCC", "pspsps", "spspsp", 1.7L},
        {"AllPoleTripleLower", 3, "CCCLLL", "LLLCCC", "pspsps", "spspsp", 0.4L},
        {"AllPoleNoTriple", 2, "CCLLCC", "CCLLCC", "pspsps", "pspsps", 2.5L},
        {"EllipticAtTwo", 6, "CCLLCC", "LCCLLC", "pspsps", "spspsp", 1.9L},
    };
    for (const level_case& l : cases) {
        SCOPED_TRACE(l.name);
        circuit c = ladder(l.kinds, l.orientation);
        circuit d = ladder(l.dual_kinds, l.dual_orientation);
        c.param.itype = c.param.itypes = d.param.itype = d.param.itypes = l.itype;
        const diplexer_reference ref = take_diplexer_reference(c, d);
        EXPECT_EQ(ref.zin_ref, zin(c));
        EXPECT_EQ(ref.zin_ref_dual, zin(d));
        // The termination steps change the level of both ladders.
        c.rescale_elements(l.change, true);
        d.rescale_elements(l.change, true);
        c.rl = d.rl = 1;
        c.rg = d.rg = 3;
        ASSERT_GT(std::fabs(zin(c) / ref.zin_ref - 1), 1e-3L);
        relevel_diplexer_ladders(c, d, ref);
        EXPECT_LE(std::fabs(zin(c) / ref.zin_ref - 1), 256 * eps);
        EXPECT_LE(std::fabs(zin(d) / ref.zin_ref_dual - 1), 256 * eps);
        EXPECT_EQ(c.rg, 1);
        EXPECT_EQ(d.rg, 1);
        EXPECT_EQ(c.val, 1);
        EXPECT_EQ(d.val, 1);
    }
}

// Kinds alternating along the whole ladder leave no like elements for the transformation: the
// level stays changed, and both ladders are marked invalid (the sources are still set).
TEST(DiplexerRelevel, LadderWithoutLikeElementsIsMarkedInvalid)
{
    circuit c = ladder("CLCLCL", "pspsps");
    circuit d = ladder("LCLCLC", "spspsp");
    const diplexer_reference ref = take_diplexer_reference(c, d);
    c.rescale_elements(1.8L, true);
    d.rescale_elements(1.8L, true);
    c.rl = d.rl = 1;
    c.rg = d.rg = 3;
    const long double before = zin(c);
    relevel_diplexer_ladders(c, d, ref);
    EXPECT_EQ(zin(c), before);
    EXPECT_EQ(c.val, 0);
    EXPECT_EQ(d.val, 0);
    EXPECT_EQ(c.rg, 1);
    EXPECT_EQ(d.rg, 1);
}

// A reference of 0 gives no factor: the ladders stay as they are, the sources are set.
TEST(DiplexerRelevel, ZeroReferenceLeavesTheLadders)
{
    circuit c = ladder("CCCLLL", "pspsps");
    circuit d = ladder("LLLCCC", "spspsp");
    c.rg = d.rg = 3;
    const circuit c0 = c, d0 = d;
    relevel_diplexer_ladders(c, d, diplexer_reference{0, 0});
    c.rg = c0.rg;
    d.rg = d0.rg;
    EXPECT_TRUE(c == c0);
    EXPECT_TRUE(d == d0);
}

// Elliptic channels of LC pairs (positions 1-2, 3-4, 5-6 linked): the end pairs are exchanged so
// that like elements meet at positions 2 and 3 of both ladders, where the transformation is made.
// Exchanging position 3 on a test of positions 2 and 4 does not bring them together: after the
// first exchange position 2 holds a capacitor and position 3 still an inductor, and the
// transformation at 2 has no like neighbour. Both ladders therefore take the test of the
// positions 3 and 4 they exchange.
TEST(DiplexerRelevel, EllipticPairLaddersMeetTheirReference)
{
    struct pair_case {
        const char* name;
        std::string kinds, orientation;
    };
    const pair_case cases[] = {
        {"ShuntFirst", "CLLCCL", "ppsspp"},
        {"SeriesFirst", "CLLCCL", "sspps" "s"},
        {"NoExchangeNeeded", "LCLCCL", "ppsspp"},
    };
    for (const pair_case& p : cases) {
        SCOPED_TRACE(p.name);
        circuit c = ladder(p.kinds, p.orientation, {1, 3, 5});
        circuit d = ladder(p.kinds, p.orientation, {1, 3, 5});
        c.param.itype = d.param.itype = 6;
        c.param.itypes = d.param.itypes = 6;
        const diplexer_reference ref = take_diplexer_reference(c, d);
        for (circuit* x : {&c, &d}) {
            x->rescale_elements(2.2L, true);
            x->rl = 1;
        }
        const circuit scaled = c;
        relevel_diplexer_ladders(c, d, ref);
        EXPECT_LE(std::fabs(zin(c) / ref.zin_ref - 1), 256 * eps);
        EXPECT_LE(std::fabs(zin(d) / ref.zin_ref_dual - 1), 256 * eps);
        // An exact change of level: the input impedance is the scaled ladder's times one real
        // factor at every frequency.
        const long double X = ref.zin_ref / zin(scaled);
        for (long double w : {0.3L, 0.8L, 1.7L, 4.0L}) {
            const complexl r = c.input_impedance_at(w) / scaled.input_impedance_at(w);
            EXPECT_LE(std::fabs(r.re - X), 1024 * eps * X) << static_cast<double>(w);
            EXPECT_LE(std::fabs(r.im), 1024 * eps * X) << static_cast<double>(w);
        }
        if (p.kinds == "CLLCCL") {
            // The other test leaves an inductor at 3 beside the capacitor moved to 2: no like
            // neighbour, the transformation is refused.
            circuit other = scaled;
            other.swap_with_neighbour(2);
            ASSERT_EQ(other.typ[2], circuit::capacitor);
            ASSERT_EQ(other.typ[3], circuit::inductor);
            int q = 2;
            EXPECT_FALSE(other.apply_impedance_transform(std::sqrt(ref.zin_ref / zin(other)), q, 0));
            EXPECT_GT(std::fabs(zin(other) / ref.zin_ref - 1), 1e-3L);
        }
    }
}

}  // namespace

}  // namespace diplexer_relevel_test_file
