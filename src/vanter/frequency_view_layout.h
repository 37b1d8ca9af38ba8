#pragma once
// The layout of the design panel's frequency view: the frame at the result view's size (86 % of
// its width), the graph image and the buffer image filling it, the text-data box down to 15
// pixels above the bottom with its memo and four buttons, the command buttons in one row and the
// option boxes right-aligned after them, with Smith, Polar and Cart on a second line.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls_types.h"

namespace calvera::vanter {

struct frequency_view_inputs {
    int view_width = 0, view_height = 0;
    int button_height = 0, button_width = 0, button_gap = 0;  // H, W, G of the result windows
    int base_width = 0;                                        // B: the unit width of the option boxes
    // The controls as they stand before the layout: place and size by name ("DataBox", "DataText",
    // "PrintDat", "Base", "delay", "dB", "Deg", "smith", "polar", "cart", "Zgrid", ...).
    std::map<std::string, TRect> now;
    bool save_visible = true;  // "Freeze"
    bool cart_visible = false;
};

struct frequency_view_layout {
    int width = 0, height = 0;  // the frame
    // The places the layout sets, in the order of its steps (a later entry may move a control
    // again); a control it leaves alone is absent.
    std::vector<std::pair<std::string, TRect>> places;
    // The last place of a control (its place before the layout when the layout leaves it).
    TRect at(const std::string& name) const;
};

frequency_view_layout lay_out_frequency_view(const frequency_view_inputs& in);

}  // namespace calvera::vanter
