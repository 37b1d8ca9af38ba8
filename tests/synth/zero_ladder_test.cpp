// Ladders with transmission zeros against outside truth. The designs are built from their
// defining equations: K(s) = F(s) / P(s) with F = s^n and P = c * prod(s^2 + w_k^2), so that
// |G(jw)|^2 = P(jw)^2 / (P(jw)^2 + w^2n) (inverse Chebyshev when the w_k and c come from T_n,
// and any set of imaginary-axis zeros otherwise). The extracted ladder, analysed between its
// own terminations, must reproduce that |G(jw)| (computed here from P alone, not from the
// program's G(s)), vanish at every transmission zero, stay lossless, and hold one resonator
// tuned exactly to each zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "approx/hourglass.h"
#include "approx/zero_table.h"
#include "ui/dialogs/default_zero_sequence.h"
#include "export/lumped_netlist.h"
#include "host/document_checks.h"
#include "host/document_netlist.h"
#include "host/export_lumped.h"
#include "host/export_result.h"
#include "host/guid.h"
#include "host/host_test_support.h"
#include "ladder_synthesis_support.h"
#include "support/ladder_at_complex.h"
#include "support/ladder_fixtures.h"
#include "support/ngspice_run.h"

namespace {

using namespace ladder_test;

struct zero_case {
    const char* name;
    int n;
    std::vector<long double> zeros;  // w_k
    long double c;                   // leading factor of P
    std::vector<int> seq = {};       // ladder positions of the zeros (none: automatic)
    // F = cf s^(n - 2m) prod(s^2 + r_k^2) over the m reflection zeros r_k (none: F = s^n).
    std::vector<long double> reflection = {};
    long double cf = 1;
    int itype = 4;  // the filter type the design is entered as
    // Off-axis zeros s + jw (s, w > 0), each standing for its quadruplet +-s +-jw; their ladder
    // positions follow those of the axis zeros in `seq`.
    std::vector<complexl> quads = {};
    bool ideal_source = false;  // singly terminated: no source resistance
    long double ratio = 1;      // source over load of a doubly terminated design
};

void PrintTo(const zero_case& z, std::ostream* os)
{
    *os << z.name;
}

// c s^k prod(s^2 + w^2).
polyl even_product(long double c, int k, const std::vector<long double>& ws)
{
    polyl p(k);
    p.co[k] = c;
    for (long double w : ws) {
        polyl next(p.or + 2);
        for (int i = 0; i <= p.or; ++i) {
            next.co[i] += p.co[i] * w * w;
            next.co[i + 2] += p.co[i];
        }
        p = next;
    }
    return p;
}

polyl numerator_p(const zero_case& z)
{
    polyl p = even_product(z.c, 0, z.zeros);
    // (s^2 - q^2)(s^2 - conj(q)^2) = s^4 - 2 Re(q^2) s^2 + |q|^4 for each quadruplet.
    for (const complexl& q : z.quads) {
        if (q.im == 0) {
            polyl next(p.or + 2);
            for (int i = 0; i <= p.or; ++i) {
                next.co[i] -= p.co[i] * q.re * q.re;
                next.co[i + 2] += p.co[i];
            }
            p = next;
            continue;
        }
        const long double re2 = q.re * q.re - q.im * q.im;
        const long double mod2 = q.re * q.re + q.im * q.im;
        polyl next(p.or + 4);
        for (int i = 0; i <= p.or; ++i) {
            next.co[i] += p.co[i] * mod2 * mod2;
            next.co[i + 2] -= 2 * re2 * p.co[i];
            next.co[i + 4] += p.co[i];
        }
        p = next;
    }
    return p;
}

polyl numerator_f(const zero_case& z)
{
    return even_product(z.cf, z.n - 2 * static_cast<int>(z.reflection.size()), z.reflection);
}

// E(s), Hurwitz, with E(s) E(-s) = P(s) P(-s) + F(s) F(-s).
polyl hurwitz_e(const polyl& p, const polyl& f, int n)
{
    polyl q(2 * n);
    for (int i = 0; i <= p.or; ++i)
        for (int j = 0; j <= p.or; ++j) q.co[i + j] += p.co[i] * p.co[j] * (j % 2 == 0 ? 1 : -1);
    for (int i = 0; i <= f.or; ++i)
        for (int j = 0; j <= f.or; ++j) q.co[i + j] += f.co[i] * f.co[j] * (j % 2 == 0 ? 1 : -1);
    polyl qq = q;
    const rootl r = qq.roots_direct();
    polyl e = constant_poly(std::sqrt(std::fabs(q.co[2 * n])));
    int taken = 0;
    for (int i = 1; i <= r.or; ++i) {
        if (r.root[i].re >= 0) continue;
        ++taken;
        polyl next(e.or + 1);
        // A complex pair enters with its member of positive imaginary part.
        if (r.root[i].im > 0) {
            // (s^2 - 2 Re r s + |r|^2)
            polyl two(e.or + 2);
            const long double a = -2 * r.root[i].re;
            const long double b = r.root[i].re * r.root[i].re + r.root[i].im * r.root[i].im;
            for (int k = 0; k <= e.or; ++k) {
                two.co[k] += e.co[k] * b;
                two.co[k + 1] += e.co[k] * a;
                two.co[k + 2] += e.co[k];
            }
            e = two;
            ++taken;
        } else if (r.root[i].im == 0) {
            for (int k = 0; k <= e.or; ++k) {
                next.co[k] += -r.root[i].re * e.co[k];
                next.co[k + 1] += e.co[k];
            }
            e = next;
        } else {
            --taken;  // the partner of a pair taken with its positive member
        }
    }
    EXPECT_EQ(e.or, n);
    return e;
}

// The inverse Chebyshev design of odd order n with stop-band level 1/eps.
zero_case inverse_chebyshev(const char* name, int n, long double eps_)
{
    zero_case z{name, n, {}, eps_ * std::ldexp(1.0L, n - 1)};
    for (int k = 1; 2 * k - 1 < n; ++k) {
        const long double x = std::cos((2 * k - 1) * ladder_test::pi / (2 * n));
        z.zeros.push_back(1 / x);
        z.c *= x * x;
    }
    return z;
}

poly2l ratio_of(const polyl& n)
{
    poly2l f;
    f.num = n;
    f.den = constant_poly(1);
    return f;
}

// The third-order elliptic design from its defining equations: R(x) = c x (x^2 - z^2) /
// (1 - b x^2), b = z^2 / xi^2 (each pole xi / zero), R(1) = 1, and equiripple: |R| reaches 1 at
// its extremum inside (0, z); z is found by bisection. K(jw) = eps R(w).
zero_case elliptic3(const char* name, long double ripple_db, long double xi)
{
    auto shape = [xi](long double z, long double& c, long double& b) {
        b = z * z / (xi * xi);
        c = (1 - b) / (1 - z * z);
        const long double h = 3 - b * z * z;
        const long double y = (h - std::sqrt(h * h - 4 * b * z * z)) / (2 * b);
        const long double x = std::sqrt(y);
        return std::fabs(c * x * (x * x - z * z) / (1 - b * x * x));
    };
    long double lo = 1e-6L, hi = 1 - 1e-6L, c = 0, b = 0;
    for (int it = 0; it < 200; ++it) {
        const long double mid = (lo + hi) / 2;
        (shape(mid, c, b) < 1 ? lo : hi) = mid;
    }
    const long double z = (lo + hi) / 2;
    shape(z, c, b);
    const long double e = std::sqrt(std::pow(10.0L, ripple_db / 10) - 1);
    zero_case k{name, 3, {xi / z}, b};
    k.reflection = {z};
    k.cf = e * c;
    return k;
}

// Jacobi sn(u, k) and the complete integral K(k) by the arithmetic-geometric mean.
long double jacobi_sn(long double u, long double k, long double* complete = nullptr)
{
    long double a[40], c[40];
    a[0] = 1;
    long double b = std::sqrt(1 - k * k);
    c[0] = k;
    int n = 0;
    while (std::fabs(c[n]) > 1e-19L && n < 38) {
        a[n + 1] = (a[n] + b) / 2;
        c[n + 1] = (a[n] - b) / 2;
        b = std::sqrt(a[n] * b);
        ++n;
    }
    if (complete != nullptr) *complete = ladder_test::pi / (2 * a[n]);
    long double phi = std::ldexp(a[n] * u, n);
    for (int i = n; i >= 1; --i) phi = (phi + std::asin(c[i] * std::sin(phi) / a[i])) / 2;
    return std::sin(phi);
}

// The odd-order elliptic design from the closed form of its rational function: with modulus
// 1 / xi, R(x) = c x prod (x^2 - x_i^2) / (1 - x_i^2 x^2 / xi^2), x_i = sn(2 i K / n), R(1) = 1.
zero_case elliptic(const char* name, int n, long double ripple_db, long double xi)
{
    const long double k = 1 / xi;
    long double big_k = 0;
    jacobi_sn(0, k, &big_k);
    zero_case z{name, n, {}, 1};
    long double at_one = 1;
    for (int i = 1; 2 * i < n; ++i) {
        const long double x = jacobi_sn(2 * i * big_k / n, k);
        const long double b = x * x / (xi * xi);
        z.zeros.push_back(xi / x);
        z.reflection.push_back(x);
        z.c *= b;
        at_one *= (1 - x * x) / (1 - b);
    }
    const long double e = std::sqrt(std::pow(10.0L, ripple_db / 10) - 1);
    z.cf = e / at_one;
    return z;
}

long double ideal_gain(const zero_case& z, long double w)
{
    const polyl p = numerator_p(z);
    // P has only even powers: P(jw) = sum c_2m (-w^2)^m.
    long double pv = 0;
    for (int m = p.or / 2; m >= 0; --m) pv = pv * (-w * w) + p.co[2 * m];
    const long double f2 = std::norm(transfer_test::value_of(ratio_of(numerator_f(z)), cld(0, w)));
    return std::fabs(pv) / std::sqrt(pv * pv + f2);
}

void zero_design(const zero_case& z)
{
    transfer_test::plain_design(z.itype, z.n, 1.0);
    lopas = 1;
    // G = P / E and K = F / P over a monic E, as the prototype generators leave them.
    polyl p = numerator_p(z);
    polyl f = numerator_f(z);
    polyl e = hurwitz_e(p, f, z.n);
    const long double lead = e.co[e.or];
    p.scale_poly(1 / lead);
    f.scale_poly(1 / lead);
    e.scale_poly(1 / lead);
    gsproto.clear();
    gsproto.num = p;
    gsproto.den = e;
    gsproto.param.rmid = 1.0;
    gsproto.val = 1;
    gsproto_cir = gsproto;
    ks.clear();
    ks.num = f;
    ks.den = p;
    ks.val = 1;
    // The reflection of a design between unequal terminations is built from K normalised to the
    // ripple factor at the band edge: atten = |K(j)| keeps it the design's own K.
    atten = z.ratio == 1 ? 1.0L : std::abs(transfer_test::value_of(ks, cld(0, 1)));
    gprzero.clear();
    for (long double w : z.zeros) {
        ++gprzero.or;
        gprzero.root[gprzero.or] = complexl(0, w);
        const std::size_t k = static_cast<std::size_t>(gprzero.or) - 1;
        gprzero.iseq[gprzero.or] = k < z.seq.size() ? z.seq[k] : 0;
    }
    for (const complexl& q : z.quads) {
        ++gprzero.or;
        gprzero.root[gprzero.or] = q;
        const std::size_t k = static_cast<std::size_t>(gprzero.or) - 1;
        gprzero.iseq[gprzero.or] = k < z.seq.size() ? z.seq[k] : 0;
    }
    gprzero.val = 1;
    rlvalue = rgvalue = load;
    rgvalue = static_cast<double>(z.ratio * load);
    if (z.ideal_source) rgvalue = 0;
    gs.param.prg = rgvalue;
    gs.param.prl = rlvalue;
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    ro.val = 0;
}

// The band designs are given around the centre 1; the design's centre is this frequency, where
// the delivered ladder must have the same response.
constexpr long double band_centre = 2.5L;

// A synthesis run of one case of a table: the design and synthesis state saved and put back,
// the notices recorded, and the circuits the synthesis writes.
template <class Case>
class ladder_run : public ::testing::TestWithParam<Case> {
protected:
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;

