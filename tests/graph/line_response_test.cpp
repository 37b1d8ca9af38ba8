// The response windows of a distributed filter against closed forms: the Richards form of the
// third-order Butterworth ladder (open shunt stubs and a shorted series stub, quarter waves at
// fq), whose S21 is 1/B3(j t / tc) with t = tan(pi f / (2 fq)); its input and output impedances
// written out by hand from the stubs' impedances, between equal and unequal terminations.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

#include "export/distributed_fixtures.h"
#include "graph/circuit_response.h"
#include "graph_test_support.h"

namespace line_response_test_file {

namespace {

using namespace graph_test;
using cd = std::complex<double>;

constexpr double fc = 1e9, fq = 4e9;

double richards_t(double w) { return std::tan(w / (2 * 2 * M_PI * fq) * M_PI); }

cd b3(cd p) { return ((p + 2.0) * p + 2.0) * p + 1.0; }

// The fixture's stubs at the speed of light in air, the velocity the chain analysis takes from
// the line's effective permittivity.
std::unique_ptr<transline> richards()
{
    auto t = distributed_fixtures::richards_butterworth3(fc, fq, 15);
    const double c0 = 299792458.0;
    for (int k : {1, 2, 3}) {
        t->stub[1][k].stubVo = c0;
        t->stub[1][k].stubsqere = 1;
        t->stub[1][k].stubSo = c0 / (4 * fq);
    }
    return t;
}

// The three stubs at w: the shunt admittance of an open stub j t / Z, the series impedance of
// a shorted stub j Z t.
struct stubs {
    cd y1, z2, y3;
};
stubs stubs_at(double w)
{
    const double tc = std::tan(M_PI * fc / (2 * fq));
    const double t = richards_t(w);
    return {cd(0, t / (50 * tc)), cd(0, 50 * 2.0 / tc * t), cd(0, t / (50 * tc))};
}

response_grid band(int points)
{
    response_grid g;
    g.minf = 2 * M_PI * 0.1e9;
    g.maxf = 2 * M_PI * 3e9;
    g.points = points;
    g.logarithmic = false;
    g.hertz = true;
    return g;
}

TEST(LineResponse, RichardsButterworthS21IsTheButterworthPolynomialInT)
{
    graph_guard guard;
    auto t = richards();
    t->param.TRg = t->param.TRl = 50;
    const response_grid g = band(120);
    auto f = fresh_record(), s = fresh_record();
    const port_analysis a = transline_port_analysis(*t);
    const port_options o = transline_port_options(*t, false);
    ASSERT_TRUE(o.both_terminated);
    ASSERT_TRUE(fill_circuit_graph(*f, circuit_graph::frequency, a, o, g));
    ASSERT_TRUE(fill_circuit_graph(*s, circuit_graph::s_parameters, a, o, g));
    const double tc = std::tan(M_PI * fc / (2 * fq));
    for (int j = 0; j <= 120; ++j) {
        const double w = static_cast<double>(grid_frequency(g, j));
        const cd s21 = 1.0 / b3(cd(0, richards_t(w) / tc));
        EXPECT_NEAR(f->y[5][j], s21.real(), 1e-11) << j;
        EXPECT_NEAR(f->y[6][j], s21.imag(), 1e-11) << j;
        // Symmetric and lossless: S22 = S11, |S11|^2 = 1 - |S21|^2.
        EXPECT_NEAR(s->y[4][j], std::sqrt(std::max(0.0, 1 - std::norm(s21))), 1e-9) << j;
        EXPECT_NEAR(s->y[10][j], s->y[8][j], 1e-9) << j;
        EXPECT_NEAR(s->y[11][j], s->y[9][j], 1e-9) << j;
    }
}

// Unequal terminations: Zin with the 50 ohm load, Zout with the 20 ohm source, each by hand.
TEST(LineResponse, InputAndOutputImpedanceBetweenUnequalTerminations)
{
    graph_guard guard;
    auto t = richards();
    t->rg = 20;
    t->param.TRg = 20;
    t->param.TRl = 50;
    const response_grid g = band(60);
    auto zin = fresh_record(), zout = fresh_record(), s21 = fresh_record();
    const port_analysis a = transline_port_analysis(*t);
    const port_options o = transline_port_options(*t, false);
    ASSERT_TRUE(fill_circuit_graph(*zin, circuit_graph::impedance_in, a, o, g));
    ASSERT_TRUE(fill_circuit_graph(*zout, circuit_graph::impedance_out, a, o, g));
    ASSERT_TRUE(fill_circuit_graph(*s21, circuit_graph::frequency, a, o, g));
    for (int j = 0; j <= 60; ++j) {
        const double w = static_cast<double>(grid_frequency(g, j));
        const stubs k = stubs_at(w);
        const cd zi = 1.0 / (k.y1 + 1.0 / (k.z2 + 1.0 / (k.y3 + 1.0 / 50.0)));
        const cd zo = 1.0 / (k.y3 + 1.0 / (k.z2 + 1.0 / (k.y1 + 1.0 / 20.0)));
        EXPECT_NEAR(zin->y[3][j], std::abs(zi), 1e-9 * std::abs(zi)) << j;
        EXPECT_NEAR(zin->y[1][j] * M_PI / 180, std::arg(zi), 1e-9) << j;
        EXPECT_NEAR(zout->y[3][j], std::abs(zo), 1e-8 * std::abs(zo)) << j;
        EXPECT_NEAR(zout->y[1][j] * M_PI / 180, std::arg(zo), 1e-8) << j;
        // S21 = 2 sqrt(Rs/Rl) Vl/Es from the node voltages.
        const cd v1 = zi / (zi + 20.0);
        const cd z3 = 1.0 / (k.y3 + 1.0 / 50.0);
        const cd vl = v1 * z3 / (z3 + k.z2);
        const cd want = 2.0 * std::sqrt(20.0 / 50.0) * vl;
        EXPECT_NEAR(s21->y[5][j], want.real(), 1e-11) << j;
        EXPECT_NEAR(s21->y[6][j], want.imag(), 1e-11) << j;
    }
}

}  // namespace

}  // namespace line_response_test_file
