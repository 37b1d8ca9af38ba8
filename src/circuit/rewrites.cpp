// The tank-neighbour rewrites: a T of three positions into a Pi and back, carrying a tank part
// or a bridging partner where the section has one.
//
// A compound element in a series position is a parallel tank; in a shunt position it is a
// series LC branch. A partner at the first position of a three-position section bridges the
// section (from the node before it to the node after it).

#include "circuit/circuit.h"

#include "circuit/conversions.h"
#include "numeric/guarded.h"

namespace {

// The nine members of one value group at one position.
struct value_group {
    long double *v, *r, *q, *rs, *rp, *xr, *tol;
    std::uint8_t *mark, *alt;
};

value_group element_group(circuit& c, int i)
{
    return {&c.siz[i],   &c.sizr[i],  &c.sizq[i],    &c.sizrs[i], &c.sizrp[i],
            &c.sizXr[i], &c.siztol[i], &c.sizmark[i], &c.alt[i]};
}

value_group tank_capacitor_group(circuit& c, int i)
{
    return {&c.tc[i],   &c.tcr[i],  &c.tcq[i],    &c.tcrs[i], &c.tcrp[i],
            &c.tcXr[i], &c.tctol[i], &c.tcmark[i], &c.tcalt[i]};
}

value_group tank_inductor_group(circuit& c, int i)
{
    return {&c.tl[i],   &c.tlr[i],  &c.tlq[i],    &c.tlrs[i], &c.tlrp[i],
            &c.tlXr[i], &c.tltol[i], &c.tlmark[i], &c.tlalt[i]};
}

value_group partner_group(circuit& c, int i)
{
    return {&c.passiz[i],   &c.passizr[i], &c.passizq[i], &c.passizrs[i], &c.passizrp[i],
            &c.passizXr[i], &c.pastol[i],  &c.pasmark[i], &c.altpas[i]};
}

void assign(const value_group& to, const value_group& from)
{
    *to.v = *from.v;
    *to.r = *from.r;
    *to.q = *from.q;
    *to.rs = *from.rs;
    *to.rp = *from.rp;
    *to.xr = *from.xr;
    *to.tol = *from.tol;
    *to.mark = *from.mark;
    *to.alt = *from.alt;
}

void clear_partner(circuit& c, int i)
{
    const value_group p = partner_group(c, i);
    *p.v = *p.r = *p.q = *p.rs = *p.rp = *p.xr = *p.tol = 0.0L;
    *p.mark = *p.alt = 0;
    c.lpas[i] = 0;
    c.pastyp[i] = circuit::unset;
}

value_group tank_group(circuit& c, int i, std::uint8_t kind)
{
    return kind == circuit::capacitor ? tank_capacitor_group(c, i) : tank_inductor_group(c, i);
}

// The value of a series position with its balanced twin folded in (the two halves in series).
long double series_value(const circuit& c, int i)
{
    if (!c.lbal[i])
        return c.siz[i];
    return c.typ[i] == circuit::capacitor ? par_combine(c.siz[i], c.bsiz[i])
                                          : c.siz[i] + c.bsiz[i];
}

bool reactive(std::uint8_t kind)
{
    return kind == circuit::capacitor || kind == circuit::inductor;
}

bool plain(std::uint8_t kind)
{
    return reactive(kind) || kind == circuit::resistor;
}

std::uint8_t other_kind(std::uint8_t kind)
{
    return kind == circuit::capacitor ? circuit::inductor : circuit::capacitor;
}

}  // namespace

