// The delta and radial stub solvers. A shaped stub replaces an open stub that stands for a
// capacitor; two conditions fix its apex angle (or width) and outer radius:
//   r1 = w1 C X(w1) + 1 = 0 at w1 = `cutfr`  (the stub presents its capacitance C = `stubsiz`)
//   r2 = X(w2) = 0          at w2 = `Tnull`  (the stub is series-resonant: a transmission zero)
// with X the input reactance of the sectioned shaped-stub model. `solve_shaped_stub` runs a
// two-dimensional Newton iteration with forward differences, clamped steps and staged restarts,
// keeping the best state seen; `solve_stub_length` finds the outer radius alone at a fixed angle.
//
// Fixed limits: apex angles between 15 and 120 degrees; a width above half the substrate height
// is cut to it unless "Adjust Width on Max Limit" (`adjradwid`) is set. The solvers read the
// filter only (its substrate, specification and the feed line widths): the stub passed in is
// the one they change.

#include <cmath>

#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "numeric/guarded.h"
#include "numeric/linear.h"

namespace {

constexpr long double deg = pi / 180.0L;
constexpr long double largest_angle = 120.0L * deg;
constexpr long double smallest_angle = 15.0L * deg;
constexpr long double converged = 0.001L;   // largest accepted step size (best value)
constexpr int step_limit = 49;

long double reactance(const transline& t, const tstub& s, long double w)
{
    return s.input_impedance_at(t.param, w, t.tsub).im;
}

long double clamp(long double x, long double limit) { return std::fmin(std::fmax(x, -limit), limit); }

bool length_solve(const transline& t, int position, tstub& S, long double theta, long double w);

struct residuals {
    long double r1, r2;
};

enum class mode { angle, width };

// One solve of `solve_shaped_stub`: the working stub A, the best state B and the bookkeeping
// of the iteration stages.
class shaped_solver {
public:
    shaped_solver(const transline& t, int i, const tstub& a, long double so0)
        : t_(t), i_(i), A(a), B(a), so0_(so0), H_(t.tsub.total_height()),
          a0_(2.0L * t.tsub.total_height() / t.tsub.tsubt)
    {
    }

    const transline& t_;
    const int i_;
    tstub A, B;
    const long double so0_, H_, a0_;
    long double best = 1e300L;
    bool lower_mark = false;

    void geometry(tstub& s, bool width_from_radius = false) const
    {
        t_.update_shaped_stub_with(i_, s, a0_, width_from_radius);
    }

    residuals evaluate(tstub& s) const
    {
        geometry(s);
        const long double w1 = t_.param.cutfr, w2 = t_.param.Tnull;
        return {w1 * s.stubsiz * reactance(t_, s, w1) + 1.0L, reactance(t_, s, w2)};
    }

    // The Newton iteration of step 6. `limit` is the angle step limit; with `decay` it is
    // multiplied by 0.75 before every step.
    void iterate(mode m, long double limit, bool decay)
    {
        for (int step = 1; step <= step_limit; ++step) {
            if (decay) limit *= 0.75L;
            const residuals r = evaluate(A);
            tstub P = A;
            const long double d1 = m == mode::angle ? 1e-4L : 1e-4L * A.stubWid;
            if (m == mode::angle)
                P.stubradang += d1;
            else
                P.stubWid += d1;
            const residuals r_p1 = evaluate(P);
            P = A;
            const long double d2 = 1e-5L * so0_;
            P.stubSo += d2;
            const residuals r_p2 = evaluate(P);

            matrixsl J;
            J.n = 2;
            J.e[1][1] = (r_p1.r1 - r.r1) / d1;
            J.e[1][2] = (r_p2.r1 - r.r1) / d2;
            J.e[2][1] = (r_p1.r2 - r.r2) / d1;
            J.e[2][2] = (r_p2.r2 - r.r2) / d2;
            vectorsl b;
            b.n = 2;
            b.e[1] = r.r1;
            b.e[2] = r.r2;
            const vectorsl delta = solve(J, b);
            // A singular system changes nothing: every further step would repeat this one.
            if (!delta.valid || !std::isfinite(delta.e[1]) || !std::isfinite(delta.e[2])) break;
            long double G = std::fabs(delta.e[1]) + std::fabs(delta.e[2]);
            if (G < best) {
                best = G;
                B = A;
            }
            if (m == mode::angle) {
                long double theta = A.stubradang - clamp(delta.e[1], limit);
                theta = std::fmin(std::fmax(theta, 1.0L * deg), 1.3L * largest_angle);
                A.stubradang = theta;
                if (theta == 1.0L * deg) {
                    best = G = 0.0L;
                    lower_mark = true;
                }
            } else {
                A.stubWid = std::fmax(A.stubWid - clamp(delta.e[1], 2.0L * H_), H_ / 2.0L);
            }
            const long double k = m == mode::angle ? 1.5L : 5.0L;
            A.stubSo -= clamp(delta.e[2] / k, 2.0L * H_);
            A.stubSo = std::fmax(A.stubSo, A.stubradin + so0_ / 100.0L);
            if (G <= 1e-7L * H_) break;
        }
    }

