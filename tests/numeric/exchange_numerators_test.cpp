// Moving the factor s between band-pass sections on either side of the cut-off.
#include <gtest/gtest.h>

#include <memory>

#include "numeric/polyml.h"

namespace {

polysl spoly(std::initializer_list<long double> c)
{
    polysl p(static_cast<int>(c.size()) - 1);
    int i = 0;
    for (long double x : c) p.co[i++] = x;
    return p;
}

struct exchange_case {
    const char* name;
    long double wo[4];          // wo of sections 1..3 (index 0 unused)
    int num_order[4];           // numerator orders before (1: c s, 0: c, 2: c s^2)
    int den_order[4];
    int expected_order[4];      // numerator orders after
};

void PrintTo(const exchange_case& c, std::ostream* os)
{
    *os << c.name;
}

class ExchangeSectionNumerators : public ::testing::TestWithParam<exchange_case> {};

TEST_P(ExchangeSectionNumerators, MovesTheFactorS)
{
    const exchange_case& c = GetParam();
    auto m = std::make_unique<polyml>();
    m->npol = 3;
    m->meml[1].param.cutfr = 1;
    for (int i = 1; i <= 3; ++i) {
        const long double g = 1.5L + i;  // the numerator's own factor, kept through the moves
        polysl num(c.num_order[i]);
        num.co[c.num_order[i]] = g;
        m->section[i].num = num;
        m->section[i].den = c.den_order[i] == 2 ? spoly({2, 0.1L, 1}) : spoly({2, 1});
        m->wo[i] = c.wo[i];
    }
    m->exchange_section_numerators();
    for (int i = 1; i <= 3; ++i) {
        const polysl& num = m->section[i].num;
        ASSERT_EQ(num.or, c.expected_order[i]) << i;
        for (int j = 0; j < num.or; ++j) EXPECT_EQ(num.co[j], 0) << i << " " << j;
        EXPECT_EQ(num.co[num.or], 1.5L + i) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExchangeSectionNumerators,
    ::testing::Values(
        // Below then above: the later section takes s, the earlier one gives it up.
        exchange_case{"below_then_above", {0, 0.5L, 2, 3}, {0, 1, 1, 1}, {0, 2, 2, 2}, {0, 0, 2, 1}},
        // Above then below: the section below (index 2) finds section 1 above; the later one,
        // section 2, takes s.
        exchange_case{"above_then_below", {0, 2, 0.5L, 3}, {0, 1, 1, 1}, {0, 2, 2, 2}, {0, 0, 2, 1}},
        // Two below, one partner above: the first section below exchanges with it; the second
        // finds no first-order partner left.
        exchange_case{"two_pairs", {0, 0.5L, 0.7L, 2}, {0, 1, 1, 1}, {0, 2, 2, 2}, {0, 0, 1, 2}},
        // A first-order denominator or a wo at the cut-off takes no part.
        exchange_case{"wrong_shapes", {0, 0.5L, 1, 3}, {0, 1, 1, 1}, {0, 1, 2, 2}, {0, 1, 1, 1}},
        // Nothing above the cut-off: nothing moves.
        exchange_case{"no_partner", {0, 0.5L, 0.6L, 0.7L}, {0, 1, 1, 1}, {0, 2, 2, 2}, {0, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
