#pragma once
// Small pieces the circuit windows share: the size of their button grid, their labels, the host
// information box and the release of their host-export page.
#include "platform/controls.h"

class TOrvexpage;

namespace circuit_windows {

// The size of one grid button: the main window's hidden template button "S. Wid", else 52 x 17.
void grid_button_size(int& w, int& h);
// The program's row height, 18 before the main window has set it.
int standard_height();
// A label of the form on `parent` (the form itself when null).
TLabel* make_label(TForm* form, TWinControl* parent, const char* name, const char* caption);
// The "Tavik Information" box shown under `above`.
void show_information_box(TGroupBox* box, const TControl* above);
// Closes the window's host-export page and releases it unless it is a permanent form; a failure
// while doing so is swallowed. The reference is empty afterwards in every case.
void release_export_page(TRef<TOrvexpage>& page);

}  // namespace circuit_windows
