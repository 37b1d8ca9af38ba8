// The transfer function H(s) of an active circuit from its element values, for the circuits the
// response formulas cover (cascade and parallel forms of biquad, first-order, all-pass and gain
// stages with ideal op-amps).
//
// A stage's formula sees the frequency only through its element table (each position's
// admittance G + sC), so it can be evaluated at any complex s. Each stage's function is rational
// of low order: it is recovered exactly from values on a circle about the design frequency (of
// radius 1.37 w0, off the circle on which maximally flat stages have their poles), of the lowest
// order (0 to 4) whose rational interpolant reproduces further points to 1e-11, and the stages
// are then combined as the formulas combine them, in rational arithmetic.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "active/records.h"
#include "active/response.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/linear.h"
#include "numeric/poly2.h"

namespace {

constexpr int max_stage_order = 4;

// The element table of stage k at the complex frequency s, by fill_stage_elements' rules.
void fill_stage_elements_at(const Actcir& a, int k, complexl s, stage_elements& t)
{
    const astage& st = a.stages[k];
    t.gshort = st.rcon1 != 0.0L ? 1e10L / st.rcon1 : 1e10L;
    std::memset(static_cast<void*>(t.Y), 0, sizeof t.Y);
    for (int i = 0; i < astage::elements; ++i) {
        if (!st.Rpres[i] && !st.Cpres[i]) continue;
        complexl y;
        if (st.Cpres[i]) y = s * st.C[i];
        if (st.Rpres[i]) y = st.R[i] == 0.0L ? complexl(t.gshort) : y + complexl(1.0L / st.R[i]);
        t.Y[i] = y;
    }
}

// N(x)/D(x) of orders m, n at x from coefficients (constant first).
complexl rational_at(const complexl* b, int m, const complexl* a, int n, complexl x)
{
    complexl num, den;
    for (int i = m; i >= 0; --i) num = num * x + b[i];
    for (int i = n; i >= 0; --i) den = den * x + a[i];
    return num / den;
}

// The function f of order at most `max_order` in s / r: the lowest order d whose interpolant
// through 2d + 1 points of the circle |s| = r (denominator's constant term 1) reproduces f at
// four further points; false when no order up to the limit does. Coefficients are in s.
template <class F>
bool recover_rational(F f, long double r, poly2l& out)
{
    constexpr int probes = 4;
    for (int d = 0; d <= max_stage_order; ++d) {
        const int unknowns = 2 * d + 1;  // b0..bd, a1..ad
        matrixscl M;
        M.clear(unknowns);
        complexl rhs[2 * max_stage_order + 1];
        complexl x[2 * max_stage_order + 1];
        for (int i = 0; i < unknowns; ++i) {
            // Points spread over the circle, off the axes (no point on the jw axis, where a
            // lossless stage may have a pole).
            const long double theta = pi * (0.3L + 1.4L * i / static_cast<long double>(unknowns));
            x[i] = complexl(std::cos(theta), std::sin(theta));
            rhs[i] = f(x[i] * r);
            // b0 + b1 x + ... + bd x^d - f (a1 x + ... + ad x^d) = f
            complexl p(c_1);
            for (int j = 0; j <= d; ++j) {
                M(i + 1, j + 1) = p;
                if (j >= 1) M(i + 1, d + 1 + j) = complexl(c_0) - rhs[i] * p;
                p = p * x[i];
            }
        }
        if (!M.invert()) continue;
        complexl b[max_stage_order + 1], a[max_stage_order + 1];
        for (int j = 0; j <= d; ++j) {
            complexl v;
            for (int i = 0; i < unknowns; ++i) v += M(j + 1, i + 1) * rhs[i];
            b[j] = v;
        }
        a[0] = complexl(c_1);
        for (int j = 1; j <= d; ++j) {
            complexl v;
            for (int i = 0; i < unknowns; ++i) v += M(d + 1 + j, i + 1) * rhs[i];
            a[j] = v;
        }
        bool reproduces = true;
        for (int q = 0; q < probes && reproduces; ++q) {
            const long double theta = pi * (0.41L + 0.33L * q);
            const complexl xq(std::cos(theta), std::sin(theta));
            const complexl want = f(xq * r);
            const complexl got = rational_at(b, d, a, d, xq);
            reproduces = abs(got - want) <= 1e-11L * std::max(abs(want), c_1 * 1e-300L);
        }
        if (!reproduces) continue;
        // Real coefficients in s: x = s / r. On the unit circle in x every coefficient weighs
        // alike: one below 1e-13 of the largest of its polynomial is the rounding of a zero one.
        auto clean = [](complexl* c, int n) {
            long double big = c_0;
            for (int j = 0; j <= n; ++j) big = std::max(big, abs(c[j]));
            for (int j = 0; j <= n; ++j)
                if (abs(c[j]) <= 1e-13L * big) c[j] = complexl(c_0);
        };
        clean(b, d);
        clean(a, d);
        polyl num, den;
        num.or = den.or = d;
        long double scale = c_1;
        for (int j = 0; j <= d; ++j) {
            num.co[j] = b[j].re / scale;
            den.co[j] = a[j].re / scale;
            scale *= r;
        }
        // Leading coefficients that the cleaning zeroed go (the order drops); no scaling.
        while (num.or > 0 && num.co[num.or] == c_0) --num.or;
        while (den.or > 0 && den.co[den.or] == c_0) --den.or;
        out = poly2l(num, den);
        out.val = 1;
        return true;
    }
    return false;
}

// Products and sums of the stages' functions in plain polynomial arithmetic (the rational type's
// operators take shortcuts for operands that match up to a factor).
struct rational {
    polyl num, den;
};

rational constant_rational(long double c)
{
    rational r;
    r.num.or = r.den.or = 0;
    r.num.co[0] = c;
    r.den.co[0] = c_1;
    return r;
}

rational times(const rational& a, const rational& b)
{
    rational r = a;
    r.num *= b.num;
    r.den *= b.den;
    return r;
}

rational plus(const rational& a, const rational& b)
{
    polyl x = a.num, y = b.num;
    x *= b.den;
    y *= a.den;
    x += y;
    rational r;
    r.num = x;
    r.den = a.den;
    r.den *= b.den;
    return r;
}

rational of(const poly2l& f) { return {f.num, f.den}; }

poly2l to_function(const rational& r)
{
    poly2l f;
    f.num = r.num;
    f.den = r.den;
    f.normalize();
    // The sum of the parallel form carries every other section's denominator in each term:
    // the common factors that the sum leaves over are divided out.
    if (f.num.or <= 40 && f.den.or <= 40) f.cancel_common_roots(1e-9);
    f.val = 1;
    return f;
}

}  // namespace

