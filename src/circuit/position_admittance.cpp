// Admittances of the elements at a ladder position: the main element, its balanced twin and
// the bridging element that spans positions.
#include "circuit/element_models.h"
#include "circuit/ladder_access.h"

namespace {

using namespace ladder;

// A resistor as a conductance: 1e100 S for 0 ohm, nothing for 1e100 ohm or more.
complexl resistor_conductance(long double r)
{
    // Tested first, since the division below needs a nonzero r; 50 ohm gives 0.02 S.
    if (r == c_0) return complexl(ten_100, c_0);
    if (absl(r) >= ten_100) return cl_zero;
    return complexl(c_1 / r, c_0);
}

// The index j belongs to the arrays of f: a ladder position for siz and bsiz, an extra index for
// xpassiz and bxpassiz. Compound elements and other kinds give zero here.
complexl element_admittance(const circuit& c, int kind, family f, int j, long double w)
{
    switch (kind) {
        case circuit::capacitor:
            return capacitor_y(c, f, j, w);
        case circuit::inductor:
            return inductor_y(c, f, j, w);
        case circuit::resistor:
            return resistor_conductance(f.v[j]);
        default:
            return cl_zero;
    }
}

family xpassiz(const circuit& c)
{
    return {c.xpassiz, c.xpassizq, c.xpassizr, c.xpassizrs, c.xpassizrp, c.xpassizXr};
}

family bxpassiz(const circuit& c)
{
    return {c.bxpassiz, c.bxpassizq, c.bxpassizr, c.bxpassizrs, c.bxpassizrp, c.bxpassizXr};
}

// Takes two lookups: position i gives icr[i], the slot k that holds the kind and the values. Each
// index is checked before it is used, and a failed check yields zero admittance.
complexl bridging_admittance(const circuit& c, int i, long double w, family f)
{
    if (!circuit::is_extra_index(i)) return cl_zero;
    const int k = c.icr[i];
    if (!circuit::is_extra_index(k)) return cl_zero;
    return element_admittance(c, c.xpastyp[k], f, k, w);
}

}  // namespace

complexl position_admittance_at(const circuit& c, int i, long double w, bool with_balanced)
{
    if (!circuit::is_extra_index(i)) return cl_zero;
    complexl y = element_admittance(c, c.typ[i], siz(c), i, w);
    // The twin is in series with the main element, so the admittances combine as product over sum:
    // two of 0.02 S give 0.01 S.
    if (c.lbal[i] != 0 && with_balanced)
        y.par_combine_with(element_admittance(c, c.typ[i], bsiz(c), i, w));
    return y;
}

complexl position_admittance_at(const circuit& c, int i, long double w)
{
    return position_admittance_at(c, i, w, false);
}

// Reads the twin's values without consulting lbal[i]; the twin shares the main element's kind in
// typ[i].
complexl balanced_position_admittance_at(const circuit& c, int i, long double w)
{
    if (!circuit::is_extra_index(i)) return cl_zero;
    return element_admittance(c, c.typ[i], bsiz(c), i, w);
}

complexl bridging_element_admittance_at(const circuit& c, int i, long double w)
{
    return bridging_admittance(c, i, w, xpassiz(c));
}

// Uses the same slot and kind as the main bridging element; only the value arrays differ.
complexl balanced_bridging_element_admittance_at(const circuit& c, int i, long double w)
{
    return bridging_admittance(c, i, w, bxpassiz(c));
}
