#pragma once
// The hooks by which the panel update reaches the embedded views and the design run. Until the
// views exist the record is empty and the update skips those steps; tests put counting doubles in.
#include <functional>

class TVanterBasic;

namespace calvera::ui {

struct vanter_link_set {
    // True while the view of the current implementation is being painted into the panel: the
    // update then returns before it resets the design.
    std::function<bool(TVanterBasic&)> view_painting;
    // The views' visibility and the graph window the panel shows (before the design run).
    std::function<void(TVanterBasic&)> prepare_views;
    // The main window's command of the current implementation (full update only).
    std::function<void(TVanterBasic&)> run_design;
    // The embedded views repainted from the result windows.
    std::function<void(TVanterBasic&)> show_views;
};

inline vanter_link_set vanter_links;

}  // namespace calvera::ui
