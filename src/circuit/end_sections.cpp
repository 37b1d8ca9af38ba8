// End-section conversion: the L-section of the first (last) two elements with its termination
// replaced by the L-section of the opposite kinds that presents the same impedance at the
// cut-off frequency, with a new termination; and the end transforms built on it.

#include <algorithm>
#include <utility>

#include "circuit/circuit.h"
#include "numeric/guarded.h"

namespace {

constexpr int source_end = 0;

bool plain_kind(std::uint8_t k)
{
    return k == circuit::capacitor || k == circuit::inductor;
}

// A balanced element read as one: its value with the bottom-rail half combined.
long double folded(const circuit& c, int i)
{
    if (!c.lbal[i] && !c.lbal2[i])
        return c.siz[i];
    return c.typ[i] == circuit::capacitor ? par_combine(c.siz[i], c.bsiz[i])
                                          : c.siz[i] + c.bsiz[i];
}

// A balanced element split over both rails again.
void resplit(circuit& c, int i)
{
    if (!c.lbal[i] && !c.lbal2[i])
        return;
    if (c.typ[i] == circuit::inductor)
        c.siz[i] /= 2.0L;
    else
        c.siz[i] *= 2.0L;
    c.bsiz[i] = c.siz[i];
}

}  // namespace

bool circuit::convert_end_section(int end, bool rescale_back, bool merge)
{
    const int n = std::min(collapsed_element_count(), max_elements);
    if (n < 2)
        return false;
    const bool at_source = end == source_end;
    int e, f, g;
    if (at_source) {
        e = 1, f = 2, g = 3;
        if (ori[1] == ori[2])
            e = 2, f = 3;
    } else {
        e = n, f = n - 1, g = n - 2;
        if (ori[n] == ori[n - 1])
            e = n - 1, f = n - 2;
    }
    if (!is_position(e) || !is_position(f) || ori[e] == ori[f] || !plain_kind(typ[e]))
        return false;
    if (typ[e] == typ[f] && ires[f] != 0)
        swap_with_neighbour(f);
    // The element behind must be the other plain kind.
    if (typ[e] == typ[f] || !plain_kind(typ[f]))
        return false;

    const long double R = at_source ? rg + (cbal || cbal2 ? brg : 0.0L) : rl;
    const long double w = param.cutfr;
    const long double W = w * w;
    const bool series_e = ori[e] == series;
    // A series end element is read with its twin; in the shunt cases the series element f is.
    const long double ve = series_e ? folded(*this, e) : siz[e];
    const long double vf = series_e ? siz[f] : folded(*this, f);
    const bool merge_g = merge && is_position(g) && g != e && g != f && typ[g] == typ[e] &&
                         ori[g] != ori[e];

    long double new_e, new_f, new_R;
    std::uint8_t kind_e, kind_f;
    if (series_e && typ[e] == capacitor) {
        const long double rc = R * ve * w;
        const long double K = rc * rc;
        long double C = ve / (K + 1.0L);
        const long double R1 = R + R / K;
        if (merge_g)
            C = C + siz[g];
        const long double t = R1 * vf / (vf * vf * W + R1 * R1);
        new_e = t * R1, kind_e = inductor;
        new_f = C, kind_f = capacitor;
        new_R = t * vf * W;
    } else if (series_e) {
        const long double t = R / (ve * W);
        long double L = ve + t * R;
        const long double R1 = R + ve / t;
        if (merge_g)
            L = par_combine(L, siz[g]);
        const long double K = vf * vf * R1 * R1 * W;
        new_e = vf + vf / K, kind_e = capacitor;
        new_f = L, kind_f = inductor;
        new_R = R1 / (K + 1.0L);
    } else if (typ[e] == inductor) {
        const long double t = R * ve / (ve * ve * W + R * R);
        long double L = t * R;
        const long double R1 = t * ve * W;
        if (merge_g)
            L = L + siz[g];
        const long double rc = R1 * vf * w;
        const long double K = rc * rc;
        new_e = vf / (K + 1.0L), kind_e = capacitor;
        new_f = L, kind_f = inductor;
        new_R = R1 + R1 / K;
    } else {
        const long double K = ve * ve * R * R * W;
        long double C = ve + ve / K;
        const long double R1 = R / (K + 1.0L);
        if (merge_g)
            C = par_combine(C, siz[g]);
        const long double t = R1 / (vf * W);
        new_e = vf + t * R1, kind_e = inductor;
        new_f = C, kind_f = capacitor;
        new_R = R1 + vf / t;
    }

    if (merge_g) {
        shift_elements(g, 1);
        if (!at_source) {
            --e;
            --f;
        }
    }
    typ[e] = kind_e;
    typ[f] = kind_f;
    siz[e] = new_e;
    siz[f] = new_f;
    resplit(*this, series_e ? e : f);

    std::swap(sizrs[e], sizrs[f]);
    std::swap(sizrp[e], sizrp[f]);
    std::swap(sizXr[e], sizXr[f]);
    for (int j : {f, e}) {
        if (lbal[j] || lbal2[j]) {
            sizrs[j] = bsizrs[j];
            sizrp[j] = bsizrp[j];
            sizXr[j] = bsizXr[j];
        }
    }

    if (at_source) {
        if (e == 1) {
            rg = new_R;
        } else {
            // The section starts behind position 1: the source side moves by the ratio of the
            // new termination to the old one (rescale_range takes its target relative to rl).
            rescale_range(rl * new_R / R, e - 1, 0);
        }
        if (cbal || cbal2)
            rg = brg = rg / 2.0L;
    } else {
        if (e == nele)
            rl = new_R;
        else
            rescale_range(new_R, e + 1, nele + 1);
    }
    if (rescale_back) {
        if (at_source)
            rescale_to_resistance(R * rl / new_R);
        else
            rescale_to_resistance(R);
    }
    regroup_elements();
    return true;
}

