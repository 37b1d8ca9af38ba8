#pragma once
// The panel's rules run on the main window: the requirement check and copy, the list decision
// and the topology mapping, each applied to the window's controls through their setters.
#include <string>

#include "vanter/panel_state.h"
#include "vanter/write_plan.h"

class TComponent;
class TValueListEditor;
class TVanterBasic;

namespace calvera::ui {

// The panel's requirement editor of a filter class; null for none.
TValueListEditor* class_editor(TVanterBasic& panel, calvera::vanter::filter_class cls);

// Runs a write plan on a form's controls (the main window or the settings dialog) through
// their setters, so that every changed value runs the control's own handler; a combo selection
// is followed by the combo's change handler. `panel` holds the controls of panel_enable writes.
// A name the form does not hold is a fault of the plan: std::logic_error.
void run_write_plan(TComponent& form, TVanterBasic& panel, const calvera::vanter::write_plan& plan);

// The first combo item a plan selects that its combo does not hold; "" when there is none.
std::string missing_combo_item(TComponent& form, const calvera::vanter::write_plan& plan);

// What the update does before its design run: check the requirements (a fault is shown in the
// notice box and ends the run), copy them onto the main window, put the lumped options back to
// neutral, rebuild the current topology list when the class or the side of the type changed,
// map the chosen topology, and bring the list and its snapshot up to date. Runs only on the
// main window's panel while the panel is shown and no control update is going on. Automatic
// re-synthesis stays off throughout. True when the requirements were copied and the topology
// mapped; false when a notice (or a failure report) ended the run, or it did not run.
bool apply_panel_rules(TVanterBasic& panel);

}  // namespace calvera::ui
