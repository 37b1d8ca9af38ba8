// Nodal blocks of the three-op-amp loop biquads: Thomas 1 and 2 (kinds 1, 2) and
// Akerberg-Mossberg (kind 10).
//
// Nodes as built (IN the stage input, Ak- an inverting input, Ak+ a non-inverting one, Ako an
// output):   1    2    3    4    5    6    7
//   Thomas    IN   A1-  A1o  A2-  A2o  A3-  A3o
//   Akerberg  IN   A1-  A2+  A3-  A1o  A3o  A2o
// Position 22 (with 23 to ground behind it) is an optional input section in front of IN.

#include "active/nodal.h"

namespace {

struct placement {
    int position, p, q;
};

constexpr placement thomas_parts[] = {{1, 1, 2}, {2, 1, 4}, {3, 1, 6}, {4, 2, 3}, {5, 4, 5},
                                      {6, 6, 7}, {7, 3, 4}, {8, 5, 6}, {9, 2, 7}, {19, 5, 0}};
constexpr placement akerberg_parts[] = {{1, 1, 2}, {2, 1, 3}, {3, 1, 4}, {4, 2, 5}, {5, 3, 6},
                                        {6, 4, 6}, {7, 3, 5}, {8, 4, 7}, {9, 2, 7}};

struct amp {
    int p, n, out;
};
constexpr amp thomas_amps[] = {{0, 2, 3}, {0, 4, 5}, {0, 6, 7}};
constexpr amp akerberg_amps[] = {{0, 2, 5}, {3, 0, 7}, {0, 4, 6}};

template <std::size_t P>
void stamp_ring(astage& s, matrixscl& M, const element_ports& t, long double x, const placement (&parts)[P],
                const amp (&amps)[3])
{
    M.n = 7;
    M.symmetric = 0;
    for (const placement& e : parts) stamp_position(M, t, e.position, e.p, e.q);
    for (int k = 0; k < 3; ++k) stamp_opamp(M, s.opamp[k], x, amps[k].p, amps[k].n, amps[k].out);
}

// The input section 22 / 23 in front of IN, then the tie and the reduction to (input, tap).
bool finish_ring(const astage& s, matrixscl& M, const element_ports& t, int tap)
{
    if (holds_part(s, 22)) {
        shift_nodes_up(M);
        M(1, 1) = t.y22[22];
        M(1, 2) = M(2, 1) = t.y12[22];
        M(2, 2) += t.y22[22] + t.y22[23];
        ++tap;
    }
    fill_empty_diagonal(M, s.rcon1);
    return reduce_block(M, tap);
}

bool nonzero(complexl z) { return z.re != 0.0L || z.im != 0.0L; }

}  // namespace

bool thomas_stage_model(astage& s, matrixscl& M, long double x, bool model)
{
    element_ports t;
    start_block(s, M, x, t, 3, model);
    stamp_ring(s, M, t, x, thomas_parts, thomas_amps);
    const bool first = s.type == stage_thomas2 ? (s.pos == 1 || s.pos2 == 0) : s.pos == 1;
    return finish_ring(s, M, t, first ? 3 : 5);
}

bool akerberg_mossberg_stage_model(astage& s, matrixscl& M, long double x, bool bpleap, bool model)
{
    element_ports t;
    start_block(s, M, x, t, 3, model);
    stamp_ring(s, M, t, x, akerberg_parts, akerberg_amps);
    const int tap = s.pos == 1 ? 5 : (s.pos == 0 ? 7 : 6);
    if (bpleap && (nonzero(t.y22[11]) || nonzero(t.y22[12]) || nonzero(t.y22[14]) || s.Cpres[14])) {
        // Band-pass leap-frog form: a second port that the chain couples elements 11, 12 and 14
        // to; the input section is not added.
        const int second = nonzero(t.y22[15]) ? 4 : (nonzero(t.y22[11]) ? 2 : 3);
        fill_empty_diagonal(M, s.rcon1);
        for (int m = 7; m >= 2; --m)
            if (m != tap && m != second && !M.eliminate_node(m)) return fail_block(M);
        return true;
    }
    return finish_ring(s, M, t, tap);
}
