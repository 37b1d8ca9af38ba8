// The lumped circuit window in the running main window, on ladders of the passive synthesis
// (synthesize_circuits(1) on a 5th-order Butterworth and a Chebyshev band pass between 50 ohm):
// the set-up copies the variant into the window, the view boxes choose the records, the paint
// lays the window out without changing the ladder, Fit and Digs reach every view, Restore
// gives the original back, the rubber band follows the mouse, and the guard bytes come back
// after a failed set-up. Offscreen pictures (lumped_window_*.png in the build folder) show the
// window as the user sees it.
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <optional>
#include <stdexcept>
#include <string>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "paint/formula_painter.h"
#include "paint/graphics_form.h"
#include "platform/qt_mirror.h"
#include "synth/ladder_synthesis_support.h"
#include "synth/passive_run.h"
#include "synth/response_check.h"
#include "synth/variant_synthesis.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/passive_command_windows.h"
#include "export/lumped_netlist.h"
#include "host/export_result.h"
#include "../host_export/recorded_host_session.h"
#include "ui/host_export/host_export_link.h"
#include "ui/host_export/orvex_page.h"
#include "platform/clipboard.h"
#include "platform/forms_modal.h"
#include "platform/printer.h"
#include "numeric/notice.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "lumped_window_fixture.h"
#include "../ui_test_support.h"

namespace {

using namespace ladder_test;
using view = lumped_window_rules::view;

constexpr double fo = 2.5e5;
constexpr double width = 1.25e5;

class LumpedWindowTest : public LumpedWindowFixture {
protected:
    void butterworth() {
        ASSERT_NO_FATAL_FAILURE(design_between(design_case{"bw5", 2, 5, 0, 1}, 50.0, 50.0, filter_class::low_pass, fo));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        ASSERT_EQ(cir[1].val, 1);
        ASSERT_EQ(cir[1].nele, 5);
    }
    // Picks the item of the window's Export list and runs its change handler.
    static void choose_export(TCirDraw* w, const char* text) { choose_lumped_export(w, text); }
    TCirDraw* open(int window = 1, int slot = 1) {
        TCirDraw* w = open_lumped_window(window, slot);
        Application()->ProcessMessages();
        return w;
    }
    QImage picture(TCirDraw* w, const char* name) {
        w->Repaint();
        Application()->ProcessMessages();
        const QImage image = qt_widget(w)->grab().toImage();
        std::string path = CALVERA_BINARY_DIR;
        path.append("/lumped_window_").append(name).append(".png");
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
        return image;
    }
};

bool same_bytes(const circuit& a, const circuit& b) { return std::memcmp(&a, &b, sizeof(circuit)) == 0; }

TEST_F(LumpedWindowTest, TheSetUpCopiesTheVariantAndTheWindowShows) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Lumped Filter 1");
    EXPECT_EQ(w->WindowNumber, 1);
    EXPECT_EQ(Main->CirDrawWindows[1].get(), w);
    const circuit& working = w->record(view::view_plain, 0);
    EXPECT_EQ(working.nele, 5);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(working.siz[i], cir[1].siz[i]) << i;
    EXPECT_EQ(w->record(view::view_plain, 1).nele, cir_def[1].nele);
    EXPECT_EQ(w->base_record().nele, cir_bas[1].nele);
    EXPECT_EQ(w->Working, &w->record(view::view_plain, 0));
    EXPECT_EQ(w->Original, &w->record(view::view_plain, 1));
    // The coupled-resonator tables of a low pass are empty: their views are not built.
    EXPECT_FALSE(w->view_built(view::view_res));
    EXPECT_FALSE(w->view_built(view::view_tubaltL));
    // "S parm" by the paint's rule; the response buttons open their windows.
    EXPECT_TRUE(w->Sparam->Visible());
    EXPECT_TRUE(w->Sparam->Enabled());
    EXPECT_TRUE(w->Frequency->Enabled());
    EXPECT_TRUE(w->Frequency->Visible());
    EXPECT_FALSE(w->Reflect->Visible());
    EXPECT_FALSE(w->Sensitive->Visible());
    EXPECT_FALSE(w->MCarlo->Visible());
    EXPECT_TRUE(w->Sfil->Visible());  // a 5-element ladder of order 5
    EXPECT_EQ(w->ExportFil->Items()->Count(), 9);
    EXPECT_EQ(drawbusy, 0);
    EXPECT_EQ(controls_updating, 0);
    EXPECT_EQ(w->Creating, 0);
}

TEST_F(LumpedWindowTest, TheEqualiserBoxesOfALossyLadderShowDisabledAndAddNoNetwork) {
    // Lossy inductors: the window offers the equaliser boxes, but nothing designs an equaliser.
    ASSERT_NO_FATAL_FAILURE(design_between(design_case{"bw5", 2, 5, 0, 1}, 50.0, 50.0, filter_class::low_pass, fo));
    qind = 100;
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_EQ(cir[1].lares, 1);
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    for (TControl* c : {static_cast<TControl*>(w->Acomp), static_cast<TControl*>(w->Acomps),
                        static_cast<TControl*>(w->AmpEqu)}) {
        EXPECT_TRUE(c->Visible()) << c->Name();
        EXPECT_FALSE(c->Enabled()) << c->Name();
    }
    for (const circuit* c : {w->Working, w->Original}) {
        EXPECT_EQ(c->ampcomp.lacomp, 0);
        EXPECT_EQ(c->ampcomp.lacomps, 0);
    }
}

TEST_F(LumpedWindowTest, APaintLeavesTheLadderAsItWas) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    const circuit& working = w->record(view::view_plain, 0);
    // The analysis behind "F(S)" writes the load's orientation into the ladder it runs on.
    EXPECT_EQ(working.ori[6], cir[1].ori[6]);
    w->Repaint();
    const circuit after_one = working;
    w->Repaint();
    EXPECT_TRUE(same_bytes(after_one, working));
    EXPECT_EQ(w->fs_cache.analyses(), 1);
}

TEST_F(LumpedWindowTest, GuardBytesStopThePaintAndTheSetUp) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->Sfil->SetVisible(false);
    drawbusy = 1;
    w->Repaint();
    drawbusy = 0;
    EXPECT_FALSE(w->Sfil->Visible());
    layout_updating = 1;
    w->Repaint();
    layout_updating = 0;
    EXPECT_FALSE(w->Sfil->Visible());
    // The set-up returns at once while a result window is being built or the graph range runs.
    const circuit before = w->record(view::view_plain, 0);
    cir[1].siz[1] *= 3;
    for (std::uint8_t* byte : {&creating_result_window, &range_regraph}) {
        *byte = 1;
        new_window_number = 1;
        source_circuit_slot = 1;
        w->FormCreate(w);
        *byte = 0;
        EXPECT_TRUE(same_bytes(before, w->record(view::view_plain, 0)));
    }
}

TEST_F(LumpedWindowTest, OutOfRangeNumbersAreRefused) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    RecordingNoticeSink notices;
    new_window_number = 9;
    source_circuit_slot = 1;
    w->FormCreate(w);
    EXPECT_EQ(w->WindowNumber, 1);
    new_window_number = 1;
    source_circuit_slot = -1;
    w->FormCreate(w);
    EXPECT_EQ(notices.notices.size(), 2u);
    EXPECT_EQ(open_lumped_window(0, 1), nullptr);
    EXPECT_EQ(open_lumped_window(1, 12), nullptr);
    EXPECT_EQ(notices.notices.size(), 4u);
}

