#pragma once
// The settings dialog's control refresh (TInitialize::RefreshControls): which groups, options and
// entries of the dialog show, their captions and item lists, and where a few controls sit, for the
// class, type and implementation chosen in the dialog itself. It mirrors the main window's
// refresh on the dialog's own controls, with working values of its own where the main window's
// refresh keeps program-wide design values: it writes no design value and no setting.
//
// The refresh runs its stages in a fixed order (settings_refresh.cpp: working values, class,
// type and implementation; settings_refresh_options.cpp: order, ripple, delay, active, line and
// class options; settings_refresh_bands.cpp: band edges, stop band, lumped and line options;
// settings_refresh_end.cpp: terminations, custom boxes, line options, matching group, spin bars,
// topology list, heights). A rule that reads a control set later in the same refresh sees the
// state the previous refresh left: a change can take a second refresh to settle everywhere.
#include <cstdint>
#include <optional>
#include <string>

class TInitialize;

// Re-entry guard of the dialog's refresh: set while it runs; a refresh asked for meanwhile
// returns at once. Put back on every way out of the refresh, also when a rule throws.
inline constinit std::uint8_t init_refresh_guard = 0;

namespace calvera::ui::settings_refresh {

// The values the first stage forms from the dialog's controls; they live for one refresh.
struct working_values {
    long double RS = 0, RL = 0;    // lumped source and load resistances
    long double TRS = 0, TRL = 0;  // line source and load resistances
    bool LP = false, HP = false, BP = false, BS = false, D1 = false, D2 = false;
    bool LB = false, HB = false, BB = false, SS = false, NP = false;
    int N = 0;  // order (FIR: taps less one)
    int M = 0;  // upper order of an asymmetric design
    bool asymmetric = false;
    int t = 0;  // type index of "Filter Type"
    int e = 0;  // effective type: a Butterworth or Chebyshev I design completed by its zeros is 4 or 6
    bool LUMP = false, DIST = false, ACT = false, SWC = false, DIG = false;
    bool fir = false;
    int a = 0;           // active topology code
    bool multi = false;  // "Multiple Bands" on
    bool actz = false;   // a custom Z-domain design of a digital or switched-capacitor implementation
    int d = 0;           // digital transform code
    int axis_zeros = 0, negative_zeros = 0, complex_zeros = 0;
    int f = -1;             // FIR window index in FIR mode
    bool off_axis = false;  // band-pass Chebyshev I with zeros off the axis (formed by the option stage)
    bool radial = false;    // radial stubs of a physical line (formed by the band stage)

    bool diplexer() const { return D1 || D2; }
};

// The stages, in their order; each reads the values the earlier ones formed.
void first_stage(TInitialize& dialog, working_values& v);
void option_stage(TInitialize& dialog, working_values& v);
void band_stage(TInitialize& dialog, working_values& v);
void last_stage(TInitialize& dialog, working_values& v);
// Every class flag from a class item text (all clear for an empty text).
void set_class_flags(working_values& v, const std::string& text);
// The class flags folded by "Multiple Bands": multiple-band classes while it is on, single-band
// ones otherwise.
void fold_class_flags(TInitialize& dialog, working_values& v);
// The layout while the one-page design panel stands in for the dialog's pages.
void panel_layout(TInitialize& dialog);
// The substrate box's fields for the physical type, cover and unbalanced choice; also while the
// panel stands in for the pages, whose substrate dialog shows the box's fields.
void substrate_rows(TInitialize& dialog);
// The matching group's refresh (TInitialize::RefreshMatchingPanel).
void matching_group(TInitialize& dialog);
// Rebuilds the distributed topology list for the values of this refresh.
void fill_topology_list(TInitialize& dialog, const working_values& v);

// Where the gain edit of the switched-capacitor page sits outside the FIR layout: remembered by
// the first refresh of the program run that reaches it (top and left each once).
struct gain_edit_home {
    std::optional<int> top, left;
};
gain_edit_home& remembered_gain_edit_home();

}  // namespace calvera::ui::settings_refresh

// Runs the settings dialog's refresh when the dialog exists and is visible: the hooks of the
// windows that serve the dialog (the options page's automatic frequency scale, the matching
// panel command).
void refresh_settings_dialog_if_shown();
