// The active export frame and the stage layout (see the header).
#include "host/export_active.h"

#include <algorithm>
#include <vector>

#include "host/active_stage_writers.h"
#include "host/connection.h"
#include "host/description_note.h"
#include "host/element_frame.h"
#include "host/export_state.h"
#include "host/graphs.h"
#include "host/wiring.h"
#include "host/element_steps.h"

namespace calvera::host {
using detail::c_format;
namespace {

double d(long double v) { return static_cast<double>(v); }

// Set to zero at the start of each draw and raised by ladder_links, so it counts the links of one
// drawing.
int skipped_links = 0;

// The comparison also takes in zero and negative kinds, which are drawn as loop biquads.
bool loop_biquad_kind(int type) { return type <= stage_thomas2 || type == stage_akerberg_mossberg; }

// Clears the "cap_q" flag on every way out.
struct cap_q_flag_cleared {
    // Cleared on entry too, because write_cap_q returns at once when the flag is already set and
    // the new schematic would then lack its equation.
    cap_q_flag_cleared() { host_export.orvex_cap_q_written = false; }
    ~cap_q_flag_cleared() { host_export.orvex_cap_q_written = false; }
};

// Whether a capacitor of the drawing takes the design's capacitor Q by name: element creation
// then writes "cap_q" for its Q, which the schematic must define.
bool uses_design_cap_q(const Actcir& c) {
    // write_cap_q makes the same choice between the two Q values; both must stay alike, or the
    // equation would define a Q that no capacitor was matched against.
    const double q = c.param.ltrans ? c.param.Tcq : c.param.qcap;
    if (q == 0) return false;
    // The range runs from record 0, the direct path of the parallel form, to the summing stage
    // after the last one. The limit keeps it within the table.
    const int last = std::min(c.nbiq + 1, Actcir::max_stage);
    for (int k = 0; k <= last; ++k) {
        const astage& s = c.stages[k];
        for (int i = 0; i < astage::elements; ++i) {
            // The stage writers pass a Q only while losses are modelled; the summing parts always.
            if (!s.Cpres[i] || s.C[i] == 0 || (i != 0 && !c.lCloss)) continue;
            // The match is exact: a capacitor whose Q differs even slightly from the design's does
            // not count.
            if (d(s.Qc[i]) == q) return true;
        }
    }
    return false;
}

void write_cap_q(schematic& s, const Actcir& c) {
    if (host_export.orvex_cap_q_written || !uses_design_cap_q(c)) return;
    const ref<equations> eqs = s.equations();
    if (!eqs) return;
    const double q = c.param.ltrans ? c.param.Tcq : c.param.qcap;
    // A Q of 150 gives the equation "cap_q=150".
    const ref<equation> e = eqs->add(c_format("%s=%.4g", "cap_q", q), 0, -4500);
    if (!e) return;
    e->set_tune(true);
    // Set only once the equation exists, so that after a failed add the flag does not claim a
    // definition the schematic lacks.
    host_export.orvex_cap_q_written = true;
}

// Keeps references only, so the collections and the circuit must outlive it. The position x_, y_
// is the running drawing point that the writers and the wiring share.
class stage_layout {
public:
    stage_layout(elements& es, wires& ws, const Actcir& c) : es_(es), ws_(ws), c_(c), p_(c.param) {}

