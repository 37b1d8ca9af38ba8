/*
 * Pins down the behaviour of single polynomials: construction, capacity limits, conversion between
 * kinds, and arithmetic with its cancellation tolerances. The shared suite is run for three kinds,
 * and the remaining tests cover what differs between them, such as the coarser sum tolerance of
 * the short kind. Coefficients are listed constant term first and compared exactly, while
 * tolerances are probed by tables of inputs with their expected outcome. A request beyond a kind's
 * capacity must leave a defined result and raise a shared count, which is read as a difference.
 */
#include "numeric/poly.h"

#include "numeric/tolerance.h"
#include "poly_helpers.h"
#include "poly_kinds_suite.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using poly_test::is_poly;
using poly_test::kind;
using poly_test::make;
using poly_test::refusal_counter;

// ---------------------------------------------------------------------------------------------
// Algorithms shared by the extended, short and complex kinds (the multi-precision kind is
// instantiated with its own tests)

}  // namespace

namespace poly_test {
using ExtendedAndComplexKinds = ::testing::Types<polyl, polysl, polycl>;
// Stands in poly_test because the macro refers to names that the suite's own macros generated in
// that namespace.
INSTANTIATE_TYPED_TEST_SUITE_P(Kinds, PolyKinds, ExtendedAndComplexKinds, KindNames);
}  // namespace poly_test

