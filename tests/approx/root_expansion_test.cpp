// The monic polynomial of a root set with its coefficients rounded to extended reals: against
// the exact expansion in rational arithmetic, each coefficient rounded once
// (tools/gen_root_expansion_table.py), for sets in the left half-plane (expanded in pairs of
// extended reals) and one of mixed signs (expanded in multi-precision).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "approx/spectral.h"
#include "numeric/complexl.h"
#include "numeric/roots.h"

namespace {

struct root_part {
    long double re, im;
};

struct expansion_case {
    const char* name;
    std::vector<root_part> roots;  // pairs by their upper member
    std::vector<long double> coefficients;
};

const std::vector<expansion_case>& expansion_cases()
{
    static const std::vector<expansion_case> cases{
#include "root_expansion_table.inc"
    };
    return cases;
}

// The set as a design holds it: each pair with its lower member beside it.
rootl full_set(const std::vector<root_part>& parts)
{
    rootl r;
    r.clear();
    for (const root_part& p : parts) {
        r.root[++r.or] = complexl(p.re, p.im);
        if (p.im != 0) r.root[++r.or] = complexl(p.re, -p.im);
    }
    return r;
}

TEST(RoundedPolynomial, EveryCoefficientIsTheExactOneRoundedOnce)
{
    ASSERT_EQ(expansion_cases().size(), 5u);
    for (const expansion_case& c : expansion_cases()) {
        const rootl set = full_set(c.roots);
        const polyl p = rounded_polynomial_of(set);
        ASSERT_EQ(p.or, static_cast<int>(c.coefficients.size()) - 1) << c.name;
        for (int i = 0; i <= p.or; ++i)
            EXPECT_EQ(p.co[i], c.coefficients[static_cast<std::size_t>(i)]) << c.name << ", s^" << i;
    }
}

// The multi-precision expansion it stands in for is within one unit of the last place of every
// coefficient (its conversion to extended reals rounds twice: to 90 bits, then to 64), with the
// roots listed in the reverse order.
TEST(RoundedPolynomial, MultiPrecisionExpansionAgreesToOneUnitOfTheLastPlace)
{
    for (const expansion_case& c : expansion_cases()) {
        rootl set = full_set(c.roots);
        for (int i = 1, j = set.or; i < j; ++i, --j) std::swap(set.root[i], set.root[j]);
        const polyl fast = rounded_polynomial_of(set);
        const polyl slow(precise_polynomial_of(set));
        ASSERT_EQ(fast.or, slow.or) << c.name;
        for (int i = 0; i <= fast.or; ++i) {
            const long double x = slow.co[i];
            EXPECT_TRUE(fast.co[i] == x || fast.co[i] == std::nextafter(x, INFINITY) ||
                        fast.co[i] == std::nextafter(x, -INFINITY))
                << c.name << ", s^" << i;
        }
    }
}

// Small sets and sets the pairs cannot hold go through the multi-precision expansion as they
// are: one or two roots, a right-half-plane root, parts beyond 2^+-150.
TEST(RoundedPolynomial, OtherSetsAreExpandedInMultiPrecision)
{
    const std::vector<std::vector<complexl>> sets{
        {},
        {complexl(-2, 0)},
        {complexl(-1, 3), complexl(-1, -3)},
        {complexl(-1, 0), complexl(-0.5L, 2), complexl(-0.5L, -2), complexl(0.25L, 0)},
        {complexl(-1, 0), complexl(-0x1p200L, 0), complexl(-3, 1), complexl(-3, -1)},
        {complexl(-1, 0), complexl(-0x1p-160L, 1), complexl(-0x1p-160L, -1)},
    };
    for (const std::vector<complexl>& roots : sets) {
        rootl set;
        set.clear();
        for (const complexl& z : roots) set.root[++set.or] = z;
        const polyl fast = rounded_polynomial_of(set);
        const polyl slow(precise_polynomial_of(set));
        ASSERT_EQ(fast.or, slow.or) << roots.size();
        for (int i = 0; i <= fast.or; ++i) EXPECT_EQ(fast.co[i], slow.co[i]) << roots.size() << ", s^" << i;
    }
}

}  // namespace
