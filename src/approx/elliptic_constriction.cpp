// Elliptic prototype with constricted ripple ("Constrict Ripple"): the plain design is computed
// first and tells how far the pass band may be constricted; the constricted pass band is then the
// Chebyshev I generator's work, with the elliptic transmission zeros as its stop-band zeros.
//
// "Pass" and "Stop" constrict the pass band of the design with the elliptic zeros; "Both" runs
// "Stop" first and then alternates between the constricted Chebyshev I design and the
// transmission zeros at the stop-band edge ratio over its reflection zeros.

#include <algorithm>
#include <cmath>
#include <string>

#include "approx/chebyshev1.h"
#include "approx/elliptic.h"
#include "approx/elliptic_parts.h"
#include "approx/main_window_controls.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/roots.h"

namespace {

constexpr int both_pass_limit = 50;  // passes 1 .. 49
constexpr long double both_bound = 1e-6L;

const char* const failed_line1 = "Constricted Passband Cannot be Calculated";
const char* const failed_line2 = "Increase Constriction Percentage or Decrease Order";

// Nesting depth of the constricted flows ("Both" runs "Stop", which runs the plain design).
int constriction_depth = 0;

struct depth_guard {
    depth_guard() { ++constriction_depth; }
    ~depth_guard() { --constriction_depth; }
    depth_guard(const depth_guard&) = delete;
    depth_guard& operator=(const depth_guard&) = delete;
};

// The checked states of "Zig Zag" and "Hi/Lo 2" as a level found them.
struct option_boxes {
    bool zigzag = control_checked(main_controls.ZigZag);
    bool hilo2 = control_checked(main_controls.PasHiLo2);

    static void set(TCheckBox* box, bool state)
    {
        if (box != nullptr && box->Checked() != state) box->SetChecked(state);
    }
    static void uncheck()
    {
        set(main_controls.ZigZag, false);
        set(main_controls.PasHiLo2, false);
    }
    void give_back() const
    {
        set(main_controls.ZigZag, zigzag);
        set(main_controls.PasHiLo2, hilo2);
    }
};

// Counts the notices shown while it lives and passes each on to the sink it found.
class notice_counter final : public NoticeSink {
public:
    notice_counter() : next_(set_notice_sink(this)) {}
    ~notice_counter() override { set_notice_sink(next_); }
    notice_counter(const notice_counter&) = delete;
    notice_counter& operator=(const notice_counter&) = delete;

    int count = 0;

