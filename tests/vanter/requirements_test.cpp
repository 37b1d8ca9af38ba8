// The panel's requirement check and the copy of its rows onto the main window's controls.
#include "vanter/requirements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace calvera::vanter;

namespace {

// The key of the first row decides how its number is read. With the default key, 26.38 is the pass
// band attenuation itself; with return_loss_key it is converted first and comes to about 0.01 dB.
// The same pair, 26.38 and 25, therefore fails under one key and passes under the other.
requirement_rows general(std::string pass, std::string stop, std::string key1 = "Pass Band Attenuation") {
    return {{key1, std::move(pass)}, {"Stop Band Attenuation", std::move(stop)}};
}

// Each row gets the same key, so requirement_fault and requirement_copy_plan can tell these rows
// apart by position alone. The order is pass then stop frequency for low and high pass, and
// centre, pass width, stop width for the two band classes.
requirement_rows rows(std::initializer_list<std::string> values) {
    requirement_rows r;
    for (const std::string& v : values) r.push_back({"key", v});
    return r;
}

struct fault_case {
    const char* what;
    filter_class cls;
    requirement_rows general;
    // Two rows for low and high pass, three for band pass and band stop. A list in the wrong order
    // is still well formed, and simply tests a different rule.
    requirement_rows class_rows;
    const char* message;  // nullptr: no fault
    // Compared only when message is set; rows that expect no fault carry nullptr in both.
    const char* remedy;
};

}  // namespace

