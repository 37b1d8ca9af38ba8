#pragma once
// The curves of a circuit window's response windows ("Freq", "Ref in", "Ref out", "Z in",
// "Z out", "S parm"): the synthesised circuit's own analysis between its terminations, part
// losses included, over the main window's graph limits.
//
// A circuit offers its analysis as a `port_analysis`: at each angular frequency its transfer
// (load voltage per source voltage, or load current per source current for a current-driven
// ladder), its input impedance with the load attached, its output impedance with the source
// termination attached, and the two terminations there. The waves are power waves on the
// terminations (Kurokawa): S11 = (Zin - Zs*)/(Zin + Zs), S22 = (Zout - Zl*)/(Zout + Zl), and
// S21 = 2 sqrt(Re Zs Re Zl) Vl/(Zl Es) (= 2 sqrt(Re Zs Re Zl) Il/(Zs Is) for a current source),
// which for resistive terminations is 2 sqrt(Rs/Rl) Vl/Es.
//
// Records (`data`, curve roles as the frequency window reads them):
// - "Freq" (`type` frequency): the transfer as S21 when both terminations are resistances that
//   are not zero (the design's `prg` and `prl`), else as the circuit's own voltage or current
//   transfer, times `level` (the source-load divider under "VSG Analysis"); curves 0 dB, 1 phase
//   in degrees, 2 group delay (s, -d(phase)/dw by a central difference of relative step 1e-6),
//   3 magnitude, 4 phase in radians, 5 and 6 real and imaginary part.
// - "Ref in" / "Ref out" (`type` reflection): S11 / S22 in the same curves (the group delay
//   curve 0), the Smith chart reading curves 5 and 6.
// - "Z in" / "Z out" (`type` input impedance): 0 20 log10 |Z| (dB re 1 ohm), 1 the angle in
//   degrees, 2 Re Z, 3 |Z| in ohms, 4 the angle in radians, 5 and 6 the reflection of Z on the
//   port's reference resistance (the Smith chart then reads Z / R0).
// - "S parm" (`type` reflection, three traces): S21, S11, S22 in curves 0..2 (dB), 3..5
//   (magnitude), 6..11 (real and imaginary parts), `ltrace3` set and `lnodelay3` clear.
// A point the analysis cannot give (a singular block, a refused ladder, a value that is not a
// finite number) leaves the record invalid: no curve is shown rather than a wrong one.
#include <functional>
#include <string>

#include "numeric/complexl.h"

struct data;
struct param;
struct poly2l;
struct circuit;
struct transline;
struct Actcir;

enum class circuit_graph : int {
    frequency,       // "Freq"
    reflection_in,   // "Ref in"
    reflection_out,  // "Ref out"
    impedance_in,    // "Z in"
    impedance_out,   // "Z out"
    s_parameters,    // "S parm"
};

// The x axis of a record: N = `points` clamped to 2..5000 intervals from `minf` to `maxf`
// (rad/s), logarithmic or linear; a linear record in hertz holds hertz in `xmin`, `xmax`.
struct response_grid {
    long double minf = 0;
    long double maxf = 0;
    int points = 0;
    bool logarithmic = true;
    bool hertz = true;
};
// The main window's graph limits (`minf`, `maxf`, `freq_points`, `logdef`, `lhz`).
response_grid main_window_grid();
// Frequency of point j (0..N) in rad/s.
long double grid_frequency(const response_grid& g, int j);
int grid_intervals(const response_grid& g);

