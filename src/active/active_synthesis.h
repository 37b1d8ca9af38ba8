#pragma once
// The active synthesis: from the sectioned transfer function of the design to a complete
// active or switched-capacitor circuit.
//
// `synthesize_active_filter` is the entry of the "Synthesize Filter" command of the active and
// switched-capacitor pages (driver.cpp): the checks of the resistive constant and the gain, the
// options copied into the circuit, the dispatch to the cascade form (cascade_sections.cpp,
// cascade_stages.cpp, final_gain.cpp) or the parallel forms (parallel_forms.cpp), and the
// switched-capacitor trials over the six digital transformations ("Min Cap Spread").
//
// Implementation codes (the `code` argument, `Actcir::Atype`): 0 Thomas 1, 1 Thomas 2,
// 2 Sallen and Key, 3 multiple feedback, 4 parallel biquad, 5 GIC biquad, 6 Akerberg-Mossberg,
// 7 leap frog, 8 GIC ladder, 10 switched-capacitor cascade, 11 switched-capacitor parallel,
// 12 switched-capacitor ladder (built as a cascade). They differ from the item indexes of the
// "Active Implementation" group (0 T1, 1 T2, 2 AM, 3 SK, 4 MFB, 5 LF, 6 Par, 7 GIC, 8 GIC ladder).
//
// Single thread: the synthesis runs inside the command.

#include <cstdint>

#include "active/active_synthesis_controls.h"
#include "active/records.h"
#include "numeric/polyml.h"

// Result code of a run refused because the design has more sections than the stage table holds
// (stages 1..102 for sections, with room for the stages a run may append).
inline constexpr int active_too_many_stages = 26;
// The highest stage index a section or an appended stage may take.
inline constexpr int active_last_section_stage = Actcir::max_stage - 1;

// 1 when a circuit was built (or nothing had to be built while a graph range is being edited),
// else 0 or a result code of the stage synthesis / `active_too_many_stages`.
int synthesize_active_filter(Actcir& circuit, long double rcon, long double gain, int code);
// One synthesis run with the transformation the design holds now.
int build_active_circuit(Actcir& circuit, long double rcon, long double gain, int code);

// The per-stage flags the cascade form hands to the gain distribution, indexed by stage.
struct stage_flag_tables {
    std::uint8_t notch[Actcir::stage_capacity] = {};      // multiple-feedback notch network
    std::uint8_t notchflat[Actcir::stage_capacity] = {};  // ... with equal gains at 0 and infinity
    int gain_limit[Actcir::stage_capacity] = {};          // set by mfb_notch_stage_gain at 0.9
    std::uint8_t gicnotch[Actcir::stage_capacity] = {};   // GIC stage with a zero pair
    std::uint8_t skequal[Actcir::stage_capacity] = {};    // Sallen-Key under "Equal Parts Gain"
    std::uint8_t mfbequal[Actcir::stage_capacity] = {};   // MFB band pass under "Equal Parts Gain"
};

// Settles the sign, spread and dynamic-range scaling of the stage gains right before a run of
// the stage synthesis; may append one stage (and, in switched-capacitor mode, one section).
// G is the pending gain, read and written.
void distribute_stage_gains(Actcir& circuit, polyml& cascade, long double& G, int code, stage_flag_tables& flags);
// The name the sign rules are summarised under.
inline void settle_stage_signs(Actcir& circuit, polyml& cascade, long double& G, int code, stage_flag_tables& flags)
{
    distribute_stage_gains(circuit, cascade, G, code, flags);
}

// The gain a multiple-feedback notch stage is given: the request G capped at 0.9 (the limit
// flag set when G reaches 0.9), or the gain the section and the positive-feedback ratio K allow.
long double mfb_notch_stage_gain(long double G, long double K, const polys2l& section, int& limit_flag, bool exact_notch);
inline long double mfb_notch_gain(long double G, long double K, const polys2l& section, int& limit_flag, bool exact_notch)
{
    return mfb_notch_stage_gain(G, K, section, limit_flag, exact_notch);
}
