// The SPICE netlist of a distributed filter: header, node numbering, source, element lines of
// every position, load, dummy resistors, analysis lines and the coupled-line subcircuit.

#include "export/distributed_netlist.h"

#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <sstream>

#include "circuit/lines/coupled_array.h"
#include "design/specification.h"
#include "export/distributed_netlist_parts.h"
#include "export/netlist_analysis.h"
#include "export/netlist_termination.h"
#include "circuit/termination_tables.h"
#include "numeric/constants.h"

std::string netlist_text(const char* format, ...)
{
    static const locale_t c_numbers = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const locale_t previous = uselocale(c_numbers);
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, again);
    va_end(again);
    uselocale(previous);
    out.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return out;
}

double netlist_length_factor(int units)
{
    switch (units) {
    case 1: return 0.3048;
    case 2: return 0.3048 * (1.0 / 12.0);
    case 3: return 0.0254 * 0.001;
    default: return 1.0;
    }
}

namespace {


// The steps at a segment's ends that hold series inductances (a stripline's steps in width):
// at its input its own junction's or the source's port step, at its output the load's port
// step. Each is a tee, an inductance on either side of the step's capacitance; every
// inductance takes a node of its own.
struct series_steps {
    long double in_outer = 0.0L, in_cap = 0.0L, in_inner = 0.0L;     // from the node before it
    long double out_inner = 0.0L, out_cap = 0.0L, out_outer = 0.0L;  // from the segment's end
    bool port_in = false;
    bool input() const { return in_outer != 0.0L || in_inner != 0.0L; }
    bool output() const { return out_inner != 0.0L || out_outer != 0.0L; }
    int nodes() const { return (in_outer != 0.0L) + (in_inner != 0.0L) + (out_inner != 0.0L) + (out_outer != 0.0L); }
};

series_steps series_steps_of(const transline& t, int k, int J, int ns)
{
    series_steps s;
    const tseg& g = t.seg[k];
    if (g.lump || g.So == 0 || g.iport != 0) return s;
    if (g.segnores == 0 && !g.seglrevtrn && (g.indj1 != 0.0L || g.indj2 != 0.0L)) {
        s.in_outer = g.indj1;
        s.in_cap = g.capj;
        s.in_inner = g.indj2;
    }
    if (t.nores == 0 && t.tsub.tsubtype == 1 && k == J - 1) {
        const tseg p = t.port_step(false);
        if (p.indj1 != 0.0L || p.indj2 != 0.0L) {
            s.in_outer = p.indj1;
            s.in_cap = p.capj;
            s.in_inner = p.indj2;
            s.port_in = true;
        }
    }
    if (t.nores == 0 && t.tsub.tsubtype == 1 && k == ns) {
        const tseg p = t.port_step(true);
        if (p.indj1 != 0.0L || p.indj2 != 0.0L) {
            s.out_inner = p.indj2;
            s.out_cap = p.capj;
            s.out_outer = p.indj1;
        }
    }
    return s;
}

struct numbering {
    transline& t;
    netlist_nodes& nd;
    int J;
    int ns;

    bool exists(int i) const { return t.seg[i].So != 0; }
    bool series_stub(int row, int i) const
    {
        return t.stub[row][i].stubval && t.stub[row][i].stubori == 1;
    }

    void shift_top(int k, int m)
    {
        for (int l = k; l <= ns; ++l) nd.top_right[l] += m;
        for (int l = k + 1; l <= ns; ++l) nd.top_left[l] += m;
    }
    void shift_bottom(int k, int m)
    {
        for (int l = k; l <= ns; ++l) nd.bottom_right[l] += m;
        for (int l = k + 1; l <= ns; ++l) nd.bottom_left[l] += m;
    }
    void shift_all_tops()
    {
        for (int l = 0; l <= ns; ++l) {
            ++nd.top_left[l];
            ++nd.top_right[l];
        }
    }
    static int count(long double a, long double b) { return (a != 0) + (b != 0); }

