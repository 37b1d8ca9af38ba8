// The Custom prototype from the ladder element values typed into the numerator box.

#include "approx/gvalue_prototype.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "approx/custom_rational.h"
#include "approx/main_window_controls.h"
#include "approx/spec_checks.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "numeric/precise.h"
#include "platform/controls_reading.h"

namespace {

// The relative size below which a coefficient of the reflection numerator counts as cancelled.
constexpr long double reflection_cancellation = 1e-12L;

// a + b, a and b polynomials in s (no cancellation rule: the coefficients of a ladder's chain
// matrix are sums of positive products and never cancel).
polyl sum(const polyl& a, const polyl& b)
{
    const int n = std::max(a.or, b.or);
    polyl r(n);
    for (int i = 0; i <= n; ++i) r.co[i] = (i <= a.or ? a.co[i] : 0.0L) + (i <= b.or ? b.co[i] : 0.0L);
    return r;
}

// p times g s.
polyl times_gs(const polyl& p, long double g)
{
    polyl r(p.or + 1);
    for (int i = 0; i <= p.or; ++i) r.co[i + 1] = g * p.co[i];
    return r;
}

polyl scaled(const polyl& p, long double x)
{
    polyl r = p;
    for (int i = 0; i <= r.or; ++i) r.co[i] *= x;
    return r;
}

// The notice, marked shown as the notice box marks it: the command that asked for the prototype
// ends on it without a notice of its own.
void refuse(const std::string& line1, const std::string& line2)
{
    show_notice("Error!", line1, line2);
    notice_shown = 1;
}

const char* const entry_hint = "Enter g1 to gN in the Numerator Box, One Value per Line";

}  // namespace

gvalue_entry read_gvalue_lines(const std::vector<std::string>& lines)
{
    gvalue_entry e;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (blank_custom_line(lines[i])) continue;
        long double v = 0.0L;
        if (!read_number_entry(lines[i], v) || !std::isfinite(v) || !(v > 0.0L)) {
            e.bad_line = static_cast<int>(i) + 1;
            return e;
        }
        if (beyond_entry_range(v)) {
            e.huge_line = static_cast<int>(i) + 1;
            return e;
        }
        e.g.push_back(v);
    }
    return e;
}

int gvalue_order(const std::vector<std::string>& lines)
{
    int n = 0;
    for (const std::string& line : lines)
        if (!blank_custom_line(line)) ++n;
    return std::max(n, 1);
}

int gvalue_order(const TMemo* memo) { return gvalue_order(custom_box_lines(memo)); }

namespace {

// The chain matrix of the ladder and the normalised terminations it sits between.
struct ladder_chain {
    polyl A, B, C, D;
    long double s = 1.0L;  // source over the reference resistance
    long double l = 1.0L;  // load over the reference resistance (unused for an open load)
    bool open = false;     // the load is the design's open load: the ladder ends open
};

// Whether the ladder between rs and rl ends open: the design's one rule for the open load (0,
// 1e12 times the source and up, the open load's own value), so that the prototype of an open
// load is the open-ended ladder's and not that of a load 1e15 times the source.
bool ends_open(long double rs, long double rl) { return calvera::loads::taken_as_open_load(rs, rl); }

ladder_chain chain_of(const std::vector<long double>& g, long double rs, long double rl)
{
    // Impedances normalised to the source, or to the load from an ideal source.
    const long double r0 = rs > 0.0L ? rs : rl;
    const long double s = rs / r0;
    const long double l = rl / r0;
    const bool shunt_first = rs > 0.0L;
    // The chain matrix [A B; C D] of the ladder from the source end, polynomials in s.
    polyl A = constant_poly(1.0L), B = constant_poly(0.0L), C = constant_poly(0.0L), D = constant_poly(1.0L);
    for (std::size_t k = 0; k < g.size(); ++k) {
        const bool shunt = (k % 2 == 0) == shunt_first;
        if (shunt) {  // [A B; C D] [1 0; gs 1]
            A = sum(A, times_gs(B, g[k]));
            C = sum(C, times_gs(D, g[k]));
        } else {  // [A B; C D] [1 gs; 0 1]
            B = sum(B, times_gs(A, g[k]));
            D = sum(D, times_gs(C, g[k]));
        }
    }
    return {A, B, C, D, s, l, ends_open(rs, rl)};
}

// The two halves of the source's view of the ladder, Z(s) = (A l + B) / (C l + D) in the
// reference resistance: P = A l + B and Q = s (C l + D), so that V2 / Vs = l / (P + Q) and the
// reflection at the source is (P - Q) / (P + Q). An open load leaves P = A, Q = s C.
void source_view(const ladder_chain& c, polyl& P, polyl& Q)
{
    if (c.open) {
        P = c.A;
        Q = scaled(c.C, c.s);
    } else {
        P = sum(scaled(c.A, c.l), c.B);
        Q = sum(scaled(c.C, c.s * c.l), scaled(c.D, c.s));
    }
}

// The ladder the last prototype was built from, for the reflection coefficient of the same
// ladder between the same terminations.
struct kept_ladder {
    bool valid = false;
    std::vector<long double> g;
    long double rs = 0.0L, rl = 0.0L;
};

kept_ladder& last_ladder()
{
    static kept_ladder k;
    return k;
}

}  // namespace

