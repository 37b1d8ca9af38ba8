// The frame of the active and switched-capacitor SPICE netlist: title, sources, the stage loop
// with its node bookkeeping, the element and op-amp lines, the analysis and plot cards and the
// subcircuit and model definitions behind ".END".

#include "export/active_netlist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "export/netlist_analysis.h"
#include "export/netlist_text.h"
#include "numeric/constants.h"
#include "numeric/number_text.h"

namespace active_netlist_detail {

writer::writer(const Actcir& circuit, std::vector<std::string>& text)
    : a(circuit), lines(text), P(netlist_value_digits(circuit.param.sigdig)) {
    if (a.lfdnr) {
        c = b = 2;
    } else if (a.lswitch) {
        s = c = b = 3;
    }
}

int writer::kind(int j) const {
    if (j < 0 || j > Actcir::max_stage) return -1;
    const int t = st(j).type;
    if (t == stage_switched_cap2) return stage_switched_cap;
    if (t == stage_thomas2) return stage_thomas1;
    return t;
}

double writer::dummy_value(int i) const {
    const long double level = a.lswitch && st(i).rcon1 != 0.0L && a.param.tn > 0.0
                                  ? static_cast<long double>(a.param.tn) / st(i).rcon1
                                  : st(i).rcon1;
    return static_cast<double>(level * 1e9L);
}

int writer::lossy_capacitors(int i) const {
    if (!a.lCloss) return 0;
    int n = 0;
    for (int k = 1; k < astage::elements; ++k)
        if (st(i).Cpres[k] && st(i).Rs[k] != 0.0L) ++n;
    return n;
}

void writer::finish(int i, int o, int advance, int x, int x0) {
    out[i] = o;
    c = o;
    if (a.nVout == i) plotted = o;
    b += advance + (x - x0);
}

void writer::resistor_element(long long designator, int first, int second, int i, int k) {
    const astage& g = st(i);
    if (a.lRdist && g.lCrstage && g.Crnew[k] != 0.0L) {
        // The resistor with its distributed capacitance is an R-C line of unit length; SPICE's
        // "T" line is lossless, ngspice's lossy line is LTRA.
        lines.push_back(netlist_text("OT%lld %d 0 %d 0 LTRA_T%lld", designator, first, second, designator));
        lines.push_back(netlist_text(".MODEL LTRA_T%lld LTRA R=%.*G L=0 G=0 C=%.*G LEN=1", designator, P,
                                     static_cast<double>(g.R[k]), P, static_cast<double>(g.Crnew[k])));
    } else
        lines.push_back(netlist_text("R%lld %d %d %.*G", designator, first, second, P, static_cast<double>(g.R[k])));
}

void writer::stage_resistor(int first, int second, int i, int k) {
    resistor_element(designator(st(i).Rnum[k], i), first, second, i, k);
}

void writer::capacitor_element(int& x, long long designator, int first, int second, int i, int k) {
    const astage& g = st(i);
    int m = second;
    if (a.lCloss && g.Rs[k] != 0.0L) m = ++x;
    lines.push_back(netlist_text("C%lld %d %d %.*G", designator, first, m, P, static_cast<double>(g.C[k])));
    if (!a.lCloss) return;
    if (g.Qc[k] != 0.0L) {
        // With "Res" the resistor of the dominant frequency; with "Q" the constant-Q resistor that
        // follows the AC frequency (the format's "/F" and "/W" forms, which ngspice cannot read).
        if (a.lshowres)
            lines.push_back(netlist_text("Rq%lld %d %d %.*G", designator, first, m, P, static_cast<double>(g.Rq[k])));
        else
            lines.push_back(netlist_text("Rq%lld %d %d %s", designator, first, m,
                                         netlist_quality_resistance(g.Rq[k], g.Qc[k] / (two_pi * g.C[k]), true, P).c_str()));
    }
    if (g.Rs[k] != 0.0L)
        lines.push_back(netlist_text("Rs%lld %d %d %.*G", designator, m, second, P, static_cast<double>(g.Rs[k])));
    if (g.Rp[k] != 0.0L)
        lines.push_back(netlist_text("Rp%lld %d %d %.*G", designator, first, second, P, static_cast<double>(g.Rp[k])));
}

void writer::stage_capacitor(int& x, int first, int second, int i, int k) {
    capacitor_element(x, designator(st(i).Cnum[k], i), first, second, i, k);
}

void writer::polarity_resistor(int first, int second, int i, int k) {
    const astage& g = st(i);
    if (!g.Rpres[k]) return;
    const char* model = nullptr;
    switch (g.iRpos[k]) {
        case 0: stage_resistor(first, second, i, k); return;
        case 1: model = "POSSWITCHCAP"; break;
        case -1: model = "NEGSWITCHCAP"; break;
        default: return;  // no realisation: the resistor is left out
    }
    largest_switched_ = std::max(largest_switched_, g.R[k]);
    lines.push_back(netlist_text("XR%lld %d %d 1 2 %s PARAMS: A=%.*G", designator(g.Rnum[k], i), first, second, model,
                                 P, static_cast<double>(g.R[k])));
}

void writer::row(int& x, int i, int k, int first, int second) {
    if (st(i).Rpres[k]) stage_resistor(first, second, i, k);
    if (st(i).Cpres[k]) stage_capacitor(x, first, second, i, k);
}

void writer::rows(int& x, int i, std::initializer_list<element_row> table) {
    for (const element_row& r : table) row(x, i, r.k, r.first, r.second);
}

void writer::opamp(int i, int j, int plus, int minus, int output) {
    if (a.LAmp)
        lines.push_back(netlist_text("XA%d %d %d %d OPAMP PARAMS: A=%.*G B=%.*G", 100 * i + j, plus, minus, output, P,
                                     static_cast<double>(st(i).Aop), P, static_cast<double>(st(i).Bwp)));
    else
        lines.push_back(netlist_text("XA%d %d %d %d OPAMP", 100 * i + j, plus, minus, output));
}

void writer::dummy(int designator, int first, int second, int i) {
    // Two stages may ask for one name (a node-numbered dummy meets a stage-numbered one);
    // SPICE refuses a repeated element name, so the later one takes the next free number.
    while (std::find(dummy_numbers.begin(), dummy_numbers.end(), designator) != dummy_numbers.end()) ++designator;
    dummy_numbers.push_back(designator);
    lines.push_back(netlist_text("Rdum%d %d %d %.*G", designator, first, second, P, dummy_value(i)));
}

int writer::write_stages() {
    const int nbiq = std::max(a.nbiq, 0);
    // The stage count is bounded where circuits are made; a count from elsewhere is clipped to
    // the table, never passed.
    const int last = std::min(a.casc ? nbiq : nbiq + 1, Actcir::max_stage);
    for (int i = 1; i <= last; ++i) {
        if (!a.casc) c = s;
        if (a.lfdnr && i == ladder_end() + 1) c = ladder;
        write_block(i);
    }
    if (plotted == 0) plotted = (a.lfdnr && a.nall == 0) ? ladder : c;
    return plotted;
}

}  // namespace active_netlist_detail

