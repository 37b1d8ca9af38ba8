// The sum-of-products algebra: cancellation, products, the unit term, selection by degree,
// derivatives, the capacity refusals, and the general Sallen-Key network function against the
// closed form the response solver evaluates.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "active/response.h"
#include "active/symbolic.h"
#include "numeric/capacity.h"

namespace {

// Entries are written straight into y.e, so k must be a valid index of it, and a k listed twice
// keeps its last value.
vectorl values_of(std::initializer_list<std::pair<int, long double>> v)
{
    vectorl y;
    y.clear();
    for (const auto& [k, x] : v) y.e[k] = x;
    return y;
}

// Here x is (s1 + s2)·s3, two terms. Subtracting it cancels both, while adding it appends the
// equal terms unmerged, so the count goes from 2 to 4.
TEST(Symbolic, SumMinusItselfIsEmptyAndSumPlusItselfKeepsEveryTerm)
{
    auto x = std::make_unique<istring>(sym(1));
    x->add(sym(2)).multiply_symbol(3);
    auto d = std::make_unique<istring>(*x);
    d->subtract(*x);
    EXPECT_EQ(d->count, 0);
    *d = *x;
    d->add(*x);
    EXPECT_EQ(d->count, 4);
}

TEST(Symbolic, ProductsAreSortedSoThatEqualProductsCancel)
{
    auto a = std::make_unique<istring>(sym(3));
    a->multiply_symbol(1);
    auto b = std::make_unique<istring>(sym(1));
    b->multiply_symbol(3);
    // Terms and the symbols within a term are counted from 1. The product was built as 3 times 1
    // but is stored as 1, 3, the same order b has, and this lets the subtraction match them.
    EXPECT_EQ(a->term[1].code[1], 1);
    EXPECT_EQ(a->term[1].code[2], 3);
    a->subtract(*b);
    EXPECT_EQ(a->count, 0);
}

TEST(Symbolic, UnitTermLeavesProductsUnchangedAndEvaluatesToOne)
{
    auto x = std::make_unique<istring>(sym(4));
    x->add(sym(5));
    const auto before = std::make_unique<istring>(*x);
    x->multiply_term(iterm::symbol(0)).multiply(sym(0)).multiply_symbol(0);
    ASSERT_EQ(x->count, before->count);
    for (int i = 1; i <= x->count; ++i) EXPECT_TRUE(x->term[i].same_symbols(before->term[i]));
    iterm unit = iterm::symbol(0);
    unit.sign = -1;
    // The empty product is 1 with no symbol values given, and the sign of -1 does not enter
    // value().
    EXPECT_EQ(unit.value(values_of({})), 1.0L);
    iterm t = iterm::symbol(7);
    t.multiply(unit);
    // multiply takes over the factor's symbols but not its sign, so t stays at +1.
    EXPECT_EQ(t.sign, 1);
    EXPECT_TRUE(t.same_symbols(iterm::symbol(7)));
}

TEST(Symbolic, ZeroSymbolRemovesEveryPowerAndSingleTermsNeverCancel)
{
    istring x{iterm::of({2, 2, 5}), iterm::of({2, 3}), iterm::of({3, 4})};
    // Symbol 2 is squared in the first term and single in the second; both terms go, and only 3·4
    // is left.
    x.zero_symbol(2);
    ASSERT_EQ(x.count, 1);
    EXPECT_TRUE(x.term[1].same_symbols(iterm::of({3, 4})));
    x.cancel();
    EXPECT_EQ(x.count, 1);
}

TEST(Symbolic, SelectDegreeCountsRepeatedSetSymbols)
{
    istring x{iterm::of({3, 3, 5}), iterm::of({3, 5}), iterm::of({4, 23}), iterm::of({1, 2})};
    // Occurrences of 3, 4 and 23 are counted with repetition: 3·3·5 has 2, 3·5 has 1, 4·23 has 2
    // and 1·2 has 0. The survivors keep their order.
    x.select_degree(iterm::of({3, 4, 23}), 2);
    ASSERT_EQ(x.count, 2);
    EXPECT_TRUE(x.term[1].same_symbols(iterm::of({3, 3, 5})));
    EXPECT_TRUE(x.term[2].same_symbols(iterm::of({4, 23})));
}

TEST(Symbolic, DerivativeUsesTheTermValues)
{
    const istring x{iterm::of({2, 2, 5})};
    term_values tv;
    vectorl y = values_of({{2, 0.5L}, {5, 3.0L}});
    // evaluate fills tv, which derivative then reads, so it must run again whenever y changes.
    // Here 0.5² · 3 = 0.75 and the derivative is 2 · 0.5 · 3 = 3.
    EXPECT_EQ(x.evaluate(y, tv), 0.75L);
    EXPECT_EQ(x.derivative(y, 2, tv), 3.0L);
    // At zero, dividing the term's value by y2 would give 0/0; the derivative must still come out
    // as exactly 0.
    y.e[2] = 0.0L;
    x.evaluate(y, tv);
    EXPECT_EQ(x.derivative(y, 2, tv), 0.0L);
    // A single occurrence at value 0: the product of the other symbols.
    const istring z{iterm::of({2, 5})};
    z.evaluate(y, tv);
    EXPECT_EQ(z.derivative(y, 2, tv), 3.0L);
}

TEST(Symbolic, SumsAndProductsPastTheirLimitsAreRefused)
{
    const long before = capacity_refusal_count();
    auto big = std::make_unique<istring>();
    for (int k = 1; k <= 30; ++k) big->add(sym(k));
    auto wide = std::make_unique<istring>();
    for (int k = 31; k <= 50; ++k) wide->add(sym(k));
    big->multiply(*wide);  // 600 terms
    EXPECT_TRUE(big->overflow);
    // A refused product leaves the sum as it was, with its 30 terms, and only raises the overflow
    // flag.
    EXPECT_EQ(big->count, 30);
    iterm t = iterm::of({1, 2, 3, 4, 5, 6});
    // Six and six symbols would make twelve; the refusal returns false and t keeps its own six.
    EXPECT_FALSE(t.multiply(iterm::of({1, 2, 3, 4, 5, 6})));
    EXPECT_EQ(t.count, 6);
    // The refusal counter keeps running across calls, so only its growth since the start of the
    // test is compared.
    EXPECT_GE(capacity_refusal_count(), before + 2);
}

TEST(Symbolic, MfbSymbolSlots)
{
    // The 18 slots are all different, so no two symbols share one; 23, past the table, maps to
    // itself.
    const int want[18] = {0, 22, 14, 15, 18, 19, 20, 9, 21, 10, 1, 4, 2, 3, 5, 7, 8, 6};
    for (int k = 0; k <= 17; ++k) EXPECT_EQ(mfb_symbol_slot(k), want[k]) << k;
    EXPECT_EQ(mfb_symbol_slot(23), 23);
}

// N/D of the symbolic network at random admittances equals the closed form of the response
// solver's input-fed Sallen-Key form; with {6, 8} absent D reduces to
// y7 (y1 y2 + (y3 + y23)(y1 + y2 + y4)) - y2 y4 y5.
TEST(Symbolic, SallenKeyNetworkMatchesTheClosedForm)
{
    // The fixed seed makes each run draw the same admittances.
    std::mt19937 rng(97);
    std::uniform_real_distribution<double> u(0.2, 3.0);
    auto num = std::make_unique<istring>();
    auto den = std::make_unique<istring>();
    term_values tv;
    for (int trial = 0; trial < 20; ++trial) {
        vectorl y;
        y.clear();
        for (const int k : {1, 2, 3, 4, 5, 6, 7, 8, 23}) y.e[k] = u(rng);
        // An empty term marks no symbol as absent. num and den are reused in every trial, so each
        // call has to replace their contents.
        sallen_key_network_function(iterm(), *num, *den);
        auto s = std::make_unique<astage>();
        s->Rpres[5] = s->Rpres[6] = 1;
        stage_elements t{};
        for (const int k : {1, 2, 3, 4, 5, 6, 7, 8, 23}) t.Y[k] = complexl(y.e[k]);
        // All admittances are real here, so the real part alone is compared.
        const complexl h = sallen_key_stage_response(*s, t);
        const long double ratio = num->evaluate(y, tv) / den->evaluate(y, tv);
        EXPECT_NEAR(static_cast<double>(ratio), static_cast<double>(h.re), 1e-15 * std::fabs(static_cast<double>(h.re)) + 1e-18);

        // y still holds nonzero values for 6 and 8, so a term left over with either symbol would
        // show up in the comparison.
        sallen_key_network_function(iterm::of({6, 8}), *num, *den);
        const long double* Y = y.e;
        const long double want = Y[7] * (Y[1] * Y[2] + (Y[3] + Y[23]) * (Y[1] + Y[2] + Y[4])) - Y[2] * Y[4] * Y[5];
        EXPECT_NEAR(static_cast<double>(den->evaluate(y, tv)), static_cast<double>(want), 1e-14 * std::fabs(static_cast<double>(want)));
    }
}

// The degree split gives the coefficients of s^0, s^1, s^2: their polynomial at s equals the
// closed form with the capacitor admittances s y.
TEST(Symbolic, DegreeSplitGivesThePowersOfS)
{
    auto num = std::make_unique<istring>();
    auto den = std::make_unique<istring>();
    sallen_key_network_function(iterm::of({6, 8}), *num, *den);
    const iterm caps = iterm::of({3, 4, 23});
    vectorl y;
    y.clear();
    // Entries 6 and 8 are zero to match the symbols removed above; entry 0 is filler, as the loop
    // starts at 1.
    const long double v[] = {0, 1.3L, 0.7L, 2.1L, 0.4L, 1.9L, 0, 0.8L, 0};
    for (int k = 1; k <= 8; ++k) y.e[k] = v[k];
    y.e[23] = 0.6L;
    term_values tv;
    long double n[3], d[3];
    for (int p = 0; p < 3; ++p) {
        // select_degree drops terms in place, so every power starts from a fresh copy. In the
        // denominator y1·y2·y7 goes to d[0], y2·y4·y5 to d[1] and y3·y4·y7 to d[2].
        auto q = std::make_unique<istring>(*num);
        n[p] = q->select_degree(caps, p).evaluate(y, tv);
        *q = *den;
        d[p] = q->select_degree(caps, p).evaluate(y, tv);
    }
    auto s = std::make_unique<astage>();
    s->Rpres[5] = s->Rpres[6] = 1;
    for (const long double w : {0.3L, 1.0L, 4.0L}) {
        const complexl jw(0.0L, w);
        stage_elements t{};
        for (int k = 1; k <= 8; ++k) t.Y[k] = complexl(y.e[k]);
        t.Y[23] = complexl(y.e[23]);
        // These must be the same symbols as in caps: the factor jw given to each one here is what
        // the powers of jw supply below.
        for (const int k : {3, 4, 23}) t.Y[k] = jw * y.e[k];
        const complexl want = sallen_key_stage_response(*s, t);
        const complexl got = (complexl(n[0]) + jw * n[1] + jw * jw * n[2]) / (complexl(d[0]) + jw * d[1] + jw * jw * d[2]);
        EXPECT_LT(static_cast<double>(abs(got - want)), 1e-15);
    }
}

}  // namespace
