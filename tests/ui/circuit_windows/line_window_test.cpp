// The distributed filter window in the running main window: a distributed run of the result
// stage opens "Distributed Filter n" windows that realise the variant on the line page's
// substrate, the substrate refusals, the view options, the netlist and annotation panels, the C
// key, and pictures of the schematic and the layout (line_window_*.png in the build folder).
#include <QImage>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "paint/formula_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "circuit/lines/realisation.h"
#include "circuit/lines/records.h"
#include "circuit/lines/window_rules.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "export/sonnet_project.h"
#include "file/sonnet_options.h"
#include "host/document_host.h"
#include "host/export_distributed.h"
#include "host/export_result.h"
#include "../host_export/recorded_host_session.h"
#include "host/connection.h"
#include "host/guid.h"
#include "host/import_tuned.h"
#include "numeric/notice.h"
#include "platform/forms_modal.h"
#include "paint/graphics_form.h"
#include "platform/clipboard.h"
#include "platform/qt_mirror.h"
#include "synth/ladder_synthesis_support.h"
#include "synth/passive_run.h"
#include "synth/variant_synthesis.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/sonnet_options.h"
#include "ui/commands/design_file_commands.h"
#include "ui/dialogs/landing_frame.h"
#include "ui/host_export/orvex_page.h"
#include "ui/main_window/main_state.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/main_window/result_windows.h"
#include "lumped_window_fixture.h"
#include "support/ngspice_run.h"
#include "../ui_test_support.h"

namespace {

using namespace ladder_test;

constexpr long double light = 299792458.0L;

class LineWindowTest : public LumpedWindowFixture {
protected:
    void SetUp() override {
        LumpedWindowFixture::SetUp();
        saved_ = {TZo, TVo, PVo, TRo, TGo, Tnull, TSo};
        for (trn_init& o : trninit) o.clear();
    }
    void TearDown() override {
        for (TRef<TCirTline>& w : Main->CirTlineWindows) release_window(w);
        for (TRef<TCirTline>& w : Main->FrozenCirTline) release_window(w);
        for (trn_init& o : trninit) o.clear();
        filling_result_windows = false;
        TZo = saved_[0], TVo = saved_[1], PVo = saved_[2], TRo = saved_[3], TGo = saved_[4], Tnull = saved_[5],
        TSo = saved_[6];
        pending_circuit_variant = 0;
        pending_line_window_number = 0;
        LumpedWindowFixture::TearDown();
    }
    // A 5th-order 50/50 ohm Butterworth low pass at 1 GHz in slots 1 and 2 and the line
    // defaults of a 50 ohm design with its quarter wave at 4 GHz.
    void variants() {
        ASSERT_NO_FATAL_FAILURE(
            design_between(design_case{"bw5", 2, 5, 0, 1}, 50.0, 50.0, filter_class::low_pass, 1e9));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        ASSERT_EQ(cir[1].nele, 5);
        for (circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b}) (*t)[2] = (*t)[1];
        line_defaults();
    }
    // The line page's values of a lossless 50 ohm design with its quarter wave at 4 x the
    // cut-off of circuit 1.
    static void line_defaults() {
        TZo = 50;
        TVo = light;
        PVo = 100;
        TRo = TGo = 0;
        Tnull = 4 * cir[1].param.cutfr;
        TSo = 0;
    }
    static TCirTline* window(int s) { return Main->CirTlineWindows[static_cast<std::size_t>(s)].get(); }
    // Picks the item of the window's Export list and runs its change handler.
    static void choose_export(TCirTline* w, const char* text) {
        const int i = w->ExportFil->Items()->IndexOf(text);
        ASSERT_GE(i, 0) << text;
        w->ExportFil->SetItemIndex(i);
        w->ExportFilChange(w->ExportFil);
    }
    static std::string chosen_export(const TCirTline* w) {
        const int i = w->ExportFil->ItemIndex();
        return i < 0 ? std::string() : w->ExportFil->Items()->Strings(i);
    }
    void register_son(const std::string& command) {
        using calvera::platform::registry_root;
        services_.registry.set_default(registry_root::classes_root, ".son", "Sonnet.Project");
        services_.registry.set_default(registry_root::classes_root, "Sonnet.Project\\shell\\open\\command", command);
    }
    // The entry shows the partner frame with its Sonnet or its Tavik box and the list stays on it.
    static void expect_partner_box(TCirTline* w, const char* entry, bool sonnet) {
        SCOPED_TRACE(entry);
        w->LandingFrame1->SetVisible(false);
        ASSERT_NO_FATAL_FAILURE(choose_export(w, entry));
        EXPECT_TRUE(w->LandingFrame1->Visible());
        EXPECT_EQ(w->LandingFrame1->SONBox->Visible(), sonnet);
        EXPECT_EQ(w->LandingFrame1->TavikBox->Visible(), !sonnet);
        EXPECT_EQ(chosen_export(w), entry);
    }
    // A microstrip window of the 5th-order low pass in slot 1.
    TCirTline* microstrip_window() {
        variants();
        Main->PhysType->SetItemIndex(2);
        run_distributed({1});
        return window(1);
    }
    static void run_distributed(std::initializer_list<int> highest_first) {
        passive_run run;
        run.distributed = true;
        for (int v : highest_first) run.add_found(v);
        show_passive_results(run);
        filling_result_windows = false;
        Application()->ProcessMessages();
    }
    static int dark_pixels(TCirTline* w) {
        const QImage image = qt_widget(w)->grab().toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (qGray(image.pixel(x, y)) < 96) ++dark;
        return dark;
    }
    static void save(TCirTline* w, const char* name) {
        const QImage image = qt_widget(w)->grab().toImage();
        std::string path = CALVERA_BINARY_DIR;
        path.append("/line_window_").append(name).append(".png");
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    }
    RecordingNoticeSink sink_;
    std::array<long double, 7> saved_{};
};

