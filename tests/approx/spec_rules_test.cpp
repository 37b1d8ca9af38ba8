// Every rule of the specification checks, one row a case: a passing design is changed so that
// the named rule is the first that fails, and the exact notice it shows (title, first line,
// second line) is checked through the recording sink. A second table holds designs that sit
// just inside a rule, or outside the designs a rule is tested for, and must pass every rule.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "approx/spec_checks_test_support.h"

namespace {

using namespace spec_test;

// The fourth member is false for a notice without a second line and true in two_lines. The rows
// compare whole notices, so this flag must match as well as the texts.
notice one_line(const char* title, const char* line1) { return notice{title, line1, "", false}; }

notice two_lines(const char* title, const char* line1, const char* line2)
{
    return notice{title, line1, line2, true};
}

// Shorthand for the title that most rows expect. Titles are compared exactly, so the rows whose
// notice says "Error", "Error!" or "NOTICE!" call two_lines with their own title.
notice error1(const char* line1) { return one_line("ERROR!", line1); }
notice error2(const char* line1, const char* line2) { return two_lines("ERROR!", line1, line2); }

// ---- building blocks of the cases ----------------------------------------------------------

void only_class(std::uint8_t& flag)
{
    // The passing design has lopas as its single class flag. Clearing it before setting the new
    // one leaves exactly one class, provided the fixture has run first.
    lopas = 0;
    flag = 1;
}

// Clears the whole flag set first, since the passing design starts as passive. The FilImp list is
// left as it was, so rows about tap and order limits select its item themselves.
void implemented_as(std::uint8_t implementation_flags::*member)
{
    implementation = implementation_flags{};
    implementation.*member = 1;
}

// The item is looked up by its text, which must match an entry of the list built in spec_form.
// DipType starts hidden there, so the group is shown before its choice can count.
void select(TRadioGroup* group, const char* item)
{
    group->SetVisible(true);
    group->SetItemIndex(group->Items()->IndexOf(item));
}

// Edits such as Ndel, Nequ and OrderHi start hidden. Several rules skip a hidden edit, so setting
// the text alone would leave some rows with nothing to fail.
void show_edit(TEdit* edit, const char* text)
{
    edit->SetVisible(true);
    edit->SetText(text);
}

// A digital FIR design of `norder` + 1 taps.
void digital_fir(int order)
{
    // Sets the implementation flag and the FilImp item together, because rules may look at either.
    // An order of 10000 means 10001 taps, the largest number accepted below.
    implemented_as(&implementation_flags::digital);
    select(main_controls.FilImp, "Digital");
    fir_mode = 1;
    norder = order;
}

// Sampled at `rate` Hz with prewarping.
void prewarped_at(double rate)
{
    // The design holds the sampling period in seconds, so a rate of 1500 Hz becomes 1/1500. The
    // passing design starts without prewarping at 48000 Hz.
    prewarp = 1;
    sample_interval = 1 / rate;
}

// Centre F, edges 0.8 F and 1.25 F (geometrically symmetric), width their difference.
void band_edges()
{
    // Since 0.8 x 1.25 = 1, the centre stays at the 1 kHz cut-off. Zeros are given relative to
    // that cut-off, so 1.1 falls inside the band and 0.79 just below it.
    bw1 = static_cast<double>(kilohertz) * 0.8;
    bw2 = static_cast<double>(kilohertz) * 1.25;
    bw = bw2 - bw1;
}

// The type code is not the position in the FilType list: elliptic is 6 here, while spec_form puts
// "Elliptic" at index 7. Both copies of the code are set together.
void elliptic() { itype = itypes = 6; }

// The main window's class list in multi-band mode.
void multi_band_class_list()
{
    // The old entries must go first, as Add appends. Afterwards indexes 2 and 5 hold the dashed
    // placeholders; the callers choose the index themselves.
    TRadioGroup* g = main_controls.HiLoPass;
    g->Items()->Clear();
    for (const char* item : {"Low/Band", "High/Band", "----------------", "Band/Band", "Stop/Stop", "----------------"})
        g->Items()->Add(item);
}

// ---- rows ---------------------------------------------------------------------------------

struct failing_case {
    // Becomes part of the test's name, so it must be unique in the table and consist of letters,
    // digits or underscores.
    const char* name;
    const char* rule;  // id of the rule that must be the first to fail
    // A plain function pointer, so the lambdas in the table capture nothing and work on the global
    // design state and controls.
    void (*setup)();
    notice expected;
};

// GoogleTest finds this overload by the argument's type and prints the name for a failed row.
// Without it the struct would be dumped as bytes.
void PrintTo(const failing_case& c, std::ostream* os) { *os << c.name; }

// The main window's fields as the entry checks see them: one field, as given.
entry_field typed_field;
// Reads typed_field when it is called, not when it is installed. The value is at namespace scope
// because entry_fields takes the address of a function, which has no place for a captured field.
std::vector<entry_field> one_typed_field() { return {typed_field}; }

void typed(const char* caption, const char* text, entry_kind kind)
{
    // The field is filled before the function that returns it is installed. The fixture saves
    // main_controls and puts it back, so the pointer does not reach the next test.
    typed_field = entry_field{caption, text, kind, {}, {}, false};
    main_controls.entry_fields = &one_typed_field;
}

// The rows follow the order of the rules. A row must leave the rules before its own satisfied,
// otherwise an earlier id would be reported; this is why many rows set values that seem unrelated
// to their name.
const failing_case failing_cases[] = {
    // 1. A typed field that holds no valid value: refused, naming the field, before every rule
    // that reads the value the field's handler kept.
    {"TypedTextIsNoNumber", "typed_entries", [] { typed("Pass Band Freq", "abc", entry_kind::frequency); },
     error2("Pass Band Freq: \"abc\" Is Not a Number", "Enter a Number Such as 10, 2.2k or 1.5e9")},
    {"TypedFrequencyBeyondTheRange", "typed_entries", [] { typed("Pass Band Freq", "1e300", entry_kind::frequency); },
     error2("Pass Band Freq Must Be Between 1 uHz and 1 PHz", "Not \"1e300\"")},
    {"TypedNegativeSourceNamesTheSource", "typed_entries",
     [] { typed("Source Res", "-50", entry_kind::source_resistance); },
     error1("Source Resistance Cannot be Less Than 0.")},
    // A frequency the design values hold beyond the range the program designs for (a design
    // file, the design panel): 1e-300 Hz gives a G(s) of 0 everywhere, 1e300 Hz overflows.
    {"CutOffFarBelowTheRange", "frequency_out_of_range", [] { cutfr = 2 * 3.141592653589793 * 1e-300; },
     error1("Frequencies Must Be Between 1 uHz and 1 PHz")},
    {"CutOffFarAboveTheRange", "frequency_out_of_range", [] { cutfr = 2 * 3.141592653589793 * 1e300; },
     error1("Frequencies Must Be Between 1 uHz and 1 PHz")},
    {"BandEdgeAboveTheRange", "frequency_out_of_range",
     [] {
         only_class(bpass);
         // 2e15 Hz in rad/s, twice the upper limit of 1 PHz. The cut-off stays at 1 kHz, so the
         // edge alone is out of range.
         bw2 = 2 * 3.141592653589793 * 2e15;
     },
     error1("Frequencies Must Be Between 1 uHz and 1 PHz")},
    // The band edges made from such a cut-off overflow; the cut-off's range is still what is named.
    {"CutOffFarAboveTheRangeWithItsEdgesOverflowed", "frequency_out_of_range",
     [] {
         // 2 pi x 1e300 is still a finite double, while the two values below are infinite. The
         // range rule must therefore come before the finite-number rule. An infinite cut-off, as
         // in InfiniteCutOff, is left to the latter.
         cutfr = 2 * 3.141592653589793 * 1e300;
         bw2 = HUGE_VAL;
         bw = HUGE_VAL;
     },
     error1("Frequencies Must Be Between 1 uHz and 1 PHz")},
    {"CutOffRangeInRadiansPerSecond", "frequency_out_of_range",
     [] {
         // With lhz at 0 frequencies are shown in rad/s, and the limits in the notice are
         // multiplied by 2 pi: 1 uHz becomes 6.283 uR/S. The cut-off of 1e-7 rad/s lies below
         // that.
         lhz = 0;
         cutfr = 1e-7;
     },
     error1("Frequencies Must Be Between 6.283 uR/S and 6.283 PR/S")},
    // 1. Values that are not finite numbers: "1e999" reads as infinity, a design file can carry a
    // NaN. Refused before every other rule.
    {"InfiniteUpperEdge", "non_finite_entry", [] { bw2 = HUGE_VAL; }, error1("Entries Must Be Finite Numbers")},
    {"InfiniteCutOff", "non_finite_entry", [] { cutfr = HUGE_VAL; }, error1("Entries Must Be Finite Numbers")},
    {"NaNLowerEdge", "non_finite_entry", [] { bw1 = std::nan(""); }, error1("Entries Must Be Finite Numbers")},
    {"InfiniteAttenuation", "non_finite_entry", [] { stopdb = -HUGE_VAL; }, error1("Entries Must Be Finite Numbers")},
    {"NaNRipple", "non_finite_entry", [] { dbrip = std::nanl(""); }, error1("Entries Must Be Finite Numbers")},
    // Filter class.
    {"PlaceholderClass", "class_placeholder",
     [] {
         // The list must be replaced before the index is set: in the original list index 2 is
         // "Diplexer 1", in this one it is a row of dashes.
         multi_band_class_list();
         main_controls.HiLoPass->SetItemIndex(2);
     },
     error2("Select a Valid Filter Class", "(High Pass, Low Pass, etc.)")},
    // 2. Multi-band definition.
    {"NoMultiBand", "multi_band_missing", [] { only_class(bpassN); },
     error2("No Multi-Bands Defined", "Go into the multi-band definition page and define at least one multi-band.")},
    {"NegativeMultiBandCount", "multi_band_missing",
     [] {
         // A negative count must be refused like the zero of the row above, before later rules use
         // it to find the top band.
         only_class(bstopN);
         ntpass = -1;
     },
     error2("No Multi-Bands Defined", "Go into the multi-band definition page and define at least one multi-band.")},
    {"RepeatedBandNamesItsFrequency", "multi_band_repeated",
     [] {
         only_class(bpassN);
         // Band frequencies are multiples of the cut-off, so the repeated 0.6 is reported as 0.6 x
         // 1 kHz = 600 Hz.
         set_bands({0.4L, 0.6L, 0.6L, 0.8L});
     },
     error2("Multi-Band Frequency of 600 Hz is Repeated",
            "Go back and remove repeated multi-band frequencies and try again.")},
    {"RepeatedBandFirstPairOnly", "multi_band_repeated",
     [] {
         only_class(lopasN);
         // Two frequencies are repeated, 1.5 and 2.5. The search stops at the first, so the notice
         // names 1.5 KHz.
         set_bands({1.5L, 1.5L, 2.5L, 2.5L});
     },
     error2("Multi-Band Frequency of 1.5 KHz is Repeated",
            "Go back and remove repeated multi-band frequencies and try again.")},
    {"RepeatedBandInRadiansPerSecond", "multi_band_repeated",
     [] {
         only_class(bpassN);
         // The cut-off is given directly in rad/s here, without the factor 2 pi, so the repeated
         // band is shown as 0.25 x 2000 = 500 R/S.
         lhz = 0;
         cutfr = 2000;
         set_bands({0.25L, 0.25L});
     },
     error2("Multi-Band Frequency of 500 R/S is Repeated",
            "Go back and remove repeated multi-band frequencies and try again.")},
    {"RepeatedHighBandScaledByTheTopBand", "multi_band_repeated",
     [] {
         only_class(hipasN);
         // For this class the frequency shown is the cut-off times the top band over the repeated
         // one: 1 kHz x 0.5 / 0.2 = 2.5 KHz, not the 200 Hz that a plain product would give.
         set_bands({0.2L, 0.2L, 0.3L, 0.5L});
     },
     error2("Multi-Band Frequency of 2.5 KHz is Repeated",
            "Go back and remove repeated multi-band frequencies and try again.")},
    // 3. Cut-off against the multi-band frequencies.
    {"HighBandCutoffEqual", "high_band_cutoff_equal",
     [] {
         only_class(hipasN);
         // The first band lies 0.005 % above the cut-off. That is close enough to count as equal,
         // and both frequencies print as 1 KHz.
         set_bands({1.00005L, 2.0L});
     },
     error2("High Pass Cutoff Frequency of 1 KHz is equal to the highest Multi-Band Frequency of 1 KHz",
            "Increase cut off frequency or decrease multi-band frequencies and try again.")},
    {"HighBandCutoffBelow", "high_band_cutoff_below",
     [] {
         only_class(hipasN);
         // One percent above the cut-off is no longer equal, so the notice says "less than" and
         // the two printed frequencies differ.
         set_bands({1.01L, 2.0L});
     },
     error2("High Pass Cutoff Frequency of 1 KHz is less than the highest Multi-Band Frequency of 1.01 KHz",
            "Increase cut off frequency or decrease multi-band frequencies and try again.")},
    {"LowBandCutoffEqual", "low_band_cutoff_equal",
     [] {
         only_class(lopasN);
         // The first band is 0.002 % above the cut-off, on the permitted side for this class, yet
         // it is still treated as equal and refused.
         set_bands({1.00002L, 2.0L});
     },
     error2("Low Pass Cutoff Frequency of 1 KHz is equal to the lowest Multi-Band Frequency of 1 KHz",
            "Decrease cut off frequency or increase multi-band frequencies and try again.")},
    {"LowBandCutoffAbove", "low_band_cutoff_above",
     [] {
         only_class(lopasN);
         // The lowest band is 0.99 x 1 kHz = 990 Hz, so the cut-off of 1 kHz reaches into the
         // bands.
         set_bands({0.99L, 2.0L});
     },
     error2("Low Pass Cutoff Frequency of 1 KHz is greater than the lowest Multi-Band Frequency of 990 Hz",
            "Decrease cut off frequency or increase multi-band frequencies and try again.")},
    // 4. Number of stop-band zeros.
    {"ComplexAndAxisZeroPassTheOrder", "too_many_zeros",
     [] {
         // A zero with two nonzero parts counts as four and one on the axis as two. The total of 6
         // exceeds the order of 4, though the complex zero alone would fit.
         norder = 4;
         set_zeros({{1.5L, 0.5L}, {2.0L, 0.0L}});
     },
     error2("Too Many Zeros", "Remove some zeros and try again.")},
    {"TwoAxisZerosOnOrderThree", "too_many_zeros",
     [] {
         // Two axis zeros count as 4 against an order of 3. The sign of the first value does not
         // matter: the zero at -1 counts like the one at 2.
         itype = itypes = 3;
         set_zeros({{2.0L, 0.0L}, {-1.0L, 0.0L}});
     },
     error2("Too Many Zeros", "Remove some zeros and try again.")},
    // 5. Diplexer band widths.
    {"Diplexer2OuterNarrowerBp1", "diplexer2_outer_width",
     [] {
         only_class(diplex2);
         select(main_controls.DipType, "BP 1");
         // Narrower by one part in a million is refused, while one part in a billion passes in the
         // second table. The comparison thus allows for rounding in the difference of the edges.
         outer_band_width = (bw2 - bw1) * (1 - 1e-6);
     },
     error2("Outer Band Width Must Be Greater Than or Equal to", "The Inner Band Width for Diplex 2")},
    {"Diplexer2StopNarrower", "diplexer2_outer_width",
     [] {
         only_class(diplex2);
         // With this choice the notice speaks of the stop and pass band widths instead of the
         // outer and inner ones.
         select(main_controls.DipType, "LO/HI/MID");
         outer_band_width = (bw2 - bw1) / 2;
     },
     error2("Stop Band Width Must Be Greater Than or Equal to", "The Pass Band Width for Diplex 2")},
    {"Diplexer1OuterEqualToInner", "diplexer1_outer_width",
     [] {
         only_class(diplex);
         select(main_controls.DipType, "BP 1");
         // Diplexer 1 needs an outer width strictly above the inner one, so equality fails here.
         // Diplexer 2 accepts equal widths.
         outer_band_width = bw;
     },
     error2("Outer Band Width Must Be Greater Than", "The Inner Band Width for Diplex 1")},
    {"Diplexer1EdgesCrossed", "diplexer1_inner_width",
     [] {
         only_class(diplex);
         select(main_controls.DipType, "BP 2");
         // The lower edge is put 1 % above the upper one, which makes the inner width negative.
         // Equal edges would still pass for this class.
         bw1 = bw2 * 1.01;
     },
     error1("Inner Band Width Must Be Greater Than or Equal to Zero")},
    {"Diplexer2EqualEdges", "diplexer2_inner_width",
     [] {
         only_class(diplex2);
         select(main_controls.DipType, "BP 2");
         // An inner width of zero is refused for diplexer 2, whereas the same equal edges pass for
         // diplexer 1.
         bw1 = bw2;
     },
     error1("Inner Band Width Must Be Greater Than Zero")},
    // 6. Types that distributed filters do not offer.
    {"DistributedRaisedCosine", "distributed_type",
     [] {
         implemented_as(&implementation_flags::transline);
         // The starred entry marks a type that is not on offer. The same entry selected in a
         // hidden list passes, as DistributedWithHiddenTypeList shows.
         main_controls.FilType->Items()->SetStrings(9, "*********");
         main_controls.FilType->SetItemIndex(9);
         // The type code and the list position differ: raised cosine is code 10 at index 9, while
         // the delay filter of the next row is code 9 at index 11.
         itype = 10;
     },
     error2("Raised Cosine Filters", "Not Available in Distributed Filters")},
    {"DistributedDelay", "distributed_type",
     [] {
         implemented_as(&implementation_flags::transline);
         main_controls.FilType->Items()->SetStrings(11, "*********");
         main_controls.FilType->SetItemIndex(11);
         itype = 9;
     },
     error2("Delay Filters", "Not Available in Distributed Filters")},
    // 7. Prewarping needs a sample rate.
    {"PrewarpLowPassRateTooLow", "prewarp_rate",
     [] {
         implemented_as(&implementation_flags::digital);
         // Twice the 1 kHz pass band is 2000 Hz, so 1500 Hz is clearly too low.
         prewarped_at(1500);
     },
     error2("Prewarping Requires a Sample Rate", "Greater Than Twice The Pass Band Frequency")},
    {"PrewarpHighPassSwitchRate", "prewarp_rate",
     [] {
         only_class(hipas);
         implemented_as(&implementation_flags::switchcap);
         // 2010 Hz is above twice the cut-off and still fails, because prewarping asks for a
         // margin. PrewarpRateAboveMargin passes at 2030 Hz.
         prewarped_at(2010);
     },
     error2("Prewarping Requires a Sample Rate", "Greater Than Twice The Pass Band Frequency")},
    {"PrewarpBandPassUsesUpperEdge", "prewarp_rate",
     [] {
         only_class(bpass);
         implemented_as(&implementation_flags::digital);
         bw1 = static_cast<double>(kilohertz) * 0.9;
         bw2 = static_cast<double>(kilohertz) * 1.1;
         // The rate is ample for the 1 kHz centre but within the margin over twice the 1.1 kHz
         // upper edge, 2200 Hz. So the row fails on the edge and not on the centre.
         prewarped_at(2210);
     },
     error2("Prewarping Requires a Sample Rate", "Greater Than Twice The Upper Corner Frequency")},
    // 8. Minimum order.
    {"PassiveOrderZero", "minimum_order", [] { norder = 0; }, error1("Minimum Order is 1")},
    // A negative order has no "Too Many Zeros" (there are none): the order is what is wrong.
    {"NegativeOrderIsNoZeroCount", "minimum_order", [] { norder = -3; }, error1("Minimum Order is 1")},
    {"DistributedHighSideOrderZero", "minimum_order",
     [] {
         implemented_as(&implementation_flags::transline);
         // The low-side order stays at 3, so the high-side text alone breaks the rule. An active
         // design with the same text passes.
         show_edit(main_controls.OrderHi, "0");
     },
     error1("Minimum Order is 1")},
    {"PassiveFirHighSideEmpty", "minimum_order",
     [] {
         fir_mode = 1;
         norder = 0;
         show_edit(main_controls.OrderHi, "");
     },
     error1("Minimum Order is 1")},
    // 9. Raised-cosine alpha.
    {"RootRaisedCosineAlphaZero", "raised_cosine_alpha",
     [] {
         digital_fir(30);
         ftype = 10;
         // Alpha must lie above 0 and at most at 1. Zero is the excluded end; AlphaOne shows that
         // 1 itself is accepted.
         alpcos = 0;
     },
     error2("Alpha Must Be Greater then 0", "and Less than or Equal to 1.")},
    {"RaisedCosineAlphaAboveOne", "raised_cosine_alpha",
     [] {
         digital_fir(30);
         ftype = 9;
         alpcos = 1.5;
     },
     error2("Alpha Must Be Greater then 0", "and Less than or Equal to 1.")},
    // 10. Quarter- and half-length line frequencies.
    {"QuarterLengthAtTheCutoff", "line_length",
     [] {
         implemented_as(&implementation_flags::transline);
         // The rule reads Tnull only while this edit is shown, and spec_form creates it hidden.
         main_controls.ETnull->SetVisible(true);
         // Equality is refused, since the line frequency must be greater than the cut-off. Two
         // parts in ten million more are enough to pass.
         Tnull = cutfr;
     },
     error2("1/4 Length Frequency Must Be Greater Than", "The Pass Band Frequency of 1 KHz")},
    {"HalfLengthBelowDiplexer2Edge", "line_length",
     [] {
         only_class(diplex2);
         implemented_as(&implementation_flags::transline);
         main_controls.ETnull->SetVisible(true);
         // The outer edge decides, not the centre: 1 kHz is compared with 1.2 x 1 kHz, which the
         // notice prints as 1.2 KHz.
         outer_upper_edge = static_cast<double>(kilohertz) * 1.2;
         Tnull = kilohertz;
     },
     error2("1/2 Length Frequency Must Be Greater Than", "The Upper Band Edge Frequency of 1.2 KHz")},
    {"HalfLengthBelowDiplexer1Bp2Edge", "line_length",
     [] {
         only_class(diplex);
         select(main_controls.DipType, "BP 2");
         implemented_as(&implementation_flags::transline);
         main_controls.ETnull->SetVisible(true);
         // Switches the notice to rad/s, so the outer edge of 2000 is printed as 2 KR/S. The line
         // frequency of 1500 lies below it.
         lhz = 0;
         outer_upper_edge = 2000;
         Tnull = 1500;
     },
     error2("1/2 Length Frequency Must Be Greater Than", "The Upper Band Edge Frequency of 2 KR/S")},
    // 11. Switch or sample rate against twice the highest frequency.
    {"Diplexer2SampleRate", "sample_rate",
     [] {
         only_class(diplex2);
         implemented_as(&implementation_flags::digital);
         // The centre is 1 kHz and 1500 Hz is less than twice that. The earlier prewarping rule
         // does not claim this class, so the sample-rate rule is the first to fail.
         prewarped_at(1500);
     },
     error2("Sample Rate Must Be", "Greater Than Twice the Center Frequency")},
    {"Diplexer2SwitchRate", "sample_rate",
     [] {
         only_class(diplex2);
         implemented_as(&implementation_flags::switchcap);
         // The same rate as in the row above; for a switched-capacitor design the notice says
         // "Switch Rate".
         prewarped_at(1500);
     },
     error2("Switch Rate Must Be", "Greater Than Twice the Center Frequency")},
    {"BandBandUsesTopBand", "sample_rate",
     [] {
         only_class(bpassN);
         implemented_as(&implementation_flags::digital);
         // The top band is 3 x 1 kHz, which needs more than 6000 Hz. The rate of 5000 Hz would do
         // for the cut-off, so the row shows that the top band is used.
         set_bands({0.5L, 3.0L});
         prewarped_at(5000);
     },
     error2("Sample Rate Must Be", "Greater Than Twice the Upper Multi-Band Frequency")},
    {"HighBandUsesCutoff", "sample_rate",
     [] {
         only_class(hipasN);
         implemented_as(&implementation_flags::digital);
         // Both bands lie below the 1 kHz cut-off, so the cut-off is the highest frequency and
         // asks for more than 2000 Hz.
         set_bands({0.5L, 0.8L});
         prewarped_at(1500);
     },
     error2("Sample Rate Must Be", "Greater Than Twice the Upper Pass Band Frequency")},
    // Without prewarping too: a band edge at or above half the rate is aliased or folded, so
    // the design would not have the edges that were typed.
    {"LowRateWithoutPrewarp", "unwarped_sample_rate",
     [] {
         implemented_as(&implementation_flags::digital);
         // Prewarping stays off, as in the passing design, so the unwarped rule and not the
         // prewarping one has to refuse 1500 Hz.
         sample_interval = 1.0 / 1500;
     },
     error2("Sample Rate Must Be", "Greater Than Twice the Pass Band Frequency")},
    {"UnwarpedUpperEdgeAboveHalfRate", "unwarped_sample_rate",
     [] {
         only_class(bpass);
         implemented_as(&implementation_flags::digital);
         sample_interval = 1.0 / 2100;  // the centre lies below half the rate, the upper edge above
     },
     error2("Sample Rate Must Be", "Greater Than Twice the Upper Corner Frequency")},
    {"UnwarpedSwitchRate", "unwarped_sample_rate",
     [] {
         implemented_as(&implementation_flags::switchcap);
         // One hertz below twice the cut-off. Its counterpart at 2001 Hz passes, so without
         // prewarping there is no margin.
         sample_interval = 1.0 / 1999;
     },
     error2("Switch Rate Must Be", "Greater Than Twice the Pass Band Frequency")},
    // A rate far above the band: the poles crowd at z = 1 (a 10 kHz design at the default 10 GHz).
    {"RateFarAboveThePassBand", "sample_rate_too_high",
     [] {
         implemented_as(&implementation_flags::digital);
         // The limit is 10000 x 1 kHz = 10 MHz, and this rate is 1 kHz above it. The second table
         // holds 9.999 MHz, just below.
         sample_interval = 1.0 / 10.001e6;
     },
     error2("Sample Rate Must Be Less Than", "10000 Times the Pass Band Frequency")},
    {"SwitchRateFarAboveTheBand", "sample_rate_too_high",
     [] {
         only_class(bstop);
         implemented_as(&implementation_flags::switchcap);
         sample_interval = 1.0 / 11.001e6;  // the upper edge is 1.1 kHz
     },
     error2("Switch Rate Must Be Less Than", "10000 Times the Upper Corner Frequency")},
    // "1e999" typed as the rate leaves a sample interval of 0: a rate beyond every finite one.
    {"InfiniteSampleRate", "sample_rate_too_high",
     [] {
         implemented_as(&implementation_flags::digital);
         // The rule has to cope with a period of zero, whose reciprocal is no finite rate, and
         // must still give the ordinary notice.
         sample_interval = 0;
     },
     error2("Sample Rate Must Be Less Than", "10000 Times the Pass Band Frequency")},
    {"InfiniteSwitchRate", "sample_rate_too_high",
     [] {
         implemented_as(&implementation_flags::switchcap);
         sample_interval = 0;
     },
     error2("Switch Rate Must Be Less Than", "10000 Times the Pass Band Frequency")},
    {"DigitalFirRateFarAboveTheBand", "sample_rate_too_high",
     [] {
         digital_fir(30);
         // A period of 1e-10 s is 10 GHz, ten million times the pass band. The FIR type of
         // FirRateFollowsTheTaps is exempt at the same rate.
         sample_interval = 1e-10;
     },
     error2("Sample Rate Must Be Less Than", "10000 Times the Pass Band Frequency")},
    // 12. Ripple.
    {"RippleAboveHundred", "ripple_limit",
     [] {
         // Ripple is tested only while its edit is shown; HiddenRippleNotTested passes with -150.
         main_controls.Ripple->SetVisible(true);
         dbrip = 100.001L;
     },
     error1("Ripple Must Be Less Than 100 dB")},
    {"RippleBelowMinusHundred", "ripple_limit",
     [] {
         main_controls.Ripple->SetVisible(true);
         // The limit applies to the magnitude, so a ripple of -120 fails although it is a smaller
         // number than 100.
         dbrip = -120;
     },
     error1("Ripple Must Be Less Than 100 dB")},
    // 13. Stop-band zeros inside the pass band.
    {"AsymmetricZeroInPassBand", "zero_in_pass_band",
     [] {
         only_class(bpass);
         band_edges();
         // A high-side order makes the band pass asymmetric. Being 3 like the low side, it keeps
         // the sum even for the later rule on order sums.
         norderhi = 3;
         // The zero at 0.5 lies outside the band from 0.8 to 1.25 and the one at 1.1 inside. One
         // zero in the band is enough to fail.
         set_zeros({{0.5L, 0.0L}, {1.1L, 0.0L}});
     },
     error2("One Or More Stop Band Zeros", "Is In The Pass Band")},
    // 14. Complex zeros need order 4.
    {"ComplexZeroDuringDrag", "complex_zero_order",
     [] {
         // While a zero is dragged, the count of 4 on order 3 is not reported as too many zeros.
         // The complex-zero rule answers instead and names the order that is needed.
         splane_drag = 1;
         set_zeros({{1.5L, 0.5L}});
     },
     two_lines("Error", "Minimum Order for Complex Zeros is 4", "Select an Order of 4 or Greater and Try Again.")},
    // 15. Even sum of orders.
    {"AsymmetricChebyshev2OddSum", "odd_order_sum",
     [] {
         only_class(bpass);
         itype = itypes = 4;
         // With the low side at 3 the sum is 5. The notice names the filter type, here and in the
         // next two rows.
         norderhi = 2;
     },
     error2("The Sum of High and Low Orders Must be even", "For Chebyshev II Asymmetric Filters")},
    {"AsymmetricHourglassOddSum", "odd_order_sum",
     [] {
         only_class(bpass);
         itype = itypes = 5;
         // The sum is 3 + 4 = 7; a high side larger than the low side is refused in the same way.
         norderhi = 4;
     },
     error2("The Sum of High and Low Orders Must be even", "For Hourglass Asymmetric Filters")},
    {"AsymmetricEllipticOddSum", "odd_order_sum",
     [] {
         only_class(bpass);
         elliptic();
         norderhi = 2;
     },
     error2("The Sum of High and Low Orders Must be even", "For Elliptic Asymmetric Filters")},
    {"AsymmetricOtherTypeOddSum", "odd_order_sum",
     [] {
         only_class(bstop);
         // This type has no name of its own in the notice, so a single line is shown for the odd
         // sum of 3 + 2.
         itype = itypes = 8;
         norderhi = 2;
     },
     error1("The Sum of High and Low Orders Must be even")},
    // 16. FIR taps of low and high passes.
    {"FirLowPassOneTap", "fir_taps_low_high", [] { digital_fir(0); }, error1("Minimum number of FIR taps is 2")},
    // 17. Ripple period.
    {"RipplePeriodAboveLimit", "ripple_period", [] { show_edit(main_controls.Ndel, "2.81"); },
     error2("Ripple Period Must Be", "Between 0. and 2.8 Inclusive")},
    {"HiddenRipplePeriodNegative", "ripple_period", [] { main_controls.Ndel->SetText("-0.1"); },
     error2("Ripple Period Must Be", "Between 0. and 2.8 Inclusive")},
    {"RipplePeriodBlanksAndSign", "ripple_period", [] { show_edit(main_controls.Ndel, "  +2.9"); },
     error2("Ripple Period Must Be", "Between 0. and 2.8 Inclusive")},
    {"SecondRipplePeriodAboveLimit", "ripple_period2", [] { show_edit(main_controls.Ndel2, "3"); },
     error2("Ripple Period Must Be", "Between 0. and 2.8 Inclusive")},
    // 18. Delay-equaliser order.
    {"EqualizerOrder21", "equalizer_order", [] { show_edit(main_controls.Nequ, "21"); },
     error2("Maximum Order of", "Delay Equalizers is 20")},
    // 19. FIR taps of band passes and band stops.
    {"FirBandStopTwoTaps", "fir_taps_band",
     [] {
         only_class(bstop);
         // Order 1 means 2 taps. That is enough for a low pass but one short of the 3 a band stop
         // needs.
         digital_fir(1);
     },
     error2("Minimum number of", "band stop FIR taps is 3")},
    {"FirBandPassOneTap", "fir_taps_band",
     [] {
         only_class(bpass);
         // One tap is below both minimums. For this class the band rule must answer, with "band
         // pass" in its second line.
         digital_fir(0);
     },
     error2("Minimum number of", "band pass FIR taps is 3")},
    // 20. The two informing notices (the tests go on, nothing fails).
    {"FirstOrderEllipticInDb", "first_order_stop_band",
     [] {
         elliptic();
         norder = 1;
         // The notice depends on the stop band being given in dB. FirstOrderEllipticWithRatio has
         // the same order without this flag and stays silent.
         ldb = 1;
     },
     two_lines("NOTICE!", "First Order Stop Band Filters", "Do not Have Stop Bands")},
    {"EvenOrderModSecondOrderChebyshev2", "even_order_mod_stop_band",
     [] {
         itype = itypes = 4;
         norder = 2;
         ldb = 1;
         // The notice needs the even-order modification together with order 2 and a stop band in
         // dB. The design is still accepted.
         evenor = 1;
     },
     two_lines("NOTICE!", "Even Order Modified Second Order Stop Band Filters", "Do not Have Stop Bands")},
    // 21. Load and source resistances.
    {"LumpedBothZero", "lumped_terminations",
     [] {
         // The rule reads the texts of the edits; rgvalue and rlvalue keep their 50 ohms. One zero
         // alone would pass, so both are needed.
         main_controls.GenResistor->SetText("0");
         main_controls.LoadResistor->SetText("0");
     },
     error1("Load and Source Resistance Cannot Both be 0 or Infinite")},
    {"DistributedZeroAndEmpty", "distributed_terminations",
     [] {
         implemented_as(&implementation_flags::transline);
         // Distributed designs have their own pair of edits. An empty text counts as zero, so "0"
         // and "" together are refused.
         main_controls.ETRg->SetText("0");
         main_controls.ETRl->SetText("");
     },
     error1("Load and Source Resistance Cannot Both be 0 or Infinite")},
    {"NegativeLoad", "negative_load", [] { rlvalue = -1e-12; }, error1("Load Resistance Cannot be Less Than 0.")},
    {"NegativeSource", "negative_source",
     [] {
         rgvalue = -1;
         // The load is kept positive so that its own rule stays satisfied and the source rule is
         // the one that answers.
         rlvalue = 5;
     },
     error1("Source Resistance Cannot be Less Than 0.")},
    // 22. Stop-band attenuation floor.
    {"AttenuationBelowFloor", "attenuation_floor",
     [] {
         ldb = 1;
         // The attenuation is held as a positive number of dB although the notice says -500.
         // Exactly 500 passes.
         stopdb = 500.5;
     },
     error1("Stop Band Attenuation Cannot be < -500 dB")},
    {"DolphChebyshevBelowFloor", "attenuation_floor",
     [] {
         digital_fir(30);
         // This FIR type reads the attenuation even though ldb is 0. A Remez design with the same
         // 900 dB is not tested.
         ftype = 7;
         stopdb = 900;
     },
     error1("Stop Band Attenuation Cannot be < -500 dB")},
    // 23. FIR band width against the centre frequency.
    {"FirBandPassTooWide", "fir_band_too_wide",
     [] {
         only_class(bpass);
         digital_fir(30);
         // A centre of 1 makes bw the ratio itself: 100000.5 fails and 100000 passes. The band
         // edges keep their old values, so the sample-rate rules, which use the upper edge, are
         // still satisfied.
         cutfr = 1;
         bw = 100000.5;
     },
     two_lines("Error!", "Bandwidth may not exceed", "1.e5 times the Center Frequency")},
    {"FirBandStopAtLowerLimit", "fir_band_too_narrow",
     [] {
         only_class(bstop);
         digital_fir(30);
         cutfr = 1;
         bw = 1e-5;  // the limit itself fails; the product with 1 is exact
     },
     two_lines("Error!", "Bandwidth may not be less than", "1.e-5 times the Center Frequency")},
    // 24. Gaussian and Bessel minimum order.
    {"GaussianOrderZero", "gaussian_order",
     [] {
         // An active design gets past the general minimum-order rule with order 0, which leaves
         // the Gaussian rule to refuse it.
         implemented_as(&implementation_flags::active);
         itype = itypes = 0;
         norder = 0;
     },
     error1("Gaussian Filter Minimum Order Is 1.")},
    {"BesselOrderNegative", "bessel_order",
     [] {
         implemented_as(&implementation_flags::digital);
         itype = itypes = 1;
         // A digital IIR design is not held to the general minimum either, so the negative order
         // reaches the Bessel rule.
         norder = -1;
     },
     error1("Bessel Filter Minimum Order Is 1.")},
    // 25. Order sum of asymmetric band-pass filters.
    {"AsymmetricSum21", "asymmetric_order_sum",
     [] {
         only_class(bpass);
         implemented_as(&implementation_flags::active);
         // The sum is 12 + 9 = 21. It is odd too, but the Butterworth type is not held to an even
         // sum, so the limit of 20 is what fails.
         norder = 12;
         norderhi = 9;
     },
     error2("Maximum Sum of the Low Order and High Order", "of Asymmetric Band Pass Filters is 20.")},
    // 26. Tap and order limits.
    {"DigitalFirTaps", "size_limit", [] { digital_fir(10001); },
     error1("Maximum Allowable Taps for Digital FIR Filters is 10001")},
    {"SwitchedCapacitorFirTaps", "size_limit",
     [] {
         implemented_as(&implementation_flags::switchcap);
         select(main_controls.FilImp, "SwCap");
         fir_mode = 1;
         // An order of 201 means 202 taps, one more than allowed. Order 200 is the accepted limit.
         norder = 201;
     },
     error1("Maximum Allowable Taps for Switched Cap FIR Filters is 201")},
    {"LumpedOrder21", "size_limit", [] { norder = 21; },
     error1("Maximum Allowable Order for Analog and IIR Filters is 20")},
    {"DigitalIirOrder21", "size_limit",
     [] {
         implemented_as(&implementation_flags::digital);
         // With fir_mode at 0 the digital design is an IIR one and has the analog limit of 20, not
         // the limit on taps.
         select(main_controls.FilImp, "Digital");
         norder = 21;
     },
     error1("Maximum Allowable Order for Analog and IIR Filters is 20")},
    {"FirApproximationTaps", "fir_approximation_taps",
     [] {
         implemented_as(&implementation_flags::digital);
         digital_transform = 4;
         // This text is the number of taps itself, with no 1 added as there is for an order. The
         // edit is hidden and is read all the same.
         main_controls.FIRtaps->SetText("10002");
     },
     error1("Maximum Allowable Taps for FIR Approximation Filters is 10001")},
    // Fewer than two taps build no filter: said, not left empty. A text that reads as no number
    // (once passed as 0 taps) is one of them.
    {"FirApproximationNoTaps", "fir_approximation_taps",
     [] {
         implemented_as(&implementation_flags::digital);
         digital_transform = 4;
         main_controls.FIRtaps->SetText("0");
     },
     error1("Minimum Allowable Taps for FIR Approximation Filters is 2")},
    {"FirApproximationOneTap", "fir_approximation_taps",
     [] {
         implemented_as(&implementation_flags::digital);
         digital_transform = 4;
         // One below the accepted minimum of 2, which FirApproximationTwoTaps holds.
         main_controls.FIRtaps->SetText("1");
     },
     error1("Minimum Allowable Taps for FIR Approximation Filters is 2")},
    {"FirApproximationNegativeTaps", "fir_approximation_taps",
     [] {
         implemented_as(&implementation_flags::digital);
         digital_transform = 4;
         main_controls.FIRtaps->SetText("-1");
     },
     error1("Minimum Allowable Taps for FIR Approximation Filters is 2")},
    {"FirApproximationTapsUnreadable", "fir_approximation_taps",
     [] {
         implemented_as(&implementation_flags::digital);
         digital_transform = 4;
         main_controls.FIRtaps->SetText("many");
     },
     error1("Minimum Allowable Taps for FIR Approximation Filters is 2")},
    // 27. Stop band against pass band.
    {"EllipticRatioOne", "stop_band_not_beyond",
     [] {
         elliptic();
         // A ratio of exactly 1 has its own first line; smaller ratios get "Less Than 1.0". A
         // ratio of 1.0000001 passes.
         stop_ratio = 1;
     },
     error2("Stop Band Ratio is 1.0", "All Filters Must Have a Stop Band Ratio Greater Than 1.0")},
    {"EllipticRatioBelowOne", "stop_band_not_beyond",
     [] {
         elliptic();
         stop_ratio = 0.8L;
     },
     error2("Stop Band Ratio is Less Than 1.0", "All Filters Must Have a Stop Band Ratio Greater Than 1.0")},
    {"LowPassStopFrequencyBelow", "stop_band_not_beyond",
     [] {
         elliptic();
         // With lfreq set the stop band was entered as a frequency, so the same ratio test speaks
         // of frequencies instead of ratios.
         lfreq = 1;
         stop_ratio = 0.5L;
     },
     error2("Stop band frequency is less than pass band frequency",
            "For a low pass filter, the stop band frequency must be greater than the pass band")},
    {"HighPassStopFrequencyAbove", "stop_band_not_beyond",
     [] {
         only_class(hipas);
         itype = itypes = 5;
         lfreq = 1;
         // For a high pass the ratio runs the other way: 0.5 means a stop frequency above the pass
         // band, hence "greater" where the low pass says "less".
         stop_ratio = 0.5L;
     },
     error2("Stop band frequency is greater than pass band frequency",
            "For a hi pass filter, the stop band frequency must be less than the pass band")},
    {"BandPassStopWidthBelow", "stop_band_not_beyond",
     [] {
         only_class(bpass);
         itype = itypes = 4;
         lfreq = 1;
         // A band pass compares widths. A ratio of 0.5 is a stop band half as wide as the pass
         // band.
         stop_ratio = 0.5L;
     },
     error2("Stop band width is less Than pass band width",
            "For a band pass filter, the stop band width must be greater than the pass band")},
    {"BandStopStopWidthAbove", "stop_band_not_beyond",
     [] {
         only_class(bstop);
         elliptic();
         lfreq = 1;
         // Equality is refused here too, but the wording for entered frequencies has no separate
         // line for it and says "greater than".
         stop_ratio = 1;
     },
     error2("Stop band width is greater than pass band width",
            "For a band stop filter, the stop band width must be less than the pass band")},
    {"DiplexerStopFrequencyUsesRatioLines", "stop_band_not_beyond",
     [] {
         only_class(diplex);
         elliptic();
         // A diplexer has no frequency wording of its own. Even with lfreq set it gets the two
         // ratio lines.
         lfreq = 1;
         stop_ratio = 0.5L;
     },
     error2("Stop Band Ratio is Less Than 1.0", "All Filters Must Have a Stop Band Ratio Greater Than 1.0")},
    {"RemezRatioBelowOne", "stop_band_not_beyond",
     [] {
         digital_fir(30);
         // The FIR type brings the ratio into play although itype is still Butterworth, which
         // ignores it on its own.
         ftype = 8;
         stop_ratio = 0.9L;
     },
     error2("Stop Band Ratio is Less Than 1.0", "All Filters Must Have a Stop Band Ratio Greater Than 1.0")},
    // The ratio the main window keeps (passf, from the ratio edit) is the one the rule reads: a
    // separate value that nothing set once refused every Remez design of the window.
    {"RemezRatioTheWindowKeepsBelowOne", "stop_band_not_beyond",
     [] {
         digital_fir(30);
         ftype = 8;
         passf = 0.9L;
     },
     error2("Stop Band Ratio is Less Than 1.0", "All Filters Must Have a Stop Band Ratio Greater Than 1.0")},
    {"Chebyshev2RatioFifty", "stop_band_too_far",
     [] {
         itype = itypes = 4;
         // The limit itself fails and 49.999 passes. With stcut at 0 the same ratio of 50 is
         // accepted for this type.
         stop_ratio = 50;
     },
     error2("Stop band ratio is greater than 50", "All filters must have a stop band ratio less than 50.")},
    {"RemezRatioSixtyWithoutStandardAtten", "stop_band_too_far",
     [] {
         digital_fir(30);
         ftype = 8;
         // A Remez design at 60 is refused even with stcut at 0, the setting under which Chebyshev
         // II passes at 50.
         stcut = 0;
         stop_ratio = 60;
     },
     error2("Stop band ratio is greater than 50", "All filters must have a stop band ratio less than 50.")},
    {"LowPassStopFrequencyTooLarge", "stop_band_too_far",
     [] {
         elliptic();
         lfreq = 1;
         stop_ratio = 60;
     },
     error2("Stop band frequency is too large",
            "For a low pass filter, the stop band frequency must be less than fifty times the pass band")},
    {"HighPassStopFrequencyTooSmall", "stop_band_too_far",
     [] {
         only_class(hipas);
         elliptic();
         lfreq = 1;
         // A ratio of 60 puts the stop frequency at 1/60 of the pass band, beyond the one fiftieth
         // named in the notice.
         stop_ratio = 60;
     },
     error2("Stop band frequency is too small",
            "For a hi pass filter, the stop band frequency must be greater than one fiftieth of pass band")},
    {"BandPassStopWidthTooLarge", "stop_band_too_far",
     [] {
         only_class(bpass);
         elliptic();
         lfreq = 1;
         stop_ratio = 60;
     },
     error2("Stop band width is too large",
            "For a band pass filter, the stop band width must be less than fifty times the pass band")},
    {"BandStopStopWidthTooSmall", "stop_band_too_far",
     [] {
         only_class(bstop);
         elliptic();
         lfreq = 1;
         // For a band stop the stop width is 1/60 of the pass band width, so a large ratio is
         // reported as a width that is too small.
         stop_ratio = 60;
     },
     error2("Stop band width is too small",
            "For a band stop filter, the stop band width must be greater than one fiftieth of the pass band")},
    // 28. Pass-band attenuation and frequencies.
    {"PassbandAttenuationZero", "passband_attenuation",
     [] {
         // The pass-band attenuation is read only when stcut is 0; the passing design has it at 1.
         // An FIR design with the same two values passes.
         stcut = 0;
         dbcut = 0;
     },
     error1("Passband Attenuation Cannot be Zero")},
    {"BandPassCentreZero", "pass_frequency",
     [] {
         only_class(bpass);
         // Marks the frequency as entered, so that this rule tests it. The range rule at the head
         // of the table leaves zero to this one, and likewise the negative value of the next row.
         pass_frequency_entered = 1;
         cutfr = 0;
     },
     error1("Passband Frequency Cannot be Zero")},
    {"BandStopCentreNegative", "pass_frequency",
     [] {
         only_class(bstop);
         pass_frequency_entered = 1;
         cutfr = -1;
     },
     error1("Passband Frequency Cannot be Negative")},
    {"BandPassCentreZeroWhilePrewarping", "pass_frequency",
     [] {
         only_class(bpass);
         // With this flag the band classes get the wording "Must be Greater Than Zero", the one a
         // low pass gets without it.
         quiet_checks = 1;
         pass_frequency_entered = 1;
         cutfr = 0;
     },
     error1("Passband Frequency Must be Greater Than Zero")},
    {"LowPassCutoffZero", "pass_frequency",
     [] {
         pass_frequency_entered = 1;
         cutfr = 0;
     },
     error1("Passband Frequency Must be Greater Than Zero")},
    {"BandStopWidthZero", "band_width",
     [] {
         only_class(bstop);
         // The width is tested once it was entered and the class has a band;
         // LowPassWidthZeroNotTested shows a low pass with the same values passing.
         band_width_entered = 1;
         bw = 0;
     },
     error1("Bandwidth Cannot be Zero")},
    {"BandPassWidthNegative", "band_width",
     [] {
         only_class(bpass);
         band_width_entered = 1;
         bw = -5;
     },
     error1("Bandwidth Cannot be Negative")},
    {"CornerZero", "corner_frequencies",
     [] {
         only_class(bpass);
         // Both edges must be marked as entered. OneCornerEntered has the same two values with one
         // mark and passes.
         lower_band_edge_entered = upper_band_edge_entered = 1;
         // One edge is negative and the other zero. The notice speaks of zero, so a zero edge is
         // reported ahead of a negative one.
         bw1 = -1;
         bw2 = 0;
     },
     error1("Corner Frequency Cannot be Zero")},
    {"CornersNegative", "corner_frequencies",
     [] {
         only_class(diplex);
         lower_band_edge_entered = upper_band_edge_entered = 1;
         // Both edges are negative but in order, so the inner width is positive and the diplexer
         // width rules stay quiet.
         bw1 = -2;
         bw2 = -1;
     },
     error1("Corner Frequency Cannot be Negative")},
};

// The id of the first rule that fails on the current design, or "" when none does.
std::string first_failing_rule()
{
    // Receives the notice that a rule fills in and is then dropped, since the id is what matters
    // here. The two informing rules also answer true, so their ids can be returned.
    notice n;
    for (const spec_rule& rule : specification_rules())
        if (rule.test(n)) return rule.id;
    return "";
}

// Combines the fixture with one row as the parameter. The fixture is built anew for each row, so
// no row sees the changes of another.
class FailingRule : public spec_fixture, public ::testing::WithParamInterface<failing_case> {};

TEST_P(FailingRule, ShowsItsNoticeOnce)
{
    const failing_case& c = GetParam();
    // The fixture's constructor has already set up the passing design, the controls and a fresh
    // pass. The row changes that design and nothing needs undoing here.
    c.setup();
    // Calls the rules directly and shows no notice, so the sink is still empty when
    // check_specification runs below.
    EXPECT_EQ(first_failing_rule(), c.rule);

    // An informing notice is recorded like the others, but check_specification must answer false
    // for it so that the design goes on.
    const bool informs = c.expected.title == "NOTICE!";
    EXPECT_EQ(check_specification(), !informs);
    // Stops the test when the count is wrong, because the next line reads the first notice.
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0], c.expected);
}

