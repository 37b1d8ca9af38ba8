// The screening of the variants of the passive "Synthesize Filter" command.
#include "synth/variant_screening.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "approx/main_window_controls.h"
#include "approx/zero_table.h"
#include "circuit/lines/coupled_design.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/complexp.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "numeric/precise.h"
#include "platform/controls_reading.h"
#include "synth/ladder_synthesis.h"
#include "synth/synthesis_controls.h"
#include "synth/termination_search.h"
#include "synth/variant_synthesis.h"

namespace {

// A box that is checked but hidden counts as off here. The distributed branch of
// passive_topology_usable reads its boxes through control_checked instead, except for the coupled
// forms.
bool on(const TCheckBox* box) { return is_checked_and_visible(box); }

// A link that was not set reads as a hidden control, so the layout rules below need no null test
// of their own before asking.
bool visible(const TControl* control) { return control != nullptr && control->Visible(); }

// With distributed terminations in force the run works between TRg and TRl; otherwise it works
// between the main window's two resistances. Both helpers must switch on the same flag, or the
// pass levels would mix two designs.
long double run_source() { return dist_terminations ? TRg : static_cast<long double>(rgvalue); }
long double run_load() { return dist_terminations ? TRl : static_cast<long double>(rlvalue); }

// The floor keeps db20 finite for a zero magnitude: 1e-300 reads as -6000 dB. A magnitude that is
// not a number also ends at the floor, because std::max returns its first argument when the
// comparison is false.
long double floored_abs(complexl z) { return std::max(1e-300L, abs(z)); }

// The six rows that show a variant's response error.
void write_disperr(int slot, bool error) {
    circuit_table* rows[] = {&cir, &cir_def, &cirb, &cir_defb, &cir2b, &cir_def2b};
    for (circuit_table* t : rows) (*t)[slot].disperr = error ? 1 : 0;
}

}  // namespace

// Works out the flat level of the resistive divider in dB, as seen from a voltage source (dbpass,
// the share of rl) and from a current source (dbpassi, the share of rs). For rs = 50 and rl = 100
// that is -3.52 and -9.54 dB. A half split fixes dbpass at -6.02 dB and leaves dbpassi to the
// resistances, unless rs is 0 and dbpassi copies dbpass.
void passive_pass_levels(long double rs, long double rl, bool halfsplit, double& dbpass, double& dbpassi) {
    if (rs + rl == 0) {
        dbpass = 0;
    } else {
        dbpass = static_cast<double>(halfsplit ? db20(0.5L) : db20(rl / (rs + rl)));
    }
    if (rs == 0) {
        dbpassi = dbpass;
    } else if (rs + rl == 0) {
        // Reached only when rl is the exact negative of rs, since rs == 0 was taken above; it
        // keeps the division below from a zero sum.
        dbpassi = 0;
    } else {
        dbpassi = static_cast<double>(db20(rs / (rs + rl)));
    }
}

// Returns the upper edge of a band of width B that is geometrically centred on w0. The roots of
// w0² - B·w - w² have the two edges as their magnitudes: their product is w0² and their difference
// is B. For w0 = 1 and B = 1.5 the roots are 0.5 and -2, so the edge is 2. Roots are counted from
// 1.
long double passive_band_edge(long double w0, long double B) {
    polyl p;
    p.or = 2;
    p.co[0] = w0 * w0;
    p.co[1] = -B;
    p.co[2] = -1;
    const rootl r = p.roots();
    long double edge = 0;
    for (int i = 1; i <= r.or ; ++i) edge = std::max(edge, abs(r.root[i]));
    return edge;
}

// The linear counterpart of dbpass. It multiplies the ideal function before that is compared with
// a measured transfer, so its special cases have to agree with passive_pass_levels: 0.5 there is
// -6.02 dB, and 1 is 0 dB.
long double passive_level_factor(long double rs, long double rl, bool halfsplit) {
    if (halfsplit) return 0.5L;
    // Both terminations 0: no divider, the ideal level is the function itself.
    if (rs + rl == 0) return 1.0L;
    return rl / (rs + rl);
}

// A lossless ladder reflects or delivers all the available power, so P² + H²/m is 1 with m = rl /
// (4·rs), and the result is the distance from that. With rs = rl = 1, a reflection of 0 and a
// transfer of 0.5 give 0.25 / 0.25 - 1 = 0. Both resistances act as divisors and must not be 0.
long double passive_power_imbalance(long double P, long double H, long double rs, long double rl) {
    const long double m = 0.25L * rl / rs;
    return std::fabs((m * P * P + H * H) / m - 1);
}

