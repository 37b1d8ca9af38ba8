#pragma once
// The band edges of a realised filter and the checks that decide whether a realised filter
// can be delivered (realisation_band_edge.cpp). Internal to the lines library.

#include <functional>
#include <string>

#include "circuit/lines/records.h"

struct circuit;

// Whether the pass applies: a low pass (no multiplexer, no matching table) with positions,
// realised from a plain ladder of series inductors between shunt capacitors or shunt series
// resonators (the transmission zeros of elliptic and inverse Chebyshev low passes).
bool band_edge_applies(const transline& t, const circuit& lumped);
// Writes into `adjusted` (a copy of `lumped`) the ladder whose realisation keeps the lumped
// ladder at the cut-off: every element less the parts of the neighbouring lines of `t`.
// False when the ladder is no plain low pass of lines, or an element would not stay positive.
bool absorb_line_parts(const transline& t, const circuit& lumped, circuit& adjusted);

enum class band_kind { none, low_pass, high_pass, band_pass, band_stop };

// The band edges a realisation is held to, with the reference ladder's |H| there: a low or
// high pass's cut-off, a band pass's or band stop's two pass-band edges. None for multiplexer
// channels and for a ladder without elements.
struct band_edges {
    band_kind kind = band_kind::none;
    int count = 0;
    long double w[2] = {0, 0}, gain[2] = {0, 0};
    // Points of the stop band next to the edges with the reference's attenuation there (dB,
    // positive): a low pass's from 1.1 to 1.5 times its cut-off, a high pass's from 1/1.5 to
    // 1/1.1 of it, a band pass's half a band width beyond each edge, a band stop's middle half.
    static constexpr int stop_points = 24;
    int stop_count = 0;
    long double stop_w[stop_points] = {}, stop_db[stop_points] = {};
    long double peak = 0;  // the reference's largest pass-band |H|, from which they count
    // A low or high pass's stop band as the design asks it: from `stop_from` (the design's stop
    // edge where it lies beyond the cut-off, else the far end of the points above) away from the
    // pass band. How far it reaches depends on the realised lines (stop_band_reach); there it is
    // held to the reference's least attenuation over the same reach. `reference_gain` is the
    // reference's ideal |H| at w (empty: no stop band beyond the points above).
    long double stop_from = 0;
    std::function<long double(long double)> reference_gain;
    // A low pass's pass band from 0.05 of its cut-off to the cut-off with the reference's |H|
    // there (dB), which the realised filter's shape is held to.
    static constexpr int pass_points = 41;
    int pass_count = 0;
    long double pass_w[pass_points] = {}, pass_db[pass_points] = {};
    // The reference's ideal |H| at w, for every kind (the pass bands are held to its shape).
    std::function<long double(long double)> design_gain;
    // A band pass's or band stop's stop edges as the design asks them (the stop width about the
    // geometric centre), 0 where the design gives none.
    long double stop_lo = 0, stop_hi = 0;
    // A low pass's 3-dB point where it lies beyond the cut-off (a Chebyshev's or an elliptic's:
    // where the reference's loss from its peak reaches 3.01 dB), with the reference's |H| there;
    // 0 where the cut-off is the 3-dB point itself.
    long double w3 = 0, gain3 = 0;
};
// The most a delivered low pass's |H| may depart from its ladder's over the pass band (dB).
constexpr long double shape_tolerance_db = 0.5L;
band_edges band_edge_targets(const circuit& reference);

