// The design panel's lumped view on the real main window: every action on the view reaches the
// hidden lumped window behind the view guard and asks for its follow-up; the refresh copies the
// window's controls back onto the view without echoing anything; the digits, Balance, scroll,
// copy, netlist, print and sensitivity commands behave as in the window itself.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <random>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "export/lumped_netlist.h"
#include "paint/graphics_form.h"
#include "platform/canvas_recording.h"
#include "platform/clipboard.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "platform/images.h"
#include "platform/printer.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/vanter/lumped_view.h"
#include "ui/vanter/panel_views.h"
#include "ui/vanter/vanter_panel.h"
#include "panel_fixture.h"

namespace {

// Fixture that counts how often the view asks for a refresh or an update. The two follow-up hooks
// are wrapped rather than replaced, so the real follow-up still runs and a test can check both the
// count and its effect.
class LumpedViewTest : public VanterPanelFixture {
protected:
    void SetUp() override {
        VanterPanelFixture::SetUp();
        calvera::ui::install_vanter_views();
        // Copied after the views are installed, so the hooks in place at that point are the ones
        // wrapped here and put back in TearDown.
        saved_links_ = calvera::ui::lumped_view_links();
        // Has to be a reference: the assignments below change the shared hooks that the view
        // calls, not a local copy.
        auto& links = calvera::ui::lumped_view_links();
        // The earlier hook is captured by value under its own name. Calling links.refresh from
        // inside the lambda would call the lambda itself without end.
        links.refresh = [this, inner = saved_links_.refresh] {
            ++refreshes;
            inner();
        };
        links.update = [this, inner = saved_links_.update] {
            ++updates;
            inner();
        };
    }
    void TearDown() override {
        // The counting lambdas hold this fixture's address, so they are removed before the base
        // teardown and before the fixture is destroyed.
        calvera::ui::lumped_view_links() = saved_links_;
        VanterPanelFixture::TearDown();
    }
    // The window in the first slot, or null while that slot is empty. Tests that start a new
    // design run call this again afterwards instead of keeping the older pointer.
    TCirDraw* window() { return Main->CirDrawWindows[0].get(); }
    // Needs an open panel whose CirFrame really is a TVanterCir. The cast result is dereferenced
    // without a check, so call open() first.
    TVanterCir& view() { return *dynamic_cast<TVanterCir*>(panel().CirFrame); }
    void reset_counts() { refreshes = updates = 0; }
    // Looks a control up by its component name. The result is null if the name is unknown or the
    // control is of another class than T, so the name lists in the tests must match T.
    template <class T>
    T* in_view(const char* name) {
        return dynamic_cast<T*>(view().FindComponent(name));
    }
    template <class T>
    T* in_window(const char* name) {
        return dynamic_cast<T*>(window()->FindComponent(name));
    }

