// The one-page design panel on the real main window: the "Vanter" menu opens and closes it, Enter
// in a requirement editor checks the requirements and writes them with the chosen topology into
// the main window's controls, and the layout pass places the panel round the views.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"
#include "ui/main_window/main_state.h"
#include "ui/vanter/panel_rules.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"
#include "panel_fixture.h"
#include "vanter/panel_layout.h"

namespace {

constexpr double rad_per_hz = 6.283185307179586;  // radians per second in one hertz

class VanterPanelTest : public VanterPanelFixture {
protected:
    // Enter in an editor of the panel.
    void enter(TValueListEditor* editor) {
        std::uint16_t key = 13;
        editor->OnKeyDown(editor, key, TShiftState{});
    }
    RecordingNoticeSink sink;
};

bool near_rel(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); }

}  // namespace

TEST_F(VanterPanelTest, MenuOpensAndClosesThePanel) {
    const int advanced_width = Main->ClientWidth();
    const int advanced_height = Main->ClientHeight();
    EXPECT_FALSE(panel().Visible());
    open();
    EXPECT_TRUE(panel().Visible());
    EXPECT_EQ(Main->VanterPanel->Caption(), "&Advanced");
    // Two view areas of 86 % of a result window's width, 16-pixel margins.
    EXPECT_EQ(panel().Width(), 3 * 16 + 2 * (Main->vanter_window_width * 86 / 100));
    EXPECT_EQ(panel().Height(), Main->vanter_window_height * 3 / 5 + Main->vanter_window_height + 16);
    EXPECT_EQ(Main->ClientWidth(), panel().Width() + 2 * panel().Left());
    EXPECT_EQ(Main->ClientHeight(), panel().Height() + 2 * panel().Top());
    EXPECT_EQ(default_window_width, Main->vanter_window_width);
    // The current class's editor and the current implementation's list.
    EXPECT_TRUE(panel().LowPassRequire->Visible());
    EXPECT_FALSE(panel().BandPassRequire->Visible());
    EXPECT_TRUE(panel().TopoCirSelect->Visible());
    EXPECT_FALSE(panel().TopoTrnSelect->Visible());
    EXPECT_EQ(panel().TopoCirSelect->Items()->Strings(0), "Minimum Inductors");
    EXPECT_FALSE(panel().FreqFrame->Visible());

    Main->VanterPanel->Click();
    EXPECT_EQ(vanter_mode, 0);
    EXPECT_FALSE(panel().Visible());
    EXPECT_EQ(Main->VanterPanel->Caption(), "&Vanter");
    EXPECT_EQ(Main->ClientWidth(), advanced_width);
    EXPECT_EQ(Main->ClientHeight(), advanced_height);
}

TEST_F(VanterPanelTest, FirstOpeningOnlyMakesAnotherTypeButterworth) {
    select(Main->FilType, "Gaussian");
    ASSERT_EQ(itype, 0);
    open();
    EXPECT_EQ(itype, 2);
    EXPECT_EQ(selected_text(Main->FilType), "Butterworth");
    Main->VanterPanel->Click();
    select(Main->FilType, "Gaussian");
    open();
    EXPECT_EQ(itype, 0);  // reopening reloads nothing and keeps the type
}

TEST_F(VanterPanelTest, FirstOpeningKeepsClassImplementationAndChebyshevII) {
    select(Main->FilImp, "Distrib");
    select(Main->HiLoPass, "Band Pass");
    select(Main->FilType, "Chebyshev II");
    open();
    EXPECT_EQ(itype, 4);
    EXPECT_EQ(bpass, 1);
    EXPECT_EQ(implementation.transline, 1);
    EXPECT_TRUE(panel().BandPassRequire->Visible());
    EXPECT_TRUE(panel().TopoTrnSelect->Visible());
    EXPECT_EQ(panel().Requirements->Keys(4), "Minimum Width");
}

TEST_F(VanterPanelTest, EmbeddedWindowsBecomeFloatingWhileThePanelIsOpen) {
    Main->EmbeddedWindows1Click(Main);
    ASSERT_EQ(embedded_windows, 1);
    open();
    EXPECT_EQ(embedded_windows, 0);
    Main->VanterPanel->Click();
    EXPECT_EQ(embedded_windows, 1);
}

