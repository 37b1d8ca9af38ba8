// The Sonnet export options dialog offscreen: the exclusive pairs, the values each box and edit
// stores, display units, the hidden custom controls with co-calibrated ports, "Default" from
// the box computation, "Save and Close" through the settings file, and "Sonnet Direct" with a
// registry and launcher double. Also the layout export command through the main window's save
// dialogs and a scripted file dialog.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "export/layout_fixtures.h"
#include "design/main_values.h"
#include "export/sonnet_project.h"
#include "file/sonnet_options.h"
#include "numeric/notice.h"
#include "platform/forms_modal.h"
#include "ui/circuit_windows/sonnet_options.h"
#include "ui/main_window/main_state.h"
#include "../ui_test_support.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace sonnet_options_test_file {

namespace {

using calvera::file::sonnet_settings;
using calvera::platform::registry_root;
namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SonnetOptionsDialog : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        saved_ = sonnet_settings;
        saved_units_ = ETunits;
        saved_maxf_ = maxf;
        sonnet_settings = {};
        ETunits = 0;
        maxf = 2 * layout_fixtures::pi * 3e9;
        line = layout_fixtures::stub_band_pass();
        show_sonnet_options(dialog, Main, *line);
        ASSERT_NE(dialog.get(), nullptr);
    }
    void TearDown() override {
        sonnet_settings = saved_;
        ETunits = saved_units_;
        maxf = saved_maxf_;
        PermanentFormsTest::TearDown();
    }
    void register_son(const std::string& command) {
        services_.registry.set_default(registry_root::classes_root, ".son", "Sonnet.Project");
        services_.registry.set_default(registry_root::classes_root, "Sonnet.Project\\shell\\open\\command", command);
    }
    fs::path direct_project() const { return dir_ / "appdata" / "PellarinSonnetFiles" / "sonfile.son"; }

    std::unique_ptr<transline> line;
    TRef<TSonnetOptions> dialog;
    calvera::file::sonnet_options saved_;
    int saved_units_ = 0;
    double saved_maxf_ = 0;
};

TEST_F(SonnetOptionsDialog, ExclusivePairs) {
    TSonnetOptions& d = *dialog.get();
    d.SonCellNum->Click();
    EXPECT_TRUE(d.SonCellNum->Checked());
    d.SonCellSiz->Click();
    EXPECT_TRUE(d.SonCellSiz->Checked());
    EXPECT_FALSE(d.SonCellNum->Checked());
    EXPECT_EQ(sonnet_settings.set_cell_count, 0);
    EXPECT_EQ(sonnet_settings.cells_x, 0);
    d.SonCellNum->Click();
    EXPECT_FALSE(d.SonCellSiz->Checked());
    EXPECT_EQ(sonnet_settings.cell_x, 0.001);  // unticked: 1 mm cells

    d.SonBufSiz->Click();
    d.SonBoxSiz->Click();
    EXPECT_FALSE(d.SonBufSiz->Checked());
    EXPECT_EQ(sonnet_settings.buffer_x, 7.0);
    d.SonBufSiz->Click();
    EXPECT_FALSE(d.SonBoxSiz->Checked());
    EXPECT_EQ(sonnet_settings.box_x, 0.1);
    EXPECT_EQ(sonnet_settings.box_y, 0.1);
}

TEST_F(SonnetOptionsDialog, EditsStoreTheirValuesInDisplayUnits) {
    TSonnetOptions& d = *dialog.get();
    d.SonXboxSiz->SetText("100 mm");
    d.SonYboxSiz->SetText("50 mm");
    d.SonBoxSiz->Click();
    EXPECT_DOUBLE_EQ(sonnet_settings.box_x, 0.1);
    EXPECT_DOUBLE_EQ(sonnet_settings.box_y, 0.05);
    ETunits = 2;  // inches
    d.SonXboxSiz->SetText("4");
    EXPECT_NEAR(sonnet_settings.box_x, 0.1016, 1e-15);
    EXPECT_EQ(sonnet_length_text(0.1016), "4 In");
    EXPECT_NEAR(sonnet_length_metres(sonnet_length_text(0.1016)) * 39.37007874015748, 4.0, 1e-12);

    // A buffer text is taken when the box is ticked and at every change.
    d.SonXbufSiz->SetText("7.5");
    d.SonBufSiz->Click();
    EXPECT_EQ(sonnet_settings.buffer_x, 7.5);
    d.SonYbufSiz->SetText("7.5");
    EXPECT_EQ(sonnet_settings.buffer_y, 7.5);
    EXPECT_EQ(sonnet_settings.buffer_y_text, "7.5");

    d.SonXcellNum->SetText("300");
    EXPECT_EQ(sonnet_settings.cells_x, 300);
    EXPECT_EQ(sonnet_settings.cells_x_text, "300");
}

