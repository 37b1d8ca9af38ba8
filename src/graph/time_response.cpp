// Time responses: the continuous fill runs G(s) through step-invariant and impulse-invariant
// copies at the sample interval and evaluates the ramp response in closed form from the
// parallel form (a bilinear copy where the parallel form cannot serve); the discrete fill runs
// G(z) itself.

#include "graph/time_response.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "approx/bilinear.h"
#include "approx/invariant_transforms.h"
#include "approx/main_window_controls.h"
#include "approx/matched_z.h"
#include "approx/transfer_drivers.h"
#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "design/graph_records.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/discrete_form.h"
#include "graph/graph_links.h"
#include "graph/range_checks.h"
#include "graph/sampled_time.h"
#include "graph/record_fill.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "numeric/partial_fractions.h"
#include "numeric/roots.h"
#include "numeric/special.h"

namespace {

constexpr int curves = 3;
constexpr int last_point = data::curve_points - 1;

// The sectioned work forms and the interpolation tables: large, so on the heap, built on first
// use and kept.
struct time_work {
    polyml parallel, cascade, step, ramp, impulse;
    long double times[spline_capacity];
    long double values[spline_capacity];
};

time_work& work()
{
    static const std::unique_ptr<time_work> w = std::make_unique<time_work>();
    return *w;
}

bool data_mode() { return Rdata.or > 0 && Rdata.val != 0; }

// The user data interpolated at t; `first` fills the tables and resets the search.
long double user_data_at(long double t, bool first)
{
    static int cursor = 0;
    static unsigned char recompute = 1;
    time_work& w = work();
    const int n = std::min(Rdata.or + 1, spline_capacity);
    if (first) {
        for (int i = 0; i < n; ++i) {
            w.times[i] = i * static_cast<long double>(Rdata.param.tn);
            w.values[i] = Rdata.co[i];
        }
        cursor = 0;
        recompute = 1;
    }
    const int method = graph_hooks.interpolation_item != nullptr ? graph_hooks.interpolation_item() : 0;
    return spline_interpolate(t, n, w.times, w.values, recompute, method, cursor);
}

// The shared opening after the recomputation: the span, the data mode and the minimum-time
// test. Returns the span, or a negative value when the fill stops.
long double time_span(data& r, long double w0)
{
    long double tmax = maxt;
    if (w0 != 0) tmax = std::min<long double>(tmax, 1000.0L / w0);
    const bool dm = data_mode();
    if (dm) tmax = std::min<long double>(tmax, Rdata.or * static_cast<long double>(Rdata.param.tn));
    r.ldatamode = dm ? 1 : 0;
    return tmax;
}

bool minimum_time_refused(data& r, long double tmax, bool discrete)
{
    if (mint < tmax) return false;
    show_notice("ERROR!", discrete ? "Minimum Time Exceeds Maximum Time" : "Minimum Time is Too Large",
                "Set Minimum Time to Below " + format_value(tmax, 3, true, "Sec"));
    r.val = 0;
    return true;
}

void close_fill(data& r, bool discrete)
{
    const bool dm = r.ldatamode != 0;
    set_text_field(r.xtitle, "Time (Sec)");
    set_text_field(r.ytitle[0], dm ? "Filtered Data" : "Step Response");
    set_text_field(r.ytitle[1], dm ? "Input Data" : "Ramp Response");
    set_text_field(r.ytitle[2], "Impulse Response");
    set_text_field(r.caption, discrete ? "Discrete Time Response" : "Continuous Time Response");
    for (int k = 0; k < curves; ++k) r.ymaxset[k] = r.yminset[k] = timefrez;
    r.divset = timefrez;
    r.param.z = discrete ? 1 : 0;
    fill_param_from_main(r.param);
    r.type = data::time;
    r.ltime = 1;
    r.lfreq = 0;
    r.baseen = r.basedef = r.lasbase = 0;
    r.val = 1;
}

bool has_pole_at_origin(const polyml& p)
{
    for (int i = 1; i <= p.npol; ++i)
        if (p.section[i].den.co[0] == c_0) return true;
    return false;
}

// The ramp response of a parallel form in closed form: H(s) = k + sum of r/(s - p) over the
// poles of every section gives y(t) = k t + sum of r (e^(p t) - 1 - p t)/p^2 (r t^2/2 for a pole
// at the origin), exact at every instant rather than only as fine as a sampling interval.
struct ramp_terms {
    std::vector<complexl> residue, pole;
    long double direct = 0;