TEST(RequirementFault, TableOfMessages) {
    const auto lp = filter_class::low_pass, hp = filter_class::high_pass, bp = filter_class::band_pass,
               bs = filter_class::band_stop;
    const char* att = attenuation_remedy;
    // The remedy goes with the group of the rule that failed. Attenuations are judged before
    // frequencies: with 30 dB over 20 dB and two equal frequencies, the attenuation message is the
    // one returned.
    const char* fr = frequency_remedy;
    // Attenuations are compared by size, frequencies with their sign: -20 against 20 counts as
    // equal, while a stop frequency of -2 GHz against 1 GHz counts as less. The class sets the
    // direction. Low pass wants the stop frequency above the pass one, 2 GHz over 1 GHz, and high
    // pass the reverse; band pass wants the stop width above the pass width, 400 MHz over 200 MHz,
    // and band stop the reverse. Unreadable text such as abc counts as zero for a stop frequency,
    // but as a centre frequency it gets the positive-number message.
    const fault_case cases[] = {
        {"creation values, low pass", lp, general("3.01 dB", "40 dB"), rows({"1 GHz", "2 GHz"}), nullptr, nullptr},
        {"both attenuations empty", lp, general("", ""), rows({"1 GHz", "2 GHz"}),
         "Stob Band Attenuation is Less Zero", att},
        {"pass attenuation zero", lp, general("0", "40"), rows({"1 GHz", "2 GHz"}), "Pass Band Attenuation is Zero", att},
        {"stop below pass", lp, general("30", "20"), rows({"1 GHz", "2 GHz"}),
         "Stob Band Attenuation is Less Than Pass Band Attenuation", att},
        {"equal by size", lp, general("-20", "20"), rows({"1 GHz", "2 GHz"}),
         "Stob Band Attenuation is Equal To Pass Band Attenuation", att},
        {"attenuation hides frequency", lp, general("30", "20"), rows({"1 GHz", "1 GHz"}),
         "Stob Band Attenuation is Less Than Pass Band Attenuation", att},
        {"low pass equal", lp, general("3", "40"), rows({"1 GHz", "1 GHz"}),
         "Stob Band Frequency is Equal To Pass Band Frequency", fr},
        {"low pass stop below", lp, general("3", "40"), rows({"1 GHz", "0.5 GHz"}),
         "Stob Band Frequency is Less Than Pass Band Frequency", fr},
        {"low pass negative stop", lp, general("3", "40"), rows({"1 GHz", "-2 GHz"}),
         "Stob Band Frequency is Less Than Pass Band Frequency", fr},
        {"low pass pass zero", lp, general("3", "40"), rows({"0", "2 GHz"}), "Pass Band Frequency is Zero", fr},
        {"low pass stop unreadable", lp, general("3", "40"), rows({"1 GHz", "abc"}), "Stop Band Frequency is Zero", fr},
        {"high pass creation values", hp, general("3", "40"), rows({"1 GHz", "0.5 GHz"}), nullptr, nullptr},
        {"high pass swapped", hp, general("3", "40"), rows({"0.5 GHz", "1 GHz"}),
         "Stob Band Frequency is Greater Than Pass Band Frequency", fr},
        {"band pass creation values", bp, general("3", "40"), rows({"1 GHz", "200 MHz", "400 MHz"}), nullptr, nullptr},
        {"band pass stop narrower", bp, general("3", "40"), rows({"1 GHz", "200 MHz", "100 MHz"}),
         "Stob Band Width is Less Than Pass Band Width", fr},
        {"band pass equal widths", bp, general("3", "40"), rows({"1 GHz", "200 MHz", "200 MHz"}),
         "Stob Band Band Width is Equal To Pass Band Width", fr},
        {"band pass width zero", bp, general("3", "40"), rows({"1 GHz", "", "400 MHz"}), "Pass Band Width is Zero", fr},
        {"band stop creation values", bs, general("3", "40"), rows({"1 GHz", "200 MHz", "100 MHz"}), nullptr, nullptr},
        {"band stop stop wider", bs, general("3", "40"), rows({"1 GHz", "200 MHz", "400 MHz"}),
         "Stob Band Width is Greater Than Pass Band Width", fr},
        {"band stop stop width zero", bs, general("3", "40"), rows({"1 GHz", "200 MHz", "0"}), "Stop Band Width is Zero",
         fr},
        // What the ordered rules let through and the main window would refuse silently.
        {"negative pass frequency", lp, general("3", "40"), rows({"-1 GHz", "2 GHz"}),
         "Pass Band Frequency Must Be a Positive Number", fr},
        {"negative frequencies high pass", hp, general("3", "40"), rows({"-1 GHz", "-2 GHz"}),
         "Pass Band Frequency Must Be a Positive Number", fr},
        {"centre zero", bp, general("3", "40"), rows({"0", "200 MHz", "400 MHz"}),
         "Center Frequency Must Be a Positive Number", fr},
        {"centre Inf", bs, general("3", "40"), rows({"Inf", "200 MHz", "100 MHz"}),
         "Center Frequency Must Be a Positive Number", fr},
        {"centre unreadable", bp, general("3", "40"), rows({"abc", "200 MHz", "400 MHz"}),
         "Center Frequency Must Be a Positive Number", fr},
        {"centre negative", bp, general("3", "40"), rows({"-1 GHz", "200 MHz", "400 MHz"}),
         "Center Frequency Must Be a Positive Number", fr},
        {"negative widths band stop", bs, general("3", "40"), rows({"1 GHz", "-100 MHz", "-200 MHz"}),
         "Pass Band Width Must Be a Positive Number", fr},
        {"overflowing frequency", lp, general("3", "40"), rows({"1 GHz", "1e5000"}),
         "Stop Band Frequency Must Be a Positive Number", fr},
        // A return loss counts as the attenuation it stands for: 26.38 dB is about 0.01 dB.
        {"return loss passes", lp, general("26.38", "25", return_loss_key), rows({"1 GHz", "2 GHz"}), nullptr, nullptr},
        {"return loss read as attenuation would fail", lp, general("26.38", "25"), rows({"1 GHz", "2 GHz"}),
         "Stob Band Attenuation is Less Than Pass Band Attenuation", att},
    };
    for (const fault_case& c : cases) {
        const auto f = requirement_fault(c.general, c.class_rows, c.cls);
        if (!c.message) {
            EXPECT_FALSE(f.has_value()) << c.what << ": " << (f ? f->message : "");
        } else {
            // The next two checks dereference f, so this has to be an ASSERT. It leaves the whole
            // test function, which means the rows after a failing one are not run.
            ASSERT_TRUE(f.has_value()) << c.what;
            EXPECT_EQ(f->message, c.message) << c.what;
            EXPECT_EQ(f->remedy, c.remedy) << c.what;
        }
    }
}