TEST_F(SonnetOptionsDialog, CoCalibratedPortsHideTheCustomControls) {
    TSonnetOptions& d = *dialog.get();
    EXPECT_FALSE(d.CellSize->Visible());
    d.SonTun->Click();
    EXPECT_EQ(sonnet_settings.co_calibrated, 1);
    EXPECT_TRUE(d.CellSize->Visible());
    d.CellSize->ClickItem(0);
    for (TControl* c : std::initializer_list<TControl*>{d.SonBoxSiz, d.SonXcellNum, d.SonCellSiz, d.Sonbuftxt, d.CellY})
        EXPECT_FALSE(c->Visible()) << c->Name();
    d.CellSize->ClickItem(2);
    EXPECT_EQ(sonnet_settings.cell_size_choice, 2);
    for (TControl* c : std::initializer_list<TControl*>{d.SonBoxSiz, d.SonXcellNum, d.SonCellSiz, d.Sonbuftxt, d.CellY})
        EXPECT_TRUE(c->Visible()) << c->Name();
}

TEST_F(SonnetOptionsDialog, DefaultShowsTheComputedBox) {
    TSonnetOptions& d = *dialog.get();
    d.SonCellNum->Click();
    d.SonTun->Click();
    d.DefaultOpt->Click();
    const calvera::layout::sonnet_box b = calvera::layout::compute_sonnet_box(*line, maxf);
    EXPECT_EQ(d.SonXboxSiz->Text(), sonnet_length_text(b.box_x));
    EXPECT_EQ(d.SonYcellNum->Text(), std::to_string(b.ny));
    EXPECT_EQ(d.SonXbufSiz->Text(), "7");
    EXPECT_FALSE(d.SonXboxSiz->Enabled());
    EXPECT_FALSE(d.SonCellNum->Checked());
    EXPECT_TRUE(d.SonSym->Checked());
    EXPECT_FALSE(d.SonTun->Checked());
    EXPECT_EQ(sonnet_settings.symmetry, 1);
    EXPECT_EQ(sonnet_settings.co_calibrated, 0);
}

TEST_F(SonnetOptionsDialog, SaveAndCloseWritesTheOptionsFile) {
    TSonnetOptions& d = *dialog.get();
    d.SonSnap->Click();
    d.SonnetMatchOption->ClickItem(2);
    d.SonXbufSiz->SetText("6.5");
    d.SonBufSiz->Click();
    d.CloseForm->Click();
    const std::string text = read_all(settings_file("sonnetoptions.ini"));
    EXPECT_EQ(text, calvera::file::sonnet_options_text(sonnet_settings));
    EXPECT_NE(text.find("lsonSnap=1\n"), std::string::npos);
    EXPECT_NE(text.find("imatchopt=2\n"), std::string::npos);
    EXPECT_NE(text.find("SonXbufsiz=6.5\n"), std::string::npos);
    calvera::file::sonnet_options back;
    int type = -1, row = 0;
    calvera::file::read_sonnet_options_text(text, back, type, row);
    EXPECT_EQ(back.snap, 1);
    EXPECT_EQ(back.buffer_x, 6.5);
    EXPECT_EQ(back.set_box_buffer, 1);

    // Cancel writes nothing.
    fs::remove(settings_file("sonnetoptions.ini"));
    show_sonnet_options(dialog, Main, *line);
    d.CancelOpt->Click();
    EXPECT_FALSE(fs::exists(settings_file("sonnetoptions.ini")));
}