namespace {

constexpr double hertz_divisor = 6.283185307179586;  // 2 pi

void write_opamp_model(const Actcir& a, std::vector<std::string>& lines) {
    if (!a.LAmp) {
        lines.emplace_back("*OpAmp Simple Model   1=+in   2=-in   3=Vo");
        lines.emplace_back(".SUBCKT OPAMP 1 2 3");
        // A gain of 1e8: ngspice's double-precision solver amplifies the round-off of the input
        // voltages by the gain (at 1e10 its AC response jitters by 1e-3 dB and the transient of
        // a GIC ladder stops, "timestep too small"), while the finite-gain error falls as 1/A;
        // 1e8 keeps both below 1e-4 dB.
        lines.emplace_back("E0 3 0 1 2 1.E+8");
        lines.emplace_back(".ENDS OPAMP");
        return;
    }
    const astage& g = a.stages[1];
    const int P = netlist_value_digits(a.param.sigdig);
    lines.emplace_back("*OpAmp Complex Model   1=+in   2=-in   10=Vo   A=G*Bw Product(Hz)   B=Bw(Hz)");
    lines.emplace_back(".SUBCKT OPAMP 1 2 10");
    lines.emplace_back("+PARAMS: A=1.E+12 B=1.E+06");
    if (g.lRip && g.Rip != 0.0L) lines.push_back("Rin 1 2 " + value_to_text(g.Rip, P));
    if (g.lCip && g.Cip != 0.0L) lines.push_back("Cin 1 2 " + value_to_text(g.Cip, P));
    lines.emplace_back("E1 3 0 1 2 1.0");
    lines.emplace_back("Rp 3 4 1.0");
    // ngspice's expressions know no PI: its value, as both read.
    lines.emplace_back("Cp 4 0 {1/(6.283185307179586*B)}");
    if (g.lRop && g.Rop != 0.0L) {
        lines.emplace_back("E2 5 0 4 0 {A/B}");
        lines.push_back("Rout 5 10 " + value_to_text(g.Rop, P));
    } else {
        lines.emplace_back("E2 10 0 4 0 {A/B}");
    }
    lines.emplace_back(".ENDS OPAMP");
}

void write_switch_models(const Actcir& a, long double largest_switched, std::vector<std::string>& lines) {
    for (const char* line : {"",
                             "",
                             "*Switched Capacitor Models",
                             "*  1=+in   2=-in   3=+CLOCK   4=-CLOCK   A=Capacitance",
                             "",
                             "*Positive Switched Capacitors:",
                             ".SUBCKT POSSWITCHCAP 1 2 3 4",
                             "+PARAMS: A=1.E-12",
                             "S1 1 5 3 0 SGEN",
                             "S2 5 0 4 0 SGEN",
                             "S3 6 0 4 0 SGEN",
                             "S4 6 2 3 0 SGEN",
                             "C1 5 6 {A}",
                             ".ENDS POSSWITCHCAP",
                             "",
                             "*Negative Switched Capacitors:",
                             ".SUBCKT NEGSWITCHCAP 1 2 3 4",
                             "+PARAMS: A=1.E-12",
                             "S1 1 5 4 0 SGEN",
                             "S2 5 0 3 0 SGEN",
                             "S3 6 0 4 0 SGEN",
                             "S4 6 2 3 0 SGEN",
                             "C1 5 6 {A}",
                             ".ENDS NEGSWITCHCAP"})
        lines.emplace_back(line);
    // The on resistance from the clock: the largest switched capacitor's time constant through
    // a switch is 1e-4 of a half period. Measured in ngspice's transient of fourth- and
    // sixth-order cascades against their sampled transfer: at 2.5e-2 of a half period (settled
    // "just enough") the transient stalls at a clock edge, at 2.5e-3 it strays by 2e-3 dB; at
    // 1e-5 and below, time constants of picoseconds at every edge cost it its charge accuracy
    // (0.07 dB 60 dB down); at 1e-4 it meets the transfer within 1e-3 dB. The off resistance is
    // 1e10 times it: at 1e12 a high pass's transient stops ("timestep too small").
    const long double switched = largest_switched > 0.0L ? largest_switched : a.stages[1].rcon1;
    const long double half_period = static_cast<long double>(a.param.tn) / 2.0L;
    const double ron = switched > 0.0L && half_period > 0.0L ? static_cast<double>(half_period / (1e4L * switched)) : 1.0;
    lines.push_back(netlist_text(".MODEL SGEN SW (VT=.5 VH=.4 RON=%.4E ROFF=%.4E)", ron, 1e10 * ron));
}

}  // namespace

