// The time fills against scipy (tools/gen_graph_reference.py), closed forms and their own rules.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "graph/time_response.h"
#include "numeric/number_text.h"
#include "platform/forms.h"
#include "graph_reference.inc"
#include "ramp_reference.inc"
#include "graph_test_support.h"

namespace {

using namespace graph_test;

TEST(ContinuousTimeResponse, MatchesScipyForTheReferenceDesigns)
{
    for (const auto& c : graph_reference::continuous_cases) {
        graph_guard guard;
        load_continuous(c.num, c.den, c.w0);
        mint = 0;
        maxt = c.maxt;
        // The default 300 points; the table holds every fifth.
        const int every = 5;
        time_points = every * graph_reference::continuous_points;
        auto r = fresh_record();
        compute_continuous_time_response(*r);
        ASSERT_TRUE(r->val) << c.name;
        ASSERT_EQ(r->npts, time_points) << c.name;
        EXPECT_DOUBLE_EQ(r->xmax, c.tmax) << c.name;
        // Step invariance is exact at the samples; the impulse invariant copy too.
        const double step_tol = 1e-9 * peak_of(c.step);
        const double impulse_tol = 1e-9 * peak_of(c.impulse);
        // The ramp is evaluated in closed form: exact at the samples as well.
        const double ramp_tol = 1e-9 * peak_of(c.ramp);
        for (int j = 0; j <= graph_reference::continuous_points; ++j) {
            const int i = every * j;
            EXPECT_NEAR(r->y[0][i], c.step[j], step_tol) << c.name << " w0 " << c.w0 << " j " << j;
            EXPECT_NEAR(r->y[1][i], c.ramp[j], ramp_tol) << c.name << " w0 " << c.w0 << " j " << j;
            if (j > 0) {
                EXPECT_NEAR(r->y[2][i], c.impulse[j], impulse_tol) << c.name << " w0 " << c.w0 << " j " << j;
            }
        }
    }
}

// The exact ramp response (scipy's step of H(s)/s) at coarse and fine sampling, through the
// design's own fill and through the fill of a circuit's transfer function.
TEST(ContinuousTimeResponse, RampMatchesTheExactRampResponseAtCoarseAndFineSampling)
{
    for (const auto& c : ramp_reference::ramp_cases) {
        for (int through_function = 0; through_function < 2; ++through_function) {
            graph_guard guard;
            load_continuous(c.num, c.den, c.w0);
            mint = 0;
            maxt = c.maxt;
            time_points = c.points;
            auto r = fresh_record();
            if (through_function != 0) {
                ASSERT_TRUE(compute_function_time_response(*r, gsmp, gsms, true, c.w0, 1, gs.param)) << c.name;
            } else {
                compute_continuous_time_response(*r);
            }
            ASSERT_TRUE(r->val) << c.name;
            ASSERT_EQ(r->npts, c.points) << c.name;
            ASSERT_DOUBLE_EQ(r->xmax, c.tmax) << c.name;
            const double tol = 1e-6 * peak_of(c.ramp);
            double worst = 0;
            int at = 0;
            for (int j = 0; j <= c.points; ++j) {
                const double e = std::fabs(r->y[1][j] - c.ramp[j]);
                if (e > worst) {
                    worst = e;
                    at = j;
                }
            }
            EXPECT_LE(worst, tol) << c.name << " points " << c.points << " function " << through_function
                                  << " worst at j " << at << ": " << r->y[1][at] << " against " << c.ramp[at];
        }
    }
}

TEST(ContinuousTimeResponse, FirstOrderLowPassFollowsItsClosedForms)
{
    graph_guard guard;
    load_continuous({1}, {1, 1}, 1);
    auto r = time_fill(compute_continuous_time_response, 0, 5, 500);
    ASSERT_TRUE(r->val);
    EXPECT_EQ(r->npts, 500);
    EXPECT_EQ(r->ny, 3);
    EXPECT_EQ(r->type, data::time);
    EXPECT_TRUE(r->ltime);
    EXPECT_STREQ(r->caption, "Continuous Time Response");
    EXPECT_STREQ(r->ytitle[0], "Step Response");
    for (int j = 0; j <= 500; ++j) {
        const double t = j * 0.01;
        EXPECT_NEAR(r->y[0][j], 1 - std::exp(-t), 1e-12) << j;
        EXPECT_NEAR(r->y[1][j], t - 1 + std::exp(-t), 1e-12) << j;
        if (j > 0) {
            EXPECT_NEAR(r->y[2][j], std::exp(-t), 1e-12) << j;
        }
    }
    EXPECT_NEAR(r->ymax[0], 1 - std::exp(-5.0), 1e-12);
    EXPECT_EQ(r->ymin[0], 0.0);
}

TEST(ContinuousTimeResponse, APoleAtTheOriginOrARepeatedPoleUsesTheBilinearCopyForStepAndImpulse)
{
    for (int which = 0; which < 2; ++which) {
        graph_guard guard;
        // 1/(s (s + 1)): an integrator; or 1/(s + 1) with the repeated-pole mark of gsms.
        if (which == 0) {
            load_continuous({1}, {0, 1, 1}, 1);
        } else {
            load_continuous({1}, {1, 1}, 1);
            gsms.repr = 1;
        }
        auto r = time_fill(compute_continuous_time_response, 0, 4, 40);
        ASSERT_TRUE(r->val);
        // Step and impulse run the bilinear copy: its step response is the running sum that the
        // trapezoidal rule gives, and its impulse response starts at T/2 (1/dt) = 1/2 instead of
        // the invariant copy's e^0 = 1.
        for (int j = 1; j <= r->npts; ++j) EXPECT_TRUE(std::isfinite(r->y[0][j]));
        if (which == 1) {
            EXPECT_NEAR(r->y[2][0], 1.0 / (2 + 0.1), 1e-12) << "impulse ran through the bilinear copy";
        } else {
            // The integrator's step grows without bound as t - 1 + e^-t; the trapezoidal rule
            // takes the jump of the step at t = 0 as half a sample early.
            EXPECT_NEAR(r->y[0][r->npts], 4 - 1 + std::exp(-4.0) + 0.05, 2e-3);
            // The ramp keeps its closed form beside the integrator: t^2/2 - t + 1 - e^-t.
            for (int j = 0; j <= r->npts; ++j) {
                const double t = j * 0.1;
                EXPECT_NEAR(r->y[1][j], t * t / 2 - t + 1 - std::exp(-t), 1e-12) << j;
            }
        }
    }
}

TEST(ContinuousTimeResponse, VsgWithEqualTerminationsHalvesAllThree)
{
    auto run = [](bool vsg) {
        graph_guard guard;
        load_continuous({1}, {1, 1.4142135623730951, 1}, 1);
        mint = 0;
        maxt = 10;
        time_points = 100;
        implementation.passive = 1;
        rgvalue = rlvalue = 50;
        vsg_analysis = vsg ? 1 : 0;
        auto r = fresh_record();
        compute_continuous_time_response(*r);
        return r;
    };
    const auto plain = run(false);
    const auto halved = run(true);
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j <= plain->npts; ++j) EXPECT_NEAR(halved->y[k][j], 0.5 * plain->y[k][j], 1e-15) << k << " " << j;
}

