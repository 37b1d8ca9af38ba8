// The passive ladder synthesis run: set-up, rule checks, preparation, extraction passes with the
// zero-order search, and the close with the hand-over of the results.

#include "synth/ladder_synthesis.h"
#include "synth/band_compounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <ctime>
#include <array>
#include <limits>
#include <memory>
#include <numbers>

#include "approx/main_window_controls.h"
#include "approx/transfer_gs.h"
#include "approx/transfer_links.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "numeric/guarded.h"
#include "platform/controls_reading.h"
#include "synth/coupled_resonator_variants.h"
#include "synth/coupled_resonators.h"
#include "synth/diplexer_relevel.h"
#include "synth/dual_choice.h"
#include "synth/response_check.h"
#include "synth/synthesis_controls.h"
#include "synth/zero_order.h"
#include "synth/value_window.h"
#include "synth/zero_sections.h"

namespace {

constexpr const char* unable_title = "Error";
constexpr const char* unable_line1 = "Unable to Compute Desired Filter";
constexpr const char* unable_line2 = "Save Filter and Email it to Pellarin Support";

// The reference of the last run's closing check, for the variant driver's check of the variants.
ladder_reference last_reference;
bool last_reference_valid = false;

bool checked(const TCheckBox* box)
{
    return is_checked_and_visible(box);
}

// A ladder whose elements were built for the source mirrored about the load (rl^2 / rg) rebuilt
// for its own terminations: turned end for end and impedance-scaled by rg / rl, which keeps the
// transfer function. The ladder proper holds positions 1 to m.
void rebuild_for_own_terminations(circuit& T, int m)
{
    const long double ratio = T.rl / T.rg;
    auto turned = std::make_unique<circuit>();
    turned->reverse_from(T, false);
    T = *turned;
    T.Gn = std::abs(T.Gn);
    for (int i = 1; i <= m; ++i) {
        switch (T.typ[i]) {
        case circuit::capacitor:
            T.siz[i] *= ratio;
            break;
        case circuit::inductor:
            T.siz[i] /= ratio;
            break;
        case circuit::compound:
            T.tl[i] /= ratio;
            T.tc[i] *= ratio;
            if (T.ltank2[i]) {
                T.tl2[i] /= ratio;
                T.tc2[i] *= ratio;
            }
            break;
        default:
            break;
        }
        if (T.lpas[i]) {
            if (T.pastyp[i] == circuit::capacitor) T.passiz[i] *= ratio;
            if (T.pastyp[i] == circuit::inductor) T.passiz[i] /= ratio;
        }
    }
    std::swap(T.rg, T.rl);
}

bool is_zero_poly(const polyl& p)
{
    return p.or < 0 || (p.or == 0 && p.co[0] == 0.0L);
}

// True when every coefficient of p of the given parity is zero (relative to its largest).
bool only_parity(const polyl& p, int parity)
{
    long double big = 0;
    for (int k = 0; k <= p.or; ++k) big = std::max(big, std::fabs(p.co[k]));
    const long double tol = big * 64 * std::numeric_limits<long double>::epsilon();
    for (int k = 1 - parity; k <= p.or; k += 2)
        if (std::fabs(p.co[k]) > tol) return false;
    return true;
}

// Z = even / odd or odd / even: the input impedance of a lossless ladder before an open end,
// that is of a singly terminated design.
bool is_reactance_function(const poly2l& z)
{
    if (z.num.or < 0 || z.den.or < 0) return true;
    return (only_parity(z.num, 0) && only_parity(z.den, 1)) || (only_parity(z.num, 1) && only_parity(z.den, 0));
}

// The work state of one run and its stages. Each stage returns false when it ended the run
// (through a failure exit or the silent exit).
class synthesis_run {
public:
    synthesis_run(poly2l& zin, circuit& cir, circuit& cir_dual, const std::array<circuit*, 18>& forms)
        : zin_(zin), cir_(cir), dual_(cir_dual), forms_(forms)
    {
    }

    // True when the run reached its close.
    bool run();

private:
    poly2l& zin_;
    circuit& cir_;
    circuit& dual_;
    std::array<circuit*, 18> forms_;  // cr0_a .. cr0_d, cr1_a .. cr1_d, the four copies, cr2_*

    synthesis_snapshot saved_;
    circuit cir_entry_;
    std::unique_ptr<circuit> best_ = std::make_unique<circuit>();
    std::unique_ptr<circuit> kept_pass_ = std::make_unique<circuit>();
    circuit cir_start_;
    poly2l zwork_;
    poly2l zrem_;
    rootl gprzero_copy_;
    double value_floor_ = 0.2;
    double value_ceiling_ = 1.0 / 0.2;
    int retry_count_ = 0;
    double best_spread_ = 0;
    bool swapped_ = false;
    bool act_z_copy_ = false;
    bool source_recomputed_ = false;
    bool complex_terminations_ = false;
    long double saved_rg_ = 0;
    long double saved_rl_ = 0;
    std::time_t now_ = 0;
    int complex_zero_count_ = 0;
    int seq_before_[iseq_count] = {};
    int seq_arranged_[iseq_count] = {};

    // Extraction state.
    int zeros_left_ = 0;
    int ncomplexzeros_ = 0;
    int hp_positions_ = 0;
    int lp_positions_ = 0;
    int hp_budget_ = 0;
    int swap_pos_ = 0;
    bool after_closing_ = false;  // the position before was the closing element of a section
    bool out_of_range_ = false;
    long double carry_const_ = 0;
    zero_search search_;

    // State of the stages after the extraction.
    int group_count_ = 0;
    int proto_zero_count_ = 0;
    bool even_chebyshev_ = false;
    long double load_squared_ = 0;       // S: the load resistance of cir squared
    long double dual_load_squared_ = 0;  // S': the same of cir_dual
    int hi_order_ = 0;
    // The class transformation the element loop applied, for the closing check; not set where
    // the finished ladder is not the prototype under that transformation.
    bool check_response_ = false;
    ladder_reference reference_;

    // Notices and exits.
    void notify(const char* title, const char* line1, const char* line2);
    bool refuse(failure_level level, const char* title, const char* line1, const char* line2);
    bool silent_exit();
    bool unable_exit(failure_level level);
    bool refuse_design(failure_level level);
    bool convert_compound(int i, int lower, band_image cls, bool split_allowed);

