// Ladders for the analysis tests, described once and turned both into a `circuit` record and
// into an independent nodal model: a netlist of branches solved by plain Gauss elimination in
// the standard complex type over 128-bit reals, so that the walks can be checked against a
// solve that shares none of their code and whose own rounding (about 1e-34) is negligible
// beside the 80-bit results.
#pragma once

#include "circuit/circuit.h"
#include "complex_check.h"

#include <cstdint>
#include <vector>

namespace analysis_test {

enum kind : std::uint8_t { cap = 2, ind = 3, res = 4 };
enum orientation : std::uint8_t { shunt = 0, series = 1 };

struct element {
    kind typ;
    orientation ori;
    long double value;
    long double twin = 0;  // bottom-line twin of a balanced series element
    long double q = 0;     // quality factor (0: none)
    long double rs = 0;    // series loss resistance
};

// A bridging element joining the junction before position `pos` to the one after
// position pos + span.
struct bridge {
    int pos;
    int span;
    kind typ;
    long double value;
    long double twin = 0;
};

struct ladder_spec {
    long double rg = 1;
    long double rl = 1;
    // The loss frequency (rad/s) at which the elements' quality factors become their fixed
    // loss resistances: the cut-off of the built circuit (its elements are unpaired).
    long double loss_w = 1;
    std::vector<element> elements;
    std::vector<bridge> bridges;
    bool balanced = false;  // twins in the bottom line, shunt elements between the lines
};

// The circuit record of a ladder: lossless elements, a voltage source.
inline circuit build(const ladder_spec& s)
{
    circuit c;
    c.nele = static_cast<int>(s.elements.size());
    c.rg = s.rg;
    c.rl = s.rl;
    c.nores = 1;
    c.src = 'V';
    for (int i = 1; i <= c.nele; ++i) {
        const element& e = s.elements[i - 1];
        c.sizq[i] = e.q;
        c.sizrs[i] = e.rs;
        if (e.q != 0 || e.rs != 0) c.nores = 0;
        c.typ[i] = e.typ;
        c.ori[i] = e.ori;
        c.siz[i] = e.value;
        c.bsiz[i] = e.twin;
        c.lbal[i] = s.balanced ? 1 : 0;
    }
    int k = 1;
    for (const bridge& b : s.bridges) {
        c.ipas[b.pos] = b.span;
        c.icr[b.pos] = k;
        c.xpastyp[k] = b.typ;
        c.xpassiz[k] = b.value;
        c.bxpassiz[k] = b.twin;
        ++k;
    }
    c.param.cutfr = static_cast<double>(s.loss_w);
    for (int i = 1; i <= c.nele; ++i) c.wo[i] = s.loss_w;
    c.refresh_loss_resistances(1, c.nele);
    return c;
}

// The reference arithmetic of the nodal solves.
using qx = std::complex<__float128>;

inline qx to_qx(cx z)
{
    return {z.real(), z.imag()};
}
inline cx to_cx(qx z)
{
    return {static_cast<long double>(z.real()), static_cast<long double>(z.imag())};
}

// Impedance of an element: 1/(jwC), jwL or R; a quality factor puts Q/(w0 C) across a
// capacitor and w0 L/Q in series with an inductor, fixed at the loss frequency w0, and rs lies
// in series with either.
inline qx element_z(kind typ, long double v, long double w, long double q = 0, long double rs = 0,
                    long double w0 = 1)
{
    const __float128 wq = w, vq = v, qq = q, w0q = w0;
    switch (typ) {
        case cap: {
            qx z = __float128(1) / qx(0, wq * vq);
            if (q != 0) {
                const qx r = qq / (w0q * vq);
                z = z * r / (z + r);
            }
            return z + qx(rs);
        }
        case ind:
            return qx(q != 0 ? w0q * vq / qq : 0, wq * vq) + qx(rs);
        default:
            return qx(vq);
    }
}

// A network of admittance branches between nodes 0 (reference) .. nodes.
class netlist {
public:
    explicit netlist(int nodes) : n_(nodes), y_(nodes + 1, std::vector<qx>(nodes + 1)) {}

    int nodes() const { return n_; }
    int add_node()
    {
        ++n_;
        for (auto& row : y_) row.emplace_back();
        y_.emplace_back(n_ + 1);
        return n_;
    }
    void branch(int a, int b, cx y) { branch(a, b, to_qx(y)); }
    void branch(int a, int b, qx y)
    {
        y_[a][a] += y;
        y_[b][b] += y;
        y_[a][b] -= y;
        y_[b][a] -= y;
    }
    // Node voltages for the given current injections (index 0 unused), reference at 0 V.
    std::vector<cx> solve(const std::vector<cx>& current) const
    {
        const std::vector<qx> v = solve_q(current);
        std::vector<cx> out(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) out[i] = to_cx(v[i]);
        return out;
    }

