// Element exchanges between ladder positions. A position is a slot of fixed orientation and
// pairing direction: the exchanges move element data between slots and leave `ori` and `ires`
// where they are.

#include "circuit/circuit.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "circuit/circuit_arrays.h"

namespace {

// Both macros use c and their index names literally, so a function that expands them needs c, p
// and q, or c, to and from, in scope.
#define CIRCUIT_SWAP(name) std::swap(c.name[p], c.name[q]);
#define CIRCUIT_COPY(name) c.name[to] = c.name[from];

void swap_tank_groups(circuit& c, int p, int q)
{
    CIRCUIT_TANK_CAPACITOR_GROUP(CIRCUIT_SWAP)
    CIRCUIT_TANK_INDUCTOR_GROUP(CIRCUIT_SWAP)
}

void copy_tank_groups(circuit& c, int to, int from)
{
    CIRCUIT_TANK_CAPACITOR_GROUP(CIRCUIT_COPY)
    CIRCUIT_TANK_INDUCTOR_GROUP(CIRCUIT_COPY)
}

void copy_element_group(circuit& c, int to, int from)
{
    CIRCUIT_ELEMENT_GROUP(CIRCUIT_COPY)
}

void copy_balanced_element_group(circuit& c, int to, int from)
{
    CIRCUIT_BALANCED_ELEMENT_GROUP(CIRCUIT_COPY)
}

void copy_balanced_tank_groups(circuit& c, int to, int from)
{
    CIRCUIT_BALANCED_TANK_GROUPS(CIRCUIT_COPY)
}

void swap_balanced_tank_groups(circuit& c, int p, int q)
{
    CIRCUIT_BALANCED_TANK_GROUPS(CIRCUIT_SWAP)
}

// Bit-for-bit equality (a NaN tank value still counts as the same value).
[[maybe_unused]] bool same_bits(long double a, long double b)
{
    // An x87 long double holds its value in 10 bytes; the rest of its storage is padding, which
    // may differ between equal values.
    return std::memcmp(&a, &b, 10) == 0;
}

}  // namespace

void circuit::swap_element_group(int p, int q)
{
    circuit& c = *this;
    CIRCUIT_ELEMENT_GROUP(CIRCUIT_SWAP)
}

void circuit::swap_balanced_element_group(int p, int q)
{
    circuit& c = *this;
    CIRCUIT_BALANCED_ELEMENT_GROUP(CIRCUIT_SWAP)
}

#undef CIRCUIT_SWAP
#undef CIRCUIT_COPY

// Exchanges p with the neighbour that the sign of ires[p] points to: ires[4] = -3 is clamped to -1
// and gives q = 3. Both position tests come before the first write, so a refused exchange changes
// nothing.
bool circuit::swap_with_neighbour(int p)
{
    if (!is_position(p) || ires[p] == 0)
        return false;
    const int d = std::clamp(ires[p], -1, 1);
    const int q = p + d;
    if (!is_position(q))
        return false;
    ires[p] = d;
    // A compound code travels with its tank: the kind, the plain values and, when either
    // position holds a compound element, the tank parts move together.
    const bool tank = typ[p] == compound || typ[q] == compound;
    // Kept for the assertion at the end, which checks that a compound element from p reached q
    // with its tank values unchanged.
    const std::uint8_t kind_p = typ[p];
    const long double tl_p = tl[p], tc_p = tc[p];
    swap_element_group(p, q);
    std::swap(typ[p], typ[q]);
    if (tank) {
        swap_tank_groups(*this, p, q);
        std::swap(tr[p], tr[q]);
        std::swap(trmark[p], trmark[q]);
        std::swap(tl2[p], tl2[q]);
        std::swap(tc2[p], tc2[q]);
        std::swap(ltank2[p], ltank2[q]);
        std::swap(wo[p], wo[q]);
    }
    if ((ori[p] == series && lbal[p]) || lbal[q]) {
        swap_balanced_element_group(p, q);
        if (tank) {
            swap_balanced_tank_groups(*this, p, q);
            std::swap(btr[p], btr[q]);
            std::swap(btrmark[p], btrmark[q]);
            std::swap(bwo[p], bwo[q]);
        }
        std::swap(lbal[p], lbal[q]);
        std::swap(lbal2[p], lbal2[q]);
    }
    assert(kind_p != compound || (typ[q] == compound && same_bits(tl[q], tl_p) &&
                                  same_bits(tc[q], tc_p)));
    (void)kind_p;
    (void)tl_p;
    (void)tc_p;
    return true;
}

