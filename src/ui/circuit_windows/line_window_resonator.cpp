// The "Coupled Resonator Parameters" box of the distributed window and of the design panel's
// distributed view: the same controls on both, so the view can pass its entries on by name.
#include <initializer_list>

#include "ui/circuit_windows/line_window.h"

#include "circuit/lines/coupled_design.h"
#include "ui/dialog_controls.h"

namespace {

using calvera::ui::dialog::placed;

TRadioGroup* make_group(TComponent* owner, TWinControl* parent, const char* name, const char* caption,
                        const char* hint, std::initializer_list<const char*> items, int columns, int left, int top,
                        int width, int height) {
    auto* g = placed<TRadioGroup>(owner, parent, name, caption, hint, left, top, width, height);
    g->SetColumns(columns);
    for (const char* item : items) g->Items()->Add(item);
    g->SetItemIndex(0);
    return g;
}

// A spinner beside an edit: a bare counter of arrow steps.
TScrollBar* make_spinner(TComponent* owner, TWinControl* parent, const char* name, int left, int top) {
    auto* s = placed<TScrollBar>(owner, parent, name, "", "", left, top, 13, 17);
    s->SetKind(sbVertical);
    s->SetPageSize(0);
    s->SetParams(0, -100000000, 100000000);
    return s;
}

}  // namespace

resonator_box_controls build_resonator_box(TComponent* owner, TWinControl* box) {
    resonator_box_controls r{};
    r.ResContxt1 = placed<TLabel>(owner, box, "ResContxt1", "Equiv.", "", 8, 18, 40, 13);
    r.ResContxt2 = placed<TLabel>(owner, box, "ResContxt2", "Inductor", "", 8, 31, 44, 13);
    r.ResContxt3 = placed<TLabel>(owner, box, "ResContxt3", "Impedance", "", 8, 44, 52, 13);
    r.ResContxt3->SetVisible(false);
    r.ResCon = placed<TEdit>(owner, box, "ResCon", "", "Adjust Resonator Impedance", 58, 20, 40, 17);
    r.ResCon->SetText(".5");
    r.ResConTab = make_spinner(owner, box, "ResConTab", 98, 20);
    r.ReRes = placed<TButton>(owner, box, "ReRes", "Recalc", "Recalculate Resonator at New Impedance", 8, 58, 56, 20);
    r.ResCup = make_group(owner, box, "ResCup", "Coupling", "Type of Resonator Coupling", {"Open", "Short"}, 2, 120, 12,
                          122, 40);
    r.EndCup = placed<TCheckBox>(owner, box, "EndCup", "End Coupled", "Include Couplers at Each Termination", 120, 56,
                               110, 17);
    r.ParCup = placed<TCheckBox>(owner, box, "ParCup", "Par Coupled",
                               "Display Quarterwave Stub or Coupled Line Resonator", 120, 74, 110, 17);
    r.ParCup->SetChecked(true);
    r.ParEqu = placed<TCheckBox>(owner, box, "ParEqu", "Equal Stubs",
                               "Display Quarterwave Stub or Coupled Line Resonator", 120, 92, 110, 17);
    r.ResType = make_group(owner, box, "ResType", "ResType", "",
                           {"Parallel Coup", "Hairpin", "Interdigital", "Comb Line"}, 1, 8, 82, 106, 82);
    r.HairContxt = placed<TLabel>(owner, box, "HairContxt", "Hairpin", "", 120, 118, 40, 13);
    r.HairContxt2 = placed<TLabel>(owner, box, "HairContxt2", "Gaps", "", 120, 131, 40, 13);
    r.HairCon = placed<TEdit>(owner, box, "HairCon", "", "Adjust Resonator Impedance", 164, 120, 50, 17);
    r.HairCon->SetText("2 mm");
    r.HairConTab = make_spinner(owner, box, "HairConTab", 214, 120);
    for (TControl* c : std::initializer_list<TControl*>{r.HairContxt, r.HairContxt2, r.HairCon}) c->SetVisible(false);
    return r;
}

int resonator_type_item(int topology_kind) {
    switch (static_cast<coupled_topology>(topology_kind)) {
    case coupled_topology::edge_coupled: return 0;
    case coupled_topology::hairpin: return 1;
    case coupled_topology::interdigital: return 2;
    case coupled_topology::combline: return 3;
    default: return -1;
    }
}
