// The passive synthesis run over the nine lumped circuit variants of one design.
#include "synth/variant_synthesis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "approx/main_window_controls.h"
#include "circuit/circuit.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/handler_guard.h"
#include "platform/controls_reading.h"
#include "synth/coupled_resonator_variants.h"
#include "synth/coupled_resonators.h"
#include "synth/ladder_synthesis.h"
#include "synth/diplexer_channels.h"
#include "synth/response_check.h"
#include "synth/synthesis_controls.h"

namespace {

constexpr char voltage_source = 'V';
constexpr char current_source = 'I';
constexpr int delay_type = 9;

// The run's two work circuits: built once by the first run past the entry guard, reused after.
std::unique_ptr<std::array<circuit, 2>>& work_storage()
{
    static std::unique_ptr<std::array<circuit, 2>> pair;
    return pair;
}

// The work pair, built on first use by whichever stage reaches it first.
std::array<circuit, 2>& work_pair()
{
    std::unique_ptr<std::array<circuit, 2>>& pair = work_storage();
    if (!pair) pair = std::make_unique<std::array<circuit, 2>>();
    return *pair;
}

// The nine coupled-resonator tables in the order of the synthesis call's arguments.
std::array<circuit_table*, 9> resonator_tables()
{
    return {&cirres, &cirLres, &cirEres, &cirELres, &cirMres, &cirEMres, &cirESres, &cirESLres, &cirESMres};
}

// The design seen as one channel of a diplexer while that channel is synthesised: its class
// (the diplexer flags stay: the channel is built for an ideal source) and its cut-off or band;
// all put back when the scope ends. A low channel keeps the design's class (its diplexer flags
// alone give the low pass).
class channel_class {
public:
    explicit channel_class(const channel_band& b)
        : lopas_(lopas), hipas_(hipas), bpass_(bpass), bstop_(bstop), cutfr_(cutfr), bw_(bw), bw1_(bw1), bw2_(bw2)
    {
        cutfr = static_cast<double>(b.w0);
        if (b.band == ladder_band::low_pass) return;
        lopas = hipas = bpass = bstop = 0;
        if (b.band == ladder_band::high_pass) {
            hipas = 1;
            return;
        }
        (b.band == ladder_band::band_pass ? bpass : bstop) = 1;
        bw = static_cast<double>(b.bw);
        bw1 = static_cast<double>(b.lower());
        bw2 = static_cast<double>(b.upper());
    }

private:
    byte_guard<std::uint8_t> lopas_, hipas_, bpass_, bstop_;
    byte_guard<double> cutfr_, bw_, bw1_, bw2_;
};

// A channel's band as a check reference (band, centre and width; no prototype).
ladder_reference channel_reference(const channel_band& b)
{
    ladder_reference r;
    r.band = b.band;
    r.w0 = b.w0;
    r.bw = b.bw;
    return r;
}

// One synthesis call into slots m and m + 1 of `cir` and of the nine coupled-resonator tables.
void synthesize_pair(poly2l& z, int m)
{
    std::array<circuit, 2>& w = work_pair();
    auto s = [m](circuit_table& t, int k) -> circuit& { return t[m + k]; };
    clear_first_pass_failure();
    synthesize_filter_circuit(z, cir[m], cir[m + 1], w[0], w[1], s(cirres, 0), s(cirres, 1), s(cirLres, 0),
                              s(cirLres, 1), s(cirEres, 0), s(cirEres, 1), s(cirELres, 0), s(cirELres, 1),
                              s(cirMres, 0), s(cirMres, 1), s(cirEMres, 0), s(cirEMres, 1), s(cirESres, 0),
                              s(cirESres, 1), s(cirESLres, 0), s(cirESLres, 1), s(cirESMres, 0),
                              s(cirESMres, 1));
    // Why the pair's forms were not laid out, for the windows of both slots.
    slot_forms_failure(m) = slot_forms_failure(m + 1) = last_first_pass_failure();
}

void check_variants(std::uint8_t copy_results);
void lay_out_resonator_forms();
void check_resonator_forms();
void assign_variant_part_losses();
diplexer_plan channel_plan();
bool band_channels(const diplexer_plan& plan);
bool build_second_channel(const diplexer_plan& plan, std::uint8_t copy_results);

std::uint8_t latched(const TCheckBox* box)
{
    return is_checked_and_visible(box) && implementation.passive ? 1 : 0;
}

// Exchanges slots 1 and 2 of a table through its scratch slot 0.
void exchange_first_pair(circuit_table& t)
{
    t[0] = t[1];
    t[1] = t[2];
    t[2] = t[0];
}

// Slots m and m + 1 copied into m + 2 and m + 3 as current-driven forms.
void copy_as_current_driven(circuit_table& t, int m)
{
    t[m + 2] = t[m];
    t[m + 3] = t[m + 1];
    t[m + 2].src = t[m + 3].src = current_source;
}

// The load of variant j by the page the run serves.
double variant_load(int j)
{
    return dist_terminations ? cir[j].param.TRl : cir[j].param.prl;
}

// Inductor count of a ladder (plain inductors and compound elements), and whether one of its
// compound elements has a negative capacitance.
struct inductor_tally {
    int inductors = 0;
    bool negative = false;
};

inductor_tally tally(const circuit& c)
{
    inductor_tally t;
    const int n = std::min(c.nele, circuit::max_elements);
    for (int i = 1; i <= n; ++i) {
        if (c.typ[i] == circuit::inductor || c.typ[i] == circuit::compound) ++t.inductors;
        if (c.typ[i] == circuit::compound && c.tc[i] < 0) t.negative = true;
    }
    return t;
}

// Slots of an equaliser value group that hold the two equalisation frequencies: the first
// resonator is present when its frequency is nonzero, the second likewise.
constexpr int first_equaliser_frequency = 24;
constexpr int second_equaliser_frequency = ampcomp::second_resonator_present;

}  // namespace

