#pragma once
// The closing check of a synthesised ladder: its elements must be buildable (finite values, every
// plain inductor and capacitor positive) and its response, analysed between its own terminations,
// must be the design's.
//
// The response is compared at a handful of frequencies (pass band, band edges, beside each
// transmission zero on the imaginary axis, far stop band): the magnitude of the ladder's
// transfer against |G(jx)| of the normalised prototype at the prototype frequency x that the
// class transformation maps onto the ladder's frequency. The ladder's level is fitted at the
// sample where |G| is largest (the transfer of a current-driven ladder, or of one driven from an
// ideal source, differs from |S21| by a constant), and every sample must then agree within the
// rounding that the 80-bit extraction explains for the design's order.

#include <cstddef>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "numeric/poly2.h"
#include "numeric/roots.h"

// How the prototype frequency x maps onto the ladder's frequency; `direct`: the ladder is
// compared with the design's own G(s) at its own frequencies (a two-sided band pass, extracted in
// band form from an impedance that no class transformation of a prototype gives).
enum class ladder_band { low_pass, high_pass, band_pass, band_stop, direct };

struct polyml;

struct ladder_reference {
    const poly2l* prototype = nullptr;  // G of the normalised prototype (cut-off 1 rad/s)
    // The same G as the cascade of its kept zeros and poles, where the design kept them: |G| is
    // taken from it (the coefficient polynomials of a sharp high-order design no longer hold
    // the response: tens of dB off in the pass band of an order-17 elliptic design whose stop
    // edge lies 1e-3 above the pass edge).
    const polyml* cascade = nullptr;
    const rootl* zeros = nullptr;       // its transmission zeros (those on the imaginary axis are sampled)
    ladder_band band = ladder_band::low_pass;
    long double w0 = 1;  // cut-off or centre, rad/s
    long double bw = 1;  // band width, rad/s (band classes)
    int order = 1;       // order of the prototype
    // `direct` only: G(s) of the design in rad/s and the band it is sampled about (the band's
    // edges w0 and bw as above give the span: a log grid from an eighth of the lower edge to
    // eight times the upper one, and beside every zero of G on the imaginary axis).
    const poly2l* design = nullptr;
    // The all-pass sections the ladder ends in, each by its zero at the ladder's own frequency
    // (a + jb, b > 0, for (s^2 - 2as + a^2 + b^2) / (s^2 + 2as + a^2 + b^2); a real a for
    // (s - a) / (s + a)). With any, the response is compared as a complex value: the ladder's
    // transfer against the prototype's G at the transformed frequency times the sections' own,
    // within one complex constant (the level and the sign), so that a section of the wrong zero,
    // which keeps the magnitude, misses by its phase.
    const rootl* allpass = nullptr;
};

enum class ladder_verdict {
    realises,           // the ladder gives the design's response
    not_implementable,  // an element is not buildable (see ladder_elements_implementable)
    other_response,     // the ladder gives another response
};

// The largest relative misfit accepted for a prototype of this order: the extraction loses about
// a factor 8 per order (eps 2^(3n + 6)); never below 1e-4 (0.001 dB: the designs with zeros lose
// more than the all-pole ones at some orders, 2.5e-6 for an order-11 inverse Chebyshev between
// unequal terminations) nor above 1e-2 (0.09 dB: a ladder further off is not the design's,
// whatever the cause). A ladder of another response misses by far more.
long double ladder_check_bound(int order);

// Every element value of the ladder (plain elements, the parts of compound elements, the second
// tank's too, attached elements and the coupled-pair positions) is a finite number, and every
// plain inductor and capacitor is positive. The parts of compound elements may be negative: the
// off-axis sections, the band compounds' direct form and the all-pass sections carry such values
// by construction (their branch as a whole is what is realised).
bool ladder_elements_implementable(const circuit& c);

// Why a ladder is not implementable, as the notice's second line: the first element from the
// source end that cannot be built ("A Capacitor Comes Out Negative", "An Inductor Comes Out
// Negative", "An Element Value Is Not a Number"); nullptr when every element can be built.
const char* unbuildable_element_reason(const circuit& c);

