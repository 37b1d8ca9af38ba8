// The active schematic painter: stage widths in both modes, the frame (grid unit, margins,
// scroll bar, clipboard size), footer texts and stage labels as placed items, the hit tables of
// synthesised circuits, and the drawing on a window, a printer page and the clipboard image,
// on a recording.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <set>

#include "active/delivered_check.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "numeric/number_text.h"
#include "paint/active_painter.h"
#include "paint/formula_painter.h"
#include "paint_fixture.h"
#include "platform/printer.h"
#include "synthesised_active.h"

namespace {

// Positions in R and C index the Rpres and Cpres flags of a stage, so {8, {1, 2, 4, 7}, {3}} asks
// for a stage of kind 8 with R1, R2, R4, R7 and C3 present. No values are given here; a test that
// depends on a value sets it afterwards in the record.
struct stage_parts {
    int kind;
    std::vector<int> R;
    std::vector<int> C;
};

// A circuit of hand-placed stages 1.. (stage 0 is the input branch of a parallel form).
std::unique_ptr<Actcir> circuit_of(std::initializer_list<stage_parts> stages, bool casc = true, int nbiq = -1) {
    // The record goes on the heap because it holds the whole stage table, and the tests share the
    // one object with the layout functions, which write their hit entries into it.
    auto a = std::make_unique<Actcir>();
    int i = 1;
    for (const stage_parts& s : stages) {
        astage& st = a->stages[i];
        st.type = s.kind;
        for (int j : s.R) st.Rpres[j] = 1;
        for (int j : s.C) st.Cpres[j] = 1;
        // Wo of 0 and Wn of -1 leave a stage without frequency texts, so a test that wants a label
        // must set them itself. Only the gain stage writes its Wo line even at 0.
        st.Wo = 0;
        st.Wn = -1;
        ++i;
    }
    // The default -1 takes the number of listed stages. A parallel form passes its own count,
    // since the summing tail behind the last stage is listed but not counted: three listed stages
    // with nbiq 2 make stages 1 and 2 plus tail 3.
    a->nbiq = nbiq >= 0 ? nbiq : static_cast<int>(stages.size());
    a->casc = casc ? 1 : 0;
    // Output at the last counted stage, which in a cascade means no tap and no analysis output
    // line in the footer. Tests of the tap lower nVout afterwards.
    a->nVout = a->nbiq;
    a->param.sigdig = 4;
    // Numbering comes last because it works on the presence flags set in the loop above. A test
    // that adds or removes parts later works with the numbering made here.
    a->number_parts();
    return a;
}

// Runs the layout function for the stage's kind in placing mode, always with its start at x 120,
// base line at y 300 and a grid unit of 12 pixels. Expected positions in the tests are therefore
// written as 120 + n * 12 and 300 + n * 12. As a side effect the hit entries of the stage are
// written into the record.
int drawn_width(Actcir& a, int stage, std::vector<active_item>* out = nullptr, int* in_y = nullptr,
                int* out_y = nullptr) {
    std::vector<active_item> items;
    // A non-null item list is what selects placing; the same sheet built with nullptr only
    // measures.
    stage_sheet s(a, stage, 12, &items);
    // The two levels are filled in only by the loop biquad and switched capacitor layouts; for the
    // other kinds the caller gets 0 back.
    int w = 0, iy = 0, oy = 0;
    // This choice of layout function by kind is the test's own. A kind without a case, such as 11,
    // gives width 0 and no items, so a new stage kind needs a case here before its drawn width can
    // be tested.
    switch (a.stages[stage].type) {
        case 0:
        case 1:
        case 2:
        case 10: w = layout_loop_biquad_stage(s, 120, 300, &iy, &oy); break;
        case 12:
        case 13: w = layout_switched_cap_stage(s, 120, 300, &iy, &oy); break;
        case 3:
        case 5: w = layout_first_order_stage(s, 120, 300); break;
        case 4: w = layout_first_order_stage_b(s, 120, 300); break;
        case 6: w = layout_gain_stage(s, 120, 300); break;
        case 8: w = layout_sallen_key_stage(s, 120, 300); break;
        case 9: w = layout_mfb_stage(s, 120, 300); break;
        case 7: w = layout_gic_stage(s, 120, 300); break;
        default: break;
    }
    // The caller's list is replaced, not extended, so one vector can serve several drawings in a
    // row. Pointers that text_item returned from the earlier contents must not be used after that.
    if (out != nullptr) *out = items;
    if (in_y != nullptr) *in_y = iy;
    if (out_y != nullptr) *out_y = oy;
    return w;
}

// Finds the first text that starts with the prefix: rfind with position 0 can match only at the
// very beginning. Leading blanks count, so "Q = " does not find "    Q = ". The result points into
// the given vector and is valid only until that vector changes.
const active_item* text_item(const std::vector<active_item>& items, const std::string& prefix) {
    for (const active_item& it : items)
        if (it.part == active_part::text && it.text.rfind(prefix, 0) == 0) return &it;
    return nullptr;
}

// A plain window target: no printing, copying or scrolling unless the test sets those members. The
// button height of 30 and scroll bar height of 16 reappear in expected values, for example as 2 *
// 30 for the two button rows.
active_target screen(int w, int h) {
    active_target t;
    t.width = w;
    t.height = h;
    t.button_height = 30;
    t.scroll_height = 16;
    return t;
}

// ---- stage widths ----

TEST(ActiveStageWidths, MeasuredAndDrawnWidthsOfTheStageKinds) {
    // Measured and drawn widths are separate columns because they may differ. A kind 3 stage of a
    // parallel form without R0 measures 22 units, room for the output part included, but draws
    // only 15.
    struct row {
        const char* name;
        std::vector<stage_parts> stages;
        bool casc;
        bool lswitch;
        int stage;
        int measured;
        int drawn;
    };
    // An empty {3, {}, {}} at the end of a parallel row is the summing tail. The output part R0
    // adds 7 units in several kinds: the single node MFB stage takes 18 in a cascade and 25 in a
    // parallel form, the plain Sallen-Key 23 and 30.
    const std::vector<row> rows = {
        {"gain stage", {{6, {1, 2}, {}}}, true, false, 1, 7, 7},
        {"summing tail", {{3, {1}, {2}}, {3, {}, {}}}, false, false, 2, 2, 2},
        {"kind 4 cascade", {{4, {1, 2}, {2}}}, true, false, 1, 16, 16},
        {"kind 4 parallel with R0", {{4, {0, 1, 2}, {2}}, {3, {}, {}}}, false, false, 1, 23, 23},
        {"kind 4 parallel without R0", {{4, {1, 2}, {2}}, {3, {}, {}}}, false, false, 1, 23, 16},
        {"kind 4 switched", {{4, {1, 2}, {2}}, {3, {}, {}}}, false, true, 1, 22, 22},
        {"kind 3 cascade", {{3, {1}, {2}}}, true, false, 1, 15, 15},
        {"kind 3 parallel without output part", {{3, {1}, {2}}, {3, {}, {}}}, false, false, 1, 22, 15},
        {"kind 3 parallel with R0", {{3, {0, 1}, {2}}, {3, {}, {}}}, false, false, 1, 22, 22},
        {"kind 3 with R2 and C2", {{3, {1, 2}, {2}}}, true, false, 1, 22, 22},
        {"kind 5 all-pass", {{5, {1, 3}, {2}}}, true, false, 1, 16, 16},
        {"Sallen-Key plain", {{8, {1, 2, 3, 4, 7}, {1, 2, 3, 4, 7}}}, true, false, 1, 23, 23},
        {"Sallen-Key with position 5", {{8, {1, 2, 4, 5, 7}, {3}}}, true, false, 1, 25, 25},
        {"Sallen-Key parallel", {{8, {0, 1, 2, 4, 7}, {3}}, {3, {}, {}}}, false, false, 1, 30, 30},
        {"Sallen-Key with input section", {{8, {1, 2, 4, 7, 9}, {3, 10}}}, true, false, 1, 30, 30},
        {"Thomas parallel", {{1, {1, 4, 6, 7, 8, 9}, {4, 5}}, {3, {}, {}}}, false, false, 1, 45, 45},
        {"Thomas cascade", {{1, {1, 4, 6, 7, 8, 9}, {4, 5}}}, true, false, 1, 43, 43},
        {"Thomas with R1 and C1", {{2, {1, 4, 6, 7, 8, 9}, {1, 4, 5}}}, true, false, 1, 48, 48},
        {"Thomas with divider", {{1, {1, 4, 6, 7, 8, 9, 22, 23}, {4, 5}}, {3, {}, {}}}, false, false, 1, 53, 53},
        {"Akerberg-Mossberg without A.1", {{10, {2, 6, 8}, {5}}, {3, {}, {}}}, false, false, 1, 32, 32},
        {"GIC biquad", {{7, {1, 3, 4, 5, 6}, {2}}}, true, false, 1, 40, 40},
        {"GIC with 7 and 8", {{7, {1, 3, 4, 5, 6, 7}, {2, 8}}}, true, false, 1, 46, 46},
        {"GIC with R2 and C2", {{7, {1, 2, 3, 4, 5, 6}, {2}}}, true, false, 1, 46, 46},
        {"GIC with input section", {{7, {1, 3, 4, 5, 6, 9}, {2, 10}}}, true, false, 1, 47, 47},
        {"switched capacitor", {{12, {1, 4, 5, 7, 8, 9}, {2, 4, 5}}}, true, true, 1, 28, 28},
        {"switched capacitor with R2 and C2", {{13, {1, 2, 4, 5, 7, 8, 9}, {2, 4, 5}}}, true, true, 1, 35, 35},
        {"switched capacitor, last of a parallel form",
         {{12, {0, 1, 4, 5, 7, 8, 9}, {2, 4, 5}}, {3, {}, {}}},
         false,
         true,
         1,
         34,
         34},
        {"MFB single node cascade", {{9, {1, 3, 4}, {2, 5}}}, true, false, 1, 18, 18},
        {"MFB single node parallel", {{9, {0, 1, 3, 4}, {2, 5}}, {3, {}, {}}}, false, false, 1, 25, 25},
        {"MFB two node", {{9, {1, 3, 4, 9}, {2, 5, 10}}}, true, false, 1, 25, 25},
        {"MFB three node parallel", {{9, {0, 1, 3, 4, 9, 18}, {2, 5, 10, 20}}, {3, {}, {}}}, false, false, 1, 44, 44},
    };
    for (const row& r : rows) {
        // A new record for each row, so that no flag or hit entry of the previous row can
        // influence the widths.
        auto a = std::make_unique<Actcir>();
        int i = 1;
        for (const stage_parts& s : r.stages) {
            a->stages[i].type = s.kind;
            for (int j : s.R) a->stages[i].Rpres[j] = 1;
            for (int j : s.C) a->stages[i].Cpres[j] = 1;
            ++i;
        }
        // In a parallel form the summing tail is listed but not counted: two listed stages give
        // nbiq 1, and stage 2 is the tail. The row "summing tail" measures exactly that stage.
        a->nbiq = r.casc ? static_cast<int>(r.stages.size()) : static_cast<int>(r.stages.size()) - 1;
        a->casc = r.casc;
        a->lswitch = r.lswitch;
        a->param.sigdig = 4;
        // Both widths come from the same record and are given in grid units, not pixels, so they
        // do not depend on the unit of 12 used for drawing.
        EXPECT_EQ(measure_active_stage(*a, r.stage), r.measured) << r.name;
        EXPECT_EQ(drawn_width(*a, r.stage), r.drawn) << r.name;
    }
}

TEST(ActiveStageWidths, MeasureModePlacesNothingAndWritesNoEntry) {
    auto a = circuit_of({{8, {1, 2, 4, 7}, {3}}, {3, {1}, {2}}});
    // Every entry is first put to not_drawn; an entry written by measuring would then show up in
    // the checks below.
    clear_active_hit_entries(*a);
    EXPECT_EQ(measure_active_stage(*a, 1), 23);
    EXPECT_EQ(measure_active_stage(*a, 2), 15);
    // All element positions are looked at, not just the present ones, so a stray write to an
    // unused position is caught as well.
    for (int i : {1, 2})
        for (int j = 0; j < astage::elements; ++j) {
            EXPECT_EQ(a->stages[i].Rhit_x[j], astage::not_drawn);
            EXPECT_EQ(a->stages[i].Chit_x[j], astage::not_drawn);
        }
    EXPECT_EQ(a->stages[1].opamp[0].hit_x, astage::not_drawn);
}

TEST(ActiveStageWidths, ALeapFrogStageTakesNoRoom) {
    auto with = circuit_of({{3, {1}, {2}}, {11, {}, {}}, {3, {1}, {2}}});
    auto without = circuit_of({{3, {1}, {2}}, {3, {1}, {2}}});
    // Two kind 3 stages of 15 units each give 30; the kind 11 stage between them adds nothing.
    EXPECT_EQ(active_frame_of(*with, screen(800, 600)).T, 30);
    // The returned layouts are not read. The calls are made for the hit entries they leave in the
    // two records, where the stage behind the leap-frog stage must stand at the same x as it does
    // without it.
    const active_layout a = layout_active_circuit(*with, screen(800, 600));
    const active_layout b = layout_active_circuit(*without, screen(800, 600));
    EXPECT_EQ(with->stages[3].opamp[0].hit_x, without->stages[2].opamp[0].hit_x);
}

// ---- stage parts ----

TEST(ActiveStageParts, LoopBiquadLevelsOpAmpsAndOwnInputLine) {
    auto a = circuit_of({{1, {1, 4, 6, 7, 8, 9}, {4, 5}}});
    std::vector<active_item> items;
    // Starting from -1 makes sure the zeros expected after measuring were really written by the
    // layout function.
    int in_y = -1, out_y = -1;
    // Measure mode leaves both levels at 0.
    stage_sheet m(*a, 1, 12, nullptr);
    EXPECT_EQ(layout_loop_biquad_stage(m, 0, 20, &in_y, &out_y), 43);
    EXPECT_EQ(in_y, 0);
    EXPECT_EQ(out_y, 0);
    drawn_width(*a, 1, &items, &in_y, &out_y);
    // With the unit of 12 the input level is y 396, 8 units below the base line, and the output
    // level y 252, 4 units above it. The layout of the whole circuit needs both levels to connect
    // neighbouring stages.
    EXPECT_EQ(in_y, 300 + 8 * 12);
    EXPECT_EQ(out_y, 300 - 4 * 12);
    EXPECT_EQ(a->stages[1].opamp[0].hit_x, 120 + 5 * 12);
    EXPECT_EQ(a->stages[1].opamp[2].hit_x, 120 + 35 * 12);
    // A cascade stage draws its own input line from the stage start to element 1.
    const bool line = std::any_of(items.begin(), items.end(), [](const active_item& i) {
        return i.part == active_part::wire && i.path.size() == 2 && i.path[0] == TPoint{120, 396} &&
               i.path[1] == TPoint{120 + 3 * 12, 396};
    });
    EXPECT_TRUE(line);
    // Without A.1, A.2 stands 7 units and A.3 22 units right of the stage start.
    auto b = circuit_of({{1, {2, 6, 8}, {5}}});
    drawn_width(*b, 1);
    // An op-amp the stage does not have keeps not_drawn instead of a position, so a click can't
    // select it.
    EXPECT_EQ(b->stages[1].opamp[0].hit_x, astage::not_drawn);
    EXPECT_EQ(b->stages[1].opamp[1].hit_x, 120 + 7 * 12);
    EXPECT_EQ(b->stages[1].opamp[2].hit_x, 120 + 22 * 12);
}

TEST(ActiveLabels, LoopBiquadLabelLineIsCentredOnTheMiddleOpAmp) {
    auto a = circuit_of({{1, {1, 4, 6, 7, 8, 9}, {4, 5}}});
    a->stages[1].Wo = 1000;
    a->stages[1].Q = 3;
    // Wn above 0 puts a Wn text on the line, while Qn of 0 keeps its own text away. The line is
    // then made of three items in the order Wo, Wn, Q.
    a->stages[1].Wn = 2000;
    a->stages[1].Qn = 0;
    std::vector<active_item> items;
    drawn_width(*a, 1, &items);
    const active_item* wo = text_item(items, "Wo = ");
    const active_item* wn = text_item(items, "    Wn = ");
    const active_item* q = text_item(items, "    Q = ");
    ASSERT_NE(wo, nullptr);
    ASSERT_NE(wn, nullptr);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(text_item(items, "Qn = "), nullptr) << "Qn <= 0 drops only Qn";
    // The centre is 20 units right of the stage start, x 360.
    EXPECT_EQ(wo->x, 120 + 20 * 12);
    // Each text is a separate item, since each may have its own colour. For the line to be centred
    // as a whole, an item carries the complete line in centre_on and the part to its left in
    // after; the painter gets the position from the widths of these two.
    EXPECT_EQ(wo->centre_on, wo->text + wn->text + q->text);
    EXPECT_EQ(q->after, wo->text + wn->text);
    // The reverse case: without a Wn, a positive Qn is not written either. The pointers found
    // above end with the drawing that follows, so the texts are looked up anew.
    a->stages[1].Wn = 0;
    a->stages[1].Qn = 5;
    drawn_width(*a, 1, &items);
    EXPECT_EQ(text_item(items, "    Wn = "), nullptr);
    EXPECT_EQ(text_item(items, "Qn = "), nullptr);
}

TEST(ActiveStageParts, GicLadderTopLineTailAndBridge) {
    // A GIC ladder of three stages: two GIC stages with their top-line resistors, the first
    // bridging to the third, and a last stage holding only its top-line element.
    auto a = circuit_of({{7, {0, 1, 3, 4, 5, 11}, {2}}, {7, {0, 1, 3, 4, 5}, {2}}, {7, {0}, {}}});
    a->lfdnr = 1;
    a->Atype = 8;
    // The bridge of stage 1 spans 2 stages and so ends at stage 3.
    a->stages[1].ipas = 2;
    // A Wo that would give a label in an ordinary cascade. Without it the check at the end, that a
    // ladder has no labels, would prove nothing.
    a->stages[1].Wo = 1000;
    // The last stage has only its top-line element and takes 3 units. Stage 1 takes the 40 units
    // of a plain GIC biquad and 6 more.
    EXPECT_EQ(measure_active_stage(*a, 3), 3);
    EXPECT_EQ(measure_active_stage(*a, 1), 40 + 6);
    const active_layout L = layout_active_circuit(*a, screen(1400, 700));
    // Here the unit comes from the frame, not from drawn_width, so all distances below are
    // multiples of d.
    const int d = L.frame.d;
    const astage& s1 = a->stages[1];
    const astage& s2 = a->stages[2];
    const astage& s3 = a->stages[3];
    // The top line is 8 units above the base line (moved down 2 units by the bridge), the rows 2 below it.
    EXPECT_EQ(s1.Rhit_y[0], L.frame.y0 - 8 * d);
    EXPECT_EQ(s1.Rhit_y[1], L.frame.y0 + 2 * d);
    EXPECT_EQ(s3.Rhit_y[0], s1.Rhit_y[0]);
    // Each stage's top-line element is linked to the previous one's right end.
    auto has_wire = [&](TPoint from, TPoint to) {
        // The direction matters: the wire must start at from and end at to, and have no corner.
        // The links tested below run from a stage back to the one before it.
        return std::any_of(L.items.begin(), L.items.end(), [&](const active_item& i) {
            return i.part == active_part::wire && i.path.size() == 2 && i.path[0] == from && i.path[1] == to;
        });
    };
    // A part symbol is 5 units long and its entry is its left end, so entry + 5 * d is the right
    // end of the previous top-line element.
    EXPECT_TRUE(has_wire({s2.Rhit_x[0], s2.Rhit_y[0]}, {s1.Rhit_x[0] + 5 * d, s1.Rhit_y[0]}));
    EXPECT_TRUE(has_wire({s3.Rhit_x[0], s3.Rhit_y[0]}, {s2.Rhit_x[0] + 5 * d, s2.Rhit_y[0]}));
    // The bridge starts above stage 1 and arrives at stage 3's drop column.
    EXPECT_NE(s1.Rhit_x[11], astage::not_drawn);
    // The bridge wire has two corners, hence four points; only its two ends are fixed here. It
    // leaves the right end of R11 and arrives 6 units right of the entry of stage 3's R0.
    const bool arrives = std::any_of(L.items.begin(), L.items.end(), [&](const active_item& i) {
        return i.part == active_part::wire && i.path.size() == 4 &&
               i.path[0] == TPoint{s1.Rhit_x[11] + 5 * d, s1.Rhit_y[11]} &&
               i.path[3] == TPoint{s3.Rhit_x[0] + 6 * d, s3.Rhit_y[0]};
    });
    EXPECT_TRUE(arrives);
    // No stage labels in a ladder.
    EXPECT_EQ(text_item(L.items, "Wo = "), nullptr);
}

TEST(ActiveStageParts, SwitchedCapacitorOpAmpsRailsAndUnplacedPositions) {
    // A parallel form with a single stage and no listed tail. Positions 6 and 12 are included
    // because they need places of their own, which the end of this test checks.
    auto a = circuit_of({{12, {1, 4, 5, 6, 7, 8, 9, 12}, {2, 4, 5}}}, false, 1);
    a->lswitch = 1;
    a->stages[1].C[2] = -1e-12L;  // a non-positive input part ends on the lower rail
    std::vector<active_item> items;
    int in_y = 0, out_y = 0;
    drawn_width(*a, 1, &items, &in_y, &out_y);
    const astage& s = a->stages[1];
    // The two op-amps stand 15 units apart, which is 180 pixels.
    EXPECT_EQ(s.opamp[1].hit_x - s.opamp[0].hit_x, 15 * 12);
    EXPECT_EQ(in_y, 300 + 8 * 12);
    EXPECT_EQ(out_y, 300 + 3 * 12);
    const bool lower = std::any_of(items.begin(), items.end(), [&](const active_item& i) {
        // A vertical capacitor is 5 units long, so its lower end is 60 pixels below its entry.
        // From there the wire goes straight down to the rail at y 420, 10 units below the base
        // line.
        return i.part == active_part::wire && i.path.size() == 2 &&
               i.path[0] == TPoint{s.Chit_x[2], s.Chit_y[2] + 60} && i.path[1] == TPoint{s.Chit_x[2], 300 + 10 * 12};
    });
    EXPECT_TRUE(lower);
    // Positions 6 and 12 are drawn at entries of their own, apart from every other part.
    for (int j : {6, 12}) {
        ASSERT_NE(s.Rhit_x[j], astage::not_drawn) << j;
        for (int k = 0; k < astage::elements; ++k)
            if (k != j && s.Rpres[k] != 0) {
                // Two present resistors with the same entry would be drawn over each other and a
                // click could not tell them apart. Either coordinate may agree, but not both.
                EXPECT_FALSE(s.Rhit_x[k] == s.Rhit_x[j] && s.Rhit_y[k] == s.Rhit_y[j]) << j << " " << k;
            }
    }
}

TEST(ActiveLabels, ChangedSwitchedCapacitorBandDesignsGetNoLabel) {
    auto a = circuit_of({{12, {1, 4, 5, 7, 8, 9}, {2, 4, 5}}});
    a->lswitch = 1;
    a->stages[1].Wo = 1000;
    a->stages[1].Q = 2;
    // The label is dropped only for a changed value while these three flags are set together. The
    // test goes through both ways out of that: first the flags without a change, then the change
    // without prewarp.
    a->param.bilin = 1;
    a->param.prewarp = 1;
    a->param.bpass = 1;
    std::vector<active_item> items;
    drawn_width(*a, 1, &items);
    EXPECT_NE(text_item(items, "Wo = "), nullptr);
    // A changed Q takes the whole label away, Wo included, although Wo itself has not been
    // changed.
    a->stages[1].changed[astage::changed_Q] = 1;
    drawn_width(*a, 1, &items);
    EXPECT_EQ(text_item(items, "Wo = "), nullptr);
    EXPECT_EQ(text_item(items, "    Q = "), nullptr);
    // Without prewarp the label is back, and the changed Q is shown by its colour instead.
    a->param.prewarp = 0;
    drawn_width(*a, 1, &items);
    ASSERT_NE(text_item(items, "    Q = "), nullptr);
    EXPECT_EQ(text_item(items, "    Q = ")->colour, active_colour::changed);
}

using active_paint_test::leapfrog_chain;

TEST(ActiveStageParts, LeapFrogStagesDrawTheirExtraOpAmpsAndNoLabels) {
    // The fixture's chain has leap-frog stages 1 to 3 and an ordinary stage 4 behind them, which
    // serves as the counter-check for width and label.
    auto a = leapfrog_chain();
    EXPECT_EQ(measure_active_stage(*a, 1), 44);
    EXPECT_EQ(measure_active_stage(*a, 4), 43) << "the stage behind the chain is a plain stage";
    const active_layout L = layout_active_circuit(*a, screen(2400, 800));
    for (int i = 1; i <= 3; ++i) {
        for (int n = 0; n < 4; ++n) EXPECT_NE(a->stages[i].opamp[n].hit_x, astage::not_drawn) << i << " " << n;
        EXPECT_EQ(a->stages[i].Rhit_horiz[1], 1) << "the chain's input resistors are horizontal";
    }
    EXPECT_NE(a->stages[2].opamp[4].hit_x, astage::not_drawn) << "variant 2 has a fifth op-amp";
    EXPECT_EQ(a->stages[1].opamp[4].hit_x, astage::not_drawn);
    // Only the plain stage writes its label.
    int labels = 0;
    // Counts over the whole layout: exactly one label means that stage 4 has one and that the
    // three chain stages have none.
    for (const active_item& it : L.items)
        if (it.part == active_part::text && it.text.rfind("Wo = ", 0) == 0) ++labels;
    EXPECT_EQ(labels, 1);
    // The first chain stage takes its input through its horizontal R1 one unit below the base
    // line; the terminal sits at its left end.
    const astage& s1 = a->stages[1];
    const auto vin = std::find_if(L.items.begin(), L.items.end(),
                                  [](const active_item& i) { return i.part == active_part::terminal; });
    // The iterator is dereferenced below, so the test has to stop here if no terminal was placed.
    ASSERT_NE(vin, L.items.end());
    EXPECT_EQ(s1.Rhit_y[1], L.frame.y0 + L.frame.d);
    EXPECT_EQ(vin->y, s1.Rhit_y[1]);
    // The terminal need not meet the resistor's end to the pixel; anything nearer than one grid
    // unit is accepted.
    EXPECT_LT(std::abs(vin->x - s1.Rhit_x[1]), L.frame.d);
    // Each chain stage's output meets the next stage's input resistor.
    for (int i = 1; i <= 2; ++i) {
        const astage& next = a->stages[i + 1];
        // The wire has to lie on the row of the next stage's R1 at both ends and reach its left
        // end or go beyond it. Where it starts is left open.
        const bool joined = std::any_of(L.items.begin(), L.items.end(), [&](const active_item& it) {
            return it.part == active_part::wire && it.path.size() == 2 && it.path[1].Y == next.Rhit_y[1] &&
                   it.path[0].Y == next.Rhit_y[1] && it.path[1].X >= next.Rhit_x[1];
        });
        EXPECT_TRUE(joined) << i;
    }
}

TEST(ActiveStageParts, BandPassLeapFrogStagesJoinTheirNeighboursByRole) {
    // Three Akerberg-Mossberg stages of the band-pass form: summing into A.1 (pos 1, with R1 and
    // R11), into A.2 (pos 0, with R2 and R12), into A.1 again.
    auto a = circuit_of(
        {{10, {1, 4, 6, 7, 8, 9, 11}, {4, 5}}, {10, {2, 4, 6, 7, 8, 9, 12}, {4, 5}}, {10, {1, 4, 6, 7, 8, 9}, {4, 5}}});
    a->leapb = 1;
    a->Atype = 7;
    // pos decides which op-amp a stage sums into, and with it the input resistor: R1 for pos 1, R2
    // for pos 0. The kinds alternate along the chain, so each neighbour is reached at a different
    // op-amp.
    a->stages[1].pos = 1;
    a->stages[2].pos = 0;
    a->stages[3].pos = 1;
    const active_layout L = layout_active_circuit(*a, screen(2400, 800));
    const int d = L.frame.d;
    const astage& s1 = a->stages[1];
    const astage& s2 = a->stages[2];
    const astage& s3 = a->stages[3];
    EXPECT_EQ(s2.Rhit_horiz[2], 1);
    EXPECT_EQ(s3.Rhit_horiz[1], 1);
    EXPECT_EQ(s3.Rhit_y[1], s3.opamp[0].hit_y - 10 * d) << "after stage 1, R1 rises over the stage";
    // Unlike has_wire in the ladder test, this accepts a wire with any number of corners and
    // compares only its ends, so the route may change without failing the test.
    auto ends_at = [&](TPoint start, TPoint end) {
        return std::any_of(L.items.begin(), L.items.end(), [&](const active_item& i) {
            return i.part == active_part::wire && !i.path.empty() && i.path.front() == start && i.path.back() == end;
        });
    };
    // The output of an op-amp lies 4 units right of its entry and 2 units down, half way along its
    // input edge of 4 units.
    const TPoint a1_out1{s1.opamp[0].hit_x + 4 * d, s1.opamp[0].hit_y + 2 * d};
    const TPoint a2_out2{s2.opamp[1].hit_x + 4 * d, s2.opamp[1].hit_y + 2 * d};
    const TPoint a1_out3{s3.opamp[0].hit_x + 4 * d, s3.opamp[0].hit_y + 2 * d};
    EXPECT_TRUE(ends_at(a1_out1, {s2.Rhit_x[2], s2.Rhit_y[2]})) << "stage 2's R2 from stage 1's A.1";
    // R11 and R12 carry the signal back from the following stage, so their right ends are tied to
    // that stage's op-amp output, while R1 and R2 take the output of the stage before.
    EXPECT_TRUE(ends_at({s1.Rhit_x[11] + 5 * d, s1.Rhit_y[11]}, a2_out2)) << "stage 1's R11 to stage 2's A.2";
    EXPECT_TRUE(ends_at(a2_out2, {s3.Rhit_x[1], s3.Rhit_y[1]})) << "stage 3's R1 from stage 2's A.2";
    EXPECT_TRUE(ends_at({s2.Rhit_x[12] + 5 * d, s2.Rhit_y[12]}, a1_out3)) << "stage 2's R12 to stage 3's A.1";
}

TEST(ActiveStageParts, ASwitchThatNeverClosesIsDrawnWithTheValueZero) {
    auto a = circuit_of({{3, {1, 4}, {4}}});
    a->lswitch = 1;
    // In a switched circuit this huge value belongs to a switch that never closes. The layout must
    // not show it as a number, and passes the value 0 in the item instead.
    a->stages[1].R[4] = 1e25L;
    std::vector<active_item> items;
    drawn_width(*a, 1, &items);
    const auto it = std::find_if(items.begin(), items.end(), [](const active_item& i) {
        return i.part == active_part::resistor_at && i.index == 4;
    });
    ASSERT_NE(it, items.end());
    EXPECT_EQ(it->value, 0);
    // The item and the hit entry must agree, as the symbol is drawn from the one and clicked by
    // way of the other.
    EXPECT_EQ(it->x, a->stages[1].Rhit_x[4]);
}

TEST(ActiveStageParts, AZeroFeedbackResistorLowersTheFeedbackRowOneUnit) {
    auto a = circuit_of({{3, {1, 4}, {2}}});
    drawn_width(*a, 1);
    // The row with the default value is the reference. Only R4 is changed before the second
    // drawing, so the difference of 12 pixels, one unit, comes from the zero alone.
    const int normal = a->stages[1].Rhit_y[4];
    a->stages[1].R[4] = 0;
    drawn_width(*a, 1);
    EXPECT_EQ(a->stages[1].Rhit_y[4], normal + 12);
}

TEST(ActiveStageParts, SallenKeyWithoutR7GetsAJunctionDotAtTheOpAmp) {
    auto a = circuit_of({{8, {1, 2, 4}, {3}}});
    std::vector<active_item> items;
    drawn_width(*a, 1, &items);
    const OpAmp& A = a->stages[1].opamp[0];
    const bool dot = std::any_of(items.begin(), items.end(), [&](const active_item& i) {
        // The dot lies one unit left of the op-amp's entry and one unit above it.
        return i.part == active_part::dot && i.x == A.hit_x - 12 && i.y == A.hit_y - 12;
    });
    EXPECT_TRUE(dot);
    EXPECT_EQ(a->stages[1].Rhit_x[7], astage::not_drawn);
}

// ---- labels ----

TEST(ActiveLabels, FrequencyTextsUnitsChangeMarksAndMissingValues) {
    // This is 1000 Hz as an angular frequency, about 6283 radians per second. With lhz set the
    // label divides by 2 pi and shows 1000 with the unit Hz; without it the same Wo is shown as it
    // is, under the name Wo.
    const long double w = 2 * std::numbers::pi_v<long double> * 1000;
    {
        auto a = circuit_of({{3, {1}, {1}}});
        a->stages[1].Wo = w;
        a->param.lhz = 1;
        // A change mark on Wo affects the colour of the text, not its wording; the block after
        // this one has no mark and expects the plain colour.
        a->stages[1].changed[astage::changed_Wo] = 1;
        std::vector<active_item> items;
        drawn_width(*a, 1, &items);
        const active_item* t = text_item(items, "Fo = ");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, "Fo = " + format_value(1000.0L, 4, true, "Hz"));
        EXPECT_EQ(t->colour, active_colour::changed);
    }
    {
        auto a = circuit_of({{3, {1}, {1}}});
        a->stages[1].Wo = w;
        std::vector<active_item> items;
        drawn_width(*a, 1, &items);
        const active_item* t = text_item(items, "Wo = ");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, "Wo = " + value_to_text(w, 4));
        EXPECT_EQ(t->colour, active_colour::plain);
    }
    {
        // No label for a stage whose Wo is 0; the gain stage writes its label anyway.
        auto a = circuit_of({{3, {1}, {1}}, {6, {1, 2}, {}}});
        std::vector<active_item> items;
        drawn_width(*a, 1, &items);
        EXPECT_EQ(text_item(items, "Wo = "), nullptr);
        drawn_width(*a, 2, &items);
        EXPECT_NE(text_item(items, "Wo = "), nullptr);
    }
    {
        auto a = circuit_of({{8, {1, 2, 4, 7}, {3}}});
        a->stages[1].Wo = w;
        // Wn is still the -1 from circuit_of, so neither Wn nor Qn may appear yet.
        a->stages[1].Q = 0.5L;
        std::vector<active_item> items;
        drawn_width(*a, 1, &items);
        EXPECT_EQ(text_item(items, "Wn = "), nullptr);
        EXPECT_EQ(text_item(items, ",  Qn = "), nullptr);
        ASSERT_NE(text_item(items, "Q = "), nullptr);
        EXPECT_EQ(text_item(items, "Q = ")->text, "Q = 0.5");
        a->stages[1].Wn = 2 * w;
        a->stages[1].Qn = 3;
        // Only Qn is marked. Both texts stand on one line, and the mark must not spread to Wn
        // beside it.
        a->stages[1].changed[astage::changed_Qn] = 1;
        drawn_width(*a, 1, &items);
        const active_item* wn = text_item(items, "Wn = ");
        const active_item* qn = text_item(items, ",  Qn = ");
        ASSERT_NE(wn, nullptr);
        ASSERT_NE(qn, nullptr);
        EXPECT_EQ(qn->after, wn->text) << "Qn follows Wn on its line";
        EXPECT_EQ(qn->y, wn->y);
        EXPECT_EQ(qn->colour, active_colour::changed);
        EXPECT_EQ(wn->colour, active_colour::plain);
    }
}

