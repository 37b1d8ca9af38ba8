// The frame of the lumped SPICE netlist: title, source and source resistors, analysis, plot
// and transient cards.

#include "export/lumped_netlist.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "design/axis_scaling.h"
#include "design/graph_records.h"

namespace {

constexpr double hz_divisor = 6.283185307179586;  // 2 pi

std::string text(const char* fmt, auto... args)
{
    const int n = std::snprintf(nullptr, 0, fmt, args...);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    std::snprintf(out.data(), out.size(), fmt, args...);
    out.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return out;
}

struct plot_limits {
    double top[data::axes] = {};
    double bottom[data::axes] = {};
    int div[data::axes] = {};
};

}  // namespace

void write_netlist_analysis(const circuit& c, const netlist_graph_range& range,
                            std::vector<std::string>& lines)
{
    lines.clear();
    const int P = c.param.sigdig;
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
    const double cutfr = c.param.cutfr;
    const double rise = 1.0 / (1000.0 * cutfr);
    int lower_rail_return = 0;
    if (c.src == 'I') {
        const long double I = c.rg == 0.0L ? 1.0L / c.rl : (c.rg + c.rl) / (c.rg * c.rl);
        // The source drives its current into node 1: SPICE current flows from the first node
        // through the source to the second.
        lines.push_back(text("I1 0 1 AC %.*G", P, static_cast<double>(I)));
        if (cutfr < 1e4)
            lines.push_back(text("*I1 0 1 PULSE 0 %.*G 0 0 0", P, static_cast<double>(I)));
        else
            lines.push_back(text("*I1 0 1 PULSE 0 %.*G 0 %.4G 0", P, static_cast<double>(I), rise));
        if (c.rg != 0.0L)
            lines.push_back(text("R%d 1 0 %.*G", c.desig[0], P, static_cast<double>(c.rg)));
    } else {
        lines.emplace_back("V1 1 0 AC 1");
        if (cutfr < 1e4)
            lines.emplace_back("*V1 1 0 PULSE 0 1 0 0 0");
        else
            lines.push_back(text("*V1 1 0 PULSE 0 1 0 %.4G 0", rise));
        if (c.rg != 0.0L) {
            if (c.ntabzs < 0)
                lines.push_back(text("R%d 1 2 %.*G", c.desig[0], P, static_cast<double>(c.rg)));
            else
                lines.push_back(
                    text("R%d 1 2 %s", c.desig[0], c.termination_table_text(0).c_str()));
            node = top = 2;
            if (c.cbal && c.brg != 0.0L) {
                if (c.ntabzs < 0)
                    lines.push_back(
                        text("R%d 0 3 %.*G", c.bdesig[0], P, static_cast<double>(c.brg)));
                else
                    lines.push_back(
                        text("R%d 0 3 %s", c.bdesig[0], c.termination_table_text(0).c_str()));
                lower = 3;
                lower_rail_return = 3;
            }
        }
    }

    write_lumped_elements(c, lines, lower, node, top, lower_rail_return);

    lines.emplace_back("*");
    lines.push_back(text(".AC DEC 200 %.*G %.*G", P, range.Minf / hz_divisor, P, range.Maxf / hz_divisor));

    if (!c.param.diplex && !c.param.diplex2) {
        // Plot ranges from one default graph record: the time curve first, then the
        // magnitude, phase and delay curves, with the frozen graph limits in force.
        auto record = std::make_unique<data>();
        plot_limits time_limits;
        scale_graph_axis(*record, 0, time_limits.top, time_limits.bottom, time_limits.div, true);
        plot_limits freq;
        for (int k = 0; k < 3; ++k)
            scale_graph_axis(*record, k, freq.top, freq.bottom, freq.div, true);

        const int n = std::clamp<int>(c.nele, 0, circuit::max_elements);
        bool name_load = c.cbal != 0;
        for (int i = 1; i <= n && !name_load; ++i)
            name_load = c.lbal[i] && c.ori[i] == circuit::series;
        const double step = (range.Maxt - range.Mint) * 0.005;
        if (name_load) {
            const std::string load = text("R%d", c.desig[n + 1]);
            const char* name = load.c_str();
            lines.push_back(text(".PLOT AC VDB(%s) %G %G", name, freq.bottom[0], freq.top[0]));
            lines.push_back(text(".PLOT AC VP(%s) %G %G", name, freq.bottom[1], freq.top[1]));
            lines.push_back(text(".PLOT AC VG(%s) %G %G", name, freq.bottom[2], freq.top[2]));
            lines.push_back(text(".TRAN  %G %G %G", step, range.Maxt, range.Mint));
            lines.push_back(text(".PLOT TRAN V(%s) %G %G", name, time_limits.bottom[0],
                                 time_limits.top[0]));
        } else {
            lines.push_back(text(".PLOT AC VDB(%d) %G %G", node, freq.bottom[0], freq.top[0]));
            lines.push_back(text(".PLOT AC VP(%d) %G %G", node, freq.bottom[1], freq.top[1]));
            lines.push_back(text(".PLOT AC VG(%d) %G %G", node, freq.bottom[2], freq.top[2]));
            lines.push_back(text(".TRAN  %G %G %G", step, range.Maxt, range.Mint));
            lines.push_back(
                text(".PLOT TRAN V(%d) %G %G", node, time_limits.bottom[0], time_limits.top[0]));
        }
    }
    lines.emplace_back(".END");
}