TEST_F(VanterPanelTest, FaultyRequirementShowsTheNoticeAndCopiesNothing) {
    open();
    const std::string f1 = Main->F1->Text(), f2 = Main->F2->Text(), ripple = Main->Ripple->Text();
    panel().LowPassRequire->SetCells(1, 2, "1 GHz");
    enter(panel().LowPassRequire);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "Error!");
    EXPECT_EQ(sink.notices[0].line1, "Stob Band Frequency is Equal To Pass Band Frequency");
    EXPECT_EQ(sink.notices[0].line2, "Correct Freqeuncies and Try Again");
    EXPECT_EQ(Main->F1->Text(), f1);
    EXPECT_EQ(Main->F2->Text(), f2);
    EXPECT_EQ(Main->Ripple->Text(), ripple);
    // A centre the main window would refuse silently is refused here, before any copy.
    panel().BPass_But->Click();
    sink.notices.clear();
    panel().BandPassRequire->SetCells(1, 1, "-1 GHz");
    enter(panel().BandPassRequire);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Center Frequency Must Be a Positive Number");
}

TEST_F(VanterPanelTest, EnterWritesHertzWhateverTheMainWindowsUnits) {
    select(Main->RadHz, "Rad/Sec");
    open();
    panel().LowPassRequire->SetCells(1, 1, "1 GHz");
    panel().LowPassRequire->SetCells(1, 2, "2 GHz");
    enter(panel().LowPassRequire);
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_EQ(Main->F1->Text(), "1 GHz");
    EXPECT_EQ(selected_text(Main->RadHz), "Hertz");
    EXPECT_TRUE(near_rel(cutfr, rad_per_hz * 1e9)) << cutfr;
    EXPECT_EQ(lhz, 1);
}

TEST_F(VanterPanelTest, BandPassCentreAndWidthWhateverThePassBandDefinition) {
    select(Main->HiLoPass, "Band Pass");
    select(Main->BWcorners, "Corner Freqs");
    select(Main->RadHz, "Rad/Sec");
    open();
    panel().BandPassRequire->SetCells(1, 1, "1 GHz");
    panel().BandPassRequire->SetCells(1, 2, "200 MHz");
    panel().BandPassRequire->SetCells(1, 3, "400 MHz");
    enter(panel().BandPassRequire);
    ASSERT_TRUE(sink.notices.empty()) << sink.notices[0].line1;
    // Edges round the centre with the given width: bw1·bw2 = p², bw2 − bw1 = w.
    const double p = rad_per_hz * 1e9, w = rad_per_hz * 200e6;
    EXPECT_TRUE(near_rel(bw1 * bw2, p * p)) << bw1 << ' ' << bw2;
    EXPECT_TRUE(near_rel(bw2 - bw1, w)) << bw1 << ' ' << bw2;
    EXPECT_NEAR(bw1 / rad_per_hz / 1e6, 905.0, 0.05);
    EXPECT_NEAR(bw2 / rad_per_hz / 1e6, 1105.0, 0.05);
}

TEST_F(VanterPanelTest, LumpedTopologyReachesTheFirstElementBoxes) {
    open();
    const int i = index_of_text(panel().TopoCirSelect, "Minimum Capacitors");
    ASSERT_GE(i, 0);
    panel().TopoCirSelect->SetItemIndex(i);
    enter(panel().Requirements);
    ASSERT_TRUE(sink.notices.empty());
    // Low pass, Butterworth: "Minimum Capacitors" starts with a series element.
    EXPECT_FALSE(Main->Fshunt->Checked());
    EXPECT_TRUE(Main->Fseries->Checked());
    EXPECT_EQ(Main->SwitchType->ItemIndex(), 0);
    EXPECT_EQ(Main->GenResistor->Text(), "50 Ohms");
    EXPECT_EQ(Main->LoadResistor->Text(), "50 Ohms");
}

