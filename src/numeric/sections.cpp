// Cascade sections from roots and rational functions, section pairing, the parallel form and the
// cascade matched to a reference sectioned form.

#include "numeric/sections.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/root_finder.h"

namespace {

polysl constant_polysl(long double c)
{
    polysl p;
    p.co[0] = c;
    return p;
}

// Coefficient k of p, 0 above its order.
long double coefficient(const polysl& p, int k)
{
    return k <= p.or ? p.co[k] : c_0;
}

// Removes root i of r; the later roots move down one place.
void remove_root(rootl& r, int i)
{
    for (int j = i; j < r.or; ++j) r.root[j] = r.root[j + 1];
    --r.or;
}

// The second-order factor of two stored roots, built as rootl::expand_alt builds it.
// The monic quadratic (s - a)(s - b) as rootl::expand_alt forms it for a set of two roots,
// without building the set.
polysl pair_factor(const complexl& a, const complexl& b)
{
    polysl out;
    poly_kernel::clear_all(out);
    out.or = 2;
    out.co[2] = c_1;
    out.co[1] = -(a.re + b.re);
    out.co[0] = (a * b).re;
    return out;
}

// Root i + 1 as stored, also beyond the count (the zero root past the last slot).
complexl next_root(const rootl& r, int i)
{
    return i + 1 < rootl::capacity ? r.root[i + 1] : cl_zero;
}

bool both_order(const polysl& a, const polysl& b, int order)
{
    return a.or == order && b.or == order;
}

void swap_numerators(polyml& m, int p, int q)
{
    std::swap(m.section[p].num, m.section[q].num);
    std::swap(m.wn[p], m.wn[q]);
    std::swap(m.Qn[p], m.Qn[q]);
}

void swap_denominators(polyml& m, int p, int q)
{
    std::swap(m.section[p].den, m.section[q].den);
    std::swap(m.wo[p], m.wo[q]);
    std::swap(m.Q[p], m.Q[q]);
}

void set_gain(polyml& m, long double k)
{
    m.section[0].num = constant_polysl(k);
    m.section[0].den = polysl_one;
    m.k = k;
}

// Counters of the cascade builder: a and b the numerator and denominator sections, zc and pc
// the second-order ones among them (pairs and matched all-pass sections).
struct section_counts {
    int a = 0;
    int b = 0;
    int zc = 0;
    int pc = 0;
};

// Constant numerators above a and constant denominators above b, up to the larger count.
void fill_constants(polyml& m, const section_counts& n)
{
    for (int i = n.a + 1; i <= n.b; ++i) m.section[i].num = polysl_one;
    for (int i = n.b + 1; i <= n.a; ++i) m.section[i].den = polysl_one;
    m.npol = imax(n.a, n.b);
}

// A first-order zero that mirrors a first-order pole goes with it: both move to the front of the
// first-order positions (after the second-order ones), then the pairs of first-order
// denominators that the second-order numerators need are merged.
void match_allpass_and_merge(polyml& m, section_counts& n)
{
    const int zc0 = n.zc;
    int pc0 = n.pc;
    for (int k = n.pc + 1; k <= m.npol; ++k) {
        for (int j = n.zc + 1; j <= m.npol; ++j) {
            const polysl& den = m.section[k].den;
            const polysl& num = m.section[j].num;
            if (!both_order(den, num, 1)) continue;
            if (!(absl(den.co[0] + num.co[0]) < ten_m5 * absl(den.co[0] - num.co[0]))) continue;
            if (k != n.pc + 1) std::swap(m.section[k].den, m.section[n.pc + 1].den);
            if (j != n.zc + 1) std::swap(m.section[j].num, m.section[n.zc + 1].num);
            ++n.pc;
            ++n.zc;
        }
    }
    // Two first-order denominators become one second-order denominator for every second-order
    // numerator that has none. A single remaining denominator has no partner and stays.
    while (n.pc < n.zc && n.pc + 2 <= n.b) {
        m.section[n.pc + 1].den *= m.section[n.pc + 2].den;
        for (int i = n.pc + 2; i < n.b; ++i) m.section[i].den = m.section[i + 1].den;
        m.section[n.b].den = polysl_one;
        ++n.pc;
        ++pc0;
        --n.b;
    }
    n.zc = zc0;
    n.pc = pc0;
}

// Merges pairs of first-order numerators while there are more numerator than denominator
// sections: mirror pairs (or two zeros at the origin) first, then equal pairs, then any pair.
void merge_numerators(polyml& m, section_counts& n)
{
    for (int pass = 1; pass <= 3; ++pass) {
        for (int i = 1; i < n.a; ++i) {
            for (int j = i + 1; j <= n.a; ++j) {
                if (!(n.b < n.a)) break;
                const polysl& p = m.section[i].num;
                const polysl& q = m.section[j].num;
                if (!both_order(p, q, 1)) continue;
                const long double ci = p.co[0];
                const long double cj = q.co[0];
                bool merge = true;
                if (pass == 1)
                    merge = absl(ci + cj) < ten_m5 * absl(ci) || (ci == c_0 && cj == c_0);
                else if (pass == 2)
                    merge = absl(ci - cj) < ten_m5 * absl(ci);
                if (!merge) continue;
                m.section[i].num *= m.section[j].num;
                for (int k = j; k < n.a; ++k) m.section[k].num = m.section[k + 1].num;
                m.section[n.a].num = polysl_one;
                ++n.zc;
                --n.a;
                break;
            }
        }
    }
}

// Natural frequency and quality factor of a section polynomial: w = sqrt|c0/c2| for order 2,
// else c0; Q = 0 for order 1, or when w is not 0 and c1 or c2 is 0, or when w is 0; otherwise
// c2 w / c1.
void frequency_and_quality(const polysl& p, long double& w, long double& q)
{
    const long double c0 = coefficient(p, 0);
    const long double c1 = coefficient(p, 1);
    const long double c2 = coefficient(p, 2);
    w = p.or == 2 ? sqrtl_safe(absl(c0 / c2)) : c0;
    if (p.or == 1 || (w != c_0 && (c1 == c_0 || c2 == c_0)) || w == c_0)
        q = c_0;
    else
        q = c2 * w / c1;
}

bool coincide(const complexl& x, const complexl& y)
{
    return absl(x.re - y.re) <= ten_m5 * absl(x.re + y.re) &&
           absl(x.im - y.im) <= ten_m5 * absl(x.im + y.im);
}


// Whether two pole sets share a pole, to a relative 1e-6 (a repeated root comes out of the root
// finder split by about the square root of the arithmetic's resolution).
bool share_a_pole(const rootl& a, const rootl& b)
{
    for (int i = 1; i <= a.or; ++i)
        for (int j = 1; j <= b.or; ++j) {
            const complexl d = a.root[i] - b.root[j];
            const long double scale = maxl(c_1, absl(a.root[i].re) + absl(a.root[i].im));
            if (absl(d.re) + absl(d.im) <= 1e-6L * scale) return true;
        }
    return false;
}

// A partial fraction over one of two equal poles is not defined: a repeated real pole held by two
// first-order sections goes into one second-order section (the first of the two; the other
// leaves the form). Answers false when a repeated pole lies in a second-order section, which no
// parallel form of sections of order two or less can hold.
bool merge_repeated_poles(polyml& m)
{
    // The roots of every section once; a merge recomputes those of the merged section only.
    static rootl roots[polyml::capacity];
    for (int i = 1; i <= m.npol; ++i) roots[i] = m.section[i].den.roots();
    for (int i = 1; i <= m.npol; ++i) {
        for (int j = i + 1; j <= m.npol; ++j) {
            if (!share_a_pole(roots[i], roots[j])) continue;
            if (m.section[i].den.or != 1 || m.section[j].den.or != 1) return false;
            m.section[i].den = m.section[i].den * m.section[j].den;
            m.section[i].num = m.section[i].num * m.section[j].num;
            frequency_and_quality(m.section[i].den, m.wo[i], m.Q[i]);
            m.move_section(j, m.npol);
            m.section[m.npol] = polys2l();
            for (int k = j; k < m.npol; ++k) roots[k] = roots[k + 1];
            --m.npol;
            roots[i] = m.section[i].den.roots();
            --j;
        }
    }
    return true;
}

// Each section's resonance frequencies and qualities, and whether two of the poles coincide (no
// parallel form then).
void section_figures(polyml& m, const rootl& poles)
{
    for (int i = 1; i <= m.npol; ++i) {
        frequency_and_quality(m.section[i].den, m.wo[i], m.Q[i]);
        frequency_and_quality(m.section[i].num, m.wn[i], m.Qn[i]);
        m.Qn[i] = absl(m.Qn[i]);
    }
    m.wo[0] = m.Q[0] = m.wn[0] = m.Qn[0] = c_0;
    m.sumvsprod = 0;
    m.repr = 0;
    for (int i = 1; i <= poles.or && !m.repr; ++i)
        for (int j = i + 1; j <= poles.or && !m.repr; ++j)
            if (coincide(poles.root[i], poles.root[j])) m.repr = 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Cascade from roots

void polyml::from_roots(rootl& zeros, rootl& poles, const poly2l& f)
{
    clear();
    // Zeros at the origin cancel against poles at the origin.
    for (int i = 1; i <= zeros.or;) {
        int j = 0;
        if (zeros.root[i] == cl_zero)
            for (int p = 1; p <= poles.or && j == 0; ++p)
                if (poles.root[p] == cl_zero) j = p;
        if (j == 0) {
            ++i;
            continue;
        }
        remove_root(zeros, i);
        remove_root(poles, j);
    }
    if (zeros.or < 0) zeros.or = 0;
    if (poles.or < 0) poles.or = 0;

    section_counts n;
    for (int i = 1; i <= zeros.or; ++i) {
        complexl& z = zeros.root[i];
        if (z.im == c_0) {
            section[++n.a].num = linear_polysl(c_1, -z.re);
            continue;
        }
        ++n.zc;
        ++n.a;
        for (int b = i + 1; b <= zeros.or; ++b) {
            complexl& w = zeros.root[b];
            const bool real_parts =
                (z.re == c_0 && w.re == c_0) || absl(z.re - w.re) < 2 * ten_m4 * absl(z.re + w.re);
            const bool opposite = absl(z.im + w.im) < 2 * ten_m4 * absl(z.im - w.im);
            if (!(real_parts && opposite)) continue;
            if (b != i + 1) {
                z.im = (absl(z.im) + absl(w.im)) / c_2;
                w.im = -z.im;
                std::swap(zeros.root[i + 1], zeros.root[b]);
            }
            break;
        }
        section[n.a].num = pair_factor(z, next_root(zeros, i));
        ++i;
    }
    for (int j = 1; j <= poles.or; ++j) {
        const complexl& p = poles.root[j];
        if (p.im == c_0) {
            section[++n.b].den = linear_polysl(c_1, -p.re);
            continue;
        }
        section[++n.b].den = pair_factor(p, next_root(poles, j));
        ++n.pc;
        ++j;
    }
    // The merges below shorten the form: what they leave above the final count is cleared.
    const int written = imax(n.a, n.b);
    fill_constants(*this, n);
    pair_sections(false);
    match_allpass_and_merge(*this, n);
    merge_numerators(*this, n);
    match_allpass_and_merge(*this, n);
    fill_constants(*this, n);
    drop_sections(written);
    pair_sections(true);

    // A numerator whose zero mirrors a section's first-order pole, or whose constant term equals
    // a second-order denominator's, moves into that section.
    for (int b = npol; b >= 2; --b) {
        for (int c = b - 1; c >= 1; --c) {
            const polysl& den = section[b].den;
            const polysl& num = section[c].num;
            const long double scale = absl(den.co[0]) + absl(num.co[0]);
            const bool mirror = both_order(den, num, 1) && absl(den.co[0] + num.co[0]) < ten_m5 * scale;
            const bool equal = both_order(den, num, 2) && absl(den.co[0] - num.co[0]) < ten_m5 * scale;
            if (mirror || equal) {
                std::swap(section[b].num, section[c].num);
                break;
            }
        }
    }

    // Monic sections, the signs and the whole gain in k, fixed by the value at s = 1.5.
    long double product = c_1;
    for (int i = 1; i <= npol; ++i) {
        polys2l& s = section[i];
        if (s.num.co[s.num.or] * s.den.co[s.den.or] < c_0) s.num.negate();
        s.num = trimmed(s.num);
        s.den = trimmed(s.den);
        product = product * s.evaluate(c_3_2);
    }
    const complexl t = f.evaluate(complexl(c_3_2, c_0));
    set_gain(*this, (t / product).re);

    section_figures(*this, poles);
    val = 1;
    meml[1] = f;

    // Constant numerators go into the gain.
    for (int i = 1; i <= npol; ++i) {
        if (section[i].num.or != 0) continue;
        set_gain(*this, k * section[i].num.co[0]);
        section[i].num.co[0] = c_1;
    }
}

void polyml::from_rational(const poly2l& f)
{
    // from_roots clears the target first; nothing here reads it before.
    rootl zeros = f.num.roots();
    rootl poles = f.den.roots();
    from_roots(zeros, poles, f);
}

void polyml::from_given_sections(long double gain, const polys2l* sections, int count)
{
    clear();
    val = 0;
    if (count < 0 || count > max_section) return;
    long double k_all = gain;
    poly2l whole(constant_poly(c_1), constant_poly(c_1));
    rootl poles;
    poles.clear(0);
    for (int i = 1; i <= count; ++i) {
        polys2l& s = section[i];
        s = sections[i - 1];
        // Exact zeros above the leading coefficient drop out (trim() would make it monic).
        for (polysl* p : {&s.num, &s.den})
            while (p->or > 0 && p->co[p->or] == c_0) --p->or;
        const long double ln = s.num.co[s.num.or];
        const long double ld = s.den.co[s.den.or];
        if (ln == c_0 || ld == c_0) {
            npol = i;  // the sections written so far are cleared too
            clear();
            val = 0;
            return;
        }
        s.num *= c_1 / ln;
        s.den *= c_1 / ld;
        k_all = k_all * ln / ld;
        whole.num *= polyl(s.num);
        whole.den *= polyl(s.den);
        const rootl r = s.den.roots();
        for (int j = 1; j <= r.or && poles.or < rootl::capacity - 1; ++j) poles.root[++poles.or] = r.root[j];
    }
    npol = count;
    set_gain(*this, k_all);
    section_figures(*this, poles);
    whole.num.scale_poly(k_all);
    meml[1] = whole;
    val = 1;
}

polyml to_sections(const poly2l& f)
{
    static polyml work;
    work.from_rational(f);
    return work;
}

polyml to_sections(rootl& zeros, rootl& poles, const poly2l& f)
{
    static polyml work;
    work.from_roots(zeros, poles, f);
    return work;
}

// ---------------------------------------------------------------------------------------------
// Section pairing

void polyml::pair_sections(bool move_first_order)
{
    int second = 0;
    int first = 0;
    for (int i = 1; i <= npol; ++i) {
        if (section[i].num.or == 2) ++second;
        if (section[i].num.or == 1) ++first;
    }
    for (int p = 1; p < npol; ++p) {
        for (int q = p + 1; q <= npol; ++q) {
            if (section[p].num.or < section[q].num.or) ::swap_numerators(*this, p, q);
            if (section[p].den.or < section[q].den.or) ::swap_denominators(*this, p, q);
        }
    }
    // Zeros at the origin first among the second-order, then among the first-order numerators.
    const auto origin_first = [&](int from, int to) {
        for (int p = from; p < to; ++p)
            for (int q = p + 1; q <= to; ++q)
                if (section[p].num.co[0] != c_0 && section[q].num.co[0] == c_0)
                    ::swap_numerators(*this, p, q);
    };
    origin_first(1, second);
    origin_first(second + 1, second + first);
    // A denominator whose constant term equals a numerator's goes to that numerator's section.
    for (int p = 1; p <= npol; ++p) {
        for (int q = 1; q <= npol; ++q) {
            if (q == p) continue;
            const long double d0 = section[q].den.co[0];
            const long double n0 = section[p].num.co[0];
            if (d0 == c_0 || n0 == c_0 || section[q].den.or != section[p].den.or) continue;
            if (!(absl(absl(d0) - absl(n0)) < ten_m5 * absl(d0))) continue;
            ::swap_denominators(*this, p, q);
            break;
        }
    }
    if (!move_first_order) return;
    for (int p = 1; p < npol; ++p) {
        for (int q = p + 1; q <= npol; ++q) {
            const polys2l& a = section[p];
            const polys2l& b = section[q];
            if (a.num.or == 1 && a.num.co[0] != c_0 && a.den.or == 2 && b.num.or == 0 &&
                b.den.or == 1) {
                ::swap_numerators(*this, p, q);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Parallel form

namespace {

// The poles of one section's denominator D = c (s - root[0]) (s - root[1]) by the quadratic
// formula, which keeps the small real part of a pole beside the axis. `count` 0 for a section
// without poles, or whose poles the residues cannot serve (a double root, a leading coefficient
// of 0): such a section is evaluated whole where it is a factor of the product.
struct section_poles {
    int count = 0;
    long double lead = c_1;
    complexl root[2];
};

section_poles poles_of(const polysl& d)
{
    section_poles out;
    if ((d.or != 1 && d.or != 2) || d.co[d.or] == c_0) return out;
    const long double c = d.co[d.or];
    out.lead = c;
    if (d.or == 1) {
        out.root[0] = complexl(-d.co[0] / c, c_0);
        out.count = 1;
        return out;
    }
    const long double b = d.co[1] / c;
    const long double a0 = d.co[0] / c;
    const long double disc = b * b / 4 - a0;
    if (disc < c_0) {
        out.root[0] = complexl(-b / 2, std::sqrt(-disc));
        out.root[1] = complexl(-b / 2, -std::sqrt(-disc));
    } else if (disc > c_0) {
        // The root of larger size first, the other from the product a0, without cancellation.
        const long double big = -b / 2 - std::copysign(std::sqrt(disc), b);
        if (big == c_0) return out;
        out.root[0] = complexl(big, c_0);
        out.root[1] = complexl(a0 / big, c_0);
    } else {
        return out;
    }
    out.count = 2;
    return out;
}

// Whether merge_repeated_poles is sure to find no two sections sharing a pole. It compares the
// root finder's poles of the sections to 1e-6 of their size (or of 1); this compares the closed-form
// poles of poles_of, each widened by how far the root finder's may lie from it: its axis snap sets
// a part below 1e-5 of the other to zero (that part is the bound where it is small enough to be
// snapped), and its coefficient cleaning at 1e-9 and rounding move a pole by less than 1e-8 of its
// size, or of the size of the other pole of its section. Two poles count as apart when their
// distance less both widths exceeds twice the merge's tolerance. False, and the merge is left to
// decide, when two poles come closer or a section's poles are not given in closed form (a double
// pole, a zero leading coefficient, an order above 2).
bool poles_clearly_apart(const polyml& m)
{
    struct widened {
        int count = 0;
        complexl root[2];
        long double width[2] = {};
    };
    static widened poles[polyml::capacity];
    const auto size = [](const complexl& z) { return absl(z.re) + absl(z.im); };
    for (int i = 1; i <= m.npol; ++i) {
        const polysl& d = m.section[i].den;
        widened& w = poles[i];
        w.count = 0;
        if (d.or == 0) continue;  // a constant: no poles
        const section_poles p = poles_of(d);
        if (p.count == 0) return false;
        long double largest = c_0;
        for (int k = 0; k < p.count; ++k) largest = maxl(largest, size(p.root[k]));
        // Of a complex pair only the pole above the axis: two poles on the same side of the axis lie
        // no farther apart than one of them and the other's conjugate, so the pair's other pole
        // never decides (a conjugate has the same width).
        w.count = p.count == 2 && p.root[0].im != c_0 ? 1 : p.count;
        for (int k = 0; k < w.count; ++k) {
            complexl z = p.root[k];
            if (z.im < c_0) z.im = -z.im;
            const long double small = minl(absl(z.re), absl(z.im));
            const long double big = maxl(absl(z.re), absl(z.im));
            w.root[k] = z;
            w.width[k] = 1e-8L * largest + (small <= 2e-5L * big ? small : c_0);
        }
    }
    for (int i = 1; i <= m.npol; ++i)
        for (int j = i + 1; j <= m.npol; ++j)
            for (int a = 0; a < poles[i].count; ++a)
                for (int b = 0; b < poles[j].count; ++b) {
                    const complexl& p = poles[i].root[a];
                    const complexl& q = poles[j].root[b];
                    const long double wp = poles[i].width[a];
                    const long double wq = poles[j].width[b];
                    const long double scale = maxl(c_1, maxl(size(p) + wp, size(q) + wq));
                    const long double gap = absl(p.re - q.re) + absl(p.im - q.im) - wp - wq;
                    // Written so that a value that is not a number leaves it undecided.
                    if (!(gap > 2e-6L * scale)) return false;
                }
    return true;
}

// The plain complex product, without the exact shortcuts of complexl's operator (which cost a
// test per product in the inner loop below).
complexl times(const complexl& a, const complexl& b)
{
    return complexl(a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re);
}

// The quotients (product of the other sections' numerators and this section's) / (the pole
// differences) of residue_term, by section and pole, for the last cascade whose terms came from
// its residues. They depend on the sections 1..npol alone, not on the gain section: a cascade
// whose sections are bit for bit those (the prototype's, on the design's kept poles, with its own
// gain) takes them from here and multiplies in its own gain section, the same operations in the
// same order. Kept only for a cascade whose every section has poles (none is evaluated whole
// beside the gain section).
struct residue_quotients {
    int npol = -1;
    polysl num[polyml::capacity];
    polysl den[polyml::capacity];
    bool known[polyml::capacity][2] = {};
    complexl quotient[polyml::capacity][2];

    // The same value in every slot, zeros of the same sign (a value that is not a number is
    // never the same).
    static bool same(const polysl& a, const polysl& b)
    {
        if (a.or != b.or || a.val != b.val) return false;
        for (int i = 0; i <= polysl::max_order; ++i)
            if (!(a.co[i] == b.co[i]) || std::signbit(a.co[i]) != std::signbit(b.co[i])) return false;
        return true;
    }
    // Makes the quotients those of the cascade m (with its poles): kept where m's sections are the
    // ones they belong to, else forgotten. False when m's quotients are not to be kept.
    bool hold(const polyml& m, const section_poles* poles)
    {
        for (int i = 1; i <= m.npol; ++i)
            if (poles[i].count == 0) {
                npol = -1;
                return false;
            }
        bool kept = npol == m.npol;
        for (int i = 1; kept && i <= m.npol; ++i) kept = same(num[i], m.section[i].num) && same(den[i], m.section[i].den);
        if (kept) return true;
        npol = m.npol;
        for (int i = 1; i <= m.npol; ++i) {
            num[i] = m.section[i].num;
            den[i] = m.section[i].den;
            known[i][0] = known[i][1] = false;
        }
        return true;
    }
};

// The partial-fraction term of the poles of section j of the cascade m, from the residues of
// the cascade itself: at a simple pole p of section j, r = (product of the other sections at p)
// N_j(p) / (c (p - q)), c the leading coefficient of D_j and q its other root. Over D_j / c the
// term is r / (s - p), or (r + r') s - (r q + r' p) for two roots. Each factor is a short
// polynomial at one point, or a difference of poles, so the residues keep the accuracy of the
// sections where the coefficients of the whole function no longer hold the design (poles
// crowding a band edge). `poles` holds every section's poles (poles_of). The products over the
// other sections' numerators and denominators are formed apart and divided once. False for a
// section without usable poles or a value that is not finite.
bool residue_term(const polyml& m, const section_poles* poles, int j, polysl& num, polysl& den,
                  residue_quotients* quotients)
{
    const section_poles& own = poles[j];
    if (own.count == 0) return false;
    const polysl& d = m.section[j].den;
    complexl residue[2];
    // A complex pair's poles are exact conjugates, every other section's poles are conjugate
    // pairs or real, and every coefficient is real: each product, sum and quotient below at the
    // second pole is the conjugate of the one at the first, to the last bit (rounding is
    // symmetric in sign, and a product of two differences taken in the other order has the same
    // parts). So the second residue is the conjugate of the first, which is taken as it is where
    // both of its parts are non-zero (a zero part could differ in the sign of the zero alone).
    const bool conjugate_pair = own.count == 2 && own.root[0].im != c_0 && own.root[1].re == own.root[0].re &&
                                own.root[1].im == -own.root[0].im;
    for (int k = 0; k < own.count; ++k) {
        if (k == 1 && conjugate_pair && residue[0].re != c_0 && residue[0].im != c_0) {
            residue[1] = complexl(residue[0].re, -residue[0].im);
            break;
        }
        const complexl p = own.root[k];
        complexl gap = cl_one;
        if (own.count == 2) {
            gap = p - own.root[1 - k];
            if (gap == cl_zero) return false;
        }
        complexl whole(c_1, c_0);  // the gain section and sections whose poles are not known
        complexl quotient;
        if (quotients != nullptr && quotients->known[j][k]) {
            whole *= m.section[0].evaluate(p);
            quotient = quotients->quotient[j][k];
        } else {
            complexl top = m.section[j].num.evaluate(p);
            complexl bottom(own.lead, c_0);
            if (own.count == 2) bottom *= gap;
            for (int i = 0; i <= m.npol; ++i) {
                if (i == j) continue;
                const polys2l& section = m.section[i];
                if (i == 0 || poles[i].count == 0) {
                    whole *= section.evaluate(p);
                    continue;
                }
                if (section.num.or > 0 || section.num.co[0] != c_1) top = times(top, section.num.evaluate(p));
                complexl factor = p - poles[i].root[0];
                if (poles[i].count == 2) factor = times(factor, p - poles[i].root[1]);
                if (poles[i].lead != c_1) factor *= poles[i].lead;
                bottom = times(bottom, factor);
            }
            quotient = top / bottom;
            if (quotients != nullptr) {
                quotients->quotient[j][k] = quotient;
                quotients->known[j][k] = true;
            }
        }
        const complexl v = quotient * whole;
        if (!std::isfinite(v.re) || !std::isfinite(v.im)) return false;
        residue[k] = v;
    }
    den = polysl(d.or);
    for (int i = 0; i <= d.or; ++i) den.co[i] = d.co[i] / own.lead;
    if (d.or == 1) {
        num = polysl(0);
        num.co[0] = residue[0].re;
    } else {
        const complexl a = residue[0] + residue[1];
        const complexl q = residue[0] * own.root[1] + residue[1] * own.root[0];
        // Trimmed as every split numerator is, in a polynomial of its own whose slots above s^1
        // stay zero.
        static polyl two_terms;
        two_terms.or = 1;
        two_terms.co[1] = a.re;
        two_terms.co[0] = -q.re;
        trim_split_numerator(two_terms);
        num = polysl(two_terms);
    }
    return true;
}

// Whether the cascade m is the function f itself (not only its poles): equal values, to 1e-9
// relative, at half and twice the geometric mean of f's pole sizes on the positive real axis,
// where the coefficient form of a stable f is evaluated without cancellation.
bool cascade_is_function(const polyml& m, const poly2l& f)
{
    if (m.sumvsprod || f.den.or < 1 || f.den.co[f.den.or] == c_0) return false;
    long double scale = std::pow(std::fabs(f.den.co[0] / f.den.co[f.den.or]), c_1 / f.den.or);
    if (!(scale > c_0) || !std::isfinite(scale)) scale = c_1;
    for (long double x : {scale / 2, 2 * scale}) {
        const long double a = m.evaluate(x);
        const long double b = f.evaluate(x);
        if (!std::isfinite(a) || !std::isfinite(b) || b == c_0 || !(std::fabs(a - b) <= 1e-9L * std::fabs(b)))
            return false;
    }
    return true;
}

}  // namespace

// Sections 0..max(npol, from.npol) with their per-section values, the header and both whole
// functions; the storage above both counts is left as it is.
void polyml::take_counted(const polyml& from)
{
    if (this == &from) return;
    const int last = std::clamp(std::max(from.npol, npol), 0, max_section);
    const auto n = static_cast<std::size_t>(last) + 1;
    std::copy_n(from.section, n, section);
    std::copy_n(from.Q, n, Q);
    std::copy_n(from.Qn, n, Qn);
    std::copy_n(from.wo, n, wo);
    std::copy_n(from.wn, n, wn);
    std::copy_n(from.Qlo, n, Qlo);
    std::copy_n(from.wolo, n, wolo);
    std::copy_n(from.womid, n, womid);
    npol = from.npol;
    val = from.val;
    repr = from.repr;
    sumvsprod = from.sumvsprod;
    nopar = from.nopar;
    k = from.k;
    meml[0] = from.meml[0];
    meml[1] = from.meml[1];
}

void polyml::to_parallel(const polyml& c, const poly2l& f)
{
    take_counted(c);
    if (!poles_clearly_apart(*this) && !merge_repeated_poles(*this)) {
        val = 0;
        return;
    }
    // A section record of a term: its polynomials and the display fields of the term.
    const auto section_of = [](const poly2l& term) {
        polys2l s(term);
        s.val = term.val;
        std::copy(std::begin(term.caption), std::end(term.caption), std::begin(s.caption));
        s.sigdig = term.sigdig;
        s.zoom = term.zoom;
        s.flag = term.flag;
        s.param = term.param;
        std::copy(std::begin(term.timestamp), std::end(term.timestamp), std::begin(s.timestamp));
        s.mark = term.mark;
        return s;
    };
    // Section i becomes the partial-fraction term of its poles (its record already set).
    const auto place = [this](int i) {
        polys2l& s = section[i];
        // A constant term that is rounding noise against the section's scale becomes 0.
        if (s.num.or == 1 && s.num.co[0] != c_0 && s.den.co[0] != c_0) {
            const long double w = wo[i];
            if ((w == c_0 && absl(s.num.co[0] / s.den.co[0]) < ten_m12) ||
                (w != c_0 && absl(s.num.co[0] * w) < ten_m12 * absl(s.num.co[1])))
                s.num.co[0] = c_0;
        }
    };
    // Where the cascade is f itself (and has two sections or more), the terms come from the
    // residues of the cascade: a product of short polynomials and pole differences at each pole,
    // which keeps the accuracy of the sections where f's coefficients no longer hold a sharp
    // design (poles crowding a band edge), at O(npol) per pole where the fit to f's coefficients
    // solves a linear system of f's order for every section. Otherwise, and for a section the
    // residues cannot serve (a double root), from the linear fit to f's coefficients.
    const bool from_residues = this != &c && npol == c.npol && npol >= 2 && cascade_is_function(c, f);
    static section_poles poles[capacity];
    static residue_quotients kept_quotients;
    residue_quotients* quotients = nullptr;
    if (from_residues) {
        for (int i = 1; i <= npol; ++i) poles[i] = poles_of(c.section[i].den);
        if (kept_quotients.hold(c, poles)) quotients = &kept_quotients;
    }
    // The terms from residues carry the display fields of a new term; they are set once, and only
    // the polynomials are written per section.
    static const polys2l blank_term = section_of(poly2l());
    polysl num;
    polysl den;
    for (int i = 1; i <= npol; ++i) {
        if (from_residues && residue_term(c, poles, i, num, den, quotients)) {
            section[i] = blank_term;
            section[i].num = num;
            section[i].den = den;
        } else {
            section[i] = section_of(f.fit_by_linear_system(section[i].den.roots()));
        }
        place(i);
    }
    // The constant section completes the sum: the terms above are the strictly proper parts of
    // the poles, so what is left of f is the polynomial part of N/D, which is a constant when the
    // numerator is not of higher order than the denominator (0 when it is of lower order). A
    // polynomial part of higher order (an improper function) keeps its terms up to s^5 in
    // section 0 and its constant in k.
    polyl n = f.num;
    polyl d = f.den;
    while (n.or > 0 && n.co[n.or] == c_0) --n.or;
    while (d.or > 0 && d.co[d.or] == c_0) --d.or;
    polysl polynomial_part;
    if (n.or >= d.or && !(d.or == 0 && d.co[0] == c_0)) polynomial_part = divide(n, d).num;
    section[0].num = polynomial_part;
    section[0].den = polysl_one;
    k = polynomial_part.co[0];
    sumvsprod = 1;
    val = 1;
    meml[1] = c.meml[1];
}

polyml to_parallel(const polyml& c, const poly2l& f)
{
    static polyml work;
    work = c;
    work.to_parallel(c, f);
    return work;
}

polyml to_parallel(const polyml& c)
{
    poly2l f;
    f.reset_to_unity();
    for (int i = 0; i <= c.npol; ++i) {
        const poly2l s(c.section[i]);
        f.multiply(s.num, s.den);
    }
    return to_parallel(c, f);
}

// ---------------------------------------------------------------------------------------------
// Cascade matched to a reference sectioned form

polys2l polys2l::operator=(const polyl& p)
{
    num = p;
    den = polysl_one;
    return *this;
}

polyml polyml::from_rational_matched(const poly2l& f, const polyml& m)
{
    static polyml result;
    const polyl& n = f.num;
    const polyl& d = f.den;
    const bool case_d = d.or > 2 ||
                        (d.or == 2 && d.co[1] * d.co[1] - c_4 * d.co[0] * d.co[2] > c_0);
    if (case_d) {
        rootl zeros = n.roots();
        rootl poles;
        for (int i = 1; i <= m.npol; ++i) {
            const rootl r = m.section[i].den.roots();
            poles.append_roots(r.or, r.root + 1);
        }
        result = to_sections(zeros, poles, f);
        for (int i = 1; i < m.npol; ++i) {
            for (int j = i + 1; j <= result.npol; ++j) {
                if (!(result.section[j].den == m.section[i].den)) continue;
                std::swap(result.section[i], result.section[j]);
                std::swap(result.Q[i], result.Q[j]);
                std::swap(result.Qn[i], result.Qn[j]);
                std::swap(result.wo[i], result.wo[j]);
                std::swap(result.wn[i], result.wn[j]);
                break;
            }
        }
        return result;
    }
    result.clear();
    result.npol = 1;
    result.sumvsprod = 0;
    const long double sign = n.co[n.or] * d.co[d.or] < c_0 ? c_m1 : c_1;
    polys2l& s = result.section[1];
    if (d.or == 0) {
        s = trimmed(n / d.co[0]);
        s.num *= sign;
    } else {
        s.num = trimmed(n);
        s.num *= sign;
        s.den = trimmed(d);
    }
    const long double v = absl(s.evaluate(c_3_2));
    if (v == c_0) {
        result.npol = 0;
        result.drop_sections(1);
        set_gain(result, c_0);
        return result;
    }
    set_gain(result, absl(f.evaluate(c_3_2)) / v);
    if (d.or == 0) {
        result.Q[0] = result.Qn[0] = c_m1;
        result.wo[0] = result.wn[0] = c_1;
        return result;
    }
    result.Q[0] = result.Qn[0] = result.wo[0] = result.wn[0] = c_m1;
    result.Q[1] = m.Q[1];
    result.Qn[1] = m.Qn[1];
    result.wo[1] = m.wo[1];
    result.wn[1] = m.wn[1];
    if (d.or == 2) {
        const rootl r = d.roots();
        if (r.root[1] == r.root[2]) result.repr = 1;
    }
    return result;
}
