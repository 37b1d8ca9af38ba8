// The multiplexer layout of the distributed export: the channels one below the other, their
// inputs joined to one common port, with the common-port line and, for a balanced design, the
// lower rail (see export_distributed.h).
#include <algorithm>

#include "host/element_frame.h"
#include "host/export_distributed.h"
#include "host/export_state.h"
#include "host/layout_measures.h"
#include "host/wiring.h"

namespace calvera::host {
namespace {

constexpr int port_kind = 7, ground_kind = 8, line_kind = 17;

double d(long double v) { return static_cast<double>(v); }

// Compensating parts at the common port: `parcomp`, except a "Diplexer 1" without band width.
bool junction_parts(const transline& leg1) {
    return leg1.parcomp && !(leg1.param.diplex && leg1.param.bw == 0);
}

// The symbol height of entry (i, j) of the common-port stub table; row 0 and column 0 hold none.
int common_port_height(const transline& leg1, int i, int j) {
    if (i == 0 || j == 0) return 0;
    const tstub& s = leg1.dstub[i][j];
    // An empty entry adds no height, so the caller can sum two rows without testing them: a
    // distributed stub above an empty entry gives 1000 + 0.
    if (!s.stubval) return 0;
    if (!s.stublump) return 1000;
    int offset = 0, span = 0;
    // A lumped stub is as tall as its symbol, which depends on its form and its parasitics; only
    // the span is used, not the offset.
    element_pin_offsets(s.stublshort ? 3 : 2, 0, s.stubsizq, s.stubRser, s.stubRpar, s.stubsizXr, offset, span);
    return span;
}

bool third_placed(const transline& leg1, const transline& leg3) {
    return leg1.param.diplex2 && leg3.param.dipmid;
}

}  // namespace

// Works out every position before anything is drawn, so that the wires, the ports and the legs
// agree on the same coordinates. Channel 1 starts at y = 0 and larger y lies further down.
multiplexer_plan plan_multiplexer(const transline& leg1, const transline& leg2, const transline& leg3) {
    multiplexer_plan m;
    const bool balanced = leg1.cbal != 0;
    const bool parts = junction_parts(leg1);
    const int d1 = assign_stub_rows(leg1), d2 = assign_stub_rows(leg2);
    m.y1 = 0;
    // Channel 2 must clear the rows of channel 1 and part of its own. With d1 = 3000 and d2 = 1500
    // this is 3500 before snapping; if the grid leaves that unchanged, y2 becomes 4500, or 6000
    // with Tsplit.
    int a = snap_to_grid(d1 + d2 / 3);
    if (third_placed(leg1, leg3)) {
        m.third = true;
        m.y3 = a;
        // A third channel sits between the other two and the common port takes its level; its rows
        // then push channel 2 further down.
        m.port_y = a;
        a += assign_stub_rows(leg3);
    }
    m.y2 = a + 1000 + (leg2.param.Tsplit ? 1500 : 0);
    int hA = 1000, hB = 1000;
    if (parts) {
        hA = common_port_height(leg1, 1, 1) + common_port_height(leg1, 2, 1);
        // Column 2 of the stub table counts only for diplex2. Otherwise hB keeps 1000, so hmax
        // cannot fall below that.
        if (leg1.param.diplex2) hB = common_port_height(leg1, 1, 2) + common_port_height(leg1, 2, 2);
    }
    const int hmax = std::max(hA, hB);
    if (m.third) {
        if (balanced) m.common_y = m.port_y + std::max(distributed_leg_height(leg3), hmax);
    } else if (balanced) {
        // The port and the lower rail are centred on the span from the top of channel 1 to the
        // bottom of channel 2. With y2 = 4500, a leg height of 2000 and hmax = 1000, the port lies
        // at 3250 - 500 = 2750 and the rail at 3750.
        m.port_y = (distributed_leg_height(leg2) + m.y1 + m.y2) / 2 - hmax / 2;
        m.common_y = m.port_y + hmax;
    } else {
        m.port_y = (m.y1 + m.y2) / 2;
    }
    // Halving can leave the grid, so both levels are snapped, and only after common_y has been
    // derived from the unsnapped port level.
    m.port_y = snap_to_grid(m.port_y);
    if (balanced) m.common_y = snap_to_grid(m.common_y);
    m.bottom1 = m.y1 + distributed_leg_height(leg1);
    m.bottom2 = m.y2 + distributed_leg_height(leg2);
    m.bottom3 = m.third ? m.y3 + distributed_leg_height(leg3) : 0;
    m.line = leg1.dseg[0].So != 0;
    // The common-port line takes x = 0 to 1000, and a balanced design carries both rails on to
    // 1400. A short feed starts 400 before the junction, so it begins at 1400 balanced, at 1000
    // unbalanced and at 0 without a line.
    m.junction_x = m.line ? (balanced ? 1800 : 1400) : 400;
    const bool long_feed = parts && (leg1.param.diplex ? leg1.dseg[1].So == 0 : leg1.dseg[2].So == 0);
    m.feed_from_x = m.junction_x - (long_feed ? 1400 : 400);
    m.leg_x = m.junction_x + 400;
    return m;
}

bool write_distributed_multiplexer(schematic& s, transline& leg1, transline& leg2, transline& leg3, int medium,
                                   const advanced_topology_flags& advanced, bool measured,
                                   const distributed_leg_writer& write_leg, const leg_gap_limits& gaps,
                                   bool& third) {
    // Cleared first, so a false return never reports a third channel.
    third = false;
    const ref<elements> es = s.elements();
    const ref<wires> ws = s.wires();
    if (!es || !ws) return false;
    const multiplexer_plan m = plan_multiplexer(leg1, leg2, leg3);
    third = m.third;
    const param& prm = leg1.param;
    const bool balanced = leg1.cbal != 0;
    const auto add = [&](int kind, int x, int y, std::initializer_list<std::pair<int, double>> values) {
        add_orvex_element(*es, *ws, element_request::of(kind, x, y, 1, values, prm));
    };
    const auto wire = [&](int x1, int y1, int x2, int y2) { add_orvex_wire(x1, y1, x2, y2, *ws); };

    // The source side: a balanced design that is measured has its lower rail grounded and one
    // port across both source resistances; otherwise a port per rail. A source given as a table
    // is the imported data set.
    double source = d(leg1.rg);
    if (balanced && measured) {
        add(ground_kind, 0, m.common_y, {{1, 0.0}});
        // The single port carries the sum of both resistances: 25 and 25 ohms make a 50 ohm port.
        source = d(leg1.rg + leg1.xbrg);
    }
    // The data set is used only when the source has a table and an imported name is recorded;
    // otherwise the port carries the plain resistance.
    if (leg1.ntabzs >= 0 && !host_export.orvex_port1_data_name.empty())
        add(port_kind, 0, m.port_y, {{1, 0.0}, {2, source}, {3, 1.0}, {4, 1.0}});
    else
        add(port_kind, 0, m.port_y, {{1, 0.0}, {2, source}});
    if (balanced && !measured) add(port_kind, 0, m.common_y, {{1, 0.0}, {2, d(leg1.xbrg)}});

    if (m.line) {
        const tseg& g = leg1.dseg[0];
        const int y = balanced ? (m.port_y + m.common_y) / 2 - 200 : m.port_y;
        add(line_kind, 0, y,
            {{1, prm.cutfr}, {2, d(g.So)}, {3, d(g.Lo)}, {4, d(g.Ro)}, {5, d(g.Co)}, {6, d(g.Go)},
             {7, balanced ? 4.0 : 0.0}});
        if (balanced) {
            // The four-terminal line has its pins 300 apart at x = 0 and x = 1000, and these wires
            // join them to the rails. For rails at 2750 and 3750 on a grid that keeps 3250, the
            // pins lie at 3050 and 3350.
            const int mid = snap_to_grid((m.port_y + m.common_y) / 2) - 200;
            wire(0, mid, 0, m.port_y);
            wire(1000, mid, 1000, m.port_y);
            wire(0, mid + 300, 0, m.common_y);
            wire(1000, mid + 300, 1000, m.common_y);
            wire(1000, m.port_y, 1400, m.port_y);
            wire(1000, m.common_y, 1400, m.common_y);
        }
    }
    wire(m.feed_from_x, m.port_y, m.junction_x, m.port_y);
    add_orvex_wire_vertical_first(m.junction_x, m.port_y, m.leg_x, m.y1, *ws);
    add_orvex_wire_vertical_first(m.junction_x, m.port_y, m.leg_x, m.y2, *ws);
    if (m.third) add_orvex_wire_vertical_first(m.junction_x, m.port_y, m.leg_x, m.y3, *ws);

    // Must be set before the legs are written, because the writer receives the leg records
    // themselves.
    for (transline* leg : {&leg3, &leg2, &leg1}) leg->orvex_discretes.leg_graphs = measured ? 1 : 0;
    // Calling an empty std::function would throw, so without a writer only the common-port side
    // and the joining wires are drawn.
    if (write_leg) {
        write_leg(s, leg1, m.leg_x, m.y1, false, medium, advanced.multiconductor, advanced.paired, gaps);
        write_leg(s, leg2, m.leg_x, m.y2, false, medium, advanced.multiconductor, advanced.paired, gaps);
        if (m.third) write_leg(s, leg3, m.leg_x, m.y3, false, medium, advanced.multiconductor, advanced.paired, gaps);
    }

    if (balanced) {
        // The lower rail turns down 300 to the left of the junction, which keeps its vertical run
        // off the upper rail's. With the junction at 1800 it starts at 1400 and descends at 1500,
        // then runs to the bottom of each channel.
        wire(m.junction_x - 400, m.common_y, m.junction_x - 300, m.common_y);
        add_orvex_wire_vertical_first(m.junction_x - 300, m.common_y, m.leg_x, m.bottom1, *ws);
        add_orvex_wire_vertical_first(m.junction_x - 300, m.common_y, m.leg_x, m.bottom2, *ws);
        if (m.third) add_orvex_wire_vertical_first(m.junction_x - 300, m.common_y, m.leg_x, m.bottom3, *ws);
    }
    return true;
}

}  // namespace calvera::host
