// Band-pass layouts of the design panel's distributed view. The coupled-resonator topologies
// (parallel edge, hairpin, interdigital, combline) realise their couplings as coupled pairs with
// their widths and gaps, from the panel as from the main window's distributed page, and export
// their layouts; what cannot be realised is refused with a notice. The band passes made of
// single lines and stubs ("Minimum Segments", "Minimum Stubs", "Shunt Stub Resonators") have
// every width on the default substrate and export from the view.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "circuit/lines/coupled_design.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "export/layout_export.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "platform/forms_modal.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/distributed_view.h"
#include "ui/vanter/panel_views.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"
#include "panel_fixture.h"
#include "support/ngspice_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int stripline = 1;   // "Physical Type" items: RGLC, Stripline, Microstrip, Suspend
constexpr int microstrip = 2;

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The coupled sections of a realised filter: present, of metal, with a length.
std::vector<int> coupled_sections(const transline& t) {
    std::vector<int> out;
    for (int i = 0; i <= t.Ns; ++i)
        if (t.seg[i].iport != 0 && t.seg[i].So > 0 && !t.seg[i].lump) out.push_back(i);
    return out;
}

class DistributedBandPassTest : public VanterPanelFixture {
protected:
    void SetUp() override {
        VanterPanelFixture::SetUp();
        calvera::ui::install_vanter_views();
        select(Main->FilImp, "Distrib");
        select(Main->HiLoPass, "Band Pass");
    }
    void TearDown() override {
        for (TRef<TCirTline>& w : Main->CirTlineWindows) release_window(w);
        VanterPanelFixture::TearDown();
    }
    static TCirTline* window() { return Main->CirTlineWindows[0].get(); }
    TVanterTrn* view() { return dynamic_cast<TVanterTrn*>(panel().TrnFrame); }
    // The panel's design of `topology` on `medium` with the pass band width `band` (the panel's
    // other requirements as it starts: 1 GHz, order 3, 400 MHz stop band).
    // A stop band width `stop` replaces the panel's 400 MHz when given.
    void design(const char* topology, int medium, const char* band, const char* stop = nullptr) {
        Main->PhysType->SetItemIndex(medium);
        const int row = index_of_text(panel().TopoTrnSelect, topology);
        ASSERT_GE(row, 0) << topology;
        panel().TopoTrnSelect->SetItemIndex(row);
        if (stop != nullptr) panel().BandPassRequire->SetCells(1, 3, stop);
        panel().BandPassRequire->SetCells(1, 2, band);
        sink.notices.clear();
        panel().Butter_Basic->Click();
        ASSERT_TRUE(sink.notices.empty()) << sink.notices[0].line1 << " / " << sink.notices[0].line2;
        ASSERT_NE(window(), nullptr);
        ASSERT_NE(window()->WorkingBlock(), nullptr);
        ASSERT_EQ(window()->WorkingBlock()->tsub.tsubtype, medium);
    }
    // The user picks an entry of the view's export list.
    void choose_export(const char* text) {
        const int i = view()->ExportFil->Items()->IndexOf(text);
        ASSERT_GE(i, 0) << text;
        view()->ExportFil->SetItemIndex(i);
        view()->ExportFil->OnChange(view()->ExportFil);
    }
    // The folder the exports' dialogs start in.
    fs::path export_folder() {
        const fs::path out = dir_ / "out";
        fs::create_directories(out);
        Main->DxfExportDialog->SetInitialDir(out.string());
        Main->SonnetExportDialog->SetInitialDir(out.string());
        return out;
    }
    // The view's DXF and Sonnet exports of the design into out/name.dxf and out/name.son: each
    // asks its file once, the project is a Sonnet project, and the DXF path joins `layouts`.
    void export_layout_and_project(const fs::path& out, const std::string& name, std::vector<std::string>& layouts) {
        {
            FileDialogScript script;
            script.choose((out / (name + ".dxf")).string());
            ASSERT_NO_FATAL_FAILURE(choose_export("DXF AutoCAD"));
            EXPECT_EQ(script.asked().size(), 1u);
        }
        {
            FileDialogScript script;
            script.choose((out / (name + ".son")).string());
            ASSERT_NO_FATAL_FAILURE(choose_export("Sonnet Save"));
            EXPECT_EQ(script.asked().size(), 1u);
            // A filter has real terminations: no load box is asked for.
            EXPECT_FALSE(view()->SonExportOpt->Visible());
        }
        EXPECT_TRUE(sink.notices.empty()) << sink.notices[0].line1;
        EXPECT_EQ(file_text(out / (name + ".son")).rfind("FTYP SONPROJ", 0), 0u);
        layouts.push_back((out / (name + ".dxf")).string());
    }
    // ezdxf reads every layout back without audit errors, on the "Gold" layer.
    void check_layouts(const std::vector<std::string>& layouts) {
#ifdef CALVERA_DXF_CHECK
        using calvera::testing::run_program;
        if (!calvera::testing::python_has("ezdxf"))
            GTEST_SKIP() << "python3-ezdxf is not installed";
        std::vector<std::string> args{"/usr/bin/python3", CALVERA_DXF_CHECK};
        for (const std::string& l : layouts) {
            args.push_back(l);
            args.push_back("--layer");
            args.push_back("Gold");
        }
        const std::string log_file = (dir_ / "dxf_check.log").string();
        EXPECT_EQ(run_program(args, log_file, log_file), 0) << file_text(log_file);
#else
        (void)layouts;
#endif
    }
    std::string netlist() {
        view()->NetList->Click();
        const std::string text = window()->DataNet->Lines()->Text();
        view()->CloseNet->Click();
        return text;
    }
    RecordingNoticeSink sink;
};