ladder_reference two_sided_band_reference()
{
    ladder_reference r;
    r.band = ladder_band::direct;
    r.design = &gs;
    r.order = gs.den.or;
    r.w0 = cutfr;
    r.bw = bw;
    // The all-pass sections after the ladder (a root on the axis has none, and its factor is 1).
    r.allpass = &gsallzero;
    return r;
}

circuit* variant_work_pair()
{
    return work_storage() ? work_storage()->data() : nullptr;
}

void synthesize_circuits(std::uint8_t copy_results)
{
    // 1. A refresh of the plotted range (`range_regraph`, set by the graph-range edits while they
    // redraw the open windows) redraws without synthesising.
    if (range_regraph) return;
    // 2, 3.
    if (!work_storage()) work_storage() = std::make_unique<std::array<circuit, 2>>();
    work_pair()[0].clear();
    work_pair()[1].clear();
    // No slot of a coupled-resonator table may keep a form of an earlier design as valid: the
    // synthesis calls of this run write slots 1, 2 (and 5, 6), the others would stay as they were.
    for (circuit_table* t : resonator_tables())
        for (int k = 1; k < slot_count; ++k) (*t)[k].val = 0;
    for (int k = 0; k < slot_count; ++k) slot_forms_failure(k) = {};
    // 4.
    for (int i = 0; i < slot_count; ++i) {
        circuit& c = cir[i];
        c.clear();
        fill_param_from_main(c.param);
        c.param.alpas = 0;
        c.rzig = latched(synthesis_controls.ZigRes);
        c.lzig = latched(main_controls.ZigZag);
        c.lcapgnd = latched(variant_controls.CapGround);
        c.lbridge = latched(variant_controls.BridgeT);
        c.lciraltori = latched(variant_controls.CirAltOri);
        c.src = voltage_source;
    }
    // 5, 6.
    synthesize_pair(zs, 1);
    // A diplexer of band channels: the run above gave the design's prototype, G(s) and
    // reflection; slot 1 is built again as the first channel's band.
    const diplexer_plan plan = channel_plan();
    if (synthesis_ok && band_channels(plan)) {
        channel_class first(plan.first);
        synthesize_pair(zs, 1);
    }
    if (!synthesis_ok) {
        work_pair()[0].clear();
        work_pair()[1].clear();
        return;
    }
    // 7. Delay designs keep the synthesis's pair: voltage- and current-driven all-pass forms.
    if (cir[1].param.itype == delay_type) {
        cir[1].src = work_pair()[0].src = voltage_source;
        cir[2].src = work_pair()[1].src = current_source;
        cir[1].param.alpas = cir[2].param.alpas = 1;
        if (copy_results) {
            cir_bas[1] = work_pair()[0];
            cir_bas[2] = work_pair()[1];
        }
    } else if (arrange_source_variants(copy_results)) {
        // 8, 9.
        derive_reversed_variants(copy_results);
        synthesize_zero_source_variants(copy_results);
    }
    check_variants(copy_results);
    if (plan.kind != diplexer_kind::none && cir[1].val && cir[1].nele >= 1 && !build_second_channel(plan, copy_results))
        return;
    assign_variant_part_losses();
    // 10.
    init_amplitude_equalizers(copy_results);
    save_restore_copies(copy_results);
    align_resonator_pairs();
    lay_out_resonator_forms();
    check_resonator_forms();
}

bool lumped_band_diplexer()
{
    return band_channels(channel_plan());
}

diplexer_plan lumped_diplexer_plan()
{
    return channel_plan();
}

// ---- closing check of the variants ----------------------------------------------------------------

