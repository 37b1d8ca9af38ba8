#pragma once
// Small services of the design-file reader: the header state the record readers consult, record
// keys, the renumbering of dielectric materials stored by older files, and keeping a reopened
// window on the desktop.
#include <string>
#include <string_view>

#include "platform/controls_types.h"

class TCustomForm;
class TScreen;

namespace calvera::file {

// What the reader knows of the file it reads: whether the product header line ("Calvera=13.3")
// was read, and its version cut toward zero (0 until the header is read).
struct design_read_context {
    bool header_seen = false;
    int header_version = 0;

    // The file stores dielectric materials by the older 15-entry list: a header below version
    // 12, or no header and a version below 6 (that is, every file without a header).
    bool old_dielectric_list() const {
        return header_seen ? header_version < 12 : header_version < 6;
    }
};

// The context of a file this program writes.
inline constexpr design_read_context current_file_context{true, 13};

// The key of a record field: the prefix followed directly by the name ("trn" and "Ersel" give
// "trnErsel"), cut to 199 bytes (never inside a UTF-8 character).
std::string make_record_key(std::string_view prefix, std::string_view name);

// The current index of a dielectric material that an older file stored by the older list (which
// had Quartz at 13 and neither RT/Duroid 5870 nor 6006): 6→7, 7→10, 8→11, 9→12, 10→13, 11→14,
// 12→15, 13→6, 14→16; every other index, negative ones included, is returned unchanged.
int remap_dielectric_index(int stored);

// A window's place moved so that at least 200 pixels of it stay on the desktop both ways: top
// first held at or above the desktop's bottom less 200, then at or below the desktop's top less
// the window's height plus 200 (which wins when the two cross); then left the same way.
struct desktop_place {
    int top = 0;
    int left = 0;
};
desktop_place place_on_desktop(const TRect& window, const TRect& desktop);

// Moves the form by place_on_desktop over the screen's desktop (all monitors), writing its Top
// and then its Left through the form's own setters.
void keep_form_on_desktop(TCustomForm& form, const TScreen& screen);

}  // namespace calvera::file
