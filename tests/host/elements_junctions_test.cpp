// The junction and discontinuity kinds: model choice with the EM-model switch on and off, the
// arm, step, bend, open-end, gap and taper texts, placement, and the codes among their values
// passing the design's rounding unchanged.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "element_test_support.h"
#include "host/export_state.h"
#include "host/value_rounding.h"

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

// The fixture holds the design and one way to run a kind. Tests that need a changed recording host
// call run_element themselves and then have to set the EM switch on their own.
class Junctions : public testing::element_test {
protected:
    // The switch is assigned on each call, with false as default, so a value put into
    // host_export.use_em_components beforehand has no effect here. The argument code is the
    // placement code, which also decides whether a cross is rotated.
    element_run run(int kind, value_list values, int code = 1, bool em = false) {
        host_export.use_em_components = em;
        return run_element(make_request(kind, 0, 0, code, values, design_));
    }
    param design_ = unrounded_design();
};

// Value 4 matters for the steps alone. In kind 13 a fractional part selects the offset model
// whatever the sign, so 1 gives SSTEP2$ but 1.5 and -1.2 give SSTEPO$. In kind 14 a code of 1
// already selects MSTEPX$ with the EM switch off.
TEST_F(Junctions, ModelByKindAndEmSwitch) {
    const struct {
        int kind;
        double v4;
        const char* off;
        const char* on;
    } cases[] = {
        {11, 0, "STEE$", "STEE$"},         {12, 0, "MTEE$", "MTEEX$"},        {41, 0, "SSTEEX$", "SSTEEX$"},
        {42, 0, "MSTEEX$", "MSTEEX$"},     {15, 0, "SCROS$", "SCROS$"},       {16, 0, "MCROSS$", "MCROSSX$"},
        {43, 0, "SSCROSSX$", "SSCROSSX$"}, {44, 0, "MSCROSX$", "MSCROSX$"},   {13, 1, "SSTEP2$", "SSTEP2$"},
        {13, 1.5, "SSTEPO$", "SSTEPO$"},   {13, -1.2, "SSTEPO$", "SSTEPO$"},  {14, 0, "MSTEP$", "MSTEPX$"},
        {14, 1, "MSTEPX$", "MSTEPX$"},     {39, 0, "SSSTEPX$", "SSSTEPX$"},   {40, 0, "MSSTEPX$", "MSSTEPX$"},
        {23, 0, "SGAP$", "SGAPX$"},        {24, 0, "MGAP2$", "MGAPX$"},       {58, 0, "SSGAP2$", "SSGAPX$"},
        {59, 0, "MSGAP2$", "MSGAPX$"},     {27, 0, "MOPEN$", "MOPENX$"},      {45, 0, "MSOPENX$", "MSOPENX$"},
        {46, 0, "SSOPENX$", "SSOPENX$"},   {28, 0, "SCURVE$", "SCURVE$"},     {29, 0, "MBEND90X$", "MBEND90X$"},
        {47, 0, "SSBND90X$", "SSBND90X$"}, {48, 0, "MSBND90X$", "MSBND90X$"}, {30, 0, "MTAPER$", "MTAPER$"},
        {31, 0, "STAPER$", "STAPER$"},
    };
    // Both switch positions are run for each row, so a kind without a separate EM model must
    // repeat its name in the second column.
    for (const auto& c : cases) {
        EXPECT_EQ(first_model(run(c.kind, {{4, c.v4}}, 1, false)), c.off) << c.kind << " " << c.v4;
        EXPECT_EQ(first_model(run(c.kind, {{4, c.v4}}, 1, true)), c.on) << c.kind << " " << c.v4;
        EXPECT_TRUE(run(c.kind, {{4, c.v4}}).result);
    }
}