poly2l gvalue_ladder_function(const std::vector<long double>& g, long double rs, long double rl)
{
    const ladder_chain c = chain_of(g, rs, rl);
    polyl P, Q;
    source_view(c, P, Q);
    // V2 / Vs = l / (P + Q); times (s + l) / l for the value 1 at DC (1 for an open load).
    const polyl num = constant_poly(c.open ? 1.0L : c.s + c.l);
    poly2l f(num, sum(P, Q));
    f.normalize();
    return f;
}

polyl gvalue_reflection_numerator(const std::vector<long double>& g, long double rs, long double rl)
{
    const ladder_chain c = chain_of(g, rs, rl);
    polyl P, Q;
    source_view(c, P, Q);
    const polyl E = sum(P, Q);
    const int n = std::max(P.or, Q.or);
    polyl F(n);
    for (int i = 0; i <= n; ++i) {
        const long double p = i <= P.or ? P.co[i] : 0.0L;
        const long double q = i <= Q.or ? Q.co[i] : 0.0L;
        // Every coefficient of P and Q is a sum of positive products. A difference a trillionth
        // of its terms is the rounding of typed values (a published row to 17 digits gives a
        // matched ladder, F = s^N, to about 1e-16): kept, it would stand as a reflection zero
        // near the origin (near infinity once carried to a high pass), which the extraction
        // takes as an element of its own. Setting it to 0 moves |rho| by at most 1e-12.
        F.co[i] = std::fabs(p - q) <= reflection_cancellation * (p + q) ? 0.0L : p - q;
    }
    while (F.or > 0 && F.co[F.or] == 0.0L) --F.or;
    // In the scale of the normalised prototype's monic denominator, leading coefficient positive.
    const long double lead = E.co[E.or];
    const long double sign = F.co[F.or] < 0.0L ? -1.0L : 1.0L;
    for (int i = 0; i <= F.or; ++i) F.co[i] *= sign / lead;
    return F;
}

namespace {

polyp precise_sum(const polyp& a, const polyp& b)
{
    const int n = std::max(a.or, b.or);
    polyp r;
    r.or = n;
    for (int i = 0; i <= n; ++i) r.co[i] = (i <= a.or ? a.co[i] : p_0) + (i <= b.or ? b.co[i] : p_0);
    return r;
}

polyp precise_times_gs(const polyp& p, const precise& g)
{
    polyp r;
    r.or = p.or + 1;
    r.co[0] = p_0;
    for (int i = 0; i <= p.or; ++i) r.co[i + 1] = g * p.co[i];
    return r;
}

polyp precise_scaled(const polyp& p, const precise& x)
{
    polyp r = p;
    for (int i = 0; i <= r.or; ++i) r.co[i] = r.co[i] * x;
    return r;
}

precise magnitude(const precise& x) { return x < 0.0L ? p_0 - x : x; }

}  // namespace