// Every coupled band-pass topology of the panel (1 GHz, Butterworth, order 3), on 2 %, 5 % and
// 20 % bands, on stripline and microstrip (the panel's substrate, er 9.8, 1.27 mm): each either
// delivers coupled sections with their widths and gaps inside the panel's 50 um .. 6.35 mm, a
// valid layout and band edges within 1 % of the asked ones, or is refused with the notice that
// names the reason. The miniature hairpin and the ring are not computed. The arrays whose
// 50 ohm strips need gaps outside the panel's limits are designed on strips of another
// impedance: so the interdigital filter's 2 % band and the combline's 20 % band on microstrip
// are delivered, while the combline's 2 % band on microstrip needs gaps above 6.35 mm and its
// 22.5-degree resonators in stripline gaps below 50 um for a 20 % band at every impedance tried.
struct coupled_outcome {
    const char* topology;
    int medium;
    const char* band;
    const char* refusal;  // nullptr: delivered
};

constexpr const char* not_computed = "Filters Are Not Computed";
constexpr const char* too_wide = "Above the Maximum Gap of 6.35 mm.";
constexpr const char* too_narrow = "Below the Minimum Gap of 50 um";

std::vector<coupled_outcome> coupled_outcomes() {
    std::vector<coupled_outcome> out;
    for (int medium : {stripline, microstrip})
        for (const char* band : {"20 MHz", "50 MHz", "200 MHz"}) {
            const bool narrow = std::string(band) == "20 MHz", wide = std::string(band) == "200 MHz";
            const bool ms = medium == microstrip;
            out.push_back({"Parallel Edge Tapped", medium, band, nullptr});
            out.push_back({"Parallel Edge Untapped", medium, band, nullptr});
            out.push_back({"Hairpin Resonators", medium, band, nullptr});
            out.push_back({"Miniature Hairpin Resonators", medium, band, not_computed});
            out.push_back({"Ring Resonators", medium, band, not_computed});
            out.push_back({"Interdigital", medium, band, nullptr});
            out.push_back({"Interdigital, Wide Band", medium, band, nullptr});
            out.push_back({"Combline", medium, band, wide ? (ms ? nullptr : too_narrow) : (ms && narrow ? too_wide : nullptr)});
        }
    return out;
}