TEST_F(LumpedWindowTest, WindowZeroCopiesNothingAndTheLightSetUpKeepsTheCircuits) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    auto* panel = new TCirDraw(Main);
    Main->CirDrawWindows[0] = panel;
    new_window_number = 0;
    source_circuit_slot = 1;
    panel->FormCreate(panel);
    EXPECT_EQ(panel->record(view::view_plain, 0).nele, 0);
    EXPECT_EQ(panel->base_record().nele, 0);

    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->Balance->SetChecked(true);
    const long double first = w->record(view::view_plain, 0).siz[1];
    cir[1].siz[1] = 3 * first;
    w->ExportFil->Items()->Clear();
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        new_window_number = 1;
        source_circuit_slot = 1;
        w->FormCreate(w);
    }
    EXPECT_EQ(w->record(view::view_plain, 0).siz[1], first);
    EXPECT_TRUE(w->Balance->Checked());
    EXPECT_EQ(w->ExportFil->Items()->Count(), 9);
    // A full set-up copies again and takes the stored Balance state.
    lcirinit[1].balcheck = 0;
    new_window_number = 1;
    w->FormCreate(w);
    EXPECT_EQ(w->record(view::view_plain, 0).siz[1], 3 * first);
    EXPECT_FALSE(w->Balance->Checked());
}

TEST_F(LumpedWindowTest, StoredDigitsZeroBecomeFourWhenShown) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->Hide();
    lcirinit[1].sigdig = 0;
    new_window_number = 1;
    source_circuit_slot = 1;
    w->FormCreate(w);
    EXPECT_EQ(w->SigDig->Text(), "0");
    w->FormShow(w);
    EXPECT_EQ(w->SigDig->Text(), "4");
    EXPECT_EQ(lcirinit[1].sigdig, 4);
    EXPECT_EQ(w->record(view::view_plain, 0).param.sigdig, 4);
}

// A window refilled by the next synthesis, its digits edit already showing the stored digits,
// still gives the new circuits those digits: no change of the edit's text is needed for them.
TEST_F(LumpedWindowTest, ARefilledWindowGivesItsDigitsToTheNewCircuits) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->SigDig->Text(), "4");
    ASSERT_EQ(w->record(view::view_plain, 4).sigdig, 4);
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    EXPECT_EQ(open(), w);
    EXPECT_EQ(w->SigDig->Text(), "4");
    EXPECT_EQ(w->record(view::view_plain, 4).sigdig, 4);
    EXPECT_EQ(w->record(view::view_plain, 0).param.sigdig, 4);
}

// An export tried without a known host leaves its information box under the list; the next
// result in the window starts at "Export" without it (the box stood over the new header).
TEST_F(LumpedWindowTest, ANewResultStartsWithoutThePreviousExportsInformation) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    Main->host_instance_known = false;
    choose_export(w, "Tavik Setup");
    ASSERT_TRUE(w->TavikBox->Visible());
    ASSERT_EQ(w->ExportFil->Text(), "Tavik Setup");
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    EXPECT_EQ(open(), w);
    EXPECT_FALSE(w->TavikBox->Visible());
    EXPECT_EQ(w->ExportFil->ItemIndex(), 0);
    EXPECT_EQ(w->ExportFil->Text(), "Export");
}

TEST_F(LumpedWindowTest, AFailingSetUpPutsTheGuardBytesBack) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->SigDig->OnChange = [](TObject*) { throw std::runtime_error("digits"); };
    lcirinit[1].sigdig = 7;  // the set-up writes "7" into the edit
    new_window_number = 1;
    source_circuit_slot = 1;
    EXPECT_THROW(w->FormCreate(w), std::runtime_error);
    EXPECT_EQ(drawbusy, 0);
    EXPECT_EQ(controls_updating, 0);
    EXPECT_EQ(layout_updating, 0);
    EXPECT_EQ(w->Creating, 0);
}

TEST_F(LumpedWindowTest, DigitsAreClampedAndReachEveryView) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    struct row {
        const char* text;
        const char* shown;
        int stored;
    };
    for (const row& r : {row{"25", "20", 20}, row{"", "", 1}, row{"0", "0", 1}, row{"7", "7", 7},
                         row{"99999999999999999999", "20", 20}, row{"x", "x", 1}}) {
        w->SigDig->SetText(r.text);
        EXPECT_EQ(w->SigDig->Text(), r.shown) << r.text;
        EXPECT_EQ(lcirinit[1].sigdig, r.stored) << r.text;
        EXPECT_EQ(w->record(view::view_plain, 4).sigdig, r.stored) << r.text;
        EXPECT_EQ(w->record(view::view_plain, 0).param.sigdig, r.stored) << r.text;
    }
    // A view built later carries the digits and the Fit state written before.
    w->Zoom->SetChecked(true);
    EXPECT_EQ(lcirinit[1].zoom, 1);
    ASSERT_FALSE(w->view_built(view::view_tubaltC));
    EXPECT_EQ(w->record(view::view_tubaltC, 5).sigdig, 1);
    EXPECT_EQ(w->record(view::view_tubaltC, 5).zoom, 1);
    EXPECT_EQ(w->record(view::view_tubaltC, 5).param.zoom, 1);
}

TEST_F(LumpedWindowTest, RestoreGivesTheOriginalBackInTheCurrentViewOnly) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    circuit& working = w->record(view::view_plain, 0);
    circuit& original = w->record(view::view_plain, 1);
    circuit& balanced = w->record(view::view_plain, 2);
    working.siz[2] *= 1.5;
    working.altcir = 1;
    std::strcpy(working.Annote1, "tuned");
    working.param.norder = 9;
    original.defdat = 1;
    balanced.siz[1] = 42;
    w->Repaint();
    EXPECT_TRUE(w->ResDef1->Visible());
    // Not while a command runs.
    layout_updating = 1;
    w->ResDef1->Click();
    layout_updating = 0;
    EXPECT_EQ(working.param.norder, 9);
    {
        // Without the repaint that ends Restore: the paint writes its display settings.
        byte_guard busy(drawbusy, std::uint8_t{1});
        w->ResDef1->Click();
    }
    EXPECT_FALSE(w->ResDef1->Visible());
    EXPECT_EQ(working.defdat, 0);
    working.defdat = 1;
    EXPECT_TRUE(same_bytes(working, original));
    EXPECT_EQ(balanced.siz[1], 42);
}

TEST_F(LumpedWindowTest, TheViewBoxesChooseTheRecords) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Balance->Visible());   // the run built no balanced form
    EXPECT_FALSE(w->Balance2->Visible());  // a plain ladder has no second balanced form
    w->Balance->SetVisible(true);
    // Balanced records beside the ladder, with a coupling that starts at a shunt position.
    int shunt = 1;
    while (w->record(view::view_plain, 0).ori[shunt] != circuit::shunt) ++shunt;
    ASSERT_LE(shunt, 3);
    for (int role = 0; role < 6; ++role) {
        if (role > 1) w->record(view::view_plain, role) = w->record(view::view_plain, role % 2);
        w->record(view::view_plain, role).icoup[shunt] = 1;
    }
    w->Balance->SetChecked(true);
    EXPECT_EQ(lcirinit[1].balcheck, 1);
    EXPECT_TRUE(w->Balance2->Visible());
    EXPECT_EQ(w->Balance->Caption(), "Balance 2");
    EXPECT_EQ(w->Working, &w->record(view::view_plain, 2));
    EXPECT_EQ(w->Original, &w->record(view::view_plain, 3));
    {
        // Both checked (a click on one unchecks the other; set here without the handlers).
        byte_guard hold(controls_updating, std::uint8_t{1});
        w->Balance2->SetChecked(true);
    }
    w->SelectCircuitView();  // both: "Balance" wins
    EXPECT_EQ(w->Working, &w->record(view::view_plain, 2));
    w->Balance->SetChecked(false);
    EXPECT_EQ(w->Working, &w->record(view::view_plain, 4));
    EXPECT_EQ(w->Original, &w->record(view::view_plain, 5));
    {
        byte_guard hold(controls_updating, std::uint8_t{1});
        w->Balance->SetChecked(true);
    }
    for (int role = 0; role < 6; ++role) w->record(view::view_Mres, role) = w->record(view::view_plain, role);
    w->Reso->SetVisible(true);
    w->Reso->SetChecked(true);
    w->ResCup->SetItemIndex(2);
    w->Repaint();
    EXPECT_EQ(w->Working, &w->record(view::view_Mres, 2));
    EXPECT_EQ(w->Reso->Caption(), "Resonators");  // both balance boxes show
    // A checked box that is hidden counts as clear.
    {
        byte_guard busy(drawbusy, std::uint8_t{1});
        w->Reso->SetVisible(false);
        w->Balance->SetVisible(false);
        w->SelectCircuitView();
    }
    EXPECT_EQ(w->Working, &w->record(view::view_plain, 4));
}

