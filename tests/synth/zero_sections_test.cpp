// The transmission-zero steps of the ladder extraction on small immittances built from known
// elements: each step must give back the elements the immittance was built from, and what
// remains must be the rest of the ladder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "design/design_state.h"
#include "synth/value_window.h"
#include "synth/zero_sections.h"

namespace {

constexpr long double eps = std::numeric_limits<long double>::epsilon();
// The steps find roots and solve small linear systems: a few hundred units of rounding.
constexpr long double tol = 1024 * eps;

poly2l ratio(polyl n, polyl d)
{
    poly2l f;
    f.num = n;
    f.den = d;
    return f;
}

// Impedance L s.
poly2l series_l(long double l)
{
    return ratio(linear_poly(l, 0), constant_poly(1));
}

// Admittance of a series L-C branch: C s / (L C s^2 + 1).
poly2l branch_admittance(long double l, long double c)
{
    return ratio(linear_poly(c, 0), quadratic_poly(l * c, 0, 1));
}

poly2l inverse(poly2l f)
{
    f.invert();
    return f;
}

long double rel(long double got, long double want)
{
    return std::fabs(got - want) / std::fabs(want);
}

class ZeroSections : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = std::make_unique<rootl>(synth_zeros);
        c_ = std::make_unique<circuit>();
        c_->clear();
        c_->nele = 3;
        c_->rg = 1;
        synth_zeros.clear();
    }
    void TearDown() override { synth_zeros = *saved_; }

    void set_zeros(std::vector<complexl> z, std::vector<int> seq = {})
    {
        synth_zeros.clear();
        synth_zeros.or = static_cast<int>(z.size());
        for (std::size_t i = 0; i < z.size(); ++i) {
            synth_zeros.root[i + 1] = z[i];
            synth_zeros.iseq[i + 1] = i < seq.size() ? seq[i] : 0;
        }
        synth_zeros.val = 1;
    }

    circuit& cir() { return *c_; }

    std::unique_ptr<rootl> saved_;
    std::unique_ptr<circuit> c_;
};

// L1 s + 1 / (Y_resonator + 1 / (L3 s + 1)): the resonator (L2, C2) shunts the ladder at
// w = 1 / sqrt(L2 C2).
poly2l three_element_impedance(long double l1, long double l2, long double c2, long double l3)
{
    poly2l rest = series_l(l3);
    rest += 1.0L;
    poly2l y = branch_admittance(l2, c2);
    y += inverse(rest);
    poly2l z = inverse(y);
    z += series_l(l1);
    return z;
}

TEST_F(ZeroSections, SingleZeroGivesBackItsElementAndResonator)
{
    struct tcase {
        const char* name;
        long double rg;  // 0: the exact pole pair; else the remainder's own root
        long double l1, l2, c2, l3;
    };
    const tcase cases[] = {
        {"doubly terminated", 1, 1.0L, 0.5L, 0.5L, 1.2L},
        {"singly terminated", 0, 0.7L, 0.3L, 0.25L, 2.0L},
        {"high zero", 1, 1.1L, 0.05L, 0.2L, 0.9L},
    };
    for (const tcase& t : cases) {
        SCOPED_TRACE(t.name);
        cir().rg = t.rg;
        const long double w = 1 / std::sqrt(t.l2 * t.c2);
        set_zeros({complexl(0, w)});
        poly2l z = three_element_impedance(t.l1, t.l2, t.c2, t.l3);
        int left = 1;
        section_values v;
        ASSERT_TRUE(extract_zero_section(left, z, cir(), 3, 0.2, v));
        EXPECT_EQ(left, 0);
        EXPECT_LE(rel(cir().siz[4], t.l1), tol);
        EXPECT_LE(rel(v.ext[1], t.l2), tol);
        EXPECT_LE(rel(v.ext[2], t.c2), tol);
        // What is left is L3 s + 1.
        for (long double x : {0.3L, 1.0L, 2.5L}) {
            const complexl r = z.evaluate(complexl(0, x));
            EXPECT_LE(std::fabs(r.re - 1), tol);
            EXPECT_LE(std::fabs(r.im - t.l3 * x), tol * t.l3 * x);
        }
    }
}

