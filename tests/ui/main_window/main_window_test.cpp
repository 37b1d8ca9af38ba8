// The main window's start: the permanent forms in their order, the state its creation leaves,
// the window-layout file, the message strip and the hint switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "file/colour_file.h"
#include "file/layout_file.h"
#include "host/connection.h"
#include "host/export_state.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "ui/host_export/host_link.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/program.h"
#include "../ui_test_support.h"

namespace fs = std::filesystem;

namespace {

// The four permanent forms, built with test services and destroyed after each test.
class MainWindowTest : public PermanentFormsTest {
protected:
    // Tests that need settings files or a command line in place set them up before this call,
    // because the main window reads them while it is being created.
    void create() { create_permanent_forms(); }
    // Binary mode keeps each "\n" a single byte on every platform, so a file holds exactly the
    // text given. An existing file is replaced, and the temporary stream closes at the end of the
    // statement, so the text is on disk before the forms are created.
    void write_settings_file(const char* name, const std::string& text) const {
        std::ofstream(settings_file(name), std::ios::binary) << text;
    }
};

}  // namespace

TEST_F(MainWindowTest, PermanentFormsAreCreatedInTheirOrderAndStayHidden) {
    create();
    ASSERT_NE(Main, nullptr);
    ASSERT_NE(graphics, nullptr);
    ASSERT_NE(AddZeros, nullptr);
    ASSERT_NE(Initialize, nullptr);
    // The first form created has become the application's main form, so Main has to stay first in
    // the order.
    EXPECT_EQ(Application()->MainForm(), Main);
    // The application owns them in creation order.
    std::vector<std::string> order;
    for (int i = 0; i < Application()->ComponentCount(); ++i) order.push_back(Application()->Components(i)->Name());
    const std::vector<std::string> expected{"Main", "graphics", "AddZeros", "Initialize"};
    // The last four entries are taken by iterator arithmetic below, which needs at least four
    // components.
    ASSERT_GE(order.size(), expected.size());
    // Comparing the tail lets the application own other components created before the forms.
    EXPECT_EQ(std::vector<std::string>(order.end() - 4, order.end()), expected);
    for (TCustomForm* f : std::initializer_list<TCustomForm*>{Main, graphics, AddZeros, Initialize}) {
        EXPECT_FALSE(f->Visible()) << f->Name();
        EXPECT_TRUE(is_permanent_form(f));
    }
    EXPECT_EQ(graphics->Caption(), "Monitor Graph");
    EXPECT_EQ(graphics->ClientWidth(), 688);
    EXPECT_EQ(graphics->ClientHeight(), 453);
}

// Every save dialog proposes a name of its own type: the default extension is set and its
// first file type names it; the data dialog's third type is CSV (refused without the CSV
// option).
TEST_F(MainWindowTest, SaveDialogsKnowTheirFileTypes) {
    create();
    const struct {
        const TOpenDialog* dialog;
        const char* ext;
        const char* first_patterns;
    } cases[] = {
        {Main->SaveDial, "ftr", "*.ftr"},          {Main->SaveData, "dat", "*.dat"},
        {Main->SaveCir, "cir", "*.cir"},           {Main->SaveVec, "dat", "*.dat"},
        {Main->SonnetExportDialog, "son", "*.son"}, {Main->DxfExportDialog, "dxf", "*.dxf"},
    };
    for (const auto& k : cases) {
        ASSERT_NE(k.dialog, nullptr);
        EXPECT_EQ(k.dialog->DefaultExt(), k.ext) << k.dialog->Name();
        const std::vector<FileFilter> filters = k.dialog->Filters();
        // front() and back() need at least one filter, so an empty list ends the test here.
        ASSERT_FALSE(filters.empty()) << k.dialog->Name();
        EXPECT_EQ(filters.front().patterns, k.first_patterns) << k.dialog->Name();
        // The catch-all type closes each list, so a type added later belongs before it.
        EXPECT_EQ(filters.back().patterns, "*.*") << k.dialog->Name();
    }
    const std::vector<FileFilter> data = Main->SaveData->Filters();
    // The CSV type is read by index 2, which needs three entries.
    ASSERT_GE(data.size(), 3u);
    EXPECT_EQ(data[2].patterns, "*.csv");
}

