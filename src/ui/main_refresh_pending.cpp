// Steps of the control refresh whose controls or handlers belong to work not built yet: the
// line (distributed) page and the complex-termination box, the matching panel, the one-page
// design panel, and the specification handlers the refresh runs. Each is a named, empty step in
// its place in the refresh's order, so the order stays fixed when that work arrives; none of them
// pretends a result.
#include "ui/main_window.h"

// Step 5: the line page's dielectric caption and its source-offset analysis box.
void TMain::refresh_line_frame() {}
// Step 6: the implementation buttons of the one-page design panel.
void TMain::refresh_panel_buttons() {}
// Step 14: line page, first block (element orientation, response buttons, sequencing,
// substrate selectors, gap limits).
void TMain::refresh_line_page_first() {}
// Step 22: line page, second block and the complex-termination box.
void TMain::refresh_line_page_second() {}
// Step 24: the line page's aliasing values and the runs of its handlers.
void TMain::refresh_line_aliasing() {}
// Step 24: the resonator impedance, aliasing and optimisation options of the line page.
void TMain::refresh_line_page_third() {}
// Step 25: the requirement rows of the one-page design panel.
void TMain::refresh_panel_requirements() {}
// Step 28: the line page's aliasing frequency.
void TMain::refresh_line_null_frequency() {}
// Step 29: the frequency range of the one-page design panel.
void TMain::refresh_panel_frequency_range() {}
// Step 26: the matching panel.
void TMain::RefreshMatchingPanel() {}
