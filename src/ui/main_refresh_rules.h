#pragma once
// Small predicates the steps of the main window's control refresh share: the class and
// implementation of the design, the stop-band zero list and the way options are read. A check
// box counts as checked only while it is also visible (`on`); `ticked` reads its own state.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "approx/zero_table.h"
#include "design/specification.h"
#include "platform/controls_reading.h"
#include "file/layout_file.h"

namespace calvera::ui::refresh {

inline bool on(const TCheckBox* box) { return is_checked_and_visible(box); }
inline bool ticked(const TCheckBox* box) { return box->Checked(); }
inline bool shown(const TControl* control) { return control->Visible(); }

// The C conversion of a control's text to an integer, held within the int range.
inline int int_of(const TControl* control) { return file::atol_clamped(control->Text()); }

inline bool is_even(int n) { return n % 2 == 0; }
inline bool is_odd(int n) { return n % 2 != 0; }
inline bool between(int v, int lo, int hi) { return v >= lo && v <= hi; }

// ---- class and implementation
inline bool low_pass() { return lopas != 0; }
inline bool high_pass() { return hipas != 0; }
inline bool band_pass() { return bpass != 0; }
inline bool band_stop() { return bstop != 0; }
inline bool diplexer_1() { return diplex != 0; }
inline bool diplexer_2() { return diplex2 != 0; }
inline bool diplexer() { return diplex != 0 || diplex2 != 0; }
inline bool band_band() { return bpassN != 0; }
inline bool multi_band_class() { return lopasN != 0 || hipasN != 0 || bpassN != 0 || bstopN != 0; }

inline bool lumped() { return implementation.passive != 0; }
inline bool active() { return implementation.active != 0; }
inline bool switched_cap() { return implementation.switchcap != 0; }
inline bool distributed() { return implementation.transline != 0; }
inline bool digital() { return implementation.digital != 0; }
inline bool fir() { return fir_mode != 0; }

// The lumped source is finite: a non-zero source resistance that is not negligible against the
// load.
inline bool finite_source() { return rgvalue != 0 && rgvalue * 1e12 > rlvalue; }

// The type code of a "Filter Type" item text; -1 for any other text.
inline int type_code_of(const std::string& text, int cusdef_index, int custom_index) {
    static constexpr std::array<std::pair<const char*, int>, 11> codes{{{"Gaussian", 0},
                                                                        {"Bessel", 1},
                                                                        {"Butterworth", 2},
                                                                        {"Legendre", 12},
                                                                        {"Chebyshev I", 3},
                                                                        {"Chebyshev II", 4},
                                                                        {"Hourglass", 5},
                                                                        {"Elliptic", 6},
                                                                        {"Raised Cos", 10},
                                                                        {"Matched", 8},
                                                                        {"Delay", 9}}};
    if (text == "Custom") return cusdef_index == 1 && custom_index == 1 ? 11 : 7;
    for (const auto& [name, code] : codes) {
        if (text == name) return code;
    }
    return -1;
}

// The first frequency edit holds a time (a rise or delay time) for the time-domain types and the
// matched and delay FIR windows. Decided by the type code, never by the item's place in the list.
inline bool first_entry_is_time(int type_code, bool fir_design, int fir_window) {
    return fir_design ? fir_window > 12 : type_code == 8 || type_code == 9;
}

// The band-pass Chebyshev I design with zeros off the frequency axis.
inline bool bad_zero_state() {
    if (!band_pass() || itype != 3 || norderhi != 0) return false;
    for (int k = 1; k <= zerosor(); ++k) {
        if ((zerosco(k) > 0 && zeroscoim(k) != 0) || zerosco(k) < 0) return true;
    }
    return false;
}

}  // namespace calvera::ui::refresh