TEST_F(LineWindowTest, ADistributedRunOpensOneRealisedWindowPerFoundVariant) {
    ASSERT_NO_FATAL_FAILURE(variants());
    Main->PhysType->SetItemIndex(2);
    Main->Diel_Height->SetText("50");
    const int units = ETunits;
    ETunits = 3;  // mils
    run_distributed({2, 1});
    ETunits = units;
    for (int s = 1; s <= 2; ++s) {
        SCOPED_TRACE(s);
        TCirTline* w = window(s);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(w->Caption(), "Distributed Filter " + std::to_string(s));
        EXPECT_EQ(w->WindowNumber, s);
        EXPECT_FALSE(w->Balance->Visible());
        EXPECT_FALSE(w->Balance->Checked());
        // Microstrip, 50 mils of alumina.
        EXPECT_EQ(w->trn().tsub.tsubtype, 2);
        EXPECT_NEAR(static_cast<double>(w->trn().tsub.tsubh), 1.27e-3, 1e-15);
        EXPECT_EQ(w->trn().tsub.tsuber, 9.8L);
        // The working block is the realised variant; its reference copy is equal to it, and
        // the base block is the lossless design without a medium.
        EXPECT_EQ(w->trn().val, 1);
        EXPECT_GT(w->trn().Ns, 0);
        EXPECT_TRUE(w->trn_def().defdat);
        EXPECT_EQ(w->trn_def().Ns, w->trn().Ns);
        EXPECT_EQ(w->trn_bas().tsub.tsubtype, 0);
        EXPECT_TRUE(w->trn_bas().defdat);
        // Microstrip realises no balanced blocks.
        EXPECT_EQ(w->trnb().Ns, -1);
        EXPECT_GT(dark_pixels(w), 200);
    }
    EXPECT_EQ(window(3), nullptr);
    EXPECT_EQ(painting_suspended, 0);
    EXPECT_EQ(creating_result_window, 0);
    EXPECT_TRUE(sink_.notices.empty());
}

// The painter puts the title two strip heights down; the window has three button rows.
TEST_F(LineWindowTest, TheTitleStartsBelowTheThirdButtonRow) {
    ASSERT_NO_FATAL_FAILURE(variants());
    run_distributed({1});
    TCirTline* w = window(1);
    ASSERT_NE(w, nullptr);
    formula_env().strip_height = 1;
    w->Repaint();
    Application()->ProcessMessages();
    EXPECT_GE(2 * formula_env().strip_height, w->Annote->Top() + w->Annote->Height());
}

// The working block is the variant realised with the line page's defaults at the moment of the
// run: the same lines and stubs as a direct realisation of the ladder.
TEST_F(LineWindowTest, TheWorkingBlockIsTheRealisedVariant) {
    ASSERT_NO_FATAL_FAILURE(variants());
    Main->PhysType->SetItemIndex(0);  // RGLC: the ideal lines
    run_distributed({1});
    TCirTline* w = window(1);
    ASSERT_NE(w, nullptr);
    const transline& t = w->trn();
    EXPECT_EQ(t.tsub.tsubtype, 0);
    auto direct = std::make_unique<transline>();
    realize_distributed_filter(*direct, cir[1], cir_bas[1], TZo, TVo, PVo, TRo, TGo, Tnull, TSo, false);
    ASSERT_EQ(t.Ns, direct->Ns);
    for (int i = 0; i <= t.Ns; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.seg[i].So, direct->seg[i].So);
        EXPECT_EQ(t.seg[i].Zo, direct->seg[i].Zo);
        for (int r = 1; r < transline::stub_rows; ++r) {
            EXPECT_EQ(t.stub[r][i].stubval, direct->stub[r][i].stubval);
            EXPECT_EQ(t.stub[r][i].stubZo, direct->stub[r][i].stubZo);
            EXPECT_EQ(t.stub[r][i].stubSo, direct->stub[r][i].stubSo);
        }
    }
    // The base block is the same ladder without losses: every stub drawn as a lumped part.
    for (int i = 1; i <= w->trn_bas().Ns; ++i)
        if (w->trn_bas().stub[1][i].stubval) { EXPECT_TRUE(w->trn_bas().stub[1][i].stublump) << i; }
}

TEST_F(LineWindowTest, ASubstrateRefusalShowsItsNoticeAndNoWindow) {
    ASSERT_NO_FATAL_FAILURE(variants());
    struct row {
        int type;
        const char *er, *thickness, *resistivity;
        const char* line1;
    };
    const row rows[] = {
        {2, "0", "2.54 um", "1", "Dielectric Contrant Cannot be Zero"},
        {2, "-1", "2.54 um", "1", "Dielectric Contrant Cannot be Zero"},
        {1, "9.8", "0", "1", "Conductor Width with Finite Resistivity Cannot be Zero."},
        {1, "9.8", "0", "0", nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.er + std::string(" ") + r.thickness + " " + r.resistivity);
        sink_.notices.clear();
        Main->PhysType->SetItemIndex(r.type);
        Main->ETVo->SetText(r.er);
        Main->Strip_Thick->SetText(r.thickness);
        Main->Strip_Resis->SetText(r.resistivity);
        run_distributed({1});
        if (r.line1 == nullptr) {
            EXPECT_TRUE(sink_.notices.empty());
            ASSERT_NE(window(1), nullptr);
            EXPECT_TRUE(window(1)->Visible());
        } else {
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].title, "Error");
            EXPECT_EQ(sink_.notices[0].line1, r.line1);
            EXPECT_EQ(window(1), nullptr);
        }
        release_window(Main->CirTlineWindows[1]);
        EXPECT_EQ(painting_suspended, 0);
    }
}

TEST_F(LineWindowTest, AnOpenWindowKeepsItsPlaceAndItsEarlierDesignOnARefusal) {
    ASSERT_NO_FATAL_FAILURE(variants());
    run_distributed({1});
    TCirTline* w = window(1);
    ASSERT_NE(w, nullptr);
    w->SetBounds(123, 77, 700, 500);
    const int ns = w->trn().Ns;
    run_distributed({1});
    EXPECT_EQ(window(1), w);
    EXPECT_EQ(w->Left(), 123);
    EXPECT_EQ(w->Top(), 77);
    Main->ETVo->SetText("0");
    run_distributed({1});
    ASSERT_EQ(window(1), w);
    EXPECT_EQ(w->trn().Ns, ns);
    EXPECT_EQ(sink_.notices.size(), 1u);
}