// Two empty attenuations are a fault for low pass in the table above. Here the same values give
// none, so the class has to be looked at before any row is judged, and the empty class rows must
// not be indexed.
TEST(RequirementFault, NoClassChecksNothing) {
    EXPECT_FALSE(requirement_fault(general("", ""), {}, filter_class::none).has_value());
}

TEST(RequirementFault, ReturnLossEdgeOfTheRule) {
    // R = 10 dB stands for A = -10 log10(1 - 0.1) = 0.4576 dB; a stop band of 0.45 dB is less.
    auto f = requirement_fault(general("10", "0.45", return_loss_key), rows({"1 GHz", "2 GHz"}), filter_class::low_pass);
    // Without the conversion this case would fail as well, since 0.45 is also less than 10. It is
    // the passing case below that proves the return loss was converted.
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->message, "Stob Band Attenuation is Less Than Pass Band Attenuation");
    // The other side of the edge: 0.46 dB is just above 0.4576 dB, so there is no fault. Together
    // the two cases hold the converted value between 0.45 and 0.46 dB.
    EXPECT_FALSE(requirement_fault(general("10", "0.46", return_loss_key), rows({"1 GHz", "2 GHz"}),
                                   filter_class::low_pass)
                     .has_value());
}

namespace {

// Returns the first write to the control, or nullptr when the plan leaves that control alone. The
// pointer leads into the plan that was passed in, so the plan has to outlive it. A control may be
// written more than once, as Ripple is for types 3 and 6; use count where that matters.
const control_write* find(const write_plan& p, const std::string& control) {
    for (const control_write& w : p)
        if (w.control == control) return &w;
    return nullptr;
}
int count(const write_plan& p, const std::string& control) {
    return static_cast<int>(std::count_if(p.begin(), p.end(), [&](const control_write& w) { return w.control == control; }));
}

// The order of the rows matters to the tests below: the third value goes to the resistors, the
// fourth to Lqdef and the fifth to Cqdef. Only the pass band value varies, because it decides
// between StandardCut and CutOffAtten.
requirement_rows lumped_general(std::string pass = "3.01 dB") {
    return {{"Pass Band Attenuation", std::move(pass)},
            {"Stop Band Attenuation", "40 dB"},
            {"Impedance", "50 Ohms"},
            {"Inductor Q", "Inf"},
            {"Capacitor Q", "200"}};
}

// The fields not set here keep their defaults, among them reads_hertz, reads_centre and
// lumped_topology. Many tests rely on those defaults producing no frequency choice in front of the
// plan, so that F1 is its first write.
copy_inputs hertz_inputs(int itype, filter_class cls, implementation impl) {
    copy_inputs in;
    in.itype = itype;
    in.cls = cls;
    in.impl = impl;
    return in;
}

}  // namespace

TEST(RequirementCopy, SpecificationRowsInOrder) {
    const auto p = requirement_copy_plan(lumped_general(), rows({"1 GHz", "2 GHz"}),
                                         hertz_inputs(2, filter_class::low_pass, implementation::lumped));
    // The checks below index the plan directly, and a shorter one would be read past its end.
    // ASSERT stops the test before that.
    ASSERT_GE(p.size(), 5u);
    // The class rows are written before the general ones, although they are the second argument.
    EXPECT_EQ(p[0], write_text("F1", "1 GHz"));
    EXPECT_EQ(p[1], write_text("F2", "2 GHz"));
    EXPECT_EQ(p[2], write_text("Ripple", "3.01 dB"));
    EXPECT_EQ(p[3], write_text("F3", "40 dB"));
    EXPECT_EQ(p[4], write_check("StandardCut", true));
    EXPECT_EQ(find(p, "CutOffAtten"), nullptr);  // 3.01 dB is the standard attenuation
}

