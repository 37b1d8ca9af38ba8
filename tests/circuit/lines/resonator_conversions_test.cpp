// The resonator conversions of the realisation against their closed forms, the half-wave
// resonator segment, and the real-parts test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"
#include "circuit/lines/stub_solvers.h"

TEST(ResonatorConversions, StubImpedances)
{
    EXPECT_EQ(resonator_stub_impedance(1.0L, 1.0L, true), pi / 4.0L);
    EXPECT_EQ(resonator_stub_impedance(1.0L, 1.0L, false), 4.0L / pi);
    // (pi/4) w0 L for a short stub: the reactance slope of the LC resonator at w0.
    EXPECT_NEAR(static_cast<double>(resonator_stub_impedance(1e10L, 5e-9L, true)), 39.269908169872416, 1e-12);

    // At w = w2/4 the stub is an eighth wave long at w2/2: tan = 1.
    const long double v = 2e-9L, w = 1e10L, w2 = 4e10L;
    EXPECT_NEAR(static_cast<double>(stub_impedance_for_element(v, w, w2, true)), static_cast<double>(v * w), 1e-12);
    EXPECT_NEAR(static_cast<double>(stub_impedance_for_element(v, w, w2, false)), static_cast<double>(1.0L / (v * w)),
                1e-15);
    // The element's reactance is presented: Z tan(pi w/w2) = w L and tan(pi w/w2)/Z = w C.
    const long double t = std::tan(pi * 0.3L);
    EXPECT_NEAR(static_cast<double>(stub_impedance_for_element(v, w, w / 0.3L, true) * t),
                static_cast<double>(w * v), 1e-9);
    EXPECT_NEAR(static_cast<double>(t / stub_impedance_for_element(1e-12L, w, w / 0.3L, false)),
                static_cast<double>(w * 1e-12L), 1e-20);

    auto t2 = std::make_unique<transline>();
    const auto before = std::make_unique<transline>(*t2);
    EXPECT_FALSE(realisation_final_hook(*t2));
    EXPECT_TRUE(*t2 == *before);
}

TEST(ResonatorConversions, HalfWaveResonator)
{
    tstub s1, s5;
    s1.stubtl = 4e-9L;
    s1.stubtc = 2e-12L;
    s5.stubtl = 1e-9L;
    s5.stubtc = 2e-12L;
    param p;
    p.Tcq = 100;
    p.Tcp = 2;
    p.Tcs = 3;
    p.reserved2 = 0.1;
    p.Tlq = 50;
    p.Tlp = 5;
    p.Tls = 6;
    p.reserved1 = 0.2;
    struct row {
        const char* what;
        bool balanced;
        double cutfr, bw, x;
        long double L, C;
        bool narrow;
    };
    const row rows[] = {
        {"narrow", false, 1e10, 0.19e10, 7.0, 4e-9L, 2e-12L, true},
        {"wide at 0.2", false, 1e10, 0.2e10, 7.0, 4e-9L, 2e-12L, false},
        {"no cut-off", false, 0.0, 0.0, 7.0, 4e-9L, 2e-12L, false},
        {"balanced", true, 1e10, 0.1e10, 0.0, 5e-9L, 1e-12L, true},
    };
    for (const row& r : rows) {
        p.cutfr = r.cutfr;
        p.bw = r.bw;
        tseg g;
        g.Vo = 1e8L;
        g.iport = 3;
        g.set_half_wave_resonator(s1, s5, r.balanced, r.x, p);
        const long double w0 = 1.0L / std::sqrt(r.L * r.C);
        EXPECT_TRUE(g.segllres && g.seglseg && g.lind && g.lcap) << r.what;
        EXPECT_EQ(g.segtl, r.L) << r.what;
        EXPECT_EQ(g.indval, r.L) << r.what;
        EXPECT_EQ(g.capval, r.C) << r.what;
        EXPECT_NEAR(static_cast<double>(g.So), static_cast<double>(pi * 1e8L / w0), 1e-15) << r.what;
        const long double gval = r.narrow ? w0 * r.L : r.x + std::sqrt(r.L / r.C + r.x * r.x);
        EXPECT_NEAR(static_cast<double>(g.Zo), static_cast<double>(2.0L * gval / pi), 1e-12) << r.what;
        EXPECT_EQ(g.iport, 0);
        EXPECT_EQ(g.capq, 100.0L);
        EXPECT_EQ(g.caprp, 2.0L);
        EXPECT_EQ(g.caprs, 3.0L);
        EXPECT_EQ(g.capXr, static_cast<long double>(0.1));
        EXPECT_EQ(g.indq, 50.0L);
        EXPECT_EQ(g.indrp, 5.0L);
        EXPECT_EQ(g.indrs, 6.0L);
        EXPECT_EQ(g.indXr, static_cast<long double>(0.2));
    }
    // The half-wave line resonates where the LC pair does.
    p.cutfr = 0.0;
    tseg g;
    g.Vo = 1e8L;
    g.set_half_wave_resonator(s1, s5, false, 0.0, p);
    g.segllres = 0;
    g.segtc = 0.0L;
    EXPECT_NEAR(static_cast<double>(g.resonant_frequency()), static_cast<double>(1.0L / std::sqrt(8e-21L)), 1e-3);
}

