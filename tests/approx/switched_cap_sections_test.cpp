// The z-domain sections a switched-capacitor synthesis starts from: FIR cascades and their merge,
// the section gains, and the pole and zero data of sections designed in the z plane (checked
// against scipy.signal.bilinear).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "approx/switched_cap_sections.h"
#include "numeric/complexl.h"

namespace {

complexl on_circle(int k, int count)
{
    const long double t = 3.14159265358979323846L * (k + 0.5L) / count;
    return complexl(cosl(t), sinl(t));
}

long double gain_product(const polyml& c)
{
    long double p = 1.0L;
    for (int j = 1; j <= c.npol; ++j) p *= c.section[j].extra;
    return p;
}

// A cascade of `count` first-order FIR sections (z - r_j)/z with real zeros r_j.
std::unique_ptr<polyml> first_order_fir(int count)
{
    auto c = std::make_unique<polyml>();
    c->clear(count);
    for (int j = 1; j <= count; ++j) {
        polys2l& s = c->section[j];
        s.num = polysl(1);
        s.num.co[0] = -(0.5L + 0.4L * std::sin(0.7L * j));
        s.num.co[1] = 1.0L;
        s.den = polysl(1);
        s.den.co[1] = 1.0L;
    }
    return c;
}

TEST(SwitchedCapSections, FirCascadeTimesItsGainIsTheTransferFunction)
{
    polyL taps(11);
    const long double h[12] = {0.02L, -0.05L, 0.11L, 0.3L, 0.45L, 0.3L, 0.11L, -0.05L, 0.02L, 0.01L, 0.0L, 0.0L};
    for (int j = 0; j <= 11; ++j) taps.co[j] = h[j];
    taps.val = 1;
    poly2l g;
    auto c = std::make_unique<polyml>();
    ASSERT_TRUE(fir_cascade(taps, g, *c));
    // The two zero taps at the top are dropped from the numerator; the denominator stays z^11.
    EXPECT_EQ(g.num.or, 9);
    EXPECT_EQ(g.den.or, 11);
    EXPECT_EQ(g.val, 1);
    for (const long double gain : {2.5L, -2.5L}) {
        spread_fir_gain(*c, gain);
        EXPECT_NEAR(static_cast<double>(gain_product(*c)), static_cast<double>(gain), 1e-15);
        for (int k = 0; k < 20; ++k) {
            const complexl z = on_circle(k, 20);
            complexl want(0.0L, 0.0L), zp(1.0L, 0.0L);
            for (int j = 0; j <= 11; ++j) {
                want = want + zp * h[j];
                zp = zp * z;
            }
            want = want / zp * z * gain;  // taps(z) / z^11
            const complexl got = c->evaluate(z) * gain_product(*c);
            EXPECT_LT(static_cast<double>(abs(got - want)), 1e-12 * static_cast<double>(abs(want) + 1e-3L)) << k;
        }
        for (int j = 1; j <= c->npol; ++j) {
            EXPECT_EQ(c->wo[j], -1.0L);
            EXPECT_EQ(c->wn[j], -1.0L);
            EXPECT_EQ(c->Q[j], -1.0L);
        }
    }
    polyL stale = taps;
    stale.val = 0;
    EXPECT_FALSE(fir_cascade(stale, g, *c));
}

TEST(SwitchedCapSections, EvenSectionCountsKeepTheSign)
{
    for (const int count : {1, 2, 3, 4}) {
        auto c = first_order_fir(count);
        spread_fir_gain(*c, -16.0L);
        EXPECT_NEAR(static_cast<double>(gain_product(*c)), -16.0, 1e-12) << count;
        EXPECT_LT(c->section[1].extra, 0.0L);
        for (int j = 2; j <= count; ++j) EXPECT_GT(c->section[j].extra, 0.0L);
    }
}

TEST(SwitchedCapSections, LongFirCascadesMergeDownToTheLimit)
{
    auto c = first_order_fir(150);
    auto before = std::make_unique<polyml>(*c);
    merge_first_order_sections(*c);
    EXPECT_LE(c->npol, fir_section_limit);
    EXPECT_GT(c->npol, 75);
    for (int k = 0; k < 20; ++k) {
        const complexl z = on_circle(k, 20);
        const complexl a = before->evaluate(z), b = c->evaluate(z);
        EXPECT_LT(static_cast<double>(abs(a - b)), 1e-9 * static_cast<double>(abs(a))) << k;
    }
    // Exactly at the limit nothing changes.
    auto at_limit = first_order_fir(fir_section_limit);
    merge_first_order_sections(*at_limit);
    EXPECT_EQ(at_limit->npol, fir_section_limit);
    for (int j = 1; j <= fir_section_limit; ++j) EXPECT_EQ(at_limit->section[j].den.or, 1);
}

// H(s) = (s^2 + wn^2) / (s^2 + (wo/Q) s + wo^2) with wo = 2, Q = 3, wn = 5, mapped by
// scipy.signal.bilinear with fs = 10; z coefficients in ascending powers.
polys2l z_section(long double n0, long double n1, long double n2, long double d0, long double d1)
{
    polys2l s;
    s.num = polysl(2);
    s.num.co[0] = n0;
    s.num.co[1] = n1;
    s.num.co[2] = n2;
    s.den = polysl(2);
    s.den.co[0] = d0;
    s.den.co[1] = d1;
    s.den.co[2] = 1.0L;
    s.param.tn = 0.1;
    return s;
}

TEST(SwitchedCapSections, DirectSectionsCarryTheAnalogueFrequenciesAndQ)
{
    auto chosen = std::make_unique<polyml>();
    auto other = std::make_unique<polyml>();
    chosen->clear(3);
    other->clear(3);
    chosen->section[1] = z_section(1.0183706070287541L, -1.7971246006389776L, 1.0183706070287541L,
                                   0.9361022364217253L, -1.8977635782747604L);
    // The same poles with the zeros at 25 rad/s, more than ten times the pole frequency.
    chosen->section[2] = z_section(2.4560702875399363L, 1.0782747603833867L, 2.4560702875399363L,
                                   0.9361022364217253L, -1.8977635782747604L);
    // A pole at the origin.
    chosen->section[3] = z_section(1.0L, 0.5L, 0.0L, 0.0L, 0.3L);
    direct_section_data(*chosen, *other, 0.0);
    // The pairing may reorder the sections; find each by its data in the untouched twin.
    EXPECT_NEAR(static_cast<double>(other->wo[1]), 2.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(other->Q[1]), 3.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(other->wn[1]), 5.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(other->wo[2]), 2.0, 1e-9);
    EXPECT_EQ(other->wn[2], -1.0L);
    EXPECT_EQ(other->wo[3], -1.0L);
    EXPECT_EQ(other->wn[3], -1.0L);
    EXPECT_EQ(other->Q[3], -1.0L);
}

TEST(SwitchedCapSections, ContinuousDataFollowTheChosenForm)
{
    auto s = std::make_unique<polyml>();
    auto zc = std::make_unique<polyml>();
    auto zp = std::make_unique<polyml>();
    s->clear(3);
    zc->clear(3);
    zp->clear(3);
    s->section[1] = z_section(25.0L, 0.0L, 1.0L, 4.0L, 2.0L / 3.0L);
    s->wo[1] = 2.0L;
    s->Q[1] = 3.0L;
    s->section[2].num = polysl(0);
    s->section[2].num.co[0] = 1.0L;
    s->section[2].den = polysl(1);
    s->section[2].den.co[0] = 0.5L;
    s->section[2].den.co[1] = 1.0L;
    s->wo[2] = 0.5L;
    s->Q[2] = 7.0L;
    // An integrator: no pole frequency.
    s->section[3].den = polysl(1);
    s->section[3].den.co[1] = 1.0L;
    s->wo[3] = 9.0L;
    continuous_section_data(*s, *zc, *zp);
    for (const polyml* z : {zc.get(), zp.get()}) {
        EXPECT_EQ(z->wo[1], 2.0L);
        EXPECT_EQ(z->Q[1], 3.0L);
        EXPECT_NEAR(static_cast<double>(z->wn[1]), 5.0, 1e-15);
        EXPECT_EQ(z->wo[2], 0.5L);
        EXPECT_EQ(z->Q[2], -1.0L);
        EXPECT_EQ(z->wn[2], -1.0L);
        EXPECT_EQ(z->wo[3], -1.0L);
    }
}

TEST(SwitchedCapSections, SectionGainsAreMagnitudesUnlessTheNumeratorLeads)
{
    auto s = std::make_unique<polyml>();
    auto z = std::make_unique<polyml>();
    s->clear(3);
    z->clear(3);
    // -3 / (2 s^2 + s + 1): second-order denominator, constant numerator.
    s->section[1].num = polysl(0);
    s->section[1].num.co[0] = -3.0L;
    s->section[1].den = polysl(2);
    s->section[1].den.co[0] = 1.0L;
    s->section[1].den.co[1] = 1.0L;
    s->section[1].den.co[2] = 2.0L;
    // -4 s^2 / (s + 2): numerator order above the denominator's keeps its sign.
    s->section[2].num = polysl(2);
    s->section[2].num.co[2] = -4.0L;
    s->section[2].den = polysl(1);
    s->section[2].den.co[0] = 2.0L;
    s->section[2].den.co[1] = 1.0L;
    // -6 s / (s^2 + s + 4): the denominator's s coefficient is the reference.
    s->section[3].num = polysl(1);
    s->section[3].num.co[1] = -6.0L;
    s->section[3].den = polysl(2);
    s->section[3].den.co[0] = 4.0L;
    s->section[3].den.co[1] = 3.0L;
    s->section[3].den.co[2] = 1.0L;
    section_gains(*s, *z, 11, 10.0);
    EXPECT_EQ(z->section[1].extra, 3.0L);  // |b0 / a0|
    EXPECT_EQ(z->section[2].extra, -4.0L);
    EXPECT_EQ(z->section[3].extra, 2.0L);  // |b1 / a1|
    section_gains(*s, *z, 10, 10.0);
    EXPECT_NEAR(static_cast<double>(z->section[1].extra), 300.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(z->section[2].extra), -0.4, 1e-15);
    EXPECT_NEAR(static_cast<double>(z->section[3].extra), 20.0, 1e-13);
}

}  // namespace
