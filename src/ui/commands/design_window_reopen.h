#pragma once
// The windows a design file brings back: the last stage of opening a design, which puts the
// circuit windows' records the loop staged into the design's tables and reopens the lumped
// circuit windows and the transfer-function and pole-zero windows at their saved sizes and
// places, floating or embedded; and what the save command reads of those windows.
#include <array>
#include <vector>

#include "file/design_file.h"
#include "file/design_reader.h"

class TCustomForm;
class TCirDraw;
class TMain;

namespace calvera::ui {

// The embedded-window top correction, one pair: a window's top as the design file keeps it
// (embedded: counted from the main window's outer top, below the mask panel and the frame;
// floating: its own top), and back.
int stored_top(const TCustomForm& form);
int embedded_top(int stored);

// A window's place as the design file keeps it.
calvera::file::transfer_window_place stored_place(const TCustomForm& form);

// Copies the circuits of a lumped window (its base circuit and the six records of every view it
// has built) into the design's tables of slot `slot` (1 … 8; any other slot does nothing).
void store_lumped_window_circuits(TCirDraw& window, int slot);

// The lumped windows 1 … 8 as the save writes them; the circuits of every shown window are
// stored into the tables of its slot first.
std::array<calvera::file::lumped_window_save, 9> lumped_windows_for_saving();

// The distributed windows 1 … 8 as the save writes them: each shown window's five circuits,
// option block, caption and place. The circuits are the window's own: the result is read while
// the windows stay open.
std::array<calvera::file::line_window_save, 9> line_windows_for_saving();

// The active and switched-capacitor windows as the save writes them, by slot: a shown window, or
// in the panel mode the current topology's window of the implementation in use.
std::array<calvera::file::active_window_save, calvera::file::active_window_save_slots> active_windows_for_saving();

// The response windows of the circuit windows on screen as the save writes them.
std::vector<calvera::file::response_window_record> response_windows_for_saving();

// Shows a reopened window at its saved place: height and width above 0 give the size and the
// place (embedded: a child of the main window with the stored top corrected, kept at least 200
// pixels inside the embedding area; floating: kept at least 200 pixels on the desktop), any
// other saved size the next cascade place. The window is shown without painting and painted once
// in place.
void show_at_saved_place(TCustomForm& window, const calvera::file::saved_geometry& place);

// The records of a loaded design brought up to date: the circuit window's G(s) given the design's
// terminations, the upgrades of files from older versions and the completion of the lumped slots
// in their order, and the one-page panel's requirement row of older files.
void bring_records_up_to_date(TMain& main, const calvera::file::design_read_state& state);

// The reopen stage of opening a design: the staged circuit records and option blocks into the
// design, brought up to date as above, then the G(s) and G(z) windows, the lumped circuit windows (none when `cir[1]` is a
// diplexer), the s-plane and z-plane windows. The bytes it raises come back on every way out.
void reopen_saved_windows(TMain& main, const calvera::file::design_read_state& state);

}  // namespace calvera::ui