    // Requests since the last reset_counts(). They start at zero in each test, because the test
    // framework builds a new fixture object for each one.
    int refreshes = 0, updates = 0;
    calvera::ui::lumped_view_follow_ups saved_links_;
};

// Dark pixels of a picture (the schematic's strokes and text).
int ink(TImage* box) {
    // Reads every third pixel in both directions, about one in nine, so the result is a sample to
    // hold against a threshold and not an exact pixel count. A picture without a bitmap gives 0.
    const TBitmap* b = box->Picture()->Graphic();
    if (b == nullptr) return 0;
    int n = 0;
    for (int y = 0; y < b->Height(); y += 3)
        for (int x = 0; x < b->Width(); x += 3) {
            const TColor p = box->Canvas()->Pixels(x, y);
            // Dark means that the three colour bytes add up to less than 200: 60+60+60 = 180
            // counts, 70+70+70 = 210 does not. clNone is ruled out before its bytes are added up.
            if (p != clNone && (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 200) ++n;
        }
    return n;
}

// A printed page as text: each call's operation, arguments and text.
std::vector<std::string> transcript(const std::vector<CanvasCall>& page) {
    // One line per call, built as operation number, arguments and text with single spaces between
    // them. An operation 3 with arguments 10 and 20 and text "R1" becomes "3 10 20 R1". Comparing
    // lists of such lines shows the differing call when a test fails.
    std::vector<std::string> out;
    for (const CanvasCall& c : page) {
        std::string line = std::to_string(static_cast<int>(c.op));
        for (int a : c.args) line += " " + std::to_string(a);
        out.push_back(line + " " + c.text);
    }
    return out;
}

// One user action on the view and what it leaves behind.
struct forward_case {
    // Goes into the trace of each failure, since many cases run through the same loop.
    const char* name;
    // Takes the view as an argument instead of capturing it, so a case stays usable after the
    // design run has changed the forms.
    std::function<void(TVanterCir&)> act;
    std::function<bool(TCirDraw&)> reached;  // the window's state shows the action
    // Exact number of refresh requests expected from one action, not a minimum.
    int refreshes;
    // Expected number of update requests while the error strip is hidden. With the strip showing,
    // the same action must give 0.
    int updates;
};

// Table shared by three tests. The first checks all its columns, the error strip test uses only
// the refresh counts, and the blocked test only performs the actions.
std::vector<forward_case> forward_cases() {
    // Where the third column just returns true, the case is judged by its counts alone. ResConTab
    // expects two refreshes and two updates from a single position change, while typing into
    // ResCon asks for one update and no refresh.
    return {
        {"Balance", [](TVanterCir& v) { v.Balance->Click(); }, [](TCirDraw& w) { return w.Balance->Checked(); }, 1, 1},
        {"EndCup", [](TVanterCir& v) { v.EndCup->Click(); }, [](TCirDraw& w) { return w.EndCup->Checked(); }, 1, 1},
        {"Acomp", [](TVanterCir& v) { v.Acomp->Click(); }, [](TCirDraw& w) { return w.Acomp->Checked(); }, 1, 1},
        {"ResCup", [](TVanterCir& v) { v.ResCup->ClickItem(2); }, [](TCirDraw& w) { return w.ResCup->ItemIndex() == 2; },
         1, 1},
        {"TubeType", [](TVanterCir& v) { v.TubeType->ClickItem(3); },
         [](TCirDraw& w) { return w.TubeType->ItemIndex() == 3; }, 1, 1},
        {"CrossBox", [](TVanterCir& v) { v.CrossBox->ClickItem(1); },
         [](TCirDraw& w) { return w.CrossBox->ItemIndex() == 1; }, 1, 1},
        // "Tavik Setup" without a known host: the window shows its host information box.
        {"ExportFil", [](TVanterCir& v) { v.ExportFil->select_from_view(2); },
         [](TCirDraw& w) { return w.ExportFil->ItemIndex() == 2 && w.TavikBox->Visible(); }, 1, 1},
        {"ResCon", [](TVanterCir& v) { v.ResCon->SetText(".75"); }, [](TCirDraw& w) { return w.ResCon->Text() == ".75"; },
         0, 1},
        {"ResConTab", [](TVanterCir& v) { v.ResConTab->SetPosition(7); }, [](TCirDraw&) { return true; }, 2, 2},
        {"NetList", [](TVanterCir& v) { v.NetList->Click(); }, [](TCirDraw& w) { return w.NetBox->Visible(); }, 1, 0},
        {"Annote", [](TVanterCir& v) { v.Annote->Click(); }, [](TCirDraw& w) { return w.AnnoteBox->Visible(); }, 1, 0},
        {"Annote1", [](TVanterCir& v) { v.Annote1->SetText("a line"); },
         [](TCirDraw& w) { return w.Annote1->Text() == "a line"; }, 0, 0},
        {"Sensitive", [](TVanterCir& v) { v.Sensitive->Click(); }, [](TCirDraw&) { return true; }, 1, 0},
        {"MCarlo", [](TVanterCir& v) { v.MCarlo->Click(); }, [](TCirDraw&) { return true; }, 0, 0},
        {"PrintSens", [](TVanterCir& v) { v.PrintSens->Click(); }, [](TCirDraw&) { return true; }, 0, 1},
        {"CopySens", [](TVanterCir& v) { v.CopySens->Click(); }, [](TCirDraw&) { return true; }, 0, 1},
        {"SaveSens", [](TVanterCir& v) { v.SaveSens->Click(); }, [](TCirDraw&) { return true; }, 0, 1},
        {"CloseSens", [](TVanterCir& v) { v.CloseSens->Click(); }, [](TCirDraw&) { return true; }, 0, 1},
        {"SenseUpdate", [](TVanterCir& v) { v.SenseUpdate->Click(); }, [](TCirDraw&) { return true; }, 0, 1},
        {"SensedB", [](TVanterCir& v) { v.SensedB->Click(); }, [](TCirDraw&) { return true; }, 0, 1},
        {"SenseDeg", [](TVanterCir& v) { v.SenseDeg->Click(); }, [](TCirDraw&) { return true; }, 0, 1},
        {"SenseSelect", [](TVanterCir& v) { v.SenseSelect->ClickItem(1); }, [](TCirDraw&) { return true; }, 0, 1},
    };
}

// Each case starts from a new design with cleared boxes, performs one action on the view, then
// checks the window's state, both counts and the mirroring byte.
TEST_F(LumpedViewTest, EveryForwardReachesTheWindowAndAsksForItsFollowUp) {
    open();
    ASSERT_NE(window(), nullptr);
    for (const forward_case& c : forward_cases()) {
        SCOPED_TRACE(c.name);
        // Fresh design each time, so one case's state is not the next one's.
        panel().Butter_Basic->Click();
        // Read after the design run, because that run may have put another window into the slot.
        TCirDraw* w = window();
        ASSERT_NE(w, nullptr);
        {
            // Every box starts clear, so a click checks it.
            byte_guard quiet(controls_updating, std::uint8_t{1});
            // Done while controls_updating is held at 1. The enclosing braces end the guard before
            // the refresh and the action, which have to run with the byte back at its former
            // value.
            for (TCheckBox* box : {w->Balance, w->Balance2, w->EndCup, w->Acomp}) box->SetChecked(false);
        }
        // Brings the cleared boxes over to the view. A view box that was still checked would be
        // unchecked by the click, and the case would then look for a check mark that never reaches
        // the window.
        panel().VanterRefresh();
        // Comes after the design run and the refresh, so that only the action itself is counted.
        reset_counts();
        c.act(view());
        EXPECT_TRUE(c.reached(*w));
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(updates, c.updates);
        // A byte left at 1 would make the view stop forwarding, so it has to be back at 0 after
        // each action.
        EXPECT_EQ(w->PanelMirroring, 0);
    }
}

// While ErrorMemo is visible an action still asks for its refresh but never for an update.
TEST_F(LumpedViewTest, TheErrorStripLeavesTheUpdatesOut) {
    open();
    Main->ErrorMemo->SetVisible(true);
    // No new design between the cases here, so each runs on the state left by the one before. That
    // is why the window's state is not checked, only the counts.
    for (const forward_case& c : forward_cases()) {
        SCOPED_TRACE(c.name);
        reset_counts();
        c.act(view());
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(updates, 0);
    }
    Main->ErrorMemo->SetVisible(false);
}

// Two conditions must each stop all forwarding: an empty window slot, and a window whose mirroring
// byte is set.
TEST_F(LumpedViewTest, NoWindowOrACopyRunningPassesNothingOn) {
    open();
    TCirDraw* w = window();
    ASSERT_NE(w, nullptr);
    // A second reference to the window. It keeps w valid while the slot is empty, so the window's
    // controls can still be read, and it refills the slot afterwards.
    const TRef<TCirDraw> kept = Main->CirDrawWindows[0];
    for (int blocked = 0; blocked < 2; ++blocked) {
        SCOPED_TRACE(blocked == 0 ? "no window" : "copy running");
        if (blocked == 0)
            Main->CirDrawWindows[0] = TRef<TCirDraw>();
        else
            w->PanelMirroring = 1;
        // State before the actions. The checks below compare against it, so the test does not
        // depend on the values a new window starts with.
        const bool balance = w->Balance->Checked();
        const std::string digits = w->SigDig->Text();
        reset_counts();
        for (const forward_case& c : forward_cases()) c.act(view());
        // The digits and Zoom have no row in the table, so they are tried here separately.
        view().SigDig->SetText("7");
        view().Zoom->Click();
        view().Balance->Click();
        EXPECT_EQ(w->Balance->Checked(), balance);
        EXPECT_EQ(w->SigDig->Text(), digits);
        EXPECT_FALSE(w->NetBox->Visible());
        // "a line" is the text that the table's Annote1 case types into the view.
        EXPECT_NE(w->Annote1->Text(), "a line");
        EXPECT_EQ(refreshes, 0);
        EXPECT_EQ(updates, 0);
        // Both conditions are undone after each round, whichever was set, so the second round
        // starts with the window in its slot and only the byte blocking.
        Main->CirDrawWindows[0] = kept;
        w->PanelMirroring = 0;
    }
}

// Whether the view's control shows the window's in the properties its row copies.
void expect_same(const TControl& w, const TControl& v, bool place, bool size) {
    // Position and size are switched separately because not every kind of control has both
    // compared: check boxes are compared by position only, buttons and group boxes by both.
    SCOPED_TRACE(w.Name());
    if (place) {
        EXPECT_EQ(v.Left(), w.Left());
        EXPECT_EQ(v.Top(), w.Top());
    }
    if (size) {
        EXPECT_EQ(v.Width(), w.Width());
        EXPECT_EQ(v.Height(), w.Height());
    }
}

// Puts the window into six random states, refreshes the view after each and compares control by
// control. Only the window is changed, so whatever the view shows afterwards came through the
// refresh.
TEST_F(LumpedViewTest, TheRefreshCopiesTheWindowOntoTheViewAndEchoesNothing) {
    open();
    // The fixed seed gives the same sequence of states in every run, so a failing round can be
    // repeated.
    std::mt19937 random(127);
    // The colour expected on the view's check boxes, apart from the three that take over the
    // window's own colour.
    const TColor fore = static_cast<TColor>(design_objects().active_palette.forecolor);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        TCirDraw* w = window();
        ASSERT_NE(w, nullptr);
        // Random window states, set in the window as its user would.
        auto coin = [&] { return random() % 2 == 1; };
        for (TCheckBox* box : {w->Balance, w->Acomp, w->Acomps, w->EndCup, w->EndSwap, w->ShMutual})
            box->SetChecked(coin());
        w->Zoom->SetChecked(coin());
        (coin() ? w->Dispr : w->Dispq)->SetChecked(true);
        w->ResCup->SetItemIndex(static_cast<int>(random() % 3));
        // Gives 2 to 9: the remainder is 0 to 7, plus 2.
        w->SigDig->SetText(std::to_string(2 + random() % 8));
        w->ResCon->SetText(coin() ? ".5" : ".8");
        // Calls the window's own handler instead of clicking in the view, so the view can learn of
        // the open box only from the refresh.
        if (coin()) w->NetListClick(w);
        if (coin()) w->AnnotateClick(w);
        w->CrossBox->SetVisible(coin());
        // Shown in the window on purpose. The view has to keep Sparam and Frequency hidden, and
        // that check would prove little if the window hid them too.
        w->Sparam->SetVisible(true);
        w->Frequency->SetVisible(true);
        // Setting up the window may already have asked for follow-ups; only the refresh below is
        // to be measured.
        reset_counts();
        panel().VanterRefresh();
        EXPECT_EQ(refreshes + updates, 0) << "the copies forward nothing";
        EXPECT_EQ(w->PanelMirroring, 0);
        TVanterCir& v = view();
        for (const char* name : {"NetBox", "AnnoteBox", "SensBox", "ResBox"}) {
            auto* a = in_window<TGroupBox>(name);
            auto* b = in_view<TGroupBox>(name);
            EXPECT_EQ(b->Visible(), a->Visible()) << name;
            EXPECT_EQ(b->Color(), a->Color()) << name;
            expect_same(*a, *b, true, true);
        }
        for (const char* name : {"TubeType", "CrossBox", "ResCup"}) {
            EXPECT_EQ(in_view<TRadioGroup>(name)->ItemIndex(), in_window<TRadioGroup>(name)->ItemIndex()) << name;
            EXPECT_EQ(in_view<TRadioGroup>(name)->Visible(), in_window<TRadioGroup>(name)->Visible()) << name;
        }
        for (const char* name : {"Balance", "Balance2", "Reso", "Tubular", "Cross", "Acomp", "Acomps", "Zoom",
                                 "ShMutual", "EndCup", "EndSwap"}) {
            auto* a = in_window<TCheckBox>(name);
            auto* b = in_view<TCheckBox>(name);
            SCOPED_TRACE(name);
            EXPECT_EQ(b->Checked(), a->Checked());
            EXPECT_EQ(b->Caption(), a->Caption());
            expect_same(*a, *b, true, false);
            // A std::string, so that the comparisons below look at the characters and not at
            // pointer values.
            const std::string n = name;
            // These three stay hidden in the view whatever the window shows. The other boxes
            // follow the window.
            if (n == "Reso" || n == "Tubular" || n == "Cross")
                EXPECT_FALSE(b->Visible());
            else
                EXPECT_EQ(b->Visible(), a->Visible());
            if (n == "ShMutual" || n == "EndCup" || n == "EndSwap")
                EXPECT_EQ(b->Color(), a->Color());
            else
                EXPECT_EQ(b->Color(), fore);
        }
        for (const char* name : {"Print", "Copy", "Annote", "NetList", "MCarlo", "ResDef1", "Ltune", "PrintDat",
                                 "CopyDat", "SaveDat", "Close1", "Recalc"}) {
            EXPECT_EQ(in_view<TButton>(name)->Visible(), in_window<TButton>(name)->Visible()) << name;
            EXPECT_EQ(in_view<TButton>(name)->Caption(), in_window<TButton>(name)->Caption()) << name;
            EXPECT_EQ(in_view<TButton>(name)->Enabled(), in_window<TButton>(name)->Enabled()) << name;
            expect_same(*in_window<TButton>(name), *in_view<TButton>(name), true, true);
        }
        // Together with the equality checked in the loop above, this means that Recalc is disabled
        // in the window as well.
        EXPECT_FALSE(in_view<TButton>("Recalc")->Enabled());
        // Hidden in the view regardless of the window, yet their position and size are still
        // copied.
        for (const char* name : {"Sparam", "Sensitive", "Frequency", "Impedance", "Zout", "Time", "Reflect", "Roout",
                                 "Exit", "Sfil", "Freeze", "Tavikdirect"}) {
            EXPECT_FALSE(in_view<TButton>(name)->Visible()) << name;
            expect_same(*in_window<TButton>(name), *in_view<TButton>(name), true, true);
        }
        for (const char* name : {"ExportFil", "IndSel", "PartsSel", "AmpEqu"}) {
            EXPECT_EQ(in_view<TComboBox>(name)->Items()->Text(), in_window<TComboBox>(name)->Items()->Text()) << name;
            // The same entry shows: the same choice, or without one the same text ("Export"
            // then selects its own entry in the view).
            const TComboBox* a = in_window<TComboBox>(name);
            const TComboBox* b = in_view<TComboBox>(name);
            EXPECT_EQ(b->Text(), a->Text()) << name;
            // With no choice in the window the index is negative and only the text has to agree,
            // since the view may then have an entry selected.
            if (a->ItemIndex() >= 0) { EXPECT_EQ(b->ItemIndex(), a->ItemIndex()) << name; }
            EXPECT_EQ(in_view<TComboBox>(name)->Enabled(), in_window<TComboBox>(name)->Enabled()) << name;
        }
        for (const char* name : {"Annote1", "Annote2", "ResCon", "SigDig"})
            EXPECT_EQ(in_view<TEdit>(name)->Text(), in_window<TEdit>(name)->Text()) << name;
        EXPECT_EQ(v.Dispr->Checked(), w->Dispr->Checked());
        EXPECT_EQ(v.Dispq->Checked(), w->Dispq->Checked());
        EXPECT_EQ(v.SigDigtxt->Caption(), w->SigDigtxt->Caption());
        // The netlist text and its position are compared only while the box is open.
        if (w->NetBox->Visible()) {
            EXPECT_EQ(v.DataNet->Lines()->Text(), w->DataNet->Lines()->Text());
            EXPECT_EQ(v.DataNet->Top(), w->DataNet->Top());
        }
        // The tuning list keeps its own items.
        EXPECT_EQ(v.Tune->Items()->Count(), 2);
        // The schematic stays under the controls.
        EXPECT_GT(ink(panel().CirPaint), 50);
        // Closes what this round opened, so the next round's coins decide again from closed boxes.
        if (w->AnnoteBox->Visible()) w->CancelAnnotateClick(w);
        if (w->NetBox->Visible()) w->CloseNetClick(w);
    }
}

TEST_F(LumpedViewTest, TheNetlistPanelShowsTheWorkingCircuitsNetlist) {
    open();
    TCirDraw* w = window();
    ASSERT_NE(w, nullptr);
    view().NetList->Click();
    ASSERT_TRUE(w->NetBox->Visible());
    EXPECT_TRUE(view().NetBox->Visible());
    EXPECT_TRUE(view().DataNet->Visible());
    std::vector<std::string> expected;
    // The expected lines come from the window's own working circuit and its main netlist range, so
    // the test holds for whatever design is open.
    write_netlist_analysis(*w->Working, circuit_windows::main_netlist_range(w->Working->param), expected);
    // Stops the test on a different length, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(view().DataNet->Lines()->Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < view().DataNet->Lines()->Count(); ++i) EXPECT_EQ(view().DataNet->Lines()->Strings(i), expected[i]);
    // Copy puts the same text on the clipboard; Close closes the box in both.
    services_.clipboard.set_text("");
    view().CopyNet->Click();
    // The button pressed is the view's, but the text compared is the window's.
    EXPECT_EQ(services_.clipboard.text(), w->DataNet->Text());
    view().CloseNet->Click();
    EXPECT_FALSE(w->NetBox->Visible());
    EXPECT_FALSE(view().NetBox->Visible());
}

TEST_F(LumpedViewTest, PrintFromTheViewPrintsWhatTheWindowPrints) {
    open();
    TCirDraw* w = window();
    ASSERT_NE(w, nullptr);
    // Records drawing calls instead of printing. Both print jobs go to this one device, the view's
    // first and the window's second.
    auto device = std::make_shared<RecordingPrintDevice>(600, TSize{1442, 2048});
    const std::shared_ptr<PrintDevice> saved_device = Printer()->Device();
    Printer()->SetDevice(device);
    // Answers the print dialog with yes, so that no user is needed.
    const auto saved = set_print_dialog_responder([](TPrintDialog&) { return true; });
    view().Print->Click();
    w->Print->Click();
    // The responder and the device are put back before the first ASSERT, which would leave the
    // test at once on failure and keep them replaced for later tests.
    set_print_dialog_responder(saved);
    Printer()->SetDevice(saved_device);
    ASSERT_EQ(device->documents.size(), 2u);
    ASSERT_EQ(device->documents[0].pages.size(), 1u);
    ASSERT_EQ(device->documents[1].pages.size(), 1u);
    EXPECT_FALSE(device->documents[0].pages[0].empty());
    // Compares each call's operation, arguments and text, so a shifted line or a changed label
    // would show.
    EXPECT_EQ(transcript(device->documents[0].pages[0]), transcript(device->documents[1].pages[0]));
    EXPECT_EQ(refreshes + updates, 0);
}

TEST_F(LumpedViewTest, DigitsReachTheWindowAndTheDrawing) {
    open();
    TCirDraw* w = window();
    ASSERT_NE(w, nullptr);
    struct digits_case {
        const char* typed;
        const char* window_text;
        int drawn;
    };
    // Typed text, text in the window, digits used for drawing. "25" is above the limit, so the
    // window shows "20" and 20 is drawn. "abc" and the empty text stay as typed but draw with 1.
    // "6" passes unchanged.
    for (const digits_case& c : {digits_case{"25", "20", 20}, {"abc", "abc", 1}, {"", "", 1}, {"6", "6", 6}}) {
        SCOPED_TRACE(c.typed);
        view().SigDig->SetText(c.typed);
        EXPECT_EQ(w->SigDig->Text(), c.window_text);
        EXPECT_EQ(view().SigDig->Text(), c.typed) << "the view keeps the text until the next refresh";
        EXPECT_EQ(w->Working->param.sigdig, c.drawn);
        EXPECT_EQ(refreshes + updates, 0);
    }
    panel().VanterRefresh();
    EXPECT_EQ(view().SigDig->Text(), "6");
}

TEST_F(LumpedViewTest, BalanceClearsBalanceOneThroughTheRefresh) {
    open();
    TCirDraw* w = window();
    ASSERT_NE(w, nullptr);
    // Balance2 is set first, so that the click on Balance has something to clear.
    view().Balance2->Click();
    EXPECT_TRUE(w->Balance2->Checked());
    EXPECT_TRUE(view().Balance2->Checked());
    // The click reaches the window, which clears its Balance2, and the refresh that follows brings
    // this back. The view's own click handling is not what clears the box.
    view().Balance->Click();
    EXPECT_TRUE(w->Balance->Checked());
    EXPECT_FALSE(w->Balance2->Checked());
    EXPECT_FALSE(view().Balance2->Checked()) << "the refresh copied the window's choice back";
    EXPECT_TRUE(view().Balance->Checked());
}

TEST_F(LumpedViewTest, FitAndResChangeTheDrawingAtOnce) {
    open();
    TCirDraw* w = window();
    ASSERT_NE(w, nullptr);
    view().Dispr->Click();
    EXPECT_TRUE(w->Dispr->Checked());
    // Dispr sets dispres to 1 and Dispq sets it to 0. Both are clicked, so the second check cannot
    // pass merely on a starting value.
    EXPECT_EQ(w->Working->dispres, 1);
    view().Dispq->Click();
    EXPECT_TRUE(w->Dispq->Checked());
    EXPECT_EQ(w->Working->dispres, 0);
    // The starting state is read and not assumed; the click only has to reverse it.
    const bool fit = w->Zoom->Checked();
    view().Zoom->Click();
    EXPECT_NE(w->Zoom->Checked(), fit);
    EXPECT_EQ(w->Working->param.zoom, w->Zoom->Checked() ? 1 : 0);
    // These controls act on the drawing directly and ask for neither a refresh nor an update.
    EXPECT_EQ(refreshes + updates, 0);
}

TEST_F(LumpedViewTest, AScrollStepLeavesWindowAndViewAtOnePosition) {
    open();
    TCirDraw* w = window();
    ASSERT_NE(w, nullptr);
    TScrollBar* bar = view().ScrollBar;
    // The view has no scroll bar of its own here: its pointer and the panel's CirScroll are the
    // same object, so only the window's bar is a separate position to keep in step.
    ASSERT_EQ(bar, panel().CirScroll);
    const int from = bar->Position();
    // The platform's sequence of a user step: the step, then the end of the scroll.
    bar->scroll_from_view(scLineDown, from + 2);
    // The end of the scroll reports the position already reached, and it must not move the bar a
    // second time.
    bar->scroll_from_view(scEndScroll, bar->Position());
    EXPECT_EQ(bar->Position(), from + 2);
    EXPECT_EQ(w->ScrollBar->Position(), bar->Position());
    panel().VanterRefresh();
    EXPECT_EQ(bar->Position(), from + 2) << "the refresh keeps the position";
}

TEST_F(LumpedViewTest, TheCKeyCopiesFromControlsThatTakeNoText) {
    open();
    ASSERT_NE(window(), nullptr);
    int pictures = 0;
    // Replaces the picture writer with a counter, so each copy is counted without placing a
    // picture on the clipboard.
    const ClipboardPictureWriter saved = set_clipboard_picture_writer([&](TPicture*) { ++pictures; });
    std::uint16_t key = 67;
    for (TWinControl* c : std::initializer_list<TWinControl*>{view().ScrollBar, view().Tune, &view(), view().SensedB,
                                                              view().DataSense}) {
        // Makes sure that a handler is attached before it is called on the next line.
        ASSERT_TRUE(static_cast<bool>(c->OnKeyDown)) << c->Name();
        c->OnKeyDown(c, key, {});
        EXPECT_EQ(key, 67) << "the control still gets the key";
    }
    // One picture from each of the five controls, the view itself among them.
    EXPECT_EQ(pictures, 5);
    std::uint16_t other = 68;
    // The key after C must not copy, so the count stays at 5.
    view().ScrollBar->OnKeyDown(view().ScrollBar, other, {});
    EXPECT_EQ(pictures, 5);
    // Text controls type the letter and keep the clipboard.
    for (TWinControl* c : std::initializer_list<TWinControl*>{view().Annote1, view().SenseFreq, view().SigDig})
        EXPECT_FALSE(static_cast<bool>(c->OnKeyDown)) << c->Name();
    set_clipboard_picture_writer(saved);
}

TEST_F(LumpedViewTest, ADragOnTheViewSelectsAndCopyTakesTheSelectionOnly) {
    open();
    TCirDraw* w = window();
    ASSERT_NE(w, nullptr);
    TImage* paint = panel().CirPaint;
    services_.clipboard.set_text("");
    // The drag runs from (40,120) to (143,203), a distance of 103 by 83. The copied picture
    // checked below is 100 by 80, three pixels less each way.
    paint->OnMouseDown(paint, mbLeft, {}, 40, 120);
    paint->OnMouseMove(paint, {}, 90, 160);
    paint->OnMouseMove(paint, {}, 143, 203);
    paint->OnMouseUp(paint, mbLeft, {}, 143, 203);
    // Releasing the button ends the drag but keeps the selection for the copy that follows.
    EXPECT_EQ(w->Selection.selected, 1);
    EXPECT_EQ(w->Selection.dragging, 0);
    view().Copy->Click();
    const auto box = services_.clipboard.bitmap();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->width, 100);
    EXPECT_EQ(box->height, 80);
    // The copy uses up the selection, which is why the second click below takes the whole
    // schematic.
    EXPECT_EQ(w->Selection.selected, 0);
    // Without a drag the whole schematic goes.
    view().Copy->Click();
    const auto whole = services_.clipboard.bitmap();
    ASSERT_TRUE(whole.has_value());
    EXPECT_GT(whole->width, 100);
}