const char* Actcir::transfer_function_refusal() const
{
    if (nbiq < 1 || nbiq > max_stage - 1) return "The Circuit Has No Stages";
    if (lswitch) return "A Switched-Capacitor Circuit Is Sampled: the Discrete Function Window Shows Only the Design's G(z)";
    if (LAmp) return "Its Op-Amp Models Are Not Part of the Stage Formulas";
    if (Atype == 7) return "A Leap Frog Ladder Has No Stage Formulas of Its Own";
    if (lfdnr) return "A GIC Ladder Has No Stage Formulas of Its Own";
    if (lcrosstub && lM) return "A Cross-Stub Realisation Has No Stage Formulas of Its Own";
    return nullptr;
}

const char* Actcir::input_impedance_refusal() const
{
    if (nbiq < 1 || nbiq > max_stage - 1) return "The Circuit Has No Stages";
    if (lswitch) return "A Switched-Capacitor Input Has No Impedance in s";
    if (lfdnr) return "The GIC Ladder's Analysis Gives No Input Impedance";
    return nullptr;
}

namespace {

constexpr int max_fit_order = 20;

// (x - 1)^k (x + 1)^(d - k), constant first.
polyl mapped_power(int k, int d)
{
    polyl p;
    p.or = 0;
    p.co[0] = c_1;
    for (int i = 0; i < d; ++i) {
        polyl f;
        f.or = 1;
        f.co[0] = i < k ? -c_1 : c_1;
        f.co[1] = c_1;
        p *= f;
    }
    return p;
}

}  // namespace

