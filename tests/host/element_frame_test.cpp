// The frame of element creation: grid move, element numbers, mode codes, kinds without an
// element, the orientation fold and rotation, refusals, and which values the design's format
// rounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "element_test_support.h"
#include "host/element_frame.h"
#include "host/export_state.h"
#include "host/value_rounding.h"
#include "numeric/constants.h"

namespace calvera::host {
namespace {

using testing::element_run;
using testing::expected_schematic;
using testing::make_request;
using testing::run_element;
using testing::same_schematic;
using testing::unrounded_design;

// Derives from element_test so that host_export is saved before each test and put back after it.
// The rounding test below writes to that state, so a plain TEST would let its data name leak into
// later tests.
class ElementFrame : public testing::element_test {};

TEST_F(ElementFrame, MovesThePositionToTheGridAwayFromZero) {
    // make_request stores the address of the design, not a copy. The param must therefore be a
    // named object that outlives the request, and a temporary passed there would leave a dangling
    // pointer.
    const param design = unrounded_design();
    const struct {
        // The grid step is 100. A multiple stays where it is and anything else goes to the next
        // multiple away from zero, so 101 gives 200 and -250 gives -300, not -200.
        std::int32_t given, placed;
    } cases[] = {{0, 0}, {1, 100}, {100, 100}, {101, 200}, {-1, -100}, {-250, -300}};
    for (const auto& c : cases) {
        const element_run run = run_element(make_request(4, c.given, c.given, 1, {{2, 50}}, design));
        EXPECT_TRUE(
            same_schematic(expected_schematic().element("RES.RE1", "RES", c.placed, c.placed, 0).tuned("R", 50), run))
            << c.given;
    }
}

TEST_F(ElementFrame, ElementNumbersFrom1900AreOffsetAndMarked) {
    const param design = unrounded_design();
    // The sign of the number is dropped, so -3 reads R3. From 1900 on, the text holds a p and the
    // distance from 10000: 1900 gives 8100 and 10003 gives 3. The pair 1899 and 1900 pins the
    // boundary.
    const struct {
        std::int32_t number;
        const char* text;
    } cases[] = {{3, "R3"}, {-3, "R3"}, {1899, "R1899"}, {1900, "Rp8100"}, {10003, "Rp3"}};
    for (const auto& c : cases) {
        element_request r = make_request(4, 0, 0, 1, {{2, 50}}, design);
        // With a number set, the parameter becomes a text reference. The 50 in value 2 is then not
        // written at all, and neither are the tune, optimise and bound writes that go with a tuned
        // number.
        r.number = c.number;
        EXPECT_TRUE(
            same_schematic(expected_schematic().element("RES.RE1", "RES", 0, 0, 0).text("R", c.text), run_element(r)))
            << c.number;
    }
}

TEST_F(ElementFrame, GapTuningModeTakesThePortNumberAsPassedAndThenCountsAsZero) {
    const param design = unrounded_design();
    // The gap tuning range runs from -400 to -300 with both ends included, which -299 and -401
    // check from outside. Outside it the port number in value 5 counts from zero and is written
    // one higher, 7 as 8; inside it 7 stays 7.
    const struct {
        std::int32_t mode;
        double port_number;
        std::int32_t mode_handed_on;
    } cases[] = {{-300, 7, 0}, {-400, 7, 0}, {-305, 7, 0}, {-350, 7, 0}, {-299, 8, -299}, {-401, 8, -401}, {0, 8, 0}};
    for (const auto& c : cases) {
        element_request port = make_request(7, 0, 0, 1, {{2, 50}, {5, 7}}, design);
        port.mode = c.mode;
        EXPECT_TRUE(same_schematic(
            expected_schematic().element("PORT.PO1", "PORT", 0, 0, 0).value("Z", 50).value("P", c.port_number),
            run_element(port)))
            << c.mode;
        // A compound branch hands the mode on to its lossy parts as the frame leaves it.
        element_request branch = make_request(5, 0, 0, 0, {{2, 1e-12}, {4, 1e-9}, {15, 1e-15}}, design);
        // The port shows the effect of the mode on a written value, but not what is left in the
        // request afterwards. The branch makes that visible, because its parts pass through the
        // frame as requests of their own.
        branch.mode = c.mode;
        const element_run run = run_element(branch);
        // Request 0 is the branch itself, and 1 and 2 are its parts. The assertion has to stop the
        // test on a wrong count, since the next lines index into the vector.
        ASSERT_EQ(run.requests.size(), 3u) << c.mode;
        EXPECT_EQ(run.requests[1].mode, c.mode_handed_on) << c.mode;
        EXPECT_EQ(run.requests[2].mode, c.mode_handed_on) << c.mode;
    }
}

TEST_F(ElementFrame, KindsWithoutAnElementAskNothingOfTheHost) {
    const param design = unrounded_design();
    // The request carries several nonzero values, so the empty outcome must come from the kind and
    // not from missing data.
    for (const int kind : {56, 70}) {
        const element_run run = run_element(make_request(kind, 0, 0, 1, {{1, 1e9}, {2, 1e-3}, {3, 2}}, design));
        EXPECT_FALSE(run.result) << kind;
        EXPECT_TRUE(run.calls.empty()) << kind;
        EXPECT_EQ(run.text, "") << kind;
    }
}

// Every kind code of a signed byte adds one element, but 5 (its parts), 56 and 70; every kind
// of the model table but the bare ones names a model of its own.
TEST_F(ElementFrame, EveryKindCodeIsCovered) {
    const param design = unrounded_design();
    // The loop variable is an int although the request holds a signed byte. A std::int8_t could
    // never exceed 127, so the loop would not end.
    for (int kind = -128; kind <= 127; ++kind) {
        const element_run run = run_element(make_request(kind, 0, 0, 1, {{2, 1e-3}, {3, 1e-3}}, design));
        const bool nothing = kind == 56 || kind == 70;
        EXPECT_EQ(run.result, !nothing) << kind;
        EXPECT_TRUE(run.released) << kind;
        // The result and the released handles are checked before this skip, so they are covered
        // for the kinds without an element and for the compound branch as well.
        if (nothing || kind == 5) continue;
        const auto& elements = run.document.schematics.at(0).elements;
        ASSERT_FALSE(elements.empty()) << kind;
        // The comparison below works both ways: a bare kind must have the model "0" and any other
        // kind must not. Kind 70 also satisfies kind > 60, but it has already been skipped.
        const bool bare = kind < 2 || kind == 6 || kind == 57 || kind > 60;
        EXPECT_EQ(elements.front().model == "0", bare) << kind << " " << elements.front().model;
    }
}

TEST_F(ElementFrame, KindsWithoutAModelSendTheModelZeroAndTakeTheLumpedPath) {
    const param design = unrounded_design();
    for (const int kind : {0, 1, 6, 57, 61, 100, -5}) {
        // Value 2 is given but no parameter is expected, as a bare kind has no name to write it
        // under. The element name 0.01 is the recording host's usual pattern: the model 0, a dot,
        // the model's first characters (here just 0) and 1.
        const element_run bare = run_element(make_request(kind, 0, 0, 1, {{2, 5}}, design));
        EXPECT_TRUE(bare.result) << kind;
        EXPECT_TRUE(same_schematic(expected_schematic().element("0.01", "0", 0, 0, 0), bare)) << kind;
        // No main parameter; a Q is still written with its frequency.
        const element_run with_q =
            run_element(make_request(kind, 0, 0, 1, {{1, 6.283185307179586e9}, {2, 5}, {3, 40}}, design));
        // Value 1 is an angular frequency: 6.283185307179586e9 rad/s divided by two pi is 1e9 Hz.
        // The same hertz value is expected under FQ, FQC and FQL.
        EXPECT_TRUE(same_schematic(expected_schematic()
                                       .element("0.01", "0", 0, 0, 0)
                                       .tuned("Q", 40)
                                       .q_frequency(testing::rounded_frequency(6.283185307179586e9, design)),
                                   with_q))
            << kind;
    }
}

TEST_F(ElementFrame, RotationFollowsTheOrientationCodeAfterTheFold) {
    const param design = unrounded_design();
    // Codes 0, 1, 2 and 3 turn the element by 270, 0, 90 and 180 degrees, and another code such as
    // 5 by 0. The fold turns 3 into 1, so 180 becomes 0. It is triggered by value 9 without value
    // 11 for kind 4, but by value 11 for kind 2. Code 2 must end at 90; left folded to 0 it would
    // give 270.
    const struct {
        const char* name;
        int kind, code;
        // The lists stay valid as long as the array because brace initialisation of an aggregate
        // extends the life of their backing arrays. Assigning a list to a row later would leave it
        // dangling.
        std::initializer_list<std::pair<int, double>> values;
        int rotation;
    } cases[] = {
        {"code 0", 4, 0, {{2, 50}}, 270},
        {"code 1", 4, 1, {{2, 50}}, 0},
        {"code 2", 4, 2, {{2, 50}}, 90},
        {"code 3", 4, 3, {{2, 50}}, 180},
        {"other code", 4, 5, {{2, 50}}, 0},
        {"value 9 folds 3 to 1", 4, 3, {{2, 50}, {9, 1}}, 0},
        {"value 9 folds 2 to 0 and back", 4, 2, {{2, 50}, {9, 1}}, 90},
        {"value 9 with value 11 keeps 3", 4, 3, {{2, 50}, {9, 1}, {11, 1}}, 180},
        {"capacitor: value 11 folds 3", 2, 3, {{2, 1e-12}, {11, 1}}, 0},
        {"capacitor: value 11 with code 2", 2, 2, {{2, 1e-12}, {11, 1}}, 90},
        {"capacitor: value 9 alone keeps 3", 2, 3, {{2, 1e-12}, {9, 1}}, 180},
    };
    for (const auto& c : cases) {
        const element_run run = run_element(make_request(c.kind, 0, 0, c.code, c.values, design));
        ASSERT_FALSE(run.calls.empty()) << c.name;
        // run_elements clears the calls made while opening the schematic, so the first call left
        // is the add of the element.
        const std::string add = run.calls.front().arguments;
        // The arguments run model, x, y, rotation, mirror and a final 0. With x and y at 0, the
        // search for ", 0, 0, 0" still cannot match a turned element, because its rotation breaks
        // the row of zeros.
        EXPECT_NE(add.find(", " + std::to_string(c.rotation) + ", 0, 0"), std::string::npos) << c.name << ": " << add;
    }
}

// A swapped capacitor (code 3 folded to 1) puts its companions on the other side.
TEST_F(ElementFrame, SwappedPartTurnsItsCompanionsOver) {
    const param design = unrounded_design();
    const double f = 6.283185307179586e9;
    const element_run run =
        run_element(make_request(2, 0, 0, 3, {{1, f}, {2, 1e-12}, {7, 2}, {8, 2000}, {11, 1}}, design));
    // Value 7 becomes the R inside the SRC model, while value 8 becomes a separate resistor 700
    // away in y. The two wires join its ends to those of the capacitor at x 0 and x 1000.
    EXPECT_TRUE(same_schematic(expected_schematic()
                                   .element("SRC.SR1", "SRC", 0, 0, 0)
                                   .tuned("C", 1e-12)
                                   .value("R", 2)
                                   .element("RES.RE1", "RES", 0, 700, 0)
                                   .tuned("R", 2000)
                                   .wire(0, 0, 0, 700)
                                   .wire(1000, 700, 1000, 0),
                               run));
}

TEST_F(ElementFrame, OpAmpIsFlippedOnlyByMirrorFlagOne) {
    const param design = unrounded_design();
    // Mirror is compared with 1 and not tested for being nonzero: 2 and -1 both leave the op-amp
    // unflipped.
    for (const auto& [mirror, flipped] : {std::pair{0, false}, {1, true}, {2, false}, {-1, false}}) {
        element_request r = make_request(49, 0, 0, 1, {}, design);
        r.mirror = mirror;
        const element_run run = run_element(r);
        ASSERT_FALSE(run.calls.empty());
        EXPECT_EQ(run.calls.front().arguments, std::string("\"OPAMP\", 0, 0, 0, ") + (flipped ? "1" : "0") + ", 0")
            << mirror;
    }
}

TEST_F(ElementFrame, RefusedElementGetsNoParametersButItsLeadsAndCompanions) {
    const param design = unrounded_design();
    // Refuses the first add of the run, which is the main element. Later adds still succeed, so
    // companions can be told apart from the element they belong to.
    const auto refuse_main = [](recording_policies& p) { p.refused_element_adds = {1}; };
    const element_run prc = run_element(make_request(52, 0, 0, 0, {{2, 1000}, {3, 1e-9}}, design), refuse_main);
    EXPECT_TRUE(prc.result);
    // The leads run inwards from the terminals at y 0 and y 1000. They are drawn although no
    // element stands between them, and the result is still true.
    EXPECT_TRUE(same_schematic(expected_schematic().wire(0, 0, 0, 200).wire(0, 1000, 0, 900), prc));
    const element_run cap = run_element(make_request(2, 0, 0, 1, {{2, 1e-12}, {3, 50}, {7, 2}}, design), refuse_main);
    EXPECT_TRUE(same_schematic(expected_schematic().element("RES.RE1", "RES", 1000, 0, 0).tuned("R", 2), cap));
    EXPECT_TRUE(cap.released);
    // No parameter collection: the element stays bare.
    const element_run bare = run_element(make_request(4, 0, 0, 1, {{2, 50}}, design),
                                         [](recording_policies& p) { p.refused_collections = {"parameters"}; });
    // Here the add succeeds and the element keeps its place in the schematic; just the writes to
    // it are missing.
    EXPECT_TRUE(same_schematic(expected_schematic().element("RES.RE1", "RES", 0, 0, 0), bare));
}

TEST_F(ElementFrame, EveryHandleIsReleased) {
    const param design = unrounded_design(50, 60);
    const element_request requests[] = {
        make_request(2, 0, 0, 1, {{1, 1e9}, {2, 1e-12}, {3, 50}, {7, 2}, {8, 3000}, {11, 1}, {14, 1e-10}}, design),
        make_request(3, 0, 0, 1, {{1, 1e9}, {2, 1e-9}, {3, 60}, {5, 0.4}, {6, 1}, {9, 1e-9}, {10, 60}}, design),
        make_request(49, 0, 0, 3, {{1, 1e9}, {2, 50}}, design),
        make_request(5, 0, 0, 1, {{1, 1e9}, {2, 1e-12}, {4, 1e-9}, {9, 1}, {10, 1e4}, {11, 2}, {12, 1e4}, {6, 500}},
                     design),
    };
    // The kind is printed as an int because a signed byte streams as a character: kind 49 would
    // show up as the digit 1.
    for (const element_request& r : requests) EXPECT_TRUE(run_element(r).released) << int(r.kind);
}

// Values 2 to 8 are rounded to the design's format where they are quantities; the codes beside
// them keep their meaning in every format.
TEST_F(ElementFrame, CodesPassTheRoundingUnchangedWhileQuantitiesAreRounded) {
    struct format {
        const char* name;
        int qtype, sigdig;
        double range;
        bool limit;
    };
    const format formats[] = {{"1 digit", 0, 1, 1, false},
                              {"2 digits", 0, 2, 1, false},
                              {"signed fixed", 3, 8, 1, true},
                              {"unsigned fixed", 4, 8, 1, true}};
    for (const format& f : formats) {
        param design = unrounded_design();
        design.qtype = f.qtype;
        design.sigdig = f.sigdig;
        design.range = f.range;
        design.diglim = f.limit ? 1 : 0;
        // Expected values go through the same rounding function as the code under test. The test
        // thus checks which values are rounded, not how the rounding works.
        const auto rounded = [&](double v) { return static_cast<double>(round_host_value(v, design)); };
        SCOPED_TRACE(f.name);

        // Port: the data selector 2 and the port number 12 keep their meaning.
        host_export.orvex_port2_data_name = "\"load\"";
        // Value 5 holds 12 and the port is written as 13. Rounded to one digit first, 12 would
        // turn into 10 and the port into 11.
        EXPECT_TRUE(same_schematic(
            expected_schematic()
                .element("PORT_TN.PO1", "PORT_TN", 0, 0, 0)
                .text("NET", "\"load\"")
                .value("NP", rounded(255))
                .value("P", 13),
            run_element(make_request(7, 0, 0, 1, {{3, 2}, {4, 255}, {5, 12}}, design), [](recording_policies& p) {
                p.use_catalogue = true;
                p.catalogue["PORT_TN"] = {"NET", "NP", "P"};
            })));
        EXPECT_TRUE(same_schematic(
            expected_schematic().element("PORT.PO1", "PORT", 0, 0, 0).value("Z", rounded(55)).value("P", 13),
            run_element(make_request(7, 0, 0, 1, {{2, 55}, {5, 12}}, design))));

        // Op-amp: the model selector 1 and the gain selector 1 keep their meaning.
        EXPECT_TRUE(same_schematic(
            expected_schematic()
                .element("OPAMP.OP1", "OPAMP", 0, 0, 0)
                .value("M", rounded(3) / rounded(1.5))
                .value("F", rounded(1.5))
                .value("R4", rounded(255))
                .value("R3", rounded(12))
                .element("GND.GN1", "GND", 500, 500, 0),
            run_element(make_request(49, 0, 0, 1, {{3, 1}, {4, 3}, {5, 1.5}, {6, 255}, {7, 12}}, design))));
        EXPECT_TRUE(
            same_schematic(expected_schematic()
                               .element("OPAMP.OP1", "OPAMP", 0, 0, 0)
                               .value("M", 1e12)
                               .value("F", 6.283185307179586 * 100.0 / static_cast<double>(two_pi))
                               .value("R3", 0.001 * rounded(50))
                               .element("GND.GN1", "GND", 500, 500, 0),
                           run_element(make_request(49, 0, 0, 1, {{1, 6.283185307179586}, {2, 50}, {8, 1}}, design))));

        // Inductor reference number 12 and capacitor variable selector -1000.
        element_request inductor = make_request(3, 0, 0, 1, {{2, 12}}, design);
        // The flag makes value 2 a reference number instead of an inductance, so 12 must arrive as
        // L12. One-digit rounding would refer to L10.
        inductor.flag = 1;
        EXPECT_TRUE(same_schematic(expected_schematic().element("IND.IN1", "IND", 0, 0, 0).text("L", "L12"),
                                   run_element(inductor)));
        element_request capacitor = make_request(2, 0, 0, 1, {{2, -1000}}, design);
        capacitor.flag = 1;
        // With the flag set, -1000 in value 2 means that the reference is taken from the element
        // number, which gives C4.
        capacitor.number = 4;
        EXPECT_TRUE(same_schematic(expected_schematic().element("CAP.CA1", "CAP", 0, 0, 0).text("C", "C4"),
                                   run_element(capacitor)));

        // The inductor's coupling switch, however small, keeps the coupled model.
        EXPECT_TRUE(
            same_schematic(expected_schematic().element("INDK.IN1", "INDK", 0, 0, 270).tuned("L", rounded(2.5e-9)),
                           run_element(make_request(3, 0, 0, 0, {{2, 2.5e-9}, {6, 1e-9}}, design))));

        // Compound branch in reference mode: inductor number 12 in value 4.
        element_request branch = make_request(5, 0, 0, 0, {{2, 1.5e-12}, {4, 12}}, design);
        // The flag affects value 4 alone here: value 2 is still a capacitance, so it is rounded
        // and tuned as usual.
        branch.flag = 1;
        EXPECT_TRUE(same_schematic(
            expected_schematic().element("SLC.SL1", "SLC", 0, 0, 270).tuned("C", rounded(1.5e-12)).text("L", "L12"),
            run_element(branch)));
    }
}

// The model is chosen from the rounded values: a Q that the format rounds to 0 is absent, one of
// exactly 0 stays 0.
TEST_F(ElementFrame, AValueRoundedToZeroCountsAsAbsent) {
    param fixed = unrounded_design();
    fixed.qtype = 3;
    fixed.sigdig = 8;
    fixed.range = 1;
    const param unrounded = unrounded_design();
    // A Q of 1e-20 selects CAPQ as long as it is not rounded, since any trace of Q counts. In
    // 8-bit fixed point over a range of 1 it falls to 0 and the model becomes CAP, while 0.5
    // survives.
    const struct {
        const param* design;
        double q;
        const char* model;
    } cases[] = {{&unrounded, 1e-20, "CAPQ"}, {&fixed, 1e-20, "CAP"}, {&fixed, 0, "CAP"}, {&fixed, 0.5, "CAPQ"}};
    for (const auto& c : cases) {
        const element_run run = run_element(make_request(2, 0, 0, 1, {{2, 0.25}, {3, c.q}}, *c.design));
        EXPECT_EQ(run.document.schematics[0].elements.at(0).model, c.model) << c.q;
    }
}

TEST(ElementValues, QuantityTable) {
    // The flag alone does not decide. For kind 2 with the flag, -1000 is a code but 1e-12 is still
    // a quantity, whereas for kind 3 both 4 and -3 are reference numbers.
    const struct {
        int kind, i;
        double value;
        int flag;
        bool quantity;
    } cases[] = {
        {2, 2, 1e-12, 0, true}, {2, 2, -1000, 1, false}, {2, 2, 1e-12, 1, true}, {2, 7, 5, 0, true},
        {3, 2, 1e-9, 0, true},  {3, 2, 4, 1, false},     {3, 2, -3, 1, false},   {3, 6, 1, 0, false},
        {3, 5, 0.3, 0, true},   {4, 2, 50, 0, true},     {5, 4, 1e-9, 0, true},  {5, 4, 7, 1, false},
        {7, 2, 50, 0, true},    {7, 3, 2, 0, false},     {7, 5, 3, 0, false},    {7, 4, 2, 0, true},
        {49, 3, 1, 0, false},   {49, 8, 1, 0, false},    {49, 2, 50, 0, true},   {49, 6, 1e3, 0, true},
        {52, 3, 1e-9, 0, true}, {33, 2, 0.3, 0, true},   {18, 2, 2, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(element_value_is_quantity(c.kind, c.i, c.value, static_cast<std::uint8_t>(c.flag)), c.quantity)
            << "kind " << c.kind << " value " << c.i;
}

}  // namespace
}  // namespace calvera::host

namespace calvera::host {
namespace {

// Positions, distances and spans far out of any schematic are held in range: no overflow on the
// way to the host.
TEST(ElementFrameLimits, ExtremeInputsStayInRange) {
    const param design = testing::unrounded_design();
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    const std::int32_t least = std::numeric_limits<std::int32_t>::min();
    // Neither value can be converted to a 32-bit integer; C++ leaves that undefined. NaN needs its
    // own case because every ordered comparison with it is false, so a simple range check can let
    // it through.
    const double huge = 1e300, nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<element_request> requests;
    // Both ends matter because the grid move goes away from zero: 2147483647 would move to
    // 2147483700, which no longer fits in 32 bits.
    for (const std::int32_t at : {most, least}) {
        element_request cap = testing::make_request(
            2, at, at, 1, {{1, 1e9}, {2, 1e-12}, {3, 40}, {7, 2}, {8, 3000}, {12, huge}, {13, -huge}, {14, 1e-10}},
            design);
        cap.mirror = at;
        requests.push_back(cap);
        // push_back has copied the first capacitor, so the same object can be changed and queued
        // again, now turned by code 0 and with a NaN distance.
        cap.code = 0;
        cap.value(13) = nan;
        requests.push_back(cap);
        element_request branch = testing::make_request(
            5, at, at, 1, {{1, 1e9}, {2, 1e-12}, {4, 1e-9}, {6, 100}, {9, 1}, {10, 5}, {15, 1e-13}}, design);
        requests.push_back(branch);
        element_request ind = testing::make_request(3, at, at, 0, {{2, 1e-9}, {6, 1}}, design);
        ind.mirror = at;
        requests.push_back(ind);
    }
    const testing::element_run run = testing::run_elements(requests);
    for (const recorded_element& e : run.document.schematics[0].elements) {
        // The coordinate is widened before std::abs because the least 32-bit value has no positive
        // counterpart in 32 bits. The same applies to the wire ends below, whose looser bound of
        // 2000000000 is still under the 32-bit maximum of 2147483647.
        EXPECT_LE(std::abs(static_cast<long long>(e.x)), 1100000000LL) << e.name;
        EXPECT_LE(std::abs(static_cast<long long>(e.y)), 1100000000LL) << e.name;
    }
    for (const recorded_wire& x : run.document.schematics[0].wires) {
        EXPECT_LE(std::abs(static_cast<long long>(x.y1)), 2000000000LL);
        EXPECT_LE(std::abs(static_cast<long long>(x.y2)), 2000000000LL);
    }
}

}  // namespace
}  // namespace calvera::host