namespace {

// The lumped variants get the parasitics page's part losses (its Q, series and parallel loss and
// parasitic values, read into the design block) on every inductor and capacitor: the working
// and restore records then carry them into the analysis, the schematic and the netlist, while
// the base records keep the ideal ladder the checks ran on. A distributed run's ladders and the
// active ladder's prototype take their losses elsewhere.
void assign_variant_part_losses()
{
    if (dist_terminations || active_ladder_mode) return;
    for (int k = 1; k < slot_count; ++k) {
        circuit& c = cir[k];
        if (c.val && c.nele >= 1) c.assign_part_losses(c.param);
    }
}

// The channels of a lumped two-channel diplexer (see diplexer_channels.h): each channel ladder
// built for an ideal source into its own load, joined at the common port, which the design's
// source drives. No plan for other designs, the three-channel kinds, a distributed run or the
// active ladder's prototype.
diplexer_plan channel_plan()
{
    if (!(diplex || diplex2) || dist_terminations || active_ladder_mode) return {};
    diplexer_values v;
    v.diplexer1 = diplex && !diplex2;
    v.diplexer2 = diplex2 != 0;
    v.dip_type = control_item_index(main_controls.DipType);
    v.centre = cutfr;
    v.width = bw;
    v.lower_edge = bw1;
    v.upper_edge = bw2;
    v.outer_width = outer_band_width;
    v.outer_lower = outer_lower_edge;
    v.outer_upper = outer_upper_edge;
    diplexer_plan p = plan_diplexer_channels(v);
    return p;
}

bool band_channels(const diplexer_plan& plan)
{
    return plan.kind == diplexer_kind::band_band || plan.kind == diplexer_kind::band_stop ||
           plan.kind == diplexer_kind::three_channel;
}

// The form of a pair (a ladder and its dual) that starts with a series element: a channel joined
// in parallel at the common port must (a shunt first element would short its partner); 0 when
// neither does.
int series_first_of(int m)
{
    for (int k : {m, m + 1})
        if (cir[k].val && cir[k].nele >= 1 && cir[k].ori[1] == circuit::series) return k;
    return 0;
}

// A slot left as the run's reset leaves it: empty, with the design's specification.
void reset_slot(circuit& c, const circuit& like)
{
    c.clear();
    c.param = like.param;
    c.rzig = like.rzig;
    c.lzig = like.lzig;
    c.lcapgnd = like.lcapgnd;
    c.lbridge = like.lbridge;
    c.lciraltori = like.lciraltori;
    c.src = voltage_source;
}

// The second channel, synthesised from the same prototype under its own class transformation
// (the high pass of a low/high pair, the second band pass, the band stop), goes into slot 2
// beside the first channel in slot 1 (each in its series-first form; slot 3 and the
// coupled-resonator forms of both slots stay empty). The run ends, with a notice, when the
// channels joined at the common port do not meet the design (diplexer_joint_meets for a
// low/high pair, diplexer_band_joint_meets for band channels); a second channel the synthesis
// refuses ends it after the synthesis's own notice. Plans whose bands cannot be built end it
// with a notice that says so.
bool build_second_channel(const diplexer_plan& plan, std::uint8_t copy_results)
{
    const int low = series_first_of(1);
    auto give_up = [copy_results] {
        for (int k = 1; k <= 4; ++k) {
            cir[k].val = 0;
            if (copy_results) cir_bas[k].val = 0;
        }
        return false;
    };
    auto refuse = [&give_up](const char* line1, const char* line2) {
        if (!quiet_synthesis && !auto_update && !notice_shown) {
            show_notice("Error!", line1, line2);
            notice_shown = 0;
        }
        synthesis_ok = 0;
        return give_up();
    };
    if (!plan.valid) return refuse("The Diplexer Channel Bands", "Are Empty or Overlap");
    if (low == 0) return give_up();
    if (low == 2) {
        exchange_first_pair(cir);
        if (copy_results) exchange_first_pair(cir_bas);
    }
    const circuit like = cir[1];
    {
        channel_class second(plan.second);
        synthesize_pair(zs, 2);
    }
    if (!synthesis_ok) return give_up();
    const int k = series_first_of(2);
    if (k == 0) return give_up();
    std::array<circuit, 2>& w = work_pair();
    if (k == 3) {
        cir[2] = cir[3];
        w[0] = w[1];
    }
    reset_slot(cir[3], like);
    for (circuit_table* t : resonator_tables()) (*t)[2].val = (*t)[3].val = 0;
    cir[1].param.diplo = 1;
    cir[1].param.diphi = 0;
    cir[2].param.diplo = 0;
    cir[2].param.diphi = 1;
    cir[2].src = w[0].src = voltage_source;
    if (copy_results) {
        cir_bas[2] = w[0];
        cir_bas[2].param.diplo = 0;
        cir_bas[2].param.diphi = 1;
        cir_bas[3] = cir[3];
    }
    // A triplexer's middle channel into slot 3 (its series-first form; slot 4 left empty).
    if (plan.channels() == 3) {
        {
            channel_class third(plan.third);
            synthesize_pair(zs, 3);
        }
        if (!synthesis_ok) return give_up();
        const int m = series_first_of(3);
        if (m == 0) return give_up();
        if (m == 4) {
            cir[3] = cir[4];
            w[0] = w[1];
        }
        reset_slot(cir[4], like);
        for (circuit_table* t : resonator_tables()) (*t)[3].val = (*t)[4].val = 0;
        cir[3].param.diplo = cir[3].param.diphi = 0;
        cir[3].param.dipmid = 1;
        cir[3].src = w[0].src = voltage_source;
        if (copy_results) {
            cir_bas[3] = w[0];
            cir_bas[3].param.diplo = cir_bas[3].param.diphi = 0;
            cir_bas[3].param.dipmid = 1;
            cir_bas[4] = cir[4];
        }
    }
    const long double source = rgvalue > 0 ? static_cast<long double>(rgvalue) : cir[1].rl;
    if (plan.kind == diplexer_kind::low_high) {
        if (diplexer_joint_meets(diplexer_joint_fit(cir[1], cir[2], cutfr, source))) return true;
        return refuse("The Diplexer Channels Do Not Cross", "at the Design's Crossover Frequency");
    }
    std::vector<joined_channel> channels = {{&cir[1], channel_reference(plan.first)},
                                            {&cir[2], channel_reference(plan.second)}};
    if (plan.channels() == 3) channels.push_back({&cir[3], channel_reference(plan.third)});
    if (diplexer_band_joint_meets(diplexer_channels_joint_fit(channels, shared_channel_edges(plan), source)))
        return true;
    return refuse("The Joined Diplexer Channels", "Do Not Keep Their Responses in Band");
}

}  // namespace