TEST(ActiveLabels, MultipleFeedbackLabelRows) {
    auto a = circuit_of({{9, {1, 3, 4}, {2, 5}}});
    a->stages[1].Wo = 1000;
    a->stages[1].Q = 2;
    std::vector<active_item> items;
    drawn_width(*a, 1, &items);
    // The op-amp stands 9 units right of the stage start; Q and Wo one unit right of it.
    EXPECT_EQ(a->stages[1].opamp[0].hit_x, 120 + 9 * 12);
    const active_item* q = text_item(items, "Q = ");
    const active_item* wo = text_item(items, "Wo = ");
    ASSERT_NE(q, nullptr);
    ASSERT_NE(wo, nullptr);
    // Separate rows without R8: Q at (240, 348) and Wo one unit below it at y 360.
    EXPECT_EQ(q->x, 120 + 10 * 12);
    EXPECT_EQ(q->y, 300 + 4 * 12);
    EXPECT_EQ(wo->y, 300 + 5 * 12);
    EXPECT_EQ(text_item(items, "Wn = "), nullptr);
    // With R8 both share one row centred on the op-amp's input edge.
    a->stages[1].Rpres[8] = 1;
    drawn_width(*a, 1, &items);
    // The drawing above has replaced the items, so both pointers must be fetched again before they
    // are used.
    q = text_item(items, "Q = ");
    wo = text_item(items, "Wo = ");
    ASSERT_NE(q, nullptr);
    ASSERT_NE(wo, nullptr);
    EXPECT_EQ(q->y, wo->y);
    // The shared row is centred on x 228, where the op-amp stands, and Wo follows Q on it.
    EXPECT_EQ(q->x, 120 + 9 * 12);
    EXPECT_EQ(wo->centre_on, q->text + wo->text);
    EXPECT_EQ(wo->after, q->text);
}