namespace {

// ---------------------------------------------------------------------------------------------
// Constructors, builders and constants

TEST(PolyConstruction, EmptyAndFilledOrders)
{
    const polyl empty_poly(-1);
    EXPECT_EQ(empty_poly.or, -1);
    // The fill value reaches slots 0 to 3 only; the slot above the order must stay zero.
    const polyl filled(3, 2.5L);
    EXPECT_TRUE(is_poly(filled, {2.5, 2.5, 2.5, 2.5}));
    EXPECT_EQ(filled.co[4], 0.0L);
    EXPECT_EQ(filled.val, 0);
    const polyl zeros(2, empty);
    EXPECT_TRUE(is_poly(zeros, {0, 0, 0}));
    const polyl plain;
    EXPECT_TRUE(is_poly(plain, {0}));
    // Walks the whole array, because the slots above the order have to be zero as well.
    for (long double c : plain.co) EXPECT_EQ(c, 0.0L);
}

TEST(PolyConstruction, OrdersBeyondTheCapacityAreRefused)
{
    refusal_counter counter;
    EXPECT_EQ(polyl(203).or, 203);
    EXPECT_EQ(counter.count(), 0);
    // A refused order gives the zero polynomial of order 0, and the fill value 1 is not used.
    const polyl too_big(204, 1.0L);
    EXPECT_TRUE(is_poly(too_big, {0}));
    EXPECT_EQ(polysl(6).or, 0);
    // The object has room for more than ten thousand coefficients, so it lives on the heap and not
    // in the test's stack frame.
    auto long_poly = std::make_unique<polyL>(10004);
    EXPECT_EQ(long_poly->or, 0);
    // One refusal each for the orders 204, 6 and 10004.
    EXPECT_EQ(counter.count(), 3);
    auto fits = std::make_unique<polyL>(10003);
    EXPECT_EQ(fits->or, 10003);
    EXPECT_EQ(fits->co[10003], 0.0L);
    EXPECT_TRUE(fits->param == param());
}

TEST(PolyConstruction, BuildersGiveTheirPolynomials)
{
    EXPECT_TRUE(is_poly(constant_poly(4), {4}));
    // The builders take the highest power first, so linear_poly(2, 3) is 2s + 3 and reads {3, 2}
    // in the constant-first lists.
    EXPECT_TRUE(is_poly(linear_poly(2, 3), {3, 2}));
    EXPECT_TRUE(is_poly(quadratic_poly(1, 2, 3), {3, 2, 1}));
    EXPECT_TRUE(is_poly(constant_shift_poly(4, 0), {4}));
    // The second argument is the power of s: 4s^2 has zeros in the two slots below its
    // coefficient.
    EXPECT_TRUE(is_poly(constant_shift_poly(4, 2), {0, 0, 4}));
    EXPECT_TRUE(is_poly(linear_polysl(2, 3), {3, 2}));
    EXPECT_TRUE(is_poly(quadratic_polysl(1, 2, 3), {3, 2, 1}));
}

TEST(PolyConstruction, WideningAndComplexAndPreciseConversions)
{
    polysl s = quadratic_polysl(1, -2, 3);
    s.co[4] = 9;  // above the order: not carried
    const polyl wide(s);
    EXPECT_TRUE(is_poly(wide, {3, -2, 1}));
    EXPECT_EQ(wide.co[4], 0.0L);

    const polycl c(quadratic_poly(1, 0, -1));
    EXPECT_TRUE(is_poly(c, {-1, 0, 1}));
    EXPECT_EQ(c.val, 0);
}

TEST(PolyConstruction, ComplexConversionRefusesOrdersAbove43)
{
    refusal_counter counter;
    // Order 44 is refused as a whole and gives zero. It is not truncated to 43, in contrast to the
    // conversion to the short kind, which cuts at order 5.
    const polycl c(polyl(44, 1.0L));
    EXPECT_TRUE(is_poly(c, {0}));
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(polycl(polyl(43, 1.0L)).or, 43);
}

TEST(PolyConstruction, ConstantsAreOrderZeroWithTheirCoefficient)
{
    EXPECT_TRUE(is_poly(polyl_zero, {0}));
    EXPECT_TRUE(is_poly(polyl_one, {1}));
    EXPECT_TRUE(is_poly(polysl_zero, {0}));
    EXPECT_TRUE(is_poly(polysl_one, {1}));
    EXPECT_TRUE(is_poly(polycl_zero, {0}));
    EXPECT_TRUE(is_poly(polycl_one, {1}));
    EXPECT_EQ(polyl_one.val, 0);
}

// The extended constants are constant-initialised: they hold their values before any dynamic
// initialisation of the program.
constinit polyl polyl_one_copy = polyl_one;

TEST(PolyConstruction, ExtendedConstantsAreReadyBeforeStartUp)
{
    // constinit makes the build fail unless the copy above is initialised at compile time, so this
    // check only has to confirm the value.
    EXPECT_TRUE(is_poly(polyl_one_copy, {1}));
}

TEST(PolyConstruction, ComplexConstructorsAndClear)
{
    const polycl linear(complexl(1, 2), complexl(3, 4));
    EXPECT_EQ(linear.or, 1);
    EXPECT_TRUE(linear.co[1] == complexl(1, 2));
    EXPECT_TRUE(linear.co[0] == complexl(3, 4));
    polycl c(complexl(5, 6));
    EXPECT_EQ(c.or, 0);
    c.clear();
    EXPECT_TRUE(is_poly(c, {0}));
    polyi integers;
    integers.or = 3;
    // Stores a coefficient above slot 0 to show that clear() wipes the array and does not merely
    // reset the order.
    integers.co[3] = 7;
    integers.clear();
    EXPECT_EQ(integers.or, 0);
    EXPECT_EQ(integers.co[3], 0);
}

TEST(PolyConstruction, CopyZeroListCopiesRealAndImaginaryPartsOnly)
{
    polyl source(3);
    // Each source slot gets its own value and the target is filled with -1 below, so a slot copied
    // from the wrong place or touched by mistake shows up.
    for (int i = 0; i < polyl::capacity; ++i) source.co[i] = 100 + i;
    source.val = 1;
    polyl target(7, -1.0L);
    for (int i = 0; i < polyl::capacity; ++i) target.co[i] = -1;
    copy_zero_list(target, source);
    EXPECT_EQ(target.or, 3);
    EXPECT_EQ(target.val, 1);
    for (int i = 0; i < polyl::capacity; ++i) {
        // For order 3 the real parts are slots 0 to 3 and the imaginary parts slots 50 to 53, a
        // fixed offset of 50. The slots between and above must keep their -1.
        const bool copied = i <= 3 || (i >= 50 && i <= 53);
        EXPECT_EQ(target.co[i], copied ? 100 + i : -1) << "slot " << i;
    }
}

TEST(PolyConstruction, CopyZeroListSkipsImaginaryPartsThatWouldNotFit)
{
    // With order 160 the imaginary parts would reach slot 210, past 203, the last one a polyl
    // order can use. The real parts are still copied up to slot 160, and slot 161 stays untouched.
    polyl source(160);
    for (int i = 0; i < polyl::capacity; ++i) source.co[i] = i;
    polyl target;
    for (long double& c : target.co) c = -1;
    copy_zero_list(target, source);
    EXPECT_EQ(target.co[160], 160);
    EXPECT_EQ(target.co[161], -1);
}

// ---------------------------------------------------------------------------------------------
// Arithmetic of the extended kinds

struct CancellationCase {
    const char* name;
    long double a;
    long double b;
    bool short_kind;
    bool cancels;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const CancellationCase& c, std::ostream* os)
{
    *os << c.name;
}

class SumCancellation : public ::testing::TestWithParam<CancellationCase> {};

TEST_P(SumCancellation, CancelsBelowTheKindsTolerance)
{
    const CancellationCase& c = GetParam();
    long double sum;
    if (c.short_kind) {
        // Both leads are 1 and add to 2, so the order stays 1 and slot 0 shows the cancellation
        // alone.
        polysl p = make<polysl>({c.a, 1});
        p += make<polysl>({c.b, 1});
        sum = p.co[0];
    } else {
        polyl p = make<polyl>({c.a, 1});
        p += make<polyl>({c.b, 1});
        sum = p.co[0];
    }
    // A cancelled sum must be exactly zero, and a kept one must equal the plain sum with no
    // correction.
    if (c.cancels)
        EXPECT_EQ(sum, 0.0L);
    else
        EXPECT_EQ(sum, c.a + c.b);
}

// The cases bracket each kind's limit for operands near 1 and -1: polyl clears a remainder of
// 1e-14 and keeps 1e-12, while polysl clears 1.9e-10 and keeps 3e-10. The last case has no
// magnitude to scale a tolerance by.
INSTANTIATE_TEST_SUITE_P(
    Cases, SumCancellation,
    ::testing::Values(CancellationCase{"polyl_1e_14_cancels", 1, -1 + 1e-14L, false, true},
                      CancellationCase{"polyl_1e_12_stays", 1, -1 + 1e-12L, false, false},
                      CancellationCase{"polysl_1e_10_cancels", 1, -1 + 1e-10L, true, true},
                      CancellationCase{"polysl_1_9e_10_cancels", 1, -1 + 1.9e-10L, true, true},
                      CancellationCase{"polysl_3e_10_stays", 1, -1 + 3e-10L, true, false},
                      CancellationCase{"polyl_zeros_stay_zero", 0, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolyArithmetic, DivisionByAConstant)
{
    polyl p = make<polyl>({2, 4});
    // Division by zero is ignored for a long double and for a double divisor alike, so the
    // coefficients must reach the division by 2 unchanged.
    p /= 0.0L;
    EXPECT_TRUE(is_poly(p, {2, 4}));
    p /= 0.0;
    EXPECT_TRUE(is_poly(p, {2, 4}));
    p /= 2.0L;
    EXPECT_TRUE(is_poly(p, {1, 2}));
    EXPECT_TRUE(is_poly(make<polyl>({3, 6}) / 3.0, {1, 2}));
    EXPECT_TRUE(is_poly(make<polysl>({3, 6}) / 3.0L, {1, 2}));
    EXPECT_TRUE(is_poly(make<polysl>({3, 6}) / 0.0L, {3, 6}));
}

TEST(PolyArithmetic, ScalingNegationAndDifference)
{
    EXPECT_TRUE(is_poly(make<polyl>({1, -2}) * 3.0L, {3, -6}));
    EXPECT_TRUE(is_poly(3.0L * make<polyl>({1, -2}), {3, -6}));
    EXPECT_TRUE(is_poly(make<polyl>({1, -2}) * 3.0, {3, -6}));
    EXPECT_TRUE(is_poly(make<polysl>({1, -2}) * 3.0L, {3, -6}));
    polyl p = make<polyl>({1, -2});
    // negate() changes p itself and also returns the negated value, so p and copy hold the same
    // coefficients afterwards.
    const polyl copy = p.negate();
    EXPECT_TRUE(is_poly(p, {-1, 2}));
    EXPECT_TRUE(is_poly(copy, {-1, 2}));
    p.negate_in_place();
    EXPECT_TRUE(is_poly(p, {1, -2}));
    // The two upper terms cancel together, so the order falls from 2 to 0.
    EXPECT_TRUE(is_poly(make<polyl>({3, 1, 1}) - make<polyl>({1, 1, 1}), {2}));
    EXPECT_TRUE(is_poly(make<polysl>({3, 1}) - make<polysl>({1, 1}), {2}));
}

TEST(PolyArithmetic, ConstantTerms)
{
    EXPECT_TRUE(is_poly(make<polyl>({1, 1}) + 2.0L, {3, 1}));
    EXPECT_TRUE(is_poly(2.0L + make<polyl>({1, 1}), {3, 1}));
    EXPECT_TRUE(is_poly(make<polyl>({1, 1}) - 1.0L, {0, 1}));
    // The remainder of about 1e-14 is below polyl's sum tolerance, so adding or subtracting a
    // constant also stores an exact zero.
    EXPECT_EQ((make<polyl>({1, 1}) - (1 + 1e-14L)).co[0], 0.0L);
    EXPECT_EQ((make<polyl>({1, 1}) + (-1 + 1e-14L)).co[0], 0.0L);
    EXPECT_TRUE(is_poly(make<polysl>({1, 1}) + 2.0L, {3, 1}));
    // The short kind adds without a tolerance.
    EXPECT_EQ((make<polysl>({1, 1}) + (-1 + 1e-14L)).co[0], 1.0L + (-1 + 1e-14L));
}

TEST(PolyArithmetic, ShiftsUpAndDown)
{
    EXPECT_TRUE(is_poly(shift_up(make<polyl>({1, 2}), 1), {0, 1, 2}));
    EXPECT_TRUE(is_poly(shift_up(make<polysl>({1, 2}), 1), {0, 1, 2}));
    polyl p = make<polyl>({4, 3, 2, 1});
    // The function shifts its argument and returns the result too. The two lowest coefficients, 4
    // and 3, are lost.
    const polyl result = shift_poly_down(p, 2);
    EXPECT_TRUE(is_poly(p, {2, 1}));
    EXPECT_TRUE(is_poly(result, {2, 1}));
    polyl q = make<polyl>({4, 3, 2, 1});
    // Shifting by more than the order is not clamped: 3 - 5 gives order -2, so code that uses the
    // result must expect values below -1.
    shift_poly_down(q, 5);
    EXPECT_EQ(q.or, -2);
    polysl s = make<polysl>({0, 0, 7});
    s.shift_down(2);
    EXPECT_TRUE(is_poly(s, {7}));
    polycl c(complexl(1, 0), complexl(0, 0));
    c.shift_down(1);
    EXPECT_TRUE(is_poly(c, {1}));
}

TEST(PolyArithmetic, IntegerPowers)
{
    const polyl p = make<polyl>({1, 1});
    EXPECT_TRUE(is_poly(pow(p, 0), {1}));
    // A negative exponent is treated like zero and gives 1, not a reciprocal.
    EXPECT_TRUE(is_poly(pow(p, -3), {1}));
    EXPECT_TRUE(is_poly(pow(p, 3), {1, 3, 3, 1}));
    EXPECT_TRUE(is_poly(pow(make<polysl>({1, 1}), 5), {1, 5, 10, 10, 5, 1}));
}

TEST(PolyArithmetic, PowerThatWouldNotFitIsRefused)
{
    refusal_counter counter;
    // (1 + s)^6 needs order 6, and the short kind stops at 5. The result is the constant 1, not a
    // partial power, and it counts as a single refusal.
    EXPECT_TRUE(is_poly(pow(make<polysl>({1, 1}), 6), {1}));
    EXPECT_EQ(counter.count(), 1);
    // s^2 to the power 101 has order 202, which still fits, so the count must not move.
    EXPECT_EQ(pow(make<polyl>({0, 0, 1}), 101).or, 202);
    EXPECT_EQ(counter.count(), 1);
}

struct EqualityCase {
    const char* name;
    long double a;
    long double b;
    bool equal;
};

void PrintTo(const EqualityCase& c, std::ostream* os)
{
    *os << c.name;
}

class PolyEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(PolyEquality, IsRelativeToTheSecondOperand)
{
    const EqualityCase& c = GetParam();
    // The leads are equal, so the constant terms decide, and both kinds must reach the same
    // verdict.
    EXPECT_EQ(make<polyl>({c.a, 1}).equals(make<polyl>({c.b, 1})), c.equal);
    EXPECT_EQ(make<polysl>({c.a, 1}) == make<polysl>({c.b, 1}), c.equal);
}

// Against zero an absolute limit applies, lying between 1e-301 and 1e-299. Otherwise the limit is
// relative: 1e-11 passes and 1e-9 fails.
INSTANTIATE_TEST_SUITE_P(Cases, PolyEquality,
                         ::testing::Values(EqualityCase{"tiny_against_zero", 1e-301L, 0, true},
                                           EqualityCase{"small_against_zero", 1e-299L, 0, false},
                                           EqualityCase{"within_1e_10", 1 + 1e-11L, 1, true},
                                           EqualityCase{"beyond_1e_10", 1 + 1e-9L, 1, false},
                                           EqualityCase{"exact", 3, 3, true},
                                           EqualityCase{"sign", -3, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolyArithmetic, EqualityNeedsEqualOrders)
{
    // 1 + s and 1 + s + 0s^2 have the same values, but a stored leading zero is not trimmed before
    // comparing, so they are unequal.
    EXPECT_FALSE(make<polyl>({1, 1}).equals(make<polyl>({1, 1, 0})));
    EXPECT_TRUE(make<polyl>({1, 1, 0}).equals(make<polyl>({1, 1, 0})));
}

TEST(PolyArithmetic, TruncationToTheShortKind)
{
    const polyl p = make<polyl>({0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_TRUE(is_poly(to_polysl(p), {0, 1, 2, 3, 4, 5}));
    // Starts at order 0 with another coefficient, so the assignment has to raise the order as well
    // as replace the contents.
    polysl s = make<polysl>({9});
    s = p;
    EXPECT_TRUE(is_poly(s, {0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(is_poly(polysl(make<polyl>({1, 2})), {1, 2}));
}

TEST(PolyArithmetic, ComplexSumCancelsEachPartOnItsOwn)
{
    // The real part of the s coefficient leaves about 1e-12 and is cleared, while the imaginary
    // part 2 is kept. Since that part is not zero, the order must stay 1.
    polycl a(complexl(1, 2), complexl(3, 0));
    a += polycl(complexl(-0.999999999999L, 0), cl_zero);
    EXPECT_EQ(a.or, 1);
    EXPECT_TRUE(a.co[1] == complexl(0, 2));
    polycl b(cl_one, cl_one);
    b += polycl(complexl(-1, 0), cl_zero);
    EXPECT_TRUE(is_poly(b, {1}));
}

TEST(PolyArithmetic, ComplexDivisionByAConstant)
{
    polycl a(complexl(2, 4), complexl(0, 2));
    a /= complexl(2, 0);
    EXPECT_TRUE(a.co[1] == complexl(1, 2));
    EXPECT_TRUE(a.co[0] == complexl(0, 1));
    // The real kinds ignore a zero divisor, but here the coefficients all become zero and the
    // order is left at 1.
    a /= cl_zero;
    EXPECT_EQ(a.or, 1);
    EXPECT_TRUE(a.co[1] == cl_zero);
    EXPECT_TRUE(a.co[0] == cl_zero);
}

TEST(PolyArithmetic, DerivativeOfAPolynomial)
{
    EXPECT_TRUE(is_poly(derivative(make<polyl>({1, 2, 3})), {2, 6}));
    EXPECT_TRUE(is_poly(derivative(make<polyl>({5})), {0}));
    // A constant and an empty polynomial both have the order-0 zero as derivative, so the order
    // never goes below 0 here.
    polyl empty_poly(-1);
    EXPECT_TRUE(is_poly(derivative(empty_poly), {0}));
}

}  // namespace