bool zero_source_slots()
{
    return 0.05L * static_cast<long double>(cir[1].param.prl) > static_cast<long double>(cir[1].param.prg);
}

std::string miss_text(long double db)
{
    if (!std::isfinite(db)) return "an Unbounded Amount";
    return value_to_label_text(std::round(db * 100.0L) / 100.0L, 4) + " dB";
}

namespace {

// A frequency of the design as its edits show it: hertz with a prefix, or rad/s.
std::string frequency_text(long double w)
{
    if (lhz) return format_value(w / two_pi, 4, true, "Hz");
    return value_to_label_text(w, 4) + " rad/s";
}

// A two-sided band pass is extracted in band form, with no prototype under a class
// transformation to compare it with: its ladders are held against the design's G(s) itself, at
// their own frequencies about the band ("Zig Zag" ones too: the run clears the option before the
// element loop; not one between complex or distributed terminations or an active ladder's).
bool two_sided_band_pass()
{
    return bpass && norderhi != 0 && gs.val && gs.den.or >= 1 && cutfr > 0 && bw > 0 && !dist_terminations &&
           !active_ladder_mode && !is_checked_and_visible(synthesis_controls.ComplexCir);
}

// Every variant handed over is checked as the synthesis checks its two ladders: one with an element
// that cannot be built, or whose response between its own terminations is not the
// design's, is not handed over (its slot is marked empty, in the base table too). The zero-source
// ladders, built for an ideal source, are analysed so (a current source when they start with a
// shunt element).
void check_variants(std::uint8_t copy_results)
{
    const ladder_reference two_sided = two_sided_band_reference();
    const ladder_reference* ref = two_sided_band_pass() ? &two_sided : last_ladder_reference();
    const bool zero_source = zero_source_slots();
    for (int k = 1; k < slot_count; ++k) {
        circuit& c = cir[k];
        if (!c.val || c.nele < 1) continue;
        bool keep = ladder_elements_implementable(c);
        if (keep && ref != nullptr) {
            circuit a = c;
            if ((zero_source && k >= 5) || !(a.rg > 0.0L)) drive_from_ideal_source(a);
            analyse_alone(a);
            keep = ladder_response_misfit(a, *ref) <= ladder_check_bound(ref->order);
        }
        if (keep) continue;
        c.val = 0;
        if (copy_results) cir_bas[k].val = 0;
    }
}

// The refusals of the last run's coupled-resonator forms.
std::array<std::array<resonator_refusal, slot_count>, variant_count>& resonator_refusals()
{
    static std::array<std::array<resonator_refusal, slot_count>, variant_count> r;
    return r;
}

// Where the delivered forms put the design's pass-band edges.
std::array<std::array<band_edge_levels, slot_count>, variant_count>& resonator_edges()
{
    static std::array<std::array<band_edge_levels, slot_count>, variant_count> e;
    return e;
}

// The form's name in the window's terms: its coupling and end option.
std::string resonator_form_name(circuit_variant v)
{
    static const char* const names[variant_count] = {
        "C Coupled", "L Coupled", "C Coupled, End Coupled", "L Coupled, End Coupled", "C Coupled, Swap End LC",
        "L Coupled, Swap End LC", "M Coupled, Swap End LC", "M Coupled", "M Coupled, End Coupled"};
    return names[v];
}

// The forms of the end option a layout stopped in, in the window's terms.
const char* layout_mode_forms(int mode)
{
    switch (mode) {
    case 1: return "the End Coupled Forms";
    case 2: return "the Swap End LC Forms";
    default: return "the Forms Without End Coupling";
    }
}

int resonator_end_option(circuit_variant v);

// Why a form of a band pass is missing when its layout stopped (`failure`), in the window's
// words; nothing for a failure the forms are not offered for (no band pass of one order, a
// diplexer) or when the layout built the form. The run builds the three end options together,
// and a layout that stops empties all of them: a form of another end option is "Not Built" and
// names the forms that stopped.
resonator_refusal missing_form_reason(const std::string& title, const coupled_forms_failure& failure, circuit_variant v)
{
    const bool own = failure.mode == resonator_end_option(v);
    const std::string verdict = title + (own ? " Is Not Implementable" : " Is Not Built");
    const std::string where = own ? std::string() : std::string(" in ") + layout_mode_forms(failure.mode);
    const std::string both = "Its End Resonators Need Both Terminations: ";
    switch (failure.why) {
    case coupled_form_failure::ideal_source:
    case coupled_form_failure::open_load:
        // A ladder into an open load is synthesised from its other end, from an ideal source:
        // the design's own terminations tell which one the user has.
        if (failure.why == coupled_form_failure::open_load || calvera::loads::taken_as_open_load(rgvalue, rlvalue))
            return {title + " Is Not Built Into an Open Load", both + "Enter a Load Resistance"};
        return {title + " Is Not Built From an Ideal Source",
                both + (rgvalue > 0 ? "This Ladder Is Built for an Ideal Source" : "Enter a Source Resistance")};
    case coupled_form_failure::resonator_count:
        return {title + " Is Not Built for This Order",
                "It Takes 2 to " + std::to_string(max_coupled_resonators) + " Resonators"};
    case coupled_form_failure::end_coupling:
        return {verdict, "No End Coupling Gives the Terminations' Loading" + where + ": a Narrower Band Is Needed"};
    case coupled_form_failure::negative_resonator:
        return {verdict, "A Resonator Comes Out at or Below Zero" + where + ": a Narrower Band Is Needed"};
    case coupled_form_failure::no_value:
        return {verdict, "The Prototype Gives No Resonator Values" + where};
    case coupled_form_failure::none:
    case coupled_form_failure::outside:
        break;
    }
    return {};
}

// The coupled-resonator forms are narrow-band approximations of the band-pass ladder: each
// record of slot k that holds one (the working form, its balanced forms and the restore copy of
// each) is held to the design in its pass band and at its edges (`band_pass_pass_band_fit`,
// `pass_band_meets`); a form one of whose records misses, or has an element that cannot be
// built, or that has no band-pass design to be held to, loses all six records of its slot and
// keeps the reason for the window that would show it. A band pass whose form the layout could not
// build keeps the layout's reason (`slot_forms_failure`) the same way.
void hold_resonator_forms(const ladder_reference* ref, const circuit& ladder, int k)
{
    const bool band = ref != nullptr && ref->band == ladder_band::band_pass && ref->prototype != nullptr;
    // The level the forms are held at: the slot's band-pass ladder's |S21| at the centre, the
    // level its circuit window shows (between unequal terminations the prototype's flat loss).
    const long double centre_s21 = band ? band_pass_centre_s21(ladder, *ref) : 0.0L;
    const bool zero_source = zero_source_slots();
    for (int v = 0; v < variant_count; ++v) {
        resonator_refusal& refusal = resonator_refusals()[v][k];
        refusal = {};
        band_edge_levels& edges = resonator_edges()[v][k];
        edges = {};
        const auto variant = static_cast<circuit_variant>(v);
        const auto record = [variant, k](int r) -> circuit& {
            return design_objects().variant_table(variant, static_cast<circuit_role>(r))[k];
        };
        circuit& c = record(role_working);
        const std::string title = "The Coupled Resonator Ladder (" + resonator_form_name(variant) + ")";
        if (!c.val || c.nele < 1) {
            // A band pass whose layout stopped says why the form is missing, and keeps no half
            // of it (a layout that stopped after this form's marks it invalid only).
            if (band) refusal = missing_form_reason(title, slot_forms_failure(k), variant);
            if (!refusal.title.empty())
                for (int r = 0; r < role_count; ++r) {
                    record(r).val = 0;
                    record(r).nele = -1;
                }
            continue;
        }
        const auto miss = [&](const circuit& x) -> resonator_refusal {
            if (!ladder_elements_implementable(x)) return {title + " Is Not Implementable", "Use a Narrower Band or Another Form"};
            if (!band) return {title + " Was Not Checked", "No Band Pass Design to Hold It To"};
            circuit a = x;
            if ((zero_source && k >= 5) || !(a.rg > 0.0L)) drive_from_ideal_source(a);
            analyse_alone(a);
            const pass_band_fit f = band_pass_pass_band_fit(a, *ref, centre_s21);
            if (pass_band_meets(f)) return {};
            // The part that misses its bound by more names the place.
            const bool inside =
                !(f.edge_db / pass_band_edge_tolerance_db > f.inside_db / pass_band_inside_tolerance_db);
            return {title + " Misses the Design's " + (inside ? "Pass Band" : "Band Edge") + " by " +
                        miss_text(inside ? f.inside_db : f.edge_db) + " at " +
                        frequency_text(inside ? f.inside_at : f.edge_at),
                    "A Narrower Band or Another Form Is Needed"};
        };
        for (int r = 0; r < role_count && refusal.title.empty(); ++r) {
            const circuit& x = record(r);
            if (x.val && x.nele >= 1) refusal = miss(x);
        }
        if (refusal.title.empty()) {
            // Delivered: its edges as the working record puts them, for the window to state.
            circuit a = c;
            if ((zero_source && k >= 5) || !(a.rg > 0.0L)) drive_from_ideal_source(a);
            analyse_alone(a);
            edges = band_pass_edge_levels(a, *ref, centre_s21);
            continue;
        }
        for (int r = 0; r < role_count; ++r) {
            record(r).val = 0;
            record(r).nele = -1;
        }
    }
}

// The end option a form was built with: 0 none, 1 "End Coupled", 2 "Swap End LC".
int resonator_end_option(circuit_variant v)
{
    switch (v) {
    case variant_Eres: case variant_ELres: case variant_EMres: return 1;
    case variant_ESres: case variant_ESLres: case variant_ESMres: return 2;
    default: return 0;
    }
}

// Beside each form the run built (the working record of its slot) its restore copy and its
// "Balance" and "Balance 1" forms with theirs, laid out as a design file's reader lays them out,
// so that the lumped window's balanced views and "Restore" show the run's form. Nothing of an
// earlier design or file stays beside a form:
// - beside a form, the layout writes all five records whole once they read as empty (no
//   elements) and the "Balance" record holds no coupling value of its own, which is all of them
//   it reads;
// - beside no form, a record that holds a circuit (elements or the valid mark) is cleared whole.
//   One that holds none is most often the one this layout cleared on the last run, so clearing it
//   again would only cost time (the 360 records are some 36 MB): of what the run writes before
//   the layout it carries only the series-first mark of a restore copy, which goes back to its
//   cleared value. Every reader takes a record without elements and without the valid mark for
//   no circuit and reads nothing else of it.
void lay_out_resonator_forms()
{
    constexpr circuit_role beside[] = {role_def, role_b, role_defb, role_2b, role_def2b};
    for (int v = 0; v < variant_count; ++v)
        for (int k = 1; k < slot_count; ++k) {
            const auto variant = static_cast<circuit_variant>(v);
            const auto record = [variant, k](circuit_role r) -> circuit& {
                return design_objects().variant_table(variant, r)[k];
            };
            circuit& form = record(role_working);
            if (!form.val || form.nele < 1) {
                for (circuit_role r : beside) {
                    circuit& c = record(r);
                    if (c.nele != 0 || c.val)
                        c.clear();
                    else
                        c.lserfirst = 0;
                }
                continue;
            }
            for (circuit_role r : beside) record(r).nele = 0;
            record(role_b).Cr = 0;
            form.defdat = 0;
            lay_out_resonator_records(form,
                                      {form, record(role_def), record(role_b), record(role_defb), record(role_2b),
                                       record(role_def2b)},
                                      resonator_end_option(variant));
            for (circuit_role r : {role_def, role_defb, role_def2b}) record(r).defdat = 1;
        }
}

// The forms of the run's result slots (1..8), held to the run's own reference.
void check_resonator_forms()
{
    for (int v = 0; v < variant_count; ++v) {
        resonator_refusals()[v][0] = {};
        resonator_edges()[v][0] = {};
    }
    for (int k = 1; k < slot_count; ++k) hold_resonator_forms(last_ladder_reference(), cir[k], k);
}

}  // namespace

