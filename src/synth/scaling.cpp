// Impedance scaling of a whole ladder by a factor: inductances and resistances multiplied,
// capacitances divided, both terminations multiplied.

#include "circuit/circuit.h"

#include <algorithm>

namespace {

void scale_by_kind(std::uint8_t kind, long double& v, long double x)
{
    if (kind == circuit::capacitor)
        v /= x;
    else if (kind == circuit::inductor || kind == circuit::resistor)
        v *= x;
}

}  // namespace

void circuit::scale_impedance(long double x)
{
    const int n = std::clamp(nele, 0, max_elements);
    // An extra-element entry that several positions refer to is one element: scaled once.
    bool entry_done[positions] = {};
    for (int i = 1; i <= n; ++i) {
        switch (typ[i]) {
        case capacitor:
        case inductor:
        case resistor:
            scale_by_kind(typ[i], siz[i], x);
            break;
        case compound:
            tr[i] *= x;
            tl[i] *= x;
            tc[i] /= x;
            if (ltank2[i]) {
                tl2[i] *= x;
                tc2[i] /= x;
            }
            break;
        default:
            break;
        }
        if (lpas[i])
            scale_by_kind(pastyp[i], passiz[i], x);
        // The table holds one entry per position, addressed by `icr`; an index outside it
        // addresses nothing.
        const int k = icr[i];
        if (ipas[i] != 0 && is_extra_index(k) && !entry_done[k]) {
            scale_by_kind(xpastyp[k], xpassiz[k], x);
            entry_done[k] = true;
        }
    }
    rg *= x;
    rl *= x;
    // The loss resistances the parts' Q give follow their new values (the loss frequencies,
    // products of pairs, stay).
    refresh_loss_resistances(1, n);
}
