#pragma once
// Pieces shared by the files of the distributed netlist writer.

#include <string>
#include <vector>

#include "circuit/lines/records.h"

// The value field of the quality-factor loss resistor of a capacitor (in parallel) or an
// inductor (in series) of `value` with quality factor q: with `dispres` the resistance at the
// part's loss frequency w (1 rad/s when none is recorded); otherwise the constant-Q resistance that follows the AC frequency
// (and is w's resistance in the transient analysis), `netlist_quality_resistance`. The format's
// "/F", "/W", "*F" and "*W" suffixes, which ngspice cannot read, stand for the same resistance.
std::string quality_loss(bool capacitor, long double value, long double q, long double w, bool dispres,
                         int digits);

// The quarter-wave frequency velocity / (4 length) of an ideal line; 1e50 for no length.
double quarter_wave_frequency(long double velocity, long double length);

// A physical line (microstrip, stripline) has no model in SPICE: the netlist keeps its line as a
// comment ("*" before it, with its dimensions) and writes the lossless line the analysis
// computes beneath it.
std::string physical_comment(const std::string& line);

// A line is written as an LTRA line ("O" + `name`, for instance "OTseg0") with its model
// "LTRA_" + `name` (R, L, G, C per design unit, LEN in design units), on two lines. SPICE's "T"
// line is lossless, and ngspice's transient analysis of "T" lines behind open stubs does not end
// (a 62 ps open stub over 100 ns ran for minutes; as an LTRA line it takes 20 ms), so lossless
// lines take the LTRA form too.
void write_ltra(std::vector<std::string>& lines, const std::string& name, int a, int b, int c, int d, int digits,
                double length, double L, double C, double R, double G);
// A lossless line of impedance z0, delay `delay` (seconds) and `length` (design units) as an
// LTRA line; with `t_comment` the line's "T" form ("name a b c d Z0= F= NL=0.25") stands above
// it as a comment, which says its impedance and quarter-wave frequency. A line of no length keeps
// the "T" form (a quarter wave at 1E+50 Hz), which has no transient of its own.
void write_lossless_line(std::vector<std::string>& lines, const std::string& name, int a, int b, int c, int d,
                         int digits, double length, double z0, double delay, bool t_comment);
// The delay of a line of `length` (m) at `velocity`, or with `sqrt_eeff` at the speed of light.
double line_delay(long double velocity, long double length);
double line_delay_of(long double sqrt_eeff, long double length);

// The substrate's height label and the suffix with its further heights, in design units.
struct substrate_text {
    const char* height_label;
    std::string height_suffix;
    substrate_text(const tsub& s, double length_factor, int digits);
};

// Coupled pairs SPICE reads as a modal subcircuit: the physical pairs of the port arrangements
// 1, 2 and 3 and every resonator-array member (11, 12).
bool modal_pair_form(const tseg& s);
// The nodes a coupled segment takes between its two port nodes: open and loaded ends, via and
// half-strip nodes.
int coupled_internal_nodes(const tseg& s);
// The even and odd lines of a pair between its strip ends N1 N2 F1 F2 (strips N1-F1, N2-F2)
// behind the controlled sources that join them to the strips, inside a subcircuit (nodes 10 to
// 19); the pair is `length` long (design units; `metres` in metres) with per-strip mode
// impedances ze, zo and sqrt(eeff) root_e, root_o. `tag` names its line models.
void write_modal_lines(std::vector<std::string>& out, const std::string& tag, int N1, int N2, int F1, int F2,
                       int digits, double length, double metres, double ze, double root_e, double zo,
                       double root_o);
// The pair of segment number n between P and R as its own subcircuit: its dimensions in a
// comment, its modal lines and the loads of its closed ends, then the call.
void write_modal_pair(std::vector<std::string>& out, const tseg& s, const tsub& sub,
                      const substrate_text& st, int n, int P, int R, double lf, int D);
// An interdigital or combline array on a substrate as the analysis takes it (coupled_array.h): the
// multi-conductor line of all its strips as one subcircuit "Array" between the strips' nodes
// `nodes` (the input line's, the resonators', the output line's): one lossless line per mode
// behind voltage- and current-controlled sources, the vias and the combline's open-end
// capacitances; each member's dimensions in a comment. False (nothing written) when the model
// does not apply.
bool write_modal_array(std::vector<std::string>& out, const transline& t, const std::vector<int>& nodes,
                       const substrate_text& st, double lf, int D);
