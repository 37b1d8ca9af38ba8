// The array of parallel strips: spectral-domain Galerkin solution of the cross-section and the
// multi-conductor line (strip_array.h).
//
// With a = w/2, t = beta a and delta = (x_k - x_i)/a the offset of strip k from strip i, the
// Galerkin entry of charge functions m of strip i and n of strip k is, over pi eps0,
//   M = s_mn integral_0^inf J_m(t) J_n(t) T(delta t) g(t) dt/t,
// g = 1/D the Green's function above, T = cos with s_mn = (-1)^((n-m)/2) for m + n even,
// T = sin with s_mn = (-1)^((n-m+1)/2) for m + n odd. g = g_inf + r with g_inf = 1/(er + e_up)
// at large t; the g_inf part is, for strips apart (delta > 2), by Neumann's product
// J_m J_n = (2/pi) int_0^(pi/2) J_(m+n)(2 t cos th) cos((m - n) th) dth and Weber's
// int_0^inf J_k(b s) exp(j delta s) ds/s = (j b/(delta + sqrt(delta^2 - b^2)))^k / k, an
// integral over th of a smooth function; with itself (delta = 0), int J_m J_n dt/t is
// delta_mn/(2 m). The constant functions' own entries (m = n = 0) diverge apart: there
// J_0^2 (cos(delta t) - exp(-kappa t))/t is taken in closed form,
// (2/pi) int ln((kappa + sqrt(kappa^2 + b^2))/(delta + sqrt(delta^2 - b^2))) dth, and
// J_0^2 (cos(delta t) r + g_inf exp(-kappa t))/t numerically, kappa = 2 h/a so that both decay
// alike. The strips' charges are then C/eps0 = pi M^-1 restricted to the constant functions.
// Checked against Cohn's exact coupled stripline and a finite-volume solution of the
// cross-section written apart from this code (tools/strip_array_field.py).

#include "circuit/lines/strip_array.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

#include "circuit/lines/exact_inputs.h"
#include "circuit/lines/kept_solutions.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/spectral_quadrature.h"
#include "numeric/bracketed_root.h"
#include "numeric/constants.h"

