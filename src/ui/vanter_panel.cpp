/*
 * Builds a panel of hidden controls that hold design settings, and turns button clicks into
 * selections on the form that owns the panel. The implementation, shape and class handlers pass a
 * fixed number or text to a shared helper, which writes to the host's groups when the owner is a
 * ControlSet. Choosing an implementation also rebuilds Requirements from row 3 on with values from
 * RequireSav. One table of row numbers ties the two editors together, and stored_rows hands out
 * the same numbers, so display and store stay in step.
 */
#include "ui/vanter_panel.h"

#include <array>
#include <utility>

#include "design/main_values.h"
#include "platform/controls_reading.h"
#include "ui/control_set.h"
#include "ui/main_state.h"
#include "ui/settings_dialog.h"

namespace {

template <class T>
T* make(TVanterBasic* panel, const char* name) {
    auto* c = new T(panel);  // owned by the panel, placed nowhere (see the header)
    c->SetName(name);
    c->SetVisible(false);
    return c;
}

// Each key is added as "key=", which gives a row with an empty value. An empty key still adds a
// line, so it takes up a row and keeps the numbers of the rows after it unchanged.
TValueListEditor* make_editor(TVanterBasic* panel, const char* name, std::initializer_list<const char*> keys) {
    auto* e = make<TValueListEditor>(panel, name);
    for (const char* key : keys) e->Strings()->Add(std::string(key) + "=");
    return e;
}

TListBox* make_list(TVanterBasic* panel, const char* name, std::initializer_list<const char*> items) {
    auto* l = make<TListBox>(panel, name);
    for (const char* item : items) l->Items()->Add(item);
    // The first item starts selected, so code that reads the index before the user picks anything
    // gets 0 and not -1.
    l->SetItemIndex(0);
    return l;
}

// The requirement rows from row 3 on, per implementation: their keys and their rows in RequireSav.
struct requirement_row {
    // The label shown in Requirements. It may differ from the label of the stored row: "R
    // Constant" is kept in the row that RequireSav calls "Resistance".
    const char* key;
    // A row number, counted from 1 below the title row. Keys cannot serve for the lookup because
    // RequireSav repeats some: "Capacitor Q" stands in rows 2 and 15, "Filter Gain" in rows 10 and
    // 20.
    int stored;
};
// The outer index is the implementation number the Base...Click handlers pass, 0 for lumped to 4
// for digital, and the inner order is the display order. Lumped and distributed both point at row
// 7, so they share one impedance, while the two filter gains are separate. A number changed here
// must match the key list that the constructor gives RequireSav.
const std::array<std::vector<requirement_row>, 5>& implementation_rows() {
    static const std::array<std::vector<requirement_row>, 5> rows = {{
        {{"Impedance", 7}, {"Inductor Q", 1}, {"Capacitor Q", 2}},
        {{"Impedance", 7}, {"Minimum Width", 3}, {"Maximum Width", 4}, {"Minimum Gap", 5}, {"Maximum Gap", 6}},
        {{"Filter Gain", 10},
         {"R Constant", 11},
         {"Op Amp DC Gain", 12},
         {"Op Amp BW", 13},
         {"Resistor Parasitic C", 14},
         {"Capacitor Q", 15}},
        {{"Filter Gain", 20}, {"Minimum Capacitance Value", 21}, {"Switch Rate", 22}},
        {{"Sample Rate", 25}},
    }};
    return rows;
}

// True while either byte is set; the shape and class helpers then leave the host's selection
// alone.
bool updating() { return controls_updating != 0 || layout_updating != 0; }

}  // namespace

