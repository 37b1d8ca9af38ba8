// A table of distributed low passes through "Synthesize Filter" of the distributed page: a
// Chebyshev 0.5 dB filter of order 5 at 1 GHz on alumina, FR4 and RT/duroid 5880, as stubs and
// lines ("Lumped Translation", "Inductor Translation"), stepped impedances and spaced stubs,
// with the quarter-wave frequency from 1.5 to 8 times the cut-off (the page's width limits off)
// and with the page's fixed widths (its limits on). Every delivered variant has positive
// dimensions and meets the band edge within 0.05 dB in the program's own (ideal-line) analysis;
// its DXF file (read back by ezdxf), Sonnet project and layout view agree in extents and port
// positions, and the view's drawn conductors span the same extents at its scale (within 3
// pixels). A variant that is not delivered says why: the spaced stubs (their spacers are no part
// of the ladder) fall 3.3 dB inside the pass band, the stepped impedances at 1.5 times the
// cut-off reach a third of the ladder's stop band, the 315 ohm lines at 8 times have no width.
// (Before the pass and stop bands were held, 40 and more variants were delivered, the spaced
// stubs among them; with the width limits on, most lines held at a limit miss the stop band and
// are refused too.)
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/lines/coupled_design.h"
#include "circuit/lines/coupled_layout.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/geometry_check.h"
#include "circuit/lines/layout_columns.h"
#include "circuit/lines/layout_outline.h"
#include "circuit/lines/realisation_band_edge.h"
#include "circuit/lines/records.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "export/distributed_netlist.h"
#include "export/dxf_layout.h"
#include "export/layout_export.h"
#include "export/sonnet_project.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "paint/distributed_layout.h"
#include "paint/formula_painter.h"
#include "platform/atomic_file.h"
#include "platform/handler_guard.h"
#include "support/ngspice_run.h"
#include "support/reference_server.h"
#include "synth/passive_run.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/commands/design_file_commands.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "../../export/dxf_test_reader.h"
#include "distributed_page_fixture.h"
#include "../circuit_windows/lumped_window_fixture.h"
#include "../ui_test_support.h"
#include "../canvas_audit_support.h"

namespace {

struct extent {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void add(double x, double y)
    {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

// The Sonnet project as read back: box, polygons by id, and the two ports.
struct sonnet_read {
    double box_x = 0, box_y = 0;
    std::map<int, std::vector<std::pair<double, double>>> polygons;
    std::vector<int> order;  // polygon ids as written
    struct port {
        int poly = 0, edge = 0;
        double x = 0, y = 0;
    };
    std::vector<port> ports;
};

sonnet_read read_sonnet(const std::string& text)
{
    sonnet_read r;
    std::istringstream in(text);
    std::string line;
    bool polygons = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string head;
        words >> head;
        if (head == "BOX") {
            int kind = 0;
            words >> kind >> r.box_x >> r.box_y;
        } else if (head == "POR1") {
            sonnet_read::port p;
            std::string poly;
            std::getline(in, poly);
            std::istringstream pw(poly);
            std::string word;
            pw >> word >> p.poly;
            in >> p.edge;
            int number = 0;
            double resistance = 0, a = 0, b = 0, c = 0;
            in >> number >> resistance >> a >> b >> c >> p.x >> p.y;
            r.ports.push_back(p);
        } else if (head == "NUM") {
            polygons = true;
        } else if (polygons && head == "0") {
            int count = 0, metal = 0, id = 0;
            std::string fill;
            words >> count >> metal >> fill >> id;
            auto& points = r.polygons[id];
            r.order.push_back(id);
            // A via polygon names the level it goes to before its points.
            std::ws(in);
            if (in.peek() == 'T') std::getline(in, line);
            for (int k = 0; k < count; ++k) {
                double x = 0, y = 0;
                in >> x >> y;
                points.emplace_back(x, y);
            }
        }
    }
    return r;
}

// x with 15 significant digits, "." whatever the locale.
std::string digits15(long double x)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(x), std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

struct substrate_row {
    const char* name;
    const char* er;
    const char* height;
    const char* copper;
};

class DistributedDesigns : public DistributedPageFixture {
protected:
    static void pick(TRadioGroup* g, const std::string& item) { ASSERT_TRUE(select(g, item)) << item; }
    // The page's Apply Limits and fixed-width boxes as they were, whatever a test leaves them.
    struct limit_boxes_restored {
        bool limits = Main->ETlimits->Checked(), capacitor = Main->ETfixwid->Checked(), inductor = Main->ETfixres->Checked();
        ~limit_boxes_restored()
        {
            Main->ETlimits->SetChecked(limits);
            Main->ETfixwid->SetChecked(capacitor);
            Main->ETfixres->SetChecked(inductor);
            Main->RefreshControls();
        }
    };
    // The page's Min Width and Max Width as they were.
    struct width_limits_restored {
        std::string min = Main->WidMin->Text(), max = Main->WidMax->Text();
        ~width_limits_restored()
        {
            Main->WidMin->SetText(min);
            Main->WidMax->SetText(max);
        }
    };
    // The distributed page set to a Chebyshev 0.5 dB filter of order 5 of `cls` at 1 GHz (bands
    // `band` wide) on microstrip of `sub`, as `topology`; the page's fixed widths and width
    // limits on or off; the quarter-wave frequency at `ratio` GHz unless 0. "Synthesize Filter"
    // is then clicked.
    void synthesise(const char* cls, const substrate_row& sub, const char* topology, bool fixed_widths, bool limits,
                    double ratio, const char* band = "500M", const char* type = "Chebyshev I", int order = 5,
                    int physical_item = 2, const char* open_stub_ratio = nullptr, const char* ripple = "0.5",
                    const char* f1 = "1G")
    {
        byte_guard by_hand(auto_update, std::uint8_t{0});
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilImp, "Distrib"));
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilType, type));
        ASSERT_NO_FATAL_FAILURE(pick(Main->HiLoPass, cls));
        Main->RefreshControls();
        Main->Order->SetText(std::to_string(order));
        if (Main->Ripple->Visible()) Main->Ripple->SetText(ripple);
        Main->F1->SetText(f1);
        if (Main->F2->Visible()) Main->F2->SetText(band);
        Main->PhysType->SetItemIndex(physical_item);
        Main->RefreshControls();
        Main->ETVo->SetText(sub.er);
        Main->Diel_Height->SetText(sub.height);
        Main->Strip_Thick->SetText(sub.copper);
        Main->Tshunt->SetChecked(true);
        Main->Tseries->SetChecked(true);
        Main->ETlimits->SetChecked(limits);
        Main->ETfixwid->SetChecked(fixed_widths);
        Main->ETfixres->SetChecked(fixed_widths);
        Main->ETresval->SetText("0.1");
        if (open_stub_ratio != nullptr) Main->ETwidval->SetText(open_stub_ratio);
        Main->RefreshControls();
        const int index = Main->ETDistribTop->Items()->IndexOf(topology);
        ASSERT_GE(index, 0) << topology;
        Main->ETDistribTop->SetItemIndex(index);
        Main->ETDistribTop->SetText(topology);
        if (ratio > 0) {
            Main->ETSetAlias->SetChecked(true);
            Main->RefreshControls();
            Main->ETnull->SetText(std::to_string(ratio) + "G");
        }
        Main->RefreshControls();
        sink_.notices.clear();
        Main->DrawTrans->Click();
        Application()->ProcessMessages();
    }
    // The run was refused: no window, one "No Distributed Filters Found" whose reason ends in `said`.
    void expect_refused_saying(const std::string& said)
    {
        EXPECT_TRUE(delivered_windows().empty());
        ASSERT_EQ(sink_.notices.size(), 1u);
        EXPECT_EQ(sink_.notices[0].title, "No Distributed Filters Found");
        const std::string& why = sink_.notices[0].line2;
        ASSERT_GT(why.size(), said.size()) << why;
        EXPECT_EQ(why.substr(why.size() - said.size()), said) << why;
    }
    // The result windows the run filled, by number.
    static std::vector<std::pair<int, TCirTline*>> delivered_windows()
    {
        std::vector<std::pair<int, TCirTline*>> out;
        for (int k = 1; k <= 8; ++k) {
            TCirTline* w = Main->CirTlineWindows[static_cast<std::size_t>(k)].get();
            if (w != nullptr && w->Visible()) out.emplace_back(k, w);
        }
        return out;
    }
    // Runs `check` on every result window the run filled (there must be one), its line valid,
    // with what its foot states.
    void each_window_foot(
        const std::function<void(int, TCirTline&, transline&, const std::vector<std::string>&)>& check)
    {
        const auto windows = delivered_windows();
        ASSERT_FALSE(windows.empty()) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        for (const auto& [k, w] : windows) {
            SCOPED_TRACE("window " + std::to_string(k));
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            check(k, *w, t, line_filter_statement(t, w->trn_bas()));
        }
    }
    // Runs `check` on the line of every result window the run filled, after what each of them
    // must hold (a valid record, positive dimensions); returns how many were filled and counts
    // them into `delivered`.
    static int each_delivered(int& delivered, const std::function<void(transline&)>& check)
    {
        const auto windows = delivered_windows();
        for (const auto& [k, w] : windows) {
            ++delivered;
            SCOPED_TRACE("window " + std::to_string(k));
            transline& t = w->trn();
            EXPECT_EQ(t.val, 1);
            if (t.val != 1) continue;
            expect_positive_dimensions(t);
            check(t);
        }
        return static_cast<int>(windows.size());
    }
    // Every present line and stub of `t` has a positive width, every stub a positive length.
    static void expect_positive_dimensions(const transline& t)
    {
        for (int p = 0; p <= t.Ns; ++p) {
            if (t.seg[p].So > 0) {
                EXPECT_GT(t.seg[p].segWid, 0.0L) << p;
            }
            for (int r = 1; r <= 8; ++r) {
                const tstub& s = t.stub[r][p];
                if (!s.stubval || s.stublump || p == 0) continue;
                EXPECT_GT(s.stubWid, 0.0L) << p;
                EXPECT_GT(s.stubSo, 0.0L) << p;
            }
        }
    }
    // The filter of `t` analysed with ideal lines (no losses, no dispersion).
    static std::unique_ptr<transline> ideal_lines(const transline& t)
    {
        auto ideal = std::make_unique<transline>(t);
        ideal->nores = 1;
        ideal->model_switch = 1;
        return ideal;
    }
    // The attenuation (dB) of `t` at f hertz against the power the source makes available.
    static double loss_db(transline& t, double f)
    {
        const double scale = 2.0 * std::sqrt(t.rg / t.rl);
        return -20.0 * std::log10(scale * static_cast<double>(abs(t.transfer_at(2.0 * 3.14159265358979323846 * f))));
    }
    // What the layout checks of a table gather: the DXF files for ezdxf and the worst misses.
    struct layout_checks {
        calvera::testing::temp_folder folder;
        std::vector<std::string> ezdxf_args = {"/usr/bin/python3", CALVERA_DXF_CHECK};
        int files = 0;
        double worst_extent = 0, worst_port = 0, worst_pixels = 0;
        double worst_unheld_pixels = 0;  // of the views not held to the outline's scale
    };
    // The filter's DXF file, Sonnet project and layout view agree in extents and port positions:
    // the DXF and Sonnet metal to 1e-9 m (1e-6 mm), the view's totals to the outline the DXF
    // writer walks (1e-12 m) and its drawn conductors and port marks to the outline at its scale
    // (to the rounding of its pieces to whole pixels). The DXF file is kept for ezdxf. Without
    // `view_to_scale` the view's drawn pieces are measured but not held (its totals still are).
    static void expect_layouts_agree(transline& t, layout_checks& acc, bool view_to_scale = true)
    {
        const double pixel_bound = view_to_scale ? 3.0 : 1e9;
        // DXF extents (metres; the file's y points up).
        ASSERT_EQ(t.param.Tunits, 0);
        const std::string dxf = calvera::layout::write_dxf_layout(t);
        const dxf_test::drawing d = dxf_test::read(dxf);
        ASSERT_TRUE(d.well_formed);
        extent e_dxf;
        for (const auto& pl : d.polylines)
            for (const auto& pt : pl.points) e_dxf.add(pt.x, -pt.y);
        for (const auto& c : d.circles) {
            e_dxf.add(c.x - c.r, -c.y - c.r);
            e_dxf.add(c.x + c.r, -c.y + c.r);
        }

        // The Sonnet project (micrometres): the metal between the feeds and leads that run
        // from the box walls to the layout, and the ports on the walls.
        calvera::layout::sonnet_project_context ctx;
        ctx.Minf = 0;
        ctx.Maxf = 2.0 * 3.14159265358979323846 * 3e9;
        ctx.version = "test";
        const auto son = calvera::layout::sonnet_project_text(t, ctx, "load.snp");
        ASSERT_TRUE(son.ok) << son.refusal;
        const sonnet_read s = read_sonnet(son.project);
        ASSERT_EQ(s.ports.size(), 2u);
        ASSERT_GE(s.order.size(), 5u);
        extent e_son;
        for (std::size_t k2 = 2; k2 + 2 < s.order.size(); ++k2)
            for (const auto& [x, y] : s.polygons.at(s.order[k2])) e_son.add(x * 1e-6, y * 1e-6);
        const double dw = std::fabs(e_son.width() - e_dxf.width()), dh = std::fabs(e_son.height() - e_dxf.height());
        EXPECT_LT(dw, 1e-9) << e_son.width() << " " << e_dxf.width();
        EXPECT_LT(dh, 1e-9) << e_son.height() << " " << e_dxf.height();
        acc.worst_extent = std::max({acc.worst_extent, dw, dh});
        // Each port is the midpoint of its polygon's edge, on a box wall.
        for (const auto& port : s.ports) {
            const auto& poly = s.polygons.at(port.poly);
            ASSERT_GT(poly.size(), static_cast<std::size_t>(port.edge + 1));
            const auto& a = poly[static_cast<std::size_t>(port.edge)];
            const auto& b = poly[static_cast<std::size_t>(port.edge + 1)];
            EXPECT_NEAR(port.x, (a.first + b.first) / 2, 1e-6);
            EXPECT_NEAR(port.y, (a.second + b.second) / 2, 1e-6);
            EXPECT_TRUE(std::fabs(port.x) < 1e-6 || std::fabs(port.x - s.box_x) < 1e-6) << port.x;
            EXPECT_GT(port.y, 0.0);
            EXPECT_LT(port.y, s.box_y);
        }
        // The ports sit on the centre line of the line into the first junction, as in the
        // DXF file, where the walk starts the line at y = mean length.
        const double dxf_line = static_cast<double>(t.mean_length()) - e_dxf.y0;
        const double son_line = s.ports[0].y * 1e-6 - e_son.y0;
        EXPECT_LT(std::fabs(dxf_line - son_line), 1e-9);
        acc.worst_port = std::max(acc.worst_port, std::fabs(dxf_line - son_line));

        // The layout view's totals are the DXF extents.
        dist_target target;
        target.width = 800;
        target.height = 600;
        target.button_row_height = 30;
        auto view_copy = std::make_unique<transline>(t);
        view_copy->layout = 1;
        const dist_frame f = distributed_frame_of(*view_copy, target, nullptr);
        const layout_view v = distributed_layout_view(
            *view_copy, f, target,
            [](const std::string& text, int) { return text_extent{static_cast<int>(text.size()) * 6, 12}; });
        const calvera::layout::layout_extent outline = calvera::layout::layout_outline_extent(t);
        // The view's conductor pattern (its rectangles and polygons but the port
        // triangles, and the hairlines it draws for lines narrower than a pixel) spans the
        // outline at the view's scale, to the rounding of its pieces to whole pixels: the end
        // stubs join their feeds as in the DXF file.
        extent drawn;
        for (const dist_item& it : v.walk.items) {
            if (it.part == dist_part::line)
                for (const TPoint& q : it.path) drawn.add(q.X, q.Y);
            if (it.part == dist_part::via) {  // the pad the view draws for a via
                if (it.side == 0) {
                    drawn.add(it.x - it.r / 2, it.y);
                    drawn.add(it.x + it.r / 2, it.up ? it.y - it.r : it.y + it.r);
                } else {
                    drawn.add(it.x, it.y - it.r / 2);
                    drawn.add(it.x + it.side * it.r, it.y + it.r / 2);
                }
            }
            if (it.part == dist_part::rect) {
                drawn.add(it.x, it.y);
                drawn.add(it.x2, it.y2);
            }
            if (it.part == dist_part::polygon && it.path.size() != 3)
                for (const TPoint& q : it.path) drawn.add(q.X, q.Y);
        }
        const double pixel_w = std::fabs(drawn.width() - outline.width() * v.walk.scale);
        const double pixel_h = std::fabs(drawn.height() - outline.height() * v.walk.scale);
        EXPECT_LE(pixel_w, pixel_bound) << drawn.width() << " px drawn, " << outline.width() * v.walk.scale;
        EXPECT_LE(pixel_h, pixel_bound) << drawn.height() << " px drawn, " << outline.height() * v.walk.scale;
        double& worst_pixels = view_to_scale ? acc.worst_pixels : acc.worst_unheld_pixels;
        worst_pixels = std::max({worst_pixels, pixel_w, pixel_h});
        EXPECT_LT(std::fabs(outline.width() - e_dxf.width()), 1e-12);
        EXPECT_LT(std::fabs(outline.height() - e_dxf.height()), 1e-12);
        // The view's two port marks point at the ports: at either end of the conductors (or of
        // the symbol of a series lumped part that ends the filter, whose gap the DXF file
        // leaves), on the centre line of the DXF file's port line.
        extent reach = drawn;
        for (const dist_item& it : v.walk.items)
            if ((it.part == dist_part::capacitor || it.part == dist_part::inductor) && it.orientation == 1) {
                reach.add(it.x, it.y);
                reach.add(it.x + it.su, it.y);
            }
        int marks = 0;
        for (const dist_item& it : v.walk.items) {
            if (it.part != dist_part::polygon || it.path.size() != 3 || it.fill != layout_grey) continue;
            ++marks;
            const TPoint& tip = it.path[0];
            const double dx = std::min(std::fabs(tip.X - reach.x0), std::fabs(tip.X - reach.x1));
            const double dy = std::fabs(tip.Y - drawn.y0 - dxf_line * v.walk.scale);
            EXPECT_LE(dx, pixel_bound) << tip.X << " px, the layout " << reach.x0 << " to " << reach.x1;
            EXPECT_LE(dy, pixel_bound) << tip.Y << " px, the port line at " << drawn.y0 + dxf_line * v.walk.scale;
            worst_pixels = std::max({worst_pixels, dx, dy});
        }
        EXPECT_EQ(marks, 2);
        std::vector<std::string> texts;
        for (const dist_item& it : v.totals)
            if (it.part == dist_part::text) texts.push_back(it.text);
        for (double value : {e_dxf.width(), e_dxf.height()})
            EXPECT_NE(std::find(texts.begin(), texts.end(), format_value(value, 4, true, "m")), texts.end())
                << format_value(value, 4, true, "m");

        // ezdxf reads the file back with the same box.
        const std::string path = acc.folder.file("design" + std::to_string(++acc.files) + ".dxf");
        std::ofstream(path, std::ios::binary) << dxf;
        acc.ezdxf_args.push_back(path);
        acc.ezdxf_args.push_back("--layer");
        acc.ezdxf_args.push_back(t.loss_text());
        acc.ezdxf_args.push_back("--bbox");
        for (double v2 : {e_dxf.x0, -e_dxf.y1, e_dxf.x1, -e_dxf.y0}) acc.ezdxf_args.push_back(value_to_text(v2, 17));
    }
    // ezdxf reads every kept DXF file back with the box the test measured.
    static void expect_ezdxf_reads_back(layout_checks& c)
    {
        using calvera::testing::run_program;
        if (c.files == 0 || !calvera::testing::python_has("ezdxf")) return;
        const std::string out = c.folder.file("check.out"), err = c.folder.file("check.err");
        EXPECT_EQ(run_program(c.ezdxf_args, out, err), 0)
            << calvera::testing::read_all(out) << calvera::testing::read_all(err);
    }
};

struct form_row {
    const char* topology;
    bool fixed_widths;
    double quarter_wave_ratio;  // of the cut-off (not used with fixed widths)
};

TEST_F(DistributedDesigns, LowPassesMeetTheBandEdgeAndTheirLayoutsAgree)
{
    const substrate_row substrates[] = {
        {"alumina", "9.8", "0.635 mm", "5 um"},
        {"FR4", "4.4", "1.6 mm", "35 um"},
        {"RT/duroid 5880", "2.2", "0.787 mm", "35 um"},
    };
    std::vector<form_row> forms;
    for (const char* topology : {"Lumped Translation", "Inductor Translation", "Stepped Impedance", "Spaced Stubs"})
        for (double ratio : {1.5, 2.0, 4.0, 8.0}) forms.push_back({topology, false, ratio});
    forms.push_back({"Lumped Translation", true, 0});

    layout_checks layouts;
    ASSERT_FALSE(layouts.folder.path().empty());
    int delivered = 0, runs_without_variant = 0;
    double worst_edge = 0;
    for (const substrate_row& sub : substrates)
        for (const form_row& form : forms) {
            const std::string name = std::string(sub.name) + " / " + form.topology
                                     + (form.fixed_widths ? " / fixed widths"
                                                          : " / quarter wave at " + std::to_string(form.quarter_wave_ratio));
            SCOPED_TRACE(name);
            ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", sub, form.topology, form.fixed_widths, form.fixed_widths,
                                               form.fixed_widths ? 0.0 : form.quarter_wave_ratio));

            const int shown = each_delivered(delivered, [&](transline& t) {
                // The band edge in the ideal-line analysis.
                auto ideal = ideal_lines(t);
                const long double wc = t.param.cutfr;
                const long double db =
                    20.0L * std::log10(2.0L * std::sqrt(static_cast<long double>(t.rg / t.rl)) * abs(ideal->transfer_at(wc)));
                EXPECT_NEAR(static_cast<double>(db), -0.5, 0.05);
                worst_edge = std::max(worst_edge, std::fabs(static_cast<double>(db) + 0.5));

                expect_layouts_agree(t, layouts);
            });
            if (shown == 0) {
                ++runs_without_variant;
                // Nothing delivered: the notice names the reason.
                ASSERT_EQ(sink_.notices.size(), 1u);
                EXPECT_EQ(sink_.notices[0].title, "No Distributed Filters Found");
                EXPECT_FALSE(sink_.notices[0].line2.empty());
            }
        }
    RecordProperty("delivered", delivered);
    RecordProperty("runs_without_variant", runs_without_variant);
    RecordProperty("worst_edge_db", std::to_string(worst_edge));
    RecordProperty("worst_extent_m", std::to_string(layouts.worst_extent));
    RecordProperty("worst_port_m", std::to_string(layouts.worst_port));
    RecordProperty("worst_view_pixels", std::to_string(layouts.worst_pixels));
    EXPECT_GE(delivered, 16);
    expect_ezdxf_reads_back(layouts);
}

// The Chebyshev attenuation (dB) of ripple `ripple_db` and order n at the low-pass prototype
// frequency x (|x| <= 1 in the pass band).
double chebyshev_db(int n, double ripple_db, double x)
{
    const double e2 = std::pow(10.0, ripple_db / 10.0) - 1.0;
    x = std::fabs(x);
    const double t = x <= 1.0 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
    return 10.0 * std::log10(1.0 + e2 * t * t);
}

struct band_row {
    const char* cls;
    const char* substrate;
    const char* topology;
    double quarter_wave_ratio;  // of 1 GHz
    bool limits;                // the page's 50 um .. 6.35 mm widths applied
};

// The rows no realisation of which meets the design: the band stops, the spaced stubs (their
// spacers are not in the ladder) and the translated band pass held at the Min Width.
bool cls_is_refused(const band_row& r)
{
    return std::string(r.cls) == "Band Stop" || std::string(r.topology) == "Spaced Stubs" || r.limits;
}

// Band passes, high passes and band stops (Chebyshev 0.5 dB, order 5, 1 GHz, bands 500 MHz
// wide) through "Synthesize Filter" of the distributed page: the band passes in every form the
// page offers them (the two translations and the shunt stub resonators with the quarter wave
// at 1.5 to 8 GHz, and the four coupled-resonator forms) on alumina, FR4 and RT/duroid 5880.
// Every delivered variant has positive dimensions, meets the 0.5 dB pass-band edges within
// 0.05 dB in the program's ideal-line analysis (the closed-form Chebyshev edge attenuation),
// stays within them across its pass band and reaches at least half the closed-form stop-band
// attenuation (up to 40 dB) half a band beyond the edges; its DXF file (read back by ezdxf),
// Sonnet project and layout view agree in extents and port positions as the low passes' do.
// A run that delivers nothing says why in its notice. The translated band
// passes were delivered 0.3 to 3 dB off their edges before they were tuned; band stops and
// spaced stubs, whose lines do not follow the ladder, are refused.
TEST_F(DistributedDesigns, BandsMeetTheirEdgesOrAreRefusedWithTheReason)
{
    const substrate_row substrates[] = {
        {"alumina", "9.8", "0.635 mm", "5 um"},
        {"FR4", "4.4", "1.6 mm", "35 um"},
        {"RT/duroid 5880", "2.2", "0.787 mm", "35 um"},
    };
    std::vector<band_row> rows;
    for (const substrate_row& sub : substrates) {
        for (const char* topology : {"Lumped Translation", "Inductor Translation", "Shunt Stub Resonators"})
            for (double ratio : {1.5, 2.0, 4.0, 8.0}) rows.push_back({"Band Pass", sub.name, topology, ratio, false});
        // The coupled-resonator forms have no quarter-wave frequency of their own.
        for (const char* topology : {"Parallel Edge Coupled", "Hairpin", "Interdigital", "Combline"})
            rows.push_back({"Band Pass", sub.name, topology, 0.0, false});
        for (double ratio : {2.0, 4.0, 8.0}) rows.push_back({"High Pass", sub.name, "Lumped Translation", ratio, false});
    }
    rows.push_back({"Band Pass", "alumina", "Lumped Translation", 2.0, true});
    rows.push_back({"High Pass", "alumina", "Spaced Stubs", 2.0, false});
    rows.push_back({"Band Stop", "alumina", "Lumped Translation", 2.0, false});
    rows.push_back({"Band Stop", "alumina", "Notch Resonators", 2.0, false});

    constexpr int order = 5;
    constexpr double ripple = 0.5, two_pi = 2.0 * 3.14159265358979323846;
    int delivered = 0, refused = 0, band_passes = 0;
    double worst_edge = 0;
    layout_checks layouts;
    ASSERT_FALSE(layouts.folder.path().empty());
    std::map<std::string, int> band_passes_by_form;
    for (const band_row& row : rows) {
        const substrate_row* sub = nullptr;
        for (const substrate_row& s : substrates)
            if (std::string(s.name) == row.substrate) sub = &s;
        ASSERT_NE(sub, nullptr);
        const std::string name = std::string(row.cls) + " / " + row.substrate + " / " + row.topology + " / quarter wave at "
                                 + std::to_string(row.quarter_wave_ratio) + (row.limits ? " / width limits" : "");
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(synthesise(row.cls, *sub, row.topology, false, row.limits, row.quarter_wave_ratio));

        const int shown = each_delivered(delivered, [&](transline& t) {
            auto ideal = ideal_lines(t);
            auto loss_at = [&](double f) { return loss_db(*ideal, f); };
            // The prototype frequency of f and the pass-band edges in hertz.
            std::function<double(double)> prototype;
            std::vector<double> edges, passband, stopband;
            const std::string cls = row.cls;
            if (cls == "High Pass") {
                const double fc = t.param.cutfr / two_pi;
                EXPECT_NEAR(fc, 1e9, 1.0);
                prototype = [fc](double f) { return fc / f; };
                edges = {fc};
                for (int i = 0; i <= 20; ++i) passband.push_back(fc * (1.0 + i / 40.0));
                for (int i = 0; i <= 10; ++i) stopband.push_back(fc * (0.6 + 0.03 * i));
            } else {
                const double f1 = t.param.bw1 / two_pi, f2 = t.param.bw2 / two_pi;
                EXPECT_NEAR(f2 - f1, 5e8, 1.0);
                const double f0 = std::sqrt(f1 * f2), b = f2 - f1;
                edges = {f1, f2};
                if (cls == "Band Pass") {
                    prototype = [f0, b](double f) { return (f / f0 - f0 / f) * f0 / b; };
                    for (int i = 0; i <= 20; ++i) passband.push_back(f1 + b * i / 20.0);
                    for (int i = 0; i <= 5; ++i) {
                        stopband.push_back(f1 - b * (0.1 + 0.08 * i));
                        stopband.push_back(f2 + b * (0.1 + 0.08 * i));
                    }
                } else {
                    prototype = [f0, b](double f) { return b / f0 / (f / f0 - f0 / f); };
                }
            }
            for (double f : edges) {
                EXPECT_NEAR(chebyshev_db(order, ripple, prototype(f)), ripple, 1e-9);
                EXPECT_NEAR(loss_at(f), ripple, 0.05) << f;
                worst_edge = std::max(worst_edge, std::fabs(loss_at(f) - ripple));
            }
            for (double f : passband) EXPECT_LE(loss_at(f), ripple + 0.05) << f;
            for (double f : stopband) {
                const double wanted = std::min(chebyshev_db(order, ripple, prototype(f)), 40.0);
                EXPECT_GE(loss_at(f), 0.5 * wanted) << f << " Hz, the ladder " << wanted << " dB";
            }
            if (cls == "Band Pass") {
                ++band_passes;
                ++band_passes_by_form[row.topology];
            }
            expect_layouts_agree(t, layouts);
        });
        if (shown == 0) {
            ++refused;
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].title, "No Distributed Filters Found");
            EXPECT_EQ(sink_.notices[0].line1, "that meet your design requirements");
            EXPECT_FALSE(sink_.notices[0].line2.empty());
            if (row.limits) {
                EXPECT_NE(sink_.notices[0].line2.find("held at the Min Width"), std::string::npos) << sink_.notices[0].line2;
            }
        }
        if (cls_is_refused(row)) {
            EXPECT_EQ(shown, 0);
        }
    }
    RecordProperty("delivered", delivered);
    RecordProperty("refused", refused);
    RecordProperty("worst_edge_db", std::to_string(worst_edge));
    RecordProperty("band_passes", band_passes);
    for (const auto& [form, count] : band_passes_by_form) RecordProperty("band_passes " + form, count);
    RecordProperty("worst_extent_m", std::to_string(layouts.worst_extent));
    RecordProperty("worst_port_m", std::to_string(layouts.worst_port));
    RecordProperty("worst_view_pixels", std::to_string(layouts.worst_pixels));
    RecordProperty("worst_unheld_view_pixels", std::to_string(layouts.worst_unheld_pixels));
    EXPECT_GE(band_passes, 10);
    EXPECT_GE(delivered, 20);
    expect_ezdxf_reads_back(layouts);
}

