// The active synthesis entry and driver: the checks of the resistive constant and the gain, the
// options copied from the main window into the circuit, the dispatch to the cascade and parallel
// forms and the common finish of the cascade form; and, for switched-capacitor designs with
// "Min Cap Spread", the trials over the six digital transformations.

#include <cstdio>
#include <ctime>
#include <memory>

#include "active/active_support.h"
#include "active/delivered_check.h"
#include "active/element_spread.h"
#include "active/stage_synthesis.h"
#include "approx/main_window_controls.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_links.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"

namespace {

const active_synthesis_controls& ctl() { return active_controls(); }

// The leap-frog choices: minimum op-amps and the alternate topology.
void leap_frog_options(Actcir& a)
{
    const TCheckBox* opt = ctl().LeapOpt;
    const bool opt_visible = opt != nullptr && opt->Visible();
    if (option_on(opt) || (!opt_visible && a.param.bpass)) {
        a.leapminop = a.param.lopas || a.param.hipas;
        const int nz = zeros.or > 0 ? zeros.or : 0;
        if ((a.param.itype != 2 && a.param.itype != 3) || nz == 0) {
            const bool odd = norder % 2 != 0;
            bool alt = odd && ((norder + 1) / 2) % 2 != 0;
            if (option_on(ctl().LeapAlt)) alt = !alt;
            const TCheckBox* la = ctl().LeapAlt;
            if (la == nullptr || !la->Visible()) alt = odd;
            a.leapalt = alt;
        } else if (a.param.lopas || a.param.hipas) {
            a.leapalt = (nz % 2 != 0) == ((norder / 2) % 2 != 0);
        } else {
            int smallest = 1000000;
            for (int i = 1; i <= nz && i < iseq_count; ++i) smallest = iseq[i] < smallest ? iseq[i] : smallest;
            a.leapalt = smallest % 2 == 0;
        }
    } else {
        a.leapminop = option_on(ctl().LeapMinOp);
        a.leapalt = option_on(ctl().LeapAlt);
    }
}

// The most stages a design of this code can take: its sections, split or appended stages.
bool fits_stage_table(const Actcir& a, int code)
{
    constexpr int spare = 3;  // stages a run may append behind the sections
    int sections = a.lswitch ? gzmp.npol : gsmp.npol;
    if (code == 4) sections = 2 * gsms.npol;
    if (code == 11) sections = gzms.npol;
    if (a.leap || a.leapb || a.lfdnr) sections = gsproto_cir.den.or + gsmp.npol;
    return sections + spare <= active_last_section_stage;
}

// Output pairing of the loop biquads: two taps of the same sign cancel.
void pair_outputs(Actcir& a)
{
    for (int i = 1; i < a.nbiq; ++i) {
        astage& s = a.stages[i];
        for (int j = i + 1; j <= a.nbiq; ++j) {
            astage& t = a.stages[j];
            if (s.type < 3 && s.pos == 1 && t.pos == 1) {
                s.pos = t.pos = 0;
                break;
            }
            if (s.type == stage_akerberg_mossberg && s.pos == 0 && t.type != stage_akerberg_mossberg && t.pos == 1) {
                s.pos = 2;
                t.pos = 0;
                break;
            }
        }
    }
}

// One attempt at the stages of the cascade form, with or without absorbing first-order sections.
int cascade_attempt(Actcir& a, long double rcon, long double gain, int code, bool absorb)
{
    auto C = std::make_unique<polyml>();
    auto flags = std::make_unique<stage_flag_tables>();
    cascade_run run{a, rcon, gain, code, *C, param{}, 1.0L, *flags};
    run.absorb_first = absorb && option_on(code < 10 ? ctl().Anofirst : ctl().Snofirst);
    run.absorb_first_active = absorb && option_on(ctl().Anofirst);
    if (shape_cascade_sections(run) != 1) return 0;
    return synthesize_cascade_stages(run);
}

int build_cascade(Actcir& a, long double rcon, long double gain, int code)
{
    int r;
    {
        // A form whose absorbed stages cannot be built is built again without absorbing.
        const auto start = std::make_unique<Actcir>(a);
        // The leap frog's stages carry the requested gain as a factor of G(s); the request is
        // the pass band's peak, so the factor is taken relative to the design's own peak.
        long double stage_gain = gain;
        if (a.leap || a.leapb) {
            const long double peak = peak_magnitude(gsmp, a.param);
            if (peak > 0.0L && std::isfinite(static_cast<double>(peak))) stage_gain = gain / peak;
        }
        r = cascade_attempt(a, rcon, stage_gain, code, true);
        // An absorbed stage may come out with parts no one can build: then without absorbing.
        if (r == 1 && !parts_buildable(a)) r = active_part_unusable;
        const bool absorbing = option_on(code < 10 ? ctl().Anofirst : ctl().Snofirst) || option_on(ctl().Anofirst);
        if (r != 1 && absorbing) {
            a = *start;
            r = cascade_attempt(a, rcon, stage_gain, code, false);
        }
    }
    if (r != 1) return r;

    if (!a.leap && !a.leapb && !a.lfdnr && !a.lswitch) pair_outputs(a);
    stamp_time(a);
    a.val = 1;
    a.nVout = a.nbiq;
    // The response check measures with ideal op-amps; the model flag comes back afterwards.
    const std::uint8_t model = a.LAmp;
    a.LAmp = 0;
    const int result = check_response_and_final_gain(a, gain);
    if ((final_gain_on(a.Atype) || a.lfdnr) && !a.lswitch && a.param.itype != 7) a.LAmp = model;
    return result;
}

}  // namespace

