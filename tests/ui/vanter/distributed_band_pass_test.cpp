// Band-pass layouts of the design panel's distributed view. The coupled-resonator topologies
// (parallel edge, hairpin, ring, interdigital, combline) realise their coupling sections as coupled
// pairs, and the program computes no coupled-line geometry: such a section keeps only its mode
// impedances, on every band and medium, from the panel as from the main window's distributed
// page, so its layout is refused by the DXF and Sonnet exports with their notice. The band
// passes made of single lines and stubs ("Minimum Segments", "Minimum Stubs", "Shunt Stub
// Resonators") have every width on the default substrate and export from the view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "circuit/lines/records.h"
#include "export/layout_export.h"
#include "numeric/notice.h"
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

const notice invalid_layout{"NOTICE!", "One or More Segments or Stubs are Invalid",
                            "Set your desired minimumn and maximum geometries and try again.", true};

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
    std::string netlist() {
        view()->NetList->Click();
        const std::string text = window()->DataNet->Lines()->Text();
        view()->CloseNet->Click();
        return text;
    }
    RecordingNoticeSink sink;
};

// Every coupled band-pass topology of the panel, on 2 %, 5 % and 20 % bands, on stripline and
// microstrip: the coupling sections hold their mode impedances but no width and no gap, so the
// layout is invalid for the exports.
TEST_F(DistributedBandPassTest, CoupledSectionsGetNoWidthOrGapOnAnyBandOrMedium) {
    open();
    const char* topologies[] = {"Parallel Edge Tapped", "Parallel Edge Untapped", "Hairpin Resonators",
                                "Miniature Hairpin Resonators", "Ring Resonators", "Interdigital",
                                "Interdigital, Wide Band", "Combline"};
    for (int medium : {stripline, microstrip})
        for (const char* band : {"20 MHz", "50 MHz", "200 MHz"})
            for (const char* topology : topologies) {
                SCOPED_TRACE(std::string(topology) + ", " + band + ", medium " + std::to_string(medium));
                ASSERT_NO_FATAL_FAILURE(design(topology, medium, band));
                const transline& t = *window()->WorkingBlock();
                EXPECT_TRUE(t.param.Tcoup);
                const std::vector<int> coupled = coupled_sections(t);
                ASSERT_FALSE(coupled.empty());
                for (int i : coupled) {
                    SCOPED_TRACE("section " + std::to_string(i));
                    EXPECT_LE(t.seg[i].segWid, 0.0L);
                    EXPECT_LE(t.seg[i].segGap, 0.0L);
                    EXPECT_GT(t.seg[i].Zo, 0.0L);
                    EXPECT_GT(t.seg[i].Ze, t.seg[i].Zo);
                }
                EXPECT_FALSE(calvera::layout::layout_dimensions_valid(t));
            }
}

// The hairpin's exports from the view stop at the notice, before any file dialog; its netlist
// marks the missing dimensions.
TEST_F(DistributedBandPassTest, TheHairpinsExportsFromTheViewSayTheLayoutIsInvalid) {
    open();
    for (int medium : {stripline, microstrip}) {
        SCOPED_TRACE(medium);
        ASSERT_NO_FATAL_FAILURE(design("Hairpin Resonators", medium, "200 MHz"));
        for (const char* entry : {"DXF AutoCAD", "Sonnet Save"}) {
            SCOPED_TRACE(entry);
            sink.notices.clear();
            FileDialogScript script;
            ASSERT_NO_FATAL_FAILURE(choose_export(entry));
            EXPECT_TRUE(script.asked().empty());
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0], invalid_layout);
        }
        const std::string net = netlist();
        const std::string model = medium == stripline ? "SXTcoup" : "MXTcoup";
        const auto at = net.find(model);
        ASSERT_NE(at, std::string::npos) << net;
        EXPECT_NE(net.find("Wid=***** Gap=*****", at), std::string::npos) << net;
    }
}

// The same filter entered on the main window's distributed page: the line window's hairpin has the
// same undimensioned coupled sections, and its own export gives the same notice.
TEST_F(DistributedBandPassTest, TheMainWindowsDistributedPageRealisesTheSameUndimensionedSections) {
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
    ASSERT_FALSE(coupled.empty());
    for (int i : coupled) {
        EXPECT_LE(t.seg[i].segWid, 0.0L);
        EXPECT_LE(t.seg[i].segGap, 0.0L);
    }
    FileDialogScript script;
    w->ExportFil->SetItemIndex(w->ExportFil->Items()->IndexOf("DXF AutoCAD"));
    w->ExportFilChange(w);
    EXPECT_TRUE(script.asked().empty());
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0], invalid_layout);
}

// Band passes of single lines and stubs on the default substrate (widths within the panel's
// 50 um .. 6.35 mm) write their DXF layout and Sonnet project from the view; ezdxf reads each
// layout back without audit errors. Each on a band it realises within those widths: the
// translations of the panel's 20 % band need lines narrower than the Min Width and are
// refused, they realise a 50 % band (with a stop band wider than it); the shunt stub resonators
// realise the 20 % band.
TEST_F(DistributedBandPassTest, LineAndStubBandPassesExportFromTheView) {
    open();
    const fs::path out = dir_ / "out";
    fs::create_directories(out);
    Main->DxfExportDialog->SetInitialDir(out.string());
    Main->SonnetExportDialog->SetInitialDir(out.string());
    std::vector<std::string> layouts;
    const struct {
        const char *topology, *band, *stop;
    } forms[] = {{"Minimum Segments", "500 MHz", "1400 MHz"},
                 {"Minimum Stubs", "500 MHz", "1400 MHz"},
                 {"Shunt Stub Resonators", "200 MHz", "400 MHz"}};
    for (int medium : {stripline, microstrip})
        for (const auto& [topology, band, stop] : forms) {
            const std::string name = std::string(medium == stripline ? "sl_" : "ms_") + std::to_string(layouts.size());
            SCOPED_TRACE(std::string(topology) + ", medium " + std::to_string(medium));
            ASSERT_NO_FATAL_FAILURE(design(topology, medium, band, stop));
            EXPECT_FALSE(window()->WorkingBlock()->param.Tcoup);
            EXPECT_TRUE(calvera::layout::layout_dimensions_valid(*window()->WorkingBlock()));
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
#ifdef CALVERA_DXF_CHECK
    using calvera::testing::run_program;
    if (run_program({"/usr/bin/python3", "-c", "import ezdxf"}, "/dev/null", "/dev/null") != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    std::vector<std::string> args{"/usr/bin/python3", CALVERA_DXF_CHECK};
    for (const std::string& l : layouts) {
        args.push_back(l);
        args.push_back("--layer");
        args.push_back("Gold");
    }
    const std::string log_file = (dir_ / "dxf_check.log").string();
    EXPECT_EQ(run_program(args, log_file, log_file), 0) << file_text(log_file);
#endif
}

}  // namespace
