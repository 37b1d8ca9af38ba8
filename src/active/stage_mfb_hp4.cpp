// The fourth-order multiple-feedback high pass (kind 9 over s^4 / D(s) of order 4): one
// three-node multiple-feedback network of up to 16 element symbols, designed by matching its
// network function's coefficients to the section's. A schedule of trial element sets and start
// values runs a Newton search each; among the converged trials the one whose values spread least
// is kept.
//
// Symbols 1..17 stand for stage slots (`mfb_symbol_slot`): 1 22, 2 14, 3 15, 4 18, 5 19, 6 20,
// 7 9, 8 21, 9 10, 10 1, 11 4, 12 2, 13 3, 14 5, 15 7, 16 8, 17 6. A symbol's value is the
// normalised admittance: rc / R for a resistor, C rc X for a capacitor (X the cut-off
// frequency); the capacitor set says which symbols carry a power of s.
//
// The network is the three-node form of the stage's response (nodes In, D, C, A, N-, N+, Out):
//   SA = Y1 + Y2 + Y3 + Y4, SC = Y1 + Y9 + Y10 + Y21, SD = Y9 + Y18 + Y19 + Y20,
//   G1 = Y7 + Y8, G2 = (Y3 + Y5) Y8 - G1 Y5, G3 = SA G2 - Y3 (Y4 G1 + Y3 Y8),
//   G4 = SC G3 - Y21 Y1 Y3 G1 - Y1 Y1 G2, D = SD G4 - Y19 Y9 Y1 Y3 G1 - Y9 Y9 G3,
//   N = Y18 Y9 Y1 Y3 G1
// (Yk the admittance at slot k), so that the symbolic function is the one the response uses.
//
// With preferred capacitors (any of ucap 1..4 given, the given mode) C[18], C[9], C[1], C[3]
// take them and five values are solved from the denominator alone, starting from the stage's
// earlier design; otherwise (free mode) six values are solved from the denominator and the
// numerator.
// The stage realises -N/D, as the other multiple-feedback high passes.

#include <cmath>
#include <memory>
#include <vector>

#include "active/stage_single_amp.h"
#include "active/symbolic.h"
#include "numeric/guarded.h"
#include "numeric/linear.h"

namespace {

// The symbol of a stage slot.
int symbol_of_slot(int slot)
{
    for (int k = 1; k <= 17; ++k)
        if (mfb_symbol_slot(k) == slot) return k;
    return 0;
}

istring y(int slot) { return sym(symbol_of_slot(slot)); }

istring sum(std::initializer_list<int> slots)
{
    istring r;
    for (int k : slots) r.add(y(k));
    return r;
}

istring times(istring a, const istring& b)
{
    a.multiply(b);
    return a;
}

istring minus(istring a, const istring& b)
{
    a.subtract(b);
    return a;
}

istring product(std::initializer_list<int> slots)
{
    istring r = sym(0);
    for (int k : slots) r.multiply_symbol(symbol_of_slot(k));
    return r;
}

struct hp4_trial_set {
    int pos;
    std::initializer_list<int> absent;
    std::initializer_list<int> caps;
    int e_positive_feedback;  // the sixth variable when K is not 0
};

struct hp4_given_set {
    int pos;
    std::initializer_list<int> vars;  // stored order; the first five are solved for
    std::initializer_list<int> absent;
    std::initializer_list<int> caps;
    long double x0;
};

// Position 0 of the given mode takes its sets from the stage (see the design); the others:
const hp4_given_set given_sets[] = {
    {1, {11, 6, 8, 12, 14, 16}, {2, 3, 9, 5}, {4, 7, 10, 13, 11}, 1.0L},
    {2, {5, 6, 8, 12, 14, 16}, {2, 3, 9, 11}, {4, 7, 10, 13, 5}, 1.0L},
    {3, {11, 6, 8, 12, 14, 16}, {2, 3, 9}, {4, 7, 10, 13, 5, 11}, 0.125L},
    {7, {5, 6, 8, 12, 14, 16}, {2, 3, 9}, {4, 7, 10, 13, 5, 11}, 0.125L},
    {11, {5, 6, 8, 12, 14, 16}, {2, 3}, {4, 7, 10, 13, 5, 9, 11}, 0.125L},
    {15, {9, 6, 8, 12, 14, 16}, {2, 3}, {4, 7, 10, 13, 5, 9, 11}, 0.125L},
    {19, {11, 6, 8, 12, 14, 16}, {2, 3}, {4, 7, 10, 13, 5, 9, 11}, 0.125L},
};

const hp4_trial_set free_sets[] = {
    {0, {2, 3, 9, 5}, {4, 7, 10, 13, 11}, 11},  {4, {2, 3, 9, 11}, {4, 7, 10, 13, 5}, 5},
    {16, {2, 3, 5}, {4, 7, 10, 13, 11}, 11},    {20, {2, 3, 11}, {4, 7, 10, 13, 5}, 5},
    {24, {2, 3, 9}, {4, 7, 10, 13, 5, 11}, 11}, {28, {2, 3}, {4, 7, 10, 13, 5, 9, 11}, 11},
};

iterm set_of(std::initializer_list<int> codes)
{
    iterm t;
    for (int c : codes) {
        t.code[++t.count] = static_cast<std::int8_t>(c);
    }
    t.sort();
    return t;
}

}  // namespace

