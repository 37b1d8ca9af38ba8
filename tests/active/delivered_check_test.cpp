// The delivery checks on circuits built by hand: which part values count as unbuildable (the
// refusal) and which as impractical (the line under the schematic), and the designs of the issue
// that came out with 1.5-ohm resistors and 29 uF capacitors.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "active/delivered_check.h"
#include "ladder_design_fixture.h"

namespace {

// The position is the slot in the stage's R or C array, not the number in a label: resistors in
// slots 1, 3 and 4 come out as R1.1, R1.2 and R1.3.
struct part {
    bool capacitor;
    int position;
    long double value;
};

// One stage of kind `kind` holding the parts, numbered as the schematic numbers them.
std::unique_ptr<Actcir> one_stage(int kind, const std::vector<part>& parts, long double rcon = 10000.0L)
{
    auto a = std::make_unique<Actcir>();
    a->casc = 1;
    a->nbiq = 1;
    astage& s = a->stages[1];
    s.type = kind;
    s.rcon1 = rcon;
    for (const part& p : parts) {
        if (p.capacitor) {
            s.Cpres[p.position] = 1;
            s.C[p.position] = p.value;
        } else {
            s.Rpres[p.position] = 1;
            s.R[p.position] = p.value;
        }
    }
    // Numbering comes after the parts are set, because the labels in the warning count the parts
    // present. In a switched stage the resistor slots take capacitor numbers too, so with slot 2
    // of R and slot 3 of C filled, the latter is C1.2.
    s.number_parts();
    // The circuit's flag has to agree with the stage's kind: in a switched stage the R entries
    // hold capacitances in farads, which may be negative.
    a->lswitch = kind == stage_switched_cap;
    return a;
}

TEST(DeliveredParts, BuildableValues)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct row {
        const char* name;
        int kind;
        std::vector<part> parts;
        bool buildable;
    };
    // Sign matters by kind: -1e4 in an ordinary resistor is refused, while -2e-12 in a switched
    // stage passes. Zero is a wire for a resistor but no usable capacitor, and a NaN is refused in
    // both kinds.
    const row rows[] = {
        {"10 kOhm and 10 nF", stage_sallen_key, {{false, 1, 1e4L}, {true, 3, 1e-8L}}, true},
        {"a 0-ohm wire", stage_sallen_key, {{false, 7, 0.0L}, {true, 3, 1e-8L}}, true},
        {"a negative resistor", stage_thomas1, {{false, 1, -1e4L}}, false},
        {"a capacitor of 0", stage_sallen_key, {{true, 3, 0.0L}}, false},
        {"a resistor of 1e16 ohms", stage_first_order, {{false, 2, 1e16L}}, false},
        {"the open stand-in 2^63 rcon1", stage_first_order, {{false, 2, 9.223372036854775808e22L}}, false},
        {"an infinite capacitor", stage_mfb, {{true, 2, inf}}, false},
        {"a NaN resistor", stage_mfb, {{false, 1, nan}}, false},
        {"a switched capacitor of negative phase", stage_switched_cap, {{false, 2, -2e-12L}, {true, 3, 1e-12L}}, true},
        {"a switched capacitor not a number", stage_switched_cap, {{false, 2, nan}}, false},
    };
    for (const row& r : rows) {
        const auto a = one_stage(r.kind, r.parts);
        EXPECT_EQ(parts_buildable(*a), r.buildable) << r.name;
        // The full check must report bad parts with its own result code. Buildable rows are not
        // sent through it, since these loose parts form no designed filter whose gain could be
        // expected.
        if (!r.buildable) { EXPECT_EQ(check_delivered_circuit(*a, 1.0L, gsmp, true), active_part_unusable) << r.name; }
    }
}

