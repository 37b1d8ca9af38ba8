// Geometry the form library fixes and the layout audit, without a display: radio-group items,
// the client area of captioned group boxes, the text model the audit measures with, and the
// audit's findings on a small form.
#include "platform/controls.h"
#include "platform/controls_layout_audit.h"
#include "platform/controls_text_metrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Text is measured by the glyph tables, whatever backend the binary installed.
struct TablesOnly {
    PlatformBackend* previous = set_platform_backend(nullptr);
    ~TablesOnly() { set_platform_backend(previous); }
};

class Layout : public ::testing::Test {
protected:
    TablesOnly tables;
    TForm form{nullptr};
};

// ---- the dialog font ------------------------------------------------------------------------

TEST_F(Layout, TheDialogFontHasALineOfThirteenPixelsAndAHalfDigitOfThree) {
    TFont font;  // the controls' default: "MS Sans Serif", 8 points
    EXPECT_EQ(resolved_font_family(font.Name()), "DejaVu Sans Condensed");
    EXPECT_EQ(measure_text(font, "0"), (TSize{6, 13}));
    EXPECT_EQ(check_caption_left(font), 16);
    EXPECT_EQ(group_caption_height(font), 13);
}

TEST_F(Layout, TableWidthsAddTheAdvancesAndScaleWithThePixelSize) {
    TFont font;
    font.SetName("Arial");
    font.SetHeight(-2048);  // one pixel per font unit of Liberation Sans
    EXPECT_EQ(table_text_size(font, "0").cx, 1139);
    EXPECT_EQ(table_text_size(font, "00").cx, 2278);
    EXPECT_EQ(table_text_size(font, "i").cx, 455);
    font.SetHeight(-11);
    EXPECT_EQ(table_text_size(font, "iiiiii").cx, 15);  // 6 x 455 x 11 / 2048 = 14.7
    EXPECT_LT(table_text_size(font, "iiiiii").cx, table_text_size(font, "WWWWWW").cx);
    // A UTF-8 character counts once; one beyond the tables counts as "?".
    EXPECT_EQ(table_text_size(font, "\xC3\xA9").cx, table_text_size(font, "e").cx);  // é and e share a width
    EXPECT_EQ(table_text_size(font, "\xE2\x84\xA6").cx, table_text_size(font, "?").cx);
    EXPECT_EQ(table_text_size(font, "").cx, 0);
}

// ---- radio groups ---------------------------------------------------------------------------

struct item_case {
    int width, height, columns, items, index;
    TRect expected;
};

class RadioItems : public Layout, public ::testing::WithParamInterface<item_case> {};

TEST_P(RadioItems, FillColumnsAndShareTheHeightBelowTheCaption) {
    const item_case& c = GetParam();
    auto* group = new TRadioGroup(&form);
    group->SetParent(&form);
    group->SetBounds(0, 0, c.width, c.height);
    for (int i = 0; i < c.items; ++i) group->Items()->Add("item " + std::to_string(i));
    group->SetColumns(c.columns);
    EXPECT_EQ(group->ItemRect(c.index), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadioItems,
    ::testing::Values(
        // 12 items in one column: rows of (190 - 13 - 5) / 12 = 14, the 4 pixels left split 2 above.
        item_case{94, 190, 1, 12, 0, {8, 16, 92, 30}}, item_case{94, 190, 1, 12, 11, {8, 170, 92, 184}},
        // 6 items in 2 columns: 3 rows of 13, the second column (148 - 10) / 2 = 69 further.
        item_case{148, 57, 2, 6, 3, {77, 14, 146, 27}}, item_case{148, 57, 2, 6, 5, {77, 40, 146, 53}},
        // A column count above the items leaves columns empty.
        item_case{300, 62, 5, 3, 2, {124, 14, 182, 58}},
        // Rows of (62 - 18) / 3 = 14; the 2 pixels left put 1 above them.
        item_case{100, 62, 1, 3, 2, {8, 43, 98, 57}},
        // Outside the items: empty.
        item_case{94, 190, 1, 12, 12, {}}, item_case{94, 190, 1, 12, -1, {}}));

// ---- group boxes ----------------------------------------------------------------------------

TEST_F(Layout, AlignedChildrenOfACaptionedGroupBoxStayBelowTheCaption) {
    auto* box = new TGroupBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 200, 100);
    auto* top = new TPanel(&form);
    top->SetParent(box);
    top->SetHeight(20);
    top->SetAlign(alTop);
    box->SetCaption("Filter Attributes");
    box->Realign();
    EXPECT_EQ(top->BoundsRect(), (TRect{2, 15, 198, 35}));
    box->SetCaption("");
    box->Realign();
    EXPECT_EQ(top->BoundsRect(), (TRect{2, 2, 198, 22}));
}

