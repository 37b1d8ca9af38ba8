// The band-pass and band-stop stages of the G(s) builder: the low-pass forms in `gs`, `gsmp` and
// `gsms` carried onto the band section by section, every fourth-order section split into two
// biquads, signs fixed and the gains set. Everything stays normalised to a centre of 1; the
// builder scales the frequency afterwards.

#include <cmath>
#include <utility>

#include "approx/transfer_gs.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/roots.h"

namespace {

// The split places the sections of a cascade of S sections at positions up to 2S.
constexpr int max_split_sections = polyml::max_section / 2;

long double coefficient(const polyl& p, int i)
{
    return i >= 0 && i <= p.or ? p.co[i] : 0.0L;
}

long double coefficient(const polysl& p, int i)
{
    return i >= 0 && i <= p.or ? p.co[i] : 0.0L;
}

// The lowest coefficients of a function: from the constant term upwards the first that is not
// exactly 0, searched over the indexes below the larger of the two orders.
template <class P>
std::pair<long double, long double> lowest_coefficients(const P& num, const P& den)
{
    const int m = num.or > den.or ? num.or : den.or;
    auto lowest = [m](const P& p) {
        int i = 0;
        while (i < m && coefficient(p, i) == 0.0L) ++i;
        return coefficient(p, i);
    };
    return {lowest(num), lowest(den)};
}

bool asymmetric_design()
{
    return norderhi != 0 || (splane_drag && ks.param.plasym);
}

long double relative_width()
{
    return cutfr != 0.0 ? static_cast<long double>(bw) / static_cast<long double>(cutfr) : 0.0L;
}

// Numerator coefficients negligible against the constant term dropped from the top.
void drop_negligible_leading(polysl& num)
{
    while (num.or >= 1 && std::fabs(num.co[num.or]) < 1e-10L * std::fabs(num.co[0])) --num.or;
}

// (s^2 + 1)^q.
polysl unit_resonance_power(int q)
{
    return pow(quadratic_polysl(1.0L, 0.0L, 1.0L), q);
}

polyl unit_resonance_power_l(int q)
{
    return pow(shift_up(constant_poly(1.0L), 2) + 1.0L, q);
}

bool refuse_split(int sections)
{
    if (sections <= max_split_sections) return false;
    show_notice("ERROR!", "Too Many Sections For A Band Filter",
                "At Most 101 Sections Can Be Carried To The Band");
    return true;
}

void band_pass_substitution(bool has_parallel)
{
    const long double w = relative_width();
    bool neg = false;
    {
        const auto [a, b] = lowest_coefficients(gs.num, gs.den);
        if (asymmetric_design()) {
            neg = a * b < 0.0L;
            if (neg) gs.num.scale_poly(-1.0L);
            for (int i = 1; i <= gsmp.npol; ++i) {
                polys2l& s = gsmp.section[i];
                const auto [sa, sb] = lowest_coefficients(s.num, s.den);
                if (sa * sb < 0.0L) s.num *= -1.0L;
            }
            if (neg && has_parallel) gsms *= -1.0L;
            return;
        }
    }
    gs.lowpass_to_bandpass(w);
    {
        const auto [a, b] = lowest_coefficients(gs.num, gs.den);
        neg = a * b < 0.0L;
        if (neg) gs.num.scale_poly(-1.0L);
    }
    for (int i = 1; i <= gsmp.npol; ++i) {
        polys2l& s = gsmp.section[i];
        s.lowpass_to_bandpass(w);
        const auto [a, b] = lowest_coefficients(s.num, s.den);
        if (a * b < 0.0L) s.num *= -1.0L;
    }
    if (has_parallel) {
        for (int i = 1; i <= gsms.npol; ++i) {
            polys2l& s = gsms.section[i];
            drop_negligible_leading(s.num);
            const bool m = s.num.or == 0 && s.den.or == 2;
            s.normalize();
            s.num = s.num.lowpass_to_bandpass(w);
            if (m) s.num *= static_cast<double>(w);
            s.den = gsmp.section[i].den;
            const int q = (s.den.or - s.num.or) / 2;
            if (q > 0) s.num.shift_up(q);
        }
        if (neg) gsms *= -1.0L;
    }
}

void band_stop_substitution(bool has_parallel)
{
    const long double w = relative_width();
    if (norderhi == 0) {
        gs.num = gs.num.lowpass_to_bandstop(w);
        gs.den = gs.den.lowpass_to_bandstop(w);
        const int q = (gs.den.or - gs.num.or) / 2;
        if (q > 0) gs.num *= unit_resonance_power_l(q);
        for (int i = 1; i <= gsmp.npol; ++i) {
            polys2l& s = gsmp.section[i];
            s.num = s.num.lowpass_to_bandstop(w);
            s.den = s.den.lowpass_to_bandstop(w);
            const int qs = (s.den.or - s.num.or) / 2;
            if (qs > 0) s.num *= unit_resonance_power(qs);
        }
        if (has_parallel) {
            for (int i = 1; i <= gsms.npol; ++i) {
                polys2l& s = gsms.section[i];
                drop_negligible_leading(s.num);
                s.num = s.num.lowpass_to_bandstop(w);
                s.den = gsmp.section[i].den;
                const int qs = (s.den.or - s.num.or) / 2;
                if (qs > 0) s.num *= unit_resonance_power(qs);
            }
        }
    }
    if (has_parallel) gsms.k = 0.0L;
}

void apply_rule_b(polyml& m, int i)
{
    section_rule_b(m.section[i].den, m.wo[i], m.Q[i]);
    section_rule_b(m.section[i].num, m.wn[i], m.Qn[i]);
}

// The first `count` roots of a set as a set of their own.
rootl leading_roots(const rootl& r, int count)
{
    rootl part = r;
    part.or = count;
    return part;
}

rootl trailing_roots(const rootl& r, int from)
{
    rootl part;
    part.or = 0;
    for (int i = from; i <= r.or; ++i) part.root[++part.or] = r.root[i];
    return part;
}

// The parallel section s split into two parts over the factors of its denominator with the roots
// r1 and r2; the two parts sum to s. A direct term of s (numerator order equal to denominator
// order) goes with the second part.
void split_parallel_section(const polys2l& s, const rootl& r1, const rootl& r2, polys2l& part1,
                            polys2l& part2)
{
    const polys2l keep = s;
    part1 = keep;
    part2 = keep;
    polys2l rest = s;
    const polys2l first = rest.split_off_poles(r1);
    rest = s;
    const polys2l second = rest.split_off_poles(r2);
    part1.num = polysl(first.num);
    part1.den = polysl(first.den);
    part2.num = polysl(second.num);
    part2.den = polysl(second.den);
    if (s.num.or >= s.den.or && s.den.or >= 0) {
        const polys2l qr = divide(s.num, s.den);
        const long double direct = qr.num.co[0];
        if (direct != 0.0L) part2.num = part2.num + part2.den * direct;
    }
    part1 = normalized(part1);
    part2 = normalized(part2);
}

// The roots of a fourth-order polynomial that is its own reverse (c0 = c4, c1 = c3: the band image
// of a second-order section about the centre 1), in closed form: with t = s + 1/s it is
// c4 (t^2 + a t + b - 2) s^2, a = c3 / c4, b = c2 / c4, and each t gives the pair s^2 - t s + 1 = 0.
// The roots come as two real quadratic factors, one pair in slots 1, 2 and the other in 3, 4, the
// smaller root of the t first taking slot 1. False for any other polynomial.
bool reciprocal_quartic_roots(const polysl& q, rootl& r)
{
    if (q.or != 4 || q.co[4] == 0.0L || q.co[0] != q.co[4] || q.co[1] != q.co[3]) return false;
    const long double a = q.co[3] / q.co[4];
    const long double b = q.co[2] / q.co[4] - 2.0L;
    // t^2 + a t + b = 0.
    const long double d = a * a - 4.0L * b;
    complexl t1, t2;
    if (d >= 0.0L) {
        const long double w = std::sqrt(d);
        const long double big = -(a + std::copysign(w, a)) / 2.0L;
        t1 = complexl(big, 0.0L);
        t2 = complexl(big != 0.0L ? b / big : 0.0L, 0.0L);
    } else {
        const long double w = std::sqrt(-d);
        t1 = complexl(-a / 2.0L, w / 2.0L);
        t2 = complexl(-a / 2.0L, -w / 2.0L);
    }
    // s^2 - t s + 1 = 0: the root of the larger size from the sum, its partner 1 / s; for a real
    // t between -2 and 2 the conjugate pair on the unit circle.
    const auto pair = [](complexl t, complexl& big, complexl& small) {
        if (t.im == 0.0L && t.re * t.re < 4.0L) {
            big = complexl(t.re / 2.0L, std::sqrt(4.0L - t.re * t.re) / 2.0L);
            small = conj(big);
            return;
        }
        const complexl root = sqrt(t * t - complexl(4.0L, 0.0L));
        const complexl plus = t + root, minus = t - root;
        big = (abs(plus) >= abs(minus) ? plus : minus) / complexl(2.0L, 0.0L);
        small = complexl(1.0L, 0.0L) / big;
    };
    complexl b1, s1, b2, s2;
    pair(t1, b1, s1);
    if (t1.im == 0.0L) {
        pair(t2, b2, s2);
    } else {
        b2 = conj(b1);
        s2 = conj(s1);
    }
    r.clear();
    r.or = 4;
    if (t1.im == 0.0L) {
        // Real t: each t's pair is a real quadratic factor.
        r.root[1] = s1;
        r.root[2] = b1;
        r.root[3] = s2;
        r.root[4] = b2;
    } else {
        // Conjugate t: the conjugate pairs are (b1, b2) and (s1, s2).
        r.root[1] = s1;
        r.root[2] = s2;
        r.root[3] = b1;
        r.root[4] = b2;
    }
    return true;
}

// Splits every fourth-order cascade section into two biquads, from the last section down into
// positions up to 2S. Returns the number of sections placed.
int split_sections(bool has_parallel)
{
    const int S = gsmp.npol;
    const int T0 = 2 * S;
    int a = 0;
    for (int j = S; j >= 1; --j) {
        const int T = T0 - a;
        if (gsmp.section[j].den.or != 4) {
            gsmp.section[T] = gsmp.section[j];
            apply_rule_b(gsmp, T);
            if (has_parallel) {
                gsms.section[T] = gsms.section[j];
                apply_rule_b(gsms, T);
            }
            a += 1;
            continue;
        }
        const polys2l cascade = gsmp.section[j];
        const polys2l parallel = gsms.section[j];
        rootl r;
        if (!reciprocal_quartic_roots(cascade.num, r)) r = cascade.num.roots();
        const auto real = [&r](int i) { return r.root[i].im == 0.0L; };
        if ((r.or == 3 && r.root[1].im != 0.0L) ||
            (r.or == 4 && ((real(1) && real(4)) || (real(2) && real(3)))))
            std::swap(r.root[1], r.root[3]);
        const int h = r.or / 2;
        const polysl u1 = polysl(polyl(leading_roots(r, h)));
        const polysl u2 = divide(cascade.num, u1).num;
        rootl v;
        if (!reciprocal_quartic_roots(cascade.den, v)) v = cascade.den.roots();
        const int hv = v.or / 2;
        const rootl v_first = leading_roots(v, hv);
        polysl v1;
        v_first.expand_alt(v1);
        const polysl v2 = divide(cascade.den, v1).num;

        gsmp.section[T] = cascade;
        gsmp.section[T].num = u2;
        gsmp.section[T].den = v2;
        gsmp.section[T - 1] = cascade;
        gsmp.section[T - 1].num = u1;
        gsmp.section[T - 1].den = v1;
        apply_rule_b(gsmp, T);
        apply_rule_b(gsmp, T - 1);
        if (has_parallel) {
            polys2l part1;
            polys2l part2;
            split_parallel_section(parallel, v_first, trailing_roots(v, hv + 1), part1, part2);
            gsms.section[T] = part2;
            gsms.section[T - 1] = part1;
            apply_rule_b(gsms, T);
            apply_rule_b(gsms, T - 1);
        }
        a += 2;
    }
    return a;
}

void move_section(polyml& m, int from, int to)
{
    m.section[to] = m.section[from];
    m.Q[to] = m.Q[from];
    m.wo[to] = m.wo[from];
    m.Qn[to] = m.Qn[from];
    m.wn[to] = m.wn[from];
}

void compact(int a, int T0, bool has_parallel)
{
    if (a >= T0) return;
    for (int i = 1; i <= a; ++i) {
        move_section(gsmp, T0 - a + i, i);
        if (has_parallel) move_section(gsms, T0 - a + i, i);
    }
}

// The count of the split form; the places above it that held the sections before compact()
// moved them down (up to `placed_to`) are cleared.
void set_section_count(int a, int placed_to, bool has_parallel)
{
    gsmp.npol = a;
    gsmp.drop_sections(placed_to);
    if (has_parallel) {
        gsms.npol = a;
        gsms.drop_sections(placed_to);
    }
}

long double lead(const polyl& p)
{
    return p.or >= 0 ? p.co[p.or] : 0.0L;
}

void band_pass_gains(bool has_parallel)
{
    gs.param.rmid = gsproto.param.rmid;
    gsmp.k = 1.0L;
    gsmp.section[0].num = polysl_one;
    gsmp.section[0].den = polysl_one;
    const complexl z(0.0L, static_cast<long double>(gsproto.param.rmid));
    const long double G = gs.magnitude(z);
    const long double P = has_parallel ? gsms.magnitude(z) : 1.0L;
    const long double C = gsmp.magnitude(z);
    const bool no_direct_term = itype < 4 || norder % 2 != 0 || evenor;
    if (has_parallel) {
        if (no_direct_term) {
            gsms.k = 0.0L;
            gsms.section[0].num = polysl();
            gsms.section[0].den = polysl_one;
        }
        const long double d = gsms.section[0].num.co[0];
        if ((!asymmetric_design() || !hipas || gsms.k == 0.0L) && P != d) {
            const long double f = (1.0L - d) / (P - d);
            for (int i = 1; i <= gsms.npol; ++i) gsms.section[i].num *= f;
        } else if (P != 0.0L) {
            for (int i = 0; i <= gsms.npol; ++i) gsms.section[i].num *= 1.0L / P;
        }
        if (!no_direct_term) gsms.k = gsms.section[0].num.co[0];
    }
    if (C != 0.0L) {
        gsmp.k = 1.0L / C;
        gsmp.section[0].num = polysl();
        gsmp.section[0].num.co[0] = gsmp.k;
    }
    if (G != 0.0L) gs.num /= G;
    if (has_parallel && asymmetric_design() && gs.num.or == gs.den.or) {
        gsms.k = lead(gs.num);
        gsms.section[0].num = polysl();
        gsms.section[0].num.co[0] = gsms.k;
        gsms.section[0].den = polysl_one;
    }
}

void band_stop_gains(bool has_parallel)
{
    const long double G = std::fabs(gs.evaluate(0.0L));
    const long double P = has_parallel ? std::fabs(gsms.evaluate(0.0L)) : 1.0L;
    const long double C = std::fabs(gsmp.evaluate(0.0L));
    if (has_parallel) {
        if (P != 0.0L)
            for (int i = 0; i <= gsms.npol; ++i) gsms.section[i].num *= 1.0L / P;
        gsms.k = gsms.section[0].num.co[0];
    }
    // C includes the gain section, so the gain that gives unit magnitude at 0 is the present
    // gain over C.
    if (C != 0.0L) {
        gsmp.k = gsmp.section[0].num.co[0] / C;
        gsmp.section[0].num = polysl();
        gsmp.section[0].num.co[0] = gsmp.k;
    }
    if (G != 0.0L) gs.num /= G;
}

}  // namespace

