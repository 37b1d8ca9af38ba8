#include "export/layout_export.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "circuit/lines/coupled_design.h"
#include "circuit/lines/coupled_layout.h"
#include "circuit/lines/geometry_check.h"
#include "circuit/lines/records.h"
#include "circuit/open_load.h"
#include "export/dxf_layout.h"
#include "export/netlist_text.h"
#include "circuit/lines/layout_columns.h"
#include "numeric/notice.h"
#include "platform/atomic_file.h"

namespace calvera::layout {

namespace {

layout_refusal invalid_geometry()
{
    return {"NOTICE!", "One or More Segments or Stubs are Invalid",
            "Set your desired minimumn and maximum geometries and try again."};
}

// Shows a refusal's notice; true when there was one.
bool refused(const std::optional<layout_refusal>& r)
{
    if (!r) return false;
    show_notice(r->title, r->line1, r->line2);
    return true;
}

// The medium word of the ideal-capacitance notice; a medium the list does not name (no
// medium, or a kind above 6) is called a line.
const char* parallel_capacitance_line(int kind)
{
    switch (kind) {
    case 1:
    case 6: return "Filter Contains Ideal Capacitance in Parallel With a Stripline Segment";
    case 2:
    case 3: return "Filter Contains Ideal Capacitance in Parallel With a Microstrip Segment";
    case 4:
    case 5: return "Filter Contains Ideal Capacitance in Parallel With a Suspended Segment";
    default: return "Filter Contains Ideal Capacitance in Parallel With a Line Segment";
    }
}

// A filter without positions has no layout to export.
bool empty_filter_refused(const transline& t)
{
    if (t.Ns >= 0) return false;
    show_notice("NOTICE!", "There is No Filter to Export", "Design a distributed filter and try again.");
    return true;
}

// A line between two stubs shorter than the pieces of it their junctions keep (between the
// stubs' edges and the junctions' reference planes) cannot be drawn: the layout would not be
// the analysed filter.
std::optional<layout_refusal> junction_overlap(const transline& t)
{
    double share = 0;
    const int i = first_overlapping_line(t, &share);
    if (i < 0) return std::nullopt;
    const double So = static_cast<double>(t.seg[i].So);
    return layout_refusal{"NOTICE!", "Stubs Too Wide for the Line Between Them",
                          netlist_text("A %.4g mm line joins stubs whose junctions take %.4g mm of it: "
                                       "narrow the stubs or lengthen the line and try again.",
                                       So * 1e3, share * 1e3)};
}

// A strip narrower than can be made (the page's Min Width, or the default without one) is no
// layout to hand to a board house: the notice gives the figure and the way to a wider strip.
std::optional<layout_refusal> narrow_strip(const transline& t)
{
    const geometry_fault g = first_narrow_strip(t);
    if (!g) return std::nullopt;
    const std::string line1 = netlist_text("A %.4g um %s Is Too Narrow to Make", static_cast<double>(g.value) * 1e6,
                                           g.gap ? "Gap" : g.stub ? "Stub" : "Line");
    if (is_coupled_form(t.topology_kind)) {
        // The narrowest strips and gaps of a coupled band pass are its tightest couplings'.
        return layout_refusal{
            "NOTICE!", line1,
            netlist_text("The narrowest %s this layout is written with is %.4g um: reduce the band width "
                         "or choose another topology, or set %s and Apply Limits, and synthesize again.",
                         g.gap ? "gap" : "strip", static_cast<double>(g.limit) * 1e6, g.gap ? "Min Gap" : "Min Width")};
    }
    if (g.gap)
        // A notch resonator's gap: its coupling to the through line.
        return layout_refusal{"NOTICE!", line1,
                              netlist_text("The narrowest gap this layout is written with is %.4g um: reduce the band "
                                           "width or the order, or lower Min Gap, and synthesize again.",
                                           static_cast<double>(g.limit) * 1e6)};
    return layout_refusal{"NOTICE!", line1,
                          netlist_text("The narrowest strip this layout is written with is %.4g um: set Min Width "
                                       "and Apply Limits, or lower the line impedance, and synthesize again.",
                                       static_cast<double>(g.limit) * 1e6)};
}

}  // namespace

bool layout_dimensions_valid(const transline& t)
{
    const int Ns = last_position(t);
    for (int a = 0; a <= Ns; ++a) {
        const tseg& g = t.seg[a];
        // A line of negative length cannot be drawn, whether or not it is marked present.
        if (!g.lump && g.So < 0) return false;
        if (!g.lump && g.So > 0 && (g.segWid <= 0 || (g.iport != 0 && g.segGap <= 0))) return false;
        for (int row = 1; row <= 8; ++row) {
            const tstub& s = t.stub[row][a];
            if (s.stubval && !s.stublump && (s.stubWid <= 0 || s.stubSo < 0)) return false;
        }
    }
    return true;
}

std::optional<layout_refusal> layout_geometry_refusal(const transline& t)
{
    if (!layout_dimensions_valid(t)) return invalid_geometry();
    if (auto r = junction_overlap(t)) return r;
    return narrow_strip(t);
}

bool check_dxf_export(const transline& t)
{
    if (empty_filter_refused(t)) return true;
    return refused(layout_geometry_refusal(t));
}

bool check_sonnet_export(const transline& t)
{
    if (empty_filter_refused(t)) return true;
    if (t.topology_kind == static_cast<int>(coupled_topology::combline)) {
        show_notice("NOTICE!", "A Combline Filter's Resonators Are Loaded by Lumped Capacitors",
                    "They are not written to Sonnet projects: export the DXF layout instead.");
        return true;
    }
    if (is_coupled_form(t.topology_kind) && refused(narrow_strip(t))) return true;
    const int Ns = last_position(t);
    if (t.topology_kind == 0) {
        for (int i = 0; i <= Ns; ++i) {
            const tseg& g = t.seg[i];
            if (g.segtximp != 0 && g.So != 0 && g.segtc != 0) {
                show_notice("NOTICE!", parallel_capacitance_line(t.tsub.tsubtype),
                            "This Topology is Not Supported by Sonnet");
                return true;
            }
        }
        for (int i = 0; i <= Ns; ++i) {
            const tseg& g = t.seg[i];
            if (g.lump && g.lind && g.lcap && g.lumppar && g.iport == 0) {
                show_notice("NOTICE!", "Parallel lumped elements exist",
                            "Sonnet does not support parallel lumped elements at this time");
                return true;
            }
        }
        if (refused(layout_geometry_refusal(t))) return true;
    }
    if (t.rg == 0 || calvera::loads::taken_as_open_load(t.rg, t.rl)) {
        show_notice("NOTICE!", "Sonnet Exports Require Finite Source and Load Resistance");
        return true;
    }
    return false;
}

std::string propose_layout_file_name(const std::filesystem::path& folder, const std::string& prefix,
                                     const std::string& ext)
{
    for (int n = 1; n <= 10000; ++n) {
        const std::string name = prefix + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(folder / (name + "." + ext), ec)) return name;
    }
    return {};
}

