// Fitting a stub to its lumped element: the width from the ratio of its end kind within the
// width limits, the fitting frequency of band designs, and the length from the closed form of a
// line ending in its via inductance or end capacitance, checked by the stub impedance model.
#include <gtest/gtest.h>

#include <cmath>

#include "circuit/lines/line_models.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "substrate_fixture.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace stub_fit_test_file {

namespace {

const tsub alumina = substrate(2, 9.8L, 0.635e-3L, 5e-6L);

class StubFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_width_upper_limit(0.0L);
        set_width_lower_limit(0.0L);
        p.cutfr = 2.0 * pi * 2e9;
        p.Twidval = 1.0;
        p.Tresval = 0.5;
    }
    void TearDown() override
    {
        set_width_upper_limit(0.0L);
        set_width_lower_limit(0.0L);
    }

    tstub stub(bool shorted, long double value, int medium = 2) const
    {
        tstub s;
        s.stubval = 1;
        s.stublshort = shorted;
        s.stubsiz = value;
        s.stubtximp = medium;
        s.stubZo = 50.0L;
        s.stubVo = light_speed;
        return s;
    }

    param p;
    tstub none;   // a partner that is not there
};

long double rel(long double a, long double b) { return std::fabs(a - b) / std::fabs(b); }

}  // namespace

TEST_F(StubFit, WidthFromRatioAndLimits)
{
    const long double H = alumina.total_height();
    struct row {
        const char* what;
        bool shorted;
        long double lower, upper, expected;
    };
    const row rows[] = {
        {"open, no limits", false, 0.0L, 0.0L, H * 1.0L},
        {"short, no limits", true, 0.0L, 0.0L, H * 0.5L},
        {"open above Max Width", false, 0.0L, 0.4e-3L, 0.4e-3L},
        {"short below Min Width", true, 0.4e-3L, 0.0L, 0.4e-3L},
        {"inside both", false, 0.1e-3L, 1e-3L, H},
        {"limits in the wrong order", false, 0.5e-3L, 0.2e-3L, 0.5e-3L},
        {"limits in the wrong order, low", true, 0.5e-3L, 0.4e-3L, 0.4e-3L},
    };
    for (const row& r : rows) {
        set_width_lower_limit(r.lower);
        set_width_upper_limit(r.upper);
        tstub s = stub(r.shorted, r.shorted ? 1e-9L : 1e-12L);
        s.fit_to_lumped_value(none, p, alumina, 1, true, false);
        EXPECT_EQ(s.stubWid, r.expected) << r.what;
    }
    // Without set_width the width stays.
    tstub s = stub(false, 1e-12L);
    s.stubWid = 0.123e-3L;
    s.fit_to_lumped_value(none, p, alumina, 1, false, false);
    EXPECT_EQ(s.stubWid, 0.123e-3L);
}

TEST_F(StubFit, FittedStubPresentsItsElementAtCutoff)
{
    // With the via inductance (short) or end capacitance (open) of the microstrip end, the fitted
    // stub's input reactance at cutfr is the element's, from the closed form to 1e-12.
    const long double w = p.cutfr;
    struct row {
        bool shorted;
        long double value;
    };
    for (const row r : {row{true, 1e-9L}, row{true, 3e-9L}, row{false, 1e-12L}, row{false, 2.5e-12L}}) {
        tstub s = stub(r.shorted, r.value);
        s.fit_to_lumped_value(none, p, alumina, 1, true, false);
        EXPECT_NE(r.shorted ? s.stubviaind : s.stubcap, 0.0L);
        const long double X = s.input_impedance_at(p, w, alumina).im;
        const long double expected = r.shorted ? w * r.value : -1.0L / (w * r.value);
        EXPECT_LT(rel(X, expected), 1e-12L) << r.shorted << " " << static_cast<double>(r.value);
        EXPECT_EQ(s.stubSo, s.stubSbas);
        EXPECT_NEAR(static_cast<double>(s.stubZo),
                    static_cast<double>(alumina.line_impedance_at(s.stubWid, s.stubsqere)), 1e-9);
    }
}

TEST_F(StubFit, PlainStubsAndTheHalfLengthMinimum)
{
    // Without a medium there are no end effects: theta = atan(w L/Zo) or atan(w C Zo).
    const long double w = p.cutfr;
    tstub L = stub(true, 1e-9L, 0);
    L.fit_to_lumped_value(none, p, alumina, 1, false, false);
    EXPECT_LT(rel(L.stubSo, std::atan(w * 1e-9L / 50.0L) * light_speed / w), 1e-15L);
    tstub C = stub(false, 1e-12L, 0);
    C.fit_to_lumped_value(none, p, alumina, 1, false, false);
    EXPECT_LT(rel(C.stubSo, std::atan(w * 1e-12L * 50.0L) * light_speed / w), 1e-15L);

    // A band-pass pair resonating far below cutfr is fitted at bw1 = cutfr/10, where the plain
    // length would be shorter than half the length at cutfr: the half length is kept (the angle at
    // cutfr, turned into metres at bw1).
    param band = p;
    band.bpass = 1;
    band.bw1 = p.cutfr / 10.0;
    band.bw2 = p.cutfr * 10.0;
    const tstub partner = stub(false, 1e-9L, 0);
    tstub S = stub(true, 1e-9L, 0);
    S.fit_to_lumped_value(partner, band, alumina, 1, false, false);
    const long double w1 = static_cast<long double>(band.bw1);
    const long double Lm = std::atan(1e-9L * w / 50.0L) * light_speed / w1;
    const long double L1 = std::atan(w1 * 1e-9L / 50.0L) * light_speed / w1;
    ASSERT_LT(L1, Lm / 2.0L);
    EXPECT_LT(rel(S.stubSo, Lm / 2.0L), 1e-15L);
}