TEST_F(LumpedWindowTest, TubularViewsFollowTheTubeList) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->Tubular->SetVisible(true);
    w->Tubular->SetChecked(true);
    w->TubeType->SetItemIndex(1);
    EXPECT_EQ(w->Working, &w->record(view::view_tubaltC, 0));
    w->record(view::view_plain, 0).lcrosstub = 1;  // the two-item list: item 1 is "Shunt Outer L"
    w->Repaint();
    EXPECT_EQ(w->Working, &w->record(view::view_tubaltP, 0));
    EXPECT_EQ(w->Original, &w->record(view::view_tubaltP, 1));
    // An empty view: the painter gets a record without elements and F(S) hides.
    EXPECT_EQ(w->Working->nele, 0);
    EXPECT_FALSE(w->Sfil->Visible());
}

TEST_F(LumpedWindowTest, ThePanelsPaintLaysOutWithoutDrawing) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    circuit& working = w->record(view::view_plain, 0);
    working.fsiz = -1;
    working.altcir = 1;
    w->PanelMirroring = 1;
    w->Repaint();
    w->PanelMirroring = 0;
    EXPECT_TRUE(w->ResDef1->Visible());  // laid out
    EXPECT_EQ(working.fsiz, -1);          // not drawn
    w->Repaint();
    EXPECT_NE(working.fsiz, -1);
    EXPECT_EQ(w->Original->fsiz, working.fsiz);
    EXPECT_EQ(w->base_record().fsiz, working.fsiz);
}

TEST_F(LumpedWindowTest, TheTitleStartsBelowTheThirdButtonRow) {
    // The painter puts the title two strip heights down; the window has three button rows.
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->Repaint();
    Application()->ProcessMessages();
    const int lowest = w->Annote->Top() + w->Annote->Height();
    EXPECT_EQ(w->Annote->Top(), std::max({w->Print->Top(), w->Copy->Top(), w->Annote->Top()}));
    EXPECT_GE(2 * formula_env().strip_height, lowest);
}

TEST_F(LumpedWindowTest, ActivatingAFrozenWindowMarksItsResponseWindowsStale) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    auto* graph = new TFreqGraf(Main);
    w->FreqGraph = graph;
    graph->current().val = 1;
    graph->base().val = 1;
    w->FormActivate(w);
    EXPECT_EQ(graph->current().val, 1);
    w->Frozen = 1;
    w->FormActivate(w);
    EXPECT_EQ(graph->current().val, 0);
    EXPECT_EQ(graph->base().val, 0);
    delete graph;
    EXPECT_EQ(w->FreqGraph.get(), nullptr);
    w->FormActivate(w);  // a released window is simply gone
}

TEST_F(LumpedWindowTest, SParameterPlaceGoesToTheReflectionButtons) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->record(view::view_plain, 0).param.prl = 0;
    w->Repaint();
    EXPECT_FALSE(w->Sparam->Visible());
    EXPECT_TRUE(w->Reflect->Visible());
    EXPECT_EQ(w->Reflect->Left(), w->Sparam->Left());
    EXPECT_EQ(w->Reflect->Top(), w->Sparam->Top());
    EXPECT_FALSE(w->Roout->Visible());
    w->record(view::view_plain, 0).param.prl = 50;
    w->record(view::view_plain, 0).param.prg = 0;
    w->Repaint();
    EXPECT_FALSE(w->Sparam->Visible());
    EXPECT_FALSE(w->Reflect->Visible());
    EXPECT_TRUE(w->Roout->Visible());
    w->record(view::view_plain, 0).lzmode = 1;  // a matching network with a load shows "S parm"
    w->Repaint();
    EXPECT_TRUE(w->Sparam->Visible());
}

TEST_F(LumpedWindowTest, TheRubberBandFollowsTheLeftButton) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->FormMouseDown(w, mbRight, {}, 100, 100);
    EXPECT_EQ(w->Selection.dragging, 0);
    w->FormMouseDown(w, mbLeft, {}, 100, 100);
    EXPECT_EQ(w->Selection.dragging, 1);
    EXPECT_EQ(w->Selection.start_x, 100);
    w->Printing = 1;
    w->FormMouseDown(w, mbLeft, {}, 10, 10);
    EXPECT_EQ(w->Selection.start_x, 100);
    w->Printing = 0;
    // Fit drops the selection.
    w->Zoom->SetChecked(true);
    EXPECT_EQ(w->Selection.dragging, 0);
    EXPECT_EQ(w->Selection.selected, 0);
}

TEST_F(LumpedWindowTest, ClosingHidesTheWindowAndTheNextResultReusesIt) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    lhavecir = 1;
    w->Close();
    Application()->ProcessMessages();
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(lhavecir, 0);
    EXPECT_EQ(Main->CirDrawWindows[1].get(), w);
    EXPECT_EQ(open(), w);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Lumped Filter 1");
}

TEST_F(LumpedWindowTest, EmbeddedTheWindowIsAChildAndClosingHidesIt) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    Main->EmbeddedWindows1Click(nullptr);
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->FormStyle(), fsMDIChild);
    // A new result for the open window while the main window is maximised: it stays a child.
    Main->SetWindowState(wsMaximized);
    new_window_number = 1;
    source_circuit_slot = 1;
    w->FormCreate(w);
    Main->SetWindowState(wsNormal);
    EXPECT_EQ(w->FormStyle(), fsMDIChild);
    EXPECT_TRUE(w->Visible());
    const std::vector<TCustomForm*> listed = Main->VisibleResultWindows();
    EXPECT_NE(std::find(listed.begin(), listed.end(), w), listed.end());
    w->Close();
    Application()->ProcessMessages();
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(Main->CirDrawWindows[1].get(), w);
    EXPECT_EQ(open(), w);
    EXPECT_TRUE(w->Visible());
    Main->FloatingWindows1Click(nullptr);
    EXPECT_NE(w->FormStyle(), fsMDIChild);
    EXPECT_TRUE(w->Visible());
}

TEST_F(LumpedWindowTest, PicturesOfTheWindow) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    // At 70-pixel units the ladder is wider than the window: the scroll bar shows.
    w->SetBounds(30, 30, 380, 400);
    const QImage start = picture(w, "butterworth_scroll");
    EXPECT_TRUE(w->ScrollBar->Visible());
    w->ScrollBar->SetPosition(200);
    const QImage scrolled = picture(w, "butterworth_scrolled");
    EXPECT_NE(start, scrolled);
    w->Zoom->SetChecked(true);
    EXPECT_EQ(w->ScrollBar->Position(), 0);
    const QImage fitted = picture(w, "butterworth_fit");
    EXPECT_NE(start, fitted);
}

