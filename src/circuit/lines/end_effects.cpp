// End effects of physical lines: the substrate's derived line constants, the open-end
// capacitance and the via inductance of a strip end, and the step capacitance between
// consecutive segments of different width.

#include <cmath>
#include <utility>
#include <numbers>

#include "platform/handler_guard.h"
#include "circuit/lines/geometry_check.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/width_table.h"
#include "circuit/open_load.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace {
constexpr long double eps0 = 8.854187817e-12L;
constexpr long double mu0 = 1.2566370614e-6L;

long double via_of_height(long double r, long double d)
{
    const long double q = sqrtl_safe(r * r + d * d);
    return (mu0 / (2.0L * pi)) * (d * logl_safe((d + q) / r) + 1.5L * (r - q));
}
}  // namespace

void tsub::update_line_constants()
{
    edge_cap = edge_cap_air = plate_cap = plate_cap_air = 0.0L;
    ref_height = tsubh;
    if (tsubtype == 0)
        return;
    const long double er = tsuber, h = tsubh, h2 = tsubh2, s = tsubs, t = tsubt;
    switch (tsubtype) {
    case 1:
        plate_cap_air = 4.0L * eps0 / (h - t);
        plate_cap = er * plate_cap_air;
        break;
    case 3:
        plate_cap_air = eps0 * (1.0L / h + 1.0L / (h2 - t));
        plate_cap = eps0 * (er / h + 1.0L / (h2 - t));
        break;
    case 4:
        plate_cap_air = eps0 / (s + h);
        plate_cap = er * eps0 / (er * s + h);
        break;
    case 5:
        plate_cap_air = eps0 * (1.0L / (s + h) + 1.0L / (h2 - t));
        plate_cap = eps0 * (er / (er * s + h) + 1.0L / (h2 - t));
        break;
    case 6:
        plate_cap_air = 2.0L * eps0 * (1.0L / (2.0L * h - t) + 1.0L / (2.0L * h2 - t));
        plate_cap = er * plate_cap_air;
        break;
    default:  // microstrip and the older microstrip code
        plate_cap_air = eps0 / h;
        plate_cap = er * plate_cap_air;
        break;
    }
    byte_guard busy(lines_state().line_constants_busy, std::uint8_t{1});
    tsub a = *this;
    a.tsuber = 1.0L;
    a.sqrt_er = 1.0L;
    const long double X = tsubtype == 6 ? 8.0L * h + 8.0L * h2 : 8.0L * h;
    if (tsubtype == 4 || tsubtype == 5) {
        edge_cap = edge_capacitance_at(X);
        edge_cap_air = a.edge_capacitance_at(X);
        return;
    }
    long double q = 1.0L;
    const long double z = line_impedance_at(X, q);
    long double q0 = 1.0L;
    const long double z0 = a.line_impedance_at(X, q0);
    // A substrate without a line model (a file's heights out of all proportion) has no fringe.
    if (!(z > 0.0L) || !(z0 > 0.0L)) {
        edge_cap = edge_cap_air = 0.0L;
        return;
    }
    edge_cap = (q / (light_speed * z) - plate_cap * X) / 2.0L;
    edge_cap_air = (1.0L / (light_speed * z0) - plate_cap_air * X) / 2.0L;
}

long double tsub::open_end_capacitance(long double x) const
{
    if (x <= 0.0L || tsubtype == 0)
        return 0.0L;
    if (tsubtype == 2 || tsubtype == 21) {
        // Microstrip: Kirschning, Jansen and Koster's open end; the edge-capacitance rule
        // below gives a narrow strip a fraction of it (a quarter at W/h 0.24 on FR4).
        long double sq = 1.0L;
        const long double z = line_impedance_at(x, sq);
        if (!(z > 0.0L))
            return 0.0L;
        const long double dl = tsubh * microstrip_open_end_extension(x / tsubh, tsuber, sq * sq);
        return dl * sq / (light_speed * z);
    }
    const long double H = total_height();
    return edge_cap * x * (x / H + 0.22L) / (x / H + 0.88L);
}