TEST(ResonatorConversions, RealParts)
{
    auto t = std::make_unique<transline>();
    t->Ns = 3;
    for (int i = 0; i <= 4; ++i) t->seg[i].So = 0.0L;
    struct row {
        const char* what;
        void (*change)(transline&);
        bool expected;
    };
    const row rows[] = {
        {"all lengths zero", [](transline&) {}, false},
        {"segment 0 long", [](transline& f) { f.seg[0].So = 0.01L; }, true},
        {"segment 0 lossy", [](transline& f) { f.seg[0].Ro = 1.0L; }, true},
        {"segment 0 even-mode loss", [](transline& f) { f.seg[0].Ge = 1e-3L; }, true},
        {"segment 2 long", [](transline& f) { f.seg[2].So = 0.01L; }, true},
        {"segment past Ns", [](transline& f) { f.seg[4].So = 0.01L; }, false},
        {"lossy lumped stub", [](transline& f) { f.stub[3][1].stubval = f.stub[3][1].stublump = 1; f.stub[3][1].stubsizq = 50; }, true},
        {"lumped stub with line loss only", [](transline& f) { f.stub[3][1].stubval = f.stub[3][1].stublump = 1; f.stub[3][1].stubRo = 1; }, false},
        {"lossy line stub", [](transline& f) { f.stub[8][3].stubval = 1; f.stub[8][3].stubGo = 1e-3L; }, true},
        {"absent lossy stub", [](transline& f) { f.stub[8][3].stubRo = 1; }, false},
        {"row 0 stub", [](transline& f) { f.stub[0][1].stubval = 1; f.stub[0][1].stubRo = 1; }, false},
        {"diplexer table without diplexer", [](transline& f) { f.dseg[0].So = 0.01L; }, false},
        {"diplexer common line", [](transline& f) { f.param.diplex = 1; f.dseg[0].So = 0.01L; }, true},
        {"diplexer second line without parcomp", [](transline& f) { f.param.diplex = 1; f.dseg[1].So = 0.01L; }, false},
        {"diplexer second line", [](transline& f) { f.param.diplex = 1; f.parcomp = 1; f.dseg[1].So = 0.01L; }, true},
        {"diplexer stub", [](transline& f) { f.param.diplex2 = 1; f.parcomp = 1; f.dstub[2][2].stubval = 1; f.dstub[2][2].stubRo = 1; }, true},
        {"third line of a first diplexer", [](transline& f) { f.param.diplex = 1; f.parcomp = 1; f.dseg[2].So = 0.01L; }, false},
        {"third line of a second diplexer", [](transline& f) { f.param.diplex2 = 1; f.parcomp = 1; f.dseg[2].So = 0.01L; }, true},
    };
    for (const row& r : rows) {
        auto f = std::make_unique<transline>(*t);
        r.change(*f);
        EXPECT_EQ(f->has_real_parts(), r.expected) << r.what;
    }
}