// ---- the range of a circuit window's graphs ----
// A circuit window shows one design, which need not be the one the main window's entries now
// describe: a diplexer channel, a design the window kept from an earlier run, a band far from
// the range the user set. Its graphs plot that design.
//
// The design's own range (`design_band_grid`) is the one the automatic graph limits give a low
// pass, a span of `decades` decades centred on the cut-off (`freq_decades`, 2 at the start:
// a tenth of the cut-off to ten times it), carried to the other classes through the class
// transformation of the prototype: a high pass the same about its cut-off, a band pass or band
// stop of centre w0 and width B the frequencies where |w/w0 - w0/w| w0/B reaches the low pass's
// top, 10^(decades/2). So the graph shows the band with its stop bands around it to the same
// prototype frequency whatever the class or the width: a 5 % band pass at 1 GHz is drawn from
// 780.8 MHz to 1.281 GHz, whose ends lie at ten times the prototype's band edge as a low pass's
// do; a decade either side would draw its pass band as a spike.
//
// The x range a circuit window plots (`circuit_window_range`): with the automatic graph limits
// on, the design's own range (the main window's own limits then follow the main design, not
// the window's). With them off the user chose the main window's range, which stays whenever it
// shows the design, zoomed or not: it reaches into the design's pass band within the design's
// own range (a low pass's range starts below its cut-off and ends above the own range's start,
// a high pass's the other way round, a band pass's or band stop's overlaps its band); a range
// that misses it was set for another design and gives way to the design's own. The time
// graph keeps the main window's time range with the main window's frequency range; with the
// design's own frequency range it takes the span the automatic limits give (decades over the
// cut-off, or over half the band width of a band pass or band stop, whose envelope settles with
// its width), from 0.
//
// A sampled design (a digital or switched-capacitor one, `z` set, sample period `tn`) repeats
// its response above half the sample rate. Its own range ends there (from 0 on a linear axis;
// the last point one step of the axis short of it, as on a DFT grid, since many designs have a
// zero at half the sample rate whose depth in dB is only rounding's),
// and a range shows it only through the part below half the sample rate: a range wholly above
// draws images of the design, and gives way to the design's own as any range that misses it.
// The ideal responses of the main window's digital and switched-capacitor pages follow the same
// rule (`TMain::FreqIClick`, `TMain::TimeIClick`).
struct circuit_graph_range {
    response_grid grid;
    bool fitted = false;   // the design's own range, not the main window's
    double mint = 0;       // the time range (s): the main window's, or the fitted one
    double maxt = 0;
};
// The design's own frequency range, with the point count and axis choices of `like`; `like`
// itself when the design has no usable frequency (no positive finite cut-off or centre).
response_grid design_band_grid(const param& shown, const response_grid& like, double decades);
// Whether the frequency range `g` shows the design (see above).
bool grid_shows_design(const param& shown, const response_grid& g, double decades);
// The end of the fitted time range (s), with `hertz` the main window's frequency unit; 0 when
// the design has no usable frequency.
double design_time_span(const param& shown, double decades, bool hertz);
// The range for the design `shown` from the main window's limits and options as they stand
// (`minf`, `maxf`, `mint`, `maxt`, `logdef`, `lhz`, `freq_points`, `auto_freq_scale`,
// `freq_decades`). `time_range_chosen`: the main window's time range is one the user typed (it
// differs from the start values); with the automatic limits off it stays the time range also
// where the design's own frequency range is plotted, as long as it shows the design: it starts
// before the fitted span ends and ends within the factor of the decades (10 for two) above or
// below that span. A typed range for another design gives way to the span.
circuit_graph_range circuit_window_range(const param& shown, bool time_range_chosen = false);

struct port_point {
    complexl h;          // transfer: Vl / Es, or Il / Is with a current source
    complexl zin, zout;  // input impedance (load attached), output impedance (source attached)
    complexl zs, zl;     // source and load terminations
    bool current_source = false;
    bool valid = true;       // the transfer is a result
    bool zin_valid = true;   // the input impedance is one
    bool zout_valid = true;  // the output impedance is one
};
using port_analysis = std::function<port_point(long double w)>;

complexl port_s21(const port_point& p);
complexl port_s11(const port_point& p);
complexl port_s22(const port_point& p);

// The whole two-port of a reciprocal circuit (a passive ladder or line filter) from one point
// of its port analysis, as its scattering matrix s[i][j] referred to the resistance `r` at both
// ports (S = (Z - r)(Z + r)^-1, port currents into the two-port). The analysis gives the
// circuit closed by its own terminations Zs and Zl: the currents the source voltage drives,
// I = G E with G = [[1/(Zin + Zs), -T], [-T, 1/(Zout + Zl)]] and T = Il / Es, fix it, since
// G = (Z + diag(Zs, Zl))^-1. Renormalised onto r: S = I - 2 r (I + G diag(r - Zs, r - Zl))^-1 G,
// whose rows are scaled by Zin + Zs and Zout + Zl first so that an ideal source (Zs = 0) and the
// open load (the source times 1e15) lose no digits. False at a point the analysis gives no
// result, where a termination the transfer is measured through is zero, or where the result
// is no finite number; `r` must be above 0.
bool port_scattering(const port_point& p, long double r, complexl s[2][2]);

struct port_options {
    bool both_terminated = true;  // "Freq" shows S21
    long double level = 1;        // factor on the transfer "Freq" shows
    long double zin_reference = 1;   // Smith reference of "Z in", ohms
    long double zout_reference = 1;  // of "Z out"
    // The resistances of the two terminations (0 for an ideal source; the open load's own
    // value), which a two-port export names and takes its reference from.
    long double source_resistance = 0;
    long double load_resistance = 0;
};

