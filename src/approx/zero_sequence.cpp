// Default ladder positions of the transmission zeros of a root set, by the zero-entry dialog's
// automatic sequencing of the user zero list.

#include <algorithm>
#include <cmath>

#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "design/specification.h"

void default_zero_sequence(rootl& set)
{
    if ((itype == 2 || itype == 3) && (itypes == 4 || itypes == 6) && norder == norderhi) return;
    if (set.or <= 0) return;
    static polyl saved;
    saved = zeros;
    zeros = polyl();
    // The user zero list holds 50 zeros and the set's sequence numbers 20: the zeros past 50
    // are not sequenced and the numbers past 20 are not written.
    const int count = std::min(static_cast<int>(set.or), zero_list_capacity);
    zeros.or = count;
    for (int i = 1; i <= count; ++i) {
        const complexl r = set.root[i];
        if (r.re != 0.0L && r.im != 0.0L) {
            zeros.co[i] = std::fabs(r.re);
            zeros.co[i + zero_list_capacity] = std::fabs(r.im);
        } else if (r.re != 0.0L) {
            zeros.co[i] = -std::fabs(r.re);
        } else {
            zeros.co[i] = std::fabs(r.im);
        }
    }
    int table[zero_list_capacity + 1] = {};
    if (zero_dialog.default_sequence != nullptr) zero_dialog.default_sequence(1, table);
    const int written = std::min(count, static_cast<int>(std::size(set.iseq)) - 1);
    for (int k = 1; k <= written; ++k) set.iseq[k] = table[k];
    zeros = saved;
}
