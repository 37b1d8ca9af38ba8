// Distributed matching networks between complex terminations: Ns sections, each a shunt stub
// then a series line seen from the source, every line and stub of the source's resistance;
// only the electrical lengths are designed. The closed form matches one frequency with one
// section; the numerical run searches the lengths of each sub-design by a coordinate-wise
// Newton search on the mean squared reflection over the "Discrete" termination points or 26
// "Broadband" points.
//
// The records arrive normalised: impedances divided by `zbas`, the table frequencies by
// `wbas`; an angle of the numerical run is the electrical length at `wbas`, so a physical
// length is angle * velocity / `wbas`.

#include <algorithm>
#include <cmath>

#include "circuit/lines/line_controls.h"
#include "circuit/lines/records.h"
#include "circuit/matching_controls.h"
#include "circuit/reflection_rms.h"
#include "platform/handler_guard.h"

namespace {

constexpr int broadband_points = 26;
constexpr int iteration_limit = 2500;
constexpr int restart_iteration = 300;
constexpr int tie_iterations = 200;
constexpr long double probe = 0.0001L;
constexpr long double cost_target = 1e-12L;
// |rho| below which a closed-form solution counts as a match.
constexpr long double closed_form_tolerance = 1e-9L;

bool broadband()
{
    const TRadioGroup* distrib = matching_controls().Distrib;
    return distrib != nullptr && distrib->ItemIndex() != 0;
}

long double tan_d(long double x) { return std::tan(static_cast<double>(x)); }

// An angle brought into [0, pi] by whole multiples of pi (pi itself stays).
long double into_half_turn(long double x)
{
    if (x >= c_0 && x <= pi) return x;
    x = std::fmod(x, pi);
    return x < c_0 ? x + pi : x;
}

// The quarter-wave frequency of a stub; 1 for a stub of no length.
long double quarter_wave_frequency(const tstub& s)
{
    return s.stubSo != c_0 ? (pi / 2) * s.stubVo / s.stubSo : c_1;
}

// A length referred to the substrate.
long double substrate_length(long double length, long double sqrt_eeff, long double sqrt_er)
{
    return sqrt_er != c_0 ? length * sqrt_eeff / sqrt_er : length;
}

void put_stub_length(tstub& s, long double length, long double sqrt_er)
{
    s.stubSo = length;
    s.stubSbas = substrate_length(length, s.stubsqere, sqrt_er);
}

void put_line_length(tseg& g, long double length, long double sqrt_er)
{
    g.So = length;
    g.Sbas = substrate_length(length, g.sqere, sqrt_er);
}

// Real roots of a2 x^2 + a1 x + a0 as the one-step root finder gives them: false when the
// discriminant of the monic form is negative (the first root complex) or a2 is zero.
bool real_quadratic_roots(long double a2, long double a1, long double a0, long double& r1,
                          long double& r2)
{
    if (a2 == c_0) return false;
    const long double p = a1 / a2;
    const long double q = a0 / a2;
    const long double e = p * p - 4 * q;
    if (!(e >= c_0)) return false;
    r1 = (-p + std::sqrt(e)) / 2;
    r2 = (-p - std::sqrt(e)) / 2;
    return true;
}

}  // namespace

complexl matching_chain_impedance(int n, complexl zs, complexl zl, long double w,
                                  const long double line[], const long double stub[],
                                  const std::uint8_t shorted[])
{
    const long double Z0 = zs.re;
    complexl z = zl;
    for (int k = n; k >= 1; --k) {
        const long double t = tan_d(w * line[k]);
        z = Z0 * (z + complexl(c_0, Z0 * t)) / (Z0 + z * complexl(c_0, t));
        const long double ts = tan_d(w * std::fabs(stub[k]));
        // An open stub of no electrical length is an open circuit: nothing in parallel.
        if (shorted[k])
            z = par_combine(z, complexl(c_0, Z0 * ts));
        else if (ts != c_0)
            z = par_combine(z, complexl(c_0, -Z0 / ts));
    }
    return z;
}

