#include "design/implementation_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace calvera::design;

TEST(ImplementationRules, ExclusivePairs) {
    struct pair_case {
        bool clicked, other, keep_one, at_most_one;
    };
    // (state of the clicked box after the click, state of the other) -> other's new state
    const pair_case cases[] = {
        {false, false, true, false},  // both off: the other comes back on
        {false, true, true, true},    // the other stays on
        {true, false, false, false},  // nothing to mend
        {true, true, true, false},    // both on: the at-most-one pair takes the other off
    };
    for (const pair_case& c : cases) {
        EXPECT_EQ(keep_one_checked(c.clicked, c.other), c.keep_one) << c.clicked << c.other;
        EXPECT_EQ(keep_at_most_one(c.clicked, c.other), c.at_most_one) << c.clicked << c.other;
    }
}

TEST(ImplementationRules, ExplicitZeroTexts) {
    for (const char* t : {"0", "0.5", "00", ".0", ".05"}) EXPECT_TRUE(states_zero(t)) << t;
    for (const char* t : {"", ".", ".5", "5", " 0", "-0", "k"}) EXPECT_FALSE(states_zero(t)) << t;
}

TEST(ImplementationRules, VelocityFromDielectricConstant) {
    struct er_case {
        long double er, percent;
    };
    // 100/sqrt(|Er|): the closed form, also for a negative entry.
    const er_case cases[] = {{1, 100}, {9.8L, 31.943828249996996L}, {3.5L, 53.452248382484875L}, {-4, 50}};
    for (const er_case& c : cases) {
        line_velocity v;
        ASSERT_TRUE(velocity_from_er(c.er, v)) << static_cast<double>(c.er);
        EXPECT_NEAR(static_cast<double>(v.percent_of_light), static_cast<double>(c.percent), 1e-12);
        EXPECT_NEAR(static_cast<double>(v.metres_per_second), static_cast<double>(c.percent) * 2997924.58, 1e-4);
    }
    line_velocity untouched{1, 2};
    EXPECT_FALSE(velocity_from_er(0, untouched));
    EXPECT_FALSE(velocity_from_er(std::numeric_limits<long double>::quiet_NaN(), untouched));
    EXPECT_EQ(untouched.percent_of_light, 2);
}

TEST(ImplementationRules, LimitsInMetres) {
    struct unit_case {
        long double entered;
        int unit;
        double metres;
    };
    const unit_case cases[] = {
        {0.005L, 0, 0.005}, {1, 1, 0.3048}, {1, 2, 0.0254}, {10, 3, 0.000254}, {0, 3, 0}, {2, 7, 0.0508e-3 * 1},
    };
    for (const unit_case& c : cases)
        EXPECT_NEAR(static_cast<double>(limit_in_metres(c.entered, c.unit)), c.metres, 1e-15) << c.unit;
}

TEST(ImplementationRules, AppliedLimitOnlyWithApplyLimitsOnAPhysicalLine) {
    struct applied_case {
        long double metres;
        bool apply;
        int physical_item;
        long double applied;
    };
    const long double inf = std::numeric_limits<long double>::infinity();
    const applied_case cases[] = {
        {0.000254L, true, 2, 0.000254L},  // microstrip, applied
        {0.000254L, true, 3, 0.000254L},  // suspended substrate
        {0.000254L, false, 2, 0},         // "Apply Limits" off
        {0.000254L, true, 0, 0},          // "RGLC": no physical line
        {0, true, 1, 0},                  // no limit entered
        {inf, true, 1, 0},                // "Inf" is no limit
        {-0.001L, true, 1, 0},            // a negative width limits nothing
    };
    for (const applied_case& c : cases)
        EXPECT_EQ(applied_limit(c.metres, c.apply, c.physical_item), c.applied)
            << static_cast<double>(c.metres) << " " << c.apply << " " << c.physical_item;
}