TEST_F(LineWindowTest, OptionsComeFromTheWindowsOptionBlockAndAreStoredBack) {
    ASSERT_NO_FATAL_FAILURE(variants());
    trninit[1].sigdig = 0;  // "0" in the edit when the window shows becomes "4"
    trninit[1].layout = 1;
    trninit[1].zoom = 1;
    run_distributed({1});
    TCirTline* w = window(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SigDig->Text(), "4");
    EXPECT_EQ(w->trn().param.sigdig, 4);
    w->SigDig->SetText("0");  // a 0 typed later is held at 1
    EXPECT_EQ(trninit[1].sigdig, 1);
    EXPECT_TRUE(w->Layout->Checked());
    EXPECT_TRUE(w->Layout->Visible());
    EXPECT_TRUE(w->trn().layout);
    EXPECT_FALSE(w->Acomp->Enabled());
    EXPECT_TRUE(w->Zoom->Checked());
    w->SigDig->SetText("25");
    EXPECT_EQ(w->SigDig->Text(), "20");
    EXPECT_EQ(trninit[1].sigdig, 20);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w->block(i).param.sigdig, 20) << i;
    w->Layout->SetChecked(false);
    EXPECT_EQ(trninit[1].layout, 0);
    EXPECT_TRUE(w->Acomp->Enabled());
    w->Dispr->SetChecked(true);
    w->Dispr->Click();
    EXPECT_EQ(trninit[1].dispres, 1);
    EXPECT_EQ(w->trn().dispres, 1);
}

TEST_F(LineWindowTest, SchematicAndLayoutPictures) {
    ASSERT_NO_FATAL_FAILURE(variants());
    run_distributed({1});
    TCirTline* w = window(1);
    ASSERT_NE(w, nullptr);
    w->SetBounds(40, 40, 1000, 620);
    Application()->ProcessMessages();
    save(w, "schematic");
    const int schematic = dark_pixels(w);
    EXPECT_GT(schematic, 200);
    w->Layout->SetChecked(true);
    Application()->ProcessMessages();
    ASSERT_TRUE(w->trn().layout);
    save(w, "layout");
    EXPECT_GT(dark_pixels(w), 200);
    w->NetList->Click();
    Application()->ProcessMessages();
    save(w, "netlist");
}

TEST_F(LineWindowTest, NetlistAndAnnotationPanels) {
    ASSERT_NO_FATAL_FAILURE(variants());
    run_distributed({1});
    TCirTline* w = window(1);
    ASSERT_NE(w, nullptr);
    w->NetList->Click();
    EXPECT_TRUE(w->NetBox->Visible());
    EXPECT_FALSE(w->ExportFil->Visible());
    ASSERT_GT(w->DataNet->Lines()->Count(), 3);
    const std::string before = w->DataNet->Lines()->Text();
    // A digits change refills the open panel; the netlist keeps at least 12 digits, so 9 writes
    // it as it was and 14 writes the values longer.
    w->SigDig->SetText("9");
    EXPECT_TRUE(w->NetBox->Visible());
    EXPECT_EQ(w->DataNet->Lines()->Text(), before);
    w->SigDig->SetText("14");
    EXPECT_NE(w->DataNet->Lines()->Text(), before);
    w->NetList->Click();
    EXPECT_FALSE(w->NetBox->Visible());
    EXPECT_TRUE(w->ExportFil->Visible());
    // The annotation box closes the netlist panel; Enter in line 2 stores both lines.
    w->NetList->Click();
    w->Annote->Click();
    EXPECT_TRUE(w->AnnoteBox->Visible());
    EXPECT_FALSE(w->NetBox->Visible());
    w->Annote1->SetText("first line");
    w->Annote2->SetText("second line");
    std::uint16_t enter = 13;
    w->Annote2->OnKeyDown(w->Annote2, enter, {});
    EXPECT_FALSE(w->AnnoteBox->Visible());
    for (transline* t : {&w->trn(), &w->trn_def(), &w->trnb(), &w->trn_defb()}) {
        EXPECT_STREQ(t->Annote1, "first line");
        EXPECT_STREQ(t->Annote2, "second line");
    }
    // A long line is cut at a character boundary inside the field.
    std::string wide;
    for (int i = 0; i < 100; ++i) wide += "\xC3\xA9";  // 200 bytes of two-byte characters
    w->Annote->Click();
    w->Annote1->SetText(wide);
    w->OKannote->Click();
    const std::size_t kept = std::strlen(w->trn().Annote1);
    EXPECT_LT(kept, static_cast<std::size_t>(transline::annote_size));
    EXPECT_EQ(kept % 2, 0u);
    // Cancel keeps the stored lines.
    w->Annote->Click();
    w->Annote1->SetText("not stored");
    w->CancelAnnotate->Click();
    EXPECT_EQ(std::strlen(w->trn().Annote1), kept);
}

TEST_F(LineWindowTest, TheCKeyCopiesFromButtonsButNotFromEdits) {
    ASSERT_NO_FATAL_FAILURE(variants());
    run_distributed({1});
    TCirTline* w = window(1);
    ASSERT_NE(w, nullptr);
    int pictures = 0;
    const ClipboardPictureWriter saved = set_clipboard_picture_writer([&](TPicture*) { ++pictures; });
    w->Copy->Click();
    EXPECT_EQ(pictures, 1);
    std::uint16_t key = 67;
    w->Zoom->OnKeyDown(w->Zoom, key, {});
    EXPECT_EQ(pictures, 2);
    EXPECT_FALSE(static_cast<bool>(w->SigDig->OnKeyDown));
    EXPECT_FALSE(static_cast<bool>(w->DataNet->OnKeyDown));
    w->Annote1->OnKeyDown(w->Annote1, key, {});
    EXPECT_EQ(pictures, 2);
    // A click without movement makes no selection: Copy takes the whole drawing.
    w->FormMouseDown(w, mbLeft, {}, 200, 200);
    w->FormMouseMove(w, {}, 201, 201);
    w->FormMouseUp(w, mbLeft, {}, 201, 201);
    EXPECT_FALSE(w->Selection.selected);
    w->Copy->Click();
    EXPECT_EQ(pictures, 3);
    set_clipboard_picture_writer(saved);
}

}  // namespace

