// The transfer function of a synthesised active circuit from its element values: for every
// topology the formulas cover and designs of each class (scipy's tables, tools/
// gen_active_designs.py), H(s) reproduces the circuit's own response on the jw axis and is the
// design's G(s) times one real constant, with the design's order; the circuits the formulas do
// not cover are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "active_design_fixture.h"
#include "numeric/poly2.h"

namespace transfer_function_test_file {

namespace {

using namespace active_test;

struct topology {
    int code;
    const char* name;
};

const topology topologies[] = {{0, "Thomas1"}, {1, "Thomas2"}, {2, "SallenKey"}, {3, "MFB"},
                               {4, "ParallelBiquad"}, {5, "GIC"}, {6, "AkerbergMossberg"}};

bool in_table(const std::string& name)
{
    for (const char* n : {"butter3_lp", "butter4_hp", "butter4_bp", "butter3_bs", "cheby13_lp", "cheby14_hp",
                          "cheby13_bp", "cheby13_bs"})
        if (name == n) return true;
    return false;
}

TEST(ActiveTransferFunction, ReproducesTheCircuitAndTheDesign)
{
    const long double w0 = 2.0L * M_PI * 1000.0L;
    std::string failures;
    int checked = 0;
    for (const bool final_gain : {false, true})
    for (const topology& t : topologies) {
        for (const active_design& d : active_designs) {
            if (!in_table(d.name) && std::string(d.name) != "butter5_lp") continue;
            design_fixture fx(d);
            // With the final gain stage and the first-order sections absorbed into biquads
            // (third-order stages).
            fx.controls.links.Afingain->SetChecked(final_gain);
            fx.controls.links.Anofirst->SetChecked(final_gain);
            auto a = std::make_unique<Actcir>();
            if (synthesize_active_filter(*a, 10000.0L, 1.0L, t.code) != 1) continue;
            const std::string id = std::string(t.name) + (final_gain ? " final gain " : " ") + d.name;
            const poly2l H = a->transfer_function();
            if (!H.val) {
                failures += id + "{refused} ";
                continue;
            }
            ++checked;
            const zpk_function g{&d};
            long double c = 0.0L;
            for (int j = 0; j <= 60; ++j) {
                const long double x = w0 * std::pow(10.0L, -1.0L + 2.0L * j / 60.0L);
                const complexl s(0.0L, x);
                const complexl h = H.evaluate(s);
                const complexl r = a->response_at(x);
                // At a notch the parallel form's branches cancel: there the rounding is that of
                // the branches (of the order of the pass band), not of their sum.
                if (abs(h - r) > 1e-9L * std::max(abs(r), 1e-3L)) {
                    failures += id + "{response at " + std::to_string(static_cast<double>(x)) + "} ";
                    break;
                }
                const complexl want = g.evaluate(s);
                if (abs(want) < 1e-6L) continue;
                const complexl ratio = h / want;
                if (c == 0.0L) c = ratio.re;
                if (abs(ratio - complexl(c, 0.0L)) > 1e-8L * absl(c)) {
                    failures += id + "{design} ";
                    break;
                }
            }
            // The denominator has the design's order (no spurious common factors left).
            if (H.den.or != d.nd) failures += id + "{order " + std::to_string(H.den.or) + "} ";
        }
    }
    EXPECT_TRUE(failures.empty()) << failures;
    EXPECT_GE(checked, 90);
}

TEST(ActiveTransferFunction, CircuitsTheFormulasDoNotCoverAreRefused)
{
    for (const active_design& d : active_designs) {
        if (std::string(d.name) != "butter4_lp") continue;
        design_fixture fx(d);
        auto a = std::make_unique<Actcir>();
        ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 0), 1);
        EXPECT_EQ(a->transfer_function_refusal(), nullptr);
        EXPECT_EQ(a->input_impedance_refusal(), nullptr);
        // The function fitted to the nodal response is the one the stage formulas give exactly.
        {
            const poly2l exact = a->transfer_function();
            const poly2l fitted = a->fitted_transfer_function();
            ASSERT_TRUE(exact.val && fitted.val);
            ASSERT_EQ(fitted.den.or, exact.den.or);
            const long double w0 = a->param.cutfr;
            for (long double x : {0.1L, 0.7L, 1.0L, 1.3L, 10.0L}) {
                const complexl s(0.0L, x * w0);
                const complexl e = exact.num.evaluate(s) / exact.den.evaluate(s);
                const complexl f = fitted.num.evaluate(s) / fitted.den.evaluate(s);
                EXPECT_LE(abs(f - e), 1e-8L * abs(e)) << static_cast<double>(x);
            }
        }
        // Each form the formulas leave out is refused with its own reason; the input impedance
        // only where the nodal analysis has none.
        struct form {
            void (*set)(Actcir&);
            const char* word;  // in the refusal's text
            bool impedance;    // the input impedance is refused too
        };
        const form forms[] = {
            {[](Actcir& c) { c.LAmp = 1; }, "Op-Amp Models", false},
            {[](Actcir& c) { c.lswitch = 1; }, "Switched-Capacitor", true},
            {[](Actcir& c) { c.Atype = 7; }, "Leap Frog", false},
            {[](Actcir& c) { c.lfdnr = 1; }, "GIC Ladder", true},
            {[](Actcir& c) { c.lcrosstub = c.lM = 1; }, "Cross-Stub", false},
        };
        for (const form& f : forms) {
            auto b = std::make_unique<Actcir>(*a);
            f.set(*b);
            EXPECT_EQ(b->transfer_function().val, 0) << f.word;
            ASSERT_NE(b->transfer_function_refusal(), nullptr) << f.word;
            EXPECT_NE(std::string(b->transfer_function_refusal()).find(f.word), std::string::npos) << f.word;
            EXPECT_EQ(b->input_impedance_refusal() != nullptr, f.impedance) << f.word;
            bool valid = true;
            b->input_impedance_at(1000.0L, &valid);
            if (f.impedance) {
                EXPECT_FALSE(valid) << f.word;
            }
            // A sampled circuit has no function in s to fit either.
            const char* why = nullptr;
            if (b->lswitch) {
                EXPECT_EQ(b->fitted_transfer_function(&why).val, 0);
                ASSERT_NE(why, nullptr);
                EXPECT_NE(std::string(why).find("Switched-Capacitor"), std::string::npos);
            }
        }
    }
}

}  // namespace

}  // namespace transfer_function_test_file
