// Sample-by-sample filtering: sections, sectioned forms, whole functions in direct form and FIR
// taps.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

namespace {

// Coefficients run from the constant term up, so poly_of({-0.5L, 1}) is z - 0.5; the list must
// hold at least one value, since the order is its length less one.
polysl poly_of(std::initializer_list<long double> co)
{
    polysl p;
    p.or = static_cast<int>(co.size()) - 1;
    int i = 0;
    for (long double c : co) p.co[i++] = c;
    return p;
}

// Raises the reset flag on the first sample alone; later outputs depend on the state that earlier
// calls left in the slot f names.
std::vector<long double> run(const std::function<long double(long double, bool)>& f, std::vector<long double> x)
{
    std::vector<long double> y;
    for (std::size_t i = 0; i < x.size(); ++i) y.push_back(f(x[i], i == 0));
    return y;
}

TEST(FilterSample, ACascadeOfOnePoleDelaysThenDecays)
{
    auto m = std::make_unique<polyml>();
    m->npol = 1;
    m->section[1].num = poly_of({1});
    m->section[1].den = poly_of({-0.5L, 1});
    // 1/(z - 0.5) means y[n] = x[n-1] + 0.5 y[n-1], so the impulse appears one sample late and
    // then halves.
    const auto y = run([&](long double x, bool r) { return m->filter_sample(x, 3, r); }, {1, 0, 0, 0, 0});
    EXPECT_EQ(y, (std::vector<long double>{0, 1, 0.5L, 0.25L, 0.125L}));
}

TEST(FilterSample, AParallelFormWithoutSectionsIsItsGain)
{
    auto m = std::make_unique<polyml>();
    m->sumvsprod = 1;
    m->k = 2.5L;
    EXPECT_EQ(m->filter_sample(4, 0, true), 10);
}

TEST(FilterSample, ANumeratorOfOrderZeroOverTwoAddsOnlyTheOldestState)
{
    polys2l s;
    s.num = poly_of({1});
    s.den = poly_of({0, 0, 1});  // 1/z^2: two samples of delay
    const auto y = run([&](long double x, bool r) { return s.filter_sample(x, 5, 1, r); }, {1, 2, 3, 4});
    EXPECT_EQ(y, (std::vector<long double>{0, 0, 1, 2}));
}

TEST(FilterSample, AResetOnALaterSampleStartsAFreshRun)
{
    polys2l s;
    s.num = poly_of({0.2L, 0.3L});
    s.den = poly_of({-0.7L, 1});
    for (int i = 0; i < 6; ++i) s.filter_sample(1, 9, 2, i == 0);
    // Slot (9, 2) still holds state from six samples of 1; the reset must erase it for the output
    // to match slot (9, 3), which this test has not used before.
    const auto again = run([&](long double x, bool r) { return s.filter_sample(x, 9, 2, r); }, {3, 1, 0, 2});
    const auto fresh = run([&](long double x, bool r) { return s.filter_sample(x, 9, 3, r); }, {3, 1, 0, 2});
    EXPECT_EQ(again, fresh);
}

TEST(FilterSample, AnUnstableSectionIsHeldAtTheClamp)
{
    polys2l s;
    s.num = poly_of({1});
    s.den = poly_of({-10, 1});
    long double y = 0;
    // The pole at z = 10 would take the output to about 1e398 in 400 samples. Extended precision
    // can hold that, so it is the clamp that stops it at 1e300.
    for (int i = 0; i < 400; ++i) y = s.filter_sample(1, 4, 4, i == 0);
    EXPECT_EQ(y, 1e300L);
}

TEST(FilterSample, FirTapsGiveTheirCoefficientsInReverse)
{
    auto taps = std::make_unique<polyL>(2);
    taps->co[0] = 1;
    taps->co[1] = 2;
    taps->co[2] = 3;
    // y[n] = 3x[n] + 2x[n-1] + x[n-2]: the highest coefficient weighs the newest sample.
    const auto y = run([&](long double x, bool r) { return taps->filter_sample(x, 5, r); }, {1, 0, 0, 0});
    EXPECT_EQ(y, (std::vector<long double>{3, 2, 1, 0}));
    // The longest tap polynomial fits its store.
    auto longest = std::make_unique<polyL>(polyL::max_order);
    longest->co[0] = 1;
    long double last = -1;
    // With the one tap at co[0], the impulse has to stay stored for max_order more calls and comes
    // out on the last.
    for (int i = 0; i <= polyL::max_order; ++i) last = longest->filter_sample(i == 0 ? 1 : 0, 0, i == 0);
    EXPECT_EQ(last, 1);
}

TEST(FilterSample, ADirectFormDividesByTheLeadingDenominatorCoefficient)
{
    // 1/(2z - 1): lfilter([0, 1], [2, -1]) of an impulse is 0, 0.5, 0.25, 0.125.
    poly2l f;
    f.num.or = 0;
    f.num.co[0] = 1;
    f.den.or = 1;
    f.den.co[0] = -1;
    f.den.co[1] = 2;
    // Here y[n] = (x[n-1] + y[n-1]) / 2; the nonzero results are powers of two, so they compare
    // exactly.
    const auto y = run([&](long double x, bool r) { return f.filter_sample(x, 2, 2, r); }, {1, 0, 0, 0});
    EXPECT_EQ(y, (std::vector<long double>{0, 0.5L, 0.25L, 0.125L}));
    // The same in the sections.
    polys2l s(f);
    const auto ys = run([&](long double x, bool r) { return s.filter_sample(x, 7, 7, r); }, {1, 0, 0, 0});
    EXPECT_EQ(ys, y);
}

TEST(FilterSample, ADirectFormWithoutALeadingDenominatorCoefficientIsRefusedOnce)
{
    RecordingNoticeSink sink;
    poly2l f;  // z^2 / z: the numerator order above the denominator's
    f.num.or = 2;
    f.num.co[2] = 1;
    f.den.or = 1;
    f.den.co[1] = 1;
    // The sink must exist before the first sample to catch the notice. Three samples are refused
    // with output 0, yet one notice is raised.
    const auto y = run([&](long double x, bool r) { return f.filter_sample(x, 0, 1, r); }, {1, 2, 3});
    EXPECT_EQ(y, (std::vector<long double>{0, 0, 0}));
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "The Leading Denominator Coefficient Is 0.");
    // A slot outside the store is refused without touching memory.
    EXPECT_EQ(f.filter_sample(1, 5, 5, true), 0);
}

}  // namespace
