// What the result windows paint on their canvas is readable in every state a user reaches: the
// lumped ladder of each class, with the parasitics set (the "Res"/"Q", balance, fit and
// equalisation controls then show), with its netlist and annotation boxes open and as a frozen
// copy; every distributed band-pass topology; every active topology as a low pass and a band
// pass; the frequency response at its default width and narrower. The canvas audit runs on the
// recorded paint with Qt's metrics: no two texts overlap (an opaque text's cell erases what is
// under it), no control covers a text, no text is cut off at the bottom edge (or at the right one
// of a window that cannot scroll there), no straight line of a schematic runs through a text's
// letters. Overlaps a window makes on purpose are listed with their reason. The lumped window's
// Export list, rebuilt by every new result, still reads "Export".
#include <QComboBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "circuit/lines/coupled_design.h"
#include "circuit/lines/records.h"
#include "design/specification.h"
#include "export/layout_export.h"
#include "numeric/time_stamp.h"
#include "paint/graphics_form.h"
#include "platform/controls_layout_audit.h"
#include "platform/forms_modal.h"
#include "platform/handler_guard.h"
#include "platform/qt_mirror.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/dialogs/zeros_dialog.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/pole_zero_windows.h"
#include "ui/graphs/time_window.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"
#include "ui/permanent_forms.h"
#include "../canvas_audit_support.h"
#include "../layout_audit_support.h"
#include "../ui_test_support.h"

namespace canvas_layout_audit_test_file {

using canvas_audit::CanvasException;
using layout_audit::first_visible;

// What the windows cover on purpose, with the reason.
const std::vector<CanvasException> exceptions = {
    {"*", "NetBox", "the netlist box is opened by the user over the drawing and closed again"},
    {"*", "AnnoteBox", "the annotation box is opened by the user over the drawing and closed again"},
    {"*", "SensBox", "the sensitivity box is opened by the user over the drawing and closed again"},
    {"  *= * Deg", "(line)",
     "the electrical lengths begin with spaces where the theta (and its even or odd mark) is drawn as a "
     "circle with its bar"},
    {"0.000", "(line)",
     "the series amplitude equaliser has no design yet: its placeholder capacitor reads 0 beside its lead"},
};

// A window's foot sets its rows beside the time stamp, whose width follows the date: the clock is
// pinned to the time of the widest stamp text (some states also at the narrowest), so that every
// run audits the same layouts, the tightest among them.
struct stamp_times {
    std::time_t widest = 0, narrowest = 0;
};
stamp_times extreme_stamp_times() {
    TCanvas& canvas = *drawing_canvas();
    const int size = canvas.Font()->Size();
    canvas.Font()->SetSize(8);  // the size of the foot's rows
    stamp_times out;
    int most = -1, least = 1 << 30;
    const std::time_t from = 1798761600;  // 2027-01-01 00:00 UTC: a year of days, hours and minutes
    for (int hour = 0; hour < 366 * 24; ++hour)
        for (const int minute : {0, 11, 48}) {
            const std::time_t t = from + hour * 3600 + minute * 60;
            const int w = canvas.TextWidth(transfer_time_stamp(t));
            if (w > most) most = w, out.widest = t;
            if (w < least) least = w, out.narrowest = t;
        }
    canvas.Font()->SetSize(size);
    return out;
}
std::time_t pinned_time = 0;
std::time_t pinned_clock() { return pinned_time; }

class CanvasLayout : public ShownMainWindowTest {
protected:
    void SetUp() override {
        topology_ = active_impl_code;
        clock_ = transfer_clock;
        ShownMainWindowTest::SetUp();
        static const stamp_times extremes = extreme_stamp_times();
        stamps_ = extremes;
        pinned_time = stamps_.widest;
        transfer_clock = &pinned_clock;
    }
    void TearDown() override {
        transfer_clock = clock_;
        EXPECT_EQ(layout_audit::listed(found_), "") << "findings over " << audited_ << " states";
        ShownMainWindowTest::TearDown();
        // The active topology is program-wide and outlives the windows: the next test of this
        // binary starts from the one this test found.
        active_impl_code = topology_;
    }
    static bool click(TRadioGroup* group, const std::string& text) { return layout_audit::click(group, text); }
    static void press(TButton* b) {
        b->Click();
        Application()->ProcessMessages();
    }
    void model_mark_at_every_width(const char* topology, const std::string& row, const std::string& reason_lead,
                                   const std::string& advice_lead);
    // Audits what the window paints now and files each finding under the first state showing it.
    void audit(TCustomForm& form, const std::string& state, bool scrolls = false, bool lines = true) {
        ASSERT_TRUE(form.Visible()) << state;
        ++audited_;
        // The distributed window's coupled-resonator box covered the end of a long band-pass
        // title at its default width; no window has an exception of its own.
        for (const std::string& f : canvas_audit::audit_canvas(form, exceptions, scrolls, lines)) {
            if (std::getenv("CALVERA_AUDIT_STATES")) std::printf("%s: %s\n", state.c_str(), f.c_str());
            found_.emplace(layout_audit::without_place(f), state);
        }
    }
    // The page's "Apply Limits" and "Standard Pass Band Atten", given back at the end of a test.
    struct hairpin_page {
        bool limits = Main->ETlimits->Checked(), standard = Main->StandardCut->Checked();
        hairpin_page() = default;
        hairpin_page(const hairpin_page&) = delete;
        hairpin_page& operator=(const hairpin_page&) = delete;
        ~hairpin_page() {
            Main->ETlimits->SetChecked(limits);
            Main->StandardCut->SetChecked(standard);
            Application()->ProcessMessages();
        }
    };
    // The line page's substrate, limits, widths, quarter-wave frequency, order, cut-off and
    // ripple as a test found them, put back when it ends.
    struct line_page_restored {
        int physical = Main->PhysType->ItemIndex();
        std::string er = Main->ETVo->Text(), height = Main->Diel_Height->Text(), copper = Main->Strip_Thick->Text(),
                    quarter = Main->ETnull->Text(), order = Main->Order->Text(), f1 = Main->F1->Text(),
                    ripple = Main->Ripple->Text();
        bool limits = Main->ETlimits->Checked(), capacitor = Main->ETfixwid->Checked(),
             inductor = Main->ETfixres->Checked(), alias = Main->ETSetAlias->Checked();
        ~line_page_restored() {
            Main->PhysType->SetItemIndex(physical);
            Main->RefreshControls();
            Main->ETVo->SetText(er);
            Main->Diel_Height->SetText(height);
            Main->Strip_Thick->SetText(copper);
            Main->ETlimits->SetChecked(limits);
            Main->ETfixwid->SetChecked(capacitor);
            Main->ETfixres->SetChecked(inductor);
            Main->RefreshControls();
            Main->ETSetAlias->SetChecked(alias);
            Main->RefreshControls();
            Main->ETnull->SetText(quarter);
            Main->Order->SetText(order);
            Main->F1->SetText(f1);
            Main->Ripple->SetText(ripple);
            Main->RefreshControls();
            Application()->ProcessMessages();
        }
    };
    // The rows of `texts` (what the window paints) that state its bands: every line drawn whole,
    // on rows inside the window (as wide as the canvas measures them).
    static std::vector<const canvas_audit::drawn_text*> statement_rows_inside(
        TCirTline& line, const std::vector<canvas_audit::drawn_text>& texts, const std::string& state) {
        std::vector<const canvas_audit::drawn_text*> all;
        for (const std::string& s : line_filter_statement(*line.WorkingBlock(), line.trn_bas())) {
            const std::vector<const canvas_audit::drawn_text*> rows = canvas_audit::rows_saying(texts, s);
            EXPECT_FALSE(rows.empty()) << state << ": not said whole: " << s;
            for (const canvas_audit::drawn_text* d : rows)
                EXPECT_TRUE(d->cell.Left >= 0 && d->cell.Right <= line.ClientWidth())
                    << state << ": \"" << d->text << "\" from " << d->cell.Left << " to " << d->cell.Right;
            all.insert(all.end(), rows.begin(), rows.end());
        }
        return all;
    }
    static void expect_statement_inside(TCirTline& line, const std::string& state) {
        statement_rows_inside(line, canvas_audit::texts_of(canvas_audit::painted(line)), state);
    }
    // The start-up line page (other tests leave their own entries): order 5 at 1 GHz on 1.27 mm
    // alumina with 2.54 um metal, the widths and limits applied.
    static void start_up_line_page() {
        Main->Order->SetText("5");
        Main->F1->SetText("1G");
        Main->PhysType->SetItemIndex(2);
        Main->RefreshControls();
        Main->ETVo->SetText("9.8");
        Main->Diel_Height->SetText("1.27 mm");
        Main->Strip_Thick->SetText("2.54 um");
        Main->ETlimits->SetChecked(true);
        Main->ETfixwid->SetChecked(true);
        Main->ETfixres->SetChecked(true);
        Main->RefreshControls();
        Application()->ProcessMessages();
    }
    // "Synthesize Filter" for a low pass of order 5 at 1 GHz of `type` (`ripple` dB where shown)
    // on microstrip of `er` / `height` / `copper`, limits and widths cleared, as `topology` with a
    // 1/4 Len Freq of `quarter`: its window, or none where it is refused.
    TCirTline* synthesise_line_low_pass(const char* type, const char* ripple, const char* er, const char* height,
                                        const char* copper, const char* topology, const char* quarter) {
        EXPECT_TRUE(click(Main->FilImp, "Distrib"));
        EXPECT_TRUE(click(Main->HiLoPass, "Low Pass"));
        EXPECT_TRUE(click(Main->FilType, type));
        Main->Order->SetText("5");
        Main->F1->SetText("1G");
        if (Main->Ripple->Visible()) Main->Ripple->SetText(ripple);
        Main->PhysType->SetItemIndex(2);
        Main->RefreshControls();
        Main->ETVo->SetText(er);
        Main->Diel_Height->SetText(height);
        Main->Strip_Thick->SetText(copper);
        Main->ETlimits->SetChecked(false);
        Main->ETfixwid->SetChecked(false);
        Main->ETfixres->SetChecked(false);
        Main->RefreshControls();
        const int index = Main->ETDistribTop->Items()->IndexOf(topology);
        EXPECT_GE(index, 0) << topology;
        if (index < 0) return nullptr;
        Main->ETDistribTop->SetItemIndex(index);
        Main->ETDistribTop->OnChange(Main->ETDistribTop);
        Main->ETSetAlias->SetChecked(true);
        Main->RefreshControls();
        Main->ETnull->SetText(quarter);
        Main->RefreshControls();
        Application()->ProcessMessages();
        press(Main->DrawTrans);
        return first_visible(Main->CirTlineWindows);
    }
    // The 9th-order hairpin Butterworth of 300 MHz at 1 GHz on the start-up alumina, the limits
    // cleared and "Standard Pass Band Atten" unticked, chosen on the page and synthesised: its
    // window, or none where it is refused.
    TCirTline* synthesise_hairpin_9() {
        EXPECT_TRUE(click(Main->FilImp, "Distrib"));
        EXPECT_TRUE(click(Main->HiLoPass, "Band Pass"));
        EXPECT_TRUE(click(Main->FilType, "Butterworth"));
        Main->Order->SetText("9");
        Main->F1->SetText("1G");
        Main->F2->SetText("300M");
        Main->ETlimits->SetChecked(false);
        Main->StandardCut->SetChecked(false);
        Application()->ProcessMessages();
        const int index = Main->ETDistribTop->Items()->IndexOf("Hairpin");
        EXPECT_GE(index, 0);
        if (index < 0) return nullptr;
        Main->ETDistribTop->SetItemIndex(index);
        Main->ETDistribTop->OnChange(Main->ETDistribTop);
        Application()->ProcessMessages();
        press(Main->DrawTrans);
        return first_visible(Main->CirTlineWindows);
    }
    int audited_ = 0;
    std::map<std::string, std::string> found_;
    stamp_times stamps_;
    transfer_clock_fn clock_ = nullptr;
    std::int32_t topology_ = 0;
};

// The lumped window of each class, plain and with the parasitics set, in each of its views.
TEST_F(CanvasLayout, LumpedWindowInEveryView) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    for (const bool lossy : {false, true}) {
        Main->Lqdef->SetText(lossy ? "100" : "Inf");
        Main->Cqdef->SetText(lossy ? "200" : "Inf");
        Application()->ProcessMessages();
        for (const char* cls : {"Low Pass", "High Pass", "Band Pass", "Band Stop"}) {
            ASSERT_TRUE(click(Main->HiLoPass, cls));
            press(Main->DrawCircuit);
            TCirDraw* w = first_visible(Main->CirDrawWindows);
            ASSERT_NE(w, nullptr) << cls;
            const std::string state = std::string(lossy ? "lossy " : "") + cls;
            // Every new result rebuilds the Export list; the list still reads "Export" on screen.
            EXPECT_EQ(w->ExportFil->Text(), "Export") << state;
            EXPECT_EQ(static_cast<QComboBox*>(qt_widget(w->ExportFil))->currentText().toStdString(), "Export") << state;
            audit(*w, state, true);
            if (lossy) {
                EXPECT_TRUE(w->Acomps->Visible()) << state;
                w->Dispr->SetChecked(true);
                Application()->ProcessMessages();
                audit(*w, state + " / Res", true);
                w->Dispq->SetChecked(true);
                Application()->ProcessMessages();
            }
            for (TCheckBox* view : {w->Balance, w->Zoom, w->Acomps}) {
                if (!view->Visible()) continue;
                view->SetChecked(true);
                Application()->ProcessMessages();
                audit(*w, state + " / " + view->Caption(), view != w->Zoom);
                view->SetChecked(false);
                Application()->ProcessMessages();
            }
        }
    }
    TCirDraw* w = first_visible(Main->CirDrawWindows);
    ASSERT_NE(w, nullptr);
    press(w->NetList);
    audit(*w, "NetList", true);
    press(w->NetList);
    press(w->Annote);
    audit(*w, "Annote", true);
    press(w->Annote);
    press(w->Freeze);
    TCirDraw* frozen = first_visible(Main->FrozenCirDraw);
    ASSERT_NE(frozen, nullptr);
    audit(*frozen, "frozen", true);
}