void check_reopened_resonator_forms(int slot)
{
    if (slot < 1 || slot >= slot_count) return;
    // The design the slot's band-pass ladder was synthesised for: its normalised prototype G
    // (kept in the file) under the band transformation about the ladder's own centre and width.
    const circuit& def = cir_def[slot];
    ladder_reference ref;
    const bool band = def.param.bpass && !def.param.bstop && def.param.norderhi == 0 && !def.lzig &&
                      gsproto_cir.val && gsproto_cir.den.or >= 1 && def.param.cutfr > 0 && def.param.bw > 0;
    if (band) {
        ref.prototype = &gsproto_cir;
        ref.band = ladder_band::band_pass;
        ref.order = gsproto_cir.den.or;
        ref.w0 = def.param.cutfr;
        ref.bw = def.param.bw;
    }
    hold_resonator_forms(band ? &ref : nullptr, def, slot);
}

resonator_refusal coupled_resonator_refusal(circuit_variant v, int slot)
{
    if (v < 0 || v >= variant_count || slot < 0 || slot >= slot_count) return {};
    return resonator_refusals()[v][slot];
}

band_edge_levels coupled_resonator_edges(circuit_variant v, int slot)
{
    if (v < 0 || v >= variant_count || slot < 0 || slot >= slot_count) return {};
    return resonator_edges()[v][slot];
}

