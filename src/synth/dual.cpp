// The dual ladder with respect to the load resistance: series and shunt exchanged, capacitors
// and inductors exchanged, resistances and the source resistance replaced by their duals.

#include "circuit/circuit.h"

#include <algorithm>

namespace {

// R2 / v (or 1 / v unscaled); an exact zero stays zero.
long double dual_resistance(long double v, long double R2)
{
    return v == 0.0L ? 0.0L : R2 / v;
}

}  // namespace

void circuit::make_dual(bool unscaled)
{
    const long double R = rl;
    if (R == 0.0L)
        return;
    const long double R2 = unscaled ? 1.0L : R * R;
    const int n = std::clamp(nele, 0, max_elements);
    for (int i = 1; i <= n; ++i) {
        // Partner groups (three positions) and coupled pairs (two) cannot be dualised element
        // by element and stay as they are.
        bool kept = lpas[i] || icoup[i] != 0;
        if (i > 1)
            kept = kept || lpas[i - 1] || icoup[i - 1] != 0;
        if (i > 2)
            kept = kept || lpas[i - 2];
        if (kept)
            continue;
        ori[i] = ori[i] == shunt ? series : shunt;
        switch (typ[i]) {
        case capacitor:
            typ[i] = inductor;
            if (!unscaled)
                siz[i] *= R2;
            break;
        case inductor:
            typ[i] = capacitor;
            if (!unscaled)
                siz[i] /= R2;
            break;
        case resistor:
            siz[i] = dual_resistance(siz[i], R2);
            break;
        case compound: {
            const long double L = tl[i];
            tl[i] = unscaled ? tc[i] : tc[i] * R2;
            tc[i] = unscaled ? L : L / R2;
            if (ltank2[i]) {
                // The second tank turns with the first: parallel pair <-> series pair.
                const long double L2 = tl2[i];
                tl2[i] = unscaled ? tc2[i] : tc2[i] * R2;
                tc2[i] = unscaled ? L2 : L2 / R2;
            }
            tr[i] = dual_resistance(tr[i], R2);
            break;
        }
        default:
            break;
        }
    }
    rg = dual_resistance(rg, R2);
    // Each part keeps its Q; the loss resistance it gives is re-derived for the part's new
    // kind and value (a series inductor's wL/Q becomes the shunt capacitor's Q/(wC), its dual).
    // The loss frequencies stay: a pair's product and a tank's are unchanged by the duality.
    refresh_loss_resistances(1, n);
}
