#include "ui/commands/synthesis_controls_link.h"

#include "circuit/lines/line_controls.h"
#include "circuit/lines/line_state.h"
#include "circuit/matching_controls.h"
#include "design/mode_flags.h"
#include "platform/controls_reading.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "synth/matching_branch.h"
#include "synth/no_circuit_hints.h"
#include "synth/passive_rules.h"
#include "synth/synthesis_controls.h"
#include "synth/passive_run.h"
#include "synth/termination_search.h"
#include "synth/variant_finishing.h"
#include "synth/variant_screening.h"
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

// The "Circut Load Impedance" box as the per-variant stage reads it: checked states alone (a
// hidden box that is checked counts) and the order texts as typed.
variant_finishing_inputs variant_finishing_inputs_of(const calvera::ui::ControlSet& set)
{
    const auto checked = [](const TCheckBox* box) { return box != nullptr && box->Checked(); };
    const auto text = [](const TEdit* edit) { return edit != nullptr ? edit->Text() : std::string(); };
    variant_finishing_inputs in;
    in.lumped = {checked(set.ZCirRScomp), checked(set.ZCirRLcomp), text(set.ZorCirRS), text(set.ZorCirRL),
                 checked(set.ZtuneCir)};
    in.distributed = {checked(set.ZTrnRScomp), checked(set.ZTrnRLcomp), text(set.ZorTrnRS), text(set.ZorTrnRL),
                      checked(set.ZtuneTrn)};
    return in;
}

void finish_variants_of_main_window(passive_run& run)
{
    finish_passive_variants(run, Main != nullptr ? variant_finishing_inputs_of(*Main) : variant_finishing_inputs{});
}

// The option boxes the no-circuit hints read.
stage_answer no_circuit_notice_of_main_window(passive_run& run)
{
    no_circuit_boxes b;
    if (Main != nullptr) {
        const auto checked = [](const TCheckBox* box) { return box != nullptr && box->Checked(); };
        const auto shown = [](const TCheckBox* box) { return box != nullptr && box->Visible(); };
        b.first_series = checked(Main->Fseries);
        b.first_shunt = checked(Main->Fshunt);
        b.high_low_pass_checked = checked(Main->PasHiLo);
        b.high_low_pass_visible = shown(Main->PasHiLo);
        b.asymmetric_checked_and_shown = is_checked_and_visible(Main->Asymmetric);
        b.even_order_checked = checked(Main->EvenOrder);
        b.even_order_visible = shown(Main->EvenOrder);
    }
    return no_circuit_notice_stage(run, b);
}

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
    // The rule stages of "Synthesize Filter".
    passive_stages.rules = passive_rule_stage;
    passive_stages.side_rules = passive_side_rule_stage;
    // Its synthesis runs with the termination-resistance search, the variant completion after a
    // search and the screening of the variants.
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
    passive_stages.synthesis_runs = passive_synthesis_runs;
    passive_stages.complete_variants = finish_variant_set;
    passive_stages.screen_variants = screen_passive_variants;
    // The per-variant stage: compensation, element tuning, balanced forms and the found list.
    passive_stages.finish_variants = finish_variants_of_main_window;
    // "No Circuits Found" / "No Distributed Filters Found" with their hints.
    passive_stages.no_circuit_notice = no_circuit_notice_of_main_window;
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
    install_matching_branch();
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
    passive_stages.rules = nullptr;
    passive_stages.side_rules = nullptr;
    passive_stages.synthesis_runs = nullptr;
    passive_stages.complete_variants = nullptr;
    passive_stages.screen_variants = nullptr;
    passive_stages.finish_variants = nullptr;
    passive_stages.no_circuit_notice = nullptr;
    passive_command_controls = passive_command_control_links{};
    remove_passive_result_windows();
    passive_windows.any_window_visible = nullptr;
    variant_controls = variant_control_links{};
    matching_controls() = matching_window_controls{};
    matching_panel = matching_panel_links{};
    remove_matching_branch();
    line_controls() = line_window_hooks{};
}