long double test_frequency(const param& p)
{
    if (p.bpass || p.bpassN) return p.cutfr;
    long double f = p.cutfr * 1e-6L;
    if (p.hipas || p.hipasN) f *= 1e4L;
    return f;
}

bool response_equal(complexl a, complexl b, double tol) { return complex_nearly_equal(a, b, tol); }

void stamp_time(Actcir& a)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = transfer_time_now();
    std::tm tm{};
    localtime_r(&t, &tm);
    std::snprintf(a.timestamp, sizeof a.timestamp, "%s %s %2d %02d:%02d:%02d %d", days[tm.tm_wday % 7],
                  months[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
}

namespace {

int build_once(Actcir& a, long double rcon, long double gain, int code)
{
    {
        char note1[Actcir::text_size];
        char note2[Actcir::text_size];
        std::copy(std::begin(a.Annote1), std::end(a.Annote1), note1);
        std::copy(std::begin(a.Annote2), std::end(a.Annote2), note2);
        const std::uint8_t trial = a.lmincap;
        a.clear();
        a.lorg = 1;
        a.lmincap = trial;
        a.ltcap = option_checked(ctl().Tcaps);
        std::copy(std::begin(note1), std::end(note1), a.Annote1);
        std::copy(std::begin(note2), std::end(note2), a.Annote2);
    }
    if (code == 7 && norder == 2 && itype != 7 && !bpass && !bstop) code = 6;
    if (rcon == 0.0L) {
        show_notice("Error", "Default Resistive Constant", "Cannot Zero.");
        return 0;
    }
    if (gain == 0.0L) {
        show_notice("Error", "Default Gain", "Cannot be Zero.");
        return 0;
    }

    const param& gp = gs.param;
    a.Atype = code;
    a.addsum = final_gain_checked(code);
    a.leap = code == 7 && (gp.norder >= 3 || (itype == 7 && gsmp.npol >= 2)) && (gp.lopas || gp.hipas);
    a.leapb = code == 7 && (gp.norder >= 2 || (itype == 7 && gsmp.npol >= 2)) && gp.bpass;
    a.lswitch = implementation.switchcap && !option_on(ctl().Lanalog);
    a.lfdnr = code == 8 && (gp.lopas || gp.hipas || gp.bpass);
    const TCheckBox* top = ctl().TopCaps;
    a.notopcap = a.lfdnr && ((gp.bpass && item_index(ctl().FDNRhilo) == 1) || gp.hipas || gp.lopas) &&
                 top != nullptr && top->Visible() && !top->Checked();
    a.casc = 1;
    fill_param_from_main(a.param);
    a.param.rmid = gp.rmid;
    leap_frog_options(a);

    if (!fits_stage_table(a, code)) return active_too_many_stages;
    int r;
    if (code == 4)
        r = build_parallel_biquad(a, rcon, gain);
    else if (code == 11)
        r = build_parallel_switched_cap(a, rcon, gain);
    else
        r = build_cascade(a, rcon, gain, code);
    if (r != 1) return r;
    // Nothing is shown that misses the design: the parts, the shape and the gain are checked.
    // The parallel biquad always corrects its summing stage; the cascade with "Final Gain Stage".
    const bool corrected = code == 4 || code == 11 || final_gain_on(code) || a.lfdnr;
    // A custom function's own level is the design: its gain is not measured against the text.
    const polyml& design = a.lswitch ? (code == 11 ? gzms : gzmp) : (code == 4 ? gsms : gsmp);
    const int checked = check_delivered_circuit(a, itype == 7 ? 0.0L : gain, design, corrected);
    if (checked != 1) a.val = 0;
    return checked;
}

}  // namespace

int build_active_circuit(Actcir& a, long double rcon, long double gain, int code)
{
    const auto start = std::make_unique<Actcir>(a);
    const int r = build_once(a, rcon, gain, code);
    if (r != active_inverts_needs_final_stage && r != active_keeps_sign_needs_final_stage) return r;
    // A refusal for the sign names "Final Gain Stage": the same design is built with it first,
    // on a copy (the page's box stays as the user left it), and the notice says so only when
    // that circuit has the requested sign and gain.
    const auto trial = std::make_unique<Actcir>(*start);
    int with_box;
    {
        byte_guard box(final_gain_trial, std::uint8_t{1});
        with_box = build_once(*trial, rcon, gain, code);
    }
    return with_box == 1 ? r : active_sign_unreachable;
}

namespace {

// Selects transformation `item` of "Digital Transformation" and recomputes G(z) and its
// sections for it; the z-domain sections take the frequencies and Q values of the matching
// continuous sections. False when G(z) is refused for it (a form that folds the design back or
// misses it at this switch rate): the sections left from the computation are no design. A trial
// (`quiet`) makes no notice of that: the search goes on to the next transformation.
bool compute_transformation(TRadioGroup* digital, int item, bool quiet)
{
    static constexpr int transforms[6] = {0, 1, 2, 3, 5, 6};
    digital->SetItemIndex(item);
    if (item >= 0 && item < 6) digital_transform = transforms[item];
    if (item == 1) gs.val = 0;
    bool built = false;
    {
        byte_guard hilo(numerators_exchanged, static_cast<std::uint8_t>(option_on(ctl().SHiLoStages)));
        byte_guard silent(quiet_checks, static_cast<std::uint8_t>(quiet ? 1 : quiet_checks));
        gz.val = 0;
        run_compute_discrete_transfer();
        built = gz.val != 0;
    }
    const bool parallel = item_index(ctl().SwitchType) == 1;
    polyml& Z = parallel ? gzms : gzmp;
    const polyml& S = parallel ? gsms : gsmp;
    for (int i = 1; i <= gzmp.npol && i <= polyml::max_section; ++i) {
        const polys2l& q = Z.section[i];
        const bool den1 = q.den.or >= 1 && coef(q.den, 0) != 0.0L;
        const bool den2 = q.den.or == 2 && coef(q.den, 0) != 0.0L;
        const bool num1 = q.num.or >= 1 && coef(q.num, 0) != 0.0L;
        const bool num2 = q.num.or == 2 && coef(q.num, 0) != 0.0L;
        Z.wo[i] = den1 ? S.wo[i] : -1.0L;
        Z.Q[i] = den2 ? S.Q[i] : -1.0L;
        Z.wn[i] = num1 ? S.wn[i] : -1.0L;
        Z.Qn[i] = num2 ? S.Qn[i] : -1.0L;
    }
    gs.val = 1;
    return built;
}

}  // namespace

int synthesize_active_filter(Actcir& circuit, long double rcon, long double gain, int code)
{
    // While a graph range edit reruns the displays, the existing circuit stays.
    if (range_regraph) return 1;
    TRadioGroup* digital = ctl().SwDigital;
    if (!circuit.lmincap || digital == nullptr) return build_active_circuit(circuit, rcon, gain, code);

    // "Min Cap Spread": every transformation is tried; the first that builds is kept, and a
    // later one replaces it only when its values spread less.
    const int kept_item = item_index(digital);
    circuit.lmincap = 0;
    auto W = std::make_unique<Actcir>(circuit);
    std::unique_ptr<Actcir> best;
    int best_item = -1;
    spread_verdicts verdicts{};
    int sign_refusal = 0;  // a transformation refused for the sign: its notice names the box
    const int items = digital->Items()->Count();
    for (int s = 0; s < items && s < 6; ++s) {
        if (!compute_transformation(digital, s, true)) continue;
        const int r = build_active_circuit(*W, rcon, gain, code);
        if (r != 1) {
            if (r == active_inverts_needs_final_stage || r == active_keeps_sign_needs_final_stage) sign_refusal = r;
            continue;
        }
        if (!best) {
            best = std::make_unique<Actcir>(*W);
            best_item = s;
        } else if (compare_element_spread(*best, *W, -1, verdicts) == 2) {
            *best = *W;
            best_item = s;
        }
    }
    // The design ends with the transformation that was kept (or the one it had when none could
    // be built), its G(z) and sections computed for it.
    compute_transformation(digital, best ? best_item : kept_item, false);
    if (!best) return sign_refusal;
    circuit = *best;
    return 1;
}