    std::vector<qx> solve_q(const std::vector<cx>& current) const
    {
        const int n = n_;
        const auto size = [](qx z) {
            const __float128 r = z.real() < 0 ? -z.real() : z.real();
            const __float128 i = z.imag() < 0 ? -z.imag() : z.imag();
            return r + i;
        };
        std::vector<std::vector<qx>> a(n, std::vector<qx>(n + 1));
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) a[i][j] = y_[i + 1][j + 1];
            a[i][n] = to_qx(current[i + 1]);
        }
        for (int col = 0; col < n; ++col) {
            int pivot = col;
            for (int r = col + 1; r < n; ++r)
                if (size(a[r][col]) > size(a[pivot][col])) pivot = r;
            std::swap(a[col], a[pivot]);
            for (int r = col + 1; r < n; ++r) {
                const qx f = a[r][col] / a[col][col];
                for (int k = col; k <= n; ++k) a[r][k] -= f * a[col][k];
            }
        }
        std::vector<qx> v(n + 1);
        for (int i = n - 1; i >= 0; --i) {
            qx sum = a[i][n];
            for (int k = i + 1; k < n; ++k) sum -= a[i][k] * v[k + 1];
            v[i + 1] = sum / a[i][i];
        }
        return v;
    }

private:
    int n_;
    std::vector<std::vector<qx>> y_;
};

// The nodes of a ladder network: the input pair and the output pair (bottom = 0 when the
// ladder is unbalanced).
struct ladder_network {
    netlist net{1};
    int in_top = 1, in_bottom = 0, out_top = 1, out_bottom = 0;
};

// The network of the ladder's elements and bridges, without terminations.
inline ladder_network network(const ladder_spec& s, long double w)
{
    ladder_network L;  // the input's bottom terminal is the reference node
    int top = L.in_top, bottom = L.in_bottom;
    std::vector<int> top_before(s.elements.size() + 2), bottom_before(s.elements.size() + 2);
    std::vector<int> top_after(s.elements.size() + 2), bottom_after(s.elements.size() + 2);
    for (std::size_t i = 1; i <= s.elements.size(); ++i) {
        const element& e = s.elements[i - 1];
        top_before[i] = top;
        bottom_before[i] = bottom;
        const qx y = __float128(1) / element_z(e.typ, e.value, w, e.q, e.rs, s.loss_w);
        if (e.ori == series) {
            const int t = L.net.add_node();
            L.net.branch(top, t, y);
            top = t;
            if (s.balanced) {
                const int b = L.net.add_node();
                L.net.branch(bottom, b, __float128(1) / element_z(e.typ, e.twin, w));
                bottom = b;
            }
        } else {
            L.net.branch(top, s.balanced ? bottom : 0, y);
        }
        top_after[i] = top;
        bottom_after[i] = bottom;
    }
    for (const bridge& b : s.bridges) {
        const int end = b.pos + b.span;
        L.net.branch(top_before[b.pos], top_after[end],
                     __float128(1) / element_z(b.typ, b.value, w));
        if (s.balanced)
            L.net.branch(bottom_before[b.pos], bottom_after[end],
                         __float128(1) / element_z(b.typ, b.twin, w));
    }
    L.out_top = top;
    L.out_bottom = bottom;
    return L;
}

struct port_values {
    cx zin;  // impedance at the input with the load connected, source removed
    cx h;    // load voltage over source voltage (source resistance in series)
};

// Input impedance with the load zl, and the transfer from a voltage source with rg.
inline port_values solve_ladder(const ladder_spec& s, long double w, cx zl)
{
    ladder_network L = network(s, w);
    L.net.branch(L.out_top, L.out_bottom, 1.0L / zl);
    std::vector<cx> i(L.net.nodes() + 1);
    i[L.in_top] = 1;
    const std::vector<qx> v = L.net.solve_q(i);
    const qx zin = v[L.in_top] - v[L.in_bottom];
    const qx vout = v[L.out_top] - v[L.out_bottom];
    const qx rg = __float128(s.rg);
    return {to_cx(zin), to_cx((vout / zin) * (zin / (zin + rg)))};
}

inline port_values solve_ladder(const ladder_spec& s, long double w)
{
    return solve_ladder(s, w, cx(s.rl));
}

}  // namespace analysis_test
