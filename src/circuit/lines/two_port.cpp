// The short-circuit admittance parameters of one segment: lumped parts, gaps, the bridging
// end capacitors, single lines and coupled pairs, each loss-free, at direct current or lossy.
// Both port currents flow into the segment; a plain wire is signalled by y11 = y22 = (H, 0),
// y12 = (-H, 0) with a large H, which the line-chain models test against 1e80.
//
// The coupled-pair algebra (the four entries A, B, C, D of the pair's 4x4 matrix, the single and
// double eliminations of open or loaded ends, the Kron reduction of configuration 10) is one
// template over long double (direct current) and complexl (loss-free and lossy).

#include <array>
#include <cmath>

#include "circuit/element_models.h"
#include "circuit/lines/exact_inputs.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"

namespace {


complexl recip(complexl z) { return guarded_reciprocal(z); }
long double recip(long double x) { return guarded_reciprocal(x); }

// Division in which a zero divisor gives 0, for both value types.
complexl quotient(complexl a, complexl b) { return a / b; }
long double quotient(long double a, long double b) { return b == 0.0L ? 0.0L : a / b; }

complexl jx(long double x) { return complexl(0.0L, x); }

struct ports {
    complexl y11, y22, y12;
};

ports wire(long double H) { return {complexl(H, 0.0L), complexl(H, 0.0L), complexl(-H, 0.0L)}; }

template <class T>
ports as_ports(T a, T b, T c) { return {complexl(a), complexl(b), complexl(c)}; }

// The four distinct entries of the pair's matrix (order N1, N2, F1, F2) from each mode's
// Yc coth(g) and Yc csch(g).
template <class T>
struct entries {
    T A, B, C, D;
};

template <class T>
entries<T> pair_entries(T even_coth, T even_csch, T odd_coth, T odd_csch)
{
    return {(even_coth + odd_coth) / 2.0L, (even_coth - odd_coth) / 2.0L,
            -(even_csch + odd_csch) / 2.0L, (odd_csch - even_csch) / 2.0L};
}

// Ports N1 and F2 with F1 and N2 each closed by a diagonal P.
template <class T>
ports double_elimination(const entries<T>& e, T P)
{
    const T K = recip(P * P - e.D * e.D);
    const T u = (e.C * e.D - e.B * P) * K;
    const T v = (e.B * e.D - e.C * P) * K;
    const T y11 = e.A + e.B * u + e.C * v;
    return as_ports(y11, y11, e.D + e.B * v + e.C * u);
}

// Ports N1 and F1 with N2 closed by P and F2 grounded (configuration 1, unloaded form).
template <class T>
ports single_elimination(const entries<T>& e, T P, bool mirrored)
{
    const T b = mirrored ? e.D : e.B, d = mirrored ? e.B : e.D;
    return as_ports(e.A - quotient(b * b, P), e.A - quotient(d * d, P),
                    e.C - quotient(e.B * e.D, P));
}

// Configuration 1 with N2 loaded by Yc and F2 by Yg; mirrored exchanges the two loads.
ports loaded_elimination(const entries<complexl>& e, complexl Yc, complexl Yg, bool mirrored)
{
    const complexl P = e.A + Yc, Q = e.A + Yg, M = e.C * e.C - P * Q;
    const complexl B = e.B, C = e.C, D = e.D;
    complexl y11 = e.A + (B * (B * Q - C * D) + D * (D * P - B * C)) / M;
    complexl y22 = e.A + (B * (B * P - C * D) + D * (D * Q - B * C)) / M;
    const complexl y12 = C + (B * (D * Q - B * C) + D * (B * P - C * D)) / M;
    if (mirrored) std::swap(y11, y22);
    return {y11, y22, y12};
}

// Ports N1 and N2 with F1 and F2 open, each loaded by `load`: Kron reduction of F2 then F1.
// A zero diagonal leaves its node as it is.
template <class T>
ports far_ends_open(const entries<T>& e, T load)
{
    T m[4][4] = {{e.A, e.B, e.C, e.D}, {e.B, e.A, e.D, e.C}, {e.C, e.D, e.A, e.B},
                 {e.D, e.C, e.B, e.A}};
    m[2][2] = m[2][2] + load;
    m[3][3] = m[3][3] + load;
    for (int k = 3; k >= 2; --k) {
        if (m[k][k] == T(0.0L)) continue;
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j) m[i][j] = m[i][j] - m[i][k] * m[k][j] / m[k][k];
    }
    return as_ports(m[0][0], m[1][1], m[0][1]);
}

