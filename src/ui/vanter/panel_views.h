#pragma once
// The design panel's views: the design run and the embedded views that fill the panel update's
// hooks (ui/vanter/panel_links.h), and what the panel's other code asks of them.
class TImage;

namespace calvera::ui {

// Points the panel update's hooks at the design run and the views (main window set-up).
void install_vanter_views();
// Empties a view's paint box: the view shows no circuit.
void blank_view(TImage* box);
// The implementation the main window's flags choose, first set in the order 0 lumped,
// 1 distributed, 2 active, 3 switched capacitor, 4 digital; -1 none.
int current_implementation();
// True while the view window of the current implementation is being copied into the panel:
// the panel update then stands still.
bool view_window_mirroring();

}  // namespace calvera::ui
