#include "approx/precise_impedance.h"

#include "approx/gvalue_prototype.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "approx/prototype_from_k.h"
#include "approx/prototype_roots.h"
#include "approx/spectral.h"
#include "circuit/lines/exact_inputs.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/polyp_ops.h"

namespace {

polyp mirrored(polyp p)
{
    for (int i = 1; i <= p.or; i += 2) p.co[i] = p_0 - p.co[i];
    return p;
}

void drop_vanished_top(polyp& p)
{
    while (p.or > 0 && p.co[p.or].is_zero()) --p.or;
}

// p as a monic multi-precision polynomial (its leading coefficient divided out in the digits of
// the type).
polyp monic(polyp p)
{
    drop_vanished_top(p);
    const precise lead = p.co[p.or];
    if (!lead.is_one())
        for (int i = 0; i <= p.or; ++i) p.co[i] /= lead;
    return p;
}

precise squared_size_at_j(const polyp& p)
{
    const complexp v = p.evaluate(complexp(p_0, p_1));
    return v.re * v.re + v.im * v.im;
}

long double largest(const polyl& p)
{
    long double m = 0.0L;
    for (int i = 0; i <= p.or; ++i) m = std::fmax(m, std::fabs(p.co[i]));
    return m;
}

// a and b agree coefficient by coefficient to `tol` of their largest coefficient.
bool agree(const polyl& a, const polyl& b, long double tol)
{
    if (a.or != b.or) return false;
    const long double scale = std::fmax(largest(a), largest(b));
    if (!(scale > 0.0L) || !std::isfinite(scale)) return false;
    for (int i = 0; i <= a.or; ++i)
        if (!(std::fabs(a.co[i] - b.co[i]) <= tol * scale)) return false;
    return true;
}

// p(z) and p'(z) by Horner's rule. An even p (odd coefficients exactly zero, as those of every
// power D(s) D(-s) this file factors) is evaluated as P(w), w = z^2, P's coefficients p's even
// ones: p(z) = P(w), p'(z) = 2 z P'(w), in half the products.
struct newton_polynomial {
    const polyp& p;
    polyp half;  // P when p is even
    bool even;

    explicit newton_polynomial(const polyp& q) : p(q), even(q.or % 2 == 0)
    {
        for (int i = 1; i <= q.or && even; i += 2) even = q.co[i].is_zero();
        if (!even) return;
        half.or = q.or / 2;
        for (int i = 0; i <= half.or; ++i) half.co[i] = q.co[2 * i];
    }

