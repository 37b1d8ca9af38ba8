// Norton level transformations keep the response: at every position where one applies, the
// ladder's |S21| between its (changed) terminations is unchanged, and the input impedance is
// unchanged (far end at the load) or scaled by x^2 (far end at the source).

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <tuple>

#include "circuit/circuit.h"
#include "circuit/norton.h"
#include "ladder_fixtures.h"

namespace synth_test {
namespace {

struct element_spec {
    std::uint8_t typ;
    std::uint8_t ori;
    long double value;
    long double tank_c = 0;
};

circuit ladder_of(std::initializer_list<element_spec> parts, long double q = 0)
{
    circuit c;
    c.rg = R0;
    c.rl = R0;
    c.src = 'V';
    c.nores = q == 0 ? 1 : 0;
    c.param.cutfr = static_cast<double>(wc);
    c.param.prg = c.param.prl = static_cast<double>(R0);
    int i = 0;
    for (const element_spec& e : parts) {
        if (e.typ == circuit::compound)
            put_tank(c, i, e.ori, e.value, e.tank_c, q);
        else
            put(c, i, e.typ, e.ori, e.value, q);
    }
    c.nele = i;
    c.regroup_elements();
    return c;
}

constexpr std::uint8_t Cp = circuit::capacitor, Lp = circuit::inductor,
                       Tk = circuit::compound, Se = circuit::series, Sh = circuit::shunt;

const std::initializer_list<element_spec> tank_between_pairs = {
    {Cp, Sh, 1e-8L}, {Lp, Sh, 1e-4L}, {Tk, Se, 3e-5L, 3e-8L}, {Lp, Sh, 9e-5L}, {Cp, Sh, 1.1e-8L}};

struct norton_fixture {
    std::string name;
    circuit c;
};

void PrintTo(const norton_fixture& f, std::ostream* os)
{
    *os << f.name;
}

std::vector<norton_fixture> norton_fixtures()
{
    std::vector<norton_fixture> v;
    // Shunt resonators coupled by series capacitors: the classic top-coupled band-pass.
    v.push_back({"TopCoupled", ladder_of({{Cp, Sh, 9e-9L}, {Lp, Sh, 1.1e-4L}, {Cp, Se, 1.2e-9L},
                                          {Cp, Sh, 8e-9L}, {Lp, Sh, 1.2e-4L}, {Cp, Se, 1.2e-9L},
                                          {Cp, Sh, 9e-9L}, {Lp, Sh, 1.1e-4L}})});
    // Series resonators coupled by shunt inductors.
    v.push_back({"ShuntInductorCoupled",
                 ladder_of({{Lp, Se, 1e-4L}, {Cp, Se, 1e-8L}, {Lp, Sh, 2e-5L},
                            {Lp, Se, 1.1e-4L}, {Cp, Se, 0.9e-8L}, {Lp, Sh, 2e-5L},
                            {Lp, Se, 1e-4L}, {Cp, Se, 1e-8L}})});
    // A shunt series-LC tank between series inductor-capacitor pairs.
    v.push_back({"ShuntTankBetweenPairs",
                 ladder_of({{Lp, Se, 1e-4L}, {Cp, Se, 1e-8L}, {Tk, Sh, 2e-5L, 5e-8L},
                            {Cp, Se, 2e-8L}, {Lp, Se, 8e-5L}, {Cp, Sh, 4e-9L}})});
    // A series parallel tank between shunt pairs (lossy below, NortonLosses).
    v.push_back({"SeriesTankBetweenPairs", ladder_of(tank_between_pairs)});
    // A tank with only one usable side: positions are opened on the other.
    v.push_back({"TankAtTheEnd",
                 ladder_of({{Lp, Se, 1e-4L}, {Cp, Se, 1e-8L}, {Tk, Sh, 2e-5L, 5e-8L}})});
    return v;
}

struct norton_case {
    long double x;
    bool toward_load;
};

void PrintTo(const norton_case& k, std::ostream* os)
{
    *os << k.x << (k.toward_load ? " toward load" : " toward source");
}

class NortonInvariance
    : public ::testing::TestWithParam<std::tuple<norton_fixture, norton_case>> {};

TEST_P(NortonInvariance, KeepsResponseAtEveryApplicablePosition)
{
    const auto& [f, k] = GetParam();
    int applied = 0;
    for (int p0 = 1; p0 <= f.c.nele; ++p0) {
        SCOPED_TRACE(p0);
        circuit after = f.c;
        int p = p0;
        const int a = k.toward_load ? f.c.nele + 1 : 0;
        const circuit::level_outcome r = after.transform_level(k.x, p, a, false);
        if (r == circuit::level_outcome::refused)
            continue;
        ++applied;
        ASSERT_TRUE(after.is_position(p));
        expect_same_s21(f.c, after, 4096);
        const long double scale = k.toward_load ? 1.0L : k.x * k.x;
        for (long double w : sample_frequencies()) {
            SCOPED_TRACE(static_cast<double>(w / wc));
            expect_impedance(after.input_impedance_at(w), f.c.input_impedance_at(w) * scale,
                             after.rl, 4096);
        }
        if (k.toward_load)
            EXPECT_EQ(after.rg, f.c.rg);
        else
            EXPECT_NEAR(after.rg, f.c.rg * k.x * k.x, 4 * eps * after.rg);
    }
    EXPECT_GT(applied, 0) << "no position of " << f.name << " took the transformation";
}

INSTANTIATE_TEST_SUITE_P(
    Ladders, NortonInvariance,
    ::testing::Combine(::testing::ValuesIn(norton_fixtures()),
                       ::testing::Values(norton_case{1.3L, true}, norton_case{0.7L, true},
                                         norton_case{1.3L, false}, norton_case{0.6L, false})),
    [](const auto& info) {
        const norton_case& k = std::get<1>(info.param);
        return std::get<0>(info.param).name + (k.x > 1 ? "_Up" : "_Down") +
               (k.toward_load ? "_TowardLoad" : "_TowardSource");
    });


// |S21| of a ladder by a chain-matrix cascade, each part's Q taken as its fixed loss resistance
// at its loss frequency, worked out here from the values: a pair (`ires`) at its resonance, a
// tank at its own, any other part at the cut-off. Q/(w0 C) across a capacitor, w0 L/Q in series
// with an inductor.
long double s21_of_fixed_losses(const circuit& c, long double q, long double w)
{
    using cx = std::complex<long double>;
    const cx jw(0, w);
    const long double cut = c.param.cutfr;
    auto capacitor = [&](long double C, long double w0) { return 1.0L / (jw * C + C * w0 / q); };
    auto inductor = [&](long double L, long double w0) { return jw * L + w0 * L / q; };
    cx A = 1, B = 0, Cm = 0, D = 1;
    for (int i = 1; i <= c.nele; ++i) {
        cx z;
        if (c.typ[i] == circuit::compound) {
            const long double w0 = 1.0L / std::sqrt(std::fabs(c.tl[i] * c.tc[i]));
            const cx zl = inductor(c.tl[i], w0), zc = capacitor(c.tc[i], w0);
            z = c.ori[i] == circuit::series ? zl * zc / (zl + zc) : zl + zc;
        } else {
            long double w0 = cut;
            if (c.ires[i] != 0) {
                const int o = i + c.ires[i];
                w0 = 1.0L / std::sqrt(std::fabs(c.siz[i] * c.siz[o]));
            }
            z = c.typ[i] == circuit::capacitor ? capacitor(c.siz[i], w0) : inductor(c.siz[i], w0);
        }
        if (c.ori[i] == circuit::series) {
            B += A * z;
            D += Cm * z;
        } else {
            A += B / z;
            Cm += D / z;
        }
    }
    const cx vl = c.rl / (A * c.rl + B + c.rg * (Cm * c.rl + D));
    return 2.0L * std::sqrt(c.rg / c.rl) * std::abs(vl);
}

// With part Q the transformed ladder is a ladder of new parts: each takes its Q at its own new
// loss frequency (the transform regroups the pairs), as the hand cascade above has it.
TEST(NortonLosses, EachNewPartTakesItsQAtItsOwnLossFrequency)
{
    const circuit before = ladder_of(tank_between_pairs, 90);
    int applied = 0;
    for (const norton_case k : {norton_case{1.3L, true}, norton_case{0.7L, true}, norton_case{1.3L, false},
                                norton_case{0.6L, false}}) {
        for (int p0 = 1; p0 <= before.nele; ++p0) {
            SCOPED_TRACE(p0);
            circuit after = before;
            int p = p0;
            if (after.transform_level(k.x, p, k.toward_load ? before.nele + 1 : 0, false) ==
                circuit::level_outcome::refused)
                continue;
            ++applied;
            for (long double w : sample_frequencies()) {
                const long double want = s21_of_fixed_losses(after, 90, w);
                EXPECT_NEAR(s21(after, w), want, 1e-12L * want) << w;
            }
            EXPECT_NEAR(s21(before, 0.31L * wc), s21_of_fixed_losses(before, 90, 0.31L * wc), 1e-12L);
        }
    }
    EXPECT_GT(applied, 0);
}

}  // namespace
}  // namespace synth_test
