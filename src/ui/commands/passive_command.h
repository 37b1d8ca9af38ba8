#pragma once
// The "Synthesize Filter" command of the lumped page (TMain::DrawCircuitClick): the frame into
// which its stages plug (synth/passive_run.h), its exits, its closing steps and its catch-all.
// The TMain members are declared in ui/main_window/main_window.h.
#include <vector>

#include "circuit/circuit.h"
#include "platform/controls_std.h"
#include "synth/termination_search.h"

class TMain;

// The command's failure point.
inline constexpr int passive_command_failure_point = 19;

// Step 3 of the closing steps: while "Auto Sequence" is checked and shown, every position edit k
// (1..10) whose zero edit holds any text, blanks included, gets the ladder position `iseq`[k]
// as a plain decimal number. Setting an edit's text runs its change handler when the text
// changes, before edit k + 1 is looked at; `iseq`[k] is read when edit k is written.
void write_zero_positions(const TCheckBox* auto_sequence, TEdit* const (&zero)[11], TEdit* const (&position)[11]);

// The synthesis "Synthesize Filter" calls: the variant synthesis of the design and the rebuild of
// G(s) after a termination-resistance search.
extern const synthesis_calls ladder_synthesis_calls;

// The command's body (TMain::DrawCircuitClick passes `ladder_synthesis_calls`). `calls` is the
// synthesis its runs, the termination-resistance search and the second run without the search
// call.
void synthesize_passive_filter(TMain& main, TObject* sender, const synthesis_calls& calls);

// The ladders "Synthesize Filter" would give for the design entries as they stand, without a
// window and without a notice reaching the user: the valid working, restore and base circuits of
// slots 1 … 8 of one run of the filter path (rules, synthesis, screening and finishing). Nothing
// of the run stays: the circuit tables, the zero sets, the boxes and values the run changes come
// back as they were (the caller keeps the transfer functions and the design values it needs).
// Empty when the run ends without ladders (a rule, a refusal, a matching design, a failure).
std::vector<circuit> rebuilt_passive_ladders(TMain& main);
