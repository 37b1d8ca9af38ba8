/*
 * Turns a snapshot of the visible windows into an ordered list of steps. Nothing is run or marked
 * stale here, and the order in which steps are appended is the order of the plan. The discrete
 * planner can hand over to the continuous side through one flagged step. Called from there, the
 * continuous planner leaves out the digital and switched-capacitor windows, so they are not
 * planned twice.
 */
#include "graph/regraph_plan.h"

namespace {

regraph_step step(regraph_window w, regraph_mode m, std::uint32_t stale, regraph_command c) {
    regraph_step s;
    s.window = w;
    s.mode = m;
    s.stale = stale;
    s.command = c;
    return s;
}

}  // namespace

int active_type_item(int slot) {
    // Slots do not follow item order: slot 2 gives item 3 and slot 6 gives item 2. The range test
    // comes first, so the table is not read for slot 9 or a negative one.
    static constexpr int items[9] = {0, 1, 3, 4, 6, 7, 2, 5, 8};
    return slot >= 0 && slot < 9 ? items[slot] : -1;
}

std::vector<regraph_step> plan_continuous_regraph(const regraph_view& v, bool from_discrete, bool pole_zero_running) {
    using W = regraph_window;
    using M = regraph_mode;
    using C = regraph_command;
    std::vector<regraph_step> plan;
    // Both masks are zero with "Proto" off, so they can be ORed in without a test.
    const std::uint32_t proto = v.proto ? stale_gsprotoval : 0u;
    const std::uint32_t proto_cir = v.proto ? stale_gsproto_cirval : 0u;
    auto add = [&](bool shown, W w, M m, std::uint32_t stale, C c) {
        if (shown) plan.push_back(step(w, m, stale | proto, c));
    };
    // The s-plane has two possible places: first when the run comes from the discrete side,
    // otherwise after the transfer function window.
    add(v.splane && from_discrete, W::splane, M::lumped, stale_gsplane | stale_gsval, C::pole_zero);
    add(v.cont_freq, W::cont_freq, M::lumped, stale_window_graph | stale_gsval, C::frequency);
    add(v.cont_time, W::cont_time, M::lumped, stale_window_graph | stale_gsval, C::time);
    add(v.disc_freq && !from_discrete, W::disc_freq, M::digital, stale_window_graph | stale_gsval, C::frequency);
    add(v.disc_time && !from_discrete, W::disc_time, M::digital, stale_window_graph | stale_gsval, C::time);
    add(v.sparam, W::sparam, M::lumped, stale_window_graph | stale_gsval | stale_roprotoval, C::s_parameters);
    add(v.gsfunc, W::gsfunc, M::lumped, stale_gslclval | stale_gsval | proto_cir, C::transfer_function);
    if (v.splane && !from_discrete && !pole_zero_running) {
        add(true, W::splane, M::lumped, stale_gslclval | stale_gsval | proto_cir, C::pole_zero);
        // This relies on the add just above having pushed its step, which is why it passes true.
        plan.back().rtu_round_trip = v.splane_rtu;
    }
    add(v.gzfunc && !from_discrete, W::gzfunc, M::digital, stale_gsval | stale_digital_results, C::transfer_function);
    add(v.zplane && !from_discrete, W::zplane, M::digital, stale_gsval | stale_digital_results, C::pole_zero);

    for (int j = 0; j < regraph_active_slots; ++j) {
        // Slots 9, 13 and 14 get no step even when visible.
        if (!v.active[j] || j == 9 || j == 13 || j == 14) continue;
        const bool switched = j >= 10;
        // From the discrete side the switched-capacitor windows are left to it: it re-runs
        // them right afterwards in their own mode.
        if (switched && from_discrete) continue;
        regraph_step s = step(switched ? W::switched_cap : W::active, switched ? M::switched_cap : M::active,
                              stale_gsval | proto | stale_window_result | (switched ? stale_gzval : 0u),
                              C::draw_active);
        s.slot = j;
        s.implementation_item = switched ? j - 10 : active_type_item(j);
        plan.push_back(s);
    }
    return plan;
}

std::vector<regraph_step> plan_discrete_regraph(const regraph_view& v, bool design_change) {
    using W = regraph_window;
    using M = regraph_mode;
    using C = regraph_command;
    std::vector<regraph_step> plan;
    if (v.gzfunc) plan.push_back(step(W::gzfunc, M::digital, stale_gzlclval | stale_gzval, C::transfer_function));
    if (v.disc_freq) {
        plan.push_back(step(W::disc_freq, M::digital, stale_gzval | stale_window_graph, C::frequency));
        plan.back().keep_hidden_splane = true;
    }
    if (v.disc_time) plan.push_back(step(W::disc_time, M::digital, stale_gzval | stale_window_graph, C::time));
    if (design_change) {
        if (v.zplane) plan.push_back(step(W::zplane, M::digital, stale_gzval | stale_gzplane, C::pole_zero));
    } else {
        // Added whether or not the s-plane window is visible, because it stands for the whole
        // continuous re-display. Code that runs the plan has to test the flag before treating this
        // as a pole-zero command.
        regraph_step s = step(W::splane, M::lumped, stale_gzval | stale_gsplane | stale_gsval, C::pole_zero);
        s.continuous_from_discrete = true;
        plan.push_back(s);
    }
    // The same slots as in the continuous plan, but in the digital variant of the mode and without
    // marking G(s) stale.
    for (int j = 10; j <= 12; ++j) {
        if (!v.active[j]) continue;
        regraph_step s =
            step(W::switched_cap, M::switched_cap_digital, stale_gzval | stale_window_result, C::draw_active);
        s.slot = j;
        s.implementation_item = j - 10;
        plan.push_back(s);
    }
    return plan;
}
