#include "ui/circuit_windows/sonnet_options.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "circuit/lines/line_controls.h"
#include "circuit/lines/records.h"
#include "design/main_values.h"
#include "export/layout_export.h"
#include "file/line_grammar.h"
#include "file/sonnet_options.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/atomic_file.h"
#include "platform/handler_guard.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/shell_open.h"
#include "ui/control_helpers.h"
#include "ui/dialog_controls.h"
#include "ui/main_window/main_state.h"
#include "ui/dialogs/error_box.h"

namespace dialog = calvera::ui::dialog;
using calvera::file::sonnet_settings;

namespace {

calvera::file::sonnet_options& options() { return sonnet_settings; }

std::vector<std::string> items_of(const TComboBox* box) {
    std::vector<std::string> out;
    if (!box) return out;
    for (int i = 0; i < box->Items()->Count(); ++i) out.push_back(box->Items()->Strings(i));
    return out;
}

// Adapts a save dialog of the main window to the layout export command.
class save_dialog_adapter final : public calvera::layout::layout_save_dialog {
public:
    explicit save_dialog_adapter(TSaveDialog& d) : d_(d) {}
    std::string default_ext() const override { return d_.DefaultExt(); }
    std::string initial_dir() const override { return d_.InitialDir(); }
    void set_initial_dir(const std::string& folder) override { d_.SetInitialDir(folder); }
    std::string file_name() const override { return d_.FileName(); }
    void set_file_name(const std::string& name) override { d_.SetFileName(name); }
    bool execute() override { return d_.Execute(); }

private:
    TSaveDialog& d_;
};

constexpr int col1 = 12, col2 = 132, col3 = 222, edit_w = 82;

}  // namespace

// ---- program values ---------------------------------------------------------------------------

calvera::layout::sonnet_project_context sonnet_context_from_program() {
    calvera::layout::sonnet_project_context c;
    c.Minf = minf;
    c.Maxf = maxf;
    c.version = version_text;
    c.metal_names = items_of(line_controls().Strip_Resis_Select);
    c.dielectric_names = items_of(line_controls().ETVo_Select);
    const Date d = current_date();
    c.year = d.year;
    c.month = d.month;
    c.day = d.day;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[16];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    c.time_of_day = clock;
    return c;
}

std::string sonnet_length_text(double metres) {
    std::string text = format_value(metres, 17, false, "m");
    convert_length_text(text, unit_metres, ETunits);
    return text;
}

double sonnet_length_metres(const std::string& text) {
    return static_cast<double>(parse_value(text) * length_factor(ETunits, unit_metres));
}

std::string sonnet_direct_folder() {
    const calvera::platform::service_set& s = calvera::platform::services();
    if (!s.folders) return {};
    const std::string data = s.folders->appdata_folder();
    if (data.empty()) return {};
    const std::string folder = calvera::platform::join(data, "PellarinSonnetFiles");
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        if (::mkdir(folder.c_str(), 0700) != 0 && !std::filesystem::is_directory(folder, ec)) return {};
    }
    return folder;
}

// ---- the form ---------------------------------------------------------------------------------

