// The quarter-wave stub band stop: three stubs against the Kuroda transformation of the
// prototype (tools/gen_stub_band_stop_table.py), longer chains against the closed-form
// Chebyshev and Butterworth attenuation under Richards' mapping, and the equiripple chain whose
// lines share the selectivity against scipy's design of it (tools/stub_band_stop_optimum.py).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "circuit/lines/stub_band_stop.h"

namespace {

struct stub_band_stop_row {
    long double ripple, w, g[3], stub[3], line[2];
};
#include "stub_band_stop_table.inc"

constexpr long double half_pi = 1.5707963267948966192L;

std::vector<long double> butterworth(int n)
{
    std::vector<long double> g;
    for (int k = 1; k <= n; ++k) g.push_back(2.0L * std::sin((2 * k - 1) * 3.14159265358979323846L / (2 * n)));
    return g;
}

std::vector<long double> chebyshev(int n, long double ripple)
{
    const long double beta = std::log(1.0L / std::tanh(ripple * std::log(10.0L) / 40.0L)), gamma = std::sinh(beta / (2 * n));
    std::vector<long double> a, b, g;
    for (int k = 1; k <= n; ++k) {
        a.push_back(std::sin((2 * k - 1) * 3.14159265358979323846L / (2 * n)));
        b.push_back(gamma * gamma + std::pow(std::sin(k * 3.14159265358979323846L / n), 2));
    }
    g.push_back(2.0L * a[0] / gamma);
    for (int k = 2; k <= n; ++k) g.push_back(4.0L * a[k - 2] * a[k - 1] / (b[k - 2] * g.back()));
    return g;
}

std::vector<prototype_element> ladder(const std::vector<long double>& g, bool shunt_first)
{
    std::vector<prototype_element> p;
    for (std::size_t k = 0; k < g.size(); ++k) p.push_back({g[k], (k % 2 == 0) == shunt_first});
    return p;
}

long double closed_form_db(long double ripple, int n, long double x)
{
    x = std::fabs(x);
    if (ripple == 0.0L) return 10.0L * std::log10(1.0L + std::pow(x, 2 * n));
    const long double e2 = std::pow(10.0L, ripple / 10.0L) - 1.0L;
    const long double t = x <= 1.0L ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
    return 10.0L * std::log10(1.0L + e2 * t * t);
}

// Three stubs: the design is Kuroda's, from the series-first prototype and from its dual.
TEST(StubBandStop, ThreeStubsAreTheKurodaTransformOfThePrototype)
{
    int rows = 0;
    for (const stub_band_stop_row& r : stub_band_stop_rows) {
        SCOPED_TRACE(testing::Message() << "ripple " << static_cast<double>(r.ripple) << " w " << static_cast<double>(r.w));
        const std::vector<long double> g(r.g, r.g + 3);
        const long double edge = r.ripple == 0.0L ? 10.0L * std::log10(2.0L) : r.ripple;
        for (bool shunt_first : {false, true}) {
            const auto proto = ladder(g, shunt_first);
            const long double omega_c = prototype_edge_omega(proto, 1.0L, 1.0L, edge);
            EXPECT_NEAR(static_cast<double>(omega_c), 1.0, 1e-12);
            stub_band_stop_design d;
            ASSERT_TRUE(design_stub_band_stop(proto, 50.0L, 50.0L, 50.0L, half_pi * (1.0L - r.w / 2.0L), omega_c, d));
            ASSERT_EQ(d.stub_z.size(), 3u);
            ASSERT_EQ(d.line_z.size(), 2u);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(static_cast<double>(d.stub_z[k] / r.stub[k]), 1.0, 1e-8) << k;
            for (int k = 0; k < 2; ++k) EXPECT_NEAR(static_cast<double>(d.line_z[k] / r.line[k]), 1.0, 1e-8) << k;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 12);
}

// The designs are kept by their entries: asked in either order, between chains of the same
// prototype at other band widths, of its dual and at another resistance (every impedance in
// proportion), each gets Kuroda's design of its own.
TEST(StubBandStop, DesignsAskedAgainAreEachEntriesOwn)
{
    const std::size_t rows = std::size(stub_band_stop_rows);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < rows; ++i) {
            const stub_band_stop_row& r = stub_band_stop_rows[pass == 0 ? i : rows - 1 - i];
            const std::vector<long double> g(r.g, r.g + 3);
            const long double edge = r.ripple == 0.0L ? 10.0L * std::log10(2.0L) : r.ripple;
            for (bool shunt_first : {false, true})
                for (long double R : {50.0L, 75.0L}) {
                    SCOPED_TRACE(testing::Message() << "pass " << pass << " ripple " << static_cast<double>(r.ripple)
                                                    << " w " << static_cast<double>(r.w) << " shunt first "
                                                    << shunt_first << " R " << static_cast<double>(R));
                    const auto proto = ladder(g, shunt_first);
                    const long double omega_c = prototype_edge_omega(proto, 1.0L, 1.0L, edge);
                    stub_band_stop_design d;
                    ASSERT_TRUE(design_stub_band_stop(proto, R, R, R, half_pi * (1.0L - r.w / 2.0L), omega_c, d));
                    ASSERT_EQ(d.stub_z.size(), 3u);
                    ASSERT_EQ(d.line_z.size(), 2u);
                    for (int k = 0; k < 3; ++k) EXPECT_NEAR(static_cast<double>(d.stub_z[k] / (r.stub[k] * R / 50.0L)), 1.0, 1e-8) << k;
                    for (int k = 0; k < 2; ++k) EXPECT_NEAR(static_cast<double>(d.line_z[k] / (r.line[k] * R / 50.0L)), 1.0, 1e-8) << k;
                }
        }
}

// Five and seven stubs meet the closed-form band-stop attenuation across the pass and stop
// bands; an odd prototype gets a mirrored chain, an even one (whose ends are a shunt and a
// series element) one of its own.
TEST(StubBandStop, LongerChainsHaveThePrototypesAttenuation)
{
    struct row {
        long double ripple;
        int n;
        long double w;
    };
    const row rows[] = {{0.5L, 5, 0.1L}, {0.5L, 5, 0.4L}, {0.1L, 7, 0.3L}, {0.0L, 5, 0.2L}, {0.0L, 4, 0.3L}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "n " << r.n << " ripple " << static_cast<double>(r.ripple) << " w "
                                        << static_cast<double>(r.w));
        const auto g = r.ripple == 0.0L ? butterworth(r.n) : chebyshev(r.n, r.ripple);
        const auto proto = ladder(g, true);
        const long double edge = r.ripple == 0.0L ? 10.0L * std::log10(2.0L) : r.ripple;
        const long double omega_c = prototype_edge_omega(proto, 1.0L, 1.0L, edge);
        EXPECT_NEAR(static_cast<double>(omega_c), 1.0, 1e-12);
        const long double theta1 = half_pi * (1.0L - r.w / 2.0L);
        stub_band_stop_design d;
        ASSERT_TRUE(design_stub_band_stop(proto, 50.0L, 50.0L, 50.0L, theta1, omega_c, d));
        long double worst = 0.0L;
        for (int k = 1; k < 400; ++k) {
            const long double theta = half_pi * k / 400.0L;
            const long double want = closed_form_db(r.ripple, r.n, std::tan(theta) / std::tan(theta1));
            if (want > 80.0L) continue;
            worst = std::fmax(worst, std::fabs(stub_band_stop_loss_db(d, 50.0L, 50.0L, theta) - want));
        }
        EXPECT_LT(static_cast<double>(worst), 1e-6);
        for (std::size_t k = 0; k < d.stub_z.size() && r.n % 2 == 1; ++k)
            EXPECT_NEAR(static_cast<double>(d.stub_z[k] / d.stub_z[d.stub_z.size() - 1 - k]), 1.0, 1e-9);
    }
}

