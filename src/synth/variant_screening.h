#pragma once
// The screening of the variants of the passive "Synthesize Filter" command: the test set-up
// (test frequencies, expected levels, tolerances), the power-balance check of the ideal
// functions, the response test of each variant at three frequencies and the topology rules,
// which together give the usable-variant flags of the run.
//
// screen_passive_variants is the command's screening stage; the command has
// already ended the run for an abandoned synthesis, a failed prototype and the stop-band-zero
// limit. Core code: no Qt.

#include <array>
#include <cstdint>

#include "circuit/circuit.h"
#include "synth/passive_run.h"

// The numbers the screening of one run works with.
struct screening_values {
    // Test frequencies (rad/s), entries 1..3.
    std::array<long double, 4> wtest{};
    double stopratio = 0;
    bool halfsplit = false;
    double dbpass = 0;   // ideal pass level of a voltage-driven ladder, dB
    double dbpassi = 0;  // ... of a current-driven ladder
    std::array<double, 4> magref{};
    std::array<double, 4> dbref{};
    double dbtol1 = 0, dbtol2 = 0;
    bool powerok = false;
    bool actzpass = false;
    int first_slot = 8, last_slot = 1;
};

// The ideal pass levels for source RS and load RL (dB): RS + RL = 0 gives 0 dB, halfsplit the
// level of equal terminations; a current-driven ladder sees RS / (RS + RL) unless RS is 0.
void passive_pass_levels(long double rs, long double rl, bool halfsplit, double& dbpass, double& dbpassi);

// The upper edge of a band of width B about w0: the larger root modulus of -x^2 - B x + w0^2.
long double passive_band_edge(long double w0, long double B);

// The factor RL / (RS + RL) of the ideal magnitudes; 0.5 with halfsplit, 1 when both
// terminations are 0.
long double passive_level_factor(long double rs, long double rl, bool halfsplit);

// The power imbalance |P^2 + 4 (RS / RL) H^2 - 1| of a reflection magnitude P and a transfer
// magnitude H = |V_L / V_S|, as m = RL / (4 RS) weighs them.
long double passive_power_imbalance(long double P, long double H, long double rs, long double rl);

// Fills the set-up of the screening from the design state (the test frequencies, levels and
// tolerances) and the power-balance verdict with the slot range.
screening_values passive_screening_setup(const passive_run& run);
// The power-balance check of the ideal functions: powerok and the widened halfsplit.
void passive_power_balance(screening_values& v);
// The response verdict of slot i (valid and the three levels), with the drive kinds accepted.
struct slot_verdict {
    bool respok = false, respok1 = false, respok2 = false, respok3 = false;
    bool vkindok = false, ikindok = false;
    bool topook = true;
};
slot_verdict passive_response_test(const screening_values& v, int slot);
// The topology rules of slot i on top of its response verdict: its usable flag and `disperr`.
bool passive_topology_usable(const passive_run& run, slot_verdict& verdict, int slot);
// The rules between the slots after the last one ("Min Inductors", cross-coupled duplicates)
// and the count.
void passive_cross_slot_rules(passive_run& run);

// The screening stage: set-up, power balance, per slot the response and topology, the cross-slot
// rules; fills `usable` and `usable_count` of the run.
stage_answer screen_passive_variants(passive_run& run);
