// Frequency responses and S parameters of the ideal design.

#include "graph/freq_response.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "approx/delay_equalizer_design.h"
#include "approx/main_window_controls.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_gs.h"
#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "design/graph_records.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/discrete_form.h"
#include "graph/range_checks.h"
#include "graph/record_fill.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"

namespace {

constexpr long double to_degrees = 180.0L / pi;

// The frequency of point j of n in rad/s.
long double point_frequency(int j, int n)
{
    // Log spacing divides the ratio of the ends evenly, so both ends must be above zero; for 1 to
    // 100 and n = 2, point 1 lies at 10, where the linear branch gives 50.5.
    if (logdef) {
        const long double a = std::log(static_cast<long double>(minf));
        const long double b = std::log(static_cast<long double>(maxf));
        return std::exp(a + j * (b - a) / n);
    }
    return minf + j * (static_cast<long double>(maxf) - minf) / n;
}

// Phase in (-pi, pi].
long double phase_of(complexl h)
{
    // An angle of exactly -pi is turned into pi, so the negative real axis has one value and the
    // curve does not jump between -180 and 180 degrees there.
    const long double p = arg(h);
    return p <= -pi ? p + c_2 * pi : p;
}

// p(z) and p'(z) by Horner's rule.
template <class Poly>
void value_and_slope(const Poly& p, complexl z, complexl& v, complexl& dv)
{
    v = cl_zero;
    dv = cl_zero;
    // dv is updated first because it needs v from before this coefficient. For 2z + 3 the passes
    // give dv = 0, v = 2, then dv = 2, v = 2z + 3.
    for (int i = p.or; i >= 0; --i) {
        dv = dv * z + v;
        v = v * z + complexl(p.co[i], c_0);
    }
}

// Re{z D'/D - z N'/N}: the group delay of N(z)/D(z) in samples at z on the unit circle.
template <class Poly>
long double sample_delay(const Poly& num, const Poly& den, complexl z)
{
    complexl n, dn, d, dd;
    value_and_slope(num, z, n, dn);
    value_and_slope(den, z, d, dd);
    long double tau = c_0;
    // A numerator or denominator that vanishes exactly at z would divide by zero, so its term is
    // left out. For N = 1 and D = z the result is 1, a delay of one sample.
    if (abs(d) != c_0) tau = tau + (z * dd / d).re;
    if (abs(n) != c_0) tau = tau - (z * dn / n).re;
    return tau;
}

long double section_sum_delay(const polyml& m, complexl z)
{
    // The delay comes from a logarithmic derivative, so the delays of multiplied sections add.
    // Sections are numbered from 1.
    long double tau = c_0;
    for (int i = 1; i <= m.npol; ++i) tau = tau + sample_delay(m.section[i].num, m.section[i].den, z);
    return tau;
}

// One evaluated frequency: the complex response and its group delay in seconds.
struct response_point {
    complexl h;
    long double delay;
};

// The x range, point count and flags every frequency fill shares; returns N.
int open_frequency_record(data& r)
{
    // n counts intervals: the fills write points 0 to n, one more than npts.
    const int n = std::clamp(freq_points, min_freq_points, max_freq_points);
    r.npts = n;
    r.llogx = logdef;
    // Only a linear axis is converted to hertz; with lhz set, 6.2832 rad/s is stored as 1. The
    // sampling itself stays in rad/s, since point_frequency reads minf and maxf directly.
    const long double unit = (!logdef && lhz) ? c_1 / (c_2 * pi) : c_1;
    r.xmin = static_cast<double>(minf * unit);
    r.xmax = static_cast<double>(maxf * unit);
    // An end at zero has no logarithm and stores 0 instead, which a linear range starting at 0
    // relies on.
    r.lxmin = minf > 0 ? std::log(minf) : 0.0;
    r.lxmax = maxf > 0 ? std::log(maxf) : 0.0;
    return n;
}

// Called at the end of a fill. Setting val marks the record as current, and open_fill then refuses
// to fill it again until val is cleared.
void close_frequency_record(data& r, std::int8_t type, bool discrete, std::uint8_t frozen)
{
    // Every axis takes the freeze flag of its graph kind, so a refill of a kind that is not frozen
    // drops the limits put in force on the record before.
    for (int k = 0; k < data::axes; ++k) r.ymaxset[k] = r.yminset[k] = frozen;
    r.divset = frozen;
    r.param.z = discrete ? 1 : 0;
    fill_param_from_main(r.param);
    r.type = type;
    r.lfreq = 1;
    r.ltime = 0;
    r.lsampled = 0;
    r.lasbase = 0;
    r.val = 1;
}

// Samples a response into the seven curves of a frequency record. The callable gets rad/s and must
// return the delay in seconds; it runs once for each of the n + 1 points.
template <class Evaluate>
void fill_single_trace(data& r, bool discrete, Evaluate&& at)
{
    const int n = open_frequency_record(r);
    constexpr int curves = 7;
    // The extremes have to be reset before the loop, because each point only widens them.
    reset_extremes(r, curves);
    for (int j = 0; j <= n; ++j) {
        const response_point p = at(point_frequency(j, n));
        const long double mag = abs(p.h);
        const long double ph = phase_of(p.h);
        r.y[0][j] = static_cast<double>(db20(mag));
        r.y[1][j] = static_cast<double>(ph * to_degrees);
        r.y[2][j] = static_cast<double>(p.delay);
        r.y[3][j] = static_cast<double>(mag);
        r.y[4][j] = static_cast<double>(ph);
        r.y[5][j] = static_cast<double>(p.h.re);
        r.y[6][j] = static_cast<double>(p.h.im);
        widen_extremes(r, curves, j);
    }
    r.ny = 5;
    set_text_field(r.xtitle, lhz ? "Frequency (Hz)" : "Frequency (R/S)");
    set_text_field(r.ytitle[0], "Magnitude (dB)");
    set_text_field(r.ytitle[1], "Phase (Deg)");
    set_text_field(r.ytitle[2], "Group Delay (Sec)");
    set_text_field(r.ytitle[3], "Magnitude");
    set_text_field(r.ytitle[4], "Phase (Rad)");
    set_text_field(r.ytitle[5], "Real");
    set_text_field(r.ytitle[6], "Imaginary");
    set_text_field(r.caption, discrete ? "Discrete Frequency Response" : "Continuous Frequency Response");
    r.ltrace3 = r.lnodelay3 = 0;
    close_frequency_record(r, data::frequency, discrete, freqfrez);
}

// The divider v scales the response but not the delay: a constant factor does not change with
// frequency.
response_point continuous_point(long double w, long double v)
{
    const complexl s(c_0, w);
    long double tau = c_0;
    for (int i = 1; i <= gsmp.npol; ++i) tau = tau + gsmp.section[i].group_delay_at(w);
    return {gsmp.evaluate(s) * v, tau};
}

// The opening the fills share: range, time stamp, current record, recomputation. False when the
// fill stops.
bool open_fill(data& r, bool discrete)
{
    // False does not always mean failure: a record that is already current also stops here, after
    // its time stamp has been renewed.
    if (check_frequency_response_range(r)) return false;
    stamp_graph_record(r);
    if (r.val) return false;
    return recompute_design(r, discrete);
}

}  // namespace