namespace {

// The whole path from the distributed page's button: the design entered in the main window,
// "Synthesize Filter" pressed, the variants shown in "Distributed Filter n" windows.
TEST_F(LineWindowTest, TheDistributedPagesButtonShowsDistributedFilterWindows) {
    guard_.reset();
    const auto pick = [](TRadioGroup* group, const std::string& item) {
        const int index = group->Items()->IndexOf(item);
        ASSERT_GE(index, 0) << item;
        group->SetItemIndex(index);
    };
    ASSERT_NO_FATAL_FAILURE(pick(Main->FilImp, "Distrib"));
    ASSERT_NO_FATAL_FAILURE(pick(Main->FilType, "Butterworth"));
    Main->RefreshControls();
    Main->Order->SetText("5");
    Main->F1->SetText("1G");
    Main->DrawTrans->Click();
    Application()->ProcessMessages();
    TCirTline* w = window(1);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Distributed Filter 1");
    EXPECT_EQ(w->trn().tsub.tsubtype, 2);
    EXPECT_GT(w->trn().Ns, 0);
    EXPECT_EQ(dist_terminations, 0);
    EXPECT_EQ(painting_suspended, 0);
    EXPECT_EQ(creating_result_window, 0);
    EXPECT_FALSE(filling_result_windows);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// The program's own host for one test: the document host in the test's documents folder,
// reached under the host's class id and known to the main window; all undone by end().
struct document_host_session {
    explicit document_host_session(const std::string& documents) : kept_minf(minf), kept_maxf(maxf) {
        minf = 2 * M_PI * 0.1e9;
        maxf = 2 * M_PI * 3e9;
        host = calvera::host::install_document_host(documents);
        // The program's one document host moves to this folder, which holds no project yet:
        // the project starts empty, whatever an earlier test left in it.
        if (host != nullptr) host->host().load(calvera::host::recorded_document{});
        calvera::host::set_host_instance_id(*calvera::parse_guid(calvera::host::host_class_id));
        Main->host_instance_known = true;
    }
    ~document_host_session() { end(); }
    void end() {
        if (ended) return;
        ended = true;
        calvera::host::set_host_instance_id(calvera::guid{});
        Main->host_instance_known = false;
        minf = kept_minf;
        maxf = kept_maxf;
    }
    std::string project_text() const {
        std::ifstream in(fs::path(host->folder()) / calvera::host::project_file_name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    double kept_minf, kept_maxf;
    calvera::host::document_host* host = nullptr;
    bool ended = false;
};
using calvera::file::sonnet_settings;

TEST_F(LineWindowTest, TheExportListFollowsThePhysicalType) {
    ASSERT_NO_FATAL_FAILURE(variants());
    for (int type : {0, 2}) {
        SCOPED_TRACE(type);
        Main->PhysType->SetItemIndex(type);
        run_distributed({1});
        TCirTline* w = window(1);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(circuit_windows::combo_items(w->ExportFil), line_window_rules::export_items(type > 0));
        EXPECT_EQ(chosen_export(w), "Export");
        EXPECT_TRUE(w->ExportFil->Enabled());
        EXPECT_TRUE(w->ExportFil->Visible());
        EXPECT_TRUE(w->Freeze->Enabled());
        release_window(Main->CirTlineWindows[1]);
    }
}

#ifdef CALVERA_DXF_CHECK
TEST_F(LineWindowTest, DxfAutoCadWritesALayoutEzdxfReads) {
    Main->Strip_Resis->SetText("0");  // lossless lines: the conductor layer is "Lossless_0"
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    const fs::path out = dir_ / "out";
    fs::create_directories(out);
    Main->DxfExportDialog->SetInitialDir(out.string());
    {
        FileDialogScript script;
        script.choose((out / "PellarinDXFFile1.dxf").string());
        ASSERT_NO_FATAL_FAILURE(choose_export(w, "DXF AutoCAD"));
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].file_name, "PellarinDXFFile1");
    }
    EXPECT_TRUE(sink_.notices.empty());
    EXPECT_EQ(chosen_export(w), "Export");
    const fs::path file = out / "PellarinDXFFile1.dxf";
    ASSERT_TRUE(fs::exists(file));
    using calvera::testing::run_program;
    if (!calvera::testing::python_has("ezdxf"))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(w->trn().tsub.tsubrho, 0);
    const std::string log = (dir_ / "dxf_check.log").string();
    const int status = run_program({"/usr/bin/python3", CALVERA_DXF_CHECK, file.string()}, log, log);
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << said;
}
#endif

TEST_F(LineWindowTest, SonnetSaveWritesAProject) {
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    const fs::path out = dir_ / "out";
    fs::create_directories(out);
    Main->SonnetExportDialog->SetInitialDir(out.string());
    const auto saved = sonnet_settings;
    sonnet_settings = {};
    sonnet_settings.diagonal = 1;
    {
        FileDialogScript script;
        script.choose((out / "filter.son").string());
        ASSERT_NO_FATAL_FAILURE(choose_export(w, "Sonnet Save"));
    }
    sonnet_settings = saved;
    EXPECT_TRUE(sink_.notices.empty());
    EXPECT_TRUE(fs::exists(out / "filter.son"));
    EXPECT_EQ(w->trn().orvex_discretes.SonDiag, 1);
    EXPECT_EQ(chosen_export(w), "Export");
}

TEST_F(LineWindowTest, SonnetEntriesWithoutARegisteredSimulatorShowThePartnerFrame) {
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    for (const char* entry : {"Sonnet Direct", "Sonnet Setup"}) {
        ASSERT_NO_FATAL_FAILURE(expect_partner_box(w, entry, true));
        EXPECT_TRUE(services_.launcher.requests.empty());
    }
    EXPECT_FALSE(w->SonnetPage);
    // A registration without a command asks for a repair.
    register_son("");
    ASSERT_NO_FATAL_FAILURE(choose_export(w, "Sonnet Direct"));
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line1, "Sonnet Installation is in Need of a Repair");
    EXPECT_EQ(chosen_export(w), "Sonnet Direct");
}

TEST_F(LineWindowTest, SonnetDirectWritesIntoTheProgramsOwnFolderAndLaunchesByArguments) {
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    register_son("\"/opt/sonnet/bin/sonnet\" \"%1\"");
    const auto saved = sonnet_settings;
    sonnet_settings = {};
    sonnet_settings.simulate = 1;
    choose_export(w, "Sonnet Direct");
    sonnet_settings = saved;
    EXPECT_TRUE(sink_.notices.empty());
    const fs::path project = dir_ / "appdata" / "PellarinSonnetFiles" / "sonfile.son";
    ASSERT_TRUE(fs::exists(project));
    struct stat st {};
    ASSERT_EQ(::stat(project.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(services_.launcher.requests.size(), 2u);
    EXPECT_EQ(services_.launcher.requests[0].arguments,
              (std::vector<std::string>{"/opt/sonnet/bin/sonnet", project.string()}));
    EXPECT_EQ(services_.launcher.requests[1].arguments,
              (std::vector<std::string>{"/opt/sonnet/bin/emstatus", "-Run", project.string()}));
    EXPECT_EQ(chosen_export(w), "Export");
    EXPECT_FALSE(w->LandingFrame1->Visible());
}

TEST_F(LineWindowTest, SonnetSetupShowsTheOptionsDialogForTheWindow) {
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    register_son("\"/opt/sonnet/bin/sonnet\" \"%1\"");
    ASSERT_NO_FATAL_FAILURE(choose_export(w, "Sonnet Setup"));
    ASSERT_TRUE(w->SonnetPage);
    EXPECT_TRUE(w->SonnetPage->Visible());
    EXPECT_EQ(w->SonnetPage->Caption(), "Distributed Filter 1  Sonnet Interface");
    EXPECT_EQ(w->SonnetPage->line, &w->trn());
    // Half-way between the main window's right edge and the monitor's, at the monitor's top.
    const TMonitor* m = w->Monitor();
    ASSERT_NE(m, nullptr);
    const int right = m->Left() + m->Width() - w->SonnetPage->Width();
    EXPECT_EQ(w->SonnetPage->Left(), std::min((Main->Left() + Main->Width() + right) / 2, right));
    EXPECT_EQ(w->SonnetPage->Top(), m->Top());
    EXPECT_TRUE(services_.launcher.requests.empty());
    // Shown again, the same dialog comes forward.
    TSonnetOptions* first = w->SonnetPage.get();
    ASSERT_NO_FATAL_FAILURE(choose_export(w, "Sonnet Setup"));
    EXPECT_EQ(w->SonnetPage.get(), first);
}

TEST_F(LineWindowTest, HostAndTouchstoneEntriesWithoutAHost) {
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    for (const char* entry : {"Tavik Setup", "Tavik Direct", "Import Tuned"})
        ASSERT_NO_FATAL_FAILURE(expect_partner_box(w, entry, false));
    EXPECT_FALSE(w->OrvexPage);
    for (const char* entry : {"Touchstone Z", "Touchstone Y", "Touchstone S"}) {
        SCOPED_TRACE(entry);
        sink_.notices.clear();
        ASSERT_NO_FATAL_FAILURE(choose_export(w, entry));
        ASSERT_EQ(sink_.notices.size(), 1u);
        EXPECT_EQ(sink_.notices[0].line1, "Touchstone Files Are Not Written for Line Filters");
        EXPECT_EQ(chosen_export(w), "Export");
        EXPECT_FALSE(w->LandingFrame1->Visible());
    }
    // "Import Tuned" with a host known but nothing exported from this window.
    Main->host_instance_known = true;
    sink_.notices.clear();
    choose_export(w, "Import Tuned");
    Main->host_instance_known = false;
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line1, "Need to Export Filter to Tavik, and Tune or Optimize the Filter First");
    // Exported into the host: the read-back takes the tuned widths of the host's schematic into
    // the working line (here the user made W1 0.7 mm); with no host to read from, the notice
    // and the line as it was.
    recorded_host_session session;
    choose_export(w, "Tavik Setup");
    ASSERT_TRUE(w->OrvexPage && w->OrvexPage->Visible());
    w->OrvexPage->TavikOKClick(w->OrvexPage->TavikOK);
    ASSERT_EQ(w->Exported, 1);
    ASSERT_EQ(w->trn().stub[1][1].host_element_number, 1);
    ASSERT_TRUE(session.tune("W1", "0.0007"));
    sink_.notices.clear();
    choose_export(w, "Import Tuned");
    EXPECT_EQ(w->trn().stub[1][1].stubWid, static_cast<long double>(0.0007));
    EXPECT_TRUE(sink_.notices.empty()) << sink_.notices[0].line1;
    const auto before = std::make_unique<transline>(w->trn());
    session.unplug();
    choose_export(w, "Import Tuned");
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line1, "Unable to Retrieve Tuned Variables");
    EXPECT_EQ(std::memcmp(static_cast<const void*>(&w->trn()), static_cast<const void*>(before.get()),
                          sizeof(transline)),
              0);
}

TEST_F(LineWindowTest, AMatchingNetworksSonnetSaveAsksForTheLoadModelFirst) {
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    w->trn().lzmode = 1;
    const auto saved = sonnet_settings;
    sonnet_settings = {};  // "User Selectable"
    const fs::path out = dir_ / "out";
    fs::create_directories(out);
    Main->SonnetExportDialog->SetInitialDir(out.string());
    {
        FileDialogScript script;
        ASSERT_NO_FATAL_FAILURE(choose_export(w, "Sonnet Save"));
        EXPECT_TRUE(script.asked().empty());
        EXPECT_TRUE(w->SonExportOpt->Visible());
        EXPECT_FALSE(w->ExportFil->Visible());
        // A paint while the box is open keeps the list hidden.
        w->Repaint();
        Application()->ProcessMessages();
        EXPECT_FALSE(w->ExportFil->Visible());
        // OK with the line-impedance load port saves with that model.
        w->SonExpOpt->SetItemIndex(1);
        script.choose((out / "match.son").string());
        w->SonExpOK->Click();
        EXPECT_EQ(script.asked().size(), 1u);
    }
    sonnet_settings = saved;
    EXPECT_FALSE(w->SonExportOpt->Visible());
    EXPECT_TRUE(w->ExportFil->Visible());
    EXPECT_EQ(w->trn().son_export_mode, 0);
    EXPECT_EQ(chosen_export(w), "Export");
}

TEST_F(LineWindowTest, FreezeCopiesTheWindowIntoTheFrozenTable) {
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    w->Layout->SetChecked(true);
    w->Annote->Click();
    w->Annote1->SetText("kept");
    w->OKannote->Click();
    w->SigDig->SetText("7");
    w->Freeze->Click();
    TCirTline* f = Main->FrozenCirTline[0].get();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->Caption(), "Distributed Filter 1 --FROZEN");
    EXPECT_FALSE(f->Freeze->Visible());
    EXPECT_EQ(f->WindowNumber, 1);
    EXPECT_EQ(f->trn().Ns, w->trn().Ns);
    EXPECT_EQ(f->trn().seg[1].Zo, w->trn().seg[1].Zo);
    EXPECT_STREQ(f->trn().Annote1, "kept");
    EXPECT_EQ(f->SigDig->Text(), "7");
    // The copy shows the layout as its source does.
    EXPECT_TRUE(f->Layout->Checked());
    EXPECT_EQ(circuit_windows::combo_items(f->ExportFil), circuit_windows::combo_items(w->ExportFil));
    EXPECT_EQ(f->Width(), w->Width());
    // Its controls are laid out as the source's are.
    for (auto [copy, source] : {std::pair<TControl*, TControl*>{f->SigDig, w->SigDig}, {f->Layout, w->Layout},
                                {f->Zoom, w->Zoom}, {f->Acomp, w->Acomp}})
        EXPECT_EQ(copy->Left(), source->Left()) << source->Name();
    EXPECT_EQ(painting_suspended, 0);
    EXPECT_EQ(controls_updating, 0);
    // A later synthesis refills the live window only.
    const int ns = f->trn().Ns;
    w->trn().Ns = 0;
    run_distributed({1});
    EXPECT_EQ(f->trn().Ns, ns);
    EXPECT_EQ(f->Caption(), "Distributed Filter 1 --FROZEN");
}