// Band stops of spaced stubs (Chebyshev 0.5 dB and Butterworth, orders 3 and 5, 1 GHz, stop
// bands 100 to 400 MHz between their pass-band edges, alumina and FR4, the page's width limits
// off and on) through "Synthesize Filter": open stubs and the lines between them a quarter
// wave long at the centre, their impedances those of the ladder's prototype. Every delivered
// variant meets the closed-form attenuation at both edges within 0.05 dB in the program's
// ideal-line analysis, stays within 0.05 dB of the edge attenuation over a band width of pass
// band either side and reaches half the closed-form attenuation (up to 40 dB) over the middle
// half of the stop band; its dimensions, cascaded afresh by tools/stub_band_stop_check.py
// (Hammerstad-Jensen lines, Hammerstad-Bekkadal open ends, no junction reactances), meet the
// closed form within 0.3 dB at the edges. A refused variant names the line it cannot make:
// narrow stop bands need stubs of several hundred ohms. (Before, the lines between the stubs
// were inverters of the port resistance: the pass band of the 40 % Chebyshev of order 3 fell
// 2.4 dB below its edges, and no band stop of that form was delivered but three Butterworth
// ones.)
TEST_F(DistributedDesigns, SpacedStubBandStopsMeetTheirEdgesOrNameTheLineTheyCannotMake)
{
    const substrate_row substrates[] = {{"alumina", "9.8", "0.635 mm", "5 um"}, {"FR4", "4.4", "1.6 mm", "35 um"}};
    struct kind_row {
        const char* type;
        char code;
        double edge_db;
    };
    const kind_row kinds[] = {{"Chebyshev I", 'c', 0.5}, {"Butterworth", 'b', 10.0 * std::log10(2.0)}};
    constexpr double two_pi = 2.0 * 3.14159265358979323846;
    calvera::testing::temp_folder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string dimensions = folder.file("band_stops.txt");
    std::ofstream dims(dimensions);
    int delivered = 0, refused = 0;
    double worst_edge = 0;
    std::map<std::string, int> shown_by_name;
    for (const kind_row& kind : kinds)
        for (int order : {3, 5})
            for (const char* band : {"100M", "200M", "300M", "400M"})
                for (const substrate_row& sub : substrates)
                    for (bool limits : {false, true}) {
                        const std::string name = std::string(kind.type) + "/" + std::to_string(order) + "/" + band + "/"
                                                 + sub.name + (limits ? "/limits" : "");
                        SCOPED_TRACE(name);
                        ASSERT_NO_FATAL_FAILURE(
                            synthesise("Band Stop", sub, "Spaced Stubs", false, limits, 0.0, band, kind.type, order));
                        const auto windows = delivered_windows();
                        shown_by_name[name] = static_cast<int>(windows.size());
                        if (windows.empty()) {
                            ++refused;
                            ASSERT_EQ(sink_.notices.size(), 1u);
                            EXPECT_EQ(sink_.notices[0].title, "No Distributed Filters Found");
                            const std::string& why = sink_.notices[0].line2;
                            // The stub or line the design needs and no width gives, or the
                            // steps between lines of unequal widths (whose reactances the
                            // design leaves out) pushing the pass band below its edges.
                            const bool physical = why.rfind("The band stop needs a ", 0) == 0
                                                  || why.find("has no width on this substrate") != std::string::npos
                                                  || why.rfind("The realised pass band falls", 0) == 0;
                            EXPECT_TRUE(physical) << why;
                            continue;
                        }
                        for (const auto& [k, w] : windows) {
                            ++delivered;
                            transline& t = w->trn();
                            ASSERT_EQ(t.val, 1);
                            expect_positive_dimensions(t);
                            auto ideal = ideal_lines(t);
                            auto loss_at = [&](double f) { return loss_db(*ideal, f); };
                            const double f1 = t.param.bw1 / two_pi, f2 = t.param.bw2 / two_pi;
                            const double f0 = std::sqrt(f1 * f2), b = f2 - f1;
                            auto closed_form = [&](double f) {
                                const double x = std::fabs(b / f0 / (f / f0 - f0 / f));
                                if (kind.code == 'b') return 10.0 * std::log10(1.0 + std::pow(x, 2 * order));
                                return chebyshev_db(order, 0.5, x);
                            };
                            for (double f : {f1, f2}) {
                                EXPECT_NEAR(closed_form(f), kind.edge_db, 1e-9);
                                EXPECT_NEAR(loss_at(f), kind.edge_db, 0.05) << f;
                                worst_edge = std::max(worst_edge, std::fabs(loss_at(f) - kind.edge_db));
                            }
                            for (int i = 0; i <= 20; ++i) {
                                EXPECT_LE(loss_at(std::max(f1 - b, 0.05 * f1) + b * i / 20.0), kind.edge_db + 0.05);
                                EXPECT_LE(loss_at(f2 + b * i / 20.0), kind.edge_db + 0.05);
                            }
                            for (int i = 0; i <= 10; ++i) {
                                const double f = f1 + b / 4 + b / 2 * i / 10.0;
                                EXPECT_GE(loss_at(f), 0.5 * std::min(closed_form(f), 40.0)) << f;
                            }
                            // The chain as built: a stub at every junction, a line between.
                            std::string label = name + "/" + std::to_string(k);
                            std::replace(label.begin(), label.end(), ' ', '_');
                            dims << "filter " << label << " " << sub.er << " "
                                 << (std::string(sub.name) == "FR4" ? "1.6e-3 35e-6 " : "0.635e-3 5e-6 ")
                                 << digits15(f1) << " " << digits15(f2) << " " << order << " "
                                 << kind.code << " 0.5 " << digits15(t.rg) << " " << digits15(t.rl) << "\n";
                            for (int p = 1; p <= t.Ns; ++p) {
                                const tstub& s = t.stub[1][p];
                                ASSERT_TRUE(s.stubval && !s.stublshort) << p;
                                dims << "stub " << digits15(s.stubWid) << " " << digits15(s.stubSo) << "\n";
                                if (p < t.Ns)
                                    dims << "line " << digits15(t.seg[p].segWid) << " "
                                         << digits15(t.seg[p].So) << "\n";
                            }
                            dims << "end\n";
                        }
                    }
    dims.close();
    RecordProperty("delivered", delivered);
    RecordProperty("refused", refused);
    RecordProperty("worst_edge_db", std::to_string(worst_edge));
    // The wide Chebyshev stop bands on FR4 are made; the narrow Butterworth ones need stubs no
    // microstrip line has.
    EXPECT_GE(shown_by_name["Chebyshev I/3/400M/FR4"], 1);
    EXPECT_GE(shown_by_name["Chebyshev I/3/300M/FR4"], 1);
    EXPECT_EQ(shown_by_name["Butterworth/5/100M/alumina"], 0);
    EXPECT_GE(delivered, 4);
    const std::string out = folder.file("check.out"), err = folder.file("check.err");
    const std::vector<std::string> check = {"/usr/bin/python3", CALVERA_BAND_STOP_CHECK, dimensions, "0.3", "0.3", "0.5"};
    EXPECT_EQ(calvera::testing::run_program(check, out, err), 0)
        << calvera::testing::read_all(out) << calvera::testing::read_all(err);
    std::printf("%s", calvera::testing::read_all(out).c_str());
}

// The forms that join lines at stubs, through "Synthesize Filter": stubs and lines of the two
// low-pass translations, the spaced-stub band stop and the stub-resonator band pass (shorted
// and open stubs paired at each junction). In every delivered variant's DXF file, read by
// ezdxf, the stub centres lie where the SPICE netlist as written joins its stubs to the line,
// each line drawn between its junctions' reference planes (Hammerstad's T-junction model):
// spacing, the first stub from the input port and the last to the output, within 1 nm
// (tools/stub_centre_check.py works out both afresh, the planes from the netlist's impedances).
// A variant whose junctions keep more of a line than it is long has no such layout: its export is
// refused with the reason. (At first each line ran from stub edge to stub edge, so consecutive
// centres lay half of each stub's width farther apart than the netlist's line; then between the
// stubs' centre lines, where a wide stub took its half width of a narrow line that a full-wave
// solution shows running to the stub's edge: the FR4 inductor translation's 17 and 26 mm stubs
// left little of its 11.3 mm lines.)
TEST_F(DistributedDesigns, LayoutStubCentresLieWhereTheNetlistJoinsTheStubs)
{
    if (!calvera::testing::python_has("ezdxf"))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const substrate_row alumina = {"alumina", "9.8", "0.635 mm", "5 um"};
    const substrate_row fr4 = {"FR4", "4.4", "1.6 mm", "35 um"};
    struct row {
        const char* cls;
        const char* topology;
        const substrate_row* sub;
        double ratio;
        const char* band;
        const char* type;
        int order;
    };
    const row rows[] = {
        {"Low Pass", "Lumped Translation", &alumina, 2.0, "500M", "Chebyshev I", 5},
        {"Low Pass", "Inductor Translation", &fr4, 4.0, "500M", "Chebyshev I", 5},
        {"Band Stop", "Spaced Stubs", &fr4, 0.0, "400M", "Chebyshev I", 3},
        {"Band Stop", "Spaced Stubs", &fr4, 0.0, "300M", "Chebyshev I", 3},
        {"Band Pass", "Shunt Stub Resonators", &alumina, 4.0, "500M", "Chebyshev I", 5},
        {"Band Pass", "Shunt Stub Resonators", &fr4, 2.0, "500M", "Chebyshev I", 5},
    };
    calvera::testing::temp_folder folder;
    ASSERT_FALSE(folder.path().empty());
    std::vector<std::string> args = {"/usr/bin/python3", CALVERA_STUB_CENTRE_CHECK};
    int files = 0, refusals = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.cls) + " / " + r.topology + " / " + r.sub->name);
        ASSERT_NO_FATAL_FAILURE(synthesise(r.cls, *r.sub, r.topology, false, false, r.ratio, r.band, r.type, r.order));
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            int stubs = 0;
            for (int i = 0; i <= t.Ns; ++i) stubs += t.stub[1][i].stubval && !t.stub[1][i].stublump ? 1 : 0;
            ASSERT_GE(stubs, 2);
            // Whether some line is shorter than the pieces of it its junctions keep, or some
            // strip narrower than can be made.
            const bool too_short = calvera::layout::first_overlapping_line(t) >= 0;
            const bool narrow = static_cast<bool>(calvera::layout::first_narrow_strip(t));
            sink_.notices.clear();
            const bool refused = calvera::layout::check_dxf_export(t);
            EXPECT_EQ(refused, too_short || narrow);
            if (refused) {
                ++refusals;
                ASSERT_EQ(sink_.notices.size(), 1u);
                if (too_short)
                    EXPECT_EQ(sink_.notices[0].line1, "Stubs Too Wide for the Line Between Them");
                else
                    EXPECT_NE(sink_.notices[0].line1.find(" Is Too Narrow to Make"), std::string::npos)
                        << sink_.notices[0].line1;
                continue;
            }
            const std::string name = "layout" + std::to_string(++files);
            const std::string base = folder.path() + "/" + name;
            folder.file(name + ".dxf");  // both are removed with the folder
            folder.file(name + ".cir");
            std::ofstream(base + ".dxf", std::ios::binary) << calvera::layout::write_dxf_layout(t);
            distributed_netlist_range range;
            range.Minf = 2 * 3.14159265358979323846 * 1e8;
            range.Maxf = 2 * 3.14159265358979323846 * 5e9;
            std::ofstream(base + ".cir", std::ios::binary)
                << calvera::testing::netlist_text_of(write_distributed_netlist(t, range));
            const double s = calvera::layout::dxf_scale(t.param.Tunits), L = t.mean_length();
            for (const std::string& a :
                 {base + ".dxf", base + ".cir", digits15(s * L), digits15(-s * L), digits15(s * 1e-9), std::string("ms"),
                  digits15(t.tsub.tsuber), digits15(t.tsub.tsubh), digits15(t.tsub.tsubt),
                  digits15(static_cast<double>(t.param.cutfr) / (2 * 3.14159265358979323846))})
                args.push_back(a);
        }
    }
    RecordProperty("layouts", files);
    RecordProperty("refused", refusals);
    // Six designs, six windows: the narrow strips of two are no layout (refused above).
    EXPECT_GE(files, 4);
    EXPECT_EQ(files + refusals, 6);
    const std::string out = folder.file("check.out"), err = folder.file("check.err");
    EXPECT_EQ(calvera::testing::run_program(args, out, err), 0)
        << calvera::testing::read_all(out) << calvera::testing::read_all(err);
    std::printf("%s", calvera::testing::read_all(out).c_str());
}

// Wide band passes of stub resonators (Butterworth, 50 and 70 % of 1 GHz between the 3 dB
// edges) on alumina of 1.27 and 0.635 mm and on FR4: their edges are met only with the band
// width knob far from the ladder's own, beyond a valley the Newton search from the ladder's
// knobs stalled in (the order 5 on 1.27 mm was refused 1.81 dB off its edges); a coarse scan of
// the knobs' box gives it other starts. Every one is delivered, at the closed-form 3.01 dB
// within 0.05 dB at both edges, no lower across its pass band, and with at least half the
// closed-form attenuation (up to 40 dB) beyond the edges; except the order 5 of 70 % on 1.27 mm,
// which meets its edges that way but loses 0.60 dB more than the design at 744 MHz, beyond the
// 0.5 dB a pass band is held to, and is refused.
const substrate_row wide_thick_alumina = {"alumina 1.27 mm", "9.8", "1.27 mm", "5 um"};
const substrate_row wide_alumina = {"alumina", "9.8", "0.635 mm", "5 um"};
const substrate_row wide_fr4 = {"FR4", "4.4", "1.6 mm", "35 um"};
struct wide_band_row {
    const substrate_row* sub;
    int order;
    const char* band;
    bool refused = false;
    const char* type = "Butterworth";
};
const wide_band_row wide_band_rows[] = {{&wide_thick_alumina, 5, "500M"}, {&wide_alumina, 5, "500M"},
                                        {&wide_fr4, 5, "500M"},           {&wide_thick_alumina, 5, "700M", true},
                                        {&wide_fr4, 3, "700M"}};

TEST_F(DistributedDesigns, WideStubResonatorBandPassesFindTheirEdges)
{
    const double edge_db = 10.0 * std::log10(2.0);
    for (const wide_band_row& r : wide_band_rows) {
        SCOPED_TRACE(std::string(r.sub->name) + " / order " + std::to_string(r.order) + " / " + r.band);
        ASSERT_NO_FATAL_FAILURE(
            synthesise("Band Pass", *r.sub, "Shunt Stub Resonators", false, false, 0.0, r.band, "Butterworth", r.order));
        const auto windows = delivered_windows();
        if (r.refused) {
            EXPECT_TRUE(windows.empty());
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].title, "No Distributed Filters Found");
            continue;
        }
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            expect_positive_dimensions(t);
            auto ideal = ideal_lines(t);
            const double two_pi = 2.0 * 3.14159265358979323846;
            const double f1 = t.param.bw1 / two_pi, f2 = t.param.bw2 / two_pi, f0 = std::sqrt(f1 * f2), b = f2 - f1;
            auto closed_form = [&](double f) {
                return 10.0 * std::log10(1.0 + std::pow(std::fabs((f / f0 - f0 / f) * f0 / b), 2 * r.order));
            };
            for (double f : {f1, f2}) {
                EXPECT_NEAR(closed_form(f), edge_db, 1e-9);
                EXPECT_NEAR(loss_db(*ideal, f), edge_db, 0.05) << f;
            }
            for (int i = 0; i <= 20; ++i) EXPECT_LE(loss_db(*ideal, f1 + b * i / 20.0), edge_db + 0.05);
            for (int i = 0; i <= 5; ++i)
                for (double f : {f1 - b * (0.1 + 0.08 * i), f2 + b * (0.1 + 0.08 * i)})
                    EXPECT_GE(loss_db(*ideal, f), 0.5 * std::min(closed_form(f), 40.0)) << f;
        }
    }
}

// A refused design's changes are tried with the knob search of a trial (its edges met to 1e-5 dB
// rather than 1e-7, and a start given up once its misses stop shrinking); a change is named only
// after its full design. The trial's search must decide as the full one does, or a change that
// works would go unnamed: the wide band passes above, whose edges are met only from a far start
// of the knobs' scan (the searches from the nearer ones stall in a valley), and a Chebyshev of
// order 3 over 30 %, whose searches crawl a step or two before they close on the edges (a trial
// that gave up after one slow step refused it), designed as a trial designs them, are delivered
// in as many windows as by the full design, at the closed-form edge loss (3.01 dB, the
// Chebyshev's 0.5 dB ripple) within 0.05 dB at both edges; the one the full design refuses is
// refused.
TEST_F(DistributedDesigns, ATrialsShortKnobSearchDecidesAsTheFullDesign)
{
    std::vector<wide_band_row> rows(std::begin(wide_band_rows), std::end(wide_band_rows));
    rows.push_back({&wide_alumina, 3, "300M", false, "Chebyshev I"});
    for (const wide_band_row& r : rows) {
        SCOPED_TRACE(std::string(r.sub->name) + " / " + r.type + " " + std::to_string(r.order) + " / " + r.band);
        // The edges' loss: a Butterworth's 3.01 dB, the Chebyshev's ripple of 0.5 dB.
        const bool butterworth = std::string(r.type) == "Butterworth";
        const double edge_db = butterworth ? 10.0 * std::log10(2.0) : 0.5;
        ASSERT_NO_FATAL_FAILURE(
            synthesise("Band Pass", *r.sub, "Shunt Stub Resonators", false, false, 0.0, r.band, r.type, r.order));
        const std::size_t full = delivered_windows().size();
        EXPECT_EQ(full == 0, r.refused);
        {
            // The same entries designed afresh, as a trial designs them.
            lhavetrn = 0;
            Main->ClearLineResults();
            byte_guard trial(lines_state().screening_trials, std::uint8_t{1});
            ASSERT_NO_FATAL_FAILURE(
                synthesise("Band Pass", *r.sub, "Shunt Stub Resonators", false, false, 0.0, r.band, r.type, r.order));
        }
        const auto windows = delivered_windows();
        EXPECT_EQ(windows.size(), full);
        if (windows.empty()) {
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].title, "No Distributed Filters Found");
        }
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            auto ideal = ideal_lines(t);
            const double two_pi = 2.0 * 3.14159265358979323846;
            for (double f : {t.param.bw1 / two_pi, t.param.bw2 / two_pi}) EXPECT_NEAR(loss_db(*ideal, f), edge_db, 0.05) << f;
        }
    }
}


// The warning line of the filter's window (`width` wide) and the reason drawn after it (""
// when unmarked).
std::pair<std::string, std::string> window_warning(transline& t, int width = 1200)
{
    dist_target target;
    target.width = width;
    target.height = 700;
    target.button_row_height = 30;
    auto copy = std::make_unique<transline>(t);
    const dist_frame f = distributed_frame_of(*copy, target, nullptr);
    const dist_texts texts = distributed_frame_texts(
        *copy, f, target, copy->has_negative_values(), std::string(),
        [](const std::string& text, int) { return text_extent{static_cast<int>(text.size()) * 6, 12}; });
    std::pair<std::string, std::string> out;
    for (std::size_t k = 0; k < texts.items.size(); ++k) {
        if (texts.items[k].text.rfind("WARNING: ", 0) != 0) continue;
        out.first = texts.items[k].text;
        // The reason stands on the rows under the warning, above the bold recommendation.
        for (const dist_item& it : texts.items)
            if (it.part == dist_part::text && it.align == 'L' && it.x == texts.items[k].x && it.y > texts.items[k].y &&
                !it.bold && !it.text.empty())
                out.second += (out.second.empty() ? "" : " ") + it.text;
    }
    return out;
}

// The recommendation a window 400 pixels wide (too narrow for the bottom row's marks) draws in
// bold under its warning, its wrapped rows joined; `tried` is what the window holds of the change
// the synthesis command tried for a strip too narrow to make, `range` what it found of the width
// limits at the models' range for a strip outside it.
std::string window_advice(transline& t, const std::string& tried = std::string(),
                          const std::string& range = std::string())
{
    byte_guard<std::string> advice_held(formula_env().narrow_advice, tried);
    byte_guard<std::string> range_held(formula_env().range_advice, range);
    dist_target target;
    target.width = 400;
    target.height = 700;
    target.button_row_height = 30;
    auto copy = std::make_unique<transline>(t);
    const dist_frame f = distributed_frame_of(*copy, target, nullptr);
    std::string advice;
    for (const dist_item& it : distributed_frame_texts(*copy, f, target, false, std::string(),
                                                      [](const std::string& text, int) {
                                                          return text_extent{static_cast<int>(text.size()) * 6, 12};
                                                      })
                                   .items)
        if (it.bold) advice += (advice.empty() ? "" : " ") + it.text;
    return advice;
}