std::vector<std::string> resonator_edge_statement(const band_edge_levels& e)
{
    if (!e.valid) return {};
    // Two decimals, as the ripple is given; a level that rounds to zero is written 0.00.
    const auto db = [](long double x) {
        char text[32];
        const double r = std::round(static_cast<double>(x) * 100.0) / 100.0;
        std::snprintf(text, sizeof text, "%.2f", r == 0.0 ? 0.0 : r);
        return std::string(text) + " dB";
    };
    const std::string lower = db(e.lower_db);
    return {"Lower / Upper Edge " + lower.substr(0, lower.size() - 3) + " / " + db(e.upper_db) + " Where " +
            db(e.designed_db) + " Is Designed"};
}

// ---- source kinds and order of the first variants --------------------------------------------------

bool arrange_source_variants(std::uint8_t copy_results)
{
    std::array<circuit, 2>& w = work_pair();
    const double source = dist_terminations ? static_cast<double>(TRg) : rgvalue;
    const bool singly = source == 0.0 || variant_load(1) == 0.0;
    if (singly) {
        for (int j = 1; j <= 2; ++j) {
            circuit& c = cir[j];
            if (c.param.diplex || c.param.diplex2) {
                c.src = cirres[j].src = cirLres[j].src = voltage_source;
            } else if (variant_load(j) == 0.0 && c.rg != 0) {
                c.src = j == 1 ? current_source : voltage_source;
            } else {
                const char code = c.ori[1] == circuit::shunt ? current_source : voltage_source;
                c.src = cirres[j].src = cirLres[j].src = code;
            }
            if (copy_results) {
                w[j - 1].src = c.src;
                cir_bas[j] = w[j - 1];
            }
        }
        if (!gs.val) {
            cir[1].val = cir[2].val = 0;
            if (copy_results) cir_bas[1].val = cir_bas[2].val = 0;
        }
        if (cir[1].src == current_source) {
            exchange_first_pair(cir);
            if (copy_results) exchange_first_pair(cir_bas);
        }
        return false;
    }
    cir[1].src = cir[2].src = voltage_source;
    if (copy_results) {
        cir_bas[1] = w[0];
        cir_bas[2] = w[1];
    }
    const inductor_tally t1 = tally(cir[1]);
    const inductor_tally t2 = tally(cir[2]);
    const bool diplexer = cir[1].param.diplex || cir[1].param.diplex2;
    if (cir[1].nele > 0 && cir[2].nele > 0 && cir[1].val && cir[2].val && !t2.negative &&
        (t1.negative || t2.inductors < t1.inductors) && !diplexer) {
        exchange_first_pair(cir);
        if (copy_results) exchange_first_pair(cir_bas);
    }
    if (!diplexer) {
        copy_as_current_driven(cir, 1);
        if (copy_results) copy_as_current_driven(cir_bas, 1);
    }
    return true;
}

