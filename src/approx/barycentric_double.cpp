// The double evaluation of the exchanges' barycentric interpolant.
#include "approx/barycentric_double.h"

#include <cmath>

namespace barycentric_double {

namespace {

// The last interpolation state in double: abscissae, barycentric weights, values and their
// products.
struct double_state {
    std::vector<double> x, a, y, ay;
};

// The abscissa that stands in for a grid point at an extremal in the barycentric loop: |x| <= 1
// on the grid and at every extremal, so every difference lies between 2 and 4.
constexpr double far_abscissa = 3;

// The barycentric form sum(a_j y_j / d_j) / sum(a_j / d_j), d_j = x - x_j, at the abscissae
// `at[0 .. points - 1]` (points a multiple of the lane count L), into `out`; 1 where the weights
// sum to 0. No abscissa lies within 1e-7 of an extremal. Divisions are the dearest step: four
// terms share one (a1/d1 + a2/d2 = (a1 d2 + a2 d1) / (d1 d2), the pairs of pairs alike;
// the products stay far inside the double range, 1e-7 <= |d| <= 4 and the weights scaled to at
// most 1), and L grid points share each instruction. Every lane runs the same operations, so the
// values do not depend on L.
template <typename V, int L>
inline __attribute__((always_inline)) void barycentric_values(const double* at, std::size_t points,
                                                              const double_state& d, double* out)
{
    const std::size_t count = d.x.size();
    const double* x = d.x.data();
    const double* a = d.a.data();
    const double* y = d.y.data();
    const double* ay = d.ay.data();
    for (std::size_t i = 0; i < points; i += L) {
        V xi;
        for (int lane = 0; lane < L; ++lane) xi[lane] = at[i + static_cast<std::size_t>(lane)];
        V numerator{};
        V denominator{};
        std::size_t j = 0;
        for (; j + 3 < count; j += 4) {
            const V d1 = xi - x[j];
            const V d2 = xi - x[j + 1];
            const V d3 = xi - x[j + 2];
            const V d4 = xi - x[j + 3];
            const V p12 = d1 * d2;
            const V p34 = d3 * d4;
            const V r = 1.0 / (p12 * p34);
            numerator += ((ay[j] * d2 + ay[j + 1] * d1) * p34 + (ay[j + 2] * d4 + ay[j + 3] * d3) * p12) * r;
            denominator += ((a[j] * d2 + a[j + 1] * d1) * p34 + (a[j + 2] * d4 + a[j + 3] * d3) * p12) * r;
        }
        for (; j < count; ++j) {
            const V c = a[j] / (xi - x[j]);
            numerator += c * y[j];
            denominator += c;
        }
        V safe = denominator;
        for (int lane = 0; lane < L; ++lane)
            if (denominator[lane] == 0) safe[lane] = 1;
        const V value = numerator / safe;
        for (int lane = 0; lane < L; ++lane)
            out[i + static_cast<std::size_t>(lane)] = denominator[lane] != 0 ? value[lane] : 1;
    }
}

constexpr std::size_t widest_lanes = 4;

using double_pair = double __attribute__((vector_size(16)));
using double_quad = double __attribute__((vector_size(32)));

void barycentric_values_sse(const double* at, std::size_t points, const double_state& d, double* out)
{
    barycentric_values<double_pair, 2>(at, points, d, out);
}

// The same operations four lanes wide where the processor has them (bit for bit the same values).
__attribute__((target("avx"))) void barycentric_values_avx(const double* at, std::size_t points,
                                                           const double_state& d, double* out)
{
    barycentric_values<double_quad, 4>(at, points, d, out);
}

void barycentric_values_any(const double* at, std::size_t points, const double_state& d, double* out)
{
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        barycentric_values_avx(at, points, d, out);
    else
        barycentric_values_sse(at, points, d, out);
}

}  // namespace

bool values_on_grid(const long double* x, const long double* a, const long double* y, std::size_t count,
                    const int* ext, const double* grid_x, std::size_t size, std::vector<double>& values)
{
    static double_state d;
    d.x.resize(count);
    d.a.resize(count);
    d.y.resize(count);
    d.ay.resize(count);
    // The weights share one scale, which cancels in the barycentric form: scaled to the largest,
    // they stay in the double range as long as their own spread does.
    long double scale = 0;
    for (std::size_t j = 0; j < count; ++j) scale = std::fmax(scale, std::fabs(a[j]));
    if (!(scale > 0) || !std::isfinite(scale)) return false;
    for (std::size_t j = 0; j < count; ++j) {
        d.x[j] = static_cast<double>(x[j]);
        d.a[j] = static_cast<double>(a[j] / scale);
        d.y[j] = static_cast<double>(y[j]);
        if (!std::isnormal(d.a[j])) return false;
        d.ay[j] = d.a[j] * d.y[j];
    }
    // The grid points within 1e-7 of an extremal's abscissa (the extremals are grid points, and
    // the abscissae fall monotonically along the grid) take that extremal's value (the first
    // extremal's, where two lie that close); they enter the loop at the far abscissa, as do the
    // points that fill the last group of lanes.
    static std::vector<int> node;
    static std::vector<double> at, value;
    node.assign(size, -1);
    const std::size_t padded = (size + widest_lanes - 1) / widest_lanes * widest_lanes;
    at.assign(grid_x, grid_x + size);
    at.resize(padded, far_abscissa);
    value.resize(padded);
    const int last = static_cast<int>(size) - 1;
    for (std::size_t j = count; j-- > 0;) {
        const int e = ext[j];
        const auto mark = [&](int i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (std::fabs(grid_x[k] - d.x[j]) >= 1e-7) return false;
            node[k] = static_cast<int>(j);
            at[k] = far_abscissa;
            return true;
        };
        for (int i = e; i >= 0 && mark(i); --i) {
        }
        for (int i = e + 1; i <= last && mark(i); ++i) {
        }
    }
    barycentric_values_any(at.data(), padded, d, value.data());
    values.resize(size);
    for (std::size_t k = 0; k < size; ++k) values[k] = node[k] < 0 ? value[k] : d.y[static_cast<std::size_t>(node[k])];
    return true;
}

}  // namespace barycentric_double