TSonnetOptions::TSonnetOptions(TComponent* owner) : TForm(owner) {
    SetName("SonnetOptions");
    SetVisible(false);
    SetCaption("Sonnet Export Options");
    SetBorderStyle(bsDialog);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);

    ExportOptionsPanel = dialog::box(this, this, "ExportOptionsPanel", "", 8, 8, 460, 430);
    TWinControl* p = ExportOptionsPanel;
    BoxX = dialog::label(this, p, "BoxX", "X", col2 + 36, 16);
    BoxY = dialog::label(this, p, "BoxY", "Y", col3 + 36, 16);
    SonCellNum = dialog::check(this, p, "SonCellNum", "Set Num. Cells:", "Set the Number of X and Y Cells", col1, 34, 116);
    SonXcellNum = dialog::edit(this, p, "SonXcellNum", "Enter the Number of X Cells Desired", col2, 32, edit_w);
    SonYcellNum = dialog::edit(this, p, "SonYcellNum", "Enter the Number of Y Cells Desired", col3, 32, edit_w);
    SonBoxSiz = dialog::check(this, p, "SonBoxSiz", "Set Box Size:", "Set the Box Size in Physical Length Units", col1,
                              62, 116);
    SonXboxSiz = dialog::edit(this, p, "SonXboxSiz", "Enter the Box X Dimension in Physical Length Units", col2, 60, edit_w);
    SonYboxSiz = dialog::edit(this, p, "SonYboxSiz", "Enter the Box X Dimension in Physical Length Units", col3, 60, edit_w);
    SonBufSiz = dialog::check(this, p, "SonBufSiz", "Set Box Buffer:",
                              "Set the Box Boundary Buffer Size in Units of Substrate Ratios", col1, 90, 116);
    SonXbufSiz = dialog::edit(this, p, "SonXbufSiz", "Enter the Box X Boundary Buffer Size in Substrate Ratios", col2, 88,
                              edit_w);
    SonYbufSiz = dialog::edit(this, p, "SonYbufSiz", "Enter the Box Y Boundary Buffer Size in Substrate Ratios", col3, 88,
                              edit_w);
    Sonbuftxt = dialog::label(this, p, "Sonbuftxt", "Substrate Ratios", col3 + edit_w + 8, 91);
    CellX = dialog::label(this, p, "CellX", "X", col2 + 36, 112);
    CellY = dialog::label(this, p, "CellY", "Y", col3 + 36, 112);
    SonCellSiz = dialog::check(this, p, "SonCellSiz", "Set Cell Size:", "Set the Cell Size in Physical Length Units", col1,
                               130, 116);
    SonXcellSiz = dialog::edit(this, p, "SonXcellSiz", "Enter the Cell X Dimension in Physical Length Units", col2, 128,
                               edit_w);
    SonYcellSiz = dialog::edit(this, p, "SonYcellSiz", "Enter the Cell X Dimension in Physical Length Units", col3, 128,
                               edit_w);
    SonSym = dialog::check(this, p, "SonSym", "Set Symmetry When Applicable",
                           "Set Symmetry to Reduce Memory Requirements For Filter Symmetrical About the Horizonal Axis",
                           col1, 162, 200);
    SonTun = dialog::check(this, p, "SonTun", "Include Co-Calibrated Ports", "Needed for EM Port Tuning", col1, 186, 200);
    SonTuntxt = dialog::label(this, p, "SonTuntxt", "to Supported Topologies", col1 + 18, 204);
    CellSize = dialog::radio(this, p, "CellSize", "Cell Size", "Standard Cell Size for Greater Spped, But Less Accuracy",
                             {"Standard Size", "Small Size", "Custom Box"}, 1, 250, 160, 190, 76);
    SonSnap = dialog::check(this, p, "SonSnap", "Snap to Grid", "Snap The Layout To The Grid", col1, 226, 200);
    SonDiag = dialog::check(this, p, "SonDiag", "Diagonal Fill", "Use Diagonal Fill When Needed", col1, 248, 200);
    SonnetSimulate = dialog::check(this, p, "SonnetSimulate", "Simulate After Launch",
                                   "Simulate the Sonnet Project After it is Launched", col1, 270, 200);
    SonnetMatchOption = dialog::radio(this, p, "SonnetMatchOption", "Matching Network Export Options",
                                      "Select Load Definitiion for Impedance Matching Exports",
                                      {"User Selectable", "Full Complex Load", "Line Impedance Load Port"}, 1, col1, 294,
                                      230, 80);
    Sonnetlogo = dialog::label(this, p, "Sonnetlogo", "Sonnet", 300, 300);
    CloseForm = dialog::button(this, p, "CloseForm", "Save and Close", "Save Yourt Options and Close the Panel", col1, 388,
                               100);
    CancelOpt = dialog::button(this, p, "CancelOpt", "Cancel", "Cancel Options Selections and Close the Panel", 122, 388,
                               100);
    DefaultOpt = dialog::button(this, p, "DefaultOpt", "Default", "Restore Calculated Default Option", 232, 388, 100);
    ExportOpt = dialog::button(this, p, "ExportOpt", "Sonnet Direct", "Export and Overwrite Directly to Sonnet", 342, 388,
                               106);
    for (TEdit* e : {SonXcellNum, SonYcellNum}) e->SetText("256");
    for (TEdit* e : {SonXboxSiz, SonYboxSiz}) e->SetText("100 mm");
    for (TEdit* e : {SonXbufSiz, SonYbufSiz}) e->SetText("7.0");
    for (TEdit* e : {SonXcellSiz, SonYcellSiz}) e->SetText("100 um");
    CellSize->SetVisible(false);

    OnCreate = bind_event(this, &TSonnetOptions::FormCreate);
    OnShow = bind_event(this, &TSonnetOptions::FormShow);
    OnActivate = bind_event(this, &TSonnetOptions::FormActivate);
    SonCellNum->OnClick = bind_event(this, &TSonnetOptions::SonCellNumClick);
    SonXcellNum->OnChange = bind_event(this, &TSonnetOptions::SonXcellNumChange);
    SonYcellNum->OnChange = bind_event(this, &TSonnetOptions::SonYcellNumChange);
    SonBoxSiz->OnClick = bind_event(this, &TSonnetOptions::SonBoxSizClick);
    SonXboxSiz->OnChange = bind_event(this, &TSonnetOptions::SonXboxSizChange);
    SonYboxSiz->OnChange = bind_event(this, &TSonnetOptions::SonYboxSizChange);
    SonBufSiz->OnClick = bind_event(this, &TSonnetOptions::SonBufSizClick);
    SonXbufSiz->OnChange = bind_event(this, &TSonnetOptions::SonXbufSizChange);
    SonYbufSiz->OnChange = bind_event(this, &TSonnetOptions::SonYbufSizChange);
    SonCellSiz->OnClick = bind_event(this, &TSonnetOptions::SonCellSizClick);
    SonXcellSiz->OnChange = bind_event(this, &TSonnetOptions::SonXcellSizChange);
    SonYcellSiz->OnChange = bind_event(this, &TSonnetOptions::SonYcellSizChange);
    SonnetSimulate->OnClick = bind_event(this, &TSonnetOptions::SonnetSimulateClick);
    SonnetMatchOption->OnClick = bind_event(this, &TSonnetOptions::SonnetMatchOptionClick);
    SonSym->OnClick = bind_event(this, &TSonnetOptions::SonSymClick);
    SonTun->OnClick = bind_event(this, &TSonnetOptions::SonTunClick);
    CellSize->OnClick = bind_event(this, &TSonnetOptions::CellSizeClick);
    SonSnap->OnClick = bind_event(this, &TSonnetOptions::SonSnapClick);
    SonDiag->OnClick = bind_event(this, &TSonnetOptions::SonDiagClick);
    CloseForm->OnClick = bind_event(this, &TSonnetOptions::CloseFormClick);
    CancelOpt->OnClick = bind_event(this, &TSonnetOptions::CancelOptClick);
    DefaultOpt->OnClick = bind_event(this, &TSonnetOptions::DefaultOptClick);
    ExportOpt->OnClick = bind_event(this, &TSonnetOptions::ExportOptClick);
}