bool gvalue_precise_reflection(polyp& e, polyp& f)
{
    const kept_ladder& k = last_ladder();
    const long double rs = dist_terminations ? TRg : static_cast<long double>(rgvalue);
    const long double rl = dist_terminations ? TRl : static_cast<long double>(rlvalue);
    if (itype != 7 || !gvalue_definition(main_controls.CusDef) || !k.valid || k.rs != rs || k.rl != rl ||
        static_cast<int>(k.g.size()) + 1 > 43)
        return false;
    // The same chain as the 80-bit one, in multi-precision: the typed values are exact there.
    const bool open = ends_open(k.rs, k.rl);
    const long double r0 = k.rs > 0.0L ? k.rs : k.rl;
    const precise s(k.rs / r0), l(open ? 1.0L : k.rl / r0);
    const bool shunt_first = k.rs > 0.0L;
    polyp A(p_1), B(p_0), C(p_0), D(p_1);
    for (std::size_t i = 0; i < k.g.size(); ++i) {
        const precise g(k.g[i]);
        if ((i % 2 == 0) == shunt_first) {
            A = precise_sum(A, precise_times_gs(B, g));
            C = precise_sum(C, precise_times_gs(D, g));
        } else {
            B = precise_sum(B, precise_times_gs(A, g));
            D = precise_sum(D, precise_times_gs(C, g));
        }
    }
    // An open load leaves P = A, Q = s C, as in the 80-bit source view.
    const polyp P = open ? A : precise_sum(precise_scaled(A, l), B);
    const polyp Q = open ? precise_scaled(C, s) : precise_sum(precise_scaled(C, s * l), precise_scaled(D, s));
    e = precise_sum(P, Q);
    f = precise_sum(P, precise_scaled(Q, p_m1));
    // The cancelled coefficients of the 80-bit numerator are cancelled here too, so that both
    // describe one ladder.
    for (int i = 0; i <= f.or; ++i) {
        const precise t = (i <= P.or ? P.co[i] : p_0) + (i <= Q.or ? Q.co[i] : p_0);
        if (magnitude(f.co[i]) <= precise(reflection_cancellation) * t) f.co[i] = p_0;
    }
    while (f.or > 0 && f.co[f.or].is_zero()) --f.or;
    if (f.co[f.or] < 0.0L) f = precise_scaled(f, p_m1);
    return true;
}

bool gvalue_reflection_numerator(long double rs, long double rl, polyl& f)
{
    const kept_ladder& k = last_ladder();
    // The reflection computation holds the terminations as doubles.
    if (itype != 7 || !gvalue_definition(main_controls.CusDef) || !k.valid ||
        static_cast<double>(k.rs) != static_cast<double>(rs) || static_cast<double>(k.rl) != static_cast<double>(rl))
        return false;
    f = gvalue_reflection_numerator(k.g, k.rs, k.rl);
    return true;
}

bool gvalue_prototype()
{
    last_ladder().valid = false;
    const gvalue_entry e = read_gvalue_lines(custom_box_lines(main_controls.CusNum));
    if (e.bad_line != 0) {
        refuse("Gvals: Line " + std::to_string(e.bad_line) + " of the Numerator Box Is Not a Positive Number",
               entry_hint);
        return false;
    }
    if (e.huge_line != 0) {
        refuse("Gvals: Line " + std::to_string(e.huge_line) + " of the Numerator Box Must Be a Finite Number",
               entry_hint);
        return false;
    }
    const int n = static_cast<int>(e.g.size());
    if (n == 0) {
        refuse("Gvals: the Numerator Box Holds No g Values", entry_hint);
        return false;
    }
    if (n > largest_analog_order) {
        refuse("Gvals: the Numerator Box Holds " + std::to_string(n) + " g Values", analog_order_limit_line());
        return false;
    }
    if (norderhi != 0) {
        refuse("Gvals Define a Symmetric Prototype", "Clear Asymmetric to Use Them");
        return false;
    }
    const long double rs = dist_terminations ? TRg : static_cast<long double>(rgvalue);
    const long double rl = dist_terminations ? TRl : static_cast<long double>(rlvalue);
    if (!(rs >= 0.0L) || !(rl > 0.0L || ends_open(rs, rl))) {
        refuse("Gvals: the Ladder Needs a Load Resistance Above 0", "and a Source Resistance of 0 or More");
        return false;
    }
    norder = n;
    // While a synthesis has moved the source of an open-load design to the load side, the ladder
    // typed from the source (g1 beside it) stands turned end for end: gN beside the ideal source,
    // g1 beside the resistor. Read so, it is the same ladder, and its function the same as between
    // the design's own terminations; read as typed, the delivered ladder came out reversed.
    std::vector<long double> g = e.g;
    if (source_moved_to_load && rs == 0.0L) std::reverse(g.begin(), g.end());
    const poly2l f = gvalue_ladder_function(g, rs, rl);
    gsproto.num = f.num;
    gsproto.den = f.den;
    gsproto.param.rmid = 1.0;
    last_ladder() = kept_ladder{true, g, rs, rl};
    return true;
}
