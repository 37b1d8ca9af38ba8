#pragma once
// The passive ladder synthesis: the input impedance Z(s) of a designed filter becomes a lumped
// LC ladder, extracted from the load end by a continued-fraction expansion (position n, at the
// load, is a series inductor; what remains after position 1 stands for the source).
//
// synthesize_filter_circuit runs its stages over one work state: set-up (value window,
// termination normalisation, refresh of Z(s) and the option flags), rule checks, preparation
// (complex terminations, cleared tables, symmetric-ladder decision, zero sequences and order
// bookkeeping), the extraction passes with the zero-order search, and the close with the
// hand-over of the results. Every refusal goes through one failure exit that puts back the
// design globals the run changed. Success or failure is reported in `synthesis_ok`.
//
// Not re-entrant: the run writes design globals and keeps its work state in static storage;
// everything happens on the user-interface thread.

#include <cstdint>
#include <string>

#include "circuit/circuit.h"
#include "numeric/complexl.h"
#include "numeric/poly2.h"

class TRadioGroup;
class TStringGrid;

// ---- run flags of the synthesis -----------------------------------------------------------------
// Set by the active ladder synthesis around its calls: no notices of the run, no copies into the
// output pair, and the diplexer flag of its ladder.
inline constinit std::uint8_t quiet_synthesis = 0;
inline constinit std::uint8_t active_ladder_mode = 0;
inline constinit std::uint8_t active_ladder_diplex = 0;
// Set by the active ladder set-up while it runs for an even order that keeps its top capacitors
// off (no reader in this synthesis; the set-up clears the variants' source values itself).
inline constinit std::uint8_t active_ladder_even = 0;
// The transfer-function computations made meanwhile are made for circuit synthesis.
inline constinit std::uint8_t circuit_context = 0;
inline constinit std::uint8_t ideal_context = 0;
// A Custom design whose zeros are all given (numerator and denominator orders both equal the
// zero count); read by the lumped synthesis command after the run.
inline constinit std::uint8_t custom_zeros_full = 0;

// The band with which the element loop transforms the prototype ladder: width and centre,
// rad/s (set by every run).
inline constinit long double synth_bw = 0;
inline constinit long double synth_w0 = 0;

// The largest ladder the extraction builds: two per-position entries beyond it stay free for
// the scratch positions n + 1 and n + 2.
inline constexpr int max_ladder_positions = 48;

// The whole run. zin: Z(s) (its `param` refreshed from the main window). cir receives the
// ladder and cir_dual its dual; on success, when active_ladder_mode is clear, cir_out and
// cir_dual_out receive copies (with `nores` 1) unless they are cir and cir_dual themselves. The
// eighteen coupled-resonator circuits are the four forms and the copies of the third and fourth,
// for the transform modes 0, 1 and 2 in turn.
void synthesize_filter_circuit(poly2l& zin, circuit& cir, circuit& cir_dual, circuit& cir_out,
                               circuit& cir_dual_out, circuit& cr0_a, circuit& cr0_b,
                               circuit& cr0_c, circuit& cr0_d, circuit& cr1_a, circuit& cr1_b,
                               circuit& cr1_c, circuit& cr1_d, circuit& cr0_c_copy,
                               circuit& cr0_d_copy, circuit& cr1_c_copy, circuit& cr1_d_copy,
                               circuit& cr2_a, circuit& cr2_b, circuit& cr2_c, circuit& cr2_d,
                               circuit& cr2_c_copy, circuit& cr2_d_copy);

// The response the ladders of the last run were checked against at its close (see
// synth/response_check.h); null when that run checked none (it failed, or its ladders are not
// the prototype under a class transformation). Points into the design state.
struct ladder_reference;
const ladder_reference* last_ladder_reference();

// ---- failure exits --------------------------------------------------------------------------------
// What the run saved before it could change anything, for its failure exits.
struct synthesis_snapshot {
    double rgvalue = 0;
    long double TRg = 0;
    std::int32_t norder = 0;
    std::int32_t norderhi = 0;
    std::uint8_t lapasshilo = 0;
};

// A: terminations and `lapasshilo`; B: as C, and the default cursor; C: also the orders.
enum class failure_level { A, B, C };

// The common failure exit: both ladders marked empty, `synthesis_ok` and `notice_shown` cleared,
// the saved values put back by level. The notice has been shown (and closed) before.
void fail_ladder_synthesis(const synthesis_snapshot& saved, failure_level level, poly2l& zin,
                           circuit& cir, circuit& cir_dual);

// ---- complex terminations -------------------------------------------------------------------------
// Reads a termination grid (rows from 1 until an empty frequency cell or the grid's end):
// frequency (times 2 pi when "Freq Scale" shows "Hertz"), and the value by the "Z Definition"
// item (0 "Polar", 1 "Cartesian", 2 "Parallel", 3 "Real") and the "JX Def" item (0 "Reac",
// 1 "Ind", 2 "Cap"); sorted by frequency. `last` is the last index read (-1 for none, always -1
// for "Real"). Points beyond it keep what they held. At most `capacity` points are written.
// Always true. With `refused_cell` (empty on entry), the first cell of a used row that is not a
// number as typed ("Row 2, Ang: \"abc\"", the column named by its heading) is written there; the
// row is still read as before, the caller refuses the table.
bool read_impedance_grid(const TStringGrid* grid, int form, int reactance, int& last,
                         long double* frequencies, complexl* values,
                         int capacity = circuit::table_size, std::string* refused_cell = nullptr);

// The magnitude in ohms, at w (rad/s), of the termination table a grid holds, read as above with
// the items of `zdef` and `xdef` and interpolated as a circuit's load table is; 0 for "Real" or
// an empty grid. The main window's default real source and load resistances when the
// terminations are complex. One scratch circuit serves every call.
long double default_termination_from_grid(const TStringGrid* grid, const TRadioGroup* zdef,
                                          const TRadioGroup* xdef, double w);
