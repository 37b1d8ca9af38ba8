#include "circuit/open_load.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using calvera::loads::open_load;
using calvera::loads::taken_as_open_load;

constexpr long double inf = std::numeric_limits<long double>::infinity();
constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();

struct load_case {
    const char* what;
    long double source, load;
    bool open;
    long double designed;  // the load the design builds its ladders for
};

// A load is open behind a source above 0 when it is 0, at least 1e12 times the source (that much
// included), past a double's range, infinite or no number; the open load is then 1e15 times the
// source. No source, or a negative one, opens nothing: the load stays as entered.
const load_case cases[] = {
    {"a load of 0 is the way to enter an open load", 50, 0, true, 5e16L},
    {"a finite load", 50, 75, false, 75},
    {"just below 1e12 times the source", 50, 49.9e12L, false, 49.9e12L},
    {"a hair below 1e12 times the source", 50, 50e12L * (1 - 1e-15L), false, 50e12L * (1 - 1e-15L)},
    {"exactly 1e12 times the source", 50, 50e12L, true, 5e16L},
    {"exactly 1e12 times a 1 ohm source", 1, 1e12L, true, 1e15L},
    {"above the bound", 50, 1e14L, true, 5e16L},
    {"the open load's own value", 50, 5e16L, true, 5e16L},
    {"far above", 50, 1e99L, true, 5e16L},
    {"past a double's range", 50, 1e999L, true, 5e16L},
    {"infinite", 50, inf, true, 5e16L},
    {"a small source moves the bound down", 1e-12L, 1, true, 1e3L},
    {"a negative load", 50, -1, false, -1},
    {"a large negative load", 50, -1e99L, false, -1e99L},
    {"minus infinity", 50, -inf, false, -inf},
    {"an ideal source keeps a short", 0, 0, false, 0},
    {"an ideal source keeps a finite load", 0, 10, false, 10},
    {"an ideal source keeps an infinite load", 0, inf, false, inf},
    {"a reader's 'not read yet' on both ends", -2, -2, false, -2},
    {"a negative source opens nothing", -50, 1e99L, false, 1e99L},
    {"a negative source and a load of 0", -50, 0, false, 0},
};

TEST(OpenLoad, TakenAsOpenAndTheLoadDesignedFor) {
    for (const load_case& c : cases) {
        EXPECT_EQ(taken_as_open_load(c.source, c.load), c.open) << c.what;
        EXPECT_EQ(open_load(c.source, c.load), c.designed) << c.what;
    }
}

TEST(OpenLoad, ANoNumberLoadIsTheOpenLoad) {
    // A load that is no number never compares below the bound: behind a source it is the open
    // load, and the design keeps a number.
    EXPECT_TRUE(taken_as_open_load(50, nan));
    EXPECT_EQ(open_load(50, nan), 5e16L);
    EXPECT_FALSE(taken_as_open_load(0, nan));
    EXPECT_FALSE(taken_as_open_load(nan, 50));
}

}  // namespace
