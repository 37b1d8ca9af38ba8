/*
 * Converts groups of three neighbouring ladder values in place and solves for the two ratios of a
 * compound pair exchange. `star_delta` holds the one formula between the T and Pi forms; its
 * wrappers add reciprocals before or after it, a shift when an end is zero, or a final addition of
 * the middle value. The star-delta conversions test for zeros before dividing and write their
 * results back only once nothing can fail, so a caller can try one and carry on with the old
 * values.
 */
#include "circuit/conversions.h"

#include <cmath>
#include <limits>
#include <utility>

#include "numeric/guarded.h"

namespace {

// 1/v, and 0 for v = 0 (the plain reciprocal of the ratio solver).
long double reciprocal_or_zero(long double v)
{
    return v == 0.0L ? 0.0L : 1.0L / v;
}

// num / den, and 0 for a zero denominator: such a candidate never qualifies.
long double quotient_or_zero(long double num, long double den)
{
    return den == 0.0L ? 0.0L : num / den;
}

bool any_zero(long double a, long double b, long double c)
{
    return a == 0.0L || b == 0.0L || c == 0.0L;
}

}  // namespace

bool norton_step(long double x, long double& A, long double& B, long double& C, bool series,
                 bool capacitor, bool reverse)
{
    if (x == 0.0L)
        return false;
    // Leaving here for a ratio of 1 also keeps the denominators 1 - x and x - 1 below from being
    // zero.
    if (x == 1.0L)
        return true;
    // P is the end scaled by the square of the ratio, while Q only takes up a correction. Both are
    // references, so writes land in the caller's values.
    long double& P = reverse ? C : A;
    long double& Q = reverse ? A : C;
    if (series && capacitor) {
        B = B / x;
        P = P / (x * x);
        // d needs B after its division. With x = 2 and A, B, C = 4, 4, 1, B becomes 2, P drops to
        // 1 and d is 2, so C ends at 3 and A at 0.
        const long double d = B * (x - 1.0L);
        Q = Q + d;
        P = P - d / x;
    } else if (capacitor) {
        P = P / (x * x);
        // t needs the old B, so B is divided last.
        const long double t = B / (1.0L - x);
        Q = par_combine(Q, t);
        P = par_combine(P, -t / x);
        B = B / x;
    } else if (!series) {
        P = P * x * x;
        const long double d = B * (1.0L - x);
        Q = Q + d;
        P = P - x * d;
        B = B * x;
    } else {
        B = B * x;
        P = P * x * x;
        // Here t uses the new B, unlike the two branches above, so the update of B must stay
        // first.
        const long double t = B / (x - 1.0L);
        Q = par_combine(Q, t);
        P = par_combine(P, -x * t);
    }
    return true;
}

bool norton_pair_ratios(long double v1, long double v2, long double v3, long double v4,
                        long double v5, long double v6, long double v7, long double v8, bool swap,
                        bool capacitor, long double& out1, long double& out2)
{
    out1 = 1.0L;
    out2 = 1.0L;
    // Only the outer pairs trade places; the ratios are traded back at the end to match.
    if (swap) {
        std::swap(v1, v5);
        std::swap(v2, v6);
    }
    long double A, C, g3, g4, gm, g8, e, P;
    if (!capacitor) {
        A = v1;
        C = v5;
        g3 = reciprocal_or_zero(v2);
        g4 = reciprocal_or_zero(v6);
        gm = reciprocal_or_zero(v4);
        g8 = reciprocal_or_zero(v8);
        e = v7;
        P = A + v3 + C;
    } else {
        A = v2;
        C = v6;
        g3 = reciprocal_or_zero(v1);
        g4 = reciprocal_or_zero(v5);
        gm = reciprocal_or_zero(v3);
        g8 = reciprocal_or_zero(v7);
        e = v8;
        P = A + v4 + C;
    }
    const long double S = g3 + gm + g4;
    // Equating s_a(r) and s_b(r) gives (X/2) r^2 - Y r + Z = 0. X = 0 leaves a linear equation,
    // and Z = 0 a root r = 0 that is dropped in favour of 2Y/X.
    const long double X = 2.0L * (g8 * A - g3 * e);
    const long double Y = g3 * C - g4 * A;
    const long double Z = g3 * P - S * A;
    auto s_a = [&](long double r) { return quotient_or_zero(A, P - r * C - r * r * e); };
    auto s_b = [&](long double r) { return quotient_or_zero(g3, S - r * g4 - r * r * g8); };

    long double r, s;
    if (X == 0.0L) {
        if (Y == 0.0L)
            return false;
        r = Z / Y;
        s = s_a(r);
    } else if (Z == 0.0L) {
        if (Y == 0.0L)
            return false;
        r = 2.0L * Y / X;
        s = s_a(r);
    } else {
        const long double D = Y * Y - 2.0L * X * Z;
        if (D < 0.0L)
            return false;
        const long double root = std::sqrt(D);
        const long double ra = (Y - root) / X;
        const long double sa = s_a(ra);
        const long double rb = (Y + root) / X;
        const long double sb = s_b(rb);
        const bool qa = ra > 0.0L && sa > 0.0L;
        const bool qb = rb > 0.0L && sb > 0.0L;
        bool take_a;
        // A lone candidate with both ratios positive wins outright; when both or neither qualify,
        // the spread decides. Products 0.5 and 3 have spreads 2 and 3, so the first is taken.
        if (qa != qb) {
            take_a = qa;
        } else {
            // The candidate whose product lies nearer 1 (on a log scale) wins; a tie keeps
            // the first.
            auto spread = [](long double v) {
                const long double m = std::fabs(v);
                if (m == 0.0L)
                    return std::numeric_limits<long double>::infinity();
                return m < 1.0L ? 1.0L / m : m;
            };
            take_a = spread(ra * sa) <= spread(rb * sb);
        }
        r = take_a ? ra : rb;
        s = take_a ? sa : sb;
    }
    out1 = s;
    out2 = r;
    if (swap)
        std::swap(out1, out2);
    if (!capacitor) {
        out1 = reciprocal_or_zero(out1);
        out2 = reciprocal_or_zero(out2);
    }
    return true;
}

