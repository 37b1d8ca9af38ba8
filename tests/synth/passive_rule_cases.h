/*
 * Each row pairs a small function, which alters one valid base design, with the notice expected
 * for the result. input_of() turns a row into a plain passive_rule_input for tests that call rules
 * directly, while rule_controls::load() writes the same input into the global design state and
 * into real control objects. stage_notice() then runs a stage that is handed nothing but a run
 * record and gives back what it showed. For that path a rule_controls has to exist first, load()
 * comes next and the stage runs last, all within the object's lifetime. Its destructor puts the
 * control links back but leaves the design values of the last load() in the globals.
 */
#pragma once
// The rule table of the "Synthesize Filter" rule stage: a design and its option boxes, and the
// notice the stage must show for it (or none). The rules are their own specification; the rows
// follow the boundary cases of each rule. Shared by the rule tests (pure functions) and the
// command's tests (the same designs through the real button).
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/controls.h"
#include "synth/passive_rules.h"
#include "synth/synthesis_controls.h"

namespace passive_rule_cases {

// A Butterworth low pass of order 9 between 50 and 50 ohms, lumped, both first-element boxes
// checked and shown, no zero.
inline passive_rule_input base()
{
    // Fields not assigned below keep the defaults of passive_rule_input. The rows count on this:
    // add() needs zero_count to start at 0, and a row states just what differs from this design.
    passive_rule_input in;
    // The zero rows build on types 2 and 3. Rows that switch to type 4 or 5 carry zeros or counts
    // that would be refused here, and expect to pass.
    in.itype = 2;
    // Order 9 leaves room for two complex zeros under the single-order limits: positions 3 and 7
    // both pass, and they are exactly 4 apart. Changing it shifts the expected result of many rows
    // that do not set norder themselves.
    in.norder = 9;
    in.lopas = true;
    in.passive = true;
    // Equal terminations, neither of them 0, make this the doubly terminated case. Rows get the
    // other cases by changing one value: rg = 0 for no source resistance, rl = 0 or a huge rl for
    // the open load, rl = 75 or 100 for unequal ends.
    in.rg = 50;
    in.rl = 50;
    in.band_width = 0.1;
    // With the centre at 1 the width and its ratio to the centre are the same number, so the rows
    // at 0.99 (passes) and 0.991 (refused) mean the same either way.
    in.centre = 1;
    // A box_state is written {checked, shown}. Both first-element boxes are on so that rows about
    // zeros or zig-zag orders cannot stop at the first-element rule instead.
    in.first_shunt = {true, true};
    in.first_series = {true, true};
    return in;
}

// Appends a zero entry (components, manual position).
inline void add(passive_rule_input& in, long double re, long double im, int position)
{
    // Entries are 1-based: the count is raised first, so the first zero lands at index 1 and index
    // 0 stays unused. load() copies from index 1 in the same way. There is no bounds check, so a
    // row may call this at most passive_zero_capacity times; rows that need a count of 21 or 200
    // set zero_count directly and store no entries.
    const int i = ++in.zero_count;
    in.zero_re[i] = re;
    in.zero_im[i] = im;
    in.position[i] = position;
}

// Turns the base design into a band pass with a low-side and a high-side order. It overwrites both
// halves of the asymmetric box, so a row that wants a mixed state, such as checked but hidden,
// must change the box after this call.
inline void band_pass(passive_rule_input& in, int low, int high, bool asymmetric)
{
    // The class flags are separate booleans, so the low pass flag from base() has to be cleared by
    // hand; otherwise the design would claim two classes at once. The band stop and diplexer rows
    // do the same for themselves.
    in.lopas = false;
    in.bpass = true;
    in.norder = low;
    // The high order matters to the position bound when the asymmetric box is checked and shown:
    // orders 5 and 4 then give a bound of 9, so position 8 passes and 9 is too high. With the box
    // checked but hidden the bound is the low order alone, and position 5 is already refused.
    in.norderhi = high;
    in.asymmetric = {asymmetric, asymmetric};
}

// One expected outcome. The setter is a plain function pointer, so the lambdas in the table may
// not capture anything; all they can do is alter the input passed to them, which keeps rows
// independent of each other and of their order.
struct rule_case {
    const char* name;
    void (*set)(passive_rule_input&);
    const char* title;  // nullptr: the design passes
    // Is nullptr together with the title when the design passes, so a reader of the row has to
    // test the title before using either line.
    const char* line1;
    const char* line2;  // nullptr: the one-line form
};

// Second line shared by the position and spacing notices. The row for a complex zero above the
// single-order maximum spells its text out instead, because that one has two spaces after
// "Sequence"; the two are different strings and must not be merged.
inline constexpr const char* reposition = "Reposition Zeros or Select Auto Sequence and Try Again.";
inline constexpr const char* too_high = "One or more of your zeros is sequenced too high";
// Used when the bound itself is excluded: at order 7 with a source and a normal load, position 6
// passes and 7 is refused.
inline constexpr const char* below_order = "Go back and insure all manual zero locatins are less than the filter order";
// Used for the open load, where the bound itself is allowed: at order 7, position 7 passes and 8
// is refused. Against a 50 ohm source the load counts as open from 50e12, which is 1e12 times the
// source, and also at 0. At 49.999e12 it does not, and position 7 brings the below_order text.
inline constexpr const char* up_to_order =
    "Go back and insure all manual zero locatins are less than or equal to the filter order";
inline constexpr const char* too_low = "One or more of your zeros is sequenced too low";
// The lower bound with a source resistance: position 2 passes at order 7, while 1 and -3 are
// refused with this text.
inline constexpr const char* above_one = "Go back and insure all manual zero locatins are greater than 1";
// The lower bound when rg is 0, one position lower than with a source: position 1 passes, while 0
// and -3 are refused.
inline constexpr const char* above_zero = "Go back and insure all manual zero locatins are greater than 0";
// For the two-sided band pass; the single-order limit has a shorter text of its own. Orders 5/5,
// 6/4 and 7/4 refuse a complex zero at position 2 with it. Orders 4/6 with the high/low box on
// accept position 2, so the minimum does not hold for every pair of orders.
inline constexpr const char* min_for_filter = "Minimum Complex Zero Position is 3 for this Filter";
inline constexpr const char* remove_complex = "Remove Complex Zeros and Try Again.";
// The distance is the difference of positions: 3 and 6 are 3 apart and refused, 3 and 7 are 4
// apart and pass, and two zeros at one position are refused as well. An entry with an imaginary
// part but no real part counts as complex beside a complex zero: at 5, next to one at 3, it brings
// this text and not spaced3.
inline constexpr const char* spaced4 = "Complex Zeros Must Be Spaced a Minimum of 4 Apart";
// With a complex zero at 5, an imaginary one at 7 is refused (2 apart) and one at 8 passes (3
// apart).
inline constexpr const char* spaced3 = "Complex Zeros Must Be Spaced a Minimum of 3 Away From Real or Imaginary Zeros";
// Positions 4 and 5 are refused, 4 and 6 pass. The rule gives way in several rows: beside a
// complex zero (order 13, zeros at 5 and 6, complex at 10), for orders 5/5 unless the high/low box
// is on, and for orders 7/4 at positions 3 and 4, though 2 and 3 are still refused there.
inline constexpr const char* spaced2 = "Real and Imaginary Zeros Must Be Spaced a Minimum of 2 Apart";
// Expected from the count alone: these rows set zero_count to 21 or 200 without storing a single
// zero. Type 5 with a count of 200 passes.
inline constexpr const char* too_many = "Too Many Transmission Zeros";
inline constexpr const char* at_most_20 = "At Most 20 Can be Synthesized";
// A one-line notice, so its rows have nullptr as line2. A checked series box satisfies the rule
// even when hidden, both diplexer kinds are exempt, and the stub boxes do not count in a lumped
// run.
inline constexpr const char* first_element = "You Must Select a Shunt or Series First Element";
// The counterpart for line runs. It is expected with topology index 0, 1 or -1 while no stub box
// is checked, even though base() has the first-element boxes on. Index 2 needs no choice.
inline constexpr const char* first_stub = "You Must Select a Shunt or Series First Stub";

using I = passive_rule_input;

// Where a design breaks two rules, the row expects the earlier one: a zero at position 1 with no
// first element gives the position notice, and a missing first element at zig-zag order 15 gives
// the first-element notice. A new row for a late rule must therefore satisfy the earlier rules.
// That is why many rows about the number of complex zeros check the auto sequence box, which takes
// the manual positions out of play.
inline const rule_case cases[] = {
    // ---- no zero rule without zeros, or for other types
    {"NoZeroPasses", [](I&) {}, nullptr, nullptr, nullptr},
    {"EllipticIgnoresZeroRules", [](I& in) { in.itype = 4; band_pass(in, 9, 0, false); add(in, -0.5L, 0, 0); add(in, 1, 1, 0); }, nullptr, nullptr, nullptr},
    {"ManyZerosOfOtherTypesAreNotRead", [](I& in) { in.itype = 5; in.zero_count = 200; }, nullptr, nullptr, nullptr},
    // ---- more than 20 zeros
    {"TwentyOneZerosRefused", [](I& in) { in.zero_count = 21; }, "Error!", too_many, at_most_20},
    {"TwoHundredZerosRefused", [](I& in) { in.itype = 3; in.zero_count = 200; }, "Error!", too_many, at_most_20},
    // ---- the one-page panel
    {"PanelComplexEntry", [](I& in) { in.vanter_panel = true; add(in, 0.2L, 0.7L, 4); }, "Error!", "At least one of your Stop Band Zeros is not a positive real number", "Vanter support positive real numbers only"},
    {"PanelRealEntry", [](I& in) { in.vanter_panel = true; add(in, 2, 0, 4); add(in, -0.3L, 0, 6); }, "Error!", "At least one of your Stop Band Zeros is not a positive real number", "Vanter support positive real numbers only"},
    {"PanelImaginaryOnlyEntry", [](I& in) { in.vanter_panel = true; add(in, 0, 0.5L, 4); }, "Error!", "At least one of your Stop Band Zeros is not a positive real number", "Vanter support positive real numbers only"},
    {"PanelPositiveNumbersPass", [](I& in) { in.vanter_panel = true; add(in, 2, 0, 4); add(in, 3, 0, 6); }, nullptr, nullptr, nullptr},
    // ---- distributed runs and band classes
    {"DistributedImaginaryPasses", [](I& in) { in.line_synthesis = true; in.topology = 2; add(in, 2, 0, 4); }, nullptr, nullptr, nullptr},
    {"DistributedRealAfterImaginary", [](I& in) { in.line_synthesis = true; in.topology = 2; add(in, 2, 0, 4); add(in, -2, 0, 6); }, "Error", "Complex Zeros are not Supported in Distributed Filters", nullptr},
    {"DistributedComplex", [](I& in) { in.line_synthesis = true; in.topology = 2; add(in, -0.3L, 0.2L, 4); }, "Error", "Complex Zeros are not Supported in Distributed Filters", nullptr},
    {"RealZeroInLowPassPasses", [](I& in) { add(in, -2, 0, 4); }, nullptr, nullptr, nullptr},
    {"RealZeroInBandPass", [](I& in) { band_pass(in, 8, 0, false); add(in, -2, 0, 4); }, "Error", "Real Off-Axis Zeros Not Supported in Band Pass or Band Stop Mode", "Remove Real Zero and Try Again."},
    {"RealZeroInBandStop", [](I& in) { in.lopas = false; in.bstop = true; add(in, -2, 0, 4); }, "Error", "Real Off-Axis Zeros Not Supported in Band Pass or Band Stop Mode", "Remove Real Zero and Try Again."},
    // ---- manual positions (order 7 unless said)
    {"Order7Position2Passes", [](I& in) { in.norder = 7; add(in, 2, 0, 2); }, nullptr, nullptr, nullptr},
    {"Order7Position6Passes", [](I& in) { in.norder = 7; add(in, 2, 0, 6); }, nullptr, nullptr, nullptr},
    {"Order7Position7TooHigh", [](I& in) { in.norder = 7; add(in, 2, 0, 7); }, "Error", too_high, below_order},
    {"Order7Position1TooLow", [](I& in) { in.norder = 7; add(in, 2, 0, 1); }, "Error", too_low, above_one},
    {"NoSourcePosition1Passes", [](I& in) { in.norder = 7; in.rg = 0; add(in, 2, 0, 1); }, nullptr, nullptr, nullptr},
    {"NoSourcePosition0TooLow", [](I& in) { in.norder = 7; in.rg = 0; add(in, 2, 0, 0); }, "Error", too_low, above_zero},
    {"NoSourcePosition7TooHigh", [](I& in) { in.norder = 7; in.rg = 0; add(in, 2, 0, 7); }, "Error", too_high, below_order},
    {"NegativePositionWithSource", [](I& in) { in.norder = 7; add(in, 2, 0, -3); }, "Error", too_low, above_one},
    {"NegativePositionWithoutSource", [](I& in) { in.norder = 7; in.rg = 0; add(in, 2, 0, -3); }, "Error", too_low, above_zero},
    {"OpenLoadPosition7Passes", [](I& in) { in.norder = 7; in.rl = 1e15; add(in, 2, 0, 7); }, nullptr, nullptr, nullptr},
    {"OpenLoadPosition8TooHigh", [](I& in) { in.norder = 7; in.rl = 1e15; add(in, 2, 0, 8); }, "Error", too_high, up_to_order},
    {"LoadOf1e12SourcePosition7Passes", [](I& in) { in.norder = 7; in.rl = 50e12; add(in, 2, 0, 7); }, nullptr, nullptr, nullptr},
    {"LoadOf1e12SourcePosition8TooHigh", [](I& in) { in.norder = 7; in.rl = 50e12; add(in, 2, 0, 8); }, "Error", too_high, up_to_order},
    // A load of 0 is the open load as much as 1e15 times the source is.
    {"LoadOf0Position7Passes", [](I& in) { in.norder = 7; in.rl = 0; add(in, 2, 0, 7); }, nullptr, nullptr, nullptr},
    {"LoadOf0Position8TooHigh", [](I& in) { in.norder = 7; in.rl = 0; add(in, 2, 0, 8); }, "Error", too_high, up_to_order},
    {"LoadJustBelow1e12SourceIsNotOpen", [](I& in) { in.norder = 7; in.rl = 49.999e12; add(in, 2, 0, 7); }, "Error", too_high, below_order},
    {"AsymmetricBoundIsNine", [](I& in) { band_pass(in, 5, 4, true); add(in, 2, 0, 8); }, nullptr, nullptr, nullptr},
    {"AsymmetricPosition9TooHigh", [](I& in) { band_pass(in, 5, 4, true); add(in, 2, 0, 9); }, "Error", too_high, below_order},
    {"HiddenAsymmetricBoundIsTheOrder", [](I& in) { band_pass(in, 5, 4, false); in.asymmetric.checked = true; add(in, 2, 0, 5); }, "Error", too_high, below_order},
    {"AutoSequenceSkipsPositions", [](I& in) { in.auto_sequence = {true, true}; add(in, 2, 0, 0); add(in, 3, 0, 40); }, nullptr, nullptr, nullptr},
    {"HiddenAutoSequenceKeepsPositions", [](I& in) { in.auto_sequence = {true, false}; add(in, 2, 0, 0); }, "Error", too_low, above_one},
    // ---- complex zeros by kind (band pass of order 8 unless said)
    {"ChebyshevBandWidth099Passes", [](I& in) { in.itype = 3; band_pass(in, 8, 0, false); in.band_width = 0.99; add(in, 1, 1, 3); }, nullptr, nullptr, nullptr},
    {"ChebyshevBandWidth0991Refused", [](I& in) { in.itype = 3; band_pass(in, 8, 0, false); in.band_width = 0.991; add(in, 1, 1, 3); }, "Error", "Complex Zeros are not Supported in Medium or Wide Band Symmetrical Chebyshev Band Pass", "Try Asymmetrical Band Pass Filters"},
    {"ChebyshevOddOrderRefused", [](I& in) { in.itype = 3; band_pass(in, 9, 0, false); in.band_width = 0.01; add(in, 1, 1, 3); }, "Error", "Complex Zeros are not Supported in Odd Order Symmetrical Chebyshev Band Pass", "Try an Even Order, and Check \"Even Order Mod\", or Select Asymmetric Filters"},
    {"NearlyEqualTerminationsPass", [](I& in) { in.itype = 3; band_pass(in, 8, 0, false); in.rl = 50.0004; in.match_z = {false, true}; add(in, 1, 1, 3); }, nullptr, nullptr, nullptr},
    {"UnequalTerminationsNeedMatching", [](I& in) { in.itype = 3; band_pass(in, 8, 0, false); in.rl = 100; in.match_z = {false, true}; add(in, 1, 1, 3); }, "Error", "Complex Zeros in Unequally Terminated Even Order Chebyshev Band Pass Filters Require Impedance Matching", "Use Norton Transformations on an Equally Terminated Filter or Check \"Match Impedance\""},
    {"UnequalTerminationsWithMatchingPass", [](I& in) { in.itype = 3; band_pass(in, 8, 0, false); in.rl = 100; in.match_z = {true, true}; add(in, 1, 1, 3); }, nullptr, nullptr, nullptr},
    {"UnequalTerminationsMatchingHiddenPass", [](I& in) { in.itype = 3; band_pass(in, 8, 0, false); in.rl = 100; add(in, 1, 1, 3); }, nullptr, nullptr, nullptr},
    {"ComplexInBandStop", [](I& in) { in.lopas = false; in.bstop = true; add(in, 1, 1, 3); }, "Error", "Complex Zeros are not Supported in Band Stop Filter", remove_complex},
    {"ComplexInButterworthBandPass", [](I& in) { band_pass(in, 8, 0, false); add(in, 1, 1, 3); }, "Error", "Complex Zeros are not Supported in Butterworth Symmetrical Band Pass", "Remove Complex Zeros, Select Asymmetric, or Select Chebyshev I; and Try Again."},
    {"DiplexerLowHighMidPasses", [](I& in) { in.lopas = false; in.diplex = true; add(in, 1, 1, 3); }, nullptr, nullptr, nullptr},
    {"DiplexerBandPassLeg", [](I& in) { in.lopas = false; in.diplex = true; in.dip_type = 1; add(in, 1, 1, 3); }, "Error", "Complex Zeros are not Supported in Diplexer Band Pass or Band Stop Legs", remove_complex},
    {"DiplexerNoTypeSelectedIsABandLeg", [](I& in) { in.lopas = false; in.diplex = true; in.dip_type = -1; add(in, 1, 1, 3); }, "Error", "Complex Zeros are not Supported in Diplexer Band Pass or Band Stop Legs", remove_complex},
    {"Diplexer2Symmetric", [](I& in) { in.lopas = false; in.diplex2 = true; add(in, 1, 1, 3); }, "Error", "Complex Zeros are not Supported in Diplexer Band Pass or Band Stop Legs", remove_complex},
    {"AsymmetricDiplexerBandPass", [](I& in) { in.lopas = false; in.diplex = true; in.dip_type = 2; in.asymmetric = {true, true}; add(in, 1, 1, 3); }, "Error", "Complex Zeros are not Supported in Band Pass Diplexers", remove_complex},
    {"AsymmetricDiplexer2LowHighMid", [](I& in) { in.lopas = false; in.diplex2 = true; in.asymmetric = {true, true}; add(in, 1, 1, 3); }, "Error", "Complex Zeros are not Supported in Band Pass/Stop Diplexers", remove_complex},
    {"AsymmetricDiplexer2BandPass", [](I& in) { in.lopas = false; in.diplex2 = true; in.dip_type = 1; in.asymmetric = {true, true}; add(in, 1, 1, 3); }, "Error", "Complex Zeros are not Supported in Triplexers", remove_complex},
    {"LowPassOrder4Complex", [](I& in) { in.norder = 4; add(in, 1, 1, 3); }, "Error", "Minimum Order for Complex Zeros is 5", "Select an Order of 5 or Greater and Try Again."},
    {"DiplexerOrder4ComplexTooMany", [](I& in) { in.lopas = false; in.diplex = true; in.norder = 4; in.auto_sequence = {true, true}; add(in, 1, 1, 0); }, "Error", "Too Many Complex Zeros", "Increase Order or Reduce Number of Complex Zeros"},
    {"Order5OneComplexPasses", [](I& in) { in.norder = 5; add(in, 1, 1, 3); }, nullptr, nullptr, nullptr},
    {"Order8TwoComplexTooMany", [](I& in) { in.norder = 8; add(in, 1, 1, 3); add(in, 1, 2, 7); }, "Error", "Too Many Complex Zeros", "Increase Order or Reduce Number of Complex Zeros"},
    {"Order6ComplexAndImaginaryDoublyTerminated", [](I& in) { in.norder = 6; add(in, 1, 1, 4); add(in, 2, 0, 2); }, "Error", "Too Many Zeros", "Increase Order or Remove One or More Zeros"},
    {"Order6ComplexAndImaginaryNoSource", [](I& in) { in.norder = 6; in.rg = 0; add(in, 1, 1, 4); add(in, 2, 0, 1); }, nullptr, nullptr, nullptr},
    // The open load's ladder needs no order for the load end, whatever form the open load takes.
    {"Order6ComplexAndImaginaryLoadOf0", [](I& in) { in.norder = 6; in.rl = 0; add(in, 1, 1, 3); add(in, 2, 0, 6); }, nullptr, nullptr, nullptr},
    {"Order6ComplexAndImaginaryLoadOf1e12Source", [](I& in) { in.norder = 6; in.rl = 50e12; add(in, 1, 1, 3); add(in, 2, 0, 6); }, nullptr, nullptr, nullptr},
    {"Order6ComplexAndImaginaryOpenLoad", [](I& in) { in.norder = 6; in.rl = 1e15; add(in, 1, 1, 3); add(in, 2, 0, 6); }, nullptr, nullptr, nullptr},
    {"PlaneUpdateSkipsOrderRules", [](I& in) { in.norder = 4; in.plane_update = true; add(in, 1, 1, 3); }, nullptr, nullptr, nullptr},
    {"PlaneUpdateKeepsKindRules", [](I& in) { in.lopas = false; in.bstop = true; in.plane_update = true; add(in, 1, 1, 3); }, "Error", "Complex Zeros are not Supported in Band Stop Filter", remove_complex},
    // ---- single-order position limits (order 9)
    {"ComplexAtPosition2", [](I& in) { add(in, 1, 1, 2); }, "Error", "Minimum Complex Zero Position is 3", reposition},
    {"ComplexAtPosition3Passes", [](I& in) { add(in, 1, 1, 3); }, nullptr, nullptr, nullptr},
    {"ComplexAtPosition7Passes", [](I& in) { add(in, 1, 1, 7); }, nullptr, nullptr, nullptr},
    {"ComplexAtPosition8", [](I& in) { add(in, 1, 1, 8); }, "Error", "Maximum Complex Zero Position is 7", "Reposition Zeros or Select Auto Sequence  and Try Again."},
    {"ComplexAt3And8HighestDecides", [](I& in) { add(in, 1, 1, 3); add(in, 1, 2, 8); }, "Error", "Maximum Complex Zero Position is 7", "Reposition Zeros or Select Auto Sequence  and Try Again."},
    {"UnplacedComplexIgnoredByLimits", [](I& in) { in.auto_sequence = {true, true}; add(in, 1, 1, 0); }, nullptr, nullptr, nullptr},
    // ---- two-sided band pass limits
    {"Orders2And6", [](I& in) { band_pass(in, 2, 6, true); add(in, 1, 1, 4); }, "Error", "Complex Zeros Require At Least 3 Low Orders and 3 High Orders", "Remove Complex Zero or Increase Order(s) and Try Again."},
    {"Orders3And3Pass", [](I& in) { band_pass(in, 3, 3, true); add(in, 1, 1, 3); }, nullptr, nullptr, nullptr},
    {"HighLowTwoComplex", [](I& in) { band_pass(in, 5, 5, true); in.high_low = {true, true}; add(in, 1, 1, 3); add(in, 1, 2, 8); }, "Error", "Only One Complex Zero Supported for High/Low Pass Filters", "Uncheck High/Low Pass or Remove Zeros and Try Again."},
    {"HighLow55Position2", [](I& in) { band_pass(in, 5, 5, true); in.high_low2 = {true, true}; add(in, 1, 1, 2); }, "Error", min_for_filter, reposition},
    {"HighLow55Position9", [](I& in) { band_pass(in, 5, 5, true); in.high_low = {true, true}; add(in, 1, 1, 9); }, "Error", "Maximum Complex Zero Position is 8  for this Filter", reposition},
    {"HighLow55Position8Passes", [](I& in) { band_pass(in, 5, 5, true); in.high_low = {true, true}; add(in, 1, 1, 8); }, nullptr, nullptr, nullptr},
    {"HighLow64Position9Passes", [](I& in) { band_pass(in, 6, 4, true); in.high_low = {true, true}; add(in, 1, 1, 9); }, nullptr, nullptr, nullptr},
    {"HighLow64Position2", [](I& in) { band_pass(in, 6, 4, true); in.high_low = {true, true}; add(in, 1, 1, 2); }, "Error", min_for_filter, reposition},
    {"HighLow46Position9", [](I& in) { band_pass(in, 4, 6, true); in.high_low = {true, true}; add(in, 1, 1, 9); }, "Error", "Maximum Complex Zero Position is 8  for this Filter", reposition},
    {"HighLow46Position2PassesAsLowerBoundIsReplaced", [](I& in) { band_pass(in, 4, 6, true); in.high_low = {true, true}; add(in, 1, 1, 2); }, nullptr, nullptr, nullptr},
    {"Equal55ThreeComplex", [](I& in) { band_pass(in, 5, 5, true); in.auto_sequence = {true, true}; add(in, 1, 1, 0); add(in, 1, 2, 0); add(in, 2, 1, 0); }, "Error", "Maximum Number of Complex Zeros is 2 for this Filter", "Remove Complex Zeros(s) or Increase Order(s) and Try Again."},
    {"Equal55TwoComplexAndImaginary", [](I& in) { band_pass(in, 5, 5, true); in.auto_sequence = {true, true}; add(in, 1, 1, 0); add(in, 1, 2, 0); add(in, 2, 0, 0); }, "Error", "Too Many Zeros for this Filter", "Remove Zeros or Increase Filter Order(s) and Try Again."},
    {"Equal55TwoComplexPass", [](I& in) { band_pass(in, 5, 5, true); in.auto_sequence = {true, true}; add(in, 1, 1, 0); add(in, 1, 2, 0); }, nullptr, nullptr, nullptr},
    {"Equal55Position2", [](I& in) { band_pass(in, 5, 5, true); add(in, 1, 1, 2); }, "Error", min_for_filter, reposition},
    {"Equal55Position8Passes", [](I& in) { band_pass(in, 5, 5, true); add(in, 1, 1, 8); }, nullptr, nullptr, nullptr},
    {"Equal55Position9", [](I& in) { band_pass(in, 5, 5, true); add(in, 1, 1, 9); }, "Error", "Maximum Complex Zero Position is 8  for this Filter", reposition},
    {"Unequal74ImaginaryAtJunction", [](I& in) { band_pass(in, 7, 4, true); add(in, 1, 1, 8); add(in, 2, 0, 4); }, "Error", "Complex Zero Position 4 Not Realizabel for This Filter", "Reposition Zero or Remove Zero and Try Again."},
    {"Unequal47ImaginaryAtJunction", [](I& in) { band_pass(in, 4, 7, true); add(in, 1, 1, 8); add(in, 2, 0, 5); }, "Error", "Complex Zero Position 5 Not Realizabel for This Filter", "Reposition Zero or Remove Zero and Try Again."},
    {"Unequal74FirstJunctionEntryNamed", [](I& in) { band_pass(in, 7, 4, true); add(in, 1, 1, 9); add(in, 2, 0, 5); add(in, 3, 0, 3); }, "Error", "Complex Zero Position 5 Not Realizabel for This Filter", "Reposition Zero or Remove Zero and Try Again."},
    {"Unequal74ComplexAt9ImaginaryAt6Pass", [](I& in) { band_pass(in, 7, 4, true); add(in, 1, 1, 9); add(in, 2, 0, 6); }, nullptr, nullptr, nullptr},
    {"Unequal74ComplexAt6Passes", [](I& in) { band_pass(in, 7, 4, true); add(in, 1, 1, 6); }, nullptr, nullptr, nullptr},
    {"Unequal74ComplexAt6And9", [](I& in) { band_pass(in, 7, 4, true); add(in, 1, 1, 6); add(in, 1, 2, 9); }, "Error", "Too Many Complex Zeors in th Pass Band Part of the Filter", "Relocate Zero to the Low or High Pass Part or Remove Zero and Try Again."},
    {"Unequal74ComplexAt10", [](I& in) { band_pass(in, 7, 4, true); add(in, 1, 1, 10); }, "Error", "Maximum Complex Zero Position is 9  for this Filter", reposition},
    {"Unequal74ComplexAt2", [](I& in) { band_pass(in, 7, 4, true); add(in, 1, 1, 2); }, "Error", min_for_filter, reposition},
    {"Unequal74TwoUnplacedComplexInTheSidePart", [](I& in) { band_pass(in, 7, 4, true); in.auto_sequence = {true, true}; add(in, 1, 1, 0); add(in, 1, 2, 0); }, "Error", "Only One Complex Zero Permitted in the Low or High Pass Part of the Filter", "Relocate Zero to the Band Pass Part or Remove Zero and Try Again."},
    {"Unequal95ComplexAt7And11Pass", [](I& in) { band_pass(in, 9, 5, true); add(in, 1, 1, 7); add(in, 1, 2, 11); }, nullptr, nullptr, nullptr},
    {"Unequal95ThirdBandComplex", [](I& in) { band_pass(in, 9, 5, true); add(in, 1, 1, 7); add(in, 1, 2, 11); add(in, 2, 1, 12); }, "Error", "Too Many Complex Zeors in th Pass Band Part of the Filter", "Relocate Zero to the Low or High Pass Part or Remove Zero and Try Again."},
    // ---- spacing (low pass of order 9 unless said)
    {"ComplexAt3And6", [](I& in) { add(in, 1, 1, 3); add(in, 1, 2, 6); }, "Error", spaced4, reposition},
    {"ComplexAt3And7Pass", [](I& in) { add(in, 1, 1, 3); add(in, 1, 2, 7); }, nullptr, nullptr, nullptr},
    {"ComplexAtTheSamePosition", [](I& in) { add(in, 1, 1, 3); add(in, 1, 2, 3); }, "Error", spaced4, reposition},
    {"ComplexAt5ImaginaryAt7", [](I& in) { add(in, 1, 1, 5); add(in, 2, 0, 7); }, "Error", spaced3, reposition},
    {"ComplexAt5ImaginaryAt8Pass", [](I& in) { add(in, 1, 1, 5); add(in, 2, 0, 8); }, nullptr, nullptr, nullptr},
    {"ComplexImaginaryCloseUnderAutoSequence", [](I& in) { in.auto_sequence = {true, true}; add(in, 1, 1, 0); add(in, 1, 2, 0); }, nullptr, nullptr, nullptr},
    {"HiddenAutoSequenceSkipsSpacing", [](I& in) { in.rg = 0; in.auto_sequence = {true, false}; add(in, 1, 1, 3); add(in, 1, 2, 4); }, nullptr, nullptr, nullptr},
    {"ImaginaryAt4And5", [](I& in) { add(in, 2, 0, 4); add(in, 3, 0, 5); }, "Error", spaced2, reposition},
    {"RealAt4And4", [](I& in) { add(in, -2, 0, 4); add(in, -3, 0, 4); }, "Error", spaced2, reposition},
    {"ImaginaryAt4And6Pass", [](I& in) { add(in, 2, 0, 4); add(in, 3, 0, 6); }, nullptr, nullptr, nullptr},
    {"NeighboursPassBesideAComplexZero", [](I& in) { in.norder = 13; add(in, 1, 1, 10); add(in, 2, 0, 5); add(in, 3, 0, 6); }, nullptr, nullptr, nullptr},
    {"ImaginaryPartOnlyIsComplexForSpacing", [](I& in) { in.norder = 13; add(in, 1, 1, 3); add(in, 0, 0.5L, 5); }, "Error", spaced4, reposition},
    {"ImaginaryPartOnlyCountsImaginary", [](I& in) { add(in, 0, 0.5L, 3); add(in, 2, 0, 4); }, "Error", spaced2, reposition},
    {"Unequal74NeighboursBelowDifference", [](I& in) { band_pass(in, 7, 4, true); add(in, 2, 0, 2); add(in, 3, 0, 3); }, "Error", spaced2, reposition},
    {"Unequal74NeighboursAt3And4Pass", [](I& in) { band_pass(in, 7, 4, true); add(in, 2, 0, 3); add(in, 3, 0, 4); }, nullptr, nullptr, nullptr},
    {"Unequal84NeighboursAt6And7Pass", [](I& in) { band_pass(in, 8, 4, true); add(in, 2, 0, 6); add(in, 3, 0, 7); }, nullptr, nullptr, nullptr},
    {"Equal55NeighboursPass", [](I& in) { band_pass(in, 5, 5, true); add(in, 2, 0, 4); add(in, 3, 0, 5); }, nullptr, nullptr, nullptr},
    {"Equal55NeighboursHighLow", [](I& in) { band_pass(in, 5, 5, true); in.high_low = {true, true}; add(in, 2, 0, 4); add(in, 3, 0, 5); }, "Error", spaced2, reposition},
    // ---- first element
    {"NoFirstElement", [](I& in) { in.first_shunt = {}; in.first_series = {}; }, "Error", first_element, nullptr},
    {"NoFirstElementDiplexer1", [](I& in) { in.lopas = false; in.diplex = true; in.first_shunt = {}; in.first_series = {}; }, nullptr, nullptr, nullptr},
    {"NoFirstElementDiplexer2", [](I& in) { in.lopas = false; in.diplex2 = true; in.first_shunt = {}; in.first_series = {}; }, nullptr, nullptr, nullptr},
    {"HiddenCheckedSeriesCounts", [](I& in) { in.first_shunt = {}; in.first_series = {true, false}; }, nullptr, nullptr, nullptr},
    {"StubBoxesDoNotCountInALumpedRun", [](I& in) { in.first_shunt = {}; in.first_series = {}; in.stub_shunt = {true, true}; in.topology = 3; }, "Error", first_element, nullptr},
    {"LineRunLumpedTranslation", [](I& in) { in.line_synthesis = true; in.topology = 0; }, "Error", first_stub, nullptr},
    {"LineRunInductorTranslation", [](I& in) { in.line_synthesis = true; in.topology = 1; }, "Error", first_stub, nullptr},
    {"LineRunNoTopology", [](I& in) { in.line_synthesis = true; in.topology = -1; }, "Error", first_stub, nullptr},
    {"LineRunSpecificTopologyPasses", [](I& in) { in.line_synthesis = true; in.topology = 2; in.first_shunt = {}; in.first_series = {}; }, nullptr, nullptr, nullptr},
    {"LineRunShuntStubPasses", [](I& in) { in.line_synthesis = true; in.stub_shunt = {true, false}; }, nullptr, nullptr, nullptr},
    // ---- zig-zag orders
    {"ZigZagOrder13Passes", [](I& in) { in.norder = 13; in.zig_zag = {true, true}; }, nullptr, nullptr, nullptr},
    {"ZigZagOrder15", [](I& in) { in.norder = 15; in.zig_zag = {true, true}; }, "ERROR!", "Odd Order ZigZags", "Limited to 13th Order or Less"},
    {"ZigZagOrder14Unequal", [](I& in) { in.norder = 14; in.rl = 75; in.zig_zag = {true, true}; }, "ERROR!", "Even Order ZigZags With Unequal Terminations", "Limited to 12th Order or Less"},
    {"ZigZagOrder14EqualPasses", [](I& in) { in.norder = 14; in.zig_zag = {true, true}; }, nullptr, nullptr, nullptr},
    {"ZigZagOrder12UnequalPasses", [](I& in) { in.norder = 12; in.rl = 75; in.zig_zag = {true, true}; }, nullptr, nullptr, nullptr},
    {"ZigZagHiddenOrder15Passes", [](I& in) { in.norder = 15; in.zig_zag = {true, false}; }, nullptr, nullptr, nullptr},
    {"ZigZagNotLumpedOrder15Passes", [](I& in) { in.norder = 15; in.passive = false; in.zig_zag = {true, true}; }, nullptr, nullptr, nullptr},
    // ---- order of the rules
    {"ZeroRulesBeforeFirstElement", [](I& in) { in.first_shunt = {}; in.first_series = {}; add(in, 2, 0, 1); }, "Error", too_low, above_one},
    {"FirstElementBeforeZigZag", [](I& in) { in.first_shunt = {}; in.first_series = {}; in.norder = 15; in.zig_zag = {true, true}; }, "Error", first_element, nullptr},
};

// Runs a rule stage on a fresh run record: the one notice it showed when it stopped, nothing
// when it went on without a notice (anything else fails the test).
inline std::optional<notice> stage_notice(stage_answer (*stage)(passive_run&))
{
    // The stage gets no reference to the sink, so the sink has to be alive before the stage is
    // called.
    RecordingNoticeSink sink;
    passive_run run;
    const stage_answer answer = stage(run);
    // A stop must come with exactly one notice and a go-on with none. EXPECT is needed here
    // because gtest's ASSERT macros return without a value and cannot be used in a function that
    // returns one; a mismatch is recorded and execution continues.
    EXPECT_EQ(sink.notices.size(), answer == stage_answer::stop ? 1u : 0u);
    // Since the check above does not leave the function, this guards the access to element 0. A
    // stop without a notice also returns nothing, just like a design that passes, but the test has
    // by then been marked as failed.
    if (answer == stage_answer::go_on || sink.notices.size() != 1) return std::nullopt;
    // The notice is copied into the result, as the sink and its list end with this function.
    return sink.notices[0];
}

// Builds the input anew from base() on each call, so a row can be used in several tests without
// carrying over changes.
inline passive_rule_input input_of(const rule_case& c)
{
    passive_rule_input in = base();
    c.set(in);
    return in;
}

// The option boxes of a row as controls of the control model, installed behind `main_controls`
// and `synthesis_controls` for as long as the object lives (what was there comes back).
class rule_controls {
public:
    // By the time this body runs, the member initialisers have saved the previous links and
    // created the controls. Links not assigned here keep their earlier targets while the object
    // lives.
    rule_controls()
    {
        // load() selects by index, so these entries must exist before it is called and must keep
        // their order. Rows use 0 for the low/high/mid diplexer, 1 and 2 for the band pass ones,
        // and -1 for no selection.
        for (int i = 0; i < 3; ++i) dip_type_->Items()->Add(i == 0 ? "LO/HI/MID" : i == 1 ? "BP 1" : "BP 2");
        // The order carries meaning here too: the rows expect indices 0 and 1, the two
        // translations, to require a first stub, and index 2 not to.
        for (const char* t : {"Lumped Translation", "Inductor Translation", "Shunt Stub Resonators", "Hairpin"})
            topology_->Items()->Add(t);
        main_controls.ZigZag = zig_zag_;
        main_controls.PasHiLo = high_low_;
        main_controls.PasHiLo2 = high_low2_;
        main_controls.Asymmetric = asymmetric_;
        main_controls.DipType = dip_type_;
        synthesis_controls.MatchZ = match_z_;
        synthesis_controls.AutoSequence = auto_sequence_;
        // The first-element pair and the stub pair are four separate boxes. Linking one box to two
        // names would break the row where a checked stub box must not satisfy a lumped run.
        synthesis_controls.Fshunt = first_shunt_;
        synthesis_controls.Fseries = first_series_;
        synthesis_controls.Tshunt = stub_shunt_;
        synthesis_controls.Tseries = stub_series_;
        synthesis_controls.ETDistribTop = topology_;
        synthesis_controls.SourceCmp = source_cmp_;
        main_controls.EvenPass = even_pass_;
        main_controls.EvenStop = even_stop_;
        main_controls.ETnull = line_frequency_;
    }
    ~rule_controls()
    {
        // The whole structures are assigned back, which also undoes any link a test changed in the
        // meantime. This body runs before the members are destroyed, so the globals stop pointing
        // at these controls before form_ goes away. Nested objects must end in reverse order of
        // creation for the outermost links to come back.
        main_controls = saved_main_;
        synthesis_controls = saved_synthesis_;
    }
    // A copy would share the raw control pointers and put the saved links back a second time.
    rule_controls(const rule_controls&) = delete;
    rule_controls& operator=(const rule_controls&) = delete;