void TSonnetOptions::FormCreate(TObject*) {
    SetClientWidth(2 * ExportOptionsPanel->Left() + ExportOptionsPanel->Width());
    SetClientHeight(2 * ExportOptionsPanel->Top() + ExportOptionsPanel->Height());
}

void TSonnetOptions::set_edit_height() {
    const int h = (row_height > 0 ? row_height : 18) - 1;
    for (TEdit* e : {SonXcellNum, SonYcellNum, SonXboxSiz, SonYboxSiz, SonXbufSiz, SonYbufSiz, SonXcellSiz, SonYcellSiz})
        e->SetHeight(h);
}

void TSonnetOptions::FormShow(TObject*) {
    byte_guard<std::uint8_t> updating(controls_updating, 1);
    auto& o = options();
    if (o.set_cell_count) {
        SonXcellNum->SetText(o.cells_x_text);
        SonYcellNum->SetText(o.cells_y_text);
    }
    if (o.set_box_buffer) {
        SonXbufSiz->SetText(o.buffer_x_text);
        SonYbufSiz->SetText(o.buffer_y_text);
    }
    if (o.set_box_size) {
        SonXboxSiz->SetText(sonnet_length_text(o.box_x));
        SonYboxSiz->SetText(sonnet_length_text(o.box_y));
    }
    if (o.set_cell_size) {
        SonXcellSiz->SetText(sonnet_length_text(o.cell_x));
        SonYcellSiz->SetText(sonnet_length_text(o.cell_y));
    }
    // Each box's own handler runs as it changes, so the order matters: copies are read first.
    const calvera::file::sonnet_options saved = o;
    SonCellNum->SetChecked(saved.set_cell_count);
    SonnetSimulate->SetChecked(saved.simulate);
    SonSym->SetChecked(saved.symmetry);
    SonSnap->SetChecked(saved.snap);
    SonDiag->SetChecked(saved.diagonal);
    SonTun->SetChecked(saved.co_calibrated);
    SonBufSiz->SetChecked(saved.set_box_buffer);
    SonBoxSiz->SetChecked(saved.set_box_size);
    SonCellSiz->SetChecked(saved.set_cell_size);
    SonnetMatchOption->SetItemIndex(saved.matching_export);
    CellSize->SetItemIndex(saved.cell_size_choice);
    // Handlers that did not run (no change) leave the enabled state to the boxes.
    SonXcellNum->SetEnabled(SonCellNum->Checked());
    SonYcellNum->SetEnabled(SonCellNum->Checked());
    SonXbufSiz->SetEnabled(SonBufSiz->Checked());
    SonYbufSiz->SetEnabled(SonBufSiz->Checked());
    SonXboxSiz->SetEnabled(SonBoxSiz->Checked());
    SonYboxSiz->SetEnabled(SonBoxSiz->Checked());
    SonXcellSiz->SetEnabled(SonCellSiz->Checked());
    SonYcellSiz->SetEnabled(SonCellSiz->Checked());
    SonTunClick(nullptr);
    set_edit_height();
    ApplyHints(hints_enabled != 0);
}

