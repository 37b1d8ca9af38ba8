// The design panel's digital view on the real main window: the panel's digital run keeps the
// "Discrete Transfer Function" window hidden and the view passes the user's choices on to it;
// the refresh copies the window's state back. Outside truth: "Copy Num / Den" against Debian's
// scipy bilinear transform of the design's own G(s).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "numeric/notice.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/digital_view.h"
#include "ui/vanter/panel_targets.h"
#include "ui/vanter/panel_views.h"
#include "../ui_test_support.h"
#include "panel_fixture.h"
#include "support/ngspice_run.h"

namespace {

// Fixture for tests that drive the view's controls and then read the hidden window, the clipboard
// or the notices. window() and view() look their object up on each call, so after a click that
// designs again a test still reaches the current one. window() dereferences GZfunc, so it may only
// be called while GZfunc is set; the tests assert that first wherever a design step could have
// changed it.
class DigitalViewTest : public VanterPanelFixture {
protected:
    // The views are installed before the panel opens, and the BaseDigital click comes last because
    // it starts the digital run. Each test therefore begins with GZfunc set and the digital frame
    // showing.
    void SetUp() override {
        VanterPanelFixture::SetUp();
        calvera::ui::install_vanter_views();
        open();
        panel().BaseDigital->Click();
    }
    TVanterDig& view() { return *dynamic_cast<TVanterDig*>(panel().DigFrame); }
    TGZfunc& window() { return *GZfunc.get(); }
    void refresh() { panel().VanterRefresh(); }
    // Calls the handler directly, so it suits only controls that have one; the edits have none.
    // The code goes in by reference through a local copy, as a handler in this style could zero it
    // to swallow the key, and the check shows that it does not.
    static void key(TWinControl* c, std::uint16_t code, TShiftState shift = 0) {
        std::uint16_t k = code;
        c->OnKeyDown(c, k, shift);
        EXPECT_EQ(k, code) << "the key code is left alone";
    }
};

TEST_F(DigitalViewTest, TheDigitalRunShowsTheViewOverTheHiddenWindow) {
    ASSERT_NE(dynamic_cast<TVanterDig*>(panel().DigFrame), nullptr);
    ASSERT_TRUE(GZfunc);
    EXPECT_FALSE(window().Visible());
    EXPECT_TRUE(panel().DigFrame->Visible());
    EXPECT_EQ(view().DigPaint, panel().DigPaint);
    // The window is hidden, so its drawing has to land in the panel's own paint box and its
    // scrolling has to follow the view's scroll bar. These two lookups, keyed by the window, tie
    // the pairs together.
    EXPECT_EQ(calvera::ui::panel_paint_box(&window()), panel().DigPaint);
    EXPECT_EQ(calvera::ui::panel_scroll_bar(&window()), view().ScrollBar);
    // The refresh hides what the panel does not offer and takes the window's choices.
    for (TControl* c : std::initializer_list<TControl*>{view().Save, view().Test, view().Cust})
        EXPECT_FALSE(c->Visible()) << c->Name();
    for (TControl* c : std::initializer_list<TControl*>{view().print, view().Copy, view().vector, view().Stan,
                                                        view().Casc, view().Signed, view().SigDig, view().Zoom}) {
        // View and window name their controls alike, so each view control finds its counterpart by
        // name. Visibility and left position must agree after the refresh, whatever values the
        // window chose.
        const auto* twin = dynamic_cast<const TControl*>(window().FindComponent(c->Name()));
        ASSERT_NE(twin, nullptr) << c->Name();
        EXPECT_EQ(c->Visible(), twin->Visible()) << c->Name();
        EXPECT_EQ(c->Left(), twin->Left()) << c->Name();
    }
    // The hidden window draws with the usual four digits (its digit text is never "0" there).
    EXPECT_EQ(window().SigDig->Text(), "4");
    EXPECT_EQ(view().SigDig->Text(), "4");
    EXPECT_EQ(window().rec().gzlcl->sigdig, 4);
    EXPECT_EQ(view().Signed->ItemIndex(), window().Signed->ItemIndex());
    EXPECT_EQ(window().PanelMirroring, 0);
}

// The view outlives the window here, so each handler has to cope with an empty GZfunc. Edits,
// groups, the scroll bar, buttons and the key are all tried; none may report, touch the clipboard
// or bring the window back.
TEST_F(DigitalViewTest, WithoutTheWindowEveryHandlerIsInert) {
    release_window(GZfunc);
    ASSERT_FALSE(GZfunc);
    RecordingNoticeSink sink;
    services_.clipboard.set_text("before");
    view().SigDig->SetText("9");
    view().Range->SetText("3");
    view().NumVar->SetText("X");
    view().Zoom->Click();
    view().Casc->Click();
    view().Signed->ClickItem(2);
    int position = 5;
    view().ScrollBar->OnScroll(view().ScrollBar, scPosition, position);
    for (TButton* b : {view().print, view().Copy, view().vector, view().GenCode, view().Test, view().PrintVec,
                       view().CopyVec, view().SaveVec, view().Close1, view().Cust, view().NumDen})
        b->Click();
    view().TestSel->ClickItem(1);
    key(view().Stan, 'C');
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_EQ(services_.clipboard.text(), "before");
    EXPECT_FALSE(GZfunc);
}

TEST_F(DigitalViewTest, DigitsAreClampedByTheWindowForItsFormat) {
    // Each row is one edit: the format index, the typed text, what the window's box turns it into,
    // and the digit count used for drawing. In the first row "25" in format 0 becomes "20" and
    // draws with 20, while the view still shows "25" until refresh() brings "20" back. The empty
    // text stays empty but draws with 1 digit.
    struct row {
        int format;
        const char* typed;
        const char* window_text;  // the window's box after the change
        int drawn;                // the digits the window draws with
    } rows[] = {{0, "25", "20", 20}, {0, "7", "7", 7}, {0, "", "", 1},
                // The box takes the binary limit; the drawing keeps the limit of the format the
                // window's records hold (decimal: the group's own handler stores none).
                {1, "70", "64", 20}, {3, "40", "40", 20}};
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.typed) + " in format " + std::to_string(r.format));
        view().Signed->ClickItem(r.format);
        ASSERT_EQ(window().Signed->ItemIndex(), r.format);
        // The stored format follows the window's group at its next paint.
        window().FormPaint(&window());
        view().SigDig->SetText(r.typed);
        EXPECT_EQ(window().SigDig->Text(), r.window_text);
        EXPECT_EQ(view().SigDig->Text(), r.typed) << "the view keeps what was typed until the refresh";
        EXPECT_EQ(window().rec().gzlcl->sigdig, r.drawn);
        refresh();
        EXPECT_EQ(view().SigDig->Text(), r.window_text);
    }
}

