// Part designators: numbering order, the source offset, balanced twins and the selection.

#include <gtest/gtest.h>

#include "ladder_fixture.h"

namespace {

using namespace circuit_test;

// Shunt C, series L, shunt C at positions 1 to 3. Index 0 of the designator arrays is the source
// resistor and index 4, one past the last element, the load.
circuit clc()
{
    return ladder({{C, P, 1e-9L}, {L, S, 1e-6L}, {C, P, 1e-9L}});
}

TEST(CircuitDesignators, SourceResistorIsZero)
{
    circuit c = clc();
    c.number_parts();
    EXPECT_EQ(c.desig[0], 0);
    EXPECT_EQ(c.desig[1], 1);
    EXPECT_EQ(c.desig[2], 2);
    EXPECT_EQ(c.desig[3], 3);
    EXPECT_EQ(c.desig[4], 4);
    EXPECT_EQ(c.icompsense, 4);  // the load resistor
    EXPECT_EQ(c.lbalsense, 0);
    EXPECT_EQ(c.lpasense, 0);
}

TEST(CircuitDesignators, NoSourceResistanceStartsAtOne)
{
    circuit c = clc();
    c.rg = 0;
    // A value the numbering would not produce here, so that a kept entry can be told from one
    // rewritten as 0.
    c.desig[0] = 77;
    c.number_parts();
    EXPECT_EQ(c.desig[0], 77);  // not numbered, kept
    EXPECT_EQ(c.desig[1], 1);
    EXPECT_EQ(c.desig[3], 3);
    EXPECT_EQ(c.desig[4], 4);
}

TEST(CircuitDesignators, CommonGridNumbersNeitherTermination)
{
    circuit c = clc();
    c.lzmode = 1;
    c.number_parts();
    EXPECT_EQ(c.desig[0], 0);  // untouched start value
    EXPECT_EQ(c.desig[1], 0);  // with a source resistance the first numbered part gets 0
    EXPECT_EQ(c.desig[3], 2);
    // Again the untouched start value and not a number given out: the count ended with 2 at
    // position 3.
    EXPECT_EQ(c.desig[4], 0);
}

TEST(CircuitDesignators, CompoundPartnerAndBalancedTwins)
{
    // Two switches make twins: `cbal` gives the source resistor one, `lbal` the element at its
    // position. Positions 1 and 4 have no `lbal`, and the load gets a single number even with
    // `cbal` set.
    circuit c = ladder({{C, P, 1e-9L}, {T, S, 1e-6L, 2e-9L}, {L, S, 1e-6L}, {C, P, 1e-9L}});
    c.lpas[3] = 1;
    c.pastyp[3] = C;
    c.passiz[3] = 1e-12L;
    c.cbal = 1;
    c.lbal[2] = 1;
    c.lbal[3] = 1;
    c.number_parts();
    EXPECT_EQ(c.desig[0], 0);
    EXPECT_EQ(c.bdesig[0], 1);
    EXPECT_EQ(c.desig[1], 2);
    // The inductor, capacitor and resistor of a tank share one number, so the balanced twin
    // follows with 4 and not 6.
    EXPECT_EQ(c.desigtl[2], 3);
    EXPECT_EQ(c.desigtc[2], 3);
    EXPECT_EQ(c.desigtr[2], 3);
    EXPECT_EQ(c.bdesigtl[2], 4);
    EXPECT_EQ(c.desigpas[3], 5);  // the partner before its element
    EXPECT_EQ(c.bdesigpas[3], 6);
    EXPECT_EQ(c.desig[3], 7);
    EXPECT_EQ(c.bdesig[3], 8);
    EXPECT_EQ(c.desig[4], 9);
    EXPECT_EQ(c.desig[5], 10);
}

// One selection: the counter value to stop at, then the position, twin flag and partner flag
// expected for the part found there.
struct target_case {
    int target;
    int code;
    bool balanced;
    bool partner;
};

TEST(CircuitDesignators, TargetSelectsAndStops)
{
    circuit c = ladder({{C, P, 1e-9L}, {L, S, 1e-6L}, {C, P, 1e-9L}});
    c.lpas[2] = 1;
    c.pastyp[2] = C;
    c.cbal = 1;
    c.lbal[2] = 1;
    // counter values: 1 source, 2 balanced source, 3 C1, 4 partner of 2, 5 balanced partner,
    // 6 L2, 7 balanced L2, 8 C3, 9 load.
    const target_case cases[] = {{1, 0, false, false}, {2, 0, true, false},
                                 {3, 1, false, false}, {4, 2, false, true},
                                 {5, 2, true, true},   {7, 2, true, false},
                                 {8, 3, false, false}};
    // Every case works on a fresh copy, because a pass writes designators and selection fields
    // into the circuit. The target is copied too, as it is passed by reference and can come back
    // changed.
    for (const target_case& k : cases) {
        SCOPED_TRACE(k.target);
        circuit d = c;
        d.desig[3] = -5;
        int counter = 0;
        int target = k.target;
        d.assign_part_numbers(counter, target);
        EXPECT_EQ(counter, k.target);
        EXPECT_EQ(target, k.target);
        EXPECT_EQ(d.icompsense, k.code);
        EXPECT_EQ(d.lbalsense, k.balanced);
        EXPECT_EQ(d.lpasense, k.partner);
        // Counter value 8 is the capacitor at position 3 itself, so the marker survives only for
        // smaller targets.
        if (k.target < 8) {
            EXPECT_EQ(d.desig[3], -5);  // the parts after the hit keep their numbers
        }
    }
}

TEST(CircuitDesignators, MissingTargetEndsAtTheLoadOrNotFound)
{
    circuit c = clc();
    int counter = 0;
    // Far beyond the five parts present, so the pass runs through to the end. With a load resistor
    // the selection then rests on the load and the target is unchanged.
    int target = 50;
    c.assign_part_numbers(counter, target);
    EXPECT_EQ(c.icompsense, 4);
    EXPECT_EQ(target, 50);

    circuit d = clc();
    d.rl = 0;
    counter = 0;
    target = 50;
    d.assign_part_numbers(counter, target);
    // Without a load there is nothing to fall back on, and -100 in the target reports that no part
    // was found.
    EXPECT_EQ(target, -100);
}

TEST(CircuitDesignators, DiplexerTriplesAndEqualiserParts)
{
    circuit c = clc();
    // Without a source resistance counting starts at 1. The order is then diplexer triples (1, 2),
    // ladder (3 to 5), equaliser (6 to 14) and load (15).
    c.rg = 0;
    c.param.diplex2 = 1;
    c.param.bw = 1.0;
    c.ampcomp.lacomp = 1;
    c.ampcomp.lacomps = 1;
    c.ampcomp.creqbridge[ampcomp::second_resonator_present] = 1.0L;  // two series parts
    c.cbal = 1;
    c.number_parts();
    EXPECT_EQ(c.desigdip[0][0], 1);
    EXPECT_EQ(c.desigdip[0][2], 1);
    EXPECT_EQ(c.desigdip[1][1], 2);
    EXPECT_EQ(c.desig[1], 3);
    EXPECT_EQ(c.desig[3], 5);
    // The equaliser part with code -n is stored at index n - 1. Its twins follow as a group after
    // both series parts, 6, 7 then 8, 9, whereas a ladder twin comes directly after its own part.
    EXPECT_EQ(c.ampcomp.part_number[1], 6);   // code -2 before -1
    EXPECT_EQ(c.ampcomp.part_number[0], 7);
    EXPECT_EQ(c.ampcomp.bpart_number[1], 8);
    EXPECT_EQ(c.ampcomp.bpart_number[0], 9);
    EXPECT_EQ(c.ampcomp.part_number[2], 10);  // code -3; no second shunt part
    EXPECT_EQ(c.ampcomp.part_number[3], 0);
    EXPECT_EQ(c.ampcomp.part_number[4], 11);
    EXPECT_EQ(c.ampcomp.part_number[5], 12);
    EXPECT_EQ(c.ampcomp.bpart_number[4], 13);
    EXPECT_EQ(c.ampcomp.bpart_number[5], 14);
    EXPECT_EQ(c.desig[4], 15);
}

TEST(CircuitDesignators, ExtraPartnerByItsIndex)
{
    circuit c = clc();
    c.ipas[1] = 2;
    // `icr` is the index into `desigxpas`; the extra partner is numbered before its element, like
    // an attached one.
    c.icr[1] = 5;
    c.number_parts();
    EXPECT_EQ(c.desigxpas[5], 1);
    EXPECT_EQ(c.desig[1], 2);
    // An index outside the table numbers nothing and writes nowhere.
    circuit d = clc();
    d.ipas[1] = 2;
    d.icr[1] = 1000;
    d.number_parts();
    // The source took 0 and the rejected partner used up no number, so the element gets 1 here
    // where it got 2 above.
    EXPECT_EQ(d.desig[1], 1);
}

}  // namespace