// The reference a two-port export refers S to: the load resistance, else (an open load) the
// source resistance, else (an ideal source into an open load) 50 ohm.
long double two_port_reference(const port_options& options);

// The quantity "Freq" shows at one point: S21 with both terminations, else the plain transfer,
// times the level.
complexl shown_transfer(const port_point& p, const port_options& options);

// Fills `record` with the graph of `kind` over `grid`; true when every point was a result.
// Titles, caption, kind, curve count and `val` are set; the `param` block is left to the caller.
bool fill_circuit_graph(data& record, circuit_graph kind, const port_analysis& at, const port_options& options,
                        const response_grid& grid);
// The caption of a kind's window ("Circuit Frequency Response", ...).
std::string circuit_graph_caption(circuit_graph kind);

// ---- lumped ladders ----
// The lumped ladder as a port analysis (the circuit is only read; it must outlive the analysis).
port_analysis lumped_port_analysis(const circuit& c);
// The options of a lumped ladder: S21 when its design has both terminations, the level under
// "VSG Analysis", the Smith references (the port's resistance, else the other one, else 1 ohm).
port_options lumped_port_options(const circuit& c, bool vsg);
// The lumped ladder's own transfer function H(s), s in rad/s, scaled as "Freq" shows it (S21
// from its resistive terminations, or the plain transfer, times the options' level), built by
// the symbolic ladder analysis on a copy of `c`: its losses are the loss resistances fixed at
// each element's loss frequency (`sizr` and its kin), as the curves above take them. `val` clear when the analysis gives up.
poly2l lumped_transfer_function(const circuit& c, const port_options& options);
// The "Time" record of a lumped ladder: its own transfer function (above) through the continuous
// time computation the ideal window uses, sampled on the cut-off. False, `val` clear, when the
// range, the analysis or the sectioned forms refuse.
bool fill_lumped_time_response(data& record, const circuit& c, const port_options& options);
// The time fill for any circuit function H(s) (s in rad/s), sampled on w0; the record's `param`
// becomes `shown`.
bool fill_transfer_time_response(data& record, const poly2l& h, long double w0, const param& shown);

// ---- distributed filters ----
// A distributed filter as a port analysis, on its own copies of the record (the analysis
// writes its switch copies into the record it runs on). Zout is found from the input
// impedances under the filter's load and two resistive loads of other values: the two-port's
// bilinear map of load to input impedance, turned round onto the source termination.
port_analysis transline_port_analysis(const transline& t);
port_options transline_port_options(const transline& t, bool vsg);
// The "Time" record of a distributed filter: the step, ramp and impulse responses of the
// transfer its "Freq" window shows, by the inverse transform of graph/sampled_time.h over a band
// reaching to `response_band_top` (a copy of `t` is analysed). False, `val` clear, with a
// notice, when the range, the analysis or the transform refuses.
bool fill_transline_time_response(data& record, const transline& t, const port_options& options);
// The top of a design's band (rad/s) for the inverse transform: the cut-off of a low pass, twice
// it for a high pass, the centre plus the bandwidth for a band pass or stop.
long double response_band_top(const param& p);

// ---- active circuits ----
// An active circuit as a port analysis on its own copy: its voltage transfer and its input
// impedance (the nodal matrix's); it has no output port of its own to analyse (an amplifier's
// output) and no terminations. The Smith reference of "Z in" is 50 ohm.
port_analysis active_port_analysis(const Actcir& a);
port_options active_port_options(const Actcir& a);
// The "Time" record of a continuous active circuit: from its transfer function (Actcir::
// transfer_function) where the stage formulas give one, else (op-amp models, Leap Frog and GIC
// ladders, cross-stub realisations) from the rational function fitted to its nodal analysis'
// response (Actcir::fitted_transfer_function, the function "F(S)" shows), exact at every record
// point as the stage formulas' function is; only a circuit whose response fits no rational
// function of the fit's orders falls back to the inverse transform of its sampled response
// (graph/sampled_time.h, smoothed by its band limit); a switched-capacitor cascade is sampled: its stage functions in z
// (Actcir::z_transfer_sections) run sample by sample at its clock period, as the ideal window
// runs G(z). False, `val` clear, when the range, the analysis or the transform refuses, or the
// circuit has no sections (Actcir::z_transfer_sections says why).
bool fill_active_time_response(data& record, const Actcir& a);
