// Part designators: one running number over every part of a ladder, from the source end.

#include "circuit/circuit.h"

#include <algorithm>

// Takes the next number for one part and tests whether it is the one sought. The test uses the raw
// counter, not the number stored in slot: with offset 1, a target of 3 hits the part stored as 2.
// The counter is raised first, so a run from 0 with target 0 never hits and numbers the whole
// ladder.
bool circuit::number_one(int& counter, int target, int offset, int& slot, int code,
                         bool balanced, bool partner)
{
    ++counter;
    slot = counter - offset;
    if (counter != target)
        return false;
    icompsense = code;
    lbalsense = balanced;
    lpasense = partner;
    return true;
}

// Gives three slots one shared number: the counter moves once, and b and c are filled even on a
// hit, so the slots agree when the caller returns early.
bool circuit::number_three(int& counter, int target, int offset, int& a, int& b, int& c, int code,
                           bool balanced, bool partner)
{
    const bool hit = number_one(counter, target, offset, a, code, balanced, partner);
    b = a;
    c = a;
    return hit;
}

void circuit::number_parts()
{
    int counter = 0;
    int target = 0;
    assign_part_numbers(counter, target);
}

// Stops at the first hit, leaving counter equal to target and later slots with their earlier
// values. The code stored in icompsense tells the groups apart: 0 source, 1 to n ladder position,
// n + 1 load, -1 to -6 equaliser, -7 and -8 the desigdip rows.
void circuit::assign_part_numbers(int& counter, int& target)
{
    // With a source resistance the source resistor is number 0 and the other parts count from
    // 1; without one the first part is number 1.
    const int c = rg != 0.0L ? 1 : 0;
    auto one = [&](std::int32_t& slot, int code, bool balanced, bool partner) {
        return number_one(counter, target, c, slot, code, balanced, partner);
    };
    const bool balanced_view = cbal || cbal2;

    // A nonzero counter on entry carries on from its value with the ladder elements and skips
    // these parts.
    if (counter == 0) {
        if (rg != 0.0L && !lzmode) {
            if (one(desig[0], 0, false, false))
                return;
            if (balanced_view && one(bdesig[0], 0, true, false))
                return;
        }
        if ((param.diplex || param.diplex2) && param.bw > 0.0) {
            if (number_three(counter, target, c, desigdip[0][0], desigdip[0][1], desigdip[0][2],
                             -7, false, false))
                return;
            if (param.diplex2 && number_three(counter, target, c, desigdip[1][0],
                                              desigdip[1][1], desigdip[1][2], -8, false, false))
                return;
        }
    }

    const int n = std::min<int>(nele, max_elements);
    for (int i = 1; i <= n; ++i) {
        if (lpas[i]) {
            if (one(desigpas[i], i, false, true))
                return;
            if (lbal[i] && one(bdesigpas[i], i, true, true))
                return;
        }
        if (ipas[i] != 0 && is_extra_index(icr[i])) {
            // Bridging slots are indexed by icr[i], not by i, hence the range test before; the
            // code is still position i.
            if (one(desigxpas[icr[i]], i, false, true))
                return;
            if (lbal[i] && one(bdesigxpas[icr[i]], i, true, true))
                return;
        }
        if (typ[i] == compound) {
            if (number_three(counter, target, c, desigtl[i], desigtc[i], desigtr[i], i, false,
                             false))
                return;
            if (ltank2[i] && one(desigt2[i], i, false, false))
                return;
            if (lbal[i] && number_three(counter, target, c, bdesigtl[i], bdesigtc[i],
                                        bdesigtr[i], i, true, false))
                return;
        } else if (typ[i] != unset) {
            if (one(desig[i], i, false, false))
                return;
            if (lbal[i] && one(bdesig[i], i, true, false))
                return;
        }
    }

    // Equaliser parts. Which slot of a value group tells whether its second part is present is
    // this program's layout: the second-resonator presence value of the group concerned.
    const int second = ampcomp::second_resonator_present;
    auto& a = ampcomp;
    if (a.lacomps) {
        const bool two = (a.lacomp ? a.creqbridge[second] : a.serieseq[second]) != 0.0L;
        // The second part is counted first here, so with both present part_number[1] is one lower
        // than part_number[0]; the shunt parts below run the other way.
        if (two && one(a.part_number[1], -2, false, false))
            return;
        if (one(a.part_number[0], -1, false, false))
            return;
        if (balanced_view) {
            if (two && one(a.bpart_number[1], -2, true, false))
                return;
            if (one(a.bpart_number[0], -1, true, false))
                return;
        }
    }
    if (a.lacomp) {
        if (one(a.part_number[2], -3, false, false))
            return;
        const bool two = (a.lacomps ? a.creqshunt[second] : a.shunteq[second]) != 0.0L;
        if (two && one(a.part_number[3], -4, false, false))
            return;
    }
    if (a.lacomp && a.lacomps) {
        if (one(a.part_number[4], -5, false, false) || one(a.part_number[5], -6, false, false))
            return;
        if (balanced_view && (one(a.bpart_number[4], -5, true, false) ||
                              one(a.bpart_number[5], -6, true, false)))
            return;
    }

    if (rl != 0.0L && !lzmode) {
        // No earlier part matched if control gets here, so the load is reported without comparing
        // counter with target.
        ++counter;
        desig[n + 1] = counter - c;
        icompsense = n + 1;
        lbalsense = 0;
        lpasense = 0;
    } else if (!lzmode && target != 0) {
        // With no load to fall back on, -100 tells the caller that target matched no part.
        target = -100;
    }
}
