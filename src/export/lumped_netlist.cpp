// The frame of the lumped SPICE netlist: title, source and source resistors, analysis, plot
// and transient cards.

#include "export/lumped_netlist.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/loss_statement.h"
#include "circuit/termination_tables.h"
#include "export/netlist_analysis.h"
#include "export/netlist_termination.h"
#include "export/netlist_text.h"

namespace {

constexpr double hz_divisor = 6.283185307179586;  // 2 pi

// The root of a node in the union of nodes joined by a direct-current path.
std::string dc_root(std::map<std::string, std::string>& up, const std::string& n)
{
    std::string r = n;
    while (up[r] != r) r = up[r];
    up[n] = r;
    return r;
}

// A section coupled to the rest only magnetically (a balanced ladder of coupled coils has whole
// sections between the windings with no direct-current path to ground) leaves the simulator's
// operating point singular, so that no analysis runs. Each such group of nodes gets a resistor to
// ground of `value` (the size of the parallel dummy resistors, which changes no response). The
// element lines from `first` on are read: resistors, inductors and voltage sources conduct at DC;
// capacitors, current sources and couplings do not.
void add_direct_current_returns(std::vector<std::string>& lines, std::size_t first, long double value, int P)
{
    std::map<std::string, std::string> up;
    std::vector<std::string> order;
    const auto seen = [&](const std::string& n) {
        if (up.emplace(n, n).second) order.push_back(n);
    };
    seen("0");
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.empty() || l[0] == '*' || l[0] == '.' || l[0] == '+') continue;
        std::istringstream words(l);
        std::string name, a, b;
        if (!(words >> name >> a >> b)) continue;
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (kind == 'K') continue;
        seen(a);
        seen(b);
        if (kind == 'C' || kind == 'I') continue;
        up[dc_root(up, a)] = dc_root(up, b);
    }
    const std::string ground = dc_root(up, "0");
    std::vector<std::string> returns;
    std::map<std::string, bool> given;
    for (const std::string& n : order) {
        const std::string r = dc_root(up, n);
        if (r == ground || given[r]) continue;
        given[r] = true;
        returns.push_back(netlist_text("Rdc%d %s 0 %.*G", static_cast<int>(returns.size()) + 1, n.c_str(), P,
                                       static_cast<double>(value)));
    }
    if (returns.empty()) return;
    lines.emplace_back("* Direct-current returns of the magnetically coupled sections");
    lines.insert(lines.end(), returns.begin(), returns.end());
}

// The source table between `from` and `to` as the leg designated `desig` (each leg of a balanced
// source carries half the table); the transient sees the leg's resistance.
void append_source_table(std::vector<std::string>& lines, const circuit& c, int desig, const char* from, const char* to,
                         long double ohms, int P)
{
    netlist_table_termination t;
    t.name = netlist_text("R%d", desig);
    t.from = from;
    t.to = to;
    t.table = termination_side(c, true);
    t.hz = c.param.lhz != 0;
    t.halve = c.cbal != 0;
    t.transient_ohms = ohms;
    t.digits = P;
    t.expression = c.termination_table_text(0);
    append_table_termination(lines, t);
}

enum class loop_closing { resistors, zero_volt_sources };

// The element lines, an inductor loop between the rails closed by a zero-volt source. A netlist
// with a part that follows the frequency (`hertz`) has its operating point computed again at
// every frequency of the AC analysis, which such a loop leaves singular: its loops keep their
// series dummy resistors.
loop_closing write_elements(const circuit& c, std::vector<std::string>& lines, int& lower, int& node, int& top,
                            int lower_rail_return, int& load_return)
{
    const std::size_t start = lines.size();
    const int lower0 = lower, node0 = node, top0 = top;
    write_lumped_elements(c, lines, lower, node, top, lower_rail_return, &load_return, true);
    // The source's table, written before the elements, may follow the frequency too.
    bool sources = false, follows_frequency = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        sources = sources || (i >= start && lines[i].rfind("Vq", 0) == 0);
        follows_frequency = follows_frequency || lines[i].find("hertz") != std::string::npos;
    }
    if (!sources) return loop_closing::resistors;
    if (!follows_frequency) return loop_closing::zero_volt_sources;
    lines.resize(start);
    lower = lower0;
    node = node0;
    top = top0;
    write_lumped_elements(c, lines, lower, node, top, lower_rail_return, &load_return, false);
    return loop_closing::resistors;
}

}  // namespace