// Line-and-stub filters on microstrip and stripline through "Synthesize Filter": low passes of
// stubs and of stepped impedances, spaced-stub band stops, band passes of shunt stub resonators
// (paired stubs) and of translated resonators. A line runs between its junctions' reference
// planes (Hammerstad's T-junction model); where the pieces of it its junctions keep inside their
// metal are longer than the line, the design cannot be laid out as analysed: its window says so
// ("WARNING: Contains Invalid Geometries" and the reason under it) and the DXF export refuses it.
// Which is which, and the share of the line with the least room, are worked out afresh by
// tools/stub_junction_check.py from the netlist as written (each line's impedance sqrt(L/C),
// permittivity and length), the closed-form widths of Hammerstad-Jensen (microstrip, thickness
// corrected) and Wheeler (thick stripline) and the published junction planes; the program's stub
// widths agree with those within 1 % (0.52 % measured). Under the half-width rule the wide stubs
// of four of these designs took more than their lines; at Hammerstad's planes a narrow line meets
// a wide stub at its edge and keeps nothing inside it, so every one fits.
TEST_F(DistributedDesigns, StubsWiderThanTheirLineAreMarkedWhereTheDesignIsShown)
{
    const substrate_row alumina = {"alumina", "9.8", "0.635 mm", "5 um"};
    const substrate_row thick_alumina = {"alumina 1.27 mm", "9.8", "1.27 mm", "5 um"};
    const substrate_row fr4 = {"FR4", "4.4", "1.6 mm", "35 um"};
    const substrate_row duroid = {"stripline 1.575 mm", "2.2", "1.575 mm", "17 um"};
    const substrate_row thick_duroid = {"stripline 3.175 mm", "2.2", "3.175 mm", "17 um"};
    struct row {
        const char* cls;
        const char* topology;
        const substrate_row* sub;
        int physical;  // 2 microstrip, 1 stripline
        double ratio;
        const char* band;
        const char* type;
        int order;
        bool too_wide;
    };
    const row rows[] = {
        {"Low Pass", "Lumped Translation", &thick_alumina, 2, 4.0, "500M", "Chebyshev I", 7, false},
        {"Low Pass", "Inductor Translation", &fr4, 2, 4.0, "500M", "Chebyshev I", 5, false},
        {"Low Pass", "Lumped Translation", &alumina, 2, 2.0, "500M", "Chebyshev I", 5, false},
        {"Low Pass", "Stepped Impedance", &alumina, 2, 0.0, "500M", "Chebyshev I", 5, false},
        {"Band Stop", "Spaced Stubs", &fr4, 2, 0.0, "400M", "Chebyshev I", 3, false},
        {"Band Pass", "Shunt Stub Resonators", &thick_alumina, 2, 0.0, "500M", "Butterworth", 5, false},
        {"Band Pass", "Lumped Translation", &fr4, 2, 0.0, "700M", "Butterworth", 3, false},
        {"Low Pass", "Lumped Translation", &thick_duroid, 1, 4.0, "500M", "Chebyshev I", 7, false},
        {"Low Pass", "Inductor Translation", &thick_duroid, 1, 4.0, "500M", "Chebyshev I", 7, false},
        {"Low Pass", "Stepped Impedance", &thick_duroid, 1, 0.0, "500M", "Chebyshev I", 5, false},
        {"Low Pass", "Lumped Translation", &duroid, 1, 2.0, "500M", "Chebyshev I", 5, false},
        {"Band Stop", "Spaced Stubs", &duroid, 1, 0.0, "400M", "Chebyshev I", 3, false},
        {"Band Pass", "Shunt Stub Resonators", &duroid, 1, 0.0, "500M", "Butterworth", 5, false},
        {"Band Pass", "Lumped Translation", &duroid, 1, 0.0, "700M", "Butterworth", 3, false},
    };
    calvera::testing::temp_folder folder;
    ASSERT_FALSE(folder.path().empty());
    struct delivered {
        std::string trace;
        bool too_wide;
        std::vector<double> widths;  // every stub's, ascending
        double line = 0, share = 0;  // the first overlapping line and its junctions' share
        std::vector<std::pair<double, double>> shares;  // every line's length and share
    };
    std::vector<delivered> designs;
    std::vector<std::string> args = {"/usr/bin/python3", CALVERA_STUB_JUNCTION_CHECK};
    int marked = 0;
    int junction_marks[2] = {0, 0};  // windows marked for a junction outside its model: microstrip, stripline
    for (const row& r : rows) {
        const std::string trace = std::string(r.cls) + " / " + r.topology + " / " + r.sub->name;
        SCOPED_TRACE(trace);
        ASSERT_NO_FATAL_FAILURE(synthesise(r.cls, *r.sub, r.topology, false, false, r.ratio, r.band, r.type, r.order,
                                           r.physical));
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            ASSERT_EQ(t.tsub.tsubtype, r.physical);
            const calvera::layout::geometry_fault g = calvera::layout::first_geometry_fault(t);
            const bool wide = g.kind == calvera::layout::geometry_fault_kind::stubs_too_wide;
            EXPECT_TRUE(!g || wide) << static_cast<int>(g.kind);
            EXPECT_EQ(wide, r.too_wide) << "window " << k;
            marked += wide ? 1 : 0;
            // The window says so where it shows the design, and the export refuses it; a strip
            // narrower than can be made (the 9.9 um lines of the Chebyshev 7 low pass on 1.27 mm
            // alumina) is marked on the window's bottom row with its figure, naming no change.
            const bool narrow = static_cast<bool>(calvera::layout::first_narrow_strip(t));
            const auto [warning, reason] = window_warning(t);
            if (wide) {
                EXPECT_EQ(warning, "WARNING: Contains Invalid Geometries");
                EXPECT_EQ(reason.rfind("Stubs Too Wide for the Line Between Them (", 0), 0u) << reason;
            } else if (narrow) {
                const calvera::layout::geometry_fault n = calvera::layout::first_narrow_strip(t);
                EXPECT_EQ(warning.rfind("WARNING: A ", 0), 0u) << warning;
                // The row names no change: the one the command tried stands on rows of its own.
                const std::string tail = " Is Narrower Than 50.00 um";
                ASSERT_GT(warning.size(), tail.size()) << warning;
                EXPECT_EQ(warning.substr(warning.size() - tail.size()), tail) << warning;
                // The figure the row gives is the strip's width, within its four digits.
                const double shown = std::atof(warning.c_str() + std::strlen("WARNING: A "));
                const double unit = warning.find(" um ") != std::string::npos ? 1e-6 : 1e-3;
                EXPECT_NEAR(shown * unit, static_cast<double>(n.value), 1e-3 * static_cast<double>(n.value)) << warning;
            } else if (const calvera::layout::geometry_fault o = calvera::layout::first_step_outside_model(t)) {
                // A stripline's stepped form: its high-impedance lines lie under the 0.35 of the
                // ground-plane spacing the step model holds for, and the row says so with the
                // line's W/b to three digits.
                ASSERT_EQ(r.physical, 1);
                const std::string head = "WARNING: A Step at a Line of W/b ";
                ASSERT_EQ(warning.rfind(head, 0), 0u) << warning;
                EXPECT_NE(warning.find(" Is Outside the Step Model (W/b 0.35 Up)"), std::string::npos) << warning;
                const double shown = std::atof(warning.c_str() + head.size());
                const double ratio = static_cast<double>(o.value / t.tsub.tsubh);
                EXPECT_NEAR(shown, ratio, 5e-3 * ratio) << warning;
                EXPECT_LT(ratio, 0.35);
            } else if (const calvera::layout::geometry_fault j = calvera::layout::first_junction_outside_model(t)) {
                // A junction with a strip outside its model's range: on microstrip W/h 0.2 to 6,
                // on stripline W/b 0.35 up (the strips' parallel-plate guide; the stub low passes'
                // high-impedance lines lie under it). The row names that strip's W/h or W/b to
                // three digits.
                const bool strip = r.physical == 1;
                const std::string head =
                    std::string("WARNING: A Junction's ") + (j.stub ? "Stub" : "Line") + (strip ? " of W/b " : " of W/h ");
                ASSERT_EQ(warning.rfind(head, 0), 0u) << warning;
                EXPECT_NE(warning.find(strip ? " Is Outside the Junction Model (W/b 0.35 Up)"
                                             : " Is Outside the Junction Model (W/h 0.2 to 6)"),
                          std::string::npos)
                    << warning;
                const double shown = std::atof(warning.c_str() + head.size());
                const double ratio = static_cast<double>(j.value / t.tsub.tsubh);
                EXPECT_NEAR(shown, ratio, 5e-3 * ratio) << warning;
                if (strip)
                    EXPECT_LT(ratio, 0.35);
                else
                    EXPECT_TRUE(ratio < 0.2 || ratio > 6) << ratio;
                // Too narrow a window gives the strip's width and what the drawn lengths are.
                const std::string why = window_warning(t, 400).second;
                EXPECT_NE(why.find(strip ? ") Lies Outside the Stripline Junction Model's W/b 0.35 and Up: Its Reference Planes"
                                         : ") Lies Outside the Microstrip Junction Model's W/h 0.2 to 6: Its Reference Planes"),
                          std::string::npos)
                    << why;
                ++junction_marks[strip];
            } else if (calvera::layout::first_junction_past_checked_permittivity(t)) {
                // Inside the range on alumina: past the permittivity the drawn junctions are
                // known to meet a full wave on.
                EXPECT_EQ(warning, "WARNING: A Junction on er 9.8 Is Outside the Junction Model (er up to 4.4)");
            } else {
                EXPECT_EQ(warning, "");
            }
            sink_.notices.clear();
            // The export refuses it too when a strip is narrower than can be made.
            EXPECT_EQ(calvera::layout::check_dxf_export(t), wide || narrow);
            if (wide) {
                ASSERT_EQ(sink_.notices.size(), 1u);
                EXPECT_EQ(sink_.notices[0].line1, "Stubs Too Wide for the Line Between Them");
            } else if (narrow) {
                ASSERT_EQ(sink_.notices.size(), 1u);
                EXPECT_NE(sink_.notices[0].line1.find(" Is Too Narrow to Make"), std::string::npos);
            }
            delivered d;
            d.trace = trace + " / window " + std::to_string(k);
            d.too_wide = wide;
            for (int i = 0; i <= t.Ns; ++i)
                for (int row = 1; row < transline::stub_rows; ++row) {
                    const tstub& s = t.stub[row][i];
                    if (i > 0 && s.stubval && !s.stublump) d.widths.push_back(static_cast<double>(s.stubWid));
                }
            std::sort(d.widths.begin(), d.widths.end());
            if (wide) {
                d.line = static_cast<double>(g.value);
                d.share = static_cast<double>(g.limit);
            }
            for (int i = 0; i <= t.Ns; ++i)
                d.shares.emplace_back(static_cast<double>(t.seg[i].So), calvera::layout::junction_share(t, i));
            const std::string net = folder.file("design" + std::to_string(designs.size()) + ".cir");
            distributed_netlist_range range;
            range.Minf = 2 * 3.14159265358979323846 * 1e8;
            range.Maxf = 2 * 3.14159265358979323846 * 5e9;
            std::ofstream(net, std::ios::binary) << calvera::testing::netlist_text_of(write_distributed_netlist(t, range));
            for (const std::string& a : {std::string(r.physical == 2 ? "ms" : "sl"), digits15(static_cast<double>(t.tsub.tsuber)),
                                         digits15(static_cast<double>(t.tsub.tsubh)),
                                         digits15(static_cast<double>(t.tsub.tsubt)),
                                         digits15(static_cast<double>(t.param.cutfr) / (2 * 3.14159265358979323846)), net})
                args.push_back(a);
            designs.push_back(std::move(d));
        }
    }
    EXPECT_EQ(marked, 0);
    // The stripline stub low passes' high-impedance lines lie under 0.35 b: those windows say so.
    EXPECT_GT(junction_marks[1], 0);
    std::printf("junction marks: %d microstrip, %d stripline\n", junction_marks[0], junction_marks[1]);
    const std::string out = folder.file("check.out"), err = folder.file("check.err");
    ASSERT_EQ(calvera::testing::run_program(args, out, err), 0) << calvera::testing::read_all(err);
    std::istringstream lines(calvera::testing::read_all(out));
    std::string line;
    std::size_t n = 0;
    double worst = 0, worst_share = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(n, designs.size()) << line;
        const delivered& d = designs[n++];
        SCOPED_TRACE(d.trace + ": " + line);
        std::istringstream words(line);
        std::string path, word, verdict;
        words >> path >> word;
        ASSERT_EQ(word, "widths");
        std::vector<double> widths;
        while (words >> word && word != "verdict") widths.push_back(std::stod(word));
        double length = 0, share = 0;
        words >> verdict >> length >> share;
        ASSERT_EQ(widths.size(), d.widths.size());
        for (std::size_t k = 0; k < widths.size(); ++k) {
            EXPECT_NEAR(d.widths[k], widths[k], 0.01 * widths[k]) << k;
            worst = std::max(worst, std::fabs(d.widths[k] / widths[k] - 1));
        }
        EXPECT_EQ(verdict, d.too_wide ? "overlap" : "fits");
        if (d.too_wide) {
            EXPECT_NEAR(d.line, length, 1e-9 * length);
            EXPECT_NEAR(d.share, share, 0.015 * share);
        } else if (length > 0) {
            // The line with the least room: the program's share of the line of that length (of
            // several lines that long, as the band passes' equal lines between their resonators,
            // the one with the least room: the largest share).
            bool found = false;
            double program_share = 0;
            for (const auto& [So, line_share] : d.shares)
                if (std::fabs(So - length) <= 1e-9 * length) {
                    program_share = found ? std::max(program_share, line_share) : line_share;
                    found = true;
                }
            EXPECT_TRUE(found) << length;
            if (found) {
                EXPECT_NEAR(program_share, share, 0.015 * share + 1e-9) << length;
                worst_share = std::max(worst_share, std::fabs(program_share - share) / share);
            }
        }
    }
    EXPECT_EQ(n, designs.size());
    RecordProperty("worst_width_error", std::to_string(worst));
    RecordProperty("worst_share_error", std::to_string(worst_share));
    std::printf("%s", calvera::testing::read_all(out).c_str());
}

// A design just inside the limit is unmarked and exports, its stub pieces a hair apart in the
// DXF file as ezdxf reads it; the same line a hair shorter is marked and refused. The alumina
// stub low pass has the line with the least room beside its junctions' share set 0.1 % longer,
// then 0.1 % shorter, than that share.
TEST_F(DistributedDesigns, StubsJustInsideTheirLineExportAndJustOutsideAreRefused)
{
    if (!calvera::testing::python_has("ezdxf"))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const substrate_row alumina = {"alumina", "9.8", "0.635 mm", "5 um"};
    ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", alumina, "Lumped Translation", false, false, 2.0));
    const auto windows = delivered_windows();
    ASSERT_GE(windows.size(), 1u);
    transline& delivered = windows[0].second->trn();
    // The line with the least room beside its junctions' share.
    int tightest = -1;
    for (int i = 0; i <= delivered.Ns; ++i) {
        const double share = calvera::layout::junction_share(delivered, i);
        if (share > 0 && (tightest < 0 || delivered.seg[i].So / share < delivered.seg[tightest].So /
                                                                           calvera::layout::junction_share(delivered, tightest)))
            tightest = i;
    }
    ASSERT_GE(tightest, 0);
    for (const double margin : {1e-3, -1e-3}) {
        SCOPED_TRACE(margin);
        auto t = std::make_unique<transline>(delivered);
        // That line is set to its share and the margin (the share depends on widths only).
        const double least_share = calvera::layout::junction_share(*t, tightest);
        t->seg[tightest].So = least_share * (1 + margin);
        for (int i = 0; i <= t->Ns; ++i)
            if (i != tightest && t->seg[i].So > 0)
                ASSERT_GE(calvera::layout::drawn_segment_length(*t, i), least_share * 1e-3) << i;
        const calvera::layout::geometry_fault g = calvera::layout::first_geometry_fault(*t);
        sink_.notices.clear();
        const bool refused = calvera::layout::check_dxf_export(*t);
        const auto [warning, reason] = window_warning(*t);
        // The realisation refuses the same layout, with the line and the figures, before any
        // response check (the quarter-wave trials then name a change).
        const std::string why = realisation_refusal(*t, band_edges{});
        if (margin < 0) {
            EXPECT_EQ(why.rfind("The stubs are too wide for the ", 0), 0u) << why;
            double ohms = 0, length = 0, share = 0;
            char unit1[4] = {}, unit2[4] = {};
            ASSERT_EQ(std::sscanf(why.c_str(), "The stubs are too wide for the %lf Ohm line between them: its %lf %3s are less "
                                               "than the %lf %3s their junctions take",
                                  &ohms, &length, unit1, &share, unit2),
                      5)
                << why;
            EXPECT_NEAR(ohms, static_cast<double>(t->seg[tightest].Zo), 1e-3 * static_cast<double>(t->seg[tightest].Zo));
            const double scale1 = std::string(unit1) == "mm" ? 1e-3 : 1e-6, scale2 = std::string(unit2) == "mm" ? 1e-3 : 1e-6;
            EXPECT_NEAR(length * scale1, static_cast<double>(t->seg[tightest].So), 1e-3 * static_cast<double>(t->seg[tightest].So));
            EXPECT_NEAR(share * scale2, least_share, 1e-3 * least_share);
            EXPECT_EQ(g.kind, calvera::layout::geometry_fault_kind::stubs_too_wide);
            EXPECT_TRUE(refused);
            EXPECT_EQ(warning, "WARNING: Contains Invalid Geometries");
            EXPECT_NE(reason.find("Stubs Too Wide for the Line Between Them"), std::string::npos);
            continue;
        }
        EXPECT_FALSE(g) << static_cast<int>(g.kind);
        EXPECT_FALSE(refused);
        EXPECT_EQ(why, "");
        // On alumina the window marks the junctions past the permittivity they are checked for.
        EXPECT_EQ(warning, calvera::layout::first_junction_past_checked_permittivity(*t)
                               ? "WARNING: A Junction on er 9.8 Is Outside the Junction Model (er up to 4.4)"
                               : "");
        calvera::testing::temp_folder folder;
        const std::string dxf = folder.file("near.dxf"), out = folder.file("near.out"), err = folder.file("near.err");
        std::ofstream(dxf, std::ios::binary) << calvera::layout::write_dxf_layout(*t);
        const double s = calvera::layout::dxf_scale(t->param.Tunits);
        ASSERT_EQ(calvera::testing::run_program({"/usr/bin/python3", CALVERA_STUB_JUNCTION_CHECK, "--dxf", dxf,
                                                 digits15(-s * static_cast<double>(t->mean_length()))},
                                                out, err),
                  0)
            << calvera::testing::read_all(err);
        const std::string text = calvera::testing::read_all(out);
        const std::size_t at = text.rfind(" gap ");
        ASSERT_NE(at, std::string::npos) << text;
        // The least gap between stub pieces along the line is the margin left on the tightest
        // line (the file's lengths over its unit scale), to a nanometre.
        const double gap = std::stod(text.substr(at + 5)) / s;
        EXPECT_NEAR(gap, least_share * margin, 1e-9) << text;
        std::printf("%s", text.c_str());
    }
}

}  // namespace

namespace {

// A Butterworth 5 low pass at 2 GHz on RT/duroid 5880 (1.27 mm, 2.54 um copper) through
// "Synthesize Filter" of the distributed page as "Lumped Translation", on the page's medium
// `physical` (1 stripline, 2 microstrip, 3 suspended on a 1.27 mm air gap), the page's width
// limits on or off.
class SuspendedLowPass : public DistributedDesigns {
protected:
    void synthesise_butterworth(int physical, bool limits)
    {
        byte_guard by_hand(auto_update, std::uint8_t{0});
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilImp, "Distrib"));
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilType, "Butterworth"));
        ASSERT_NO_FATAL_FAILURE(pick(Main->HiLoPass, "Low Pass"));
        Main->RefreshControls();
        Main->Order->SetText("5");
        Main->F1->SetText("2G");
        Main->PhysType->SetItemIndex(physical);
        Main->RefreshControls();
        Main->ETVo->SetText("2.2");
        Main->Diel_Height->SetText("1.27 mm");
        Main->Strip_Thick->SetText("2.54 um");
        if (physical == 3) Main->Suspend_Height->SetText("1.27 mm");
        Main->ETlimits->SetChecked(limits);
        Main->RefreshControls();
        const int index = Main->ETDistribTop->Items()->IndexOf("Lumped Translation");
        ASSERT_GE(index, 0);
        Main->ETDistribTop->SetItemIndex(index);
        Main->ETDistribTop->SetText("Lumped Translation");
        Main->RefreshControls();
        sink_.notices.clear();
        Main->DrawTrans->Click();
        Application()->ProcessMessages();
    }
};

namespace {

// tools/line_low_pass_shape_check.py on a netlist as written ("NETLIST NODE KIND ORDER FC"), run
// in one interpreter for the test binary (numpy and scipy loaded once).
calvera::testing::reference_answer line_shape_check(const std::vector<std::string>& args)
{
    static calvera::testing::reference_server server(CALVERA_LINE_SHAPE_CHECK);
    return server.ask(args);
}

}  // namespace

// On the suspended substrate the stubs the page asks for (four total heights, 10.16 mm, 49.66
// ohm) are held at the 6.35 mm "Max Width" as 67.03 ohm, made longer to hold the cut-off, and
// the filter ripples off its ladder (ngspice on its netlist: 1.07 dB above the Butterworth at
// 1.83 GHz, -0.43 dB where -1.50 dB).
// It used to be delivered, since it stayed above the 3.01 dB of its edge. Every realisation is now
// held to its ladder's |H| across the pass band within 0.5 dB: the suspended one is refused and
// says that its stubs stand at the Max Width; the stripline and microstrip realisations that are
// delivered follow the Butterworth of scipy within that in ngspice on their netlists as written,
// with their 3.01 dB edge at 2 GHz.
TEST_F(SuspendedLowPass, ALowPassOffItsLaddersShapeIsRefusedAndSaysWhy)
{
    struct row {
        const char* name;
        int physical;
        bool limits;
        int delivered;  // of the two variants
    };
    const row rows[] = {
        {"stripline", 1, true, 2},
        {"microstrip", 2, true, 1},   // the stub variant's 41.7 ohm stubs are 56 deg long: 0.65 dB off
        {"suspended", 3, true, 0},    // stubs held at the Max Width
        {"suspended, no limits", 3, false, 1},  // 49.7 ohm stubs at four heights: 0.80 dB off
    };
    calvera::testing::temp_folder folder;
    ASSERT_FALSE(folder.path().empty());
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(synthesise_butterworth(r.physical, r.limits));
        const auto windows = delivered_windows();
        EXPECT_EQ(static_cast<int>(windows.size()), r.delivered);
        if (windows.empty()) {
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].title, "No Distributed Filters Found");
            const std::string& why = sink_.notices[0].line2;
            EXPECT_EQ(why, "The pass band departs 1.07 dB from the design at 1.8100 GHz (the 67.03 Ohm stub is held at "
                           "the Max Width, not as designed); with no width fixed, 1/4 Len Freq 3 GHz meets the design");
            std::printf("%s: %s\n", r.name, why.c_str());
            // The change the refusal names, made on the page: delivered.
            Main->ETfixwid->SetChecked(false);
            Main->ETfixres->SetChecked(false);
            Main->RefreshControls();
            ASSERT_TRUE(Main->ETSetAlias->Visible());
            Main->ETSetAlias->SetChecked(true);
            Main->RefreshControls();
            ASSERT_TRUE(Main->ETnull->Visible());
            Main->ETnull->SetText("3G");
            Main->RefreshControls();
            sink_.notices.clear();
            Main->DrawTrans->Click();
            Application()->ProcessMessages();
            EXPECT_GE(delivered_windows().size(), 1u) << (sink_.notices.empty() ? std::string() : sink_.notices[0].line2);
            continue;
        }
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            distributed_netlist_range range;
            range.Minf = 2 * 3.14159265358979323846 * 1e8;
            range.Maxf = 2 * 3.14159265358979323846 * 5e9;
            const std::string net = folder.file(std::string("net") + std::to_string(r.physical) + std::to_string(k) + ".cir");
            std::ofstream(net, std::ios::binary) << calvera::testing::netlist_text_of(write_distributed_netlist(t, range));
            const calvera::testing::reference_answer shape = line_shape_check({net, "load", "butter", "5", "2e9"});
            ASSERT_EQ(shape.status, 0) << shape.out;
            const std::string& text = shape.out;
            double departure = 0, edge = 0;
            ASSERT_EQ(std::sscanf(text.c_str(), "departure %lf", &departure), 1) << text;
            const std::size_t at = text.find("edge ");
            ASSERT_NE(at, std::string::npos) << text;
            edge = std::stod(text.substr(at + 5));
            EXPECT_LE(departure, 0.5) << text;
            EXPECT_NEAR(edge, 10 * std::log10(2.0), 0.05) << text;
            std::printf("%s window %d: %s", r.name, k, text.c_str());
        }
    }
}

}  // namespace
namespace {

// The Butterworth 3 of the same page begins and ends with a stub, so its ports have leads: the
// layouts draw them at the width of a line of the termination's impedance. On the suspended
// substrate a 50 ohm line is about 10 mm wide, and with the width limits on the lead is held at
// the 6.35 mm "Max Width": 67.03 ohm (the field solution of that strip: 67.0299 ohm). The view
// says so at its foot. The leads have no length in the analysis or the netlist, so the filter
// is delivered: ngspice on its netlist as written follows scipy's Butterworth 3 within 0.5 dB
// with its 3.01 dB edge at 2 GHz. Where the lead has its termination's impedance (no limits, or
// stripline) nothing is said.
TEST_F(SuspendedLowPass, PortLeadsHeldAtTheMaxWidthAreStatedOnTheView)
{
    struct row {
        const char* name;
        int physical;
        bool limits;
        const char* said;  // null: nothing about the leads
    };
    const row rows[] = {
        {"suspended", 3, true, "Port Leads 67.03 Ohm at the Max Width Where the Terminations Are 50 Ohm"},
        {"suspended, no limits", 3, false, nullptr},
        {"stripline", 1, true, nullptr},
    };
    calvera::testing::temp_folder folder;
    ASSERT_FALSE(folder.path().empty());
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(synthesise_butterworth(r.physical, r.limits));
        Main->Order->SetText("3");
        Main->RefreshControls();
        sink_.notices.clear();
        Main->DrawTrans->Click();
        Application()->ProcessMessages();
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u);
        int stub_first = 0;
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            const std::vector<std::string> said = line_filter_statement(t, w->trn_bas());
            const bool leads = t.seg[0].So == 0 && t.seg[0].segWid == 0;
            stub_first += leads ? 1 : 0;
            const bool states = std::find_if(said.begin(), said.end(), [](const std::string& s) {
                                    return s.find("Lead") != std::string::npos;
                                }) != said.end();
            if (r.said != nullptr && leads) {
                EXPECT_NE(std::find(said.begin(), said.end(), std::string(r.said)), said.end())
                    << (said.empty() ? std::string("nothing said") : said.back());
                EXPECT_NEAR(static_cast<double>(t.seg[0].Zo), 67.0299, 0.01);
            } else {
                EXPECT_FALSE(states) << said.back();
            }
            distributed_netlist_range range;
            range.Minf = 2 * 3.14159265358979323846 * 1e8;
            range.Maxf = 2 * 3.14159265358979323846 * 5e9;
            const std::string net = folder.file("lead" + std::to_string(r.physical) + std::to_string(k) + ".cir");
            std::ofstream(net, std::ios::binary) << calvera::testing::netlist_text_of(write_distributed_netlist(t, range));
            const calvera::testing::reference_answer shape = line_shape_check({net, "load", "butter", "3", "2e9"});
            ASSERT_EQ(shape.status, 0) << shape.out;
            const std::string& text = shape.out;
            double departure = 0;
            ASSERT_EQ(std::sscanf(text.c_str(), "departure %lf", &departure), 1) << text;
            const std::size_t at = text.find("edge ");
            ASSERT_NE(at, std::string::npos) << text;
            EXPECT_LE(departure, 0.5) << text;
            EXPECT_NEAR(std::stod(text.substr(at + 5)), 10 * std::log10(2.0), 0.05) << text;
            std::printf("%s window %d: %s", r.name, k, text.c_str());
        }
        EXPECT_GE(stub_first, 1);
    }
}

}  // namespace
namespace {

// The start-up Butterworth 5 at 1 GHz on alumina into an open load as "Lumped Translation": its
// series lines come out 40-48 deg long at the cut-off and it is refused. The refusal's advice
// names a control the page shows for that case, and following it lets the design pass:
// - inductor widths fixed (the page's default): the quarter-wave frequency is not offered and
//   does not shorten a line of fixed width; a narrower "Inductor" width (0.02 heights) does;
// - only the stub width fixed: no quarter-wave frequency either; fixing a narrow inductor width
//   does;
// - no widths fixed: "1/4 Len Freq" shows, and raising it to 3 GHz shortens the lines enough.
TEST_F(DistributedDesigns, TheLongLineAdviceNamesWhatLetsTheDesignPass)
{
    const substrate_row alumina{"alumina", "9.8", "1.27 mm", "2.54 um"};
    struct row {
        const char* name;
        bool stub_width, inductor_width;
        const char* advice;
    };
    const row rows[] = {
        {"both widths fixed", true, true, " deg at the cut-off: narrow the Inductor width"},
        {"stub width fixed", true, false, " deg at the cut-off: fix a narrow Inductor width"},
        {"no width fixed", false, false, " deg at the cut-off, too long for inductors: raise 1/4 Len Freq"},
    };
    const auto run = [&] {
        Main->ETRl->SetText("0");
        Main->RefreshControls();
        sink_.notices.clear();
        Main->DrawTrans->Click();
        Application()->ProcessMessages();
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(
            synthesise("Low Pass", alumina, "Lumped Translation", true, false, 0, "500M", "Butterworth", 5, 2));
        Main->ETfixwid->SetChecked(r.stub_width);
        Main->ETfixres->SetChecked(r.inductor_width);
        Main->RefreshControls();
        run();
        EXPECT_TRUE(delivered_windows().empty());
        ASSERT_EQ(sink_.notices.size(), 1u);
        const std::string& why = sink_.notices[0].line2;
        // The advice ends the reason; where the page offers a quarter-wave frequency, the one the
        // program tried and found to deliver the design follows it.
        const std::string tried = "; 1/4 Len Freq ";
        const std::size_t at = why.find(r.advice);
        ASSERT_NE(at, std::string::npos) << why;
        const std::string rest = why.substr(at + std::strlen(r.advice));
        std::string named;
        if (r.inductor_width || r.stub_width) {
            // The Inductor width the program tried.
            const std::string lead = r.inductor_width ? "; an Inductor width of " : "; the Inductor width fixed at ";
            ASSERT_EQ(rest.rfind(lead, 0), 0u) << why;
            const std::string tail = " heights meets the design";
            ASSERT_GE(rest.size(), lead.size() + tail.size()) << why;
            EXPECT_EQ(rest.substr(rest.size() - tail.size()), tail) << why;
            named = rest.substr(lead.size(), rest.size() - lead.size() - tail.size());
        } else {
            ASSERT_EQ(rest.rfind(tried, 0), 0u) << why;
            ASSERT_GE(rest.size(), tried.size() + std::strlen(" GHz meets the design"));
            EXPECT_EQ(rest.substr(rest.size() - std::strlen(" GHz meets the design")), " GHz meets the design") << why;
            named = rest.substr(tried.size(), rest.size() - tried.size() - std::strlen(" GHz meets the design"));
        }
        // The advice, followed on the page.
        if (r.inductor_width) {
            ASSERT_TRUE(Main->ETresval->Visible());
            EXPECT_FALSE(Main->ETSetAlias->Visible()) << "no quarter-wave frequency is offered";
            Main->ETresval->SetText(named);
        } else if (r.stub_width) {
            ASSERT_TRUE(Main->ETfixres->Visible());
            EXPECT_FALSE(Main->ETSetAlias->Visible()) << "no quarter-wave frequency is offered";
            Main->ETfixres->SetChecked(true);
            Main->RefreshControls();
            ASSERT_TRUE(Main->ETresval->Visible());
            Main->ETresval->SetText(named);
        } else {
            ASSERT_TRUE(Main->ETSetAlias->Visible());
            Main->ETSetAlias->SetChecked(true);
            Main->RefreshControls();
            ASSERT_TRUE(Main->ETnull->Visible());
            // The frequency the refusal names.
            Main->ETnull->SetText(named + "G");
        }
        run();
        EXPECT_GE(delivered_windows().size(), 1u)
            << (sink_.notices.empty() ? std::string() : sink_.notices[0].line2);
        for (const auto& [k, w] : delivered_windows()) EXPECT_EQ(w->trn().val, 1) << k;
    }
}

}  // namespace

