// Sallen-Key (kind 8) and multiple-feedback (kind 9) stages: each stage is synthesised from a
// section and its response is compared with the section over frequency, by formula (the
// closed forms checked against an independent nodal solver in response_test.cpp) and by the
// nodal path with the frame's near-ideal op-amp model; the design rules' edge cases; the
// failures that must not pass as a success.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "active/stage_synthesis.h"
#include "active/stage_test_support.h"

namespace {

// One circuit with one stage of the given kind realising num / den.
struct rig {
    std::unique_ptr<Actcir> a = std::make_unique<Actcir>();
    std::unique_ptr<polyml> m = std::make_unique<polyml>();
    polysl num, den;

    rig(int kind, const polysl& n, const polysl& d) : num(n), den(d)
    {
        a->casc = 1;
        a->nbiq = 1;
        a->nVout = 1;
        a->param.cutfr = 1.0;
        m->npol = 1;
        m->k = 1.0L;
        m->meml[1].param.cutfr = 1.0;
        a->stages[1].type = kind;
        m->section[1].num = n;
        m->section[1].den = d;
        m->wo[1] = std::sqrt(d.co[0] / d.co[2]);
        m->Q[1] = std::sqrt(d.co[0] * d.co[2]) / d.co[1];
    }
    astage& s() { return a->stages[1]; }
    int run() { return synthesize_stages(*a, *m, -1); }
    // The worst relative difference between the stage and sign * N/D at five frequencies, by
    // formula (nodal = false) or by the nodal path with the op-amp model.
    long double error(long double sign, bool nodal = false)
    {
        a->LAmp = nodal;
        long double worst = 0.0L;
        for (const long double x : {0.05L, 0.5L, 0.97L, 2.0L, 20.0L}) {
            const complexl want = eval(num, complexl(0.0L, x)) / eval(den, complexl(0.0L, x)) * sign;
            const complexl got = a->response_at_mode(x, 0);
            worst = std::max(worst, abs(got - want) / std::max(1.0L, abs(want)));
        }
        a->LAmp = 0;
        return worst;
    }
};

const polysl den09 = poly({1.0L, 1.0L / 0.9L, 1.0L});
const polysl den_q5 = poly({1.0L, 0.2L, 1.0L});

struct row {
    const char* name;
    int kind;
    polysl num;
    polysl den;
    long double K8;   // kind 9: positive-feedback ratio
    bool tcaps;       // kind 9: "T Caps"
    bool alternate;   // kind 9: "Alternate Notch"
    long double sign;
};

std::string describe(const row& r) { return r.name; }
void PrintTo(const row& r, std::ostream* os) { *os << r.name; }

class Realisation : public ::testing::TestWithParam<row> {};

TEST_P(Realisation, StageRealisesTheSection)
{
    const row& r = GetParam();
    rig g(r.kind, r.num, r.den);
    g.s().K8rat = r.K8;
    g.s().BTalt = r.alternate;
    g.a->ltcap = r.tcaps;
    ASSERT_EQ(g.run(), stage_ok);
    EXPECT_LT(g.error(r.sign), 3e-14L);
    EXPECT_LT(g.error(r.sign, true), 1e-6L);
}

const row rows[] = {
    {"sk_lp_unity", stage_sallen_key, poly({1.0L}), den09, 0, false, false, 1},
    {"sk_lp_half", stage_sallen_key, poly({0.5L}), den09, 0, false, false, 1},
    {"sk_lp_three", stage_sallen_key, poly({3.0L}), den09, 0, false, false, 1},
    {"sk_lp_unity_q5", stage_sallen_key, poly({1.0L}), den_q5, 0, false, false, 1},
    {"sk_lp_half_q5", stage_sallen_key, poly({0.5L}), den_q5, 0, false, false, 1},
    {"sk_lp_three_q5", stage_sallen_key, poly({3.0L}), den_q5, 0, false, false, 1},
    {"sk_hp_unity", stage_sallen_key, poly({0, 0, 1.0L}), den09, 0, false, false, 1},
    {"sk_hp_half", stage_sallen_key, poly({0, 0, 0.5L}), den09, 0, false, false, 1},
    {"sk_hp_three", stage_sallen_key, poly({0, 0, 3.0L}), den09, 0, false, false, 1},
    {"sk_hp_three_q5", stage_sallen_key, poly({0, 0, 3.0L}), den_q5, 0, false, false, 1},
    {"sk_bp_b1", stage_sallen_key, poly({0, 0.5L}), den09, 0, false, false, 1},
    {"sk_bp_b2", stage_sallen_key, poly({0, 1.0L}), den09, 0, false, false, 1},
    {"sk_bp_b2_equal", stage_sallen_key, poly({0, 1.0L / 0.9L}), den09, 0, false, false, 1},
    {"sk_bp_b2_high", stage_sallen_key, poly({0, 3.0L}), den09, 0, false, false, 1},
    {"sk_bp_q5", stage_sallen_key, poly({0, 1.0L}), den_q5, 0, false, false, 1},
    {"sk_bp_b1_q5", stage_sallen_key, poly({0, 0.1L}), den_q5, 0, false, false, 1},
    {"sk_notch", stage_sallen_key, poly({1.0L, 0, 1.0L}), den09, 0, false, false, -1},
    {"sk_notch_q5", stage_sallen_key, poly({1.0L, 0, 1.0L}), den_q5, 0, false, false, -1},
    {"sk_notch_gain2", stage_sallen_key, poly({2.0L, 0, 2.0L}), den09, 0, false, false, -1},
    {"sk_allpass", stage_sallen_key, poly({1.0L, -1.0L / 0.9L, 1.0L}), den09, 0, false, false, -1},
    {"mfb_lp", stage_mfb, poly({1.0L}), den09, 0, false, false, -1},
    {"mfb_lp_half", stage_mfb, poly({0.5L}), den09, 0, false, false, -1},
    {"mfb_lp_three", stage_mfb, poly({3.0L}), den09, 0, false, false, -1},
    {"mfb_lp_k2", stage_mfb, poly({1.0L}), den09, 2, false, false, -1},
    {"mfb_lp_three_k2", stage_mfb, poly({3.0L}), den_q5, 2, false, false, -1},
    {"mfb_hp", stage_mfb, poly({0, 0, 1.0L}), den09, 0, false, false, -1},
    {"mfb_hp_half", stage_mfb, poly({0, 0, 0.5L}), den09, 0, false, false, -1},
    {"mfb_hp_three_k2", stage_mfb, poly({0, 0, 3.0L}), den09, 2, false, false, -1},
    {"mfb_hp_k2", stage_mfb, poly({0, 0, 1.0L}), den_q5, 2, false, false, -1},
    {"mfb_bp_t", stage_mfb, poly({0, 1.0L}), den09, 0, true, false, -1},
    {"mfb_bp_t_step5", stage_mfb, poly({0, 3.0L}), den09, 0, true, false, -1},
    {"mfb_bp_t_k2", stage_mfb, poly({0, 1.0L}), den_q5, 2, true, false, -1},
    {"mfb_bp", stage_mfb, poly({0, 1.0L}), den09, 0, false, false, -1},
    {"mfb_bp_q5", stage_mfb, poly({0, 1.0L}), den_q5, 0, false, false, -1},
    {"mfb_bp_k2", stage_mfb, poly({0, 1.0L}), den_q5, 2, false, false, -1},
    {"mfb_notch_t", stage_mfb, poly({0.5L, 0, 0.5L}), den09, 0, true, false, 1},
    {"mfb_notch", stage_mfb, poly({0.5L, 0, 0.5L}), den09, 0, false, false, 1},
    {"mfb_notch_k3", stage_mfb, poly({0.5L, 0, 0.5L}), den09, 3, false, false, 1},
    {"mfb_notch_t_k3", stage_mfb, poly({0.5L, 0, 0.5L}), den09, 3, true, false, 1},
    {"mfb_notch_wide_k3", stage_mfb, poly({0.2L, 0, 0.2L}), poly({1.0L, 4.0L, 1.0L}), 3, false, false, 1},
    {"mfb_hp_notch", stage_mfb, poly({0.9L, 0, 1.5L}), den09, 0, false, false, 1},
    {"mfb_hp_notch_k2", stage_mfb, poly({0.5L, 0, 3.0L}), poly({1.0L, 4.0L, 1.0L}), 2, false, false, 1},
    {"mfb_lp_notch", stage_mfb, poly({3.0L, 0, 0.9L}), den09, 0, false, false, 1},
    {"mfb_lp_notch_k2", stage_mfb, poly({10.0L, 0, 0.9L}), poly({1.0L, 2.0L, 1.0L}), 2, false, false, 1},
};

INSTANTIATE_TEST_SUITE_P(Sections, Realisation, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<row>& i) { return describe(i.param); });

}  // namespace