    void draw();

private:
    void add(const element_request& r) { add_orvex_element(es_, ws_, r); }
    void wire(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) { add_orvex_wire(x1, y1, x2, y2, ws_); }
    void port(std::int32_t px, std::int32_t py, int code, double z) {
        add(element_request::of(7, px, py, code, {{2, z}}, p_));
    }
    // The summing resistor and capacitor of record s (position 0) at (px, py), each if present.
    void summing_parts(const astage& s, std::int32_t px, std::int32_t py) {
        // Both parts go to the same point and so lie in parallel. Slot 4 of the resistor is 1 only
        // when the circuit's lRdist and the stage's lCrstage are both set.
        if (s.Rpres[0])
            add(element_request::of(54, px, py, 1,
                                    {{2, d(s.R[0])}, {3, d(s.Crnew[0])}, {4, c_.lRdist && s.lCrstage ? 1.0 : 0.0}}, p_));
        if (s.Cpres[0])
            add(element_request::of(2, px, py, 1,
                                    {{1, d(s.Wo)}, {2, d(s.C[0])}, {3, d(s.Qc[0])}, {7, d(s.Rs[0])},
                                     {8, d(s.Rp[0])}, {11, 200}, {12, 200}},
                                    p_));
    }
    void write_stage(const astage& s, int k) {
        switch (s.type) {
            case stage_first_order:
            case stage_allpass: write_orvex_first_order_stage(es_, ws_, s, x_, y_, c_, p_); break;
            case stage_first_order_inverting: write_orvex_first_order_stage_b(es_, ws_, s, x_, y_, c_, p_); break;
            case stage_final_gain: write_orvex_gain_stage(es_, ws_, s, x_, y_, c_, p_); break;
            case stage_sallen_key: write_orvex_sallen_key_stage(es_, ws_, s, x_, y_, c_, p_); break;
            case stage_gic: write_orvex_gic_stage(es_, ws_, s, x_, y_, c_, p_, k); break;
            case stage_mfb: write_orvex_mfb_stage(es_, ws_, s, x_, y_, c_, p_); break;
            default: break;  // loop biquads come later in the turn; kinds above 10 draw nothing
        }
    }
    void ladder_links(int k);
    void leapfrog_lines(int k);

