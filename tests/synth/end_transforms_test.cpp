// End-section conversions keep the response at the cut-off frequency, where each converted
// section presents the impedance of the section it replaces; the level transformations that
// follow keep it at every frequency.

#include <gtest/gtest.h>

#include "circuit/circuit.h"
#include "ladder_fixtures.h"

namespace synth_test {
namespace {

class EndTransforms : public ::testing::TestWithParam<fixture> {};

TEST_P(EndTransforms, KeepTheResponseAtTheCutoff)
{
    const circuit before = build(GetParam());
    for (int end : {0, 1}) {
        circuit c = before;
        SCOPED_TRACE(end);
        ASSERT_TRUE(c.convert_end_section(end, false, false));
        const long double a = s21(before, wc), b = s21(c, wc);
        EXPECT_NEAR(b, a, 4096 * eps * a);
    }
    circuit c = before;
    ASSERT_TRUE(c.apply_end_transforms());
    const long double a = s21(before, wc), b = s21(c, wc);
    EXPECT_NEAR(b, a, (1 << 14) * eps * a);
}

INSTANTIATE_TEST_SUITE_P(
    Ladders, EndTransforms,
    ::testing::Values(fixture{"Butterworth5", butterworth_g(5)},
                      fixture{"Chebyshev5", chebyshev_g(5, 0.5L), form::lowpass, 0, false, 0.5L},
                      fixture{"Chebyshev7", chebyshev_g(7, 0.1L), form::lowpass, 0, false, 0.1L},
                      fixture{"Butterworth6SeriesFirst", butterworth_g(6), form::lowpass, 0,
                              true}),
    fixture_name);

}  // namespace
}  // namespace synth_test
