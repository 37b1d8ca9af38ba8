// Save → open → save of every kind of result window, as a user makes them: the designs are set on
// the main window's controls, synthesised with its commands, and the windows' own options
// (annotation, "Q"/"Res", digits, "Fit", "Balance", a frozen copy, embedded or floating) set
// with their own controls. The second save gives the same bytes as the first, and every window
// shows the same texts as before (caption, the texts of its controls and every text it paints).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "platform/canvas_recording.h"
#include "platform/controls.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/design_file_commands.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/graphs/pole_zero_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"

namespace design_round_trip_test_file {

namespace {

using calvera::ui::current_design_text;

void choose(const char* list, const char* item) {
    auto* g = main_window_control<TRadioGroup>(list);
    if (g == nullptr) return;
    const int i = g->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << list << " has no " << item;
    g->SetItemIndex(i);
    Application()->ProcessMessages();
}
void text(const char* edit, const char* value) {
    if (auto* e = main_window_control<TControl>(edit)) e->SetText(value);
}
void click(const char* button) {
    if (auto* b = main_window_control<TButton>(button)) b->Click();
    Application()->ProcessMessages();
}

// The lines of `a` that `b` lacks and the other way round, for a readable failure.
std::string difference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb, out;
    int n = 0, shown = 0;
    while (shown < 12) {
        const bool more_a = static_cast<bool>(std::getline(ia, la));
        const bool more_b = static_cast<bool>(std::getline(ib, lb));
        if (!more_a && !more_b) break;
        ++n;
        if (!more_a) la = "<none>";
        if (!more_b) lb = "<none>";
        if (la != lb) {
            out += "line " + std::to_string(n) + ": " + la + "  |  " + lb + "\n";
            ++shown;
        }
    }
    return out;
}

// What a control shows, for the controls that show something.
void control_texts(const TControl& c, const std::string& path, std::vector<std::string>& out) {
    if (!c.Visible()) return;
    const std::string name = path + "/" + c.Name();
    if (auto* e = dynamic_cast<const TCustomEdit*>(&c)) out.push_back(name + " text " + e->Text());
    if (auto* l = dynamic_cast<const TLabel*>(&c)) out.push_back(name + " caption " + l->Caption());
    if (auto* b = dynamic_cast<const TCheckBox*>(&c)) out.push_back(name + " checked " + std::to_string(b->Checked()));
    if (auto* r = dynamic_cast<const TRadioButton*>(&c))
        out.push_back(name + " checked " + std::to_string(r->Checked()));
    if (auto* g = dynamic_cast<const TRadioGroup*>(&c)) out.push_back(name + " item " + std::to_string(g->ItemIndex()));
    if (auto* b = dynamic_cast<const TComboBox*>(&c)) out.push_back(name + " text " + b->Text());
    if (auto* w = dynamic_cast<const TWinControl*>(&c))
        for (int i = 0; i < w->ControlCount(); ++i)
            if (const TControl* child = w->Controls(i)) control_texts(*child, name, out);
}

// Every text a form paints (its OnPaint on a recording canvas), in order.
std::vector<std::string> painted_texts(TCustomForm& form) {
    std::vector<std::string> out;
    if (!form.OnPaint) return out;
    auto surface = std::make_shared<RecordingSurface>(form.ClientWidth(), form.ClientHeight());
    TCanvasHandle kept = form.Canvas()->Handle();
    form.Canvas()->SetHandle(surface);
    form.OnPaint(&form);
    form.Canvas()->SetHandle(kept);
    for (const CanvasCall& call : surface->of(CanvasOp::TextOut)) out.push_back(call.text);
    return out;
}

// The result and analysis windows on screen, by a name that tells them apart.
std::vector<std::pair<std::string, TCustomForm*>> shown_windows() {
    std::vector<std::pair<std::string, TCustomForm*>> out;
    const auto add = [&out](const std::string& name, TCustomForm* f) {
        if (f != nullptr && f->Visible()) out.emplace_back(name, f);
    };
    for (std::size_t i = 0; i < Main->CirDrawWindows.size(); ++i) add("lumped " + std::to_string(i), Main->CirDrawWindows[i].get());
    for (std::size_t i = 0; i < Main->CirTlineWindows.size(); ++i) add("line " + std::to_string(i), Main->CirTlineWindows[i].get());
    for (std::size_t i = 0; i < Main->CirActWindows.size(); ++i) add("active " + std::to_string(i), Main->CirActWindows[i].get());
    add("G(s)", GSfunc.get());
    add("G(z)", GZfunc.get());
    add("s-plane", GSplane.get());
    add("z-plane", GZplane.get());
    return out;
}

// What every window on screen shows: its caption, place, its controls' texts and its painted texts.
std::map<std::string, std::vector<std::string>> shown_texts() {
    Application()->ProcessMessages();
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& [name, form] : shown_windows()) {
        std::vector<std::string>& t = out[name];
        t.push_back("caption " + form->Caption());
        t.push_back("place " + std::to_string(form->Left()) + "," + std::to_string(form->Top()) + " " +
                    std::to_string(form->Width()) + "x" + std::to_string(form->Height()));
        for (int i = 0; i < form->ControlCount(); ++i)
            if (const TControl* c = form->Controls(i)) control_texts(*c, "", t);
        for (const std::string& p : painted_texts(*form)) t.push_back("paints " + p);
    }
    // The one-page design panel, when it is shown.
    if (vanter_mode && Main->MainBasic != nullptr && Main->MainBasic->Visible()) control_texts(*Main->MainBasic, "", out["panel"]);
    return out;
}

