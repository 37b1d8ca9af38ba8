// Steps of the control refresh for the one-page design panel, in their place in the refresh's
// order: the panel's own refresh routines do the work (ui/vanter/panel_update.cpp).
#include "design/mode_flags.h"
#include "ui/main_window/main_window.h"

// Step 6: the implementation buttons of the one-page design panel are enabled.
void TMain::refresh_panel_buttons() {
    if (MainBasic) MainBasic->RefreshButtons();
}
// Step 25: the pass-band row reads attenuation or return loss as the ripple definition asks.
void TMain::refresh_panel_requirements() {
    if (MainBasic) MainBasic->RefreshPassBandRow();
}
// Step 29: the graph-range controls of the panel, while it is shown.
void TMain::refresh_panel_frequency_range() {
    if (vanter_mode && MainBasic) MainBasic->RefreshFrequencyRange();
}