TEST_F(DigitalViewTest, TheFormButtonsSwitchTheWindowAndTheScaleCaptionsFollow) {
    ASSERT_TRUE(view().Stan->Checked());
    view().Casc->Click();
    EXPECT_TRUE(window().Casc->Checked());
    EXPECT_FALSE(window().Stan->Checked());
    // checked_form() numbers the forms: 2 stands for Casc here and 1 for Stan at the end of the
    // test.
    EXPECT_EQ(window().checked_form(), 2);
    EXPECT_EQ(view().Rangetxt->Caption(), "Gain Scale");
    // The whole record is copied byte by byte, so the comparison after the second click catches a
    // change in any field, not just in the form.
    EXPECT_EQ(view().RangeDtxt->Caption(), "Coef Scale");
    // The checked button clicked again changes nothing.
    const std::vector<std::uint8_t> before(reinterpret_cast<const std::uint8_t*>(window().rec().gzlcl),
                                           reinterpret_cast<const std::uint8_t*>(window().rec().gzlcl + 1));
    view().Casc->Click();
    EXPECT_TRUE(window().Casc->Checked());
    EXPECT_EQ(std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(window().rec().gzlcl),
                                        reinterpret_cast<const std::uint8_t*>(window().rec().gzlcl + 1)),
              before);
    view().Para->Click();
    EXPECT_TRUE(window().Para->Checked());
    EXPECT_EQ(view().Rangetxt->Caption(), "Num Scale");
    EXPECT_EQ(view().RangeDtxt->Caption(), "Den Scale");
    view().Stan->Click();
    EXPECT_EQ(window().checked_form(), 1);
    EXPECT_TRUE(view().Stan->Checked());
}