void TSonnetOptions::FormActivate(TObject*) { set_edit_height(); }

void TSonnetOptions::ApplyHints(bool flag) {
    for (TControl* c : std::initializer_list<TControl*>{
             SonCellNum, SonBoxSiz, SonBufSiz, SonCellSiz, SonSym, SonTun, SonnetSimulate, SonXcellNum, SonYcellNum,
             SonXboxSiz, SonYboxSiz, SonXbufSiz, SonYbufSiz, SonXcellSiz, SonYcellSiz, SonnetMatchOption, CloseForm,
             CancelOpt, DefaultOpt, ExportOpt})
        c->SetShowHint(flag);
}

void TSonnetOptions::SonCellNumClick(TObject*) {
    auto& o = options();
    o.set_cell_count = SonCellNum->Checked() ? 1 : 0;
    SonXcellNum->SetEnabled(o.set_cell_count);
    SonYcellNum->SetEnabled(o.set_cell_count);
    if (o.set_cell_count) {
        SonCellSiz->SetChecked(false);
        SonXcellNumChange(nullptr);
        SonYcellNumChange(nullptr);
    } else {
        o.cells_x = o.cells_y = 0;
    }
}

void TSonnetOptions::SonXcellNumChange(TObject*) {
    options().cells_x = calvera::file::parse_int(SonXcellNum->Text());
    options().cells_x_text = SonXcellNum->Text();
}