// The reach of a low or high pass's stop band on the realised filter `t` (radians per second,
// `from` the edge next to the pass band). A low pass's reaches up from the stop edge to its
// image about the lines' quarter-wave frequency, where the response of commensurate lines
// turns back towards their second pass band at twice that frequency; it ends sooner where the
// realised response comes back to its cut-off loss sooner (lines lengthened by tuning), by the
// stop edge's distance from the cut-off. A high pass's reaches down from its stop edge to a
// twentieth of the cut-off (its lines return to a pass band only above it). None (`from` 0)
// for other filters, and where the stop edge leaves no reach (a low pass's at or beyond the
// quarter-wave frequency, or where the response comes back before it).
struct stop_band_span {
    long double from = 0, to = 0;
};
stop_band_span stop_band_reach(const transline& t, const band_edges& e);
// The quarter-wave frequency the filter's lines were cut for (rad/s): "1/4 Len Freq", or twice
// the cut-off where the topology fixes it there.
long double lines_quarter_wave(const transline& t);
// A band pass's two stop bands on the realised filter: the lower from the design's lower stop
// edge down, the upper from its upper stop edge up, each to where the lines' response turns
// back (climbs back to the pass band's edge loss: the lines' next pass band), less the
// transition's width, or to a twentieth / five times the centre where it does not. `from` 0
// where the design gives no stop edges.
void band_pass_stop_reaches(const transline& t, const band_edges& e, stop_band_span& lower, stop_band_span& upper,
                            bool as_analysed = false);
// A high pass's pass band on the realised filter: from the cut-off up to where its loss first
// leaves the edge loss by more than the edge tolerance (searched to the cut-off's image about
// the quarter-wave frequency, where commensurate lines end their pass band). 0 where the loss
// leaves it at once.
long double high_pass_top(const transline& t, const band_edges& e, bool as_analysed = false);
// The frequency a miss of the pass band is judged to (rad/s): a high pass is held from its
// cut-off to the lines' quarter-wave frequency ("Frequency Where Quarter Length Aliasing
// Begins", the middle of a commensurate high pass's pass band).
long double high_pass_held_to(const transline& t, const band_edges& e);
// The least attenuation (dB from `peak`) of the ideal |H| `gain` over the span: the least of
// 96 even points, refined between its neighbours; `where` its frequency.
long double least_stop_attenuation(const std::function<long double(long double)>& gain, long double peak,
                                   const stop_band_span& s, long double& where);

// The two knobs of a ladder's realisation. `centre` scales the frequency of every reactance
// (every inductance and capacitance divided by it, every resonance frequency times it): the
// whole response moves by that factor. `width` widens a band pass's or band stop's band about
// its centre by that factor (the element values of the band transformation with that band
// width): it applies only to ladders of plain resonators (`width_knob_applies`).
bool width_knob_applies(const circuit& c, band_kind k);
// Writes `c` scaled by the knobs into `out`. False when `c` holds a part the knobs do not
// scale (all-pass sections, balanced twins, second tanks), or `width` is not 1 where the
// width knob does not apply. `out_scales_c`: `out` is what an earlier call that returned true
// wrote from this same `c`, and only the members the knobs scale are written again (a
// circuit is some 100 kB, and the tuning scales its ladder at every trial).
bool scale_ladder(const circuit& c, band_kind k, long double centre, long double width, circuit& out,
                  bool out_scales_c = false);

// Tunes the knobs so that the ideal-line |H| of the realised filter meets the reference at the
// band edges (to 1e-6 dB): the centre alone for one edge (or, when the width knob does not
// apply, a band's two edges missed equally), both knobs for a band's two edges (Newton's
// method from the ladder's own knobs, then, when that stalls, from the three best points of a
// coarse scan of the box: the centre within a factor of 1.5, the width within 4). `realise`
// realises the ladder with the knobs given into `t` and says whether it built a filter (the
// same knobs give the same filter: asked again straight after, they are not realised again);
// `deliverable`, when given, whether the filter realised in `t` can be delivered: knobs that
// meet the edges with a filter it refuses send the search on to further starts of the scan,
// and are kept only when none of them is deliverable. The filter is left realised with the
// best knobs found. False when the edges are not met. While a refused design's changes are tried
// (`line_state::screening_trials`) the edges are met to 1e-5 dB and a search from a start ends
// once its misses have shrunk by less than a tenth over five steps.
bool tune_band_knobs(transline& t, const band_edges& e, bool two_knobs,
                     const std::function<bool(long double centre, long double width)>& realise,
                     const std::function<bool()>& deliverable = {});

