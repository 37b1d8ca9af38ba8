// The tank-neighbour rewrites keep the network: the input impedance of the ladder, evaluated
// independently by chain matrices (a partner bridging its section), is the same before and
// after each rewrite.

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "ladder_fixture.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace rewrites_test_file {

namespace {

using namespace circuit_test;

// Runs the two rewrites on five-element ladders whose section lies at positions 2 to 4, with its
// middle at 3. A table of cases names a builder, a direction and the expected layout; one
// parameterised test applies the rewrite to a copy, checks the layout and then compares the two
// networks. Separate tests cover the way back, refusals, balanced elements and loss data. The
// rewrites work in place and return whether they were carried out, so the unchanged original is
// kept for comparison.
constexpr long double eps = std::numeric_limits<long double>::epsilon();


// The partner is stored at the section's first position and spans three positions, so i = 2
// bridges a section whose middle is 3. Its loss and tolerance fields are not touched.
void bridge(circuit& c, int i, std::uint8_t kind, long double value)
{
    c.lpas[i] = 1;
    c.pastyp[i] = kind;
    c.passiz[i] = value;
}

// The cases are filled in by position, so a new or moved field means changing every entry of the
// table. The name also becomes part of the test name, so it must be unique and hold only letters
// and digits.
struct rewrite_case {
    const char* name;
    bool shunt_rewrite;  // T to Pi, else Pi to T
    circuit (*make)();
    std::uint8_t mid_typ;            // kind at pos after the rewrite
    std::uint8_t o1, o2, o3;          // orientations after
    bool bridged_after;              // a partner at pos - 1 after
};

// GoogleTest finds this through the argument's namespace and prints the name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const rewrite_case& k, std::ostream* os) { *os << k.name; }

// For capacitors the equivalent Pi has the product of two arms over the sum of all three. With 2,
// 5 and 3 nF the sum is 10, giving a series 2 * 3 / 10 = 0.6 nF between shunts of 2 * 5 / 10 = 1
// nF and 3 * 5 / 10 = 1.5 nF.
circuit t_of_capacitors()
{
    return ladder({{L, P, 3e-6L}, {C, S, 2e-9L}, {C, P, 5e-9L}, {C, S, 3e-9L}, {L, P, 2e-6L}});
}
// Inductors follow the impedance rule instead: the sum of products is 2 * 3 + 3 * 5 + 5 * 2 = 31,
// so the series arm is 31 / 5 = 6.2 uH and the shunts are 31 / 3 and 31 / 2 uH.
circuit t_of_inductors()
{
    return ladder({{C, P, 3e-9L}, {L, S, 2e-6L}, {L, P, 5e-6L}, {L, S, 3e-6L}, {C, P, 2e-9L}});
}
circuit t_of_resistors()
{
    return ladder({{C, P, 3e-9L}, {R, S, 20}, {R, P, 50}, {R, S, 30}, {C, P, 2e-9L}});
}
// The bridge lies across the series arm that the plain T turns into, so the two together form one
// tank at position 3 and no partner remains.
circuit bridged_t_of_capacitors()
{
    circuit c = t_of_capacitors();
    bridge(c, 2, L, 4e-6L);
    return c;
}
circuit bridged_t_of_inductors()
{
    circuit c = t_of_inductors();
    bridge(c, 2, C, 4e-9L);
    return c;
}
// The trap's capacitor is of the same kind as its neighbours but its inductor is not. The section
// therefore keeps its series, shunt, series layout, with the inductor alone in the middle and a
// partner at position 2.
circuit t_with_trap_between_capacitors()
{
    return ladder({{L, P, 3e-6L}, {C, S, 2e-9L}, {T, P, 1e-6L, 5e-9L}, {C, S, 3e-9L},
                   {L, P, 2e-6L}});
}
circuit t_with_trap_between_inductors()
{
    return ladder({{C, P, 3e-9L}, {L, S, 2e-6L}, {T, P, 1e-6L, 5e-9L}, {L, S, 3e-6L},
                   {C, P, 2e-9L}});
}
circuit pi_of_capacitors()
{
    return ladder({{L, S, 3e-6L}, {C, P, 2e-9L}, {C, S, 5e-9L}, {C, P, 3e-9L}, {L, S, 2e-6L}});
}
circuit pi_of_inductors()
{
    return ladder({{C, S, 3e-9L}, {L, P, 2e-6L}, {L, S, 5e-6L}, {L, P, 3e-6L}, {C, S, 2e-9L}});
}
circuit pi_with_tank_between_capacitors()
{
    return ladder({{L, S, 3e-6L}, {C, P, 2e-9L}, {T, S, 1e-6L, 5e-9L}, {C, P, 3e-9L},
                   {L, S, 2e-6L}});
}
circuit pi_with_tank_between_inductors()
{
    return ladder({{C, S, 3e-9L}, {L, P, 2e-6L}, {T, S, 1e-6L, 5e-9L}, {L, P, 3e-6L},
                   {C, S, 2e-9L}});
}
// The way back from a trap between capacitors. The bridge is of the same kind as the series arms,
// and with it the series rewrite accepts a T, which it refuses when there is no bridge.
circuit bridged_t_with_capacitor_bridge()
{
    circuit c = ladder({{L, P, 3e-6L}, {C, S, 2e-9L}, {L, P, 1e-6L}, {C, S, 3e-9L},
                        {L, P, 2e-6L}});
    bridge(c, 2, C, 4e-9L);
    return c;
}
circuit bridged_t_with_inductor_bridge()
{
    circuit c = ladder({{C, P, 3e-9L}, {L, S, 2e-6L}, {C, P, 1e-9L}, {L, S, 3e-6L},
                        {C, P, 2e-9L}});
    bridge(c, 2, L, 4e-6L);
    return c;
}

class TankRewrite : public testing::TestWithParam<rewrite_case> {};

TEST_P(TankRewrite, KeepsTheNetwork)
{
    const rewrite_case& k = GetParam();
    const circuit before = k.make();
    circuit after = before;
    const bool done = k.shunt_rewrite ? after.rewrite_shunt_tank_neighbours(3)
                                      : after.rewrite_series_tank_neighbours(3);
    // Stops here on a refusal, since the layout checks below would then only describe the
    // unchanged ladder.
    ASSERT_TRUE(done);
    EXPECT_EQ(after.nele, before.nele);
    EXPECT_EQ(after.typ[3], k.mid_typ);
    EXPECT_EQ(after.ori[2], k.o1);
    EXPECT_EQ(after.ori[3], k.o2);
    EXPECT_EQ(after.ori[4], k.o3);
    EXPECT_EQ(after.lpas[2], k.bridged_after);
    expect_same_network(before, after, 1e5L);
}

INSTANTIATE_TEST_SUITE_P(
    Circuit, TankRewrite,
    testing::Values(
        rewrite_case{"TOfCapacitors", true, t_of_capacitors, C, P, S, P, false},
        rewrite_case{"TOfInductors", true, t_of_inductors, L, P, S, P, false},
        rewrite_case{"TOfResistors", true, t_of_resistors, R, P, S, P, false},
        rewrite_case{"BridgedTOfCapacitors", true, bridged_t_of_capacitors, T, P, S, P, false},
        rewrite_case{"BridgedTOfInductors", true, bridged_t_of_inductors, T, P, S, P, false},
        rewrite_case{"TrapBetweenCapacitors", true, t_with_trap_between_capacitors, L, S, P, S,
                     true},
        rewrite_case{"TrapBetweenInductors", true, t_with_trap_between_inductors, C, S, P, S,
                     true},
        rewrite_case{"PiOfCapacitors", false, pi_of_capacitors, C, S, P, S, false},
        rewrite_case{"PiOfInductors", false, pi_of_inductors, L, S, P, S, false},
        rewrite_case{"TankBetweenCapacitors", false, pi_with_tank_between_capacitors, C, S, P,
                     S, true},
        rewrite_case{"TankBetweenInductors", false, pi_with_tank_between_inductors, L, S, P, S,
                     true},
        rewrite_case{"CapacitorBridge", false, bridged_t_with_capacitor_bridge, T, S, P, S,
                     false},
        rewrite_case{"InductorBridge", false, bridged_t_with_inductor_bridge, T, S, P, S,
                     false}),
    [](const testing::TestParamInfo<rewrite_case>& info) { return std::string(info.param.name); });

// The values go from 2, 5, 3 nF to 1, 0.6, 1.5 nF and back. The tolerance is relative because the
// values are of the order of 1e-9.
TEST(TankRewrite, RoundTripGivesTheValuesBack)
{
    const circuit c = t_of_capacitors();
    circuit d = c;
    ASSERT_TRUE(d.rewrite_shunt_tank_neighbours(3));
    ASSERT_TRUE(d.rewrite_series_tank_neighbours(3));
    for (int i = 2; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(d.siz[i], c.siz[i], 1e3L * eps * c.siz[i]);
        EXPECT_EQ(d.ori[i], c.ori[i]);
    }
}

TEST(TankRewrite, RefusedWherePatternOrPlaceDoesNotFit)
{
    circuit c = t_of_capacitors();
    const circuit before = c;
    EXPECT_FALSE(c.rewrite_shunt_tank_neighbours(1));   // first position
    EXPECT_FALSE(c.rewrite_shunt_tank_neighbours(5));   // last position
    EXPECT_FALSE(c.rewrite_series_tank_neighbours(3));  // a T, not a Pi
    EXPECT_FALSE(c.rewrite_shunt_tank_neighbours(2));   // orientations 0, 1, 0
    circuit mixed = c;
    mixed.typ[4] = L;
    EXPECT_FALSE(mixed.rewrite_shunt_tank_neighbours(3));
    // A middle element of zero is refused before anything is written, so its neighbour keeps its
    // value.
    circuit zero = c;
    zero.siz[3] = 0;
    EXPECT_FALSE(zero.rewrite_shunt_tank_neighbours(3));
    EXPECT_EQ(zero.siz[2], before.siz[2]);
    // The four refused calls on c must leave the whole circuit as it was, not just the section.
    EXPECT_EQ(c, before);
}

// Halved, the outer capacitors are 1 and 1.5 nF, and with the shunt 5 nF the series arm becomes 1
// * 1.5 / 7.5 = 0.2 nF. Split over both lines it takes 0.4 nF in each, hence the factor 2 below.
// The outer elements become shunts between the lines and lose their balanced mark.
TEST(TankRewrite, BalancedOuterElementsLeaveABalancedMiddle)
{
    circuit c = t_of_capacitors();
    c.lbal[2] = c.lbal[4] = 1;
    c.bsiz[2] = c.siz[2];
    c.bsiz[4] = c.siz[4];
    circuit plain = t_of_capacitors();
    plain.siz[2] = c.siz[2] / 2;  // the two halves in series
    plain.siz[4] = c.siz[4] / 2;
    ASSERT_TRUE(c.rewrite_shunt_tank_neighbours(3));
    ASSERT_TRUE(plain.rewrite_shunt_tank_neighbours(3));
    EXPECT_EQ(c.lbal[2], 0);
    EXPECT_EQ(c.lbal[4], 0);
    EXPECT_EQ(c.lbal[3], 1);
    EXPECT_NEAR(c.siz[3], 2 * plain.siz[3], 1e3L * eps * c.siz[3]);
    EXPECT_EQ(c.siz[3], c.bsiz[3]);
    EXPECT_NEAR(c.siz[2], plain.siz[2], 1e3L * eps * c.siz[2]);
}

// The new tank takes its inductor, with quality and tolerance, from the bridge and its capacitor's
// quality from the old shunt element.
TEST(TankRewrite, TankPartsCarryTheirLossData)
{
    circuit c = bridged_t_of_capacitors();
    c.passizq[2] = 70;
    c.pastol[2] = 0.1L;
    c.sizq[3] = 300;
    ASSERT_TRUE(c.rewrite_shunt_tank_neighbours(3));
    EXPECT_EQ(c.tlq[3], 70.0L);
    EXPECT_EQ(c.tltol[3], 0.1L);
    EXPECT_EQ(c.tl[3], 4e-6L);
    EXPECT_EQ(c.tcq[3], 300.0L);
    // Here 70 is the unset kind, not the quality set above. The partner must be cleared, or the
    // bridge would be there twice.
    EXPECT_EQ(c.pastyp[2], 70);
    EXPECT_EQ(c.passiz[2], 0.0L);
}

}  // namespace

}  // namespace rewrites_test_file