TEST_F(MainWindowTest, CreationLeavesTheStartUpState) {
    create();
    // Guards: refreshes allowed again, the start-up still under way.
    EXPECT_EQ(controls_updating, 0);
    // These counters and flags are globals, not members of the form, so a value left over from an
    // earlier test would show up here too.
    EXPECT_EQ(refresh_hold, 0);
    EXPECT_EQ(startup_pending, 0);
    // This guard stays up after creation and is still up after finish_startup(); the first
    // activation lowers it.
    EXPECT_EQ(layout_updating, 1);
    // Unlike the layout guard, this one is lowered by finish_startup() itself.
    EXPECT_EQ(design_busy, 1);
    EXPECT_EQ(auto_update, 0);
    EXPECT_EQ(vanter_mode, 0);
    EXPECT_EQ(embedded_windows, 0);
    EXPECT_EQ(painting_suspended, 0);
    // The flag is raised by finish_startup(), so a paint that comes earlier does not run the
    // one-time refresh.
    EXPECT_FALSE(Main->first_paint_pending);
    EXPECT_EQ(ifailpont, 0);
    // Notices pop up only while the creation runs.
    EXPECT_EQ(popup_notices, 0);
    EXPECT_EQ(keep_popup_notices, 0);
    // Texts.
    EXPECT_EQ(version_text, "13.3");
    EXPECT_EQ(version_full_text, "13.3.1");
    EXPECT_EQ(version_year, "2012");
    EXPECT_EQ(Main->product_title, "Pellarin Filter 13.3.1");
    // Geometry from the design positions.
    EXPECT_EQ(Main->Left(), 0);
    EXPECT_EQ(Main->Top(), 0);
    // The sum is 775, and the client width has to match it exactly.
    EXPECT_EQ(Main->design_client_width, 493 + 278 + 4);
    EXPECT_EQ(Main->ClientWidth(), Main->design_client_width);
    // The sum is 267, the height the window returns to when the message strip is taken away.
    EXPECT_EQ(Main->design_client_height, 201 + 60 + 6);
    EXPECT_EQ(Main->ClientHeight(), Main->design_client_height);
    // The sum is 301, so showing the strip makes a normal window 34 pixels taller than its design
    // height of 267.
    EXPECT_EQ(Main->error_client_height, 261 + 36 + 4);
    EXPECT_EQ(Main->panel_mask_height, Main->DigBox->Top() + Main->DigBox->Height() + 5);
    EXPECT_EQ(row_height, 18);
    EXPECT_EQ(default_window_width, 660);
    EXPECT_EQ(default_window_height, 462);
    EXPECT_EQ(freq_points, 500);
    EXPECT_EQ(time_points, 300);
    EXPECT_EQ(reduced_points, 100);
    EXPECT_EQ(cascade_step, 20);
    EXPECT_GE(cascade_count, 4);
    EXPECT_LE(cascade_count, 18);
    // Never shown.
    EXPECT_FALSE(Main->print->Visible());
    EXPECT_FALSE(Main->HelpVideos1->Visible());
    EXPECT_FALSE(Main->Examples1->Visible());
    // Folders: the settings folder is the services' one; the examples beside the program.
    EXPECT_EQ(settings_folder, services_.folders.settings);
    EXPECT_EQ(examples_folder, services_.folders.program + "Examples");
    EXPECT_EQ(Main->OpenDial->InitialDir(), services_.folders.documents);
    EXPECT_EQ(Main->ExampleDial->InitialDir(), examples_folder);
    // The dialog has to be registered under its own name for the lookup to find it. The cast gives
    // both sides the same pointer type for the comparison.
    EXPECT_EQ(Main->FindComponent("PrintDialog1"), static_cast<TComponent*>(Main->PrintDialog1));
    // The nominal dielectric constants head the working list.
    EXPECT_EQ(er_table_count, er_nominal_count);
    EXPECT_DOUBLE_EQ(er_table[0], 2.2);
    // The values run from 2.2 in slot 0 to 12.9 in slot 16; slot 17 holds zero.
    EXPECT_DOUBLE_EQ(er_table[16], 12.9);
    EXPECT_DOUBLE_EQ(er_table[17], 0.0);
}

TEST_F(MainWindowTest, ImplementationAndTypeListsAreRefilled) {
    create();
    const std::vector<std::string> impl{"Lumped", "Distrib", "Active", "SwCap", "Digital"};
    // The loop below indexes five strings, so a wrong count has to end the test first.
    ASSERT_EQ(Main->FilImp->Items()->Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Main->FilImp->Items()->Strings(i), impl[i]);
    EXPECT_EQ(Main->FilImp->Columns(), 5);
    // Right-aligned with the parts button, its width scaled by the item count.
    const int right = Main->Parts1But->Left() + Main->Parts1But->Width();
    EXPECT_EQ(Main->FilImp->Left() + Main->FilImp->Width(), right);
    // The arithmetic is integer and runs left to right, with the division last. A span of 200
    // pixels, the 6 included, gives 200 * 5 * 57 / 128 = 57000 / 128 = 445. Dividing earlier would
    // lose more to truncation and miss the expected width.
    EXPECT_EQ(Main->FilImp->Width(), (right - Main->StopBand->Left() + 6) * 5 * 57 / 128);
    ASSERT_EQ(Main->FilType->Items()->Count(), 12);
    EXPECT_EQ(Main->FilType->Items()->Strings(9), "Raised Cos");
    // Refilling a list can drop its selection, so the chosen entry is checked as well as the
    // strings.
    EXPECT_EQ(Main->FilType->ItemIndex(), 2);
}

