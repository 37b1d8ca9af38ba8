// The circuits of the three circuit windows as port analyses: lumped ladders, distributed
// filters and active circuits, with the options and transfer functions their response windows
// take.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "approx/transfer_drivers.h"
#include "circuit/analysis_status.h"
#include "circuit/circuit.h"
#include "active/records.h"
#include "circuit/lines/records.h"
#include "design/graph_records.h"
#include "graph/circuit_response.h"
#include "graph/sampled_time.h"
#include "graph/time_response.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

namespace {

bool usable_resistance(long double r) { return r > c_0 && r < 1e12L; }

}  // namespace

// ---- lumped ladders --------------------------------------------------------------------------

port_analysis lumped_port_analysis(const circuit& c)
{
    return [&c](long double w) {
        analysis_status h, in, out;
        port_point p;
        p.current_source = c.src == 'I';
        p.h = c.transfer_at(w, &h);
        p.zin = c.input_impedance_at(w, &in);
        p.zout = c.output_impedance_at(w, &out);
        p.zs = c.analysed_source_at(w);
        p.zl = c.analysed_load_at(w);
        p.valid = h.ok();
        p.zin_valid = in.ok();
        p.zout_valid = out.ok();
        return p;
    };
}

port_options lumped_port_options(const circuit& c, bool vsg)
{
    port_options o;
    o.both_terminated = c.param.prg != 0 && c.param.prl != 0;
    const long double rs = c.rg + (c.cbal != 0 ? c.brg : c_0);
    const long double rl = c.rl;
    if (vsg && rs + rl != c_0) o.level = rl / (rs + rl);
    o.zin_reference = usable_resistance(rs) ? rs : usable_resistance(rl) ? rl : c_1;
    o.zout_reference = usable_resistance(rl) ? rl : usable_resistance(rs) ? rs : c_1;
    o.source_resistance = rs;
    o.load_resistance = rl;
    return o;
}

poly2l lumped_transfer_function(const circuit& c, const port_options& o)
{
    auto work = std::make_unique<circuit>(c);
    poly2l h = work->transfer_function();
    if (!h.val) return h;
    long double k = o.level;
    if (o.both_terminated) {
        const long double rs = c.rg + (c.cbal != 0 ? c.brg : c_0);
        const long double rl = c.rl;
        const long double through = c.src == 'I' ? rs : rl;
        k *= (rs > c_0 && rl > c_0 && through != c_0) ? c_2 * std::sqrt(rs * rl) / through : c_0;
    }
    h.num.scale_poly(k);
    const long double w0 = c.cutoff() != c_0 ? c.cutoff() : c_1;
    h.scale_variable(c_1 / w0);
    h.val = 1;
    return h;
}

bool fill_transfer_time_response(data& r, const poly2l& h, long double w0, const ::param& shown)
{
    r.val = 0;
    if (!h.val || !(w0 > c_0)) return false;
    struct forms {
        polyml cascade, parallel;
    };
    auto f = std::make_unique<forms>();
    f->cascade.from_rational(h);
    if (!f->cascade.val) return false;
    f->parallel.to_parallel(f->cascade, h);
    const bool parallel_usable = f->parallel.val && f->parallel.repr == 0;
    if (!compute_function_time_response(r, f->cascade, f->parallel, parallel_usable, w0, c_1, shown)) return false;
    set_text_field(r.caption, "Circuit Time Response");
    return true;
}

bool fill_lumped_time_response(data& r, const circuit& c, const port_options& o)
{
    r.val = 0;
    const poly2l h = lumped_transfer_function(c, o);
    const long double w0 = c.cutoff() != c_0 ? c.cutoff() : c_1;
    return fill_transfer_time_response(r, h, w0, c.param);
}

// ---- distributed filters ---------------------------------------------------------------------

