// The rule stage of the passive "Synthesize Filter" command: the stop-band zero rules, the
// preparation of the synthesis, the first-element and zig-zag rules.
#include "synth/passive_rules.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "approx/main_window_controls.h"
#include "approx/spec_checks.h"
#include "approx/transfer_drivers.h"
#include "circuit/circuit.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/nearly_equal.h"
#include "platform/controls_reading.h"
#include "synth/synthesis_controls.h"

namespace {

constexpr const char* reposition = "Reposition Zeros or Select Auto Sequence and Try Again.";
constexpr const char* remove_complex = "Remove Complex Zeros and Try Again.";

bool refuse(notice& out, std::string title, std::string line1, std::string line2)
{
    out = notice{std::move(title), std::move(line1), std::move(line2), true};
    return true;
}

bool refuse_one_line(notice& out, std::string title, std::string line1)
{
    out = notice{std::move(title), std::move(line1), std::string(), false};
    return true;
}

// The text with its one "%d" replaced by the number in decimal.
std::string with_number(std::string text, int value)
{
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
    return text;
}

// The load is the design's open load (0, or 1e12 times the source and up).
bool open_load(const passive_rule_input& in)
{
    return calvera::loads::taken_as_open_load(in.rg, in.rl);
}

// A doubly terminated design for the order demand: a source, and a load that is not the open load.
bool doubly_terminated(const passive_rule_input& in)
{
    return in.rg > 0 && !open_load(in);
}

bool minimum_position_refused(int iseqmin, notice& out)
{
    return iseqmin < 3 && refuse(out, "Error", "Minimum Complex Zero Position is 3 for this Filter", reposition);
}

bool maximum_position_refused(int iseqmax, int limit, notice& out)
{
    return iseqmax > limit &&
           refuse(out, "Error", with_number("Maximum Complex Zero Position is %d  for this Filter", limit), reposition);
}

// Unequal orders of a two-sided band pass outside High/Low mode: the junction of the two parts,
// then the complex zeros each part may carry and their positions.
bool unequal_orders_refused(const passive_rule_input& in, const zero_tally& t, notice& out)
{
    const int order_min = std::min(in.norder, in.norderhi);
    const int order_diff = in.norder + in.norderhi - 2 * order_min;
    int complex_side = 0;
    int complex_band = 0;
    for (int i = 1; i <= in.entries(); ++i) {
        const int p = in.position[i];
        if (in.complex_entry(i)) ++(p <= order_diff ? complex_side : complex_band);
        if (p >= order_diff && p <= order_diff + 2)
            return refuse(out, "Error", with_number("Complex Zero Position %d Not Realizabel for This Filter", p),
                          "Reposition Zero or Remove Zero and Try Again.");
    }
    if (complex_side > 1)
        return refuse(out, "Error", "Only One Complex Zero Permitted in the Low or High Pass Part of the Filter",
                      "Relocate Zero to the Band Pass Part or Remove Zero and Try Again.");
    if ((order_min - 1) / 2 < complex_band)
        return refuse(out, "Error", "Too Many Complex Zeors in th Pass Band Part of the Filter",
                      "Relocate Zero to the Low or High Pass Part or Remove Zero and Try Again.");
    return minimum_position_refused(t.iseqmin, out) ||
           maximum_position_refused(t.iseqmax, in.norder + in.norderhi - 2, out);
}

}  // namespace

zero_tally classify_zeros(const passive_rule_input& in)
{
    zero_tally t;
    for (int i = 1; i <= in.entries(); ++i) {
        if (in.complex_entry(i)) {
            ++t.ncomplex;
            if (in.position[i] > 0) {
                t.iseqmin = std::min(t.iseqmin, in.position[i]);
                t.iseqmax = std::max(t.iseqmax, in.position[i]);
            }
        } else if (in.zero_re[i] < 0) {
            ++t.nreal;
        } else {
            ++t.nimag;
        }
    }
    return t;
}

bool too_many_zeros_refused(const passive_rule_input& in, notice& out)
{
    return in.zero_count > passive_zero_capacity &&
           refuse(out, "Error!", "Too Many Transmission Zeros", "At Most 20 Can be Synthesized");
}

