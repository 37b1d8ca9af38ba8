// The line (distributed) page's values that the refresh and the computations read: the
// quarter-length frequency, segment length, losses per length and the
// "Combine Stubs" option, and the distributed topology list. While `refresh_hold` is set (the
// refresh runs them) the handlers only store; otherwise the results are marked stale and the
// window rebuilt. The rest of the line page's behaviour comes with the line page's own work.
#include <cmath>
#include <string>

#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/nearly_equal.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "ui/main_window/main_refresh_rules.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"

using namespace calvera::ui::refresh;

namespace {

void after_store(TMain& m) {
    if (refresh_hold) return;
    m.ResetDesign();
    m.RefreshControls();
    m.AutoResynthLine();
}

}  // namespace

void TMain::ETnullChange(TObject* /*Sender*/) {
    if (controls_updating && !refresh_hold) return;
    guarded_handler(40, [&] {
        if ((on(ETSetAlias)) || shown(ETnull)) {
            Tnull = read_value(ETnull) * (lhz ? two_pi : 1.0L);
        } else {
            Tnull = 2.0L * cutfr;
        }
        if (refresh_hold || design_loading) return;
        ClearLineResults();
        ClearLineResults();
        RefreshControls();
        if (Tnull != 0 && auto_update) AutoResynthLineFromEdit(ETnull);
    });
}

void TMain::ETSoChange(TObject* /*Sender*/) {
    if (controls_updating && !refresh_hold) return;
    TSo = read_value(ETSo);
    after_store(*this);
}

void TMain::ETRoChange(TObject* /*Sender*/) {
    if (controls_updating && !refresh_hold) return;
    TRo = read_value(ETRo);
    after_store(*this);
}

void TMain::ETGoChange(TObject* /*Sender*/) {
    if (controls_updating && !refresh_hold) return;
    TGo = read_value(ETGo);
    after_store(*this);
}

void TMain::ETcombClick(TObject* /*Sender*/) {
    if (controls_updating && !refresh_hold) return;
    // A hidden box counts as on.
    Tcomb = static_cast<std::uint8_t>(ticked(ETcomb) || !shown(ETcomb));
    if (refresh_hold || design_loading) return;
    ClearLineResults();
    ClearLineResults();
    RefreshControls();
    AutoResynthLine();
}

// The refresh runs it to store (nothing to store here).
void TMain::ETsegsClick(TObject* Sender) {
    if (!refresh_hold) LineOptionChange(Sender);
}

// ---- the distributed topology list

void TMain::ETDistribTopChange(TObject* /*Sender*/) {
    if (controls_updating || topology_fill_hold) return;
    RefreshControls();
    remember_distributed_topology();
    ClearLineResults();
    ClearLineResults();
    AutoResynthLine();
}

// The chosen topology is remembered for the class, so that a return to the class reselects it.
void TMain::remember_distributed_topology() {
    const std::string name = ETDistribTop->Text();
    const std::string cls = selected_text(HiLoPass);
    if (cls == "Low Pass") lopas_topology = name;
    if (cls == "High Pass") hipas_topology = name;
    if (cls == "Band Pass") bpass_topology = name;
    if (cls == "Band Stop") bstop_topology = name;
}

void TMain::FillDistributedTopologies(const std::string& name, bool defaults) {
    if (topology_fill_hold || !ETDistribTop->Visible()) return;
    const bool zeros_in = zerosor() > 0 && (itypes == 2 || itypes == 3);
    const bool no_zeros = zerosor() == 0;
    const bool all_pole_like = itypes < 4 || itypes == 12 || itypes == 7;
    TStrings* items = ETDistribTop->Items();
    bool offered = true;
    {
        byte_guard controls_updating_guard(controls_updating, std::uint8_t{1});
        items->Clear();
        items->Add("Lumped Translation");
        items->Add("Inductor Translation");
        const std::string cls = selected_text(HiLoPass);
        if (defaults) {
            items->Add("Stepped Impedance");
            if (!zeros_in) items->Add("Spaced Stubs");
        } else if (cls == "Low Pass") {
            if (all_pole_like || (norder % 2 == 0 && itypes != 9)) items->Add("Stepped Impedance");
            if (!zeros_in) items->Add("Spaced Stubs");
        } else if (cls == "High Pass") {
            if (!zeros_in) items->Add("Spaced Stubs");
        } else if (cls == "Band Pass") {
            if (all_pole_like && (norderhi == 0 || norderhi == norder) && no_zeros && TRg > 0 &&
                !calvera::loads::taken_as_open_load(TRg, TRl)) {
                if (norder > 1) items->Add("Shunt Stub Resonators");
                for (const char* t : {"Parallel Edge Coupled", "Hairpin", "Miniature Hairpin", "Ring Resonator",
                                      "Interdigital", "Combline"})
                    items->Add(t);
            } else if (itypes == 6 && norderhi == 0 && nearly_equal(TRg, TRl, 1e-4)) {
                items->Add("Miniature Hairpin");
                items->Add("Ring Resonator");
            }
        } else if (cls == "Band Stop") {
            if ((itypes <= 3 || itypes == 12 || itypes == 7) && no_zeros) items->Add("Notch Resonators");
            if (!zeros_in) items->Add("Spaced Stubs");
        } else {
            offered = false;  // the two translation items, nothing selected
        }
        if (offered) {
            int index = -1;
            if (!name.empty()) {
                index = items->IndexOf(name);
            } else {
                const std::string* remembered = cls == "Low Pass"    ? &lopas_topology
                                                : cls == "High Pass" ? &hipas_topology
                                                : cls == "Band Pass" ? &bpass_topology
                                                : cls == "Band Stop" ? &bstop_topology
                                                                     : nullptr;
                index = remembered != nullptr && !remembered->empty() ? items->IndexOf(*remembered) : 0;
                if (index < 0) index = 0;
            }
            ETDistribTop->SetItemIndex(index);
            ETDistribTop->SetText(index >= 0 ? items->Strings(index) : std::string());
        } else {
            ETDistribTop->SetItemIndex(-1);
        }
    }
    if (offered && !refresh_hold) ETDistribTopChange(ETDistribTop);
}

void TMain::RefreshDistributedTopologies() { FillDistributedTopologies("", false); }
void TMain::ResetDistributedTopologies(bool defaults) { FillDistributedTopologies("", defaults); }
void TMain::SelectDistributedTopology(const std::string& name) { FillDistributedTopologies(name, false); }
