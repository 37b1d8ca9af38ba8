// The distributed filter record: write → read → write round trips of realised and hand-sized
// filters (stubs, shaped stubs, coupled sections, lumped parts, a two-channel design with its
// common-port tables, a matching network with complex terminations), the re-read filter's
// response against the original's, the reader's edge rules and the window block.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "export/layout_fixtures.h"
#include "file/transline_record.h"
#include "support/coupled_fixture.h"

using namespace calvera::file;
using namespace layout_fixtures;

namespace {

std::unique_ptr<transline> fresh() {
    auto t = std::make_unique<transline>();
    start_transline_record(*t);
    return t;
}

std::string written(const transline& t, std::string_view prefix = "trn") {
    std::string out;
    write_transline_record(out, prefix, t);
    return out;
}

std::unique_ptr<transline> read_back(const std::string& text, std::string_view prefix = "trn") {
    auto t = fresh();
    for (const std::string& line : text_lines(text)) {
        const auto l = split_design_line(line);
        EXPECT_TRUE(l.has_value()) << line;
        if (!l) continue;
        EXPECT_TRUE(parse_transline_key(*l, prefix, *t)) << "not read back: " << line;
    }
    validate(*t);
    return t;
}

void line(transline& t, std::string_view text) {
    const auto l = split_design_line(text);
    ASSERT_TRUE(l.has_value());
    parse_transline_key(*l, "trn", t);
}

// A two-channel design: the common-port segments differ from one another and from the first
// table, with a common-port stub under a negative index.
std::unique_ptr<transline> two_channel_design() {
    auto t = stub_band_pass();
    t->param.diplex = 1;
    t->dseg[0].Zo = 42;
    t->dseg[0].So = 0.01L;
    t->dseg[0].Sbas = 0.012L;
    t->dseg[1].Zo = 43;
    t->dseg[2].So = 0.02L;
    t->dseg[2].sqere = 1.5L;
    t->dseg[1].Ao = 0.25L;
    t->dseg[2].segWid = 1e-3L;
    t->seg[0].Zo = 42;  // equal to the common-port reference, not to anything else
    t->dstub[2][1].stubval = 1;
    t->dstub[2][1].stubZo = 60;
    t->dstub[2][1].stubSo = 0.003L;
    return t;
}

// A matching network with complex source and shared terminations.
std::unique_ptr<transline> matching_network() {
    auto t = single_junction();
    t->ntab = 4;
    t->ntabzs = 2;
    t->lzmode = 1;
    for (int i = 0; i <= 4; ++i) {
        t->zs[i] = complexl(50.0L + i / 3.0L, -1.0L / (i + 7));
        t->zl[i] = complexl(25.0L + i / 7.0L, 3.0L / (i + 1));
        t->zin[i] = complexl(1.0L / 3.0L, i);
        t->zomega[i] = 2e9L * (1 + i / 11.0L);
        t->zsomega[i] = t->zomega[i];
    }
    t->roerr = 0.1L / 3;
    t->ptroerr = 0.2L / 3;
    t->wbas = 1e9L / 7;
    t->zbas = 50.0L / 3;
    t->Capwid = 0.5e-3L / 3;
    return t;
}

// The fifth-order Butterworth low pass of the layout tests realised on another medium: a lossy
// stripline (kind 1), a covered microstrip (kind 3, second height written) or no medium (the
// electrical design only); as stubs between lines, or stepped.
std::unique_ptr<transline> realised_on(int kind, bool stepped = false) {
    using namespace calvera::testing;
    const long double w = 2.0L * calvera::testing::pi * 1e9L;
    auto c = ladder(low_pass(butterworth_g(5), 50.0L, w, false), 'V', 50.0L, 50.0L, static_cast<double>(w));
    c->val = 1;
    c->param.itype = 2;
    c->param.lopas = 1;
    c->param.norder = 5;
    c->param.Tseg = 1;
    c->param.Tcap = stepped ? 1 : 0;
    for (int k = 1; k <= 5; ++k) c->wo[k] = w;
    auto t = std::make_unique<transline>();
    t->tsub = substrate(kind, 2.2L, 1.6e-3L, 17e-6L, 2.0e-3L);
    t->tsub.tsubrho = kind == 1 ? 1.72e-8L : 0.0L;
    t->tsub.tsubtand = kind == 1 ? 9e-4L : 0.0L;
    const long double c0 = 299792458.0L, root = std::sqrt(2.2L);
    realize_distributed_filter_with(*t, *c, 50.0L, c0 / root, 100.0L / root, 0.0L, 0.0L, 2.0L * w, 0.0L, false);
    return t;
}

// A fifth-order Chebyshev band pass of the coupled forms (4 hairpin, 7 interdigital) on
// alumina.
std::unique_ptr<transline> coupled_band_pass(int topology_item) {
    auto c = coupled_fixture::chebyshev_ladder(5, 0.05, 2e9, 0.1, topology_item);
    return coupled_fixture::realise(*c, substrate(2, 9.8L, 0.635e-3L, 0.0L));
}

struct fixture_row {
    const char* name;
    std::function<std::unique_ptr<transline>()> make;
    bool compare_response;
};

}  // namespace