TEST_F(MainWindowTest, PanelsAreStackedWhereTheirBoxesAre) {
    create();
    // These boxes take turns in one place, so each has to start at the corner of Ideal. The
    // explicit list type is needed because the pointers have different classes and no common type
    // could be deduced from them.
    for (TControl* c : std::initializer_list<TControl*>{Main->DigBox, Main->Switch, Main->Active_Tabs,
                                                        Main->Passive_Tabs, Main->Trans_Tabs}) {
        EXPECT_EQ(c->Left(), Main->Ideal->Left()) << c->Name();
        EXPECT_EQ(c->Top(), Main->Ideal->Top()) << c->Name();
    }
    EXPECT_EQ(Main->Passive_Tabs->Width(), Main->Ideal->Width());
    // Integer division: with a row height of 18 the tabs are 4 pixels taller than the box.
    EXPECT_EQ(Main->Passive_Tabs->Height(), Main->Ideal->Height() + row_height / 4);
    for (TControl* page : std::initializer_list<TControl*>{Main->Pass_Set, Main->Pass_Ele, Main->Trans_Set,
                                                           Main->Trans_Sub, Main->Trans_Geo, Main->Trans_Radial,
                                                           Main->Trans_Ele, Main->Act_Set, Main->Act_Ele}) {
        // A page's position is relative to its parent, so zero puts it in the parent's top left
        // corner.
        EXPECT_EQ(page->Left(), 0) << page->Name();
        EXPECT_EQ(page->Top(), 0) << page->Name();
    }
    const TRect zbox = Main->Zbox->BoundsRect();
    EXPECT_EQ(zbox, (TRect{4, 6, 482, 261}));
    EXPECT_EQ(Main->DataBox->BoundsRect(), Main->FilAttBox->BoundsRect());
    EXPECT_EQ(Main->Custom->Top(), Main->HiLoBox->Top());
    EXPECT_EQ(Main->Tessaly->Height(), Main->FilType->Height());
    // The matching grids' columns: all but the last (width - 20) / count - 2 wide.
    const int w = Main->Zgrid->Width();
    EXPECT_EQ(Main->Zgrid->ColCount(), 5);
    EXPECT_EQ(Main->Zgrid->ColWidths(0), (w - 20) / 5 - 2);
    // The last column takes the remainder of the division. For w = 303 the step is 283 / 5 = 56,
    // so four columns are 54 wide and the last is 303 - 224 - 28 = 51. The five then add up to
    // 267, which is w - 36; that sum holds for any w.
    EXPECT_EQ(Main->Zgrid->ColWidths(4), w - 4 * ((w - 20) / 5) - 28);
    EXPECT_EQ(Main->ZTgrid->ColCount(), 3);
    // Both grids start at the same corner.
    EXPECT_EQ(Main->ZTgrid->Left(), Main->Zgrid->Left());
    EXPECT_EQ(Main->ZTgrid->Top(), Main->Zgrid->Top());
}

TEST_F(MainWindowTest, FinishingTheStartUpArmsTheFirstPaint) {
    create();
    // The start-up ends in stages: this call releases the design guard and arms the first paint,
    // the activation releases the layout guard, and the paint uses up the armed flag. The checks
    // between the calls pin down which step does what.
    finish_startup();
    EXPECT_TRUE(Main->first_paint_pending);
    EXPECT_EQ(layout_updating, 1);
    EXPECT_EQ(design_busy, 0);
    EXPECT_TRUE(Application()->ShowHint());
    // The first activation ends the start-up; the first paint runs the one-time refresh.
    Main->FormActivate(Main);
    EXPECT_EQ(layout_updating, 0);
    EXPECT_EQ(design_busy, 0);
    Main->FormPaint(Main);
    EXPECT_FALSE(Main->first_paint_pending);
}

TEST_F(MainWindowTest, PaintDoesNothingWhileControlsAreRewritten) {
    create();
    finish_startup();
    // Stands for a paint that arrives while control values are being rewritten.
    controls_updating = 1;
    Main->FormPaint(Main);
    // The flag has to survive the skipped paint, or the one-time refresh would be lost.
    EXPECT_TRUE(Main->first_paint_pending);
    // The guard is a global that outlives the forms, so it is put back before they are destroyed
    // and before the next test.
    controls_updating = 0;
}