// Prepares the run for the slot tests: it resets marks in the shared circuit tables, refreshes
// their specification blocks, and then derives three test frequencies, the levels expected there
// and the tolerances. The arrays are used from index 1. It has to come before
// passive_power_balance, which continues from the powerok value set at the end.
screening_values passive_screening_setup(const passive_run& run) {
    screening_values v;
    const long double RS = run_source();
    const long double RL = run_load();
    const bool cusdef_act_s = itype == 7 && control_item_index(main_controls.CusDef) == 1;

    // The diplexer marks of the specification blocks are cleared, except in a diplexer's own
    // run: there they tell its low channel (slot 1) from the high one (slot 2).
    if (!diplex && !diplex2) {
        circuit_table* rows[] = {&cir, &cir_def, &cir_bas, &cirb, &cir_defb};
        for (circuit_table* t : rows)
            for (circuit& c : *t) c.param.diplo = c.param.diphi = 0;
    }
    // Modification marks cleared; the real-time marks as the rule stage saved them.
    {
        circuit_table* rows[] = {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b};
        for (circuit_table* t : rows)
            for (circuit& c : *t) c.mod = 0;
        // passive_topology_usable reads the restored mark of cir[s]: a marked slot can be admitted
        // without passing the response test. Slot 0 is left out.
        for (int s = 1; s < slot_count; ++s) cir[s].rtu = cirb[s].rtu = cir2b[s].rtu = run.rtusav[s];
    }
    // Terminations and pass levels.
    v.halfsplit = cir[1].param.lamatchz && implementation.passive;
    passive_pass_levels(RS, RL, v.halfsplit, v.dbpass, v.dbpassi);
    // The lumped results are stale; the specification blocks of the shown slots refreshed.
    if (passive_command_controls.clear_lumped_results != nullptr) passive_command_controls.clear_lumped_results();
    fill_param_from_main(cir[0].param);
    fill_param_from_main(cirb[0].param);
    fill_param_from_main(cir2b[0].param);
    {
        circuit_table* rows[] = {&cir, &cir_def, &cirb, &cir_defb, &cir2b, &cir_def2b};
        for (int s = 1; s <= 3; ++s)
            for (circuit_table* t : rows) fill_param_from_main((*t)[s].param);
    }
    // The frequency ratio that places the second and third test frequency.
    if (itype > 3) {
        v.stopratio = static_cast<double>(passf);
    } else if (zerosor() > 0) {
        // Starting from 2 caps the ratio at 1. Zeros at 1.5 and 2.6 give 1.5 / 2 = 0.75; zeros
        // that all lie above 2 give 1. Halving keeps the scaled test point away from the nearest
        // zero, where the transfer vanishes and a level in dB says nothing.
        long double least = 2.0L;
        for (int i = 1; i <= zerosor(); ++i)
            if (zerosco(i) > 0) least = std::min(least, zerosco(i));
        v.stopratio = static_cast<double>(least / 2);
    } else {
        v.stopratio = 2.0;
    }
    // The test frequencies by class. A cut-off factor no prototype has set yet (0) counts as 1.
    const long double fc = cutfr;
    const long double cutdel = ::cutdel != 0 ? ::cutdel : 1.0L;
    auto& w = v.wtest;
    if (lopas) {
        // With fc = 1, cutdel = 1 and a ratio of 2 the points are 1, 2 and 0.5: the edge, a point
        // scaled by the ratio and one at half the edge.
        w[1] = fc / cutdel;
        w[2] = w[1] * v.stopratio;
        w[3] = w[1] * 0.5L;
    } else if (hipas) {
        // The mirror image of the low pass: the fixed factor 2 now goes upward into the pass band,
        // and the ratio divides to place the third point below the edge.
        w[1] = fc * cutdel;
        w[2] = w[1] * 2;
        w[3] = w[1] / v.stopratio;
    } else if (bpass) {
        // The second and third points are placed by their distance from the centre, not by their
        // frequency. With centre 1, width 1.5, cutdel 1 and ratio 2 the edge is 2, so the points
        // are 2, 1 + 1·2 = 3 and 1 + 1/2 = 1.5.
        const long double w0 = run.centre_work;
        const long double E = passive_band_edge(w0, run.band_width_work / cutdel);
        w[1] = E;
        w[2] = w0 + (E - w0) * v.stopratio;
        w[3] = w0 + (E - w0) / 2;
    } else if (bstop) {
        // Here cutdel multiplies the width, where the band pass divides by it, and the ratio moves
        // to the third point, which lies inside the stopped band.
        const long double w0 = run.centre_work;
        const long double E = passive_band_edge(w0, run.band_width_work * cutdel);
        w[1] = E;
        w[2] = w0 + (E - w0) * 2;
        w[3] = w0 + (E - w0) / v.stopratio;
    } else if (diplex || diplex2) {
        if (diplex2 && cir[1].param.diplex2 && cir[3].param.dipmid) {
            w[1] = passive_band_edge(run.centre_work, run.band_width_work / cutdel);
        } else {
            w[1] = std::min(bw1, bw2) / cutdel;
        }
        w[2] = w[1] * v.stopratio;
        w[3] = w[1] * 0.5L;
        if (diplex2 && control_item_index(main_controls.DipType) == 0) {
            // Only the first point is shifted, because the other two were already taken from the
            // unshifted edge. A relative width of 0.3 multiplies it by 1.06, a width of 0.1 by
            // 1.04, and at 0.04 or below the point falls back to the cut-off frequency.
            const double r = bw / cutfr;
            if (r > 0.2) {
                w[1] *= 1 + 0.2 * r;
            } else if (r > 0.04) {
                w[1] *= 1 + 0.4 * r;
            } else {
                w[1] = fc;
            }
        }
    } else {
        w[1] = fc;
        w[2] = 2 * fc;
        w[3] = 0.5L * fc;
    }
    // The ideal magnitudes at the test frequencies.
    const long double k = passive_level_factor(RS, RL, v.halfsplit);
    if (diplex || diplex2) {
        // The prototype is normalised, hence the division by fc. The first reference alone is
        // worked out for a diplexer; passive_response_test ends by setting the second and third
        // verdicts to true there.
        v.magref[1] = static_cast<double>(floored_abs(gsproto.evaluate(complexl(0, w[1] / fc))) * k);
    } else {
        for (int n = 1; n <= 3; ++n)
            v.magref[n] = static_cast<double>(floored_abs(gsmp.evaluate(complexl(0, w[n]))) * k);
    }
    if (cusdef_act_s) {
        // A function the user defined can have any gain, so the references are divided by its own
        // flat level: its value at zero for a low pass, otherwise at 1000 times the cut-off. A
        // gain of 0 leaves them unscaled.
        const long double g = gs.param.lopas ? std::fabs(gs.evaluate(0.0L)) : std::fabs(gs.evaluate(1000.0L * fc));
        if (g != 0)
            for (int n = 1; n <= 3; ++n) v.magref[n] = static_cast<double>(v.magref[n] / g);
    }
    // Expected levels. The direct-definition flags of the design file do not exist in this program: no
    // override applies.
    const bool override_flag = false;
    double L = 0;
    // This level is relative to the pass level, which is added back when dbref[1] is set. Choosing
    // it therefore means that the expected edge level is simply the evaluated ideal, while the
    // other cases put the specified cut-off or ripple level in its place.
    const double level1 = static_cast<double>(db20(v.magref[1])) - v.dbpass;
    if (itype >= 7 || override_flag) {
        L = level1;
    } else {
        switch (itype) {
            case 0:
                if (control_item_index(main_controls.GausTrans) != 0) {
                    L = -3.01;
                } else {
                    L = !stcut ? dbcut : level1;
                }
                break;
            case 1: L = stcut ? level1 : dbcut; break;
            case 2: L = dbcut; break;
            case 3:
                L = zerosor() != 0 && constrictvar && !stcut ? dbcut : static_cast<double>(dbrip);
                // An even order without the even-order form gives the ripple back: where L started
                // as dbrip it becomes 0, and the edge is expected at the pass level itself.
                if (!evenor && norder % 2 == 0 && norderhi == 0 && !v.halfsplit) L -= static_cast<double>(dbrip);
                break;
            case 4: L = dbcut; break;
            case 5: L = static_cast<double>(db20(std::sqrt(0.5L))); break;
            case 6:
                if (constrictvar && !stcut) {
                    L = dbcut;
                } else if (evenor || norder % 2 != 0) {
                    L = static_cast<double>(dbrip);
                } else {
                    L = 0;
                }
                // The same box states and order test appear in the type 6 part of rebase_even in
                // passive_response_test; the expected level and the rebasing have to change
                // together.
                if (on(passive_command_controls.EvenOrder) && !on(main_controls.EvenPass) && norder % 2 == 0 &&
                    norderhi == 0)
                    L -= static_cast<double>(dbrip);
                break;
            default: L = level1; break;
        }
    }
    v.dbref[1] = v.dbpass + L;
    v.dbref[2] = static_cast<double>(db20(v.magref[2]));
    v.dbref[3] = static_cast<double>(db20(v.magref[3]));
    // Tolerances in dB.
    v.dbtol1 = 1.5;
    v.dbtol2 = 4.0;
    if (itype >= 4 && itype <= 7) {
        // Integer division makes this a staircase: orders up to 13 keep the factor 1, order 14
        // gives 2 and so 3 and 8 dB, and order 16 gives 3.
        const double f = std::max(1, (norder - 10) / 2);
        v.dbtol1 *= f;
        v.dbtol2 *= f;
    }
    if (itype == 7 || override_flag) {
        v.dbtol1 *= 3;
        v.dbtol2 *= 3;
    }
    if ((bpass || bstop) && norder > 10) {
        // Narrow bands get more room, growing with the cube of the inverse relative width and
        // limited to 1..5. A width of 0.5 times the centre or more gives 1, 0.4 gives 1.25³ =
        // 1.95, and 0.25 would give 8 and is held at 5.
        const double q = cutfr / (2 * bw);
        const double f = std::min(5.0, std::max(1.0, q * q * q));
        v.dbtol1 *= f;
        v.dbtol2 *= f;
    }
    if (cir[1].param.diplex || cir[1].param.diplex2) {
        v.dbtol1 *= 10;
        v.dbtol2 *= 10;
    }
    if (cir[1].lzig) {
        // From here most allowances are added instead of multiplied. The order matters: placed
        // before the factors above, these decibels would be scaled by them.
        v.dbtol1 += 3;
        v.dbtol2 += 5;
        if (bw / cutfr < 0.21) {
            v.dbtol1 += 2;
            v.dbtol2 += 10;
        }
    }
    if (norder + norderhi > 10 && itype == 6) {
        // The allowance applies where the stop band starts very close to the pass band. Orders
        // adding up to 12 with passf 1.01 fall below the limit 1.02 and get 20 and 10 dB more;
        // from a total of 15 the limit is 1.04.
        const double limit = norder + norderhi >= 15 ? 1.04 : 1.02;
        if (cir[1].param.passf < limit) {
            v.dbtol1 += 20;
            v.dbtol2 += 10;
        }
    }
    if (norderhi != 0 && itype >= 4 && itype <= 6) {
        v.dbtol1 += 5;
        v.dbtol2 += 20;
    }
    if (norderhi != 0 && bw < 0.2 * cutfr) {
        v.dbtol1 += 20;
        v.dbtol2 += 20;
    }
    if (itype == 0 || itype == 1) v.dbtol1 += 1;
    if (norderhi != 0 && (itype == 2 || itype == 3) && zerosor() != 0) {
        // This doubling comes last and so also covers the decibels added above. With nothing added
        // or scaled before, the tolerances go from 1.5 and 4 to 3 and 8 dB.
        v.dbtol1 *= 2;
        v.dbtol2 *= 2;
    }
    // The start value of the power-balance verdict.
    const long double source = dist_terminations ? TRg : cir[1].rg;
    // True here means that the balance counts as met without being computed. A zero source must be
    // among these cases, because the formula divides by the source resistance.
    v.powerok = itype == 9 || diplex || diplex2 || source == 0;
    return v;
}