// Ladders whose sections carry a second tank: the High / Low band pass 5/3 with the quadruplet
// 0.3, 1.6 from an ideal source (the second tank across a series tank) and the Butterworth low
// pass 5 with the quadruplet 0.8, 1.2 (the second tank under a shunt tank, in a third row).
TEST_F(CanvasLayout, SecondTanksStandClearOfTheOtherTexts) {
    ModalScript notices;
    struct second_tank_design {
        const char* cls;
        const char* f2;
        bool high_low;
        const char* zero;
    };
    for (const second_tank_design& d : {second_tank_design{"Band Pass", "0.4", true, "0.3, 1.6"},
                                        second_tank_design{"Low Pass", nullptr, false, "0.8, 1.2"}}) {
        SCOPED_TRACE(d.cls);
        ASSERT_TRUE(click(Main->FilImp, "Lumped"));
        ASSERT_TRUE(click(Main->FilType, "Butterworth"));
        ASSERT_TRUE(click(Main->HiLoPass, d.cls));
        Main->RefreshControls();
        Main->Order->SetText("5");
        Main->F1->SetText("1");
        if (d.f2 != nullptr) Main->F2->SetText(d.f2);
        Main->GenResistor->SetText("0");
        Main->LoadResistor->SetText("50");
        if (d.high_low) {
            Main->Asymmetric->SetChecked(true);
            Main->RefreshControls();
            Main->OrderHi->SetText("3");
            Main->RefreshControls();
            ASSERT_TRUE(Main->PasHiLo->Visible());
            Main->PasHiLo->SetChecked(true);
            Main->RefreshControls();
        }
        Main->ZerosClick(Main->Zeros);
        AddZeros->Zero[1]->SetText(d.zero);
        AddZeros->OKClick(AddZeros->OK);
        press(Main->DrawCircuit);
        TCirDraw* w = first_visible(Main->CirDrawWindows);
        ASSERT_NE(w, nullptr);
        const circuit& c = w->base_record();
        int second = 0;
        for (int i = 1; i <= c.nele; ++i) second += c.typ[i] == circuit::compound && c.ltank2[i];
        EXPECT_EQ(second, 1);
        audit(*w, std::string("second tank ") + d.cls, true);
        // The balanced view: the series second tank whole on the main line; the shunt one in its
        // third row, the bottom rail with the series twins a row below it.
        ASSERT_TRUE(w->Balance->Visible());
        w->Balance->SetChecked(true);
        Application()->ProcessMessages();
        audit(*w, std::string("second tank ") + d.cls + " / Balance", true);
        w->Balance->SetChecked(false);
        Application()->ProcessMessages();
        if (d.high_low) {
            Main->PasHiLo->SetChecked(false);
            Main->Asymmetric->SetChecked(false);
        }
    }
}

