// "Synthesize Filter" on the distributed pages without the window: the filter rules (first
// failing rule wins), the terminations of the page, the matching termination table, the line
// set-up and the design run, checked against the closed-form single-stub match and the
// physical input impedance of the designed networks.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <string>

#include "circuit/lines/line_command.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "export/distributed_netlist.h"
#include "numeric/constants.h"
#include "support/ngspice_run.h"

namespace {

// A filter that passes every rule: a 5th-order Chebyshev microstrip low pass.
line_filter_inputs passing_filter() {
    line_filter_inputs in;
    in.physical_item = 2;
    in.itype = 3;
    in.norder = 5;
    in.low_pass = true;
    in.topology = "Stepped Z";
    in.tnull_shown = true;
    in.cutfr = 1e9;
    in.tnull = 4e9;
    in.tvo = 1e8;
    in.pvo = 33;
    in.diel_height = 1.27e-3L;
    in.strip_thick = 2.54e-6L;
    in.cover_height = 5e-3L;
    return in;
}

// The first line of the first refusal of both rule stages, "" when the filter passes.
std::string refusal_of(const line_filter_inputs& in) {
    notice n;
    if (!early_line_filter_rules(in, n)) return n.line1 + "|" + n.line2;
    if (!late_line_filter_rules(in, n)) return n.line1 + "|" + n.line2;
    return "";
}

TEST(LineFilterRules, FirstFailingRuleWins) {
    struct row {
        const char* what;
        void (*change)(line_filter_inputs&);
        const char* expected;  // first line of the notice, "" for none
    };
    const row rows[] = {
        {"passes", [](line_filter_inputs&) {}, ""},
        {"N1 real zero on microstrip",
         [](line_filter_inputs& in) { in.zero_kinds = {2.0L, -1.5L}; },
         "Real Zeros not Supported in Striplines and Microstrips"},
        {"N1 skipped without a medium (low pass passes)",
         [](line_filter_inputs& in) {
             in.zero_kinds = {-1.5L};
             in.physical_item = 0;
         },
         ""},
        {"real zero of an elliptic design is not looked at",
         [](line_filter_inputs& in) {
             in.zero_kinds = {-1.5L};
             in.itype = 5;
             in.band_pass = true;
         },
         ""},
        {"N2 band pass real zero without a medium",
         [](line_filter_inputs& in) {
             in.zero_kinds = {-1.5L};
             in.physical_item = 0;
             in.low_pass = false;
             in.band_pass = true;
         },
         "Real Zeros not Supported in Band Pass or Band Stop Mode."},
        {"N2 diplexer 1 with BP 1",
         [](line_filter_inputs& in) {
             in.zero_kinds = {-1.5L};
             in.physical_item = 0;
             in.diplexer_1 = true;
             in.dip_type_item = 1;
         },
         "Real Zeros not Supported in Band Pass or Band Stop Mode."},
        {"N3 suspended band-pass hairpin",
         [](line_filter_inputs& in) {
             in.physical_item = 3;
             in.band_pass = true;
             in.low_pass = false;
             in.topology = "Hairpin";
             in.norder = 2;
         },
         "Maximum Suspended Substrate Hairpin is 0"},
        {"miniature hairpin is not N3",
         [](line_filter_inputs& in) {
             in.physical_item = 3;
             in.band_pass = true;
             in.low_pass = false;
             in.topology = "Miniature Hairpin";
         },
         ""},
        {"N4 quarter-length frequency at the cut-off",
         [](line_filter_inputs& in) { in.tnull = in.cutfr; },
         "Alias frequency must be greater"},
        {"N4 within the relative margin",
         [](line_filter_inputs& in) { in.tnull = in.cutfr * 1.00000005L; },
         "Alias frequency must be greater"},
        {"1000 times the cut-off is accepted", [](line_filter_inputs& in) { in.tnull = 1000 * in.cutfr; }, ""},
        {"N5 above 1000 times", [](line_filter_inputs& in) { in.tnull = 1000.001L * in.cutfr; },
         "Alias frequncy must be less than"},
        {"N4 not for a band pass below the band",
         [](line_filter_inputs& in) {
             in.low_pass = false;
             in.band_pass = true;
             in.tnull = in.cutfr / 2;
         },
         ""},
        {"N4/N5 not with the edit hidden",
         [](line_filter_inputs& in) {
             in.tnull_shown = false;
             in.tnull = 0;
         },
         ""},
        {"N6 no speed", [](line_filter_inputs& in) { in.tvo = 0; }, "Propagation Speed"},
        {"N7 permittivity below 1", [](line_filter_inputs& in) { in.pvo = 101; }, "Dielectric Constant"},
        {"N8 first-order combline on a medium",
         [](line_filter_inputs& in) {
             in.norder = 1;
             in.topology = "Combline";
         },
         "This filter type"},
        {"N8 not without a medium",
         [](line_filter_inputs& in) {
             in.norder = 1;
             in.topology = "Combline";
             in.physical_item = 0;
             in.diel_height = 0;
         },
         ""},
        {"N9 unbalanced stripline without a lower height",
         [](line_filter_inputs& in) {
             in.physical_item = 1;
             in.unbalanced = true;
             in.diel_height2 = 0;
         },
         "Unbalanced Stripline Lower Dielectric Height"},
        {"N10 unbalanced stripline without an upper height",
         [](line_filter_inputs& in) {
             in.physical_item = 1;
             in.unbalanced = true;
             in.diel_height2 = 1e-3L;
             in.diel_height = 0;
         },
         "Unbalanced Stripline Upper Dielectric Height"},
        {"balanced stripline ignores the lower height",
         [](line_filter_inputs& in) {
             in.physical_item = 1;
             in.diel_height2 = 0;
         },
         ""},
        {"N11 thickness equal to the height",
         [](line_filter_inputs& in) { in.strip_thick = in.diel_height; },
         "Cannot compute microstrips or striplines"},
        {"N12 cover only when checked",
         [](line_filter_inputs& in) { in.cover_height = in.strip_thick; }, ""},
        {"N12 thickness above the cover",
         [](line_filter_inputs& in) {
             in.cover = true;
             in.cover_height = in.strip_thick;
         },
         "Cannot compute microstrips or striplines"},
        {"N13 negative suspended height",
         [](line_filter_inputs& in) {
             in.suspend_shown = true;
             in.suspend_height = -1;
         },
         "Cannot compute microstrips or striplines"},
        {"suspended height hidden is not read",
         [](line_filter_inputs& in) { in.suspend_height = -1; }, ""},
    };
    for (const row& r : rows) {
        line_filter_inputs in = passing_filter();
        r.change(in);
        const std::string got = refusal_of(in);
        EXPECT_EQ(got.substr(0, got.find('|')), r.expected) << r.what;
    }
}

TEST(LineFilterRules, SecondLinesOfTheHeightRules) {
    line_filter_inputs in = passing_filter();
    in.strip_thick = 2e-3L;
    EXPECT_EQ(refusal_of(in), "Cannot compute microstrips or striplines|Conductor thickness must be less than "
                              "dielectric height.");
    in = passing_filter();
    in.suspend_shown = true;
    in.suspend_height = -1;
    EXPECT_EQ(refusal_of(in), "Cannot compute microstrips or striplines|Suspended Height must be greater or equal "
                              "to zero.");
}

TEST(LineFilterTerminations, OpenLoadAndHiddenEdits) {
    long double rg = 1, rl = 2, zo = 3;
    take_line_terminations(true, 50, true, 0, rg, rl, zo);
    EXPECT_EQ(rg, 50);
    EXPECT_EQ(rl, 50e15L);
    EXPECT_EQ(zo, 50);
    take_line_terminations(true, 50, true, 75, rg, rl, zo);
    EXPECT_EQ(rl, 75);
    EXPECT_EQ(zo, 75);
    // Every load the design rules take as open is that same open load, the line impedance the
    // source's; just below the bound the load is a resistor and the line follows it.
    struct row {
        long double load, taken, line;
    };
    for (const row& r : {row{50e12L, 50e15L, 50}, row{1e14L, 50e15L, 50}, row{50e15L, 50e15L, 50}, row{1e99L, 50e15L, 50},
                         row{49.9e12L, 49.9e12L, 49.9e12L}}) {
        take_line_terminations(true, 50, true, r.load, rg, rl, zo);
        EXPECT_EQ(rl, r.taken) << static_cast<double>(r.load);
        EXPECT_EQ(zo, r.line) << static_cast<double>(r.load);
    }
    rg = 1, rl = 2, zo = 3;
    take_line_terminations(false, 50, false, 75, rg, rl, zo);
    EXPECT_EQ(rg, 1);
    EXPECT_EQ(rl, 2);
    EXPECT_EQ(zo, 3);
}

// ---- the termination table --------------------------------------------------------------------

line_matching_table_inputs table(std::vector<std::array<std::string, 3>> rows) {
    line_matching_table_inputs in;
    in.first_series = in.first_shunt = true;
    in.type1 = true;
    in.nele_item = 1;
    in.rows = std::move(rows);
    in.zdef = 1;
    in.line_zo = 50;
    return in;
}

struct table_run {
    std::unique_ptr<transline[]> set = std::make_unique<transline[]>(5);
    line_matching_band band;
    notice refusal;
    bool ok = false;
    explicit table_run(const line_matching_table_inputs& in) { ok = read_line_matching_table(in, set.get(), band, refusal); }
    // The real load of point p again.
    complexl load(int p) const { return set[0].zl[p] * set[0].zbas; }
};

TEST(LineMatchingTable, RowsAreConvertedSortedAndNormalised) {
    line_matching_table_inputs in = table({{"3G", "30", "10"}, {"1G", "10", "-5"}, {"2G", "20", "0"}});
    table_run r(in);
    ASSERT_TRUE(r.ok) << r.refusal.line1;
    const transline& t = r.set[0];
    EXPECT_EQ(t.Ns, 2);
    EXPECT_EQ(t.ntab, 2);
    EXPECT_EQ(t.wbas, 1e9L);
    // Level: (|150 + 60| + |5|) / (4 * 3).
    EXPECT_NEAR(static_cast<double>(t.zbas), 215.0 / 12, 1e-12);
    for (int p = 0; p < 3; ++p) EXPECT_NEAR(static_cast<double>(t.zomega[p]), p + 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(r.load(0).re), 10, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.load(0).im), -5, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.load(2).re), 30, 1e-12);
    EXPECT_NEAR(static_cast<double>(t.zs[1].re * t.zbas), 50, 1e-12);
    EXPECT_EQ(r.band.bw1, 1e9);
    EXPECT_EQ(r.band.bw2, 3e9);
    EXPECT_NEAR(r.band.cutfr, std::sqrt(3.0) * 1e9, 1);
}