// ---- reversed and zero-source variants --------------------------------------------------------------

void derive_reversed_variants(std::uint8_t copy_results)
{
    if (dist_terminations) return;
    const circuit& first = cir[1];
    const bool family = itype < 2 || itype == 12 || (norderhi != 0 && bpass && !(first.lzig && first.rzig));
    const bool test_a = family && !first.lsym && rgvalue == rlvalue;
    const bool test_b = (itype == 6 || itypes == 6) && norder % 2 == 0 &&
                        !is_checked_and_visible(main_controls.ConstrictPassband) &&
                        !is_checked_and_visible(main_controls.EvenPass) &&
                        !is_checked_and_visible(main_controls.ZigZag);
    if (!test_a && !test_b) return;
    const long double load_1 = cir[1].rl;
    for (int j = 1; j <= 4; ++j) {
        circuit& r = cir[j + 4];
        r.reverse_from(cir[j], false);
        if (cir[j].rg != load_1) r.rescale_elements(cir[j].rl, false);
        cir_def[j + 4] = r;
        if (copy_results) cir_bas[j + 4].reverse_from(cir_bas[j], false);
    }
}

void synthesize_zero_source_variants(std::uint8_t copy_results)
{
    // 1. The product in extended precision; equality or a value that is no number skips.
    const long double limit = 0.05L * static_cast<long double>(cir[1].param.prl);
    if (!(limit > static_cast<long double>(cir[1].param.prg))) return;
    // 2.
    double saved[4];
    for (int k = 5; k <= 8; ++k)
        saved[k - 5] = cir[k].val ? static_cast<double>(cir[k].rg)
                                  : (dist_terminations ? static_cast<double>(TRg) : rgvalue);
    // 3, 4.
    cir[5].rg = 0;
    if (copy_results) cir_bas[5].rg = 0;
    std::memcpy(cir[5].timestamp, cir[1].timestamp, sizeof cir[5].timestamp);
    // 5.
    const bool pair_filled = cir[5].val && cir[6].val;
    // 6. The second synthesis realises the even/odd impedance of the design's pole polynomial
    // (`zsynth`, the input impedance of the ladder driven from a zero-impedance source).
    // A zero-source pair that cannot be built leaves its slots empty; the design's own ladders
    // stand, so the run keeps its success and shows no notice for it.
    const std::uint8_t ok = synthesis_ok;
    const std::uint8_t quiet = quiet_synthesis;
    quiet_synthesis = 1;
    synthesize_pair(zsynth, 5);
    quiet_synthesis = quiet;
    if (!synthesis_ok) {
        cir[5].val = cir[6].val = 0;
        synthesis_ok = ok;
    }
    // 7 to 11.
    cir[5].src = cir[6].src = voltage_source;
    if (copy_results) cir_bas[5].src = cir_bas[6].src = voltage_source;
    if (!pair_filled && copy_results) {
        cir_bas[5] = work_pair()[0];
        cir_bas[6] = work_pair()[1];
    }
    copy_as_current_driven(cir, 5);
    if (copy_results) copy_as_current_driven(cir_bas, 5);
    for (int k = 5; k <= 8; ++k) {
        cir[k].rg = saved[k - 5];
        if (copy_results) cir_bas[k].rg = saved[k - 5];
    }
}