namespace {

struct notch_row {
    const char* name;
    polysl num;
    polysl den;
};

void PrintTo(const notch_row& r, std::ostream* os) { *os << r.name; }

class NotchSearch : public ::testing::TestWithParam<notch_row> {};

// The Newton searches stop at a step sum below 1e-6: the realisation equals the section to
// about that.
TEST_P(NotchSearch, ConvergedStageRealisesTheSection)
{
    const notch_row& r = GetParam();
    rig g(stage_sallen_key, r.num, r.den);
    ASSERT_EQ(g.run(), stage_ok);
    EXPECT_LT(g.error(1), 1e-6L);
    EXPECT_LT(g.error(1, true), 1e-6L);
}

const notch_row notch_rows[] = {
    {"lp_notch_unity", poly({1.0L, 0, 0.4L}), den09},
    {"lp_notch_above", poly({2.5L, 0, 1.0L}), den09},
    {"lp_notch_below", poly({0.5L, 0, 0.2L}), den09},
    {"lp_notch_q5", poly({1.0L, 0, 0.4L}), den_q5},
    {"hp_notch_unity", poly({0.4L, 0, 1.0L}), den09},
    {"hp_notch_above", poly({0.4L, 0, 2.0L}), den09},
    {"hp_notch_below", poly({0.2L, 0, 0.5L}), den09},
    {"general", poly({0.7L, 0.4L, 1.6L}), den09},
};

INSTANTIATE_TEST_SUITE_P(Sections, NotchSearch, ::testing::ValuesIn(notch_rows),
                         [](const ::testing::TestParamInfo<notch_row>& i) { return std::string(i.param.name); });

}  // namespace