// ---- the audit ------------------------------------------------------------------------------

class Audit : public Layout {
protected:
    void SetUp() override {
        Layout::SetUp();
        form.SetClientWidth(300);
        form.SetClientHeight(200);
        box = new TGroupBox(&form);
        box->SetName("Box");
        box->SetParent(&form);
        box->SetBounds(4, 4, 200, 100);
        box->SetCaption("Box");
    }
    template <class T>
    T* add(const char* name, TWinControl* parent, int l, int t, int w, int h, const char* caption = "") {
        auto* c = new T(&form);
        c->SetName(name);
        c->SetParent(parent);
        c->SetBounds(l, t, w, h);
        c->SetCaption(caption);
        return c;
    }
    TGroupBox* box = nullptr;
};

TEST_F(Audit, AFormThatFitsHasNoFindings) {
    add<TCheckBox>("Check", box, 8, 16, 100, 17, "Delay Equalize");
    add<TEdit>("Edit", box, 8, 36, 64, 17);
    add<TButton>("Button", &form, 4, 110, 75, 17, "Print");
    EXPECT_EQ(audit_layout(form), std::vector<std::string>{});
}

TEST_F(Audit, FindsOverlapsClippedCaptionsAndControlsOutsideTheirBox) {
    add<TCheckBox>("StandardCut", box, 8, 60, 160, 17, "Standard Pass Band Atten");
    add<TEdit>("F2", box, 104, 58, 64, 17);
    add<TCheckBox>("Narrow", box, 8, 16, 40, 17, "Delay Equalize");
    add<TEdit>("Low", box, 8, 90, 64, 17);  // bottom 107 below the box's 100
    auto* hidden = add<TEdit>("Hidden", box, 8, 16, 64, 17);
    hidden->Hide();  // hidden controls are not looked at
    const std::vector<std::string> f = audit_layout(form);
    ASSERT_EQ(f.size(), 3u) << testing::PrintToString(f);
    EXPECT_EQ(f[0], "Box/StandardCut overlaps Box/F2");
    EXPECT_EQ(f[1].rfind("Box/Narrow caption \"Delay Equalize\" needs ", 0), 0u) << f[1];
    EXPECT_EQ(f[2], "Box/Low reaches out of its parent (8,90,72,107 in 200x100)");
}

TEST_F(Audit, RadioItemsMustFitTheirCellsAndTheIndicator) {
    auto* g = add<TRadioGroup>("Scale", box, 8, 16, 70, 44, "Freq Scale");
    g->Items()->Add("Rad/Sec");
    g->Items()->Add("Hertz");
    g->Items()->Add("Dumb");
    const std::vector<std::string> f = audit_layout(form);
    ASSERT_EQ(f.size(), 3u) << testing::PrintToString(f);
    EXPECT_EQ(f[0], "Box/Scale item \"Rad/Sec\" is 8 pixels high, less than its indicator");
    g->SetHeight(57);
    EXPECT_EQ(audit_layout(form), std::vector<std::string>{});
    g->Items()->Add("A much longer item");
    g->SetHeight(70);  // four rows of 13
    const std::vector<std::string> wide = audit_layout(form);
    ASSERT_EQ(wide.size(), 1u) << testing::PrintToString(wide);
    EXPECT_EQ(wide[0].rfind("Box/Scale item \"A much longer item\" needs ", 0), 0u) << wide[0];
}

