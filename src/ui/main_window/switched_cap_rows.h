#pragma once
// The rows of the switched-capacitor design box in and out of FIR mode. Out of FIR mode every
// control sits where the control table puts it. In FIR mode the implementation choice and the
// spread box are hidden (an FIR design is always built as the cascade, and the spread search
// runs over the transformations an FIR design does not use), and the fifteen-item FIR list takes
// the room of the transformation choice and of the gain row: the capacitance and rate rows move
// up into the implementation choice's place, "Absorb 1st Orders" goes below them in the left
// column, and the gain edit moves beside the capacitance edit, at the spread box's left, keeping
// its label's distance. The right column beside the rate row then holds "Optimize Option".
#include "platform/controls_types.h"
#include "ui/main_window/control_set.h"

namespace calvera::ui {

// Places the rows for FIR mode or out of it. gain_home is the gain edit's place out of FIR mode
// as the caller remembered it at its first run.
void place_switched_cap_rows(ControlSet& set, bool fir, TPoint gain_home);

}  // namespace calvera::ui
