#pragma once
// The panel's requirement editors: their check before a design, and the copy of their rows onto
// the main window's specification and implementation controls.
#include <optional>
#include <string>
#include <vector>

#include "vanter/panel_state.h"
#include "vanter/write_plan.h"

namespace calvera::vanter {

// One data row of a value-list editor: the key and the value text.
struct requirement_row {
    std::string key;
    std::string value;
};
using requirement_rows = std::vector<requirement_row>;

// A fault of the requirements as the notice shows it: "Error!", the message, the remedy.
struct requirement_fault_text {
    std::string message;
    std::string remedy;
    bool operator==(const requirement_fault_text&) const = default;
};

inline constexpr const char* fault_title = "Error!";
inline constexpr const char* attenuation_remedy = "Correct Attenuations and Try Again";
inline constexpr const char* frequency_remedy = "Correct Freqeuncies and Try Again";
// The key row 1 of the general editor carries while the main window states the pass band as a
// return loss.
inline constexpr const char* return_loss_key = "Pass Band Return Loss";

// The first fault of the rows, or none. `general` holds the attenuations in rows 1 and 2 (index
// 0 and 1); `class_rows` the class editor's rows. The attenuations count by size; a return loss
// R in row 1 counts as the attenuation -10·log10(1 - 10^(-R/10)). The class rows keep their
// sign; after the ordered rules every frequency and width, and the band classes' centre, must
// be a positive finite number. Without a class nothing is checked.
std::optional<requirement_fault_text> requirement_fault(const requirement_rows& general,
                                                        const requirement_rows& class_rows, filter_class cls);

// What the copy reads besides the rows.
struct copy_inputs {
    int itype = 2;
    filter_class cls = filter_class::low_pass;
    implementation impl = implementation::lumped;
    std::string lumped_topology;  // selected text of the lumped list
    // How the main window reads its frequency edits now (its design flags, which after a
    // settings reload may differ from what its groups show): the panel's values are hertz and,
    // for the band classes, centre and width.
    bool reads_hertz = true;
    bool reads_centre = true;
};

// The ordered writes that copy checked requirements onto the main window. Rows the editors do
// not hold are not copied. After the plan, an active design's three ideal-part boxes follow the
// values the main window then reads from its edits (`ideal_part_plan`).
write_plan requirement_copy_plan(const requirement_rows& general, const requirement_rows& class_rows,
                                 const copy_inputs& in);

// The ideal-part boxes of an active design, from the values the main window reads (control_value)
// from its "Resistor Parasitic C", capacitor Q, op-amp gain and op-amp bandwidth edits: a zero
// value means ideal.
write_plan ideal_part_plan(long double crshunt, long double cqadef, long double ogain, long double obw);

// The "Standard Pass Band Atten" decision for a filter type and the pass-band attenuation text.
bool standard_cut(int itype, const std::string& pass_band_attenuation);

}  // namespace calvera::vanter
