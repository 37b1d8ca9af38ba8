// The dual of a ladder element by element, and the choice between a ladder and its dual by
// their element counts.
#include "synth/dual_choice.h"

#include <algorithm>

void write_dual_element(const circuit& from, circuit& to, int i, long double R2)
{
    // Read everything first: `from` may be `to`.
    const std::uint8_t kind = from.typ[i];
    const std::uint8_t o = from.ori[i];
    switch (kind) {
    case circuit::capacitor:
        to.typ[i] = circuit::inductor;
        to.siz[i] = from.siz[i] * R2;
        break;
    case circuit::inductor:
        to.typ[i] = circuit::capacitor;
        to.siz[i] = from.siz[i] / R2;
        break;
    case circuit::resistor:
        to.siz[i] = R2 / from.siz[i];
        break;
    case circuit::compound: {
        const long double L = from.tl[i];
        const long double C = from.tc[i];
        to.tl[i] = C * R2;
        to.tc[i] = L / R2;
        if (from.ltank2[i]) {
            const long double L2 = from.tl2[i];
            const long double C2 = from.tc2[i];
            to.tl2[i] = C2 * R2;
            to.tc2[i] = L2 / R2;
        }
        break;
    }
    default:
        break;
    }
    to.ori[i] = o == circuit::shunt ? circuit::series : circuit::shunt;
}

bool choose_ladder_by_element_count(circuit& cir, circuit& cir_dual)
{
    if (!cir.val || !cir_dual.val || cir.param.prg != cir.param.prl || cir.nele == cir_dual.nele) return false;
    const int n = cir.collapsed_element_count();
    if (cir.lcapgnd || cir.param.diplex || cir.param.diplex2 || cir.lbridge || cir.lzig || cir.lequalind ||
        cir.lpashilo || cir.param.lapasshilo2)
        return false;
    for (int i = 1; i <= std::min(n, circuit::max_elements); ++i)
        if (cir.lpas[i] || cir.icoup[i] != 0) return false;
    const bool ladder_smaller = cir.nele < cir_dual.nele;
    const circuit& source = ladder_smaller ? cir : cir_dual;
    circuit& target = ladder_smaller ? cir_dual : cir;
    target = source;
    const long double R2 = target.rl * target.rl;
    const int m = std::min({n, target.nele, circuit::max_elements});
    for (int i = 1; i <= m; ++i) write_dual_element(target, target, i, R2);
    return true;
}