void fill_continuous_freq_response(data& r)
{
    // A current record returns here and keeps its equaliser figures along with its curves.
    if (!open_fill(r, false)) return;
    const long double v = vsg_analysis ? source_load_divider() : c_1;
    fill_single_trace(r, false, [v](long double w) { return continuous_point(w, v); });
    // A delay-equalised G(s): the spread of its delay over the band the equaliser flattens.
    r.equal = 0;
    // Cleared before the test, so a refill for a design without an equaliser does not keep the
    // spread of an earlier one.
    r.stdev = r.dif = 0.0;
    delay_band band;
    if (gs.val && gs.param.equal && design_equaliser_band(gs.param, gsmp, band)) {
        const delay_spread s = delay_spread_over(gsmp, band);
        r.equal = 1;
        r.stdev = static_cast<double>(s.stdev);
        r.dif = static_cast<double>(s.dif);
    }
}

void fill_discrete_freq_response(data& r)
{
    if (!open_fill(r, true)) return;
    // sample_delay and section_sum_delay count in samples, so each branch multiplies by this
    // period to get seconds.
    const long double ts = gz.param.tn;
    const discrete_form form = current_discrete_form();
    fill_single_trace(r, true, [ts, form](long double w) -> response_point {
        const complexl z = exp(complexl(c_0, w * ts));
        switch (form) {
        case discrete_form::taps: {
            // P(z)/z^N: the delay of z^N is N samples.
            complexl v, dv;
            // The delay is N less Re{z P'/P}. For the two taps of P = z + 1, N is 1 and the real
            // part is 1/2 on the unit circle, giving half a sample; at an exact zero of P the
            // result is N.
            value_and_slope(gzfir, z, v, dv);
            const long double tau = gzfir.or - (abs(v) != c_0 ? (z * dv / v).re : c_0);
            return {gzfir.evaluate_over_power(z), tau * ts};
        }
        case discrete_form::direct:
            return {gz.evaluate(z), sample_delay(gz.num, gz.den, z) * ts};
        case discrete_form::cascade:
            return {gzmp.evaluate(z), section_sum_delay(gzmp, z) * ts};
        case discrete_form::parallel:
            break;
        }
        // The parallel form adds its sections, and delays do not add over a sum, so the delay is
        // taken from the single ratio gz while the response still comes from gzms.
        return {gzms.evaluate(z), sample_delay(gz.num, gz.den, z) * ts};
    });
}

