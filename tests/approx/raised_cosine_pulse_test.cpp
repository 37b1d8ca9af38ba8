// The time response of the raised-cosine prototypes against the ideal raised-cosine pulse.
//
// The ideal pulse of the raised-cosine spectrum with its half-amplitude point at 1 rad/s has its
// zero crossings at the symbol instants k pi (k != 0), so its intersymbol interference is 0. The
// realised prototype's is not: its samples at the symbol instants around its peak are the error
// e(t) = h(t) - p(t - t_peak) there. Poisson's summation formula and Parseval's theorem bound
// the sum of their squares by the error spectrum E(w) = G(jw) - T(w) e^(-jw t_peak):
//
//     sum_k e(t0 + k pi)^2 <= 1/(2 pi^2) * integral over -1..1 of (sum_m |E(v + 2m)|)^2 dv.
//
// The impulse response is computed from the prototype's sections (the table's poles, and each
// zero with its mirrored pole as an all-pass section) as a state-space cascade, advanced by the
// exact matrix exponential of one sample interval. Some table entries hold real poles that agree
// to 6 or 7 digits: the partial fractions of the whole function cancel residues of 1e12 and
// more, and the roots of its order-30 denominator cannot be separated from their all-pass zeros
// in extended precision, so neither path gives a usable response. The cascade needs neither.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "approx/intersymbol.h"
#include "approx/main_window_controls.h"
#include "approx/raised_cosine.h"
#include "design/design_state.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/roots.h"
#include "platform/controls.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace raised_cosine_pulse_test_file {

namespace {

using cld = std::complex<long double>;
constexpr long double eps = std::numeric_limits<long double>::epsilon();
const long double pi_l = std::acos(-1.0L);

// One real section (n2 s^2 + n1 s + n0) / (s^2 + d1 s + d0), or of first order when
// second is false: (n1 s + n0) / (s + d0).
struct section {
    bool second;
    long double n2, n1, n0, d1, d0;