// No implementation is chosen here, so Requirements starts with its two attenuation rows only; the
// rows from 3 on appear with the first choose_implementation call.
TVanterBasic::TVanterBasic(TComponent* owner) : TFrame(owner) {
    Requirements = make_editor(this, "Requirements", {"Pass Band Attenuation", "Stop Band Attenuation"});
    // Rows 8, 9, 16 to 19, 23 and 24 are kept free.
    RequireSav = make_editor(this, "RequireSav",
                             {"Inductor Q", "Capacitor Q", "Minimum Width", "Maximum Width", "Minimum Gap",
                              "Maximum Gap", "Impedance", "", "", "Filter Gain", "Resistance", "Op Amp Gain",
                              "Op Amp BW", "Resistor Shunt Capacitance", "Capacitor Q", "", "", "", "", "Filter Gain",
                              "Minimum Capacitor Spread", "Switch Rate", "", "", "Sample Rate"});
    LowPassRequire = make_editor(this, "LowPassRequire", {"Pass Band Freq", "Stop Band Freq"});
    HighPassRequire = make_editor(this, "HighPassRequire", {"Pass Band Freq", "Stop Band Freq"});
    // The two width rows stand in opposite order in the band editors: row 2 is the pass band width
    // here but the stop band width in BandStopRequire. Code that reads them by row number must
    // allow for this.
    BandPassRequire = make_editor(this, "BandPassRequire", {"Center Freq", "Pass Band Width", "Stop Band Width"});
    BandStopRequire = make_editor(this, "BandStopRequire", {"Center Freq", "Stop Band Width", "Pass Band Width"});
    ForceOrder = make<TCheckBox>(this, "ForceOrder");
    ETOptimize = make<TCheckBox>(this, "ETOptimize");
    ViewGroup = make<TCheckBox>(this, "ViewGroup");
    LinFreq = make<TCheckBox>(this, "LinFreq");
    AutoFreq = make<TCheckBox>(this, "AutoFreq");
    Anofirst = make<TCheckBox>(this, "Anofirst");
    SwParallel = make<TCheckBox>(this, "SwParallel");
    ForceOrder->SetCaption("Force Order");
    ETOptimize->SetCaption("Optimize");
    ViewGroup->SetCaption("View Group Delay");
    LinFreq->SetCaption("Linear Frequency");
    AutoFreq->SetCaption("Automate Min/Max");
    // The one handler the constructor connects. Capturing the panel is sound because the panel
    // owns the check box, which therefore does not outlive it.
    AutoFreq->OnClick = [this](TObject* sender) { AutoFreqClick(sender); };
    Anofirst->SetCaption("Absorb 1st Order Stages");
    SwParallel->SetCaption("Parallel Topology");
    BasOrd = make<TEdit>(this, "BasOrd");
    BasOrd->SetHint("Forced Order Value for Synthesized FIlters");
    FIRtaps = make<TEdit>(this, "FIRtaps");
    FIRtaps->SetHint("Number of Taps for FIR Approximation");
    Minf = make<TEdit>(this, "Minf");
    Maxf = make<TEdit>(this, "Maxf");
    // The topology lists hold the topologies of the pages they stand for.
    TopoCirSelect = make_list(this, "TopoCirSelect", {"Ladder"});
    TopoTrnSelect = make_list(this, "TopoTrnSelect",
                              {"Lumped Translation", "Inductor Translation", "Shunt Stub Resonators",
                               "Parallel Edge Coupled", "Hairpin", "Interdigital", "Combline"});
    // The doubled ampersand is part of the item's text, so a comparison by text has to use it too.
    TopoActSelect = make_list(this, "TopoActSelect",
                              {"Thomas 1", "Thomas 2", "Akerberg", "Sallen && Key", "MFB", "Leap Frog", "Parallel",
                               "GIC Biquad", "GIC Ladder"});
    TopoSwtSelect = make_list(this, "TopoSwtSelect", {"Cascade", "Parallel"});
    TopoDigSelect = make_list(this, "TopoDigSelect", {"IIR", "FIR"});
    CirFrame = make<TFrame>(this, "CirFrame");
    TrnFrame = make<TFrame>(this, "TrnFrame");
    ActFrame = make<TFrame>(this, "ActFrame");
    DigFrame = make<TFrame>(this, "DigFrame");
    FreqFrame = make<TFrame>(this, "FreqFrame");
}

// Gives the row numbers without the labels, for example {7, 3, 4, 5, 6} for 1. Entry i belongs to
// row 3 + i of Requirements once that implementation is laid out.
const std::vector<int>& TVanterBasic::stored_rows(int implementation) {
    static const std::array<std::vector<int>, 5> rows = [] {
        std::array<std::vector<int>, 5> r;
        // Derived from the layout table once, on the first call, so there is no second list of
        // numbers to maintain.
        for (std::size_t i = 0; i < r.size(); ++i)
            for (const requirement_row& row : implementation_rows()[i]) r[i].push_back(row.stored);
        return r;
    }();
    // The checked access throws for a number outside 0 to 4; a negative one becomes a huge index
    // in the cast and throws as well.
    return rows.at(static_cast<std::size_t>(implementation));
}

// Null when the panel's owner is no ControlSet; the callers then skip the host part.
calvera::ui::ControlSet* TVanterBasic::host() const { return dynamic_cast<calvera::ui::ControlSet*>(Owner()); }

