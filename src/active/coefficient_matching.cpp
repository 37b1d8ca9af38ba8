// Symbolic coefficient matching for the general Sallen-Key path: the network function of the
// general Sallen-Key circuit is split by powers of s, the chosen coefficients are matched to the
// section's by Newton's method on a set of element values, and a converged set is written back
// into the stage. The two notch searches choose topology variants (which positions are empty,
// which hold capacitors, which values are solved for) and start values, variant after variant.
//
// A symbol is an element position (1..8, 23). Its value is the normalised admittance: rcon1 /
// R[i] for a resistor, C[i] rcon1 X for a capacitor (X the specification's cutfr); the factor s
// of a capacitor is carried by its membership of the capacitor set.

#include <memory>

#include "active/stage_single_amp.h"
#include "active/symbolic.h"
#include "numeric/guarded.h"

namespace {

constexpr int symbols = 24;  // positions 0..23 of the value vector

// One matching problem: equations (coefficient sums), targets, the variables and the values.
struct matching {
    istring eq[7];
    int neq = 0;
    long double target[7] = {};
    iterm caps;
    iterm vars;
    vectorl y;
};

// The Newton search: true when a step sum below 1e-6 was reached; `m.y` then holds the values
// of the best iteration. Otherwise `m.y` is as it came in.
bool newton_match(matching& m, int limit)
{
    const int n = m.vars.count;
    if (n != m.neq || n < 1) return false;
    const auto copy = std::make_unique<vectorl>(m.y);
    const auto best_y = std::make_unique<vectorl>(m.y);
    const auto tv = std::make_unique<term_values>();
    vectorsl x;
    x.clear(n);
    for (int j = 1; j <= n; ++j) x.e[j] = m.y.e[m.vars.code[j]];
    long double e = 1.0L;
    long double best = 1e300L;
    for (int it = 0;;) {
        matrixsl J;
        J.clear(n);
        vectorsl F;
        F.clear(n);
        for (int i = 1; i <= n; ++i) {
            const istring& q = m.eq[i - 1];
            F.e[i] = q.evaluate(m.y, *tv) - m.target[i - 1];
            for (int j = 1; j <= n; ++j) J.e[i][j] = q.derivative(m.y, m.vars.code[j], *tv);
        }
        const vectorsl dx = solve(J, F);
        if (dx.n != 0) {
            x -= dx;
            bool valid = true;
            for (int j = 1; j <= n; ++j) {
                if (absl(x.e[j]) < 1e-16L) x.e[j] = 0.0L;
                if (x.e[j] < 0.0L) {
                    x.e[j] = 1.0L;
                    valid = false;
                }
            }
            e = valid ? dx.norm1() : 1e10L;
            for (int j = 1; j <= n; ++j) m.y.e[m.vars.code[j]] = x.e[j];
            if (e < best && absl(e) > 1e-30L && valid && m.y.e[5] < 50.01L) {
                best = e;
                *best_y = m.y;
            }
        }
        if (!(absl(e) > 1e-18L && absl(e) < 1e30L && ++it < limit)) break;
    }
    if (best < 1e-6L) {
        m.y = *best_y;
        return true;
    }
    m.y = *copy;
    return false;
}

// The converged values into stage s: value 0 empties a position, a capacitor-set symbol gives
// C[i] = value / (rcon1 X), any other symbol R[i] = rcon1 / value.
void write_back(astage& s, vectorl y, const iterm& caps, long double X)
{
    const long double rc = s.rcon1;
    for (int i = 9; i <= 22; ++i) y.e[i] = 0.0L;
    for (int i = 1; i <= 23; ++i) {
        const long double v = y.e[i];
        s.Rpres[i] = s.Cpres[i] = 0;
        if (v == 0.0L) continue;
        if (caps.contains(i)) {
            s.C[i] = v / (rc * X);
            s.Cpres[i] = 1;
        } else {
            s.R[i] = rc / v;
            s.Rpres[i] = 1;
        }
    }
}

// The stage's present elements as symbol values (user capacitors: the search starts there).
void values_from_stage(const astage& s, vectorl& y, long double X)
{
    const long double rc = s.rcon1;
    for (int i = 1; i <= 23; ++i) {
        if (s.Rpres[i] && s.R[i] != 0.0L)
            y.e[i] = rc / s.R[i];
        else if (s.Cpres[i])
            y.e[i] = s.C[i] * rc * X;
    }
}

// Coefficient p of N (which = 'N') or D of the network, as an equation.
struct coefficient_ref {
    char which;
    int power;
};

void set_equations(matching& m, const istring& num, const istring& den, std::initializer_list<coefficient_ref> refs, const long double* N,
                   const long double* D)
{
    m.neq = 0;
    for (const coefficient_ref& r : refs) {
        m.eq[m.neq] = r.which == 'N' ? num : den;
        m.eq[m.neq].select_degree(m.caps, r.power);
        m.target[m.neq] = r.which == 'N' ? N[r.power] : D[r.power];
        ++m.neq;
    }
}

// The matched equations fix only some coefficients; the others follow from the fixed values.
// A converged set counts only when the whole network N/D equals the section's: every
// coefficient within 1e-6 of the section's, after the common scale of numerator and
// denominator.
bool realises_section(const istring& num, const istring& den, const matching& m, const long double* N, const long double* D)
{
    const auto q = std::make_unique<istring>();
    const auto tv = std::make_unique<term_values>();
    long double n[3], d[3];
    for (int p = 0; p < 3; ++p) {
        *q = num;
        n[p] = q->select_degree(m.caps, p).evaluate(m.y, *tv);
        *q = den;
        d[p] = q->select_degree(m.caps, p).evaluate(m.y, *tv);
    }
    long double dot = 0.0L, norm = 0.0L, big = 0.0L;
    for (int p = 0; p < 3; ++p) {
        dot += d[p] * D[p] + n[p] * N[p];
        norm += D[p] * D[p] + N[p] * N[p];
        big = maxl(big, maxl(absl(D[p]), absl(N[p])));
    }
    if (norm == 0.0L || dot == 0.0L) return false;
    const long double scale = dot / norm;
    for (int p = 0; p < 3; ++p)
        if (absl(n[p] / scale - N[p]) > 1e-6L * big || absl(d[p] / scale - D[p]) > 1e-6L * big) return false;
    return true;
}

struct variant {
    std::initializer_list<int> absent;
    std::initializer_list<int> caps;
    std::initializer_list<int> vars;
    std::initializer_list<int> user_vars;
    long double y6, y8;
};

// The search over the variants of one notch kind. `adjust` maps the running mode to the mode
// used; `attempt` applies attempt a's change to (y, vars) and returns false past the last one;
// `equations` picks the coefficients for a variable count.
template <class Adjust, class Attempt, class Equations>
int notch_search(Actcir& a, int k, const variant* table, int modes, int limit, bool user, const vectorl& start, const long double* N,
                 const long double* D, Adjust adjust, Attempt attempt, Equations equations)
{
    astage& s = a.stages[k];
    const long double X = a.param.cutfr;
    const auto m = std::make_unique<matching>();
    const auto num = std::make_unique<istring>();
    const auto den = std::make_unique<istring>();
    for (int mode = 0;;) {
        mode = adjust(mode);
        if (mode >= modes) return stage_failed;
        const variant& v = table[mode];
        sallen_key_network_function(iterm::of(v.absent), *num, *den);
        if (num->overflow || den->overflow) return stage_failed;
        m->caps = iterm::of(v.caps);
        const iterm mode_vars = iterm::of(user ? v.user_vars : v.vars);
        vectorl y0 = start;
        if (!user) {
            y0.e[6] = v.y6;
            y0.e[8] = v.y8;
        }
        // The variant's empty positions are empty in the values that get written back too.
        for (const int i : v.absent) y0.e[i] = 0.0L;
        for (int at = 0;; ++at) {
            m->y = y0;
            m->vars = mode_vars;
            if (!attempt(mode, at, m->y, m->vars)) break;
            equations(*m, *num, *den, s, user);
            if (newton_match(*m, limit) && realises_section(*num, *den, *m, N, D)) {
                write_back(s, m->y, m->caps, X);
                return stage_continue;
            }
            if (user) break;
        }
        ++mode;
    }
}

// Scales the targets by y1 y2 when the user's capacitors are given, R[8] is absent and symbol 7
// is not solved for.
void scale_targets(matching& m, const astage& s, bool user)
{
    if (!user || s.Rpres[8] || m.vars.contains(7)) return;
    for (int i = 0; i < m.neq; ++i) m.target[i] *= m.y.e[1] * m.y.e[2];
}

}  // namespace

