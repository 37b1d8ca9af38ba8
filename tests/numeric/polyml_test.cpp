/*
 * Exercises a rational function held as sections, which are multiplied together when sumvsprod is
 * 0 and added when it is 1. Section zero carries the constant, sections 1 to npol the factors or
 * terms, and meml whole functions held beside them. A test builds a form from a ratio or fills a
 * cleared one by hand, applies one operation in place, then checks coefficients exactly or
 * compares values at a few complex points. Because sections, meml and k are stored separately,
 * many tests check more than one of them after the same step.
 */
#include "numeric/polyml.h"

#include "numeric/tolerance.h"
#include "poly_helpers.h"
#include "rational_helpers.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the other tests compiled with it.
namespace polyml_test_file {

namespace {

using numeric_test::eps;
using numeric_test::relatively_near;
using poly_test::is_poly;
using poly_test::make;
using poly_test::close;
using poly_test::ratio;
using poly_test::section;
using poly_test::refusal_counter;

// The record is about 400 KB: every test keeps it on the heap.
using form = std::unique_ptr<polyml>;

// Starts from the state the first test pins down: npol 0, k 1 and section zero equal to 1/1. A
// test that fills section[1] directly must also set npol, since writing a section does not raise
// it.
form cleared_form()
{
    return std::make_unique<polyml>();
}

// None of the points is zero, so the reciprocal test can form 1/s at each of them.
const complexl points[] = {complexl(0, 0.6L), complexl(0.2L, 1.4L), complexl(-0.3L, 2.2L)};

TEST(SectionedForm, ClearGivesTheUnitCascade)
{
    form m = cleared_form();
    EXPECT_EQ(m->npol, 0);
    EXPECT_EQ(m->k, 1.0L);
    EXPECT_TRUE(is_poly(m->section[0].num, {1}) && is_poly(m->section[0].den, {1}));
    EXPECT_EQ(m->sumvsprod, 0);
    EXPECT_EQ(m->evaluate(3.0L), 1.0L);
    EXPECT_TRUE(m->evaluate(complexl(0, 2)) == cl_one);
    // Q and meml are dirtied first, so the checks after clear(5) show a real reset and not
    // leftovers from construction.
    m->Q[7] = 2;
    m->meml[1] = ratio({1}, {1, 1});
    m->clear(5);
    EXPECT_EQ(m->npol, 5);
    EXPECT_EQ(m->Q[7], 0.0L);
    EXPECT_TRUE(is_poly(m->meml[1].den, {0}));
}

TEST(SectionedForm, ClearBeyondTheLastSectionIsRefused)
{
    form m = cleared_form();
    refusal_counter counter;
    // The pair 204 and 203 fixes the limit from both sides: the first is refused once and leaves
    // npol at 0, the second is accepted.
    m->clear(204);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(m->npol, 0);
    m->clear(203);
    EXPECT_EQ(m->npol, 203);
}

TEST(SectionedForm, BuiltFromOneSecondOrderFunction)
{
    poly2l f = ratio({1}, {1, 1.5L, 1});
    f.val = 1;
    auto m = std::make_unique<polyml>(f);
    EXPECT_EQ(m->npol, 1);
    EXPECT_EQ(m->val, 1);
    EXPECT_EQ(m->sumvsprod, 0);
    EXPECT_TRUE(is_poly(m->section[1].num, {1}) && is_poly(m->section[1].den, {1, 1.5L, 1}));
    // Both whole functions start as copies of f; later operations may change one and leave the
    // other.
    EXPECT_TRUE(m->meml[0] == f);
    EXPECT_TRUE(m->meml[1] == f);
    EXPECT_EQ(m->k, 1.0L);
    for (const complexl& s : points) EXPECT_TRUE(close(m->evaluate(s), f.evaluate(s)));
}

TEST(SectionedForm, CascadeScalingTouchesSectionZeroAndTheWholeFunction)
{
    auto m = std::make_unique<polyml>(ratio({2}, {1, 1}));
    // Section zero is set to 2 while k still holds 1. After the factor 3, k is 6 = 2 * 3, so it
    // follows section zero and not its own old value, which would give 3. The numerator 2 in
    // section 1 must stay, or the product would be scaled twice.
    m->section[0].num = make<polysl>({2});
    m->section[1].num = make<polysl>({2});
    *m *= 3.0L;
    EXPECT_TRUE(is_poly(m->section[0].num, {6}));
    EXPECT_TRUE(is_poly(m->section[1].num, {2}));
    EXPECT_TRUE(is_poly(m->meml[1].num, {6}));
    // meml[0] keeps the unscaled numerator 2, while meml[1] goes from 2 to 6.
    EXPECT_TRUE(is_poly(m->meml[0].num, {2}));
    EXPECT_EQ(m->k, 6.0L);
    *m *= 0.5;
    EXPECT_EQ(m->k, 3.0L);
    // The binary operator works on a copy: the result has k = 6 and m keeps 3.
    const polyml scaled = *m * 2.0L;
    EXPECT_EQ(scaled.k, 6.0L);
    EXPECT_EQ(m->k, 3.0L);
}

TEST(SectionedForm, ParallelScalingTouchesEverySection)
{
    form m = cleared_form();
    m->sumvsprod = 1;
    m->npol = 2;
    m->section[1] = section({1}, {1, 1});
    m->section[2] = section({2}, {2, 1});
    *m *= 3.0L;
    // A sum is scaled only if each term is, so 1 and 2 become 3 and 6, and section zero goes from
    // 1 to 3 along with k.
    EXPECT_TRUE(is_poly(m->section[0].num, {3}));
    EXPECT_TRUE(is_poly(m->section[1].num, {3}));
    EXPECT_TRUE(is_poly(m->section[2].num, {6}));
    EXPECT_EQ(m->k, 3.0L);
}

TEST(SectionedForm, DivisionByZeroOnlyClearsTheValidMark)
{
    auto m = std::make_unique<polyml>(ratio({2}, {1, 1}));
    m->val = 1;
    *m /= 0.0L;
    // The zero divisor leaves the coefficients as they were; only val drops from 1 to 0. The later
    // division by 4 then works from the untouched numbers: 1/4 = 0.25 in section zero and 2/4 =
    // 0.5 in meml[1].
    EXPECT_EQ(m->val, 0);
    EXPECT_TRUE(is_poly(m->section[0].num, {1}));
    EXPECT_TRUE(is_poly(m->meml[1].num, {2}));
    *m /= 4.0L;
    EXPECT_TRUE(is_poly(m->section[0].num, {0.25L}));
    EXPECT_TRUE(is_poly(m->meml[1].num, {0.5L}));
    EXPECT_EQ(m->k, 0.25L);
}

TEST(SectionedForm, CascadeProductAppendsOneSectionAndKeepsTheWholeFunctionInStep)
{
    auto m = std::make_unique<polyml>(ratio({1}, {1, 1}));
    *m *= ratio({0, 1}, {2, 1});
    // A factor that depends on s takes a new section, so npol goes from 1 to 2.
    EXPECT_EQ(m->npol, 2);
    EXPECT_TRUE(is_poly(m->section[2].num, {0, 1}));
    *m *= ratio({3}, {2});
    // The ratio 3/2 has no s in it, so it uses up no section and goes into the gain: 1 * 1.5.
    EXPECT_EQ(m->npol, 2);
    EXPECT_EQ(m->k, 1.5L);
    // meml[1] carries the constant once, as the sections do.
    for (const complexl& s : points) EXPECT_TRUE(close(m->evaluate(s), m->meml[1].evaluate(s)));
}

TEST(SectionedForm, ConstantWithoutAValueOnlyClearsTheValidMark)
{
    auto m = std::make_unique<polyml>(ratio({1}, {1, 1}));
    m->val = 1;
    *m *= poly2l();  // 0/0
    EXPECT_EQ(m->val, 0);
    EXPECT_EQ(m->k, 1.0L);
}

TEST(SectionedForm, ParallelProductMultipliesEverySection)
{
    form m = cleared_form();
    m->sumvsprod = 1;
    m->npol = 2;
    m->section[1] = section({1}, {1, 1});
    m->section[2] = section({2}, {2, 1});
    // Set by hand to the sum of the two sections: 1/(1 + s) + 2/(2 + s) = (4 + 3s)/(2 + 3s + s^2).
    // The comparison below relies on this start.
    m->meml[1] = ratio({4, 3}, {2, 3, 1});
    *m *= ratio({1}, {3, 1});
    EXPECT_EQ(m->npol, 2);
    // The factor is distributed over the terms, so no section is added: (1 + s)(3 + s) = 3 + 4s +
    // s^2. Section zero stays at 1 and is left out of the sum formed below.
    EXPECT_TRUE(is_poly(m->section[1].den, {3, 4, 1}));
    EXPECT_TRUE(is_poly(m->section[0].num, {1}));
    for (const complexl& s : points) {
        const complexl sections = m->section[1].evaluate(s) + m->section[2].evaluate(s);
        EXPECT_TRUE(close(m->meml[1].evaluate(s), sections));
    }
}

TEST(SectionedForm, AppendingPastTheLastSectionIsRefused)
{
    form m = cleared_form();
    // Only the count is raised, which is enough to make the next append ask for section 204.
    m->npol = 203;
    refusal_counter counter;
    *m *= ratio({1}, {1, 1});
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(m->npol, 203);
}

TEST(SectionedForm, NormalizeCollectsTheDirectTermOfAParallelForm)
{
    form m = cleared_form();
    m->sumvsprod = 1;
    m->npol = 1;
    // With k at 0 beforehand, the 3 found afterwards can only come from the section.
    m->k = 0;
    // Numerator and denominator have equal order, so a constant splits off: (1 + 3s^2)/(1 + s +
    // s^2) = 3 + (-2 - 3s)/(1 + s + s^2).
    m->section[1] = section({1, 0, 3}, {1, 1, 1});
    m->normalize();
    EXPECT_EQ(m->k, 3.0L);
    EXPECT_TRUE(is_poly(m->section[1].num, {-2, -3}));
    EXPECT_TRUE(is_poly(m->section[1].den, {1, 1, 1}));
    EXPECT_TRUE(is_poly(m->section[0].num, {3}) && is_poly(m->section[0].den, {1}));
}

TEST(SectionedForm, NormalizeCollectsTheGainOfACascadeForm)
{
    form m = cleared_form();
    m->npol = 2;
    // The leading coefficients 2 and 4 are divided out and their ratio 0.5 becomes the gain,
    // leaving (1 + s)/(1 + s^2).
    m->section[1] = section({2, 2}, {4, 0, 4});
    m->section[2] = section({1}, {0});
    m->normalize();
    EXPECT_EQ(m->k, 0.5L);
    EXPECT_TRUE(is_poly(m->section[1].num, {1, 1}) && is_poly(m->section[1].den, {1, 0, 1}));
    EXPECT_TRUE(is_poly(m->section[2].den, {0}));  // zero lead: left alone
    EXPECT_TRUE(is_poly(m->section[0].num, {0.5L}));
}

// A section whose numerator cancelled to nothing (order -1) has no leading term to read: the
// cascade's gain is zero, read without indexing before the coefficients.
TEST(SectionedForm, NormalizeOfACascadeWithAnEmptyNumeratorGivesZeroGain)
{
    form m = cleared_form();
    m->npol = 2;
    m->section[1] = section({2, 2}, {4, 0, 4});
    m->section[2] = section({1}, {1, 1});
    // Only the order is changed, so the old coefficient 1 is still stored and must not be picked
    // up as a leading term.
    m->section[2].num.or = -1;
    m->normalize();
    EXPECT_EQ(m->k, 0.0L);
    EXPECT_TRUE(is_poly(m->section[0].num, {0}));
}

TEST(SectionedForm, NormalizeKeepsTheValueOfACascade)
{
    auto m = std::make_unique<polyml>(ratio({2, 2}, {4, 0, 4}));
    *m *= ratio({3}, {1, 2});
    // Values are recorded first because normalize rewrites the form in place. Here the lead ratios
    // 2/4 and 3/2 go into the gain.
    std::vector<complexl> before;
    for (const complexl& s : points) before.push_back(m->evaluate(s));
    m->normalize();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(close(m->evaluate(points[i]), before[i]));
}

TEST(SectionedForm, ScaleVariableOfAnEmptyFormChangesNothing)
{
    form m = cleared_form();
    m->meml[1] = ratio({1}, {1, 1});
    m->scale_variable(2);
    EXPECT_TRUE(is_poly(m->meml[1].den, {1, 1}));
}

TEST(SectionedForm, ScaleVariableKeepsTheNumeratorSign)
{
    form m = cleared_form();
    m->npol = 1;
    // The factor taken out is +2, giving 2(1 - s). Taking out the negative lead would give -2(s -
    // 1), the same function with the signs moved.
    m->section[1] = section({2, -2}, {1, 1});
    m->wo[1] = 4;
    m->wn[1] = 6;
    m->meml[1] = ratio({2, -2}, {1, 1});
    m->scale_variable(1);
    EXPECT_TRUE(is_poly(m->section[1].num, {1, -1}));
    EXPECT_EQ(m->k, 2.0L);
    EXPECT_TRUE(is_poly(m->section[0].num, {2}));
    m->scale_variable(2);
    // In F(2s) a feature found at s = 4 moves to s = 2, so 4 and 6 are halved.
    EXPECT_EQ(m->wo[1], 2.0L);
    EXPECT_EQ(m->wn[1], 3.0L);
}

// Outside truth: the scaled form is F(x s).
TEST(SectionedForm, ScaleVariableGivesTheFunctionAtScaledPoints)
{
    auto m = std::make_unique<polyml>(ratio({1}, {1, 1.5L, 1}));
    *m *= ratio({0, 2}, {3, 1});
    // A separate copy is needed as the reference, since the form itself is changed.
    const auto original = std::make_unique<polyml>(*m);
    const long double x = 1.75L;
    m->scale_variable(x);
    for (const complexl& s : points) {
        EXPECT_TRUE(close(m->evaluate(s), original->evaluate(x * s)));
        EXPECT_TRUE(close(m->meml[1].evaluate(s), original->meml[1].evaluate(x * s)));
    }
}

TEST(SectionedForm, InvertVariableGivesTheFunctionAtTheReciprocal)
{
    auto m = std::make_unique<polyml>(ratio({1}, {1, 1.5L, 1}));
    *m *= ratio({0, 2}, {3, 1});
    m->wo[1] = 4;
    const auto original = std::make_unique<polyml>(*m);
    m->invert_variable();
    EXPECT_EQ(m->wo[1], 0.25L);
    for (const complexl& s : points) {
        EXPECT_TRUE(close(m->evaluate(s), original->evaluate(cl_one / s)));
        EXPECT_TRUE(close(m->meml[1].evaluate(s), original->meml[1].evaluate(cl_one / s)));
    }
    // With npol 0 the inversion does nothing, so 4 does not turn into 0.25.
    form empty_form = cleared_form();
    empty_form->wo[1] = 4;
    empty_form->invert_variable();
    EXPECT_EQ(empty_form->wo[1], 4.0L);
}

TEST(SectionedForm, LowpassToBandpassTransformsSectionsAndBothWholeFunctions)
{
    auto m = std::make_unique<polyml>(ratio({1}, {1, 1}));
    // k is deliberately out of step with section zero, which holds 1; both must come through the
    // transform unchanged.
    m->k = 5;
    m->lowpass_to_bandpass(0.5L);
    // In 1 + s the constant becomes 0.5s and s becomes s^2 + 1, giving 1 + 0.5s + s^2. The
    // constant numerator gains one s to match the order, without the factor 0.5.
    EXPECT_TRUE(is_poly(m->section[1].num, {0, 1}));
    EXPECT_TRUE(is_poly(m->section[1].den, {1, 0.5L, 1}));
    EXPECT_TRUE(is_poly(m->meml[0].den, {1, 0.5L, 1}));
    EXPECT_TRUE(is_poly(m->meml[1].num, {0, 1}));
    EXPECT_TRUE(is_poly(m->section[0].num, {1}));
    EXPECT_EQ(m->k, 5.0L);
    form empty_form = cleared_form();
    empty_form->meml[0] = ratio({1}, {1, 1});
    empty_form->lowpass_to_bandpass(0.5L);
    EXPECT_TRUE(is_poly(empty_form->meml[0].den, {1, 1}));
}


// The size on the jw axis that the peak searches use: the magnitude of the complex value, to the
// rounding of a few operations, for rational functions and cascades; the rules of the complex
// path where it has them (w = 0, a vanishing denominator, a parallel form).
TEST(SectionedForm, MagnitudeOnTheAxisIsTheSizeOfTheValue)
{
    const poly2l functions[] = {
        ratio({1}, {1, 1.4142135623730951L, 1}),
        ratio({0.5L, 0, 2, 0, 1}, {3, 5, 7, 2, 1, 0.25L}),
        ratio({0, 0, 0, 1}, {1, 2, 2, 1}),
        ratio({-2, 1e-3L}, {1e-12L, 1, 1e-6L}),
        ratio({1}, {1, 0, 1}),  // a denominator that vanishes at w = 1
    };
    for (const poly2l& f : functions) {
        for (const long double w : {0.0L, 1e-6L, 0.3L, 1.0L, 1.7L, 40.0L, 1e5L}) {
            const long double want = f.magnitude(complexl(0, w));
            EXPECT_TRUE(relatively_near(f.magnitude_jw(w), want, 8)) << w << " " << static_cast<double>(want);
        }
    }
    form m = cleared_form();
    m->npol = 3;
    m->section[1] = section({1}, {1, 0.2L, 1});
    // The numerator 4 + s^2 vanishes at w = 2 and section 3 vanishes at w = 0; both frequencies
    // are in the list, so a size of zero is covered too.
    m->section[2] = section({4, 0, 1}, {2, 1.5L, 1});
    m->section[3] = section({0, 2}, {3, 1});
    m->section[0] = section({0.7L}, {1});
    for (const long double w : {0.0L, 0.5L, 1.0L, 2.0L, 3.3L, 1e3L}) {
        const long double want = m->magnitude(complexl(0, w));
        EXPECT_TRUE(relatively_near(m->magnitude_jw(w), want, 8)) << w;
    }
    m->sumvsprod = 1;  // a parallel form: the sum, through the complex path
    for (const long double w : {0.5L, 2.0L}) EXPECT_EQ(m->magnitude_jw(w), m->magnitude(complexl(0, w)));
}

}  // namespace

}  // namespace polyml_test_file