std::string first_difference(const std::map<std::string, std::vector<std::string>>& a,
                             const std::map<std::string, std::vector<std::string>>& b) {
    for (const auto& [name, texts] : a) {
        const auto it = b.find(name);
        if (it == b.end()) return name + ": not shown after opening";
        for (std::size_t i = 0; i < std::max(texts.size(), it->second.size()); ++i) {
            const std::string x = i < texts.size() ? texts[i] : "<none>";
            const std::string y = i < it->second.size() ? it->second[i] : "<none>";
            if (x != y) return name + ": '" + x + "' before, '" + y + "' after";
        }
    }
    for (const auto& [name, texts] : b)
        if (!a.count(name)) return name + ": shown only after opening";
    return {};
}

struct window_options {
    bool annotate = false;
    bool resistances = false;  // "Res" instead of "Q"
    const char* digits = nullptr;
    bool fit = false;
    bool balance = false;
    bool freeze = false;
};

// The options set with the window's own controls, as a user sets them: the annotation box
// filled and closed with "OK", the "Res" button, the digits, "Fit", "Balance", "Freeze".
void set_options(TButton* annote, TEdit* line1, TEdit* line2, TButton* ok, TRadioButton* resistances, TEdit* digits,
                 TCheckBox* fit, TCheckBox* balance, TButton* freeze, const window_options& o) {
    if (o.annotate) {
        annote->Click();
        line1->SetText("Trial note one");
        line2->SetText("and its second line");
        ok->Click();
    }
    if (o.resistances && resistances->Visible()) resistances->Click();
    if (o.digits) digits->SetText(o.digits);
    if (o.fit) fit->SetChecked(true);
    if (o.balance && balance != nullptr && balance->Visible()) balance->SetChecked(true);
    if (o.freeze) freeze->Click();
    Application()->ProcessMessages();
}
void set_options(TCirDraw& w, const window_options& o) {
    set_options(w.Annote, w.Annote1, w.Annote2, w.OKannote, w.Dispr, w.SigDig, w.Zoom, w.Balance, w.Freeze, o);
}
void set_options(TCirTline& w, const window_options& o) {
    set_options(w.Annote, w.Annote1, w.Annote2, w.OKannote, w.Dispr, w.SigDig, w.Zoom, w.Balance, w.Freeze, o);
}
void set_options(TCirAct& w, const window_options& o) {
    set_options(w.Annotate, w.Annote1, w.Annote2, w.OKannote, w.Dispr, w.SigDig, w.Zoom, nullptr, w.Save, o);
}

