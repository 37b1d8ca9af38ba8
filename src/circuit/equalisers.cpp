// The load-end amplitude equaliser networks of a ladder.
#include "circuit/analysis_blocks.h"
#include "circuit/element_models.h"

namespace ladder {

namespace {

// Slots of an equaliser value group: resonators B and A.
struct tank_slots {
    // LX is the inductor's parallel capacitance and CX the capacitor's series inductance, as the
    // element models take them. Each tank A index is the tank B index plus one.
    int L, C, LQ, CQ, Lrs, Crs, Lrp, Crp, LX, CX;
};
constexpr tank_slots tank_b{0, 2, 8, 10, 12, 14, 16, 18, 20, 22};
constexpr tank_slots tank_a{1, 3, 9, 11, 13, 15, 17, 19, 21, 23};
constexpr int present_b = 24;
constexpr int present_a = 25;
constexpr int resistance = 26;

// The two branches stay apart because callers join them differently: in series across a
// resistance, or in parallel as a resonator.
struct tank_branches {
    complexl zl, zc;
};

tank_branches tank(const circuit& c, const long double* g, tank_slots s, long double w)
{
    const bool ideal = c.nores != 0;
    return {inductor_impedance_at(g[s.L], g[s.LQ], g[s.Lrs], g[s.Lrp], g[s.LX], w, ideal),
            capacitor_impedance_at(g[s.C], g[s.CQ], g[s.Crs], g[s.Crp], g[s.CX], w, ideal)};
}

// The resistance of a group across its series tank B and, when `with_a`, tank A; the presence
// of each tank is decided by the caller.
complexl resistance_across_tanks(const circuit& c, const long double* g, bool with_b, bool with_a,
                                 long double w)
{
    complexl z(g[resistance], c_0);
    if (with_b) {
        const tank_branches b = tank(c, g, tank_b, w);
        z.par_combine_with(b.zc + b.zl);
    }
    if (with_a) {
        const tank_branches a = tank(c, g, tank_a, w);
        z.par_combine_with(a.zc + a.zl);
    }
    return z;
}

}  // namespace

complexl series_equaliser(const circuit& c, long double w)
{
    const long double* g = c.ampcomp.serieseq;
    const bool with_b = g[present_b] != c_0;
    const bool with_a = g[present_a] != c_0;
    complexl z = resistance_across_tanks(c, g, with_b, with_a, w);
    // The twin takes its values from serieseqb, but the presence flags of serieseq decide for both
    // halves.
    if (c.cbal != 0) z += resistance_across_tanks(c, c.ampcomp.serieseqb, with_b, with_a, w);
    return z;
}

// Returns false, with *z untouched, when tank B is absent or a tank in use has zl + zc exactly
// zero, where the parallel combination would divide by zero. Tank A counts only beside tank B.
bool shunt_equaliser(const circuit& c, long double w, complexl* z)
{
    const long double* g = c.ampcomp.shunteq;
    if (g[present_b] == c_0) return false;
    complexl ze(g[resistance], c_0);
    const auto add_tank = [&](tank_slots s) {
        const tank_branches t = tank(c, g, s, w);
        if (t.zl + t.zc == cl_zero) return false;
        ze += par_combine(t.zl, t.zc);
        return true;
    };
    if (!add_tank(tank_b)) return false;
    if (g[present_a] != c_0 && !add_tank(tank_a)) return false;
    *z = ze;
    return true;
}

// Tank B is taken as present without a test. Branches of j50 and -j50 sum to zero and set z to the
// open marker 1e100, where shunt_equaliser would return false.
complexl equaliser_shunt_arm(const circuit& c, long double w)
{
    const long double* g = c.ampcomp.creqshunt;
    complexl z(g[resistance], c_0);
    const auto add_tank = [&](tank_slots s) {
        const tank_branches t = tank(c, g, s, w);
        if (t.zl + t.zc == cl_zero)
            z = complexl(ten_100, c_0);  // a tank at resonance opens the arm
        else
            z += par_combine(t.zl, t.zc);
    };
    add_tank(tank_b);
    // The limit lies just under the 1e100 marker, so an arm already opened by tank B stays at that
    // marker.
    if (g[present_a] != c_0 && z < 9e99L) add_tank(tank_a);
    return z;
}

complexl equaliser_bridge_arm(const circuit& c, const long double* group, long double w)
{
    return resistance_across_tanks(c, group, true, group[present_a] != c_0, w);
}

}  // namespace ladder
