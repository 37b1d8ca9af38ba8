#pragma once
// Filter ladders for the transform tests, built from prototype element values in closed form
// (Butterworth and Chebyshev g-values), with their band-pass and band-stop forms and lossy
// variants, and the response measures the invariance tests compare: |S21| between the
// ladder's own terminations and the input impedance, both from the ladder analysis.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "numeric/complexl.h"

namespace synth_test {

inline constexpr long double eps = std::numeric_limits<long double>::epsilon();
inline constexpr long double pi = 3.14159265358979323846264338327950288L;

// Butterworth prototype g1..gn (g0 = g(n+1) = 1).
inline std::vector<long double> butterworth_g(int n)
{
    std::vector<long double> g(n + 2, 1.0L);
    for (int k = 1; k <= n; ++k)
        g[k] = 2.0L * std::sin((2 * k - 1) * pi / (2 * n));
    return g;
}

// Chebyshev prototype g1..g(n+1) for a pass-band ripple of `ripple_db`.
inline std::vector<long double> chebyshev_g(int n, long double ripple_db)
{
    std::vector<long double> g(n + 2, 1.0L);
    const long double beta = std::log(1.0L / std::tanh(ripple_db / (40.0L / std::log(10.0L))));
    const long double gamma = std::sinh(beta / (2 * n));
    std::vector<long double> a(n + 1), b(n + 1);
    for (int k = 1; k <= n; ++k) {
        a[k] = std::sin((2 * k - 1) * pi / (2 * n));
        const long double s = std::sin(k * pi / n);
        b[k] = gamma * gamma + s * s;
    }
    g[1] = 2.0L * a[1] / gamma;
    for (int k = 2; k <= n; ++k)
        g[k] = 4.0L * a[k - 1] * a[k] / (b[k - 1] * g[k - 1]);
    const long double c = 1.0L / std::tanh(beta / 4.0L);
    g[n + 1] = n % 2 == 1 ? 1.0L : c * c;
    return g;
}

enum class form { lowpass, bandpass_pairs, bandstop_tanks };

struct fixture {
    std::string name;
    std::vector<long double> g;  // g[1..n], g[n+1] the load
    form shape = form::lowpass;
    long double q = 0;            // element quality factor; 0 lossless
    bool series_first = false;    // the first element is a series inductor
    long double ripple_db = 0;    // Chebyshev pass-band ripple
};

inline constexpr long double R0 = 50.0L;
inline constexpr long double wc = 1e6L;   // cut-off (low-pass) or centre (band forms)
inline constexpr long double bw = 0.3L;   // relative bandwidth of the band forms

inline void put(circuit& c, int& i, std::uint8_t kind, std::uint8_t ori, long double v,
                long double q)
{
    ++i;
    c.typ[i] = kind;
    c.ori[i] = ori;
    c.siz[i] = v;
    c.sizq[i] = q;
}

inline void put_tank(circuit& c, int& i, std::uint8_t ori, long double L, long double C,
                     long double q)
{
    ++i;
    c.typ[i] = circuit::compound;
    c.ori[i] = ori;
    c.tl[i] = L;
    c.tc[i] = C;
    c.tlq[i] = q;
    c.tcq[i] = q;
}

// The ladder of a fixture: source R0, load R0 * g(n+1), elements from the source end.
inline circuit build(const fixture& f)
{
    circuit c;
    const int n = static_cast<int>(f.g.size()) - 2;
    c.rg = R0;
    // g(n+1) is the load resistance after a shunt capacitor and the load conductance after
    // a series inductor.
    const bool last_series = (n % 2 == 0) != f.series_first;
    c.rl = last_series ? R0 / f.g[n + 1] : R0 * f.g[n + 1];
    c.src = 'V';
    c.nores = f.q == 0 ? 1 : 0;
    c.param.cutfr = static_cast<double>(wc);
    c.param.prg = static_cast<double>(R0);
    c.param.prl = static_cast<double>(c.rl);
    int i = 0;
    for (int k = 1; k <= n; ++k) {
        const bool series = (k % 2 == 0) != f.series_first;
        const std::uint8_t o = series ? circuit::series : circuit::shunt;
        // Prototype values at the cut-off: a series inductor g R0 / wc, a shunt capacitor
        // g / (R0 wc).
        const long double L = f.g[k] * R0 / wc;
        const long double C = f.g[k] / (R0 * wc);
        switch (f.shape) {
        case form::lowpass:
            if (series)
                put(c, i, circuit::inductor, o, L, f.q);
            else
                put(c, i, circuit::capacitor, o, C, f.q);
            break;
        case form::bandpass_pairs:
            // Series arms: series L and C; shunt arms: L and C in parallel.
            if (series) {
                put(c, i, circuit::inductor, o, L / bw, f.q);
                put(c, i, circuit::capacitor, o, bw / (L * wc * wc), f.q);
            } else {
                put(c, i, circuit::capacitor, o, C / bw, f.q);
                put(c, i, circuit::inductor, o, bw / (C * wc * wc), f.q);
            }
            break;
        case form::bandstop_tanks:
            // Series arms: parallel tanks; shunt arms: series resonators.
            if (series)
                put_tank(c, i, o, L * bw, 1.0L / (L * bw * wc * wc), f.q);
            else
                put_tank(c, i, o, 1.0L / (C * bw * wc * wc), C * bw, f.q);
            break;
        }
    }
    c.nele = i;
    c.regroup_elements();
    return c;
}

// |S21| of the ladder between its own terminations.
inline long double s21(const circuit& c, long double w)
{
    const complexl t = c.transfer_at(w);
    return 2.0L * std::sqrt(c.rg / c.rl) * abs(t);
}

inline std::vector<long double> sample_frequencies()
{
    return {0.31L * wc, 0.77L * wc, 0.93L * wc, wc, 1.08L * wc, 1.3L * wc, 3.1L * wc};
}

inline std::vector<fixture> standard_fixtures()
{
    return {
        {"Butterworth3", butterworth_g(3)},
        {"Butterworth5", butterworth_g(5)},
        {"Butterworth4SeriesFirst", butterworth_g(4), form::lowpass, 0, true},
        {"Chebyshev5Ripple05", chebyshev_g(5, 0.5L), form::lowpass, 0, false, 0.5L},
        {"Chebyshev4Ripple1", chebyshev_g(4, 1.0L), form::lowpass, 0, false, 1.0L},
        {"Chebyshev3Lossy", chebyshev_g(3, 0.1L), form::lowpass, 80, false, 0.1L},
        {"Butterworth3BandPass", butterworth_g(3), form::bandpass_pairs},
        {"Chebyshev3BandPassLossy", chebyshev_g(3, 0.5L), form::bandpass_pairs, 150, false,
         0.5L},
        {"Chebyshev4BandPass", chebyshev_g(4, 0.25L), form::bandpass_pairs, 0, false, 0.25L},
        {"Butterworth4BandStop", butterworth_g(4), form::bandstop_tanks},
        {"Chebyshev5BandStopLossy", chebyshev_g(5, 0.2L), form::bandstop_tanks, 60, false,
         0.2L},
    };
}

inline std::string fixture_name(const ::testing::TestParamInfo<fixture>& info)
{
    return info.param.name;
}

// |S21| of two ladders agrees at every sample frequency within k units of rounding.
inline void expect_same_s21(const circuit& before, const circuit& after, long double k)
{
    for (long double w : sample_frequencies()) {
        SCOPED_TRACE(static_cast<double>(w / wc));
        const long double a = s21(before, w);
        const long double b = s21(after, w);
        EXPECT_NEAR(b, a, k * eps * std::max(a, 1e-3L)) << "|S21| " << a << " became " << b;
    }
}

// Zin of a transformed ladder against the value the transform's rule predicts. An impedance
// near zero (a series resonance at the port) is the difference of terms of the ladder's own
// impedance level, so the bound is relative to that level as well as to the value.
inline void expect_impedance(complexl got, complexl want, long double level, long double k)
{
    const long double tol = k * eps * (abs(want) + level);
    EXPECT_NEAR(got.re, want.re, tol);
    EXPECT_NEAR(got.im, want.im, tol);
}

inline void PrintTo(const fixture& f, std::ostream* os)
{
    *os << f.name;
}

}  // namespace synth_test
