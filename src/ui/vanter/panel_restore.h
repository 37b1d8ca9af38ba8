#pragma once
// Bringing the design panel back after File → Open: a design saved while the panel was shown
// reopens inside it, with its topology choices, its requirement editor and its view, instead of
// as loose result windows.
class TMain;

namespace calvera::file {
struct design_read_state;
}

namespace calvera::ui {

// The last step of reopening a design's windows. Nothing happens unless the file carried the
// panel flag. A design the panel cannot hold (diplexers, several bands) stays in the advanced
// layout, and the message strip says so. Otherwise the main window switches to the panel (unless
// it shows it already), the topology lists are rebuilt for the loaded design and the saved
// topologies selected by their texts, the panel is updated without designing again, and the
// window of the loaded implementation becomes the panel's view: hidden while the panel draws
// it, the other result windows of the branch closed or hidden.
void restore_vanter_panel(TMain& main, const calvera::file::design_read_state& state);

}  // namespace calvera::ui