    // Writes the row's design values into the design state and its boxes into the controls.
    void load(const passive_rule_input& in)
    {
        // Each value is written whether or not the row changed it, so one object can load several
        // rows in turn without a flag or order of the previous row remaining.
        itype = in.itype;
        norder = in.norder;
        norderhi = in.norderhi;
        lopas = in.lopas;
        hipas = in.hipas;
        bpass = in.bpass;
        bstop = in.bstop;
        diplex = in.diplex;
        diplex2 = in.diplex2;
        implementation.passive = in.passive;
        // The names differ on the two sides: the row's line_synthesis becomes dist_terminations,
        // and plane_update below becomes lgsplaneup.
        dist_terminations = in.line_synthesis;
        vanter_mode = in.vanter_panel;
        lgsplaneup = in.plane_update;
        rgvalue = in.rg;
        rlvalue = in.rl;
        bw = in.band_width;
        cutfr = in.centre;
        zeros = polyl();
        // The count is taken as the row gives it, even when it is 21 or 200 and no entries stand
        // behind it, because the rule on too many zeros looks at the count.
        zeros.or = in.zero_count;
        // The loop runs to the capacity and not to the count. A count of 200 therefore cannot
        // become an index, and positions left in iseq by a longer earlier row are overwritten,
        // which resetting zeros alone would not do.
        for (int i = 1; i <= passive_zero_capacity; ++i) {
            zeros.co[i] = in.zero_re[i];
            // Real parts lie at 1 and up, imaginary parts at 51 and up in the same array: the
            // second zero has its parts in co[2] and co[52]. The two ranges stay apart as long as
            // the capacity does not exceed 50.
            zeros.co[50 + i] = in.zero_im[i];
            iseq[i] = in.position[i];
        }
        set(zig_zag_, in.zig_zag);
        set(high_low_, in.high_low);
        set(high_low2_, in.high_low2);
        set(asymmetric_, in.asymmetric);
        set(match_z_, in.match_z);
        set(auto_sequence_, in.auto_sequence);
        set(first_shunt_, in.first_shunt);
        set(first_series_, in.first_series);
        set(stub_shunt_, in.stub_shunt);
        set(stub_series_, in.stub_series);
        // Needs the entries added in the constructor; -1 stands for no selection.
        dip_type_->SetItemIndex(in.dip_type);
        topology_->SetItemIndex(in.topology);
        // No row of the table sets the values from here to the end of load(), so for those rows
        // they are the defaults. They are written all the same, so that a test which alters them
        // in its own input does not affect the next load.
        itypes = in.itypes;
        bw1 = in.lower_edge;
        bw2 = in.upper_edge;
        evenor = in.even_order_mod;
        TRg = in.line_rg;
        TRl = in.line_rl;
        set(source_cmp_, in.source_cmp);
        set(even_pass_, in.even_pass);
        set(even_stop_, in.even_stop);
        // The edit field receives its visibility and nothing else; the number goes straight into
        // Tnull, so the field's text does not follow it.
        line_frequency_->SetVisible(in.line_frequency_shown);
        Tnull = in.line_frequency;
        outer_upper_edge = in.outer_upper_edge;
        lhz = in.hertz;
    }

private:
    static void set(TCheckBox* box, box_state s)
    {
        // Both halves are written separately because the rows tell them apart. A hidden but
        // checked zig-zag box has no effect, while a hidden but checked first-series box counts. A
        // hidden but checked auto sequence box leaves the position check on and still turns the
        // spacing check off.
        box->SetChecked(s.checked);
        box->SetVisible(s.shown);
    }
    // Uses form_, so it may be called from an initialiser of a member declared after form_ and not
    // before. The form is passed as the owner; this class keeps plain pointers and does not delete
    // them.
    TCheckBox* box() { return new TCheckBox(form_.get()); }