    // The Newton step p(z) / p'(z); false where p'(z) vanishes.
    bool step(const complexp& z, complexp& out) const
    {
        const polyp& c = even ? half : p;
        const complexp x = even ? z * z : z;
        complexp value = complexp(c.co[c.or]);
        complexp slope = complexp(p_0);
        for (int m = c.or - 1; m >= 0; --m) {
            slope = slope * x + value;
            value = value * x + complexp(c.co[m]);
        }
        if (even) slope = slope * (z + z);
        if (slope.re.is_zero() && slope.im.is_zero()) return false;
        out = value / slope;
        return true;
    }
};

// Newton's iteration on p from z, until the step falls below 1e-70 of the root, or stops falling
// at the rounding level of the evaluation (near 1e-67 for the crowded poles of an elliptic design
// of order 17, 0.1 dB, edge 1.5; near 1e-35 for those of order 19, 0.1 dB, 60 dB, whose stop edge
// lies 8e-4 above the pass edge): once within 1e-30, a step not a tenth of the one before is
// taken as the last; false when its steps never fall below 1e-30 of it in 12 steps.
bool polish_root(const newton_polynomial& p, complexp& z)
{
    const precise settled(1e-70L);
    const precise floor(1e-30L);
    const precise tenth(0.1L);
    bool near = false;
    precise last = p_0;
    for (int k = 0; k < 12; ++k) {
        complexp step;
        if (!p.step(z, step)) return false;
        const precise size = abs(step);
        const precise bound = abs(z);
        if (near && !(size <= bound * floor)) break;  // wandering at the rounding level
        z -= step;
        if (near && !(size <= last * tenth)) break;  // no longer falling: the rounding level
        if (size <= bound * floor) near = true;
        if (size <= bound * settled) break;
        last = size;
    }
    return near;
}

// The left-half-plane roots of the even polynomial p, polished on p itself from starting points:
// the `known` roots, or every root of the 80-bit finder on p rounded to extended precision. A root
// of p at the origin (exactly zero low coefficients, 2m of them) gives m roots at the origin. Each
// start settles on a root of p; one on the right-hand side is replaced by its mirror image
// -conj(z) (p is even and real), and a root reached twice (the two starts of a pair beside the
// axis) is kept once. False unless `order` distinct roots result (the crowded roots of a sharp
// design can start nearer a neighbour than their own).
bool polished_left_roots(const polyp& p, int order, rootp& roots, const rootl* known = nullptr)
{
    int zeros = 0;
    while (zeros < p.or && p.co[zeros].is_zero()) ++zeros;
    if (zeros % 2 != 0 || zeros / 2 > order) return false;
    polyp reduced = p;
    reduced.shift_down(zeros);
    roots.clear();
    for (int i = 0; i < zeros / 2; ++i) roots.root[++roots.or] = complexp(p_0);
    static rootl start;
    if (known != nullptr)
        start = *known;
    else
        start = polyl(reduced).roots();
    const precise apart(1e-12L);
    const precise axis(1e-40L);
    const auto keep = [&](const complexp& z) {
        for (int k = 1; k <= roots.or; ++k)
            if (abs(z - roots.root[k]) <= abs(z) * apart) return true;
        if (roots.or + 1 >= rootp::capacity) return false;
        roots.root[++roots.or] = z;
        return true;
    };
    // p is real and even: its roots come as z, conj(z), -z, -conj(z). The starts are folded into
    // the upper left quarter, where the four starts of such a set meet (within the 80-bit
    // finder's rounding: 1e-9 of the root apart), and each is polished once; the conjugate of a
    // root off the axis is taken with it, exactly.
    static rootl folded;
    folded.clear();
    const newton_polynomial newton(reduced);
    for (int i = 1; i <= start.or; ++i) {
        const complexl s0 = start.root[i];
        if (s0.re == 0.0L && s0.im == 0.0L) continue;
        const complexl f(-std::fabs(s0.re), std::fabs(s0.im));
        bool repeated = false;
        for (int k = 1; k <= folded.or && !repeated; ++k) repeated = abs(f - folded.root[k]) <= abs(f) * 1e-9L;
        if (repeated) continue;
        folded.root[++folded.or] = f;
        complexp z(f);
        if (!polish_root(newton, z)) continue;
        if (z.re > 0.0L) z.re = p_0 - z.re;
        if (abs(z.im) <= abs(z) * axis) {
            z.im = p_0;
            if (!keep(z)) return false;
            continue;
        }
        if (z.im < 0.0L) z.im = p_0 - z.im;
        if (!keep(z) || !keep(complexp(z.re, p_0 - z.im))) return false;
    }
    return roots.or == order;
}

// Every root of p (no root at the origin) by the simultaneous iteration of Aberth and Ehrlich in
// multi-precision, from the 80-bit roots of p: each step moves every root by its Newton step
// corrected for the pull of all the others, z_i -= N_i / (1 - N_i sum_(j != i) 1 / (z_i - z_j)),
// N_i = p(z_i) / p'(z_i), which separates roots crowded closer than the 80-bit finder resolves
// (those of E E* - t N N* of a sharp elliptic design between unequal terminations: the
// reflection zeros moved off the axis beside the pass edge; from the 80-bit roots of order 15,
// 1 dB, 40 dB with the source twice the load the steps fall to 1e-56 in 15 passes). Stops when
// every step is below 1e-60 of its root, or below 1e-30 and no longer falling (the rounding level
// of the evaluation); false when neither happens in 100 passes, or the starts are not p's order.
bool simultaneous_roots(const polyp& p, std::vector<complexp>& z)
{
    const int m = p.or;
    z.clear();
    if (m < 1 || m >= rootl::capacity) return false;
    const rootl start = polyl(p).roots();
    if (start.or != m) return false;
    // Coincident starts (the 80-bit finder returns crowded roots as one: those of E E* - t N N*
    // of a narrow Hourglass 7/7 over 5 % of the top from 25 into 50 ohm) are moved apart a
    // little: the iteration needs distinct points, and separates them itself.
    const precise together(1e-15L);
    const complexp nudge(precise(1.0L + 1e-9L), precise(1e-9L));
    for (int i = 1; i <= m; ++i) {
        complexp r(start.root[i]);
        for (bool moved = true; moved;) {
            moved = false;
            for (const complexp& q : z)
                if (abs(r - q) <= abs(r) * together) moved = true;
            if (moved) r = r * nudge;
        }
        z.push_back(r);
    }
    const precise settled(1e-60L);
    const precise near(1e-30L);
    const precise tenth(0.1L);
    precise last_largest = p_1;
    std::vector<complexp> step(static_cast<std::size_t>(m));
    for (int pass = 0; pass < 100; ++pass) {
        precise largest = p_0;  // the largest step relative to its root
        for (int i = 0; i < m; ++i) {
            complexp value = complexp(p.co[m]);
            complexp slope = complexp(p_0);
            for (int k = m - 1; k >= 0; --k) {
                slope = slope * z[i] + value;
                value = value * z[i] + complexp(p.co[k]);
            }
            if (slope.re.is_zero() && slope.im.is_zero()) return false;
            const complexp newton = value / slope;
            complexp pull = complexp(p_0);
            for (int j = 0; j < m; ++j) {
                if (j == i) continue;
                const complexp d = z[i] - z[j];
                if (d.re.is_zero() && d.im.is_zero()) return false;
                pull += complexp(p_1) / d;
            }
            step[i] = newton / (complexp(p_1) - newton * pull);
            const precise size = abs(z[i]);
            if (size.is_zero()) return false;
            const precise relative = abs(step[i]) / size;
            if (relative > largest) largest = relative;
            z[i] -= step[i];
        }
        if (largest <= settled || (largest <= near && !(largest <= last_largest * tenth))) return true;
        last_largest = largest;
    }
    return false;
}

// The left-half-plane roots of the even polynomial p (none on the imaginary axis, none at the
// origin) from the simultaneous iteration: a root within 1e-40 of the real axis made real, each
// one above it taken with its exact conjugate (p is real), exactly `order` of them, else false.
bool simultaneous_left_roots(const polyp& p, int order, rootp& roots)
{
    if (p.co[0].is_zero()) return false;
    std::vector<complexp> z;
    if (!simultaneous_roots(p, z)) return false;
    roots.clear();
    const precise axis(1e-40L);
    for (complexp r : z) {
        const precise size = abs(r);
        if (!(abs(r.re) > size * axis)) return false;  // on the imaginary axis: no Hurwitz split
        if (!(r.re < 0.0L)) continue;
        if (abs(r.im) <= size * axis) r.im = p_0;
        if (r.im < 0.0L) continue;
        if (roots.or + 2 >= rootp::capacity) return false;
        roots.root[++roots.or] = r;
        if (!r.im.is_zero()) roots.root[++roots.or] = complexp(r.re, p_0 - r.im);
    }
    return roots.or == order;
}

// The monic Hurwitz factor of the even polynomial p = D(s) D(-s) (up to a constant): its
// left-half-plane roots, polished on p to the digits of the type (a high-order expansion magnifies
// what is left of their rounding by 1e30 and more), from `known` roots where the design kept them
// (the crowded poles of a sharp elliptic design, which the roots of p's 80-bit coefficients no
// longer separate), and from the 80-bit roots of p where there are none or they do not settle
// (the known poles carry the generator's rounding of the ripple factor); where neither gives
// them, all roots of p together by the simultaneous iteration. False unless they settle as a
// factor of the given order: the extraction then keeps its 80-bit values.
// `written` tells whether `out` was written (roots were found, if not as many as `order`).
bool hurwitz_factor_afresh(const polyp& p, int order, polyp& out, const rootl* known, bool& written)
{
    static rootp roots;
    written = false;
    if (!polished_left_roots(p, order, roots, known) && (known == nullptr || !polished_left_roots(p, order, roots)) &&
        !simultaneous_left_roots(p, order, roots))
        return false;
    written = true;
    polyp f;
    roots.expand(f);
    out = monic(f);
    return out.or == order;
}

// The factors found last, by what they were found from: a synthesis run asks for the same factor
// of its design once for each ladder whose values it refines, and a run again on an unchanged
// design asks for it again. The factor depends on nothing else, so the one found before is given
// back as it was found.
struct factor_memo {
    polyp power;
    int order = 0;
    std::vector<complexl> known;  // the starts given, or none
    bool with_known = false;
    bool found = false;
    bool written = false;  // `factor` holds what the factorisation wrote
    polyp factor;
};

std::vector<factor_memo>& factor_memos()
{
    static std::vector<factor_memo> memos;
    return memos;
}

bool same_power(const polyp& a, const polyp& b)
{
    if (a.or != b.or) return false;
    for (int i = 0; i <= a.or; ++i)
        if (!a.co[i].is_identical(b.co[i])) return false;
    return true;
}

bool same_starts(const factor_memo& m, const rootl* known)
{
    if (m.with_known != (known != nullptr)) return false;
    if (known == nullptr) return true;
    if (static_cast<std::size_t>(std::max(known->or, 0)) != m.known.size()) return false;
    for (int i = 1; i <= known->or; ++i) {
        const complexl& a = known->root[i];
        const complexl& b = m.known[static_cast<std::size_t>(i - 1)];
        if (!(a.re == b.re && a.im == b.im)) return false;
    }
    return true;
}

bool hurwitz_factor(const polyp& p, int order, polyp& out, const rootl* known = nullptr)
{
    std::vector<factor_memo>& memos = factor_memos();
    for (const factor_memo& m : memos)
        if (m.order == order && same_power(m.power, p) && same_starts(m, known)) {
            if (m.written) out = m.factor;
            return m.found;
        }
    factor_memo m;
    m.power = p;
    m.order = order;
    m.with_known = known != nullptr;
    if (known != nullptr)
        for (int i = 1; i <= known->or; ++i) m.known.push_back(known->root[i]);
    m.found = hurwitz_factor_afresh(p, order, m.factor, known, m.written);
    if (m.written) out = m.factor;
    // The last few: a design's E and F, and those of the design before it.
    constexpr std::size_t kept = 4;
    if (memos.size() == kept) memos.erase(memos.begin());
    memos.push_back(std::move(m));
    return memos.back().found;
}

// The Bessel denominator of order n: B_i = (2i - 1) B_(i-1) + s^2 B_(i-2) in exact integers
// (the multi-precision digits hold them to order 20 and beyond), its variable scaled so that the
// constant term is 1 with the leading one. The 80-bit generator rounds the integers above order
// 10, which moves the poles of order 20 by about 1e-12.
polyp bessel_denominator(int n)
{
    polyp older = polyp_one;
    polyp old(p_1, p_1);
    for (int i = 2; i <= n; ++i) {
        polyp next = old * precise(2 * i - 1);
        polyp raised = older;
        raised.shift_up(2);
        next += raised;
        older = old;
        old = next;
    }
    precise r;
    old.normalize_scale(r);
    return old;
}

// Z = (E + F) / (E - F), normalised as the reflection computation normalises Z: the reciprocal
// where the denominator would be of the higher order, the denominator of one order less than the
// numerator, and the numerator's constant term 1.
bool impedance_of(const polyp& e, const polyp& f, poly2p& out)
{
    polyp num = e + f;
    polyp den = e + f * p_m1;
    drop_vanished_top(num);
    drop_vanished_top(den);
    if (den.or > num.or) std::swap(num, den);
    if (num.or < 1 || den.or != num.or - 1) return false;
    const precise z0 = num.co[0];
    if (z0.is_zero()) return false;
    for (int i = 0; i <= num.or; ++i) num.co[i] /= z0;
    for (int i = 0; i <= den.or; ++i) den.co[i] /= z0;
    out.clear();
    out.num = num;
    out.den = den;
    out.val = 1;
    return true;
}

// How far the multi-precision function lies from the 80-bit one: the largest coefficient
// difference of numerator and denominator, each relative to its largest coefficient.
long double deviation(const poly2p& candidate, const poly2l& z)
{
    const polyl a(candidate.num);
    const polyl b(candidate.den);
    if (a.or != z.num.or || b.or != z.den.or) return INFINITY;
    long double d = 0.0L;
    for (const auto& [x, y] : {std::pair<const polyl*, const polyl*>{&a, &z.num}, {&b, &z.den}}) {
        const long double scale = std::fmax(largest(*x), largest(*y));
        if (!(scale > 0.0L) || !std::isfinite(scale)) return INFINITY;
        for (int i = 0; i <= x->or; ++i) d = std::fmax(d, std::fabs(x->co[i] - y->co[i]) / scale);
    }
    return d;
}

// The multi-precision function is taken for the 80-bit one where they agree far beyond what
// another branch of the reflection computation (another F, another ratio: 0.3 between the two
// candidates of an elliptic design of order 19 with the source twice the load) could give, and
// within what the 80-bit computation of a sharp high order loses (2e-5 for that design).
constexpr long double same_function = 1e-3L;
constexpr long double same_design_equal_terminations = 5e-2L;

// The design's characteristic function K = Kn / Kd in multi-precision, with the ripple factor
// squared that goes with K scaled to |K(j)| = 1: from K's kept zeros (the elliptic function) or
// from K's coefficients (Butterworth, Chebyshev I and II).
bool characteristic_function(int n, polyp& kn, polyp& kd, precise& e2)
{
    static rootl reflection;
    static rootl transmission;
    static k_translations translations;
    long double ratio = 0.0L;
    if (!ks.val || !(atten > 0.0L)) return false;
    if (itype == 6 && kept_characteristic_zeros(ks, reflection, transmission, ratio, translations)) {
        kn = precise_polynomial_of(reflection);
        kd = precise_polynomial_of(transmission);
    } else if ((itype == 2 || itype == 3) && ks.den.or == 0 && ks.num.or == n && ks.den.co[0] != 0.0L) {
        kn = polyp(ks.num);
        kd = polyp(ks.den);
    } else if (itype == 4 && ks.num.or == n && ks.den.or >= 0 && ks.den.or < n && ks.den.co[0] != 0.0L) {
        // Chebyshev II: K = s^n / D with D of lower order, the transmission zeros D's.
        kn = polyp(ks.num);
        kd = polyp(ks.den);
    } else {
        return false;
    }
    if (kn.or != n) return false;
    const precise kn2 = squared_size_at_j(kn);
    if (kn2.is_zero()) return false;
    e2 = precise(atten) * precise(atten) * squared_size_at_j(kd) / kn2;
    return true;
}

}  // namespace