TEST(ActiveLabels, AnUnstableStageSaysSoInRed) {
    auto a = circuit_of({{8, {1, 2, 4, 7}, {3}}});
    // Wo is 0 here and the stage would get no frequency label, yet the warning has to appear.
    a->stages[1].lunstab = 1;
    std::vector<active_item> items;
    drawn_width(*a, 1, &items);
    const active_item* t = text_item(items, "Unstable");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->colour, active_colour::warning);
}

// ---- frame ----

TEST(ActiveFrame, GridUnitMarginsAndScrollBar) {
    {
        // Fitted, one short stage: laid out as 25 units plus 10 of margin, centred.
        auto a = circuit_of({{3, {1}, {2}}});
        a->param.zoom = 1;
        const active_frame f = active_frame_of(*a, screen(700, 500));
        // T stays the true width of 15 units; the 25 are used only to find the unit. 700 / (25 +
        // 10) gives d = 20, and the 300 pixels of drawing centred in 700 leave a margin of 200.
        EXPECT_EQ(f.T, 15);
        EXPECT_EQ(f.d, 20);
        EXPECT_EQ(f.font_size, 13);
        EXPECT_EQ(f.x0, (700 - 20 * 15) / 2);
        EXPECT_FALSE(f.bar_visible);
    }
    {
        // Printed on a page 4,800 pixels wide: 40 units give d = 96.
        auto a = circuit_of({{8, {1, 2, 4, 5, 7}, {3}}, {3, {1}, {2}}});
        active_target t = screen(4800, 3400);
        t.print = true;
        const active_frame f = active_frame_of(*a, t);
        // 25 units for the Sallen-Key stage with position 5 and 15 for the kind 3 stage. With 10
        // units of margin the page is divided by 50, and half of the remaining 960 pixels is the
        // left margin of 480.
        EXPECT_EQ(f.T, 40);
        EXPECT_EQ(f.d, 96);
        EXPECT_EQ(f.font_size, 64);
        EXPECT_EQ(f.pen, 4);
        EXPECT_EQ(f.x0, 480);
    }
    {
        // Unfitted and narrow: the left margin is 3 units before panning; the bar pans.
        auto a = circuit_of({{8, {1, 2, 4, 5, 7}, {3}}, {3, {1}, {2}}});
        active_frame f = active_frame_of(*a, screen(300, 500));
        EXPECT_EQ(f.x0, 36);
        EXPECT_TRUE(f.bar_visible);
        // The thumb of the bar is to the bar as the window is to the whole width: the schematic of
        // 480 pixels and two margins of 36 make 552, and 300 * 500 / 552 gives 271 in whole
        // numbers.
        EXPECT_EQ(f.page_size, 300 * 500 / (2 * 36 + 480));
        active_target t = screen(300, 500);
        t.scroll_position = 100;
        f = active_frame_of(*a, t);
        // Position 100 on the bar moves the drawing by 300 * 100 / 271 = 110 pixels, so x0 becomes
        // -74 and the left part of the circuit lies outside the window.
        EXPECT_EQ(f.x0, 36 - 300 * 100 / f.page_size);
        // A copy holds the whole schematic and is never panned.
        t.copy = true;
        f = active_frame_of(*a, t);
        EXPECT_EQ(f.x0, 36);
        // The picture is 552 pixels wide although the window has only 300. In height it loses the
        // 60 pixels of the two button rows, which leaves 440.
        EXPECT_EQ(f.clip_width, 2 * 36 + 480);
        EXPECT_EQ(f.clip_height, 500 - 60);
    }
    {
        // However narrow the fitted window, the unit stays at least one pixel.
        auto a = circuit_of({{3, {1}, {2}}});
        a->param.zoom = 1;
        // 10 pixels over 35 units is 0 in whole numbers. A unit of 0 would put every part on the
        // same spot.
        EXPECT_EQ(active_frame_of(*a, screen(10, 500)).d, 1);
    }
}

