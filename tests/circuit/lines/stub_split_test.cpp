// The wide-stub splitting pass and the width trim: which positions split, how the tables move,
// that the two halves in parallel present the unsplit element, the capacity of the position
// tables, the shaped-stub failure notice once per run, and the trim's target and limits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "circuit/lines/line_controls.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "numeric/notice.h"
#include "substrate_fixture.h"

namespace {

const tsub alumina = substrate(2, 9.8L, 0.635e-3L, 5e-6L);
const long double H = alumina.total_height();

long double rel(long double a, long double b) { return std::fabs(a - b) / std::fabs(b); }

class StubSplit : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_width_upper_limit(0.0L);
        set_width_lower_limit(0.0L);
        lines_state().stub_notice_shown = 0;
        t = std::make_unique<transline>();
        t->tsub = alumina;
        t->param.cutfr = 2.0 * pi * 2e9;
        t->param.Tsplit = 1;
        t->param.Tsplitrat = 1.0;
        t->param.Twidval = 1.5;
        t->param.Tresval = 1.5;
        t->rg = 50.0;
        t->rl = 50.0;
        t->xbrg = 7.0;
        t->cbal = 1;
        t->Ns = 3;
        for (int k = 0; k <= 4; ++k) {
            tseg& g = t->seg[k];
            g.So = 5e-3L;
            g.segWid = 0.6e-3L;
            g.segtximp = 2;
            g.compute_line_model(alumina, t->param);
            t->lbal[k] = 1;
        }
        for (int k = 1; k <= 3; ++k) t->stub[1][k] = open_stub(1e-12L, 0.3e-3L);
    }
    void TearDown() override
    {
        set_width_upper_limit(0.0L);
        set_width_lower_limit(0.0L);
        lines_state().stub_notice_shown = 0;
    }

    tstub open_stub(long double C, long double W) const
    {
        tstub s;
        s.stubval = 1;
        s.stubtximp = 2;
        s.stubsiz = C;
        s.stubWid = s.stubWidbas = W;
        s.fit_to_lumped_value(tstub(), t->param, alumina, 1, false, false);
        return s;
    }

    long double reactance(const tstub& s, bool bare) const
    {
        tstub e = s;
        e.stub_model_switch = 1;
        if (bare) e.stubcap = e.stubviaind = 0.0L;  // the line alone, without its end
        return e.input_impedance_at(t->param, t->param.cutfr, alumina).im;
    }

    std::unique_ptr<transline> t;
};

}  // namespace

TEST_F(StubSplit, NoMediumChangesNothing)
{
    t->tsub.tsubtype = 0;
    t->stub[1][2] = open_stub(2e-12L, 3e-3L);
    const auto before = std::make_unique<transline>(*t);
    EXPECT_FALSE(t->split_wide_stubs());
    EXPECT_TRUE(*t == *before);
}

TEST_F(StubSplit, NothingToSplitChangesOnlyTheBalanceAndJunctions)
{
    auto expected = std::make_unique<transline>(*t);
    for (int n = 1; n <= 3; ++n) expected->update_junction_capacitance(n);
    expected->rg = 57.0;
    expected->xbrg = 0.0;
    expected->cbal = 0;
    for (int k = 0; k <= 3; ++k) expected->lbal[k] = 0;
    EXPECT_TRUE(t->split_wide_stubs());
    EXPECT_TRUE(*t == *expected);
    EXPECT_EQ(t->lbal[4], 1);   // past Ns
}

TEST_F(StubSplit, ThresholdAndShift)
{
    // Exactly H R wide: no split. A little wider: position 2 splits, position 3 moves to 4.
    for (long double W : {H, H * 1.001L}) {
        SetUp();
        t->stub[1][2] = open_stub(2e-12L, W);
        t->stub[1][2].stubWid = W;
        t->stub[1][3].stubsiz = 3e-12L;   // marks the position that moves
        t->seg[2].So = 7e-3L;
        t->ires[3] = 0;
        t->icoup[3] = 5;
        t->womod[3] = 1;
        const bool splits = W > H;
        EXPECT_TRUE(t->split_wide_stubs());
        EXPECT_EQ(t->Ns, splits ? 4 : 3);
        const int moved = splits ? 4 : 3;
        EXPECT_EQ(t->stub[1][moved].stubsiz, 3e-12L);
        EXPECT_EQ(t->icoup[moved], 5);
        EXPECT_EQ(t->womod[moved], 1);
        EXPECT_EQ(t->seg[moved - 1].So, 7e-3L);
        if (!splits) continue;
        EXPECT_EQ(t->seg[2].So, 0.0L);   // the halves are joined by a segment of no length
        EXPECT_EQ(t->stub[1][2].stubisplit, 1);
        EXPECT_EQ(t->stub[1][3].stubisplit, -1);
        EXPECT_EQ(t->stub[1][2].stubsiz, 1e-12L);   // an open stub's element is halved
        tstub a = t->stub[1][2], b = t->stub[1][3];
        b.stubisplit = a.stubisplit;
        EXPECT_TRUE(a == b);
    }
}

