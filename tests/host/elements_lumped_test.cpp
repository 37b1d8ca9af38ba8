// The lumped kinds: models, parameters in write order, tuning, Q texts, ports, op-amps, R-C
// elements, span wires, the coupling element, and the companions of capacitors and inductors.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "element_test_support.h"
#include "host/canonical_text.h"
#include "host/element_frame.h"
#include "host/export_state.h"
#include "numeric/constants.h"

namespace calvera::host {
namespace {

using testing::element_run;
using testing::expected_schematic;
using testing::make_request;
using testing::rounded_frequency;
using testing::run_element;
using testing::run_elements;
using testing::same_schematic;
using testing::unrounded_design;

// The Ports test expects numbering to begin at 1 and the catalogue test expects the port counter
// to stay at 0, so both need orvex_port_counter at zero on entry, whatever order the tests run in.
// Several tests also write names or unit factors into the shared host_export.
class LumpedElements : public testing::element_test {};

// Requests carry this as value 1. The tests compute the expected FQ from the same constant through
// rounded_frequency, so that both sides have gone through the design's rounding.
constexpr double w = 6.283185307179586e9;  // 1 GHz in rad/s

// One row of the model table: a part kind with its numbered values, and the model that the first
// drawn element must have.
struct model_case {
    const char* name;
    int kind;
    // Pairs of value index and value, so {2, 1} sets value 2 to 1. An initializer_list does not
    // own its numbers. They live as long as the array that is initialised in place with them, so a
    // row copied out of the table must not outlive it.
    std::initializer_list<std::pair<int, double>> values;
    const char* model;
};

// Compares the model of the first element and nothing else. Parameters, positions and companions
// are covered by the tests further down, so a row here stays valid when the layout changes.
TEST_F(LumpedElements, ModelByKindAndValues) {
    const param design = unrounded_design();
    // The rows fix which property wins when several are set. A Q beats the losses: a capacitor
    // with values 3, 7 and 8 is CAPQ. Without Q and with both losses, the capacitor takes the
    // series loss (SRC) and the inductor the parallel one (PRL). With Q and a parasitic in value
    // 14, a parallel loss keeps the capacitor at CAPQ instead of SLCQ, and a series loss keeps the
    // inductor at INDQ instead of PLCQ. Value 6 of either sign makes the inductor a coupled one.
    const model_case cases[] = {
        {"capacitor", 2, {{2, 1}}, "CAP"},
        {"capacitor Q", 2, {{2, 1}, {3, 9}, {7, 1}, {8, 1}}, "CAPQ"},
        {"capacitor series", 2, {{2, 1}, {7, 1}, {8, 1}}, "SRC"},
        {"capacitor parallel", 2, {{2, 1}, {8, 1}}, "PRC"},
        {"capacitor par. Q parallel", 2, {{2, 1}, {3, 9}, {8, 1}, {14, 1}}, "CAPQ"},
        {"capacitor par. Q", 2, {{2, 1}, {3, 9}, {7, 1}, {14, 1}}, "SLCQ"},
        {"capacitor par. series parallel", 2, {{2, 1}, {7, 1}, {8, 1}, {14, 1}}, "SRC"},
        {"capacitor par. series", 2, {{2, 1}, {7, 1}, {14, 1}}, "SRLC"},
        {"capacitor par. parallel", 2, {{2, 1}, {8, 1}, {14, 1}}, "PRC"},
        {"capacitor par.", 2, {{2, 1}, {14, 1}}, "SLC"},
        {"inductor", 3, {{2, 1}}, "IND"},
        {"inductor Q", 3, {{2, 1}, {3, 9}, {7, 1}}, "INDQ"},
        {"inductor parallel", 3, {{2, 1}, {7, 1}, {8, 1}}, "PRL"},
        {"inductor series", 3, {{2, 1}, {7, 1}}, "SRL"},
        {"inductor par. Q series", 3, {{2, 1}, {3, 9}, {7, 1}, {14, 1}}, "INDQ"},
        {"inductor par. Q", 3, {{2, 1}, {3, 9}, {8, 1}, {14, 1}}, "PLCQ"},
        {"inductor par. series parallel", 3, {{2, 1}, {7, 1}, {8, 1}, {14, 1}}, "PRL"},
        {"inductor par. parallel", 3, {{2, 1}, {8, 1}, {14, 1}}, "PRLC"},
        {"inductor par. series", 3, {{2, 1}, {7, 1}, {14, 1}}, "SRL"},
        {"inductor par.", 3, {{2, 1}, {14, 1}}, "PLC"},
        {"coupled inductor", 3, {{2, 1}, {6, 1}, {14, 1}}, "INDK"},
        {"coupled inductor both losses", 3, {{2, 1}, {6, 1}, {7, 1}, {8, 1}}, "INDK"},
        {"coupled inductor series loss", 3, {{2, 1}, {6, 1}, {7, 1}}, "INDRK"},
        {"coupled inductor Q", 3, {{2, 1}, {3, 9}, {6, -1}}, "INDRK"},
        {"resistor", 4, {{2, 1}}, "RES"},
        {"port", 7, {{2, 50}, {3, 0.5}}, "PORT"},
        {"data port", 7, {{3, 0.6}}, "PORT_TN"},
        {"ground", 8, {}, "GND"},
        {"transformer", 18, {{2, 2}}, "XFMR"},
        {"coupling", 33, {{2, 0.3}}, "K"},
        {"op-amp", 49, {}, "OPAMP"},
        {"parallel R-C", 52, {{2, 1}, {3, 1}}, "PRC"},
        {"series R-C", 53, {{2, 1}, {3, 1}}, "SRC"},
    };
    for (const model_case& c : cases) {
        const element_run run = run_element(make_request(c.kind, 0, 0, 3, c.values, design));
        // Must stop the test, because the next line indexes the first element and an empty list
        // has none. The rows after the failing one are then not run.
        ASSERT_FALSE(run.document.schematics[0].elements.empty()) << c.name;
        EXPECT_EQ(run.document.schematics[0].elements[0].model, c.model) << c.name;
    }
}

// Checks whole drawings. Code 0 draws downwards (rotation 270, growing y), code 1 to the right
// (rotation 0) and code 2 upwards (rotation 90). Series companions continue the line of the main
// part. Parallel ones sit beside it and are wired back to both ends. In the row with Q and both
// losses, the capacitor covers x 0 to 1000 and RE1 1000 to 2000, while RE2 at y -700 covers 0 to
// 1000, so two more wires lead from its far end along to x 2000 and back to y 0.
TEST_F(LumpedElements, PartsAndTheirCompanions) {
    // The first number is the design Q of capacitors, the second that of inductors. A capacitor
    // with Q 50 therefore gets the text cap_q, while one with Q 40 gets its own tuned number.
    param design = unrounded_design(50, 60);
    // One value serves the whole table, since the rows that write FQ all pass the same w and
    // design.
    const double fq = rounded_frequency(w, design);
    const struct {
        const char* name;
        // Values 11 to 13 place the parts beside the main one. In the horizontal rows, value 11 at
        // 1 puts a single parallel part at y -700 and at -1 at y 700. When an inductor has both a
        // parallel capacitance and a parallel loss, -1 gives the resistor y 700 and the capacitor
        // y -700. Value 12 at 1500 moves the resistor of a vertical capacitor from its usual x
        // 1000 to x 1500.
        element_request request;
        // Built as a chain: tuned, value, text and q_frequency belong to the element named last
        // before them, and the chain follows the order of writing. A row has to list a value twice
        // when the main element and a companion both carry it, as with L 1e-10 on PRC.PR1 and
        // again on IND.IN1. Model lengths show in the wires: PRC takes 700 units, SLCQ 1300 and
        // SRL 1500, against 1000 for a plain part.
        expected_schematic expected;
    } cases[] = {
        {"capacitor alone", make_request(2, 0, 0, 0, {{1, w}, {2, 1e-12}}, design),
         expected_schematic().element("CAP.CA1", "CAP", 0, 0, 270).tuned("C", 1e-12)},
        {"capacitor with Q and both losses, horizontal",
         make_request(2, 0, 0, 1, {{1, w}, {2, 1e-12}, {3, 40}, {7, 2}, {8, 3000}, {11, 1}}, design),
         expected_schematic()
             .element("CAPQ.CA1", "CAPQ", 0, 0, 0)
             .tuned("C", 1e-12)
             .tuned("Q", 40)
             .q_frequency(fq)
             .element("RES.RE1", "RES", 1000, 0, 0)
             .tuned("R", 2)
             .element("RES.RE2", "RES", 0, -700, 0)
             .tuned("R", 3000)
             .wire(0, 0, 0, -700)
             .wire(1000, -700, 2000, -700)
             .wire(2000, -700, 2000, 0)},
        {"capacitor with the design Q", make_request(2, 0, 0, 0, {{1, w}, {2, 1e-12}, {3, 50}}, design),
         expected_schematic()
             .element("CAPQ.CA1", "CAPQ", 0, 0, 270)
             .tuned("C", 1e-12)
             .text("Q", "cap_q")
             .q_frequency(fq)},
        {"capacitor with own Q and parasitic",
         make_request(2, 0, 0, 0, {{1, w}, {2, 1e-12}, {3, 40}, {14, 1e-10}}, design),
         expected_schematic()
             .element("SLCQ.SL1", "SLCQ", 0, 0, 270)
             .tuned("C", 1e-12)
             .value("L", 1e-10)
             .tuned("QC", 40)
             .q_frequency(fq)},
        {"capacitor with the design Q and parasitic",
         make_request(2, 0, 0, 0, {{1, w}, {2, 1e-12}, {3, 50}, {14, 1e-10}}, design),
         expected_schematic()
             .element("SLCQ.SL1", "SLCQ", 0, 0, 270)
             .tuned("C", 1e-12)
             .value("L", 1e-10)
             .text("QC", "cap_q")
             .q_frequency(fq)},
        {"vertical capacitor, both losses, resistor 1500 beside",
         make_request(2, 0, 0, 0, {{1, w}, {2, 1e-12}, {3, 40}, {7, 2}, {8, 3000}, {12, 1500}}, design),
         expected_schematic()
             .element("CAPQ.CA1", "CAPQ", 0, 0, 270)
             .tuned("C", 1e-12)
             .tuned("Q", 40)
             .q_frequency(fq)
             .element("RES.RE1", "RES", 0, 1000, 270)
             .tuned("R", 2)
             .element("RES.RE2", "RES", 1500, 0, 270)
             .tuned("R", 3000)
             .wire(0, 0, 1500, 0)
             .wire(1500, 1000, 1500, 2000)
             .wire(1500, 2000, 0, 2000)},
        {"capacitor turned half, parallel loss",
         make_request(2, 0, 0, 2, {{1, w}, {2, 1e-12}, {3, 40}, {8, 3000}}, design),
         expected_schematic()
             .element("CAPQ.CA1", "CAPQ", 0, 0, 90)
             .tuned("C", 1e-12)
             .tuned("Q", 40)
             .q_frequency(fq)
             .element("RES.RE1", "RES", 1000, 0, 90)
             .tuned("R", 3000)
             .wire(0, 0, 1000, 0)
             .wire(1000, -1000, 0, -1000)},
        {"capacitor, parallel loss resistor at value 13",
         make_request(2, 0, 0, 1, {{1, w}, {2, 1e-12}, {3, 40}, {8, 3000}, {13, 1234.9}}, design),
         expected_schematic()
             .element("CAPQ.CA1", "CAPQ", 0, 0, 0)
             .tuned("C", 1e-12)
             .tuned("Q", 40)
             .q_frequency(fq)
             .element("RES.RE1", "RES", 0, -1300, 0)
             .tuned("R", 3000)
             .wire(0, 0, 0, -1234)
             .wire(1000, -1234, 1000, 0)},
        {"capacitor, parallel loss and series inductance",
         make_request(2, 0, 0, 1, {{1, w}, {2, 1e-12}, {8, 3000}, {14, 1e-10}}, design),
         expected_schematic()
             .element("PRC.PR1", "PRC", 200, 0, 0)
             .tuned("C", 1e-12)
             .value("R", 3000)
             .value("L", 1e-10)
             .element("IND.IN1", "IND", 1000, 0, 0)
             .tuned("L", 1e-10)
             .wire(0, 0, 200, 0)
             .wire(1000, 0, 900, 0)},
        {"capacitor, everything",
         make_request(2, 0, 0, 1, {{1, w}, {2, 1e-12}, {3, 40}, {7, 2}, {8, 3000}, {14, 1e-10}}, design),
         expected_schematic()
             .element("CAPQ.CA1", "CAPQ", 0, 0, 0)
             .tuned("C", 1e-12)
             .value("L", 1e-10)
             .tuned("Q", 40)
             .q_frequency(fq)
             .element("RES.RE1", "RES", 1000, 0, 0)
             .tuned("R", 2)
             .element("IND.IN1", "IND", 2000, 0, 0)
             .tuned("L", 1e-10)
             .element("RES.RE2", "RES", 0, 700, 0)
             .tuned("R", 3000)
             .wire(0, 0, 0, 700)
             .wire(1000, 700, 2000, 700)
             .wire(2000, 700, 2000, 0)},
        {"capacitor, Q, series loss and series inductance",
         make_request(2, 0, 0, 1, {{1, w}, {2, 1e-12}, {3, 40}, {7, 2}, {14, 1e-10}}, design),
         expected_schematic()
             .element("SLCQ.SL1", "SLCQ", 0, 0, 0)
             .tuned("C", 1e-12)
             .value("L", 1e-10)
             .tuned("QC", 40)
             .q_frequency(fq)
             .element("RES.RE1", "RES", 1300, 0, 0)
             .tuned("R", 2)},
        {"inductor, series loss and parallel capacitance",
         make_request(3, 0, 0, 1, {{1, w}, {2, 1e-9}, {7, 2}, {11, 1}, {14, 1e-13}}, design),
         expected_schematic()
             .element("SRL.SR1", "SRL", 0, 0, 0)
             .tuned("L", 1e-9)
             .value("R", 2)
             .value("C", 1e-13)
             .element("CAP.CA1", "CAP", 0, -700, 0)
             .tuned("C", 1e-13)
             .wire(0, 0, 0, -700)
             .wire(1000, -700, 1500, -700)
             .wire(1500, -700, 1500, 0)},
        {"inductor, everything, companions below",
         make_request(3, 0, 0, 1, {{1, w}, {2, 1e-9}, {3, 40}, {7, 2}, {8, 3000}, {11, -1}, {14, 1e-13}}, design),
         expected_schematic()
             .element("INDQ.IN1", "INDQ", 0, 0, 0)
             .tuned("L", 1e-9)
             .value("C", 1e-13)
             .tuned("Q", 40)
             .q_frequency(fq)
             .element("RES.RE1", "RES", 1000, 0, 0)
             .tuned("R", 2)
             .element("CAP.CA1", "CAP", 1000, -700, 0)
             .tuned("C", 1e-13)
             .element("RES.RE2", "RES", 0, 700, 0)
             .tuned("R", 3000)
             .wire(0, 0, 0, -700)
             .wire(0, -700, 1000, -700)
             .wire(2000, -700, 2000, 0)
             .wire(0, 0, 0, 700)
             .wire(1000, 700, 1000, 0)},
        {"inductor, Q and series loss, capacitance on the short side",
         make_request(3, 0, 0, 1, {{1, w}, {2, 1e-9}, {3, 40}, {7, 2}, {11, -1}, {14, 1e-13}}, design),
         expected_schematic()
             .element("INDQ.IN1", "INDQ", 0, 0, 0)
             .tuned("L", 1e-9)
             .value("C", 1e-13)
             .tuned("Q", 40)
             .q_frequency(fq)
             .element("RES.RE1", "RES", 1000, 0, 0)
             .tuned("R", 2)
             .element("CAP.CA1", "CAP", 500, 700, 0)
             .tuned("C", 1e-13)
             .wire(0, 0, 0, 700)
             .wire(0, 700, 500, 700)
             .wire(1500, 700, 2000, 700)
             .wire(2000, 700, 2000, 0)},
        {"vertical inductor, series loss and parallel capacitance",
         make_request(3, 0, 0, 0, {{1, w}, {2, 1e-9}, {7, 2}, {14, 1e-13}}, design),
         expected_schematic()
             .element("SRL.SR1", "SRL", 0, 0, 270)
             .tuned("L", 1e-9)
             .value("R", 2)
             .value("C", 1e-13)
             .element("CAP.CA1", "CAP", 1000, 500, 270)
             .tuned("C", 1e-13)
             .wire(1000, 500, 1000, 0)
             .wire(1000, 1500, 0, 1500)
             .wire(1000, 0, 0, 0)},
        {"inductor, parallel loss and series loss",
         make_request(3, 0, 0, 0, {{1, w}, {2, 1e-9}, {7, 2}, {8, 3000}}, design),
         expected_schematic()
             .element("PRL.PR1", "PRL", 0, 0, 270)
             .tuned("L", 1e-9)
             .value("R", 3000)
             .element("RES.RE1", "RES", 0, 1000, 270)
             .tuned("R", 2)},
        {"coupled inductor, parallel loss", make_request(3, 0, 0, 0, {{1, w}, {2, 1e-9}, {6, -1}, {8, 3000}}, design),
         expected_schematic()
             .element("INDK.IN1", "INDK", 0, 0, 270)
             .tuned("L", 1e-9)
             .value("R", 3000)
             .element("RES.RE1", "RES", 1000, 0, 270)
             .tuned("R", 3000)
             .wire(0, 0, 1000, 0)
             .wire(1000, 1000, 0, 1000)},
    };
    // Each row is run on its own and its names start again at 1, so rows can be added or moved
    // freely. EXPECT lets the remaining rows run after a mismatch.
    for (const auto& c : cases) EXPECT_TRUE(same_schematic(c.expected, run_element(c.request))) << c.name;
}

TEST_F(LumpedElements, DesignQComesFromTheTransformedValuesWhenSet) {
    param design = unrounded_design(50, 60);
    // With ltrans set, Tcq and Tlq take the place of the two design Q values above. All four
    // numbers differ, so the result shows which pair was compared: 70 gives the text cap_q, while
    // 50, the plain design value, is written as a number.
    design.ltrans = 1;
    design.Tcq = 70;
    design.Tlq = 80;
    const double fq = rounded_frequency(w, design);
    // Returns the first write to Q as operation and value, for example: value 50. It also compares
    // FQ, as the exact number text, whenever that parameter is written.
    const auto q_write = [&](int kind, double q) {
        // The run is kept in a variable because the loop below walks a list inside it. Looping
        // directly over a part of the returned temporary would leave the loop with a destroyed
        // list before C++23.
        const element_run run = run_element(make_request(kind, 0, 0, 0, {{1, w}, {2, 1e-9}, {3, q}}, design));
        std::string first_q;
        for (const recorded_parameter_write& p : run.document.schematics[0].elements.at(0).writes) {
            // Later writes to the same parameter are passed over, so the result tells how the
            // value was first set and not what may follow it.
            if (p.parameter == "Q" && first_q.empty()) first_q = p.operation + " " + p.value;
            if (p.parameter == "FQ") {
                EXPECT_EQ(p.value, number_text(fq));
            }
        }
        return first_q;
    };
    EXPECT_EQ(q_write(2, 70), "text \"cap_q\"");
    EXPECT_EQ(q_write(2, 50), "value 50");
    EXPECT_EQ(q_write(3, 80), "text \"ind_q\"");
    EXPECT_EQ(q_write(3, 60), "value 60");
}

TEST_F(LumpedElements, InductorReferenceTexts) {
    const param design = unrounded_design();
    const struct {
        double number;
        // The number becomes an index, and a negative one asks for half of that inductor.
        // Fractions go down: 2.5 gives L2, 3.5 gives L3 and -2.6 goes to -3, hence L3/2. With
        // std::round, 2.5 would give L3 and fail here. Half of L0 needs the special number -1000,
        // because zero has no usable minus sign.
        const char* text;
    } cases[] = {{-3, "L3/2"}, {-1000, "L0/2"}, {4, "L4"}, {2.5, "L2"}, {3.5, "L3"}, {-2.6, "L3/2"}, {0, "L0"}};
    for (const auto& c : cases) {
        element_request r = make_request(3, 0, 0, 1, {{2, c.number}}, design);
        // With this flag an inductor's value 2 is read as the number of another inductor, not as
        // an inductance.
        r.flag = 1;
        r.number = 9;  // reference mode comes first
        EXPECT_TRUE(
            same_schematic(expected_schematic().element("IND.IN1", "IND", 0, 0, 0).text("L", c.text), run_element(r)))
            << c.number;
    }
}

TEST_F(LumpedElements, MainValueNamesTheElementsVariables) {
    const param design = unrounded_design();
    const struct {
        int kind;
        std::int32_t number;
        int flag;
        double value;
        // The name comes from the request's number and not from the value. Above 10000 the letter
        // p is inserted and 10000 taken off, so 10003 on a capacitor gives Cp3. The last two rows
        // set the flag that means a reference on an inductor: a capacitor still takes its name
        // from the number, even with value -1000, which gives C-7.
        const char* text;
    } cases[] = {{2, 3, 0, 1e-12, "C3"},     {2, 10003, 0, 1e-12, "Cp3"}, {3, 3, 0, 1e-9, "L3"},
                 {3, 10003, 0, 1e-9, "Lp3"}, {4, 10003, 0, 50, "Rp3"},    {18, 2, 0, 3, "N2"},
                 {7, 5, 0, 50, "Z5"},        {2, -7, 1, -1000, "C-7"},    {2, 7, 1, 1e-12, "C7"}};
    for (const auto& c : cases) {
        element_request r = make_request(c.kind, 0, 0, 1, {{2, c.value}}, design);
        r.number = c.number;
        r.flag = static_cast<std::uint8_t>(c.flag);
        const element_run run = run_element(r);
        // The main value has to be the first write of the first element. The accessor at() throws
        // when there is none, which fails the test instead of reading past the end. The reference
        // points into run, which must therefore stay alive.
        const recorded_parameter_write& first = run.document.schematics[0].elements.at(0).writes.at(0);
        EXPECT_EQ(first.operation + " " + first.value, std::string("text \"") + c.text + "\"") << c.text;
    }
}

// Checks how the R of a coupled inductor is composed from the loss w L / Q and a series
// resistance, once as a text on the design Q or an inductor variable and once as a plain number.
TEST_F(LumpedElements, CoupledInductorQTexts) {
    param design = unrounded_design(0, 40);
    const double unit = std::ldexp(1.0, -30);  // a length of 2^-30 H, so that w L is exact
    // The unit table starts at first_unit_kind, hence the subtraction. Kind 3 scales the
    // inductance and kind 4 the resistance. Value 1 below is 1 / unit and L is unit, so w L is
    // exactly 1. Divided by the resistance unit 2 it gives the 0.5 in the texts, and a series loss
    // of 3 gives 1.5. Powers of two keep these numbers free of rounding, which matters because
    // texts are compared character by character.
    host_export.orvex_unit_factors[3 - first_unit_kind] = unit;
    host_export.orvex_unit_factors[4 - first_unit_kind] = 2;
    const auto r_write = [&](double q, std::int32_t number, double series) {
        element_request r = make_request(3, 0, 0, 0, {{1, 1 / unit}, {2, unit}, {3, q}, {6, -1}, {7, series}}, design);
        r.number = number;
        const element_run run = run_element(r);
        for (const recorded_parameter_write& p : run.document.schematics[0].elements.at(0).writes)
            if (p.parameter == "R") return p.operation + " " + p.value;
        // No expected result equals this word, so a missing R shows up as a readable mismatch.
        return std::string("none");
    };
    // Q 40 equals the design inductor Q, so the division is left to the host through ind_q. With a
    // number set, the inductance enters as a variable too, and 0.5 becomes the factor in front of
    // it.
    EXPECT_EQ(r_write(40, 0, 0), "text \"0.5/ind_q\"");
    EXPECT_EQ(r_write(40, 0, 3), "text \"0.5/ind_q + 1.5\"");
    EXPECT_EQ(r_write(40, 3, 3), "text \"0.5*L3/ind_q + 1.5\"");
    EXPECT_EQ(r_write(40, -3, 0), "text \"0.5*L3/ind_q\"");
    // With neither the design Q nor a variable there is nothing to refer to, and R is written as a
    // number. It is not divided by the resistance unit: 1/20 is 0.05, and the series loss adds the
    // full 3.
    EXPECT_EQ(r_write(20, 0, 0), "value " + number_text(1.0 / 20));
    EXPECT_EQ(r_write(20, 0, 3), "value " + number_text(1.0 / 20 + 3));
    // Here Q is a number but L is a variable, so 0.5 / 20 is folded into the factor 0.025 and the
    // series loss is again given in the unit, as 1.5.
    EXPECT_EQ(r_write(20, -3, 3), "text \"0.025*L-3 + 1.5\"");
}

// The coupling element comes second, at (500, 200) from the origin of the inductor. Its strength
// is the absolute value of value 5, so -0.25 is drawn as 0.25. Values 9 and 10 are the inductance
// and Q of the partner.
TEST_F(LumpedElements, CouplingElementBesideAHorizontalCoupledInductor) {
    const param design = unrounded_design(0, 50);
    // Lossless: "K" with |value 5|.
    EXPECT_TRUE(same_schematic(expected_schematic()
                                   .element("INDK.IN1", "INDK", 0, 0, 0)
                                   .tuned("L", 1e-9)
                                   .element("K.K1", "K", 500, 200, 0)
                                   .value("K", 0.25),
                               run_element(make_request(3, 0, 0, 1, {{2, 1e-9}, {5, -0.25}, {6, 0.5}}, design))));
    // Vertical or switched off by a negative value 6: no coupling element.
    for (const auto& [code, switch_value] : {std::pair{0, 0.5}, {1, -0.5}}) {
        // Value 5 is set in both runs, so the orientation in the first and the sign of value 6 in
        // the second are what suppress the element.
        const element_run run =
            run_element(make_request(3, 0, 0, code, {{2, 1e-9}, {5, 0.25}, {6, switch_value}}, design));
        EXPECT_EQ(run.document.schematics[0].elements.size(), 1u) << code;
    }
    // Lossy: "INDRM" with M = |k| sqrt(L1 L2) and the loss of the mutual inductance.
    const double l1 = 1e-9, l2 = 4e-9, q1 = 40, q2 = 80, k = 0.4, w1 = 1e9;
    // With these numbers M is 0.4 * sqrt(1e-9 * 4e-9) = 8e-10 H, and the expected R comes to about
    // 0.015 ohm. The coupling is passed as -k to show that its sign is dropped here as well.
    const element_run lossy =
        run_element(make_request(3, 0, 0, 1, {{1, w1}, {2, l1}, {3, q1}, {5, -k}, {6, 1}, {9, l2}, {10, q2}}, design));
    const recorded_element& coupler = lossy.document.schematics[0].elements.at(1);
    EXPECT_EQ(coupler.model, "INDRM");
    EXPECT_EQ(coupler.x, 500);
    EXPECT_EQ(coupler.y, 200);
    ASSERT_EQ(coupler.writes.size(), 2u);
    EXPECT_EQ(coupler.writes[0].parameter, "M");
    // The tolerance is about one part in 1e15 of M, so the written text must carry practically all
    // digits of a double.
    EXPECT_NEAR(std::stod(coupler.writes[0].value), k * std::sqrt(l1 * l2), 1e-24);
    EXPECT_EQ(coupler.writes[1].parameter, "R");
    // Each impedance L/Q + jL is written without the frequency, which is multiplied in afterwards.
    // The principal square root has a real part that is not negative, so neither is the expected
    // resistance.
    const std::complex<double> z1(l1 / q1, l1), z2(l2 / q2, l2);
    const double r = (w1 * k * std::sqrt(z1 * z2)).real();
    EXPECT_NEAR(std::stod(coupler.writes[1].value), r, 1e-12 * r);
    // Both Q values at the design inductor Q: the loss as a text on it.
    const element_run design_q = run_element(
        make_request(3, 0, 0, 1, {{1, w1}, {2, l1}, {3, 50}, {5, k}, {6, 1}, {9, l1}, {10, 50.00001}}, design));
    // Here w1 L is 1, so w1 M is 0.4 and the loss becomes 0.4 divided by the design Q. The
    // partner's Q of 50.00001 still counts as equal to 50, which shows that the comparison has a
    // tolerance.
    const recorded_element& c2 = design_q.document.schematics[0].elements.at(1);
    ASSERT_EQ(c2.writes.size(), 2u);
    EXPECT_EQ(c2.writes[1].value, "\"0.4/ind_q\"");
}

TEST_F(LumpedElements, Ports) {
    const param design = unrounded_design();
    // The names carry their own quote marks, and the expected NET texts contain them too. Value 3
    // picks the name: 1 gives the source data and 2 the load data, while 1.5 gives a data port
    // without NET.
    host_export.orvex_port1_data_name = "\"source data\"";
    host_export.orvex_port2_data_name = "\"load data\"";
    // Limits the recorder to the listed parameters. PORT and PORT_TN still share one element
    // count, as the names PO1 to PO5 show.
    const auto ports = [](recording_policies& p) {
        p.use_catalogue = true;
        p.catalogue["PORT"] = {"Z", "P"};
        p.catalogue["PORT_TN"] = {"NET", "NP", "P"};
    };
    EXPECT_TRUE(same_schematic(
        expected_schematic()
            .element("PORT.PO1", "PORT", 0, 0, 0)
            .value("Z", 50)
            .value("P", 1)
            .element("PORT_TN.PO2", "PORT_TN", 0, 0, 0)
            .text("NET", "\"load data\"")
            .value("NP", 2)
            .value("P", 2)
            .element("PORT_TN.PO3", "PORT_TN", 0, 0, 0)
            .text("NET", "\"source data\"")
            .value("NP", 1)
            .value("P", 3)
            .element("PORT_TN.PO4", "PORT_TN", 0, 0, 0)
            .value("NP", 3)
            .value("P", 4)
            .element("PORT.PO5", "PORT", 0, 0, 0)
            .value("Z", 75)
            .value("P", 3),
        run_elements(
            {make_request(7, 0, 0, 1, {{2, 50}}, design), make_request(7, 0, 0, 1, {{3, 2}, {4, 2}}, design),
             make_request(7, 0, 0, 1, {{3, 1}, {4, 1}}, design), make_request(7, 0, 0, 1, {{3, 1.5}, {4, 3}}, design),
             make_request(7, 0, 0, 1, {{2, 75}, {5, 2.5}}, design)},
            ports)));
    // Four ports took their number from the counter. The fifth asked for one through value 5,
    // where 2.5 becomes 3, and did not advance the counter, even though that number was already in
    // use.
    EXPECT_EQ(host_export.orvex_port_counter, 4);
}

TEST_F(LumpedElements, CatalogueWithoutTheMainParameterSkipsLossParasiticAndPortNumber) {
    const param design = unrounded_design();
    // SRC and SLC lack C, and PORT lacks Z, which are the main parameters of these parts. R, L and
    // P are listed and still must not be written, because they follow only after the main value. K
    // lists its main parameter and shows that writing itself works.
    const auto catalogue = [](recording_policies& p) {
        p.use_catalogue = true;
        p.catalogue["SRC"] = {"R"};
        p.catalogue["SLC"] = {"L", "Q"};
        p.catalogue["PORT"] = {"P"};
        p.catalogue["K"] = {"K"};
    };
    EXPECT_TRUE(same_schematic(
        expected_schematic()
            .element("SRC.SR1", "SRC", 0, 0, 0)
            .element("SLC.SL1", "SLC", 0, 0, 0)
            .element("PORT.PO1", "PORT", 0, 0, 0)
            .element("K.K1", "K", 0, 0, 0)
            .value("K", 0.3),
        run_elements({make_request(2, 0, 0, 1, {{2, 1e-12}, {7, 2}}, design),
                      make_request(2, 0, 0, 1, {{2, 1e-12}, {14, 1e-10}}, design),
                      make_request(7, 0, 0, 1, {{2, 50}}, design), make_request(33, 0, 0, 1, {{2, 0.3}}, design)},
                     catalogue)));
    // A port whose impedance could not be written does not use up a number either.
    EXPECT_EQ(host_export.orvex_port_counter, 0);
}

// The three parts share one run, so this also checks that each keeps its own position and
// rotation. Ground gets values 2 and 3 and must still record no parameter.
TEST_F(LumpedElements, TransformerAndResistorAndGround) {
    const param design = unrounded_design();
    EXPECT_TRUE(same_schematic(
        expected_schematic()
            .element("XFMR.XF1", "XFMR", 0, 0, 270)
            .tuned("N", 2)
            .element("RES.RE1", "RES", 1000, 0, 0)
            .tuned("R", 50)
            .element("GND.GN1", "GND", 0, 1000, 270),
        run_elements({make_request(18, 0, 0, 0, {{2, 2}}, design), make_request(4, 1000, 0, 1, {{2, 50}}, design),
                      make_request(8, 0, 1000, 0, {{2, 50}, {3, 4}}, design)})));
}

TEST_F(LumpedElements, ActiveRCElements) {
    const param design = unrounded_design();
    // The PRC symbol is 700 long inside a cell of 1000. It starts at 200, and wires fill 0 to 200
    // and 900 to 1000. Values 7 and 8, which are losses on a capacitor, leave no trace here.
    EXPECT_TRUE(same_schematic(expected_schematic()
                                   .element("PRC.PR1", "PRC", 0, 200, 270)
                                   .tuned("R", 1000)
                                   .tuned("C", 1e-9)
                                   .wire(0, 0, 0, 200)
                                   .wire(0, 1000, 0, 900),
                               run_element(make_request(52, 0, 0, 0, {{2, 1000}, {3, 1e-9}, {7, 5}, {8, 6}}, design))));
    // Value 9 moves the start to 100, so the closing wire runs from 1000 back to 800.
    EXPECT_TRUE(same_schematic(expected_schematic()
                                   .element("PRC.PR1", "PRC", 100, 0, 0)
                                   .tuned("R", 1000)
                                   .tuned("C", 1e-9)
                                   .wire(0, 0, 100, 0)
                                   .wire(1000, 0, 800, 0),
                               run_element(make_request(52, 0, 0, 1, {{2, 1000}, {3, 1e-9}, {9, 1}}, design))));
    EXPECT_TRUE(same_schematic(expected_schematic()
                                   .element("PRC.PR1", "PRC", 200, 0, 0)
                                   .tuned("R", 1000)
                                   .tuned("C", 1e-9)
                                   .wire(0, 0, 200, 0)
                                   .wire(1000, 0, 900, 0),
                               run_element(make_request(52, 0, 0, 1, {{2, 1000}, {3, 1e-9}}, design))));
    // Turned half, the same part stays at its origin and gets no wires.
    EXPECT_TRUE(
        same_schematic(expected_schematic().element("PRC.PR1", "PRC", 0, 0, 90).tuned("R", 1000).tuned("C", 1e-9),
                       run_element(make_request(52, 0, 0, 2, {{2, 1000}, {3, 1e-9}}, design))));
    // The series form needs no filling wires, even with code 0, where the parallel form has them.
    EXPECT_TRUE(
        same_schematic(expected_schematic().element("SRC.SR1", "SRC", 0, 0, 270).tuned("R", 1000).tuned("C", 1e-9),
                       run_element(make_request(53, 0, 0, 0, {{2, 1000}, {3, 1e-9}}, design))));
}

TEST_F(LumpedElements, OpAmpGroundByOrientationAndFlip) {
    const param design = unrounded_design();
    const struct {
        int code, mirror;
        // Rows without a ground fill the last three columns with zeros, which are not compared.
        // The offsets in the other rows are relative to the op-amp, and with code 3 the flip makes
        // no difference.
        bool ground;
        std::int32_t x, y, rotation;
    } cases[] = {{0, 1, true, 500, 500, 90}, {0, 0, false, 0, 0, 0},        {1, 1, true, 500, -500, 180},
                 {1, 0, true, 500, 500, 0},  {2, 1, true, -500, -500, 270}, {2, 0, false, 0, 0, 0},
                 {3, 1, true, -500, 500, 0}, {3, 0, true, -500, 500, 0}};
    for (const auto& c : cases) {
        // An origin away from zero makes sure that the ground follows the op-amp and is not placed
        // at fixed coordinates.
        element_request r = make_request(49, 1000, 1000, c.code, {{2, 50}}, design);
        r.mirror = c.mirror;
        const element_run run = run_element(r);
        const auto& elements = run.document.schematics[0].elements;
        // Protects the access to the second element below. A failure ends the test, so the message
        // names the code and the flip.
        ASSERT_EQ(elements.size(), c.ground ? 2u : 1u) << c.code << " " << c.mirror;
        if (!c.ground) continue;
        EXPECT_EQ(elements[1].model, "GND");
        EXPECT_EQ(elements[1].x, 1000 + c.x);
        EXPECT_EQ(elements[1].y, 1000 + c.y);
        EXPECT_EQ(elements[1].rotation, c.rotation);
        // The flip decides where the ground goes but is not handed on to it.
        EXPECT_EQ(elements[1].mirror, 0);
        EXPECT_TRUE(elements[1].writes.empty());
    }
}

// Without value 3 the parameters derive from the frequency: 2 pi 1e6 rad/s is 1 MHz, and F is a
// hundred times that, 1e8. Value 8 raises M from 1e6 to 1e12. With value 3 set, M is value 4
// divided by value 5, 2e5 / 10 = 2e4, and F is value 5. If value 5 is absent, M and F are left
// out, so nothing is divided by zero.
TEST_F(LumpedElements, OpAmpParameters) {
    const param design = unrounded_design();
    const struct {
        const char* name;
        std::initializer_list<std::pair<int, double>> values;
        expected_schematic expected;
    } cases[] = {
        {"by frequency",
         {{1, 6.283185307179586e6}, {2, 50}},
         expected_schematic()
             .element("OPAMP.OP1", "OPAMP", 0, 0, 0)
             .value("M", 1e6)
             .value("F", 6.283185307179586e6 * 100.0 / static_cast<double>(two_pi))
             .value("R3", 0.05)},
        {"by frequency, high gain",
         {{1, 1e6}, {2, 50}, {8, 1}},
         expected_schematic()
             .element("OPAMP.OP1", "OPAMP", 0, 0, 0)
             .value("M", 1e12)
             .value("F", 1e6 * 100.0 / static_cast<double>(two_pi))
             .value("R3", 0.05)},
        {"no frequency", {{2, 50}}, expected_schematic().element("OPAMP.OP1", "OPAMP", 0, 0, 0).value("R3", 0.05)},
        {"model",
         {{2, 50}, {3, 1}, {4, 2e5}, {5, 10}, {6, 75}, {7, 20}},
         expected_schematic()
             .element("OPAMP.OP1", "OPAMP", 0, 0, 0)
             .value("M", 2e4)
             .value("F", 10)
             .value("R4", 75)
             .value("R3", 20)},
        {"model without gain",
         {{2, 50}, {3, 1}, {4, 2e5}, {6, 75}},
         expected_schematic().element("OPAMP.OP1", "OPAMP", 0, 0, 0).value("R4", 75).value("R3", 0.05)},
    };
    for (const auto& c : cases) {
        element_request r = make_request(49, 0, 0, 1, c.values, design);
        const element_run run = run_element(r);
        // The row is const, so the ground that all rows have in common is added to a copy. Its
        // place, (500, 500) with rotation 0, is the one for code 1 without a flip in the
        // orientation test.
        expected_schematic expected = c.expected;
        expected.element("GND.GN1", "GND", 500, 500, 0);
        EXPECT_TRUE(same_schematic(expected, run)) << c.name;
    }
}

TEST_F(LumpedElements, SpanWiresStretchAVerticalPart) {
    const param design = unrounded_design();
    // Returns the wires as one string in drawing order, so a changed order or direction counts as
    // a difference. An empty string means that no wire was drawn.
    const auto spanned = [&](int kind, std::initializer_list<std::pair<int, double>> values, std::int32_t mirror,
                             int code = 0) {
        element_request r = make_request(kind, 0, 0, code, values, design);
        // For these vertical parts the field holds the length to span. For an op-amp it is the
        // flip, which is why kind 49 draws nothing at 3000.
        r.mirror = mirror;
        std::string wires;
        const element_run run = run_element(r);
        for (const recorded_wire& x : run.document.schematics[0].wires)
            wires += std::to_string(x.x1) + " " + std::to_string(x.y1) + " " + std::to_string(x.x2) + " " +
                     std::to_string(x.y2) + "; ";
        return wires;
    };
    EXPECT_EQ(spanned(4, {{2, 50}}, 0), "");
    EXPECT_EQ(spanned(4, {{2, 50}}, 1000), "");
    // The part is 1000 long, so 2000 are left over and each end gets a wire of 1000. A span of 0
    // or 1000 leaves nothing to fill, and a horizontal part is not stretched.
    EXPECT_EQ(spanned(4, {{2, 50}}, 3000), "0 0 0 -1000; 0 1000 0 2000; ");
    EXPECT_EQ(spanned(4, {{2, 50}}, 3000, 1), "");
    // Half of the remaining 1100 is 550, drawn as 600 at both ends, so the stretched part covers
    // 2200 rather than 2100.
    EXPECT_EQ(spanned(4, {{2, 50}}, 2100), "0 0 0 -600; 0 1000 0 1600; ");
    // On a coupled inductor the upper wire also steps sideways by 1000, to the right for a
    // positive value 6 and to the left for a negative one. The lower wire stays straight.
    EXPECT_EQ(spanned(3, {{2, 1e-9}, {6, 1}}, 3000),
              "0 0 500 0; 500 0 500 -800; 500 -800 1000 -800; 1000 -800 1000 -1000; 0 1000 0 2000; ");
    EXPECT_EQ(spanned(3, {{2, 1e-9}, {6, -1}}, 3000),
              "0 0 0 -400; 0 -400 -1000 -400; -1000 -400 -1000 -800; -1000 -800 -1000 -1000; 0 1000 0 2000; ");
    EXPECT_EQ(spanned(7, {{2, 50}}, 3000), "0 0 0 -1000; 0 1000 0 2000; ");
    EXPECT_EQ(spanned(49, {{2, 50}}, 3000), "");
}

}  // namespace
}  // namespace calvera::host
