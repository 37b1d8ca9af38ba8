// The coupled-resonator variants of a synthesised ladder: the normalised element table, the first
// pass over the three transform modes and the second pass with the mirrored source, with a
// transform double that records its calls and fails where told, and with the real transform on a
// band-pass prototype.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "synth/coupled_resonator_variants.h"
#include "synth/coupled_resonators.h"
#include "synth/ladder_fixtures.h"

namespace {

struct call {
    int mode;
    long double rg;
};

// The transform double: call k (from 1) fails when it is in `failing`; every call writes a mark
// (the call number) into the element counts of the six circuits it is given and sets `val` as a
// real transform would (1 on success; a failed call leaves half-built forms marked invalid).
std::vector<call> calls;
std::set<int> failing;

bool recording_transform(circuit& proto, circuit& f1, circuit& f2, circuit& f3, circuit& f4, circuit& t3,
                         circuit& t4, double, int mode)
{
    calls.push_back({mode, proto.rg});
    const int k = static_cast<int>(calls.size());
    const bool ok = failing.count(k) == 0;
    for (circuit* f : {&f1, &f2, &f3, &f4}) {
        f->nele = 100 * k;
        f->val = ok ? 1 : 0;
    }
    if (ok)
        for (circuit* t : {&t3, &t4}) {
            t->nele = 100 * k + 1;
            t->val = 1;
        }
    return ok;
}

struct places_fixture {
    std::vector<std::unique_ptr<circuit>> c;
    coupled_resonator_places p{};
    places_fixture()
    {
        for (int i = 0; i < 18; ++i) c.push_back(std::make_unique<circuit>());
        for (int m = 0; m < 3; ++m) {
            for (int k = 0; k < 4; ++k) p.forms[m][k] = c[6 * m + k].get();
            for (int k = 0; k < 2; ++k) p.targets[m][k] = c[6 * m + 4 + k].get();
        }
    }
};

circuit ladder_with_source(long double rg, long double rl)
{
    circuit c;
    c.nele = 3;
    c.typ[1] = circuit::capacitor;
    c.ori[1] = circuit::shunt;
    c.typ[2] = circuit::compound;
    c.ori[2] = circuit::series;
    c.tl[2] = 2;
    c.tc[2] = 3;
    c.typ[3] = circuit::inductor;
    c.ori[3] = circuit::series;
    c.siz[1] = 0.5L;
    c.siz[3] = 1.5L;
    c.rg = rg;
    c.rl = rl;
    return c;
}

TEST(CoupledResonatorVariants, ElementTable)
{
    circuit c = ladder_with_source(3, 2);
    fill_normalised_element_table(c);
    EXPECT_EQ(c.Gn, 3);
    EXPECT_EQ(c.Gx[0], 1.5);
    EXPECT_EQ(c.Gx[1], 0.5);
    EXPECT_EQ(c.Gx[2], -1.0);
    EXPECT_EQ(c.Gx[3], 1.5);
    EXPECT_EQ(c.Gx[4], 1.0);
    // A series compound element: its inductance in Gxc, its capacitance in Gxl.
    EXPECT_EQ(c.Gxc[2], 2.0);
    EXPECT_EQ(c.Gxl[2], 3.0);
    EXPECT_EQ(c.Gxc[1], -1.0);
    c.ori[2] = circuit::shunt;
    fill_normalised_element_table(c);
    EXPECT_EQ(c.Gxc[2], 3.0);
    EXPECT_EQ(c.Gxl[2], 2.0);
    circuit empty = ladder_with_source(1, 1);
    empty.nele = 0;
    fill_normalised_element_table(empty);
    EXPECT_EQ(empty.Gn, 0);
    EXPECT_EQ(empty.Gx[1], 1.0);
}

struct pass_case {
    const char* name;
    bool second_pass;
    std::set<int> failing;
    // The call whose circuits end in each place (0: untouched, -1: left invalid by the first
    // pass), per mode: first form, second form, third form, fourth form, target 3, target 4.
    int want[3][6];
    int call_count;
};

// Marks written by call k: 100 k into the forms, 100 k + 1 into the targets.
TEST(CoupledResonatorVariants, PassesReplaceOnlyWhatASuccessfulCallBuilt)
{
    const pass_case cases[] = {
        {"FirstPassOnly", false, {}, {{1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3}}, 3},
        {"SecondPass", true, {}, {{4, 1, 4, 1, 4, 1}, {5, 2, 5, 2, 5, 2}, {6, 3, 6, 3, 6, 3}}, 6},
        // A failed second-pass mode 0 keeps every first-pass circuit, and no further call is made.
        {"SecondPassFailsAtOnce", true, {4}, {{1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3}}, 4},
        {"SecondPassFailsInMode1", true, {5}, {{4, 1, 4, 1, 4, 1}, {2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3}}, 5},
        // First-pass mode 0 fails: all invalid, no second pass.
        {"FirstPassFails", true, {1}, {{-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}}, 1},
        // First-pass mode 1 fails: all invalid, the second pass still runs.
        {"FirstPassMode1Fails", true, {2},
         {{3, -1, 3, -1, 3, -1}, {4, -1, 4, -1, 4, -1}, {5, -1, 5, -1, 5, -1}}, 5},
    };
    for (const pass_case& pc : cases) {
        SCOPED_TRACE(pc.name);
        calls.clear();
        failing = pc.failing;
        places_fixture f;
        circuit c = ladder_with_source(50, 100);
        derive_coupled_resonator_variants(c, f.p, pc.second_pass, &recording_transform);
        ASSERT_EQ(static_cast<int>(calls.size()), pc.call_count);
        // The first pass runs modes 0, 1, 2 with the ladder's source until a mode fails; the
        // second pass the same modes with the source mirrored about the load (100^2 / 50).
        int first_calls = 3;
        for (int k = 1; k <= 3; ++k)
            if (pc.failing.count(k)) {
                first_calls = k;
                break;
            }
        for (int k = 0; k < static_cast<int>(calls.size()); ++k) {
            const bool first = k < first_calls;
            EXPECT_EQ(calls[k].mode, first ? k : k - first_calls) << k;
            EXPECT_EQ(calls[k].rg, first ? 50.0L : 200.0L) << k;
        }
        for (int m = 0; m < 3; ++m)
            for (int j = 0; j < 6; ++j) {
                SCOPED_TRACE(std::to_string(m) + "/" + std::to_string(j));
                const circuit& x = j < 4 ? *f.p.forms[m][j] : *f.p.targets[m][j - 4];
                const int w = pc.want[m][j];
                if (w == -1) {
                    EXPECT_EQ(x.val, 0);
                } else {
                    EXPECT_EQ(x.val, 1);
                    EXPECT_EQ(x.nele, 100 * w + (j >= 4 ? 1 : 0));
                }
            }
        // The source is back, exactly.
        EXPECT_EQ(c.rg, 50.0L);
        EXPECT_EQ(c.rgorg, 50.0L);
        EXPECT_EQ(c.ori1, circuit::shunt);
    }
    calls.clear();
    failing.clear();
}

// With the real transform on a band-pass prototype (Butterworth, g from the closed form): the
// first pass gives the circuits of direct transform calls, all valid; the second pass (with
// "Match Impedance", so that the forms take the mirrored source) replaces the first form, the
// third form and the target of the third form of every mode with those of the mirrored source.
TEST(CoupledResonatorVariants, RealTransformOnABandPassPrototype)
{
    const std::vector<long double> g = synth_test::butterworth_g(3);
    circuit proto;
    proto.nele = 3;
    for (int k = 1; k <= 3; ++k) {
        const bool series = k % 2 == 0;
        proto.typ[k] = series ? circuit::inductor : circuit::capacitor;
        proto.ori[k] = series ? circuit::series : circuit::shunt;
        proto.siz[k] = g[k];
    }
    proto.rg = 2;
    proto.rl = 1;
    proto.src = 'V';
    proto.nores = 1;
    proto.val = 1;
    proto.param.bpass = 1;
    proto.param.itype = 2;
    proto.param.norder = 3;
    proto.param.cutfr = 1e6;
    proto.param.bw = 1e5;
    proto.param.prg = 50;
    proto.param.prl = 100;
    proto.param.lamatchz = 1;

    // The direct calls, on copies of the prototype as the pass prepares it.
    auto direct = [](circuit p, long double rg, int mode) {
        fill_normalised_element_table(p);
        p.ori1 = p.ori[1];
        p.rgorg = p.rg;
        p.rg = rg;
        auto out = std::make_unique<circuit[]>(6);
        EXPECT_TRUE(apply_circuit_transform(p, out[0], out[1], out[2], out[3], out[4], out[5], -1.0, mode));
        return out;
    };
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        places_fixture f;
        circuit c = proto;
        derive_coupled_resonator_variants(c, f.p, second, &apply_circuit_transform);
        EXPECT_EQ(c.rg, 2.0L);
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE(m);
            const auto first = direct(proto, 2, m);
            const auto mirrored = direct(proto, 0.5L, m);  // rl^2 / rg
            EXPECT_FALSE(first[0] == mirrored[0]);
            for (int j = 0; j < 6; ++j) {
                const circuit& x = j < 4 ? *f.p.forms[m][j] : *f.p.targets[m][j - 4];
                EXPECT_EQ(x.val, 1) << j;
                const bool replaced = second && (j == 0 || j == 2 || j == 4);
                EXPECT_TRUE(x == (replaced ? mirrored[j] : first[j])) << j;
            }
        }
    }
}

}  // namespace
