// Adaptation of the source resistance: the cases that need nothing, the single transformation
// at an isolated compound element, and the response kept whenever the adaptation succeeds.

#include <gtest/gtest.h>

#include <vector>

#include "circuit/circuit.h"
#include "ladder_fixtures.h"

namespace synth_test {
namespace {

constexpr std::uint8_t Cp = circuit::capacitor, Lp = circuit::inductor,
                       Tk = circuit::compound, Se = circuit::series, Sh = circuit::shunt;

struct element_spec {
    std::uint8_t typ, ori;
    long double value, tank_c = 0;
};

circuit ladder_of(std::initializer_list<element_spec> parts)
{
    circuit c;
    c.rg = c.rl = R0;
    c.src = 'V';
    c.nores = 1;
    c.param.cutfr = static_cast<double>(wc);
    c.param.prl = static_cast<double>(R0);
    int i = 0;
    for (const element_spec& e : parts) {
        if (e.typ == Tk)
            put_tank(c, i, e.ori, e.value, e.tank_c, 0);
        else
            put(c, i, e.typ, e.ori, e.value, 0);
    }
    c.nele = i;
    c.regroup_elements();
    return c;
}

circuit tank_between_pairs(long double prg)
{
    circuit c = ladder_of({{Lp, Se, 1e-4L}, {Cp, Se, 1e-8L}, {Tk, Sh, 2e-5L, 5e-8L},
                           {Cp, Se, 2e-8L}, {Lp, Se, 8e-5L}, {Cp, Sh, 4e-9L}});
    c.param.prg = static_cast<double>(prg);
    return c;
}

TEST(AdaptSourceResistance, NothingToDo)
{
    struct { const char* what; void (*change)(circuit&); } cases[] = {
        {"zero source", [](circuit& c) { c.rg = 0; }},
        {"zero load", [](circuit& c) { c.rl = 0; }},
        {"already there", [](circuit& c) { c.param.prg = static_cast<double>(c.rg * (1 + 5e-6L)); }},
        {"no compound element", [](circuit& c) {
             c.typ[3] = Cp;
             c.siz[3] = 1e-9L;
         }},
    };
    for (const auto& k : cases) {
        circuit c = tank_between_pairs(75);
        k.change(c);
        c.regroup_elements();
        const circuit before = c;
        EXPECT_TRUE(c.adapt_source_resistance()) << k.what;
        EXPECT_TRUE(c == before) << k.what;
    }
}

TEST(AdaptSourceResistance, IsolatedTankTakesOneTransformation)
{
    for (long double prg : {55.0L, 45.0L}) {
        circuit c = tank_between_pairs(prg);
        const circuit before = c;
        ASSERT_TRUE(c.adapt_source_resistance()) << prg;
        EXPECT_NEAR(c.rg, prg, 64 * eps * prg);
        EXPECT_EQ(c.rl, before.rl);
        for (int i = 1; i <= c.nele; ++i) {
            if (c.typ[i] != Tk) {
                EXPECT_GT(c.siz[i], 0.0L) << i;
            }
        }
        expect_same_s21(before, c, 4096);
    }
}

// Band ladders with transmission zeros: resonator pairs around shunt series-LC tanks, and the
// duals (parallel tanks in series arms between shunt pairs).
std::vector<circuit> zero_ladders()
{
    std::vector<circuit> v;
    v.push_back(tank_between_pairs(R0));
    v.push_back(ladder_of({{Cp, Sh, 5e-9L}, {Lp, Sh, 5e-5L}, {Lp, Se, 1e-4L}, {Cp, Se, 1e-8L},
                           {Tk, Sh, 3e-5L, 4e-8L}, {Cp, Se, 1.5e-8L}, {Lp, Se, 9e-5L},
                           {Lp, Sh, 6e-5L}, {Cp, Sh, 4e-9L}}));
    v.push_back(ladder_of({{Lp, Se, 1e-4L}, {Cp, Se, 1e-8L}, {Tk, Sh, 3e-5L, 4e-8L},
                           {Cp, Se, 1.5e-8L}, {Lp, Se, 9e-5L}, {Tk, Sh, 2.5e-5L, 3e-8L},
                           {Lp, Se, 1.1e-4L}, {Cp, Se, 1.2e-8L}}));
    for (std::size_t k = 0, n = v.size(); k < n; ++k) {
        circuit d = v[k];
        d.make_dual(false);
        d.regroup_elements();
        v.push_back(d);
    }
    return v;
}

TEST(AdaptSourceResistance, KeepsTheResponseWheneverItSucceeds)
{
    int adapted = 0;
    std::vector<circuit> ladders = zero_ladders();
    for (const fixture& f : standard_fixtures())
        ladders.push_back(build(f));
    for (std::size_t j = 0; j < ladders.size(); ++j) {
        for (long double ratio : {0.8L, 1.25L}) {
            circuit c = ladders[j];
            c.param.prg = static_cast<double>(c.rg * ratio);
            const circuit before = c;
            SCOPED_TRACE(testing::Message() << "ladder " << j << " ratio " << ratio);
            if (!c.adapt_source_resistance())
                continue;
            if (c.rg != before.rg) {
                ++adapted;
                EXPECT_NEAR(c.rg, before.rg * ratio, 1024 * eps * c.rg);
            }
            expect_same_s21(before, c, 1 << 14);
        }
    }
    EXPECT_GT(adapted, 0);
}

}  // namespace
}  // namespace synth_test
