/*
 * Holds the cell data, track sizes and current cell of a string grid and a two-column key/value
 * editor, and tells the view which aspect changed. The string grid keeps only non-empty cells in a
 * map, with widths and heights in vectors that must match the column and row counts. The
 * value-list editor stores no cells: it splits and rebuilds the lines of a string list, whose
 * change hook refreshes the view. User input enters through the from_view methods, which use the
 * ordinary setters and then run the event.
 */
#include "platform/controls_grids.h"

#include <algorithm>

// ---- string grid -------------------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* owner) : TWinControl(owner) {
    init_color(clWindow, false);
    SetBounds(0, 0, 320, 120);
    resize_tracks();
}

// Brings everything that depends on the counts back into line, so the counts and fixed counts must
// be set before the call. Surviving tracks keep their sizes, new ones get the defaults, and cells
// outside the grid are erased.
void TStringGrid::resize_tracks() {
    col_widths_.resize(static_cast<std::size_t>(col_count_), default_col_width_);
    row_heights_.resize(static_cast<std::size_t>(row_count_), default_row_height_);
    for (auto it = cells_.begin(); it != cells_.end();) {
        it = inside(it->first.first, it->first.second) ? std::next(it) : cells_.erase(it);
    }
    // Keeps the current cell out of the fixed columns and inside the grid: going from 5 to 3
    // columns with one fixed moves column 4 to 2. The inner min keeps the lower bound from
    // exceeding the upper, as std::clamp requires.
    col_ = std::clamp(col_, std::min(fixed_cols_, col_count_ - 1), col_count_ - 1);
    row_ = std::clamp(row_, std::min(fixed_rows_, row_count_ - 1), row_count_ - 1);
}

void TStringGrid::SetColCount(int v) {
    v = std::max(v, 1);
    if (v == col_count_) return;
    col_count_ = v;
    // At least one column stays unfixed, so a single-column grid has no fixed one. Growing the
    // grid again does not bring the fixed columns back.
    fixed_cols_ = std::min(fixed_cols_, col_count_ - 1);
    resize_tracks();
    update_view(ViewProp::Cells);
}

void TStringGrid::SetRowCount(int v) {
    v = std::max(v, 1);
    if (v == row_count_) return;
    row_count_ = v;
    fixed_rows_ = std::min(fixed_rows_, row_count_ - 1);
    resize_tracks();
    update_view(ViewProp::Cells);
}

void TStringGrid::SetFixedCols(int v) {
    v = std::clamp(v, 0, col_count_ - 1);
    if (v == fixed_cols_) return;
    fixed_cols_ = v;
    // The sizes do not change here; the call pushes the current cell out of the newly fixed
    // columns, for example from column 1 to 3 when three become fixed.
    resize_tracks();
    update_view(ViewProp::Style);
}

void TStringGrid::SetFixedRows(int v) {
    v = std::clamp(v, 0, row_count_ - 1);
    if (v == fixed_rows_) return;
    fixed_rows_ = v;
    resize_tracks();
    update_view(ViewProp::Style);
}

std::string TStringGrid::Cells(int col, int row) const {
    const auto it = cells_.find({col, row});
    return it == cells_.end() ? std::string() : it->second;
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
    if (!inside(col, row)) return;
    // Empty text is stored as no entry at all, which Cells reads back as "".
    if (text.empty()) {
        if (cells_.erase({col, row}) == 0) return;
    } else {
        // A new entry starts empty and text is not, so the early return below never leaves a blank
        // entry behind.
        std::string& cell = cells_[{col, row}];
        if (cell == text) return;
        cell = text;
    }
    update_view(ViewProp::Cells);
}

void TStringGrid::SetDefaultColWidth(int v) {
    if (v < 0 || v == default_col_width_) return;
    default_col_width_ = v;
    // Overwrites widths set for single columns too, so those must be set after the default.
    std::fill(col_widths_.begin(), col_widths_.end(), v);
    update_view(ViewProp::Style);
}

void TStringGrid::SetDefaultRowHeight(int v) {
    if (v < 0 || v == default_row_height_) return;
    default_row_height_ = v;
    std::fill(row_heights_.begin(), row_heights_.end(), v);
    update_view(ViewProp::Style);
}

int TStringGrid::ColWidths(int col) const {
    return col >= 0 && col < col_count_ ? col_widths_[static_cast<std::size_t>(col)] : 0;
}

void TStringGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= col_count_ || width < 0) return;
    col_widths_[static_cast<std::size_t>(col)] = width;
    update_view(ViewProp::Style);
}

int TStringGrid::RowHeights(int row) const {
    return row >= 0 && row < row_count_ ? row_heights_[static_cast<std::size_t>(row)] : 0;
}

void TStringGrid::SetRowHeights(int row, int height) {
    if (row < 0 || row >= row_count_ || height < 0) return;
    row_heights_[static_cast<std::size_t>(row)] = height;
    update_view(ViewProp::Style);
}

void TStringGrid::SetCol(int v) {
    // Fixed or outside columns are ignored, not clamped, so the current cell stays where it was.
    if (v < fixed_cols_ || v >= col_count_ || v == col_) return;
    col_ = v;
    update_view(ViewProp::Selection);
}

void TStringGrid::SetRow(int v) {
    if (v < fixed_rows_ || v >= row_count_ || v == row_) return;
    row_ = v;
    update_view(ViewProp::Selection);
}

