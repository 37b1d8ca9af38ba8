// The response of a whole distributed filter: the input impedance at the source end (a walk
// from the load through the segments, stub groups, bridge sections and end stubs, with a
// multiplexer channel's partners joined at the common port), the reflection at a termination
// point and the transfer from the source to the load (the same walk recording the impedance
// at every position, then a forward pass multiplying the voltage ratios).
//
// The chain: source end, segment 0, position 1, segment 1, ..., position Ns, segment Ns, load.
// Stub rows at a position: 0 the end stub of a wide segment, 1 and 2 the stub pair, 5 and 6 a
// second pair, 3, 4, 7 and 8 only in bridge sections.

#include <algorithm>
#include <cmath>

#include "circuit/element_models.h"
#include "circuit/lines/coupled_array.h"
#include "circuit/lines/records.h"
#include "circuit/reflection_rms.h"

namespace {

constexpr int bridge_rows = 8;

bool is_zero(complexl z) { return z.re == c_0 && z.im == c_0; }

void copy_switches(tstub& s, flag nores, flag sweep)
{
    s.stub_nores_copy = nores;
    s.stub_model_switch = sweep;
}

void copy_switches(tseg& g, flag nores, flag sweep)
{
    g.segnores = nores;
    g.seg_model_switch = sweep;
}

// The impedance seen toward the load at each position after its own elements (A), the same
// before them (B), and the voltage ratio of a bridge section at its position (C). A position
// the walk never writes keeps 0 in A and B; a missing bridge ratio counts as 1.
struct chain_values {
    complexl A[transline::positions];
    complexl B[transline::positions];
    complexl C[transline::positions];
    // Each segment's two-port at the walk's frequency, taken by the walk toward the load and
    // used again by the voltage ratios.
    tseg::kept_ports ports[transline::positions];
    chain_values() { std::fill(std::begin(C), std::end(C), cl_one); }
};

// Where the walk runs, from the record's flags.
struct walk_bounds {
    int stop;  // last position the walk handles (2: position 1 belongs to the common port)
    int pf;    // lowest position whose marked neighbour routes it to the bridge
};

// The walk from position i (its value already in A[i]) down to bounds.stop.
class chain_walk {
public:
    chain_walk(transline& t, long double w, chain_values& v) : t_(t), w_(w), v_(v) {}

    walk_bounds bounds() const
    {
        const bool one_partner_shunt_start = t_.param.diplex && !t_.lrev && !t_.parcomp
                                             && t_.Ns >= 1 && t_.stub[1][1].stubori == 0
                                             && !t_.seg[0].seglseg;
        return {one_partner_shunt_start ? 2 : 1, t_.lpas[0] && t_.seg[0].seglseg ? 1 : 2};
    }

    bool end_stub_rule(int i) const
    {
        return t_.stub[0][i].stubval && t_.seg[i].seglfat && t_.tsub.tsubtype != 0
               && !t_.seg[i].lump;
    }

    // Half the end stub of wide segment i in parallel with z.
    complexl with_end_stub(int i, complexl z)
    {
        tstub& s = t_.stub[0][i];
        copy_switches(s, t_.nores, t_.model_switch);
        return par_combine(z, s.input_impedance_at(t_.param, w_, t_.tsub) / c_2);
    }

    complexl through_segment(int i, complexl load)
    {
        tseg& g = t_.seg[i];
        copy_switches(g, t_.nores, t_.model_switch);
        return g.input_impedance_at(t_.param, load, w_, t_.tsub, &v_.ports[i]);
    }

    // The first step at position i: the load through segment i (or its end stub, or passed on
    // when the position below is a marked lumped group).
    complexl first_step(int i, complexl load)
    {
        if (i >= 1 && t_.lpas[i - 1] && t_.seg[i].So != c_0) return load;
        if (end_stub_rule(i)) return with_end_stub(i, load);
        return through_segment(i, load);
    }