// Line constants of one mode of the lossy model.
struct mode {
    long double R, L, G, C, sq, Ad, Ac, Ar, Z, Y;
};

void lossy_constants(const tseg& s, const mode& m, long double w, complexl& g, complexl& Yc)
{
    const long double l = s.So;
    if (s.segtximp == 0) {
        const complexl Zs(m.R, w * m.L), Yp(m.G, w * m.C);
        Yc = sqrt(Yp / Zs);
        g = sqrt(Zs * Yp) * l;
        return;
    }
    if (s.So == 0.0L) {
        g = Yc = cl_zero;
        return;
    }
    const long double len = m.sq * l;
    long double f = w;
    if (m.Ar != 0.0L) f = len == 0.0L ? ten_100 : std::fmax(w, 2997924.58L / len);
    const long double ac = std::fmax(m.Ac * std::sqrt(f), m.Ar);
    const long double ad = m.Ad * f;
    const long double b = m.sq * f * light_speed_reciprocal;
    g = complexl(ad + ac, b) * l;
    if (b == 0.0L || ad + ac == 0.0L)
        Yc = complexl(m.Y, 0.0L);
    else
        Yc = complexl(b) / (complexl(m.Z) * complexl(b, ad - ac));
}

mode odd_mode(const tseg& s, long double sq, long double Yo)
{
    return {s.Ro, s.Lo, s.Go, s.Co, sq, s.Ado, s.Aco, s.Aro, s.Zo, Yo};
}

mode even_mode(const tseg& s, long double Ye)
{
    return {s.Re, s.Le, s.Ge, s.Ce, s.sqere, s.Ade, s.Ace, s.Are, s.Ze, Ye};
}

// The loss-free lines' angles repeat: a mirrored filter's two halves hold the same lines, and
// the knob search's and the band-edge checks' analyses ask the same lines at the same
// frequencies (about half of the angles are asked again within the last 256). Their long double
// tangents and sines, each with its own reduction of the angle, are kept by the exact angle.
std::array<long double, 2> cot_csc(long double t)
{
    static kept_results<1, std::array<long double, 2>, 256> kept;
    return kept({t}, [&] { return std::array<long double, 2>{cotl(t), cscl(t)}; });
}

// ---- single line --------------------------------------------------------------------------

ports lossfree_single(const tseg& s, long double w, long double Yo)
{
    const long double t = w * s.So * s.sqere * light_speed_reciprocal;
    if (std::fabs(t) < 1e-15L) return wire(ten_100);
    // A half-wave line inverts: y12 = +H keeps its 180 degrees for phase and group delay.
    if (std::fabs(t - pi) < 1e-15L) return {complexl(ten_100), complexl(ten_100), complexl(ten_100)};
    if (std::fabs(t - pi / 2.0L) < 1e-15L) return {cl_zero, cl_zero, jx(Yo)};
    if (std::fabs(t - 3.0L * pi / 2.0L) < 1e-15L) return {cl_zero, cl_zero, jx(-Yo)};
    // Its cosecant and cosine, kept by the exact angle as cot_csc keeps a pair's.
    static kept_results<1, std::array<long double, 2>, 256> kept;
    const auto [csc, cs] = kept({t}, [&] {
        return std::array<long double, 2>{cscl(t), static_cast<long double>(std::cos(static_cast<double>(t)))};
    });
    const long double y = -Yo * cs * csc;
    return {jx(y), jx(y), jx(Yo * csc)};
}

// The shunt-only direct-current line: y11 = 1e10, y12 moved by the shunt term.
ports shunt_only_dc(long double x)
{
    const long double shift = x == 0.0L ? 0.0L : (std::cosh(x) - 1.0L) / (1e-5L * x);
    return {complexl(1e10L), complexl(1e10L), complexl(-1e10L + shift)};
}

