// The main window's start of a design: the mode flags and the design state reset, every
// specification and implementation control at its built-in default, then the user's saved
// preferences laid over them: the Sonnet options file, the program options file and the
// start-up settings file "calvera.ini" that the settings dialog writes.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "design/design_state.h"
#include "design/option_blocks.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/options_file.h"
#include "design/specification.h"
#include "file/line_grammar.h"
#include "file/settings_file.h"
#include "file/sonnet_options.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "platform/file_read.h"
#include "platform/handler_guard.h"
#include "platform/paths.h"
#include "ui/control_helpers.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/options_page.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"
#include "ui/settings/settings_defaults.h"
#include "ui/settings/startup_settings.h"
#include "ui/vanter/vanter_panel.h"
#include "ui/dialogs/zeros_dialog.h"

using calvera::ui::default_table;

namespace {

// The substrate controls the design panel's entry leaves as they are.
bool substrate_control(const std::string& name) {
    static const char* const names[] = {"Strip_Resis_Select", "Diel_Loss_Select", "PhysType", "ETVo_Select",
                                        "ETVo_Select2", "ETCover", "ETUnbal", "Strip_Thick", "Diel_Height",
                                        "Diel_Height2", "Cover_Height", "Suspend_Height"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The main window as the settings reader's target: program-wide option lines, the remembered
// topology texts, and the item texts of lists whose items depend on the implementation, which
// are selected once the lists are rebuilt.
class main_target : public calvera::file::control_target {
public:
    explicit main_target(TMain& main) : control_target(main, main.MainBasic, ETunits), main_(main) {}

    void set_option(const calvera::file::settings_key& key, int value) override {
        if (key.key == "ZeroFormat") {
            stop_zero_format = std::clamp(value, 0, 1);
        } else if (key.key == "Disprdef") {
            resistance_display_default = value != 0 ? 1 : 0;
        } else if (key.key == "Dispqdef") {
            resistance_display_default = value != 0 ? 0 : 1;
        } else if (key.key == "CursEn") {
            hints_enabled = value != 0 ? 1 : 0;
        } else if (key.key == "allrts") {
            auto_update = value != 0 ? 1 : 0;
        }
    }
    void set_member(const calvera::file::settings_key& key, std::string_view text) override {
        std::string* member = key.control == "LPtopology"   ? &lopas_topology
                              : key.control == "HPtopology" ? &hipas_topology
                              : key.control == "BPtopology" ? &bpass_topology
                              : key.control == "BStopology" ? &bstop_topology
                                                            : nullptr;
        if (member) *member = std::string(text);
    }
    void select_item_text(const calvera::file::settings_key& key, std::string_view text) override {
        pending_texts[std::string(key.control)] = std::string(text);
        select_pending(std::string(key.control));
    }
    // Selects the remembered item text in its list, when the list has it.
    void select_pending(const std::string& control) {
        const auto it = pending_texts.find(control);
        if (it == pending_texts.end() || it->second.empty()) return;
        auto* group = dynamic_cast<TRadioGroup*>(main_.FindComponent(control));
        if (!group) return;
        const int index = group->Items()->IndexOf(it->second);
        if (index >= 0 && index != group->ItemIndex()) group->SetItemIndex(index);
    }
    std::map<std::string, std::string> pending_texts;

protected:
    void dielectric_set() override { main_.ETVo_Select2Change(&main_); }

private:
    TMain& main_;
};

// The four option bytes the settings file is read without, and the values they get back on
// every way out of the loader.
struct kept_options {
    std::uint8_t auto_update_value = auto_update;
    std::uint8_t auto_freq_value = auto_freq_scale;
    std::uint8_t touchstone_value = touchstone_re_im;
    std::uint8_t ripple_value = ripple_as_return_loss;
    void clear_live() { auto_update = auto_freq_scale = touchstone_re_im = ripple_as_return_loss = 0; }
    void keep_live() {
        auto_update_value = auto_update;
        auto_freq_value = auto_freq_scale;
        touchstone_value = touchstone_re_im;
        ripple_value = ripple_as_return_loss;
    }
    void give_back() const {
        auto_update = auto_update_value;
        auto_freq_scale = auto_freq_value;
        touchstone_re_im = touchstone_value;
        ripple_as_return_loss = ripple_value;
    }
};

}  // namespace

void TMain::load_startup_settings_reset_modes() { load_startup_settings(false); }

void TMain::load_startup_settings(bool keep_modes) {
    // Every guard byte ends as the caller had it, also when a handler a setter runs throws.
    byte_guard first_updating(controls_updating);
    byte_guard second_updating(layout_updating);
    byte_guard loading(settings_loading);
    const bool entering = entering_panel != 0;
    int row = 0;  // the row index every reader of this load shares

    // 1-5. Modes and the remembered design choices.
    if (!keep_modes) {
        touchstone_re_im = ripple_as_return_loss = dash_patterns = embedded_windows = 0;
        auto_freq_scale = hints_enabled = real_time_updates = auto_update = 0;
    }
    lopas_topology.clear();
    hipas_topology.clear();
    bpass_topology.clear();
    bstop_topology.clear();
    lorderhiset = 0;
    std::fill(std::begin(iseq), std::end(iseq), 0);

    // 6-7. No hidden result window stays; the design state starts afresh.
    ReleaseHiddenWindows();
    reset_design_data();
    kept_options kept;
    on_scope_exit give_back([&kept] { kept.give_back(); });
    kept.clear_live();

    // 8-10. Low Pass, Butterworth.
    bstopN = bpassN = hipasN = lopasN = diplexN = diplex2 = diplex = bstop = bpass = hipas = 0;
    lopas = 1;
    DataBox->Hide();
    ClearDataClick(this);
    if (AddZeros) {
        AddZeros->ClearClick(AddZeros);
        if (AddZeros->Visible()) AddZeros->Close();
    }
    itype = 2;
    TVanterBasic& panel = *MainBasic;
    panel.snapshot_type = 2;
    panel.snapshot_high_pass = panel.snapshot_band_pass = panel.snapshot_band_stop = false;
    panel.snapshot_low_pass = true;
    panel.snapshot_line_type = false;
    panel.snapshot_lumped = panel.snapshot_distributed = panel.snapshot_active = false;
    panel.snapshot_switched_cap = panel.snapshot_digital = false;

    {
        // 11-16. The built-in defaults, with the handlers the setters run held off.
        byte_guard updating(controls_updating, std::uint8_t{1});
        panel.opened_by_file = 0;
        if (!(vanter_mode && entering)) {
            int first = -1;
            const bool flags[] = {implementation.passive != 0, implementation.transline != 0, implementation.active != 0,
                                  implementation.switchcap != 0, implementation.digital != 0};
            for (int i = 0; i < 5 && first < 0; ++i)
                if (flags[i]) first = i;
            calvera::ui::apply_panel_requirements(panel, first);
            calvera::ui::apply_default_table(panel, default_table::F1);
        }
        for (TListBox* list : {panel.TopoCirSelect, panel.TopoTrnSelect, panel.TopoActSelect, panel.TopoSwtSelect,
                               panel.TopoDigSelect})
            list->SetItemIndex(0);
        panel.TopoCirSelectMouseLeave(&panel);
        panel.TopoTrnSelectMouseLeave(&panel);
        panel.TopoActSelectMouseLeave(&panel);
        panel.TopoSwtSelectMouseLeave(&panel);
        panel.TopoDigSelectMouseLeave(&panel);

        const auto combo_handlers = [this](const std::string& combo) {
            if (combo == "ETVo_Select") ETVo_SelectChange(this);
        };
        // Rows of the dialog's own controls (its zero format, loss display) are not the window's.
        const auto skip = [this, entering](const std::string& name) {
            return !FindComponent(name) || (entering && substrate_control(name));
        };
        calvera::ui::apply_main_default_table(*this, default_table::S1, combo_handlers, skip);
        if (!keep_modes) {
            panel.Minf->SetText(Minf->Text());
            panel.Maxf->SetText(Maxf->Text());
        }
        for (default_table t : {default_table::I1, default_table::S2, default_table::I2, default_table::I3,
                                default_table::I4, default_table::S3})
            calvera::ui::apply_main_default_table(*this, t, combo_handlers, skip);
        // The main window's own start values where the dialog sets none.
        for (const calvera::ui::main_difference& d : calvera::ui::main_differences()) {
            if (*d.dialog_value != '\0' || (entering && substrate_control(d.control))) continue;
            if (auto* edit = dynamic_cast<TCustomEdit*>(FindComponent(d.control))) edit->SetText(d.main_value);
            if (auto* group = dynamic_cast<TRadioGroup*>(FindComponent(d.control)))
                group->SetItemIndex(std::stoi(d.main_value));
        }
        if (!entering) ER_Loss->SetChecked(false);
        if (AddZeros) {
            AddZeros->ClearClick(AddZeros);
            AddZeros->AutoSequence->SetChecked(true);
            AddZeros->ZeroFormat->SetItemIndex(0);
        }
        calvera::ui::apply_default_cells(*this, default_table::MagGrid);
        calvera::ui::apply_main_default_table(*this, default_table::S4, combo_handlers, skip);
        calvera::ui::apply_default_cells(*this, default_table::Zterm);
        for (TStringGrid* copy : {ZgridCirRL, ZgridTrnRS, ZgridTrnRL})
            for (int c = 0; c < std::min(copy->ColCount(), ZgridCirRS->ColCount()); ++c)
                for (int r = 0; r < std::min(copy->RowCount(), ZgridCirRS->RowCount()); ++r)
                    copy->SetCells(c, r, ZgridCirRS->Cells(c, r));
        calvera::ui::apply_main_default_table(*this, default_table::I5, combo_handlers, skip);
        // The matching grids: row 1 the numbers 1 … n after "1G", row 2 the built-in second row;
        // the second grid copies the first as far as its columns go.
        for (int c = 0; c < Zgrid->ColCount(); ++c) Zgrid->SetCells(c, 1, format_value(static_cast<long double>(c + 1), 3, false, ""));
        Zgrid->SetCells(0, 1, "1G");
        const char* const second_row[] = {"2G", "200", "250", "450", "600"};
        for (int c = 0; c < std::min(Zgrid->ColCount(), 5); ++c) Zgrid->SetCells(c, 2, second_row[c]);
        for (int c = 0; c < std::min(ZTgrid->ColCount(), Zgrid->ColCount()); ++c)
            for (int r = 1; r <= 2; ++r) ZTgrid->SetCells(c, r, Zgrid->Cells(c, r));
        calvera::ui::apply_main_default_table(*this, default_table::I6, combo_handlers, skip);
        DrawActive->BringToFront();
        ResetDistributedTopologies(true);
        stop_zero_format = 0;
    }

    // 18-19. The program options: the built-in values, then the two option files.
    if (!keep_modes) {
        hints_enabled = 1;
        ETunits = 0;
        freq_decades = 2.0;
        embedded_windows = 0;
        set_manual_er_entries({});
        const std::optional<std::string> sonnet =
            calvera::platform::read_whole_file(settings_path(calvera::file::sonnet_options_file_name));
        int filter_type = -1;
        if (sonnet) calvera::file::read_sonnet_options_text(*sonnet, calvera::file::sonnet_settings, filter_type, row);
        remember_builtin_window_size();
        program_options o = current_program_options();
        o.manual_er.clear();
        o.embedded = o.embedded_basic = o.basic_panel = -1;
        if (read_options_file(settings_path(options_file_name), o, Screen()->DesktopWidth(), Screen()->DesktopHeight(),
                              &row)) {
            apply_program_options(o);
            if (o.filter_type >= 0) filter_type = o.filter_type;
        }
        // The window modes are switched where the window-layout file is read (ReadWindowLayout).
        options_embedded = o.embedded;
        options_embedded_basic = o.embedded_basic;
        options_basic_panel = o.basic_panel;
        if (filter_type >= 0 && filter_type < FilType->Items()->Count()) FilType->SetItemIndex(filter_type);
        kept.keep_live();
        kept.clear_live();
    }

    // The length edits, filled in metres above, in the length unit; the design panel's store
    // follows the limit edits.
    const int unit = std::clamp<int>(ETunits, 0, 3);
    for (TCustomEdit* edit : {Strip_Thick, Diel_Height, Diel_Height2, Cover_Height, Suspend_Height, ETHWidval, HairExt,
                              ETHgap, WidMax, GapMax, WidMin, GapMin}) {
        if (entering && substrate_control(edit->Name())) continue;
        convert_control_length_units(edit, 0, unit);
    }
    if (!vanter_mode) {
        panel.RequireSav->SetCells(1, 4, WidMax->Text());
        panel.RequireSav->SetCells(1, 3, WidMin->Text());
        panel.RequireSav->SetCells(1, 6, GapMax->Text());
        panel.RequireSav->SetCells(1, 5, GapMin->Text());
    }
    if (control_value(HairExt) == 0) {
        static const char* const zero_texts[] = {"0 um", "0 Ft", "0 In", "0 mil"};
        HairExt->SetText(zero_texts[unit]);
    }
    // The nominal Er table: the built-in values with the manual ones merged in.
    set_manual_er_entries(manual_er_entries());

    // 20. The start-up settings file, on a design state reset from the built-in display
    // defaults (every trace of a new graph window shown). The circuit tables were put back at
    // step 7; every caller has closed the result windows, and the default tables and option
    // files since write no circuit record.
    display_defaults = builtin_display_defaults();
    reset_design_data(circuit_tables::just_put_back);
    main_target target(*this);
    if (!skip_settings_file) {
        kept.clear_live();
        if (const auto lines = calvera::file::file_lines(settings_path(calvera::file::settings_file_name))) {
            settings_loading = true;
            ETVo_Select->SetItemIndex(-1);
            ETVo_Select2->SetItemIndex(ETVo_Select->ItemIndex());
            Strip_Resis_Select->SetItemIndex(-1);
            Diel_Loss_Select->SetItemIndex(-1);
            for (int r = 1; r < MagGrid->RowCount(); ++r)
                for (int c = 0; c < std::min(2, MagGrid->ColCount()); ++c) MagGrid->SetCells(c, r, "");
            for (TStringGrid* grid : {ZgridCirRS, ZgridCirRL, ZgridTrnRS, ZgridTrnRL})
                for (int r = 1; r < std::min(grid->RowCount(), ZgridCirRS->RowCount()); ++r)
                    for (int c = 0; c < std::min(3, grid->ColCount()); ++c) grid->SetCells(c, r, "");
            // The width and gap limits are shown from the file, and from their start values
            // (no limit) where the file has no line for them.
            for (TCustomEdit* largest : {WidMax, GapMax}) largest->SetText("Inf");
            for (TCustomEdit* smallest : {WidMin, GapMin}) smallest->SetText("0");
            calvera::file::settings_reader reader(target, calvera::file::settings_reader_kind::main_window, unit, row);
            for (const std::string& line : *lines) reader.read_line(line);
            row = reader.row();
            settings_loading = false;
        }
    }

    // Closing steps: the handlers store what the controls now show.
    Zbox->Hide();
    controls_updating = 0;
    stopdb = 60;
    passf = 1.1L;
    FilImpClick(this);
    target.select_pending("HiLoPass");
    target.select_pending("StopBand");
    if (const auto it = target.pending_texts.find("ETDistribTop"); it != target.pending_texts.end() && !it->second.empty())
        SelectDistributedTopology(it->second);
    F1Change(this);
    F2Change(this);
    F3Change(this);
    StopBandClick(this);
    // The frequency axis follows the "Log" box as loaded (its click handler is held off here).
    logdef = static_cast<std::uint8_t>(Logdef->Checked());
    {
        byte_guard second(layout_updating, std::uint8_t{0});
        ETVo_SelectChange(this);
    }
    synthesis_ok = 1;
    kept.give_back();
    ResetDesign();
}