namespace {

using ld = long double;

constexpr int functions = 10;  // T_0 .. T_9 per strip
using spectral::gauss_points;
using spectral::gauss_rule;
using spectral::gauss;

// Gauss-Legendre over [lo, hi] of f(x, weight).
template <class F>
void panel(ld lo, ld hi, F&& f)
{
    const gauss_rule& g = gauss();
    const ld half = (hi - lo) / 2.0L, mid = (hi + lo) / 2.0L;
    for (int q = 0; q < gauss_points; ++q)
        f(mid + half * g.x[static_cast<std::size_t>(q)], half * g.w[static_cast<std::size_t>(q)]);
}

void bessel_row(ld x, std::array<ld, functions>& j) { spectral::bessel_row(x, j.data(), functions); }

using block = std::array<std::array<ld, functions>, functions>;

// Panels over [0, pi/2] halving towards both ends, where the integrands below change on the
// scales sqrt(delta^2 - 4) (near th = 0) and kappa (near pi/2): the halving stops a thousandth
// of that scale from the end.
template <class F>
void theta_integral(ld scale_low, ld scale_high, F&& f)
{
    const ld end = pi / 2.0L;
    const ld first_low = std::fmin(1e-3L, 1e-3L * scale_low), first_high = std::fmin(1e-3L, 1e-3L * scale_high);
    // near 0
    panel(0.0L, first_low, f);
    ld lo = first_low;
    while (lo < end / 2.0L) {
        const ld hi = std::fmin(2.0L * lo, end / 2.0L);
        panel(lo, hi, f);
        lo = hi;
    }
    // towards pi/2, mirrored
    ld d = first_high;
    panel(end - first_high, end, f);
    while (d < end / 2.0L) {
        const ld d2 = std::fmin(2.0L * d, end / 2.0L);
        panel(end - d2, end - d, f);
        d = d2;
    }
}

// The g_inf part's integrals I_mn (without s_mn): for delta = 0 the diagonal 1/(2 m) and the
// closed form of the constant functions; apart, the cos part (m + n even) or the sin part
// (m + n odd, for delta > 0; odd in delta).
block limit_part(ld delta, ld kappa)
{
    block I{};
    const ld ad = std::fabs(delta);
    if (ad == 0.0L) {
        // Its cosine and logarithm in double, as the entries apart take theirs: the sum stays in
        // long double.
        const double kd = static_cast<double>(kappa);
        theta_integral(1.0L, kappa, [&](ld th, ld wt) {
            const double b = 2.0 * std::cos(static_cast<double>(th));
            I[0][0] += wt * static_cast<ld>(std::log(kd + std::sqrt(kd * kd + b * b)));
        });
        I[0][0] *= 2.0L / pi;
        for (int m = 1; m < functions; ++m) I[m][m] = 0.5L / m;
        return I;
    }
    // The sums in double, as the numerical part's: every offset takes some three hundred nodes.
    std::array<std::array<double, functions>, functions> sums{};
    double constant = 0.0;
    std::array<double, 2 * functions> inverse{};
    for (std::size_t k = 1; k < inverse.size(); ++k) inverse[k] = 1.0 / static_cast<double>(k);
    const double dd = static_cast<double>(ad), kd = static_cast<double>(kappa);
    theta_integral(std::sqrt(std::fmax(ad - 2.0L, 0.0L)), kappa, [&](ld th_l, ld wt_l) {
        const double th = static_cast<double>(th_l), wt = static_cast<double>(wt_l);
        const double b = 2.0 * std::cos(th);
        const double root = std::sqrt((dd - b) * (dd + b));
        const double rho = b / (dd + root);
        constant += wt * std::log((kd + std::sqrt(kd * kd + b * b)) / (dd + root));
        std::array<double, 2 * functions> pw{};
        pw[0] = 1.0;
        for (std::size_t k = 1; k < pw.size(); ++k) pw[k] = pw[k - 1] * rho;
        for (std::size_t k = 1; k < pw.size(); ++k) pw[k] *= wt * inverse[k];
        std::array<double, functions> cs{};  // cos(k th)
        cs[0] = 1.0;
        if (functions > 1) cs[1] = std::cos(th);
        for (std::size_t k = 2; k < cs.size(); ++k) cs[k] = 2.0 * cs[1] * cs[k - 1] - cs[k - 2];
        for (int m = 0; m < functions; ++m)
            for (int n = m; n < functions; ++n)
                sums[static_cast<std::size_t>(m)][static_cast<std::size_t>(n)] += cs[static_cast<std::size_t>(n - m)] * pw[static_cast<std::size_t>(m + n)];
    });
    for (int m = 0; m < functions; ++m)
        for (int n = m; n < functions; ++n) I[m][n] = sums[static_cast<std::size_t>(m)][static_cast<std::size_t>(n)];
    I[0][0] = constant;
    for (int m = 0; m < functions; ++m)
        for (int n = 0; n < m; ++n) I[m][n] = I[n][m];
    for (int m = 0; m < functions; ++m)
        for (int n = 0; n < functions; ++n) {
            const int k = m + n;
            ld v = I[m][n] * 2.0L / pi;
            if (k > 0) {
                const int q = k % 2 == 0 ? k / 2 : (k - 1) / 2;
                v *= q % 2 == 0 ? 1.0L : -1.0L;
                if (k % 2 == 1 && delta < 0.0L) v = -v;
            }
            I[m][n] = v;
        }
    return I;
}

constexpr int rule_nodes = 128;

// The Gauss-Chebyshev nodes cos((2 j + 1) pi / (2 N)) in double, and whether they stand exactly
// in pairs x_(N-1-j) = -x_j (then the logarithms below repeat exactly under the mirror).
template <int N>
struct chebyshev_rule {
    std::array<double, N> x{};
    std::array<std::array<double, N>, functions> T{};  // T_m(x_j)
    std::array<std::array<double, functions>, N> Tt{};  // the same, node by node
    bool mirrored = true;
};

template <int N>
const chebyshev_rule<N>& chebyshev()
{
    static const chebyshev_rule<N> rule = [] {
        chebyshev_rule<N> r;
        for (int j = 0; j < N; ++j) r.x[static_cast<std::size_t>(j)] = static_cast<double>(std::cos((2.0L * j + 1.0L) * pi / (2.0L * N)));
        for (int j = 0; j < N; ++j) {
            const auto J = static_cast<std::size_t>(j);
            const double xj = r.x[J];
            r.T[0][J] = 1.0;
            r.T[1][J] = xj;
            for (int m = 2; m < functions; ++m)
                r.T[static_cast<std::size_t>(m)][J] = 2.0 * xj * r.T[static_cast<std::size_t>(m - 1)][J] - r.T[static_cast<std::size_t>(m - 2)][J];
            for (int m = 0; m < functions; ++m) r.Tt[J][static_cast<std::size_t>(m)] = r.T[static_cast<std::size_t>(m)][J];
            r.mirrored = r.mirrored && r.x[static_cast<std::size_t>(N - 1 - j)] == -xj;
        }
        return r;
    }();
    return rule;
}

// The compensation's half logarithms 0.5 ln(kappa^2 + E^2), E = ak x_l - ai x_j, over the rule's
// nodes ([l][j], N x N) between strips of half widths ai and ak. They do not depend on the
// offset: an array's pairs of the same two widths share one table, and a pair of the two widths
// the other way round reads it transposed (its E at (l, j) is exactly the negative of this E at
// (j, l)). With the nodes in exact pairs the lower half of the rows is the upper half mirrored.
template <int N = rule_nodes>
void compensation_logs(ld ai, ld ak, ld kappa, double* h)
{
    const chebyshev_rule<N>& rule = chebyshev<N>();
    const double a_i = static_cast<double>(ai), a_k = static_cast<double>(ak);
    const double kk = static_cast<double>(kappa * kappa);
    // With the nodes in exact pairs E at (N-1-l, N-1-j) is exactly -E at (l, j).
    const int rows = rule.mirrored ? N / 2 : N;
    for (int l = 0; l < rows; ++l) {
        const double v = a_k * rule.x[static_cast<std::size_t>(l)];
        for (int j = 0; j < N; ++j) {
            const double u = a_i * rule.x[static_cast<std::size_t>(j)], e = v - u;
            h[static_cast<std::size_t>(l * N + j)] = 0.5 * std::log(kk + e * e);
        }
    }
    for (int l = rows; l < N; ++l)
        for (int j = 0; j < N; ++j)
            h[static_cast<std::size_t>(l * N + j)] = h[static_cast<std::size_t>((N - 1 - l) * N + N - 1 - j)];
}

// The g_inf part of the Galerkin entries (signs s_mn included) between strips of unequal half
// widths ai (left, functions m) and ak (right, functions n), centres delta apart, all over the
// reference half width, taken in the space domain: there the kernel of g_inf is the logarithm,
// smooth while the strips stand apart, and the entry is
//   -(1/pi^2) int int T_m(u) T_n(v) ln(delta + ak v - ai u) du dv / sqrt((1 - u^2)(1 - v^2)),
// the constant functions' own entry with the compensation exp(-kappa t) (the same as the
// spectral rest part's) ln(sqrt(kappa^2 + E^2) / D) in the place of -ln D, D the distance
// delta + ak v - ai u, E = ak v - ai u (Frullani's integral of cos(D t) - cos(E t) e^(-kappa t)).
// Gauss-Chebyshev rule in both variables: the logarithm is analytic over both strips, and its
// nearest singularity stands one gap beyond the edges.
// The logarithms and the sums over the rule's nodes (16,384 per pair of 128) are taken in double: in
// 80 bits they were the array solution's largest cost wherever strips differ in width, which is
// every array with metal thickness (an outer strip gains less width than an inner one); each
// entry stays within 4e-15 of its block's largest, the constant functions' own within 3e-14.
// `half_logs` the compensation's table of ai and ak (compensation_logs), read transposed when
// `transposed` (the table of ak and ai).
template <int N = rule_nodes>
block apart_unequal(ld delta, ld ai, ld ak, const double* half_logs, bool transposed)
{
    const chebyshev_rule<N>& rule = chebyshev<N>();
    const double d = static_cast<double>(delta), a_i = static_cast<double>(ai), a_k = static_cast<double>(ak);
    std::array<std::array<double, N>, functions> P{};
    std::array<double, N> ln{};
    ld constant = 0.0L;
    for (int l = 0; l < N; ++l) {
        const double v = a_k * rule.x[static_cast<std::size_t>(l)];
        for (int j = 0; j < N; ++j) {
            const double u = a_i * rule.x[static_cast<std::size_t>(j)], e = v - u;
            ln[static_cast<std::size_t>(j)] = std::log(d + e);
        }
        double row = 0.0;
        for (int j = 0; j < N; ++j)
            row += half_logs[static_cast<std::size_t>(transposed ? j * N + l : l * N + j)] - ln[static_cast<std::size_t>(j)];
        constant += row;
        // Each function's sum in the nodes' order, the ten of them side by side (in registers).
        static_assert(functions == 10);
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0, s8 = 0, s9 = 0;
        for (int j = 0; j < N; ++j) {
            const double g = ln[static_cast<std::size_t>(j)];
            const std::array<double, functions>& t = rule.Tt[static_cast<std::size_t>(j)];
            s0 += t[0] * g;
            s1 += t[1] * g;
            s2 += t[2] * g;
            s3 += t[3] * g;
            s4 += t[4] * g;
            s5 += t[5] * g;
            s6 += t[6] * g;
            s7 += t[7] * g;
            s8 += t[8] * g;
            s9 += t[9] * g;
        }
        const std::array<double, functions> s{s0, s1, s2, s3, s4, s5, s6, s7, s8, s9};
        for (int m = 0; m < functions; ++m) P[static_cast<std::size_t>(m)][static_cast<std::size_t>(l)] = s[static_cast<std::size_t>(m)];
    }
    block I{};
    const ld scale = 1.0L / (static_cast<ld>(N) * N);
    // Each entry's sum in the nodes' order, two at a time.
    static_assert(functions % 2 == 0);
    for (int m = 0; m < functions; ++m) {
        const std::array<double, N>& pm = P[static_cast<std::size_t>(m)];
        for (int n = 0; n < functions; n += 2) {
            const std::array<double, N>& t0 = rule.T[static_cast<std::size_t>(n)];
            const std::array<double, N>& t1 = rule.T[static_cast<std::size_t>(n + 1)];
            ld v0 = 0.0L, v1 = 0.0L;
            for (int l = 0; l < N; ++l) {
                const ld x = pm[static_cast<std::size_t>(l)];
                v0 += x * t0[static_cast<std::size_t>(l)];
                v1 += x * t1[static_cast<std::size_t>(l)];
            }
            I[static_cast<std::size_t>(m)][static_cast<std::size_t>(n)] = -v0 * scale;
            I[static_cast<std::size_t>(m)][static_cast<std::size_t>(n + 1)] = -v1 * scale;
        }
    }
    I[0][0] = constant * scale;
    return I;
}

// The nodes per variable the space-domain rule of apart_unequal takes between strips of half
// widths ai and ak, centres delta apart, kappa the compensation's (all over the reference half
// width). The integrand is analytic inside the ellipse of foci -1 and 1 through its nearest
// singularity: in u the logarithm's zero (delta - ak) / ai and the compensation's pole at
// i kappa / ai, in v the same with ai and ak swapped. With rho that ellipse's sum of semi-axes
// the N-point rule misses a product with T_m (m < 10) by some rho^-(2 N - 9) of the function's
// size; the fewest of 16, 24, 32, 48, 64 and 96 nodes whose miss, taken on the ellipse of
// rho^0.9 (the logarithm bounded there) with a margin of e^4.5 for the function's size and the
// series' sum, stays below e^-41.5 (1e-18) is taken. Neighbours closer than about 4 % of a half
// width keep all 128, as do strips that are not apart. Against the 128-node rule the entries
// then move by the rounding of the double sums alone: at most 2.1e-15 over the 157,000 pairs that
// six of the window tests' refused band passes solve (the sums of 128 nodes hold 4e-15 of a
// block's largest).
int apart_rule_nodes(ld delta, ld ai, ld ak, ld kappa)
{
    const ld beyond_u = (delta - ak) / ai, beyond_v = (delta - ai) / ak;
    if (!(beyond_u > 1.0L) || !(beyond_v > 1.0L) || !(kappa > 0.0L)) return rule_nodes;
    const auto real_axis = [](ld x) { return x + std::sqrt((x - 1.0L) * (x + 1.0L)); };
    const auto imaginary_axis = [](ld y) { return y + std::sqrt(y * y + 1.0L); };
    const ld rho = std::fmin(std::fmin(real_axis(beyond_u), real_axis(beyond_v)),
                             std::fmin(imaginary_axis(kappa / ai), imaginary_axis(kappa / ak)));
    const ld decay = 0.9L * std::log(rho);
    for (int nodes : {16, 24, 32, 48, 64, 96})
        if ((2.0L * nodes - (functions - 1)) * decay >= 46.0L) return nodes;
    return rule_nodes;
}

// apart_unequal with its compensation on a rule of N nodes made for the pair alone.
template <int N>
block apart_unequal_alone(ld delta, ld ai, ld ak, ld kappa)
{
    thread_local std::vector<double> half_logs;  // the thread's table of N x N (compensation_logs)
    half_logs.resize(static_cast<std::size_t>(N * N));
    compensation_logs<N>(ai, ak, kappa, half_logs.data());
    return apart_unequal<N>(delta, ai, ak, half_logs.data(), false);
}

struct medium {
    ld er = 1, h = 1, a = 1;
    bool stripline = false;
    ld g_inf() const { return stripline ? 0.5L / er : 1.0L / (er + 1.0L); }
    // r = g - g_inf at t. Its exponential in double: r weighs sums taken in double (rest_part).
    ld rest(ld t) const
    {
        const ld x = t * h / a;
        const ld cm1 = 2.0L / static_cast<ld>(std::expm1(static_cast<double>(2.0L * x)));  // coth x - 1
        const ld D = stripline ? 2.0L * er * (1.0L + cm1) : er * (1.0L + cm1) + 1.0L;
        return stripline ? -cm1 / D : -er * cm1 / (D * (er + 1.0L));
    }
};

// An offset's sums of the products J_m J_n of its pair of scales, node by node, function by
// function: function m's ten places hold its partners n with m + n even (n = m mod 2,
// m mod 2 + 2, ...), summed with the cosine, then those with m + n odd, summed with the sine.
// Every entry is its own running sum, so the values do not depend on how many lanes take them
// at once.
constexpr int half_functions = functions / 2;
static_assert(functions % 2 == 0);
constexpr int pair_entries = functions * functions;
constexpr int two_rows = 2 * functions;  // an even m's places and the next odd m's
// The partner of function m in place i of its row.
constexpr int partner(int m, int i) { return i < half_functions ? 2 * i + m % 2 : 2 * (i - half_functions) + 1 - m % 2; }

using double_pair = double __attribute__((vector_size(16)));
using double_quad = double __attribute__((vector_size(32)));
using mask_pair = long long __attribute__((vector_size(16)));
using mask_quad = long long __attribute__((vector_size(32)));

// One node's Bessel rows and the offsets' sums (rest_part): each scale's J_m rounded to double,
// each offset's pair of scales, its weighted cosine and sine, and its sums; `left` and `right`
// room for each scale's factors in the order of the sums (J_m in all ten places of row m; an even
// row's partners and an odd row's).
struct node_sums {
    const std::vector<std::array<double, functions>>* jd = nullptr;
    std::vector<double>* left = nullptr;   // pair_entries per scale
    std::vector<double>* right = nullptr;  // two_rows per scale
    const std::vector<int>* left_of = nullptr;  // each offset's left and right scale
    const std::vector<int>* right_of = nullptr;
    const std::vector<double>* cosines = nullptr;
    const std::vector<double>* sines = nullptr;
    double comp = 0.0;
    std::vector<std::vector<double>>* sums = nullptr;
};

// b += c l r over the places of m + n even, s l r over those of m + n odd: the product l r
// rounded to double first, as the sums take it.
template <typename V, typename M, int L>
inline __attribute__((always_inline)) void add_node(const node_sums& n)
{
    static_assert(two_rows % L == 0);
    constexpr int per_rows = two_rows / L;
    // the places of the cosine among two rows' lanes
    M cosine_place[per_rows];
    for (int k = 0; k < per_rows; ++k)
        for (int lane = 0; lane < L; ++lane) cosine_place[k][lane] = (k * L + lane) % functions < half_functions ? -1 : 0;
    for (std::size_t p = 0; p < n.jd->size(); ++p) {
        const std::array<double, functions>& jd = (*n.jd)[p];
        double* l = n.left->data() + p * pair_entries;
        for (int m = 0; m < functions; ++m) {
            V a;
            for (int lane = 0; lane < L; ++lane) a[lane] = jd[static_cast<std::size_t>(m)];
            int i = 0;
            for (; i + L <= functions; i += L) __builtin_memcpy(l + m * functions + i, &a, sizeof a);
            for (; i < functions; ++i) l[m * functions + i] = jd[static_cast<std::size_t>(m)];
        }
        double* r = n.right->data() + p * two_rows;
        for (int i = 0; i < two_rows; ++i) r[i] = jd[static_cast<std::size_t>(partner(i / functions, i % functions))];
    }
    for (std::size_t d = 0; d < n.sums->size(); ++d) {
        V c, s;
        for (int lane = 0; lane < L; ++lane) c[lane] = (*n.cosines)[d], s[lane] = (*n.sines)[d];
        V coefficient[per_rows], right[per_rows];
        const double* r = n.right->data() + static_cast<std::size_t>((*n.right_of)[d]) * two_rows;
        for (int k = 0; k < per_rows; ++k) {
            coefficient[k] = cosine_place[k] ? c : s;
            __builtin_memcpy(&right[k], r + k * L, sizeof right[k]);
        }
        const double* l = n.left->data() + static_cast<std::size_t>((*n.left_of)[d]) * pair_entries;
        double* b = (*n.sums)[d].data();
        for (int row = 0; row < pair_entries; row += two_rows)
            for (int k = 0; k < per_rows; ++k) {
                V x, sum;
                __builtin_memcpy(&x, l + row + k * L, sizeof x);
                __builtin_memcpy(&sum, b + row + k * L, sizeof sum);
                sum += coefficient[k] * (x * right[k]);
                __builtin_memcpy(b + row + k * L, &sum, sizeof sum);
            }
        b[0] += n.comp * (l[0] * r[0]);  // the entry of m = n = 0 leads the first row
    }
}

void add_node_sse(const node_sums& n) { add_node<double_pair, mask_pair, 2>(n); }

// The same operations four lanes wide where the processor has them (bit for bit the same values).
__attribute__((target("avx"))) void add_node_avx(const node_sums& n) { add_node<double_quad, mask_quad, 4>(n); }

void add_node_any(const node_sums& n)
{
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        add_node_avx(n);
    else
        add_node_sse(n);
}

// The numerical part of the entries between strips an offset delta apart (delta >= 0), for
// every offset at once: R[d][m][n] = int J_m J_n T(delta_d t) r/t (+ g_inf J0^2 e^(-kappa t)/t
// for m = n = 0), T as for m + n.
// `scales` the strips' half widths over md.a (each offset d between the strips of half widths
// scales[first[d]] and scales[second[d]]): the charge functions' transforms J_m(scale t).
// `centres` the strips' centres over md.a, and each offset's strips: offsets[d] is
// centres[far[d]] - centres[near[d]], or 0 where near[d] is -1.
void rest_part(const medium& md, const std::vector<ld>& offsets, const std::vector<ld>& scales,
               const std::vector<int>& first, const std::vector<int>& second, const std::vector<ld>& centres,
               const std::vector<int>& near, const std::vector<int>& far, std::vector<block>& R)
{
    const ld kappa = 2.0L * md.h / md.a;
    const ld gi = md.g_inf();
    ld dmax = 0.0L, smax = 0.0L;
    for (ld d : offsets) dmax = std::fmax(dmax, d);
    for (ld a : scales) smax = std::fmax(smax, a);
    const ld t_end = 17.0L * md.a / md.h;  // r and the compensation below exp(-34)
    const ld width = std::fmin(pi / (2.0L * smax), std::fmin(pi / std::fmax(dmax, 1e-9L), t_end / 6.0L));
    const ld t_first = 1e-4L * std::fmin(width, md.a / md.h);
    // The sums in double: they run over every node and offset, and the integrals need no more.
    // The products J_m(scale_p t) J_n(scale_q t) of an offset between strips of widths b and a,
    // where the offset of a and b is taken too, are those of a and b with m and n swapped, the
    // same bits: it sums those (the lower scale's index on the left) into its block transposed.
    // (On one width J_m J_n and J_n J_m are the same bits too.)
    const std::size_t ns = scales.size();
    std::vector<std::array<ld, functions>> j(ns);
    std::vector<std::array<double, functions>> jd(ns);  // and rounded to double
    std::vector<double> left(ns * pair_entries), right(ns * two_rows);
    std::vector<char> used(ns * ns, 0);
    std::vector<int> left_of(offsets.size()), right_of(offsets.size());
    std::vector<char> transposed(offsets.size(), 0);
    for (std::size_t d = 0; d < offsets.size(); ++d) {
        const auto p = static_cast<std::size_t>(first[d]), q = static_cast<std::size_t>(second[d]);
        used[p * ns + q] = 1;
    }
    for (std::size_t d = 0; d < offsets.size(); ++d) {
        const auto p = static_cast<std::size_t>(first[d]), q = static_cast<std::size_t>(second[d]);
        const bool swap = used[q * ns + p] && q < p;
        left_of[d] = static_cast<int>(swap ? q : p);
        right_of[d] = static_cast<int>(swap ? p : q);
        transposed[d] = swap;
    }
    std::vector<std::vector<double>> sums(offsets.size(), std::vector<double>(pair_entries, 0.0));
    std::vector<double> phase_cos(centres.size()), phase_sin(centres.size());
    std::vector<double> cosines(offsets.size()), sines(offsets.size());
    node_sums at_node{&jd, &left, &right, &left_of, &right_of, &cosines, &sines, 0.0, &sums};
    const auto node = [&](ld t, ld wt) {
        for (std::size_t p = 0; p < ns; ++p) {
            bessel_row(scales[p] * t, j[p]);
            for (int k = 0; k < functions; ++k) jd[p][static_cast<std::size_t>(k)] = static_cast<double>(j[p][static_cast<std::size_t>(k)]);
        }
        const double r = static_cast<double>(md.rest(t) * wt / t);
        at_node.comp = static_cast<double>(gi * static_cast<ld>(std::exp(static_cast<double>(-kappa * t))) * wt / t);  // as r
        // cos and sin of delta t from the strips' own phases: one sine and cosine per strip, where
        // an array has up to one offset per pair of strips.
        const double td = static_cast<double>(t);
        for (std::size_t i = 0; i < centres.size(); ++i) {
            const double arg = static_cast<double>(centres[i]) * td;
            phase_cos[i] = std::cos(arg);
            phase_sin[i] = std::sin(arg);
        }
        for (std::size_t d = 0; d < offsets.size(); ++d) {
            double c = r, s = 0.0;
            if (near[d] >= 0) {
                const auto i = static_cast<std::size_t>(near[d]), k = static_cast<std::size_t>(far[d]);
                c = (phase_cos[k] * phase_cos[i] + phase_sin[k] * phase_sin[i]) * r;
                s = (phase_sin[k] * phase_cos[i] - phase_cos[k] * phase_sin[i]) * r;
            }
            cosines[d] = c;
            sines[d] = s;
        }
        add_node_any(at_node);
    };
    panel(0.0L, t_first, node);
    ld lo = t_first;
    while (lo < t_end) {
        const ld hi = std::fmin(lo + std::fmin(lo, width), t_end);
        panel(lo, hi, node);
        lo = hi;
    }
    R.assign(offsets.size(), block{});
    for (std::size_t d = 0; d < offsets.size(); ++d) {
        const double* b = sums[d].data();
        for (int m = 0; m < functions; ++m)
            for (int i = 0; i < functions; ++i) {
                const int n = partner(m, i);
                const double v = b[m * functions + i];
                if (transposed[d])
                    R[d][n][m] = v;
                else
                    R[d][m][n] = v;
            }
    }
}

// Cholesky of the n x n symmetric `a` in place (lower triangle); false when not positive definite.
bool cholesky(std::vector<ld>& a, int n)
{
    for (int k = 0; k < n; ++k) {
        ld d = a[static_cast<std::size_t>(k * n + k)];
        for (int p = 0; p < k; ++p) d -= a[static_cast<std::size_t>(k * n + p)] * a[static_cast<std::size_t>(k * n + p)];
        if (!(d > 0.0L) || !std::isfinite(d)) return false;
        const ld s = std::sqrt(d);
        a[static_cast<std::size_t>(k * n + k)] = s;
        for (int i = k + 1; i < n; ++i) {
            ld v = a[static_cast<std::size_t>(i * n + k)];
            for (int p = 0; p < k; ++p) v -= a[static_cast<std::size_t>(i * n + p)] * a[static_cast<std::size_t>(k * n + p)];
            a[static_cast<std::size_t>(i * n + k)] = v / s;
        }
    }
    return true;
}

// Solves L L^T x = b with the factor from `cholesky`.
void cholesky_solve(const std::vector<ld>& l, int n, std::vector<ld>& b)
{
    for (int i = 0; i < n; ++i) {
        ld v = b[static_cast<std::size_t>(i)];
        for (int p = 0; p < i; ++p) v -= l[static_cast<std::size_t>(i * n + p)] * b[static_cast<std::size_t>(p)];
        b[static_cast<std::size_t>(i)] = v / l[static_cast<std::size_t>(i * n + i)];
    }
    for (int i = n - 1; i >= 0; --i) {
        ld v = b[static_cast<std::size_t>(i)];
        for (int p = i + 1; p < n; ++p) v -= l[static_cast<std::size_t>(p * n + i)] * b[static_cast<std::size_t>(p)];
        b[static_cast<std::size_t>(i)] = v / l[static_cast<std::size_t>(i * n + i)];
    }
}

// The single strip's capacitances per metre (dielectric, air) in the program's line model.
bool single_strip(const tsub& sub, ld w, ld& c, ld& c0)
{
    long double root = 1.0L;
    const ld z = sub.line_impedance_at(w, root);
    if (!(z > 0.0L) || !std::isfinite(z) || !(root >= 1.0L)) return false;
    c = root / (light_speed * z);
    c0 = 1.0L / (light_speed * z * root);
    return true;
}

// The widths at which the thin strip has the capacitances of the strip of width w as it is
// (with its thickness), with the dielectric and in air.
bool thin_widths(const tsub& sub, ld w, ld& wd, ld& wa)
{
    wd = wa = w;
    if (sub.tsubt == 0.0L) return true;
    tsub thin = sub;
    thin.tsubt = 0.0L;
    ld c = 0, c0 = 0;
    if (!single_strip(sub, w, c, c0)) return false;
    // False position on the bracket (the capacitance rises with the width): a few evaluations
    // where bisection takes fifty.
    for (int which = 0; which < 2; ++which) {
        const ld target = which == 0 ? c : c0;
        bool failed = false;
        const auto excess = [&](ld width) {
            ld cm = 0, cm0 = 0;
            if (!single_strip(thin, width, cm, cm0)) {
                failed = true;
                return std::numeric_limits<ld>::quiet_NaN();
            }
            return (which == 0 ? cm : cm0) / target - 1.0L;
        };
        const ld lo = w, hi = 4.0L * w + 2.0L * sub.tsubt;
        const ld flo = excess(lo), fhi = excess(hi);
        if (failed) return false;
        ld x = flo >= 0.0L ? lo : hi;
        if (flo < 0.0L && fhi > 0.0L) x = bracketed_root(excess, lo, hi, flo, fhi, 1e-15L, 1e-16L);
        if (failed) return false;
        (which == 0 ? wd : wa) = x;
    }
    return true;
}

// The width strip i of the array gains from its thickness t, out of the single strip's gain dw:
// half of it at an edge open to the side, and at an edge facing a neighbour across the gap s
// half of it times 1 - exp(-0.69 dw / dt), dt = t h / (er s) the width the walls' plate
// capacitance across the gap is worth. This is Jansen's even-mode width of the coupled pair,
// W + dw (1 - exp(-0.69 dw / dt) / 2) (R. H. Jansen, "High-speed computation of single and
// coupled microstrip parameters including dispersion, high-order modes, loss and finite strip
// thickness", IEEE Trans. MTT-26, 1978; as given in Gupta, Garg, Bahl and Bhartia, "Microstrip
// Lines and Slotlines", 2nd ed., 1996, section 8.3), taken edge by edge: in the even mode a
// close neighbour's wall screens the fringe that the single strip's wall throws to that side.
// The capacitances in air take dt with er = 1 (Jansen's pair takes the substrate's for both,
// which puts the narrow strips' even-mode permittivity 1.3 % low against the metal's field
// solution, where this is within 0.2 %). The walls' own capacitance across the gap is the
// plate term of strip_array_solve.
ld edge_increment(ld dw, ld t, ld h, ld er, const std::vector<ld>& gaps, std::size_t i)
{
    const auto side = [&](bool open, ld s) {
        if (open || !(dw > 0.0L)) return dw / 2.0L;
        const ld dt = t * h / (er * s);
        return dw / 2.0L * -std::expm1(-0.69L * dw / dt);
    };
    return side(i == 0, i == 0 ? 0.0L : gaps[i - 1]) + side(i == gaps.size(), i == gaps.size() ? 0.0L : gaps[i]);
}

// Jacobi's method on the symmetric n x n `a`: eigenvalues into e, eigenvectors into the columns
// of v.
void jacobi(std::vector<ld> a, int n, std::vector<ld>& e, std::vector<ld>& v)
{
    v.assign(static_cast<std::size_t>(n * n), 0.0L);
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i * n + i)] = 1.0L;
    const auto A = [&](int i, int k) -> ld& { return a[static_cast<std::size_t>(i * n + k)]; };
    for (int sweep = 0; sweep < 60; ++sweep) {
        ld off = 0.0L, diag = 0.0L;
        for (int i = 0; i < n; ++i) {
            diag += A(i, i) * A(i, i);
            for (int k = i + 1; k < n; ++k) off += A(i, k) * A(i, k);
        }
        if (off <= 1e-36L * diag) break;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                if (A(p, q) == 0.0L) continue;
                const ld theta = (A(q, q) - A(p, p)) / (2.0L * A(p, q));
                const ld t = (theta >= 0 ? 1.0L : -1.0L) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0L));
                const ld c = 1.0L / std::sqrt(t * t + 1.0L), s = t * c;
                for (int k = 0; k < n; ++k) {
                    const ld akp = A(k, p), akq = A(k, q);
                    A(k, p) = c * akp - s * akq;
                    A(k, q) = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {
                    const ld apk = A(p, k), aqk = A(q, k);
                    A(p, k) = c * apk - s * aqk;
                    A(q, k) = s * apk + c * aqk;
                }
                for (int k = 0; k < n; ++k) {
                    ld& vp = v[static_cast<std::size_t>(k * n + p)];
                    ld& vq = v[static_cast<std::size_t>(k * n + q)];
                    const ld a1 = vp, a2 = vq;
                    vp = c * a1 - s * a2;
                    vq = s * a1 + c * a2;
                }
            }
    }
    e.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) e[static_cast<std::size_t>(i)] = A(i, i);
}

}  // namespace