TEST_F(SonnetOptionsDialog, SonnetDirectOpensTheProjectAndStartsTheSimulation) {
    register_son("\"/opt/sonnet/bin/sonnet\" \"%1\"");
    dialog->SonnetSimulate->Click();
    RecordingNoticeSink sink;
    dialog->ExportOpt->Click();
    EXPECT_TRUE(sink.notices.empty());
    const std::string project = direct_project().string();
    ASSERT_TRUE(fs::exists(project));
    EXPECT_EQ(read_all(project).substr(0, 15), "FTYP SONPROJ 4!");
    struct stat st {};
    ASSERT_EQ(::stat(direct_project().parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(services_.launcher.requests.size(), 2u);
    EXPECT_EQ(services_.launcher.requests[0].arguments, (std::vector<std::string>{"/opt/sonnet/bin/sonnet", project}));
    EXPECT_EQ(services_.launcher.requests[1].arguments,
              (std::vector<std::string>{"/opt/sonnet/bin/emstatus", "-Run", project}));

    // With co-calibrated ports the simulation is not started.
    services_.launcher.requests.clear();
    dialog->SonTun->Click();
    dialog->ExportOpt->Click();
    EXPECT_EQ(services_.launcher.requests.size(), 1u);
}

TEST_F(SonnetOptionsDialog, SonnetDirectNoticesWithoutAWorkingSimulator) {
    RecordingNoticeSink sink;
    dialog->ExportOpt->Click();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "Error!");
    EXPECT_EQ(sink.notices[0].line1, "Sonnet Not Installed");
    EXPECT_TRUE(fs::exists(direct_project()));  // the project is written in any case

    register_son("");
    dialog->ExportOpt->Click();
    ASSERT_EQ(sink.notices.size(), 2u);
    EXPECT_EQ(sink.notices[1].line1, "Sonnet Installation is in Need of a Repair");
    EXPECT_EQ(sink.notices[1].line2, "Do a Sonnet Repair Opration and Try Again");
    EXPECT_TRUE(services_.launcher.requests.empty());
}

TEST_F(SonnetOptionsDialog, SonnetDirectOnAMatchingNetworkAsksForTheLoad) {
    line->lzmode = 1;
    int asked = 0;
    dialog->ask_load_definition = [&] { ++asked; };
    dialog->ExportOpt->Click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(fs::exists(direct_project()));
    dialog->SonnetMatchOption->ClickItem(2);  // "Line Impedance Load Port"
    RecordingNoticeSink sink;
    dialog->ExportOpt->Click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(line->son_export_mode, 0);
    EXPECT_TRUE(fs::exists(direct_project()));
}

TEST_F(SonnetOptionsDialog, SonnetDirectEmptiesOnlyItsOwnResults) {
    register_son("\"/opt/sonnet/bin/sonnet\" \"%1\"");
    dialog->ExportOpt->Click();
    const fs::path results = direct_project().parent_path() / "sondata" / "sonfile";
    ASSERT_TRUE(fs::is_directory(results));
    std::ofstream(results / "old.csv") << "x";
    std::ofstream(direct_project().parent_path() / "sondata" / "keep.txt") << "x";
    dialog->ExportOpt->Click();
    EXPECT_FALSE(fs::exists(results / "old.csv"));
    EXPECT_TRUE(fs::exists(direct_project().parent_path() / "sondata" / "keep.txt"));
}

TEST_F(SonnetOptionsDialog, LayoutExportThroughTheMainWindowsDialogs) {
    const fs::path out = dir_ / "out";
    fs::create_directories(out);
    std::ofstream(out / "PellarinDXFFile1.dxf") << "1";
    std::ofstream(out / "PellarinDXFFile2.dxf") << "2";
    Main->DxfExportDialog->SetInitialDir(out.string());
    {
        FileDialogScript script;
        script.choose((out / "PellarinDXFFile3.dxf").string());
        run_layout_export(*line, Main->DxfExportDialog);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].file_name, "PellarinDXFFile3");
        EXPECT_EQ(script.unexpected(), 0);
    }
    EXPECT_TRUE(fs::exists(out / "PellarinDXFFile3.dxf"));
    EXPECT_EQ(read_all(settings_file("dxfdirectory.ini")), out.string());

    Main->SonnetExportDialog->SetInitialDir(out.string());
    {
        FileDialogScript script;
        script.cancel();
        run_layout_export(*line, Main->SonnetExportDialog);
        EXPECT_EQ(script.asked()[0].file_name, "PellarinSonFile1");
    }
    EXPECT_FALSE(fs::exists(settings_file("sondirectory.ini")));
    {
        FileDialogScript script;
        script.choose((out / "filter.son").string());
        run_layout_export(*line, Main->SonnetExportDialog);
    }
    EXPECT_TRUE(fs::exists(out / "filter.son"));
    EXPECT_TRUE(fs::is_directory(out / "sondata" / "filter"));
    EXPECT_EQ(read_all(settings_file("sondirectory.ini")), out.string());
}

}  // namespace

}  // namespace sonnet_options_test_file
