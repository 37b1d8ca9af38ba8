#pragma once
// Points the prototype generators' and the specification checks' view of the main window
// (approx/main_window_controls.h) at the controls of a control set, and takes it away again
// before those controls are destroyed.
#include "ui/main_window/control_set.h"

void install_prototype_controls(const calvera::ui::ControlSet& set);
void remove_prototype_controls();