// The coupled-resonator view of narrow lumped band passes, chosen as a user chooses it, at the
// window's default width: the box of its parameters stands at the right under the check boxes;
// the long band-pass titles keep clear of it, and so does the ladder (its first values at the
// right stood under the box), in each of its three couplings, with and without "End Coupled" and
// "Swap End LC", single-ended and balanced: the canvas shows no finding at all. Inside the box the
// coupling choice stands whole (a label over its lower edge cut its frame): the visible controls
// of the box lie within it and clear of each other.
TEST_F(CanvasLayout, LumpedCoupledResonatorViewKeepsTheTitleClear) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    ASSERT_TRUE(click(Main->HiLoPass, "Band Pass"));
    for (const char* type : {"Butterworth", "Chebyshev I"}) {
        ASSERT_TRUE(click(Main->FilType, type));
        Main->RefreshControls();
        Main->Order->SetText("5");
        Main->F1->SetText("1G");
        Main->F2->SetText("20M");
        Main->GenResistor->SetText("50");
        Main->LoadResistor->SetText("50");
        Application()->ProcessMessages();
        press(Main->DrawCircuit);
        TCirDraw* w = first_visible(Main->CirDrawWindows);
        ASSERT_NE(w, nullptr) << type;
        ASSERT_TRUE(w->Reso->Visible()) << type;
        w->Reso->SetChecked(true);
        Application()->ProcessMessages();
        ASSERT_TRUE(w->ResBox->Visible()) << type;
        ASSERT_TRUE(w->Balance->Visible()) << type;
        struct end_option {
            const char* name;
            bool end, swap;
        };
        for (const end_option e : {end_option{"", false, false}, end_option{" End Coupled", true, false},
                                   end_option{" Swap End LC", false, true}})
            for (const bool balanced : {false, true})
                for (int coupling = 0; coupling < 3; ++coupling) {
                    w->EndCup->SetChecked(e.end);
                    w->EndSwap->SetChecked(e.swap);
                    w->Balance->SetChecked(balanced);
                    w->ResCup->SetItemIndex(coupling);
                    Application()->ProcessMessages();
                    const std::string state = std::string(type) + " resonators " +
                                              w->ResCup->Items()->Strings(coupling) + e.name +
                                              (balanced ? " Balance" : "");
                    audit(*w, state, true);
                    std::vector<const TControl*> inside;
                    for (int i = 0; i < w->ComponentCount(); ++i) {
                        const auto* c = dynamic_cast<const TControl*>(w->Components(i));
                        if (c != nullptr && c->Parent() == w->ResBox && c->Visible()) inside.push_back(c);
                    }
                    EXPECT_GE(inside.size(), 4u) << state;
                    for (const TControl* c : inside) {
                        EXPECT_GE(c->Left(), 0) << state << " " << c->Name();
                        EXPECT_LE(c->Left() + c->Width(), w->ResBox->Width()) << state << " " << c->Name();
                        EXPECT_LE(c->Top() + c->Height(), w->ResBox->Height()) << state << " " << c->Name();
                        for (const TControl* d : inside) {
                            if (d <= c) continue;
                            const bool apart = c->Left() + c->Width() <= d->Left() || d->Left() + d->Width() <= c->Left() ||
                                               c->Top() + c->Height() <= d->Top() || d->Top() + d->Height() <= c->Top();
                            EXPECT_TRUE(apart) << state << ": " << c->Name() << " over " << d->Name();
                        }
                    }
                }
        w->EndCup->SetChecked(false);
        w->EndSwap->SetChecked(false);
        w->Balance->SetChecked(false);
        w->Reso->SetChecked(false);
        Application()->ProcessMessages();
    }
}

// Every distributed band-pass topology the page offers, drawn in each of three bands where the
// design delivers it: the page's default band pass of 20 %, one of 50 % that other topologies can
// realise, and one of 10 %. Every topology is drawn in one band at least but the miniature hairpin
// and the ring resonator, which these three refuse. The states the design refuses show a notice
// and no window, so nothing of theirs is drawn to audit here (the combline's refusal at 20 % is
// read by InterdigitalAndComblineResonatorsStandClearOfTheNotesAndTheFoot); a topology the page
// gains is tried in every band.
TEST_F(CanvasLayout, EveryDistributedBandPass) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Distrib"));
    ASSERT_TRUE(click(Main->HiLoPass, "Band Pass"));
    const std::map<std::string, std::vector<int>> refused_in = {
        {"Lumped Translation", {0, 2}},   {"Inductor Translation", {0, 2}}, {"Shunt Stub Resonators", {0, 2}},
        {"Parallel Edge Coupled", {1}},   {"Hairpin", {1}},                 {"Miniature Hairpin", {0, 1, 2}},
        {"Ring Resonator", {0, 1, 2}},    {"Interdigital", {}},             {"Combline", {0, 1}}};
    int windows = 0, noted = 0;
    for (const int band : {0, 1, 2}) {
        if (band == 1) layout_audit::choose_realisable_distributed_band_pass();
        if (band == 2) {
            Main->F2->SetText("100M");
            Application()->ProcessMessages();
        }
        for (const std::string& topology : Main->ETDistribTop->Items()->items()) {
            const auto known = refused_in.find(topology);
            const bool refused = known != refused_in.end() && std::ranges::count(known->second, band) > 0;
            if (refused) continue;
            Main->ETDistribTop->SetItemIndex(Main->ETDistribTop->Items()->IndexOf(topology));
            Main->ETDistribTop->OnChange(Main->ETDistribTop);
            Application()->ProcessMessages();
            press(Main->DrawTrans);
            TCirTline* line = first_visible(Main->CirTlineWindows);
            const std::string state = topology + (band == 1 ? " 50 %" : band == 2 ? " 10 %" : "");
            // A topology the table knows is delivered where it is not listed as refused.
            if (known != refused_in.end()) { EXPECT_NE(line, nullptr) << state << " is refused"; }
            if (line == nullptr) continue;  // a topology the design refuses shows its notice
            ++windows;
            audit(*line, state, true);
            // A window that states where its bands stand takes rows at its foot: at the least
            // height the user can give it the statement and the drawing still keep clear.
            if (!line_filter_statement(*line->WorkingBlock(), line->trn_bas()).empty()) {
                ++noted;
                expect_statement_inside(*line, state);
                const int height = line->ClientHeight();
                line->SetClientHeight(line->MinClientSize().cy);
                Application()->ProcessMessages();
                audit(*line, state + " at its least height", true);
                expect_statement_inside(*line, state + " at its least height");
                line->SetClientHeight(height);
                Application()->ProcessMessages();
            }
            line->Hide();
            Application()->ProcessMessages();
        }
    }
    EXPECT_GE(windows, 5);
    EXPECT_GE(noted, 1);
}