    void run()
    {
        const bool matching = t.lzmode != 0;
        int b0 = (!matching && t.src == 'V' && t.cbal && t.xbrg != 0) ? 1 : 0;
        nd.bottom_left[J - 1] = b0;
        if (exists(J - 1) && (t.cbal || t.lbal[J - 1] || t.seg[J - 1].segbtc != 0)) ++b0;
        nd.bottom_right[J - 1] = b0;
        for (int i = J; i <= ns; ++i) {
            nd.bottom_left[i] = nd.bottom_right[i - 1] + ((t.lallp[i] || series_stub(5, i)) ? 1 : 0);
            nd.bottom_right[i] =
                nd.bottom_left[i] + ((exists(i) && (t.cbal || t.lbal[i] || t.seg[i].segbtc != 0)) ? 1 : 0);
        }
        // The top chain starts on the first node after the bottom ones, one later behind a
        // voltage source's resistance (a matching network is always driven so: its source node
        // is 1 and its input port node 2 on an unbalanced line).
        nd.top_left[J - 1] = nd.bottom_right[ns] + 1 + (matching || (t.src == 'V' && t.rg != 0) ? 1 : 0);
        nd.top_right[J - 1] = nd.top_left[J - 1] + (exists(J - 1) ? 1 : 0);
        for (int i = J; i <= ns; ++i) {
            nd.top_left[i] = nd.top_right[i - 1] + ((t.lallp[i] || series_stub(1, i)) ? 1 : 0);
            nd.top_right[i] = nd.top_left[i] + (exists(i) ? 1 : 0);
        }
        if (matching) ground_matching_input_return();

        for (int k = 0; k <= ns; ++k) {
            if (!exists(k)) continue;
            const tseg& s = t.seg[k];
            // A segment capacitor with both a series loss and a parasitic takes two internal
            // nodes: room for both, so that its chain does not start on P.
            const int top_chain = count(s.segtcrs, s.segtcXr);
            if (s.segtc != 0 && top_chain != 0) {
                shift_top(k, top_chain);
                if (s.segbtc != 0) {
                    shift_bottom(k, 1);
                    shift_all_tops();
                }
            }
            const int bottom_chain = count(s.segbtcrs, s.segbtc_parasitic);
            if (s.segbtc != 0 && bottom_chain != 0) {
                for (int m = 0; m < bottom_chain; ++m) shift_all_tops();
                shift_top(k, 1);
                shift_bottom(k, bottom_chain);
            }
            if (s.lump) {
                const int ind = count(s.indq, s.indrs);
                const int cap = count(s.caprs, s.capXr);
                if (s.lind && !s.lcap) {
                    shift_top(k, ind);
                } else if (s.lcap && !s.lind && !s.lumppar) {
                    shift_top(k, cap);
                } else if (s.lcap && !s.lind) {
                    // A shunt capacitor leaves the top node where it is; its private node (with
                    // a series loss) is a fresh one given when the segment is written.
                    shift_top(k, -1);
                } else if (s.lcap && s.lind) {
                    shift_top(k, ind + cap + (s.lumppar ? 0 : 1));
                }
            }
            if (const int m = coupled_internal_nodes(s); m != 0) shift_top(k, m);
            else if (s.iport == 7) shift_top(k, 1);
            if (const int m = series_steps_of(t, k, J, ns).nodes(); m != 0) shift_top(k, m);
        }
        for (int k = 0; k <= ns; ++k)
            for (int r = 5; r <= 8; ++r) {
                const tstub& st = t.stub[r][k];
                if (!st.stubval || !st.stublump) continue;
                if (st.stubRser != 0) shift_all_tops();
                if (st.stublshort && st.stubsizq != 0) shift_all_tops();
                if (!st.stublshort && st.stubsizXr != 0) shift_all_tops();
            }
    }