TEST_F(StubFit, FittingFrequencyOfBandDesigns)
{
    // The pair resonates at 1/sqrt(L C): below cutfr the fit is at bw1, at or above it at bw2.
    param band = p;
    band.bw1 = 2.0 * pi * 1.5e9;
    band.bw2 = 2.0 * pi * 2.5e9;
    auto fitted_reactance_freq = [&](const param& q, const tstub& partner) {
        tstub s = stub(true, 1e-9L, 0);
        s.fit_to_lumped_value(partner, q, alumina, 1, false, false);
        // tan(theta) = w L / Zo at the fitting frequency w: find w from the length.
        for (long double w : {static_cast<long double>(q.bw1), static_cast<long double>(q.bw2),
                              static_cast<long double>(q.cutfr)})
            if (rel(s.stubSo, std::atan(w * 1e-9L / 50.0L) * light_speed / w) < 1e-14L) return w;
        return 0.0L;
    };
    const long double wc = p.cutfr;
    const long double C_below = 1.0L / (1e-9L * (0.9L * wc) * (0.9L * wc));
    const long double C_above = 1.0L / (1e-9L * (1.1L * wc) * (1.1L * wc));
    struct row {
        const char* what;
        void (*set)(param&);
        long double partner_C;
        bool partner_short;
        double expected;
    };
    const row rows[] = {
        {"low pass", [](param&) {}, C_below, false, p.cutfr},
        {"band pass, below", [](param& q) { q.bpass = 1; }, C_below, false, band.bw1},
        {"band pass, above", [](param& q) { q.bpass = 1; }, C_above, false, band.bw2},
        {"band stop, below", [](param& q) { q.bstop = 1; }, C_below, false, band.bw1},
        {"diplexer kind 1", [](param& q) { q.diplex = 1; q.diptype = 1; }, C_above, false, band.bw2},
        {"diplexer kind 0", [](param& q) { q.diplex = 1; q.diptype = 0; }, C_below, false, p.cutfr},
        {"second diplexer kind 0", [](param& q) { q.diplex2 = 1; q.diptype = 0; }, C_below, false, band.bw1},
        {"band pass, equal ends", [](param& q) { q.bpass = 1; }, C_below, true, p.cutfr},
    };
    for (const row& r : rows) {
        param q = band;
        r.set(q);
        tstub partner = stub(r.partner_short, r.partner_C, 0);
        EXPECT_EQ(fitted_reactance_freq(q, partner), static_cast<long double>(r.expected)) << r.what;
    }
    // An absent partner keeps cutfr.
    param q = band;
    q.bpass = 1;
    EXPECT_EQ(fitted_reactance_freq(q, none), static_cast<long double>(p.cutfr));
}

TEST_F(StubFit, ShortStubRealisedAsSegment)
{
    // Fitted with its partner: theta = atan(Q P/(Q^2 - P + 1)), P = X1 X2, Q = Zo X2.
    const long double w = p.cutfr;
    tstub s = stub(true, 1e-9L, 0);
    s.stublseg = 1;
    s.stubWid = 1e-6L;
    tstub partner = stub(false, 1e-12L, 0);
    partner.stubsiz = 1e-3L;
    s.fit_to_lumped_value(partner, p, alumina, 1, false, false);
    const long double X1 = w * 1e-9L, X2 = w * 1e-3L, P = X1 * X2, Q = 50.0L * X2;
    EXPECT_LT(rel(s.stubSo, std::atan(Q * P / (Q * Q - P + 1.0L)) * light_speed / w), 1e-14L);
    // Shorter than wide: the plain length for its own inductance.
    s.stubWid = 1.0L;
    s.fit_to_lumped_value(partner, p, alumina, 1, false, false);
    EXPECT_LT(rel(s.stubSo, std::atan(X1 / 50.0L) * light_speed / w), 1e-14L);
    EXPECT_EQ(s.stubSbas, s.stubSo);
}

TEST_F(StubFit, KeepDimensionsLeavesTheLineModel)
{
    tstub s = stub(true, 1e-9L);
    s.stublseg = 1;
    s.stubWid = 0.3e-3L;
    s.stubZo = 77.0L;   // not the model's value for this width
    tstub partner = stub(false, 1e-12L);
    s.fit_to_lumped_value(partner, p, alumina, 1, false, true);
    EXPECT_EQ(s.stubZo, 77.0L);
    s.fit_to_lumped_value(partner, p, alumina, 1, false, false);
    EXPECT_NE(s.stubZo, 77.0L);
}

}  // namespace stub_fit_test_file