TEST_F(LineWindowTest, FreezeRefusesAFiftySecondCopyAndReusesAClosedOne) {
    ASSERT_NO_FATAL_FAILURE(variants());
    Main->PhysType->SetItemIndex(2);
    run_distributed({2, 1});
    TCirTline* w = window(1);
    TCirTline* second = window(2);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(second, nullptr);
    for (int i = 0; i < 51; ++i) w->Freeze->Click();
    for (const TRef<TCirTline>& c : Main->FrozenCirTline) ASSERT_TRUE(c && c->Visible());
    EXPECT_TRUE(sink_.notices.empty());
    w->Freeze->Click();
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].title, "ERROR!");
    EXPECT_EQ(sink_.notices[0].line1, "Number of Lumped Schematics Exceeded");
    EXPECT_EQ(painting_suspended, 0);
    EXPECT_EQ(controls_updating, 0);
    TCirTline* seventh = Main->FrozenCirTline[7].get();
    seventh->Close();
    EXPECT_FALSE(seventh->Visible());
    // The reused copy takes another window's state without touching any window's options.
    trninit[1].zoom = 1;
    trninit[1].sigdig = 9;
    second->Zoom->SetChecked(false);
    second->SigDig->SetText("5");
    second->Dispr->Click();
    const trn_init before = trninit[1];
    const trn_init before2 = trninit[2];
    second->Freeze->Click();
    EXPECT_EQ(Main->FrozenCirTline[7].get(), seventh);
    EXPECT_TRUE(seventh->Visible());
    EXPECT_EQ(seventh->SigDig->Text(), "5");
    EXPECT_EQ(seventh->WindowNumber, 2);
    for (auto [now, then] : {std::pair<const trn_init*, const trn_init*>{&trninit[1], &before}, {&trninit[2], &before2}}) {
        EXPECT_EQ(now->zoom, then->zoom);
        EXPECT_EQ(now->sigdig, then->sigdig);
        EXPECT_EQ(now->dispres, then->dispres);
        EXPECT_EQ(now->balcheck, then->balcheck);
    }
    EXPECT_EQ(sink_.notices.size(), 1u);
}

}  // namespace