int low_pass_notch_mode(int m, notch_gain_class gc, bool user, long double n1)
{
    if (gc == notch_unity) {
        if (m == 0 && user) m = 4;
        if (m == 1) m = 3;
    } else if (gc == notch_above) {
        if (m == 0) m = 1;
        if (m == 2) m = 4;
    } else {
        if (m == 0 && user) m = 4;
        if (m < 2) m = 2;
        if (m == 3) m = 4;
        if (m == 7) m = 8;
    }
    if (m == 4 && (n1 <= 0.0L || user)) m = 6;
    return m;
}

int high_pass_notch_mode(int m, notch_gain_class gc, bool c8_user)
{
    if (c8_user) return m == 0 ? 5 : m;
    if (gc == notch_unity) {
        if (m == 1) m = 2;
        if (m == 3) m = 5;
    } else if (gc == notch_above) {
        if (m == 0) m = 1;
        if (m == 2) m = 4;
    } else {
        if (m < 3) m = 3;
        if (m == 4) m = 5;
    }
    return m;
}

int sallen_key_low_pass_notch_search(Actcir& a, int k, const single_amp_section& q)
{
    astage& s = a.stages[k];
    const long double X = a.param.cutfr;
    long double N[3], D[4];
    const long double f[3] = {X * X, X, 1.0L};
    for (int i = 0; i < 3; ++i) {
        N[i] = q.N[i] / f[i];
        D[i] = q.D[i] / f[i];
    }
    D[3] = q.D[3];
    const long double d0 = D[0];
    for (long double& c : N) c /= d0;
    for (long double& c : D) c /= d0;
    const notch_gain_class gc = absl(N[0] - 1.0L) <= 1e-4L ? notch_unity : N[0] > 1.0L ? notch_above : notch_below;
    const bool user = given(s, 1) || given(s, 2) || given(s, 3);
    vectorl y;
    y.clear();
    for (int i = 1; i < symbols; ++i) y.e[i] = 1.0L;
    if (user) {
        if (given(s, 1)) put_c(s, 23, s.ucap[1]);
        if (given(s, 2)) put_c(s, 4, s.ucap[2]);
        if (given(s, 3)) put_c(s, 3, s.ucap[3]);
        values_from_stage(s, y, X);
    }
    static const variant table[8] = {
        {{6, 8}, {3, 4, 23}, {3, 4, 5, 23}, {3, 4, 5, 23}, 0, 0},
        {{8}, {3, 4, 23}, {3, 4, 5, 6, 23}, {1, 2, 5, 6, 7}, 1, 0},
        {{6}, {3, 4, 23}, {3, 4, 5, 7, 8, 23}, {3, 4, 5, 7, 8, 23}, 0, 1},
        {{6}, {3, 4, 23, 8}, {3, 4, 5, 23}, {3, 4, 5, 23}, 0, 1},
        {{}, {3, 4, 23}, {3, 2, 5, 7, 8, 23}, {1, 2, 5, 6, 7, 8}, 0.2L, 1},
        {{}, {3, 4, 23, 8}, {3, 2, 5, 6, 23}, {1, 2, 5, 6, 7, 8}, 0.2L, 1},
        {{}, {3, 4, 23}, {3, 4, 5, 7, 8, 23}, {1, 2, 5, 6, 7, 8}, 1, 1},
        {{}, {3, 4, 23, 8}, {3, 4, 5, 6, 23}, {1, 2, 5, 6, 7, 8}, 1, 1},
    };
    const bool n1zero = N[1] == 0.0L;
    const auto adjust = [&](int m) { return low_pass_notch_mode(m, gc, user, N[1]); };
    const auto attempt = [&](int mode, int& at, vectorl& v, iterm& vars) {
        if (user) {
            if (at > 0) return false;
            if (mode != 4 && mode != 6) v.e[7] = 1.0L / v.e[1];
            return true;
        }
        static const long double y2s[5] = {1.0L, 2.0L / 3.0L, 0.5L, 0.2L, 2.0L / 15.0L};
        static const long double y1s[5] = {1.0L, 1.5L, 2.0L, 5.0L, 7.5L};
        if (mode <= 2) {
            if (n1zero && at == 1) at = 5;
            if (at > 8) return false;
            if (at >= 1 && at <= 4) v.e[2] = y2s[at];
            if (at >= 5) v.e[1] = y1s[at - 4];
            if (at >= 5)
                v.e[7] = 1.0L / v.e[1];
            else if (v.e[6] != 0.0L)
                v.e[6] = v.e[2];
            return true;
        }
        if (mode == 3) {
            if ((n1zero || v.e[6] == 0.0L) && at == 1) at = 8;
            if (at == 10) at = 11;
            if (at > 14) return false;
            if (at >= 1 && at <= 3) v.e[2] = y2s[at];
            if (at == 4) {
                vars = iterm::of({3, 2, 8, 23});
                v.e[2] = 1.0L;
            }
            if (at >= 5 && at <= 7) v.e[2] = y2s[at - 4];
            if (at == 8 || at == 9) v.e[1] = y1s[at - 7];
            if (at == 11) {
                vars = iterm::of({3, 4, 8, 23});
                v.e[1] = 1.0L;
            }
            if (at >= 12) v.e[1] = at == 14 ? 5.0L : y1s[at - 11];
            if (at >= 8)
                v.e[7] = 1.0L / v.e[1];
            else if (v.e[6] != 0.0L)
                v.e[6] = v.e[2];
            return true;
        }
        if (mode == 4 || mode == 6) {
            if (n1zero && at == 1) at = 4;
            if (at > 6) return false;
            static const std::initializer_list<int> sets[7] = {
                {}, {3, 2, 5, 7, 6, 23}, {3, 2, 5, 6, 8, 23}, {3, 2, 6, 7, 8, 23}, {3, 4, 5, 7, 6, 23}, {3, 4, 5, 6, 8, 23}, {3, 4, 6, 7, 8, 23}};
            if (at >= 1) vars = iterm::of(sets[at]);
            return true;
        }
        // modes 5 and 7
        if (n1zero && at == 1) at = 6;
        if (at > 10) return false;
        if (at == 1) vars = iterm::of({3, 2, 5, 8, 23});
        if (at >= 2 && at <= 5) {
            if (at == 2) vars = iterm::of({3, 2, 5, 6, 23});
            v.e[2] = y2s[at - 1];
            if (v.e[6] != 0.0L) v.e[6] = v.e[2];
        }
        if (at == 6) vars = iterm::of({3, 4, 5, 8, 23});
        if (at >= 7) {
            if (at == 7) vars = iterm::of({3, 4, 5, 6, 23});
            v.e[1] = y1s[at - 6];
        }
        if (at >= 6) v.e[7] = 1.0L / v.e[1];
        return true;
    };
    const auto equations = [&](matching& m, const istring& num, const istring& den, const astage& st, bool u) {
        switch (m.vars.count) {
        case 4: set_equations(m, num, den, {{'D', 1}, {'D', 2}, {'N', 1}, {'N', 2}}, N, D); break;
        case 5: set_equations(m, num, den, {{'D', 1}, {'D', 2}, {'N', 0}, {'N', 1}, {'N', 2}}, N, D); break;
        default: set_equations(m, num, den, {{'D', 0}, {'D', 1}, {'D', 2}, {'N', 0}, {'N', 1}, {'N', 2}}, N, D); break;
        }
        scale_targets(m, st, u);
    };
    return notch_search(a, k, table, 8, 100, user, y, N, D, adjust, attempt, equations);
}