// A zero below the band of a two-sided band ladder: 1 / (C1 s) + 1 / (Y_resonator + 1 / (L3 s +
// 1)). The element at infinity for the zero is negative (-1 / (C1 w^2)), so with the origin
// allowed the pole at the origin is removed instead: its coefficient 1 / C1, the resonator, and
// L3 s + 1 left. Without the permission, or in a one-sided design, the old step is taken.
TEST_F(ZeroSections, ZeroBelowTheBandTakesThePoleAtTheOrigin)
{
    const long double c1 = 0.8L, l2 = 2.0L, c2 = 2.0L, l3 = 1.3L;
    const long double w = 1 / std::sqrt(l2 * c2);
    auto impedance = [&](int norderhi) {
        poly2l rest = series_l(l3);
        rest += 1.0L;
        poly2l y = branch_admittance(l2, c2);
        y += inverse(rest);
        poly2l z = inverse(y);
        poly2l c;
        c.num.or = 0;
        c.num.co[0] = 1 / c1;
        c.den.or = 1;
        c.den.co[0] = 0;
        c.den.co[1] = 1;
        z += c;
        z.param.norderhi = norderhi;
        z.param.bpass = 1;
        return z;
    };
    {
        set_zeros({complexl(0, w)});
        poly2l z = impedance(3);
        int left = 1;
        section_values v;
        ASSERT_TRUE(extract_zero_section(left, z, cir(), 3, 0.2, v, true));
        EXPECT_TRUE(v.origin_removal);
        EXPECT_LE(rel(cir().siz[4], 1 / c1), tol);
        EXPECT_LE(rel(v.ext[1], l2), tol);
        EXPECT_LE(rel(v.ext[2], c2), tol);
        for (long double x : {0.3L, 1.0L, 2.5L}) {
            const complexl r = z.evaluate(complexl(0, x));
            EXPECT_LE(std::fabs(r.re - 1), tol);
            EXPECT_LE(std::fabs(r.im - l3 * x), tol * l3 * x);
        }
    }
    for (const auto& [norderhi, allowed] : {std::pair{3, false}, std::pair{0, true}}) {
        SCOPED_TRACE(testing::Message() << norderhi << " " << allowed);
        set_zeros({complexl(0, w)});
        poly2l z = impedance(norderhi);
        int left = 1;
        section_values v;
        extract_zero_section(left, z, cir(), 3, 0.2, v, allowed);
        EXPECT_FALSE(v.origin_removal);
        EXPECT_LT(cir().siz[4], 0.0L);
    }
}

TEST_F(ZeroSections, SingleZeroRefusals)
{
    poly2l z = three_element_impedance(1, 0.5L, 0.5L, 1);
    const poly2l before = z;
    section_values v;
    // No zero left: nothing changes.
    int left = 0;
    set_zeros({complexl(0, 2)});
    EXPECT_FALSE(extract_zero_section(left, z, cir(), 3, 0.2, v));
    EXPECT_EQ(z.num.or, before.num.or);
    EXPECT_EQ(z.num.co[0], before.num.co[0]);
    // Every zero numbered, none for this position (position 3 takes the zero numbered 2).
    left = 1;
    set_zeros({complexl(0, 2)}, {4});
    EXPECT_FALSE(extract_zero_section(left, z, cir(), 3, 0.2, v));
    EXPECT_EQ(left, 1);
    // An off-axis zero, in a Butterworth and in an elliptic design: its section is the
    // quadruplet step's, a single resonator cannot realise it.
    for (int type : {2, 6}) {
        z.param.itype = type;
        set_zeros({complexl(0.3L, 2)});
        EXPECT_FALSE(extract_zero_section(left, z, cir(), 3, 0.2, v)) << type;
        EXPECT_EQ(left, 1);
    }
}

// The search for another zero after a negative element passes over off-axis zeros: the
// resonator goes to the next imaginary-axis zero.
TEST_F(ZeroSections, NegativeElementPassesOverOffAxisZeros)
{
    const long double l1 = 0.01L, l2 = 0.5L, c2 = 0.5L;  // the resonator is tuned to 2
    poly2l z = three_element_impedance(l1, l2, c2, 1);
    z.param.itype = 6;
    set_zeros({complexl(0, 2), complexl(0.4L, 1.8L), complexl(0, 1.9L)}, {0, 0, 0});
    int left = 3;
    section_values v;
    ASSERT_TRUE(extract_zero_section(left, z, cir(), 3, 0.2, v));
    EXPECT_EQ(left, 2);
    EXPECT_EQ(synth_zeros.root[3].im, 2);
    EXPECT_EQ(synth_zeros.root[2].re, 0.4L);
    EXPECT_LE(rel(v.ext[1], l2), tol / l1);
    EXPECT_LE(rel(v.ext[2], c2), tol / l1);
}