bool strip_array_thin(long double er, long double h, bool stripline, bool air, long double w,
                      const std::vector<long double>& gaps, std::vector<long double>& c_over_eps0)
{
    return strip_array_thin(er, h, stripline, air, std::vector<long double>(gaps.size() + 1, w), gaps, c_over_eps0);
}

namespace {

// The solution of strip_array_thin for inputs it has checked.
bool thin_solution(ld er, ld h, bool stripline, bool air, const std::vector<ld>& widths, const std::vector<ld>& gaps,
                   std::vector<ld>& c_over_eps0)
{
    const int m = static_cast<int>(gaps.size()) + 1;
    // The first strip's half width is the unit; the strips' own half widths over it.
    medium md{air ? 1.0L : er, h, widths[0] / 2.0L, stripline};
    std::vector<ld> scales;
    std::vector<int> scale_of(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        const ld a = widths[static_cast<std::size_t>(i)] / 2.0L / md.a;
        auto at = std::find(scales.begin(), scales.end(), a);
        if (at == scales.end()) at = scales.insert(scales.end(), a);
        scale_of[static_cast<std::size_t>(i)] = static_cast<int>(at - scales.begin());
    }
    const auto half = [&](int i) { return scales[static_cast<std::size_t>(scale_of[static_cast<std::size_t>(i)])]; };
    std::vector<ld> x(static_cast<std::size_t>(m), 0.0L);  // centres over a
    for (int i = 1; i < m; ++i)
        x[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i - 1)] + half(i - 1) + half(i)
                                         + gaps[static_cast<std::size_t>(i - 1)] / md.a;
    // distinct offsets k > i, and each width's self offset 0
    std::vector<ld> offsets;
    std::vector<int> first, second, near, far;  // each offset's widths and strips
    std::vector<int> self_index(scales.size());
    for (std::size_t p = 0; p < scales.size(); ++p) {
        self_index[p] = static_cast<int>(offsets.size());
        offsets.push_back(0.0L);
        first.push_back(static_cast<int>(p));
        second.push_back(static_cast<int>(p));
        near.push_back(-1);
        far.push_back(-1);
    }
    // A pair of strips whose offset and widths another pair already has (the equal gaps of a
    // uniform or symmetric array) shares that pair's entries: they are the same integrals.
    std::vector<int> index(static_cast<std::size_t>(m * m), 0);
    for (int i = 0; i < m; ++i)
        for (int k = i + 1; k < m; ++k) {
            const ld delta = x[static_cast<std::size_t>(k)] - x[static_cast<std::size_t>(i)];
            const int p = scale_of[static_cast<std::size_t>(i)], q = scale_of[static_cast<std::size_t>(k)];
            std::size_t d = scales.size();
            while (d < offsets.size() && !(offsets[d] == delta && first[d] == p && second[d] == q)) ++d;
            index[static_cast<std::size_t>(i * m + k)] = static_cast<int>(d);
            if (d < offsets.size()) continue;
            offsets.push_back(delta);
            first.push_back(p);
            second.push_back(q);
            near.push_back(i);
            far.push_back(k);
        }
    // The centres about the array's middle, for the phases of rest_part.
    std::vector<ld> centres(x);
    for (ld& c : centres) c -= x.back() / 2.0L;
    std::vector<block> R;
    rest_part(md, offsets, scales, first, second, centres, near, far, R);
    const ld kappa = 2.0L * md.h / md.a, gi = md.g_inf();
    const int n = m * functions;
    std::vector<ld> M(static_cast<std::size_t>(n * n), 0.0L);
    const auto sign = [](int mm, int nn) {
        const int q = (mm + nn) % 2 == 0 ? (nn - mm) / 2 : (nn - mm + 1) / 2;
        return (q % 2 + 2) % 2 == 0 ? 1.0L : -1.0L;
    };
    // Strips of one width: the spectral closed forms, scaled to their own half width (the
    // measure dt / t keeps no scale); of two widths, the space-domain rule (signs included).
    std::vector<block> selves;
    for (ld a : scales) selves.push_back(limit_part(0.0L, kappa / a));
    std::vector<block> apart(offsets.size());  // per offset, taken at its first pair
    std::vector<char> taken(offsets.size(), 0);
    // The compensation's tables per pair of widths, the left one's scale first (compensation_logs),
    // in one buffer kept for the thread: a table is 128 KiB. A pair of widths takes one table
    // whichever order it is asked in, so the buffer is made room for that many at once, left
    // unset (compensation_logs writes every entry of a table before it is read).
    constexpr std::size_t table = static_cast<std::size_t>(rule_nodes * rule_nodes);
    thread_local std::unique_ptr<double[]> tables;
    thread_local std::size_t tables_held = 0;  // the tables the buffer has room for
    const std::size_t tables_needed = scales.size() * (scales.size() - 1) / 2;
    if (tables_needed > tables_held) {
        tables = std::make_unique_for_overwrite<double[]>(tables_needed * table);
        tables_held = tables_needed;
    }
    std::vector<int> compensation(scales.size() * scales.size(), -1);  // its table's place in `tables`
    int tables_used = 0;
    const auto unequal = [&](ld delta, int p, int q) {
        const ld ai = scales[static_cast<std::size_t>(p)], ak = scales[static_cast<std::size_t>(q)];
        // Strips far enough apart take fewer nodes (apart_rule_nodes), their own compensation.
        switch (apart_rule_nodes(delta, ai, ak, kappa)) {
        case 16: return apart_unequal_alone<16>(delta, ai, ak, kappa);
        case 24: return apart_unequal_alone<24>(delta, ai, ak, kappa);
        case 32: return apart_unequal_alone<32>(delta, ai, ak, kappa);
        case 48: return apart_unequal_alone<48>(delta, ai, ak, kappa);
        case 64: return apart_unequal_alone<64>(delta, ai, ak, kappa);
        case 96: return apart_unequal_alone<96>(delta, ai, ak, kappa);
        default: break;
        }
        const std::size_t here = static_cast<std::size_t>(p) * scales.size() + static_cast<std::size_t>(q);
        const std::size_t there = static_cast<std::size_t>(q) * scales.size() + static_cast<std::size_t>(p);
        if (compensation[here] < 0 && compensation[there] >= 0)
            return apart_unequal(delta, ai, ak, tables.get() + static_cast<std::size_t>(compensation[there]) * table, true);
        if (compensation[here] < 0) {
            compensation[here] = tables_used++;
            compensation_logs(ai, ak, kappa, tables.get() + static_cast<std::size_t>(compensation[here]) * table);
        }
        return apart_unequal(delta, ai, ak, tables.get() + static_cast<std::size_t>(compensation[here]) * table, false);
    };
    for (int i = 0; i < m; ++i)
        for (int k = i; k < m; ++k) {
            const bool same = scale_of[static_cast<std::size_t>(i)] == scale_of[static_cast<std::size_t>(k)];
            const int d = i == k ? self_index[static_cast<std::size_t>(scale_of[static_cast<std::size_t>(i)])]
                                 : index[static_cast<std::size_t>(i * m + k)];
            const ld delta = offsets[static_cast<std::size_t>(d)];
            const ld ai = half(i);
            if (i != k && !taken[static_cast<std::size_t>(d)]) {
                apart[static_cast<std::size_t>(d)] = same ? limit_part(delta / ai, kappa / ai)
                                                    : unequal(delta, scale_of[static_cast<std::size_t>(i)], scale_of[static_cast<std::size_t>(k)]);
                taken[static_cast<std::size_t>(d)] = 1;
            }
            const block& lim = i == k ? selves[static_cast<std::size_t>(scale_of[static_cast<std::size_t>(i)])]
                                      : apart[static_cast<std::size_t>(d)];
            const block& rest = R[static_cast<std::size_t>(d)];
            for (int a = 0; a < functions; ++a)
                for (int b = 0; b < functions; ++b) {
                    if (i == k && (a + b) % 2 == 1) continue;  // sin(0)
                    const ld v = same ? sign(a, b) * (rest[a][b] + gi * lim[a][b])
                                      : sign(a, b) * rest[a][b] + gi * lim[a][b];
                    M[static_cast<std::size_t>((i * functions + a) * n + k * functions + b)] = v;
                    // the transposed entry: offset -delta, functions swapped
                    M[static_cast<std::size_t>((k * functions + b) * n + i * functions + a)] = v;
                }
        }
    // The buffer of the compensation's tables back to a few tables' size after a wide array.
    if (tables_held > 16) {
        tables.reset();
        tables_held = 0;
    }
    if (!cholesky(M, n)) return false;
    c_over_eps0.assign(static_cast<std::size_t>(m * m), 0.0L);
    std::vector<ld> rhs(static_cast<std::size_t>(n));
    for (int k = 0; k < m; ++k) {
        std::fill(rhs.begin(), rhs.end(), 0.0L);
        rhs[static_cast<std::size_t>(k * functions)] = 1.0L;
        cholesky_solve(M, n, rhs);
        for (int i = 0; i < m; ++i)
            c_over_eps0[static_cast<std::size_t>(i * m + k)] = pi * rhs[static_cast<std::size_t>(i * functions)];
    }
    for (int i = 0; i < m; ++i)
        for (int k = i + 1; k < m; ++k) {
            const ld mean = 0.5L * (c_over_eps0[static_cast<std::size_t>(i * m + k)] + c_over_eps0[static_cast<std::size_t>(k * m + i)]);
            c_over_eps0[static_cast<std::size_t>(i * m + k)] = c_over_eps0[static_cast<std::size_t>(k * m + i)] = mean;
        }
    return true;
}