TEST_F(DigitalViewTest, TheChosenNumberFormatTakesEffectWithTheNextUpdateAndStays) {
    view().Signed->SetItemIndex(3);
    EXPECT_EQ(window().Signed->ItemIndex(), 3);
    // Emptying the clipboard first makes sure the text kept below comes from this NumDen click.
    services_.clipboard.set_text("");
    view().NumDen->Click();
    // This text is taken after format 3 was chosen but before the update, so it still shows the
    // old number format. The copy made after the update must differ from it, which proves that the
    // choice waited for the next run.
    const std::string decimal = services_.clipboard.text();
    // As in the window, the choice is the next run's: the panel's update designs again.
    panel().Update->Click();
    ASSERT_TRUE(GZfunc);
    EXPECT_FALSE(window().Visible());
    // The choice has to survive the new design in three places: the window's group, the qtype the
    // run used, and the view's group after the refresh.
    EXPECT_EQ(window().Signed->ItemIndex(), 3);
    EXPECT_EQ(window().rec().gzlcl->param.qtype, 3);
    EXPECT_EQ(view().Signed->ItemIndex(), 3);
    EXPECT_TRUE(view().Range->Visible());
    view().NumDen->Click();
    EXPECT_NE(services_.clipboard.text(), decimal);
    // A requirement edited later designs again in the same format.
    panel().Cheb1_Basic->Click();
    ASSERT_TRUE(GZfunc);
    EXPECT_EQ(window().rec().gzlcl->param.qtype, 3);
    EXPECT_EQ(view().Signed->ItemIndex(), 3);
}

TEST_F(DigitalViewTest, TheCKeyCopiesThePictureFromButtonsButTypesInEdits) {
    for (TWinControl* c : std::initializer_list<TWinControl*>{view().ScrollBar, view().Stan, view().Casc, view().Para,
                                                              view().CopyVec, view().print, view().TestSel}) {
        SCOPED_TRACE(c->Name());
        // The handler ignores the shift state: plain C, Shift+C and Ctrl+C each put a picture on
        // the clipboard.
        for (TShiftState shift : {TShiftState{0}, TShiftState{ssShift}, TShiftState{ssCtrl}}) {
            services_.clipboard.set_text("");
            key(c, 'C', shift);
            EXPECT_TRUE(services_.clipboard.bitmap().has_value());
        }
        services_.clipboard.set_text("kept");
        // A key other than C must leave the clipboard as it was.
        key(c, 'X');
        EXPECT_EQ(services_.clipboard.text(), "kept");
    }
    // The edits have no key handler: C is text there.
    for (TEdit* e : {view().SigDig, view().NumVar, view().Range}) EXPECT_FALSE(e->OnKeyDown) << e->Name();
}

TEST_F(DigitalViewTest, VecOpensAndClosesTheBoxInWindowAndView) {
    view().vector->Click();
    EXPECT_TRUE(window().Vectors->Visible());
    EXPECT_TRUE(view().Vectors->Visible());
    EXPECT_EQ(view().Data->Lines()->Text(), window().Data->Lines()->Text());
    EXPECT_GT(view().Data->Lines()->Count(), 2);
    view().vector->Click();
    EXPECT_FALSE(window().Vectors->Visible());
    EXPECT_FALSE(view().Vectors->Visible());
    // The box is opened a third time so that Close1 has something to close; the second vector
    // click had already shut it.
    view().vector->Click();
    view().Close1->Click();
    EXPECT_FALSE(window().Vectors->Visible());
    EXPECT_FALSE(view().Vectors->Visible());
}

