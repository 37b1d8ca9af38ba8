// Re-levelling of the input impedance of the two ladders of a diplexer channel.
#include "synth/diplexer_relevel.h"

#include <cmath>

#include "numeric/guarded.h"

namespace {

constexpr std::uint8_t mutual_inductor = 56;

long double input_magnitude(const circuit& c)
{
    return abs(c.input_impedance_at(c.param.bw1));
}

// Types whose ladders carry stop-band zero sections: Chebyshev II, Hourglass, Elliptic, and the
// all-pole types with a complete set of added stop-band zeros.
bool zero_section_type(const ::param& p)
{
    return p.itype == 4 || p.itype == 5 || p.itype == 6 || p.itypes == 4 || p.itypes == 6;
}

// Moves a capacitor to position 2 when position 1 holds one and position 2 an inductor, and a
// capacitor to position 3 when position 3 holds an inductor and position 4 a capacitor, so that
// like elements meet at the transformed position. Both ladders take the same two tests: the
// second one looks at the two positions whose elements it exchanges.
void gather_like_ends(circuit& c)
{
    if (c.typ[1] == circuit::capacitor && c.typ[2] == circuit::inductor) c.swap_with_neighbour(2);
    if (c.typ[3] == circuit::inductor && c.typ[4] == circuit::capacitor) c.swap_with_neighbour(3);
}

// Relative distance from the reference within which a re-levelled ladder counts as brought back
// (the transformation itself is exact to rounding).
constexpr long double reached = 1e-6L;

void relevel(circuit& c, long double reference, long double present, bool fixed_position)
{
    if (!(present > 0) || !std::isfinite(present) || !std::isfinite(reference)) return;
    const long double x = sqrt_abs(reference / present);
    if (x == 0) return;
    int p = fixed_position ? 2 : diplexer_relevel_position(c);
    if (p == 0) p = 2;
    c.apply_impedance_transform(x, p, 0);
    // A ladder without like elements where the transformation is made keeps the wrong level:
    // it no longer fits its channel and is marked invalid rather than shown as a result.
    if (!(std::fabs(input_magnitude(c) / reference - 1) <= reached)) c.val = 0;
}

}  // namespace

diplexer_reference take_diplexer_reference(const circuit& cir, const circuit& cir_dual)
{
    return {input_magnitude(cir), input_magnitude(cir_dual)};
}

int diplexer_relevel_position(const circuit& c)
{
    const int n = c.collapsed_element_count();
    for (int i = 2; i < n && i + 1 < circuit::positions; ++i) {
        const std::uint8_t t = c.typ[i];
        if (c.typ[i - 1] != t || c.typ[i + 1] != t || t == circuit::compound) continue;
        if (c.lpas[i - 1] || c.lpas[i] || c.lpas[i + 1]) continue;
        if (i > 2 && c.lpas[i - 2]) continue;
        if (i > 3 && c.lpas[i - 3]) continue;
        if (c.icoup[i + 1] != 0) continue;
        if (c.ori[i] == c.ori[i - 1] || c.ori[i] == c.ori[i + 1]) continue;
        if (t == circuit::inductor) {
            if (c.icoup[i - 1] != 0 || c.icoup[i] != 0) continue;
            if (i > 2 && c.typ[i - 2] == mutual_inductor) continue;
            if (i < c.nele - 1 && i + 2 < circuit::positions && c.typ[i + 2] == mutual_inductor) continue;
        }
        return i;
    }
    return 0;
}

void relevel_diplexer_ladders(circuit& cir, circuit& cir_dual, const diplexer_reference& ref)
{
    const long double source = cir.param.prg;
    const long double z = input_magnitude(cir);
    const long double zd = input_magnitude(cir_dual);
    if (zero_section_type(cir.param)) {
        gather_like_ends(cir);
        gather_like_ends(cir_dual);
    }
    const bool fixed = cir.param.itype == 4 || cir.param.itype == 5 || cir.param.itype == 6;
    relevel(cir, ref.zin_ref, z, fixed);
    relevel(cir_dual, ref.zin_ref_dual, zd, fixed);
    cir_dual.rg = source;
    cir.rg = source;
}
