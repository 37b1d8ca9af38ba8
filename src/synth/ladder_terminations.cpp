// The passive ladder synthesis stages that give the ladder its terminations: impedance scaling
// and reference frequencies, terminations and the dual ladder, unequal terminations with the
// rewrites and the swapped-termination restore, and the band-pass termination stage.

#include "synth/ladder_synthesis_run.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "approx/main_window_controls.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "synth/diplexer_relevel.h"
#include "synth/dual_choice.h"
#include "synth/response_check.h"
#include "synth/zero_order.h"

namespace ladder_run {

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
        source_moved_to_load = 0;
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

// An odd "Hi/Lo 2" band pass with transmission zeros is extracted from the same rho whichever
// end is the larger, and its two ladders end about 5 % above and below the load (30 into 50 ohm:
// 52.5 and 47.6 ohm). Which way their level steps can move the source end goes with the form
// (Chebyshev II: the inductor form's lower it, the capacitor form's raise it), not with the side
// of the load the ladder's source lies on, which the rule of the other designs goes by: from the
// smaller source that rule sent the inductor form to the mirrored branch alone, which odd orders
// do not take, and the capacitor form to a direct step that cannot lower it (left at 47.6 ohm
// and still marked valid), and the run ended in "No Circuits Found". Each ladder is brought to
// the design source directly or, where that does not reach it, through the mirror value and
// turned end for end (a reciprocal two-port: the same |S21| either way round). A ladder that
// reaches the design terminations neither way is marked invalid.
template <class Mirror>
void synthesis_run::odd_hilo2_source(const Mirror& mirrored)
{
    auto reached = [](const circuit& c) {
        return nearly_equal(c.rg, static_cast<long double>(c.param.prg), 1e-3) &&
               nearly_equal(c.rl, static_cast<long double>(c.param.prl), 1e-3);
    };
    const auto extracted = std::make_unique<circuit>();
    for (circuit* L : {&cir_, &dual_}) {
        *extracted = *L;
        L->val = 1;
        if (L->transform_impedance_level() && reached(*L)) continue;
        *L = *extracted;
        L->val = 1;
        if (L->param.prg != 0 && mirrored(*L) && reached(*L)) continue;
        L->val = 0;
    }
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
        // The transformation towards the mirror value prl^2 / prg, the ladder turned end for end
        // and brought to the load: whether the transformation reached its value.
        auto mirrored = [](circuit& L) {
            const double kept = L.param.prg;
            L.param.prg = L.param.prl * L.param.prl / L.param.prg;
            const bool reached = L.transform_impedance_level();
            L.param.prg = kept;
            auto turned = std::make_unique<circuit>();
            turned->reverse_from(L, false);
            L = *turned;
            L.rescale_to_resistance(L.param.prl);
            return reached;
        };
        const bool even = cir_.param.norder % 2 == 0;
        if (odd_hilo2_with_zeros()) {
            odd_hilo2_source(mirrored);
        } else {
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
    }
    // Validity check.
    for (circuit* c : {&cir_, &dual_})
        if (c->val && !nearly_equal(c->rg, static_cast<long double>(c->param.prg), 1e-3) && !c->lpashilo &&
            !cir_.param.lapasshilo2 && !c->adapt_source_resistance())
            c->val = 0;
    // Between equal terminations the form with fewer elements is kept, in both places.
    choose_ladder_by_element_count(cir_, dual_);
}

}  // namespace ladder_run