// The imaginary axis s = j w is the unit circle of w = (s - r) / (s + r) (s = j r cot(theta/2)
// at w = exp(j theta)), and H of order d in s is of order d in w: its interpolant through 2d + 1
// points spread evenly round the circle (the response at negative frequencies the conjugate of
// that at positive ones) is as well conditioned as the stage recovery's above. It is checked at
// eight further points of the circle to 1e-9 of the largest value, then turned back into s.
poly2l Actcir::fitted_transfer_function(const char** why) const
{
    poly2l H(c_1);
    H.val = 0;
    const char* reason = nullptr;
    auto done = [&](const char* text) {
        if (why != nullptr) *why = text;
        return H;
    };
    if (lswitch) return done("A Switched-Capacitor Circuit Is Sampled: the Discrete Function Window Shows Only the Design's G(z)");
    if (nbiq < 1 || nbiq > max_stage - 1) return done("The Circuit Has No Stages");
    // The nodal set-up writes into the circuit it runs on: a copy of its own.
    auto work = std::make_unique<Actcir>(*this);
    const long double w0 = param.cutfr > 0 ? static_cast<long double>(param.cutfr) : c_1;
    const long double r = 1.37L * w0;
    bool ok = true;
    auto at_axis = [&](long double w) {
        bool valid = true;
        const complexl h = work->response_at(std::fabs(w), &valid);
        ok = ok && valid && std::isfinite(h.re) && std::isfinite(h.im);
        return w < c_0 ? conj(h) : h;
    };
    auto at_angle = [&](long double theta) { return at_axis(r * std::cos(theta / c_2) / std::sin(theta / c_2)); };
    auto M = std::make_unique<matrixcl>();
    auto rhs = std::make_unique<vectorcl>();
    for (int d = 1; d <= max_fit_order; ++d) {
        const int unknowns = 2 * d + 1;  // b0..bd, a1..ad
        M->clear(unknowns);
        rhs->clear();
        rhs->n = unknowns;
        long double big = c_0;
        for (int i = 0; i < unknowns; ++i) {
            const long double theta = c_2 * pi * (i + 0.5L) / unknowns;
            const complexl x(std::cos(theta), std::sin(theta));
            const complexl f = at_angle(theta);
            big = std::max(big, abs(f));
            (*rhs)[i + 1] = f;
            complexl p(c_1);
            for (int j = 0; j <= d; ++j) {
                (*M)(i + 1, j + 1) = p;
                if (j >= 1) (*M)(i + 1, d + 1 + j) = complexl(c_0) - f * p;
                p = p * x;
            }
        }
        if (!ok) return done("Its Nodal Analysis Gives No Result at Some Frequency");
        const vectorcl v = solve(*M, *rhs);
        if (!v.valid) continue;
        complexl b[max_fit_order + 1], a[max_fit_order + 1];
        for (int j = 0; j <= d; ++j) b[j] = v[j + 1];
        a[0] = complexl(c_1);
        for (int j = 1; j <= d; ++j) a[j] = v[d + 1 + j];
        bool reproduces = true;
        for (int q = 0; q < 8 && reproduces; ++q) {
            const long double theta = c_2 * pi * (q + 0.27L) / 8;
            const complexl xq(std::cos(theta), std::sin(theta));
            reproduces = abs(rational_at(b, d, a, d, xq) - at_angle(theta)) <= 1e-9L * big;
        }
        if (!ok) return done("Its Nodal Analysis Gives No Result at Some Frequency");
        if (!reproduces) continue;
        // Back to s: N(s) = sum b_k (x - 1)^k (x + 1)^(d - k), x = s / r, and D likewise.
        polyl num, den;
        num.or = den.or = d;
        for (int j = 0; j <= d; ++j) num.co[j] = den.co[j] = c_0;
        long double imaginary = c_0, size = c_0;
        for (int k = 0; k <= d; ++k) {
            const polyl p = mapped_power(k, d);
            for (int j = 0; j <= d; ++j) {
                num.co[j] += b[k].re * p.co[j];
                den.co[j] += a[k].re * p.co[j];
            }
            imaginary = std::max({imaginary, absl(b[k].im), absl(a[k].im)});
            size = std::max({size, abs(b[k]), abs(a[k])});
        }
        if (imaginary > 1e-9L * size) continue;
        long double scale = c_1;
        for (int j = 0; j <= d; ++j) {
            num.co[j] /= scale;
            den.co[j] /= scale;
            scale *= r;
        }
        long double top = c_0;
        for (int j = 0; j <= d; ++j) top = std::max(top, absl(num.co[j]) * std::pow(r, static_cast<long double>(j)));
        while (num.or > 0 && absl(num.co[num.or]) * std::pow(r, static_cast<long double>(num.or)) <= 1e-13L * top)
            --num.or;
        poly2l f(num, den);
        f.normalize();
        // The check over the response's band, on the axis itself.
        long double peak = c_0, worst = c_0;
        for (int i = 0; i <= 200; ++i) {
            const long double w = w0 * std::pow(10.0L, -c_2 + 4.0L * i / 200);
            const complexl h = at_axis(w);
            const complexl g = f.num.evaluate(complexl(c_0, w)) / f.den.evaluate(complexl(c_0, w));
            peak = std::max(peak, abs(h));
            worst = std::max(worst, abs(g - h));
        }
        if (!ok) return done("Its Nodal Analysis Gives No Result at Some Frequency");
        if (!(worst <= 1e-6L * peak)) continue;
        f.param = param;
        f.val = 1;
        H = f;
        return done(reason);
    }
    return done("Its Response Fits No Rational Function of Order 20 or Less");
}