void write_netlist_analysis(const circuit& given, const netlist_graph_range& range,
                            std::vector<std::string>& lines)
{
    // The designators are the part numbers. A circuit handed over without them (a synthesis
    // result, a design file's record) would name every part alike, which a simulator refuses
    // ("device already exists"): the netlist numbers its own copy, as the window numbers the
    // circuit it shows, so both give the same names.
    const auto numbered = std::make_unique<circuit>(given);
    numbered->number_parts();
    const circuit& c = *numbered;
    lines.clear();
    const int P = netlist_value_digits(c.param.sigdig);
    int lower = 0;
    int node = 1;
    int top = 1;

    if (c.lzmode) {
        lines.emplace_back("Tessaly Matching Network");
        lines.emplace_back("*");
        write_lumped_elements(c, lines, lower, node, top, 0);
        return;
    }

    lines.emplace_back("MULTIPLE ANALYSES");
    lines.emplace_back("*");
    // The loss model of both analyses, as the circuit's windows state it.
    if (has_quality_losses(c)) {
        lines.push_back("* " + fixed_resistance_statement(c, true));
        lines.emplace_back("*");
    }
    const double cutfr = c.param.cutfr;
    // The source carries its step beside its AC value, so that one source line serves both
    // analyses (a pulse left in a comment gave the transient analysis no input).
    const std::string pulse_rise = netlist_step_rise(cutfr);
    int lower_rail_return = 0;
    if (c.src == 'I') {
        const long double I = c.rg == 0.0L ? 1.0L / c.rl : (c.rg + c.rl) / (c.rg * c.rl);
        // The source drives its current into node 1: SPICE current flows from the first node
        // through the source to the second.
        lines.push_back(netlist_text("I1 0 1 AC %.*G PULSE 0 %.*G 0 %s 0", P, static_cast<double>(I), P,
                                     static_cast<double>(I), pulse_rise.c_str()));
        if (c.rg != 0.0L)
            lines.push_back(netlist_text("R%d 1 0 %.*G", c.desig[0], P, static_cast<double>(c.rg)));
    } else {
        lines.push_back(netlist_text("V1 1 0 AC 1 PULSE 0 1 0 %s 0", pulse_rise.c_str()));
        if (c.rg != 0.0L) {
            if (c.ntabzs < 0)
                lines.push_back(netlist_text("R%d 1 2 %.*G", c.desig[0], P, static_cast<double>(c.rg)));
            else
                append_source_table(lines, c, c.desig[0], "1", "2", c.rg, P);
            node = top = 2;
            if (c.cbal && c.brg != 0.0L) {
                if (c.ntabzs < 0)
                    lines.push_back(netlist_text("R%d 0 3 %.*G", c.bdesig[0], P, static_cast<double>(c.brg)));
                else
                    append_source_table(lines, c, c.bdesig[0], "0", "3", c.brg, P);
                lower = 3;
                lower_rail_return = 3;
            }
        }
    }

    int load_return = 0;
    const loop_closing loops = write_elements(c, lines, lower, node, top, lower_rail_return, load_return);
    add_direct_current_returns(lines, 2, netlist_dummy_reference(c) * 1e9L, P);

    lines.emplace_back("*");
    if (loops == loop_closing::zero_volt_sources) {
        lines.emplace_back("* Zero-Volt Sources Vq Close the Inductor Loops Between the Rails: the Loops Have");
        lines.emplace_back("* No Operating Point, the AC Analysis Needs None, the Transient Starts at Rest");
        lines.emplace_back(".OPTIONS NOOPAC");
    }
    lines.push_back(netlist_text(".AC DEC 200 %.*G %.*G", P, range.Minf / hz_divisor, P, range.Maxf / hz_divisor));

    if (!c.param.diplex && !c.param.diplex2) {
        // The plot cards name their vectors only and the simulator scales the plots: no form
        // of ".PLOT" limits reads the same in SPICE2 and ngspice (ngspice takes a trailing
        // "(lo,hi)" as the x range, which a logarithmic frequency axis refuses, and bare
        // numbers as expressions).
        const int n = std::clamp<int>(c.nele, 0, circuit::max_elements);
        bool across_load = c.cbal != 0;
        for (int i = 1; i <= n && !across_load; ++i)
            across_load = c.lbal[i] && c.ori[i] == circuit::series;
        // A balanced output is the voltage across the load resistor, between its two nodes.
        const std::string out = across_load && load_return != 0 ? netlist_text("%d,%d", node, load_return)
                                                                : netlist_text("%d", node);
        // ngspice keeps a node saved for the first analysis that names it only; the ".SAVE"
        // line saves it for both, so that the transient analysis runs too.
        if (across_load && load_return != 0)
            lines.push_back(netlist_text(".SAVE V(%d) V(%d)", node, load_return));
        else
            lines.push_back(netlist_text(".SAVE V(%d)", node));
        const transient_span span = netlist_transient_span(c.param, range.Mint, range.Maxt, range.time_range_chosen);
        lines.push_back(netlist_text(".PLOT AC VDB(%s)", out.c_str()));
        lines.push_back(netlist_text(".PLOT AC VP(%s)", out.c_str()));
        // ngspice has no two-node form of VG; its own function reads the difference.
        if (across_load && load_return != 0)
            lines.push_back(netlist_text(".PLOT AC group_delay(v(%s))", out.c_str()));
        else
            lines.push_back(netlist_text(".PLOT AC VG(%s)", out.c_str()));
        // The transient's largest step is a hundredth of its print step. At the simulators'
        // own step control (RELTOL 1e-3, TRTOL 7) a ladder's step drifts in phase over its 20
        // periods: a third-order band pass ended 60 % of its peak off the exact response, a
        // band stop 4 %; with the ceiling every ladder keeps within 1e-4 of it. Tighter
        // tolerances instead stop a balanced ladder, whose floating rail leaves the transient
        // no step small enough at the source's edge.
        const double print_step = (span.stop - span.start) * 0.005;
        lines.push_back(netlist_text(".TRAN  %G %G %G %G%s", print_step, span.stop, span.start, print_step / 100.0,
                                     loops == loop_closing::zero_volt_sources ? " UIC" : ""));
        lines.push_back(netlist_text(".PLOT TRAN V(%s)", out.c_str()));
    }
    lines.emplace_back(".END");
}