    // The input port of a matching network is its first top node against ground: the bottom
    // conductor is grounded up to its first balanced element. The top nodes keep their numbers,
    // so the input is never shorted to ground.
    void ground_matching_input_return()
    {
        for (int i = J - 1; i <= ns; ++i) {
            nd.bottom_left[i] = 0;
            if (exists(i) && (t.cbal || t.lbal[i])) break;
            nd.bottom_right[i] = 0;
            if (t.lallp[i] || (i + 1 <= ns && series_stub(5, i + 1))) break;
        }
    }
};

// The segment at index k through write_netlist_elements (position k + 1), as the writer calls
// it: a lossless ideal coupled section is written in a first call, physical and lossy coupled
// sections in the second.
void write_segment(const transline& t, const netlist_nodes& nodes, int k, int number, double lf,
                   int digits, std::vector<std::string>& out, bool coupled_flags[3], int& g,
                   const series_steps& steps)
{
    const tseg& s = t.seg[k];
    const netlist_nodes* table = &nodes;
    netlist_nodes private_node;
    if (steps.nodes() != 0) {
        // The line between the steps' own nodes (numbering gave them inside the segment's
        // span): before it the input's tee, after it the load's port tee.
        private_node = nodes;
        const auto element = [&](const std::string& name, int a, int b, long double v) {
            out.push_back(netlist_text("%s %d %d %.*G", name.c_str(), a, b, digits, static_cast<double>(v)));
        };
        if (steps.input()) {
            const std::string tag = steps.port_in ? std::string("s") : std::to_string(number);
            int p = nodes.top_left[k];
            if (steps.in_outer != 0.0L) element("Lj" + tag + "a", p, p + 1, steps.in_outer), ++p;
            if (steps.in_cap != 0.0L) element("Cj" + tag, p, nodes.bottom_left[k], steps.in_cap);
            if (steps.in_inner != 0.0L) element("Lj" + tag + "b", p, p + 1, steps.in_inner), ++p;
            private_node.top_left[k] = p;
        }
        if (steps.output()) {
            int q = nodes.top_right[k] - (steps.out_inner != 0.0L) - (steps.out_outer != 0.0L);
            private_node.top_right[k] = q;
            if (steps.out_inner != 0.0L) element("Ljlb", q, q + 1, steps.out_inner), ++q;
            if (steps.out_cap != 0.0L) element("Cjl", q, nodes.bottom_right[k], steps.out_cap);
            if (steps.out_outer != 0.0L) element("Ljla", q, q + 1, steps.out_outer);
        }
        table = &private_node;
    }
    if (s.lump && s.lcap && !s.lind && s.lumppar && s.caprs != 0) {
        // The shunt capacitor's series loss returns to ground from a node of its own: the next
        // free one (the counter holds the last node the stubs of the position took).
        private_node = nodes;
        private_node.top_right[k] = ++g;
        table = &private_node;
    }
    const netlist_nodes& nd = *table;
    const bool lossy = s.Ro != 0 || s.Go != 0 || s.Re != 0 || s.Ge != 0;
    const bool special = (s.iport != 0 && lossy) || s.segtximp != 0;
    if (s.iport != 0 && !special)
        write_netlist_elements(s, t.tsub, nd, lf, digits, number, k + 1, out, t.dispres, t.param, true);
    write_netlist_elements(s, t.tsub, nd, lf, digits, number, k + 1, out, t.dispres, t.param, special);
    // The junction capacitance of a width step, across the segment's input (its output with
    // seglrevtrn), as the line analysis puts it.
    if (!s.lump && s.segnores == 0 && s.capj != 0 && !steps.input()) {
        const bool far = s.seglrevtrn != 0;
        out.push_back(netlist_text("Cj%d %d %d %.*G", number, far ? nd.top_right[k] : nd.top_left[k],
                                   far ? nd.bottom_right[k] : nd.bottom_left[k], digits,
                                   static_cast<double>(s.capj)));
    }
    if (s.iport >= 1 && s.iport <= 3) coupled_flags[s.iport - 1] = true;
}

// Loops of direct-current shorts. A lossless LTRA line joins each of its ends to the other at
// direct current, as an inductor (a via) joins its nodes: two shorted stubs on one line, each
// returning to ground, make a loop of shorts in which ngspice's operating point is singular
// ("singular matrix", then gmin and source stepping failed) before every analysis. The element
// lines are read in order; the element that closes a loop (its node already reached from its
// other node through shorts) gets a resistor of `r` in series at that node, on a node of its
// own: "Rsh" and the element's name. Lines inside subcircuits, the "T" lines (which ngspice holds
// apart at direct current), resistive lines and the named nodes of a tabulated termination close
// no loop.
void break_short_loops(std::vector<std::string>& lines, double r, int digits)
{
    std::map<std::string, bool> lossless_models;
    for (const std::string& l : lines) {
        std::istringstream in(l);
        std::string card, name, kind, field;
        in >> card >> name >> kind;
        if (card != ".MODEL" || kind != "LTRA") continue;
        bool lossless = true;
        while (in >> field)
            if (field.rfind("R=", 0) == 0 && std::strtod(field.c_str() + 2, nullptr) != 0.0) lossless = false;
        lossless_models[name] = lossless;
    }
    std::vector<int> parent;
    auto find = [&](int n) {
        if (n >= static_cast<int>(parent.size())) {
            const std::size_t from = parent.size();
            parent.resize(static_cast<std::size_t>(n) + 1);
            std::iota(parent.begin() + static_cast<std::ptrdiff_t>(from), parent.end(), static_cast<int>(from));
        }
        while (parent[static_cast<std::size_t>(n)] != n) n = parent[static_cast<std::size_t>(n)];
        return n;
    };
    int top = 0;
    bool inside = false;
    for (const std::string& l : lines) {
        std::istringstream in(l);
        std::string w;
        in >> w;
        if (w == ".SUBCKT") inside = true;
        if (w == ".ENDS") inside = false;
        if (inside || w.empty() || w[0] == '*' || w[0] == '.' || w[0] == '+') continue;
        // The node fields: four of a line, every field but the last of a subcircuit instance,
        // two of every other element.
        std::vector<std::string> fields;
        for (std::string x; in >> x;) fields.push_back(x);
        const char c = w[0];
        const std::size_t nodes = c == 'O' || c == 'T' ? 4 : c == 'X' ? (fields.empty() ? 0 : fields.size() - 1) : 2;
        for (std::size_t k = 0; k < nodes && k < fields.size(); ++k)
            if (std::isdigit(static_cast<unsigned char>(fields[k][0]))) top = std::max(top, std::atoi(fields[k].c_str()));
    }
    std::vector<std::string> result;
    inside = false;
    for (const std::string& l : lines) {
        std::istringstream in(l);
        std::vector<std::string> w;
        for (std::string x; in >> x;) w.push_back(x);
        if (!w.empty() && w[0] == ".SUBCKT") inside = true;
        if (!w.empty() && w[0] == ".ENDS") inside = false;
        std::vector<std::pair<int, int>> pairs;  // the token positions joined by a short
        if (!inside && !w.empty()) {
            const char c = w[0][0];
            if (c == 'O' && w.size() >= 6 && lossless_models.count(w[5]) && lossless_models[w[5]])
                pairs = {{1, 3}, {2, 4}};
            else if ((c == 'L' || c == 'V') && w.size() >= 3)
                pairs = {{1, 2}};
        }
        std::string line = l;
        std::vector<std::string> added;
        for (const auto& [i, j] : pairs) {
            // A named node is inside a tabulated termination, whose controlled source (a
            // resistance at direct current) already breaks the path.
            const auto numbered = [&](int k) {
                return std::isdigit(static_cast<unsigned char>(w[static_cast<std::size_t>(k)][0])) != 0;
            };
            if (!numbered(i) || !numbered(j)) continue;
            const int a = std::atoi(w[static_cast<std::size_t>(i)].c_str());
            const int b = std::atoi(w[static_cast<std::size_t>(j)].c_str());
            if (a == b) continue;
            const int fa = find(a), fb = find(b);
            if (fa != fb) {
                parent[static_cast<std::size_t>(fa)] = fb;
                continue;
            }
            // The element's end b moves to a node of its own, the resistor between the two.
            const int x = ++top;
            w[static_cast<std::size_t>(j)] = std::to_string(x);
            added.push_back(netlist_text("Rsh%s%s %d %d %.*G", w[0].c_str() + 1, added.empty() ? "" : "b", x, b,
                                         digits, r));
            find(x);
            parent[static_cast<std::size_t>(find(x))] = find(b);
        }
        if (!added.empty()) {
            line.clear();
            for (const std::string& x : w) line += (line.empty() ? "" : " ") + x;
        }
        result.push_back(line);
        result.insert(result.end(), added.begin(), added.end());
    }
    lines.swap(result);
}

}  // namespace