    void run(int i, const walk_bounds& b)
    {
        complexl* A = v_.A;
        while (i >= b.stop) {
            v_.B[i] = A[i];
            const bool covers_two = i >= 2 && t_.lpas[i - 2] && !t_.seg[i - 1].seglseg;
            const bool bridge = t_.lallp[i] || (i >= 3 && covers_two)
                                || (i >= b.pf && t_.lpas[i - 1] && t_.seg[i].seglseg);
            if (bridge) {
                A[i] = t_.bridge_section_at(i, w_, A[i], v_.C[i]);
                if (covers_two) {
                    A[i - 2] = A[i];
                    i -= 2;
                }
            } else if (t_.stub[1][i].stubval) {
                const complexl Zs = t_.stub_group_impedance_at(i, w_);
                A[i] = t_.stub[1][i].stubori == 1 ? A[i] + Zs : par_combine(A[i], Zs);
            }
            if (i >= 1 && end_stub_rule(i - 1)) A[i] = with_end_stub(i - 1, A[i]);
            if (i >= 1) {
                if ((i >= 2 && t_.lpas[i - 2]) || t_.lpas[i - 1])
                    A[i - 1] = A[i];
                else
                    A[i - 1] = through_segment(i - 1, A[i]);
            }
            --i;
        }
        if (b.stop == 2) A[0] = A[1];
    }

private:
    transline& t_;
    long double w_;
    chain_values& v_;
};

bool has_chain(const transline& t) { return t.Ns >= 0 && t.Ns <= transline::positions - 2; }

// A port's step (transline::port_step) with z beyond it: its capacitance beside z, and on a
// stripline its series inductances either side of that capacitance. The step's indj1 is on the
// port line's side and indj2 on the segment's: z is the first segment's input at the source
// (indj2 next to it), the load at the load end (indj1 next to it).
struct port_tee {
    long double near_z = 0.0L, cap = 0.0L, far = 0.0L;
};

port_tee port_tee_of(const transline& t, bool load_end)
{
    const tseg step = t.port_step(load_end);
    return {load_end ? step.indj1 : step.indj2, step.capj, load_end ? step.indj2 : step.indj1};
}

complexl with_port_step(const transline& t, bool load_end, complexl z, long double w)
{
    if (w == 0.0L) return z;
    const port_tee p = port_tee_of(t, load_end);
    if (p.near_z > 0.0L) z += complexl(0.0L, w * p.near_z);
    if (p.cap > 0.0L) z = par_combine(z, complexl(0.0L, -1.0L / (w * p.cap)));
    if (p.far > 0.0L) z += complexl(0.0L, w * p.far);
    return z;
}

// The voltage across z over the voltage on the step's other side (1 without series
// inductances: the capacitance alone stands across z).
complexl port_step_ratio(const transline& t, bool load_end, complexl z, long double w)
{
    // (Only a stripline's steps are series ones.)
    if (w == 0.0L || t.tsub.tsubtype != 1) return cl_one;
    const port_tee p = port_tee_of(t, load_end);
    if (!(p.near_z > 0.0L) && !(p.far > 0.0L)) return cl_one;
    const complexl z2 = z + complexl(0.0L, w * p.near_z);
    const complexl node = p.cap > 0.0L ? par_combine(z2, complexl(0.0L, -1.0L / (w * p.cap))) : z2;
    const complexl z1 = node + complexl(0.0L, w * p.far);
    if (is_zero(z1) || is_zero(z2)) return cl_one;
    return (node / z1) * (z / z2);
}

// The load of the walks: the load table when it is in use, else `rl`; with the step where the
// load's port line meets the last segment.
complexl walk_load(const transline& t, long double w)
{
    return with_port_step(t, true, t.analysed_load_at(w), w);
}

bool common_port_bridged(const transline& t)
{
    return t.parcomp && t.dstub[1][1].stubval
           && (t.dstub[2][1].stubval || t.dstub[1][1].stubwfixed);
}

bool any_middle(const transline& t, const transline& p1, const transline& p2)
{
    return t.param.dipmid || p1.param.dipmid || p2.param.dipmid;
}

}  // namespace