    // False (the terms unusable) when a section has a repeated pole or a polynomial part of
    // order 1 or more.
    bool take(const polyml& parallel)
    {
        residue.clear();
        pole.clear();
        direct = parallel.k;
        for (int i = 1; i <= parallel.npol; ++i) {
            const polys2l& sec = parallel.section[i];
            if (sec.den.or <= 0) {
                if (sec.num.or > 0 || sec.den.or < 0 || sec.den.co[0] == c_0) return false;
                direct = direct + sec.num.co[0] / sec.den.co[0];
                continue;
            }
            const rootl poles = sec.den.roots();
            if (poles.or != sec.den.or) return false;
            for (int a = 1; a < poles.or; ++a)
                for (int b = a + 1; b <= poles.or; ++b)
                    if (poles.root[a] == poles.root[b]) return false;
            poly2cl f{poly2l(sec)};
            for (int k = 1; k <= poles.or; ++k) {
                rootl one;
                one.append_roots({poles.root[k]});
                const poly2cl term = f.partial_fractions(one);
                if (term.num.or > 0 || term.den.or != 1 || term.den.co[1] == cl_zero) return false;
                pole.push_back(-(term.den.co[0] / term.den.co[1]));
                residue.push_back(term.num.or < 0 ? cl_zero : term.num.co[0] / term.den.co[1]);
            }
            if (f.num.or >= 0) {
                if (f.num.or > 0 || f.den.or != 0 || f.den.co[0] == cl_zero) return false;
                direct = direct + (f.num.co[0] / f.den.co[0]).re;
            }
        }
        return true;
    }

    // The response at t to the input t (both in the form's own time).
    long double at(long double t) const
    {
        long double y = direct * t;
        for (std::size_t i = 0; i < pole.size(); ++i) {
            const complexl& p = pole[i];
            if (p == cl_zero) {
                y = y + residue[i].re * t * t / c_2;
                continue;
            }
            const complexl pt = p * t;
            // e^(pt) - 1 - pt, by its series where |pt| is small enough for the subtraction to
            // lose digits.
            complexl rest;
            if (abs(pt) < 0.1L) {
                complexl term = pt * pt / c_2;
                rest = term;
                for (int n = 3; n < 30; ++n) {
                    term = term * pt / static_cast<long double>(n);
                    rest += term;
                }
            } else {
                rest = exp(pt) - cl_one - pt;
            }
            y = y + (residue[i] * rest / (p * p)).re;
        }
        return y;
    }
};

}  // namespace

namespace {

// Stores points 0..n of a continuous record, `values(j, y)` giving point j's three curve values
// (computed in order from j = 0): the points before the minimum time (`before(j)`) are dropped
// but the last of them, which becomes index 0; the extremes are widened over the kept points and
// `npts` counts them.
template <class Before, class Values>
void store_continuous_points(data& r, int n, Before before, Values values)
{
    int offset = 0;
    int count = 0;
    for (int j = 0; j <= n; ++j) {
        const bool early = before(j);
        if (early) offset = j;
        const int index = j - offset;
        double y[curves];
        values(j, y);
        for (int k = 0; k < curves; ++k) r.y[k][index] = y[k];
        if (!early) {
            if (j != 0) ++count;
            widen_extremes(r, curves, index);
        }
    }
    r.npts = count;
}

// The continuous computation after its opening: the responses of the sectioned function whose
// cascade and parallel forms are given in s (rad/s), normalised by w0 for the sample interval,
// with every input times `level`. False when the fill stopped (the record left invalid).
bool run_continuous_time_response(data& r, const polyml& cascade, const polyml& parallel,
                                  bool parallel_usable, long double w0, long double level)
{
    r.ny = curves;
    const long double tmax = time_span(r, w0);
    if (minimum_time_refused(r, tmax, false)) return false;
    if (w0 == 0) {
        show_notice("ERROR!", "Unable to Generate Distributed Time Response");
        r.val = 0;
        return false;
    }
    r.xmin = mint;
    r.xmax = static_cast<double>(tmax);
    r.llogx = r.lsampled = 0;

    // N + 1 samples from 0 to tmax; N within the curve capacity.
    const int n = std::clamp(time_points, 1, max_time_points);
    const long double T = tmax * w0 / n;  // normalised interval
    const long double dt = tmax / n;      // in seconds
    time_work& w = work();
    w.parallel = parallel;
    w.cascade = cascade;
    w.parallel.scale_variable(w0);
    w.cascade.scale_variable(w0);
    const poly2l& whole = w.cascade.meml[1];
    if (whole.num.or > whole.den.or) {
        w.ramp = matched_z_transform_copy(w.cascade, static_cast<double>(T));
        w.ramp *= w.cascade.k;
    } else {
        w.ramp = bilinear_transform_sections_copy(w.cascade, static_cast<double>(T), false);
    }
    const bool dm = r.ldatamode != 0;
    // The closed-form ramp serves wherever the parallel form does, a pole at the origin
    // included; the step and impulse copies cannot map such a pole.
    static ramp_terms exact_ramp;
    const bool ramp_exact = !dm && parallel_usable && exact_ramp.take(w.parallel);
    if (dm || has_pole_at_origin(w.parallel) || !parallel_usable) {
        w.step = w.ramp;
        w.impulse = w.ramp;
    } else {
        w.step = step_invariant_transform_copy(w.parallel, static_cast<double>(T));
        w.impulse = impulse_invariant_transform_copy(w.parallel, static_cast<double>(T));
    }
    reset_extremes(r, curves);
    const long double v = level;
    const long double start = static_cast<long double>(mint) * w0;
    store_continuous_points(r, n, [&](int j) { return j * T < start; }, [&](int j, double* y) {
        const bool first = j == 0;
        const long double t = j * dt;
        long double step_in = dm ? user_data_at(t, first) : c_1;
        long double ramp_in = t;
        long double impulse_in = first ? c_1 / dt : c_0;
        step_in *= v;
        ramp_in *= v;
        impulse_in *= v;
        y[0] = static_cast<double>(w.step.filter_sample(step_in, 0, first));
        // The form runs in time scaled by w0: its ramp response at w0 t, to the input w0 t.
        y[1] = static_cast<double>(dm            ? step_in
                                   : ramp_exact ? v * exact_ramp.at(j * T) / w0
                                                : w.ramp.filter_sample(ramp_in, 1, first));
        y[2] = static_cast<double>(dm ? c_0 : w.impulse.filter_sample(impulse_in, 2, first));
    });
    r.xmin = mint;
    r.xmax = static_cast<double>(tmax);
    return true;
}

}  // namespace

