// The all-pass tail append over a set of circuits.

#include "synth/tail_append.h"

#include <algorithm>

namespace {

// The per-position members that make up one appended position.
#define TAIL_POSITION_ARRAYS(X)                                                                 \
    X(siz) X(sizr) X(sizq) X(sizrp) X(sizrs) X(sizXr)                                           \
    X(tl) X(tlr) X(tlq) X(tlrp) X(tlrs) X(tlXr) X(tl2)                                          \
    X(tc) X(tcr) X(tcq) X(tcrp) X(tcrs) X(tcXr) X(tc2)                                          \
    X(tr) X(wo)                                                                                 \
    X(passiz) X(passizr) X(passizq) X(passizrp) X(passizrs) X(passizXr) X(paswo)                \
    X(ires) X(ipas) X(icr) X(icoup)                                                             \
    X(typ) X(ori) X(pastyp) X(lpas) X(lquadpas) X(ltank2)

void copy_tail_position(circuit& to, int j, const circuit& from, int i)
{
#define TAIL_COPY(name) to.name[j] = from.name[i];
    TAIL_POSITION_ARRAYS(TAIL_COPY)
#undef TAIL_COPY
}

}  // namespace

void append_circuit_tail(const circuit& source,
                         const std::array<circuit*, tail_target_count>& targets, int start)
{
    for (int t = 0; t < 8; ++t)
        if (targets[t] != nullptr)
            targets[t]->npas = source.npas;
    if (start == 0 || targets[0] == nullptr || targets[0]->val == 0)
        return;
    const int count = std::clamp(source.nele, 0, circuit::max_elements);
    if (start < 1 || start > count + 1)
        return;
    const int k = count - start + 1;
    if (k == 0)
        return;

    // Every place is judged from the state before any append: each distinct circuit once.
    std::array<circuit*, tail_target_count> done{};
    int ndone = 0;
    for (circuit* target : targets) {
        if (target == nullptr || target == &source ||
            std::find(done.begin(), done.begin() + ndone, target) != done.begin() + ndone)
            continue;
        done[ndone++] = target;
        const int n = target->nele;
        if (n < 0 || n + k >= circuit::max_elements + 1)
            continue;
        for (int j = 0; j < k; ++j)
            copy_tail_position(*target, n + 1 + j, source, start + j);
        target->nele = n + k;
    }
}
