#pragma once
// Points the active synthesis's view of the main window (active/active_synthesis_controls.h) at
// the active and switched-capacitor options of a control set, and takes it away again before
// those controls are destroyed.
#include "ui/main_window/control_set.h"

void install_active_controls(const calvera::ui::ControlSet& set);
void remove_active_controls();
