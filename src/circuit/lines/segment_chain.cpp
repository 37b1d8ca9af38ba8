// What the line-chain walks need of one segment: its input impedance under a load at the far
// end and its voltage ratio (far end over near end), both from the two-port of two_port.cpp
// with the junction network (input -> indj1 -> node with capj -> indj2 -> segment) at its
// input. 1e100 stands for an open circuit; a load is open when its modulus exceeds 1e98.

#include <cmath>
#include <cstring>

#include "circuit/element_models.h"
#include "circuit/lines/exact_inputs.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"

namespace {


bool is_zero(complexl z) { return z.re == 0.0L && z.im == 0.0L; }
bool is_open(complexl z) { return abs(z) > 1e98L; }

// The same bits, signs of zero included.
bool same_bits(complexl a, complexl b)
{
    return std::memcmp(&a.re, &b.re, significant_bytes) == 0 && std::memcmp(&a.im, &b.im, significant_bytes) == 0;
}

// The segment's two-port at w, from `kept` when it holds it (and into it when not). The
// two-port reads none of the junction network's values.
void two_port_of(const tseg& s, const param& p, long double w, const tsub& sub, tseg::kept_ports* kept,
                 complexl& y11, complexl& y22, complexl& y12)
{
    if (kept != nullptr && kept->has_value()) {
        y11 = (*kept)->y11, y22 = (*kept)->y22, y12 = (*kept)->y12;
        return;
    }
    s.two_port_at(y11, y22, y12, w, p, sub);
    if (kept != nullptr) kept->emplace(tseg::ports_at{y11, y22, y12});
}

// Input impedance of the bare segment from its admittances (no junction network); the first
// result tells whether the value is final (a degenerate denominator or a wire).
complexl bare_input_impedance(const tseg& s, const param& p, complexl load, long double w,
                              const tsub& sub, tseg::kept_ports* kept, bool& final)
{
    final = false;
    complexl y11, y22, y12;
    two_port_of(s, p, w, sub, kept, y11, y22, y12);
    auto big = [](complexl y) { return std::fabs(static_cast<double>(y.re)) > 1e80; };
    if (big(y11) && big(y22) && big(y12)) {
        final = true;
        return load;
    }
    if (is_zero(load)) {
        final = true;
        return guarded_reciprocal(y11);
    }
    const complexl YL = guarded_reciprocal(load);
    if (kept != nullptr && kept->has_value()) {
        (*kept)->admittance_kept = true;
        (*kept)->admittance_load = load;
        (*kept)->load_admittance = YL;
    }
    complexl Z;
    if (is_zero(y12) && !s.lump) {
        Z = guarded_reciprocal(y11);
    } else if (is_open(load)) {
        if (is_zero(y11) && is_zero(y22)) {
            Z = cl_zero;
        } else {
            const complexl D = y11 * y22 - y12 * y12;
            if (is_zero(D)) {
                final = true;
                return complexl(ten_100);
            }
            Z = y22 / D;
        }
    } else if (is_zero(y11)) {
        Z = -(YL + y22) / (y12 * y12);
    } else {
        const complexl N = (YL + y22) * y11 - y12 * y12;
        if (is_zero(N)) {
            final = true;
            return complexl(ten_100);
        }
        Z = (YL + y22) / N;
    }
    if (std::fabs(Z.re) < 1e-98L) Z.re = 0.0L;
    if (std::fabs(Z.im) < 1e-98L) Z.im = 0.0L;
    return Z;
}

bool passes_load(const tseg& s) { return (s.So == 0.0L || s.seglfat) && !s.lump; }

// The voltage ratio of segment s (tseg::chain_transfer_at), or with `junction` false that of the
// same segment without its junction network (capj, indj1 and indj2 taken as zero).
complexl ratio_of(const tseg& s, bool junction, const param& p, complexl load, long double w,
                  const tsub& sub, tseg::kept_ports* kept)
{
    if (passes_load(s)) return cl_one;
    if (is_zero(load)) return cl_zero;
    if (s.lump && s.lcap && s.lumppar && !s.lind) return cl_one;
    const long double indj1 = junction ? s.indj1 : 0.0L, indj2 = junction ? s.indj2 : 0.0L;
    const long double capj = junction ? s.capj : 0.0L;
    const bool open = is_open(load);
    bool general = false;
    const long double Ro = s.Ro, Go = s.Go, So = s.So;
    if (w == 0.0L && s.iport == 0 && !s.lump && s.segtximp == 0) {
        if (Ro == 0.0L || s.segnores) return cl_one;
        if (s.segtc != 0.0L
            && (s.segtcrp != 0.0L || s.segtcrs != 0.0L || s.segbtcrp != 0.0L || s.segbtcrs != 0.0L)) {
            general = true;
        } else if (Go == 0.0L) {
            return load / (load + Ro * So);
        } else if ((Ro > 0.0L) != (Go > 0.0L)) {
            general = true;
        } else {
            const long double Zc = std::sqrt(Ro / Go), x = std::sqrt(Ro * Go) * So;
            const long double E = expl_clamped(x);
            if (E > 1e20L) return complexl(2.0L) * load / ((load + Zc) * E);
            return complexl(2.0L * E) * load / (load * (E * E + 1.0L) + complexl(Zc * (E * E - 1.0L)));
        }
    }
    const bool lossless = s.segtximp != 0 ? s.Ao == 0.0L : Ro == 0.0L && Go == 0.0L;
    // (A series junction inductance divides the voltage before the line: not this short way.)
    if (!general && s.segtc == 0.0L && !s.lump && s.iport == 0 && (s.segnores || lossless) && indj1 == 0.0L
        && indj2 == 0.0L) {
        const double t = static_cast<double>(w * s.sqere * So * light_speed_reciprocal);
        return load / (load * std::cos(t) + complexl(0.0L, s.Zo * std::sin(t)));
    }
    complexl y11, y22, y12;
    two_port_of(s, p, w, sub, kept, y11, y22, y12);
    if (is_zero(y12)) return cl_zero;
    // The load's admittance: the walk's, when it asked under the same load.
    const tseg::ports_at& kp = **kept;
    const auto admittance = [&] {
        return kp.admittance_kept && same_bits(kp.admittance_load, load) ? kp.load_admittance
                                                                          : guarded_reciprocal(load);
    };
    const complexl T = open ? -y12 / y22 : -y12 / (y22 + admittance());
    if (s.lump || w == 0.0L || !(capj != 0.0L || indj1 != 0.0L || indj2 != 0.0L)) return T;
    // The junction network at the input divides the voltage before the segment; with
    // `seglrevtrn` it sits at the load end: the segment then drives the network's
    // indj2 -> capj -> indj1 -> load and the ratio is T' r, with T' the segment's ratio into
    // that network and r the network's own ratio.
    const complexl Zj1(0.0L, w * indj1), Zj2(0.0L, w * indj2);
    const auto across = [&](complexl z) {
        return capj != 0.0L ? par_combine(z, complexl(0.0L, -1.0L / (w * capj))) : z;
    };
    if (s.seglrevtrn) {
        complexl Zx = indj1 != 0.0L ? load + Zj1 : load;
        const complexl Zn = across(Zx);
        const complexl Zin = indj2 != 0.0L ? Zn + Zj2 : Zn;
        const complexl Ts = ratio_of(s, false, p, Zin, w, sub, kept);
        complexl r = is_zero(Zin) ? cl_one : Zn / Zin;
        if (indj1 != 0.0L && !is_zero(Zx)) r = r * load / Zx;
        return Ts * r;
    }
    // The bare line's input impedance under this load: the walk's, when it asked the same.
    complexl Z0;
    if (kp.bare_kept && same_bits(kp.bare_load, load)) {
        Z0 = kp.bare_impedance;
    } else {
        bool final = false;
        Z0 = bare_input_impedance(s, p, load, w, sub, kept, final);
    }
    complexl Zx = indj2 != 0.0L ? Z0 + Zj2 : Z0;
    Zx = across(Zx);
    const complexl Zin = indj1 != 0.0L ? Zx + Zj1 : Zx;
    complexl r = (!is_zero(Zx) && !is_zero(Zin)) ? Zx / Zin : cl_one;
    if (!is_zero(Zj2)) r = r * Z0 / (Z0 + Zj2);
    return T * r;
}

}  // namespace

