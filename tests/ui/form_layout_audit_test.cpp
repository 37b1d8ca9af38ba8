// The forms a user reaches from the main window after a design are readable as they open: the
// result windows of every kind ("Synthesize Filter" of each implementation, the responses, the
// transfer functions and the pole-zero plots, with their text, netlist, annotation and vectors
// boxes), the frozen copy of each ("Freeze"), the graph limits, the colour page, the options
// page, the stop-band zeros, the about box, the notice box, the Tavik export page and the Sonnet
// options. The layout audit runs on each with Qt's metrics (offscreen, 96 dpi): no two visible
// sibling controls overlap, nothing reaches out of its box, every caption fits its control and
// no acting control lies wholly under a sibling in front of it. Overlaps a form makes on purpose
// are listed with their reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "export/layout_fixtures.h"
#include "platform/controls_layout_audit.h"
#include "platform/controls_reading.h"
#include "platform/forms_modal.h"
#include "platform/handler_guard.h"
#include "ui/dialogs/about_page.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/circuit_windows/sonnet_options.h"
#include "ui/dialogs/colour_page.h"
#include "ui/dialogs/error_box.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/pole_zero_windows.h"
#include "ui/graphs/time_window.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/dialogs/limits_dialog.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/options_page.h"
#include "ui/host_export/orvex_page.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/dialogs/zeros_dialog.h"
#include "layout_audit_support.h"
#include "ui_test_support.h"

namespace {

// Overlaps the forms make on purpose, with the reason: the circuit windows' (their panel views
// share them) and the export page's.
const std::vector<LayoutException> form_exceptions = [] {
    std::vector<LayoutException> e = layout_audit::circuit_window_exceptions();
    e.push_back({"PanelMask", "*", "the one-pixel strip above everything in an MDI frame"});
    e.push_back({"UnionShapes", outside_parent,
                 "with no EM extraction chosen the Tavik page's EM box shrinks to its list and cuts off the "
                 "shape options below it, which apply only to an extraction"});
    return e;
}();

using layout_audit::first_visible;
using layout_audit::without_place;

class FormLayout : public ShownMainWindowTest {
protected:
    void TearDown() override {
        std::ostringstream fresh;
        for (const auto& [finding, form] : found_) fresh << finding << "   [" << form << "]\n";
        EXPECT_EQ(fresh.str(), "") << "findings over " << audited_ << " forms";
        ShownMainWindowTest::TearDown();
    }
    static bool click(TRadioGroup* group, const std::string& text) { return layout_audit::click(group, text); }
    static void press(TButton* b) {
        b->Click();
        Application()->ProcessMessages();
    }
    // Audits the form (or box) and files each finding under the state that shows it.
    void audit(const TWinControl& form, const std::string& state) {
        ASSERT_TRUE(form.Visible()) << state;
        ++audited_;
        for (const std::string& f : audit_layout(form, form_exceptions, covered_controls::reported)) {
            if (std::getenv("CALVERA_AUDIT_STATES")) std::printf("%s: %s\n", state.c_str(), f.c_str());
            found_.emplace(without_place(f), state);
        }
    }

    int audited_ = 0;
    std::map<std::string, std::string> found_;
};

// The lumped page: its circuit window with and without the netlist panel, the responses with
// their text tables, the S parameters, the transfer function and the s-plane.
TEST_F(FormLayout, LumpedResultWindows) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    press(Main->DrawCircuit);
    TCirDraw* circuit = first_visible(Main->CirDrawWindows);
    ASSERT_NE(circuit, nullptr);
    audit(*circuit, "Lumped Filter");
    press(circuit->NetList);
    audit(*circuit, "Lumped Filter / NetList");
    press(Main->FreqI);
    ASSERT_TRUE(Main->ContFreqWindow);
    audit(*Main->ContFreqWindow.get(), "frequency response");
    press(Main->ContFreqWindow->Text);
    audit(*Main->ContFreqWindow.get(), "frequency response / Text");
    press(Main->TimeI);
    ASSERT_TRUE(Main->ContTimeWindow);
    audit(*Main->ContTimeWindow.get(), "time response");
    press(Main->ContTimeWindow->Text);
    audit(*Main->ContTimeWindow.get(), "time response / Text");
    press(Main->ReflS);
    if (Main->SParamWindow) audit(*Main->SParamWindow.get(), "S parameters");
    press(Main->Sdomain);
    ASSERT_TRUE(GSfunc);
    audit(*GSfunc.get(), "transfer function");
    press(Main->Iplane);
    ASSERT_TRUE(GSplane);
    audit(*GSplane.get(), "s-plane");
}

