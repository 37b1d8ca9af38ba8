// The circuits of the three circuit windows as port analyses: lumped ladders, distributed
// filters and active circuits, with the options and transfer functions their response windows
// take.

#include <algorithm>
#include <cmath>
#include <memory>

#include "approx/transfer_drivers.h"
#include "circuit/analysis_status.h"
#include "circuit/circuit.h"
#include "active/records.h"
#include "circuit/lines/records.h"
#include "design/graph_records.h"
#include "graph/circuit_response.h"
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

// The filter and three copies closed by other resistive loads: the input impedances under
// three loads fix the bilinear map Zin = (A ZL + B)/(C ZL + D) of the two-port up to a common
// factor, and with it the impedance seen into the load end, Zout = (D Zs + B)/(C Zs + A).
// The analysis writes its switch copies into the records it runs on, so it runs on these
// copies only.
struct line_copies {
    transline work;
    transline alternative[3];
};

// The null vector of the 3 x 4 system a x + b - c x y - d y = 0 (rows scaled by their
// largest entry): the signed 3 x 3 minors.
bool bilinear_map(const complexl (&x)[3], const complexl (&y)[3], complexl (&v)[4])
{
    complexl m[3][4];
    for (int i = 0; i < 3; ++i) {
        const complexl row[4] = {x[i], cl_one, complexl(c_0, c_0) - x[i] * y[i], complexl(c_0, c_0) - y[i]};
        long double big = c_0;
        for (const complexl& e : row) big = std::max(big, abs(e));
        if (!(big > c_0) || !std::isfinite(big)) return false;
        for (int k = 0; k < 4; ++k) m[i][k] = row[k] / big;
    }
    auto minor = [&m](int skip) {
        int c[3], n = 0;
        for (int k = 0; k < 4; ++k)
            if (k != skip) c[n++] = k;
        return m[0][c[0]] * (m[1][c[1]] * m[2][c[2]] - m[1][c[2]] * m[2][c[1]]) -
               m[0][c[1]] * (m[1][c[0]] * m[2][c[2]] - m[1][c[2]] * m[2][c[0]]) +
               m[0][c[2]] * (m[1][c[0]] * m[2][c[1]] - m[1][c[1]] * m[2][c[0]]);
    };
    for (int k = 0; k < 4; ++k) {
        v[k] = minor(k);
        if (k % 2 == 1) v[k] = complexl(c_0, c_0) - v[k];
    }
    return true;
}

}  // namespace

port_analysis transline_port_analysis(const transline& t)
{
    auto k = std::make_shared<line_copies>();
    k->work = t;
    const long double r = usable_resistance(t.rl) ? t.rl : usable_resistance(t.rg) ? t.rg : 50.0L;
    const long double loads[3] = {0.25L * r, 4.0L * r, 16.0L * r};
    for (int i = 0; i < 3; ++i) {
        transline& a = k->alternative[i];
        a = t;
        a.ntabzl = -1;
        a.lzmode = 0;
        a.rl = static_cast<double>(loads[i]);
    }
    return [k](long double w) {
        port_point p;
        transline& a = k->work;
        p.current_source = a.src == 'I';
        p.zs = a.analysed_source_at(w);
        p.zl = a.analysed_load_at(w);
        p.zin = a.input_impedance_at(w);
        p.h = a.transfer_at(w);
        // The two alternative loads farthest from the filter's own.
        int order[3] = {0, 1, 2};
        std::sort(order, order + 3, [&](int i, int j) {
            return abs(k->alternative[i].analysed_load_at(w) - p.zl) > abs(k->alternative[j].analysed_load_at(w) - p.zl);
        });
        complexl x[3] = {p.zl, cl_zero, cl_zero}, y[3] = {p.zin, cl_zero, cl_zero};
        for (int i = 1; i <= 2; ++i) {
            transline& b = k->alternative[order[i - 1]];
            x[i] = b.analysed_load_at(w);
            y[i] = b.input_impedance_at(w);
        }
        complexl v[4];
        p.zout_valid = bilinear_map(x, y, v);
        if (p.zout_valid) {
            const complexl den = v[2] * p.zs + v[0];
            p.zout = den.re == c_0 && den.im == c_0 ? complexl(1e100L, c_0) : (v[3] * p.zs + v[1]) / den;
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
    return o;
}

// ---- active circuits -------------------------------------------------------------------------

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
