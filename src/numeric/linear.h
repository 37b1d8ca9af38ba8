// Fixed-capacity vectors and square matrices indexed from 1, the direct solvers for A x = b,
// the inversion of small complex matrices and the operations on nodal admittance matrices.
//
// Every type is a plain value without heap storage: a count n of elements (or the order of a
// matrix), flags, and N slots per dimension of which 1..n are in use; slot 0 exists, is cleared
// and copied, and takes no part in the arithmetic. A system therefore has at most N - 1
// equations. An operation that would pass the capacity leaves its object unchanged and reports
// through report_capacity_exceeded instead of writing past the end.
//
// The solvers and invert keep function-static work objects: they are not re-entrant.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "numeric/capacity.h"
#include "numeric/complexl.h"
#include "numeric/precise.h"

struct polyl;
struct polysl;
struct polycl;

// Whether a value-initialised T is all zero bytes, so that slots can be zeroed by memset: the
// real and complex scalars (+0 in every IEEE and x87 format is all zero bits). A compiled
// element-by-element loop stores and reloads every 80-bit slot; a nodal matrix of 13 x 13
// complex slots is cleared per stage and per frequency of an analysis.
template <class T>
inline constexpr bool zero_fill_by_bytes =
    std::is_trivially_copyable_v<T> && (std::is_arithmetic_v<T> || std::is_same_v<T, complexl>);

// Slots [first, first + count) of a T array set to T().
template <class T>
void zero_slots(T* first, int count)
{
    if constexpr (zero_fill_by_bytes<T>) {
        if (count > 0) std::memset(static_cast<void*>(first), 0, sizeof(T) * static_cast<std::size_t>(count));
    } else {
        for (int i = 0; i < count; ++i) first[i] = T();
    }
}

template <class T, int N>
struct fixed_vector {
    using scalar_type = T;
    static constexpr int capacity = N;

    std::int32_t n = 0;     // elements in use: 1..n
    std::uint8_t valid = 0; // set by constructors from data and by successful solves
    T e[N] = {};

    T& operator[](int i) { return e[i]; }
    const T& operator[](int i) const { return e[i]; }

    // n = 0, valid = 0, every slot zero.
    void clear();
    // n, valid and slots 0..n of the source; the slots above the source's n keep their values.
    void copy_used(const fixed_vector& source)
    {
        if (source.n > N - 1) {
            report_capacity_exceeded("vector copy_used", source.n, N - 1);
            return;
        }
        n = source.n;
        valid = source.valid;
        for (int i = 0; i <= source.n; ++i) e[i] = source.e[i];
    }
};

template <class T, int N>
struct fixed_matrix {
    using scalar_type = T;
    static constexpr int capacity = N;

    std::int32_t n = 0;         // order: rows and columns 1..n
    std::int32_t aux = 0;       // carried by copies, read by nothing here
    std::uint8_t valid = 0;     // result of the last invert
    std::uint8_t symmetric = 0; // set by the user of a symmetric nodal matrix
    T e[N][N] = {};             // element (i, j): row i, column j

    T& operator()(int i, int j) { return e[i][j]; }
    const T& operator()(int i, int j) const { return e[i][j]; }

    // n, aux, valid and symmetric zero, every element zero.
    void clear();
    // n set, aux and valid zero, symmetric kept, elements (i, j) with 0 <= i, j <= n zero.
    void clear(int order)
    {
        if (order > N - 1) {
            report_capacity_exceeded("matrix clear(int)", order, N - 1);
            return;
        }
        n = order;
        aux = 0;
        valid = 0;
        for (int i = 0; i <= order; ++i) zero_slots(e[i], order + 1);
    }
};

struct vectorl : fixed_vector<long double, 86> {};
struct vectorcl : fixed_vector<complexl, 86> {
    vectorcl() = default;
    // n = order + 1, valid = 1, element i = coefficient i - 1 (constant term in element 1).
    explicit vectorcl(const polycl& p);
};

struct vectorlT : fixed_vector<long double, 160> {
    vectorlT() = default;
    // n = order + 1, valid = 1, element i = coefficient i - 1 (constant term in element 1).
    explicit vectorlT(const polyl& p);
};

