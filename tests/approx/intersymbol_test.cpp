// Intersymbol-interference measure against the closed-form impulse responses of prototypes
// with real poles.
#include "approx/intersymbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "prototype_test_support.h"

namespace {

using namespace prototype_test;

// The parallel form of f, in a work form of its own (a sectioned form is too large for the
// stack).
const polyml& parallel_form(const poly2l& f)
{
    static polyml cascade;
    static polyml parallel;
    cascade.from_rational(f);
    parallel.to_parallel(cascade, f);
    return parallel;
}

// The measure from the analog response h, sampled every 0.01 from 0 to 5141: the squared samples
// a whole number of 314-sample periods from the first largest positive sample (sample 0 when no
// sample is positive), after it only in mode 2.
long double expected_measure(const std::function<long double(long double)>& h, int mode)
{
    int peak = 0;
    long double best = 0;
    for (int i = 0; i <= 5141; ++i) {
        if (h(i * 0.01L) > best) {
            best = h(i * 0.01L);
            peak = i;
        }
    }
    long double sum = 0;
    for (int j = mode == 2 ? peak + 1 : 1; j <= 5141; ++j)
        if (j != peak && (j - peak) % 314 == 0) sum += h(j * 0.01L) * h(j * 0.01L);
    return sum;
}

struct isi_case {
    const char* name;
    poly2l g;
    std::function<long double(long double)> h;
};

void PrintTo(const isi_case& c, std::ostream* os) { *os << c.name; }

class IntersymbolInterference : public ::testing::TestWithParam<isi_case> {};

TEST_P(IntersymbolInterference, SumsTheSquaredSamplesAtWholeSymbolPeriods)
{
    const isi_case& c = GetParam();
    const polyml& g = parallel_form(c.g);
    for (int mode : {0, 2}) {
        const long double expected = expected_measure(c.h, mode);
        EXPECT_NEAR(static_cast<double>(intersymbol_interference(g, mode)),
                    static_cast<double>(expected), static_cast<double>(1e-9L * expected + 1e-30L))
            << "mode " << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prototypes, IntersymbolInterference,
    ::testing::Values(
        // Peak at sample 0: both modes agree.
        isi_case{"FirstOrder", poly2l(polyl_one, poly({1, 1})),
                 [](long double t) { return std::exp(-t); }},
        // 1/((s + 0.2)(s + 0.3)): peak near t = 4.05, one symbol period before it counts in
        // mode 0 only.
        isi_case{"SlowRise", poly2l(polyl_one, poly({0.06L, 0.5L, 1})),
                 [](long double t) { return (std::exp(-0.2L * t) - std::exp(-0.3L * t)) / 0.1L; }},
        // A response that is never positive keeps the peak at sample 0.
        isi_case{"NegativeResponse", poly2l(poly({-1}), poly({0.5L, 1})),
                 [](long double t) { return -std::exp(-0.5L * t); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IntersymbolInterferenceModes, DifferWhenThePeakIsLate)
{
    const polyml& g = parallel_form(poly2l(polyl_one, poly({0.06L, 0.5L, 1})));
    EXPECT_GT(intersymbol_interference(g, 0), intersymbol_interference(g, 2));
}

TEST(IntersymbolInterferenceModes, LeavesThePrototypeAlone)
{
    const polyml& g = parallel_form(poly2l(polyl_one, poly({1, 1})));
    const int sections = g.npol;
    const polys2l first = g.section[1];
    intersymbol_interference(g, 0);
    EXPECT_EQ(g.npol, sections);
    EXPECT_EQ(g.section[1].den.co[0], first.den.co[0]);
    EXPECT_EQ(g.section[1].num.co[0], first.num.co[0]);
}

}  // namespace
