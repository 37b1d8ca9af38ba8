// Transmission-zero steps of the ladder extraction: single zero, zero pair and off-axis zero.

#include "synth/zero_sections.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "design/design_state.h"
#include "platform/controls_reading.h"
#include "synth/synthesis_controls.h"

namespace {

rootl& work_zeros()
{
    return synth_zeros;
}

// Sequence number of slot i; slots past the table carry none.
int seq(const rootl& w, int i)
{
    return i >= 0 && i < static_cast<int>(std::size(w.iseq)) ? w.iseq[i] : 0;
}

// Exchanges the values of slots i and j, and with `with_seq` their sequence numbers too.
void exchange(rootl& w, int i, int j, bool with_seq)
{
    if (i == j) return;
    std::swap(w.root[i], w.root[j]);
    const int n = static_cast<int>(std::size(w.iseq));
    if (with_seq && i < n && j < n) std::swap(w.iseq[i], w.iseq[j]);
}

complexl abs_parts(complexl w)
{
    return {std::fabs(w.re), std::fabs(w.im)};
}

complexl inverted(complexl z)
{
    return abs_parts(1.0L / z);
}

bool on_axis(complexl z)
{
    return z.re == 0.0L || z.im == 0.0L;
}

bool above(complexl z)
{
    return z.im > 1.0L;
}

bool pole_free_type(int itype)
{
    return itype == 2 || itype == 3;
}

// The root of `cands` nearest to z by |dRe| + |dIm| (the first of equal ones), its slot in
// `slot` (0 when there are none, and the root is then 0).
complexl nearest_root(complexl z, const rootl& cands, int& slot)
{
    long double best = 1e300L;
    complexl r{};
    slot = 0;
    for (int i = 1; i <= cands.or; ++i) {
        const complexl d = cands.root[i] - z;
        const long double dist = std::fabs(d.re) + std::fabs(d.im);
        if (dist < best) {
            best = dist;
            r = cands.root[i];
            slot = i;
        }
    }
    return r;
}

bool exact_pair(const circuit& c)
{
    return c.rg == 0.0L || c.param.diplex || c.param.diplex2;
}

rootl pair_of(complexl r)
{
    if (std::fabs(r.re) > 0.01L && std::fabs(r.im) < 0.01L)
        return rootl(complexl(std::fabs(r.re), 0.0L), complexl(-std::fabs(r.re), 0.0L));
    return rootl(r, conj(r));
}

// The s coefficient of a term's numerator and the constant of its denominator, read with the
// denominator made monic (the partial-fraction split can hand a term back over its unscaled
// denominator, and the resonator values need the monic form k s / (s^2 + d)).
void term_coefficients(const poly2l& t, long double& k, long double& d)
{
    const long double lead = t.den.or >= 0 ? t.den.co[t.den.or] : 0.0L;
    if (lead == 0.0L) {
        k = d = 0.0L;
        return;
    }
    k = t.num.or >= 1 ? t.num.co[1] / lead : 0.0L;
    d = t.den.co[0] / lead;
}

// The roots of p as roots_direct gives them. The zero steps of a screening run ask for the roots
// of the same rest polynomial again and again (each variant and each order of the zeros tried
// repeats the steps before its first difference: in a run of the narrow two-sided band passes
// 148,081 of 149,557 requests were repeats), so the sets found are kept, keyed by the order and
// the exact bits of the coefficients: a repeat gives the same roots, bit for bit, without the
// search. roots_direct writes a cleared set (order, roots 1 .. order, the rest zero), which is
// what a kept one is built back into. The store is emptied when it grows past its bound.
rootl roots_of(polyl p)
{
    constexpr std::size_t significand_bytes = 10;  // the x87 extended format; the rest is padding
    static_assert(std::numeric_limits<long double>::digits == 64, "keys take the 80-bit extended format");
    static std::unordered_map<std::string, std::vector<complexl>> found;
    constexpr std::size_t kept_at_most = 4096;
    while (p.or > 0 && p.co[p.or] == 0.0L) --p.or;
    std::string key(sizeof p.or + significand_bytes * static_cast<std::size_t>(std::max(p.or + 1, 1)), '\0');
    std::memcpy(key.data(), &p.or, sizeof p.or);
    for (int i = 0; i <= p.or; ++i)
        std::memcpy(key.data() + sizeof p.or + significand_bytes * static_cast<std::size_t>(i), &p.co[i],
                    significand_bytes);
    if (const auto it = found.find(key); it != found.end()) {
        rootl r;
        r.clear();
        r.or = static_cast<int>(it->second.size());
        for (int i = 1; i <= r.or; ++i) r.root[i] = it->second[static_cast<std::size_t>(i - 1)];
        return r;
    }
    const rootl r = p.roots_direct();
    if (found.size() >= kept_at_most) found.clear();
    if (r.or >= 0) found.emplace(std::move(key), std::vector<complexl>(r.root + 1, r.root + 1 + r.or));
    return r;
}

// The pole pair that the partial removal created at the zero z, where p (the rest's numerator)
// vanishes to rounding: Newton's iteration from z settles on the root of p there, the one the
// full root list would give as the nearest (one iteration costs an evaluation of p, the full list
// a root search of the whole polynomial, at every zero step of every pass). When it does not
// settle within a millionth of |z| the nearest of the full list is taken.
rootl pole_pair_at(complexl z, const polyl& p, const circuit& c)
{
    if (exact_pair(c)) return choose_pole_pair(z, rootl(), c);
    const polyl dp = derivative(p);
    complexl r = z;
    // Settled once a step is below 1e-13 of |r|; two more steps then polish the root down to the
    // rounding of the evaluation.
    int polish = -1;
    for (int it = 0; it < 40 && polish != 0; ++it) {
        const complexl slope = dp.evaluate(r);
        if (!(abs(slope) > 0.0L)) break;
        const complexl step = p.evaluate(r) / slope;
        if (!std::isfinite(step.re) || !std::isfinite(step.im)) break;
        r -= step;
        if (polish > 0) --polish;
        if (polish < 0 && abs(step) <= 1e-13L * abs(r)) polish = 2;
    }
    const bool settled = polish >= 0;
    if (settled && abs(r - z) <= 1e-6L * abs(z)) return pair_of(r);
    return choose_pole_pair(z, roots_of(p), c);
}

}  // namespace