TEST(LineMatchingTable, OnePointHertzAndReactanceForms) {
    line_matching_table_inputs in = table({{"1M", "100", "20"}});
    in.hertz = true;
    table_run one(in);
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.set[0].ntab, 0);
    EXPECT_NEAR(static_cast<double>(one.set[0].wbas), 2e6 * M_PI, 1e-6);
    EXPECT_EQ(one.set[0].zomega[0], 1);
    EXPECT_NEAR(static_cast<double>(one.set[0].zbas), (150.0 + 20.0) / 4, 1e-12);
    EXPECT_EQ(one.band.bw1, one.band.bw2);
    EXPECT_NEAR(one.band.cutfr, one.band.bw1, 1e-6);

    struct row {
        int zdef, xdef;
        bool xdef_shown;
        const char *a, *b;
        double re, im;
    };
    const double w = 1e6;
    const row rows[] = {
        {1, 2, true, "100", "0", 100, 0},                          // capacitance 0 stays 0
        {1, 2, true, "100", "1n", 100, -1 / (1e-9 * w)},           // capacitance
        {1, 1, true, "100", "1u", 100, 1e-6 * w},                  // inductance
        {1, 1, false, "100", "1u", 100, 1e-6},                     // hidden: taken as reactance
        {0, 0, true, "100", "90", 0, 100},                         // polar
        {2, 0, true, "100", "100", 50, 50},                        // parallel
        {2, 0, true, "0", "40", 0, 40},                            // parallel with a <= 0 kept
    };
    for (const row& c : rows) {
        line_matching_table_inputs t = table({{"1M", c.a, c.b}});
        t.zdef = c.zdef;
        t.xdef = c.xdef;
        t.xdef_shown = c.xdef_shown;
        table_run r(t);
        ASSERT_TRUE(r.ok) << c.zdef << c.xdef << c.a << c.b;
        EXPECT_NEAR(static_cast<double>(r.load(0).re), c.re, 1e-9) << c.zdef << c.xdef << c.a << c.b;
        EXPECT_NEAR(static_cast<double>(r.load(0).im), c.im, 1e-9) << c.zdef << c.xdef << c.a << c.b;
    }
}