TEST_F(Junctions, TeeAndCrossArms) {
    // Values 2 to 5 are arms 1 to 4, and a negative one names a variable: -3 gives W3. Code 0
    // rotates a cross, which moves arm 1 to W4 and the others down by one, variable numbers
    // included: -600 becomes W599, and -1 wraps round to W4. Value 7 = 1 makes side arms refer to
    // W2 of the neighbour. The EM cross at code 1 writes the wider of arms 1 and 3 to W1, as a
    // number if both are numbers and otherwise as a max() text.
    const struct {
        const char* name;
        int kind, code;
        bool em;
        // The braces of a row initialise this list in place, which keeps its backing array alive
        // as long as cases. A value_list copied from a temporary would not extend that lifetime.
        value_list values;
        expected_schematic writes;
    } cases[] = {
        {"tee with variable numbers", 12, 1, false, {{2, -1}, {3, -2}, {4, -3}, {5, -4}},
         expected_schematic().text("W1", "W1").text("W2", "W2").text("W3", "W3").text("W4", "W4").text("MSUB", "SUB1")},
        {"cross with variable numbers", 16, 1, false, {{2, -1}, {3, -2}, {4, -3}, {5, -4}},
         expected_schematic().text("W1", "W1").text("W2", "W2").text("W3", "W3").text("W4", "W4").text("MSUB", "SUB1")},
        {"tee width variable Wid", 11, 1, false, {{2, -600}},
         expected_schematic().text("W1", "Wid").text("SSUB", "SUB1")},
        {"cross -600 names W600", 15, 1, false, {{2, -600}},
         expected_schematic().text("W1", "W600").text("SSUB", "SUB1")},
        {"rotated cross -600 names W599 on W4", 15, 0, false, {{2, -600}},
         expected_schematic().text("W4", "W599").text("SSUB", "SUB1")},
        {"rotated cross -1 names W4", 15, 0, false, {{2, -1}},
         expected_schematic().text("W4", "W4").text("SSUB", "SUB1")},
        {"tee numbers and W2 reference", 12, 1, false, {{2, 0.001}, {3, 0.002}, {7, 1}},
         expected_schematic().value("W1", 0.001).text("W3", "W2@3").value("W2", 0.002).text("MSUB", "SUB1")},
        {"EM cross: the wider of a number and arm 3's reference", 16, 1, true, {{2, 0.0002}},
         expected_schematic().text("W1", "max(0.2,W@3)").text("MSUB", "SUB1")},
        {"EM cross: two numbers give the larger", 16, 1, true, {{2, 0.0002}, {4, 0.0003}},
         expected_schematic().value("W1", 0.0003).value("W3", 0.0003).text("MSUB", "SUB1")},
        {"EM cross rotated: arm 1's number", 16, 0, true, {{2, 0.0002}, {4, 0.0003}},
         expected_schematic().value("W4", 0.0002).value("W2", 0.0003).text("MSUB", "SUB1")},
        {"EM cross: variables", 16, 1, true, {{2, -2}, {4, -5}},
         expected_schematic().text("W1", "max(W2,W5)").text("W3", "W5").text("MSUB", "SUB1")},
        {"EM cross: arm 1 absent", 16, 1, true, {{4, 0.0005}},
         expected_schematic().text("W1", "max(W@1,0.5)").value("W3", 0.0005).text("MSUB", "SUB1")},
        {"EM cross rotated, arm 1 absent", 16, 0, true, {}, expected_schematic().text("W4", "W@4").text("MSUB", "SUB1")},
        {"cross W2 references, arm 2 a number", 15, 1, false, {{2, 0.001}, {3, 0.0005}, {7, 1}},
         expected_schematic()
             .value("W1", 0.001)
             .text("W2", "W2@2")
             .text("W4", "W2@4")
             .value("W2", 0.0005)
             .text("W4", "W2@4")
             .text("SSUB", "SUB1")},
        {"rotated cross W2 references", 15, 0, false, {{7, 1}},
         expected_schematic()
             .text("W1", "W2@1")
             .text("W3", "W2@3")
             .text("W1", "W2@1")
             .text("W3", "W2@3")
             .text("SSUB", "SUB1")},
    };
    // Affects just the numbers inside texts: 0.0002 m appears as 0.2 in "max(0.2,W@3)", while a
    // width sent as a plain number stays 0.0002.
    host_export.orvex_unit_factors[6 - first_unit_kind] = 0.001;
    for (const auto& c : cases) EXPECT_TRUE(same_writes(c.writes, run(c.kind, c.values, c.code, c.em))) << c.name;
}

