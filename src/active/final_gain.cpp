// The response check and final gain correction of a synthesised cascade: a circuit that inverts
// loses a superfluous inverter or has an all-pass stage turned round; with "Final Gain Stage" the
// overall gain and sign are corrected by changing the last stage or appending a gain stage; the
// trailing stages are put in order and a circuit with an empty stage is refused.

#include <cmath>

#include "active/active_support.h"
#include "active/delivered_check.h"
#include "design/design_state.h"
#include "numeric/guarded.h"

namespace {

bool plain_inverter(const astage& s)
{
    return s.type == stage_first_order_inverting && s.Rpres[1] && s.Rpres[2] && !s.Cpres[1] && !s.Cpres[2] &&
           absl(s.R[1] - s.R[2]) <= 1e-6L * absl(s.R[1]);
}

bool holds_capacitors(const astage& s)
{
    for (int i = 0; i < astage::elements; ++i)
        if (s.Cpres[i]) return true;
    return false;
}

void copy_second_tables(astage& s)
{
    for (int i = 1; i <= 4; ++i) {
        s.Rfpres[i] = s.Rpres[i];
        s.Cfpres[i] = s.Cpres[i];
        if (s.Rpres[i]) s.Rf[i] = s.R[i];
        if (s.Cpres[i]) s.Cf[i] = s.C[i];
    }
}

void drop_last_stage(Actcir& a)
{
    a.stages[a.nbiq].clear();
    --a.nbiq;
    if ((a.Atype == 7 || a.Atype == 8) && a.nall > 0) --a.nall;
    --a.nVout;
}

// The first first-order all-pass stage turned round; false when there is none.
bool turn_allpass(Actcir& a)
{
    for (int k = 1; k <= a.nbiq; ++k) {
        astage& s = a.stages[k];
        if (s.type != stage_allpass) continue;
        const int p = s.Rpres[2] ? 2 : 1;
        const int q = p == 2 ? 1 : 2;
        s.R[q] = s.R[p];
        s.C[p] = s.C[q];
        std::swap(s.Rpres[1], s.Rpres[2]);
        std::swap(s.Cpres[1], s.Cpres[2]);
        for (int i = 1; i <= 4; ++i) {
            if (s.Rpres[i]) s.Rf[i] = s.R[i];
            if (s.Cpres[i]) s.Cf[i] = s.C[i];
        }
        s.Sgain = -s.Sgain;
        return true;
    }
    return false;
}

astage* append_gain_stage(Actcir& a)
{
    if (!room_for_stage(a.nbiq)) return nullptr;
    const long double rc = a.stages[a.nbiq].rcon1;
    ++a.nbiq;
    astage& s = a.stages[a.nbiq];
    s.clear();
    s.rcon1 = rc;
    for (double& u : s.ucap) u = -1.0;
    return &s;
}

// The non-inverting gain stage of gain g > 0 (a follower, an amplifier, or either behind a
// divider).
void shape_gain_stage(astage& s, long double g, bool fdnr_follower)
{
    const long double rc = s.rcon1;
    s.type = stage_first_order;
    s.Rpres[1] = s.Rpres[3] = s.Rpres[4] = 1;
    s.R[3] = s.R[4] = rc;
    s.R[1] = 0.0L;
    if (absl(g - 1.0L) < 1e-5L || fdnr_follower) {
        s.R[4] = 0.0L;
        s.Rpres[3] = 0;
    } else if (g > 1.0L) {
        s.R[4] = (g - 1.0L) * s.R[4];
    }
}

void add_divider(astage& s, long double g, bool above_075)
{
    // A follower behind a divider of ratio r = g, or an amplifier of gain 2 behind r = g / 2.
    const long double rc = s.rcon1;
    s.Rpres[2] = 1;
    s.R[1] = rc;
    s.R[2] = s.R[1];
    const bool follower = above_075 ? g > 0.75L : g < 0.75L;
    long double r;
    if (follower) {
        r = g;
        s.R[4] = 0.0L;
        s.Rpres[3] = 0;
    } else {
        r = g / 2.0L;
        s.Rpres[3] = s.Rpres[4] = 1;
        s.R[3] = s.R[4] = rc;
    }
    if (r >= 1.0L - 1e-9L) {
        // Nothing to divide (a gain of 2 or more, to rounding): the amplifier takes the whole
        // gain. A divider of ratio 1 would halve it, one within rounding of 1 would be a resistor
        // of some 1e22 ohms standing for an open position, one above 1 a negative resistor.
        s.Rpres[2] = 0;
        s.R[1] = 0.0L;
        s.Rpres[3] = s.Rpres[4] = 1;
        s.R[3] = rc;
        s.R[4] = (g - 1.0L) * rc;
        return;
    }
    s.R[2] = r / (1.0L - r) * s.R[2];
}

int correct_gain(Actcir& a, long double gain)
{
    const long double f = test_frequency(a.param);
    complexl H = a.response_at(f);
    // The requested gain is the pass band's largest magnitude: the design is taken relative to
    // its own peak (an even-order Chebyshev design peaks above its value at 0).
    const long double design_peak = peak_magnitude(gsmp, a.param);
    if (!(design_peak > 0.0L) || !std::isfinite(static_cast<double>(design_peak))) return 0;
    const complexl I = gsmp.evaluate(complexl(0.0L, f)) * (gain / design_peak);
    if (a.Atype == 7) {
        // The leap frog's sign is read from the phase at the test frequency, its magnitude from
        // its pass-band peak (the stages carry the requested gain; the peak of an even-order
        // Chebyshev design lies above its value at 0).
        const complexl ratio = H / I;
        const long double phase = arg(ratio) * 180.0L / 3.14159265358979323846L;
        bool valid = true;
        const long double peak = circuit_peak(a, valid);
        const long double m = valid && peak > 0.0L && std::isfinite(static_cast<double>(peak)) ? peak / absl(gain) : 1.0L;
        H = ((phase >= -90.0L && phase <= 90.0L) ? I : complexl(0.0L, 0.0L) - I) * m;
    }
    if (a.lfdnr && a.param.bpass) {
        // A band-pass GIC ladder simulates a coupled-resonator form that only approximates G(s):
        // its level is read from its own pass-band peak, not from G(s) at one frequency.
        bool valid = true;
        const long double peak = circuit_peak(a, valid);
        if (valid && peak > 0.0L && std::isfinite(static_cast<double>(peak)) && abs(I) > 0.0L)
            H = I * (peak / absl(gain)) * (H.re * I.re + H.im * I.im < 0.0L ? -1.0L : 1.0L);
    }
    const complexl minus_H = complexl(0.0L, 0.0L) - H;
    bool match = response_equal(H, I, 0.001) ||
                 (absl(abs(H) - abs(I)) <= 0.001L * abs(I) && !response_equal(minus_H, I, 0.001));
    if (a.lfdnr) match = false;
    if (match) return 1;
    if (H.re == 0.0L && H.im == 0.0L) return 0;
    const complexl ratio = I / H;
    long double g = abs(ratio);
    if (ratio.re < 0.0L) g = -g;
    if (a.lfdnr && a.param.bpass) g = gain < 0.0L ? -absl(g) : absl(g);
    astage& last = a.stages[a.nbiq];
    if (g > 0.0L) {
        if (last.type == stage_first_order_inverting) {
            if (last.Rpres[1]) last.R[1] /= g;
            if (last.Cpres[1]) last.C[1] *= g;
        } else if (last.type != stage_first_order) {
            astage* s = append_gain_stage(a);
            if (s == nullptr) return active_too_many_stages;
            if (a.Atype == 7 || a.lfdnr) ++a.nall;
            shape_gain_stage(*s, g, a.lfdnr);
            if (g < 1.0L && !a.lfdnr) add_divider(*s, g, false);
            if (a.lfdnr && absl(g - 1.0L) >= 1e-5L) {
                astage* d = append_gain_stage(a);
                if (d == nullptr) return active_too_many_stages;
                ++a.nall;
                shape_gain_stage(*d, g, false);
                add_divider(*d, g, false);
                d->number_parts();
                copy_second_tables(*d);
            }
            s->number_parts();
            copy_second_tables(*s);
            a.nVout = a.nbiq;
            return 1;
        } else if (!holds_capacitors(last)) {
            // A plain gain stage (a follower, an amplifier, either behind a divider): the
            // formulas of an RC stage would leave a follower (R1 = 0, no R3) unchanged, so the
            // stage is rebuilt for its gain times g.
            long double now = last.Rpres[3] && last.R[3] != 0.0L && last.Rpres[4] ? 1.0L + last.R[4] / last.R[3] : 1.0L;
            if (last.Rpres[2] && last.R[1] + last.R[2] != 0.0L) now *= last.R[2] / (last.R[1] + last.R[2]);
            const long double want = now * g;
            for (int i = 0; i < astage::elements; ++i) last.Rpres[i] = last.Cpres[i] = 0;
            shape_gain_stage(last, want, false);
            if (want < 1.0L && absl(want - 1.0L) >= 1e-5L) add_divider(last, want, false);
        } else if (absl(g - 1.0L) > 1e-9L) {
            // A factor within rounding of 1 changes nothing: a divider for it would be a resistor
            // of some 1e22 ohms standing for an open position.
            if (g > 1.0L) {
                last.R[4] = (g - 1.0L) * (last.R[3] + last.R[4]) + last.R[4];
            } else if (g < 1.0L && last.Rpres[2]) {
                const long double x = g * last.R[1] / ((1.0L - g) * last.R[2] + last.R[1]);
                last.R[2] *= x;
                last.C[2] /= x;
            } else if (g < 1.0L) {
                last.R[2] = (1.0L - g) * last.R[1] / g;
                last.Rpres[2] = 1;
            }
        }
        copy_second_tables(last);
        return 1;
    }
    // The circuit inverts.
    const bool minus_matches = response_equal(minus_H, I, 0.001);
    if (!holds_capacitors(last) && minus_matches && plain_inverter(last)) {
        drop_last_stage(a);
        a.nVout = a.nbiq;
        return 1;
    }
    if (minus_matches && turn_allpass(a)) return 1;
    if (holds_capacitors(last)) {
        astage* s = append_gain_stage(a);
        if (s == nullptr) return active_too_many_stages;
        if (a.Atype == 7 || a.Atype == 8) ++a.nall;
        if (a.Atype == 8 && a.nall == 1) {
            s->type = stage_first_order;
            s->Rpres[1] = s->Rpres[4] = 1;
            s->R[1] = s->R[4] = 0.0L;
            s->number_parts();
            copy_second_tables(*s);
            s = append_gain_stage(a);
            if (s == nullptr) return active_too_many_stages;
            ++a.nall;
        }
        s->type = stage_first_order_inverting;
        s->Rpres[1] = s->Rpres[2] = 1;
        s->R[1] = s->rcon1;
        s->R[2] = -g * s->rcon1;
        s->number_parts();
        copy_second_tables(*s);
        a.nVout = a.nbiq;
        return 1;
    }
    const long double rc = last.rcon1;
    if (last.type == stage_first_order) {
        long double gain_a = 1.0L + last.R[4] / last.R[3];
        if (last.Rpres[2]) gain_a *= last.R[2] / (last.R[1] + last.R[2]);
        const long double b = -g * gain_a;
        for (int i = 0; i < astage::elements; ++i) last.Rpres[i] = last.Cpres[i] = 0;
        last.type = stage_first_order_inverting;
        last.Rpres[1] = last.Rpres[2] = 1;
        last.R[1] = rc / b;
        last.R[2] = rc;
    } else if (last.type == stage_first_order_inverting) {
        const long double gp = -(last.R[2] / last.R[1]) * g;
        for (int i = 0; i < astage::elements; ++i) last.Rpres[i] = last.Cpres[i] = 0;
        last.type = stage_first_order;
        last.Rpres[1] = last.Rpres[3] = last.Rpres[4] = 1;
        last.R[1] = last.R[3] = last.R[4] = rc;
        if (gp > 1.0L) {
            last.R[4] = (gp - 1.0L) * last.R[4];
        } else {
            add_divider(last, gp, true);
        }
    } else {
        return 1;
    }
    copy_second_tables(last);
    return 1;
}

}  // namespace