TEST(LineMatchingTable, Refusals) {
    struct row {
        const char* what;
        line_matching_table_inputs in;
        const char* line1;
    };
    auto with = [](auto change) {
        line_matching_table_inputs in = table({{"1G", "10", "0"}, {"2G", "20", "0"}});
        change(in);
        return in;
    };
    std::vector<std::array<std::string, 3>> many(153, {"", "50", "0"});
    for (std::size_t i = 0; i < many.size(); ++i) many[i][0] = std::to_string(i + 1) + "M";
    const row rows[] = {
        {"M1", with([](auto& in) { in.first_series = in.first_shunt = false; }),
         "First Element Shunt and First Element Series are Both Unchecked"},
        {"M2", with([](auto& in) { in.type1 = in.type2 = false; }), "Type I and Type II are Both Unchecked"},
        {"M3 eleven", with([](auto& in) {
             in.nele_item = 3;
             in.tele_text = "11";
         }),
         "Maximum No. of Stubs is 10"},
        {"no elements", with([](auto& in) {
             in.nele_item = 3;
             in.tele_text = "0";
         }),
         "The Number of Elements Must be at Least 1"},
        {"negative elements", with([](auto& in) {
             in.nele_item = 3;
             in.tele_text = "-3";
         }),
         "The Number of Elements Must be at Least 1"},
        {"M4 negative parallel resistance", with([](auto& in) {
             in.zdef = 2;
             in.rows[1] = {"2G", "-5", "10"};
         }),
         "Real Part of one of the Load Entries is Negative"},
        {"M5 equal frequencies apart", with([](auto& in) {
             in.rows = {{"1G", "10", "0"}, {"3G", "10", "0"}, {"1000M", "10", "0"}};
         }),
         "Once of Your Frequencies Has Been Entered More Than Once"},
        {"empty table", with([](auto& in) { in.rows.clear(); }), "No Frequency Points Entered"},
        {"empty first frequency", with([](auto& in) { in.rows[0][0] = ""; }), "No Frequency Points Entered"},
        {"frequency 0", with([](auto& in) { in.rows[1][0] = "0"; }), "The Frequency in Row 2 is not Above Zero"},
        {"frequency negative", with([](auto& in) { in.rows[1][0] = "-1G"; }), "The Frequency in Row 2 is not Above Zero"},
        // A cell that is no number would read as 0: it is named by its row and heading.
        {"frequency no number", with([](auto& in) {
             in.headings = {"Freq (Hz)", "Rl", "Xl"};
             in.rows[1][0] = "abc";
         }),
         "Row 2, Freq (Hz): \"abc\" Is Not a Number"},
        {"load no number", with([](auto& in) {
             in.headings = {"Freq (Hz)", "Rl", "Xl"};
             in.rows[0][2] = "5j";
         }),
         "Row 1, Xl: \"5j\" Is Not a Number"},
        {"empty cell, no heading", with([](auto& in) { in.rows[1][1] = ""; }), "Row 2, Column 2: \"\" Is Not a Number"},
        {"153 points", with([&many](auto& in) { in.rows = many; }), "Too Many Frequency Points"},
    };
    for (const row& r : rows) {
        table_run run(r.in);
        EXPECT_FALSE(run.ok) << r.what;
        EXPECT_EQ(run.refusal.line1, r.line1) << r.what;
    }
    // Ten elements and 152 points are accepted; the table stops at an empty frequency.
    table_run ten(with([](auto& in) {
        in.nele_item = 3;
        in.tele_text = "10";
    }));
    EXPECT_TRUE(ten.ok);
    many.resize(152);
    table_run full(with([&many](auto& in) { in.rows = many; }));
    EXPECT_TRUE(full.ok);
    EXPECT_EQ(full.set[0].ntab, 151);
    table_run cut(with([](auto& in) { in.rows = {{"1G", "10", "0"}, {"", "", ""}, {"1G", "10", "0"}}; }));
    ASSERT_TRUE(cut.ok);
    EXPECT_EQ(cut.set[0].ntab, 0);
}