// A Chebyshev band stop between equal resistances whose lines take their part of the
// selectivity: the impedances are those scipy's least squares finds for the equiripple response
// of n stubs and n - 1 lines from random starts (tools/stub_band_stop_optimum.py, written apart
// from the program's design), the pass band keeps the prototype's ripple up to its edge, and
// at a lumped band stop's stop edges (half the band wide about the geometric centre) the chain
// holds at least scipy's lp2bs Chebyshev response there, where the prototype's response on the
// stubs alone falls short of it.
TEST(StubBandStop, ChebyshevChainsShareTheSelectivityWithTheirLines)
{
    struct row {
        long double ripple;
        int n;
        long double w;
        std::vector<long double> stubs, lines;
        long double lumped_db;  // scipy: the lumped band stop's least over its stop band
    };
    const row rows[] = {
        {0.5L, 3, 0.1L, {394.549421L, 287.127298L, 394.549421L}, {37.750767L, 37.750767L}, 19.2161L},
        {0.5L, 5, 0.3L, {120.824931L, 82.8902226L, 79.8684244L, 82.8902226L, 120.824931L},
         {43.4789798L, 44.230881L, 44.230881L, 43.4789798L}, 42.0387L},
        {0.1L, 7, 0.5L, {100.859434L, 59.2998424L, 55.3179248L, 54.6316494L, 55.3179248L, 59.2998424L, 100.859434L},
         {59.6437415L, 62.3744143L, 62.9970752L, 62.9970752L, 62.3744143L, 59.6437415L}, 57.7243L},
        {0.5L, 7, 0.1L, {364.862869L, 252.278942L, 239.204833L, 236.768143L, 239.204833L, 252.278942L, 364.862869L},
         {37.9578445L, 38.1975769L, 38.2568654L, 38.2568654L, 38.1975769L, 37.9578445L}, 64.9162L},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "n " << r.n << " ripple " << static_cast<double>(r.ripple) << " w "
                                        << static_cast<double>(r.w));
        const auto proto = ladder(chebyshev(r.n, r.ripple), true);
        const long double omega_c = prototype_edge_omega(proto, 1.0L, 1.0L, r.ripple);
        const long double theta1 = half_pi * (1.0L - r.w / 2.0L);
        stub_band_stop_design plain, d;
        // (The prototype's design of the widest row is not found from the inverters' start.)
        const bool has_plain = design_stub_band_stop(proto, 50.0L, 50.0L, 50.0L, theta1, omega_c, plain);
        ASSERT_TRUE(design_stub_band_stop(proto, 50.0L, 50.0L, 50.0L, theta1, omega_c, d, r.ripple));
        ASSERT_EQ(d.stub_z.size(), r.stubs.size());
        ASSERT_EQ(d.line_z.size(), r.lines.size());
        for (std::size_t k = 0; k < r.stubs.size(); ++k)
            EXPECT_NEAR(static_cast<double>(d.stub_z[k] / r.stubs[k]), 1.0, 2e-7) << "stub " << k;
        for (std::size_t k = 0; k < r.lines.size(); ++k)
            EXPECT_NEAR(static_cast<double>(d.line_z[k] / r.lines[k]), 1.0, 2e-7) << "line " << k;
        // The pass band: within the ripple up to theta1, and the ripple reached there.
        long double top = 0.0L;
        for (int k = 0; k <= 400; ++k)
            top = std::fmax(top, stub_band_stop_loss_db(d, 50.0L, 50.0L, theta1 * k / 400.0L));
        EXPECT_LT(static_cast<double>(top), static_cast<double>(r.ripple) + 1e-6);
        EXPECT_NEAR(static_cast<double>(stub_band_stop_loss_db(d, 50.0L, 50.0L, theta1)), static_cast<double>(r.ripple),
                    1e-6);
        // The lumped band stop's stop edges on the stubs' scale (f0 = 1 there).
        const long double f1 = 1.0L - r.w / 2.0L, f2 = 1.0L + r.w / 2.0L, g0 = std::sqrt(f1 * f2), half = (f2 - f1) / 2.0L;
        const long double lo = 0.5L * (std::sqrt(half * half + 4.0L * g0 * g0) - half), hi = lo + half;
        long double held = 1e9L, plain_held = 1e9L;
        for (int k = 0; k <= 2000; ++k) {
            const long double theta = half_pi * (lo + (hi - lo) * k / 2000.0L);
            held = std::fmin(held, stub_band_stop_loss_db(d, 50.0L, 50.0L, theta));
            if (has_plain) plain_held = std::fmin(plain_held, stub_band_stop_loss_db(plain, 50.0L, 50.0L, theta));
        }
        EXPECT_GT(static_cast<double>(held), static_cast<double>(r.lumped_db));
        if (has_plain) EXPECT_LT(static_cast<double>(plain_held), static_cast<double>(r.lumped_db));
    }
}