void fill_reflection_response(data& r)
{
    // Works in two passes: the first stores both responses and finds the peak of G, the second
    // writes the curves, since the scale factor is not known until every point has been evaluated.
    if (!open_fill(r, false)) return;
    compute_input_impedance();
    if (!ro.val) {
        // Clearing val lets the next call try again instead of taking the record as current.
        r.val = 0;
        return;
    }
    const int n = open_frequency_record(r);
    std::vector<complexl> s21(static_cast<std::size_t>(n) + 1), s11(static_cast<std::size_t>(n) + 1);
    int widest = 0;
    for (int j = 0; j <= n; ++j) {
        const complexl s(c_0, point_frequency(j, n));
        s21[static_cast<std::size_t>(j)] = gsmp.evaluate(s);
        s11[static_cast<std::size_t>(j)] = robiq.evaluate(s);
        // The strict comparison keeps the first of several equal peaks.
        if (abs(s21[static_cast<std::size_t>(j)]) > abs(s21[static_cast<std::size_t>(widest)])) widest = j;
    }
    // The one constant that makes the lossless identity hold where |G| is largest.
    const long double g = abs(s21[static_cast<std::size_t>(widest)]);
    const long double rho = abs(s11[static_cast<std::size_t>(widest)]);
    // With rho = 0.6 and g = 2, kappa is 0.8 / 2 = 0.4, so |S21| becomes 0.8 and 0.64 + 0.36 = 1.
    // The max keeps a rho rounded above 1 from giving a negative root, and a G that is zero
    // everywhere keeps the factor 1.
    const long double kappa = g > c_0 ? std::sqrt(std::max(c_0, c_1 - rho * rho)) / g : c_1;
    constexpr int curves = 12;
    reset_extremes(r, curves);
    for (int j = 0; j <= n; ++j) {
        const complexl a = s21[static_cast<std::size_t>(j)] * kappa;
        const complexl b = s11[static_cast<std::size_t>(j)];
        r.y[0][j] = static_cast<double>(db20(abs(a)));
        r.y[1][j] = static_cast<double>(db20(abs(b)));
        // Curves 2, 5, 10 and 11 belong to the absent third trace; they are zeroed because the
        // extremes run over all twelve curves.
        r.y[2][j] = 0;
        r.y[3][j] = static_cast<double>(abs(a));
        r.y[4][j] = static_cast<double>(abs(b));
        r.y[5][j] = 0;
        r.y[6][j] = static_cast<double>(a.re);
        r.y[7][j] = static_cast<double>(a.im);
        r.y[8][j] = static_cast<double>(b.re);
        r.y[9][j] = static_cast<double>(b.im);
        r.y[10][j] = r.y[11][j] = 0;
        widen_extremes(r, curves, j);
    }
    r.ny = 5;
    set_text_field(r.xtitle, lhz ? "Frequency (Hz)" : "Frequency (R/S)");
    set_text_field(r.ytitle[0], "S21 (dB)");
    set_text_field(r.ytitle[1], "S11 (dB)");
    set_text_field(r.ytitle[2], "");
    set_text_field(r.ytitle[3], "S21");
    set_text_field(r.ytitle[4], "S11");
    set_text_field(r.ytitle[5], "");
    set_text_field(r.caption, "S Parameters");
    r.ltrace3 = r.lnodelay3 = 1;
    close_frequency_record(r, data::reflection, false, rofreqfrez);
}
