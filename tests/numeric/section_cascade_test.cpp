// One section multiplied into a sectioned form.

#include <gtest/gtest.h>

#include <memory>

#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/tolerance.h"

namespace {

using numeric_test::eps;

// Builds (x - zero) / (x - pole). The value 42 in cutfr is a marker: finding it in the cascade
// shows that a section was stored with its parameters and not just its two polynomials.
polys2l first_order(long double zero, long double pole)
{
    polys2l s;
    s.num = polysl(1);
    s.num.co[0] = -zero;
    s.num.co[1] = 1.0L;
    s.den = polysl(1);
    s.den.co[0] = -pole;
    s.den.co[1] = 1.0L;
    s.param.cutfr = 42.0;
    return s;
}

long double product_at(const polyml& m, long double x)
{
    long double v = 1.0L;
    // Starts at section 0, so a constant factor held there counts towards the product.
    for (int i = 0; i <= m.npol; ++i) v *= m.section[i].evaluate(x);
    return v;
}

TEST(SectionCascade, AppendsASectionWholeAndKeepsTheWholeFunction)
{
    auto m = std::make_unique<polyml>();
    // meml[1] holds the whole function and each section is multiplied into it, so it has to start
    // as the constant 1.
    m->meml[1] = poly2l(1.0L);
    make_section_cascade(*m, first_order(0.5L, -2.0L));
    make_section_cascade(*m, first_order(-1.0L, 0.25L));
    ASSERT_EQ(m->npol, 2);
    EXPECT_EQ(m->section[1].param.cutfr, 42.0);
    // The points must stay away from the poles -2 and 0.25, where the expected value is not
    // finite.
    for (long double x : {0.0L, 1.5L, -3.0L}) {
        const long double want = (x - 0.5L) / (x + 2.0L) * (x + 1.0L) / (x - 0.25L);
        EXPECT_NEAR(static_cast<double>(product_at(*m, x)), static_cast<double>(want), static_cast<double>(8 * eps * std::fabs(want)));
        EXPECT_NEAR(static_cast<double>(m->meml[1].evaluate(x)), static_cast<double>(want), static_cast<double>(8 * eps * std::fabs(want)));
    }
}

TEST(SectionCascade, AConstantSectionScalesAndAParallelFormMultipliesEverySection)
{
    auto m = std::make_unique<polyml>();
    m->meml[1] = poly2l(1.0L);
    make_section_cascade(*m, first_order(0.5L, -2.0L));
    polys2l c;
    c.num.co[0] = 3.0L;
    c.den.co[0] = 2.0L;
    // The constant 3 / 2 has no pole or zero, so it scales the function without using up a section
    // and npol stays 1.
    make_section_cascade(*m, c);
    EXPECT_EQ(m->npol, 1);
    EXPECT_NEAR(static_cast<double>(product_at(*m, 1.0L)), 1.5 * (0.5 / 3.0), 8 * static_cast<double>(eps));

    auto p = std::make_unique<polyml>();
    // With sumvsprod set the sections are added, so a new factor has to go into each term. At x =
    // 1 the terms 1/2 and 1/4 are both multiplied by 3/6.
    p->sumvsprod = 1;
    p->npol = 2;
    p->section[1] = first_order(0.0L, -1.0L);
    p->section[2] = first_order(0.0L, -3.0L);
    p->meml[1] = poly2l(1.0L);
    make_section_cascade(*p, first_order(-2.0L, -5.0L));
    EXPECT_EQ(p->npol, 2);
    for (int i = 1; i <= 2; ++i) EXPECT_NEAR(static_cast<double>(p->section[i].evaluate(1.0L)),
                                             (i == 1 ? 0.5 : 0.25) * (3.0 / 6.0), 8 * static_cast<double>(eps));
}

TEST(SectionCascade, AFullCascadeIsLeftAsItWas)
{
    auto m = std::make_unique<polyml>();
    // With npol at its maximum there is no free slot, so the call must leave the count alone.
    m->npol = polyml::max_section;
    make_section_cascade(*m, first_order(0.5L, -2.0L));
    EXPECT_EQ(m->npol, polyml::max_section);
}

}  // namespace

namespace {

// The discrete conversion multiplies two cascades section by section: the product of all the
// sections is then the product of both functions, and meml[1] keeps the same function.
TEST(SectionCascade, TwoCascadesMultipliedSectionBySectionGiveTheProductOfTheFunctions)
{
    auto a = std::make_unique<polyml>();
    auto b = std::make_unique<polyml>();
    a->meml[1] = poly2l(1.0L);
    make_section_cascade(*a, first_order(0.5L, -2.0L));
    b->meml[1] = poly2l(1.0L);
    make_section_cascade(*b, first_order(-1.0L, 0.25L));
    polys2l quadratic;
    // The quadratic section is (x^2 + 2) / (x^2 + 2x + 5). The numerator's co[1] is not assigned
    // and relies on polysl(2) starting from zeros.
    quadratic.num = polysl(2);
    quadratic.num.co[0] = 2.0L;
    quadratic.num.co[2] = 1.0L;
    quadratic.den = polysl(2);
    quadratic.den.co[0] = 5.0L;
    quadratic.den.co[1] = 2.0L;
    quadratic.den.co[2] = 1.0L;
    make_section_cascade(*b, quadratic);
    // b holds two sections by now, so a grows from one to three. Section 0 is not passed on, which
    // is enough here because b has no constant factor.
    for (int i = 1; i <= b->npol; ++i) make_section_cascade(*a, b->section[i]);
    ASSERT_EQ(a->npol, 3);
    for (long double x : {0.0L, 1.5L, -3.0L, 7.0L}) {
        const long double want = (x - 0.5L) / (x + 2.0L) * (x + 1.0L) / (x - 0.25L) * (x * x + 2) / (x * x + 2 * x + 5);
        const double tol = static_cast<double>(16 * eps * std::fabs(want));
        EXPECT_NEAR(static_cast<double>(product_at(*a, x)), static_cast<double>(want), tol) << static_cast<double>(x);
        EXPECT_NEAR(static_cast<double>(a->meml[1].evaluate(x)), static_cast<double>(want), tol) << static_cast<double>(x);
    }
}

}  // namespace
