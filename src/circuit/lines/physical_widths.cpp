// Physical widths of segments and stubs from their impedances: a thin layer over the
// impedance-to-width table that clears the end values, asks for the width, completes the
// velocities and decides whether a segment is a wide line (a section much wider than long that
// carries a `segtl` value), whose width is then the length of two side stubs.

#include <cmath>

#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"
#include "circuit/lines/width_table.h"

long double tseg::compute_physical(double w, const ::tsub& sub, bool keep, const ::param& p)
{
    viaind = cap = 0.0L;
    segtximp = sub.tsubtype;
    const long double W = width_for_impedance(Zo, Sbas, So, sqere, PVo, Vo, Lo, Co, Ao, Aco,
                                              Ado, Aro, w, sub, p);
    Vo = light_speed / sqere;
    PVo = 100.0L * Vo * light_speed_reciprocal;
    if (!keep) seglfat = W > 4000000.000001L * So && segtl != 0.0L && segtximp != 0;
    if (!seglfat) {
        segwidfat = 0.0L;
        return W;
    }
    segwidfat = W;
    segsqerefat = sqere;
    // Two side stubs as wide as the segment is long, each presenting half of segtl.
    const long double P = 100.0L * Vo * light_speed_reciprocal;
    tstub side;
    side.stubtximp = segtximp;
    side.stubval = 1;
    side.stubWid = So;
    side.stubSo = side.stubSbas = W / 2.0L;
    side.stubVo = light_speed / sub.sqrt_er;
    side.stubPVo = P;
    side.stubsqere = sub.sqrt_er;
    if (sub.tsubtype == 2) side.stubsqere = std::sqrt(sub.effective_permittivity_at(So));
    side.compute_line_model(sub, p);
    const long double theta = acotl(2.0L / (segtl * side.stubZo * w));
    long double L = side.stubVo * theta / w;
    if (segtximp >= 2) L = L * P * side.stubsqere / 100.0L;
    return 2.0L * L;
}

long double tseg::compute_physical_default(double w, const ::tsub& sub, const ::param& p)
{
    return compute_physical(w, sub, false, p);
}

long double tstub::compute_physical(double w, const ::tsub& sub, const ::param& p)
{
    stubviaind = stubcap = 0.0L;
    stubtximp = sub.tsubtype;
    return width_for_impedance(stubZo, stubSbas, stubSo, stubsqere, stubPVo, stubVo, stubLo,
                               stubCo, stubAo, stubAco, stubAdo, stubAro, w, sub, p);
}
