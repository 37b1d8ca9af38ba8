// Kind 5, the compound L-C branch: the combined models, the plain R-L-C model, the
// resistor-and-compound, separate-part, loss and parasitic layouts, reference mode, and the
// rest resistances that would be zero or negative.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "element_test_support.h"
#include "host/element_frame.h"

namespace calvera::host {
namespace {

using testing::element_run;
using testing::expected_schematic;
using testing::make_request;
using testing::rounded_frequency;
using testing::run_element;
using testing::same_schematic;
using testing::unrounded_design;

// The empty subclass gives these tests their own suite name while keeping the shared fixture.
class CompoundElement : public testing::element_test {};

// This is 2 pi times 1e9, passed as value 1 of the requests.
constexpr double w = 6.283185307179586e9;
// In a kind 5 request value 2 is C and value 4 is L, with their Q in values 3 and 5, and R is
// value 6. Values 9 and 10 are the capacitor's series and parallel loss, 11 and 12 the inductor's.
// Value 14 is the capacitor's parasitic inductance and 15 the inductor's parasitic capacitance.
constexpr double c1 = 1e-12, l1 = 1e-9;

TEST_F(CompoundElement, OtherOrientationCodesAddNothing) {
    const param design = unrounded_design();
    for (const int code : {4, 7, -1}) {
        // The values are complete, so the code alone is the reason that nothing is drawn. The run
        // still has to report success: an unused code is not an error here.
        const element_run run = run_element(make_request(5, 0, 0, code, {{1, w}, {2, c1}, {4, l1}}, design));
        EXPECT_TRUE(run.result) << code;
        EXPECT_TRUE(run.calls.empty()) << code;
    }
}

TEST_F(CompoundElement, CombinedModelsByForm) {
    const param design = unrounded_design();
    // Codes 0 and 2 stand vertical at rotation 270, codes 1 and 3 lie horizontal at rotation 0.
    // Codes 0 and 3 put L and C in series, 1 and 2 in parallel. Among these, code 1 alone gets
    // wires: stubs of 500 on both sides of an element that reaches from x 0 to 1000.
    const struct {
        int code;
        expected_schematic expected;
    } cases[] = {
        {0, expected_schematic().element("SLC.SL1", "SLC", 0, 0, 270).tuned("C", c1).tuned("L", l1)},
        {2, expected_schematic().element("PLC.PL1", "PLC", 0, 0, 270).tuned("C", c1).tuned("L", l1)},
        {1, expected_schematic()
                .element("PLC.PL1", "PLC", 0, 0, 0)
                .tuned("C", c1)
                .tuned("L", l1)
                .wire(0, 0, -500, 0)
                .wire(1000, 0, 1500, 0)},
        {3, expected_schematic().element("SLC.SL1", "SLC", 0, 0, 0).tuned("C", c1).tuned("L", l1)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(
            same_schematic(c.expected, run_element(make_request(5, 0, 0, c.code, {{1, w}, {2, c1}, {4, l1}}, design))))
            << c.code;
}

TEST_F(CompoundElement, ValuesSevenEightThirteenAndTheMirrorFlagChangeNothing) {
    const param design = unrounded_design();
    for (const int code : {0, 1, 2, 3}) {
        // Q, R and a parallel loss are set so that the branch splits into several parts, which
        // gives an ignored value more places to leak into than a single model would.
        const element_request plain =
            make_request(5, 0, 0, code, {{1, w}, {2, c1}, {3, 30}, {4, l1}, {6, 100}, {10, 500}}, design);
        // Copying first means that the two requests differ in just the four fields set below.
        element_request noisy = plain;
        noisy.value(7) = 11;
        noisy.value(8) = 12;
        noisy.value(13) = 13;
        noisy.mirror = 3000;
        EXPECT_EQ(run_element(plain).text, run_element(noisy).text) << code;
    }
}

TEST_F(CompoundElement, OneModelCases) {
    // The 30 is the design's capacitor Q. A request whose value 3 equals it gets the text cap_q
    // for QC, while a Q that does not match, such as the 50 in value 5, is written as a tuned
    // number.
    param design = unrounded_design(30, 0);
    const double fq = rounded_frequency(w, design);
    const auto request = [&](int code, std::initializer_list<std::pair<int, double>> values, std::int32_t number = 0,
                             int flag = 0) {
        element_request r = make_request(5, 0, 0, code, values, design);
        // Value 1 is set here so that the rows list just what makes them different. value() counts
        // from 1, whereas the values array behind it counts from 0.
        r.value(1) = w;
        r.number = number;
        r.flag = static_cast<std::uint8_t>(flag);
        return r;
    };
    // An element number replaces the numbers by variable names and drops its sign, so -7 gives C7
    // and L7; the plain SRLC row with number 5 keeps its numbers. With flag 1, value 4 is no
    // inductance but names another one: 2 gives L2, 0 gives L0, and a negative number gives half,
    // so -3 becomes L3/2. As zero has no sign, -1000 stands for L0/2.
    const struct {
        const char* name;
        element_request request;
        expected_schematic expected;
    } cases[] = {
        {"swapped vertical with R and Q: PRLC without Q", request(2, {{2, c1}, {3, 40}, {4, l1}, {5, 50}, {6, 100}}),
         expected_schematic().element("PRLC.PR1", "PRLC", 0, 0, 270).tuned("C", c1).tuned("L", l1).value("R", 100)},
        {"swapped vertical with R and no L", request(2, {{2, c1}, {6, 100}}),
         expected_schematic().element("PRLC.PR1", "PRLC", 0, 0, 270).tuned("C", c1).tuned("L", 0).value("R", 100)},
        {"with Q values", request(0, {{2, c1}, {3, 30}, {4, l1}, {5, 50}}),
         expected_schematic()
             .element("SLCQ.SL1", "SLCQ", 0, 0, 270)
             .tuned("C", c1)
             .tuned("L", l1)
             .text("QC", "cap_q")
             .tuned("QL", 50)
             .value("FQC", fq)
             .value("FQL", fq)},
        {"R, C and L without Q: plain SRLC, numbers even with an element number",
         request(0, {{2, c1}, {4, l1}, {6, 100}}, 5),
         expected_schematic().element("SRLC.SR1", "SRLC", 0, 0, 270).tuned("C", c1).tuned("L", l1).tuned("R", 100)},
        {"horizontal plain PRLC", request(1, {{2, c1}, {4, l1}, {6, 100}}),
         expected_schematic()
             .element("PRLC.PR1", "PRLC", 0, 0, 0)
             .tuned("C", c1)
             .tuned("L", l1)
             .tuned("R", 100)
             .wire(0, 0, -500, 0)
             .wire(1000, 0, 1500, 0)},
        {"horizontal plain SRLC", request(3, {{2, c1}, {4, l1}, {6, 100}}),
         expected_schematic().element("SRLC.SR1", "SRLC", 0, 0, 0).tuned("C", c1).tuned("L", l1).tuned("R", 100)},
        {"element number names the variables", request(0, {{2, c1}, {4, l1}}, -7),
         expected_schematic().element("SLC.SL1", "SLC", 0, 0, 270).text("C", "C7").text("L", "L7")},
        {"reference -1000", request(0, {{2, c1}, {4, -1000}}, 0, 1),
         expected_schematic().element("SLC.SL1", "SLC", 0, 0, 270).tuned("C", c1).text("L", "L0/2")},
        {"reference -3 with a number", request(0, {{2, c1}, {4, -3}}, 4, 1),
         expected_schematic().element("SLC.SL1", "SLC", 0, 0, 270).text("C", "C4").text("L", "L3/2")},
        {"reference 0", request(0, {{2, c1}}, 0, 1),
         expected_schematic().element("SLC.SL1", "SLC", 0, 0, 270).tuned("C", c1).text("L", "L0")},
        {"plain SRLC in reference mode", request(0, {{2, c1}, {4, 2}, {6, 100}}, 0, 1),
         expected_schematic().element("SRLC.SR1", "SRLC", 0, 0, 270).tuned("C", c1).text("L", "L2").tuned("R", 100)},
    };
    // The swapped vertical form keeps one PRLC even with L absent, writing L as 0, and it leaves
    // out the Q values when R is given. The unswapped form with R and Q is split in two, as the
    // resistor-and-compound test shows.
    for (const auto& c : cases) EXPECT_TRUE(same_schematic(c.expected, run_element(c.request))) << c.name;
}

TEST_F(CompoundElement, DesignQFromTheTransformedValues) {
    param design = unrounded_design(30, 50);
    // With ltrans set, the Q values are compared with Tcq and Tlq instead of the design's plain
    // ones. Value 3 is 35 and matches Tcq, so QC becomes cap_q. Value 5 is 50, which equals the
    // plain Q but not Tlq's 55, so QL stays a number.
    design.ltrans = 1;
    design.Tcq = 35;
    design.Tlq = 55;
    const double fq = rounded_frequency(w, design);
    EXPECT_TRUE(
        same_schematic(expected_schematic()
                           .element("SLCQ.SL1", "SLCQ", 0, 0, 270)
                           .tuned("C", c1)
                           .tuned("L", l1)
                           .text("QC", "cap_q")
                           .tuned("QL", 50)
                           .value("FQC", fq)
                           .value("FQL", fq),
                       run_element(make_request(5, 0, 0, 0, {{1, w}, {2, c1}, {3, 35}, {4, l1}, {5, 50}}, design))));
}

TEST_F(CompoundElement, ResistorAndCompound) {
    const param design = unrounded_design();
    const double fq = rounded_frequency(w, design);
    // R together with a Q needs two elements. The resistor takes y 0 to 1000 and the compound
    // starts where it ends. Just QC is given, so QL is not written, but both Q frequencies are.
    EXPECT_TRUE(
        same_schematic(expected_schematic()
                           .element("RES.RE1", "RES", 0, 0, 270)
                           .tuned("R", 100)
                           .element("SLCQ.SL1", "SLCQ", 0, 1000, 270)
                           .tuned("C", c1)
                           .tuned("L", l1)
                           .tuned("QC", 40)
                           .value("FQC", fq)
                           .value("FQL", fq),
                       run_element(make_request(5, 0, 0, 0, {{1, w}, {2, c1}, {3, 40}, {4, l1}, {6, 100}}, design))));
    // In parallel the resistor sits 800 above the compound, and the last two wires join their ends
    // at x 0 and x 1000. The pair of stubs is listed twice on purpose, once for each of the two
    // elements.
    EXPECT_TRUE(
        same_schematic(expected_schematic()
                           .element("RES.RE1", "RES", 0, 800, 0)
                           .tuned("R", 100)
                           .element("PLCQ.PL1", "PLCQ", 0, 0, 0)
                           .tuned("C", c1)
                           .tuned("L", l1)
                           .tuned("QC", 40)
                           .value("FQC", fq)
                           .value("FQL", fq)
                           .wire(0, 0, -500, 0)
                           .wire(1000, 0, 1500, 0)
                           .wire(0, 0, -500, 0)
                           .wire(1000, 0, 1500, 0)
                           .wire(0, 0, 0, 800)
                           .wire(1000, 0, 1000, 800),
                       run_element(make_request(5, 0, 0, 1, {{1, w}, {2, c1}, {3, 40}, {4, l1}, {6, 100}}, design))));
    // Value 5 replaces value 3 here, so QL is written and QC is not. The two elements lie in one
    // row, the resistor starting at x 1300, and no wire is expected.
    EXPECT_TRUE(
        same_schematic(expected_schematic()
                           .element("RES.RE1", "RES", 1300, 0, 0)
                           .tuned("R", 100)
                           .element("SLCQ.SL1", "SLCQ", 0, 0, 0)
                           .tuned("C", c1)
                           .tuned("L", l1)
                           .tuned("QL", 40)
                           .value("FQC", fq)
                           .value("FQL", fq),
                       run_element(make_request(5, 0, 0, 3, {{1, w}, {2, c1}, {4, l1}, {5, 40}, {6, 100}}, design))));
}

TEST_F(CompoundElement, SeparateParts) {
    const param design = unrounded_design();
    // Without C or without L there is no compound, and the parts present are drawn one by one. A
    // part moves up when nothing stands before it: the vertical capacitor starts at y 1000 below a
    // resistor but at 0 alone. In the last row {2, 0} shows that a zero value counts as absent.
    const struct {
        const char* name;
        int code;
        // The arrays behind these lists live as long as the cases table, because the table is
        // initialised directly from braces. A row copied to somewhere that outlives the table
        // would point at dead memory.
        std::initializer_list<std::pair<int, double>> values;
        expected_schematic expected;
    } cases[] = {
        {"vertical R and C",
         0,
         {{2, c1}, {6, 100}},
         expected_schematic()
             .element("RES.RE1", "RES", 0, 0, 270)
             .tuned("R", 100)
             .element("CAP.CA1", "CAP", 0, 1000, 270)
             .tuned("C", c1)},
        {"vertical C alone", 0, {{2, c1}}, expected_schematic().element("CAP.CA1", "CAP", 0, 0, 270).tuned("C", c1)},
        {"vertical L alone", 0, {{4, l1}}, expected_schematic().element("IND.IN1", "IND", 0, 0, 270).tuned("L", l1)},
        {"horizontal R alone, swapped",
         3,
         {{6, 100}},
         expected_schematic().element("RES.RE1", "RES", 0, 400, 0).tuned("R", 100)},
        {"horizontal C and R",
         1,
         {{2, c1}, {6, 100}},
         expected_schematic()
             .element("CAP.CA1", "CAP", 0, 400, 0)
             .tuned("C", c1)
             .element("RES.RE1", "RES", 0, -400, 0)
             .tuned("R", 100)
             .wire(0, 0, -500, 0)
             .wire(1000, 0, 1500, 0)
             .wire(0, -400, 0, 400)
             .wire(1000, -400, 1000, 400)},
        {"horizontal L with Q and R",
         3,
         {{4, l1}, {5, 40}, {6, 100}, {2, 0}},
         expected_schematic()
             .element("RES.RE1", "RES", 1300, 0, 0)
             .tuned("R", 100)
             .element("INDQ.IN1", "INDQ", 0, 400, 0)
             .tuned("L", l1)
             .tuned("Q", 40)
             .q_frequency(rounded_frequency(w, design))},
    };
    for (const auto& c : cases) {
        element_request r = make_request(5, 0, 0, c.code, c.values, design);
        // Every row needs value 1 for the Q frequency, so it is filled in here and not in the
        // table.
        r.value(1) = w;
        EXPECT_TRUE(same_schematic(c.expected, run_element(r))) << c.name;
    }
}

TEST_F(CompoundElement, VerticalLossLayouts) {
    const param design = unrounded_design();
    // From y down: the inductor with its parallel loss 6000 and its series resistor, then the
    // capacitor with its series loss 3.
    const auto lossy_parts = [](expected_schematic e, std::int32_t y, double inductor_series, const char* resistor) {
        // Each of the three elements is 1000 long, so they follow one another without wires. y is
        // 0 when nothing stands above and 1000 below a rest resistor; that resistor then takes the
        // name RES.RE1, which is why the name of the series resistor is passed in.
        return e.element("PRL.PR1", "PRL", 0, y, 270)
            .tuned("L", l1)
            .value("R", 6000)
            .element(resistor, "RES", 0, y + 1000, 270)
            .tuned("R", inductor_series)
            .element("SRC.SR1", "SRC", 0, y + 2000, 270)
            .tuned("C", c1)
            .value("R", 3);
    };
    // The branch's R already includes the series losses, so only what is left is drawn. R 10 with
    // losses 3 and 4 leaves 3 on top. R 7 with 3 and 4.00001 leaves slightly less than zero, and R
    // 5 leaves -2, so neither gets a rest resistor. With a parallel loss on the capacitor, the
    // lower part starts at y 1200 and wires bridge the gap.
    const struct {
        const char* name;
        std::initializer_list<std::pair<int, double>> values;
        expected_schematic expected;
    } cases[] = {
        {"parallel loss of the capacitor",
         {{2, c1}, {4, l1}, {10, 5000}},
         expected_schematic()
             .element("IND.IN1", "IND", 0, 0, 270)
             .tuned("L", l1)
             .element("PRC.PR1", "PRC", 0, 1200, 270)
             .tuned("C", c1)
             .value("R", 5000)
             .wire(0, 1000, 0, 1200)
             .wire(0, 2000, 0, 1900)},
        {"series losses carry R",
         {{2, c1}, {4, l1}, {6, 7}, {9, 3}, {11, 4.00001}, {12, 6000}},
         lossy_parts(expected_schematic(), 0, 4.00001, "RES.RE1")},
        {"the rest of R on top",
         {{2, c1}, {4, l1}, {6, 10}, {9, 3}, {11, 4}, {12, 6000}},
         lossy_parts(expected_schematic().element("RES.RE1", "RES", 0, 0, 270).tuned("R", 3), 1000, 4, "RES.RE2")},
        {"losses above R: no negative resistor",
         {{2, c1}, {4, l1}, {6, 5}, {9, 3}, {11, 4}, {12, 6000}},
         lossy_parts(expected_schematic(), 0, 4, "RES.RE1")},
        {"no inductor: resistors stand in",
         {{2, c1}, {6, 10}, {10, 5000}},
         expected_schematic()
             .element("RES.RE1", "RES", 0, 0, 270)
             .tuned("R", 10)
             .element("PRC.PR1", "PRC", 0, 1200, 270)
             .tuned("C", c1)
             .value("R", 5000)
             .wire(0, 1000, 0, 1200)
             .wire(0, 2000, 0, 1900)},
        {"parasitic of the inductor",
         {{2, c1}, {4, l1}, {15, 1e-13}},
         expected_schematic()
             .element("PLC.PL1", "PLC", 0, 0, 270)
             .tuned("L", l1)
             .value("C", 1e-13)
             .element("CAP.CA1", "CAP", 0, 1000, 270)
             .tuned("C", c1)},
    };
    for (const auto& c : cases) {
        element_request r = make_request(5, 0, 0, 0, c.values, design);
        r.value(1) = w;
        EXPECT_TRUE(same_schematic(c.expected, run_element(r))) << c.name;
    }
}

TEST_F(CompoundElement, LossyPartsGetTheBranchsModeNumbersAndFlag) {
    const param design = unrounded_design();
    // Q, series losses and a parasitic are set at once, together with R, so that the branch hands
    // its parts on as requests of their own, and these can be inspected.
    element_request r = make_request(
        5, 0, 0, 0, {{1, w}, {2, c1}, {3, 30}, {4, l1}, {5, 40}, {6, 10}, {9, 1}, {11, 2}, {15, 1e-13}}, design);
    r.mode = -7;
    r.adjacent1 = 5;
    r.adjacent2 = 6;
    r.number = 9;
    r.flag = 1;
    const element_run run = run_element(r);
    // The branch's own request comes first, followed at least by the rest resistor and the two
    // parts. The assertion has to stop the test here, since index 1 is read next.
    ASSERT_GE(run.requests.size(), 4u);
    const element_request& rest = run.requests[1];
    EXPECT_EQ(rest.kind, 4);
    // The rest is 10 - 1 - 2 = 7. Its number is 0 although the branch has 9, so it is written as a
    // value and not under the name of a variable.
    EXPECT_EQ(rest.value(2), 7);
    EXPECT_EQ(rest.number, 0);
    // The parts carry the branch's element number; their own companions carry none.
    const auto part = [&](int kind) {
        // The kind and the number together pick out the part. If none matches, a default request
        // comes back and the kind checks below fail, so nothing is read out of bounds.
        for (const element_request& q : run.requests)
            if (q.kind == kind && q.number == 9) return q;
        return element_request{};
    };
    const element_request inductor = part(3), capacitor = part(2);
    EXPECT_EQ(inductor.kind, 3);
    // The rest resistor fills y 0 to 1000, so the inductor starts below it.
    EXPECT_EQ(inductor.y, 1000);
    EXPECT_EQ(capacitor.kind, 2);
    EXPECT_EQ(capacitor.y, 3000);  // below the inductor's 2000 with its Q, series loss and capacitance
    // The loop variable hides the lambda of the same name, which is not needed any more.
    for (const element_request* part : {&inductor, &capacitor}) {
        EXPECT_EQ(part->code, 0);
        EXPECT_EQ(part->mode, -7);
        EXPECT_EQ(part->adjacent1, 5);
        EXPECT_EQ(part->adjacent2, 6);
        EXPECT_EQ(part->number, 9);
        EXPECT_EQ(part->flag, 1);
        EXPECT_EQ(part->value(1), w);
    }
    // Value 1 is left out because the loop above has checked it, so the first entry of the result
    // is value 2 and the last is value 15.
    const auto values = [](const element_request& q) {
        return std::vector<double>(q.values.begin() + 1, q.values.end());
    };
    // The branch's slots are renumbered for a single part: L moves from 4 to 2, its Q from 5 to 3,
    // its series loss from 11 to 7 and its parasitic from 15 to 14.
    EXPECT_EQ(values(inductor), (std::vector<double>{l1, 40, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1e-13, 0}));
    // The capacitor keeps 2 and 3, and its series loss moves from 9 to 7. Nothing of the
    // inductor's may show up here, nor the other way round.
    EXPECT_EQ(values(capacitor), (std::vector<double>{c1, 30, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CompoundElement, HorizontalParasiticLayout) {
    const param design = unrounded_design();
    // The lower row ends at x 1300 and the inductor at 1000, so a wire from 1000 to 1300 lengthens
    // the upper row. The right-hand stub therefore runs from 1300 to 1800, not from 1000 to 1500.
    EXPECT_TRUE(same_schematic(expected_schematic()
                                   .element("IND.IN1", "IND", 0, 0, 0)
                                   .tuned("L", l1)
                                   .element("SLC.SL1", "SLC", 0, -700, 0)
                                   .tuned("C", c1)
                                   .value("L", 1e-10)
                                   .wire(0, 0, -500, 0)
                                   .wire(1300, 0, 1800, 0)
                                   .wire(0, 0, 0, -700)
                                   .wire(1000, 0, 1300, 0)
                                   .wire(1300, -700, 1300, 0),
                               run_element(make_request(5, 0, 0, 1, {{1, w}, {2, c1}, {4, l1}, {14, 1e-10}}, design))));
    // The capacitor's parasitic row gets value 11 = 1 so that its companions fall on the far side.
    const element_run run = run_element(make_request(5, 0, 0, 1, {{1, w}, {2, c1}, {4, l1}, {14, 1e-10}}, design));
    // The three requests are the branch, the inductor and the capacitor; the assertion guards the
    // reads of index 2.
    ASSERT_EQ(run.requests.size(), 3u);
    EXPECT_EQ(run.requests[2].value(11), 1.0);
    EXPECT_EQ(run.requests[2].code, 1);
}

TEST_F(CompoundElement, HorizontalSeriesLossLayout) {
    const param design = unrounded_design();
    // Both rows are 1000 long here, so no lengthening wire is needed and the stubs keep their
    // usual ends. The capacitor with its loss sits 1000 below the inductor, and two wires close
    // the loop.
    EXPECT_TRUE(same_schematic(expected_schematic()
                                   .element("IND.IN1", "IND", 0, 0, 0)
                                   .tuned("L", l1)
                                   .element("SRC.SR1", "SRC", 0, -1000, 0)
                                   .tuned("C", c1)
                                   .value("R", 2)
                                   .wire(0, 0, -500, 0)
                                   .wire(0, 0, 0, -1000)
                                   .wire(1000, 0, 1000, -1000)
                                   .wire(1000, 0, 1500, 0),
                               run_element(make_request(5, 0, 0, 1, {{1, w}, {2, c1}, {4, l1}, {9, 2}}, design))));
}

// The branch's parallel resistance R includes the parts' parallel losses Rp; only the rest,
// R Rp / (Rp - R), is added, and never as a short or a negative resistor.
TEST_F(CompoundElement, HorizontalSeriesLossAddsOnlyAPositiveRest) {
    // Worked through: R 500 with Rp 1000 needs 500 * 1000 / 500 = 1000. Two losses of 1000 make Rp
    // 500, so R 250 needs 250 * 500 / 250 = 500. With R equal to Rp the divisor is zero, and with
    // R 2000 the result is negative, so neither draws a resistor.
    const param design = unrounded_design();
    const struct {
        const char* name;
        double r, rp_capacitor, rp_inductor;
        double rest;  // 0: no resistor
    } cases[] = {
        {"no parallel losses: R itself", 500, 0, 0, 500},
        {"R below Rp", 500, 1000, 0, 1000},
        {"R below both in parallel", 250, 1000, 1000, 500},
        {"R equal to Rp", 1000, 1000, 0, 0},
        {"R above Rp", 2000, 1000, 0, 0},
        {"R absent", 0, 1000, 0, 0},
        {"nothing", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The series loss in value 9 stays at 2 in every case, which keeps the branch in this
        // layout even when R and the parallel losses are all zero.
        const element_run run = run_element(make_request(
            5, 0, 0, 1, {{1, w}, {2, c1}, {4, l1}, {6, c.r}, {9, 2}, {10, c.rp_capacitor}, {12, c.rp_inductor}},
            design));
        double found = 0;
        int count = 0;
        // The rest resistor is recognised by its model and its place between the rows, at y -700,
        // so other elements are not counted.
        for (const recorded_element& e : run.document.schematics[0].elements)
            if (e.model == "RES" && e.x == 0 && e.y == -700) {
                ++count;
                // The recorded value is text. at() throws if the resistor has no write at all, so
                // an empty one cannot pass as 0.
                found = std::stod(e.writes.at(0).value);
            }
        // Checking the count as well as the value tells a missing resistor from one drawn with 0,
        // which would be a short.
        EXPECT_EQ(count, c.rest != 0 ? 1 : 0) << c.name;
        EXPECT_DOUBLE_EQ(found, c.rest) << c.name;
        // The rest beside the parts' parallel losses makes up R: 1/rest + 1/Rp = 1/R.
        double conductance = found != 0 ? 1 / found : 0;
        for (const double rp : {c.rp_capacitor, c.rp_inductor})
            if (rp != 0) conductance += 1 / rp;
        // The sum equals R only where a rest was drawn. With R 2000 and Rp 1000, for instance, the
        // parts alone already give 1000. For R 250 the sum is 1/500 + 1/1000 + 1/1000 = 1/250.
        if (count == 1) {
            EXPECT_NEAR(1 / conductance, c.r, 1e-9 * c.r) << c.name;
        }
    }
}

}  // namespace
}  // namespace calvera::host