    // The two saved copies are taken by member initialisers, before the constructor body replaces
    // the links. Assigning them after those replacements would save this object's own controls,
    // and the destructor would then restore pointers to them.
    main_window_controls saved_main_ = main_controls;
    synthesis_control_links saved_synthesis_ = synthesis_controls;
    // Must stay above the controls: members are initialised in the order of declaration, and each
    // control below takes form_.get() as its owner.
    std::unique_ptr<TForm> form_ = std::make_unique<TForm>(nullptr);
    TCheckBox* zig_zag_ = box();
    TCheckBox* high_low_ = box();
    TCheckBox* high_low2_ = box();
    TCheckBox* asymmetric_ = box();
    TCheckBox* match_z_ = box();
    TCheckBox* auto_sequence_ = box();
    TCheckBox* first_shunt_ = box();
    TCheckBox* first_series_ = box();
    TCheckBox* stub_shunt_ = box();
    TCheckBox* stub_series_ = box();
    TRadioGroup* dip_type_ = new TRadioGroup(form_.get());
    TComboBox* topology_ = new TComboBox(form_.get());
    TCheckBox* source_cmp_ = box();
    TCheckBox* even_pass_ = box();
    TCheckBox* even_stop_ = box();
    // An edit field where the others are check boxes, since what load() sets on it is whether it
    // is shown.
    TEdit* line_frequency_ = new TEdit(form_.get());
};

}  // namespace passive_rule_cases