// Scales every element line and straight-stub length by one factor so that the ideal-line
// |H| of a low pass meets the ladder's at the cut-off, or a band pass's two edges miss the
// ladder's equally (to 1e-7 dB). False when no factor in 1/1.5 .. 1.5 does.
bool tune_band_edge(transline& t, const band_edges& e);
// A low pass's realised 3-dB point beyond its cut-off (rad/s; the ideal-line |H| 3.01 dB
// under the ladder's peak), searched up to three times the ladder's; 0 where `e` has no 3-dB
// point beyond the cut-off or the realised one is not found.
long double realised_three_db_point(transline& t, const band_edges& e);
// How far a delivered low pass's 3-dB point may lie from its ladder's (relative): the bound its
// layout is held to full wave.
constexpr long double three_db_tolerance = 0.02L;
// The largest miss (dB, realised less ladder) over the edges.
long double band_edge_miss(transline& t, const band_edges& e);
// Why the filter cannot be delivered, or "" when it can: a present line or stub without a
// width, a line of negative length, a low-pass series line too low in impedance for its
// inductor, a stub without length,
// a realised band edge more than 0.05 dB from the reference's, a pass band that falls more
// than 0.05 dB below the edge attenuation, a low pass whose |H| departs from the reference's
// by more than `shape_tolerance_db` somewhere in its pass band, or a stop band next to the edges
// (or over the reach of a low or high pass's stop band, against the reference's least there)
// that reaches less
// than half the reference's attenuation in dB (counted up to 40 dB), or a low pass of capacitor
// lines (stepped impedances) whose 3-dB point beyond its cut-off lies more than
// `three_db_tolerance` from the reference's. Where a line or stub stands at a
// width limit the reason names it; where a low pass's series lines are longer than 30 deg at
// the cut-off it says so and asks for a higher 1/4 Len Freq.
std::string realisation_refusal(transline& t, const band_edges& e);
// What a refusal is of: the filter as made (a width, a length, the layout), or which part of its
// response, with the figure its reason states.
enum class realisation_miss { none, made, band_edge, pass_band, pass_band_shape, stop_band, three_db_point };
struct realisation_verdict {
    std::string reason;  // the refusal's reason, "" where the filter can be delivered
    realisation_miss kind = realisation_miss::none;
    // band_edge: the largest edge miss (dB, realised less ladder); pass_band: how far the pass
    // band falls below its edges (dB); pass_band_shape: the departure from the design (dB);
    // stop_band: how far the stop band falls short of the design there (dB); three_db_point:
    // how far the 3-dB point lies from the design's (%, HUGE_VALL where there is none); else 0.
    long double figure = 0.0L;
};
// `realisation_refusal`'s reason with what it is of and its figure.
realisation_verdict realisation_verdict_of(transline& t, const band_edges& e);
// A band stop's two pass bands (one band width beside each edge) on 401 points each against its
// edge loss: where the filter falls more than 0.05 dB below it, the reason as the refusal gives
// it, else "". The refusal's own 41 points pass by the narrow ripple lobes next to the edges of
// a Chebyshev of order 7 (0.09 dB below them at 1.172 GHz, across 30 % at 1 GHz).
std::string band_stop_ripple_refusal(const transline& t, const band_edges& e);
realisation_verdict band_stop_ripple_verdict(const transline& t, const band_edges& e);
// Whether a band stop of spaced stubs refused so is worth designing again to a smaller ripple:
// a miss of its edges or pass band by no more than a smaller ripple can take up (1 dB). A filter
// 7 dB below its edges has lines that cannot hold the band, a stop band short of the design
// only loses more with less ripple, and a refusal of the filter as made is not of its ripple.
bool smaller_ripple_may_meet(const realisation_verdict& v);
// For a band pass tuned in its centre only (no width knob), whose two edges both miss the
// ladder's by more than 0.05 dB the same way once the band is centred: a note for the refusal
// that says the lines narrow (or widen) the band and that a band pass with stop-band zeros is
// tuned in its centre only; "" otherwise.
std::string centre_only_band_note(transline& t, const band_edges& e);