// The solutions kept by the exact bytes of their inputs: a design's band-edge checks and its
// refusal's trials solve the cross-sections of their trials again, a coupled pair is solved
// for its field correction and again as an array, and a second window of a design solves what
// the first did. What the store answers is what the solution computes again, bit for bit. It
// keeps its most recently used 4096 (some 4 MB for arrays of seven strips) and, while a command
// holds the line solutions, up to 32768 of what that command solves (kept_solutions.h).
struct thin_solved {
    bool ok = false;
    std::vector<ld> c;
};

std::mutex thin_lock;

line_solutions::recent_store<std::vector<unsigned char>, thin_solved>& thin_store()
{
    // Held, up to 32768 (a seven-strip array's matrix and key are about a kilobyte: some 40 MB).
    static line_solutions::recent_store<std::vector<unsigned char>, thin_solved> kept(4096, 32768);
    static auto& registered = line_solutions::trimmed_on_release(kept, thin_lock);
    return registered;
}

}  // namespace

bool strip_array_thin(long double er, long double h, bool stripline, bool air,
                      const std::vector<long double>& widths, const std::vector<long double>& gaps,
                      std::vector<long double>& c_over_eps0)
{
    const int m = static_cast<int>(gaps.size()) + 1;
    if (static_cast<int>(widths.size()) != m || !(h > 0.0L) || !(er >= 1.0L) || !std::isfinite(h)) return false;
    for (ld w : widths)
        if (!(w > 0.0L) || !std::isfinite(w)) return false;
    for (ld s : gaps)
        if (!(s > 0.0L) || !std::isfinite(s)) return false;
    // In air the solution reads no permittivity.
    std::vector<unsigned char> key;
    key.reserve(static_cast<std::size_t>(2 * m + 2) * significant_bytes + 1);
    key.push_back(static_cast<unsigned char>((stripline ? 1 : 0) | (air ? 2 : 0)));
    append_exact(key, air ? 1.0L : er);
    append_exact(key, h);
    for (ld w : widths) append_exact(key, w);
    for (ld s : gaps) append_exact(key, s);
    {
        const std::lock_guard<std::mutex> hold(thin_lock);
        if (const thin_solved* found = thin_store().find(key)) {
            if (found->ok) c_over_eps0 = found->c;
            return found->ok;
        }
    }
    thin_solved solved;
    solved.ok = thin_solution(er, h, stripline, air, widths, gaps, solved.c);
    if (!solved.ok) solved.c.clear();
    {
        const std::lock_guard<std::mutex> hold(thin_lock);
        thin_store().put(key, solved);
    }
    if (solved.ok) c_over_eps0 = std::move(solved.c);
    return solved.ok;
}