namespace {

// Stage k's charge-transfer function in z, recovered exactly (its table's values are linear in z).
bool switched_stage_function(const Actcir& a, int k, poly2l& f)
{
    return recover_rational(
        [&](complexl z) {
            stage_elements t;
            fill_switched_stage_elements(a, k, z, t);
            return stage_response(a, k, t, a.nVout);
        },
        1.37L, f);
}

// The parallel form's G(z) as one section, composed as its response composes it: the stage
// outputs weighted into the summing node (a weight's charge transfer is linear in z: its values
// at z = 0 and 1 fix it), then the summing stage's constant factor, or the node's voltage
// without one.
std::vector<poly2l> parallel_z_transfer(const Actcir& a, const char*& reason)
{
    std::vector<poly2l> out;
    const int n = a.nbiq;
    if (a.nVout <= n) {
        poly2l f;
        if (!switched_stage_function(a, a.nVout, f)) {
            reason = "A Stage's Charge Transfer Is Not a Causal Section of Order 2";
            return out;
        }
        out.push_back(f);
        return out;
    }
    const astage& s0 = a.stages[0];
    if (s0.Rpres[0]) {
        reason = "The Parallel Form's Input Branch Is Not a Charge Transfer";
        return out;
    }
    rational p = constant_rational(s0.Cpres[0] ? s0.C[0] : c_0);
    rational total = p;
    for (int k = 1; k <= n; ++k) {
        stage_elements at0, at1;
        fill_switched_stage_elements(a, k, complexl(c_0), at0);
        fill_switched_stage_elements(a, k, complexl(c_1), at1);
        complexl w0, w1;
        if (!summing_weight(a.stages[k], at0, w0) || !summing_weight(a.stages[k], at1, w1)) continue;
        rational w = constant_rational(w0.re);
        w.num.or = 1;
        w.num.co[1] = w1.re - w0.re;
        poly2l f;
        if (!switched_stage_function(a, k, f)) {
            reason = "A Stage's Charge Transfer Is Not a Causal Section of Order 2";
            return out;
        }
        f.normalize();
        p = plus(p, times(of(f), w));
        total = plus(total, w);
    }
    rational g;
    if (a.addsum) {
        const complexl factor = summing_stage_output(a, a.stages[n + 1], complexl(c_1), n);
        g = times(p, constant_rational(factor.re));
    } else {
        g = p;
        g.num *= total.den;
        g.den *= total.num;
    }
    poly2l h = to_function(g);
    while (h.num.or > 0 && h.num.co[h.num.or] == c_0) --h.num.or;
    if (h.num.or > h.den.or || h.den.co[h.den.or] == c_0) {
        reason = "The Parallel Form's G(z) Is Not Causal";
        return out;
    }
    out.push_back(h);
    return out;
}

}  // namespace

std::vector<poly2l> Actcir::z_transfer_sections(const char** why) const
{
    std::vector<poly2l> sections;
    const char* reason = nullptr;
    if (!lswitch) reason = "Only a Switched-Capacitor Circuit Has a Sampled Transfer Function";
    else if (nbiq < 1 || nbiq > max_stage - 1 || nVout < 1) reason = "The Circuit Has No Stages";
    else if (!casc) {
        sections = parallel_z_transfer(*this, reason);
        if (why != nullptr) *why = reason;
        return sections;
    } else if (nVout > nbiq) reason = "The Circuit Has No Stages";
    if (reason == nullptr) {
        // The poles lie inside the unit circle, and a charge transfer's zeros on or near it.
        for (int k = 1; k <= nVout; ++k) {
            poly2l f;
            const bool found = switched_stage_function(*this, k, f);
            if (!found || f.num.or > 2 || f.den.or > 2 || f.num.or > f.den.or) {
                reason = "A Stage's Charge Transfer Is Not a Causal Section of Order 2";
                sections.clear();
                break;
            }
            sections.push_back(f);
        }
    }
    if (why != nullptr) *why = reason;
    return sections;
}

