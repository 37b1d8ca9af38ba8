// Element lines of one segment of a distributed netlist: lumped parts with losses and
// parasitics, ideal, RLGC and physical lines, coupled sections and segment capacitors.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "distributed_fixtures.h"
#include "export/distributed_netlist.h"

namespace {

using lines = std::vector<std::string>;
using distributed_fixtures::set_substrate;

struct element_case {
    const char* name;
    std::function<void(tseg&, tsub&, param&)> set;
    lines expected;
    bool write_coupled = false;
    bool dispres = false;
    double length_factor = 1.0;
};

// Nodes of the segment at position 1: P 3, Q 0 (unbalanced), R 8, S 0.
netlist_nodes nodes()
{
    netlist_nodes n;
    n.top_left[0] = 3;
    n.top_right[0] = 8;
    return n;
}

void shunt_cap(tseg& s)
{
    s.lump = s.lcap = s.lumppar = 1;
    s.capval = 1e-11;
}

void series_cap(tseg& s)
{
    s.lump = s.lcap = 1;
    s.capval = 1e-12;
}

// A series 1 pF capacitor of Q 100 in a segment designed for 1e9 rad/s.
void series_cap_q(tseg& s)
{
    series_cap(s);
    s.capq = 100;
    s.segwo = 1e9;
}

// A lumped 10 nH inductor with the given Q and series resistance.
void inductor(tseg& s, long double q, long double rs)
{
    s.lump = s.lind = 1;
    s.indval = 1e-8;
    s.indq = q;
    s.indrs = rs;
}

// A lossless ideal coupled pair (odd 36, even 70 ohm; code 2) with a 1 pF segment capacitor.
void coupled_pair(tseg& s)
{
    s.So = 0.075;
    s.Vo = 3e8;
    s.Zo = 36;
    s.Ze = 70;
    s.iport = 2;
    s.segtc = 1e-12;
}

// A 75 mm ideal line of 50 ohm (a quarter wave at 1 GHz).
void ideal_line(tseg& s)
{
    s.Zo = 50;
    s.Vo = 3e8;
    s.So = 0.075;
}

const element_case cases[] = {
    {"shunt_capacitor", [](tseg& s, tsub&, param&) { shunt_cap(s); }, {"C0 3 0 1E-11"}},
    {"shunt_capacitor_series_resistance",
     [](tseg& s, tsub&, param&) {
         shunt_cap(s);
         s.caprs = 0.5;
     },
     {"C0 3 8 1E-11", "RCs0 8 0 0.5"}},
    {"shunt_capacitor_all_losses",
     [](tseg& s, tsub&, param&) {
         shunt_cap(s);
         s.capq = 100;
         s.caprp = 1e6;
         s.capXr = 1e-9;  // not written in the shunt forms
     },
     {"C0 3 0 1E-11", "RCq0 3 0 R={time > 0 ? 1E+13 : (hertz > 0 ? 1.592E+12/hertz : 1E+13)}", "RCp0 3 0 1E+06"}},
    {"series_capacitor_series_resistance_and_parasitic",
     [](tseg& s, tsub&, param&) {
         series_cap(s);
         s.caprs = 0.5;
         s.capXr = 2e-9;
         s.caprp = 1e5;
     },
     {"C0 3 6 1E-12", "RCs0 6 7 0.5", "RCp0 3 7 1E+05", "LXc0 7 8 2E-09"}},
    {"series_capacitor_parasitic_only",
     [](tseg& s, tsub&, param&) {
         series_cap(s);
         s.capXr = 2e-9;
     },
     {"C0 3 7 1E-12", "LXc0 7 8 2E-09"}},
    // The format's radian ("/W") and hertz ("/F") forms are one resistance to ngspice: Q / (2 pi
    // f C) with its `hertz` in the AC analysis, the loss frequency's resistor in the transient.
    {"capacitor_q_radian",
     [](tseg& s, tsub&, param&) { series_cap_q(s); },
     {"C0 3 8 1E-12", "RCq0 3 8 R={time > 0 ? 1E+05 : (hertz > 0 ? 1.592E+13/hertz : 1E+05)}"}},
    {"capacitor_q_hertz",
     [](tseg& s, tsub&, param& p) {
         series_cap_q(s);
         p.lhz = 1;
     },
     {"C0 3 8 1E-12", "RCq0 3 8 R={time > 0 ? 1E+05 : (hertz > 0 ? 1.592E+13/hertz : 1E+05)}"}},
    {"capacitor_q_fixed",
     [](tseg& s, tsub&, param& p) {
         series_cap_q(s);
         p.lhz = 1;
     },
     {"C0 3 8 1E-12", "RCq0 3 8 1E+05"},
     false,
     true},
    {"inductor_q_only",
     [](tseg& s, tsub&, param&) {
         inductor(s, 50, 0);
         s.indrp = 1e4;
     },
     {"L0 3 7 1E-08", "RLq0 7 8 R={time > 0 ? 2E-10 : (hertz > 0 ? 1.257E-09*hertz : 2E-10)}", "RLp0 3 8 1E+04"}},
    {"inductor_series_resistance_only",
     [](tseg& s, tsub&, param&) {
         inductor(s, 0, 0.2);
         s.indrp = 1e4;
         s.indXr = 1e-13;
     },
     {"L0 3 7 1E-08", "RLs0 7 8 0.2", "RLp0 3 7 1E+04", "CXLp0 3 8 1E-13"}},
    {"inductor_both_losses",
     [](tseg& s, tsub&, param&) {
         inductor(s, 50, 0.2);
         s.indrp = 1e4;
     },
     {"L0 3 6 1E-08", "RLq0 6 7 R={time > 0 ? 2E-10 : (hertz > 0 ? 1.257E-09*hertz : 2E-10)}", "RLs0 7 8 0.2", "RLp0 3 7 1E+04"}},
    {"series_lc_inductor_q_capacitor_series_resistance",
     [](tseg& s, tsub&, param&) {
         inductor(s, 50, 0);
         s.lcap = 1;
         s.capval = 1e-12;
         s.caprs = 0.5;
     },
     {"L0 3 4 1E-08", "RLq0 4 5 R={time > 0 ? 2E-10 : (hertz > 0 ? 1.257E-09*hertz : 2E-10)}", "C0 5 7 1E-12", "RCs0 7 8 0.5"}},
    {"parallel_lc",
     [](tseg& s, tsub&, param&) {
         s.lump = s.lind = s.lcap = s.lumppar = 1;
         s.indval = 1e-8;
         s.capval = 1e-12;
     },
     {"L0 3 8 1E-08", "C0 3 8 1E-12"}},
    {"lc_series_resistance_parasitic_spans_inductor",
     [](tseg& s, tsub&, param&) {
         inductor(s, 0, 0.2);
         s.lcap = 1;
         s.indXr = 1e-13;
         s.capval = 1e-12;
     },
     {"L0 3 4 1E-08", "RLs0 4 5 0.2", "CXLp0 3 4 1E-13", "C0 5 8 1E-12"}},
    {"lc_both_losses_parasitic_named_cxp",
     [](tseg& s, tsub&, param&) {
         inductor(s, 50, 0.2);
         s.lcap = 1;
         s.indXr = 1e-13;
         s.capval = 1e-12;
     },
     {"L0 3 4 1E-08", "RLq0 4 5 R={time > 0 ? 2E-10 : (hertz > 0 ? 1.257E-09*hertz : 2E-10)}", "RLs0 5 6 0.2", "CXp0 3 6 1E-13", "C0 6 8 1E-12"}},
    {"lumped_without_parts", [](tseg& s, tsub&, param&) { s.lump = 1; }, {}},
    // A lossless line is an LTRA line (a "T" line stalls ngspice's transient analysis) with
    // L = Z0 / v and C = 1 / (Z0 v) per metre, below its "T" form as a comment.
    {"ideal_line",
     [](tseg& s, tsub&, param&) { ideal_line(s); },
     {"*Tseg0 3 0 8 0 Z0=50 F=1E+09 NL=0.25", "OTseg0 3 0 8 0 LTRA_Tseg0",
      ".MODEL LTRA_Tseg0 LTRA R=0 L=1.667E-07 G=0 C=6.667E-11 LEN=0.075"}},
    {"rlgc_line_in_inches",
     [](tseg& s, tsub&, param&) {
         s.So = 0.0254;
         s.Lo = 1e-6;
         s.Co = 1e-10;
         s.Ro = 2;
     },
     {"OTseg0 3 0 8 0 LTRA_Tseg0", ".MODEL LTRA_Tseg0 LTRA R=0.0508 L=2.54E-08 G=0 C=2.54E-12 LEN=1"},
     false,
     false,
     0.0254},
    {"microstrip_line_without_width",
     [](tseg& s, tsub& b, param&) {
         s.So = 0.01;
         s.segtximp = 2;
         set_substrate(b, 2, 9.8, 0.000635, 1.7e-5, 1, 0.001);
     },
     // The physical line in a comment with its dimensions, then the lossless line of its
     // impedance (1 ohm here) and the phase of sqrt(eeff) (1) over its length.
     {"*MTSeg0 3 8 Wid=***** Len=0.01 Er=9.8 Height=0.000635 Thick=1.7E-05 Rho=1 Tand=0.001",
      "OTseg0 3 0 8 0 LTRA_Tseg0", ".MODEL LTRA_Tseg0 LTRA R=0 L=3.336E-09 G=0 C=3.336E-09 LEN=0.01"},
     true},
    {"stripline_line_two_layers",
     [](tseg& s, tsub& b, param&) {
         s.So = 0.01;
         s.segWid = 0.001;
         s.segtximp = 1;
         set_substrate(b, 6, 2.2, 0.001);
         b.tsubh2 = 0.002;
     },
     {"*STSeg0 3 8 Wid=0.001 Len=0.01 Er=2.2 Height 1=0.001 Height 2=0.002 Thick=0 Rho=0 Tand=0",
      "OTseg0 3 0 8 0 LTRA_Tseg0", ".MODEL LTRA_Tseg0 LTRA R=0 L=3.336E-09 G=0 C=3.336E-09 LEN=0.01"},
     true},
    {"coupled_lossless_first_call_writes_nothing",
     [](tseg& s, tsub&, param&) { coupled_pair(s); },
     {}},
    {"coupled_lossless_with_its_capacitor",
     [](tseg& s, tsub&, param&) { coupled_pair(s); },
     {"XTcoup0 0 3 8 0 Tcoup Params: Z0o=36 Z0e=70 F=1E+09 NL=0.25", "C0 3 8 1E-12"},
     true},
    {"coupled_code1_open_stub_physical",
     [](tseg& s, tsub& b, param&) {
         s.So = 0.01;
         s.segWid = 0.001;
         s.segGap = 0.0002;
         s.iport = 1;
         s.lostub = 1;
         s.segtximp = 2;
         s.Ze = 70;
         s.Zo = 36;
         s.sqere = 2.2;
         s.sqero = 2;
         s.lostubZo = 50;
         s.lostubVo = 1.5e8;
         s.cap = 2e-14;
         set_substrate(b, 3, 4, 0.001);
         b.tsubh2 = 0.003;
     },
     // A subcircuit of its own: the dimensions in a comment, each mode's line (half its strip
     // impedance, its own velocity: 0.01 m at sqrt(eeff) 2.2 and 2) behind the sources that
     // take half the sum and half the difference of the strip voltages and return the modal
     // currents, then the open end N2 with its capacitor and F2 loaded by the open stub of
     // length 0.01 + 0.001 / sqrt(2) with its end capacitor (the strip is open at both ends: a
     // dummy resistor of 1e8 Ze).
     {".SUBCKT Pair0 1 2",
      "*MXTcoup 1 30 2 31 Wid=0.001 Gap=0.0002 Len=0.01 Er=4 Height=0.001 Cover=0.003 Thick=0 Rho=0 Tand=0",
      "* Strips 1-2 and 30-31; even mode 70 ohm sqrt(eeff)=2.2, odd mode 36 ohm sqrt(eeff)=2",
      "En1 10 0 1 0 0.5", "En2 11 10 30 0 0.5", "Vne 11 12 DC 0", "En3 13 0 1 30 0.5", "Vno 13 14 DC 0",
      "Fn1 1 0 Vne 0.5", "Fn2 1 0 Vno 0.5", "Fn3 30 0 Vne 0.5", "Fn4 30 0 Vno -0.5",
      "Ef1 15 0 2 0 0.5", "Ef2 16 15 31 0 0.5", "Vfe 16 17 DC 0", "Ef3 18 0 2 31 0.5", "Vfo 18 19 DC 0",
      "Ff1 2 0 Vfe 0.5", "Ff2 2 0 Vfo 0.5", "Ff3 31 0 Vfe 0.5", "Ff4 31 0 Vfo -0.5",
      "OTePair0 12 0 17 0 LTRA_TePair0",
      ".MODEL LTRA_TePair0 LTRA R=0 L=2.568E-07 G=0 C=2.097E-10 LEN=0.01",
      "OToPair0 14 0 19 0 LTRA_ToPair0",
      ".MODEL LTRA_ToPair0 LTRA R=0 L=1.201E-07 G=0 C=3.706E-10 LEN=0.01",
      "*MT 31 32 Wid=0.001 Len=0.01071", "OTstbPair0 31 0 32 0 LTRA_TstbPair0",
      ".MODEL LTRA_TstbPair0 LTRA R=0 L=3.333E-07 G=0 C=1.333E-10 LEN=0.01071", "Cstb 32 0 2E-14",
      "Rdum 30 0 7E+09", "Cend 30 0 2E-14", ".ENDS Pair0", "XPair0 3 8 Pair0"},
     true},
    {"coupled_rlgc",
     [](tseg& s, tsub&, param&) {
         s.So = 0.01;
         s.iport = 7;
         s.Lo = 1e-6;
         s.Co = 0;
         s.Re = 1;
     },
     {"XTcoup0 3 8 7 7 Len=0.01 Lo=1E-06  Co=0  Ro=0  Go=0 Le=0  Ce=0  Re=1  Ge=0"},
     true},
    {"second_capacitor_needs_the_first",
     [](tseg& s, tsub&, param&) {
         ideal_line(s);
         s.segbtc = 1e-12;
     },
     {"*Tseg0 3 0 8 0 Z0=50 F=1E+09 NL=0.25", "OTseg0 3 0 8 0 LTRA_Tseg0",
      ".MODEL LTRA_Tseg0 LTRA R=0 L=1.667E-07 G=0 C=6.667E-11 LEN=0.075"}},
    {"both_segment_capacitors",
     [](tseg& s, tsub&, param&) {
         ideal_line(s);
         s.segtc = 1e-12;
         s.segtcrs = 0.1;
         s.segbtc = 2e-12;
         s.segbtcq = 10;
     },
     {"*Tseg0 3 0 8 0 Z0=50 F=1E+09 NL=0.25", "OTseg0 3 0 8 0 LTRA_Tseg0",
      ".MODEL LTRA_Tseg0 LTRA R=0 L=1.667E-07 G=0 C=6.667E-11 LEN=0.075", "C0 3 7 1E-12", "RCs0 7 8 0.1",
      "Cb0 3 0 2E-12", "RCbq0 3 0 R={time > 0 ? 5E+12 : (hertz > 0 ? 7.958E+11/hertz : 5E+12)}"}},
};

void PrintTo(const element_case& c, std::ostream* os) { *os << c.name; }

class SegmentElements : public ::testing::TestWithParam<element_case> {};

TEST_P(SegmentElements, WritesTheTabledLines)
{
    const element_case& c = GetParam();
    auto seg = std::make_unique<tseg>();
    auto sub = std::make_unique<tsub>();
    param spec{};
    c.set(*seg, *sub, spec);
    lines out;
    write_netlist_elements(*seg, *sub, nodes(), c.length_factor, 4, 0, 1, out, c.dispres, spec,
                           c.write_coupled);
    EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentElements, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