class DesignRoundTripTest : public ShownMainWindowTest {
protected:
    void TearDown() override {
        if (embedded_windows) Main->FloatingWindows1Click(nullptr);
        clear_frozen_graph_limits();
        // The cascade and parallel rows choose the program-wide form of the transfer-function
        // windows; the next test of this binary starts from the standard form again.
        continuous_form_choice = discrete_form_code = 1;
        ShownMainWindowTest::TearDown();
    }
};

struct kind {
    const char* name;
    std::function<void()> make;
};

void lossy_lumped_butterworth() {
    choose("FilImp", "Lumped");
    choose("FilType", "Butterworth");
    text("Order", "5");
    text("F1", "1e6");
    Main->Qcomp->SetChecked(true);
    text("Lqdef", "80");
    text("Cqdef", "400");
    click("DrawCircuit");
}

// A distributed band pass of one of the coupled-line topologies, with its window's options.
void distributed_coupled_band_pass(const char* topology_name, const char* order, const window_options& o) {
    choose("FilImp", "Distrib");
    choose("HiLoPass", "Band Pass");
    text("Order", order);
    auto* topology = main_window_control<TComboBox>("ETDistribTop");
    ASSERT_NE(topology, nullptr);
    const int item = topology->Items()->IndexOf(topology_name);
    ASSERT_GE(item, 0) << topology_name;
    topology->SetItemIndex(item);
    Main->ETDistribTopChange(topology);
    click("DrawTrans");
    TCirTline* w = Main->CirTlineWindows[1].get();
    ASSERT_NE(w, nullptr) << topology_name << " drew no window";
    set_options(*w, o);
}