// The largest relative misfit of the ladder's response against the reference over the check's
// samples (see above; as complex values where the reference has all-pass sections); infinity when the ladder gives no finite response at the reference sample.
// The circuit is analysed lossless, with its own terminations and source kind.
long double ladder_response_misfit(const circuit& c, const ladder_reference& ref);

// The ladder driven from an ideal source, as a ladder built for one is analysed: a voltage source
// (zero impedance) when it starts with a series element, a current source (infinite impedance)
// when it starts with a shunt element.
void drive_from_ideal_source(circuit& c);

// A diplexer channel analysed as a ladder of its own: without the partner channels that the
// analysis otherwise joins at its common port.
void analyse_alone(circuit& c);

// The misfit of a ladder as the synthesis's closing check analyses it: from a voltage source
// behind its source resistance, or, without one, from the ideal source it was built for
// (drive_from_ideal_source); a diplexer channel alone (analyse_alone).
long double closing_check_misfit(const circuit& c, const ladder_reference& ref);

// Both checks: the elements first.
ladder_verdict check_ladder(const circuit& c, const ladder_reference& ref);

// A low/high diplexer: the two channel ladders (each built for an ideal source into its load,
// first element in series) joined at their common port and driven from the source resistance
// rs. Levels in dB relative to the matched divider rl / (rs + rl).
struct diplexer_fit {
    long double crossover_gap_db = 0;  // |low - high| at the crossover
    long double crossover_db = 0;      // the lower of the two levels there
    long double worst_db = 0;          // largest departure of either joined channel from its own
                                       // response (ideal source, no partner) at 1/10, 1/4, 1/2,
                                       // 2, 4 and 10 times the crossover
};
diplexer_fit diplexer_joint_fit(const circuit& low, const circuit& high, long double crossover, long double rs);

// The joined channels meet the design: they cross at the design's crossover (equal levels within
// 0.05 dB, between -4.5 and -2.5 dB: -3.01 dB for a constant-resistance Butterworth pair, about
// -3.4 dB for Chebyshev I channels, whose input admittances do not sum to a constant), and away
// from it each channel keeps its own response within 1 dB (0 for Butterworth, up to the
// pass-band ripple for Chebyshev I).
bool diplexer_joint_meets(const diplexer_fit& f);

// A diplexer of band channels (two band passes, or a band pass and a band stop), each channel
// given with the band it was built for (`band`, `w0` and `bw` of a reference), joined at the
// common port and driven from rs as above.
struct diplexer_band_fit {
    long double worst_db = 0;          // largest departure of either joined channel from its own
                                       // response within its pass band (the images of the
                                       // prototype frequencies 0.1, 0.4 and 0.7)
    bool crossings = false;            // the channels share band edges (`shared_edges`)
    long double crossing_gap_db = 0;   // there: the largest |first - second|
    long double crossing_low_db = 0;   // and the lowest and the highest of the levels
    long double crossing_high_db = 0;
};
diplexer_band_fit diplexer_band_joint_fit(const circuit& first, const ladder_reference& first_band,
                                          const circuit& second, const ladder_reference& second_band,
                                          const std::vector<long double>& shared_edges, long double rs);

// The same for two or three channels (a triplexer: the third is its middle channel); at a shared
// edge the two highest levels are the channels that cross there.
struct joined_channel {
    const circuit* ladder = nullptr;
    ladder_reference band;  // band, w0 and bw
};
diplexer_band_fit diplexer_channels_joint_fit(const std::vector<joined_channel>& channels,
                                              const std::vector<long double>& shared_edges, long double rs);

// The joined band channels meet the design: within its pass band each keeps its own response
// within 1 dB (the partner's input impedance is large there but not infinite), and where they
// share an edge they cross there as a low/high pair does (equal within 0.05 dB, between -4.5 and
// -2.5 dB).
bool diplexer_band_joint_meets(const diplexer_band_fit& f);