    cld at(cld s) const
    {
        if (!second) return (n1 * s + n0) / (s + d0);
        return ((n2 * s + n1) * s + n0) / ((s + d1) * s + d0);
    }
};

// The sections of the assembled prototype: each table pole (pair) with unit gain at s = 0, each
// zero (pair) with its mirrored pole (pair) as an all-pass of gain +1 at s = 0.
std::vector<section> sections_of(const rootl& poles, const rootl& zeros)
{
    std::vector<section> out;
    for (int i = 1; i <= poles.or; ++i) {
        const long double a = poles.root[i].re;
        const long double b = poles.root[i].im;
        if (b == 0)
            out.push_back({false, 0, 0, -a, 0, -a});
        else
            out.push_back({true, 0, 0, a * a + b * b, -2 * a, a * a + b * b});
    }
    for (int i = 1; i <= zeros.or; ++i) {
        const long double a = zeros.root[i].re;
        const long double b = zeros.root[i].im;
        if (b == 0)
            out.push_back({false, 0, -1, a, 0, a});
        else
            out.push_back({true, 1, -2 * a, a * a + b * b, 2 * a, a * a + b * b});
    }
    return out;
}

cld cascade_at(const std::vector<section>& c, cld s)
{
    cld v = 1;
    for (const section& x : c) v *= x.at(s);
    return v;
}

// |G(jw)| of the cascade in real arithmetic: the products of the sections' squared numerator
// and denominator magnitudes, one quotient and one root. The bound below takes it at tens of
// thousands of frequencies per entry, outside the band where the ideal spectrum is not zero.
long double cascade_magnitude(const std::vector<section>& c, long double w)
{
    long double num = 1, den = 1;
    for (const section& x : c) {
        const long double nr = x.second ? x.n0 - x.n2 * w * w : x.n0;
        const long double ni = x.n1 * w;
        const long double dr = x.second ? x.d0 - w * w : x.d0;
        const long double di = x.second ? x.d1 * w : w;
        num *= nr * nr + ni * ni;
        den *= dr * dr + di * di;
    }
    return std::sqrt(num / den);
}

// A dense square matrix.
struct matrix {
    int n = 0;
    std::vector<long double> a;
    explicit matrix(int size) : n(size), a(static_cast<std::size_t>(size * size), 0.0L) {}
    long double& operator()(int i, int j) { return a[static_cast<std::size_t>(i * n + j)]; }
    long double operator()(int i, int j) const { return a[static_cast<std::size_t>(i * n + j)]; }
};

// The two products run over the rows through plain pointers: a response takes thousands of
// them, and in the unoptimised sanitizer build an indexing call per element was most of the
// test's time. The sums are formed in the same order as element by element.
matrix product(const matrix& x, const matrix& y)
{
    const std::size_t n = static_cast<std::size_t>(x.n);
    matrix r(x.n);
    for (std::size_t i = 0; i < n; ++i) {
        long double* out = r.a.data() + i * n;
        for (std::size_t k = 0; k < n; ++k) {
            const long double v = x.a[i * n + k];
            if (v == 0) continue;
            const long double* in = y.a.data() + k * n;
            for (std::size_t j = 0; j < n; ++j) out[j] += v * in[j];
        }
    }
    return r;
}

// For each row of m, one past its last non-zero element. The cascade's state matrix is lower
// block triangular (a section is driven only by the sections before it), and so is its
// exponential: a row's products with the exact zeros after its block add nothing to the sum.
std::vector<std::size_t> row_ends(const matrix& m)
{
    const std::size_t n = static_cast<std::size_t>(m.n);
    std::vector<std::size_t> ends(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = n; j > 0; --j)
            if (m.a[i * n + j - 1] != 0) {
                ends[i] = j;
                break;
            }
    return ends;
}

// m x; with ends (row_ends of m), each row's sum stops at its end: the same sums.
std::vector<long double> times_vector(const matrix& m, const std::vector<long double>& x,
                                      const std::vector<std::size_t>* ends = nullptr)
{
    const std::size_t n = static_cast<std::size_t>(m.n);
    std::vector<long double> r(x.size(), 0.0L);
    const long double* in = x.data();
    for (std::size_t i = 0; i < n; ++i) {
        const long double* row = m.a.data() + i * n;
        const std::size_t end = ends != nullptr ? (*ends)[i] : n;
        long double sum = r[i];
        for (std::size_t j = 0; j < end; ++j) sum += row[j] * in[j];
        r[i] = sum;
    }
    return r;
}

// exp(A t) by its Taylor series after scaling to a norm below 1/2, then squaring back.
matrix exponential(const matrix& A, long double t)
{
    long double norm = 0;
    for (int i = 0; i < A.n; ++i) {
        long double row = 0;
        for (int j = 0; j < A.n; ++j) row += std::fabs(A(i, j) * t);
        norm = std::max(norm, row);
    }
    int squarings = 0;
    while (norm > 0.5L) {
        norm /= 2;
        ++squarings;
    }
    const long double h = std::ldexp(t, -squarings);
    matrix X(A.n);
    for (std::size_t k = 0; k < X.a.size(); ++k) X.a[k] = A.a[k] * h;
    matrix E(A.n);
    matrix term(A.n);
    for (int i = 0; i < A.n; ++i) E(i, i) = term(i, i) = 1;
    for (int k = 1; k <= 40; ++k) {
        term = product(term, X);
        long double biggest = 0;
        for (long double& v : term.a) {
            v /= k;
            biggest = std::max(biggest, std::fabs(v));
        }
        for (std::size_t i = 0; i < E.a.size(); ++i) E.a[i] += term.a[i];
        if (biggest < eps * eps) break;
    }
    for (int i = 0; i < squarings; ++i) E = product(E, E);
    return E;
}

// The cascade as x' = A x + B u, y = C x (every cascade here is strictly proper: it holds at
// least one all-pole section, so the direct term is 0).
struct state_space {
    matrix A{0};
    std::vector<long double> B, C;
    long double D = 0;
};

state_space cascade_state_space(const std::vector<section>& chain)
{
    int n = 0;
    for (const section& s : chain) n += s.second ? 2 : 1;
    state_space ss;
    ss.A = matrix(n);
    ss.B.assign(static_cast<std::size_t>(n), 0.0L);
    ss.C.assign(static_cast<std::size_t>(n), 0.0L);
    // The input of each section is the output of the one before: y_prev = C x + D u.
    std::vector<long double> in_c(static_cast<std::size_t>(n), 0.0L);  // input as C_in x
    long double in_d = 1;                                              // plus in_d u
    int at = 0;
    for (const section& s : chain) {
        const int m = s.second ? 2 : 1;
        // The section's own (a, b, c, d) in controllable form.
        long double a[2][2] = {{0, 0}, {0, 0}};
        long double b[2] = {0, 0};
        long double c[2] = {0, 0};
        long double d = 0;
        if (s.second) {
            a[0][1] = 1;
            a[1][0] = -s.d0;
            a[1][1] = -s.d1;
            b[1] = 1;
            d = s.n2;
            c[0] = s.n0 - s.n2 * s.d0;
            c[1] = s.n1 - s.n2 * s.d1;
        } else {
            a[0][0] = -s.d0;
            b[0] = 1;
            d = s.n1;
            c[0] = s.n0 - s.n1 * s.d0;
        }
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < m; ++j) ss.A(at + i, at + j) = a[i][j];
            // x_i' += b_i (in_c x + in_d u)
            for (int j = 0; j < n; ++j) ss.A(at + i, j) += b[i] * in_c[static_cast<std::size_t>(j)];
            ss.B[static_cast<std::size_t>(at + i)] = b[i] * in_d;
        }
        // The output: c x_sec + d (in_c x + in_d u).
        std::vector<long double> out_c(static_cast<std::size_t>(n), 0.0L);
        for (int j = 0; j < n; ++j)
            out_c[static_cast<std::size_t>(j)] = d * in_c[static_cast<std::size_t>(j)];
        for (int i = 0; i < m; ++i) out_c[static_cast<std::size_t>(at + i)] += c[i];
        in_c = out_c;
        in_d *= d;
        at += m;
    }
    ss.C = in_c;
    ss.D = in_d;
    return ss;
}