// The distributed, active and switched-capacitor pages' circuit windows, and the digital page's
// transfer function, responses and z-plane.
TEST_F(FormLayout, LineActiveAndDigitalResultWindows) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Distrib"));
    press(Main->DrawTrans);
    TCirTline* line = first_visible(Main->CirTlineWindows);
    ASSERT_NE(line, nullptr);
    audit(*line, "Distributed Filter");
    press(line->NetList);
    audit(*line, "Distributed Filter / NetList");

    ASSERT_TRUE(click(Main->FilImp, "Active"));
    press(Main->DrawActive);
    TCirAct* active = first_visible(Main->CirActWindows);
    ASSERT_NE(active, nullptr);
    audit(*active, active->Caption());
    press(active->NetList);
    audit(*active, active->Caption() + " / NetList");
    active->Hide();

    ASSERT_TRUE(click(Main->FilImp, "SwCap"));
    press(Main->DrawSwitch);
    TCirAct* switched = first_visible(Main->CirActWindows);
    ASSERT_NE(switched, nullptr);
    audit(*switched, switched->Caption());

    ASSERT_TRUE(click(Main->FilImp, "Digital"));
    press(Main->Zdomain);
    ASSERT_TRUE(GZfunc);
    audit(*GZfunc.get(), "z transfer function");
    press(Main->FreqZ);
    ASSERT_TRUE(Main->DiscFreqWindow);
    audit(*Main->DiscFreqWindow.get(), "digital frequency response");
    press(Main->TimeZ);
    ASSERT_TRUE(Main->DiscTimeWindow);
    audit(*Main->DiscTimeWindow.get(), "digital time response");
    press(Main->Zplane);
    ASSERT_TRUE(GZplane);
    audit(*GZplane.get(), "z-plane");
}

// Every active topology's window, and the switched-capacitor parallel window, as "Synthesize
// Filter" opens them for a band pass (the GIC ladder's low/high choice and the leap frog's
// options show there).
TEST_F(FormLayout, EveryActiveTopologysWindow) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->HiLoPass, "Band Pass"));
    ASSERT_TRUE(click(Main->FilImp, "Active"));
    int windows = 0;
    for (const std::string& topology : Main->ActType->Items()->items()) {
        if (!click(Main->ActType, topology)) continue;
        press(Main->DrawActive);
        TCirAct* w = first_visible(Main->CirActWindows);
        if (w == nullptr) continue;  // a topology the design refuses shows its notice
        ++windows;
        audit(*w, w->Caption());
        w->Hide();
        Application()->ProcessMessages();
    }
    EXPECT_GE(windows, 6);
    ASSERT_TRUE(click(Main->FilImp, "SwCap"));
    ASSERT_TRUE(click(Main->SwitchType, "Parallel"));
    press(Main->DrawSwitch);
    TCirAct* parallel = first_visible(Main->CirActWindows);
    ASSERT_NE(parallel, nullptr);
    audit(*parallel, parallel->Caption());
}

