#pragma once
// Root sets: the poles and zeros that the generators produce, the root finder fills, the band
// transformations move and the synthesis rebuilds polynomials from. Roots sit at root[1..or];
// slot 0 is not used. iseq holds the zero-sequence numbers of roots 0..20. The multi-precision
// root set rootp is in numeric/polyp.h.

#include <cstdint>
#include <initializer_list>

#include "numeric/complexl.h"
#include "numeric/poly.h"

template <class T, int N, int NSEQ>
struct root_storage {
    using scalar_type = T;
    static constexpr int capacity = N;
    static constexpr int max_count = N - 1;

    std::int32_t or;
    std::uint8_t val;
    T root[N];
    std::int32_t iseq[NSEQ];
};

struct rootl : root_storage<complexl, 204, 21> {
    rootl();
    // The set {a, b}, marked valid.
    rootl(complexl a, complexl b);

    // Order 0, flag 0, every root zero, every iseq entry 0.
    void clear();
    // Order n, flag 0, roots 0..n zero (the others kept), every iseq entry 0. A count above 203 is
    // refused: the set is left unchanged.
    void clear(int n);

    // Every root times x, with exact results for x = 0, 1, -1 and for the roots 1, -1, j, -j.
    rootl operator*=(double x);
    // Every root divided by x; x = 0 makes every root zero.
    rootl operator/=(long double x);
    rootl operator/=(double x);
    // In place on slots 0..or by the rule of operator/=(long double); nothing when or is 0 or x
    // is 1.
    void divide_roots(long double x);
    // n further roots stored after the last one; a copy of the set is returned. A set that would
    // pass 203 roots is refused: this set is unchanged and the copy is of it.
    rootl append_roots(int n, const complexl* roots);
    rootl append_roots(std::initializer_list<complexl> roots);
    // s -> x/s on the roots: every root with a non-zero imaginary part becomes x/r; real and zero
    // roots are removed (iseq does not move with them).
    void lowpass_to_highpass(long double x);

    // Monic real polynomial of the set: conjugate pairs and real roots; a root of negative
    // imaginary part is taken as the partner of one with a positive imaginary part (three roots or
    // more).
    void expand(polyl& out) const;
    // The same into a section polynomial (refused, out unchanged, when the order would pass 5).
    void expand_alt(polysl& out) const;
    // The complex polynomial prod (s - r_i) (refused, out unchanged, above 43 roots).
    void expand_complex(polycl& out) const;
};

// prod (s - r_i) over a real value list (values in co[1..n], n = or, at most 50).
polyl poly_from_real_roots(const polyl& list);
void real_roots_to_poly(const polyl& list, polyl& out);