long double dot(const std::vector<long double>& x, const std::vector<long double>& y)
{
    long double s = 0;
    const long double* a = x.data();
    const long double* b = y.data();
    for (std::size_t i = 0; i < x.size(); ++i) s += a[i] * b[i];
    return s;
}

// h(k T), k = 0..count - 1 (the direct term, an impulse at 0, is not part of it).
std::vector<long double> impulse_samples(const state_space& ss, long double T, int count)
{
    const matrix E = exponential(ss.A, T);
    const std::vector<std::size_t> ends = row_ends(E);
    std::vector<long double> x = ss.B;
    std::vector<long double> h;
    h.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        h.push_back(dot(ss.C, x));
        x = times_vector(E, x, &ends);
    }
    return h;
}

// The interference measure's rules on the samples h(kT), T = 0.01, k = 0..5141: the peak is the
// first largest sample, the symbol step 314 samples; the squares of the samples a non-zero whole
// number of steps from the peak, from sample 1 on, both sides of the peak.
constexpr long double sample_T = 0.01L;
constexpr int last_sample = 5141;
constexpr int symbol_step = 314;

struct measured {
    int peak = 0;
    long double isi = 0;
};

measured interference(const std::vector<long double>& y)
{
    measured m;
    long double best = 0;
    for (int i = 0; i <= last_sample; ++i)
        if (y[static_cast<std::size_t>(i)] > best) {
            best = y[static_cast<std::size_t>(i)];
            m.peak = i;
        }
    for (int j = 1; j <= last_sample; ++j)
        if (j != m.peak && (j - m.peak) % symbol_step == 0)
            m.isi += y[static_cast<std::size_t>(j)] * y[static_cast<std::size_t>(j)];
    return m;
}

// ---- The method against closed forms -----------------------------------------------------------