bool panel_zeros_refused(const passive_rule_input& in, notice& out)
{
    if (!in.vanter_panel) return false;
    for (int i = 1; i <= in.entries(); ++i)
        if (in.zero_im[i] != 0 || in.zero_re[i] < 0)
            return refuse(out, "Error!", "At least one of your Stop Band Zeros is not a positive real number",
                          "Vanter support positive real numbers only");
    return false;
}

bool zero_kinds_refused(const passive_rule_input& in, const zero_tally& t, notice& out)
{
    // The distributed rule is tested after each entry in turn; it fires at the first real or
    // complex entry, whatever follows, so the counts of the whole list decide alike.
    if (in.line_synthesis && (t.nreal > 0 || t.ncomplex > 0))
        return refuse_one_line(out, "Error", "Complex Zeros are not Supported in Distributed Filters");
    if (t.nreal > 0 && (in.bpass || in.bstop))
        return refuse(out, "Error", "Real Off-Axis Zeros Not Supported in Band Pass or Band Stop Mode",
                      "Remove Real Zero and Try Again.");
    return false;
}

bool zero_positions_refused(const passive_rule_input& in, notice& out)
{
    if (in.auto_sequence.on()) return false;
    const int total = in.norder + (in.asymmetric.on() ? in.norderhi : 0);
    const bool open = open_load(in);
    for (int i = 1; i <= in.entries(); ++i) {
        const int p = in.position[i];
        if (p >= total && !open)
            return refuse(out, "Error", "One or more of your zeros is sequenced too high",
                          "Go back and insure all manual zero locatins are less than the filter order");
        if (p > total && open)
            return refuse(out, "Error", "One or more of your zeros is sequenced too high",
                          "Go back and insure all manual zero locatins are less than or equal to the filter order");
        if (p <= 1 && in.rg != 0)
            return refuse(out, "Error", "One or more of your zeros is sequenced too low",
                          "Go back and insure all manual zero locatins are greater than 1");
        if (p <= 0 && in.rg == 0)
            return refuse(out, "Error", "One or more of your zeros is sequenced too low",
                          "Go back and insure all manual zero locatins are greater than 0");
    }
    return false;
}

bool complex_kinds_refused(const passive_rule_input& in, const zero_tally& t, bool& single_order, notice& out)
{
    single_order = false;
    const bool symmetric = !in.asymmetric.on();
    const bool chebyshev_band = in.bpass && in.itype == 3;
    if (t.ncomplex >= 1 && symmetric) {
        if (chebyshev_band && static_cast<long double>(in.band_width) / static_cast<long double>(in.centre) >
                                  static_cast<long double>(0.99))
            return refuse(out, "Error",
                          "Complex Zeros are not Supported in Medium or Wide Band Symmetrical Chebyshev Band Pass",
                          "Try Asymmetrical Band Pass Filters");
        if (chebyshev_band && in.norder % 2 != 0)
            return refuse(out, "Error", "Complex Zeros are not Supported in Odd Order Symmetrical Chebyshev Band Pass",
                          "Try an Even Order, and Check \"Even Order Mod\", or Select Asymmetric Filters");
        if (chebyshev_band && !nearly_equal_double(in.rg, in.rl, 1e-5) && in.match_z.shown && !in.match_z.checked)
            return refuse(out, "Error",
                          "Complex Zeros in Unequally Terminated Even Order Chebyshev Band Pass Filters Require "
                          "Impedance Matching",
                          "Use Norton Transformations on an Equally Terminated Filter or Check \"Match Impedance\"");
        if (in.bstop)
            return refuse(out, "Error", "Complex Zeros are not Supported in Band Stop Filter", remove_complex);
        if ((in.diplex && in.dip_type != 0) || in.diplex2)
            return refuse(out, "Error", "Complex Zeros are not Supported in Diplexer Band Pass or Band Stop Legs",
                          remove_complex);
        if (in.bpass && in.itype == 2)
            return refuse(out, "Error", "Complex Zeros are not Supported in Butterworth Symmetrical Band Pass",
                          "Remove Complex Zeros, Select Asymmetric, or Select Chebyshev I; and Try Again.");
    } else if (t.ncomplex >= 1) {
        if (in.diplex && in.dip_type != 0)
            return refuse(out, "Error", "Complex Zeros are not Supported in Band Pass Diplexers", remove_complex);
        if (in.diplex2 && in.dip_type == 0)
            return refuse(out, "Error", "Complex Zeros are not Supported in Band Pass/Stop Diplexers", remove_complex);
        if (in.diplex2)
            return refuse(out, "Error", "Complex Zeros are not Supported in Triplexers", remove_complex);
    }
    if ((in.bpass && in.norderhi != 0) || in.bstop || t.ncomplex == 0 || in.plane_update) return false;
    single_order = true;
    if (in.norder < 5 && in.norderhi == 0 && (in.lopas || in.hipas || in.bpass))
        return refuse(out, "Error", "Minimum Order for Complex Zeros is 5",
                      "Select an Order of 5 or Greater and Try Again.");
    if (4 * t.ncomplex + 1 > in.norder)
        return refuse(out, "Error", "Too Many Complex Zeros", "Increase Order or Reduce Number of Complex Zeros");
    const int demand = 4 * t.ncomplex + 2 * (t.nreal + t.nimag) + (doubly_terminated(in) ? 1 : 0);
    if (demand > in.norder)
        return refuse(out, "Error", "Too Many Zeros", "Increase Order or Remove One or More Zeros");
    return false;
}