// The "Layout View" of each coupled band pass the page delivers (the hairpin with and without via
// ends, the edge-coupled, interdigital and combline filters) and of a stub band pass, in the
// window at its first size, with "Fit" off and on: the drawing (the conductors, their vias and port marks, the
// dimension block) keeps within the free area between the title's rows and the foot. None of its
// strokes or shapes meets a text (the statement of the bands, the notes, the time stamp) or a
// control standing on the canvas (the resonator box); the canvas audit holds too. The hairpins'
// via ends once ran down over the statement, and the dimension line under the resonator box.
TEST_F(CanvasLayout, LayoutViewStandsClearOfTheFootAndTheResonatorBox) {
    ModalScript notices;
    const line_page_restored restored;
    const std::string f2 = Main->F2->Text(), type = Main->FilType->Items()->items()[Main->FilType->ItemIndex()];
    const bool via = Main->ETViaEnds->Checked();
    struct layout_case {
        const char* topology;
        bool via_ends;
        // The upper edge's offset ("200M": the page's 20 % band pass) or "" for the realisable
        // 50 % one (Chebyshev 0.5 dB on 0.635 mm alumina), whose entries the combline's 10 % keeps.
        const char* band;
    };
    const std::vector<layout_case> cases = {
        {"Hairpin", true, "200M"},       {"Hairpin", false, "200M"},           {"Parallel Edge Coupled", false, "200M"},
        {"Interdigital", false, "200M"}, {"Shunt Stub Resonators", false, ""}, {"Combline", false, "100M"},
    };
    ASSERT_TRUE(click(Main->FilImp, "Distrib"));
    ASSERT_TRUE(click(Main->HiLoPass, "Band Pass"));
    ASSERT_TRUE(click(Main->FilType, "Chebyshev I"));
    // The start-up page at 0.05 dB.
    Main->Ripple->SetText(".05");
    start_up_line_page();
    int stated = 0;
    for (const layout_case& c : cases) {
        const std::string state = std::string(c.topology) + (c.via_ends ? " with via ends" : "") + " layout";
        if (*c.band != 0)
            Main->F2->SetText(c.band);
        else
            layout_audit::choose_realisable_distributed_band_pass();
        const int index = Main->ETDistribTop->Items()->IndexOf(c.topology);
        ASSERT_GE(index, 0) << c.topology;
        Main->ETDistribTop->SetItemIndex(index);
        Main->ETDistribTop->OnChange(Main->ETDistribTop);
        Application()->ProcessMessages();
        Main->ETViaEnds->SetChecked(c.via_ends);
        Application()->ProcessMessages();
        press(Main->DrawTrans);
        TCirTline* line = first_visible(Main->CirTlineWindows);
        ASSERT_NE(line, nullptr) << state << " is refused";
        ASSERT_TRUE(line->Layout->Visible()) << state;
        line->Layout->SetChecked(true);
        Application()->ProcessMessages();
        ASSERT_TRUE(line->WorkingBlock()->layout) << state;
        EXPECT_EQ(line->WorkingBlock()->param.TViaEnds != 0, c.via_ends) << state;
        stated += !line_filter_statement(*line->WorkingBlock(), line->trn_bas()).empty();
        for (const bool fitted : {false, true}) {
            line->Zoom->SetChecked(fitted);
            Application()->ProcessMessages();
            const std::string at = state + (fitted ? " fitted" : "");
            const std::vector<CanvasCall> calls = canvas_audit::painted(*line);
            const std::vector<canvas_audit::drawn_text> texts = canvas_audit::texts_of(calls);
            const auto controls = canvas_audit::controls_on(*line);
            std::vector<std::pair<TPoint, TPoint>> strokes;
            std::vector<TRect> shapes;
            for (const CanvasCall& k : calls) {
                if (k.op == CanvasOp::LineTo && k.last) strokes.emplace_back(k.from, *k.last);
                if (k.op == CanvasOp::Polyline || k.op == CanvasOp::Polygon)
                    for (std::size_t i = 1; i < k.points.size(); ++i)
                        strokes.emplace_back(k.points[i - 1], k.points[i]);
                if (k.op == CanvasOp::Polygon && k.points.size() > 2)
                    strokes.emplace_back(k.points.back(), k.points[0]);
                if (k.op == CanvasOp::Rectangle || k.op == CanvasOp::Ellipse) shapes.push_back(k.box);
            }
            EXPECT_GT(strokes.size() + shapes.size(), 10u) << at << ": no layout drawn";
            int met = 0;
            for (const auto& [p, q] : strokes) {
                for (const canvas_audit::drawn_text& d : texts)
                    if (canvas_audit::crosses(p, q, d.box) && met++ < 5)
                        ADD_FAILURE() << at << ": a stroke " << p.X << "," << p.Y << " - " << q.X << "," << q.Y
                                      << " crosses \"" << d.text << "\"";
                for (const auto& [name, rect] : controls)
                    if (canvas_audit::crosses(p, q, rect) && met++ < 5)
                        ADD_FAILURE() << at << ": a stroke " << p.X << "," << p.Y << " - " << q.X << "," << q.Y
                                      << " runs under " << name;
            }
            for (const TRect& r : shapes) {
                for (const canvas_audit::drawn_text& d : texts)
                    if (canvas_audit::overlaps(r, d.box) && met++ < 5)
                        ADD_FAILURE() << at << ": a shape" << canvas_audit::place(r) << " meets \"" << d.text << "\"";
                for (const auto& [name, rect] : controls)
                    if (canvas_audit::overlaps(r, rect) && met++ < 5)
                        ADD_FAILURE() << at << ": a shape" << canvas_audit::place(r) << " under " << name;
            }
            audit(*line, at, true);
        }
        line->Zoom->SetChecked(false);
        line->Layout->SetChecked(false);
        Application()->ProcessMessages();
        line->Hide();
        Application()->ProcessMessages();
    }
    EXPECT_GE(stated, 1) << "no window states its bands";
    Main->ETViaEnds->SetChecked(via);
    Main->F2->SetText(f2);
    click(Main->FilType, type);
    Application()->ProcessMessages();
}

// The start-up interdigital band pass (Butterworth 5 at 1 GHz, 200 MHz, 1.27 mm alumina) states
// its stop bands in a line wider than the window: at the window's first size and at its least,
// in the schematic and the Layout View, every row of the statement lies inside the window (its
// width as the canvas measures it), the rows say each line whole, and no stroke or shape of the
// drawing meets them; the canvas audit holds too. The stop-band line once ran past the right
// edge, and at the least width the Layout View's dimension block, held left of the resonator
// box, ran over the substrate header.
TEST_F(CanvasLayout, TheFootStatementWrapsWithinTheWindow) {
    ModalScript notices;
    const line_page_restored restored;
    const std::string f2 = Main->F2->Text(), type = Main->FilType->Items()->items()[Main->FilType->ItemIndex()];
    ASSERT_TRUE(click(Main->FilImp, "Distrib"));
    ASSERT_TRUE(click(Main->HiLoPass, "Band Pass"));
    ASSERT_TRUE(click(Main->FilType, "Butterworth"));
    Main->F2->SetText("200M");
    start_up_line_page();
    Main->ETDistribTop->SetItemIndex(Main->ETDistribTop->Items()->IndexOf("Interdigital"));
    Main->ETDistribTop->OnChange(Main->ETDistribTop);
    Application()->ProcessMessages();
    press(Main->DrawTrans);
    TCirTline* line = first_visible(Main->CirTlineWindows);
    ASSERT_NE(line, nullptr) << "the interdigital band pass is refused";
    const std::vector<std::string> said = line_filter_statement(*line->WorkingBlock(), line->trn_bas());
    ASSERT_EQ(said.size(), 3u);
    ASSERT_EQ(said[2].rfind("Stop Bands Hold ", 0), 0u) << said[2];
    const TSize first{line->ClientWidth(), line->ClientHeight()};
    for (const TSize size : {first, line->MinClientSize()}) {
        line->SetClientWidth(size.cx);
        line->SetClientHeight(size.cy);
        Application()->ProcessMessages();
        int wrapped = 0;
        for (const bool layout : {false, true}) {
            line->Layout->SetChecked(layout);
            Application()->ProcessMessages();
            const std::string at =
                std::to_string(size.cx) + " x " + std::to_string(size.cy) + (layout ? " layout" : "");
            const std::vector<CanvasCall> calls = canvas_audit::painted(*line);
            const std::vector<canvas_audit::drawn_text> texts = canvas_audit::texts_of(calls);
            const std::vector<const canvas_audit::drawn_text*> foot = statement_rows_inside(*line, texts, at);
            wrapped += static_cast<int>(foot.size()) - static_cast<int>(said.size());
            int met = 0;
            for (const CanvasCall& k : calls) {
                std::vector<std::pair<TPoint, TPoint>> strokes;
                if (k.op == CanvasOp::LineTo && k.last) strokes.emplace_back(k.from, *k.last);
                if (k.op == CanvasOp::Polyline || k.op == CanvasOp::Polygon)
                    for (std::size_t i = 1; i < k.points.size(); ++i)
                        strokes.emplace_back(k.points[i - 1], k.points[i]);
                for (const canvas_audit::drawn_text* d : foot) {
                    for (const auto& [p, q] : strokes)
                        if (canvas_audit::crosses(p, q, d->box) && met++ < 5)
                            ADD_FAILURE() << at << ": a stroke " << p.X << "," << p.Y << " - " << q.X << "," << q.Y
                                          << " crosses \"" << d->text << "\"";
                    if ((k.op == CanvasOp::Rectangle || k.op == CanvasOp::Ellipse) &&
                        canvas_audit::overlaps(k.box, d->box) && met++ < 5)
                        ADD_FAILURE() << at << ": a shape" << canvas_audit::place(k.box) << " meets \"" << d->text
                                      << "\"";
                }
            }
            audit(*line, at, true);
        }
        // The stop-band line is wider than the window at either width (in either view).
        EXPECT_GE(wrapped, 2) << size.cx;
    }
    line->Layout->SetChecked(false);
    line->SetClientWidth(first.cx);
    line->SetClientHeight(first.cy);
    line->Hide();
    Application()->ProcessMessages();
    Main->F2->SetText(f2);
    click(Main->FilType, type);
    Application()->ProcessMessages();
}

