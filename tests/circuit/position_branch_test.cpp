#include "circuit/circuit.h"
#include "complex_check.h"
#include "numeric/poly2.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace analysis_test;

namespace {

circuit ladder_of(int n)
{
    circuit c;
    c.nele = n;
    c.rl = 75;
    c.rg = 50;
    c.nores = 1;
    return c;
}

TEST(PositionBranch, LoadPositionIsTheLoadResistance)
{
    circuit c = ladder_of(1);
    c.typ[2] = circuit::capacitor;
    const poly2l z = c.position_branch_function(2);
    EXPECT_TRUE(same(z.evaluate(complexl(0, 3)), complexl(75, 0)));
}

TEST(PositionBranch, KindWithoutFunctionIsZero)
{
    circuit c = ladder_of(1);
    c.typ[1] = circuit::merged;
    c.ori[1] = circuit::series;
    c.siz[1] = 1e-6L;
    const poly2l z = c.position_branch_function(1);
    EXPECT_EQ(z.num.or, 0);
    EXPECT_EQ(z.num.co[0], 0.0L);
}

TEST(PositionBranch, BalancedSeriesCapacitorAddsItsTwinShuntDoesNot)
{
    circuit c = ladder_of(1);
    c.typ[1] = circuit::capacitor;
    c.ori[1] = circuit::series;
    c.siz[1] = 1e-9L;
    c.lbal[1] = 1;
    c.bsiz[1] = 2e-9L;
    const complexl s(0, 1e6L);
    const cx zt = 1.0L / (to_cx(s) * 1e-9L), zb = 1.0L / (to_cx(s) * 2e-9L);
    EXPECT_TRUE(rel_near(c.position_branch_function(1).evaluate(s), zt + zb, 32));
    c.ori[1] = circuit::shunt;
    EXPECT_TRUE(rel_near(c.position_branch_function(1).evaluate(s), zt, 32));
}

// On the imaginary axis every kind agrees with the position impedance of the same position.
// The values are on the normalised scale the symbolic analysis works on (the rational
// arithmetic drops numerator coefficients below 1e-10 of its operands).
struct KindCase {
    const char* name;
    std::uint8_t typ, ori;
    bool second_tank;
};

void PrintTo(const KindCase& k, std::ostream* os)
{
    *os << k.name;
}

const KindCase kind_cases[] = {
    {"series_capacitor", circuit::capacitor, circuit::series, false},
    {"shunt_inductor", circuit::inductor, circuit::shunt, false},
    {"series_resistor", circuit::resistor, circuit::series, false},
    {"series_tank", circuit::compound, circuit::series, false},
    {"shunt_tank", circuit::compound, circuit::shunt, false},
    {"shunt_tank_with_second", circuit::compound, circuit::shunt, true},
};

class PositionBranchKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(PositionBranchKind, AgreesWithThePositionImpedance)
{
    const KindCase& k = GetParam();
    circuit c = ladder_of(1);
    c.typ[1] = k.typ;
    c.ori[1] = k.ori;
    c.siz[1] = k.typ == circuit::capacitor ? 2 : k.typ == circuit::inductor ? 3 : 0.47L;
    c.tl[1] = 1;
    c.tc[1] = 0.5L;
    c.ltank2[1] = k.second_tank;
    c.tl2[1] = 4;
    c.tc2[1] = 0.2L;
    for (long double w : {0.2L, 1.1L, 7.0L}) {
        const complexl s(0, w);
        EXPECT_TRUE(
            rel_near(c.position_branch_function(1).evaluate(s), c.position_impedance_at(1, w), 256))
            << w;
    }
}

// The second tank of a series position (a series resonator) is added in series here, while
// the position impedance puts it across the parallel tank; both follow their own rule.
TEST(PositionBranch, SecondTankOfASeriesPositionIsAddedInSeries)
{
    circuit c = ladder_of(1);
    c.typ[1] = circuit::compound;
    c.ori[1] = circuit::series;
    c.tl[1] = 1;
    c.tc[1] = 0.5L;
    c.ltank2[1] = 1;
    c.tl2[1] = 4;
    c.tc2[1] = 0.2L;
    const long double w = 1.1L;
    const cx s(0, w);
    const cx tank = par(s * 1.0L, 1.0L / (s * 0.5L));
    const cx second = s * 4.0L + 1.0L / (s * 0.2L);
    EXPECT_TRUE(rel_near(c.position_branch_function(1).evaluate(to_cl(s)), tank + second, 256));
    EXPECT_TRUE(rel_near(c.position_impedance_at(1, w), par(tank, second), 256));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PositionBranchKind, ::testing::ValuesIn(kind_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