void TSonnetOptions::SonYcellNumChange(TObject*) {
    options().cells_y = calvera::file::parse_int(SonYcellNum->Text());
    options().cells_y_text = SonYcellNum->Text();
}

void TSonnetOptions::SonBufSizClick(TObject*) {
    auto& o = options();
    o.set_box_buffer = SonBufSiz->Checked() ? 1 : 0;
    SonXbufSiz->SetEnabled(o.set_box_buffer);
    SonYbufSiz->SetEnabled(o.set_box_buffer);
    if (o.set_box_buffer) {
        SonBoxSiz->SetChecked(false);
        SonXbufSizChange(nullptr);
        SonYbufSizChange(nullptr);
    } else {
        o.buffer_x = o.buffer_y = 7.0;
    }
}

void TSonnetOptions::SonXbufSizChange(TObject*) {
    options().buffer_x = calvera::file::parse_real(SonXbufSiz->Text());
    options().buffer_x_text = SonXbufSiz->Text();
}

void TSonnetOptions::SonYbufSizChange(TObject*) {
    options().buffer_y = calvera::file::parse_real(SonYbufSiz->Text());
    options().buffer_y_text = SonYbufSiz->Text();
}

void TSonnetOptions::SonBoxSizClick(TObject*) {
    auto& o = options();
    o.set_box_size = SonBoxSiz->Checked() ? 1 : 0;
    SonXboxSiz->SetEnabled(o.set_box_size);
    SonYboxSiz->SetEnabled(o.set_box_size);
    if (o.set_box_size) {
        SonBufSiz->SetChecked(false);
        o.box_x = sonnet_length_metres(SonXboxSiz->Text());
        o.box_y = sonnet_length_metres(SonYboxSiz->Text());
    } else {
        o.box_x = o.box_y = 0.1;
    }
}

void TSonnetOptions::SonXboxSizChange(TObject*) {
    if (options().set_box_size) options().box_x = sonnet_length_metres(SonXboxSiz->Text());
}

void TSonnetOptions::SonYboxSizChange(TObject*) {
    if (options().set_box_size) options().box_y = sonnet_length_metres(SonYboxSiz->Text());
}

void TSonnetOptions::SonCellSizClick(TObject*) {
    auto& o = options();
    o.set_cell_size = SonCellSiz->Checked() ? 1 : 0;
    SonXcellSiz->SetEnabled(o.set_cell_size);
    SonYcellSiz->SetEnabled(o.set_cell_size);
    if (o.set_cell_size) {
        SonCellNum->SetChecked(false);
        o.cell_x = sonnet_length_metres(SonXcellSiz->Text());
        o.cell_y = sonnet_length_metres(SonYcellSiz->Text());
    } else {
        o.cell_x = o.cell_y = 0.001;
    }
}

void TSonnetOptions::SonXcellSizChange(TObject*) {
    if (options().set_cell_size) options().cell_x = sonnet_length_metres(SonXcellSiz->Text());
}

void TSonnetOptions::SonYcellSizChange(TObject*) {
    if (options().set_cell_size) options().cell_y = sonnet_length_metres(SonYcellSiz->Text());
}

void TSonnetOptions::SonnetSimulateClick(TObject*) { options().simulate = SonnetSimulate->Checked() ? 1 : 0; }
void TSonnetOptions::SonSymClick(TObject*) { options().symmetry = SonSym->Checked() ? 1 : 0; }
void TSonnetOptions::SonSnapClick(TObject*) { options().snap = SonSnap->Checked() ? 1 : 0; }
void TSonnetOptions::SonDiagClick(TObject*) { options().diagonal = SonDiag->Checked() ? 1 : 0; }
void TSonnetOptions::SonnetMatchOptionClick(TObject*) { options().matching_export = SonnetMatchOption->ItemIndex(); }

