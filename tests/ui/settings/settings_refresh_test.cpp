// The settings dialog's refresh: which controls show, their captions, item lists and places for
// the class, type and implementation chosen in the dialog; its guards; settling in two refreshes.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "platform/controls_view.h"
#include "platform/handler_guard.h"
#include "settings_dialog_support.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/refresh_state.h"
#include "ui/settings/settings_refresh.h"

using calvera::ui::settings_refresh::working_values;

namespace {

// One entry for the program-wide table of zeros. Going by the names of the cases below, a positive
// re with im 0 is an axis zero, as {2, 0}; a negative re with im 0 is a real pair, as {-1, 0}; and
// two nonzero parts make a complex zero, as {2, 1}.
struct zero {
    long double re, im;
};

// Copies the list into the shared table, where real parts start at place 1 and each imaginary part
// sits zero_table_capacity places above its real part. {{2, 0}, {3, 0}} stores size 2, puts 2 and
// 3 at places 1 and 2, and 0 at zero_table_capacity + 1 and + 2. An empty list stores size 0 and
// leaves older entries where they are. The list must not be longer than zero_table_capacity, or
// its real parts would run into the imaginary ones.
void set_zeros(const std::vector<zero>& list) {
    zeros.or = static_cast<int>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        zeros.co[i + 1] = list[i].re;
        zeros.co[i + 1 + zero_table_capacity] = list[i].im;
    }
}

// Selects the item with the text (as a user's click would, running the group's handler).
void choose(TRadioGroup* group, const std::string& text) {
    const int k = index_of_text(group, text);
    // A fatal gtest assertion returns from this helper alone. After a missing item the calling
    // test goes on with the old selection, so later failures in the same test may just follow from
    // this one.
    ASSERT_GE(k, 0) << group->Name() << " has no item " << text;
    group->SetItemIndex(k);
}

// A design entered in the dialog.
struct design {
    // The defaults make {} a complete design, so a case names just what it changes. Designated
    // initializers have to follow the order of declaration: implementation, type, cls, order, rs,
    // rl. The members are plain pointers, so a text that is not a literal must outlive the use of
    // the struct.
    const char* implementation = "Lumped";
    const char* type = "Butterworth";
    const char* cls = "Low Pass";
    const char* order = "5";
    const char* rs = "1";
    const char* rl = "1";
};

// The fixture of the refresh tests. The refresh depends on program-wide values as well as on the
// dialog's controls, so those values are put back on both sides of a test; a zero list or matching
// mode left over from one test would otherwise change the rules another test sees.
class SettingsRefreshTest : public SettingsDialogTest {
protected:
    void SetUp() override {
        SettingsDialogTest::SetUp();
        // After the base set-up, so that the test body starts from these values whatever the base
        // left in them.
        reset_program_values();
    }
    void TearDown() override {
        // Before the base tear-down, which then runs outside matching and panel mode and with the
        // refresh guard clear, even when a test stopped at a failed assertion halfway.
        reset_program_values();
        SettingsDialogTest::TearDown();
    }
    // Clears the globals that the tests here write. A new test that sets another program-wide
    // value has to add it here, because gtest runs the tests of one process in sequence and a
    // global outlives the fixture object.
    static void reset_program_values() {
        zeros.or = 0;
        splane_drag = 0;
        Zmode = 0;
        vanter_mode = 0;
        ripple_as_return_loss = 0;
        init_refresh_guard = 0;
    }
    // Some rules read what the previous refresh left in a control, so one pass may not be the
    // final state. Tests of a settled design ask for two or three passes; tests that pin what a
    // single pass does ask for one.
    void refresh(int times = 1) {
        for (int i = 0; i < times; ++i) dialog().RefreshControls();
    }
    // Enters a whole design in an order in which each choice is on offer when it is made. Controls
    // that the design struct does not name, such as Asymmetric, DipType or CusDef, keep what they
    // had, so a test sets those itself afterwards.
    void enter(const design& x) {
        TInitialize& d = dialog();
        // The terminations go in first because the class list depends on them: with an open load
        // there is no diplexer to choose later. Both the lumped and the line entries are filled,
        // so the same design works whichever implementation is chosen.
        d.GenResistor->SetText(x.rs);
        d.LoadResistor->SetText(x.rl);
        d.ETRg->SetText(x.rs);
        d.ETRl->SetText(x.rl);
        // The type first: a line design masks two type names (the refresh still reads them).
        choose(d.FilType, x.type);
        choose(d.FilImp, x.implementation);
        d.Order->SetText(x.order);
        refresh(2);
        // The class comes last, after refreshes have rebuilt the class list for the terminations
        // and the implementation. Chosen earlier, "Diplexer 1" could still be missing from a list
        // left by an active design, and a rebuild could move the selection.
        choose(d.HiLoPass, x.cls);
        refresh(2);
    }
    // The working values the first two stages form for the dialog as it stands (the controls
    // they set change as in a refresh).
    working_values values(bool with_options = false) {
        TInitialize& d = dialog();
        // The stages are called directly, outside RefreshControls, so the guard has to be raised
        // here: a stage that changes a selection runs that group's handler, which would otherwise
        // start a whole refresh in the middle of this one. The guard drops again on return.
        byte_guard guard(init_refresh_guard, std::uint8_t{1});
        working_values v;
        calvera::ui::settings_refresh::first_stage(d, v);
        // The option stage works on the values the first stage has formed, so it cannot be called
        // on its own. Since the stages also set controls, a second call of values() starts from a
        // changed dialog, just as a second refresh does.
        if (with_options) calvera::ui::settings_refresh::option_stage(d, v);
        return v;
    }
    // Returns a copy, so a list taken before a refresh can be compared with the list after it.
    std::vector<std::string> items(const TStrings* list) const { return list->items(); }
};

// ---- guards and layouts -----------------------------------------------------------------------------

TEST_F(SettingsRefreshTest, WhileTheSettingsFileIsReadNothingRefreshes) {
    TInitialize& d = dialog();
    enter({});
    // With this flag up, the handler that runs on choosing "Elliptic" must leave the dialog alone,
    // so the stop-band group stays hidden as it was for the Butterworth design. Lowering the flag
    // does not catch up on the missed refresh, hence the explicit one below.
    d.LoadingSettings = true;
    choose(d.FilType, "Elliptic");
    EXPECT_FALSE(d.StopBand->Visible());
    d.LoadingSettings = false;
    refresh();
    EXPECT_TRUE(d.StopBand->Visible());
}

// A refresh raises init_refresh_guard while it works. If an exception left it raised, later
// refreshes would take themselves for nested ones and do nothing, so the test checks the guard
// itself and then that a normal refresh still takes effect.
TEST_F(SettingsRefreshTest, ARuleThatThrowsLeavesTheGuardClearAndTheNextRefreshWorking) {
    TInitialize& d = dialog();
    enter({});
    // The class lock of a Matched design selects the first class, which runs the class group's
    // handler; here that handler fails.
    d.HiLoPass->SetItemIndex(1);
    // The selection has to be away from the first class beforehand: the lock then moves it from 1
    // to 0, and that move is what runs this handler inside the refresh.
    d.HiLoPass->OnClick = [](TObject*) { throw std::runtime_error("handler failed"); };
    {
        // Keeps the click on "Matched" from refreshing at once. Otherwise the handler would throw
        // here, outside EXPECT_THROW, and end the test.
        byte_guard quiet(init_refresh_guard, std::uint8_t{1});
        choose(d.FilType, "Matched");
    }
    EXPECT_THROW(d.RefreshControls(), std::runtime_error);
    EXPECT_EQ(init_refresh_guard, 0);
    // Without this the failing handler would be met again whenever a refresh moved the class.
    // "Elliptic" then lifts the lock, which the enabled class group at the end confirms.
    d.HiLoPass->OnClick = nullptr;
    choose(d.FilType, "Elliptic");
    refresh();
    EXPECT_TRUE(d.StopBand->Visible());
    EXPECT_TRUE(d.HiLoPass->Enabled());
}

TEST_F(SettingsRefreshTest, PanelModeShowsThePanelAloneAndRunsNoStage) {
    TInitialize& d = dialog();
    enter({});
    // Shown by hand as a probe. A stage would hide this group for the Butterworth low pass just
    // entered, so finding it still visible after the refresh proves that panel mode left before
    // the stages.
    d.StopBand->SetVisible(true);
    vanter_mode = 1;
    d.MainBasic->AutoFreq->SetChecked(true);
    refresh();
    EXPECT_EQ(init_refresh_guard, 0);
    for (TControl* c :
         std::initializer_list<TControl*>{d.Passive_Tabs, d.Trans_Tabs, d.Active_Tabs, d.DigBox, d.Switch, d.Ideal,
                                          d.MainBasic->TopoCirSelect, d.MainBasic->TopoDigSelect})
        EXPECT_FALSE(c->Visible()) << c->Name();
    // No stage ran: a Butterworth low pass would hide the stop-band group.
    EXPECT_TRUE(d.StopBand->Visible());
    const TVanterBasic& p = *d.MainBasic;
    // The layout is tied to the Save button: the bottom edge of LinFreq lies 10 pixels above the
    // top of Save, and Minf is level with LinFreq. Moving Save in the form therefore moves this
    // row of the panel too.
    EXPECT_EQ(p.LinFreq->Top() + p.LinFreq->Height() + 10, d.Save->Top());
    EXPECT_EQ(p.Minf->Top(), p.LinFreq->Top());
    EXPECT_TRUE(p.AutoFreq->Visible());
    // With "Automate" ticked the program picks the range, so the entry for the minimum, the apply
    // button and the options button are all hidden.
    EXPECT_FALSE(p.Minf->Visible());
    EXPECT_FALSE(p.ApplyFreq->Visible());
    EXPECT_FALSE(p.OptionsFreq->Visible());
    for (TControl* c : std::initializer_list<TControl*>{p.BaseLumped, p.BaseDistrib, p.BaseActive, p.BaseSwCap,
                                                        p.BaseDigital})
        EXPECT_TRUE(c->Enabled()) << c->Name();
    // The panel's "Automate Min/Max" click refreshes the dialog it sits on.
    d.MainBasic->AutoFreq->SetChecked(false);
    // No refresh is called here: unticking the box runs its own handler, and that must reach the
    // dialog.
    EXPECT_TRUE(p.Minf->Visible());
    EXPECT_TRUE(p.Maxf->Visible());
}

// ---- the class list ---------------------------------------------------------------------------------------

struct class_list_case {
    // The terminations are texts as a user types them, so suffixes such as G and T are parsed on
    // the way. The name becomes part of the test's name, where gtest accepts letters, digits and
    // underscores.
    const char* name;
    const char* implementation;
    const char* rs;
    const char* rl;
    int items;
};

class ClassListTest : public SettingsRefreshTest, public ::testing::WithParamInterface<class_list_case> {};

TEST_P(ClassListTest, DiplexersOnlyForFiniteLumpedOrLineTerminations) {
    const class_list_case& c = GetParam();
    TInitialize& d = dialog();
    enter({.implementation = c.implementation, .cls = "Band Pass", .rs = c.rs, .rl = c.rl});
    EXPECT_EQ(d.HiLoPass->Items()->Count(), c.items);
    EXPECT_EQ(selected_text(d.HiLoPass), "Band Pass");
    // The longer list reads Low Pass, High Pass, Diplexer 1, Band Pass and so on, which puts Band
    // Pass at 3. Without the diplexers it moves up to 2. The selection has to follow the text, not
    // the number.
    EXPECT_EQ(d.HiLoPass->ItemIndex(), c.items == 6 ? 3 : 2);
}

