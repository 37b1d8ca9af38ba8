// The response curves of a synthesised circuit from its own analysis.

#include "graph/circuit_response.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include "circuit/analysis_status.h"
#include "approx/transfer_drivers.h"
#include "circuit/circuit.h"
#include "circuit/open_load.h"
#include "design/graph_records.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/freq_response.h"
#include "graph/record_fill.h"
#include "graph/time_response.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

namespace {

constexpr long double to_degrees = 180.0L / pi;
// Relative step of the central difference of the group delay: its truncation error is of
// order 1e-12 of the delay and the rounding of the 80-bit analysis stays below that.
constexpr long double delay_step = 1e-6L;

long double phase_of(complexl h)
{
    const long double p = arg(h);
    return p <= -pi ? p + c_2 * pi : p;
}

bool finite(complexl z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// Power-wave reflection of z on the termination t.
complexl reflection_on(complexl z, complexl t)
{
    const complexl d = z + t;
    if (d.re == c_0 && d.im == c_0) return complexl(c_1, c_0);
    return (z - conj(t)) / d;
}

void set_frequency_titles(data& r, const char* caption, bool hertz)
{
    set_text_field(r.xtitle, hertz ? "Frequency (Hz)" : "Frequency (R/S)");
    set_text_field(r.caption, caption);
}

// Curves 0..6 of a single-trace record from one complex value per point (and a delay).
void store_single(data& r, int j, complexl h, long double delay)
{
    const long double mag = abs(h);
    const long double ph = phase_of(h);
    r.y[0][j] = static_cast<double>(db20(mag));
    r.y[1][j] = static_cast<double>(ph * to_degrees);
    r.y[2][j] = static_cast<double>(delay);
    r.y[3][j] = static_cast<double>(mag);
    r.y[4][j] = static_cast<double>(ph);
    r.y[5][j] = static_cast<double>(h.re);
    r.y[6][j] = static_cast<double>(h.im);
}

void store_impedance(data& r, int j, complexl z, long double reference)
{
    const long double mag = abs(z);
    const long double ph = phase_of(z);
    const complexl g = reflection_on(z, complexl(reference, c_0));
    r.y[0][j] = static_cast<double>(db20(mag));
    r.y[1][j] = static_cast<double>(ph * to_degrees);
    r.y[2][j] = static_cast<double>(z.re);
    r.y[3][j] = static_cast<double>(mag);
    r.y[4][j] = static_cast<double>(ph);
    r.y[5][j] = static_cast<double>(g.re);
    r.y[6][j] = static_cast<double>(g.im);
}

void store_three(data& r, int j, complexl a, complexl b, complexl c)
{
    const complexl v[3] = {a, b, c};
    for (int t = 0; t < 3; ++t) {
        r.y[t][j] = static_cast<double>(db20(abs(v[t])));
        r.y[3 + t][j] = static_cast<double>(abs(v[t]));
        r.y[6 + 2 * t][j] = static_cast<double>(v[t].re);
        r.y[7 + 2 * t][j] = static_cast<double>(v[t].im);
    }
}

// The values of the point that the graph of `kind` reads are results.
bool point_usable(const port_point& p, circuit_graph kind)
{
    const bool h = p.valid && finite(p.h);
    const bool in = p.zin_valid && finite(p.zin);
    const bool out = p.zout_valid && finite(p.zout);
    switch (kind) {
    case circuit_graph::frequency: return h;
    case circuit_graph::reflection_in:
    case circuit_graph::impedance_in: return in;
    case circuit_graph::reflection_out:
    case circuit_graph::impedance_out: return out;
    case circuit_graph::s_parameters: return h && in && out;
    }
    return false;
}

}  // namespace

response_grid main_window_grid()
{
    response_grid g;
    g.minf = minf;
    g.maxf = maxf;
    g.points = freq_points;
    g.logarithmic = logdef != 0;
    g.hertz = lhz != 0;
    return g;
}

int grid_intervals(const response_grid& g) { return std::clamp(g.points, min_freq_points, max_freq_points); }

namespace {

bool usable_frequency(long double w) { return std::isfinite(w) && w > c_0; }

// The decades of the automatic limits; a value they refuse (0, negative, above 300) is their
// start value.
long double usable_decades(double decades)
{
    return std::isfinite(decades) && decades > 0 && decades <= 300 ? static_cast<long double>(decades) : c_2;
}

bool band_class(const param& p) { return p.bpass != 0 || p.bstop != 0; }

// Centre and width of a band design (rad/s): the centre `cutfr`, else the geometric mean of
// the corners; the width `bw`, else the corners' difference. False when either is unusable.
bool band_of(const param& p, long double& w0, long double& width)
{
    const long double lower = std::fabs(static_cast<long double>(p.bw1));
    const long double upper = std::fabs(static_cast<long double>(p.bw2));
    w0 = p.cutfr;
    if (!usable_frequency(w0)) w0 = std::sqrt(lower * upper);
    width = std::fabs(static_cast<long double>(p.bw));
    if (!usable_frequency(width)) width = upper - lower;
    return usable_frequency(w0) && usable_frequency(width);
}

// Half the sample rate of a sampled design (rad/s), or 0 for a continuous one. A sampled
// response repeats above it: its band lies below.
long double sampled_band_top(const param& p)
{
    const long double ts = p.tn;
    if (p.z == 0 || !(ts > c_0) || !std::isfinite(ts)) return c_0;
    const long double top = pi / ts;
    return usable_frequency(top) ? top : c_0;
}

}  // namespace

response_grid design_band_grid(const param& p, const response_grid& like, double decades)
{
    const long double h = std::pow(10.0L, usable_decades(decades) / c_2);
    response_grid g = like;
    long double top = 0;
    if (band_class(p)) {
        long double w0 = 0, width = 0;
        if (!band_of(p, w0, width)) return like;
        // w/w0 - w0/w = x: w = w0 (x/2 + sqrt(x^2/4 + 1)), the lower one w0^2 / w.
        const long double x = h * width / w0;
        top = w0 * (x / c_2 + std::sqrt(x * x / 4.0L + c_1));
        g.minf = w0 * w0 / top;
    } else {
        const long double w0 = p.cutfr;
        if (!usable_frequency(w0)) return like;
        top = w0 * h;
        g.minf = w0 / h;
    }
    g.maxf = top;
    if (const long double nyquist = sampled_band_top(p); nyquist > c_0 && g.maxf >= nyquist) {
        // A sampled design: its band, no image of it; on a linear axis from 0. The last point
        // lies one step of the axis short of half the sample rate, as a DFT grid's does: there
        // many designs have their zero, whose depth in dB is rounding's and would set the scale.
        const long double steps = static_cast<long double>(grid_intervals(like)) + c_1;
        if (!like.logarithmic) {
            g.minf = c_0;
            g.maxf = nyquist * (steps - c_1) / steps;
        } else if (g.minf < nyquist) {
            g.maxf = nyquist * std::pow(g.minf / nyquist, c_1 / steps);
        }
    }
    if (!(g.minf >= c_0) || (like.logarithmic && !usable_frequency(g.minf)) || !(g.maxf > g.minf) ||
        !std::isfinite(g.maxf))
        return like;
    return g;
}

bool grid_shows_design(const param& p, const response_grid& shown, double decades)
{
    response_grid g = shown;
    if (const long double nyquist = sampled_band_top(p); nyquist > c_0) {
        // Only the part below half the sample rate can show a sampled design.
        if (!(g.minf < nyquist)) return false;
        g.maxf = std::min(g.maxf, nyquist);
    }
    if (!(g.maxf > g.minf)) return false;
    if (band_class(p)) {
        long double w0 = 0, width = 0;
        if (!band_of(p, w0, width)) return true;
        // The band's corners, geometric about the centre: lower x upper = w0^2.
        const long double upper = width / c_2 + std::sqrt(width * width / 4.0L + w0 * w0);
        const long double lower = w0 * w0 / upper;
        return g.minf < upper && g.maxf > lower;
    }
    const long double w0 = p.cutfr;
    if (!usable_frequency(w0)) return true;
    const long double h = std::pow(10.0L, usable_decades(decades) / c_2);
    return p.hipas ? g.maxf > w0 && g.minf < w0 * h : g.minf < w0 && g.maxf > w0 / h;
}

double design_time_span(const param& p, double decades, bool hertz)
{
    const long double h = std::pow(10.0L, usable_decades(decades) / c_2);
    long double w = p.cutfr;
    if (band_class(p)) {
        long double w0 = 0, width = 0;
        if (!band_of(p, w0, width)) return 0;
        w = width / c_2;
    }
    if (!usable_frequency(w)) return 0;
    const long double f = hertz ? w / (c_2 * pi) : w;
    return static_cast<double>(h / f);
}

circuit_graph_range circuit_window_range(const param& shown, bool time_range_chosen)
{
    circuit_graph_range r;
    const response_grid main = main_window_grid();
    r.grid = main;
    r.mint = mint;
    r.maxt = maxt;
    if (!auto_freq_scale && grid_shows_design(shown, main, freq_decades)) return r;
    const response_grid own = design_band_grid(shown, main, freq_decades);
    const double span = design_time_span(shown, freq_decades, lhz != 0);
    if (own.minf == main.minf && own.maxf == main.maxf) return r;
    r.grid = own;
    r.fitted = true;
    // A time range the user typed stays where it shows this design: it starts before the span
    // ends and ends within the decades' factor of it (a range for another design gives way).
    const double h = static_cast<double>(std::pow(10.0L, usable_decades(freq_decades) / c_2));
    const bool typed_shows = time_range_chosen && !auto_freq_scale && mint >= 0 && mint < span && maxt > mint &&
                             maxt >= span / h && maxt <= span * h;
    if (span > 0 && !typed_shows) {
        r.mint = 0;
        r.maxt = span;
    }
    return r;
}

long double grid_frequency(const response_grid& g, int j)
{
    const int n = grid_intervals(g);
    if (g.logarithmic) {
        const long double a = std::log(g.minf);
        const long double b = std::log(g.maxf);
        return std::exp(a + j * (b - a) / n);
    }
    return g.minf + j * (g.maxf - g.minf) / n;
}

complexl port_s21(const port_point& p)
{
    const long double rs = p.zs.re, rl = p.zl.re;
    if (!(rs > c_0) || !(rl > c_0)) return cl_zero;
    const long double k = c_2 * std::sqrt(rs * rl);
    const complexl through = p.current_source ? p.zs : p.zl;
    if (through.re == c_0 && through.im == c_0) return cl_zero;
    return p.h * k / through;
}

complexl shown_transfer(const port_point& p, const port_options& o)
{
    return (o.both_terminated ? port_s21(p) : p.h) * o.level;
}

complexl port_s11(const port_point& p) { return reflection_on(p.zin, p.zs); }

complexl port_s22(const port_point& p) { return reflection_on(p.zout, p.zl); }

long double two_port_reference(const port_options& o)
{
    auto usable = [](long double r) { return r > c_0 && r < 1e12L; };
    if (usable(o.load_resistance) && !calvera::loads::taken_as_open_load(o.source_resistance, o.load_resistance))
        return o.load_resistance;
    if (usable(o.source_resistance)) return o.source_resistance;
    return 50.0L;
}

bool port_scattering(const port_point& p, long double r, complexl s[2][2])
{
    using cx = std::complex<long double>;
    if (!p.valid || !p.zin_valid || !p.zout_valid || !(r > c_0) || !std::isfinite(r)) return false;
    const cx zin(p.zin.re, p.zin.im), zout(p.zout.re, p.zout.im), zs(p.zs.re, p.zs.im), zl(p.zl.re, p.zl.im);
    const cx h(p.h.re, p.h.im);
    for (const cx& v : {zin, zout, zs, zl, h})
        if (!std::isfinite(v.real()) || !std::isfinite(v.imag())) return false;
    // T = Il / Es: a voltage source's transfer is Vl / Es, a current source's Il / Is with
    // Es = Is Zs (the Norton source as its Thevenin twin).
    const cx through = p.current_source ? zs : zl;
    if (through == cx(0)) return false;
    const cx t = h / through;
    const cx P = zin + zs, Q = zout + zl, R(r, c_0);
    // Rows of I + G diag(r - Zs, r - Zl) and of G, times P and Q.
    const cx m11 = zin + R, m12 = P * t * (zl - R), m21 = Q * t * (zs - R), m22 = zout + R;
    const cx g11 = cx(1), g12 = -P * t, g21 = -Q * t, g22 = cx(1);
    const cx det = m11 * m22 - m12 * m21;
    const long double scale = std::max(std::abs(m11 * m22), std::abs(m12 * m21));
    if (!(std::abs(det) > scale * 1e-17L)) return false;
    // X = M^-1 G, S = I - 2 r X.
    const cx x11 = (m22 * g11 - m12 * g21) / det, x12 = (m22 * g12 - m12 * g22) / det;
    const cx x21 = (m11 * g21 - m21 * g11) / det, x22 = (m11 * g22 - m21 * g12) / det;
    const cx two_r = cx(c_2 * r);
    const cx out[2][2] = {{cx(1) - two_r * x11, -two_r * x12}, {-two_r * x21, cx(1) - two_r * x22}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            if (!std::isfinite(out[i][j].real()) || !std::isfinite(out[i][j].imag())) return false;
            s[i][j] = complexl(out[i][j].real(), out[i][j].imag());
        }
    return true;
}

std::string circuit_graph_caption(circuit_graph kind)
{
    switch (kind) {
    case circuit_graph::frequency: return "Circuit Frequency Response";
    case circuit_graph::reflection_in: return "Circuit Input Reflection";
    case circuit_graph::reflection_out: return "Circuit Output Reflection";
    case circuit_graph::impedance_in: return "Circuit Input Impedance";
    case circuit_graph::impedance_out: return "Circuit Output Impedance";
    case circuit_graph::s_parameters: return "Circuit S Parameters";
    }
    return {};
}

bool fill_circuit_graph(data& r, circuit_graph kind, const port_analysis& at, const port_options& o,
                        const response_grid& g)
{
    r.val = 0;
    if (!at || !(g.minf > 0) || !(g.maxf > g.minf) || !std::isfinite(g.maxf)) return false;
    const int n = grid_intervals(g);
    r.npts = n;
    r.llogx = g.logarithmic ? 1 : 0;
    const long double unit = (!g.logarithmic && g.hertz) ? c_1 / (c_2 * pi) : c_1;
    r.xmin = static_cast<double>(g.minf * unit);
    r.xmax = static_cast<double>(g.maxf * unit);
    r.lxmin = static_cast<double>(std::log(g.minf));
    r.lxmax = static_cast<double>(std::log(g.maxf));
    const bool three = kind == circuit_graph::s_parameters;
    const int curves = three ? 12 : 7;
    reset_extremes(r, curves);
    for (int j = 0; j <= n; ++j) {
        const long double w = grid_frequency(g, j);
        const port_point p = at(w);
        if (!point_usable(p, kind)) return false;
        switch (kind) {
        case circuit_graph::frequency: {
            const port_point lo = at(w * (c_1 - delay_step));
            const port_point hi = at(w * (c_1 + delay_step));
            if (!point_usable(lo, kind) || !point_usable(hi, kind)) return false;
            const complexl a = shown_transfer(lo, o), b = shown_transfer(hi, o);
            long double delay = c_0;
            if (abs(a) != c_0 && abs(b) != c_0) delay = -arg(b / a) / (c_2 * delay_step * w);
            store_single(r, j, shown_transfer(p, o), delay);
            break;
        }
        case circuit_graph::reflection_in: store_single(r, j, port_s11(p), c_0); break;
        case circuit_graph::reflection_out: store_single(r, j, port_s22(p), c_0); break;
        case circuit_graph::impedance_in: store_impedance(r, j, p.zin, o.zin_reference); break;
        case circuit_graph::impedance_out: store_impedance(r, j, p.zout, o.zout_reference); break;
        case circuit_graph::s_parameters: store_three(r, j, port_s21(p), port_s11(p), port_s22(p)); break;
        }
        for (int k = 0; k < curves; ++k)
            if (!std::isfinite(r.y[k][j])) return false;
        widen_extremes(r, curves, j);
    }
    r.ny = 5;
    const std::string caption = circuit_graph_caption(kind);
    set_frequency_titles(r, caption.c_str(), g.hertz);
    for (int k = 0; k < data::axes; ++k) set_text_field(r.ytitle[k], "");
    switch (kind) {
    case circuit_graph::frequency:
        set_text_field(r.ytitle[0], o.both_terminated ? "S21 (dB)" : "Magnitude (dB)");
        set_text_field(r.ytitle[1], "Phase (Deg)");
        set_text_field(r.ytitle[2], "Group Delay (Sec)");
        set_text_field(r.ytitle[3], o.both_terminated ? "S21" : "Magnitude");
        set_text_field(r.ytitle[4], "Phase (Rad)");
        set_text_field(r.ytitle[5], "Real");
        set_text_field(r.ytitle[6], "Imaginary");
        break;
    case circuit_graph::reflection_in:
    case circuit_graph::reflection_out: {
        const bool in = kind == circuit_graph::reflection_in;
        set_text_field(r.ytitle[0], in ? "S11 (dB)" : "S22 (dB)");
        set_text_field(r.ytitle[1], in ? "S11 Phase (Deg)" : "S22 Phase (Deg)");
        set_text_field(r.ytitle[3], in ? "S11" : "S22");
        set_text_field(r.ytitle[4], in ? "S11 Phase (Rad)" : "S22 Phase (Rad)");
        set_text_field(r.ytitle[5], "Real");
        set_text_field(r.ytitle[6], "Imaginary");
        break;
    }
    case circuit_graph::impedance_in:
    case circuit_graph::impedance_out: {
        const bool in = kind == circuit_graph::impedance_in;
        set_text_field(r.ytitle[0], in ? "Zin (dB Ohm)" : "Zout (dB Ohm)");
        set_text_field(r.ytitle[1], in ? "Zin Angle (Deg)" : "Zout Angle (Deg)");
        set_text_field(r.ytitle[2], in ? "Re Zin (Ohm)" : "Re Zout (Ohm)");
        set_text_field(r.ytitle[3], in ? "Zin (Ohm)" : "Zout (Ohm)");
        set_text_field(r.ytitle[4], in ? "Zin Angle (Rad)" : "Zout Angle (Rad)");
        set_text_field(r.ytitle[5], "Real");
        set_text_field(r.ytitle[6], "Imaginary");
        break;
    }
    case circuit_graph::s_parameters:
        set_text_field(r.ytitle[0], "S21 (dB)");
        set_text_field(r.ytitle[1], "S11 (dB)");
        set_text_field(r.ytitle[2], "S22 (dB)");
        set_text_field(r.ytitle[3], "S21");
        set_text_field(r.ytitle[4], "S11");
        set_text_field(r.ytitle[5], "S22");
        break;
    }
    r.ltrace3 = three ? 1 : 0;
    r.lnodelay3 = 0;
    r.type = kind == circuit_graph::frequency ? data::frequency
             : (kind == circuit_graph::impedance_in || kind == circuit_graph::impedance_out) ? data::input_impedance
                                                                                              : data::reflection;
    r.lfreq = 1;
    r.ltime = 0;
    r.lsampled = 0;
    r.lasbase = 0;
    r.val = 1;
    return true;
}