TEST(ActiveFrame, TheSummaryHeaderOnWindowPageAndClipboard) {
    auto a = circuit_of({{3, {1}, {2}}});
    active_target t = screen(900, 600);
    active_layout L = layout_active_circuit(*a, t);
    EXPECT_EQ(L.summary_x, 450);
    EXPECT_EQ(L.summary_y, 2 * 30 + 2) << "below the two button rows";
    EXPECT_EQ(L.summary_font, 8);
    t.copy = true;
    L = layout_active_circuit(*a, t);
    EXPECT_EQ(L.summary_y, 20 - 30);
    // The window's base line would be 300 + 30 = 330; taking off the two button rows gives 270.
    EXPECT_EQ(L.frame.y0, 600 / 2 + 5 * 12 / 2 - 60) << "the base line moves up with the bitmap";
    t.copy = false;
    t.print = true;
    t.width = 4800;
    t.height = 3400;
    L = layout_active_circuit(*a, t);
    // On paper the position and the font grow with the page height, counted in 721 parts: 3400 *
    // 50 / 721 gives 235 and 3400 * 8 / 721 gives 37, both rounded down.
    EXPECT_EQ(L.summary_y, 3400 * 50 / 721);
    EXPECT_EQ(L.summary_font, 3400 * 8 / 721);
}