long double tsub::via_inductance(long double x) const
{
    if (x <= 0.0L || tsubtype == 0)
        return 0.0L;
    const long double r = 0.35L * x;
    switch (tsubtype) {
    case 1:
        return via_of_height(r, (tsubh - tsubt) / 2.0L) / 2.0L;
    case 4:
    case 5:
        return via_of_height(r, tsubh + tsubs);
    case 6:
        return par_combine(via_of_height(r, tsubh - tsubt / 2.0L),
                           via_of_height(r, tsubh2 - tsubt / 2.0L));
    default:
        return via_of_height(r, tsubh);
    }
}

void tseg::compute_end_effects(const tsub& s)
{
    cap = viaind = 0.0L;
    if (s.tsubtype == 0 || segnores)
        return;
    if (iport == 1 || iport == 3 || iport == 10)
        cap = s.open_end_capacitance(segWid);
    if (iport == 1 || iport == 2)
        viaind = s.via_inductance(segWid);
    // A member of a resonator array shares each strip's via with the strip's other member: each
    // of its grounded ends goes to ground through twice the via inductance, the two members'
    // vias in parallel making the strip's one. A combline member also takes half the open-end
    // capacitance of each loaded end; an interdigital strip's open end is its extension stub's.
    if (iport == 11 || iport == 12) {
        cap = iport == 12 ? s.open_end_capacitance(segWid) : 0.0L;
        viaind = 2.0L * s.via_inductance(segWid);
    }
}

void tstub::compute_end_effects(const tsub& s)
{
    stubcap = stubviaind = 0.0L;
    if (s.tsubtype == 0 || stubishape != 0)
        return;
    if (stublshort)
        stubviaind = s.via_inductance(stubWid);
    else
        stubcap = s.open_end_capacitance(stubWid);
}

long double tsub::stripline_step_inductance(long double w1, long double w2) const
{
    if (tsubtype != 1 || !(w1 > 0.0L) || !(w2 > 0.0L) || !(tsubh > 0.0L))
        return 0.0L;
    // Each strip as the parallel-plate guide between the ground planes (spacing b) of its
    // width plus its two edges' fringe, D = W + (2 b / pi) ln 2 (thin strip). Altschuler and
    // Oliner's step in width is then a series reactance at the step's plane,
    // X / Z01 = (2 D1 / lambda) ln csc(pi D2 / (2 D1)) with Z01 and D1 of the wider strip, which
    // is the frequency-independent inductance (mu0 b / 4 pi) ln csc(pi D2 / (2 D1)).
    const long double b = tsubh;
    const long double fringe = 2.0L * b / pi * logl_safe(2.0L);
    const long double d1 = std::fmax(w1, w2) + fringe, d2 = std::fmin(w1, w2) + fringe;
    const long double s = std::sin(pi * d2 / (2.0L * d1));
    if (!(s > 0.0L))
        return 0.0L;
    return mu0 * b / (4.0L * pi) * -logl_safe(s);
}

bool tsub::stripline_step_model_holds(long double w1, long double w2, long double f) const
{
    if (tsubtype != 1 || !(tsubh > 0.0L))
        return true;
    const calvera::layout::planar_width_range range = calvera::layout::stripline_planar_range(*this, f);
    return std::fmin(w1, w2) >= range.least && std::fmax(w1, w2) < range.widest;
}

bool tseg::plain_strip() const
{
    return !lump && iport == 0 && segtc == 0.0L && segbtc == 0.0L && !lgaponly && !lcorner && !seglfat;
}