TEST(RequirementCopy, StandardCutTable) {
    // Types 2 and 4 accept a value near 3.01 dB, judged by size: -3.01 and 3.011 count as
    // standard, 3.0111 and 3 do not. Types 3 and 6 are standard here with 0.1 and 12, far from
    // 3.01. Types 0, 1 and 5 are not, even with 3.01.
    struct c {
        int itype;
        const char* pass;
        bool standard;
    } cases[] = {{2, "3.01 dB", true}, {2, "3.011", true}, {2, "3.0111", false}, {2, "3 dB", false},
                 {4, "-3.01", true},   {1, "3.01 dB", false}, {3, "0.1", true},   {6, "12", true},
                 {5, "3.01", false},   {0, "3.01", false}};
    for (const auto& k : cases) {
        EXPECT_EQ(standard_cut(k.itype, k.pass), k.standard) << k.itype << ' ' << k.pass;
        const auto p = requirement_copy_plan(lumped_general(k.pass), rows({"1 GHz", "2 GHz"}),
                                             hertz_inputs(k.itype, filter_class::low_pass, implementation::lumped));
        // CutOffAtten is written exactly when the cut is not standard. This ties the plan to
        // standard_cut, so the two cannot drift apart for any row of the table.
        EXPECT_EQ(find(p, "CutOffAtten") != nullptr, !k.standard) << k.itype << ' ' << k.pass;
        // Chebyshev I and Elliptic copy the ripple again after the standard box.
        EXPECT_EQ(count(p, "Ripple"), k.itype == 3 || k.itype == 6 ? 2 : 1) << k.itype;
    }
    const auto bessel = requirement_copy_plan(lumped_general("3.01 dB"), rows({"1 GHz", "2 GHz"}),
                                              hertz_inputs(1, filter_class::low_pass, implementation::lumped));
    // The cell text is copied as typed, unit included, not as a parsed number.
    EXPECT_EQ(*find(bessel, "CutOffAtten"), write_text("CutOffAtten", "3.01 dB"));
}

// One impedance row feeds both GenResistor and LoadResistor. The two singly terminated topologies
// replace one side with a fixed text: "0" for the source when terminated at the load, "Inf" for
// the load when terminated at the source. Other names, and an empty one, put 50 Ohms on both
// sides.
TEST(RequirementCopy, Terminations) {
    struct c {
        const char* topology;
        const char* source;
        const char* load;
    } cases[] = {{"Singly Terminated at Load", "0", "50 Ohms"},
                 {"Singly Terminated at Source", "50 Ohms", "Inf"},
                 {"Minimum Inductors", "50 Ohms", "50 Ohms"},
                 {"", "50 Ohms", "50 Ohms"}};
    for (const auto& k : cases) {
        auto in = hertz_inputs(2, filter_class::low_pass, implementation::lumped);
        in.lumped_topology = k.topology;
        const auto p = requirement_copy_plan(lumped_general(), rows({"1 GHz", "2 GHz"}), in);
        EXPECT_EQ(find(p, "GenResistor")->text, k.source) << k.topology;
        EXPECT_EQ(find(p, "LoadResistor")->text, k.load) << k.topology;
        EXPECT_EQ(find(p, "Lqdef")->text, "Inf");
        EXPECT_EQ(find(p, "Cqdef")->text, "200");
    }
    // A four-row editor copies the impedance and leaves the losses alone.
    auto four = lumped_general();
    // This drops the Capacitor Q row, yet Inductor Q is still there as the fourth. That Lqdef gets
    // no write either shows that the two losses are copied as a pair, once all five rows are
    // present.
    four.pop_back();
    const auto p = requirement_copy_plan(four, rows({"1 GHz", "2 GHz"}),
                                         hertz_inputs(2, filter_class::low_pass, implementation::lumped));
    EXPECT_NE(find(p, "GenResistor"), nullptr);
    EXPECT_EQ(find(p, "Lqdef"), nullptr);
    EXPECT_EQ(find(p, "Cqdef"), nullptr);
}

