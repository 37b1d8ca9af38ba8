// Accuracy of the extended-precision root finder against roots computed at 60 digits from the
// very coefficients it is given (tests/numeric/root_accuracy_table.inc, written by
// tools/gen_root_accuracy_table.py): Butterworth, Chebyshev I (1 dB, 0.1 dB) and Bessel
// polynomials of orders 5 to 30, every coefficient an exact extended real. The finder stops
// polishing a root once its value is within the rounding error of the evaluation, instead of
// running all 40 Newton steps and then the rectangle search; each case holds it to within a
// digit (ten times) of the error of the finder that did, listed below with the case.
#include "numeric/root_finder.h"

#include "root_families.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// This file's own names, apart from those of the other tests compiled with it.
namespace root_accuracy_test_file {

namespace {

using root_families::cplx;

struct accuracy_case {
    int family;
    int order;
    std::vector<long double> co;     // c0 .. cn
    std::vector<long double> roots;  // re, im of each root
};

const accuracy_case cases[] = {
#include "root_accuracy_table.inc"
};

// Worst relative root error of the finder that ran 40 Newton steps and the rectangle search on
// every root it could not accept by value (polyl::roots, polyl::roots_direct), by family and
// order.
struct earlier_error {
    int family;
    int order;
    long double roots;
    long double direct;
};

const earlier_error earlier[] = {
    {0, 5, 1.53e-19L, 1.53e-19L},  {0, 8, 1.21e-17L, 1.21e-17L},  {0, 10, 3.04e-17L, 3.04e-17L},
    {0, 12, 9.38e-17L, 9.38e-17L}, {0, 15, 1.36e-14L, 1.36e-14L}, {0, 18, 6.22e-13L, 6.22e-13L},
    {0, 20, 3.57e-12L, 3.57e-12L}, {0, 22, 2.05e-11L, 2.05e-11L}, {0, 25, 6.89e-10L, 6.89e-10L},
    {0, 28, 7.60e-09L, 7.60e-09L}, {0, 30, 9.92e-08L, 9.92e-08L}, {1, 5, 9.36e-20L, 9.36e-20L},
    {1, 8, 3.55e-19L, 3.55e-19L},  {1, 10, 2.09e-18L, 2.09e-18L}, {1, 12, 4.76e-18L, 4.76e-18L},
    {1, 15, 1.54e-17L, 1.54e-17L}, {1, 18, 8.09e-16L, 8.09e-16L}, {1, 20, 1.78e-15L, 1.78e-15L},
    {1, 22, 1.52e-14L, 1.52e-14L}, {1, 25, 3.08e-13L, 3.08e-13L}, {1, 28, 6.61e-12L, 6.61e-12L},
    {1, 30, 2.55e-11L, 2.55e-11L}, {2, 5, 1.36e-19L, 1.36e-19L},  {2, 8, 2.86e-19L, 2.86e-19L},
    {2, 10, 5.95e-18L, 5.95e-18L}, {2, 12, 1.50e-17L, 1.50e-17L}, {2, 15, 1.65e-17L, 1.65e-17L},
    {2, 18, 7.62e-16L, 7.62e-16L}, {2, 20, 1.01e-14L, 1.01e-14L}, {2, 22, 1.48e-14L, 1.48e-14L},
    {2, 25, 7.30e-13L, 7.30e-13L}, {2, 28, 4.54e-12L, 4.54e-12L}, {2, 30, 2.05e-11L, 2.05e-11L},
    {3, 5, 1.72e-18L, 1.72e-18L},  {3, 8, 7.53e-17L, 7.53e-17L},  {3, 10, 1.06e-15L, 1.06e-15L},
    {3, 12, 9.15e-15L, 9.15e-15L}, {3, 15, 1.74e-13L, 1.74e-13L}, {3, 18, 6.31e-12L, 6.31e-12L},
    {3, 20, 3.81e-10L, 3.81e-10L}, {3, 22, 6.49e-10L, 6.49e-10L}, {3, 25, 8.62e-08L, 8.62e-08L},
    {3, 28, 3.01e-06L, 3.01e-06L}, {3, 30, 1.05e-04L, 1.05e-04L},
};

std::pair<long double, long double> parts(const rootl& r, int i) { return {r.root[i].re, r.root[i].im}; }

TEST(RootAccuracy, WithinADigitOfTheFinderThatPolishedEveryRoot) {
    ASSERT_EQ(std::size(cases), std::size(earlier));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const accuracy_case& c = cases[k];
        const earlier_error& e = earlier[k];
        ASSERT_EQ(c.family, e.family);
        ASSERT_EQ(c.order, e.order);
        const std::string what = "family " + std::to_string(c.family) + " order " + std::to_string(c.order);
        polyl p(c.order);
        for (int i = 0; i <= c.order; ++i) p.co[i] = c.co[static_cast<std::size_t>(i)];
        std::vector<cplx> expected;
        for (std::size_t i = 0; i + 1 < c.roots.size(); i += 2) expected.emplace_back(c.roots[i], c.roots[i + 1]);
        ASSERT_EQ(static_cast<int>(expected.size()), c.order) << what;

        const rootl r = p.roots();
        EXPECT_TRUE(root_families::well_formed(r, parts)) << what;
        EXPECT_LE(root_families::worst_relative_error(r, expected, parts), 10 * e.roots) << what;
        polyl q = p;
        const rootl d = q.roots_direct();
        EXPECT_TRUE(root_families::well_formed(d, parts)) << what;
        EXPECT_LE(root_families::worst_relative_error(d, expected, parts), 10 * e.direct) << what;
    }
}

}  // namespace

}  // namespace root_accuracy_test_file