namespace {

// A coupled band stop ("Notch Resonators") is marked symmetric for Butterworth between equal
// terminations and left unmarked between unequal ones.
TEST_F(LineWindowTest, ACoupledBandStopIsMarkedSymmetricByItsDesign) {
    struct row {
        double load;
        bool expect;
    };
    for (const row r : {row{50.0, true}, row{75.0, false}}) {
        SCOPED_TRACE(r.load);
        ASSERT_NO_FATAL_FAILURE(design_between(design_case{"bw3", 2, 3, 0, 1}, r.load, 50.0,
                                               filter_class::band_stop, 1e9, 2e8));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        line_defaults();
        Main->PhysType->SetItemIndex(0);
        cir[1].param.Tcoup = 1;  // what "Notch Resonators" gives the synthesised circuit
        run_distributed({1});
        TCirTline* w = window(1);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->trn().param.Tcoup);
        EXPECT_EQ(static_cast<bool>(w->trn().lsym), r.expect);
        EXPECT_EQ(static_cast<bool>(w->trn_def().lsym), r.expect);
        release_window(Main->CirTlineWindows[1]);
    }
}

TEST_F(LineWindowTest, ClearingLineResultsMarksEveryBlockOfEveryWindowOutOfDate) {
    ASSERT_NO_FATAL_FAILURE(variants());
    run_distributed({2, 1});
    for (int s : {1, 2}) {
        ASSERT_NE(window(s), nullptr);
        EXPECT_EQ(window(s)->trn().val, 1);
        TCirTline* w = window(s);
        for (transline* b : {&w->trn_bas(), &w->trn(), &w->trnb(), &w->trn_def(), &w->trn_defb()}) b->val = 1;
    }
    Main->ClearLineResults();
    EXPECT_EQ(lhavetrn, 0);
    for (int s : {1, 2})
        for (int i = 0; i < 5; ++i) EXPECT_EQ(window(s)->block(i).val, 0) << s << " " << i;
}

}  // namespace