// Every kind of window frozen into its copy ("Freeze"), as the copy opens and with the panels
// its buttons open: the circuit copies' netlist and annotation boxes, the responses' text
// tables, the transfer functions' vectors.
TEST_F(FormLayout, FrozenCopies) {
    ModalScript notices;
    const auto frozen = [this](auto& table, const std::string& state) {
        decltype(table[0].get()) copy = nullptr;
        for (auto& w : table)
            if (copy == nullptr && w && w->Visible()) copy = w.get();
        EXPECT_NE(copy, nullptr) << state;
        if (copy != nullptr) audit(*copy, state + " --FROZEN");
        return copy;
    };
    const auto panels = [this](TForm* w, const std::string& state, std::initializer_list<const char*> buttons) {
        for (const char* name : buttons) {
            auto* b = dynamic_cast<TButton*>(w->FindComponent(name));
            ASSERT_NE(b, nullptr) << state << " " << name;
            if (!b->Showing() || !b->Enabled()) continue;
            press(b);
            audit(*w, state + " / " + b->Caption());
            press(b);
        }
    };
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    press(Main->DrawCircuit);
    TCirDraw* circuit = first_visible(Main->CirDrawWindows);
    ASSERT_NE(circuit, nullptr);
    press(circuit->Freeze);
    if (auto* c = frozen(Main->FrozenCirDraw, "Lumped Filter"))
        panels(c, "frozen Lumped Filter", {"NetList", "Annote"});
    press(Main->FreqI);
    ASSERT_TRUE(Main->ContFreqWindow);
    press(Main->ContFreqWindow->Save);
    if (auto* c = frozen(Main->FrozenFreqGraf, "frequency response")) panels(c, "frozen frequency response", {"Text"});
    press(Main->TimeI);
    ASSERT_TRUE(Main->ContTimeWindow);
    press(Main->ContTimeWindow->Save);
    if (auto* c = frozen(Main->FrozenTimeGraf, "time response")) panels(c, "frozen time response", {"Text"});
    press(Main->Sdomain);
    ASSERT_TRUE(GSfunc);
    press(GSfunc->Save);
    if (auto* c = frozen(Main->FrozenGSfunc, "transfer function")) panels(c, "frozen transfer function", {"vector"});
    press(Main->Iplane);
    ASSERT_TRUE(GSplane);
    press(GSplane->Save);
    frozen(Main->FrozenGSplane, "s-plane");

    ASSERT_TRUE(click(Main->FilImp, "Distrib"));
    press(Main->DrawTrans);
    TCirTline* line = first_visible(Main->CirTlineWindows);
    ASSERT_NE(line, nullptr);
    press(line->Freeze);
    if (auto* c = frozen(Main->FrozenCirTline, "Distributed Filter"))
        panels(c, "frozen Distributed Filter", {"NetList", "Annote"});

    ASSERT_TRUE(click(Main->FilImp, "Active"));
    press(Main->DrawActive);
    TCirAct* active = first_visible(Main->CirActWindows);
    ASSERT_NE(active, nullptr);
    press(active->Save);
    if (auto* c = frozen(Main->FrozenCirAct, active->Caption()))
        panels(c, "frozen " + active->Caption(), {"NetList", "Annotate"});

    ASSERT_TRUE(click(Main->FilImp, "Digital"));
    press(Main->Zdomain);
    ASSERT_TRUE(GZfunc);
    press(GZfunc->Save);
    if (auto* c = frozen(Main->FrozenGZfunc, "z transfer function"))
        panels(c, "frozen z transfer function", {"vector"});
    press(Main->Zplane);
    ASSERT_TRUE(GZplane);
    press(GZplane->Save);
    frozen(Main->FrozenGZplane, "z-plane");
}

