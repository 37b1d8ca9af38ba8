#pragma once
// The panel's layout pass as pure arithmetic: from the controls' design geometry (sizes, and the
// places of the anchors that stay where the form puts them) and the current result-window size,
// the place of every control the pass moves, what it shows and hides, and the panel's own size.
// Pixels at the form's design resolution; every product is formed before its integer division.
#include <map>
#include <string>

namespace calvera::vanter {

struct box {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const box&) const = default;
};

// The size of a view frame for a result window of the given size: one window high and 86 % of
// one wide (integer division: 999 gives 859).
constexpr box view_frame_size(int result_window_width, int result_window_height) {
    return {0, 0, result_window_width * 86 / 100, result_window_height};
}

struct layout_inputs {
    // The controls' design geometry by name (labels: the size their caption takes). A name the
    // map lacks counts as an empty box at the origin.
    std::map<std::string, box> design;
    int result_window_width = 660;
    int result_window_height = 462;
    int edit_height = 18;           // the standard one-line edit height plus one
    bool in_settings_dialog = false;
    int dialog_ideal_bottom = 0;    // the settings dialog's "Continuous Filter Response" box bottom
    bool force_order_on = false;    // "Force Order" checked and visible
    bool implementation_buttons[5] = {true, true, true, true, true};  // visibility, lumped … digital
};

struct layout_result {
    std::map<std::string, box> places;    // every control the pass placed or sized
    std::map<std::string, bool> visible;  // every control the pass showed or hid
    int width = 0, height = 0;            // the panel's own size
    int topo_list_height = 0;             // the standard topology-list height
};

// The view frames, the five topology lists, their picture and memo hosts, in the order the
// pass treats them.
inline constexpr const char* view_frames[] = {"CirFrame", "TrnFrame", "ActFrame", "DigFrame", "FreqFrame"};
inline constexpr const char* topology_lists[] = {"TopoCirSelect", "TopoTrnSelect", "TopoActSelect", "TopoSwtSelect",
                                                 "TopoDigSelect"};
inline constexpr const char* implementation_buttons[] = {"BaseLumped", "BaseDistrib", "BaseActive", "BaseSwCap",
                                                         "BaseDigital"};
inline constexpr const char* class_editors[] = {"LowPassRequire", "HighPassRequire", "BandPassRequire",
                                                "BandStopRequire"};

layout_result panel_layout(const layout_inputs& in);

}  // namespace calvera::vanter