TEST(ContinuousTimeResponse, SpanIsLimitedByTheCutOffAndMintBetweenSamplesKeepsTheSampleBefore)
{
    graph_guard guard;
    load_continuous({100}, {100, 1}, 100);
    auto r = time_fill(compute_continuous_time_response, 0, 100, 300);
    ASSERT_TRUE(r->val);
    EXPECT_DOUBLE_EQ(r->xmax, 10.0);  // min(100, 1000/100)
    EXPECT_EQ(r->npts, 300);

    // Mint = 0.105 lies between samples 3 (0.1) and 4 (0.1333…): index 0 holds sample 3.
    mint = 0.105;
    auto m = fresh_record();
    compute_continuous_time_response(*m);
    ASSERT_TRUE(m->val);
    EXPECT_EQ(m->npts, 300 - 3);
    EXPECT_NEAR(m->y[0][0], r->y[0][3], 1e-15);
    EXPECT_NEAR(m->y[0][1], r->y[0][4], 1e-15);
    EXPECT_DOUBLE_EQ(m->xmin, 0.105);
    // The extremes count only the samples at or after Mint.
    EXPECT_NEAR(m->ymin[0], r->y[0][4], 1e-15);

    mint = 20;
    auto late = fresh_record();
    compute_continuous_time_response(*late);
    EXPECT_FALSE(late->val);
    ASSERT_EQ(guard.notices.notices.size(), 1u);
    EXPECT_EQ(guard.notices.notices[0].line1, "Minimum Time is Too Large");
    EXPECT_EQ(guard.notices.notices[0].line2, "Set Minimum Time to Below " + format_value(10.0L, 3, true, "Sec"));
}