TEST_F(StubSplit, HalvesInParallelPresentTheElement)
{
    // Re-sized halves (no fixed width): the impedance doubles at the same electrical length.
    // With "Optimize" checked that is all: each bare half presents twice the bare reactance.
    tstub wide = open_stub(2e-12L, 2e-3L);
    t->stub[1][2] = wide;
    const long double X0 = reactance(wide, true);
    {
        TCheckBox optimize{nullptr};
        optimize.SetChecked(true);
        optimize.SetVisible(true);
        line_controls().ETOptimize = &optimize;
        auto f = std::make_unique<transline>(*t);
        ASSERT_TRUE(f->split_wide_stubs());
        line_controls().ETOptimize = nullptr;
        EXPECT_LT(rel(reactance(f->stub[1][2], true), 2.0L * X0), 1e-9L);
        EXPECT_LT(rel(reactance(f->stub[1][3], true), 2.0L * X0), 1e-9L);
        EXPECT_LT(f->stub[1][2].stubWid, wide.stubWid);
    }
    // Otherwise the trim brings each half with its end capacitance to that reactance within 1 %.
    ASSERT_TRUE(t->split_wide_stubs());
    EXPECT_LT(rel(reactance(t->stub[1][2], false) / 2.0L, X0), 0.01L);
    EXPECT_LT(rel(reactance(t->stub[1][3], false) / 2.0L, X0), 0.01L);

    // Fixed-width open stubs refitted to half their capacitance: exact at cutfr.
    SetUp();
    t->param.Tfixwidrad = 1;
    tstub open = open_stub(2e-12L, 2e-3L);
    open.stublfixangwid = 1;
    t->stub[1][2] = open;
    ASSERT_TRUE(t->split_wide_stubs());
    const long double w = t->param.cutfr;
    const long double Xc = reactance(t->stub[1][2], false);
    EXPECT_EQ(t->stub[1][2].stubsiz, 1e-12L);
    EXPECT_LT(rel(Xc / 2.0L, -1.0L / (w * 2e-12L)), 1e-12L);
    EXPECT_EQ(t->stub[1][2].stubWid, H * 1.5L);

    // Short-circuited stubs refitted to twice their inductance: exact at cutfr.
    SetUp();
    t->param.Tfixres = 1;
    tstub shorted = open_stub(2e-12L, 2e-3L);
    shorted.stublshort = 1;
    shorted.stubsiz = 2e-9L;
    shorted.stublfixangwid = 1;
    t->stub[1][2] = shorted;
    ASSERT_TRUE(t->split_wide_stubs());
    EXPECT_EQ(t->stub[1][2].stubsiz, 4e-9L);
    EXPECT_LT(rel(reactance(t->stub[1][2], false) / 2.0L, w * 2e-9L), 1e-12L);
    EXPECT_LT(rel(reactance(t->stub[1][3], false) / 2.0L, w * 2e-9L), 1e-12L);
}

TEST_F(StubSplit, PositionsThatNeverSplit)
{
    struct row {
        const char* what;
        int n;
        void (*change)(transline&);
    };
    const row rows[] = {
        {"resonator position", 2, [](transline& f) { f.ires[2] = 1; }},
        {"no line before it", 2, [](transline& f) { f.seg[1].So = 0.0L; }},
        {"no line after it", 2, [](transline& f) { f.seg[2].So = 0.0L; }},
        {"after the first of a split pair", 2, [](transline& f) { f.stub[1][1].stubisplit = 1; }},
        {"lumped stub", 2, [](transline& f) { f.stub[1][2].stublump = 1; }},
        {"no medium on the stub", 2, [](transline& f) { f.stub[1][2].stubtximp = 0; }},
    };
    for (const row& r : rows) {
        SetUp();
        t->stub[1][r.n] = open_stub(2e-12L, 2e-3L);
        r.change(*t);
        t->split_wide_stubs();
        EXPECT_EQ(t->Ns, 3) << r.what;
    }
    // A lumped row-1 stub beside a line of no length lets the position split; so does position 1
    // after a split pair's first half.
    SetUp();
    t->stub[1][2] = open_stub(2e-12L, 2e-3L);
    t->seg[1].So = 0.0L;
    t->stub[1][1].stublump = 1;
    t->split_wide_stubs();
    EXPECT_EQ(t->Ns, 4);
    SetUp();
    t->stub[1][1] = open_stub(2e-12L, 2e-3L);
    t->stub[1][0].stubisplit = 1;
    t->split_wide_stubs();
    EXPECT_EQ(t->Ns, 4);
    // Two wide neighbours: the inserted position is not tested, the pass goes on two further.
    SetUp();
    t->stub[1][2] = open_stub(2e-12L, 2e-3L);
    t->stub[1][3] = open_stub(2e-12L, 2e-3L);
    t->split_wide_stubs();
    EXPECT_EQ(t->Ns, 5);
    EXPECT_EQ(t->stub[1][4].stubisplit, 1);
    EXPECT_EQ(t->stub[1][5].stubisplit, -1);
}