namespace {

// The frequencies (Hz) where the ideal-line loss of `t` against the available power crosses
// 3.0103 dB, from a 4000-point sweep refined by bisection; `as_analysed`: the loss the window
// analyses (and its netlist gives), losses included.
std::vector<double> three_db_points(transline& t, double f0, double f1, bool as_analysed = false)
{
    auto ideal = std::make_unique<transline>(t);
    if (!as_analysed) {
        ideal->nores = 1;
        ideal->model_switch = 1;
    }
    const double scale = 2.0 * std::sqrt(t.rg / t.rl), target = 10.0 * std::log10(2.0);
    auto loss = [&](double f) {
        return -20.0 * std::log10(scale * static_cast<double>(abs(ideal->transfer_at(2.0 * 3.14159265358979323846 * f))))
               - target;
    };
    std::vector<double> out;
    constexpr int n = 4000;
    double fa = f0, la = loss(fa);
    for (int k = 1; k <= n; ++k) {
        const double fb = f0 + (f1 - f0) * k / n, lb = loss(fb);
        if ((la < 0) != (lb < 0)) {
            double lo = fa, hi = fb, llo = la;
            for (int it = 0; it < 60; ++it) {
                const double mid = (lo + hi) / 2, lm = loss(mid);
                if ((lm < 0) == (llo < 0)) {
                    lo = mid;
                    llo = lm;
                } else {
                    hi = mid;
                }
            }
            out.push_back((lo + hi) / 2);
        }
        fa = fb;
        la = lb;
    }
    return out;
}

// The closed-form layout checks of tools/ on the DXF a window writes: each layout goes into
// the folder once, and a checker runs on it as "DXF ER H T PORT_WIDTH [positional...] --scale S
// [options...]" with the window's substrate, its source port width and the file's scale. Each
// checker runs in one interpreter of its own for the test (tools/serve_reference.py), which
// loads it and ezdxf, numpy and scipy once for all the layouts it reads.
class layout_checker {
public:
    bool ready() const { return !folder_.path().empty(); }
    // Writes the window's layout as `name` (.dxf added) and says where.
    std::string write(transline& t, const std::string& name)
    {
        const std::string dxf = folder_.file(name + ".dxf");
        std::ofstream(dxf, std::ios::binary) << calvera::layout::write_dxf_layout(t);
        return dxf;
    }
    // The checker's output; a failure of the test where it does not run to the end.
    std::string run(const char* tool, const std::string& dxf, const transline& t, const std::vector<std::string>& positional,
                    const std::vector<std::string>& options)
    {
        std::vector<std::string> args = {dxf, digits15(t.tsub.tsuber), digits15(t.tsub.tsubh), digits15(t.tsub.tsubt),
                                         digits15(t.Widrg)};
        args.insert(args.end(), positional.begin(), positional.end());
        args.push_back("--scale");
        args.push_back(digits15(calvera::layout::dxf_scale(t.param.Tunits)));
        args.insert(args.end(), options.begin(), options.end());
        std::unique_ptr<calvera::testing::reference_server>& server = servers_[tool];
        if (!server) server = std::make_unique<calvera::testing::reference_server>(tool);
        const calvera::testing::reference_answer answer = server->ask(args);
        if (answer.status != 0) {
            ADD_FAILURE() << tool << " did not run (status " << answer.status << ", its errors above): " << answer.out;
            return {};
        }
        return answer.out;
    }
    // The first two numbers of a checker's output.
    static bool two_numbers(const std::string& text, double& a, double& b)
    {
        std::istringstream in(text);
        return static_cast<bool>(in >> a >> b);
    }

private:
    calvera::testing::temp_folder folder_;
    std::map<std::string, std::unique_ptr<calvera::testing::reference_server>> servers_;
};

}  // namespace

// The table of designs the full-wave check (tools/openems_layout_check.py) simulates: stub and
// stepped-impedance low passes on FR4 and alumina, a stub low pass on stripline and an
// edge-coupled band pass, through
// "Synthesize Filter" as a user makes them. With CALVERA_FULLWAVE_DIR naming a folder, every
// design a window delivers unmarked and the DXF export writes goes there as a DXF layout, with
// a row of table.tsv saying what it is (substrate, ports, the asked response and pass-band edges,
// the program's 3-dB points and the main line's centre); a band pass whose window states its
// radiation is not written. Without it the test only runs the table's syntheses.
TEST_F(DistributedDesigns, FullWaveTableLayouts)
{
    const char* dir = std::getenv("CALVERA_FULLWAVE_DIR");
    const substrate_row fr4 = {"FR4", "4.4", "1.6 mm", "35 um"};
    const substrate_row alumina = {"alumina", "9.8", "1.27 mm", "5 um"};
    const substrate_row stripline = {"RT/duroid 5880 stripline", "2.2", "3.2 mm", "17 um"};
    const substrate_row fr4_thin = {"FR4", "4.4", "0.8 mm", "35 um"};
    struct row {
        const char* name;
        const char* cls;
        const char* topology;
        const substrate_row* sub;
        const char* type;
        const char* ripple;
        const char* f1;
        const char* band;
        double ratio;  // the quarter-wave frequency (GHz), 0 for the page's own
        int order;
        int physical = 2;  // the page's "Physical Type" item: 2 microstrip, 1 stripline
        const char* min_width = nullptr;  // with a maximum, the page's limits (Apply Limits)
        const char* max_width = nullptr;
    };
    const row rows[] = {
        {"stub_fr4", "Low Pass", "Lumped Translation", &fr4, "Butterworth", "0.5", "1G", "500M", 3.0, 5},
        // The issue's Chebyshev 0.05 dB at 6 GHz has 35 um lines, which the export refuses; the
        // Butterworth's at 4 GHz are made.
        {"stub_alumina", "Low Pass", "Lumped Translation", &alumina, "Butterworth", "0.05", "2G", "500M", 4.0, 5},
        {"stub_alumina_chebyshev", "Low Pass", "Lumped Translation", &alumina, "Chebyshev I", "0.05", "2G", "500M", 6.0, 5},
        // At 6 GHz its 312.6 ohm line has no width on FR4, and the refusal names 3 GHz.
        {"stepped_fr4", "Low Pass", "Stepped Impedance", &fr4, "Butterworth", "0.5", "1G", "500M", 3.0, 5},
        // Its 3-dB point 1.6 % above the asked one in the window's analysis.
        {"stepped_fr4_chebyshev", "Low Pass", "Stepped Impedance", &fr4, "Chebyshev I", "0.5", "1G", "500M", 3.0, 5},
        // Refused at every quarter-wave frequency the page offers: its lines, sized at the
        // cut-off, roll off slower than the ladder (its 3-dB point 4 % high at 4 GHz); at 6 and
        // 8 GHz its pass band falls below the edge, at 3 GHz its stop band short.
        {"stepped_alumina", "Low Pass", "Stepped Impedance", &alumina, "Chebyshev I", "0.5", "2G", "500M", 4.0, 5},
        {"coupled_alumina", "Band Pass", "Parallel Edge Coupled", &alumina, "Chebyshev I", "0.5", "2G", "200M", 0.0, 3},
        {"coupled_fr4", "Band Pass", "Parallel Edge Coupled", &fr4, "Chebyshev I", "0.5", "2G", "200M", 0.0, 3},
        // On 1.6 mm FR4 its window states that its open ends radiate past the in-band bound, and
        // names the 0.8 mm substrate of the next row.
        {"coupled_fr4_thin", "Band Pass", "Parallel Edge Coupled", &fr4_thin, "Chebyshev I", "0.5", "2G", "200M", 0.0, 3},
        {"stub_stripline", "Low Pass", "Lumped Translation", &stripline, "Butterworth", "0.5", "1G", "500M", 3.0, 5, 1},
        // Its 354 um lines (W/b 0.11) lie under the stripline junction's range: marked.
        {"stub_stripline_chebyshev", "Low Pass", "Lumped Translation", &stripline, "Chebyshev I", "0.5", "1G", "500M", 3.0, 5, 1},
        // The same with its strips held to the stripline junction's parallel-plate range (0.35 b
        // up; the stubs lie far below the half-wavelength guide's limit): not delivered, for a
        // 1.12 mm line (79.7 ohm) cannot present its 80.9 ohm inductor (nor at 1/4 Len Freq 2 GHz).
        {"stub_stripline_limited", "Low Pass", "Lumped Translation", &stripline, "Butterworth", "0.5", "1G", "500M", 3.0, 5, 1, "1.12 mm", "20 mm"},
        // The stub low passes with their strips held to the junction models' W/h 0.2 to 6 (Min
        // Width, Max Width, Apply Limits); on alumina at 1/4 Len Freq 4 GHz its lines held at the
        // Min Width miss the pass band, and the refusal names 6 GHz.
        {"stub_fr4_limited", "Low Pass", "Lumped Translation", &fr4, "Butterworth", "0.5", "1G", "500M", 3.0, 5, 2, "320 um", "9.6 mm"},
        {"stub_alumina_limited", "Low Pass", "Lumped Translation", &alumina, "Butterworth", "0.05", "2G", "500M", 6.0, 5, 2, "254 um", "7.62 mm"},
        // The stepped low pass on FR4 with its strips held to the same W/h 0.2 to 6 (its two
        // windows -2.00 % and -1.84 % full wave, 0.50 and 0.41 dB; unlimited -4.16 %, 0.85 dB).
        {"stepped_fr4_limited", "Low Pass", "Stepped Impedance", &fr4, "Butterworth", "0.5", "1G", "500M", 3.0, 5, 2, "320 um", "9.6 mm"},
    };
    width_limits_restored restored;
    limit_boxes_restored boxes;
    std::ofstream table;
    if (dir != nullptr && *dir != 0) {
        table.open(std::string(dir) + "/table.tsv", std::ios::binary);
        ASSERT_TRUE(table) << dir;
        table << "name\tdxf\tscale\ter\th\tt\trg\trl\twidrg\twidrl\tclass\ttype\tripple\torder\tf1\tband\tprogram_3db\tline_y"
                 "\tpass_edges\tphysical\n";
    }
    int written = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.min_width != nullptr) {
            Main->WidMin->SetText(r.min_width);
            Main->WidMax->SetText(r.max_width);
        }
        ASSERT_NO_FATAL_FAILURE(synthesise(r.cls, *r.sub, r.topology, false, r.min_width != nullptr, r.ratio, r.band, r.type,
                                           r.order, r.physical, nullptr, r.ripple, r.f1));
        const auto windows = delivered_windows();
        if (windows.empty()) {
            std::printf("%s: not delivered: %s\n", r.name, sink_.notices.empty() ? "" : sink_.notices[0].line2.c_str());
            continue;
        }
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            const calvera::layout::geometry_fault g = calvera::layout::first_geometry_fault(t);
            if (g) {
                std::printf("%s window %d: marked (fault %d)\n", r.name, k, static_cast<int>(g.kind));
                continue;
            }
            // A band pass whose window states that its open ends radiate past the in-band bound
            // is delivered with that figure, not as the lossless analysis.
            if (radiation_stated(t, w->trn_bas())) {
                coupled_prototype p;
                ASSERT_TRUE(coupled_prototype_of(t, p));
                std::printf("%s window %d: states its radiation: %s\n", r.name, k,
                            radiation_statement(radiated_pass_band_of(t, p)).c_str());
                continue;
            }
            // What the DXF export refuses (a strip narrower than can be made) is no layout.
            sink_.notices.clear();
            if (calvera::layout::check_dxf_export(t)) {
                std::printf("%s window %d: refused by the export: %s\n", r.name, k,
                            sink_.notices.empty() ? "" : sink_.notices[0].line1.c_str());
                continue;
            }
            if (!table.is_open()) continue;
            const std::string name = std::string(r.name) + "_w" + std::to_string(k);
            const std::string dxf = std::string(dir) + "/" + name + ".dxf";
            std::ofstream(dxf, std::ios::binary) << calvera::layout::write_dxf_layout(t);
            const double f1 = static_cast<double>(t.param.cutfr) / (2.0 * 3.14159265358979323846);
            // A coupled band pass as its window analyses it: its lossless copy is the one the
            // realisation tunes on, not the one it states.
            const std::vector<double> edges = three_db_points(t, 0.05 * f1, 3.0 * f1, is_coupled_form(t.topology_kind));
            table << name << '\t' << dxf << '\t' << digits15(calvera::layout::dxf_scale(t.param.Tunits)) << '\t'
                  << digits15(t.tsub.tsuber) << '\t' << digits15(t.tsub.tsubh) << '\t' << digits15(t.tsub.tsubt) << '\t'
                  << digits15(t.rg) << '\t' << digits15(t.rl) << '\t' << digits15(t.Widrg) << '\t' << digits15(t.Widrl)
                  << '\t' << r.cls << '\t' << r.type << '\t' << r.ripple << '\t' << r.order << '\t' << digits15(f1) << '\t'
                  << r.band << '\t';
            for (std::size_t e = 0; e < edges.size(); ++e) table << (e ? "," : "") << digits15(edges[e]);
            // The main line's centre in the file (its y points up); a coupled band pass's ports
            // lie on its end sections, found by the tool.
            const bool coupled = is_coupled_form(t.topology_kind);
            table << '\t' << (coupled ? std::string("-") : digits15(-calvera::layout::dxf_scale(t.param.Tunits) * t.mean_length()));
            // The pass band's edges the design asks (Hz): a band pass's two, a low pass's cut-off.
            constexpr double two_pi = 2.0 * 3.14159265358979323846;
            if (t.param.bpass)
                table << '\t' << digits15(t.param.bw1 / two_pi) << ',' << digits15(t.param.bw2 / two_pi);
            else
                table << '\t' << digits15(f1);
            table << '\t' << r.physical << '\n';
            ++written;
        }
    }
    if (table.is_open()) std::printf("%d layouts written to %s\n", written, dir);
}

// The FR4 Butterworth 5 stub low pass at 1 GHz held to W/h 0.2 to 6 (Min Width 320 um, Max
// Width 9.6 mm, Apply Limits; 1/4 Len Freq 3 GHz), as the synthesis command delivers it: its
// series-first window draws its 9.6 mm stubs between a 2.06 mm end line and the 320 um line, a
// junction of unequal arms under a wider stub, which lies -4.5 % below its design full wave
// (tools/openems_layout_check.py); it is marked, and the recommendation names the shunt-first
// window, whose junctions are of the kinds checked (-0.07 % full wave), which is unmarked. Read
// back from a window that tried nothing (the same design run with no trials), the mark names
// no change.
TEST_F(DistributedDesigns, AJunctionOfUnequalArmsUnderAWiderStubNamesTheCheckedWindow)
{
    const substrate_row fr4 = {"FR4", "4.4", "1.6 mm", "35 um"};
    width_limits_restored restored;
    limit_boxes_restored boxes;
    Main->WidMin->SetText("320 um");
    Main->WidMax->SetText("9.6 mm");
    for (const bool tried : {true, false}) {
        SCOPED_TRACE(tried ? "the command's trials" : "no trials");
        Main->ClearLineResults();
        try_refusal_changes = tried ? 1 : 0;
        ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", fr4, "Lumped Translation", false, true, 3.0, "500M", "Butterworth", 5,
                                           2, nullptr, "0.5", "1G"));
        try_refusal_changes = 0;
        const auto windows = delivered_windows();
        ASSERT_EQ(windows.size(), 2u);
        TCirTline* checked = nullptr;
        TCirTline* marked = nullptr;
        for (const auto& [k, w] : windows) {
            ASSERT_EQ(w->trn().val, 1) << k;
            (calvera::layout::first_unequal_arm_junction(w->trn()) ? marked : checked) = w;
        }
        ASSERT_NE(checked, nullptr);
        ASSERT_NE(marked, nullptr);
        EXPECT_TRUE(calvera::layout::drawn_within_models(checked->trn()));
        EXPECT_EQ(window_warning(checked->trn()).first, "");
        const calvera::layout::geometry_fault u = calvera::layout::first_unequal_arm_junction(marked->trn());
        EXPECT_NEAR(static_cast<double>(u.value), 9.6e-3, 1e-6);
        EXPECT_NEAR(static_cast<double>(u.limit), 2.06e-3, 0.01e-3);
        EXPECT_EQ(window_warning(marked->trn()).first,
                  "WARNING: A 9.600 mm Stub on Unequal Arms Is Outside the Checked Junctions");
        const std::string why = window_warning(marked->trn(), 400).second;
        EXPECT_EQ(why.rfind("A 9.600 mm Stub Wider Than Its Junction's 2.06", 0), 0u) << why;
        EXPECT_NE(why.find("Arm, the Other 320.0 um, Lies Outside the Junctions Checked: Its Reference Planes"), std::string::npos)
            << why;
        EXPECT_EQ(checked->NarrowAdvice, "");
        const std::string advice = window_advice(marked->trn(), marked->NarrowAdvice);
        if (tried)
            EXPECT_EQ(advice, "Recommend: Take " + checked->Caption() + ", Whose Junctions Are Checked and Which Meets These Entries");
        else
            EXPECT_EQ(advice, std::string(untried_geometry_advice));
    }
}

// The edge-coupled Chebyshev 0.5 dB 3 band pass of 1.9025 to 2.1025 GHz on open microstrip. On
// 1.6 mm FR4 a full-wave run of its layout (tools/openems_layout_check.py) loses 0.74 dB more than
// asked in its band where its lines' analysis departs 0.05 dB: up to 21 % of the power is
// radiated near the lower edge. Its window states the radiation: the resonators' least Q and the
// most loss it adds, against Belohoubek and Denlinger's Q read on the lumped band pass at the
// real frequency (tools/open_end_radiation_reference.py on its layout: Q 393.0, 0.7734 dB), and
// the command's trial of a thinner substrate, which the page then gives as a window stating none
// that keeps its pass band within the bound (full wave 0.26 dB, its 3-dB points -0.12 / -0.05 %).
// On 1.27 mm alumina (Q 1190, 0.26 dB; full wave 0.32 dB) and on 0.8 mm FR4 (Q 1568, 0.20 dB) the
// windows state none.
TEST_F(DistributedDesigns, AnEdgeCoupledBandPassOnOpenMicrostripStatesWhatItsOpenEndsRadiate)
{
    struct row {
        substrate_row sub;
        bool stated;
        double q, db;  // the reference's least Q and added loss
    };
    const row rows[] = {
        {{"FR4", "4.4", "1.6 mm", "35 um"}, true, 393.0, 0.7734},
        {{"alumina", "9.8", "1.27 mm", "5 um"}, false, 0, 0},
        {{"FR4", "4.4", "0.8 mm", "35 um"}, false, 0, 0},
    };
    const std::string lead = radiation_statement_lead;
    const auto stated_line = [&](TCirTline& w) {
        for (const std::string& line : w.foot_statement())
            if (line.rfind(lead, 0) == 0) return line;
        return std::string();
    };
    const auto synthesise_band_pass = [&](const substrate_row& sub, bool tried) {
        Main->ClearLineResults();
        byte_guard trials(try_refusal_changes, std::uint8_t{tried ? 1 : 0});
        synthesise("Band Pass", sub, "Parallel Edge Coupled", false, false, 0.0, "200M", "Chebyshev I", 3, 2, nullptr,
                   "0.5", "2G");
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.sub.name) + " " + r.sub.height);
        ASSERT_NO_FATAL_FAILURE(synthesise_band_pass(r.sub, true));
        const auto windows = delivered_windows();
        ASSERT_EQ(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        TCirTline& w = *windows[0].second;
        ASSERT_EQ(w.trn().val, 1);
        const std::string line = stated_line(w);
        EXPECT_EQ(radiation_stated(w.trn(), w.trn_bas()), r.stated);
        if (!r.stated) {
            EXPECT_EQ(line, "");
            EXPECT_EQ(w.RadiationAdvice, "");
            continue;
        }
        double q = 0, db = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "Its Open Ends Radiate (Resonator Q About %lf): Up to About %lf dB More Loss in Band",
                              &q, &db),
                  2)
            << line;
        // The Q in two figures.
        EXPECT_NEAR(q, r.q, 0.01 * r.q) << line;
        EXPECT_NEAR(db, r.db, 0.01) << line;
        const std::string advice = "Recommend: a Substrate 800.0 um High, Which Keeps the Pass Band Within 0.5 dB";
        EXPECT_EQ(w.RadiationAdvice, advice);
        ASSERT_GT(line.size(), advice.size());
        EXPECT_EQ(line.substr(line.size() - advice.size() - 2), "; " + advice) << line;
        // Followed on the page: a window that keeps its pass band within the bound and states none
        // (its stop bands next to the edges, as on 1.6 mm, 0.3 dB short of the design's).
        substrate_row thinner = r.sub;
        thinner.height = "800.0 um";
        ASSERT_NO_FATAL_FAILURE(synthesise_band_pass(thinner, false));
        const auto followed = delivered_windows();
        ASSERT_EQ(followed.size(), 1u);
        TCirTline& v = *followed[0].second;
        EXPECT_EQ(stated_line(v), "");
        EXPECT_EQ(calvera::layout::first_narrow_strip(v.trn()).kind, calvera::layout::geometry_fault_kind::none);
        EXPECT_LE(pass_band_departure_db(v.trn(), v.trn_bas()), coupled_in_band_tolerance_db);
        // Read back by a run that tried nothing, the statement names no change.
        ASSERT_NO_FATAL_FAILURE(synthesise_band_pass(r.sub, false));
        const auto untried = delivered_windows();
        ASSERT_EQ(untried.size(), 1u);
        EXPECT_EQ(untried[0].second->RadiationAdvice, "");
        EXPECT_EQ(stated_line(*untried[0].second).find("Recommend"), std::string::npos);
    }
}

// Microstrip low passes marked for a strip outside the junction or step models' W/h 0.2 to 6, as
// "Synthesize Filter" delivers them: on FR4 (er up to the permittivity the drawn junctions are
// checked on) the command tries the page's width limits at that range, 320 um and 9.6 mm on
// 1.6 mm, and the mark says what they give. The stub Butterworth 5 so held meets its design drawn
// inside the models, as a full-wave run of its DXF does (tools/openems_layout_check.py: -0.07 %
// of the cut-off, 0.29 dB off the asked pass band, where the same entries unheld lie at -4.1 %,
// 0.95 dB): the mark names the limits, and followed on the page they deliver an unmarked window
// that meets. The stepped Butterworth so held is built with its stop band short of the design
// (the advice takes the place of its step-ratio mark's own, untried limits), and the stepped
// Chebyshev is not built at all: each row, followed, gives what its mark says. On 1.27 mm
// alumina nothing is tried (no limits tried there met a full wave) and the mark names no change.
TEST_F(DistributedDesigns, MarksOutsideTheModelsSayWhatTheLimitsAtTheirRangeGive)
{
    const substrate_row fr4 = {"FR4", "4.4", "1.6 mm", "35 um"};
    const substrate_row alumina = {"alumina", "9.8", "1.27 mm", "5 um"};
    enum class held { meets, short_stop_band, refused, untried };
    struct row {
        const char* topology;
        const substrate_row* sub;
        const char* type;
        const char* ripple;
        const char* f1;
        double ratio;
        held gives;
        const char* advice;  // the marked window's recommendation
    };
    const row rows[] = {
        {"Lumped Translation", &fr4, "Butterworth", "0.5", "1G", 3.0, held::meets,
         "Recommend: Set Min Width to 320.0 um and Max Width to 9.600 mm and Apply Limits, Which Meets These Entries "
         "Inside the Models"},
        {"Stepped Impedance", &fr4, "Butterworth", "0.5", "1G", 3.0, held::short_stop_band,
         "Recommend: Take the Figures as the Models' Extrapolation; Min Width 320.0 um and Max Width 9.600 mm "
         "With Apply Limits Build It, Its Stop Band Short of the Design"},
        {"Stepped Impedance", &fr4, "Chebyshev I", "0.5", "1G", 3.0, held::refused,
         "Recommend: Take the Figures as the Models' Extrapolation; Min Width 320.0 um and Max Width 9.600 mm "
         "With Apply Limits Do Not Meet These Entries"},
        {"Lumped Translation", &alumina, "Butterworth", "0.05", "2G", 4.0, held::untried,
         "Recommend: Take the Drawn Lengths as the Model's Extrapolation; It Is Fitted for Strips of 254.0 um to "
         "7.620 mm"},
    };
    width_limits_restored restored;
    limit_boxes_restored boxes;
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.topology) + " " + r.type + " on " + r.sub->name);
        Main->ClearLineResults();
        {
            // The command's trials, as a user's click runs them (the fixture runs without them).
            byte_guard tried(try_refusal_changes, std::uint8_t{1});
            ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", *r.sub, r.topology, false, false, r.ratio, "500M", r.type, 5,
                                               2, nullptr, r.ripple, r.f1));
        }
        TCirTline* marked = nullptr;
        for (const auto& [k, w] : delivered_windows())
            if (marked == nullptr && w->trn().val == 1 && !calvera::layout::first_narrow_strip(w->trn())
                && !calvera::layout::drawn_within_models(w->trn()))
                marked = w;
        ASSERT_NE(marked, nullptr) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        EXPECT_EQ(window_advice(marked->trn(), marked->NarrowAdvice, marked->RangeAdvice), r.advice);
        if (r.gives == held::untried) {
            EXPECT_EQ(marked->RangeAdvice, "");
            continue;
        }
        // What the command found, followed on the page.
        const std::string said = marked->RangeAdvice;
        Main->WidMin->SetText("320.0 um");
        Main->WidMax->SetText("9.600 mm");
        ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", *r.sub, r.topology, false, true, r.ratio, "500M", r.type, 5, 2,
                                           nullptr, r.ripple, r.f1));
        int meeting_inside = 0, delivered = 0;
        for (const auto& [k, w] : delivered_windows()) {
            if (w->trn().val != 1) continue;
            ++delivered;
            const bool inside = calvera::layout::drawn_within_models(w->trn());
            if (inside) EXPECT_EQ(window_warning(w->trn()).first, "") << k;
            if (inside && line_filter_meets_design(w->trn(), w->trn_bas())) ++meeting_inside;
        }
        switch (r.gives) {
        case held::meets:
            EXPECT_EQ(said, r.advice);
            EXPECT_GE(meeting_inside, 1);
            break;
        case held::short_stop_band:
            EXPECT_EQ(said, r.advice);
            EXPECT_GE(delivered, 1);
            EXPECT_EQ(meeting_inside, 0);
            break;
        case held::refused:
            EXPECT_EQ(said, r.advice);
            EXPECT_EQ(delivered, 0);
            break;
        case held::untried: break;
        }
    }
}