    // Synthesises the band design at its centre; the run must succeed without a notice.
    void synthesize_at_band_centre()
    {
        cutfr = static_cast<double>(band_centre);
        synthesize(zs, k);
        ASSERT_EQ(synthesis_ok, 1);
        ASSERT_TRUE(notices.notices.empty()) << notices.notices.front().line1;
    }
};

class ZeroLadder : public ladder_run<zero_case> {};

// The bound in units of rounding: the roots of E and the expansion lose about a factor 8 per
// order.
long double units(const zero_case& z)
{
    return std::ldexp(1.0L, 3 * z.n + 12);
}

TEST_P(ZeroLadder, LadderReproducesTheIdealResponseAndItsNotches)
{
    const zero_case& z = GetParam();
    ASSERT_NO_FATAL_FAILURE(zero_design(z));
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_TRUE(notices.notices.empty()) << notices.notices.front().line1;
    const circuit& c = k.ladder();
    ASSERT_EQ(c.nele, z.n);
    const circuit a = normalised(c);
    const long double tol = units(z) * eps;
    std::vector<long double> ws{0.0L, 0.2L, 0.5L, 0.8L, 0.95L, 1.0L, 1.2L, 1.7L, 3.0L, 9.0L};
    for (long double w : z.zeros) ws.push_back(w * 1.05L);
    for (long double w : ws) {
        SCOPED_TRACE(static_cast<double>(w));
        const long double want = ideal_gain(z, w);
        const long double got = s21(a, w);
        EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << got << " want " << want;
        const long double r = s11(a, w);
        EXPECT_LE(std::fabs(r * r + got * got - 1), tol);
    }
    // |S21| vanishes at each zero.
    for (long double w : z.zeros) EXPECT_LE(s21(a, w), tol) << "notch at " << static_cast<double>(w);
}

TEST_P(ZeroLadder, EachResonatorIsTunedToATransmissionZero)
{
    const zero_case& z = GetParam();
    ASSERT_NO_FATAL_FAILURE(zero_design(z));
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    const circuit& c = k.ladder();
    std::vector<long double> tuned;
    for (int i = 1; i <= c.nele; ++i) {
        if (c.typ[i] != circuit::compound) {
            EXPECT_GT(c.siz[i], 0) << i;
            continue;
        }
        EXPECT_GT(c.tl[i], 0) << i;
        EXPECT_GT(c.tc[i], 0) << i;
        tuned.push_back(1 / std::sqrt(c.tl[i] * c.tc[i]));
    }
    ASSERT_EQ(tuned.size(), z.zeros.size());
    std::vector<long double> want = z.zeros;
    std::sort(want.begin(), want.end());
    std::sort(tuned.begin(), tuned.end());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_LE(std::fabs(tuned[i] - want[i]), units(z) * eps * want[i]) << i;
}

std::vector<zero_case> zero_cases()
{
    std::vector<zero_case> v;
    v.push_back(inverse_chebyshev("InverseChebyshev3_40dB", 3, 0.01L));
    v.push_back(inverse_chebyshev("InverseChebyshev5_40dB", 5, 0.01L));
    v.push_back(inverse_chebyshev("InverseChebyshev5_60dB", 5, 0.001L));
    v.push_back(inverse_chebyshev("InverseChebyshev7_50dB", 7, 0.003L));
    v.push_back(inverse_chebyshev("InverseChebyshev9_60dB", 9, 0.001L));
    v.push_back({"UserZeros3_At2", 3, {2.0L}, 0.05L});
    v.push_back(elliptic3("Elliptic3_Ripple05_Selectivity15", 0.5L, 1.5L));
    v.push_back(elliptic("Elliptic5_Ripple05_Selectivity12", 5, 0.5L, 1.2L));
    v.push_back(elliptic("Elliptic5_Ripple01_Selectivity15", 5, 0.1L, 1.5L));
    v.push_back(elliptic("Elliptic7_Ripple05_Selectivity11", 7, 0.5L, 1.1L));
    v.push_back(elliptic("Elliptic9_Ripple1_Selectivity13", 9, 1.0L, 1.3L));
    v.push_back(elliptic3("Elliptic3_Ripple01_Selectivity12", 0.1L, 1.2L));
    v.push_back(elliptic3("Elliptic3_Ripple1_Selectivity3", 1.0L, 3.0L));
    v.push_back({"UserZeros5_At1p5And3", 5, {1.5L, 3.0L}, 0.02L});
    v.push_back({"UserZeros7_ThreeZeros", 7, {1.3L, 1.8L, 3.2L}, 0.005L});
    // The positions the add-zeros dialog gives: the middle zero in the middle of the ladder.
    v.push_back({"UserZeros7_Sequenced", 7, {1.3L, 1.8L, 3.2L}, 0.005L, {4, 2, 6}});
    v.push_back({"UserZeros5_Sequenced", 5, {1.5L, 3.0L}, 0.02L, {2, 4}});
    // Stop-band zeros added to a Butterworth design, at the dialog's positions.
    zero_case added{"ButterworthWithZeros5", 5, {1.6L, 2.6L}, 0.02L, {2, 4}};
    added.itype = 2;
    v.push_back(added);
    zero_case cheb = inverse_chebyshev("InverseChebyshev7_Sequenced", 7, 0.003L);
    cheb.seq = {4, 2, 6};
    v.push_back(cheb);
    return v;
}

// Off-axis zeros of singly terminated designs: each quadruplet becomes two plain elements and a
// compound element with a second tank; the ladder, driven as its first element asks (a current
// source before a shunt element), reproduces |G(jw)| = |P(jw)| / |E(jw)| of the design, P with
// the quadruplet's factor s^4 - 2 Re(q^2) s^2 + |q|^4. The ladder position of the quadruplet
// decides the form of the section (series term first at one position, the reciprocal's term
// first elsewhere).
class QuadrupletLadder : public ladder_run<zero_case> {};

TEST_P(QuadrupletLadder, LadderReproducesTheIdealResponse)
{
    const zero_case& z = GetParam();
    ASSERT_NO_FATAL_FAILURE(zero_design(z));
    synthesize(zs, k);
    if (unbuildable_design(z.name)) {
        expect_refused_as_unbuildable(notices, k.ladder());
        return;
    }
    for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1 << " / " << m.line2;
    ASSERT_EQ(synthesis_ok, 1);
    const circuit& c = k.ladder();
    // A real-axis pair is taken by the single-zero step: a tank of one negative value, which
    // the later stages rewrite into plain elements; no section of its own.
    int off_axis = 0, real_axis = 0;
    for (const complexl& q : z.quads) ++(q.im == 0 ? real_axis : off_axis);
    if (real_axis == 0) {
        EXPECT_EQ(c.nele, z.n);
    }
    const long double tol = units(z) * eps;
    if (z.ideal_source) {
        EXPECT_EQ(c.rg, 0);
    } else {
        EXPECT_LE(std::fabs(c.rg / c.rl - z.ratio), tol * z.ratio) << c.rg << " over " << c.rl;
    }
    int sections = 0, tanks = 0;
    for (int i = 1; i <= c.nele; ++i) {
        if (c.typ[i] == circuit::compound && c.ltank2[i]) {
            for (long double v : {c.tl[i], c.tc[i], c.tl2[i], c.tc2[i]})
                EXPECT_TRUE(std::isfinite(v) && v != 0) << i;
            ++sections;
        } else if (c.typ[i] == circuit::compound) {
            // The resonator of an axis zero, tuned to it.
            EXPECT_GT(c.tl[i], 0) << i;
            EXPECT_GT(c.tc[i], 0) << i;
            ++tanks;
        } else {
            EXPECT_TRUE(std::isfinite(c.siz[i]) && c.siz[i] != 0) << i;
        }
    }
    EXPECT_EQ(sections, off_axis);
    if (real_axis == 0) {
        EXPECT_EQ(tanks, static_cast<int>(z.zeros.size()));
    }
    circuit a = normalised(c);
    if (z.ideal_source && c.ori[1] == circuit::shunt) a.src = 'I';
    // Between two terminations: |S21| = 2 sqrt(R) / (1 + R) |G| (R the termination ratio), and
    // the lossless ladder reflects the rest.
    const long double dc = z.ideal_source ? 1.0L : 2 * std::sqrt(z.ratio) / (1 + z.ratio);
    auto gain = [&](long double w) { return z.ideal_source ? abs(a.transfer_at(w)) : s21(a, w); };
    std::vector<long double> ws{0.0L, 0.2L, 0.5L, 0.8L, 0.95L, 1.0L, 1.2L, 1.5L, 1.7L, 2.2L, 3.0L, 9.0L};
    for (long double w : z.zeros) ws.push_back(w * 1.05L);
    // Between two terminations the dual ladder gives the same response.
    if (!z.ideal_source) {
        ASSERT_EQ(k.dual().val, 1);
        const circuit d = normalised(k.dual());
        for (long double w : ws) {
            SCOPED_TRACE(static_cast<double>(w));
            const long double want = dc * ideal_gain(z, w);
            const long double got = s21(d, w);
            EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << "dual " << got << " want " << want;
        }
    }
    // The transfer vanishes at each axis zero, and at both members s + jw and -s + jw of each
    // quadruplet off the axis.
    for (long double w : z.zeros) EXPECT_LE(gain(w), tol) << "notch at " << static_cast<double>(w);
    const long double level = z.ideal_source ? 1.0L : 2 * std::sqrt(a.rg / a.rl);
    for (const complexl& q : z.quads) {
        if (q.im == 0) continue;
        for (const complexl& s : {q, complexl(-q.re, q.im)})
            EXPECT_LE(level * abs(transfer_at_complex(a, s)), tol)
                << "zero at " << static_cast<double>(s.re) << " + j " << static_cast<double>(s.im);
    }
    for (long double w : ws) {
        SCOPED_TRACE(static_cast<double>(w));
        const long double want = dc * ideal_gain(z, w);
        const long double got = gain(w);
        EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << got << " want " << want;
        if (z.ideal_source) continue;
        const long double r = s11(a, w);
        EXPECT_LE(std::fabs(r * r + got * got - 1), tol);
    }
}

zero_case quadruplet_case(const char* name, int n, long double c, int position, complexl q)
{
    zero_case z{name, n, {}, c, {position - 1}};
    z.quads = {q};
    z.ideal_source = true;
    return z;
}

zero_case two_quadruplets(const char* name, int n, long double c, std::vector<int> positions)
{
    zero_case z{name, n, {}, c, {positions[0] - 1, positions[1] - 1}};
    z.quads = {complexl(0.5L, 1.5L), complexl(0.3L, 2.2L)};
    z.ideal_source = true;
    return z;
}

// A pair of zeros on the real axis, +-s (P with the factor s^2 - s0^2), entered as (s0, 0).
zero_case real_pair(const char* name, int n, long double c, int position, long double s0)
{
    zero_case z{name, n, {}, c, {position - 1}};
    z.quads = {complexl(s0, 0.0L)};
    z.ideal_source = true;
    return z;
}

// An imaginary-axis zero (its tank) and a quadruplet in one ladder.
zero_case axis_and_quadruplet(const char* name, int n, long double c, std::vector<int> seq)
{
    zero_case z{name, n, {2.5L}, c, seq};
    z.quads = {complexl(0.5L, 1.4L)};
    z.ideal_source = true;
    return z;
}

// Axis zeros and the quadruplet 0.5 + 1.2j at the positions `seq` (the axis zeros' first).
zero_case default_sequence(const char* name, int n, long double c, std::vector<long double> axis,
                           std::vector<int> seq)
{
    zero_case z{name, n, axis, c, seq};
    z.quads = {complexl(0.5L, 1.2L)};
    z.ideal_source = true;
    return z;
}

// The same designs between two terminations (source over load `ratio`).
zero_case doubly_terminated(zero_case z, const char* name, long double ratio = 1)
{
    z.name = name;
    z.ideal_source = false;
    z.ratio = ratio;
    return z;
}

zero_case doubly_quadruplet(const char* name, int n, long double c, int position, complexl q,
                            long double ratio = 1)
{
    return doubly_terminated(quadruplet_case(name, n, c, position, q), name, ratio);
}

const zero_case quadruplet_cases[] = {
    quadruplet_case("Order6_SeriesTermFirst", 6, 0.05L, 4, complexl(0.5L, 1.5L)),
    quadruplet_case("Order6_ReciprocalTermFirst", 6, 0.05L, 5, complexl(0.5L, 1.5L)),
    quadruplet_case("Order5_SeriesTermFirst", 5, 0.1L, 4, complexl(0.8L, 1.2L)),
    quadruplet_case("Order5_ReciprocalTermFirst", 5, 0.1L, 3, complexl(0.8L, 1.2L)),
    quadruplet_case("Order7_SeriesTermFirst", 7, 0.02L, 4, complexl(0.4L, 1.8L)),
    quadruplet_case("Order7_ReciprocalTermFirst", 7, 0.02L, 6, complexl(0.4L, 1.8L)),
    quadruplet_case("Order4_WholeLadder", 4, 0.5L, 4, complexl(0.6L, 1.3L)),
    two_quadruplets("Order9_TwoQuadruplets", 9, 0.002L, {8, 4}),
    two_quadruplets("Order9_TwoQuadrupletsFormY", 9, 0.002L, {7, 3}),
    axis_and_quadruplet("Order7_AxisZeroAndQuadruplet", 7, 0.01L, {2, 5}),
    real_pair("Order6_RealAxisPairAuto", 6, 0.3L, 1, 1.2L),
    real_pair("Order6_RealAxisPair3", 6, 0.3L, 3, 1.2L),
    real_pair("Order6_RealAxisPair4", 6, 0.3L, 4, 1.2L),
    real_pair("Order6_RealAxisPair5", 6, 0.3L, 5, 1.2L),
    // A quadruplet close to the pass band.
    quadruplet_case("Order6_NearTheBand", 6, 0.2L, 4, complexl(0.3L, 1.1L)),
    // Between equal and unequal terminations.
    doubly_quadruplet("Doubly_Order6_Position4", 6, 0.05L, 4, complexl(0.5L, 1.5L)),
    doubly_quadruplet("Doubly_Order6_Position5", 6, 0.05L, 5, complexl(0.5L, 1.5L)),
    doubly_quadruplet("Doubly_Order5_Position4", 5, 0.1L, 4, complexl(0.8L, 1.2L)),
    doubly_quadruplet("Doubly_Order7_Position4", 7, 0.02L, 4, complexl(0.4L, 1.8L)),
    doubly_quadruplet("Doubly_Order7_Position6", 7, 0.02L, 6, complexl(0.4L, 1.8L)),
    doubly_quadruplet("Doubly_Order6_NearTheBand", 6, 0.2L, 4, complexl(0.3L, 1.1L)),
    doubly_terminated(two_quadruplets("", 9, 0.002L, {8, 4}), "Doubly_Order9_TwoQuadruplets"),
    doubly_terminated(axis_and_quadruplet("", 7, 0.01L, {2, 5}), "Doubly_Order7_AxisZeroAndQuadruplet"),
    doubly_quadruplet("Doubly_Order6_SourceTwiceTheLoad", 6, 0.05L, 4, complexl(0.5L, 1.5L), 2),
    doubly_quadruplet("Doubly_Order6_SourceHalfTheLoad", 6, 0.05L, 5, complexl(0.5L, 1.5L), 0.5L),
    doubly_quadruplet("Doubly_Order7_SourceHalfTheLoad", 7, 0.02L, 4, complexl(0.4L, 1.8L), 0.5L),
    doubly_quadruplet("Doubly_Order7_SourceThriceTheLoad", 7, 0.02L, 5, complexl(0.4L, 1.8L), 3),
    // The positions the add-zeros dialog gives: a quadruplet between two axis zeros, and a
    // quadruplet before an axis zero.
    default_sequence("DefaultSequence_Order9", 9, 0.002L, {2, 3}, {2, 8, 5}),
    default_sequence("DefaultSequence_Order8", 8, 0.005L, {3}, {7, 4}),
    doubly_terminated(default_sequence("", 9, 0.002L, {2, 3}, {2, 8, 5}), "Doubly_DefaultSequence_Order9"),
    doubly_terminated(default_sequence("", 8, 0.005L, {3}, {7, 4}), "Doubly_DefaultSequence_Order8", 0.5L),
    doubly_terminated(real_pair("", 6, 0.3L, 4, 1.2L), "Doubly_Order6_RealAxisPair4"),
    doubly_terminated(real_pair("", 6, 0.3L, 1, 1.2L), "Doubly_Order6_RealAxisPairAuto"),
};

// The class transformations of a ladder with an off-axis zero section: high pass (the section's
// compound with its second tank inverted), band pass and band stop (the compound split into two
// compounds with a second tank each), against the prototype's |G| at the textbook substitution;
// with an ideal source and between equal and unequal terminations.
TEST(QuadrupletLadderClasses, HighPassBandPassAndBandStopTakeThePrototypeLadder)
{
    const long double f0 = 2.0L, width = 0.8L;
    const zero_case one = quadruplet_case("Order6", 6, 0.05L, 4, complexl(0.5L, 1.5L));
    const zero_case designs[] = {one, doubly_terminated(one, "Order6 equal terminations"),
                                 doubly_terminated(one, "Order6 source twice the load", 2),
                                 doubly_quadruplet("Order7 source half the load", 7, 0.02L, 5,
                                                   complexl(0.4L, 1.8L), 0.5L)};
    for (const zero_case& z : designs) {
        for (int cls : {1, 2, 3}) {
            SCOPED_TRACE(z.name);
            SCOPED_TRACE(cls == 1 ? "high pass" : cls == 2 ? "band pass" : "band stop");
            transfer_test::transfer_guard transfer;
            synthesis_guard guard;
            RecordingNoticeSink notices;
            call_circuits k;
            ASSERT_NO_FATAL_FAILURE(zero_design(z));
            lopas = 0;
            (cls == 1 ? hipas : cls == 2 ? bpass : bstop) = 1;
            cutfr = static_cast<double>(f0);
            bw = static_cast<double>(width);
            ro.val = 0;
            synthesize(zs, k);
            for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1 << " / " << m.line2;
            ASSERT_EQ(synthesis_ok, 1);
            circuit a = normalised(k.ladder());
            int second_tanks = 0;
            for (int i = 1; i <= a.nele; ++i)
                if (a.typ[i] == circuit::compound && a.ltank2[i]) ++second_tanks;
            EXPECT_EQ(second_tanks, cls == 1 ? 1 : 2);
            if (z.ideal_source && a.ori[1] == circuit::shunt) a.src = 'I';
            const long double dc = z.ideal_source ? 1.0L : 2 * std::sqrt(z.ratio) / (1 + z.ratio);
            const long double tol = units(z) * eps;
            if (!z.ideal_source) {
                EXPECT_LE(std::fabs(a.rg / a.rl - z.ratio), tol * z.ratio);
            }
            for (long double x : {0.0L, 0.3L, 0.8L, 1.0L, 1.5L, 2.5L, -0.6L, -1.5L}) {
                if (cls != 2 && x == 0) continue;
                if (cls == 1 && x < 0) continue;
                const long double root = std::sqrt(width * width + 4 * x * x * f0 * f0);
                const long double w = cls == 1   ? f0 / x
                                      : cls == 2 ? (x * width + std::sqrt(x * x * width * width + 4 * f0 * f0)) / 2
                                      : x > 0    ? (root - width) / (2 * x)
                                                 : -(root + width) / (2 * x);
                SCOPED_TRACE(static_cast<double>(x));
                const long double want = dc * ideal_gain(z, std::fabs(x));
                const long double got = z.ideal_source ? abs(a.transfer_at(w)) : s21(a, w);
                EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << got << " want " << want;
                if (z.ideal_source) continue;
                const long double r = s11(a, w);
                EXPECT_LE(std::fabs(r * r + got * got - 1), tol);
            }
        }
    }
}

// No ladder where the section cannot be built: a section whose first element would have to
// join an element at the load end that does not exist (one and two terminations), and, between
// two terminations, a section next to the far end (position 3 of six: its last branch at
// position 2), whose ladder has the two-port's reactance function at the load end but modes of
// its own at the far end, so that no far-end termination gives Z(s) back.
TEST(QuadrupletLadderRefusal, UnbuildableSectionsAreRefused)
{
    const zero_case at_load_end = quadruplet_case("at the load end", 6, 0.05L, 6, complexl(0.5L, 1.5L));
    const zero_case cases[] = {
        at_load_end,
        doubly_terminated(at_load_end, "doubly terminated, at the load end"),
        doubly_quadruplet("doubly terminated, next to the far end", 6, 0.05L, 3, complexl(0.5L, 1.5L)),
        doubly_quadruplet("the same, unequal terminations", 6, 0.05L, 3, complexl(0.5L, 1.5L), 2),
    };
    for (const zero_case& z : cases) {
        SCOPED_TRACE(z.name);
        transfer_test::transfer_guard transfer;
        synthesis_guard guard;
        RecordingNoticeSink notices;
        call_circuits k;
        ASSERT_NO_FATAL_FAILURE(zero_design(z));
        synthesize(zs, k);
        EXPECT_EQ(synthesis_ok, 0);
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices.front().line1, std::string("Unable to Compute Desired Filter"));
        EXPECT_EQ(k.ladder().val, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, QuadrupletLadder, ::testing::ValuesIn(quadruplet_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two forms of the third-order design agree, and the closed form is equiripple: |R| <= 1
// on [0, 1], reaching 1 at its extrema, and R(1) = 1.
TEST(EllipticDesign, ClosedFormIsTheEquirippleFunction)
{
    const zero_case a = elliptic3("a", 0.5L, 1.5L);
    const zero_case b = elliptic("b", 3, 0.5L, 1.5L);
    EXPECT_LE(std::fabs(a.zeros[0] - b.zeros[0]), 1e-15L * a.zeros[0]);
    for (int n : {3, 5, 7, 9}) {
        const zero_case z = elliptic("z", n, 0.5L, 1.3L);
        const long double e = std::sqrt(std::pow(10.0L, 0.05L) - 1);
        auto r = [&](long double x) {
            long double v = z.cf / e * x;
            for (std::size_t i = 0; i < z.reflection.size(); ++i) {
                const long double xi2 = z.reflection[i] * z.reflection[i];
                v *= (x * x - xi2) / (1 - xi2 * x * x / (1.3L * 1.3L));
            }
            return v;
        };
        EXPECT_NEAR(static_cast<double>(r(1)), 1.0, 1e-15);
        long double peak = 0;
        for (int i = 0; i <= 20000; ++i) peak = std::max(peak, std::fabs(r(i / 20000.0L)));
        EXPECT_LE(peak, 1 + 1e-12L) << n;
        EXPECT_GE(peak, 1 - 1e-6L) << n;
        // In the stop band |R| stays at or above its value at the edge xi.
        for (long double x = 1.3L; x < 20; x *= 1.01L)
            EXPECT_GE(std::fabs(r(x)), std::fabs(r(1.3L)) * (1 - 1e-9L));
    }
}

// A third-order elliptic ladder between equal terminations is symmetric: its two series
// inductors are equal (the reflection numerator is odd, so the two-port is symmetric).
TEST(EllipticDesign, ThirdOrderLadderIsSymmetric)
{
    for (long double xi : {1.2L, 1.5L, 3.0L}) {
        transfer_test::transfer_guard transfer;
        synthesis_guard guard;
        RecordingNoticeSink notices;
        call_circuits k;
        ASSERT_NO_FATAL_FAILURE(zero_design(elliptic("e", 3, 0.5L, xi)));
        synthesize(zs, k);
        ASSERT_EQ(synthesis_ok, 1);
        const circuit& c = k.ladder();
        ASSERT_EQ(c.nele, 3);
        EXPECT_LE(std::fabs(c.siz[1] - c.siz[3]), 1e4L * eps * c.siz[1]) << static_cast<double>(xi);
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, ZeroLadder, ::testing::ValuesIn(zero_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Two-sided band-pass designs: K(s) = (s^2 + 1)^m / (w s)^H, m = (N + H) / 2, so that N
// transmission zeros lie at infinity and H at the origin; the ladder alternates low-pass and
// high-pass elements.
struct band_case {
    const char* name;
    int N, H;
    long double w;
};

void PrintTo(const band_case& b, std::ostream* os)
{
    *os << b.name;
}

struct band_polys {
    polyl p, f, e;
};

band_polys band_functions(const band_case& b)
{
    band_polys r;
    const int m = (b.N + b.H) / 2;
    r.p = polyl(b.H);
    r.p.co[b.H] = std::pow(b.w, static_cast<long double>(b.H));
    r.f = even_product(1, 0, std::vector<long double>(m, 1.0L));
    r.e = hurwitz_e(r.p, r.f, b.N + b.H);
    const long double lead = r.e.co[r.e.or];
    r.p.scale_poly(1 / lead);
    r.f.scale_poly(1 / lead);
    r.e.scale_poly(1 / lead);
    return r;
}

void band_design(const band_case& b)
{
    transfer_test::plain_design(2, b.N, 1.0);
    norderhi = b.H;
    bpass = 1;
    const band_polys f = band_functions(b);
    gsproto.clear();
    gsproto.num = f.p;
    gsproto.den = f.e;
    gsproto.param.rmid = 1.0;
    gsproto.val = 1;
    gsproto_cir = gsproto;
    ks.clear();
    ks.num = f.f;
    ks.den = f.p;
    ks.val = 1;
    atten = 1;
    gprzero.clear();
    rlvalue = rgvalue = load;
    gs.param.prg = rgvalue;
    gs.param.prl = rlvalue;
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    gs.param.norderhi = b.H;
    gs.param.bpass = 1;
    ro.val = 0;
}

long double band_gain(const band_case& b, long double w)
{
    const band_polys f = band_functions(b);
    const cld s(0, w);
    return std::abs(transfer_test::value_of(ratio_of(f.p), s) / transfer_test::value_of(ratio_of(f.e), s));
}

class BandLadder : public ladder_run<band_case> {};

TEST_P(BandLadder, LadderReproducesTheIdealBandResponse)
{
    const band_case& b = GetParam();
    ASSERT_NO_FATAL_FAILURE(band_design(b));
    const long double f0 = band_centre;
    ASSERT_NO_FATAL_FAILURE(synthesize_at_band_centre());
    const circuit& c = k.ladder();
    ASSERT_EQ(c.nele, b.N + b.H);
    int low = 0, high = 0;
    for (int i = 1; i <= c.nele; ++i) {
        EXPECT_GT(c.siz[i], 0) << i;
        const bool low_pass = (c.typ[i] == circuit::inductor) == (c.ori[i] == circuit::series);
        (low_pass ? low : high) += 1;
    }
    EXPECT_EQ(low, b.N);
    EXPECT_EQ(high, b.H);
    const circuit a = normalised(c);
    const long double tol = std::ldexp(eps, 3 * (b.N + b.H) + 12);
    for (long double w : {0.05L, 0.3L, 0.7L, 0.9L, 1.0L, 1.1L, 1.4L, 2.5L, 10.0L}) {
        SCOPED_TRACE(static_cast<double>(w));
        const long double want = band_gain(b, w);
        const long double got = s21(a, f0 * w);
        EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << got << " want " << want;
        const long double r = s11(a, f0 * w);
        EXPECT_LE(std::fabs(r * r + got * got - 1), tol);
    }
}

const band_case band_cases[] = {
    {"Butterworth2_2_Wide", 2, 2, 1.0L},
    {"Butterworth2_2_Narrow", 2, 2, 0.3L},
    {"Butterworth3_3", 3, 3, 0.5L},
    {"Butterworth4_2", 4, 2, 0.6L},
    {"Butterworth3_1", 3, 1, 0.8L},
};

// More high-pass than low-pass order: the expansion cannot place the extra high-pass elements,
// and the design is refused instead of being given a ladder of another response.
TEST(BandLadderRefusal, MoreHighPassThanLowPassOrderIsNotImplementable)
{
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;
    const band_case b{"Butterworth2_4", 2, 4, 0.6L};
    ASSERT_NO_FATAL_FAILURE(band_design(b));
    synthesize(zs, k);
    EXPECT_EQ(synthesis_ok, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1, "Circuit is not implementable");
    EXPECT_EQ(notices.notices[0].line2, "Try the High/Low Pass Option");
    EXPECT_EQ(k.ladder().val, 0);
    EXPECT_EQ(norder, 2);
    EXPECT_EQ(norderhi, 4);
}

// A band design whose impedance has no pole at s = 0 to give the high-pass element (here the
// functions of a fourth-order low pass declared as a 2 + 2 band pass).
TEST(BandLadderRefusal, RemainderWithoutPoleAtTheOriginIsNotImplementable)
{
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;
    const band_case b{"Butterworth2_2", 2, 2, 0.6L};
    ASSERT_NO_FATAL_FAILURE(band_design(b));
    // P constant: no transmission zero at the origin.
    band_polys f = band_functions(b);
    polyl p = constant_poly(f.p.co[2]);
    const polyl e = hurwitz_e(p, f.f, 4);
    gsproto.num = p;
    gsproto.den = e;
    gsproto.num.scale_poly(1 / e.co[4]);
    gsproto.den.scale_poly(1 / e.co[4]);
    gsproto_cir = gsproto;
    ks.num = f.f;
    ks.num.scale_poly(1 / e.co[4]);
    ks.den = gsproto.num;
    ro.val = 0;
    synthesize(zs, k);
    EXPECT_EQ(synthesis_ok, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1, "Circuit is not implementable");
    EXPECT_EQ(k.ladder().val, 0);
    EXPECT_EQ(k.dual().val, 0);
}

INSTANTIATE_TEST_SUITE_P(Designs, BandLadder, ::testing::ValuesIn(band_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Q(x) (w s)^n with x = (s^2 + 1) / (w s): a low-pass function of order n carried to the band
// pass of relative width w centred on 1.
polyl to_band(const polyl& q, int n, long double w)
{
    polyl out(2 * n);
    for (int k = 0; k <= q.or; ++k) {
        // (s^2 + 1)^k (w s)^(n - k)
        const long double scale = std::pow(w, static_cast<long double>(n - k));
        polyl t = even_product(scale, n - k, std::vector<long double>(k, 1.0L));
        for (int i = 0; i <= t.or; ++i) out.co[i] += q.co[k] * t.co[i];
    }
    return out;
}

struct zero_band_case {
    const char* name;
    zero_case lp;
    long double w;
};

void PrintTo(const zero_band_case& b, std::ostream* os)
{
    *os << b.name;
}

band_polys zero_band_functions(const zero_band_case& b)
{
    polyl p = numerator_p(b.lp), f = numerator_f(b.lp);
    polyl e = hurwitz_e(p, f, b.lp.n);
    const long double lead = e.co[e.or];
    p.scale_poly(1 / lead);
    f.scale_poly(1 / lead);
    e.scale_poly(1 / lead);
    const int n = b.lp.n;
    return {to_band(p, n, b.w), to_band(f, n, b.w), to_band(e, n, b.w)};
}

// The band-pass zeros: w_k (the low-pass zeros) map to the pair sqrt(1 + (w w_k / 2)^2) +- w w_k / 2.
std::vector<long double> band_zeros(const zero_band_case& b)
{
    std::vector<long double> z;
    for (long double x : b.lp.zeros) {
        const long double h = b.w * x / 2;
        z.push_back(std::sqrt(1 + h * h) - h);
        z.push_back(std::sqrt(1 + h * h) + h);
    }
    return z;
}

// A two-sided band-pass design of orders N (norder) and H (norderhi) on the functions f, with
// the band's finite transmission zeros (normalised, centre 1) as its zero list.
void set_band_design(const band_polys& f, int N, int H, const std::vector<long double>& zeros, int type,
                     const std::vector<int>& seq = {})
{
    transfer_test::plain_design(type, N, 1.0);
    norderhi = H;
    bpass = 1;
    gsproto.clear();
    gsproto.num = f.p;
    gsproto.den = f.e;
    gsproto.param.rmid = 1.0;
    gsproto.val = 1;
    gsproto_cir = gsproto;
    ks.clear();
    ks.num = f.f;
    ks.den = f.p;
    ks.val = 1;
    atten = 1;
    gprzero.clear();
    for (std::size_t j = 0; j < zeros.size(); ++j) {
        ++gprzero.or;
        gprzero.root[gprzero.or] = complexl(0, zeros[j]);
        gprzero.iseq[gprzero.or] = j < seq.size() ? seq[j] : 0;
    }
    gprzero.val = 1;
    rlvalue = rgvalue = load;
    gs.param.prg = rgvalue;
    gs.param.prl = rlvalue;
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    gs.param.norderhi = H;
    gs.param.bpass = 1;
    ro.val = 0;
}

void zero_band_design(const zero_band_case& b)
{
    set_band_design(zero_band_functions(b), b.lp.n, b.lp.n, band_zeros(b), 4);
}

// The delivered band ladder of centre f0 against the ideal |G| = |P / E| of the band functions
// (given around the centre 1): the response and losslessness on a grid and just beside each
// zero, one resonator tuned to each zero, and a notch at each.
void expect_band_round_trip(const circuit& c, const band_polys& f, const std::vector<long double>& zeros,
                            long double f0, long double tol)
{
    const circuit a = normalised(c);
    std::vector<long double> ws{0.1L, 0.5L, 0.8L, 0.95L, 1.0L, 1.05L, 1.3L, 2.0L, 6.0L};
    for (long double w : zeros) ws.push_back(w * 1.02L);
    for (long double w : ws) {
        SCOPED_TRACE(static_cast<double>(w));
        const cld s(0, w);
        const long double want =
            std::abs(transfer_test::value_of(ratio_of(f.p), s) / transfer_test::value_of(ratio_of(f.e), s));
        const long double got = s21(a, f0 * w);
        EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << got << " want " << want;
        const long double r = s11(a, f0 * w);
        EXPECT_LE(std::fabs(r * r + got * got - 1), tol);
    }
    std::vector<long double> tuned;
    for (int i = 1; i <= c.nele; ++i)
        if (c.typ[i] == circuit::compound) tuned.push_back(1 / (f0 * std::sqrt(c.tl[i] * c.tc[i])));
    std::vector<long double> want = zeros;
    std::sort(want.begin(), want.end());
    std::sort(tuned.begin(), tuned.end());
    ASSERT_EQ(tuned.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_LE(std::fabs(tuned[i] - want[i]), tol * want[i]) << i;
        EXPECT_LE(s21(a, f0 * want[i]), tol);
    }
}

class ZeroBandLadder : public ladder_run<zero_band_case> {};

TEST_P(ZeroBandLadder, ZeroPairSectionsReproduceTheBandResponse)
{
    const zero_band_case& b = GetParam();
    ASSERT_NO_FATAL_FAILURE(zero_band_design(b));
    const long double f0 = band_centre;
    if (unbuildable_design(b.name)) {
        cutfr = static_cast<double>(f0);
        synthesize(zs, k);
        expect_refused_as_unbuildable(notices, k.ladder());
        return;
    }
    ASSERT_NO_FATAL_FAILURE(synthesize_at_band_centre());
    const circuit& c = k.ladder();
    ASSERT_EQ(c.nele, 2 * b.lp.n);
    // Each zero of the pair has its own resonator, tuned to it, and |S21| vanishes there.
    expect_band_round_trip(c, zero_band_functions(b), band_zeros(b), f0, std::ldexp(eps, 6 * b.lp.n + 12));
}

const zero_band_case zero_band_cases[] = {
    {"InverseChebyshev3_Wide", inverse_chebyshev("", 3, 0.01L), 0.8L},
    {"InverseChebyshev3_Narrow", inverse_chebyshev("", 3, 0.01L), 0.2L},
    {"Elliptic3_Ripple05", elliptic3("", 0.5L, 1.5L), 0.5L},
    {"UserZero3", {"", 3, {2.0L}, 0.05L}, 0.6L},
    {"InverseChebyshev5", inverse_chebyshev("", 5, 0.01L), 0.5L},
    {"UserZeros5", {"", 5, {1.5L, 3.0L}, 0.02L}, 0.7L},
    {"InverseChebyshev7", inverse_chebyshev("", 7, 0.003L), 0.4L},
    {"Elliptic5", elliptic("", 5, 0.5L, 1.5L), 0.5L},
    {"Elliptic5_Narrow", elliptic("", 5, 0.1L, 1.2L), 0.15L},
    {"Elliptic7", elliptic("", 7, 0.1L, 1.3L), 0.4L},
    {"UserZeros7", {"", 7, {1.3L, 2.0L, 4.0L}, 0.005L}, 0.6L},
};

INSTANTIATE_TEST_SUITE_P(Designs, ZeroBandLadder, ::testing::ValuesIn(zero_band_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Two-sided band passes given by their zeros: P = c s^a prod(s^2 + w_k^2) over the band's
// finite transmission zeros w_k (both sides of the centre 1), F = (s^2 + 1)^(T / 2) with its
// reflection zeros at the centre, T = N + H. The orders N and H the design states decide how
// many high-pass elements the ladder may spend (min(N, H), two for each zero pair's section).
// When a section spends the last of them while zeros are still to come, the section is closed
// at once by the high-pass element, and the zeros left become two-position tanks.
struct split_band_case {
    const char* name;
    int N, H;  // norder, norderhi
    int a;     // transmission zeros at the origin
    std::vector<long double> zeros;
    int itype = 4;         // 3: a Chebyshev I design with added zeros
    std::vector<int> seq = {};  // ladder positions of the resonators (none: automatic)
};

void PrintTo(const split_band_case& b, std::ostream* os)
{
    *os << b.name;
}

band_polys split_band_functions(const split_band_case& b)
{
    const int t = b.N + b.H;
    polyl p = even_product(0.05L, b.a, b.zeros);
    polyl f = even_product(1, 0, std::vector<long double>(static_cast<std::size_t>(t / 2), 1.0L));
    polyl e = hurwitz_e(p, f, t);
    const long double lead = e.co[e.or];
    p.scale_poly(1 / lead);
    f.scale_poly(1 / lead);
    e.scale_poly(1 / lead);
    return {p, f, e};
}

void split_band_design(const split_band_case& b)
{
    set_band_design(split_band_functions(b), b.N, b.H, b.zeros, b.itype, b.seq);
}

class SplitBandLadder : public ladder_run<split_band_case> {};

TEST_P(SplitBandLadder, SectionsAndClosingElementReproduceTheBandResponse)
{
    const split_band_case& b = GetParam();
    ASSERT_NO_FATAL_FAILURE(split_band_design(b));
    const long double f0 = band_centre;
    if (unbuildable_design(b.name)) {
        cutfr = static_cast<double>(f0);
        synthesize(zs, k);
        expect_refused_as_unbuildable(notices, k.ladder());
        return;
    }
    ASSERT_NO_FATAL_FAILURE(synthesize_at_band_centre());
    const circuit& c = k.ladder();
    const int t = b.N + b.H;
    ASSERT_EQ(c.nele, t);
    EXPECT_EQ(norder, b.N);
    EXPECT_EQ(norderhi, b.H);
    // Resonators at the positions the zeros were given.
    for (int p : b.seq) EXPECT_EQ(c.typ[p], circuit::compound) << p;
    expect_band_round_trip(c, split_band_functions(b), b.zeros, f0, std::ldexp(eps, 3 * t + 12));
    // The dual ladder has the same response.
    ASSERT_EQ(k.dual().val, 1);
    SCOPED_TRACE("dual");
    expect_band_round_trip(k.dual(), split_band_functions(b), b.zeros, f0, std::ldexp(eps, 3 * t + 12));
}

const split_band_case split_band_cases[] = {
    // High-pass budget 3 and three zeros: the first section closes at once.
    {"Closing5_3", 5, 3, 1, {0.5L, 1.8L, 2.5L}},
    {"Closing5_3_TwoBelow", 5, 3, 1, {0.5L, 0.6L, 1.8L}},
    {"Closing3_5", 3, 5, 1, {0.5L, 1.8L, 2.5L}},
    {"Closing9_3", 9, 3, 1, {0.5L, 1.8L, 2.5L}},
    // Budget 5 and five zeros: the second section closes.
    {"Closing7_5", 7, 5, 1, {0.5L, 0.6L, 1.8L, 2.5L, 3.0L}},
    // The pair's resonators at 6 and 5, after a low-pass and a high-pass element: the section
    // stands in the dual orientation (shunt pair, series resonators), and so do the closing
    // element and the element after it.
    {"ClosingDual6_4", 6, 4, 2, {0.5L, 1.8L, 2.5L}, 4, {6, 5, 2}},
    // The same with a plain element after the closing element (the last zero's tank further on).
    {"ClosingDualThenPlain8_4", 8, 4, 2, {0.5L, 1.8L, 2.5L}, 4, {8, 7, 3}},
    // Entered as Chebyshev I with added zeros, a section far from the source end stays open.
    {"Open9_3_Chebyshev", 9, 3, 1, {0.5L, 1.8L, 2.5L}, 3},
    // Sections that leave budget: no closing.
    {"Pairs4_4_OddZeros", 4, 4, 1, {0.5L, 1.8L, 2.5L}},
    {"Pairs6_6_OddZeros", 6, 6, 1, {0.4L, 0.5L, 0.7L, 1.8L, 2.5L}},
    {"Pairs6_4", 6, 4, 2, {0.5L, 1.8L, 2.5L}},
};

INSTANTIATE_TEST_SUITE_P(Designs, SplitBandLadder, ::testing::ValuesIn(split_band_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Designs the sections cannot build: stated orders that leave too few high-pass elements for
// the zeros at the origin (the expansion used to deliver a ladder of another response), and
// band designs without a zero at the origin, whose impedance has no pole there for the closing
// element or the high-pass element after a section. Each is refused; no ladder is reported and
// the orders are back.
TEST(SplitBandLadderRefusal, SectionsThatCannotBeBuiltAreRefused)
{
    const std::string unable = "Unable to Compute Desired Filter";
    const std::string not_implementable = "Circuit is not implementable";
    const std::pair<split_band_case, std::string> cases[] = {
        {{"OrdersShort7_5", 7, 5, 2, {0.5L, 0.6L, 1.8L, 2.5L}}, unable},
        {{"NoOriginZero3_3", 3, 3, 0, {0.5L, 1.8L, 2.5L}}, unable},
        {{"NoOriginZero5_5", 5, 5, 0, {0.5L, 1.8L, 2.5L}}, not_implementable},
    };
    for (const auto& [b, line1] : cases) {
        SCOPED_TRACE(b.name);
        transfer_test::transfer_guard transfer;
        synthesis_guard guard;
        RecordingNoticeSink notices;
        call_circuits k;
        ASSERT_NO_FATAL_FAILURE(split_band_design(b));
        synthesize(zs, k);
        EXPECT_EQ(synthesis_ok, 0);
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].line1, line1);
        EXPECT_EQ(k.ladder().val, 0);
        EXPECT_EQ(k.dual().val, 0);
        EXPECT_EQ(norder, b.N);
        EXPECT_EQ(norderhi, b.H);
    }
}

}  // namespace

namespace {

std::vector<std::pair<int, int>> orders_seen;

void record_orders(param& p)
{
    fill_from_globals(p);
    orders_seen.emplace_back(norder, norderhi);
}

// A two-sided design with real zeros moves order between its sides in every run. A widening of
// the value window starts the synthesis again: each run must start from the design's orders,
// not from the ones the previous run moved.
TEST(ZeroLadderRestart, EveryRunStartsFromTheDesignOrders)
{
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;
    const band_case b{"Butterworth3_3", 3, 3, 0.5L};
    ASSERT_NO_FATAL_FAILURE(band_design(b));
    // Three real zeros the impedance does not have: every run leaves values outside the window.
    gprzero.clear();
    for (long double x : {0.5L, 2.0L, 3.0L}) {
        ++gprzero.or;
        gprzero.root[gprzero.or] = complexl(x, 0);
    }
    gprzero.val = 1;
    const rootl zeros_before = gprzero;
    orders_seen.clear();
    main_controls.fill_param_from_main = &record_orders;
    synthesize(zs, k);
    main_controls.fill_param_from_main = &fill_from_globals;
    // The set-up's own refresh, then one per run.
    ASSERT_GE(orders_seen.size(), 3u);
    for (const auto& o : orders_seen) {
        EXPECT_EQ(o.first, 3);
        EXPECT_EQ(o.second, 3);
    }
    EXPECT_EQ(norder, 3);
    EXPECT_EQ(norderhi, 3);
    EXPECT_EQ(gprzero.or, zeros_before.or);
    for (int i = 1; i <= gprzero.or; ++i) EXPECT_EQ(gprzero.root[i].re, zeros_before.root[i].re);
}

}  // namespace

namespace {

// High-pass and symmetric band-pass designs keep the low-pass prototype's Z(s): the extraction
// gives the prototype ladder with its notches, and the class transformation turns it into the
// high pass (the tank's inductance and capacitance exchanged and inverted) or the band pass (the
// tank split into two shunt series resonators) at the design's frequencies. The ladders are
// checked against the prototype's response at the textbook substitution of w: f0 / w for the
// high pass, (w^2 - f0^2) / (w B) for the band pass, w B / (f0^2 - w^2) for the band stop (whose
// tank becomes two compounds as well, one position more than the prototype).
TEST(ZeroLadderClasses, HighPassAndBandPassTakeThePrototypeLadder)
{
    const long double f0 = 2.0L, width = 0.8L;
    for (int cls : {1, 2, 3}) {
        SCOPED_TRACE(cls == 1 ? "high pass" : cls == 2 ? "band pass" : "band stop");
        transfer_test::transfer_guard transfer;
        synthesis_guard guard;
        RecordingNoticeSink notices;
        call_circuits k;
        const zero_case z = elliptic3("Elliptic3", 0.5L, 1.5L);
        ASSERT_NO_FATAL_FAILURE(zero_design(z));
        lopas = 0;
        (cls == 1 ? hipas : cls == 2 ? bpass : bstop) = 1;
        cutfr = static_cast<double>(f0);
        bw = static_cast<double>(width);
        ro.val = 0;
        synthesize(zs, k);
        ASSERT_EQ(synthesis_ok, 1);
        ASSERT_TRUE(notices.notices.empty());
        const circuit a = normalised(k.ladder());
        ASSERT_EQ(k.dual().val, 1);
        const circuit d = normalised(k.dual());
        if (cls == 1) {
            ASSERT_EQ(a.nele, 3);
            EXPECT_EQ(a.typ[2], circuit::compound);
        } else if (cls == 2) {
            ASSERT_EQ(a.nele, 6);
            EXPECT_EQ(a.typ[3], circuit::compound);
            EXPECT_EQ(a.typ[4], circuit::compound);
            EXPECT_EQ(a.ltank2[3] + a.ltank2[4], 0);
        } else {
            ASSERT_EQ(a.nele, 4);
            for (int i = 1; i <= 4; ++i) EXPECT_EQ(a.typ[i], circuit::compound) << i;
        }
        const long double tol = units(z) * eps;
        // Prototype frequencies x, each with its image w > 0 in the class.
        for (long double x : {0.0L, 0.5L, 1.0L, 2.0L, z.zeros[0], -0.7L, -z.zeros[0]}) {
            if (cls != 2 && x == 0) continue;
            if (cls == 1 && x < 0) continue;
            const long double root = std::sqrt(width * width + 4 * x * x * f0 * f0);
            const long double w = cls == 1   ? f0 / x
                                  : cls == 2 ? (x * width + std::sqrt(x * x * width * width + 4 * f0 * f0)) / 2
                                  : x > 0    ? (root - width) / (2 * x)
                                             : -(root + width) / (2 * x);
            SCOPED_TRACE(static_cast<double>(x));
            const long double want = ideal_gain(z, std::fabs(x));
            const long double got = s21(a, w);
            EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << static_cast<double>(w);
            const long double r = s11(a, w);
            EXPECT_LE(std::fabs(r * r + got * got - 1), tol);
            EXPECT_LE(std::fabs(s21(d, w) - want), tol * std::max(want, 1e-3L)) << "dual";
        }
    }
}

}  // namespace

namespace {

// A two-sided band pass with one transmission zero above or below the band: K = (s^2 + 1)^m /
// (c (w s)^H (s^2 + wz^2)); the zero becomes a two-position tank among the band's elements.
TEST(BandLadderSingleZero, ZeroAboveOrBelowTheBand)
{
    for (long double wz : {1.8L, 2.5L, 0.5L, 0.3L}) {
        SCOPED_TRACE(static_cast<double>(wz));
        transfer_test::transfer_guard transfer;
        synthesis_guard guard;
        RecordingNoticeSink notices;
        call_circuits k;
        const band_case b{"b", 3, 3, 0.6L};
        ASSERT_NO_FATAL_FAILURE(band_design(b));
        polyl p = even_product(0.2L * std::pow(b.w, 3.0L), 3, {wz});
        polyl f = even_product(1, 0, std::vector<long double>(4, 1.0L));
        polyl e = hurwitz_e(p, f, 8);
        const long double lead = e.co[e.or];
        p.scale_poly(1 / lead);
        f.scale_poly(1 / lead);
        e.scale_poly(1 / lead);
        gsproto.num = p;
        gsproto.den = e;
        gsproto_cir = gsproto;
        ks.num = f;
        ks.den = p;
        itype = itypes = 4;
        gs.param.itype = gs.param.itypes = 4;
        gprzero.clear();
        gprzero.or = 1;
        gprzero.root[1] = complexl(0, wz);
        gprzero.val = 1;
        ro.val = 0;
        // The functions and the zero are given around the centre 1, the design's centre is f0.
        const long double f0 = band_centre;
        cutfr = static_cast<double>(f0);
        synthesize(zs, k);
        // A zero below the band leaves a negative element.
        if (wz < 1.0L) {
            expect_refused_as_unbuildable(notices, k.ladder());
            continue;
        }
        ASSERT_EQ(synthesis_ok, 1);
        EXPECT_TRUE(notices.notices.empty());
        const circuit a = normalised(k.ladder());
        const long double tol = std::ldexp(eps, 3 * 8 + 12);
        for (long double w : {0.2L, 0.7L, 1.0L, 1.4L, wz, 4.0L}) {
            const cld s(0, w);
            const long double want =
                std::abs(transfer_test::value_of(ratio_of(p), s) / transfer_test::value_of(ratio_of(e), s));
            EXPECT_LE(std::fabs(s21(a, f0 * w) - want), tol * std::max(want, 1e-3L)) << static_cast<double>(w);
        }
    }
}

}  // namespace

namespace {

void fill_high_low(param& p)
{
    fill_from_globals(p);
    p.lapasshilo = 1;
}

// "High / Low Pass": the low-pass half from the load end, then, after the switch to 1/s, the
// high-pass half, which the pass turns into high-pass elements at the source end; the
// terminations stage turns the finished ladder end for end, so that the delivered ladder has its
// low-pass half at the source and its high-pass half at the load.
class HighLowLadder : public ladder_run<band_case> {};

TEST_P(HighLowLadder, LowPassHalfThenHighPassHalf)
{
    const band_case& b = GetParam();
    ASSERT_NO_FATAL_FAILURE(band_design(b));
    main_controls.fill_param_from_main = &fill_high_low;
    gs.param.lapasshilo = 1;
    ro.val = 0;
    const long double f0 = band_centre;
    ASSERT_NO_FATAL_FAILURE(synthesize_at_band_centre());
    const circuit& c = k.ladder();
    ASSERT_EQ(c.nele, b.N + b.H);
    const int hp = std::min(b.N, b.H);
    for (int i = 1; i <= c.nele; ++i) {
        EXPECT_GT(c.siz[i], 0) << i;
        const bool high_pass = (c.typ[i] == circuit::capacitor) == (c.ori[i] == circuit::series);
        EXPECT_EQ(high_pass, i > c.nele - hp) << i;
    }
    const circuit a = normalised(c);
    const long double tol = std::ldexp(eps, 3 * (b.N + b.H) + 12);
    for (long double w : {0.05L, 0.3L, 0.7L, 1.0L, 1.4L, 2.5L, 10.0L}) {
        SCOPED_TRACE(static_cast<double>(w));
        const long double want = band_gain(b, w);
        const long double got = s21(a, f0 * w);
        EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << got << " want " << want;
        const long double r = s11(a, f0 * w);
        EXPECT_LE(std::fabs(r * r + got * got - 1), tol);
    }
}

const band_case high_low_cases[] = {
    {"Butterworth2_2", 2, 2, 0.8L},
    {"Butterworth3_3", 3, 3, 0.5L},
    {"Butterworth4_2", 4, 2, 0.6L},
    {"Butterworth3_1", 3, 1, 0.8L},
};

// The split takes the larger order as the low-pass half: with more high-pass order the two
// halves do not fit the design, and it is refused, the hint left out (the option is on).
TEST(HighLowLadderRefusal, MoreHighPassOrderIsNotImplementable)
{
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;
    const band_case b{"Butterworth2_4", 2, 4, 0.6L};
    ASSERT_NO_FATAL_FAILURE(band_design(b));
    main_controls.fill_param_from_main = &fill_high_low;
    gs.param.lapasshilo = 1;
    ro.val = 0;
    synthesize(zs, k);
    EXPECT_EQ(synthesis_ok, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1, "Circuit is not implementable");
    EXPECT_FALSE(notices.notices[0].has_line2);
    EXPECT_EQ(k.ladder().val, 0);
}

INSTANTIATE_TEST_SUITE_P(Designs, HighLowLadder, ::testing::ValuesIn(high_low_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Hourglass designs (type 5): K(s) = F / P as the approximation leaves it, equiripple in both
// bands and reciprocal about w = 1, read back as a zero_case (its transmission zeros, reflection
// zeros and leading factors). Odd orders have a zero at infinity and one at the origin of F;
// even orders take "Mod Pass" and "Mod Stop" (the lowest reflection pair moved to the origin,
// the highest transmission pair to infinity), without which no LC ladder has their K. The
// ladder is checked against |G| computed from P and F alone, between equal terminations and
// from an ideal source, as a low pass and through the class transformations.
struct hourglass_case {
    const char* name;
    int n;
    long double ripple_db;
    long double wp;  // stop-band edge ratio
    bool ideal_source;
    int cls;  // 0 low pass, 1 high pass, 2 band pass, 3 band stop
    bool positive = true;  // every element of the ladder positive
};

void PrintTo(const hourglass_case& h, std::ostream* os)
{
    *os << h.name;
}

// The frequencies w > 0 of the roots +-jw of p (a root at the origin is skipped).
std::vector<long double> axis_roots(const polyl& p)
{
    const rootl r = p.roots();
    std::vector<long double> w;
    for (int i = 1; i <= r.or; ++i) {
        const long double m = std::hypot(r.root[i].re, r.root[i].im);
        if (m < 1e-12L) continue;
        EXPECT_LE(std::fabs(r.root[i].re), 1e-12L * m) << "root " << i << " off the axis";
        if (r.root[i].im > 0) w.push_back(m);
    }
    std::sort(w.begin(), w.end());
    return w;
}

zero_case hourglass_zero_case(const hourglass_case& h)
{
    itype = itypes = 5;
    norder = h.n;
    norderhi = 0;
    lopas = 1;
    hipas = bpass = bstop = diplex = diplex2 = 0;
    cutfr = bw = bw1 = bw2 = 1.0;
    narrow_band = 0;
    constrictvar = 0;
    const bool even = h.n % 2 == 0;
    evenor = even;
    force_even_pass = force_even_stop = even;
    passf = h.wp;
    atten = ripple_factor(h.ripple_db);
    ks.clear();
    ks.param.norder = h.n;
    ks.param.rmid = 1.0;
    hourglass_prototype();
    EXPECT_EQ(ks.val, 1);
    zero_case z{h.name, h.n, axis_roots(ks.den), ks.den.co[ks.den.or]};
    z.reflection = axis_roots(ks.num);
    z.cf = atten * ks.num.co[ks.num.or];
    z.itype = 5;
    z.ideal_source = h.ideal_source;
    // F = cf s^(n - 2m) prod(s^2 + r^2): one root at the origin for an odd order, two after
    // "Mod Pass"; P one pair fewer after "Mod Stop".
    EXPECT_EQ(ks.num.or, h.n);
    EXPECT_EQ(static_cast<int>(z.reflection.size()), (h.n - 1) / 2);
    EXPECT_EQ(static_cast<int>(z.zeros.size()), (h.n - 1) / 2);
    return z;
}

// |S21| between the terminations, or from an ideal source the load's share of the source's
// voltage (current, for a ladder that starts with a shunt element and is driven by a current).
long double ladder_gain(const circuit& a, long double w, bool ideal_source)
{
    return ideal_source ? abs(a.transfer_at(w)) : s21(a, w);
}

// The power the ladder takes in over the power of its load, minus 1 (0 for a lossless ladder):
// |S11|^2 + |S21|^2 - 1 between terminations; from an ideal voltage source Re(1 / Zin) RL over
// |T|^2, from a current source Re(Zin) / RL over |T|^2.
long double power_balance(const circuit& a, long double w, bool ideal_source)
{
    const long double t = ladder_gain(a, w, ideal_source);
    if (!ideal_source) {
        const long double r = s11(a, w);
        return r * r + t * t - 1;
    }
    const complexl z = a.input_impedance_at(w);
    const long double in = a.src == 'I' ? z.re / a.rl : (complexl(1.0L, 0.0L) / z).re * a.rl;
    return in - t * t;
}

// The frequency w > 0 of the class that the prototype frequency x stands for (x < 0: the lower
// image of a band pass, the upper one of a band stop).
long double class_frequency(int cls, long double x, long double f0, long double width)
{
    const long double root = std::sqrt(width * width + 4 * x * x * f0 * f0);
    switch (cls) {
    case 1: return f0 / x;
    case 2: return (x * width + std::sqrt(x * x * width * width + 4 * f0 * f0)) / 2;
    case 3: return x > 0 ? (root - width) / (2 * x) : -(root + width) / (2 * x);
    default: return x;
    }
}

class HourglassLadder : public ladder_run<hourglass_case> {};

TEST_P(HourglassLadder, LadderReproducesTheDesignWithItsNotches)
{
    const hourglass_case& h = GetParam();
    const zero_case z = hourglass_zero_case(h);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(zero_design(z));
    const long double f0 = 2.0L, width = 0.8L;
    if (h.cls != 0) {
        lopas = 0;
        (h.cls == 1 ? hipas : h.cls == 2 ? bpass : bstop) = 1;
        cutfr = static_cast<double>(f0);
        bw = static_cast<double>(width);
        ro.val = 0;
    }
    synthesize(zs, k);
    if (unbuildable_design(h.name)) {
        expect_refused_as_unbuildable(notices, k.ladder());
        return;
    }
    for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1 << " / " << m.line2;
    ASSERT_EQ(synthesis_ok, 1);
    const circuit& c = k.ladder();
    if (h.cls <= 1) {
        EXPECT_EQ(c.nele, h.n);
    }
    if (h.ideal_source) {
        EXPECT_EQ(c.rg, 0);
    }
    circuit a = normalised(c);
    if (h.ideal_source && c.ori[1] == circuit::shunt) a.src = 'I';
    const long double tol = units(z) * eps;
    std::vector<long double> xs{0.0L, 0.3L, 0.6L, 0.9L, 1.0L, h.wp, 1.3L * h.wp, 3.0L, 12.0L, -0.5L, -2.0L};
    for (long double w : z.zeros) xs.push_back(w * 1.05L);
    for (long double x : xs) {
        if (x == 0 && (h.cls == 1 || h.cls == 3)) continue;
        if (x < 0 && h.cls < 2) continue;
        const long double w = class_frequency(h.cls, x, f0, width);
        SCOPED_TRACE(static_cast<double>(x));
        const long double want = ideal_gain(z, std::fabs(x));
        const long double got = ladder_gain(a, w, h.ideal_source);
        EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << got << " want " << want;
        EXPECT_LE(std::fabs(power_balance(a, w, h.ideal_source)), tol);
    }
    // A notch at every image of every transmission zero.
    for (long double x : z.zeros)
        for (long double sign : {1.0L, -1.0L}) {
            if (sign < 0 && h.cls < 2) continue;
            EXPECT_LE(ladder_gain(a, class_frequency(h.cls, sign * x, f0, width), h.ideal_source), tol)
                << "notch at " << static_cast<double>(sign * x);
        }
    if (h.positive)
        for (int i = 1; i <= c.nele; ++i) {
            if (c.typ[i] == circuit::resistor) continue;
            if (c.typ[i] != circuit::compound) {
                EXPECT_GT(c.siz[i], 0) << i;
                continue;
            }
            EXPECT_GT(c.tl[i], 0) << i;
            EXPECT_GT(c.tc[i], 0) << i;
            if (c.ltank2[i]) {
                EXPECT_GT(std::min(c.tl2[i], c.tc2[i]), 0) << i;
            }
        }
    // The low pass and the high pass hold one resonator per zero, tuned to it (the band
    // transformations split each resonator in two).
    if (h.cls > 1) return;
    std::vector<long double> tuned;
    for (int i = 1; i <= c.nele; ++i) {
        if (c.typ[i] != circuit::compound) continue;
        const long double r = 1 / std::sqrt(c.tl[i] * c.tc[i]);
        tuned.push_back(h.cls == 1 ? f0 / r : r);
    }
    std::vector<long double> want = z.zeros;
    std::sort(tuned.begin(), tuned.end());
    ASSERT_EQ(tuned.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_LE(std::fabs(tuned[i] - want[i]), tol * want[i]) << i;
}

// Hourglass designs at the edge ratio wp; 3.0103 dB at w = 1 is the design's own setting (|K(j)|
// = 1 and |G(j)|^2 = 1/2). Steep designs with a small attenuation at w = 1 have a pass band
// ripple of a few millionths of a dB, and their ladders hold a negative element in every zero
// order the search tries (so do elliptic ladders of such a ripple): their response is still
// the design's, which is what these cases check.
const hourglass_case hourglass_cases[] = {
    {"LowPass3", 3, 3.0103L, 1.5L, false, 0},
    {"LowPass5", 5, 3.0103L, 1.2L, false, 0},
    {"LowPass7", 7, 3.0103L, 1.1L, false, 0},
    {"LowPass9", 9, 1.0L, 1.4L, false, 0},
    {"LowPass3_Ripple01", 3, 0.1L, 1.2L, false, 0},
    {"LowPass4_ModPassModStop", 4, 3.0103L, 1.5L, false, 0},
    {"LowPass6_ModPassModStop", 6, 1.0L, 1.2L, false, 0},
    {"LowPass8_ModPassModStop", 8, 3.0103L, 1.2L, false, 0},
    {"LowPass3_IdealSource", 3, 3.0103L, 1.2L, true, 0},
    {"LowPass5_IdealSource", 5, 1.0L, 1.5L, true, 0},
    {"LowPass7_IdealSource", 7, 3.0103L, 1.2L, true, 0},
    {"LowPass9_IdealSource", 9, 0.1L, 1.5L, true, 0},
    {"LowPass4_IdealSource", 4, 3.0103L, 2.0L, true, 0},
    {"LowPass6_IdealSource", 6, 1.0L, 2.0L, true, 0},
    {"HighPass3", 3, 3.0103L, 1.5L, false, 1},
    {"HighPass5", 5, 1.0L, 1.2L, false, 1},
    {"HighPass6_ModPassModStop", 6, 3.0103L, 1.5L, false, 1},
    {"HighPass5_IdealSource", 5, 3.0103L, 1.2L, true, 1},
    {"BandPass3", 3, 3.0103L, 1.5L, false, 2},
    {"BandPass5", 5, 1.0L, 1.2L, false, 2},
    {"BandPass4_ModPassModStop", 4, 3.0103L, 1.5L, false, 2},
    {"BandPass7_IdealSource", 7, 3.0103L, 1.2L, true, 2},
    {"BandStop3", 3, 3.0103L, 1.5L, false, 3},
    {"BandStop5", 5, 1.0L, 1.5L, false, 3},
    {"BandStop6_ModPassModStop", 6, 3.0103L, 1.2L, false, 3},
    {"BandStop5_IdealSource", 5, 3.0103L, 1.5L, true, 3},
    // A negative element, the response held.
    {"LowPass5_Ripple01_Steep", 5, 0.1L, 1.2L, false, 0, false},
    {"LowPass7_Ripple01_Steep", 7, 0.1L, 1.1L, false, 0, false},
    // From an ideal source the zero sections first from the load end leave a negative element;
    // with a plain element before them every part is positive (tools/zero_order_ladders.py from
    // G(s) alone: 12 ladders of positive parts for the first, 4 for the second).
    {"LowPass6_IdealSource_Steep", 6, 3.0103L, 1.5L, true, 0},
    {"LowPass3_IdealSource_Ripple01", 3, 0.1L, 1.5L, true, 0},
    // With four or five zeros the same: every spaced position of them is tried (the automatic
    // order, the first that was searched up to three zeros, left a negative element), and the
    // band passes built on those prototypes with them.
    {"LowPass12_IdealSource", 12, 3.0103L, 1.2L, true, 0},
    {"LowPass10_IdealSource", 10, 3.0103L, 1.2L, true, 0},
    {"LowPass10_IdealSource_Wide", 10, 3.0103L, 1.5L, true, 0},
    {"BandPass12_IdealSource", 12, 3.0103L, 1.2L, true, 2},
    {"BandPass10_IdealSource", 10, 3.0103L, 1.2L, true, 2},
};

INSTANTIATE_TEST_SUITE_P(Designs, HourglassLadder, ::testing::ValuesIn(hourglass_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The add-zeros dialog's automatic positions (rule set B: a one-sided design) for the zeros of
// a singly terminated design, in the order of its zero list: imaginary-axis zeros as their
// frequency, quadruplets as (s, w), real pairs as (-s, 0).
std::vector<int> dialog_positions(const zero_case& z)
{
    zero_sequence_inputs in;
    in.N = z.n;
    in.itype = z.itype;
    in.rs = in.rg_lumped = z.ideal_source ? 0 : load;
    in.rl = in.rl_lumped = load;
    std::vector<zero_list_entry> e(1);
    for (long double w : z.zeros) e.push_back({w, 0});
    for (const complexl& q : z.quads) e.push_back(q.im == 0 ? zero_list_entry{-q.re, 0} : zero_list_entry{q.re, q.im});
    const std::vector<int> p = automatic_zero_sequence(in, e);
    return {p.begin() + 1, p.end()};
}

struct dialog_case {
    const char* name;
    int n;
    long double c;
    std::vector<long double> zeros;
    std::vector<complexl> quads;
};

void PrintTo(const dialog_case& d, std::ostream* os)
{
    *os << d.name;
}

class DialogPositionLadder : public ladder_run<dialog_case> {};

// The positions go into the design's zero set and the zero list holds the entries as the dialog
// stores them (a quadruplet with its second value, so that the zero order is not searched).
// Each imaginary-axis zero's resonator sits at its position; a quadruplet's section holds its
// position: form X takes p + 1, p and p - 1 (the compound at p - 1), form Y p + 1 and p (the
// compound at p, its first element added to the element at p + 2). The ladder reproduces the
// design.
TEST_P(DialogPositionLadder, SectionsSitWhereTheDialogPutsThem)
{
    const dialog_case& d = GetParam();
    zero_case z{d.name, d.n, d.zeros, d.c};
    z.quads = d.quads;
    z.ideal_source = true;
    z.seq = dialog_positions(z);
    ASSERT_NO_FATAL_FAILURE(zero_design(z));
    zeros = polyl();
    zeros.or = static_cast<int>(z.zeros.size() + z.quads.size());
    int entry = 0;
    for (long double w : z.zeros) zeros.co[++entry] = w;
    for (const complexl& q : z.quads) {
        zeros.co[++entry] = q.im == 0 ? -q.re : q.re;
        zeros.co[entry + zero_table_capacity] = q.im;
    }
    synthesize(zs, k);
    if (unbuildable_design(d.name)) {
        expect_refused_as_unbuildable(notices, k.ladder());
        return;
    }
    for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1 << " / " << m.line2;
    ASSERT_EQ(synthesis_ok, 1);
    const circuit& c = k.ladder();
    // A real pair is taken as a single zero, a resonator with one negative value that the later
    // stages turn into plain elements: it has no section to find, and it adds positions.
    const bool real_pair = std::any_of(z.quads.begin(), z.quads.end(), [](const complexl& q) { return q.im == 0; });
    if (!real_pair) {
        EXPECT_EQ(c.nele, z.n);
    }
    for (std::size_t e = 0; e < z.seq.size(); ++e) {
        const int p = z.seq[e];
        SCOPED_TRACE(testing::Message() << "entry " << e + 1 << " at " << p);
        ASSERT_GE(p, 1);
        ASSERT_LE(p, c.nele);
        if (e < z.zeros.size()) {
            ASSERT_EQ(c.typ[p], circuit::compound);
            EXPECT_EQ(c.ltank2[p], 0);
            const long double w = 1 / std::sqrt(c.tl[p] * c.tc[p]);
            EXPECT_LE(std::fabs(w - z.zeros[e]), units(z) * eps * z.zeros[e]);
            continue;
        }
        const complexl q = z.quads[e - z.zeros.size()];
        if (q.im == 0) continue;
        const bool at_p = c.typ[p] == circuit::compound && c.ltank2[p];
        const bool below_p = p > 1 && c.typ[p - 1] == circuit::compound && c.ltank2[p - 1];
        EXPECT_NE(at_p, below_p);
    }
    circuit a = normalised(c);
    if (c.ori[1] == circuit::shunt) a.src = 'I';
    const long double tol = units(z) * eps;
    std::vector<long double> ws{0.0L, 0.3L, 0.8L, 1.0L, 1.5L, 2.2L, 3.0L, 9.0L};
    for (long double w : z.zeros) {
        ws.push_back(w * 1.05L);
        EXPECT_LE(abs(a.transfer_at(w)), tol) << "notch at " << static_cast<double>(w);
    }
    for (long double w : ws) {
        SCOPED_TRACE(static_cast<double>(w));
        const long double want = ideal_gain(z, w);
        const long double got = abs(a.transfer_at(w));
        EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << got << " want " << want;
    }
}

const dialog_case dialog_cases[] = {
    {"Order4_Quadruplet", 4, 0.5L, {}, {complexl(0.6L, 1.3L)}},
    {"Order5_Quadruplet", 5, 0.1L, {}, {complexl(0.8L, 1.2L)}},
    {"Order6_Quadruplet", 6, 0.05L, {}, {complexl(0.5L, 1.5L)}},
    {"Order7_Quadruplet", 7, 0.02L, {}, {complexl(0.4L, 1.8L)}},
    {"Order8_Quadruplet", 8, 0.01L, {}, {complexl(0.5L, 1.5L)}},
    {"Order7_AxisZeroAndQuadruplet", 7, 0.01L, {2.5L}, {complexl(0.5L, 1.4L)}},
    {"Order8_QuadrupletAndAxisZero", 8, 0.005L, {3.0L}, {complexl(0.5L, 1.2L)}},
    {"Order9_TwoQuadruplets", 9, 0.002L, {}, {complexl(0.5L, 1.5L), complexl(0.3L, 2.2L)}},
    {"Order9_TwoAxisZerosAndQuadruplet", 9, 0.001L, {2.0L, 3.0L}, {complexl(0.5L, 1.2L)}},
    {"Order10_TwoQuadruplets", 10, 0.001L, {}, {complexl(0.5L, 1.5L), complexl(0.3L, 2.2L)}},
    {"Order11_TwoQuadrupletsAndAxisZero", 11, 0.0005L, {2.8L}, {complexl(0.5L, 1.5L), complexl(0.3L, 2.2L)}},
    {"Order6_RealPair", 6, 0.3L, {}, {complexl(1.2L, 0.0L)}},
};

INSTANTIATE_TEST_SUITE_P(Designs, DialogPositionLadder, ::testing::ValuesIn(dialog_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Two-sided band designs with transmission zeros above and below the band, built as "High /
// Low Pass" ladders: the low-pass half takes the zeros at infinity and those above the band,
// the high-pass half (extracted in 1/s) those at the origin and below the band. The design: N
// zeros at infinity less two per upper zero, H at the origin less two per lower zero;
// P = c s^(H - 2 m_lo) prod(s^2 + w^2), F = s^((N + H) mod 2) (s^2 + 1)^((N + H) div 2),
// around the centre 1.
struct high_low_case {
    const char* name;
    int N, H;
    std::vector<long double> upper, lower;  // zero frequencies over the centre
    long double c;
    int itype = 2;
    bool dialog = true;  // the add-zeros dialog's positions (else none: automatic)
    bool split = true;   // "High / Low Pass" on (else the plain two-sided band ladder)
    bool ideal = false;  // from an ideal source (else between two equal terminations)
};

void PrintTo(const high_low_case& h, std::ostream* os)
{
    *os << h.name;
}

// The band pass of total order `total` centred at 1 with the transmission numerator p: F the
// reflection numerator (s^2 + 1)^(total / 2) (times s for an odd total), E the Hurwitz factor of
// P P* + F F*, all three over E's leading coefficient.
band_polys band_pass_functions(const polyl& p, int total)
{
    band_polys r;
    r.p = p;
    r.f = even_product(1, total % 2, std::vector<long double>(total / 2, 1.0L));
    r.e = hurwitz_e(r.p, r.f, total);
    const long double lead = r.e.co[r.e.or];
    r.p.scale_poly(1 / lead);
    r.f.scale_poly(1 / lead);
    r.e.scale_poly(1 / lead);
    return r;
}

band_polys high_low_functions(const high_low_case& h)
{
    std::vector<long double> all = h.upper;
    all.insert(all.end(), h.lower.begin(), h.lower.end());
    return band_pass_functions(even_product(h.c, h.H - 2 * static_cast<int>(h.lower.size()), all), h.N + h.H);
}

// The design with the "High / Low Pass" option on (the parameter blocks filled with it).
void high_low_design(const high_low_case& h)
{
    transfer_test::plain_design(h.itype, h.N, 1.0);
    norderhi = h.H;
    bpass = 1;
    const band_polys f = high_low_functions(h);
    gsproto.clear();
    gsproto.num = f.p;
    gsproto.den = f.e;
    gsproto.param.rmid = 1.0;
    gsproto.val = 1;
    gsproto_cir = gsproto;
    ks.clear();
    ks.num = f.f;
    ks.den = f.p;
    ks.val = 1;
    atten = 1;
    gprzero.clear();
    std::vector<long double> all = h.lower;
    all.insert(all.end(), h.upper.begin(), h.upper.end());
    for (long double x : all) {
        ++gprzero.or;
        gprzero.root[gprzero.or] = complexl(0, x);
    }
    if (h.dialog) {
        // Rule set A of the dialog: an asymmetric band pass with "High / Low Pass".
        zero_sequence_inputs in;
        in.N = h.N;
        in.H = h.H;
        in.itype = h.itype;
        in.asym = in.pashilo = true;
        in.rs = in.rl = in.rg_lumped = in.rl_lumped = load;
        std::vector<zero_list_entry> e(1);
        for (long double x : all) e.push_back({x, 0});
        const std::vector<int> p = automatic_zero_sequence(in, e);
        for (std::size_t k = 1; k < p.size(); ++k) gprzero.iseq[k] = p[k];
    }
    gprzero.val = 1;
    rlvalue = rgvalue = load;
    if (h.ideal) rgvalue = 0;
    gs.param.prg = rgvalue;
    gs.param.prl = rlvalue;
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    gs.param.norderhi = h.H;
    gs.param.bpass = 1;
    gs.param.lapasshilo = h.split ? 1 : 0;
    ro.val = 0;
    main_controls.fill_param_from_main = h.split ? &fill_high_low : &fill_from_globals;
}


void synthesize_high_low(const high_low_case& h, call_circuits& k)
{
    high_low_design(h);
    cutfr = static_cast<double>(band_centre);
    synthesize(zs, k);
}

long double high_low_gain(const band_polys& f, long double w)
{
    const cld s(0, w);
    return std::abs(transfer_test::value_of(ratio_of(f.p), s) / transfer_test::value_of(ratio_of(f.e), s));
}

// The delivered ladder (turned end for end: the low-pass half at the source) reproduces |P/E|,
// stays lossless, vanishes at every zero and holds one resonator per zero, tuned to it: those
// of the upper zeros in the low-pass half, those of the lower zeros in the high-pass half.
void expect_high_low_ladder(const high_low_case& h, const circuit& c)
{
    ASSERT_EQ(c.nele, h.N + h.H);
    const long double f0 = band_centre;
    const circuit a = normalised(c);
    const band_polys f = high_low_functions(h);
    const long double tol = std::ldexp(eps, 3 * (h.N + h.H) + 12);
    std::vector<long double> zeros = h.upper;
    zeros.insert(zeros.end(), h.lower.begin(), h.lower.end());
    std::vector<long double> ws{0.1L, 0.5L, 0.8L, 0.95L, 1.0L, 1.05L, 1.3L, 2.0L, 6.0L};
    for (long double w : zeros) ws.push_back(w * 1.02L);
    for (long double w : ws) {
        SCOPED_TRACE(static_cast<double>(w));
        const long double want = high_low_gain(f, w);
        const long double got = s21(a, f0 * w);
        EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << got << " want " << want;
        const long double r = s11(a, f0 * w);
        EXPECT_LE(std::fabs(r * r + got * got - 1), tol);
    }
    for (long double w : zeros) EXPECT_LE(s21(a, f0 * w), tol) << "notch at " << static_cast<double>(w);
    std::vector<long double> tuned;
    for (int i = 1; i <= c.nele; ++i) {
        if (c.typ[i] != circuit::compound) continue;
        EXPECT_EQ(c.ltank2[i], 0) << i;
        const long double w = 1 / (f0 * std::sqrt(c.tl[i] * c.tc[i]));
        EXPECT_EQ(w > 1, i <= c.nele - h.H) << "resonator at " << i << " tuned to " << static_cast<double>(w);
        tuned.push_back(w);
    }
    std::sort(zeros.begin(), zeros.end());
    std::sort(tuned.begin(), tuned.end());
    ASSERT_EQ(tuned.size(), zeros.size());
    for (std::size_t i = 0; i < zeros.size(); ++i) EXPECT_LE(std::fabs(tuned[i] - zeros[i]), tol * zeros[i]) << i;
}

class HighLowZeroLadder : public ladder_run<high_low_case> {};

TEST_P(HighLowZeroLadder, HalvesTakeTheZerosOfTheirSide)
{
    const high_low_case& h = GetParam();
    ASSERT_NO_FATAL_FAILURE(synthesize_high_low(h, k));
    if (unbuildable_design(h.name)) {
        expect_refused_as_unbuildable(notices, k.ladder());
        return;
    }
    for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1 << " / " << m.line2;
    ASSERT_EQ(synthesis_ok, 1);
    expect_high_low_ladder(h, k.ladder());
}

const high_low_case high_low_zero_cases[] = {
    // Butterworth with stop-band zeros at the add-zeros dialog's positions.
    {"UpperZero3_3", 3, 3, {1.8L}, {}, 0.2L},
    {"LowerZero3_3", 3, 3, {}, {0.5L}, 0.2L},
    {"BothSides3_3", 3, 3, {1.8L}, {0.5L}, 0.2L},
    {"UpperZero4_2", 4, 2, {1.8L}, {}, 0.2L},
    {"BothSides5_3", 5, 3, {1.6L, 2.5L}, {0.5L}, 0.2L},
    {"BothSides5_5", 5, 5, {1.6L, 2.5L}, {0.5L, 0.3L}, 0.2L},
    {"BothSides7_5", 7, 5, {1.3L, 1.9L, 3.0L}, {0.6L, 0.35L}, 0.2L},
    {"ChebyshevBothSides5_5", 5, 5, {1.6L, 2.5L}, {0.5L, 0.3L}, 0.2L, 3},
    // Without positions: each half takes the zeros of its side.
    {"Automatic3_3", 3, 3, {1.8L}, {0.5L}, 0.2L, 2, false},
    {"Automatic4_4", 4, 4, {1.6L}, {0.55L}, 0.2L, 2, false},
    {"Automatic5_5", 5, 5, {1.6L, 2.5L}, {0.5L, 0.3L}, 0.2L, 2, false},
    // Elliptic-type designs of unequal orders (their zeros carry no positions); in the last the
    // search takes other orders, whose replacement zeros are inverted by the rule of the first.
    {"EllipticBothSides5_3", 5, 3, {1.6L, 2.5L}, {0.5L}, 0.2L, 6, false},
    {"EllipticUpperZero4_2", 4, 2, {1.8L}, {}, 0.2L, 6, false},
    {"EllipticBothSides6_4", 6, 4, {1.5L, 2.2L}, {0.6L}, 0.1L, 6, false},
    {"EllipticBothSides7_5", 7, 5, {1.3L, 1.9L, 3.0L}, {0.6L, 0.35L}, 0.2L, 6, false},
};

INSTANTIATE_TEST_SUITE_P(Designs, HighLowZeroLadder, ::testing::ValuesIn(high_low_zero_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Designs whose zeros the two halves cannot hold are refused, never given another response:
// positions that put a resonator on the switch position (the dialog's positions of two even
// orders), a high-pass half without a zero at the origin (its resonator would end the ladder),
// and more high-pass than low-pass order (as for the all-pole split).
TEST(HighLowZeroLadderRefusal, ZerosTheHalvesCannotHoldAreRefused)
{
    struct refusal {
        high_low_case h;
        const char* line1;
    };
    const refusal cases[] = {
        {{"resonator on the switch", 4, 4, {1.6L}, {0.55L}, 0.2L}, "Unable to Compute Desired Filter"},
        {{"no zero at the origin", 4, 2, {1.8L}, {0.6L}, 0.2L, 6, false}, "Unable to Compute Desired Filter"},
        {{"more high-pass order", 3, 5, {1.8L}, {0.5L}, 0.2L}, "Circuit is not implementable"},
    };
    for (const refusal& r : cases) {
        SCOPED_TRACE(r.h.name);
        transfer_test::transfer_guard transfer;
        synthesis_guard guard;
        RecordingNoticeSink notices;
        call_circuits k;
        ASSERT_NO_FATAL_FAILURE(synthesize_high_low(r.h, k));
        EXPECT_EQ(synthesis_ok, 0);
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].line1, std::string(r.line1));
        EXPECT_EQ(k.ladder().val, 0);
        EXPECT_EQ(norder, r.h.N);
        EXPECT_EQ(norderhi, r.h.H);
    }
}

// Over a grid of orders and zero sets, Butterworth and elliptic-type, every ladder delivered
// reproduces its design (from an ideal source: the transfer of the ladder driven by it has the
// shape of |P/E|, both relative to the centre); returns how many were built. With the split, with and without the
// dialog's positions (elliptic-type designs of equal orders take no split: the set-up clears the
// option for them); without it, the plain two-sided band ladder with automatic positions.
using zero_sets = std::vector<std::vector<long double>>;

// One synthesis of a grid design, with the guards that restore the globals after it.
struct grid_run {
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;
};

// Calls f(N, H, upper, lower) over the grid of orders (2 <= N <= 6, 1 <= H <= N, N + H even)
// and the zero sets that fit them (at most N / 2 upper and H / 2 lower zeros).
template <class F>
void for_each_grid_design(const zero_sets& ups, const zero_sets& los, F f)
{
    for (int N = 2; N <= 6; ++N)
        for (int H = 1; H <= N; ++H) {
            if ((N + H) % 2 != 0) continue;
            for (const auto& u : ups)
                for (const auto& l : los)
                    if (2 * static_cast<int>(u.size()) <= N && 2 * static_cast<int>(l.size()) <= H) f(N, H, u, l);
        }
}

int grid_ladders_built(bool split, bool ideal)
{
    const zero_sets ups = {{}, {1.8L}, {1.5L, 2.6L}, {1.3L, 1.9L, 3.0L}};
    const zero_sets los = {{}, {0.5L}, {0.6L, 0.35L}};
    int built = 0;
    for_each_grid_design(ups, los, [&](int N, int H, const std::vector<long double>& u,
                                       const std::vector<long double>& l) {
        for (int type : {2, 6})
            for (bool dialog : {false, true}) {
                if ((u.empty() && l.empty() && !ideal) || (type == 6 && N == H && split)) continue;
                if (dialog && !split) continue;
                const high_low_case h{"grid", N, H, u, l, 0.2L, type, dialog, split, ideal};
                SCOPED_TRACE(testing::Message() << N << "/" << H << " upper " << u.size() << " lower "
                                                << l.size() << " type " << type << " dialog " << dialog);
                grid_run r;
                high_low_design(h);
                if (::testing::Test::HasFatalFailure()) return;
                cutfr = static_cast<double>(band_centre);
                synthesize(zs, r.k);
                if (synthesis_ok != 1) {
                    EXPECT_EQ(r.k.ladder().val, 0);
                    continue;
                }
                ++built;
                circuit a = normalised(r.k.ladder());
                const band_polys f = high_low_functions(h);
                const long double tol = std::ldexp(eps, 3 * (N + H) + 12);
                if (ideal) {
                    if (a.ori[1] == circuit::shunt) a.src = 'I';
                    const long double centre = abs(a.transfer_at(band_centre));
                    for (long double w : {0.1L, 0.5L, 0.8L, 1.3L, 2.0L, 6.0L}) {
                        const long double want = high_low_gain(f, w) / high_low_gain(f, 1);
                        const long double got = abs(a.transfer_at(band_centre * w)) / centre;
                        EXPECT_LE(std::fabs(got - want), tol) << static_cast<double>(w);
                    }
                    continue;
                }
                for (long double w : {0.1L, 0.5L, 0.8L, 1.0L, 1.3L, 2.0L, 6.0L}) {
                    const long double want = high_low_gain(f, w);
                    EXPECT_LE(std::fabs(s21(a, band_centre * w) - want), tol * std::max(want, 1e-3L))
                        << static_cast<double>(w);
                }
            }
    });
    return built;
}

TEST(HighLowZeroLadderGrid, NoDesignGivesAnotherResponse)
{
    // Most of the grid is built.
    EXPECT_GT(grid_ladders_built(true, false), 80);
}

// The same designs without the option: the plain two-sided band ladder with its zero-pair
// sections and single tanks. A design it cannot hold is refused, never delivered with another
// response.
TEST(TwoSidedZeroLadderGrid, NoDesignGivesAnotherResponse)
{
    // A good part of the grid is built (without the impedance check of the extracted ladder
    // these designs gave ladders of other responses; without the partial removal at the origin
    // for a lone zero below the band and the mirrored extraction, 36 of them). 67 since the
    // ladders with a negative element are refused.
    EXPECT_GT(grid_ladders_built(false, false), 60);
}

// From an ideal source, with the option and without: Z(s) is then a reactance function that
// ladders with their zeros elsewhere share, and such ladders were delivered (with an extra
// high-pass element in place of a low-pass one, |T| off by a factor w). Every ladder delivered
// now has the design's transfer; the all-pole designs of the grid are all built.
TEST(TwoSidedZeroLadderGrid, FromAnIdealSourceNoDesignGivesAnotherResponse)
{
    // 88 and 111 (of more than 120 before the ladders with a negative element were refused).
    EXPECT_GT(grid_ladders_built(false, true), 80);
    EXPECT_GT(grid_ladders_built(true, true), 100);
}

// A design of equal orders of the elliptic-type families takes no split (the set-up clears the
// option): its ladder is the one built without the option. A widening of the value window
// restarts the run, and the restart must not bring the option back (it did: the later runs
// built the split ladder).
TEST(HighLowZeroLadderRestart, EqualOrdersStayWithoutTheSplitOnEveryRun)
{
    for (const zero_band_case& b : zero_band_cases) {
        SCOPED_TRACE(b.name);
        circuit plain;
        for (bool option : {false, true}) {
            transfer_test::transfer_guard transfer;
            synthesis_guard guard;
            RecordingNoticeSink notices;
            call_circuits k;
            ASSERT_NO_FATAL_FAILURE(zero_band_design(b));
            if (option) {
                main_controls.fill_param_from_main = &fill_high_low;
                gs.param.lapasshilo = 1;
            }
            ro.val = 0;
            cutfr = static_cast<double>(band_centre);
            synthesize(zs, k);
            if (unbuildable_design(b.name)) {
                expect_refused_as_unbuildable(notices, k.ladder());
                continue;
            }
            for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1 << " / " << m.line2;
            ASSERT_EQ(synthesis_ok, 1);
            const circuit& c = k.ladder();
            if (!option) {
                plain = c;
                continue;
            }
            ASSERT_EQ(c.nele, plain.nele);
            for (int i = 1; i <= c.nele; ++i) {
                EXPECT_EQ(c.typ[i], plain.typ[i]) << i;
                EXPECT_EQ(c.ori[i], plain.ori[i]) << i;
                for (auto v : {&circuit::siz, &circuit::tl, &circuit::tc})
                    EXPECT_EQ((c.*v)[i], (plain.*v)[i]) << i;
            }
        }
    }
}

}  // namespace

namespace {

// With "Zig Zag" the first pass is final. Where the zero due first in the low-pass half would
// take a negative element, the step takes another zero of the same side, at its own frequency
// (not at its reciprocal, which put it where the design has none and left no ladder). The
// ladders of these designs keep a negative element further on, and are refused since every
// ladder handed over must be buildable.
TEST(HighLowZeroLadderZigZag, ReplacementZeroOfTheLowPassHalfKeepsItsFrequency)
{
    const high_low_case cases[] = {
        {"5/3", 5, 3, {4.0L, 1.05L}, {}, 0.2L, 6, false},
        {"6/2", 6, 2, {4.0L, 1.05L}, {}, 0.2L, 6, false},
        {"7/5", 7, 5, {1.1L, 1.2L}, {0.5L, 0.9L}, 0.2L, 6, false},
        {"7/5 three upper zeros", 7, 5, {3.0L, 1.9L, 1.1L}, {0.5L, 0.9L}, 0.2L, 6, false},
        {"7/1", 7, 1, {3.0L, 1.9L, 1.1L}, {}, 0.2L, 6, false},
    };
    for (const high_low_case& h : cases) {
        SCOPED_TRACE(h.name);
        transfer_test::transfer_guard transfer;
        synthesis_guard guard;
        RecordingNoticeSink notices;
        call_circuits k;
        ASSERT_NO_FATAL_FAILURE(high_low_design(h));
        cutfr = static_cast<double>(band_centre);
        for (circuit& x : k.c) {
            x.clear();
            fill_high_low(x.param);
            x.val = 1;
            x.lzig = 1;
        }
        auto& c = k.c;
        synthesize_filter_circuit(zs, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11],
                                  c[12], c[13], c[14], c[15], c[16], c[17], c[18], c[19], c[20], c[21]);
        // Each of these ladders, with the replacement zero at its own frequency, still has a
        // negative element elsewhere: none is handed over.
        expect_refused_as_unbuildable(notices, k.ladder());
    }
}

}  // namespace

namespace {

// Off-axis zeros of a two-sided band pass (N = H = n): the low-pass quadruplet q carried to the
// two band quadruplets, the roots of s^2 - w q s + 1. Each takes the double-tank section: a
// series (or shunt) pair L, C and a compound element with a second tank, three positions for
// four orders of the function, so the ladder has 2n - 2 positions. The positions are the ones
// the design's default sequencing gives (the add-zeros dialog's rules for an asymmetric band
// pass built as one ladder).
struct two_sided_quad_case {
    const char* name;
    zero_case lp;
    long double w;
    bool ideal_source;
};

void PrintTo(const two_sided_quad_case& q, std::ostream* os)
{
    *os << q.name;
}

std::vector<complexl> band_quadruplets(const zero_case& lp, long double w)
{
    const complexl wq = lp.quads[0] * w;
    const complexl root = sqrt(wq * wq - complexl(4, 0));
    std::vector<complexl> qs;
    for (const complexl& r : {(wq + root) / 2.0L, (wq - root) / 2.0L})
        qs.push_back(complexl(std::fabs(r.re), std::fabs(r.im)));
    return qs;
}

std::vector<int> default_quadruplet_positions(const two_sided_quad_case& q)
{
    zero_sequence_inputs in;
    in.N = in.H = q.lp.n;
    in.itype = 4;
    in.asym = true;
    in.rs = in.rg_lumped = q.ideal_source ? 0 : load;
    in.rl = in.rl_lumped = load;
    std::vector<zero_list_entry> e(1);
    for (const complexl& z : band_quadruplets(q.lp, q.w)) e.push_back({z.re, z.im});
    const std::vector<int> p = automatic_zero_sequence(in, e);
    return {p.begin() + 1, p.end()};
}

void two_sided_quad_design(const two_sided_quad_case& q, const std::vector<int>& seq)
{
    set_band_design(zero_band_functions({q.name, q.lp, q.w}), q.lp.n, q.lp.n, {}, 4);
    if (::testing::Test::HasFatalFailure()) return;
    gprzero.clear();
    const std::vector<complexl> qs = band_quadruplets(q.lp, q.w);
    for (std::size_t j = 0; j < qs.size(); ++j) {
        ++gprzero.or;
        gprzero.root[gprzero.or] = qs[j];
        gprzero.iseq[gprzero.or] = j < seq.size() ? seq[j] : 0;
    }
    gprzero.val = 1;
    if (q.ideal_source) {
        rgvalue = 0;
        gs.param.prg = 0;
    }
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    gs.param.norderhi = q.lp.n;
    gs.param.bpass = 1;
    ro.val = 0;
}

// The delivered ladder against the design: between terminations |S21| = |P / E| with the source
// resistance the synthesis recomputed, and |S11|^2 + |S21|^2 = 1; from an ideal source (a
// current source before a shunt element) the transfer has the shape of |P / E| (a lossless
// ladder without a transformer sets its own flat level there), and the power it takes in is the
// power of its load. Either way the transfer vanishes at both points of each quadruplet.
void expect_two_sided_quad_ladder(const two_sided_quad_case& q, const circuit& c)
{
    const band_polys f = zero_band_functions({q.name, q.lp, q.w});
    circuit a = normalised(c);
    if (q.ideal_source && c.ori[1] == circuit::shunt) a.src = 'I';
    auto ideal = [&](long double w) {
        const cld s(0, w);
        return std::abs(transfer_test::value_of(ratio_of(f.p), s) / transfer_test::value_of(ratio_of(f.e), s));
    };
    const long double tol = std::ldexp(eps, 3 * c.nele + 12);
    const long double level = q.ideal_source ? abs(a.transfer_at(band_centre)) / ideal(1) : 1.0L;
    ASSERT_GT(level, 0.0L);
    for (long double w : {0.1L, 0.5L, 0.8L, 0.95L, 1.0L, 1.05L, 1.3L, 2.0L, 6.0L}) {
        SCOPED_TRACE(static_cast<double>(w));
        const long double want = ideal(w);
        const long double got = ladder_gain(a, band_centre * w, q.ideal_source) / level;
        EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << got << " want " << want;
        EXPECT_LE(std::fabs(power_balance(a, band_centre * w, q.ideal_source)), tol);
    }
    for (const complexl& z : band_quadruplets(q.lp, q.w))
        for (const complexl& s : {z, complexl(-z.re, z.im)})
            EXPECT_LE(abs(transfer_at_complex(a, s * band_centre)) / level, tol)
                << "zero at " << static_cast<double>(s.re) << " " << static_cast<double>(s.im);
}

class TwoSidedQuadrupletLadder : public ladder_run<two_sided_quad_case> {};

// At its default positions each quadruplet has its double-tank section and the ladder
// reproduces the design.
TEST_P(TwoSidedQuadrupletLadder, DoubleTankSectionsAtTheDefaultPositions)
{
    const two_sided_quad_case& q = GetParam();
    ASSERT_NO_FATAL_FAILURE(two_sided_quad_design(q, default_quadruplet_positions(q)));
    cutfr = static_cast<double>(band_centre);
    synthesize(zs, k);
    for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1 << " / " << m.line2;
    ASSERT_EQ(synthesis_ok, 1);
    const circuit& c = k.ladder();
    ASSERT_EQ(c.nele, 2 * q.lp.n - 2);
    int double_tanks = 0;
    for (int i = 1; i <= c.nele; ++i) {
        if (c.typ[i] != circuit::compound) continue;
        ASSERT_TRUE(c.ltank2[i]) << i;
        ++double_tanks;
        // The pair of the section stands beside its compound element, in the other orientation.
        ASSERT_LT(i + 2, c.nele + 1);
        EXPECT_NE(c.ori[i + 1], c.ori[i]);
        EXPECT_EQ(c.ori[i + 1], c.ori[i + 2]);
        EXPECT_NE(c.typ[i + 1], c.typ[i + 2]);
    }
    EXPECT_EQ(double_tanks, 2);
    expect_two_sided_quad_ladder(q, c);
    // Between two terminations the dual ladder gives the same response.
    if (!q.ideal_source) {
        SCOPED_TRACE("dual");
        ASSERT_EQ(k.dual().val, 1);
        expect_two_sided_quad_ladder(q, k.dual());
    }
}

const two_sided_quad_case two_sided_quad_cases[] = {
    {"Order5_IdealSource", quadruplet_case("", 5, 0.1L, 4, complexl(0.8L, 1.2L)), 0.5L, true},
    {"Order4_IdealSource", quadruplet_case("", 4, 0.5L, 4, complexl(0.6L, 1.3L)), 0.4L, true},
    {"Order6_IdealSource", quadruplet_case("", 6, 0.05L, 4, complexl(0.5L, 1.5L)), 0.6L, true},
    {"Order7_IdealSource", quadruplet_case("", 7, 0.02L, 4, complexl(0.4L, 1.8L)), 0.3L, true},
    {"Order5_Terminated", quadruplet_case("", 5, 0.1L, 4, complexl(0.8L, 1.2L)), 0.5L, false},
    {"Order6_Terminated", quadruplet_case("", 6, 0.05L, 4, complexl(0.5L, 1.5L)), 0.6L, false},
    {"Order7_Terminated", quadruplet_case("", 7, 0.02L, 4, complexl(0.4L, 1.8L)), 0.3L, false},
};

INSTANTIATE_TEST_SUITE_P(Designs, TwoSidedQuadrupletLadder, ::testing::ValuesIn(two_sided_quad_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pairs of positions (a position and the one above it give the same section, by the parity of
// the top): a ladder is delivered only when it reproduces the design; otherwise
// the design is refused with one notice and no ladder (between terminations the order-4 design
// has no position pair whose ladder gives back Z(s)). Without positions the sections are never
// due (a section needs four positions below its top) and the design is refused.
TEST(TwoSidedQuadrupletPositions, EveryLadderDeliveredReproducesTheDesign)
{
    const two_sided_quad_case designs[] = {
        {"", quadruplet_case("", 4, 0.5L, 4, complexl(0.6L, 1.3L)), 0.4L, false},
        {"", quadruplet_case("", 5, 0.1L, 4, complexl(0.8L, 1.2L)), 0.5L, true},
        {"", quadruplet_case("", 5, 0.1L, 4, complexl(0.8L, 1.2L)), 0.5L, false},
        {"", quadruplet_case("", 6, 0.05L, 4, complexl(0.5L, 1.5L)), 0.6L, true},
    };
    for (const two_sided_quad_case& q : designs) {
        int built = 0;
        const int top = 2 * q.lp.n;
        for (int s1 = 0; s1 <= top; s1 += 2)
            for (int s2 = 0; s2 <= top; s2 += 3) {
                SCOPED_TRACE(testing::Message() << q.lp.n << (q.ideal_source ? " ideal " : " terminated ") << s1
                                                << " " << s2);
                transfer_test::transfer_guard transfer;
                synthesis_guard guard;
                RecordingNoticeSink notices;
                call_circuits k;
                ASSERT_NO_FATAL_FAILURE(two_sided_quad_design(q, {s1, s2}));
                cutfr = static_cast<double>(band_centre);
                synthesize(zs, k);
                if (synthesis_ok != 1) {
                    ASSERT_EQ(notices.notices.size(), 1u);
                    const std::string line = notices.notices.front().line1;
                    EXPECT_TRUE(line == "Unable to Compute Desired Filter" || line == "Circuit is not implementable")
                        << line;
                    EXPECT_EQ(k.ladder().val, 0);
                    EXPECT_EQ(k.dual().val, 0);
                    continue;
                }
                EXPECT_FALSE(s1 == 0 && s2 == 0);
                ++built;
                expect_two_sided_quad_ladder(q, k.ladder());
            }
        if (q.lp.n == 4 && !q.ideal_source)
            EXPECT_EQ(built, 0);
        else
            EXPECT_GE(built, 1);
    }
}

// Between terminations the High / Low Pass split takes no off-axis zero: the design is refused.
TEST(TwoSidedQuadrupletPositions, TheHighLowSplitIsRefused)
{
    const two_sided_quad_case q{"", quadruplet_case("", 5, 0.1L, 4, complexl(0.8L, 1.2L)), 0.5L, false};
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;
    ASSERT_NO_FATAL_FAILURE(two_sided_quad_design(q, default_quadruplet_positions(q)));
    gs.param.lapasshilo = 1;
    main_controls.fill_param_from_main = &fill_high_low;
    cutfr = static_cast<double>(band_centre);
    synthesize(zs, k);
    EXPECT_EQ(synthesis_ok, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices.front().line1, std::string("Unable to Compute Desired Filter"));
    EXPECT_EQ(k.ladder().val, 0);
}

}  // namespace

namespace {

void fill_high_low_exchanged(param& p)
{
    fill_high_low(p);
    p.lafliphi = 1;
}

// "High / Low Pass" with the halves exchanged (the lower stop band the steeper one): the
// prototype handed to the synthesis is the filter's mirror image about the centre, and the
// ladder turns it back, so the delivered ladder has |P / E| at 1 / w. Over a grid of orders
// and zero sets, between terminations and from an ideal source (there the shape, relative to
// the centre), with automatic positions and with the dialog's: every ladder delivered has that
// response, every other design is refused with one notice and no ladder. With automatic
// positions most of the grid is built.
TEST(HighLowExchangedHalves, EveryLadderDeliveredIsTheMirroredDesign)
{
    // The flag is a design global that no guard restores.
    struct flag_restore {
        std::uint8_t saved = lfliphi;
        ~flag_restore() { lfliphi = saved; }
    } restore;
    const zero_sets ups = {{}, {1.8L}, {1.5L, 2.6L}};
    const zero_sets los = {{}, {0.5L}, {0.6L, 0.35L}};
    for (bool dialog : {false, true}) {
        int built = 0;
        for_each_grid_design(ups, los, [&](int N, int H, const std::vector<long double>& u,
                                           const std::vector<long double>& l) {
            for (bool ideal : {false, true}) {
                if (u.empty() && l.empty()) continue;
                SCOPED_TRACE(testing::Message() << N << "/" << H << " upper " << u.size() << " lower "
                                                << l.size() << (ideal ? " ideal" : " terminated")
                                                << (dialog ? " dialog" : ""));
                const high_low_case h{"grid", N, H, u, l, 0.2L, 2, dialog, true, ideal};
                grid_run r;
                high_low_design(h);
                if (::testing::Test::HasFatalFailure()) return;
                lfliphi = 1;
                gs.param.lafliphi = 1;
                main_controls.fill_param_from_main = &fill_high_low_exchanged;
                cutfr = static_cast<double>(band_centre);
                synthesize(zs, r.k);
                if (synthesis_ok != 1) {
                    ASSERT_EQ(r.notices.notices.size(), 1u);
                    EXPECT_EQ(r.k.ladder().val, 0);
                    continue;
                }
                ++built;
                const band_polys f = high_low_functions(h);
                const long double tol = std::ldexp(eps, 3 * (N + H) + 12);
                // Between two terminations the dual ladder gives the same response.
                const bool dual = !ideal && r.k.dual().val;
                for (const circuit* c : {&r.k.ladder(), dual ? &r.k.dual() : nullptr}) {
                    if (c == nullptr) continue;
                    circuit a = normalised(*c);
                    if (ideal && a.ori[1] == circuit::shunt) a.src = 'I';
                    const long double level =
                        ideal ? ladder_gain(a, band_centre, true) / high_low_gain(f, 1) : 1.0L;
                    for (long double w : {0.1L, 0.5L, 0.8L, 1.3L, 2.0L, 6.0L}) {
                        const long double want = high_low_gain(f, 1 / w);
                        const long double got = ladder_gain(a, band_centre * w, ideal) / level;
                        EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L))
                            << static_cast<double>(w) << (c == &r.k.dual() ? " dual" : "");
                    }
                    for (long double z : u) EXPECT_LE(ladder_gain(a, band_centre / z, ideal) / level, tol);
                    for (long double z : l) EXPECT_LE(ladder_gain(a, band_centre / z, ideal) / level, tol);
                }
            }
        });
        if (!dialog) {
            // 58 since the ladders with a negative element are refused.
            EXPECT_GT(built, 50);
        }
    }
}

}  // namespace

namespace {

// Lone zeros of a two-sided band pass (P = c s^a prod(s^2 + w^2), a = H - 2 per zero below the
// band, N - 2 per zero above it left at infinity).
// Below the band, with no zero above it to pair with: the element at infinity whose partial
// removal moves a zero of the rest there comes out negative, so the pole at the origin is
// removed partially instead (a series capacitor or a shunt inductor) and the resonator follows.
// Above the band, leaving fewer orders at infinity than at the origin: the expansion, which
// places one high-pass element after each low-pass one, runs on the mirror image Z(1/s) and the
// ladder is turned back.
// Between terminations the ladder and its dual give |S21| = |P / E| and are lossless; from an
// ideal source the transfer has the shape of |P / E|. Each has a resonator tuned to every zero
// and a notch there; a lone zero below the band has its partial element beside its resonator.
class LoneZeroLadder : public ladder_run<high_low_case> {};

TEST_P(LoneZeroLadder, ReproducesTheDesign)
{
    const high_low_case& h = GetParam();
    synthesize_high_low(h, k);
    if (unbuildable_design(h.name)) {
        expect_refused_as_unbuildable(notices, k.ladder());
        return;
    }
    for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1 << " / " << m.line2;
    ASSERT_EQ(synthesis_ok, 1);
    const band_polys f = high_low_functions(h);
    const long double tol = std::ldexp(eps, 3 * (h.N + h.H) + 12);
    std::vector<long double> zeros = h.upper;
    zeros.insert(zeros.end(), h.lower.begin(), h.lower.end());
    for (const circuit* c : {&k.ladder(), h.ideal ? nullptr : &k.dual()}) {
        if (c == nullptr) continue;
        SCOPED_TRACE(c == &k.ladder() ? "ladder" : "dual");
        ASSERT_EQ(c->val, 1);
        circuit a = normalised(*c);
        if (h.ideal && a.ori[1] == circuit::shunt) a.src = 'I';
        const long double level = h.ideal ? ladder_gain(a, band_centre, true) / high_low_gain(f, 1) : 1.0L;
        for (long double w : {0.1L, 0.3L, 0.5L, 0.8L, 1.0L, 1.3L, 2.0L, 6.0L}) {
            SCOPED_TRACE(static_cast<double>(w));
            const long double want = high_low_gain(f, w);
            const long double got = ladder_gain(a, band_centre * w, h.ideal) / level;
            EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << got << " want " << want;
            EXPECT_LE(std::fabs(power_balance(a, band_centre * w, h.ideal)), tol);
        }
        std::vector<long double> tuned;
        for (int i = 1; i <= a.nele; ++i)
            if (a.typ[i] == circuit::compound) tuned.push_back(1 / (band_centre * std::sqrt(a.tl[i] * a.tc[i])));
        std::sort(tuned.begin(), tuned.end());
        std::vector<long double> want = zeros;
        std::sort(want.begin(), want.end());
        ASSERT_EQ(tuned.size(), want.size());
        for (std::size_t j = 0; j < want.size(); ++j) {
            EXPECT_LE(std::fabs(tuned[j] - want[j]), tol * want[j]) << j;
            EXPECT_LE(ladder_gain(a, band_centre * want[j], h.ideal) / level, tol) << "notch " << j;
        }
    }
    // In the extracted ladder (before its dual) the lone zero's resonator has a series capacitor
    // or a shunt inductor beside it, towards the load.
    if (h.lower.size() <= h.upper.size()) return;
    const circuit& c = k.ladder();
    bool origin_partial = false;
    for (int i = 1; i < c.nele; ++i) {
        if (c.typ[i] != circuit::compound) continue;
        const long double w = 1 / (band_centre * std::sqrt(c.tl[i] * c.tc[i]));
        if (w > 1) continue;
        const bool high_pass = (c.typ[i + 1] == circuit::capacitor) == (c.ori[i + 1] == circuit::series);
        if (high_pass && c.typ[i + 1] != circuit::compound) origin_partial = true;
    }
    EXPECT_TRUE(origin_partial);
}

const high_low_case lower_zero_cases[] = {
    {"Order3_3", 3, 3, {}, {0.5L}, 0.2L, 2, false, false, false},
    {"Order4_4", 4, 4, {}, {0.5L}, 0.2L, 2, false, false, false},
    {"Order5_3", 5, 3, {}, {0.5L}, 0.2L, 6, false, false, false},
    {"Order6_4", 6, 4, {}, {0.4L}, 0.2L, 6, false, false, false},
    {"Order6_6", 6, 6, {}, {0.6L}, 0.2L, 2, false, false, false},
    {"Order5_5_PairAndLowerZero", 5, 5, {1.8L}, {0.6L, 0.35L}, 0.2L, 2, false, false, false},
    {"Order5_5_TwoLowerZeros", 5, 5, {}, {0.6L, 0.35L}, 0.2L, 2, false, false, false},
    {"Order6_6_TwoLowerZeros", 6, 6, {}, {0.6L, 0.35L}, 0.2L, 6, false, false, false},
    {"Order4_4_IdealSource", 4, 4, {}, {0.5L}, 0.2L, 2, false, false, true},
    {"Order5_3_IdealSource", 5, 3, {}, {0.5L}, 0.2L, 6, false, false, true},
    {"Order6_2_IdealSource_UpperZero", 6, 2, {1.8L}, {0.5L}, 0.2L, 2, false, false, true},
};

INSTANTIATE_TEST_SUITE_P(BelowTheBand, LoneZeroLadder, ::testing::ValuesIn(lower_zero_cases),
                         [](const auto& info) { return std::string(info.param.name); });

const high_low_case upper_zero_cases[] = {
    {"Order3_3", 3, 3, {1.8L}, {}, 0.2L, 2, false, false, false},
    {"Order4_4", 4, 4, {1.8L}, {}, 0.2L, 6, false, false, false},
    {"Order5_3_TwoZeros", 5, 3, {1.5L, 2.6L}, {}, 0.2L, 2, false, false, false},
    {"Order6_6_TwoZerosAndLowerZero", 6, 6, {1.5L, 2.6L}, {0.5L}, 0.2L, 2, false, false, false},
    {"Order3_3_IdealSource", 3, 3, {1.8L}, {}, 0.2L, 2, false, false, true},
    {"Order6_4_IdealSource_TwoZeros", 6, 4, {1.5L, 2.6L}, {}, 0.2L, 6, false, false, true},
    // The automatic positions leave the partial removal negative; the searched ones do not.
    {"Order4_4_IdealSource", 4, 4, {1.8L}, {}, 0.2L, 2, false, false, true},
    {"Order4_4_IdealSource_Elliptic", 4, 4, {1.6L}, {}, 0.2L, 6, false, false, true},
    {"Order5_5_IdealSource", 5, 5, {1.8L}, {}, 0.2L, 2, false, false, true},
    {"Order5_3_IdealSource", 5, 3, {1.8L}, {}, 0.2L, 2, false, false, true},
    {"Order6_6_IdealSource", 6, 6, {1.8L}, {}, 0.2L, 2, false, false, true},
};

INSTANTIATE_TEST_SUITE_P(AboveTheBand, LoneZeroLadder, ::testing::ValuesIn(upper_zero_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace


namespace {

// Two-sided band passes from an ideal source with their zeros above the band (one with a zero on
// each side), against tools/band_ladder_realisability.py: in 60 digits, every continued-fraction
// expansion of y22 from the load end, each ladder's response checked against |P / E|. Each
// design has ladders of positive elements, and the synthesis builds every one. The order-6/4
// design with two zeros above the band was refused: no assignment of positions to its two zeros
// gives the interleaved pass (a high-pass element after each low-pass one) a ladder of positive
// elements with the design's transfer; the run now extracts it once more by the High / Low
// split, which builds it. Each ladder built has the table's response shape.
struct realisability_row {
    int N, H;
    std::vector<long double> upper, lower;
    long double c;
    int positive_ladders;
    std::vector<long double> shape;  // |P / E| over its largest value on the grid
};

const realisability_row realisability_rows[] = {
#include "band_ladder_realisability.inc"
};

TEST(IdealSourceBandLadders, BuiltWhereThePassHoldsThem)
{
    const long double grid[] = {0.2L, 0.45L, 0.7L, 0.85L, 0.95L, 1.0L, 1.05L, 1.2L, 1.4L, 2.2L, 5.0L};
    for (const realisability_row& r : realisability_rows) {
        SCOPED_TRACE(testing::Message() << r.N << "/" << r.H << " upper " << r.upper.size() << " lower "
                                        << r.lower.size() << " at " << static_cast<double>(r.upper[0]));
        ASSERT_GT(r.positive_ladders, 0);
        ASSERT_EQ(r.shape.size(), std::size(grid));
        const high_low_case h{"table", r.N, r.H, r.upper, r.lower, r.c, 2, false, false, true};
        grid_run g;
        ASSERT_NO_FATAL_FAILURE(high_low_design(h));
        cutfr = static_cast<double>(band_centre);
        synthesize(zs, g.k);
        ASSERT_EQ(synthesis_ok, 1);
        EXPECT_TRUE(g.notices.notices.empty());
        circuit a = normalised(g.k.ladder());
        EXPECT_EQ(calvera::testing::first_non_positive_element(a), 0);
        if (a.ori[1] == circuit::shunt) a.src = 'I';
        long double got[std::size(grid)];
        long double top = 0;
        for (std::size_t k = 0; k < std::size(grid); ++k) {
            got[k] = abs(a.transfer_at(band_centre * grid[k]));
            top = std::max(top, got[k]);
        }
        const long double tol = std::ldexp(eps, 3 * (r.N + r.H) + 12);
        for (std::size_t k = 0; k < std::size(grid); ++k)
            EXPECT_LE(std::fabs(got[k] / top - r.shape[k]), tol) << static_cast<double>(grid[k]);
    }
}

}  // namespace

namespace {

// The refusal of a design no ladder here realises: one notice with the first line given ("Unable
// to Compute Desired Filter" unless the run names its reason), no ladder, the orders put back.
void expect_refused_unable(grid_run& r, int N, int H, const char* line1 = "Unable to Compute Desired Filter")
{
    EXPECT_EQ(synthesis_ok, 0);
    ASSERT_EQ(r.notices.notices.size(), 1u);
    EXPECT_EQ(r.notices.notices[0].line1, std::string(line1));
    EXPECT_EQ(r.k.ladder().val, 0);
    EXPECT_EQ(norder, N);
    EXPECT_EQ(norderhi, H);
}

void fill_high_low2(param& p)
{
    fill_high_low(p);
    p.lapasshilo2 = 1;
}

// "Hi/Lo 2" with transmission zeros. Of an even order between equal terminations, or from an
// ideal source, the ladder is extracted from Z(s) by the High / Low split and handed over as
// such: between terminations the ladder and its dual reproduce |P / E| with a resonator tuned to
// each zero in its half (as expect_high_low_ladder checks), from an ideal source the transfer
// has the shape of |P / E|. Of an odd order (and between unequal terminations) the form takes
// its ladder from (1 + rho) / (1 - rho), rho the reflection coefficient with one reflection zero
// moved across the axis (the minimum-inductor form); for the odd designs here the expansion gives
// no ladder that returns that function (between terminations: the notice says so, with the
// element that comes out negative) or that places every zero (from an ideal source), and they
// are refused with the orders put back.
TEST(HiLo2ZeroLadder, EvenOrdersAreBuiltOddOrdersRefused)
{
    struct hilo2_case {
        high_low_case h;
        bool built;
        const char* refusal = "Unable to Compute Desired Filter";
    };
    const char* const odd_no_ladder = "Odd Order Hi/Lo 2 Gives No Ladder of This Design";
    const hilo2_case cases[] = {
        {{"UpperZero4_2", 4, 2, {1.8L}, {}, 0.2L}, true},
        {{"Automatic4_4", 4, 4, {1.6L}, {0.55L}, 0.2L, 2, false}, true},
        {{"EllipticUpperZero4_2", 4, 2, {1.8L}, {}, 0.2L, 6, false}, true},
        {{"EllipticBothSides6_4", 6, 4, {1.5L, 2.2L}, {0.6L}, 0.1L, 6, false}, true},
        // Equal orders of the types with zeros of their own: the form the main window offers.
        {{"EllipticBothSides6_6", 6, 6, {1.3L, 1.9L}, {0.6L, 0.35L}, 0.2L, 6, false}, true},
        {{"EllipticBothSides4_4", 4, 4, {1.6L}, {0.55L}, 0.2L, 6, false}, true},
        {{"UpperZero4_2_IdealSource", 4, 2, {1.8L}, {}, 0.2L, 2, true, true, true}, true},
        {{"EllipticUpperZero4_2_IdealSource", 4, 2, {1.8L}, {}, 0.2L, 6, false, true, true}, true},
        {{"UpperZero3_3", 3, 3, {1.8L}, {}, 0.2L}, false, odd_no_ladder},
        {{"BothSides5_3", 5, 3, {1.6L, 2.5L}, {0.5L}, 0.2L}, false, odd_no_ladder},
        {{"Automatic5_5_IdealSource", 5, 5, {1.6L, 2.5L}, {0.5L, 0.3L}, 0.2L, 2, false, true, true}, false},
    };
    for (const hilo2_case& c : cases) {
        const high_low_case& h = c.h;
        SCOPED_TRACE(h.name);
        grid_run r;
        ASSERT_NO_FATAL_FAILURE(high_low_design(h));
        gs.param.lapasshilo2 = 1;
        main_controls.fill_param_from_main = &fill_high_low2;
        cutfr = static_cast<double>(band_centre);
        synthesize(zs, r.k);
        if (!c.built) {
            expect_refused_unable(r, h.N, h.H, c.refusal);
            continue;
        }
        for (const auto& m : r.notices.notices) ADD_FAILURE() << m.title << " / " << m.line1 << " / " << m.line2;
        ASSERT_EQ(synthesis_ok, 1);
        if (!h.ideal) {
            expect_high_low_ladder(h, r.k.ladder());
            ASSERT_EQ(r.k.dual().val, 1);
            SCOPED_TRACE("dual");
            expect_high_low_ladder(h, r.k.dual());
            continue;
        }
        circuit a = normalised(r.k.ladder());
        if (a.ori[1] == circuit::shunt) a.src = 'I';
        const band_polys f = high_low_functions(h);
        const long double tol = std::ldexp(eps, 3 * (h.N + h.H) + 12);
        const long double centre = abs(a.transfer_at(band_centre));
        for (long double w : {0.1L, 0.5L, 0.8L, 1.3L, 2.0L, 6.0L}) {
            const long double want = high_low_gain(f, w) / high_low_gain(f, 1);
            EXPECT_LE(std::fabs(abs(a.transfer_at(band_centre * w)) / centre - want), tol) << static_cast<double>(w);
        }
        for (long double z : h.upper) EXPECT_LE(abs(a.transfer_at(band_centre * z)) / centre, tol);
    }
}

}  // namespace
namespace {

// "High / Low Pass" with an off-axis zero (a quadruplet +-s +-jw, entered as s + jw) from an
// ideal source: the zero takes the section of a one-sided design in the half of its side, the
// low-pass half above the band and the high-pass half below it (extracted in 1/s, so the section
// is taken at 1/z). P = c s^a (s^2 - q^2)(s^2 - conj q^2) with a = H (a zero above the band) or
// H - 4 (below it), E the Hurwitz factor of P P* + F F*. A ladder delivered has the shape of
// |P / E|, vanishes at both s + jw and -s + jw, and takes in the power its load takes; with
// automatic positions (none, or the add-zeros dialog's) the positions are searched. Refused, with
// one notice and no ladder: a given position whose section gives no ladder, orders 6/4 with the
// zero below the band (P keeps no zero at the origin, and no position gives a ladder), and every
// design between terminations (Z(s) is no reactance function there, and the section's pole set
// +-s +-jw is a reactance function's).
struct split_quad_case {
    const char* name;
    int N, H;
    complexl q;
    bool lower;  // the zero lies below the band
    int seq;     // its position: 0 none, -1 the dialog's, else the sequence number
    bool ideal;
    bool built;
};

band_polys split_quad_functions(const split_quad_case& c)
{
    zero_case z{"q", 0, {}, 0.2L};
    z.quads = {c.q};
    const polyl quad = numerator_p(z);
    const int a = c.H - (c.lower ? 4 : 0);
    polyl p(quad.or + a);
    for (int k = 0; k <= quad.or; ++k) p.co[k + a] = quad.co[k];
    return band_pass_functions(p, c.N + c.H);
}

void split_quad_design(const split_quad_case& c, const band_polys& f)
{
    set_band_design(f, c.N, c.H, {}, 2);
    if (::testing::Test::HasFatalFailure()) return;
    gprzero.clear();
    gprzero.or = 1;
    gprzero.root[1] = c.q;
    if (c.seq > 0) gprzero.iseq[1] = c.seq;
    if (c.seq < 0) {
        zero_sequence_inputs in;
        in.N = c.N;
        in.H = c.H;
        in.itype = 2;
        in.asym = in.pashilo = true;
        in.rs = in.rl = in.rg_lumped = in.rl_lumped = load;
        std::vector<zero_list_entry> e(1);
        e.push_back({c.q.re, c.q.im});
        const std::vector<int> p = automatic_zero_sequence(in, e);
        if (p.size() > 1) gprzero.iseq[1] = p[1];
    }
    gprzero.val = 1;
    if (c.ideal) {
        rgvalue = 0;
        gs.param.prg = 0;
    }
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    gs.param.norderhi = c.H;
    gs.param.bpass = 1;
    gs.param.lapasshilo = 1;
    ro.val = 0;
    main_controls.fill_param_from_main = &fill_high_low;
}

TEST(HighLowQuadrupletLadder, EveryLadderDeliveredIsTheDesign)
{
    const complexl up(0.3L, 1.6L), low(0.15L, 0.6L);
    const split_quad_case cases[] = {
        {"5/3 above", 5, 3, up, false, 0, true, true},
        {"5/3 above, dialog", 5, 3, up, false, -1, true, true},
        {"5/3 above, position 3", 5, 3, up, false, 3, true, true},
        {"5/3 above, position 1", 5, 3, up, false, 1, true, false},
        {"6/2 above", 6, 2, up, false, 0, true, true},
        {"4/4 above", 4, 4, up, false, 0, true, true},
        {"7/3 above", 7, 3, complexl(0.4L, 1.4L), false, 0, true, true},
        {"5/5 below", 5, 5, low, true, 0, true, true},
        {"6/4 below, no zero at the origin", 6, 4, complexl(0.1L, 0.6L), true, 0, true, false},
        {"5/3 above, terminated", 5, 3, up, false, 0, false, false},
        {"5/5 below, terminated", 5, 5, low, true, 0, false, false},
    };
    for (const split_quad_case& c : cases) {
        SCOPED_TRACE(c.name);
        grid_run r;
        const band_polys f = split_quad_functions(c);
        ASSERT_NO_FATAL_FAILURE(split_quad_design(c, f));
        cutfr = static_cast<double>(band_centre);
        synthesize(zs, r.k);
        if (!c.built) {
            expect_refused_unable(r, c.N, c.H);
            continue;
        }
        for (const auto& m : r.notices.notices) ADD_FAILURE() << m.title << " / " << m.line1 << " / " << m.line2;
        ASSERT_EQ(synthesis_ok, 1);
        int sections = 0;
        for (int i = 1; i <= r.k.ladder().nele; ++i)
            if (r.k.ladder().typ[i] == circuit::compound && r.k.ladder().ltank2[i]) ++sections;
        EXPECT_EQ(sections, 1);
        circuit a = normalised(r.k.ladder());
        if (a.ori[1] == circuit::shunt) a.src = 'I';
        auto want = [&](long double w) {
            const cld s(0, w);
            return std::abs(transfer_test::value_of(ratio_of(f.p), s) / transfer_test::value_of(ratio_of(f.e), s));
        };
        const long double level = abs(a.transfer_at(band_centre)) / want(1);
        ASSERT_GT(level, 0.0L);
        const long double tol = std::ldexp(eps, 3 * (c.N + c.H) + 12);
        for (long double w : {0.1L, 0.3L, 0.5L, 0.8L, 0.95L, 1.0L, 1.05L, 1.3L, 2.0L, 6.0L}) {
            SCOPED_TRACE(static_cast<double>(w));
            EXPECT_LE(std::fabs(abs(a.transfer_at(band_centre * w)) / level - want(w)), tol * std::max(want(w), 1e-3L));
            EXPECT_LE(std::fabs(power_balance(a, band_centre * w, true)), tol);
        }
        for (const complexl& z : {c.q, complexl(-c.q.re, c.q.im)})
            EXPECT_LE(abs(transfer_at_complex(a, z * band_centre)) / level, tol)
                << "zero at " << static_cast<double>(z.re) << " " << static_cast<double>(z.im);
    }
}

}  // namespace
namespace {

// The netlist of ladders whose sections carry a second tank (one-sided quadruplet ladders and
// the "High / Low Pass" split with a quadruplet), run by ngspice as written (only its transient
// cards left out) in one process: the load voltage the simulator finds is the program's
// analysis of the ladder within 1e-3 dB over the band and its skirts. Written without the second
// tanks, these netlists miss by tens of dB.
circuit second_tank_ladder(const char* name)
{
    grid_run r;
    circuit out;
    for (const zero_case& z : quadruplet_cases) {
        if (std::string(z.name) != name) continue;
        zero_design(z);
        synthesize(zs, r.k);
        EXPECT_EQ(synthesis_ok, 1) << name;
        out = normalised(r.k.ladder());
        if (z.ideal_source && out.ori[1] == circuit::shunt) out.src = 'I';
        return out;
    }
    const split_quad_case c{"5/3 above, dialog", 5, 3, complexl(0.3L, 1.6L), false, -1, true, true};
    const band_polys f = split_quad_functions(c);
    split_quad_design(c, f);
    cutfr = static_cast<double>(band_centre);
    synthesize(zs, r.k);
    EXPECT_EQ(synthesis_ok, 1) << name;
    out = normalised(r.k.ladder());
    if (out.ori[1] == circuit::shunt) out.src = 'I';
    return out;
}

TEST(SecondTankNetlist, NgspiceAgreesWithTheAnalysis)
{
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    const char* const names[] = {"Order6_SeriesTermFirst", "Order5_ReciprocalTermFirst",
                                 "Order9_TwoQuadruplets", "High / Low 5/3"};
    std::vector<circuit> ladders;
    std::vector<std::string> decks, vectors;
    for (const char* name : names) {
        circuit c = second_tank_ladder(name);
        ASSERT_FALSE(::testing::Test::HasFailure()) << name;
        int second = 0;
        for (int i = 1; i <= c.nele; ++i) second += c.typ[i] == circuit::compound && c.ltank2[i];
        ASSERT_GE(second, 1) << name;
        c.number_parts();
        const double w0 = c.param.cutfr > 0 ? c.param.cutfr : 1.0;
        netlist_graph_range range;
        range.Minf = 0.2 * w0;
        range.Maxf = 5.0 * w0;
        range.Mint = 0.0;
        range.Maxt = 1.0;
        std::vector<std::string> lines;
        write_netlist_analysis(c, range, lines);
        std::string deck, load;
        const std::string prefix = "R" + std::to_string(c.desig[c.nele + 1]) + " ";
        for (const std::string& l : lines) {
            if (l.rfind(".TRAN", 0) == 0 || l.rfind(".PLOT TRAN", 0) == 0) continue;
            if (l.rfind(prefix, 0) == 0) {
                int a = 0, b = 0;
                if (std::sscanf(l.c_str() + prefix.size(), "%d %d", &a, &b) == 2) {
                    load = "vr(" + std::to_string(a) + ") vi(" + std::to_string(a) + ")";
                    if (b != 0) load += " vr(" + std::to_string(b) + ") vi(" + std::to_string(b) + ")";
                }
            }
            deck += l + "\n";
        }
        ASSERT_FALSE(load.empty()) << deck;
        ladders.push_back(c);
        decks.push_back(deck);
        vectors.push_back(load);
    }
    const calvera::testing::run_batch_result run = calvera::testing::run_batch(decks, vectors);
    for (std::size_t k = 0; k < decks.size(); ++k) {
        SCOPED_TRACE(names[k]);
        const auto& rows = run.runs[k].rows;
        ASSERT_GE(rows.size(), 50u) << run.log << decks[k];
        double worst = 0;
        for (const auto& row : rows) {
            ASSERT_GE(row.size(), 3u);
            const bool two = row.size() >= 5;
            const std::complex<double> v(row[1] - (two ? row[3] : 0.0), row[2] - (two ? row[4] : 0.0));
            const long double want = abs(ladders[k].transfer_at(2.0L * calvera::testing::pi * row[0]));
            if (want < 1e-6L) continue;  // a notch: its depth is not the point here
            worst = std::max(worst, std::fabs(20.0 * std::log10(std::abs(v) / static_cast<double>(want))));
        }
        std::printf("%s: %zu points, worst %.3g dB\n", names[k], rows.size(), worst);
        EXPECT_LE(worst, 1e-3) << decks[k];
    }
}

// The same ladders exported into the recording host: the host schematic's netlist (the
// document host's, from the elements, wires and equations as drawn) run by ngspice gives the
// program's |G| within 1e-3 dB, and each second tank's two equations hold its values. The
// host drives port 1 with a voltage behind its resistance: the ladder that starts with a shunt
// branch from an ideal source is driven by a current source and is refused with a notice (the
// doubly terminated ladder of the same form stands in for it).
TEST(SecondTankHostExport, NgspiceOfTheSchematicAgreesWithTheAnalysis)
{
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    using namespace calvera::host;
    const calvera::guid host_id = *calvera::parse_guid("{0A0B0C0D-1111-2222-3333-444455550152}");
    const char* const names[] = {"Order6_SeriesTermFirst", "Order5_ReciprocalTermFirst", "Order9_TwoQuadruplets",
                                 "High / Low 5/3", "Doubly_Order6_Position4"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        circuit c = second_tank_ladder(name);
        ASSERT_FALSE(::testing::Test::HasFailure());
        c.number_parts();
        const double w0 = c.param.cutfr > 0 ? c.param.cutfr : 1.0;
        circuit leg2, leg3;
        calvera::host::testing::export_bench bench(host_id);
        const export_result r = export_lumped_to_orvex(c, leg2, leg3, false, {0.2 * w0, 5 * w0, 280, true});
        if (c.src == 'I' && c.rg == 0) {
            EXPECT_EQ(r.kind, export_result_kind::not_exportable);
            EXPECT_EQ(r.line1, "Ideal Current Sources do Not Export to Tavik, Whose Port Is a Voltage Behind a Resistance");
            EXPECT_EQ(r.line2, "Enter a Source Resistance or Export a Series-First Ladder");
            EXPECT_TRUE(bench.host.calls().empty());
            continue;
        }
        ASSERT_EQ(r, export_result::built()) << r.line1;
        const recorded_document doc = bench.host.document();
        ASSERT_EQ(doc.schematics.size(), 1u);
        const recorded_schematic& s = doc.schematics[0];
        const document_findings findings = check_schematic(doc, s);
        EXPECT_TRUE(findings.clean()) << doc.text();
        const std::map<std::string, std::string> eq = schematic_equations(s);
        const auto value = [&](const std::string& n) {
            double v = 0;
            std::vector<std::string> undefined;
            EXPECT_TRUE(eq.count(n) && evaluate_expression(n, eq, v, undefined)) << n << "\n" << doc.text();
            return v;
        };
        int tanks = 0;
        for (int i = 1; i <= c.nele; ++i) {
            if (c.typ[i] != circuit::compound || !c.ltank2[i]) continue;
            ++tanks;
            const std::string k = std::to_string(c.orvex_part_numbers[i]);
            ASSERT_NE(k, "0") << "position " << i;
            EXPECT_LE(std::fabs(value("Lt" + k) - static_cast<double>(c.tl2[i])), 1e-9 * std::fabs(static_cast<double>(c.tl2[i])));
            EXPECT_LE(std::fabs(value("Ct" + k) - static_cast<double>(c.tc2[i])), 1e-9 * std::fabs(static_cast<double>(c.tc2[i])));
        }
        EXPECT_GE(tanks, 1);
        const document_netlist n = write_document_netlist(s);
        ASSERT_TRUE(n.commented.empty()) << n.text;
        ASSERT_EQ(n.port_nodes.size(), 2u) << n.text;
        std::vector<int> nodes;
        for (const auto& [port, node] : n.port_nodes) nodes.push_back(node);
        const calvera::testing::node_simulation sim = calvera::testing::simulate_nodes(n.text, nodes);
        ASSERT_GE(sim.points.size(), 250u) << sim.log << n.text;
        double worst = 0;
        for (const auto& p : sim.points) {
            const long double want = abs(c.transfer_at(2.0L * calvera::testing::pi * p.f));
            if (want < 1e-6L) continue;  // a notch: its depth is not the point here
            worst = std::max(worst, std::fabs(20.0 * std::log10(std::abs(p.v[1]) / static_cast<double>(want))));
        }
        std::printf("%s: %zu points, worst %.3g dB\n", name, sim.points.size(), worst);
        EXPECT_LE(worst, 1e-3) << n.text;
    }
}

}  // namespace