TEST_F(VanterPanelTest, DigitalTopologySetsTheTransform) {
    select(Main->FilImp, "Digital");
    open();
    ASSERT_TRUE(panel().TopoDigSelect->Visible());
    ASSERT_EQ(panel().TopoDigSelect->Items()->Count(), 7);
    struct c {
        const char* topology;
        int transform;
    } cases[] = {{"Step Invariant, Modified", 6}, {"Matched Z", 1}, {"Impulse Invariant", 2}, {"Bilinear", 0}};
    for (const c& k : cases) {
        panel().TopoDigSelect->SetItemIndex(index_of_text(panel().TopoDigSelect, k.topology));
        enter(panel().Requirements);
        Main->RefreshControls();
        EXPECT_EQ(digital_transform, k.transform) << k.topology;
    }
}

TEST_F(VanterPanelTest, ComblineQuarterLengthFrequency) {
    select(Main->FilImp, "Distrib");
    select(Main->HiLoPass, "Band Pass");
    open_past_refused_first_design(sink.notices);
    const int i = index_of_text(panel().TopoTrnSelect, "Combline");
    ASSERT_GE(i, 0);
    panel().TopoTrnSelect->SetItemIndex(i);
    panel().BandPassRequire->SetCells(1, 1, "900 MHz");
    // A band the combline can couple (its resonators of 22.5 degrees need gaps below any the
    // substrate allows for the panel's 200 MHz: that design is refused with a notice).
    panel().BandPassRequire->SetCells(1, 2, "50 MHz");
    enter(panel().BandPassRequire);
    ASSERT_TRUE(sink.notices.empty()) << sink.notices[0].line1 << " / " << sink.notices[0].line2;
    EXPECT_EQ(selected_text(Main->ETDistribTop), "Combline");
    EXPECT_EQ(Main->ETnull->Text(), "3.6 G");
}

TEST_F(VanterPanelTest, ParallelEdgeUntappedReachesTheDistributedPage) {
    select(Main->FilImp, "Distrib");
    select(Main->HiLoPass, "Band Pass");
    open_past_refused_first_design(sink.notices);
    const int before = Main->ETDistribTop->ItemIndex();
    // A plan naming an item the combo does not hold is found and refused.
    calvera::vanter::write_plan plan{calvera::vanter::write_combo_text("ETDistribTop", "Ring Resonators")};
    EXPECT_EQ(calvera::ui::missing_combo_item(*Main, plan), "Ring Resonators");
    const int i = index_of_text(panel().TopoTrnSelect, "Parallel Edge Untapped");
    ASSERT_GE(i, 0);
    panel().TopoTrnSelect->SetItemIndex(i);
    enter(panel().Requirements);
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_EQ(selected_text(Main->ETDistribTop), "Parallel Edge Coupled");
    EXPECT_FALSE(Main->ETTapped->Checked());
    EXPECT_NE(Main->ETDistribTop->ItemIndex(), before);
}

TEST_F(VanterPanelTest, LayoutPassPlacesTheControlsAndASecondPassMovesNothing) {
    open();
    TVanterBasic& p = panel();
    const int view_w = Main->vanter_window_width * 86 / 100;
    EXPECT_EQ(p.CirFrame->Left(), 16);
    EXPECT_EQ(p.CirFrame->Top(), Main->vanter_window_height * 3 / 5);
    EXPECT_EQ(p.CirFrame->Width(), view_w);
    EXPECT_EQ(p.TopoCirSelect->Left(), p.LowPassRequire->Left() + p.LowPassRequire->Width() + 10);
    EXPECT_EQ(p.LowPassRequire->Left(), p.Requirements->Left() + p.Requirements->Width() + 10);
    EXPECT_EQ(p.ImpPanel->Left(), p.ToolsBasic->Left() + p.ToolsBasic->Width() + p.ToolsBasic->Height());
    EXPECT_EQ(p.TM->Left() + p.TM->Width(), p.FreqFrame->Left() + p.FreqFrame->Width());
    std::map<std::string, std::array<int, 4>> first;
    for (int i = 0; i < p.ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TControl*>(p.Components(i)))
            first[c->Name()] = {c->Left(), c->Top(), c->Width(), c->Height()};
    p.FrameResize(&p);
    for (int i = 0; i < p.ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TControl*>(p.Components(i))) {
            const std::array<int, 4> now{c->Left(), c->Top(), c->Width(), c->Height()};
            EXPECT_EQ(now, first[c->Name()]) << c->Name();
        }
}