TEST_F(Junctions, StepOffsetsAndWidthReferences) {
    // A whole code writes the offset "0", a fractional one writes half the difference of the
    // widths, and code 0 writes no offset at all. The sign of a fractional code sets the sign of
    // the text: 1.5 gives "-abs(...)" and -1.5 gives "abs(...)". Codes of magnitude 2 and above
    // also replace the plain widths with references, which is why W1 and W2 appear twice in those
    // rows.
    const struct {
        int kind;
        double code;
        // Taken as set above one half: 1 adds the W2 reference and exactly 0.5 does not.
        double w2_flag;
        expected_schematic writes;
    } cases[] = {
        {14, 1, 0, expected_schematic().value("W1", 1e-3).value("W2", 2e-3).text("Offset", "0").text("MSUB", "SUB1")},
        {14, 1.5, 0,
         expected_schematic().value("W1", 1e-3).value("W2", 2e-3).text("Offset", "-abs(W@2-W@1)/2.0").text("MSUB", "SUB1")},
        {13, -1.5, 0,
         expected_schematic().value("W1", 1e-3).value("W2", 2e-3).text("Offset", "abs(W@2-W@1)/2.000001").text("SSUB",
                                                                                                             "SUB1")},
        {39, 2, 0,
         expected_schematic().value("W1", 1e-3).value("W2", 2e-3).text("Offset", "0").text("W1", "W@1").text("W2", "W@2").text(
             "SPSUB", "SUB1")},
        {40, -2, 0,
         expected_schematic().value("W1", 1e-3).value("W2", 2e-3).text("Offset", "0").text("W1", "W2@1").text("W2", "W1@2").text(
             "MPSUB", "SUB1")},
        {14, -2.5, 0,
         expected_schematic()
             .value("W1", 1e-3)
             .value("W2", 2e-3)
             .text("Offset", "abs(W1@2-W2@1)/2.0")
             .text("W1", "W2@1")
             .text("W2", "W1@2")
             .text("MSUB", "SUB1")},
        {14, 3, 0,
         expected_schematic().value("W1", 1e-3).value("W2", 2e-3).text("Offset", "0").text("W1", "W@1").text("W2", "W2@2").text(
             "MSUB", "SUB1")},
        {14, 3.5, 0,
         expected_schematic()
             .value("W1", 1e-3)
             .value("W2", 2e-3)
             .text("Offset", "-abs(W1@2-W@1)/2.0")
             .text("W1", "W@1")
             .text("W2", "W1@2")
             .text("MSUB", "SUB1")},
        {14, -4, 0,
         expected_schematic().value("W1", 1e-3).value("W2", 2e-3).text("Offset", "0").text("W1", "W@2").text("W2", "W2@1").text(
             "MSUB", "SUB1")},
        {14, 4.5, 0,
         expected_schematic()
             .value("W1", 1e-3)
             .value("W2", 2e-3)
             .text("Offset", "-abs(W2@1-W@2)/2.0")
             .text("W1", "W@2")
             .text("W2", "W2@1")
             .text("MSUB", "SUB1")},
        {14, 0, 1, expected_schematic().value("W1", 1e-3).value("W2", 2e-3).text("W2", "W2@2").text("MSUB", "SUB1")},
        {14, 0, 0.5, expected_schematic().value("W1", 1e-3).value("W2", 2e-3).text("MSUB", "SUB1")},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(same_writes(c.writes, run(c.kind, {{2, 1e-3}, {3, 2e-3}, {4, c.code}, {5, c.w2_flag}})))
            << c.kind << " " << c.code;
}

TEST_F(Junctions, BendsOpenEndsGapsAndTapers) {
    // Value 9 is the width code of bends and curves: 100 and -100 both name W0, 2.5 names W2, and
    // -5 writes no width. Open ends take the code from value 2, where 0 means the neighbour's W
    // and -10000 or lower means none. For gaps, value 2 is the spacing unless it is -101, and
    // value 3 is the width reference. A taper leaves out widths of 0 but still writes a length of
    // 0.
    const struct {
        const char* name;
        int kind;
        value_list values;
        expected_schematic writes;
    } cases[] = {
        {"bend 100 names W0", 29, {{9, 100}}, expected_schematic().text("W", "W0").value("M", 0.5).text("MSUB", "SUB1")},
        {"bend -100 names W0", 47, {{9, -100}}, expected_schematic().text("W", "W0").value("M", 0.5).text("SPSUB", "SUB1")},
        {"bend 2.5 names W2", 48, {{9, 2.5}}, expected_schematic().text("W", "W2").value("M", 0.5).text("MPSUB", "SUB1")},
        {"bend -5 names no width", 29, {{9, -5}}, expected_schematic().value("M", 0.5).text("MSUB", "SUB1")},
        {"curve Wid", 28, {{9, -600}}, expected_schematic().text("W", "Wid").text("R", "Wid/2").text("SSUB", "SUB1")},
        {"curve W3", 28, {{9, 3}}, expected_schematic().text("W", "W3").text("R", "W3/2").text("SSUB", "SUB1")},
        {"open end reference 2", 27, {{2, 2}}, expected_schematic().text("W", "W2@1").text("MSUB", "SUB1")},
        {"open end 0", 45, {}, expected_schematic().text("W", "W@1").text("MPSUB", "SUB1")},
        {"open end Wid", 46, {{2, -600}}, expected_schematic().text("W", "Wid").text("SPSUB", "SUB1")},
        {"open end without width", 27, {{2, -100000}}, expected_schematic().text("MSUB", "SUB1")},
        {"open end at -10000", 27, {{2, -10000}}, expected_schematic().text("MSUB", "SUB1")},
        {"gap SonGap", 24, {{2, -101}, {3, 12}}, expected_schematic().text("S", "SonGap").text("W", "W12@1").text("MSUB", "SUB1")},
        {"gap number 0", 23, {}, expected_schematic().value("S", 0).text("SSUB", "SUB1")},
        {"gap spacing", 58, {{2, 1e-4}, {3, 2.5}}, expected_schematic().value("S", 1e-4).text("W", "W2@1").text("SPSUB", "SUB1")},
        {"taper", 30, {{2, 1e-3}, {3, 2e-3}, {4, 5e-3}},
         expected_schematic().value("W1", 1e-3).value("W2", 2e-3).value("L", 5e-3).text("MSUB", "SUB1")},
        {"taper of no length", 31, {}, expected_schematic().value("L", 0).text("SSUB", "SUB1")},
    };
    for (const auto& c : cases) EXPECT_TRUE(same_writes(c.writes, run(c.kind, c.values))) << c.name;
}

TEST_F(Junctions, CurveWithoutAWidthParameterGetsNoRadius) {
    // Needed because this test calls run_element directly and so bypasses the assignment in run().
    host_export.use_em_components = false;
    // The catalogue makes the recording host offer SCURVE$ with R and SSUB but no W. R is offered
    // and value 9 names a width, yet R must not be written, since its text "W3/2" would refer to a
    // width the element does not have.
    const element_run r = run_element(make_request(28, 0, 0, 1, {{9, 3}}, design_), [](recording_policies& p) {
        p.use_catalogue = true;
        p.catalogue["SCURVE$"] = {"R", "SSUB"};
    });
    EXPECT_TRUE(same_writes(expected_schematic().text("SSUB", "SUB1"), r));
}

TEST_F(Junctions, Placement) {
    // Value 9 = 1 folds the placement code to 1, so code 3 no longer turns the part. Bends and
    // curves are the exception, as value 9 is their width code: they stay at 180 degrees. At code
    // 3 a tee is mirrored without rotation, whereas a cross is turned.
    const struct {
        const char* name;
        int kind, code;
        value_list values;
        int rotation, mirror;
    } cases[] = {
        {"tee at code 3 is flipped", 12, 3, {}, 0, 1},
        {"tee folded to code 1 is not", 12, 3, {{9, 1}}, 0, 0},
        {"cross at code 3 is turned", 16, 3, {}, 180, 0},
        {"cross folded", 16, 3, {{9, 1}}, 0, 0},
        {"bend keeps its code with value 9", 29, 3, {{9, 1}}, 180, 0},
        {"curve keeps its code with value 9", 28, 3, {{9, 1}}, 180, 0},
        {"gap folded", 24, 3, {{9, 1}}, 0, 0},
    };
    for (const auto& c : cases) {
        const element_run r = run(c.kind, c.values, c.code);
        const auto& e = r.document.schematics.at(0).elements.at(0);
        EXPECT_EQ(e.rotation, c.rotation) << c.name;
        EXPECT_EQ(e.mirror, c.mirror) << c.name;
    }
}

// Codes keep their meaning in every digital format; the widths beside them are rounded.
TEST_F(Junctions, CodesPassTheRoundingUnchanged) {
    for (const testing::digital_format& f : testing::digital_formats) {
        SCOPED_TRACE(f.name);
        design_ = testing::rounding_design(f);
        // Expected widths go through the same function with the same design, so the expectations
        // follow each format instead of holding fixed digits.
        const auto rounded = [&](double v) { return static_cast<double>(round_host_value(v, design_)); };
        // Three significant digits give a coarse format something to round, unlike the codes
        // beside it, which must come through whole.
        const double w = 0.123;
        // Step offset codes 1.5 to 4.5 keep their texts, and kind 13 its offset model.
        for (const double code : {1.5, 2.5, 3.5, 4.5}) {
            // Were 1.5 rounded to 2, its fraction would vanish, and with it both the offset model
            // and the abs() text.
            const element_run r = run(13, {{2, w}, {3, 2 * w}, {4, code}});
            EXPECT_EQ(first_model(r), "SSTEPO$") << code;
            const std::string t = testing::parameter_lines(r);
            // Looks for the beginning of the text alone, because the widths named inside abs()
            // differ from code to code.
            EXPECT_NE(t.find("\"Offset\" text \"-abs("), std::string::npos) << code << t;
            EXPECT_NE(t.find("\"W1\" value " + number_text(rounded(w))), std::string::npos) << code << t;
        }
        // Arm variable 12 and the W2-reference code of a cross.
        EXPECT_TRUE(same_writes(expected_schematic()
                                    .text("W1", "W12")
                                    .text("W2", "W2@2")
                                    .text("W4", "W2@4")
                                    .value("W2", rounded(w))
                                    .text("W4", "W2@4")
                                    .text("MSUB", "SUB1"),
                                run(16, {{2, -12}, {3, w}, {7, 1}})));
        // A tee's W2-reference code 1.
        EXPECT_TRUE(same_writes(expected_schematic().value("W1", rounded(w)).text("W3", "W2@3").text("MSUB", "SUB1"),
                                run(12, {{2, w}, {7, 1}})));
        // The gap code -101 and the width reference 12.
        EXPECT_TRUE(same_writes(expected_schematic().text("S", "SonGap").text("W", "W12@1").text("MSUB", "SUB1"),
                                run(24, {{2, -101}, {3, 12}})));
        // The same reference 12 next to a real spacing: the spacing is rounded, the reference is
        // not. Rounded to 10, it would name W10.
        EXPECT_TRUE(same_writes(expected_schematic().value("S", rounded(w)).text("W", "W12@1").text("MSUB", "SUB1"),
                                run(24, {{2, w}, {3, 12}})));
        // The open end's width reference 12.
        EXPECT_TRUE(same_writes(expected_schematic().text("W", "W12@1").text("MSUB", "SUB1"), run(27, {{2, 12}})));
        // The step's W2-reference flag 0.7 stays above one half.
        EXPECT_TRUE(same_writes(expected_schematic().value("W1", rounded(w)).text("W2", "W2@2").text("MSUB", "SUB1"),
                                run(14, {{2, w}, {5, 0.7}})));
    }
}

// The values are chosen to reach optional branches in many kinds at once: a variable in value 2, a
// fractional step code in value 4, the W2 reference in value 7 and a width code in value 9, with a
// rotated placement and EM models on. The list holds the same kinds as the model table, so a new
// kind belongs in both.
TEST_F(Junctions, EveryHandleIsReleased) {
    for (const int kind : {11, 12, 13, 14, 15, 16, 23, 24, 27, 28, 29, 30, 31, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                           58, 59})
        EXPECT_TRUE(run(kind, {{2, -2}, {3, 0.001}, {4, 2.5}, {7, 1}, {9, 3}}, 0, true).released) << kind;
}

}  // namespace
}  // namespace calvera::host
