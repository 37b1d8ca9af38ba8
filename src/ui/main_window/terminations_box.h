#pragma once
// The complex terminations box of a form with the shared control set (the main window and the
// settings dialog): "Define Source" / "Define Load" show one of its four tables.
#include "ui/main_window/control_set.h"

namespace calvera::ui {

// The four tables of the box.
enum class termination_table { lumped_source, lumped_load, line_source, line_load };

// Shows the box on one table (its definition, compensation and order with it, the others
// hidden) and caption; the resistance edit of a "Real" definition opens with the plain
// resistor's value. False, with the box hidden, when that table was already on show (a second
// press closes the box). The caller then runs its definition handler and refreshes.
bool open_termination_table(ControlSet& c, termination_table table);

// After the definition handler: the resistance edit shows for a "Real" definition only.
void show_real_termination_edit(ControlSet& c, termination_table table);

}  // namespace calvera::ui
