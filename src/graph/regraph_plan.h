#pragma once
// The re-display after a design change as an ordered plan: for every visible analysis window,
// in a fixed order, the implementation mode to run its display command in, what to mark stale
// before the call, and the command. A pure function of which windows are visible and why the
// re-display runs; the main window's side runs the plan step by step (ui/graphs/display_regraph).
#include <cstdint>
#include <vector>

// Windows the re-display looks at.
enum class regraph_window : std::uint8_t {
    splane,
    cont_freq,
    cont_time,
    disc_freq,
    disc_time,
    sparam,
    gsfunc,
    gzfunc,
    zplane,
    active,       // the active window of slot `slot` (0..14)
    switched_cap  // the switched-capacitor window of slot `slot` (10 Cascade, 11 Parallel, 12 Ladder)
};

// The implementation mode a command runs in.
enum class regraph_mode : std::uint8_t {
    lumped,             // lumped set, the others clear
    digital,            // digital set (after the controls refresh), the others clear
    active,             // active set
    switched_cap,       // switched capacitor set
    switched_cap_digital  // switched capacitor and digital set
};

// The display command re-run.
enum class regraph_command : std::uint8_t { pole_zero, frequency, time, s_parameters, transfer_function, draw_active };

// What a step marks stale before its command.
enum regraph_stale : std::uint32_t {
    stale_gsval = 1u << 0,
    stale_gsprotoval = 1u << 1,
    stale_gsproto_cirval = 1u << 2,
    stale_gslclval = 1u << 3,
    stale_roprotoval = 1u << 4,
    stale_gzval = 1u << 5,
    stale_gzlclval = 1u << 6,
    stale_window_graph = 1u << 7,  // the window's own graph record
    stale_gsplane = 1u << 8,
    stale_gzplane = 1u << 9,
    stale_digital_results = 1u << 10,  // ClearDigitalResults
    stale_window_result = 1u << 11     // an active window's circuit, marked as being refreshed
};

struct regraph_step {
    regraph_window window{};
    int slot = 0;  // active and switched-capacitor windows
    regraph_mode mode{};
    std::uint32_t stale = 0;
    regraph_command command{};
    // Pole-zero step of the s-plane with its "RTU" checked: unchecked for the call, then the
    // window takes the focus, runs its show step and is checked again.
    bool rtu_round_trip = false;
    // Discrete frequency graph of the discrete re-display: a hidden s-plane window is kept.
    bool keep_hidden_splane = false;
    // The `ActType` item (slots 0..8) or `SwitchType` item (switched-capacitor slots) selected.
    int implementation_item = -1;
    // Re-display of the continuous side from the discrete one (regraph_all_displays without a
    // design change): not a command but regraph_continuous_displays(true) after G(z).
    bool continuous_from_discrete = false;
};

inline constexpr int regraph_active_slots = 15;

// What the plans read: the visible windows and the switches that decide the steps.
struct regraph_view {
    bool splane = false, cont_freq = false, cont_time = false, disc_freq = false, disc_time = false;
    bool sparam = false, gsfunc = false, gzfunc = false, zplane = false;
    bool splane_rtu = false;     // the s-plane window's "RTU" is checked
    bool proto = false;          // the s-plane window's "Proto" is checked
    bool active[regraph_active_slots] = {};  // visible active windows (10..12: switched capacitor)
};

// The `ActType` item of active slot 0..8 (-1 for slot 9 and the switched-capacitor slots).
int active_type_item(int slot);

// regraph_continuous_displays: steps a..j, then the active windows. `pole_zero_running` skips
// the s-plane step h (the pole-zero command started this run). With `from_discrete` the discrete
// windows and the switched-capacitor slots are left to the discrete routine.
std::vector<regraph_step> plan_continuous_regraph(const regraph_view& v, bool from_discrete, bool pole_zero_running);

// regraph_all_displays: the discrete windows, the z-plane (design change) or the continuous side
// (no design change), then the switched-capacitor windows.
std::vector<regraph_step> plan_discrete_regraph(const regraph_view& v, bool design_change);