void tseg::junction_capacitance(const tseg& a, tseg& b, const tsub& s, bool plain_step)
{
    b.capj = b.indj1 = b.indj2 = 0.0L;
    const long double cf = s.tsuber > 1.0L ? s.edge_cap : s.edge_cap_air;
    // Microstrip takes Hammerstad's step of the strips' own widths: a wide section is analysed
    // as its line, with no overhang ends of its own (segment_model.cpp); so is a stripline
    // section between plain steps. Other media hold a short wide section's width to 0.750001
    // of its length, the rest being its overhangs.
    const bool microstrip = s.tsubtype == 2;
    const bool stripline = s.tsubtype == 1;
    const bool full = microstrip || stripline;
    const long double wa = full ? a.segWid : std::fmin(a.segWid, 0.750001L * a.So);
    const long double wb = full ? b.segWid : std::fmin(b.segWid, 0.750001L * b.So);
    if (a.segnores || b.segnores || a.So <= 0.0L || b.So <= 0.0L || wa <= 0.0L || wb <= 0.0L
        || a.seglfat || b.seglfat || nearly_equal(wa, wb, 0.01))
        return;
    if (!microstrip) {
        b.capj = cf * std::fabs(wa - wb);
        if (!(stripline && plain_step))
            return;
        // A plain stripline step holds both quasi-static parts at its plane: the excess charge
        // of the wide strip's face (the edge fringe of the width difference; a field solution
        // of a 13.4 to 0.12 mm step on 3.2 mm gives 0.92 of it) and the excess flux of the
        // current crowding into the narrow strip, Altschuler and Oliner's inductance. The
        // inductance is split between the two sides in the ratio of the lines' inductances per
        // length (their impedances over their velocities), the capacitance between the halves.
        const long double l = s.stripline_step_inductance(wa, wb);
        const long double la = a.Zo * a.sqere, lb = b.Zo * b.sqere;
        const long double share = la > 0.0L && lb > 0.0L ? la / (la + lb) : 0.5L;
        b.indj1 = l * share;
        b.indj2 = l - b.indj1;
        return;
    }
    const long double w1 = std::fmax(wa, wb);
    const long double w2 = std::fmin(wa, wb);
    const tseg& m = wa < wb ? b : a;
    const long double e = m.Ze == 0.0L ? m.sqere : m.sqere1;
    const long double z = m.Ze == 0.0L ? m.Zo : m.Zo1;
    if (z == 0.0L)
        return;
    const long double h = s.tsubh;
    const long double u = w1 / h;
    b.capj = 1.37e-9L * h * (e / z) * (1.0L - w2 / w1) * ((e * e + 0.3L) / (e * e - 0.258L))
             * ((u + 0.264L) / (u + 0.8L));
}

bool transline::plain_step_between(int c, int d) const
{
    if (tsub.tsubtype != 1 || !seg[c].plain_strip() || !seg[d].plain_strip())
        return false;
    // Stubs, a bridge or a lumped group where the strips meet make a junction of another kind.
    for (int p = c; p <= d; ++p) {
        if (lpas[p] || (p > c && lallp[p]))
            return false;
        if (p > c)
            for (const auto& row : stub)
                if (row[p].stubval) return false;
    }
    return true;
}

void transline::update_junction_capacitance(int a)
{
    if (a < 0 || a > Ns)
        return;
    seg[a].capj = seg[a].indj1 = seg[a].indj2 = 0.0L;
    if (a == 0 || tsub.tsubtype == 0 || nores)
        return;
    auto usable = [&](int i) { return seg[i].So > 0.0L && !seg[i].seglfat; };
    int c = 0;
    for (int i = a - 1; i >= 0; --i)
        if (usable(i)) {
            c = i;
            break;
        }
    int d = Ns;
    for (int i = a; i <= Ns; ++i)
        if (usable(i)) {
            d = i;
            break;
        }
    tseg::junction_capacitance(seg[c], seg[d], tsub, plain_step_between(c, d));
}