namespace {

TEST_F(LineWindowTest, TavikSetupWithAKnownHostOpensTheExportPage) {
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    Main->host_instance_known = true;
    choose_export(w, "Tavik Setup");
    Main->host_instance_known = false;
    ASSERT_TRUE(w->OrvexPage);
    EXPECT_TRUE(w->OrvexPage->Visible());
    EXPECT_EQ(w->OrvexPage->Caption(), "Distributed Filter 1   Tavik Interface");
    EXPECT_EQ(w->OrvexPage->export_mode, 2);
    EXPECT_FALSE(w->LandingFrame1->Visible());
    EXPECT_EQ(chosen_export(w), "Export");
    // "Default EM Settings" takes the box the EM export computes for the line at the graph's top
    // frequency, worked out on a copy: the window's line keeps its cell sizes. The export clears
    // the co-calibrated port flags first, and so do the defaults: a line that carries them from
    // a Sonnet export gets the export's box, not the port-tuning one.
    // A fresh start has not read the graph range yet: the defaults read it as the export does.
    ASSERT_TRUE(w->OrvexPage->em_defaults);
    const double kept_minf = minf, kept_maxf = maxf;
    minf = maxf = 0;
    w->WorkingBlock()->orvex_discretes.cocal_ports = w->WorkingBlock()->orvex_discretes.cocal_ports_b = 1;
    const auto before = std::make_unique<transline>(*w->WorkingBlock());
    TOrvexpage::em_box_sizes sizes;
    ASSERT_TRUE(w->OrvexPage->em_defaults(sizes));
    const auto copy = std::make_unique<transline>(*w->WorkingBlock());
    copy->orvex_discretes.cocal_ports = copy->orvex_discretes.cocal_ports_b = 0;
    EXPECT_GT(maxf, 0.0);
    const calvera::layout::sonnet_box box = calvera::layout::compute_sonnet_box(*copy, maxf);
    minf = kept_minf;
    maxf = kept_maxf;
    EXPECT_EQ(sizes.x_cells, box.nx);
    EXPECT_EQ(sizes.y_cells, box.ny);
    EXPECT_EQ(sizes.x_cell, box.cell_x);
    EXPECT_EQ(sizes.y_box, box.box_y);
    EXPECT_GT(sizes.x_box, 0.0);
    EXPECT_TRUE(*before == *w->WorkingBlock());
    // A refresh keeps the open page on the design shown.
    w->Balance->SetChecked(false);
    w->RefreshViews(0);
    EXPECT_TRUE(w->OrvexPage->Visible());
    w->Close();
    EXPECT_FALSE(w->OrvexPage);
}

}  // namespace

namespace {

// With a host and a distributed exporter: "Tavik >" appends through a page set up unseen and
// marks the window exported (a physical medium), "Tavik Direct" overwrites through a page that
// is released again, or through the open page, which stays open.
TEST_F(LineWindowTest, TavikDirectEntriesRunThroughTheExportPage) {
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    recorded_host_session session;
    for (int s = 0; s < transline::positions; ++s) w->trn().stub[1][s].host_element_number = 0;
    w->TavikdirectClick(w->Tavikdirect);
    // The window's working line went to the host: its stubs bear the host's numbers, the
    // microstrip substrate is drawn.
    EXPECT_EQ(session.schematic_names(), std::vector<std::string>{"Pellarin Filter"});
    const calvera::host::recorded_document doc = session.host.document();
    EXPECT_TRUE(std::any_of(doc.schematics.at(0).elements.begin(), doc.schematics.at(0).elements.end(),
                            [](const calvera::host::recorded_element& e) { return e.model == "MSUB"; }))
        << doc.text();
    EXPECT_EQ(w->trn().stub[1][2].host_element_number, 2);
    EXPECT_EQ(w->Exported, 1);
    ASSERT_TRUE(w->OrvexPage);
    EXPECT_FALSE(w->OrvexPage->Visible());
    EXPECT_EQ(w->PagePlacement[2], -10000) << "an unseen page stores no position";
    EXPECT_TRUE(sink_.notices.empty()) << sink_.notices[0].line1;

    // "Tavik Direct" removes the earlier export of the name and exports again: the project holds
    // the one schematic of the name (an append would have added "Pellarin Filter1").
    choose_export(w, "Tavik Direct");
    EXPECT_EQ(session.schematic_names(), std::vector<std::string>{"Pellarin Filter"});
    EXPECT_FALSE(w->OrvexPage) << "the window is left without a page";
    EXPECT_EQ(chosen_export(w), "Export");
    choose_export(w, "Tavik Setup");
    ASSERT_TRUE(w->OrvexPage && w->OrvexPage->Visible());
    EXPECT_TRUE(w->OrvexPage->TavikOK->Enabled());
    EXPECT_TRUE(w->OrvexPage->Tavikover->Enabled());
    w->OrvexPage->TavikOKClick(w->OrvexPage->TavikOK);
    EXPECT_EQ(session.schematic_names(),
              (std::vector<std::string>{"Pellarin Filter", "Pellarin Filter1"}));
    // On the open page "Tavik Direct" removes every export of the name and exports once more.
    choose_export(w, "Tavik Direct");
    EXPECT_EQ(session.schematic_names(), std::vector<std::string>{"Pellarin Filter"});
    EXPECT_TRUE(w->OrvexPage && w->OrvexPage->Visible());
    EXPECT_TRUE(sink_.notices.empty()) << sink_.notices[0].line1;
}

}  // namespace

// File → Save keeps an open distributed window (its changed working circuit, options, caption
// and place) and File → Open brings it back as it was: the same circuit, response and file.
TEST_F(LineWindowTest, ASavedWindowReopensWhereItWasWithItsCircuits) {
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    w->trn().seg[1].So *= 1.1L;  // the user changed a line length, which marks the circuit
    w->trn().alttrn = 1;
    w->Layout->SetChecked(true);
    w->LayoutClick(nullptr);
    w->SetBounds(40, 60, 640, 420);
    const std::string saved = calvera::ui::current_design_text(*Main);
    EXPECT_NE(saved.find("\nTRN1=1\ntrnsrc="), std::string::npos);
    EXPECT_NE(saved.find("\nTRN_DEF1=1\n"), std::string::npos);
    EXPECT_NE(saved.find("\nTRN_BAS1=1\n"), std::string::npos);
    EXPECT_NE(saved.find("\ntrn_defTRN_CAP1=Distributed Filter 1\n"), std::string::npos);
    EXPECT_NE(saved.find("\ntrninitlayout[1]=1\n"), std::string::npos);
    const auto before = std::make_unique<transline>(w->trn());
    const auto designed = std::make_unique<transline>(w->trn_def());
    const int left = w->Left(), top = w->Top(), width = w->Width(), height = w->Height();
    release_window(Main->CirTlineWindows[1]);
    ASSERT_EQ(window(1), nullptr);

    ASSERT_TRUE(Main->read_filter_file(saved));
    Application()->ProcessMessages();
    TCirTline* again = window(1);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Visible());
    EXPECT_EQ(again->Caption(), "Distributed Filter 1");
    EXPECT_EQ(again->WindowNumber, 1);
    EXPECT_EQ(again->Left(), left);
    EXPECT_EQ(again->Top(), top);
    EXPECT_EQ(again->Width(), width);
    EXPECT_EQ(again->Height(), height);
    EXPECT_TRUE(again->Layout->Checked());
    EXPECT_EQ(again->trn().seg[1].So, before->seg[1].So);
    EXPECT_EQ(again->trn_def().seg[1].So, designed->seg[1].So);
    EXPECT_EQ(again->trn().alttrn, 1);
    for (int k = 1; k <= 20; ++k) {
        const long double f = 2.0L * 3.14159265358979323846L * 1e8L * k;
        const complexl a = before->transfer_at(f), b = again->trn().transfer_at(f);
        EXPECT_EQ(a.re, b.re) << k;
        EXPECT_EQ(a.im, b.im) << k;
    }
    EXPECT_GT(dark_pixels(again), 200);
    const std::string resaved = calvera::ui::current_design_text(*Main);
    const std::size_t at = std::mismatch(saved.begin(), saved.end(), resaved.begin(), resaved.end()).first - saved.begin();
    EXPECT_TRUE(resaved == saved) << saved.substr(at > 200 ? at - 200 : 0, 400) << "\n----\n"
                                  << resaved.substr(at > 200 ? at - 200 : 0, 400);
    EXPECT_EQ(painting_suspended, 0);
    EXPECT_EQ(controls_updating, 0);
}

