// The colour dialog with its test responder, the tool bar's row of buttons and button glyphs,
// without a display.
#include "platform/controls.h"
#include "platform/images.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Exercises the colour dialog, the tool bar's layout and button glyphs on forms that are not
// shown. Execute() hands the dialog to a shared responder that plays the user, and its return
// value becomes the result. The responder and the platform backend outlive a single test, so a
// test that swaps one keeps the previous value and puts it back.
TEST(ColorDialog, TheResponderChoosesAndTheCustomColoursKeepTheirLines) {
    TColorDialog dialog(nullptr);
    dialog.SetColor(clRed);
    dialog.SetCustomColor('A', RGB(0x12, 0x34, 0x56));
    dialog.SetCustomColor('P', clWhite);
    dialog.SetCustomColor('A', clBlue);  // replaces its line
    EXPECT_EQ(dialog.CustomColors()->Count(), 2);
    EXPECT_EQ(dialog.CustomColors()->Strings(0), "ColorA=FF0000");  // the colour word, blue high
    EXPECT_EQ(dialog.CustomColors()->Strings(1), "ColorP=FFFFFF");
    EXPECT_EQ(dialog.CustomColor('A'), clBlue);
    EXPECT_EQ(dialog.CustomColor('B'), clNone);
    // XYZ is not a hex number, so reading C gives clNone, the same answer as for the absent B.
    dialog.CustomColors()->Add("ColorC=XYZ");
    EXPECT_EQ(dialog.CustomColor('C'), clNone);

    int asked = 0;
    const ColorDialogResponder previous = set_color_dialog_responder([&](TColorDialog& d) {
        ++asked;
        EXPECT_EQ(d.Color(), clRed);  // the dialog opens on the current colour
        d.SetColor(clLime);
        return true;
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), clLime);
    set_color_dialog_responder([](TColorDialog& d) {
        d.SetColor(clYellow);  // a cancel leaves the colour as the program reads it
        return false;
    });
    EXPECT_FALSE(dialog.Execute());
    set_color_dialog_responder(previous);
    // Still 1, because the second Execute reached the cancelling responder, which does not count.
    EXPECT_EQ(asked, 1);
}

// No responder is installed here, so the result depends on earlier tests having restored theirs.
TEST(ColorDialog, WithoutResponderOrDisplayItIsCancelled) {
    PlatformBackend* backend = set_platform_backend(nullptr);
    TColorDialog dialog(nullptr);
    EXPECT_FALSE(dialog.Execute());
    set_platform_backend(backend);
}

TEST(ToolBar, PlacesItsVisibleChildrenInARowFromTheLeft) {
    TForm form(nullptr);
    form.SetClientWidth(423);
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    EXPECT_EQ(bar->BoundsRect(), (TRect{0, 0, 423, 29}));  // along the top
    auto* a = new TSpeedButton(&form);
    a->SetParent(bar);
    a->SetWidth(64);
    auto* b = new TSpeedButton(&form);
    b->SetParent(bar);
    b->SetWidth(40);
    auto* label = new TLabel(&form);
    label->SetParent(bar);
    label->SetCaption("Update");
    EXPECT_EQ(a->BoundsRect(), (TRect{0, 0, 64, 22}));
    EXPECT_EQ(b->BoundsRect(), (TRect{64, 0, 104, 22}));
    // The two buttons before it take 64 + 40 = 104 pixels.
    EXPECT_EQ(label->Left(), 104);
    EXPECT_EQ(label->Top(), (22 - label->Height()) / 2);  // centred on the buttons
    // A hidden child gives up its place, so b slides to 0; shown again, a returns to the front and
    // b to 64.
    a->Hide();
    EXPECT_EQ(b->Left(), 0);
    a->Show();
    bar->SetButtonHeight(30);
    EXPECT_EQ(b->BoundsRect(), (TRect{64, 0, 104, 30}));
}

TEST(ButtonGlyph, ShowsOnceItHasPixels) {
    TForm form(nullptr);
    auto* ok = new TBitBtn(&form);
    EXPECT_EQ(ok->ShownGlyph(), nullptr);
    ok->Glyph()->SetSize(16, 16);
    EXPECT_EQ(ok->ShownGlyph(), ok->Glyph());
    auto* shape = new TSpeedButton(&form);
    TBitmap picture;
    picture.SetSize(64, 48);
    // The glyph takes its size from the assigned picture, hence the width of 64 below.
    shape->Glyph()->Assign(&picture);
    ASSERT_NE(shape->ShownGlyph(), nullptr);
    EXPECT_EQ(shape->ShownGlyph()->Width(), 64);
}

}  // namespace