// Decides once for the whole run whether reflection and transfer fit together. A failed balance
// makes passive_response_test turn down every slot at once, unless actzpass is set, which passes
// all three points instead. It also settles halfsplit and the slot range, so it has to run between
// the setup and the slot loop.
void passive_power_balance(screening_values& v) {
    const circuit& s1 = cir[1];
    const param& p1 = s1.param;
    // 1.
    if (!v.powerok && itype == 7 && custom_zeros_full) v.powerok = true;
    v.actzpass = itype == 7 && control_item_index(main_controls.CusDef) == 2 &&
                 !gvalue_definition(main_controls.CusDef);
    const bool ripscale = p1.itype == 3 && p1.norder % 2 == 0 && p1.norderhi % 2 == 0 && p1.norderhi != 0;
    if (v.actzpass || s1.lcrossonly) v.powerok = true;
    // 2..5.
    if (!v.powerok && s1.rgorg != 0) {
        double RS = static_cast<double>(std::fabs(s1.rgorg));
        const double RL = static_cast<double>(dist_terminations ? std::fabs(TRl) : std::fabs(rlvalue));
        // When source and load nearly agree, the alternative source values tried below would bring
        // little change, so the loop stops after its first attempt.
        const bool same = nearly_equal_double(RS, RL, 1e-5);
        // x is the point where the transfer prototype is evaluated and y the one for the
        // reflection. They coincide at 0.985, just inside the normalised edge, unless the zig-zag
        // form or a second order moves them.
        long double x = s1.lzig ? 1.0L : 0.985L;
        long double y = s1.lzig ? static_cast<long double>(bw2) / cutfr : 0.985L;
        if (p1.norderhi != 0) x = y = static_cast<long double>(bw2) / cutfr;
        const double ratio = bw / cutfr;
        // The minimum-inductor band passes ("Zig Zag", odd "Hi/Lo 2") keep a band-pass
        // reflection in `roproto` (odd orders with one reflection zero moved, which is no
        // longer the reflection of G) while G stays the low-pass prototype, and the synthesis
        // has cleared the ladders' zig-zag flag by now. Their ladders are extracted from the
        // prototype input impedance Z = `zs`, so the reflection they realise is (Z - 1) / (Z + 1),
        // taken at the prototype point of G.
        const bool zs_reflection = !s1.lzig && p1.norderhi == 0 && bpass && roproto.den.or > gsproto_cir.den.or &&
                                   zs.num.or >= 1 && zs.num.or <= gsproto_cir.den.or;
        // The narrower the band, the lower the order at which the reflection is evaluated in the
        // `precise` type: order 6 needs a relative width below about 0.05, order 8 below 0.15, and
        // from order 14 any width qualifies. The zig-zag flag is required, so this case and
        // zs_reflection exclude each other.
        const bool precise_case =
            ((norder >= 6 && ratio < 0.04999) || (norder >= 8 && ratio < 0.14999) ||
             (norder >= 10 && ratio < 0.29999) || (norder >= 12 && ratio < 0.99999) || norder >= 14) &&
            !on(main_controls.PasHiLo) && s1.lzig;
        // Up to four source values are tried until one balances: the original one, then RL²/RS,
        // then the source recorded in gs, then the load of gs squared over its source. For RS = 50
        // and RL = 100 the second attempt uses 200. The transfer has to be recomputed in every
        // pass because its divider contains RS.
        for (int attempt = 1; attempt <= 4; ++attempt) {
            long double H = gsproto_cir.magnitude(complexl(0, x)) * RL / (RS + RL);
            if (ripscale) H *= std::pow(10.0L, dbrip / 20);
            long double P = 0;
            long double rs = RS, rl = RL;
            if (precise_case && norder % 2 == 0 && (ratio <= 0.001 || RS == RL)) {
                // Counted as balanced without evaluation.
                P = std::sqrt(2.0L) / 2;
                // Values chosen to balance exactly: with rs = rl = 1, m is 0.25, and 0.25·0.5 +
                // 0.125 = 0.25, so the imbalance is 0 apart from rounding.
                H = std::sqrt(2.0L) / 4;
                rs = rl = 1;
            } else if (precise_case) {
                const complexp z = make_complexp(precise(0.0L), precise(y));
                P = to_long_double(abs(poly2p_work.evaluate(z)));
            } else if (zs_reflection) {
                const complexl z = zs.evaluate(complexl(0, x));
                P = abs((z - complexl(1, 0)) / (z + complexl(1, 0)));
            } else {
                P = s1.lzig ? abs(ro.evaluate(complexl(0, y))) : abs(roproto.evaluate(complexl(0, y)));
            }
            const long double D = passive_power_imbalance(P, H, rs, rl);
            double tolerance = 0.02;
            if ((p1.norderhi != 0 && cutfr / 5 > bw) || (p1.norderhi != 0 && s1.lzig && p1.prg != p1.prl) ||
                (s1.lzig && p1.prl == 0) || (p1.lapasshilo2 && p1.prg != p1.prl) ||
                ((v.halfsplit || (itype == 3 && s1.rzig)) && norderhi == 0 && RS != RL))
                tolerance = 1e6;
            // With the tolerance at 1e6 practically any finite imbalance is accepted, yet a result
            // that is not a number still fails, since it compares false.
            v.powerok = D < tolerance;
            if (v.powerok || same) break;
            if (attempt == 1 && RS != 0) {
                RS = RL * RL / RS;
            } else if (attempt == 2) {
                if (gs.param.prg != 0) RS = gs.param.prg;
            } else if (gs.param.prg != 0 && gs.param.prl != 0) {
                RS = gs.param.prl * gs.param.prl / gs.param.prg;
            }
        }
    }
    // 6.
    if (s1.lequalind && bpass && itype >= 5 && itype <= 11 && !s1.lzig && norderhi == 0) v.halfsplit = true;
    // 7.
    v.first_slot = diplex || diplex2 ? 1 : 8;
    // A diplexer run tests slot 1 alone; its partner channels are admitted afterwards by
    // passive_cross_slot_rules. Other runs walk from slot 8 down to slot 1.
    v.last_slot = 1;
}

