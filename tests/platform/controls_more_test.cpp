// Grids, value-list editors, tab controls, timers, menus and file dialogs without a display.
#include "platform/controls.h"
#include "platform/forms_modal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Holds the form the tests build on and takes the platform backend away for the length of each
// test body. GoogleTest constructs the fixture before SetUp and destroys it after TearDown, so
// form itself is made and destroyed with the previous backend installed. The tests hand &form to
// their controls as owner.
class WithoutBackend : public ::testing::Test {
protected:
    void SetUp() override { previous_ = set_platform_backend(nullptr); }
    void TearDown() override { set_platform_backend(previous_); }
    TForm form{nullptr};

private:
    PlatformBackend* previous_ = nullptr;
};

// ---- string grid -------------------------------------------------------------------------

TEST_F(WithoutBackend, GridCellsStayInsideTheGrid) {
    auto* grid = new TStringGrid(&form);
    grid->SetColCount(3);
    grid->SetRowCount(50);
    // Arguments are column, then row, both from 0, so (2, 49) is the last cell of a 3 by 50 grid
    // and 3 and 50 are the first values outside.
    grid->SetCells(2, 49, "last");
    grid->SetCells(3, 0, "beyond");   // outside: nothing
    grid->SetCells(0, 50, "beyond");  // outside: nothing
    grid->SetCells(-1, 0, "before");  // outside: nothing
    EXPECT_EQ(grid->Cells(2, 49), "last");
    EXPECT_EQ(grid->Cells(3, 0), "");
    EXPECT_EQ(grid->Cells(0, 50), "");
    EXPECT_EQ(grid->Cells(-1, 0), "");
    // Shrinking discards the rows cut off, so growing back to 50 rows gives empty cells, not the
    // old text.
    grid->SetRowCount(10);
    grid->SetRowCount(50);
    EXPECT_EQ(grid->Cells(2, 49), "");  // cut off by the smaller grid
    // Column 5 does not exist: its width reads as 0, and setting it must not add columns, hence
    // the count of 3 below.
    EXPECT_EQ(grid->ColWidths(5), 0);
    grid->SetColWidths(5, 10);  // outside: nothing
    EXPECT_EQ(grid->ColCount(), 3);
}