// The zero numbered for the position is brought into the pending slot and realised.
TEST_F(ZeroSections, SequenceNumberChoosesTheZero)
{
    const long double l2 = 0.5L, c2 = 0.5L;  // tuned to 2
    poly2l z = three_element_impedance(1, l2, c2, 1);
    set_zeros({complexl(0, 2), complexl(0, 5)}, {2, 1});
    int left = 2;
    section_values v;
    ASSERT_TRUE(extract_zero_section(left, z, cir(), 3, 0.2, v));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(synth_zeros.root[2].im, 2);
    EXPECT_EQ(synth_zeros.iseq[2], 2);
    EXPECT_EQ(synth_zeros.root[1].im, 5);
    EXPECT_LE(rel(v.ext[1], l2), tol);
}

// A negative element for the zero due makes the step try the zeros below it; Butterworth and
// Chebyshev I designs do so only with "Auto Sequence".
TEST_F(ZeroSections, NegativeElementTriesTheNextZero)
{
    struct tcase {
        const char* name;
        int itype;
        bool reorders;
    };
    const tcase cases[] = {{"elliptic", 6, true}, {"Butterworth without Auto Sequence", 2, false}};
    for (const tcase& t : cases) {
        SCOPED_TRACE(t.name);
        const long double l1 = 0.01L, l2 = 0.5L, c2 = 0.5L;  // the resonator is tuned to 2
        poly2l z = three_element_impedance(l1, l2, c2, 1);
        z.param.itype = t.itype;
        // Just below the zero the element would be negative.
        set_zeros({complexl(0, 2), complexl(0, 1.9L)}, {0, 0});
        int left = 2;
        section_values v;
        ASSERT_TRUE(extract_zero_section(left, z, cir(), 3, 0.2, v));
        EXPECT_EQ(left, 1);
        if (t.reorders) {
            EXPECT_EQ(synth_zeros.root[2].im, 2);
            EXPECT_EQ(synth_zeros.root[1].im, 1.9L);
            EXPECT_LE(rel(cir().siz[4], l1), tol / l1);
            EXPECT_LE(rel(v.ext[1], l2), tol / l1);
            EXPECT_LE(rel(v.ext[2], c2), tol / l1);
        } else {
            EXPECT_EQ(synth_zeros.root[2].im, 1.9L);
            EXPECT_LT(cir().siz[4], 0);
        }
    }
}

// Series L and C, then two shunt resonators at wa < 1 < wb, then a capacitor s.
poly2l pair_impedance(long double l, long double c, long double la, long double ca, long double lb,
                      long double cb)
{
    poly2l y = branch_admittance(la, ca);
    y += branch_admittance(lb, cb);
    y += ratio(linear_poly(1, 0), constant_poly(1));
    poly2l z = inverse(y);
    z += ratio(quadratic_poly(l * c, 0, 1), linear_poly(c, 0));
    return z;
}

TEST_F(ZeroSections, ZeroPairGivesBackSeriesPairAndBothResonators)
{
    const long double l = 0.8L, c = 1.5L;
    const long double la = 2.0L, ca = 2.0L;    // 0.5
    const long double lb = 0.25L, cb = 1.0L;   // 2
    for (long double rg : {0.0L, 1.0L}) {
        SCOPED_TRACE(static_cast<double>(rg));
        cir().rg = rg;
        poly2l z = pair_impedance(l, c, la, ca, lb, cb);
        set_zeros({complexl(0, 0.5L), complexl(0, 2)});
        int left = 2, quads = 0;
        section_values v;
        ASSERT_TRUE(extract_zero_pair_section(left, quads, z, cir(), 4, false, v));
        EXPECT_EQ(left, 0);
        EXPECT_LE(rel(cir().siz[4], c), tol);
        EXPECT_LE(rel(cir().siz[5], l), tol);
        // The values of the slots were exchanged: wa = 0.5 is the first zero, wb = 2 the second;
        // ext 1, 2 belong to the second zero, ext 3, 4 to the first.
        EXPECT_LE(rel(v.ext[1], lb), tol);
        EXPECT_LE(rel(v.ext[2], cb), tol);
        EXPECT_LE(rel(v.ext[3], la), tol);
        EXPECT_LE(rel(v.ext[4], ca), tol);
        // The rest is the capacitor's impedance 1 / s.
        const complexl r = z.evaluate(complexl(0, 1.3L));
        EXPECT_LE(std::fabs(r.im + 1 / 1.3L), tol);
    }
}