tseg transline::port_step(bool load_end) const
{
    tseg none;
    if (tsub.tsubtype == 0 || Ns < 0 || Ns > positions - 2 || param.diplex || param.diplex2 || lzmode)
        return none;
    if (load_end ? ntabzl >= 0 || calvera::loads::taken_as_open_load(rg, rl) : ntabzs >= 0 || rg == 0.0)
        return none;
    // A chain of single lines (the stepped forms), or one with shunt line stubs at its junctions
    // (the stub forms); where coupled sections, lumped parts or series stubs join it the ends are
    // junctions of their own.
    for (int i = 0; i <= Ns; ++i) {
        if (lpas[i] || lallp[i] || (seg[i].So > 0.0L && (seg[i].iport != 0 || seg[i].lump))) return none;
        for (const auto& row : stub)
            if (row[i].stubval && (row[i].stublump || row[i].stubori != 0)) return none;
    }
    if (lines_state().port_steps_held_off) return none;
    // The end line: the first (last) segment of some length. The feeds before it (segments of no
    // length and no width) are the port line itself, run on through the junction pieces of the
    // stubs there, which are drawn at the wider of the port line and the end line: the step lies
    // at that junction, on the same node as the port.
    int k = load_end ? Ns : 0;
    while (k >= 0 && k <= Ns && !(seg[k].So > 0.0L)) {
        if (seg[k].segWid != 0.0L || seg[k].lump || seg[k].iport != 0 || seg[k].seglseg) return none;
        k += load_end ? -1 : 1;
    }
    if (k < 0 || k > Ns) return none;
    const tseg& e = seg[k];
    if (!(e.segWid > 0.0L) || e.seglfat || e.segtximp == 0) return none;
    const long double width = load_end ? Widrl : Widrg;
    if (!(width > 0.0L)) return none;
    long double sq = tsub.sqrt_er;
    const long double z = tsub.line_impedance_at(width, sq);
    if (!(z > 0.0L)) return none;
    // The port line: long, of the port's own width. The step is a reactance of the layout, kept
    // in a lossless analysis as the steps between segments are.
    tseg port = e, end = e;
    port.segWid = width;
    port.So = port.Sbas = 1e3L * width;
    port.Zo = z;
    port.sqere = sq;
    port.Ze = 0.0L;
    port.segnores = end.segnores = 0;
    // A stub on the port's node makes the step a junction of another kind (as between segments):
    // on stripline it keeps the edge rule alone.
    bool stub_at_port = false;
    for (int i = load_end ? k + 1 : 0; i <= (load_end ? Ns + 1 : k) && i < positions; ++i)
        for (const auto& row : stub)
            if (row[i].stubval) stub_at_port = true;
    tseg::junction_capacitance(port, end, tsub, e.plain_strip() && !stub_at_port);
    return end;
}

long double transline::port_step_capacitance(bool load_end) const { return port_step(load_end).capj; }

long double transline::port_step_inductance(bool load_end) const
{
    const tseg step = port_step(load_end);
    return step.indj1 + step.indj2;
}

void transline::update_port_widths() { port_widths(Widrg, Widrl); }

void transline::port_widths(long double& source_width, long double& load_width) const
{
    auto width_for = [&](long double z) {
        long double Z = z, So = 1.0L, sq = seg[0].sqere, pv = seg[0].PVo, v = seg[0].Vo;
        long double L = seg[0].Lo, C = seg[0].Co, ao = 0, aco = 0, ado = 0, aro = 0;
        return width_for_impedance(Z, 1.0L, So, sq, pv, v, L, C, ao, aco, ado, aro,
                                   param.cutfr, tsub, param);
    };
    long double g = rg == 0.0 ? 0.0L : width_for(rg);
    long double l = calvera::loads::taken_as_open_load(rg, rl) ? 0.0L : width_for(rl);
    if (g == 0.0L)
        g = l;
    if (l == 0.0L)
        l = g;
    source_width = g;
    load_width = l;
}

void transline::update_width_limits()
{
    const line_state& st = lines_state();
    width_upper_limit = st.width_upper_limit;
    width_lower_limit = st.width_lower_limit;
    if (width_upper_limit != 0.0L && width_lower_limit > width_upper_limit)
        std::swap(width_upper_limit, width_lower_limit);
}