// ---- the line set-up and the design run -------------------------------------------------------

line_matching_setup_inputs line_page() {
    line_matching_setup_inputs in;
    in.zo = 50;
    in.er = 1;
    in.short_ends = true;
    in.source_resistance = 50;
    return in;
}

TEST(LineMatchingSetup, UnitsMediaAndRefusals) {
    // Mils: 1 mil is 2.54e-5 m; the unbalanced stripline's lower height from the second edit.
    table_run r(table({{"1G", "100", "0"}}));
    ASSERT_TRUE(r.ok);
    line_matching_setup_inputs in = line_page();
    in.physical_item = 1;
    in.unbalanced = true;
    in.diel_height = 2;
    in.diel_height2 = 1;
    in.units = 3;
    in.er = 4;
    notice n;
    ASSERT_TRUE(setup_line_matching(in, r.set.get(), n));
    const transline& t = r.set[3];
    EXPECT_EQ(t.index, 3);
    EXPECT_EQ(t.tsub.tsubtype, 6);
    EXPECT_NEAR(static_cast<double>(t.tsub.tsubh), 2.54e-5, 1e-18);
    EXPECT_NEAR(static_cast<double>(t.tsub.tsubh2), 5.08e-5, 1e-18);
    EXPECT_EQ(t.lzmode, 1);
    // Quarter wave at the lowest point, at half the speed of light.
    const long double v = 299792458.0L / 2;
    EXPECT_NEAR(static_cast<double>(t.seg[2].So), static_cast<double>(pi_2 * v / 1e9L), 1e-15);
    EXPECT_EQ(t.seg[0].seglseg, 0);
    EXPECT_EQ(t.seg[1].seglseg, 1);
    EXPECT_EQ(t.stub[1][2].stublshort, 1);
    EXPECT_NEAR(static_cast<double>(t.seg[1].Co), static_cast<double>(1 / (v * 50)), 1e-25);

    for (auto [er, zo, line1] : {std::tuple{0.0L, 50.0L, "Dielectric Contrant Cannot be Zero"},
                                 std::tuple{-2.0L, 50.0L, "Dielectric Contrant Cannot be Zero"},
                                 std::tuple{4.0L, 0.0L, "Line Zo Must be Greater Than Zero"}}) {
        in.er = er;
        in.zo = zo;
        EXPECT_FALSE(setup_line_matching(in, r.set.get(), n));
        EXPECT_EQ(n.line1, line1);
    }
    // Inches, and the other media.
    in.er = 4;
    in.zo = 50;
    in.units = 2;
    struct medium {
        int item;
        bool cover, unbalanced;
        int kind;
    };
    for (const medium m : {medium{0, true, true, 0}, medium{2, false, false, 2}, medium{2, true, false, 3},
                           medium{3, false, false, 4}, medium{3, true, false, 5}, medium{1, false, false, 1}}) {
        in.physical_item = m.item;
        in.cover = m.cover;
        in.unbalanced = m.unbalanced;
        ASSERT_TRUE(setup_line_matching(in, r.set.get(), n));
        EXPECT_EQ(r.set[1].tsub.tsubtype, m.kind) << m.item << m.cover << m.unbalanced;
        EXPECT_EQ(r.set[1].seg[1].segtximp, m.kind);
    }
    EXPECT_NEAR(static_cast<double>(r.set[1].tsub.tsubh), 2 * 0.0254, 1e-15);
    // A permittivity between 0 and 1 is accepted.
    in.er = 0.5L;
    in.zo = 50;
    EXPECT_TRUE(setup_line_matching(in, r.set.get(), n));
}