namespace {

// What the multi-precision forms of Z(s) are built from.
struct design_parts {
    int n = 0;            // the prototype's order
    long double rg = 0;   // the terminations
    long double rl = 0;
    bool k_based = false;  // E from the characteristic function
    polyp e;               // E, monic
    polyp numerator;       // N, the numerator of G
    polyp kn;              // K's numerator (k_based)
};

// E and N of the current design in multi-precision; false where the design is not a low-pass
// prototype between two resistors whose power function fits the multi-precision record, or where
// E is not the design's denominator to 1e-3.
bool current_design_parts(design_parts& d)
{
    const polyl& den = gsproto_cir.den;
    const int n = den.or;
    // A low-pass prototype whose power function fits the multi-precision record.
    if (norderhi != 0 || diplex || diplex2 || n < 2 || 2 * n > polyp::max_order) return false;
    if (gsproto_cir.num.or < 0 || gsproto_cir.num.or >= n || den.co[n] == 0.0L) return false;
    d.n = n;
    d.rg = dist_terminations ? TRg : static_cast<long double>(rgvalue);
    d.rl = dist_terminations ? TRl : static_cast<long double>(rlvalue);
    if (!(d.rg > 0.0L) || !(d.rl > 0.0L) || !std::isfinite(d.rg / d.rl)) return false;
    polyl own = den;
    own /= den.co[n];

    // E and the numerator N of G: for the characteristic-function types, the Hurwitz factor of
    // Kd Kd* + e^2 Kn Kn* with N = Kd; for the others (all-pole) the design's denominator (the
    // plain Bessel one from exact integers), N a constant.
    polyp kd;
    precise e2;
    d.k_based = characteristic_function(n, d.kn, kd, e2);
    d.numerator = polyp_one;
    if (d.k_based) {
        static rootl kept_zeros;
        static rootl kept_poles;
        const bool kept = kept_prototype_roots(gsproto_cir, kept_zeros, kept_poles) && kept_poles.or == n;
        if (!hurwitz_factor(kd * mirrored(kd) + d.kn * mirrored(d.kn) * e2, n, d.e, kept ? &kept_poles : nullptr))
            return false;
        d.numerator = kd;
    } else if (gsproto_cir.num.or == 0 && itype == 1 && n >= 11) {
        d.e = monic(bessel_denominator(n));
        if (!agree(polyl(d.e), own, 1e-12L)) d.e = monic(polyp(den));
    } else if (gsproto_cir.num.or == 0) {
        d.e = monic(polyp(den));
    } else {
        return false;
    }
    return agree(polyl(d.e), own, same_function);
}

// F from the mismatch: the Hurwitz factor of E E* - t (E(0) / N(0))^2 N N*, t = 4 R / (1 + R)^2,
// monic. False without N(0) or where the factor does not settle.
bool mismatch_factor(const design_parts& d, polyp& f)
{
    if (d.numerator.co[0].is_zero()) return false;
    const precise r = precise(d.rg) / precise(d.rl);
    const precise one_plus = r + p_1;
    const precise t = p_4 * r / (one_plus * one_plus);
    const precise level = d.e.co[0] / d.numerator.co[0];
    polyp power = d.e * mirrored(d.e) + d.numerator * mirrored(d.numerator) * (p_m1 * t * level * level);
    drop_vanished_top(power);
    return hurwitz_factor(power, d.n, f);
}

}  // namespace