TEST(TranslineRecord, RoundTripsByteIdenticalAndKeepsTheResponse) {
    const fixture_row rows[] = {
        {"realised low pass", realised_low_pass, true},
        {"stub band pass", stub_band_pass, true},
        {"shaped stubs", shaped_stubs, true},
        {"coupled corners", coupled_corners, true},
        {"paired and stacked", paired_and_stacked, true},
        {"lumped parts", lumped_parts, true},
        // The steps onto the port lines are taken from the substrate's fringe constants, which
        // the file does not hold: the reader works them out again (the stub form's port line
        // runs into its end stub's junction; the stepped form's steps are tees).
        {"realised lossy stripline", [] { return realised_on(1); }, true},
        {"realised stepped stripline", [] { return realised_on(1, true); }, true},
        {"realised covered microstrip", [] { return realised_on(3); }, true},
        {"realised without a medium", [] { return realised_on(0); }, true},
        // Coupled-resonator band passes keep their form (the layout and exports need it).
        {"realised hairpin", [] { return coupled_band_pass(4); }, true},
        {"realised interdigital", [] { return coupled_band_pass(7); }, true},
        // The parameter values the writer leaves out: the equalisation level the main window
        // starts with, and no frequency range.
        {"parameters at their unwritten values",
         [] {
             auto t = realised_low_pass();
             t->param.equdb = 3.01;
             t->param.range = t->param.ranged = 0;
             return t;
         },
         true},
        {"two-channel", two_channel_design, false},
        {"matching network", matching_network, false},
        {"empty", [] { return std::make_unique<transline>(); }, false},
    };
    for (const fixture_row& row : rows) {
        SCOPED_TRACE(row.name);
        auto original = row.make();
        original->rtu = 1;
        transline::set_text(original->Annote1, transline::annote_size, "first = line");
        const std::string first = written(*original);
        if (std::string_view(row.name).starts_with("realised")) { EXPECT_GT(original->Ns, 0); }
        EXPECT_EQ(first.find("trntopology_kind=") != std::string::npos, original->topology_kind != 0);
        // The second height is written for the covered media only.
        EXPECT_EQ(first.find("trntsubh2=") != std::string::npos, original->tsub.tsubtype == 3);
        auto once = read_back(first);
        EXPECT_EQ(once->topology_kind, original->topology_kind);
        const bool stripline = std::string_view(row.name).find("stripline") != std::string_view::npos;
        for (const bool load : {false, true}) {
            if (stripline) EXPECT_GT(original->port_step_capacitance(load), 1e-15L) << load;
            if (stripline && std::string_view(row.name).find("stepped") != std::string_view::npos)
                EXPECT_GT(original->port_step_inductance(load), 1e-13L) << load;
            EXPECT_EQ(once->port_step_capacitance(load), original->port_step_capacitance(load)) << load;
            EXPECT_EQ(once->port_step_inductance(load), original->port_step_inductance(load)) << load;
        }
        const std::string second = written(*once);
        EXPECT_EQ(first, second);
        auto twice = read_back(second);
        EXPECT_TRUE(*once == *twice);
        EXPECT_EQ(once->rtu, 1);
        if (row.compare_response) {
            for (int k = 0; k < 50; ++k) {
                const long double w = 2e9L * (0.05L + k / 20.0L);
                const complexl a = original->transfer_at(w), b = once->transfer_at(w);
                EXPECT_EQ(a.re, b.re) << k;
                EXPECT_EQ(a.im, b.im) << k;
            }
        }
    }
}