struct design_run {
    table_run table;
    std::array<bool, 5> found{};
    int count = 0;
    std::string width_refusal;
    design_run(line_matching_table_inputs in, line_matching_setup_inputs line) : table(in) {
        notice n;
        EXPECT_TRUE(table.ok);
        EXPECT_TRUE(setup_line_matching(line, table.set.get(), n));
        count = run_line_matching_design(table.set.get(), found, &width_refusal);
    }
    transline& sub(int k) { return table.set[k]; }
    // |Gamma| at point p from the designed network's physical input impedance.
    long double reflection(int k, int p) {
        const auto z = sub(k).input_impedance_at_index(p);
        EXPECT_TRUE(z.has_value());
        const complexl zs = sub(k).zs[p];
        return abs((*z - conj(zs)) / (*z + zs));
    }
};

TEST(LineMatchingDesign, OneElementOnePointIsTheClosedForm) {
    line_matching_table_inputs in = table({{"1G", "100", "0"}});
    in.nele_item = 0;
    design_run d(in, line_page());
    EXPECT_EQ(d.count, 2);
    EXPECT_TRUE(d.found[1] && d.found[2]);
    EXPECT_FALSE(d.found[3] || d.found[4]);
    const long double w = 1e9L;
    for (int k = 1; k <= 2; ++k) {
        transline& t = d.sub(k);
        EXPECT_EQ(t.seg[0].So, 0) << k;
        EXPECT_LT(d.reflection(k, 0), 1e-12L) << k;
        EXPECT_NEAR(static_cast<double>(t.zin[0].re), 50, 1e-9) << k;
        EXPECT_NEAR(static_cast<double>(t.zl[0].re), 100, 1e-12) << k;
        EXPECT_EQ(t.zomega[0], w) << k;
    }
    // Line and shorted stub of atan(sqrt 2) in one of the two solutions.
    const long double theta = std::atan(std::sqrt(2.0L));
    const transline& t = d.sub(1);
    const long double line = t.seg[1].So * w / t.seg[1].Vo;
    const long double stub = t.stub[1][1].stubSo * w / t.stub[1][1].stubVo;
    const bool first = std::fabs(line - theta) < 1e-9L && std::fabs(stub - theta) < 1e-9L;
    const bool second = std::fabs(line - (pi - theta)) < 1e-9L && std::fabs(stub - (pi - theta)) < 1e-9L;
    EXPECT_TRUE(first || second) << static_cast<double>(line) << ' ' << static_cast<double>(stub);
}

