// "Time" of a switched-capacitor circuit window: the circuit's stage functions in z run at its
// clock period give the step and impulse sequences of the design's G(z) (scipy's bilinear
// designs, their sequences by scipy.signal.lfilter in sc_step_reference.inc) times the one
// constant by which the circuit's response differs from G(z), for the cascade (its stage
// functions) and the parallel form (its weighted sum of them); a continuous circuit has no G(z)
// and says so.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>

#include "../active/active_design_fixture.h"
#include "active/delivered_check.h"
#include "graph/circuit_response.h"
#include "graph_test_support.h"
#include "sc_step_reference.inc"

namespace sc_time_test_file {

namespace {

using namespace active_test;

const active_design* find(const active_design* first, const active_design* last, const std::string& name)
{
    for (const active_design* d = first; d != last; ++d)
        if (name == d->name) return d;
    return nullptr;
}

// G(z) of a table design at z = exp(j x T).
std::complex<long double> table_value(const active_design& d, long double x)
{
    const std::complex<long double> z = std::polar(1.0L, x * sampled_period);
    std::complex<long double> n = 0, m = 0;
    for (int i = d.nn; i >= 0; --i) n = n * z + d.num[i];
    for (int i = d.nd; i >= 0; --i) m = m * z + d.den[i];
    return n / m;
}

TEST(SwitchedCapacitorTime, StepAndImpulseAreThoseOfTheDesignsGz)
{
    for (const int code : {10, 11})
    for (const sc_step_reference& ref : sc_step_references) {
        const std::string name = ref.name;
        const active_design* z = find(std::begin(sampled_designs), std::end(sampled_designs), name);
        const active_design* analog =
            find(std::begin(active_designs), std::end(active_designs), name.substr(0, name.size() - 2));
        ASSERT_TRUE(z && analog) << name;
        design_fixture fx(*analog);
        fx.sample(*z);
        fx.controls.links.Lanalog->SetChecked(false);
        fx.controls.links.SwitchType->SetItemIndex(code == 11 ? 1 : 0);
        auto a = std::make_unique<Actcir>();
        int built = synthesize_active_filter(*a, 1e-12L, 1.0L, code);
        if (built == active_inverts_needs_final_stage) {
            // A cascade whose stages cannot take the sign: built with "Final Gain Stage", as the
            // refusal's notice asks (its inverter leaves the step's shape as it is).
            fx.controls.links.Sfingain->SetChecked(true);
            built = synthesize_active_filter(*a, 1e-12L, 1.0L, code);
        }
        ASSERT_EQ(built, 1) << name << " code " << code;
        ASSERT_EQ(a->casc != 0, code == 10) << name;
        ASSERT_TRUE(a->lswitch) << name;
        const char* why = nullptr;
        EXPECT_FALSE(a->z_transfer_sections(&why).empty()) << name << " " << (why ? why : "");
        // The circuit's constant: its response over G(z) at the design frequency.
        const long double w0 = 2 * M_PIl * 1000;
        const complexl h = a->response_at(w0);
        const std::complex<long double> c = std::complex<long double>(h.re, h.im) / table_value(*z, w0);
        ASSERT_LE(std::abs(c.imag()), 1e-9L * std::abs(c)) << name;

        graph_test::graph_guard guard;
        mint = 0;
        maxt = static_cast<double>((sc_step_samples - 1) * sampled_period);
        auto r = std::make_unique<data>();
        ASSERT_TRUE(fill_active_time_response(*r, *a)) << name;
        ASSERT_EQ(r->lsampled, 1);
        // The fill keeps the samples up to one period past the span: 0 .. 400.
        ASSERT_GE(r->npts, sc_step_samples - 1) << name;
        double peak_step = 0, peak_impulse = 0, worst_step = 0, worst_impulse = 0;
        const double k = static_cast<double>(c.real());
        for (int j = 0; j < sc_step_samples; ++j) {
            peak_step = std::max(peak_step, std::abs(k * ref.step[j]));
            peak_impulse = std::max(peak_impulse, std::abs(k * ref.impulse[j]));
            worst_step = std::max(worst_step, std::abs(r->y[0][j] - k * ref.step[j]));
            // The impulse is a unit area at sample 0: 1 / T there.
            worst_impulse = std::max(worst_impulse,
                                     std::abs(r->y[2][j] * static_cast<double>(sampled_period) - k * ref.impulse[j]));
        }
        EXPECT_LE(worst_step, 1e-8 * peak_step) << name << " code " << code;
        EXPECT_LE(worst_impulse, 1e-8 * peak_impulse) << name << " code " << code;
    }
}

TEST(SwitchedCapacitorTime, AContinuousCircuitHasNoGz)
{
    const active_design* analog = find(std::begin(active_designs), std::end(active_designs), "butter4_lp");
    ASSERT_TRUE(analog);
    design_fixture fx(*analog);
    auto a = std::make_unique<Actcir>();
    ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 0), 1);
    const char* why = nullptr;
    EXPECT_TRUE(a->z_transfer_sections(&why).empty());
    ASSERT_NE(why, nullptr);
    EXPECT_NE(std::string(why).find("Switched-Capacitor"), std::string::npos);
}

}  // namespace

}  // namespace sc_time_test_file