complexl transline::analysed_load_at(long double w) const
{
    if ((ntabzl >= 0 && !nores) || lzmode) return load_impedance_at(w);
    return complexl(rl, c_0);
}

complexl transline::analysed_source_at(long double w) const
{
    // The source table is read as the load's is: also in common-grid mode, where the side's
    // own count may be -1.
    if ((ntabzs >= 0 && !nores) || lzmode) return source_impedance_at(w);
    const long double r = static_cast<long double>(rg);
    return complexl(cbal ? r + static_cast<long double>(xbrg) : r, c_0);
}

complexl transline::stub_group_impedance_at(int pos, long double w)
{
    if (pos >= 1 && pos <= Ns && pos < positions) {
        for (int j = 1; j <= bridge_rows; ++j) copy_switches(stub[j][pos], nores, model_switch);
        const auto Z = [&](int j) { return stub[j][pos].input_impedance_at(param, w, tsub); };
        complexl Z1 = Z(1);
        const tstub& s2 = stub[2][pos];
        if (s2.stubval) {
            if (s2.stublseg && !s2.stublump)
                Z1 = s2.loaded_input_impedance_at(param, Z1, w, tsub);
            else
                Z1 = s2.stubori == stub[1][pos].stubori ? par_combine(Z1, Z(2)) : Z1 + Z(2);
        }
        if (stub[5][pos].stubval) {
            complexl Z5 = Z(5);
            if (stub[6][pos].stubval) Z5 = par_combine(Z5, Z(6));
            Z1 += Z5;
        }
        return Z1;
    }
    if (pos != -1 && pos != -2) return cl_zero;
    const int k = -pos;
    tstub& a = dstub[1][k];
    tstub& b = dstub[2][k];
    copy_switches(a, nores, model_switch);
    copy_switches(b, nores, model_switch);
    if (a.stublseg && !a.stublump && a.stubval && b.stubval)
        return a.loaded_input_impedance_at(param, b.input_impedance_at(param, w, tsub), w, tsub);
    complexl Z = a.input_impedance_at(param, w, tsub);
    if (b.stubval) Z += b.input_impedance_at(param, w, tsub);
    return Z;
}

complexl transline::bridge_section_at(int pos, long double w, complexl load, complexl& ratio)
{
    if (pos < 1 || pos >= positions || !lallp[pos]) return load;
    for (int j = 1; j <= bridge_rows; ++j) copy_switches(stub[j][pos], nores, model_switch);
    const auto Y = [&](int j) { return stub[j][pos].input_admittance_at(param, w, tsub); };
    complexl Y0 = guarded_reciprocal(load);
    if (load.re > 1e20L && rg == 0.0 && pos == Ns - 2) Y0 = cl_zero;
    complexl Ya = Y(1), Yb = Y(2), Yc = Y(6), Yd = Y(5);
    if (stub[3][pos].stubval) {
        Ya += Y(3);
        Yb = par_combine(Yb, Y(4));
        Yc = par_combine(Yc, Y(8));
        Yd += Y(7);
    }
    // Input node to inner node P through Ya and to Q through Yc; P to ground through Yb, Q
    // through Yd; the load between P and Q.
    const complexl D = Ya * Yc + Ya * Yd + Yb * Yc + Yb * Yd + Y0 * (Ya + Yb + Yc + Yd);
    ratio = (Ya * Yd - Yb * Yc) / D;
    return D / (Ya * (Yb * (Yc + Yd) + Y0 * (Yb + Yd)) + Yc * (Yd * (Ya + Yb) + Y0 * (Yb + Yd)));
}