// A damped second-order section: h(t) = w0 / sqrt(1 - z^2) e^(-z w0 t) sin(w0 sqrt(1 - z^2) t).
// A first-order all-pass times a real pole: (1 - s) / ((1 + s)(s + 2)) has the residues
// h(t) = 2 e^(-t) - 3 e^(-2t).
TEST(cascade_response, matches_closed_forms)
{
    const long double w0 = 1.7L;
    const long double z = 0.3L;
    const std::vector<section> second = {{true, 0, 0, w0 * w0, 2 * z * w0, w0 * w0}};
    const std::vector<long double> h = impulse_samples(cascade_state_space(second), sample_T, 3000);
    const long double wd = w0 * std::sqrt(1 - z * z);
    long double worst = 0;
    for (int k = 0; k < 3000; ++k) {
        const long double t = k * sample_T;
        const long double want = w0 * w0 / wd * std::exp(-z * w0 * t) * std::sin(wd * t);
        worst = std::max(worst, std::fabs(h[static_cast<std::size_t>(k)] - want));
    }
    EXPECT_LT(worst, 3000 * 64 * eps);

    const std::vector<section> mixed = {{false, 0, -1, 1, 0, 1}, {false, 0, 0, 1, 0, 2}};
    const std::vector<long double> g = impulse_samples(cascade_state_space(mixed), sample_T, 3000);
    worst = 0;
    for (int k = 0; k < 3000; ++k) {
        const long double t = k * sample_T;
        worst = std::max(worst, std::fabs(g[static_cast<std::size_t>(k)] -
                                          (2 * std::exp(-t) - 3 * std::exp(-2 * t))));
    }
    EXPECT_LT(worst, 3000 * 64 * eps);
}

// Three real poles that agree to 6 digits, as some table entries hold them: the response is that
// of the triple pole, p^3 t^2 e^(-p t) / 2, to within the spread of the poles (the partial
// fractions of this function cancel residues of about 1e13).
TEST(cascade_response, is_sound_at_nearly_equal_poles)
{
    const long double p1 = 0.716579269129L, p2 = 0.71657992459L, p3 = 0.71657967986L;
    const std::vector<section> c = {{false, 0, 0, p1, 0, p1}, {false, 0, 0, p2, 0, p2},
                                    {false, 0, 0, p3, 0, p3}};
    const std::vector<long double> h = impulse_samples(cascade_state_space(c), sample_T, 5000);
    const long double p = (p1 + p2 + p3) / 3;
    long double worst = 0;
    long double peak = 0;
    for (int k = 0; k < 5000; ++k) {
        const long double t = k * sample_T;
        const long double want = p * p * p * t * t * std::exp(-p * t) / 2;
        peak = std::max(peak, want);
        worst = std::max(worst, std::fabs(h[static_cast<std::size_t>(k)] - want));
    }
    EXPECT_LT(worst / peak, 1e-5L);
}

// ---- The prototypes against the ideal pulse ----------------------------------------------------

struct pulse_case {
    bool root;
    int alpha_index;
    int order;
};

void PrintTo(const pulse_case& c, std::ostream* os)
{
    *os << (c.root ? "root" : "plain") << "_a" << rc_alpha_percent[c.alpha_index] << "_n"
        << c.order;
}

long double raised_cosine_spectrum(long double alpha, long double w)
{
    w = std::fabs(w);
    if (w <= 1 - alpha) return 1;
    if (w >= 1 + alpha) return 0;
    return 0.5L * (1 + std::cos(pi_l * (w - 1 + alpha) / (2 * alpha)));
}

// x^-n by repeated squaring: within a dozen roundings (some 1e-18) of the exact power, against
// the bound's 1e-6 slack (powl took a fifth of the test's time here).
long double inverse_power(long double x, int n)
{
    long double r = 1, b = x;
    for (int e = n; e > 0; e >>= 1) {
        if (e & 1) r *= b;
        b *= b;
    }
    return 1 / r;
}

