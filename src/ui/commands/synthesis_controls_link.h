#pragma once
// Points the passive ladder synthesis's, the variant run's and the matching fit's view of the
// main window (synth/synthesis_controls.h, synth/variant_synthesis.h,
// circuit/matching_controls.h) at the controls of a control set,
// and takes it away again before those controls are destroyed.
#include "ui/main_window/control_set.h"

void install_synthesis_controls(const calvera::ui::ControlSet& set);
void remove_synthesis_controls();