bool circuit::rewrite_shunt_tank_neighbours(int pos, bool regroup)
{
    if (pos <= 1 || pos >= collapsed_element_count() || pos + 1 > nele)
        return false;
    const int p = pos - 1, q = pos + 1;
    if (ori[p] != series || ori[pos] != shunt || ori[q] != series)
        return false;
    const std::uint8_t outer = typ[p];
    const bool like = outer == typ[pos] && outer == typ[q] && plain(outer);
    const bool tank = typ[pos] == compound && outer == typ[q] && reactive(outer);
    if (!like && !tank)
        return false;
    const bool cap = outer == capacitor;
    const bool bridged = lpas[p];
    if (bridged && (tank || !reactive(outer) || pastyp[p] != other_kind(outer)))
        return false;

    long double a = series_value(*this, p);
    long double c = series_value(*this, q);
    long double b = tank ? (cap ? tc[pos] : tl[pos]) : siz[pos];
    bool converted;
    if (cap)
        converted = star_delta_reciprocal_in(a, b, c);
    else if (tank)
        converted = star_delta_reciprocal_out(a, b, c);
    else
        converted = star_delta_reciprocal_out_or_shift(a, b, c);
    if (!converted)
        return false;

    const bool both_balanced = lbal[p] && lbal[q];
    siz[p] = a;
    siz[q] = c;
    lbal[p] = lbal[q] = lbal[pos] = 0;
    if (tank) {
        // The joined tank part's converted value bridges the section; the other tank part
        // stays on the shunt arm as a plain element. The section stays a T.
        const std::uint8_t stays = other_kind(outer);
        assign(element_group(*this, pos), tank_group(*this, pos, stays));
        typ[pos] = stays;
        assign(partner_group(*this, p), tank_group(*this, pos, outer));
        passiz[p] = b;
        pastyp[p] = outer;
        lpas[p] = 1;
    } else {
        if (bridged) {
            // The bridge lies across the Pi's series element: the two make one tank.
            assign(tank_group(*this, pos, outer), element_group(*this, pos));
            *tank_group(*this, pos, outer).v = b;
            assign(tank_group(*this, pos, pastyp[p]), partner_group(*this, p));
            typ[pos] = compound;
            clear_partner(*this, p);
        } else if (both_balanced) {
            // Both outer elements were split over the two rails: so is the new series one.
            siz[pos] = bsiz[pos] = cap ? 2.0L * b : 0.5L * b;
            lbal[pos] = 1;
        } else {
            siz[pos] = b;
        }
        ori[p] = shunt;
        ori[pos] = series;
        ori[q] = shunt;
    }
    if (regroup)
        regroup_range(pos - 2, pos + 2);
    return true;
}

bool circuit::rewrite_series_tank_neighbours(int pos, bool regroup)
{
    if (pos <= 1 || pos >= collapsed_element_count() || pos + 1 > nele)
        return false;
    const int p = pos - 1, q = pos + 1;
    const std::uint8_t outer = typ[p];
    const bool cap = outer == capacitor;

    if (lpas[p]) {
        // A bridged T whose bridge is of the outer kind: the bridge and the two outer elements
        // form a triangle around the shunt node, which becomes a star; the shunt arm becomes
        // a series LC branch.
        if (ori[p] != series || ori[pos] != shunt || ori[q] != series || typ[q] != outer ||
            !reactive(outer) || typ[pos] != other_kind(outer) || pastyp[p] != outer)
            return false;
        long double a = series_value(*this, p);
        long double b = passiz[p];
        long double c = series_value(*this, q);
        if (!(cap ? star_delta_reciprocal_out(a, b, c) : star_delta_reciprocal_in(a, b, c)))
            return false;
        siz[p] = a;
        siz[q] = c;
        lbal[p] = lbal[q] = 0;
        assign(tank_group(*this, pos, other_kind(outer)), element_group(*this, pos));
        assign(tank_group(*this, pos, outer), partner_group(*this, p));
        *tank_group(*this, pos, outer).v = b;
        typ[pos] = compound;
        clear_partner(*this, p);
    } else {
        if (ori[p] != shunt || ori[pos] != series || ori[q] != shunt || typ[q] != outer)
            return false;
        const bool like = typ[pos] == outer && plain(outer);
        const bool tank = typ[pos] == compound && reactive(outer) && !lbal[pos];
        if (!like && !tank)
            return false;
        long double a = siz[p];
        long double b = tank ? (cap ? tc[pos] : tl[pos]) : series_value(*this, pos);
        long double c = siz[q];
        bool converted;
        if (cap)
            converted = star_delta_reciprocal_out(a, b, c);
        else if (tank)
            converted = star_delta_reciprocal_in(a, b, c);
        else
            converted = star_delta_reciprocal_in_or_shift(a, b, c);
        if (!converted)
            return false;
        siz[p] = a;
        siz[q] = c;
        if (tank) {
            // The joined tank part becomes the shunt arm of the T; the other tank part now
            // bridges the section.
            const std::uint8_t bridge = other_kind(outer);
            assign(element_group(*this, pos), tank_group(*this, pos, outer));
            siz[pos] = b;
            typ[pos] = outer;
            assign(partner_group(*this, p), tank_group(*this, pos, bridge));
            pastyp[p] = bridge;
            lpas[p] = 1;
        } else {
            siz[pos] = b;
        }
        lbal[pos] = 0;
    }
    ori[p] = series;
    ori[pos] = shunt;
    ori[q] = series;
    if (regroup)
        regroup_range(pos - 2, pos + 2);
    return true;
}