TEST(LineMatchingDesign, SubDesignCountsAndRealUnits) {
    // One element over several points: sub-designs 1 and 2 only.
    line_matching_table_inputs in = table({{"1G", "100", "0"}, {"1.05G", "100", "10"}});
    in.nele_item = 0;
    design_run one(in, line_page());
    EXPECT_EQ(one.count, 2);
    EXPECT_FALSE(one.found[3] || one.found[4]);

    // Two elements: all four; every one back in real units with its first segment empty and
    // its input impedance stored at every point.
    in.nele_item = 1;
    design_run two(in, line_page());
    EXPECT_EQ(two.count, 4);
    for (int k = 1; k <= 4; ++k) {
        transline& t = two.sub(k);
        EXPECT_TRUE(two.found[static_cast<std::size_t>(k)]);
        EXPECT_EQ(t.seg[0].So, 0);
        EXPECT_NEAR(static_cast<double>(t.zomega[1]), 1.05e9, 1e-3);
        EXPECT_NEAR(static_cast<double>(t.zl[1].im), 10, 1e-9);
        for (int p = 0; p <= 1; ++p) {
            const auto z = t.input_impedance_at_index(p);
            ASSERT_TRUE(z.has_value());
            EXPECT_EQ(t.zin[p], *z);
        }
        EXPECT_LT(t.ptroerr, 0.2L) << k;
    }
}

// Outside truth: the designed one-element network built from the record's own line values as
// ideal SPICE lines (shorted stub at the input, line to the 100 ohm load), driven by a 1 A AC
// current source: ngspice's input voltage is the input impedance, 50 ohm.
TEST(LineMatchingDesign, NgspiceSeesTheLineImpedanceAtTheInput) {
    line_matching_table_inputs in = table({{"1G", "100", "0"}});
    in.nele_item = 0;
    in.hertz = true;
    design_run d(in, line_page());
    ASSERT_TRUE(d.found[1]);
    const transline& t = d.sub(1);
    const auto quarter_wave_hz = [](long double v, long double length) {
        return static_cast<double>(v / (4 * length));
    };
    char text[512];
    std::snprintf(text, sizeof text,
                  "matching network\n"
                  "I1 0 1 AC 1\n"
                  "TS1 1 0 0 0 Z0=%.17g F=%.17g NL=0.25\n"
                  "TL1 1 0 2 0 Z0=%.17g F=%.17g NL=0.25\n"
                  "RL 2 0 100\n"
                  ".AC LIN 1 1e9 1e9\n"
                  ".end\n",
                  static_cast<double>(t.stub[1][1].stubZo), quarter_wave_hz(t.stub[1][1].stubVo, t.stub[1][1].stubSo),
                  static_cast<double>(t.seg[1].Zo), quarter_wave_hz(t.seg[1].Vo, t.seg[1].So));
    ASSERT_EQ(t.stub[1][1].stublshort, 1);
    const calvera::testing::node_simulation run = calvera::testing::simulate_nodes(text, {1});
    ASSERT_EQ(run.points.size(), 1u) << run.log;
    const std::complex<double> zin = run.points[0].v[0];
    EXPECT_NEAR(zin.real(), 50, 1e-6) << run.log;
    EXPECT_NEAR(zin.imag(), 0, 1e-6) << run.log;
    // The program's own analysis of the same record agrees.
    EXPECT_NEAR(static_cast<double>(t.zin[0].re), zin.real(), 1e-6);
}