void forget_precise_factors()
{
    factor_memos().clear();
}

bool precise_mismatch_numerator(polyl& f)
{
    static design_parts d;
    static polyp factor;
    if (!current_design_parts(d) || !mismatch_factor(d, factor)) return false;
    f = polyl(factor);
    return f.or == d.n;
}

bool precise_prototype_impedance(const poly2l& z, poly2p& out, polyp* numerator)
{
    if (numerator != nullptr) numerator->or = -1;
    // A ladder typed as its element values ("Gvals") has its own exact E and F.
    {
        static polyp e;
        static polyp f;
        if (gvalue_precise_reflection(e, f)) {
            static poly2p ladder;
            if (!impedance_of(e, f, ladder) || !(deviation(ladder, z) <= same_function)) return false;
            out = ladder;
            return true;
        }
    }
    static design_parts d;
    if (!current_design_parts(d)) return false;
    if (numerator != nullptr) *numerator = d.numerator;
    const polyp& e = d.e;
    const bool k_based = d.k_based;
    const polyp& kn = d.kn;

    // Two candidates for F, and the one that is the 80-bit Z's. Where the reflection zeros are
    // K's (equal terminations, or an even-order design between the terminations its ripple asks):
    // Kn made monic. With E E* proportional to Kd Kd* + e^2 Kn Kn*, F F* = E E* - Kd Kd* / c (c the
    // factor of the proportion), so that |S21| = 1 at every reflection zero.
    static poly2p direct;
    long double direct_off = INFINITY;
    if (k_based && impedance_of(e, monic(kn), direct)) direct_off = deviation(direct, z);
    // Agreeing to the 80-bit rounding, it is the one (the other would cost a factorisation whose
    // double roots on the axis the finder approaches only slowly).
    if (direct_off <= 1e-12L) {
        out = direct;
        return true;
    }
    // From the mismatch.
    static poly2p mismatch;
    static polyp f;
    long double mismatch_off = INFINITY;
    if (mismatch_factor(d, f) && impedance_of(e, f, mismatch)) mismatch_off = deviation(mismatch, z);
    // Between equal terminations the two candidates are one function (t = 1): the 80-bit Z can
    // only be a rounding of it, by 1e-2 for the sharpest designs (order 20 with the even-order
    // modification, 1 dB, 40 dB), still far from any other branch.
    const long double same = d.rg == d.rl && k_based ? same_design_equal_terminations : same_function;
    if (!(std::fmin(direct_off, mismatch_off) <= same)) return false;
    out = direct_off <= mismatch_off ? direct : mismatch;
    return true;
}