long double transline::matching_cost(const long double line[], const long double stub[],
                                     const std::uint8_t shorted[]) const
{
    const int last = std::min(ntab, table_size - 1);
    if (last < 0) return c_0;
    const int n = std::min(Ns, positions - 2);
    long double sum = c_0;
    const auto add = [&](complexl source, complexl load, long double w) {
        const complexl zin = matching_chain_impedance(n, source, load, w, line, stub, shorted);
        sum += reflection_power(power_wave_reflection(zin, source));
    };
    if (!broadband()) {
        for (int i = 0; i <= last; ++i) add(zs[i], zl[i], zomega[i]);
        return sum / (last + 1);
    }
    for (int f = 0; f < broadband_points; ++f) {
        const long double w =
            zomega[0] + f * (zomega[last] - zomega[0]) / (broadband_points - 1);
        add(source_impedance_at(w), load_impedance_at(w), w);
    }
    return sum / broadband_points;
}

bool transline::compute_matching_angles(transline set[])
{
    const transline& d = set[1];
    if (d.ntab < 0) return false;
    const long double Rs = d.zs[0].re, Xs = d.zs[0].im;
    const long double RL = d.zl[0].re, XL = d.zl[0].im;
    long double t[2], u[2];
    long double K = c_1;
    if (Xs == c_0 && XL == c_0 && Rs * RL > c_0 && RL != Rs) {
        t[0] = std::sqrt(RL / Rs);
        t[1] = -t[0];
        for (int i = 0; i < 2; ++i) u[i] = Rs * t[i] / (RL - Rs);
    } else if (XL == Xs && RL != Rs) {
        if (!real_quadratic_roots(Rs, Xs + XL, -RL, t[0], t[1])) return false;
        for (int i = 0; i < 2; ++i) u[i] = (Rs * t[i] + XL) / (RL - Rs);
    } else {
        // A load equal to the source gives a quadratic with no coefficients: nothing to match,
        // refused here (the zero leading coefficient).
        const long double dR = RL - Rs, dX = XL - Xs;
        const long double P = -(dR * dR + dX * dX);
        const long double Q = RL * Xs - Rs * XL;
        K = Rs * dR + Xs * dX;
        if (!real_quadratic_roots(-P * dX, dR * K + Rs * P - dX * Q, Rs * Q - K * XL, u[0],
                                  u[1]))
            return false;
        for (int i = 0; i < 2; ++i) t[i] = K != c_0 ? (-Q - P * u[i]) / K : c_0;
    }

    // The angles at the design frequency, brought into [0, pi].
    long double line[2][2] = {}, stub_angle[2][2] = {};
    std::uint8_t shorted[2][2] = {};
    bool matches = false;
    for (int i = 0; i < 2; ++i) {
        shorted[i][1] = set[i + 1].stub[1][1].stublshort;
        long double ts = shorted[i][1] ? std::atan(static_cast<double>(u[i]))
                                       : (u[i] == c_0 ? pi / 2
                                                      : std::atan(static_cast<double>(-1 / u[i])));
        if (u[i] < c_0) ts += pi;
        long double tl = K == c_0 ? pi / 2 : std::atan(static_cast<double>(t[i]));
        if (K != c_0 && t[i] < c_0) tl += pi;
        for (long double* a : {&ts, &tl}) {
            if (*a < c_0) *a += pi;
            if (*a > pi) *a -= pi;
        }
        line[i][1] = tl;
        stub_angle[i][1] = ts;
        const complexl zin = matching_chain_impedance(1, d.zs[0], d.zl[0], c_1, line[i],
                                                      stub_angle[i], shorted[i]);
        matches = matches || abs(power_wave_reflection(zin, d.zs[0])) < closed_form_tolerance;
    }
    // The closed form meets the conjugate of a complex source only by chance: when neither
    // solution matches, the numerical run takes over.
    if (!matches) return false;

    for (int i = 0; i < 2; ++i) {
        transline& r = set[i + 1];
        tstub& s = r.stub[1][1];
        s.stublup = 1;
        s.stubval = 1;
        const long double W = r.wbas * r.zomega[0];
        const long double root_er = r.tsub.sqrt_er;
        put_stub_length(s, stub_angle[i][1] * s.stubVo / W, root_er);
        s.stubwo = quarter_wave_frequency(s);
        put_line_length(r.seg[1], line[i][1] * r.seg[1].Vo / W, root_er);
        r.seg[0].So = r.seg[0].Sbas = c_0;
        r.Ns = 1;
    }
    return true;
}

