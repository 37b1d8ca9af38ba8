// Pair and triple reductions, and the split of a resonator partner to both sides of its
// element.

#include "circuit/circuit.h"

#include <algorithm>
#include <cmath>

#include "numeric/guarded.h"

namespace {

// Shortens a ladder by folding like elements into one, and lengthens it by dividing a resonator
// partner over both sides of its element. The pair and triple reductions choose a reduction_row
// from kind and orientation, then apply it in place to the value, loss, parasitic and Q arrays.
// The merged element stays at the lower position and shift_elements closes the freed one; the
// split instead opens a position and writes both parts. Each successful edit ends with
// regroup_range around p.
enum class rule { add, par };

long double combine(rule r, long double a, long double b)
{
    return r == rule::add ? a + b : par_combine(a, b);
}

// How one reduction combines each member of the two elements.
struct reduction_row {
    rule value;          // siz
    rule losses;         // sizrs and sizrp
    rule parasitic;      // sizXr
    bool reciprocal;     // Q weights: 1/value instead of value
    bool absolute_sum;   // Q denominator |w1| + |w2| instead of w1 + w2
};

// The weighted mean of two Q values; the weights come from the combined value w1 and the
// second element's value w2. A zero denominator leaves the first Q.
long double mean_q(long double q1, long double q2, long double v1, long double v2,
                   const reduction_row& row)
{
    // A zero value gets weight 0 instead of dividing by zero, so its Q drops out of the mean.
    const long double w1 = row.reciprocal ? (v1 == 0.0L ? 0.0L : 1.0L / v1) : v1;
    const long double w2 = row.reciprocal ? (v2 == 0.0L ? 0.0L : 1.0L / v2) : v2;
    const long double d = row.absolute_sum ? std::fabs(w1) + std::fabs(w2) : w1 + w2;
    return d == 0.0L ? q1 : (w1 * q1 + w2 * q2) / d;
}

}  // namespace

bool circuit::combine_capacitor_pair(int p)
{
    return combine_pair(p, capacitor);
}

bool circuit::combine_inductor_pair(int p)
{
    return combine_pair(p, inductor);
}

// Folds position p + 1 into p when both have the same kind and orientation. For capacitors and
// inductors `op` leaves the value and parasitic rules alone and changes only the Q weights and,
// where values combine by par, the loss rule. For other kinds, such as resistors, it decides the
// value rule itself: par for capacitor, add for inductor.
bool circuit::combine_pair(int p, std::uint8_t op)
{
    const int q = p + 1;
    if (!is_position(p) || !is_position(q) || typ[p] == compound || typ[q] != typ[p] ||
        ori[q] != ori[p])
        return false;
    // Opposite values cancel, so both positions go and nothing is merged. Testing this first also
    // keeps a zero sum out of combine; two zero values count as cancelling too.
    if (siz[p] == -siz[q]) {
        shift_elements(p, 2);
        regroup_range(p - 2, p + 2);
        return true;
    }
    const bool shunt_side = ori[p] == shunt;
    reduction_row row;
    if (op == capacitor) {
        const bool adds = (typ[p] == capacitor && shunt_side) ||
                          (typ[p] == inductor && !shunt_side);
        row = adds ? reduction_row{rule::add, rule::add, rule::par, false, false}
                   : reduction_row{rule::par, rule::add, rule::add, true, false};
    } else {
        const bool reciprocal = (typ[p] == inductor && shunt_side) ||
                                (typ[p] == capacitor && !shunt_side);
        row = reciprocal ? reduction_row{rule::par, rule::par, rule::add, false, false}
                         : reduction_row{rule::add, rule::add, rule::par, true, false};
    }
    siz[p] = combine(row.value, siz[p], siz[q]);
    sizrs[p] = combine(row.losses, sizrs[p], sizrs[q]);
    sizrp[p] = combine(row.losses, sizrp[p], sizrp[q]);
    sizXr[p] = combine(row.parasitic, sizXr[p], sizXr[q]);
    // siz[p] already holds the combined value here, so moving this line above the siz update would
    // change the weights. Shunt capacitors 2 and 3 with Q 100 and 200 under op capacitor give
    // siz[p] = 5 and Q = (5 * 100 + 3 * 200) / 8 = 137.5.
    sizq[p] = mean_q(sizq[p], sizq[q], siz[p], siz[q], row);
    alt[p] = alt[p] || alt[q];
    if (lbal[p] && ori[p] == series) {
        bsiz[p] = combine(row.value, bsiz[p], bsiz[q]);
        bsizrs[p] = combine(row.losses, bsizrs[p], bsizrs[q]);
        bsizrp[p] = combine(row.losses, bsizrp[p], bsizrp[q]);
        bsizXr[p] = combine(row.parasitic, bsizXr[p], bsizXr[q]);
        bsizq[p] = mean_q(bsizq[p], bsizq[q], bsiz[p], bsiz[q], row);
        balt[p] = balt[p] || balt[q];
    }
    shift_elements(q, 1);
    regroup_range(p - 2, p + 2);
    return true;
}

bool circuit::reduce_cap_ind_cap(int p)
{
    return reduce_triple(p, capacitor);
}

bool circuit::reduce_ind_cap_ind(int p)
{
    return reduce_triple(p, inductor);
}