namespace {

// The largest of |E|^2 - t |N|^2 - |F|^2 relative to |E|^2 over the axis from 0.05 to 20 (the band
// of a two-sided prototype lies about 1).
precise power_misfit(const polyp& e, const polyp& n, const polyp& f, const precise& t)
{
    precise worst = p_0;
    for (long double w = 0.05L; w <= 20.0L; w *= 1.0125L) {
        const complexp s(p_0, precise(w));
        const complexp ev = e.evaluate(s), nv = n.evaluate(s), fv = f.evaluate(s);
        const precise ee = ev.re * ev.re + ev.im * ev.im;
        if (!(ee > 0.0L)) return precise(1.0L);
        const precise r = abs(ee - t * (nv.re * nv.re + nv.im * nv.im) - (fv.re * fv.re + fv.im * fv.im)) / ee;
        if (r > worst) worst = r;
    }
    return worst;
}

// E and F of the rebuilt narrow band from K's numerator kn and G's denominator den between rg
// and rl, and whether they hold |E|^2 = t |N|^2 + |F|^2 (precise_narrow_band_reflection).
bool reflection_of(const polyl& kn, const polyl& den, long double rg, long double rl, polyp& e, polyp& f);

}  // namespace

bool precise_narrow_band_reflection(polyp& e, polyp& f)
{
    static polyl kn;
    if (!narrow_band_reflection_numerator(kn) || dist_terminations || diplex || diplex2) return false;
    const long double rg = rgvalue, rl = rlvalue;
    if (!(rg > 0.0L) || !(rl > 0.0L) || !std::isfinite(rg / rl)) return false;
    const polyl& den = gsproto.den;
    const int n = den.or;
    if (n < 2 || 2 * n > polyp::max_order || den.co[n] == 0.0L || kn.or != n) return false;
    // The windows and the ladders of one design ask for the pair again and again (seven times
    // a design for the narrow bands): the last pair is kept by the exact bytes of everything it
    // is made from (K's numerator, G, the terminations) and given again for the same ones.
    static std::vector<unsigned char> last_key;
    static polyp last_e, last_f;
    static bool last_ok = false;
    std::vector<unsigned char> key;
    const polyl* const made_from[] = {&kn, &den, &gsproto.num};
    for (const polyl* q : made_from) {
        append_exact(key, static_cast<long double>(q->or));
        for (int i = 0; i <= q->or; ++i) append_exact(key, q->co[i]);
    }
    append_exact(key, rg);
    append_exact(key, rl);
    if (key == last_key) {
        e = last_e;
        f = last_f;
        return last_ok;
    }
    last_key.clear();
    const bool ok = reflection_of(kn, den, rg, rl, e, f);
    last_key = std::move(key);
    last_e = e;
    last_f = f;
    last_ok = ok;
    return ok;
}