int sallen_key_high_pass_notch_search(Actcir& a, int k, const single_amp_section& q)
{
    astage& s = a.stages[k];
    const long double X = a.param.cutfr;
    const long double d2 = q.D[2];
    long double N[3] = {q.N[0] / (X * X * d2), q.N[1] / (X * d2), q.N[2] / d2};
    long double D[3] = {q.D[0] / (X * X * d2), q.D[1] / (X * d2), 1.0L};
    const notch_gain_class gc = absl(N[2] - 1.0L) <= 1e-4L ? notch_unity : N[2] > 1.0L ? notch_above : notch_below;
    const bool c8 = s.Cpres[8];
    const bool user = given(s, 1) || given(s, 2) || (given(s, 3) && c8);
    vectorl y;
    y.clear();
    for (int i = 1; i < symbols; ++i) y.e[i] = 1.0L;
    if (user) {
        const int slots[3] = {c8 ? 8 : 1, c8 ? 1 : 2, c8 ? 2 : -1};
        for (int j = 1; j <= 3; ++j)
            if (given(s, j) && slots[j - 1] > 0) put_c(s, slots[j - 1], s.ucap[j]);
        values_from_stage(s, y, X);
    }
    y.e[9] = y.e[10] = 0.0L;
    static const variant table[6] = {
        {{6, 8}, {1, 2}, {3, 4, 5, 23}, {3, 4, 5, 23}, 0, 0},
        {{8}, {1, 2}, {3, 4, 5, 6, 23}, {3, 4, 5, 6, 23}, 1, 0},
        {{6}, {1, 2}, {3, 4, 5, 23}, {3, 4, 5, 23}, 0, 1},
        {{6}, {1, 2, 8}, {3, 4, 5, 7, 8, 23}, {3, 4, 5, 7, 8, 23}, 0, 1},
        {{}, {1, 2}, {3, 4, 5, 6, 23}, {3, 4, 5, 6, 23}, 1, 1},
        {{}, {1, 2, 8}, {3, 4, 5, 7, 8, 23}, {3, 4, 5, 6, 7, 23}, 1, 1},
    };
    const bool c8_user = user && c8 && given(s, 1);
    const auto adjust = [&](int m) { return high_pass_notch_mode(m, gc, c8_user); };
    const auto attempt = [&](int mode, int& at, vectorl& v, iterm& vars) {
        if (user) return at == 0;
        static const long double y1s[5] = {1.0L, 1.5L, 2.0L, 5.0L, 7.5L};
        if (mode <= 3) {
            if (at > 4) return false;
            v.e[1] = y1s[at];
            v.e[7] = 1.0L / v.e[1];
            return true;
        }
        if (mode == 4) {
            if (at > 5) return false;
            if (at == 1) vars = iterm::of({3, 4, 5, 8, 23});
            if (at >= 2) {
                if (at == 2) vars = iterm::of({3, 4, 5, 6, 23});
                v.e[1] = y1s[at - 1];
                v.e[7] = 1.0L / v.e[1];
            }
            return true;
        }
        // mode 5: three variable sets, then five start values of y1 (1, 1.5, 2, 5, 7.5), each
        // with y7 = 1 / y1, so that the attempts differ.
        if (at > 8) return false;
        if (at == 1) vars = iterm::of({3, 4, 6, 7, 8, 23});
        if (at == 2) vars = iterm::of({3, 4, 5, 6, 8, 23});
        if (at == 3) vars = iterm::of({3, 4, 5, 7, 6, 23});
        if (at >= 4) {
            v.e[1] = y1s[at - 4];
            v.e[7] = 1.0L / v.e[1];
        }
        return true;
    };
    const auto equations = [&](matching& m, const istring& num, const istring& den, const astage& st, bool u) {
        switch (m.vars.count) {
        case 4: set_equations(m, num, den, {{'D', 0}, {'D', 1}, {'N', 0}, {'N', 1}}, N, D); break;
        case 5: set_equations(m, num, den, {{'D', 0}, {'D', 1}, {'N', 0}, {'N', 1}, {'N', 2}}, N, D); break;
        default: set_equations(m, num, den, {{'D', 0}, {'D', 1}, {'D', 2}, {'N', 0}, {'N', 1}, {'N', 2}}, N, D); break;
        }
        scale_targets(m, st, u);
    };
    return notch_search(a, k, table, 6, 250, user, y, N, D, adjust, attempt, equations);
}