// Merges the outer elements at p - 1 and p + 1 across the middle one at p. All three must share
// one orientation, because only then can an outer element change places with the middle. The
// result lands at p - 1 and the middle keeps its position.
bool circuit::reduce_triple(int p, std::uint8_t outer)
{
    const int o = p - 1, q = p + 1;
    const std::uint8_t middle = outer == capacitor ? inductor : capacitor;
    if (!is_position(o) || !is_position(q) || typ[o] != outer ||
        (typ[p] != middle && typ[p] != compound) || typ[q] != outer || ori[o] != ori[p] ||
        ori[q] != ori[p])
        return false;
    if (siz[o] == -siz[q]) {
        // The outer elements cancel; the middle element moves to p - 1.
        shift_elements(q, 1);
        // The higher position was removed first; taking out p - 1 earlier would have moved the
        // other outer element down to p, and q would point past it.
        shift_elements(o, 1);
        regroup_range(p - 2, p + 2);
        return true;
    }
    const bool shunt_side = ori[p] == shunt;
    reduction_row row;
    if (outer == capacitor)
        row = shunt_side ? reduction_row{rule::add, rule::par, rule::par, false, false}
                         : reduction_row{rule::par, rule::add, rule::add, true, false};
    else
        row = shunt_side ? reduction_row{rule::par, rule::par, rule::add, false, true}
                         : reduction_row{rule::add, rule::add, rule::par, true, false};
    siz[o] = combine(row.value, siz[o], siz[q]);
    sizrs[o] = combine(row.losses, sizrs[o], sizrs[q]);
    sizrp[o] = combine(row.losses, sizrp[o], sizrp[q]);
    sizXr[o] = combine(row.parasitic, sizXr[o], sizXr[q]);
    sizq[o] = mean_q(sizq[o], sizq[q], siz[o], siz[q], row);
    if (!shunt_side && lbal[p]) {
        bsiz[o] = combine(row.value, bsiz[o], bsiz[q]);
        bsizrs[o] = bsizrs[o] + bsizrs[q];
        bsizrp[o] = bsizrp[o] + bsizrp[q];
        bsizXr[o] = combine(outer == capacitor ? rule::add : rule::par, bsizXr[o], bsizXr[q]);
    }
    shift_elements(q, 1);
    regroup_range(p - 2, p + 2);
    return true;
}

bool circuit::split_with_inductor(int p)
{
    return split_element(p, inductor, 1.0L);
}

// Divides the partner that ires[p] points to into two parts, one on each side of the element, so
// that together they equal the old value. `kind` must be the partner's own kind: it selects the
// factors and types the new position, while the partner's typ is not rewritten.
bool circuit::split_element(int p, int kind, long double ratio)
{
    if (!is_position(p) || ires[p] == 0 || ratio <= 0.0L ||
        (kind != capacitor && kind != inductor))
        return false;
    // Only the sign of ires counts: negative means the partner is at p - 1, positive at p + 1.
    const int d = std::clamp(ires[p], -1, 1);
    const int partner = p + d;
    if (!is_position(partner))
        return false;
    const long double f = ratio;
    // For inductors r + s = 1, for capacitors 1/r + 1/s = 1, which is what preserves the total.
    // With ratio 2 a series inductor of 6 becomes 4 and 2, and a series capacitor of 6 becomes 18
    // and 9.
    const long double r = kind == inductor ? 1.0L / (1.0L + f) : (1.0L + f) / f;
    const long double s = kind == inductor ? f / (1.0L + f) : 1.0L + f;
    // Copied before the shift, which can move the partner, and before set_part overwrites it.
    const long double v = siz[partner], rs = sizrs[partner], rp = sizrp[partner],
                      xr = sizXr[partner], q = sizq[partner];
    const std::uint8_t partner_ori = ori[partner];

    // The new position opens on the side away from the partner. With the partner at p - 1 the
    // element stays at p and p + 1 opens; with the partner at p + 1, position p opens, the element
    // moves to p + 1 and the partner to p + 2.
    const int opened = d < 0 ? p + 1 : p;
    if (!shift_elements(opened, -1))
        return false;  // the ladder is full
    const int mid = d < 0 ? p : p + 1;
    const int src = d < 0 ? p - 1 : p + 2;
    newele[opened] = 0;
    const int lo = std::min(src, opened), hi = std::max(src, opened);
    const bool series_mid = ori[mid] == series;

    // The part at `at` with factor g.
    auto set_part = [&](int at, long double g) {
        siz[at] = series_mid ? g * v : v / g;
        const bool cap = kind == capacitor;
        // Shunt capacitor parts scale their losses with g, series ones with 1/g; inductors the
        // other way round; the parasitic of an inductor grows with g in shunt.
        const bool scale_up = cap ? !series_mid : series_mid;
        sizrs[at] = scale_up ? g * rs : rs / g;
        sizrp[at] = scale_up ? g * rp : rp / g;
        sizXr[at] = series_mid ? xr / g : g * xr;
    };
    // Shunt parts divide by their factor where series parts multiply, so the factors trade places.
    // Either way the part at the lower position is `ratio` times the one at the higher.
    if (series_mid) {
        set_part(lo, s);
        set_part(hi, r);
    } else {
        set_part(hi, s);
        set_part(lo, r);
    }
    ori[opened] = partner_ori;
    sizq[opened] = q;
    typ[opened] = static_cast<std::uint8_t>(kind);
    // Both rails receive the same values, taken from the new siz parts and not from the partner's
    // earlier bsiz.
    if (series_mid && lbal[mid]) {
        for (int at : {lo, hi}) {
            bsiz[at] = siz[at];
            bsizrs[at] = sizrs[at];
            bsizrp[at] = sizrp[at];
            bsizXr[at] = sizXr[at];
            bsizq[at] = sizq[at];
        }
        lbal[opened] = 1;
    }
    regroup_range(p - 2, p + 2);
    return true;
}