bool transline::optimize_matching_lengths(int start)
{
    // Without a table, a reference frequency or a section there is nothing to search for.
    if (ntab < 0 || !(wbas > c_0) || Ns < 1) return false;
    const int n = std::min(Ns, positions - 2);
    long double line[positions] = {}, stub_angle[positions] = {};
    long double best_line[positions] = {}, best_stub[positions] = {};
    std::uint8_t shorted[positions] = {};

    const long double quarter = pi / 4, three_quarters = 3 * pi / 4;
    const long double start_line = (start == 2 || start == 4) ? three_quarters : quarter;
    const long double start_stub = (start == 1 || start == 4) ? three_quarters : quarter;
    for (int k = 1; k <= n; ++k) {
        tstub& s = stub[1][k];
        s.stubval = 1;
        s.stublup = 1;
        shorted[k] = param.zzshort;
        // A fixed element keeps its stored length: it enters the cost at that angle.
        line[k] = seg[k].seglfix && seg[k].Vo != c_0 ? seg[k].So * wbas / seg[k].Vo : start_line;
        stub_angle[k] =
            s.stublfixz && s.stubVo != c_0 ? s.stubSo * wbas / s.stubVo : start_stub;
    }
    const auto cost_now = [&] { return matching_cost(line, stub_angle, shorted); };
    long double cost = cost_now();
    long double best_cost = 1e300L;
    std::copy(line, line + positions, best_line);
    std::copy(stub_angle, stub_angle + positions, best_stub);
    const auto evaluate = [&] {
        cost = cost_now();
        if (cost < best_cost) {
            best_cost = cost;
            std::copy(line, line + positions, best_line);
            std::copy(stub_angle, stub_angle + positions, best_stub);
        }
    };
    const bool tie_allowed = !broadband() && 2 * ntab + 2 < n;

    for (int it = 1; std::fabs(cost) > cost_target && it < iteration_limit; ++it) {
        const long double clamp = (it / 10) % 2 == 1 ? 2.0L : 0.3L;
        if (it == restart_iteration) {
            std::copy(best_line, best_line + positions, line);
            std::copy(best_stub, best_stub + positions, stub_angle);
            cost = cost_now();
        }
        long double steps = c_0;
        for (int k = n; k >= 1; --k) {
            for (long double* kind : {line, stub_angle}) {
                const bool is_line = kind == line;
                if (is_line ? seg[k].seglfix : stub[1][k].stublfixz) continue;
                long double& x = kind[k];
                x += probe;
                const long double up = cost_now();
                x -= 2 * probe;
                const long double down = cost_now();
                x += probe;
                const long double g = (up - down) / (2 * probe);
                const long double h = (up + down - 2 * cost) / (probe * probe);
                long double step;
                if (it < restart_iteration)
                    step = g == c_0 ? c_1 : std::clamp(cost / g, -clamp, clamp);
                else
                    step = h == c_0 ? c_1 : std::clamp(g / h, -clamp, clamp);
                x = into_half_turn(x - step);
                steps += step * step;
                if (tie_allowed && it < tie_iterations) {
                    for (int j = 2; j <= n; ++j) {
                        const bool fixed = is_line ? seg[j].seglfix : stub[1][j].stublfixz;
                        if (!fixed) kind[j] = kind[1];
                    }
                }
                evaluate();
            }
        }
        evaluate();
        if (it > 400 && steps / n < 1e-13L) break;
    }

    for (int k = 1; k <= n; ++k) {
        tstub& s = stub[1][k];
        if (!s.stublfixz) put_stub_length(s, into_half_turn(best_stub[k]) * s.stubVo / wbas,
                                          tsub.sqrt_er);
        if (!seg[k].seglfix) put_line_length(seg[k], best_line[k] * seg[k].Vo / wbas,
                                             tsub.sqrt_er);
        s.stubwo = quarter_wave_frequency(s);
    }
    seg[0].So = seg[0].Sbas = c_0;
    return true;
}

bool run_matching_subdesigns(transline set[], std::array<bool, 5>* completed)
{
    const line_window_hooks& hooks = line_controls();
    if (broadband() && hooks.show_busy_cursor != nullptr) hooks.show_busy_cursor();
    on_scope_exit default_cursor([&hooks] {
        if (hooks.show_default_cursor != nullptr) hooks.show_default_cursor();
    });
    const int count = set[1].Ns == 1 ? 2 : 4;
    bool ok = true;
    for (int k = 1; k <= count; ++k) {
        if (ok) {
            ok = set[k].optimize_matching_lengths(k);
            if (completed != nullptr) (*completed)[static_cast<std::size_t>(k)] = ok;
        }
        if (hooks.fill_param_from_main != nullptr) hooks.fill_param_from_main(set[k].param);
    }
    return ok;
}