ports dc_single(const tseg& s)
{
    const long double R = s.Ro, G = s.Go, l = s.So;
    if (R == 0.0L && G == 0.0L) return wire(1e10L);
    if (R == 0.0L) return shunt_only_dc(1e-5L * l * G);
    if (G == 0.0L) {
        const long double y = recip(R * l);
        return {complexl(y), complexl(y), complexl(-y)};
    }
    if ((R > 0.0L) == (G > 0.0L)) {
        const long double Yc = sqrtl_safe(G / R), g = sqrtl_safe(R * G) * l;
        const long double y = Yc * cothl_safe(g);
        return {complexl(y), complexl(y), complexl(-Yc * cschl_safe(g))};
    }
    const complexl Yc = sqrt(complexl(G / R)), g = sqrt(complexl(R * G)) * l;
    const complexl y = Yc * coth(g);
    return {y, y, -(Yc * csch(g))};
}

ports lossy_single(const tseg& s, long double w, long double Yo)
{
    complexl g, Yc;
    lossy_constants(s, odd_mode(s, s.sqere, Yo), w, g, Yc);
    const long double x = g.re;
    if (x > 5000.0L) return {Yc, Yc, cl_zero};
    if (x > 50.0L) return {Yc, Yc, -(Yc * csch(g))};
    if (x <= -50.0L) return {-Yc, -Yc, -(Yc * csch(g))};
    const complexl e = exp(g);
    const complexl Dn = (e - cl_one / e) / Yc;
    if (Dn == cl_zero) {
        const complexl y = recip(Dn);
        return {y, y, -y};
    }
    const complexl y = (e + cl_one / e) / Dn;
    return {y, y, complexl(-2.0L) / Dn};
}

// ---- coupled pairs ------------------------------------------------------------------------

struct pair_context {
    const tseg& s;
    long double w, Yo, Ye;
    const param& p;
    const tsub& sub;
};

bool loads_allowed(const tseg& s) { return s.segWid > 0.0L && s.segGap > 0.0L; }

// The open stub that loads F2 of configuration 1, built from the segment.
complexl loading_stub_admittance(const pair_context& c)
{
    const tseg& s = c.s;
    tstub st;
    st.stubval = 1;
    st.stublshort = 0;
    st.stubcap = s.cap;
    st.stubtximp = s.segtximp;
    st.stubWid = s.segWid;
    st.stubRo = s.Ro;
    st.stubGo = s.Go;
    st.stubSbas = s.Sbas;
    st.stubSo = s.So + s.segWid * std::sqrt(2.0L) / 2.0L;
    st.stubZo = s.lostubZo;
    st.stubsqere = s.lostubsqere;
    st.stubVo = s.lostubVo;
    st.stubPVo = 100.0L * s.lostubVo * light_speed_reciprocal;
    st.stubLo = s.lostubLo;
    st.stubCo = s.lostubCo;
    st.stubwo = s.segwo;
    st.stubAco = s.lostubAco;
    st.stubAdo = s.lostubAdo;
    st.stubAro = s.lostubAro;
    st.stubAo = s.lostubAo;
    st.stub_nores_copy = s.segnores;
    st.stub_model_switch = s.seglideal;
    return st.input_admittance_at(c.p, c.w, c.sub);
}

complexl via_admittance(long double w, long double L) { return jx(-recip(w * L)); }

// A member of a resonator array (configurations 11 and 12): the line pair's share of two
// neighbouring strips, with the half strip of an end line at either port (`seglrev` the first,
// `lostub` the second: half the single strip of the same width, Zo1 doubled, grounded at its far
// end through the member's via share) and, at a port that is no end line's feed, half the
// strip's open-end capacitance. The grounded ends go through `viaind` (the member's share of
// each strip's via).
void array_member_ends(const pair_context& c, ports& r)
{
    const tseg& s = c.s;
    const long double w = c.w;
    const bool ends = s.segnores == 0;
    const auto half_strip = [&] {
        const long double t = w * s.So * s.sqere1 * light_speed_reciprocal;
        const long double Z = 2.0L * s.Zo1;
        // A line of impedance Z and angle t into the load j w L (a short without a via).
        const complexl ZL = jx(ends ? w * s.viaind : 0.0L);
        const long double tan_t = std::tan(t);
        const complexl zin = Z * (ZL + jx(Z * tan_t)) / (complexl(Z) + ZL * jx(tan_t));
        return recip(zin);
    };
    const complexl open = jx(ends && w != 0.0L ? w * s.cap / 2.0L : 0.0L);
    r.y11 += s.seglrev ? half_strip() : open;
    r.y22 += s.lostub ? half_strip() : open;
}