TEST_F(WithoutBackend, GridCellUnderAPoint) {
    auto* grid = new TStringGrid(&form);
    grid->SetColCount(3);
    grid->SetRowCount(4);
    grid->SetDefaultRowHeight(20);
    grid->SetColWidths(0, 30);
    grid->SetColWidths(1, 40);
    grid->SetColWidths(2, 50);
    int col = 0, row = 0;
    // Column 0 spans x 0..30 (with its grid line), column 1 31..71, column 2 72..122.
    grid->MouseToCell(0, 0, col, row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    // The last pixel of cell (0, 0): a row takes 20 pixels and a grid line, so row 0 spans y
    // 0..20, and a point on the line belongs to the cell before it.
    grid->MouseToCell(30, 20, col, row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    grid->MouseToCell(31, 21, col, row);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    // The last pixel of the grid: 31 + 41 + 51 - 1 = 122 across and 4 x 21 - 1 = 83 down.
    grid->MouseToCell(122, 83, col, row);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 3);
    // One pixel right of the last column. y = 10 lies in row 0, yet both results become -1: a
    // point is in a cell or in none.
    grid->MouseToCell(123, 10, col, row);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
    // The rectangle leaves out the grid lines: left 31, top 2 x 21 = 42, then the plain 40 by 20
    // cell, with right and bottom exclusive.
    EXPECT_EQ(grid->CellRect(1, 2), (TRect{31, 42, 71, 62}));
}

TEST_F(WithoutBackend, GridUserEditRunsOnSetEditTextOnce) {
    auto* grid = new TStringGrid(&form);
    std::string log;
    // Appending to the log, not overwriting it, lets a second run of the handler show up in the
    // comparison.
    grid->OnSetEditText = [&](TObject*, int c, int r, const std::string& v) {
        log += std::to_string(c) + "," + std::to_string(r) + "=" + v + ";";
    };
    grid->edit_from_view(1, 2, "4.7k");
    EXPECT_EQ(log, "1,2=4.7k;");
    EXPECT_EQ(grid->Cells(1, 2), "4.7k");
    grid->edit_from_view(9, 9, "x");  // outside: nothing
    EXPECT_EQ(log, "1,2=4.7k;");
}

// ---- value-list editor -------------------------------------------------------------------

TEST_F(WithoutBackend, ValueListRowsAndCells) {
    // Row 0 holds the title captions and data rows start at 1. The last argument of InsertRow
    // chooses the end (true) or the front (false), so "Order", inserted second, becomes row 1 and
    // "Passband Ripple" row 2.
    auto* v = new TValueListEditor(&form);
    v->TitleCaptions()->SetStrings(0, "General Requirements");
    v->InsertRow("Passband Ripple", "0.1 dB", true);
    v->InsertRow("Order", "5", false);
    EXPECT_EQ(v->RowCount(), 3);
    EXPECT_EQ(v->Cells(0, 0), "General Requirements");
    EXPECT_EQ(v->Cells(0, 1), "Order");
    EXPECT_EQ(v->Cells(1, 2), "0.1 dB");
    EXPECT_EQ(v->Keys(2), "Passband Ripple");
    // The key is stored as "Order": lookup by key ignores case.
    EXPECT_EQ(v->Values("order"), "5");
    int row = 0;
    ASSERT_TRUE(v->FindRow("Passband Ripple", row));
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(v->FindRow("Missing", row));
    v->SetCells(1, 2, "0.5 dB");
    // The string list has no title row, so grid row 2 is string 1, kept as key=value.
    EXPECT_EQ(v->Strings()->Strings(1), "Passband Ripple=0.5 dB");
    v->SetCells(2, 1, "x");  // outside: nothing
    v->SetCells(1, 3, "x");
    EXPECT_EQ(v->Cells(2, 1), "");
    EXPECT_EQ(v->RowCount(), 3);
    v->DeleteRow(0);  // the title row is not a data row
    v->DeleteRow(3);
    EXPECT_EQ(v->RowCount(), 3);
    v->DeleteRow(1);
    EXPECT_EQ(v->Keys(1), "Passband Ripple");
}

// ---- tab control -------------------------------------------------------------------------

TEST_F(WithoutBackend, TabIndexFromCodeRunsNothingUserChoiceRunsOnChange) {
    auto* tabs = new TTabControl(&form);
    EXPECT_EQ(tabs->TabIndex(), -1);
    tabs->Tabs()->Add("Topology");
    // The first tab added to an empty control becomes the selected one without a call to
    // SetTabIndex.
    EXPECT_EQ(tabs->TabIndex(), 0);
    tabs->Tabs()->Add("Parasitics");
    int runs = 0;
    tabs->OnChange = [&](TObject*) { ++runs; };
    tabs->SetTabIndex(1);
    EXPECT_EQ(runs, 0);
    tabs->tab_from_view(0);
    EXPECT_EQ(runs, 1);
    tabs->tab_from_view(0);  // the selected tab again
    EXPECT_EQ(runs, 1);
    // An index with no tab clears the selection; it is not clamped to the last tab.
    tabs->SetTabIndex(7);
    EXPECT_EQ(tabs->TabIndex(), -1);
    tabs->SetTabIndex(1);
    // Deleting the selected tab 1 leaves tab 0 selected, so the index does not point past the end.
    tabs->Tabs()->Delete(1);
    EXPECT_EQ(tabs->TabIndex(), 0);
    tabs->Tabs()->Clear();
    EXPECT_EQ(tabs->TabIndex(), -1);
}

// ---- timer -------------------------------------------------------------------------------

TEST_F(WithoutBackend, TimerTicksOnlyWhileEnabled) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    EXPECT_FALSE(timer.Running());  // no event loop to count down
    // Tick is called by hand here; it runs the handler though Running is false, because it depends
    // on the enabled state alone.
    timer.Tick();
    EXPECT_EQ(ticks, 1);
    timer.SetEnabled(false);
    timer.Tick();
    EXPECT_EQ(ticks, 1);
}

