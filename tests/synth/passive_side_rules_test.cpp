// The side rules of "Synthesize Filter" (after the zig-zag limits): the stop-band zero rules of
// two-sided band passes in ladder and high/low-pass mode, the even-order termination rule and the
// line-length rule of distributed runs. One table of designs with the notice each must give, on
// the pure rules and on the stage as the command runs it; then the formatted frequencies against
// format_value and the agreement with the specification check's line-length rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "approx/spec_checks.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "synth/passive_rule_cases.h"
#include "synth/passive_rules.h"
#include "synth/passive_run.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace passive_side_rules_test_file {

namespace {

using passive_rule_cases::add;
using I = passive_rule_input;

// A Butterworth low pass of order 9 between 50 and 50 ohms (see the rule table), its effective
// type the same, band edges 0.9 and 1.1 around the centre 1.
I side_base()
{
    I in = passive_rule_cases::base();
    in.itypes = 2;
    in.lower_edge = 0.9;
    in.upper_edge = 1.1;
    in.line_rg = 50;
    in.line_rl = 50;
    return in;
}

// A two-sided band pass of orders low / high with the "Asymmetric" box checked and shown.
void two_sided(I& in, int low, int high)
{
    in.lopas = false;
    in.bpass = true;
    in.norder = low;
    in.norderhi = high;
    in.asymmetric = {true, true};
}

void high_low(I& in, int low, int high)
{
    two_sided(in, low, high);
    in.high_low = {true, true};
}

// An even-order design of the type between equal terminations, no option box shown.
void even(I& in, int type, int order)
{
    in.itype = type;
    in.itypes = type;
    in.norder = order;
}

// A distributed low-pass run with the quarter-length edit shown, centre 1000 rad/s.
void line_run(I& in)
{
    in.line_synthesis = true;
    in.line_frequency_shown = true;
    in.centre = 1000;
    in.outer_upper_edge = 3000;
}

struct side_case {
    const char* name;
    void (*set)(I&);
    const char* line1;  // nullptr: the design passes
    const char* line2;  // nullptr: the one-line form
};

constexpr const char* lower = "Too Many Zeros in the Lower Stop Band";
constexpr const char* upper = "Too Many Zeros in the Upper Stop Band";
constexpr const char* try_mode = "Try High/Low Pass Mode";
constexpr const char* select_mode = "Select High/Low Pass Mode for this Zeros Configureation.";
constexpr const char* real_leg = "Real Zeros Must go in the Low Pass or High Pass Leg";
constexpr const char* reposition = "Reposition Zero or Select High/Low Pass Mode for this Zeros Configureation.";
constexpr const char* rule_g = "All Lower Stop Band Zeros in High/Low Pass Mode";
constexpr const char* rule_g2 = "Must be Positioned in the High Pass Part of the Filter.  Try Auto-Sequencing";
constexpr const char* rule_h = "All Upper Stop Band Zeros in High/Low Pass Mode";
constexpr const char* rule_h2 = "Must be Positioned in the Low Pass Part of the Filter.  Try Auto-Sequencing";
constexpr const char* rule_i = "Stop Band Zeros";
constexpr const char* rule_i2 = "May Not Be Placed in the First or Last Position";
constexpr const char* cheby1 = "\"Comp Src\" or \"Even Order Mod\" must be checked for even order Chebyshev I circuits";
constexpr const char* cheby2 = "\"Even Order Mod\" must be checked for even order Chebyshev II circuits";
constexpr const char* hour_pass = "\"Comp Src\" or \"Mod Pass\" must be checked for even order Hourglass circuits";
constexpr const char* hour_mod = "\"Even Order Mod\" must be checked for even order Hourglass circuits";
constexpr const char* ell_pass = "\"Comp Src\" or \"Mod Pass\" must be checked for even order Elliptic circuits";
constexpr const char* ell_stop =
    "\"Even Order Mod\" and \"Mod Stop\" must be checked for even order Elliptic circuits";
constexpr const char* ell_mod = "\"Even Order Mod\" must be checked for even order Elliptic circuits";
constexpr const char* lumped_line =
    "for passive filters with equal or nearly equal load and source resistances or for matched impedances";
constexpr const char* line_line = "for Distributed filters with equal or nearly equal load and source resistances";
constexpr const char* leap_line = "for Leap Frog active filters with equal or nearly equal load and source resistances";
constexpr const char* quarter = "1/4 Length Frequency Must Be Greater Than";
constexpr const char* half = "1/2 Length Frequency Must Be Greater Than";

// Several entries at one ratio and position.
void zeros_at(I& in, int count, long double ratio, int position)
{
    for (int k = 0; k < count; ++k) add(in, ratio, 0, position);
}

const side_case cases[] = {
    // ---- entry conditions and the choice of mode
    {"NoHighOrderNoZeroRule", [](I& in) { two_sided(in, 1, 0); zeros_at(in, 1, 0.8L, 0); zeros_at(in, 1, 1.2L, 0); },
     nullptr, nullptr},
    {"ChebyshevTwoNoZeroRule", [](I& in) { two_sided(in, 1, 1); even(in, 4, 1); in.norderhi = 1;
        zeros_at(in, 1, 0.8L, 0); zeros_at(in, 1, 1.2L, 0); }, nullptr, nullptr},
    {"DiplexerWithoutHighLowMeetsNoRule", [](I& in) { two_sided(in, 1, 1); in.diplex = true;
        zeros_at(in, 1, 0.8L, 0); zeros_at(in, 1, 1.2L, 0); }, nullptr, nullptr},
    {"NotLumpedMeetsNoRule", [](I& in) { two_sided(in, 1, 1); in.passive = false;
        zeros_at(in, 1, 0.8L, 0); zeros_at(in, 1, 1.2L, 0); }, nullptr, nullptr},
    {"HiddenHighLowBoxIsLadderMode", [](I& in) { two_sided(in, 1, 1); in.high_low = {true, false};
        zeros_at(in, 1, 0.8L, 0); zeros_at(in, 1, 1.2L, 0); }, upper, try_mode},
    // ---- ladder mode, rule A
    {"AOrdersOneOneOneEachSide", [](I& in) { two_sided(in, 1, 1); zeros_at(in, 1, 0.8L, 0); zeros_at(in, 1, 1.2L, 0); },
     upper, try_mode},
    {"AOneSidedZerosPass", [](I& in) { two_sided(in, 9, 5); zeros_at(in, 3, 1.2L, 0); }, nullptr, nullptr},
    {"AFiveFourTwoEachSidePass", [](I& in) { two_sided(in, 5, 4); zeros_at(in, 2, 0.8L, 0); zeros_at(in, 2, 1.2L, 0); },
     nullptr, nullptr},
    {"AFiveFourThreeEachSide", [](I& in) { two_sided(in, 5, 4); zeros_at(in, 3, 0.8L, 0); zeros_at(in, 3, 1.2L, 0); },
     lower, try_mode},
    // ---- rule B
    {"BFiveSevenMoreAbove", [](I& in) { two_sided(in, 5, 7); zeros_at(in, 1, 0.8L, 0); zeros_at(in, 2, 1.3L, 0); },
     upper, try_mode},
    {"BSevenFiveMoreBelow", [](I& in) { two_sided(in, 7, 5); zeros_at(in, 2, 0.8L, 0); zeros_at(in, 1, 1.3L, 0); },
     lower, try_mode},
    {"BEqualOrdersMoreBelow", [](I& in) { two_sided(in, 6, 6); zeros_at(in, 2, 0.8L, 0); zeros_at(in, 1, 1.3L, 0); },
     lower, try_mode},
    {"BEqualOrdersMoreAboveFailsC", [](I& in) { two_sided(in, 6, 6); zeros_at(in, 1, 0.8L, 0);
        zeros_at(in, 2, 1.3L, 0); }, select_mode, nullptr},
    {"BEqualOrdersOneEachSidePass", [](I& in) { two_sided(in, 6, 6); zeros_at(in, 1, 0.8L, 0);
        zeros_at(in, 1, 1.3L, 0); }, nullptr, nullptr},
    // ---- rule C
    {"CFiveSixTwoBelowOneAbove", [](I& in) { two_sided(in, 5, 6); zeros_at(in, 2, 0.8L, 0); zeros_at(in, 1, 1.3L, 0); },
     select_mode, nullptr},
    {"CSixFiveOneBelowFailsB", [](I& in) { two_sided(in, 6, 5); zeros_at(in, 1, 0.8L, 0); }, lower, try_mode},
    {"CDifferenceTwoNeverFails", [](I& in) { two_sided(in, 7, 5); zeros_at(in, 1, 0.8L, 0); zeros_at(in, 2, 1.3L, 0); },
     nullptr, nullptr},
    // A ratio of exactly 1, a real and a complex entry are in neither count.
    {"CentreRealAndComplexCountNowhere", [](I& in) { two_sided(in, 6, 6); zeros_at(in, 1, 0.8L, 0);
        zeros_at(in, 1, 1.3L, 0); zeros_at(in, 2, 1.0L, 0); add(in, -0.5L, 0, 0); add(in, 0.7L, 0.2L, 0);
        add(in, 1.4L, -0.2L, 0); }, nullptr, nullptr},
    // ---- rule D: real zeros at positions 1 .. d + 1
    {"DEqualOrdersPositionOne", [](I& in) { two_sided(in, 5, 5); add(in, -0.5L, 0, 1); }, nullptr, nullptr},
    {"DEqualOrdersPositionTwo", [](I& in) { two_sided(in, 5, 5); add(in, -0.5L, 0, 2); }, select_mode, nullptr},
    {"DDifferenceOnePositionThree", [](I& in) { two_sided(in, 6, 5); add(in, -0.5L, 0, 3); }, select_mode, nullptr},
    {"DDifferenceThreePositionFour", [](I& in) { two_sided(in, 8, 5); add(in, -0.5L, 0, 4); }, nullptr, nullptr},
    {"DDifferenceThreePositionFive", [](I& in) { two_sided(in, 8, 5); add(in, -0.5L, 0, 5); }, real_leg, reposition},
    {"DExchangedOrdersPositionFive", [](I& in) { two_sided(in, 5, 8); add(in, -0.5L, 0, 5); }, real_leg, reposition},
    {"DNoOrNegativePosition", [](I& in) { two_sided(in, 5, 5); add(in, -0.5L, 0, 0); add(in, -0.7L, 0, -4); },
     nullptr, nullptr},
    {"DNegativeComplexIsNotReal", [](I& in) { two_sided(in, 5, 5); add(in, -0.5L, 0.3L, 9); }, nullptr, nullptr},
    // ---- high/low-pass mode (edges 0.9 and 1.1), rules E and F
    {"EThreeAboveOrderFive", [](I& in) { high_low(in, 5, 4); zeros_at(in, 3, 1.3L, 3); }, upper, nullptr},
    {"ETwoAboveOrderFivePass", [](I& in) { high_low(in, 5, 5); add(in, 1.3L, 0, 2); add(in, 1.4L, 0, 4); },
     nullptr, nullptr},
    {"EOrderTwoOneAbove", [](I& in) { high_low(in, 2, 4); zeros_at(in, 1, 1.3L, 1); }, upper, nullptr},
    {"FTwoBelowHighOrderFour", [](I& in) { high_low(in, 5, 4); add(in, 0.5L, 0, 7); add(in, 0.6L, 0, 8); },
     lower, nullptr},
    {"FOneBelowHighOrderFourPass", [](I& in) { high_low(in, 5, 4); add(in, 0.5L, 0, 7); }, nullptr, nullptr},
    {"EBeforeF", [](I& in) { high_low(in, 1, 1); add(in, 0.5L, 0, 0); add(in, 1.5L, 0, 0); }, upper, nullptr},
    {"ZerosAtBothEdgesAreInNeitherCount", [](I& in) { high_low(in, 1, 1); add(in, 0.9, 0, 3); add(in, 1.1, 0, 0); },
     nullptr, nullptr},
    {"EqualEdgesAreInNeitherCount", [](I& in) { high_low(in, 1, 1); in.lower_edge = in.upper_edge = 1.0; add(in, 1.0L, 0, 0); },
     nullptr, nullptr},
    // ---- rules G, H, I for orders 5/5 (last position 10)
    {"GBelowAtSix", [](I& in) { high_low(in, 5, 5); add(in, 0.5L, 0, 6); }, rule_g, rule_g2},
    {"GBelowWithoutPosition", [](I& in) { high_low(in, 5, 5); add(in, 0.5L, 0, 0); }, rule_g, rule_g2},
    {"BelowAtSevenPasses", [](I& in) { high_low(in, 5, 5); add(in, 0.5L, 0, 7); }, nullptr, nullptr},
    {"BelowAtNinePasses", [](I& in) { high_low(in, 5, 5); add(in, 0.5L, 0, 9); }, nullptr, nullptr},
    {"IBelowAtTen", [](I& in) { high_low(in, 5, 5); add(in, 0.5L, 0, 10); }, rule_i, rule_i2},
    {"BelowAboveTheLastPasses", [](I& in) { high_low(in, 5, 5); add(in, 0.5L, 0, 11); }, nullptr, nullptr},
    {"AboveAtTwoToFour", [](I& in) { high_low(in, 5, 5); add(in, 1.3L, 0, 2); add(in, 1.4L, 0, 4); },
     nullptr, nullptr},
    {"IAboveAtOne", [](I& in) { high_low(in, 5, 5); add(in, 1.3L, 0, 1); }, rule_i, rule_i2},
    {"HAboveAtFive", [](I& in) { high_low(in, 5, 5); add(in, 1.3L, 0, 5); }, rule_h, rule_h2},
    {"AboveWithoutOrNegativePosition", [](I& in) { high_low(in, 5, 5); add(in, 1.3L, 0, 0); add(in, 1.4L, 0, -3); },
     nullptr, nullptr},
    {"GBeforeIAtPositionOne", [](I& in) { high_low(in, 5, 5); add(in, 0.5L, 0, 1); }, rule_g, rule_g2},
    {"ExactlyAtLowerEdgeFailsG", [](I& in) { high_low(in, 5, 5); add(in, 0.9, 0, 6); }, rule_g, rule_g2},
    {"ExactlyAtLowerEdgePassesAtSeven", [](I& in) { high_low(in, 5, 5); add(in, 0.9, 0, 7); }, nullptr, nullptr},
    {"ExactlyAtUpperEdgeFailsH", [](I& in) { high_low(in, 5, 5); add(in, 1.1, 0, 5); }, rule_h, rule_h2},
    {"InBandFailsHAboveTheLowPart", [](I& in) { high_low(in, 5, 5); add(in, 1.0L, 0, 8); }, rule_h, rule_h2},
    {"EqualEdgesAnyPosition", [](I& in) { high_low(in, 5, 5); in.lower_edge = in.upper_edge = 1.0;
        add(in, 1.0L, 0, 5); add(in, 1.0L, 0, 6); }, nullptr, nullptr},
    {"RealAndComplexNeverTested", [](I& in) { high_low(in, 5, 5); add(in, -0.5L, 0, 1); add(in, 0.5L, 0.5L, 10);
        add(in, 0, 0.5L, 1); }, nullptr, nullptr},
    {"SecondHighLowBox", [](I& in) { two_sided(in, 5, 5); in.high_low2 = {true, true}; add(in, 1.3L, 0, 5); },
     rule_h, rule_h2},
    {"CompletedTypeSkipsHighLow", [](I& in) { high_low(in, 5, 5); in.itypes = 4; add(in, 1.3L, 0, 5); },
     nullptr, nullptr},
    // ---- the even-order termination rule
    {"ChebyshevIEvenEqual", [](I& in) { even(in, 3, 4); }, cheby1, lumped_line},
    {"ChebyshevIOdd", [](I& in) { even(in, 3, 5); }, nullptr, nullptr},
    {"ChebyshevIWithEvenOrderMod", [](I& in) { even(in, 3, 4); in.even_order_mod = true; }, nullptr, nullptr},
    {"ChebyshevICompSource", [](I& in) { even(in, 3, 4); in.source_cmp = {true, true}; }, nullptr, nullptr},
    {"ChebyshevIHiddenCompSource", [](I& in) { even(in, 3, 4); in.source_cmp = {true, false}; }, cheby1, lumped_line},
    {"ChebyshevIAsymmetricWithoutHighOrder", [](I& in) { even(in, 3, 4); in.asymmetric = {true, true}; },
     nullptr, nullptr},
    {"ChebyshevITwoSided", [](I& in) { even(in, 3, 4); in.norderhi = 2; }, nullptr, nullptr},
    {"ChebyshevIMatchedUnequal", [](I& in) { even(in, 3, 4); in.rl = 75; in.match_z = {true, true}; },
     nullptr, nullptr},
    {"ChebyshevIIMatchedUnequal", [](I& in) { even(in, 4, 4); in.rl = 75; in.match_z = {true, true}; },
     cheby2, lumped_line},
    {"ChebyshevIIUnequalInTheLastDigit", [](I& in) { even(in, 4, 4); in.rl = std::nextafter(50.0, 51.0); },
     nullptr, nullptr},
    {"ChebyshevIIZeroAndNegativeZero", [](I& in) { even(in, 4, 4); in.rg = 0.0; in.rl = -0.0; }, cheby2, lumped_line},
    {"ChebyshevIINotANumber", [](I& in) { even(in, 4, 4); in.rg = in.rl = std::numeric_limits<double>::quiet_NaN(); },
     nullptr, nullptr},
    {"ChebyshevIIDespiteCompAndAsymmetric", [](I& in) { even(in, 4, 4); in.source_cmp = {true, true};
        in.asymmetric = {true, true}; in.norderhi = 2; }, cheby2, lumped_line},
    {"AsymmetricOddSumSkips", [](I& in) { even(in, 4, 4); in.asymmetric = {true, true}; in.norderhi = 3; },
     nullptr, nullptr},
    {"DiplexerSkips", [](I& in) { even(in, 4, 4); in.diplex2 = true; }, nullptr, nullptr},
    {"ZigZagSkips", [](I& in) { even(in, 4, 4); in.zig_zag = {true, true}; }, nullptr, nullptr},
    {"HiddenZigZagDoesNot", [](I& in) { even(in, 4, 4); in.zig_zag = {true, false}; }, cheby2, lumped_line},
    {"HourglassModOnBoxesHidden", [](I& in) { even(in, 5, 6); in.even_order_mod = true; }, nullptr, nullptr},
    {"HourglassModStopShownUnticked", [](I& in) { even(in, 5, 6); in.even_order_mod = true;
        in.even_pass = {true, true}; in.even_stop = {false, true}; }, hour_mod, lumped_line},
    {"HourglassModPassShownUnticked", [](I& in) { even(in, 5, 6); in.even_pass = {false, true}; },
     hour_pass, lumped_line},
    {"EllipticBothShownUnticked", [](I& in) { even(in, 6, 6); in.even_order_mod = true;
        in.even_pass = {false, true}; in.even_stop = {false, true}; }, ell_pass, lumped_line},
    {"EllipticModStopShownUnticked", [](I& in) { even(in, 6, 6); in.even_order_mod = true;
        in.even_stop = {false, true}; }, ell_stop, lumped_line},
    {"EllipticWithoutMod", [](I& in) { even(in, 6, 6); }, ell_mod, lumped_line},
    {"EllipticCompSourceShownUnticked", [](I& in) { even(in, 6, 6); in.even_order_mod = true;
        in.source_cmp = {false, true}; in.even_pass = {true, true}; }, ell_mod, lumped_line},
    {"EllipticHiddenModStop", [](I& in) { even(in, 6, 6); in.even_order_mod = true; in.even_stop = {false, false}; },
     nullptr, nullptr},
    {"OtherTypesPass", [](I& in) { even(in, 7, 4); }, nullptr, nullptr},
    {"ButterworthPasses", [](I& in) { even(in, 2, 4); }, nullptr, nullptr},
    {"DistributedComparesLineTerminations", [](I& in) { even(in, 3, 4); in.rl = 75; in.line_synthesis = true; },
     cheby1, line_line},
    {"DistributedUnequalLineTerminations", [](I& in) { even(in, 3, 4); in.line_synthesis = true;
        in.line_rl = std::nextafter(50.0L, 51.0L); }, nullptr, nullptr},
    {"NeitherLumpedNorDistributed", [](I& in) { even(in, 4, 4); in.passive = false; }, cheby2, leap_line},
    // ---- the line-length rule of distributed runs
    {"QuarterLengthAtThePassBand", [](I& in) { line_run(in); in.line_frequency = 1000; }, quarter,
     "The Pass Band Frequency of 1 KR/S"},
    {"QuarterLengthJustAbove", [](I& in) { line_run(in); in.line_frequency = std::nextafter(1000.0L, 2000.0L); },
     nullptr, nullptr},
    {"QuarterLengthHighPass", [](I& in) { line_run(in); in.lopas = false; in.hipas = true; in.line_frequency = 10; },
     quarter, "The Pass Band Frequency of 1 KR/S"},
    {"QuarterLengthNotANumber", [](I& in) { line_run(in); in.line_frequency = std::nanl(""); }, nullptr, nullptr},
    {"QuarterLengthLimitNotANumber", [](I& in) { line_run(in); in.centre = std::nan(""); }, nullptr, nullptr},
    {"QuarterLengthEditHidden", [](I& in) { line_run(in); in.line_frequency_shown = false; }, nullptr, nullptr},
    {"QuarterLengthLumpedRun", [](I& in) { line_run(in); in.line_synthesis = false; }, nullptr, nullptr},
    {"HalfLengthDiplexer2AnyType", [](I& in) { line_run(in); in.lopas = false; in.diplex2 = true;
        in.line_frequency = 3000; }, half, "The Upper Band Edge Frequency of 3 KR/S"},
    {"HalfLengthDiplexer1Bp1", [](I& in) { line_run(in); in.lopas = false; in.diplex = true; in.dip_type = 1;
        in.line_frequency = 2000; }, half, "The Upper Band Edge Frequency of 3 KR/S"},
    {"HalfLengthLimitNotANumber", [](I& in) { line_run(in); in.lopas = false; in.diplex2 = true;
        in.outer_upper_edge = std::nan(""); }, nullptr, nullptr},
    // Band pass, band stop and "Diplexer 1" with "LO/HI/MID" (or no item): against the upper
    // band edge `bw2`, not the outer band.
    {"Diplexer1LowHighMidAtTheUpperEdge", [](I& in) { line_run(in); in.lopas = false; in.diplex = true;
        in.upper_edge = 1200; in.line_frequency = 1200; }, quarter, "The Upper Band Edge Frequency of 1.2 KR/S"},
    {"Diplexer1LowHighMidAboveTheUpperEdge", [](I& in) { line_run(in); in.lopas = false; in.diplex = true;
        in.upper_edge = 1200; in.line_frequency = 2000; }, nullptr, nullptr},
    {"Diplexer1NoItemBelowTheUpperEdge", [](I& in) { line_run(in); in.lopas = false; in.diplex = true;
        in.dip_type = -1; in.upper_edge = 1200; in.line_frequency = 900; }, quarter,
     "The Upper Band Edge Frequency of 1.2 KR/S"},
    {"BandPassInsideTheBand", [](I& in) { line_run(in); in.lopas = false; in.bpass = true; in.lower_edge = 800;
        in.upper_edge = 1200; in.line_frequency = 1000; }, quarter, "The Upper Band Edge Frequency of 1.2 KR/S"},
    {"BandPassJustAboveTheBand", [](I& in) { line_run(in); in.lopas = false; in.bpass = true; in.lower_edge = 800;
        in.upper_edge = 1200; in.line_frequency = std::nextafter(1200.0L, 2000.0L); }, nullptr, nullptr},
    {"BandStopBelowTheBand", [](I& in) { line_run(in); in.lopas = false; in.bstop = true; in.lower_edge = 800;
        in.upper_edge = 1200; in.line_frequency = 700; }, quarter, "The Upper Band Edge Frequency of 1.2 KR/S"},
    {"BandPassEdgeNotANumber", [](I& in) { line_run(in); in.lopas = false; in.bpass = true;
        in.upper_edge = std::nan(""); }, nullptr, nullptr},
    {"MultiBandNotTested", [](I& in) { line_run(in); in.lopas = false; in.line_frequency = 10; }, nullptr, nullptr},
    {"GigaHertz", [](I& in) { line_run(in); in.hertz = true; in.centre = static_cast<double>(two_pi * 1.5e9L); },
     quarter, "The Pass Band Frequency of 1.5 GHz"},
    {"GigaRadians", [](I& in) { line_run(in); in.centre = static_cast<double>(two_pi * 1.5e9L); },
     quarter, "The Pass Band Frequency of 9.425 GR/S"},
    // ---- order of the rules
    {"EvenOrderBeforeLineLength", [](I& in) { line_run(in); even(in, 4, 4); }, cheby2, line_line},
    {"ZeroRulesBeforeEvenOrder", [](I& in) { two_sided(in, 1, 1); zeros_at(in, 1, 0.8L, 0); zeros_at(in, 1, 1.2L, 0);
        line_run(in); in.lopas = true; }, upper, try_mode},
};

I input_of(const side_case& c)
{
    I in = side_base();
    c.set(in);
    return in;
}

void expect_notice(const side_case& c, const notice& got)
{
    EXPECT_EQ(got.title, "ERROR!");
    EXPECT_EQ(got.line1, c.line1);
    EXPECT_EQ(got.has_line2, c.line2 != nullptr);
    EXPECT_EQ(got.line2, c.line2 != nullptr ? c.line2 : "");
}

void clear_design()
{
    itype = itypes = norder = norderhi = 0;
    lopas = hipas = bpass = bstop = diplex = diplex2 = 0;
    implementation = implementation_flags{};
    dist_terminations = vanter_mode = lgsplaneup = 0;
    rgvalue = rlvalue = 0;
    TRg = TRl = 0;
    bw = cutfr = bw1 = bw2 = 0;
    evenor = lhz = 0;
    Tnull = 0;
    outer_upper_edge = 0;
    zeros = polyl();
    for (int& p : iseq) p = 0;
}

class SideRuleTable : public ::testing::TestWithParam<side_case> {
protected:
    void TearDown() override { clear_design(); }
};

TEST_P(SideRuleTable, PureRulesGiveTheRowsNotice)
{
    const side_case& c = GetParam();
    notice got;
    const bool go_on = check_side_rules(input_of(c), got);
    ASSERT_EQ(go_on, c.line1 == nullptr);
    if (!go_on) expect_notice(c, got);
}

// The same design in the design state and the boxes: the stage reads it and shows the notice.
TEST_P(SideRuleTable, StageShowsTheRowsNotice)
{
    const side_case& c = GetParam();
    passive_rule_cases::rule_controls controls;
    controls.load(input_of(c));
    const std::optional<notice> shown = passive_rule_cases::stage_notice(passive_side_rule_stage);
    ASSERT_EQ(shown.has_value(), c.line1 != nullptr);
    if (shown) expect_notice(c, *shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, SideRuleTable, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A zero list longer than the manual positions is not read past them: the rules see 20 entries.
TEST(SideRules, ALongZeroListIsReadToTwentyEntries)
{
    I in = side_base();
    two_sided(in, 9, 9);
    in.high_low = {true, true};
    for (int i = 1; i <= passive_zero_capacity; ++i) {
        in.zero_re[i] = 0.5L;
        in.position[i] = 12;
    }
    in.zero_count = 1000;
    notice got;
    // 20 zeros below the band against the high-pass order 9.
    EXPECT_FALSE(check_highlow_zero_rules(in, got));
    EXPECT_EQ(got.line1, lower);
    in.norderhi = 41;
    in.norder = 41;
    in.position.fill(43);
    EXPECT_TRUE(check_highlow_zero_rules(in, got));
    in.high_low = {};
    EXPECT_TRUE(check_ladder_zero_rules(in, got) == false);  // 20 below, none above: rule B
    EXPECT_EQ(got.line1, lower);
}

// The frequencies of the notices are format_value's texts of the limit, in hertz or rad/s.
TEST(SideRules, LineLengthTextsAreFormatValuesTexts)
{
    struct row {
        double limit;
        bool hertz;
        const char* text;
    };
    const row rows[] = {{static_cast<double>(two_pi * 1.5e9L), true, "1.5 GHz"},
                        {static_cast<double>(two_pi * 1.5e9L), false, "9.425 GR/S"},
                        {static_cast<double>(two_pi * 1e9L), true, "1 GHz"},
                        {1000, false, "1 KR/S"},
                        {1234.5678, false, "1.235 KR/S"},
                        {100, false, "100 R/S"},
                        {1000, true, "159.2 Hz"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const std::string formatted = r.hertz ? format_value(static_cast<long double>(r.limit) / two_pi, 4, false, "Hz")
                                              : format_value(static_cast<long double>(r.limit), 4, false, "R/S");
        EXPECT_EQ(formatted, r.text);
        I in = side_base();
        line_run(in);
        in.hertz = r.hertz;
        in.centre = r.limit;
        in.line_frequency = r.limit;
        notice got;
        ASSERT_FALSE(check_line_length(in, got));
        EXPECT_EQ(got.line2, std::string("The Pass Band Frequency of ") + formatted);
    }
}

// The specification check refuses a line-length frequency up to 1e-7 above the limit; this rule
// only up to the limit itself. Outside that band the two agree.
TEST(SideRules, LineLengthAgreesWithTheSpecificationCheckOutsideItsMargin)
{
    const spec_rule* earlier = nullptr;
    for (const spec_rule& r : specification_rules())
        if (std::string(r.id) == "line_length") earlier = &r;
    ASSERT_NE(earlier, nullptr);
    passive_rule_cases::rule_controls controls;
    for (const bool diplexer : {false, true}) {
        I in = side_base();
        line_run(in);
        if (diplexer) {
            in.lopas = false;
            in.diplex2 = true;
        }
        controls.load(in);
        implementation.transline = 1;
        const long double limit = diplexer ? in.outer_upper_edge : in.centre;
        for (const long double factor : {0.5L, 1 - 1e-6L, 1 - 2e-7L, 1.0L, 1 + 2e-7L, 1 + 1e-6L, 1.5L}) {
            SCOPED_TRACE(static_cast<double>(factor));
            in.line_frequency = Tnull = limit * factor;
            notice mine;
            notice theirs;
            EXPECT_EQ(!check_line_length(in, mine), earlier->test(theirs));
            if (factor <= 1) { EXPECT_EQ(mine, theirs); }
        }
        // Inside the band above the limit the specification check refuses and this rule passes.
        in.line_frequency = Tnull = limit * (1 + 5e-8L);
        notice got;
        EXPECT_TRUE(check_line_length(in, got));
        EXPECT_TRUE(earlier->test(got));
    }
    clear_design();
}

}  // namespace

}  // namespace passive_side_rules_test_file