// Configuration 11, ports N1 and F2 with F1 and N2 grounded; 12, ports N1 and N2 with F1 and
// F2 grounded; each through the via share when there is one.
ports array_member(const pair_context& c, const entries<complexl>& e, bool via)
{
    const tseg& s = c.s;
    ports r{};
    if (s.iport == 11)
        r = via ? double_elimination(e, e.A + via_admittance(c.w, s.viaind)) : ports{e.A, e.A, e.D};
    else
        r = via ? far_ends_open(e, via_admittance(c.w, s.viaind)) : ports{e.A, e.A, e.B};
    array_member_ends(c, r);
    return r;
}

ports lossfree_pair(const pair_context& c)
{
    const tseg& s = c.s;
    const long double w = c.w;
    const long double te = w * s.So * s.sqere * light_speed_reciprocal;
    const long double to = s.sqere != s.sqero ? w * s.So * s.sqero * light_speed_reciprocal : te;
    // Equal mode velocities give both modes one angle: its cotangent and cosecant taken once.
    const auto [cot_e, csc_e] = cot_csc(te);
    const auto [cot_o, csc_o] = to == te ? std::array<long double, 2>{cot_e, csc_e} : cot_csc(to);
    const entries<complexl> e = pair_entries(jx(-c.Ye * cot_e), jx(-c.Ye * csc_e),
                                             jx(-c.Yo * cot_o), jx(-c.Yo * csc_o));
    const bool lossless_ends = s.segnores == 0;
    switch (s.iport) {
    case 1: {
        // A notch section's open end and via are reactances, not losses: the loss-free model
        // keeps them, or it tunes a resonator that the filter as built does not have.
        if ((s.lostub || (s.viaind != 0.0L && w != 0.0L)) && loads_allowed(s)) {
            const complexl Yg = s.lostub ? loading_stub_admittance(c) : via_admittance(w, s.viaind);
            return loaded_elimination(e, jx(w * s.cap), Yg, s.seglrev != 0);
        }
        complexl P = e.A;
        if (s.cap != 0.0L && w != 0.0L && loads_allowed(s)) P += jx(w * s.cap);
        return single_elimination(e, P, s.seglrev != 0);
    }
    case 2:
        if (s.viaind != 0.0L && lossless_ends)
            return double_elimination(e, e.A + via_admittance(w, s.viaind));
        return {e.A, e.A, e.D};
    case 3:
        return double_elimination(e, s.cap != 0.0L && lossless_ends ? e.A + jx(w * s.cap) : e.A);
    case 5:
        return {e.B, e.B, -e.D};
    case 6:
        // The equal-velocity form for both cases, so the model is continuous as sqero
        // approaches sqere.
        return {e.A, e.A, -e.C};
    case 7: {
        const long double te_tan = std::tan(static_cast<double>(te));
        const long double to_tan = std::tan(static_cast<double>(to));
        const long double k = recip(te_tan);
        return {jx((-c.Ye * k + c.Yo * to_tan) / 2.0L), jx((-c.Ye * k + c.Yo * to_tan) / 2.0L),
                jx((-c.Ye * k - c.Yo * to_tan) / 2.0L)};
    }
    case 8: {
        const long double y = (c.Ye * std::tan(static_cast<double>(te))
                               + c.Yo * std::tan(static_cast<double>(to))) / 2.0L;
        return {jx(y), jx(y), cl_zero};
    }
    case 9:
        return {e.A, e.A, e.D};
    case 10:
        if (s.So == 0.0L) return {jx(w * s.cap), jx(w * s.cap), cl_zero};
        return far_ends_open(e, jx(w * s.cap));
    case 11:
    case 12:
        return array_member(c, e, s.viaind != 0.0L && w != 0.0L && lossless_ends);
    default:
        return {};
    }
}

