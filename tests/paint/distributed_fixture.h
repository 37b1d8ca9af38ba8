#pragma once
// Distributed filters of known shape for the painter's tests, on a 0.635 mm alumina microstrip:
// a stepped-impedance low pass, a band pass of shorted stubs (on vias or grounds) and a band
// pass of two coupled-line sections.
#include <cmath>
#include <cstring>
#include <memory>

#include "circuit/circuit.h"
#include "circuit/lines/realisation.h"
#include "circuit/lines/records.h"
#include "synth/ladder_fixtures.h"

namespace {

constexpr long double fixture_light = 299792458.0L;

// A plain line of length So and width Wid.
inline void fixture_line(tseg& g, long double So, long double Wid, long double Zo) {
    g.So = So;
    g.segWid = Wid;
    g.Zo = Zo;
    g.Vo = fixture_light;
    g.PVo = 100;
    g.segtximp = 2;
}

inline void fixture_shunt_stub(tstub& s, long double So, long double Wid, bool shorted = false) {
    s.stubval = 1;
    s.stubori = 0;
    s.stubSo = So;
    s.stubWid = Wid;
    s.stubZo = 40;
    s.stubVo = fixture_light;
    s.stublshort = shorted;
    s.stubtximp = 2;
}

inline std::unique_ptr<transline> fixture_microstrip(int Ns) {
    auto t = std::make_unique<transline>();
    t->Ns = Ns;
    t->tsub.tsubtype = 2;
    t->tsub.set_permittivity(9.8L);
    t->tsub.tsubh = 0.000635L;
    t->tsub.tsubt = 5e-6L;
    t->param.sigdig = 4;
    t->param.cutfr = 2 * 3.14159265358979L * 2e9;
    t->Widrg = t->Widrl = 0.0006L;
    t->rg = t->rl = 50;
    t->param.TRl = 50;
    std::strcpy(t->timestamp, "18-Dec-2026 05:00");
    return t;
}

// Five sections, no stubs.
inline std::unique_ptr<transline> stepped_lowpass() {
    auto t = fixture_microstrip(4);
    const long double widths[] = {0.0006L, 0.002L, 0.0002L, 0.002L, 0.0006L};
    const long double lengths[] = {0.003L, 0.004L, 0.006L, 0.004L, 0.003L};
    for (int i = 0; i <= 4; ++i) fixture_line(t->seg[i], lengths[i], widths[i], i % 2 ? 20 : 100);
    return t;
}

// Shorted quarter-wave stubs at three positions joined by lines.
inline std::unique_ptr<transline> stub_bandpass(bool vias = true) {
    auto t = fixture_microstrip(3);
    for (int i = 0; i <= 3; ++i) fixture_line(t->seg[i], 0.005L, 0.0006L, 50);
    for (int i = 1; i <= 3; ++i) {
        fixture_shunt_stub(t->stub[1][i], 0.004L, 0.0008L, true);
        t->stub[1][i].stubviaind = vias ? 1e-10L : 0;
        t->stub[1][i].stubindex = i;
    }
    return t;
}

// Two coupled sections (grounded at their far ends) between feed lines.
inline std::unique_ptr<transline> coupled_bandpass() {
    auto t = fixture_microstrip(3);
    fixture_line(t->seg[0], 0.003L, 0.0006L, 50);
    fixture_line(t->seg[3], 0.003L, 0.0006L, 50);
    for (int i = 1; i <= 2; ++i) {
        fixture_line(t->seg[i], 0.0072L, 0.0005L, 40);
        t->seg[i].iport = 2;
        t->seg[i].segGap = 0.0002L;
        t->seg[i].Ze = 70;
        t->seg[i].Ve = fixture_light / 1.1L;
    }
    return t;
}

// A fifth-order Butterworth low pass at 1 GHz between 50 ohms realised on the same microstrip
// (stubs and lines of a quarter wave at 2 GHz).
inline std::unique_ptr<transline> realised_lowpass() {
    using namespace synth_test;
    circuit c = build({"Butterworth5", butterworth_g(5)});
    const long double w = 2 * synth_test::pi * 1e9L;
    for (int k = 1; k <= c.nele; ++k) c.siz[k] *= wc / w;
    c.param.cutfr = static_cast<double>(w);
    c.val = 1;
    c.param.itype = 2;
    c.param.lopas = 1;
    c.param.norder = 5;
    c.param.Tseg = 1;
    auto t = std::make_unique<transline>();
    t->tsub = fixture_microstrip(0)->tsub;
    t->tsub.update_line_constants();
    realize_distributed_filter_with(*t, c, 50, fixture_light / std::sqrt(9.8L), 100 / std::sqrt(9.8L), 0, 0, 2 * w, 0,
                                    false);
    return t;
}

}  // namespace
