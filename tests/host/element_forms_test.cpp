// The entry forms: each argument reaches its slot of the full request, and every slot a form
// does not take gets its default.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "element_test_support.h"
#include "host/element_forms.h"

namespace calvera::host {
namespace {

// One row per form: the slots that the form is expected to fill or default, and the call that
// should do it. The pass-through, kind, position, mirror and code are the same in all rows and are
// set in the loop.
struct form_case {
    const char* name;
    int values;  // values 1 to N given; _v0 gives value 1 = 1.0
    // This is the order of the expected slots, not of the arguments. Forms with one adjacent
    // argument put it in adjacent2 and leave adjacent1 at -100.
    std::int32_t mode, adjacent1, adjacent2, number;
    int flag;
    // The calls hold references to the test's locals, so a row must not be used after the test
    // function returns.
    std::function<void(elements&, wires&)> call;
};

TEST(ElementForms, EachArgumentReachesItsSlot) {
    const param design = testing::unrounded_design();
    // All values differ from one another, from 0 and from the 1.0 of the v0 form, so a swapped,
    // dropped or shifted argument cannot pass unnoticed. The whole numbers in the calls are
    // distinct for the same reason.
    const double a[15] = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5, 13.5, 14.5, 15.5};
    // A form without a mode gets 0, without adjacents -100 for both, and without a flag 0.
    // v14_mode_adj takes no element number, so 0 is expected there. With two adjacents the first
    // argument, 22, goes to adjacent1 in v12 to v15, but in v10_mode_adj it goes to adjacent2 and
    // 23 goes to adjacent1. Keep these rows as they are when changing a form, since callers pass
    // by position.
    const form_case cases[] = {
        {"v0", 0, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v0(11, e, w, 70, 12, 13, 14, 3, design, 24); }},
        {"v1", 1, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v1(11, e, w, 70, 12, 13, 14, 3, a[0], design, 24); }},
        {"v2", 2, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v2(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], design, 24); }},
        {"v3", 3, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v3(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], design, 24); }},
        {"v3_mode", 3, -321, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v3_mode(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], design, -321, 24); }},
        {"v4", 4, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v4(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], design, 24); }},
        {"v3_mode_adj", 3, -321, -100, 22, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v3_mode_adj(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], design, -321, 22, 24); }},
        {"v4_mode_adj", 4, -321, -100, 22, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v4_mode_adj(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], design, -321, 22, 24); }},
        {"v5", 5, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v5(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], design, 24); }},
        {"v6", 6, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v6(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], design, 24); }},
        {"v6_flag", 6, 0, -100, -100, 24, 1,
         [&](elements& e, wires& w) { add_orvex_element_v6_flag(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], design, 24, 1); }},
        {"v7", 7, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v7(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], design, 24); }},
        {"v7_flag", 7, 0, -100, -100, 24, 1,
         [&](elements& e, wires& w) { add_orvex_element_v7_flag(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], design, 24, 1); }},
        {"v8", 8, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v8(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], design, 24); }},
        {"v8_mode", 8, -321, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v8_mode(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], design, -321, 24); }},
        {"v8_flag", 8, 0, -100, -100, 24, 1,
         [&](elements& e, wires& w) { add_orvex_element_v8_flag(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], design, 24, 1); }},
        {"v9", 9, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v9(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], design, 24); }},
        {"v10", 10, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v10(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], design, 24); }},
        {"v10_mode_adj", 10, -321, 23, 22, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v10_mode_adj(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], design, -321, 22, 23, 24); }},
        {"v10_mode", 10, -321, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v10_mode(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], design, -321, 24); }},
        {"v11", 11, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v11(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], design, 24); }},
        {"v12", 12, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v12(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], design, 24); }},
        {"v12_mode_adj", 12, -321, 22, 23, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v12_mode_adj(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], design, -321, 22, 23, 24); }},
        {"v12_mode_adj_flag", 12, -321, 22, 23, 24, 1,
         [&](elements& e, wires& w) { add_orvex_element_v12_mode_adj_flag(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], design, -321, 22, 23, 24, 1); }},
        {"v13", 13, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v13(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], design, 24); }},
        {"v13_mode_flag", 13, -321, -100, -100, 24, 1,
         [&](elements& e, wires& w) { add_orvex_element_v13_mode_flag(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], design, -321, 24, 1); }},
        {"v13_mode_adj_flag", 13, -321, 22, 23, 24, 1,
         [&](elements& e, wires& w) { add_orvex_element_v13_mode_adj_flag(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], design, -321, 22, 23, 24, 1); }},
        {"v14", 14, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v14(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], design, 24); }},
        {"v14_mode_adj", 14, -321, -100, 22, 0, 0,
         [&](elements& e, wires& w) { add_orvex_element_v14_mode_adj(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], design, -321, 22); }},
        {"v14_mode_flag", 14, -321, -100, -100, 24, 1,
         [&](elements& e, wires& w) { add_orvex_element_v14_mode_flag(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], design, -321, 24, 1); }},
        {"v14_mode_adj_flag", 14, -321, 22, 23, 24, 1,
         [&](elements& e, wires& w) { add_orvex_element_v14_mode_adj_flag(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], design, -321, 22, 23, 24, 1); }},
        {"v15", 15, 0, -100, -100, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v15(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], design, 24); }},
        {"v15_mode_adj", 15, -321, 22, 23, 24, 0,
         [&](elements& e, wires& w) { add_orvex_element_v15_mode_adj(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], design, -321, 22, 23, 24); }},
        {"v15_mode_flag", 15, -321, -100, -100, 24, 1,
         [&](elements& e, wires& w) { add_orvex_element_v15_mode_flag(11, e, w, 70, 12, 13, 14, 3, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], design, -321, 24, 1); }},
    };
    recording_host host;
    const ref<schematic> s = host.application()->open_project()->schematics()->add("F");
    const ref<elements> e = s->elements();
    const ref<wires> w = s->wires();
    // Opening the project and adding the schematic reach the host too. Clearing the list here
    // makes the final check count just the calls of the forms.
    host.clear_calls();
    for (const form_case& c : cases) {
        // A new capture for each form means that the list holds this form's request alone; one
        // capture outside the loop would make the size check fail from the second row on.
        element_request_capture capture;
        c.call(*e, *w);
        // The assertion has to end the test if nothing was captured, because index 0 is read next.
        ASSERT_EQ(capture.requests().size(), 1u) << c.name;
        const element_request& r = capture.requests()[0];
        // What is not set below keeps the request's own default, so the comparison also shows that
        // a form leaves the slots it does not take alone.
        element_request expected;
        expected.pass_through = 11;
        expected.kind = 70;
        expected.x = 12;
        expected.y = 13;
        expected.mirror = 14;
        expected.code = 3;
        // For v3 this sets 1.5, 2.5 and 3.5 and leaves the other twelve slots at their default.
        for (int i = 0; i < c.values; ++i) expected.values[static_cast<std::size_t>(i)] = a[i];
        // v0 is the one form without values, yet its first slot is expected to be 1.0 and not the
        // default.
        if (c.values == 0) expected.values[0] = 1.0;
        // The request holds the address of the design, so the design has to outlive the requests
        // that refer to it.
        expected.design = &design;
        expected.mode = c.mode;
        expected.adjacent1 = c.adjacent1;
        expected.adjacent2 = c.adjacent2;
        expected.number = c.number;
        expected.flag = static_cast<std::uint8_t>(c.flag);
        // The whole request is compared at once, so a field added to it later is covered as long
        // as its equality includes that field.
        EXPECT_EQ(r, expected) << c.name;
    }
    // This kind passes through all the forms without drawing, so the loop tests the handing on of
    // arguments apart from any layout.
    EXPECT_TRUE(host.calls().empty()) << "kind 70 asks nothing of the host";
}