complexl tseg::input_impedance_at(const ::param& p, complexl load, long double w,
                                  const ::tsub& sub, kept_ports* kept) const
{
    if (passes_load(*this)) return load;
    if (lump && lcap && !lind && lumppar) {
        const complexl Zc = capacitor_impedance_at(capval, capq, caprs, caprp, capXr, w, segnores);
        if (is_zero(load)) return cl_zero;
        if (is_open(load)) return Zc;
        return par_combine(load, Zc);
    }
    bool final = false;
    complexl Z = bare_input_impedance(*this, p, load, w, sub, kept, final);
    // The junction network is reactive: it stays in a lossless analysis.
    if (final || w == 0.0L || !junction_network() || lump) return Z;
    if (kept != nullptr && kept->has_value()) {
        (*kept)->bare_kept = true;
        (*kept)->bare_load = load;
        (*kept)->bare_impedance = Z;
    }
    if (indj2 != 0.0L) Z += complexl(0.0L, w * indj2);
    if (capj != 0.0L) Z = par_combine(Z, complexl(0.0L, -1.0L / (w * capj)));
    if (indj1 != 0.0L) Z += complexl(0.0L, w * indj1);
    return Z;
}

complexl tseg::chain_transfer_at(const ::param& p, complexl load, long double w,
                                 const ::tsub& sub, kept_ports* kept) const
{
    // The segment without its junction network has the same two-port: taken once.
    kept_ports own;
    return ratio_of(*this, true, p, load, w, sub, kept != nullptr ? kept : &own);
}