// Outside truth on the window's own netlist, run by ngspice as written: its 1 V source behind
// the source resistance "Rg" drives the network into the table's load, and the input node's
// voltage V gives the input impedance Rg V / (1 - V) at the analysis frequency, here the
// point's own (the sweep narrowed to it).
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::string word;
    for (const char c : line + " ") {
        if (c != ' ') { word += c; continue; }
        if (!word.empty()) out.push_back(word);
        word.clear();
    }
    return out;
}

std::vector<std::string> point_netlist(transline& t, long double w) {
    t.param.sigdig = 15;
    distributed_netlist_range range;
    // A sweep of one decade step beyond the point: its first frequency is the point's own.
    range.Minf = w;
    range.Maxf = w * 1.01L;
    range.Maxt = 1e-6;
    return write_distributed_netlist(t, range);
}

std::complex<double> spice_input_impedance_at(transline& t, long double w) {
    const std::vector<std::string> lines = point_netlist(t, w);
    EXPECT_GE(lines.size(), 3u);
    if (lines.size() < 3) return {};
    EXPECT_EQ(lines[0], "Tessaly Matching Network");
    std::vector<std::string> rg;
    for (const std::string& l : lines)
        if (l.rfind("Rg ", 0) == 0) rg = fields(l);
    EXPECT_EQ(rg.size(), 4u) << "the source resistance";
    if (rg.size() != 4) return {};
    const int in = std::stoi(rg[2]);
    const double r = std::stod(rg[3]);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    const calvera::testing::node_simulation run = calvera::testing::simulate_nodes(text, {in});
    EXPECT_GE(run.points.size(), 1u) << run.log << text;
    if (run.points.empty()) return {};
    EXPECT_NEAR(run.points[0].f, static_cast<double>(w / (2 * pi)), 1e-6 * run.points[0].f);
    const std::complex<double> v = run.points[0].v[0];
    return r * v / (1.0 - v);
}

std::complex<double> spice_input_impedance(transline& t, int point) {
    return spice_input_impedance_at(t, t.zomega[point]);
}

TEST(LineMatchingDesign, NgspiceRunsTheWindowNetlistAsWritten) {
    line_matching_table_inputs in = table({{"1G", "100", "0"}});
    in.nele_item = 0;
    in.hertz = true;
    design_run one(in, line_page());
    for (int k = 1; k <= 2; ++k) {
        ASSERT_TRUE(one.found[static_cast<std::size_t>(k)]);
        const std::vector<std::string> lines = write_distributed_netlist(one.sub(k), distributed_netlist_range{});
        // The element lines: the LTRA lines ("O…") below their "T" forms as comments.
        std::vector<std::vector<std::string>> elements;
        for (const std::string& l : lines)
            if (l.rfind("O", 0) == 0) elements.push_back(fields(l));
        ASSERT_EQ(elements.size(), 2u);
        // Source node 1, shorted stub from the input node 2 to ground, line from the input to
        // the load node 3.
        EXPECT_EQ(elements[0][1], "2");
        EXPECT_EQ(elements[0][2], "0");
        EXPECT_EQ(elements[1][1], "2");
        EXPECT_EQ(elements[1][3], "3");
        const std::complex<double> zin = spice_input_impedance(one.sub(k), 0);
        EXPECT_NEAR(zin.real(), 50, 1e-6) << k;
        EXPECT_NEAR(zin.imag(), 0, 1e-6) << k;
    }

    line_matching_table_inputs two_points = table({{"1G", "100", "0"}, {"1.05G", "100", "10"}});
    two_points.nele_item = 1;
    two_points.hertz = true;
    design_run two(two_points, line_page());
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(two.found[static_cast<std::size_t>(k)]);
        for (int p = 0; p <= 1; ++p) {
            const auto z = two.sub(k).input_impedance_at_index(p);
            ASSERT_TRUE(z.has_value());
            const std::complex<double> zin = spice_input_impedance(two.sub(k), p);
            EXPECT_NEAR(zin.real(), static_cast<double>(z->re), 1e-6) << k << ' ' << p;
            EXPECT_NEAR(zin.imag(), static_cast<double>(z->im), 1e-6) << k << ' ' << p;
        }
    }
}