TEST_F(LumpedWindowTest, ABandPassInItsBalancedView) {
    ASSERT_NO_FATAL_FAILURE(
        design_between(design_case{"ch5", 3, 5, 0.5L, 1}, 50.0, 50.0, filter_class::band_pass, fo, width));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_GT(cir[1].nele, 0);
    // The per-variant stage puts the balanced forms beside the ladder.
    cirb[1] = circuit::prepare_display_copy(cir[1]);
    cir_defb[1] = cirb[1];
    lcirinit[1].balcheck = 1;
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Balance->Checked());
    w->SetBounds(30, 30, 900, 520);
    w->Zoom->SetChecked(true);
    picture(w, "band_pass_balance");
    EXPECT_EQ(w->Working, &w->record(view::view_plain, 2));
    EXPECT_EQ(w->Working->cbal, 1);
}

// ---- the window's commands ---------------------------------------------------------------------

std::vector<std::string> memo_lines(TMemo* memo) {
    std::vector<std::string> lines;
    for (int i = 0; i < memo->Lines()->Count(); ++i) lines.push_back(memo->Lines()->Strings(i));
    return lines;
}

std::vector<std::string> netlist_of(const circuit& c) {
    std::vector<std::string> lines;
    write_netlist_analysis(c, circuit_windows::main_netlist_range(c.param), lines);
    return lines;
}

std::string field(const char (&f)[150]) { return std::string(f, strnlen(f, sizeof f)); }

TEST_F(LumpedWindowTest, NetListOpensClosesAndRefillsThePanel) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    minf = maxf = mint = maxt = 0;
    EXPECT_TRUE(w->NetList->Enabled());
    EXPECT_TRUE(w->ExportFil->Visible());
    w->AnnotateClick(nullptr);
    ASSERT_TRUE(w->AnnoteBox->Visible());
    w->NetList->Click();
    EXPECT_FALSE(w->AnnoteBox->Visible()) << "one panel at a time";
    ASSERT_TRUE(w->NetBox->Visible());
    EXPECT_FALSE(w->ExportFil->Visible());
    const std::vector<std::string> shown = memo_lines(w->DataNet);
    ASSERT_GT(shown.size(), 5u);
    EXPECT_EQ(shown, netlist_of(*w->Working));
    EXPECT_EQ(shown.back(), ".END");
    // A fresh start has run no range handler: the panel reads the main window's range edits.
    EXPECT_GT(maxf, minf);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ".AC DEC 200 0 0"), 0);
    // A second click closes; with the refill byte it is rewritten and stays open.
    w->NetList->Click();
    EXPECT_FALSE(w->NetBox->Visible());
    EXPECT_TRUE(w->ExportFil->Visible());
    w->NetList->Click();
    // The digits change refills an open panel; the netlist keeps at least 12 digits, so 7
    // writes it as it was and 14 writes the values longer.
    w->SigDig->SetText("7");
    EXPECT_TRUE(w->NetBox->Visible());
    EXPECT_EQ(refill_netlists, 0);
    EXPECT_EQ(w->Working->param.sigdig, 7);
    EXPECT_EQ(memo_lines(w->DataNet), shown);
    w->SigDig->SetText("14");
    EXPECT_EQ(w->Working->param.sigdig, 14);
    EXPECT_EQ(memo_lines(w->DataNet), netlist_of(*w->Working));
    EXPECT_NE(memo_lines(w->DataNet), shown);
    // Copy puts the whole text on the clipboard; Close brings the export list back.
    w->CopyNet->Click();
    EXPECT_EQ(services_.clipboard.text(), w->DataNet->Text());
    w->CloseNet->Click();
    EXPECT_FALSE(w->NetBox->Visible());
    EXPECT_TRUE(w->ExportFil->Visible());
}

TEST_F(LumpedWindowTest, NetListFollowsTheBalancedView) {
    ASSERT_NO_FATAL_FAILURE(
        design_between(design_case{"ch5", 3, 5, 0.5L, 1}, 50.0, 50.0, filter_class::band_pass, fo, width));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    cirb[1] = circuit::prepare_display_copy(cir[1]);
    cir_defb[1] = cirb[1];
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Balance->Visible());
    w->NetList->Click();
    const std::vector<std::string> plain = memo_lines(w->DataNet);
    EXPECT_EQ(plain, netlist_of(w->record(view::view_plain, 0)));
    // A Balance click rewrites the open panel from the balanced record.
    w->Balance->SetChecked(true);
    EXPECT_TRUE(w->NetBox->Visible());
    EXPECT_EQ(w->Working, &w->record(view::view_plain, 2));
    EXPECT_EQ(memo_lines(w->DataNet), netlist_of(w->record(view::view_plain, 2)));
    EXPECT_NE(memo_lines(w->DataNet), plain);
}

TEST_F(LumpedWindowTest, AnnotationLinesReachThePlainAndResonatorRecords) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    std::strcpy(w->base_record().Annote1, "base");
    std::strcpy(w->record(view::view_tubmin, 0).Annote1, "tube");
    std::strcpy(w->record(view::view_Lres, 1).Annote1, "resonator original");
    w->Annote->Click();
    ASSERT_TRUE(w->AnnoteBox->Visible());
    EXPECT_FALSE(w->ExportFil->Visible());
    w->Annote1->SetText("Prototype A");
    w->Annote2->SetText("50 \xce\xa9, 1 MHz");
    // Cancel stores nothing; opening again loads the working record's (empty) lines.
    w->CancelAnnotate->Click();
    EXPECT_FALSE(w->AnnoteBox->Visible());
    EXPECT_TRUE(w->ExportFil->Visible());
    EXPECT_EQ(field(w->record(view::view_plain, 0).Annote1), "");
    w->Annote->Click();
    EXPECT_EQ(w->Annote1->Text(), "");
    w->Annote1->SetText("Prototype A");
    w->Annote2->SetText("50 \xce\xa9, 1 MHz");
    w->OKannote->Click();
    EXPECT_FALSE(w->AnnoteBox->Visible());
    for (int role = 0; role < 6; ++role) {
        EXPECT_EQ(field(w->record(view::view_plain, role).Annote1), "Prototype A") << role;
        EXPECT_EQ(field(w->record(view::view_plain, role).Annote2), "50 \xce\xa9, 1 MHz") << role;
    }
    for (view v : {view::view_res, view::view_Lres, view::view_ESMres})
        for (int role : {0, 2, 4}) EXPECT_EQ(field(w->record(v, role).Annote1), "Prototype A") << v << role;
    EXPECT_EQ(field(w->record(view::view_Lres, 1).Annote1), "resonator original");
    EXPECT_EQ(field(w->record(view::view_tubmin, 0).Annote1), "tube");
    EXPECT_EQ(field(w->base_record().Annote1), "base");
    // "Annote" again loads the stored lines; Clear empties the edits and stores nothing.
    w->Annote->Click();
    EXPECT_EQ(w->Annote1->Text(), "Prototype A");
    w->ClearAnnote->Click();
    EXPECT_EQ(w->Annote1->Text(), "");
    EXPECT_TRUE(w->AnnoteBox->Visible());
    EXPECT_EQ(field(w->record(view::view_plain, 0).Annote1), "Prototype A");
    // Enter in a line stores both lines and closes the box; OK with empty lines stores them.
    std::uint16_t enter = 13;
    w->Annote2->OnKeyDown(w->Annote2, enter, {});
    EXPECT_FALSE(w->AnnoteBox->Visible());
    EXPECT_EQ(field(w->record(view::view_plain, 0).Annote1), "");
}

TEST_F(LumpedWindowTest, LongAnnotationLinesAreCutAtACharacterBoundary) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->Annote->Click();
    std::string line = "x";
    while (line.size() < 200) line += "\xc3\xa9";  // an odd start puts a boundary at byte 149
    const std::string ascii(300, 'a');
    w->Annote1->SetText(line);
    w->Annote2->SetText(ascii);
    w->OKannote->Click();
    const std::string stored = field(w->Working->Annote1);
    EXPECT_EQ(stored.size(), 149u);
    EXPECT_EQ(stored, line.substr(0, 149));
    // A two-byte character that would end at byte 150 is left out whole.
    w->Annote->Click();
    w->Annote1->SetText(std::string(148, 'b') + "\xc3\xa9");
    w->OKannote->Click();
    EXPECT_EQ(field(w->Working->Annote1), std::string(148, 'b'));
    EXPECT_EQ(field(w->Working->Annote2), std::string(149, 'a'));
    EXPECT_EQ(w->Working->Annote1[149], '\0');
}