TEST(ContinuousTimeResponse, ItimepIsClampedToTheCurveCapacity)
{
    for (int n : {0, -5, 5000, 20000}) {
        graph_guard guard;
        load_continuous({1}, {1, 1}, 1);
        auto r = time_fill(compute_continuous_time_response, 0, 5, n);
        ASSERT_TRUE(r->val) << n;
        EXPECT_EQ(r->npts, std::clamp(n, 1, 5000)) << n;
        EXPECT_NEAR(r->y[0][r->npts], 1 - std::exp(-5.0), 1e-12) << n;
    }
}

TEST(ContinuousTimeResponse, DistributedDesignAndRangeErrorsAreRefusedWithTheirNotices)
{
    graph_guard guard;
    load_continuous({1}, {1, 1}, 1);
    gs.param.cutfr = 0;  // a function whose block holds no cut-off: refused as a distributed response
    auto r = time_fill(compute_continuous_time_response, 0, 5, 10);
    EXPECT_FALSE(r->val);
    mint = -1;
    compute_continuous_time_response(*r);
    mint = 5;
    compute_continuous_time_response(*r);
    ASSERT_EQ(guard.notices.notices.size(), 3u);
    EXPECT_EQ(guard.notices.notices[0].line1, "Unable to Generate Distributed Time Response");
    EXPECT_EQ(guard.notices.notices[1].line1, "Initial Time Is Less Than 0.");
    EXPECT_EQ(guard.notices.notices[2].line1, "Initial Time Is The Same As Final Time");
}

TEST(ContinuousTimeResponse, ACurrentRecordOnlyRenewsItsTimeStampAndAnInvalidDesignStopsSilently)
{
    graph_guard guard;
    load_continuous({1}, {1, 1}, 1);
    auto r = time_fill(compute_continuous_time_response, 0, 5, 10);
    ASSERT_TRUE(r->val);
    r->y[0][3] = 42;
    r->timestamp[0] = '\0';
    compute_continuous_time_response(*r);
    EXPECT_EQ(r->y[0][3], 42);
    EXPECT_GT(std::strlen(r->timestamp), 10u);

    gs.val = 0;
    auto s = fresh_record();
    compute_continuous_time_response(*s);
    EXPECT_FALSE(s->val);
    EXPECT_TRUE(guard.notices.notices.empty());
}

