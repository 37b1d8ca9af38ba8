#pragma once
// The passive synthesis run over the nine lumped circuit variants of one design.
//
// synthesize_circuits resets the working variants `cir`[0..8] from the main window, runs the
// ladder synthesis once into slots 1 and 2 (and slots 1 and 2 of the nine coupled-resonator
// tables), and then derives the other variants in a fixed sequence of stages:
//   - arrange_source_variants: source kinds of slots 1 and 2, the better form into slot 1,
//     current-driven copies in slots 3 and 4 for doubly terminated designs;
//   - derive_reversed_variants: slots 1..4 turned end for end into slots 5..8 where the design
//     admits a reversed ladder that differs from the unreversed one;
//   - synthesize_zero_source_variants: for a source below 5 % of the load, a second synthesis
//     of zero-source ladders into slots 5 and 6 (from the even/odd impedance), with
//     current-driven copies in slots 7 and 8;
//   - init_amplitude_equalizers, save_restore_copies: equaliser frequencies, slot numbers,
//     restore copies in `cir_def` and the series-first flags;
//   - align_resonator_pairs: the coupled-resonator forms of each pair in the order of the
//     first orientation of their ladder.
// Results live in the design state's tables (`cir`, `cir_bas`, `cir_def`, the coupled-resonator
// tables); the caller reads `synthesis_ok`.
//
// Not re-entrant: the tables are program-wide and the work pair is function-static. Everything
// runs on the user-interface thread.

#include <cstdint>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "platform/controls_std.h"
#include "synth/diplexer_channels.h"
#include "synth/response_check.h"

struct circuit;

// Check boxes of the "Lumped Design" group that the run latches into every variant and that the
// synthesis itself does not read. "Set Source Res" (`synthesis_controls.ZigRes`) and "Zig Zag",
// "Constrict Ripple", "Mod Pass" (`main_controls`) come from the other hook tables. A missing
// box reads as hidden (unchecked).
struct variant_control_links {
    TCheckBox* CapGround = nullptr;  // "Node Cap Grounds"
    TCheckBox* BridgeT = nullptr;    // "BridgeT"
    TCheckBox* CirAltOri = nullptr;  // "LC on 2nd Position"
};
inline constinit variant_control_links variant_controls{};

// One passive synthesis run. copy_results nonzero: the base table `cir_bas` is written too;
// zero: only its slot numbers.
void synthesize_circuits(std::uint8_t copy_results);

// A coupled-resonator form the last run did not hand over, with the reason: one it built and
// refused (the form, the miss in dB and where), or one of a band pass whose layout stopped (from
// an ideal source, into an open load, a resonator at or below zero for too wide a band); both
// texts empty for a form handed over, and for a design the forms are not offered for (no band
// pass, a two-sided band, a diplexer).
struct resonator_refusal {
    std::string title;
    std::string line;
};
resonator_refusal coupled_resonator_refusal(circuit_variant v, int slot);

// Where a coupled-resonator form the last run (or a design file's reader) handed over puts the
// design's pass-band edges, measured on its working record when it was held
// (`band_pass_edge_levels`); not valid for a form refused or never built.
band_edge_levels coupled_resonator_edges(circuit_variant v, int slot);

// The plain statement of those edges in one line, levels in dB to two decimals against the
// design's pass-band peak, the lower edge first: "Lower / Upper Edge -0.01 / -0.33 dB Where
// -0.10 dB Is Designed". Empty when the levels are not valid.
std::vector<std::string> resonator_edge_statement(const band_edge_levels& e);

// The coupled-resonator forms of result slot `slot` (1..8) that a design file's reader laid out
// again from the slot's prototype values, held to the design as the variant run holds its own:
// against the prototype G kept with the design under the band transformation about the slot's
// band-pass ladder. A form that misses, cannot be built, or has no band-pass design to be held
// to is emptied in all six records and keeps its reason (`coupled_resonator_refusal`).
void check_reopened_resonator_forms(int slot);

// Whether slots 5 to 8 hold the zero-source ladders (built for an ideal source): the trigger of
// the zero-source stage.
bool zero_source_slots();

// A miss in dB with two decimals for a notice ("0.52 dB", "1.5 dB"; "an Unbounded Amount").
std::string miss_text(long double db);

// The run's two work circuits, built by the first run that passes the entry guard; null before.
circuit* variant_work_pair();

// The reference the variants of a two-sided band pass are held to before they are handed over:
// the design's G(s) at the ladders' own frequencies about the band (`ladder_band::direct`).
ladder_reference two_sided_band_reference();

// A lumped diplexer whose channels are band passes or a band pass and a band stop ("Diplexer 1"
// with "BP 1" or "BP 2", "Diplexer 2" with "BP/BS"), or a triplexer ("Diplexer 2" with
// "Triplexer 1" or "Triplexer 2": low pass, high pass and the middle band pass): the run builds
// and checks every channel under its own band.
bool lumped_band_diplexer();

// The channels of the current lumped diplexer (slot 1 the first, slot 2 the second channel, slot
// 3 a triplexer's middle one); kind `none` for other designs and a distributed run.
diplexer_plan lumped_diplexer_plan();

// ---- stages (called by synthesize_circuits in this order) ----------------------------------------
// True for a doubly terminated design (both terminations nonzero).
bool arrange_source_variants(std::uint8_t copy_results);
void derive_reversed_variants(std::uint8_t copy_results);
void synthesize_zero_source_variants(std::uint8_t copy_results);
void init_amplitude_equalizers(std::uint8_t copy_results);
void save_restore_copies(std::uint8_t copy_results);
void align_resonator_pairs();