void compute_continuous_time_response(data& r)
{
    if (check_time_response_range(r)) return;
    stamp_graph_record(r);
    if (r.val) return;
    if (!recompute_design(r, false)) return;
    const long double v = vsg_analysis ? source_load_divider() : c_1;
    if (!run_continuous_time_response(r, gsmp, gsms, gsms.repr == 0, gs.param.cutfr, v)) return;
    close_fill(r, false);
}

bool compute_function_time_response(data& r, const polyml& cascade, const polyml& parallel,
                                    bool parallel_usable, long double w0, long double level,
                                    const ::param& shown)
{
    if (check_time_response_range(r)) return false;
    stamp_graph_record(r);
    r.val = 0;
    if (!cascade.val) return false;
    if (!run_continuous_time_response(r, cascade, parallel, parallel_usable, w0, level)) return false;
    close_fill(r, false);
    r.param = shown;
    r.param.z = 0;
    return true;
}

bool compute_sampled_time_response(data& r, const std::function<bool(long double, complexl&)>& transfer,
                                   long double band_top, long double w0, const ::param& shown)
{
    if (check_time_response_range(r)) return false;
    stamp_graph_record(r);
    r.val = 0;
    r.ny = curves;
    const long double tmax = time_span(r, w0);
    const char* const refused = "Unable to Generate Distributed Time Response";
    if (r.ldatamode != 0) {
        show_notice("ERROR!", refused, "Time Data Is Filtered Only Through a Transfer Function");
        return false;
    }
    if (minimum_time_refused(r, tmax, false)) return false;
    const int n = std::clamp(time_points, 1, max_time_points);
    auto curves_at = std::make_unique<sampled_curves>();
    switch (sampled_time_curves(transfer, tmax, n, band_top, *curves_at)) {
    case sampled_outcome::done: break;
    case sampled_outcome::not_a_result:
        show_notice("ERROR!", refused, "Its Analysis Gives No Result at Some Frequency");
        return false;
    case sampled_outcome::not_settled:
        show_notice("ERROR!", refused, "Its Response Has Not Settled Within the Longest Transform");
        return false;
    case sampled_outcome::too_many_points: {
        // The span the longest transform holds at this band: twice the span in steps of the plan.
        sampled_time_plan p;
        long double limit = tmax;
        while (limit > c_0 && !plan_sampled_time(limit, n, band_top, p)) limit /= c_2;
        show_notice("ERROR!", refused, "Set Maximum Time to Below " + format_value(limit, 3, true, "Sec"));
        return false;
    }
    }
    const sampled_curves& c = *curves_at;
    r.llogx = r.lsampled = 0;
    reset_extremes(r, curves);
    const long double dt = tmax / n;
    store_continuous_points(r, n, [&](int j) { return j * dt < static_cast<long double>(mint); },
                            [&](int j, double* y) {
                                y[0] = static_cast<double>(c.step[j]);
                                y[1] = static_cast<double>(c.ramp[j]);
                                y[2] = static_cast<double>(c.impulse[j]);
                            });
    r.xmin = mint;
    r.xmax = static_cast<double>(tmax);
    close_fill(r, false);
    r.param = shown;
    r.param.z = 0;
    return true;
}