TEST_F(LumpedWindowTest, BalanceBoxesExcludeEachOtherAndReachEveryRecord) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->Balance->SetVisible(true);
    for (int role = 2; role < 6; ++role) w->record(view::view_plain, role) = w->record(view::view_plain, role % 2);
    w->ViewInit.val = 1;
    w->Balance->SetChecked(true);
    EXPECT_EQ(w->ViewInit.val, 0) << "the response data are stale";
    EXPECT_EQ(lcirinit[1].balcheck, 1);
    EXPECT_EQ(lcirinit[1].bal2check, 0);
    for (view v : {view::view_plain, view::view_res, view::view_tubaltT})
        for (int role = 0; role < 6; ++role) EXPECT_EQ(w->record(v, role).balcheck, 1) << v << role;
    EXPECT_EQ(w->base_record().balcheck, 0);
    EXPECT_EQ(w->Working, &w->record(view::view_plain, 2));
    // "Balance 1" while "Balance" is checked unchecks "Balance".
    w->Balance2->SetVisible(true);
    w->Balance2->SetChecked(true);
    EXPECT_FALSE(w->Balance->Checked());
    EXPECT_EQ(w->record(view::view_plain, 0).balcheck, 0);
    EXPECT_EQ(w->record(view::view_plain, 0).bal2check, 1);
    EXPECT_EQ(controls_updating, 0);
    // Hidden "Balance 1": the records hold the checked-and-visible state, the window number's
    // options the box's own state after a "Balance 1" click.
    {
        byte_guard hold(drawbusy, std::uint8_t{1});
        w->Balance2->SetVisible(false);
        w->Balance2->SetChecked(false);
        w->Balance2->SetChecked(true);
    }
    EXPECT_EQ(w->record(view::view_plain, 0).bal2check, 0);
    EXPECT_EQ(lcirinit[1].bal2check, 1);
    // Unchecking the only checked box shows the plain ladder.
    w->Balance2->SetVisible(true);
    w->Balance2->SetChecked(false);
    EXPECT_EQ(w->Working, &w->record(view::view_plain, 0));
    EXPECT_EQ(lcirinit[1].bal2check, 0);
}

TEST_F(LumpedWindowTest, PrintGoesToThePrinterInLandscapeAndGivesTheMouseBack) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    auto device = std::make_shared<RecordingPrintDevice>(600, TSize{1442, 2048});
    const std::shared_ptr<PrintDevice> saved_device = Printer()->Device();
    Printer()->SetDevice(device);
    bool confirm = false;
    std::uint8_t printing_seen = 0;
    const auto saved = set_print_dialog_responder([&](TPrintDialog&) {
        printing_seen = w->Printing;
        return confirm;
    });
    w->Print->Click();
    EXPECT_EQ(printing_seen, 1);
    EXPECT_TRUE(device->documents.empty()) << "a cancelled dialog begins no document";
    EXPECT_EQ(w->Printing, 0);
    confirm = true;
    w->Print->Click();
    ASSERT_EQ(device->documents.size(), 1u);
    EXPECT_EQ(device->documents[0].job.title, "Filter Lumped Circuit");
    EXPECT_EQ(device->documents[0].job.orientation, poLandscape);
    ASSERT_EQ(device->documents[0].pages.size(), 1u);
    EXPECT_FALSE(device->documents[0].pages[0].empty());
    EXPECT_EQ(w->Printing, 0);
    // A printer that refuses the document: the mouse and the printer come back.
    Printer()->SetDevice(nullptr);
    EXPECT_THROW(w->printClick(nullptr), EPrinter);
    EXPECT_EQ(w->Printing, 0);
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(graphics->printer, nullptr);
    EXPECT_EQ(drawbusy, 0);
    set_print_dialog_responder(saved);
    Printer()->SetDevice(saved_device);
}

TEST_F(LumpedWindowTest, CopyTakesTheWholeSchematicOrTheDraggedBox) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    int pictures = 0;
    const ClipboardPictureWriter saved = set_clipboard_picture_writer([&](TPicture*) { ++pictures; });
    {
        byte_guard running(layout_updating, std::uint8_t{1});
        w->Copy->Click();
    }
    EXPECT_EQ(pictures, 0) << "nothing while a command runs";
    w->Copy->Click();
    EXPECT_EQ(pictures, 1);
    const int whole_width = graphics->MonClip->Width();
    EXPECT_GT(whole_width, 0);
    // The C key copies from a button, not from a text control.
    std::uint16_t key = 67;
    w->Balance->OnKeyDown(w->Balance, key, {});
    EXPECT_EQ(pictures, 2);
    EXPECT_FALSE(static_cast<bool>(w->Annote1->OnKeyDown) && (w->Annote1->OnKeyDown(w->Annote1, key, {}), pictures != 2));
    EXPECT_FALSE(static_cast<bool>(w->DataNet->OnKeyDown));
    EXPECT_FALSE(static_cast<bool>(w->SigDig->OnKeyDown));
    char32_t typed = U'C';
    w->OnKeyPress(w, typed);
    EXPECT_EQ(pictures, 3);
    set_clipboard_picture_writer(saved);
    // A dragged box: the clipboard gets just the box and the selection is dropped.
    services_.clipboard.set_text("");
    w->FormMouseDown(w, mbLeft, {}, 20, 60);
    w->Selection.selected = 1;
    w->Selection.sel_width = 100;
    w->Selection.sel_height = 80;
    w->Copy->Click();
    EXPECT_EQ(w->Selection.selected, 0);
    EXPECT_EQ(w->Selection.dragging, 0);
    const auto box = services_.clipboard.bitmap();
    ASSERT_TRUE(box.has_value());
    EXPECT_LE(box->width, 102);
    EXPECT_LE(box->height, 82);
}

TEST_F(LumpedWindowTest, PictureWithTheNetListAndTheAnnotation) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->SetBounds(30, 30, 900, 560);
    w->Annote->Click();
    w->Annote1->SetText("Prototype A, 250 kHz low pass");
    w->Annote2->SetText("Checked against ngspice");
    w->OKannote->Click();
    const QImage annotated = picture(w, "annotation");
    w->NetList->Click();
    const QImage net = picture(w, "netlist");
    EXPECT_NE(annotated, net);
}

