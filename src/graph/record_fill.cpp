/*
 * Helpers for the graph fills: one pair seeds and widens the per-curve extremes, and the others
 * read or refresh design state that is shared rather than passed in.
 */
#include "graph/record_fill.h"

#include <algorithm>

#include "approx/transfer_drivers.h"
#include "graph/coefficient_texts.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"

void reset_extremes(data& r, int curves)
{
    for (int k = 0; k < curves; ++k) {
        // The seeds are inverted so that the first ordinary point replaces both: after 5 and then
        // 3, ymin is 3 and ymax is 5. A curve that is never widened keeps ymin above ymax.
        r.ymin[k] = 1e300;
        r.ymax[k] = -1e300;
        r.lunits[k] = 0;
    }
}

void widen_extremes(data& r, int curves, int index)
{
    for (int k = 0; k < curves; ++k) {
        r.ymin[k] = std::min(r.ymin[k], r.y[k][index]);
        r.ymax[k] = std::max(r.ymax[k], r.y[k][index]);
    }
}

long double source_load_divider()
{
    long double rs = 0, rl = 0;
    // The lumped design wins if both flags are set.
    if (implementation.passive) {
        rs = rgvalue;
        rl = rlvalue;
    } else if (implementation.transline) {
        rs = TRg;
        rl = TRl;
    } else {
        return c_1;
    }
    return source_divider(rs, rl);
}

void stamp_graph_record(data& record)
{
    set_text_field(record.timestamp, transfer_time_stamp(transfer_time_now()));
}

bool recompute_design(data& record, bool discrete)
{
    if (discrete) {
        update_gz_copies = 0;
        compute_discrete_transfer();
    } else {
        update_gs_copies = 0;
        compute_continuous_transfer();
    }
    // Success leaves record.val as it was; only failure writes it.
    if ((discrete ? gz.val : gs.val) != 0) return true;
    record.val = 0;
    return false;
}