namespace {

// The discrete computation after its opening: `run(x, set, reset)` is the filter's next output
// for input x in delay-line set `set` (0 step, 1 ramp, 2 impulse), started afresh with `reset`;
// ts the sample interval, w0 the frequency that caps the span. False when the fill stopped.
template <class Run>
bool run_discrete_time_response(data& r, long double w0, long double ts, Run run)
{
    r.ny = curves;
    long double tmax = time_span(r, w0);
    // A span of more samples than the cap is cut to the cap, and the user told what was computed.
    if (ts > 0 && tmax / ts > static_cast<long double>(sample_cap)) {
        tmax = sample_cap * ts;
        show_notice("Warning", "Discrete Time Response Limited to 2000000 Samples",
                    "Computed from 0 to " + format_value(tmax, 3, true, "Sec"));
    }
    if (minimum_time_refused(r, tmax, true)) return false;
    if (w0 == 0 || ts == 0) {
        show_notice("ERROR!", "Unable to Generate Tx Distributed Response");
        r.val = 0;
        return false;
    }
    long n = static_cast<long>(std::floor(tmax / ts + 1e-5L));
    int decim = 1;
    while (n > last_point) {
        n = n / 2;
        decim *= 2;
    }
    r.xmin = mint;
    r.xmax = static_cast<double>(tmax);
    r.llogx = 0;
    r.lsampled = 1;
    reset_extremes(r, curves);
    r.npts = 0;


    const bool dm = r.ldatamode != 0;
    const long last = n * decim + 1;
    long offset = 0;
    bool retained_any = false;
    for (long j = 0; j <= last; ++j) {
        const bool first = j == 0;
        const long double t = j * ts;
        const long double step_in = dm ? user_data_at(t, first) : c_1;
        const long double ramp_in = t;
        const long double impulse_in = first ? c_1 / ts : c_0;
        if (t <= mint) offset = j / decim;
        const long index = std::max(0L, j / decim - offset);
        // The last sample of a full undecimated record has no place in a curve: stop before it.
        if (index > last_point) break;
        r.y[0][index] = static_cast<double>(run(step_in, 0, first));
        r.y[1][index] = static_cast<double>(dm ? step_in : run(ramp_in, 1, first));
        r.y[2][index] = static_cast<double>(dm ? c_0 : run(impulse_in, 2, first));
        if (mint <= t && t < maxt + ts) {
            if (!retained_any) {
                r.xstart = static_cast<double>(t);
                if (index > 0)
                    for (int k = 0; k < curves; ++k) r.ymin[k] = std::min(r.ymin[k], r.y[k][index - 1]);
                retained_any = true;
            }
            widen_extremes(r, curves, static_cast<int>(index));
            r.xstop = static_cast<double>(t);
            r.npts = static_cast<int>(index);
        }
    }
    r.xmin = mint;
    r.xmax = static_cast<double>(tmax);
    r.decim = decim;
    return true;
}

}  // namespace

void compute_discrete_time_response(data& r)
{
    if (check_time_response_range(r)) return;
    stamp_graph_record(r);
    if (r.val) return;
    if (!recompute_design(r, true)) return;
    const discrete_form form = current_discrete_form();
    const polyml& sections = form == discrete_form::cascade ? gzmp : gzms;
    const auto run = [&](long double x, int set, bool reset) -> long double {
        if (form == discrete_form::taps) return gzfir.filter_sample(x, set, reset);
        if (form == discrete_form::direct) return gz.filter_sample(x, set, set, reset);
        return sections.filter_sample(x, set, reset);
    };
    if (!run_discrete_time_response(r, gz.param.cutfr, gz.param.tn, run)) return;
    close_fill(r, true);
}

bool compute_sequence_time_response(data& r, const std::function<long double(long double, int, bool)>& run,
                                    long double ts, long double w0, const ::param& shown)
{
    if (check_time_response_range(r)) return false;
    stamp_graph_record(r);
    r.val = 0;
    if (!run_discrete_time_response(r, w0, ts, run)) return false;
    close_fill(r, true);
    r.param = shown;
    r.param.z = 1;
    return true;
}