namespace {

// The filter and two copies closed by other resistive loads. Seen from its load, the filter
// with its source is a Thevenin source behind Zout, so the voltage transfers under two loads
// fix Zout: h_i (Z_i + Zout) = k Z_i, Zout = Z1 Z2 (r - 1) / (Z2 - r Z1) with r = h2 / h1.
// At a transmission zero the transfers are rounding noise and say nothing of the output side:
// there (transfers below `decoupled_transfer`) the reflection on the port resistance, smooth
// where Zout has a pole, is taken midway between its values just below and above.
// The analysis writes its switch copies into the records it runs on, so it runs on these
// copies only.
struct line_copies {
    transline work;
    transline alternative[2];
};

constexpr long double decoupled_transfer = 1e-10L;
constexpr long double zero_step = 1e-4L;

bool finite_value(complexl v) { return std::isfinite(v.re) && std::isfinite(v.im); }

bool nonzero(complexl v) { return v.re != c_0 || v.im != c_0; }

// The voltage transfer of copy `a` at w (a current source's Il / Is times Zl / Zs).
complexl voltage_transfer(transline& a, long double w, complexl zs)
{
    const complexl h = a.transfer_at(w);
    if (a.src != 'I') return h;
    return nonzero(zs) ? h * a.analysed_load_at(w) / zs : cl_zero;
}

// Zout from the two copies at w; false where the transfers cannot fix it.
bool thevenin_output(line_copies& k, long double w, complexl zs, complexl& zout)
{
    const complexl z1 = k.alternative[0].analysed_load_at(w), z2 = k.alternative[1].analysed_load_at(w);
    const complexl h1 = voltage_transfer(k.alternative[0], w, zs), h2 = voltage_transfer(k.alternative[1], w, zs);
    if (!finite_value(h1) || !finite_value(h2)) return false;
    if (std::max(abs(h1), abs(h2)) < decoupled_transfer || !nonzero(h1)) return false;
    const complexl r = h2 / h1;
    const complexl den = z2 - r * z1;
    zout = nonzero(den) ? z1 * z2 * (r - cl_one) / den : complexl(1e100L, c_0);
    return finite_value(zout);
}

}  // namespace

port_analysis transline_port_analysis(const transline& t)
{
    auto k = std::make_shared<line_copies>();
    k->work = t;
    const long double r = usable_resistance(t.rl) ? t.rl : usable_resistance(t.rg) ? t.rg : 50.0L;
    const long double loads[2] = {0.25L * r, 4.0L * r};
    for (int i = 0; i < 2; ++i) {
        transline& a = k->alternative[i];
        a = t;
        a.ntabzl = -1;
        a.lzmode = 0;
        a.rl = static_cast<double>(loads[i]);
    }
    return [k, r](long double w) {
        port_point p;
        transline& a = k->work;
        p.current_source = a.src == 'I';
        p.zs = a.analysed_source_at(w);
        p.zl = a.analysed_load_at(w);
        p.zin = a.input_impedance_at(w);
        p.h = a.transfer_at(w);
        p.zout_valid = thevenin_output(*k, w, p.zs, p.zout);
        if (!p.zout_valid) {
            complexl below, above;
            const long double wb = w * (c_1 - zero_step), wa = w * (c_1 + zero_step);
            p.zout_valid = thevenin_output(*k, wb, k->work.analysed_source_at(wb), below) &&
                           thevenin_output(*k, wa, k->work.analysed_source_at(wa), above);
            if (p.zout_valid) {
                const complexl ref(r, c_0);
                const complexl g = ((below - ref) / (below + ref) + (above - ref) / (above + ref)) * complexl(0.5L, c_0);
                const complexl den = cl_one - g;
                p.zout = nonzero(den) ? ref * (cl_one + g) / den : complexl(1e100L, c_0);
                p.zout_valid = finite_value(p.zout);
            }
        }
        return p;
    };
}

port_options transline_port_options(const transline& t, bool vsg)
{
    port_options o;
    o.both_terminated = t.param.TRg != 0 && t.param.TRl != 0 && !t.param.diplex && !t.param.diplex2;
    const long double rs = t.rg + (t.cbal ? t.xbrg : 0.0);
    const long double rl = t.rl;
    if (vsg && rs + rl != c_0) o.level = rl / (rs + rl);
    o.zin_reference = usable_resistance(rs) ? rs : usable_resistance(rl) ? rl : c_1;
    o.zout_reference = usable_resistance(rl) ? rl : usable_resistance(rs) ? rs : c_1;
    o.source_resistance = rs;
    o.load_resistance = rl;
    return o;
}

long double response_band_top(const ::param& p)
{
    const long double fc = p.cutfr;
    if (p.bpass || p.bstop) return fc + std::fabs(static_cast<long double>(p.bw));
    return p.hipas ? c_2 * fc : fc;
}

bool fill_transline_time_response(data& r, const transline& t, const port_options& o)
{
    r.val = 0;
    auto work = std::make_shared<transline>(t);
    const sampled_transfer at = [work, o](long double w, complexl& h) {
        port_point p;
        transline& a = *work;
        p.current_source = a.src == 'I';
        p.zs = a.analysed_source_at(w);
        p.zl = a.analysed_load_at(w);
        p.h = a.transfer_at(w);
        h = shown_transfer(p, o);
        return std::isfinite(h.re) && std::isfinite(h.im);
    };
    const long double w0 = t.param.cutfr > 0 ? static_cast<long double>(t.param.cutfr) : c_1;
    if (!compute_sampled_time_response(r, at, response_band_top(t.param), w0, t.param)) return false;
    set_text_field(r.caption, "Circuit Time Response");
    return true;
}