// The interdigital and combline filters, chosen in the list as a user does, at the page's
// default band pass, at 10 % and as third-order Butterworth band passes of 5 % on stripline and
// on microstrip: each resonator's grounded line or loading capacitor below the rails, with its
// labels, stands clear of the coupled pairs' notes beside it (the notes move right of it), ends
// above the time stamp and the scroll bar (a long line is drawn shorter), and the scroll range
// reaches the load at the right end.
TEST_F(CanvasLayout, InterdigitalAndComblineResonatorsStandClearOfTheNotesAndTheFoot) {
    // A refusal is read for its reason alone: the page's changes tried for its advice are the
    // refusal tests' (DistributedDesigns), so they are not tried here.
    const byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
    RecordingNoticeSink sink;
    ASSERT_TRUE(click(Main->FilImp, "Distrib"));
    ASSERT_TRUE(click(Main->HiLoPass, "Band Pass"));
    int delivered = 0;
    for (const char* state : {"20 %", "10 %", "5 % stripline", "5 % microstrip"}) {
        if (std::string(state) == "10 %") Main->F2->SetText("100M");
        if (std::string(state) == "5 % stripline") {
            Main->Order->SetText("3");
            Main->F2->SetText("50M");
            ASSERT_TRUE(click(Main->PhysType, "Stripline"));
        }
        if (std::string(state) == "5 % microstrip") {
            ASSERT_TRUE(click(Main->PhysType, "Microstrip"));
        }
        Application()->ProcessMessages();
        for (const char* topology : {"Interdigital", "Combline"}) {
            const int index = Main->ETDistribTop->Items()->IndexOf(topology);
            ASSERT_GE(index, 0) << topology;
            Main->ETDistribTop->SetItemIndex(index);
            Main->ETDistribTop->OnChange(Main->ETDistribTop);
            Application()->ProcessMessages();
            sink.notices.clear();
            press(Main->DrawTrans);
            TCirTline* line = first_visible(Main->CirTlineWindows);
            const std::string name = std::string(topology) + " " + state;
            if (line == nullptr) {
                // A refusal says why; the interdigital filter is delivered in every state here.
                EXPECT_FALSE(sink.notices.empty()) << name;
                EXPECT_NE(std::string(topology), "Interdigital") << name;
                continue;
            }
            for (const notice& n : sink.notices) ADD_FAILURE() << name << ": " << n.line1 << " / " << n.line2;
            ++delivered;
            audit(*line, name, true);
            // Scrolled to its end, the window shows the load's resistor value whole.
            line->ScrollBar->SetPosition(line->ScrollBar->Max());
            Application()->ProcessMessages();
            bool load_seen = false;
            const std::string load = line->WorkingBlock()->rl == 50 ? "50.00 " : "";
            for (const canvas_audit::drawn_text& t : canvas_audit::texts_of(canvas_audit::painted(*line)))
                load_seen = load_seen || (t.text == load && t.box.Right <= line->ClientWidth() && t.box.Left >= 0 &&
                                          t.box.Top > line->WorkingBlock()->top_rail_y - 70);
            EXPECT_TRUE(load_seen) << name << ": the load's value is out of the scroll range";
            line->ScrollBar->SetPosition(0);
            line->Hide();
            Application()->ProcessMessages();
        }
    }
    EXPECT_GE(delivered, 5);
}

// A coupled band pass whose pass band departs from the design's shape notes under its summary
// that the attenuation stated there is the prototype's. With "Standard Pass Band Atten" cleared
// the summary states that attenuation, and the note (long, in the column the "Coupled Resonator
// Parameters" box narrows) once ran under the box and into the substrate lines. The 9th-order
// hairpin Butterworth of 300 MHz at 1 GHz on the start-up alumina with the limits cleared (its
// pass band dips 1.9 dB inside the edge), at the window's first width and at its least: every
// word of the note is drawn, none under the box, on another text or cut off. In the Layout View
// the dimension block once stood over the note's rows (and at the least width over the
// substrate lines too): there the canvas audit holds as well.
TEST_F(CanvasLayout, SummaryNotesStandClearOfTheResonatorBox) {
    // The hairpin's narrow strip is NarrowCoupledStripsAreMarkedAtEveryWidth's: the advice the
    // command would try the page's changes for is not drawn in this window.
    const byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
    RecordingNoticeSink sink;
    const hairpin_page page;
    TCirTline* line = synthesise_hairpin_9();
    ASSERT_NE(line, nullptr) << (sink.notices.empty() ? "" : sink.notices[0].line2);
    ASSERT_TRUE(line->ResBox->Visible());
    const std::string note = prototype_pass_note(pass_band_departure_of(*line->WorkingBlock(), line->trn_bas()));
    ASSERT_EQ(note.rfind("Pass Band Above Is the Prototype's; the Lines Lose ", 0), 0u) << note;
    const auto words_of = [](const std::string& s) {
        std::vector<std::string> w;
        for (std::size_t at = 0; at < s.size();) {
            const std::size_t end = std::min(s.find(' ', at), s.size());
            if (end > at) w.push_back(s.substr(at, end - at));
            at = end + 1;
        }
        return w;
    };
    const int width = line->ClientWidth();
    for (const bool least : {false, true}) {
        if (least) {
            line->SetClientWidth(line->MinClientSize().cx);
            Application()->ProcessMessages();
        }
        const std::string state = std::string("hairpin 9, attenuation stated") + (least ? " at its least width" : "");
        // The note's lines, read in order, are the note; none meets the box.
        const TRect box{line->ResBox->Left(), line->ResBox->Top(), line->ResBox->Left() + line->ResBox->Width(),
                        line->ResBox->Top() + line->ResBox->Height()};
        std::vector<std::string> drawn;
        bool in_note = false;
        for (const canvas_audit::drawn_text& t : canvas_audit::texts_of(canvas_audit::painted(*line))) {
            in_note = in_note || (!t.text.empty() && note.rfind(t.text, 0) == 0);
            if (!in_note || drawn.size() >= words_of(note).size()) continue;
            EXPECT_FALSE(canvas_audit::overlaps(t.box, box)) << state << ": \"" << t.text << "\"";
            for (const std::string& w : words_of(t.text)) drawn.push_back(w);
        }
        EXPECT_EQ(drawn, words_of(note)) << state;
        // At the least width too: the summary's rows, centred under the title, once started
        // inside the substrate lines ("Pass Band Attenuation = 3.01 dB" over "Microstrip
        // Filter"); they move right of them.
        audit(*line, state, true);
        line->Layout->SetChecked(true);
        Application()->ProcessMessages();
        audit(*line, state + " layout", true);
        line->Layout->SetChecked(false);
        Application()->ProcessMessages();
    }
    line->SetClientWidth(width);
    line->Hide();
    Application()->ProcessMessages();
}

// A coupled band pass with a strip narrower than can be made is marked like a line-and-stub
// filter, and its layout is not exported. The 9th-order hairpin Butterworth of 300 MHz at 1 GHz
// on the start-up alumina with the limits cleared has a 17 um first coupled strip: the window's
// bottom row gives that figure against the 50 um the layouts are written with, naming no change,
// left of the time stamp, at the window's first width and at its least, where nothing else on
// the canvas overlaps and the statement of the bands is drawn whole inside the window (at the
// least width its edge line, wider than the window, once stayed on one row and was cut off
// there, for the rows its wrapping adds would have raised the schematic under the resonator
// box); the DXF export refuses it with the same figure.
TEST_F(CanvasLayout, NarrowCoupledStripsAreMarkedAtEveryWidth) {
    RecordingNoticeSink sink;
    const hairpin_page page;
    TCirTline* line = synthesise_hairpin_9();
    ASSERT_NE(line, nullptr) << (sink.notices.empty() ? "" : sink.notices[0].line2);
    const transline& t = *line->WorkingBlock();
    ASSERT_EQ(t.topology_kind, static_cast<std::int32_t>(coupled_topology::hairpin));
    // The narrowest strip of the design.
    long double narrowest = 1;
    for (int p = 0; p <= t.Ns; ++p) narrowest = std::min(narrowest, t.seg[p].segWid);
    ASSERT_LT(narrowest, 50e-6L);
    ASSERT_GT(narrowest, 5e-6L);
    const std::string lead = "WARNING: A ", tail = " um Line Is Narrower Than 50.00 um";
    // The command tried the page's changes for it; the rows of the one it found would raise the
    // schematic into the resonator box, so the mark stands alone and names none.
    EXPECT_FALSE(line->NarrowAdvice.empty());
    const int width = line->ClientWidth();
    for (const bool least : {false, true}) {
        if (least) {
            line->SetClientWidth(line->MinClientSize().cx);
            Application()->ProcessMessages();
        }
        const std::string state = std::string("hairpin 9, a narrow strip") + (least ? " at its least width" : "");
        const canvas_audit::drawn_text* mark = nullptr;
        const canvas_audit::drawn_text* stamp = nullptr;
        const std::vector<canvas_audit::drawn_text> texts = canvas_audit::texts_of(canvas_audit::painted(*line));
        for (const canvas_audit::drawn_text& d : texts) {
            if (d.text.rfind(lead, 0) == 0) mark = &d;
            if (d.text == std::string(t.timestamp, strnlen(t.timestamp, transline::timestamp_size))) stamp = &d;
        }
        ASSERT_NE(mark, nullptr) << state;
        ASSERT_NE(stamp, nullptr) << state;
        ASSERT_GT(mark->text.size(), lead.size() + tail.size()) << mark->text;
        EXPECT_EQ(mark->text.substr(mark->text.size() - tail.size()), tail) << mark->text;
        // The figure is the strip's width to its four digits.
        const double shown = std::atof(mark->text.c_str() + lead.size()) * 1e-6;
        EXPECT_NEAR(shown, static_cast<double>(narrowest), 1e-3 * static_cast<double>(narrowest)) << mark->text;
        // On the bottom row, left of the time stamp.
        EXPECT_EQ(mark->box.Top, stamp->box.Top) << state;
        EXPECT_LT(mark->box.Right, stamp->box.Left) << state;
        for (const canvas_audit::drawn_text& d : texts) EXPECT_EQ(d.text.find("Recommend"), std::string::npos) << d.text;
        statement_rows_inside(*line, texts, state);
        audit(*line, state, true);
    }
    sink.notices.clear();
    EXPECT_TRUE(calvera::layout::check_dxf_export(*line->WorkingBlock()));
    ASSERT_EQ(sink.notices.size(), 1u);
    const double refused = std::atof(sink.notices[0].line1.c_str() + 2) * 1e-6;
    EXPECT_NEAR(refused, static_cast<double>(narrowest), 1e-3 * static_cast<double>(narrowest)) << sink.notices[0].line1;
    EXPECT_NE(sink.notices[0].line1.find(" um Line Is Too Narrow to Make"), std::string::npos) << sink.notices[0].line1;
    line->SetClientWidth(width);
    line->Hide();
    Application()->ProcessMessages();
}