TEST(RequirementCopy, ImplementationRows) {
    // The keys are placeholders, so the values must be placed by position. The first two rows are
    // the attenuations, and the implementation's own rows start at index 2.
    const requirement_rows active = {{"a", "3 dB"}, {"b", "40 dB"},  {"c", "2"},    {"d", "10K Ohms"},
                                     {"e", "Inf"},  {"f", "1 MHz"},  {"g", "0 pF"}, {"h", "Inf"}};
    const auto pa = requirement_copy_plan(active, rows({"1 GHz", "2 GHz"}),
                                          hertz_inputs(2, filter_class::low_pass, implementation::active));
    const char* targets[] = {"Again", "Arcon", "Ogain", "Obw", "Crshunt", "Cqadef"};
    // The offset of 2 skips the attenuations: Again takes active[2], "2", and Cqadef takes
    // active[7], "Inf".
    for (int i = 0; i < 6; ++i) EXPECT_EQ(find(pa, targets[i])->text, active[static_cast<std::size_t>(i) + 2].value);
    EXPECT_EQ(pa.back(), write_item("OpAmpSelect", 1));
    // "Inf" gain reads as zero and means an ideal op amp; "0 pF" an ideal resistor.
    const auto ideal = ideal_part_plan(0, 5, 0, 1e6);
    // The zeros in first and third place tick Rideal and Oideal. The non-zero 5 clears Cideal with
    // a write of its own instead of leaving the box as it was. Comparing whole plans fixes the
    // order of the three writes too.
    EXPECT_EQ(ideal, (write_plan{write_check("Rideal", true), write_check("Cideal", false), write_check("Oideal", true)}));

    // The third row supplies both end resistances, ETRg and ETRl. The fourth, "1 mm", is present
    // but is not copied to WidMin on its own.
    const requirement_rows line = {{"a", "3"}, {"b", "40"}, {"c", "75 Ohms"}, {"d", "1 mm"}};
    const auto pl = requirement_copy_plan(line, rows({"1 GHz", "2 GHz"}),
                                          hertz_inputs(2, filter_class::low_pass, implementation::distributed));
    EXPECT_EQ(find(pl, "ETRg")->text, "75 Ohms");
    EXPECT_EQ(find(pl, "ETRl")->text, "75 Ohms");
    EXPECT_EQ(find(pl, "WidMin"), nullptr);  // seven rows are needed for the geometry

    // The same three rows serve two implementations: the third value goes to Frequency for digital
    // and to Sgain for switched_cap. The text is passed on without a look at its unit, which is
    // why "20 GHz" arrives in Sgain unchanged.
    const requirement_rows digital = {{"a", "3"}, {"b", "40"}, {"c", "20 GHz"}};
    const auto pd = requirement_copy_plan(digital, rows({"1 GHz", "2 GHz"}),
                                          hertz_inputs(2, filter_class::low_pass, implementation::digital));
    EXPECT_EQ(find(pd, "Frequency")->text, "20 GHz");
    const auto ps = requirement_copy_plan(digital, rows({"1 GHz", "2 GHz"}),
                                          hertz_inputs(2, filter_class::low_pass, implementation::switched_cap));
    EXPECT_EQ(find(ps, "Sgain")->text, "20 GHz");
    EXPECT_EQ(find(ps, "Sccon"), nullptr);
}

TEST(RequirementCopy, FrequencyChoicesComeFirstOnlyWhenTheyDiffer) {
    copy_inputs in = hertz_inputs(2, filter_class::band_pass, implementation::lumped);
    in.reads_hertz = false;
    in.reads_centre = false;
    const auto p = requirement_copy_plan(lumped_general(), rows({"1 GHz", "200 MHz", "400 MHz"}), in);
    // Each flag that is false adds one click ahead of the values, RadHz before BWcorners, which
    // moves F1 from index 0 to index 2. With both flags at their defaults, as in q below, neither
    // click is planned.
    EXPECT_EQ(p[0], (control_write{"RadHz", write_kind::item_click, "Hertz", -1}));
    EXPECT_EQ(p[1], (control_write{"BWcorners", write_kind::item_click, "Center Freq", -1}));
    EXPECT_EQ(p[2], write_text("F1", "1 GHz"));
    const auto q = requirement_copy_plan(lumped_general(), rows({"1 GHz", "200 MHz", "400 MHz"}),
                                         hertz_inputs(2, filter_class::band_pass, implementation::lumped));
    EXPECT_EQ(q[0], write_text("F1", "1 GHz"));
}