// Exchanges tank data with an adjacent compound slot of the same orientation, found from typ and
// ori instead of ires; the following position is tried before the preceding one. typ does not move
// and the kind of p is not tested, so kinds and data agree afterwards only if p is compound too.
bool circuit::swap_with_compound_neighbour(int p)
{
    if (!is_position(p))
        return false;
    int q;
    if (p < nele && typ[p + 1] == compound && ori[p + 1] == ori[p])
        q = p + 1;
    else if (p >= 2 && typ[p - 1] == compound && ori[p - 1] == ori[p])
        q = p - 1;
    else
        return false;
    swap_tank_groups(*this, p, q);
    std::swap(tr[p], tr[q]);
    std::swap(trmark[p], trmark[q]);
    std::swap(wo[p], wo[q]);
    if ((lbal[p] && ori[p] == series) || (lbal[q] && ori[q] == series)) {
        swap_balanced_tank_groups(*this, p, q);
        std::swap(btr[p], btr[q]);
        std::swap(btrmark[p], btrmark[q]);
        std::swap(bwo[p], bwo[q]);
        std::swap(lbal2[p], lbal2[q]);
    }
    return true;
}

bool circuit::swap_capacitor_with_compound(int p)
{
    return swap_with_compound(p, capacitor);
}

bool circuit::swap_inductor_with_compound(int p)
{
    return swap_with_compound(p, inductor);
}

// Moves a plain part of the given kind past a compound neighbour; p may be either of the two. c
// becomes the plain slot and t the compound one: a capacitor at 4 and a tank at 5 give c = 4 and t
// = 5, and afterwards typ[4] is compound and typ[5] is capacitor.
bool circuit::swap_with_compound(int p, std::uint8_t kind)
{
    if (!is_position(p) || (typ[p] != kind && typ[p] != compound))
        return false;
    int c = 0, t = 0;
    if (p < nele && ori[p] == ori[p + 1]) {
        if (typ[p] == kind && typ[p + 1] == compound)
            c = p, t = p + 1;
        else if (typ[p + 1] == kind && typ[p] == compound)
            c = p + 1, t = p;
    }
    // Zero is not a ladder element's position, so c == 0 means the following neighbour did not
    // match.
    if (c == 0 && p > 1 && ori[p] == ori[p - 1]) {
        if (typ[p] == kind && typ[p - 1] == compound)
            c = p, t = p - 1;
        else if (typ[p - 1] == kind && typ[p] == compound)
            c = p - 1, t = p;
    }
    if (c == 0)
        return false;

    typ[t] = kind;
    // The copies go one way, plain data from c to t and tank data from t to c, since each slot now
    // needs the group of its new kind.
    copy_element_group(*this, t, c);
    typ[c] = compound;
    copy_tank_groups(*this, c, t);
    std::swap(tr[c], tr[t]);
    std::swap(wo[c], wo[t]);
    if (ori[t] == series && lbal[t] && lbal[c]) {
        std::swap(btr[c], btr[t]);
        std::swap(bwo[c], bwo[t]);
    }
    if (ori[c] == series && lbal[c])
        copy_balanced_element_group(*this, t, c);
    if (ori[t] == series && lbal[t])
        copy_balanced_tank_groups(*this, c, t);
    // The flags are exchanged last because the balanced copies above test them as they stood
    // before the move; with one balanced slot, an earlier exchange would select the wrong copy.
    std::swap(lbal[c], lbal[t]);
    std::swap(lbal2[c], lbal2[t]);
    return true;
}