rootl choose_pole_pair(complexl z, const rootl& candidates, const circuit& c)
{
    if (exact_pair(c)) return rootl(z, -z);
    int slot = 0;
    return pair_of(nearest_root(z, candidates, slot));
}

bool extract_zero_section(int& zero_index, poly2l& remainder, circuit& c, int position,
                          double min_value, section_values& out, bool origin_allowed)
{
    rootl& w = work_zeros();
    const param& p = remainder.param;
    const int n = c.nele;
    // 1. Positions of the high/low topologies that take no single zero.
    if (p.itype >= 4 && p.itype <= 6 && p.lapasshilo) {
        if (p.norderhi % 2 == 0 && p.norder + p.norderhi == position) return false;
        if (std::min(p.norder, p.norderhi) == position - 1) return false;
    }
    // 2.
    if (zero_index <= 0) return false;
    // 3. The sequence position, from the other end in the high/low topology.
    int pos = position;
    if (p.lapasshilo && p.norderhi != 0 && !p.lafliphi) pos = n - position + 3;
    // 4. The zero whose sequence number names this position.
    const bool skip_match = pole_free_type(p.itype) && p.itypes >= 4 && p.itypes <= 6 && p.norderhi != 0 &&
                            p.norderhi != p.norder && !p.lapasshilo;
    if (!skip_match) {
        bool matched = false;
        bool any_free = false;
        for (int i = 1; i <= w.or; ++i) {
            if (seq(w, i) == 0) any_free = true;
            if (!matched && seq(w, i) == pos - 1) {
                exchange(w, i, zero_index, true);
                matched = true;
            }
        }
        if (!matched && !any_free) return false;
    }
    // 5. No off-axis zero here: a single resonator cannot realise one (its section is the
    // quadruplet step's).
    const complexl due = w.root[zero_index];
    if (!on_axis(due)) return false;
    // 6. The zero, frequency-inverted where the high/low topology takes its image.
    complexl z = abs_parts(due);
    if (p.lapasshilo2 && p.norder % 2 != 0) {
        if (position <= p.norder) z = inverted(z);
    } else if (p.lapasshilo && z.re == 0.0L && p.norderhi != 0 && z.im < 1.0L) {
        z = inverted(z);
    }
    // 7. The element whose partial removal makes the rest vanish at z.
    long double q = (remainder.evaluate(z) / z).re;
    // 8. Another zero when the element comes out negative or zero.
    const double upper = min_value == 0.0 ? 1e9 : 1.0 / min_value;
    const bool auto_sequence = is_checked_and_visible(synthesis_controls.AutoSequence);
    if ((q < min_value || q > upper) && zero_index > 1 && (!pole_free_type(p.itype) || auto_sequence)) {
        int j = zero_index;
        while (q <= 0.0L && j > 1) {
            --j;
            const bool other_side = above(abs_parts(w.root[j])) != above(abs_parts(w.root[zero_index]));
            if (p.norderhi != 0 && p.lapasshilo && other_side) continue;
            // An off-axis zero is realised by its own section, never as a single resonator:
            // taken here it would leave its quadruplet without a section (and the run without
            // a ladder).
            if (!on_axis(w.root[j])) continue;
            exchange(w, j, zero_index, false);
            z = abs_parts(w.root[zero_index]);
            // The zero taken in its place is inverted by the same rule as the first (step 6):
            // the high-pass half of the high/low topology works in 1/s and takes the zeros
            // below the band. (Inverting the zeros above the band when the lower order is not
            // the larger one put them at their reciprocal frequency: another response.)
            if (p.lapasshilo && z.re == 0.0L && p.norderhi != 0 && z.im < 1.0L) z = inverted(z);
            q = (remainder.evaluate(z) / z).re;
        }
    }
    // 9. Partial removal of the pole at infinity. A zero below the band of a two-sided band
    // ladder (without the High / Low split) for which that element stays out of range takes the
    // pole at the origin instead: R(s) - q0 / s vanishes at z for q0 = z R(z), removed from
    // R = N / (s D') as N - q0 D'.
    const bool band = origin_allowed && p.norderhi != 0 && p.bpass && !p.lapasshilo;
    long double den_size = 0.0L;
    for (int k = 0; k <= remainder.den.or; ++k) den_size = std::max(den_size, std::fabs(remainder.den.co[k]));
    const bool pole_at_origin = remainder.den.or >= 1 && std::fabs(remainder.den.co[0]) <= 1e-12L * den_size;
    const long double q0 = pole_at_origin ? (remainder.evaluate(z) * z).re : 0.0L;
    out.origin_removal = (q < min_value || q > upper) && band && z.re == 0.0L && z.im < 1.0L && q0 > 0.0L;
    if (out.origin_removal) {
        c.siz[n + 1] = q0;
        remainder.den.co[0] = 0.0L;
        polyl d = remainder.den;
        for (int k = 0; k < d.or; ++k) d.co[k] = d.co[k + 1];
        d.co[d.or] = 0.0L;
        --d.or;
        remainder.num -= d.scale_poly(q0);
    } else {
        c.siz[n + 1] = q;
        remainder.normalize();
        remainder -= linear_poly(q, 0.0L);
    }
    // 10, 11. The resonator term at the pole pair the removal created.
    const rootl pair = pole_pair_at(z, remainder.num, c);
    remainder.invert();
    const poly2l term = remainder.split_off_poles(pair);
    // 12 .. 14.
    long double k = 0, d = 0;
    term_coefficients(term, k, d);
    if (k == 0.0L || d == 0.0L) {
        out.ext[1] = out.ext[2] = 1.0L;
        return false;
    }
    out.ext[1] = 1.0L / k;
    out.ext[2] = k / d;
    --zero_index;
    remainder.invert();
    return true;
}