// ---- active circuits -------------------------------------------------------------------------

namespace {

// A cascade of sections in powers of z run sample by sample: section i, of denominator order m,
// gives y[k] d_m = sum_j n_j x[k - m + j] - sum_{j<m} d_j y[k - m + j]. Three delay-line sets
// (step, ramp, impulse), as the time fills run them.
class section_cascade {
public:
    explicit section_cascade(std::vector<poly2l> sections) : sections_(std::move(sections))
    {
        for (int set = 0; set < 3; ++set) reset(set);
    }
    long double run(long double x, int set, bool restart)
    {
        if (restart) reset(set);
        std::vector<line>& lines = lines_[static_cast<std::size_t>(set)];
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            const poly2l& f = sections_[i];
            line& d = lines[i];
            const int m = f.den.or;
            // x[0] the newest input, y[0] the newest output.
            for (int j = m; j > 0; --j) d.x[j] = d.x[j - 1];
            d.x[0] = x;
            long double y = c_0;
            for (int j = 0; j <= f.num.or; ++j) y += f.num.co[j] * d.x[m - j];
            for (int j = 0; j < m; ++j) y -= f.den.co[j] * d.y[m - j - 1];
            y /= f.den.co[m];
            for (int j = m - 1; j > 0; --j) d.y[j] = d.y[j - 1];
            if (m > 0) d.y[0] = y;
            x = y;
        }
        return x;
    }

private:
    struct line {
        std::vector<long double> x, y;
    };
    void reset(int set)
    {
        std::vector<line>& lines = lines_[static_cast<std::size_t>(set)];
        lines.assign(sections_.size(), line{});
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            const std::size_t m = static_cast<std::size_t>(std::max(sections_[i].den.or, 0));
            lines[i].x.assign(m + 1, c_0);
            lines[i].y.assign(std::max<std::size_t>(m, 1), c_0);
        }
    }
    std::vector<poly2l> sections_;
    std::vector<line> lines_[3];
};

}  // namespace

bool fill_active_time_response(data& r, const Actcir& a)
{
    r.val = 0;
    if (a.lswitch) {
        const char* why = nullptr;
        std::vector<poly2l> sections = a.z_transfer_sections(&why);
        const long double ts = a.param.tn;
        if (sections.empty() || !(ts > c_0)) return false;
        auto cascade = std::make_shared<section_cascade>(std::move(sections));
        const auto run = [cascade](long double x, int set, bool reset) { return cascade->run(x, set, reset); };
        const long double w0 = a.param.cutfr > 0 ? static_cast<long double>(a.param.cutfr) : c_1;
        if (!compute_sequence_time_response(r, run, ts, w0, a.param)) return false;
        set_text_field(r.caption, "Circuit Time Response");
        return true;
    }
    const long double w0 = a.param.cutfr > 0 ? static_cast<long double>(a.param.cutfr) : c_1;
    if (a.transfer_function_refusal() == nullptr)
        return fill_transfer_time_response(r, a.transfer_function(), w0, a.param);
    // The nodal circuits: their fitted function is theirs to about 1e-9, where the transform of
    // the sampled response is smoothed by its band limit (some 1e-3 of the step, a per cent of
    // the impulse's peak).
    if (const poly2l fitted = a.fitted_transfer_function(); fitted.val)
        return fill_transfer_time_response(r, fitted, w0, a.param);
    // The nodal set-up may write into the circuit it runs on: a copy of its own.
    auto work = std::make_shared<Actcir>(a);
    const sampled_transfer at = [work](long double w, complexl& h) {
        bool ok = true;
        h = work->response_at(w, &ok);
        return ok;
    };
    if (!compute_sampled_time_response(r, at, response_band_top(a.param), w0, a.param)) return false;
    set_text_field(r.caption, "Circuit Time Response");
    return true;
}

port_analysis active_port_analysis(const Actcir& a)
{
    // The nodal set-up may write into the circuit it runs on: a copy of its own.
    std::shared_ptr<Actcir> k = std::make_shared<Actcir>(a);
    return [k](long double w) {
        port_point p;
        bool ok = true;
        p.h = k->response_at(w, &ok);
        p.valid = ok;
        bool zin_ok = true;
        p.zin = k->input_impedance_at(w, &zin_ok);
        p.zin_valid = zin_ok;
        // Driven by an ideal voltage source, its output an amplifier's: no terminations.
        p.zs = cl_zero;
        p.zl = complexl(1e100L, c_0);
        p.zout_valid = false;
        return p;
    };
}

port_options active_port_options(const Actcir&)
{
    port_options o;
    o.both_terminated = false;
    o.zin_reference = 50.0L;
    return o;
}