    // The length solve at a fixed angle with the stub's position set for the call; false when
    // no radius presents the capacitance.
    bool solve_length(long double theta)
    {
        return length_solve(t_, i_, A, theta, t_.param.cutfr);
    }
};

}  // namespace

bool transline::solve_shaped_stub(const transline& t, int i, tstub& S)
{
    S.stublserequ = 0;
    const long double H = t.tsub.total_height();
    if (!(H > 0.0L) || !(S.stubsiz > 0.0L) || !S.stubval || S.stublshort || S.stubtximp == 0
        || S.stubSo == 0.0L || t.tsub.tsubtype == 0 || t.param.Tshape == 0) {
        S.stubradang = S.stubradin = 0.0L;
        S.stubishape = 0;
        S.stublradshunt = 0;
        return false;
    }
    S.stubishape = t.param.Tshape;

    if (t.param.Tfixrad) {
        S.stublfixangwid = 1;
        if (S.stubWid == 0.0L) S.stubWid = H / 2.0L;
        const long double theta = static_cast<long double>(t.param.Tradval) * deg;
        S.stubradang = theta;
        S.stublcirc = 1;
        t.update_shaped_stub(i, S, false);
        solve_stub_length(t, i, S, theta, t.param.cutfr);
        return true;
    }

    S.stublfixangwid = 0;
    const tstub entry = S;
    const long double so0 = S.stubSo;
    tstub a = S;
    a.stub_nores_copy = a.stub_model_switch = 1;
    a.stubcap = a.stubviaind = 0.0L;
    a.stubradang = 60.0L * deg;
    a.stublcirc = 1;
    a.stubSo = so0 / 2.0L;
    const bool given_width = a.stubWid != 0.0L;
    if (!given_width) a.stubWid = H / 2.0L;
    if (a.stubishape == 2) a.stubradin = a.stubWid / (2.0L * std::sin(a.stubradang / 2.0L));

    shaped_solver s(t, i, a, so0);
    tstub& A = s.A;
    mode m = mode::angle;
    int restarts = 0;      // restarts used in the current mode
    int angle_stage = 0;   // 0 first iteration, 1 after the 100-degree stage, 2 after 120 degrees
    long double limit = 0.25L;
    bool decay = false;
    for (;;) {
        s.iterate(m, limit, decay);
        if (s.best > converged) {
            if (m == mode::angle) {
                const bool several = given_width && !A.stublradshunt;
                if (several && restarts < 3) {
                    ++restarts;
                    if (restarts == 1) {
                        A.stubSo = so0 / 4.0L;
                        A.stubradang = 100.0L * deg;
                    } else if (restarts == 2) {
                        A.stubWid = H / 2.0L;
                        A.stubSo = so0 / 2.0L;
                    } else {
                        A.stubWid = H / 2.0L;
                        A.stubSo = so0 / 4.0L;
                        A.stubradang = largest_angle;
                    }
                    continue;
                }
                if (!several && restarts < 1) {
                    ++restarts;
                    A.stubSo = so0;
                    A.stubradang = 20.0L * deg;
                    continue;
                }
            } else {
                ++restarts;
                if (restarts == 1) {
                    A.stubWid = H;
                    A.stubSo = so0 / 2.0L;
                    continue;
                }
                if (restarts == 2) {
                    A.stubWid = 10.0L * H;
                    A.stubSo = so0 / 5.0L;
                    continue;
                }
                if (restarts == 3) {
                    tstub straight = A;
                    straight.stubishape = 0;
                    A.stubWid = 0.75L * straight.compute_physical(t.param.cutfr, t.tsub, t.param);
                    A.stubSo = so0 / 5.0L;
                    continue;
                }
                // Given up: the stub as it came, with its new shape.
                S = entry;
                return false;
            }
        }
        A = s.B;
        if (m == mode::width) break;
        const long double theta = A.stubradang;
        if (theta < largest_angle && s.best > converged && angle_stage == 0) {
            angle_stage = 1;
            A.stubradang = 100.0L * deg;
            A.stubSo = so0 / 4.0L;
            limit = 2.0L;
            decay = true;
            continue;
        }
        if (theta < largest_angle && s.lower_mark && angle_stage == 1) {
            angle_stage = 2;
            A.stubradang = largest_angle;
            A.stubSo = so0 / 4.0L;
            limit = 1.0L;
            decay = true;
            continue;
        }
        if (theta > largest_angle || (s.best > converged && !s.lower_mark)) {
            m = mode::width;
            restarts = 0;
            A.stubradang = largest_angle;
            A.stublfixangwid = 1;
            A.stubWid = H;
            A.stubSo = so0;
            limit = 0.25L;
            decay = false;
            s.best = 1e300L;
            s.B = A;
            continue;
        }
        break;
    }

    // Finish.
    A.stubSo = std::fmax(A.stubSo, A.stubradin + so0 / 100.0L);
    s.geometry(A, m != mode::width);
    const long double theta = A.stubradang;
    if (theta < smallest_angle || s.lower_mark
        || ((theta >= largest_angle || A.stubWid > H / 2.0L) && A.stubWidbas < H / 2.0L)) {
        A.stublfixangwid = 1;
        A.stubSo = 3.0L * so0 / 4.0L;
        // The radius at 15 degrees is the stub's final length: when no radius presents the
        // capacitance, the stub cannot be computed.
        if (!s.solve_length(smallest_angle)) s.best = std::fmax(s.best, 1.0L);
        A.stublfixangwid = 0;
    }
    if (!t.param.adjradwid && A.stubWid > 1.0001L * H / 2.0L) {
        A.stubWid = H / 2.0L;
        bool resolved = false;
        if (t.param.adjradlen) resolved = s.solve_length(A.stubradang);
        // The cut stub is accepted as it is; a solve that had failed stays a failure unless its
        // radius was solved again for the capacitance.
        if (resolved || s.best <= converged) s.best = 0.0L;
    }
    const line_state& limits = lines_state();
    if (limits.width_upper_limit != 0.0L && A.stubWid > limits.width_upper_limit) {
        A.stubWid = limits.width_upper_limit;
        s.geometry(A);
    }
    if (limits.width_lower_limit != 0.0L && A.stubWid < limits.width_lower_limit)
        A.stubWid = limits.width_lower_limit;
    A.stub_nores_copy = entry.stub_nores_copy;
    A.stub_model_switch = entry.stub_model_switch;
    s.geometry(A);
    A.compute_line_model(t.tsub, t.param);
    // A stub without extent (outer radius not beyond the inner one) is no solution, whatever
    // the best step size says.
    const bool solved = s.best <= converged && A.stubSo > 0.0L
                        && (A.stubishape != 2 || A.stubradin < A.stubSo);
    S = A;
    return solved;
}

