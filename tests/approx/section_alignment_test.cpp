// The alignment of the parallel form gsms to the paired and ordered cascade gsmp, checked against
// scipy's partial fractions of the same G(s).

#include <gtest/gtest.h>

#include <complex>
#include <utility>
#include <vector>

#include "numeric/sections.h"
#include "transfer_driver_support.h"

#include "numeric/section_order_reference.inc"

namespace {

using namespace driver_tests;
using cx = std::complex<long double>;

// Coefficients go in by ascending power: {1, 0.5, 1} gives 1 + 0.5 s + s^2, of order size - 1 = 2.
// The vector needs at least one value, as an empty one would ask for order -1.
polyl to_polyl(const std::vector<double>& c)
{
    polyl p(static_cast<int>(c.size()) - 1);
    for (std::size_t i = 0; i < c.size(); ++i) p.co[i] = c[i];
    return p;
}

// Horner's scheme from the highest power down. For 1 + 0.5 s + s^2 at s = 2i the running value is
// 1, then 0.5 + 2i, then -3 + i.
cx section_value(const polys2l& q, cx s)
{
    cx n = 0, d = 0;
    for (int j = q.num.or; j >= 0; --j) n = n * s + cx(q.num.co[j]);
    for (int j = q.den.or; j >= 0; --j) d = d * s + cx(q.den.co[j]);
    return n / d;
}

// Sample values of s on the imaginary axis and on both sides of it. The second list is the first
// times 1000, for the design made at 1000 below.
const cx points[] = {{0, 0.2L}, {0, 0.8L}, {0, 1.05L}, {0, 2.5L}, {0.3L, 1.0L}, {-0.1L, 0.5L}};
const cx points_khz[] = {{0, 200}, {0, 800}, {0, 1050}, {0, 2500}, {300, 1000}, {-100, 500}};

// The elliptic low pass of order 5 as cascade and parallel form, the parallel sections shuffled.
void load_elliptic5()
{
    // The rotation moves section 1 to the end (a, b, c becomes b, c, a) and leaves section 0
    // alone. Without it the sections might already stand in cascade order, and the tests could not
    // tell alignment from doing nothing.
    const elliptic_pairing_case& c = elliptic_pairing_cases.front();
    const poly2l g(to_polyl(c.num), to_polyl(c.den));
    gsmp.from_rational(g);
    gsms.to_parallel(gsmp, g);
    ASSERT_EQ(gsms.npol, gsmp.npol);
    for (int k = 1; k < gsms.npol; ++k) gsms.swap_sections(k, k + 1);  // a rotation
}

TEST(SectionAlignment, ParallelSectionsFollowTheOrderedCascadeAndMatchTheResidues)
{
    driver_state_guard guard;
    load_elliptic5();
    align_cascade_sections(false);
    for (int j = 1; j <= gsmp.npol; ++j) EXPECT_TRUE(gsms.section[j].den == gsmp.section[j].den) << j;
    // Both forms describe one G(s), so the sum of the parallel sections must equal the product of
    // the cascade sections. Section 0 lies outside 1..npol but belongs to both totals.
    for (const cx s : points) {
        cx sum = 0, product = 1;
        for (int j = 0; j <= gsms.npol; ++j) sum += section_value(gsms.section[j], s);
        for (int j = 0; j <= gsmp.npol; ++j) product *= section_value(gsmp.section[j], s);
        EXPECT_LT(std::abs(sum - product), 1e-12L * std::abs(product)) << s;
        // Section j of the parallel form is the partial fractions of the poles of its
        // denominator.
        for (int j = 1; j <= gsms.npol; ++j) {
            // A reference pole belongs to this section if the denominator is nearly zero there.
            // Its residue over (s - p) is then added, so a quadratic section collects both poles
            // of its pair.
            const polysl& den = gsms.section[j].den;
            cx want = 0;
            for (std::size_t i = 0; i < elliptic5_poles.size(); ++i) {
                const cx p(elliptic5_poles[i].real(), elliptic5_poles[i].imag());
                cx dp = 0;
                for (int k = den.or; k >= 0; --k) dp = dp * p + cx(den.co[k]);
                if (std::abs(dp) < 1e-9L) want += cx(elliptic5_residues[i].real(), elliptic5_residues[i].imag()) / (s - p);
            }
            EXPECT_LT(std::abs(section_value(gsms.section[j], s) - want), 1e-9L * std::abs(want)) << "section " << j;
        }
    }
    EXPECT_TRUE(elliptic5_direct.empty());
}

TEST(SectionAlignment, UnequalCountsAndRepeatedPolesLeaveTheParallelFormAlone)
{
    for (int mode = 0; mode < 2; ++mode) {
        driver_state_guard guard;
        load_elliptic5();
        if (mode == 0)
            gsms.npol = gsms.npol - 1;
        else
            gsms.repr = 1;
        // Taken after the mode's change, so with the count lowered it holds the sections that
        // remain. They are still rotated, so an alignment that ran would show.
        std::vector<polysl> before;
        for (int j = 1; j <= gsms.npol; ++j) before.push_back(gsms.section[j].den);
        align_cascade_sections(false);
        for (int j = 1; j <= gsms.npol; ++j)
            EXPECT_TRUE(gsms.section[j].den == before[static_cast<std::size_t>(j - 1)]) << "mode " << mode << " section " << j;
    }
}

TEST(SectionAlignment, SectionsWithoutAnEqualStayAndDuplicatesFillTheFirstFreePlace)
{
    driver_state_guard guard;
    auto quadratic = [](long double c0, long double c1) {
        polysl p(2);
        p.co[0] = c0;
        p.co[1] = c1;
        p.co[2] = 1;
        return p;
    };
    // Traced: the parallel form goes from b, c, a to a, c, b. Places 1 and 2 both ask for a, but
    // there is one, and it takes place 1.
    gsmp.clear(3);
    gsms.clear(3);
    gsms.sumvsprod = 1;
    // The cascade holds a, a, b (a repeated denominator, with equal Q, stays in place).
    gsmp.section[1].den = quadratic(1, 0.5L);
    gsmp.section[2].den = quadratic(1, 0.5L);
    gsmp.section[3].den = quadratic(4, 1);
    gsmp.wo[1] = gsmp.wo[2] = 1;
    gsmp.wo[3] = 2;
    gsmp.Q[1] = gsmp.Q[2] = gsmp.Q[3] = 2;
    // The parallel form holds b, c (no equal), a.
    gsms.section[1].den = quadratic(4, 1);
    gsms.section[2].den = quadratic(9, 1);
    gsms.section[3].den = quadratic(1, 0.5L);
    align_cascade_sections(false);
    EXPECT_TRUE(gsms.section[1].den == quadratic(1, 0.5L)) << "a goes to the first place of its equals";
    EXPECT_TRUE(gsms.section[2].den == quadratic(9, 1)) << "c has no equal and stays";
    EXPECT_TRUE(gsms.section[3].den == quadratic(4, 1));
}

TEST(SectionAlignment, EllipticDesignShowsEachZeroPairBesideItsNearestPolePair)
{
    driver_state_guard guard;
    driver_design(6, filter_class::low, 5, 1000.0, 450.0, 1e-4);
    stop_ratio = 2.0L;
    ldb = 1;  // the stop band given by its attenuation
    compute_continuous_transfer();
    ASSERT_EQ(gs.val, 1);
    std::vector<std::pair<long double, long double>> pairs;  // (pole w^2, zero w^2)
    // The ratio co[0] / co[2] is the squared frequency whatever the section's scale. The section
    // with the real pole has no such pair and is left out.
    for (int k = 1; k <= gsmp.npol; ++k) {
        const polys2l& q = gsmp.section[k];
        if (q.num.or == 2 && q.den.or == 2)
            pairs.emplace_back(q.den.co[0] / q.den.co[2], q.num.co[0] / q.num.co[2]);
    }
    ASSERT_EQ(pairs.size(), 2u);
    // The squared logarithm of the ratio counts 4 against 1 the same as 1 against 4. Exchanging
    // the zeros of two sections must not lower the total distance.
    auto d2 = [](long double z, long double p) { return std::pow(std::log(z / p), 2.0L); };
    for (std::size_t l = 0; l < pairs.size(); ++l)
        for (std::size_t m = l + 1; m < pairs.size(); ++m)
            EXPECT_LE(d2(pairs[l].second, pairs[l].first) + d2(pairs[m].second, pairs[m].first),
                      d2(pairs[m].second, pairs[l].first) + d2(pairs[l].second, pairs[m].first));
    // Low-Q sections first.
    for (int k = 1; k < gsmp.npol; ++k)
        if (gsmp.section[k].den.or == 2 && gsmp.section[k + 1].den.or == 2) { EXPECT_LE(gsmp.Q[k], gsmp.Q[k + 1]); }
    if (gsms.npol == gsmp.npol && !gsms.repr) {
        for (int j = 1; j <= gsmp.npol; ++j) EXPECT_TRUE(gsms.section[j].den == gsmp.section[j].den) << j;
    }
    for (const cx s : points_khz)
        EXPECT_LT(std::abs(transfer_test::value_of(gsmp, s) - transfer_test::value_of(gs, s)),
                  1e-12L * std::abs(transfer_test::value_of(gs, s)));
}

}  // namespace