    bool set_up();
    void set_up_tail();
    bool widen_after_spread();
    bool rule_checks();
    bool prepare();
    bool read_terminations();
    bool zero_sequences();
    bool extract();
    void extraction_pass();
    struct element_loop_inputs {
        int start;
        int forced_kind;
        bool first_lc;
        bool plain_order;
        bool any_tank;
    };
    void element_loop(poly2l& zw, poly2l& zr, const element_loop_inputs& in);
    bool zero_tank(poly2l& zw, int i);
    bool select_high_low_zero(int i);
    bool high_low_tank_fits(int i) const;
    bool high_pass_due(int i, bool first_lc) const;
    bool not_implementable();
    bool realises_input_impedance() const;
    bool realises_design_transfer() const;
    int zero_pair_section(poly2l& zw, int& i, int& forced_kind, bool plain_order);
    int double_tank_section(int& i, int& forced_kind, const section_values& v);
    void place_double_tank(int t, bool series_branch, const section_values& v);
    bool closing_due(int i) const;
    int close_section(poly2l& zw, int& i, int& forced_kind);
    int quadruplet_section(poly2l& zw, int& i, int& forced_kind);
    bool section_unbuilt_ = false;
    bool tank_misplaced_ = false;
    std::uint8_t origin_tank_kind_ = circuit::unset;
    int origin_zeros_ = 0;  // transmission zeros of the design at s = 0
    bool mirrored_ = false;  // the pass extracts the mirror image Z(1/s)
    void mirror_zeros();
    void mirror_ladder();
    int hp_placed_ = 0;     // high-pass elements placed so far in the pass
    bool two_port_function_ = false;
    bool high_pass_element(poly2l& zw, poly2l& zr, int& i, int& forced_kind);
    bool pass_failed_ = false;
    void after_pass();
    void end_of_search();
    void resonator_variants();
    bool ladder_built_for_mirrored_source() const;
    bool built_for_ideal_source() const;
    bool all_pass_sections();
    bool second_order_section(complexl z, long double t, int p);
    void first_order_section(long double x, int p, bool high_pass = false);
    bool frequency_transformation();
    bool place_sections(int ladder_len);
    void impedance_scaling();
    void terminations_and_dual();
    void unequal_terminations();
    void band_pass_terminations();
    void set_source_resistance();
    void even_chebyshev_source_step();
    void restore_saved_values();
    void set_check_reference(long double f0, long double w0, long double B, bool split_band);
    bool closing_check();
    void close();
};

void synthesis_run::notify(const char* title, const char* line1, const char* line2)
{
    show_notice(title, line1, line2);
    notice_shown = 1;
}

bool synthesis_run::refuse(failure_level level, const char* title, const char* line1,
                           const char* line2)
{
    notify(title, line1, line2);
    fail_ladder_synthesis(saved_, level, zin_, cir_, dual_);
    return false;
}

bool synthesis_run::silent_exit()
{
    synthesis_ok = 0;
    rgvalue = saved_.rgvalue;
    TRg = saved_.TRg;
    return false;
}

// "Unable to Compute Desired Filter": the source values go back first; the notice, the cleared
// ladders and the cleared notice flag only when the notice may be shown.
bool synthesis_run::unable_exit(failure_level level)
{
    synthesis_ok = 0;
    rgvalue = saved_.rgvalue;
    TRg = saved_.TRg;
    if (!quiet_synthesis && !auto_update && !notice_shown) {
        notify(unable_title, unable_line1, unable_line2);
        fail_ladder_synthesis(saved_, level, zin_, cir_, dual_);
    } else {
        zin_.param.lapasshilo = saved_.lapasshilo;
    }
    return false;
}

// A design this synthesis cannot build a ladder for: "Unable to Compute Desired Filter" where a
// notice may be shown, and in every case the ladders marked empty and the saved values back, so
// that no stale or partial ladder counts as a result.
bool synthesis_run::refuse_design(failure_level level)
{
    const bool show = !quiet_synthesis && !auto_update && !notice_shown;
    const std::uint8_t shown_before = notice_shown;
    if (show) notify(unable_title, unable_line1, unable_line2);
    fail_ladder_synthesis(saved_, level, zin_, cir_, dual_);
    if (!show) notice_shown = shown_before;
    return false;
}

bool synthesis_run::run()
{
    last_reference_valid = false;
    saved_.rgvalue = rgvalue;
    saved_.TRg = TRg;
    saved_.norder = norder;
    saved_.norderhi = norderhi;
    saved_.lapasshilo = zin_.param.lapasshilo;
    synthesis_ok = 1;
    circuit_context = 1;
    ideal_context = 0;
    if (!set_up()) return false;
    // Each widening of the value window runs the synthesis again from the end of its set-up,
    // with the design's zeros and orders as the set-up left them. The "High / Low Pass" flag
    // too: the set-up clears it for the designs that take no split, and a restart must not
    // bring it back.
    const std::uint8_t run_lapasshilo = zin_.param.lapasshilo;
    cir_entry_ = cir_;
    for (;;) {
        set_up_tail();
        if (!rule_checks() || !prepare()) return false;
        if (act_z_copy_) break;
        if (!extract()) return false;
        if (gprzero.or <= 2 || !widen_after_spread()) break;
        gprzero = gprzero_copy_;
        norder = saved_.norder;
        norderhi = saved_.norderhi;
        for (::param* p : {&zin_.param, &cir_entry_.param, &dual_.param}) {
            p->norder = saved_.norder;
            p->norderhi = saved_.norderhi;
        }
        zin_.param.lapasshilo = run_lapasshilo;
        cir_ = cir_entry_;
    }
    resonator_variants();
    if (!all_pass_sections() || !frequency_transformation()) return false;
    impedance_scaling();
    terminations_and_dual();
    unequal_terminations();
    band_pass_terminations();
    if (!closing_check()) return false;
    close();
    return true;
}

// The ladder with the smallest value spread so far is kept; while some value lies outside the
// window and widenings are left, the window is widened and true asks for another run. At the
// end the kept ladder replaces the last one (when there was a widening).
bool synthesis_run::widen_after_spread()
{
    bool out = false;
    const double spread = ladder_value_spread(cir_, value_floor_, value_ceiling_, out);
    if (spread < best_spread_ || retry_count_ == 0) {
        best_spread_ = spread;
        *best_ = cir_;
    }
    value_window w{value_floor_, value_ceiling_, retry_count_};
    if (out && widen_value_window(w)) {
        value_floor_ = w.floor;
        value_ceiling_ = w.ceiling;
        retry_count_ = w.retry_count;
        return true;
    }
    if (retry_count_ != 0) cir_ = *best_;
    return false;
}

// ---- set-up -----------------------------------------------------------------------------------

bool synthesis_run::set_up()
{
    const bool dist = dist_terminations != 0;
    const bool passive = implementation.passive != 0;
    // 1. Value window of the "High / Low Pass" ladders.
    if (checked(main_controls.PasHiLo) && !dist && passive) {
        value_floor_ = 0.01;
        value_ceiling_ = 1.0 / 0.01;
    }
    // 2. A source negligible beside the load moves to the load side.
    swapped_ = false;
    const long double source = dist ? TRg : static_cast<long double>(rgvalue);
    if (source != 0.0L) {
        const bool negligible = dist ? TRl > 1e12L * TRg : rlvalue > 1e12 * rgvalue;
        if (negligible) {
            rlvalue = rgvalue;
            rgvalue = 0;
            if (dist) {
                TRl = TRg;
                TRg = 0;
                cir_.param.TRg = 0;
                cir_.param.TRl = static_cast<double>(TRl);
            } else {
                cir_.param.prg = 0;
                cir_.param.prl = rlvalue;
            }
            swapped_ = true;
        } else if (dist) {
            cir_.param.TRg = static_cast<double>(TRg);
            cir_.param.TRl = static_cast<double>(TRl);
        } else {
            cir_.param.prg = rgvalue;
            cir_.param.prl = rlvalue;
        }
    }
    // 3. A Custom "Act Z" filter copies its ladder: the design is reset first.
    act_z_copy_ = cir_.param.cusdef == 2 && cir_.param.itype == 7;
    if (act_z_copy_ && synthesis_controls.reset_design != nullptr) synthesis_controls.reset_design();
    // 4.
    if (notice_shown) return silent_exit();
    // 5. A real stop-band zero of a two-sided design makes the functions stale.
    if (norderhi != 0 && zerosor() != 0)
        for (int i = 1; i <= zerosor(); ++i)
            if (zerosco(i) < 0.0L && zeroscoim(i) == 0.0L) {
                gsproto.val = ks.val = gs.val = ro.val = 0;
                break;
            }
    // 6, 7.
    if (cir_.param.lamatchz) rgvalue = rlvalue;
    if (ro.val) rgvalue = rgrovalue;
    // 8, 9.
    compute_input_impedance();
    if (!ro.val && notice_shown) return silent_exit();
    // 10.
    gprzero_copy_ = gprzero;
    // 11.
    if (ro.val) {
        rgrovalue = rgvalue;
        if (main_controls.fill_param_from_main != nullptr) main_controls.fill_param_from_main(zin_.param);
        if (gprzero.or <= 1) {
            value_floor_ = 0;
            value_ceiling_ = 1e9;
            retry_count_ = 1000;
        } else if (zin_.param.itype == 8) {
            value_floor_ = 1e-50;
            value_ceiling_ = 1.0 / 1e-50;
        }
        cir_.param.rmid = zin_.param.rmid * zin_.param.cutfr;
        cir_.rzig = checked(synthesis_controls.ZigRes) && !dist;
        cir_.lequalind = checked(synthesis_controls.EqualInd) && !dist;
        cir_.lpashilo = checked(main_controls.PasHiLo) && !dist && passive;
        const TRadioGroup* min = synthesis_controls.MinCapInd;
        cir_.lmincap = min != nullptr && min->Visible() && min->ItemIndex() != 0 && !dist && passive;
    }
    // 12. The order state as the set-up found it.
    saved_.norder = norder;
    saved_.norderhi = norderhi;
    saved_.lapasshilo = zin_.param.lapasshilo;
    // 13.
    if ((norderhi == 0 || norderhi == norder) && cir_.param.itypes >= 4 && cir_.param.itypes <= 6 &&
        zin_.param.lapasshilo2 == 0)
        zin_.param.lapasshilo = 0;
    return true;
}

// The set-up from the terminations of the ladder's param block on: where a run restarts after
// a widening of the value window.
void synthesis_run::set_up_tail()
{
    const bool dist = dist_terminations != 0;
    // 14.
    const std::uint8_t lzig = cir_.lzig;
    const std::uint8_t lres = cir_.lres;
    saved_rg_ = dist ? cir_.param.TRg : cir_.param.prg;
    saved_rl_ = dist ? cir_.param.TRl : cir_.param.prl;
    now_ = std::time(nullptr);
    // 15.
    if (ro.val) {
        dual_.lzig = lzig;
        dual_.lres = lres;
        cir_.param.diplo = zin_.param.diplo;
        cir_.param.diphi = zin_.param.diphi;
        cir_.param.dipmid = zin_.param.dipmid;
        char text[32] = {};
        const char* stamp = ctime_r(&now_, text);
        std::memset(cir_.timestamp, 0, sizeof cir_.timestamp);
        if (stamp != nullptr) std::memcpy(cir_.timestamp, text, 24);  // without the line feed
        if (norderhi != 0 && lfliphi && bpass) hipas = 1;
        if (dist) {
            cir_.param.prg = cir_.param.TRg;
            cir_.param.prl = cir_.param.TRl;
            cir_.rg = cir_.param.TRg;
            cir_.rl = cir_.param.TRl;
        } else {
            cir_.rg = cir_.param.prg;
            cir_.rl = cir_.param.prl;
        }
    }
}

// ---- rule checks --------------------------------------------------------------------------------

bool synthesis_run::rule_checks()
{
    const int gsnumor = gs.num.or;
    const int gsdenor = gs.den.or;
    if (gsdenor >= 50) return refuse(failure_level::A, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
    const splane_window_state plane = splane_window();
    const bool zigzag = checked(main_controls.ZigZag) && !dist_terminations;
    if ((bpass || bstop || bpassN) && !zigzag && (norderhi == 0 || !bpass) &&
        !(plane.exists && plane.proto_shown) && (gsplane.uplane[0] || gsplane.uplane[1]) &&
        gsplane.modplane)
        return refuse(failure_level::A, "Error!", "Use Pole/Zero Prototypes to Build",
                      "Band Pass or Band Stop Filters.");
    custom_zeros_full = 0;
    if (itype == 7) {
        int count = allzero.or;
        for (int i = 1; i <= allzero.or; ++i)
            if (allzero.root[i].im != 0.0L) ++count;
        custom_zeros_full = count == gsnumor && count == gsdenor;
    }
    if (itype == 7 && !checked(main_controls.Asymmetric)) {
        bool shape = gsnumor < gsdenor && gs.num.co[0] == 0.0L;
        if (!shape && gsnumor == gsdenor && gs.den.co[0] != 0.0L && gs.den.co[gsdenor] != 0.0L)
            shape = gs.num.co[0] / gs.den.co[0] == gs.num.co[gsnumor] / gs.den.co[gsdenor];
        if (shape && control_item_index(main_controls.CusDef) == 1 && gs.param.alpas == 0 &&
            (gsnumor == gsdenor || !control_checked(main_controls.Asymmetric)) && !custom_zeros_full)
            return refuse(failure_level::A, "Error!", "Use Custom Prototypes to Build",
                          "Band Pass or Band Stop Filters.");
    }
    if (itype == 7 && gs.den.co[0] == 0.0L)
        return refuse(failure_level::A, "Error!", "Lowest Order Denominator Term",
                      "Cannot be Zero to Build Passive Circuits.");
    for (const rootl* set : {&allzero, &gsallzero})
        for (int i = 1; i <= set->or; ++i)
            if (set->root[i].re < -1e-8L && !notice_shown)
                return refuse(failure_level::A, "Error!", "Lumped Circuits Require all All Pass Poles",
                              "To Be Left of The Imaginary Axis.");
    if (gs.param.deltime && !notice_shown)
        return refuse(failure_level::A, "Error!", "Delay Filters Optimized for Time Response",
                      dist_terminations ? "May not be Synthesised With Distributed Filters"
                                        : "May not be Synthesised With Lumped Filters");
    return true;
}

// ---- preparation --------------------------------------------------------------------------------

// Reads the complex termination tables and refuses a parallel-form table with a zero part.
bool synthesis_run::read_terminations()
{
    const synthesis_control_links& k = synthesis_controls;
    const bool dist = dist_terminations != 0;
    complex_terminations_ = checked(dist ? k.ComplexTrn : k.ComplexCir);
    if (!complex_terminations_) return true;
    const TRadioGroup* zs_def = dist ? k.ZdefTrnRS : k.ZdefCirRS;
    const TRadioGroup* zl_def = dist ? k.ZdefTrnRL : k.ZdefCirRL;
    const TRadioGroup* xs_def = dist ? k.XdefTrnRS : k.XdefCirRS;
    const TRadioGroup* xl_def = dist ? k.XdefTrnRL : k.XdefCirRL;
    read_impedance_grid(dist ? k.ZgridTrnRS : k.ZgridCirRS, control_item_index(zs_def),
                        control_item_index(xs_def), cir_.ntabzs, cir_.zsomega, cir_.zs);
    read_impedance_grid(dist ? k.ZgridTrnRL : k.ZgridCirRL, control_item_index(zl_def),
                        control_item_index(xl_def), cir_.ntabzl, cir_.zlomega, cir_.zl);
    cir_.lpolzs = control_item_index(zs_def);
    cir_.lpolzl = control_item_index(zl_def);
    cir_.lpolxs = control_item_index(xs_def);
    cir_.lpolxl = control_item_index(xl_def);
    // A parallel-form point with a zero resistance or reactance has no parallel form.
    constexpr int parallel = 2;
    auto zero_part = [](const complexl* table, int last) {
        for (int i = 0; i <= last && i < circuit::table_size; ++i)
            if (table[i].re == 0.0L || table[i].im == 0.0L) return true;
        return false;
    };
    if ((cir_.lpolzs == parallel && zero_part(cir_.zs, cir_.ntabzs)) ||
        (cir_.lpolzl == parallel && zero_part(cir_.zl, cir_.ntabzl))) {
        if (!notice_shown) notify("ERROR!", "Parallel Impedances Cannot Have Zero", "Real or Imaginary Parts");
        fail_ladder_synthesis(saved_, failure_level::A, zin_, cir_, dual_);
        return false;
    }
    return true;
}

bool synthesis_run::prepare()
{
    const bool dist = dist_terminations != 0;
    if (!read_terminations()) return false;
    if (!ro.val) return unable_exit(failure_level::A);
    // 3. Losses of the elements.
    const ::param& p = zin_.param;
    const bool lossy = qcap != 0 || qind != 0 || p.rscap != 0 || p.rsind != 0 || p.rpcap != 0 ||
                       p.rpind != 0;
    dual_.lares = dual_.lres = cir_.lares = cir_.lres = lossy;
    // 4.
    for (int i = 0; i < circuit::positions; ++i) {
        cir_.lpas[i] = cir_.lbal[i] = 0;
        cir_.icoup[i] = cir_.ires[i] = 0;
    }
    // 5. Symmetric ladder.
    {
        const ::param& c = cir_.param;
        const long double source = cir_.rg + (cir_.cbal ? cir_.brg : 0.0L);
        cir_.lsym = !cir_.lzmode && !complex_terminations_ && !gsprotoplane.modplane && !gsplane.modplane &&
                    (c.itype == 2 || c.itype == 3) && source == cir_.rl && gprzero.or == 0 &&
                    c.norder % 2 == 1 && (c.norderhi == 0 || c.norderhi == c.norder) && !c.diplex &&
                    !c.diplex2 && !c.lamatchz;
        if (swapped_ || rgvalue == 0 || rlvalue == 0) cir_.lsym = 0;
    }
    // 6.
    complex_zero_count_ = 0;
    for (int i = 1; i <= gprzero.or; ++i)
        if (gprzero.root[i].re != 0.0L && gprzero.root[i].im != 0.0L) ++complex_zero_count_;
    // 7 .. 9.
    dual_.mod = cir_.mod = 0;
    cir_.param.z = 0;
    if (main_controls.fill_param_from_main != nullptr) main_controls.fill_param_from_main(cir_.param);
    if (active_ladder_diplex) dual_.param.diplex = cir_.param.diplex = 1;
    cir_.param.freqscale = 1.0;
    cir_.nores = 0;
    // 10. Marks and links of the later stages.
    for (int i = 0; i < circuit::positions; ++i) {
        cir_.newele[i] = cir_.newelepas[i] = cir_.lpas[i] = cir_.baltpas[i] = cir_.altpas[i] = 0;
        cir_.btcalt[i] = cir_.btlalt[i] = cir_.tcalt[i] = cir_.tlalt[i] = cir_.balt[i] = 0;
        cir_.alt[i] = cir_.changefreq[i] = 0;
        cir_.ires[i] = cir_.icoup[i] = 0;
    }
    cir_.npas = 0;
    cir_.C2alt = cir_.L2alt = cir_.Coalt = cir_.Loalt = cir_.rlalt = cir_.brgalt = cir_.rgalt = 0;
    cir_.changefreq2 = cir_.changefreqo = 0;
    cir_.balcheck = cir_.bal2check = cir_.rescheck = cir_.tubcheck = cir_.endcheck = 0;
    cir_.swpcheck = cir_.crosscheck = 0;
    // 11. Terminations after the normalisation.
    cir_.rl = dist ? TRl : static_cast<long double>(rlvalue);
    cir_.rg = dist ? TRg : static_cast<long double>(rgvalue);
    return zero_sequences();
}

bool synthesis_run::zero_sequences()
{
    // 1, 2.
    zwork_ = zin_;
    zrem_.clear();
    const int n = zin_.num.or;
    // The extraction needs two scratch positions beyond the ladder.
    if (n > max_ladder_positions)
        return refuse(failure_level::C, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
    dual_.nele = cir_.nele = n;
    // 3 .. 6.
    synth_zeros.or = gprzero.or;
    synth_zeros.val = gprzero.val;
    for (int i = 0; i <= gprzero.or && i < rootl::capacity; ++i) synth_zeros.root[i] = gprzero.root[i];
    std::memcpy(synth_zeros.iseq, gprzero.iseq, sizeof synth_zeros.iseq);
    if (swapped_ && (zwork_.param.itype == 2 || zwork_.param.itype == 3)) reverse_sequence(synth_zeros, gprzero);
    const int m = std::min(zerosor(), iseq_count - 1);
    for (int i = 0; i <= m; ++i) seq_before_[i] = synth_zeros.iseq[i];
    if (zwork_.param.plasym && cir_.param.lapasshilo && !zin_.param.lapasshilo &&
        (zwork_.param.itype == 2 || zwork_.param.itype == 3) &&
        (zwork_.param.itypes == 4 || zwork_.param.itypes == 6))
        arrange_two_band_sequence(synth_zeros, m);
    for (int i = 0; i <= m; ++i) seq_arranged_[i] = synth_zeros.iseq[i];
    // 7, 8.
    for (int i = 0; i < circuit::positions; ++i) cir_.lpas[i] = 0;
    cir_.ntank = gprzero.or;
    zeros_left_ = gprzero.or;
    search_ = zero_search{};
    out_of_range_ = false;
    // 9. Order bookkeeping of two-sided designs with real zeros.
    if ((norderhi != 0 || (zin_.param.bpass && zin_.param.plasym)) && gprzero.or > 0 &&
        (zin_.param.itypes == 2 || zin_.param.itypes == 3) && !zin_.param.diplex && !zin_.param.diplex2) {
        move_orders_for_real_zeros(gprzero, norder, norderhi);
        zin_.param.norder = cir_.param.norder = norder;
        zin_.param.norderhi = dual_.param.norderhi = cir_.param.norderhi = norderhi;
    }
    // 10, 11.
    source_recomputed_ = false;
    if (act_z_copy_) {
        cir_ = ::cir[0];
        source_recomputed_ = cir_.rg != 1.0L;
        rgvalue = static_cast<double>(cir_.rg * rlvalue);
        return true;
    }
    // Sequence numbers exist for 20 zeros: a larger set cannot be placed.
    if (gprzero.or > sequence_capacity)
        return refuse(failure_level::C, "Error!", "Too Many Transmission Zeros",
                      "At Most 20 Can be Synthesized");
    // Two-sided High / Low Pass ladders with transmission zeros in the "Hi/Lo 2" form are not
    // built here (the impedance check of the finished ladder does not cover that form): such
    // designs are refused rather than given plain elements where a section is due.
    const bool two_sided = norderhi != 0 || saved_.norderhi != 0;
    const bool high_low_zeros = zin_.param.lapasshilo && gprzero.or > 0 && zin_.param.lapasshilo2;
    // Off-axis zeros of a two-sided band pass take the double-tank section; its ladder is
    // checked against the design after the pass, which distributed terminations skip, and the
    // High / Low Pass split has no such section: both are refused.
    const bool two_sided_quads = complex_zero_count_ > 0 && two_sided;
    if ((two_sided_quads && (dist_terminations || zin_.param.lapasshilo)) ||
        (two_sided && (!zin_.param.bpass || high_low_zeros)))
        return refuse_design(failure_level::C);
    ncomplexzeros_ = complex_zero_count_;
    cir_start_ = cir_;
    return true;
}

// ---- extraction -------------------------------------------------------------------------------

bool synthesis_run::extract()
{
    // Passes whose ladder is judged after the pass. Off-axis zeros of a one-sided design: the
    // search over zero orders can hand a quadruplet a position where its section cannot be
    // built, or (between two terminations) does not close to Z(s). A "High / Low Pass" ladder
    // with zeros: a resonator may land outside its half. Such a pass gives no ladder and counts
    // as out of range; the last pass that gave one is kept.
    const bool quadruplet_passes = complex_zero_count_ > 0 && norderhi == 0;
    bool kept = false;
    bool kept_source_recomputed = false;
    for (;;) {
        pass_failed_ = false;
        section_unbuilt_ = false;
        tank_misplaced_ = false;
        extraction_pass();
        if (pass_failed_) return false;
        if (section_unbuilt_ && !quadruplet_passes) return refuse_design(failure_level::C);
        after_pass();
        const bool high_low_zeros = hp_positions_ != 0 && gprzero.or > 0;
        if (quadruplet_passes || high_low_zeros) {
            const bool usable = !section_unbuilt_ && !tank_misplaced_ && zeros_left_ == 0 &&
                                ncomplexzeros_ == 0 &&
                                (!two_port_function_ || ladder_closes_to(cir_, zin_));
            if (usable) {
                *kept_pass_ = cir_;
                kept_source_recomputed = source_recomputed_;
                kept = true;
            } else {
                out_of_range_ = true;
            }
        }
        // A further pass with another order of the zeros, while one is allowed.
        zero_search_inputs in;
        in.itype = zwork_.param.itype;
        in.lapasshilo = zwork_.param.lapasshilo != 0;
        in.zigzag = cir_.lzig != 0;
        in.pashilo = cir_.lpashilo != 0;
        in.auto_sequence = checked(synthesis_controls.AutoSequence);
        in.two_sided = norderhi != 0;
        in.swapped = swapped_;
        for (int j = 1; j <= zerosor(); ++j)
            if (zeroscoim(j) != 0.0L) out_of_range_ = false;
        if (!next_zero_order(search_, in, out_of_range_, gprzero, synth_zeros)) break;
        out_of_range_ = false;
        zeros_left_ = gprzero.or;
        zwork_ = zin_;
        if (main_controls.show_busy_cursor != nullptr) main_controls.show_busy_cursor();
    }
    // The High / Low split takes the larger order as the low-pass half: with more high-pass
    // order the halves do not fit the design (as for the all-pole ladders below).
    if (hp_positions_ != 0 && gprzero.or > 0 && zin_.param.norderhi > zin_.param.norder)
        return not_implementable();
    if (quadruplet_passes || (hp_positions_ != 0 && gprzero.or > 0)) {
        if (!kept) return refuse_design(failure_level::C);
        cir_ = *kept_pass_;
        source_recomputed_ = kept_source_recomputed;
        zeros_left_ = ncomplexzeros_ = 0;
    }
    // A zero that no position took would leave the ladder without its notch.
    if (zeros_left_ > 0 || ncomplexzeros_ > 0) return refuse_design(failure_level::C);
    // A two-sided all-pole band ladder holds norder low-pass and norderhi high-pass elements.
    // The expansion places at most norder high-pass elements (one after each low-pass one);
    // a design with more cannot be built this way, and no ladder of the wrong structure is
    // delivered.
    if (norderhi != 0 && gprzero.or == 0) {
        int high = 0;
        for (int i = 1; i <= cir_.nele; ++i)
            if ((cir_.typ[i] == circuit::capacitor) == (cir_.ori[i] == circuit::series)) ++high;
        if (high != norderhi || cir_.nele - high != norder) return not_implementable();
    }
    // The zero sections of a two-sided band ladder rest on the orders the design states: a
    // design whose orders do not match its zeros leaves a ladder of another response. The
    // ladder must give back the impedance it was extracted from; otherwise no ladder is reported.
    if (norderhi != 0 && gprzero.or > 0 && !realises_input_impedance()) return refuse_design(failure_level::C);
    // Every element of an all-pole ladder is a positive, finite value; anything else means that
    // Z(s) was not the impedance of such a ladder, and no ladder is reported.
    for (int i = 1; i <= cir_.nele; ++i) {
        if (cir_.typ[i] == circuit::compound) {
            if (!std::isfinite(cir_.tl[i]) || !std::isfinite(cir_.tc[i]))
                return refuse_design(failure_level::C);
            continue;
        }
        if (!std::isfinite(cir_.siz[i])) return refuse_design(failure_level::C);
        if (gprzero.or == 0 && !(cir_.siz[i] > 0.0L)) return refuse_design(failure_level::C);
    }
    end_of_search();
    return true;
}

// Whether the extracted ladder, seen from its load end with its source resistance at the far
// end, has the impedance Z(s) it was extracted from (at the level of a 1 ohm load). Compared as
// reflection coefficients on a grid across the normalised band, which stay bounded at the
// transmission zeros and at the band edges; the bound lies far above the rounding of a good
// expansion and far below the misfit of a ladder of another response.
bool synthesis_run::realises_input_impedance() const
{
    if (zin_.param.lapasshilo2 || dist_terminations || !(cir_.rl > 0.0L)) return true;
    if (!(cir_.rg > 0.0L)) return realises_design_transfer();
    circuit t = cir_;
    t.nores = 1;
    t.src = 'V';
    t.rg = cir_.rg / cir_.rl;
    t.rl = 1.0L;
    const complexl one(1.0L, 0.0L);
    // The expansion loses about a factor 8 per order; the bound stays between 1e-6 and 1e-2.
    const long double bound = std::clamp(std::ldexp(std::numeric_limits<long double>::epsilon(), 3 * cir_.nele),
                                         1e-6L, 1e-2L);
    for (long double w : {0.2L, 0.45L, 0.7L, 0.85L, 0.95L, 1.0L, 1.05L, 1.2L, 1.5L, 2.2L, 5.0L}) {
        const complexl got = t.output_impedance_at(w);
        const complexl want = zin_.evaluate(complexl(0.0L, w));
        const complexl rg = (got - one) / (got + one);
        const complexl rw = (want - one) / (want + one);
        if (!(abs(rg - rw) <= bound)) return false;
    }
    return true;
}

// From an ideal source Z(s) is a reactance function, and ladders with their transmission zeros
// in other places share it: what tells them apart is the transfer. The extracted ladder, driven
// by the ideal source at its far end (a current source when it starts with a shunt element),
// must give the shape of the prototype's G(s) on the same grid, both taken relative to the grid
// frequency where G is largest.
bool synthesis_run::realises_design_transfer() const
{
    circuit t = cir_;
    t.nores = 1;
    t.rg = 0.0L;
    t.rl = 1.0L;
    t.src = t.ori[1] == circuit::shunt ? 'I' : 'V';
    const long double grid[] = {0.2L, 0.45L, 0.7L, 0.85L, 0.95L, 1.0L, 1.05L, 1.2L, 1.5L, 2.2L, 5.0L};
    long double got[std::size(grid)], want[std::size(grid)];
    std::size_t ref = 0;
    for (std::size_t k = 0; k < std::size(grid); ++k) {
        got[k] = abs(t.transfer_at(grid[k]));
        want[k] = abs(gsproto_cir.evaluate(complexl(0.0L, grid[k])));
        if (want[k] > want[ref]) ref = k;
    }
    if (!(got[ref] > 0.0L) || !(want[ref] > 0.0L)) return false;
    const long double bound = std::clamp(std::ldexp(std::numeric_limits<long double>::epsilon(), 3 * cir_.nele),
                                         1e-6L, 1e-2L);
    for (std::size_t k = 0; k < std::size(grid); ++k)
        if (!(std::fabs(got[k] / got[ref] - want[k] / want[ref]) <= bound)) return false;
    return true;
}

// One continued-fraction expansion of `zwork` from position n (load end) down to position 1.
void synthesis_run::extraction_pass()
{
    cir_ = cir_start_;
    ncomplexzeros_ = complex_zero_count_;
    ++search_.attempts;
    const int n = cir_.nele;
    const bool passive = implementation.passive != 0;
    bool first_lc = passive && !cir_.param.diplex && !cir_.param.diplex2 && cir_.lciraltori;
    if ((cir_.param.diplex || cir_.param.diplex2) && hipas && n % 2 == 0 && !first_lc) {
        bool off_axis = false;
        for (int i = 1; i <= gprzero.or; ++i)
            if (gprzero.root[i].re != 0.0L && gprzero.root[i].im != 0.0L) off_axis = true;
        first_lc = !off_axis;
    }
    // The virtual element beyond the load end.
    cir_.typ[n + 1] = first_lc ? circuit::inductor : circuit::capacitor;
    cir_.ori[n + 1] = first_lc ? circuit::series : circuit::shunt;
    cir_.typ[n + 2] = circuit::unset;
    cir_.changefreqo = 0;
    hp_budget_ = swap_pos_ = hp_positions_ = lp_positions_ = 0;
    after_closing_ = false;
    // Band designs: the high-pass elements to place; an off-axis zero due below the order
    // difference takes two of them.
    if (!dist_terminations && zin_.param.lapasshilo && zin_.param.norderhi != 0) {
        // The High / Low Pass split: the low-pass half from the load end, then the high-pass half.
        hp_positions_ = std::min(zin_.param.norder, zin_.param.norderhi);
        lp_positions_ = std::max(zin_.param.norder, zin_.param.norderhi);
    } else {
        hp_budget_ = std::min(zin_.param.bpass ? zin_.param.norderhi : 0, zin_.param.norder);
    }
    if (hp_positions_ == 0 && gprzero.or > 0 && hp_budget_ != 0 && norderhi != 0 && norderhi != norder &&
        !zwork_.param.lapasshilo) {
        const int d = std::abs(norderhi - norder);
        for (int j = 1; j <= gprzero.or && j < iseq_count; ++j) {
            const complexl& r = gprzero.root[j];
            if (r.re != 0.0L && r.im != 0.0L && gprzero.iseq[j] < d) hp_budget_ -= 2;
        }
    }
    hp_budget_ = std::max(hp_budget_, 0);
    hp_placed_ = 0;
    origin_zeros_ = 0;
    {
        const polyl& pn = gsproto_cir.num;
        long double largest = 0.0L;
        for (int k = 0; k <= pn.or; ++k) largest = std::max(largest, std::fabs(pn.co[k]));
        while (origin_zeros_ < pn.or && std::fabs(pn.co[origin_zeros_]) <= 1e-12L * largest) ++origin_zeros_;
    }
    const bool hilo2_mode =
        zin_.param.lapasshilo2 &&
        (zin_.param.norder % 2 == 1 ||
         (!nearly_equal_double(zin_.param.prg, zin_.param.prl, 1e-4) && !zin_.param.lamatchz &&
          zin_.param.prg != 0 && zin_.param.prl != 0));
    int forced_kind = circuit::unset;
    carry_const_ = 0;
    const bool plain_order = norderhi == 0 || zin_.param.lapasshilo;
    int start = n;
    if (hilo2_mode) {
        zwork_.num = ro.num + ro.den;
        zwork_.den = ro.num - ro.den;
        zwork_.param = cir_.param;
        if (ro.param.prl == ro.param.prg) zwork_.den.co[0] = 0;
        start = std::min(ro.num.or, n);
        forced_kind = circuit::inductor;
        if (zin_.param.norder % 2 == 1) zwork_.reciprocal();
    }
    // Off-axis zeros of a doubly terminated one-sided design: the sections of those zeros are
    // exact only for a reactance function, which Z(s) is not. The ladder is extracted from the
    // reactance function of its lossless two-port instead, and checked against Z(s) with its
    // far end closed after the search.
    two_port_function_ = !hilo2_mode && complex_zero_count_ > 0 && norderhi == 0 && !zin_.param.lapasshilo &&
                         !is_reactance_function(zwork_);
    if (two_port_function_) zwork_ = lossless_two_port_function(zwork_);
    // A two-sided band design whose zeros above the band leave fewer orders at infinity than
    // the design has at the origin: the expansion places one high-pass element after each
    // low-pass one and has no place for the rest. Its mirror image s -> 1/s has the orders the
    // other way round: the ladder is extracted from Z(1/s), with the zeros at 1/w, and turned
    // back after the pass (the check of the finished ladder is against Z(s) itself).
    mirrored_ = false;
    if (!hilo2_mode && !two_port_function_ && norderhi != 0 && zin_.param.bpass && !zin_.param.lapasshilo &&
        gprzero.or > 0 && complex_zero_count_ == 0 && !dist_terminations && !first_lc) {
        const int at_infinity = gsproto_cir.den.or - gsproto_cir.num.or;
        const poly2l m = invert_variable(zwork_);
        if (at_infinity < origin_zeros_ && m.num.or == m.den.or + 1) {
            mirrored_ = true;
            zwork_ = m;
            origin_zeros_ = at_infinity;
            mirror_zeros();
        }
    }
    bool any_tank = false;
    for (int j = 1; j <= n; ++j)
        if (cir_.lquadpas[j] || cir_.ltank2[j]) any_tank = true;
    const element_loop_inputs in{start, forced_kind, first_lc, plain_order, any_tank};
    element_loop(zwork_, zrem_, in);
    if (mirrored_) {
        mirror_zeros();
        mirror_ladder();
    }
}

// The imaginary-axis zeros at their images 1/w (an involution: a second call restores them).
void synthesis_run::mirror_zeros()
{
    for (int j = 1; j <= synth_zeros.or && j < rootl::capacity; ++j) {
        complexl& r = synth_zeros.root[j];
        if (r.re == 0.0L && r.im != 0.0L) r.im = 1.0L / r.im;
    }
}

// The ladder of Z(1/s) turned into the ladder of Z(s): each element the other kind with the
// reciprocal value (x s <-> 1 / (s / x)), each resonator with L' = 1/C and C' = 1/L (tuned to
// 1/w); orientations stay.
void synthesis_run::mirror_ladder()
{
    auto reciprocal = [](long double v) { return v != 0.0L ? 1.0L / v : v; };
    for (int j = 1; j <= cir_.nele; ++j) {
        if (cir_.typ[j] == circuit::compound) {
            const long double l = cir_.tl[j], c = cir_.tc[j];
            cir_.tl[j] = reciprocal(c);
            cir_.tc[j] = reciprocal(l);
            if (cir_.ltank2[j]) {
                const long double l2 = cir_.tl2[j], c2 = cir_.tc2[j];
                cir_.tl2[j] = reciprocal(c2);
                cir_.tc2[j] = reciprocal(l2);
            }
        } else if (cir_.typ[j] == circuit::capacitor || cir_.typ[j] == circuit::inductor) {
            cir_.typ[j] = cir_.typ[j] == circuit::capacitor ? circuit::inductor : circuit::capacitor;
            cir_.siz[j] = reciprocal(cir_.siz[j]);
        }
    }
}

void synthesis_run::element_loop(poly2l& zw, poly2l& zr, const element_loop_inputs& in)
{
    const int n = cir_.nele;
    int forced_kind = in.forced_kind;
    bool first_lc = in.first_lc;
    for (int i = in.start; i >= 1; --i) {
        cir_.changefreq[i] = 0;
        cir_.lbal[i] = 0;
        // Series and shunt alternate, except right after the closing element of a section: the
        // rest is still the immittance that element came from, so the next element stands in the
        // same orientation.
        const bool after_closing = after_closing_;
        after_closing_ = false;
        auto alternate = [&](int p) {
            if (after_closing) return cir_.ori[p + 1];
            return cir_.ori[p + 1] == circuit::series ? circuit::shunt : circuit::series;
        };
        if (zeros_left_ == 0 || first_lc) zr = divide(zw.num, zw.den);
        // Kind: the forced kind, else the other kind than the neighbour towards the load.
        if (forced_kind == circuit::capacitor || forced_kind == circuit::inductor)
            cir_.typ[i] = static_cast<std::uint8_t>(forced_kind);
        else if (cir_.typ[i + 1] == circuit::capacitor)
            cir_.typ[i] = circuit::inductor;
        else if (cir_.typ[i + 1] == circuit::inductor)
            cir_.typ[i] = circuit::capacitor;
        else
            cir_.typ[i] = cir_.typ[i + 2];
        forced_kind = circuit::unset;
        // A zero pair (or an off-axis zero) due here: a four-position section ending at i.
        if (!first_lc && (i >= 4 || (i == 3 && norderhi == 0 && ncomplexzeros_ > 0))) {
            const int placed = zero_pair_section(zw, i, forced_kind, in.plain_order);
            if (placed < 0) return;
            if (placed > 0) {
                first_lc = false;
                continue;
            }
        }
        // A transmission zero due here: a partial removal and a resonator at i - 1.
        if (!first_lc && i >= 2 && (hp_positions_ == 0 || select_high_low_zero(i)) && zero_tank(zw, i)) {
            if (hp_positions_ != 0 && !high_low_tank_fits(i)) {
                tank_misplaced_ = true;
                return;
            }
            cir_.ori[i] = alternate(i);
            cir_.ori[i - 1] = cir_.ori[i] == circuit::series ? circuit::shunt : circuit::series;
            if (origin_tank_kind_ != circuit::unset) forced_kind = origin_tank_kind_;
            --i;
            continue;
        }
        // Plain element: the leading coefficient of the quotient.
        if (!is_zero_poly(zw.den)) zr = divide(zw.num, zw.den);
        polyl& q = zr.num;
        if (q.or == 1 && q.co[1] != 0.0L &&
            std::fabs(q.co[0] / q.co[1]) < 0.001L)
            q.co[0] = 0.0L;
        cir_.siz[i] = q.or >= 0 ? q.co[q.or] : 0.0L;
        if (i == n && q.or > 0 && std::fabs(q.co[q.or - 1]) > 1e-10L)
            carry_const_ = q.co[q.or - 1];
        // The source resistance from the last constant of a band design.
        const long double q0 = q.or >= 0 ? q.co[0] : 0.0L;
        const bool x = i == 2 && !in.plain_order && in.any_tank;
        if ((i == 1 || (i == 2 && hp_budget_ > 0)) &&
            ((zin_.param.norderhi != 0 && zin_.param.bpass) || x) && q0 != 0.0L) {
            source_recomputed_ = true;
            const long double R = dist_terminations ? TRl : static_cast<long double>(rlvalue);
            cir_.rg = cir_.typ[i] == circuit::inductor ? std::fabs(q0 * R) : std::fabs(R / q0);
            if (hp_positions_ != 0 && cir_.rg != 0.0L &&
                (!cir_.param.lapasshilo2 || cir_.param.norder % 2 == 0) && lp_positions_ % 2 == 1)
                cir_.rg = cir_.rl * cir_.rl / cir_.rg;
        }
        // Range flag.
        if (cir_.typ[i] != circuit::compound &&
            (cir_.siz[i] < value_floor_ || cir_.siz[i] > value_ceiling_))
            out_of_range_ = true;
        // A band design removes the pole at s = 0 after the element: the high-pass element at
        // the next position down, the function inverted for the position after it.
        if (high_pass_due(i, first_lc)) {
            if (!high_pass_element(zw, zr, i, forced_kind)) return;
            zw.invert();
            zw.den.or = zw.num.or - 1;
            first_lc = false;
            continue;
        }
        // Orientation: series and shunt alternate.
        cir_.ori[i] = alternate(i);
        if (hp_positions_ != 0 && i == hp_positions_ + 1) {
            // The switch of a High / Low Pass ladder: the rest, frequency-inverted, is extracted
            // as a low-pass ladder and turned into the high-pass half after the pass.
            zw.num = zr.den;
            zw += zr.num.or >= 0 ? zr.num.co[0] : 0.0L;
            if (lp_positions_ % 2 == 0 || (cir_.param.lapasshilo2 && cir_.param.norder % 2 == 1))
                zw.invert();
            zw.den.co[0] = 0.0L;
            zw = invert_variable(zw);
        } else {
            // Cauer step.
            zw.num = zw.den;
            zw.den = zr.den;
        }
        // The denominator keeps one order less than the numerator, dropping whatever residue
        // the division left in its leading coefficient.
        zw.den.or = zw.num.or - 1;
        first_lc = false;
    }
}

// The four-position section of a zero pair at positions i - 3 .. i: the series inductor at i,
// the series capacitor at i - 1, the two resonators as compound elements at i - 2 and i - 3
// (after an admittance the dual: shunt capacitor and inductor, series resonators), and, when the
// section spends the last high-pass element, its closing element at i - 4.
// 1: placed (i moved to the section's last position); 0: not due here; -1: a form this
// ladder does not build (the pass is given up).
int synthesis_run::zero_pair_section(poly2l& zw, int& i, int& forced_kind, bool plain_order)
{
    if (!((hp_budget_ > 2 && zeros_left_ > 1) || ncomplexzeros_ != 0)) return 0;
    const bool lowpass_section = plain_order || (norderhi != 0 && hp_budget_ <= 0);
    // Off-axis zeros of a one-sided design: the three-position section.
    if (lowpass_section && norderhi == 0 && ncomplexzeros_ > 0) return quadruplet_section(zw, i, forced_kind);
    // The low-pass form in two-sided designs is not built: it needs the High / Low Pass split
    // with off-axis zeros, which the preparation refuses. An off-axis zero due here takes the
    // double-tank section.
    if (lowpass_section || i < 4) return 0;
    section_values v;
    if (!extract_zero_pair_section(zeros_left_, ncomplexzeros_, zw, cir_, i, false, v)) return 0;
    if (v.quad_position != 0) return double_tank_section(i, forced_kind, v);
    const int n = cir_.nele;
    if (cir_.ltank2[i - 2]) {
        section_unbuilt_ = true;
        return -1;
    }
    cir_.typ[i - 3] = cir_.typ[i - 2] = circuit::compound;
    cir_.siz[i] = cir_.siz[n + 2];
    cir_.siz[i - 1] = cir_.siz[n + 1];
    if (cir_.typ[i] == circuit::capacitor) {
        cir_.typ[i - 1] = circuit::inductor;
        cir_.tl[i - 2] = v.ext[2], cir_.tc[i - 2] = v.ext[1];
        cir_.tl[i - 3] = v.ext[4], cir_.tc[i - 3] = v.ext[3];
    } else {
        cir_.typ[i - 1] = circuit::capacitor;
        cir_.tl[i - 2] = v.ext[1], cir_.tc[i - 2] = v.ext[2];
        cir_.tl[i - 3] = v.ext[3], cir_.tc[i - 3] = v.ext[4];
    }
    if (!out_of_range_) {
        auto tank_out = [&](int p, bool low) {
            return cir_.typ[p] == circuit::compound &&
                   (low ? cir_.tl[p] < value_floor_ && cir_.tc[p] < value_floor_
                        : cir_.tl[p] > value_ceiling_ && cir_.tc[p] > value_ceiling_);
        };
        auto plain_out = [&](int p, bool low) {
            return cir_.typ[p] != circuit::compound &&
                   (low ? cir_.siz[p] < value_floor_ : cir_.siz[p] > value_ceiling_);
        };
        for (bool low : {true, false})
            if (tank_out(i - 2, low) || plain_out(i, low) || tank_out(i - 3, low) || plain_out(i - 1, low))
                out_of_range_ = true;
    }
    hp_budget_ -= 2;
    // Orientations: the series pair, the two resonators shunt (as the element beyond them).
    cir_.ori[i] = cir_.ori[i + 1] == circuit::series ? circuit::shunt : circuit::series;
    cir_.ori[i - 1] = cir_.ori[i];
    cir_.ori[i - 3] = cir_.ori[i - 2] = cir_.ori[i + 1];
    if (closing_due(i)) return close_section(zw, i, forced_kind);
    forced_kind = hp_budget_ > 0 ? (cir_.ori[i] == circuit::series ? circuit::inductor : circuit::capacitor)
                                 : circuit::inductor;
    i -= 3;
    return 1;
}

// The compound element of an off-axis zero's section at t, with its second tank, from the
// values of the zero step: as a series branch the two tanks are parallel resonators (a1, e1 and
// e4, e3), as a shunt branch series resonators (e1, a1 and e3, e4).
void synthesis_run::place_double_tank(int t, bool series_branch, const section_values& v)
{
    const long double e1 = v.ext[1], a1 = v.ext[2], e3 = v.ext[3], e4 = v.ext[4];
    cir_.typ[t] = circuit::compound;
    cir_.ltank2[t] = 1;
    if (series_branch) {
        cir_.ori[t] = circuit::series;
        cir_.tl[t] = a1, cir_.tc[t] = e1, cir_.tl2[t] = e4, cir_.tc2[t] = e3;
    } else {
        cir_.ori[t] = circuit::shunt;
        cir_.tl[t] = e1, cir_.tc[t] = a1, cir_.tl2[t] = e3, cir_.tc2[t] = e4;
    }
}

// The section of an off-axis zero (one of a quadruplet +-s +-jw) in a two-sided band ladder,
// due at position i. The zero step removed a series L and C together (L s + 1/(C s) of the
// immittance at i, the terms for which the rest vanishes at the zero) and then, from the
// reciprocal, a branch T with its poles at the quadruplet: 1/T = 1/(a1 s) + e1 s +
// (s/e4) / (s^2 + 1/(e3 e4)). The pair stands at i and i - 1 in the orientation of position i;
// T is a compound element with a second tank at i - 2 in the other orientation (read as in the
// one-sided section). The section takes four orders of the function in three positions, so one
// position of the ladder is removed: the section and everything placed before it move down by
// one. 1: placed (i moved to the section's last position); -1: a form this ladder does not
// build (the pass is given up).
int synthesis_run::double_tank_section(int& i, int& forced_kind, const section_values& v)
{
    // A section closed at once by the high-pass element is not built with the double tank.
    if (hp_budget_ - 2 <= 1 && zeros_left_ > 0) {
        section_unbuilt_ = true;
        return -1;
    }
    const int n = cir_.nele;
    const long double L = cir_.siz[n + 1];
    const long double C = cir_.siz[n + 2];
    // The immittance at i is an impedance when position i is a series position.
    const bool series = cir_.ori[i + 1] != circuit::series;
    const std::uint8_t pair_ori = series ? circuit::series : circuit::shunt;
    cir_.typ[i] = series ? circuit::inductor : circuit::capacitor;
    cir_.siz[i] = L;
    cir_.ori[i] = pair_ori;
    cir_.ltank2[i] = 0;
    cir_.typ[i - 1] = series ? circuit::capacitor : circuit::inductor;
    cir_.siz[i - 1] = C;
    cir_.ori[i - 1] = pair_ori;
    cir_.ltank2[i - 1] = 0;
    const int t = i - 2;
    place_double_tank(t, !series, v);
    hp_budget_ -= 2;
    // One position less: the section and the positions above it move down by one, the
    // virtual element beyond the load end with them.
    if (t - 1 < 1 || !cir_.shift_element_arrays(t - 1, 1)) {
        section_unbuilt_ = true;
        return -1;
    }
    cir_.copy_position(cir_.nele + 1, cir_.nele + 2);
    cir_.typ[cir_.nele + 2] = circuit::unset;
    // The rest is an immittance of the kind the section started from.
    forced_kind = hp_budget_ > 0 ? (series ? circuit::inductor : circuit::capacitor) : circuit::inductor;
    i = t - 1;
    return 1;
}

// A section that spends the last of the high-pass budget while zeros are still to come is
// closed at once: the pole at s = 0 that the rest keeps goes to the element right after the
// resonators. Designs entered as Butterworth or Chebyshev I with added zeros keep the ordinary
// order far enough from the source end.
bool synthesis_run::closing_due(int i) const
{
    if (hp_budget_ > 1 || zeros_left_ <= 0) return false;
    const bool kept_open = (cir_.ltank2[i - 2] || i >= std::min(norder, norderhi) + 6) && norderhi != 0 &&
                           i > std::abs(norderhi - norder) && (cir_.param.itype == 2 || cir_.param.itype == 3);
    return !kept_open;
}

// The closing element of a section ending at i - 3: the pole of the rest at s = 0, removed whole
// from the same immittance as the section's series pair, as a series capacitor (a shunt inductor
// in the dual orientation) at i - 4. The rest keeps its kind, so the element after it stands in
// the same orientation and takes the pole at infinity: the two are swapped after the pass, so
// that the plain element comes first as after every other section. Without a position for the
// closing element no ladder is given; without the pole the design is not implementable.
int synthesis_run::close_section(poly2l& zw, int& i, int& forced_kind)
{
    const int t = i - 3;
    if (!high_pass_due(t, false)) {
        section_unbuilt_ = true;
        return -1;
    }
    --hp_budget_;
    ++hp_placed_;
    const int p = t - 1;
    // The checks of every high-pass element: a rest without the pole cannot give it.
    long double k = 0.0L;
    if (std::fabs(zw.den.co[0]) <= 0.1L) {
        zw.den.co[0] = 0.0L;
        rootl origin;
        origin.clear(1);
        origin.val = 1;
        const poly2l term = zw.split_off_poles(origin);
        k = term.num.or >= 0 ? term.num.co[term.num.or] : 0.0L;
    }
    if (!(std::fabs(static_cast<double>(k)) >= 1e-10) || !std::isfinite(k)) {
        not_implementable();
        pass_failed_ = true;
        return -1;
    }
    cir_.ori[p] = cir_.ori[t] == circuit::series ? circuit::shunt : circuit::series;
    cir_.typ[p] = cir_.ori[p] == circuit::series ? circuit::capacitor : circuit::inductor;
    cir_.siz[p] = 1.0L / k;
    zw.den.or = zw.num.or - 1;
    forced_kind = cir_.typ[p] == circuit::capacitor ? circuit::inductor : circuit::capacitor;
    after_closing_ = true;
    swap_pos_ = p - 1;
    i = p;
    return 1;
}

// The section of an off-axis zero (one of a quadruplet +-s +-jw) in a one-sided ladder, due at
// position i. The zero step removes two plain elements and then a branch whose immittance T has
// its poles at the quadruplet; 1/T = 1/(a1 s) + e1 s + (s/e4) / (s^2 + 1/(e3 e4)) is a compound
// element with a second tank (some of its values negative: no ladder of positive elements has
// zeros off the axis). Each value is placed by the immittance it was removed from: a term v s
// of an impedance is a series inductor v, of an admittance a shunt capacitor v; a T of an
// impedance is a series compound (a1 and e1 the parallel inductor and capacitor, e4 and e3 the
// series pair), of an admittance a shunt compound (e1 and a1 in series, the tank e3 || e4).
// The step keeps the degree count: the three positions i, i - 1, i - 2 take three orders of the
// function. 1: placed (i moved to the section's last position); 0: not due here; -1: the step
// realised something other than an off-axis zero (the pass is given up).
int synthesis_run::quadruplet_section(poly2l& zw, int& i, int& forced_kind)
{
    const int n = cir_.nele;
    // The form of the first stage as the zero step chooses it: series term first (X) at one
    // position, the reciprocal's term first (Y) elsewhere. The two-port of a doubly terminated
    // design takes Y everywhere: after an X section the ladder still has the reactance function
    // at the load end, but its far end shows modes of its own, and no far-end termination gives
    // Z(s) back.
    const int zeros_before = zeros_left_;
    const int quads_before = ncomplexzeros_;
    // The section's pole set +-s +-jw is that of a reactance function (a singly terminated
    // design, or the two-port of a doubly terminated one); any other immittance has only the
    // right-half-plane pair there, and the section would not reproduce the design: no ladder.
    if (!is_reactance_function(zw)) {
        section_unbuilt_ = true;
        return -1;
    }
    section_values v;
    v.reciprocal_first = two_port_function_;
    if (!extract_zero_pair_section(zeros_left_, ncomplexzeros_, zw, cir_, i, true, v)) return 0;
    if (v.quad_position == 0 || ncomplexzeros_ != quads_before - 1) {
        section_unbuilt_ = true;
        return -1;
    }
    const bool form_x = !v.reciprocal_first && i == 2 * (zeros_before - quads_before) + 4 * quads_before &&
                        (!zwork_.param.lapasshilo || zwork_.param.norderhi == 0);
    // The immittance at i is an impedance when position i is a series position.
    const bool k_series = cir_.ori[i + 1] != circuit::series;
    auto place_plain = [&](int p, bool series, long double value) {
        cir_.typ[p] = series ? circuit::inductor : circuit::capacitor;
        cir_.ori[p] = series ? circuit::series : circuit::shunt;
        cir_.siz[p] = value;
        cir_.ltank2[p] = 0;
    };
    // Form X: L from the immittance, C from its reciprocal, T from the immittance again; three
    // new positions for three orders of the function.
    // Form Y: C from the reciprocal, that is in the orientation of the element placed just
    // before (and of its kind: both are the s term of the same immittance), so it adds to that
    // element; then L from the immittance and T from the reciprocal: two new positions for the
    // two orders the step takes. At the load end there is no element to add to: no ladder.
    const long double L = form_x ? cir_.siz[n + 2] : cir_.siz[n + 1];
    const long double C = form_x ? cir_.siz[n + 1] : cir_.siz[n + 2];
    const bool first_series = form_x ? k_series : !k_series;
    int t = i - 2;
    if (form_x) {
        place_plain(i, first_series, L);
        place_plain(i - 1, !first_series, C);
    } else {
        const std::uint8_t kind = first_series ? circuit::inductor : circuit::capacitor;
        if (i == n || cir_.typ[i + 1] != kind || cir_.ori[i + 1] != (first_series ? circuit::series : circuit::shunt)) {
            section_unbuilt_ = true;
            return -1;
        }
        cir_.siz[i + 1] += C;
        place_plain(i, !first_series, L);
        t = i - 1;
    }
    place_double_tank(t, first_series, v);
    // The rest is the immittance of the other orientation than the section's last branch.
    forced_kind = cir_.ori[t] == circuit::series ? circuit::capacitor : circuit::inductor;
    // The zero step left the rest in zw, ready for the next position (no Cauer step here).
    i = t;
    return 1;
}

// "Circuit is not implementable", with the hint at the High/Low Pass option when neither
// high/low form is in use; then the failure exit.
bool synthesis_run::not_implementable()
{
    if (!cir_.param.lapasshilo && !cir_.param.lapasshilo2 && implementation.passive) {
        notify("Error!", "Circuit is not implementable", "Try the High/Low Pass Option");
    } else {
        show_notice("Error!", "Circuit is not implementable");
        notice_shown = 1;
    }
    fail_ladder_synthesis(saved_, failure_level::B, zin_, cir_, dual_);
    return false;
}

bool synthesis_run::high_pass_due(int i, bool first_lc) const
{
    const int n = cir_.nele;
    return (ncomplexzeros_ == 0 || norderhi != 0) && !first_lc && hp_budget_ > 0 && i > 1 &&
           (rgvalue != 0 || n % 2 == 0 || i < n);
}

// The high-pass element below the low-pass element at i: the pole of the remainder at s = 0,
// removed whole, as the other kind in the same orientation (a series capacitor or a shunt
// inductor stores its reciprocal). A remainder without that pole cannot give the element: the
// run ends with "Circuit is not implementable".
bool synthesis_run::high_pass_element(poly2l& zw, poly2l& zr, int& i, int& forced_kind)
{
    cir_.ori[i] = cir_.ori[i + 1] == circuit::series ? circuit::shunt : circuit::series;
    --hp_budget_;
    ++hp_placed_;
    zw.num = zr.den;
    zw += carry_const_;
    --i;
    bool ok = std::fabs(zw.den.co[0]) <= 0.1L;
    if (ok) {
        zw.den.co[0] = 0.0L;
        rootl origin;
        origin.clear(1);
        origin.val = 1;
        zr = zw.split_off_poles(origin);
        cir_.siz[i] = zr.num.or >= 0 ? zr.num.co[zr.num.or] : 0.0L;
        cir_.ori[i] = cir_.ori[i + 1];
        cir_.typ[i] = cir_.typ[i + 1] == circuit::inductor ? circuit::capacitor : circuit::inductor;
        ok = std::fabs(static_cast<double>(cir_.siz[i])) >= 1e-10;
    }
    if (!ok) {
        not_implementable();
        pass_failed_ = true;
        return false;
    }
    const bool series_c = cir_.typ[i] == circuit::capacitor && cir_.ori[i] == circuit::series;
    const bool shunt_l = cir_.typ[i] == circuit::inductor && cir_.ori[i] == circuit::shunt;
    if ((series_c || shunt_l) && cir_.siz[i] != 0.0L) cir_.siz[i] = 1.0L / cir_.siz[i];
    forced_kind = cir_.ori[i] == circuit::series ? circuit::capacitor : circuit::inductor;
    return true;
}

// The two-position tank of a zero due at position i: the partially removed element at i, the
// resonator as a compound element at i - 1.
bool synthesis_run::zero_tank(poly2l& zw, int i)
{
    const int n = cir_.nele;
    if (zeros_left_ <= 0) return false;
    if (i == n && active_ladder_diplex && lopas) return false;
    section_values v;
    // The pole at the origin may take a zero below the band only where the high-pass budget
    // exceeds the zeros at the origin still to place by the two orders that zero spends.
    const bool origin_allowed = hp_budget_ - 2 >= origin_zeros_ - hp_placed_;
    if (!extract_zero_section(zeros_left_, zw, cir_, i, value_floor_, v, origin_allowed)) return false;
    place_zero_tank(cir_, i, v);
    origin_tank_kind_ = circuit::unset;
    if (v.origin_removal) {
        // The partial element is the other kind (a series capacitor or a shunt inductor, stored
        // as its reciprocal); the rest keeps its pole at infinity for the element after the
        // resonator, which takes the kind the position had. The zero below the band spends two
        // of the high-pass orders, as in a zero-pair section.
        origin_tank_kind_ = cir_.typ[i];
        cir_.typ[i] = cir_.typ[i] == circuit::inductor ? circuit::capacitor : circuit::inductor;
        cir_.siz[i] = 1.0L / cir_.siz[i];
        hp_budget_ = std::max(hp_budget_ - 2, 0);
    }
    if (!out_of_range_ && !cir_.ltank2[i - 2 >= 0 ? i - 2 : 0])
        out_of_range_ = tank_out_of_range(cir_, i, value_floor_, value_ceiling_);
    return true;
}

// In a "High / Low Pass" ladder the low-pass half (the positions above the switch, extracted
// first) realises the zeros above the band and the high-pass half (extracted in 1/s) those
// below it. Where no zero has a sequence number, the zero due next is taken from the side of
// the half at hand; false when that side has none left (no resonator here).
bool synthesis_run::select_high_low_zero(int i)
{
    rootl& w = synth_zeros;
    const int k = zeros_left_;
    if (k < 1 || k >= iseq_count) return true;
    const bool upper_half = i > hp_positions_;
    auto fits = [&](int j) { return (std::fabs(w.root[j].im) > 1.0L) == upper_half; };
    for (int j = 1; j <= k; ++j)
        if (w.iseq[j] != 0) return true;  // the sequence numbers decide
    if (fits(k)) return true;
    for (int j = k - 1; j >= 1; --j)
        if (fits(j)) {
            std::swap(w.root[j], w.root[k]);
            return true;
        }
    return false;
}

// The resonator just placed at i - 1 (its partial removal at i) lies wholly in one half and
// realises a zero of that half's side; each half ends with a plain element, the low-pass half
// at the switch position (whose element hands the rest over to 1/s), the high-pass half at
// position 1 (a resonator there leaves no element for the zeros at the origin, which such a
// design lacks). Any other placement would give a ladder of another response.
bool synthesis_run::high_low_tank_fits(int i) const
{
    const complexl z = synth_zeros.root[zeros_left_ + 1];
    if (z.re != 0.0L || z.im == 0.0L) return false;
    const long double w = std::fabs(z.im);
    const bool upper_half = i - 1 > hp_positions_ + 1;
    const bool lower_half = i <= hp_positions_ && i - 1 > 1;
    if (!(upper_half && w > 1.0L) && !(lower_half && w < 1.0L)) return false;
    // The resonator is tuned to the zero (the high-pass half to its image 1/w in 1/s): a
    // resonance elsewhere, off by more than the rounding of the root it was taken from, is a
    // zero realised at another frequency.
    const long double lc = cir_.tl[i - 1] * cir_.tc[i - 1];
    if (!(lc > 0.0L) || !std::isfinite(lc)) return false;
    const long double tuned = 1.0L / std::sqrt(lc);
    const long double want = upper_half ? w : 1.0L / w;
    return std::fabs(tuned - want) <= 1e-6L * want;
}

void synthesis_run::after_pass()
{
    // The high-pass half of a High / Low Pass ladder, extracted in 1/s: reciprocal values, and
    // the other kind (or the other orientation).
    const bool exchange_kinds =
        lp_positions_ % 2 == 0 || (cir_.param.lapasshilo2 && cir_.param.norder % 2 == 1);
    auto reciprocal = [](long double& v) {
        if (v != 0.0L) v = 1.0L / v;
    };
    for (int j = 1; j <= hp_positions_; ++j) {
        if (cir_.typ[j] == circuit::compound) {
            reciprocal(cir_.tc[j]);
            reciprocal(cir_.tl[j]);
            if (cir_.ltank2[j]) {
                reciprocal(cir_.tc2[j]);
                reciprocal(cir_.tl2[j]);
            }
        } else {
            reciprocal(cir_.siz[j]);
        }
        if (!exchange_kinds) {
            cir_.ori[j] = cir_.ori[j] == circuit::series ? circuit::shunt : circuit::series;
        } else if (cir_.typ[j] == circuit::compound) {
            std::swap(cir_.tc[j], cir_.tl[j]);
            if (cir_.ltank2[j]) std::swap(cir_.tc2[j], cir_.tl2[j]);
        } else if (cir_.typ[j] == circuit::capacitor || cir_.typ[j] == circuit::inductor) {
            cir_.typ[j] = cir_.typ[j] == circuit::capacitor ? circuit::inductor : circuit::capacitor;
        }
    }
    if (swap_pos_ != 0) {
        std::swap(cir_.typ[swap_pos_], cir_.typ[swap_pos_ + 1]);
        std::swap(cir_.siz[swap_pos_], cir_.siz[swap_pos_ + 1]);
        swap_pos_ = 0;
    }
}

void synthesis_run::end_of_search()
{
    search_.rotation = 0;
    search_.pair_a = search_.pair_b = 1;
    if (main_controls.show_default_cursor != nullptr) main_controls.show_default_cursor();
    const ::param& c = cir_.param;
    const bool plain_symmetric =
        (c.itype == 2 || c.itype == 3) && c.npass == 0 && c.norder % 2 == 1 && c.norderhi == 0 &&
        gprzero.or == 0 && nearly_equal(cir_.rg, cir_.rl, 1e-5) && !c.lapasshilo && !c.diplex &&
        !c.diplex2 && !c.lamatchz && !cir_.lzmode && cir_.ntabzs < 0 && cir_.ntabzl < 0;
    if (plain_symmetric)
        cir_.lsym = 1;
    else
        cir_.mark_symmetric();
    if (cir_.lsym) cir_.symmetrize(false, true);
}

// ---- coupled-resonator variants ------------------------------------------------------------------

void synthesis_run::resonator_variants()
{
    // 1. The design order back.
    norder = saved_.norder;
    norderhi = saved_.norderhi;
    zin_.param.norder = cir_.param.norder = saved_.norder;
    zin_.param.norderhi = cir_.param.norderhi = dual_.param.norderhi = saved_.norderhi;
    // 3. The specification block and, for a distributed design, its terminations. (The element
    // table of step 2 is written by the variant derivation, with the terminations as they stand.)
    if (main_controls.fill_param_from_main != nullptr) main_controls.fill_param_from_main(cir_.param);
    if (dist_terminations && !source_recomputed_) {
        cir_.rg = TRg;
        cir_.rl = TRl;
        cir_.param.prg = cir_.param.TRg;
        cir_.param.prl = cir_.param.TRl;
    }
    // 4, 5 .. 7. The eighteen coupled-resonator circuits: the first pass over the three transform
    // modes, and the second with the source mirrored about the load for "Comp Source" and
    // "Match Impedance".
    circuit* const* f = forms_.data();
    coupled_resonator_places places{};
    for (int k = 0; k < 4; ++k) {
        places.forms[0][k] = f[k];
        places.forms[1][k] = f[4 + k];
        places.forms[2][k] = f[12 + k];
    }
    places.targets[0][0] = f[8];
    places.targets[0][1] = f[9];
    places.targets[1][0] = f[10];
    places.targets[1][1] = f[11];
    places.targets[2][0] = f[16];
    places.targets[2][1] = f[17];
    const bool second_pass = checked(synthesis_controls.SourceCmp) ||
                             (matchz_offered && checked(synthesis_controls.MatchZ));
    // The extracted ladder of a source below the load holds the elements built for the mirrored
    // source; the unequal-termination stage rebuilds it later. The forms are laid out from that
    // rebuilt ladder, so that their element table and their source ratio belong together; the
    // ladder takes over the table, which then describes it once it is rebuilt.
    if (ladder_built_for_mirrored_source()) {
        auto own = std::make_unique<circuit>(cir_);
        rebuild_for_own_terminations(*own, own->nele);
        derive_coupled_resonator_variants(*own, places, second_pass, &apply_circuit_transform);
        std::copy(std::begin(own->Gx), std::end(own->Gx), std::begin(cir_.Gx));
        std::copy(std::begin(own->Gxc), std::end(own->Gxc), std::begin(cir_.Gxc));
        std::copy(std::begin(own->Gxl), std::end(own->Gxl), std::begin(cir_.Gxl));
        cir_.Gn = own->Gn;
        cir_.ori1 = own->ori1;
        cir_.rgorg = own->rgorg;
        return;
    }
    derive_coupled_resonator_variants(cir_, places, second_pass, &apply_circuit_transform);
}

// True when the unequal-termination stage will rebuild `cir` itself for its source: a ladder
// between a source below the load, built for the mirrored source. Ladders built for an ideal
// source, ladders whose source the extraction fixed (zig-zag, recomputed), even-order Chebyshev I
// ladders (natural ratio) and "Match Impedance" (its own source handling) keep the ladder as
// extracted.
bool synthesis_run::ladder_built_for_mirrored_source() const
{
    const ::param& p = cir_.param;
    const bool even_chebyshev = itype == 3 && norder % 2 == 0 && !evenor;
    return p.norderhi == 0 && !p.diplex && !p.diplex2 && !p.lamatchz && !even_chebyshev && !act_z_copy_ &&
           !built_for_ideal_source() &&
           !cir_.lzig && !source_recomputed_ && cir_.rg != 0.0L && cir_.rg < cir_.rl && cir_.ntabzs < 0 &&
           cir_.ntabzl < 0 && cir_.nele >= 1;
}

// ---- all-pass sections and the extraction band --------------------------------------------------

// A second-order all-pass section of the zero z = a + jb at positions p .. p + 2 (threshold t on
// its Q); false, writing nothing, when its Q is not a number.
bool synthesis_run::second_order_section(complexl z, long double t, int p)
{
    const long double a = z.re;
    const long double b = z.im;
    const long double M = sqrtl_safe(b * b + a * a);
    const long double Q = M / (2.0L * a);
    const long double Q2 = Q * Q;
    const long double r = (1.0L - Q2) / (1.0L + Q2);
    const long double tt = (Q2 + 1.0L) / (2.0L * Q * M);
    if (!std::isfinite(Q)) return false;
    if (Q <= t) {
        cir_.typ[p] = circuit::inductor;
        cir_.typ[p + 1] = circuit::compound;
        cir_.typ[p + 2] = circuit::inductor;
        cir_.tc[p + 1] = 2.0L / (Q * M);
        cir_.siz[p] = cir_.siz[p + 2] = (r + 1.0L) * tt;
        cir_.tl[p + 1] = ((1.0L - r) * tt - cir_.siz[p]) / 2.0L;
        cir_.icoup[p] = cir_.icoup[p + 2] = 0;
        if (cir_.tl[p + 1] < 0.0L) {
            // A negative shunt inductance (Q below 1): the outer inductors become a coupled
            // pair whose mutual inductance takes it up.
            cir_.icoup[p] = p + 2;
            cir_.icoup[p + 2] = -p;
            cir_.siz[p + 2] /= 2.0L;
            cir_.siz[p] /= 2.0L;
            cir_.tl[p + 1] += cir_.siz[p + 2];
        }
        cir_.pastyp[p] = circuit::capacitor;
        cir_.passiz[p] = Q / (2.0L * M);
    } else {
        cir_.typ[p] = circuit::capacitor;
        cir_.typ[p + 1] = circuit::compound;
        cir_.typ[p + 2] = circuit::capacitor;
        cir_.tc[p + 1] = 2.0L * Q / ((Q2 - 1.0L) * M);
        cir_.siz[p] = cir_.siz[p + 2] = Q / M;
        cir_.tl[p + 1] = Q / (2.0L * M);
        cir_.pastyp[p] = circuit::inductor;
        cir_.passiz[p] = 2.0L / (Q * M);
        cir_.icoup[p] = cir_.icoup[p + 2] = 0;
    }
    cir_.ori[p] = circuit::series;
    cir_.ori[p + 1] = circuit::shunt;
    cir_.ori[p + 2] = circuit::series;
    cir_.ltank2[p + 1] = 0;
    cir_.lpas[p] = 1;
    cir_.paswo[p] = M;
    return true;
}

// A first-order all-pass section of the real zero x at positions p .. p + 2. Low-pass form: two
// coupled series inductors 1/(2x) around a shunt capacitor 2/x, the factor (x - s)/(x + s).
// High-pass form: its prototype, two coupled series capacitors 2/x around a shunt inductor
// 1/(2x); the section carries no attached element, so the element loop turns it like the ladder
// into coupled inductors x/2 around a capacitor 2x, the low-pass form of the zero 1/x, as the
// second-order sections of a high pass are built from 1/z.
void synthesis_run::first_order_section(long double x, int p, bool high_pass)
{
    const std::uint8_t outer = high_pass ? circuit::capacitor : circuit::inductor;
    cir_.typ[p] = outer;
    cir_.typ[p + 1] = high_pass ? circuit::inductor : circuit::capacitor;
    cir_.typ[p + 2] = outer;
    for (int k = p; k <= p + 2; ++k) cir_.ori[k] = k == p + 1 ? circuit::shunt : circuit::series;
    cir_.siz[p] = cir_.siz[p + 2] = high_pass ? 2.0L / x : 1.0L / (2.0L * x);
    cir_.siz[p + 1] = high_pass ? 1.0L / (2.0L * x) : 2.0L / x;
    cir_.paswo[p] = high_pass ? 1.0L / std::fabs(x) : std::fabs(x);
    cir_.icoup[p] = p + 2;
    cir_.icoup[p + 2] = -p;
    cir_.icoup[p + 1] = 0;
}

bool synthesis_run::all_pass_sections()
{
    proto_zero_count_ = 0;
    if (itype >= 4) proto_zero_count_ = gprzero.or;
    if (zwork_.param.itype == 2 || zwork_.param.itype == 3) proto_zero_count_ = zerosor();
    if (zwork_.param.itype == 7) proto_zero_count_ = gprzero.or;
    cir_.lzig = 0;
    cir_.param.alpas = cir_.nele == 0;
    group_count_ = 0;
    // A root on the imaginary axis has no section at all: its Q is infinite. The rule checks let
    // roots a hair's breadth left of the axis through; they are on it as well.
    for (int i = 1; i <= allzero.or; ++i)
        if (allzero.root[i].re <= 0.0L)
            return refuse(failure_level::C, "Error!", "Lumped Circuits Require all All Pass Poles",
                          "To Be Left of The Imaginary Axis.");
    int band_pos = 2 * cir_.nele;
    for (int i = 1; i <= allzero.or; ++i) {
        const complexl z = allzero.root[i];
        if (bpass || bstop) {
            // The root through the band transformation: the two roots of s^2 - w s + 1, each a
            // second-order section beyond the positions the ladder's band image will fill.
            const complexl w = bpass ? z * (bw / cutfr) : complexl(bw / cutfr, 0.0L) / z;
            const complexl r = sqrt(w * w - complexl(4.0L, 0.0L));
            complexl u1 = (w + r) / 2.0L;
            complexl u2 = (w - r) / 2.0L;
            u1.im = std::fabs(u1.im);
            u2.im = std::fabs(u2.im);
            for (int section = 0; section < (z.im == 0.0L ? 1 : 2); ++section) {
                const complexl u = section == 0 ? u2 : u1;
                band_pos += 3;
                if (band_pos > max_ladder_positions)
                    return refuse(failure_level::C, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
                if (!second_order_section(u, 1.01L, band_pos - 2)) return refuse_design(failure_level::C);
                ++group_count_;
            }
            continue;
        }
        // Low pass and high pass (the second-order sections of a high pass from 1/z); the low-pass
        // flag is tested first.
        if (!lopas && !hipas) continue;
        if (cir_.nele + 3 > max_ladder_positions)
            return refuse(failure_level::C, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
        if (z.im == 0.0L)
            first_order_section(z.re, cir_.nele + 1, !lopas);
        else if (!second_order_section(hipas ? complexl(1.0L, 0.0L) / z : z, 1.05L, cir_.nele + 1))
            return refuse_design(failure_level::C);
        cir_.nele += 3;
        ++group_count_;
    }
    // The extraction band.
    synth_bw = bw;
    synth_w0 = cutfr;
    const ::param& p = cir_.param;
    if (dist_terminations && norderhi == 0 && (bpass || bstop) && !(p.bstop && p.Tcoup)) {
        const bool comb = p.Tcomb || (bstop && p.Tstub);
        if (comb && p.Tseg && bpass && !p.Tcoup) {
            synth_w0 = (static_cast<long double>(bw1) + bw2) * 0.5L;
            synth_bw = synth_w0 * bw / bw1;
        } else if (comb && !p.Tcoup) {
            synth_w0 = (static_cast<long double>(bw1) + bw2) * 0.5L;
            synth_bw = ((synth_w0 / cutfr - 1.0L) * 2.0L + 1.0L) * bw;
        } else {
            const double half_pi = std::numbers::pi / 2.0;
            const long double R = bw1 * std::tan(half_pi * bw2 / Tnull) / std::tan(half_pi * bw1 / Tnull);
            if (R >= bw1) {
                synth_bw = R - bw1;
                synth_w0 = sqrtl_safe(R * bw1);
            }
        }
    }
    return true;
}

// ---- element frequency transformation ---------------------------------------------------------

bool synthesis_run::frequency_transformation()
{
    const int n = cir_.nele;
    const long double f0 = cutfr;
    const long double B = synth_bw;
    const long double w0 = synth_w0;
    const bool split_band = zin_.param.norderhi != 0 && !zin_.param.lopas && !zin_.param.hipas;
    // One of the three positions of an all-pass section.
    auto attached = [&](int k) { return k >= 1 && cir_.lpas[k] && !cir_.lquadpas[k]; };
    auto in_section = [&](int i) { return attached(i) || attached(i - 1) || attached(i - 2); };
    // Plain scaling to the design frequency.
    auto scale = [&](int i) {
        if (cir_.lpas[i]) cir_.passiz[i] /= f0;
        if (cir_.typ[i] == circuit::compound) {
            cir_.tl[i] /= f0;
            cir_.tc[i] /= f0;
            if (cir_.ltank2[i]) {
                cir_.tl2[i] /= f0;
                cir_.tc2[i] /= f0;
            }
        } else {
            cir_.siz[i] /= f0;
        }
    };
    set_check_reference(f0, w0, B, split_band);
    int m = proto_zero_count_;
    for (int i = n; i >= 1; --i) {
        if (lopas || (hipas && in_section(i))) {
            // (The all-pass sections of a high pass are in their final form: only scaled.)
            scale(i);
        } else if (hipas) {
            // Inductors become capacitors and capacitors inductors of the inverted value; in a
            // tank the inductance and the capacitance change places, inverted.
            if (cir_.lquadpas[i]) {
                cir_.pastyp[i] = cir_.pastyp[i] == circuit::inductor ? circuit::capacitor : circuit::inductor;
                cir_.passiz[i] = 1.0L / (cir_.passiz[i] * f0);
            } else if (cir_.lpas[i]) {
                cir_.passiz[i] /= f0;
            }
            const bool tank = cir_.typ[i] == circuit::compound;
            if (tank ? cir_.tc[i] == 0.0L : cir_.siz[i] == 0.0L) {
                // A zero value has no inverse: the run ends without a notice.
                cir_.val = dual_.val = 0;
                restore_saved_values();
                return false;
            }
            if (tank) {
                const long double L = cir_.tl[i];
                cir_.tl[i] = 1.0L / (cir_.tc[i] * f0);
                cir_.tc[i] = 1.0L / (L * f0);
                if (cir_.ltank2[i]) {
                    const long double L2 = cir_.tl2[i];
                    cir_.tl2[i] = 1.0L / (cir_.tc2[i] * f0);
                    cir_.tc2[i] = 1.0L / (L2 * f0);
                }
            } else {
                cir_.typ[i] = cir_.typ[i] == circuit::inductor ? circuit::capacitor : circuit::inductor;
                cir_.siz[i] = 1.0L / (cir_.siz[i] * f0);
            }
        } else if (bpass && !cir_.lzig && !split_band) {
            // A series inductor becomes a series resonator, a shunt capacitor a shunt tank.
            const std::uint8_t kind = cir_.typ[i];
            if (kind == circuit::compound) {
                // A shunt tank above another tank or a resonator pair stays whole.
                const bool split_allowed = cir_.ori[i] != circuit::shunt || i == 1 ||
                                           (cir_.typ[i - 1] != circuit::compound && cir_.ires[i - 1] == 0);
                if (!convert_compound(i, 2 * i - 1, band_image::pass, split_allowed)) return false;
            } else if (kind == circuit::inductor || kind == circuit::capacitor) {
                const std::uint8_t o = kind == circuit::inductor ? circuit::series : circuit::shunt;
                const long double v = cir_.siz[i];
                cir_.typ[2 * i] = kind;
                cir_.ori[2 * i] = o;
                cir_.siz[2 * i] = v / B;
                cir_.typ[2 * i - 1] = kind == circuit::inductor ? circuit::capacitor : circuit::inductor;
                cir_.ori[2 * i - 1] = o;
                cir_.siz[2 * i - 1] = 1.0L / (w0 * w0 * cir_.siz[2 * i]);
                cir_.ires[2 * i - 1] = 1;
                cir_.ires[2 * i] = -1;
            }
        } else if (bstop && !cir_.lzig) {
            // A series inductor becomes a parallel tank in the series arm, a shunt capacitor a
            // series resonator as the shunt branch.
            const int j = i + m;
            const std::uint8_t kind = cir_.typ[i];
            if (kind == circuit::compound) {
                if (!convert_compound(i, j - 1, band_image::stop, true)) return false;
                --m;
            } else if (kind == circuit::inductor || kind == circuit::capacitor) {
                const long double v = cir_.siz[i];
                cir_.typ[j] = circuit::compound;
                cir_.ori[j] = kind == circuit::inductor ? circuit::series : circuit::shunt;
                if (v == 0.0L) {
                    cir_.tl[j] = cir_.tc[j] = 0;
                } else if (kind == circuit::inductor) {
                    cir_.tc[j] = 1.0L / (v * B);
                    cir_.tl[j] = 1.0L / (w0 * w0 * cir_.tc[j]);
                } else {
                    cir_.tl[j] = 1.0L / (v * B);
                    cir_.tc[j] = 1.0L / (w0 * w0 * cir_.tl[j]);
                }
                cir_.ltank2[j] = 0;
            }
        } else {
            scale(i);
        }
    }
    const int ladder_len = bstop ? n + proto_zero_count_ : (cir_.lzig ? n : 2 * n);
    return place_sections(ladder_len);
}

// The band image of the compound at position i in `lower` and the position above it; a split
// without usable sections ends the run with "Unable to Compute Desired Filter".
bool synthesis_run::convert_compound(int i, int lower, band_image cls, bool split_allowed)
{
    switch (convert_band_compound(cir_, i, lower, cls, synth_bw, synth_w0, split_allowed)) {
    case band_compound_result::done:
        return true;
    case band_compound_result::split_failed:
        break;
    }
    return refuse_design(failure_level::C);
}

// The element count over the transformed ladder (the all-pass sections are not built here).
bool synthesis_run::place_sections(int ladder_len)
{
    const int count0 = cir_.nele;
    if (bpass && zin_.param.norderhi == 0) {
        cir_.nele = ladder_len + 3 * group_count_;
        if (cir_.nele > max_ladder_positions)
            return refuse(failure_level::C, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
    } else if (bstop) {
        cir_.nele = ladder_len;
    }
    for (int k = cir_.nele; k >= 1; --k) cir_.newele[k] = 0;
    // The band-stop sections move next to the ladder, their coupling links with them.
    if (bstop && !cir_.lzig && zin_.param.norderhi == 0 && group_count_ > 0) {
        if (cir_.nele + 3 * group_count_ > max_ladder_positions)
            return refuse(failure_level::C, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
        for (int j = 1; j <= 3 * group_count_; ++j) {
            const int d = cir_.nele + j;
            const int from = 2 * count0 + j;
            cir_.typ[d] = cir_.typ[from];
            cir_.ori[d] = cir_.ori[from];
            cir_.tc[d] = cir_.tc[from];
            cir_.siz[d] = cir_.siz[from];
            cir_.tl[d] = cir_.tl[from];
            cir_.lpas[d] = cir_.lpas[from];
            cir_.pastyp[d] = cir_.pastyp[from];
            cir_.passiz[d] = cir_.passiz[from];
            cir_.paswo[d] = cir_.paswo[from];
            const int link = cir_.icoup[from];
            cir_.icoup[d] = link > 0 ? link - (from - d) : link < 0 ? link - (d - from) : 0;
        }
        cir_.nele += 3 * group_count_;
    }
    // The band sections' values to the design frequency.
    if (bpass || bstop) {
        int hi = ladder_len + 3 * group_count_;
        for (int k = ladder_len + 1; k <= hi && k < circuit::positions; ++k) {
            if (cir_.lpas[k] && cir_.pastyp[k] != circuit::resistor) {
                cir_.passiz[k] /= cutfr;
                hi = std::max(hi, k + 2);
            }
            if (cir_.typ[k] == circuit::compound) {
                cir_.tc[k] /= cutfr;
                cir_.tl[k] /= cutfr;
            } else if (cir_.typ[k] != circuit::resistor) {
                cir_.siz[k] /= cutfr;
            }
        }
    }
    // The attached elements take the design frequency as their reference.
    for (int k = 1; k <= cir_.nele - 2; ++k)
        if (cir_.lpas[k]) cir_.wo[k] = cir_.wo[k + 2] = cir_.paswo[k] = cutfr;
    // Sections of the second all-pass set, in every class, appended as they are (no high-pass
    // inversion, no band transformation): a root on the imaginary axis gets none, and only the
    // sections actually added are counted.
    for (int i = 1; i <= gsallzero.or; ++i) {
        const complexl g = gsallzero.root[i];
        if (g.re == 0.0L) continue;
        if (cir_.nele + 3 > max_ladder_positions)
            return refuse(failure_level::C, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
        if (g.im == 0.0L)
            first_order_section(g.re, cir_.nele + 1);
        else if (!second_order_section(g, 1.05L, cir_.nele + 1))
            return refuse_design(failure_level::C);
        cir_.nele += 3;
        ++group_count_;
    }
    return true;
}

// ---- impedance scaling and reference frequencies -------------------------------------------------

void synthesis_run::impedance_scaling()
{
    const int n = cir_.nele;
    const long double R = cir_.rl;
    const long double fc = cutfr;
    // Links beyond the ladder read as uncoupled.
    auto coup = [&](int k) { return k >= 1 && k <= n ? cir_.icoup[k] : 0; };
    auto attached = [&](int k) { return k >= 1 && k <= n && cir_.lpas[k]; };
    if (R != 0.0L) {
        for (int k = 1; k <= n; ++k) {
            if (cir_.lpas[k]) {
                if (cir_.pastyp[k] == circuit::inductor) cir_.passiz[k] *= R;
                if (cir_.pastyp[k] == circuit::capacitor) cir_.passiz[k] /= R;
            }
            const std::uint8_t kind = cir_.typ[k];
            if (kind == circuit::inductor || kind == circuit::capacitor) {
                const bool inductor = kind == circuit::inductor;
                cir_.siz[k] = inductor ? cir_.siz[k] * R : cir_.siz[k] / R;
                const std::uint8_t other = inductor ? circuit::capacitor : circuit::inductor;
                if (attached(k))
                    cir_.wo[k] = cir_.paswo[k];
                else if (attached(k - 1))
                    cir_.wo[k] = cir_.paswo[k - 1];
                else if (attached(k - 2))
                    cir_.wo[k] = cir_.paswo[k - 2];
                else if (inductor && ((coup(k) > 0 && coup(k + 2) < 0) || (coup(k) < 0 && k > 2 && coup(k - 2) > 0) ||
                                      (coup(k + 1) < 0 && k > 1 && coup(k - 1) > 0)))
                    cir_.wo[k] = fc;
                else if (!inductor && k > 1 && coup(k - 1) > 0 && coup(k + 1) < 0)
                    cir_.wo[k] = fc;
                else if (k < n && cir_.typ[k + 1] == other && cir_.ori[k] == cir_.ori[k + 1] && !cir_.lpas[k + 1] &&
                         coup(inductor ? k : k + 1) == 0)
                    cir_.ires[k] = 1;
                else if (k > 1 && cir_.typ[k - 1] == other && cir_.ori[k] == cir_.ori[k - 1] && !cir_.lpas[k] &&
                         coup(inductor ? k : k - 1) == 0)
                    cir_.ires[k] = -1;
                else
                    cir_.wo[k] = fc;
            } else if (kind == circuit::compound) {
                if (cir_.tl[k] == 0.0L && !cir_.ltank2[k]) {
                    cir_.typ[k] = circuit::capacitor;
                    cir_.siz[k] = cir_.tc[k] / R;
                    cir_.wo[k] = fc;
                } else {
                    cir_.tl[k] *= R;
                    cir_.tc[k] /= R;
                    if (cir_.ltank2[k]) {
                        cir_.tl2[k] *= R;
                        cir_.tc2[k] /= R;
                    }
                    const long double v = std::fabs(cir_.tl[k] * cir_.tc[k]);
                    cir_.wo[k] = v == 0.0L ? synth_w0 : 1.0L / sqrtl_safe(v);
                }
            }
        }
    }
    for (int k = 1; k < n; ++k)
        if (cir_.ires[k] == 1) {
            const long double v = std::fabs(cir_.siz[k] * cir_.siz[k + 1]);
            cir_.wo[k] = cir_.wo[k + 1] = v == 0.0L ? synth_w0 : 1.0L / sqrtl_safe(v);
        }
}

// ---- terminations and the dual ladder ------------------------------------------------------------

bool synthesis_run::built_for_ideal_source() const
{
    const bool two_sided = zin_.param.norderhi != 0 || saved_.norderhi != 0;
    return two_sided ? is_reactance_function(zin_)
                     : zin_.num.or < 0 || zin_.den.or < 0 || zin_.num.co[0] == 0.0L || zin_.den.co[0] == 0.0L;
}

void synthesis_run::terminations_and_dual()
{
    const bool dist = dist_terminations != 0;
    // 1. A ladder extracted from the impedance of a singly terminated design (Z(0) zero or
    // infinite: the even/odd impedance of the pole polynomial) is built for an ideal source and
    // keeps it; the design's source would send it through the unequal-termination rebuild.
    // A band pass with a high-pass order has Z(0) zero or infinite whatever its source: there
    // only a lossless Z (even over odd or odd over even) marks the ideal source.
    if (built_for_ideal_source())
        cir_.rg = 0;
    else if (!cir_.lzig && !source_recomputed_)
        cir_.rg = dist ? TRg : static_cast<long double>(rgvalue);
    cir_.rl = dist ? TRl : static_cast<long double>(rlvalue);
    cir_.val = 1;
    cir_.npas = group_count_;
    // 2. A High / Low Pass ladder with an upper order is turned end for end.
    if (zwork_.param.lapasshilo && zwork_.param.norderhi != 0 && !zwork_.param.lafliphi && cir_.rg != 0.0L &&
        cir_.rl != 0.0L) {
        auto turned = std::make_unique<circuit>();
        turned->reverse_from(cir_, false);
        cir_ = *turned;
        cir_.scale_impedance(cir_.rg / cir_.rl);
    }
    // 3, 4.
    cir_.mark_symmetric();
    dual_ = cir_;
    even_chebyshev_ = itype == 3 && norder % 2 == 0 && !evenor;
    // 5. Termination ratio.
    if (cir_.rg != 0.0L) {
        const long double RS = cir_.rg;
        const long double RL = cir_.rl;
        if (zin_.param.norderhi != 0 && (!dual_.lzig || dual_.param.prg == dual_.param.prl))
            dual_.rg = RL * RL / RS;
        else if (zin_.param.norder % 2 == 0 && !zin_.param.evenor && zin_.param.itype == 3)
            cir_.rg = RL * RL / RS;
    }
    // An even-order Chebyshev I ladder is built for its natural termination ratio, Z(0) of the
    // function it was extracted from; the design's source resistance only approaches it (the
    // builder of G(s) keeps a margin). The ladder gets the source it was built for, on the side
    // of the load that the ratio above chose.
    if (even_chebyshev_ && zin_.param.norderhi == 0 && cir_.rg != 0.0L && zin_.num.or >= 0 &&
        zin_.den.or >= 0 && zin_.num.co[0] != 0.0L && zin_.den.co[0] != 0.0L) {
        const long double z0 = std::fabs(zin_.num.co[0] / zin_.den.co[0]);
        const long double above = std::max(z0, 1.0L / z0);
        cir_.rg = cir_.rl * (cir_.rg >= cir_.rl ? above : 1.0L / above);
    }
    // 6. Section recount.
    cir_.npas = 0;
    const int n = cir_.nele;
    for (int i = 1; n >= 2 && i <= n - 1; ++i) {
        if (cir_.lquadpas[i]) continue;
        const bool first = (cir_.icoup[i] > 0 && cir_.lbal[i + 1] && cir_.ori[i + 1] == circuit::series) ||
                           (cir_.lpas[i] && cir_.ires[i] == 0);
        bool second = false;
        if (!first && cir_.icoup[i] > 0 && cir_.ori[i + 1] == circuit::shunt && cir_.typ[i] == circuit::inductor) {
            const bool inner = i > 1 && i < n - 2;
            const bool flanked = inner && cir_.ori[i - 1] == circuit::series && cir_.typ[i - 1] == circuit::inductor &&
                                 cir_.ori[i + 3] == circuit::series && cir_.typ[i + 3] == circuit::inductor;
            second = i == 1 || i == n - 2 || (inner && !flanked);
        }
        if (first || second) ++cir_.npas;
    }
    dual_.npas = cir_.npas;
    // 7. Dual terminations.
    load_squared_ = cir_.rl * cir_.rl;
    dual_load_squared_ = dual_.rl * dual_.rl;
    if (zin_.param.norderhi == 0) {
        dual_.rg = cir_.rg;
        if (even_chebyshev_ && cir_.rg != 0.0L && saved_rg_ < saved_rl_)
            dual_.rg = cir_.rg = dual_load_squared_ / dual_.rg;
    }
    // 8. The dual ladder at the impedance level of the load.
    const long double S = load_squared_;
    const int m = cir_.nele - 3 * group_count_;
    for (int i = 1; i <= m; ++i) write_dual_element(cir_, dual_, i, S);
}

// ---- unequal terminations, rewrites and the swapped-termination restore ---------------------------

void synthesis_run::unequal_terminations()
{
    const int m = cir_.nele - 3 * group_count_;
    // 9.
    if (cir_.param.norderhi == 0 && !cir_.param.diplex && !cir_.param.diplex2 && cir_.rg != cir_.rl &&
        cir_.rg != 0.0L && cir_.ntabzs < 0 && cir_.ntabzl < 0) {
        circuit& T = cir_.rl < cir_.rg ? dual_ : cir_;
        if (even_chebyshev_ && (saved_rg_ == saved_rl_ || cir_.param.lamatchz)) {
            T.rg = load_squared_ / cir_.rg;
        } else if (!act_z_copy_) {
            rebuild_for_own_terminations(T, m);
        }
        if (act_z_copy_) dual_.rg = dual_load_squared_ / dual_.rg;
    }
    // 10.
    cir_.convert_to_coupled_pairs();
    dual_.convert_to_coupled_pairs();
    if (cir_.lbridge) {
        cir_.val = cir_.split_middle_elements();
        dual_.val = dual_.split_middle_elements();
    }
    // 11. A source that was moved to the load side goes back: the ladders are turned end for
    // end and get an open load.
    if (swapped_) {
        for (circuit* c : {&cir_, &dual_}) {
            auto turned = std::make_unique<circuit>();
            turned->reverse_from(*c, true);
            *c = *turned;
            c->rl = c->rg * 1e15L;
            c->lrev = 0;
        }
        rgvalue = rlvalue;
        rlvalue = 1e15 * rgvalue;
        if (dist_terminations) {
            TRg = TRl;
            TRl = 1e15L * TRg;
        }
        for (circuit* c : {&cir_, &dual_}) {
            if (dist_terminations) {
                c->param.TRg = static_cast<double>(TRg);
                c->param.TRl = 0;
            } else {
                c->param.prg = rgvalue;
                c->param.prl = 0;
            }
        }
        if (cir_.ori[cir_.nele] == circuit::series)
            cir_ = dual_;
        else if (dual_.ori[dual_.nele] == circuit::series)
            dual_ = cir_;
    }
    // 12.
    if (hipas && bpass) {
        std::swap(zin_.param.norder, zin_.param.norderhi);
        hipas = 0;
    }
    cir_.rgorg = cir_.rg;
    dual_.rgorg = dual_.rg;
    hi_order_ = cir_.param.norderhi == cir_.param.norder ? 0 : cir_.param.norderhi;
}

// ---- band-pass termination stage ----------------------------------------------------------------

void synthesis_run::band_pass_terminations()
{
    if (implementation.passive && (cir_.param.bpass || cir_.param.bpassN)) {
        // A diplexer channel's input impedance at its evaluation frequency before the
        // reordering and the termination steps, and whether it is to be restored afterwards.
        const bool diplexer = cir_.param.diplex || cir_.param.diplex2;
        diplexer_reference reference;
        if (diplexer) reference = take_diplexer_reference(cir_, dual_);
        bool relevel = false;
        // High / Low Pass element order of an all-pole band pass.
        if (!cir_.lequalind && cir_.lpashilo) {
            const int t = cir_.param.itypes;
            if ((t < 4 || t == 12) && hi_order_ == 0) {
                cir_.alternate_element_kinds();
                dual_.alternate_element_kinds();
            } else if (!cir_.lzig && cir_.param.bpass && !zin_.param.lapasshilo &&
                       ((cir_.param.itype >= 4 && cir_.param.itype <= 6) || t == 4 || t == 6)) {
                cir_.reorder_compound_elements();
                dual_.reorder_compound_elements();
            }
            relevel = diplexer;
        }
        // "Match Impedance".
        if (cir_.param.lamatchz && !cir_.lcrossonly) {
            cir_.transform_impedance_level();
            dual_.transform_impedance_level();
            for (circuit* c : {&cir_, &dual_})
                if (!c->lpashilo && !c->param.lapasshilo2 && !c->adapt_source_resistance()) c->val = 0;
            rgvalue = saved_.rgvalue;
            for (circuit* c : {&cir_, &dual_})
                if (!nearly_equal(c->rg, static_cast<long double>(c->param.prg), 1e-5)) c->val = 0;
        }
        // "Set Source Res".
        if (cir_.rzig && cir_.param.prl != 0 && !cir_.param.lamatchz) set_source_resistance();
        if (relevel) relevel_diplexer_ladders(cir_, dual_, reference);
    }
    cir_.lserfirst = cir_.ori[1] == circuit::series;
    dual_.lserfirst = dual_.ori[1] == circuit::series;
    even_chebyshev_source_step();
}

// An even-order Chebyshev I band pass with "Set Source Res" whose ladder source still differs
// from the design's: one impedance-level transformation at the first series element with a like
// shunt element beside it (on its source side when the source is low, on its load side when
// high) brings it there.
void synthesis_run::even_chebyshev_source_step()
{
    const ::param& p = cir_.param;
    if (!implementation.passive || !(p.bpass || p.bpassN) || !cir_.rzig || p.itype != 3 || p.evenor ||
        cir_.lequalind || cir_.CapGnd != 0.0L || p.norder % 2 != 0 || hi_order_ != 0 || cir_.lzig ||
        cir_.rg == static_cast<long double>(p.prg))
        return;
    for (circuit* L : {&cir_, &dual_}) {
        const long double prg = L->param.prg;
        if (L->rg == prg || L->rg == 0.0L) continue;
        const long double x = sqrtl_safe(prg / L->rg);
        const bool low = L->rg < prg;
        auto is = [&](int i, std::uint8_t kind, std::uint8_t o) {
            return i >= 1 && i <= L->nele && L->typ[i] == kind && L->ori[i] == o;
        };
        for (int i = 2; i < L->collapsed_element_count(); ++i) {
            const int partner = low ? i - 1 : i + 1;
            const bool free = low ? L->lpas[i] == 0 : (i <= 2 || L->lpas[i - 2] == 0);
            if (!free) continue;
            if (is(i, circuit::capacitor, circuit::series) && is(partner, circuit::capacitor, circuit::shunt)) {
                int pos = i;
                L->apply_impedance_transform(x, pos, 0);
                break;
            }
            if (is(i, circuit::inductor, circuit::series) && is(partner, circuit::inductor, circuit::shunt) &&
                L->ires[i] != 0 && L->ires[partner] != 0) {
                L->swap_with_neighbour(i);
                L->swap_with_neighbour(partner);
                int pos = i;
                L->apply_impedance_transform(x, pos, 0);
                break;
            }
        }
    }
}

// The source resistances, the orders (globals and the three specification blocks) and
// `lapasshilo` of Z(s) as the run found them.
void synthesis_run::restore_saved_values()
{
    rgvalue = saved_.rgvalue;
    TRg = saved_.TRg;
    norder = saved_.norder;
    norderhi = saved_.norderhi;
    for (::param* p : {&zin_.param, &dual_.param, &cir_.param}) {
        p->norder = saved_.norder;
        p->norderhi = saved_.norderhi;
    }
    zin_.param.lapasshilo = saved_.lapasshilo;
}

// "Set Source Res" of a band pass: each ladder brought to the design source resistance by an
// impedance-level transformation, directly when its source and the design's lie on the same
// side of the load, mirrored (turned end for end) for "Hi/Lo 2" of an even order otherwise; a
// ladder that no branch transforms, or that misses the source after the load-ratio adaptation,
// is marked invalid.
void synthesis_run::set_source_resistance()
{
    dual_.val = cir_.val = 0;
    const ::param& p = cir_.param;
    if (p.prg == p.prl || hi_order_ != 0) {
        cir_.val = dual_.val = 1;
        cir_.transform_impedance_level();
        dual_.transform_impedance_level();
    } else {
        auto same_side = [](const circuit& c) {
            const long double ladder = c.rg / c.param.prl;
            const long double design = c.param.prg / c.param.prl;
            return (ladder <= 1.0L) == (design <= 1.0L);
        };
        auto mirrored = [](circuit& L) {
            const double kept = L.param.prg;
            L.param.prg = L.param.prl * L.param.prl / L.param.prg;
            L.transform_impedance_level();
            L.param.prg = kept;
            auto turned = std::make_unique<circuit>();
            turned->reverse_from(L, false);
            L = *turned;
            L.rescale_to_resistance(L.param.prl);
        };
        const bool even = cir_.param.norder % 2 == 0;
        if (same_side(cir_)) {
            cir_.val = 1;
            cir_.transform_impedance_level();
            if (dual_.param.norderhi != 0 && (!cir_.param.lapasshilo2 || !even)) dual_.transform_impedance_level();
        } else if (cir_.param.prg != 0 && cir_.param.lapasshilo2 && even) {
            cir_.val = 1;
            mirrored(cir_);
        }
        if (same_side(dual_)) {
            dual_.val = 1;
            dual_.transform_impedance_level();
        } else if (dual_.param.prg != 0 && dual_.param.lapasshilo2 && even) {
            dual_.val = 1;
            mirrored(dual_);
        }
    }
    // Validity check.
    for (circuit* c : {&cir_, &dual_})
        if (c->val && !nearly_equal(c->rg, static_cast<long double>(c->param.prg), 1e-3) && !c->lpashilo &&
            !cir_.param.lapasshilo2 && !c->adapt_source_resistance())
            c->val = 0;
    // Between equal terminations the form with fewer elements is kept, in both places.
    choose_ladder_by_element_count(cir_, dual_);
}

// The prototype under the class transformation that the element loop is about to apply is the
// response every ladder of the run must give. Not for the ladders whose response is not that
// (the impedance of an "Act Z" design, diplexer channels, complex or distributed terminations)
// nor for those the element loop only scales (two-sided bands, checked against Z(s) after the
// pass, and "Zig Zag" band ladders, extracted in band form).
void synthesis_run::set_check_reference(long double f0, long double w0, long double B, bool split_band)
{
    const ::param& p = zin_.param;
    check_response_ = gsproto_cir.val && gsproto_cir.den.or >= 1 && !act_z_copy_ && !complex_terminations_ &&
                      !dist_terminations && !p.diplex && !p.diplex2 && !split_band && norderhi == 0 &&
                      p.norderhi == 0;
    reference_ = ladder_reference{};
    reference_.prototype = &gsproto_cir;
    reference_.zeros = &gprzero;
    reference_.order = gsproto_cir.den.or;
    reference_.w0 = f0;
    if (lopas) {
        reference_.band = ladder_band::low_pass;
    } else if (hipas) {
        reference_.band = ladder_band::high_pass;
    } else if ((bpass || bstop) && !cir_.lzig) {
        reference_.band = bpass ? ladder_band::band_pass : ladder_band::band_stop;
        reference_.w0 = w0;
        reference_.bw = B;
    } else {
        check_response_ = false;
    }
}

// The closing check of both ladders as they are handed over: an element that cannot be built
// (a value that is no finite number, a plain inductor or capacitor that is not positive) ends the
// run with "Circuit is not implementable"; a ladder whose response,
// analysed between its own terminations, is not the design's with "Unable to Compute Desired
// Filter". A ladder driven from an ideal source is analysed so (a current source when it starts
// with a shunt element).
bool synthesis_run::closing_check()
{
    last_reference_valid = false;
    bool buildable = true;
    bool realised = true;
    for (const circuit* c : {&cir_, &dual_}) {
        if (!c->val || c->nele < 1) continue;
        if (!ladder_elements_implementable(*c)) {
            buildable = false;
            continue;
        }
        if (!check_response_) continue;
        circuit a = *c;
        if (a.rg > 0.0L)
            a.src = 'V';
        else
            drive_from_ideal_source(a);
        if (!(ladder_response_misfit(a, reference_) <= ladder_check_bound(reference_.order))) realised = false;
    }
    if (!buildable) {
        // As the other refusals of a finished design: the notice only where one may be shown.
        const bool show = !quiet_synthesis && !auto_update && !notice_shown;
        const std::uint8_t shown_before = notice_shown;
        if (show) {
            show_notice("Error!", "Circuit is not implementable");
            notice_shown = 1;
        }
        fail_ladder_synthesis(saved_, failure_level::C, zin_, cir_, dual_);
        if (!show) notice_shown = shown_before;
        return false;
    }
    if (!realised) return refuse_design(failure_level::C);
    last_reference = reference_;
    last_reference_valid = check_response_;
    return true;
}

// The close: success, the saved values back, both ladders regrouped.
void synthesis_run::close()
{
    synthesis_ok = 1;
    restore_saved_values();
    cir_.regroup_elements();
    dual_.regroup_elements();
    dual_.nores = cir_.nores = 0;
    dual_.mod = cir_.mod = 0;
}

}  // namespace

const ladder_reference* last_ladder_reference()
{
    return last_reference_valid ? &last_reference : nullptr;
}

void synthesize_filter_circuit(poly2l& zin, circuit& cir, circuit& cir_dual, circuit& cir_out,
                               circuit& cir_dual_out, circuit& cr0_a, circuit& cr0_b,
                               circuit& cr0_c, circuit& cr0_d, circuit& cr1_a, circuit& cr1_b,
                               circuit& cr1_c, circuit& cr1_d, circuit& cr0_c_copy,
                               circuit& cr0_d_copy, circuit& cr1_c_copy, circuit& cr1_d_copy,
                               circuit& cr2_a, circuit& cr2_b, circuit& cr2_c, circuit& cr2_d,
                               circuit& cr2_c_copy, circuit& cr2_d_copy)
{
    const std::array<circuit*, 18> forms{&cr0_a, &cr0_b, &cr0_c, &cr0_d, &cr1_a, &cr1_b,
                                         &cr1_c, &cr1_d, &cr0_c_copy, &cr0_d_copy, &cr1_c_copy, &cr1_d_copy,
                                         &cr2_a, &cr2_b, &cr2_c, &cr2_d, &cr2_c_copy, &cr2_d_copy};
    // The work state holds several whole circuits: it lives on the heap for one run.
    auto run = std::make_unique<synthesis_run>(zin, cir, cir_dual, forms);
    if (!run->run()) return;
    if (!active_ladder_mode && &cir != &cir_out && &cir_dual != &cir_dual_out) {
        cir_out = cir;
        cir_dual_out = cir_dual;
        cir_dual_out.nores = 1;
        cir_out.nores = 1;
    }
}
