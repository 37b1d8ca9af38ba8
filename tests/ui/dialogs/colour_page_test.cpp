// The colour page: opened from Options > Colors, its profiles and defaults, Apply, OK and
// Cancel, the colours file it writes and the painting of its swatches.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "file/colour_file.h"
#include "platform/canvas_recording.h"
#include "platform/controls_dialogs.h"
#include "ui/dialogs/colour_page.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/options_page.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

namespace {

using calvera::file::colour_lines;
using calvera::file::colour_settings;

// Drives the colour page by the clicks a user would make, with the system colour dialog replaced
// by a responder held in this fixture. open() brings the page up, and a click on a swatch then
// asks the responder, which records the colour offered and answers with answer_. A chosen colour
// lands in the edit palette, Apply carries it to the active palette and the main window, and OK
// also stores the profile and writes the colours file. Both palettes are shared program state,
// reached through active() and edit(). The swatch painting is tested apart, on a recording canvas
// without the fixture.
class ColourPageTest : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        // This flag outlives a test, so it is cleared here and again in TearDown to keep one
        // test's loaded colours from the next.
        colours_loaded = false;
        // The lambda captures this fixture, so TearDown has to put the previous responder back
        // before the fixture is destroyed.
        previous_ = set_color_dialog_responder([this](TColorDialog& d) {
            // The colour is recorded before the answer is chosen, so a dismissed dialog still
            // counts in offered_.
            offered_.push_back(d.Color());
            if (answer_ < 0) return false;
            d.SetColor(answer_);
            return true;
        });
    }
    void TearDown() override {
        set_color_dialog_responder(previous_);
        colours_loaded = false;
        ShownMainWindowTest::TearDown();
    }
    TColorPage& open() {
        Main->ColorsM->Click();
        EXPECT_TRUE(ColorPage);
        ColorPage->FormActivate(ColorPage.get());
        return *ColorPage.get();
    }
    std::string colour_file() const { return settings_file(calvera::file::colour_file_name); }
    static ::Color& active() { return design_objects().active_palette; }
    static ::Color& edit() { return design_objects().edit_palette; }

    ColorDialogResponder previous_;
    // A negative value means the dialog is dismissed. That is the starting state, so a test must
    // set a colour before a swatch click can change anything.
    int answer_ = -1;
    std::vector<TColor> offered_;
};

TEST_F(ColourPageTest, MenuOpensThePageOnceWithItsProfiles) {
    EXPECT_TRUE(Main->ColorsM->Enabled());
    TColorPage& page = open();
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(page.Caption(), "Change Color Settings");
    ASSERT_EQ(page.ColorProfile->Items()->Count(), 5);
    EXPECT_EQ(page.ColorProfile->Items()->Strings(4), "Tavik Colors");
    EXPECT_EQ(page.ColorProfile->ItemIndex(), -1);
    EXPECT_EQ(page.ClientWidth(), page.GroupBox3->Left() + page.GroupBox3->Width() + 10);
    // No colours file: sixteen white custom colours.
    ASSERT_EQ(page.ColorDialog->CustomColors()->Count(), 16);
    EXPECT_EQ(page.ColorDialog->CustomColors()->Strings(0), "ColorA=FFFFFF");
    EXPECT_EQ(page.ColorDialog->CustomColors()->Strings(15), "ColorP=FFFFFF");
    ::Color fifth;
    // The fifth profile, index 4, has its own defaults, while a default-constructed palette is the
    // standard one.
    fifth.set_defaults(1);
    EXPECT_EQ(page.profiles[4], fifth);
    page.Close();
    Main->ColorsM->Click();
    // The same object comes back, so Close only hides the page.
    EXPECT_EQ(ColorPage.get(), &page);
}

TEST_F(ColourPageTest, DefaultsFollowTheSelectedProfile) {
    TColorPage& page = open();
    ::Color fifth;
    fifth.set_defaults(1);
    const ::Color standard;
    struct default_case {
        int profile;
        const ::Color* expected;
    };
    // Profile 4 expects its own palette and profile 1 the standard one. With -1, nothing selected,
    // the standard palette is expected too.
    for (const default_case& c : {default_case{4, &fifth}, default_case{1, &standard}, default_case{-1, &standard}}) {
        page.ColorProfile->SetItemIndex(c.profile);
        page.ColorProfileChange(&page);
        // One field is spoilt so that the swatch's own default button has something to restore.
        edit().backgrcolor = 12345;
        page.swatches[9].default_button->Click();  // the plot area
        EXPECT_EQ(edit().backgrcolor, c.expected->backgrcolor) << c.profile;
        // Default must bring back the whole palette of the selected profile, not only the field
        // spoilt here.
        edit() = ::Color();
        edit().txtgrcolor = 777;
        page.Default->Click();
        EXPECT_EQ(edit(), *c.expected) << c.profile;
        // Index -1 falls back to profile 0, the one the page works on when nothing is selected.
        EXPECT_EQ(page.profiles[c.profile < 0 ? 0 : c.profile], *c.expected);
    }
}