TEST_F(DesignRoundTripTest, EveryWindowKindSavesOpensAndSavesTheSameBytesAndShowsTheSame) {
    const window_options all{true, true, "6", true, true, false};
    const kind kinds[] = {
        {"lumped, floating, annotated, Res, 6 digits, fit, balance",
         [&] {
             lossy_lumped_butterworth();
             TCirDraw* w = Main->CirDrawWindows[1].get();
             ASSERT_NE(w, nullptr);
             set_options(*w, all);
         }},
        {"lumped, embedded, annotated, with a frozen copy",
         [&] {
             Main->EmbeddedWindows1Click(nullptr);
             lossy_lumped_butterworth();
             TCirDraw* w = Main->CirDrawWindows[1].get();
             ASSERT_NE(w, nullptr);
             set_options(*w, {true, false, nullptr, false, false, true});
         }},
        {"distributed",
         [&] {
             choose("FilImp", "Distrib");
             text("Order", "5");
             click("DrawTrans");
             TCirTline* w = Main->CirTlineWindows[1].get();
             ASSERT_NE(w, nullptr);
             set_options(*w, {true, true, "5", true, false, true});
         }},
        {"lumped Chebyshev band pass (coupled-resonator forms laid out again), Res, frozen copy",
         [&] {
             choose("FilImp", "Lumped");
             choose("FilType", "Chebyshev I");
             choose("HiLoPass", "Band Pass");
             text("Order", "4");
             text("F1", "1e7");
             text("F2", "2e6");
             click("DrawCircuit");
             TCirDraw* w = Main->CirDrawWindows[1].get();
             ASSERT_NE(w, nullptr);
             set_options(*w, {true, true, "5", false, false, true});
         }},
        {"distributed hairpin band pass on microstrip (coupled sections with widths and gaps)",
         [&] {
             choose("FilImp", "Distrib");
             choose("HiLoPass", "Band Pass");
             choose("FilType", "Butterworth");
             choose("RadHz", "Hertz");
             choose("BWcorners", "Center Freq");
             text("Order", "3");
             text("F1", "1 GHz");
             text("F2", "200 MHz");
             choose("PhysType", "Microstrip");
             Main->RefreshControls();
             auto* topology = main_window_control<TComboBox>("ETDistribTop");
             ASSERT_NE(topology, nullptr);
             const int hairpin = topology->Items()->IndexOf("Hairpin");
             ASSERT_GE(hairpin, 0);
             topology->SetItemIndex(hairpin);
             Main->ETDistribTopChange(topology);
             click("DrawTrans");
             TCirTline* w = Main->CirTlineWindows[1].get();
             ASSERT_NE(w, nullptr);
             set_options(*w, {true, false, "6", false, false, false});
         }},
        {"distributed edge-coupled band pass",
         [&] { distributed_coupled_band_pass("Parallel Edge Coupled", "4", {true, true, "5", true, false, false}); }},
        {"distributed interdigital band pass",
         [&] { distributed_coupled_band_pass("Interdigital", "5", {false, false, nullptr, false, false, true}); }},
        {"active",
         [&] {
             choose("FilImp", "Active");
             text("Order", "6");
             click("DrawActive");
             for (TRef<TCirAct>& r : Main->CirActWindows)
                 if (TCirAct* w = r.get(); w && w->Visible()) set_options(*w, {true, true, "5", true, false, true});
         }},
        {"switched capacitor",
         [&] {
             choose("FilImp", "SwCap");
             click("DrawSwitch");
             for (TRef<TCirAct>& r : Main->CirActWindows)
                 if (TCirAct* w = r.get(); w && w->Visible()) set_options(*w, {true, false, "7", false, false, false});
         }},
        {"G(s) in cascade form, 7 digits, fit; the s-plane polar and square",
         [&] {
             choose("FilType", "Chebyshev I");
             click("Sdomain");
             ASSERT_NE(GSfunc.get(), nullptr);
             GSfunc->Casc->Click();
             GSfunc->SigDig->SetText("7");
             GSfunc->Zoom->SetChecked(true);
             click("Splane");
             ASSERT_NE(GSplane.get(), nullptr);
             GSplane->Polar->SetChecked(true);
             GSplane->Square->SetChecked(true);
             Application()->ProcessMessages();
         }},
        {"G(z) in parallel form, 8 digits; the z-plane, embedded",
         [&] {
             Main->EmbeddedWindows1Click(nullptr);
             choose("FilImp", "Digital");
             click("Zdomain");
             ASSERT_NE(GZfunc.get(), nullptr);
             if (GZfunc->Para->Visible()) GZfunc->Para->Click();
             GZfunc->SigDig->SetText("8");
             click("Zplane");
             ASSERT_NE(GZplane.get(), nullptr);
             Application()->ProcessMessages();
         }},
        {"the design panel's lumped elliptic low pass",
         [&] {
             Main->VanterPanel->Click();
             ASSERT_EQ(vanter_mode, 1);
             Main->MainBasic->BaseLumped->Click();
             Main->MainBasic->LoPas_But->Click();
             Main->MainBasic->Elliptic_Basic->Click();
             Application()->ProcessMessages();
         }},
        // Last, so that the open load reaches no other row.
        // A load typed past a double's range is the open load (source x 1e15), held finite.
        {"G(s) of a design with an open load (a load typed past a double's range)",
         [&] {
             choose("FilType", "Bessel");
             text("LoadResistor", "1e999");
             click("Sdomain");
             ASSERT_NE(GSfunc.get(), nullptr);
             ASSERT_EQ(rlvalue, 50 * 1e15);
             Application()->ProcessMessages();
         }},
    };
    for (const kind& k : kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_NO_FATAL_FAILURE(k.make());
        const std::string saved = current_design_text(*Main);
        const auto before = shown_texts();
        ASSERT_FALSE(before.empty());
        Main->CloseResultWindows();
        ASSERT_TRUE(Main->read_filter_file(saved)) << Main->design_read_refusal;
        const std::string again = current_design_text(*Main);
        EXPECT_TRUE(again == saved) << difference(saved, again);
        EXPECT_EQ(first_difference(before, shown_texts()), "");
        Main->CloseResultWindows();
        if (embedded_windows) Main->FloatingWindows1Click(nullptr);
        if (vanter_mode) Main->VanterPanel->Click();
        // The next kind starts from the start-up design.
        ASSERT_TRUE(Main->read_filter_file(current_design_text(*Main)));
        choose("FilImp", "Lumped");
    }
}

// A previous design on screen: a ninth-order lumped Chebyshev with its windows.
void previous_design() {
    choose("FilImp", "Lumped");
    choose("FilType", "Chebyshev I");
    text("Order", "9");
    text("Ripple", "0.3");
    text("F1", "2.5e6");
    click("DrawCircuit");
}

