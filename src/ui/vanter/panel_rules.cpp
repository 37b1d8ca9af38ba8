/*
 * Carries the panel's entries over to the main window by running lists of named control writes.
 * The main path is apply_panel_rules: it checks the requirement rows, copies them, resets the
 * lumped options, then reads the chosen topology from the panel's list and maps it. Every plan
 * goes through run_write_plan, whose setters and handlers can change shared design state, so the
 * order of the steps matters. A refusal or failure part way ends the run with false and leaves the
 * writes already made in place.
 */
#include "ui/vanter/panel_rules.h"

#include <exception>
#include <stdexcept>

#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/vanter/vanter_panel.h"
#include "vanter/requirements.h"
#include "vanter/topology_mappings.h"

namespace calvera::ui {

namespace v = calvera::vanter;

namespace {

// The cast gives null both for a name the form lacks and for a control of another type, so one
// test covers both. Inside apply_panel_rules the exception ends up in its catch block.
template <class T>
T* control(TComponent& form, const std::string& name) {
    auto* c = dynamic_cast<T*>(form.FindComponent(name));
    if (!c) throw std::logic_error("the panel writes a control the window does not hold: " + name);
    return c;
}

// Grid row 0 is skipped, so indexes shift by one: an editor with RowCount 3 gives two pairs, and
// element 1 is grid row 2.
v::requirement_rows rows_of(const TValueListEditor* editor) {
    v::requirement_rows rows;
    for (int r = 1; r < editor->RowCount(); ++r) rows.push_back({editor->Cells(0, r), editor->Cells(1, r)});
    return rows;
}

void fill_current_list(TVanterBasic& panel, v::implementation impl) {
    switch (impl) {
        case v::implementation::lumped: panel.FillLumpedTopologies(); break;
        case v::implementation::distributed: panel.FillDistributedTopologies(); break;
        case v::implementation::active: panel.FillActiveTopologies(); break;
        case v::implementation::switched_cap: panel.FillSwitchedCapTopologies(); break;
        case v::implementation::digital: panel.FillDigitalTopologies(); break;
        case v::implementation::none: break;
    }
}

// The mapping of the chosen topology onto the main window; false when it was refused.
bool map_topology(TMain& main, TVanterBasic& panel, const v::design_choice& d) {
    // The plan starts empty. With no implementation it stays empty, nothing is found missing,
    // nothing is written and the result is true.
    v::write_plan plan;
    switch (d.impl) {
        case v::implementation::lumped: plan = v::lumped_mapping(selected_text(panel.TopoCirSelect), d); break;
        case v::implementation::distributed:
            plan = v::distributed_mapping(selected_text(panel.TopoTrnSelect), d, panel.BandPassRequire->Cells(1, 1));
            break;
        case v::implementation::active:
            plan = v::active_mapping(selected_text(panel.TopoActSelect), is_checked_and_visible(panel.Anofirst),
                                     main.ActType->Items()->Count());
            break;
        case v::implementation::switched_cap:
            // A hidden group counts as no selection: -1 is passed whatever index it still holds.
            plan = v::switched_cap_mapping(panel.TopoSwtSelect->Visible() ? panel.TopoSwtSelect->ItemIndex() : -1,
                                           is_checked_and_visible(panel.SwParallel));
            break;
        case v::implementation::digital:
            plan = v::digital_mapping(selected_text(panel.TopoDigSelect), panel.FIRtaps->Text());
            break;
        case v::implementation::none: break;
    }
    // A topology the main window's list does not offer would leave the class without a
    // remembered topology and design with none: refuse it and keep what is there.
    const std::string missing = missing_combo_item(main, plan);
    // Tested before the plan runs, so a refusal leaves none of the topology's writes behind, not
    // even those placed ahead of the missing item.
    if (!missing.empty()) {
        show_notice("Error!", "The Topology \"" + missing + "\" is Not Available Here",
                    "Choose Another Topology and Try Again");
        return false;
    }
    run_write_plan(main, panel, plan);
    return true;
}

}  // namespace

TValueListEditor* class_editor(TVanterBasic& panel, v::filter_class cls) {
    switch (cls) {
        case v::filter_class::low_pass: return panel.LowPassRequire;
        case v::filter_class::high_pass: return panel.HighPassRequire;
        case v::filter_class::band_pass: return panel.BandPassRequire;
        case v::filter_class::band_stop: return panel.BandStopRequire;
        case v::filter_class::none: break;
    }
    return nullptr;
}

void run_write_plan(TComponent& form, TVanterBasic& panel, const v::write_plan& plan) {
    for (const v::control_write& w : plan) {
        switch (w.kind) {
            case v::write_kind::text: control<TCustomEdit>(form, w.control)->SetText(w.text); break;
            case v::write_kind::check: control<TCheckBox>(form, w.control)->SetChecked(w.value != 0); break;
            case v::write_kind::item: control<TRadioGroup>(form, w.control)->SetItemIndex(w.value); break;
            // The text decides and the value is the fallback. With value 0, a text found at index
            // 2 selects 2 and a text not found selects 0; with value -1, a text not found leaves
            // the group as it is.
            case v::write_kind::item_text: {
                auto* group = control<TRadioGroup>(form, w.control);
                int index = index_of_text(group, w.text);
                if (index < 0) index = w.value;
                if (index >= 0) group->SetItemIndex(index);
                break;
            }
            // Setting the index a group already has raises no click, so in that case the handler
            // is called directly. The click thus follows either way, while a text the group lacks
            // skips the write.
            case v::write_kind::item_click: {
                auto* group = control<TRadioGroup>(form, w.control);
                const int index = index_of_text(group, w.text);
                if (index < 0) break;
                if (group->ItemIndex() != index)
                    group->SetItemIndex(index);
                else if (group->OnClick)
                    group->OnClick(group);
                break;
            }
            // A text the list lacks gives index -1, which clears the selection and still runs the
            // change handler. map_topology prevents this by calling missing_combo_item first.
            case v::write_kind::combo_text: {
                auto* combo = control<TComboBox>(form, w.control);
                combo->SetItemIndex(index_of_text(combo, w.text));
                if (combo->OnChange) combo->OnChange(combo);
                break;
            }
            // The one kind of write looked up on the panel instead of on the form.
            case v::write_kind::panel_enable: control<TControl>(panel, w.control)->SetEnabled(w.value != 0); break;
        }
    }
}

// Only reads: it can be called on a plan before deciding to run it. A combo name the form lacks
// still throws.
std::string missing_combo_item(TComponent& form, const v::write_plan& plan) {
    for (const v::control_write& w : plan)
        if (w.kind == v::write_kind::combo_text && index_of_text(control<TComboBox>(form, w.control), w.text) < 0)
            return w.text;
    return {};
}

bool apply_panel_rules(TVanterBasic& panel) {
    if (panel.InSettingsDialog || !vanter_mode || controls_updating || layout_updating || design_loading || !Main)
        return false;
    TMain& main = *Main;
    // The choice is read again after the copy and once more after the mapping, because the
    // handlers run by those writes may change it. This first reading serves only the check and the
    // copy.
    const v::design_choice before = panel.current_choice();
    TValueListEditor* editor = class_editor(panel, before.cls);
    if (!editor) return false;
    byte_guard automatic(auto_update, std::uint8_t{0});
    try {
        // The requirements: checked before anything is copied.
        const v::requirement_rows general = rows_of(panel.Requirements);
        const v::requirement_rows class_rows = rows_of(editor);
        // A fault returns before the first write, so the main window keeps its former values.
        if (const auto fault = v::requirement_fault(general, class_rows, before.cls)) {
            show_notice(v::fault_title, fault->message, fault->remedy);
            return false;
        }
        v::copy_inputs in;
        in.itype = before.itype;
        in.cls = before.cls;
        in.impl = before.impl;
        in.lumped_topology = selected_text(panel.TopoCirSelect);
        in.reads_hertz = lhz != 0;
        in.reads_centre = cenfreq != 0;
        run_write_plan(main, panel, v::requirement_copy_plan(general, class_rows, in));
        // The four values are read after the requirement copy has run, so this plan works from
        // what the copy and its handlers left in the controls.
        if (before.impl == v::implementation::active)
            run_write_plan(main, panel,
                           v::ideal_part_plan(control_value(main.Crshunt), control_value(main.Cqadef),
                                              control_value(main.Ogain), control_value(main.Obw)));
        // The lumped options back to neutral; the mapping sets again what it needs.
        run_write_plan(main, panel, v::lumped_defaults(general.size() >= 2 ? general[1].value : std::string()));

        // The list of the current implementation, then the mapping of its choice.
        const v::design_choice d = panel.current_choice();
        // Has to come before the mapping, which takes the topology from the text selected in this
        // list.
        if (v::update_rebuilds_list(d, panel.current_snapshot())) fill_current_list(panel, d.impl);
        // On a refusal the requirements stay copied but no snapshot is recorded, so the next
        // update still compares with the old one.
        if (!map_topology(main, panel, d)) return false;
        // The refresh after the update brings the list up to date and records its snapshot.
        const v::design_choice after = panel.current_choice();
        // Filled without asking update_rebuilds_list. The snapshot is taken after the fill, so
        // that it describes the list now shown.
        fill_current_list(panel, after.impl);
        panel.RecordListSnapshot();
        panel.ShowCurrentChoices();
        return true;
    } catch (const std::exception&) {
        // The code is set before the report is made. Returning false makes update_steps stop
        // before the graph range, the design run and the views.
        ifailpont = 8858072;
        report_significant_error();
        return false;
    }
}

}  // namespace calvera::ui
