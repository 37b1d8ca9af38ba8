/*
 * Copies the state of the window's controls into a flat list and writes it back by walking the
 * same control table again. The list stores no names: a value belongs to a control purely by its
 * position among the held, non-null controls. Both walks must therefore skip the same controls, so
 * a snapshot fits a set in which the same controls are present as when it was taken.
 */
#include "ui/main_window/entry_snapshot.h"

#include <type_traits>

namespace calvera::ui {

namespace {

using value = entry_snapshot::value;

// Runs f on every control of the table, in table order.
template <class F>
void each_table_control(const ControlSet& set, F&& f) {
#define CONTROL(kind, name, parent, caption, hint, items, value, options) f(set.name);
#include "ui/main_window/control_set.inc"
#undef CONTROL
}

// The stage of give_back at which a kind of control is set; -1 for the kinds not held.
template <class C>
constexpr int stage_of() {
    if constexpr (std::is_same_v<C, TRadioGroup>) return 0;
    if constexpr (std::is_same_v<C, TComboBox>) return 1;
    if constexpr (std::is_same_v<C, TCheckBox>) return 2;
    if constexpr (std::is_same_v<C, TEdit>) return 3;
    if constexpr (std::is_same_v<C, TStringGrid>) return 4;
    return -1;
}
// One more than the highest stage_of result; a kind given stage 5 without raising this would be
// read but not written back.
constexpr int stages = 5;

value read(const TRadioGroup& c) { return c.ItemIndex(); }
value read(const TComboBox& c) { return c.Text(); }
value read(const TCheckBox& c) { return c.Checked(); }
value read(const TEdit& c) { return c.Text(); }
value read(const TStringGrid& c) {
    entry_snapshot::grid_cells g{c.ColCount(), c.RowCount(), {}};
    for (int r = 0; r < g.rows; ++r)
        for (int col = 0; col < g.cols; ++col) g.cells.push_back(c.Cells(col, r));
    return g;
}

// Each setter only where the value differs: a setter given the value a control holds may still
// run its handler.
void write(TRadioGroup& c, const value& v) {
    if (c.ItemIndex() != std::get<int>(v)) c.SetItemIndex(std::get<int>(v));
}
void write(TComboBox& c, const value& v) {
    if (c.Text() != std::get<std::string>(v)) c.SetText(std::get<std::string>(v));
}
void write(TCheckBox& c, const value& v) {
    if (c.Checked() != std::get<bool>(v)) c.SetChecked(std::get<bool>(v));
}
void write(TEdit& c, const value& v) {
    if (c.Text() != std::get<std::string>(v)) c.SetText(std::get<std::string>(v));
}
void write(TStringGrid& c, const value& v) {
    const auto& g = std::get<entry_snapshot::grid_cells>(v);
    // The size goes first so that the loops below address a grid of the stored shape; k then
    // follows the row-by-row order in which read filled the cells.
    if (c.ColCount() != g.cols) c.SetColCount(g.cols);
    if (c.RowCount() != g.rows) c.SetRowCount(g.rows);
    std::size_t k = 0;
    for (int r = 0; r < g.rows; ++r)
        for (int col = 0; col < g.cols; ++col, ++k)
            if (c.Cells(col, r) != g.cells[k]) c.SetCells(col, r, g.cells[k]);
}

}  // namespace

entry_snapshot entry_snapshot::of(const ControlSet& set) {
    entry_snapshot s;
    each_table_control(set, [&](auto* c) {
        using C = std::remove_cv_t<std::remove_pointer_t<decltype(c)>>;
        // Decided at compile time, because read has no overload for the kinds at stage -1.
        if constexpr (stage_of<C>() >= 0)
            if (c != nullptr) s.values_.push_back(read(*c));
    });
    return s;
}

void entry_snapshot::give_back(ControlSet& set) const {
    for (int pass = 0; pass < 2; ++pass)
        for (int stage = 0; stage < stages; ++stage) {
            std::size_t i = 0;
            each_table_control(set, [&](auto* c) {
                using C = std::remove_cv_t<std::remove_pointer_t<decltype(c)>>;
                if constexpr (stage_of<C>() >= 0) {
                    if (c == nullptr || i >= values_.size()) return;
                    if (stage_of<C>() == stage) write(*c, values_[i]);
                    // Counts controls of every held kind, not just this stage's: with an edit
                    // first and a check box second, stage 2 passes the edit, reaches i = 1 and
                    // gives the check box values_[1].
                    ++i;
                }
            });
        }
}

}  // namespace calvera::ui