TEST_F(StubSplit, FullTablesLeaveTheStubWhole)
{
    // Positions 0 .. Ns + 1 fill the tables: no free position, so no split and no write past
    // the end; the pass goes on and still clears the balance marks.
    const int last = transline::positions - 2;
    t->Ns = last;
    for (int k = 0; k <= last + 1; ++k) {
        t->seg[k] = t->seg[0];
        if (k >= 1 && k <= last) t->stub[1][k] = t->stub[1][1];
    }
    t->stub[1][last - 1] = open_stub(2e-12L, 2e-3L);
    const tstub before = t->stub[1][last - 1];
    EXPECT_TRUE(t->split_wide_stubs());
    EXPECT_EQ(t->Ns, last);
    EXPECT_TRUE(t->stub[1][last - 1] == before);
    EXPECT_EQ(t->xbrg, 0.0);
    // One position fewer: the split fits.
    SetUp();
    t->Ns = last - 1;
    for (int k = 0; k <= last; ++k) {
        t->seg[k] = t->seg[0];
        if (k >= 1 && k <= last - 1) t->stub[1][k] = t->stub[1][1];
    }
    t->stub[1][last - 1] = open_stub(2e-12L, 2e-3L);
    EXPECT_TRUE(t->split_wide_stubs());
    EXPECT_EQ(t->Ns, last);
    EXPECT_EQ(t->stub[1][last].stubisplit, -1);
}

TEST_F(StubSplit, ShapedStubFailureNoticeOncePerRun)
{
    // A delta stub no angle and radius can give (100 pF at 2 GHz with its zero at 2.5 GHz)
    // becomes straight at its previous width; the notice appears once for two passes.
    RecordingNoticeSink sink;
    t->param.Tshape = 1;
    t->param.Tnull = 2.0 * pi * 2.5e9;
    t->param.adjradwid = 1;
    t->param.Tsplitrat = 30.0;   // degrees for shaped stubs
    tstub delta = open_stub(200e-12L, 0.3e-3L);
    delta.stubishape = 1;
    delta.stubradang = 40.0L * pi / 180.0L;
    t->stub[1][2] = delta;
    auto second = std::make_unique<transline>(*t);
    ASSERT_TRUE(t->split_wide_stubs());
    EXPECT_EQ(t->Ns, 4);
    EXPECT_EQ(t->stub[1][2].stubishape, 0);
    EXPECT_EQ(t->stub[1][2].stubWid, 0.3e-3L);
    EXPECT_EQ(t->stub[1][3].stubishape, 0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "Error");
    EXPECT_EQ(sink.notices[0].line1, "Unable to Compute Delta Stubs");
    EXPECT_EQ(sink.notices[0].line2,
              "Try Straight or Radial Stubs, Fixed angle, or Different 1/4 Length Frequency or Dielectric Height.");
    ASSERT_TRUE(second->split_wide_stubs());
    EXPECT_EQ(second->stub[1][2].stubishape, 0);
    EXPECT_EQ(sink.notices.size(), 1u);
}

TEST_F(StubSplit, TrimMeetsItsTarget)
{
    const long double w = t->param.cutfr;
    // Default target: the stub's own reactance without its end capacitance.
    tstub s = open_stub(2e-12L, 1e-3L);
    const long double X0 = reactance(s, true);
    EXPECT_TRUE(s.trim_width(alumina, w, t->param));
    EXPECT_LT(rel(reactance(s, false), X0), 0.01L);
    // A given target: -40 ohm from a stub at about -60.
    tstub g = open_stub(1.3e-12L, 1e-3L);
    g.trim_width_to(complexl(0.0L, -40.0L), alumina, w, t->param);
    EXPECT_LT(rel(reactance(g, false), -40.0L), 0.01L);
    // Within the width limits: an upper limit below the trimmed width holds it.
    const long double trimmed = g.stubWid;
    set_width_upper_limit(0.9L * trimmed);
    tstub u = open_stub(1.3e-12L, 0.5L * trimmed);
    u.trim_width_to(complexl(0.0L, -40.0L), alumina, w, t->param);
    EXPECT_EQ(u.stubWid, 0.9L * trimmed);
}