TEST_F(ZeroSections, ZeroPairNeedsTwoZerosOnOppositeSides)
{
    section_values v;
    struct tcase {
        const char* name;
        std::vector<complexl> zeros;
        bool ok;
        int left_after;
    };
    const tcase cases[] = {
        {"one zero", {complexl(0, 2)}, false, 1},
        {"same side", {complexl(0, 0.5L), complexl(0, 0.8L)}, false, 2},
        {"lower slot above 1 exchanged in", {complexl(0, 2), complexl(0, 0.5L), complexl(0, 0.8L)}, true, 1},
        {"real zero and no axis zero below", {complexl(0.7L, 0), complexl(3, 0)}, false, 2},
    };
    for (const tcase& t : cases) {
        SCOPED_TRACE(t.name);
        poly2l z = pair_impedance(0.8L, 1.5L, 2, 2, 0.25L, 1);
        set_zeros(t.zeros);
        int left = static_cast<int>(t.zeros.size()), quads = 0;
        EXPECT_EQ(extract_zero_pair_section(left, quads, z, cir(), 4, false, v), t.ok);
        EXPECT_EQ(left, t.left_after);
    }
}

// 1/(a1 s) + e1 s + a tank (e3, e4) in series; with e3 = e4 = -1 and a1 = e1 = 1 its zeros are
// the quadruplet +-0.5 +-j sqrt(3)/2.
poly2l quad_section_admittance(long double a1, long double e1, long double e3, long double e4)
{
    poly2l zt = inverse(ratio(linear_poly(a1, 0), constant_poly(1)));
    zt += series_l(e1);
    zt += ratio(linear_poly(1 / e4, 0), quadratic_poly(1, 0, 1 / (e3 * e4)));
    return inverse(zt);
}

TEST_F(ZeroSections, QuadrupletGivesBackItsSection)
{
    const long double l = 0.9L, c = 1.7L;
    poly2l y = quad_section_admittance(1, 1, -1, -1);
    y += ratio(linear_poly(1, 0), constant_poly(1));
    poly2l z = inverse(y);
    z += ratio(quadratic_poly(l * c, 0, 1), linear_poly(c, 0));
    set_zeros({complexl(0.5L, std::sqrt(3.0L) / 2)}, {2});
    int left = 1, quads = 1;
    section_values v;
    ASSERT_TRUE(extract_zero_pair_section(left, quads, z, cir(), 4, false, v));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(quads, 0);
    EXPECT_EQ(synth_zeros.or, 0);
    EXPECT_EQ(v.quad_position, 4);
    EXPECT_LE(rel(cir().siz[4], c), tol);
    EXPECT_LE(rel(cir().siz[5], l), tol);
    EXPECT_LE(rel(v.ext[1], 1), tol);   // a1
    EXPECT_LE(rel(v.ext[2], 1), tol);   // e1
    EXPECT_LE(rel(v.ext[3], -1), tol);  // e4
    EXPECT_LE(rel(v.ext[4], -1), tol);  // e3
}

TEST_F(ZeroSections, QuadrupletRefusals)
{
    section_values v;
    poly2l z = pair_impedance(0.8L, 1.5L, 2, 2, 0.25L, 1);
    for (complexl zero : {complexl(0, 2), complexl(2, 0)}) {
        set_zeros({zero});
        int left = 1, quads = 1;
        EXPECT_FALSE(extract_quadruplet_section(left, quads, z, cir(), 4, false, v));
        EXPECT_EQ(left, 1);
        EXPECT_EQ(quads, 1);
        EXPECT_EQ(v.quad_position, 0);
    }
    // The hand-over happens only at the position the zero's sequence number names.
    set_zeros({complexl(0.5L, 0.8L)}, {5});
    int left = 1, quads = 1;
    EXPECT_FALSE(extract_zero_pair_section(left, quads, z, cir(), 4, false, v));
    EXPECT_EQ(synth_zeros.or, 1);
}