TEST(TranslineRecord, KeepsExtendedValuesAndTablesExactly) {
    auto t = matching_network();
    t->seg[1].So = 1.0L / 3.0L;
    auto back = read_back(written(*t));
    EXPECT_EQ(back->seg[1].So, 1.0L / 3.0L);
    EXPECT_EQ(back->roerr, t->roerr);
    EXPECT_EQ(back->ptroerr, t->ptroerr);
    EXPECT_EQ(back->wbas, t->wbas);
    EXPECT_EQ(back->zbas, t->zbas);
    EXPECT_EQ(back->Capwid, t->Capwid);
    EXPECT_EQ(back->ntab, 4);
    EXPECT_EQ(back->ntabzs, 2);
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(back->zs[i].re, t->zs[i].re);
        EXPECT_EQ(back->zl[i].im, t->zl[i].im);
        EXPECT_EQ(back->zin[i].re, t->zin[i].re);
        EXPECT_EQ(back->zomega[i], t->zomega[i]);
    }
}

TEST(TranslineRecord, TwoChannelSegmentsComeBackAgainstTheCommonPortTable) {
    auto t = two_channel_design();
    const std::string text = written(*t);
    EXPECT_EQ(text.find("trndZo[0]="), text.find("trndZo"));
    EXPECT_LT(text.find("trndZo[0]="), text.find("trndSo[0]="));
    EXPECT_NE(text.find("trnstubval[-102]=1"), std::string::npos);
    auto back = read_back(text);
    for (int p = 0; p <= t->Ns + 1; ++p) {
        EXPECT_EQ(back->seg[p].Zo, t->seg[p].Zo) << p;
        EXPECT_EQ(back->seg[p].So, t->seg[p].So) << p;
        EXPECT_EQ(back->seg[p].Sbas, t->seg[p].Sbas) << p;
    }
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(back->dseg[n].Zo, t->dseg[n].Zo);
        EXPECT_EQ(back->dseg[n].So, t->dseg[n].So);
        EXPECT_EQ(back->dseg[n].sqere, t->dseg[n].sqere);
    }
    EXPECT_EQ(back->dseg[1].Ao, 0.25L);
    EXPECT_EQ(back->dseg[2].segWid, 1e-3L);
    EXPECT_EQ(back->dstub[2][1].stubZo, 60);
    EXPECT_EQ(back->dstub[2][1].stubSo, 0.003L);
}

