// Cascade sections from roots and rational functions, section pairing, the parallel form, the
// cascade matched to a reference form, and common-root cancellation.

#include "numeric/sections.h"

#include "numeric/root_finder.h"
#include "numeric/tolerance.h"
#include "poly_helpers.h"
#include "rational_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using numeric_test::eps;
using numeric_test::relatively_near;
using poly_test::is_poly;
using poly_test::make;
using poly_test::ratio;

// A sectioned form is about 400 KB: the tests keep theirs on the heap.
std::unique_ptr<polyml> new_form()
{
    return std::make_unique<polyml>();
}

rootl set_of(std::initializer_list<complexl> values)
{
    rootl r;
    r.append_roots(values);
    return r;
}

// The cascade (or parallel form) agrees with f at a few points off the axes and on them.
::testing::AssertionResult represents(const polyml& m, const poly2l& f, long double k = 4096)
{
    for (const complexl s : {complexl(0.3L, 0.7L), complexl(-0.2L, 1.9L), complexl(2.5L, -0.4L),
                             complexl(0, 1.3L), complexl(1.5L, 0)}) {
        const complexl a = m.evaluate(s);
        const complexl b = f.evaluate(s);
        if (abs(a - b) > k * eps * (abs(b) > 1 ? abs(b) : 1))
            return ::testing::AssertionFailure()
                   << "at (" << static_cast<double>(s.re) << ", " << static_cast<double>(s.im)
                   << "): (" << static_cast<double>(a.re) << ", " << static_cast<double>(a.im)
                   << ") vs (" << static_cast<double>(b.re) << ", " << static_cast<double>(b.im)
                   << ")";
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------------
// Cascade from roots

TEST(Cascade, SecondOrderLowPass)
{
    auto m = new_form();
    const poly2l f = ratio({1}, {1, sqrtl(2.0L), 1});
    m->from_rational(f);
    ASSERT_EQ(m->npol, 1);
    EXPECT_TRUE(is_poly(m->section[1].num, {1}));
    ASSERT_EQ(m->section[1].den.or, 2);
    EXPECT_TRUE(relatively_near(m->section[1].den.co[1], sqrtl(2.0L), 8));
    EXPECT_TRUE(relatively_near(m->section[1].den.co[0], 1.0L, 8));
    EXPECT_TRUE(relatively_near(m->k, 1.0L, 16));
    EXPECT_TRUE(relatively_near(m->wo[1], 1.0L, 8));
    EXPECT_TRUE(relatively_near(m->Q[1], 1.0L / sqrtl(2.0L), 16));
    EXPECT_EQ(m->Qn[1], 0.0L);
    EXPECT_EQ(m->repr, 0);
    EXPECT_EQ(m->val, 1);
    EXPECT_EQ(m->sumvsprod, 0);
    EXPECT_TRUE(represents(*m, f));
}

TEST(Cascade, ZeroAtTheOriginCancelsAPoleAtTheOrigin)
{
    auto m = new_form();
    const poly2l f = ratio({0, 1}, {0, 1, 1});  // s/(s(s + 1))
    m->from_rational(f);
    ASSERT_EQ(m->npol, 1);
    EXPECT_TRUE(is_poly(m->section[1].num, {1}));
    EXPECT_TRUE(is_poly(m->section[1].den, {1, 1}));
    EXPECT_TRUE(relatively_near(m->k, 1.0L, 8));
    EXPECT_TRUE(m->section[0].num.co[0] == m->k);
}

TEST(Cascade, ConjugatePartnerIsMovedNextToItsZero)
{
    auto m = new_form();
    rootl zeros = set_of({complexl(1, 2), complexl(3, 0), complexl(1, -2)});
    rootl poles = set_of({complexl(-1, 0), complexl(-2, 0), complexl(-3, 0)});
    const poly2l f(polyl(set_of({complexl(1, 2), complexl(1, -2), complexl(3, 0)})),
                   polyl(poles));
    m->from_roots(zeros, poles, f);
    EXPECT_TRUE(zeros.root[1] == complexl(1, 2));
    EXPECT_TRUE(zeros.root[2] == complexl(1, -2));
    EXPECT_TRUE(zeros.root[3] == complexl(3, 0));
    bool quadratic = false, linear = false;
    for (int i = 1; i <= m->npol; ++i) {
        quadratic = quadratic || m->section[i].num == make<polysl>({5, -2, 1});
        linear = linear || m->section[i].num == make<polysl>({-3, 1});
    }
    EXPECT_TRUE(quadratic);
    EXPECT_TRUE(linear);
    EXPECT_TRUE(represents(*m, f));
}

TEST(Cascade, PartnerSearchWindow)
{
    auto m = new_form();
    rootl zeros = set_of({complexl(1, 1), complexl(5, 0), complexl(1, -1.0001L)});
    rootl poles = set_of({complexl(-1, 0), complexl(-2, 0), complexl(-3, 0)});
    m->from_roots(zeros, poles, ratio({1}, {1}));
    EXPECT_TRUE(zeros.root[2].re == 1.0L);
    EXPECT_TRUE(relatively_near(zeros.root[1].im, 1.00005L, 4));
    EXPECT_TRUE(zeros.root[2].im == -zeros.root[1].im);
    EXPECT_TRUE(zeros.root[3] == complexl(5, 0));

    rootl far = set_of({complexl(1, 1), complexl(5, 0), complexl(1, -1.001L)});
    rootl poles2 = set_of({complexl(-1, 0), complexl(-2, 0), complexl(-3, 0)});
    m->from_roots(far, poles2, ratio({1}, {1}));
    EXPECT_TRUE(far.root[2] == complexl(5, 0));
    EXPECT_TRUE(far.root[3] == complexl(1, -1.001L));
}

struct RepeatCase {
    long double second;
    int repr;
};

class RepeatedPoles : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedPoles, CoincidenceWithinRelativeTenToTheMinusFive)
{
    auto m = new_form();
    rootl zeros;
    rootl poles = set_of({complexl(-1, 0), complexl(GetParam().second, 0)});
    m->from_roots(zeros, poles, ratio({1}, {1}));
    EXPECT_EQ(m->repr, GetParam().repr);
}

INSTANTIATE_TEST_SUITE_P(Poles, RepeatedPoles,
                         ::testing::Values(RepeatCase{-1.0L, 1}, RepeatCase{-1.00002L, 1},
                                           RepeatCase{-1.0001L, 0}),
                         [](const auto& info) { return "repr_" + std::to_string(info.index); });

TEST(Cascade, MirrorZeroShareTheSectionOfItsPole)
{
    auto m = new_form();
    const poly2l f = ratio({-4, 0, 1}, {4, 6, 4, 1});  // (s - 2)(s + 2) / ((s + 2)(s^2 + 2s + 2))
    rootl zeros = set_of({complexl(2, 0)});
    rootl poles = set_of({complexl(-2, 0), complexl(-1, 1), complexl(-1, -1)});
    const poly2l g(make<polyl>({-2, 1}), polyl(poles));
    m->from_roots(zeros, poles, g);
    bool allpass = false;
    for (int i = 1; i <= m->npol; ++i)
        allpass = allpass || (m->section[i].num == make<polysl>({-2, 1}) &&
                              m->section[i].den == make<polysl>({2, 1}));
    EXPECT_TRUE(allpass);
    EXPECT_TRUE(represents(*m, g));
    (void)f;
}

TEST(Cascade, SurplusFirstOrderNumeratorsAreMerged)
{
    auto m = new_form();
    rootl zeros = set_of({complexl(-1, 0), complexl(-2, 0), complexl(-3, 0)});
    rootl poles = set_of({complexl(-1, 1), complexl(-1, -1)});
    const poly2l f{polyl(zeros), polyl(poles)};
    m->from_roots(zeros, poles, f);
    ASSERT_EQ(m->npol, 2);
    EXPECT_TRUE(m->section[1].num == make<polysl>({2, 3, 1}));
    EXPECT_TRUE(m->section[1].den == make<polysl>({2, 2, 1}));
    EXPECT_TRUE(m->section[2].num == make<polysl>({3, 1}));
    EXPECT_TRUE(is_poly(m->section[2].den, {1}));
    EXPECT_TRUE(represents(*m, f));
}

// Merged sections leave nothing above the count: a later clear rewrites only the counted sections,
// so a cascade built on the form afterwards (here one of more sections) is the one a fresh form
// gets, in every section record.
TEST(Cascade, MergedSectionsLeaveNothingAboveTheCount)
{
    const auto same_record = [](const polys2l& a, const polys2l& b) {
        const auto same_poly = [](const polysl& x, const polysl& y) {
            if (x.or != y.or) return false;
            for (int j = 0; j <= polysl::max_order; ++j)
                if (!(x.co[j] == y.co[j])) return false;
            return true;
        };
        return same_poly(a.num, b.num) && same_poly(a.den, b.den) && a.val == b.val && a.param == b.param &&
               std::strcmp(a.caption, b.caption) == 0 && a.sigdig == b.sigdig && a.extra == b.extra;
    };
    struct merge_case {
        const char* name;
        std::vector<complexl> zeros, poles;
    };
    const merge_case cases[] = {
        {"surplus first-order numerators", {{-1, 0}, {-2, 0}, {-3, 0}}, {{-1, 1}, {-1, -1}}},
        {"five real zeros over one pair", {{-1, 0}, {-2, 0}, {-3, 0}, {-4, 0}, {-5, 0}}, {{-1, 1}, {-1, -1}}},
        {"two real poles under a pair of zeros", {{0, 2}, {0, -2}}, {{-1, 0}, {-2, 0}}},
    };
    const auto roots_of = [](const std::vector<complexl>& v) {
        rootl r;
        for (const complexl& z : v) r.append_roots({z});
        return r;
    };
    for (const merge_case& c : cases) {
        auto m = new_form();
        m->from_rational(ratio({1}, {1, 6.1L, 18.6L, 37.6L, 54.1L, 57.2L, 44.2L, 24.6L, 9.5L, 2.3L, 0.3L}));
        ASSERT_GE(m->npol, 5) << c.name;
        rootl zeros = roots_of(c.zeros);
        rootl poles = roots_of(c.poles);
        const poly2l f{polyl(zeros), polyl(poles)};
        m->from_roots(zeros, poles, f);
        ASSERT_LT(m->npol, static_cast<int>(std::max(c.zeros.size(), c.poles.size()))) << c.name << ": nothing merged";
        EXPECT_TRUE(represents(*m, f)) << c.name;
        static const polyml cleared;
        for (int i = m->npol + 1; i < polyml::capacity; ++i)
            EXPECT_TRUE(same_record(m->section[i], cleared.section[i])) << c.name << ": section " << i;
        // Six sections with first-order numerators built on it, and on a fresh form.
        const poly2l wider = ratio({1, 2}, {1, 4.2L, 7.3L, 6.7L, 3.4L, 0.9L, 0.1L});
        m->from_rational(wider);
        auto fresh = new_form();
        fresh->from_rational(wider);
        ASSERT_EQ(m->npol, fresh->npol) << c.name;
        for (int i = 0; i < polyml::capacity; ++i)
            EXPECT_TRUE(same_record(m->section[i], fresh->section[i])) << c.name << ": section " << i;
    }
}

TEST(Cascade, LoneFirstOrderDenominatorUnderAPairOfZeros)
{
    // One second-order numerator and a single first-order denominator: there is no second
    // denominator to merge with, and the one there is stays as it is.
    auto m = new_form();
    const poly2l f = ratio({1, 0, 1}, {1, 1});  // (s^2 + 1)/(s + 1)
    m->from_rational(f);
    ASSERT_EQ(m->npol, 1);
    EXPECT_TRUE(m->section[1].num == make<polysl>({1, 0, 1}));
    EXPECT_TRUE(m->section[1].den == make<polysl>({1, 1}));
    EXPECT_TRUE(represents(*m, f));
}

TEST(Cascade, ConstantNumeratorGoesIntoTheGain)
{
    auto m = new_form();
    const poly2l f = ratio({6}, {2, 3, 1});  // 6/((s + 1)(s + 2))
    m->from_rational(f);
    ASSERT_EQ(m->npol, 2);
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(is_poly(m->section[i].num, {1})) << i;
    EXPECT_TRUE(relatively_near(m->k, 6.0L, 16));
    EXPECT_TRUE(represents(*m, f));
}

TEST(Cascade, HighOrderFunctionsAreRepresented)
{
    // An elliptic-like function: zeros on the axis, poles in the left half plane, a real pole.
    rootl zeros = set_of({complexl(0, 1.5L), complexl(0, -1.5L), complexl(0, 2.7L), complexl(0, -2.7L)});
    rootl poles = set_of({complexl(-0.1L, 1.0L), complexl(-0.1L, -1.0L), complexl(-0.4L, 0.8L),
                          complexl(-0.4L, -0.8L), complexl(-0.7L, 0)});
    const poly2l f{polyl(zeros), polyl(poles)};
    auto m = new_form();
    m->from_rational(f);
    EXPECT_EQ(m->npol, 3);
    EXPECT_TRUE(represents(*m, f));
    const polyml copy = to_sections(f);
    EXPECT_TRUE(represents(copy, f));
    EXPECT_TRUE(copy.meml[1] == f);
}

TEST(Cascade, EmptySetsGiveTheGainAlone)
{
    auto m = new_form();
    rootl zeros, poles;
    m->from_roots(zeros, poles, ratio({3}, {1}));
    EXPECT_EQ(m->npol, 0);
    EXPECT_TRUE(relatively_near(m->k, 3.0L, 1));
}

// ---------------------------------------------------------------------------------------------
// Section pairing

std::unique_ptr<polyml> with_sections(std::initializer_list<polys2l> sections)
{
    auto m = new_form();
    int i = 0;
    for (const polys2l& s : sections) {
        m->section[++i] = s;
        m->wn[i] = 10 * i;
        m->wo[i] = 100 * i;
    }
    m->npol = i;
    return m;
}

TEST(PairSections, NumeratorsSortedByOrderWithOneExchange)
{
    auto m = with_sections({poly_test::section({1, 1}, {1}), poly_test::section({2, 1}, {1}),
                            poly_test::section({3, 0, 1}, {1})});
    m->pair_sections(false);
    EXPECT_TRUE(is_poly(m->section[1].num, {3, 0, 1}));
    EXPECT_TRUE(is_poly(m->section[2].num, {2, 1}));
    EXPECT_TRUE(is_poly(m->section[3].num, {1, 1}));
    EXPECT_EQ(m->wn[1], 30);  // the per-section entries travel with their numerators
    EXPECT_EQ(m->wn[2], 20);
    EXPECT_EQ(m->wn[3], 10);
}

TEST(PairSections, ZerosAtTheOriginFirst)
{
    auto m = with_sections({poly_test::section({1, 0, 1}, {1}), poly_test::section({0, 0, 1}, {1})});
    m->pair_sections(false);
    EXPECT_TRUE(is_poly(m->section[1].num, {0, 0, 1}));
    EXPECT_TRUE(is_poly(m->section[2].num, {1, 0, 1}));
}

TEST(PairSections, DenominatorFollowsTheMatchingNumerator)
{
    auto m = with_sections({poly_test::section({4, 0, 1}, {9, 1, 1}),
                            poly_test::section({1, 0, 1}, {4, 0.5L, 1})});
    m->pair_sections(false);
    EXPECT_TRUE(is_poly(m->section[1].den, {4, 0.5L, 1}));
    EXPECT_TRUE(is_poly(m->section[2].den, {9, 1, 1}));
    EXPECT_EQ(m->wo[1], 200);
    EXPECT_EQ(m->wo[2], 100);
}

TEST(PairSections, FirstOrderNumeratorMovesToAFirstOrderDenominatorOnRequest)
{
    for (bool flag : {false, true}) {
        auto m = with_sections({poly_test::section({2, 1}, {1, 1, 1}), poly_test::section({3}, {5, 1})});
        m->pair_sections(flag);
        EXPECT_TRUE(is_poly(m->section[1].num, flag ? std::initializer_list<long double>{3}
                                                    : std::initializer_list<long double>{2, 1}));
        EXPECT_TRUE(is_poly(m->section[2].num, flag ? std::initializer_list<long double>{2, 1}
                                                    : std::initializer_list<long double>{3}));
    }
}

// ---------------------------------------------------------------------------------------------
// Parallel form

TEST(Parallel, SumOfSectionsEqualsTheFunction)
{
    const std::vector<poly2l> functions{
        ratio({1}, {1, sqrtl(2.0L), 1}),                         // proper, one section
        ratio({2, 0.5L, 3, 0.25L}, {1, 3.2L, 5.1L, 5.2L, 3.2L, 1}),  // strictly proper, three
        ratio({4, 0, 3, 0, 1}, {2, 5, 7, 5, 2}),                  // equal orders: a direct term
        ratio({1, 2, 3}, {0, 2, 3, 1}),                           // a pole at the origin
    };
    for (const poly2l& f : functions) {
        auto c = new_form();
        c->from_rational(f);
        ASSERT_EQ(c->repr, 0);
        auto p = new_form();
        p->to_parallel(*c, f);
        EXPECT_EQ(p->sumvsprod, 1);
        EXPECT_EQ(p->val, 1);
        EXPECT_TRUE(represents(*p, f, 65536));
        for (int i = 1; i <= p->npol; ++i) {
            EXPECT_LT(p->section[i].num.or, p->section[i].den.or) << i;
            EXPECT_EQ(p->wo[i], c->wo[i]);
        }
        EXPECT_TRUE(p->section[0].num.co[0] == p->k);
        // The same from the cascade alone, the function rebuilt from its sections.
        const polyml q = to_parallel(*c);
        EXPECT_TRUE(represents(q, f, 65536));
    }
}

// A repeated real pole: 1/((s+1)^2 (s^2+s+1)), and the band-pass image of the third-order
// Butterworth low pass whose real pole lands on a double pole at -1. The two first-order
// sections of the double pole share one second-order section (a partial fraction over one of
// them alone does not exist: its sections read 0 and the sum missed the function).
TEST(Parallel, RepeatedRealPoleSharesOneSection)
{
    const std::vector<poly2l> functions{
        ratio({1}, {1, 3, 4, 3, 1}),
        ratio({1}, {1, 4, 11, 16, 11, 4, 1}),
    };
    for (const poly2l& f : functions) {
        auto c = new_form();
        c->from_rational(f);
        auto p = new_form();
        p->to_parallel(*c, f);
        EXPECT_EQ(p->val, 1);
        EXPECT_EQ(p->npol, c->npol - 1);
        EXPECT_TRUE(represents(*p, f, 65536));
        for (int i = 1; i <= p->npol; ++i) EXPECT_LT(p->section[i].num.or, p->section[i].den.or) << i;
    }
}

// Two sections share a pole when the root finder's poles agree to 1e-6 of their size: a real pair
// merges into one section, a complex pair leaves no parallel form. Poles just outside that keep
// their own sections, as do distant ones; poles so close to the axis that the root finder puts
// them on it share it whatever their real parts.
TEST(Parallel, SectionsSharePolesOnlyWithinOnePartPerMillion)
{
    struct pole_case {
        const char* name;
        // Two denominators: s + a (b = 0), or s^2 + b s + a.
        long double a1, b1, a2, b2;
        int want_npol;  // sections of the parallel form (0: no parallel form)
    };
    const long double q1 = 4 / 5e5L, q2 = 4 / 1.5e5L;  // 4 / Q at Q = 5e5 and 1.5e5
    const pole_case cases[] = {
        {"equal real poles", 4, 0, 4, 0, 2},
        {"real poles 3e-7 apart", 4, 0, 4 * (1 + 3e-7L), 0, 2},
        {"real poles 5e-6 apart", 4, 0, 4 * (1 + 5e-6L), 0, 3},
        {"real poles 2e-4 apart", 4, 0, 4 * (1 + 2e-4L), 0, 3},
        {"real poles 0.3 apart", 4, 0, 5.2L, 0, 3},
        {"complex pairs 3e-7 apart", 16, 4, 16 * (1 + 3e-7L), 4, 0},
        {"complex pairs 5e-6 apart", 16, 4, 16 * (1 + 1e-5L), 4, 3},
        {"complex pairs 0.3 apart", 16, 4, 25, 4, 3},
        // Real parts 2e-6 and 6.7e-6 of the radius apart, below the snap: both on the axis at 4i.
        {"high-Q pairs of one frequency", 16, q1, 16, q2, 0},
    };
    for (const pole_case& c : cases) {
        const auto denominator = [](long double a, long double b) {
            polysl d(b == 0 ? 1 : 2);
            d.co[0] = a;
            d.co[1] = b == 0 ? 1 : b;
            if (b != 0) d.co[2] = 1;
            return d;
        };
        // The two sections with a third one, s^2 + s + 1, between them.
        polys2l sections[3];
        for (polys2l& s : sections) {
            s.num = polysl(0);
            s.num.co[0] = 1;
        }
        sections[0].den = denominator(c.a1, c.b1);
        sections[1].den = denominator(1, 1);
        sections[2].den = denominator(c.a2, c.b2);
        auto cascade = new_form();
        cascade->from_given_sections(1, sections, 3);
        ASSERT_EQ(cascade->val, 1) << c.name;
        const polyml& p = to_parallel(*cascade);
        EXPECT_EQ(p.val == 0 ? 0 : p.npol, c.want_npol) << c.name;
        if (c.want_npol == 3 && std::fabs(c.a1 - c.a2) > 1) EXPECT_TRUE(represents(p, cascade->meml[1])) << c.name;
    }
}

// A parallel form is the same whatever was formed before it: after the parallel form of the same
// sections under another gain (whose residues differ by the gain alone), after one of other
// sections, and after nothing of the kind; and it is the function.
TEST(Parallel, TheTermsDoNotDependOnTheFormBuiltBefore)
{
    const poly2l f = ratio({1, 0, 0.5L}, {1, 2.6L, 3.4L, 2.6L, 1});
    const poly2l scaled = ratio({7.25L, 0, 3.625L}, {1, 2.6L, 3.4L, 2.6L, 1});
    const poly2l other = ratio({2, 0, 1}, {1, 1.9L, 2.8L, 1.7L, 1.1L});
    const auto cascade_of = [](const poly2l& g) {
        auto c = new_form();
        c->from_rational(g);
        return c;
    };
    const auto term_bits = [](const polyml& p) {
        std::vector<long double> v{p.k};
        for (int i = 0; i <= p.npol; ++i)
            for (const polysl* q : {&p.section[i].num, &p.section[i].den})
                for (int j = 0; j <= q->or; ++j) v.push_back(q->co[j]);
        return v;
    };
    const auto c = cascade_of(f);
    const auto cs = cascade_of(scaled);
    const auto co = cascade_of(other);
    ASSERT_EQ(c->npol, 2);
    for (int i = 1; i <= c->npol; ++i) ASSERT_TRUE(c->section[i].den == cs->section[i].den) << i;
    // The scaled function after a parallel form of another function's sections, then after the
    // unscaled one; the unscaled one after the other function.
    to_parallel(*co, other);
    const std::vector<long double> alone = term_bits(to_parallel(*cs, scaled));
    to_parallel(*c, f);
    const polyml& after_same_sections = to_parallel(*cs, scaled);
    EXPECT_TRUE(represents(after_same_sections, scaled));
    EXPECT_EQ(term_bits(after_same_sections), alone);
    to_parallel(*c, f);
    const polyml& after_other = to_parallel(*co, other);
    EXPECT_TRUE(represents(after_other, other));
    to_parallel(*cs, scaled);
    EXPECT_EQ(term_bits(to_parallel(*co, other)), term_bits(after_other));
}

// A repeated complex pair cannot be held by sections of order two or less in a parallel form:
// the form is marked invalid instead of delivering sections that do not add up to it.
TEST(Parallel, RepeatedComplexPairIsRefused)
{
    const poly2l f = ratio({1}, {1, 2, 3, 2, 1});  // (s^2 + s + 1)^2
    auto c = new_form();
    c->from_rational(f);
    ASSERT_EQ(c->npol, 2);
    auto p = new_form();
    p->to_parallel(*c, f);
    EXPECT_EQ(p->val, 0);
}

// A form that held a longer parallel form before becomes the new one exactly as a fresh form does:
// every counted section, its per-section values (those the cascade carries in Qlo, wolo and womid
// included), the gain, the flags and the whole functions; nothing of the longer form is left
// within the new count.
TEST(Parallel, AFormThatHeldALongerFunctionTakesTheNewOneWhole)
{
    const poly2l longer = ratio({1}, {1, 6.1L, 18.6L, 37.6L, 54.1L, 57.2L, 44.2L, 24.6L, 9.5L, 2.3L, 0.3L});
    const poly2l shorter = ratio({2, 0.5L, 3, 0.25L}, {1, 3.2L, 5.1L, 5.2L, 3.2L, 1});
    auto big = new_form();
    big->from_rational(longer);
    auto c = new_form();
    c->from_rational(shorter);
    ASSERT_GT(big->npol, c->npol + 1);
    for (int i = 0; i <= c->npol; ++i) {
        c->Qlo[i] = 10 + i;
        c->wolo[i] = 20 + i;
        c->womid[i] = 30 + i;
    }
    auto fresh = new_form();
    fresh->to_parallel(*c, shorter);
    auto reused = new_form();
    reused->to_parallel(*big, longer);
    ASSERT_EQ(reused->npol, big->npol);
    reused->to_parallel(*c, shorter);

    ASSERT_EQ(fresh->val, 1);
    EXPECT_EQ(reused->npol, fresh->npol);
    EXPECT_EQ(reused->val, fresh->val);
    EXPECT_EQ(reused->repr, fresh->repr);
    EXPECT_EQ(reused->sumvsprod, fresh->sumvsprod);
    EXPECT_EQ(reused->nopar, fresh->nopar);
    EXPECT_EQ(reused->k, fresh->k);
    for (int i = 0; i <= fresh->npol; ++i) {
        EXPECT_TRUE(reused->section[i].num == fresh->section[i].num) << i;
        EXPECT_TRUE(reused->section[i].den == fresh->section[i].den) << i;
        EXPECT_EQ(reused->section[i].val, fresh->section[i].val) << i;
        for (const auto field : {&polyml::Q, &polyml::Qn, &polyml::wo, &polyml::wn, &polyml::Qlo, &polyml::wolo,
                                 &polyml::womid})
            EXPECT_EQ((*reused.*field)[i], (*fresh.*field)[i]) << i;
    }
    for (int i = 1; i <= fresh->npol; ++i) {
        EXPECT_EQ(fresh->Qlo[i], 10 + i);
        EXPECT_EQ(fresh->womid[i], 30 + i);
    }
    for (int m = 0; m < 2; ++m) {
        EXPECT_TRUE(reused->meml[m].num.equals(fresh->meml[m].num)) << m;
        EXPECT_TRUE(reused->meml[m].den.equals(fresh->meml[m].den)) << m;
        EXPECT_EQ(reused->meml[m].num.or, c->meml[m].num.or) << m;
    }
    EXPECT_TRUE(represents(*reused, shorter, 65536));
}

TEST(Parallel, RoundingNoiseInAFirstOrderNumeratorIsCleared)
{
    // (s + c)/(s^2 + s + 1) + 1/(s + 2) with c = 1e-13 (cleared) and 1e-11 (kept), in a section
    // whose natural frequency is recorded as 0.
    for (long double c : {1e-13L, 1e-11L}) {
        const polyl a = make<polyl>({c, 1});
        const polyl d1 = make<polyl>({1, 1, 1});
        const polyl d2 = make<polyl>({2, 1});
        poly2l f(a * d2 + d1, d1 * d2);
        auto cascade = new_form();
        cascade->npol = 2;
        cascade->section[1].num = polysl_one;
        cascade->section[1].den = d1;
        cascade->section[2].num = polysl_one;
        cascade->section[2].den = d2;
        cascade->wo[1] = 0;
        cascade->wo[2] = 2;
        auto p = new_form();
        p->to_parallel(*cascade, f);
        ASSERT_EQ(p->section[1].num.or, 1);
        if (c < 1e-12L)
            EXPECT_EQ(p->section[1].num.co[0], 0.0L);
        else
            EXPECT_LD_NEAR(p->section[1].num.co[0], c, 256 * eps);  // against coefficients near 1
    }
}

// ---------------------------------------------------------------------------------------------
// Cascade matched to a reference form

TEST(MatchedCascade, FirstOrderFunction)
{
    auto reference = new_form();
    reference->Q[1] = 7;
    reference->Qn[1] = 8;
    reference->wo[1] = 9;
    reference->wn[1] = 10;
    const polyml m = polyml::from_rational_matched(ratio({2}, {1, 1}), *reference);
    ASSERT_EQ(m.npol, 1);
    EXPECT_TRUE(is_poly(m.section[1].num, {1}));
    EXPECT_TRUE(is_poly(m.section[1].den, {1, 1}));
    EXPECT_TRUE(relatively_near(m.k, 2.0L, 4));
    EXPECT_EQ(m.val, 0);
    EXPECT_EQ(m.Q[0], -1);
    EXPECT_EQ(m.wn[0], -1);
    EXPECT_EQ(m.Q[1], 7);
    EXPECT_EQ(m.Qn[1], 8);
    EXPECT_EQ(m.wo[1], 9);
    EXPECT_EQ(m.wn[1], 10);
}

TEST(MatchedCascade, PolynomialFunction)
{
    auto reference = new_form();
    const polyml m = polyml::from_rational_matched(ratio({0, 0, 0, 1}, {1}), *reference);
    ASSERT_EQ(m.npol, 1);
    EXPECT_TRUE(is_poly(m.section[1].num, {0, 0, 0, 1}));
    EXPECT_TRUE(is_poly(m.section[1].den, {1}));
    EXPECT_TRUE(relatively_near(m.k, 1.0L, 4));
    EXPECT_EQ(m.Q[0], -1);
    EXPECT_EQ(m.Qn[0], -1);
    EXPECT_EQ(m.wo[0], 1);
    EXPECT_EQ(m.wn[0], 1);
}

TEST(MatchedCascade, DoubleRootSetsRepr)
{
    auto reference = new_form();
    const polyml m = polyml::from_rational_matched(ratio({1}, {1, 2, 1}), *reference);
    EXPECT_EQ(m.npol, 1);
    EXPECT_EQ(m.repr, 1);
    const polyml n = polyml::from_rational_matched(ratio({1}, {2, 2, 1}), *reference);
    EXPECT_EQ(n.repr, 0);
}

TEST(MatchedCascade, SectionsFollowTheReferenceOrder)
{
    // The reference holds the poles -2 then -1 (in that order) in its sections.
    const poly2l f = ratio({1}, {2, 3, 1});
    auto reference = new_form();
    reference->npol = 2;
    reference->section[1].num = polysl_one;
    reference->section[1].den = make<polysl>({2, 1});
    reference->section[2].num = polysl_one;
    reference->section[2].den = make<polysl>({1, 1});
    const polyml m = polyml::from_rational_matched(f, *reference);
    ASSERT_EQ(m.npol, 2);
    EXPECT_TRUE(m.section[1].den == make<polysl>({2, 1}));
    EXPECT_TRUE(m.section[2].den == make<polysl>({1, 1}));
    EXPECT_TRUE(represents(m, f));

    // A reference whose first denominator matches nothing leaves the cascade's order.
    reference->section[1].den = make<polysl>({7, 1});
    reference->section[2].den = make<polysl>({9, 1});
    const polyml unmatched = polyml::from_rational_matched(f, *reference);
    EXPECT_EQ(unmatched.npol, 2);
}

// ---------------------------------------------------------------------------------------------
// Common-root cancellation and reset

TEST(CancelCommonRoots, SharedRootIsDividedOut)
{
    poly2l f = ratio({2, 3, 1}, {3, 4, 1});  // (s + 1)(s + 2) / ((s + 1)(s + 3))
    cancel_common_roots(f, 1e-5L);
    ASSERT_EQ(f.num.or, 1);
    ASSERT_EQ(f.den.or, 1);
    EXPECT_EQ(f.den.co[1], 1.0L);
    EXPECT_LD_NEAR(f.num.co[0], 2.0L, 64 * eps);
    EXPECT_LD_NEAR(f.den.co[0], 3.0L, 64 * eps);
}

TEST(CancelCommonRoots, RootsFartherApartThanTheToleranceStay)
{
    const polyl n = polyl(set_of({complexl(-1, 0), complexl(-5, 0)}));
    const polyl d = polyl(set_of({complexl(-1.0L + 2e-5L, 0), complexl(-3, 0)}));
    poly2l f(n, d);
    f.cancel_common_roots(1e-5);
    EXPECT_EQ(f.num.or, 2);
    EXPECT_EQ(f.den.or, 2);
}

TEST(CancelCommonRoots, ConstantOrHighOrdersAreLeftAlone)
{
    poly2l constant = ratio({3}, {2, 3, 1});
    constant.cancel_common_roots(1e-3);
    EXPECT_TRUE(is_poly(constant.num, {3}));
    poly2l high(polyl(41, 1.0L), make<polyl>({1, 1}));
    high.cancel_common_roots(1e-3);
    EXPECT_EQ(high.num.or, 41);
    EXPECT_TRUE(is_poly(high.den, {1, 1}));
}

TEST(ResetToUnity, OneEverywhereWithDefaultDisplay)
{
    poly2l f = ratio({2, 3, 1}, {3, 4, 1});
    f.sigdig = 9;
    f.val = 1;
    f.caption[0] = 'x';
    f.reset_to_unity();
    EXPECT_EQ(f.sigdig, 4);
    EXPECT_EQ(f.val, 0);
    EXPECT_EQ(f.caption[0], 0);
    for (const complexl s : {complexl(0, 1), complexl(2, -3), complexl(0.5L, 0)})
        EXPECT_TRUE(f.evaluate(s) == cl_one);
}

TEST(RationalProduct, MultiplyCancelsWholeFactors)
{
    poly2l f = ratio({1, 1}, {2, 1});  // (s + 1)/(s + 2)
    f.multiply(make<polyl>({3, 1}), make<polyl>({1, 1}));
    EXPECT_TRUE(is_poly(f.num, {3, 1}));
    EXPECT_TRUE(is_poly(f.den, {2, 1}));
    f.multiply(make<polyl>({2, 1}), make<polyl>({5}));
    EXPECT_TRUE(is_poly(f.num, {3, 1}));
    EXPECT_TRUE(is_poly(f.den, {5}));
}

}  // namespace
