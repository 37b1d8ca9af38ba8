#pragma once
// "Append to Tavik" for a distributed (transmission-line) filter: the frame of the export.
//
// The export screens leg 1 for the advanced topology (multiconductor stubs) and tells the user
// when it cannot have it, connects to the host, reads the project's unit factors, adds the
// schematic with its own frequency list, imports data-defined terminations, names the EM
// document, places the EM box (EXTRACT and STACKUP blocks) for a physical medium, fixes the via
// name, adds the graphs, places a multiplexer's channels around their common port or writes the
// single filter, adds the optimisation goals, and closes: the schematic's window comes forward
// and, when asked, the host simulates.
//
// Each leg is drawn by a leg writer handed in by the caller. A design the export would draw no
// line or stub of (a coupled-line or resonator topology of a single filter), and a leg whose
// layout cannot be drawn or made as analysed (the layout exports' own check), are refused
// before the host is reached.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "circuit/lines/records.h"
#include "export/layout_export.h"
#include "host/export_result.h"
#include "host/export_shared.h"
#include "host/leg_writer.h"
#include "host/object_model.h"

namespace calvera::host {

// The main window's values the distributed export reads when it starts.
struct distributed_export_settings {
    sweep_settings sweep;   // analysis range (rad/s), its point count, "Log", "Standard Pass Band Atten"
    int multi_points = 100;  // the multi-conductor analysis's point count
    leg_gap_limits gaps;     // the line page's gap limits in effect (metres, 0 none)
};
distributed_export_settings current_distributed_export_settings();

// Writes one leg into the schematic with its left end at (x, y): the schematic, the leg, x, y,
// whether the input end (source port, feed line and step) is drawn, the export medium, the
// two advanced-topology forms and the gap limits in effect. Its result is not looked at.
using distributed_leg_writer =
    std::function<bool(schematic& s, transline& leg, int x, int y, bool input_end, int medium, bool multiconductor,
                       bool paired, const leg_gap_limits& gaps)>;

// ---- the advanced-topology screening -----------------------------------------------------------

struct advanced_topology_flags {
    bool candidate = false;       // asked for, and leg 1's class, medium and topology allow it
    bool multiconductor = false;  // first form: each stub drawn with multiconductor sections
    bool paired = false;          // second form: stubs that meet without a line, or split stubs
    bool blocked = false;         // a position the advanced topology cannot carry
    int row1_count = 0;           // positions 0 to Ns with a row-1 stub
    bool in_use() const { return multiconductor || paired; }
    bool operator==(const advanced_topology_flags&) const = default;
};

// The screening of leg 1 before the host is reached: sets host_export's equal-stub flag,
// empties the length expression, fills its split-stub state, then shows at most one notice
// ("Advanced Topology Not Supported ...") and applies the one-stub rule. Changes no leg.
advanced_topology_flags screen_advanced_topology(const transline& leg1);

// ---- the schematic and its frequency list --------------------------------------------------------

// The number of steps of the schematic's frequency list: the multi-conductor count for a
// coupled topology or the advanced topology, else the analysis count; the EM point count when
// an EM simulator other than Sonnet is chosen.
int distributed_point_count(const transline& leg1, bool advanced, const distributed_export_settings& settings);

// The EM document's name in double quotes: the schematic's name and the suffix of the EM
// simulator code (" Sonnet EM Port Tune" for a port-tuning export).
std::string distributed_em_document_ref(const std::string& schematic_name, const orvex_discretes& options);

// ---- the EM box ----------------------------------------------------------------------------------

// The box and cell grid the EXTRACT block carries (metres).
struct em_grid {
    long long cells_x = 1, cells_y = 1;
    double cell_x = 1, cell_y = 1;
    double box_x = 1, box_y = 1;
    double buffer = 1;  // the larger of the two buffers
    bool operator==(const em_grid&) const = default;
};
// The grid from the computed box (cells, cell sizes, box, buffers) with the page's "Set Num.
// Cells:", "Set Cell Size:" and "Set Box Size:" applied.
em_grid apply_em_grid_settings(em_grid computed, double buffer_x, double buffer_y, const orvex_discretes& o);

// ---- the multiplexer layout ----------------------------------------------------------------------

struct multiplexer_plan {
    int y1 = 0, y2 = 0, y3 = 0;     // the legs' main lines
    bool third = false;             // leg 3 is placed
    int port_y = 0;                 // the port rail
    int common_y = 1000;            // the lower rail (balanced designs)
    int junction_x = 400, leg_x = 800;
    int feed_from_x = 0;            // the feed wire runs from here to the junction on the port rail
    bool line = false;              // the common-port line is placed
    int bottom1 = 0, bottom2 = 0, bottom3 = 0;
    bool operator==(const multiplexer_plan&) const = default;
};
// Where the ports, the common-port line, the junction and the legs go.
multiplexer_plan plan_multiplexer(const transline& leg1, const transline& leg2, const transline& leg3);

// Places the ports, the common-port line and the junction wires, marks every leg measured when
// any is, writes each channel without its input end and joins a balanced design's lower rail.
// `measured`: some leg gets graphs. False, with nothing placed, when the schematic gives no
// element or wire collection; `third` says whether a third leg was placed.
bool write_distributed_multiplexer(schematic& s, transline& leg1, transline& leg2, transline& leg3, int medium,
                                   const advanced_topology_flags& advanced, bool measured,
                                   const distributed_leg_writer& write_leg, const leg_gap_limits& gaps, bool& third);

// ---- the goals -----------------------------------------------------------------------------------

// The bands of a single filter's goals (hertz) and the flags that choose the goal kinds.
struct goal_bands {
    std::vector<double> pass_lo, pass_hi, stop_lo, stop_hi;
    bool ratio_edge = false;  // Butterworth or Chebyshev I band edges moved by the band ratio
    bool roll_off = false;    // Butterworth or Chebyshev I without zeros: roll-off goals only
    bool shaped = false;      // Chebyshev II, Hourglass or elliptic without zeros: transition goals
    bool stop_band = false;   // Chebyshev II, Hourglass or elliptic: stop-band goals
    bool operator==(const goal_bands&) const = default;
};
goal_bands distributed_goal_bands(const param& p, bool standard_cut, bool log);

// The pass level L (dB) of the goals: the multiplexer rule, or the single-filter rule with the
// band-ratio edges.
double distributed_goal_level(const param& p, bool multiplexer, bool ratio_edge);

// The goals of leg 1's design when "Include Optimization Goals" is ticked; `third` says the
// multiplexer placed a third leg.
void add_distributed_goals(project& proj, schematic& s, const transline& leg1, bool third,
                           const distributed_export_settings& settings);

// ---- the layout, the process and the EM extraction (single filters) ----------------------------

// What the layout set-up leaves for the extraction set-up: the schematic's layout (none when the
// host has no layout) and the number of line types right after "Pellarin Line Type" was added
// (-1 when it was not).
struct distributed_layout_state {
    ref<layout> lay;
    int line_type_count = -1;
};
// The layout's options 5 and 9 (off for low-pass designs and coupled-topology codes 1, 4 and 7),
// the direction flags of the "GMCLIN"/"GM2CLIN" cells, the layer stack "ML_LINE_1" and the
// material "Thick Metal" (added once per project), the layout view when "Show Layout" is ticked,
// and on a physical medium the line type "Pellarin Line Type", the via stack, the via materials
// and the EM layer mapping "PellarinExtract" (replaced at every export).
distributed_layout_state set_up_distributed_layout(project& proj, schematic& s, const transline& leg1);
// On a physical medium: "ExtractModelType" 1 and the line type on every element the layout
// draws (ports, EM blocks and substrates excepted, and gaps in a port-tuning export), the
// port-tuning marker, the Zentrix or Sonnet structure's settings (Sonnet's measurements and goals
// moved to its extraction document), and the reduction of a port-tuning schematic to its
// substrate; then, whatever the medium, the layout's first window comes forward.
void set_up_distributed_extraction(project& proj, schematic& s, const transline& leg1,
                                   const distributed_layout_state& st);

// ---- the export ----------------------------------------------------------------------------------

// The refusal of the first leg the export would draw (leg 1; a multiplexer's legs 2 and, when it
// is placed, 3) whose layout cannot be drawn or made as analysed, on a physical medium: the
// layout exports' own check (calvera::layout::layout_geometry_refusal) with its notice; none otherwise.
std::optional<calvera::layout::layout_refusal> distributed_layout_refusal(const transline& leg1, const transline& leg2,
                                                                 const transline& leg3);

// The export of legs 1 to 3 (a single filter passes leg 1 three times) on `medium` (leg 1's
// medium kind). leg_in_error for a leg 1 marked in error, not_exportable for a single filter of
// a coupled-line or resonator topology or for a leg whose layout is refused
// (distributed_layout_refusal), all before the host is reached; no_host when no host
// project answers; built otherwise.
export_result export_distributed_to_orvex(transline& leg1, transline& leg2, transline& leg3, int medium,
                                          bool simulate, const distributed_export_settings& settings,
                                          const distributed_leg_writer& write_leg);

// The distributed export as "Append to Tavik" runs it: the legs drawn by the leg writer, the
// main window's values read as the export starts.
export_result run_distributed_export(transline& leg1, transline& leg2, transline& leg3, int medium, bool simulate);

}  // namespace calvera::host