TEST_F(ColourPageTest, CancelAfterApplyRestoresTheShownColoursAndWritesNothing) {
    // This is a copy, because Apply overwrites the palette that active() refers to.
    const ::Color before = active();
    TColorPage& page = open();
    answer_ = 0x00FF00;
    page.swatches[0].image->Click();  // background
    EXPECT_EQ(edit().backcolor, 0x00FF00);
    page.Apply->Click();
    EXPECT_EQ(active().backcolor, 0x00FF00);
    EXPECT_EQ(Main->Color(), 0x00FF00);
    page.Cancel->Click();
    EXPECT_FALSE(page.Visible());
    // Cancel goes back to the colours from before the page was opened, so it undoes Apply as well
    // as the edit.
    EXPECT_EQ(active(), before);
    EXPECT_EQ(Main->Color(), before.backcolor);
    EXPECT_FALSE(std::filesystem::exists(colour_file()));
    // Reopened, OK stores and writes again.
    open();
    // No colour is picked after reopening, so OK writes the file even without a change.
    page.OK->Click();
    EXPECT_TRUE(std::filesystem::exists(colour_file()));
}

TEST_F(ColourPageTest, OkStoresTheProfileAndWritesTheFileReadAtTheNextRun) {
    TColorPage& page = open();
    page.ColorProfile->SetItemIndex(2);
    page.ColorProfileChange(&page);
    answer_ = 0x123456;
    page.swatches[2].image->Click();  // monitor curve 1
    page.OK->Click();
    EXPECT_EQ(active().cur1grcolor, 0x123456);
    colour_settings read;
    // The two passes fill the same record, and the checks below need both of them.
    ASSERT_TRUE(calvera::file::read_colour_settings_file(colour_file(), colour_lines::profiles, read));
    ASSERT_TRUE(calvera::file::read_colour_settings_file(colour_file(), colour_lines::plain_and_custom, read));
    EXPECT_EQ(read.profile_index, 2);
    EXPECT_EQ(read.profiles[2].cur1grcolor, 0x123456);
    EXPECT_EQ(read.active.cur1grcolor, 0x123456);
    EXPECT_EQ(read.custom_colours.size(), 16u);
    // A new page (the next run) selects the stored profile and loads it.
    release_window(ColorPage);
    // The old page and its list are gone, so the selection has to come from the stored index.
    TColorPage& again = open();
    EXPECT_EQ(again.ColorProfile->ItemIndex(), 2);
    EXPECT_EQ(edit().cur1grcolor, 0x123456);
}

TEST_F(ColourPageTest, NoProfileSelectedWorksOnProfileZeroAndRecordsMinusOne) {
    TColorPage& page = open();
    answer_ = 0x0000FF;
    page.swatches[17].image->Click();  // changed
    page.OK->Click();
    // The edit goes to profile 0, yet the file keeps -1, so the next run again starts with nothing
    // selected.
    EXPECT_EQ(page.profiles[0].changecolor, 0x0000FF);
    std::ifstream in(colour_file());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "icolor=-1");
}

TEST_F(ColourPageTest, PrinterTextSwatchOpensOnThePreviousColour) {
    TColorPage& page = open();
    answer_ = 0x0A0B0C;
    page.swatches[2].image->Click();
    // The printer text gets a colour unlike the last one picked, so the check can tell which of
    // the two the dialog opened on.
    edit().txtprcolor = 0x777777;
    answer_ = -1;  // dismissed: the field stays
    page.swatches[15].image->Click();
    ASSERT_EQ(offered_.size(), 2u);
    EXPECT_EQ(offered_[1], 0x0A0B0C);
    EXPECT_EQ(edit().txtprcolor, 0x777777);
}

// With a rim, the whole 50 by 20 area is filled first and the inside is then inset by the rim: rim
// 4 gives right 50 - 4 = 46 and bottom 20 - 4 = 16. Rim 0 drops the outer fill but keeps an inset
// of 2, ending at 48 and 18.
TEST(ColourSwatch, TwoPixelRimFourPixelHighlightAndInnerFill) {
    struct swatch_case {
        int rim;
        std::vector<std::vector<int>> rects;
    };
    for (const swatch_case& c : {swatch_case{2, {{0, 0, 50, 20}, {2, 2, 48, 18}}},
                                 swatch_case{4, {{0, 0, 50, 20}, {4, 4, 46, 16}}},
                                 swatch_case{0, {{2, 2, 48, 18}}}}) {
        auto surface = std::make_shared<RecordingSurface>(50, 20);
        TCanvas canvas;
        canvas.SetHandle(surface);
        paint_colour_swatch(canvas, 50, 20, 0x3456, c.rim);
        const auto fills = surface->of(CanvasOp::FillRect);
        ASSERT_EQ(fills.size(), c.rects.size()) << c.rim;
        // The order matters: the black rim fill must come first, or it would cover the colour.
        for (std::size_t i = 0; i < fills.size(); ++i) EXPECT_EQ(fills[i].args, c.rects[i]) << c.rim;
        EXPECT_EQ(fills.back().brush.color, 0x3456);
        if (c.rim > 0) { EXPECT_EQ(fills.front().brush.color, clBlack); }
    }
}

}  // namespace

namespace {

TEST_F(ColourPageTest, EnableHintsReachesTheColourPageAndTheOptionsPage) {
    TColorPage& page = open();
    Main->OptionsPanelM->Click();
    ASSERT_TRUE(OptionsPage);
    // Going off, on and off again covers the change in both directions while both pages are open.
    for (bool on : {false, true, false}) {
        OptionsPage->CursEn->SetChecked(!on);  // a change, so that its click runs
        OptionsPage->CursEn->SetChecked(on);
        EXPECT_EQ(page.ColorProfile->ShowHint(), on);
        EXPECT_EQ(OptionsPage->RTS->ShowHint(), on);
        EXPECT_EQ(Main->Zgrid->ShowHint(), on);
        EXPECT_EQ(Main->LoadPsRgTouchData->ShowHint(), on);
    }
}

}  // namespace
