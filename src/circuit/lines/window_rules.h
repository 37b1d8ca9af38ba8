#pragma once
// The rules of the distributed filter window that need no window: the medium kind and the
// substrate read from the line page, the substrate checks, which blocks the set-up realises,
// the symmetry mark of a coupled band stop and the button rules of a paint.
#include <string>
#include <vector>

#include "circuit/lines/records.h"

namespace line_window_rules {

// ---- the substrate from the line page ----
// What the set-up reads of the line page: whether its substrate group shows, the "Physical
// Type" item (0 "RGLC", 1 "Stripline", 2 "Microstrip", 3 "Suspend"), "With Cover",
// "Unbalanced", the length unit (0 metre, 1 foot, 2 inch, 3 mil) and the values of the edits.
struct substrate_inputs {
    bool substrate_shown = true;
    int physical_item = 2;
    bool cover = false;
    bool unbalanced = false;
    int units = 0;
    long double thickness = 0, height = 0, lower_height = 0, suspension = 0, cover_height = 0;
    long double resistivity = 0, loss_tangent = 0, er = 0;
    int resistivity_item = 0, loss_tangent_item = 0;
};

// The medium kind: 0 without a substrate group, else the item (3 becomes 4), a kind above 1
// raised by one with a cover, and a stripline (1) made unbalanced (6).
int medium_kind(const substrate_inputs& in);

// A length of the line page in metres for the unit setting: feet, inches and mils.
long double length_in_metres(long double value, int units);

// Which notice the substrate asks for.
enum class substrate_check { ok, zero_permittivity, zero_thickness };

// The substrate of the page (kind, the four lengths in metres, losses, er) written into `s`;
// the derived constants are left to update_line_constants.
void read_substrate(const substrate_inputs& in, tsub& s);

// er <= 0 refuses; a physical medium (the "Physical Type" group showing with an item after the
// first) with a thickness <= 0 and a resistivity > 0 refuses.
substrate_check check_substrate(const tsub& s, bool physical_group_shown, int physical_item);

// ---- which blocks the set-up realises ----
// The balanced blocks are realised only without a medium, with "Delay Equalize" checked or an
// approximation of kind 7 (Custom), 9 (Delay) or 10 (Raised Cos).
bool realises_balanced_blocks(int medium, bool delay_equalize, int itype);

// The symmetric mark of a coupled band stop: Butterworth or Chebyshev I, equal terminations
// within 1e-4 and no stop-band zeros.
bool symmetric_design(bool band_stop, bool coupled, int itype, double rg, double rl, int zeros);

// ---- the window's controls ----
// "S parm" shows with a load resistance, no external termination data, and a matching network
// or a source resistance.
bool sparam_shows(const transline& working);
// "Ref in" / "Ref out" take the place of a hidden "S parm" when the load / source resistance is 0.
bool ref_in_shows(const transline& working, bool sparam_shown);
bool ref_out_shows(const transline& working, bool sparam_shown);
// "Q" and "Res" show when the working block carries loss data.
bool loss_data_shown(const transline& working);
// "Resonator Translations" is offered for a plain coupled band pass of a low order kind.
bool resonator_translations_offered(const transline& working, const transline& reference);
// The significant digits of a "Digs" text: 1 to 20.
int line_digits(const std::string& text);

// ---- the Export list ----
// The items of the Export list: the host entries ("Import Tuned" only with a physical medium,
// that is a "Physical Type" item after "RGLC"), the Sonnet and DXF entries with a physical
// medium, then the Touchstone entries.
std::vector<std::string> export_items(bool physical_medium);
// The working block's full-complex-load flag before an export of `code`: for the Sonnet codes
// (3 to 5) of a design with complex terminations it follows the matching-network option
// (1 "Full Complex Load" gives 1, 2 "Line Impedance Load Port" gives 0) or, while that option is
// 0 "User Selectable", the option box's item (0 gives 1, 1 gives 0); "Tavik Direct" (10) leaves
// `current`; every other code clears it.
int sonnet_load_flag(int code, bool complex_terminations, int match_option, int box_item, int current);

}  // namespace line_window_rules
