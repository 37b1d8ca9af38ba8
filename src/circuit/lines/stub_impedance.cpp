// The impedance looking into one stub: with its own end (short or open), with its far end
// loaded, and as an admittance. Straight stubs on an ideal (RLGC) line or a physical medium,
// lossless or lossy, at direct current or any frequency; lumped stubs through the element
// models; delta and radial stubs through the sectioned model of shaped_stub.cpp. The stub's
// run-time copies `stub_nores_copy` (ignore conductor resistance) and `stub_model_switch` (use
// the lossless formulas) steer the evaluation; the record is never changed.

#include <cmath>

#include "circuit/element_models.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"

namespace {

const complexl open_value(ten_100);

bool near(long double a, long double b) { return std::fabs(a - b) < 1e-13L; }

// Zc and gamma*l of an ideal line at direct current: real when R and G have the same sign,
// their analytic continuation otherwise.
complexl dc_line(const tstub& s, bool shorted)
{
    const long double R = s.stubRo, G = s.stubGo;
    if ((R > 0.0L) == (G > 0.0L)) {
        const long double Zc = sqrtl_safe(R / G), gl = sqrtl_safe(R * G) * s.stubSo;
        return complexl(Zc * (shorted ? tanhl_c(gl) : cothl_safe(gl)));
    }
    const complexl Zc = sqrt(complexl(R / G)), gl = sqrt(complexl(R * G)) * s.stubSo;
    return Zc * (shorted ? tanh(gl) : coth(gl));
}

}  // namespace

tseg tstub::equivalent_segment() const
{
    tseg g;
    g.So = stubSo;
    g.Sbas = stubSbas;
    g.Vo = stubVo;
    g.PVo = stubPVo;
    g.sqere = stubsqere;
    g.Lo = stubLo;
    g.Ro = stubRo;
    g.Go = stubGo;
    g.Co = stubCo;
    g.Zo = stubZo;
    g.Aco = stubAco;
    g.Ado = stubAdo;
    g.Aro = stubAro;
    g.Ao = stubAo;
    g.segwo = stubwo;
    g.segnores = stub_nores_copy;
    g.seg_model_switch = stub_model_switch;
    g.segtximp = stubtximp;
    g.segWid = stubWid;
    g.lump = stublump;
    g.lind = 1;
    g.segindex = stubindex;
    g.indval = stubsiz;
    g.indq = stubsizq;
    g.indrs = stubRser;
    g.indrp = stubRpar;
    g.indXr = stubsizXr;
    return g;
}