void mfb_network_function(const iterm& absent, int /*order*/, istring* eq, istring& num)
{
    auto sa = std::make_unique<istring>(sum({1, 2, 3, 4}));
    auto sc = std::make_unique<istring>(sum({1, 9, 10, 21}));
    auto sd = std::make_unique<istring>(sum({9, 18, 19, 20}));
    auto g1 = std::make_unique<istring>(sum({7, 8}));
    auto g2 = std::make_unique<istring>(minus(times(sum({3, 5}), y(8)), times(*g1, y(5))));
    auto g3 = std::make_unique<istring>(
        minus(times(*sa, *g2), times(y(3), times(y(4), *g1).add(product({3, 8})))));
    auto g4 = std::make_unique<istring>(times(*sc, *g3));
    g4->subtract(times(product({21, 1, 3}), *g1)).subtract(times(product({1, 1}), *g2));
    istring& d = eq[0];
    d = times(*sd, *g4);
    d.subtract(times(product({19, 9, 1, 3}), *g1)).subtract(times(product({9, 9}), *g3));
    num = times(product({18, 9, 1, 3}), *g1);
    d.cancel();
    num.cancel();
    for (int i = 1; i <= absent.count; ++i) {
        d.zero_symbol(absent.code[i]);
        num.zero_symbol(absent.code[i]);
    }
}