TEST(TranslineRecord, ReaderEdgeRules) {
    auto t = fresh();
    line(*t, "trnNs=3.9");
    EXPECT_EQ(t->Ns, 3);
    line(*t, "trnRo[0]=50");
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(t->seg[i].Ro, 50) << i;
    EXPECT_EQ(t->seg[4].Ro, 0);
    line(*t, "trnRo[2]=75");
    EXPECT_EQ(t->seg[2].Ro, 75);
    EXPECT_EQ(t->seg[1].Ro, 50);
    // dZo[0] fills both tables and from then on index-0 lines reach segment 0 alone.
    line(*t, "trndZo[0]=40");
    EXPECT_TRUE(t->dseg[2].Zo == 40 && t->seg[3].Zo == 40);
    line(*t, "trnZo[0]=60");
    EXPECT_EQ(t->seg[0].Zo, 60);
    EXPECT_EQ(t->seg[1].Zo, 40);
    line(*t, "trndSo[2]=0.25");
    EXPECT_TRUE(t->dseg[2].So == 0.25L && t->dseg[2].Sbas == 0.25L && t->dseg[2].sqere == 1);
    // Stubs: index 100 p + r, the larger position table, the common-port table by sign.
    line(*t, "trnstubval[203]=1");
    EXPECT_EQ(t->stub[3][2].stubval, 1);
    line(*t, "trnstubZo[5108]=33");
    EXPECT_EQ(t->stub[8][51].stubZo, 33);
    line(*t, "trnstubZo[5208]=33");  // position 52: outside, nothing
    line(*t, "trnstubZo[9]=33");     // row 9: outside
    EXPECT_EQ(t->stub[0][0].stubZo, 1);
    line(*t, "trnstubval[-201]=1");
    EXPECT_EQ(t->dstub[1][2].stubval, 1);
    line(*t, "trnstubZo[-300]=5");
    line(*t, "trnstubZo[-4]=5");
    EXPECT_EQ(t->dstub[0][0].stubZo, 1);
    line(*t, "trnstubSo[0]=0.5");
    EXPECT_TRUE(t->stub[0][0].stubSo == 0.5L && t->stub[0][0].stubSbas == 0.5L && t->stub[0][0].stubsqere == 1);
    line(*t, "trnstubslen[0]=3");
    EXPECT_TRUE(t->stub[0][0].stubSo == 3 && t->stub[0][0].stubSbas == 0.5L);
    line(*t, "trnstubWid[102]=0.001");
    EXPECT_EQ(t->stub[2][1].stubWidbas, 0.001L);
    line(*t, "trnstublcirc[4]=0");
    EXPECT_EQ(t->stub[4][0].stublcirc, 1);
    line(*t, "trnstubori[1]=300");
    EXPECT_EQ(t->stub[1][0].stubori, 44);
    // The substrate and the head.
    line(*t, "trntsubtype=-3");
    EXPECT_EQ(t->tsub.tsubtype, 0);
    line(*t, "trntsuber=-4");
    EXPECT_EQ(t->tsub.sqrt_er, 2);
    line(*t, "trnsrc=MS");
    EXPECT_EQ(t->src, 'M');
    line(*t, "trnlpas[52]=1");
    line(*t, "trnPVo=123");
    EXPECT_EQ(t->param.PVo, 123);
    EXPECT_EQ(t->seg[0].PVo, 100);
}

TEST(TranslineRecord, CountsAreBroughtWithinTheTables) {
    auto t = fresh();
    for (const char* text : {"trnNs=900", "trnGn=-70", "trnntab=400", "trnntabzs=-9", "trnntabzl=152"}) line(*t, text);
    EXPECT_FALSE(validate(*t));
    EXPECT_EQ(t->Ns, transline::positions - 2);
    EXPECT_EQ(t->Gn, -(transline::positions - 1));
    EXPECT_EQ(t->ntab, 151);
    EXPECT_EQ(t->ntabzs, -1);
    EXPECT_EQ(t->ntabzl, 151);
    // A record that passed through validation writes without leaving its tables.
    const std::string text = written(*t);
    EXPECT_EQ(text.substr(text.size() - 8), "trnend=\n");
}

TEST(TranslineRecord, WindowBlockKeepsWorkingCircuitsOnlyWhenMarkedOrChanged) {
    auto base = stub_band_pass();
    auto plain = stub_band_pass();
    auto balanced = stub_band_pass();
    auto plain_def = stub_band_pass();
    auto balanced_def = stub_band_pass();
    line_window_save w;
    w.shown = true;
    w.blocks = {base.get(), plain.get(), balanced.get(), plain_def.get(), balanced_def.get()};
    w.caption = "Distributed Filter 3";
    w.height = 400;
    w.width = 600;
    w.top = 20;
    w.left = 30;
    std::string out;
    write_line_window_block(out, 3, w);
    EXPECT_EQ(out.find("TRN3=3\n"), std::string::npos);
    EXPECT_EQ(out.find("TRNB3=3\n"), std::string::npos);
    EXPECT_NE(out.find("TRN_DEF3=3\n"), std::string::npos);
    EXPECT_NE(out.find("TRN_BAS3=3\n"), std::string::npos);
    EXPECT_NE(out.find("trn_defTRN_CAP3=Distributed Filter 3\n"), std::string::npos);
    EXPECT_EQ(out.find("trninitlohimid"), std::string::npos);
    EXPECT_NE(out.find("trninitsigdig[3]=0\n"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 58), "htrndem[3]=400\nwtrndem[3]=600\nttrndem[3]=20\nltrndem[3]=30\n");
    plain->alttrn = 1;
    out.clear();
    write_line_window_block(out, 3, w);
    EXPECT_NE(out.find("TRN3=3\ntrnsrc="), std::string::npos);
}