TEST(ImplementationRules, SubstrateGeometryAcceptance) {
    struct geometry_case {
        double t, h;
        bool thickness_edited, accepted;
    };
    const geometry_case cases[] = {
        {2.54e-6, 1.27e-3, true, true},    // the defaults
        {0, 1.27e-3, true, false},         // no conductor: h/t counts as 1
        {2e-3, 1.27e-3, true, false},      // thicker than the dielectric
        {2.54e-6, 0, false, false},        // no dielectric
        {2.54e-6, 1.5, false, false},      // a 1.5 m dielectric
        {2.54e-6, 1.5, true, true},        // ... is not checked when the thickness is edited
        {1.0, 2.0, true, false},           // a 1 m conductor
        {1.27e-3, 1.27e-3, false, false},  // h/t must be above 1
    };
    for (const geometry_case& c : cases)
        EXPECT_EQ(substrate_geometry_accepted(c.t, c.h, c.thickness_edited), c.accepted) << c.t << " " << c.h;
}

TEST(ImplementationRules, DataTransmissionSampleInterval) {
    const long double two_pi_1000 = 2 * 3.14159265358979323846264338327950288L * 1000;
    EXPECT_NEAR(static_cast<double>(data_sample_interval(two_pi_1000, 8, 7)), 0.000125, 1e-18);
    EXPECT_EQ(data_sample_interval(0, 8, 7), 7);
    EXPECT_EQ(data_sample_interval(two_pi_1000, 0, 7), 7);
    EXPECT_EQ(data_sample_interval(two_pi_1000, -3, 7), 7);
}

std::vector<std::vector<std::string>> grid(std::initializer_list<std::vector<std::string>> rows) { return rows; }

TEST(ImplementationRules, DeleteGridRow) {
    // Fixed header row and fixed first column (the matching panel's tables).
    auto with_fixed = grid({{"#", "F", "R"}, {"1", "a", "b"}, {"2", "c", "d"}, {"3", "e", "f"}});
    ASSERT_TRUE(delete_grid_row(with_fixed, 1, 1, 1));
    EXPECT_EQ(with_fixed, grid({{"#", "F", "R"}, {"1", "c", "d"}, {"2", "e", "f"}, {"3", "", ""}}));
    // The header row raises the row to the first data row.
    ASSERT_TRUE(delete_grid_row(with_fixed, 1, 1, 0));
    EXPECT_EQ(with_fixed, grid({{"#", "F", "R"}, {"1", "e", "f"}, {"2", "", ""}, {"3", "", ""}}));
    // No fixed columns: whole rows move up; the last row is only emptied.
    auto plain = grid({{"F", "R"}, {"1", "2"}, {"3", "4"}});
    ASSERT_TRUE(delete_grid_row(plain, 1, 0, 2));
    EXPECT_EQ(plain, grid({{"F", "R"}, {"1", "2"}, {"", ""}}));
    ASSERT_TRUE(delete_grid_row(plain, 1, 0, 1));
    EXPECT_EQ(plain, grid({{"F", "R"}, {"", ""}, {"", ""}}));
    // A click on no row, or past the grid, deletes nothing.
    auto untouched = grid({{"F"}, {"1"}, {"2"}});
    EXPECT_FALSE(delete_grid_row(untouched, 1, 0, -1));
    EXPECT_FALSE(delete_grid_row(untouched, 1, 0, 3));
    EXPECT_EQ(untouched, grid({{"F"}, {"1"}, {"2"}}));
}

TEST(ImplementationRules, PrintedTablePlaces) {
    // A4 at 600 dpi: 4961 x 7016.
    EXPECT_EQ(table_cell_x(4961, 0), 4961 * 115 / 721);
    EXPECT_EQ(table_cell_x(4961, 2), 4961 * 345 / 721);
    EXPECT_EQ(table_cell_y(7016, 0), 100 * 7016 / 1024);
    EXPECT_EQ(table_cell_y(7016, 3), 160 * 7016 / 1024);
    EXPECT_EQ(table_heading_x(4961), 4961 * 170 / 721);
    EXPECT_EQ(table_heading_y(7016), 7016 * 50 / 1024);
    for (const char* t : {"1e9", "100M", "0", "0.0", "-5"}) EXPECT_TRUE(table_row_printed(t)) << t;
    for (const char* t : {"", "abc", ".0"}) EXPECT_FALSE(table_row_printed(t)) << t;
}

}  // namespace
