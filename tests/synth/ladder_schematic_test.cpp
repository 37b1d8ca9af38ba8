// Synthesised ladders laid out as schematics: for every valid variant of a few low-pass designs
// the column count of the frame and the walk over the positions agree (the load stands in the
// last column), each position is anchored on the top rail inside the ladder, and series
// elements never share a column.
#include <gtest/gtest.h>

#include <set>

#include "design/main_values.h"
#include "ladder_synthesis_support.h"
#include "paint/lumped_layout.h"
#include "synth/variant_synthesis.h"

namespace {

using namespace ladder_test;

struct schematic_case {
    const char* name;
    int type;  // 2 Butterworth, 3 Chebyshev I
    int n;
    long double ripple_db;
    double source;
};

void PrintTo(const schematic_case& c, std::ostream* os) { *os << c.name; }

using SynthesisedSchematics = SynthesisRunTest<schematic_case>;

TEST_P(SynthesisedSchematics, ColumnsAndWalkAgree) {
    const schematic_case& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(design_between(design_case{s.name, s.type, s.n, s.ripple_db, 1}, 1.0, s.source));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    lumped_target t;
    t.width = 1200;
    t.height = 700;
    t.button_row_height = 30;
    int drawn = 0;
    for (int k = 1; k <= 8; ++k) {
        if (!cir[k].val) continue;
        SCOPED_TRACE("slot " + std::to_string(k));
        circuit c = cir[k];
        c.number_parts();
        const lumped_frame f = lumped_frame_of(c, t, nullptr);
        const lumped_layout layout = layout_lumped_ladder(c, cir_bas[k], f, t, nullptr);
        ++drawn;
        EXPECT_EQ(c.load_x, f.x0 + f.columns * f.u) << "the load ends the counted columns";
        std::set<int> series_columns;
        for (int i = 1; i <= c.nele; ++i) {
            EXPECT_EQ(c.iy[i], f.y0) << i;
            EXPECT_GE(c.ix[i], f.x0) << i;
            EXPECT_LT(c.ix[i], c.load_x) << i;
            if (i > 1) {
                EXPECT_GE(c.ix[i], c.ix[i - 1]) << i;
            }
            if (c.ori[i] == circuit::series) {
                EXPECT_TRUE(series_columns.insert(c.ix[i]).second) << i;
            }
        }
        EXPECT_FALSE(layout.items.empty());
    }
    EXPECT_GT(drawn, 0);
}

const schematic_case cases[] = {
    {"Butterworth3", 2, 3, 0, 1.0},
    {"Butterworth6", 2, 6, 0, 1.0},
    {"Chebyshev5", 3, 5, 0.5L, 1.0},
    {"Butterworth4SourceHalf", 2, 4, 0, 0.5},
    {"Butterworth5NoSource", 2, 5, 0, 0.0},
};

INSTANTIATE_TEST_SUITE_P(Designs, SynthesisedSchematics, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<schematic_case>& i) { return std::string(i.param.name); });

}  // namespace