bool star_delta(long double& a, long double& b, long double& c)
{
    if (any_zero(a, b, c))
        return false;
    const long double S = a * b + b * c + c * a;
    // S can vanish for nonzero values of mixed sign: 2, 2, -1 gives 4 - 2 - 2 = 0.
    if (S == 0.0L)
        return false;
    // All quotients are taken before the first write because a and c cross over. 1, 2, 3 has S =
    // 11 and becomes 3/11, 2/11, 1/11; a second call restores 1, 2, 3, so one formula serves both
    // directions.
    const long double na = c / S;
    const long double nb = b / S;
    const long double nc = a / S;
    a = na;
    b = nb;
    c = nc;
    return true;
}

bool star_delta_reciprocal_in(long double& a, long double& b, long double& c)
{
    if (any_zero(a, b, c))
        return false;
    long double ra = guarded_reciprocal(a);
    long double rb = guarded_reciprocal(b);
    long double rc = guarded_reciprocal(c);
    if (!star_delta(ra, rb, rc))
        return false;
    a = ra;
    b = rb;
    c = rc;
    return true;
}

bool star_delta_reciprocal_out(long double& a, long double& b, long double& c)
{
    if (any_zero(a, b, c))
        return false;
    long double ta = a, tb = b, tc = c;
    if (!star_delta(ta, tb, tc))
        return false;
    // With the reciprocals last, three values of 1 become 3 each; with them first they would
    // become 1/3 each.
    a = guarded_reciprocal(ta);
    b = guarded_reciprocal(tb);
    c = guarded_reciprocal(tc);
    return true;
}

namespace {

// The L-section shifts shared by both "or shift" wrappers; true when one was made.
bool shift_l_section(long double& a, long double& b, long double& c)
{
    // (0, 2, 3) becomes (2, 3, 0). The return is essential: the new zero in c would otherwise
    // trigger the second shift and undo the first.
    if (a == 0.0L) {
        a = b;
        b = c;
        c = 0.0L;
        return true;
    }
    if (c == 0.0L) {
        c = b;
        b = a;
        a = 0.0L;
        return true;
    }
    return false;
}

}  // namespace

bool star_delta_reciprocal_out_or_shift(long double& a, long double& b, long double& c)
{
    return shift_l_section(a, b, c) || star_delta_reciprocal_out(a, b, c);
}

bool star_delta_reciprocal_in_or_shift(long double& a, long double& b, long double& c)
{
    return shift_l_section(a, b, c) || star_delta_reciprocal_in(a, b, c);
}

bool add_middle_to_ends(long double& a, long double& b, long double& c)
{
    a += b;
    c += b;
    return true;
}

bool star_delta_reciprocal_in_add_middle(long double& a, long double& b, long double& c)
{
    // The result is ignored, and the sums use the middle value left by this call: (0, 2, 3) shifts
    // to (2, 3, 0) and ends as (5, 3, 3).
    star_delta_reciprocal_in_or_shift(a, b, c);
    a += b;
    c += b;
    return true;
}