poly2l Actcir::transfer_function() const
{
    poly2l H(c_1);
    H.val = 0;
    const int n = nbiq;
    if (transfer_function_refusal() != nullptr) return H;
    // The circle lies off the design frequency, on which the poles of maximally flat stages
    // sit.
    const long double r = 1.37L * (param.cutfr > 0 ? static_cast<long double>(param.cutfr) : c_1);
    auto stage_function = [&](int k, poly2l& out) {
        return recover_rational(
            [&](complexl s) {
                stage_elements t;
                fill_stage_elements_at(*this, k, s, t);
                return stage_response(*this, k, t, nVout);
            },
            r, out);
    };
    if (casc) {
        if (nVout > max_stage || nVout < 1) return H;
        rational P = constant_rational(c_1);
        for (int k = nVout; k >= 1; --k) {
            poly2l f;
            if (!stage_function(k, f)) return H;
            P = times(P, of(f));
        }
        return to_function(P);
    }
    if (nVout <= n) {
        if (nVout < 1) return H;
        poly2l f;
        if (!stage_function(nVout, f)) return H;
        return to_function(of(f));
    }
    // The parallel form: the weighted sum at the summing node, as parallel_response forms it.
    // Sections of one pole pair (a band pass split into two stages) share their denominator:
    // terms are gathered by denominator, so that the sum keeps each pole once.
    auto admittance = [](const astage& s, int i) {
        rational r = constant_rational(s.R[i] != 0.0L ? c_1 / s.R[i] : c_0);
        if (s.Cpres[i]) {
            r.num.or = 1;
            r.num.co[1] = s.C[i];
        }
        return r;
    };
    auto same_denominator = [](const polyl& a, const polyl& b) {
        if (a.or != b.or) return false;
        for (int i = 0; i <= a.or; ++i)
            if (absl(a.co[i] - b.co[i]) > 1e-12L * std::max(absl(a.co[i]), absl(b.co[i]))) return false;
        return true;
    };
    const astage& s0 = stages[0];
    rational direct = constant_rational(c_0);  // the input branch's weight: a polynomial
    if (s0.Rpres[0]) direct = admittance(s0, 0);
    else if (s0.Cpres[0]) direct = constant_rational(s0.C[0]);
    rational total = direct;
    std::vector<rational> groups;
    for (int k = 1; k <= n; ++k) {
        const astage& s = stages[k];
        rational w;
        if (s.Rpres[0]) w = s.R[0] == 0.0L ? constant_rational(s.rcon1 != 0.0L ? 1e10L / s.rcon1 : 1e10L) : admittance(s, 0);
        else if (s.Cpres[0]) w = constant_rational(s.C[0]);
        else continue;
        poly2l f;
        if (!stage_function(k, f)) return H;
        f.normalize();
        rational term = times(of(f), w);
        bool joined = false;
        for (rational& g : groups)
            if (same_denominator(g.den, term.den)) {
                g.num += term.num;
                joined = true;
                break;
            }
        if (!joined) groups.push_back(term);
        total = plus(total, w);
    }
    rational p = direct;
    for (const rational& g : groups) p = plus(p, g);
    // p / total: the node voltage.
    rational node = p;
    node.num *= total.den;
    node.den *= total.num;
    if (!addsum) return to_function(node);
    // The summing stage: its formula on the sum, a function of the sum alone.
    const astage& out = stages[n + 1];
    const bool non_inverting = out.type == stage_first_order;
    long double factor = c_1;
    if (!non_inverting) {
        const long double g = out.R[2] != 0.0L ? c_1 / out.R[2] : c_0;
        if (g == c_0) return H;
        factor = -c_1 / g;
        // The inverting sum takes p itself, not the node voltage.
        return to_function(times(p, constant_rational(factor)));
    }
    long double g = out.Rpres[2] && out.R[2] != 0.0L ? c_1 / out.R[2] : c_0;
    for (int k = 0; k <= n; ++k)
        if (stages[k].Rpres[0] && stages[k].R[0] != 0.0L) g += c_1 / stages[k].R[0];
    if (g != c_0) factor /= g;
    if (out.Rpres[4] && out.R[4] != 0.0L) {
        const long double g3 = out.R[3] != 0.0L ? c_1 / out.R[3] : c_0;
        factor *= (g3 + c_1 / out.R[4]) / (c_1 / out.R[4]);
    }
    return to_function(times(p, constant_rational(factor)));
}
