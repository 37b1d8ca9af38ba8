// The topology picture grids of the design panel: the four layout operations stack each family's
// picture panels and memos over their hosts, the update lays out only the current family, and
// the panel's pictures, glyphs and help pictures are drawn when it is built.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "design/mode_flags.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/settings/settings_dialog.h"
#include "panel_fixture.h"
#include "platform/images.h"

namespace {

// Tests built on this fixture follow one pattern: give a host panel or the global implementation
// flags known values, run a layout method of the panel, then look controls up by name and read
// their properties back. Host sizes are chosen per test so that a memo's width tells whether a
// layout reached it and which host the size came from.
class PictureGridsTest : public VanterPanelFixture {
protected:
    // The implementation flags are a global that outlives a test, so the saved copy goes back
    // before the base fixture tears down, whatever the test wrote.
    void TearDown() override {
        implementation = saved_;
        VanterPanelFixture::TearDown();
    }
    // A missing name and a component of another type both come out of the cast as null. The
    // expectation reports the name but does not stop the test, and the null is returned to the
    // caller.
    template <class T = TControl>
    T* find(const std::string& name) {
        auto* c = dynamic_cast<T*>(panel().FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Every property the layout sets, for every child of the hosts.
    std::map<std::string, std::tuple<int, int, int, int, bool, bool, int, unsigned>> snapshot() {
        // Entries are keyed by name, so two snapshots compare places and styles but not stacking
        // order. Only direct children of the hosts are recorded, not the images inside the picture
        // panels.
        std::map<std::string, std::tuple<int, int, int, int, bool, bool, int, unsigned>> out;
        for (const char* host : {"CirDisplays", "TrnDisplays", "ActDisplays", "DigDisplays", "MemoCirPanel",
                                 "MemoTrnPanel", "MemoActPanel", "MemoSwtPanel", "MemoDigPanel"}) {
            auto* h = find<TWinControl>(host);
            for (int i = 0; i < h->ControlCount(); ++i) {
                TControl* c = h->Controls(i);
                const auto* memo = dynamic_cast<TMemo*>(c);
                // Only memos have a border style here; -1 stands in for other controls.
                out[c->Name()] = {c->Left(),        c->Top(), c->Width(), c->Height(), c->Visible(), c->ParentColor(),
                                  memo ? static_cast<int>(memo->BorderStyle()) : -1, c->Font()->Style()};
            }
        }
        return out;
    }
    // Initialised when the fixture is constructed, so it holds the flags from before SetUp and the
    // test body.
    implementation_flags saved_ = implementation;
};

// How many picture panels and memos each operation lays out, and each one's place afterwards.
TEST_F(PictureGridsTest, EachFamilyStacksItsPicturesAndMemosOverTheirHosts) {
    TVanterBasic& p = panel();
    // Each row pairs a layout method with its hosts and the expected counts. Pictures and memos
    // need not match in number: 44 distributed pictures go with 40 memos, and the 14 digital memos
    // are spread over two hosts of seven.
    const struct {
        void (TVanterBasic::*layout)(TControl*);
        const char* pictures;
        const char* memos;
        const char* second_memos;
        int shown_pictures, shown_memos;
    } families[] = {
        {&TVanterBasic::LayoutLumpedPictures, "CirDisplays", "MemoCirPanel", "", 30, 19},
        {&TVanterBasic::LayoutDistributedPictures, "TrnDisplays", "MemoTrnPanel", "", 44, 40},
        {&TVanterBasic::LayoutActivePictures, "ActDisplays", "MemoActPanel", "", 13, 10},
        {&TVanterBasic::LayoutDigitalPictures, "DigDisplays", "MemoDigPanel", "MemoSwtPanel", 7, 14},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(f.pictures);
        auto* host = find<TWinControl>(f.memos);
        // The layout takes the memo size from the control passed to it, so the host must have its
        // bounds before the call.
        host->SetBounds(host->Left(), host->Top(), 250, 140);
        (p.*f.layout)(host);
        auto* pictures = find<TWinControl>(f.pictures);
        int shown = 0;
        for (int i = 0; i < pictures->ControlCount(); ++i) {
            TControl* c = pictures->Controls(i);
            // A host can also hold panels that no list reaches, such as the four hidden ones in
            // CirDisplays, so visible panels are counted instead of children.
            if (!c->Visible()) continue;
            ++shown;
            EXPECT_EQ(c->Left(), 0) << c->Name();
            EXPECT_EQ(c->Top(), 0) << c->Name();
            // A panel and its image are tied by name alone: "HairpinOpen" goes with
            // "HairpinOpen_Pan". Both must sit at the origin, or the drawing would appear shifted.
            auto* image = find(c->Name() + "_Pan");
            EXPECT_TRUE(image->Visible()) << c->Name();
            EXPECT_EQ(image->Left(), 0);
            EXPECT_EQ(image->Top(), 0);
        }
        EXPECT_EQ(shown, f.shown_pictures);
        int memos = 0;
        for (const char* memo_host : {f.memos, f.second_memos}) {
            if (!*memo_host) continue;
            auto* mh = find<TWinControl>(memo_host);
            for (int i = 0; i < mh->ControlCount(); ++i) {
                auto* memo = dynamic_cast<TMemo*>(mh->Controls(i));
                ASSERT_NE(memo, nullptr);
                // Width is the mark of a laid-out memo. One the layout leaves alone keeps another
                // width and drops out of the count, so the total below is what catches a missed
                // memo.
                if (memo->Width() != 250) continue;
                ++memos;
                EXPECT_EQ(memo->Left(), 0) << memo->Name();
                EXPECT_EQ(memo->Top(), 0) << memo->Name();
                EXPECT_EQ(memo->Height(), 140) << memo->Name();
                EXPECT_TRUE(memo->Visible()) << memo->Name();
                EXPECT_TRUE(memo->ParentColor()) << memo->Name();
                EXPECT_EQ(memo->BorderStyle(), bsNone) << memo->Name();
                EXPECT_EQ(memo->Font()->Style(), static_cast<TFontStyles>(fsBold)) << memo->Name();
            }
        }
        EXPECT_EQ(memos, f.shown_memos);
    }
}

// The memos of the drawings with stop-band zeros that share a text are left alone; the two
// band-pass texts without a drawing are laid out.
TEST_F(PictureGridsTest, SharedAndDrawinglessMemosFollowTheRowTables) {
    TVanterBasic& p = panel();
    // With 201 as the host width, a memo of width 201 is one that this layout sized.
    p.MemoTrnPanel->SetBounds(0, 0, 201, 99);
    p.LayoutDistributedPictures(p.MemoTrnPanel);
    for (const char* name : {"LowPassMinSeg_Mem", "LowPassMinStub_Mem", "RingResEllip_Mem", "LowButMinSeg_Mem"})
        EXPECT_EQ(find(name)->Width(), 201) << name;
    // These names must have no component, so the lookup goes straight to FindComponent; find would
    // report the expected null as a failure.
    for (const char* name : {"HighEllipStepped_Mem", "HighEllipRad_Mem", "Sallen_Ellip_Mem"})
        EXPECT_EQ(p.FindComponent(name), nullptr) << name;
    p.MemoActPanel->SetBounds(0, 0, 203, 98);
    p.LayoutActivePictures(p.MemoActPanel);
    for (const char* name : {"Sallen_Ellip", "MFB_Ellip", "LeapFrog_Ellip", "ActBlank"}) EXPECT_TRUE(find(name)->Visible()) << name;
    EXPECT_EQ(find("ActBlank_Mem")->Width(), 203);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the rest
    // of the text is free.
    EXPECT_EQ(find<TMemo>("ActBlank_Mem")->Lines()->Text().rfind("Not a valid selection", 0), 0u);
}

TEST_F(PictureGridsTest, AnItalicOrUnderlinedMemoEndsBoldAloneWithItsNameAndSizeKept) {
    TVanterBasic& p = panel();
    auto* memo = find<TMemo>("TrapMemo");
    memo->Font()->SetName("Courier New");
    memo->Font()->SetHeight(-15);
    // None of these three styles is bold, so the result shows that the layout replaces the whole
    // style set and does not add bold to it.
    memo->Font()->SetStyle(fsItalic | fsUnderline | fsStrikeOut);
    auto* other = find<TMemo>("ClassMemo");
    other->Font()->SetStyle(fsUnderline);
    p.LayoutLumpedPictures(p.MemoCirPanel);
    EXPECT_EQ(memo->Font()->Style(), static_cast<TFontStyles>(fsBold));
    EXPECT_EQ(memo->Font()->Name(), "Courier New");
    EXPECT_EQ(memo->Font()->Height(), -15);
    EXPECT_EQ(other->Font()->Style(), static_cast<TFontStyles>(fsBold));
}

TEST_F(PictureGridsTest, TheSwitchedCapacitorLayoutSizesAllFourteenMemosFromItsHost) {
    TVanterBasic& p = panel();
    // The two hosts differ in size on purpose. Memos in MemoDigPanel must end at 265 by 224, the
    // size of the host passed in, and not at their own parent's 202 by 134.
    p.MemoSwtPanel->SetBounds(0, 0, 265, 224);
    p.MemoDigPanel->SetBounds(0, 0, 202, 134);
    p.LayoutDigitalPictures(p.MemoSwtPanel);
    for (TPanel* host : {p.MemoSwtPanel, p.MemoDigPanel}) {
        // Stops the test if a host has another number of children, since the loop indexes exactly
        // seven.
        ASSERT_EQ(host->ControlCount(), 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(host->Controls(i)->Width(), 265) << host->Controls(i)->Name();
            EXPECT_EQ(host->Controls(i)->Height(), 224) << host->Controls(i)->Name();
        }
    }
}

TEST_F(PictureGridsTest, TheStackingOrderStaysAndASecondLayoutChangesNothing) {
    TVanterBasic& p = panel();
    // The front control is the last one in Controls, so these two must still hold the last index
    // after the layout.
    find("PassCross")->BringToFront();
    find("ZigZagMemo")->BringToFront();
    p.LayoutLumpedPictures(p.MemoCirPanel);
    EXPECT_EQ(p.CirDisplays->Controls(p.CirDisplays->ControlCount() - 1)->Name(), "PassCross");
    EXPECT_EQ(p.MemoCirPanel->Controls(p.MemoCirPanel->ControlCount() - 1)->Name(), "ZigZagMemo");
    for (auto layout : {&TVanterBasic::LayoutDistributedPictures, &TVanterBasic::LayoutActivePictures,
                        &TVanterBasic::LayoutDigitalPictures})
        (p.*layout)(p.MemoTrnPanel);
    // The second round passes each method the same host as the first. Another host would change
    // the memo sizes and make the snapshots differ for that reason alone.
    const auto first = snapshot();
    p.LayoutLumpedPictures(p.MemoCirPanel);
    p.LayoutDistributedPictures(p.MemoTrnPanel);
    p.LayoutActivePictures(p.MemoTrnPanel);
    p.LayoutDigitalPictures(p.MemoTrnPanel);
    EXPECT_EQ(snapshot(), first);
}

TEST_F(PictureGridsTest, TheFourPanelsOfNoListStayHiddenInTheirPlaces) {
    TVanterBasic& p = panel();
    // Places are read before any layout runs, so they are the ones the form gave.
    std::map<std::string, std::tuple<int, int>> places;
    for (const char* name : {"PassResoShunt", "PassResoSeries", "PassTubSeries", "PassTubShunt"}) {
        TControl* c = find(name);
        EXPECT_EQ(c->Parent(), p.CirDisplays);
        places[name] = {c->Left(), c->Top()};
    }
    p.LayoutLumpedPictures(p.MemoCirPanel);
    // Clearing the flags and setting passive alone makes the update's step choose the lumped
    // family, so both the direct call and that step are covered.
    implementation = implementation_flags{};
    implementation.passive = 1;
    p.LayoutCurrentPictures();
    for (const auto& [name, place] : places) {
        TControl* c = find(name);
        EXPECT_FALSE(c->Visible()) << name;
        EXPECT_EQ(std::make_tuple(c->Left(), c->Top()), place) << name;
        // Laid-out panels go to (0, 0). If a form place were already there, the comparison above
        // could not tell an untouched panel from a moved one.
        EXPECT_NE(place, std::make_tuple(0, 0)) << name;
    }
}

// The update's step: the first implementation flag in the order lumped, distributed, active,
// switched capacitor, digital chooses the family; none lays out nothing.
TEST_F(PictureGridsTest, OnlyTheFirstImplementationsFamilyIsLaidOut) {
    TVanterBasic& p = panel();
    const auto before = snapshot();
    implementation = implementation_flags{};
    p.LayoutCurrentPictures();
    EXPECT_EQ(snapshot(), before);

    // Three flags are set together and distributed comes first in the order. The widths 222 and
    // 233 then separate the families: a memo at 233 would mean that the active layout ran too.
    implementation.transline = 1;
    implementation.active = 1;
    implementation.digital = 1;
    p.MemoTrnPanel->SetBounds(0, 0, 222, 111);
    p.MemoActPanel->SetBounds(0, 0, 233, 122);
    p.LayoutCurrentPictures();
    EXPECT_EQ(find("HairpinOpen_Mem")->Width(), 222);
    EXPECT_TRUE(find("HairpinOpen")->Visible());
    EXPECT_NE(find("Sallen_Mem")->Width(), 233);
    EXPECT_FALSE(find("Sallen")->Visible());
    // The family's list, pictures and memos come to the front of the panel, in that order.
    const int n = p.ControlCount();
    EXPECT_EQ(p.Controls(n - 1), p.MemoTrnPanel);
    EXPECT_EQ(p.Controls(n - 2), p.TrnDisplays);
    EXPECT_EQ(p.Controls(n - 3), p.TopoTrnSelect);

    // The flags must be cleared first, because transline would still be chosen ahead of switchcap.
    implementation = implementation_flags{};
    implementation.switchcap = 1;
    p.MemoSwtPanel->SetBounds(0, 0, 265, 224);
    p.LayoutCurrentPictures();
    EXPECT_EQ(find("Bilinear_Mem")->Width(), 265);
    EXPECT_EQ(find("BilinearS_Mem")->Height(), 224);
}

// The panel runs the layout in its update when it is opened from the menu.
TEST_F(PictureGridsTest, OpeningThePanelLaysOutTheCurrentFamily) {
    open();
    TVanterBasic& p = panel();
    // The checks below name lumped controls, so they mean something only if the panel opens with
    // that family current.
    ASSERT_TRUE(implementation.passive != 0);
    EXPECT_TRUE(find("LowButMinInd")->Visible());
    EXPECT_EQ(find("TrapMemo")->Width(), p.MemoCirPanel->Width());
    EXPECT_EQ(find("TrapMemo")->Height(), p.MemoCirPanel->Height());
}

// The copy of the panel inside the settings dialog keeps its form state through an update.
TEST_F(PictureGridsTest, TheSettingsDialogCopyIsNeverLaidOut) {
    ASSERT_NE(Initialize, nullptr);
    // find searches only the main window's panel, so the controls of this copy are looked up
    // through the copy itself.
    TVanterBasic& copy = *Initialize->MainBasic;
    implementation = implementation_flags{};
    implementation.passive = 1;
    // The passive flag and a host width of 211 are what a lumped layout would act on, so an
    // unwanted one would show in the memo's width.
    copy.MemoCirPanel->SetBounds(0, 0, 211, 101);
    copy.VanterUpdate(0);
    auto* picture = dynamic_cast<TControl*>(copy.FindComponent("LowButMinInd"));
    auto* memo = dynamic_cast<TMemo*>(copy.FindComponent("TrapMemo"));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(memo, nullptr);
    EXPECT_FALSE(picture->Visible());
    EXPECT_NE(memo->Width(), 211);
    EXPECT_EQ(memo->BorderStyle(), bsSingle);
    EXPECT_EQ(memo->Font()->Style() & fsBold, 0u);
}

// The artwork is drawn when the panel is built: every sketch into its image, the glyphs onto
// the sixteen buttons (which then need no caption), the help pictures into their images.
TEST_F(PictureGridsTest, PicturesGlyphsAndHelpPicturesAreDrawnIntoTheirControls) {
    TVanterBasic& p = panel();
    int drawn = 0;
    for (TPanel* host : {p.CirDisplays, p.TrnDisplays, p.ActDisplays, p.DigDisplays}) {
        for (int i = 0; i < host->ControlCount(); ++i) {
            const std::string name = host->Controls(i)->Name();
            auto* image = find<TImage>(name + "_Pan");
            const TBitmap* bitmap = image->Picture()->Graphic();
            // These five panels have no drawing; their images must stay empty and are left out of
            // the count.
            const bool none = name == "ActBlank" || name == "PassResoShunt" || name == "PassResoSeries" ||
                              name == "PassTubSeries" || name == "PassTubShunt";
            if (none) {
                EXPECT_TRUE(bitmap == nullptr || bitmap->Empty()) << name;
                continue;
            }
            ASSERT_NE(bitmap, nullptr) << name;
            EXPECT_GT(bitmap->Width(), 0) << name;
            EXPECT_LE(bitmap->Width(), 164) << name;
            EXPECT_LE(bitmap->Height(), 96) << name;
            EXPECT_TRUE(image->Center()) << name;
            EXPECT_TRUE(image->Transparent()) << name;
            EXPECT_TRUE(host->Controls(i)->Caption().empty()) << name;
            ++drawn;
        }
    }
    // The active family adds 12 here against 13 visible panels in the layout test, because
    // ActBlank is shown without a drawing. The sum is 93.
    EXPECT_EQ(drawn, 30 + 44 + 12 + 7);
    for (TSpeedButton* b : {p.Butter_Basic, p.Cheb1_Basic, p.Cheb2_Basic, p.Elliptic_Basic, p.Bessel_Basic,
                            p.LoPas_But, p.HiPas_But, p.BPass_But, p.BStop_But, p.Update, p.BaseLumped,
                            p.BaseDistrib, p.BaseActive, p.BaseSwCap, p.BaseDigital, p.SetSub}) {
        ASSERT_NE(b->ShownGlyph(), nullptr) << b->Name();
        // The glyph's width follows its button's, leaving 4 pixels in total: a button 40 wide
        // needs a glyph 36 wide.
        EXPECT_EQ(b->ShownGlyph()->Width(), b->Width() - 4) << b->Name();
        EXPECT_TRUE(b->Caption().empty()) << b->Name();
        // With the caption empty, the hint is the text that still names the button to the user.
        EXPECT_FALSE(b->Hint().empty()) << b->Name();
    }
    for (const char* name : {"PellarinLogo", "VideoImage", "VideoPlint", "HairSon"}) {
        const TBitmap* bitmap = find<TImage>(name)->Picture()->Graphic();
        ASSERT_NE(bitmap, nullptr) << name;
        EXPECT_FALSE(bitmap->Empty()) << name;
    }
}

}  // namespace
