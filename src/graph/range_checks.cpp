// The range checks of the main window's graph edits and of the fills that use those ranges.

#include "graph/range_checks.h"

#include "design/graph_records.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"

// The first failing test shows its notice and ends the check, so at most one appears. Negative and
// zero starts are rejected on a logarithmic axis only; a linear range from -10 to 10 passes.
bool check_frequency_range()
{
    if (layout_updating) return true;
    if (real_time_updates && !auto_update) return false;
    if (logdef && minf < 0) {
        show_notice("ERROR!", "Initial Frequency Is Less Than 0.", "Initial Frequency Must be >0 for Log Plots.");
        return true;
    }
    if (logdef && minf == 0) {
        show_notice("ERROR!", "Initial Frequency Is 0.", "Initial Frequency Must be >0 for Log Plots.");
        return true;
    }
    if (minf > maxf) {
        show_notice("ERROR!", "Initial Frequency Is Greater Than Final Frequency");
        return true;
    }
    if (minf == maxf) {
        show_notice("ERROR!", "Initial Frequency Is The Same As Final Frequency");
        return true;
    }
    return false;
}

bool check_time_range()
{
    if (layout_updating) return true;
    // A start of exactly 0 is accepted here.
    if (mint < 0) {
        show_notice("ERROR!", "Initial Time Is Less Than 0.");
        return true;
    }
    if (mint > maxt) {
        show_notice("ERROR!", "Initial Time Is Greater Than Final Time");
        return true;
    }
    if (mint == maxt) {
        show_notice("ERROR!", "Initial Time Is The Same As Final Time");
        return true;
    }
    return false;
}

bool check_time_response_range(data& record)
{
    // Must come before check_time_range, which returns true in this state and would make the
    // record lose its val.
    if (layout_updating) return false;
    if (!check_time_range()) return false;
    record.val = 0;
    return true;
}

bool check_frequency_response_range(data& record)
{
    // There is no such early exit here: while layout_updating is set, the check rejects and
    // record.val is cleared.
    if (!check_frequency_range()) return false;
    record.val = 0;
    return true;
}