void TSonnetOptions::SonTunClick(TObject*) {
    options().co_calibrated = SonTun->Checked() && SonTun->Visible() ? 1 : 0;
    CellSize->SetVisible(options().co_calibrated != 0);
    CellSizeClick(nullptr);
}

void TSonnetOptions::CellSizeClick(TObject*) {
    const int item = CellSize->ItemIndex();
    const bool tuned = SonTun->Checked() && SonTun->Visible();
    const bool custom = !((item == 0 || item == 1) && tuned);
    for (TControl* c : std::initializer_list<TControl*>{SonBoxSiz, SonXboxSiz, SonYboxSiz, SonBufSiz, SonXbufSiz,
                                                       SonYbufSiz, SonCellNum, SonXcellNum, SonYcellNum, SonCellSiz,
                                                       SonXcellSiz, SonYcellSiz, BoxX, BoxY, CellX, CellY, Sonbuftxt})
        c->SetVisible(custom);
    options().cell_size_choice = item;
}

void TSonnetOptions::DefaultOptClick(TObject*) {
    for (TCheckBox* c : {SonCellNum, SonCellSiz, SonBufSiz, SonBoxSiz, SonnetSimulate}) c->SetChecked(false);
    SonSym->SetChecked(true);
    for (TCheckBox* c : {SonTun, SonSnap, SonDiag}) c->SetChecked(false);
    CellSize->SetItemIndex(0);
    CellSize->SetVisible(false);
    SonnetMatchOption->SetItemIndex(0);
    if (line) {
        const calvera::layout::sonnet_box b = calvera::layout::compute_sonnet_box(*line, maxf);
        SonXboxSiz->SetText(sonnet_length_text(b.box_x));
        SonYboxSiz->SetText(sonnet_length_text(b.box_y));
        SonXbufSiz->SetText("7");
        SonYbufSiz->SetText("7");
        SonXcellNum->SetText(std::to_string(b.nx));
        SonYcellNum->SetText(std::to_string(b.ny));
        SonXcellSiz->SetText(sonnet_length_text(b.cell_x));
        SonYcellSiz->SetText(sonnet_length_text(b.cell_y));
    }
    for (TEdit* e : {SonXboxSiz, SonYboxSiz, SonXbufSiz, SonYbufSiz, SonXcellNum, SonYcellNum, SonXcellSiz, SonYcellSiz})
        e->SetEnabled(false);
    CellSizeClick(nullptr);
}

void TSonnetOptions::CancelOptClick(TObject*) { Close(); }

void TSonnetOptions::CloseFormClick(TObject*) {
    // A settings file that cannot be written only loses the memory of these choices.
    calvera::platform::write_file_atomically(
        calvera::platform::join(current_settings_folder(), calvera::file::sonnet_options_file_name),
        calvera::file::sonnet_options_text(options()));
    Close();
}

void TSonnetOptions::ExportOptClick(TObject*) {
    if (!line) return;
    if (line->lzmode && options().matching_export == 0) {
        if (ask_load_definition) ask_load_definition();
        return;
    }
    line->son_export_mode = line->lzmode ? 2 - options().matching_export : 0;
    if (calvera::layout::check_sonnet_export(*line)) return;
    export_sonnet_direct(*line, CellSize->ItemIndex());
}

void copy_sonnet_switches(orvex_discretes& d, int cell_size_item) {
    const auto& o = options();
    d.SonSym = o.symmetry;
    d.SonDiag = o.diagonal;
    d.SonSnap = o.snap || (o.co_calibrated && cell_size_item < 2) ? 1 : 0;
    d.SonTun = d.cocal_ports = d.cocal_ports_b = o.co_calibrated;
    d.cocal_small_cell = o.co_calibrated && cell_size_item == 1 ? 1 : 0;
    d.cocal_custom_box = o.co_calibrated && cell_size_item == 2 ? 1 : 0;
}

