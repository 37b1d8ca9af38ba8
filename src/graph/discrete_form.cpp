/*
 * Tests the flags in a fixed order, FIR first, so a custom filter with list index 0 is direct even
 * when bilin is set.
 */
#include "graph/discrete_form.h"

#include "approx/main_window_controls.h"
#include "design/design_state.h"

discrete_form current_discrete_form()
{
    const param& p = gz.param;
    if (p.fir) return discrete_form::taps;
    const bool custom = p.itype == 7;
    if (custom && control_item_index(main_controls.CusType) == 0) return discrete_form::direct;
    if (p.bilin || p.zmatched || p.impmod || p.stepmod || custom) return discrete_form::cascade;
    return discrete_form::parallel;
}