// Stepped-impedance low passes as their DXF files draw them, analysed in closed form by
// tools/stepped_layout_cascade.py (ezdxf reads the strips; Hammerstad-Jensen lines with
// Kirschning-Jansen dispersion and Hammerstad's step capacitances, written afresh): the chain of
// the drawn strips between 50 ohm port lines, the steps onto those lines included, has its 3-dB
// point within 0.5 % of the window's analysis (which holds the same steps) and within 2 % of
// the asked one (the Butterworth's cut-off; the Chebyshev's fc cosh(acosh(1/eps)/n)): a
// Butterworth 5 on FR4, and Chebyshev 0.5 dB designs on FR4 and RT/duroid 5880, all at 1 GHz;
// the window's own analysis within the 2 % the program holds the stepped forms' 3-dB point to
// (the FR4 Chebyshev at 1/4 Len Freq 3 GHz lies 1.1 % above it; it was refused while that
// point was held to 1 %). Before the 3-dB point was held, the Chebyshev 0.5 dB at 2 GHz on
// 1.27 mm alumina (1/4 Len Freq 4 GHz) was delivered 4.0 % above it: it is refused now with
// its figure (3.25 % with its port steps), and at every quarter-wave frequency the page offers. The FR4 design is refused at a quarter-wave
// frequency of 6 GHz for a line it cannot make, and the refusal names the one it is made at.
TEST_F(DistributedDesigns, SteppedLayoutsMeetTheirDesignAsDrawn)
{
    using calvera::testing::run_program;
    if (!calvera::testing::python_has("ezdxf"))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const substrate_row fr4 = {"FR4", "4.4", "1.6 mm", "35 um"};
    const substrate_row duroid = {"RT/duroid 5880", "2.2", "0.787 mm", "35 um"};
    const substrate_row alumina = {"alumina", "9.8", "1.27 mm", "5 um"};
    struct row {
        const substrate_row* sub;
        const char* type;
        const char* f1;
        double quarter_wave;  // GHz
        bool delivered;
    };
    const row rows[] = {
        {&fr4, "Butterworth", "1G", 3.0, true},
        {&fr4, "Chebyshev I", "1G", 3.0, true},
        {&duroid, "Chebyshev I", "1G", 4.0, true},
        {&alumina, "Chebyshev I", "2G", 4.0, false},
    };
    // At a quarter-wave frequency of 6 GHz the FR4 Butterworth asks for an inductor line the
    // substrate cannot make (narrower than half its copper); the refusal names the frequency
    // the program tried and found to deliver it, which the first row takes.
    ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", fr4, "Stepped Impedance", false, false, 6.0, "500M", "Butterworth", 5,
                                       2, nullptr, "0.5", "1G"));
    EXPECT_TRUE(delivered_windows().empty());
    ASSERT_EQ(sink_.notices.size(), 1u);
    {
        const std::string& why = sink_.notices[0].line2;
        double ohms = 0.0, named = 0.0;
        ASSERT_EQ(std::sscanf(why.c_str(), "The %lf Ohm line has no width on this substrate; 1/4 Len Freq %lf GHz meets the design",
                              &ohms, &named),
                  2)
            << why;
        EXPECT_GT(ohms, 250.0) << why;
        EXPECT_NEAR(named, rows[0].quarter_wave, 1e-9) << why;
    }
    layout_checker checks;
    ASSERT_TRUE(checks.ready());
    int checked = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.sub->name) + " " + r.sub->height + " " + r.type);
        ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", *r.sub, "Stepped Impedance", false, false, r.quarter_wave, "500M",
                                           r.type, 5, 2, nullptr, "0.5", r.f1));
        const auto windows = delivered_windows();
        if (!r.delivered) {
            EXPECT_TRUE(windows.empty());
            ASSERT_EQ(sink_.notices.size(), 1u);
            const std::string& why = sink_.notices[0].line2;
            EXPECT_EQ(why.rfind("The realised 3-dB point lies 3.25 % above the design's, at 2.1873 GHz", 0), 0u) << why;
            EXPECT_NE(why.find("; no 1/4 Len Freq from 1.5 to 8 times the cut-off meets it"), std::string::npos) << why;
            continue;
        }
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        const double fc = 1e9 * std::atof(r.f1);
        const double eps = std::sqrt(std::pow(10.0, 0.05) - 1.0);
        const double asked = std::string(r.type) == "Butterworth" ? fc : fc * std::cosh(std::acosh(1.0 / eps) / 5.0);
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            sink_.notices.clear();
            // A variant with a strip narrower than can be made has no layout.
            if (calvera::layout::first_geometry_fault(t) || calvera::layout::check_dxf_export(t)) continue;
            const std::vector<double> program = three_db_points(t, 0.05 * fc, 3.0 * fc);
            ASSERT_GE(program.size(), 1u);
            EXPECT_NEAR(program[0] / asked, 1.0, 0.02);
            const std::string dxf = checks.write(t, "stepped" + std::to_string(++checked));
            double ported = 0.0, chain = 0.0;
            ASSERT_TRUE(layout_checker::two_numbers(
                checks.run(CALVERA_STEPPED_CASCADE, dxf, t, {}, {"--fmax", digits15(3.0 * fc), "--hz"}), ported, chain));
            // The window analyses the steps to its 50 ohm port lines too (the FR4 Chebyshev's
            // 15.6 ohm ends lay 1.0 % above their drawn chain with those steps when it did not).
            EXPECT_NEAR(ported / program[0], 1.0, 0.005) << "window " << k << ", strips alone " << chain;
            EXPECT_NEAR(ported / asked, 1.0, 0.02) << "window " << k;
            // The two port steps the window analyses, against Hammerstad's step of the drawn end
            // strips onto the port width.
            double steps[2] = {0.0, 0.0};
            ASSERT_TRUE(layout_checker::two_numbers(checks.run(CALVERA_STEPPED_CASCADE, dxf, t, {}, {"--port-steps"}),
                                                   steps[0], steps[1]));
            for (int e = 0; e < 2; ++e) {
                ASSERT_GT(steps[e], 1e-16) << e;
                EXPECT_NEAR(static_cast<double>(t.port_step_capacitance(e == 1)) / steps[e], 1.0, 0.01)
                    << "window " << k << (e ? " load" : " source");
            }
        }
    }
    EXPECT_GE(checked, 3);
}

// Microstrip steps beyond the 100 : 1 the step model is trusted to are said on the window with
// the largest one's width ratio. The ratios are worked out afresh by
// tools/microstrip_step_ratio_check.py from each netlist as written (Hammerstad and Jensen's
// widths of its lines' impedances, the 50 ohm port lines included): the FR4 Butterworth 5 at
// 1 GHz (1/4 Len Freq 3 GHz) steps 17.5 mm onto its 92.5 um lines, 189 : 1, the RT/duroid 5880
// Chebyshev 0.5 dB 5 (0.787 mm, 1/4 Len Freq 4 GHz) 22.9 mm onto 146 um, 157 : 1 (its first
// step past the range, 103 : 1, is not the one named), and both are marked with that figure;
// the FR4 Chebyshev steps 69 : 1 and is not. A marked design's recommendation (a Min Width of a
// hundredth of its widest strip and a Max Width that keeps its widest, rounded up, with Apply
// Limits), made on the page as a user makes it, is delivered with every step inside the range
// and unmarked: the FR4 design at once (98 : 1), the RT/duroid one after the refusal it meets
// with those limits names 1/4 Len Freq 3 GHz (43 : 1). (A lower 1/4 Len Freq alone is no such
// change: the FR4 Butterworth at 2 GHz is refused for inductor lines too long.)
TEST_F(DistributedDesigns, MicrostripStepsOutsideTheStepModelAreSaidWithTheirRatio)
{
    const substrate_row fr4 = {"FR4", "4.4", "1.6 mm", "35 um"};
    const substrate_row duroid = {"RT/duroid 5880", "2.2", "0.787 mm", "35 um"};
    width_limits_restored restored;
    limit_boxes_restored boxes;
    calvera::testing::temp_folder folder;
    ASSERT_FALSE(folder.path().empty());
    int written = 0;
    // The largest step ratio of the window's netlist, and the least width that holds every step.
    auto outside_ratio = [&](transline& t, double& ratio, double& least, double& widest) {
        const std::string net = folder.file("stepped" + std::to_string(++written) + ".cir");
        distributed_netlist_range range;
        range.Minf = 2 * 3.14159265358979323846 * 1e8;
        range.Maxf = 2 * 3.14159265358979323846 * 5e9;
        std::ofstream(net, std::ios::binary) << calvera::testing::netlist_text_of(write_distributed_netlist(t, range));
        // One interpreter reads every netlist of the test.
        static calvera::testing::reference_server ratios(CALVERA_MICROSTRIP_STEP_RATIO);
        const calvera::testing::reference_answer answer =
            ratios.ask({digits15(t.tsub.tsuber), digits15(t.tsub.tsubh), digits15(t.tsub.tsubt), net});
        ASSERT_EQ(answer.status, 0) << answer.out;
        const std::string said = answer.out;
        const std::size_t at = said.find(" ratio ");
        ASSERT_NE(at, std::string::npos) << said;
        double wide = 0, narrow = 0;
        ASSERT_EQ(std::sscanf(said.c_str() + at, " ratio %lf wide %lf narrow %lf least %lf widest %lf", &ratio, &wide,
                              &narrow, &least, &widest),
                  5)
            << said;
    };
    struct row {
        const substrate_row* sub;
        const char* type;
        double quarter_wave;  // GHz
        bool marked;          // its first window
    };
    const row rows[] = {
        {&fr4, "Butterworth", 3.0, true},
        {&fr4, "Chebyshev I", 3.0, false},
        {&duroid, "Chebyshev I", 4.0, true},
    };
    const std::string head = "WARNING: A Step of W1/W2 ";
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.sub->name) + " " + r.type);
        ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", *r.sub, "Stepped Impedance", false, false, r.quarter_wave, "500M",
                                           r.type, 5, 2, nullptr, "0.5", "1G"));
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        std::string advice, named_min, named_max;  // the first window's limits
        for (const auto& [k, w] : windows) {
            SCOPED_TRACE("window " + std::to_string(k));
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            double ratio = 0, least = 0, widest = 0;
            ASSERT_NO_FATAL_FAILURE(outside_ratio(t, ratio, least, widest));
            const auto [warning, reason] = window_warning(t);
            // A line too narrow to make is said first (and its Min Width mends both).
            if (calvera::layout::first_narrow_strip(t)) {
                EXPECT_NE(warning.find(" Is Narrower Than "), std::string::npos) << warning;
                continue;
            }
            if (k == windows.front().first) EXPECT_EQ(ratio > 100, r.marked) << ratio;
            if (!(ratio > 100)) {
                // A step inside the ratio is said only where one of its strips lies outside the
                // range the step analysis is held to.
                if (calvera::layout::first_step_strip_outside_model(t))
                    EXPECT_EQ(warning.rfind("WARNING: A Step's Line of W/h ", 0), 0u) << warning;
                else
                    EXPECT_EQ(warning, "");
                continue;
            }
            ASSERT_EQ(warning.rfind(head, 0), 0u) << warning;
            EXPECT_NE(warning.find(" Is Outside the Step Model (W1/W2 up to 100)"), std::string::npos) << warning;
            const double shown = std::atof(warning.c_str() + head.size());
            EXPECT_NEAR(shown, ratio, 0.01 * ratio) << warning;
            // Too narrow a window gives the reason with both widths and what the figures are,
            // and the recommendation: a Min Width of the widest strip's hundredth and a Max Width
            // that keeps the widest strip, each rounded up to three digits.
            const std::string why = window_warning(t, 400).second;
            EXPECT_NE(why.find("(W1/W2 " + warning.substr(head.size(), warning.find(' ', head.size()) - head.size())
                                  + ") Lies Outside the Microstrip Step Model's W1/W2 up to 100: Its Figures Are Extrapolated"),
                      std::string::npos)
                << why;
            advice = window_advice(t);
            const std::string lead = "Recommend: Set Min Width to ", middle = " and Max Width to ",
                              tail = " or More, and Apply Limits; or Take the Step Figures as the Model's Extrapolation";
            ASSERT_EQ(advice.rfind(lead, 0), 0u) << advice;
            const std::size_t mid = advice.find(middle), end = advice.find(tail);
            ASSERT_NE(mid, std::string::npos) << advice;
            ASSERT_NE(end, std::string::npos) << advice;
            EXPECT_EQ(end + tail.size(), advice.size()) << advice;
            const std::string least_text = advice.substr(lead.size(), mid - lead.size());
            const std::string widest_text = advice.substr(mid + middle.size(), end - mid - middle.size());
            const double minimum = static_cast<double>(parse_value(least_text));
            const double maximum = static_cast<double>(parse_value(widest_text));
            EXPECT_GE(minimum, least * (1 - 0.01)) << least_text;
            EXPECT_LE(minimum, least * 1.02) << least_text;
            EXPECT_GE(maximum, widest * (1 - 0.01)) << widest_text;
            EXPECT_LE(maximum, widest * 1.02) << widest_text;
            if (k == windows.front().first) {
                named_min = least_text;
                named_max = widest_text;
            }
        }
        if (!r.marked) continue;
        ASSERT_NE(named_min, "");
        // The recommendation made on the page: every step inside the ratio, nothing said of it
        // (a strip it leaves outside the W/h the step analysis is held to is said as such).
        Main->WidMin->SetText(named_min);
        Main->WidMax->SetText(named_max);
        ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", *r.sub, "Stepped Impedance", false, true, r.quarter_wave, "500M",
                                           r.type, 5, 2, nullptr, "0.5", "1G"));
        if (delivered_windows().empty() && !sink_.notices.empty()) {
            // Refused with the strips held there: the refusal names the 1/4 Len Freq that meets
            // the design with them, and that is taken as the user takes it.
            const std::string why = sink_.notices[0].line2;
            const std::size_t at = why.find("; 1/4 Len Freq ");
            ASSERT_NE(at, std::string::npos) << why;
            const double named_frequency = std::atof(why.c_str() + at + std::strlen("; 1/4 Len Freq "));
            EXPECT_LT(named_frequency, r.quarter_wave) << why;
            ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", *r.sub, "Stepped Impedance", false, true, named_frequency, "500M",
                                               r.type, 5, 2, nullptr, "0.5", "1G"));
        }
        const auto followed = delivered_windows();
        ASSERT_GE(followed.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        for (const auto& [k, w] : followed) {
            SCOPED_TRACE("followed, window " + std::to_string(k));
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            double ratio = 0, least = 0, widest = 0;
            ASSERT_NO_FATAL_FAILURE(outside_ratio(t, ratio, least, widest));
            EXPECT_LE(ratio, 100.0);
            const std::string warning = window_warning(t).first;
            if (calvera::layout::first_step_strip_outside_model(t))
                EXPECT_EQ(warning.rfind("WARNING: A Step's Line of W/h ", 0), 0u) << warning;
            else
                EXPECT_EQ(warning, "");
            std::printf("%s followed (Min Width %s, Max Width %s): window %d steps at most %.4g : 1\n", r.sub->name,
                        named_min.c_str(), named_max.c_str(), k, ratio);
        }
    }
}

// Stub low passes as their DXF files draw them, analysed in closed form by
// tools/stub_layout_cascade.py (ezdxf reads the rectangles; the main line's strips and the open
// stubs as Hammerstad-Jensen lines with Kirschning-Jansen dispersion, the stubs' ends
// Kirschning-Jansen-Koster's, each junction at Hammerstad's reference planes with the pieces of
// metal the arms keep held to the metal they lie in, every change of the line's width a
// Hammerstad step, written afresh): the drawn layout's 3-dB point lies within 1.5 % of the
// window's analysis and within 2 % of the asked one, and the steps the window analyses where the
// 50 ohm port lines run into the end junctions' metal are Hammerstad's of the drawn widths. The
// full-wave table's two stub rows (Butterworth 5 on FR4 and on 1.27 mm alumina, whose 93 um
// lines meet a 2.57 mm stub) and a Chebyshev 0.5 dB on RT/duroid 5880. Read with ideal junctions
// at the stubs' centre lines instead (the junctions' metal counted in every arm), the same
// drawings lie more than 5 % off: the check tells the two readings apart.
// The same on stripline (RT/duroid 5880, 3.2 mm between the ground planes, 17 um copper;
// Butterworth 5 and Chebyshev 0.5 dB 5 at 1 GHz): Wheeler's lines, the stubs' open ends
// Altschuler and Oliner's b ln 2 / pi, every step Cohn's edge fringe of the width difference,
// and the step from a port line onto a first series line (no stub there) that fringe between
// the halves of Altschuler and Oliner's series inductance. The window's port steps are the
// thin-strip fringe's within 4 % (its fringe is the 17 um strip's: 2.6 % more) and the tee's
// inductance within 1 %; the drawn chain with them lies within 1 % of the window where the port
// lines run into the end stubs' junctions (measured -0.4 % and -0.4 %) and within 1.5 % where
// they step onto first series lines (-0.8 %), the junctions' planes read as the program lays
// them out (Hammerstad's formulas in the strips' parallel-plate guide, b / 4 for h). Read with
// b for h, as the layout did before, the Butterworth and Chebyshev drawn now lie 1.2 and 1.8 %
// above the window.
TEST_F(DistributedDesigns, StubLayoutsMeetTheirDesignAsDrawn)
{
    using calvera::testing::run_program;
    if (!calvera::testing::python_has("ezdxf"))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const substrate_row fr4 = {"FR4", "4.4", "1.6 mm", "35 um"};
    const substrate_row alumina = {"alumina", "9.8", "1.27 mm", "5 um"};
    const substrate_row duroid = {"RT/duroid 5880", "2.2", "0.787 mm", "35 um"};
    const substrate_row stripline = {"RT/duroid 5880 stripline", "2.2", "3.2 mm", "17 um"};
    struct row {
        const substrate_row* sub;
        const char* type;
        const char* f1;
        double quarter_wave;  // GHz
        int physical = 2;     // the page's "Physical Type" item: 2 microstrip, 1 stripline
        double held = 0.015;  // the drawn chain's 3-dB point against the window's
        bool limits = false;  // the page's width limits
    };
    const row rows[] = {
        {&fr4, "Butterworth", "1G", 3.0},
        {&alumina, "Butterworth", "2G", 4.0},
        {&duroid, "Chebyshev I", "1G", 3.0},
        {&stripline, "Butterworth", "1G", 3.0, 1, 0.01},
        {&stripline, "Chebyshev I", "1G", 3.0, 1, 0.01},
        // Within the width limits its series-first variant has lines that can be made: the port
        // lines step onto its first and last series lines through the tee.
        {&stripline, "Butterworth", "1G", 3.0, 1, 0.015, true},
    };
    layout_checker checks;
    ASSERT_TRUE(checks.ready());
    int checked = 0, striplines = 0, tees = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.sub->name) + " " + r.type);
        ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", *r.sub, "Lumped Translation", false, r.limits, r.quarter_wave, "500M",
                                           r.type, 5, r.physical, nullptr, "0.5", r.f1));
        const bool on_stripline = r.physical == 1;
        const std::vector<std::string> medium = on_stripline ? std::vector<std::string>{"--stripline"}
                                                             : std::vector<std::string>{};
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        const double fc = 1e9 * std::atof(r.f1);
        const double eps = std::sqrt(std::pow(10.0, 0.05) - 1.0);
        const double asked = std::string(r.type) == "Butterworth" ? fc : fc * std::cosh(std::acosh(1.0 / eps) / 5.0);
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            ASSERT_EQ(t.tsub.tsubtype, on_stripline ? 1 : 2);
            sink_.notices.clear();
            // A variant with a strip narrower than can be made has no layout.
            if (calvera::layout::first_geometry_fault(t) || calvera::layout::check_dxf_export(t)) continue;
            const std::vector<double> program = three_db_points(t, 0.05 * fc, 3.0 * fc);
            ASSERT_GE(program.size(), 1u);
            const std::string dxf = checks.write(t, "stubs" + std::to_string(++checked));
            striplines += on_stripline;
            const std::string line_y = digits15(-calvera::layout::dxf_scale(t.param.Tunits) * t.mean_length());
            std::vector<std::string> options = medium;
            // The drawn chain's readings this test compares: the planes held to the metal, and the
            // ideal junctions it tells them apart from.
            for (const char* o : {"--fmax", "", "--steps", "--modes", "ideal,held"})
                options.push_back(*o ? o : digits15(3.0 * fc));
            const std::string out = checks.run(CALVERA_STUB_CASCADE, dxf, t, {line_y}, options);
            std::map<std::string, double> found;
            std::istringstream lines(out);
            for (std::string line; std::getline(lines, line);) {
                char mode[16] = {};
                double ghz = 0.0;
                if (std::sscanf(line.c_str(), "%15[a-z]: 3 dB at %lf GHz", mode, &ghz) == 2) found[mode] = 1e9 * ghz;
            }
            ASSERT_EQ(found.count("held"), 1u) << out;
            std::printf("%s %s window %d: drawn %.5f GHz, window %.5f GHz\n", r.sub->name, r.type, k, found["held"] / 1e9,
                        program[0] / 1e9);
            EXPECT_NEAR(found["held"] / program[0], 1.0, r.held) << "window " << k << "\n" << out;
            EXPECT_NEAR(found["held"] / asked, 1.0, 0.02) << "window " << k;
            // The junctions' metal counted on both sides of the node (lines run on to the
            // stubs' centre lines) is another circuit: the check tells them apart.
            EXPECT_GT(std::fabs(found["ideal"] / program[0] - 1.0), 0.05) << "window " << k;
            // The steps the window analyses where the port lines meet the line (at the first
            // and last junctions, into whose metal the port lines run), against Hammerstad's
            // step of the drawn widths.
            options = medium;
            options.push_back("--port-steps");
            const std::string ends = checks.run(CALVERA_STUB_CASCADE, dxf, t, {line_y}, options);
            double steps[4] = {0.0, 0.0, 0.0, 0.0};
            std::istringstream in(ends);
            ASSERT_TRUE(in >> steps[0] >> steps[1]) << ends;
            if (on_stripline) ASSERT_TRUE(in >> steps[2] >> steps[3]) << ends;
            for (int e = 0; e < 2; ++e) {
                ASSERT_GT(steps[e], 1e-15) << e;
                EXPECT_NEAR(static_cast<double>(t.port_step_capacitance(e == 1)) / steps[e], 1.0, on_stripline ? 0.04 : 0.01)
                    << "window " << k << (e ? " load" : " source");
                // A stripline port line onto a first series line steps through the tee; into an
                // end stub's junction through the fringe alone.
                const double l = static_cast<double>(t.port_step_inductance(e == 1));
                if (steps[2 + e] > 0) {
                    EXPECT_NEAR(l / steps[2 + e], 1.0, 0.01) << "window " << k << (e ? " load" : " source");
                    ++tees;
                }
                else
                    EXPECT_EQ(l, 0.0) << "window " << k << (e ? " load" : " source");
            }
        }
    }
    EXPECT_GE(checked, 6);
    EXPECT_GE(striplines, 3);
    EXPECT_GE(tees, 2);
}