bool complex_positions_refused(const passive_rule_input& in, const zero_tally& t, bool single_order, notice& out)
{
    if (single_order) {
        if (t.iseqmin < 3)
            return refuse(out, "Error", "Minimum Complex Zero Position is 3", reposition);
        if (t.iseqmax > in.norder - 2)
            return refuse(out, "Error", with_number("Maximum Complex Zero Position is %d", in.norder - 2),
                          "Reposition Zeros or Select Auto Sequence  and Try Again.");
        return false;
    }
    if (!(in.bpass && t.ncomplex >= 1 && in.norderhi != 0)) return false;
    const int limit = in.norder + in.norderhi - 2;
    if (std::min(in.norder, in.norderhi) < 3)
        return refuse(out, "Error", "Complex Zeros Require At Least 3 Low Orders and 3 High Orders",
                      "Remove Complex Zero or Increase Order(s) and Try Again.");
    if (in.high_low_mode()) {
        if (t.ncomplex > 1)
            return refuse(out, "Error", "Only One Complex Zero Supported for High/Low Pass Filters",
                          "Uncheck High/Low Pass or Remove Zeros and Try Again.");
        // Unequal orders: the side of the smaller order has no band-pass part to take the zero,
        // so only the bound on the other side is tested.
        int lo = t.iseqmin;
        int hi = t.iseqmax;
        if (in.norderhi < in.norder) hi = in.norder - 3;
        if (in.norderhi > in.norder) lo = in.norder + 3;
        return minimum_position_refused(lo, out) || maximum_position_refused(hi, limit, out);
    }
    if (in.norder != in.norderhi) return unequal_orders_refused(in, t, out);
    const int most = limit / 4;
    if (t.ncomplex > most && t.nreal == 0 && t.nimag == 0)
        return refuse(out, "Error", with_number("Maximum Number of Complex Zeros is %d for this Filter", most),
                      "Remove Complex Zeros(s) or Increase Order(s) and Try Again.");
    if (4 * t.ncomplex + 2 * (t.nreal + t.nimag) > limit)
        return refuse(out, "Error", "Too Many Zeros for this Filter",
                      "Remove Zeros or Increase Filter Order(s) and Try Again.");
    return minimum_position_refused(t.iseqmin, out) || maximum_position_refused(t.iseqmax, limit, out);
}

bool zero_spacing_refused(const passive_rule_input& in, const zero_tally& t, notice& out)
{
    // "Auto Sequence" counts here when checked, shown or not.
    if (in.auto_sequence.checked) return false;
    const int n = in.entries();
    auto placed = [&](int i) { return in.position[i] >= 1; };
    // In these rules an entry is complex when its second component is not 0.
    auto complex_here = [&](int i) { return in.zero_im[i] != 0; };
    auto distance = [&](int i, int j) { return std::abs(in.position[i] - in.position[j]); };
    if (t.ncomplex >= 1) {
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (j != i && placed(i) && placed(j) && complex_here(i) && complex_here(j) && distance(i, j) < 4)
                    return refuse(out, "Error", "Complex Zeros Must Be Spaced a Minimum of 4 Apart", reposition);
        if (t.nreal + t.nimag >= 1)
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    if (j != i && placed(i) && placed(j) && complex_here(i) && distance(i, j) < 3)
                        return refuse(out, "Error",
                                      "Complex Zeros Must Be Spaced a Minimum of 3 Away From Real or Imaginary Zeros",
                                      reposition);
        return false;
    }
    if (t.nreal + t.nimag < 1) return false;
    const int order_diff = in.norder + in.norderhi - 2 * std::min(in.norder, in.norderhi);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            if (j == i || !placed(i) || !placed(j) || distance(i, j) >= 2) continue;
            if (in.norderhi == 0 || in.high_low_mode() || in.position[i] < order_diff)
                return refuse(out, "Error", "Real and Imaginary Zeros Must Be Spaced a Minimum of 2 Apart",
                              reposition);
        }
    return false;
}

