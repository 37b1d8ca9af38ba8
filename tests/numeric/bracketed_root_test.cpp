// The bracketed root: closed-form roots of smooth functions, including ones whose plain false
// position stalls with one end fixed (a strongly curved f), found within the asked tolerance in
// far fewer evaluations than bisection; a bracket whose ends do not differ gives its midpoint.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "numeric/bracketed_root.h"

namespace {

struct root_case {
    const char* name;
    std::function<long double(long double)> f;
    long double a, b, root;
};

TEST(BracketedRoot, FindsClosedFormRootsInFewEvaluations)
{
    const root_case cases[] = {
        {"cubic", [](long double x) { return x * x * x - 2.0L; }, 0.0L, 3.0L, std::cbrt(2.0L)},
        // convex and steep: plain false position keeps the left end for hundreds of steps
        {"exponential", [](long double x) { return std::exp(20.0L * x) - 10.0L; }, 0.0L, 1.0L,
         std::log(10.0L) / 20.0L},
        {"falling cosine", [](long double x) { return std::cos(x); }, 1.0L, 2.5L, 1.5707963267948966192L},
        {"root near an end", [](long double x) { return x - 1e-9L; }, 0.0L, 1.0L, 1e-9L},
        {"frequency scale", [](long double x) { return 1.0L - std::pow(5e9L / x, 4.0L); }, 4e9L, 6e9L, 5e9L},
    };
    for (const root_case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        const auto counted = [&](long double x) {
            ++calls;
            return c.f(x);
        };
        const long double x = bracketed_root(counted, c.a, c.b, c.f(c.a), c.f(c.b), 1e-15L, 0.0L);
        EXPECT_NEAR(static_cast<double>(x / c.root - 1.0L), 0.0, 1e-13);
        EXPECT_LT(calls, 40);  // bisection takes about fifty
    }
}

TEST(BracketedRoot, StopsAtTheAskedResidualAndOnEqualEnds)
{
    int calls = 0;
    const auto f = [&](long double x) {
        ++calls;
        return x - 0.3L;
    };
    const long double x = bracketed_root(f, 0.0L, 1.0L, -0.3L, 0.7L, 0.0L, 1e-3L);
    EXPECT_NEAR(static_cast<double>(x), 0.3, 1e-3);
    EXPECT_LE(calls, 2);
    EXPECT_EQ(bracketed_root([](long double) { return 1.0L; }, 2.0L, 4.0L, 1.0L, 1.0L, 1e-15L, 0.0L, 1), 3.0L);
}

}  // namespace