// The Poisson bound on the squared samples of the error at the symbol instants around t_peak.
long double poisson_bound(const std::vector<section>& chain, long double alpha, long double t_peak,
                          int n)
{
    auto error_at = [&](long double w) {
        if (std::fabs(w) >= 1 + alpha) return cascade_magnitude(chain, w);  // the ideal is 0 there
        const cld g = cascade_at(chain, cld(0, w));
        const cld ideal = raised_cosine_spectrum(alpha, w) * std::exp(cld(0, -w * t_peak));
        return std::abs(g - ideal);
    };
    constexpr int M = 100;
    constexpr int steps = 200;
    // Beyond |w| = 2M + 1 the ideal spectrum is 0 and |G| falls as |w|^-n: the rest of the sum
    // over m is at most |G(j 2M)| (2M)^n times sum over |m| > M of (2|m| - 1)^-n.
    const long double tail_level =
        std::abs(cascade_at(chain, cld(0, 2 * M))) * std::pow(2.0L * M, n);
    long double tail = 0;
    for (int m = M + 1; m <= 100 * M; ++m) tail += 2 * tail_level * inverse_power(2.0L * m - 1, n);
    long double integral = 0;
    for (int i = 0; i <= steps; ++i) {
        const long double v = -1 + 2.0L * i / steps;
        long double sum = tail;
        for (int m = -M; m <= M; ++m) sum += error_at(v + 2 * m);
        const long double weight = (i == 0 || i == steps) ? 0.5L : 1.0L;
        integral += weight * sum * sum * (2.0L / steps);
    }
    return integral / (2 * pi_l * pi_l);
}

class pulse : public ::testing::TestWithParam<pulse_case> {
protected:
    void SetUp() override
    {
        saved_ = main_controls;
        saved_order_ = norder;
        form_ = std::make_unique<TForm>(nullptr);
        root_ = new TCheckBox(form_.get());
        alpha_ = new TRadioGroup(form_.get());
        for (int p : rc_alpha_percent) alpha_->Items()->Add(std::to_string(p));
        main_controls.RootRaise = root_;
        main_controls.CosAlpha = alpha_;
        main_controls.DataTrans = main_controls.DataTrans2 = main_controls.DataTrans3 = nullptr;
    }
    void TearDown() override
    {
        main_controls = saved_;
        norder = saved_order_;
    }
    std::unique_ptr<TForm> form_;
    TCheckBox* root_ = nullptr;
    TRadioGroup* alpha_ = nullptr;
    main_window_controls saved_{};
    int saved_order_ = 0;
};