// The row's name becomes the last part of the test name, so one case can be selected with a filter
// such as Rules/FailingRule.ShowsItsNoticeOnce/PassiveOrderZero.
INSTANTIATE_TEST_SUITE_P(Rules, FailingRule, ::testing::ValuesIn(failing_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every rule of the table has at least one case above.
TEST(RuleTable, EveryRuleHasACase)
{
    // A new rule without a row fails here. The reverse, a row naming an id that does not exist,
    // fails in FailingRule when the ids are compared.
    std::set<std::string> covered;
    for (const failing_case& c : failing_cases) covered.insert(c.rule);
    for (const spec_rule& rule : specification_rules()) EXPECT_TRUE(covered.count(rule.id)) << rule.id;
}

// The groups come in their order, the ids are unique, and only the two stop-band notices inform.
TEST(RuleTable, GroupsInOrder)
{
    int group = 1;
    std::set<std::string> ids;
    int informing = 0;
    for (const spec_rule& rule : specification_rules()) {
        // From one rule to the next the group may stay or grow by one. A step from 20 to 22 fails
        // as a gap, and a step back fails as disorder.
        EXPECT_GE(rule.group, group) << rule.id;
        EXPECT_LE(rule.group, group + 1) << rule.id;
        // Follows the rule even after a failed check, so one misplaced group does not make the
        // whole rest of the table fail.
        group = rule.group;
        // The insertion reports false for an id that is already in the set, which catches
        // duplicates.
        EXPECT_TRUE(ids.insert(rule.id).second) << rule.id;
        if (rule.informs) {
            ++informing;
            EXPECT_EQ(rule.group, 20) << rule.id;
        }
    }
    // Together with the steps above, the final value shows that the table runs through to group
    // 28.
    EXPECT_EQ(group, 28);
    EXPECT_EQ(informing, 2);
}

// ---- designs that pass ----------------------------------------------------------------------

struct passing_case {
    const char* name;
    // No expected notice is needed, as a passing design must show none.
    void (*setup)();
};

void PrintTo(const passing_case& c, std::ostream* os) { *os << c.name; }

// Many of these rows are the near side of a limit whose far side is in the failing table. If a
// limit is moved, the rows on both sides have to move with it.
const passing_case passing_cases[] = {
    {"Baseline", [] {}},
    {"HiddenClassList", [] {
         multi_band_class_list();
         main_controls.HiLoPass->SetItemIndex(2);
         // The placeholder is selected exactly as in the failing row; hiding the list is what
         // makes the design pass.
         main_controls.HiLoPass->SetVisible(false);
     }},
    {"DistinctBands", [] {
         only_class(bpassN);
         // The first two bands differ by one part in five million. That is distinct enough not to
         // count as repeated.
         set_bands({0.5L, 0.5000001L, 0.7L, 0.9L});
     }},
    {"HighBandCutoffAboveBands", [] {
         only_class(hipasN);
         set_bands({0.99L, 0.995L});
     }},
    {"LowBandCutoffBelowBands", [] {
         only_class(lopasN);
         set_bands({1.01L, 2.0L});
     }},
    {"ZeroCountEqualToOrder", [] {
         norder = 4;
         // The complex zero counts as four and the order is 4, so the limit is met without being
         // passed.
         set_zeros({{1.5L, 0.5L}});
     }},
    {"ZerosOfHighSideDesignNotCounted", [] {
         only_class(bpass);
         band_edges();
         // Three axis zeros would count as 6 against the low-side order of 3. A high-side order
         // takes the design out of the zero count.
         norderhi = 3;
         set_zeros({{3.0L, 0.0L}, {4.0L, 0.0L}, {5.0L, 0.0L}});
     }},
    {"ZerosOfAsymmetricBandPassNotCounted", [] {
         only_class(bpass);
         main_controls.Asymmetric->SetVisible(true);
         // The box must be shown as well as checked. It exempts the band pass from the zero count
         // even with a high-side order of 0.
         main_controls.Asymmetric->SetChecked(true);
         set_zeros({{3.0L, 0.0L}, {4.0L, 0.0L}});
     }},
    {"ZerosOfOtherTypesNotCounted", [] {
         // For the elliptic type the user zeros do not enter the count, which would be 4 on order
         // 3.
         itype = itypes = 6;
         set_zeros({{3.0L, 0.0L}, {4.0L, 0.0L}});
     }},
    {"Diplexer2OuterEqualToInner", [] {
         only_class(diplex2);
         outer_band_width = bw2 - bw1;
     }},
    {"Diplexer2OuterNarrowerByOnePartInABillion", [] {
         only_class(diplex2);
         outer_band_width = (bw2 - bw1) * (1 - 1e-9);
     }},
    {"Diplexer1LoHiMidHasNoWidthRule", [] {
         only_class(diplex);
         // DipType is left at "LO/HI/MID", where diplexer 1 has no width rule, so even an outer
         // width of 0 passes.
         outer_band_width = 0;
     }},
    {"Diplexer1Bp2EqualEdges", [] {
         only_class(diplex);
         select(main_controls.DipType, "BP 2");
         bw1 = bw2;
     }},
    {"DistributedWithHiddenTypeList", [] {
         implemented_as(&implementation_flags::transline);
         main_controls.FilType->Items()->SetStrings(9, "*********");
         main_controls.FilType->SetItemIndex(9);
         main_controls.FilType->SetVisible(false);
     }},
    {"RateJustAboveTwiceTheEdgeWithoutPrewarp", [] {
         implemented_as(&implementation_flags::digital);
         sample_interval = 1.0 / 2001;
     }},
    {"RateTenThousandTimesTheBand", [] {
         implemented_as(&implementation_flags::switchcap);
         cutfr = static_cast<double>(two_pi * 1e6L);
         sample_interval = 1e-10;  // 10 GHz against 1 MHz
     }},
    {"RateJustBelowTenThousandTimesTheBand", [] {
         implemented_as(&implementation_flags::digital);
         sample_interval = 1.0 / 9.999e6;
     }},
    {"FirRateFollowsTheTaps", [] {
         digital_fir(30);
         // The rate of 10 GHz would fail for the other FIR designs. For this type it is accepted,
         // as the rate follows from the taps.
         ftype = 13;
         sample_interval = 1e-10;
     }},
    {"FrequenciesAtTheRangeLimits", [] {
         only_class(bpass);
         bw1 = static_cast<double>(lowest_design_frequency);
         // The lower limit itself is accepted, while the upper edge is placed a few rounding steps
         // under its limit. The cut-off is a value well inside the range.
         bw2 = static_cast<double>(highest_design_frequency) * (1 - 1e-15);
         cutfr = 1e5;
     }},
    {"TypedValidValue", [] { typed("Pass Band Freq", " 1.5 GHz ", entry_kind::frequency); }},
    {"LowRateWhilePrewarping", [] {
         implemented_as(&implementation_flags::digital);
         prewarped_at(1500);
         // The same rate fails in PrewarpLowPassRateTooLow. This flag suspends the sample-rate
         // rules while the prewarping is being worked out.
         quiet_checks = 1;
     }},
    {"PrewarpRateAboveMargin", [] {
         implemented_as(&implementation_flags::digital);
         prewarped_at(2030);
     }},
    {"LumpedDesignIsNotSampled", [] { prewarped_at(1500); }},
    {"DigitalIirOrderZero", [] {
         implemented_as(&implementation_flags::digital);
         norder = 0;
     }},
    {"ActiveHighSideOrderZero", [] {
         implemented_as(&implementation_flags::active);
         show_edit(main_controls.OrderHi, "0");
     }},
    {"AlphaOne", [] {
         digital_fir(30);
         ftype = 10;
         alpcos = 1;
     }},
    {"AlphaNotReadForOtherWindows", [] {
         digital_fir(30);
         ftype = 3;
         alpcos = 0;
     }},
    {"QuarterLengthJustAboveCutoff", [] {
         implemented_as(&implementation_flags::transline);
         main_controls.ETnull->SetVisible(true);
         // The companion of QuarterLengthAtTheCutoff: slightly above the cut-off is enough, as no
         // wide margin is asked for.
         Tnull = cutfr * (1 + 2e-7L);
     }},
    {"HiddenQuarterLengthEdit", [] {
         implemented_as(&implementation_flags::transline);
         Tnull = cutfr / 2;
     }},
    {"DistributedBandPassNoHalfLengthTest", [] {
         only_class(bpass);
         implemented_as(&implementation_flags::transline);
         main_controls.ETnull->SetVisible(true);
         // The line frequency is half the upper edge and would fail for a diplexer. A band pass is
         // not tested against its edges here.
         Tnull = bw2 / 2;
     }},
    {"Diplexer2RateAboveTwiceCentre", [] {
         only_class(diplex2);
         implemented_as(&implementation_flags::digital);
         // More than twice the 1 kHz centre but less than twice the 1.5 kHz outer edge, so the
         // centre alone is what counts for this class.
         prewarped_at(2500);
     }},
    {"FirDelayFilterExempt", [] {
         only_class(diplex2);
         digital_fir(30);
         // Apart from this FIR type the design is the refused one of Diplexer2SampleRate.
         ftype = 14;
         prewarped_at(1500);
     }},
    {"RippleHundred", [] {
         main_controls.Ripple->SetVisible(true);
         dbrip = 100;
     }},
    {"HiddenRippleNotTested", [] { dbrip = -150; }},
    {"ZeroJustBelowPassBand", [] {
         only_class(bpass);
         band_edges();
         norderhi = 3;
         set_zeros({{0.79L, 0.0L}});
     }},
    {"OffAxisZeroInPassBandNotExamined", [] {
         only_class(bpass);
         band_edges();
         norderhi = 3;
         // The zero lies within the band by its first value, but its second value takes it off the
         // axis, and the rule looks at axis zeros.
         set_zeros({{1.1L, 0.1L}});
     }},
    {"ComplexZeroOrderFourDuringDrag", [] {
         splane_drag = 1;
         norder = 4;
         set_zeros({{1.5L, 0.5L}});
     }},
    {"AxisZeroOrderThreeDuringDrag", [] {
         splane_drag = 1;
         set_zeros({{2.0L, 0.0L}});
     }},
    {"AsymmetricEllipticEvenSum", [] {
         only_class(bpass);
         elliptic();
         norderhi = 3;
     }},
    {"FirLowPassTwoTaps", [] { digital_fir(1); }},
    {"RipplePeriodAtLimits", [] {
         // Both ends of the range from 0 to 2.8 belong to it, as the word "Inclusive" in the
         // notice says.
         show_edit(main_controls.Ndel, "2.8");
         show_edit(main_controls.Ndel2, "0");
     }},
    {"RipplePeriodTrailingWords", [] { show_edit(main_controls.Ndel, "2.5 periods"); }},
    {"RipplePeriodUnreadable", [] { show_edit(main_controls.Ndel, "+-3"); }},
    {"HiddenRipplePeriodAboveLimit", [] { main_controls.Ndel->SetText("5"); }},
    {"EqualizerOrder20", [] { show_edit(main_controls.Nequ, "20"); }},
    {"HiddenEqualizerOrder", [] { main_controls.Nequ->SetText("50"); }},
    {"FirBandStopThreeTaps", [] {
         only_class(bstop);
         digital_fir(2);
     }},
    {"FirstOrderEllipticWithRatio", [] {
         elliptic();
         norder = 1;
     }},
    {"FirstOrderFirNoNotice", [] {
         digital_fir(1);
         // The FIR design has order 1, type elliptic and a stop band in dB, the very values that
         // bring the notice for an IIR design.
         elliptic();
         ldb = 1;
     }},
    {"LumpedOneTerminationZero", [] { main_controls.GenResistor->SetText("0"); }},
    {"DistributedOneTerminationZero", [] {
         implemented_as(&implementation_flags::transline);
         main_controls.ETRg->SetText("0");
     }},
    {"LumpedIgnoresDistributedTerminations", [] {
         main_controls.ETRg->SetText("0");
         main_controls.ETRl->SetText("0");
     }},
    {"LoadZero", [] { rlvalue = 0; }},
    {"ActiveNegativeTerminationsNotTested", [] {
         implemented_as(&implementation_flags::active);
         // Both values are negative, yet an active design has no such terminations to test.
         rgvalue = rlvalue = -1;
     }},
    {"AttenuationAtFloor", [] {
         ldb = 1;
         stopdb = 500;
     }},
    {"RemezBelowFloorNotTested", [] {
         digital_fir(30);
         ftype = 8;
         stopdb = 900;
     }},
    {"FirBandPassAtUpperLimit", [] {
         only_class(bpass);
         digital_fir(30);
         cutfr = 1;
         bw = 100000;
     }},
    {"IirBandPassWide", [] {
         only_class(bpass);
         cutfr = 1;
         bw = 1e6;
     }},
    {"IirBandStopNarrow", [] {
         only_class(bstop);
         cutfr = 1;
         bw = 1e-6;
     }},
    {"GaussianFirOrderZero", [] {
         // The diplexer class is chosen because low, high and band classes have a minimum number
         // of taps, which this single tap would break.
         only_class(diplex2);
         itype = itypes = 0;
         digital_fir(0);
     }},
    {"AsymmetricSum20", [] {
         only_class(bpass);
         implemented_as(&implementation_flags::active);
         norder = 12;
         norderhi = 8;
     }},
    {"AsymmetricSumWithZigZag", [] {
         only_class(bpass);
         norder = 12;
         norderhi = 9;
         main_controls.ZigZag->SetVisible(true);
         // The sum of 21 is refused without this box. Shown and checked, it lifts the limit.
         main_controls.ZigZag->SetChecked(true);
     }},
    {"AsymmetricSumOfDiplexer", [] {
         only_class(diplex);
         norder = 12;
         norderhi = 9;
     }},
    {"CustomTypeSkipsSizeLimits", [] {
         itype = itypes = 7;
         // Far beyond the limit of 20, and the sum with the high side is large as well; the custom
         // type is held to neither.
         norder = 500;
         norderhi = 10;
     }},
    {"DigitalFirTapsAtLimit", [] { digital_fir(10000); }},
    {"SwitchedCapacitorFirTapsAtLimit", [] {
         implemented_as(&implementation_flags::switchcap);
         select(main_controls.FilImp, "SwCap");
         fir_mode = 1;
         norder = 200;
     }},
    {"FirApproximationTapsAtLimit", [] {
         implemented_as(&implementation_flags::digital);
         digital_transform = 4;
         main_controls.FIRtaps->SetText("10001");
     }},
    {"FirApproximationTwoTaps", [] {
         implemented_as(&implementation_flags::digital);
         digital_transform = 4;
         main_controls.FIRtaps->SetText("2");
     }},
    {"EllipticRatioJustAboveOne", [] {
         elliptic();
         stop_ratio = 1.0000001L;
     }},
    {"EllipticInDbIgnoresRatio", [] {
         elliptic();
         ldb = 1;
         // With the stop band given in dB the ratio is not in use, so a value below 1 does no
         // harm.
         stop_ratio = 0.5L;
     }},
    {"ButterworthIgnoresRatio", [] { stop_ratio = 0.5L; }},
    {"KaiserFirIgnoresRatio", [] {
         digital_fir(30);
         ftype = 6;
         stop_ratio = 60;
     }},
    {"Chebyshev2RatioFiftyWithoutStandardAtten", [] {
         itype = itypes = 4;
         stcut = 0;
         stop_ratio = 50;
     }},
    {"Chebyshev2RatioJustBelowFifty", [] {
         itype = itypes = 4;
         stop_ratio = 49.999L;
     }},
    {"FirPassbandAttenuationZero", [] {
         digital_fir(30);
         stcut = 0;
         dbcut = 0;
     }},
    {"LowPassWidthZeroNotTested", [] {
         band_width_entered = 1;
         bw = 0;
     }},
    {"OneCornerEntered", [] {
         only_class(bpass);
         lower_band_edge_entered = 1;
         // These are the corner values that fail in CornerZero; with one edge marked as entered
         // they are not judged.
         bw1 = -1;
         bw2 = 0;
     }},
    {"Diplexer2CornersNotTested", [] {
         only_class(diplex2);
         lower_band_edge_entered = upper_band_edge_entered = 1;
         bw1 = bw2 = -1;
         // The edges are equal, so the inner width is 0 and an outer width of 1 satisfies the
         // width rule of diplexer 2.
         outer_band_width = 1;
     }},
};

class PassingDesign : public spec_fixture, public ::testing::WithParamInterface<passing_case> {};

TEST_P(PassingDesign, ShowsNoNotice)
{
    GetParam().setup();
    // Comparing ids before the full check means that a failure prints which rule objected.
    EXPECT_EQ(first_failing_rule(), "");
    EXPECT_FALSE(check_specification());
    // Needed beside the check above, since check_specification also answers false after an
    // informing notice.
    EXPECT_TRUE(sink.notices.empty());
}

INSTANTIATE_TEST_SUITE_P(Rules, PassingDesign, ::testing::ValuesIn(passing_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