// Direct-current entries. `floor_r` gives each mode's R' for its characteristic admittance;
// the propagation term uses R' too, or the plain R when `plain_r_in_g` is set.
template <class F>
entries<long double> dc_entries(const tseg& s, F floor_r, bool plain_r_in_g = false)
{
    auto terms = [&](long double R, long double G, long double& ct, long double& cs) {
        const long double Rp = floor_r(R);
        const long double Yc = sqrtl_safe(G / Rp);
        const long double g = sqrtl_safe((plain_r_in_g ? R : Rp) * G) * s.So;
        ct = Yc * cothl_safe(g);
        cs = Yc * cschl_safe(g);
    };
    long double eo, es, oo, os;
    terms(s.Re, s.Ge, eo, es);
    terms(s.Ro, s.Go, oo, os);
    return pair_entries(eo, es, oo, os);
}

// Returns true when the result is final (no bridging admittance, no clean-up).
bool dc_pair(const tseg& s, ports& out)
{
    const long double l = s.So;
    switch (s.iport) {
    case 1: {
        if (s.Go == 0.0L) {
            out = dc_single(s);
            return false;
        }
        const auto e = dc_entries(s, [&](long double R) {
            return std::fmax(R == 0.0L ? s.Go * 1e-8L : R, 1e-10L);
        });
        out = single_elimination(e, e.A, s.seglrev != 0);
        return false;
    }
    case 2: {
        if (s.Go == 0.0L && s.Ge == 0.0L) {
            const long double y = 2.0L * (recip(s.Ro) + recip(s.Re)) / l;
            out = {complexl(y), complexl(y), cl_zero};
            return true;
        }
        if (s.Ro == 0.0L && s.Re == 0.0L) {
            out = shunt_only_dc(1e-5L * l * (s.Go + s.Ge) / 2.0L);
            return true;
        }
        const auto e = dc_entries(s, [](long double R) { return R; });
        out = as_ports(e.A, e.A, e.D);
        return false;
    }
    case 3: {
        if (s.Go == 0.0L && s.Ge == 0.0L) return false;
        const auto e = dc_entries(s, [&](long double R) { return R == 0.0L ? s.Go * 1e-8L : R; });
        out = double_elimination(e, e.A);
        return false;
    }
    case 10: {
        if (s.So == 0.0L) return false;
        // The characteristic admittance takes a floor of 1e-100 for a zero resistance while
        // the propagation term keeps the resistance as it is.
        const auto e = dc_entries(s, [](long double R) { return R == 0.0L ? 1e-100L : R; }, true);
        out = far_ends_open(e, 0.0L);
        return false;
    }
    default:
        return false;
    }
}

ports lossy_pair(const pair_context& c)
{
    const tseg& s = c.s;
    const long double w = c.w;
    complexl ge, Yce, go, Yco;
    lossy_constants(s, even_mode(s, c.Ye), w, ge, Yce);
    lossy_constants(s, odd_mode(s, s.sqero, c.Yo), w, go, Yco);
    const complexl ect = Yce * coth(ge), ecs = Yce * csch(ge);
    const bool same = ge == go && Yce == Yco;
    const complexl oct = same ? ect : Yco * coth(go), ocs = same ? ecs : Yco * csch(go);
    const entries<complexl> e = pair_entries(ect, ecs, oct, ocs);
    switch (s.iport) {
    case 1: {
        if ((s.lostub || s.viaind != 0.0L) && loads_allowed(s)) {
            const complexl Yg = s.lostub ? loading_stub_admittance(c) : via_admittance(w, s.viaind);
            return loaded_elimination(e, jx(w * s.cap), Yg, s.seglrev != 0);
        }
        complexl P = e.A;
        if (s.cap != 0.0L && loads_allowed(s)) P += jx(w * s.cap);
        return single_elimination(e, P, s.seglrev != 0);
    }
    case 2:
        if (s.viaind != 0.0L) return double_elimination(e, e.A + via_admittance(w, s.viaind));
        return {e.A, e.A, e.D};
    case 3:
        return double_elimination(e, s.cap != 0.0L ? e.A + jx(w * s.cap) : e.A);
    case 10:
        if (s.So == 0.0L) return {jx(w * s.cap), jx(w * s.cap), cl_zero};
        return far_ends_open(e, s.cap != 0.0L && w != 0.0L ? jx(w * s.cap) : cl_zero);
    case 11:
    case 12:
        // The half strips of the end lines keep their loss-free form.
        return array_member(c, e, s.viaind != 0.0L && w != 0.0L);
    default:
        return {};
    }
}

}  // namespace