// A narrow-band realisation of a band pass (the coupled-resonator forms) approximates the class
// transformation; it is held to the design inside the pass band and at its edges: the images of
// the prototype frequencies 0, 0.25, 0.5, 0.75 and 0.9 on both sides of the centre (inside) and
// of 1 (the edges), with the level fitted at the centre as above. For each part the largest
// departure of the attenuation from the design's, in dB, and where it lies (rad/s); infinity
// when the ladder gives no finite response at the centre.
// `centre_s21`, when above 0: the design's |S21| at the centre, as the band-pass ladder the form
// stands for gives it between its terminations (the flat loss 4 Rs Rl / (Rs + Rl)^2 of a
// prototype between unequal terminations included). The form, terminated at both ends, is then
// held by its own |S21| (the level the circuit window's "S21 (dB)" shows) at that level, so that
// a form that misses the design's level at the centre misses there too; otherwise its level is
// fitted at the centre.
struct pass_band_fit {
    long double inside_db = 0;
    long double inside_at = 0;
    long double edge_db = 0;
    long double edge_at = 0;
};
pass_band_fit band_pass_pass_band_fit(const circuit& c, const ladder_reference& ref, long double centre_s21 = 0);

// Where a narrow-band realisation puts the design's pass-band edges: the level of the ladder at
// the images of prototype frequency 1 below and above the centre, and the design's own level
// there, each in dB against the design's pass-band peak (the largest |G| over the prototype
// frequencies 0 .. 1), with the ladder's level fitted at the centre as above. Not `valid` when
// the ladder or the design gives no finite response at the centre or an edge.
// With `centre_s21` above 0 (as above) the levels are the form's |S21| and the design's, in dB,
// as the circuit window's "S21 (dB)" shows them (0 dB: all the source's available power
// delivered), not against the design's peak.
struct band_edge_levels {
    bool valid = false;
    long double lower_db = 0;
    long double upper_db = 0;
    long double designed_db = 0;
};
band_edge_levels band_pass_edge_levels(const circuit& c, const ladder_reference& ref, long double centre_s21 = 0);

// The level a stored ladder of a delay-type design (Gaussian, Bessel, equiripple delay) has at
// the pass-band edge its design states, where that design was fitted to a typed edge attenuation
// (no standard cut-off, no level of the prototype's own): the attenuation of the lossless
// ladder's transfer at the edge (the worse of a band's two corners) below its level deep in the
// pass band (a ten-thousandth of a low-pass cut-off, ten thousand times a high-pass one, a
// band's centre, a ten-thousandth of a band stop's lower corner), in dB, positive down.
// `departs`: it differs from the designed attenuation by more than the closing check allows
// for the order (`ladder_check_bound`). Not `measured` for any other design or a ladder without
// a finite level there.
struct typed_edge_level {
    bool measured = false;
    bool departs = false;
    long double got_db = 0;
    long double designed_db = 0;
};
typed_edge_level delay_type_edge_level(const circuit& c);

// The statement of a departing level for the lines under the summary: "Circuit Is 3.01 dB Down
// at the Pass Band Edge Where 1 dB Is Designed" (the circuit's level to two decimals, the
// designed one as the summary states it); empty when the level does not depart.
std::string typed_edge_statement(const typed_edge_level& e);

// |S21| of a band-pass ladder terminated at both ends (a source and a load of positive
// resistance) at the centre of `ref`'s band; 0 for a ladder from an ideal source or into an open
// load, or a reference that is not a band pass.
long double band_pass_centre_s21(const circuit& c, const ladder_reference& ref);

// What a narrow-band realisation may miss by: inside the pass band 0.5 dB (the ripple of a
// common design: a shape an engineer would not tell from the design's); at the band edges 1 dB,
// where the design's own slope is steep (about 20 dB per half band for order 5), so that 1 dB is
// an edge displaced by a few per cent of the band width, less than a resonator's part
// tolerance moves it.
inline constexpr long double pass_band_inside_tolerance_db = 0.5L;
inline constexpr long double pass_band_edge_tolerance_db = 1.0L;
bool pass_band_meets(const pass_band_fit& f);