namespace {

// The closed-form band-stop attenuation (dB) of a Butterworth (`ripple_db` 0) or Chebyshev
// design of order n with pass-band edges f1 < f2 at f hertz.
double band_stop_db(int n, double ripple_db, double f1, double f2, double f)
{
    const double f0 = std::sqrt(f1 * f2), x = (f2 - f1) / f0 / std::fabs(f / f0 - f0 / f);
    return ripple_db > 0 ? chebyshev_db(n, ripple_db, x) : 10.0 * std::log10(1.0 + std::pow(x, 2.0 * n));
}

// The edge-coupled band pass of the full-wave table (Chebyshev 0.5 dB of order 3, 200 MHz at
// 2 GHz on 1.27 mm alumina) as its DXF file draws it, analysed in closed form by
// tools/coupled_layout_cascade.py (ezdxf reads the strips; every pair a coupled section of
// Kirschning and Jansen's modes with their dispersion, the open ends Kirschning, Jansen and
// Koster's, written afresh): its 3-dB points lie within 0.3 % of the window's and within 0.5 %
// of the asked ones (the band transformation of the Chebyshev's fc cosh(acosh(1/eps)/n) about the
// pass band's edges), and its loss departs less than 0.25 dB from the asked response inside the
// band (0.10 dB: the drawn sections are the analysed ones).
TEST_F(DistributedDesigns, EdgeCoupledLayoutMeetsItsBandAsDrawn)
{
    using calvera::testing::run_program;
    if (!calvera::testing::python_has("ezdxf"))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const substrate_row alumina = {"alumina", "9.8", "1.27 mm", "5 um"};
    ASSERT_NO_FATAL_FAILURE(synthesise("Band Pass", alumina, "Parallel Edge Coupled", false, false, 0.0, "200M",
                                       "Chebyshev I", 3, 2, nullptr, "0.5", "2G"));
    const auto windows = delivered_windows();
    ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
    calvera::testing::temp_folder folder;
    ASSERT_FALSE(folder.path().empty());
    constexpr double two_pi = 2.0 * 3.14159265358979323846;
    transline& t = windows.front().second->trn();
    sink_.notices.clear();
    ASSERT_FALSE(calvera::layout::check_dxf_export(t)) << (sink_.notices.empty() ? "" : sink_.notices[0].line1);
    const double lo = t.param.bw1 / two_pi, hi = t.param.bw2 / two_pi, f0 = std::sqrt(lo * hi);
    EXPECT_NEAR(hi - lo, 200e6, 1e3);
    EXPECT_NEAR(f0, 2e9, 2e6);
    // The asked 3-dB points: where the band transformation reaches the prototype's 3-dB
    // frequency k, f/f0 - f0/f = k (hi - lo) / f0.
    const double eps = std::sqrt(std::pow(10.0, 0.05) - 1.0), k = std::cosh(std::acosh(1.0 / eps) / 3.0);
    const double b = k * (hi - lo) / f0, y = (b + std::sqrt(b * b + 4.0)) / 2.0;
    const double asked[2] = {f0 / y, f0 * y};
    const std::vector<double> program = three_db_points(t, 0.5 * f0, 1.5 * f0, true);
    ASSERT_GE(program.size(), 2u);
    const std::string dxf = folder.file("coupled.dxf");
    std::ofstream(dxf, std::ios::binary) << calvera::layout::write_dxf_layout(t);
    const std::string out = folder.file("cascade.out"), err = folder.file("cascade.err");
    ASSERT_EQ(run_program({"/usr/bin/python3", CALVERA_COUPLED_CASCADE, dxf, digits15(t.tsub.tsuber), digits15(t.tsub.tsubh),
                           digits15(t.tsub.tsubt), "--scale", digits15(calvera::layout::dxf_scale(t.param.Tunits)),
                           "--f0", digits15(0.75 * f0), "--f1", digits15(1.25 * f0), "--edges",
                           digits15(lo) + "," + digits15(hi), "--ripple", "0.5", "--order", "3", "--hz"},
                          out, err),
              0)
        << calvera::testing::read_all(err);
    double drawn[2] = {0.0, 0.0}, departure = 1e9;
    std::istringstream(calvera::testing::read_all(out)) >> drawn[0] >> drawn[1] >> departure;
    for (int e = 0; e < 2; ++e) {
        EXPECT_NEAR(drawn[e] / program[static_cast<std::size_t>(e)], 1.0, 0.003) << e;
        EXPECT_NEAR(drawn[e] / asked[e], 1.0, 0.005) << e;
    }
    EXPECT_LT(departure, 0.25);
}

// Refused band stops on FR4 (Chebyshev 0.5 dB of order 3 across 100 MHz in the first
// translation, where no stub the spaced-stub design asks has a width on FR4; Chebyshev 0.5 dB of
// order 5 across 100 MHz in notch resonators, whose coupled sections on FR4 miss the ripple
// edges): the page tries its topologies at their order and two and four orders higher, and other half-wave frequencies, and the refusal says that
// none of them meets the design. The claim is checked on the page as a user makes each of those
// designs: every one is refused, or its window's ideal-line loss falls short of the closed-form
// band-stop response (within 0.05 dB) somewhere in its stop band (where the design holds
// 3 dB or more, up to 40 dB) or passes more than 0.05 dB above the edge loss inside 0.05 f1 ..
// f1 or f2 .. f2 + (f2 - f1).
TEST_F(DistributedDesigns, BandStopRefusalsSayNoChangeOfThePageMeetsThem)
{
    const substrate_row fr4{"FR4", "4.4", "1.6 mm", "35 um"};
    struct row {
        const char* topology;
        const char* type;
        int order;
        const char* band;
        const char* said;
    };
    const row rows[] = {
        {"Lumped Translation", "Chebyshev I", 3, "100M",
         "; none of the page's topologies on this substrate meets it, nor order 5, nor order 7, nor a 1/2 Len Freq of "
         "1.5, 3 or 4 times the centre, nor another topology at order 5 or 7"},
        {"Notch Resonators", "Chebyshev I", 5, "100M",
         "; none of the page's topologies on this substrate meets it, nor order 7, nor order 9, nor another topology at "
         "order 7 or 9"},
    };
    constexpr double two_pi = 2.0 * 3.14159265358979323846;
    for (const row& r : rows) {
        SCOPED_TRACE(r.topology);
        const bool chebyshev = std::string(r.type) == "Chebyshev I";
        try_refusal_changes = 1;
        ASSERT_NO_FATAL_FAILURE(synthesise("Band Stop", fr4, r.topology, false, false, 0, r.band, r.type, r.order));
        ASSERT_NO_FATAL_FAILURE(expect_refused_saying(r.said));
        // The changes made by hand below need no changes tried of their own.
        try_refusal_changes = 0;
        // Every change the refusal rules out, made on the page.
        std::vector<std::string> topologies;
        for (int k = 0; k < Main->ETDistribTop->Items()->Count(); ++k)
            topologies.push_back(Main->ETDistribTop->Items()->Strings(k));
        struct change {
            std::string topology;
            int order;
            double half_wave;  // times the centre, 0: as the page sets it
        };
        std::vector<change> changes;
        for (const std::string& t : topologies)
            for (int more : {0, 2, 4}) changes.push_back({t, r.order + more, 0});
        if (std::string(r.topology) == "Lumped Translation")
            for (double k : {1.5, 3.0, 4.0}) changes.push_back({r.topology, r.order, k});
        for (const change& c : changes) {
            SCOPED_TRACE(c.topology + " order " + std::to_string(c.order) + " half wave " + std::to_string(c.half_wave));
            Main->ClearLineResults();
            ASSERT_NO_FATAL_FAILURE(
                synthesise("Band Stop", fr4, c.topology.c_str(), false, false, c.half_wave, r.band, r.type, c.order));
            for (const auto& [k, w] : delivered_windows()) {
                transline& t = w->trn();
                if (t.val != 1) continue;
                auto ideal = ideal_lines(t);
                const double f1 = t.param.bw1 / two_pi, f2 = t.param.bw2 / two_pi, b = f2 - f1;
                const double ripple = chebyshev ? 0.5 : 0.0, edge = chebyshev ? 0.5 : 10.0 * std::log10(2.0);
                bool misses = false;
                for (int i = 0; i <= 200; ++i) {
                    const double f = f1 + b * i / 200.0, want = band_stop_db(c.order, ripple, f1, f2, f);
                    if (want >= 3.0 && loss_db(*ideal, f) < std::min(want, 40.0) - 0.05) misses = true;
                }
                for (int i = 0; i <= 200; ++i) {
                    const double below = 0.05 * f1 + (f1 - 0.05 * f1) * i / 200.0, above = f2 + b * i / 200.0;
                    if (loss_db(*ideal, below) > edge + 0.05 || loss_db(*ideal, above) > edge + 0.05) misses = true;
                }
                EXPECT_TRUE(misses) << "window " << k << " meets the design the refusal says no change meets";
            }
        }
    }
}

// What ngspice on the window's netlist as written gives against scipy's response of what was
// asked, as tools/line_band_response_check.py prints it ("edge ...", "shape ...", "stop ...";
// `kind` "bandpass" or "bandstop", `type` "butter" or "cheby1"), over the stop bands the window
// states (none of them stated short of the design, unless `stop_bands_held` is false); empty
// where it could not run
// (the failure recorded).
std::string netlist_against_asked_band(transline& t, const std::vector<std::string>& statement, const char* kind,
                                       const char* type, int order, const std::string& name, bool stop_bands_held = true)
{
    const double two_pi = 2.0 * 3.14159265358979323846;
    const double f1 = t.param.bw1 / two_pi, f2 = t.param.bw2 / two_pi;
    std::vector<std::string> args = {"", kind, type, std::to_string(order), digits15(f1), digits15(f2), "0.5"};
    const auto hertz = [](double v, const char* unit) {
        return v * (std::strcmp(unit, "GHz") == 0 ? 1e9 : std::strcmp(unit, "MHz") == 0 ? 1e6 : 1e3);
    };
    std::size_t reaches = 0;
    for (const std::string& line : statement) {
        if (line.find("Stop Band") != 0) continue;
        if (stop_bands_held) EXPECT_EQ(line.find(" Where "), std::string::npos) << line;
        // "Stop Band Holds 9.33 dB From 959.2 MHz to 1.043 GHz", "Stop Bands Hold 12.1 dB From
        // 50.00 MHz to 880.1 MHz, 12.4 dB From 1.133 GHz to 2.801 GHz".
        for (std::size_t at = line.find(" dB From "); at != std::string::npos; at = line.find(" dB From ", at + 1)) {
            double from = 0, to = 0;
            char u1[8] = {}, u2[8] = {};
            if (std::sscanf(line.c_str() + at, " dB From %lf %7s to %lf %7[A-Za-z]", &from, u1, &to, u2) != 4) continue;
            // Inside the ends as written to four figures.
            args.push_back(digits15(hertz(from, u1) * (1 + 5e-4)));
            args.push_back(digits15(hertz(to, u2) * (1 - 5e-4)));
            ++reaches;
        }
    }
    EXPECT_GT(reaches, 0u) << "no stated stop band";
    calvera::testing::temp_folder folder;
    distributed_netlist_range range;
    range.Minf = two_pi * 2e7;
    range.Maxf = two_pi * 5e9;
    args[0] = folder.file(name + ".cir");
    std::ofstream(args[0], std::ios::binary) << calvera::testing::netlist_text_of(write_distributed_netlist(t, range));
    // The checker, loaded once for the shard (its error stream goes to the test's).
    static calvera::testing::reference_server checker(CALVERA_BAND_RESPONSE_CHECK);
    const calvera::testing::reference_answer answer = checker.ask(args);
    EXPECT_EQ(answer.status, 0);
    if (answer.status != 0) return {};
    const std::string& text = answer.out;
    std::printf("%s against scipy:\n%s", name.c_str(), text.c_str());
    return text;
}

// The window's netlist as written against scipy's response of what was asked: its pass bands
// within 0.06 dB of the edge loss and 0.51 dB of the design, and every stop band the window
// states as holding (at least one) not short of the design's least there by more than 0.06 dB.
void expect_netlist_meets_asked_band(transline& t, const std::vector<std::string>& statement, const char* kind,
                                     const char* type, int order, const std::string& name)
{
    std::size_t reaches = 0;
    for (const std::string& line : statement)
        if (line.find("Stop Band") == 0)
            for (std::size_t at = line.find(" dB From "); at != std::string::npos; at = line.find(" dB From ", at + 1))
                ++reaches;
    ASSERT_GT(reaches, 0u) << "no stated stop band";
    const std::string text = netlist_against_asked_band(t, statement, kind, type, order, name);
    ASSERT_FALSE(text.empty());
    double edge = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "edge %lf", &edge), 1) << text;
    ASSERT_NE(text.find("shape "), std::string::npos) << text;
    ASSERT_NE(text.find("stop "), std::string::npos) << text;
    EXPECT_LE(edge, 0.06) << text;
    EXPECT_LE(std::stod(text.substr(text.find("shape ") + 6)), 0.51) << text;
    EXPECT_LE(std::stod(text.substr(text.find("stop ") + 5)), 0.06) << text;
}

// A notch-resonator band stop (Butterworth 3 across 100 MHz at 1 GHz on alumina) whose coupled
// strips are narrower than a Min Width of 2 mm is refused for that width, and the page tries its
// width entries: the refusal says that with "Apply Limits" cleared it meets the design. Cleared
// as a user clears it, the design is delivered, and ngspice on its netlist as written meets
// scipy's band-stop response (tools/line_band_response_check.py): its pass bands within 0.05 dB
// of the edge loss and 0.5 dB of the design, the stop band it states as holding not short of the
// design's least there by more than 0.05 dB.
TEST_F(DistributedDesigns, AWidthRefusalNamesTheWidthEntryThatMeetsTheDesign)
{
    const substrate_row alumina = {"alumina", "9.8", "0.635 mm", "5 um"};
    struct restore {
        ~restore() { Main->WidMin->SetText("50 um"); }
    } restored;
    Main->WidMin->SetText("2 mm");
    try_refusal_changes = 1;
    ASSERT_NO_FATAL_FAILURE(synthesise("Band Stop", alumina, "Notch Resonators", false, true, 0, "100M", "Butterworth", 3));
    EXPECT_TRUE(delivered_windows().empty());
    ASSERT_EQ(sink_.notices.size(), 1u);
    const std::string& why = sink_.notices[0].line2;
    EXPECT_NE(why.find(" needs strips "), std::string::npos) << why;
    const std::string said = "; with Apply Limits cleared, it meets the design";
    ASSERT_GT(why.size(), said.size()) << why;
    EXPECT_EQ(why.substr(why.size() - said.size()), said) << why;
    try_refusal_changes = 0;
    ASSERT_NO_FATAL_FAILURE(synthesise("Band Stop", alumina, "Notch Resonators", false, false, 0, "100M", "Butterworth", 3));
    const auto windows = delivered_windows();
    ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
    for (const auto& [k, w] : windows) {
        transline& t = w->trn();
        ASSERT_EQ(t.val, 1);
        expect_positive_dimensions(t);
        EXPECT_TRUE(line_filter_meets_design(t, w->trn_bas()));
        ASSERT_NO_FATAL_FAILURE(expect_netlist_meets_asked_band(t, line_filter_statement(t, w->trn_bas()), "bandstop",
                                                                "butter", 3, "notch" + std::to_string(k)));
    }
}


// Refusals on the start-up alumina microstrip with its widths fixed and limited name the change
// they tried that meets the design, combined where no single change does: another topology with
// its widths freed (a notch-resonator band stop across 50 %, whose higher orders couple their
// resonators through gaps of a few micrometres), the widths freed together with a higher order (a
// translated band stop), the widths freed alone (a translated or shunt-stub band pass across
// 50 %), or the limits cleared with a higher order in another topology (a translated band pass
// across 10 %, met by the edge-coupled form at order 9). Each change made as a user makes it is
// delivered, and ngspice on its netlist as written meets scipy's response of what was asked.
TEST_F(DistributedDesigns, RefusalsNameTheCombinedChangeThatMeetsTheDesign)
{
    const substrate_row alumina{"alumina", "9.8", "1.27 mm", "2.54 um"};
    // The page's width entries and half-wave frequency as the next design finds them.
    struct restore {
        bool limits = Main->ETlimits->Checked(), capacitor = Main->ETfixwid->Checked(), inductor = Main->ETfixres->Checked();
        bool alias = Main->ETSetAlias->Checked();
        std::string inductor_width = Main->ETresval->Text(), half_wave = Main->ETnull->Text();
        ~restore()
        {
            Main->ETlimits->SetChecked(limits);
            Main->ETfixwid->SetChecked(capacitor);
            Main->ETfixres->SetChecked(inductor);
            Main->ETresval->SetText(inductor_width);
            Main->RefreshControls();
            Main->ETSetAlias->SetChecked(alias);
            Main->RefreshControls();
            Main->ETnull->SetText(half_wave);
            Main->RefreshControls();
        }
    } restored;
    struct row {
        const char* cls;
        const char* topology;
        int order;
        const char* band;
        const char* said;
        // The change named: widths fixed, limits applied, half-wave frequency in GHz (0: as the
        // page sets it), order.
        bool fixed, limits;
        double half_wave;
        int changed_order;
        const char* changed_topology;  // nullptr: the same
    };
    const row rows[] = {
        {"Band Stop", "Notch Resonators", 7, "500M", "; the Lumped Translation topology with no width fixed meets the design",
         false, true, 0.0, 7, "Lumped Translation"},
        {"Band Stop", "Lumped Translation", 3, "500M", "; with no width fixed and order 7, it meets the design", false, true, 0.0, 7,
         nullptr},
        {"Band Pass", "Lumped Translation", 7, "500M", "; with no width fixed, it meets the design", false, true, 0.0, 7,
         nullptr},
        {"Band Pass", "Shunt Stub Resonators", 7, "500M", "; with no width fixed, it meets the design", false, true, 0.0, 7,
         nullptr},
        {"Band Pass", "Lumped Translation", 7, "100M",
         "; the Parallel Edge Coupled topology with Apply Limits cleared and order 9 meets the design", true, false, 0.0, 9,
         "Parallel Edge Coupled"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.cls) + " " + r.topology + " " + std::to_string(r.order));
        Main->ClearLineResults();
        try_refusal_changes = 1;
        ASSERT_NO_FATAL_FAILURE(synthesise(r.cls, alumina, r.topology, true, true, 0, r.band, "Butterworth", r.order));
        ASSERT_NO_FATAL_FAILURE(expect_refused_saying(r.said));
        try_refusal_changes = 0;
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(synthesise(r.cls, alumina, r.changed_topology != nullptr ? r.changed_topology : r.topology,
                                           r.fixed, r.limits, r.half_wave, r.band, "Butterworth", r.changed_order));
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        int meeting = 0;
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            if (!line_filter_meets_design(t, w->trn_bas())) continue;
            ++meeting;
            expect_positive_dimensions(t);
            ASSERT_NO_FATAL_FAILURE(expect_netlist_meets_asked_band(
                t, line_filter_statement(t, w->trn_bas()), std::string(r.cls) == "Band Pass" ? "bandpass" : "bandstop",
                "butter", r.changed_order, "changed" + std::to_string(k)));
        }
        EXPECT_GE(meeting, 1);
    }
}


// Chebyshev band stops of quarter-wave stubs whose joining lines share the selectivity (the
// equiripple response of the stubs and lines together, its ripple and edges the prototype's): as
// spaced stubs on the alumina, and as notch sections on ideal lines (each section the stub and
// the line of its place in that chain). Each is delivered, meets its design by the program's own
// check, and ngspice on its netlist as written meets scipy's Chebyshev band-stop response of
// what was asked over the pass bands and the stated stop band. Spaced stubs of order 5 and 7
// across 30 % come out of their first design a lobe below the edges or with a stub on the Min
// Width, and are delivered from a design of less ripple. Then the refusal of a translated
// band stop names the spaced-stub topology, which delivers the same entries so checked; so do
// the refusals of notch sections on the alumina (orders 3 and 5 across 30 %), whose coupled
// microstrip sections leave the pass band 1.7 and 3.0 dB below the edge loss by 1.236 GHz.
TEST_F(DistributedDesigns, ChebyshevStubBandStopsMeetTheAskedBands)
{
    const substrate_row alumina{"alumina", "9.8", "1.27 mm", "2.54 um"};
    struct row {
        const char* topology;
        int physical_item;  // 0: ideal lines, 2: microstrip
        int order;
        const char* band;
        bool limited = true;  // the widths fixed and the width limits applied
    };
    const row rows[] = {
        {"Spaced Stubs", 2, 3, "300M"},     {"Spaced Stubs", 2, 3, "500M"},     {"Notch Resonators", 0, 3, "100M"},
        {"Notch Resonators", 0, 5, "300M"}, {"Notch Resonators", 0, 7, "100M"},
        // Designed to the ladder's ripple these two leave a lobe 0.08 dB below the edges at
        // 1.184 GHz (order 5), or a 130 Ohm stub on the Min Width (order 7): both are made
        // again to a smaller ripple.
        {"Spaced Stubs", 2, 5, "300M"},     {"Spaced Stubs", 2, 7, "300M"},
        // A 131 Ohm stub within the limits; with them cleared, the change its refusal names.
        {"Spaced Stubs", 2, 5, "500M", false},
    };
    const auto expect_delivered_meeting = [&](int order, const std::string& name) {
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            if (t.tsub.tsubtype != 0) expect_positive_dimensions(t);
            EXPECT_TRUE(line_filter_meets_design(t, w->trn_bas()));
            ASSERT_NO_FATAL_FAILURE(expect_netlist_meets_asked_band(t, line_filter_statement(t, w->trn_bas()), "bandstop",
                                                                    "cheby1", order, name + std::to_string(k)));
        }
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.topology) + " " + std::to_string(r.order) + " " + r.band);
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(synthesise("Band Stop", alumina, r.topology, r.limited, r.limited, 0, r.band, "Chebyshev I",
                                           r.order, r.physical_item));
        ASSERT_NO_FATAL_FAILURE(expect_delivered_meeting(r.order, "cheby"));
    }
    // The translated band stop across 30 % on the alumina with its widths fixed and limited, and
    // on FR4 with them free (where no change of the page met it before).
    struct refused_row {
        const substrate_row& sub;
        bool fixed_and_limited;
        const char* topology;
        int order;
    };
    const substrate_row fr4{"FR4", "4.4", "1.6 mm", "35 um"};
    const refused_row refused_rows[] = {
        {alumina, true, "Lumped Translation", 3},
        {fr4, false, "Lumped Translation", 3},
        {alumina, true, "Notch Resonators", 3},
        {alumina, true, "Notch Resonators", 5},
    };
    for (const refused_row& r : refused_rows) {
        SCOPED_TRACE(std::string("refused on ") + r.sub.name + " " + r.topology + " " + std::to_string(r.order));
        Main->ClearLineResults();
        try_refusal_changes = 1;
        ASSERT_NO_FATAL_FAILURE(synthesise("Band Stop", r.sub, r.topology, r.fixed_and_limited, r.fixed_and_limited, 0,
                                           "300M", "Chebyshev I", r.order));
        try_refusal_changes = 0;
        ASSERT_NO_FATAL_FAILURE(expect_refused_saying("; the Spaced Stubs topology meets the design"));
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(synthesise("Band Stop", r.sub, "Spaced Stubs", r.fixed_and_limited, r.fixed_and_limited, 0,
                                           "300M", "Chebyshev I", r.order));
        ASSERT_NO_FATAL_FAILURE(expect_delivered_meeting(r.order, "named"));
    }
}

// ngspice on the filter's netlist as written from `lo` to `hi` hertz: the attenuation (dB)
// against the power the source makes available at each frequency it gives.
void netlist_loss_db(transline& t, double lo, double hi, std::vector<std::pair<double, double>>& out)
{
    const double two_pi = 2.0 * 3.14159265358979323846;
    distributed_netlist_range range;
    range.Minf = two_pi * lo;
    range.Maxf = two_pi * hi;
    const std::vector<std::string> net = write_distributed_netlist(t, range);
    int load = -1;
    for (const std::string& l : net)
        if (l.rfind("Rl ", 0) == 0) load = std::stoi(l.substr(3));
    ASSERT_GT(load, 0);
    const calvera::testing::simulation run = calvera::testing::simulate(net, load, 0);
    ASSERT_GE(run.points.size(), 100u) << run.log;
    const double scale = 2.0 * std::sqrt(static_cast<double>(t.rg / t.rl));
    out.clear();
    for (const auto& p : run.points) out.emplace_back(p.f, -20.0 * std::log10(scale * std::abs(p.v)));
}

// Chebyshev 0.5 dB stepped-impedance low passes at 1 GHz on the start-up alumina (widths fixed
// and limited), refused for their 3-dB point, whose own trials of the Inductor width found
// nothing, or for their stop band, whose own trial of the widths freed at a 1/4 Len Freq of 2 GHz
// delivers a filter short of its stop band: the page's changes are tried after those, and the
// refusal names the one that meets the design. Made as a user makes it, that change is delivered, meets its design by the
// program's check, and ngspice on its netlist as written meets the asked Chebyshev response
// (closed form): within 0.06 dB of the ripple from 0.05 to 1 GHz, and from the stop edge at
// 1.5 GHz to 2 GHz no more than 0.06 dB under the asked loss at 1.5 GHz.
TEST_F(DistributedDesigns, SteppedLowPassRefusalsNameThePagesChangeThatMeetsThem)
{
    const substrate_row alumina{"alumina", "9.8", "1.27 mm", "2.54 um"};
    struct row {
        int order;
        const char* said;
        int changed_order;
    };
    const row rows[] = {
        {3, "; no narrower Inductor width down to 0.01 heights meets it; the Lumped Translation topology meets the design", 3},
        {5,
         "; no narrower Inductor width down to 0.01 heights meets it; the Lumped Translation topology at order 7 meets the "
         "design",
         7},
        {7, "where the design has 12.11 dB; the Lumped Translation topology meets the design", 7},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("order " + std::to_string(r.order));
        Main->ClearLineResults();
        try_refusal_changes = 1;
        ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", alumina, "Stepped Impedance", true, true, 0, "500M", "Chebyshev I", r.order));
        try_refusal_changes = 0;
        ASSERT_NO_FATAL_FAILURE(expect_refused_saying(r.said));
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(
            synthesise("Low Pass", alumina, "Lumped Translation", true, true, 0, "500M", "Chebyshev I", r.changed_order));
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        int meeting = 0;
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            if (!line_filter_meets_design(t, w->trn_bas())) continue;
            ++meeting;
            expect_positive_dimensions(t);
            std::vector<std::pair<double, double>> losses;
            ASSERT_NO_FATAL_FAILURE(netlist_loss_db(t, 0.05e9, 2e9, losses));
            const double asked_stop = chebyshev_db(r.order, 0.5, 1.5);
            double pass_over = -1e9, stop_short = -1e9;
            for (const auto& [f, loss] : losses) {
                if (f >= 0.05e9 && f <= 1e9) pass_over = std::max(pass_over, loss - 0.5);
                if (f >= 1.5e9 && f <= 2e9) stop_short = std::max(stop_short, asked_stop - loss);
            }
            std::printf("order %d -> %d window %d: pass band %.4f dB over the ripple, stop band %.4f dB under the asked %.4f dB\n",
                        r.order, r.changed_order, k, pass_over, stop_short, asked_stop);
            EXPECT_LE(pass_over, 0.06);
            EXPECT_LE(stop_short, 0.06);
        }
        EXPECT_GE(meeting, 1);
    }
    // The order 7's realisation found its stepped lines delivered with no width fixed at a 1/4 Len
    // Freq of 2 GHz, which its refusal once named as meeting the design: made on the page, that
    // filter holds 16.73 dB at its stop edge where 22.71 dB is designed.
    Main->ClearLineResults();
    ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", alumina, "Stepped Impedance", false, true, 2.0, "500M", "Chebyshev I", 7));
    const auto advised = delivered_windows();
    ASSERT_FALSE(advised.empty()) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
    for (const auto& [k, w] : advised) EXPECT_FALSE(line_filter_meets_design(w->trn(), w->trn_bas())) << "window " << k;
}

// A Butterworth band pass of order 7 across 300 MHz at 1 GHz on the start-up alumina, widths fixed
// and limited, is refused as a hairpin (its end sections narrower than the Min Width), as a
// combline (no end gap couples it) and as a translated ladder (its lines held at the Min Width).
// Each refusal tries the coupled forms with the changes that can build them: the hairpin with
// Apply Limits cleared builds it short of its upper stop band, but with a strip narrower than the
// layouts are written with, so the notes name it for nothing (they once said it builds the
// entries); two orders higher it holds its stop bands, but its pass band dips far below the
// Butterworth's (the realisation bounds only its largest loss, the edge's), so it is not named.
// The edge-coupled form with the limits cleared two orders higher meets the design (its upper
// stop band ends before the spurious resonances near twice the centre, which its reach once ran
// into), and the notes name it: made on the page it is delivered with strips a board holds, and
// ngspice on its netlist as written meets scipy's Butterworth 7 (its stop bands 18.6 dB where
// 11.6 dB is asked). Made on the page, the hairpin with the limits cleared is
// delivered short of its stop band, and at order 9 ngspice on its netlist as written departs
// from scipy's Butterworth response inside the band by more than the 0.5 dB the program allows
// (tools/line_band_response_check.py), as the program's own measure of the departure says.
TEST_F(DistributedDesigns, BandPassRefusalsTryTheCoupledFormsWithTheirChanges)
{
    const substrate_row alumina{"alumina", "9.8", "1.27 mm", "2.54 um"};
    const limit_boxes_restored restored;
    struct row {
        const char* topology;
        const char* why;   // the refusal's own reason, at its start
        const char* said;  // what the note says builds it short of the stop band, and the change that meets it
    };
    const char* const named = "; the Parallel Edge Coupled and Interdigital topologies build it, their stop bands short "
                              "of the design; the Parallel Edge Coupled topology with Apply Limits cleared and order 9 "
                              "meets the design";
    const row rows[] = {
        {"Hairpin", "Coupled Section 1 Needs a Width of", named},
        {"Combline", "No Gap Gives Coupling 1 of the Combline Filter", named},
        {"Lumped Translation", "The realised pass band falls", named},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.topology);
        Main->ClearLineResults();
        try_refusal_changes = 1;
        ASSERT_NO_FATAL_FAILURE(synthesise("Band Pass", alumina, r.topology, true, true, 0, "300M", "Butterworth", 7));
        try_refusal_changes = 0;
        EXPECT_TRUE(delivered_windows().empty());
        ASSERT_EQ(sink_.notices.size(), 1u);
        const std::string& why = sink_.notices[0].line2;
        EXPECT_EQ(why.rfind(r.why, 0), 0u) << why;
        ASSERT_NO_FATAL_FAILURE(expect_refused_saying(r.said));
    }
    // The change named, made on the page: the edge-coupled form two orders higher with its limits
    // cleared is delivered, meets its design, and ngspice on its netlist as written meets scipy's
    // Butterworth 7 that was asked over its pass band and the stop bands it states.
    Main->ClearLineResults();
    ASSERT_NO_FATAL_FAILURE(synthesise("Band Pass", alumina, "Parallel Edge Coupled", true, false, 0, "300M", "Butterworth", 9));
    const auto changed = delivered_windows();
    ASSERT_FALSE(changed.empty()) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
    for (const auto& [k, w] : changed) {
        transline& t = w->trn();
        ASSERT_EQ(t.val, 1);
        expect_positive_dimensions(t);
        EXPECT_TRUE(line_filter_meets_design(t, w->trn_bas()));
        EXPECT_FALSE(calvera::layout::first_narrow_strip(t)) << "window " << k;
        ASSERT_NO_FATAL_FAILURE(expect_netlist_meets_asked_band(t, line_filter_statement(t, w->trn_bas()), "bandpass",
                                                                "butter", 7, "edge" + std::to_string(k)));
    }
    // The hairpin as the page leaves it, then with its limits cleared, then two orders higher.
    const struct {
        bool limits;
        int order;
        bool builds, stop_band_held;
    } steps[] = {{true, 7, false, false}, {false, 7, true, false}, {false, 9, true, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE("limits " + std::to_string(step.limits) + ", order " + std::to_string(step.order));
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(
            synthesise("Band Pass", alumina, "Hairpin", true, step.limits, 0, "300M", "Butterworth", step.order));
        const auto windows = delivered_windows();
        EXPECT_EQ(!windows.empty(), step.builds) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            expect_positive_dimensions(t);
            EXPECT_EQ(line_filter_meets_design(t, w->trn_bas()), step.stop_band_held);
            if (step.order == 7) EXPECT_TRUE(calvera::layout::first_narrow_strip(t)) << "window " << k;
            if (!step.stop_band_held) continue;
            const double departs = static_cast<double>(pass_band_departure_db(t, w->trn_bas()));
            EXPECT_GT(departs, 0.5);
            const std::string text = netlist_against_asked_band(t, line_filter_statement(t, w->trn_bas()), "bandpass",
                                                                "butter", step.order, "hairpin" + std::to_string(k));
            ASSERT_NE(text.find("shape "), std::string::npos) << text;
            const double shape = std::stod(text.substr(text.find("shape ") + 6));
            EXPECT_GT(shape, 0.5) << text;
            // The program's measure and ngspice against scipy agree on how far it departs.
            EXPECT_NEAR(shape, departs, 0.1) << text;
        }
    }
}

