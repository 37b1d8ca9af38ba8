// The nodal block of a Leap Frog chain stage (kinds 2, 4 and 10 in the ladder chain): the stage's
// elements and op-amps stamped on the nodes of its variant, reduced to the ports through which it
// meets its neighbours, and the variant recorded in the stage's `ljoin` for the joins
// (nodal_leapfrog_join.cpp).
//
// Variants: 1 kind 4; 2 kind 2; kind 10 by its role `ileap`: 0 gives 8 in a band-pass chain
// (the Akerberg-Mossberg band-pass form), 4 with any of R1, C1, R9, C9 present, else 3; 1 gives
// 5, 2 gives 6, 3 gives 7 (the band-pass zero stage, built in two phases). Variants 5 and 7 also
// hold elements of the stage before (p2, p12, p13: stage 0 for stage 1).
//
// Every node left without admittance gets the tie conductance before the reductions, in every
// variant, so an absent part never leaves a zero pivot; an elimination that still meets one
// fails the block, and with it the response, rather than hand on shifted ports.

#include "active/nodal.h"

namespace {

// An element of this stage (e >= 0) or of the previous one (e = -(position + 1)) between p, q.
struct part {
    int e, p, q;
};
struct amp {
    int k, p, n, out;
};
constexpr int prev(int position) { return -(position + 1); }

struct variant_plan {
    int nodes;
    const part* parts;
    int part_count;
    const amp* amps;
    int amp_count;
    int setup_first, setup_last;  // op-amp records set up, in ascending order
    bool tie_before_amps;
    const int* removed;
    int removed_count;
};

constexpr part v1_parts[] = {{1, 1, 2}, {2, 2, 3}};
constexpr amp v1_amps[] = {{0, 0, 2, 3}};
constexpr part v2_parts[] = {{1, 1, 2},  {4, 2, 3},  {9, 2, 10}, {7, 3, 5},  {13, 3, 8}, {2, 4, 5},
                             {16, 4, 8}, {5, 5, 6},  {8, 6, 7},  {15, 7, 9}, {6, 7, 10}, {14, 8, 9}};
constexpr amp v2_amps[] = {{0, 0, 2, 3}, {1, 0, 5, 6}, {2, 0, 7, 10}, {3, 0, 8, 9}};
constexpr int v2_removed[] = {9, 8, 7, 6, 5, 2};
constexpr part v3_parts[] = {{7, 1, 2}, {5, 2, 3}, {6, 3, 4}, {8, 4, 5}};
constexpr amp v3_amps[] = {{1, 2, 0, 5}, {2, 0, 4, 3}};
constexpr int v3_removed[] = {4, 3};
constexpr part v4_parts[] = {{1, 1, 2}, {4, 2, 3}, {9, 2, 7}, {7, 3, 4}, {5, 4, 5}, {6, 5, 6}, {8, 6, 7}};
constexpr amp v4_amps[] = {{0, 0, 2, 3}, {1, 4, 0, 7}, {2, 0, 6, 5}};
constexpr int v4_removed[] = {6, 5};
constexpr part v5_parts[] = {{1, 1, 2},  {13, 1, 8},       {4, 2, 3},  {9, 2, 10}, {prev(2), 3, 4},
                             {7, 3, 5},  {prev(12), 4, 9}, {5, 5, 6},  {15, 5, 9}, {6, 6, 7},
                             {8, 7, 10}, {14, 8, 9},       {16, 8, 10}};
constexpr amp v5_amps[] = {{0, 0, 2, 3}, {1, 5, 0, 10}, {2, 0, 7, 6}, {3, 0, 8, 9}};
constexpr int v5_removed[] = {9, 8, 7, 6, 3, 2};
constexpr part v6_parts[] = {{1, 1, 2},  {4, 2, 3},  {16, 2, 8}, {9, 2, 12}, {7, 3, 5},  {17, 3, 9},  {2, 4, 5},
                             {12, 4, 9}, {5, 5, 6},  {6, 6, 7},  {8, 7, 12}, {13, 8, 11}, {15, 9, 10}, {14, 10, 11}};
constexpr amp v6_amps[] = {{0, 0, 2, 3}, {1, 5, 0, 12}, {2, 0, 7, 6}, {3, 9, 0, 8}, {4, 0, 11, 10}};
constexpr int v6_removed[] = {11, 10, 9, 7, 6, 5};

constexpr variant_plan plans[] = {
    {3, v1_parts, 2, v1_amps, 1, 0, 0, true, nullptr, 0},
    {10, v2_parts, 12, v2_amps, 4, 0, 3, false, v2_removed, 6},
    {5, v3_parts, 4, v3_amps, 2, 1, 2, false, v3_removed, 2},
    {7, v4_parts, 7, v4_amps, 3, 0, 2, false, v4_removed, 2},
    {10, v5_parts, 13, v5_amps, 4, 0, 3, false, v5_removed, 6},
    {12, v6_parts, 14, v6_amps, 5, 0, 4, false, v6_removed, 6},
};

// Variant 7, phase one on 8 nodes and phase two on 9.
constexpr part v7_first[] = {{1, 1, 3},  {13, 1, 5}, {prev(12), 2, 4}, {prev(13), 2, 6}, {4, 3, 4},
                             {9, 3, 8},  {7, 4, 7},  {14, 5, 6},       {16, 5, 8},       {15, 6, 7}};
constexpr amp v7_first_amps[] = {{0, 0, 3, 4}, {1, 7, 0, 8}, {3, 0, 5, 6}};
constexpr part v7_second[] = {{18, 3, 8}, {10, 3, 9}, {19, 4, 5}, {21, 4, 6},
                              {2, 5, 7},  {20, 5, 9}, {12, 6, 7}, {24, 6, 8}};
constexpr amp v7_second_amps[] = {{2, 0, 5, 9}, {4, 0, 6, 8}};
constexpr int v7_removed[] = {6, 5, 4, 3};

bool present(const astage& s, int i) { return s.Rpres[i] || s.Cpres[i]; }

int variant_of(const astage& s, bool leapb)
{
    if (s.type == stage_first_order_inverting) return 1;
    if (s.type == stage_thomas2) return 2;
    if (s.type != stage_akerberg_mossberg) return 0;
    switch (s.ileap) {
    case 0:
        if (leapb) return 8;
        return present(s, 1) || present(s, 9) ? 4 : 3;
    case 1: return 5;
    case 2: return 6;
    case 3: return 7;
    default: return 0;
    }
}

struct stamp_context {
    matrixscl& Y;
    const element_ports& own;
    const astage& before;
    long double x;