// A termination counts as open from 10^12 times the source, and it is the ratio that matters. 999G
// over 1 is 9.99 x 10^11 and still finite; 1T over 1 and 50T over 50 are exactly 10^12 and open. A
// source of 0 removes the diplexers as well, and so do the active, switched-capacitor and digital
// pages even with equal terminations.
INSTANTIATE_TEST_SUITE_P(Terminations, ClassListTest,
                         ::testing::Values(class_list_case{"LumpedEqual", "Lumped", "1", "1", 6},
                                           class_list_case{"LumpedOpenLoad", "Lumped", "1", "1T", 4},
                                           class_list_case{"LumpedJustFinite", "Lumped", "1", "999G", 6},
                                           // A load of 0 is the open load, as on the main window.
                                           class_list_case{"LumpedZeroLoad", "Lumped", "1", "0", 4},
                                           class_list_case{"LineZeroLoad", "Distrib", "50", "0", 4},
                                           class_list_case{"LineOpenLoad", "Distrib", "50", "50T", 4},
                                           class_list_case{"LumpedNoSource", "Lumped", "0", "1", 4},
                                           class_list_case{"Line", "Distrib", "50", "50", 6},
                                           class_list_case{"LineNoSource", "Distrib", "0", "50", 4},
                                           class_list_case{"Active", "Active", "1", "1", 4},
                                           class_list_case{"SwitchedCap", "SwCap", "1", "1", 4},
                                           class_list_case{"Digital", "Digital", "1", "1", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rebuilding the list looks for the old item by its text. "Diplexer 2" stood at 5 and is gone from
// the four-item list, so the selection drops to 0 and not to the last item. "Band Pass" is in both
// lists and goes from 2 to 3 when the diplexers return.
TEST_F(SettingsRefreshTest, ADiplexerFallsBackToTheFirstClassWhenTheListShrinks) {
    TInitialize& d = dialog();
    enter({.cls = "Diplexer 2"});
    ASSERT_EQ(d.HiLoPass->Items()->Count(), 6);
    d.LoadResistor->SetText("1T");  // exactly 10^12 times the source
    refresh();
    EXPECT_EQ(items(d.HiLoPass->Items()),
              (std::vector<std::string>{"Low Pass", "High Pass", "Band Pass", "Band Stop"}));
    EXPECT_EQ(d.HiLoPass->ItemIndex(), 0);
    // Back to a finite load: the band pass chosen meanwhile keeps its place in the longer list.
    choose(d.HiLoPass, "Band Pass");
    d.LoadResistor->SetText("1");
    refresh();
    EXPECT_EQ(selected_text(d.HiLoPass), "Band Pass");
    EXPECT_EQ(d.HiLoPass->ItemIndex(), 3);
}

TEST_F(SettingsRefreshTest, MultipleBandsRelabelsTheClassesInPlace) {
    TInitialize& d = dialog();
    enter({});
    ASSERT_TRUE(d.ClassesN->Visible());
    d.ClassesN->SetChecked(true);
    refresh();
    // The dashes fill the places of the two diplexers, 2 and 5, so the other classes keep their
    // positions and an index means the same class in both forms of the list.
    EXPECT_EQ(items(d.HiLoPass->Items()), (std::vector<std::string>{"Low/Band", "High/Band", "----------------",
                                                                    "Band/Band", "Stop/Stop", "----------------"}));
    EXPECT_EQ(d.HiLoPass->ItemIndex(), 0);
    d.ClassesN->SetChecked(false);
    refresh();
    EXPECT_EQ(items(d.HiLoPass->Items()), (std::vector<std::string>{"Low Pass", "High Pass", "Diplexer 1", "Band Pass",
                                                                    "Band Stop", "Diplexer 2"}));
    EXPECT_EQ(d.HiLoPass->ItemIndex(), 0);
}

// Pinned two-step settling: the refresh that hides "Multiple Bands" for a raised-cosine type
// relabels the classes at once, but its class flags are still the folded multiple-band ones.
TEST_F(SettingsRefreshTest, RaisedCosineWithMultipleBandsSettlesInTwoRefreshes) {
    TInitialize& d = dialog();
    enter({});
    d.ClassesN->SetChecked(true);
    refresh();
    {
        // The click must not refresh by itself, because the two calls of values() below stand for
        // the first and the second refresh and are looked at separately.
        byte_guard quiet(init_refresh_guard, std::uint8_t{1});
        choose(d.FilType, "Raised Cos");
    }
    working_values first = values();
    EXPECT_FALSE(d.ClassesN->Visible());
    EXPECT_FALSE(first.multi);
    EXPECT_TRUE(first.LB);
    EXPECT_FALSE(first.LP);
    EXPECT_EQ(d.HiLoPass->Items()->Strings(0), "Low Pass");
    working_values second = values();
    EXPECT_TRUE(second.LP);
    EXPECT_FALSE(second.LB);
}

// ---- type, effective type, order --------------------------------------------------------------------------

struct effective_case {
    const char* name;
    const char* type;
    const char* cls;
    int n;
    bool asymmetric;
    int m;
    std::vector<zero> zeros;
    bool drag;
    int e;
};

class EffectiveTypeTest : public SettingsRefreshTest, public ::testing::WithParamInterface<effective_case> {};

// The Butterworth cases fit a count of (n - 1) / 2 zeros in whole numbers: two zeros complete
// order 5 and order 6 alike, while one zero is too few for order 7. A further {-1, 0} spoils a set
// that would otherwise do. While a zero is being dragged the empty table counts as complete, so
// the type does not flip under the mouse.
TEST_P(EffectiveTypeTest, StopBandZerosCompleteAButterworthOrChebyshevDesign) {
    const effective_case& c = GetParam();
    TInitialize& d = dialog();
    // The temporary string lives until the end of this full expression, which takes in the whole
    // call of enter(), so the pointer is good for as long as it is used. Storing such a design in
    // a variable first would leave the pointer dangling.
    enter({.type = c.type, .cls = c.cls, .order = std::to_string(c.n).c_str()});
    d.Order->SetText(std::to_string(c.n));
    d.OrderHi->SetText(std::to_string(c.m));
    d.Asymmetric->SetChecked(c.asymmetric);
    refresh(2);
    // The zeros go in after the design has settled, and no refresh follows. The single first stage
    // run by values() must already see them, so a change in the table takes effect in the very
    // next pass.
    set_zeros(c.zeros);
    splane_drag = c.drag;
    EXPECT_EQ(values().e, c.e);
}

// With unequal legs the zeros above 1 are counted against n and the others against m. Orders 4 and
// 6 need one above and two below: 1.5, and 0.5 with 0.4. Orders 4 and 5 would need the same
// counts, but one order is even and the other odd, so the type stays 3. A zero at exactly 1 counts
// as lower: {1.5, 1} completes 4 and 4, {1, 0.5} has none above and does not.
INSTANTIATE_TEST_SUITE_P(
    Zeros, EffectiveTypeTest,
    ::testing::Values(
        effective_case{"OddOrderTwoAxisZeros", "Butterworth", "Low Pass", 5, false, 0, {{2, 0}, {3, 0}}, false, 4},
        effective_case{"EvenOrderTwoAxisZeros", "Butterworth", "Low Pass", 6, false, 0, {{2, 0}, {3, 0}}, false, 4},
        effective_case{
            "ARealPairSpoilsIt", "Butterworth", "Low Pass", 5, false, 0, {{2, 0}, {3, 0}, {-1, 0}}, false, 2},
        effective_case{"TooFewZeros", "Butterworth", "Low Pass", 7, false, 0, {{2, 0}}, false, 2},
        effective_case{"NoZeros", "Butterworth", "Low Pass", 5, false, 0, {}, false, 2},
        effective_case{"NoZerosWhileDragging", "Butterworth", "Low Pass", 5, false, 0, {}, true, 4},
        effective_case{
            "ChebyshevAsymmetric", "Chebyshev I", "Band Pass", 4, true, 6, {{1.5, 0}, {0.5, 0}, {0.4, 0}}, false, 6},
        effective_case{"ChebyshevParitiesDiffer",
                       "Chebyshev I",
                       "Band Pass",
                       4,
                       true,
                       5,
                       {{1.5, 0}, {0.5, 0}, {0.4, 0}},
                       false,
                       3},
        effective_case{"ZeroAtOneIsLower", "Chebyshev I", "Band Pass", 4, true, 4, {{1.5, 0}, {1, 0}}, false, 6},
        effective_case{"ZeroAtOneNotUpper", "Chebyshev I", "Band Pass", 4, true, 4, {{1, 0}, {0.5, 0}}, false, 3},
        effective_case{"EllipticUntouched", "Elliptic", "Low Pass", 5, false, 0, {}, false, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsRefreshTest, CustomMagnitudeIsItsOwnType) {
    TInitialize& d = dialog();
    enter({.type = "Custom"});
    // Both choices are needed for the custom magnitude. When CusDef goes back to 0, Custom still
    // stands at 1, yet the type is the plain custom one again, so CusDef decides whether the
    // second choice counts.
    d.CusDef->SetItemIndex(1);
    d.Custom->SetItemIndex(1);
    EXPECT_EQ(values().t, 11);
    d.CusDef->SetItemIndex(0);
    EXPECT_EQ(values().t, 7);
}

TEST_F(SettingsRefreshTest, FirOrdersAreTheTapCountLessOne) {
    TInitialize& d = dialog();
    enter({.implementation = "Digital"});
    d.IIRFIR->SetItemIndex(1);
    d.Ntaps->SetText("200");
    refresh();
    working_values v = values();
    EXPECT_TRUE(v.fir);
    // 200 taps make order 199. The same rule holds for the custom numerator further down, where 31
    // lines give 30.
    EXPECT_EQ(v.N, 199);
    EXPECT_TRUE(d.Ntaps->Visible());
    EXPECT_FALSE(d.Order->Visible());
    EXPECT_EQ(d.Ordertxt->Caption(), "Taps");
    // A custom numerator without a denominator: one tap a line (the type group shows again
    // outside the FIR choice).
    d.IIRFIR->SetItemIndex(0);
    refresh();
    choose(d.FilType, "Custom");
    d.CusDef->SetItemIndex(2);
    refresh();
    EXPECT_EQ(d.CusDef->Items()->Strings(2), "ActZ");
    // The empty denominator is what makes this custom design an FIR one: the IIR/FIR choice stands
    // at 0 by now, and still fir must come out true. Both lists are emptied first because the form
    // may hold lines of its own, which would add to the count.
    d.CusDen->Lines()->Clear();
    d.CusNum->Lines()->Clear();
    for (int i = 0; i < 31; ++i) d.CusNum->Lines()->Add("0.1");
    v = values();
    EXPECT_TRUE(v.fir);
    EXPECT_EQ(v.N, 30);
}

// "ActZ" is the third custom definition on the switched-capacitor and digital pages whatever its
// label reads yet: chosen on the lumped page (labelled "Gvals") and carried to the switched-
// capacitor page, the click's one refresh already hides the gain, the FIR box and the minimum
// capacitor of the other definitions (before, it read the stale label and showed them until a
// second refresh).
TEST_F(SettingsRefreshTest, TheThirdCustomDefinitionIsActZOnTheZPagesFromTheFirstRefresh) {
    TInitialize& d = dialog();
    enter({.type = "Custom"});
    d.CusDef->SetItemIndex(2);
    refresh();
    ASSERT_EQ(d.CusDef->Items()->Strings(2), "Gvals");
    d.CusDen->Lines()->Clear();
    // Two lines of denominator keep this from being the numerator-only design of the previous
    // test, which is read as FIR. What is hidden below is then due to the "ActZ" definition.
    d.CusDen->Lines()->Add("1");
    d.CusDen->Lines()->Add("0.5");
    for (const char* page : {"SwCap", "Digital"}) {
        SCOPED_TRACE(page);
        // The click's own refresh, one pass.
        choose(d.FilImp, page);
        EXPECT_EQ(d.CusDef->Items()->Strings(2), "ActZ");
        EXPECT_FALSE(d.IIRFIR->Visible());
        if (std::string(page) == "SwCap") {
            EXPECT_FALSE(d.Sgain->Visible());
            EXPECT_FALSE(d.SwFir->Visible());
            EXPECT_FALSE(d.MinCap->Visible());
        }
        EXPECT_TRUE(values().actz);
        // Back to the lumped page before the next turn, so that the label reads "Gvals" again.
        // Going straight from SwCap to Digital would find "ActZ" already in place and would not
        // try the stale label.
        choose(d.FilImp, "Lumped");
        refresh();
        ASSERT_EQ(d.CusDef->Items()->Strings(2), "Gvals");
    }
}

// Two entries can hold a tap count: Ntaps for an FIR design and FIRtaps for the "FIR Approx"
// transform. A case puts the number on trial in one and a short 10 in the other, so it is clear
// which entry the rule has read.
struct plane_case {
    const char* name;
    bool fir;
    const char* taps;
    const char* approx_taps;
    bool shown;
};

class PoleZeroButtonTest : public SettingsRefreshTest, public ::testing::WithParamInterface<plane_case> {};

TEST_P(PoleZeroButtonTest, HiddenForLongTapSets) {
    const plane_case& c = GetParam();
    TInitialize& d = dialog();
    enter({.implementation = "Digital"});
    d.IIRFIR->SetItemIndex(c.fir ? 1 : 0);
    d.Ntaps->SetText(c.taps);
    // The transform is chosen for the cases that are not FIR designs, since an FIR design has no
    // transform group to choose from.
    if (!c.fir) choose(d.Digital, "FIR Approx");
    d.FIRtaps->SetText(c.approx_taps);
    refresh(2);
    EXPECT_EQ(d.Zplane->Visible(), c.shown);
}

// The limit is 200 taps inclusive: 200 still shows the button and 201 hides it, for either source
// of the count.
INSTANTIATE_TEST_SUITE_P(Taps, PoleZeroButtonTest,
                         ::testing::Values(plane_case{"Fir201", true, "201", "10", false},
                                           plane_case{"Fir200", true, "200", "10", true},
                                           plane_case{"Approx201", false, "10", "201", false},
                                           plane_case{"Approx200", false, "10", "200", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsRefreshTest, DigitalTransformCodes) {
    TInitialize& d = dialog();
    enter({.implementation = "Digital"});
    d.IIRFIR->SetItemIndex(0);
    choose(d.Digital, "FIR Approx");
    refresh();
    EXPECT_EQ(values().d, 4);
    EXPECT_FALSE(d.Invarmod->Visible());
    choose(d.Digital, "Impulse Invariant");
    d.Invarmod->SetChecked(true);
    // Ticking the box is followed by a refresh before the values are formed, because a box that is
    // still hidden counts as unticked in the rules.
    refresh();
    EXPECT_TRUE(d.Invarmod->Visible());
    EXPECT_EQ(values().d, 5);
}

TEST_F(SettingsRefreshTest, MatchedAndDelayFirWindowsTakeNoSampleRate) {
    TInitialize& d = dialog();
    enter({.implementation = "Digital"});
    d.IIRFIR->SetItemIndex(1);
    for (int f = 0; f < d.FIRType->Items()->Count(); ++f) {
        d.FIRType->SetItemIndex(f);
        refresh();
        // The items from 13 on are the ones that FirWindowsNameTheirEntries finds captioned "Rise
        // Time" and "Delay Time". The loop runs to the end of the list, so an item added there is
        // held to the same rule.
        EXPECT_EQ(d.Frequency->Enabled(), f < 13) << f;
    }
}

TEST_F(SettingsRefreshTest, SwitchedCapFirMovesTheGainEditAndLeavingPutsItBack) {
    TInitialize& d = dialog();
    enter({.implementation = "SwCap"});
    d.SwFir->SetChecked(false);
    refresh();
    // The remembered home is copied here, before the box is ticked, so the comparison at the end
    // is with the place the edit had before it moved. The top and left are optional values, and
    // they must have been filled by the refresh just run.
    const auto home = calvera::ui::settings_refresh::remembered_gain_edit_home();
    ASSERT_TRUE(home.top && home.left);
    d.SwFir->SetChecked(true);
    // Measured before the move. The label has to travel with the edit, keeping this horizontal
    // distance.
    const int offset = d.Sgaintxt->Left() - d.Sgain->Left();
    refresh();
    EXPECT_EQ(d.Sgain->Top(), d.Sccon->Top());
    EXPECT_EQ(d.Sgain->Left(), d.MinCap->Left());
    EXPECT_EQ(d.Sgaintxt->Left() - d.Sgain->Left(), offset);
    EXPECT_TRUE(d.Nataps->Visible());
    d.SwFir->SetChecked(false);
    refresh();
    EXPECT_EQ(d.Sgain->Top(), *home.top);
    EXPECT_EQ(d.Sgain->Left(), *home.left);
    // The vertical distance between label and edit is checked against the neighbouring pair, Sccon
    // and its label, so the two rows look alike once the gain edit is home.
    EXPECT_EQ(d.Sgaintxt->Top() - d.Sgain->Top(), d.Sccontxt->Top() - d.Sccon->Top());
}

// The order pairs show the limits of the rule: 6 is offered zig-zag, odd 5 is not, and neither is
// 2, though it is even. With Asymmetric ticked the upper order has to match, so 6 with 6 shows the
// box and 6 with 4 hides it. An m of 0 goes with the symmetric cases.
struct zigzag_case {
    int n;
    bool asymmetric;
    int m;
    bool shown;
};

class ZigZagTest : public SettingsRefreshTest, public ::testing::WithParamInterface<zigzag_case> {};

TEST_P(ZigZagTest, EvenEllipticBandPassOnly) {
    const zigzag_case& c = GetParam();
    TInitialize& d = dialog();
    enter({.type = "Elliptic", .cls = "Band Pass"});
    d.Order->SetText(std::to_string(c.n));
    d.OrderHi->SetText(std::to_string(c.m));
    d.Asymmetric->SetChecked(c.asymmetric);
    refresh(2);
    EXPECT_EQ(d.ZigZag->Visible(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Orders, ZigZagTest,
                         ::testing::Values(zigzag_case{6, false, 0, true}, zigzag_case{5, false, 0, false},
                                           zigzag_case{2, false, 0, false}, zigzag_case{6, true, 4, false},
                                           zigzag_case{6, true, 6, true}));

TEST_F(SettingsRefreshTest, MaskedTypeNamesAreRestoredBeforeTheTypeIsRead) {
    TInitialize& d = dialog();
    enter({.implementation = "Distrib"});
    EXPECT_EQ(d.FilType->Items()->Strings(9), "*********");
    EXPECT_EQ(d.FilType->Items()->Strings(11), "*********");
    {
        // Both selections are made with refreshes held back, so the list still reads asterisks at
        // item 9 when values() runs. The type is found by that item, and a search with the masked
        // text would fail; the first stage has to put the names back before it reads the
        // selection.
        byte_guard quiet(init_refresh_guard, std::uint8_t{1});
        d.FilType->SetItemIndex(9);
        choose(d.FilImp, "Lumped");
    }
    EXPECT_EQ(values().t, 10);
    refresh();
    EXPECT_EQ(d.FilType->Items()->Strings(9), "Raised Cos");
    EXPECT_EQ(d.FilType->Items()->Strings(11), "Delay");
}

// ---- active topologies ------------------------------------------------------------------------------------

struct topology_item_case {
    // The three texts are what items 5, 7 and 8 of the topology list must read. A topology that
    // does not suit the design is overwritten with dashes in place and not removed, so the numbers
    // of the others hold.
    const char* name;
    const char* type;
    const char* cls;
    std::vector<zero> zeros;
    const char* item5;
    const char* item7;
    const char* item8;
};

class ActiveItemsTest : public SettingsRefreshTest, public ::testing::WithParamInterface<topology_item_case> {};

TEST_P(ActiveItemsTest, TopologiesTheDesignCannotUseAreBlanked) {
    const topology_item_case& c = GetParam();
    TInitialize& d = dialog();
    enter({.implementation = "Active", .cls = c.cls});
    // One refresh after the type is chosen: a delay type locks the class to the first item, but
    // that refresh still uses the class read before.
    {
        byte_guard quiet(init_refresh_guard, std::uint8_t{1});
        choose(d.FilType, c.type);
    }
    // The zeros are set after enter() and after the type, and then one refresh has to bring the
    // list up to date with both.
    set_zeros(c.zeros);
    refresh();
    const TStrings* items = d.ActType->Items();
    EXPECT_EQ(items->Strings(5), c.item5);
    EXPECT_EQ(items->Strings(7), c.item7);
    EXPECT_EQ(items->Strings(8), c.item8);
}

// The placeholder of the topology list. It is shorter than the one in the multiple-band class
// list, so the two cannot be swapped.
const char* const dashes = "--------------";

// The delay cases differ by class: a low pass loses items 5 and 8, a high pass keeps 8. For
// Butterworth an axis zero {2, 0} costs nothing, while a complex {2, 1} or a real {-1, 0} blanks
// all three items. The custom design keeps all three with that same {-1, 0}, so the zeros are not
// held against it. An elliptic band pass loses item 8 without any zeros.
INSTANTIATE_TEST_SUITE_P(
    Designs, ActiveItemsTest,
    ::testing::Values(
        topology_item_case{"LowPassDelay", "Delay", "Low Pass", {}, dashes, "GIC Biquad", dashes},
        topology_item_case{"HighPassDelay", "Delay", "High Pass", {}, dashes, "GIC Biquad", "GIC Ladder"},
        topology_item_case{
            "ButterworthAxisZeros", "Butterworth", "Low Pass", {{2, 0}}, "Leap Frog", "GIC Biquad", "GIC Ladder"},
        topology_item_case{"ButterworthComplexZero", "Butterworth", "Low Pass", {{2, 1}}, dashes, dashes, dashes},
        topology_item_case{
            "ButterworthRealZeroBandPass", "Butterworth", "Band Pass", {{-1, 0}}, dashes, dashes, dashes},
        topology_item_case{
            "CustomKeepsTheBiquad", "Custom", "Low Pass", {{-1, 0}}, "Leap Frog", "GIC Biquad", "GIC Ladder"},
        topology_item_case{"EllipticBandPass", "Elliptic", "Band Pass", {}, "Leap Frog", "GIC Biquad", dashes}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsRefreshTest, ABlankedTopologyHidesTheGainControls) {
    TInitialize& d = dialog();
    enter({.implementation = "Active", .type = "Delay"});
    // Chosen by number because several items may carry the same dashes, and a search by text would
    // then stop at whichever comes first.
    d.ActType->SetItemIndex(5);
    refresh(2);
    ASSERT_EQ(selected_text(d.ActType), dashes);
    for (TControl* c : std::initializer_list<TControl*>{d.Afingain, d.Again, d.Arcon, d.Anofirst, d.Anosecond})
        EXPECT_FALSE(c->Visible()) << c->Name();
    d.ActType->SetItemIndex(0);
    refresh(2);
    for (TControl* c : std::initializer_list<TControl*>{d.Afingain, d.Again, d.Arcon})
        EXPECT_TRUE(c->Visible()) << c->Name();
}

// ---- captions -------------------------------------------------------------------------------------------

struct caption_case {
    // One design with its stop-band definition and the three captions expected. The nested design
    // is filled with designated initializers of its own, so a case shows just what departs from
    // the default lumped Butterworth low pass.
    const char* name;
    design x;
    const char* stop_band;  // the stop-band definition chosen, or "" to leave it
    bool asymmetric;
    const char* f1txt;
    const char* f3txt;
    const char* ordertxt;
};

class CaptionTest : public SettingsRefreshTest, public ::testing::WithParamInterface<caption_case> {};

TEST_P(CaptionTest, EntriesAreNamedForTheClassTypeAndDefinition) {
    const caption_case& c = GetParam();
    TInitialize& d = dialog();
    enter(c.x);
    d.Asymmetric->SetChecked(c.asymmetric);
    // Filled in for every case, ticked or not. The cases without the tick still expect plain
    // "Order", so an upper order alone must not turn the caption into "Order Lo".
    d.OrderHi->SetText("5");
    refresh(2);
    // The definition is chosen after the refresh, since the list of definitions is itself rebuilt
    // for the type and class. The test on the first character skips the choice for an empty text.
    if (*c.stop_band) choose(d.StopBand, c.stop_band);
    refresh(2);
    EXPECT_EQ(d.F1txt->Caption(), c.f1txt);
    EXPECT_EQ(d.F3txt->Caption(), c.f3txt);
    EXPECT_EQ(d.Ordertxt->Caption(), c.ordertxt);
}

// The three low-pass cases change nothing but the definition, and the third frequency entry
// follows it: a frequency, an attenuation or a ratio. For a band pass the same "Freq" reads as a
// width, because the entries are then a centre and widths around it.
INSTANTIATE_TEST_SUITE_P(
    Designs, CaptionTest,
    ::testing::Values(
        caption_case{"LowPassFreq", {.type = "Elliptic"}, "Freq", false, "Pass Band Freq", "Stop Band Freq", "Order"},
        caption_case{"BandPassFreq",
                     {.type = "Elliptic", .cls = "Band Pass"},
                     "Freq",
                     false,
                     "Center Freq",
                     "Stop Band Width",
                     "Order"},
        caption_case{
            "LowPassAtten", {.type = "Elliptic"}, "Atten (dB)", false, "Pass Band Freq", "Stop Band Atten", "Order"},
        caption_case{
            "LowPassRatio", {.type = "Elliptic"}, "Ratio", false, "Pass Band Freq", "Stop Band Ratio", "Order"},
        caption_case{"AsymmetricBandPass",
                     {.type = "Elliptic", .cls = "Band Pass", .order = "5"},
                     "",
                     true,
                     "Center Freq",
                     "Low Stop Ratio",
                     "Order Lo"},
        caption_case{"Matched", {.type = "Matched"}, "", false, "Rise Time", "Stop Band Ratio", "Order"},
        caption_case{"Delay", {.type = "Delay"}, "", false, "Delay Time", "Stop Band Ratio", "Order"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsRefreshTest, FirWindowsNameTheirEntries) {
    TInitialize& d = dialog();
    enter({.implementation = "Digital"});
    d.IIRFIR->SetItemIndex(1);
    // The number f is the item in the window list. A null caption means that the window makes no
    // promise about that entry, and the check is skipped.
    struct row {
        int f;
        const char* f1txt;
        const char* f3txt;
        const char* ripple;
    };
    for (const row& r :
         {row{6, "Pass Band Freq", "Kaiser Constant", nullptr}, row{7, "Pass Band Freq", "Stop Band Atten", nullptr},
          row{8, "Pass Band Freq", "Stop Band Ratio", "Ripple Ratio"}, row{13, "Rise Time", nullptr, nullptr},
          row{14, "Delay Time", nullptr, nullptr}}) {
        d.FIRType->SetItemIndex(r.f);
        refresh(2);
        EXPECT_EQ(d.F1txt->Caption(), r.f1txt) << r.f;
        if (r.f3txt) {
            EXPECT_EQ(d.F3txt->Caption(), r.f3txt) << r.f;
        }
        if (r.ripple) {
            EXPECT_EQ(d.Rippletxt->Caption(), r.ripple) << r.f;
        }
    }
    // The type group is hidden while FIR is chosen, so the design goes back to IIR before a type
    // is picked and the ripple caption is read for an ordinary Chebyshev design.
    d.IIRFIR->SetItemIndex(0);
    choose(d.FilType, "Chebyshev I");
    refresh(2);
    EXPECT_EQ(d.Rippletxt->Caption(), "Pass Band Ripple (dB)");
    // A program-wide setting and not a control of this dialog, so changing it runs no handler and
    // the caption waits for the next refresh.
    ripple_as_return_loss = 1;
    refresh();
    EXPECT_EQ(d.Rippletxt->Caption(), "Pass Band Loss (dB)");
}

TEST_F(SettingsRefreshTest, BandEdgeCaptionsOfBandPassAndDiplexers) {
    TInitialize& d = dialog();
    enter({.cls = "Band Pass"});
    d.BWcorners->SetItemIndex(0);
    refresh();
    EXPECT_EQ(d.F1txt->Caption(), "Center Freq");
    EXPECT_EQ(d.F2txt->Caption(), "Pass Band Width");
    d.BWcorners->SetItemIndex(1);
    refresh();
    EXPECT_EQ(d.F1txt->Caption(), "Lower Corner Freq");
    EXPECT_EQ(d.F2txt->Caption(), "Upper Corner Freq");
    // BWcorners still stands at 1 from the step before, so the diplexer's entries are named as
    // band edges first. The change to 0 below turns the second entry into a width.
    choose(d.HiLoPass, "Diplexer 2");
    refresh(2);
    EXPECT_EQ(d.F1txt->Caption(), "Band Pass Lower");
    EXPECT_EQ(d.F2txt->Caption(), "Band Pass Upper");
    d.BWcorners->SetItemIndex(0);
    d.DipType->SetItemIndex(0);
    refresh(2);
    EXPECT_EQ(d.F2txt->Caption(), "Band Pass Width");
    EXPECT_TRUE(d.BWd->Visible());
    EXPECT_EQ(d.BWdtxt->Caption(), "Band Stop Width");
    EXPECT_EQ(items(d.DipType->Items()), (std::vector<std::string>{"BP/BS", "Triplexer 1", "Triplexer 2"}));
    // Item 2 is "Triplexer 2" for this class. It has two centres and two widths, which take the
    // place of the single outer width, so the four entries appear together and BWd goes.
    d.DipType->SetItemIndex(2);
    refresh(2);
    EXPECT_EQ(d.F1txt->Caption(), "Center Freq 1");
    EXPECT_EQ(d.Dbw1txt->Caption(), "Stop Width 1");
    for (TControl* c : std::initializer_list<TControl*>{d.Dbw1, d.Dbw2, d.Dcen1, d.Dcen2, d.Dbw1txt, d.Dbw2txt})
        EXPECT_TRUE(c->Visible()) << c->Name();
    EXPECT_FALSE(d.BWd->Visible());
    choose(d.HiLoPass, "Diplexer 1");
    // The same number means another thing here: the list holds "Hi/Lo", "BP 1" and "BP 2" for
    // Diplexer 1, so item 1 is "BP 1" and not "Triplexer 1". Class and item have to be set as a
    // pair, with refreshes after both.
    d.DipType->SetItemIndex(1);
    refresh(2);
    EXPECT_EQ(d.BWdtxt->Caption(), "Outer Band Width");
    EXPECT_EQ(d.F2txt->Caption(), "Inner Band Width");
    EXPECT_EQ(items(d.DipType->Items()), (std::vector<std::string>{"Hi/Lo", "BP 1", "BP 2"}));
    choose(d.HiLoPass, "Low Pass");
    refresh(2);
    for (TControl* c : std::initializer_list<TControl*>{d.DipType, d.BWd, d.Dbw1, d.Dcen1})
        EXPECT_FALSE(c->Visible()) << c->Name();
}

// Beside the band definition (6 pixels right of it) the transition choice reached past the
// Filter Attributes box: as in the main window it goes below it.
TEST_F(SettingsRefreshTest, GaussianTransitionSitsBelowTheBandDefinition) {
    TInitialize& d = dialog();
    enter({.type = "Gaussian", .cls = "Band Pass"});
    ASSERT_TRUE(d.BWcorners->Visible());
    EXPECT_EQ(d.GausTrans->Left(), d.BWcorners->Left());
    // One pixel below the lower edge of the band definition: with a top of 100 and a height of 40
    // the choice goes to 141.
    EXPECT_EQ(d.GausTrans->Top(), d.BWcorners->Top() + d.BWcorners->Height() + 1);
    choose(d.HiLoPass, "Low Pass");
    refresh(2);
    // A low pass has no band definition to show, and the transition choice moves up into its
    // place.
    EXPECT_EQ(d.GausTrans->Left(), d.BWcorners->Left());
    EXPECT_EQ(d.GausTrans->Top(), d.BWcorners->Top());
}

// ---- stop-band definition list ----------------------------------------------------------------------------

TEST_F(SettingsRefreshTest, DiplexersTurnFreqIntoRatioAndReturnRestoresIt) {
    TInitialize& d = dialog();
    enter({.type = "Elliptic", .cls = "Band Pass"});
    ASSERT_EQ(d.StopBand->Items()->Count(), 3);
    choose(d.StopBand, "Freq");
    // Diplexers offer no "Freq", so the selected text is about to vanish from the list. It has to
    // become "Ratio", which is where the selection goes when its item is gone.
    choose(d.HiLoPass, "Diplexer 1");
    refresh(2);
    EXPECT_EQ(items(d.StopBand->Items()), (std::vector<std::string>{"Ratio", "Atten (dB)"}));
    EXPECT_EQ(selected_text(d.StopBand), "Ratio");
    // "Atten (dB)" is item 1 of the shorter list and item 2 of the longer one. Coming back with
    // the text still selected shows that the choice is carried over by name.
    choose(d.StopBand, "Atten (dB)");
    choose(d.HiLoPass, "Low Pass");
    refresh(2);
    EXPECT_EQ(items(d.StopBand->Items()), (std::vector<std::string>{"Ratio", "Freq", "Atten (dB)"}));
    EXPECT_EQ(selected_text(d.StopBand), "Atten (dB)");
}

// With the multiple-band classes the list settles at two items instead of changing on every
// refresh (the index Save writes no longer depends on how many refreshes ran), in the dialog
// and in the main window alike.
TEST_F(SettingsRefreshTest, MultipleBandStopBandListSettles) {
    TInitialize& d = dialog();
    enter({.type = "Elliptic", .cls = "Band Pass"});
    d.ClassesN->SetChecked(true);
    // The runs add up, so the list is looked at after 2, 5 and 15 further refreshes. Going from an
    // even to an odd total matters: a list that changed back and forth on each pass would look the
    // same after an even number of extra refreshes.
    for (int runs : {2, 3, 10}) {
        refresh(runs);
        EXPECT_EQ(items(d.StopBand->Items()), (std::vector<std::string>{"Ratio", "Atten (dB)"})) << runs;
    }
    TMain& m = *Main;
    choose(m.FilType, "Elliptic");
    choose(m.HiLoPass, "Band Pass");
    m.ClassesN->SetChecked(true);
    std::vector<std::string> first;
    int first_index = -1;
    for (int runs : {2, 3, 10}) {
        for (int i = 0; i < runs; ++i) m.RefreshControls();
        // For the main window the first look sets the standard, and the later ones must match it
        // in items and index. The size is checked after the loop, so an empty list cannot pass as
        // a stable one.
        if (first.empty()) {
            first = items(m.StopBand->Items());
            first_index = m.StopBand->ItemIndex();
        }
        EXPECT_EQ(items(m.StopBand->Items()), first) << runs;
        EXPECT_EQ(m.StopBand->ItemIndex(), first_index) << runs;
    }
    EXPECT_EQ(first.size(), 2u);
}

TEST_F(SettingsRefreshTest, AsymmetricAttenHintsGoToBothLegs) {
    TInitialize& d = dialog();
    enter({.type = "Elliptic", .cls = "Band Pass", .order = "5"});
    d.Asymmetric->SetChecked(true);
    d.OrderHi->SetText("5");
    // The second stop-band entry has to be on screen before the definition is changed, since the
    // point is that both entries are renamed together.
    refresh(3);
    ASSERT_TRUE(d.F3a->Visible());
    choose(d.StopBand, "Atten (dB)");
    refresh(2);
    EXPECT_EQ(d.F3->Hint(), "Enter Low Pass Leg Stop Band Attenuation");
    EXPECT_EQ(d.F3a->Hint(), "Enter High Pass Leg Stop Band Attenuation");
    EXPECT_EQ(d.F3txt->Caption(), "Low Stop Atten");
    EXPECT_EQ(d.F3atxt->Caption(), "High Stop Atten");
}

// ---- lumped options -----------------------------------------------------------------------------------

// The bridged-T form needs a finite load for an even order: a load of 0 or of 1e12 times the
// source is the open load (as the main window stores it), and hides it as 1e15 times does.
TEST_F(SettingsRefreshTest, BridgeTOfAnEvenOrderNeedsAFiniteLoad) {
    TInitialize& d = dialog();
    enter({.type = "Elliptic", .cls = "Low Pass", .order = "4", .rs = "1", .rl = "1"});
    struct row {
        const char* rl;
        bool shown;
    };
    // The source is 1, so the loads are ratios as they stand: 999G is just below the limit of
    // 10^12 and keeps the box, while 1T is exactly on it and hides it. The value 0 is the odd one
    // out, the smallest number typed yet treated as the largest load.
    for (const row& r : {row{"1", true}, row{"999G", true}, row{"0", false}, row{"1T", false}, row{"1P", false}}) {
        d.LoadResistor->SetText(r.rl);
        refresh(2);
        EXPECT_EQ(d.BridgeT->Visible(), r.shown) << r.rl;
    }
}

// "VSG Analysis" shows exactly when its page's S-parameter button shows, after one refresh: into
// an open load (typed 0, 1e12 times the source or past it) both hide, into a finite load both show.
// Before, the box copied the button's state of the refresh before, and stayed shown one refresh
// into an open load just typed.
TEST_F(SettingsRefreshTest, VsgAnalysisFollowsTheSParameterButtonInOneRefresh) {
    TInitialize& d = dialog();
    struct row {
        const char* rl;
        bool shown;
    };
    // Finite and open loads take turns, so the answer changes at each row and a box that lagged
    // one refresh behind its button would be wrong every time. "Inf" stands for the load past any
    // ratio.
    const row rows[] = {{"50", true}, {"0", false}, {"75", true}, {"50T", false}, {"100", true}, {"Inf", false}};
    enter({.implementation = "Lumped", .rs = "50", .rl = "50"});
    for (const row& r : rows) {
        d.LoadResistor->SetText(r.rl);
        refresh(1);
        EXPECT_EQ(d.ReflS->Visible(), r.shown) << r.rl;
        EXPECT_EQ(d.GenBias->Visible(), r.shown) << r.rl;
    }
    // The second half works on the line page. Calling enter() again puts both load entries back to
    // 50 after the last "Inf", and from here it is ETRl that the loop edits.
    enter({.implementation = "Distrib", .rs = "50", .rl = "50"});
    for (const row& r : rows) {
        d.ETRl->SetText(r.rl);
        refresh(1);
        EXPECT_EQ(d.ReflT->Visible(), r.shown) << r.rl;
        EXPECT_EQ(d.Trn_Gen_Bias->Visible(), r.shown) << r.rl;
    }
}

TEST_F(SettingsRefreshTest, FiniteQCompensationForUnequalTerminationsWithPartQ) {
    TInitialize& d = dialog();
    enter({});
    // A finite Q must be given for compensation to have a meaning, so it is set before the
    // terminations are tried.
    d.Lqdef->SetText("100");
    struct row {
        const char* rs;
        const char* rl;
        bool shown;
    };
    // What counts is how far the terminations are apart: a ratio of 3 in either direction shows
    // the box, 1.5 is too close to equal. The two zeros are not alike: a source of 0 shows it and
    // a load of 0 does not.
    for (const row& r : {row{"1", "1", false}, row{"1", "0", false}, row{"1", "3", true}, row{"3", "1", true},
                         row{"0", "1", true}, row{"1", "1.5", false}}) {
        d.GenResistor->SetText(r.rs);
        d.LoadResistor->SetText(r.rl);
        refresh();
        EXPECT_EQ(d.Qcomp->Visible(), r.shown) << r.rs << " " << r.rl;
    }
    d.Lqdef->SetText("0");
    d.Cqdef->SetText("0");
    refresh();
    EXPECT_FALSE(d.Qcomp->Visible());
}

TEST_F(SettingsRefreshTest, EqualInductorsMirrorCapGroundAboutMatchZ) {
    TInitialize& d = dialog();
    enter({.type = "Elliptic", .cls = "Band Pass", .order = "6", .rs = "1", .rl = "2"});
    refresh(2);
    ASSERT_TRUE(d.CapGround->Visible());
    ASSERT_TRUE(d.MatchZ->Visible());
    // The stage's own placement; the automatic layout at the end of the refresh then flows the
    // page's boxes, as on the main window.
    working_values v = values(true);
    {
        // The guard inside values() has dropped by now, so it is raised again for the stage called
        // by hand. The band stage needs the values of both earlier stages, hence values(true).
        byte_guard guard(init_refresh_guard, std::uint8_t{1});
        calvera::ui::settings_refresh::band_stage(d, v);
    }
    // The same distance on the other side of MatchZ: with CapGround at 80 and MatchZ at 100,
    // EqualInd goes to 2 x 100 - 80 = 120.
    EXPECT_EQ(d.EqualInd->Top(), 2 * d.MatchZ->Top() - d.CapGround->Top());
}

// ---- complex terminations ---------------------------------------------------------------------------

struct termination_case {
    // One case fills in one side, source or load; the flag picks the button, the two groups and
    // the grid to look at. The headers are columns 0 to 2 of row 0.
    const char* name;
    bool source;
    const char* zdef;
    const char* xdef;
    int radhz;
    std::vector<std::string> headers;
};

class TerminationBoxTest : public SettingsRefreshTest, public ::testing::WithParamInterface<termination_case> {};

TEST_P(TerminationBoxTest, HeadersFollowTheDefinition) {
    const termination_case& c = GetParam();
    TInitialize& d = dialog();
    enter({});
    d.ComplexCir->SetChecked(true);
    refresh();
    (c.source ? d.CirCompSrc : d.CirCompLoad)->Click();
    ASSERT_TRUE(d.Zbox->Visible());
    TRadioGroup* zdef = c.source ? d.ZdefCirRS : d.ZdefCirRL;
    TRadioGroup* xdef = c.source ? d.XdefCirRS : d.XdefCirRL;
    TStringGrid* grid = c.source ? d.ZgridCirRS : d.ZgridCirRL;
    d.RadHz->SetItemIndex(c.radhz);
    choose(zdef, c.zdef);
    // A polar definition has no choice of reactance, so its cases leave the text empty and the
    // step is skipped. The last check of the test holds the group to the same rule: it is hidden
    // for "Polar" and shown otherwise.
    if (*c.xdef) choose(xdef, c.xdef);
    refresh(2);
    EXPECT_EQ((std::vector<std::string>{grid->Cells(0, 0), grid->Cells(1, 0), grid->Cells(2, 0)}), c.headers);
    EXPECT_EQ(xdef->Visible(), std::string(c.zdef) != "Polar");
}

// RadHz items 1 and 2 give the same headers in hertz; item 0 is the one in radians per second. The
// spelling is pinned as it stands, with "(Re)" beside "(im)" for a reactance and "(C)" for a
// capacitance, which differs from the matching grid further down.
INSTANTIATE_TEST_SUITE_P(
    Forms, TerminationBoxTest,
    ::testing::Values(
        termination_case{"SourcePolarRad", true, "Polar", "", 0, {"Frq (R/S)", "Zsrc (Mag)", "Zsrc (Deg)"}},
        termination_case{"SourcePolarHz", true, "Polar", "", 1, {"Freq (Hz)", "Zsrc (Mag)", "Zsrc (Deg)"}},
        termination_case{"SourcePolarDumb", true, "Polar", "", 2, {"Freq (Hz)", "Zsrc (Mag)", "Zsrc (Deg)"}},
        termination_case{"LoadParallelCap", false, "Parallel", "Cap", 0, {"Frq (R/S)", "Zld (R)", "Zld (C)"}},
        termination_case{"LoadParallelReac", false, "Parallel", "Reac", 0, {"Frq (R/S)", "Zld (Re)", "Zld (im)"}},
        termination_case{"SourceCartesianInd", true, "Cartesian", "Ind", 1, {"Freq (Hz)", "Zsrc (R)", "Zsrc (H)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsRefreshTest, ARealTerminationShowsItsResistanceAlone) {
    TInitialize& d = dialog();
    enter({});
    d.ComplexCir->SetChecked(true);
    refresh();
    d.CirCompSrc->Click();
    // A real termination needs no table over frequency, so the grid, its print button and the
    // tuning controls go and a single resistance stays.
    choose(d.ZdefCirRS, "Real");
    refresh();
    EXPECT_TRUE(d.Zbox->Visible());
    EXPECT_TRUE(d.GenResistorz->Visible());
    for (TControl* c :
         std::initializer_list<TControl*>{d.ZgridCirRS, d.ZCirRScomp, d.ZorCirRS, d.Zprint, d.ZtuneCir, d.ZtuneTrn})
        EXPECT_FALSE(c->Visible()) << c->Name();
    // The box was opened by a click, yet it must close once complex terminations are switched off,
    // so the click alone does not keep it open.
    d.ComplexCir->SetChecked(false);
    refresh();
    EXPECT_FALSE(d.Zbox->Visible());
}

// ---- matching group ---------------------------------------------------------------------------------------

struct matching_case {
    // The numbers are items of the three groups: zdef 0 is polar and 1 cartesian; xdef 0, 1 and 2
    // choose reactance, inductance and capacitance; radhz 1 is hertz and 0 radians per second. The
    // headers cover five columns, as this grid holds source and load side by side.
    const char* name;
    int zdef;
    int xdef;
    int radhz;
    std::vector<std::string> headers;
    bool xdef_shown;
};

class MatchingGroupTest : public SettingsRefreshTest, public ::testing::WithParamInterface<matching_case> {};

TEST_P(MatchingGroupTest, GridHeadersFollowTheDefinitions) {
    const matching_case& c = GetParam();
    TInitialize& d = dialog();
    enter({});
    // Switched on after the design is entered: matching mode hides the class box, and enter() has
    // to choose a class. The fixture clears it again at tear-down.
    Zmode = 1;
    d.Zdef->SetItemIndex(c.zdef);
    d.Xdef->SetItemIndex(c.xdef);
    d.RadHz->SetItemIndex(c.radhz);
    // The lumped implementation, whose grid is Zgrid. With item 1 another grid, ZTgrid, takes its
    // place.
    d.FilImpZ->SetItemIndex(0);
    refresh();
    std::vector<std::string> row;
    for (int col = 0; col < 5; ++col) row.push_back(d.Zgrid->Cells(col, 0));
    EXPECT_EQ(row, c.headers);
    EXPECT_EQ(d.Xdef->Visible(), c.xdef_shown);
    EXPECT_TRUE(d.Tessaly->Visible());
    EXPECT_FALSE(d.HiLoBox->Visible());
    for (TControl* c2 : std::initializer_list<TControl*>{d.Zbox, d.ETDistribTop, d.TxBox, d.MatchZ, d.GenResistor})
        EXPECT_FALSE(c2->Visible()) << c2->Name();
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, MatchingGroupTest,
    ::testing::Values(
        matching_case{"PolarHz", 0, 0, 1, {"Freq (Hz)", "Zsrc (Mag)", "Zsrc (Deg)", "Zld (Mag)", "Zld (Deg)"}, false},
        matching_case{
            "CartesianReactance", 1, 0, 0, {"Frq (R/S)", "Zsrc (re)", "Zsrc (im)", "Zld (re)", "Zld (im)"}, true},
        matching_case{
            "CartesianInductance", 1, 1, 0, {"Frq (R/S)", "Zsrc (R)", "Zsrc (H)", "Zld (R)", "Zld (H)"}, true},
        matching_case{
            "CartesianCapacitance", 1, 2, 0, {"Frq (R/S)", "Zsrc (R)", "Zsrc (F)", "Zld (R)", "Zld (F)"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsRefreshTest, MatchingGroupElementsAndImplementation) {
    TInitialize& d = dialog();
    enter({});
    Zmode = 1;
    for (int k = 0; k < 4; ++k) {
        d.Nele->SetItemIndex(k);
        refresh();
        // Item 3 is the one that asks for a typed number of elements, so the entry and its label
        // come and go together with it.
        EXPECT_EQ(d.Tele->Visible(), k == 3);
        EXPECT_EQ(d.Teletxt->Visible(), k == 3);
    }
    d.FilImpZ->SetItemIndex(1);
    refresh();
    EXPECT_TRUE(d.ZTgrid->Visible());
    EXPECT_FALSE(d.Zgrid->Visible());
    EXPECT_EQ(d.Nele->Caption(), "No. of Matching Stubs");
    // Leaving matching mode brings the ordinary class box back in one refresh.
    Zmode = 0;
    refresh();
    EXPECT_FALSE(d.Tessaly->Visible());
    EXPECT_TRUE(d.HiLoBox->Visible());
}

// ---- distributed topology list -------------------------------------------------------------------------

struct topology_case {
    const char* name;
    design x;
    std::vector<zero> zeros;
    std::vector<std::string> list;
};

class TopologyListTest : public SettingsRefreshTest, public ::testing::WithParamInterface<topology_case> {};

TEST_P(TopologyListTest, OffersTheRealisationsThatSuitTheDesign) {
    const topology_case& c = GetParam();
    TInitialize& d = dialog();
    design x = c.x;
    // The cases leave the implementation out, and it is set on a copy because a test parameter is
    // constant. An implementation written in a case would be overwritten here.
    x.implementation = "Distrib";
    enter(x);
    set_zeros(c.zeros);
    refresh(2);
    EXPECT_EQ(items(d.ETDistribTop->Items()), c.list);
}

// The full list of a band pass, as order 2 with equal terminations gets it. Order 1 has the same
// list without "Shunt Stub Resonators".
const std::vector<std::string> resonators{"Lumped Translation",
                                          "Inductor Translation",
                                          "Shunt Stub Resonators",
                                          "Parallel Edge Coupled",
                                          "Hairpin",
                                          "Miniature Hairpin",
                                          "Ring Resonator",
                                          "Interdigital",
                                          "Combline"};

// The small differences between cases carry the rules. A load of 50.001 on 50 still counts as
// equal and keeps two resonator forms for an elliptic band pass; 51 does not. An elliptic low pass
// has "Stepped Impedance" at order 6 and not at 5, while a delay design lacks it at 6. A zero at
// {2, 0} takes "Spaced Stubs" from both the low pass and the band stop and leaves their other
// entries.
INSTANTIATE_TEST_SUITE_P(
    Designs, TopologyListTest,
    ::testing::Values(
        topology_case{"LowPassButterworth5",
                      {.order = "5"},
                      {},
                      {"Lumped Translation", "Inductor Translation", "Stepped Impedance", "Spaced Stubs"}},
        topology_case{"LowPassDelayEven",
                      {.type = "Delay", .order = "6"},
                      {},
                      {"Lumped Translation", "Inductor Translation", "Spaced Stubs"}},
        topology_case{"LowPassEllipticEven",
                      {.type = "Elliptic", .order = "6"},
                      {},
                      {"Lumped Translation", "Inductor Translation", "Stepped Impedance", "Spaced Stubs"}},
        topology_case{"LowPassEllipticOdd",
                      {.type = "Elliptic", .order = "5"},
                      {},
                      {"Lumped Translation", "Inductor Translation", "Spaced Stubs"}},
        topology_case{"LowPassWithZero",
                      {.order = "5"},
                      {{2, 0}},
                      {"Lumped Translation", "Inductor Translation", "Stepped Impedance"}},
        topology_case{
            "HighPassWithZero", {.cls = "High Pass"}, {{2, 0}}, {"Lumped Translation", "Inductor Translation"}},
        topology_case{"BandPassOrder1",
                      {.type = "Chebyshev I", .cls = "Band Pass", .order = "1", .rs = "50", .rl = "50"},
                      {},
                      {"Lumped Translation", "Inductor Translation", "Parallel Edge Coupled", "Hairpin",
                       "Miniature Hairpin", "Ring Resonator", "Interdigital", "Combline"}},
        topology_case{"BandPassOrder2",
                      {.type = "Chebyshev I", .cls = "Band Pass", .order = "2", .rs = "50", .rl = "50"},
                      {},
                      resonators},
        topology_case{"BandPassNoLoad",
                      {.type = "Chebyshev I", .cls = "Band Pass", .order = "3", .rs = "50", .rl = "0"},
                      {},
                      {"Lumped Translation", "Inductor Translation"}},
        topology_case{"BandPassEllipticEqual",
                      {.type = "Elliptic", .cls = "Band Pass", .order = "4", .rs = "50", .rl = "50.001"},
                      {},
                      {"Lumped Translation", "Inductor Translation", "Miniature Hairpin", "Ring Resonator"}},
        topology_case{"BandPassEllipticUnequal",
                      {.type = "Elliptic", .cls = "Band Pass", .order = "4", .rs = "50", .rl = "51"},
                      {},
                      {"Lumped Translation", "Inductor Translation"}},
        topology_case{"BandStopChebyshevII",
                      {.type = "Chebyshev II", .cls = "Band Stop"},
                      {},
                      {"Lumped Translation", "Inductor Translation", "Spaced Stubs"}},
        topology_case{"BandStopButterworth",
                      {.cls = "Band Stop"},
                      {},
                      {"Lumped Translation", "Inductor Translation", "Notch Resonators", "Spaced Stubs"}},
        topology_case{"BandStopWithZero",
                      {.cls = "Band Stop"},
                      {{2, 0}},
                      {"Lumped Translation", "Inductor Translation", "Notch Resonators"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsRefreshTest, TheRememberedTopologyIsSelectedOrTheFirstItem) {
    TInitialize& d = dialog();
    enter(
        {.implementation = "Distrib", .type = "Chebyshev I", .cls = "Band Pass", .order = "3", .rs = "50", .rl = "50"});
    // Written straight to the member, as the combo follows it: the refresh rebuilds the list and
    // then looks for this text in it.
    d.BPtopology = "Combline";
    refresh();
    EXPECT_EQ(selected_text(d.ETDistribTop), "Combline");
    EXPECT_EQ(d.ETDistribTop->Text(), "Combline");
    d.ETRl->SetText("0");  // no resonators any more
    refresh();
    EXPECT_EQ(d.ETDistribTop->ItemIndex(), 0);
    EXPECT_EQ(d.ETDistribTop->Text(), "Lumped Translation");
    // Falling back to the first item must not overwrite the remembered text, or the user's choice
    // would be lost for good by typing a load that does not suit it for a moment.
    EXPECT_EQ(d.BPtopology, "Combline");
    // A diplexer hides the combo; its list stays as the last run left it.
    // (A line load of 0 is the open load: the class list offers the diplexers again only after the
    // refresh that finds the finite load.)
    d.ETRl->SetText("50");
    refresh();
    const std::vector<std::string> before = items(d.ETDistribTop->Items());
    choose(d.HiLoPass, "Diplexer 1");
    refresh(2);
    EXPECT_FALSE(d.ETDistribTop->Visible());
    EXPECT_EQ(items(d.ETDistribTop->Items()), before);
}

TEST_F(SettingsRefreshTest, ResonatorLengthAndWidthCaptions) {
    TInitialize& d = dialog();
    enter({.implementation = "Distrib", .cls = "Band Stop"});
    EXPECT_EQ(d.ETSetAlias->Caption(), "Set 1/2 Len Freq");
    choose(d.HiLoPass, "Low Pass");
    refresh(2);
    EXPECT_EQ(d.ETSetAlias->Caption(), "Set 1/4 Len Freq");
    EXPECT_EQ(d.ETnulltxt->Caption(), "1/4 Len Freq");
    choose(d.HiLoPass, "Diplexer 1");
    // For Diplexer 1 item 0 is "Hi/Lo", made of a low and a high pass, and it takes the
    // quarter-wave caption like the low pass above. Item 1 is "BP 1" and takes the half-wave
    // caption of the band designs.
    d.DipType->SetItemIndex(0);
    refresh(2);
    EXPECT_EQ(d.ETSetAlias->Caption(), "Set 1/4 Len Freq");
    d.DipType->SetItemIndex(1);
    refresh(2);
    EXPECT_EQ(d.ETSetAlias->Caption(), "Set 1/2 Len Freq");
}

TEST_F(SettingsRefreshTest, HairpinOptionsAndExtensionCaptions) {
    TInitialize& d = dialog();
    enter(
        {.implementation = "Distrib", .type = "Chebyshev I", .cls = "Band Pass", .order = "3", .rs = "50", .rl = "50"});
    struct row {
        const char* topology;
        const char* extension;
    };
    for (const row& r : {row{"Hairpin", "Extension Length"}, row{"Miniature Hairpin", "End Curl Extension"},
                         row{"Ring Resonator", "End Gap Extension"}}) {
        // The topology is changed through the remembered text. A selection made in the combo's
        // list directly would be replaced by the next refresh, which selects what is remembered.
        d.BPtopology = r.topology;
        refresh(2);
        ASSERT_EQ(selected_text(d.ETDistribTop), r.topology);
        EXPECT_TRUE(d.HairExttxt->Visible()) << r.topology;
        EXPECT_EQ(d.HairExttxt->Caption(), r.extension);
    }
    d.BPtopology = "Hairpin";
    refresh(2);
    EXPECT_TRUE(d.HairTune1->Visible());
    EXPECT_EQ(d.ETSetZ->Caption(), "Set Line Width:");
    // With vias at the ends the hairpin's tuning choice is gone, and the entry for the line now
    // sets an impedance where it set a width before.
    d.ETViaEnds->SetChecked(true);
    refresh(2);
    EXPECT_FALSE(d.HairTune1->Visible());
    EXPECT_EQ(d.ETSetZ->Caption(), "Set Center Zo");
}

// Pinned two-step settling: the substrate captions read the unbalanced box as the previous
// refresh left it, so choosing "Stripline" with the box ticked but hidden takes two refreshes.
TEST_F(SettingsRefreshTest, StriplineCaptionsFollowInTheSecondRefresh) {
    TInitialize& d = dialog();
    enter({.implementation = "Distrib"});
    d.PhysType->SetItemIndex(0);
    refresh(2);
    // Ticked while hidden, which is the state that matters: the first refresh after the change
    // shows the box, and the captions formed earlier in that pass have still taken it for hidden
    // and so for unticked.
    d.ETUnbal->SetChecked(true);
    ASSERT_FALSE(d.ETUnbal->Visible());
    {
        // Without this the selection's own handler would spend the first of the two refreshes, and
        // the captions of the half-settled state could not be seen.
        byte_guard quiet(init_refresh_guard, std::uint8_t{1});
        d.PhysType->SetItemIndex(1);
    }
    refresh();
    EXPECT_EQ(d.Diel_Heighttxt2->Caption(), "Height");
    EXPECT_EQ(d.Suspend_Heighttxt->Caption(), "Suspend");
    EXPECT_EQ(d.Suspend_Heighttxt2->Caption(), "Height");
    refresh();
    EXPECT_EQ(d.Diel_Heighttxt2->Caption(), "Height 2");
    EXPECT_EQ(d.Suspend_Heighttxt->Caption(), "Dielectric");
    EXPECT_EQ(d.Suspend_Heighttxt2->Caption(), "Height 1");
}

TEST_F(SettingsRefreshTest, DistributedDesignsMaskTheTypesTheyCannotUse) {
    TInitialize& d = dialog();
    enter({.implementation = "Distrib", .type = "Elliptic"});
    EXPECT_EQ(d.FilType->Items()->Strings(9), "*********");
    EXPECT_FALSE(d.ClassesN->Visible());
    // Going back to a lumped design has to restore the names, so the masking may not be the only
    // copy of them: the texts are replaced in place, and the list keeps its length and order.
    choose(d.FilImp, "Lumped");
    refresh();
    EXPECT_EQ(d.FilType->Items()->Strings(9), "Raised Cos");
    EXPECT_EQ(d.FilType->Items()->Strings(11), "Delay");
}

}  // namespace

// ---- settling -------------------------------------------------------------------------------------------

// What the refresh sets of every control of the dialog: visibility, enabled state, caption,
// hint, items and selection, place and size, row 0 of the grids.
std::map<std::string, std::string> refresh_state(const TComponent& owner) {
    // The text of a control has a fixed layout: two letters for visible and enabled, then caption,
    // hint and place with size, split by bars, and after them what its kind adds. The comparison
    // of the two windows picks the parts by number, so a part put in before the others or a bar
    // inside a caption would shift them.
    std::map<std::string, std::string> out;
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        const auto* c = dynamic_cast<const TControl*>(owner.Components(i));
        // Controls without a name are left out because the map is keyed by name, and they would
        // all fall on the same empty key.
        if (!c || c->Name().empty()) continue;
        std::string v = std::string(c->Visible() ? "v" : "h") + (c->Enabled() ? "e" : "d") + "|" + c->Caption() + "|" +
                        c->Hint() + "|" + std::to_string(c->Left()) + "," + std::to_string(c->Top()) + "," +
                        std::to_string(c->Width()) + "," + std::to_string(c->Height());
        const TStrings* list = nullptr;
        // A value to start with that is not written out: the index goes into the text just when a
        // list was found, and the branches that set the list set the index as well.
        int index = -2;
        if (auto* g = dynamic_cast<const TRadioGroup*>(c)) {
            list = g->Items();
            index = g->ItemIndex();
        } else if (auto* b = dynamic_cast<const TComboBox*>(c)) {
            list = b->Items();
            index = b->ItemIndex();
            v += "|" + b->Text();
        } else if (auto* box = dynamic_cast<const TCheckBox*>(c)) {
            v += box->Checked() ? "|x" : "|o";
        } else if (auto* grid = dynamic_cast<const TStringGrid*>(c)) {
            // Only the header row. The cells below it hold the user's data, which these
            // comparisons leave aside.
            for (int col = 0; col < grid->ColCount(); ++col) v += "|" + grid->Cells(col, 0);
        }
        if (list) {
            v += "|" + std::to_string(index);
            for (const std::string& item : list->items()) v += "|" + item;
        }
        out[c->Name()] = v;
    }
    return out;
}

// Serves the failure message; the tests decide by comparing the maps themselves. It walks the
// first map alone, so a control found only in the second is not listed.
std::string differences(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    std::string out;
    for (const auto& [name, value] : a) {
        const auto it = b.find(name);
        if (it == b.end() || it->second != value)
            out += name + ": " + value + "  ->  " + (it == b.end() ? "(none)" : it->second) + "\n";
    }
    return out;
}

// The flags and the zeros lie outside the design struct because enter() does not handle them.
// Cases without them have to write false and {} all the same.
struct settle_case {
    const char* name;
    design x;
    bool multi;
    bool matching;
    std::vector<zero> zeros;
};

class SettleTest : public SettingsRefreshTest, public ::testing::WithParamInterface<settle_case> {};

// Once a design has settled, a further refresh changes nothing.
TEST_P(SettleTest, ASettledDialogStaysAsItIs) {
    const settle_case& c = GetParam();
    TInitialize& d = dialog();
    enter(c.x);
    set_zeros(c.zeros);
    d.ClassesN->SetChecked(c.multi);
    // Set after the design is entered, so the class can still be chosen. The bool becomes 0 or 1,
    // the two values of the mode used here.
    Zmode = c.matching;
    // Three passes are the allowance for settling. The pinned cases above need two, and the fourth
    // pass below must then find nothing left to change.
    refresh(3);
    const auto settled = refresh_state(d);
    refresh();
    const auto again = refresh_state(d);
    EXPECT_TRUE(settled == again) << differences(settled, again);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, SettleTest,
    ::testing::Values(
        settle_case{"LumpedLowPass", {}, false, false, {}},
        settle_case{"LumpedBandPassElliptic", {.type = "Elliptic", .cls = "Band Pass", .order = "6"}, false, false, {}},
        settle_case{"LumpedDiplexer", {.type = "Chebyshev I", .cls = "Diplexer 1"}, false, false, {}},
        settle_case{"MultipleBands", {.type = "Elliptic", .cls = "Band Pass"}, true, false, {}},
        settle_case{"ZerosComplete", {.cls = "Band Pass"}, false, false, {{2, 0}, {3, 0}}},
        settle_case{"DistributedHairpin",
                    {.implementation = "Distrib", .type = "Chebyshev I", .cls = "Band Pass", .rs = "50", .rl = "50"},
                    false,
                    false,
                    {}},
        settle_case{"DistributedBandStop",
                    {.implementation = "Distrib", .cls = "Band Stop", .rs = "50", .rl = "50"},
                    false,
                    false,
                    {}},
        settle_case{"ActiveLeapFrog", {.implementation = "Active", .type = "Chebyshev II"}, false, false, {}},
        settle_case{
            "SwitchedCap", {.implementation = "SwCap", .type = "Elliptic", .cls = "High Pass"}, false, false, {}},
        settle_case{"DigitalIir", {.implementation = "Digital", .type = "Chebyshev I"}, false, false, {}},
        settle_case{"Matching", {}, false, true, {}},
        settle_case{"RaisedCosine", {.type = "Raised Cos"}, false, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsRefreshTest, ADigitalFirDesignSettles) {
    TInitialize& d = dialog();
    enter({.implementation = "Digital"});
    // The choice of FIR and of a window has no place in a settle_case, which is why this design
    // has a test of its own.
    d.IIRFIR->SetItemIndex(1);
    d.FIRType->SetItemIndex(8);
    refresh(3);
    const auto settled = refresh_state(d);
    refresh();
    EXPECT_TRUE(settled == refresh_state(d)) << differences(settled, refresh_state(d));
}

// ---- the dialog and the main window agree -----------------------------------------------------------------

// Controls the two refreshes treat differently by design: the line page's complex terminations
// (never offered in the dialog), the one-page panel and the main window's mask, the topology list
// (the dialog rebuilds it on every refresh by its own rules; the main window fills it on its own
// events), the radial-stub width entry (its own rule in each), and the controls that only the main
// window's refresh sets (the data-mode labels, the alternate-stub box, the zero button's caption,
// which names the design's zeros on the main window).
bool allowed_difference(const std::string& name) {
    // A name in this set is passed over for all designs. Differences that belong to one design go
    // into the case's own list, so the control stays checked everywhere else. The button named
    // Zeros is in neither list: the test compares its visibility and skips the rest.
    static const std::set<std::string> names = {
        "ComplexTrn",      "TrnCompSrc", "TrnCompLoad", "PanelMask", "MainBasic", "ETDistribTop",
        "ETDistribTopTab", "ETradval",   "ETradvaltxt", "Datatxt2",  "Datatxt3",  "ETAlternate",
    };
    return names.count(name) != 0;
}

// The last member has a default, so a case that expects full agreement can leave it out. Names
// listed there are skipped and not required to differ.
struct twin_case {
    const char* name;
    design x;
    bool multi;
    bool matching;
    std::set<std::string> differ = {};  // the rules of the two windows differ for this design
};

// The differences of single designs, each by a rule of its own in the two windows.
const std::set<std::string> odd_zig_zag{"ZigZag"};  // the main window offers zig-zag to odd orders
// The main window reads a zero load resistance as an open load; the dialog takes it as typed.
const std::set<std::string> zero_load{"HiLoPass", "Tshunt", "Tseries"};
// The dialog offers the diplexers to line designs as well.
const std::set<std::string> line_diplexers{"HiLoPass"};
// In matching mode the main window shows its matching panel's frame, and the dialog, whose class
// box is hidden then, reads no class (the main window keeps the design's class).
const std::set<std::string> matching_mode{"Zmisc", "ActType", "Anofirst", "Equal", "F1txt"};

class TwinTest : public SettingsRefreshTest, public ::testing::WithParamInterface<twin_case> {};

// The same settings file read into both forms: every control that both refreshes set shows the
// same, with the same caption, items and selection.
TEST_P(TwinTest, DialogAndMainWindowAgree) {
    const twin_case& c = GetParam();
    {
        // The block ends this reference before the restart. What follows takes the dialog and the
        // main window afresh and has to find the design in the saved file.
        TInitialize& d = dialog();
        enter(c.x);
        d.ClassesN->SetChecked(c.multi);
        refresh(3);
        d.SaveClick(nullptr);
    }
    restart();
    // Matching mode is not part of the design entered, and it is switched on after the save, so
    // the file comes from the ordinary dialog and both windows meet the mode together.
    Zmode = c.matching;
    TMain& m = *Main;
    TInitialize& d = dialog();
    d.FormShow(nullptr);
    // Both windows get the same number of passes, in turn, so neither is compared while it is
    // still settling.
    for (int i = 0; i < 3; ++i) {
        m.RefreshControls();
        d.RefreshControls();
    }
    // Fatal, because a form that had not read the file would show some other page and every
    // control after that would be reported as different.
    ASSERT_EQ(selected_text(d.FilImp), c.x.implementation);
    ASSERT_EQ(selected_text(m.FilImp), c.x.implementation);
    const auto mine = refresh_state(d);
    const auto theirs = refresh_state(m);
    std::string out;
    for (const auto& [name, value] : mine) {
        const auto it = theirs.find(name);
        // A control known to one window alone has nothing to be compared with and is not a
        // failure.
        if (it == theirs.end() || allowed_difference(name) || c.differ.count(name)) continue;
        if (name == "Zeros" && (value[0] == 'v') == (it->second[0] == 'v')) continue;
        // Visibility, caption, items and selection; places differ between the two layouts.
        auto essentials = [](const std::string& v) {
            std::vector<std::string> parts;
            std::size_t start = 0;
            // Runs one step past the end on purpose: the end of the text closes the last part, as
            // no bar follows it. An empty part between two bars is kept, so the part numbers hold
            // for a control without caption or hint.
            for (std::size_t k = 0; k <= v.size(); ++k)
                if (k == v.size() || v[k] == '|') {
                    parts.push_back(v.substr(start, k - start));
                    start = k + 1;
                }
            // A hidden control keeps what an earlier refresh gave it: only its visibility counts.
            if (parts[0][0] == 'h') return std::string("h");
            // Takes the visible letter and the caption and skips the enabled letter, the hint
            // (part 2) and the place (part 3). For example "ve|Class|tip|8,10,90,60|0|Low Pass"
            // becomes "v|Class|0|Low Pass".
            std::string e = parts[0].substr(0, 1) + "|" + parts[1];
            for (std::size_t k = 4; k < parts.size(); ++k) e += "|" + parts[k];
            return e;
        };
        if (essentials(value) != essentials(it->second))
            out += name + ": " + essentials(value) + "  main: " + essentials(it->second) + "\n";
    }
    EXPECT_TRUE(out.empty()) << out;
}

// Cases come in pairs where a rule turns on one value. The unequal Chebyshev II band pass needs
// its exception at the default order 5, while the same design at order 6 has to agree in full. An
// open load needs one too, and a missing source does not.
INSTANTIATE_TEST_SUITE_P(
    Settings, TwinTest,
    ::testing::Values(
        twin_case{"LumpedLowPass", {}, false, false},
        twin_case{"LumpedHighPassChebyshev", {.type = "Chebyshev I", .cls = "High Pass"}, false, false},
        twin_case{"LumpedBandPassElliptic", {.type = "Elliptic", .cls = "Band Pass", .order = "6"}, false, false},
        twin_case{"LumpedBandPassBessel", {.type = "Bessel", .cls = "Band Pass"}, false, false},
        twin_case{"LumpedBandStopHourglass", {.type = "Hourglass", .cls = "Band Stop"}, false, false},
        twin_case{"LumpedDiplexer1", {.type = "Chebyshev I", .cls = "Diplexer 1"}, false, false},
        twin_case{"LumpedDiplexer2", {.type = "Elliptic", .cls = "Diplexer 2", .order = "6"}, false, false},
        twin_case{"LumpedGaussian", {.type = "Gaussian", .order = "4"}, false, false},
        twin_case{"LumpedLegendre", {.type = "Legendre"}, false, false},
        twin_case{"LumpedDelay", {.type = "Delay"}, false, false},
        twin_case{"LumpedUnequal",
                  {.type = "Chebyshev II", .cls = "Band Pass", .rs = "50", .rl = "75"},
                  false,
                  false,
                  odd_zig_zag},
        twin_case{"LumpedUnequalEven",
                  {.type = "Chebyshev II", .cls = "Band Pass", .order = "6", .rs = "50", .rl = "75"},
                  false,
                  false},
        twin_case{"LumpedOpenLoad", {.type = "Chebyshev I", .rs = "1", .rl = "0"}, false, false, zero_load},
        twin_case{"LumpedNoSource", {.type = "Chebyshev I", .rs = "0", .rl = "1"}, false, false},
        twin_case{"MultipleBands", {.type = "Elliptic", .cls = "Band Pass"}, true, false},
        twin_case{
            "DistribLowPass", {.implementation = "Distrib", .rs = "50", .rl = "50"}, false, false, line_diplexers},
        twin_case{"DistribBandPass",
                  {.implementation = "Distrib", .type = "Chebyshev I", .cls = "Band Pass", .rs = "50", .rl = "50"},
                  false,
                  false,
                  line_diplexers},
        twin_case{"ActiveLowPass", {.implementation = "Active", .type = "Chebyshev II"}, false, false},
        twin_case{
            "ActiveBandPass", {.implementation = "Active", .type = "Butterworth", .cls = "Band Pass"}, false, false},
        twin_case{"SwitchedCap", {.implementation = "SwCap", .type = "Elliptic", .cls = "High Pass"}, false, false},
        twin_case{"DigitalIir", {.implementation = "Digital", .type = "Chebyshev I"}, false, false},
        twin_case{
            "DigitalBandStop", {.implementation = "Digital", .type = "Elliptic", .cls = "Band Stop"}, false, false},
        twin_case{"Matching", {}, false, true, matching_mode}),
    [](const auto& info) { return std::string(info.param.name); });

// The class and stop-band lists of the dialog as read hold other items than the lists saved (an
// active design has no diplexers): the saved item texts choose the items, so the dialog shows
// again the class and stop-band definition it saved.
TEST_F(SettingsRefreshTest, TheDialogReadsBackTheClassAndStopBandItSaved) {
    TInitialize& d = dialog();
    // The class tells the two ways of reading apart. "Band Stop" is item 3 of the four saved
    // classes, but in a list with diplexers item 3 is "Band Pass", so the number alone could bring
    // back the wrong class.
    enter({.implementation = "Active", .type = "Elliptic", .cls = "Band Stop"});
    choose(d.StopBand, "Atten (dB)");
    refresh(2);
    ASSERT_EQ(d.HiLoPass->Items()->Count(), 4);
    d.SaveClick(nullptr);
    // Runs the dialog's show handler, which reads the saved file into the same form. Nothing was
    // changed in between, so the three texts must come out as they were.
    d.FormShow(nullptr);
    EXPECT_EQ(selected_text(d.FilImp), "Active");
    EXPECT_EQ(selected_text(d.HiLoPass), "Band Stop");
    EXPECT_EQ(selected_text(d.StopBand), "Atten (dB)");
}

// ---- on screen ------------------------------------------------------------------------------------------

struct shot_case {
    // The names in shown and hidden are component names, looked up in the dialog at run time, so a
    // renamed control is noticed by the test and not by the compiler.
    const char* name;
    design x;
    bool fir;
    bool matching;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
};

// Built on the fixture that really shows the main window, so the helpers of the other fixture,
// such as enter(), are not at hand and the test repeats their steps in the same order.
class SettingsRefreshShot : public ShownMainWindowTest, public ::testing::WithParamInterface<shot_case> {
protected:
    void TearDown() override {
        // This fixture does not share the reset of the others, and the mode set by the matching
        // case would stay on for the tests that follow.
        Zmode = 0;
        ShownMainWindowTest::TearDown();
    }
};

// The dialog rendered offscreen for typical designs: the widgets the rules show are on screen,
// the ones they hide are not. CALVERA_SCREENSHOT_DIR keeps the pictures.
TEST_P(SettingsRefreshShot, TheDialogShowsWhatTheRulesSay) {
    const shot_case& c = GetParam();
    Main->InitializationM->Click();
    TInitialize& d = *Initialize;
    Application()->ProcessMessages();
    choose(d.FilType, c.x.type);
    choose(d.FilImp, c.x.implementation);
    d.GenResistor->SetText(c.x.rs);
    d.LoadResistor->SetText(c.x.rl);
    d.ETRg->SetText(c.x.rs);
    d.ETRl->SetText(c.x.rl);
    d.Order->SetText(c.x.order);
    // Brings the class list up to date with the terminations and the implementation before the
    // class is picked from it.
    d.RefreshControls();
    choose(d.HiLoPass, c.x.cls);
    if (c.fir) d.IIRFIR->SetItemIndex(1);
    // The remembered topology is not part of the design struct, so the case is recognised by its
    // name. Renaming the case means changing this line too.
    if (std::string(c.name) == "DistributedHairpin") d.BPtopology = "Hairpin";
    Zmode = c.matching;
    for (int i = 0; i < 3; ++i) d.RefreshControls();
    Application()->ProcessMessages();
    // Waits until the window system has put the window on screen. Before that the visibility of
    // the widgets and the picture could be those of a window not yet laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(qt_widget(Initialize)->window()));
    for (const char* name : c.shown) {
        QWidget* w = qt_widget(dynamic_cast<TControl*>(d.FindComponent(name)));
        ASSERT_NE(w, nullptr) << name;
        // Qt reports a widget as visible when its ancestors are visible too. This is stricter than
        // the control's own flag: a control that is on but sits in a hidden box or page fails
        // here.
        EXPECT_TRUE(w->isVisible()) << name;
    }
    for (const char* name : c.hidden) {
        QWidget* w = qt_widget(dynamic_cast<TControl*>(d.FindComponent(name)));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_FALSE(w->isVisible()) << name;
    }
    const QImage shot = qt_widget(Initialize)->window()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // Pictures are kept on request. The result of saving is not checked, so a folder that cannot
    // be written does not fail the test.
    if (const char* keep = std::getenv("CALVERA_SCREENSHOT_DIR"))
        shot.save(QString::fromStdString(std::string(keep) + "/74_" + c.name + ".png"));
    Initialize->Cancel->Click();
}

INSTANTIATE_TEST_SUITE_P(
    Designs, SettingsRefreshShot,
    ::testing::Values(shot_case{"LumpedBandPass",
                                {.type = "Elliptic", .cls = "Band Pass", .order = "6"},
                                false,
                                false,
                                {"F2", "F2txt", "BWcorners", "StopBand", "F3", "Ripple", "Passive_Tabs", "ZigZag",
                                 "HiLoPass"},
                                {"Active_Tabs", "Trans_Tabs", "FIRType", "Tessaly", "DipType"}},
                      shot_case{"DistributedHairpin",
                                {.implementation = "Distrib",
                                 .type = "Chebyshev I",
                                 .cls = "Band Pass",
                                 .order = "5",
                                 .rs = "50",
                                 .rl = "50"},
                                false,
                                false,
                                {"Trans_Tabs", "ETDistribTop", "Ripple"},
                                {"Passive_Tabs", "ClassesN", "StopBand"}},
                      shot_case{"Active",
                                {.implementation = "Active", .type = "Chebyshev II", .cls = "Low Pass"},
                                false,
                                false,
                                {"Active_Tabs", "ActType", "StopBand", "F3"},
                                {"Passive_Tabs", "F2", "BWcorners"}},
                      shot_case{"DigitalFir",
                                {.implementation = "Digital", .type = "Butterworth", .cls = "Low Pass"},
                                true,
                                false,
                                {"DigBox", "FIRType", "Ntaps"},
                                {"FilType", "Order", "Digital"}},
                      shot_case{"Matching", {}, false, true, {"Tessaly", "Zgrid"}, {"HiLoBox", "GenResistor"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- more option rules -------------------------------------------------------------------------------------

// The upper order of an asymmetric band pass: equal to the order it is dropped for a
// Chebyshev II design when the two stop-band entries read the same, and kept otherwise.
TEST_F(SettingsRefreshTest, AnEqualUpperOrderIsDroppedWhenBothStopBandsMatch) {
    TInitialize& d = dialog();
    enter({.type = "Chebyshev II", .cls = "Band Pass", .order = "5"});
    d.Asymmetric->SetChecked(true);
    d.OrderHi->SetText("5");
    refresh(2);
    ASSERT_TRUE(d.Asymmetric->Visible());
    // This box has to be out of play when the entries are compared, either unticked or hidden;
    // otherwise the order could be kept or dropped for a reason of its own.
    ASSERT_FALSE(d.PasHiLo2->Checked() && d.PasHiLo2->Visible());
    // The entries are compared by what they hold at the moment, and values() reads them without a
    // refresh in between. With 1.5 in both the upper order becomes 0; changing one to 1.7 brings
    // the typed 5 back, so OrderHi itself was not touched.
    d.F3->SetText("1.5");
    d.F3a->SetText("1.5");
    EXPECT_EQ(values(true).M, 0);
    d.F3a->SetText("1.7");
    EXPECT_EQ(values(true).M, 5);
}

// A hidden box counts as unticked: "Delay Equalize" ticked but hidden for a Delay design shows
// no equalizer count.
TEST_F(SettingsRefreshTest, AHiddenBoxCountsAsUnticked) {
    TInitialize& d = dialog();
    enter({.type = "Chebyshev I"});
    d.Equal->SetChecked(true);
    refresh(2);
    EXPECT_TRUE(d.Nequ->Visible());
    // For a high pass the box goes, and the count goes with it. The tick must survive, as the
    // checks show: the rules look at visibility when they read the box and do not clear it, so the
    // user's choice is there again when the box returns.
    choose(d.HiLoPass, "High Pass");
    refresh(2);
    EXPECT_FALSE(d.Equal->Visible());
    EXPECT_TRUE(d.Equal->Checked());
    EXPECT_FALSE(d.Nequ->Visible());
}

struct comb_case {
    const char* name;
    design x;
    std::vector<zero> zeros;
    bool shown;
};

class CombineStubsTest : public SettingsRefreshTest, public ::testing::WithParamInterface<comb_case> {};

TEST_P(CombineStubsTest, OfferedWhereStubsCanCombine) {
    const comb_case& c = GetParam();
    TInitialize& d = dialog();
    design x = c.x;
    x.implementation = "Distrib";
    enter(x);
    set_zeros(c.zeros);
    // The first item, "Lumped Translation". It is chosen again after the two refreshes because
    // they rebuild the list and may select another item, and the last refresh then judges the
    // stubs for this topology.
    d.ETDistribTop->SetItemIndex(0);
    refresh(2);
    d.ETDistribTop->SetItemIndex(0);
    refresh();
    EXPECT_EQ(d.ETcomb->Visible(), c.shown);
}

// A plain low pass has no stubs to combine. One zero from the table is enough to offer it, and so
// is an elliptic design or a diplexer with the table empty.
INSTANTIATE_TEST_SUITE_P(Designs, CombineStubsTest,
                         ::testing::Values(comb_case{"LowPassNoZeros", {}, {}, false},
                                           comb_case{"LowPassWithZero", {}, {{2, 0}}, true},
                                           comb_case{"LowPassElliptic", {.type = "Elliptic"}, {}, true},
                                           comb_case{"Diplexer", {.cls = "Diplexer 1"}, {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lumped S-parameter button has no exclusion for an asymmetric order pair; the line one
// hides for an upper order with an even order.
TEST_F(SettingsRefreshTest, LineButtonHidesForAsymmetricOrdersTheLumpedOneDoesNot) {
    TInitialize& d = dialog();
    enter({.type = "Elliptic", .cls = "Band Pass", .order = "5", .rs = "50", .rl = "75"});
    d.Asymmetric->SetChecked(true);
    d.OrderHi->SetText("4");
    refresh(3);
    EXPECT_TRUE(d.ReflS->Visible());
    EXPECT_FALSE(d.ReflT->Visible());
}

TEST_F(SettingsRefreshTest, CustomMagnitudeAndDelayNeverOfferLeapFrog) {
    TInitialize& d = dialog();
    enter({.implementation = "Active", .type = "Custom"});
    d.CusDef->SetItemIndex(1);
    d.Custom->SetItemIndex(1);
    refresh(2);
    ASSERT_EQ(values().t, 11);
    // The values() call above runs the first stage alone, so a full refresh follows before the
    // topology list and the boxes are looked at.
    refresh();
    EXPECT_EQ(d.ActType->Items()->Strings(5), dashes);
    EXPECT_TRUE(d.MagBox->Visible());
    EXPECT_FALSE(d.HiLoBox->Visible());
    EXPECT_TRUE(d.Custom->Visible());
}

TEST_F(SettingsRefreshTest, TheOptionsPageSwitchRefreshesAShownDialog) {
    TInitialize& d = dialog();
    enter({});
    d.StopBand->SetVisible(true);  // a stale state the refresh puts right
    d.SetVisible(true);
    refresh_settings_dialog_if_shown();
    EXPECT_FALSE(d.StopBand->Visible());
    // The same stale state again, this time with the dialog hidden. It has to stay stale, which
    // shows that the switch costs nothing while nobody sees the dialog.
    d.StopBand->SetVisible(true);
    d.SetVisible(false);
    refresh_settings_dialog_if_shown();
    EXPECT_TRUE(d.StopBand->Visible());
}