bool zero_rules_refused(const passive_rule_input& in, notice& out)
{
    if (in.zero_count <= 0 || (in.itype != 2 && in.itype != 3)) return false;
    if (too_many_zeros_refused(in, out) || panel_zeros_refused(in, out)) return true;
    const zero_tally t = classify_zeros(in);
    bool single_order = false;
    return zero_kinds_refused(in, t, out) || zero_positions_refused(in, out) ||
           complex_kinds_refused(in, t, single_order, out) || complex_positions_refused(in, t, single_order, out) ||
           zero_spacing_refused(in, t, out);
}

bool first_element_refused(const passive_rule_input& in, notice& out)
{
    if (in.diplex || in.diplex2) return false;
    if (in.line_synthesis) {
        const bool chosen = in.topology >= 2 || in.stub_shunt.checked || in.stub_series.checked;
        return !chosen && refuse_one_line(out, "Error", "You Must Select a Shunt or Series First Stub");
    }
    const bool chosen = in.first_shunt.checked || in.first_series.checked;
    return !chosen && refuse_one_line(out, "Error", "You Must Select a Shunt or Series First Element");
}

bool zig_zag_order_refused(const passive_rule_input& in, notice& out)
{
    if (!in.passive || !in.zig_zag.on() || in.norder <= 13) return false;
    if (in.norder % 2 != 0) return refuse(out, "ERROR!", "Odd Order ZigZags", "Limited to 13th Order or Less");
    return in.rg != in.rl &&
           refuse(out, "ERROR!", "Even Order ZigZags With Unequal Terminations", "Limited to 12th Order or Less");
}

bool passive_rules_refused(const passive_rule_input& in, notice& out)
{
    return zero_rules_refused(in, out) || first_element_refused(in, out) || zig_zag_order_refused(in, out);
}

// ---- the rules after the zig-zag limits -----------------------------------------------------------

namespace {

// The side rules answer whether the command may go on: false once the notice is filled.
bool halt(notice& out, std::string title, std::string line1, std::string line2)
{
    refuse(out, std::move(title), std::move(line1), std::move(line2));
    return false;
}

bool halt_one_line(notice& out, std::string title, std::string line1)
{
    refuse_one_line(out, std::move(title), std::move(line1));
    return false;
}

constexpr const char* lower_band_line = "Too Many Zeros in the Lower Stop Band";
constexpr const char* upper_band_line = "Too Many Zeros in the Upper Stop Band";
constexpr const char* high_low_line = "Select High/Low Pass Mode for this Zeros Configureation.";

// An imaginary-axis zero pair: a positive first part, a second part of exactly 0.
bool axis_zero(const passive_rule_input& in, int i) { return in.zero_re[i] > 0 && in.zero_im[i] == 0; }
// A real zero pair: a negative first part, a second part of exactly 0.
bool real_zero(const passive_rule_input& in, int i) { return in.zero_re[i] < 0 && in.zero_im[i] == 0; }

// The frequency of an imaginary-axis zero: its ratio times the centre frequency, in 80 bits.
long double zero_frequency(const passive_rule_input& in, int i)
{
    return in.zero_re[i] * static_cast<long double>(in.centre);
}

// The orders and their sums and halves in 64 bits: an order typed near the int limit neither
// wraps nor passes a test it should fail.
long long half_up(long long order) { return (order + 1) / 2; }

}  // namespace

bool check_stopband_zero_rules(const passive_rule_input& in, notice& out)
{
    if (in.norderhi == 0 || in.zero_count == 0 || (in.itype != 2 && in.itype != 3)) return true;
    const bool ladder_mode = !in.high_low.on() && !in.high_low2.on() && in.passive && !in.diplex && !in.diplex2;
    return ladder_mode ? check_ladder_zero_rules(in, out) : check_highlow_zero_rules(in, out);
}

