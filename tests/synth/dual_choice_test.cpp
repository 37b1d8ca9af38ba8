// The choice between a ladder and its dual by element count: between equal terminations the
// form with more positions becomes the dual of the one with fewer, which analyses to the same
// response as the ladder it was made from (and, for the Butterworth fixtures, to the closed
// form 1 / sqrt(1 + x^2n) of the textbook low pass and its band-stop image); every option or
// element that ties the ladder to its form leaves both untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ladder_fixtures.h"
#include "synth/dual_choice.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace dual_choice_test_file {

namespace {

using namespace synth_test;

circuit valid(const fixture& f)
{
    circuit c = build(f);
    c.val = 1;
    return c;
}

// The dual of `from` written by hand from the element table (capacitor C -> inductor C R^2 and
// so on), the truth the replaced ladder is compared with.
void expect_dual_of(const circuit& got, const circuit& from)
{
    ASSERT_EQ(got.nele, from.nele);
    EXPECT_EQ(got.rg, from.rg);
    EXPECT_EQ(got.rl, from.rl);
    EXPECT_EQ(got.val, from.val);
    const long double R2 = from.rl * from.rl;
    for (int i = 1; i <= from.nele; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(got.ori[i], from.ori[i]);
        switch (from.typ[i]) {
        case circuit::capacitor:
            EXPECT_EQ(got.typ[i], circuit::inductor);
            EXPECT_EQ(got.siz[i], from.siz[i] * R2);
            break;
        case circuit::inductor:
            EXPECT_EQ(got.typ[i], circuit::capacitor);
            EXPECT_EQ(got.siz[i], from.siz[i] / R2);
            break;
        case circuit::resistor:
            EXPECT_EQ(got.typ[i], circuit::resistor);
            EXPECT_EQ(got.siz[i], R2 / from.siz[i]);
            break;
        case circuit::compound:
            EXPECT_EQ(got.typ[i], circuit::compound);
            EXPECT_EQ(got.tl[i], from.tc[i] * R2);
            EXPECT_EQ(got.tc[i], from.tl[i] / R2);
            break;
        default:
            ADD_FAILURE() << "unexpected kind";
        }
    }
}

// Butterworth |S21| of the low pass (x = w / wc) or its band-stop image (x = w B / (wc^2 - w^2)).
long double butterworth_s21(int n, form shape, long double w)
{
    const long double x = shape == form::bandstop_tanks ? w * bw * wc / (wc * wc - w * w) : w / wc;
    return 1.0L / std::sqrt(1.0L + std::pow(x, 2.0L * n));
}

// A shunt resistor of 1e50 across the load end: an open placeholder, one more position.
circuit with_open_placeholder(circuit c)
{
    const int i = ++c.nele;
    c.typ[i] = circuit::resistor;
    c.ori[i] = circuit::shunt;
    c.siz[i] = 1e50L;
    return c;
}

struct choice_case {
    std::string name;
    fixture smaller;
    fixture larger;
    bool ladder_smaller;  // the ladder is the form with fewer positions
    bool placeholder;     // the smaller form ends with an open placeholder resistor
};

class DualChoice : public ::testing::TestWithParam<choice_case> {};

TEST_P(DualChoice, LargerFormBecomesTheDualOfTheSmaller)
{
    const choice_case& t = GetParam();
    circuit small = valid(t.smaller);
    if (t.placeholder) small = with_open_placeholder(small);
    const circuit large = valid(t.larger);
    ASSERT_LT(small.nele, large.nele);
    circuit cir = t.ladder_smaller ? small : large;
    circuit dual = t.ladder_smaller ? large : small;
    ASSERT_EQ(cir.param.prg, cir.param.prl);
    ASSERT_TRUE(choose_ladder_by_element_count(cir, dual));
    const circuit& kept = t.ladder_smaller ? cir : dual;
    const circuit& replaced = t.ladder_smaller ? dual : cir;
    // The source form is untouched.
    EXPECT_EQ(kept.nele, small.nele);
    for (int i = 1; i <= small.nele; ++i) {
        EXPECT_EQ(kept.typ[i], small.typ[i]);
        EXPECT_EQ(kept.siz[i], small.siz[i]);
    }
    expect_dual_of(replaced, small);
    // The dual analyses to the response of the form it was made from, and to the closed form.
    const int n = static_cast<int>(t.smaller.g.size()) - 2;
    for (long double w : sample_frequencies()) {
        SCOPED_TRACE(static_cast<double>(w / wc));
        const long double want = butterworth_s21(n, t.smaller.shape, w);
        EXPECT_NEAR(s21(replaced, w), s21(small, w), 256 * eps);
        EXPECT_NEAR(s21(replaced, w), want, 256 * eps);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DualChoice,
    ::testing::Values(
        choice_case{"LadderSmaller", {"B3", butterworth_g(3)}, {"B5", butterworth_g(5)}, true, false},
        choice_case{"DualSmaller", {"B3", butterworth_g(3)}, {"B5", butterworth_g(5)}, false, false},
        choice_case{"SeriesFirstSmaller", {"B3", butterworth_g(3), form::lowpass, 0, true},
                    {"B5", butterworth_g(5)}, true, false},
        choice_case{"BandStopCompounds", {"B3", butterworth_g(3), form::bandstop_tanks},
                    {"B5", butterworth_g(5)}, true, false},
        choice_case{"OpenPlaceholder", {"B3", butterworth_g(3)}, {"B5", butterworth_g(5)}, false, true}),
    [](const ::testing::TestParamInfo<choice_case>& i) { return i.param.name; });

// Each condition that keeps both forms as they are.
struct kept_case {
    std::string name;
    std::function<void(circuit& cir, circuit& dual)> change;
};

class DualChoiceKept : public ::testing::TestWithParam<kept_case> {};

TEST_P(DualChoiceKept, BothFormsStayAsTheyAre)
{
    circuit cir = valid({"B3", butterworth_g(3)});
    circuit dual = valid({"B5", butterworth_g(5)});
    GetParam().change(cir, dual);
    const circuit cir_before = cir;
    const circuit dual_before = dual;
    EXPECT_FALSE(choose_ladder_by_element_count(cir, dual));
    for (auto [after, before] : {std::pair{&cir, &cir_before}, std::pair{&dual, &dual_before}}) {
        EXPECT_EQ(after->nele, before->nele);
        EXPECT_EQ(after->val, before->val);
        for (int i = 1; i <= before->nele; ++i) {
            EXPECT_EQ(after->typ[i], before->typ[i]);
            EXPECT_EQ(after->ori[i], before->ori[i]);
            EXPECT_EQ(after->siz[i], before->siz[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, DualChoiceKept,
    ::testing::Values(
        kept_case{"EqualCounts", [](circuit& c, circuit& d) { d = valid({"B3s", butterworth_g(3), form::lowpass, 0, true}); (void)c; }},
        kept_case{"UnequalTerminations", [](circuit& c, circuit&) { c.param.prg = c.param.prl * (1 + 1e-15); }},
        kept_case{"LadderInvalid", [](circuit& c, circuit&) { c.val = 0; }},
        kept_case{"DualInvalid", [](circuit&, circuit& d) { d.val = 0; }},
        kept_case{"NodeCapGrounds", [](circuit& c, circuit&) { c.lcapgnd = 1; }},
        kept_case{"Diplexer1", [](circuit& c, circuit&) { c.param.diplex = 1; }},
        kept_case{"Diplexer2", [](circuit& c, circuit&) { c.param.diplex2 = 1; }},
        kept_case{"BridgeT", [](circuit& c, circuit&) { c.lbridge = 1; }},
        kept_case{"ZigZag", [](circuit& c, circuit&) { c.lzig = 1; }},
        kept_case{"EqualInductors", [](circuit& c, circuit&) { c.lequalind = 1; }},
        kept_case{"HighLowPass", [](circuit& c, circuit&) { c.lpashilo = 1; }},
        kept_case{"HiLo2", [](circuit& c, circuit&) { c.param.lapasshilo2 = 1; }},
        // An attached element collapses its group of three positions in the count, so the ladder
        // of five keeps position 1 in the checked range.
        kept_case{"AttachedElement",
                  [](circuit& c, circuit& d) {
                      std::swap(c, d);
                      c.lpas[1] = 1;
                  }},
        kept_case{"CoupledElement", [](circuit& c, circuit&) { c.icoup[2] = 1; }}),
    [](const ::testing::TestParamInfo<kept_case>& i) { return i.param.name; });

}  // namespace

}  // namespace dual_choice_test_file
