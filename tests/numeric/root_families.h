// Polynomials whose roots are known in closed form, for the accuracy tests of the root finders:
// Butterworth (the left half of the unit circle), Chebyshev I (the left half of an ellipse) and
// the scaled Bessel polynomials (reference roots computed by tools/gen_bessel_roots_table.py).
#pragma once

#include "numeric/complexl.h"
#include "numeric/poly.h"
#include "numeric/roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

namespace root_families {

using cplx = std::complex<long double>;

enum class family { butterworth, chebyshev_1db, chebyshev_01db, bessel };

inline const char* family_name(family f)
{
    switch (f) {
    case family::butterworth:
        return "Butterworth";
    case family::chebyshev_1db:
        return "Chebyshev1dB";
    case family::chebyshev_01db:
        return "Chebyshev01dB";
    default:
        return "Bessel";
    }
}

// Ripple factor of a Chebyshev design with the given pass-band ripple in dB.
inline long double ripple_factor(long double db)
{
    return sqrtl(powl(10.0L, db / 10.0L) - 1.0L);
}

// Left-half-plane poles of order n: Butterworth exp(j pi (2k + n - 1)/(2n)); Chebyshev
// -sinh(a) sin(t_k) + j cosh(a) cos(t_k) with a = asinh(1/e)/n and t_k = pi (2k - 1)/(2n).
inline std::vector<cplx> closed_form_roots(family f, int n)
{
    struct bessel_root {
        int order;
        long double re;
        long double im;
    };
    static const bessel_root bessel_table[] = {
#include "bessel_roots_table.inc"
    };
    std::vector<cplx> r;
    const long double pi = acosl(-1.0L);
    if (f == family::butterworth) {
        for (int k = 1; k <= n; ++k) {
            const long double a = pi * static_cast<long double>(2 * k + n - 1) / (2.0L * n);
            r.emplace_back(cosl(a), sinl(a));
        }
    } else if (f == family::bessel) {
        for (const auto& b : bessel_table) {
            if (b.order != n) continue;
            r.emplace_back(b.re, b.im);
            if (b.im != 0.0L) r.emplace_back(b.re, -b.im);
        }
    } else {
        const long double e = ripple_factor(f == family::chebyshev_1db ? 1.0L : 0.1L);
        const long double a = asinhl(1.0L / e) / n;
        for (int k = 1; k <= n; ++k) {
            const long double t = pi * static_cast<long double>(2 * k - 1) / (2.0L * n);
            const long double im = coshl(a) * cosl(t);
            // The middle pole of an odd order lies on the real axis.
            r.emplace_back(-sinhl(a) * sinl(t), 2 * k - 1 == n ? 0.0L : im);
        }
    }
    return r;
}

// The monic real polynomial with the given roots (closed under conjugation), built in complex
// extended arithmetic; the imaginary parts of the products cancel and are dropped.
inline polyl monic_from_roots(const std::vector<cplx>& roots)
{
    std::vector<cplx> c{1.0L};
    for (const cplx& z : roots) {
        std::vector<cplx> d(c.size() + 1, 0.0L);
        for (std::size_t i = 0; i < c.size(); ++i) {
            d[i + 1] += c[i];
            d[i] -= z * c[i];
        }
        c = d;
    }
    polyl p(static_cast<int>(roots.size()));
    for (std::size_t i = 0; i < c.size(); ++i) p.co[i] = c[i].real();
    return p;
}

// Largest relative distance |found - expected| / |expected| after pairing every found root
// with the nearest expected root not yet taken; infinite when the counts differ.
template <class Set, class Parts>
long double worst_relative_error(const Set& found, const std::vector<cplx>& expected, Parts parts)
{
    if (found.or != static_cast<int>(expected.size())) return INFINITY;
    std::vector<bool> taken(expected.size(), false);
    long double worst = 0.0L;
    for (int i = 1; i <= found.or; ++i) {
        const auto [re, im] = parts(found, i);
        const cplx z(re, im);
        long double best = INFINITY;
        std::size_t best_j = 0;
        for (std::size_t j = 0; j < expected.size(); ++j) {
            if (taken[j]) continue;
            const long double d = std::abs(z - expected[j]) / std::abs(expected[j]);
            if (d < best) {
                best = d;
                best_j = j;
            }
        }
        taken[best_j] = true;
        if (best > worst) worst = best;
    }
    return worst;
}

// Real roots exactly real, every complex root next to its exact conjugate.
template <class Set, class Parts>
::testing::AssertionResult well_formed(const Set& r, Parts parts)
{
    int i = 1;
    while (i <= r.or) {
        const auto [re, im] = parts(r, i);
        if (im == 0.0L) {
            ++i;
            continue;
        }
        if (i == r.or) return ::testing::AssertionFailure() << "root " << i << " has no partner";
        const auto [re2, im2] = parts(r, i + 1);
        if (re2 != re || im2 != -im)
            return ::testing::AssertionFailure() << "roots " << i << " and " << i + 1
                                                 << " are not exact conjugates";
        i += 2;
    }
    return ::testing::AssertionSuccess();
}

struct family_case {
    family f;
    int order;
};

inline std::string case_name(const ::testing::TestParamInfo<family_case>& info)
{
    std::ostringstream os;
    os << family_name(info.param.f) << "_" << info.param.order;
    return os.str();
}

}  // namespace root_families
