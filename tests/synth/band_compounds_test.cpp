// Band images of prototype tanks, checked against the prototype tank's immittance at the
// textbook band substitution: s_p = (s^2 + w0^2) / (B s) for the band pass, B s / (s^2 + w0^2)
// for the band stop. The two positions written are two shunt branches (admittances add) or two
// series arms (impedances add).

#include "synth/band_compounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>

// This file's own names, apart from those of the other tests compiled with it.
namespace band_compounds_test_file {

namespace {

using cld = std::complex<long double>;
constexpr long double eps = std::numeric_limits<long double>::epsilon();

struct compound_case {
    const char* name;
    band_image cls;
    std::uint8_t ori;
    long double tl, tc;
    bool split_allowed;
    bool direct;                // expected: the whole image in one double tank
    long double tl2 = 0, tc2 = 0;  // second tank of the prototype compound (0: none)
};

void PrintTo(const compound_case& c, std::ostream* os)
{
    *os << c.name;
}

// Immittance of the prototype tank at s_p: impedance of a series arm, admittance of a shunt
// branch.
cld prototype_immittance(const compound_case& k, cld sp)
{
    const bool second = k.tl2 != 0;
    if (k.ori == circuit::shunt) {
        cld z = k.tl * sp + 1.0L / (k.tc * sp);
        if (second) z += 1.0L / (1.0L / (k.tl2 * sp) + k.tc2 * sp);
        return 1.0L / z;
    }
    cld y = 1.0L / (k.tl * sp) + k.tc * sp;
    if (second) y += 1.0L / (k.tl2 * sp + 1.0L / (k.tc2 * sp));
    return 1.0L / y;
}

// Impedance of position p of c as a branch (shunt) or an arm (series).
cld position_impedance(const circuit& c, int p, cld s)
{
    if (c.typ[p] == circuit::resistor) return c.siz[p];
    if (c.ori[p] == circuit::shunt) {
        cld z = c.tl[p] * s + 1.0L / (c.tc[p] * s);
        if (c.ltank2[p]) z += 1.0L / (1.0L / (c.tl2[p] * s) + c.tc2[p] * s);
        return z;
    }
    cld y = 1.0L / (c.tl[p] * s) + c.tc[p] * s;
    if (c.ltank2[p]) y += 1.0L / (c.tl2[p] * s + 1.0L / (c.tc2[p] * s));
    return 1.0L / y;
}

class BandCompound : public ::testing::TestWithParam<compound_case> {};

TEST_P(BandCompound, ImageIsThePrototypeTankAtTheSubstitutedFrequency)
{
    const compound_case& k = GetParam();
    const long double B = 0.6L, w0 = 1.7L;
    for (int i : {1, 3}) {
        SCOPED_TRACE(i);
        auto c = std::make_unique<circuit>();
        c->typ[i] = circuit::compound;
        c->ori[i] = k.ori;
        c->tl[i] = k.tl;
        c->tc[i] = k.tc;
        const bool second = k.tl2 != 0;
        c->ltank2[i] = second ? 1 : 0;
        c->tl2[i] = k.tl2;
        c->tc2[i] = k.tc2;
        const int lower = k.cls == band_image::pass ? 2 * i - 1 : i + 1;
        ASSERT_EQ(convert_band_compound(*c, i, lower, k.cls, B, w0, k.split_allowed), band_compound_result::done);
        EXPECT_EQ(c->typ[lower], circuit::compound);
        EXPECT_EQ(c->ori[lower], k.ori);
        EXPECT_EQ(c->ori[lower + 1], k.ori);
        EXPECT_EQ(c->ltank2[lower], k.direct || second ? 1 : 0);
        EXPECT_EQ(c->ltank2[lower + 1], second ? 1 : 0);
        EXPECT_EQ(c->typ[lower + 1], k.direct ? circuit::resistor : circuit::compound);
        const bool negative = k.tl < 0 || k.tc < 0 || k.tl2 < 0 || k.tc2 < 0;
        if (!k.direct && !negative)
            for (int p : {lower, lower + 1}) {
                EXPECT_GT(c->tl[p], 0) << p;
                EXPECT_GT(c->tc[p], 0) << p;
                if (second) {
                    EXPECT_GT(c->tl2[p], 0) << p;
                    EXPECT_GT(c->tc2[p], 0) << p;
                }
            }
        for (long double w : {0.3L, 1.0L, 1.25L, 1.5L, 1.9L, 2.4L, 3.0L, 10.0L}) {
            SCOPED_TRACE(static_cast<double>(w));
            const cld s(0, w);
            const cld sp = k.cls == band_image::pass ? (s * s + w0 * w0) / (B * s) : B * s / (s * s + w0 * w0);
            const cld want = prototype_immittance(k, sp);
            const cld z1 = position_impedance(*c, lower, s);
            const cld z2 = position_impedance(*c, lower + 1, s);
            const cld got = k.ori == circuit::shunt ? 1.0L / z1 + 1.0L / z2 : z1 + z2;
            EXPECT_LE(std::abs(got - want), std::ldexp(eps, 12) * std::abs(want))
                << static_cast<double>(got.imag()) << " want " << static_cast<double>(want.imag());
        }
    }
}

const compound_case compound_cases[] = {
    {"PassShuntSplit", band_image::pass, circuit::shunt, 0.7L, 1.3L, true, false},
    {"PassSeriesSplit", band_image::pass, circuit::series, 0.7L, 1.3L, true, false},
    {"StopShuntSplit", band_image::stop, circuit::shunt, 0.7L, 1.3L, true, false},
    {"StopSeriesSplit", band_image::stop, circuit::series, 2.5L, 0.2L, true, false},
    {"PassShuntAboveTank", band_image::pass, circuit::shunt, 0.7L, 1.3L, false, true},
    {"PassShuntNegative", band_image::pass, circuit::shunt, -0.3L, 1.3L, true, true},
    {"PassSeriesNegative", band_image::pass, circuit::series, 0.4L, -0.9L, true, true},
    {"StopSeriesNegative", band_image::stop, circuit::series, -0.2L, 1.1L, true, true},
    {"StopShuntNegative", band_image::stop, circuit::shunt, 0.8L, -0.5L, true, true},
    // Compounds with a second tank: two compounds with a second tank each, whatever the
    // neighbour below.
    {"PassShuntSecondTank", band_image::pass, circuit::shunt, 0.7L, 1.3L, true, false, 0.4L, 2.1L},
    {"PassSeriesSecondTank", band_image::pass, circuit::series, 0.7L, 1.3L, true, false, 1.6L, 0.35L},
    {"PassShuntSecondTankAboveTank", band_image::pass, circuit::shunt, 1.2L, 0.5L, false, false, 0.9L, 0.8L},
    {"StopShuntSecondTank", band_image::stop, circuit::shunt, 0.7L, 1.3L, true, false, 0.4L, 2.1L},
    {"StopSeriesSecondTank", band_image::stop, circuit::series, 2.5L, 0.2L, true, false, 0.3L, 1.7L},
    // Negative values, as the section of an off-axis zero has: complex band poles.
    {"PassShuntSecondTankNegative", band_image::pass, circuit::shunt, 1.65L, -0.85L, true, false, -0.087L, 1.31L},
    {"PassSeriesSecondTankNegative", band_image::pass, circuit::series, 0.5L, -1.5L, true, false, 0.25L, 2.0L},
    {"PassShuntSecondTankNegativeTank", band_image::pass, circuit::shunt, 0.5L, 1.5L, true, false, -0.25L, 2.0L},
    {"StopShuntSecondTankNegative", band_image::stop, circuit::shunt, 1.65L, -0.85L, true, false, -0.087L, 1.31L},
    {"StopSeriesSecondTankNegative", band_image::stop, circuit::series, 0.5L, -1.5L, true, false, 0.25L, 2.0L},
};

INSTANTIATE_TEST_SUITE_P(Cases, BandCompound, ::testing::ValuesIn(compound_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A compound with a second tank and a zero value has no image: nothing is written.
TEST(BandCompoundRefusal, SecondTankWithZeroValueIsRefused)
{
    for (band_image cls : {band_image::pass, band_image::stop})
        for (int bad = 0; bad < 4; ++bad) {
            SCOPED_TRACE(bad);
            auto c = std::make_unique<circuit>();
            c->typ[2] = circuit::compound;
            c->ori[2] = circuit::shunt;
            c->tl[2] = bad == 0 ? 0.0L : 0.5L;
            c->tc[2] = bad == 1 ? 0.0L : 1.5L;
            c->ltank2[2] = 1;
            c->tl2[2] = bad == 2 ? 0.0L : 0.25L;
            c->tc2[2] = bad == 3 ? 0.0L : 2.0L;
            const auto before = std::make_unique<circuit>(*c);
            EXPECT_EQ(convert_band_compound(*c, 2, 3, cls, 0.5L, 2.0L, true), band_compound_result::split_failed);
            EXPECT_TRUE(*c == *before);
        }
}

}  // namespace

}  // namespace band_compounds_test_file
