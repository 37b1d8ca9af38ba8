// Impedance rescaling of a ladder: every impedance-like value (resistances, inductances, loss
// resistances, a capacitor's series parasitic inductance) multiplied by r = R / rl, every
// capacitance-like value (capacitances, an inductor's parallel parasitic capacitance) divided
// by it. Quality factors, kinds, flags and counts stay.

#include "circuit/circuit.h"

#include <algorithm>

namespace {

// One value family: the value, its Q-loss resistance, series and parallel resistances and the
// parasitic.
struct family_ref {
    long double& v;
    long double& r;
    long double& rs;
    long double& rp;
    long double& X;
};

// Rescales a family by the kind of its element: 2 capacitor, 3 and 56 inductor, 4 resistor.
void rescale_family(std::uint8_t kind, family_ref f, long double r)
{
    switch (kind) {
    case circuit::capacitor:
        f.v /= r;
        f.r *= r;
        f.rs *= r;
        f.rp *= r;
        f.X *= r;
        break;
    case circuit::inductor:
    case circuit::merged:
        f.v *= r;
        f.r *= r;
        f.rs *= r;
        f.rp *= r;
        f.X /= r;
        break;
    case circuit::resistor:
        f.v *= r;
        f.r *= r;
        break;
    default:
        break;
    }
}

// Slots of an equaliser value group (two resonators side by side: the first element in the
// even slots, the second in the odd ones).
constexpr int eq_L = 0, eq_C = 2, eq_Lr = 4, eq_Cr = 6, eq_Lrs = 12, eq_Crs = 14, eq_Lrp = 16,
              eq_Crp = 18, eq_LX = 20, eq_CX = 22, eq_R = 26;

void rescale_equaliser_element(long double* g, int second, long double r)
{
    for (int slot : {eq_L, eq_Lr, eq_Cr, eq_Lrs, eq_Crs, eq_Lrp, eq_Crp, eq_CX})
        g[slot + second] *= r;
    for (int slot : {eq_C, eq_LX})
        g[slot + second] /= r;
}

void rescale_equaliser_group(long double* g, bool second, long double r)
{
    rescale_equaliser_element(g, 0, r);
    g[eq_R] *= r;
    if (second)
        rescale_equaliser_element(g, 1, r);
}

}  // namespace