// ---- menus -------------------------------------------------------------------------------

TEST_F(WithoutBackend, MenuItemsInsertRemoveAndClick) {
    TMainMenu menu(nullptr);
    auto* file = new TMenuItem(&form);
    file->SetCaption("&File");
    menu.Items()->Add(file);
    auto* open = new TMenuItem(&form);
    open->SetCaption("&Open");
    open->SetShortCut(ShortCut('O', ssCtrl));
    auto* exit = new TMenuItem(&form);
    exit->SetCaption("E&xit");
    auto* separator = new TMenuItem(&form);
    separator->SetCaption("-");
    file->Add(open);
    file->Add(exit);
    file->Insert(1, separator);
    EXPECT_EQ(file->Count(), 3);
    EXPECT_EQ(file->Items(1), separator);
    EXPECT_TRUE(separator->IsLine());
    // The separator inserted at 1 pushed this item from 1 to 2.
    EXPECT_EQ(exit->MenuIndex(), 2);
    // The key code sits in the low bits and Ctrl adds 0x4000: 0x4000 + 0x4F = 0x404F.
    EXPECT_EQ(open->ShortCut(), 0x4000 + 'O');
    // The item hangs under file, not directly under the menu, so its menu is found through its
    // parents.
    EXPECT_EQ(exit->menu(), &menu);
    EXPECT_THROW(file->Insert(5, new TMenuItem(&form)), std::out_of_range);
    EXPECT_THROW(open->Add(file), std::invalid_argument);  // a cycle

    // Counting starts after the menu is built. The 2 expected below are the Remove and the delete;
    // the click adds none, and Clear runs after the check.
    int changes = 0;
    menu.on_change = [&] { ++changes; };
    int clicks = 0;
    exit->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, exit);
        ++clicks;
    };
    exit->Click();
    EXPECT_EQ(clicks, 1);
    file->Remove(separator);  // taken out, still alive
    EXPECT_EQ(file->Count(), 2);
    EXPECT_EQ(separator->Parent(), nullptr);
    delete exit;  // leaves its menu
    EXPECT_EQ(file->Count(), 1);
    EXPECT_EQ(changes, 2);
    file->Clear();
    EXPECT_EQ(file->Count(), 0);
}

TEST_F(WithoutBackend, MenuBarTakesItsHeightFromTheClientArea) {
    form.SetBorderStyle(bsSingle);
    form.SetClientHeight(300);
    TMainMenu menu(nullptr);
    form.SetMenu(&menu);
    // The outer height stays fixed when a menu is attached, so the client area gives up the room;
    // 28 is the rest of the frame's height for this border style.
    EXPECT_EQ(form.ClientHeight(), 300 - MainMenuHeight);
    EXPECT_EQ(form.Height() - form.ClientHeight(), 28 + MainMenuHeight);
    // Gives the height back, and detaches the local menu, which is destroyed before the form.
    form.SetMenu(nullptr);
    EXPECT_EQ(form.ClientHeight(), 300);
}

TEST_F(WithoutBackend, PopupMenuRunsOnPopupAndRecordsItsControl) {
    TPopupMenu menu(nullptr);
    auto* grid = new TStringGrid(&form);
    grid->SetPopupMenu(&menu);
    int popups = 0;
    menu.OnPopup = [&](TObject*) { ++popups; };
    grid->context_menu_from_view(10, 20);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu.PopupComponent(), grid);
    // Deleting the control must clear the menu's record of it, or PopupComponent would return a
    // dangling pointer.
    delete grid;
    EXPECT_EQ(menu.PopupComponent(), nullptr);
}

// ---- file dialogs ------------------------------------------------------------------------

TEST_F(WithoutBackend, FileDialogWithoutPersonOrScriptIsCancelled) {
    TOpenDialog dialog(nullptr);
    dialog.SetFileName("keep.ftr");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "keep.ftr");
}