// A delivered coupled band pass is judged on its pass band's shape as well as its largest loss.
// The 9th-order Butterworth hairpin across 300 MHz at 1 GHz on the start-up alumina, limits
// cleared, holds its edges at -3.01 dB but dips 1.7 dB below the design 20 MHz inside its upper
// edge: its foot says so with the figure and the place, and ngspice on its netlist as written
// against scipy's Butterworth 9 (tools/line_band_response_check.py) gives the same departure
// within 0.1 dB at the same place within 1 % of the band; so does the Butterworth 5 interdigital
// of 200 MHz (0.95 dB at 921 MHz, its lower skirt). Coupled designs whose pass band keeps the
// design's shape (ngspice against scipy within the 0.5 dB bound) say nothing of it.
TEST_F(DistributedDesigns, ACoupledBandPassStatesWhereItsPassBandDepartsFromTheDesign)
{
    const substrate_row alumina{"alumina", "9.8", "1.27 mm", "2.54 um"};
    const limit_boxes_restored restored;
    const struct {
        const char *topology, *type, *scipy_type, *centre, *band;
        int order;
        bool departs;
    } rows[] = {
        {"Hairpin", "Butterworth", "butter", "1G", "300M", 9, true},
        {"Interdigital", "Butterworth", "butter", "1G", "200M", 5, true},
        {"Hairpin", "Chebyshev I", "cheby1", "1G", "100M", 5, false},
        {"Parallel Edge Coupled", "Chebyshev I", "cheby1", "2G", "200M", 3, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.topology) + " " + r.type + " " + std::to_string(r.order));
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(synthesise("Band Pass", alumina, r.topology, true, false, 0, r.band, r.type, r.order, 2,
                                           nullptr, "0.5", r.centre));
        const auto windows = delivered_windows();
        ASSERT_FALSE(windows.empty()) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            const std::vector<std::string> foot = line_filter_statement(t, w->trn_bas());
            // "In Band Down to -3.01 dB Where -3.01 dB Is Designed, -1.94 dB at 1.136 GHz Where -0.23 dB Is
            // Designed": the departure's clause after the largest loss's.
            std::vector<std::string> said;
            for (const std::string& line : foot)
                if (const std::size_t at = line.find(" Is Designed, "); line.rfind("In Band Down to ", 0) == 0 && at != std::string::npos)
                    said.push_back(line.substr(at + 14));
            const std::string text = netlist_against_asked_band(t, foot, "bandpass", r.scipy_type, r.order,
                                                                "coupled" + std::to_string(k), false);
            ASSERT_NE(text.find("shape "), std::string::npos) << text;
            double shape = 0, where = 0, netlist = 0, design = 0;
            ASSERT_EQ(std::sscanf(text.c_str() + text.find("shape "), "shape %lf dB at %lf Hz (netlist %lf dB, design %lf dB)",
                                  &shape, &where, &netlist, &design),
                      4)
                << text;
            const std::string note = prototype_pass_note(pass_band_departure_of(t, w->trn_bas()));
            if (!r.departs) {
                EXPECT_LE(shape, 0.5) << text;
                EXPECT_TRUE(said.empty()) << said.front();
                EXPECT_TRUE(note.empty()) << note;
                continue;
            }
            EXPECT_GT(shape, 0.5) << text;
            ASSERT_EQ(said.size(), 1u);
            double level = 0, at = 0, designed = 0;
            char unit[8] = {};
            ASSERT_EQ(std::sscanf(said[0].c_str(), "%lf dB at %lf %7s Where %lf dB Is Designed", &level, &at,
                                  unit, &designed),
                      4)
                << said[0];
            ASSERT_TRUE(std::strcmp(unit, "GHz") == 0 || std::strcmp(unit, "MHz") == 0) << said[0];
            at *= std::strcmp(unit, "GHz") == 0 ? 1e9 : 1e6;
            EXPECT_NEAR(-level, netlist, 0.1) << said[0] << "\n" << text;
            EXPECT_NEAR(-designed, design, 0.1) << said[0] << "\n" << text;
            EXPECT_NEAR(designed - level, shape, 0.1) << said[0] << "\n" << text;
            const double band = (t.param.bw2 - t.param.bw1) / (2.0 * 3.14159265358979323846);
            EXPECT_NEAR(at, where, 0.01 * band) << said[0] << "\n" << text;
            // What the summary states of the pass band is the prototype's.
            EXPECT_EQ(note.rfind("Pass Band Above Is the Prototype's; the Lines Lose ", 0), 0u) << note;
        }
    }
}

// A coupled band pass on microstrip states each stop band it holds over a reach that ends before
// the lines come back, and the least it holds there is the netlist's. The even and odd modes part
// an edge-coupled filter's spurious band near twice the centre into single resonances 3.6 MHz wide
// at the edge loss (the Butterworth 5 across 300 MHz on the start-up alumina, at 1.941 GHz), narrower
// than the steps the reach and its least were searched at: the Butterworth's foot said "6.54 dB From
// 1.196 GHz to 1.970 GHz" where ngspice on its netlist as written passes 0.01 dB at 1.941 GHz, and
// the Chebyshev's reach ran into its spurious band ("0.00 dB From 1.196 GHz to 1.968 GHz"). Each
// stated reach's least is held to ngspice's least there (tools/line_band_response_check.py, 0.1 dB)
// and, with "Where", the design's to scipy's; the upper reach holds at least 1 dB beyond the edge
// loss, so it is a stop band. The hairpin and the interdigital, whose spurious bands lie beyond
// or are wide, keep their reaches.
TEST_F(DistributedDesigns, CoupledBandPassStopBandsEndBeforeTheirSpuriousResonances)
{
    const substrate_row alumina{"alumina", "9.8", "1.27 mm", "2.54 um"};
    const limit_boxes_restored restored;
    const struct {
        const char *topology, *type, *scipy_type, *band;
        int order;
        double edge_db;
    } rows[] = {
        {"Parallel Edge Coupled", "Butterworth", "butter", "300M", 5, 3.0103},
        {"Parallel Edge Coupled", "Chebyshev I", "cheby1", "300M", 5, 0.5},
        {"Parallel Edge Coupled", "Chebyshev I", "cheby1", "500M", 3, 0.5},
        {"Hairpin", "Chebyshev I", "cheby1", "100M", 7, 0.5},
        {"Interdigital", "Butterworth", "butter", "300M", 5, 3.0103},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.topology) + " " + r.type + " " + std::to_string(r.order) + " " + r.band);
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(synthesise("Band Pass", alumina, r.topology, true, true, 0, r.band, r.type, r.order));
        each_window_foot([&](int k, TCirTline&, transline& t, const std::vector<std::string>& foot) {
            // "Stop Bands Hold 6.54 dB From 50.00 MHz to 836.1 MHz Where 8.57 dB Is Designed, 6.54 dB From 1.196
            // GHz to 1.904 GHz Where 8.57 dB Is Designed": the stated least of each reach, and the design's.
            std::vector<std::pair<double, double>> stated;
            for (const std::string& line : foot) {
                if (line.rfind("Stop Band", 0) != 0) continue;
                for (std::size_t at = line.find(" dB From "); at != std::string::npos; at = line.find(" dB From ", at + 1)) {
                    const std::string head = line.substr(0, at);
                    const double least = std::stod(head.substr(head.find_last_of(' ') + 1));
                    const std::size_t where = line.find(" Where ", at), next = line.find(" dB From ", at + 1);
                    const double designed = where != std::string::npos && (next == std::string::npos || where < next)
                                                ? std::stod(line.substr(where + 7))
                                                : NAN;
                    stated.emplace_back(least, designed);
                }
            }
            ASSERT_EQ(stated.size(), 2u) << foot.back();
            const std::string text = netlist_against_asked_band(t, foot, "bandpass", r.scipy_type, r.order,
                                                                "reach" + std::to_string(k), false);
            std::vector<std::pair<double, double>> measured;
            for (std::size_t at = text.find("reach "); at != std::string::npos; at = text.find("reach ", at + 1)) {
                double a = 0, b = 0, netlist = 0, design = 0, f_n = 0, f_d = 0;
                ASSERT_EQ(std::sscanf(text.c_str() + at, "reach %lf .. %lf Hz: netlist least %lf dB at %lf Hz, design least %lf dB at %lf",
                                      &a, &b, &netlist, &f_n, &design, &f_d),
                          6)
                    << text;
                measured.emplace_back(netlist, design);
            }
            ASSERT_EQ(measured.size(), stated.size()) << text;
            // The tool takes each reach inside its ends as written to four figures, where the
            // skirts of a 10 % Chebyshev 7 are already 1.3 dB deeper: a stated least is never
            // above the netlist's (or the design's) there, and not far below it.
            for (std::size_t i = 0; i < stated.size(); ++i) {
                EXPECT_LE(stated[i].first, measured[i].first + 0.1) << foot.back() << "\n" << text;
                EXPECT_GE(stated[i].first, measured[i].first - 2.0) << foot.back() << "\n" << text;
                if (std::isnan(stated[i].second)) continue;
                EXPECT_LE(stated[i].second, measured[i].second + 0.1) << foot.back() << "\n" << text;
                EXPECT_GE(stated[i].second, measured[i].second - 2.0) << foot.back() << "\n" << text;
            }
            EXPECT_GT(measured[1].first, r.edge_db + 1.0) << foot.back() << "\n" << text;
        });
    }
}

// A spaced-stub band stop is fitted to its prototype by a search with more than one solution,
// which starts from the last fit where that fits better: the same entries give the same filter
// whatever was designed before them. The Chebyshev 0.5 dB band stop of order 3 across 500 MHz on
// the start-up alumina, designed first, then after the Butterworth band stop of the same order
// (three stubs fitted too), is delivered both times with the same stubs and lines.
TEST_F(DistributedDesigns, ASpacedStubBandStopDoesNotDependOnTheDesignBeforeIt)
{
    const substrate_row alumina{"alumina", "9.8", "1.27 mm", "2.54 um"};
    const auto impedances = [&]() {
        std::vector<double> z;
        const auto windows = delivered_windows();
        EXPECT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        if (windows.empty()) return z;
        const transline& t = windows.front().second->trn();
        for (int p = 0; p <= t.Ns; ++p) {
            if (t.seg[p].So > 0.0L) z.push_back(static_cast<double>(t.seg[p].Zo));
            if (t.stub[1][p].stubval) z.push_back(static_cast<double>(t.stub[1][p].stubZo));
        }
        return z;
    };
    ASSERT_NO_FATAL_FAILURE(synthesise("Band Stop", alumina, "Spaced Stubs", true, true, 0, "500M", "Chebyshev I", 3));
    const std::vector<double> first = impedances();
    ASSERT_FALSE(first.empty());
    Main->ClearLineResults();
    ASSERT_NO_FATAL_FAILURE(synthesise("Band Stop", alumina, "Spaced Stubs", true, true, 0, "500M", "Butterworth", 3));
    Main->ClearLineResults();
    ASSERT_NO_FATAL_FAILURE(synthesise("Band Stop", alumina, "Spaced Stubs", true, true, 0, "500M", "Chebyshev I", 3));
    const std::vector<double> again = impedances();
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(again[i] / first[i], 1.0, 1e-9) << i;
}

}  // namespace

namespace {

// With both first-element boxes ticked a run may deliver one ladder and not the other: the
// start-up Butterworth 5 at 1 GHz on alumina as "Lumped Translation", widths free, has its
// series-first ladder's lines too long for inductors. The shunt-first filter is shown, and the
// strip says which one is not and why; each box alone shows that the named one is the refused one.
TEST_F(DistributedDesigns, BothFirstElementBoxesSayWhichFilterIsNotShownAndWhy)
{
    const substrate_row alumina{"alumina", "9.8", "1.27 mm", "2.54 um"};
    struct row {
        const char* name;
        bool shunt, series;
        std::size_t windows;
        const char* title;  // of the one notice; nullptr: none
        const char* line1;
    };
    const row rows[] = {
        {"both boxes", true, true, 1, "Note", "The Filter With the First Element Series Is Not Shown"},
        {"shunt first only", true, false, 1, nullptr, nullptr},
        {"series first only", false, true, 0, "No Distributed Filters Found", nullptr},
    };
    std::string reason;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(
            synthesise("Low Pass", alumina, "Lumped Translation", false, false, 0, "500M", "Butterworth", 5, 2));
        // The page's run ticks both boxes; a row with one box runs again with it.
        if (!(r.shunt && r.series)) {
            byte_guard by_hand(auto_update, std::uint8_t{0});
            Main->Tshunt->SetChecked(r.shunt);
            Main->Tseries->SetChecked(r.series);
            Main->RefreshControls();
            sink_.notices.clear();
            Main->DrawTrans->Click();
            Application()->ProcessMessages();
        }
        EXPECT_EQ(delivered_windows().size(), r.windows);
        // What the message strip shows: the note of a shown run, or the refusal's notice.
        std::vector<std::string> strip;
        for (int i = 0; i < Main->ErrorMemo->Lines()->Count(); ++i) strip.push_back(Main->ErrorMemo->Lines()->Strings(i));
        if (r.title == nullptr) {
            EXPECT_TRUE(sink_.notices.empty()) << sink_.notices[0].line1;
            EXPECT_TRUE(strip.empty() || !Main->ErrorMemo->Visible()) << strip[0];
            continue;
        }
        std::string first, why;
        if (r.windows > 0) {
            // Shown: no refusal, the note in the strip.
            EXPECT_TRUE(sink_.notices.empty()) << sink_.notices[0].line1;
            ASSERT_TRUE(Main->ErrorMemo->Visible());
            ASSERT_EQ(strip.size(), 2u);
            first = strip[0];
            why = strip[1];
            EXPECT_EQ(first, std::string(r.title) + "  " + r.line1);
        } else {
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].title.rfind(r.title, 0), 0u) << sink_.notices[0].title;
            why = sink_.notices[0].line2;
        }
        // The reason is the line filter's own: the series lines too long at the cut-off, with
        // the quarter-wave frequency the program tried; the same when that ladder is asked alone.
        EXPECT_NE(why.find("series lines"), std::string::npos) << why;
        EXPECT_NE(why.find("1/4 Len Freq"), std::string::npos) << why;
        if (reason.empty())
            reason = why;
        else
            EXPECT_EQ(why, reason);
    }
}

}  // namespace

// Stepped-impedance low passes on stripline (RT/duroid 5880, 2.2, 3.2 mm between the ground
// planes, 17 um copper; 1 GHz, 1/4 Len Freq 3 GHz), as their DXF files draw them, analysed in
// closed form by tools/stripline_step_check.py (Wheeler's Z0, TEM lines, written afresh) between
// the port lines. The window takes every step in width, the two onto the port lines included,
// as its two quasi-static parts: Altschuler and Oliner's series inductance of the current
// crowding and the wide strip's face fringe (the edge rule, which a three-dimensional field
// solution of the largest step confirms to 8 %), a tee. Its analysis lies within 0.5 % of the
// drawn chain with that tee ("full"; measured 0.04 %), where the same chain with the inductance
// alone or the capacitance alone lies 3 to 6 % off. The lengths are tuned with the steps in: the
// Butterworth's 3-dB point and the Chebyshev's ripple edge are at 1 GHz, and the drawn chain's
// 3-dB point lies within 2 % of the asked one (the Butterworth's cut-off; the Chebyshev 0.5 dB's
// fc cosh(acosh(1/eps)/n)).
TEST_F(DistributedDesigns, SteppedStriplineLayoutsMeetTheirDesignWithThePublishedSteps)
{
    using calvera::testing::run_program;
    if (!calvera::testing::python_has("ezdxf"))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const substrate_row duroid = {"RT/duroid 5880", "2.2", "3.2 mm", "17 um"};
    layout_checker checks;
    ASSERT_TRUE(checks.ready());
    int checked = 0;
    for (const char* type : {"Butterworth", "Chebyshev I"}) {
        SCOPED_TRACE(type);
        ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", duroid, "Stepped Impedance", false, false, 3.0, "500M", type, 5, 1,
                                           nullptr, "0.5", "1G"));
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        const double fc = 1e9, eps = std::sqrt(std::pow(10.0, 0.05) - 1.0);
        const double asked = std::string(type) == "Butterworth" ? fc : fc * std::cosh(std::acosh(1.0 / eps) / 5.0);
        for (const auto& [k, w] : windows) {
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            ASSERT_EQ(t.tsub.tsubtype, 1) << "stripline";
            sink_.notices.clear();
            if (calvera::layout::first_geometry_fault(t) || calvera::layout::check_dxf_export(t)) continue;
            const std::vector<double> program = three_db_points(t, 0.05 * fc, 3.0 * fc, true);
            ASSERT_GE(program.size(), 1u);
            const std::string dxf = checks.write(t, "stripline" + std::to_string(++checked));
            const std::string out = checks.run(CALVERA_STRIPLINE_STEPS, dxf, t, {}, {"--fmax", digits15(3.0 * fc)});
            std::map<std::string, double> found;
            std::istringstream lines(out);
            for (std::string line; std::getline(lines, line);) {
                std::istringstream in(line);
                std::string model;
                double f = 0.0;
                if (in >> model >> f) found[model] = f;
            }
            ASSERT_EQ(found.count("full"), 1u) << out;
            EXPECT_NEAR(found["full"] / program[0], 1.0, 0.005) << "window " << k << ", inductance alone "
                                                                 << found["oliner"] << ", capacitance alone "
                                                                 << found["edge"] << ", ideal " << found["ideal"];
            EXPECT_NEAR(found["full"] / asked, 1.0, 0.02) << "window " << k;
            // The band edge the lengths were tuned to, with the steps in the analysis.
            const double edge_db = std::string(type) == "Butterworth" ? 3.0103 : 0.5;
            EXPECT_NEAR(loss_db(t, fc), edge_db, 0.05) << "window " << k;
        }
    }
    EXPECT_GE(checked, 2);
}

// The window paints its statement at its foot, every line of it among the texts it draws (a line
// wider than the window on rows drawn one after another); drawn as the windows of a run nobody
// sees (the changes tried for a refusal, closed unseen), none.
void expect_foot_statement_painted(TCirTline& w)
{
    const std::vector<std::string> said = line_filter_statement(*w.WorkingBlock(), w.trn_bas());
    ASSERT_FALSE(said.empty());
    const auto drawn = [&] { return canvas_audit::texts_of(canvas_audit::painted(w)); };
    const std::vector<canvas_audit::drawn_text> seen = drawn();
    for (const std::string& line : said) EXPECT_FALSE(canvas_audit::rows_saying(seen, line).empty()) << line;
    byte_guard unseen(unseen_line_runs, std::uint8_t{1});
    const std::vector<canvas_audit::drawn_text> hidden = drawn();
    for (const std::string& line : said) EXPECT_TRUE(canvas_audit::rows_saying(hidden, line).empty()) << line;
}

// A wide combline in stripline (Chebyshev 0.05 dB, 4th order, 3 GHz, RT/duroid 3.2 mm, gold
// 2.54 um, the page's 4 GHz, limits cleared) is refused for its input gap. The notice never
// contradicts itself and names no change whose filter cannot be made: at 525 MHz a combline at
// 8 GHz would hold the pass band, but with gaps narrower than the layouts are written with, so the
// refusal names no length (it once named 8 GHz as meeting these entries); at 750 MHz the
// interdigital form builds the entries only with such gaps and is no longer named. The note names
// the forms that build it short of the stop band: each is then made on the page, delivered, short
// of its stop band, with every strip and gap one a board holds; a form built only with strips or
// gaps no board holds is not named. Each change the note says does not meet it (the other coupled
// forms two orders higher, the combline at 1/4 length frequencies of 1.5, 3 and 4 times the
// centre) delivers no filter meeting its design. Each named form made after the refusal states at
// its foot where it stands, as the windows the refusal's trials drew unseen did not.
TEST_F(DistributedDesigns, AWideComblineRefusalSaysWhatItsNamedChangesHold)
{
    const substrate_row duroid{"stripline 3.2 mm", "2.2", "3.2 mm", "2.54 um"};
    struct row {
        const char* band;
        const char* said;
        std::vector<const char*> named;    // the forms named as building it
        std::vector<const char*> unmade;   // the forms that build it only with strips no board holds
    };
    const row rows[] = {
        {"525M",
         "Reduce the Band Width or Choose Another Substrate.; the Parallel Edge Coupled, Hairpin and Interdigital topologies "
         "build it, their stop bands short of the design; none of the page's topologies on this substrate meets it, nor a "
         "1/4 Length Frequency of 1.5, 3 or 4 times the centre, nor another topology at order 6 or 8, nor the Parallel Edge "
         "Coupled, Hairpin and Interdigital topologies at order 6",
         {"Parallel Edge Coupled", "Hairpin", "Interdigital"},
         {}},
        {"750M",
         "Reduce the Band Width or Choose Another Substrate.; the Parallel Edge Coupled and Hairpin topologies build it, "
         "their stop bands short of the design; none of the page's topologies on this substrate meets it, nor a 1/4 Length "
         "Frequency of 1.5, 3 or 4 times the centre, nor another topology at order 6 or 8, nor the Parallel Edge Coupled "
         "and Hairpin topologies at order 6",
         {"Parallel Edge Coupled", "Hairpin"},
         {"Interdigital"}},
    };
    const auto synthesise_wide = [&](const char* band, const char* topology, double quarter_length, int order = 4) {
        synthesise("Band Pass", duroid, topology, false, false, quarter_length, band, "Chebyshev I", order, 1, nullptr, "0.05",
                   "3G");
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.band);
        Main->ClearLineResults();
        try_refusal_changes = 1;
        ASSERT_NO_FATAL_FAILURE(synthesise_wide(r.band, "Combline", 4.0));
        try_refusal_changes = 0;
        ASSERT_NO_FATAL_FAILURE(expect_refused_saying(r.said));
        EXPECT_EQ(unseen_line_runs, 0);
        for (const char* topology : r.named) {
            SCOPED_TRACE(std::string(topology) + " named");
            Main->ClearLineResults();
            ASSERT_NO_FATAL_FAILURE(synthesise_wide(r.band, topology, 4.0));
            const auto windows = delivered_windows();
            ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
            for (const auto& [k, w] : windows) {
                ASSERT_EQ(w->trn().val, 1);
                EXPECT_FALSE(line_filter_meets_design(w->trn(), w->trn_bas())) << "window " << k;
                EXPECT_TRUE(stop_band_short(measure_stop_band(w->trn(), w->trn_bas()))) << "window " << k;
                EXPECT_FALSE(calvera::layout::first_narrow_strip(w->trn())) << "window " << k;
                // Shown after the refusal's trials, it states where it stands at its foot.
                ASSERT_NO_FATAL_FAILURE(expect_foot_statement_painted(*w));
            }
        }
        // The form not named: delivered with a strip or gap no board holds.
        for (const char* topology : r.unmade) {
            SCOPED_TRACE(std::string(topology) + " not named");
            Main->ClearLineResults();
            ASSERT_NO_FATAL_FAILURE(synthesise_wide(r.band, topology, 4.0));
            const auto windows = delivered_windows();
            ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
            for (const auto& [k, w] : windows) {
                const calvera::layout::geometry_fault narrow = calvera::layout::first_narrow_strip(w->trn());
                ASSERT_TRUE(narrow) << "window " << k;
                EXPECT_LT(narrow.value, 50e-6L) << "window " << k;
            }
        }
        // The combline at 8 GHz at 525 MHz: delivered, its gaps narrower than can be made.
        if (std::string(r.band) == "525M") {
            Main->ClearLineResults();
            ASSERT_NO_FATAL_FAILURE(synthesise_wide(r.band, "Combline", 8.0));
            for (const auto& [k, w] : delivered_windows())
                EXPECT_TRUE(calvera::layout::first_narrow_strip(w->trn())) << "window " << k;
        }
        // The changes the note rules out.
        struct ruled_out {
            const char* topology;
            double quarter_length;
            int order;
        };
        std::vector<ruled_out> ruled = {{"Parallel Edge Coupled", 4.0, 6}, {"Hairpin", 4.0, 6}, {"Interdigital", 4.0, 6}};
        for (double k : {1.5, 3.0, 4.0}) ruled.push_back({"Combline", 3.0 * k, 4});
        for (const ruled_out& c : ruled) {
            SCOPED_TRACE(std::string(c.topology) + " at " + std::to_string(c.quarter_length) + " GHz, order "
                         + std::to_string(c.order));
            Main->ClearLineResults();
            ASSERT_NO_FATAL_FAILURE(synthesise_wide(r.band, c.topology, c.quarter_length, c.order));
            for (const auto& [k, w] : delivered_windows())
                EXPECT_FALSE(w->trn().val == 1 && line_filter_meets_design(w->trn(), w->trn_bas())) << "window " << k;
        }
    }
}

// A combline refused for a gap names the 1/4 length frequency whose couplings its strips build;
// the page then designs that length, and where the page refuses it the reason no longer names it.
// The Chebyshev 0.5 dB band pass of order 3 across 300 MHz on the start-up alumina at a 1/4
// Length Frequency of 1.5 GHz needs a 10.91 um gap; at 2.4 GHz the gaps can be made but the
// combline loses 1.20 dB in its pass band, and the refusal once said "Choose a 1/4 Length Frequency
// of 2.4 GHz, Which Meets These Entries" beside "none of the page's topologies on this substrate
// meets it, nor the 1/4 Length Frequency of 2.4 GHz". The Chebyshev 0.05 dB combline of order 5
// across 10 % at 2 GHz on 0.635 mm alumina (0.1 um copper), refused at the page's 4 GHz for its
// gap, keeps its hint of 3.2 GHz, which the page builds.
TEST_F(DistributedDesigns, AComblineLengthThePageRefusesIsNotNamedAsMeetingTheEntries)
{
    const limit_boxes_restored restored;
    const struct {
        substrate_row sub;
        const char *type, *ripple, *centre, *band;
        int order;
        double quarter_length;  // GHz, the page's entry
        const char* named;      // the length the realisation names
        bool page_builds;       // the page delivers a filter at that length
    } rows[] = {
        {{"alumina", "9.8", "1.27 mm", "2.54 um"}, "Chebyshev I", "0.5", "1G", "300M", 3, 1.5, "2.4 GHz", false},
        {{"alumina", "9.8", "0.635 mm", "0.1 um"}, "Chebyshev I", "0.05", "2G", "200M", 5, 4.0, "3.2 GHz", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.centre) + " " + r.band);
        Main->ClearLineResults();
        try_refusal_changes = 1;
        ASSERT_NO_FATAL_FAILURE(synthesise("Band Pass", r.sub, "Combline", true, true, r.quarter_length, r.band, r.type,
                                           r.order, 2, nullptr, r.ripple, r.centre));
        try_refusal_changes = 0;
        EXPECT_TRUE(delivered_windows().empty());
        ASSERT_EQ(sink_.notices.size(), 1u);
        const std::string& why = sink_.notices[0].line2;
        EXPECT_EQ(why.rfind("Coupled Section 1 Needs a Gap of ", 0), 0u) << why;
        const std::string hint = std::string("Choose a 1/4 Length Frequency of ") + r.named + ", Which ";
        EXPECT_EQ(why.find(hint) != std::string::npos, r.page_builds) << why;
        EXPECT_EQ(why.find(std::string(", nor the 1/4 Length Frequency of ") + r.named) != std::string::npos, !r.page_builds)
            << why;
        // The named length made on the page.
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(synthesise("Band Pass", r.sub, "Combline", true, true, std::stod(r.named), r.band, r.type,
                                           r.order, 2, nullptr, r.ripple, r.centre));
        EXPECT_EQ(!delivered_windows().empty(), r.page_builds) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
    }
}

