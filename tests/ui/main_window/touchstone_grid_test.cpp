// Touchstone files loaded into the matching panel's grids through the main window's dialog.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "numeric/notice.h"
#include "platform/forms_modal.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/touchstone_grid.h"
#include "../ui_test_support.h"

namespace {

// Each test writes a small Touchstone file into the test's own folder, scripts the file dialog's
// answer and calls load_touchstone_into_grid with a grid and the column that takes the first
// impedance value. The outcome is read back from the grid cells, the notices and the saved folder
// setting. The script has to exist before the load, which takes its path from it. Row 0 is the
// heading, so the first point of a file goes to row 1.
class TouchstoneGridTest : public PermanentFormsTest {
protected:
    // The base class goes first, then the forms that set Main. A fatal assertion here keeps the
    // test body from running, so no test dereferences a null Main.
    void SetUp() override
    {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        ASSERT_NE(Main, nullptr);
    }
    std::string write_file(const char* name, const std::string& text) const
    {
        const std::string path = (dir_ / name).string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is used. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string read_settings(const char* name) const
    {
        // A file that does not exist reads as an empty string, the same as an empty one.
        std::ifstream in(settings_file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(TouchstoneGridTest, FillsFrequencyAndImpedanceAndRemembersTheFolder)
{
    // A reflection of 0.5 at angle 0 in 50 ohms is 50 * (1 + 0.5) / (1 - 0.5) = 150 ohms, with no
    // imaginary part.
    const std::string path = write_file("load.s1p", "! one point\n# GHZ S MA R 50\n1 0.5 0\n");
    Main->RadHz->SetItemIndex(1);
    Main->Zdef->SetItemIndex(1);
    Main->Zgrid->SetCells(3, 2, "keep");
    FileDialogScript script;
    script.choose(path);
    EXPECT_TRUE(calvera::ui::load_touchstone_into_grid(*Main, Main->Zgrid, 3));
    EXPECT_EQ(Main->Zgrid->Cells(0, 1), "1 G");
    EXPECT_EQ(Main->Zgrid->Cells(3, 1), "150 ");
    EXPECT_EQ(Main->Zgrid->Cells(4, 1), "0");
    // The file has one point, so row 2 must keep its text.
    EXPECT_EQ(Main->Zgrid->Cells(3, 2), "keep");
    EXPECT_EQ(read_settings("touchdirectory.ini"), dir_.string());
    EXPECT_EQ(Main->TouchData->InitialDir(), dir_.string());
    // The grid's pop-up menu acts on the loaded grid, from its first row.
    EXPECT_EQ(Main->GridMenuGrid, Main->Zgrid);
    EXPECT_EQ(Main->GridMenuY, 0);
}

TEST_F(TouchstoneGridTest, ValueThatIsNotANumberRefusesTheFileWithANotice)
{
    const std::string path = write_file("bad.z1p", "# HZ Z RI\n1 5 6\n2 nan 6\n");
    Main->ZTgrid->SetCells(1, 1, "old");
    FileDialogScript script;
    script.choose(path);
    RecordingNoticeSink sink;
    EXPECT_FALSE(calvera::ui::load_touchstone_into_grid(*Main, Main->ZTgrid, 1));
    EXPECT_EQ(Main->ZTgrid->Cells(1, 1), "old");
    ASSERT_EQ(sink.notices.size(), 1u);
    // A result of 0 from rfind at position 0 means the notice starts with this text.
    EXPECT_EQ(sink.notices[0].line1.rfind("Line 3 ", 0), 0u) << sink.notices[0].line1;
    EXPECT_EQ(sink.notices[0].line2, path);
}

TEST_F(TouchstoneGridTest, AutofillWritesTheOtherTermination)
{
    const std::string path = write_file("src.z1p", "# HZ Z RI \n100 30 40\n200 0 0\n");
    // An empty grid (the start-up fills its first two rows with an example).
    for (int r = 1; r < Main->Zgrid->RowCount(); ++r)
        for (int c = 0; c < Main->Zgrid->ColCount(); ++c) Main->Zgrid->SetCells(c, r, "");
    Main->RadHz->SetItemIndex(1);
    Main->Zdef->SetItemIndex(1);
    // The file fills columns 1 and 2, and autofill puts the 75 ohms of ZTerm with a zero imaginary
    // part in columns 3 and 4.
    Main->PsZautofil->SetChecked(true);
    Main->ZTerm->SetText("75");
    FileDialogScript script;
    script.choose(path);
    EXPECT_TRUE(calvera::ui::load_touchstone_into_grid(*Main, Main->Zgrid, 1));
    EXPECT_EQ(Main->Zgrid->Cells(1, 1), "30 ");
    EXPECT_EQ(Main->Zgrid->Cells(2, 1), "40 ");
    EXPECT_EQ(Main->Zgrid->Cells(3, 1), "75");
    EXPECT_EQ(Main->Zgrid->Cells(4, 1), "0");
    // A point of two zero values: its frequency only, no autofill.
    EXPECT_EQ(Main->Zgrid->Cells(0, 2), "200 ");
    EXPECT_EQ(Main->Zgrid->Cells(1, 2), "");
    EXPECT_EQ(Main->Zgrid->Cells(3, 2), "");
}

TEST_F(TouchstoneGridTest, CancelledOrUnreadableChangesNothing)
{
    Main->ZTgrid->SetCells(0, 1, "old");
    {
        // Each script has its own block, so the first is gone before the second is set up.
        FileDialogScript script;
        script.cancel();
        EXPECT_FALSE(calvera::ui::load_touchstone_into_grid(*Main, Main->ZTgrid, 1));
    }
    {
        FileDialogScript script;
        script.choose((dir_ / "missing.s1p").string());
        EXPECT_FALSE(calvera::ui::load_touchstone_into_grid(*Main, Main->ZTgrid, 1));
    }
    EXPECT_EQ(Main->ZTgrid->Cells(0, 1), "old");
    EXPECT_EQ(read_settings("touchdirectory.ini"), "");
}

TEST_F(TouchstoneGridTest, PointsStopAtTheLastRowOfTheGrid)
{
    std::string text = "# HZ Z RI \n";
    // Point i lands in row i, so the last row holds frequency rows - 1. The 300 points must
    // outnumber the data rows for the cut-off to be tested.
    for (int i = 1; i <= 300; ++i) text += std::to_string(i) + " 50 0\n";
    const std::string path = write_file("many.z1p", text);
    Main->RadHz->SetItemIndex(1);
    const int rows = Main->ZTgrid->RowCount();
    FileDialogScript script;
    script.choose(path);
    EXPECT_TRUE(calvera::ui::load_touchstone_into_grid(*Main, Main->ZTgrid, 1));
    EXPECT_EQ(Main->ZTgrid->Cells(0, rows - 1), std::to_string(rows - 1) + " ");
}

}  // namespace