complexl tstub::input_impedance_at(const ::param& p, long double w, const ::tsub& sub) const
{
    if (!stubval) return stubori ? cl_zero : open_value;
    const bool nores = stub_nores_copy != 0, noloss = stub_model_switch != 0;
    if (stublump)
        return stublshort ? inductor_impedance_at(stubsiz, stubsizq, stubRser, stubRpar,
                                                  stubsizXr, w, nores)
                          : capacitor_impedance_at(stubsiz, stubsizq, stubRser, stubRpar,
                                                   stubsizXr, w, nores);
    if (stubradang != 0.0L && stubtximp != 0 && stubishape != 0)
        return shaped_input_impedance_at(p, w, sub);
    if (stubSo == 0.0L && (stubtximp == 0 || w == 0.0L))
        return stublshort ? cl_zero : open_value;
    if (w == 0.0L) {
        if (stubtximp != 0) {
            const long double x = stubAro * stubSo;
            return complexl(stubZo * (stublshort ? tanhl_c(x) : cothl_safe(x)));
        }
        if (!stublshort) {
            if (stubGo == 0.0L || noloss) return open_value;
            if (stubRo == 0.0L) return complexl(1.0L / (stubGo * stubSo));
            return dc_line(*this, false);
        }
        if (stubRo == 0.0L || nores || noloss) return cl_zero;
        if (stubGo == 0.0L) return complexl(stubRo * stubSo);
        return dc_line(*this, true);
    }
    const long double theta = w * stubsqere * stubSo * light_speed_reciprocal;
    const bool lossless = stubtximp != 0 ? stubAo == 0.0L : stubRo == 0.0L && stubGo == 0.0L;
    if (lossless || nores || noloss) {
        // The via inductance and the open-end capacitance are reactances of the stub's
        // geometry, not losses: the realisation sized the stub with them, so every analysis
        // keeps them.
        if (stublshort) {
            if (stubtximp != 0 && stubviaind != 0.0L)
                return loaded_input_impedance_at(p, complexl(0.0L, w * stubviaind), w, sub);
            if (near(theta, pi / 2.0L) || near(theta, 3.0L * pi / 2.0L)) return open_value;
            return complexl(0.0L, stubZo * std::tan(static_cast<double>(theta)));
        }
        if (stubcap != 0.0L && stubtximp != 0)
            return loaded_input_impedance_at(p, complexl(0.0L, -1.0L / (w * stubcap)), w, sub);
        if (near(theta, 0.0L) || near(theta, pi)) return open_value;
        return complexl(0.0L, -stubZo * cotl(theta));
    }
    if (!stublshort && stubtximp != 0 && stubcap != 0.0L)
        return loaded_input_impedance_at(p, complexl(0.0L, -1.0L / (w * stubcap)), w, sub);
    complexl Zc, gl;
    if (stubtximp == 0) {
        const complexl Zs = sqrt(complexl(stubRo, w * stubLo));
        const complexl Ys = sqrt(complexl(stubGo, w * stubCo));
        Zc = Zs / Ys;
        if (stubLo < 0.0L && stubCo < 0.0L) Zc = -Zc;
        gl = Zs * Ys * stubSo;
    } else {
        const long double ac = std::fmax(stubAco * std::sqrt(w), stubAro);
        const long double ad = stubAdo * w;
        const long double beta = w * stubsqere * light_speed_reciprocal;
        gl = complexl(ac + ad, beta) * stubSo;
        Zc = complexl(stubZo) * complexl(1.0L, (ad - ac) / beta);
    }
    return Zc * (stublshort ? tanh(gl) : coth(gl));
}

complexl tstub::loaded_input_impedance_at(const ::param& p, complexl load, long double w,
                                          const ::tsub& sub) const
{
    if (load.re == 0.0L && load.im == 0.0L) {
        tstub s = *this;
        s.stublshort = 1;
        return s.input_impedance_at(p, w, sub);
    }
    if (load.re > 1e98L) {
        tstub s = *this;
        s.stublshort = 0;
        return s.input_impedance_at(p, w, sub);
    }
    if (stubSo == 0.0L) return load;
    const bool nores = stub_nores_copy != 0, noloss = stub_model_switch != 0;
    if (stubtximp == 0 && !nores && !noloss
        && (((stubRo != 0.0L || stubGo != 0.0L) && w != 0.0L)
            || (stubRo != 0.0L && stubGo != 0.0L && w == 0.0L))) {
        const complexl Zs(stubRo, w * stubLo), Yp(stubGo, w * stubCo);
        const complexl Zc = sqrt(Zs / Yp), g = sqrt(Zs * Yp);
        const complexl T = tanh(g * stubSo);
        return Zc * (load + Zc * T) / (Zc + load * T);
    }
    const bool lossless = stubtximp != 0 ? stubAo == 0.0L && stubAco == 0.0L && stubAdo == 0.0L
                                               && stubAro == 0.0L
                                         : stubRo == 0.0L && stubGo == 0.0L;
    if (noloss || (w != 0.0L && lossless)) {
        const long double tv = w * stubSo / stubVo;
        if (near(tv, pi / 2.0L) || near(tv, 3.0L * pi / 2.0L))
            return complexl(stubZo * stubZo) / load;
        const long double t = std::tan(static_cast<double>(tv));
        return complexl(stubZo) * (load + complexl(0.0L, stubZo * t))
               / (complexl(stubZo) + load * complexl(0.0L, t));
    }
    return equivalent_segment().input_impedance_at(p, load, w, sub);
}

complexl tstub::input_admittance_at(const ::param& p, long double w, const ::tsub& sub) const
{
    return guarded_reciprocal(input_impedance_at(p, w, sub));
}
