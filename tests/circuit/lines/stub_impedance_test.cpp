// Stub input impedances: open and short stubs against -jZ cot t and jZ tan t, the lossy RLGC
// stub against Zc coth(gl) and Zc tanh(gl) (tools/line_two_port_reference_values.py), the
// loaded stub against the transmission-line formula, and the rules for absent, lumped,
// zero-length and direct-current stubs.
#include <gtest/gtest.h>

#include <cmath>

#include "circuit/element_models.h"
#include "circuit/lines/records.h"
#include "line_check.h"

namespace {

constexpr long double c0 = 299792458.0L;
constexpr long double pi_l = 3.14159265358979323846264338327950288L;
const long double w0 = 2.0L * pi_l * 1e9L;


tstub ideal_stub(long double Z, long double theta, bool shorted)
{
    tstub s;
    s.stubval = 1;
    s.stubori = 0;
    s.stublshort = shorted;
    s.stubZo = Z;
    s.stubsqere = 1;
    s.stubVo = c0;
    s.stubSo = theta * c0 / w0;
    s.stubLo = Z / c0;
    s.stubCo = 1 / (Z * c0);
    return s;
}

complexl zin(const tstub& s, long double w = w0) { return s.input_impedance_at(param(), w, tsub()); }

TEST(StubImpedance, OpenAndShortLosslessStubs)
{
    for (long double t : {0.3L, 1.0L, 2.0L, 4.0L}) {
        EXPECT_TRUE(near_c(zin(ideal_stub(50, t, false)), complexl(0, -50 / std::tan(t)), 1e-14L)) << t;
        EXPECT_TRUE(near_c(zin(ideal_stub(50, t, true)), complexl(0, 50 * std::tan(t)), 1e-14L)) << t;
    }
}

TEST(StubImpedance, ResonantLengthsGiveTheOpenValue)
{
    EXPECT_EQ(zin(ideal_stub(50, pi_l / 2, true)).re, ten_100);
    EXPECT_EQ(zin(ideal_stub(50, 3 * pi_l / 2, true)).re, ten_100);
    EXPECT_EQ(zin(ideal_stub(50, pi_l, false)).re, ten_100);
    EXPECT_LT(abs(zin(ideal_stub(50, 3 * pi_l / 2, false))), 1e-10L);  // not special-cased
}

TEST(StubImpedance, LossyRlgcStub)
{
    tstub s = ideal_stub(50, 1, false);
    s.stubRo = 2;
    s.stubLo = 2.5e-7L;
    s.stubGo = 1e-4L;
    s.stubCo = 1e-10L;
    s.stubSo = 0.3L;
    const long double w = 2 * pi_l * 1e8L;
    EXPECT_TRUE(near_c(zin(s, w), complexl(0.31329579162422766L, -36.327238580737628L), 1e-13L));
    s.stublshort = 1;
    EXPECT_TRUE(near_c(zin(s, w), complexl(1.3601204036267713L, 68.80837370425435L), 1e-13L));
    // The loaded form under the same load as the segment reference.
    EXPECT_TRUE(near_c(s.loaded_input_impedance_at(param(), complexl(75, 10), w, tsub()),
                       complexl(45.528061329474639L, -20.589111538563486L), 1e-13L));
}

TEST(StubImpedance, LoadedLosslessStubIsTheLineFormula)
{
    const tstub s = ideal_stub(50, 0.7L, false);
    EXPECT_TRUE(near_c(s.loaded_input_impedance_at(param(), complexl(30, -20), w0, tsub()),
                       complexl(25.105190617062291L, 7.051256311858463L), 1e-14L));
    const tstub q = ideal_stub(50, pi_l / 2, false);
    EXPECT_TRUE(near_c(q.loaded_input_impedance_at(param(), complexl(100), w0, tsub()), complexl(25), 0));
    // A zero load and an open load are the short and open stubs, and leave the stub as it was.
    const tstub before = s;
    const complexl a = s.loaded_input_impedance_at(param(), cl_zero, w0, tsub());
    const complexl b = s.loaded_input_impedance_at(param(), cl_zero, w0, tsub());
    EXPECT_TRUE(near_c(a, complexl(0, 50 * std::tan(0.7L)), 1e-14L));
    EXPECT_TRUE(near_c(a, b, 0));
    EXPECT_TRUE(before == s);
    EXPECT_TRUE(near_c(s.loaded_input_impedance_at(param(), complexl(2e98L, 5), w0, tsub()), zin(s), 0));
}

TEST(StubImpedance, AbsentLumpedAndZeroLengthStubs)
{
    tstub s = ideal_stub(50, 1, true);
    s.stubval = 0;
    s.stubori = 1;
    EXPECT_EQ(zin(s).re, 0.0L);
    s.stubori = 0;
    EXPECT_EQ(zin(s).re, ten_100);
    s = ideal_stub(50, 1, true);
    s.stublump = 1;
    s.stubsiz = 1e-9L;
    EXPECT_TRUE(near_c(zin(s), inductor_impedance_at(1e-9L, 0, 0, 0, 0, w0, false), 0));
    s.stublshort = 0;
    EXPECT_TRUE(near_c(zin(s), capacitor_impedance_at(1e-9L, 0, 0, 0, 0, w0, false), 0));
    s = ideal_stub(50, 0, true);
    EXPECT_EQ(zin(s).re, 0.0L);
    s.stublshort = 0;
    EXPECT_EQ(zin(s).re, ten_100);
    // On a lossless physical medium a zero-length stub follows the lossless rule: its via or
    // end capacitance.
    s.stubtximp = 2;
    s.stubcap = 1e-13L;
    EXPECT_TRUE(near_c(zin(s), complexl(0, -1 / (w0 * 1e-13L)), 1e-15L));
    s.stublshort = 1;
    s.stubviaind = 1e-10L;
    EXPECT_TRUE(near_c(zin(s), complexl(0, w0 * 1e-10L), 1e-15L));
}

TEST(StubImpedance, DirectCurrentStubs)
{
    struct Case {
        bool shorted;
        long double R, G, expected;
    };
    const long double l = 2;
    const long double Zc = std::sqrt(3 / 0.01L), gl = std::sqrt(0.03L) * l;
    const Case cases[] = {
        {false, 3, 0, ten_100},  {false, 0, 0.01L, 1 / (0.01L * l)}, {false, 3, 0.01L, Zc / std::tanh(gl)},
        {true, 3, 0, 3 * l},    {true, 0, 0.01L, 0},                {true, 3, 0.01L, Zc * std::tanh(gl)},
    };
    for (const Case& c : cases) {
        tstub s = ideal_stub(50, 1, c.shorted);
        s.stubRo = c.R;
        s.stubGo = c.G;
        s.stubSo = l;
        EXPECT_NEAR(static_cast<double>(zin(s, 0).re), static_cast<double>(c.expected),
                    1e-12 * static_cast<double>(c.expected));
    }
    // R < 0 < G: the analytic continuation sqrt|R/G| cot(l sqrt|RG|).
    tstub s = ideal_stub(50, 1, false);
    s.stubRo = -3;
    s.stubGo = 0.01L;
    s.stubSo = l;
    const complexl z = zin(s, 0);
    EXPECT_NEAR(static_cast<double>(abs(z)), static_cast<double>(Zc / std::tan(gl)), 1e-12);
}

TEST(StubImpedance, AdmittanceIsTheGuardedReciprocal)
{
    tstub s = ideal_stub(50, 0, true);  // impedance exactly 0
    EXPECT_EQ(s.input_admittance_at(param(), w0, tsub()).re, ten_100);
    s.stublshort = 0;  // impedance the real 1e100
    EXPECT_EQ(s.input_admittance_at(param(), w0, tsub()).re, 0.0L);
    s = ideal_stub(50, 1, false);
    EXPECT_TRUE(near_c(s.input_admittance_at(param(), w0, tsub()), complexl(0, std::tan(1.0L) / 50), 1e-14L));
}

}  // namespace

