// Every equivalence transform keeps the ladder's response: |S21| between the ladder's own
// terminations (and the input impedance where the transform states how it changes) before and
// after, over a table of filter ladders whose responses are checked against closed forms.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

#include "circuit/circuit.h"
#include "ladder_fixtures.h"

namespace synth_test {
namespace {

// ---- The fixtures against their closed forms ---------------------------------------------

class FixtureTruth : public ::testing::TestWithParam<fixture> {};

TEST_P(FixtureTruth, LosslessResponseMatchesClosedForm)
{
    const fixture& f = GetParam();
    if (f.q != 0)
        GTEST_SKIP() << "lossy: no closed form";
    const circuit c = build(f);
    const int n = static_cast<int>(f.g.size()) - 2;
    const bool butterworth = f.name.rfind("Butterworth", 0) == 0;
    for (long double w : sample_frequencies()) {
        SCOPED_TRACE(static_cast<double>(w / wc));
        // The frequency variable of the prototype: w/wc, its band-pass or band-stop image.
        long double v = w / wc;
        if (f.shape == form::bandpass_pairs)
            v = (w / wc - wc / w) / bw;
        else if (f.shape == form::bandstop_tanks)
            v = bw / (wc / w - w / wc);
        long double want2;
        if (butterworth) {
            want2 = 1.0L / (1.0L + std::pow(std::fabs(v), 2.0L * n));
        } else {
            // Chebyshev: 1 / (1 + e^2 T_n(v)^2).
            const long double e2 = std::pow(10.0L, f.ripple_db / 10.0L) - 1.0L;
            const long double a = std::fabs(v);
            const long double T = a <= 1.0L ? std::cos(n * std::acos(a))
                                            : std::cosh(n * std::acosh(a));
            want2 = 1.0L / (1.0L + e2 * T * T);
        }
        const long double got = s21(c, w);
        // Both sides carry the rounding of an n-step recursion and walk.
        EXPECT_NEAR(got * got, want2, 1024 * eps) << f.name;
    }
}

TEST(FixtureTruth, ChebyshevEdgeAttenuationIsTheRipple)
{
    for (auto [n, ripple] : {std::pair{5, 0.5L}, {4, 1.0L}, {3, 0.1L}}) {
        const circuit c = build({"cheb", chebyshev_g(n, ripple)});
        const long double e2 = std::pow(10.0L, ripple / 10.0L) - 1.0L;
        const long double got = s21(c, wc);
        EXPECT_NEAR(got * got, 1.0L / (1.0L + e2), 256 * eps) << n << " " << ripple;
        // Inside the band the response touches 0 dB: at the zeros of T_n.
        const long double w0 = wc * std::cos(pi / (2 * n));
        EXPECT_NEAR(s21(c, w0), 1.0L, 256 * eps) << n << " " << ripple;
    }
}

INSTANTIATE_TEST_SUITE_P(Ladders, FixtureTruth, ::testing::ValuesIn(standard_fixtures()),
                         fixture_name);

// ---- The transform table -------------------------------------------------------------------

// How the input impedance changes: Zin' = scale * Zin, or Zin' = scale / Zin (a dual).
struct zin_rule {
    enum { none, scaled, reciprocal } kind = none;
    long double scale = 1;
};

struct transform {
    std::string name;
    std::function<void(circuit&)> apply;
    std::function<zin_rule(const circuit& before)> rule;
};

std::vector<transform> transforms()
{
    return {
        {"ScaleImpedance", [](circuit& c) { c.scale_impedance(3.7L); },
         [](const circuit&) { return zin_rule{zin_rule::scaled, 3.7L}; }},
        {"ScaleImpedanceDown", [](circuit& c) { c.scale_impedance(1.0L / 64.0L); },
         [](const circuit&) { return zin_rule{zin_rule::scaled, 1.0L / 64.0L}; }},
        {"RescaleToResistance", [](circuit& c) { c.rescale_to_resistance(75.0L); },
         [](const circuit& b) { return zin_rule{zin_rule::scaled, 75.0L / b.rl}; }},
        {"RescaleRangeWhole", [](circuit& c) { c.rescale_range(20.0L, 0, 3); },
         [](const circuit& b) { return zin_rule{zin_rule::scaled, 20.0L / b.rl}; }},
        {"RescaleElementsAll", [](circuit& c) { c.rescale_elements(600.0L, false); },
         [](const circuit& b) { return zin_rule{zin_rule::scaled, 600.0L / b.rl}; }},
        {"Dual", [](circuit& c) { c.make_dual(false); },
         [](const circuit& b) { return zin_rule{zin_rule::reciprocal, b.rl * b.rl}; }},
        {"DualTwice",
         [](circuit& c) {
             c.make_dual(false);
             c.make_dual(false);
         },
         [](const circuit&) { return zin_rule{zin_rule::scaled, 1.0L}; }},
        {"MergeLikeNeighbours", [](circuit& c) { c.merge_like_neighbours(); },
         [](const circuit&) { return zin_rule{zin_rule::scaled, 1.0L}; }},
        {"OrderPairsAscending", [](circuit& c) { c.order_element_pairs(true); },
         [](const circuit&) { return zin_rule{zin_rule::scaled, 1.0L}; }},
        {"OrderPairsDescending", [](circuit& c) { c.order_element_pairs(false); },
         [](const circuit&) { return zin_rule{zin_rule::scaled, 1.0L}; }},
        {"SwapEveryPair",
         [](circuit& c) {
             for (int p = 1; p <= c.nele; ++p)
                 if (c.ires[p] > 0)
                     c.swap_with_neighbour(p);
         },
         [](const circuit&) { return zin_rule{zin_rule::scaled, 1.0L}; }},
    };
}

void PrintTo(const transform& t, std::ostream* os)
{
    *os << t.name;
}

using case_t = std::tuple<fixture, transform>;

class Invariance : public ::testing::TestWithParam<case_t> {};

TEST_P(Invariance, KeepsTransferAndInputImpedance)
{
    const auto& [f, t] = GetParam();
    const circuit before = build(f);
    circuit after = before;
    t.apply(after);
    // A few hundred roundings: each value is touched a few times, the analysis walks n
    // positions, and the ripple of a Chebyshev ladder amplifies relative errors a little.
    expect_same_s21(before, after, 1024);
    const zin_rule rule = t.rule(before);
    for (long double w : sample_frequencies()) {
        SCOPED_TRACE(static_cast<double>(w / wc));
        const complexl z0 = before.input_impedance_at(w);
        const complexl z1 = after.input_impedance_at(w);
        if (rule.kind == zin_rule::reciprocal) {
            // Z * Z' = R^2 wherever the port is neither shorted nor open.
            if (abs(z0) < 1e-12L * before.rl || abs(z0) > 1e12L * before.rl)
                continue;
            expect_impedance(z0 * z1, complexl(rule.scale, 0.0L), 0.0L, 1024);
        } else {
            expect_impedance(z1, z0 * rule.scale, after.rl, 1024);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ladders, Invariance,
    ::testing::Combine(::testing::ValuesIn(standard_fixtures()), ::testing::ValuesIn(transforms())),
    [](const ::testing::TestParamInfo<case_t>& info) {
        return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace synth_test