struct vectorsl : fixed_vector<long double, 13> {
    vectorsl() = default;
    explicit vectorsl(const polysl& p);
    // n set, valid = 0, slots 0..n zero, the others untouched.
    void clear(int count);
    using fixed_vector::clear;
    // Elements 1..n divided by d (no test of d); returns a copy.
    vectorsl operator/=(long double d);
    // Elements 1..min(n, b.n) minus b's; n is kept. Returns a copy.
    vectorsl operator-=(const vectorsl& b);
    // Sum of the absolute values of elements 1..n; 0 when n < 1.
    long double norm1() const;
};

struct vectorscl : fixed_vector<complexl, 13> {
    void clear(int count);
    using fixed_vector::clear;
};

struct vectorp : fixed_vector<precise, 86> {
    vectorp() = default;
    // Every slot the precise zero, n = 1, valid = 1, element 1 = the value.
    explicit vectorp(const precise& value);
};

struct matrixl : fixed_matrix<long double, 86> {};
struct matrixlT : fixed_matrix<long double, 160> {};
struct matrixcl : fixed_matrix<complexl, 86> {};

struct matrixsl : fixed_matrix<long double, 13> {
    // Deletes a column and a row: in rows 1..n the columns after `col` move one left, then in
    // columns 1..n the rows after `row` move one up; n decreases by one.
    void remove_row_column(int row, int col);
    void remove_node(int k);
    // Kron reduction of node k, then remove_node(k). False (and no change) for node 0, a node
    // outside 1..n or a zero diagonal element.
    bool eliminate_node(int k);
};

struct matrixscl : fixed_matrix<complexl, 13> {
    // n, aux, valid and elements (i, j) with 0 <= i, j <= source n; keeps its own symmetric.
    void copy_used(const matrixscl& source);
    // Identity of order `order` (or of the current n) in rows and columns 1..n.
    void set_identity(int order);
    void set_identity();
    // Replaces the matrix by its inverse; sets valid to the result.
    bool invert();
    // Element by element, parts that cancel below 1e-10 of the operands become exactly 0.
    void operator+=(const matrixscl& other);
    void add_node();
    void add_nodes(int count);
    void remove_row_column(int row, int col);
    void remove_node(int k);
    bool eliminate_node(int k);
    // Eliminates nodes until node 1 and the port node remain.
    bool reduce_to_ports(int port);
    // Joins of nodal matrices. A join whose result would pass 12 nodes is refused through
    // report_capacity_exceeded and leaves the matrix as it was.
    // Appends `other` as nodes n + 1 .. n + other.n, uncoupled from the old nodes (a block-
    // diagonal sum); symmetric and valid each become the AND of both matrices' flags.
    bool grow_by(const matrixscl& other);
    // Node b joined into node a and removed (row b added to row a, column b to column a, the
    // higher nodes move down). Returns a as numbered before the removal, a unchanged when
    // a = b, 0 (no change) when a or b lies outside 1..n.
    int merge_nodes(int a, int b);
    // Stamps `block` so that its node b lies on node a and its other nodes follow as new nodes.
    // With a = n (n >= 1) and b = 1 the block's node 1 is added onto the last node in place
    // (the symmetric flag becomes the AND, valid is kept); otherwise grow_by then
    // merge_nodes(a, n + b). False when the join is refused or the merge rejects an index
    // (the block then stays appended, unmerged).
    bool connect_block(const matrixscl& block, int a, int b);
    // Element (i, j) = element (j, i) for 1 <= i < j <= n.
    void mirror_lower_triangle();
};

// ---------------------------------------------------------------------------------------

template <class T, int N>
void fixed_vector<T, N>::clear()
{
    n = 0;
    valid = 0;
    zero_slots(e, N);
}

template <class T, int N>
void fixed_matrix<T, N>::clear()
{
    n = 0;
    aux = 0;
    valid = 0;
    symmetric = 0;
    zero_slots(&e[0][0], N * N);
}

// Solves A x = b by Gauss elimination with partial pivoting (orders 1 and 2 directly). A and b
// are overwritten by the elimination. The result has b's n and valid = 1; a singular system
// gives n = 0, valid = 0 and b's entry values in the element slots.
vectorlT solve(matrixlT& a, vectorlT& b);
vectorl solve(matrixl& a, vectorl& b);
vectorsl solve(matrixsl& a, vectorsl& b);
vectorcl solve(matrixcl& a, vectorcl& b);
vectorscl solve(matrixscl& a, vectorscl& b);