TEST_F(VanterPanelTest, KeyReleaseKeepsTheImplementationRows) {
    open();
    panel().Requirements->SetCells(1, 4, "150");
    std::uint16_t key = 'X';
    panel().Requirements->OnKeyUp(panel().Requirements, key, TShiftState{});
    EXPECT_EQ(panel().RequireSav->Cells(1, 1), "150");  // lumped row 4 → store row 1
    panel().BaseDistrib->Click();
    panel().BaseLumped->Click();
    EXPECT_EQ(panel().Requirements->Cells(1, 4), "150");
}

TEST_F(VanterPanelTest, SettingsDialogCopyEndsAtItsResponseBox) {
    TVanterBasic& copy = *Initialize->MainBasic;
    EXPECT_TRUE(copy.InSettingsDialog);
    EXPECT_EQ(copy.Height(), Initialize->Ideal->Top() + Initialize->Ideal->Height());
    EXPECT_EQ(copy.Height(), 259);
    EXPECT_EQ(copy.Width(), panel().Width());
    EXPECT_FALSE(copy.FindComponent("TopoSelecttxt") &&
                 dynamic_cast<TControl*>(copy.FindComponent("TopoSelecttxt"))->Visible());
}

// The panel as drawn: the topology list and the requirement editors are where the layout put
// them, on the panel's own colour around them.
TEST_F(VanterPanelTest, DrawnPanelShowsTheListWhereTheLayoutPutIt) {
    open();
    Application()->ProcessMessages();
    QWidget* window = qt_widget(Main)->window();
    const QImage shot = window->grab().toImage();
    const TVanterBasic& p = panel();
    const QPoint origin = qt_widget(Main->MainBasic)->mapTo(window, QPoint(0, 0));
    auto at = [&](int x, int y) { return shot.pixelColor(origin + QPoint(x, y)); };
    const TListBox* list = p.TopoCirSelect;
    // Inside the list, below its four items: the list's white field.
    const QColor inside = at(list->Left() + list->Width() / 2, list->Top() + list->Height() - 10);
    EXPECT_GT(inside.lightness(), 200);
    // Between the general editor and the class editor: the panel's own colour, not white.
    const QColor gap = at(p.Requirements->Left() + p.Requirements->Width() + 5, p.Requirements->Top() + 20);
    EXPECT_NE(gap, inside);
}

// Every white field of the laid-out panel is drawn inside the rectangle the layout gave it: a
// probe just inside each corner is the field's white, and one just outside the left edge is not.
TEST_F(VanterPanelTest, DrawnFieldsFillTheirLaidOutRectangles) {
    open();
    Application()->ProcessMessages();
    QWidget* window = qt_widget(Main)->window();
    const QImage shot = window->grab().toImage();
    const TVanterBasic& p = panel();
    const QPoint origin = qt_widget(Main->MainBasic)->mapTo(window, QPoint(0, 0));
    auto at = [&](int x, int y) { return shot.pixelColor(origin + QPoint(x, y)); };
    const TControl* fields[] = {p.TopoCirSelect, p.Minf, p.Maxf};
    for (const TControl* c : fields) {
        SCOPED_TRACE(c->Name());
        ASSERT_TRUE(c->Visible());
        const int l = c->Left(), t = c->Top(), r = l + c->Width() - 1, b = t + c->Height() - 1;
        const int inset = 4;
        EXPECT_GT(at(l + inset, b - inset).lightness(), 200);
        EXPECT_GT(at(r - inset - 16, b - inset).lightness(), 200);  // clear of a scroll bar
        EXPECT_LE(at(l - 3, (t + b) / 2).lightness(), 200) << "the panel's colour left of the field";
    }
}

TEST_F(VanterPanelTest, OpenSettingsDialogFollowsThePanel) {
    Main->InitializationMClick(Main);
    ASSERT_TRUE(Initialize->Visible());
    EXPECT_FALSE(Initialize->MainBasic->Visible());
    open();
    EXPECT_TRUE(Initialize->Visible());
    EXPECT_TRUE(Initialize->MainBasic->Visible());  // the dialog shows its panel layout
    EXPECT_EQ(Initialize->ClientWidth(), Initialize->MainBasic->ClientWidth());
    Main->VanterPanel->Click();
    EXPECT_TRUE(Initialize->Visible());
    EXPECT_FALSE(Initialize->MainBasic->Visible());
}