void TStringGrid::SetEditing(bool v) {
    if (v == editing_) return;
    editing_ = v;
    update_view(ViewProp::ReadOnly);
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
    col = -1;
    row = -1;
    // Each track is followed by a grid line of GridLineWidth pixels, which belongs to it.
    int left = 0;
    for (int c = 0; c < col_count_; ++c) {
        // With 64-pixel columns, column 0 takes x 0 to 64 and column 1 takes 65 to 129. A column
        // of width 0 still takes its one line pixel.
        const int right = left + ColWidths(c) + GridLineWidth();
        if (x >= left && x < right) {
            col = c;
            break;
        }
        left = right;
    }
    int top = 0;
    for (int r = 0; r < row_count_; ++r) {
        const int bottom = top + RowHeights(r) + GridLineWidth();
        if (y >= top && y < bottom) {
            row = r;
            break;
        }
        top = bottom;
    }
    // A point beyond the tracks on one axis counts as no cell, so callers never get half a result.
    if (col < 0 || row < 0) col = row = -1;
}

TRect TStringGrid::CellRect(int col, int row) const {
    if (!inside(col, row)) return {};
    int left = 0;
    for (int c = 0; c < col; ++c) left += ColWidths(c) + GridLineWidth();
    int top = 0;
    for (int r = 0; r < row; ++r) top += RowHeights(r) + GridLineWidth();
    // The grid line is left out, unlike in MouseToCell: at default sizes cell (1, 1) is 65, 25,
    // 129, 49.
    return {left, top, left + ColWidths(col), top + RowHeights(row)};
}

void TStringGrid::edit_from_view(int col, int row, const std::string& text) {
    if (!inside(col, row)) return;
    SetCells(col, row, text);
    if (OnSetEditText) OnSetEditText(this, col, row, text);
}

void TStringGrid::select_from_view(int col, int row) {
    // The two setters check separately: a click in a fixed column can still move the row, and
    // Click runs even if neither moves.
    SetCol(col);
    SetRow(row);
    Click();
}

// ---- value-list editor -------------------------------------------------------------------

TValueListEditor::TValueListEditor(TComponent* owner)
    : TWinControl(owner), strings_(std::make_unique<TStrings>()), titles_(std::make_unique<TStrings>()) {
    init_color(clWindow, false);
    SetBounds(0, 0, 306, 300);
    // The titles are added before the hooks are set, so filling them does not call update_view
    // during construction.
    titles_->Add("Key");
    titles_->Add("Value");
    strings_->OnChange = [this] { strings_changed(); };
    titles_->OnChange = [this] { update_view(ViewProp::Cells); };
}

std::string TValueListEditor::Cells(int col, int row) const {
    if (col < 0 || col > 1 || row < 0 || row >= RowCount()) return {};
    if (row == 0) return col < titles_->Count() ? titles_->Strings(col) : std::string();
    const std::string& line = strings_->Strings(row - 1);
    // Only the first '=' separates: "a=b=c" has key "a" and value "b=c". A line without one is all
    // key.
    const auto eq = line.find('=');
    if (col == 0) return eq == std::string::npos ? line : line.substr(0, eq);
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

void TValueListEditor::SetCells(int col, int row, const std::string& text) {
    if (col < 0 || col > 1 || row < 0 || row >= RowCount()) return;
    if (row == 0) {
        while (titles_->Count() < 2) titles_->Add("");
        titles_->SetStrings(col, text);
        return;
    }
    // The other half is read back before the line is rebuilt, and the result always has a '=':
    // giving "abc" the value "1" makes "abc=1".
    const std::string key = col == 0 ? text : Cells(0, row);
    const std::string value = col == 1 ? text : Cells(1, row);
    strings_->SetStrings(row - 1, key + "=" + value);
}

bool TValueListEditor::FindRow(const std::string& key, int& row) const {
    // List index 0 is row 1, below the titles. When the key is missing, row is left untouched.
    const int i = strings_->IndexOfName(key);
    if (i < 0) return false;
    row = i + 1;
    return true;
}

int TValueListEditor::InsertRow(const std::string& key, const std::string& value, bool append) {
    const std::string line = key + "=" + value;
    if (append) return strings_->Add(line) + 1;
    strings_->Insert(0, line);
    return 1;
}

void TValueListEditor::DeleteRow(int row) {
    if (row < 1 || row >= RowCount()) return;
    strings_->Delete(row - 1);
}

int TValueListEditor::ColWidths(int col) const { return col >= 0 && col < 2 ? col_widths_[col] : 0; }

void TValueListEditor::SetColWidths(int col, int width) {
    if (col < 0 || col > 1 || width < 0) return;
    col_widths_[col] = width;
    update_view(ViewProp::Style);
}

void TValueListEditor::SetDefaultRowHeight(int v) {
    if (v <= 0 || v == default_row_height_) return;
    default_row_height_ = v;
    update_view(ViewProp::Style);
}

void TValueListEditor::SetRow(int v) {
    if (v < 1 || v >= RowCount() || v == row_) return;
    row_ = v;
    update_view(ViewProp::Selection);
}

void TValueListEditor::strings_changed() {
    // With no lines RowCount is 1, and the inner max keeps the range valid, so row_ rests at 1
    // although no such data row exists. Otherwise a removed last row moves it up, from 3 to 2 when
    // two lines remain.
    row_ = std::clamp(row_, 1, std::max(RowCount() - 1, 1));
    update_view(ViewProp::Cells);
}

void TValueListEditor::edit_from_view(int col, int row, const std::string& text) {
    // Unlike SetCells, this refuses row 0, so users cannot edit the titles.
    if (col < 0 || col > 1 || row < 1 || row >= RowCount()) return;
    SetCells(col, row, text);
    if (OnSetEditText) OnSetEditText(this, col, row, text);
}

void TValueListEditor::select_from_view(int row) {
    SetRow(row);
    Click();
}