// One filter text and what its parse must give; the two last_ fields are not compared when count
// is 0.
struct FilterCase {
    const char* text;
    std::size_t count;
    const char* last_name;
    const char* last_patterns;
};

class FileFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FileFilters, SplitAtBars) {
    const auto filters = parse_file_filter(GetParam().text);
    ASSERT_EQ(filters.size(), GetParam().count);
    // back() on an empty vector is undefined.
    if (filters.empty()) return;
    EXPECT_EQ(filters.back().name, GetParam().last_name);
    EXPECT_EQ(filters.back().patterns, GetParam().last_patterns);
}

// Names and patterns come in pairs, so a name with no patterns after it is dropped:
// "A|*.a|Dangling" gives one filter. The index names the cases because GoogleTest allows no
// punctuation in test names.
INSTANTIATE_TEST_SUITE_P(
    Texts, FileFilters,
    ::testing::Values(FilterCase{"Filter Files (*.ftr)|*.ftr|All Files (*.*)|*.*", 2, "All Files (*.*)", "*.*"},
                      FilterCase{"Text (*.txt;*.csv)|*.txt;*.csv", 1, "Text (*.txt;*.csv)", "*.txt;*.csv"},
                      FilterCase{"", 0, "", ""}, FilterCase{"Dangling name", 0, "", ""},
                      FilterCase{"A|*.a|Dangling", 1, "A", "*.a"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// What the file dialog lists: a name that already shows its patterns is not given them twice
// ("Filter Files (*.ftr) (*.ftr)").
TEST(FileFilterLabel, PatternsShownOnce) {
    // Blanks and semicolons between patterns count as equal, so "(*.txt *.csv)" already shows
    // "*.txt;*.csv". "Old (*.ftr)" shows a different pattern from "*.dat", so the real one is
    // added.
    const struct {
        FileFilter f;
        const char* label;
    } cases[] = {
        {{"Filter Files (*.ftr)", "*.ftr"}, "Filter Files (*.ftr)"},
        {{"All Files (*.*)", "*.*"}, "All Files (*.*)"},
        {{"Text (*.txt;*.csv)", "*.txt;*.csv"}, "Text (*.txt;*.csv)"},
        {{"Text (*.txt *.csv)", "*.txt;*.csv"}, "Text (*.txt *.csv)"},
        {{"S Parameter", "*.s1p"}, "S Parameter (*.s1p)"},
        {{"Text", "*.txt;*.csv"}, "Text (*.txt *.csv)"},
        {{"Old (*.ftr)", "*.dat"}, "Old (*.ftr) (*.dat)"},
    };
    for (const auto& k : cases) EXPECT_EQ(file_filter_label(k.f), k.label) << k.f.name;
}

TEST(SuggestedFileName, TheDefaultExtensionIsShownWithTheProposal) {
    // The extension is added when the last part of the path has none: the dot in "/home/a.b/cir1"
    // belongs to a directory, while "x.s2p" keeps its own. An empty name stays empty.
    const struct {
        const char* name;
        const char* ext;
        const char* shown;
    } cases[] = {
        {"cir3", "cir", "cir3.cir"},     {"data1", "dat", "data1.dat"}, {"Filter1.ftr", "ftr", "Filter1.ftr"},
        {"Filter1", "", "Filter1"},      {"", "cir", ""},               {"/home/a.b/cir1", "cir", "/home/a.b/cir1.cir"},
        {"/home/a/x.s2p", "cir", "/home/a/x.s2p"},
    };
    for (const auto& k : cases) EXPECT_EQ(suggested_file_name(k.name, k.ext), k.shown) << k.name;
}

TEST_F(WithoutBackend, ModalScriptCountsUnexpectedForms) {
    // The script must exist before ShowModal. With nothing planned for "Limits", the call still
    // returns, with the form closed, counted and recorded by name.
    ModalScript script;
    TForm dialog(nullptr);
    dialog.SetName("Limits");
    dialog.ShowModal();
    EXPECT_EQ(script.unexpected(), 1);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(script.seen(), std::vector<std::string>{"Limits"});
}

}  // namespace