void circuit::rescale(long double R, bool all, int a, int b)
{
    if (R == 0.0L || rl == 0.0L)
        return;
    const long double r = R / rl;
    const int n = std::clamp(nele, 0, max_elements);

    int first = std::clamp(a, 1, std::max(n, 1));
    int last = std::clamp(b, 1, std::max(n, 1));
    if (a == 0) {
        first = 1;
        last = n;
        cLmin *= r;
        cLmax *= r;
    }

    // A bridging table entry referred to by several positions is one element: it is rescaled
    // once.
    bool bridge_done[positions] = {};

    if ((n >= a || n >= b) && (a >= 0 || b > 0) && n > 0) {
        const int step = last < first ? -1 : 1;
        for (int i = first;; i += step) {
            bool grouped = false;
            if (!all) {
                for (int j = i; j >= std::max(i - 2, 1); --j)
                    grouped = grouped || ((lpas[j] || icoup[j] > 0) && !lquadpas[j]);
            }
            if (!grouped) {
                const std::uint8_t k = typ[i];
                if (k == compound) {
                    for (long double* v : {&tl[i], &tr[i], &tlr[i], &tcr[i], &tlrs[i], &tcrs[i],
                                           &tlrp[i], &tcrp[i], &tcXr[i]})
                        *v *= r;
                    tc[i] /= r;
                    tlXr[i] /= r;
                    if (ltank2[i]) {
                        tl2[i] *= r;
                        tc2[i] /= r;
                    }
                } else {
                    rescale_family(k, {siz[i], sizr[i], sizrs[i], sizrp[i], sizXr[i]}, r);
                }
                if (lpas[i])
                    rescale_family(pastyp[i], {passiz[i], passizr[i], passizrs[i], passizrp[i],
                                               passizXr[i]},
                                   r);
                const int x = icr[i];
                const bool bridge = ipas[i] != 0 && is_extra_index(x) && !bridge_done[x];
                if (bridge)
                    rescale_family(xpastyp[x], {xpassiz[x], xpassizr[x], xpassizrs[x],
                                                xpassizrp[x], xpassizXr[x]},
                                   r);
                if (lbal[i]) {
                    if (ori[i] == series) {
                        if (k == compound) {
                            for (long double* v : {&btl[i], &btr[i], &btlr[i], &btcr[i],
                                                   &btlrs[i], &btcrs[i], &btlrp[i], &btcrp[i],
                                                   &btcXr[i]})
                                *v *= r;
                            btc[i] /= r;
                            btlXr[i] /= r;
                        } else {
                            rescale_family(k, {bsiz[i], bsizr[i], bsizrs[i], bsizrp[i],
                                               bsizXr[i]},
                                           r);
                        }
                    }
                    if (lpas[i])
                        rescale_family(pastyp[i], {bpassiz[i], bpassizr[i], bpassizrs[i],
                                                   bpassizrp[i], bpassizXr[i]},
                                       r);
                    if (bridge)
                        rescale_family(xpastyp[x], {bxpassiz[x], bxpassizr[x], bxpassizrs[x],
                                                    bxpassizrp[x], bxpassizXr[x]},
                                       r);
                }
                if (bridge)
                    bridge_done[x] = true;
            }
            if (i == last)
                break;
        }
    }

    // The common-port resonators of a multiplexer channel.
    if (a == 0 && (param.diplex || param.diplex2)) {
        for (long double* v : {&Lo, &Lor, &Lors, &Lorp, &Ro, &Cor, &Cors, &Corp, &CoXr})
            *v *= r;
        Co /= r;
        LoXr /= r;
    }
    if (a == 0 && param.diplex2) {
        for (long double* v : {&L2, &L2r, &L2rs, &L2rp, &R2, &C2r, &C2rs, &C2rp, &C2Xr})
            *v *= r;
        C2 /= r;
        L2Xr /= r;
    }

    // The amplitude equaliser at the load end. Its series resistances of the
    // constant-resistance form go with their line (top: 0, 1; bottom: 2, 3).
    if (ampcomp.lacomp != 0 && (b > n || a == 0)) {
        const bool second = ampcomp.lacomps != 0;
        for (long double* g : {ampcomp.shunteq, ampcomp.serieseq, ampcomp.creqshunt,
                               ampcomp.creqbridge})
            rescale_equaliser_group(g, second, r);
        ampcomp.end_value[0] *= r;
        ampcomp.end_value[1] *= r;
        ampcomp.creqseries[0] *= r;
        ampcomp.creqseries[1] *= r;
        if (cbal) {
            for (long double* g : {ampcomp.serieseqb, ampcomp.creqbridgeb})
                rescale_equaliser_group(g, second, r);
            ampcomp.end_value[2] *= r;
            ampcomp.end_value[3] *= r;
            ampcomp.creqseries[2] *= r;
            ampcomp.creqseries[3] *= r;
        }
    }

    const int last_entry = table_size - 1;
    if (!(a > 0 && b > 0)) {
        const int m = std::min(std::max(ntabzs, ntab), last_entry);
        for (int k = 0; k <= m; ++k)
            zs[k] = zs[k] * r;
        rg *= r;
        if (cbal)
            brg *= r;
    }
    if (b > n || a == 0) {
        const int m = std::min(std::max(ntabzl, ntab), last_entry);
        for (int k = 0; k <= m; ++k)
            zl[k] = zl[k] * r;
        rl = R;
    }
}

void circuit::rescale_to_resistance(long double R)
{
    rescale(R, true, 0, nele + 10);
}

void circuit::rescale_elements(long double R, bool all)
{
    rescale(R, all, 0, nele + 10);
}

void circuit::rescale_range(long double R, int a, int b)
{
    rescale(R, true, a, b);
}