TEST(DeliveredParts, ImpracticalValuesAreNamedUnderTheSchematic)
{
    struct row {
        const char* name;
        int kind;
        std::vector<part> parts;
        const char* warning;  // "" for none
        // Switched rows set this to 1e-12, the minimum capacitance their parts are measured
        // against; the other rows keep the 10 kOhm default.
        long double rcon = 10000.0L;
    };
    // The limits are inclusive: 10 ohms, 100 MOhm, 1 pF and 10 uF pass, and so does a spread of
    // 1e4 (1e5 / 10 ohms). Rows about one bad value keep its neighbour close, as 1.5 next to 10
    // ohms, so that no spread finding joins the text. In a switched stage 127 uF is not named
    // itself; only the ratio 1.27e-4 / 1e-12 = 1.27e8 is.
    const row rows[] = {
        {"10 kOhm and 10 nF", stage_sallen_key, {{false, 1, 1e4L}, {false, 2, 1e4L}, {true, 3, 1e-8L}}, ""},
        {"a 0-ohm wire is no part", stage_sallen_key, {{false, 1, 1e4L}, {false, 7, 0.0L}, {true, 3, 1e-8L}}, ""},
        {"the limits themselves", stage_sallen_key, {{false, 1, 10.0L}, {false, 2, 1e5L}, {true, 3, 1e-12L}, {true, 4, 1e-8L}}, ""},
        {"1.5 ohms", stage_mfb, {{false, 1, 1.5L}, {false, 3, 10.0L}}, "WARNING: Impractical Parts: R1.1 = 1.5 Ohm"},
        {"200 Mohm", stage_first_order, {{false, 1, 2e8L}, {false, 2, 1e8L}}, "WARNING: Impractical Parts: R1.1 = 200 MOhm"},
        {"15.92 fF at 1 GHz", stage_sallen_key, {{true, 3, 1.5915e-14L}, {true, 4, 1e-12L}}, "WARNING: Impractical Parts: C1.1 = 15.9 fF"},
        {"29 uF", stage_mfb, {{true, 2, 2.9e-5L}, {true, 5, 1e-5L}}, "WARNING: Impractical Parts: C1.1 = 29 uF"},
        {"a resistor spread of 1e5", stage_mfb, {{false, 1, 100.0L}, {false, 3, 1e7L}},
         "WARNING: Impractical Parts: stage 1 resistor spread 1e5"},
        {"a capacitor spread of 2e4", stage_mfb, {{true, 1, 1e-11L}, {true, 2, 2e-7L}},
         "WARNING: Impractical Parts: stage 1 capacitor spread 2e4"},
        {"four parts: three named", stage_mfb, {{false, 1, 1.0L}, {false, 3, 2.0L}, {false, 4, 3.0L}, {false, 6, 4.0L}},
         "WARNING: Impractical Parts: R1.1 = 1 Ohm, R1.2 = 2 Ohm, R1.3 = 3 Ohm and 1 more"},
        {"switched: 2 pF over a 1 pF minimum", stage_switched_cap, {{false, 2, 2e-12L}, {true, 3, 1e-12L}}, "", 1e-12L},
        {"switched: below the minimum", stage_switched_cap, {{false, 2, 2e-12L}, {true, 3, 0.5e-12L}},
         "WARNING: Impractical Parts: C1.2 = 500 fF", 1e-12L},
        {"switched: 127 uF next to 1 pF", stage_switched_cap, {{false, 2, 1.27e-4L}, {true, 3, 1e-12L}},
         "WARNING: Impractical Parts: stage 1 capacitor ratio 1.27e8", 1e-12L},
    };
    for (const row& r : rows) {
        const auto a = one_stage(r.kind, r.parts, r.rcon);
        // The whole text is compared, which also pins the rounding to three digits (1.5915e-14 F
        // reads 15.9 fF) and rules out a second finding.
        EXPECT_EQ(impractical_parts_warning(*a), r.warning) << r.name;
    }
}

// The multiple-feedback fourth-order elliptic high pass of the program's own chain at 1 kHz (and
// 10 kOhm): its notch stages hold parts of some ohms and tens of microfarads, which the
// schematic names.
TEST(DeliveredParts, TheEllipticMultipleFeedbackHighPassSaysWhatIsImpractical)
{
    ladder_forms::design_fixture f(6, ladder_forms::cls::high, 4);
    auto a = f.build(3);
    ASSERT_EQ(f.result, 1);
    // Both start values lie on the failing side, so a design without resistors or capacitors stops
    // at the assertions below.
    long double rmin = 1e300L, cmax = 0.0L;
    for (int k = 1; k <= a->nbiq; ++k)
        for (int i = 0; i < astage::elements; ++i) {
            const astage& s = a->stages[k];
            // Wires of 0 ohms are skipped; one of them would make the minimum 0 and the assertion
            // on it meaningless.
            if (s.Rpres[i] && s.R[i] != 0.0L) rmin = std::min(rmin, s.R[i]);
            if (s.Cpres[i]) cmax = std::max(cmax, s.C[i]);
        }
    // The design must really hold parts beyond both limits before the warning's text proves
    // anything.
    ASSERT_LT(rmin, practical_resistance_min);
    ASSERT_GT(cmax, practical_capacitance_max);
    a->number_parts();
    const std::string w = impractical_parts_warning(*a);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(w.rfind("WARNING: Impractical Parts: ", 0), 0u) << w;
    // The leading space restricts the match to plain ohms; a value in kOhm or MOhm does not
    // contain it.
    EXPECT_NE(w.find(" Ohm"), std::string::npos) << w;
}

}  // namespace