TEST(ContinuousTimeResponse, DataModeFiltersTheInterpolatedDataAndShowsIt)
{
    for (int method : {0, 1}) {
        graph_guard guard;
        static int chosen;
        chosen = method;
        graph_hooks.interpolation_item = [] { return chosen; };
        load_continuous({1}, {1, 1}, 1);
        // Ten samples 0.5 s apart of t^2: the span ends at the last one, 4.5 s.
        Rdata.or = 9;
        Rdata.val = 1;
        Rdata.param.tn = 0.5;
        for (int i = 0; i <= 9; ++i) Rdata.co[i] = (0.5 * i) * (0.5 * i);
        auto r = time_fill(compute_continuous_time_response, 0, 10, 45);
        ASSERT_TRUE(r->val);
        EXPECT_TRUE(r->ldatamode);
        EXPECT_DOUBLE_EQ(r->xmax, 4.5);
        EXPECT_STREQ(r->ytitle[0], "Filtered Data");
        EXPECT_STREQ(r->ytitle[1], "Input Data");
        for (int j = 0; j <= r->npts; ++j) {
            const double t = j * 0.1;
            const int i = std::min(8, static_cast<int>(t / 0.5));
            const double linear = Rdata.co[i] + (Rdata.co[i + 1] - Rdata.co[i]) * (t - 0.5 * i) / 0.5;
            if (method == 1) {
                EXPECT_NEAR(r->y[1][j], linear, 1e-12) << j;
            } else if (t > 1 && t < 3.5) {
                // The natural spline of a parabola is close to it away from the ends.
                EXPECT_NEAR(r->y[1][j], t * t, 0.05) << j;
            }
            EXPECT_EQ(r->y[2][j], 0.0);
        }
    }
}

// ---- discrete ----------------------------------------------------------------------------------

TEST(DiscreteTimeResponse, MatchesLfilterInEveryForm)
{
    for (const auto& c : graph_reference::discrete_cases) {
        const std::string name = c.name;
        for (int form = 0; form < 3; ++form) {
            graph_guard guard;
            if (name.rfind("fir", 0) == 0 && form > 0) continue;
            if (name.rfind("non-monic", 0) == 0 && form > 0) continue;
            load_discrete(c.num, c.den, c.ts, 100);
            static TRadioGroup* cus_type = nullptr;
            TForm owner(nullptr);
            if (name.rfind("fir", 0) == 0) {
                gz.param.fir = 1;
                gzfir = polyL(static_cast<int>(c.num.size()) - 1);
                // The FIR taps: G(z) = P(z)/z^N with P's coefficient i multiplying z^i.
                for (std::size_t i = 0; i < c.num.size(); ++i) gzfir.co[i] = c.num[i];
            } else if (name.rfind("non-monic", 0) == 0 || form == 2) {
                // A "Custom" type entered in the "Poly" form runs the direct form.
                gz.param.itype = 7;
                cus_type = new TRadioGroup(&owner);
                cus_type->Items()->Add("Poly");
                cus_type->SetItemIndex(0);
                main_controls.CusType = cus_type;
            } else if (form == 1) {
                gz.param.bilin = 0;  // an invariant transform: the parallel form
            }
            auto r = time_fill(compute_discrete_time_response, 0, graph_reference::discrete_points * c.ts);
            ASSERT_TRUE(r->val) << name << " form " << form;
            EXPECT_TRUE(r->lsampled);
            EXPECT_EQ(r->decim, 1);
            ASSERT_GE(r->npts, graph_reference::discrete_points) << name;
            const double step_tol = 1e-11 * std::max(1.0, peak_of(c.step));
            const double ramp_tol = 1e-11 * std::max(1.0, peak_of(c.ramp));
            const double imp_tol = 1e-11 * std::max(1.0, peak_of(c.impulse));
            for (int j = 0; j <= graph_reference::discrete_points; ++j) {
                EXPECT_NEAR(r->y[0][j], c.step[j], step_tol) << name << " form " << form << " j " << j;
                EXPECT_NEAR(r->y[1][j], c.ramp[j], ramp_tol) << name << " form " << form << " j " << j;
                EXPECT_NEAR(r->y[2][j], c.impulse[j], imp_tol) << name << " form " << form << " j " << j;
            }
            main_controls.CusType = nullptr;
        }
    }
}

