// Alignment of the cascade and parallel section forms: the cascade's zeros paired with its poles
// and its sections put in order (polyml::pair_zeros_with_poles), then the parallel sections put
// in the places of their equal denominators in the cascade.

#include "approx/transfer_drivers.h"
#include "design/design_state.h"

namespace {

bool in_place(const polyml& parallel, const polyml& cascade, int j)
{
    return parallel.section[j].den == cascade.section[j].den;
}

// Section j of the parallel form moves to the first place i of the cascade that holds its
// denominator and does not yet hold its own equal. The section brought to j is examined again
// until j holds its equal or none is left to find, so that every section whose denominator
// the cascade holds ends in its place. Only forms of the same length without repeated poles
// are aligned: otherwise sections of one form have no place in the other.
void order_like(polyml& parallel, const polyml& cascade)
{
    if (parallel.repr || parallel.npol != cascade.npol) return;
    const int n = cascade.npol;
    for (int j = 1; j <= n; ++j) {
        for (int tries = 0; tries < n && !in_place(parallel, cascade, j); ++tries) {
            int target = 0;
            for (int i = 1; i <= n && target == 0; ++i)
                if (i != j && cascade.section[i].den == parallel.section[j].den && !in_place(parallel, cascade, i))
                    target = i;
            if (target == 0) break;
            parallel.swap_sections(j, target);
        }
    }
}

}  // namespace

void align_cascade_sections(bool digital)
{
    polyml& cascade = digital ? gzmp : gsmp;
    polyml& parallel = digital ? gzms : gsms;
    cascade.pair_zeros_with_poles(digital);
    order_like(parallel, cascade);
}
