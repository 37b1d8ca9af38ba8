/*
 * Adds graphs to the host project and fills each with measurements of one schematic.
 * create_all_orvex_graphs runs create_orvex_graphs once per ticked kind, passing the kind through
 * leg1's graph_kind, which the shorter overloads expect to be set already. Each pass works out the
 * measured legs and the ticked S boxes, adds a graph, feeds it through a measurement_writer and
 * then sets the axis limits. The writer turns base and ports into text with
 * format_measurement_name and keeps the running count by which mark_orvex_graph_entry finds an
 * entry. A missing host object ends its own step quietly.
 */
#include "host/graphs.h"

#include <cmath>
#include <cstdio>

namespace calvera::host {
namespace {

constexpr double two_pi = 6.283185307179586476925286766559;

bool begins_with(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

std::string ports_text(const std::string& base, int i, int j) {
    return j > 0 ? base + "(" + std::to_string(i) + "," + std::to_string(j) + ")" : base + "(" + std::to_string(i) + ")";
}

// Which legs take part: leg 1 always may, leg 2 for either diplexer class, leg 3 for "Diplexer 2".
struct legs {
    bool on[3];
};

legs measured_legs(const orvex_discretes& l1, const orvex_discretes& l2, const orvex_discretes& l3, const param& prm) {
    return {{l1.leg_graphs != 0, (prm.diplex || prm.diplex2) && l2.leg_graphs != 0, prm.diplex2 && l3.leg_graphs != 0}};
}

void set_frequency_limits(project& p, graph& g, const orvex_discretes& options, const sweep_settings& sweep) {
    if (options.Taviknofreq) return;
    const ref<axes> list = g.axes();
    if (!list) return;
    const ref<axis> x = list->item(std::string("X"));
    if (!x) return;
    // The limits are written in the project's frequency unit, with 1e9 assumed when the host gives
    // no unit and also when it reports a multiplier of 0. With 1e9, a maxf of 1.2566e10 rad/s
    // becomes 1e-9 * 1.2566e10 / 6.2832 = 2.
    double multiplier = 1e9;
    if (const ref<units> u = p.units())
        if (const ref<unit> f = u->item(1)) multiplier = f->multiplier();
    const double scale = multiplier == 0 ? 1e-9 : 1.0 / multiplier;
    const double top = scale * sweep.maxf / two_pi;
    const double bottom = scale * sweep.minf / two_pi;
    if (sweep.log) x->set_scale_kind(2);
    // The pair is written twice, so that each limit is set once more when the other already holds
    // its new value.
    x->set_maximum(top);
    x->set_minimum(bottom);
    x->set_maximum(top);
    x->set_minimum(bottom);
}

// Adds measurements to one graph with the running count the marking uses.
class measurement_writer {
public:
    // Keeps references to the graph, the document name and the options, so all three must outlive
    // the writer. The count starts at 0 for each graph, hence one writer must add all of a graph's
    // measurements if the entry numbers are to agree.
    measurement_writer(graph& g, const std::string& document, const orvex_discretes& options, bool marking)
        : graph_(g), list_(g.measurements()), document_(document), options_(options), marking_(marking) {}
    bool ready() const { return static_cast<bool>(list_); }
    void add(const std::string& base, int i, int j, bool marked) {
        if (!list_) return;
        list_->add(document_, format_measurement_name(base, i, j, options_));
        // Counted before marking, because entries are numbered from 1: the first measurement added
        // is entry 1. An unmarked measurement counts too.
        ++count_;
        if (marked && marking_) mark_orvex_graph_entry(count_, graph_);
    }

private:
    graph& graph_;
    ref<measurements> list_;
    const std::string& document_;
    const orvex_discretes& options_;
    bool marking_;
    int count_ = 0;
};

struct s_boxes {
    // The order matters: boxes_of_kind fills these by position, with s12 ahead of s11.
    bool s12, s11, s21, s22, vsg, gd;
};

// Each kind has its own set of boxes in the record. Kind 0 leaves vsg and gd false because its
// Vout/Vsource and group-delay curves go on graphs of their own, while kinds 2 and 3 put theirs
// among the S curves.
s_boxes boxes_of_kind(const orvex_discretes& o, int kind) {
    switch (kind) {
    case 0: return {o.TavikS12 != 0, o.TavikS11 != 0, o.TavikS21 != 0, o.TavikS22 != 0, false, false};
    case 1: return {o.TavikSMS12 != 0, o.TavikSMS11 != 0, o.TavikSMS21 != 0, o.TavikSMS22 != 0, false, false};
    case 2: return {o.TavikPLS12 != 0, o.TavikPLS11 != 0, o.TavikPLS21 != 0, o.TavikPLS22 != 0, o.TavikPLvsg != 0, false};
    case 3:
        return {o.TavikTBS12 != 0, o.TavikTBS11 != 0, o.TavikTBS21 != 0, o.TavikTBS22 != 0, o.TavikTBvsg != 0,
                o.TavikTBgroup != 0};
    default: return {false, false, false, false, false, false};
    }
}

}  // namespace

std::string format_measurement_name(const std::string& base, int i, int j, const orvex_discretes& options) {
    const std::string core = ports_text(base, i, j);
    // Tested before any modifier, so group delay and kinds 1 and 2 keep the bare text whatever the
    // modifier and dB options say.
    if (begins_with(base, "GD") || options.graph_kind == 1 || options.graph_kind == 2) return core;
    const bool zy = begins_with(base, "Y") || begins_with(base, "Z");
    const int modifier = zy ? options.TavikYZcmplx : options.Tavikcmplx;
    std::string wrapped;
    switch (modifier) {
    case 0: wrapped = "Re(" + core + ")"; break;
    case 1: wrapped = "Im(" + core + ")"; break;
    case 3: wrapped = "Ang(" + core + ")"; break;
    default: wrapped = "|" + core + "|"; break;  // 2, Magnitude; an index outside 0..3 too
    }
    // Wraps what the modifier has already produced: S(2,1) with modifier 2 becomes |S(2,1)| and
    // then DB(|S(2,1)|). An angle stays as it is, and so does ZIN(1), whose j is 0.
    if (options.Tavikdb && j > 0 && modifier != 3) wrapped = "DB(" + wrapped + ")";
    return wrapped;
}

void mark_orvex_graph_entry(int n, graph& g) {
    const ref<marker_entries> entries = g.marker_entries();
    if (!entries) return;
    if (const ref<marker_entry> e = entries->item(static_cast<std::int32_t>(n))) e->set_flag(1);
}

void create_orvex_graphs(project& p, schematic& s, const orvex_discretes& leg1, const orvex_discretes& leg2,
                         const orvex_discretes& leg3, const param& prm, const sweep_settings& sweep) {
    const ref<graphs> list = p.graphs();
    if (!list) return;
    const std::string name = s.name();
    const int kind = leg1.graph_kind;
    // Kind also indexes type_codes and graph_suffixes below, so a value outside 0 to 3 must leave
    // here. That includes the 4 which create_all_orvex_graphs leaves behind.
    if (kind < 0 || kind > 3) return;
    const legs l = measured_legs(leg1, leg2, leg3, prm);
    const bool any = leg1.leg_graphs || leg2.leg_graphs || leg3.leg_graphs;
    if (!any) return;

    const s_boxes b = boxes_of_kind(leg1, kind);
    const bool s_graph = b.s11 || b.s12 || b.s21 || b.s22 || b.vsg || b.gd;
    if (s_graph) {
        static constexpr int type_codes[4] = {3, 2, 1, 4};
        if (const ref<graph> g = list->add(name + graph_suffixes[static_cast<std::size_t>(kind)], type_codes[kind])) {
            // Marking needs the rectangular box and one of S12 and S21 in leg1's record. Example:
            // S21 and S22 ticked with two legs measured add S(2,1), S(3,1), S(2,2) and S(3,3) as
            // entries 1 to 4, and entry 4 alone is marked, being the S22 curve of a leg after the
            // first.
            measurement_writer m(*g, name, leg1, leg1.Tavikrect && (leg1.TavikS12 || leg1.TavikS21));
            const char* reverse = leg1.itg_transfer ? "ITG" : leg1.vtg_transfer ? "VTG" : "S";
            // The box sits in the loop condition, so a clear box ends the loop at once. Index k
            // stands for leg k + 1, whose port is k + 2.
            for (int k = 0; k < 3 && b.s12; ++k)
                if (l.on[k]) m.add(reverse, 1, k + 2, false);
            if (b.s11 && l.on[0]) m.add("S", 1, 1, false);
            for (int k = 0; k < 3 && b.s21; ++k)
                if (l.on[k]) m.add("S", k + 2, 1, false);
            for (int k = 0; k < 3 && b.s22; ++k)
                if (l.on[k]) m.add("S", k + 2, k + 2, k > 0);
            for (int k = 0; k < 3 && b.vsg; ++k)
                if (l.on[k]) m.add("VSG", k + 2, 1, true);
            for (int k = 0; k < 3 && b.gd; ++k)
                if (l.on[k]) m.add("GD", k + 2, 1, true);
            set_frequency_limits(p, *g, leg1, sweep);
        }
    }
    // The remaining graphs belong to the rectangular kind. They are reached even when no S box was
    // ticked and no S graph was added.
    if (kind != 0) return;

    if (leg1.TavikZin || leg1.TavikZout || leg1.TavikYin || leg1.TavikYout) {
        if (const ref<graph> g = list->add(name + graph_suffixes[4], 3)) {
            // The admittance curves are marked only when they share the graph with impedance
            // curves: with Zin and Yin ticked, ZIN(1) is entry 1 and YIN(1) is entry 2, which gets
            // the flag.
            measurement_writer m(*g, name, leg1, leg1.TavikZin || leg1.TavikZout);
            if (leg1.TavikZin) m.add("ZIN", 1, 0, false);
            for (int k = 0; k < 3 && leg1.TavikZout; ++k)
                if (l.on[k]) m.add("ZIN", k + 2, 0, false);
            if (leg1.TavikYin) m.add("YIN", 1, 0, true);
            for (int k = 0; k < 3 && leg1.TavikYout; ++k)
                if (l.on[k]) m.add("YIN", k + 2, 0, true);
            set_frequency_limits(p, *g, leg1, sweep);
        }
    }
    const auto plain_graph = [&](const char* suffix, const char* base) {
        if (const ref<graph> g = list->add(name + suffix, 3)) {
            measurement_writer m(*g, name, leg1, false);
            for (int k = 0; k < 3; ++k)
                if (l.on[k]) m.add(base, k + 2, 1, false);
            set_frequency_limits(p, *g, leg1, sweep);
        }
    };
    if (leg1.Tavikvsg) plain_graph(graph_suffixes[5], "VSG");
    if (leg1.Tavikgroup) plain_graph(graph_suffixes[6], "GD");
}

void create_orvex_graphs(project& p, schematic& s, const orvex_discretes& leg1, const orvex_discretes& leg2,
                         const orvex_discretes& leg3, const param& prm) {
    create_orvex_graphs(p, s, leg1, leg2, leg3, prm, sweep_settings_for(prm));
}

void create_orvex_graphs_default(project& p, schematic& s, const orvex_discretes& options, const param& prm) {
    // Legs 2 and 3 still depend on the diplexer flags in prm, so a plain filter is measured as leg
    // 1 alone.
    create_orvex_graphs(p, s, options, options, options, prm);
}

void create_all_orvex_graphs(project& p, schematic& s, orvex_discretes& leg1, const orvex_discretes& leg2,
                             const orvex_discretes& leg3, const param& prm, const sweep_settings& sweep) {
    if (!leg1.leg_graphs && !leg2.leg_graphs && !leg3.leg_graphs) return;
    const std::uint8_t ticked[4] = {leg1.Tavikrect, leg1.Taviksmith, leg1.Tavikpolar, leg1.Taviktabular};
    bool any = false;
    for (int kind = 0; kind < 4; ++kind) {
        if (!ticked[kind]) continue;
        any = true;
        leg1.graph_kind = static_cast<std::int8_t>(kind);
        create_orvex_graphs(p, s, leg1, leg2, leg3, prm, sweep);
    }
    // With nothing ticked, graph_kind keeps the value it came with.
    if (any) leg1.graph_kind = 4;
}

}  // namespace calvera::host