// The removal of a realised off-axis zero keeps the order of the others.
TEST_F(ZeroSections, RealisedQuadrupletLeavesTheList)
{
    const long double l = 0.9L, c = 1.7L;
    poly2l y = quad_section_admittance(1, 1, -1, -1);
    y += ratio(linear_poly(1, 0), constant_poly(1));
    poly2l z = inverse(y);
    z += ratio(quadratic_poly(l * c, 0, 1), linear_poly(c, 0));
    set_zeros({complexl(0, 3), complexl(0, 0.4L), complexl(0.5L, std::sqrt(3.0L) / 2)}, {0, 0, 2});
    int left = 3, quads = 1;
    section_values v;
    ASSERT_TRUE(extract_zero_pair_section(left, quads, z, cir(), 4, false, v));
    EXPECT_EQ(synth_zeros.or, 2);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(synth_zeros.root[1].im, 3);
    EXPECT_EQ(synth_zeros.root[2].im, 0.4L);
}

// The polynomial with these coefficients, constant term first.
polyl coefficients(std::vector<long double> co)
{
    polyl p(static_cast<int>(co.size()) - 1);
    for (std::size_t k = 0; k < co.size(); ++k) p.co[k] = co[k];
    return p;
}

// Two rational functions equal at frequencies on the axis and off it.
void expect_same_function(const poly2l& got, const poly2l& want)
{
    for (complexl s : {complexl(0, 0.3L), complexl(0, 1.7L), complexl(0.4L, 0.9L), complexl(2.0L, 0)}) {
        const complexl a = got.evaluate(s);
        const complexl b = want.evaluate(s);
        EXPECT_LE(abs(a - b), 64 * eps * abs(b)) << static_cast<double>(s.re) << " "
                                                  << static_cast<double>(s.im);
    }
}

// The lossless two-port behind a doubly terminated impedance: a ladder closed by 1 ohm at its
// far end has the input impedance Z = (m1 + n1) / (m2 + n2); its reactance function is the
// same ladder with the far end open (shunt element there: z11 = m1 / n2) or shorted (series
// element there: n1 / m2).
TEST(TwoPortFunction, LadderWithItsFarEndOpenOrShorted)
{
    // Order 3: L1 = 1 at the far end, C2 = 2, L3 = 1 at the load end; shorted far end.
    const poly2l z3 = ratio(coefficients({1, 2, 2, 2}), coefficients({1, 2, 2}));
    const poly2l x3 = ratio(coefficients({0, 2, 0, 2}), coefficients({1, 0, 2}));
    expect_same_function(lossless_two_port_function(z3), x3);
    // Order 2: C1 = 0.5 at the far end, L2 = 3 at the load end; open far end: 3 s + 1 / (0.5 s).
    const poly2l z2 = ratio(coefficients({1, 3, 1.5L}), coefficients({1, 0.5L}));
    const poly2l x2 = ratio(coefficients({1, 0, 1.5L}), coefficients({0, 0.5L}));
    expect_same_function(lossless_two_port_function(z2), x2);
    // Equal orders (no pole of Z at infinity): the numerator's part of its own parity over the
    // denominator's other part, one order lower.
    const poly2l z = ratio(coefficients({2, 3, 1}), coefficients({1, 5, 4}));
    const poly2l x = lossless_two_port_function(z);
    EXPECT_EQ(x.num.or, 2);
    EXPECT_EQ(x.den.or, 1);
    expect_same_function(x, ratio(coefficients({2, 0, 1}), coefficients({0, 5})));
}

// The impedance the closing check reads: an extracted prototype ladder seen from its load end,
// its far end closed by a resistor; plain elements and compound elements with a second tank, in
// both orientations.
TEST(TwoPortFunction, PrototypeLadderImpedance)
{
    auto c = std::make_unique<circuit>();
    c->clear();
    c->nele = 3;
    // Position 1: series inductor 1; 2: shunt compound (tl 0.5 + tc 2, with tl2 0.3 || tc2 4);
    // 3: series compound (tl 0.7 || tc 1.5, with tl2 0.2 + tc2 0.9).
    c->typ[1] = circuit::inductor, c->ori[1] = circuit::series, c->siz[1] = 1;
    c->typ[2] = circuit::compound, c->ori[2] = circuit::shunt;
    c->tl[2] = 0.5L, c->tc[2] = 2, c->tl2[2] = 0.3L, c->tc2[2] = 4, c->ltank2[2] = 1;
    c->typ[3] = circuit::compound, c->ori[3] = circuit::series;
    c->tl[3] = 0.7L, c->tc[3] = 1.5L, c->tl2[3] = 0.2L, c->tc2[3] = 0.9L, c->ltank2[3] = 1;
    c->nores = 1;
    c->src = 'V';
    c->rg = 2;
    c->rl = 1;
    const complexl s(0.0L, 1.3L);
    auto par = [](complexl a, complexl b) { return a * b / (a + b); };
    const complexl one(1, 0);
    complexl want = complexl(2, 0) + s;
    want = par(want, s * 0.5L + one / (s * 2.0L) + par(s * 0.3L, one / (s * 4.0L)));
    want += par(par(s * 0.7L, one / (s * 1.5L)), s * 0.2L + one / (s * 0.9L));
    const complexl got = c->output_impedance_at(s.im);
    EXPECT_LE(abs(got - want), 64 * eps * abs(want)) << got.re << " " << got.im;
}