bool strip_array_solve(const tsub& sub, long double w, const std::vector<long double>& gaps,
                       strip_array_capacitances& out)
{
    return strip_array_solve(sub, std::vector<long double>(gaps.size() + 1, w), gaps, out);
}

bool strip_array_solve(const tsub& sub, const std::vector<long double>& widths, const std::vector<long double>& gaps,
                       strip_array_capacitances& out)
{
    if (sub.tsubtype != 1 && sub.tsubtype != 2) return false;
    const ld t = sub.tsubt, H = sub.tsubh, er = sub.tsuber;
    if (!(t >= 0.0L) || !(H > 0.0L) || (sub.tsubtype == 1 && !(t < H)) || gaps.empty()
        || widths.size() != gaps.size() + 1)
        return false;
    const bool stripline = sub.tsubtype == 1;
    // Each width's thin equivalents, once per distinct width.
    std::vector<ld> wd(widths.size()), wa(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const auto seen = std::find(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(i), widths[i]);
        if (seen != widths.begin() + static_cast<std::ptrdiff_t>(i)) {
            const std::size_t p = static_cast<std::size_t>(seen - widths.begin());
            wd[i] = wd[p], wa[i] = wa[p];
        } else if (!thin_widths(sub, widths[i], wd[i], wa[i])) {
            return false;
        }
    }
    // The stripline's strip plane lies midway between its grounds, tsubh apart.
    const ld h = stripline ? H / 2.0L : H;
    if (t > 0.0L) {
        const std::vector<ld> single_d = wd, single_a = wa;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            wd[i] = widths[i] + edge_increment(single_d[i] - widths[i], t, h, stripline ? 1.0L : er, gaps, i);
            wa[i] = widths[i] + edge_increment(single_a[i] - widths[i], t, h, 1.0L, gaps, i);
        }
    }
    std::vector<ld> c, c0;
    if (!strip_array_thin(er, h, stripline, false, wd, gaps, c)) return false;
    if (!strip_array_thin(er, h, stripline, true, wa, gaps, c0)) return false;
    const int m = static_cast<int>(gaps.size()) + 1;
    out.m = m;
    out.c.assign(static_cast<std::size_t>(m * m), 0.0L);
    out.c0.assign(static_cast<std::size_t>(m * m), 0.0L);
    constexpr ld eps0 = 1.0L / (eta0 * light_speed);
    for (std::size_t i = 0; i < c.size(); ++i) {
        out.c[i] = eps0 * c[i];
        out.c0[i] = eps0 * c0[i];
    }
    if (t > 0.0L)
        for (int i = 0; i + 1 < m; ++i) {
            const ld s = gaps[static_cast<std::size_t>(i)];
            // Across a gap small against the height the walls' field is their own, on top of
            // the screened edges: it adds to each strip's capacitance. Across a gap of a height
            // or more a wall's field runs mostly to the ground below, which the open edge's
            // share of the single strip's increment holds already; the neighbour's wall takes
            // its part of that, coupling the strips without adding to either's self
            // capacitance. The self share eps t/s / (1 + (s/h)^4) passes between the two, nearly
            // whole up to half a height; its fall-off is chosen against the field solution of
            // the metal's cross-section (microstrip: strips 1.4 to 2.7 heights from their
            // neighbours came out up to 0.7 % high in air with the whole plate term, within
            // 0.35 % with this share, the strips beside close gaps as they were). On stripline,
            // which that solution does not cover, the whole term is kept.
            const ld x2 = (s / h) * (s / h);
            const ld self_share = stripline ? 1.0L : 1.0L / (1.0L + x2 * x2);
            for (int air = 0; air < 2; ++air) {
                const ld wall = eps0 * (stripline && !air ? er : 1.0L) * t / s;
                std::vector<ld>& C = air ? out.c0 : out.c;
                C[static_cast<std::size_t>(i * m + i)] += self_share * wall;
                C[static_cast<std::size_t>((i + 1) * m + i + 1)] += self_share * wall;
                C[static_cast<std::size_t>(i * m + i + 1)] -= wall;
                C[static_cast<std::size_t>((i + 1) * m + i)] -= wall;
            }
        }
    return true;
}

