#pragma once
// The stages of the distributed realisation (realisation.cpp, realisation_translate.cpp,
// realisation_dimensions.cpp) and the working values they share. Internal to the lines library.

#include <string>

#include "circuit/lines/records.h"

struct circuit;

struct realisation_context {
    transline& out;
    const circuit& lumped;
    const circuit& partner;
    // The caller's line defaults.
    long double load_resistance = 0, phase_velocity = 0, velocity_percent = 0;
    long double resistance_per_length = 0, conductance_per_length = 0, default_spacing = 0;
    bool single_stub_mode = false;
    // Derived once at the start.
    long double half_wave_frequency = 0;  // stubs are a quarter wave at half of it
    long double quarter_length = 0;       // the default length of every stub
    long double reference_resistance = 0, reference_resistance2 = 0;
    long double port_resistance = 0, port_resistance2 = 0;
    bool bandstop_stubs = false;
    // A band stop's pass-band edge attenuation (dB below the pass band's best), 0 when unknown.
    long double band_stop_edge_db = 0;
    // Where `place_stub_band_stop` made its stubs and lines a quarter wave (rad/s), else 0.
    long double stub_band_stop_frequency = 0;
    long double w = 0;                    // `wcur`, where stub impedances are computed
    // Written by the translation, read by the clean-up.
    int absorbed = 0;                     // ladder positions taken into resonator stubs
    bool single_here = false;             // as it stood at the last ladder position
    bool refused = false;                 // a capacity refusal: the filter is not valid
    // The stub pairs' resonance frequencies are left to the caller: a knob search's realisation,
    // whose filter is judged by its response (which does not read them) and whose kept filter
    // has them set afresh.
    bool pairs_later = false;

    realisation_context(transline& o, const circuit& l, const circuit& p)
        : out(o), lumped(l), partner(p)
    {
    }

    // Electrical angle at w of a stub `quarter_length` long.
    long double theta(long double x) const;
};

// The walk over the ladder positions: stubs and segments with their electrical values.
void translate_ladder_positions(realisation_context& c);
// Position count, compaction, resonance frequencies, series segments, stub sides, time stamp,
// lattice folding and stub line constants.
void clean_up_positions(realisation_context& c);
// A band stop of spaced stubs from a ladder of resonators: the stubs and the lines between them
// a quarter wave at the centre of the stop band, their impedances the exact equivalent of the
// ladder's prototype (stub_band_stop.h). Leaves the filter as translated when the ladder or
// the translated positions are of another form, or no design meets the prototype.
void place_stub_band_stop(realisation_context& c);
// A Chebyshev band stop of notch sections between equal terminations from the same design:
// every section the stub and the line of its place in the spaced-stub chain (a line of the port
// resistance at the end left over), a quarter wave at the centre of the stop band. Leaves the
// sections as translated otherwise.
void place_notch_band_stop(realisation_context& c);
// The lines between the stubs of `place_stub_band_stop` a quarter wave on their own substrate
// line (each line's effective permittivity is its own once its width is known).
void size_stub_band_stop_lines(realisation_context& c);
// Why the filter last realised from such a design is not that design (a stub or line that has
// no width or stands at a width limit with another impedance), or "".
const std::string& stub_band_stop_refusal();
// The share of a Chebyshev ladder's edge loss that such a design ripples by (1 unless the
// realisation asks for less; it sets it back).
long double& stub_band_stop_ripple_share();
// Widths and lengths on the substrate, shaped stubs, end and junction corrections.
void dimension_filter(realisation_context& c);
// The resonance frequency of every stub pair (`stubweq` of both stubs) from the pair as it now
// stands: lengths, impedances and velocity factors.
void pair_frequencies(transline& t);

// The part losses of the specification on a stub: those of an inductor or a capacitor into
// the element's loss fields, and those of each tank element into the tank loss fields.
void part_losses(tstub& s, const param& p, bool inductor);
void tank_capacitor_losses(tstub& s, const param& p);
void tank_inductor_losses(tstub& s, const param& p);

// Copies every per-position table entry of position `from` to `to`: the nine stub rows, the
// segment and the position flags.
void copy_position(transline& t, int from, int to);
// The coupled-resonator band passes (coupled_realisation.cpp): builds the filter of the given
// form in `out` instead of the translation of the ladder; false, with a notice shown and
// `refused` set, when no filter of the form meets the design.
enum class coupled_topology : int;
bool realize_coupled_band_pass(realisation_context& c, coupled_topology topology);
// Shows the notice of a filter that needs more positions than a filter holds.
void show_position_capacity_notice();