// A delivered design with a strip too narrow to make, for which the synthesis command tried the
// page's changes, shows the one it found at every width: the translated Chebyshev 0.5 dB low pass
// at 1 GHz with a 1/4 Len Freq of 4 GHz on 0.635 mm alumina (5 um metal, widths and limits
// cleared) has a 4.572 um line. At 900 pixels, at its first width and at its least, its mark
// (naming no change) stands over the recommendation in bold, both left of the time stamp's
// column and over its row, and nothing on the canvas overlaps.
TEST_F(CanvasLayout, ANarrowStripsTriedAdviceIsShownAtEveryWidth) {
    RecordingNoticeSink sink;
    const line_page_restored restored;
    TCirTline* line = synthesise_line_low_pass("Chebyshev I", "0.5", "9.8", "0.635 mm", "5 um", "Lumped Translation", "4G");
    ASSERT_NE(line, nullptr) << (sink.notices.empty() ? "" : sink.notices[0].line2);
    const std::string advice = "Recommend: Set 1/4 Len Freq to 1.5 GHz, Which Meets These Entries and Can Be Made";
    ASSERT_EQ(line->NarrowAdvice, advice);
    const transline& t = *line->WorkingBlock();
    const std::string stamp_text(t.timestamp, strnlen(t.timestamp, transline::timestamp_size));
    const std::string lead = "WARNING: A ", tail = " um Line Is Narrower Than 50.00 um";
    const int width = line->ClientWidth();
    for (const int client : {900, width, line->MinClientSize().cx}) {
        line->SetClientWidth(client);
        Application()->ProcessMessages();
        const std::string state = "translated Chebyshev low pass at 4 GHz, " + std::to_string(client) + " wide";
        const canvas_audit::drawn_text* mark = nullptr;
        const canvas_audit::drawn_text* stamp = nullptr;
        const canvas_audit::drawn_text* shown = nullptr;
        const std::vector<canvas_audit::drawn_text> texts = canvas_audit::texts_of(canvas_audit::painted(*line));
        for (const canvas_audit::drawn_text& d : texts) {
            if (d.text.rfind(lead, 0) == 0) mark = &d;
            if (d.text == stamp_text) stamp = &d;
            if (d.text == advice) shown = &d;
        }
        ASSERT_NE(mark, nullptr) << state;
        ASSERT_NE(stamp, nullptr) << state;
        ASSERT_NE(shown, nullptr) << state;
        ASSERT_GT(mark->text.size(), lead.size() + tail.size()) << mark->text;
        EXPECT_EQ(mark->text.substr(mark->text.size() - tail.size()), tail) << mark->text;
        EXPECT_NEAR(std::atof(mark->text.c_str() + lead.size()), 4.572, 0.002) << mark->text;
        EXPECT_LT(mark->box.Top, shown->box.Top) << state;
        EXPECT_LE(shown->box.Bottom, stamp->box.Top) << state;
        EXPECT_EQ(mark->box.Left, shown->box.Left) << state;
        audit(*line, state, true);
    }
    line->SetClientWidth(width);
    line->Hide();
    Application()->ProcessMessages();
}

// A microstrip low pass that one of the layout models does not hold for is marked at every
// width: the FR4 Butterworth 5 at 1 GHz (4.4 / 1.6 mm, 35 um, 1/4 Len Freq 3 GHz, widths and
// limits free) as `topology`, its first window's row `row`. Beside the widest time stamp the
// row stands left of it at a width that holds it, and at the least width it takes its own rows
// (the reason, starting `reason_lead`, and the recommendation, `advice_lead`); nothing on the
// canvas overlaps.
void CanvasLayout::model_mark_at_every_width(const char* topology, const std::string& row, const std::string& reason_lead,
                                             const std::string& advice_lead) {
    // The recommendation beside a model's mark names what the model holds, drawn the same without
    // the page's changes the command would try (DistributedDesigns tries them).
    const byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
    RecordingNoticeSink sink;
    const line_page_restored restored;
    TCirTline* line = synthesise_line_low_pass("Butterworth", "", "4.4", "1.6 mm", "35 um", topology, "3G");
    ASSERT_NE(line, nullptr) << (sink.notices.empty() ? "" : sink.notices[0].line2);
    const transline& t = *line->WorkingBlock();
    const std::string stamp_text(t.timestamp, strnlen(t.timestamp, transline::timestamp_size));
    EXPECT_EQ(stamp_text, transfer_time_stamp(stamps_.widest));
    const int width = line->ClientWidth();
    for (const int client : {900, width, line->MinClientSize().cx}) {
        line->SetClientWidth(client);
        Application()->ProcessMessages();
        const std::string state = std::string("FR4 ") + topology + " Butterworth 5, " + std::to_string(client) + " wide";
        const canvas_audit::drawn_text* mark = nullptr;
        const canvas_audit::drawn_text* stamp = nullptr;
        std::string reason, advice;
        const std::vector<canvas_audit::drawn_text> texts = canvas_audit::texts_of(canvas_audit::painted(*line));
        for (const canvas_audit::drawn_text& d : texts) {
            if (d.text == row) mark = &d;
            if (d.text == stamp_text) stamp = &d;
            if (d.text.rfind(reason_lead, 0) == 0) reason = d.text;
            if (d.text.rfind(advice_lead, 0) == 0) advice = d.text;
        }
        ASSERT_NE(stamp, nullptr) << state;
        if (mark != nullptr) {
            // On the bottom row, left of the time stamp.
            EXPECT_EQ(mark->box.Top, stamp->box.Top) << state;
            EXPECT_LT(mark->box.Right, stamp->box.Left) << state;
            EXPECT_EQ(reason, "") << state;
        } else {
            EXPECT_NE(reason, "") << state;
            EXPECT_NE(advice, "") << state;
        }
        // The window's first width holds the row; its least takes the rows of their own.
        if (client == 900) EXPECT_NE(mark, nullptr) << state;
        if (client == line->MinClientSize().cx) EXPECT_EQ(mark, nullptr) << state;
        audit(*line, state, true);
    }
    line->SetClientWidth(width);
    line->Hide();
    Application()->ProcessMessages();
}

// The stepped form: its 17.52 mm section meets its 92.49 um lines, a step past the step model's
// 100 : 1.
TEST_F(CanvasLayout, MicrostripStepsOutsideTheStepModelAreMarkedAtEveryWidth) {
    model_mark_at_every_width("Stepped Impedance",
                              "WARNING: A Step of W1/W2 189.5 Is Outside the Step Model (W1/W2 up to 100)", "A Step of ",
                              "Recommend: Set Min Width to ");
}

// The stub form: its 92.49 um lines (W/h 0.0578) meet its stubs, outside the junction models'
// W/h 0.2 to 6.
TEST_F(CanvasLayout, MicrostripJunctionsOutsideTheJunctionModelAreMarkedAtEveryWidth) {
    model_mark_at_every_width("Lumped Translation",
                              "WARNING: A Junction's Line of W/h 0.0578 Is Outside the Junction Model (W/h 0.2 to 6)",
                              "A Junction's ", "Recommend: Take the Drawn");
}

