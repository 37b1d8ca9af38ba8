#pragma once
// What the lumped, active, switched-capacitor and distributed netlists share of their analysis
// cards and values: the digits a part value is written with and the span of the transient
// analysis.

#include <string>

#include "numeric/param.h"

// A netlist is read by a simulator, not by eye: part values carry at least 12 significant
// digits (enough to reproduce the design to far below 0.001 dB), or the window's digits when
// it shows more (up to 20).
int netlist_value_digits(int sigdig);

// The span of the ".TRAN" card, in seconds.
struct transient_span {
    double start = 0.0;
    double stop = 0.0;
};

// The span of the ".AC" card, rad/s.
struct frequency_span {
    double start = 0.0;
    double stop = 0.0;
};

// The main window's frequency range (`minf`, `maxf`) when it covers the design's band with an
// octave to spare on either side, so that the sweep shows the pass band and the transitions of
// the circuit the netlist holds. A range that misses them (the main window's range was set for
// another design than the one a result window shows) gives way to the design's own span: a
// decade below its lowest band frequency to a decade above its highest, the span of the
// automatic graph limits at their start setting. A design without a usable frequency keeps the
// main window's range.
frequency_span netlist_frequency_span(const param& p, double minf, double maxf);

// The main window's time range when the user chose it (`range_chosen`); otherwise about 20
// periods of the filter's slowest frequency: the lowest band edge, for a band pass or band
// stop also its band width, whichever is lower (the envelope of a narrow band settles with the
// band width). A design without a usable frequency keeps the main window's range.
transient_span netlist_transient_span(const param& p, double mint, double maxt, bool range_chosen);

// The frequency (rad/s) that sets the filter's own time scale as above; 0 when there is none.
double netlist_slowest_frequency(const param& p);

// The rise time of the source's step, a thousandth of the cut-off's period (rad/s): short
// against the filter's response at any frequency. A rise of 0 would be the transient's print
// step in SPICE, which at audio frequencies lagged the step (3.7 % of the peak at the steepest
// point of a 1 kHz Butterworth). "0" for a design without a usable cut-off.
std::string netlist_step_rise(double cutfr);

// The value field of a resistor that carries a part's quality factor with the frequency, as
// the analysis' constant-Q model does: in an AC analysis (ngspice's `hertz` is the analysis
// frequency, `time` is 0) `k` / f across a capacitor (k = Q / (2 pi C)) or `k` f in series with
// an inductor (k = 2 pi L / Q); in a transient analysis (`time` past 0; ngspice keeps `hertz` at
// the last AC frequency there) and at the operating point the resistor `fixed` of the part's
// loss frequency. "R={time > 0 ? fixed : (hertz > 0 ? k/hertz : fixed)}".
std::string netlist_quality_resistance(long double fixed, long double k, bool capacitor, int digits);