chosen_layout_file split_chosen_file(const std::filesystem::path& chosen)
{
    chosen_layout_file c;
    c.folder = chosen.parent_path();
    c.base = chosen.filename().string();
    if (c.base.size() > 4 && c.base.compare(c.base.size() - 4, 4, ".son") == 0) c.base.resize(c.base.size() - 4);
    return c;
}

void export_layout_file(transline& line, layout_save_dialog& dialog, const layout_export_environment& environment)
{
    const std::string ext = dialog.default_ext();
    const bool sonnet = ext == "son";
    if (!sonnet && ext != "dxf") return;
    if (sonnet ? check_sonnet_export(line) : check_dxf_export(line)) return;

    const std::string name = propose_layout_file_name(dialog.initial_dir(), sonnet ? sonnet_name_prefix : dxf_name_prefix, ext);
    if (!name.empty()) dialog.set_file_name(name);
    if (!dialog.execute()) return;

    const std::filesystem::path chosen = dialog.file_name();
    const chosen_layout_file parts = split_chosen_file(chosen);
    std::string failure;
    if (sonnet) {
        failure = write_sonnet_project(line, chosen, environment.sonnet, false);
    } else {
        failure = platform::write_file_atomically(chosen.string(), write_dxf_layout(line));
    }
    if (!failure.empty()) {
        show_notice("NOTICE!", sonnet ? "The Sonnet Project Was Not Written" : "The DXF File Was Not Written", failure);
        return;
    }

    // The folder is remembered as text, exactly as chosen, without a separator at its end.
    std::string folder = parts.folder.string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!folder.empty()) {
        if (!environment.settings_folder.empty())
            platform::write_file_atomically(
                (environment.settings_folder / (sonnet ? sonnet_folder_memory : dxf_folder_memory)).string(), folder);
        dialog.set_initial_dir(folder);
    }
}

}  // namespace calvera::layout
