#pragma once
// The root finder of real polynomials, written once for the extended (polyl -> rootl) and the
// multi-precision (polyp -> rootp) kinds.
//
// Two layers:
//   - the iteration core: Newton from a short list of fixed start points, a derivative-free
//     rectangle search when Newton fails, conjugate pairing and deflation by the real linear or
//     quadratic factor, closed forms for the last one or two roots;
//   - the front end: exact zero roots and vanishing leading coefficients removed, optional
//     conditioning of negligible coefficients, closed forms for orders 1 and 2, scale
//     normalisation, reduction of even polynomials to polynomials in s^2, and the undoing of
//     the reductions and the scaling.
//
// A traits class supplies the number types, the constants (which differ by many orders of
// magnitude between the kinds) and the few steps the two kinds do differently (the snapping of
// roots to the axes, the closed-form quadratics). Both kinds give root sets with the same
// three properties: real roots have an imaginary part of exactly 0, a complex root has its exact
// conjugate in an adjacent slot, and zero roots are exact and placed after all others.
//
// The cores keep function-static work polynomials: they are not re-entrant.

#include <algorithm>
#include <cmath>

namespace root_kernel {

// ---------------------------------------------------------------------------------------------
// Small generic helpers

template <class Tr>
bool is_zero(const typename Tr::real& x)
{
    return Tr::is_zero(x);
}

template <class Tr>
bool both_parts_zero(const typename Tr::complex& z)
{
    return is_zero<Tr>(z.re) && is_zero<Tr>(z.im);
}

template <class Tr>
bool same_parts(const typename Tr::complex& a, const typename Tr::complex& b)
{
    return a.re == b.re && a.im == b.im;
}

// |Re z| + |Im z|: the size of a polynomial value that the searches minimise.
template <class Tr>
typename Tr::real sum_of_parts(const typename Tr::complex& z)
{
    return Tr::absr(z.re) + Tr::absr(z.im);
}

// Value of p at z by accumulated powers: w = 1, sum = c0, then w = w z and sum += c_i w. A kind
// may supply its own loop with the same operations in the same order (the extended one works on
// the parts directly).
template <class Tr>
typename Tr::complex accumulate(const typename Tr::poly& p, const typename Tr::complex& z)
{
    if constexpr (requires { Tr::accumulate_parts(p, z); }) return Tr::accumulate_parts(p, z);
    using C = typename Tr::complex;
    C w = Tr::cx(Tr::one(), Tr::zero());
    C sum = Tr::cx(p.co[0], Tr::zero());
    for (int i = 1; i <= p.or; ++i) {
        w = w * z;
        sum += Tr::times(p.co[i], w);
    }
    return sum;
}

// ---------------------------------------------------------------------------------------------
// The rectangle search step, shared by both kinds.
//
// Corners 1..4 are lower left, lower right, upper right and upper left. With Z the best corner,
// H its horizontal partner (same imaginary part) and V its vertical partner (same real part), the
// rectangle moves across Z and its sides are divided by f: the far corner R = Z + (Z - H, Z - V)/f
// takes Z's label, the old Z the diagonal label, and the partners' labels get (Re Z, Im R) and
// (Re R, Im Z). Every label keeps its position. A corner outside 1..4 changes nothing.
template <class C, class F>
void search_step(int k, C* corner, const F& f)
{
    static constexpr int horizontal[5] = {0, 2, 1, 4, 3};
    static constexpr int vertical[5] = {0, 4, 3, 2, 1};
    static constexpr int diagonal[5] = {0, 3, 4, 1, 2};
    if (k < 1 || k > 4) return;
    const C z = corner[k];
    const C h = corner[horizontal[k]];
    const C v = corner[vertical[k]];
    C far = z;
    far.re = z.re + (z.re - h.re) / f;
    far.im = z.im + (z.im - v.im) / f;
    corner[diagonal[k]] = z;
    C hp = z;
    hp.im = far.im;
    corner[horizontal[k]] = hp;
    C vp = far;
    vp.im = z.im;
    corner[vertical[k]] = vp;
    corner[k] = far;
}

// ---------------------------------------------------------------------------------------------
// Iteration core

// P(z) and P'(z) (d holding P's derivative) by accumulated powers: w = 1, P = c0, P' = d0, then
// for i = 1..order: w = w z, P' += d_i w while i is within d's order, P += c_i w.
template <class Tr>
void value_and_slope(const typename Tr::poly& p, const typename Tr::poly& d,
                     const typename Tr::complex& z, typename Tr::complex& value,
                     typename Tr::complex& slope)
{
    if constexpr (requires { Tr::value_and_slope_parts(p, d, z, value, slope); }) {
        Tr::value_and_slope_parts(p, d, z, value, slope);
    } else {
        using C = typename Tr::complex;
        C w = Tr::cx(Tr::one(), Tr::zero());
        value = Tr::cx(p.co[0], Tr::zero());
        slope = Tr::cx(d.co[0], Tr::zero());
        for (int i = 1; i <= p.or; ++i) {
            w = w * z;
            if (i <= d.or) slope += Tr::times(d.co[i], w);
            value += Tr::times(p.co[i], w);
        }
    }
}

// The Newton step P / P' (P' is never zero here). A kind may supply a quicker division with the
// same result.
template <class Tr>
typename Tr::complex newton_step(const typename Tr::complex& value,
                                 const typename Tr::complex& slope)
{
    if constexpr (requires { Tr::newton_step(value, slope); })
        return Tr::newton_step(value, slope);
    else
        return value / slope;
}

// Newton steps taken after the value first reached the rounding level of its evaluation (the
// kinds that bound it): the first brings a point that was near the level into it, the others
// give the best-point choice a few points in the rounding noise to choose from, as the 40 steps
// did. Measured against roots computed at 60 digits from the same coefficients (Butterworth,
// Chebyshev I and Bessel polynomials of orders 3 to 30: the 44 cases of
// tests/numeric/root_accuracy_table.inc and 112 more), the roots are on average as accurate as
// with the 40 steps and the search (geometric mean of the error ratios 0.93 and 0.80), and none
// loses a digit (the worst ratio 9.2, an order-15 Chebyshev I root at 1.5e-16); with two steps
// one did.
inline constexpr int steps_after_rounding_level = 8;

// Start points of the Newton phase, used in this order for the rest of one call.
enum class start_point { minus_one, minus_1_1234, half_diagonal };

template <class Tr>
typename Tr::complex start_value(start_point s)
{
    switch (s) {
    case start_point::minus_one:
        return Tr::cx(Tr::from_ld(-1.0L), Tr::zero());
    case start_point::minus_1_1234:
        return Tr::cx(Tr::from_ld(-1.1234L), Tr::zero());
    default:
        return Tr::cx(Tr::from_ld(-0.5L), Tr::from_ld(0.5L));
    }
}

// Derivative coefficients (i + 1) c_(i+1), order one less.
template <class Tr>
void derivative_into(const typename Tr::poly& p, typename Tr::poly& d)
{
    d.or = p.or - 1;
    for (int i = 0; i <= d.or; ++i) d.co[i] = Tr::times_int(i + 1, p.co[i + 1]);
}

// The rectangle search on the scaled copy q(s) = p(r s)/r^n: five passes with the shrink factors
// 1.65 .. 1.05 at most, each from the same start square. Returns the chosen point (unscaled) and
// the value of the last pass.
template <class Tr>
void rectangle_search(const typename Tr::poly& p, typename Tr::poly& q,
                      typename Tr::complex& point, typename Tr::real& last_value)
{
    using C = typename Tr::complex;
    using R = typename Tr::real;
    R r = Tr::one();
    q = Tr::normalized_scale(p, r);
    const auto tolerance = Tr::search_tolerance(p.or);
    constexpr int max_candidates = 20;
    C candidate_point[max_candidates];
    R candidate_value[max_candidates];
    int candidates = 0;
    auto f = Tr::first_shrink_factor();
    for (;;) {
        const long double fl = Tr::factor_as_ld(f);
        const int sweeps = static_cast<int>(std::trunc(18.0L / std::log10(fl)));
        C corner[5];
        corner[0] = Tr::cx(Tr::zero(), Tr::zero());
        corner[1] = Tr::cx(Tr::from_ld(-0.3L), Tr::from_ld(-0.3L));
        corner[2] = Tr::cx(Tr::from_ld(0.3L), Tr::from_ld(-0.3L));
        corner[3] = Tr::cx(Tr::from_ld(0.3L), Tr::from_ld(0.3L));
        corner[4] = Tr::cx(Tr::from_ld(-0.3L), Tr::from_ld(0.3L));
        R best = Tr::sweep_start();
        for (int sweep = 0; sweep <= sweeps; ++sweep) {
            best = Tr::sweep_start();
            int best_corner = 1;
            for (int k = 1; k <= 4; ++k) {
                const R v = sum_of_parts<Tr>(accumulate<Tr>(q, corner[k]));
                if (v < best) {
                    best = v;
                    best_corner = k;
                }
            }
            search_step(best_corner, corner, f);
        }
        if (candidates < max_candidates) {
            candidate_point[candidates] = corner[1];
            candidate_value[candidates] = best;
            ++candidates;
        }
        last_value = best;
        if (best <= tolerance) break;
        Tr::lower_shrink_factor(f);
        if (!(Tr::factor_as_ld(f) > 1.01L)) break;
    }
    int chosen = candidates - 1;
    if (Tr::factor_as_ld(f) < 1.0L) {
        // Every pass ran without reaching the tolerance: the best pass wins.
        R lowest = Tr::from_ld(1e300L);
        for (int i = 0; i < candidates; ++i) {
            if (candidate_value[i] < lowest) {
                lowest = candidate_value[i];
                chosen = i;
            }
        }
    }
    point = Tr::scale(candidate_point[chosen], r);
}

// Newton phase and, when all three start points fail, the rectangle search, for one root of p
// (of order 3 or more). d holds p's derivative; q is the work copy of the search.
template <class Tr>
typename Tr::complex find_one_root(const typename Tr::poly& p, const typename Tr::poly& d,
                                   typename Tr::poly& q, start_point& start)
{
    using C = typename Tr::complex;
    using R = typename Tr::real;
    C value = Tr::cx(Tr::one(), Tr::zero());
    C slope = Tr::cx(Tr::zero(), Tr::zero());
    R best_value = Tr::from_ld(1e300L);
    C best_point = Tr::cx(Tr::zero(), Tr::zero());
    bool first = true;
    long double coefficient_sum = 0.0L;
    if constexpr (requires { Tr::at_rounding_level(p, coefficient_sum, C{}, C{}); })
        for (int i = 0; i <= p.or; ++i) coefficient_sum += Tr::to_ld(Tr::absr(p.co[i]));
    for (;;) {
        C z = start_value<Tr>(start);
        int count = 0;
        // A kind that can bound the rounding error of its evaluation ends a run a few steps after
        // the value first fell to that level, where that level lies above the acceptance value
        // (so that the value stop and the acceptance by value could never be met), and the run
        // counts as converged: the iterate is then as close to the root as the arithmetic can
        // tell, and the rest of the 40 steps (and the rectangle search after them) would only
        // wander in the rounding noise. The best point of the run is still the one returned.
        // Where the level lies below the acceptance value nothing changes.
        bool reached_rounding_level = false;
        int steps_left = -1;  // steps still to take once the rounding level was reached
        while ((Tr::absr(value.re) > Tr::value_stop() || Tr::absr(value.im) > Tr::value_stop()) &&
               count < Tr::iteration_limit) {
            const C previous = value;
            ++count;
            value_and_slope<Tr>(p, d, z, value, slope);
            bool at_rounding_level = false;
            if constexpr (requires { Tr::at_rounding_level(p, coefficient_sum, z, value); })
                at_rounding_level = Tr::at_rounding_level(p, coefficient_sum, z, value);
            const R v = sum_of_parts<Tr>(value);
            if (v < best_value || first) {
                best_value = v;
                best_point = z;
                first = false;
            }
            if (steps_left == 0) break;
            if (same_parts<Tr>(value, previous)) {
                // Stuck: a small value ends the iteration, a large one jumps outward (unless
                // it is only rounding noise, from which the step below is the last one).
                if (!(Tr::absr(value.re) > Tr::stuck()) && !(Tr::absr(value.im) > Tr::stuck()))
                    break;
                if (!at_rounding_level) z = z + z;
            }
            if (both_parts_zero<Tr>(slope)) slope = Tr::cx(Tr::one(), Tr::one());
            z = z - newton_step<Tr>(value, slope);
            if (steps_left > 0) --steps_left;
            if (at_rounding_level && steps_left < 0) {
                steps_left = steps_after_rounding_level;
                reached_rounding_level = true;
            }
        }
        if (Tr::snap_newton_iterate) Tr::store_snap(z);
        const R v = sum_of_parts<Tr>(Tr::evaluate(p, z));
        if (v < best_value) {
            best_value = v;
            best_point = z;
        }
        const bool converged = count < Tr::iteration_limit || best_value < Tr::accept_value() ||
                               reached_rounding_level;
        if (converged && abs(slope) > Tr::derivative_floor()) return best_point;
        if (start == start_point::minus_one) {
            start = start_point::minus_1_1234;
        } else if (start == start_point::minus_1_1234) {
            start = start_point::half_diagonal;
        } else {
            C found;
            R last_value;
            rectangle_search<Tr>(p, q, found, last_value);
            return last_value < best_value ? found : best_point;
        }
    }
}

// Divides the monic p by the monic factor (order 1 or 2) in place, top down; the remainder is
// discarded. For s + a0: q(n-1) = 1 and q(k-1) = c(k) - a0 q(k). For s^2 + a1 s + a0:
// q(n-2) = 1, q(n-3) = c(n-1) - a1 and q(k) = c(k+2) - a1 q(k+1) - a0 q(k+2). Each old
// coefficient is kept aside just before its slot takes the quotient's, as long as it is needed.
template <class Tr>
void deflate(typename Tr::poly& p, const typename Tr::poly& factor)
{
    using R = typename Tr::real;
    const int n = p.or;
    if (factor.or == 1) {
        const auto& a0 = factor.co[0];
        p.or = n - 1;
        R above = p.co[n - 1];  // c(k) for the next slot k - 1
        p.co[n - 1] = Tr::one();
        for (int k = n - 1; k >= 1; --k) {
            R old = p.co[k - 1];
            p.co[k - 1] = above - a0 * p.co[k];
            above = old;
        }
        p.co[n] = Tr::zero();
        return;
    }
    const auto& a1 = factor.co[1];
    const auto& a0 = factor.co[0];
    p.or = n - 2;
    R two_above = p.co[n - 2];  // c(k + 2) for the next slot k
    R one_above = n - 3 >= 0 ? p.co[n - 3] : Tr::zero();
    p.co[n - 2] = Tr::one();
    if (n - 3 >= 0) p.co[n - 3] = p.co[n - 1] - a1;
    for (int k = n - 4; k >= 0; --k) {
        R old = p.co[k];
        p.co[k] = two_above - a1 * p.co[k + 1] - a0 * p.co[k + 2];
        two_above = one_above;
        one_above = old;
    }
    p.co[n - 1] = Tr::zero();
    p.co[n] = Tr::zero();
}

// Roots of the monic quadratic s^2 + c1 s + c0 through the complex square root of the
// discriminant, each then snapped by the kind's closing rule.
template <class Tr>
void closing_quadratic(const typename Tr::poly& p, typename Tr::complex& r1,
                       typename Tr::complex& r2)
{
    using C = typename Tr::complex;
    const auto& c1 = p.co[1];
    const auto& c0 = p.co[0];
    const C w = sqrt(Tr::cx(c1 * c1 - Tr::from_ld(4.0L) * c0, Tr::zero()));
    const C minus_c1 = Tr::cx(Tr::zero() - c1, Tr::zero());
    r1 = Tr::half(minus_c1 + w);
    r2 = Tr::half(minus_c1 - w);
    Tr::closing_snap(r1);
    Tr::closing_snap(r2);
}

// All roots of the trimmed polynomial p into r (count = the order as passed, roots written from
// the highest slot down). p is consumed: it ends as the last deflated quotient.
template <class Tr>
void find_roots_iterative(typename Tr::poly& p, typename Tr::rootset& r)
{
    using C = typename Tr::complex;
    static typename Tr::poly factor;
    static typename Tr::poly search;
    static typename Tr::poly slope;
    r.or = p.or;
    Tr::enter_core(p);
    Tr::trim(p);
    if (p.or == 0) {
        r.or = 0;
        return;
    }
    if (p.or == 1) {
        r.or = 1;
        r.root[1] = Tr::cx(Tr::zero() - p.co[0], Tr::zero());
        return;
    }
    if (p.or == 2) {
        r.or = 2;
        Tr::entry_quadratic(p, r.root[1], r.root[2]);
        return;
    }
    start_point start = start_point::minus_one;
    int e = p.or;
    while (e > 2) {
        derivative_into<Tr>(p, slope);
        C z = find_one_root<Tr>(p, slope, search, start);
        Tr::store_snap(z);
        r.root[e] = z;
        if (e == 1) return;
        factor.or = 1;
        factor.co[1] = Tr::one();
        factor.co[0] = Tr::zero() - z.re;
        --e;
        if (!Tr::is_pair(z)) {
            // Deflated as the real root Re z: stored as exactly real too. (The multi-precision
            // snap leaves imaginary parts between 1e-37 and 1e-15 of the real part, which the
            // pair test does not pair; a lone root with a non-zero imaginary part would be
            // skipped, or taken for half a pair, when the set is expanded again.)
            r.root[e + 1].im = Tr::zero();
        } else {
            r.root[e] = conj(z);
            if (e == 1) return;
            factor.or = 2;
            factor.co[2] = Tr::one();
            factor.co[1] = Tr::zero() - (z + conj(z)).re;
            factor.co[0] = (z * conj(z)).re;
            if (start == start_point::minus_one) start = start_point::half_diagonal;
            --e;
        }
        deflate<Tr>(p, factor);
    }
    p.or = e;
    Tr::trim(p);
    if (e == 1) {
        r.root[1] = Tr::cx(Tr::zero() - p.co[0], Tr::zero());
        return;
    }
    closing_quadratic<Tr>(p, r.root[1], r.root[2]);
}

// ---------------------------------------------------------------------------------------------
// Coefficient conditioning

// The coefficient magnitudes of p on the polynomial's own scale, as logarithms:
// log|c_i| + i log rho, with rho the scale of s at which the leading and the lowest non-zero
// coefficient are equally large (rho^(n-k) = |c_k / c_n|). A constant factor or a change of the
// scale of s moves every entry by the same amount, so differences between entries compare
// coefficients whatever the size of the roots. Zero coefficients get -infinity.
template <class Tr>
void balanced_log_magnitudes(const typename Tr::poly& p, long double* out)
{
    const int n = p.or;
    int k = 0;
    while (k < n && is_zero<Tr>(p.co[k])) ++k;
    const long double lead = std::log(std::fabs(Tr::to_ld(p.co[n])));
    const long double log_rho =
        k < n ? (std::log(std::fabs(Tr::to_ld(p.co[k]))) - lead) / static_cast<long double>(n - k)
              : 0.0L;
    for (int i = 0; i <= n; ++i)
        out[i] = is_zero<Tr>(p.co[i])
                     ? -HUGE_VALL
                     : std::log(std::fabs(Tr::to_ld(p.co[i]))) + static_cast<long double>(i) * log_rho;
}

// True when the conditioning below cannot change p, decided without its logarithms: the
// leading coefficient passes the first test of the leading-coefficient step, the constant term
// is non-zero and not below 1e-8 of the linear one, and the binary exponents alone place every
// non-zero coefficient, on the polynomial's scale, clearly above both cuts (by a factor of two
// beyond the uncertainty of the exponents). The exact tests then run only for polynomials with a
// coefficient near a cut, and their decisions are the same either way.
template <class Tr>
bool clearly_clean(const typename Tr::poly& p)
{
    using R = typename Tr::real;
    const int n = p.or;
    if (n < 1 || is_zero<Tr>(p.co[n]) || is_zero<Tr>(p.co[0])) return false;
    R largest = Tr::absr(p.co[0]);
    for (int i = 1; i <= n; ++i) largest = Tr::larger(largest, Tr::absr(p.co[i]));
    if (!(Tr::absr(p.co[n]) > Tr::from_ld(1e-9L) * Tr::smaller(Tr::one(), largest))) return false;
    if (Tr::absr(p.co[0]) < Tr::from_ld(1e-8L) * Tr::absr(p.co[1])) return false;
    // With 2^e_i <= |c_i| < 2^(e_i + 1), log2 of the balanced magnitude u_i = |c_i| rho^i /
    // (|c_n| rho^n), rho^n = |c_0 / c_n|, lies within 1 of m_i = e_i - (i e_n + (n - i) e_0) / n.
    constexpr int capacity = sizeof(p.co) / sizeof(p.co[0]);
    long double m[capacity];
    int e[capacity];
    for (int i = 0; i <= n; ++i) {
        if (is_zero<Tr>(p.co[i])) continue;
        const long double c = std::fabs(Tr::to_ld(p.co[i]));
        if (!(c > 0.0L) || !std::isfinite(c)) return false;
        e[i] = std::ilogb(c);
    }
    long double sum_bound = 0.0L;  // above sum sqrt(u_i)
    for (int i = 0; i <= n; ++i) {
        if (is_zero<Tr>(p.co[i])) continue;
        m[i] = static_cast<long double>(e[i]) -
               (static_cast<long double>(i) * e[n] + static_cast<long double>(n - i) * e[0]) / n;
        sum_bound += std::ldexp(1.0L, static_cast<int>(std::ceil((m[i] + 1.0L) / 2.0L)));
    }
    // log2 of the second cut 1e-8 sum, from above (log2(1e-8) = -26.5754); the first cut 1e-9
    // is 2^-29.8974.
    const long double log2_cut = -26.575L + static_cast<long double>(std::ilogb(sum_bound) + 1);
    for (int i = 0; i < n; ++i) {
        if (is_zero<Tr>(p.co[i])) continue;
        const long double low = m[i] - 1.0L;
        if (!(low >= -29.897L + 1.0L)) return false;
        if (!(low >= 1.0L) && !(low >= log2_cut + 1.0L)) return false;
    }
    return true;
}

// Negligible coefficients become exactly zero and a negligible constant term becomes exact zero
// roots. Every test is relative to the polynomial's scale: a polynomial whose roots are all
// large (or all small), or that carries a large or small constant factor, keeps its leading
// coefficient and its lower ones however small or large they are in absolute terms.
// Precondition: p has a non-zero coefficient.
template <class Tr>
void clean_small_coefficients(typename Tr::poly& p)
{
    using R = typename Tr::real;
    static long double scaled[sizeof(p.co) / sizeof(p.co[0])];
    if (Tr::keep_small()) return;
    while (p.or > 0 && is_zero<Tr>(p.co[p.or])) --p.or;
    if (clearly_clean<Tr>(p)) return;
    // Coefficients below 1e-9 of the leading one, both taken on the polynomial's scale.
    const long double cut = std::log(1e-9L);
    balanced_log_magnitudes<Tr>(p, scaled);
    for (int i = p.or - 1; i >= 0; --i)
        if (scaled[i] - scaled[p.or] < cut) p.co[i] = Tr::zero();
    // A leading coefficient left over from cancellation stands for a root far outside the others.
    // It is dropped when it is at most 1e-9 of the largest coefficient (or of 1) and the root it
    // stands for, |c_m / c_n|^(1/(n-m)) with c_m the next non-zero coefficient, lies at least
    // 1e9 times beyond the bound max |c_i / c_m|^(1/(m-i)) of the remaining roots. A polynomial
    // whose roots are all large keeps it however small it is; one without remaining non-zero
    // roots (c_n s^n + c_m s^m) keeps it too.
    const long double far = std::log(1e9L);
    while (p.or > 0) {
        R largest = Tr::absr(p.co[0]);
        for (int i = 1; i <= p.or; ++i) largest = Tr::larger(largest, Tr::absr(p.co[i]));
        if (Tr::absr(p.co[p.or]) > Tr::from_ld(1e-9L) * Tr::smaller(Tr::one(), largest)) break;
        int m = p.or - 1;
        while (m >= 0 && is_zero<Tr>(p.co[m])) --m;
        const auto log_abs = [&](int i) { return std::log(std::fabs(Tr::to_ld(p.co[i]))); };
        long double log_rest = -HUGE_VALL;
        for (int i = 0; i < m; ++i)
            if (!is_zero<Tr>(p.co[i]))
                log_rest = std::max(log_rest, (log_abs(i) - log_abs(m)) / (m - i));
        if (m < 0 || log_rest == -HUGE_VALL) break;
        const long double log_root = (log_abs(m) - log_abs(p.or)) / (p.or - m);
        if (log_root - log_rest < far) break;
        p.or = m;
    }
    int z = 0;
    while (p.or > 0 && (is_zero<Tr>(p.co[0]) ||
                        Tr::absr(p.co[0]) < Tr::from_ld(1e-8L) * Tr::absr(p.co[1]))) {
        Tr::shift_down(p, 1);
        ++z;
    }
    // On the polynomial's scale, relative to the leading coefficient: a coefficient below 1 and
    // at most 1e-8 of the sum of the square roots of all of them is negligible.
    balanced_log_magnitudes<Tr>(p, scaled);
    long double sum = 0.0L;
    for (int i = 0; i <= p.or; ++i) sum += std::exp((scaled[i] - scaled[p.or]) / 2.0L);
    const long double t = 1e-8L * sum;
    for (int i = 0; i < p.or; ++i) {
        const long double u = std::exp(scaled[i] - scaled[p.or]);
        if (!(u > t) && u < 1.0L) p.co[i] = Tr::zero();
    }
    while (p.or > 0 && is_zero<Tr>(p.co[p.or])) --p.or;
    Tr::shift_up(p, z);
}

// ---------------------------------------------------------------------------------------------
// Front end

// Roots of p into out, which the caller has cleared: vanishing leading coefficients and exact
// zero roots removed, conditioning (unless switched off), closed forms for orders 1 and 2,
// otherwise scale normalisation, even reduction, the core, and the reductions undone.
template <class Tr>
void roots(typename Tr::poly p, typename Tr::rootset& out)
{
    using C = typename Tr::complex;
    using R = typename Tr::real;
    out.or = 0;
    if (p.or < 1) return;
    while (p.or >= 1 && is_zero<Tr>(p.co[p.or])) {
        --p.or;
        if (p.or == 0) return;
    }
    int z = 0;
    const auto drop_zero_roots = [&] {
        while (p.or >= 1 && is_zero<Tr>(p.co[0])) {
            Tr::shift_down(p, 1);
            ++z;
        }
    };
    drop_zero_roots();
    if (!Tr::keep_small()) {
        clean_small_coefficients<Tr>(p);
        drop_zero_roots();
    }
    const auto append_zero_roots = [&] {
        for (int i = 1; i <= z; ++i) out.root[out.or + i] = Tr::cx(Tr::zero(), Tr::zero());
        out.or += z;
    };
    if (p.or == 0) {
        append_zero_roots();
        return;
    }
    if (p.or == 1) {
        out.or = 1;
        out.root[1] = Tr::cx(Tr::zero() - p.co[0] / p.co[1], Tr::zero());
        append_zero_roots();
        return;
    }
    if (p.or == 2) {
        out.or = 2;
        Tr::front_quadratic(p, out.root[1], out.root[2]);
        append_zero_roots();
        return;
    }
    auto& w = p;  // the received copy is the work polynomial from here on
    Tr::trim(w);
    R sum = Tr::absr(w.co[0]);
    for (int i = 1; i <= w.or; ++i) sum = sum + Tr::absr(w.co[i]);
    R r = Tr::one();
    if (Tr::absr(sum) > Tr::scale_threshold()) {
        Tr::normalize_scale(w, r);
        sum = Tr::modulus_at_one(w);
    }
    if (is_zero<Tr>(sum)) sum = Tr::one();
    if (w.or == 0) {
        append_zero_roots();
        return;
    }
    int halvings = 0;
    for (;;) {
        if (w.or <= 0 || w.or % 2 != 0) break;
        bool even = true;
        for (int i = 1; i < w.or; i += 2)
            if (!(Tr::absr(w.co[i]) < Tr::even_threshold() * sum)) even = false;
        if (!even) break;
        for (int i = 0; i <= w.or; i += 2) w.co[i / 2] = w.co[i];
        w.or /= 2;
        ++halvings;
    }
    find_roots_iterative<Tr>(w, out);
    for (int h = 0; h < halvings; ++h) {
        const int m = out.or;
        out.or = 2 * m;
        for (int i = 2 * m; i >= 2; i -= 2) {
            const C v = out.root[i / 2];
            C t = sqrt(v);
            if (Tr::is_negative(t.im)) t = -t;
            out.root[i] = t;
            out.root[i - 1] = is_zero<Tr>(v.im) ? -t : conj(t);
        }
    }
    append_zero_roots();
    if (!(r == Tr::one()))
        for (int i = 1; i <= out.or; ++i) out.root[i] = Tr::scale(out.root[i], r);
}

}  // namespace root_kernel