// The forms hand on kind, code and flag as bytes, and what the frame answers.
TEST(ElementForms, PassKindCodeAndFlagAsBytesAndGiveTheFramesResult) {
    const param design = testing::unrounded_design();
    recording_host host;
    const ref<schematic> s = host.application()->open_project()->schematics()->add("F");
    const ref<elements> e = s->elements();
    const ref<wires> w = s->wires();
    // One capture spans both calls here, so the requests are told apart by their order: index 0 is
    // the v2 call and index 1 the v6_flag call.
    element_request_capture capture;
    // 260 keeps its low byte 4 and 513 keeps 1, so the frame sees a resistor of kind 4 lying
    // horizontal. Value 1 is 0 and value 2, the resistance, is 50.
    EXPECT_TRUE(add_orvex_element_v2(0, *e, *w, 4 + 256, 0, 0, 0, 1 + 512, 0, 50, design, 0));
    // The frame answers false for kind 56, and the form must return that instead of a fixed true.
    // The flag 257 keeps its low byte 1.
    EXPECT_FALSE(add_orvex_element_v6_flag(0, *e, *w, 56, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, design, 0, 1 + 256));
    ASSERT_EQ(capture.requests().size(), 2u);
    EXPECT_EQ(capture.requests()[0].kind, 4);
    EXPECT_EQ(capture.requests()[0].code, 1);
    EXPECT_EQ(capture.requests()[1].flag, 1);
    // Two calls but one element: the refused kind has drawn nothing.
    ASSERT_EQ(host.document().schematics[0].elements.size(), 1u);
    // A resistor in the document shows that the frame acted on the shortened kind, not just that
    // the request recorded it.
    EXPECT_EQ(host.document().schematics[0].elements[0].model, "RES");
}

}  // namespace
}  // namespace calvera::host