TEST(DiscreteTimeResponse, DecimatesLongSpansAndKeepsEveryIndexWithinTheCurve)
{
    struct span_case {
        double samples;  // tmax / Ts
        int n, w;
    };
    for (const span_case& c : {span_case{12000, 3000, 4}, span_case{5000, 5000, 1}, span_case{5001, 2500, 2}}) {
        graph_guard guard;
        // 1/(z - a), a cut-off low enough not to limit tmax.
        const double a = 0.9995;
        load_discrete({1}, {-a, 1}, 1e-3, 1e-6);
        mint = 0;
        maxt = c.samples * 1e-3;
        auto r = fresh_record();
        r->y[0][5000] = 7;  // the record's last slot; no write may pass it
        compute_discrete_time_response(*r);
        ASSERT_TRUE(r->val) << c.samples;
        EXPECT_EQ(r->decim, c.w) << c.samples;
        EXPECT_EQ(r->npts, c.n) << c.samples;
        EXPECT_LE(r->npts, 5000);
        // Each stored point holds the last sample of its block: the step gives
        // (1 - a^j)/(1 - a) at sample j.
        const int j = c.n * c.w - 1;
        EXPECT_NEAR(r->y[0][c.n - 1], (1 - std::pow(a, j)) / (1 - a), 1e-9 / (1 - a)) << c.samples;
        EXPECT_EQ(r->y[0][5000] == 7, c.n < 5000) << "only the points up to npts are written";
    }
}

TEST(DiscreteTimeResponse, AFirstSampleAfterMintKeepsTheOneBeforeAtIndexZero)
{
    graph_guard guard;
    load_discrete({1}, {-0.5, 1}, 0.02, 1);
    auto r = time_fill(compute_discrete_time_response, 0.05, 1);
    ASSERT_TRUE(r->val);
    EXPECT_NEAR(r->xstart, 0.06, 1e-15);
    // 1/(z - 0.5) steps 0, 1, 1.5, 1.75 …; index 0 is sample 2 (t = 0.04), index 1 sample 3.
    EXPECT_NEAR(r->y[0][0], 1.5, 1e-15);
    EXPECT_NEAR(r->y[0][1], 1.75, 1e-15);
    EXPECT_NEAR(r->ymin[0], 1.5, 1e-15);
}

TEST(DiscreteTimeResponse, ASpanBeyondTheSampleCapIsCutWithANotice)
{
    graph_guard guard;
    load_discrete({0, 1}, {-0.5, 1}, 1e-6, 1e-9);
    mint = 0;
    maxt = 100;  // 1e8 samples
    auto r = fresh_record();
    compute_discrete_time_response(*r);
    ASSERT_TRUE(r->val);
    EXPECT_DOUBLE_EQ(r->xmax, sample_cap * 1e-6);
    ASSERT_EQ(guard.notices.notices.size(), 1u);
    EXPECT_EQ(guard.notices.notices[0].line2, "Computed from 0 to " + format_value(2.0L, 3, true, "Sec"));
    EXPECT_LE(r->npts, 5000);
}

TEST(DiscreteTimeResponse, RefusalsCarryTheirNotices)
{
    graph_guard guard;
    load_discrete({0, 1}, {-0.5, 1}, 0, 1);
    auto r = time_fill(compute_discrete_time_response, 0, 1);
    EXPECT_FALSE(r->val);
    load_discrete({0, 1}, {-0.5, 1}, 0.01, 1);
    mint = 0.5;
    maxt = 0.4;
    compute_discrete_time_response(*r);
    mint = 2;
    maxt = 3;
    gz.param.cutfr = 1000;  // tmax = 1 s
    compute_discrete_time_response(*r);
    ASSERT_EQ(guard.notices.notices.size(), 3u);
    EXPECT_EQ(guard.notices.notices[0].line1, "Unable to Generate Tx Distributed Response");
    EXPECT_EQ(guard.notices.notices[1].line1, "Initial Time Is Greater Than Final Time");
    EXPECT_EQ(guard.notices.notices[2].line1, "Minimum Time Exceeds Maximum Time");
    EXPECT_FALSE(r->val);
}

}  // namespace
