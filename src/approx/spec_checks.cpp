#include "approx/spec_checks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "approx/entry_checks.h"
#include "approx/main_window_controls.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/number_text.h"
#include "numeric/nearly_equal.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"

namespace {

// ---- reading the controls ---------------------------------------------------------------------

bool visible(const TControl* control) { return control != nullptr && control->Visible(); }

// The C library's atol of a control's text, held within the range of long where atol's own
// result would be undefined; an empty text reads as 0.
long atol_of(const TEdit* control)
{
    const std::string text = control_text(control);
    return std::strtol(text.c_str(), nullptr, 10);
}

// The C library's atof of a control's text, always with "." as the decimal point whatever the
// process locale: leading blanks, an optional sign, then the longest number; 0 when there is none.
double atof_of(const TEdit* control)
{
    const std::string text = control_text(control);
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p < end && (*p == '+' || *p == '-')) return 0.0;  // a second sign is no number
    double value = 0.0;
    if (std::from_chars(p, end, value).ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

long double parse_value_of(const TEdit* control) { return parse_value(control_text(control)); }

// ---- what the rules read of the design ----------------------------------------------------------

bool multi_band_class() { return lopasN || hipasN || bpassN || bstopN; }

// Entry i of the multi-band frequency table. The table holds 16 entries (entries 1 to 2 ntpass
// are used); a band count too large for it is read only as far as the table goes.
constexpr int multi_band_last_entry = 15;

long double multi_band(int i) { return ntcpassN[std::clamp(i, 0, multi_band_last_entry)]; }

// The highest multi-band entry in use, 2 ntpass, kept inside the table.
int multi_band_top() { return std::clamp(2 * ntpass, 0, multi_band_last_entry); }

bool fail(notice& out, const char* title, std::string line1)
{
    out = notice{title, std::move(line1), std::string(), false};
    return true;
}

bool fail(notice& out, const char* title, std::string line1, std::string line2)
{
    out = notice{title, std::move(line1), std::move(line2), true};
    return true;
}

constexpr const char* error_title = "ERROR!";

// ---- 1 to 5: class, multi-band definition, cut-off against the bands, zero count, diplexers ----

// The main window's number fields: a text that is no valid value of its field is refused with a
// notice naming the field, before any rule reads the design values the field stands for (the
// edit handlers keep the last accepted value when they refuse a text).
bool typed_entries(notice& out)
{
    const std::optional<notice> n = first_entry_refusal();
    if (!n) return false;
    out = *n;
    return true;
}

// A typed value that is not a finite number ("1e999" reads as infinity; a design file can carry
// a NaN) makes every later comparison meaningless, so it is refused before all other rules.
bool non_finite_entry(notice& out)
{
    // The terminations are left out: a load far above the source (an infinite one included)
    // stands for an open end.
    const long double values[] = {cutfr,  bw,     bw1,    bw2,     outer_band_width, sample_interval,
                                  dbrip,  dbcut,  passf,  passfhi, stopdb,           stopdbhi,
                                  constrictval, riprat, kaiscon, alpcos};
    // A finite cut-off beyond the range the program designs for (1e300 Hz) overflows the band
    // edges made from it: the range is what is wrong, and the frequency rule after this one
    // names it.
    if (std::isfinite(cutfr) && cutfr > highest_design_frequency) return false;
    for (const long double v : values)
        if (!std::isfinite(v)) return fail(out, error_title, "Entries Must Be Finite Numbers");
    return false;
}

// The band frequencies the design values hold (a design file, the design panel): inside the range
// the program designs for. Zero and negative values are the pass-band rules' (group 28).
bool frequency_out_of_range(notice& out)
{
    const auto outside = [](long double w) {
        return w > 0 && (w < lowest_design_frequency || w > highest_design_frequency);
    };
    const bool band = bpass || bstop || diplex || diplex2;
    if (!outside(cutfr) && !(band && (outside(bw1) || outside(bw2)))) return false;
    return fail(out, error_title,
                "Frequencies Must Be Between " + frequency_text(lowest_design_frequency) + " and " +
                    frequency_text(highest_design_frequency));
}

bool class_placeholder(notice& out)
{
    // In multi-band mode the class list shows this placeholder where a diplexer would stand.
    if (selected_text(main_controls.HiLoPass) != "----------------") return false;
    return fail(out, error_title, "Select a Valid Filter Class", "(High Pass, Low Pass, etc.)");
}

bool multi_band_missing(notice& out)
{
    if (!multi_band_class() || ntpass >= 1) return false;
    return fail(out, error_title, "No Multi-Bands Defined",
                "Go into the multi-band definition page and define at least one multi-band.");
}

bool multi_band_repeated(notice& out)
{
    if (!multi_band_class()) return false;
    const long double F = cutfr;
    const int top = multi_band_top();
    for (int i = 1; i + 1 <= top; ++i) {
        if (multi_band(i) != multi_band(i + 1)) continue;
        const long double w = hipasN ? F * multi_band(top) / multi_band(i) : F * multi_band(i);
        return fail(out, error_title, "Multi-Band Frequency of " + frequency_text(w) + " is Repeated",
                    "Go back and remove repeated multi-band frequencies and try again.");
    }
    return false;
}

// "... Cutoff Frequency of <F> is <relation> Multi-Band Frequency of <T[1] F>".
bool cutoff_notice(notice& out, const char* head, const char* relation, const char* advice)
{
    const long double F = cutfr;
    return fail(out, error_title,
                std::string(head) + frequency_text(F) + relation + frequency_text(multi_band(1) * F),
                advice);
}

constexpr const char* raise_cutoff = "Increase cut off frequency or decrease multi-band frequencies and try again.";
constexpr const char* lower_cutoff = "Decrease cut off frequency or increase multi-band frequencies and try again.";

bool high_band_cutoff_equal(notice& out)
{
    if (!hipasN || !nearly_equal(multi_band(1), c_1, 1e-4)) return false;
    return cutoff_notice(out, "High Pass Cutoff Frequency of ",
                         " is equal to the highest Multi-Band Frequency of ", raise_cutoff);
}

bool high_band_cutoff_below(notice& out)
{
    if (!hipasN || !(multi_band(1) > c_1)) return false;
    return cutoff_notice(out, "High Pass Cutoff Frequency of ",
                         " is less than the highest Multi-Band Frequency of ", raise_cutoff);
}

bool low_band_cutoff_equal(notice& out)
{
    if (!lopasN || !nearly_equal(multi_band(1), c_1, 1e-4)) return false;
    return cutoff_notice(out, "Low Pass Cutoff Frequency of ",
                         " is equal to the lowest Multi-Band Frequency of ", lower_cutoff);
}

bool low_band_cutoff_above(notice& out)
{
    if (!lopasN || !(multi_band(1) < c_1)) return false;
    return cutoff_notice(out, "Low Pass Cutoff Frequency of ",
                         " is greater than the lowest Multi-Band Frequency of ", lower_cutoff);
}

bool too_many_zeros(notice& out)
{
    const bool asymmetric_band =
        is_checked_and_visible(main_controls.Asymmetric) && (bpass || diplex || diplex2);
    if (asymmetric_band || norderhi != 0 || (itype != 2 && itype != 3) || splane_drag) return false;
    // An order below 1 is the order rules' fault, not the zeros' (order -3 without a zero
    // would otherwise have "too many").
    if (norder < 1) return false;
    // A zero off the axes brings four roots, a zero on an axis two.
    int count = 0;
    for (int k = 1; k <= zerosor(); ++k)
        count += zerosco(k) != c_0 && zeroscoim(k) != c_0 ? 4 : 2;
    if (count <= norder) return false;
    return fail(out, error_title, "Too Many Zeros", "Remove some zeros and try again.");
}

// The factor lets equal widths pass where the notice says "Greater Than or Equal to".
constexpr long double equal_width_margin = 0.99999999;

bool diplexer2_outer_width(notice& out)
{
    if (!diplex2) return false;
    const long double inner = static_cast<long double>(bw2) - bw1;
    if (!(outer_band_width <= equal_width_margin * inner)) return false;
    if (control_item_index(main_controls.DipType) == 1)
        return fail(out, error_title, "Outer Band Width Must Be Greater Than or Equal to",
                    "The Inner Band Width for Diplex 2");
    return fail(out, error_title, "Stop Band Width Must Be Greater Than or Equal to",
                "The Pass Band Width for Diplex 2");
}

bool diplexer1_outer_width(notice& out)
{
    if (!diplex || control_item_index(main_controls.DipType) != 1 || !(outer_band_width <= bw)) return false;
    return fail(out, error_title, "Outer Band Width Must Be Greater Than", "The Inner Band Width for Diplex 1");
}

bool diplexer1_inner_width(notice& out)
{
    if (!diplex || control_item_index(main_controls.DipType) != 2) return false;
    if (!(equal_width_margin * bw1 > bw2)) return false;
    return fail(out, error_title, "Inner Band Width Must Be Greater Than or Equal to Zero");
}

bool diplexer2_inner_width(notice& out)
{
    if (!diplex2 || control_item_index(main_controls.DipType) != 2 || !(bw2 <= bw1)) return false;
    return fail(out, error_title, "Inner Band Width Must Be Greater Than Zero");
}

// ---- 6 to 12: implementation, sampling, minimum order, alpha, line lengths, rate, ripple -------

bool distributed_type(notice& out)
{
    // A distributed design shows this in place of "Raised Cos" and "Delay".
    if (!implementation.transline || selected_text(main_controls.FilType) != "*********") return false;
    return fail(out, error_title, itype == 10 ? "Raised Cosine Filters" : "Delay Filters",
                "Not Available in Distributed Filters");
}

bool sampled_design() { return implementation.digital || implementation.switchcap; }

// Half the sample (or switch) rate in rad/s.
long double half_rate() { return pi / static_cast<long double>(sample_interval); }

constexpr long double prewarp_margin = 1.01;

bool prewarp_rate(notice& out)
{
    if (sample_interval == 0 || !sampled_design() || !prewarp || quiet_checks) return false;
    if (lopas || hipas) {
        if (!(prewarp_margin * cutfr >= half_rate())) return false;
        return fail(out, error_title, "Prewarping Requires a Sample Rate",
                    "Greater Than Twice The Pass Band Frequency");
    }
    if (bpass || bstop) {
        if (!(half_rate() <= prewarp_margin * maxd(bw1, bw2))) return false;
        return fail(out, error_title, "Prewarping Requires a Sample Rate",
                    "Greater Than Twice The Upper Corner Frequency");
    }
    return false;
}

bool minimum_order(notice& out)
{
    if (!implementation.passive && !implementation.transline) return false;
    const bool low_order = norder <= 0 && !fir_mode;
    const bool high_side = visible(main_controls.OrderHi) && atol_of(main_controls.OrderHi) <= 0;
    if (!low_order && !high_side) return false;
    return fail(out, error_title, "Minimum Order is 1");
}

bool raised_cosine_alpha(notice& out)
{
    if (!fir_mode || (ftype != 9 && ftype != 10)) return false;
    if (!(alpcos > 1 || alpcos <= 0)) return false;
    return fail(out, error_title, "Alpha Must Be Greater then 0", "and Less than or Equal to 1.");
}

// A line-length frequency must lie above the reference by more than one part in ten million.
constexpr long double line_length_margin = 1.0000001;

bool line_length(notice& out)
{
    if (!implementation.transline || !visible(main_controls.ETnull)) return false;
    const int dip_type = control_item_index(main_controls.DipType);
    if (diplex2 || (diplex && (dip_type == 1 || dip_type == 2))) {
        if (!(Tnull <= line_length_margin * outer_upper_edge)) return false;
        return fail(out, error_title, "1/2 Length Frequency Must Be Greater Than",
                    "The Upper Band Edge Frequency of " + frequency_text(outer_upper_edge));
    }
    if (lopas || hipas) {
        if (!(Tnull <= line_length_margin * cutfr)) return false;
        return fail(out, error_title, "1/4 Length Frequency Must Be Greater Than",
                    "The Pass Band Frequency of " + frequency_text(cutfr));
    }
    // Band pass, band stop, "Diplexer 1" with "LO/HI/MID", N-plexer and the multi-band classes:
    // their line realisations bring their own upper band edge, which the synthesis checks, so
    // no half-length test is made here (our choice).
    return false;
}

// The highest band frequency of a sampled design, rad/s: the top multi-band frequency, the
// upper edge of a band, or the cut-off.
long double highest_band_frequency()
{
    if (lopasN || bpassN || bstopN) return multi_band(multi_band_top()) * static_cast<long double>(cutfr);
    if (bpass || bstop || diplex || diplex2) return maxd(maxd(bw1, bw2), cutfr);
    return cutfr;
}

// Sampled designs whose rate the user types: not an FIR delay filter, not the FIR forms whose
// rate follows from the cut-off and the taps, not a custom z-domain design.
bool typed_rate_design()
{
    if (!sampled_design()) return false;
    if (fir_mode && ftype >= 13) return false;
    if (itype == 7 && custom_z_definition(main_controls.CusDef) && !fir_mode) return false;
    return true;
}

// "Sample Rate Must Be" (or "Switch Rate ...") / "Greater Than Twice the ..." frequency the rate
// is held against: the top multi-band frequency, the upper band of "High/Band", the pass band of
// a low or high pass, else `band_line`.
bool rate_below_twice(notice& out, const char* band_line)
{
    const bool upper_multi_band = lopasN || bpassN || bstopN;
    const char* line1 = implementation.switchcap ? "Switch Rate Must Be" : "Sample Rate Must Be";
    const char* line2 = upper_multi_band ? "Greater Than Twice the Upper Multi-Band Frequency"
                        : hipasN         ? "Greater Than Twice the Upper Pass Band Frequency"
                        : lopas || hipas ? "Greater Than Twice the Pass Band Frequency"
                                         : band_line;
    return fail(out, error_title, line1, line2);
}

bool sample_rate(notice& out)
{
    if (!sampled_design() || !prewarp || quiet_checks) return false;
    if (fir_mode && ftype == 14) return false;  // an FIR delay filter
    const bool upper_multi_band = lopasN || bpassN || bstopN;
    const long double F = cutfr;
    const long double H = upper_multi_band ? multi_band(multi_band_top()) * F : F;
    if (!(H * static_cast<long double>(sample_interval) / pi >= c_1)) return false;
    return rate_below_twice(out, "Greater Than Twice the Center Frequency");
}

// Without prewarping the rate must still lie above twice the highest band frequency: a band
// edge at or above half the rate is aliased (impulse and step invariance, matched z) or folded
// below it (the bilinear transform), so the design would not have the edges that were typed.
bool unwarped_sample_rate(notice& out)
{
    if (prewarp || quiet_checks || !typed_rate_design() || !(sample_interval > 0)) return false;
    if (!(highest_band_frequency() * static_cast<long double>(sample_interval) / pi >= c_1)) return false;
    return rate_below_twice(out, "Greater Than Twice the Upper Corner Frequency");
}

// The most a sample or switch rate may exceed the highest band frequency. Far above it the poles
// and zeros of the design crowd at z = 1 and the coefficients keep no digits of the design, and
// the capacitor ratios of a switched-capacitor filter grow with the rate: the start-up rate of
// 10 GHz kept for a 10 kHz design gives that without a word.
constexpr long double highest_rate_ratio = 10000;

bool sample_rate_too_high(notice& out)
{
    // A sample interval of 0 is a rate beyond every finite one ("1e999" typed): far too high,
    // not zero.
    if (!typed_rate_design() || !(sample_interval >= 0)) return false;
    const long double highest = highest_accepted_rate();
    const long double rate = c_1 / static_cast<long double>(sample_interval);
    // A rate of exactly the limit passes, whatever the rounding of the band in rad/s.
    if (!(highest > 0) || !(rate > highest * (c_1 + 1e-9L))) return false;
    const bool band = bpass || bstop || diplex || diplex2;
    return fail(out, error_title, implementation.switchcap ? "Switch Rate Must Be Less Than" : "Sample Rate Must Be Less Than",
                band ? "10000 Times the Upper Corner Frequency" : "10000 Times the Pass Band Frequency");
}

bool ripple_limit(notice& out)
{
    if (!visible(main_controls.Ripple) || !(absl(dbrip) > 100)) return false;
    return fail(out, error_title, "Ripple Must Be Less Than 100 dB");
}

// ---- 13 to 21: zeros, orders, taps, ripple period, equalisers, stop-band notices, terminations -

bool zero_in_pass_band(notice& out)
{
    if (norderhi == 0 || zerosor() == 0 || (itypes != 2 && itypes != 3) || diplex || diplex2)
        return false;
    const long double F = cutfr;
    for (int k = 1; k <= zerosor(); ++k) {
        if (zeroscoim(k) != c_0 || zerosco(k) < c_0) continue;
        const long double w = zerosco(k) * F;
        if (bw1 <= w && w <= bw2)
            return fail(out, error_title, "One Or More Stop Band Zeros", "Is In The Pass Band");
    }
    return false;
}

bool complex_zero_order(notice& out)
{
    if (norder >= 4 || norderhi != 0 || zerosor() == 0 || !(lopas || hipas) || (itype != 2 && itype != 3))
        return false;
    for (int k = 1; k <= zerosor(); ++k)
        if (zeroscoim(k) != c_0 && zerosco(k) != c_0)
            return fail(out, "Error", "Minimum Order for Complex Zeros is 4",
                        "Select an Order of 4 or Greater and Try Again.");
    return false;
}

bool odd_order_sum(notice& out)
{
    if (norderhi == 0 || itype < 4 || diplex || diplex2) return false;
    if ((static_cast<long>(norder) + norderhi) % 2 == 0) return false;
    const char* line1 = "The Sum of High and Low Orders Must be even";
    switch (itype) {
    case 4: return fail(out, error_title, line1, "For Chebyshev II Asymmetric Filters");
    case 5: return fail(out, error_title, line1, "For Hourglass Asymmetric Filters");
    case 6: return fail(out, error_title, line1, "For Elliptic Asymmetric Filters");
    default: return fail(out, error_title, line1);
    }
}

bool fir_taps_low_high(notice& out)
{
    if (!fir_mode || !(lopas || hipas) || norder > 0) return false;
    return fail(out, error_title, "Minimum number of FIR taps is 2");
}

// The upper limit is tested while the edit is shown, the lower one on its text in any case.
bool ripple_period_outside(const TEdit* edit)
{
    const double period = atof_of(edit);
    return (visible(edit) && period > 2.8) || period < 0;
}

bool ripple_period(notice& out)
{
    if (!ripple_period_outside(main_controls.Ndel)) return false;
    return fail(out, error_title, "Ripple Period Must Be", "Between 0. and 2.8 Inclusive");
}

bool ripple_period2(notice& out)
{
    if (!ripple_period_outside(main_controls.Ndel2)) return false;
    return fail(out, error_title, "Ripple Period Must Be", "Between 0. and 2.8 Inclusive");
}

bool equalizer_order(notice& out)
{
    if (!visible(main_controls.Nequ) || atol_of(main_controls.Nequ) <= 20) return false;
    return fail(out, error_title, "Maximum Order of", "Delay Equalizers is 20");
}

bool fir_taps_band(notice& out)
{
    if (!fir_mode || !(bpass || bstop) || norder > 1) return false;
    return fail(out, error_title, "Minimum number of",
                bpass ? "band pass FIR taps is 3" : "band stop FIR taps is 3");
}

bool stop_band_type() { return itype >= 4 && itype <= 6; }

bool first_order_stop_band(notice& out)
{
    if (!stop_band_type() || norder != 1 || norderhi != 0 || !ldb || fir_mode) return false;
    return fail(out, "NOTICE!", "First Order Stop Band Filters", "Do not Have Stop Bands");
}

bool even_order_mod_stop_band(notice& out)
{
    if (!stop_band_type() || norder != 2 || !ldb || !evenor || fir_mode) return false;
    return fail(out, "NOTICE!", "Even Order Modified Second Order Stop Band Filters", "Do not Have Stop Bands");
}

constexpr const char* both_terminations_zero = "Load and Source Resistance Cannot Both be 0 or Infinite";

// An ideal source (0) into a short (0) or an open end past any resistance ("1e400"; "Inf"
// reads as 0): no ladder is terminated by it.
bool no_terminating_end(long double source, long double load)
{
    return source == c_0 && (load == c_0 || !(std::fabs(load) <= static_cast<long double>(DBL_MAX)));
}

bool lumped_terminations(notice& out)
{
    if (!implementation.passive) return false;
    if (!no_terminating_end(parse_value_of(main_controls.GenResistor), parse_value_of(main_controls.LoadResistor)))
        return false;
    return fail(out, error_title, both_terminations_zero);
}

// ---- 21 to 26: terminations, attenuation floor, FIR band widths, minimum orders, size limits ----

bool distributed_terminations(notice& out)
{
    if (!implementation.transline) return false;
    if (!no_terminating_end(parse_value_of(main_controls.ETRg), parse_value_of(main_controls.ETRl))) return false;
    return fail(out, error_title, both_terminations_zero);
}

bool negative_load(notice& out)
{
    if (!implementation.passive || !(rlvalue < 0)) return false;
    return fail(out, error_title, "Load Resistance Cannot be Less Than 0.");
}

bool negative_source(notice& out)
{
    if (!implementation.passive || !(rgvalue < 0)) return false;
    return fail(out, error_title, "Source Resistance Cannot be Less Than 0.");
}

bool attenuation_floor(notice& out)
{
    const bool applies = (!fir_mode && ldb) || (fir_mode && ftype == 7);
    if (!applies || !(stopdb > 500)) return false;
    return fail(out, error_title, "Stop Band Attenuation Cannot be < -500 dB");
}

bool fir_band() { return (bpass || bstop) && fir_mode; }

bool fir_band_too_wide(notice& out)
{
    if (!fir_band() || !(static_cast<long double>(bw) > 100000.0L * cutfr)) return false;
    return fail(out, "Error!", "Bandwidth may not exceed", "1.e5 times the Center Frequency");
}

bool fir_band_too_narrow(notice& out)
{
    if (!fir_band() || !(static_cast<long double>(bw) <= static_cast<long double>(1e-5) * cutfr)) return false;
    return fail(out, "Error!", "Bandwidth may not be less than", "1.e-5 times the Center Frequency");
}

bool gaussian_order(notice& out)
{
    if (itype != 0 || norder >= 1 || fir_mode) return false;
    return fail(out, error_title, "Gaussian Filter Minimum Order Is 1.");
}

bool bessel_order(notice& out)
{
    if (itype != 1 || norder >= 1 || fir_mode) return false;
    return fail(out, error_title, "Bessel Filter Minimum Order Is 1.");
}

// The order sum and size limits do not hold for the Custom type.
bool custom_type() { return itype == 7; }

bool asymmetric_order_sum(notice& out)
{
    if (custom_type() || fir_mode || norderhi == 0 || is_checked_and_visible(main_controls.ZigZag) || diplex ||
        diplex2)
        return false;
    if (static_cast<long>(norder) + norderhi <= 20) return false;
    return fail(out, error_title, "Maximum Sum of the Low Order and High Order",
                "of Asymmetric Band Pass Filters is 20.");
}

}  // namespace

long double highest_accepted_rate() { return highest_rate_ratio * highest_band_frequency() / two_pi; }

std::string analog_order_limit_line()
{
    return "Maximum Allowable Order for Analog and IIR Filters is " + std::to_string(largest_analog_order);
}

namespace {

bool size_limit(notice& out)
{
    if (custom_type()) return false;
    // The limit follows the selected "Implementation" item, the message the implementation
    // flags; both normally agree.
    const std::string chosen = selected_text(main_controls.FilImp);
    const int limit = chosen == "Digital" && fir_mode ? 10000 : chosen == "SwCap" && fir_mode ? 200 : largest_analog_order;
    if (norder <= limit) return false;
    if (implementation.digital && fir_mode)
        return fail(out, error_title,
                    "Maximum Allowable Taps for Digital FIR Filters is " + std::to_string(limit + 1));
    if (implementation.switchcap && fir_mode)
        return fail(out, error_title,
                    "Maximum Allowable Taps for Switched Cap FIR Filters is " + std::to_string(limit + 1));
    return fail(out, error_title, analog_order_limit_line());
}

bool fir_approximation_taps(notice& out)
{
    if (custom_type() || !implementation.digital || digital_transform != 4) return false;
    const long taps = atol_of(main_controls.FIRtaps);
    if (taps < fir_approximation_tap_minimum)
        return fail(out, error_title,
                    "Minimum Allowable Taps for FIR Approximation Filters is " +
                        std::to_string(fir_approximation_tap_minimum));
    if (taps <= fir_approximation_tap_limit) return false;
    return fail(out, error_title,
                "Maximum Allowable Taps for FIR Approximation Filters is " +
                    std::to_string(fir_approximation_tap_limit));
}

// ---- 27 and 28: stop band against pass band, pass-band quantities --------------------------------

bool remez_fir() { return fir_mode && ftype == 8; }

// The lines of a ratio notice when the stop band was given as a frequency (or width) for the
// four plain classes, in the order low pass, high pass, band pass, band stop; nullptr for any
// other class.
struct ratio_lines {
    const char* line1;
    const char* line2;
};

const ratio_lines* class_lines(const std::array<ratio_lines, 4>& lines)
{
    if (!lfreq) return nullptr;
    if (lopas) return &lines[0];
    if (hipas) return &lines[1];
    if (bpass) return &lines[2];
    if (bstop) return &lines[3];
    return nullptr;
}

constexpr std::array<ratio_lines, 4> ratio_too_small_lines{{
    {"Stop band frequency is less than pass band frequency",
     "For a low pass filter, the stop band frequency must be greater than the pass band"},
    {"Stop band frequency is greater than pass band frequency",
     "For a hi pass filter, the stop band frequency must be less than the pass band"},
    {"Stop band width is less Than pass band width",
     "For a band pass filter, the stop band width must be greater than the pass band"},
    {"Stop band width is greater than pass band width",
     "For a band stop filter, the stop band width must be less than the pass band"},
}};

// The rule below refuses a ratio of 50 or more; these lines name that limit.
constexpr std::array<ratio_lines, 4> ratio_too_large_lines{{
    {"Stop band frequency is too large",
     "For a low pass filter, the stop band frequency must be less than fifty times the pass band"},
    {"Stop band frequency is too small",
     "For a hi pass filter, the stop band frequency must be greater than one fiftieth of pass band"},
    {"Stop band width is too large",
     "For a band pass filter, the stop band width must be less than fifty times the pass band"},
    {"Stop band width is too small",
     "For a band stop filter, the stop band width must be greater than one fiftieth of the pass band"},
}};

// A stop band given as a frequency on a class without its own lines (a diplexer, say) gets the
// lines of a directly entered ratio (our choice).
bool stop_band_not_beyond(notice& out)
{
    const bool applies = (!fir_mode && stop_band_type() && !ldb) || remez_fir();
    if (!applies || !(stop_ratio <= c_1)) return false;
    if (const ratio_lines* lines = class_lines(ratio_too_small_lines))
        return fail(out, error_title, lines->line1, lines->line2);
    return fail(out, error_title, stop_ratio < c_1 ? "Stop Band Ratio is Less Than 1.0" : "Stop Band Ratio is 1.0",
                "All Filters Must Have a Stop Band Ratio Greater Than 1.0");
}

bool stop_band_too_far(notice& out)
{
    const bool applies = (stop_band_type() && !ldb && stcut && !fir_mode) || remez_fir();
    if (!applies || !(stop_ratio >= 50)) return false;
    if (const ratio_lines* lines = class_lines(ratio_too_large_lines))
        return fail(out, error_title, lines->line1, lines->line2);
    return fail(out, error_title, "Stop band ratio is greater than 50",
                "All filters must have a stop band ratio less than 50.");
}

bool passband_attenuation(notice& out)
{
    if (stcut || dbcut != 0 || fir_mode) return false;
    return fail(out, error_title, "Passband Attenuation Cannot be Zero");
}

bool pass_frequency(notice& out)
{
    if (!pass_frequency_entered || !(cutfr <= 0)) return false;
    const bool zero = cutfr == 0;
    if (!quiet_checks && (bpass || bstop))
        return fail(out, error_title,
                    zero ? "Passband Frequency Cannot be Zero" : "Passband Frequency Cannot be Negative");
    // Kept as the program has it, although one class flag at a time is ever set, so that this
    // branch is never taken.
    if (lopas && hipas)
        return fail(out, error_title, zero ? "Center Frequency Cannot be Zero" : "Center Frequency Cannot be Negative");
    return fail(out, error_title, "Passband Frequency Must be Greater Than Zero");
}

bool band_width(notice& out)
{
    if (!band_width_entered || !(bw <= 0) || !(bpass || bstop)) return false;
    return fail(out, error_title, bw == 0 ? "Bandwidth Cannot be Zero" : "Bandwidth Cannot be Negative");
}

bool corner_frequencies(notice& out)
{
    if (!lower_band_edge_entered || !upper_band_edge_entered) return false;
    if (!(bw1 <= 0 || bw2 <= 0) || !(bpass || bstop || diplex)) return false;
    return fail(out, error_title,
                bw1 == 0 || bw2 == 0 ? "Corner Frequency Cannot be Zero" : "Corner Frequency Cannot be Negative");
}

// ---- the table ------------------------------------------------------------------------------

constexpr spec_rule rules[] = {
    {"typed_entries", 1, false, typed_entries},
    {"non_finite_entry", 1, false, non_finite_entry},
    {"frequency_out_of_range", 1, false, frequency_out_of_range},
    {"class_placeholder", 1, false, class_placeholder},
    {"multi_band_missing", 2, false, multi_band_missing},
    {"multi_band_repeated", 2, false, multi_band_repeated},
    {"high_band_cutoff_equal", 3, false, high_band_cutoff_equal},
    {"high_band_cutoff_below", 3, false, high_band_cutoff_below},
    {"low_band_cutoff_equal", 3, false, low_band_cutoff_equal},
    {"low_band_cutoff_above", 3, false, low_band_cutoff_above},
    {"too_many_zeros", 4, false, too_many_zeros},
    {"diplexer2_outer_width", 5, false, diplexer2_outer_width},
    {"diplexer1_outer_width", 5, false, diplexer1_outer_width},
    {"diplexer1_inner_width", 5, false, diplexer1_inner_width},
    {"diplexer2_inner_width", 5, false, diplexer2_inner_width},
    {"distributed_type", 6, false, distributed_type},
    {"prewarp_rate", 7, false, prewarp_rate},
    {"minimum_order", 8, false, minimum_order},
    {"raised_cosine_alpha", 9, false, raised_cosine_alpha},
    {"line_length", 10, false, line_length},
    {"sample_rate", 11, false, sample_rate},
    {"unwarped_sample_rate", 11, false, unwarped_sample_rate},
    {"sample_rate_too_high", 11, false, sample_rate_too_high},
    {"ripple_limit", 12, false, ripple_limit},
    {"zero_in_pass_band", 13, false, zero_in_pass_band},
    {"complex_zero_order", 14, false, complex_zero_order},
    {"odd_order_sum", 15, false, odd_order_sum},
    {"fir_taps_low_high", 16, false, fir_taps_low_high},
    {"ripple_period", 17, false, ripple_period},
    {"ripple_period2", 17, false, ripple_period2},
    {"equalizer_order", 18, false, equalizer_order},
    {"fir_taps_band", 19, false, fir_taps_band},
    {"first_order_stop_band", 20, true, first_order_stop_band},
    {"even_order_mod_stop_band", 20, true, even_order_mod_stop_band},
    {"lumped_terminations", 21, false, lumped_terminations},
    {"distributed_terminations", 21, false, distributed_terminations},
    {"negative_load", 21, false, negative_load},
    {"negative_source", 21, false, negative_source},
    {"attenuation_floor", 22, false, attenuation_floor},
    {"fir_band_too_wide", 23, false, fir_band_too_wide},
    {"fir_band_too_narrow", 23, false, fir_band_too_narrow},
    {"gaussian_order", 24, false, gaussian_order},
    {"bessel_order", 24, false, bessel_order},
    {"asymmetric_order_sum", 25, false, asymmetric_order_sum},
    {"size_limit", 26, false, size_limit},
    {"fir_approximation_taps", 26, false, fir_approximation_taps},
    {"stop_band_not_beyond", 27, false, stop_band_not_beyond},
    {"stop_band_too_far", 27, false, stop_band_too_far},
    {"passband_attenuation", 28, false, passband_attenuation},
    {"pass_frequency", 28, false, pass_frequency},
    {"band_width", 28, false, band_width},
    {"corner_frequencies", 28, false, corner_frequencies},
};

void show(const notice& n)
{
    if (n.has_line2)
        show_notice(n.title, n.line1, n.line2);
    else
        show_notice(n.title, n.line1);
}

}  // namespace

std::span<const spec_rule> specification_rules() { return rules; }

namespace {

struct rule_refusal {
    const spec_rule* rule = nullptr;
    std::optional<notice> shown;
};

rule_refusal& last_rule_refusal() {
    static rule_refusal last;
    return last;
}

bool same_notice(const notice& a, const notice& b) {
    return a.title == b.title && a.line1 == b.line1 && a.line2 == b.line2;
}

}  // namespace

const std::optional<notice>& shown_rule_refusal() { return last_rule_refusal().shown; }

bool shown_rule_refusal_holds() {
    const rule_refusal& last = last_rule_refusal();
    if (last.rule == nullptr || !last.shown) return false;
    notice now;
    return last.rule->test(now) && same_notice(now, *last.shown);
}

void forget_shown_rule_refusal() { last_rule_refusal() = rule_refusal{}; }

bool check_specification()
{
    if (design_busy) return notice_shown != 0;
    if (spec_checked) {
        // Within a pass the rules have been tested; the typed entries, though, may have changed
        // since (with real-time updates a command runs in the pass of the last display refresh),
        // and a design is never built from a value the field no longer shows.
        if (notice_shown == 0 && typed_entries_refused()) return true;
        return notice_shown != 0;
    }
    spec_checked = true;
    notice n;
    for (const spec_rule& rule : rules) {
        if (!rule.test(n)) continue;
        if (rule.informs) {
            // The notice box marks every notice it shows; an informing notice is no failure,
            // so the later calls of the pass must not stop their designs because of it.
            {
                const byte_guard keep(notice_shown);
                show(n);
            }
            continue;
        }
        last_rule_refusal() = rule_refusal{&rule, n};
        show(n);
        // The refusal holds for the rest of the pass whatever shows the notice: the later
        // checks of the pass answer from this byte, and the synthesis stops on it without a
        // notice of its own. The notice box sets it as it opens; a notice that reaches the
        // user another way (or one the box merges into an open one) must stop the pass too.
        notice_shown = 1;
        return true;
    }
    return false;
}

std::string frequency_text(long double w, bool hertz)
{
    if (hertz) return format_value(w / two_pi, 4, false, "Hz");
    return format_value(w, 4, false, "R/S");
}

std::string frequency_text(long double w) { return frequency_text(w, lhz != 0); }

std::string even_order_filters_line(bool distributed, bool passive, bool matching)
{
    const std::string equal = " with equal or nearly equal load and source resistances";
    if (distributed) return "for Distributed filters" + equal;
    if (passive) return "for passive filters" + equal + (matching ? " or for matched impedances" : "");
    return "for Leap Frog active filters" + equal;
}