// The first opening starts the panel from the start-up settings, but keeps the user's
// substrate and the design's choices; other edits return to their start-up values.
TEST_F(VanterPanelTest, FirstOpeningReloadsTheSettingsButKeepsTheSubstrate) {
    const std::string startup_gain = Main->Acomp->Text();
    ASSERT_NE(startup_gain, "7");
    Main->Diel_Height->SetText("1.234 mm");
    Main->Acomp->SetText("7");
    select(Main->PhysType, "Stripline");
    open();
    EXPECT_EQ(Main->Diel_Height->Text(), "1.234 mm");
    EXPECT_EQ(selected_text(Main->PhysType), "Stripline");
    EXPECT_EQ(Main->Acomp->Text(), startup_gain);
    // A second opening reloads nothing.
    Main->VanterPanel->Click();
    Main->Acomp->SetText("7");
    open();
    EXPECT_EQ(Main->Acomp->Text(), "7");
}

// A topology the main window's list does not offer (there the impedance or the medium decide
// what it offers) is refused with a notice naming it; the class keeps its remembered topology
// and the list its selection.
TEST_F(VanterPanelTest, TopologyMissingFromTheMainListIsRefusedByName) {
    select(Main->FilImp, "Distrib");
    select(Main->HiLoPass, "Band Pass");
    open_past_refused_first_design(sink.notices);
    const int i = index_of_text(panel().TopoTrnSelect, "Interdigital");
    ASSERT_GE(i, 0);
    panel().TopoTrnSelect->SetItemIndex(i);
    enter(panel().Requirements);
    ASSERT_TRUE(sink.notices.empty());
    ASSERT_EQ(selected_text(Main->ETDistribTop), "Interdigital");
    const std::string remembered = bpass_topology;
    ASSERT_EQ(remembered, "Interdigital");
    const int combline = index_of_text(panel().TopoTrnSelect, "Combline");
    panel().TopoTrnSelect->SetItemIndex(combline);
    Main->ETDistribTop->Items()->Delete(index_of_text(Main->ETDistribTop, "Combline"));
    enter(panel().Requirements);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "Error!");
    EXPECT_EQ(sink.notices[0].line1, "The Topology \"Combline\" is Not Available Here");
    EXPECT_EQ(bpass_topology, remembered);
    EXPECT_EQ(selected_text(Main->ETDistribTop), "Interdigital");
}

// On the settings dialog a key release keeps the rows the last implementation button laid out;
// after a layout pass, and before the next button, it keeps nothing.
TEST_F(VanterPanelTest, SettingsDialogKeyReleaseFollowsItsRowMarks) {
    TVanterBasic& copy = *Initialize->MainBasic;
    copy.BaseActiveClick(&copy);
    ASSERT_TRUE(copy.active);
    copy.Requirements->SetCells(1, 3, "5");
    std::uint16_t key = 'X';
    copy.Requirements->OnKeyUp(copy.Requirements, key, TShiftState{});
    EXPECT_EQ(copy.RequireSav->Cells(1, 10), "5");  // active row 3 → store row 10
    copy.FrameResize(&copy);
    EXPECT_FALSE(copy.active);
    copy.Requirements->SetCells(1, 3, "6");
    copy.Requirements->OnKeyUp(copy.Requirements, key, TShiftState{});
    EXPECT_EQ(copy.RequireSav->Cells(1, 10), "5");
    // Enter on the dialog's copy designs nothing.
    std::uint16_t enter_key = 13;
    copy.Requirements->OnKeyDown(copy.Requirements, enter_key, TShiftState{});
    EXPECT_TRUE(sink.notices.empty());
}