    void show(const notice& n) override
    {
        ++count;
        if (next_ != nullptr) {
            next_->show(n);
            return;
        }
        // No sink of the program's: the notice is counted as unshown, as without this one.
        set_notice_sink(nullptr);
        if (n.has_line2)
            show_notice(n.title, n.line1, n.line2);
        else
            show_notice(n.title, n.line1);
        set_notice_sink(this);
    }
    void significant_error() override
    {
        if (next_ != nullptr) next_->significant_error();
    }

private:
    NoticeSink* next_;
};

// A constricted result with `pairs` transmission-zero pairs has them in its denominator.
bool carries_zero_pairs(int pairs)
{
    return ks.den.or >= 2 * pairs;
}

void fail(const saved_bands& entry)
{
    ks.val = 0;
    show_notice("Error!", failed_line1, failed_line2);
    entry.restore();
}

// The constricted band: from 1 - constrictval % to 1, or for a band stop the image of that
// fraction of the lower band edge. False when that band does not exist (a constriction of 100 %
// or more, or a band-stop image with a zero divisor).
bool constrict_band(const saved_bands& entry)
{
    const double kept = 1.0 - 0.01 * constrictval;
    double low = kept;
    if (bstop) {
        if (!(entry.cutfr != 0.0)) return false;
        const double t = kept * entry.bw1 / entry.cutfr;
        const double d = 1.0 - t * t;
        if (!(d != 0.0)) return false;
        low = t * (entry.bw / entry.cutfr) / d;
    }
    if (!std::isfinite(low) || !(low > 0.0)) return false;
    bw2 = 1.0;
    bw1 = low;
    cutfr = std::sqrt(bw1 * bw2);
    bw = std::fabs(bw2 - bw1);
    return true;
}

// The largest constriction in percent that the plain design allows: the ripple may not be cut
// above its first turn w_min.
long double allowed_constriction(const saved_bands& entry, long double w_min)
{
    if (!bstop) return (c_1 - w_min) * c_100;
    const long double c0 = entry.cutfr;
    const long double b0 = entry.bw;
    const long double b1 = entry.bw1;
    if (c0 == c_0 || b0 == c_0 || b1 == c_0) return c_0;
    const long double d = w_min * c0 / b0;
    const long double x = absl(c_1 / d - sqrtl_safe(c_1 / (d * d) + c_4)) * c_1_2;
    return (c_1 - c0 * x / b1) * c_100;
}

// "Pass" / "Stop": the finish of the design made on the constricted band.
void finish_constricted(const saved_bands& entry, bool zig)
{
    static rootl constriction_poles;
    static polyl saved_zeros;

    if (!zig || ks.param.bandconstrict == 1) {
        // The elliptic transmission zeros become the stop-band zeros of a constricted Chebyshev I
        // design on the user's band.
        constriction_poles = ks.den.roots();
        saved_zeros = zeros;
        for (int i = 0; i <= 2 * zero_table_capacity; ++i) zeros.co[i] = c_0;
        zeros.or = 0;
        for (int i = 1; i <= constriction_poles.or; ++i) {
            const complexl p = constriction_poles.root[i];
            if (!(p.im > c_0) || zeros.or >= zero_table_capacity) continue;
            ++zeros.or;
            zeros.co[zeros.or] = absl(p.im);
        }
        // Ascending: where the constricted design has one pair of orders fewer than zeros (an
        // even order), the highest zero is the one it leaves at infinity.
        std::sort(zeros.co + 1, zeros.co + 1 + zeros.or);
        const int zeros_used = imin(zeros.or, (norder - 1) / 2);

        const saved_bands constricted = saved_bands::current();
        const std::int32_t saved_itype = itype;
        const std::int32_t saved_norderhi = norderhi;
        elliptic_constriction_active = 1;
        itype = 3;
        norderhi = 0;
        entry.restore();
        int inner_notices = 0;
        {
            const notice_counter counter;
            chebyshev1_prototype();
            inner_notices = counter.count;
        }
        elliptic_constriction_active = 0;
        itype = saved_itype;
        zeros = saved_zeros;
        norderhi = saved_norderhi;
        constricted.restore();

        if (ks.val == 0) {
            // A constricted Chebyshev I design that its acceptance test refused ends without a
            // notice of its own; the user is told here, as for a refusal of this flow's test
            // (not inside "Both", whose own ending tells).
            if (inner_notices == 0 && constriction_depth == 1) {
                fail(entry);
                return;
            }
            entry.restore();
            return;
        }
        const std::int32_t saved_field = ks.param.norderhi;
        ks.param.norderhi = 0;
        const double attenuation = ldb ? stopdb : -1.0;
        const bool accepted = constricted_result_accepted(ks, bw1, 1.0, static_cast<double>(passf),
                                                          attenuation, 0);
        ks.param.norderhi = saved_field;
        // The result is the constricted design only when it also carries the elliptic
        // transmission zeros; it then stays valid as the Chebyshev I generator scaled it.
        if (!accepted || !carries_zero_pairs(zeros_used)) {
            fail(entry);
            return;
        }
        ks.val = 1;
        entry.restore();
        return;
    }

    // The zig-zag flow has no constricted form of its own: the design on the constricted band is
    // the zig-zag elliptic design with its ripple down to w = 0, so even a result that passes the
    // zig-zag test is not the constricted design asked for. The flow ends as refused.
    fail(entry);
}

// "Pass" or "Stop".
void constrict_one_band(const saved_bands& entry, bool zig, const option_boxes& boxes)
{
    constrictvar = 0;
    option_boxes::uncheck();
    elliptic_prototype();
    boxes.give_back();
    constrictvar = 1;

    const long double w_min = lowest_axis_extremum(ks);
    const bool band_exists = constrict_band(entry);
    // Without an extremum on the axis the ripple never turns inside the pass band, so any
    // constriction is possible where the constricted band exists.
    const bool no_turn = w_min >= 1e299L;
    if (!band_exists && no_turn) {
        fail(entry);
        return;
    }
    if (band_exists && (w_min <= bw1 || no_turn)) {
        // The stop-band edge frequency belongs to the user's band, as the plain design set it.
        const double plain_stopfreq = stopfreq;
        elliptic_design(entry, zig);
        stopfreq = plain_stopfreq;
        finish_constricted(entry, zig);
        return;
    }

    if (order_search_active) {
        entry.restore();
        return;
    }
    const long double p = allowed_constriction(entry, w_min);
    const std::string line = "Maximum Passband ConstrictionFor Your Filter Setup Conditions is " +
                             format_value(static_cast<double>(p), 4, false, "%");
    show_notice("Notice!", line,
                "Decrease Constriction Percentage or Uncheck \"Constrict Ripple\"");
    ks.val = 0;
    entry.restore();
}

// "Both".
void constrict_both_bands(const saved_bands& entry, const option_boxes& boxes)
{
    const long double saved_passf = passf;
    ks.param.bandconstrict = 1;
    elliptic_prototype();
    passf = saved_passf;
    boxes.give_back();
    ks.param.bandconstrict = 2;

    static rootl roots;
    change_measure change;
    int passes = 0;
    while (change.unsettled(both_bound) && ++passes < both_pass_limit) {
        // Transmission zeros at the edge ratio over the reflection zeros.
        ks.den = lowpass_to_highpass(ks.num, passf);
        roots = ks.den.roots_direct();
        zeros.or = imin(ks.den.or / 2, zero_table_capacity);
        // Each entry is a pair on the axis: an imaginary part that the table held before
        // would make it a quadruplet off the axis.
        for (int i = 1; i <= zeros.or; ++i) {
            zeros.co[i] = 2 * i <= roots.or ? absl(roots.root[2 * i].im) : c_0;
            zeros.co[i + zero_table_capacity] = c_0;
        }

        itype = 3;
        chebyshev1_prototype();
        itype = 6;

        change.record(abs(ks.num.evaluate(cl_i)));
    }

    const double w = 1.0 - 0.01 * ks.param.constrictval;
    if (ldb && !constricted_result_accepted(ks, w, 1.0, static_cast<double>(passf), stopdb, 2)) {
        boxes.give_back();
        fail(entry);
        return;
    }
    ks.param.rmid = 1.0;
    boxes.give_back();
    // A result without the transmission zeros of the table is not the design asked for.
    if (!carries_zero_pairs(zeros.or)) ks.val = 0;
    if (ks.val == 0) {
        if (quiet_constriction) {
            entry.restore();
            return;
        }
        fail(entry);
        return;
    }
    const long double g = ks.magnitude(cl_i);
    if (g != c_0 && std::isfinite(g)) ks.num /= g;
    entry.restore();
}

}  // namespace

void elliptic_constricted(const saved_bands& entry, bool zig)
{
    // The outermost level takes the band choice from the main window; an inner level reads the
    // choice its caller left in the block.
    if (constriction_depth == 0) fill_param_from_main(ks.param);
    const depth_guard depth;
    const option_boxes boxes;
    option_boxes::uncheck();
    if (ks.param.bandconstrict != 2)
        constrict_one_band(entry, zig, boxes);
    else
        constrict_both_bands(entry, boxes);
}
