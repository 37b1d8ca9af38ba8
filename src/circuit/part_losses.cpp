// The design's part losses on every element of a synthesised ladder.

#include "circuit/circuit.h"

namespace {

struct loss_set {
    long double q, rs, rp, x;
};

// Points at one element's entries in four parallel arrays. The braces fill it by position, so the
// addresses must come in the order Q, rs, rp, x; a swap would compile and store a loss in the
// wrong array.
struct loss_target {
    long double *q, *rs, *rp, *x;
    void set(const loss_set& l) const
    {
        *q = l.q;
        *rs = l.rs;
        *rp = l.rp;
        *x = l.x;
    }
};

}  // namespace

void circuit::assign_part_losses(const ::param& p)
{
    const loss_set cap{p.qcap, p.rscap, p.rpcap, p.Xcap};
    const loss_set ind{p.qind, p.rsind, p.rpind, p.Xind};
    // The set of an element kind; null for kinds without part losses (resistors, merged pairs).
    auto of = [&](std::uint8_t kind) -> const loss_set* {
        return kind == capacitor ? &cap : kind == inductor ? &ind : nullptr;
    };
    // Clamped to 0..max_elements so that the loop stays inside the arrays; a count of -1 gives 0
    // and skips it.
    const int n = nele < 0 ? 0 : (nele > max_elements ? max_elements : nele);
    for (int i = 1; i <= n; ++i) {
        const bool twin = lbal[i] != 0 || lbal2[i] != 0;
        if (typ[i] == compound) {
            // A compound element keeps its inductor and capacitor in separate arrays, so each half
            // takes its own set.
            loss_target{&tlq[i], &tlrs[i], &tlrp[i], &tlXr[i]}.set(ind);
            loss_target{&tcq[i], &tcrs[i], &tcrp[i], &tcXr[i]}.set(cap);
            if (twin) {
                loss_target{&btlq[i], &btlrs[i], &btlrp[i], &btlXr[i]}.set(ind);
                loss_target{&btcq[i], &btcrs[i], &btcrp[i], &btcXr[i]}.set(cap);
            }
        } else if (const loss_set* l = of(typ[i])) {
            loss_target{&sizq[i], &sizrs[i], &sizrp[i], &sizXr[i]}.set(*l);
            if (twin) loss_target{&bsizq[i], &bsizrs[i], &bsizrp[i], &bsizXr[i]}.set(*l);
        }
        if (lpas[i] != 0) {
            if (const loss_set* l = of(pastyp[i])) {
                loss_target{&passizq[i], &passizrs[i], &passizrp[i], &passizXr[i]}.set(*l);
                if (twin) loss_target{&bpassizq[i], &bpassizrs[i], &bpassizrp[i], &bpassizXr[i]}.set(*l);
            }
        }
        // This element is stored at the index held in icr[i], not at i, so that index is checked
        // before use.
        if (ipas[i] != 0 && is_extra_index(icr[i])) {
            const int k = icr[i];
            if (const loss_set* l = of(xpastyp[k])) {
                loss_target{&xpassizq[k], &xpassizrs[k], &xpassizrp[k], &xpassizXr[k]}.set(*l);
                if (twin) loss_target{&bxpassizq[k], &bxpassizrs[k], &bxpassizrp[k], &bxpassizXr[k]}.set(*l);
            }
        }
    }
    // Has to come last: it derives resistances from the Q values just stored, Q/(wC) for a
    // capacitor and wL/Q for an inductor.
    refresh_loss_resistances(1, n);
}
