#include "ui/commands/synthesis_controls_link.h"

#include "circuit/lines/line_controls.h"
#include "circuit/lines/line_state.h"
#include "circuit/matching_controls.h"
#include "design/mode_flags.h"
#include "platform/controls_reading.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "synth/matching_branch.h"
#include "synth/synthesis_controls.h"
#include "synth/termination_search.h"
#include "synth/passive_run.h"
#include "synth/variant_synthesis.h"
#include "ui/commands/active_command.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/param_from_main.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/vanter/panel_views.h"
#include "ui/permanent_forms.h"

namespace {

// Whether a result window of the run's kind shows in slots 1..8 (slot 0 is not a result).
bool result_window_visible(bool distributed)
{
    if (Main == nullptr) return false;
    for (int s = 1; s < passive_slots; ++s) {
        const auto k = static_cast<std::size_t>(s);
        const TForm* w = distributed ? static_cast<const TForm*>(Main->CirTlineWindows[k].get())
                                     : static_cast<const TForm*>(Main->CirDrawWindows[k].get());
        if (w != nullptr && w->Visible()) return true;
    }
    return false;
}

}  // namespace

void install_synthesis_controls(const calvera::ui::ControlSet& set)
{
    synthesis_control_links c;
    c.ZigRes = set.ZigRes;
    c.EqualInd = set.EqualInd;
    c.MinCapInd = set.MinCapInd;
    c.ComplexCir = set.ComplexCir;
    c.ComplexTrn = set.ComplexTrn;
    c.ZgridCirRS = set.ZgridCirRS;
    c.ZgridCirRL = set.ZgridCirRL;
    c.ZgridTrnRS = set.ZgridTrnRS;
    c.ZgridTrnRL = set.ZgridTrnRL;
    c.ZdefCirRS = set.ZdefCirRS;
    c.ZdefCirRL = set.ZdefCirRL;
    c.ZdefTrnRS = set.ZdefTrnRS;
    c.ZdefTrnRL = set.ZdefTrnRL;
    c.XdefCirRS = set.XdefCirRS;
    c.XdefCirRL = set.XdefCirRL;
    c.XdefTrnRS = set.XdefTrnRS;
    c.XdefTrnRL = set.XdefTrnRL;
    c.RadHz = set.RadHz;
    c.SourceCmp = set.SourceCmp;
    c.MatchZ = set.MatchZ;
    // The add-zeros dialog's "Auto Sequence" box: the dialog is created after the main window
    // and sets it then.
    c.AutoSequence = AddZeros != nullptr ? AddZeros->AutoSequence : nullptr;
    c.Fshunt = set.Fshunt;
    c.Fseries = set.Fseries;
    c.Tshunt = set.Tshunt;
    c.Tseries = set.Tseries;
    c.ETDistribTop = set.ETDistribTop;
    c.reset_design = [] {
        if (Main != nullptr) Main->ResetDesign();
    };
    synthesis_controls = c;
    // The boxes the synthesis runs and the termination-resistance search of "Synthesize Filter"
    // read and set.
    passive_command_control_links p{set.SetSource, set.Equal, set.EvenOrder, set.MinInd, set.ETGroundSide};
    p.set_box_quietly = [](TCheckBox* box, bool checked) {
        if (box->Checked() == checked) return;
        byte_guard quiet(controls_updating, std::uint8_t{1});
        box->SetChecked(checked);
    };
    p.clear_lumped_results = [] {
        if (Main == nullptr) return;
        Main->ClearLumpedFrequencyResults();
        Main->ClearLumpedTimeResults();
    };
    passive_command_controls = p;
    install_passive_result_windows();
    calvera::ui::install_vanter_views();
    passive_windows.any_window_visible = result_window_visible;

    variant_control_links v;
    v.CapGround = set.CapGround;
    v.BridgeT = set.BridgeT;
    v.CirAltOri = set.CirAltOri;
    variant_controls = v;

    // The matching fit reads the panel's "Frequencies" choice and the "Type I"/"Type II" boxes.
    matching_controls() = matching_window_controls{set.Distrib, set.Type1, set.Type2};
    // The matching-network branch reads the panel's grid and choices; its networks get lumped
    // windows of slots 1..4.
    matching_panel_links m;
    m.Zgrid = set.Zgrid;
    m.Zdef = set.Zdef;
    m.Xdef = set.Xdef;
    m.Nele = set.Nele;
    m.Tele = set.Tele;
    m.defaults = {set.Lqdef, set.Cqdef, set.Lrsdef, set.Crsdef, set.Lrpdef, set.Crpdef, set.LXdef, set.CXdef};
    m.busy_cursor = [](bool on) {
        auto* system = calvera::platform::services().system;
        if (system == nullptr) return;
        if (on)
            system->show_busy_cursor();
        else
            system->show_default_cursor();
    };
    m.show_networks = show_matching_networks;
    matching_panel = m;
    // The distributed computations: the conductor choice named in export headers, the
    // specification refill after a matching run and its busy cursor.
    line_controls() = line_window_hooks{set.Strip_Resis_Select, &fill_param_from_main_window,
                                        [] { Screen()->SetCursor(crHourGlass); },
                                        [] { Screen()->SetCursor(crDefault); }, set.ETVo_Select,
                                        set.ETOptimize, &design_busy};
    // A new main window starts a new run: the shaped-stub failure notice may appear once again.
    lines_state().stub_notice_shown = 0;
}

void remove_synthesis_controls()
{
    synthesis_controls = synthesis_control_links{};
    passive_command_controls = passive_command_control_links{};
    remove_passive_result_windows();
    passive_windows.any_window_visible = nullptr;
    variant_controls = variant_control_links{};
    matching_controls() = matching_window_controls{};
    matching_panel = matching_panel_links{};
    line_controls() = line_window_hooks{};
}