    void stamp(const part& e) const
    {
        if (e.e >= 0) {
            stamp_position(Y, own, e.e, e.p, e.q);
            return;
        }
        complexl y11, y22, y12;
        element_two_port(before, -e.e - 1, x, y11, y22, y12);
        stamp_element(Y, e.p, e.q, y22, y12);
    }
};

bool remove_nodes(matrixscl& Y, const int* nodes, int count)
{
    for (int i = 0; i < count; ++i)
        if (!Y.eliminate_node(nodes[i])) return fail_block(Y);
    return true;
}

}  // namespace

bool leapfrog_stage_model(Actcir& a, int index, matrixscl& Y, long double x, bool leap, bool leapb, bool model)
{
    Y.clear();
    Y.symmetric = 1;
    if (index < 1 || index > Actcir::max_stage) return true;
    astage& s = a.stages[index];
    static element_ports t;
    element_two_ports(s, x, t);
    if (!leap && !leapb) return true;
    const int v = variant_of(s, leapb);
    if (v == 0) return true;
    s.ljoin = v;
    if (v == 8) return akerberg_mossberg_stage_model(s, Y, x, true, model);

    const astage& before = a.stages[index - 1];
    const stamp_context c{Y, t, before, x};
    if (v == 7) {
        for (int k = 0; k <= 4; ++k) setup_opamp(s, k, model);
        Y.n = 8;
        for (const part& e : v7_first) c.stamp(e);
        for (const amp& o : v7_first_amps) stamp_opamp(Y, s.opamp[o.k], x, o.p, o.n, o.out);
        fill_empty_diagonal(Y, s.rcon1);
        if (!remove_nodes(Y, v7_removed, 4)) return false;
        // Phase two: the survivors (built nodes 1, 2, 7, 8) are nodes 1..4; five new nodes.
        for (int i = 5; i <= 9; ++i)
            for (int j = 0; j <= 9; ++j) Y(i, j) = Y(j, i) = complexl();
        Y.n = 9;
        for (const part& e : v7_second) c.stamp(e);
        for (const amp& o : v7_second_amps) stamp_opamp(Y, s.opamp[o.k], x, o.p, o.n, o.out);
        fill_empty_diagonal(Y, s.rcon1);
        return remove_nodes(Y, v7_removed, 4);
    }

    const variant_plan& p = plans[v - 1];
    for (int k = p.setup_first; k <= p.setup_last; ++k) setup_opamp(s, k, model);
    Y.n = p.nodes;
    for (int i = 0; i < p.part_count; ++i) c.stamp(p.parts[i]);
    if (p.tie_before_amps) fill_empty_diagonal(Y, s.rcon1);
    for (int i = 0; i < p.amp_count; ++i) {
        const amp& o = p.amps[i];
        stamp_opamp(Y, s.opamp[o.k], x, o.p, o.n, o.out);
    }
    if (!p.tie_before_amps) fill_empty_diagonal(Y, s.rcon1);
    return remove_nodes(Y, p.removed, p.removed_count);
}
