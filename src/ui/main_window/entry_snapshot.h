#pragma once
// What the user has set in the main window's specification and implementation controls, taken
// at one moment: each edit's text, each check box, the choice of each radio group and combo box
// and each grid cell of the control table. Given back through the controls' own setters, so
// that their handlers bring the design's values along.
#include <string>
#include <variant>
#include <vector>

#include "ui/main_window/control_set.h"

namespace calvera::ui {

class entry_snapshot {
public:
    // The values the set's controls hold now.
    static entry_snapshot of(const ControlSet& set);
    bool operator==(const entry_snapshot& other) const = default;
    // Sets each control of the set that holds another value back to this one: the choices
    // first (their handlers rebuild the pages and may rewrite edits), then the check boxes, the
    // edits and the grid cells, and all of it once more, so that a value a handler rewrote on
    // the way is set again.
    void give_back(ControlSet& set) const;

    // A grid's size and cells, row by row.
    struct grid_cells {
        int cols = 0, rows = 0;
        std::vector<std::string> cells;
        bool operator==(const grid_cells& other) const = default;
    };
    // An item index (radio group), a text (combo box, edit), a check state or a grid.
    using value = std::variant<int, std::string, bool, grid_cells>;

private:
    std::vector<value> values_;  // one a held control, in table order
};

}  // namespace calvera::ui