complexl transline::input_impedance_walk(transline& t, transline& p1, transline& p2,
                                         long double w, bool attach_partners)
{
    complexl ZL = walk_load(t, w);
    if (!has_chain(t)) return ZL;
    if (is_zero(ZL) && t.src == 'I' && t.lrev) ZL = complexl(1e300L, c_0);
    const ::param& p = t.param;
    const bool multiplexer = p.diplex || p.diplex2;
    const bool dipok = common_port_bridged(t);
    const auto through_common = [&](int k, complexl z) {
        return t.dseg[k].input_impedance_at(t.param, z, w, t.tsub);
    };
    const auto common_switches = [&] {
        for (tseg& g : t.dseg) copy_switches(g, t.nores, t.model_switch);
    };
    const auto join_partners = [&](complexl z) {
        z = par_combine(z, input_impedance_walk(p1, p1, p1, w, false));
        if (p.diplex2 && any_middle(t, p1, p2))
            z = par_combine(z, input_impedance_walk(p2, p2, p2, w, false));
        return z;
    };

    if (multiplexer && attach_partners && t.lrev) {
        common_switches();
        ZL = through_common(0, ZL);
        if (dipok) {
            ZL = par_combine(ZL, t.stub_group_impedance_at(-1, w));
            ZL = through_common(1, ZL);
            if (p.diplex2) {
                ZL = par_combine(ZL, t.stub_group_impedance_at(-2, w));
                ZL = through_common(2, ZL);
            }
        }
        ZL = join_partners(ZL);
    }

    const int n = t.Ns;
    const bool skips_last = p.diplex && t.lrev && !t.parcomp && n >= 1
                            && t.stub[1][n].stubori == 0 && !t.seg[n].seglseg;
    const int i = skips_last ? n - 1 : n;
    chain_values v;
    chain_walk walk(t, w, v);
    v.A[i] = walk.first_step(i, ZL);
    walk.run(i, walk.bounds());

    complexl& A0 = v.A[0];
    if (multiplexer && attach_partners && !t.lrev) {
        common_switches();
        A0 = join_partners(A0);
        const int k0 = !dipok ? 0 : (p.diplex ? 1 : 2);
        A0 = through_common(k0, A0);
        if (dipok) {
            if (p.diplex2) {
                A0 = par_combine(A0, t.stub_group_impedance_at(-2, w));
                A0 = through_common(1, A0);
                A0 = par_combine(A0, t.stub_group_impedance_at(-1, w));
                A0 = through_common(0, A0);
            } else if (p.diplex) {
                A0 = par_combine(A0, t.stub_group_impedance_at(-1, w));
                A0 = through_common(0, A0);
            }
        }
    }
    return with_port_step(t, false, A0, w);
}

complexl transline::input_impedance_at(long double w)
{
    // An interdigital or combline array on a substrate: the multi-conductor line of its whole
    // cross-section (coupled_array.h) rather than the chain of its members.
    if (complexl h, z; array_filter_model_applies(*this) && array_filter_response(*this, w, h, z)) return z;
    return input_impedance_walk(*this, *this, *this, w, false);
}

std::optional<complexl> transline::input_impedance_at_index(int i)
{
    if (i < 0 || i > ntab || i >= table_size) return std::nullopt;
    return input_impedance_at(zomega[i]);
}

std::optional<complexl> transline::reflection_at_index(int i)
{
    const std::optional<complexl> zin = input_impedance_at_index(i);
    if (!zin) return std::nullopt;
    return power_wave_reflection(*zin, zs[i]);
}

complexl transline::transfer_at(long double w) { return transfer_with_partners_at(*this, *this, w); }

long double transline::group_delay_at(long double w)
{
    if (!(w > 0.0L)) return 0.0L;
    const long double h = 1e-5L * w;
    const complexl below = transfer_at(w - h);
    const complexl above = transfer_at(w + h);
    // The phase of above / below: atan2 of the imaginary and real parts of above * conj(below).
    const long double re = above.re * below.re + above.im * below.im;
    const long double im = above.im * below.re - above.re * below.im;
    return -std::atan2(im, re) / (2.0L * h);
}

