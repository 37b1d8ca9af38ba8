// The substrate kinds by medium and layered forms, the chip capacitors, the via, the
// coupled-inductor block and the radial stubs: their models, orientations and writes, with
// numbers in texts printed the same in any locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <initializer_list>
#include <string>
#include <utility>

#include "design/mode_flags.h"
#include "element_test_support.h"
#include "host/export_state.h"
#include "host/value_rounding.h"

namespace calvera::host {
namespace {

using testing::element_run;
using testing::expected_schematic;
using testing::first_model;
using testing::make_request;
using testing::run_element;
using testing::same_writes;
using testing::unrounded_design;

using value_list = std::initializer_list<std::pair<int, double>>;

// This is 1/1.43, the factor between a request's resistivity and the written Rho. A request of
// 1.43 is therefore expected as about 1, and a request of 1 as 0.6993. The SSUB case is the
// exception, since it expects the request's 1.43 unchanged.
constexpr double gold = 0.6993006993006994;

// The fixture swaps the shared permittivity table for five known values, so that the expected
// ErNom does not depend on what the table held before. Each test builds a request from numbered
// values, runs it through the element code and compares the recorded model, texts and numbers with
// a hand-written expected_schematic.
class Substrates : public testing::element_test {
protected:
    // The base class is set up first. The whole table and its count are then saved before being
    // overwritten, because both live outside the fixture and would otherwise stay changed for
    // later tests.
    void SetUp() override {
        element_test::SetUp();
        std::copy(std::begin(er_table), std::end(er_table), saved_table_);
        saved_count_ = er_table_count;
        // These entries decide the ErNom values in the cases: 9.6 gives 9.8, 2.2 gives itself, and
        // 3 gives 3.78, which is 0.78 away against 0.8 for 2.2. Changing an entry means working
        // out those expectations again.
        const double nominal[] = {1.0, 2.2, 3.78, 9.8, 12.9};
        std::copy(std::begin(nominal), std::end(nominal), er_table);
        // The count must go down together with the entries, because the slots after the fifth
        // still hold the old values.
        er_table_count = 5;
    }
    // Undoes SetUp in reverse order, with table and count restored before the base class is torn
    // down.
    void TearDown() override {
        std::copy(std::begin(saved_table_), std::end(saved_table_), er_table);
        er_table_count = saved_count_;
        element_test::TearDown();
    }
    // Values are pairs of slot number and value, and a slot left out shows up as 0 in the expected
    // writes. The request is built from design_ at the moment of the call, so a test that changes
    // design_ must do so before calling run.
    element_run run(int kind, value_list values, int number = 0, int code = 1) {
        element_request r = make_request(kind, 0, 0, code, values, design_);
        r.number = number;
        return run_element(r);
    }
    param design_ = unrounded_design();

private:
    // Sized by the table's capacity and not by the count, because SetUp copies the whole array.
    double saved_table_[er_table_capacity] = {};
    int saved_count_ = 0;
};

// The substrates the distributed exporter asks for, one per medium kind.
TEST_F(Substrates, ExporterMedia) {
    // The lengths all differ, so a height written under the wrong name cannot pass by chance.
    const double er = 9.6, h = 0.000635, t = 0.000005, rho = 1.43, tand = 0.0002, s = 0.0002, h2 = 0.002;
    // The cases share the same slots apart from slot 7, the medium, and the element kind.
    // Differences in the writes therefore come from those two alone.
    const auto request = [&](int kind, double medium) {
        return make_request(kind, 0, 0, 1,
                            {{2, er}, {3, h}, {4, t}, {5, rho}, {6, tand}, {7, medium}, {8, 1}, {10, s}, {11, h2}},
                            design_);
    };
    // The lambda returns a new expectation at each call, so the writes a case chains onto it do
    // not reach the other cases.
    const auto head = [&] { return expected_schematic().value("Er", er).value("Tand", tand).text("Name", "SUB1"); };
    // Slot 3 becomes B, H, H1 or H2 depending on the medium. For medium 3 the third height is slot
    // 3 times 0.001, here 6.35e-7, while medium 5 takes slot 10 for it and adds Gnd. Medium 6
    // writes no height here.
    const struct {
        int kind;
        double medium;
        const char* model;
        expected_schematic writes;
    } cases[] = {
        {9, 1, "SSUB", head().value("T", t).value("Rho", rho).value("B", h)},
        {10, 2, "MSUB", head().value("T", t).value("Rho", rho * gold).value("ErNom", 9.8).value("H", h).value("HB", 0.000001)},
        {9, 3, "SPSUB",
         head().value("H1", h2).value("H2", h).value("H3", h * 0.001).value("Cover", 1).value("T", t).value("Rho", rho * gold).value(
             "ErNom", 9.8)},
        {10, 4, "MPSUB",
         head().value("Gnd", 1).value("T", t).value("Rho", rho * gold).value("ErNom", 9.8).value("H1", h).value("H2", s)},
        {9, 5, "SPSUB",
         head()
             .value("H1", h2)
             .value("H2", h)
             .value("H3", s)
             .value("Cover", 1)
             .value("Gnd", 1)
             .value("T", t)
             .value("Rho", rho * gold)
             .value("ErNom", 9.8)},
        {9, 6, "SSUBL", head().value("T", t).value("Rho", rho * gold)},
    };
    for (const auto& c : cases) {
        const element_run r = run_element(request(c.kind, c.medium));
        EXPECT_EQ(first_model(r), c.model) << c.medium;
        EXPECT_TRUE(same_writes(c.writes, r)) << c.medium;
        EXPECT_TRUE(r.released);
    }
}

// Slot 9 set to 1 asks for the layered form, whose name is SUBL1 instead of SUB1. With slot 12
// also set, the medium 6 case becomes a GMSUB, which carries a pair of equal values in one text,
// such as {2.2,2.2}.
TEST_F(Substrates, LayeredAndPairForms) {
    // Some cases list H1, H2 or H twice because the element writes them twice, and the later write
    // is the one that stands. In the first case slot 3 is 0.002, so H2 starts as 0.002 and ends as
    // 0.001.
    const struct {
        const char* name;
        int kind;
        value_list values;
        const char* model;
        expected_schematic writes;
    } cases[] = {
        {"two-layer stripline: heights overwritten by halves", 9, {{2, 4}, {3, 0.002}, {6, 0.01}, {7, 1}, {9, 1}, {11, 0.001}},
         "SSUBL",
         expected_schematic()
             .value("Er1", 4)
             .value("Er2", 4)
             .value("Tand1", 0.01)
             .value("Tand2", 0.01)
             .value("H1", 0.001)
             .value("H2", 0.002)
             .text("Name", "SUBL1")
             .value("T", 0)
             .value("Rho", 0)
             .value("H1", 0.001)
             .value("H2", 0.001)},
        {"two-layer other medium: Er1 and Tand1 are 1", 9, {{2, 4}, {3, 0.002}, {6, 0.01}, {7, 4}, {9, 1}, {11, 0.001}},
         "SSUBL",
         expected_schematic()
             .value("Er1", 1)
             .value("Er2", 4)
             .value("Tand1", 1)
             .value("Tand2", 0.01)
             .value("H1", 0.001)
             .value("H2", 0.002)
             .text("Name", "SUBL1")
             .text("T", "{0,0}")
             .value("Rho", 0)
             .value("H1", 0.002)
             .value("H2", 0.001)},
        {"GMSUB unbalanced: H ends as the pair text", 10,
         {{2, 2.2}, {3, 0.001}, {4, 0.000017}, {5, 1}, {6, 0.001}, {7, 6}, {9, 1}, {11, 0.0005}, {12, 1}}, "GMSUB",
         expected_schematic()
             .text("Er", "{2.2,2.2}")
             .text("Tand", "{0.001,0.001}")
             .text("Name", "SUBL1")
             .text("N", "2")
             .text("T", "{0.017,0.017}")
             .value("Rho", gold)
             .value("ErNom", 2.2)
             .value("H", 0.0005)
             .value("HC", 0.000001)
             .value("Cover", 1)
             .value("ErC", 2.2)
             .value("TandC", 0.001)
             .value("HB", 0.000001)
             .text("H", "{0.5,1}")},
        {"suspended without layers: H is looked up, never written", 10, {{2, 3}, {3, 0.001}, {7, 4}, {10, 0.0003}}, "MPSUB",
         expected_schematic()
             .value("Er", 3)
             .value("Tand", 0)
             .text("Name", "SUB1")
             .value("Gnd", 1)
             .value("T", 0)
             .value("Rho", 0)
             .value("ErNom", 3.78)
             .value("H1", 0.001)
             .value("H2", 0.0003)},
    };
    // The pair texts are divided by this unit factor while plain values are not. A thickness of
    // 0.000017 becomes 0.017 in the text, and heights of 0.0005 and 0.001 become {0.5,1}. It has
    // to be set before the loop for the GMSUB case to match.
    host_export.orvex_unit_factors[6 - first_unit_kind] = 0.001;
    for (const auto& c : cases) {
        const element_run r = run(c.kind, c.values);
        EXPECT_EQ(first_model(r), c.model) << c.name;
        EXPECT_TRUE(same_writes(c.writes, r)) << c.name;
    }
}

TEST_F(Substrates, TextsAreTheSameInACommaLocale) {
    // Er is 2.5 because a number without a fraction would print alike in any locale. With a
    // decimal comma the pair would read {2,5,2,5}, which looks like four numbers.
    const auto pair_run = [&] { return testing::parameter_lines(run(10, {{2, 2.5}, {3, 0.001}, {7, 6}, {9, 1}, {12, 1}})); };
    // The reference text is taken before any locale is changed, and the later runs are compared
    // with it.
    const std::string c_locale = pair_run();
    EXPECT_NE(c_locale.find("{2.5,2.5}"), std::string::npos) << c_locale;
    int tried = 0;
    // Several spellings of the locale names are tried because systems install them under different
    // ones.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
        // A null result means the locale is not installed and the current one is unchanged, so
        // there is nothing to test or undo.
        if (std::setlocale(LC_ALL, name) == nullptr) continue;
        ++tried;
        EXPECT_EQ(pair_run(), c_locale) << name;
        // The locale belongs to the whole process, so it goes back to C before the next name is
        // tried. EXPECT_EQ does not leave the loop on a mismatch, so this line is still reached.
        std::setlocale(LC_ALL, "C");
    }
    // With no locale found the comparison never ran, so the test reports a skip and not a pass.
    if (tried == 0) GTEST_SKIP() << "no comma-decimal locale installed";
}

TEST_F(Substrates, ChipCapacitorsAndCoupledInductors) {
    // Slot 3 alone supplies the six widths, gap and length. Slot 4 is given as 7, yet N is
    // expected as 2, which shows that the request does not set it.
    for (const int kind : {25, 26}) {
        expected_schematic e;
        e.value("S", 0.0001);
        for (const char* n : {"W", "W1", "W2", "WP", "G", "L"}) e.value(n, 0.0004);
        e.value("N", 2);
        EXPECT_TRUE(same_writes(e, run(kind, {{2, 0.0001}, {3, 0.0004}, {4, 7}}))) << kind;
    }
    EXPECT_EQ(first_model(run(25, {})), "SICAP1");
    EXPECT_EQ(first_model(run(26, {})), "MICAP");
    // Slots 2 to 5 hold inductance and resistance of the two coils in turn, and slot 6 is the
    // coupling between them, written as K1_2.
    const element_run muc = run(34, {{2, 1e-9}, {3, 1}, {4, 2e-9}, {5, 2}, {6, 0.3}});
    EXPECT_EQ(first_model(muc), "MUC2");
    EXPECT_TRUE(same_writes(
        expected_schematic().value("L1", 1e-9).value("R1", 1).value("L2", 2e-9).value("R2", 2).value("K1_2", 0.3), muc));
}

// Slot 6 selects the model: 1 gives SVIA1P with an SSUB reference, 2 gives MVIA1P with MSUB, and 0
// or 3 gives VIA1P. At 0 the W and MSUB texts are still written, at 3 they are left out.
TEST_F(Substrates, Vias) {
    // Without a diameter in slot 4, D is the text 0.7 times a width. That width is W@1 by default,
    // W12@1 when slot 7 is 12, and W3 when the request is number 3. With slot 4 at 0.0005, D is
    // that plain value.
    const struct {
        const char* name;
        value_list values;
        int number, code;
        const char* model;
        int rotation;
        expected_schematic writes;
    } cases[] = {
        {"microstrip via, no reference", {{2, 0.001}, {3, 1e-5}, {5, 1}, {6, 2}}, 0, 1, "MVIA1P", 270,
         expected_schematic()
             .value("H", 0.001)
             .value("T", 1e-5)
             .value("RHO", gold)
             .text("D", "0.7*W@1")
             .text("W", "W@1")
             .text("MSUB", "SUB1")},
        {"stripline via with a width reference", {{2, 0.001}, {6, 1}, {7, 12}}, 0, 0, "SVIA1P", 0,
         expected_schematic()
             .value("H", 0.001)
             .value("T", 0)
             .value("RHO", 0)
             .text("D", "0.7*W12@1")
             .text("W", "W12@1")
             .text("SSUB", "SUB1")},
        {"numbered via", {{6, 2}}, 3, 2, "MVIA1P", 180,
         expected_schematic().value("H", 0).value("T", 0).value("RHO", 0).text("D", "0.7*W3").text("W", "W@1").text("MSUB", "SUB1")},
        {"general via with a diameter", {{4, 0.0005}}, 0, 2, "VIA1P", 90,
         expected_schematic().value("H", 0).value("T", 0).value("RHO", 0).value("D", 0.0005).text("W", "W@1").text("MSUB", "SUB1")},
        {"general via, selector above 2", {{6, 3}}, 0, 3, "VIA1P", 180,
         expected_schematic().value("H", 0).value("T", 0).value("RHO", 0).text("D", "0.7*W@1")},
        {"stripline via at code 2 folded by value 9", {{6, 1}, {9, 1}}, 0, 2, "SVIA1P", 0,
         expected_schematic().value("H", 0).value("T", 0).value("RHO", 0).text("D", "0.7*W@1").text("W", "W@1").text("SSUB",
                                                                                                         "SUB1")},
    };
    for (const auto& c : cases) {
        const element_run r = run(32, c.values, c.number, c.code);
        EXPECT_EQ(first_model(r), c.model) << c.name;
        // Rotation depends on the model as well as the code: at code 2 the numbered microstrip via
        // expects 180 and the general via 90.
        EXPECT_EQ(r.document.schematics.at(0).elements.at(0).rotation, c.rotation) << c.name;
        EXPECT_TRUE(same_writes(c.writes, r)) << c.name;
    }
    // Set only after the loop, because a name here adds an SNAME write that the cases above do not
    // expect. The name is written inside its own pair of quotes.
    host_export.em_via_name = "PellarinVia";
    EXPECT_TRUE(same_writes(expected_schematic()
                                .value("H", 0)
                                .value("T", 0)
                                .value("RHO", 0)
                                .text("D", "0.7*W@1")
                                .text("W", "W@1")
                                .text("MSUB", "SUB1")
                                .text("SNAME", "\"PellarinVia\""),
                            run(32, {})));
}

// Slot 5 is the stub's place and slot 8 the number of stubs in the row. Place 1 of 3 has a stub
// only after it and writes max(0.5,W2), place 3 of 3 writes max(W2,0.75), and place 1 of 1 writes
// the plain 0.75, the larger of slots 6 and 7.
TEST_F(Substrates, RadialStubs) {
    // The value -100 in both a1 and a2 does not count as equal neighbours, since the inner case
    // still writes max(W3,W1). With 5 in both, the same place writes W1 alone. The partximp column
    // picks the substrate reference: 2 expects MSUB, 1 and 4 expect SSUB.
    const struct {
        const char* name;
        int kind;
        value_list values;
        int number, a1, a2, partximp;
        expected_schematic writes;
    } cases[] = {
        {"unnumbered", 36, {{2, 0.001}, {3, 1.1}, {4, 0.004}, {10, 0.0005}}, 0, -100, -100, 2,
         expected_schematic().value("W", 0.001).value("Wg", 0.0005).value("Ro", 0.004).value("Theta", 1.1).text("MSUB", "SUB1")},
        {"lone stub", 35, {{5, 1}, {6, 0.5}, {7, 0.75}, {8, 1}}, 1, -100, -100, 1,
         expected_schematic().text("W", "0.75").text("Wg", "W1").text("Ro", "S1").text("Theta", "A1").text("SSUB", "SUB1")},
        {"first of a row", 35, {{5, 1}, {6, 0.5}, {7, 0.75}, {8, 3}}, 1, -100, -100, 2,
         expected_schematic().text("W", "max(0.5,W2)").text("Wg", "W1").text("Ro", "S1").text("Theta", "A1").text("MSUB", "SUB1")},
        {"first of a pair", 35, {{5, 1}, {6, 0.5}, {7, 0.75}, {8, 3}, {9, 1}}, 1, -100, -100, 2,
         expected_schematic().text("W", "max(0.5,W0)").text("Wg", "W1").text("Ro", "S1").text("Theta", "A1").text("MSUB", "SUB1")},
        {"last of a row", 35, {{5, 3}, {6, 0.5}, {7, 0.75}, {8, 3}}, 3, -100, -100, 4,
         expected_schematic().text("W", "max(W2,0.75)").text("Wg", "W3").text("Ro", "S3").text("Theta", "A3").text("SSUB", "SUB1")},
        {"inner", 36, {{5, 2}, {8, 4}}, 2, -100, -100, 2,
         expected_schematic().text("W", "max(W3,W1)").text("Wg", "W2").text("Ro", "S2").text("Theta", "A2").text("MSUB", "SUB1")},
        {"equal neighbours", 35, {{5, 2}, {8, 4}}, 2, 5, 5, 2,
         expected_schematic().text("W", "W1").text("Wg", "W2").text("Ro", "S2").text("Theta", "A2").text("MSUB", "SUB1")},
    };
    for (const auto& c : cases) {
        // The medium comes from the design and not from a slot, so it has to be in place before
        // the request is built.
        design_.partximp = c.partximp;
        // The request is made by hand because run has no way to set the two adjacent fields.
        element_request r = make_request(c.kind, 0, 0, 1, c.values, design_);
        r.number = c.number;
        r.adjacent1 = c.a1;
        r.adjacent2 = c.a2;
        EXPECT_TRUE(same_writes(c.writes, run_element(r))) << c.name;
    }
    // A stub pointing the other way is flipped; the other stub is turned.
    const element_run flipped = run(35, {{9, 1}}, 0, 3);
    EXPECT_EQ(flipped.document.schematics.at(0).elements.at(0).rotation, 0);
    EXPECT_EQ(flipped.document.schematics.at(0).elements.at(0).mirror, 1);
    const element_run turned = run(36, {}, 0, 3);
    EXPECT_EQ(turned.document.schematics.at(0).elements.at(0).rotation, 180);
    EXPECT_EQ(turned.document.schematics.at(0).elements.at(0).mirror, 0);
}

// The medium kind, the via selector and reference and the stub places keep their meaning in
// every digital format.
TEST_F(Substrates, CodesPassTheRoundingUnchanged) {
    // Slots carry codes and counts as plain numbers beside real values that the format may round.
    // If a code were rounded too, medium 4 or reference 12 could turn into another number and
    // select the wrong form.
    for (const testing::digital_format& f : testing::digital_formats) {
        SCOPED_TRACE(f.name);
        design_ = testing::rounding_design(f);
        EXPECT_EQ(first_model(run(10, {{2, 0.5}, {7, 4}})), "MPSUB");
        EXPECT_EQ(first_model(run(9, {{2, 0.5}, {7, 6}})), "SSUBL");
        // The substrate factor 1 keeps the microstrip's bottom height.
        EXPECT_NE(testing::parameter_lines(run(10, {{2, 0.5}, {3, 0.25}, {7, 2}, {8, 1}})).find("\"HB\""),
                  std::string::npos);
        // The text must still name width 12, so the reference has to come through exactly.
        const std::string via = testing::parameter_lines(run(32, {{6, 2}, {7, 12}}));
        EXPECT_NE(via.find("\"0.7*W12@1\""), std::string::npos) << via;
        element_request stub = make_request(35, 0, 0, 1, {{5, 12}, {6, 0.5}, {7, 0.75}, {8, 12}}, design_);
        stub.number = 12;
        // Place 12 of 12 has only place 11 before it, hence W11. The search stops at the comma
        // because the number after it is a real value that may be rounded.
        const std::string t = testing::parameter_lines(run_element(stub));
        EXPECT_NE(t.find("\"max(W11,"), std::string::npos) << t;
    }
}

}  // namespace
}  // namespace calvera::host
