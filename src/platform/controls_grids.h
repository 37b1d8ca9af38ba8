// Grids: the string grid and the value-list editor. Setting cells from code runs nothing;
// a user's edit of a cell sets it and runs OnSetEditText.
#pragma once

#include "platform/controls_base.h"
#include "platform/controls_strings.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TComponent* owner);

    int ColCount() const { return col_count_; }
    void SetColCount(int v);
    int RowCount() const { return row_count_; }
    void SetRowCount(int v);
    int FixedCols() const { return fixed_cols_; }
    void SetFixedCols(int v);
    int FixedRows() const { return fixed_rows_; }
    void SetFixedRows(int v);

    // Reading a cell outside the grid gives ""; writing one outside the grid does nothing.
    // Cells cut off by a smaller ColCount or RowCount are gone.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

    int DefaultColWidth() const { return default_col_width_; }
    void SetDefaultColWidth(int v);
    int DefaultRowHeight() const { return default_row_height_; }
    void SetDefaultRowHeight(int v);
    // Widths and heights of columns and rows outside the grid read as 0; setting them does nothing.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return 1; }

    // The current cell.
    int Col() const { return col_; }
    void SetCol(int v);
    int Row() const { return row_; }
    void SetRow(int v);
    // Whether the user may edit cells.
    bool Editing() const { return editing_; }
    void SetEditing(bool v);

    // The cell under a client point (-1, -1 when none), and a cell's client rectangle.
    void MouseToCell(int x, int y, int& col, int& row) const;
    TRect CellRect(int col, int row) const;

    TSetEditEvent OnSetEditText;

    // A user's edit of a cell through the mirror.
    void edit_from_view(int col, int row, const std::string& text);
    void select_from_view(int col, int row);

private:
    void resize_tracks();
    bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < col_count_ && row < row_count_; }

    int col_count_ = 5;
    int row_count_ = 5;
    int fixed_cols_ = 1;
    int fixed_rows_ = 1;
    int default_col_width_ = 64;
    int default_row_height_ = 24;
    std::vector<int> col_widths_;
    std::vector<int> row_heights_;
    std::map<std::pair<int, int>, std::string> cells_;
    int col_ = 1;
    int row_ = 1;
    bool editing_ = false;
};

// A two-column grid of "key=value" lines under a title row: row 0 holds TitleCaptions,
// row r (from 1) shows Strings()->Strings(r - 1).
class TValueListEditor : public TWinControl {
public:
    explicit TValueListEditor(TComponent* owner);

    TStrings* Strings() const { return strings_.get(); }
    TStrings* TitleCaptions() const { return titles_.get(); }
    int ColCount() const { return 2; }
    int RowCount() const { return strings_->Count() + 1; }

    // Column 0 is the key, column 1 the value; row 0 the titles. Outside the editor a read
    // gives "" and a write does nothing.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);
    std::string Keys(int row) const { return Cells(0, row); }
    void SetKeys(int row, const std::string& key) { SetCells(0, row, key); }
    std::string Values(const std::string& key) const { return strings_->Values(key); }
    void SetValues(const std::string& key, const std::string& value) { strings_->SetValues(key, value); }
    // The row of a key (from 1), or false.
    bool FindRow(const std::string& key, int& row) const;
    // Adds a row before the first data row (append false) or after the last; returns its row.
    int InsertRow(const std::string& key, const std::string& value, bool append);
    // Removes a data row; rows outside 1..RowCount-1 are left alone.
    void DeleteRow(int row);

    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int DefaultRowHeight() const { return default_row_height_; }
    void SetDefaultRowHeight(int v);
    // The lines between rows are one pixel wide.
    int GridLineWidth() const { return 1; }
    int Row() const { return row_; }
    void SetRow(int v);

    TSetEditEvent OnSetEditText;

    void edit_from_view(int col, int row, const std::string& text);
    void select_from_view(int row);

private:
    void strings_changed();

    std::unique_ptr<TStrings> strings_;
    std::unique_ptr<TStrings> titles_;
    int col_widths_[2] = {150, 150};
    int default_row_height_ = 18;
    int row_ = 1;
};
