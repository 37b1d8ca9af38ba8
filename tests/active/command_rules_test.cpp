// The failure notice of the active "Synthesize Filter" command: the first matching row decides.

#include <limits>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
    failure_inputs sc_many = sc;
    sc_many.result = 26;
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
    // A switched-capacitor cascade that inverts: the sign's notice, not the switch rate's.
    failure_inputs sc_inverts = sc;
    sc_inverts.result = 33;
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
        {"too many switched-capacitor sections", sc_many, plain, "Too Many Sections: Reduce the Filter Order"},
        {"no window (code 9)", with(0, 9), plain, ""},
        {"inverts, switched cap", sc_inverts, plain,
         "The Circuit Inverts: Check \"Final Gain Stage\" for the Positive Gain Requested"},
        {"does not invert", with(34, 0), plain,
         "The Circuit Does Not Invert: Check \"Final Gain Stage\" for the Negative Gain Requested"},
        {"wrong sign with the box too", with(35, 3), plain,
         "The Circuit Has the Wrong Sign, Also With \"Final Gain Stage\" Checked"},
    };
    for (const row_case& c : cases) {
        const notice n = failure_notice(c.in);
        EXPECT_EQ(n.title, "ERROR!") << c.name;
        EXPECT_EQ(n.line1, c.line1) << c.name;
        EXPECT_EQ(n.has_line2, !c.line2.empty()) << c.name;
        EXPECT_EQ(n.line2, c.line2) << c.name;
    }
}

// ---- the stop-band zero rules of the ladder topologies ----------------------------------------

using active_command_rules::ladder_zero_inputs;
using active_command_rules::ladder_zero_rule;
using active_command_rules::stop_band_zero;

// A 50-ohm Butterworth low pass of order 5, no zeros, for the topology.
ladder_zero_inputs design(bool gic)
{
    ladder_zero_inputs in;
    in.gic_ladder = gic;
    in.itype = in.itypes = 2;
    in.norder = 5;
    in.lopas = true;
    in.bw = 0.2L;
    in.cutfr = 1.0L;
    in.rgvalue = in.rlvalue = 50.0L;
    return in;
}

stop_band_zero jw_at(int position) { return {2.0L, 0.0L, position}; }
stop_band_zero off_axis_at(int position) { return {-0.5L, 1.5L, position}; }
stop_band_zero real_at(int position) { return {-2.0L, 0.0L, position}; }

struct zero_case {
    const char* name;
    ladder_zero_inputs in;
    const char* line1;  // nullptr: no rule fires
    const char* line2 = "";
    const char* title = "Error";
};

constexpr const char* too_high = "One or more of your zeros is sequenced too high";
constexpr const char* too_low = "One or more of your zeros is sequenced too low";
constexpr const char* below_order = "Go back and insure all manual zero locatins are less than the filter order";

