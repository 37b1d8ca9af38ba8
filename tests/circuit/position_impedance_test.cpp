/*
 * Checks the impedance and admittance that a single ladder position, a bridging element or a
 * section gives at one frequency. Each test builds its own circuit with positions() and place(),
 * sets extra fields by hand, and compares the answer with a value worked out separately. Exact
 * answers, such as guards, defaults and plain resistances, go through same(), rounded ones through
 * rel_near(). Several tests change one field between checks on the same circuit, so those checks
 * depend on their order.
 */
#include "circuit/analysis_status.h"
#include "circuit/circuit.h"
#include "circuit/element_models.h"
#include "complex_check.h"
#include "numeric/constants.h"

#include <gtest/gtest.h>

using namespace analysis_test;

namespace {

// The imaginary unit in the type of the expected values, which are computed apart from the
// complexl results under test.
const cx j{0.0L, 1.0L};

// A cleared circuit of n positions, lossless unless told otherwise.
circuit positions(int n)
{
    circuit c;
    c.nele = n;
    c.rl = 50;
    c.rg = 50;
    return c;
}

// Fills only the three basic arrays; tanks, twins, links and attached elements need their own
// fields set afterwards. The tests pass raw codes: typ 2 is a capacitor, 3 an inductor, 4 a
// resistor, 5 a tank and 56 a merged position; ori 1 is series and 0 shunt.
void place(circuit& c, int i, std::uint8_t typ, std::uint8_t ori, long double value)
{
    c.typ[i] = typ;
    c.ori[i] = ori;
    c.siz[i] = value;
}

// With two positions the load is position 3, one past nele. The capacitor placed there must be
// ignored, so the answer is exactly 50 with no imaginary part.
TEST(PositionImpedance, LoadPositionIsTheLoadResistance)
{
    circuit c = positions(2);
    place(c, 1, 2, 0, 1e-9L);
    place(c, 2, 3, 1, 1e-6L);
    place(c, 3, 2, 0, 5e-9L);  // whatever the arrays hold beyond n
    EXPECT_TRUE(same(c.position_impedance_at(3, 1e6L), complexl(50, 0)));
}

// In series the twin adds, 10 + 15 = 25 ohm; in shunt the 30 ohm twin is ignored and 20 ohm
// remains.
TEST(PositionImpedance, ResistorTwinCountsOnlyInSeries)
{
    circuit c = positions(2);
    place(c, 1, 4, 1, 10);
    c.lbal[1] = 1;
    c.bsiz[1] = 15;
    place(c, 2, 4, 0, 20);
    c.lbal[2] = 1;
    c.bsiz[2] = 30;
    EXPECT_TRUE(same(c.position_impedance_at(1, 1e6L), complexl(25, 0)));
    EXPECT_TRUE(same(c.position_impedance_at(2, 1e6L), complexl(20, 0)));
}

TEST(PositionImpedance, BalancedSeriesCapacitorAddsItsTwin)
{
    circuit c = positions(1);
    place(c, 1, 2, 1, 1e-9L);
    c.lbal[1] = 1;
    c.bsiz[1] = 2e-9L;
    const long double w = 1e6L;
    // At 1e6 rad/s the two capacitors are -j1000 and -j500 ohm, so the sum is -j1500.
    EXPECT_TRUE(rel_near(c.position_impedance_at(1, w),
                         1.0L / (j * w * 1e-9L) + 1.0L / (j * w * 2e-9L), 8));
}

TEST(PositionImpedance, EmptySeriesResonatorIsOpenAndItsResistanceAlone)
{
    circuit c = positions(1);
    place(c, 1, 5, 1, 0);
    // With nothing set in the resonator, the answer is the finite ten_300 rather than an infinity,
    // so later arithmetic can still use it.
    EXPECT_TRUE(same(c.position_impedance_at(1, 1e6L), complexl(ten_300, 0)));
    c.tr[1] = 75;
    EXPECT_TRUE(same(c.position_impedance_at(1, 1e6L), complexl(75, 0)));
    c.nores = 1;  // ideal analysis ignores the resistance
    EXPECT_TRUE(same(c.position_impedance_at(1, 1e6L), complexl(ten_300, 0)));
}

// At 2e6 rad/s the tank's parts are j2 and -j500 ohm in parallel, with 1000 ohm across them. The
// second tank is itself a series branch, j6 - j1250 = -j1244 ohm, and goes across the whole.
TEST(PositionImpedance, SeriesTankIsAParallelResonatorWithSecondTankAcross)
{
    circuit c = positions(1);
    place(c, 1, 5, 1, 0);
    c.tl[1] = 1e-6L;
    c.tc[1] = 1e-9L;
    c.tr[1] = 1e3L;
    const long double w = 2e6L;
    const cx zl = j * w * 1e-6L, zc = 1.0L / (j * w * 1e-9L);
    EXPECT_TRUE(rel_near(c.position_impedance_at(1, w), par(par(zl, zc), cx(1e3L)), 16));
    c.ltank2[1] = 1;
    c.tl2[1] = 3e-6L;
    c.tc2[1] = 4e-10L;
    const cx second = j * w * 3e-6L + 1.0L / (j * w * 4e-10L);
    EXPECT_TRUE(
        rel_near(c.position_impedance_at(1, w), par(par(par(zl, zc), cx(1e3L)), second), 16));
}

// The mutual inductance is 0.5 * sqrt(1 uH * 1 uH) = 0.5 uH. It adds to both arms and is
// subtracted from the shunt branch, which goes from -j1 to -j1.5 ohm.
TEST(PositionImpedance, CoupledInductorGroupIsItsTEquivalent)
{
    // 1 uH at positions 1 and 3, k = 0.5: each arm j1.5 ohm at 1e6 rad/s, the shunt
    // capacitor between them lowered by j0.5 ohm.
    circuit c = positions(3);
    place(c, 1, 3, 1, 1e-6L);
    place(c, 2, 2, 0, 1e-6L);
    place(c, 3, 3, 1, 1e-6L);
    c.icoup[1] = 1;
    c.icoup[3] = -1;
    c.indk[1] = c.indk[3] = 0.5;
    const long double w = 1e6L;
    EXPECT_TRUE(rel_near(c.position_impedance_at(1, w), cx(0, 1.5L), 8));
    EXPECT_TRUE(rel_near(c.position_impedance_at(3, w), cx(0, 1.5L), 8));
    EXPECT_TRUE(rel_near(c.position_impedance_at(2, w), cx(0, -1.0L) - cx(0, 0.5L), 8));
}

// The shunt inductor's 5 uH loses the 1 uH of the merged position before it, leaving j4 ohm.
// Subtracting the 2 uH of the position after it as well would give j2. A merged position itself
// reads as a plain inductor.
TEST(PositionImpedance, ShuntInductorBetweenMergedPositionsLosesOnlyOne)
{
    circuit c = positions(3);
    place(c, 1, 56, 1, 1e-6L);
    place(c, 2, 3, 0, 5e-6L);
    place(c, 3, 56, 1, 2e-6L);
    const long double w = 1e6L;
    EXPECT_TRUE(rel_near(c.position_impedance_at(2, w), cx(0, 5.0L - 1.0L), 8));
    EXPECT_TRUE(rel_near(c.position_impedance_at(3, w), cx(0, 2.0L), 8));
}

// The link in ires makes position 1 answer for positions 1 and 2 in series, about -j333.3 + j3
// ohm, and the attached 500 ohm resistor lies across both.
TEST(PositionImpedance, AttachedElementJoinsTheNextPositionWithItsResistanceAcross)
{
    circuit c = positions(2);
    place(c, 1, 2, 1, 1e-9L);
    place(c, 2, 3, 1, 1e-6L);
    c.lpas[1] = 1;
    c.ires[1] = 1;
    c.pastyp[1] = 4;
    c.passiz[1] = 500;
    const long double w = 3e6L;
    const cx series = 1.0L / (j * w * 1e-9L) + j * w * 1e-6L;
    EXPECT_TRUE(rel_near(c.position_impedance_at(1, w), par(series, cx(500)), 16));
}

// Negative indices select these resonators instead of a ladder position: -1 gives 2 + j1 - j1000
// ohm and -2 gives 7 + j4 - j333.3 ohm.
TEST(PositionImpedance, CommonPortResonators)
{
    circuit c = positions(1);
    c.Lo = 1e-6L;
    c.Co = 1e-9L;
    c.Ro = 2;
    c.L2 = 4e-6L;
    c.C2 = 3e-9L;
    c.R2 = 7;
    const long double w = 1e6L;
    EXPECT_TRUE(
        rel_near(c.position_impedance_at(-1, w), 2.0L + j * w * 1e-6L + 1.0L / (j * w * 1e-9L), 8));
    EXPECT_TRUE(
        rel_near(c.position_impedance_at(-2, w), 7.0L + j * w * 4e-6L + 1.0L / (j * w * 3e-9L), 8));
}

// A shunt resonator linked to its neighbour takes the neighbour's branch in parallel; the
// link is clamped to one step.
TEST(PositionImpedance, LinkedShuntResonatorTakesItsNeighbourInParallel)
{
    circuit c = positions(3);
    place(c, 1, 5, 0, 0);
    c.tl[1] = 1e-6L;
    c.tc[1] = 1e-9L;
    // A link of 5 would lead to position 6, beyond the three in use; clamped, it reaches position
    // 2. The result is -j498 in parallel with -j250, about -j166.4 ohm.
    c.ires[1] = 5;
    place(c, 2, 2, 0, 2e-9L);
    const long double w = 2e6L;
    const cx own = j * w * 1e-6L + 1.0L / (j * w * 1e-9L);
    const cx neighbour = 1.0L / (j * w * 2e-9L);
    EXPECT_TRUE(rel_near(c.position_impedance_at(1, w), par(own, neighbour), 16));
}

// Two shunt resonators linked to each other (as a reversal leaves a pair) used to call each
// other for ever; each now takes the other's own branch, one level deep.
TEST(PositionImpedance, MutuallyLinkedResonatorsFollowTheLinkOneLevel)
{
    circuit c = positions(2);
    for (int i = 1; i <= 2; ++i) {
        place(c, i, 5, 0, 0);
        c.tl[i] = i * 1e-6L;
        c.tc[i] = 1e-9L;
    }
    c.ires[1] = 1;
    c.ires[2] = -1;
    const long double w = 2e6L;
    const cx z1 = j * w * 1e-6L + 1.0L / (j * w * 1e-9L);
    const cx z2 = j * w * 2e-6L + 1.0L / (j * w * 1e-9L);
    // Here z1 is -j498 and z2 is -j496 ohm, so both positions give about -j248.5 ohm.
    EXPECT_TRUE(rel_near(c.position_impedance_at(1, w), par(z1, z2), 16));
    EXPECT_TRUE(rel_near(c.position_impedance_at(2, w), par(z2, z1), 16));
}

// The branches are j1 and -j1 ohm, so the sum that divides their product is zero. The answer must
// be the finite open value, not the result of a division by zero.
TEST(PositionImpedance, CancellingLinkedBranchesAreOpen)
{
    circuit c = positions(2);
    place(c, 1, 5, 0, 0);
    c.tl[1] = 1e-6L;
    c.ires[1] = 1;
    place(c, 2, 3, 0, -1e-6L);  // a negative inductor cancels the resonator's inductor
    EXPECT_TRUE(same(c.position_impedance_at(1, 1e6L), complexl(ten_300, 0)));
}

// ---------------------------------------------------------------------------------------
// Position admittances

TEST(PositionAdmittance, ResistorGuards)
{
    // Both extremes are replaced by fixed values: 0 ohm gives ten_100 instead of dividing by zero,
    // and 1e120 ohm gives exactly 0 instead of 1e-120. An ordinary 8 ohm gives 1/8.
    circuit c = positions(3);
    place(c, 1, 4, 1, 0);
    place(c, 2, 4, 1, 1e120L);
    place(c, 3, 4, 1, 8);
    EXPECT_TRUE(same(position_admittance_at(c, 1, 1e3L), complexl(ten_100, 0)));
    EXPECT_TRUE(same(position_admittance_at(c, 2, 1e3L), complexl(0, 0)));
    EXPECT_TRUE(same(position_admittance_at(c, 3, 1e3L), complexl(0.125L, 0)));
}

// Zero here means that this function has no admittance for the kind, not that the branch is open;
// position_impedance_at does give impedances for tanks and merged positions.
TEST(PositionAdmittance, OtherKindsHaveNone)
{
    circuit c = positions(2);
    place(c, 1, 5, 1, 1);
    c.tl[1] = 1e-6L;
    place(c, 2, 56, 1, 1e-6L);
    EXPECT_TRUE(same(position_admittance_at(c, 1, 1e3L), complexl(0, 0)));
    EXPECT_TRUE(same(position_admittance_at(c, 2, 1e3L), complexl(0, 0)));
}

// By default the twin is left out. The flag puts it in series, 1 + 3 = 4 uH or -j0.25 S, while the
// balanced function returns the twin's admittance alone.
TEST(PositionAdmittance, TwinInSeriesOnlyWhenAskedFor)
{
    circuit c = positions(1);
    place(c, 1, 3, 1, 1e-6L);
    c.lbal[1] = 1;
    c.bsiz[1] = 3e-6L;
    const long double w = 1e6L;
    EXPECT_TRUE(rel_near(position_admittance_at(c, 1, w), 1.0L / (j * w * 1e-6L), 4));
    EXPECT_TRUE(rel_near(position_admittance_at(c, 1, w, true), 1.0L / (j * w * 4e-6L), 8));
    EXPECT_TRUE(rel_near(balanced_position_admittance_at(c, 1, w), 1.0L / (j * w * 3e-6L), 4));
}

TEST(BridgingAdmittance, KindsAndTwins)
{
    circuit c = positions(2);
    // The value in icr is an index into the bridging tables, not a position, so the element of
    // position 1 is read from entry 3.
    c.icr[1] = 3;
    c.xpastyp[3] = 2;
    c.xpassiz[3] = 1e-9L;
    c.bxpassiz[3] = 2e-9L;
    const long double w = 1e6L;
    EXPECT_TRUE(rel_near(bridging_element_admittance_at(c, 1, w), cx(0, w * 1e-9L), 4));
    EXPECT_TRUE(rel_near(balanced_bridging_element_admittance_at(c, 1, w), cx(0, w * 2e-9L), 4));
    c.xpastyp[3] = 70;
    EXPECT_TRUE(same(bridging_element_admittance_at(c, 1, w), complexl(0, 0)));
}

// A zero-ohm bridging resistor conducted the infinite value and poisoned the nodal matrix;
// it now conducts 1e100 S like a zero-ohm resistor anywhere else.
TEST(BridgingAdmittance, ZeroOhmBridgeIsAFiniteShort)
{
    circuit c = positions(2);
    c.icr[1] = 1;
    c.xpastyp[1] = 4;
    c.xpassiz[1] = 0;
    EXPECT_TRUE(same(bridging_element_admittance_at(c, 1, 1e3L), complexl(ten_100, 0)));
    c.xpassiz[1] = 40;
    EXPECT_TRUE(same(bridging_element_admittance_at(c, 1, 1e3L), complexl(0.025L, 0)));
}

// Tries an index on each side of the table: circuit::positions is the first one past its end, and
// -1 lies before its start.
TEST(BridgingAdmittance, IndexOutsideTheTableIsNoElement)
{
    circuit c = positions(2);
    c.icr[1] = circuit::positions;
    EXPECT_TRUE(same(bridging_element_admittance_at(c, 1, 1e3L), complexl(0, 0)));
    c.icr[1] = -1;
    EXPECT_TRUE(same(balanced_bridging_element_admittance_at(c, 1, 1e3L), complexl(0, 0)));
}

// A position, section or block outside the per-position arrays reads as nothing there, and a
// ladder longer than the arrays is refused, never read past their end.
TEST(PositionImpedance, NothingIsReadBeyondTheArrays)
{
    circuit c = positions(3);
    EXPECT_TRUE(same(c.position_impedance_at(circuit::positions + 5, 1e3L), complexl(0, 0)));
    EXPECT_TRUE(same(position_admittance_at(c, circuit::positions, 1e3L), complexl(0, 0)));
    EXPECT_TRUE(same(bridging_element_admittance_at(c, -3, 1e3L), complexl(0, 0)));
    // A position can now lie within nele and still be outside the arrays, so checking against nele
    // alone would not be enough.
    c.nele = circuit::positions + 8;
    EXPECT_TRUE(same(c.position_impedance_at(circuit::positions + 2, 1e3L), complexl(0, 0)));
    complexl beyond(50, 0), ratio;
    // A section outside the arrays passes on the impedance beyond it unchanged, as if no element
    // stood there.
    EXPECT_TRUE(same(c.section_impedance_at(circuit::positions, 1e3L, &beyond, &ratio), beyond));
    analysis_status status;
    c.transfer_at(1e3L, &status);
    c.input_impedance_at(1e3L, &status);
    // The same status object serves both calls and accumulates: the transfer and the input
    // impedance each add one refusal.
    EXPECT_EQ(status.refused_circuits, 2);
}

}  // namespace