// Every active topology as a low pass and as a band pass.
TEST_F(CanvasLayout, EveryActiveTopology) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Active"));
    int windows = 0;
    for (const char* cls : {"Low Pass", "Band Pass"}) {
        ASSERT_TRUE(click(Main->HiLoPass, cls));
        for (const std::string& topology : Main->ActType->Items()->items()) {
            if (!click(Main->ActType, topology)) continue;
            press(Main->DrawActive);
            TCirAct* w = first_visible(Main->CirActWindows);
            if (w == nullptr) continue;
            ++windows;
            audit(*w, std::string(cls) + " " + topology, true);
            w->Hide();
            Application()->ProcessMessages();
        }
    }
    EXPECT_GE(windows, 12);
}

// The frequency response and the S parameters at their default width, narrower and at their
// least width, each as a Cartesian graph, a polar and a Smith chart: the centred caption moves
// clear of the chart-kind boxes on its row, and the strip's boxes stay inside the window. The
// traces' own labels sit on the grid, so lines are not looked at here.
TEST_F(CanvasLayout, FrequencyResponseAtItsWidths) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    press(Main->FreqI);
    press(Main->ReflS);
    ASSERT_TRUE(Main->ContFreqWindow);
    ASSERT_TRUE(Main->SParamWindow);
    for (TFreqGraf* w : {Main->ContFreqWindow.get(), Main->SParamWindow.get()}) {
        const int width = w->ClientWidth();
        const int least = w->MinClientSize().cx;
        // The least width lets every box of the strip show ("Deg" ends at the right edge).
        EXPECT_GT(least, 500) << w->Name();
        EXPECT_LT(least, width) << w->Name();
        for (TCheckBox* kind : {w->cart, w->polar, w->smith}) {
            kind->SetChecked(true);
            Application()->ProcessMessages();
            for (const int client : {width, (width + least) / 2, least}) {
                w->SetClientWidth(client);
                Application()->ProcessMessages();
                const std::string state = w->Name() + " " + kind->Caption() + " " + std::to_string(client) + " wide";
                audit(*w, state, false, false);
                for (TControl* c : std::initializer_list<TControl*>{w->Base, w->mag, w->phase, w->delay, w->dB, w->Deg,
                                                                    w->smith, w->polar, w->cart, w->Zgrid, w->Ygrid})
                    if (c->Visible()) {
                        EXPECT_LE(c->Left() + c->Width(), client) << state << ": " << c->Name();
                    }
            }
            w->SetClientWidth(width);
            Application()->ProcessMessages();
        }
    }
}

// The distributed window at the sizes a user gives it: its least size, its least height at its
// default width and at a wide one, its least width tall, and a tall wide one, with "Fit" off and on, for the default low pass and a
// band pass whose quarter-wave stubs stand tall: the substrate header and the stubs' labels keep
// below the filter summary (a fitted drawing is scaled to the height as well as the width), and
// nothing else overlaps.
TEST_F(CanvasLayout, DistributedWindowAtItsSmallestAndLargestSizes) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Distrib"));
    // A warning row that fits beside a narrow stamp wraps into rows of its own beside a wide one
    // (the band pass's narrow line at the least width). The second round's low pass has the
    // band pass's entries.
    for (const auto& [stamp, stamp_name] : std::vector<std::pair<std::time_t, std::string>>{
             {stamps_.widest, ""}, {stamps_.narrowest, " (narrowest stamp)"}}) {
        pinned_time = stamp;
        for (const bool band : {false, true}) {
            ASSERT_TRUE(click(Main->HiLoPass, band ? "Band Pass" : "Low Pass"));
            if (band) layout_audit::choose_realisable_distributed_band_pass();
            press(Main->DrawTrans);
            TCirTline* line = first_visible(Main->CirTlineWindows);
            ASSERT_NE(line, nullptr);
            EXPECT_STREQ(line->trn().timestamp, transfer_time_stamp(stamp).c_str());
            const int least = std::max(line->MinClientSize().cy, 430);
            EXPECT_EQ(line->MinClientSize().cy, 430) << "the user sizes the window no lower";
            // No narrower than a lumped or active window: the tool row, the view checks and the
            // digits stand side by side.
            const int narrowest = std::max(line->MinClientSize().cx, 1);
            EXPECT_EQ(line->MinClientSize().cx, 560) << "the user sizes the window no narrower";
            const int width = line->ClientWidth();
            for (const bool fit : {false, true}) {
                line->Zoom->SetChecked(fit);
                Application()->ProcessMessages();
                for (const auto& [w, h] : std::vector<std::pair<int, int>>{
                         {narrowest, least}, {width, least}, {1500, least}, {narrowest, 900}, {1500, 900}}) {
                    line->SetClientWidth(w);
                    line->SetClientHeight(h);
                    Application()->ProcessMessages();
                    audit(*line,
                          std::string(band ? "band pass" : "low pass") + (fit ? " fitted " : " ") +
                              std::to_string(w) + " x " + std::to_string(h) + stamp_name,
                          true);
                }
            }
            line->Hide();
            Application()->ProcessMessages();
        }
    }
}

// The lumped and the active windows at the least size the user can give them (and at a large
// one): the digits row and part lists keep off the tool buttons and the schematic keeps off the
// title and the time stamp, for a low pass and a band pass of each kind.
TEST_F(CanvasLayout, LumpedAndActiveWindowsAtTheirLeastSize) {
    ModalScript notices;
    const auto at_sizes = [this](TCustomForm& w, const std::string& state) {
        EXPECT_EQ(w.MinClientSize().cx, 560) << state;
        EXPECT_EQ(w.MinClientSize().cy, 420) << state;
        const int width = w.ClientWidth(), height = w.ClientHeight();
        for (const auto& [cw, ch] : std::vector<std::pair<int, int>>{{560, 420}, {1500, 900}}) {
            w.SetClientWidth(cw);
            w.SetClientHeight(ch);
            Application()->ProcessMessages();
            audit(w, state + " " + std::to_string(cw) + " x " + std::to_string(ch), true);
        }
        w.SetClientWidth(width);
        w.SetClientHeight(height);
        w.Hide();
        Application()->ProcessMessages();
    };
    for (const char* cls : {"Low Pass", "Band Pass"}) {
        ASSERT_TRUE(click(Main->FilImp, "Lumped"));
        ASSERT_TRUE(click(Main->HiLoPass, cls));
        press(Main->DrawCircuit);
        TCirDraw* lumped = first_visible(Main->CirDrawWindows);
        ASSERT_NE(lumped, nullptr) << cls;
        at_sizes(*lumped, std::string("lumped ") + cls);
        ASSERT_TRUE(click(Main->FilImp, "Active"));
        for (const char* topology : {"Thomas 1", "MFB"}) {
            if (!click(Main->ActType, topology)) continue;
            press(Main->DrawActive);
            TCirAct* active = first_visible(Main->CirActWindows);
            ASSERT_NE(active, nullptr) << cls << " " << topology;
            at_sizes(*active, std::string(cls) + " " + topology);
        }
    }
}

// The continuous frequency and time responses at the least height the user can give them (and
// the least width of the time response): the numbers of the value axes and the caption and foot
// rows stay apart.
TEST_F(CanvasLayout, ResponseWindowsAtTheirLeastSize) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    press(Main->FreqS);
    press(Main->TimeS);
    ASSERT_TRUE(Main->ContFreqWindow);
    ASSERT_TRUE(Main->ContTimeWindow);
    for (TCustomForm* w : {static_cast<TCustomForm*>(Main->ContFreqWindow.get()),
                           static_cast<TCustomForm*>(Main->ContTimeWindow.get())}) {
        const TSize least = w->MinClientSize();
        EXPECT_EQ(least.cy, 300) << w->Name();
        EXPECT_GE(least.cx, 560) << w->Name();
        w->SetClientWidth(least.cx);
        w->SetClientHeight(least.cy);
        Application()->ProcessMessages();
        audit(*w, w->Name() + " " + std::to_string(least.cx) + " x " + std::to_string(least.cy), false, false);
    }
}

}  // namespace canvas_layout_audit_test_file