bool extract_zero_pair_section(int& zero_index, int& quad_count, poly2l& remainder, circuit& c,
                               int position, bool single_sided, section_values& out)
{
    rootl& w = work_zeros();
    const param& p = remainder.param;
    const int n = c.nele;
    // 1. (No zero pending at all: nothing to take, whatever the off-axis count says.)
    if ((zero_index <= 1 && quad_count == 0) || zero_index <= 0) return false;
    // 2. The first zero by its sequence number.
    if (w.or > 1) {
        const int k = p.norderhi != 0 ? 2 : 1;
        bool matched = false;
        bool any_free = false;
        for (int i = 1; i <= w.or; ++i) {
            const int s = seq(w, i);
            if (s <= 0) any_free = true;
            if (matched) continue;
            const complexl zi = w.root[i];
            if ((s > 0 && s == position - 2 && on_axis(zi)) ||
                (s + k == position && position > 0 && !on_axis(zi)) ||
                (s + k - 1 == position && position > 0 && !on_axis(zi))) {
                exchange(w, i, zero_index, true);
                matched = true;
            }
        }
        const bool other_type = p.itypes != p.itype && p.itypes >= 4 && p.itypes <= 6;
        if (!matched && !any_free && !other_type) return false;
    }
    // 3. An off-axis zero goes to the quadruplet step.
    if (quad_count != 0 && zero_index >= 1 && w.root[zero_index].re > 0.0L && w.root[zero_index].im > 0.0L) {
        int pos = position;
        if (p.lapasshilo && p.norderhi != 0 && !p.lafliphi) pos = n - position + 3;
        int t = seq(w, zero_index) + (single_sided ? 1 : 2);
        if (p.norderhi != 0 && !single_sided && std::abs(p.norderhi - p.norder) % 2 != std::abs(t) % 2) --t;
        if (pos != t) return false;
        if (!extract_quadruplet_section(zero_index, quad_count, remainder, c, pos, single_sided, out))
            return false;
        // The realised zero leaves the list; the others keep their order.
        const int gone = zero_index + 1;
        const int seqs = static_cast<int>(std::size(w.iseq));
        for (int j = gone; j < w.or; ++j) {
            w.root[j] = w.root[j + 1];
            if (j + 1 < seqs) w.iseq[j] = w.iseq[j + 1];
        }
        if (w.or < seqs) w.iseq[w.or] = 0;
        --w.or;
        return true;
    }
    // 4.
    if (zero_index < 2) return false;
    // 5. The second zero by its sequence number.
    for (int i = 1; i <= w.or; ++i)
        if (seq(w, i) > 0 && seq(w, i) == position - 3 && on_axis(w.root[i])) {
            exchange(w, i, zero_index - 1, true);
            break;
        }
    // Brings into `slot` the first zero among 1..last on the imaginary axis (and, with
    // `side_of`, on the other side of that zero).
    auto bring = [&](int slot, int last, const complexl* side_of) {
        for (int i = 1; i <= last; ++i) {
            const complexl zi = w.root[i];
            if (zi.re != 0.0L) continue;
            if (side_of != nullptr && above(zi) == above(*side_of)) continue;
            exchange(w, i, slot, true);
            return true;
        }
        return false;
    };
    // 6, 7. Both slots on the imaginary axis.
    if (w.root[zero_index].re != 0.0L && zero_index > 2 && !bring(zero_index, zero_index - 1, nullptr))
        return false;
    if (w.root[zero_index - 1].re != 0.0L && zero_index > 2 &&
        !bring(zero_index - 1, zero_index - 2, nullptr))
        return false;
    // 8. On opposite sides of 1.
    if (zero_index > 2 &&
        (w.root[zero_index - 1].re != 0.0L || above(w.root[zero_index - 1]) == above(w.root[zero_index]))) {
        const complexl second = w.root[zero_index - 1];
        const complexl first = w.root[zero_index];
        if (!bring(zero_index - 1, zero_index - 2, &second) && !bring(zero_index, zero_index - 2, &first))
            return false;
    }
    // 9.
    const complexl za = w.root[zero_index];
    const complexl zb = w.root[zero_index - 1];
    if (za.re != 0.0L || zb.re != 0.0L || above(za) == above(zb)) return false;
    // 10. The two values exchanged (their sequence numbers stay).
    w.root[zero_index] = abs_parts(zb);
    w.root[zero_index - 1] = abs_parts(za);
    const complexl wa = w.root[zero_index];
    const complexl wb = w.root[zero_index - 1];
    // 11, 12. Series C and L for which the rest vanishes at wa and wb.
    const complexl A = remainder.evaluate(wa);
    const complexl B = remainder.evaluate(wb);
    const long double C = ((wa * wa - wb * wb) / (B * wb * wa * wa - A * wa * wb * wb)).re;
    const long double L = ((A * C * wa - 1.0L) / (C * wa * wa)).re;
    c.siz[n + 1] = C;
    c.siz[n + 2] = L;
    // 13.
    remainder.normalize();
    remainder.den.co[0] = 0.0L;
    remainder -= poly2l(quadratic_poly(L * C, 0.0L, 1.0L), linear_poly(C, 0.0L));
    if (std::fabs(remainder.num.co[0]) < 1e-8L && std::fabs(remainder.den.co[0]) < 1e-8L) {
        shift_poly_down(remainder.num, 1);
        shift_poly_down(remainder.den, 1);
    }
    // 14. The two pole pairs of the inverted rest.
    remainder.invert();
    rootl cands = exact_pair(c) ? rootl() : roots_of(remainder.den);
    const rootl r1 = choose_pole_pair(wa, cands, c);
    if (!exact_pair(c))
        for (int m = 1; m <= r1.or; ++m)
            for (int i = 1; i <= cands.or; ++i)
                if (cands.root[i].re == r1.root[m].re && cands.root[i].im == r1.root[m].im) {
                    for (int j = i; j < cands.or; ++j) cands.root[j] = cands.root[j + 1];
                    --cands.or;
                    break;
                }
    const rootl r2 = choose_pole_pair(wb, cands, c);
    rootl four = r1;
    four.append_roots({r2.root[1], r2.root[2]});
    // 15.
    poly2l t = remainder.split_off_poles(four);
    const poly2l t1 = t.split_off_poles(r1);
    // 16, 17. Both resonator terms must have an s coefficient and a constant.
    long double k = 0, d = 0, k1 = 0, d1 = 0;
    term_coefficients(t, k, d);
    term_coefficients(t1, k1, d1);
    if (k == 0.0L || d == 0.0L || k1 == 0.0L || d1 == 0.0L) {
        out.ext[1] = out.ext[2] = 1.0L;
        return false;
    }
    out.ext[1] = 1.0L / k;
    out.ext[2] = k / d;
    out.ext[3] = 1.0L / k1;
    out.ext[4] = k1 / d1;
    zero_index -= 2;
    // 18.
    remainder.invert();
    remainder.den.co[0] = 0.0L;
    return true;
}