namespace {

// The whole way back from the document host: "Append to Tavik" on the window's page writes the
// design into project.host.txt with the stubs' tunable widths; the user edits one of them there
// (and takes the tuning off another); "Import Tuned" reads the tuned one back into the window's
// line and its reference block, and leaves the untuned one and every other part as they were.
TEST_F(LineWindowTest, ImportTunedTakesAWidthEditedInTheHostDocument) {
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    document_host_session session((dir_ / "documents").string());
    calvera::host::document_host* host = session.host;
    ASSERT_NE(host, nullptr);

    choose_export(w, "Tavik Setup");
    ASSERT_TRUE(w->OrvexPage && w->OrvexPage->Visible());
    w->OrvexPage->TavikOKClick(w->OrvexPage->TavikOK);
    EXPECT_EQ(w->Exported, 1);
    const transline& line = w->trn();
    ASSERT_EQ(line.stub[1][2].host_element_number, 2);
    ASSERT_EQ(line.stub[1][3].host_element_number, 3);
    const auto before = std::make_unique<transline>(line);

    const fs::path file = fs::path(host->folder()) / calvera::host::project_file_name;
    std::string text = session.project_text();
    // The edits a user makes: W2 to 0.5 mm; W3 to 9 mm with its tuning taken off.
    const auto edit = [&](const std::string& name, const std::string& replacement, bool untune) {
        const std::size_t at = text.find("  equation \"" + name + "=");
        ASSERT_NE(at, std::string::npos) << name << "\n" << text;
        const std::size_t close = text.find('"', at + 12);
        text.replace(at + 11, close - at - 10, "\"" + name + "=" + replacement + "\"");
        if (untune) {
            const std::size_t line_end = text.find('\n', at);
            const std::size_t tune = text.find(" tune optimize", at);
            ASSERT_LT(tune, line_end);
            text.erase(tune, 14);
        }
    };
    ASSERT_NO_FATAL_FAILURE(edit("W2", "0.0005", false));
    ASSERT_NO_FATAL_FAILURE(edit("W3", "0.009", true));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    sink_.notices.clear();
    choose_export(w, "Import Tuned");
    session.end();
    for (const auto& n : sink_.notices) EXPECT_NE(n.line1, "Unable to Retrieve Tuned Variables");
    EXPECT_EQ(chosen_export(w), "Import Tuned");

    // W2 in metres, as the project's length unit is; the stub numbered 2 only.
    EXPECT_EQ(line.stub[1][2].stubWid, static_cast<long double>(0.0005));
    EXPECT_EQ(line.stub[1][3].stubWid, before->stub[1][3].stubWid) << "an untuned equation is not read";
    // The other tuned values come back as the document printed them ("%.4g").
    const auto near = [](long double a, long double b) { return std::fabs(a - b) <= 5e-4L * std::fabs(b); };
    for (const int i : {1, 4, 5}) {
        EXPECT_TRUE(near(line.stub[1][i].stubWid, before->stub[1][i].stubWid)) << i;
        EXPECT_TRUE(near(line.stub[1][i].stubSo, before->stub[1][i].stubSo)) << i;
        EXPECT_EQ(line.stub[1][i].host_element_number, i);
    }
    // The reference block follows, marked, and the window shows the working block.
    EXPECT_EQ(w->trn_def().stub[1][2].stubWid, static_cast<long double>(0.0005));
    EXPECT_EQ(w->trn_def().defdat, 1);
    EXPECT_EQ(w->Working, &w->trn());
}

// The co-calibrated (port-tuning) export that the Sonnet options' "Include Co-Calibrated Ports"
// asks for: every window command that exports to the host clears the request first, so the
// host always gets the whole filter, never the substrate-only schematic of a port-tuning step.
TEST_F(LineWindowTest, NoWindowCommandReachesTheCoCalibratedExport) {
    TCirTline* w = microstrip_window();
    ASSERT_NE(w, nullptr);
    document_host_session session((dir_ / "documents").string());
    ASSERT_NE(session.host, nullptr);
    const auto ask_for_port_tuning = [&] {
        orvex_discretes& o = w->WorkingBlock()->orvex_discretes;
        o.SonTun = o.cocal_ports = o.cocal_ports_b = 1;  // as the Sonnet options leave them
    };
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Append to Tavik", [&] { w->OrvexPage->TavikOKClick(w->OrvexPage->TavikOK); }},
        {"Overwrite to Tavik", [&] { w->OrvexPage->TavikoverClick(w->OrvexPage->Tavikover); }},
        {"Tavik >", [&] { w->TavikdirectClick(w->Tavikdirect); }},
        {"Tavik Direct", [&] { choose_export(w, "Tavik Direct"); }},
    };
    for (const auto& [name, run] : commands) {
        SCOPED_TRACE(name);
        if (!w->OrvexPage || !w->OrvexPage->Visible()) choose_export(w, "Tavik Setup");
        ask_for_port_tuning();
        run();
        EXPECT_EQ(w->WorkingBlock()->orvex_discretes.cocal_ports + w->WorkingBlock()->orvex_discretes.cocal_ports_b, 0);
        const std::string text = session.project_text();
        EXPECT_EQ(text.find("Populate Schematic in Step 2"), std::string::npos);
        EXPECT_EQ(text.find("Sonnet EM Port Tune"), std::string::npos);
        EXPECT_NE(text.find("model \"MLEF\""), std::string::npos) << "the stubs are drawn";
        EXPECT_NE(text.find("model \"PORT\""), std::string::npos);
    }
}

}  // namespace