// The annotation box of each circuit window and the transfer functions' vectors, open.
TEST_F(FormLayout, AnnotationAndVectorBoxes) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    press(Main->DrawCircuit);
    TCirDraw* circuit = first_visible(Main->CirDrawWindows);
    ASSERT_NE(circuit, nullptr);
    press(circuit->Annote);
    ASSERT_TRUE(circuit->AnnoteBox->Visible());
    audit(*circuit, "Lumped Filter / Annote");
    ASSERT_TRUE(click(Main->FilImp, "Distrib"));
    press(Main->DrawTrans);
    TCirTline* line = first_visible(Main->CirTlineWindows);
    ASSERT_NE(line, nullptr);
    press(line->Annote);
    ASSERT_TRUE(line->AnnoteBox->Visible());
    audit(*line, "Distributed Filter / Annote");
    for (const char* implementation : {"Active", "SwCap"}) {
        ASSERT_TRUE(click(Main->FilImp, implementation));
        press(std::string(implementation) == "Active" ? Main->DrawActive : Main->DrawSwitch);
        TCirAct* w = first_visible(Main->CirActWindows);
        ASSERT_NE(w, nullptr);
        press(w->Annotate);
        ASSERT_TRUE(w->AnnoteBox->Visible());
        audit(*w, w->Caption() + " / Annote");
        w->Hide();
        Application()->ProcessMessages();
    }
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    press(Main->Sdomain);
    ASSERT_TRUE(GSfunc);
    press(GSfunc->vector);
    audit(*GSfunc.get(), "transfer function / Vec");
    ASSERT_TRUE(click(Main->FilImp, "Digital"));
    press(Main->Zdomain);
    ASSERT_TRUE(GZfunc);
    press(GZfunc->vector);
    audit(*GZfunc.get(), "z transfer function / Vec");
}

// A coupled-resonator band pass shows the distributed window's resonator box at the right edge:
// at every width the window is given (the design panel's hidden window is as narrow as its
// view), the open netlist panel stands beside that box or in front of all of it, and the
// annotation box ends before it, so that the box's controls stay in reach.
TEST_F(FormLayout, TheDistributedBoxesBesideTheResonatorBoxAtEveryWidth) {
    // The stub band pass has a strip too narrow to make; the advice the command would try the
    // page's changes for is not drawn beside the resonator box (DistributedDesigns tries them),
    // so the window's controls and drawing are the same without it.
    const byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Distrib"));
    ASSERT_TRUE(click(Main->HiLoPass, "Band Pass"));
    layout_audit::choose_realisable_distributed_band_pass();
    ASSERT_EQ(selected_text(Main->FilType), "Chebyshev I");
    Main->ETDistribTop->SetItemIndex(Main->ETDistribTop->Items()->IndexOf("Shunt Stub Resonators"));
    Main->ETSetAlias->SetChecked(true);
    Application()->ProcessMessages();
    Main->ETnull->SetText("2G");
    Application()->ProcessMessages();
    press(Main->DrawTrans);
    TCirTline* line = first_visible(Main->CirTlineWindows);
    ASSERT_NE(line, nullptr);
    for (const int width : {567, 700, 760, 892}) {
        line->SetClientWidth(width);
        Application()->ProcessMessages();
        line->Repaint();
        ASSERT_TRUE(line->ResBox->Visible()) << width;
        const std::string state = "Distributed Filter " + std::to_string(width) + " wide";
        audit(*line, state);
        press(line->NetList);
        ASSERT_TRUE(line->NetBox->Visible());
        const int net_right = line->NetBox->Left() + line->NetBox->Width();
        const bool beside = net_right <= line->ResBox->Left();
        const bool over_all =
            line->NetBox->Left() <= line->ResBox->Left() && net_right >= line->ResBox->Left() + line->ResBox->Width();
        EXPECT_TRUE(beside || over_all) << width << ": " << net_right << " against " << line->ResBox->Left();
        EXPECT_EQ(beside, width >= 892) << width;
        audit(*line, state + " / NetList");
        press(line->NetList);
        press(line->Annote);
        ASSERT_TRUE(line->AnnoteBox->Visible());
        EXPECT_LT(line->AnnoteBox->Left() + line->AnnoteBox->Width(), line->ResBox->Left()) << width;
        audit(*line, state + " / Annote");
        press(line->Annote);
    }
}

