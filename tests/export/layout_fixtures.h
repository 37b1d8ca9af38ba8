#pragma once
// Sized distributed filters for the layout writers (DXF and Sonnet geometry): dimensions set
// by hand in metres, so that every expected coordinate can be worked out from them.

#include <memory>

#include "circuit/circuit.h"
#include "circuit/lines/realisation.h"
#include "circuit/lines/records.h"
#include "circuit/lines/substrate_fixture.h"
#include "support/ladder_fixtures.h"

namespace layout_fixtures {

inline constexpr double mm = 1e-3;
inline constexpr double pi = 3.14159265358979323846;

// A microstrip line of positions 0..Ns with 1.1 mm feed lines and no segments yet.
inline std::unique_ptr<transline> microstrip(int Ns)
{
    auto t = std::make_unique<transline>();
    t->Ns = Ns;
    t->rg = 50;
    t->rl = 50;
    t->tsub.tsubtype = 2;
    t->tsub.tsuber = 3.38L;
    t->tsub.tsubh = 0.508e-3L;
    t->tsub.tsubrho = 0;  // lossless conductor: layers "Lossless_0"
    t->Widrg = 1.1e-3L;
    t->Widrl = 1.1e-3L;
    return t;
}

inline void line(tseg& g, double length, double width)
{
    g.So = length;
    g.segWid = width;
}

inline void straight(tstub& s, double length, double width, bool shorted = false)
{
    s.stubval = 1;
    s.stubSo = length;
    s.stubWid = width;
    s.stublshort = shorted ? 1 : 0;
    s.stubishape = 0;
}

inline void shaped(tstub& s, int shape, double radius, double width, double degrees, double inner)
{
    straight(s, radius, width);
    s.stubishape = shape;
    s.stubradang = degrees * pi / 180;
    s.stubradin = inner;
}

// A lumped capacitor stub, series (along the line) or shunt, 1 mm wide and 2 mm long.
inline void lumped(tstub& s, bool series, double farads)
{
    straight(s, 2 * mm, 1 * mm);
    s.stublump = 1;
    s.stubori = series ? 1 : 0;
    s.stubsiz = farads;
}

// Stepped-impedance low pass: five sections alternating 3 mm and 0.5 mm wide.
inline std::unique_ptr<transline> stepped_low_pass()
{
    auto t = microstrip(4);
    const double w[5] = {3 * mm, 0.5 * mm, 3 * mm, 0.5 * mm, 3 * mm};
    const double l[5] = {4 * mm, 6 * mm, 5 * mm, 6 * mm, 4 * mm};
    for (int i = 0; i < 5; ++i) line(t->seg[i], l[i], w[i]);
    return t;
}

// Stub band pass: open stubs at 1 and 3, a short-circuited stub at 2, 1.1 mm lines between.
inline std::unique_ptr<transline> stub_band_pass()
{
    auto t = microstrip(3);
    for (int i = 0; i <= 3; ++i) line(t->seg[i], 8 * mm, 1.1 * mm);
    straight(t->stub[1][1], 10 * mm, 2 * mm);
    straight(t->stub[1][2], 9 * mm, 1.5 * mm, true);
    straight(t->stub[1][3], 10 * mm, 2 * mm);
    return t;
}

// A delta stub of 60 degrees at 1 and a radial stub of 90 degrees pointing up at 2.
inline std::unique_ptr<transline> shaped_stubs()
{
    auto t = microstrip(2);
    for (int i = 0; i <= 2; ++i) line(t->seg[i], 5 * mm, 1.1 * mm);
    shaped(t->stub[1][1], 1, 6 * mm, 0.5 * mm, 60, 0);
    shaped(t->stub[1][2], 2, 7 * mm, 0.5 * mm, 90, 0.3 * mm);
    t->stub[1][2].stublpointup = 1;
    return t;
}

// One junction (Ns = 0): a stub on a 5 mm line.
inline std::unique_ptr<transline> single_junction()
{
    auto t = microstrip(0);
    line(t->seg[0], 5 * mm, 1.1 * mm);
    straight(t->stub[1][0], 4 * mm, 1 * mm);
    return t;
}

// Coupled sections: configuration 1 with its bent arm (corners) at odd and even positions, one
// of them reversed, and configuration 2 with its two vias.
inline std::unique_ptr<transline> coupled_corners()
{
    auto t = microstrip(3);
    line(t->seg[0], 3 * mm, 1.1 * mm);
    for (int i = 1; i <= 2; ++i) {
        line(t->seg[i], 7 * mm, 0.8 * mm);
        t->seg[i].iport = 1;
        t->seg[i].lostub = 1;
        t->seg[i].segGap = 0.2 * mm;
    }
    t->seg[2].seglrev = 1;
    line(t->seg[3], 6 * mm, 0.6 * mm);
    t->seg[3].iport = 2;
    t->seg[3].segGap = 0.3 * mm;
    t->seg[3].seglseg = 1;
    return t;
}

// Two straight stubs at junctions 2 and 3 joined by a zero-length segment, the second wider,
// and a row-2 stub carrying a short-circuited row-1 stub at 1.
inline std::unique_ptr<transline> paired_and_stacked()
{
    auto t = microstrip(4);
    line(t->seg[0], 3 * mm, 1.1 * mm);
    line(t->seg[1], 4 * mm, 1.1 * mm);
    line(t->seg[2], 0, 1.1 * mm);
    line(t->seg[3], 4 * mm, 1.1 * mm);
    line(t->seg[4], 3 * mm, 1.1 * mm);
    straight(t->stub[2][1], 2 * mm, 1 * mm);
    straight(t->stub[1][1], 5 * mm, 2 * mm, true);
    straight(t->stub[1][2], 6 * mm, 1 * mm);
    straight(t->stub[1][3], 6 * mm, 2 * mm);
    return t;
}

// A series lumped capacitor at 1 and a shunt lumped capacitor at 2 on 1.1 mm lines.
inline std::unique_ptr<transline> lumped_parts()
{
    auto t = microstrip(2);
    for (int i = 0; i <= 2; ++i) line(t->seg[i], 5 * mm, 1.1 * mm);
    t->seg[1].So = 0;
    lumped(t->stub[1][1], true, 1e-12);
    lumped(t->stub[1][2], false, 2e-12);
    return t;
}

// A fifth-order Butterworth low pass at 1 GHz, 50 ohm, realised by the program on 0.635 mm
// alumina microstrip: open shunt stubs and lines, sized by the line models.
inline std::unique_ptr<transline> realised_low_pass()
{
    using namespace calvera::testing;
    const long double w = 2.0L * calvera::testing::pi * 1e9L;
    auto c = ladder(low_pass(butterworth_g(5), 50.0L, w, false), 'V', 50.0L, 50.0L, static_cast<double>(w));
    c->val = 1;
    c->nores = 1;
    c->param.itype = 2;
    c->param.lopas = 1;
    c->param.norder = 5;
    c->param.Tseg = 1;
    for (int k = 1; k <= 5; ++k) c->wo[k] = w;
    auto t = std::make_unique<transline>();
    t->tsub = substrate(2, 9.8L, 0.635e-3L, 5e-6L);
    t->tsub.tsubrho = 0;
    const long double c0 = 299792458.0L, root = std::sqrt(9.8L);
    realize_distributed_filter_with(*t, *c, 50.0L, c0 / root, 100.0L / root, 0.0L, 0.0L, 2.0L * w,
                                    0.0L, false);
    t->update_port_widths();
    return t;
}

}  // namespace layout_fixtures