// The closing check: the order-3 ladder closes to its own Z(s) with the far end Z(0), and not
// to the impedance of a ladder one element of which differs by one part in 10^5.
TEST(TwoPortFunction, LadderClosesToItsImpedance)
{
    auto c = std::make_unique<circuit>();
    c->clear();
    c->nele = 3;
    c->typ[1] = circuit::inductor, c->ori[1] = circuit::series, c->siz[1] = 1;
    c->typ[2] = circuit::capacitor, c->ori[2] = circuit::shunt, c->siz[2] = 2;
    c->typ[3] = circuit::inductor, c->ori[3] = circuit::series, c->siz[3] = 1;
    const poly2l z = ratio(coefficients({1, 2, 2, 2}), coefficients({1, 2, 2}));
    EXPECT_TRUE(ladder_closes_to(*c, z));
    c->siz[2] = 2.00002L;
    EXPECT_FALSE(ladder_closes_to(*c, z));
    // A zero value closes nothing either.
    c->siz[2] = 0;
    EXPECT_FALSE(ladder_closes_to(*c, z));
    c->siz[2] = 2;
    // An impedance without a resistive far end (a reactance function) closes nothing.
    EXPECT_FALSE(ladder_closes_to(*c, ratio(coefficients({0, 2, 0, 2}), coefficients({1, 0, 2}))));
}

// ---- value spread and window ----------------------------------------------------------------

TEST(ValueWindow, SpreadSpansOneAndCountsTankValues)
{
    auto c = std::make_unique<circuit>();
    c->clear();
    c->nele = 3;
    c->typ[1] = circuit::capacitor;
    c->siz[1] = 0.5L;
    c->typ[2] = circuit::compound;
    c->tl[2] = 0.1L;
    c->tc[2] = 1.0L;
    c->typ[3] = circuit::inductor;
    c->siz[3] = 2.0L;
    bool out = false;
    EXPECT_NEAR(ladder_value_spread(*c, 0.2, 5, out), std::log(2.0) - std::log(0.1), 1e-15);
    // One tank value below the floor counts (the extraction's own flag needs both).
    EXPECT_TRUE(out);
    c->tl[2] = 0.3L;
    EXPECT_NEAR(ladder_value_spread(*c, 0.2, 5, out), std::log(2.0) - std::log(0.3), 1e-15);
    EXPECT_FALSE(out);
    // All values above 1: the spread still starts at 1.
    c->siz[1] = 1.5L;
    c->tl[2] = c->tc[2] = 1.2L;
    EXPECT_NEAR(ladder_value_spread(*c, 0.2, 5, out), std::log(2.0), 1e-15);
    c->siz[1] = -0.5L;
    EXPECT_EQ(ladder_value_spread(*c, 0.2, 5, out), 1e9);
    EXPECT_TRUE(out);
}

TEST(ValueWindow, ThreeWideningsThenNone)
{
    value_window w;
    const double want[][2] = {{0.1, 10}, {0.05, 20}, {0, 1e9}};
    for (const auto& x : want) {
        ASSERT_TRUE(widen_value_window(w));
        EXPECT_EQ(w.floor, x[0]);
        EXPECT_EQ(w.ceiling, x[1]);
    }
    EXPECT_FALSE(widen_value_window(w));
    EXPECT_EQ(w.retry_count, 3);
    value_window off{0, 1e9, 1000};
    EXPECT_FALSE(widen_value_window(off));
}

}  // namespace