// A ladder shown between complex termination tables was designed between two plain
// resistances (the magnitudes of the tables at the cut-off) and, where the user asked for it,
// given a compensation network for the tables. Between the real terminations it is held to the
// same ladder between the resistances it was designed for (`designed`: the ladder before the
// compensation, which the closing check has held to the prototype). Both are compared as
// transducer gains: the power into the load's resistive part over the power the source makes
// available (under an ideal source: the power into the load per unit source voltage or current).
//
// The terminations are what the analysis takes them to be at every frequency: a table's value
// between its rows, and beyond the span of its rows the value of its nearest end row (a table
// says nothing of the termination there; the design, its response windows, its impedance files
// and its netlists all take the end rows as held, and so does this check). The samples beyond
// the span are counted, so that a notice can say its figure rests on the held end rows.
//
// The pass band: the images of the prototype frequencies 0.05, 0.10, ..., 1 (both sides of a
// band centre) where the designed ladder is within 3.5 dB of its largest gain there: the pass
// band with its edges, whatever the class and the type. `worst_db` is the largest departure in
// dB and `at` where it lies (rad/s); infinity when a gain is not finite and positive.
//
// The stop band: the images of the prototype frequencies 10^(k/40) up to 10 (one decade beyond
// the pass-band edge) where the designed ladder is more than 3.5 dB below its peak. There the
// gain between the tables must stay below the designed ladder's stop-band mask: at each sample
// the largest gain the designed ladder reaches there or farther out (its stop-band level for an
// equiripple stop band, its own attenuation for a monotone one; a transmission zero leaves the
// level of the ripple around it). `stop_db` is how far the gain rises above the mask (0 when it
// never does), `stop_at` where; `stop_checked` counts the samples held. `pass_beyond` and
// `stop_beyond` count the samples of each band that lie beyond the span; `span_lo`, `span_hi`:
// the span, rad/s (the whole axis without a table).
struct termination_fit {
    long double worst_db = 0;
    long double at = 0;
    long double stop_db = 0;
    long double stop_at = 0;
    int stop_checked = 0;
    int pass_beyond = 0;
    int stop_beyond = 0;
    long double span_lo = 0;
    long double span_hi = 0;
};
termination_fit complex_termination_fit(const circuit& shown, const circuit& designed, const ladder_reference& ref);

// The same for channel k of a multiplexer's channels joined at their common port and driven
// from a voltage source rs: its joined transducer gain between the tables (`shown`: the channels
// as delivered) against the same joined channels between their plain loads (`designed`),
// sampled on channel k's own band; the span is the one all channels' tables share.
termination_fit joined_termination_fit(const std::vector<joined_channel>& shown,
                                       const std::vector<joined_channel>& designed, std::size_t k, long double rs);

// The stop band of a band-pass G(s) against an attenuation entered in dB: on each side of the
// pass band (centre w0, width B, rad/s), from the first frequency where the attenuation below
// the pass-band peak reaches the entered one out to a hundred times (a hundredth of) the edge,
// the least attenuation found and its frequency. A side that never reaches it counts with the
// most it reaches. `sides` is 0 when G has no pass band to measure from.
struct stop_band_fit {
    long double least_db = 0;
    long double at = 0;
    int sides = 0;
};
stop_band_fit band_pass_stop_band_fit(const poly2l& g, long double w0, long double B, long double entered_db);

// How far below the entered attenuation a stop band may lie: rounding, not a design margin.
inline constexpr long double entered_stop_tolerance_db = 0.01L;

// What the real terminations may move the pass band by: 1 dB, a common pass-band ripple, so that
// a response an engineer would take for the design's passes, and one the load visibly bends
// (a reactive load that the compensation cannot cancel over the band) is refused.
inline constexpr long double complex_termination_tolerance_db = 1.0L;

// What the real terminations may lift the stop band by: 1 dB of the design's attenuation (a
// stop band of 40 dB kept at 39 dB or more), less than a part's tolerance moves it, while a
// load that lets the stop band up by a few dB is refused.
inline constexpr long double complex_termination_stop_tolerance_db = 1.0L;

// The variant meets the design between the tables: its pass band and its stop band (beyond the
// tables' span with their end rows held) within their tolerances.
bool complex_termination_meets(const termination_fit& f);

// Whether a frequency of the fit (rad/s) lies beyond the span of the tables, where the
// terminations are their end rows held.
bool beyond_table_span(const termination_fit& f, long double w);