namespace {

// A fraction of the period of the circuit's fastest frequency: the top of its band (a band's
// upper edge) or the highest pole frequency its stages carry, whichever is higher. 0 without
// a usable frequency.
double transient_step_ceiling(const Actcir& a)
{
    const auto usable = [](long double w) { return std::isfinite(w) && w > 0.0L; };
    long double top = usable(a.param.cutfr) ? a.param.cutfr : 0.0L;
    if (a.param.bpass || a.param.bstop) {
        const long double upper = usable(a.param.bw2) ? a.param.bw2 : a.param.cutfr + a.param.bw / 2.0;
        if (usable(upper)) top = std::max(top, upper);
    }
    for (int k = 1; k <= std::min(a.nbiq + a.nall, Actcir::max_stage); ++k)
        for (const long double w : {a.stages[k].Wo, a.stages[k].Wolo})
            if (usable(w)) top = std::max(top, w);
    if (!(top > 0.0L)) return 0.0;
    constexpr double points_per_period = 400.0;
    return static_cast<double>(2.0L * 3.14159265358979323846L / top) / points_per_period;
}

}  // namespace

std::vector<std::string> write_active_netlist(const Actcir& a, const netlist_graph_range& range) {
    std::vector<std::string> lines;
    const int P = netlist_value_digits(a.param.sigdig);
    const double cutfr = a.param.cutfr;

    lines.emplace_back("MULTIPLE ANALYSES");
    lines.emplace_back("*");
    if (!a.lswitch) {
        // The source carries its step beside its AC value: one source serves both analyses.
        lines.push_back("V1 1 0 AC 1 PULSE 0 1 0 " + netlist_step_rise(cutfr) + " 0");
    } else {
        const double tn = a.param.tn;
        // Both edges of a clock are written: a pulse edge of 0 is the transient's print step
        // in every SPICE, far longer than a clock period. An edge is at most a thousandth of
        // the period, the step's rise ten edges.
        const double fastest = tn / 1000.0;
        const double edge = cutfr < 1e4 ? fastest : std::min(1.0 / (10000.0 * cutfr), fastest);
        // The step starts as the positive clock has risen: the stages' outputs change while it
        // is high, so the input changes with them and is held over whole periods, the sampled
        // input of the filter's transfer. A step at another instant of the period reaches the
        // stages' unswitched and switched capacitors in different periods.
        lines.push_back(netlist_text("V1 3 0 PULSE 0 1 %.*G %.4G 0", P, tn / 2 + 2 * edge, 10 * edge));
        lines.emplace_back("");
        lines.emplace_back("*Positive Clock and Negative Clocks");
        lines.push_back(netlist_text("VCP 1 0 PULSE 1 0 0 %.4G %.4G %.*G %.*G", edge, edge, P, tn / 2, P, tn));
        lines.push_back(netlist_text("VCN 2 0 PULSE 0 1 0 %.4G %.4G %.*G %.*G", edge, edge, P, tn / 2, P, tn));
        lines.emplace_back("");
    }

    active_netlist_detail::writer w(a, lines);
    const int node = w.write_stages();

    // The plot cards name their vectors only: no form of plot limits reads the same in SPICE2
    // and ngspice. The ".SAVE" line keeps the output for both analyses, which ngspice otherwise
    // saves for the first one only.
    lines.push_back(netlist_text(".SAVE V(%d)", node));
    if (!a.lswitch) {
        lines.push_back(
            netlist_text(".AC DEC 200 %.*G %.*G", P, range.Minf / hertz_divisor, P, range.Maxf / hertz_divisor));
        lines.push_back(netlist_text(".PLOT AC VDB(%d)", node));
        lines.push_back(netlist_text(".PLOT AC VP(%d)", node));
        lines.push_back(netlist_text(".PLOT AC VG(%d)", node));
    }
    const transient_span span = netlist_transient_span(a.param, range.Mint, range.Maxt, range.time_range_chosen);
    // A switched-capacitor filter integrates by Gear's method: the parallel form's summing
    // stage (capacitors only between the branches' op-amp outputs, the summing node and its
    // amplifier) sets the trapezoidal rule ringing at every clock edge, and ngspice's transient
    // crept on by picoseconds (2 ms of a 10 kHz low pass had not ended after minutes; by Gear's
    // method it takes seconds). The cascades' transients are unchanged by it (1e-6 dB).
    // An FDNR ladder's transient by the trapezoidal rule stops now and then ("Timestep too
    // small" at an op-amp's output): the high-gain op-amps leave its GIC loops a lightly damped
    // mode far above the band (about 4e3 rad/s in a 1 rad/s Butterworth 5), which the rule does
    // not damp; which print steps stop it shifts with the smallest change of the circuit. By
    // Gear's method every step of 0.05 to 5 s of that filter's 126 s runs through.
    if (a.lswitch || a.lfdnr) lines.emplace_back(".OPTIONS METHOD=GEAR");
    // The largest time step: the simulator's own step control takes about ten points a period of
    // the band and left the step response 2 to 6 % of its final value off scipy's step (a band
    // pass half its peak). A switched-capacitor filter's clock edges keep its steps short.
    const double print_step = (span.stop - span.start) * 0.005;
    const double ceiling = a.lswitch ? 0.0 : transient_step_ceiling(a);
    if (ceiling > 0.0 && ceiling < print_step)
        lines.push_back(netlist_text(".TRAN  %G %G %G %G", print_step, span.stop, span.start, ceiling));
    else
        lines.push_back(netlist_text(".TRAN  %G %G %G", print_step, span.stop, span.start));
    lines.push_back(netlist_text(".PLOT TRAN V(%d)", node));
    lines.emplace_back(".END");
    lines.emplace_back("");
    lines.emplace_back("");
    write_opamp_model(a, lines);
    if (a.lswitch) write_switch_models(a, w.largest_switched(), lines);
    return lines;
}