TEST(ActiveFrame, AParallelFormDrawsTheSummingStageAndItsOutput) {
    auto a = circuit_of({{3, {0, 1}, {2}}, {3, {0, 1}, {2}}, {3, {}, {}}}, false, 2);
    a->stages[0].Rpres[0] = 1;
    // Stage 3 is the summing tail, one behind nbiq. Output taken there is the normal case of a
    // parallel form, so the footer has no analysis output line.
    a->nVout = 3;
    const active_layout L = layout_active_circuit(*a, screen(900, 600));
    // Two kind 3 stages with R0 at 22 units each and the tail at 2 make 46.
    EXPECT_EQ(L.frame.T, 22 + 22 + 2);
    EXPECT_NE(a->stages[0].Rhit_x[0], astage::not_drawn) << "the summing element is placed";
    EXPECT_EQ(text_item(L.footer, "Analysis Output Stage"), nullptr);
    const int vouts = std::count_if(L.items.begin(), L.items.end(), [](const active_item& i) {
        return i.part == active_part::text && i.text == "Vout";
    });
    EXPECT_EQ(vouts, 1);
}

TEST(ActiveFrame, OutputTapAndAnalysisOutputStage) {
    auto a = circuit_of({{3, {1}, {2}}, {8, {1, 2, 4, 7}, {3}}, {8, {1, 2, 4, 7}, {3}}});
    active_layout L = layout_active_circuit(*a, screen(900, 600));
    EXPECT_EQ(text_item(L.footer, "Analysis Output Stage"), nullptr);
    // Taking the output at stage 2 of 3 moves Vout to a tap there. The output at the end must then
    // go without its text, or Vout would appear twice.
    a->nVout = 2;
    L = layout_active_circuit(*a, screen(900, 600));
    const active_item* t = text_item(L.footer, "Analysis Output Stage: ");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "Analysis Output Stage: 2");
    // The text names the time stamp as its anchor, so its left edge can be found from the width of
    // that text when it is painted.
    EXPECT_EQ(t->anchor, a->timestamp) << "left-aligned with the time stamp";
    EXPECT_EQ(std::count_if(L.items.begin(), L.items.end(),
                            [](const active_item& i) { return i.part == active_part::text && i.text == "Vout"; }),
              1)
        << "the tap carries the only Vout";
}