bool extract_quadruplet_section(int& zero_index, int& quad_count, poly2l& remainder, circuit& c,
                                int position, bool single_sided, section_values& out)
{
    rootl& w = work_zeros();
    const int n = c.nele;
    // 1, 2.
    if (zero_index <= 0) return false;
    remainder.normalize();
    const complexl z = abs_parts(w.root[zero_index]);
    const long double sigma = z.re;
    const long double omega = z.im;
    if (sigma == 0.0L) return false;
    // 3, 4.
    if (std::fabs(remainder.den.co[0]) < 1e-8L) remainder.den.co[0] = 0.0L;
    const complexl A = remainder.evaluate(z);
    const complexl Q = z * z;
    const long double a = A.re, b = A.im, qr = Q.re, qi = Q.im;
    if (qi == 0.0L) return false;
    // Series L and C with A = L z + 1 / (C z).
    auto series_lc = [&](long double& L, long double& C) {
        L = (b * sigma + a * omega) / qi;
        const long double u = (a * sigma - b * omega) - L * qr;
        if (u == 0.0L) return false;
        C = 1.0L / u;
        return true;
    };
    // 5. First stage.
    const bool band_split = c.param.norderhi != 0 && !c.param.lapasshilo;
    long double L = 0, C = 0;
    if (!single_sided) {
        if (!series_lc(L, C)) return false;
        c.siz[n + 1] = band_split ? L : C;
        c.siz[n + 2] = band_split ? C : L;
        remainder -= poly2l(quadratic_poly(L * C, 0.0L, 1.0L), linear_poly(C, 0.0L));
    } else {
        const long double t1 = a * qr - b * qi;
        const long double t2 = b * qr + a * qi;
        const long double t3 = omega * t1 - sigma * t2;
        if (t3 == 0.0L) return false;
        const long double u = -(omega * a - sigma * b) / t3;
        L = (u * t1 + a) / sigma;
        if (L == 0.0L) return false;  // C = u / L has no value
        C = u / L;
        const bool form_x = !out.reciprocal_first &&
                            position == 2 * (zero_index - quad_count) + 4 * quad_count &&
                            (!remainder.param.lapasshilo || remainder.param.norderhi == 0);
        if (form_x) {
            if (!series_lc(L, C)) return false;
            c.siz[n + 1] = C;
            c.siz[n + 2] = L;
            remainder -= linear_poly(L, 0.0L);
            remainder.invert();
            remainder -= linear_poly(C, 0.0L);
        } else {
            c.siz[n + 1] = L;
            c.siz[n + 2] = C;
            remainder.invert();
            remainder -= linear_poly(C, 0.0L);
            remainder.invert();
            remainder -= linear_poly(L, 0.0L);
        }
    }
    // 6 .. 8. The quadruplet of poles nearest to the zero.
    remainder.invert();
    int slot = 0;
    const complexl r = nearest_root(w.root[zero_index], roots_of(remainder.den), slot);
    rootl poles;
    poles.clear(0);
    poles.val = 1;
    poles.append_roots({r, conj(r), -conj(r), -r});
    poly2l t = remainder.split_off_poles(poles);
    if (std::fabs(remainder.den.co[0]) < 1e-8L) remainder.den.co[0] = 0.0L;
    // 9 .. 11. The section's four values.
    const long double d0 = t.den.co[0];
    if (d0 == 0.0L) return false;
    t.num /= d0;
    t.den /= d0;
    const long double a1 = t.num.or >= 1 ? t.num.co[1] : 0.0L;
    const long double a3 = t.num.or >= 3 ? t.num.co[3] : 0.0L;
    if (a1 == 0.0L || a3 == 0.0L) return false;
    const long double d2 = t.den.or >= 2 ? t.den.co[2] : 0.0L;
    const long double d4 = t.den.or >= 4 ? t.den.co[4] : 0.0L;
    const long double e1 = d4 / a3;
    const long double e2 = a3 / a1;
    const long double e3 = (d2 - a1 * e1 - e2) / a1;
    if (e3 == 0.0L) return false;  // e4 = e2 / e3 has no value
    const long double e4 = e2 / e3;
    // 12, 13.
    if (single_sided || band_split) {
        out.ext[1] = e1, out.ext[2] = a1, out.ext[3] = e3, out.ext[4] = e4;
    } else {
        out.ext[1] = a1, out.ext[2] = e1, out.ext[3] = e4, out.ext[4] = e3;
    }
    out.quad_position = position;
    // 14, 15.
    if (!single_sided) remainder.num.co[0] = 0.0L;
    remainder.invert();
    --zero_index;
    --quad_count;
    return true;
}