bool check_ladder_zero_rules(const passive_rule_input& in, notice& out)
{
    // Zeros on each side of the centre; a ratio of exactly 1 is on neither.
    int upper = 0;
    int lower = 0;
    for (int i = 1; i <= in.entries(); ++i) {
        if (!axis_zero(in, i)) continue;
        if (in.zero_re[i] > 1.0L) ++upper;
        if (in.zero_re[i] < 1.0L) ++lower;
    }
    const long long low = in.norder;
    const long long high = in.norderhi;
    const long long d = low > high ? low - high : high - low;
    // A: zeros facing each other across the band are limited by half the smaller order.
    if (std::min(upper, lower) > std::min(low, high) / 2)
        return halt(out, "ERROR!", high < low ? lower_band_line : upper_band_line, "Try High/Low Pass Mode");
    // B: the side with more zeros must be the side of the larger order (the upper side, realised
    // by the low-pass part, also for equal orders).
    if (upper != lower && (high > low) != (lower > upper))
        return halt(out, "ERROR!", lower > upper ? lower_band_line : upper_band_line, "Try High/Low Pass Mode");
    // C: orders at most one apart take as many zeros on each side.
    if (d <= 1 && upper != lower) return halt_one_line(out, "ERROR!", high_low_line);
    // D: real zeros only in the low-pass or high-pass leg, positions 1 to d + 1.
    for (int i = 1; i <= in.entries(); ++i) {
        if (!real_zero(in, i) || in.position[i] <= d + 1) continue;
        if (d >= 2)
            return halt(out, "ERROR!", "Real Zeros Must go in the Low Pass or High Pass Leg",
                        "Reposition Zero or Select High/Low Pass Mode for this Zeros Configureation.");
        return halt_one_line(out, "ERROR!", high_low_line);
    }
    return true;
}

bool check_highlow_zero_rules(const passive_rule_input& in, notice& out)
{
    if (!in.high_low_mode() || in.zero_count == 0 || !in.passive || (in.itypes != 2 && in.itypes != 3)) return true;
    const long double f1 = in.lower_edge;
    const long double f2 = in.upper_edge;
    // Zeros below the band and above it; one at an edge is on neither side.
    int below = 0;
    int above = 0;
    for (int i = 1; i <= in.entries(); ++i) {
        if (!axis_zero(in, i)) continue;
        const long double x = zero_frequency(in, i);
        if (x < f1) {
            ++below;
        } else if (x > f2) {
            ++above;
        }
    }
    const long long low = in.norder;
    const long long last = low + in.norderhi;
    // E, F: a part of order n carries at most (n - 1) / 2 zeros of its stop band.
    if (above >= half_up(low)) return halt_one_line(out, "ERROR!", upper_band_line);
    if (below >= half_up(in.norderhi)) return halt_one_line(out, "ERROR!", lower_band_line);
    // G, H, I on every imaginary-axis zero in list order: the low-pass part holds positions 1 to
    // `norder`, the high-pass part the rest; neither end takes a zero.
    for (int i = 1; i <= in.entries(); ++i) {
        if (!axis_zero(in, i)) continue;
        const long double x = zero_frequency(in, i);
        const long long p = in.position[i];
        if (x < f2 && p <= low + 1)
            return halt(out, "ERROR!", "All Lower Stop Band Zeros in High/Low Pass Mode",
                        "Must be Positioned in the High Pass Part of the Filter.  Try Auto-Sequencing");
        if (x > f1 && p >= low)
            return halt(out, "ERROR!", "All Upper Stop Band Zeros in High/Low Pass Mode",
                        "Must be Positioned in the Low Pass Part of the Filter.  Try Auto-Sequencing");
        if (p == 1 || p == last)
            return halt(out, "ERROR!", "Stop Band Zeros", "May Not Be Placed in the First or Last Position");
    }
    return true;
}