// The distributed window at the least size the user can give it, for the start-up low pass and
// for a band pass that shows its resonator box, with and without the netlist panel: its tool
// row's buttons, the view checks ("Layout View", "Other Info", "Resonator Translations") and the
// digits keep apart. Every circuit window has the same least width.
TEST_F(FormLayout, TheDistributedWindowAtItsLeastSize) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Distrib"));
    for (const bool band : {false, true}) {
        if (band) {
            ASSERT_TRUE(click(Main->HiLoPass, "Band Pass"));
            layout_audit::choose_realisable_distributed_band_pass();
            Main->ETDistribTop->SetItemIndex(Main->ETDistribTop->Items()->IndexOf("Shunt Stub Resonators"));
            Application()->ProcessMessages();
        }
        press(Main->DrawTrans);
        TCirTline* line = first_visible(Main->CirTlineWindows);
        ASSERT_NE(line, nullptr) << band;
        const TSize least = line->MinClientSize();
        EXPECT_EQ(least.cx, 560);
        EXPECT_EQ(least.cy, 430);
        line->SetClientWidth(std::max<int>(least.cx, 1));
        line->SetClientHeight(std::max<int>(least.cy, 1));
        Application()->ProcessMessages();
        line->Repaint();
        const std::string state = std::string(band ? "band pass" : "low pass") + " at its least size " +
                                  std::to_string(line->ClientWidth()) + " x " + std::to_string(line->ClientHeight());
        if (band) EXPECT_TRUE(line->ResBox->Visible()) << state;
        audit(*line, state);
        press(line->NetList);
        audit(*line, state + " / NetList");
        press(line->NetList);
        line->Hide();
        Application()->ProcessMessages();
    }
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    ASSERT_TRUE(click(Main->HiLoPass, "Low Pass"));
    press(Main->DrawCircuit);
    TCirDraw* lumped = first_visible(Main->CirDrawWindows);
    ASSERT_NE(lumped, nullptr);
    EXPECT_EQ(lumped->MinClientSize().cx, 560);
}

// The dialogs of the menus and of the graph windows.
TEST_F(FormLayout, Dialogs) {
    ModalScript script;
    press(Main->FreqI);
    ASSERT_TRUE(Main->ContFreqWindow);
    script.then([this](TCustomForm& f) {
        audit(f, "graph limits");
        f.Close();
    });
    press(Main->ContFreqWindow->limits);

    Main->ColorsM->Click();
    Application()->ProcessMessages();
    ASSERT_TRUE(ColorPage);
    audit(*ColorPage.get(), "colours");

    Main->OptionsPanelM->Click();
    Application()->ProcessMessages();
    ASSERT_TRUE(OptionsPage);
    audit(*OptionsPage.get(), "options");

    script.then([this](TCustomForm& f) {
        audit(f, "about");
        f.Close();
    });
    Main->AboutM->Click();
    Application()->ProcessMessages();

    script.then([this](TCustomForm& f) {
        audit(f, "stop-band zeros");
        f.Close();
    });
    press(Main->Zeros);
    if (AddZeros->Visible()) audit(*AddZeros, "stop-band zeros");

    // The notice box with a long two-line notice.
    script.then([this](TCustomForm& f) {
        audit(f, "notice");
        f.Close();
    });
    const std::string second = "Check Your Switch Rate and Try Again";
    show_notice_box("ERROR!", "Unable to Synthesize Desired Switched Capacitor Filter", &second);
    Application()->ProcessMessages();
}

// The Tavik export page of each kind of circuit window, and the Sonnet options of a line window.
TEST_F(FormLayout, ExportPages) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Lumped"));
    press(Main->DrawCircuit);
    TCirDraw* circuit = first_visible(Main->CirDrawWindows);
    ASSERT_NE(circuit, nullptr);
    for (const int mode : {1, 2, 3}) {
        auto* page = CreateForm<TOrvexpage>(circuit);
        page->export_mode = mode;
        page->lumped_number = 1;
        transline line;
        if (mode == 2) {
            page->window_lines = {&line, &line, &line};
            page->TavikEMBox->SetVisible(true);
        }
        if (mode == 3) page->no_sparams = true;
        page->Show();
        page->TavikrectClick(nullptr);
        Application()->ProcessMessages();
        audit(*page, "Tavik page, mode " + std::to_string(mode));
        delete page;
    }
    const auto line = layout_fixtures::stub_band_pass();
    TRef<TSonnetOptions> sonnet;
    show_sonnet_options(sonnet, Main, *line);
    ASSERT_TRUE(sonnet);
    Application()->ProcessMessages();
    audit(*sonnet.get(), "Sonnet options");
}

}  // namespace
