#include "active/command_rules.h"

#include <algorithm>

#include "active/delivered_check.h"
#include "approx/zero_table.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/number_text.h"

namespace active_command_rules {

ladder_zero_inputs ladder_zero_inputs_of_design(bool gic_ladder)
{
    ladder_zero_inputs in;
    in.gic_ladder = gic_ladder;
    const int count = std::clamp(zeros.or, 0, zero_table_capacity);
    for (int j = 1; j <= count; ++j) {
        stop_band_zero z;
        z.re = zeros.co[j];
        z.im = zeros.co[j + zero_table_capacity];
        // Only the entries the position list holds have a position.
        if (j < iseq_count) z.position = iseq[j];
        in.zeros.push_back(z);
    }
    in.itype = itype;
    in.itypes = itypes;
    in.norder = norder;
    in.norderhi = norderhi;
    in.lopas = lopas != 0;
    in.hipas = hipas != 0;
    in.bpass = bpass != 0;
    in.bstop = bstop != 0;
    in.bw = bw;
    in.cutfr = cutfr;
    in.rgvalue = rgvalue;
    in.rlvalue = rlvalue;
    in.plane_drag = splane_drag != 0;
    return in;
}

notice failure_notice(const failure_inputs& in)
{
    notice n;
    n.title = "ERROR!";
    n.line1 = "Unable to Synthesize Desired Filter";
    auto second = [&n](const char* line) {
        n.line2 = line;
        n.has_line2 = true;
    };
    const int r = in.result;
    const int c = in.code;
    // More sections than the stage table holds: said first, as no option or switch rate helps.
    if (r == 26) {
        second("Too Many Sections: Reduce the Filter Order");
    } else if (r == active_gain_needs_final_stage) {
        second("Check \"Final Gain Stage\" to Reach the Requested Gain");
    } else if (r == active_inverts_needs_final_stage) {
        second("The Circuit Inverts: Check \"Final Gain Stage\" for the Positive Gain Requested");
    } else if (r == active_keeps_sign_needs_final_stage) {
        second("The Circuit Does Not Invert: Check \"Final Gain Stage\" for the Negative Gain Requested");
    } else if (r == active_sign_unreachable) {
        second("The Circuit Has the Wrong Sign, Also With \"Final Gain Stage\" Checked");
    } else if (r == active_gain_not_reached) {
        second("The Circuit Does Not Reach the Requested Gain");
    } else if (r == active_part_unusable) {
        second("A Part Value Came Out Zero, Negative or Unbounded");
    } else if (r == active_response_off) {
        second("The Circuit's Response Differs From the Design");
    } else if (r == active_narrow_band_off) {
        // The resonator form's error grows with the width but stays far above the check's
        // tolerance at any usable width: another topology is the way out, not a narrower band.
        n.line1 = "Unable to Synthesize Desired GIC Ladder Filter";
        n.line2 = "The GIC Ladder Band Pass Approximation Misses the Design at Relative Width " +
                  value_to_label_text(in.relative_width, 3) + ": Use Another Implementation";
        n.has_line2 = true;
    } else if (r == 23 && in.twin_t) {
        n.line1 = "Unable to Synthesize Off-Axis Zeros With Twin-T Filter";
        second("Uncheck \"TwinT Notch\" and Try Again");
    } else if (r == 24) {
        n.line1 = "Unable to Synthesize Off-Axis Zeros With QIC Biquads and Ladders";
    } else if (r == 25) {
        n.line1 = "Unable to Synthesize Off-Axis Zeros With Leap Frogs";
    } else if (c >= 10 && !in.analog && in.switched_cap) {
        n.line1 = "Unable to Synthesize Desired Switched Capacitor Filter";
        second("Check Your Switch Rate and Try Again");
    } else if (r == 7 && c == 8) {
        n.line1 = "Unable to Synthesize Desired GIC Ladder Filter";
        second("Try Entering a Smaller Bandwidth or a Different Active Implementation");
    } else if (r == 11) {
        n.line1 = "Unable to Synthesize Desired GIC Ladder Filter";
        second("Try Autosequencing zeros or insure that all positions are even or all positions are odd.");
    } else if ((c == 2 || c == 3) && in.odd_order && in.absorb_first) {
        second("Uncheck \"Absorb 1st Orders\" and Try Again");
    } else if (in.absorb_second) {
        second("Uncheck \"Absorb 2nd Orders\" and Try Again");
    } else if (r == 3 && in.design_type == 7 && c == 5) {
        n.line1 = "Unable to Synthesize Desired GIC Biquad Filter";
        second("GIC Biquad Filters May Not Realize Nonideal Notches");
    } else if (r == 5) {
        second("Try Lowering the Gain or Use a Different Active Implementation");
    } else if (r == 6 && in.absorb_first) {
        second("Deselect \"Absorb 1st Orders\" and Try Again");
    } else if (r == 6 && in.absorb_second) {
        second("Deselect \"Absorb 2nd Orders\" and Try Again");
    }
    return n;
}

namespace {

notice make(const char* title, const char* line1, const char* line2)
{
    notice n;
    n.title = title;
    n.line1 = line1;
    n.line2 = line2;
    n.has_line2 = true;
    return n;
}

const char* const too_high_below = "Go back and insure all manual zero locatins are less than the filter order";

// The approximation-type line of the even-order rules; types other than 4, 5 and 6 never reach it.
const char* even_order_line(int itype, bool gic)
{
    switch (itype) {
    case 4: return gic ? "For Even Order GIC Ladder Chebyshev II Filters." : "For Even Order Leap Frog Chebyshev II Filters.";
    case 5: return gic ? "For Even Order GIC Ladder Hourglass Filters." : "For Even Order Leap Frog Hourglass Filters.";
    default: return gic ? "For Even Order GIC Ladder Elliptic Filters." : "For Even Order Leap Frog Elliptic Filters.";
    }
}

bool off_axis(const stop_band_zero& z) { return z.re != 0.0L && z.im != 0.0L; }
bool real_pair(const stop_band_zero& z) { return z.im == 0.0L && z.re < 0.0L; }

std::optional<notice> gic_ladder_rule(const ladder_zero_inputs& in, int n_off, int n_real)
{
    const bool even = in.norder % 2 == 0;
    const bool has_zeros = !in.zeros.empty();
    const bool type23 = in.itype == 2 || in.itype == 3;
    if (!in.even_order_mod && !in.top_caps && even && in.itype >= 4 && in.itype <= 6)
        return make("Error!", "Select \"Top Caps\" or \"Even Order Mod\"", even_order_line(in.itype, true));
    if (in.bpass && !in.asymmetric && in.itype == 3 && in.cutfr != 0.0L && in.bw / in.cutfr > 0.99L && has_zeros &&
        n_off + n_real > 0)
        return make("Error", "Complex Zeros are not Supported in Medium or Wide Band Symmetrical Chebyshev Band Pass",
                    "Try Asymmetrical Band Pass Filters");
    if (in.bpass && !even && in.itype == 3 && has_zeros && n_off + n_real > 0)
        return make("Error", "Off-Axis Zeros Not Supported in Odd Order Chebyshev Band Pass Filters",
                    "Select an Even Order and Try Again.");
    const bool complex_case = !(in.bpass && in.norderhi != 0) && !in.bstop && n_off > 0;
    const bool g4 = complex_case && !in.plane_drag && in.norder < 5 && in.norderhi == 0 &&
                    (in.lopas || in.hipas || in.bpass) && type23;
    if (g4) return make("Error", "Minimum Order for Complex Zeros is 5", "Select an Order of 5 or Greater and Try Again.");
    if (complex_case && 4 * n_off + 1 > in.norder)
        return make("Error", "Too Many Complex Zeros", "Increase Order or Reduce Number of Complex Zeros");
    if (!type23 || !has_zeros || in.auto_sequence) return std::nullopt;
    const bool source = in.rgvalue != 0.0L;
    // Into the open load (a load of 0 among them) the ladder takes a zero at the order itself,
    // and none above it; into any other load none at the order.
    const bool open_load = calvera::loads::taken_as_open_load(in.rgvalue, in.rlvalue);
    for (const stop_band_zero& z : in.zeros) {
        if (!z.position) continue;
        const int s = *z.position;
        if (s >= in.norder && !open_load)
            return make("Error", "One or more of your zeros is sequenced too high", too_high_below);
        if (s > in.norder && open_load)
            return make("Error", "One or more of your zeros is sequenced too high",
                        "Go back and insure all manual zero locatins are less than or equal to the filter order");
        if (source ? s <= 1 : s <= 0)
            return make("Error", "One or more of your zeros is sequenced too low",
                        source ? "Go back and insure all manual zero locatins are greater than 1"
                               : "Go back and insure all manual zero locatins are greater than 0");
    }
    return std::nullopt;
}

std::optional<notice> leap_frog_rule(const ladder_zero_inputs& in)
{
    if (!in.even_order_mod && in.norder % 2 == 0 && in.itype >= 4 && in.itype <= 6)
        return make("Error!", "Select \"Even Order Mod\"", even_order_line(in.itype, false));
    const int count = static_cast<int>(in.zeros.size());
    if (!(in.itypes == 2 || in.itypes == 3) || count == 0) return std::nullopt;
    // Integer division rounds toward zero, as the order sum is never negative.
    if ((in.norder + in.norderhi + 1) / 2 <= count)
        return make("ERROR!", "The Number of Stop Band Zeros Must be Less Than Half the Filter Order", "For Leap Frog Filters");
    if (!in.auto_sequence) {
        for (const stop_band_zero& z : in.zeros) {
            if (!z.position) continue;
            if (*z.position >= in.norder)
                return make("Error", "One or more of your zeros is sequenced too high", too_high_below);
            if (*z.position <= 1)
                return make("Error", "One or more of your zeros is sequenced too low",
                            "Go back and insure all manual zero locatins are greater than 1");
        }
    }
    if (in.bpass && (in.itype == 2 || in.itype == 3) && count > 1) {
        int smallest = 0;
        bool any = false;
        for (const stop_band_zero& z : in.zeros)
            if (z.position) {
                smallest = any ? std::min(smallest, *z.position) : *z.position;
                any = true;
            }
        for (const stop_band_zero& z : in.zeros)
            if (z.position && (*z.position - smallest) % 2 != 0)
                return make("Error", "Band Pass Leap Frog Zeros Must be Spaced in Even (Divisible by Two) Increments",
                            "One or More Zeros are Spaced in an Odd Increment.  Resequence Zeros and Try Again.");
    }
    return std::nullopt;
}

}  // namespace

std::optional<notice> ladder_zero_rule(const ladder_zero_inputs& in)
{
    int n_off = 0, n_real = 0;
    for (const stop_band_zero& z : in.zeros) {
        n_off += off_axis(z);
        n_real += real_pair(z);
    }
    return in.gic_ladder ? gic_ladder_rule(in, n_off, n_real) : leap_frog_rule(in);
}

}  // namespace active_command_rules