bool circuit::transform_end_sections(long double h)
{
    int n = std::min(collapsed_element_count(), max_elements);
    if (n < 2)
        return false;
    if (h <= 0.0L) {
        if (!convert_end_section(source_end, false, true))
            return false;
        if (!convert_end_section(1, true, true))
            return false;
        if (rg != param.prg && rg != 0.0L) {
            const long double r = powl_signed(param.prg / rg, 0.25L);
            int p = 3;
            apply_impedance_transform(r, p, 0);
            p = n - 2;
            apply_impedance_transform(r, p, 0);
            n = std::min(collapsed_element_count(), max_elements);
            reduce_cap_ind_cap(n - 4);
        }
    }
    // The end elements are equalised with one more transformation at each end; a ladder too
    // short for the five positions that takes, or a zero reference, is left as it is.
    n = std::min(collapsed_element_count(), max_elements);
    if (n >= 5) {
        const bool swapped = typ[3] != typ[4] && swap_with_neighbour(4);
        const long double ref = h <= 0.0L ? siz[1] : h;
        if (ref != 0.0L) {
            long double r = sqrt_abs(siz[5] / ref);
            if (typ[1] == capacitor && r != 0.0L)
                r = 1.0L / r;
            int p = 3;
            apply_impedance_transform(r, p, 0);
        }
        if (swapped)
            swap_with_neighbour(4);
    }
    n = std::min(collapsed_element_count(), max_elements);
    if (n >= 5) {
        const bool swapped = typ[n - 2] != typ[n - 3] && swap_with_neighbour(n - 3);
        const long double den = siz[n - 4];
        if (den != 0.0L) {
            long double r = sqrt_abs((h <= 0.0L ? siz[n] : h) / den);
            if (typ[n] == capacitor && r != 0.0L)
                r = 1.0L / r;
            int p = n - 2;
            apply_impedance_transform(r, p, 0);
        }
        n = std::min(collapsed_element_count(), max_elements);
        if (swapped)
            swap_with_neighbour(n - 3);
    }
    return true;
}

bool circuit::apply_end_transforms()
{
    return transform_end_sections(-1.0L);
}