int design_mfb_fourth_order_highpass(Actcir& a, stage_inputs& in, const single_amp_section& q)
{
    astage& s = a.stages[in.k];
    const long double rc = s.rcon1;
    const long double X = a.param.cutfr;
    const long double K = in.K8;
    bool given = false;
    for (int j = 1; j <= 4; ++j) given = given || s.ucap[j] > 0.0;
    // Targets: the monic, frequency-normalised denominator and the numerator's s^4 coefficient.
    // The three-node form's D is the negative of the denominator it realises (the stage inverts:
    // H = N / D = -section), so its coefficients are matched to the negated targets.
    long double t[7] = {};
    for (int i = 0; i <= 4; ++i) t[i + 1] = -q.D[i] / (powl(X, static_cast<long double>(4 - i)) * q.D[4]);
    t[6] = q.N[4] / q.D[4];

    // Given mode: the preferred capacitors, and the reference values of the stage's earlier design.
    auto reference = std::make_unique<vectorl>();
    iterm ref_absent, ref_caps;
    if (given) {
        const int given_slot[5] = {0, 18, 9, 1, 3};
        for (int j = 1; j <= 4; ++j)
            if (s.ucap[j] > 0.0) {
                s.C[given_slot[j]] = static_cast<long double>(s.ucap[j]);
                s.Cpres[given_slot[j]] = 1;
                s.Rpres[given_slot[j]] = 0;
            }
        reference->n = 17;
        std::vector<int> absent_codes = {2, 3}, cap_codes = {4};
        for (int k = 1; k <= 16; ++k) {
            const int slot = mfb_symbol_slot(k);
            if (s.Rpres[slot]) {
                reference->e[k] = s.R[slot] != 0.0L ? rc / s.R[slot] : 1.0L;
            } else if (s.Cpres[slot]) {
                reference->e[k] = s.C[slot] * rc * X;
                if (k != 4) cap_codes.push_back(k);
            } else {
                reference->e[k] = k >= 4 ? 1.0L : 0.0L;
                if (k >= 4) absent_codes.push_back(k);
            }
        }
        for (int c : absent_codes) ref_absent.code[++ref_absent.count] = static_cast<std::int8_t>(c);
        for (int c : cap_codes) ref_caps.code[++ref_caps.count] = static_cast<std::int8_t>(c);
        ref_absent.sort();
        ref_caps.sort();
    }

    auto eq = std::make_unique<istring[]>(7);
    auto num = std::make_unique<istring>();
    auto tv = std::make_unique<term_values>();
    auto values = std::make_unique<vectorl>();
    auto best_values = std::make_unique<vectorl>();
    iterm caps = set_of({4, 7, 10, 13});
    iterm absent = set_of({2, 3, 9, 5});
    int vars[7] = {0, 6, 8, 12, 11, 14, 16};
    iterm best_caps;
    long double best_spread = 1e300L, best_sum = 1e300L, last_spread = 5.0L, best_scale = 1.0L;
    long double x0 = 1.0L;
    const int n = given ? 5 : 6;
    const int last_pos = given ? 21 : 32;

    auto build_equations = [&] {
        mfb_network_function(absent, 4, eq.get(), *num);
        for (int i = 1; i <= 5; ++i) {
            eq[i] = eq[0];
            eq[i].select_degree(caps, i - 1);
        }
        eq[6] = *num;
    };

    for (int pos = 0; pos <= last_pos; ++pos) {
        if (given) {
            if (pos == 0) {
                absent = ref_absent;
                caps = ref_caps;
                x0 = 1.0L;
            }
            for (const hp4_given_set& gs : given_sets) {
                if (gs.pos != pos) continue;
                int i = 0;
                for (int v : gs.vars) vars[++i] = v;
                absent = set_of(gs.absent);
                caps = set_of(gs.caps);
                x0 = gs.x0;
            }
            build_equations();
        } else {
            for (const hp4_trial_set& ts : free_sets) {
                if (ts.pos != pos) continue;
                absent = set_of(ts.absent);
                caps = set_of(ts.caps);
                const iterm v = set_of({4, 6, 8, 12, 14, K == 0.0L ? 16 : ts.e_positive_feedback});
                for (int i = 1; i <= 6; ++i) vars[i] = v.code[i];
                x0 = 1.0L / 8.0L;
                build_equations();
            }
        }
        x0 *= 2.0L;

        // Start values.
        long double x[7];
        long double scale = 1.0L;
        if (given) {
            *values = *reference;
            for (int i = 1; i <= absent.count; ++i) values->e[absent.code[i]] = 0.0L;
            if (pos >= 1) {
                for (int i = 1; i <= 5; ++i) values->e[vars[i]] = x0;
                for (int k : {5, 9, 11})
                    if (values->e[k] != 0.0L) values->e[k] = x0;
            }
            const long double r = q.N[4] != 0.0L ? absl(eq[6].evaluate(*values, *tv)) / q.N[4] : 0.0L;
            scale = r != 0.0L ? powl_signed(r, 0.25L) : 0.0L;
            if (r != 0.0L)
                for (int k = 1; k <= 14; ++k) values->e[k] /= scale;
            for (int i = 1; i <= 5; ++i) x[i] = values->e[vars[i]];
        } else {
            values->clear();
            values->n = 17;
            for (int k = 1; k <= 16; ++k) values->e[k] = 1.0L;
            values->e[1] = 0.0L;
            for (int i = 1; i <= absent.count; ++i) values->e[absent.code[i]] = 0.0L;
            for (int k : {5, 9, 11})
                if (values->e[k] != 0.0L) values->e[k] = x0;
            for (int k : {7, 10, 13}) values->e[k] = 1.0L / x0;
            for (int i = 1; i <= n; ++i) x[i] = 1.0L;
            if (K != 0.0L) {
                values->e[16] = 1.0L / K;
                const long double lead = absl(eq[5].evaluate(*values, *tv));
                if (lead != 0.0L) {
                    const long double f = powl(lead, 0.25L);
                    for (int k = 1; k <= 14; ++k) values->e[k] /= f;
                }
                for (int i = 1; i <= n; ++i) x[i] = values->e[vars[i]];
            }
        }

        // Newton.
        long double e = 1.0L;
        bool singular = false;
        for (int steps = 1; (e > 1e-10L || singular) && steps < 100; ++steps) {
            for (int i = 1; i <= n; ++i) values->e[vars[i]] = x[i];
            matrixsl J;
            J.clear(n);
            vectorsl F;
            F.clear(n);
            for (int i = 1; i <= n; ++i) {
                F.e[i] = eq[i].evaluate(*values, *tv) - t[i];
                for (int j = 1; j <= n; ++j) J.e[i][j] = eq[i].derivative(*values, vars[j], *tv);
            }
            const vectorsl dx = solve(J, F);
            singular = dx.n == 0;
            if (singular) continue;
            bool reset = false;
            for (int i = 1; i <= n; ++i) {
                x[i] -= dx.e[i];
                if (x[i] <= 0.0L) {
                    x[i] = 1.0L;
                    reset = true;
                }
            }
            if (reset) continue;
            e = 0.0L;
            for (int i = 1; i <= n; ++i) e += absl(dx.e[i]);
            if (!(e < 1e-5L)) continue;
            for (int i = 1; i <= n; ++i) values->e[vars[i]] = x[i];
            long double hi = 0.0L, lo = 1e300L;
            for (int i = 1; i <= n; ++i) {
                hi = maxl(hi, x[i]);
                lo = minl(lo, x[i]);
            }
            if (!given) {
                for (int k : {5, 11, 13}) {
                    const long double v = values->e[k];
                    if (v == 0.0L) continue;
                    hi = maxl(hi, v);
                    lo = minl(lo, v);
                }
            }
            long double spread = hi / lo;
            if (values->e[9] != 0.0L || (values->e[11] != 0.0L && values->e[5] != 0.0L)) spread *= 3.0L;
            last_spread = spread;
            if (spread < best_spread) {
                best_spread = spread;
                best_sum = e;
                *best_values = *values;
                best_caps = caps;
                best_scale = scale;
            }
        }
        if (last_spread < 5.0L && e < 1e-5L) break;
    }
    if (best_sum > 1e-5L) return stage_failed;

    vectorl& v = *best_values;
    if (given) {
        for (int k = 1; k <= 14; ++k) v.e[k] *= best_scale;
    } else {
        const long double f = v.e[14];
        if (f == 0.0L) return stage_failed;
        for (int k = 1; k <= 14; ++k) v.e[k] /= f;
    }
    for (int i = 1; i < astage::elements; ++i) s.Rpres[i] = s.Cpres[i] = 0;
    for (int i = 1; i <= best_caps.count; ++i) {
        const int k = best_caps.code[i];
        const int slot = mfb_symbol_slot(k);
        s.C[slot] = v.e[k] / (rc * X);
        s.Cpres[slot] = 1;
    }
    for (int k = 1; k <= 14; ++k) {
        const int slot = mfb_symbol_slot(k);
        if (s.Cpres[slot] || v.e[k] == 0.0L) continue;
        s.R[slot] = rc / v.e[k];
        s.Rpres[slot] = 1;
    }
    if (v.e[16] != 0.0L) {
        s.R[7] = rc;
        s.R[8] = rc * v.e[15] / v.e[16];
        s.Rpres[7] = s.Rpres[8] = 1;
    }
    return stage_continue;
}