namespace {

// Exactly equal terminations: the distributed page's in 80 bits during a distributed run, else
// the lumped page's. No tolerance; 0 equals -0 and a NaN equals nothing.
bool equal_terminations(const passive_rule_input& in)
{
    if (in.line_synthesis) return in.line_rg == in.line_rl;
    return in.rg == in.rl;
}

bool shown_unchecked(const box_state& b) { return b.shown && !b.checked; }

// The first line of the even-order notice, by type and boxes.
std::string even_order_line1(const passive_rule_input& in)
{
    const std::string tail = std::string(" must be checked for even order ") +
                             (in.itype == 3   ? "Chebyshev I"
                              : in.itype == 4 ? "Chebyshev II"
                              : in.itype == 5 ? "Hourglass"
                                              : "Elliptic") +
                             " circuits";
    if (in.itype == 3) return "\"Comp Src\" or \"Even Order Mod\"" + tail;
    if (in.itype != 4 && shown_unchecked(in.even_pass)) return "\"Comp Src\" or \"Mod Pass\"" + tail;
    if (in.itype == 6 && shown_unchecked(in.even_stop)) return "\"Even Order Mod\" and \"Mod Stop\"" + tail;
    return "\"Even Order Mod\"" + tail;
}

}  // namespace

bool check_even_order_terminations(const passive_rule_input& in, notice& out)
{
    if (in.diplex || in.diplex2 || in.zig_zag.on() || in.norder % 2 != 0) return true;
    if (!equal_terminations(in) && !in.match_z.on()) return true;
    if (in.asymmetric.on() && (static_cast<long long>(in.norder) + in.norderhi) % 2 != 0) return true;
    bool fails = false;
    switch (in.itype) {
    case 3:
        fails = in.norderhi == 0 && !in.even_order_mod && !in.source_cmp.on() && !in.asymmetric.on() &&
                !in.match_z.on();
        break;
    case 4:
        fails = !in.even_order_mod;
        break;
    case 5:
    case 6:
        // A hidden box never makes the rule fail.
        fails = !in.even_order_mod || shown_unchecked(in.source_cmp) || shown_unchecked(in.even_stop);
        break;
    default:
        break;
    }
    if (!fails) return true;
    return halt(out, "ERROR!", even_order_line1(in), even_order_filters_line(in.line_synthesis, in.passive, true));
}

bool check_line_length(const passive_rule_input& in, notice& out)
{
    if (!in.line_synthesis || !in.line_frequency_shown) return true;
    const char* line1 = nullptr;
    const char* line2 = nullptr;
    double limit = 0;
    if (in.diplex2 || (in.diplex && in.dip_type >= 1)) {
        limit = in.outer_upper_edge;
        line1 = "1/2 Length Frequency Must Be Greater Than";
        line2 = "The Upper Band Edge Frequency of ";
    } else if (in.lopas || in.hipas) {
        limit = in.centre;
        line1 = "1/4 Length Frequency Must Be Greater Than";
        line2 = "The Pass Band Frequency of ";
    } else if (in.bpass || in.bstop || in.diplex) {
        // Band pass, band stop and "Diplexer 1" with "LO/HI/MID": the lines repeat their
        // response from the quarter-length frequency on, so the whole band the design is
        // specified over, up to its upper edge, must lie below it.
        limit = in.upper_edge;
        line1 = "1/4 Length Frequency Must Be Greater Than";
        line2 = "The Upper Band Edge Frequency of ";
    } else {
        // The multi-band classes have no line realisation of their own: no test.
        return true;
    }
    // A frequency that is not a number passes.
    if (!(in.line_frequency <= static_cast<long double>(limit))) return true;
    return halt(out, "ERROR!", line1, line2 + frequency_text(limit, in.hertz));
}

bool check_side_rules(const passive_rule_input& in, notice& out)
{
    return check_stopband_zero_rules(in, out) && check_even_order_terminations(in, out) &&
           check_line_length(in, out);
}

// ---- the snapshot and the stage ---------------------------------------------------------------------

namespace {

box_state box(const TCheckBox* b)
{
    return b == nullptr ? box_state{} : box_state{b->Checked(), b->Visible()};
}

void show_refusal(const notice& n)
{
    if (n.has_line2) {
        show_notice(n.title, n.line1, n.line2);
    } else {
        show_notice(n.title, n.line1);
    }
}

}  // namespace