std::vector<std::string> write_distributed_netlist(transline& t, const distributed_netlist_range& range)
{
    std::vector<std::string> out;
    const int D = netlist_value_digits(t.param.sigdig);
    const bool matching = t.lzmode != 0;
    const bool ladder = range.layout_style == 0;

    out.emplace_back(matching ? "Tessaly Matching Network" : "MULTIPLE ANALYSES");
    out.emplace_back("*");
    if (t.tsub.tsubtype != 0 || t.param.TRo != 0 || t.param.TGo != 0) {
        static const char* const units[4] = {"*Length Units: Meters", "*Length Units: Feet",
                                             "*Length Units: Inches", "*Length Units: mils"};
        if (t.param.Tunits >= 0 && t.param.Tunits <= 3) {
            out.emplace_back(units[t.param.Tunits]);
            out.emplace_back("*");
        }
    }

    const double lf = netlist_length_factor(t.param.Tunits);
    const int J = (t.param.diplex && t.ldupcomp && !t.parcomp) ? 2 : 1;
    // Positions J-1 .. ns; the tables hold every position the filter records can hold.
    const int ns = std::clamp(t.Ns, J - 1, transline::positions - 2);
    int offset = 0;
    if ((t.param.diplex || t.param.diplex2) && t.parcomp) {
        for (int row = 1; row <= 2; ++row) {
            const tstub* d = t.dstub[row];
            if ((d[1].stubval && d[1].stublump) || (d[2].stubval && d[2].stublump)) ++offset;
        }
    }

    netlist_nodes nd;
    if (ladder)
        numbering{t, nd, J, ns}.run();
    else
        nd.top_left[J - 1] = 2;

    if (matching) {
        // A 1 V source behind the source impedance of the design's table: with a real source
        // impedance the input reflection is 2 V(input) - 1.
        const int T = nd.top_left[J - 1];
        const termination_table_view zs = termination_side(t, true);
        bool plain = zs.count >= 0;
        for (int p = 0; plain && p <= zs.count; ++p)
            plain = zs.value[p].im == 0 && zs.value[p].re == zs.value[0].re && zs.value[p].re > 0;
        out.push_back(netlist_text("V1 %d 0 AC 1", T - 1));
        if (plain) {
            out.push_back(netlist_text("Rg %d %d %.*G", T - 1, T, D, static_cast<double>(zs.value[0].re)));
        } else {
            netlist_table_termination z;
            z.name = "Rg";
            z.from = netlist_text("%d", T - 1);
            z.to = netlist_text("%d", T);
            z.table = zs;
            z.hz = t.param.lhz != 0;
            z.transient_ohms = t.rg;
            z.digits = D;
            z.expression = t.termination_table_text(0);
            append_table_termination(out, z);
        }
    } else {
        const int T = nd.top_left[J - 1];
        const double cutfr = t.param.cutfr;
        // The source carries its step beside its AC value: one source serves both analyses.
        const std::string rise = netlist_step_rise(cutfr);
        if (t.src == 'V') {
            const int node = t.rg != 0 ? T - 1 : T;
            out.push_back(netlist_text("V1 %d 0 AC 1 PULSE 0 1 0 %s 0", node, rise.c_str()));
        } else {
            // SPICE current flows from the first node through the source to the second: the
            // source drives its current into T from ground.
            const double I = 1.0 / t.rl;
            out.push_back(netlist_text("I1 0 %d AC %.*G PULSE 0 %.*G 0 %s 0", T, D, I, D, I, rise.c_str()));
        }
        if (t.rg != 0) {
            if (t.src == 'V')
                out.push_back(netlist_text("Rg %d %d %.*G", T - 1, T, D, t.rg));
            else
                out.push_back(netlist_text("Rg %d %d %.*G", T, 0, D, t.rg));
        }
        if (t.cbal && t.xbrg != 0 && t.src == 'V')
            out.push_back(netlist_text("Rbg 0 %d %.*G", nd.bottom_left[J - 1], D, t.xbrg));
    }

    int number = 0;
    bool coupled[3] = {false, false, false};
    if (ladder) {
        int g = std::max(nd.bottom_right[ns], nd.top_right[ns]) + 1;
        // An interdigital or combline array on a substrate is one multi-conductor line between
        // its strips' nodes, written in the place of its first member; its members take their
        // numbers all the same.
        bool array = false;
        if (J == 1 && array_filter_model_applies(t)) {
            std::vector<int> strips = {nd.top_left[0]};
            for (int k = 0; k <= t.Ns; ++k) strips.push_back(nd.top_right[k]);
            std::vector<std::string> written;
            array = write_modal_array(written, t, strips, substrate_text(t.tsub, lf, D), lf, D);
            if (array) out.insert(out.end(), written.begin(), written.end());
        }
        const auto segment = [&](int k) {
            if (!array) write_segment(t, nd, k, number, lf, D, out, coupled, g, series_steps_of(t, k, J, ns));
        };
        if (t.seg[J - 1].So != 0) {
            segment(J - 1);
            ++number;
        }
        for (int j = J; j <= ns; ++j) {
            write_netlist_stubs(t, nd, j, j + offset, lf, D, g, out);
            if (t.seg[j].So != 0) {
                segment(j);
                ++number;
            }
            ++g;
        }
    }
    if (ladder && t.nores == 0) {
        // The steps where the port lines meet the end segments, as the line analysis puts them:
        // across the first segment's input and the last one's output.
        // (A stripline's port steps are tees, written with their segments.)
        const long double in = t.port_step_inductance(false) > 0 ? 0.0L : t.port_step_capacitance(false);
        const long double load = t.port_step_inductance(true) > 0 ? 0.0L : t.port_step_capacitance(true);
        if (in > 0)
            out.push_back(netlist_text("Cjs %d %d %.*G", nd.top_left[J - 1], nd.bottom_left[J - 1], D,
                                       static_cast<double>(in)));
        if (load > 0)
            out.push_back(netlist_text("Cjl %d %d %.*G", nd.top_right[ns], nd.bottom_right[ns], D,
                                       static_cast<double>(load)));
    }
    const int E = nd.top_right[ns];
    if (!matching && t.ntabzl < 0) {
        out.push_back(netlist_text("Rl %d %d %.*G", E, nd.bottom_right[ns], D, t.rl));
    } else {
        // A load table, always the one of a matching network's design.
        netlist_table_termination z;
        z.name = "Rl";
        z.from = netlist_text("%d", E);
        z.to = netlist_text("%d", nd.bottom_right[ns]);
        z.table = termination_side(t, false);
        z.hz = t.param.lhz != 0;
        z.transient_ohms = t.rl;
        z.digits = D;
        z.expression = t.termination_table_text(1);
        append_table_termination(out, z);
    }

    if (ladder) {
        // A dummy of 1e8 times the line impedance; without one (a file or an unset page) the
        // load, then the source resistance, then 50 ohm, so that a dummy never shorts a node.
        const double base = t.param.TZo > 0 ? t.param.TZo
                            : t.rl > 0      ? t.rl
                            : t.rg > 0      ? t.rg
                                            : 50.0;
        const double dummy = base * 1e8;
        // A loop of shorts gets a resistor of 1e-9 times the line impedance, which moves the
        // response by some 1e-9 where it is not at a transmission zero.
        break_short_loops(out, base * 1e-9, D);
        std::vector<std::string> block;
        auto add = [&](const char* name, int a, int b) {
            block.push_back(netlist_text("%s%d %d %d %.*G", name, number, a, b, D, dummy));
            ++number;
        };
        // A pair with two open ends passes no direct current: the node between two such pairs
        // floats but for its dummy (the open ends follow their strips' other ends).
        auto floats = [&](int p) {
            const tseg& g = t.seg[p];
            return g.So != 0 && (g.iport == 0 || (g.iport == 3 && modal_pair_form(g)));
        };
        if (floats(0)) {
            if (nd.top_right[0] != 0) add("Rseg", nd.top_right[0], 0);
            if (nd.bottom_right[0] != 0) add("Rseg", nd.bottom_right[0], 0);
        }
        for (int p = J; p <= ns; ++p) {
            for (int r = 1; r <= 8; ++r) {
                const tstub& st = t.stub[r][p];
                if (!st.stubval) continue;
                if (!st.stublump) {
                    if (st.node_c != 0) add("Rstb", st.node_c, 0);
                    if (!st.stublshort) {
                        if (st.node_d != 0) add("Rstb", st.node_d, 0);
                        if (st.stubori == 1 && t.seg[p].So != 0 && st.node_a != 0 && st.node_a != E)
                            add("Rstb", st.node_a, 0);
                    }
                } else if (!st.stublshort && st.stubsizq == 0 && st.node_b != 0 && st.node_b != E) {
                    add("Rstb", st.node_b, 0);
                }
            }
            const tstub& s5 = t.stub[5][p];
            const tstub& s6 = t.stub[6][p];
            if (!t.lallp[p] && t.lbal[p] && s5.stubval && s6.stubval && s5.stubori == 1 &&
                s6.stubori == 1 && s5.node_a != s5.node_b)
                add("Rstb", s5.node_a, s5.node_b);
            if (floats(p)) {
                if (nd.top_right[p] != 0 && nd.top_right[p] != E) add("Rseg", nd.top_right[p], 0);
                if (nd.bottom_right[p] != 0 && nd.bottom_right[p] != E)
                    add("Rseg", nd.bottom_right[p], 0);
            }
        }
        if (!block.empty()) {
            out.insert(out.end(), {"*", "* The Following Dummy Resistors May Be Required For Spice.", "*"});
            out.insert(out.end(), block.begin(), block.end());
            out.insert(out.end(), {"*", "* End Dummy Resistors", "*"});
        }
    }
    if (matching) {
        // The sweep of the window; the input node's voltage gives the match (|2 V - 1| is the
        // input reflection), the load node's the power delivered.
        const int T = nd.top_left[J - 1];
        out.emplace_back("*");
        out.push_back(netlist_text(".AC DEC 200 %.*G %.*G", D, static_cast<double>(range.Minf / two_pi), D,
                                   static_cast<double>(range.Maxf / two_pi)));
        out.push_back(netlist_text(".SAVE V(%d) V(%d)", T, E));
        out.push_back(netlist_text(".PLOT AC VM(%d) VP(%d)", T, T));
        out.push_back(netlist_text(".PLOT AC VDB(%d)", E));
        out.emplace_back(".END");
        return out;
    }

    out.emplace_back("*");
    out.push_back(netlist_text(".AC DEC 200 %.*G %.*G", D, static_cast<double>(range.Minf / two_pi), D,
                               static_cast<double>(range.Maxf / two_pi)));
    {
        // The output is the load voltage: from the load node to ground, or across the load on a
        // line whose bottom conductor reaches it. The cards name vectors only (no form of plot
        // limits reads the same in SPICE2 and ngspice); the ".SAVE" line keeps the output for
        // both analyses, which ngspice otherwise saves for the first one only.
        const int B = nd.bottom_right[ns];
        const std::string v = B != 0 ? netlist_text("%d,%d", E, B) : netlist_text("%d", E);
        out.push_back(B != 0 ? netlist_text(".SAVE V(%d) V(%d)", E, B) : netlist_text(".SAVE V(%d)", E));
        out.push_back(netlist_text(".PLOT AC VDB(%s)", v.c_str()));
        out.push_back(netlist_text(".PLOT AC VP(%s)", v.c_str()));
        // ngspice has no two-node form of VG; its own function reads the difference.
        out.push_back(B != 0 ? netlist_text(".PLOT AC group_delay(v(%s))", v.c_str())
                             : netlist_text(".PLOT AC VG(%s)", v.c_str()));
        const transient_span span = netlist_transient_span(t.param, range.Mint, range.Maxt, range.time_range_chosen);
        out.push_back(netlist_text(".TRAN  %G %G %G", 0.005 * (span.stop - span.start), span.stop, span.start));
        out.push_back(netlist_text(".PLOT TRAN V(%s)", v.c_str()));
    }
    out.emplace_back(".END");

    if ((coupled[0] || coupled[1] || coupled[2]) && t.tsub.tsubtype == 0) {
        // SPICE reads the parameter list without commas; a comma made ngspice loop forever.
        out.insert(out.end(), {"", "", "*Tcoup Coupled Distributed Modal", ".SUBCKT Tcoup 1 2 3 4",
                               "+Params: Z0o=1 Z0e=1 F=1 NL=.25",
                               "T1 1 0 3 0 Z0={Z0e} F={F} NL={NL}",
                               "T2 2 0 4 0 Z0={Z0e} F={F} NL={NL}",
                               "T3 1 2 3 4 Z0={2.*Z0e*Z0o/(Z0e-Z0o)} F={F} NL={NL}",
                               ".ENDS Tcoup"});
    }
    return out;
}