TEST_F(LumpedWindowTest, FreezeMakesIndependentCopiesUpToFiftyOne) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->SetBounds(40, 40, 700, 450);
    w->SigDig->SetText("6");
    std::strcpy(w->record(view::view_plain, 0).Annote1, "before");
    w->Freeze->Click();
    TCirDraw* f = Main->FrozenCirDraw[0].get();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->Caption(), "Lumped Filter 1 --FROZEN");
    EXPECT_FALSE(f->Freeze->Visible());
    EXPECT_EQ(f->Frozen, 1);
    EXPECT_EQ(f->WindowNumber, 1);
    EXPECT_EQ(f->Width(), w->Width());
    EXPECT_EQ(f->Height(), w->Height());
    EXPECT_EQ(f->SigDig->Text(), "6");
    EXPECT_EQ(f->PartsSel->Text(), w->PartsSel->Text());
    EXPECT_EQ(f->IndSel->Text(), "Inds Select");
    EXPECT_EQ(drawbusy, 0);
    EXPECT_EQ(netlist_of(f->record(view::view_plain, 0)), netlist_of(w->record(view::view_plain, 0)));
    // The source changes; the copy keeps what it had.
    const long double l1 = f->record(view::view_plain, 0).siz[1];
    w->record(view::view_plain, 0).siz[1] *= 2;
    std::strcpy(w->record(view::view_plain, 0).Annote1, "after");
    w->ResDef1Click(nullptr);
    EXPECT_EQ(f->record(view::view_plain, 0).siz[1], l1);
    EXPECT_EQ(field(f->record(view::view_plain, 0).Annote1), "before");
    // The copy's commands work on its own records.
    f->NetList->Click();
    EXPECT_EQ(memo_lines(f->DataNet), netlist_of(f->record(view::view_plain, 0)));

    // 51 shown copies fill the table; a hidden one is reused in its own slot.
    for (int i = 1; i < 51; ++i) w->Freeze->Click();
    for (const TRef<TCirDraw>& c : Main->FrozenCirDraw) ASSERT_TRUE(c && c->Visible());
    RecordingNoticeSink sink;
    w->Freeze->Click();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "ERROR!");
    EXPECT_EQ(sink.notices[0].line1, "Number of Lumped Schematics Exceeded");
    EXPECT_EQ(drawbusy, 0);
    TCirDraw* fifth = Main->FrozenCirDraw[5].get();
    fifth->Close();
    // With 52 top-level windows on screen the desktop's late activation reports settle: after a
    // few event passes the active window stays what it is.
    for (int i = 0; i < 5; ++i) Application()->ProcessMessages();
    TCustomForm* settled = Screen()->ActiveForm();
    for (int i = 0; i < 10; ++i) {
        Application()->ProcessMessages();
        ASSERT_EQ(Screen()->ActiveForm(), settled) << "pass " << i;
    }
    ASSERT_FALSE(fifth->Visible());
    w->Freeze->Click();
    EXPECT_EQ(Main->FrozenCirDraw[5].get(), fifth);
    EXPECT_TRUE(fifth->Visible());
    EXPECT_EQ(sink.notices.size(), 1u);
    for (TRef<TCirDraw>& c : Main->FrozenCirDraw) release_window(c);
}

// The name of the host equation of element i's part: C<number> or L<number>.
std::string part_equation(const circuit& c, int i) {
    return std::string(c.typ[i] == circuit::capacitor ? "C" : "L") + std::to_string(c.orvex_part_numbers[i]);
}

TEST_F(LumpedWindowTest, TheExportListActsByItsChoice) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->ExportFil->Enabled());
    RecordingNoticeSink sink;
    auto choose = [&](const char* text) { choose_export(w, text); };
    // A separator returns to "Export"; a Touchstone item asks for its file (cancelled here:
    // nothing is written) and returns to "Export" too.
    choose("----------");
    EXPECT_EQ(w->ExportFil->ItemIndex(), 0);
    EXPECT_TRUE(sink.notices.empty());
    {
        FileDialogScript script;
        script.cancel();
        choose("Touchstone S");
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].name, "TouchstoneExportDialog");
        EXPECT_EQ(script.asked()[0].file_name, "filter1");
    }
    EXPECT_EQ(w->ExportFil->ItemIndex(), 0);
    EXPECT_TRUE(sink.notices.empty());
    // No host known: the information box, and the list keeps the choice.
    Main->host_instance_known = false;
    for (const char* item : {"Tavik Setup", "Tavik Direct", "Import Tuned"}) {
        w->TavikBox->SetVisible(false);
        choose(item);
        EXPECT_TRUE(w->TavikBox->Visible()) << item;
        EXPECT_EQ(w->ExportFil->Text(), item);
        EXPECT_EQ(w->TavikBox->Top(), w->ExportFil->Top() + w->ExportFil->Height() + 2);
    }
    EXPECT_EQ(sink.notices.size(), 0u);
    // A host is known: "Tavik Setup" opens the window's page, "Tavik Direct" overwrites through
    // a page set up unseen, and "Import Tuned" reads the host's tuned values.
    recorded_host_session session;
    choose("Tavik Setup");
    EXPECT_FALSE(w->TavikBox->Visible());
    EXPECT_EQ(w->ExportFil->ItemIndex(), 0);
    ASSERT_TRUE(w->OrvexPage && w->OrvexPage->Visible());
    EXPECT_TRUE(session.schematic_names().empty()) << "the page only opens";
    w->OrvexPage->Close();
    choose("Import Tuned");  // not exported yet
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Need to Export Filter to Tavik, and Tune or Optimize the Filter First");
    choose("Tavik Direct");
    EXPECT_EQ(session.schematic_names(), std::vector<std::string>{"Pellarin Filter"});
    EXPECT_EQ(w->Exported, 1);
    EXPECT_EQ(sink.notices.size(), 1u);
    // The user tunes the part of element 1 in the host.
    ASSERT_NE(static_cast<double>(w->Working->siz[1]), 2.5e-8);
    ASSERT_TRUE(session.tune(part_equation(*w->Working, 1), "2.5e-8"));
    choose("Import Tuned");
    EXPECT_EQ(sink.notices.size(), 1u);
    EXPECT_DOUBLE_EQ(static_cast<double>(w->Working->siz[1]), 2.5e-8);
    EXPECT_EQ(w->Original->siz[1], w->Working->siz[1]) << "Restore brings the tuned values back";
    EXPECT_EQ(w->Original->defdat, 1);
    // No host to read from: the notice, and the circuit as it was.
    const auto kept = std::make_unique<circuit>(*w->Working);
    session.unplug();
    choose("Import Tuned");
    ASSERT_EQ(sink.notices.size(), 2u);
    EXPECT_EQ(sink.notices.back().line1, "Unable to Retrieve Tuned Variables");
    EXPECT_EQ(std::memcmp(static_cast<const void*>(w->Working), static_cast<const void*>(kept.get()), sizeof(circuit)),
              0);
}

// The export page's "Import Tuned Variables" runs the read-back of the window that opened it:
// the window's notice before an export, the tuned values into the working circuit and its
// restore copy after one, the window's notice when nothing can be read.
TEST_F(LumpedWindowTest, TheExportPagesImportButtonRunsTheWindowsReadBack) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    recorded_host_session session;
    RecordingNoticeSink sink;
    TOrvexpage* page = calvera::ui::open_lumped_export_page(*w);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->Taviktuned->Visible());
    EXPECT_FALSE(page->Taviktuned->Enabled()) << "nothing exported from the page yet";
    page->Taviktuned->SetEnabled(true);
    page->Taviktuned->Click();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Need to Export Filter to Tavik, and Tune or Optimize the Filter First");
    page->Taviktuned->SetEnabled(false);
    page->TavikOK->Click();
    ASSERT_EQ(session.schematic_names(), std::vector<std::string>{"Pellarin Filter"});
    EXPECT_EQ(w->Exported, 1);
    ASSERT_TRUE(page->Taviktuned->Enabled()) << "an export enables the read-back";
    ASSERT_TRUE(session.tune(part_equation(*w->Working, 1), "3.5e-8"));
    page->Taviktuned->Click();
    EXPECT_DOUBLE_EQ(static_cast<double>(w->Working->siz[1]), 3.5e-8);
    EXPECT_EQ(w->Original->siz[1], w->Working->siz[1]);
    EXPECT_EQ(sink.notices.size(), 1u);
    // The host's schematic is gone (the user deleted it): nothing can be read.
    session.host.load(calvera::host::recorded_document{});
    page->Taviktuned->Click();
    ASSERT_EQ(sink.notices.size(), 2u);
    EXPECT_EQ(sink.notices[1].line1, "Unable to Retrieve Tuned Variables");
    EXPECT_DOUBLE_EQ(static_cast<double>(w->Working->siz[1]), 3.5e-8);
    page->Close();
}