// Every topology has its picture panel (with its image) and the hosts their description memos,
// all stacked at the origin of their host; the hosts stay hidden until a preview shows them.
TEST_F(VanterPanelTest, PictureAndMemoHostsHoldOnePlaceATopology) {
    struct host_count {
        const char* host;
        int count;
        bool pictures;
    } hosts[] = {{"CirDisplays", 34, true},   {"TrnDisplays", 44, true},   {"ActDisplays", 13, true},
                 {"DigDisplays", 7, true},    {"MemoCirPanel", 19, false}, {"MemoTrnPanel", 40, false},
                 {"MemoActPanel", 10, false}, {"MemoDigPanel", 7, false},  {"MemoSwtPanel", 7, false}};
    TVanterBasic& p = panel();
    for (const host_count& h : hosts) {
        auto* host = dynamic_cast<TWinControl*>(p.FindComponent(h.host));
        ASSERT_NE(host, nullptr) << h.host;
        EXPECT_FALSE(host->Visible()) << h.host;
        ASSERT_EQ(host->ControlCount(), h.count) << h.host;
        for (int i = 0; i < host->ControlCount(); ++i) {
            TControl* c = host->Controls(i);
            // Four lumped panels belong to no list: hidden in places of their own.
            if (c->Name() == "PassResoShunt" || c->Name() == "PassResoSeries" || c->Name() == "PassTubSeries" ||
                c->Name() == "PassTubShunt") {
                EXPECT_FALSE(c->Visible()) << c->Name();
                continue;
            }
            EXPECT_EQ(c->Left(), 0);
            EXPECT_EQ(c->Top(), 0);
            if (h.pictures) {
                EXPECT_EQ(c->Width(), 191) << c->Name();
                EXPECT_EQ(c->Height(), 107) << c->Name();
                EXPECT_NE(dynamic_cast<TImage*>(p.FindComponent(c->Name() + "_Pan")), nullptr) << c->Name();
            } else {
                EXPECT_NE(dynamic_cast<TMemo*>(c), nullptr) << c->Name();
            }
        }
    }
    EXPECT_NE(p.FindComponent("LowButMinInd"), nullptr);
    EXPECT_NE(p.FindComponent("FIRapproxS_Mem"), nullptr);
}

// A visit to the panel in which the user does nothing leaves the main window's design as typed:
// the panel starts from the start-up settings and shows its own default design, but closing it
// gives the pages back their entries and the specification they make, the first visit and the
// later ones alike.
TEST_F(VanterPanelTest, AVisitWithoutActionLeavesTheMainWindowsDesign) {
    Main->Order->SetText("5");
    Main->F1->SetText("1G");
    Main->GenResistor->SetText("50 Ohms");
    Main->Fseries->SetChecked(!Main->Fseries->Checked());
    select(Main->FilType, "Chebyshev I");
    Main->Ripple->SetText("0.25");
    const bool series = Main->Fseries->Checked();
    const long double ripple_db = dbrip;
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        open();
        Main->VanterPanel->Click();
        ASSERT_EQ(vanter_mode, 0);
        EXPECT_EQ(Main->Order->Text(), "5");
        EXPECT_EQ(Main->F1->Text(), "1G");
        EXPECT_EQ(Main->GenResistor->Text(), "50 Ohms");
        EXPECT_EQ(Main->Fseries->Checked(), series);
        EXPECT_EQ(selected_text(Main->FilType), "Chebyshev I");
        EXPECT_EQ(Main->Ripple->Text(), "0.25");
        EXPECT_EQ(norder, 5);
        EXPECT_EQ(itype, 3);
        EXPECT_TRUE(near_rel(cutfr, rad_per_hz * 1e9)) << cutfr;
        EXPECT_EQ(rgvalue, 50.0);
        EXPECT_EQ(dbrip, ripple_db);
    }
    EXPECT_TRUE(sink.notices.empty());
}

// A design the user makes in the panel is the main window's design when the panel closes.
TEST_F(VanterPanelTest, ADesignMadeInThePanelStaysInTheMainWindow) {
    Main->Order->SetText("5");
    Main->F1->SetText("1G");
    open();
    panel().LowPassRequire->SetCells(1, 1, "300 MHz");
    panel().LowPassRequire->SetCells(1, 2, "900 MHz");
    enter(panel().LowPassRequire);
    ASSERT_TRUE(sink.notices.empty());
    const std::string order = Main->Order->Text();
    Main->VanterPanel->Click();
    EXPECT_EQ(Main->F1->Text(), "300 MHz");
    EXPECT_TRUE(near_rel(cutfr, rad_per_hz * 3e8)) << cutfr;
    EXPECT_EQ(Main->Order->Text(), order);
}