TEST(ActiveFrame, FooterLinesWarningAndAnnotations) {
    // a1 is the distance of the first annotation from the bottom edge of the window, and a2 that
    // of the second footer item. A second annotation raises the first by 12 pixels, and a warning
    // raises both by 15: 20 becomes 32, 35 or, with both, 47.
    struct row {
        const char* name;
        int kind;
        bool negative;
        const char* annote2;
        bool warning;
        int a1;
        int a2;
        // The last two members have defaults, so only the rows about impractical parts need to
        // give them.
        long double r2 = 10000.0L;     // R2 of the stage (1.5 ohms: impractical)
        const char* impractical = "";  // the line under the circuit
    };
    const row rows[] = {
        {"plain", 8, false, "", false, 20, 20},
        {"second annotation", 8, false, "two", false, 32, 20},
        {"negative in kind 12", 12, true, "", false, 20, 20},
        {"negative in kind 13", 13, true, "", true, 35, 35},
        {"negative in Sallen-Key with two lines", 8, true, "two", true, 47, 35},
        {"impractical resistor", 8, false, "", false, 35, 35, 1.5L, "WARNING: Impractical Parts: R1.2 = 1.5 Ohm"},
        {"impractical with two lines", 8, false, "two", false, 47, 35, 1.5L, "WARNING: Impractical Parts: R1.2 = 1.5 Ohm"},
    };
    for (const row& r : rows) {
        auto a = circuit_of({{r.kind, {1, 2, 4, 7}, {3}}});
        astage& s = a->stages[1];
        // Practical values: 10 kOhm and 10 nF, or in a switched-capacitor stage (whose values
        // are capacitances) 2 pF and 1 pF over a minimum of 1 pF.
        const bool switched = r.kind == 12 || r.kind == 13;
        s.rcon1 = switched ? 1e-12L : 10000.0L;
        for (int j : {1, 2, 4, 7}) s.R[j] = switched ? 2e-12L : 10000.0L;
        // The other parts must be practical in every row, otherwise a warning about them would
        // shift the footer and spoil the expected distances.
        s.C[3] = switched ? 1e-12L : 1e-8L;
        if (!switched) s.R[2] = r.r2;
        s.number_parts();
        // The sign is turned only after the parts have been numbered from their positive values.
        // Kind 12 accepts a negative R2 without a warning; kinds 13 and 8 do not.
        if (r.negative) s.R[2] = -s.R[2];
        std::strcpy(a->Annote1, "one");
        std::strcpy(a->Annote2, r.annote2);
        const active_layout L = layout_active_circuit(*a, screen(900, 600));
        EXPECT_EQ(L.negative, r.warning) << r.name;
        const active_item* negative = text_item(L.footer, "WARNING: Contains Negative Elements");
        EXPECT_EQ(negative != nullptr, r.warning) << r.name;
        ASSERT_NE(text_item(L.footer, "one"), nullptr);
        EXPECT_EQ(text_item(L.footer, "one")->y, 600 - r.a1) << r.name;
        // The second footer item is taken by its index, so this check relies on the order in which
        // the layout adds the footer texts.
        EXPECT_EQ(L.footer[1].y, 600 - r.a2) << r.name;
        const active_item* impractical = text_item(L.footer, "WARNING: Impractical Parts");
        if (*r.impractical == 0) {
            EXPECT_EQ(impractical, nullptr) << r.name;
        } else {
            ASSERT_NE(impractical, nullptr) << r.name;
            EXPECT_EQ(impractical->text, r.impractical);
            EXPECT_EQ(impractical->y, 600 - 20) << "the bottom line: " << r.name;
        }
    }
}

// ---- hit tables of synthesised circuits ----

using active_paint_test::synthesised;

// The part under a point: a symbol covers its entry to part_size along its orientation and
// a fifth of that either side.
struct hit {
    int stage = -1;
    int index = -1;
    bool capacitor = false;
};
// Needs a record that has been laid out, since both the entries and part_size come from there.
// With a unit of 12, a horizontal part at (100, 200) covers x from 100 to 160 and y from 188 to
// 212. All parts under the point are returned, not just the first, so that overlaps become
// visible.
std::vector<hit> parts_at(const Actcir& a, int x, int y) {
    std::vector<hit> out;
    const int u = a.part_size * 5, w = u / 5;
    // One stage beyond nbiq is included because a parallel form has its summing tail there, and
    // stage 0 because it holds the summing element.
    for (int i = 0; i <= a.nbiq + 1; ++i)
        for (int j = 0; j < astage::elements; ++j)
            for (bool cap : {false, true}) {
                const astage& s = a.stages[i];
                if (!(cap ? s.Cpres[j] : s.Rpres[j])) continue;
                const int px = cap ? s.Chit_x[j] : s.Rhit_x[j], py = cap ? s.Chit_y[j] : s.Rhit_y[j];
                const bool horizontal = (cap ? s.Chit_horiz[j] : s.Rhit_horiz[j]) == 1;
                const bool in = horizontal ? (x >= px && x <= px + u && std::abs(y - py) <= w)
                                           : (y >= py && y <= py + u && std::abs(x - px) <= w);
                if (in) out.push_back({i, j, cap});
            }
    return out;
}