namespace {

bool reflection_of(const polyl& kn, const polyl& den, long double rg, long double rl, polyp& e, polyp& f)
{
    const int n = den.or;
    e = monic(polyp(den));
    const polyp num = polyp(gsproto.num) / precise(den.co[n]);
    const precise r = precise(rg) / precise(rl);
    const precise t = p_4 * r / ((r + p_1) * (r + p_1));
    if (rg == rl) {
        // The reflection zeros are K's; E is factored again from Kn Kn* + N N*, so that the
        // pair holds |E|^2 = |F|^2 + |N|^2 to the digits of the type (the rounded denominator
        // holds it to its own rounding, which the expansion's exact steps cannot divide out).
        // The roots start from the design's poles: the 80-bit roots of the power of order 28 do
        // not all settle apart (Chebyshev II 7/7 at 1.5/1.8 over 5 % of the top).
        f = monic(polyp(kn));
        polyp power = f * mirrored(f) + num * mirrored(num);
        drop_vanished_top(power);
        polyp factored;
        static rootl poles;
        poles = den.roots();
        if (!hurwitz_factor(power, n, factored, &poles) || !agree(polyl(factored), polyl(e), 1e-9L)) return false;
        e = factored;
    } else {
        polyp power = e * mirrored(e) + num * mirrored(num) * (p_m1 * t);
        drop_vanished_top(power);
        if (!hurwitz_factor(power, n, f)) return false;
    }
    return power_misfit(e, num, f, t) <= 1e-9L;
}

}  // namespace