bool band_pass_stage()
{
    const bool has_parallel = gsms.repr == 0;
    const int S = gsmp.npol;
    if (refuse_split(S)) return false;
    band_pass_substitution(has_parallel);
    const int T0 = 2 * S;
    const int a = split_sections(has_parallel);
    compact(a, T0, has_parallel);
    gsmp.pair_sections(true);
    set_section_count(a, T0, has_parallel);
    for (int i = 1; i <= a; ++i) {
        polys2l& s = gsmp.section[i];
        const long double sg = coefficient(s.num, s.num.or) * coefficient(s.den, s.den.or) < 0.0L ? -1.0L : 1.0L;
        s.num.trim();
        s.den.trim();
        s.num *= sg;
        if (has_parallel) gsms.section[i].normalize();
    }
    {
        const long double sg = lead(gs.num) * lead(gs.den) < 0.0L ? -1.0L : 1.0L;
        gs = poly2l(trimmed(gs.num) * sg, trimmed(gs.den));
    }
    band_pass_gains(has_parallel);
    return true;
}

bool band_stop_stage()
{
    const bool has_parallel = gsms.repr == 0;
    const int S = gsmp.npol;
    if (refuse_split(S)) return false;
    band_stop_substitution(has_parallel);
    const int T0 = 2 * S;
    const int a = split_sections(has_parallel);
    gsmp.pair_sections(true);
    compact(a, T0, has_parallel);
    set_section_count(a, T0, has_parallel);
    for (int i = 1; i <= a; ++i) {
        polys2l& s = gsmp.section[i];
        s.num.trim();
        s.den.trim();
        if (coefficient(s.num, 0) * coefficient(s.den, 0) < 0.0L) s.num *= -1.0L;
        if (has_parallel) gsms.section[i].normalize();
    }
    {
        const long double sg = lead(gs.num) * lead(gs.den) < 0.0L ? -1.0L : 1.0L;
        gs = poly2l(trimmed(gs.num), trimmed(gs.den) * sg);
    }
    band_stop_gains(has_parallel);
    return true;
}