TEST(ActiveHitTables, EveryDrawnPartHasItsOwnEntryInsideTheDrawing) {
    struct row {
        const char* design;
        int code;
    };
    for (const row& r :
         {row{"butter5_lp", 2}, row{"cheby14_hp", 2}, row{"butter3_bp", 2}, row{"ellip5_lp", 2},  row{"butter5_lp", 3},
          row{"cheby14_hp", 3}, row{"butter3_bp", 3}, row{"ellip5_lp", 3},  row{"ellip5_bp", 3},  row{"butter5_lp", 0},
          row{"ellip5_lp", 0},  row{"cheby14_hp", 1}, row{"ellip5_bp", 1},  row{"butter4_bp", 6}, row{"ellip5_lp", 6},
          row{"butter5_lp", 5}, row{"ellip5_bp", 5},  row{"cheby14_hp", 5}, row{"ellip5_lp", 10}, row{"ellip5_bp", 10},
          row{"ellip5_lp", 11}, row{"ellip5_hp", 4},  row{"butter5_lp", 4}}) {
        auto a = synthesised(r.design, r.code);
        ASSERT_NE(a, nullptr) << r.design;
        const active_target t = screen(1400, 700);
        layout_active_circuit(*a, t);
        const active_frame f = active_frame_of(*a, t);
        // When the drawing is wider than the window, parts may lie to the right of it and are
        // reached by scrolling. The limit is then the whole drawing with both margins.
        const int W = std::max(t.width, 2 * f.x0 + f.d * f.T);
        int parts = 0;
        // A cascade uses stages 1 to nbiq. A parallel form also has stage 0 with the summing
        // element and the tail at nbiq + 1.
        const int last = a->nbiq + (a->casc != 0 ? 0 : 1);
        for (int i = a->casc != 0 ? 1 : 0; i <= last; ++i)
            for (int j = 0; j < astage::elements; ++j)
                for (bool cap : {false, true}) {
                    const astage& s = a->stages[i];
                    if (!(cap ? s.Cpres[j] : s.Rpres[j])) continue;
                    if (i == 0 && j != 0) continue;  // stage 0 holds only the summing element
                    // A Sallen-Key feedback resistor of 0 is a plain wire: no symbol, no entry.
                    if (s.type == stage_sallen_key && !cap && j == 7 && s.R[7] == 0) continue;
                    const int x = cap ? s.Chit_x[j] : s.Rhit_x[j], y = cap ? s.Chit_y[j] : s.Rhit_y[j];
                    // A present part without an entry could not be selected at all. The test stops
                    // here because the position checks that follow would mean nothing.
                    ASSERT_NE(x, astage::not_drawn) << r.design << " " << r.code << " stage " << i << " kind " << s.type
                                                    << (cap ? " C" : " R") << j;
                    EXPECT_GE(x, 0);
                    EXPECT_LT(x, W);
                    // The two button rows take the top 60 pixels of the window, and nothing may be
                    // drawn beneath them.
                    EXPECT_GE(y, 60);
                    EXPECT_LT(y, 700);
                    // A click in the middle of the symbol finds it; only a part sharing its place
                    // (a resistor and capacitor in parallel) is found with it.
                    const bool horizontal = (cap ? s.Chit_horiz[j] : s.Rhit_horiz[j]) == 1;
                    const int u = 5 * f.d;
                    // Half a symbol length along the part's own direction from its entry. With u =
                    // 60 a horizontal part is tried at x + 30, a vertical one at y + 30.
                    const std::vector<hit> h = parts_at(*a, horizontal ? x + u / 2 : x, horizontal ? y : y + u / 2);
                    const bool self = std::any_of(h.begin(), h.end(), [&](const hit& k) {
                        return k.stage == i && k.index == j && k.capacitor == cap;
                    });
                    EXPECT_TRUE(self) << r.design << " stage " << i << " part " << j;
                    for (const hit& k : h)
                        EXPECT_TRUE(k.stage == i && k.index == j) << r.design << " stage " << i << " part " << j
                                                                  << " also hits " << k.stage << "." << k.index;
                    ++parts;
                }
        // Guards against a pass without any checks: were the circuit empty, the loops above would
        // find nothing to complain about.
        EXPECT_GT(parts, 5) << r.design << " " << r.code;
    }
}

TEST(ActiveHitTables, EveryPartOfALeapFrogChainHasAnEntry) {
    auto a = leapfrog_chain();
    layout_active_circuit(*a, screen(2400, 800));
    for (int i = 1; i <= a->nbiq; ++i)
        for (int j = 0; j < astage::elements; ++j) {
            const astage& s = a->stages[i];
            // Both tables are checked on their own, because a position may hold a resistor, a
            // capacitor or both.
            if (s.Rpres[j] != 0) {
                EXPECT_NE(s.Rhit_x[j], astage::not_drawn) << "R" << i << "." << j;
            }
            if (s.Cpres[j] != 0) {
                EXPECT_NE(s.Chit_x[j], astage::not_drawn) << "C" << i << "." << j;
            }
        }
}

TEST(ActiveHitTables, CountsAndCodesFromAFileStayInsideTheTables) {
    // A record read from a damaged design file: stage counts, kinds, spans and output choices
    // far outside their ranges. The drawing stays inside the stage table and the pixel range.
    struct row {
        int nbiq, nall, ipas, kind, nvout;
    };
    for (const row& r :
         {row{1000000000, -2147483647 - 1, 2147483647, 7, -5}, row{-7, 2147483647, -2147483647, 99, 1 << 30},
          row{102, 200, 5, 10, 103}, row{103, -1, 1, 13, 0}}) {
        auto a = std::make_unique<Actcir>();
        // Every stage of the table gets the same kind and spans, stage 0 and the unused ones too,
        // so a wrong index still meets extreme values.
        for (astage& s : a->stages) {
            s.type = r.kind;
            s.ipas = r.ipas;
            s.ileap = r.ipas;
            for (int j : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 18, 22, 23})
                s.Rpres[j] = s.Cpres[j] = 1;
        }
        a->nbiq = r.nbiq;
        a->nall = r.nall;
        a->nVout = r.nvout;
        // All three ladder and leap-frog forms at once, a combination that makes the layout go
        // through their neighbour look-ups with the spans set above.
        a->lfdnr = a->leap = a->leapb = 1;
        a->casc = 0;
        a->Atype = 7;
        // Returning at all is the first thing tested, since an index taken from these values must
        // not leave the stage table. The checks that follow see to the grid unit and the
        // coordinates.
        const active_layout L = layout_active_circuit(*a, screen(800, 600));
        EXPECT_GE(L.frame.d, 1);
        for (const active_item& it : L.items)
            for (const TPoint& p : it.path) {
                // Widened before abs is taken, as the absolute value of the smallest int does not
                // fit in an int.
                EXPECT_LT(std::abs(static_cast<long long>(p.X)), 2000000000LL);
            }
    }
}

TEST(ActiveHitTables, NoEntryOfAnEarlierCircuitSurvivesARepaint) {
    auto a = synthesised("butter5_lp", 2);
    ASSERT_NE(a, nullptr);
    layout_active_circuit(*a, screen(1400, 700));
    ASSERT_GE(a->nbiq, 3);
    // Stage 3 must have an entry to begin with, otherwise the check after the second layout would
    // hold without any clearing.
    ASSERT_NE(a->stages[3].Rhit_x[1], astage::not_drawn);
    // The same record now holds a shorter circuit: the stages it no longer draws keep nothing.
    const int old = a->nbiq;
    a->nbiq = 1;
    a->nVout = 1;
    layout_active_circuit(*a, screen(1400, 700));
    // Runs to the old stage count, since the entries in question belong to stages that the new
    // count no longer reaches.
    for (int i = 2; i <= old; ++i)
        for (int j = 0; j < astage::elements; ++j) {
            EXPECT_EQ(a->stages[i].Rhit_x[j], astage::not_drawn);
            EXPECT_EQ(a->stages[i].Chit_x[j], astage::not_drawn);
            // 4 is the orientation of an entry that is not drawn; a drawn horizontal part has 1.
            EXPECT_EQ(a->stages[i].Rhit_horiz[j], 4);
        }
    EXPECT_EQ(a->stages[2].opamp[0].hit_x, astage::not_drawn);
}

TEST(ActiveHitTables, ResetClearsMarksIndexesAndEntries) {
    auto a = circuit_of({{3, {1}, {2}}});
    layout_active_circuit(*a, screen(800, 600));
    a->stages[1].Rmark[1] = 1;
    a->stages[1].stage_mark[0] = 1;
    a->hit_index[2] = 7;
    // Goes further than a layout does in these tests: besides the positions, the marks and the hit
    // indexes are reset, the latter to -1 for no part.
    reset_active_hit_tables(*a);
    EXPECT_EQ(a->stages[1].Rmark[1], 0);
    EXPECT_EQ(a->stages[1].stage_mark[0], 0);
    EXPECT_EQ(a->hit_index[2], -1);
    EXPECT_EQ(a->stages[1].Rhit_x[1], astage::not_drawn);
}

// ---- drawing ----

class ActivePainter : public WindowPaintFixture {
protected:
    void SetUp() override {
        WindowPaintFixture::SetUp();
        // The base class must have made the window first. The circuit takes 15 + 23 = 38 units,
        // 528 pixels with its margins at the unit of 12, so it fits in 1000 and needs no scroll
        // bar. Tests that want the bar narrow the window to 300.
        window->SetClientWidth(1000);
        a = circuit_of({{3, {1}, {2}}, {8, {1, 2, 4, 7}, {3}}});
        a->stages[2].Wo = 6283.0L;
        a->stages[2].Q = 0.7L;
        std::strcpy(a->timestamp, "Fri Dec 18 04:40:00 2026");
    }