// Selects the implementation in the host's Implementation group and lays out the requirement
// rows from row 3 on, with the values the store holds for it.
void TVanterBasic::choose_implementation(int implementation, const char* word) {
    // Clearing all five first keeps at most one flag set. Outside the settings dialog the chosen
    // flag is assigned false too, so there all five stay false.
    lumped = distributed = active = switched_cap = digital = false;
    // The order must follow the implementation numbers, since the number indexes this array
    // directly.
    bool* flags[] = {&lumped, &distributed, &active, &switched_cap, &digital};
    *flags[implementation] = InSettingsDialog;
    while (Requirements->RowCount() > 3) Requirements->DeleteRow(Requirements->RowCount() - 1);
    // With the title row, lumped has 6 rows; a change to digital removes rows 5, 4 and 3, then
    // appends "Sample Rate" with the value from store row 25. Edits in the removed rows are not
    // written back here, so a caller that wants them must put them in RequireSav beforehand.
    for (const requirement_row& row : implementation_rows()[static_cast<std::size_t>(implementation)])
        Requirements->InsertRow(row.key, RequireSav->Cells(1, row.stored), true);
    // The host is matched by text, and a word its list lacks leaves its selection as it was,
    // although the rows above have already changed.
    if (calvera::ui::ControlSet* h = host()) {
        const int index = index_of_text(h->FilImp, word);
        if (index >= 0) h->FilImp->SetItemIndex(index);
    }
    // The view frames stay hidden on the dialog; on the main window they wait for the panel.
}

void TVanterBasic::AutoFreqClick(TObject*) {
    // Only the dialog's own panel reacts, and only if its owner really is the TInitialize form.
    if (!InSettingsDialog) return;
    if (auto* dialog = dynamic_cast<TInitialize*>(Owner())) dialog->RefreshControls();
}

// Number and word must name the same implementation: the number picks the flag and the rows, the
// word picks the host's item.
void TVanterBasic::BaseLumpedClick(TObject*) { choose_implementation(0, "Lumped"); }
void TVanterBasic::BaseDistribClick(TObject*) { choose_implementation(1, "Distrib"); }
void TVanterBasic::BaseActiveClick(TObject*) { choose_implementation(2, "Active"); }
void TVanterBasic::BaseSwCapClick(TObject*) { choose_implementation(3, "SwCap"); }
void TVanterBasic::BaseDigitalClick(TObject*) { choose_implementation(4, "Digital"); }

// Selects by position, so the numbers passed by the shape buttons depend on the item order of the
// host's FilType; inserting an item there shifts them.
void TVanterBasic::choose_type(int item) {
    if (updating()) return;
    if (calvera::ui::ControlSet* h = host()) h->FilType->SetItemIndex(item);
}

void TVanterBasic::Bessel_BasicClick(TObject*) { choose_type(1); }
void TVanterBasic::Butter_BasicClick(TObject*) { choose_type(2); }
void TVanterBasic::Cheb1_BasicClick(TObject*) { choose_type(4); }
void TVanterBasic::Cheb2_BasicClick(TObject*) { choose_type(5); }
void TVanterBasic::Elliptic_BasicClick(TObject*) { choose_type(7); }

// Looks the class up by its text, so the order of HiLoPass does not matter; an absent text changes
// nothing.
void TVanterBasic::choose_class(const char* text) {
    if (updating()) return;
    calvera::ui::ControlSet* h = host();
    if (!h) return;
    const int index = index_of_text(h->HiLoPass, text);
    if (index >= 0) h->HiLoPass->SetItemIndex(index);
}

void TVanterBasic::LoPas_ButClick(TObject*) { choose_class("Low Pass"); }
void TVanterBasic::HiPas_ButClick(TObject*) { choose_class("High Pass"); }
void TVanterBasic::BPass_ButClick(TObject*) { choose_class("Band Pass"); }
void TVanterBasic::BStop_ButClick(TObject*) { choose_class("Band Stop"); }

void TVanterBasic::TopoCirSelectMouseLeave(TObject*) {}
void TVanterBasic::TopoTrnSelectMouseLeave(TObject*) {}
void TVanterBasic::TopoActSelectMouseLeave(TObject*) {}
void TVanterBasic::TopoSwtSelectMouseLeave(TObject*) {}
void TVanterBasic::TopoDigSelectMouseLeave(TObject*) {}
