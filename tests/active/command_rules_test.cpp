// The failure notice of the active "Synthesize Filter" command: the first matching row decides.

#include <gtest/gtest.h>

#include <string>

#include "active/command_rules.h"

namespace {

using active_command_rules::failure_inputs;
using active_command_rules::failure_notice;

constexpr const char* plain = "Unable to Synthesize Desired Filter";

struct row_case {
    const char* name;
    failure_inputs in;
    std::string line1;
    std::string line2;  // empty: no second line
};

failure_inputs with(int result, int code) {
    failure_inputs in;
    in.result = result;
    in.code = code;
    return in;
}

TEST(ActiveCommandRules, FailureRows)
{
    failure_inputs twin = with(23, 2);
    twin.twin_t = true;
    failure_inputs sc = with(1, 10);
    sc.switched_cap = true;
    failure_inputs sc_analog = sc;
    sc_analog.analog = true;
    failure_inputs absorb1 = with(0, 3);
    absorb1.odd_order = true;
    absorb1.absorb_first = true;
    failure_inputs absorb1_even = absorb1;
    absorb1_even.odd_order = false;
    failure_inputs absorb2 = with(0, 0);
    absorb2.absorb_second = true;
    failure_inputs gic = with(3, 5);
    gic.design_type = 7;
    failure_inputs r6a = with(6, 0);
    r6a.absorb_first = true;
    failure_inputs r6b = with(6, 0);
    r6b.absorb_second = true;
    failure_inputs r24_twin = with(24, 2);
    r24_twin.twin_t = true;

    const row_case cases[] = {
        {"twin-T", twin, "Unable to Synthesize Off-Axis Zeros With Twin-T Filter",
         "Uncheck \"TwinT Notch\" and Try Again"},
        {"23 without twin-T", with(23, 2), plain, ""},
        {"24", r24_twin, "Unable to Synthesize Off-Axis Zeros With QIC Biquads and Ladders", ""},
        {"25", with(25, 7), "Unable to Synthesize Off-Axis Zeros With Leap Frogs", ""},
        {"switched cap", sc, "Unable to Synthesize Desired Switched Capacitor Filter",
         "Check Your Switch Rate and Try Again"},
        {"switched cap, analog", sc_analog, plain, ""},
        {"GIC ladder 7", with(7, 8), "Unable to Synthesize Desired GIC Ladder Filter",
         "Try Entering a Smaller Bandwidth or a Different Active Implementation"},
        {"7 elsewhere", with(7, 3), plain, ""},
        {"11", with(11, 8), "Unable to Synthesize Desired GIC Ladder Filter",
         "Try Autosequencing zeros or insure that all positions are even or all positions are odd."},
        {"absorb 1st", absorb1, plain, "Uncheck \"Absorb 1st Orders\" and Try Again"},
        {"absorb 1st, even order", absorb1_even, plain, ""},
        {"absorb 2nd", absorb2, plain, "Uncheck \"Absorb 2nd Orders\" and Try Again"},
        {"GIC biquad notch", gic, "Unable to Synthesize Desired GIC Biquad Filter",
         "GIC Biquad Filters May Not Realize Nonideal Notches"},
        {"gain", with(5, 0), plain, "Try Lowering the Gain or Use a Different Active Implementation"},
        {"6, absorb 1st", r6a, plain, "Deselect \"Absorb 1st Orders\" and Try Again"},
        {"6, absorb 2nd", r6b, plain, "Uncheck \"Absorb 2nd Orders\" and Try Again"},  // row 8 comes first
        {"too many sections", with(26, 0), plain, "Too Many Sections: Reduce the Filter Order"},
        {"no window (code 9)", with(0, 9), plain, ""},
    };
    for (const row_case& c : cases) {
        const notice n = failure_notice(c.in);
        EXPECT_EQ(n.title, "ERROR!") << c.name;
        EXPECT_EQ(n.line1, c.line1) << c.name;
        EXPECT_EQ(n.has_line2, !c.line2.empty()) << c.name;
        EXPECT_EQ(n.line2, c.line2) << c.name;
    }
}

}  // namespace
