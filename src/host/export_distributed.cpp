// The distributed export frame (see the header): the screening, the schematic with its
// frequency list and data files, the EM blocks, the via name, the graphs, the single filter's
// leg and the closing steps. The multiplexer layout and the goals have files of their own.
#include "host/export_distributed.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "design/main_values.h"
#include "export/layout_export.h"
#include "export/sonnet_project.h"
#include "host/connection.h"
#include "host/element_frame.h"
#include "host/export_rules.h"
#include "host/export_state.h"
#include "host/graphs.h"
#include "host/leg_writer.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"

namespace calvera::host {
namespace {

// Carries a distributed filter's export from the refusal checks to the optional simulation.
// export_distributed_to_orvex first turns away legs it cannot draw, then screens leg 1 for the
// advanced topology, and only then opens the host project, so a refusal leaves the host untouched.
// The screening's flags choose the point count and the form in which the legs are drawn, while its
// split-stub details travel through the shared host_export state. That state also carries the
// schematic, document, via and port data names, which are set before the leg, goal and extraction
// steps run. Multiplexers and single filters part ways once the graphs are made.
constexpr int extract_kind = 50, stackup_kind = 51;

// The port-tuning export (first step of a two-step Sonnet export with co-calibrated ports) and
// its flag that leaves the leg's positions out.
bool port_tuning(const orvex_discretes& o) { return o.cocal_ports != 0; }
bool skip_positions(const orvex_discretes& o) { return o.cocal_ports_b != 0; }

// The last position the screening reads: the tables end one past it.
int last_screened_position(const transline& t) { return std::min(t.Ns, transline::positions - 2); }

bool single_band(const param& p) { return p.lopas || p.hipas || p.bpass || p.bstop; }

// The candidate, its scan of the positions and the split-stub state.
advanced_topology_flags scan_advanced_topology(const transline& t) {
    const param& p = t.param;
    const int ns = last_screened_position(t);
    advanced_topology_flags f;
    f.candidate = t.orvex_discretes.TavikAdvanced && single_band(p) && !p.Tcoup && t.tsub.tsubtype != 0 &&
                  t.topology_kind == 0;
    // The later tests hang on this flag: for a leg that is no candidate it starts false, and only
    // the row-1 count below still runs.
    f.multiconductor = f.candidate;
    // Position 0 counts too, so Ns = 3 with a stub at each position gives 4. The one-stub rule in
    // screen_advanced_topology reads the result.
    for (int i = 0; i <= ns; ++i)
        if (t.stub[1][i].stubval) ++f.row1_count;
    // A later position without a row-1 stub, a lumped row-1 stub, a lumped segment of some
    // length or any stub of rows 2 to 8 rules the form out.
    for (int i = 0; f.multiconductor && i <= ns; ++i) {
        const tstub& s1 = t.stub[1][i];
        // Position 0 may lack a row-1 stub or have a lumped one; from position 1 on either blocks.
        // A lumped segment blocks at any position, but only where So is not 0.
        bool blocked = (i >= 1 && (!s1.stubval || s1.stublump)) || (t.seg[i].So != 0 && t.seg[i].lump);
        for (int r = 2; r < transline::stub_rows; ++r) blocked = blocked || t.stub[r][i].stubval;
        if (blocked) {
            // Clearing the flag ends the loop at the first obstacle and also skips both tests
            // below, so a blocked leg never gets the paired form.
            f.multiconductor = false;
            f.blocked = true;
        }
    }
    distributed_split_state split;
    // The full Ns is kept here, although the loops stop at the clipped ns.
    split.section_count = t.Ns;
    if (f.multiconductor) {
        for (int i = 1; i <= ns; ++i) {
            // The first position with So of 0 and no split mark switches the leg from the first
            // form to the paired one. With So 0 and mark 0 first met at position 2, stubs 2 and 3
            // are compared and the search ends.
            if (t.seg[i].So != 0 || t.stub[1][i].stubisplit != 0) continue;
            f.multiconductor = false;
            f.paired = true;
            // Reading i + 1 stays inside the tables because ns is at most positions - 2.
            split.pair_ends_differ = t.stub[1][i].stublshort != t.stub[1][i + 1].stublshort;
            break;
        }
    }
    if (f.multiconductor && !f.paired) {
        for (int i = 1; i <= ns; ++i) {
            // Marks 0, 0, -1, 0 give one split stub, three unsplit ones and two stubs before the
            // split. Any mark other than -1 counts as unsplit, but only a 0 counts as standing
            // before the split.
            const int mark = t.stub[1][i].stubisplit;
            if (mark == -1) ++split.split_stub_count;
            else ++split.unsplit_count;
            if (split.split_stub_count == 0 && mark == 0) ++split.stubs_before_split;
        }
        // Two or more split stubs need the paired form, so the two forms are never set together.
        if (split.split_stub_count > 1) {
            f.multiconductor = false;
            f.paired = true;
            split.split_pairs = true;
        }
        // A lone split stub is handled as an ordinary one: its count goes back to 0 and the first
        // form stays. stubs_before_split keeps its value.
        if (split.split_stub_count == 1) {
            split.split_stub_count = 0;
            split.split_pairs = false;
            f.paired = false;
        }
        // This test has to come last, since it overrules the choice above: marks -1, -1, 0 first
        // select the paired form, then the single unsplit stub withdraws the whole request. No
        // notice follows, because neither blocked nor paired is set.
        if (split.unsplit_count == 1) {
            f.candidate = f.multiconductor = f.paired = false;
            split.split_pairs = false;
        }
    }
    // Stored whatever the outcome, so the split state of an earlier export does not linger.
    host_export.orvex_split_stubs = split;
    return f;
}

// The two blocks of the EM extraction at the schematic's left: the box and grid, and the
// substrate's layer stack.
void write_em_blocks(schematic& s, const transline& leg1, const distributed_export_settings& settings) {
    const ref<elements> es = s.elements();
    if (!es) return;
    const ref<wires> ws = s.wires();
    if (!ws) return;
    // The box computation stores its cell sizes into the leg: it runs on a copy.
    const auto copy = std::make_unique<transline>(leg1);
    // The box is sized for the top of the analysis range.
    const ::calvera::layout::sonnet_box box = ::calvera::layout::compute_sonnet_box(*copy, settings.sweep.maxf);
    em_grid computed;
    computed.cells_x = box.nx;
    computed.cells_y = box.ny;
    computed.cell_x = box.cell_x;
    computed.cell_y = box.cell_y;
    computed.box_x = box.box_x;
    computed.box_y = box.box_y;
    const orvex_discretes& o = leg1.orvex_discretes;
    const em_grid g = apply_em_grid_settings(computed, box.margin_x, box.margin_y, o);
    // The blocks land at x = -5600 for a coupled topology and at -3800 otherwise.
    const int x = (leg1.topology_kind != 0 ? -4100 : -2300) - 1500;
    // The code goes into two parameters: Sonnet's 10 is written as 1 in parameter 5 but stays 10
    // in parameter 9, while other codes are the same in both.
    const int code = o.TavikEManalysis;
    add_orvex_element(*es, *ws,
                      element_request::of(extract_kind, x, 1500, 1,
                                          {{1, 0.0},
                                           {2, g.cell_x},
                                           {3, g.cell_y},
                                           {4, g.buffer},
                                           {5, code == 10 ? 1.0 : static_cast<double>(code)},
                                           {6, g.box_x},
                                           {7, g.box_y},
                                           {8, static_cast<double>(o.shape_options)},
                                           {9, static_cast<double>(code)}},
                                          leg1.param));
    const tsub& sub = leg1.tsub;
    const auto d = [](long double v) { return static_cast<double>(v); };
    add_orvex_element(*es, *ws,
                      element_request::of(stackup_kind, x, 2500, 1,
                                          {{1, 0.0},
                                           {2, static_cast<double>(sub.tsubtype)},
                                           {3, d(sub.tsubh)},
                                           {4, d(sub.tsubs)},
                                           {5, d(sub.tsubh2)},
                                           {6, d(sub.tsuber)},
                                           {7, d(sub.tsubtand)},
                                           {8, d(sub.tsubt)},
                                           {9, d(sub.tsubrho)},
                                           {10, static_cast<double>(sub.tsubrhosel)}},
                                          leg1.param));
}

// Imports a termination table of leg 1 as "<name> Port 1 Data" (source) or "Port 2 Data".
void import_line_termination(project& p, const transline& leg1, bool source, const std::string& asked,
                             const sweep_settings& range) {
    const ref<data_files> files = p.data_files();
    if (!files) return;
    const std::string text = text_written_by([&](std::FILE* f) {
        return write_transline_z_file(f, leg1, source, z_file_range{range.minf, range.maxf});
    });
    // The data file is named after the schematic name that was asked for, not the one read back
    // from the host.
    const std::string imported =
        import_orvex_data_text(*files, asked + (source ? " Port 1 Data" : " Port 2 Data"), text);
    // An empty result leaves the previously stored name in place.
    if (!imported.empty()) (source ? host_export.orvex_port1_data_name : host_export.orvex_port2_data_name) = imported;
}

}  // namespace

// Copies the main window's values once, so the whole export works from one consistent set.
distributed_export_settings current_distributed_export_settings() {
    distributed_export_settings s;
    s.sweep = current_sweep_settings();
    s.multi_points = ::reduced_points;
    // The limits "Apply Limits" enforces: 0 with the box off, on "RGLC" and for an empty limit.
    s.gaps = {static_cast<double>(::applied_limits[2]), static_cast<double>(::applied_limits[3])};
    return s;
}

advanced_topology_flags screen_advanced_topology(const transline& leg1) {
    // Both values live in host_export beyond a single export, so they are reset before any test
    // can return a different outcome.
    host_export.orvex_equal_stub_ok = true;
    host_export.orvex_length_expression.clear();
    advanced_topology_flags f = scan_advanced_topology(leg1);
    const param& p = leg1.param;
    // Withdraws the request but leaves blocked and row1_count as the scan found them.
    const auto drop = [&f] { f.candidate = f.multiconductor = f.paired = false; };
    if (f.blocked && f.candidate) {
        show_notice("NOTICE!", "Advanced Topology Not Supported for Lumped Stubs or Segments",
                    "Unlump all stubs and segments and try again.");
        drop();
    } else if (p.bpass && leg1.equcheck && !p.Tcoup && (leg1.has_flagged_stubs() || leg1.lmod)) {
        // Cleared for every such band-pass filter, even when no notice follows. Only the paired
        // form is given up here; the first form stays available.
        host_export.orvex_equal_stub_ok = false;
        if (f.paired) {
            show_notice("NOTICE!", "Advanced Topology Not Supported for Modified Equal Stub Band Pass Filters",
                        "Apply the Unmodified Filter, or Uncheck the \"Equal Stub\" Check box to Obtain the "
                        "Advanced Topology");
            drop();
        }
    }
    // Either form needs at least two row-1 stubs. The candidate flag is left alone, and in_use()
    // turns false.
    if (f.row1_count <= 1) f.multiconductor = f.paired = false;
    return f;
}

int distributed_point_count(const transline& leg1, bool advanced, const distributed_export_settings& settings) {
    int n = leg1.topology_kind != 0 || advanced ? settings.multi_points : settings.sweep.points;
    const int code = leg1.orvex_discretes.TavikEManalysis;
    // The EM count overrides both others. With 201 analysis, 100 multi-conductor and 50 EM points,
    // a plain leg gets 201, an advanced one 100, and either gets 50 under code 5; code 10 changes
    // nothing.
    if (code > 0 && code != 10) n = leg1.orvex_discretes.TavikEMpoints;
    return n;
}

std::string distributed_em_document_ref(const std::string& schematic_name, const orvex_discretes& options) {
    // Port tuning wins over the simulator code, so the switch below is not reached.
    if (port_tuning(options)) return "\"" + schematic_name + " Sonnet EM Port Tune\"";
    const char* suffix = " Extract_Doc";
    // A schematic "A" with code 5 gives "A Zentrix_Extract_Doc" inside quotes; code 0 and unlisted
    // codes keep the plain suffix.
    switch (options.TavikEManalysis) {
        case 1: suffix = " Corvane_Extract_Doc"; break;
        case 5: suffix = " Zentrix_Extract_Doc"; break;
        case 10: suffix = " Sonnet_Extract_Doc"; break;
        case 100: suffix = " Choose_Extract_Doc"; break;
        default: break;
    }
    return "\"" + schematic_name + suffix + "\"";
}

// Cell counts are applied before cell sizes, so when both are ticked the sizes win. A count of 0
// leaves that axis as computed.
em_grid apply_em_grid_settings(em_grid g, double buffer_x, double buffer_y, const orvex_discretes& o) {
    if (o.SonCellNum) {
        if (o.SonXcellNum != 0) {
            g.cells_x = o.SonXcellNum;
            g.cell_x = g.box_x / static_cast<double>(g.cells_x);
        }
        if (o.SonYcellNum != 0) {
            g.cells_y = o.SonYcellNum;
            g.cell_y = g.box_y / static_cast<double>(g.cells_y);
        }
    }
    if (o.SonCellSiz) {
        g.cell_x = o.SonXcellSiz;
        g.cell_y = o.SonYcellSiz;
        // A size of 0 or less is not divided by; the axis keeps the count it had.
        if (g.cell_x > 0) g.cells_x = static_cast<long long>(round_nearest(g.box_x / g.cell_x));
        if (g.cell_y > 0) g.cells_y = static_cast<long long>(round_nearest(g.box_y / g.cell_y));
        // A cell far larger than the box rounds to 0 cells, and one is the least the division
        // below can take.
        g.cells_x = std::max<long long>(g.cells_x, 1);
        g.cells_y = std::max<long long>(g.cells_y, 1);
        // Whole cells rarely fill the box exactly, so one side gives way. A 10 mm box with 0.3 mm
        // cells holds 33: with the box size fixed the cells grow to about 0.303 mm, otherwise the
        // box shrinks to 9.9 mm.
        if (o.SonBoxSiz) {
            g.cell_x = g.box_x / static_cast<double>(g.cells_x);
            g.cell_y = g.box_y / static_cast<double>(g.cells_y);
        } else {
            g.box_x = static_cast<double>(g.cells_x) * g.cell_x;
            g.box_y = static_cast<double>(g.cells_y) * g.cell_y;
        }
    }
    g.buffer = std::max(buffer_x, buffer_y);
    return g;
}

std::optional<calvera::layout::layout_refusal> distributed_layout_refusal(const transline& leg1, const transline& leg2,
                                                                 const transline& leg3) {
    // An RLGC leg (no medium) is drawn as ideal lines and has no geometry to hold.
    const auto refusal = [](const transline& leg) -> std::optional<calvera::layout::layout_refusal> {
        if (leg.tsub.tsubtype == 0) return std::nullopt;
        return calvera::layout::layout_geometry_refusal(leg);
    };
    if (auto r = refusal(leg1)) return r;
    if (!is_multi_leg(leg1.param)) return std::nullopt;
    if (auto r = refusal(leg2)) return r;
    // Leg 3 is checked only if the layout plan places it, so an unused third leg cannot refuse the
    // export.
    if (plan_multiplexer(leg1, leg2, leg3).third) return refusal(leg3);
    return std::nullopt;
}

export_result export_distributed_to_orvex(transline& leg1, transline& leg2, transline& leg3, int medium,
                                          bool simulate, const distributed_export_settings& settings,
                                          const distributed_leg_writer& write_leg) {
    if (leg1.disperr) return export_result::leg_in_error();
    const bool multiplexer = is_multi_leg(leg1.param);
    // A single filter of a coupled-line or resonator topology would get no line or stub.
    if (!multiplexer && leg1.topology_kind != 0) {
        const export_notice n = coupled_topology_notice();
        return export_result::not_exportable(n.title, n.line1, n.line2);
    }
    // The host lays out what it is given: a leg whose geometry cannot be drawn or made as
    // analysed is refused with the layout exports' reason, before the host is reached.
    if (const std::optional<calvera::layout::layout_refusal> r = distributed_layout_refusal(leg1, leg2, leg3))
        return export_result::not_exportable(r->title, r->line1, r->line2);
    // Screened after the refusals, so a refused export shows no topology notice, and before the
    // host is opened.
    const advanced_topology_flags advanced = screen_advanced_topology(leg1);
    const ref<project> proj = open_export_project();
    if (!proj) return export_result::no_host();
    {
        const ref<schematics> list = proj->schematics();
        const orvex_discretes& o = leg1.orvex_discretes;
        const std::string asked = schematic_name_text(o);
        // With new_schematic off nothing is drawn, yet a requested simulation still runs on the
        // open project.
        const ref<schematic> s = list && o.new_schematic ? list->add(asked) : nullptr;
        if (s) {
            // The name is read back from the schematic, and the document reference below is built
            // from it.
            const std::string actual = s->name();
            host_export.last_distributed_schematic_name = actual;
            if (!o.Taviknofreq) {
                // Only this copy takes the adjusted point count; the graphs and goals still get
                // the caller's sweep.
                sweep_settings sweep = settings.sweep;
                sweep.points = distributed_point_count(leg1, advanced.in_use(), settings);
                write_schematic_sweep(*s, sweep);
            }
            if (leg1.lzmode && leg1.son_export_mode != 0)
                import_line_termination(*proj, leg1, false, asked, settings.sweep);
            if (leg1.ntabzs >= 0) import_line_termination(*proj, leg1, true, asked, settings.sweep);
            // Has to be set before set_up_distributed_extraction, which looks the EM structure up
            // by this name.
            host_export.em_document_name = distributed_em_document_ref(actual, o);

            if (medium != 0) write_em_blocks(*s, leg1, settings);
            host_export.em_via_name = o.TavikEManalysis > 0 ? "PellarinVia" : "";
            const bool third_usable = leg3.param.diplex2 && leg3.param.dipmid;
            const bool measured = o.leg_graphs || leg2.orvex_discretes.leg_graphs ||
                                  (third_usable && leg3.orvex_discretes.leg_graphs);
            if (measured) {
                // An unplaced third leg may still hold a graph setting, so its record is passed on
                // with graphs switched off.
                orvex_discretes unmeasured = leg3.orvex_discretes;
                unmeasured.leg_graphs = 0;
                const orvex_discretes third_record = third_usable ? leg3.orvex_discretes : unmeasured;
                create_all_orvex_graphs(*proj, *s, leg1.orvex_discretes, leg2.orvex_discretes, third_record,
                                        leg1.param, settings.sweep);
            }

            if (multiplexer) {
                bool third = false;
                // Goals are added only when the channels were placed; `third` is filled by this
                // call and then tells the goals how many legs there are.
                if (write_distributed_multiplexer(*s, leg1, leg2, leg3, medium, advanced, measured, write_leg,
                                                  settings.gaps, third))
                    add_distributed_goals(*proj, *s, leg1, third, settings);
            } else {
                // An empty writer is skipped, as calling it would throw. A port-tuning export that
                // leaves positions out draws no leg in the advanced topology.
                if (write_leg && (!advanced.in_use() || !skip_positions(o)))
                    write_leg(*s, leg1, 0, 0, true, medium, advanced.multiconductor, advanced.paired, settings.gaps);
                // The goals come before the extraction set-up because a Sonnet export moves them
                // to its own document there. The layout state passes straight from one set-up call
                // to the next.
                add_distributed_goals(*proj, *s, leg1, false, settings);
                distributed_layout_state st = set_up_distributed_layout(*proj, *s, leg1);
                set_up_distributed_extraction(*proj, *s, leg1, st);
            }
            presentation_step(*s);
        }
    }
    if (simulate) simulate_with_pauses(*proj);
    return export_result::built();
}

export_result run_distributed_export(transline& leg1, transline& leg2, transline& leg3, int medium, bool simulate) {
    return export_distributed_to_orvex(leg1, leg2, leg3, medium, simulate, current_distributed_export_settings(),
                                       write_orvex_stub_geometry);
}

}  // namespace calvera::host
