// The impedance of a whole ladder position as a rational function of s.
#include "circuit/branch_functions.h"
#include "circuit/circuit.h"

poly2l circuit::position_branch_function(int i) const
{
    if (i == nele + 1) return poly2l(rl);  // the load
    if (i < 1 || i > nele) return poly2l(c_0);
    const bool twin = lbal[i] != 0 && ori[i] == series;
    const bool lossy = nores == 0;
    poly2l z(c_0);
    switch (typ[i]) {
        case capacitor:
            z = capacitor_branch_function(siz[i], sizr[i], sizrs[i], sizrp[i], lossy);
            if (twin)
                z += capacitor_branch_function(bsiz[i], bsizr[i], bsizrs[i], bsizrp[i], lossy);
            break;
        case inductor:
            z = inductor_branch_function(siz[i], sizr[i], sizrs[i], sizrp[i], lossy);
            if (twin) z += inductor_branch_function(bsiz[i], bsizr[i], bsizrs[i], bsizrp[i], lossy);
            break;
        case resistor:
            z = poly2l(siz[i]);
            if (twin) z += bsiz[i];
            break;
        case compound:
            // A series position holds a parallel resonator, a shunt position a series one.
            z = resonator_branch_function(tl[i], tlr[i], tlrs[i], tlrp[i], tc[i], tcr[i], tcrs[i],
                                          tcrp[i], tr[i], nores != 0, ori[i]);
            if (twin)
                z += resonator_branch_function(btl[i], btlr[i], btlrs[i], btlrp[i], btc[i], btcr[i],
                                               btcrs[i], btcrp[i], btr[i], nores != 0, ori[i]);
            // The second resonator has the other form and no losses.
            if (ltank2[i] != 0)
                z += resonator_branch_function(tl2[i], 0, 0, 0, tc2[i], 0, 0, 0, 0, nores != 0,
                                               static_cast<std::uint8_t>(1 - ori[i]));
            break;
        default:
            break;
    }
    return z;
}