// The page's changes are each judged by the filters their run delivers, and the runs are made
// with `outcome_trials` set: a refused realisation then makes none of the designs behind a hint of
// its own. A stepped low pass of order 3 on the start-up alumina (widths fixed and limited),
// refused with "no narrower Inductor width down to 0.01 heights meets it", is refused with the
// flag for the same figure, naming nothing; a Combline over 300 MHz at 1 GHz, whose refusal names
// a 1/4 Length Frequency of 2.4 GHz (the refusal tests above), is refused for its gap, naming
// none. (That the flag delivers what is delivered without it is held on the realisation's own
// hairpins.)
TEST_F(DistributedDesigns, ARunJudgedByItsFiltersNamesNoChangeOfItsOwn)
{
    const limit_boxes_restored restored;
    const substrate_row alumina{"alumina", "9.8", "1.27 mm", "2.54 um"};
    const struct {
        const char *cls, *topology;
        double quarter_length;
        const char* band;
        int order;
        const char* reason;  // how the refusal with the flag starts
        const char* hint;    // what the refusal without the flag names, where it is run here
    } rows[] = {
        {"Low Pass", "Stepped Impedance", 0, "500M", 3, "The realised",
         "; no narrower Inductor width down to 0.01 heights meets it"},
        {"Band Pass", "Combline", 1.5, "300M", 3, "Coupled Section 1 Needs a Gap of 10.98 um. Below the Minimum Gap of 50 um",
         nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.topology);
        const auto refusal = [&](bool judged) {
            lhavetrn = 0;
            Main->ClearLineResults();
            byte_guard flag(lines_state().outcome_trials, std::uint8_t{judged ? 1 : 0});
            synthesise(r.cls, alumina, r.topology, true, true, r.quarter_length, r.band, "Chebyshev I", r.order);
            EXPECT_TRUE(delivered_windows().empty());
            return sink_.notices.empty() ? std::string() : sink_.notices[0].line2;
        };
        // With the flag first: its designs are made, not found among those of the run without it.
        const std::string judged = refusal(true);
        EXPECT_EQ(judged.rfind(r.reason, 0), 0u) << judged;
        for (const char* named : {"meets the design", "meets it", "Which Meets These Entries", "Choose a 1/4 Length"})
            EXPECT_EQ(judged.find(named), std::string::npos) << judged;
        if (r.hint == nullptr) continue;
        const std::string reason = refusal(false);
        EXPECT_NE(reason.find(r.hint), std::string::npos) << reason;
        // The same figure leads both reasons.
        const std::size_t figure = std::min(reason.find(". "), reason.find(';'));
        EXPECT_EQ(judged.substr(0, figure), reason.substr(0, figure)) << judged << "\n" << reason;
    }
}

// A refusal names only a change whose filter can be made. A Chebyshev 0.05 dB band stop of
// order 3 across 30 % as spaced stubs on the start-up alumina (widths fixed and limited) needs a
// 227 ohm stub; with Apply Limits cleared and order 7 the window builds it with a 201.5 ohm stub
// 1.7 um wide, which meets the response on paper and is marked as too narrow to make. A
// Butterworth band stop of order 7 across 30 % as translated lumped elements is refused; the
// notch resonators at order 9 meet the response on paper, their middle resonators coupled to the
// through line by gaps of 29, 16 and 13.5 um (notch gaps are held to the same least gap as the
// coupled band passes'). Both changes were named; no change of the page builds either filter
// with strips and gaps a board holds, and the refusals say so. Each change, made as a user makes
// it, is delivered with every window marked.
TEST_F(DistributedDesigns, ARefusalNamesOnlyAChangeWhoseFilterCanBeMade)
{
    const substrate_row alumina{"alumina", "9.8", "1.27 mm", "2.54 um"};
    limit_boxes_restored restored;
    struct row {
        const char* topology;
        const char* type;
        int order;
        const char* ripple;
        // the change once named, and what marks its filter: a strip under `below`, or a gap
        const char* changed_topology;
        bool changed_limits;
        int changed_order;
        bool gap;
        long double below;
    };
    const row rows[] = {
        {"Spaced Stubs", "Chebyshev I", 3, "0.05", "Spaced Stubs", false, 7, false, 5e-6L},
        {"Lumped Translation", "Butterworth", 7, "0.5", "Notch Resonators", true, 9, true, 50e-6L},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.topology) + " " + r.type + " " + std::to_string(r.order));
        Main->ClearLineResults();
        try_refusal_changes = 1;
        ASSERT_NO_FATAL_FAILURE(
            synthesise("Band Stop", alumina, r.topology, true, true, 0, "300M", r.type, r.order, 2, nullptr, r.ripple));
        try_refusal_changes = 0;
        EXPECT_TRUE(delivered_windows().empty());
        ASSERT_EQ(sink_.notices.size(), 1u);
        const std::string& why = sink_.notices[0].line2;
        EXPECT_EQ(why.find("meets the design"), std::string::npos) << why;
        EXPECT_NE(why.find("; none of the page's topologies on this substrate meets it, nor "), std::string::npos) << why;
        // The change it no longer names: delivered, and every window marked for a strip or gap no
        // board holds.
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(synthesise("Band Stop", alumina, r.changed_topology, true, r.changed_limits, 0, "300M",
                                           r.type, r.changed_order, 2, nullptr, r.ripple));
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        for (const auto& [k, w] : windows) {
            const calvera::layout::geometry_fault narrow = calvera::layout::first_narrow_strip(w->trn());
            ASSERT_TRUE(narrow) << k;
            EXPECT_EQ(narrow.gap, r.gap) << k;
            EXPECT_LT(narrow.value, r.below) << k;
            EXPECT_NEAR(static_cast<double>(narrow.limit), 50e-6, 1e-9) << k;
        }
    }
}

// The coupled changes are held to the same rule. A Butterworth band pass of order 7, 200 MHz at
// 1 GHz, on 0.254 mm alumina as translated lumped resonators within the page's limits is refused
// (its stub held at the Min Width, its pass band falls). With Apply Limits cleared the parallel
// edge coupled form meets the response on paper with a strip just under 50 um, and the hairpin and
// interdigital forms build it short of its stop band with strips and gaps of 46 um and less: none
// of them can be made, and the refusal names none of them, as meeting the design or as building
// it; it says they were tried.
TEST_F(DistributedDesigns, ARefusalNamesNoCoupledChangeWhoseStripsCannotBeMade)
{
    const substrate_row thin{"alumina", "9.8", "0.254 mm", "2.54 um"};
    limit_boxes_restored restored;
    Main->ClearLineResults();
    try_refusal_changes = 1;
    ASSERT_NO_FATAL_FAILURE(synthesise("Band Pass", thin, "Lumped Translation", true, true, 0, "200M", "Butterworth", 7));
    try_refusal_changes = 0;
    EXPECT_TRUE(delivered_windows().empty());
    ASSERT_EQ(sink_.notices.size(), 1u);
    const std::string& why = sink_.notices[0].line2;
    EXPECT_EQ(why.find(" meets the design"), std::string::npos) << why;
    EXPECT_EQ(why.find(" short of the design"), std::string::npos) << why;
    EXPECT_NE(why.find("; none of the page's topologies on this substrate meets it, nor "), std::string::npos) << why;
    EXPECT_NE(why.find("nor the Parallel Edge Coupled, Hairpin and Interdigital topologies with Apply Limits cleared"),
              std::string::npos)
        << why;
    // The changes it no longer names: delivered, every window marked for a strip or gap no board
    // holds; the edge coupled one meets the response.
    for (const char* topology : {"Parallel Edge Coupled", "Hairpin", "Interdigital"}) {
        SCOPED_TRACE(topology);
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(synthesise("Band Pass", thin, topology, true, false, 0, "200M", "Butterworth", 7));
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        for (const auto& [k, w] : windows) {
            const calvera::layout::geometry_fault narrow = calvera::layout::first_narrow_strip(w->trn());
            ASSERT_TRUE(narrow) << k;
            EXPECT_LT(narrow.value, 50e-6L) << k;
            EXPECT_GT(narrow.value, 5e-6L) << k;
            EXPECT_NEAR(static_cast<double>(narrow.limit), 50e-6, 1e-9) << k;
            if (std::string(topology) == "Parallel Edge Coupled") {
                EXPECT_TRUE(line_filter_meets_design(w->trn(), w->trn_bas())) << k;
            }
        }
    }
}
// A delivered design with a strip narrower than can be made has the page's changes tried, and its
// window recommends only one that delivers a filter meeting the design with strips a board
// holds, or says none of those it tried does. On the 0.635 mm alumina with the widths and limits
// cleared: the Chebyshev 0.5 dB band pass across 500 MHz at 1 GHz as translated resonators (a
// 17.5 um line), whose recommendation once was the Min Width and Apply Limits that the page then
// refuses, and the stepped low pass at a 1/4 Len Freq of 4 GHz (a 4.6 um line), find none: the
// changes they name as tried, made as a user makes them, deliver no such filter. The translated
// low pass at 4 GHz (a 4.6 um stub) is advised a 1/4 Len Freq of 1.5 GHz: made on the page it is
// delivered unmarked, and ngspice on its netlist as written meets the asked Chebyshev response
// (closed form) over the bands its foot states: within 0.06 dB of the ripple from 0.05 to 1 GHz,
// and over the stop band it states (20.25 dB from 1.2 GHz to 1.788 GHz, below the spurious pass
// band of its quarter-wave stubs) no more than 0.06 dB under the asked 12.16 dB at 1.2 GHz or the
// figure it states.
TEST_F(DistributedDesigns, ANarrowStripsAdviceNamesOnlyAChangeThatWorks)
{
    const substrate_row alumina{"alumina", "9.8", "0.635 mm", "5 um"};
    limit_boxes_restored restored;
    struct restore {
        bool alias = Main->ETSetAlias->Checked();
        std::string null_text = Main->ETnull->Text();
        ~restore()
        {
            Main->ETSetAlias->SetChecked(alias);
            Main->ETnull->SetText(null_text);
            Main->RefreshControls();
        }
    } kept;
    const std::string none = "None of the Page's Topologies on This Substrate Meets These Entries and Can Be Made, Nor Min "
                             "Width 50.00 um and Apply Limits, Nor Order 7 or a ";
    struct change {
        const char* topology;
        bool limits;
        int order;
        double quarter_wave;  // GHz, 0 as the page's default
    };
    struct row {
        const char* cls;
        const char* topology;
        double quarter_wave;
        const char* advice;         // the window's recommendation, its first words
        std::vector<change> tried;  // changes the advice names as tried, each made on the page
        double advised;             // the quarter-wave frequency recommended (GHz), 0 for none
    };
    const row rows[] = {
        {"Band Pass", "Lumped Translation", 0, "",
         {{"Lumped Translation", true, 5, 0},
          {"Interdigital", false, 5, 0},
          {"Combline", false, 5, 0},
          {"Lumped Translation", false, 7, 0}},
         0},
        {"Low Pass", "Stepped Impedance", 4, "",
         {{"Stepped Impedance", true, 5, 4}, {"Stepped Impedance", false, 7, 4}, {"Stepped Impedance", false, 5, 1.5}},
         0},
        {"Low Pass", "Lumped Translation", 4, "Recommend: Set 1/4 Len Freq to 1.5 GHz, Which Meets These Entries and Can Be Made",
         {}, 1.5},
    };
    calvera::testing::temp_folder folder;
    std::string band_pass_design;
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.cls) + " " + r.topology);
        Main->ClearLineResults();
        try_refusal_changes = 1;
        ASSERT_NO_FATAL_FAILURE(synthesise(r.cls, alumina, r.topology, false, false, r.quarter_wave, "500M"));
        try_refusal_changes = 0;
        // The page's entries as they were, its design shown again: one window, marked.
        EXPECT_FALSE(Main->ETlimits->Checked());
        EXPECT_EQ(Main->ETDistribTop->Text(), r.topology);
        EXPECT_EQ(Main->Order->Text(), "5");
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        transline& t = windows.front().second->trn();
        const calvera::layout::geometry_fault narrow = calvera::layout::first_narrow_strip(t);
        ASSERT_TRUE(narrow);
        EXPECT_LT(narrow.value, 20e-6L);
        const std::string advice = window_advice(t, windows.front().second->NarrowAdvice);
        EXPECT_FALSE(advice.empty());
        if (*r.advice == 0) {
            EXPECT_EQ(advice.rfind(none, 0), 0u) << advice;
            EXPECT_EQ(advice.find("Recommend"), std::string::npos) << advice;
        } else {
            EXPECT_EQ(advice, r.advice);
        }
        // The advice is its window's: the band pass's design read back from its file, after the
        // low pass was advised, is drawn from its records and recommends none of the changes
        // tried (neither the low pass's nor its own).
        if (*r.advice == 0 && band_pass_design.empty()) band_pass_design = calvera::ui::current_design_text(*Main);
        if (*r.advice != 0 && !band_pass_design.empty()) {
            const std::string path = folder.file("narrow band pass.ftr");
            ASSERT_EQ(calvera::platform::write_file_atomically(path, band_pass_design), "");
            ASSERT_TRUE(Main->read_design_file(path));
            Application()->ProcessMessages();
            const auto reopened = delivered_windows();
            ASSERT_GE(reopened.size(), 1u);
            TCirTline& w = *reopened.front().second;
            ASSERT_TRUE(calvera::layout::first_narrow_strip(w.trn()));
            EXPECT_EQ(w.NarrowAdvice, "");
            const std::string reopened_advice = window_advice(w.trn(), w.NarrowAdvice);
            EXPECT_EQ(reopened_advice.find("Which Meets These Entries"), std::string::npos) << reopened_advice;
            EXPECT_EQ(reopened_advice.find(none), std::string::npos) << reopened_advice;
            // Read under the limits the program starts with (Apply Limits ticked; a design file
            // carries no limits of its own), its 17.5 um line is a geometry fault: the window
            // says so, and names no change, the command having tried none for it (once it named
            // coupled resonators, which nothing had tried).
            Main->ETlimits->SetChecked(true);
            Main->RefreshControls();
            ASSERT_TRUE(Main->read_design_file(path));
            Application()->ProcessMessages();
            const auto limited = delivered_windows();
            ASSERT_GE(limited.size(), 1u);
            TCirTline& l = *limited.front().second;
            const calvera::layout::geometry_fault g = calvera::layout::first_geometry_fault(l.trn());
            ASSERT_TRUE(g);
            EXPECT_EQ(g.kind, calvera::layout::geometry_fault_kind::below_minimum_width);
            EXPECT_EQ(l.NarrowAdvice, "");
            EXPECT_EQ(window_advice(l.trn(), l.NarrowAdvice), std::string(untried_geometry_advice));
            Main->ETlimits->SetChecked(false);
            Main->RefreshControls();
            Main->ClearLineResults();
            try_refusal_changes = 1;
            ASSERT_NO_FATAL_FAILURE(synthesise(r.cls, alumina, r.topology, false, false, r.quarter_wave, "500M"));
            try_refusal_changes = 0;
            EXPECT_EQ(window_advice(delivered_windows().front().second->trn(), delivered_windows().front().second->NarrowAdvice),
                      r.advice);
        }
        // Each change tried delivers no filter that meets the design and can be made.
        for (const change& c : r.tried) {
            SCOPED_TRACE(std::string(c.topology) + (c.limits ? " limits" : "") + " order " + std::to_string(c.order) + " at "
                         + std::to_string(c.quarter_wave));
            Main->ClearLineResults();
            ASSERT_NO_FATAL_FAILURE(synthesise(r.cls, alumina, c.topology, false, c.limits, c.quarter_wave, "500M",
                                               "Chebyshev I", c.order));
            for (const auto& [k, w] : delivered_windows()) {
                const bool made = !calvera::layout::first_narrow_strip(w->trn()) && !calvera::layout::first_geometry_fault(w->trn());
                EXPECT_FALSE(made && line_filter_meets_design(w->trn(), w->trn_bas())) << "window " << k;
                // A run that tried no change (the fixture's) recommends none: the advice found
                // for the design before is that design's window's, not this one's.
                EXPECT_EQ(w->NarrowAdvice, "") << "window " << k;
                EXPECT_EQ(window_advice(w->trn(), w->NarrowAdvice), "") << "window " << k;
            }
        }
        if (r.advised == 0) continue;
        // The change advised, made on the page: delivered unmarked, and meeting the asked response.
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(synthesise(r.cls, alumina, r.topology, false, false, r.advised, "500M"));
        int meeting = 0;
        for (const auto& [k, w] : delivered_windows()) {
            transline& d = w->trn();
            ASSERT_EQ(d.val, 1);
            if (calvera::layout::first_narrow_strip(d) || calvera::layout::first_geometry_fault(d)) continue;
            if (!line_filter_meets_design(d, w->trn_bas())) continue;
            ++meeting;
            expect_positive_dimensions(d);
            // The stop band the window states ("Stop Band Holds 20.25 dB From 1.200 GHz to 1.788
            // GHz": a line filter's reach ends below its first spurious pass band).
            double held = 0, from = 0, to = 0;
            char u1[8] = {}, u2[8] = {};
            for (const std::string& l : line_filter_statement(d, w->trn_bas()))
                if (std::sscanf(l.c_str(), "Stop Band Holds %lf dB From %lf %7s to %lf %7[A-Za-z]", &held, &from, u1, &to, u2) == 5)
                    break;
            ASSERT_STREQ(u1, "GHz");
            ASSERT_STREQ(u2, "GHz");
            from *= 1e9 * (1 + 5e-4);
            to *= 1e9 * (1 - 5e-4);
            EXPECT_GT(to, from);
            std::vector<std::pair<double, double>> losses;
            ASSERT_NO_FATAL_FAILURE(netlist_loss_db(d, 0.05e9, 2e9, losses));
            // The asked loss at the stop band's edge, the least the design asks over it.
            const double asked_stop = chebyshev_db(5, 0.5, from / 1e9);
            double pass_over = -1e9, stop_short = -1e9, least = 1e9;
            int stop_points = 0;
            for (const auto& [f, loss] : losses) {
                if (f >= 0.05e9 && f <= 1e9) pass_over = std::max(pass_over, loss - 0.5);
                if (f >= from && f <= to) {
                    ++stop_points;
                    least = std::min(least, loss);
                    stop_short = std::max(stop_short, asked_stop - loss);
                }
            }
            std::printf("advised window %d: pass band %.4f dB over the ripple; from %.4g to %.4g Hz least %.3f dB where "
                        "%.2f dB is stated and %.3f dB asked\n",
                        k, pass_over, from, to, least, held, asked_stop);
            EXPECT_GE(stop_points, 10);
            EXPECT_LE(pass_over, 0.06);
            EXPECT_LE(stop_short, 0.06);
            EXPECT_GE(least, held - 0.06);
        }
        EXPECT_GE(meeting, 1);
    }
}

// The 1/4 Len Freq a low pass's realisation names in its refusal is carried as data beside the
// words: the clause as the notice gives it, the frequency as the page's entry takes it, and
// whether the widths go free with it. The translated Chebyshev 5 at a 1/4 Len Freq of 6 GHz on
// 0.635 mm alumina (a 237.5 ohm line without a width) names 1.5 GHz; the stepped Chebyshev 7 on
// 1.27 mm alumina, its widths fixed and limited, names 2 GHz with no width fixed. Typed on the
// page as the data says, the first is delivered.
TEST_F(DistributedDesigns, AQuarterWaveFrequencyARefusalNamesIsCarriedAsData)
{
    const substrate_row thin{"alumina", "9.8", "0.635 mm", "5 um"};
    const substrate_row thick{"alumina", "9.8", "1.27 mm", "2.54 um"};
    limit_boxes_restored restored;
    struct row {
        const substrate_row* sub;
        const char* topology;
        bool fixed;
        double quarter_wave;
        int order;
        const char* clause;
        const char* typed;
        bool free_widths;
    };
    const row rows[] = {
        {&thin, "Lumped Translation", false, 6, 5, "; 1/4 Len Freq 1.5 GHz meets the design", "1.5G", false},
        {&thick, "Stepped Impedance", true, 0, 7, "; with no width fixed, 1/4 Len Freq 2 GHz meets the design", "2G", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.topology);
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(
            synthesise("Low Pass", *r.sub, r.topology, r.fixed, r.fixed, r.quarter_wave, "500M", "Chebyshev I", r.order));
        ASSERT_TRUE(delivered_windows().empty());
        ASSERT_EQ(sink_.notices.size(), 1u);
        ASSERT_NE(passive_windows.distributed_refusal_change, nullptr);
        const named_line_change named = *passive_windows.distributed_refusal_change();
        EXPECT_EQ(named.what, named_line_change::kind::quarter_wave);
        EXPECT_EQ(named.said, r.clause);
        EXPECT_EQ(named.typed, r.typed);
        EXPECT_EQ(named.free_widths, r.free_widths);
        // The words the notice shows hold the clause once.
        const std::string& why = sink_.notices[0].line2;
        const std::size_t at = why.find(r.clause);
        ASSERT_NE(at, std::string::npos) << why;
        EXPECT_EQ(why.find(r.clause, at + 1), std::string::npos) << why;
    }
    // The first change typed as the data gives it: delivered.
    Main->ClearLineResults();
    ASSERT_NO_FATAL_FAILURE(synthesise("Low Pass", thin, "Lumped Translation", false, false, 6, "500M"));
    Main->ETnull->SetText(rows[0].typed);
    Main->RefreshControls();
    sink_.notices.clear();
    Main->ClearLineResults();
    Main->DrawTrans->Click();
    Application()->ProcessMessages();
    EXPECT_FALSE(delivered_windows().empty()) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
}

// Chebyshev 0.5 dB band stops of notch resonators on the start-up alumina (widths fixed and
// limited) are refused for a pass band below their edge loss. The miss is the circuit's, not the
// check's: ngspice on the refused filter's netlist as written (the realisation before the
// refusal) gives the loss the program analyses, within 0.01 dB over both pass bands (0.05 f1 ..
// f1, f2 .. f2 + (f2 - f1)), and its largest there stands the stated figure above the 0.5 dB
// edge loss (within 0.05 dB: the simulator's grid), where the asked response (closed form, as
// scipy's lp2bs of cheb1ap gives it) holds 0.5 dB or less. Measured: 2.18 dB at 1.232 GHz for
// order 3 across 300 MHz, 3.49 dB for order 5, 0.94 dB at 921 MHz for order 3 across 100 MHz.
TEST_F(DistributedDesigns, NotchBandStopRefusalsMissInTheSimulatorToo)
{
    const substrate_row alumina{"alumina", "9.8", "1.27 mm", "2.54 um"};
    static std::unique_ptr<transline> refused;
    struct probe_cleared {
        ~probe_cleared()
        {
            refused_realisation_probe = nullptr;
            refused.reset();
        }
    } cleared;
    refused_realisation_probe = [](const transline& r) {
        if (!refused) refused = std::make_unique<transline>(r);
    };
    struct row {
        int order;
        const char* band;
    };
    for (const row& r : {row{3, "300M"}, row{5, "300M"}, row{3, "100M"}}) {
        SCOPED_TRACE(std::to_string(r.order) + " " + r.band);
        refused.reset();
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(
            synthesise("Band Stop", alumina, "Notch Resonators", true, true, 0, r.band, "Chebyshev I", r.order));
        EXPECT_TRUE(delivered_windows().empty());
        ASSERT_EQ(sink_.notices.size(), 1u);
        const std::string& why = sink_.notices[0].line2;
        double below = 0, at = 0;
        char unit[8] = {};
        ASSERT_EQ(std::sscanf(why.c_str(), "The realised pass band falls %lf dB below its edges at %lf %7[A-Za-z]", &below, &at,
                              unit),
                  3)
            << why;
        ASSERT_TRUE(refused);
        transline& t = *refused;
        t.val = 1;
        const double f1 = t.param.bw1 / (2 * M_PI), f2 = t.param.bw2 / (2 * M_PI);
        std::vector<std::pair<double, double>> losses;
        ASSERT_NO_FATAL_FAILURE(netlist_loss_db(t, 0.05 * f1, f2 + 1.5 * (f2 - f1), losses));
        auto analysed = std::make_unique<transline>(t);
        double worst = -1e9, worst_at = 0, apart = 0;
        for (const auto& [f, loss] : losses) {
            if (!((f >= 0.05 * f1 && f <= f1) || (f >= f2 && f <= f2 + (f2 - f1)))) continue;
            apart = std::max(apart, std::fabs(loss - static_cast<double>(filter_loss_db(*analysed, f))));
            if (loss > worst) {
                worst = loss;
                worst_at = f;
            }
        }
        std::printf("order %d across %s: ngspice %.4f dB at %.5g Hz, %.4f dB from the analysis; stated %.2f dB below at %g %s\n",
                    r.order, r.band, worst, worst_at, apart, below, at, unit);
        EXPECT_LT(apart, 0.01);
        EXPECT_NEAR(worst - 0.5, below, 0.05);
        EXPECT_LE(band_stop_db(r.order, 0.5, f1, f2, worst_at), 0.5 + 1e-9);
    }
    // The change a refusal names, made on the page, is delivered, and ngspice on its netlist as
    // written meets scipy's response of what was asked: the spaced stubs with the limits cleared
    // for order 5 across 500 MHz. (The spaced stubs as the page stands, named across 300 MHz, are
    // held so by ChebyshevStubBandStopsMeetTheAskedBands.)
    struct named_row {
        int order;
        const char* said;
        bool limited;
    };
    for (const named_row& r : {named_row{5, "; the Spaced Stubs topology with Apply Limits cleared meets the design", false}}) {
        SCOPED_TRACE("named for order " + std::to_string(r.order));
        Main->ClearLineResults();
        try_refusal_changes = 1;
        ASSERT_NO_FATAL_FAILURE(
            synthesise("Band Stop", alumina, "Notch Resonators", true, true, 0, "500M", "Chebyshev I", r.order));
        try_refusal_changes = 0;
        ASSERT_NO_FATAL_FAILURE(expect_refused_saying(r.said));
        Main->ClearLineResults();
        ASSERT_NO_FATAL_FAILURE(
            synthesise("Band Stop", alumina, "Spaced Stubs", true, r.limited, 0, "500M", "Chebyshev I", r.order));
        const auto windows = delivered_windows();
        ASSERT_GE(windows.size(), 1u) << (sink_.notices.empty() ? "" : sink_.notices[0].line2);
        for (const auto& [k, w] : windows) {
            transline& d = w->trn();
            ASSERT_EQ(d.val, 1);
            expect_positive_dimensions(d);
            EXPECT_TRUE(line_filter_meets_design(d, w->trn_bas()));
            ASSERT_NO_FATAL_FAILURE(expect_netlist_meets_asked_band(d, line_filter_statement(d, w->trn_bas()), "bandstop",
                                                                    "cheby1", r.order, "notch named " + std::to_string(k)));
        }
    }
}