void coupled_pair_reactances(long double a, long double b, complexl& first, complexl& second,
                             long double w)
{
    if (a == 0.0L || b == 0.0L || w == 0.0L) {
        first = second = cl_zero;
        return;
    }
    first = jx(w * (b + a / 2.0L));
    second = jx(-w * b);
}

void tseg::two_port_at(complexl& y11, complexl& y22, complexl& y12, long double w,
                       const ::param& p, const ::tsub& sub) const
{
    if (lcap && !lind && lumppar && lump) {
        const ports r = wire(ten_300);
        y11 = r.y11, y22 = r.y22, y12 = r.y12;
        return;
    }
    if (lgaponly) {
        coupled_pair_reactances(Ce, Co, y11, y12, w);
        y22 = y11;
        return;
    }
    y11 = y22 = y12 = cl_zero;
    complexl Yb = cl_zero;
    if (segtc != 0.0L
        && (w != 0.0L || segtcrs != 0.0L || segtcrp != 0.0L
            || (segbtc != 0.0L && (segbtcrs != 0.0L || segbtcrp != 0.0L)))) {
        complexl Z = capacitor_impedance_at(segtc, segtcq, segtcrs, segtcrp, segtcXr, w, segnores);
        if (segbtc != 0.0L)
            Z += capacitor_impedance_at(segbtc, segbtcq, segbtcrs, segbtcrp, segbtc_parasitic, w,
                                        segnores);
        Yb = recip(Z);
    }
    if (lump) {
        const complexl ZC = lcap ? capacitor_impedance_at(capval, capq, caprs, caprp, capXr, w,
                                                          segnores)
                                 : cl_zero;
        const complexl ZL = lind ? inductor_impedance_at(indval, indq, indrs, indrp, indXr, w,
                                                         segnores)
                                 : cl_zero;
        complexl y = cl_zero;
        if (lcap && lind)
            y = lumppar ? (w == 0.0L ? complexl(ten_100) : (ZC + ZL) / (ZC * ZL)) : recip(ZC + ZL);
        else if (lcap)
            y = recip(ZC);
        else if (lind)
            y = recip(ZL);
        y11 = y22 = y + Yb;
        y12 = -(y + Yb);
        return;
    }
    const long double Yo = recip(Zo);
    const long double Ye = iport != 0 ? recip(Ze) : 0.0L;
    const bool no_loss_data = segtximp != 0
                                  ? Ao == 0.0L && (iport == 0 || Ae == 0.0L)
                                  : Ro == 0.0L && Go == 0.0L
                                        && (iport == 0 || (Re == 0.0L && Ge == 0.0L));
    const bool lossfree = (seglideal && (segtximp != 0 || segnores)) || (w != 0.0L && no_loss_data);
    const bool dc = !lossfree && w == 0.0L && segtximp == 0;
    ports r{};
    const pair_context ctx{*this, w, Yo, Ye, p, sub};
    if (iport == 0)
        r = lossfree ? lossfree_single(*this, w, Yo) : dc ? dc_single(*this) : lossy_single(*this, w, Yo);
    else if (lossfree)
        r = lossfree_pair(ctx);
    else if (dc) {
        if (dc_pair(*this, r)) {
            y11 = r.y11, y22 = r.y22, y12 = r.y12;
            return;
        }
    } else
        r = lossy_pair(ctx);
    y11 = r.y11 + Yb;
    y22 = r.y22 + Yb;
    y12 = r.y12 - Yb;
    auto flush = [](long double& x) {
        if (std::fabs(x) < 1e-98L) x = 0.0L;
    };
    flush(y11.re), flush(y11.im), flush(y12.re), flush(y12.im);
}
