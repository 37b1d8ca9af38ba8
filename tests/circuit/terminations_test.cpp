// Terminations at a frequency and one-port impedance files.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <limits>
#include <string>

#include "circuit/circuit.h"
#include "written_text.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace terminations_test_file {

namespace {

// Checks the impedance a circuit presents at a frequency and the one-port file written from the
// same tables. Lookups interpolate the real and imaginary parts linearly between entries, hold the
// end entries outside the table, and use the plain resistances when there is no table. The file
// tests write into memory and compare the whole text, so digits, row order and line ends all
// count. Tables are kept in rad/s, while the file lists hertz.
constexpr long double eps = std::numeric_limits<long double>::epsilon();

struct table_case {
    const char* name;
    long double w;
    complexl expected;
};

void PrintTo(const table_case& k, std::ostream* os) { *os << k.name; }

class SourceTable : public testing::TestWithParam<table_case> {};

// Source table 1e3 rad/s: 50 + j0, 2e3 rad/s: 100 + j100.
TEST_P(SourceTable, InterpolatesAndHoldsEnds)
{
    circuit c;
    // Differs from every table value, so a lookup that ignored the table would show at once.
    c.rg = 1234.0L;
    c.ntabzs = 1;
    c.zsomega[0] = 1e3L;
    c.zsomega[1] = 2e3L;
    c.zs[0] = complexl(50.0L, 0.0L);
    c.zs[1] = complexl(100.0L, 100.0L);
    const complexl z = c.source_impedance_at(GetParam().w);
    // The tolerance is absolute and scaled by 100, the largest part in the table, because some
    // expected parts are 0.
    EXPECT_NEAR(z.re, GetParam().expected.re, 64 * eps * 100);
    EXPECT_NEAR(z.im, GetParam().expected.im, 64 * eps * 100);
}

// Quarter, for example: 1.25e3 lies a quarter of the way from 1e3 to 2e3, so the real part is 50 +
// 0.25 * 50 = 62.5 and the imaginary part 0.25 * 100 = 25.
INSTANTIATE_TEST_SUITE_P(
    Circuit, SourceTable,
    testing::Values(table_case{"Middle", 1.5e3L, complexl(75.0L, 50.0L)},
                    table_case{"Below", 500.0L, complexl(50.0L, 0.0L)},
                    table_case{"Above", 5e3L, complexl(100.0L, 100.0L)},
                    table_case{"AtUpperEnd", 2e3L, complexl(100.0L, 100.0L)},
                    table_case{"AtLowerEnd", 1e3L, complexl(50.0L, 0.0L)},
                    table_case{"Quarter", 1.25e3L, complexl(62.5L, 25.0L)}),
    [](const testing::TestParamInfo<table_case>& info) { return std::string(info.param.name); });

TEST(CircuitTerminations, RealResistancesWithoutTables)
{
    circuit c;
    c.rl = 75.0L;
    c.rg = 50.0L;
    for (long double w : {0.0L, 1.0L, 1e9L}) {
        EXPECT_EQ(c.load_impedance_at(w), complexl(75.0L, 0.0L));
        EXPECT_EQ(c.source_impedance_at(w), complexl(50.0L, 0.0L));
    }
    // A balanced source counts both legs, rg + brg = 100, while the load stays at rl.
    c.cbal = 1;
    c.brg = 50.0L;
    EXPECT_EQ(c.source_impedance_at(1e3L), complexl(100.0L, 0.0L));
    EXPECT_EQ(c.load_impedance_at(1e3L), complexl(75.0L, 0.0L));
}

TEST(CircuitTerminations, CommonGridTakesItsFrequencies)
{
    circuit c;
    c.lzmode = 1;
    c.ntab = 1;
    c.zomega[0] = 10.0L;
    c.zomega[1] = 20.0L;
    c.zs[0] = complexl(10.0L, 0.0L);
    c.zs[1] = complexl(20.0L, 0.0L);
    c.zl[0] = complexl(0.0L, 10.0L);
    c.zl[1] = complexl(0.0L, 30.0L);
    // Both separate tables are still marked absent by -1, so the values below can come only from
    // ntab and zomega. 15 is halfway, giving 15 for the source and j20 for the load.
    ASSERT_EQ(c.ntabzs, -1);
    ASSERT_EQ(c.ntabzl, -1);
    EXPECT_EQ(c.source_impedance_at(15.0L), complexl(15.0L, 0.0L));
    EXPECT_EQ(c.load_impedance_at(15.0L), complexl(0.0L, 20.0L));
}

TEST(CircuitTerminations, EqualNeighbouringFrequenciesGiveTheEntry)
{
    circuit c;
    c.ntabzl = 2;
    c.zlomega[0] = 1.0L;
    c.zlomega[1] = 2.0L;
    // The repeated frequency makes an interval of zero width, where the interpolation formula
    // would divide by zero. At 2.0 the later entry, 9, is expected rather than 2; at 1.5 the first
    // interval is still used, halfway from 1 to 2.
    c.zlomega[2] = 2.0L;
    c.zl[0] = complexl(1.0L, 0.0L);
    c.zl[1] = complexl(2.0L, 0.0L);
    c.zl[2] = complexl(9.0L, 0.0L);
    EXPECT_EQ(c.load_impedance_at(2.0L), complexl(9.0L, 0.0L));  // at or above the last
    EXPECT_EQ(c.load_impedance_at(1.5L), complexl(1.5L, 0.0L));
}

TEST(CircuitTerminations, CountPastTheTableIsClampedToIt)
{
    circuit c;
    // The lookup has to treat this as table_size - 1. The frequency asked for, 7, lies above the 5
    // stored there, so that last entry is held.
    c.ntabzl = 10000;
    c.zlomega[circuit::table_size - 1] = 5.0L;
    c.zl[circuit::table_size - 1] = complexl(3.0L, 4.0L);
    EXPECT_EQ(c.load_impedance_at(7.0L), complexl(3.0L, 4.0L));
}

// Writes one side into memory and returns the text.
std::string z_file_text(const circuit& c, bool source, z_file_range range)
{
    return written_text([&](std::FILE* f) { return write_circuit_z_file(f, c, source, range); });
}

// Load table of two rows: 1e6 rad/s 50 + j10, 2e6 rad/s 60 - j5.
circuit two_row_load(int lpolzl)
{
    circuit c;
    // 0 selects magnitude and angle (MA in the header); 1 and 2 both give real and imaginary parts
    // (RI).
    c.lpolzl = lpolzl;
    c.ntabzl = 1;
    c.zlomega[0] = 1e6L;
    c.zlomega[1] = 2e6L;
    c.zl[0] = complexl(50.0L, 10.0L);
    c.zl[1] = complexl(60.0L, -5.0L);
    return c;
}

struct z_file_case {
    const char* name;
    int lpolzl;
    bool balanced;
    bool single_ended;
    const char* text;
};

void PrintTo(const z_file_case& k, std::ostream* os) { *os << k.name; }

class ZFile : public testing::TestWithParam<z_file_case> {};

TEST_P(ZFile, TextByteForByte)
{
    const z_file_case& k = GetParam();
    circuit c = two_row_load(k.lpolzl);
    c.cbal = k.balanced;
    // With this set, a balanced circuit's values are written whole instead of halved.
    c.orvex_discretes.leg_graphs = k.single_ended;
    // The range is wider than the table, so a row is expected at each limit, repeating the nearest
    // entry: 1e5 / 2 pi = 1.592E+04 Hz carries the first value and 1e7 / 2 pi = 1.592E+06 Hz the
    // last.
    EXPECT_EQ(z_file_text(c, false, {1e5L, 1e7L}), k.text);
}

// In polar form 50 + j10 has magnitude sqrt(2600) = 50.99 and angle atan(10 / 50) = 11.31 degrees.
// Halving for a balanced circuit scales the magnitude to 25.5 and leaves the angle alone.
INSTANTIATE_TEST_SUITE_P(
    Circuit, ZFile,
    testing::Values(
        z_file_case{"Cartesian", 1, false, false,
                    "# HZ Z RI R 1.0\n"
                    "1.592E+04 50 10\n"
                    "1.592E+05 50 10\n"
                    "3.183E+05 60 -5\n"
                    "1.592E+06 60 -5\n"},
        z_file_case{"Polar", 0, false, false,
                    "# HZ Z MA R 1.0\n"
                    "1.592E+04 50.99 11.31\n"
                    "1.592E+05 50.99 11.31\n"
                    "3.183E+05 60.21 -4.764\n"
                    "1.592E+06 60.21 -4.764\n"},
        z_file_case{"CartesianBalancedHalved", 2, true, false,
                    "# HZ Z RI R 1.0\n"
                    "1.592E+04 25 5\n"
                    "1.592E+05 25 5\n"
                    "3.183E+05 30 -2.5\n"
                    "1.592E+06 30 -2.5\n"},
        z_file_case{"PolarBalancedHalvedAnglesKept", 0, true, false,
                    "# HZ Z MA R 1.0\n"
                    "1.592E+04 25.5 11.31\n"
                    "1.592E+05 25.5 11.31\n"
                    "3.183E+05 30.1 -4.764\n"
                    "1.592E+06 30.1 -4.764\n"},
        z_file_case{"BalancedSingleEndedNotHalved", 1, true, true,
                    "# HZ Z RI R 1.0\n"
                    "1.592E+04 50 10\n"
                    "1.592E+05 50 10\n"
                    "3.183E+05 60 -5\n"
                    "1.592E+06 60 -5\n"}),
    [](const testing::TestParamInfo<z_file_case>& info) { return std::string(info.param.name); });

// The limits equal the first and last table frequencies, so added end rows would only repeat them.
TEST(CircuitZFile, RangeInsideTheTableAddsNoEndRows)
{
    const circuit c = two_row_load(1);
    EXPECT_EQ(z_file_text(c, false, {1e6L, 2e6L}),
              "# HZ Z RI R 1.0\n"
              "1.592E+05 50 10\n"
              "3.183E+05 60 -5\n");
}

TEST(CircuitZFile, SourceSideAndCommonGridFormat)
{
    circuit c;
    c.lzmode = 1;
    // Chooses the RI format when the grid is common to both sides.
    c.param.zcart = 1;
    c.lpolzl = 0;  // ignored in common-grid mode
    c.ntab = 0;
    c.zomega[0] = 2e3L;
    c.zs[0] = complexl(42.0L, -7.0L);
    EXPECT_EQ(z_file_text(c, true, {2e3L, 2e3L}),
              "# HZ Z RI R 1.0\n"
              "318.3 42 -7\n");
}

TEST(CircuitZFile, NoTableWritesTheHeaderOnly)
{
    circuit c;
    c.rl = 50.0L;
    // rl is set but does not become a row: without a table there are no frequencies to list.
    EXPECT_EQ(z_file_text(c, false, {1.0L, 1e9L}), "# HZ Z MA R 1.0\n");
}

TEST(CircuitZFile, NullStreamIsRefused)
{
    const circuit c = two_row_load(1);
    EXPECT_FALSE(write_circuit_z_file(nullptr, c, false, {1e5L, 1e7L}));
}

}  // namespace

}  // namespace terminations_test_file
