// Steps of the control refresh whose controls belong to work not built yet: the one-page design
// panel. Each is a named, empty step in its place in the refresh's order, so the order stays fixed
// when that work arrives; none of them pretends a result.
#include "ui/main_window.h"

// Step 6: the implementation buttons of the one-page design panel.
void TMain::refresh_panel_buttons() {}
// Step 25: the requirement rows of the one-page design panel.
void TMain::refresh_panel_requirements() {}
// Step 29: the frequency range of the one-page design panel.
void TMain::refresh_panel_frequency_range() {}
