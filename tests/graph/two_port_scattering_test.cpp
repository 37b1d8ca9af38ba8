// The whole two-port of a circuit from one point of its port analysis (port_scattering),
// against the textbook conversion of a known impedance matrix: a T network of three complex
// arms, seen through its terminations by the closed forms Zin = z11 - z12^2/(z22 + Zl),
// Zout = z22 - z12^2/(z11 + Zs), Vl/Es = z12 Zl/D and Il/Is = z12 Zs/D with
// D = (z11 + Zs)(z22 + Zl) - z12^2; S = (Z - r)(Z + r)^-1 entry by entry:
// S11 = ((z11 - r)(z22 + r) - z12^2)/E, S22 = ((z11 + r)(z22 - r) - z12^2)/E, S21 = 2 r z12/E,
// E = (z11 + r)(z22 + r) - z12^2.
#include <gtest/gtest.h>

#include <complex>

#include "graph/circuit_response.h"

namespace {

using cx = std::complex<double>;

complexl cl(cx z) { return complexl(z.real(), z.imag()); }
cx from(complexl z) { return {static_cast<double>(z.re), static_cast<double>(z.im)}; }

struct termination_case {
    const char* name;
    cx zs, zl;
    bool current_source;
    double r;  // the reference
};

const termination_case cases[] = {
    {"matched", {50, 0}, {50, 0}, false, 50},
    {"unequal", {50, 0}, {30, 0}, false, 30},
    {"ideal_source", {0, 0}, {50, 0}, false, 50},
    {"open_load", {50, 0}, {50e15, 0}, false, 50},
    {"current_source", {50, 0}, {75, 0}, true, 75},
    {"complex_ends", {30, 20}, {50, -10}, false, 50},
};

class TwoPortScattering : public ::testing::TestWithParam<termination_case> {};

TEST_P(TwoPortScattering, MeetsTheImpedanceMatrixItCameFrom) {
    const termination_case& c = GetParam();
    // Arms: series j40, shunt 2 - j25, series 1 + j10 ohm; and a nearly open shunt arm.
    for (const cx shunt : {cx(2, -25), cx(0.5, 4e4)}) {
        const cx za(0, 40), zc(1, 10);
        const cx z11 = za + shunt, z22 = zc + shunt, z12 = shunt;
        const cx d = (z11 + c.zs) * (z22 + c.zl) - z12 * z12;
        port_point p;
        p.zin = cl(z11 - z12 * z12 / (z22 + c.zl));
        p.zout = cl(z22 - z12 * z12 / (z11 + c.zs));
        p.zs = cl(c.zs);
        p.zl = cl(c.zl);
        p.current_source = c.current_source;
        p.h = cl(c.current_source ? z12 * c.zs / d : z12 * c.zl / d);
        complexl s[2][2];
        ASSERT_TRUE(port_scattering(p, c.r, s)) << c.name;
        const double r = c.r;
        const cx e = (z11 + r) * (z22 + r) - z12 * z12;
        const cx want[2][2] = {{((z11 - r) * (z22 + r) - z12 * z12) / e, 2.0 * r * z12 / e},
                               {2.0 * r * z12 / e, ((z11 + r) * (z22 - r) - z12 * z12) / e}};
        // The open load's 1e15 costs the closed forms (in doubles) some digits.
        const double tolerance = c.zl.real() > 1e12 ? 1e-9 : 1e-12;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                EXPECT_LE(std::abs(from(s[i][j]) - want[i][j]), tolerance)
                    << c.name << " shunt " << shunt << " S" << i + 1 << j + 1 << ": " << from(s[i][j]) << " vs "
                    << want[i][j];
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, TwoPortScattering, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TwoPortScattering, PointsWithoutAResultGiveNone) {
    port_point p;
    p.zin = complexl(50, 0);
    p.zout = complexl(50, 0);
    p.zs = complexl(50, 0);
    p.zl = complexl(50, 0);
    p.h = complexl(0.5, 0);
    complexl s[2][2];
    ASSERT_TRUE(port_scattering(p, 50, s));
    EXPECT_NEAR(static_cast<double>(s[1][0].re), 1.0, 1e-15);  // a plain wire
    for (auto spoil : {+[](port_point& q) { q.zout_valid = false; }, +[](port_point& q) { q.zin_valid = false; },
                       +[](port_point& q) { q.valid = false; }, +[](port_point& q) { q.zl = complexl(0, 0); },
                       +[](port_point& q) { q.zin = complexl(std::nan(""), 0); }}) {
        port_point q = p;
        spoil(q);
        EXPECT_FALSE(port_scattering(q, 50, s));
    }
    EXPECT_FALSE(port_scattering(p, 0, s));
    EXPECT_FALSE(port_scattering(p, -50, s));
}

TEST(TwoPortScattering, ReferenceIsTheLoadElseTheSourceElseFiftyOhm) {
    const struct {
        long double rs, rl, want;
    } rows[] = {{50, 30, 30}, {0, 75, 75}, {50, 0, 50}, {50, 50e15, 50}, {0, 0, 50}, {1, 1, 1}};
    for (const auto& row : rows) {
        port_options o;
        o.source_resistance = row.rs;
        o.load_resistance = row.rl;
        EXPECT_EQ(two_port_reference(o), row.want) << static_cast<double>(row.rs) << " " << static_cast<double>(row.rl);
    }
}

}  // namespace
