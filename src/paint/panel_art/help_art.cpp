// The help column's pictures: the program's name in the logo place and the stills of the three
// videos, each a framed play mark over a sketch of its subject.
#include <algorithm>

#include "paint/panel_art/art.h"
#include "paint/panel_art/ladder_sketch.h"

namespace calvera::panel_art {

namespace {

constexpr int still_width = 141, still_height = 104;

// The frame, the subject centred inside it and the play mark over its middle.
art_picture video_still(const art_picture& drawing) {
    const art_picture subject = fitted(drawing, still_width - 8, still_height - 8, 2, 2.0);
    sketch s(still_width, still_height);
    s.fill_rect(0, 0, still_width, still_height, ink::white, ink::dark);
    s.place(subject, (still_width - subject.width) / 2, (still_height - subject.height) / 2);
    const int cx = still_width / 2, cy = still_height / 2;
    s.dot(cx, cy, 13, ink::dark);
    s.fill({{cx - 4, cy - 7}, {cx + 7, cy}, {cx - 4, cy + 7}}, ink::white, ink::white);
    return std::move(s).done();
}

}  // namespace

const std::vector<std::string>& help_picture_names() {
    static const std::vector<std::string> names = {"PellarinLogo", "VideoImage", "VideoPlint", "HairSon"};
    return names;
}

std::optional<art_picture> help_picture(const std::string& name) {
    if (name == "PellarinLogo") {
        sketch s(240, 32);
        s.centred_text(120, 2, "calvera", 24, true);
        return std::move(s).done();
    }
    if (name == "VideoImage") {
        // The design panel's subject: a filter's response.
        std::optional<art_picture> curve = button_glyph("Elliptic_Basic", still_width - 12, still_height - 12);
        return video_still(curve ? *curve : art_picture{});
    }
    if (name == "VideoPlint") return video_still(through_line("fsnsnsf"));
    if (name == "HairSon") return video_still(hairpin_sketch(still_width - 8, 3));
    return std::nullopt;
}

}  // namespace calvera::panel_art