TEST_F(StubSplit, TrimLeavesStubsItMustNotTouch)
{
    const long double w = t->param.cutfr;
    struct row {
        const char* what;
        void (*change)(tstub&);
    };
    const row rows[] = {
        {"short-circuited, default target", [](tstub& s) { s.stublshort = 1; }},
        {"fixed width, default target", [](tstub& s) { s.stubwfixed = 1; }},
        {"segment stub", [](tstub& s) { s.stublseg = 1; }},
        {"shaped", [](tstub& s) { s.stubishape = 2; }},
        {"no medium", [](tstub& s) { s.stubtximp = 0; }},
        {"at the lower limit", [](tstub& s) { set_width_lower_limit(s.stubWid); }},
        {"at the upper limit", [](tstub& s) { set_width_upper_limit(s.stubWid); }},
    };
    for (const row& r : rows) {
        tstub s = open_stub(2e-12L, 1e-3L);
        r.change(s);
        const tstub before = s;
        EXPECT_TRUE(s.trim_width(alumina, w, t->param)) << r.what;
        EXPECT_TRUE(s == before) << r.what;
        set_width_upper_limit(0.0L);
        set_width_lower_limit(0.0L);
    }
    // A short-circuited stub is trimmed to a given target.
    tstub sh = open_stub(2e-12L, 1e-3L);
    sh.stublshort = 1;
    sh.compute_line_model(alumina, t->param);
    const tstub before = sh;
    sh.trim_width_to(complexl(0.0L, 1.02L * reactance(before, false)), alumina, w, t->param);
    EXPECT_NE(sh.stubWid, before.stubWid);
    EXPECT_EQ(sh.stub_nores_copy, before.stub_nores_copy);
    EXPECT_EQ(sh.stub_model_switch, before.stub_model_switch);
}

TEST_F(StubSplit, TrimSettledByTheFirstScaling)
{
    // When scaling the width by the reactance ratio already meets the target to 1 %, no Newton
    // step follows: the width is exactly the scaled one.
    const long double w = t->param.cutfr;
    tstub s = open_stub(2e-12L, 1e-3L);
    tstub probe = s;
    probe.stub_nores_copy = 0;
    probe.stub_model_switch = 1;
    const long double X = probe.input_impedance_at(t->param, w, alumina).im;
    const long double Xt = 1.004L * X;
    s.trim_width_to(complexl(0.0L, Xt), alumina, w, t->param);
    EXPECT_EQ(s.stubWid, 1e-3L * X / Xt);
}

TEST_F(StubSplit, RadialStubSplitsIntoTwoSolvedHalves)
{
    // A radial stub wider than 30 degrees splits; each half is solved again for half the
    // capacitance, hung in shunt on its line, and presents it at cutfr with its zero at Tnull.
    RecordingNoticeSink sink;
    t->param.Tshape = 2;
    t->param.Tnull = 2.0 * pi * 5e9;
    t->param.Tsplitrat = 30.0;
    tstub radial = open_stub(4e-12L, 0.3e-3L);
    radial.stubishape = 2;
    radial.stubradang = 70.0L * pi / 180.0L;
    t->stub[1][2] = radial;
    ASSERT_TRUE(t->split_wide_stubs());
    EXPECT_TRUE(sink.notices.empty());
    ASSERT_EQ(t->Ns, 4);
    for (int k : {2, 3}) {
        const tstub& s = t->stub[1][k];
        EXPECT_EQ(s.stubishape, 2) << k;
        EXPECT_EQ(s.stubsiz, 2e-12L) << k;
        EXPECT_TRUE(s.stublradshunt) << k;
        EXPECT_LE(s.stubradang, 120.0L * pi / 180.0L) << k;
        EXPECT_LT(s.stubradin, s.stubSo) << k;
        tstub e = s;
        e.stub_nores_copy = e.stub_model_switch = 1;
        e.stubcap = 0.0L;
        const long double w1 = t->param.cutfr;
        EXPECT_LE(std::fabs(w1 * e.stubsiz * e.input_impedance_at(t->param, w1, alumina).im + 1.0L), 1e-3L) << k;
        EXPECT_LT(std::fabs(e.input_impedance_at(t->param, t->param.Tnull, alumina).im), 1e-3L) << k;
    }
    EXPECT_EQ(t->stub[1][2].stubisplit, 1);
    EXPECT_EQ(t->stub[1][3].stubisplit, -1);
}