TEST_F(DigitalViewTest, VectorsCopyCopiesTheWindowsListingAndNamesReachCopyNumDen) {
    view().vector->Click();
    view().CopyVec->Click();
    // Trailing line breaks are stripped from the window's text, since the copied text ends without
    // them. The view's listing is then compared only over that length, so a trailing break there
    // does not matter.
    std::string listing = window().Data->Lines()->Text();
    while (!listing.empty() && listing.back() == '\n') listing.pop_back();
    EXPECT_EQ(services_.clipboard.text(), listing);
    EXPECT_EQ(listing, view().Data->Lines()->Text().substr(0, listing.size()));
    view().NumVar->SetText("B");
    view().DenVar->SetText("A");
    EXPECT_EQ(window().NumVar->Text(), "B");
    view().NumDen->Click();
    const std::string text = services_.clipboard.text();
    // rfind with position 0 matches only at the very start, so the numerator must come first under
    // its new name. The denominator follows on a line of its own after a carriage return and line
    // feed.
    EXPECT_EQ(text.rfind("B = [", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nA = ["), std::string::npos) << text;
}

TEST_F(DigitalViewTest, NamesTypedWhileTheRefreshCopiesDoNotReachTheWindow) {
    const std::string before = window().NumVar->Text();
    // Setting the byte by hand imitates a refresh in progress. While it is nonzero the view's
    // handlers must not pass anything on, otherwise the window's own texts, copied into the view,
    // would come back to it as user input. The vector click is held back in the same way.
    window().PanelMirroring = 1;
    for (TEdit* e : {view().NumVar, view().DenVar, view().ConVar, view().Range, view().RangeD}) e->SetText("typed");
    view().vector->Click();
    window().PanelMirroring = 0;
    for (const char* name : {"NumVar", "DenVar", "ConVar", "Range", "RangeD"})
        EXPECT_NE(dynamic_cast<TControl*>(window().FindComponent(name))->Text(), "typed") << name;
    EXPECT_EQ(window().NumVar->Text(), before);
    EXPECT_FALSE(window().Vectors->Visible());
    // A refresh puts the window's texts back into the view.
    refresh();
    EXPECT_EQ(view().NumVar->Text(), before);
}

TEST_F(DigitalViewTest, ATestListChoiceRefreshesAndUpdatesUnlessTheStripShows) {
    // With the strip showing, the list choice must not run an update, so the strip is still
    // visible afterwards. With it hidden, the same kind of choice goes through without a report
    // and leaves a window in place.
    Main->ShowErrorStrip(true);
    Main->ErrorMemo->Lines()->Add("kept");
    view().TestSel->ClickItem(3);
    EXPECT_TRUE(Main->ErrorMemo->Visible()) << "no update while the strip shows";
    Main->ShowErrorStrip(false);
    RecordingNoticeSink sink;
    view().TestSel->ClickItem(0);
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_TRUE(GZfunc);
}

TEST_F(DigitalViewTest, AFailureInsideTheCopyGivesTheMirroringByteBack) {
    auto inner = window().OnPaint;
    int calls = 0;
    window().OnPaint = [&](TObject* s) {
        // The first paint passes and the second throws, so the failure strikes partway through the
        // refresh. The refresh must therefore paint at least twice for the exception to appear.
        if (++calls == 2) throw std::runtime_error("paint failed");
        inner(s);
    };
    EXPECT_ANY_THROW(refresh());
    // The real paint handler goes back before anything else paints. The Casc click then shows that
    // the view still reacts, which it would not do if the mirroring byte had stayed set.
    window().OnPaint = inner;
    EXPECT_EQ(window().PanelMirroring, 0);
    view().Casc->Click();
    EXPECT_EQ(view().Rangetxt->Caption(), "Gain Scale");
}

// ---- outside truth ----

std::vector<long double> vector_of(const std::string& text, const std::string& name) {
    std::vector<long double> out;
    const std::size_t at = text.find(name + " = [");
    if (at == std::string::npos) return out;
    // The 4 is the length of " = [". For "NUM = [1,2]" the numbers start at 7 and the bracket
    // closes at 10, so the length is 10 - 0 - 3 - 4 = 3, giving "1,2".
    std::istringstream in(text.substr(at + name.size() + 4, text.find(']', at) - at - name.size() - 4));
    for (std::string item; std::getline(in, item, ',');) out.push_back(std::strtold(item.c_str(), nullptr));
    return out;
}

// scipy's bilinear transform of b(s)/a(s) (highest power first), prewarped at wc for the
// interval T: coefficients of z^-1 from power 0, normalised to a[0] = 1.
std::pair<std::vector<double>, std::vector<double>> scipy_bilinear(const poly2l& g, long double wc, long double T,
                                                                    const std::string& dir) {
    const std::string script = dir + "/bilinear.py", out = dir + "/bilinear.out";
    std::ofstream py(script);
    // 21 significant digits are enough to carry an 80-bit long double through text unchanged, so
    // rounding happens only when Python reads the value as a double.
    py.precision(21);
    py << "import numpy as np\nfrom scipy import signal\n";
    py << "b = [";
    // co[i] belongs to the power i, so counting down writes the highest power first, as scipy
    // expects. Order 2 gives co[2],co[1],co[0], and the last entry gets no comma because i is then
    // 0.
    for (int i = g.num.or; i >= 0; --i) py << g.num.co[i] << (i ? "," : "");
    py << "]\na = [";
    for (int i = g.den.or; i >= 0; --i) py << g.den.co[i] << (i ? "," : "");
    py << "]\nwc = " << wc << "\nT = " << T << "\n";
    // scipy substitutes s = 2·fs·(z-1)/(z+1), so fs = K/2 makes the factor K. With K = wc /
    // tan(wc·T/2) the analog and digital responses agree exactly at wc. repr prints each double so
    // that it reads back unchanged.
    py << "K = wc / np.tan(wc * T / 2)\nbz, az = signal.bilinear(b, a, fs=K / 2)\n"
          "bz = bz / az[0]\naz = az / az[0]\n"
          "print(' '.join(repr(float(x)) for x in bz))\nprint(' '.join(repr(float(x)) for x in az))\n";
    py.close();
    const int status = calvera::testing::run_program({"/usr/bin/python3", script}, out, dir + "/bilinear.err");
    EXPECT_EQ(status, 0);
    std::ifstream in(out);
    std::pair<std::vector<double>, std::vector<double>> r;
    // The script prints the numerator line first and the denominator second, and this loop fills
    // the pair in the same order. If the script produced nothing, both vectors stay empty.
    for (auto* v : {&r.first, &r.second}) {
        std::string line;
        std::getline(in, line);
        std::istringstream words(line);
        for (double x; words >> x;) v->push_back(x);
    }
    return r;
}

// The tolerance is relative to the largest expected coefficient, so tiny ones are not held to
// their own size: for 1, -1.5, 0.6 each may differ by 1.5e-12. The sizes are asserted first
// because the loop indexes both vectors.
void expect_close(const std::vector<long double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    double scale = 0;
    for (double w : want) scale = std::max(scale, std::fabs(w));
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(static_cast<double>(got[i]), want[i], 1e-12 * scale) << i;
}

TEST_F(DigitalViewTest, CopyNumDenEqualsScipysBilinearTransformOfTheDesignsGs) {
    if (!calvera::testing::python_has("scipy.signal"))
        GTEST_SKIP() << "python3-scipy is not installed";
    for (TSpeedButton* shape : {panel().Butter_Basic, panel().Elliptic_Basic}) {
        SCOPED_TRACE(shape->Name());
        shape->Click();
        ASSERT_TRUE(GZfunc);
        // The comparison needs the single numerator and denominator of form 1, so that form is
        // chosen anew for each shape.
        view().Stan->Click();
        ASSERT_EQ(window().checked_form(), 1);
        // 20 is the most the decimal format accepts; fewer digits would let the rounding of the
        // copied text exceed the 1e-12 tolerance.
        view().SigDig->SetText("20");
        view().NumDen->Click();
        const std::string text = services_.clipboard.text();
        const std::vector<long double> num = vector_of(text, "NUM"), den = vector_of(text, "DEN");
        ASSERT_FALSE(den.empty()) << text;
        std::vector<long double> b, a;
        // scipy's result is scaled to a[0] = 1, so both copied vectors are divided by den[0]
        // before comparing. With den[0] = 2 a numerator entry of 0.5 becomes 0.25.
        for (long double x : num) b.push_back(x / den[0]);
        for (long double x : den) a.push_back(x / den[0]);
        // G(s) comes from the design itself, while the cutoff and the interval come from the
        // window's record, so scipy starts from the same inputs as the copied coefficients.
        const poly2l& g = design_objects().gs;
        const auto [bz, az] = scipy_bilinear(g, window().rec().gzlcl->param.cutfr, window().rec().gzlcl->param.tn,
                                             dir_.string());
        expect_close(b, bz);
        expect_close(a, az);
    }
}

}  // namespace