// ---- window-layout file ----

TEST_F(MainWindowTest, LayoutFileIsWrittenAtCloseAndRestoredAtTheNextStart) {
    create();
    finish_startup();
    // The window has to be visible, because closing a hidden one writes no layout file.
    Main->Show();
    // The two coordinates differ so that a swap of left and top would show.
    Main->SetBounds(120, 80, Main->Width(), Main->Height());
    Main->embedded_client_width = 1000;
    Main->embedded_client_height = 700;
    Main->Close();
    std::ifstream in(settings_file("pos.ini"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string expected = "80\n120\n" + std::to_string(Main->ClientHeight()) + "\n" +
                                 std::to_string(Main->ClientWidth()) + "\n700\n1000\n1\n0\n0\n0\n0\n0\n";
    EXPECT_EQ(text, expected);

    // The forms go but the settings folder stays, so the second creation reads the file the first
    // one wrote.
    destroy_forms();
    create();
    EXPECT_EQ(Main->Left(), 120);
    EXPECT_EQ(Main->Top(), 80);
    EXPECT_EQ(Main->embedded_client_width, 1000);
    EXPECT_EQ(Main->embedded_client_height, 700);
    EXPECT_EQ(Main->WindowState(), wsNormal);
    EXPECT_EQ(Main->ClientWidth(), Main->design_client_width);
}

// Saves killed before their rename leave their temporaries in the settings folder; the next
// start clears them and keeps the user's own files there.
TEST_F(MainWindowTest, StartClearsTheTemporariesOfKilledSaves) {
    // Each name is a dot, the name of the target file, the marker ".calvera-tmp-" and six more
    // characters.
    const char* left[] = {".calvera.ini.calvera-tmp-q7Zk2P", ".pos.ini.calvera-tmp-000aaa"};
    for (const char* name : left) write_settings_file(name, "half a save");
    // This name also starts with ".pos.ini." but lacks the marker, so a clean-up that matched by
    // the prefix alone would delete it.
    write_settings_file(".pos.ini.backup", "the user's copy");
    create();
    for (const char* name : left) EXPECT_FALSE(fs::exists(settings_file(name))) << name;
    std::ifstream in(settings_file(".pos.ini.backup"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "the user's copy");
}

TEST_F(MainWindowTest, HiddenWindowWritesNoLayoutFile) {
    create();
    // The window was created but not shown, so it has no place worth storing, and an earlier file
    // would not be overwritten by it.
    Main->Close();
    EXPECT_FALSE(fs::exists(settings_file("pos.ini")));
}

TEST_F(MainWindowTest, StoredPlaceIsKeptOnTheDesktop) {
    write_settings_file("pos.ini", "100000\n-100000\n1\n2\n3\n4\n1\n1\n0\n0\n0\n0\n");
    create();
    const int desktop_bottom = Screen()->DesktopTop() + Screen()->DesktopHeight();
    // The top edge stops 100 pixels above the desktop's bottom: on a desktop from 0 to 1080 that
    // is 980.
    EXPECT_EQ(Main->Top(), desktop_bottom - 100);
    // The right edge stays 100 pixels inside the desktop's left edge. For a window 800 wide on a
    // desktop starting at 0, left becomes -700, so a negative position is valid here.
    EXPECT_EQ(Main->Left(), Screen()->DesktopLeft() - Main->Width() + 100);
    // State 1 (minimized) comes back as a normal window; lines 3 and 4 are not used.
    EXPECT_EQ(Main->WindowState(), wsNormal);
    EXPECT_EQ(Main->ClientWidth(), Main->design_client_width);
    // A client too small for the design panel comes back at the panel's size.
    EXPECT_EQ(Main->embedded_client_height, Main->design_client_height);
    EXPECT_EQ(Main->embedded_client_width, Main->design_client_width);
}

// Settings files copied from elsewhere or edited by hand: whatever they hold, the main window
// comes up on the desktop, at a size it can paint, in colours it can draw, and its dialogs
// start in folders that exist.
struct hostile_start {
    // Used as the test's name suffix too, so it has to be unique among the cases and made of
    // letters, digits and underscores.
    const char* name;
    const char* layout;  // pos.ini
    const char* colours;  // filtercolors.ini
    const char* folder;   // the first line of every folder memory
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// hostile_start. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const hostile_start& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from a plain test class, so the parameter comes in through the
// separate interface, which supplies GetParam() and leaves the fixture usable by the
// unparameterised tests.
class HostileStartUpFiles : public MainWindowTest, public ::testing::WithParamInterface<hostile_start> {};

TEST_P(HostileStartUpFiles, CannotStopTheStart) {
    const hostile_start& files = GetParam();
    // All files are in place before create(), since the creation is what has to cope with them.
    write_settings_file("pos.ini", files.layout);
    write_settings_file("filtercolors.ini", files.colours);
    for (const char* memory : {"cirdirectory.ini", "touchdirectory.ini", "datadirectory.ini", "vecdirectory.ini"})
        write_settings_file(memory, files.folder);
    write_settings_file("registry.ini", std::string("[HKCR\\") + std::string(5000, '\\') + "]\n@=\0\xff\n");
    create();
    Main->Show();
    Application()->ProcessMessages();  // the first paint

    const int desktop_left = Screen()->DesktopLeft();
    const int desktop_top = Screen()->DesktopTop();
    // Title bar and frame have to stay within reach: the top may not lie above the desktop, and at
    // least 100 pixels of the window have to remain inside at the bottom, left and right.
    EXPECT_GE(Main->Top(), desktop_top);
    EXPECT_LE(Main->Top(), desktop_top + Screen()->DesktopHeight() - 100);
    EXPECT_GE(Main->Left() + Main->Width(), desktop_left + 100);
    EXPECT_LE(Main->Left(), desktop_left + Screen()->DesktopWidth() - 100);
    // The desktop is the upper limit unless the design panel is larger. Without the maximum, a
    // desktop smaller than the panel would contradict the lower limits checked next.
    EXPECT_LE(Main->embedded_client_height, std::max(Main->design_client_height, Screen()->DesktopHeight()));
    EXPECT_LE(Main->embedded_client_width, std::max(Main->design_client_width, Screen()->DesktopWidth()));
    EXPECT_GE(Main->embedded_client_height, Main->design_client_height);
    EXPECT_GE(Main->embedded_client_width, Main->design_client_width);
    // A maximized window takes its size from the monitor, so the limits on a restored size are not
    // applied to it.
    if (Main->WindowState() != wsMaximized) {
        EXPECT_LE(Main->ClientHeight(), std::max(Main->design_client_height, Screen()->DesktopHeight()));
        EXPECT_LE(Main->ClientWidth(), std::max(Main->design_client_width, Screen()->DesktopWidth()));
    }
    // The palette is walked as a row of 32-bit words, so a colour added to it is covered without a
    // change here. This holds as long as the struct consists of 32-bit colours alone. The leading
    // :: selects the global Color type.
    const auto* words = reinterpret_cast<const std::int32_t*>(&design_objects().active_palette);
    for (std::size_t i = 0; i < sizeof(::Color) / sizeof(std::int32_t); ++i)
        EXPECT_TRUE(calvera::file::drawable_colour(words[i])) << "colour " << i;
    // The dialogs are cast to their common base so that one list can hold them all.
    for (const TOpenDialog* dialog : {static_cast<TOpenDialog*>(Main->OpenDial), static_cast<TOpenDialog*>(Main->SaveDial),
                                      static_cast<TOpenDialog*>(Main->DataDial), static_cast<TOpenDialog*>(Main->TouchData),
                                      static_cast<TOpenDialog*>(Main->SaveCir), static_cast<TOpenDialog*>(Main->SaveData),
                                      static_cast<TOpenDialog*>(Main->SaveVec)}) {
        // A case without a folder text has nothing to rule out, so the comparison is left out for
        // it.
        if (*files.folder != '\0') {
            EXPECT_NE(dialog->InitialDir(), files.folder) << dialog->Name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileStartUpFiles,
    ::testing::Values(
        // The two layouts that used to crash every start inside the painting of the frame.
        hostile_start{"huge_embedded_height", "0\n0\n0\n0\n16777215\n900\n2\n0\n1\n0\n0\n0\n",
                      "backcolor=16777216\nforecolor=-1\n", "/no/such/folder"},
        hostile_start{"huge_embedded_width", "0\n0\n0\n0\n700\n16777215\n2\n0\n1\n0\n0\n0\n",
                      "txtgrcolor=2147483647\n", "relative/folder"},
        hostile_start{"int_extremes",
                      "-2147483648\n2147483647\n-2147483648\n2147483647\n-2147483648\n-2147483648\n"
                      "2147483647\n-2147483648\n-7\n2147483647\n9\n0\n",
                      "backgrcolor=-99999999999999\n=\n==\n", ""},
        hostile_start{"maximized_embedded", "99999\n-99999\n1\n1\n99999999\n99999999\n2\n2\n1\n1\n1\n0\n",
                      "cur1grcolor=-16777216\n", "/proc/self/fd/0"}),
    [](const ::testing::TestParamInfo<hostile_start>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ShortOrOddLayoutFileAppliesWhatItHas) {
    // Two lines only: the first is a valid top, the second no number, and the remaining ten are
    // absent.
    write_settings_file("pos.ini", "40\nabc\n");
    create();
    EXPECT_EQ(Main->Top(), 40);
    EXPECT_EQ(Main->Left(), 0);  // "abc" reads as 0
    // An absent embedded size falls back to a multiple of the design size, in integer arithmetic:
    // 267 * 7 / 2 = 934 high and 775 * 4 / 3 = 1033 wide. An absent line is thus treated
    // differently from a stored size that is too small, which comes back at the design size.
    EXPECT_EQ(Main->embedded_client_height, Main->design_client_height * 7 / 2);
    EXPECT_EQ(Main->embedded_client_width, Main->design_client_width * 4 / 3);
}

// A stored panel mode opens the design panel at the end of the window's creation.
TEST_F(MainWindowTest, StoredPanelModeStartsInTheDesignPanel) {
    write_settings_file("pos.ini", "10\n10\n0\n0\n0\n0\n1\n0\n0\n0\n0\n1\n");
    create();
    EXPECT_EQ(vanter_mode, 1);
    EXPECT_TRUE(Main->MainBasic->Visible());
    EXPECT_EQ(Main->VanterPanel->Caption(), "&Advanced");
    // The margin on the right equals the one on the left, so the panel sits centred in the client
    // area.
    EXPECT_EQ(Main->ClientWidth(), Main->MainBasic->Width() + 2 * Main->MainBasic->Left());
    EXPECT_EQ(Main->Top(), 10);  // the rest of the file applies
}

// The program options file's window modes apply where the window-layout file is silent (no
// file, or a file cut short before the mode's line); a line of the layout file, the state the
// program was left in, decides over them.
TEST_F(MainWindowTest, OptionsFileModesApplyWhereTheLayoutFileIsSilent) {
    struct mode_case {
        const char* name;
        const char* options;  // filterotpions.ini
        const char* layout;   // pos.ini; nullptr: none
        bool embedded, panel;
    };
    const mode_case cases[] = {
        {"EmbeddedWithoutLayoutFile", "embedoption=1\n", nullptr, true, false},
        {"EmbeddedWithShortLayoutFile", "embedoption=1\n", "10\n10\n", true, false},
        {"LayoutLineFloatsTheWindows", "embedoption=1\n", "10\n10\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n", false, false},
        {"LayoutLineEmbedsTheWindows", "embedoption=0\n", "10\n10\n0\n0\n0\n0\n1\n0\n1\n0\n0\n0\n", true, false},
        {"PanelWithoutLayoutFile", "lbasicpanel=1\n", nullptr, false, true},
        {"PanelLineOfTheLayoutCloses", "lbasicpanel=1\n", "10\n10\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n", false, false},
        {"PanelLineMissingFromAShortLayout", "lbasicpanel=1\n", "10\n10\n0\n0\n0\n0\n1\n0\n0\n", false, true},
        {"NoLinesNoFile", "unitoption=0\n", nullptr, false, false},
    };
    for (const mode_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A layout file from the previous case would decide over the options, so it goes first;
        // removing a file that does not exist is no error.
        fs::remove(settings_file("pos.ini"));
        write_settings_file("filterotpions.ini", c.options);
        // A null layout means no file at all, which is not the same as an empty one, and a null
        // pointer may not be turned into a std::string.
        if (c.layout != nullptr) write_settings_file("pos.ini", c.layout);
        create();
        EXPECT_EQ(embedded_windows != 0, c.embedded);
        // The mode flag and the form's own style have to agree, so both are compared with the
        // expected mode.
        EXPECT_EQ(Main->FormStyle() == fsMDIForm, c.embedded);
        EXPECT_EQ(vanter_mode != 0, c.panel);
        EXPECT_EQ(Main->MainBasic->Visible(), c.panel);
        // Each case needs a fresh start, because the files are read during creation.
        destroy_forms();
    }
}

TEST_F(MainWindowTest, MaximizedStateCoversTheMonitorAndRestoresItsSizeLater) {
    write_settings_file("pos.ini", "10\n10\n0\n0\n0\n0\n1\n2\n0\n0\n0\n0\n");
    create();
    EXPECT_EQ(Main->WindowState(), wsMaximized);
    // The normal size cannot be applied while the window is maximized, so the flag keeps it for
    // later.
    EXPECT_TRUE(Main->restore_size_pending);
}

// ---- message strip ----

TEST_F(MainWindowTest, ErrorStripShowsBelowTheBoxesAndGoesAgain) {
    create();
    finish_startup();
    // Text left in the memo shows that opening the strip empties it.
    Main->ErrorMemo->Lines()->Add("old text");
    Main->ShowErrorStrip(true);
    EXPECT_TRUE(Main->ErrorMemo->Visible());
    EXPECT_TRUE(Main->ClearError->Visible());
    EXPECT_EQ(Main->ErrorMemo->Lines()->Count(), 0);
    // The window grows from 267 to 301, which leaves the boxes above uncovered.
    EXPECT_EQ(Main->ClientHeight(), Main->error_client_height);
    EXPECT_EQ(Main->ErrorMemo->Left(), 0);
    EXPECT_EQ(Main->ErrorMemo->Width(), Main->ClientWidth());
    // Two pixels stay free below the memo: with a client height of 301 and a memo 36 high, its top
    // is 263.
    EXPECT_EQ(Main->ErrorMemo->Top(), Main->ClientHeight() - Main->ErrorMemo->Height() - 2);
    // The "X" sits at the memo's top right corner, flush with its right edge.
    EXPECT_EQ(Main->ClearError->Top(), Main->ErrorMemo->Top());
    EXPECT_EQ(Main->ClearError->Left() + Main->ClearError->Width(), Main->ErrorMemo->Left() + Main->ErrorMemo->Width());
    EXPECT_EQ(Main->ClearError->Width(), 14);
    EXPECT_EQ(Main->ClearError->Height(), 14);
    EXPECT_EQ(Main->ClearError->Caption(), "X");
    // Showing it twice leaves it empty.
    Main->ErrorMemo->Lines()->Add("Notice  line two");
    Main->ShowErrorStrip(true);
    EXPECT_EQ(Main->ErrorMemo->Lines()->Count(), 0);
    // The "X" takes it away and gives the height back.
    Main->ErrorMemo->Lines()->Add("Notice");
    // The click goes through the button's own handler, so its connection to the strip is tested as
    // well.
    Main->ClearError->Click();
    EXPECT_FALSE(Main->ErrorMemo->Visible());
    EXPECT_FALSE(Main->ClearError->Visible());
    EXPECT_EQ(Main->ErrorMemo->Lines()->Count(), 0);
    // The height has to return to the design value exactly, or each show and hide would leave the
    // window a little taller.
    EXPECT_EQ(Main->ClientHeight(), Main->design_client_height);
    // The layout guard is back as it was.
    EXPECT_EQ(layout_updating, 1);
}

TEST_F(MainWindowTest, ErrorStripOfAMaximizedWindowKeepsTheWindowSize) {
    create();
    Main->SetWindowState(wsMaximized);
    // Height and memo position are taken after maximizing, so the comparison shows what the strip
    // alone changes.
    const int height = Main->ClientHeight();
    const int memo_top = Main->ErrorMemo->Top();
    Main->ShowErrorStrip(true);
    EXPECT_TRUE(Main->ErrorMemo->Visible());
    EXPECT_EQ(Main->ClientHeight(), height);
    // A maximized window cannot grow, so the strip appears where the memo already is instead of
    // being moved below the boxes.
    EXPECT_EQ(Main->ErrorMemo->Top(), memo_top);
    EXPECT_EQ(Main->ClearError->Top(), memo_top);
}

TEST_F(MainWindowTest, ClearMenusHideTheStripAndTheMemoRecordsRightClicks) {
    create();
    Main->ShowErrorStrip(true);
    // The item is fetched by index 0 below, so the menu has to hold it.
    ASSERT_EQ(Main->MemoMenu->Items()->Count(), 1);
    EXPECT_EQ(Main->MemoMenu->Items()->Items(0)->Caption(), "Clear");
    Main->MemoMenu->Items()->Items(0)->Click();
    EXPECT_FALSE(Main->ErrorMemo->Visible());
    for (TPopupMenu* menu : Main->PopupMenus) {
        ASSERT_EQ(menu->Items()->Count(), 1);
        // The previous click hid the strip, so it is shown again for each menu; otherwise the
        // check after the click would pass without the menu doing anything.
        Main->ShowErrorStrip(true);
        menu->Items()->Items(0)->Click();
        EXPECT_FALSE(Main->ErrorMemo->Visible()) << menu->Name();
    }
    EXPECT_EQ(Main->ErrorMemo->PopupMenu(), nullptr);
    // A left click has to leave the stored position at zero. The x of 5 and the y of 17 differ, so
    // the right click after it also proves that y is the one recorded.
    Main->ErrorMemoMouseDown(Main->ErrorMemo, mbLeft, 0, 5, 17);
    EXPECT_EQ(Main->GridMenuY, 0);
    Main->ErrorMemoMouseDown(Main->ErrorMemo, mbRight, 0, 5, 17);
    EXPECT_EQ(Main->GridMenuY, 17);
}

// ---- hints ----

TEST_F(MainWindowTest, HintSwitchReachesEveryListedControlButNoMenuItem) {
    create();
    // On comes before off, so a switch that works in one direction only is caught.
    for (const bool on : {true, false}) {
        Main->ApplyShowHints(on);
        EXPECT_EQ(Main->MainBasic->ShowHint(), on);
        for (const char* name : main_hint_controls()) {
            // The cast yields null both for a name no component has and for a component that is
            // not a control, such as a menu item. A wrong entry in the list therefore fails with
            // its name instead of being skipped.
            const auto* c = dynamic_cast<const TControl*>(Main->FindComponent(name));
            ASSERT_NE(c, nullptr) << name;
            EXPECT_EQ(c->ShowHint(), on) << name;
        }
        // The switch reaches beyond the main window to two other permanent forms, so those have to
        // exist when it is applied.
        EXPECT_EQ(Initialize->GenResistor->ShowHint(), on);
        EXPECT_EQ(Initialize->MainBasic->ShowHint(), on);
        EXPECT_EQ(AddZeros->ShowHint(), on);
    }
    // The menu item keeps its hint text although the switch was last turned off.
    EXPECT_EQ(Main->OpenM->Hint(), "Open a file");
}

TEST_F(MainWindowTest, ExitClosesTheMainWindow) {
    create();
    finish_startup();
    // The window is shown first so that closing it writes the layout file checked below.
    Main->Show();
    Main->ExitM->Click();
    EXPECT_FALSE(Main->Visible());
    EXPECT_EQ(painting_suspended, 1);
    EXPECT_TRUE(fs::exists(settings_file("pos.ini")));
    // Closing leaves this global at 1, and it outlives the forms, so it is reset for the tests
    // that follow.
    painting_suspended = 0;
}

// ---- host instance ----

TEST_F(MainWindowTest, HostInstanceFromTheCommandLine) {
    // The command line has to be set before create(), because the creation takes the host id from
    // it.
    set_startup_command_line(calvera::parse_command_line({"-CLSID", "{00000001-0002-0003-0405-060708090A0B}"}));
    create();
    EXPECT_TRUE(Main->host_link_mode);
    EXPECT_TRUE(Main->host_instance_known);
    // The first field is the id's leading group read as hexadecimal, so "00000001" gives 1.
    EXPECT_EQ(Main->host_instance_id.data1, 1u);
    // The window and the host module have to hold the same id, as later host calls use the
    // module's copy.
    EXPECT_EQ(calvera::host::current_host_instance_id(), Main->host_instance_id);
}

TEST_F(MainWindowTest, HostClassIdConnectsTheDocumentHost) {
    set_startup_command_line(calvera::parse_command_line({"-CLSID", calvera::host::host_class_id}));
    create();
    EXPECT_TRUE(Main->host_instance_known);
    {
        // The block ends the life of the project reference before the folder is looked at.
        const calvera::host::ref<calvera::host::project> p = calvera::host::connect_orvex();
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->schematics()->add("Pellarin Filter"));
    }
    const fs::path host_folder = fs::path(services_.folders.documents) / "Pellarin" / "Host";
    EXPECT_TRUE(fs::exists(host_folder / "project.host.txt"));
    EXPECT_TRUE(fs::exists(host_folder / "Pellarin Filter.cir"));
}

TEST_F(MainWindowTest, HostLinkUsesTheProgramServicesAndStartsWithoutEmComponents) {
    // Set to true so that the check after create() proves the creation turned it off, whatever the
    // default is.
    calvera::host::host_export.use_em_components = true;
    create();
    EXPECT_FALSE(calvera::host::host_export.use_em_components);
    // The count is taken after the creation, so pauses made during the start do not matter.
    const std::size_t pauses = services_.system.pauses.size();
    calvera::host::host_pause(100);
    // back() needs an entry, and exactly one more shows that the call reached the program's
    // services once.
    ASSERT_EQ(services_.system.pauses.size(), pauses + 1);
    EXPECT_EQ(services_.system.pauses.back(), 100u);
    EXPECT_EQ(calvera::host::host_documents_folder(), services_.folders.documents);
}

TEST_F(MainWindowTest, MalformedHostIdStartsTheProgramWithoutAHostInstance) {
    // Braces and hexadecimal digits alone do not make an id: the groups of 8, 4, 4, 4 and 12
    // digits are missing.
    set_startup_command_line(calvera::parse_command_line({"-CLSID", "{1234-ABCD}"}));
    create();
    // The link mode follows from the option being given, while host_instance_known depends on the
    // id being readable, so the two can differ.
    EXPECT_TRUE(Main->host_link_mode);
    EXPECT_FALSE(Main->host_instance_known);
    EXPECT_TRUE(Main->host_instance_id.is_null());
    EXPECT_TRUE(calvera::host::current_host_instance_id().is_null());
}
