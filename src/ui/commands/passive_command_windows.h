#pragma once
// The result windows of the "Synthesize Filter" command: one "Lumped Filter n" window per
// found variant, the release of the windows the run no longer fills, and the set-up of one
// lumped result window. The command calls them; the synthesis reaches the distributed windows
// through its window hooks (synth/passive_run.h), which install_passive_result_windows points here.

class passive_run;
class TCirDraw;
class TCirTline;
struct circuit;
struct matching_outcome;

// The window stage of a run, after the per-variant stage has listed the found variants (highest
// slot first). Window s (1..found) shows the found variant with the s-th smallest number and is
// captioned "Lumped Filter s"; a window already in its slot is reused in place, a missing one
// is created and placed in the cascade (restarted when no result window was on screen);
// windows found+1..8 are released unless a graph range change is re-running the displays.
// When the results change between a diplexer design and another design, the cascade starts
// again. The real-time marks `rtu` of variants 1..8 are cleared when no lumped window 1..8 is
// on screen. A distributed run does the same with "Distributed Filter n" windows
// (ShowDistributedResult).
void show_passive_results(const passive_run& run);

// Counts the window stages that showed at least one found variant: a caller that runs the
// command tells by it whether this pass produced a circuit.
inline unsigned passive_result_passes = 0;

// Fills `window` (the window of slot `slot`, never null) with variant `variant`: `icount` of the
// variant becomes `caption_number`, the window's create handler copies the variant in, the view
// boxes follow the circuit, a window that was hidden is placed in the cascade (`*placed` false:
// first position; true: next) and `*placed` becomes true, the caption becomes
// "Lumped Filter <caption_number>", and the window is shown or raised (without a repaint when
// `no_repaint`) unless the real-time mark of slot `slot` is set. An open netlist panel and an
// open export page are brought up to date; a window that was already on screen closes its
// transfer-function window when "F(S)" is hidden and marks its open response windows stale.
// The tube-type list is fitted to the circuit and the window repainted. The paint and raise
// bytes come back on every way out.
void ShowLumpedResult(TCirDraw* window, bool no_repaint, int caption_number, int variant, int slot, bool* placed);

// Fills the distributed window `window` of slot `slot` with variant `variant`: its set-up reads
// the substrate and realises the variant, a window that was not on screen is placed in the
// cascade, "Balance" is unchecked and hidden, the caption becomes "Distributed Filter
// <caption_number>", and the window is shown (without a repaint when `no_repaint`) unless its
// working block carries a real-time mark. An open netlist panel is written again. A substrate
// refusal (the notice is shown) leaves the window off the screen and returns false; the paint
// and raise bytes come back on every way out.
bool ShowDistributedResult(TCirTline* window, bool no_repaint, int caption_number, int variant, int slot,
                           bool was_visible, bool* placed);
// Called, where set, with the working block of a variant whose realisation was refused (its
// lines and stubs as realised, `val` 0) before its window goes: the tests write its netlist to
// check the refusal's reason against a circuit simulator. Unset in the program.
struct transline;
inline void (*refused_realisation_probe)(const transline& refused) = nullptr;

// The "X Coupled" box after a set-up: a circuit shown only cross-coupled fixes the box on; a
// cross-coupled tubular circuit offers the tubular and resonator views; a cross-coupled circuit
// shown in neither of those views checks it.
void fit_cross_box(TCirDraw& w);

// Coupled-resonator forms were laid out for the variant (a band pass): one of the nine is in its
// working or its restore record (a design file's reader fills the latter), or was refused with
// the reason its view gives. The window then offers the "Coupled Resonators" box, so that a
// refused form says why when it is chosen.
bool resonator_forms_laid_out(int variant);

// The window stage of the matching networks: candidate k (1..4) of `set` goes to the lumped
// window of slot k when it is shown, captioned "Lumped Matching Network n" with n counting down
// from the number of shown candidates as k falls; the window of a candidate not shown is
// closed. A window already in its slot is reused in place; a new one takes the next cascade
// place, the cascade starting again at its origin. "Restore", "Freq", "Time", "Balance",
// "Balance 1" and "Amplitude Equalization" are hidden in every matching window. Slots 0 and 5..8
// are not touched.
void show_matching_networks(const circuit* set, const matching_outcome& outcome);

// The refresh of the open lumped window of slot `slot` (1..8) of an unchanged design: true when
// the window exists and is visible, its views then drawn again.
bool refresh_lumped_result(int slot);

// The window hooks the synthesis calls up through: the distributed window of a slot, the reason
// a distributed variant was dropped, and the release of the window of a variant that failed.
void install_passive_result_windows();
void remove_passive_result_windows();
