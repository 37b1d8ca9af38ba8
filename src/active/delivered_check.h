#pragma once
// The last checks of a synthesised active circuit before it is shown: every part value is a
// buildable number, the response has the shape of the design, and its largest pass-band
// magnitude is the gain the user asked for. A circuit that fails is refused with a result code
// whose notice says why (active/command_rules.cpp).
//
// The checks use the circuit's own analysis (`Actcir::response_at`) over a logarithmic sweep of
// the frequencies around the design's band edges; the peak is refined between the samples, so
// that a ripple maximum between two samples counts.

#include <functional>
#include <string>

#include "active/records.h"
#include "numeric/polyml.h"

// Result codes of a circuit refused by the checks.
inline constexpr int active_gain_needs_final_stage = 27;  // gain not reached, "Final Gain Stage" off
inline constexpr int active_gain_not_reached = 28;        // gain not reached with the final gain stage
inline constexpr int active_part_unusable = 29;           // a part zero, negative, not finite or above 1e15
inline constexpr int active_response_off = 30;            // the response is not the design's shape
inline constexpr int active_narrow_band_off = 31;         // a GIC ladder band pass's resonator form
                                                          // misses the design's shape
inline constexpr int active_inverts_needs_final_stage = 33;     // a positive gain asked, the circuit
                                                               // inverts, "Final Gain Stage" off
inline constexpr int active_keeps_sign_needs_final_stage = 34;  // a negative gain asked, the circuit
                                                               // does not invert, "Final Gain Stage" off
inline constexpr int active_sign_unreachable = 35;              // the requested sign is not reached, not
                                                               // even with "Final Gain Stage"

// The largest value of mag(x) over the angular frequencies x from a hundredth of the lowest to a
// hundred times the highest of the design's reference frequencies (`cutfr`, `bw1`, `bw2`), and at
// 1e-6 and 1e6 times them for 0 and infinity; for a sampled design (`period` above 0) below the
// Nyquist frequency. NaN when a sample is not a number.
long double peak_magnitude(const std::function<long double(long double)>& mag, const param& p, double period = 0.0);
// The same for a sectioned function on the jw axis, or on the unit circle when period is above 0.
long double peak_magnitude(const polyml& m, const param& p, double period = 0.0);

// The largest pass-band magnitude of the circuit by its own analysis; valid is cleared when the
// response cannot be formed at some frequency.
long double circuit_peak(Actcir& a, bool& valid);

// The part check: every present resistor and capacitor of stages 0..nbiq (and of the summing
// stage of a parallel form) finite, not above 1e15, capacitors above 0 and resistors not below 0
// (a present 0-ohm resistor is the program's wire). Switched-capacitor stages hold signed ratios:
// only finiteness and size count there.
bool parts_buildable(const Actcir& a);

// The checks of a circuit just built for the request `gain` by implementation `code` against the
// design function it realises (the cascade or parallel form of G(s)): 1 when it is delivered,
// else the result code of the refusal. With "Final Gain Stage" the synthesis has aimed at the
// gain already; a circuit that still misses it is refused, never shown. The sign counts as the
// magnitude does: the circuit is the design times one constant, whose sign must be the
// request's (the design is positive at its class's reference frequency: DC, the centre or
// infinity), so an asked +1 is never delivered as -1, nor -1 as +1. A gain of 0 skips the gain
// check (a custom function's own level is the design).
int check_delivered_circuit(Actcir& a, long double gain, const polyml& design, bool final_gain);

// The relative tolerance of the delivered gain: 0.01 dB (the corrections aim within 0.1 %).
inline constexpr long double delivered_gain_tolerance = 1.1579e-3L;
// The largest deviation of the response from the design's shape, relative to the pass band.
inline constexpr long double delivered_shape_tolerance = 1e-4L;

// Practical part ranges: what a designer builds as drawn. Active RC stages: resistors from 10 ohms
// (below, the op-amps drive them hard) to 100 Mohm (above, input currents and leakage decide),
// capacitors from 1 pF (below, the wiring's own capacitance) to 10 uF (above, no stable
// non-polar part), and within one stage a spread of resistors or capacitors of at most 1e4.
// Switched-capacitor stages: every value a capacitance of at least the stage's minimum
// capacitance ("Mini Cap Val") and within one stage a ratio of at most 1000.
inline constexpr long double practical_resistance_min = 10.0L;
inline constexpr long double practical_resistance_max = 1e8L;
inline constexpr long double practical_capacitance_min = 1e-12L;
inline constexpr long double practical_capacitance_max = 1e-5L;
inline constexpr long double practical_spread_max = 1e4L;
inline constexpr long double practical_switched_ratio_max = 1e3L;

// The line the schematic shows under the circuit when parts lie outside those ranges (the
// first few named by the schematic's designators, "R3.1 = 1.51 Ohm", or the stage whose spread is too
// wide); empty when every part is practical. A 0-ohm resistor (a wire) is no part here.
std::string impractical_parts_warning(const Actcir& a);