// The prototype ladder's attenuation between the resistances rs and rl at Omega, from its
// chain matrix in complex double arithmetic (apart from the program's own chain).
double ladder_db(const std::vector<prototype_element>& proto, double rs, double rl, double omega)
{
    using cplx = std::complex<double>;
    cplx a = 1.0, b = 0.0, c = 0.0, d = 1.0;
    for (const prototype_element& e : proto) {
        const cplx x(0.0, omega * static_cast<double>(e.g));
        if (e.shunt) {
            a += b * x;
            c += d * x;
        } else {
            b += a * x;
            d += c * x;
        }
    }
    return 20.0 * std::log10(std::abs(a * rl + b + c * rs * rl + d * rs) / (2.0 * std::sqrt(rs * rl)));
}

// Seven stubs between 50 and 75 Ohm from the 0.1 dB Chebyshev prototype with its last element
// half as large again: from the inverters' start the fit lingers for over a hundred steps with
// points more than 10 dB off, its cost falling by less than 1 % in 50 steps, before it finds the
// design. It is not taken for a fit that has stalled: the design meets the prototype's
// attenuation (its ladder's, computed here in complex double) across both bands.
TEST(StubBandStop, AFitThatCrossesAPlateauMeetsItsTargets)
{
    auto g = chebyshev(7, 0.1L);
    g.back() *= 1.5L;
    const auto proto = ladder(g, true);
    const long double theta1 = half_pi * 0.75L;
    forget_stub_band_stop_start();
    stub_band_stop_design d;
    ASSERT_TRUE(design_stub_band_stop(proto, 50.0L, 50.0L, 75.0L, theta1, 1.0L, d));
    double worst = 0.0;
    for (int k = 1; k < 400; ++k) {
        const long double theta = half_pi * k / 400.0L;
        const double want = ladder_db(proto, 1.0, 1.5, static_cast<double>(std::tan(theta) / std::tan(theta1)));
        if (want > 80.0) continue;
        worst = std::fmax(worst, std::fabs(static_cast<double>(stub_band_stop_loss_db(d, 50.0L, 75.0L, theta)) - want));
    }
    EXPECT_LT(worst, 1e-6);
}