// For every entry: the sections are the realised prototype (the generator's G(s) agrees with
// their product on the axis); the response is finite and its peak lies where the prototype's
// delay puts it; the interference measure on the response is bounded by the error of its
// spectrum against the ideal pulse (Poisson), and the program's own measure, run on the same
// sections, agrees with it. The root raised cosine is taken twice (transmitter and receiver),
// whose product is the raised-cosine spectrum.
TEST_P(pulse, stays_within_the_ideal_pulses_interference_bound)
{
    const pulse_case c = GetParam();
    auto poles = std::make_unique<rootl>();
    auto zeros = std::make_unique<rootl>();
    poles->clear();
    zeros->clear();
    ASSERT_TRUE(c.root ? root_raised_cosine_table_entry(c.alpha_index, c.order, *poles, *zeros)
                       : raised_cosine_table_entry(c.alpha_index, c.order, *poles, *zeros));
    std::vector<section> chain = sections_of(*poles, *zeros);

    // The realised prototype.
    norder = c.order;
    root_->SetChecked(c.root);
    alpha_->SetItemIndex(c.alpha_index);
    raised_cosine_prototype();
    ASSERT_EQ(gsproto_cir.val, 1);
    for (long double w : {0.0L, 0.4L, 0.9L, 1.0L, 1.3L, 2.0L, 5.0L}) {
        const complexl g = gsproto.evaluate(complexl(0, w));
        const cld want = cascade_at(chain, cld(0, w));
        EXPECT_LE(std::abs(cld(g.re, g.im) - want), 1e-9L * std::max(std::abs(want), 1e-3L))
            << "w = " << static_cast<double>(w);
    }

    if (c.root) {
        const std::vector<section> once = chain;
        chain.insert(chain.end(), once.begin(), once.end());
    }
    const int n = c.root ? 2 * c.order : c.order;
    const std::vector<long double> y =
        impulse_samples(cascade_state_space(chain), sample_T, last_sample + 1);
    for (long double v : y) ASSERT_TRUE(std::isfinite(v));
    const measured m = interference(y);
    const long double peak_value = y[static_cast<std::size_t>(m.peak)];
    ASSERT_GT(peak_value, 0);
    const long double t_peak = m.peak * sample_T;

    // The same rule at the exact symbol instants t_peak + k pi (the sample grid's 314 steps are
    // 3.14 s, not pi): the bound holds for these.
    const state_space ss = cascade_state_space(chain);
    const long double t0 = std::fmod(t_peak, pi_l);
    const matrix step = exponential(ss.A, pi_l);
    std::vector<long double> x = times_vector(exponential(ss.A, t0), ss.B);
    long double isi_exact = 0;
    for (long double t = t0; t <= last_sample * sample_T; t += pi_l) {
        if (std::fabs(t - t_peak) > 1.0L) isi_exact += dot(ss.C, x) * dot(ss.C, x);
        x = times_vector(step, x);
    }

    if (n >= 2) {
        const long double bound = poisson_bound(chain, rc_alpha_percent[c.alpha_index] / 100.0L,
                                                t_peak, n);
        EXPECT_LE(isi_exact, bound * (1 + 1e-6L))
            << "relative ISI " << static_cast<double>(isi_exact / (peak_value * peak_value));
    }

    // The program's measure on the sections themselves (no root finding) agrees with the one
    // on the exact response: its per-section impulse-invariant cascade is a rectangle-rule
    // convolution, good to about T times the response's slope at each symbol instant.
    if (!c.root) {
        auto sectioned = std::make_unique<polyml>();
        sectioned->clear();
        sectioned->npol = static_cast<int>(chain.size());
        sectioned->k = 1;
        sectioned->sumvsprod = 0;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            polys2l& s = sectioned->section[i + 1];
            const section& x2 = chain[i];
            s.num = polysl();
            s.den = polysl();
            if (x2.second) {
                s.num.or = x2.n2 != 0 ? 2 : 0;
                s.num.co[0] = x2.n0;
                s.num.co[1] = x2.n1;
                s.num.co[2] = x2.n2;
                s.den.or = 2;
                s.den.co[0] = x2.d0;
                s.den.co[1] = x2.d1;
                s.den.co[2] = 1;
            } else {
                s.num.or = x2.n1 != 0 ? 1 : 0;
                s.num.co[0] = x2.n0;
                s.num.co[1] = x2.n1;
                s.den.or = 1;
                s.den.co[0] = x2.d0;
                s.den.co[1] = 1;
            }
            s.val = 1;
        }
        const long double program = intersymbol_interference(*sectioned, 1);
        ASSERT_TRUE(std::isfinite(program));
        // In the l2 norm over the (at most 17) symbol instants the two measures differ by at
        // most sqrt(17) times the largest sample error, which is of the order of T times the
        // peak; over all 200 entries the factor stays below 1.7.
        const long double gap = std::fabs(std::sqrt(program) - std::sqrt(m.isi));
        EXPECT_LE(gap, 2 * std::sqrt(17.0L) * sample_T * peak_value)
            << static_cast<double>(program) << " against " << static_cast<double>(m.isi);
    }
}

std::vector<pulse_case> every_pulse()
{
    std::vector<pulse_case> v;
    for (bool root : {false, true})
        for (int a = 0; a < 10; ++a)
            for (int n = 1; n <= 20; ++n) v.push_back({root, a, n});
    return v;
}

INSTANTIATE_TEST_SUITE_P(all, pulse, ::testing::ValuesIn(every_pulse()),
                         [](const ::testing::TestParamInfo<pulse_case>& info) {
                             std::ostringstream s;
                             PrintTo(info.param, &s);
                             return s.str();
                         });

}  // namespace

}  // namespace raised_cosine_pulse_test_file