bool precise_narrow_band_impedance(const poly2l& z, poly2p& out)
{
    static polyp e;
    static polyp f;
    if (!precise_narrow_band_reflection(e, f)) return false;
    // Of the two signs of F the one whose Z is `z`.
    static poly2p candidate;
    for (const precise sign : {p_1, p_m1}) {
        if (!impedance_of(e, f * sign, candidate)) continue;
        if (deviation(candidate, z) <= 1e-9L) {
            out = candidate;
            return true;
        }
    }
    return false;
}

bool precise_axis_zero(const polyp& numerator, long double w, precise& out)
{
    if (numerator.or < 2 || !(w > 0.0L) || !std::isfinite(w)) return false;
    const newton_polynomial newton(numerator);
    // Only an even N has its zeros on the axis as pairs +-jw; on the axis p(jy) is real and
    // p'(jy) imaginary, so every step stays on it.
    if (!newton.even) return false;
    complexp z(p_0, precise(w));
    if (!polish_root(newton, z)) return false;
    const precise y = abs(z.im);
    // The nearest zero of N, not a neighbour: the 80-bit one is within the rounding of the
    // coefficients it was found from.
    if (!(abs(y - precise(w)) <= precise(w) * precise(1e-9L))) return false;
    out = y;
    return true;
}
