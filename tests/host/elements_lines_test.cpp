// The transmission-line kinds: model choice with the EM-model switch on and off, the placement
// of tapers, radial stubs and the two-port RLGC lines, the length, width and gap texts by mode
// code and neighbours, the RLGC and resistor-line parameters, and the codes among the values
// passing the design's rounding unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "element_test_support.h"
#include "host/export_state.h"
#include "host/value_rounding.h"
#include "numeric/constants.h"

namespace calvera::host {
namespace {

using testing::element_run;
using testing::expected_schematic;
using testing::first_model;
using testing::first_name;
using testing::make_request;
using testing::run_element;
using testing::same_schematic;
using testing::same_writes;
using testing::unrounded_design;

using value_list = std::initializer_list<std::pair<int, double>>;

// The fixture separates building a request from running it, because many tests have to set the
// position, the neighbours, the mode or the mirror in between.
class Lines : public testing::element_test {
protected:
    // The returned request is meant to be changed before it goes to run_element. number selects
    // the variables a line uses: 3 leads to texts such as S3, W3 and G3, 0 leaves plain numbers,
    // and some negative numbers act as placeholders.
    element_request request(int kind, value_list values, int number = 0, int code = 1) const {
        element_request r = make_request(kind, 0, 0, code, values, design_);
        r.number = number;
        return r;
    }
    // Runs an unnumbered line at code 1 and assigns the EM switch each time. Calls of
    // run_element(request(...)) do not touch the switch, so they use whatever was set last; tests
    // that depend on it set it first.
    element_run run(int kind, value_list values, bool em = false) {
        host_export.use_em_components = em;
        return run_element(request(kind, values));
    }
    param design_ = unrounded_design();
};

// Several values combine to pick the model. For kind 17 a positive value 10 gives CLINP; otherwise
// value 7 selects the RLGC form and value 8 the two-port one, so 255 with 1 gives RLGC_TxO2. For
// the strip kinds, value 10 selects a taper (1) or a radial stub (2), and value 7 the end: -1 is
// open, 1 is shorted. An open end without a length becomes a bare end model, MOPEN$ instead of
// MLEF. Value 4 alone makes a coupled pair, but with values 4 and 5 both set kind 20 stays a
// single SLIN.
TEST_F(Lines, ModelByKindValuesAndEmSwitch) {
    const struct {
        int kind;
        value_list values;
        const char* off;
        const char* on;
    } cases[] = {
        {17, {{10, 0.5}}, "CLINP", "CLINP"},
        {17, {{7, 4}, {8, 1}}, "RLGC_Tx4", "RLGC_Tx4"},
        {17, {}, "RLGC_Tx", "RLGC_Tx"},
        {17, {{7, 1}}, "RLGC_Txs", "RLGC_Txs"},
        {17, {{7, 1}, {8, 1}}, "RLGC_TxS2", "RLGC_TxS2"},
        {17, {{7, 255}}, "RLGC_Txo", "RLGC_Txo"},
        {17, {{7, 255}, {8, 1}}, "RLGC_TxO2", "RLGC_TxO2"},
        {19, {}, "RLGC_CTx", "RLGC_CTx"},
        {22, {}, "TLOCP", "TLOCP"},
        {20, {{10, 1}, {11, 0.1}}, "STAPER$", "STAPER$"},
        {21, {{10, 1}, {11, 0.1}}, "MTAPER$", "MTAPER$"},
        {37, {{10, 2}, {11, 0.1}}, "MRSTUB2W$", "MRSTUB2W$"},
        {20, {{7, -1}}, "SLEF", "SLEF"},
        {21, {{7, -1}}, "MOPEN$", "MOPENX$"},
        {21, {{2, 1e-3}, {7, -1}}, "MLEF", "MLEFX"},
        {37, {{7, -1}}, "SSOPENX$", "SSOPENX$"},
        {37, {{2, 1e-3}, {7, -1}}, "SS1LIN", "SS1LINX"},
        {38, {{7, -1}}, "MSOPENX$", "MSOPENX$"},
        {38, {{2, 1e-3}, {7, -1}}, "MS1LIN", "MS1LINX"},
        {20, {{4, 1e-4}}, "SCLIN", "SCLIN"},
        {21, {{4, 1e-4}}, "M2CLIN", "M2CLIN"},
        {37, {{4, 1e-4}}, "SS2CLIN", "SS2CLINX"},
        {38, {{4, 1e-4}}, "MS2CLIN", "MS2CLINX"},
        {20, {{4, 1}, {5, 1}}, "SLIN", "SLIN"},
        {20, {{7, 1}}, "SLSC", "SLSC"},
        {21, {}, "MLIN", "MLIN"},
        {21, {{7, 1}}, "MLSC", "MLSC"},
        {37, {}, "SS1LIN", "SS1LINX"},
        {38, {}, "MS1LIN", "MS1LINX"},
        {60, {}, "S1LIN", "S1LIN"},
        {60, {{4, 1e-4}}, "S2CLIN", "S2CLIN"},
        {54, {{3, 1e-12}, {4, 1}}, "RLGC_Tx", "RLGC_Tx"},
        {54, {{4, 1}}, "RES", "RES"},
        {55, {{3, 1e-12}}, "RES", "RES"},
        {55, {{3, 1e-12}, {4, 1}}, "RLGC_TxS", "RLGC_TxS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(first_model(run(c.kind, c.values, false)), c.off) << c.kind << " " << c.off;
        EXPECT_EQ(first_model(run(c.kind, c.values, true)), c.on) << c.kind << " " << c.on;
    }
}

TEST_F(Lines, TwoPortRlgcLineMovesAndIsWired) {
    // Value 7 = 255 and value 8 = 1 choose the two-port model. It is shorter than the usual space
    // of a line, so it is moved inwards and wired at both ends.
    element_request r = request(17, {{2, 0.01}, {7, 255}, {8, 1}});
    r.x = 1000;
    r.y = 2000;
    const element_run moved = run_element(r);
    const auto& e = moved.document.schematics.at(0).elements.at(0);
    // At code 1 the part moves 400 along x, from 1000 to 1400.
    EXPECT_EQ(e.x, 1400);
    EXPECT_EQ(e.y, 2000);
    EXPECT_EQ(e.rotation, 90);
    const auto& w = moved.document.schematics.at(0).wires;
    // Asserted, not just expected, because the next checks index w[0] and w[1].
    ASSERT_EQ(w.size(), 2u);
    // The wires fill the 1000 units between the ends: 400 before the part, the part itself from
    // 1400 to 1600, and 400 after it.
    EXPECT_EQ(w[0], (recorded_wire{1000, 2000, 1400, 2000}));
    EXPECT_EQ(w[1], (recorded_wire{1600, 2000, 2000, 2000}));
    // Code 0 at (500, 0): down 400, a full turn.
    r = request(17, {{2, 0.01}, {7, 1}, {8, 1}}, 0, 0);
    // y stays 0, so the wires run from 0 to 400 and from 600 to 1000, the same division as before
    // but along y.
    r.x = 500;
    const element_run down = run_element(r);
    EXPECT_TRUE(same_schematic(expected_schematic()
                                   .element("RLGC_TxS2.RL1", "RLGC_TxS2", 500, 400, 360)
                                   .tuned("Len", 0.01)
                                   .tuned("L", 0)
                                   .tuned("R", 0)
                                   .tuned("C", 0)
                                   .tuned("G", 0)
                                   .value("F", 0)
                                   .wire(500, 0, 500, 400)
                                   .wire(500, 600, 500, 1000),
                               down));
}

TEST_F(Lines, TaperStandsOnItsSideWithAnOpenEnd) {
    // Value 10 = 1 selects the taper and value 11 is the angle whose tangent widens it on both
    // sides: W1 = 0.001 + 2 * 0.002 * tan(0.1), about 0.0014.
    element_request r = request(21, {{2, 0.002}, {3, 0.001}, {6, 0.2}, {10, 1}, {11, 0.1}});
    // A start other than 0 shows that the shift of -1000 is added to y: -300 becomes -1300. The
    // open end is placed at that same point and turned the opposite way, and it takes its width
    // from the taper through "W1@1".
    r.y = -300;
    host_export.use_em_components = false;
    EXPECT_TRUE(same_schematic(
        expected_schematic()
            .element("MTAPER$.MT1", "MTAPER$", 0, -1300, -90)
            .tuned("L", 0.002)
            .tuned("W2", 0.001)
            .value("W1", 0.001 + 2 * 0.002 * std::tan(0.1))
            .text("MSUB", "SUB1")
            .element("MOPEN$.MO1", "MOPEN$", 0, -1300, 90)
            .text("W", "W1@1")
            .value("L", 0),
        run_element(r)));
    // Numbered: the wide end is a text; a negative angle names the neighbour's width.
    host_export.use_em_components = true;
    // With number 3 the length becomes S3 and the angle A3. The negative angle takes the narrow
    // width from the neighbour, W@2, and no W2 is written.
    r = request(20, {{2, 0.002}, {3, 0.001}, {10, 1}, {11, -0.1}}, 3);
    r.y = 0;
    EXPECT_TRUE(same_schematic(expected_schematic()
                                   .element("STAPER$.ST1", "STAPER$", 0, -1000, -90)
                                   .text("L", "S3")
                                   .text("W1", "W@2+(2.0*S3*tan(8.72665e-03*A3))")
                                   .text("SSUB", "SUB1")
                                   .element("SLEF.SL1", "SLEF", 0, -1000, 90)
                                   .text("W", "W1@1")
                                   .value("L", 0),
                               run_element(r)));
    // The same numbered taper with a positive angle: now the narrow end is its own variable W3,
    // written to W2 and used again inside the W1 text.
    const element_run tied = run_element(request(21, {{2, 0.002}, {3, 0.001}, {10, 1}, {11, 0.1}}, 3));
    EXPECT_TRUE(same_writes(
        expected_schematic().text("L", "S3").text("W2", "W3").text("W1", "W3+(2.0*S3*tan(8.72665e-03*A3))").text("MSUB", "SUB1"),
        tied));
    // The write list above covers the taper only, so the open end is checked by its model, which
    // is the EM one because the switch is still on.
    EXPECT_EQ(tied.document.schematics.at(0).elements.at(1).model, "MOPENX$");
}

TEST_F(Lines, RadialStub) {
    // Value 10 = 2 selects the radial stub. Value 2 is the radius, 3 the width and 11 the angle,
    // all tunable numbers as long as the line has no number; number 4 turns them into S4, W4 and
    // A4.
    const element_run bare = run(38, {{2, 0.003}, {3, 0.001}, {10, 2}, {11, 1.2}});
    EXPECT_EQ(bare.document.schematics.at(0).elements.at(0).rotation, -90);
    EXPECT_TRUE(same_writes(expected_schematic()
                                .tuned("Ro", 0.003)
                                .tuned("Theta", 1.2)
                                .tuned("W", 0.001)
                                .text("MPSUB", "SUB1")
                                .text("SPSUB", "SUB1"),
                            bare));
    EXPECT_TRUE(same_writes(
        expected_schematic().text("Ro", "S4").text("Theta", "A4").text("W", "W4").text("MPSUB", "SUB1").text("MPSUB", "SUB1"),
        run_element(request(38, {{2, 0.003}, {3, 0.001}, {7, 4}, {10, 2}, {11, 1.2}}, 4))));
}

// The length (step 1) by neighbours, codes and mode.
TEST_F(Lines, LengthTexts) {
    // A neighbour of -100 means there is none. With neighbours the length is half the difference
    // between the own width and the wider neighbour: 2 and 4 give "(W3-max(W2,W4))/2.0", and equal
    // ones need no max(). A neighbour of -1 takes its width from value 4 or 5, converted to
    // millimetres, so 0.002 appears as 2. Codes come next: value 10 = -7.9 is cut to 7 and gives
    // S7, and value 2 = -1 gives half of W@1.
    const struct {
        const char* name;
        // In the half-width row the length 1.0 only has to be close to half the width, 2.0004 / 2
        // = 1.0002, for the text to become W3/2.
        value_list values;
        // Modes -300 to -303 and -305 build the text from a2 with its sign, so -4 gives "Len-4Add"
        // and 6 gives "Len6Add"; the mode selects the tuning variable, and -305 negates the
        // neighbour's part. Mode -101 adds the line's number to Lext.
        int number, a1, a2, mode;
        const char* length;  // nullptr: a tunable number of value 2
    } cases[] = {
        {"equal neighbours", {{2, 0.01}, {3, 0.001}}, 3, 5, 5, 0, "(W3-W5)/2.0"},
        {"both ends", {{2, 0.01}, {3, 0.001}, {4, 0.002}, {5, 0.003}}, 3, -1, -1, 0, "(W3-max(2,3))/2.0"},
        {"generator end", {{2, 0.01}, {3, 0.001}, {4, 0.002}}, 3, -1, 4, 0, "(W3-max(2,W4))/2.0"},
        {"load end", {{2, 0.01}, {3, 0.001}, {5, 0.0025}}, 3, 2, 0, 0, "(W3-max(W2,2.5))/2.0"},
        {"two neighbours", {{2, 0.01}, {3, 0.001}}, 3, 2, 4, 0, "(W3-max(W2,W4))/2.0"},
        {"extension", {{2, 0.01}, {3, 0.001}, {10, 1}}, 3, -100, -100, 0, "Lext"},
        {"first extension", {{2, 0.01}, {3, 0.001}, {10, 1}}, 1, -100, -100, -101, "Lext1"},
        {"second extension", {{2, 0.01}, {3, 0.001}, {10, 1}}, 2, -100, -100, -101, "Lext2"},
        {"length variable", {{2, 0.01}, {3, 0.001}, {10, -7.9}}, 3, -100, -100, 0, "S7"},
        {"pending expression", {{2, -5}, {3, 0.001}}, 3, -100, -100, -1, "(Wmx-W3)/2"},
        {"half the first width", {{2, -1}, {3, 0.001}}, 3, -100, -100, 0, "(W@1)/2.0"},
        {"length S0", {{2, -2}, {3, 0.001}}, 3, -100, -100, 0, "S0"},
        {"placeholder -100", {{2, 0.01}, {3, 0.001}}, -100, -100, -100, 0, "S0"},
        {"placeholder -200", {{2, 0.01}, {3, 0.001}}, -200, -100, -100, 0, "W0/2."},
        {"offset", {{2, 0.01}, {3, 0.001}, {12, 1}}, 3, -100, -100, 0, "SOffset"},
        {"half width", {{2, 1.0}, {3, 2.0004}, {7, -1}}, 3, -100, -100, 0, "W3/2."},
        {"numbered", {{2, 0.01}, {3, 0.001}}, -3, -100, -100, 0, "S3"},
        {"gap tuning", {{2, 0.01}, {3, 0.001}}, 3, -100, -4, -300, "Len-4Add+TuneGap"},
        {"gap tuning U", {{2, 0.01}, {3, 0.001}}, 3, -100, 6, -301, "Len6Add+TuneUGap"},
        {"gap tuning X", {{2, 0.01}, {3, 0.001}}, 3, -100, 6, -302, "Len6Add+TuneXGap"},
        {"gap tuning Y", {{2, 0.01}, {3, 0.001}}, 3, -100, 6, -303, "Len6Add+TuneYGap"},
        {"gap tuning negated", {{2, 0.01}, {3, 0.001}}, 3, -100, 6, -305, "-Len6Add+TuneGap"},
        {"other mode: stored expression", {{2, 0.01}, {3, 0.001}}, 3, -100, -100, 7, "(Wmx-W3)/2"},
        {"unnumbered", {{2, 0.01}, {3, 0.001}}, 0, -100, -100, 0, "(Wmx-W3)/2"},
    };
    // Converts the widths inside the texts: 0.0025 becomes 2.5.
    host_export.orvex_unit_factors[6 - first_unit_kind] = 0.001;
    // Shared state that a line falls back on when it has no number, has an unlisted mode such as
    // 7, or is marked pending by mode -1.
    host_export.orvex_length_expression = "(Wmx-W3)/2";
    for (const auto& c : cases) {
        element_request r = request(21, c.values, c.number);
        r.adjacent1 = c.a1;
        r.adjacent2 = c.a2;
        r.mode = c.mode;
        const element_run out = run_element(r);
        const std::string t = testing::parameter_lines(out);
        // Compares the first line alone, since the length is the first write. If nothing was
        // written, find() returns npos, npos + 1 wraps to 0, and the empty result fails the
        // comparison instead of throwing.
        EXPECT_EQ(t.substr(0, t.find('\n') + 1), "    parameter \"L\" text " + host::quoted(c.length) + "\n") << c.name;
    }
    // Without a stored expression an unnumbered line's length is a tunable number.
    host_export.orvex_length_expression.clear();
    EXPECT_TRUE(same_writes(expected_schematic().tuned("L", 0.01).tuned("W", 0.001).text("MSUB", "SUB1"),
                            run_element(request(21, {{2, 0.01}, {3, 0.001}}))));
    // A pending expression is sent even when empty; another negative value 2 writes nothing.
    element_request pending = request(21, {{2, -5}, {3, 0.001}}, 3);
    // The stored expression was cleared above, so the text expected for L is empty but still
    // written. Without mode -1 the same value -5 leaves L out.
    pending.mode = -1;
    EXPECT_TRUE(same_writes(expected_schematic().text("L", "").text("W", "W@1").text("MSUB", "SUB1"), run_element(pending)));
    EXPECT_TRUE(same_writes(expected_schematic().text("W", "W@1").text("MSUB", "SUB1"),
                            run_element(request(21, {{2, -5}, {3, 0.001}}, 3))));
}

// The width (step 3) and the gap (step 5) of coupled pairs and gap tuning.
TEST_F(Lines, WidthAndGapTexts) {
    // Value 8 is a width reference rounded to the nearest number, with 2.5 going to 2 and 0.9 to
    // 1, where 1 is spelled W@1. When it is set, value 3 is written as the length, which is why L
    // is 0.001 and not 0.01 in the first rows. Gap tuning drops the neighbour's sign in the width,
    // so a2 = -4 gives W4 beside "Len-4Add". Mode -301 ties the widths to W0 instead.
    const struct {
        const char* name;
        int kind;
        value_list values;
        int number, a2, mode;
        expected_schematic writes;
    } cases[] = {
        {"width reference rounds down on a tie", 21, {{2, 0.01}, {3, 0.001}, {8, 2.5}}, 3, -100, 0,
         expected_schematic().value("L", 0.001).text("W", "W2@1").text("MSUB", "SUB1")},
        {"width reference 0.9", 21, {{2, 0.01}, {3, 0.001}, {8, 0.9}}, 3, -100, 0,
         expected_schematic().value("L", 0.001).text("W", "W@1").text("MSUB", "SUB1")},
        {"own width variable", 21, {{2, 0.01}, {3, 0.001}, {8, 1001}}, -3, -100, 0,
         expected_schematic().value("L", 0.001).text("W", "W3").text("MSUB", "SUB1")},
        {"coupled pair", 21, {{2, 0.01}, {3, 0.001}, {4, 0.0002}}, 3, -100, 0,
         expected_schematic().text("L", "S3").text("W1", "W3").text("W2", "W3").text("S", "G3").text("MSUB", "SUB1")},
        {"EM coupled pair keeps one width", 38, {{2, 0.01}, {3, 0.001}, {4, 0.0002}}, 3, -100, 0,
         expected_schematic().text("L", "S3").text("W", "W3").text("S", "G3").text("MPSUB", "SUB1").text("SPSUB", "SUB1")},
        {"unnumbered pair", 60, {{2, 0.01}, {3, 0.001}, {4, 0.0002}}, 0, -100, 0,
         expected_schematic()
             .tuned("L", 0.01)
             .tuned("W1", 0.001)
             .tuned("S", 0.0002)
             .text("SSUBL", "SUB1")},
        {"gap tuning -302 names the neighbour", 21, {{2, 0.01}, {3, 0.001}}, 7, -4, -302,
         expected_schematic().text("L", "Len-4Add+TuneXGap").text("W", "W4").text("MSUB", "SUB1")},
        {"gap tuning -301 ties to W0", 21, {{2, 0.01}, {3, 0.001}}, 7, -4, -301,
         expected_schematic().text("L", "Len-4Add+TuneUGap").text("W", "W0").text("W2", "W0").text("MSUB", "SUB1")},
        {"gap tuning pair gap", 20, {{2, 0.01}, {3, 0.001}, {4, 0.0002}}, 7, -4, -303,
         expected_schematic().text("L", "Len-4Add+TuneYGap").text("W", "W4").text("S", "G4").text("SSUB", "SUB1")},
        {"gap tuning: no flags on numbers", 21, {{2, 0.01}, {3, 0.001}}, 0, -4, -302,
         expected_schematic().text("L", "Len-4Add+TuneXGap").value("W", 0.001).text("MSUB", "SUB1")},
        {"impedance line", 22, {{2, 0.01}, {3, 50}}, 0, -100, 0,
         expected_schematic().tuned("L", 0.01).tuned("Z0", 50)},
        {"placeholder pair", 21, {{2, 0.01}, {3, 0.001}, {4, 0.0002}}, -200, -100, 0,
         expected_schematic().text("L", "W0/2.").text("W1", "W0").text("W2", "W0").text("S", "G0").text("MSUB", "SUB1")},
    };
    // Set once for all rows, as run_element leaves it alone. Kind 38 needs it to get the EM pair,
    // which has a single W where M2CLIN has W1 and W2.
    host_export.use_em_components = true;
    for (const auto& c : cases) {
        element_request r = request(c.kind, c.values, c.number);
        r.adjacent2 = c.a2;
        r.mode = c.mode;
        EXPECT_TRUE(same_writes(c.writes, run_element(r))) << c.name;
    }
}

TEST_F(Lines, RlgcLinesAndResistorLines) {
    const double w = 2 * 3.14159265358979 * 1e9;
    // Value 1 is an angular frequency, while F is in hertz and passes the design's rounding. The
    // helper supplies the rounded number, which may differ from 1e9 in its last digits.
    const double f = testing::rounded_frequency(w, design_);
    // Value 2 is the length, and 3 to 6 are L, R, C and G in that order.
    EXPECT_TRUE(same_writes(expected_schematic()
                                .tuned("Len", 0.1)
                                .tuned("L", 2.5e-7)
                                .tuned("R", 5)
                                .tuned("C", 1e-10)
                                .tuned("G", 1e-4)
                                .value("F", f),
                            run(17, {{1, w}, {2, 0.1}, {3, 2.5e-7}, {4, 5}, {5, 1e-10}, {6, 1e-4}})));
    // Value 10 = 1 switches to the even and odd mode line, and the same value numbers change
    // meaning: 3 and 4 are now ZO and ZE, 5 feeds both KE and KO, and 6 and 7 are AO and AE.
    EXPECT_TRUE(same_writes(expected_schematic()
                                .tuned("L", 0.1)
                                .tuned("ZO", 40)
                                .tuned("ZE", 60)
                                .tuned("KE", 1.1)
                                .tuned("KO", 1.1)
                                .tuned("AO", 0.2)
                                .tuned("AE", 0.3)
                                .value("F", f),
                            run(17, {{1, w}, {2, 0.1}, {3, 40}, {4, 60}, {5, 1.1}, {6, 0.2}, {7, 0.3}, {10, 1}})));
    // Value 7 is the coupling factor, limited to +/-0.999999: 1.5 and -3 are cut to the limit and
    // 0.25 passes as it is.
    for (const auto& [given, k] : {std::pair{1.5, 0.999999}, {-3.0, -0.999999}, {0.25, 0.25}}) {
        expected_schematic e;
        e.tuned("Len", 0.1);
        const double values[] = {2e-7, 4, 1e-10, 1e-5};
        const char* names[][3] = {{"L1", "L2", "Lm"}, {"R1", "R2", "Rm"}, {"C1", "C2", "Cm"}, {"G1", "G2", "Gm"}};
        // Both lines get the same own value, and the mutual one is that value times the limited
        // factor: for 0.25, Lm = 2e-7 * 0.25 = 5e-8. The parameters go out in groups of three, L,
        // R, C and G, before F.
        for (int i = 0; i < 4; ++i)
            e.tuned(names[i][0], values[i]).tuned(names[i][1], values[i]).tuned(names[i][2], values[i] * k);
        e.value("F", f);
        EXPECT_TRUE(same_writes(e, run(19, {{1, w}, {2, 0.1}, {3, 2e-7}, {4, 4}, {5, 1e-10}, {6, 1e-5}, {7, given}})))
            << given;
    }
    // cutfr is angular as well, so F is 1e6 / two_pi, about 159155 Hz.
    design_.cutfr = 1e6;
    // The line has length 1, so R and C carry the whole resistance and capacitance. These are
    // plain values, not tunable ones.
    const expected_schematic resistor =
        expected_schematic().value("Len", 1).value("F", 1e6 / static_cast<double>(two_pi)).value("R", 1000).value("L", 0).value(
            "G", 0).value("C", 1e-12);
    EXPECT_TRUE(same_writes(resistor, run(54, {{2, 1000}, {3, 1e-12}, {4, 1}})));
    // Kind 55 gets no value 4 here and must still produce the same writes as kind 54 with its
    // switch set.
    EXPECT_TRUE(same_writes(resistor, run(55, {{2, 1000}, {3, 1e-12}})));
    // Kind 55 is flipped by the mirror argument 1.
    element_request flipped = request(55, {{2, 1000}});
    // The mirror is a field of the request, not one of the numbered values, so run() cannot set
    // it.
    flipped.mirror = 1;
    EXPECT_EQ(run_element(flipped).document.schematics.at(0).elements.at(0).mirror, 1);
}

// Codes keep their meaning in every digital format; the lengths and widths are rounded.
TEST_F(Lines, CodesPassTheRoundingUnchanged) {
    for (const testing::digital_format& f : testing::digital_formats) {
        SCOPED_TRACE(f.name);
        design_ = testing::rounding_design(f);
        // Expected lengths and widths are computed with the design of the current format, so the
        // test holds no digits of its own.
        const auto rounded = [&](double v) { return static_cast<double>(round_host_value(v, design_)); };
        // The RLGC selectors 255 and 1 keep the two-port model.
        EXPECT_EQ(first_model(run(17, {{2, 0.123}, {7, 255}, {8, 1}})), "RLGC_TxO2");
        // The width reference 12 and the length code -2.
        EXPECT_TRUE(same_writes(expected_schematic().value("L", rounded(0.123)).text("W", "W12@1").text("MSUB", "SUB1"),
                                run(21, {{2, 0.5}, {3, 0.123}, {8, 12}})));
        // Number 3 is passed because the code -2 is read as a length code for a numbered line.
        // Rounded away from -2, it would no longer give S0.
        EXPECT_TRUE(same_writes(expected_schematic().text("L", "S0").text("W", "W@1").text("MSUB", "SUB1"),
                                run_element(request(21, {{2, -2}, {3, 0.123}}, 3))));
        // The end code 4 picks the suspended substrate.
        EXPECT_TRUE(same_writes(expected_schematic()
                                    .tuned("L", rounded(0.123))
                                    .tuned("W", rounded(0.234))
                                    .text("SPSUB", "SUB1")
                                    .text("MPSUB", "SUB1"),
                                run(37, {{2, 0.123}, {3, 0.234}, {7, 4}})));
        // The distributed form's switch 1 of a resistor line.
        EXPECT_EQ(first_model(run(54, {{2, 0.5}, {3, 0.25}, {4, 1}})), "RLGC_Tx");
    }
}

// Each kind runs twice to reach different branches: first as a taper with shorted or two-port
// selectors and EM models off, then as a radial stub with selector 255 and EM models on. The list
// holds the same kinds as the model table, so a kind added there belongs here too.
TEST_F(Lines, EveryHandleIsReleased) {
    for (const int kind : {17, 19, 20, 21, 22, 37, 38, 54, 55, 60}) {
        EXPECT_TRUE(run(kind, {{2, 0.01}, {3, 0.001}, {4, 1e-4}, {7, 1}, {8, 1}, {10, 1}, {11, 0.1}}).released) << kind;
        EXPECT_TRUE(run(kind, {{2, 0.01}, {3, 0.001}, {7, 255}, {8, 1}, {10, 2}, {11, 0.1}}, true).released) << kind;
    }
}

}  // namespace
}  // namespace calvera::host