// A design depends on its entries and on the starts the designs before it left, and on
// nothing else: the same chains asked after other designs moved a start the chain does not take
// (a six-stub chain's) are the same to the last bit as asked before, whether the chain starts
// from the inverters, from the last plain design or from the last equiripple one.
TEST(StubBandStop, ChainsAfterOtherDesignsAreTheSameToTheBit)
{
    const auto six = ladder(butterworth(6), true);
    const long double six_omega = prototype_edge_omega(six, 1.0L, 1.0L, 10.0L * std::log10(2.0L));
    struct row {
        long double ripple;
        int n;
        long double w;
    };
    for (const row& r : {row{0.5L, 3, 0.1L}, row{0.5L, 5, 0.3L}, row{0.1L, 7, 0.5L}}) {
        SCOPED_TRACE(testing::Message() << "n " << r.n << " ripple " << static_cast<double>(r.ripple));
        const auto proto = ladder(chebyshev(r.n, r.ripple), true);
        const long double omega_c = prototype_edge_omega(proto, 1.0L, 1.0L, r.ripple);
        const long double theta1 = half_pi * (1.0L - r.w / 2.0L);
        struct asked {
            bool ok;
            std::vector<long double> z;
        };
        // The equiripple chain from the inverters, the plain one from the equiripple chain's
        // prototype design, and the equiripple chain again from the first; with a six-stub
        // design before each, or not.
        const auto sequence = [&](bool between) {
            std::vector<asked> out;
            forget_stub_band_stop_start();
            for (long double ripple : {r.ripple, 0.0L, r.ripple}) {
                stub_band_stop_design other, d;
                if (between) EXPECT_TRUE(design_stub_band_stop(six, 50.0L, 50.0L, 50.0L, half_pi * 0.8L, six_omega, other));
                const bool ok = design_stub_band_stop(proto, 50.0L, 50.0L, 50.0L, theta1, omega_c, d, ripple);
                std::vector<long double> z = d.stub_z;
                z.insert(z.end(), d.line_z.begin(), d.line_z.end());
                out.push_back({ok, z});
            }
            return out;
        };
        const std::vector<asked> alone = sequence(false), after_others = sequence(true);
        ASSERT_EQ(alone.size(), after_others.size());
        for (std::size_t k = 0; k < alone.size(); ++k) {
            if (k != 1) EXPECT_TRUE(alone[k].ok) << k;  // (the widest row has no plain design)
            EXPECT_EQ(after_others[k].ok, alone[k].ok) << k;
            ASSERT_EQ(after_others[k].z.size(), alone[k].z.size()) << k;
            for (std::size_t i = 0; i < alone[k].z.size(); ++i)
                EXPECT_EQ(after_others[k].z[i], alone[k].z[i]) << k << " " << i;
        }
    }
}

TEST(StubBandStop, RefusesWhatHasNoDesign)
{
    const auto proto = ladder(butterworth(3), true);
    stub_band_stop_design d;
    EXPECT_EQ(prototype_edge_omega(proto, 1.0L, 1.0L, 0.0L), 0.0L);
    EXPECT_EQ(prototype_edge_omega({}, 1.0L, 1.0L, 3.0L), 0.0L);
    EXPECT_FALSE(design_stub_band_stop(proto, 50.0L, 50.0L, 50.0L, half_pi, 1.0L, d));
    EXPECT_FALSE(design_stub_band_stop(proto, 50.0L, 50.0L, 50.0L, 0.0L, 1.0L, d));
    EXPECT_FALSE(design_stub_band_stop(proto, 50.0L, 50.0L, 50.0L, 1.0L, 0.0L, d));
    EXPECT_FALSE(design_stub_band_stop({{-1.0L, true}}, 50.0L, 50.0L, 50.0L, 1.0L, 1.0L, d));
}

}  // namespace
