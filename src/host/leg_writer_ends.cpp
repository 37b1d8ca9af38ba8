// The distributed leg writer's ends: the substrate element, the input end (source port or
// ports, input feed line and step) and the output end (balun end, or the load port(s) with the
// output step and feed line).
#include <algorithm>

#include "host/layout_measures.h"
#include "host/leg_writer_stages.h"

namespace calvera::host::detail {
namespace {

double d(long double v) { return static_cast<double>(v); }

void set_text(parameters& ps, const char* name, const std::string& text) {
    if (const ref<parameter> p = ps.item(name)) p->set_value_text(text);
}
void set_number(parameters& ps, const char* name, double v) {
    if (const ref<parameter> p = ps.item(name)) p->set_value(v);
}

}  // namespace

void stub_geometry_writer::substrate_element() {
    const tsub& s = leg.tsub;
    const int shift = leg.stub[1][1].stubval && leg.stub[2][1].stubval && leg.stub[1][1].stubori == 0 ? 600 : 0;
    element(models.substrate_kind, leg_x - shift - 500, leg_y + 2500, 0, 1,
            {{1, 0.0},
             {2, d(s.tsuber)},
             {3, d(s.tsubh)},
             {4, d(s.tsubt)},
             {5, d(s.tsubrho)},
             {6, d(s.tsubtand)},
             {7, static_cast<double>(s.tsubtype)},
             {8, d(s.tsub_ratio)},
             {9, 0.0},
             {10, d(s.tsubs)},
             {11, d(s.tsubh2)}});
}

// A feed line of width w (a number, metres) on the substrate "SUB1", on the main rail.
static void feed_line(stub_geometry_writer& w, int px, double width) {
    const ref<host::element> e = w.direct_element(feed_line_model(w.medium, w.em_models), px, w.main_y);
    if (!e) return;
    if (const ref<parameters> ps = e->parameters()) {
        set_number(*ps, "W", width);
        set_number(*ps, "L", width * 0.5);
        set_text(*ps, w.models.substrate, "SUB1");
    }
}

void stub_geometry_writer::input_end_elements() {
    double r = std::max(leg.rg, 1e-9);
    if (leg.cbal && graphs) {
        element(leg_ground_kind, x, leg_bottom, 0, 1, {{1, 0.0}});
        r += leg.xbrg;
    }
    if (!source_is_table) {
        element(leg_port_kind, x, leg_y, 0, 1, {{1, 0.0}, {2, r}});
        if (leg.cbal && !graphs) element(leg_port_kind, x, leg_bottom, 0, 1, {{1, 0.0}, {2, leg.xbrg}});
    } else if (!host_export.orvex_port1_data_name.empty()) {
        // The source table imported with the export: the port takes its data.
        element(leg_port_kind, x, leg_y, 0, 1, {{1, 0.0}, {2, r}, {3, 1.0}, {4, 1.0}});
    } else {
        element(leg_port_kind, x, leg_y, 0, 1, {{1, 0.0}, {2, r}});
    }
    if (leg.tsub.tsubtype == 0) return;
    feed_line(*this, x, d(leg.Widrg));
    x += 1000;
    const tseg& g0 = leg.seg[0];
    if (g0.So == 0) return;
    if (const ref<host::element> step = direct_element(end_step_model(medium, em_models, g0.iport != 0), x, leg_y))
        step_parameters(*step, g0, false);
    x += 500;
}

void stub_geometry_writer::step_parameters(host::element& step, const tseg& beside, bool output_end) {
    const ref<parameters> ps = step.parameters();
    if (!ps) return;
    const int kind = leg.tsub.tsubtype;
    const bool separate = kind == 2 || (kind >= 3 && kind <= 6 && !em_models);
    const char* divisor = kind == 1 ? "/2.000001" : "/2.";
    if (beside.iport != 0) {
        // The step takes its second width from the coupled line at its far pin (pin 2 at the
        // input end, pin 1 at the output end) and moves its axis by half the width difference,
        // the sign chosen by the line the main line continues on.
        const bool positive = output_end ? leg.Ns % 2 != 0 && beside.iport == 1 : beside.iport == 1;
        const std::string far_pin = output_end ? "@1" : "@2";
        std::string width, difference;
        if (separate) {
            width = (positive == output_end ? "W1" : "W2") + far_pin;
            difference = output_end ? "W@2-" + width : width + "-W@1";
        } else {
            width = "W" + far_pin;
            difference = "W@2-W@1";
        }
        const std::string offset = std::string(positive ? "" : "-") + "abs(" + difference + ")" + divisor;
        set_text(*ps, output_end ? "W1" : "W2", width);
        set_text(*ps, "Offset", offset);
    } else if (beside.lump) {
        set_text(*ps, output_end ? "W1" : "W2", output_end ? "W@2" : "W@1");
    }
    set_text(*ps, models.substrate, "SUB1");
}

// ---- the output end ------------------------------------------------------------------------------

// The output end sits on the main rail as the last section left it: a port section (a coupled
// line continued on its far line) lowers the rail for everything after it, the end included.
void stub_geometry_writer::output_end() {
    if (graphs && has_marked) balun_end();
    else load_end();
}

// The load port of a data-defined load when its data came in with this export; otherwise a
// plain port of r.
void stub_geometry_writer::data_or_plain_load_port(int px, int py, double r) {
    if (!host_export.orvex_port2_data_name.empty())
        element(leg_port_kind, px, py, 0, 3, {{1, 0.0}, {2, r}, {3, 2.0}, {4, 1.0}});
    else
        element(leg_port_kind, px, py, 0, 3, {{1, 0.0}, {2, r}});
}

void stub_geometry_writer::balun_end() {
    const int ns = std::max(leg.Ns, 0);
    const tseg& g = leg.seg[ns];
    const tstub& s1 = leg.stub[1][ns];
    int end_gap = leg.lallp[ns] ? 1000 : s1.stubori == 1 ? 200 : g.So == 0 ? 1000 : 200;
    int x_top = x, x_bottom = x;
    if (g.So != 0 && g.segtc != 0) {
        if (g.segtcrs != 0 && g.segtcq != 0) x_top += 1000;
        if (g.segbtc != 0 && g.segbtcrs != 0 && g.segbtcq != 0) x_bottom += 1000;
        if (x_top != x && x_bottom != x) end_gap += 1000;
    }
    if (g.So == 0) {
        if (leg.stub[2][ns].stubval || leg.stub[8][ns].stubval) {
            x += 1000;
        } else {
            int lead = 0, span = 0;
            element_pin_offsets(s1.stublshort ? 3 : 2, static_cast<std::uint8_t>(s1.stubori), s1.stubsizq, s1.stubRser,
                                s1.stubRpar, s1.stubsizXr, lead, span);
            if (!leg.lallp[ns] && s1.stubori == 0 && lead != 0) x += 1000;
        }
    }
    const int X = x + end_gap;
    element(leg_transformer_kind, X, main_y, 0, 1, {{1, 0.0}, {2, 1.0}});
    wire(x_top, main_y, X, main_y);
    wire_horizontal_first(x_bottom, leg_bottom, X, main_y + 200);
    // The load port follows the load: a data-defined load gives the data port, any other the
    // full load resistance.
    if (load_is_table) data_or_plain_load_port(X + 1300, main_y, leg.rl);
    else element(leg_port_kind, X + 1300, main_y, 0, 3, {{1, 0.0}, {2, leg.rl}});
    wire_horizontal_first(X + 1000, main_y, X + 1300, main_y);
    element(leg_ground_kind, X + 1000, main_y + 200, 0, 1, {{1, 0.0}});
}

void stub_geometry_writer::load_end() {
    const int ns = std::max(leg.Ns, 0);
    const tseg& g = leg.seg[ns];
    const tstub& s1 = leg.stub[1][ns];
    int end_x = x;
    if (medium == 0) end_x = leg.lallp[ns] || (s1.stubori != 1 && g.So == 0) ? x + 1000 : x + 400;
    if (g.segtc != 0 &&
        ((g.segtcrs != 0 && g.segtcq != 0) || (g.segbtc != 0 && g.segbtcrs != 0 && g.segbtcq != 0)) && g.So != 0)
        end_x += 1000;
    int x_bottom = x;
    if (g.So != 0 && g.segtc != 0 && g.segtcrs != 0 && g.segtcq != 0) x += 1000;
    bool has_series = leg.seg[0].So != 0 && medium == 0;
    for (int i = 1; i <= ns && !has_series; ++i)
        has_series = leg.seg[i].So != 0 || (leg.stub[1][i].stubval && leg.stub[1][i].stubori == 1);
    if (medium == 0) {
        if (has_series) {
            wire(x, main_y, end_x, main_y);
        } else {
            element(leg_resistor_kind, x, main_y, 4, 1, {{1, 0.0}});
            wire(x + 1000, main_y, end_x, main_y);
        }
    }
    const double half = has_marked ? 0.5 : 1.0;
    if (load_is_table) {
        if (!leg.lzmode || leg.son_export_mode != 0)
            data_or_plain_load_port(end_x, main_y, leg.rl * half);
        else
            element(leg_port_kind, end_x, main_y, 0, 3, {{1, 0.0}, {2, leg.rg * half}});
    } else {
        if (leg.tsub.tsubtype != 0 && !skip) {
            if (g.So != 0) {
                if (const ref<host::element> step = direct_element(end_step_model(medium, em_models, g.iport != 0), x, main_y))
                    step_parameters(*step, g, true);
                end_x += 500;
            }
            feed_line(*this, end_x, d(leg.Widrl));
            end_x += 1000;
        }
        if (!skip) element(leg_port_kind, end_x, main_y, 0, 3, {{1, 0.0}, {2, leg.rl * half}});
    }
    if (has_marked) {
        if (g.So != 0 && g.segtc != 0 && g.segbtc != 0 && g.segbtcrs != 0 && g.segbtcq != 0) x_bottom += 1000;
        if (has_series) {
            wire(x_bottom, leg_bottom, end_x, leg_bottom);
        } else {
            wire(x_bottom + 1000, leg_bottom, end_x, leg_bottom);
            element(leg_resistor_kind, x_bottom, leg_bottom, 4, 1, {{1, 0.0}});
        }
        if (!load_is_table && !skip) element(leg_port_kind, end_x, leg_bottom, 0, 3, {{1, 0.0}, {2, leg.rl * 0.5}});
    }
}

}  // namespace calvera::host::detail