// On a substrate the designed lines and stubs get their widths from the filters' width solver
// and lengths for the strips' effective permittivity. Outside truth: the width of the 50 ohm
// strip on 0.635 mm alumina from Hammerstad and Jensen's closed form
// (tools/microstrip_closed_forms.py width 9.8 0.000635 T 50: 598.8 um under 17 um of copper,
// 584.3 um under 35 um), and ngspice on the window's netlist as written: the match holds at the
// point (|S11| below 1e-6) and off it, at 1.2 GHz, ngspice gives the |S11| that
// tools/matching_network_abcd.py computes by hand from the netlist's widths and lengths alone
// (0.187237 and 0.670069 for the two sub-designs) and the program's own input impedance.
TEST(LineMatchingDesign, MicrostripLinesGetWidthsAndTheNetlistRunsAsWritten) {
    line_matching_table_inputs in = table({{"1G", "100", "0"}});
    in.nele_item = 0;
    in.hertz = true;
    struct row {
        long double thickness, width;
    };
    for (const row r : {row{17e-6L, 598.7738e-6L}, row{35e-6L, 584.3094e-6L}}) {
        line_matching_setup_inputs page = line_page();
        page.physical_item = 2;
        page.er = 9.8L;
        page.diel_height = 0.635e-3L;
        page.strip_thick = r.thickness;
        design_run d(in, page);
        ASSERT_EQ(d.count, 2) << d.width_refusal;
        for (int k = 1; k <= 2; ++k) {
            transline& t = d.sub(k);
            const tseg& line = t.seg[1];
            const tstub& stub = t.stub[1][1];
            ASSERT_TRUE(stub.stubval);
            for (const long double wid : {line.segWid, stub.stubWid})
                EXPECT_NEAR(static_cast<double>(wid / r.width), 1, 1e-5) << k << ' ' << static_cast<double>(wid);
            // The electrical lengths are kept: the strips are longer than lines in Er.
            EXPECT_GT(line.sqere, 2.0L);
            EXPECT_LT(line.sqere, std::sqrt(9.8L));
            EXPECT_LT(d.reflection(k, 0), 1e-6L) << k;
            const std::vector<std::string> lines = point_netlist(t, t.zomega[0]);
            for (const std::string& l : lines) EXPECT_EQ(l.find("*****"), std::string::npos) << l;
            const std::complex<double> zin = spice_input_impedance(t, 0);
            EXPECT_LT(std::abs((zin - 50.0) / (zin + 50.0)), 1e-6) << k << ' ' << zin;
            // Off the point, ngspice and the program agree on the mismatch.
            const long double off = 1.2e9L * 2 * pi;
            const std::complex<double> zoff = spice_input_impedance_at(t, off);
            const complexl mine = t.input_impedance_at(off);
            const double hand = k == 1 ? 0.187237 : 0.670069;
            EXPECT_NEAR(std::abs((zoff - 50.0) / (zoff + 50.0)), hand, 2e-6) << k;
            EXPECT_NEAR(zoff.real(), static_cast<double>(mine.re), 1e-6 * std::abs(zoff)) << k;
            EXPECT_NEAR(zoff.imag(), static_cast<double>(mine.im), 1e-6 * std::abs(zoff)) << k;
        }
    }
}

// A line the substrate cannot carry is refused with the width it needs and the limit it
// misses; none of the sub-designs is shown.
TEST(LineMatchingDesign, WidthsTheSubstrateCannotCarryAreRefusedWithTheFigure) {
    line_matching_table_inputs in = table({{"1G", "100", "0"}});
    in.nele_item = 0;
    struct row {
        long double zo, thickness, lower, upper;
        const char* says;
    };
    for (const row r : {row{50, 17e-6L, 1e-3L, 0, "The 50 Ohm Line Needs a Width of 598.8 um, Below the Min Width of 1 mm"},
                        row{50, 17e-6L, 0, 0.3e-3L, "Needs a Width of 598.8 um, Above the Max Width of 300 um"},
                        row{50, 0, 0, 0, "No Strip Width Can Be Solved on This Substrate"},
                        row{200, 35e-6L, 0, 0, "The 200 Ohm Line Needs a Width Below Half the Conductor Thickness (17.5 um)"}}) {
        set_width_lower_limit(r.lower);
        set_width_upper_limit(r.upper);
        line_matching_setup_inputs page = line_page();
        page.physical_item = 2;
        page.er = 9.8L;
        page.zo = r.zo;
        page.diel_height = 0.635e-3L;
        page.strip_thick = r.thickness;
        in.line_zo = r.zo;
        design_run d(in, page);
        set_width_lower_limit(0);
        set_width_upper_limit(0);
        EXPECT_EQ(d.count, 0) << r.says;
        EXPECT_NE(d.width_refusal.find(r.says), std::string::npos) << d.width_refusal;
    }
}

}  // namespace
