// The lumped circuit record: write → read → write round trips of a table of ladders under all
// eight record prefixes (every field back, the second write byte for byte the first, the
// re-read ladder's transfer the original's), the closed-form Butterworth ladder as outside
// truth, the writer's slot selection, marker records and sparse lines, the reader's rules
// (kinds, indexes outside the tables, the older spellings, the cross entries), validate(), and
// the store of a lumped window's circuits into the program-wide tables.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "file/circuit_record.h"
#include "file/param_record.h"
#include "circuit_record_support.h"
#include "random_records.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace circuit_record_test_file {

using namespace calvera::file;
using namespace record_tests;

namespace {

constexpr long double pi = 3.14159265358979323846264338327950288L;
constexpr long double cutoff = 2 * pi * 1e6;  // rad/s

const char* const prefixes[] = {"cir", "cir_def", "cir_bas", "cirb", "cir_defb", "cir2b", "cir_def2b", "cir_raw"};

// The settings every synthesised ladder carries.
circuit ladder_base(int elements, long double rg, long double rl) {
    circuit c = fresh();
    c.nele = elements;
    c.rg = c.rgorg = rg;
    c.rl = rl;
    c.val = 1;
    c.sigdig = 5;
    c.index = 3;
    c.fsiz = 12;
    c.nores = 1;
    std::strcpy(c.timestamp, "Thu Dec 17 23:20:00 2026");
    c.param.norder = elements;
    c.param.cutfr = static_cast<double>(cutoff);
    c.param.prg = static_cast<double>(rg);
    c.param.prl = static_cast<double>(rl);
    c.param.sigdig = 4;
    c.param.zoom = 1;
    return c;
}

void place(circuit& c, int i, std::uint8_t kind, std::uint8_t ori, long double value, long double tank_c = 0) {
    c.typ[i] = kind;
    c.ori[i] = ori;
    if (kind == circuit::compound) {
        c.tl[i] = value;
        c.tc[i] = tank_c;
    } else {
        c.siz[i] = value;
    }
}

// The Butterworth low pass of order 5 between 50 ohm terminations in closed form: g_k =
// 2 sin((2k - 1) pi / 10), shunt capacitors g R^-1 / wc at the odd positions, series inductors
// g R / wc at the even ones.
circuit butterworth5() {
    circuit c = ladder_base(5, 50, 50);
    c.param.itype = 2;
    c.param.lopas = 1;
    for (int k = 1; k <= 5; ++k) {
        const long double g = 2 * std::sin((2 * k - 1) * pi / 10);
        if (k % 2 == 1) place(c, k, circuit::capacitor, circuit::shunt, g / (50 * cutoff));
        else place(c, k, circuit::inductor, circuit::series, g * 50 / cutoff);
    }
    return c;
}

// A Chebyshev band pass (0.5 dB, n = 3, 10 % bandwidth) as shunt and series resonators, its
// elements with losses and tolerances, and one element value edited by the user.
circuit chebyshev_band_pass() {
    const long double g[] = {1.5963L, 1.0967L, 1.5963L};
    const long double bw = 0.1L, R = 50;
    circuit c = ladder_base(6, R, R);
    c.param.itype = 3;
    c.param.bpass = 1;
    c.param.dbrip = 0.5;
    c.param.bw = 0.1;
    c.nores = 0;
    int i = 0;
    for (int k = 0; k < 3; ++k) {
        if (k % 2 == 0) {  // shunt parallel resonator
            place(c, ++i, circuit::capacitor, circuit::shunt, g[k] / (R * bw * cutoff));
            c.sizq[i] = 400;
            c.sizr[i] = 1.25e6L;
            c.siztol[i] = 0.05L;
            place(c, ++i, circuit::inductor, circuit::shunt, R * bw / (g[k] * cutoff));
            c.sizq[i] = 80;
            c.sizr[i] = 0.5L;
            c.sizrs[i] = 0.125L;
        } else {  // series resonator
            place(c, ++i, circuit::inductor, circuit::series, g[k] * R / (bw * cutoff));
            c.wo[i] = 0.5e6L;
            c.changefreq[i] = 1;
            place(c, ++i, circuit::capacitor, circuit::series, bw / (g[k] * R * cutoff));
            c.sizXr[i] = 1e-9;
        }
        c.ires[i - 1] = 1;
        c.ires[i] = -1;
    }
    c.siz[3] = 1.234567890123456789e-6L;  // the user's edit
    c.mod = 1;
    c.ntank = 3;
    std::strcpy(c.Annote1, "Tuned 17 Dec: L3 1.2346 µH, ±5 %");
    return c;
}

// An elliptic low pass with its stop-band zeros: parallel tanks in the series arms.
circuit elliptic_with_zeros() {
    circuit c = ladder_base(5, 50, 50);
    c.param.itype = 5;
    c.param.lopas = 1;
    c.param.stopdb = 60;
    place(c, 1, circuit::capacitor, circuit::shunt, 1.1l / (50 * cutoff));
    place(c, 2, circuit::compound, circuit::series, 50 * 1.2L / cutoff, 0.08L / (50 * cutoff));
    place(c, 3, circuit::capacitor, circuit::shunt, 1.7L / (50 * cutoff));
    place(c, 4, circuit::compound, circuit::series, 50 * 0.9L / cutoff, 0.3L / (50 * cutoff));
    place(c, 5, circuit::capacitor, circuit::shunt, 0.9L / (50 * cutoff));
    c.tltol[2] = 0.02L;
    c.tctol[4] = 0.01L;
    c.tlq[4] = 120;
    c.tlr[4] = 3.5L;
    c.tcq[2] = 900;
    c.tcr[2] = 1e5L;
    c.tcalt[2] = 1;
    c.Gn = -3;
    c.Gx[0] = 1;
    c.Gx[1] = 1.1;
    c.Gxl[2] = 1.2;
    c.Gxc[2] = 0.08;
    c.Gx[3] = 1.7;
    return c;
}

// Complex terminations: a shared list of 6 points, a source table of 4 and a load table of 8,
// each termination looked up on its own list.
circuit complex_terminations() {
    circuit c = butterworth5();
    c.rg = c.rgorg = 50.0L / 3;  // a termination that is no double
    c.ntab = 5;
    c.ntabzs = 3;
    c.ntabzl = 7;
    c.lpolzs = 1;
    c.lpolxl = 2;
    c.ltunzl = 1;
    for (int i = 0; i <= 7; ++i) {
        const long double w = static_cast<double>(cutoff * (0.25L + 0.25L * i));
        if (i <= 5) {
            c.zs[i] = complexl(40 + i, -3.5L * i);
            c.zsomega[i] = w;
            c.zomega[i] = static_cast<double>(w * 1.01L);
            c.zin[i] = complexl(0.5L * i, 1);
        }
        c.zl[i] = complexl(45 + 0.5L * i, 2.0L - i);
        c.zlomega[i] = w;
    }
    c.wbas = 2e6;
    c.zbas = 50;
    c.roerr = 0.0123;
    c.ptroerr = 0.0456;
    c.lLq = 1;
    c.Lq = 150;
    c.Cx = 1e-12;
    return c;
}

// The balanced form with coupled resonators: balance marks and counterparts, second elements
// and coupled inductors.
circuit balanced_coupled() {
    circuit c = chebyshev_band_pass();
    c.cbal = 1;
    c.balcheck = 1;
    c.brg = 25;
    c.brgalt = 1;
    for (int i = 1; i <= c.nele; ++i) {
        c.lbal[i] = 1;
        c.bsiz[i] = c.siz[i] / 2;
        c.bwo[i] = 0.75L;
        c.btr[i] = 0.5L * i;
    }
    c.bsizq[1] = 300;
    c.bsizr[1] = 1e6L;
    c.balt[2] = 1;
    c.lpas[2] = 1;
    c.pastyp[2] = circuit::capacitor;
    c.passiz[2] = 3.3e-12L;
    c.passizq[2] = 1000;
    c.passizr[2] = 2e6L;
    c.pastol[2] = 0.1L;
    c.paswo[2] = 0.9;
    c.bpassiz[2] = 1.65e-12L;
    c.bpaswo[2] = 0.8;
    c.icoup[3] = 1;
    c.icoup[4] = -1;
    c.indk[3] = 0.25;
    c.bindk[3] = 0.3;
    c.xcoup[3] = 1;
    c.lquadpas[3] = 1;
    c.rescheck = 1;
    c.rescupitem = 2;
    c.npas = 1;
    return c;
}

// A ladder with cross couplings, an equaliser mark and the window's other settings.
circuit cross_coupled() {
    circuit c = elliptic_with_zeros();
    c.lcross = 1;
    c.lupcross = 1;
    c.lmutual = 1;
    c.badcross = 1;
    c.icross = 2;
    c.ifirstcross = 1;
    c.ilastcross = 4;
    c.crosscheck = 1;
    c.ampcomp.lacomp = 1;
    c.lares = 1;
    c.altcir = 1;
    c.src = 'I';
    c.ori1 = 0;
    c.typesense = 3;
    c.icompsense = 2;
    c.isenseindex = 4;
    c.lpasense = 1;
    c.Cr = 2.5;
    c.rgequ = 47;
    c.TubVal = 3;
    c.tubsel = 2;
    c.tubetype = 1;
    c.dele = 1;
    c.cLmin = 1e-9;
    c.rgorg = 0;  // cleared: must not read back as the source resistance
    std::strcpy(c.Annote2, "100% = full scale");
    return c;
}

// A diplexer's low channel: both end networks (slot 1 or 2 with "Diplexer 2").
circuit diplexer_channel() {
    circuit c = butterworth5();
    c.param.diplex2 = 1;
    c.Co = 1e-9;
    c.Lo = 2.5e-6;
    c.Ro = 50;
    c.Coq = 500;
    c.Cor = 1e6L;
    c.Lors = 0.25L;
    c.Wo = 6e6L;
    c.Coalt = 1;
    c.C2 = 2e-9;
    c.L2 = 1.5e-6;
    c.R2 = 75;
    c.L2q = 90;
    c.L2r = 0.75L;
    c.W2 = 7e6L;
    c.L2alt = 1;
    c.changefreq2 = 1;
    c.dipCtol = 0.05;
    return c;
}

// Compounds carrying second tanks, as the quadruplet sections make them: a shunt tank of a
// negative inductor with a parallel second tank of a negative capacitor below it (the low pass
// 5 with the zeros 0.8, 1.2 from an ideal source, scaled to the cut-off), and a series tank with
// a series second tank across it, balanced.
circuit second_tanks() {
    circuit c = ladder_base(6, 0, 50);
    c.param.itype = 2;
    c.param.lopas = 1;
    const long double w = cutoff;
    place(c, 1, circuit::inductor, circuit::series, 50 * 0.3523L / w);
    place(c, 2, circuit::compound, circuit::shunt, -50 * 0.1649L / w, 0.2555L / (50 * w));
    c.ltank2[2] = 1;
    c.tl2[2] = 50 * 0.2910L / w;
    c.tc2[2] = -0.04715L / (50 * w);
    place(c, 3, circuit::inductor, circuit::series, 50 * 0.3099L / w);
    place(c, 4, circuit::compound, circuit::series, 50 * 0.8L / w, 0.6L / (50 * w));
    c.ltank2[4] = 1;
    c.tl2[4] = 50 * 1.3L / w;
    c.tc2[4] = 0.2L / (50 * w);
    c.lbal[4] = 1;
    c.btl[4] = c.tl[4];
    c.btc[4] = c.tc[4];
    place(c, 5, circuit::capacitor, circuit::shunt, 0.1932L / (50 * w));
    place(c, 6, circuit::inductor, circuit::series, 50 * 0.0759L / w);
    return c;
}

struct record_case {
    const char* name;
    circuit (*make)();
    bool double_terminations;  // every value the analysis reads is a double
};

const record_case cases[] = {
    {"Butterworth5", &butterworth5, true},
    {"ChebyshevBandPass", &chebyshev_band_pass, true},
    {"EllipticWithZeros", &elliptic_with_zeros, true},
    {"ComplexTerminations", &complex_terminations, false},
    {"BalancedCoupled", &balanced_coupled, true},
    {"CrossCoupled", &cross_coupled, true},
    {"DiplexerChannel", &diplexer_channel, true},
    {"SecondTanks", &second_tanks, true},
};

class CircuitRecordRoundTrip : public ::testing::TestWithParam<record_case> {};

TEST_P(CircuitRecordRoundTrip, EveryPrefixReadsBackTheCircuitAndWritesTheSameBytes) {
    const circuit original = GetParam().make();
    for (const char* prefix : prefixes) {
        SCOPED_TRACE(prefix);
        expect_record_round_trip(prefix, original, GetParam().double_terminations ? 0.0L : 1e-15L,
                                 band_frequencies(cutoff));
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, CircuitRecordRoundTrip, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Outside truth: the closed-form Butterworth ladder, read back from its record, is 3.0103 dB
// down at its cut-off below the 6.0206 dB of its equal terminations.
TEST(CircuitRecord, ReadBackButterworthLadderIsDownByNineDecibelsAtItsCutOff) {
    table_t table = fresh_table(9), reference = fresh_table(9);
    table[1] = butterworth5();
    table_t again = fresh_table(9);
    read_records(write_table("cir", table, reference), "cir", again);
    EXPECT_NEAR(20 * std::log10(static_cast<double>(abs(again[1].transfer_at(cutoff)))), -9.0309, 5e-5);
    EXPECT_NEAR(20 * std::log10(static_cast<double>(abs(again[1].transfer_at(cutoff)))),
                20 * std::log10(0.5 / std::sqrt(2.0)), 1e-12);
    EXPECT_NEAR(static_cast<double>(abs(again[1].transfer_at(cutoff / 1000))), 0.5, 1e-9);
}

// A block inside a circuit record: every key of a random block comes back, none of them lands
// in the circuit's own field of the same name.
TEST(CircuitRecord, RandomSpecificationBlocksReadBackInsideTheRecord) {
    random_values r(76);
    for (int k = 0; k < 40; ++k) {
        table_t table = fresh_table(9), reference = fresh_table(9);
        table[2] = butterworth5();
        table[2].param = random_block(r);
        table[2].param.diplex = table[2].param.diplex2 = table[2].param.dipmid = table[2].param.diphi = 0;
        table[2].sigdig = 7;
        table[2].zoom = 0;
        const std::string first = write_table("cir", table, reference);
        table_t again = fresh_table(9);
        read_records(first, "cir", again);
        validate(table[2].param);
        EXPECT_EQ(differing_circuit_keys(table[2], again[2], 2), "");
        EXPECT_EQ(write_table("cir", again, reference), first);
    }
}

std::string body_of(const circuit& c, std::string_view prefix = "cir", std::size_t slot = 1) {
    table_t table = fresh_table(9), reference = fresh_table(9);
    table[slot] = c;
    return write_table(prefix, table, reference);
}

bool has_line(const std::string& text, const std::string& line) {
    return text.starts_with(line + "\n") || text.find("\n" + line + "\n") != std::string::npos;
}
bool has_key(const std::string& text, const std::string& key) {
    return text.starts_with(key + "=") || text.find("\n" + key + "=") != std::string::npos;
}

TEST(CircuitRecordWriter, RawTableAlwaysWritesTwoRecordsNumberedOneAndTwo) {
    table_t raw = fresh_table(2), reference = fresh_table(9);
    raw[1] = butterworth5();
    const std::uint8_t none[9] = {};
    const std::string text = write_table("cir_raw", raw, reference, none);
    EXPECT_TRUE(text.starts_with("CIR_RAW1=-1\n")) << text;
    EXPECT_TRUE(has_line(text, "CIR_RAW2=5"));
    // The empty circuit gets its full body, without element lines.
    const std::string first = text.substr(0, text.find("cir_rawend=\n"));
    EXPECT_TRUE(has_line(first, "cir_rawsigdig=0"));
    EXPECT_TRUE(has_key(first, "cir_rawrl"));
    EXPECT_FALSE(has_key(first, "cir_rawsiz[1]"));
    EXPECT_TRUE(text.ends_with("cir_rawend=\n"));
    EXPECT_EQ(text.find("cir_rawend=\n"), first.size());
    // The reader puts record 1 into entry 0 and record 2 into entry 1.
    table_t again = fresh_table(2);
    read_records(text, "cir_raw", again);
    EXPECT_EQ(again[0].nele, -1);
    EXPECT_EQ(again[1].nele, 5);
    EXPECT_EQ(again[1].siz[3], raw[1].siz[3]);
}

TEST(CircuitRecordWriter, SlotSelection) {
    table_t table = fresh_table(9), reference = fresh_table(9);
    table[1] = butterworth5();
    table[2] = butterworth5();
    table[2].nele = 0;  // shown, but empty
    table[3] = butterworth5();
    table[3].param.diplex = 1;
    table[4] = butterworth5();  // the high channel of the diplexer in window 3
    table[4].param.diplex = 1;
    table[4].param.diphi = 1;
    table[5] = butterworth5();  // "Diplexer 2" in window 5: middle channel two slots on
    table[5].param.diplex2 = 1;
    table[7] = butterworth5();
    table[7].param.diplex2 = 1;
    table[7].param.dipmid = 1;
    table[8] = butterworth5();  // not shown
    const std::uint8_t shown[9] = {1, 1, 1, 1, 0, 1, 0, 0, 0};
    const std::string text = write_table("cir", table, reference, shown);
    EXPECT_FALSE(has_key(text, "CIR0"));
    EXPECT_TRUE(has_line(text, "CIR1=5"));
    EXPECT_FALSE(has_key(text, "CIR2"));
    EXPECT_TRUE(has_line(text, "CIR3=5"));
    EXPECT_TRUE(has_line(text, "CIR4=5"));
    EXPECT_TRUE(has_line(text, "CIR5=5"));
    EXPECT_FALSE(has_key(text, "CIR6"));
    EXPECT_TRUE(has_line(text, "CIR7=5"));
    EXPECT_FALSE(has_key(text, "CIR8"));
}

TEST(CircuitRecordWriter, UnchangedCircuitsOfTheCopyTablesAreMarkerRecords) {
    table_t table = fresh_table(9), reference = fresh_table(9);
    table[3] = butterworth5();
    table[3].Cr = 2.5;
    table[3].TubVal = -2;
    table[3].tubsel = 0;
    EXPECT_EQ(write_table("cir_def", table, reference), "CIR_DEF3=-1\ncir_defCr=2.50000000000000000000e+00\ncir_defend=\n");
    // The plain tables are always written in full.
    EXPECT_TRUE(has_line(write_table("cir", table, reference), "CIR3=5"));
    // A change on either side writes the full record.
    reference[3].altcir = 1;
    EXPECT_TRUE(has_line(write_table("cir_def", table, reference), "CIR_DEF3=5"));
    reference[3].altcir = 0;
    table[3].lbal[2] = 1;  // a balance mark the unbalanced mode does not give
    EXPECT_TRUE(has_line(write_table("cir_def2b", table, reference), "CIR_DEF2B3=5"));
    table[3].lbal[2] = 0;
    table[3].lares = 1;
    table[3].ampcomp.lacomps = 1;
    EXPECT_TRUE(has_line(write_table("cir2b", table, reference), "CIR2B3=5"));
}

TEST(CircuitRecordWriter, BalancedTableOfADiplexerCountsEveryChannel) {
    table_t table = fresh_table(9), reference = fresh_table(9);
    for (int s : {1, 2}) {
        table[static_cast<std::size_t>(s)] = butterworth5();
        table[static_cast<std::size_t>(s)].param.diplex = 1;
    }
    table[2].param.diphi = 1;
    table[1].mod = 1;  // the low channel was edited
    const std::uint8_t shown[9] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    const std::string text = write_table("cirb", table, reference, shown);
    EXPECT_TRUE(has_line(text, "CIRB1=5"));
    EXPECT_TRUE(has_line(text, "CIRB2=5")) << text;
    EXPECT_FALSE(has_line(write_table("cir_defb", table, reference, shown), "CIR_DEFB2=5"));
}

TEST(CircuitRecordWriter, RecordLineInCapitalsEveryOtherLineUnderThePrefix) {
    circuit c = butterworth5();
    c.nele = 7;
    place(c, 6, circuit::inductor, circuit::series, 1e-6L);
    place(c, 7, circuit::capacitor, circuit::shunt, 1e-9L);
    c.mod = 1;
    const std::string text = body_of(c, "cirb", 2);
    EXPECT_TRUE(text.starts_with("CIRB2=7\n"));
    EXPECT_TRUE(text.ends_with("cirbend=\n"));
    for (const std::string& line : text_lines(text.substr(text.find('\n') + 1))) EXPECT_TRUE(line.starts_with("cirb")) << line;
    EXPECT_TRUE(body_of(c, "cir_def2b", 2).starts_with("CIR_DEF2B2=7\n"));
}

TEST(CircuitRecordWriter, SparseLinesAndNumberForms) {
    circuit c = balanced_coupled();
    c.typ[5] = circuit::unset;  // a position without an element
    c.lpas[5] = 1;
    c.passiz[5] = 0;
    c.bpassiz[5] = 0;
    c.param.diplex2 = 1;
    c.L2alt = 1;
    c.Coalt = 0;
    c.TubVal = -1;
    c.tubsel = 0;
    const std::string text = body_of(c, "cir", 2);
    // Kind "F": its common and second-element lines, no values and no orientation.
    EXPECT_TRUE(has_line(text, "cirlpas[5]=1"));
    EXPECT_TRUE(has_line(text, "cirpassiz[5]=0"));
    EXPECT_FALSE(has_key(text, "cirbpassiz[5]"));
    EXPECT_FALSE(has_key(text, "cirsiz[5]"));
    EXPECT_FALSE(has_key(text, "cirori[5]"));
    EXPECT_TRUE(has_line(text, "cirori[4]=1"));
    EXPECT_FALSE(has_key(text, "cirtyp[5]"));
    // Group B: "C2alt" always, "Change" repeats "L2alt"; group A: "Coalt" only when set.
    EXPECT_TRUE(has_line(text, "cirC2alt=0"));
    EXPECT_TRUE(has_line(text, "cirL2alt=1"));
    EXPECT_TRUE(has_line(text, "cirChange=1"));
    EXPECT_FALSE(has_key(text, "cirCoalt"));
    EXPECT_FALSE(has_key(text, "cirTubVal"));
    EXPECT_FALSE(has_key(text, "cirtubsel"));
    // Number forms: through a double, the element values by their 20-digit text.
    EXPECT_TRUE(has_line(text, "cirrl=5.00000000000000000000e+01"));
    EXPECT_TRUE(has_line(text, "cirsiz[3]=1.234567890123456789e-06")) << text;
    EXPECT_TRUE(has_line(text, "cirindk[3]=2.50000000000000000000e-01"));
    EXPECT_TRUE(has_line(text, "cirsrc=V"));
    EXPECT_TRUE(has_line(text, "cirtypesense=70"));
    // The block's digits and fit under their own keys, after the circuit's.
    EXPECT_TRUE(has_line(text, "cirsigdig=5"));
    EXPECT_TRUE(has_line(text, "cirpsigdig=4"));
    EXPECT_TRUE(has_line(text, "cirpzoom=1"));
    EXPECT_LT(text.find("cirpsigdig="), text.find("cirtyp[1]="));
}

TEST(CircuitRecordWriter, TerminationTables) {
    circuit c = butterworth5();
    c.ntab = 3;
    const std::string text = body_of(c);
    for (int i = 0; i <= 3; ++i)
        for (const char* key : {"zsre", "zsim", "zomega", "zinre", "zinim", "zlre", "zlim"})
            EXPECT_TRUE(has_key(text, std::string("cir") + key + "[" + std::to_string(i) + "]")) << key << i;
    EXPECT_FALSE(has_key(text, "cirzsre[4]"));
    for (const char* key : {"cirzsomega[0]", "cirzlomega[0]", "cirntabzs", "cirntabzl"}) EXPECT_FALSE(has_key(text, key));
    EXPECT_TRUE(has_line(text, "cirntab=3"));
    EXPECT_TRUE(has_line(text, "cirlzmode=0"));
    EXPECT_TRUE(has_key(text, "cirwbas"));
    c.ntab = -1;
    EXPECT_FALSE(has_key(body_of(c), "cirwbas"));
    EXPECT_FALSE(has_key(body_of(c), "cirzsre[0]"));
}

TEST(CircuitRecordWriter, GroupValuesRunToTheMagnitudeOfGn) {
    circuit c = butterworth5();
    c.Gn = -3;
    for (int i = 0; i <= 5; ++i) c.Gx[i] = 1 + i;
    c.Gxc[2] = 0;
    const std::string text = body_of(c);
    for (int i = 0; i <= 3; ++i) EXPECT_TRUE(has_key(text, "cirGx[" + std::to_string(i) + "]")) << i;
    EXPECT_FALSE(has_key(text, "cirGx[4]"));
    EXPECT_FALSE(has_key(text, "cirGxc[2]"));
}

// Counts a file may have set never take the writer past the tables.
TEST(CircuitRecordWriter, LoopsStayInsideTheTablesWhateverTheCounts) {
    circuit c = butterworth5();
    c.nele = INT_MAX;
    c.Gn = INT_MIN;
    c.ntab = INT_MAX;
    c.ntabzs = 1000;
    c.ntabzl = 1000;
    const std::string text = body_of(c);
    EXPECT_TRUE(has_key(text, "cirzsre[151]"));
    EXPECT_FALSE(has_key(text, "cirzsre[152]"));
    EXPECT_FALSE(has_key(text, "cirGx[50]"));
    EXPECT_FALSE(has_key(text, "cirtyp[50]"));
    EXPECT_FALSE(has_key(text, "cirGxl[50]"));
}

// ---- the reader --------------------------------------------------------------------------------

void read_line(circuit& c, const std::string& line, std::string_view prefix = "cir") {
    const auto split = split_design_line(line);
    ASSERT_TRUE(split.has_value()) << line;
    parse_circuit_key(*split, prefix, c);
}

TEST(CircuitRecordReader, ValueKindsAndIndexes) {
    circuit c = fresh();
    read_line(c, "cirtyp[2]=259");
    EXPECT_EQ(c.typ[2], 3);
    read_line(c, "cirxcoup[3]=5");
    EXPECT_EQ(c.xcoup[3], 1);
    read_line(c, "cirori1=-2");
    EXPECT_EQ(static_cast<std::int8_t>(c.ori1), -2);
    read_line(c, "cirGx[0]=0.5");
    EXPECT_EQ(c.Gx[0], 0.5);
    read_line(c, "cirindk[4]=1.5");
    EXPECT_EQ(c.indk[4], 1.5);
    read_line(c, "cirGx[30]=2");
    EXPECT_EQ(c.Gx[30], 2);
    read_line(c, "cirsiz[40]=3");
    EXPECT_EQ(c.siz[40], 3);
    read_line(c, "cirsiz[0]=4");
    EXPECT_EQ(c.siz[0], 4);
    read_line(c, "cirbwo[49]=2");
    EXPECT_EQ(c.bwo[49], 2);
    read_line(c, "cirbalt[7]=3");
    EXPECT_EQ(c.balt[7], 1);
    read_line(c, "cirbindk[3]=1.5");
    EXPECT_EQ(c.bindk[3], 1.5);
    read_line(c, "cirCr=2.5");
    EXPECT_EQ(c.Cr, 2.5);
    read_line(c, "cirtypesense=326");
    EXPECT_EQ(c.typesense, 70);
    read_line(c, "cirlzmode=2");
    EXPECT_EQ(c.lzmode, 1);
    read_line(c, "cirntabzs=-1");
    EXPECT_EQ(c.ntabzs, -1);
    read_line(c, "cirzlre[10]=7");
    EXPECT_EQ(c.zl[10].re, 7);
    read_line(c, "cirzsre[151]=8");
    EXPECT_EQ(c.zs[151].re, 8);
    read_line(c, "cirzsomega[1]=9");
    EXPECT_EQ(c.zsomega[1], 9);
    read_line(c, "cirzsomega[100]=10");  // every point the writer writes
    EXPECT_EQ(c.zsomega[100], 10);
    read_line(c, "cirtubetype=3");
    EXPECT_EQ(c.tubetype, 3);
    read_line(c, "cirsigdig=4");
    read_line(c, "cirsigdig=6");
    EXPECT_EQ(c.sigdig, 6);
    // The element values at the full precision, the through-double ones as their double.
    read_line(c, "cirsiz[1]=.10000000000000000001");
    EXPECT_EQ(c.siz[1], parse_ext(".10000000000000000001"));
    EXPECT_NE(c.siz[1], 0.1L);
    read_line(c, "cirwo[1]=1.00000000000000005551e-01");
    EXPECT_EQ(c.wo[1], static_cast<long double>(0.1));
}

// An index outside its table, or none, changes nothing, for every indexed key.
// The second tank's lines stand only where a compound carries one, after the compound's values;
// a ladder without second tanks writes what it always wrote. A key the reader does not know
// (as a second-tank line is to an earlier reader) is taken inside the record and changes
// nothing; a record without the second-tank lines reads back its compounds without them.
TEST(CircuitRecordReader, SecondTankLinesOnlyWhereACompoundCarriesOne) {
    table_t table = fresh_table(9), reference = fresh_table(9);
    table[1] = second_tanks();
    const std::string text = write_table("cir", table, reference);
    for (const char* key : {"\ncirtc[2]=", "\ncirltank2[2]=1\ncirtl2[2]=", "\ncirtc[4]=", "\ncirltank2[4]=1\ncirtl2[4]="}) 
        EXPECT_NE(text.find(key), std::string::npos) << key;
    // After the compound's own values, before its balanced twin and its orientation.
    EXPECT_LT(text.find("cirtc2[4]="), text.find("cirbtl[4]="));
    EXPECT_LT(text.find("cirtc2[2]="), text.find("cirori[2]="));
    std::size_t count = 0;
    for (std::size_t at = text.find("ltank2"); at != std::string::npos; at = text.find("ltank2", at + 1)) ++count;
    EXPECT_EQ(count, 2u);
    table[1] = butterworth5();
    const std::string plain = write_table("cir", table, reference);
    for (const char* key : {"ltank2", "tl2", "tc2"}) EXPECT_EQ(plain.find(key), std::string::npos) << key;

    const auto read_slot_one = [](const std::string& t) {
        table_t again = fresh_table(9);
        read_records(t, "cir", again);
        return again[1];
    };
    const circuit whole = read_slot_one(text);
    EXPECT_EQ(whole.ltank2[2], 1);
    EXPECT_EQ(whole.tc2[4], second_tanks().tc2[4]);
    std::string unknown = text;
    unknown.insert(unknown.find("cirltank2[2]"), "cirsecondtankQ[2]=7\ncirfuture=1\n");
    EXPECT_EQ(differing_circuit_keys(read_slot_one(unknown), whole, 1), "");

    std::string earlier;
    for (const std::string& line : text_lines(text))
        if (line.find("ltank2") == std::string::npos && line.find("tl2[") == std::string::npos &&
            line.find("tc2[") == std::string::npos)
            earlier += line + "\n";
    const circuit without = read_slot_one(earlier);
    EXPECT_EQ(without.ltank2[2] + without.ltank2[4], 0);
    EXPECT_EQ(without.tl[2], whole.tl[2]);
    EXPECT_EQ(without.nele, whole.nele);
}

TEST(CircuitRecordReader, IndexesOutsideTheTablesChangeNothing) {
    const circuit before = fresh();
    for (const auto& row : circuit_rows()) {
        if (row.entries == 0) continue;
        for (const std::string& index : {std::to_string(row.entries), std::string("-1"), std::string("-2"),
                                         std::string("1000000")}) {
            circuit c = before;
            read_line(c, "cir" + std::string(row.name) + "[" + index + "]=5");
            read_line(c, "cir" + std::string(row.name) + "=5");
            EXPECT_TRUE(c == before) << row.name << "[" << index << "]";
        }
    }
    EXPECT_EQ(std::string(circuit_rows()[0].name), "dipCtol");
}

TEST(CircuitRecordReader, SourceResistanceAndItsOriginal) {
    circuit c = fresh();
    read_line(c, "cirrg=50");
    EXPECT_EQ(c.rg, 50);
    EXPECT_EQ(c.rgorg, 50);
    read_line(c, "cirrgorg=75");
    EXPECT_EQ(c.rg, 50);
    EXPECT_EQ(c.rgorg, 75);
    read_line(c, "cirrg=40");
    EXPECT_EQ(c.rgorg, 40);
}

TEST(CircuitRecordReader, CrossEntriesFollowTheIcrOfTheirPosition) {
    circuit c = fresh();
    read_line(c, "cirxpassiz[3]=2e-9");
    EXPECT_EQ(c.xpassiz[0], parse_ext("2e-9"));
    c.icr[3] = 1;
    read_line(c, "cirxpassiz[3]=5e-9");
    read_line(c, "cirxpassiz=6e-9");
    read_line(c, "cirxpassiz[50]=7e-9");
    EXPECT_EQ(c.xpassiz[0], parse_ext("2e-9"));
    EXPECT_EQ(c.xpassiz[1], 0);
    read_line(c, "cirxpastyp[0]=259");
    EXPECT_EQ(c.xpastyp[0], 3);
    read_line(c, "cirbaltxpas[2]=4");
    EXPECT_EQ(c.baltxpas, 1);
}

TEST(CircuitRecordReader, TextsAndCharacters) {
    circuit c = fresh();
    read_line(c, "cirAnnote1=" + std::string(200, 'a'));
    EXPECT_EQ(std::string(c.Annote1), std::string(149, 'a'));
    read_line(c, "cirAnnote2=" + std::string(148, 'b') + "µ");  // "µ" would pass the 149 bytes
    EXPECT_EQ(std::string(c.Annote2), std::string(148, 'b'));
    read_line(c, "cirAnnote2=50% %s");
    EXPECT_EQ(std::string(c.Annote2), "50% %s");
    read_line(c, "cirsrc=Vx");
    EXPECT_EQ(c.src, 'V');
    read_line(c, "cirsrc=");
    EXPECT_EQ(c.src, 0);
    read_line(c, "cirtimestamp=" + std::string(60, '7'));
    EXPECT_EQ(std::strlen(c.timestamp), 39u);
}

// Keys the writer writes are all read back; the older spellings too, and the block's keys.
TEST(CircuitRecordReader, WrittenKeysOlderSpellingsAndTheBlock) {
    circuit c = fresh();
    for (const char* line : {"cirChange=1", "cirlacomp=1", "cirlcross=1", "cirlupcross=1", "cirlmutual=1",
                             "cirbadcross=1", "ciricross=3", "cirifirstcross=1", "cirilastcross=4", "cirfsiz=9",
                             "cirrtu=1", "circrosscheck=1", "circonstrict=1", "cirErsel=5", "cirkaiscon=2.5",
                             "cirresfil=2", "cirpTlx=2", "cirpTcx=3", "cirTlx=4", "cirTcx=5", "cirix[2]=6", "ciriy[2]=7",
                             "cirlen=8", "cirltrans=0.5", "cirTRo=50", "cirpsigdig=5", "cirlamatchz=1", "cirNequ=7"})
        read_line(c, line);
    EXPECT_EQ(c.L2alt, 1);
    EXPECT_EQ(c.ampcomp.lacomp, 1);
    EXPECT_EQ(c.lcross + c.lupcross + c.lmutual + c.badcross + c.crosscheck + c.rtu, 6);
    EXPECT_EQ(c.icross, 3);
    EXPECT_EQ(c.ifirstcross, 1);
    EXPECT_EQ(c.ilastcross, 4);
    EXPECT_EQ(c.fsiz, 9);
    EXPECT_EQ(c.param.constrict, 1);
    EXPECT_EQ(c.param.Ersel, 5);
    EXPECT_EQ(c.param.kaiscon, 2.5);
    EXPECT_EQ(c.resfil, 1);
    EXPECT_EQ(c.param.reserved1, 2);  // "pTlx"; the plain "Tlx" is ignored
    EXPECT_EQ(c.param.reserved2, 3);
    EXPECT_EQ(c.ix[2], 6);
    EXPECT_EQ(c.iy[2], 7);
    EXPECT_EQ(c.len, 8);
    EXPECT_EQ(c.param.ltrans, 1);
    EXPECT_EQ(c.param.TRo, 50);
    EXPECT_EQ(c.param.sigdig, 5);
    EXPECT_EQ(c.sigdig, 0);
    EXPECT_EQ(c.param.lamatchz, 1);
    EXPECT_EQ(c.param.Nequ, 7);
    read_line(c, "cirltrans=0");
    EXPECT_EQ(c.param.ltrans, 0);
    // Another prefix's keys, and letter case, change nothing.
    const circuit before = c;
    read_line(c, "cir_defsiz[1]=5");
    read_line(c, "CIRsiz[1]=5");
    read_line(c, "cirSiz[1]=5");
    read_line(c, "cirLo[3]=5");
    EXPECT_TRUE(c == before);
}

TEST(CircuitRecordReader, RecordLinesOpenTheirSlots) {
    const auto slot = [](const std::string& line, const char* prefix, int slots) {
        return circuit_record_slot(*split_design_line(line), prefix, slots);
    };
    EXPECT_EQ(slot("CIR3=5", "cir", 9), 3);
    EXPECT_EQ(slot("CIR0=5", "cir", 9), 0);
    EXPECT_EQ(slot("CIR_DEF2B8=-1", "cir_def2b", 9), 8);
    EXPECT_EQ(slot("CIR_DEF2B8=-1", "cir_def", 9), -1);
    EXPECT_EQ(slot("CIR10=5", "cir", 9), -1);
    EXPECT_EQ(slot("CIRB3=5", "cir", 9), -1);
    EXPECT_EQ(slot("cir3=5", "cir", 9), -1);
    EXPECT_EQ(slot("CIR_RAW1=5", "cir_raw", 2), 0);
    EXPECT_EQ(slot("CIR_RAW2=5", "cir_raw", 2), 1);
    EXPECT_EQ(slot("CIR_RAW3=5", "cir_raw", 2), -1);
    EXPECT_EQ(slot("CIR_RAW0=5", "cir_raw", 2), -1);
}

TEST(CircuitRecordReader, ValidateHoldsTheCountsWithinTheTables) {
    circuit c = fresh();
    c.nele = 1000;
    c.Gn = INT_MIN;
    c.npas = -5;
    c.ntab = 152;
    c.ntabzs = -7;
    c.ntabzl = INT_MAX;
    c.param.npass = 99;
    std::memset(c.Annote1, 'x', sizeof c.Annote1);
    validate(c);
    EXPECT_EQ(c.nele, 49);
    EXPECT_EQ(c.Gn, -49);
    EXPECT_EQ(c.npas, 0);
    EXPECT_EQ(c.ntab, 151);
    EXPECT_EQ(c.ntabzs, -1);
    EXPECT_EQ(c.ntabzl, 151);
    EXPECT_EQ(c.param.npass, 7);
    EXPECT_EQ(std::strlen(c.Annote1), 149u);
    c.nele = -9;
    validate(c);
    EXPECT_EQ(c.nele, -1);
}

// ---- the lumped window store ------------------------------------------------------------------

// The 61 tables in the window's member order after `cir_bas`: the plain view, then the nine
// coupled-resonator views C, L, M, E C, E L, E M, ES C, ES L, ES M, each in role order.
std::vector<circuit_table*> store_tables(design_state& s) {
    std::vector<circuit_table*> t = {&s.cir_bas, &s.cir, &s.cirb, &s.cir2b, &s.cir_def, &s.cir_defb, &s.cir_def2b};
    const circuit_variant views[] = {variant_res,  variant_Lres,  variant_Mres,   variant_Eres,  variant_ELres,
                                     variant_EMres, variant_ESres, variant_ESLres, variant_ESMres};
    const circuit_role roles[] = {role_working, role_b, role_2b, role_def, role_defb, role_def2b};
    for (circuit_variant v : views)
        for (circuit_role r : roles) t.push_back(&s.variant_table(v, r));
    return t;
}

// A stand-in for the lumped result window: its 92 circuits.
struct window_double {
    lumped_window_circuits members;
};

class LumpedWindowStore : public ::testing::Test {
protected:
    LumpedWindowStore() : held(std::make_unique<window_double>()), window(&held->members) {
        for (int m = 0; m < lumped_window_members; ++m) {
            circuit& c = (*window)[m];
            c = butterworth5();
            c.index = 1000 + m;  // the member's number
            c.siz[1] += m;
        }
        tag_tables();
    }
    ~LumpedWindowStore() override {
        for (circuit_table* t : store_tables(design_objects()))
            for (circuit& c : *t) c.clear();
    }
    // Every table entry tagged with its table and slot.
    void tag_tables() {
        int k = 0;
        for (circuit_table* t : store_tables(design_objects())) {
            for (int s = 0; s < slot_count; ++s) (*t)[s].index = 100 * k + s;
            ++k;
        }
        design_objects().cir_raw[0].index = -5;
        design_objects().cir_raw[1].index = -6;
    }
    int untouched_except(int slot) {
        int k = 0, wrong = 0;
        for (circuit_table* t : store_tables(design_objects())) {
            for (int s = 0; s < slot_count; ++s)
                if (s != slot && (*t)[s].index != 100 * k + s) ++wrong;
            ++k;
        }
        if (design_objects().cir_raw[0].index != -5 || design_objects().cir_raw[1].index != -6) ++wrong;
        return wrong;
    }
    std::unique_ptr<window_double> held;
    lumped_window_circuits* window;
};

TEST_F(LumpedWindowStore, StoresWindowThreeIntoEntryThreeOfEveryTable) {
    design_state& s = design_objects();
    store_circuit_slot(window, 3, s);
    EXPECT_TRUE(s.cirb[3] == (*window)[3]);      // the working circuit with "Balance"
    EXPECT_TRUE(s.cir_def[3] == (*window)[5]);   // its unbalanced restore copy
    EXPECT_TRUE(s.cir_bas[3] == (*window)[0]);
    EXPECT_EQ(s.variant_table(variant_res, role_b)[3].index, 1009);
    EXPECT_EQ(s.variant_table(variant_EMres, role_def)[3].index, 1041);
    EXPECT_EQ(s.variant_table(variant_ESMres, role_def2b)[3].index, 1061);
    // Member m reaches the m-th table (member 0 the first), members 1 and 62 … 91 none.
    const auto tables = store_tables(s);
    for (std::size_t k = 0; k < tables.size(); ++k)
        EXPECT_EQ((*tables[k])[3].index, 1000 + (k == 0 ? 0 : static_cast<int>(k) + 1)) << k;
    EXPECT_EQ(untouched_except(3), 0);
}

TEST_F(LumpedWindowStore, NullWindowOrSlotOutsideDoesNothing) {
    store_circuit_slot(nullptr, 3, design_objects());
    store_circuit_slot(window, -1, design_objects());
    store_circuit_slot(window, 9, design_objects());
    EXPECT_EQ(untouched_except(-1), 0);
    store_circuit_slot(window, 0);  // accepted, although the save never passes it
    EXPECT_EQ(design_objects().cir[0].index, 1002);
    EXPECT_EQ(untouched_except(0), 0);
}

TEST_F(LumpedWindowStore, ClearedResonatorViewsStoreClearedCircuits) {
    for (int m = 8; m < 62; ++m) (*window)[m].clear();
    store_circuit_slot(window, 5);
    const circuit cleared = [] {
        circuit c;
        c.clear();
        return c;
    }();
    for (int v = 0; v < variant_count; ++v)
        for (int r = 0; r < role_count; ++r)
            EXPECT_TRUE(design_objects().variant_table(circuit_variant(v), circuit_role(r))[5] == cleared);
}

}  // namespace

}  // namespace circuit_record_test_file