TEST(TranslineRecord, WriterEdgeRows) {
    const auto positions_written = [](const std::string& text) {
        int last = -1;
        for (int p = 0; p < transline::positions; ++p)
            if (text.find("trnwomod[" + std::to_string(p) + "]=") != std::string::npos) last = p;
        return last;
    };
    auto t = fresh();
    EXPECT_EQ(positions_written(written(*t)), 0);  // an empty filter: position 0 only
    t->Ns = 0;
    EXPECT_EQ(positions_written(written(*t)), 1);
    // Empty annotations still write their lines; no tables without counts (a cleared filter
    // holds a shared table of one point: none here).
    t->ntab = -1;
    const std::string text = written(*t);
    EXPECT_NE(text.find("\ntrnAnnote1=\ntrnAnnote2=\n"), std::string::npos);
    EXPECT_EQ(text.find("ntabzs"), std::string::npos);
    EXPECT_EQ(text.find("ntab="), std::string::npos);
    // A negative Gn writes entries 0 … |Gn| that are not -1.
    t->Gn = -3;
    t->Gx[0] = 2;
    t->Gx[2] = 0.5;
    const std::string g = written(*t);
    EXPECT_NE(g.find("trnGx[0]=2.0"), std::string::npos);
    EXPECT_EQ(g.find("trnGx[1]="), std::string::npos);
    EXPECT_NE(g.find("trnGx[2]=5.0"), std::string::npos);
    EXPECT_EQ(g.find("trnGx[4]="), std::string::npos);
    // A stub in row 8 at position 9 is written under 908; one without its presence mark not at all.
    t->Ns = 8;
    t->stub[8][9].stubval = 1;
    t->stub[3][2].stubZo = 70;
    const std::string s = written(*t);
    EXPECT_NE(s.find("trnstubval[908]=1\n"), std::string::npos);
    EXPECT_EQ(s.find("[203]"), std::string::npos);
}

TEST(TranslineRecord, IndexZeroFillReachesTheLargerTable) {
    auto t = fresh();
    line(*t, "trnNs=15");
    line(*t, "trnZo[0]=60");
    for (int i = 0; i <= 15; ++i) EXPECT_EQ(t->seg[i].Zo, 60) << i;
    EXPECT_EQ(t->seg[16].Zo, 1);
    auto e = fresh();
    line(*e, "trnRo[0]=50");  // Ns -1: nothing
    for (const tseg& g : e->seg) EXPECT_EQ(g.Ro, 0);
    line(*e, "trndLo[0]=2");  // the second table only, no fill mark
    EXPECT_EQ(e->dseg[2].Lo, 2);
    EXPECT_EQ(e->seg_defaults_seen, 0);
    line(*e, "trndZo[0]=40");
    EXPECT_EQ(e->seg_defaults_seen, 1);
    // The line after the last section is written against a cleared segment: it comes back even
    // when it equals segment 0.
    auto t2 = stub_band_pass();
    t2->seg[t2->Ns + 1] = t2->seg[0];
    auto back = read_back(written(*t2));
    EXPECT_TRUE(back->seg[t2->Ns + 1].Zo == t2->seg[0].Zo && back->seg[t2->Ns + 1].So == t2->seg[0].So);
}