// Measures the basis circuit of the slot at the three test frequencies and compares the levels in
// dB with the references. The verdict also says which source kinds the topology rules may accept.
// An invalid slot ends with respok false whatever the single points say.
slot_verdict passive_response_test(const screening_values& v, int i) {
    slot_verdict r;
    const circuit& c = cir[i];
    const param& cp = c.param;
    if (!v.powerok || v.actzpass) {
        r.respok1 = r.respok2 = r.respok3 = v.actzpass;
    } else if ((diplex || diplex2) && lumped_band_diplexer()) {
        // Band channels: each was held to its own band by the closing check and the two joined by
        // the run's channel check; the crossover test below is a low/high pair's.
        r.respok1 = r.respok2 = r.respok3 = cir[1].val && cir[2].val;
    } else if (diplex || diplex2) {
        if (cir[1].val) {
            // With a middle channel in slot 3 the first test point lies at that channel's edge, so
            // slot 3 is driven there and slot 1 becomes a partner. The other two points keep slot
            // 1 as the driven channel.
            const bool flip = cir[1].param.diplex2 && cir[3].param.dipmid;
            circuit& b1 = cir_bas[1];
            b1.nores = 1;
            const std::uint8_t d1 = b1.param.diplex, d2 = b1.param.diplex2;
            // The marks are taken off the shared basis circuit just for the three evaluations and
            // put back below. A return added in between would leave the slot without its diplexer
            // marks.
            b1.param.diplex = b1.param.diplex2 = 0;
            // A channel slot the run left empty loads nothing.
            auto partner = [](int s) -> const circuit* { return cir_bas[s].nele >= 1 ? &cir_bas[s] : nullptr; };
            const circuit& ch = flip ? cir_bas[3] : cir_bas[1];
            const circuit* other = flip ? partner(1) : partner(3);
            const long double m1 = floored_abs(ch.transfer_with_partners_at(partner(2), other, v.wtest[1]));
            const long double m2 =
                floored_abs(cir_bas[1].transfer_with_partners_at(partner(2), partner(3), v.wtest[2]));
            const long double m3 =
                floored_abs(cir_bas[1].transfer_with_partners_at(partner(2), partner(3), v.wtest[3]));
            b1.param.diplex = d1;
            b1.param.diplex2 = d2;
            // The references hold the voltage-source level; a current source needs the other
            // divider share. For 50 and 100 ohms the shift is -9.54 + 3.52 = -6.02 dB.
            const double shift = cir[1].src == 'V' ? 0.0 : v.dbpassi - v.dbpass;
            r.respok1 = std::fabs(db20(m1) - (v.dbref[1] + shift)) <= v.dbtol1;
            r.respok2 = std::fabs(db20(m2) - (v.dbref[2] + shift)) <= v.dbtol2;
            r.respok3 = std::fabs(db20(m3) - (v.dbref[3] + shift)) <= v.dbtol2;
            b1.nores = 0;
        }
    } else if (c.val && !(v.halfsplit && (i == 3 || i == 4 || i == 7 || i == 8))) {
        const circuit& b = cir_bas[i];
        std::array<long double, 4> m{};
        for (int n = 1; n <= 3; ++n) m[n] = floored_abs(b.transfer_at(v.wtest[n]));
        const bool normalise = v.halfsplit || cp.lapasshilo || cp.lapasshilo2 || c.lequalind || c.lcapgnd || c.lzig ||
                               cp.norderhi != 0 || cir[1].param.lamatchz;
        if (normalise) {
            auto scale = [&m](long double f) {
                for (int n = 1; n <= 3; ++n) m[n] *= f;
            };
            if (b.rg != 0) {
                // Between matched terminations the voltage transfer goes with the square root of
                // rl / rs, so a ladder realised at other resistances is scaled back to the
                // specified ones. A source of 200 where 50 was specified doubles the measured
                // magnitude; a load of 200 instead of 50 halves it.
                const long double R = cir[1].param.lamatchz ? cp.prl : b.param.prg;
                if (R != 0) scale(sqrt_abs(b.rg / R));
            }
            if (b.param.prl != 0 && b.rl != 0) scale(1 / sqrt_abs(b.rl / b.param.prl));
            if (b.param.prg == 0 && cp.prl != 0) {
                // A zero source gives no resistance ratio to scale by, so the magnitude of the
                // input impedance at the cut-off frequency stands in for it. A current source
                // takes the inverse factor, and the open load below mirrors both.
                const long double Z = abs(b.input_impedance_at(cp.cutfr));
                const long double rr = sqrt_abs(Z / cp.prl);
                if (rr != 0) scale(c.src != 'I' ? rr : 1 / rr);
            }
            if (b.param.prl == 0 && cp.prg != 0) {
                const long double Z = abs(b.input_impedance_at(cp.cutfr));
                const long double rr = sqrt_abs(Z / cp.prg);
                if (rr != 0) scale(c.src != 'I' ? 1 / rr : rr);
            }
        }
        std::array<double, 4> R{};
        for (int n = 1; n <= 3; ++n)
            R[n] = c.src == 'V' || norderhi != 0 ? v.dbref[n] : v.dbref[n] - v.dbpass + v.dbpassi;
        // The load far above the source: any load behind an ideal source, else the open load.
        const bool load_far_above = c.rg == 0 ? c.rl > 0 : calvera::loads::taken_as_open_load(c.rg, c.rl);
        const bool rebase_zero_source = load_far_above && c.src == 'I' && norder % 2 != 0;
        const bool rebase_even =
            norderhi == 0 &&
            ((itype == 6 && on(passive_command_controls.EvenOrder) && !on(main_controls.EvenPass) && norder % 2 == 0) ||
             (itype == 3 && !evenor));
        if (!v.halfsplit && (rebase_zero_source || rebase_even)) {
            for (int n = 1; n <= 3; ++n) {
                // The divider of the specification is replaced by the one this slot really has. S
                // stays at 0 dB when the resistance concerned or the sum is 0, which keeps the
                // logarithm and the division defined.
                long double S = 0;
                if (c.src == 'V') {
                    if (c.rl != 0 && c.rg + c.rl != 0) S = db20(std::fabs(c.rl / (c.rg + c.rl)));
                    R[n] = R[n] - v.dbpass + static_cast<double>(S);
                } else {
                    if (c.rg != 0 && c.rg + c.rl != 0) S = db20(std::fabs(c.rg / (c.rg + c.rl)));
                    R[n] = R[n] - v.dbpassi + static_cast<double>(S);
                }
            }
        }
        // A two-sided band pass into an open load has a flat level of its own, as one from an ideal
        // source: driven through the source resistance, the voltage across the open end is the
        // ladder's, which no ladder without a transformer sets (Butterworth 6/4 with zeros at 1.5
        // and 2.6 times the centre, extracted by the High / Low split: 35.19 dB above the design at
        // all three test frequencies, its shape the design's). Its test points are held to the
        // design's from its level at the first; the synthesis's closing check has held its shape.
        if (cp.bpass && cp.norderhi != 0 && b.param.prl == 0 && cp.prg != 0 && !v.halfsplit) {
            // Adding the offset to all three references makes the first comparison agree by
            // construction, so what remains tested is the level of the second and third points
            // relative to the first.
            const double own_level = static_cast<double>(db20(m[1])) - R[1];
            if (std::isfinite(own_level))
                for (int n = 1; n <= 3; ++n) R[n] += own_level;
        }
        if (cp.itype == 3 && !nearly_equal(cir[1].rg, cir[1].rgorg, 0.001) && c.rzig && !cp.evenor &&
            cp.norder % 2 == 0 && (cp.norderhi == 0 || cp.norderhi == cp.norder))
            for (int n = 1; n <= 3; ++n) R[n] += static_cast<double>(dbrip);
        r.respok1 = std::fabs(db20(m[1]) - R[1]) <= v.dbtol1 || c.lcrossonly || (!cp.stcut && cp.npass != 0);
        r.respok2 = std::fabs(db20(m[2]) - R[2]) <= v.dbtol2 || c.lcrossonly;
        r.respok3 = std::fabs(db20(m[3]) - R[3]) <= v.dbtol2 || c.lcrossonly;
        if (cp.prg != cp.prl && c.ntabzs <= 0 && c.ntabzl <= 0 && r.respok1) {
            if (cp.lamatchz || c.rzig) {
                r.respok1 = nearly_equal(cp.prg, c.rg, 1e-4);
            } else {
                // The realised source must lie on the same side of the specified load as the
                // specified source. For a source of 50 and a load of 100, a ladder with 25 stays
                // and one with 200 goes. Matched and zig-zag-type forms are held to the source
                // value itself above.
                r.respok1 = (c.rg > cp.prl) == (cp.prg > cp.prl);
            }
        }
        const bool zig_res = on(synthesis_controls.ZigRes);
        // Distributed runs are judged at the first frequency alone.
        if (dist_terminations) r.respok2 = r.respok3 = true;
        const circuit& s1 = cir[1];
        // For these equalised forms the measured levels do not decide: all verdicts reached above,
        // the source-side test included, are overridden, and the slot then rests on c.val and the
        // topology rules.
        if ((itype == 3 && norderhi == 0 &&
             (on(synthesis_controls.EqualInd) || (s1.param.lapasshilo && norder % 2 == 0 && !s1.param.evenor))) ||
            (c.lzig && on(synthesis_controls.EqualInd) && !zig_res) || (c.lcapgnd && !zig_res) ||
            (cp.lapasshilo && rgvalue != rlvalue && !zig_res && !dist_terminations && rgvalue != 0 && rlvalue != 0))
            r.respok1 = r.respok2 = r.respok3 = true;
        // A zero here matters beyond this stage: the finishing stage takes a termination table as
        // read by the analysis when nores is 0, so a value left set would hide the complex
        // terminations from its check.
        cir_bas[i].nores = 0;
        cir[i].nores = 0;
    }
    if (diplex || diplex2) {
        r.respok2 = r.respok3 = true;
        r.ikindok = false;
        r.vkindok = true;
    } else {
        r.vkindok = true;
        r.ikindok = run_source() == 0;
    }
    // topook starts true below and is then narrowed by passive_topology_usable, which combines it
    // with this response verdict.
    r.respok = c.val && r.respok1 && r.respok2 && r.respok3;
    r.topook = true;
    return r;
}