complexl transline::transfer_with_partners_at(transline&, transline&, long double w)
{
    if (complexl h, z; array_filter_model_applies(*this) && array_filter_response(*this, w, h, z)) return h;
    const complexl ZL = walk_load(*this, w);
    const complexl Zs = analysed_source_at(w);
    const bool multiplexer = param.diplex || param.diplex2;
    if (!has_chain(*this)) {
        if (src == 'I') return is_zero(Zs) ? cl_one : par_combine(ZL, Zs) / ZL;
        return multiplexer || is_zero(Zs) ? cl_one : ZL / (Zs + ZL);
    }
    const int n = Ns;
    chain_values v;
    chain_walk walk(*this, w, v);
    const walk_bounds b = walk.bounds();
    v.A[n] = walk.first_step(n, ZL);
    walk.run(n, b);
    const complexl* A = v.A;
    const complexl* B = v.B;
    // A bridge ratio beyond the last position is missing and counts as 1.
    const auto ratio = [&](int k) { return k <= n ? v.C[k] : cl_one; };
    const auto series_group = [&](int i) {
        return stub[1][i].stubval && stub[1][i].stubori == 1;
    };
    const auto segment_ratio = [&](int i, complexl load) {
        tseg& g = seg[i];
        copy_switches(g, nores, model_switch);
        return g.chain_transfer_at(param, load, w, tsub, &v.ports[i]);
    };

    complexl H = cl_one;
    // The source's port node, the source's port step beyond it; a series step divides its
    // voltage before the first segment.
    const complexl A_in = with_port_step(*this, false, A[0], w);
    if (src == 'I') {
        const complexl A0 = is_zero(Zs) ? A_in : par_combine(A_in, Zs);
        H = A0 / analysed_load_at(w);
    } else if (!multiplexer && !is_zero(Zs)) {
        H = A_in / (Zs + A_in);
    }
    H *= port_step_ratio(*this, false, A[0], w);
    if (lpas[0] && seg[0].seglseg) H *= ratio(1);

    // A bridge reached from the lumped group below it is taken there, and not again at its
    // own position.
    int bridge_taken = -1;
    for (int i = b.stop; i <= n; ++i) {
        if (!lpas[i - 1] && !(i >= 2 && lpas[i - 2])) H *= segment_ratio(i - 1, A[i]);
        if (lallp[i]) {
            if (i != bridge_taken) H *= ratio(i);
        } else if (lpas[i] && !seg[i].seglseg) {
            H *= ratio(i + 2);
            bridge_taken = i + 2;
            ++i;
        } else if (lpas[i] && seg[i].seglseg) {
            if (series_group(i)) H *= B[i] / A[i];
            H *= ratio(i + 1);
            bridge_taken = i + 1;
            ++i;
        } else if (series_group(i) && !(i >= 2 && lpas[i - 2] && !seg[i - 2].seglseg)) {
            H *= B[i] / A[i];
        }
    }
    const bool load_segment_passed =
        n >= 1 && lpas[n - 1] && (n < 2 || !seg[n - 2].seglseg || seg[n - 1].seglseg);
    if (!load_segment_passed) H *= segment_ratio(n, ZL);
    // The load's own voltage, after a series step onto its port line.
    return H * port_step_ratio(*this, true, analysed_load_at(w), w);
}

bool transline::reflection_rms_error()
{
    const int last = std::min(ntab, table_size - 1);
    if (last < 0) return false;
    if (Ns <= 0) {
        roerr = ptroerr = abs(*reflection_at_index(0));
        return true;
    }
    const reflection_rms r = rms_reflection_over_table(
        zomega, last, [&](long double w) { return input_impedance_at(w); },
        [&](long double w) { return source_impedance_at(w); },
        [&](int i) { return reflection_power(*reflection_at_index(i)); });
    roerr = r.swept;
    ptroerr = r.points;
    return true;
}