TEST_F(Audit, PagesUnderAPageInFrontAndBackdropsAreNotFindings) {
    add<TPanel>("Backdrop", &form, 210, 4, 80, 180);  // behind the pages, holding them
    auto* back = add<TGroupBox>("BackPage", &form, 212, 6, 70, 100, "Back");
    add<TCheckBox>("Hidden", back, 4, 16, 20, 17, "Too long for its box");  // not seen
    auto* front = add<TGroupBox>("FrontPage", &form, 212, 6, 70, 100, "Front");
    add<TEdit>("Seen", front, 4, 16, 64, 17);
    EXPECT_EQ(audit_layout(form), std::vector<std::string>{});
    back->BringToFront();  // now the other page is hidden, and this one's check box shows
    const std::vector<std::string> f = audit_layout(form);
    ASSERT_EQ(f.size(), 1u) << testing::PrintToString(f);
    EXPECT_EQ(f[0].rfind("BackPage/Hidden caption", 0), 0u) << f[0];
}

TEST_F(Audit, ABoxInFrontOfTheControlsOfABoxBehindIsAnOverlap) {
    add<TEdit>("Source", box, 8, 16, 40, 17);   // the box's own row at the top
    auto* over = add<TGroupBox>("Over", &form, 8, 8, 190, 40, "Dielectric");
    const std::vector<std::string> f = audit_layout(form);
    ASSERT_EQ(f.size(), 1u) << testing::PrintToString(f);
    EXPECT_EQ(f[0], "Box overlaps Over");
    over->SetBounds(8, 50, 190, 40);  // over the box's empty lower part: a backdrop
    EXPECT_EQ(audit_layout(form), std::vector<std::string>{});
}

// On request, an acting control wholly under a box in front is a finding: a button, an edit, a
// list, a radio group; not a disabled control, a caption or a page of a stack (a box whose
// controls are left out with it), and not one an exception names with the box in front.
TEST_F(Audit, AnActingControlWhollyUnderABoxInFrontIsFoundOnRequest) {
    add<TButton>("Ok", &form, 220, 20, 40, 17, "OK");
    add<TEdit>("Line", &form, 220, 40, 40, 17);
    auto* off = add<TButton>("Off", &form, 220, 60, 40, 17, "Off");
    off->SetEnabled(false);
    add<TLabel>("Caption", &form, 220, 80, 40, 13, "Text");
    add<TGroupBox>("Page", &form, 220, 100, 40, 30, "");
    auto* choice = add<TRadioGroup>("Choice", &form, 262, 20, 30, 40, "");
    choice->Items()->Add("A");
    add<TGroupBox>("Over", &form, 210, 10, 88, 180, "");
    EXPECT_EQ(audit_layout(form), std::vector<std::string>{});
    EXPECT_EQ(audit_layout(form, {}, covered_controls::reported),
              (std::vector<std::string>{"Ok is wholly under Over", "Line is wholly under Over",
                                        "Choice is wholly under Over"}));
    const LayoutException made_so[] = {{"Line", "Over", "the box stands for the line while it is open"}};
    EXPECT_EQ(audit_layout(form, made_so, covered_controls::reported),
              (std::vector<std::string>{"Ok is wholly under Over", "Choice is wholly under Over"}));
}

TEST_F(Audit, ListedExceptionsAreNotReported) {
    add<TEdit>("Order", box, 52, 16, 36, 17);
    add<TEdit>("Ntaps", box, 60, 16, 36, 17);
    add<TPanel>("Wide", &form, 200, 150, 200, 20);
    const LayoutException exceptions[] = {{"Ntaps", "Order", "share one place"}, {"Wide", outside_parent, "test"}};
    EXPECT_EQ(audit_layout(form, exceptions), std::vector<std::string>{});
    EXPECT_EQ(audit_layout(form).size(), 2u);
}

}  // namespace