// "Tavik >" appends through the window's page set up unseen; "Tavik Direct" overwrites through
// a fresh page that is released afterwards. Both reach the page's export command.
TEST_F(LumpedWindowTest, TavikArrowAndTavikDirectRunTheExport) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    recorded_host_session session;
    RecordingNoticeSink sink;
    for (int i = 0; i < circuit::positions; ++i) w->Working->orvex_part_numbers[i] = 0;
    const auto before = std::make_unique<circuit>(*w->Working);
    w->TavikdirectClick(w->Tavikdirect);
    EXPECT_EQ(session.schematic_names(), std::vector<std::string>{"Pellarin Filter"});
    EXPECT_EQ(w->Exported, 1);
    // The window's working circuit went to the host: it keeps the numbers its parts bear there
    // (each element's value equation is in the schematic) and is otherwise as it was.
    const calvera::host::recorded_document doc = session.host.document();
    const auto& equations = doc.schematics.at(0).equations;
    auto expected = std::make_unique<circuit>(*before);
    for (int i = 1; i <= w->Working->nele; ++i) {
        SCOPED_TRACE(i);
        const int n = w->Working->orvex_part_numbers[i];
        EXPECT_GE(n, 1);
        const std::string name = part_equation(*w->Working, i) + "=";
        EXPECT_TRUE(std::any_of(equations.begin(), equations.end(),
                                [&](const calvera::host::recorded_equation& e) { return e.text.rfind(name, 0) == 0; }))
            << doc.text();
        expected->orvex_part_numbers[i] = n;
    }
    expected->orvex_part_numbers[0] = w->Working->orvex_part_numbers[0];
    EXPECT_EQ(std::memcmp(static_cast<const void*>(w->Working), static_cast<const void*>(expected.get()), sizeof(circuit)),
              0)
        << "the circuit is written back";
    ASSERT_TRUE(w->OrvexPage);
    EXPECT_FALSE(w->OrvexPage->Visible()) << "the page is closed again";
    EXPECT_EQ(w->PagePlacement[2], -10000) << "an unseen page stores no position";
    EXPECT_TRUE(sink.notices.empty());

    auto choose = [&](const char* text) { choose_export(w, text); };
    // No host answers: the notice, and the window's circuit as it was.
    session.unplug();
    w->Working->orvex_part_numbers[1] = 5;
    const auto unplugged = std::make_unique<circuit>(*w->Working);
    choose("Tavik Direct");
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0], (notice{"ERROR!", "Tavik Not Found", "Install Tavik and Try Again", true}));
    EXPECT_EQ(std::memcmp(static_cast<const void*>(w->Working), static_cast<const void*>(unplugged.get()), sizeof(circuit)),
              0);
    EXPECT_FALSE(w->OrvexPage) << "the window is left without a page";
    EXPECT_EQ(session.schematic_names(), std::vector<std::string>{"Pellarin Filter"});
    session.plug_in();
    // A second append takes the next free name; on the open page "Tavik Direct" removes every
    // export of the name and exports once more, and leaves the page open.
    choose("Tavik Setup");
    ASSERT_TRUE(w->OrvexPage && w->OrvexPage->Visible());
    EXPECT_TRUE(w->OrvexPage->TavikOK->Enabled());
    EXPECT_TRUE(w->OrvexPage->Tavikover->Enabled());
    w->OrvexPage->TavikOKClick(w->OrvexPage->TavikOK);
    EXPECT_EQ(session.schematic_names(), (std::vector<std::string>{"Pellarin Filter", "Pellarin Filter1"}));
    choose("Tavik Direct");
    EXPECT_EQ(session.schematic_names(), std::vector<std::string>{"Pellarin Filter"});
    EXPECT_TRUE(w->OrvexPage && w->OrvexPage->Visible());
    // A page that names a record the window no longer holds (the window was set up again)
    // exports the window's working record, never the stale one.
    auto stale = std::make_unique<circuit>();
    TOrvexpage* page = w->OrvexPage.get();
    page->window_circuits = {stale.get(), stale.get(), stale.get()};
    page->leg_options = &stale->orvex_discretes;
    page->TavikOKClick(page->TavikOK);
    EXPECT_EQ(page->window_circuits[0], w->Working);
    const calvera::host::recorded_document after = session.host.document();
    ASSERT_EQ(after.schematics.size(), 2u);
    EXPECT_EQ(after.schematics[1].elements.size(), after.schematics[0].elements.size())
        << "the second schematic holds the working ladder";
    EXPECT_EQ(after.schematics[1].equations, after.schematics[0].equations);
    EXPECT_EQ(sink.notices.size(), 1u);
}

TEST_F(LumpedWindowTest, TheHintSwitchReachesTheOpenWindows) {
    ASSERT_NO_FATAL_FAILURE(butterworth());
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    Main->ApplyShowHints(false);
    EXPECT_FALSE(w->NetList->ShowHint());
    EXPECT_FALSE(w->Annote1->ShowHint());
    Main->ApplyShowHints(true);
    EXPECT_TRUE(w->NetList->ShowHint());
    EXPECT_TRUE(w->CloseNet->ShowHint());
    EXPECT_EQ(w->CloseNet->Hint(), "Close Net List Window");
}

// The coupled-resonator view of a band pass, as the result display offers it: a 2 % band's form
// is in the window and shows without a notice; a 20 % band's was refused by the synthesis, so its
// view holds no circuit and choosing it says why; so does a band pass from an ideal source or into
// an open load, for which no form is laid out (its end resonators are loaded by both
// terminations). Choosing the view opens its parameter box (end options and coupling, no tube
// types); a low pass is offered no coupled-resonator box at all, from an ideal source neither.
TEST_F(LumpedWindowTest, ARefusedCoupledResonatorFormSaysWhyWhenItsViewIsChosen) {
    struct row {
        filter_class kind;
        double width, source, load;
        bool offered, delivered;
        const char* title;  // after "The Coupled Resonator Ladder (C Coupled)"
        const char* line;
    };
    const char* const narrower = "A Narrower Band or Another Form Is Needed";
    const char* const both = "Its End Resonators Need Both Terminations: Enter a ";
    for (const row r : {row{filter_class::band_pass, 0.02, 50, 50, true, true, "", ""},
                        row{filter_class::band_pass, 0.20, 50, 50, true, false, " Misses the Design's ", narrower},
                        row{filter_class::band_pass, 0.02, 0, 50, true, false, " Is Not Built From an Ideal Source", both},
                        row{filter_class::band_pass, 0.02, 50, 5e16, true, false, " Is Not Built Into an Open Load", both},
                        row{filter_class::low_pass, 0.0, 50, 50, false, false, "", ""},
                        row{filter_class::low_pass, 0.0, 0, 50, false, false, "", ""}}) {
        SCOPED_TRACE(testing::Message() << r.width << " from " << r.source << " into " << r.load);
        clear_tables();
        ASSERT_NO_FATAL_FAILURE(
            design_between(design_case{"bw5", 2, 5, 0, 1}, r.load, r.source, r.kind, 1.0, r.width));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        ASSERT_EQ(cir[1].val, 1);
        EXPECT_EQ(coupled_resonator_refusal(variant_res, 1).title.empty(), r.delivered || !r.offered);
        TCirDraw* w = open();
        ASSERT_NE(w, nullptr);
        bool placed = true;
        ShowLumpedResult(w, false, 1, 1, 1, &placed);
        Application()->ProcessMessages();
        ASSERT_EQ(w->Reso->Visible(), r.offered);
        EXPECT_FALSE(w->ResBox->Visible());
        if (!r.offered) {
            w->Close();
            Application()->ProcessMessages();
            continue;
        }
        RecordingNoticeSink sink;
        w->Reso->SetChecked(true);  // its click handler chooses the view
        Application()->ProcessMessages();
        ASSERT_NE(w->Working, nullptr);
        EXPECT_EQ(w->Working, &w->record(view::view_res, 0));
        EXPECT_TRUE(w->ResBox->Visible());
        EXPECT_EQ(w->ResBox->Caption(), "Coupled Resonator Parameters");
        EXPECT_TRUE(w->EndSwap->Visible());
        EXPECT_TRUE(w->EndCup->Visible());
        EXPECT_TRUE(w->ResCup->Visible());
        EXPECT_FALSE(w->TubeType->Visible());
        if (r.delivered) {
            EXPECT_TRUE(w->Working->val);
            EXPECT_GT(w->Working->nele, 5);
            EXPECT_TRUE(sink.notices.empty());
            // "Swap End LC" with "M" coupling is another of the nine forms, delivered too.
            w->EndSwap->SetChecked(true);
            w->ResCup->SetItemIndex(2);
            Application()->ProcessMessages();
            EXPECT_EQ(w->Working, &w->record(view::view_ESMres, 0));
            EXPECT_GT(w->Working->nele, 5);
            EXPECT_TRUE(sink.notices.empty());
            w->EndSwap->SetChecked(false);
            w->ResCup->SetItemIndex(0);
        } else {
            EXPECT_LT(w->Working->nele, 1);
            ASSERT_EQ(sink.notices.size(), 1u);
            const std::string title = std::string("The Coupled Resonator Ladder (C Coupled)") + r.title;
            EXPECT_EQ(sink.notices[0].title.rfind(title, 0), 0u) << sink.notices[0].title;
            EXPECT_EQ(sink.notices[0].line1.rfind(r.line, 0), 0u) << sink.notices[0].line1;
            if (r.line == narrower) {
                EXPECT_NE(sink.notices[0].title.find(" dB at "), std::string::npos) << sink.notices[0].title;
            } else {
                // The termination the form lacks is the one to enter.
                EXPECT_EQ(sink.notices[0].line1, std::string(both) + (r.source == 0 ? "Source" : "Load") + " Resistance");
            }
        }
        w->Reso->SetChecked(false);
        Application()->ProcessMessages();
        EXPECT_FALSE(w->ResBox->Visible());
        w->Close();
        Application()->ProcessMessages();
    }
}

