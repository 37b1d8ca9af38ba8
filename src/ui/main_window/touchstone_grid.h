#pragma once
// Loading a one-port Touchstone file into one of the matching panel's termination grids.

class TMain;
class TStringGrid;

namespace calvera::ui {

// Asks for a file with the main window's Touchstone dialog and writes its points into `grid`:
// the frequency into column 0 and the impedance, in the panel's representation, into columns
// `column` and `column` + 1 of rows 1, 2, …, as far as the grid reaches. On the passive grid
// with "Autofil Other Term." checked, the other termination of each filled row gets the "Other
// Termination Impedance" text and "0". The file's folder becomes the dialog's initial folder
// and the content of "touchdirectory.ini" in the settings folder (when that can be written).
// The grid's pop-up menu is pointed at `grid` (first row). False, changing no cell, when the
// dialog is cancelled or the file cannot be read, and, after a notice naming the line, when a
// value in it is not a finite number; true otherwise, after the design is reset twice.
bool load_touchstone_into_grid(TMain& main, TStringGrid* grid, int column);

}  // namespace calvera::ui