    std::unique_ptr<Actcir> a;
};

TEST_F(ActivePainter, PaintsTheWindowOnceWithDesignatorsTerminalsAndStamp) {
    // Gives the resistor a known value, whose text with four significant digits is the "10.00 K"
    // looked for below.
    a->stages[2].R[1] = 10000;
    draw_active_circuit(*a, window.get(), bar, false, false);
    auto s = window_surface();
    ASSERT_NE(s, nullptr);
    for (const char* t : {"Vin", "Vout", "A1", "A2", "R1.1", "C1.2", "R2.1", "C2.3", "10.00 K"})
        EXPECT_NE(text_call(s->calls, t), nullptr) << t;
    const CanvasCall* stamp = text_call(s->calls, a->timestamp);
    ASSERT_NE(stamp, nullptr);
    // One row above the bottom line, where the fixture's parts are named as impractical.
    ASSERT_NE(text_call(s->calls, impractical_parts_warning(*a)), nullptr);
    // The bottom line is 20 pixels above the edge and the row over it another 15, which puts the
    // stamp at y 565.
    EXPECT_EQ(stamp->args.at(1), 600 - 20 - 15);
    // The painter leaves the grid unit in the record; a click is later compared with symbols of 5
    // times this length.
    EXPECT_EQ(a->part_size, 12);
    // The drawing guard must be given back, or the next repaint would draw nothing.
    EXPECT_EQ(drawbusy, 0);
    EXPECT_FALSE(bar->Visible());
}

TEST_F(ActivePainter, ANarrowWindowShowsTheBarAndTheFooterSitsAboveIt) {
    window->SetClientWidth(300);
    draw_active_circuit(*a, window.get(), bar, false, false);
    EXPECT_TRUE(bar->Visible());
    const CanvasCall* stamp = text_call(window_surface()->calls, a->timestamp);
    ASSERT_NE(stamp, nullptr);
    // Lower edge 600 less the 16 pixels of the bar, then the same 20 and 15 as without it: y 549.
    EXPECT_EQ(stamp->args.at(1), 600 - 16 - 20 - 15);
}

TEST_F(ActivePainter, InDesignPanelModeThePanelImageIsPaintedInstead) {
    TImage* panel = new TImage(window.get());
    panel->SetBounds(0, 0, 1000, 600);
    const std::uint8_t saved = vanter_mode;
    vanter_mode = 1;
    draw_active_circuit(*a, window.get(), bar, false, false, panel);
    // The mode is a global. It is put back before the first check that can leave the test, so a
    // failure here does not change the tests that run after it.
    vanter_mode = saved;
    auto image = std::dynamic_pointer_cast<RecordingSurface>(panel->Canvas()->Handle());
    ASSERT_NE(image, nullptr);
    EXPECT_NE(text_call(image->calls, "Vin"), nullptr);
    // First the whole image in the palette's form colour, then the drawing area.
    const auto fills = image->of(CanvasOp::FillRect);
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[0].brush.color, design_objects().active_palette.forecolor);
    EXPECT_TRUE(panel->Enabled());
    auto s = window_surface();
    // A window that was not painted may have no surface at all, so a null surface counts as left
    // alone.
    EXPECT_TRUE(s == nullptr || text_call(s->calls, "Vin") == nullptr) << "the window itself is left alone";
}

TEST_F(ActivePainter, ASecondDrawingWhileTheGuardIsHeldDrawsNothing) {
    {
        // Stands in for a drawing already under way. The inner block ends the guard, which returns
        // drawbusy to 0 before the last check reads it.
        byte_guard<std::uint8_t> busy(drawbusy, std::uint8_t{1});
        draw_active_circuit(*a, window.get(), bar, false, false);
    }
    auto s = window_surface();
    EXPECT_TRUE(s == nullptr || s->calls.empty());
    EXPECT_EQ(drawbusy, 0);
}

TEST_F(ActivePainter, CopyFillsTheClipboardBitmap) {
    int pictures = 0;
    // Counts the pictures instead of passing them to the system clipboard. The lambda refers to a
    // local variable, so the former writer has to be back in place before this test returns.
    const ClipboardPictureWriter saved = set_clipboard_picture_writer([&](TPicture*) { ++pictures; });
    window->SetClientWidth(300);
    copy_active_circuit(*a, *window, bar);
    set_clipboard_picture_writer(saved);
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(graphics->MonClip->Height(), 600 - 2 * 30);
    // Two margins of 36 and 38 units of 12 make 528 pixels, more than the 300 of the window: the
    // copy holds the whole circuit, not the visible part.
    EXPECT_EQ(graphics->MonClip->Width(), 2 * 36 + 12 * (15 + 23));
    auto image = std::dynamic_pointer_cast<RecordingSurface>(graphics->MonClip->Canvas()->Handle());
    ASSERT_NE(image, nullptr);
    EXPECT_NE(text_call(image->calls, "Vin"), nullptr);
}

TEST_F(ActivePainter, PrintsLandscapeWithTheTitle) {
    // The page is given upright, 3400 by 4800; landscape printing turns it so that 4800 becomes
    // the width.
    auto device = std::make_shared<RecordingPrintDevice>(600, TSize{3400, 4800});
    TPrinter printer;
    printer.SetDevice(device);
    print_active_circuit(*a, window.get(), bar, printer);
    // The printer is a local object here, so the shared graphics object must not keep a pointer to
    // it after printing.
    EXPECT_EQ(graphics->printer, nullptr);
    ASSERT_EQ(device->documents.size(), 1u);
    const auto& doc = device->documents[0];
    EXPECT_EQ(doc.job.title, "Active Circuits");
    EXPECT_EQ(doc.job.orientation, poLandscape);
    EXPECT_TRUE(doc.ended);
    const auto& page = doc.pages.at(0);
    for (const char* t : {"Vin", "Vout", "R1.1"}) EXPECT_NE(text_call(page, t), nullptr) << t;
    for (const CanvasCall& k : page) {
        EXPECT_NE(k.op, CanvasOp::FillRect) << "no background on paper";
        if (k.op == CanvasOp::LineTo) {
            // A pen one pixel wide would hardly be visible at this resolution, so the lines are
            // held to at least 4 pixels.
            EXPECT_GE(k.pen.width, 4);
        }
    }
}

TEST_F(ActivePainter, TheSelectedPartAndOpAmpAreDrawnWithADoublePen) {
    // The selection has two parts: stage and index for the resistor R2.1, and a separate stage
    // number for the op-amp, here of another stage so that the two can't be confused.
    a->sel_r_stage = 2;
    a->sel_r_index = 1;
    a->selected_stage = 1;
    draw_active_circuit(*a, window.get(), bar, false, false);
    const astage& s = a->stages[2];
    int wide = 0, thin = 0;
    for (const CanvasCall& k : window_surface()->calls) {
        if (k.op != CanvasOp::LineTo) continue;
        // Line ends on the row of the resistor and within its length of 5 units, 60 pixels. The
        // left end itself is left out, because the wire leading to the part ends there with the
        // normal pen.
        const bool in_r1 =
            k.args.at(1) == s.Rhit_y[1] && k.args.at(0) > s.Rhit_x[1] && k.args.at(0) <= s.Rhit_x[1] + 60;
        if (in_r1 && k.pen.width == 2) ++wide;
        // Thin lines must occur too; otherwise a pen left doubled for the whole drawing would
        // pass.
        if (k.pen.width == 1) ++thin;
    }
    EXPECT_GT(wide, 0);
    EXPECT_GT(thin, 0);
    // The selected stage's op-amp: its input edge, down from its corner, is drawn with the
    // doubled pen.
    const OpAmp& A = a->stages[1].opamp[0];
    const auto& calls = window_surface()->calls;
    // The input edge runs from the op-amp's entry 4 units down, so the line sought ends 48 pixels
    // below the corner at the same x.
    const bool opamp_wide = std::any_of(calls.begin(), calls.end(), [&](const CanvasCall& k) {
        return k.op == CanvasOp::LineTo && k.pen.width == 2 && k.args.at(0) == A.hit_x &&
               k.args.at(1) == A.hit_y + 4 * 12;
    });
    EXPECT_TRUE(opamp_wide);
    // The doubled width must not stay on the canvas after the selected parts have been drawn.
    EXPECT_EQ(canvas().Pen()->Width(), 1);
}

}  // namespace
