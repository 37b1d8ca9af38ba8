// The lumped export frame (see the header).
#include "host/export_lumped.h"

#include <algorithm>
#include <cstdio>

#include "circuit/termination_tables.h"
#include "host/connection.h"
#include "host/element_frame.h"
#include "host/export_state.h"
#include "host/graphs.h"
#include "host/host_services.h"
#include "host/layout_measures.h"
#include "host/lumped_leg_writer.h"
#include "host/wiring.h"

namespace calvera::host {
namespace {

// These kinds go to add_orvex_element through the `add` lambda of write_multiplexer; the numbered
// values that follow a kind are its parameters.
constexpr int compound_kind = 5, port_kind = 7, ground_kind = 8;

// The circuit records hold long double while the element values are double, so each value is
// narrowed here on its way out.
double d(long double v) { return static_cast<double>(v); }

// Rounds up to the next multiple of 100 (a multiple stays).
int up100(int v) { return v <= 0 ? v - (v % 100) : ((v + 99) / 100) * 100; }

// The common-grid mode makes both sides data-defined; without it a side counts only when its table
// index is 0 or more.
bool data_defined(const circuit& c, bool source) { return c.lzmode || (source ? c.ntabzs : c.ntabzl) >= 0; }

// The one-port file of a termination table, as text.
std::string termination_file_text(const circuit& c, bool source, const sweep_settings& range) {
    return text_written_by([&](std::FILE* f) {
        return write_circuit_z_file(f, c, source, z_file_range{range.minf, range.maxf});
    });
}

// Clears the two equation flags on every way out.
struct q_flags_cleared {
    // Clearing on construction as well as destruction means an export starts with both flags down,
    // whatever an earlier one left.
    q_flags_cleared() { clear(); }
    ~q_flags_cleared() { clear(); }
    static void clear() {
        host_export.orvex_ind_q_written = false;
        host_export.orvex_cap_q_written = false;
    }
};

// The common port, compensating resonators and junction of a multiplexer, then its legs.
void write_multiplexer(schematic& s, circuit& leg1, circuit& leg2, circuit& leg3, bool third, bool measured) {
    // Leg 1 supplies the parameters, terminations and compensating parts for the whole
    // multiplexer; legs 2 and 3 add only their sizes and their own ladders.
    const param& prm = leg1.param;
    const auto half = [](int v) { return v / 2; };
    const int s1 = lumped_schematic_scale(leg1);
    const int s3 = third ? lumped_schematic_scale(leg3) : 0;
    const int h1 = lumped_schematic_height(leg1), h2 = lumped_schematic_height(leg2);
    const int h3 = third ? lumped_schematic_height(leg3) : 0;
    const int w1 = lumped_element_width(leg1, -1), w2 = lumped_element_width(leg1, -2);
    const int y1 = 0;
    // The middle leg sits between the outer two. With s1 = 1000 and s3 = 1000, y3 is 3600 and y2
    // is 5400; without a third leg y2 equals y3, here 3600.
    int y3 = up100(s1 + 2600);
    int y2 = third ? up100(s1 + 2600 + s3 + 800) : y3;
    int xl = 1000, h = 1000;
    const int p0 = leg1.cbal ? up100(half(y2 + h2)) : up100(half(y2));
    int p = 0;
    // Here p is the y of the signal rail and, in a balanced design, p + h that of the return rail.
    // The branches choose both so that the port and resonators face the legs.
    if (leg1.compensate) {
        p = p0;
        if (leg1.cbal) {
            // The rails of a balanced design must span the wider of the two resonators; the
            // narrower one is stretched to p + h by a wire later.
            h = w1;
            if (prm.diplex2) h = std::max(h, w2);
        }
        // Centres the resonator on p0: an unbalanced pair with y2 = 3600 has p0 = 1800 and h =
        // 1000, so p becomes 1300.
        p = p0 - half(h);
        if (prm.diplex2) xl = 2000;
        if (leg1.cbal && third) p = up100(half(h3) + y3 - half(h));
        // Moves leg 2 on when the resonators reach too far, so that its input starts at least 200
        // past the return rail as computed here.
        if (leg1.cbal && !third) y2 = up100(std::max(y2, p + h + 200));
    } else if (third) {
        // Without resonators the port takes the middle leg's own y and height, so the rails run
        // straight into that leg.
        p = y3;
        h = h3;
    } else if (leg1.cbal) {
        p = up100(half(y2 + h2) - 500);
    } else {
        p = up100(half(y2));
        h = y2;
    }
    p = up100(p);
    xl = up100(xl);
    int xj = 0;
    {
        // The block ends the life of `es` and `ws` before the legs are written. If either is null
        // the common part is skipped, but the legs are still drawn.
        const ref<elements> es = s.elements();
        const ref<wires> ws = s.wires();
        if (es && ws) {
            const auto add = [&](int kind, int x, int y, int code, std::initializer_list<std::pair<int, double>> v) {
                add_orvex_element(*es, *ws, element_request::of(kind, x, y, code, v, leg1.param));
            };
            const auto wire = [&](int x1, int yy1, int x2, int yy2) { add_orvex_wire(x1, yy1, x2, yy2, *ws); };
            // The data name is filled by import_orvex_termination, so the source table has to be
            // imported before this runs for the port to refer to it.
            const bool table = leg1.ntabzs >= 0 && !host_export.orvex_port1_data_name.empty();
            const auto port = [&](int y, double z) {
                if (table) add(port_kind, 0, y, 1, {{2, z}, {3, 1}, {4, 1}});
                else add(port_kind, 0, y, 1, {{2, z}});
            };
            // A measured balanced design gets one port carrying the sum of both source
            // resistances, with its return rail grounded: 25 and 25 ohms give a single 50 ohm
            // port. Unmeasured, each rail has a port of its own.
            if (leg1.cbal && measured) {
                add(ground_kind, 0, p + h, 1, {});
                port(p, d(leg1.rg + leg1.brg));
            } else if (leg1.cbal) {
                port(p, d(leg1.rg));
                port(p + h, d(leg1.brg));
            } else {
                port(p, d(leg1.rg));
            }
            if (leg1.compensate) {
                int xa = 1000, xb = 0;
                const circuit& c = leg1;
                if (c.Wo != 0) {
                    // Value 6 is the total series resistance, including the capacitor's and
                    // inductor's shares, which are also passed separately as values 9 and 11.
                    add(compound_kind, 0, p, 0,
                        {{1, d(c.Wo)}, {2, d(c.Co)}, {3, d(c.Coq)}, {4, d(c.Lo)}, {5, d(c.Loq)},
                         {6, d(c.Ro + c.Lors + c.Cors)}, {9, d(c.Cors)}, {10, d(c.Corp)}, {11, d(c.Lors)},
                         {12, d(c.Lorp)}, {14, d(c.CoXr)}, {15, d(c.LoXr)}});
                    if (c.cbal && (c.Corp != 0 || c.Lorp != 0)) {
                        int a = 0, span = 0, cc = 0;
                        element_pin_offsets(3, 0, c.Loq, c.Lors, c.Lorp, c.LoXr, a, span);
                        element_pin_offsets(2, 0, c.Coq, c.Cors, c.Corp, c.CoXr, cc, span);
                        // One wire along the resonator's far end reaches the larger of the two pin
                        // offsets: a = 500 and cc = 200 draw it from 0 to 500. When cc is not the
                        // smaller, it is drawn only if both CoXr and cc are nonzero.
                        if (cc < a) wire(0, p + w1, a, p + w1);
                        else if (c.CoXr != 0 && cc != 0) wire(0, p + w1, cc, p + w1);
                    }
                }
                if (!c.cbal) {
                    if (c.Wo != 0) add(ground_kind, 0, p + w1, 1, {});
                } else if (w1 != h) {
                    wire(0, p + w1, 0, p + h);
                }
                // A parallel loss beside series parts needs a second column, so the next element
                // moves from x = 1000 to 2000 and a wire bridges the gap on the signal rail.
                if ((c.Corp != 0 && (c.Coq != 0 || c.Cors != 0)) || (c.Lorp != 0 && c.Loq != 0)) {
                    wire(0, p, 1000, p);
                    xa = 2000;
                }
                // From here xj tracks the right end of the resonators and xl moves by the same
                // amount, keeping the legs clear. Two plain resonators give xj = 2000 and xl =
                // 2000 + 1000 + 1000 = 4000.
                xj = xa;
                xl += xa;
                if (prm.diplex2) {
                    xb = 1000;
                    if (c.W2 != 0) {
                        add(compound_kind, xa, p, 0,
                            {{1, d(c.W2)}, {2, d(c.C2)}, {3, d(c.C2q)}, {4, d(c.L2)}, {5, d(c.L2q)},
                             {6, d(c.R2 + c.L2rs + c.C2rs)}, {9, d(c.C2rs)}, {10, d(c.C2rp)}, {11, d(c.L2rs)},
                             {12, d(c.L2rp)}, {14, d(c.C2Xr)}, {15, d(c.L2Xr)}});
                        if (!c.cbal) add(ground_kind, xa, p + w2, 1, {});
                    }
                    if ((c.C2rp != 0 && (c.C2q != 0 || c.C2rs != 0)) || (c.L2rp != 0 && c.L2q != 0)) xb = 2000;
                    wire(0, p, xa + xb, p);
                    if (c.cbal) {
                        wire(xa - 1000, p + h, xa + xb, p + h);
                        if (w2 != h) wire(xa, p + w2, xa, p + h);
                    }
                    xj += xb;
                    xl += xb;
                }
            }
            wire(xj - 1000, p, xj + 200, p);
            // Every leg input is fed from the one point at xj + 200, with the vertical run there
            // and the horizontal run at the leg's own y.
            add_orvex_wire_vertical_first(xj + 200, p, xl, y1, *ws);
            add_orvex_wire_vertical_first(xj + 200, p, xl, y2, *ws);
            if (third) add_orvex_wire_vertical_first(xj + 200, p, xl, y3, *ws);
            if (leg1.cbal) {
                if (leg1.compensate) {
                    wire(xj - 1000, p, xj, p);
                    wire(xj - 1000, p + h, xj, p + h);
                }
                // The return rail branches at xj + 600, 400 away from the signal's column, so the
                // vertical runs of the two rails do not lie on top of each other.
                if (third) add_orvex_wire_vertical_first(xj + 600, p + h, xl, y3 + h3, *ws);
                add_orvex_wire_vertical_first(xj + 600, p + h, xl, y1 + h1, *ws);
                add_orvex_wire_vertical_first(xj + 600, p + h, xl, y2 + h2, *ws);
                wire(xj, p + h, xj + 600, p + h);
            } else {
                // In an unbalanced design a leg gets a ground at its far side only if it has shunt
                // pairs to connect to it.
                if (lumped_has_shunt_pairs(leg1)) add(ground_kind, xl, y1 + h1, 1, {});
                if (lumped_has_shunt_pairs(leg2)) add(ground_kind, xl, y2 + h2, 1, {});
                if (third && lumped_has_shunt_pairs(leg3)) add(ground_kind, xl, y3 + h3, 1, {});
            }
        }
    }
    // Replaces the legs' own graph flags with the common answer, so one measured leg makes all of
    // them measured. The caller's records keep this value afterwards.
    for (circuit* leg : {&leg1, &leg2, &leg3}) leg->orvex_discretes.leg_graphs = measured ? 1 : 0;
    write_orvex_lumped_leg(s, leg1, xl, y1, false);
    write_orvex_lumped_leg(s, leg2, xl, y2, false);
    if (third) write_orvex_lumped_leg(s, leg3, xl, y3, false);
}

}  // namespace

void import_orvex_termination(project& p, const circuit& c, bool source, const std::string& schematic_name,
                              const sweep_settings& range) {
    if (!data_defined(c, source)) return;
    const ref<data_files> files = p.data_files();
    if (!files) return;
    const std::string name = schematic_name + (source ? " Port 1 Data" : " Port 2 Data");
    const std::string imported = import_orvex_data_text(*files, name, termination_file_text(c, source, range));
    // A failed import, which returns an empty name, leaves the stored name as it was. The
    // conditional selects which of the two names is assigned.
    if (!imported.empty()) (source ? host_export.orvex_port1_data_name : host_export.orvex_port2_data_name) = imported;
}

// Refusals come first, then the project is opened, the schematic added, the terminations imported,
// the graphs made, the ladder drawn and the goals added. Drawing reads the names stored by the
// imports, so those two steps cannot be swapped.
export_result export_lumped_to_orvex(circuit& leg1, circuit& leg2, circuit& leg3, bool simulate,
                                     const sweep_settings& sweep) {
    if (leg1.disperr) return export_result::leg_in_error();
    const bool multiplexer = leg1.param.diplex || leg1.param.diplex2;
    // The middle channel exists only in a multiplexer with both diplex2 and dipmid set and with
    // elements in leg 3.
    const bool third = multiplexer && leg3.nele > 0 && leg3.param.diplex2 && leg3.param.dipmid;
    for (const circuit* leg : {&leg1, &leg2, &leg3}) {
        // Legs that will not be drawn are not checked, so leftover contents of leg 2 or 3 cannot
        // block a single filter.
        if (leg != &leg1 && (!multiplexer || (leg == &leg3 && !third))) continue;
        const leg_refusal missing = lumped_leg_unsupported(*leg);
        if (!missing.empty()) return export_result::not_exportable("Notice!", missing.line1, missing.line2);
    }
    // Must be a named object: a temporary would be destroyed at the end of this statement and the
    // second clearing would come before the drawing.
    const q_flags_cleared flags;
    const ref<project> proj = open_export_project();
    if (!proj) return export_result::no_host();
    {
        const ref<schematics> list = proj->schematics();
        const ref<schematic> s = list ? list->add(schematic_name_text(leg1.orvex_discretes)) : nullptr;
        if (s) {
            const std::string asked = schematic_name_text(leg1.orvex_discretes);
            // The name is read back from the host, while the data files below are named after the
            // text that was asked for.
            host_export.orvex_exported_schematic_name = s->name();
            if (!leg1.orvex_discretes.Taviknofreq) write_schematic_sweep(*s, sweep);
            import_orvex_termination(*proj, leg1, false, asked, sweep);
            import_orvex_termination(*proj, leg1, true, asked, sweep);
            const bool measured = leg1.orvex_discretes.leg_graphs || (multiplexer && leg2.orvex_discretes.leg_graphs) ||
                                  (third && leg3.orvex_discretes.leg_graphs);
            // The graphs receive the legs' individual flags here; write_multiplexer then
            // overwrites those flags, so this has to come first.
            if (measured)
                create_all_orvex_graphs(*proj, *s, leg1.orvex_discretes, leg2.orvex_discretes, leg3.orvex_discretes,
                                        leg1.param, sweep);
            if (multiplexer) write_multiplexer(*s, leg1, leg2, leg3, third, measured);
            else write_orvex_lumped_circuit(*s, leg1, 0, 0, true);
            add_lumped_goals(*proj, *s, leg1, third, sweep);
            presentation_step(*s);
        }
    }
    // Runs after the block, when the references to the schematic list and schematic have gone out
    // of scope.
    if (simulate) simulate_with_pauses(*proj);
    return export_result::built();
}

export_result run_lumped_export(circuit& leg1, circuit& leg2, circuit& leg3, bool simulate) {
    return export_lumped_to_orvex(leg1, leg2, leg3, simulate, sweep_settings_for(leg1.param));
}

}  // namespace calvera::host