int check_response_and_final_gain(Actcir& a, long double gain)
{
    const long double f = test_frequency(a.param);
    {
        const complexl H = a.response_at(f);
        const complexl I = gsmp.evaluate(complexl(0.0L, f)) * gain;
        const complexl minus_H = complexl(0.0L, 0.0L) - H;
        if (response_equal(minus_H, I, 0.001)) {
            if (plain_inverter(a.stages[a.nbiq]) && a.nbiq > 1) {
                drop_last_stage(a);
            } else {
                turn_allpass(a);
            }
        }
    }
    // A GIC ladder's output divider of the simulated terminations is the ladder's own loss, not
    // the filter's gain: its output stage restores the level whether or not "Final Gain Stage"
    // is ticked. The box is the page's own: the switched-capacitor page's for its analogue
    // equivalent, as for the gain stage its gain distribution appends.
    if ((final_gain_on(a.Atype) || a.lfdnr) && !a.lswitch && a.param.itype != 7) {
        const int r = correct_gain(a, gain);
        if (r != 1) return r;
    }
    if (a.lfdnr && a.nall >= 3) {
        const int first = a.nbiq - a.nall + 1;
        const astage& before = a.stages[a.nbiq - 1];
        const astage& last = a.stages[a.nbiq];
        if (before.type == stage_first_order && !before.Rpres[2] && first >= 1) {
            a.stages[first] = before;
            a.stages[a.nbiq - 1] = last;
            --a.nbiq;
            --a.nall;
        } else if (last.type == stage_first_order && !last.Rpres[2] && first >= 1) {
            a.stages[first] = last;
        }
        a.nVout = a.nbiq;
    }
    if (a.nbiq >= 2 && a.stages[a.nbiq - 1].type == stage_final_gain) {
        const astage& last = a.stages[a.nbiq];
        if (!(last.type == stage_first_order && !last.Rpres[2] && !last.Cpres[2]))
            std::swap(a.stages[a.nbiq - 1], a.stages[a.nbiq]);
    }
    for (int k = 1; k <= a.nbiq; ++k) {
        const astage& s = a.stages[k];
        bool any = false;
        for (int i = 0; i < astage::elements && !any; ++i) any = s.Rpres[i] || s.Cpres[i];
        if (!any) return 0;
    }
    return 1;
}