// A new design run brings back an open netlist box only if the annotation box was closed. The
// annotation box itself is never reopened.
TEST_F(LumpedViewTest, OpenBoxesCarryIntoTheNextRunsWindow) {
    open();
    ASSERT_NE(window(), nullptr);
    struct box_case {
        bool netlist, annotation, netlist_after;
    };
    for (const box_case& c : {box_case{true, false, true}, {true, true, false}, {false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.netlist) + std::to_string(c.annotation));
        // Both boxes are set on the view directly, without a click on their buttons, so the three
        // combinations are reached without the buttons' own actions.
        view().NetBox->SetVisible(c.netlist);
        view().AnnoteBox->SetVisible(c.annotation);
        TCirDraw* before = window();
        panel().Cheb1_Basic->Click();
        // Fetched again after the run, since the checks are about the window now in the slot.
        TCirDraw* w = window();
        ASSERT_NE(w, nullptr);
        (void)before;
        EXPECT_EQ(w->NetBox->Visible(), c.netlist_after);
        EXPECT_FALSE(w->AnnoteBox->Visible());
        EXPECT_EQ(view().NetBox->Visible(), c.netlist_after);
        if (w->NetBox->Visible()) w->CloseNetClick(w);
        // Carries the closed box over to the view, so the next case starts with both in agreement.
        panel().VanterRefresh();
    }
}

TEST_F(LumpedViewTest, AFailingCopyGivesTheMirroringByteBack) {
    open();
    TCirDraw* w = window();
    ASSERT_NE(w, nullptr);
    // A copy that throws half-way (the view's SigDig handler is reached only through the
    // copy, which sets the window's text and raises its change).
    view().SigDig->OnChange = [](TObject*) { throw std::runtime_error("copy failed"); };
    // The new text makes the refresh write to the view's SigDig, and the throwing handler then
    // interrupts the copying part-way.
    w->SigDig->SetText("9");
    EXPECT_ANY_THROW(panel().VanterRefresh());
    // The byte has to be cleared even when an exception leaves the copy. At 1 it would block every
    // later action on the view.
    EXPECT_EQ(w->PanelMirroring, 0);
    // The view's real handler goes back in before the click below, because that click asks for
    // another refresh, which could run into the throwing handler again.
    view().SigDig->OnChange = [this](TObject* s) { view().SigDigChange(s); };
    view().Balance->Click();
    EXPECT_TRUE(w->Balance->Checked()) << "the view forwards again";
}

}  // namespace