// The network a view shows: terminations, source and each position's kind, orientation and
// values (the display settings the paint writes aside).
bool same_network(const circuit& a, const circuit& b) { return circuit_windows::same_elements(a, b); }

// "Restore" on a coupled-resonator view after an edit: the view shows again the form the
// synthesis handed over and held, for the plain, "End Coupled" and "Swap End LC" forms and each
// coupling; the restored form still meets the design, no refusal is drawn, and the other views
// keep their records (an edit of the C form stays in the C form's view).
TEST_F(LumpedWindowTest, RestoreOnACoupledResonatorViewBringsBackTheDeliveredForm) {
    ASSERT_NO_FATAL_FAILURE(
        design_between(design_case{"bw5", 2, 5, 0, 1}, 50.0, 50.0, filter_class::band_pass, 1.0, 0.02));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    const ladder_reference* ref = last_ladder_reference();
    ASSERT_NE(ref, nullptr);
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    bool placed = true;
    ShowLumpedResult(w, false, 1, 1, 1, &placed);
    Application()->ProcessMessages();
    ASSERT_TRUE(w->Reso->Visible());
    w->Reso->SetChecked(true);
    Application()->ProcessMessages();
    // "Recalc" stands in the box beside the coupling, shown disabled: nothing recalculates the
    // forms at another resonator impedance.
    ASSERT_TRUE(w->ResBox->Visible());
    EXPECT_EQ(w->Recalc->Parent(), w->ResBox);
    EXPECT_TRUE(w->Recalc->Visible());
    EXPECT_FALSE(w->Recalc->Enabled());
    EXPECT_EQ(w->Recalc->Hint(), "Recalculate Resonator at New Impedance");
    EXPECT_LE(w->Recalc->Left() + w->Recalc->Width(), w->ResBox->Width());
    EXPECT_LE(w->Recalc->Top() + w->Recalc->Height(), w->ResBox->Height());
    EXPECT_GE(w->Recalc->Left(), w->ResCup->Left() + w->ResCup->Width());
    struct pick {
        bool swap, end;
        int coupling;
        view v;
        circuit_variant variant;
    };
    const pick picks[] = {{false, false, 0, view::view_res, variant_res},
                          {false, true, 1, view::view_ELres, variant_ELres},
                          {true, false, 2, view::view_ESMres, variant_ESMres},
                          {true, true, 0, view::view_ESres, variant_ESres}};
    const circuit plain = w->record(view::view_plain, 0);
    const circuit c_form = w->record(view::view_res, 0);
    for (const pick& p : picks) {
        SCOPED_TRACE(testing::Message() << "variant " << p.variant);
        w->EndSwap->SetChecked(p.swap);
        w->EndCup->SetChecked(p.end);
        w->ResCup->SetItemIndex(p.coupling);
        Application()->ProcessMessages();
        ASSERT_EQ(w->Working, &w->record(p.v, 0));
        const circuit delivered = design_objects().variant_table(p.variant, role_working)[1];
        ASSERT_TRUE(delivered.val);
        ASSERT_GT(delivered.nele, 5);
        ASSERT_TRUE(same_network(*w->Working, delivered));
        // An edit: the second position's values half as large again, marked as edited.
        w->Working->siz[2] *= 1.5L;
        w->Working->tl[2] *= 1.5L;
        w->Working->altcir = 1;
        w->Repaint();
        Application()->ProcessMessages();
        ASSERT_TRUE(w->ResDef1->Visible());
        ASSERT_FALSE(same_network(*w->Working, delivered));
        RecordingNoticeSink sink;
        w->ResDef1->Click();
        Application()->ProcessMessages();
        EXPECT_FALSE(w->ResDef1->Visible());
        ASSERT_EQ(w->Working, &w->record(p.v, 0));
        EXPECT_TRUE(w->Working->val);
        EXPECT_TRUE(same_network(*w->Working, delivered));
        EXPECT_TRUE(pass_band_meets(band_pass_pass_band_fit(analysed(*w->Working), *ref)));
        EXPECT_TRUE(sink.notices.empty());
    }
    EXPECT_TRUE(same_network(w->record(view::view_plain, 0), plain));
    // The C form, shown again, is the one handed over: the later edits stayed in their views.
    w->EndSwap->SetChecked(false);
    w->EndCup->SetChecked(false);
    w->ResCup->SetItemIndex(0);
    Application()->ProcessMessages();
    EXPECT_TRUE(same_network(*w->Working, c_form));
    // "Balance" (offered as the command offers it beside a balanced ladder) shows the balanced
    // form the run laid out beside the C form: on two rails, meeting the design; after an edit
    // "Restore" brings that form back.
    w->Balance->SetVisible(true);
    w->Balance->SetChecked(true);
    Application()->ProcessMessages();
    ASSERT_EQ(w->Working, &w->record(view::view_res, 2));
    const circuit balanced = design_objects().variant_table(variant_res, role_b)[1];
    ASSERT_TRUE(balanced.val);
    ASSERT_GT(balanced.nele, 5);
    EXPECT_EQ(balanced.cbal, 1);
    EXPECT_TRUE(same_network(*w->Working, balanced));
    EXPECT_TRUE(pass_band_meets(band_pass_pass_band_fit(analysed(*w->Working), *ref)));
    w->Working->siz[2] *= 1.5L;
    w->Working->tl[2] *= 1.5L;
    w->Working->altcir = 1;
    w->Repaint();
    Application()->ProcessMessages();
    ASSERT_TRUE(w->ResDef1->Visible());
    w->ResDef1->Click();
    Application()->ProcessMessages();
    ASSERT_EQ(w->Working, &w->record(view::view_res, 2));
    EXPECT_TRUE(same_network(*w->Working, balanced));
}

}  // namespace