long double transline::solve_stub_length(const transline& t, int position, tstub& S,
                                         long double theta, long double w)
{
    if (position >= 0) length_solve(t, position, S, theta, w);
    return S.stubSo;
}

namespace {

bool length_solve(const transline& t, int position, tstub& S, long double theta, long double w)
{
    const long double so0 = S.stubSo;
    const long double h = 1e-4L * so0;
    const long double H = t.tsub.total_height();
    const long double a0 = 2.0L * H / t.tsub.tsubt;
    auto f_of = [&](tstub& s) { return -w * s.stubsiz * reactance(t, s, w) - 1.0L; };

    tstub saved = S;
    bool ok = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The retry goes on from the first attempt's stub with five times the entry radius.
        if (attempt == 1) S.stubSo = 5.0L * so0;
        S.stubradang = theta;
        if (S.stublradshunt && S.stubWid == 0.0L) S.stubWid = H / 2.0L;
        S.stublcirc = 1;
        if (S.stubishape == 2 && theta > 0.0L) {
            const long double r = S.stubWid / (2.0L * std::sin(theta / 2.0L));
            S.stubSo += r - S.stubradin;
            S.stubradin = r;
        } else {
            S.stubradin = 0.0L;
        }
        long double f = 10.0L, best = 1e300L;
        const long double M = S.stubSo / 20.0L;
        saved = S;
        for (int step = 0; step < step_limit && std::fabs(f) > 1e-8L; ++step) {
            t.update_shaped_stub_with(position, S, a0, false);
            f = f_of(S);
            if (std::fabs(f) < best) {
                best = std::fabs(f);
                saved = S;
            }
            tstub P = S;
            P.stubSo += h;
            t.update_shaped_stub_with(position, P, a0, true);
            const long double d = (f_of(P) - f) / h;
            if (d != 0.0L && std::isfinite(d)) {
                S.stubSo -= clamp(f / d, M);
                t.update_shaped_stub_with(position, S, a0, false);
            }
        }
        ok = best <= converged && saved.stubSo >= 0.0L
             && (saved.stubishape != 2 || saved.stubradin < saved.stubSo);
        if (ok) break;
    }
    S = saved;
    return ok;
}

}  // namespace