std::vector<zero_case> zero_cases()
{
    std::vector<zero_case> v;
    auto add = [&v](const char* name, bool gic, auto change, const char* line1, const char* line2 = "",
                    const char* title = "Error") {
        ladder_zero_inputs in = design(gic);
        change(in);
        v.push_back({name, in, line1, line2, title});
    };
    // G1: even-order Chebyshev II, Hourglass and Elliptic GIC ladders need "Top Caps" or "Even Order Mod".
    add("G1 elliptic", true, [](auto& in) { in.itype = 6; in.norder = 6; },
        "Select \"Top Caps\" or \"Even Order Mod\"", "For Even Order GIC Ladder Elliptic Filters.", "Error!");
    add("G1 Chebyshev II", true, [](auto& in) { in.itype = 4; in.norder = 4; },
        "Select \"Top Caps\" or \"Even Order Mod\"", "For Even Order GIC Ladder Chebyshev II Filters.", "Error!");
    add("G1 hourglass", true, [](auto& in) { in.itype = 5; in.norder = 8; },
        "Select \"Top Caps\" or \"Even Order Mod\"", "For Even Order GIC Ladder Hourglass Filters.", "Error!");
    add("G1 matched passes", true, [](auto& in) { in.itype = 8; in.norder = 6; }, nullptr);
    add("G1 top caps", true, [](auto& in) { in.itype = 6; in.norder = 6; in.top_caps = true; }, nullptr);
    add("G1 even order mod", true, [](auto& in) { in.itype = 6; in.norder = 6; in.even_order_mod = true; }, nullptr);
    add("G1 odd order", true, [](auto& in) { in.itype = 6; in.norder = 7; }, nullptr);
    // G2 and G3: Chebyshev band pass with off-axis or real zeros.
    add("G2 wide symmetrical", true, [](auto& in) {
        in.lopas = false; in.bpass = true; in.itype = 3; in.norder = 6; in.bw = 1.0L; in.zeros = {off_axis_at(3)};
    }, "Complex Zeros are not Supported in Medium or Wide Band Symmetrical Chebyshev Band Pass",
        "Try Asymmetrical Band Pass Filters");
    add("G2 asymmetric passes", true, [](auto& in) {
        in.lopas = false; in.bpass = true; in.itype = 3; in.norder = 6; in.bw = 1.0L; in.asymmetric = true;
        in.zeros = {off_axis_at(3)};
    }, nullptr);
    add("G2 narrow passes", true, [](auto& in) {
        in.lopas = false; in.bpass = true; in.itype = 3; in.norder = 6; in.bw = 0.99L; in.zeros = {real_at(3)};
    }, nullptr);
    add("G2 jw-axis zero passes", true, [](auto& in) {
        in.lopas = false; in.bpass = true; in.itype = 3; in.norder = 6; in.bw = 1.0L; in.zeros = {jw_at(3)};
    }, nullptr);
    add("G3 odd Chebyshev band pass", true, [](auto& in) {
        in.lopas = false; in.bpass = true; in.itype = 3; in.norder = 5; in.zeros = {real_at(3)};
    }, "Off-Axis Zeros Not Supported in Odd Order Chebyshev Band Pass Filters", "Select an Even Order and Try Again.");
    // G4 and G5: complex zeros need order 5, and four orders each plus one.
    add("G4 order 4", true, [](auto& in) { in.norder = 4; in.zeros = {off_axis_at(2)}; },
        "Minimum Order for Complex Zeros is 5", "Select an Order of 5 or Greater and Try Again.");
    add("G4/G5 order 5 passes", true, [](auto& in) { in.zeros = {off_axis_at(2)}; }, nullptr);
    add("G4 skipped while dragging, G5 fires", true, [](auto& in) { in.norder = 4; in.plane_drag = true; in.zeros = {off_axis_at(2)}; },
        "Too Many Complex Zeros", "Increase Order or Reduce Number of Complex Zeros");
    add("G5 two complex zeros at order 7", true, [](auto& in) { in.norder = 7; in.zeros = {off_axis_at(2), off_axis_at(4)}; },
        "Too Many Complex Zeros", "Increase Order or Reduce Number of Complex Zeros");
    add("G4/G5 band stop passes", true, [](auto& in) { in.lopas = false; in.bstop = true; in.norder = 4; in.zeros = {off_axis_at(2)}; },
        nullptr);
    // G6 to G8: positions against the order and the terminations.
    add("G6 at the order, finite load", true, [](auto& in) { in.zeros = {jw_at(5)}; }, too_high, below_order);
    add("G6 second entry", true, [](auto& in) { in.zeros = {jw_at(3), jw_at(6)}; }, too_high, below_order);
    add("G6 open load accepts the order", true, [](auto& in) { in.rlvalue = 1e15L * 50; in.zeros = {jw_at(5)}; }, nullptr);
    add("G7 open load above the order", true, [](auto& in) { in.rlvalue = 1e15L * 50; in.zeros = {jw_at(6)}; }, too_high,
        "Go back and insure all manual zero locatins are less than or equal to the filter order");
    // The open load is the design's one rule: a load of 0 is the open load as much as 1e15 times
    // the source, and a load of exactly 1e12 times the source is open too, so the ladder's upper
    // position is the order itself, never above it.
    add("G6 a load of 0 is open: accepts the order", true, [](auto& in) { in.rlvalue = 0; in.zeros = {jw_at(5)}; }, nullptr);
    add("G7 a load of 0 is open: above the order", true, [](auto& in) { in.rlvalue = 0; in.zeros = {jw_at(6)}; }, too_high,
        "Go back and insure all manual zero locatins are less than or equal to the filter order");
    add("G6 1e12 times the source accepts the order", true, [](auto& in) { in.rlvalue = 1e12L * 50; in.zeros = {jw_at(5)}; },
        nullptr);
    add("G7 1e12 times the source: above the order", true, [](auto& in) { in.rlvalue = 1e12L * 50; in.zeros = {jw_at(6)}; },
        too_high, "Go back and insure all manual zero locatins are less than or equal to the filter order");
    add("G6 just below 1e12 times the source is finite", true,
        [](auto& in) { in.rlvalue = 0.999e12L * 50; in.zeros = {jw_at(5)}; }, too_high, below_order);
    add("G7 an infinite load: above the order", true, [](auto& in) {
        in.rlvalue = std::numeric_limits<long double>::infinity(); in.zeros = {jw_at(6)};
    }, too_high, "Go back and insure all manual zero locatins are less than or equal to the filter order");
    add("G8 position 1 with a source", true, [](auto& in) { in.zeros = {jw_at(1)}; }, too_low,
        "Go back and insure all manual zero locatins are greater than 1");
    add("G8 position 1 without a source passes", true, [](auto& in) { in.rgvalue = 0; in.zeros = {jw_at(1)}; }, nullptr);
    add("G8 position 0 without a source", true, [](auto& in) { in.rgvalue = 0; in.zeros = {jw_at(0)}; }, too_low,
        "Go back and insure all manual zero locatins are greater than 0");
    add("G6-G8 skipped with Auto Sequence", true, [](auto& in) { in.auto_sequence = true; in.zeros = {jw_at(0), jw_at(9)}; },
        nullptr);
    add("G6-G8 skipped for other types", true, [](auto& in) { in.itype = 6; in.norder = 7; in.zeros = {jw_at(9)}; }, nullptr);
    add("entry without a position", true, [](auto& in) { in.zeros = {{2.0L, 0.0L, std::nullopt}}; }, nullptr);
    // L1 to L5: the leap frog.
    add("L1 hourglass", false, [](auto& in) { in.itype = 5; in.norder = 6; }, "Select \"Even Order Mod\"",
        "For Even Order Leap Frog Hourglass Filters.", "Error!");
    add("L1 elliptic", false, [](auto& in) { in.itype = 6; in.norder = 6; in.top_caps = true; }, "Select \"Even Order Mod\"",
        "For Even Order Leap Frog Elliptic Filters.", "Error!");
    add("L1 even order mod", false, [](auto& in) { in.itype = 6; in.norder = 6; in.even_order_mod = true; }, nullptr);
    add("L2 five zeros at order 9", false, [](auto& in) {
        in.norder = 9; in.zeros = {jw_at(2), jw_at(3), jw_at(4), jw_at(5), jw_at(6)};
    }, "The Number of Stop Band Zeros Must be Less Than Half the Filter Order", "For Leap Frog Filters", "ERROR!");
    add("L2 four zeros at order 9 pass", false, [](auto& in) {
        in.norder = 9; in.zeros = {jw_at(2), jw_at(3), jw_at(4), jw_at(5)};
    }, nullptr);
    add("L2 counts the upper order", false, [](auto& in) {
        in.norder = 4; in.norderhi = 5; in.zeros = {jw_at(2), jw_at(3)};
    }, nullptr);
    add("L3 at the order", false, [](auto& in) { in.zeros = {jw_at(5)}; }, too_high, below_order);
    add("L4 at position 1", false, [](auto& in) { in.zeros = {jw_at(1)}; }, too_low,
        "Go back and insure all manual zero locatins are greater than 1");
    add("L3/L4 skipped with Auto Sequence", false, [](auto& in) { in.auto_sequence = true; in.zeros = {jw_at(1)}; }, nullptr);
    add("L5 odd spacing", false, [](auto& in) {
        in.lopas = false; in.bpass = true; in.norder = 10; in.zeros = {jw_at(2), jw_at(4), jw_at(7)};
    }, "Band Pass Leap Frog Zeros Must be Spaced in Even (Divisible by Two) Increments",
        "One or More Zeros are Spaced in an Odd Increment.  Resequence Zeros and Try Again.");
    add("L5 even spacing passes", false, [](auto& in) {
        in.lopas = false; in.bpass = true; in.norder = 10; in.zeros = {jw_at(3), jw_at(5), jw_at(9)};
    }, nullptr);
    add("L5 runs with Auto Sequence", false, [](auto& in) {
        in.lopas = false; in.bpass = true; in.norder = 10; in.auto_sequence = true; in.zeros = {jw_at(2), jw_at(4), jw_at(7)};
    }, "Band Pass Leap Frog Zeros Must be Spaced in Even (Divisible by Two) Increments",
        "One or More Zeros are Spaced in an Odd Increment.  Resequence Zeros and Try Again.");
    add("L2-L5 skipped for other stop-band types", false, [](auto& in) { in.itypes = 6; in.zeros = {jw_at(1)}; }, nullptr);
    add("no GIC rule for a leap frog", false, [](auto& in) { in.norder = 4; in.zeros = {off_axis_at(2)}; }, nullptr);
    return v;
}

TEST(ActiveCommandRules, LadderZeroRules)
{
    for (const zero_case& c : zero_cases()) {
        const std::optional<notice> n = ladder_zero_rule(c.in);
        if (c.line1 == nullptr) {
            EXPECT_FALSE(n.has_value()) << c.name << ": " << (n ? n->line1 : "");
            continue;
        }
        ASSERT_TRUE(n.has_value()) << c.name;
        EXPECT_EQ(n->title, c.title) << c.name;
        EXPECT_EQ(n->line1, c.line1) << c.name;
        EXPECT_TRUE(n->has_line2) << c.name;
        EXPECT_EQ(n->line2, c.line2) << c.name;
    }
}

}  // namespace