// Decides whether the slot has the form the user asked for. The orientations allowed for the first
// element are derived first, each later rule overriding the earlier ones, and then the ladder is
// held to them. The verdict is updated in place, and the slot itself can change too: its error
// marks, its source kind and its second order.
bool passive_topology_usable(const passive_run& run, slot_verdict& r, int i) {
    circuit& c = cir[i];
    param& cp = c.param;
    const circuit& s1 = cir[1];
    const bool dist = dist_terminations != 0;
    const synthesis_control_links& sc = synthesis_controls;
    const std::string topology = selected_text(sc.ETDistribTop);
    // 1.
    const bool spaced = topology == "Spaced Stubs";
    // Written before the topology rules, so the mark reflects the response alone. A real-time slot
    // can be admitted in spite of a failed response, and then the mark is what tells the user.
    write_disperr(i, !r.respok);
    // 2.
    const bool firstshunt =
        c.ori[1] == circuit::shunt || (c.ori[1] == circuit::series && dist && topology == "Notch Resonators");
    // 3.
    bool allowshunt = false, allowseries = false;
    if (dist) {
        // The coupled forms hide both first-element boxes, and their series- and shunt-first
        // ladders give one filter: a hidden box counts as off there, and the topology item below
        // keeps one orientation.
        const bool coupled = line_topology_coupled(topology);
        const auto wanted = [&](const TCheckBox* box) { return coupled ? on(box) : control_checked(box); };
        allowshunt = spaced || wanted(sc.Tshunt) || cp.TRl == 0;
        allowseries = (!spaced && wanted(sc.Tseries)) || cp.TRl == 0;
    } else {
        // A load of 0 allows both orientations whatever the boxes say.
        allowshunt = on(sc.Fshunt) || cp.prl == 0;
        allowseries = on(sc.Fseries) || cp.prl == 0;
    }
    const bool line_type = itype >= 4 && (itype <= 6 || itype == 8);
    const TRadioGroup* ground = passive_command_controls.ETGroundSide;
    // 4.
    if (dist) {
        if (visible(ground)) {
            allowshunt = control_item_index(ground) == 0;
            allowseries = !allowshunt;
            // With a zero source the slot is turned into a voltage-source circuit, and the
            // accepted kinds are changed with it, so that the source rule further down does not
            // reject the slot.
            if (cp.TRg == 0) {
                c.src = 'V';
                r.ikindok = false;
                r.vkindok = true;
            }
        } else if (line_type && norder % 2 != 0 && spaced) {
            allowshunt = control_checked(sc.Tshunt);
            allowseries = true;
        } else if (line_type && !visible(sc.Tshunt) && cp.TRl != 0 && !cp.diplex && !s1.param.diplex2 && !spaced) {
            // Series-first ladders are admitted for either parity and shunt-first ones for even
            // orders only, but a compound element in a series position rules the slot out.
            allowshunt = cp.norder % 2 == 0;
            allowseries = true;
            for (int j = 1; j <= std::min(c.nele, circuit::max_elements); ++j)
                if (c.typ[j] == circuit::compound && c.ori[j] == circuit::series) r.topook = false;
        } else if (line_type && !visible(sc.Tshunt) && cp.TRl == 0) {
            allowshunt = cp.norder % 2 != 0;
            allowseries = !allowshunt;
        }
    }
    // 5.
    if (dist && visible(sc.ETDistribTop) && sc.ETDistribTop->ItemIndex() >= 2 && !allowshunt && !allowseries) {
        // Neither orientation is left at this point, so one is chosen by parity: odd orders start
        // in series, even ones in shunt. Between unequal terminations both are allowed, but slot 1
        // alone may stay.
        if (TRg == TRl) {
            allowseries = norder % 2 != 0;
            allowshunt = !allowseries;
        } else {
            allowshunt = allowseries = true;
            r.topook = r.topook && i == 1;
        }
    }
    // 6.
    if (!dist && s1.lcapgnd) {
        // The count of grounded capacitors picks one orientation, and lciraltori swaps the two.
        // For an even order with source 50, load 100 and CapGnd 1, d is false, so without the swap
        // series-first is allowed. With CapGnd 0 neither is.
        const bool d = cp.norder % 2 != 0 ? c.CapGnd > 0 : (cp.prg > cp.prl && c.CapGnd > 0);
        if (c.lciraltori) {
            allowseries = d;
            allowshunt = !d && c.CapGnd > 0;
        } else {
            allowshunt = d;
            allowseries = !d && c.CapGnd > 0;
        }
    }
    const bool diplexer = diplex || diplex2;
    // 7.
    if (!diplexer) {
        r.topook = r.topook && ((c.src == 'V' && r.vkindok) || (c.src == 'I' && r.ikindok));
        if (r.topook)
            r.topook = itype == 9 || (allowshunt && firstshunt) || (allowseries && !firstshunt) ||
                       (dist && visible(ground) && calvera::loads::taken_as_open_load(TRg, TRl));
    }
    // The termination side: a ladder between unequal terminations keeps its source on the side
    // of the load that the specification puts it.
    auto same_side = [&c](long double sg, long double sl) {
        // The comparison is strict: if the specification has unequal terminations, a ladder whose
        // own two are equal fails. Equal specified values accept anything.
        if (sg < sl) return c.rg < c.rl;
        if (sg > sl) return c.rg > c.rl;
        return true;
    };
    // 8.
    if (!dist && cir_bas[i].lzig && cp.prl != 0 && cp.prg != 0 && !nearly_equal_double(cp.prl, cp.prg, 1e-4))
        r.topook = r.topook && same_side(cp.prg, cp.prl);
    // 9.
    if (norderhi != 0 && norderhi != norder && !diplexer && r.topook && cp.prg != 0 && cp.prl != 0) {
        if (dist) {
            if (!nearly_equal_double(cp.TRl, cp.TRg, 1e-4)) r.topook = same_side(cp.TRg, cp.TRl);
        } else if (!nearly_equal_double(cp.prl, cp.prg, 1e-4)) {
            r.topook = same_side(cp.prg, cp.prl);
        }
        if (c.lcapgnd && c.rg < cp.prg) r.topook = false;
        if (on(sc.EqualInd) && cp.norderhi == 1 && cp.norder % 2 != 0 && i >= 3 && !dist) r.topook = false;
        const int n_el = std::min(c.nele, circuit::max_elements);
        if ((itype == 2 || itype == 3) && zerosor() != 0) {
            if (r.topook) {
                // Counts the resonators tuned outside the band, leaving out coupled ones and those
                // whose preceding position has a partner. The count must equal the number of
                // positive, purely real zeros: zeros at 1.5 and 2.6 require exactly two such
                // elements.
                int n = 0;
                for (int j = 1; j <= n_el; ++j) {
                    // A partner at the position before (before position 1 only outside slot 1).
                    const bool partner_before = (j > 1 || i != 1) && c.lpas[j - 1] != 0;
                    if (c.typ[j] == circuit::compound && !partner_before && c.tl[j] > 0 && c.tc[j] > 0 &&
                        (c.wo[j] < cp.bw1 || c.wo[j] > cp.bw2) && c.icoup[j] == 0)
                        ++n;
                }
                int z = 0;
                for (int k = 1; k <= zerosor(); ++k)
                    if (zerosco(k) > 0 && zeroscoim(k) == 0) ++z;
                r.topook = n == z;
            }
        } else if (itype >= 4 && itype <= 6 && r.topook) {
            int nlo = 0, nhi = 0;
            for (int j = 1; j <= n_el; ++j) {
                const bool partner_before = i != 1 && c.lpas[j - 1] != 0;
                if (c.typ[j] != circuit::compound || c.tl[j] <= 0 || c.tc[j] <= 0 || c.icoup[j] != 0 || partner_before)
                    continue;
                if (c.wo[j] < cp.bw1) ++nlo;
                if (c.wo[j] > cp.bw2) ++nhi;
            }
            // Integer division gives the resonators expected on each side. Orders 6 and 4 (the
            // second being norderhi) need two above the band and one below it.
            r.topook = nlo == (cp.norderhi - 1) / 2 && nhi == (cp.norder - 1) / 2;
        }
        // Must stay behind the resonator counts, which still need the slot's second order.
        if (!on(main_controls.Asymmetric)) cp.norderhi = 0;
    }
    // 10.
    if (s1.param.lapasshilo2 && visible(sc.MinCapInd) && r.topook) {
        int nl = 0, nc = 0;
        for (int j = 1; j <= std::min(c.nele, circuit::max_elements); ++j) {
            if (c.typ[j] == circuit::inductor) ++nl;
            if (c.typ[j] == circuit::capacitor) ++nc;
        }
        // Item 1 asks for fewer capacitors than inductors, and any other item for the opposite.
        // Equal counts are treated as the opposite, so a ladder with three of each is dropped only
        // under item 1.
        if ((nc < nl) != (control_item_index(sc.MinCapInd) == 1)) r.topook = false;
        if (cp.norder % 2 == 0 && cp.prg != cp.prl) r.topook = r.topook && (c.rg > c.rl) == (cp.prg > cp.prl);
    }
    // 11.
    if (!dist && s1.param.lamatchz && s1.param.lapasshilo && r.topook && s1.param.prg != s1.param.prl &&
        s1.param.prg != 0 && s1.param.prl != 0)
        r.topook = (c.rg > c.rl) == (cp.prg > cp.prl);
    // 12.
    return ((r.topook && r.respok && !run.anyrtu) || (r.topook && c.rtu)) && c.nele >= 1;
}