    elements& es_;
    wires& ws_;
    const Actcir& c_;
    const param& p_;
    std::int32_t x_ = 0, y_ = 0;
    std::vector<std::int32_t> marks_;
};

void stage_layout::draw() {
    const int n = std::min(c_.nbiq, Actcir::max_stage);
    // Record 1 is read even when there are no stages, since both ports take their value from its
    // rcon1.
    const astage& first = c_.stages[std::min(1, Actcir::max_stage)];
    std::int32_t offset = 0;
    // The offset moves only the input port; the stages still start at y 0. Both conditions
    // together give 1100.
    if (n >= 1 && first.type == stage_akerberg_mossberg) {
        if (!first.Rpres[9] && !first.Cpres[9]) offset += 200;
        if (c_.leapalt && c_.leapb) offset += 900;
    }
    // The lower bound keeps the port value above zero when rcon1 is 0. With rcon1 at 1000 this
    // port gets 0.0001 and the output port 10000000.
    port(0, offset, 1, std::max(1e-300, d(first.rcon1 * 1e-7L)));
    const bool parallel = c_.Atype == 4 && (n > 1 || p_.hipas || p_.bstop);
    bool previous_in_chain = false;
    std::int32_t rail_start = 0, rail_drop = 0, bus_start = 0;
    // Index 0 stays unused, so a link offset from 1 to n can serve directly as the index.
    marks_.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
    skipped_links = 0;
    for (int k = 1; k <= n; ++k) {
        const astage& s = c_.stages[k];
        // The last nall stages are outside the ladder: with nbiq 5 and nall 1, stages 1 to 4 can
        // be part of the leap-frog chain.
        const bool in_ladder = k <= c_.nbiq - c_.nall;
        const bool leap = c_.leap && (s.type == stage_thomas2 || s.type == stage_first_order_inverting ||
                                      s.type == stage_akerberg_mossberg) && in_ladder;
        const bool leapb = c_.leapb && (s.type == stage_first_order_inverting || s.type == stage_akerberg_mossberg) &&
                           in_ladder;
        // Leaving the chain needs a link of its own. A loop biquad is entered 1400 further along
        // y, so the wire makes a step and y_ follows: from (0, 0) the next stage starts at (200,
        // 1400). Other kinds get a straight wire of 200.
        if (previous_in_chain && !leap && !leapb) {
            if (loop_biquad_kind(s.type)) {
                wire(x_, y_, x_ + 100, y_);
                wire(x_ + 100, y_, x_ + 100, y_ + 1400);
                wire(x_ + 100, y_ + 1400, x_ + 200, y_ + 1400);
                y_ += 1400;
            } else {
                wire(x_, y_, x_ + 200, y_);
            }
            x_ += 200;
        }
        // Each stage input is joined to a common rail at y_ + 1800. The rail itself is drawn at
        // the last stage, when both its ends are known, and rail_drop keeps the last joint for the
        // direct path.
        if (parallel) {
            if (k >= 2) {
                x_ += 200;
                if (k == n) wire(rail_start, y_ + 1800, x_, y_ + 1800);
            } else {
                rail_start = x_;
            }
            wire(x_, y_, x_, y_ + 1800);
            rail_drop = x_;
        }
        write_stage(s, k);
        if (parallel && (s.Rpres[0] || s.Cpres[0])) {
            summing_parts(s, x_, y_);
            // The summing parts span 1000, so x_ now stands at their far end, the summing node.
            // With several stages each node is led to a bus at y_ - 1500, drawn in one piece at
            // the last stage.
            x_ += 1000;
            if (n > 1) wire(x_, y_, x_, y_ - 1500);
            if (k == 1) bus_start = x_;
            if (k == n) {
                wire(bus_start, y_ - 1500, x_, y_ - 1500);
                const astage& direct = c_.stages[0];
                if (direct.Rpres[0] || direct.Cpres[0]) {
                    // The direct path lies at the height of the input rail and ends below the last
                    // summing node. One wire joins it to that node and the other to the last rail
                    // joint, so it bypasses the stages.
                    summing_parts(direct, x_ - 1000, y_ + 1800);
                    wire(x_, y_, x_, y_ + 1800);
                    wire(x_ - 1000, y_ + 1800, rail_drop, y_ + 1800);
                }
                // The summing stage follows the last summing node, where the table has room.
                if (c_.addsum && !c_.casc && n + 1 <= Actcir::max_stage) {
                    const astage& sum = c_.stages[n + 1];
                    if (sum.type == stage_first_order) write_orvex_first_order_stage(es_, ws_, sum, x_, y_, c_, p_);
                    else if (sum.type == stage_first_order_inverting)
                        write_orvex_first_order_stage_b(es_, ws_, sum, x_, y_, c_, p_);
                }
            }
        }
        if (s.type == stage_gic && c_.lfdnr) ladder_links(k);
        // The order of these calls fixes the offsets in leapfrog_lines. A first-order inverting
        // stage has already been written and its lines reach back from x_, while a loop biquad is
        // written afterwards and its lines reach forward.
        if (leap && k > 1) leapfrog_lines(k);
        if (loop_biquad_kind(s.type)) write_orvex_loop_biquad_stage(es_, ws_, s, x_, y_, c_, p_, k);
        previous_in_chain = leap || leapb;
    }
    port(x_, y_, 3, d(first.rcon1 * 10000.0L));
}

// A GIC stage with a link offset marks its place; one without looks back for the stages that
// link to it and draws each link's resistor above the row. The marks have a place for each
// offset from 1 to nbiq; a link whose offset lies outside is left out and counted.
void stage_layout::ladder_links(int k) {
    const astage& s = c_.stages[k];
    const auto valid = [&](int p) { return p >= 1 && p < static_cast<int>(marks_.size()); };
    if (s.ipas != 0) {
        // The mark is the position just after this stage's writer ran, and the wire offsets below
        // count from that point. This is why draw calls ladder_links directly after write_stage.
        if (valid(s.ipas)) marks_[static_cast<std::size_t>(s.ipas)] = x_;
        else ++skipped_links;
        return;
    }
    int count = 0;
    for (int j = k - 1; j >= 1; --j) {
        const astage& sj = c_.stages[j];
        const int p = sj.ipas;
        if (p == 0) continue;
        ++count;
        // The offset counts stages forward: stage 2 with offset 3 links to stage 5.
        if (p + j != k) continue;
        // Each stage with an offset raises the count once and a linked one twice, so the links of
        // one stage never share a height. For stage 5 with links from 3 and 2, the counts are 2
        // and 4 and the heights y_ - 1000 and y_ - 2000.
        ++count;
        if (!valid(p)) {
            ++skipped_links;
            continue;
        }
        const std::int32_t m = marks_[static_cast<std::size_t>(p)];
        const std::int32_t h = y_ - 500 * count;
        add(element_request::of(54, m - 3000, h, 1,
                                {{2, d(sj.R[11])}, {3, d(sj.Crnew[11])}, {4, c_.lRdist && sj.lCrstage ? 1.0 : 0.0}},
                                p_));
        // The link rises from the row 4500 before the mark, passes through the resistor between m
        // - 3000 and m - 2000, and comes down 4500 before the current position.
        wire(m - 4500, y_, m - 4500, h);
        wire(m - 4500, h, m - 3000, h);
        wire(m - 2000, h, x_ - 4500, h);
        wire(x_ - 4500, h, x_ - 4500, y_);
    }
}

void stage_layout::leapfrog_lines(int k) {
    const astage& s = c_.stages[k];
    // Needs k of at least 2, which draw ensures, since record 0 is the direct path and not a
    // stage.
    const astage& p = c_.stages[k - 1];
    // The height of the feedback line depends on the kind of the previous stage: with y_ at 0 it
    // is 1400 after a Thomas 2 stage and 900 otherwise.
    const std::int32_t u = p.type == stage_thomas2 ? y_ + 1400 : y_ + 900;
    const bool p_leap2 = p.ileap == 2;
    if (s.type == stage_first_order_inverting) {
        wire(x_ - 100, y_ + 200, x_ - 100, u);
        wire(x_ - 100, u, x_ - 2000, u);
        // An ileap of 2 on the previous stage calls for a second line. After a Thomas 2 stage with
        // y_ at 0 it runs from -500 to -1600 and then 1000 back along x.
        if (p_leap2 && p.type == stage_thomas2) {
            wire(x_ - 100, u - 1900, x_ - 100, u - 3000);
            wire(x_ - 100, u - 3000, x_ - 1100, u - 3000);
        }
        if (p_leap2 && p.type == stage_akerberg_mossberg) {
            wire(x_ - 100, u, x_ - 100, u + 300);
            wire(x_ - 100, u + 300, x_ - 1000, u + 300);
        }
        return;
    }
    // Thomas 2 and Akerberg-Mossberg stages: drawn before their loop-biquad writer.
    wire(x_ + 2200, y_ + 200, x_ + 2200, u);
    wire(x_ + 2200, u, x_ + 100, u);
    if (p_leap2 && p.type == stage_thomas2) {
        wire(x_ + 2200, u - 1900, x_ + 2200, u - 3000);
        wire(x_ + 2200, u - 3000, x_ + 1000, u - 3000);
    }
    if (p_leap2 && p.type == stage_akerberg_mossberg) {
        wire(x_ + 2200, u, x_ + 2200, u + 300);
        wire(x_ + 2200, u + 300, x_ + 1100, u + 300);
    }
    // This short wire is drawn only when the previous stage has no part at positions 1 and 9.
    if (s.type == stage_akerberg_mossberg && s.ileap == 1 && !p.Rpres[9] && !p.Cpres[9] && !p.Rpres[1] &&
        !p.Cpres[1])
        wire(x_, u - 2200, x_, u - 1200);
}

}  // namespace

int skipped_ladder_links() { return skipped_links; }

bool export_active_stages(schematic& s, const Actcir& circuit) {
    build_filter_description(s, circuit.param, 0, -4000);
    // These two handles keep the collections alive while stage_layout works with plain references
    // to them.
    const ref<elements> es = s.elements();
    const ref<wires> ws = s.wires();
    if (!es || !ws) return false;
    // Comes before the drawing, because the capacitors created there may refer to cap_q by name.
    write_cap_q(s, circuit);
    // Reset right before the drawing, so the count covers this circuit alone.
    host_export.active_parts_left_out = 0;
    stage_layout(*es, *ws, circuit).draw();
    return true;
}

export_result export_active_to_orvex(Actcir& circuit, bool simulate, const sweep_settings& sweep) {
    if (circuit.nbiq < 0) return export_result::leg_in_error();
    // Lives until the function returns, so the flag is also cleared when no host answers.
    const cap_q_flag_cleared flag;
    host_export.begin_export();
    const ref<project> proj = connect_orvex();
    if (!proj) return export_result::no_host();
    read_unit_factors(*proj);
    {
        // The inner block ends the life of the schematic handles before the simulation starts.
        const ref<schematics> list = proj->schematics();
        const ref<schematic> s = list ? list->add(schematic_name_text(circuit.discretes)) : nullptr;
        if (s) {
            // With Taviknofreq set, the schematic gets no sweep of its own from here; the graphs
            // below still receive the sweep settings.
            if (!circuit.discretes.Taviknofreq) write_schematic_sweep(*s, sweep);
            // The graphs of every ticked kind, before the circuit; graph_kind ends at 4.
            orvex_discretes& o = circuit.discretes;
            create_all_orvex_graphs(*proj, *s, o, o, o, circuit.param, sweep);
            export_active_stages(*s, circuit);
            presentation_step(*s);
        }
    }
    if (simulate) simulate_with_pauses(*proj);
    return export_result::built();
}

export_result run_active_export(Actcir& circuit, bool simulate) {
    return export_active_to_orvex(circuit, simulate, sweep_settings_for(circuit.param));
}

}  // namespace calvera::host
