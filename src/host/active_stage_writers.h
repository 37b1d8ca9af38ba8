#pragma once
// The stage writers of the active export: each draws one stage of an active filter into the
// host schematic, its resistors, capacitors, grounds, op-amp and fixed wires, at part positions
// fixed relative to the running position.
//
// Contract: a writer is entered with x at the stage's input node on the signal row y and
// returns with x at the stage's output node; y ends where it started. Elements and wires go into the
// schematic's collections; nothing the host answers is examined, so a refused element or wire
// is left out and drawing goes on. Writers keep nothing between calls.
//
// Part geometry in host schematic units (y downward): a two-pin part placed at (px, py) runs in
// orientation 1 to (px + 1000, py), in 3 to (px - 1000, py), in 0 down to (px, py + 1000). The
// op-amp placed at (ox, oy) in orientation 1 has its inverting input there, its non-inverting
// input at (ox, oy + 400) and its output at (ox + 900, oy + 200); flipped, the two offsets in y
// change sign, and the other orientations turn the whole about (ox, oy).
#include <cstdint>

#include "active/records.h"
#include "host/object_model.h"

namespace calvera::host {

// Capacitor i of the stage can be drawn as a plain capacitor: present, non-zero and, while the
// circuit models capacitor losses, without a Q, a series or a parallel loss.
bool stage_part_present(const Actcir& circuit, const astage& stage, int i);

// First-order stage (kind 3) and first-order all-pass stage (kind 5): an RC network on the
// non-inverting input, a gain network (kind 3) or an input part (kind 5) on the inverting
// input, the feedback part; a unity-gain follower without feedback.
void write_orvex_first_order_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                                   const Actcir& circuit, const param& design);
// The second first-order form (kind 4): an input part into the inverting input, the feedback
// part above it, a second input part from above and a grounded non-inverting input.
void write_orvex_first_order_stage_b(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                                     const Actcir& circuit, const param& design);
// The final gain stage (kind 6): a series part and a grounded shunt part, no op-amp; always
// exactly 1000 wide.
void write_orvex_gain_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                            const Actcir& circuit, const param& design);
// The Sallen-Key stage (kind 8): up to 23 part positions around one op-amp.
void write_orvex_sallen_key_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                                  const Actcir& circuit, const param& design);
// The GIC stage (kind 7) of stage k: a two-op-amp converter with parts 0 to 10; in the GIC
// ladder form it hangs 3000 below the signal row, and a ladder stage without part 3 is a
// passive section drawn by the gain-stage writer. y is moved while drawing and put back.
void write_orvex_gic_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                           const Actcir& circuit, const param& design, int k);
// The multiple-feedback stage (kind 9): the basic layout around one op-amp, or, with a part at
// 18, the extended layout with its feedback bus; always 5000 wide then.
void write_orvex_mfb_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                           const Actcir& circuit, const param& design);
// The loop biquads of stage k: "Thomas 1" (kind 1), "Thomas 2" (kind 2) and Akerberg-Mossberg
// (kind 10), with the leap-frog forms' extra parts, op-amps and wires; their input and output
// lines outside a chain. y is moved while drawing and put back.
void write_orvex_loop_biquad_stage(elements& es, wires& ws, const astage& stage, std::int32_t& x, std::int32_t& y,
                                   const Actcir& circuit, const param& design, int k);

}  // namespace calvera::host