void copy_sonnet_options(orvex_discretes& d, int cell_size_item) {
    const auto& o = options();
    d.SonBoxSiz = o.set_box_size;
    d.SonXboxSiz = o.box_x;
    d.SonYboxSiz = o.box_y;
    d.SonCellSiz = o.set_cell_size;
    d.SonXcellSiz = o.cell_x;
    d.SonYcellSiz = o.cell_y;
    d.SonCellNum = o.set_cell_count;
    d.SonXcellNum = o.cells_x;
    d.SonYcellNum = o.cells_y;
    d.SonBufSiz = o.set_box_buffer;
    d.SonXbufSiz = o.buffer_x;
    d.SonYbufSiz = o.buffer_y;
    copy_sonnet_switches(d, cell_size_item);
    d.spare_cocal = 0;
}

void export_sonnet_direct(transline& line, int cell_size_item) {
    const std::string folder = sonnet_direct_folder();
    if (folder.empty()) {
        show_notice("Error!", "The Sonnet Folder Could Not Be Created", "Check the user's data folder and try again.");
        return;
    }
    const std::string path = calvera::platform::join(folder, "sonfile.son");

    orvex_discretes& d = line.orvex_discretes;
    copy_sonnet_options(d, cell_size_item);

    const std::string failure = calvera::layout::write_sonnet_project(line, path, sonnet_context_from_program(), true);
    if (!failure.empty()) {
        show_notice("NOTICE!", "The Sonnet Project Was Not Written", failure);
        return;
    }
    const int opened = open_with_registered_program("son", path);
    if (opened == 0) {
        show_notice("Error!", "Sonnet Not Installed",
                    "Install the Sonnet simulator and register it for .son files, then try again.");
        return;
    }
    if (opened < 0) {
        show_notice("Error!", "Sonnet Installation is in Need of a Repair", "Do a Sonnet Repair Opration and Try Again");
        return;
    }
    if (sonnet_settings.simulate && !d.cocal_ports) {
        std::string program_folder;
        if (find_registered_command("son", program_folder) == 1) {
            std::string program = calvera::platform::join(program_folder, "emstatus");
            std::error_code ec;
            const std::string windows_name = program + ".exe";
            if (!std::filesystem::exists(program, ec) && std::filesystem::exists(windows_name, ec)) program = windows_name;
            start_program_on_file(std::vector<std::string>{program, "-Run"}, path);
        }
    }
}

// ---- entry points of the distributed window -----------------------------------------------------

TSonnetOptions* show_sonnet_options(TRef<TSonnetOptions>& dialog, TForm* window, transline& line) {
    if (!dialog) dialog = CreateForm<TSonnetOptions>(window);
    TSonnetOptions* form = dialog.get();
    form->SetFormStyle(fsStayOnTop);
    form->line = &line;
    if (window) {
        form->SetCaption(window->Caption() + "  Sonnet Interface");
        if (const TMonitor* m = window->Monitor()) form->SetTop(m->Top());
    }
    // The options that are off show what the program would choose.
    const calvera::layout::sonnet_box b = calvera::layout::compute_sonnet_box(line, maxf);
    const auto& o = options();
    if (!o.set_box_size) {
        form->SonXboxSiz->SetText(sonnet_length_text(b.box_x));
        form->SonYboxSiz->SetText(sonnet_length_text(b.box_y));
    }
    if (!o.set_cell_count) {
        form->SonXcellNum->SetText(std::to_string(b.nx));
        form->SonYcellNum->SetText(std::to_string(b.ny));
    }
    if (!o.set_cell_size) {
        form->SonXcellSiz->SetText(sonnet_length_text(b.cell_x));
        form->SonYcellSiz->SetText(sonnet_length_text(b.cell_y));
    }
    form->Show();
    return form;
}

void run_layout_export(transline& line, TSaveDialog* dialog) {
    if (!dialog) return;
    save_dialog_adapter adapter(*dialog);
    calvera::layout::layout_export_environment environment;
    environment.settings_folder = current_settings_folder();
    environment.sonnet = sonnet_context_from_program();
    calvera::layout::export_layout_file(line, adapter, environment);
}
