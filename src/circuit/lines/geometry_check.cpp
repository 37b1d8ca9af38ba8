/*
 * Checks a fitted transline against what can be built and against the ranges in which the line,
 * step and junction models are used. The checks return a geometry_fault that tests false when
 * nothing is wrong, and otherwise names a position, the offending value and the limit it broke.
 * They read the widths, lengths and junction values already stored in the transline, so those must
 * be up to date before a check runs. The manufacturing checks take their limits from
 * lines_state(), while the model checks scale theirs with the substrate height, the frequency or a
 * fixed ratio. drawn_within_models joins the model checks into one answer.
 */
#include "circuit/lines/geometry_check.h"

#include <algorithm>
#include <cmath>

#include "circuit/lines/coupled_layout.h"
#include "circuit/lines/layout_columns.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/line_state.h"
#include "numeric/constants.h"

namespace calvera::layout {

namespace {

// A few ulps of rounding in fitted widths and lengths is not a fault.
bool short_of(long double x, long double limit)
{
    // The slack is relative: against a limit of 0.1, a width short by 5e-11 passes and one short
    // by 2e-10 does not. Callers swap the arguments to ask whether a value exceeds a limit. A NaN
    // is never short.
    return x < limit && limit - x > 1e-9L * std::fabs(limit);
}

// The kind below_minimum_width also serves for strips that are too wide, for narrow gaps and for
// permittivity, so value and limit have to be compared to tell which side was broken.
geometry_fault fault(geometry_fault_kind k, bool stub, int position, long double value, long double limit)
{
    geometry_fault f;
    f.kind = k;
    f.stub = stub;
    f.position = position;
    f.value = value;
    f.limit = limit;
    return f;
}

// The width test of one conductor: none, zero or less, below half the thickness, below the
// minimum.
geometry_fault width_fault(long double w, bool stub, int position, long double minimum, long double half_thickness)
{
    // Written as a negated comparison so that a NaN width is caught here too; it would pass both
    // tests below.
    if (!(w > 0.0L)) return fault(geometry_fault_kind::no_width, stub, position, w, 0.0L);
    // The minimum is tested before the half thickness, so a strip that fails both is reported
    // against the minimum. A limit of zero switches its own test off.
    if (minimum > 0.0L && short_of(w, minimum))
        return fault(geometry_fault_kind::below_minimum_width, stub, position, w, minimum);
    if (half_thickness > 0.0L && short_of(w, half_thickness))
        return fault(geometry_fault_kind::below_half_thickness, stub, position, w, half_thickness);
    return {};
}

}  // namespace

// Returns the first position whose line is shorter than the share of it that junction_share says
// the junctions take, or -1 if there is none. share_out is written only when a position is found,
// so the caller must not read it after -1.
int first_overlapping_line(const transline& t, double* share_out)
{
    if (t.topology_kind != 0) return -1;
    const int last = last_position(t);
    for (int i = 0; i <= last; ++i) {
        const double share = junction_share(t, i);
        if (!(share > 0)) continue;
        // With a share of 5.1 a line of 5 is a fault, as the difference of -0.1 is far below the
        // slack of -5.1e-12.
        const double So = static_cast<double>(t.seg[i].So);
        // A few ulps of rounding in the fitted lengths is a line of no length, not a fault.
        if (So - share >= -1e-12 * std::max(So, share)) continue;
        if (share_out != nullptr) *share_out = share;
        return i;
    }
    return -1;
}

// Walks the positions in order, the line before its stubs, and returns at the first fault. Without
// a physical substrate (tsubtype 0) only the lengths are tested, since widths then have no
// meaning.
geometry_fault first_geometry_fault(const transline& t, long double minimum_width)
{
    if (t.Ns < 0 || t.topology_kind != 0) return {};
    const bool physical = t.tsub.tsubtype != 0;
    const long double half_thickness = physical ? t.tsub.tsubt / 2.0L : 0.0L;
    const int last = last_position(t);
    for (int i = 0; i <= last; ++i) {
        const tseg& g = t.seg[i];
        // No line has a negative length, whether or not it is marked present.
        if (!g.lump && g.So < 0.0L)
            return fault(geometry_fault_kind::negative_line_length, false, i, g.So, 0.0L);
        // A line of zero length counts as absent and is not tested for width; neither is a coupled
        // section, whose iport is not zero.
        if (physical && !g.lump && g.So > 0.0L && g.iport == 0)
            if (geometry_fault f = width_fault(g.segWid, false, i, minimum_width, half_thickness)) return f;
        // Position 0 holds no stub of the filter (its row-1 entry is the painters' sentinel).
        for (int row = 1; row < transline::stub_rows && i > 0; ++row) {
            const tstub& s = t.stub[row][i];
            if (!s.stubval || s.stublump) continue;
            // Unlike a line, a stub marked present must have a length above zero, on any
            // substrate.
            if (!(s.stubSo > 0.0L)) return fault(geometry_fault_kind::stub_without_length, true, i, s.stubSo, 0.0L);
            if (physical)
                if (geometry_fault f = width_fault(s.stubWid, true, i, minimum_width, half_thickness)) return f;
        }
    }
    // The overlap test comes last, so it is reported only once the lengths and widths tested above
    // have passed.
    if (physical) {
        double share = 0;
        const int i = first_overlapping_line(t, &share);
        if (i >= 0) return fault(geometry_fault_kind::stubs_too_wide, false, i, t.seg[i].So, share);
    }
    return {};
}

geometry_fault first_geometry_fault(const transline& t)
{
    // Limits entered in the wrong order are applied as [smaller, larger]; a maximum alone sets no
    // minimum.
    const line_state& st = lines_state();
    // With a lower limit of 0.5 and an upper of 0.2 the minimum is 0.2; with a lower of 0 and an
    // upper of 2 it stays 0, which switches the minimum test off.
    long double minimum = st.width_lower_limit;
    if (minimum > 0.0L && st.width_upper_limit > 0.0L) minimum = std::min(minimum, st.width_upper_limit);
    return first_geometry_fault(t, minimum);
}

namespace {

// The least of a pair of page limits that is taken as made: the minimum (entered in the wrong
// order, the smaller of the two), or where the page sets none the default, a maximum below it
// taking its place.
long double least_made(long double lower, long double upper)
{
    // Lower 0.3 with upper 0.1 gives 0.1, and lower 0.3 with no upper gives 0.3. With neither set
    // the result is default_minimum_width, so unlike the minimum in first_geometry_fault it does
    // not fall back to zero when the page is empty.
    long double minimum = lower;
    if (minimum > 0.0L && upper > 0.0L) minimum = std::min(minimum, upper);
    if (!(minimum > 0.0L)) minimum = upper > 0.0L ? std::min(default_minimum_width, upper) : default_minimum_width;
    return minimum;
}

}  // namespace

// Finds the first strip or gap narrower than can be made, for line filters and coupled forms
// alike. Widths and gaps of zero or less are passed over, as they mean no strip or gap to measure
// here; first_geometry_fault is the check that reports a missing width.
geometry_fault first_narrow_strip(const transline& t)
{
    if (t.Ns < 0 || t.tsub.tsubtype == 0) return {};
    const bool coupled = is_coupled_form(t.topology_kind);
    if (t.topology_kind != 0 && !coupled) return {};
    const line_state& st = lines_state();
    const long double minimum = least_made(st.width_lower_limit, st.width_upper_limit);
    if (coupled) {
        const long double least_gap = least_made(st.gap_lower_limit, st.gap_upper_limit);
        // Ns is held to the last element of seg, so a larger count cannot index past the array.
        const int last = std::min<int>(t.Ns, transline::positions - 1);
        for (int p = 0; p <= last; ++p) {
            const tseg& g = t.seg[p];
            if (g.segWid > 0.0L && short_of(g.segWid, minimum))
                return fault(geometry_fault_kind::below_minimum_width, false, p, g.segWid, minimum);
            if (g.iport != 0 && g.segGap > 0.0L && short_of(g.segGap, least_gap)) {
                geometry_fault f = fault(geometry_fault_kind::below_minimum_width, false, p, g.segGap, least_gap);
                // Gap and width faults share one kind; this flag is what tells the caller that
                // value and limit are gaps.
                f.gap = true;
                return f;
            }
        }
        return {};
    }
    const long double least_gap = least_made(st.gap_lower_limit, st.gap_upper_limit);
    const int last = last_position(t);
    for (int i = 0; i <= last; ++i) {
        const tseg& g = t.seg[i];
        if (!g.lump && g.So > 0.0L && g.segWid > 0.0L && short_of(g.segWid, minimum))
            return fault(geometry_fault_kind::below_minimum_width, false, i, g.segWid, minimum);
        // A coupled section of a line filter (a notch resonator beside its through line) is
        // etched as the coupled band passes are: its gap is held to the same least gap.
        if (!g.lump && g.So > 0.0L && g.iport != 0 && g.segGap > 0.0L && short_of(g.segGap, least_gap)) {
            geometry_fault f = fault(geometry_fault_kind::below_minimum_width, false, i, g.segGap, least_gap);
            f.gap = true;
            return f;
        }
        for (int row = 1; row < transline::stub_rows && i > 0; ++row) {
            const tstub& s = t.stub[row][i];
            if (s.stubval && !s.stublump && s.stubWid > 0.0L && short_of(s.stubWid, minimum))
                return fault(geometry_fault_kind::below_minimum_width, true, i, s.stubWid, minimum);
        }
    }
    return {};
}

// Holds each single microstrip line and line stub to the width range of the line model, a fixed
// band of W/h. The first one outside is returned, with the end of the band it passed as the limit.
geometry_fault first_strip_outside_models(const transline& t)
{
    if (t.Ns < 0 || t.topology_kind != 0 || (t.tsub.tsubtype != 2 && t.tsub.tsubtype != 21)) return {};
    const long double h = t.tsub.tsubh;
    if (!(h > 0.0L)) return {};
    const long double lo = microstrip_least_ratio * h, hi = microstrip_largest_ratio * h;
    auto outside = [&](long double w, bool stub, int i) -> geometry_fault {
        if (!(w > 0.0L)) return {};
        if (short_of(w, lo)) return fault(geometry_fault_kind::below_minimum_width, stub, i, w, lo);
        // The swapped arguments ask whether w exceeds hi, so this fault carries a value above its
        // limit.
        if (short_of(hi, w)) return fault(geometry_fault_kind::below_minimum_width, stub, i, w, hi);
        return {};
    };
    const int last = last_position(t);
    for (int i = 0; i <= last; ++i) {
        const tseg& g = t.seg[i];
        if (!g.lump && g.So > 0.0L && g.iport == 0)
            if (geometry_fault f = outside(g.segWid, false, i)) return f;
        for (int row = 1; row < transline::stub_rows && i > 0; ++row) {
            const tstub& s = t.stub[row][i];
            if (s.stubval && !s.stublump)
                if (geometry_fault f = outside(s.stubWid, true, i)) return f;
        }
    }
    return {};
}

namespace {

// Calls `step` (wider width, narrower width, position) for every microstrip step analysed by
// the step model: the port steps and every junction between two plain strips that carries a
// step capacitance.
template <class F>
void each_microstrip_step(const transline& t, F step)
{
    // Keeps Ns + 1, the position given to the load step, within the arrays. The steps between
    // segments are read from the stored capj, while port_step works out the two port steps on the
    // spot.
    if (t.tsub.tsubtype != 2 || t.Ns < 0 || t.Ns > transline::positions - 2) return;
    auto call = [&](long double w1, long double w2, int position) {
        const long double narrow = std::fmin(w1, w2);
        if (narrow > 0.0L) step(std::fmax(w1, w2), narrow, position);
    };
    // port_step returns a copy of the end line with the step's values in it, so source.segWid is
    // the width of the first line of some length, which need not be segment 0.
    if (const tseg source = t.port_step(false); source.capj > 0.0L) call(t.Widrg, source.segWid, 0);
    int c = -1;
    for (int d = 0; d <= t.Ns; ++d) {
        // Skipped segments leave c alone, so a strip is compared with the last usable one before
        // it: if segment 1 has no length, the step between 0 and 2 is still found and reported at
        // 2.
        if (!(t.seg[d].So > 0.0L) || t.seg[d].seglfat) continue;
        if (c >= 0 && t.seg[d].capj > 0.0L && t.seg[c].plain_strip() && t.seg[d].plain_strip())
            call(t.seg[c].segWid, t.seg[d].segWid, d);
        c = d;
    }
    if (const tseg load = t.port_step(true); load.capj > 0.0L) call(load.segWid, t.Widrl, t.Ns + 1);
}

bool beyond_step_ratio(long double wide, long double narrow)
{
    return short_of(microstrip_step_largest_ratio * narrow, wide);
}

// The strip furthest outside a range of widths lo .. hi, by the log of its width over the
// nearer end of the range: the fault names its width and that end.
class furthest_outside {
public:
    furthest_outside(long double lo, long double hi) : lo_(lo), hi_(hi) {}
    void check(long double w, bool stub, int position)
    {
        if (!(w > 0.0L)) return;
        // Zero stands for within the range. An infinite hi_, as stripline gives without a
        // frequency, never counts as exceeded.
        const long double limit = short_of(w, lo_) ? lo_ : short_of(hi_, w) ? hi_ : 0.0L;
        if (!(limit > 0.0L)) return;
        // The logarithm weighs both sides alike: half of lo_ and twice hi_ are both 0.693 away.
        // The comparison below is strict, so of two equal distances the first stays.
        const long double distance = std::fabs(std::log(w / limit));
        if (!(distance > furthest_)) return;
        furthest_ = distance;
        worst_ = fault(geometry_fault_kind::below_minimum_width, stub, position, w, limit);
    }
    geometry_fault worst() const { return worst_; }

private:
    long double lo_, hi_;
    long double furthest_ = 0.0L;
    geometry_fault worst_;
};

// The microstrip step of the largest width ratio beyond microstrip_step_largest_ratio.
geometry_fault worst_microstrip_step(const transline& t)
{
    geometry_fault worst;
    long double ratio = 0.0L;
    each_microstrip_step(t, [&](long double wide, long double narrow, int position) {
        if (!beyond_step_ratio(wide, narrow) || !(wide / narrow > ratio)) return;
        ratio = wide / narrow;
        // The limit named is the widest strip that the narrow one could meet within the ratio, not
        // a limit on the narrow strip.
        worst = fault(geometry_fault_kind::below_minimum_width, false, position, wide,
                      microstrip_step_largest_ratio * narrow);
    });
    return worst;
}

}  // namespace

// least is the narrowest width that would bring every step now beyond the ratio back within it,
// its wide strip unchanged; the largest such width wins. If no step is beyond the ratio, widest is
// left at its default.
step_width_limits microstrip_step_width_limits(const transline& t)
{
    step_width_limits out;
    each_microstrip_step(t, [&](long double wide, long double narrow, int) {
        if (beyond_step_ratio(wide, narrow))
            out.least = std::fmax(out.least, wide / microstrip_step_largest_ratio);
    });
    if (!(out.least > 0.0L)) return out;
    const int last = last_position(t);
    for (int i = 0; i <= last; ++i) {
        const tseg& g = t.seg[i];
        // widest is taken over all lines and line stubs, not only those that meet at a step.
        if (!g.lump && g.So > 0.0L) out.widest = std::fmax(out.widest, g.segWid);
        for (int row = 1; row < transline::stub_rows && i > 0; ++row) {
            const tstub& s = t.stub[row][i];
            if (s.stubval && !s.stublump) out.widest = std::fmax(out.widest, s.stubWid);
        }
    }
    return out;
}

// The upper end keeps the effective width, W plus the fringe 2 b ln 2 / pi, below half a
// wavelength in the dielectric. For b = 3.2 mm the least width is 1.12 mm and the fringe 1.41 mm;
// at 10 GHz with sqrt_er = 2 the half wave is 7.49 mm, leaving 6.08 mm as the widest. Without a
// positive frequency there is no upper end.
planar_width_range stripline_planar_range(const tsub& s, long double f)
{
    const long double b = s.tsubh;
    planar_width_range r;
    r.least = 0.35L * b;
    r.widest = f > 0.0L && s.sqrt_er > 0.0L
                   ? 0.5L * light_speed / (f * s.sqrt_er) - 2.0L * b / pi * std::log(2.0L)
                   : HUGE_VALL;
    return r;
}

// Returns the junction width furthest outside the range, not the first one met. Microstrip limits
// scale with the height alone; stripline limits also depend on cutfr, an angular frequency that is
// divided by 2 pi here.
geometry_fault first_junction_outside_model(const transline& t)
{
    const int medium = t.tsub.tsubtype;
    if (t.Ns < 0 || t.topology_kind != 0 || (medium != 2 && medium != 1)) return {};
    const long double h = t.tsub.tsubh;
    if (!(h > 0.0L)) return {};
    long double lo = junction_least_ratio * h, hi = junction_largest_ratio * h;
    if (medium == 1) {
        const planar_width_range r = stripline_planar_range(t.tsub, t.param.cutfr / (2.0L * pi));
        lo = r.least;
        hi = r.widest;
    }
    furthest_outside out(lo, hi);
    const int last = last_position(t);
    for (int i = 1; i <= last; ++i) {
        const double U = junction_piece_length(t, i);
        // A piece of no length means there is no junction at this position, so its arms are not
        // checked.
        if (!(U > 0)) continue;
        out.check(static_cast<long double>(arm_width_before(t, i)), false, i);
        out.check(static_cast<long double>(arm_width_after(t, i)), false, i);
        out.check(static_cast<long double>(U), true, i);
    }
    return out.worst();
}

// The permittivity matters only where a junction is modelled, so a substrate above the checked
// value is a fault only if some position has a line stub with a junction piece. The fault's value
// and limit are permittivities, not widths.
geometry_fault first_junction_past_checked_permittivity(const transline& t)
{
    if (t.Ns < 0 || t.topology_kind != 0 || t.tsub.tsubtype != 2) return {};
    const long double er = t.tsub.tsuber;
    if (!short_of(junction_checked_permittivity, er)) return {};
    const int last = last_position(t);
    for (int i = 1; i <= last; ++i) {
        const tstub* P = primary_stub(t, i);
        if (P != nullptr && !P->stublump && junction_piece_length(t, i) > 0)
            return fault(geometry_fault_kind::below_minimum_width, true, i, er, junction_checked_permittivity);
    }
    return {};
}

geometry_fault first_unequal_arm_junction(const transline& t)
{
    if (t.Ns < 0 || t.topology_kind != 0 || t.tsub.tsubtype != 2) return {};
    const int last = last_position(t);
    for (int i = 1; i <= last; ++i) {
        const tstub* P = primary_stub(t, i);
        const double U = junction_piece_length(t, i);
        if (P == nullptr || P->stublump || !(U > 0)) continue;
        const long double a = arm_width_before(t, i), b = arm_width_after(t, i);
        const long double wide = std::fmax(a, b), narrow = std::fmin(a, b);
        // All three conditions must hold: with arms of 1.0 and 1.2 and a piece of 2.0, the arms
        // differ by more than 1 percent and the piece exceeds the wider arm, so it is a fault.
        // Arms of 1.0 and 1.005 count as equal.
        if (!(narrow > 0.0L) || !short_of(1.01L * narrow, wide) || !short_of(wide, static_cast<long double>(U))) continue;
        return fault(geometry_fault_kind::below_minimum_width, true, i, U, wide);
    }
    return {};
}

// Covers the models' ranges only: a true result says nothing about missing widths, overlapping
// stubs or the least width that can be made, which the other checks report.
bool drawn_within_models(const transline& t)
{
    return !first_strip_outside_models(t) && !first_step_outside_model(t) && !first_junction_outside_model(t)
           && !first_junction_past_checked_permittivity(t) && !first_unequal_arm_junction(t)
           && !first_step_strip_outside_model(t);
}

// Tests the width of both strips at each step against the height, where first_step_outside_model
// tests their ratio; a step can pass one check and fail the other.
geometry_fault first_step_strip_outside_model(const transline& t)
{
    const long double h = t.tsub.tsubh;
    if (t.tsub.tsubtype != 2 || !(h > 0.0L)) return {};
    furthest_outside out(step_least_ratio * h, step_largest_ratio * h);
    each_microstrip_step(t, [&](long double wide, long double narrow, int position) {
        out.check(wide, false, position);
        out.check(narrow, false, position);
    });
    return out.worst();
}

geometry_fault first_step_outside_model(const transline& t)
{
    if (t.Ns < 0 || t.Ns > transline::positions - 2) return {};
    // Microstrip reports the step with the largest ratio, while stripline below reports the first
    // failing one in the order source, junctions, load.
    if (t.tsub.tsubtype == 2) return worst_microstrip_step(t);
    if (t.tsub.tsubtype != 1) return {};
    const tsub& sub = t.tsub;
    const long double f = t.param.cutfr / (2.0L * pi);
    const planar_width_range range = stripline_planar_range(sub, f);
    auto outside = [&](long double w1, long double w2, int position) -> geometry_fault {
        if (!(w1 > 0.0L) || !(w2 > 0.0L) || sub.stripline_step_model_holds(w1, w2, f)) return {};
        const long double narrow = std::fmin(w1, w2);
        // The narrow strip is looked at first, so a step that fails at both ends names the narrow
        // one. Past this test the wide strip must be at or above range.widest, as
        // stripline_step_model_holds has already refused the pair.
        if (narrow < range.least)
            return fault(geometry_fault_kind::below_minimum_width, false, position, narrow, range.least);
        return fault(geometry_fault_kind::below_minimum_width, false, position, std::fmax(w1, w2), range.widest);
    };
    if (t.port_step_inductance(false) > 0.0L)
        if (geometry_fault g = outside(t.Widrg, t.seg[0].segWid, 0)) return g;
    int c = -1;
    for (int d = 0; d <= t.Ns; ++d) {
        if (!(t.seg[d].So > 0.0L) || t.seg[d].seglfat) continue;
        if (c >= 0 && t.seg[d].indj1 + t.seg[d].indj2 > 0.0L && t.plain_step_between(c, d))
            if (geometry_fault g = outside(t.seg[c].segWid, t.seg[d].segWid, d)) return g;
        c = d;
    }
    if (t.port_step_inductance(true) > 0.0L)
        if (geometry_fault g = outside(t.seg[t.Ns].segWid, t.Widrl, t.Ns + 1)) return g;
    return {};
}

}  // namespace calvera::layout