void place_zero_tank(circuit& c, int position, const section_values& v)
{
    const int n = c.nele;
    c.siz[position] = c.siz[n + 1];
    c.typ[position - 1] = circuit::compound;
    if (c.typ[position] == circuit::capacitor) {
        c.tl[position - 1] = v.ext[2];
        c.tc[position - 1] = v.ext[1];
    } else {
        c.tl[position - 1] = v.ext[1];
        c.tc[position - 1] = v.ext[2];
    }
}

bool tank_out_of_range(const circuit& c, int position, double floor, double ceiling)
{
    const int t = position - 1;
    const bool tank_low = c.tl[t] < floor && c.tc[t] < floor;
    const bool tank_high = c.tl[t] > ceiling && c.tc[t] > ceiling;
    const bool plain = c.typ[position] != circuit::compound &&
                       (c.siz[position] < floor || c.siz[position] > ceiling);
    return tank_low || tank_high || plain;
}

poly2l lossless_two_port_function(const poly2l& z)
{
    poly2l x = z;
    if (x.num.or < 0 || x.den.or < 0) return x;
    const int parity = x.num.or % 2;
    for (int k = 0; k <= x.num.or; ++k)
        if (k % 2 != parity) x.num.co[k] = 0.0L;
    for (int k = 0; k <= x.den.or; ++k)
        if (k % 2 == parity) x.den.co[k] = 0.0L;
    while (x.den.or > 0 && x.den.co[x.den.or] == 0.0L) --x.den.or;
    return x;
}

bool ladder_closes_to(const circuit& c, const poly2l& z)
{
    if (z.num.or < 0 || z.den.or < 0 || z.den.co[0] == 0.0L) return false;
    const long double far_end = z.num.co[0] / z.den.co[0];
    if (!(far_end > 0.0L)) return false;
    // The ladder as the analysis sees it: lossless, driven through the far-end resistance, and
    // looked into from its load end.
    circuit t = c;
    t.nores = 1;
    t.src = 'V';
    t.rg = far_end;
    t.rl = 1.0L;
    for (long double w : {0.13L, 0.41L, 0.77L, 1.0L, 1.37L, 2.3L, 5.1L}) {
        const complexl got = t.output_impedance_at(w);
        const complexl want = z.evaluate(complexl(0.0L, w));
        if (!(abs(got - want) <= 1e-6L * (abs(want) + far_end))) return false;
    }
    return true;
}