// A file cut anywhere opens whole or is refused with the design on screen as it was: cut at
// every line end of three saved designs and at 50 byte offsets of each.
TEST_F(DesignRoundTripTest, ACutFileOpensWholeOrIsRefusedAndLeavesTheDesignAsItWas) {
    const kind samples[] = {
        {"lumped windows", [] { lossy_lumped_butterworth(); }},
        {"distributed windows",
         [] {
             choose("FilImp", "Distrib");
             text("Order", "5");
             click("DrawTrans");
         }},
        {"active window and G(s)",
         [] {
             choose("FilImp", "Active");
             text("Order", "4");
             click("DrawActive");
             click("Sdomain");
         }},
    };
    std::uint32_t random = 12345;
    const auto next = [&random] { return random = random * 1664525u + 1013904223u; };
    for (const kind& k : samples) {
        SCOPED_TRACE(k.name);
        ASSERT_NO_FATAL_FAILURE(k.make());
        const std::string whole = current_design_text(*Main);
        Main->CloseResultWindows();
        ASSERT_NO_FATAL_FAILURE(previous_design());
        std::string previous = current_design_text(*Main);
        const std::size_t windows = shown_windows().size();
        ASSERT_GT(windows, 0u);
        std::vector<std::size_t> cuts;
        for (std::size_t at = whole.find('\n'); at != std::string::npos; at = whole.find('\n', at + 1)) cuts.push_back(at + 1);
        for (int i = 0; i < 50; ++i) cuts.push_back(next() % whole.size());
        int opened = 0;
        for (const std::size_t cut : cuts) {
            SCOPED_TRACE("cut at byte " + std::to_string(cut) + " of " + std::to_string(whole.size()));
            const std::string part = whole.substr(0, cut);
            if (Main->read_filter_file(part)) {
                // Whole: the design the file holds, every line of it.
                ++opened;
                const std::string read = current_design_text(*Main);
                EXPECT_GE(cut + 2, whole.size()) << "a part of the file opened";
                EXPECT_TRUE(read == whole) << difference(whole, read);
                Main->CloseResultWindows();
                // The previous design again, synthesised anew (its time stamps are of now).
                ASSERT_NO_FATAL_FAILURE(previous_design());
                previous = current_design_text(*Main);
                continue;
            }
            EXPECT_FALSE(Main->design_read_refusal.empty());
            // Refused: nothing of the design on screen changed (the text every save writes of it,
            // and its windows).
            const std::string now = current_design_text(*Main);
            ASSERT_TRUE(now == previous) << difference(previous, now);
            ASSERT_EQ(shown_windows().size(), windows);
        }
        // The whole file opens; a cut inside its end line after "ENDOFDATA=" is the whole design too.
        EXPECT_GE(opened, 1);
        EXPECT_TRUE(Main->read_filter_file(whole)) << Main->design_read_refusal;
        Main->CloseResultWindows();
        choose("FilImp", "Lumped");
    }
}

// A GIC ladder's low and high pass end in a buffer whose input and feedback are wires (zero
// resistors): the saved design opens again as it was saved.
TEST_F(DesignRoundTripTest, AGicLadderDesignSavedOpensAgain) {
    for (const char* cls : {"Low Pass", "High Pass"}) {
        SCOPED_TRACE(cls);
        choose("FilImp", "Active");
        choose("HiLoPass", cls);
        text("Order", "4");
        auto* topology = main_window_control<TRadioGroup>("ActType");
        ASSERT_NE(topology, nullptr);
        const int item = topology->Items()->IndexOf("GIC Ladder");
        ASSERT_GE(item, 0);
        topology->SetItemIndex(item);
        Application()->ProcessMessages();
        click("DrawActive");
        const std::string whole = current_design_text(*Main);
        ASSERT_NE(whole.find("\nFDNRactlfdnr=1\n"), std::string::npos) << "no GIC ladder drawn";
        Main->CloseResultWindows();
        ASSERT_TRUE(Main->read_filter_file(whole)) << Main->design_read_refusal;
        const std::string read = current_design_text(*Main);
        EXPECT_TRUE(read == whole) << difference(whole, read);
        Main->CloseResultWindows();
    }
}

}  // namespace

}  // namespace design_round_trip_test_file
