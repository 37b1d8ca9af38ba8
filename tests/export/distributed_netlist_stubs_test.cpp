// Stub lines of the distributed netlist: node numbers, lumped chains, line and physical forms
// of an ordinary position, and the lattice section.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "distributed_fixtures.h"
#include "export/distributed_netlist.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace distributed_netlist_stubs_test_file {

namespace {

using lines = std::vector<std::string>;
constexpr double quarter_pi = 0.78539816339744830962;

struct stub_case {
    const char* name;
    std::function<void(transline&)> set;
    lines expected;
    int g_after;  // the free-node counter after the stubs (it starts at 10)
};

void PrintTo(const stub_case& c, std::ostream* os) { *os << c.name; }

// Position 1 of a balanced-free line: TR 2 (the node before the position), TL 3, BR and BL 0.
netlist_nodes nodes()
{
    netlist_nodes n;
    n.top_right[0] = 2;
    n.top_left[1] = 3;
    n.top_right[1] = 3;
    return n;
}

void microstrip(transline& t) { distributed_fixtures::set_substrate(t.tsub, 2, 9.8, 0.000635); }

tstub& lumped(transline& t, int row, bool shorted, double value)
{
    tstub& s = t.stub[row][1];
    s.stubval = s.stublump = 1;
    s.stubori = 0;
    s.stublshort = shorted ? 1 : 0;
    s.stubsiz = value;
    s.stubSo = 0.01;
    s.stubweq = 1e9;
    return s;
}

tstub& line_stub(transline& t, int row, bool series, bool shorted)
{
    tstub& s = t.stub[row][1];
    s.stubval = 1;
    s.stubori = series ? 1 : 0;
    s.stublshort = shorted ? 1 : 0;
    s.stubZo = 50;
    s.stubVo = 3e8;
    s.stubSo = 0.075;
    s.stubRo = s.stubGo = 0;
    return s;
}

tstub& physical_stub(transline& t, int shape, double width)
{
    microstrip(t);
    tstub& s = line_stub(t, 1, false, false);
    s.stubtximp = 2;
    s.stubishape = shape;
    s.stubWid = width;
    s.stubSo = 0.005;
    return s;
}

const stub_case cases[] = {
    {"lumped_open_shunt_capacitor", [](transline& t) { lumped(t, 1, false, 1e-12); }, {"C1S1 2 0 1E-12"}, 9},
    {"capacitor_with_series_and_parallel_resistance",
     [](transline& t) {
         tstub& s = lumped(t, 1, false, 1e-12);
         s.stubRser = 0.5;
         s.stubRpar = 1e6;
     },
     {"C1S1 2 12 1E-12", "R1Ss1 12 0 0.5", "R1Sp1 2 0 1E+06"},
     12},
    {"capacitor_with_parallel_resistance_only",
     [](transline& t) { lumped(t, 1, false, 1e-12).stubRpar = 1e6; },
     {"C1S1 2 0 1E-12", "R1Sp1 2 0 1E+06"},
     9},
    {"capacitor_with_parasitic_and_parallel_resistance",
     [](transline& t) {
         tstub& s = lumped(t, 1, false, 1e-12);
         s.stubsizXr = 1e-10;
         s.stubRpar = 1e6;
     },
     {"C1S1 2 12 1E-12", "R1Sp1 2 12 1E+06", "LXc1s1 12 0 1E-10"},
     12},
    {"short_inductor_with_q_only",
     [](transline& t) {
         tstub& s = lumped(t, 1, true, 1e-8);
         s.stubsizq = 50;
         s.stubRpar = 1e4;
     },
     {"L1S1 2 10 1E-08", "R1Sq1 10 0 R={time > 0 ? 0.2 : (hertz > 0 ? 1.257E-09*hertz : 0.2)}", "R1Sp1 2 0 1E+04"},
     10},
    {"short_inductor_with_both_losses_in_hertz",
     [](transline& t) {
         t.param.lhz = 1;
         tstub& s = lumped(t, 1, true, 1e-8);
         s.stubsizq = 50;
         s.stubRser = 0.1;
         s.stubsizXr = 1e-13;
     },
     {"L1S1 2 10 1E-08", "R1Sq1 10 11 R={time > 0 ? 0.2 : (hertz > 0 ? 1.257E-09*hertz : 0.2)}", "R1Ss1 11 0 0.1", "CXl1p1 2 0 1E-13"},
     11},
    {"capacitor_q_fixed_value",
     [](transline& t) {
         t.dispres = 1;
         tstub& s = lumped(t, 1, false, 1e-12);
         s.stubsizq = 100;
     },
     {"C1S1 2 0 1E-12", "R1Sq1 2 0 1E+05"},
     9},
    {"negative_length_is_a_resistor",
     [](transline& t) {
         tstub& s = lumped(t, 1, false, 50);
         s.stubSo = -1;
     },
     {"R1S1 2 0 50"},
     9},
    // A physical stub: its dimensions in a comment, then the lossless line the analysis takes
    // (impedance 50, sqrt(eeff) 1 here); open or shorted, its far end returns on the ground.
    {"physical_stub_without_width",
     [](transline& t) { physical_stub(t, 1, 0); },
     {"*MT1S1 2 10 Wid=***** Len=0.005 Er=9.8 Height=0.000635 Thick=0 Rho=0 Tand=0", "OT1S1 2 0 10 0 LTRA_T1S1",
      ".MODEL LTRA_T1S1 LTRA R=0 L=1.668E-07 G=0 C=6.671E-11 LEN=0.005"},
     11},
    {"short_physical_straight_stub_ends_on_ground",
     [](transline& t) { physical_stub(t, 0, 0.001).stublshort = 1; },
     {"*MT1S1 2 0 Wid=0.001 Len=0.005 Er=9.8 Height=0.000635 Thick=0 Rho=0 Tand=0", "OT1S1 2 0 0 0 LTRA_T1S1",
      ".MODEL LTRA_T1S1 LTRA R=0 L=1.668E-07 G=0 C=6.671E-11 LEN=0.005"},
     10},
    {"short_physical_stub_through_its_via",
     [](transline& t) {
         tstub& s = physical_stub(t, 0, 0.001);
         s.stublshort = 1;
         s.stubviaind = 2e-10;
     },
     {"*MT1S1 2 0 Wid=0.001 Len=0.005 Er=9.8 Height=0.000635 Thick=0 Rho=0 Tand=0", "OT1S1 2 0 10 0 LTRA_T1S1",
      ".MODEL LTRA_T1S1 LTRA R=0 L=1.668E-07 G=0 C=6.671E-11 LEN=0.005", "LV1S1 10 0 2E-10"},
     10},
    {"open_physical_stub_with_its_edge_capacitance",
     [](transline& t) { physical_stub(t, 0, 0.001).stubcap = 3e-14; },
     {"*MT1S1 2 10 Wid=0.001 Len=0.005 Er=9.8 Height=0.000635 Thick=0 Rho=0 Tand=0", "OT1S1 2 0 10 0 LTRA_T1S1",
      ".MODEL LTRA_T1S1 LTRA R=0 L=1.668E-07 G=0 C=6.671E-11 LEN=0.005", "CE1S1 10 0 3E-14"},
     11},
    {"ideal_open_stub_of_no_length",
     [](transline& t) { line_stub(t, 1, false, false).stubSo = 0; },
     {"T1S1 2 0 10 11 Z0=50 F=1E+50 NL=0.25"},
     11},
    {"rlgc_stub",
     [](transline& t) {
         tstub& s = line_stub(t, 1, false, true);
         s.stubLo = 2.5e-7;
         s.stubCo = 1e-10;
         s.stubRo = 0.5;
     },
     {"OT1S1 2 0 0 0 LTRA_T1S1", ".MODEL LTRA_T1S1 LTRA R=0.5 L=2.5E-07 G=0 C=1E-10 LEN=0.075"},
     10},
    // Two stubs of one orientation at a position are in parallel, as the analysis has them; of
    // two orientations in series (stub 2 stacked between the top node and stub 1).
    {"shunt_stub_2_beside_a_shunt_stub_1",
     [](transline& t) {
         line_stub(t, 1, false, false);
         line_stub(t, 2, false, false);
     },
     {"*T1S1 2 0 10 11 Z0=50 F=1E+09 NL=0.25", "OT1S1 2 0 10 11 LTRA_T1S1",
      ".MODEL LTRA_T1S1 LTRA R=0 L=1.667E-07 G=0 C=6.667E-11 LEN=0.075", "*T2S1 2 0 12 13 Z0=50 F=1E+09 NL=0.25",
      "OT2S1 2 0 12 13 LTRA_T2S1", ".MODEL LTRA_T2S1 LTRA R=0 L=1.667E-07 G=0 C=6.667E-11 LEN=0.075"},
     13},
    {"series_stub_2_stacked_on_a_shunt_stub_1",
     [](transline& t) {
         line_stub(t, 1, false, false);
         line_stub(t, 2, true, false);
     },
     {"*T2S1 2 12 13 14 Z0=50 F=1E+09 NL=0.25", "OT2S1 2 12 13 14 LTRA_T2S1",
      ".MODEL LTRA_T2S1 LTRA R=0 L=1.667E-07 G=0 C=6.667E-11 LEN=0.075", "*T1S1 12 0 10 11 Z0=50 F=1E+09 NL=0.25",
      "OT1S1 12 0 10 11 LTRA_T1S1", ".MODEL LTRA_T1S1 LTRA R=0 L=1.667E-07 G=0 C=6.667E-11 LEN=0.075"},
     14},
    // Shorted line stubs end on their return node (stub 1 in series: node 3).
    {"stub_2_beside_a_series_stub_1",
     [](transline& t) {
         line_stub(t, 1, true, true);
         line_stub(t, 2, true, true);
     },
     {"*T1S1 2 3 3 3 Z0=50 F=1E+09 NL=0.25", "OT1S1 2 3 3 3 LTRA_T1S1",
      ".MODEL LTRA_T1S1 LTRA R=0 L=1.667E-07 G=0 C=6.667E-11 LEN=0.075", "*T2S1 2 3 3 3 Z0=50 F=1E+09 NL=0.25",
      "OT2S1 2 3 3 3 LTRA_T2S1", ".MODEL LTRA_T2S1 LTRA R=0 L=1.667E-07 G=0 C=6.667E-11 LEN=0.075"},
     11},
    {"bottom_series_stubs_5_and_6",
     [](transline& t) {
         line_stub(t, 5, true, true);
         line_stub(t, 6, true, false);
     },
     {"*T5S1 0 0 0 0 Z0=50 F=1E+09 NL=0.25", "OT5S1 0 0 0 0 LTRA_T5S1",
      ".MODEL LTRA_T5S1 LTRA R=0 L=1.667E-07 G=0 C=6.667E-11 LEN=0.075", "*T6S1 0 0 12 13 Z0=50 F=1E+09 NL=0.25",
      "OT6S1 0 0 12 13 LTRA_T6S1", ".MODEL LTRA_T6S1 LTRA R=0 L=1.667E-07 G=0 C=6.667E-11 LEN=0.075"},
     13},
    {"lossless_lumped_lattice",
     [](transline& t) {
         for (int r : {1, 5, 2, 6}) lumped(t, r, false, 1e-12);
         for (int r : {3, 7, 4, 8}) lumped(t, r, true, 1e-8);
     },
     {"C1S1 2 3 1E-12", "L3S1 2 3 1E-08", "C5S1 0 0 1E-12", "L7S1 0 0 1E-08", "C2S1 13 3 1E-12",
      "L4S1 0 13 1E-08", "C6S1 16 0 1E-12", "L8S1 2 16 1E-08"},
     16},
    {"lattice_with_ideal_short_stub_3",
     [](transline& t) {
         for (int r : {1, 5, 2, 6}) lumped(t, r, false, 1e-12);
         line_stub(t, 3, false, true);
         for (int r : {7, 4, 8}) lumped(t, r, true, 1e-8);
     },
     {"C1S1 2 3 1E-12", "*T3S1 2 3 3 3 Z0=50 F=1E+09 NL=0.25", "OT3S1 2 3 3 3 LTRA_T3S1",
      ".MODEL LTRA_T3S1 LTRA R=0 L=1.667E-07 G=0 C=6.667E-11 LEN=0.075", "C5S1 0 0 1E-12", "L7S1 0 0 1E-08",
      "C2S1 14 3 1E-12", "L4S1 0 14 1E-08", "C6S1 17 0 1E-12", "L8S1 2 17 1E-08"},
     17},
};

class PositionStubs : public ::testing::TestWithParam<stub_case> {};

TEST_P(PositionStubs, WriteTheirLinesAndNodes)
{
    const stub_case& c = GetParam();
    auto t = std::make_unique<transline>();
    t->Ns = 1;
    t->param.sigdig = 4;
    c.set(*t);
    lines out;
    int g = 10;
    write_netlist_stubs(*t, nodes(), 1, 1, 1.0, 4, g, out);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(g, c.g_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionStubs, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A radial stub: its dimensions in a comment, then its 25 sections (45 degrees) as lossless
// lines chained from the stub's node out to the open edge on fresh nodes from the counter, the
// edge capacitance across the last node and the tip's capacitance across the input.
TEST(ShapedStub, IsItsChainOfSections)
{
    auto t = std::make_unique<transline>();
    t->Ns = 1;
    t->param.sigdig = 4;
    tstub& s = physical_stub(*t, 2, 0.001);
    s.stubradang = quarter_pi;
    t->tsub.update_line_constants();  // the plate and edge capacitances of the substrate
    lines out;
    int g = 10;
    write_netlist_stubs(*t, nodes(), 1, 1, 1.0, 4, g, out);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], "*MT2S1 2 0 Wid=0.001 Rout=0.005 Ang=45 Shape=Radial Er=9.8 Height=0.000635 Thick=0 Rho=0 Tand=0");
    int node = 2, sections = 0;
    std::size_t k = 1;
    for (; k + 1 < out.size() && out[k].rfind("OT1S1_", 0) == 0; k += 2) {
        ++sections;
        const std::string name = "T1S1_" + std::to_string(sections);
        // The section from the previous node out to the next one, returning to ground.
        EXPECT_EQ(out[k], "O" + name + " " + std::to_string(node) + " 0 " + std::to_string(11 + sections) + " 0 LTRA_" + name);
        EXPECT_EQ(out[k + 1].rfind(".MODEL LTRA_" + name + " LTRA R=0 ", 0), 0u) << out[k + 1];
        node = 11 + sections;
    }
    EXPECT_EQ(sections, 25);
    ASSERT_EQ(out.size(), k + 2);
    EXPECT_EQ(out[k].rfind("CE1S1 " + std::to_string(node) + " 0 ", 0), 0u) << out[k];
    EXPECT_EQ(out[k + 1].rfind("CI1S1 2 0 ", 0), 0u) << out[k + 1];
    EXPECT_EQ(g, node);
}

}  // namespace

}  // namespace distributed_netlist_stubs_test_file