namespace canvas_layout_audit_test_file {

// The windows that had no least size of their own before: the s-plane and z-plane, the s- and
// z-domain transfer functions, the S parameters as a polar and a Smith chart at the least height,
// and the three switched-capacitor windows. Each is asked for a tiny client area and stops at its
// least size (no smaller than its contents ask), where its canvas and its controls are audited,
// and again at a large size: no text over another or cut off, no control over a text or another
// (the transfer functions and the schematics scroll sideways; a schematic's lines are looked at
// too).
class LeastSizes : public CanvasLayout {
protected:
    void at_least_and_large(TCustomForm& w, const std::string& state, int least_width, int least_height,
                            bool scrolls = false, bool lines = false) {
        const TSize least = w.MinClientSize();
        EXPECT_GE(least.cx, least_width) << state;
        EXPECT_GE(least.cy, least_height) << state;
        for (const auto& [cw, ch] : std::vector<std::pair<int, int>>{{std::max<int>(least.cx, 1), std::max<int>(least.cy, 1)},
                                                                      {1500, 900}}) {
            w.SetClientWidth(cw);
            w.SetClientHeight(ch);
            Application()->ProcessMessages();
            const std::string at = state + " " + std::to_string(cw) + " x " + std::to_string(ch);
            audit(w, at, scrolls, lines);
            for (const std::string& f : audit_layout(w, layout_audit::circuit_window_exceptions(),
                                                     covered_controls::reported))
                found_.emplace(layout_audit::without_place(f), at + " (controls)");
        }
    }
};

TEST_F(LeastSizes, TransferFunctionAndPoleZeroWindows) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    press(Main->Sdomain);
    ASSERT_TRUE(GSfunc);
    at_least_and_large(*GSfunc.get(), "s transfer function", 300, 300, true);
    press(Main->Iplane);
    ASSERT_TRUE(GSplane);
    at_least_and_large(*GSplane.get(), "s-plane", 300, 300);
    ASSERT_TRUE(click(Main->FilImp, "Digital"));
    ASSERT_TRUE(click(Main->HiLoPass, "Band Pass"));
    press(Main->Zdomain);
    ASSERT_TRUE(GZfunc);
    at_least_and_large(*GZfunc.get(), "z transfer function", 300, 300, true);
    press(Main->Zplane);
    ASSERT_TRUE(GZplane);
    at_least_and_large(*GZplane.get(), "z-plane", 300, 300);
}

TEST_F(LeastSizes, SParametersAsPolarAndSmithCharts) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    press(Main->ReflS);
    ASSERT_TRUE(Main->SParamWindow);
    TFreqGraf* w = Main->SParamWindow.get();
    for (TCheckBox* kind : {w->polar, w->smith, w->cart}) {
        kind->SetChecked(true);
        Application()->ProcessMessages();
        at_least_and_large(*w, "S parameters " + kind->Caption(), 500, 300);
    }
}

// A Smith or polar chart at the least size, at the size it opens with, wide and short, and
// narrow and tall: no line or circle it draws crosses the edge of a rectangle drawn on the page
// (the chart takes 20 pixels below the plot area, so a frame around that area cut through its
// lower part), everything stays in the client area, and the chart lies between the page title
// above it and the x-axis title below it.
TEST_F(LeastSizes, ChartsStayInsideTheirPage) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    press(Main->ReflS);
    ASSERT_TRUE(Main->SParamWindow);
    TFreqGraf* w = Main->SParamWindow.get();
    const int opened_width = w->ClientWidth(), opened_height = w->ClientHeight();
    for (TCheckBox* kind : {w->polar, w->smith}) {
        kind->SetChecked(true);
        Application()->ProcessMessages();
        const TSize least = w->MinClientSize();
        const std::pair<int, int> sizes[] = {
            {least.cx, least.cy}, {opened_width, opened_height}, {1500, least.cy}, {least.cx, 900}, {1500, 900}};
        for (const auto& [cw, ch] : sizes) {
            w->SetClientWidth(cw);
            w->SetClientHeight(ch);
            Application()->ProcessMessages();
            const std::string at = kind->Caption() + " " + std::to_string(w->ClientWidth()) + " x " +
                                   std::to_string(w->ClientHeight());
            const std::vector<CanvasCall> calls = canvas_audit::painted(*w);
            // The chart's strokes: circles (arcs) and line segments. The grid's pen is that of
            // its longest horizontal line (the axis of a Smith chart, the 0/180 spokes of a polar
            // one); the rim is the box of the grid's strokes.
            std::vector<std::pair<TPoint, TPoint>> segments;
            std::vector<TRect> frames;
            TRect rim{0, 0, 0, 0};
            TColor grid = clBlack;
            int axis = 0;
            for (const CanvasCall& c : calls) {
                if (c.op == CanvasOp::LineTo && c.from != c.to) {
                    segments.emplace_back(c.from, c.to);
                    if (c.from.Y == c.to.Y && std::abs(c.to.X - c.from.X) > axis) {
                        axis = std::abs(c.to.X - c.from.X);
                        grid = c.pen.color;
                    }
                }
                if (c.op == CanvasOp::Rectangle && !(c.box.Left <= 0 && c.box.Top <= 0 && c.box.Right >= w->ClientWidth() &&
                                                     c.box.Bottom >= w->ClientHeight()))
                    frames.push_back(c.box);
            }
            bool any = false;
            const auto take = [&](const TRect& b) {
                rim = any ? TRect{std::min(rim.Left, b.Left), std::min(rim.Top, b.Top), std::max(rim.Right, b.Right),
                                  std::max(rim.Bottom, b.Bottom)}
                          : b;
                any = true;
            };
            for (const CanvasCall& c : calls) {
                if (c.op == CanvasOp::Arc) take(c.box);
                if (c.op == CanvasOp::LineTo && c.from != c.to && c.pen.color == grid)
                    take(TRect{std::min(c.from.X, c.to.X), std::min(c.from.Y, c.to.Y), std::max(c.from.X, c.to.X) + 1,
                               std::max(c.from.Y, c.to.Y) + 1});
            }
            ASSERT_TRUE(any && axis > 0) << at;
            // A chart as tall as it is wide, within a pixel or two of rounding.
            EXPECT_NEAR(rim.Width(), rim.Height(), 3) << at << ": the rim" << canvas_audit::place(rim);
            const auto inside = [](TPoint p, const TRect& r) {
                return p.X > r.Left && p.X < r.Right - 1 && p.Y > r.Top && p.Y < r.Bottom - 1;
            };
            const auto outside = [](TPoint p, const TRect& r) {
                return p.X < r.Left || p.X > r.Right - 1 || p.Y < r.Top || p.Y > r.Bottom - 1;
            };
            for (const TRect& f : frames) {
                for (const auto& [a, b] : segments)
                    EXPECT_FALSE((inside(a, f) && outside(b, f)) || (outside(a, f) && inside(b, f)))
                        << at << ": the line " << a.X << "," << a.Y << " - " << b.X << "," << b.Y
                        << " crosses the rectangle" << canvas_audit::place(f);
                const bool rim_within = rim.Left > f.Left && rim.Right < f.Right && rim.Top > f.Top && rim.Bottom < f.Bottom;
                const bool rim_apart = rim.Left >= f.Right || rim.Right <= f.Left || rim.Top >= f.Bottom || rim.Bottom <= f.Top;
                EXPECT_TRUE(rim_within || rim_apart) << at << ": the rim" << canvas_audit::place(rim)
                                                     << " crosses the rectangle" << canvas_audit::place(f);
            }
            const TRect client{0, 0, w->ClientWidth(), w->ClientHeight()};
            EXPECT_TRUE(rim.Left >= 0 && rim.Top >= 0 && rim.Right <= client.Right && rim.Bottom <= client.Bottom)
                << at << ": the rim" << canvas_audit::place(rim);
            int lowest = rim.Bottom, highest = rim.Top;
            for (const auto& [a, b] : segments) {
                lowest = std::max({lowest, a.Y, b.Y});
                highest = std::min({highest, a.Y, b.Y});
            }
            const auto texts = canvas_audit::texts_of(calls);
            const auto title = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "S Parameters"; });
            const auto x_title = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text.rfind("Frequency", 0) == 0; });
            ASSERT_NE(title, texts.end()) << at;
            ASSERT_NE(x_title, texts.end()) << at;
            EXPECT_LE(title->box.Bottom, highest) << at << ": the chart reaches the page title";
            EXPECT_LT(lowest, x_title->box.Top) << at << ": the chart reaches \"" << x_title->text << "\"";
        }
    }
}

TEST_F(LeastSizes, SwitchedCapacitorWindows) {
    ModalScript notices;
    for (const char* cls : {"Low Pass", "Band Pass"}) {
        ASSERT_TRUE(click(Main->HiLoPass, cls));
        ASSERT_TRUE(click(Main->FilImp, "SwCap"));
        int windows = 0;
        for (const std::string& topology : Main->SwitchType->Items()->items()) {
            if (!click(Main->SwitchType, topology)) continue;
            press(Main->DrawSwitch);
            TCirAct* w = first_visible(Main->CirActWindows);
            if (w == nullptr) continue;
            ++windows;
            at_least_and_large(*w, std::string(cls) + " " + w->Caption(), 560, 420, true, true);
            w->Hide();
            Application()->ProcessMessages();
        }
        EXPECT_GE(windows, 2) << cls;
    }
}

}  // namespace canvas_layout_audit_test_file