TEST_F(DistributedBandPassTest, CoupledSectionsGetWidthsAndGapsOrARefusalOnEveryBandAndMedium) {
    // A refusal is read for its reason: the page's changes it tries, and the designs behind a
    // hint of its own (a combline's other 1/4 length frequencies, some thirty designs each), are
    // the refusal tests' (DistributedDesigns), so they are not made here. Neither refused
    // combline's search names a frequency: its notice is the same either way.
    const byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
    open();
    for (const coupled_outcome& k : coupled_outcomes()) {
        SCOPED_TRACE(std::string(k.topology) + ", " + k.band + ", medium " + std::to_string(k.medium));
        if (k.refusal != nullptr) {
            const byte_guard reason_alone(lines_state().outcome_trials, std::uint8_t{1});
            Main->PhysType->SetItemIndex(k.medium);
            panel().TopoTrnSelect->SetItemIndex(index_of_text(panel().TopoTrnSelect, k.topology));
            panel().BandPassRequire->SetCells(1, 2, k.band);
            sink.notices.clear();
            panel().Butter_Basic->Click();
            ASSERT_EQ(sink.notices.size(), 1u);
            const std::string text = sink.notices[0].line1 + " / " + sink.notices[0].line2;
            EXPECT_NE(text.find(k.refusal), std::string::npos) << text;
            if (window() != nullptr && window()->WorkingBlock() != nullptr) {
                EXPECT_NE(window()->WorkingBlock()->val, 1);
            }
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(design(k.topology, k.medium, k.band));
        const transline& t = *window()->WorkingBlock();
        EXPECT_TRUE(t.param.Tcoup);
        EXPECT_NE(t.topology_kind, 0);
        const std::vector<int> coupled = coupled_sections(t);
        EXPECT_EQ(coupled.size(), 4u);  // order 3: four couplings
        for (int i = 0; i <= t.Ns; ++i) {
            SCOPED_TRACE("section " + std::to_string(i));
            if (t.seg[i].So <= 0) continue;
            EXPECT_GE(t.seg[i].segWid, 50e-6L);
            EXPECT_LE(t.seg[i].segWid, 6.35e-3L);
            if (t.seg[i].iport == 0) continue;
            EXPECT_GE(t.seg[i].segGap, 50e-6L);
            EXPECT_LE(t.seg[i].segGap, 6.35e-3L);
            EXPECT_GT(t.seg[i].Ze, t.seg[i].Zo);
        }
        EXPECT_TRUE(calvera::layout::layout_dimensions_valid(t));
        // The band edges at the Butterworth prototype's 3.01 dB, within 1 % of the asked ones.
        transline copy = t;
        long double lo = 0, hi = 0;
        const long double f1 = t.param.bw1 / (2 * 3.14159265358979323846L), f2 = t.param.bw2 / (2 * 3.14159265358979323846L);
        ASSERT_TRUE(filter_band_edges(copy, 10 * std::log10(2.0L), f1 / 2, f2 + (f2 - f1), lo, hi));
        EXPECT_NEAR(static_cast<double>(lo / f1 - 1), 0.0, 0.01);
        EXPECT_NEAR(static_cast<double>(hi / f2 - 1), 0.0, 0.01);
    }
}

// The hairpin's and the edge-coupled filter's exports from the view: the DXF layout and the
// Sonnet project are written (ezdxf reads the layouts back without audit errors), and the
// netlist carries every coupled pair's width and gap in its comment above the pair's modal
// subcircuit. A combline's Sonnet export is refused (its loading capacitors are lumped).
TEST_F(DistributedBandPassTest, CoupledFiltersExportFromTheView) {
    // The exports are of delivered filters: the page's changes tried for a refusal's or a narrow
    // strip's advice are the refusal tests' (DistributedDesigns), so they are not tried here.
    const byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
    open();
    const fs::path out = export_folder();
    std::vector<std::string> layouts;
    for (int medium : {stripline, microstrip})
        for (const char* topology : {"Hairpin Resonators", "Parallel Edge Untapped", "Interdigital"}) {
            SCOPED_TRACE(std::string(topology) + ", medium " + std::to_string(medium));
            ASSERT_NO_FATAL_FAILURE(design(topology, medium, "200 MHz"));
            ASSERT_NO_FATAL_FAILURE(export_layout_and_project(out, "coupled_" + std::to_string(layouts.size()), layouts));
            const std::string net = netlist();
            const std::string model = medium == stripline ? "*SXTcoup" : "*MXTcoup";
            int pairs = 0;
            for (std::size_t at = net.find(model); at != std::string::npos; at = net.find(model, at + 1)) {
                ++pairs;
                const std::string line = net.substr(at, net.find('\n', at) - at);
                EXPECT_EQ(line.find("*****"), std::string::npos) << line;
                EXPECT_NE(line.find(" Gap="), std::string::npos) << line;
            }
            EXPECT_EQ(pairs, 4) << net;
            // The interdigital array is one multi-conductor line of all its strips, the other
            // forms a subcircuit per pair.
            const bool array = std::string(topology) == "Interdigital";
            EXPECT_NE(net.find(array ? ".SUBCKT Array" : ".SUBCKT Pair"), std::string::npos) << net;
        }
    ASSERT_NO_FATAL_FAILURE(design("Combline", stripline, "50 MHz"));
    {
        sink.notices.clear();
        FileDialogScript script;
        ASSERT_NO_FATAL_FAILURE(choose_export("Sonnet Save"));
        EXPECT_TRUE(script.asked().empty());
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_NE(sink.notices[0].line1.find("Combline"), std::string::npos) << sink.notices[0].line1;
    }
    check_layouts(layouts);
}

// The same filter entered on the main window's distributed page: the line window's hairpin has
// its widths and gaps, and its DXF export asks where to write the layout.
TEST_F(DistributedBandPassTest, TheMainWindowsDistributedPageRealisesTheSameDimensionedSections) {
    select(Main->FilType, "Butterworth");
    Main->RefreshControls();
    select(Main->RadHz, "Hertz");
    select(Main->BWcorners, "Center Freq");
    Main->Order->SetText("3");
    Main->F1->SetText("1 GHz");
    Main->F2->SetText("200 MHz");
    Main->PhysType->SetItemIndex(microstrip);
    Main->RefreshControls();
    const int hairpin = index_of_text(Main->ETDistribTop, "Hairpin");
    ASSERT_GE(hairpin, 0);
    Main->ETDistribTop->SetItemIndex(hairpin);
    Main->ETDistribTop->OnChange(Main->ETDistribTop);
    Main->DrawTrans->Click();
    Application()->ProcessMessages();
    ASSERT_TRUE(sink.notices.empty()) << sink.notices[0].line1;
    TCirTline* w = Main->CirTlineWindows[1].get();
    ASSERT_NE(w, nullptr);
    const transline& t = *w->WorkingBlock();
    ASSERT_TRUE(t.param.Tcoup);
    const std::vector<int> coupled = coupled_sections(t);
    ASSERT_EQ(coupled.size(), 4u);
    for (int i : coupled) {
        EXPECT_GT(t.seg[i].segWid, 0.0L);
        EXPECT_GT(t.seg[i].segGap, 0.0L);
    }
    EXPECT_TRUE(calvera::layout::layout_dimensions_valid(t));
    const fs::path file = dir_ / "main_hairpin.dxf";
    FileDialogScript script;
    script.choose(file.string());
    w->ExportFil->SetItemIndex(w->ExportFil->Items()->IndexOf("DXF AutoCAD"));
    w->ExportFilChange(w);
    EXPECT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(sink.notices.empty()) << sink.notices[0].line1;
    EXPECT_TRUE(fs::exists(file));
}

// Band passes of single lines and stubs on the default substrates (widths within the panel's
// 50 um .. 6.35 mm) write their DXF layout and Sonnet project from the view; ezdxf reads each
// layout back without audit errors. Each on a band it realises within those widths and with its
// pass band within 0.5 dB of the Butterworth's: the translations of the panel's 20 % band need
// lines narrower than the Min Width and are refused; they realise 50 % on microstrip and 60 % on
// stripline (with a stop band wider than it), and the shunt stub resonators 50 % on microstrip
// with no width fixed (with the panel's fixed widths, and on stripline, their pass band departs
// more than that from the design and they are refused).
TEST_F(DistributedBandPassTest, LineAndStubBandPassesExportFromTheView) {
    // The exports are of delivered filters: the page's changes tried for a refusal's or a narrow
    // strip's advice are the refusal tests' (DistributedDesigns), so they are not tried here.
    const byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
    open();
    const fs::path out = export_folder();
    std::vector<std::string> layouts;
    const struct {
        int medium;
        const char *topology, *band, *stop;
        bool free_widths;
    } forms[] = {{stripline, "Minimum Segments", "600 MHz", "1400 MHz", false},
                 {microstrip, "Minimum Segments", "500 MHz", "1400 MHz", false},
                 {microstrip, "Minimum Stubs", "500 MHz", "1400 MHz", false},
                 {microstrip, "Shunt Stub Resonators", "500 MHz", "1400 MHz", true}};
    for (const auto& [medium, topology, band, stop, free_widths] : forms) {
        const std::string name = std::string(medium == stripline ? "sl_" : "ms_") + std::to_string(layouts.size());
        SCOPED_TRACE(std::string(topology) + ", medium " + std::to_string(medium));
        Main->ETfixwid->SetChecked(!free_widths);
        Main->ETfixres->SetChecked(!free_widths);
        ASSERT_NO_FATAL_FAILURE(design(topology, medium, band, stop));
        EXPECT_FALSE(window()->WorkingBlock()->param.Tcoup);
        EXPECT_TRUE(calvera::layout::layout_dimensions_valid(*window()->WorkingBlock()));
        ASSERT_NO_FATAL_FAILURE(export_layout_and_project(out, name, layouts));
    }
    Main->ETfixwid->SetChecked(true);
    Main->ETfixres->SetChecked(true);
    check_layouts(layouts);
}

}  // namespace