namespace {

// A lossy stub on a physical medium (attenuation data) by the stub formula Zc coth(gl), with
// Zc = Zo (1 + j(ad - ac)/b) and gl = (ac + ad + jb) l, and by its equivalent segment's
// two-port under an open load: two separate paths to the same line.
TEST(StubImpedance, AttenuationDataStubMatchesItsSegmentTwoPort)
{
    tstub s = ideal_stub(50, 1.3L, false);
    s.stubtximp = 2;
    s.stubsqere = 2.5L;
    s.stubVo = c0 / 2.5L;
    s.stubAo = 1;
    s.stubAco = 2e-5L;
    s.stubAdo = 1e-10L;
    const long double w = w0;
    const long double ac = 2e-5L * std::sqrt(w), ad = 1e-10L * w, b = w * 2.5L / c0;
    const complexl Zc = complexl(50) * complexl(1, (ad - ac) / b);
    const complexl gl = complexl(ac + ad, b) * s.stubSo;
    const complexl expect = Zc * coth(gl);
    EXPECT_TRUE(near_c(zin(s, w), expect, 1e-15L));
    const tseg g = s.equivalent_segment();
    EXPECT_TRUE(near_c(g.input_impedance_at(param(), complexl(1e99L), w, tsub()), expect, 1e-14L));
    s.stublshort = 1;
    EXPECT_TRUE(near_c(zin(s, w), Zc * tanh(gl), 1e-15L));
    EXPECT_TRUE(near_c(g.input_impedance_at(param(), cl_zero, w, tsub()), Zc * tanh(gl), 1e-14L));
}

}  // namespace