// Applies the rules that compare slots with one another, so every slot must have its own verdict
// first. The final count is taken last because the rules both remove and add slots.
void passive_cross_slot_rules(passive_run& run) {
    // 13. "Min Inductors": only the usable variants with the fewest inductors stay.
    if (!diplex && !diplex2 && on(passive_command_controls.MinInd)) {
        std::array<int, passive_slots> count{};
        int least = 1000000;
        for (int s = 1; s < passive_slots; ++s) {
            if (!run.usable[s]) continue;
            const circuit& c = cir[s];
            // One element adds at most 1, even when it is a compound and its partner is an
            // inductor too.
            for (int j = 1; j <= std::min(c.nele, circuit::max_elements); ++j)
                if (c.typ[j] == circuit::compound || c.typ[j] == circuit::inductor ||
                    (c.lpas[j] && c.pastyp[j] == circuit::inductor))
                    ++count[s];
            least = std::min(least, count[s]);
        }
        // Ties stay: counts of 3, 4 and 3 keep the first and the third variant.
        for (int s = 1; s < passive_slots; ++s)
            if (run.usable[s] && count[s] > least) run.usable[s] = 0;
    }
    // 14. A cross-coupled pair shows once.
    if (cir[1].lcrossonly && cir[2].lcrossonly && cir[1].nele > 1 && cir[2].nele > 1 && run.usable[1] && run.usable[2])
        run.usable[2] = 0;
    // A low/high diplexer's high channel, built and checked with the low one, shows with it.
    if ((diplex || diplex2) && run.usable[1] && cir[2].val && cir[2].nele >= 1 && cir[2].param.diphi &&
        cir[1].param.diplo)
        run.usable[2] = 1;
    // And a triplexer's middle channel with both.
    if (diplex2 && run.usable[1] && run.usable[2] && cir[3].val && cir[3].nele >= 1 && cir[3].param.dipmid)
        run.usable[3] = 1;
    // 15.
    run.usable_count = 0;
    // This counts usable slots and is not the highest usable slot number. finish_passive_variants
    // takes it as its threshold: windows numbered above it may be released.
    for (int s = 1; s < passive_slots; ++s) run.usable_count += run.usable[s] ? 1 : 0;
}

// Runs the stage in its fixed order: setup, power balance, the slot tests, then the rules across
// slots. The found list is only emptied here; build_balanced_forms fills it later.
stage_answer screen_passive_variants(passive_run& run) {
    screening_values v = passive_screening_setup(run);
    run.found_next = 1;
    run.found_variants.fill(0);
    // Slots outside the tested range, such as the partner channels of a diplexer, keep this 0
    // unless the rules across slots raise it.
    run.usable.fill(0);
    passive_power_balance(v);
    for (int i = v.first_slot; i >= v.last_slot; --i) {
        slot_verdict r = passive_response_test(v, i);
        run.usable[i] = passive_topology_usable(run, r, i) ? 1 : 0;
    }
    passive_cross_slot_rules(run);
    // The command goes on even when no variant is usable; the outcome is carried by the flags and
    // the count in `run`.
    return stage_answer::go_on;
}