passive_rule_input read_passive_rule_input()
{
    passive_rule_input in;
    in.itype = itype;
    in.norder = norder;
    in.norderhi = norderhi;
    in.lopas = lopas != 0;
    in.hipas = hipas != 0;
    in.bpass = bpass != 0;
    in.bstop = bstop != 0;
    in.diplex = diplex != 0;
    in.diplex2 = diplex2 != 0;
    in.passive = implementation.passive != 0;
    in.line_synthesis = dist_terminations != 0;
    in.vanter_panel = vanter_mode != 0;
    in.plane_update = lgsplaneup != 0;
    in.rg = rgvalue;
    in.rl = rlvalue;
    in.band_width = bw;
    in.centre = cutfr;
    in.zero_count = zeros.or;
    for (int i = 1; i <= in.entries(); ++i) {
        in.zero_re[i] = zeros.co[i];
        in.zero_im[i] = zeros.co[50 + i];
        in.position[i] = iseq[i];
    }
    in.zig_zag = box(main_controls.ZigZag);
    in.high_low = box(main_controls.PasHiLo);
    in.high_low2 = box(main_controls.PasHiLo2);
    in.asymmetric = box(main_controls.Asymmetric);
    in.match_z = box(synthesis_controls.MatchZ);
    in.auto_sequence = box(synthesis_controls.AutoSequence);
    in.first_shunt = box(synthesis_controls.Fshunt);
    in.first_series = box(synthesis_controls.Fseries);
    in.stub_shunt = box(synthesis_controls.Tshunt);
    in.stub_series = box(synthesis_controls.Tseries);
    in.dip_type = main_controls.DipType != nullptr ? main_controls.DipType->ItemIndex() : -1;
    in.topology = synthesis_controls.ETDistribTop != nullptr ? synthesis_controls.ETDistribTop->ItemIndex() : -1;
    in.itypes = itypes;
    in.lower_edge = bw1;
    in.upper_edge = bw2;
    in.even_order_mod = evenor != 0;
    in.line_rg = TRg;
    in.line_rl = TRl;
    in.source_cmp = box(synthesis_controls.SourceCmp);
    in.even_pass = box(main_controls.EvenPass);
    in.even_stop = box(main_controls.EvenStop);
    in.line_frequency_shown = main_controls.ETnull != nullptr && main_controls.ETnull->Visible();
    in.line_frequency = Tnull;
    in.outer_upper_edge = outer_upper_edge;
    in.hertz = lhz != 0;
    return in;
}

void prepare_passive_synthesis(passive_run& run)
{
    // Slot 0 of the saved marks stays as the run record began it (0): only slots 1..8 are
    // written back after the synthesis.
    for (int s = 1; s < passive_slots; ++s) {
        run.rtusav[s] = cir[s].rtu != 0;
        if (cir[s].rtu != 0) run.anyrtu = true;
    }
    for (int s = 0; s < passive_slots; ++s) {
        cir_bas[s].altcir = 0;
        cir_def[s].altcir = 0;
        cir[s].altcir = 0;
        cir[s].mod = 0;
    }
    if (bw1 > bw2) std::swap(bw1, bw2);
}

bool passive_specification_refused()
{
    // A diplexer's channels are computed later, each from its own edges; other designs are
    // checked as the transfer-function computation checks them. A pass whose rules have been
    // tested already (an automatic run inside a display refresh) goes on as that test left it.
    if (diplex || diplex2) return check_specification();
    return !spec_checked && continuous_specification_refused();
}

stage_answer passive_rule_stage(passive_run& run)
{
    run.anyrtu = false;
    run.band_width_work = bw;
    run.centre_work = cutfr;
    entered_centre = cutfr;
    if ((diplex || diplex2) && check_specification()) return stage_answer::stop;
    prototype_failed = 0;
    // A G(s) typed as "Act S" has no ladder (the synthesis refuses it too): said once, before
    // the distributed command's preliminary lumped run would say it a second time.
    if (itype == 7 && control_item_index(main_controls.CusDef) == 1) {
        show_notice("Error!", act_s_ladder_line1, act_s_ladder_line2);
        return stage_answer::stop;
    }
    notice refusal;
    const passive_rule_input in = read_passive_rule_input();
    bool refused = zero_rules_refused(in, refusal);
    if (!refused) {
        prepare_passive_synthesis(run);
        refused = first_element_refused(in, refusal) || zig_zag_order_refused(in, refusal);
    }
    if (!refused) return stage_answer::go_on;
    show_refusal(refusal);
    return stage_answer::stop;
}

stage_answer passive_side_rule_stage(passive_run& /*run*/)
{
    // A fresh snapshot: the preparation has put the band edges in order.
    notice refusal;
    if (check_side_rules(read_passive_rule_input(), refusal)) return stage_answer::go_on;
    show_refusal(refusal);
    return stage_answer::stop;
}