// ---- equaliser set-up and restore copies -----------------------------------------------------------

void init_amplitude_equalizers(std::uint8_t copy_results)
{
    const ::param& d = cir[1].param;
    const bool lossless = qcap == 0 && qind == 0 && d.rscap == 0 && d.rsind == 0 && d.rpcap == 0 && d.rpind == 0;
    if (!lossless && !dist_terminations && d.itype != delay_type) return;
    for (int i = 0; i < slot_count; ++i) {
        circuit& c = cir[i];
        c.ampcomp.lacomps = 0;
        c.ampcomp.lacomp = 0;
        if (copy_results) {
            cir_bas[i].ampcomp.lacomps = 0;
            cir_bas[i].ampcomp.lacomp = 0;
        }
        const ::param& p = c.param;
        long double first = 0, second = 0;
        if (p.lopas || p.hipas || p.diplex) {
            first = p.cutfr;
        } else if (p.bpass || (p.diplex2 && c.index == 1) || (p.bstop && !p.diplex2)) {
            first = mind(p.bw1, p.bw2);
            second = maxd(p.bw1, p.bw2);
        } else {
            first = mind(p.bwd1, p.bwd2);
            second = maxd(p.bwd1, p.bwd2);
        }
        ampcomp& a = c.ampcomp;
        for (long double* g : {a.shunteq, a.serieseq, a.serieseqb, a.creqshunt, a.creqbridge, a.creqbridgeb}) {
            g[first_equaliser_frequency] = first;
            g[second_equaliser_frequency] = second;
        }
    }
}

void save_restore_copies(std::uint8_t copy_results)
{
    struct flag_row {
        circuit_table* source;
        circuit_table* target;
        circuit_table* restore;
    };
    const flag_row rows[] = {
        {&cir, &cir, &cir_def},
        {&cirres, &cirres, &cirres_def},
        {&cirEres, &cirEres, &cirEres_def},
        {&cirLres, &cirLres, &cirLres_def},
        {&cirELres, &cirELres, &cirELres_def},
        {&cirLres, &cirMres, &cirMres_def},
        {&cirELres, &cirEMres, &cirEMres_def},
        {&cirESres, &cirESres, &cirESres_def},
        {&cirESLres, &cirESLres, &cirESLres_def},
        {&cirESMres, &cirESMres, &cirESMres_def},
    };
    for (int j = 0; j < slot_count; ++j) {
        // 1. The orientation list ends after the last element (a cleared slot at entry 1).
        const int end = std::clamp(cir[j].nele, 0, circuit::max_elements) + 1;
        cir[j].ori[end] = 0;
        if (copy_results) cir_bas[j].ori[end] = 0;
        // 2 to 4.
        cir_bas[j].index = j;
        cir[j].index = j;
        cir_def[j] = cir[j];
        cir_def[j].defdat = 1;
        cir[j].defdat = 0;
        // 5.
        for (const flag_row& r : rows) {
            const std::uint8_t first_series = static_cast<std::int8_t>((*r.source)[j].ori[1]) == 1 ? 1 : 0;
            (*r.target)[j].lserfirst = first_series;
            (*r.restore)[j].lserfirst = first_series;
        }
    }
}

// ---- resonator pair alignment -----------------------------------------------------------------------

void align_resonator_pairs()
{
    for (int s = 0; s < slot_count; ++s) {
        cirres[s].ampcomp.lacomps = 0;
        cirres[s].ampcomp.lacomp = 0;
    }
    struct group {
        circuit_table* tested;
        circuit_table* follower;
    };
    const group groups[] = {
        {&cirres, nullptr},   {&cirEres, nullptr},    {&cirESres, nullptr},
        {&cirLres, &cirMres}, {&cirELres, &cirEMres}, {&cirESLres, &cirESMres},
    };
    for (const group& g : groups)
        for (int m = 1; m <= 7; m += 2) {
            circuit_table& t = *g.tested;
            if (t[m].ori[1] == cir[m].ori[1] || !t[m].val) continue;
            auto exchange = [m](circuit_table& x) {
                x[0] = x[m];
                x[m] = x[m + 1];
                x[m + 1] = x[0];
            };
            exchange(t);
            if (g.follower != nullptr) exchange(*g.follower);
        }
}
