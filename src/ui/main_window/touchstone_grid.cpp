#include "ui/main_window/touchstone_grid.h"

#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "export/touchstone_reader.h"
#include "numeric/notice.h"
#include "platform/paths.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"

namespace calvera::ui {

bool load_touchstone_into_grid(TMain& main, TStringGrid* grid, int column)
{
    if (grid == nullptr || main.TouchData == nullptr || !main.TouchData->Execute()) return false;
    const std::string file = main.TouchData->FileName();
    const std::optional<std::string> text = calvera::platform::read_whole_file(file);
    if (!text) return false;
    // The grid's pop-up menu now acts on this grid, as after a right-click on its first row.
    main.GridMenuGrid = grid;
    main.GridMenuY = 0;

    // The folder memory: the whole file is the folder, without a line end.
    const std::string folder = file.find('/') == std::string::npos
                                   ? file
                                   : calvera::platform::text_before_last_separator(file);
    // A memory that cannot be written is only a convenience lost: the reading goes on.
    calvera::platform::write_file_atomically(calvera::platform::join(settings_folder, "touchdirectory.ini"), folder);
    main.TouchData->SetInitialDir(folder);

    touchstone_view view;
    view.hertz = main.RadHz->ItemIndex() == 1;
    view.zdef = main.Zdef->ItemIndex();
    view.zdef_visible = main.Zdef->Visible();
    view.xdef = main.Xdef->ItemIndex();
    std::string refusal;
    const auto rows = read_touchstone(*text, view, grid->RowCount() - 1, &refusal);
    if (!refusal.empty()) {
        show_notice("Error!", refusal, file);
        return false;
    }

    const bool autofill = grid == main.Zgrid && main.PsZautofil->Checked();
    const int other = column == 1 ? 3 : 1;
    int r = 0;
    for (const touchstone_row& row : rows) {
        ++r;
        grid->SetCells(0, r, touchstone_cell_text(row.frequency));
        if (!row.has_value) continue;
        grid->SetCells(column, r, touchstone_cell_text(row.first));
        grid->SetCells(column + 1, r, touchstone_cell_text(row.second));
        if (autofill) {
            grid->SetCells(other, r, main.ZTerm->Text());
            grid->SetCells(other + 1, r, "0");
        }
    }
    main.ResetDesign();
    main.ResetDesign();
    return true;
}

}  // namespace calvera::ui