bool strip_array_modes_of(const strip_array_capacitances& c, strip_array_modes& out)
{
    const int m = c.m;
    if (m < 1) return false;
    std::vector<ld> r = c.c0;
    if (!cholesky(r, m)) return false;
    for (int i = 0; i < m; ++i)
        for (int k = i + 1; k < m; ++k) r[static_cast<std::size_t>(i * m + k)] = 0.0L;
    // A = R^-1 C R^-T: solve R X = C, then R A^T = X^T.
    const auto lower_solve = [&](std::vector<ld>& b) {  // columns of b, in place: R^-1 b
        for (int col = 0; col < m; ++col)
            for (int i = 0; i < m; ++i) {
                ld v = b[static_cast<std::size_t>(i * m + col)];
                for (int p = 0; p < i; ++p) v -= r[static_cast<std::size_t>(i * m + p)] * b[static_cast<std::size_t>(p * m + col)];
                b[static_cast<std::size_t>(i * m + col)] = v / r[static_cast<std::size_t>(i * m + i)];
            }
    };
    std::vector<ld> x = c.c;
    lower_solve(x);
    std::vector<ld> xt(static_cast<std::size_t>(m * m));
    for (int i = 0; i < m; ++i)
        for (int k = 0; k < m; ++k) xt[static_cast<std::size_t>(i * m + k)] = x[static_cast<std::size_t>(k * m + i)];
    lower_solve(xt);
    for (int i = 0; i < m; ++i)
        for (int k = i + 1; k < m; ++k) {
            const ld mean = 0.5L * (xt[static_cast<std::size_t>(i * m + k)] + xt[static_cast<std::size_t>(k * m + i)]);
            xt[static_cast<std::size_t>(i * m + k)] = xt[static_cast<std::size_t>(k * m + i)] = mean;
        }
    std::vector<ld> e, q;
    jacobi(xt, m, e, q);
    out.m = m;
    out.e = e;
    out.u.assign(static_cast<std::size_t>(m * m), 0.0L);
    for (int i = 0; i < m; ++i)
        for (int k = 0; k < m; ++k) {
            ld v = 0.0L;
            for (int p = 0; p <= i; ++p) v += r[static_cast<std::size_t>(i * m + p)] * q[static_cast<std::size_t>(p * m + k)];
            out.u[static_cast<std::size_t>(i * m + k)] = v;
        }
    for (ld v : out.e)
        if (!(v > 0.0L) || !std::isfinite(v)) return false;
    return true;
}

void strip_array_admittances(const strip_array_modes& modes, const std::vector<long double>& e_at,
                             long double length, long double w, std::vector<complexl>& y11,
                             std::vector<complexl>& y12)
{
    const int m = modes.m;
    std::vector<ld> dc(static_cast<std::size_t>(m)), ds(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k) {
        const ld theta = w * length * std::sqrt(e_at[static_cast<std::size_t>(k)]) / light_speed;
        const ld y = light_speed * std::sqrt(modes.e[static_cast<std::size_t>(k)]);
        dc[static_cast<std::size_t>(k)] = -y * std::cos(theta) / std::sin(theta);
        ds[static_cast<std::size_t>(k)] = y / std::sin(theta);
    }
    y11.assign(static_cast<std::size_t>(m * m), complexl());
    y12.assign(static_cast<std::size_t>(m * m), complexl());
    for (int i = 0; i < m; ++i)
        for (int k = i; k < m; ++k) {
            ld a = 0.0L, b = 0.0L;
            for (int p = 0; p < m; ++p) {
                const ld uu = modes.u[static_cast<std::size_t>(i * m + p)] * modes.u[static_cast<std::size_t>(k * m + p)];
                a += uu * dc[static_cast<std::size_t>(p)];
                b += uu * ds[static_cast<std::size_t>(p)];
            }
            y11[static_cast<std::size_t>(i * m + k)] = y11[static_cast<std::size_t>(k * m + i)] = complexl(0.0L, a);
            y12[static_cast<std::size_t>(i * m + k)] = y12[static_cast<std::size_t>(k * m + i)] = complexl(0.0L, b);
        }
}
