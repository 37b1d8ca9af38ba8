// SPICE table expressions of complex terminations.

#include <gtest/gtest.h>

#include <string>

#include "circuit/circuit.h"

namespace {

// Checks the text that termination_table_text writes for the source (0) or load (1) impedance: a
// TABLE of real parts plus J times a TABLE of imaginary parts, both over the same frequencies.
// with_tables builds the shared circuit, and each test changes its own copy before asking for the
// text. ntabzs, ntabzl and ntab hold the last index rather than a count, so 1 means two entries
// and 0 means one.
circuit with_tables()
{
    circuit c;
    c.param.sigdig = 4;
    c.ntabzs = 1;
    c.zsomega[0] = 6.283185307179586L * 1e6L;
    c.zsomega[1] = 6.283185307179586L * 2e6L;
    c.zs[0] = complexl(50.0L, 10.0L);
    c.zs[1] = complexl(60.0L, -20.0L);
    c.ntabzl = 0;
    c.zlomega[0] = 1000.0L;
    c.zl[0] = complexl(75.5L, 0.25L);
    return c;
}

struct table_case {
    const char* name;
    int which;
    bool hertz;
    bool balanced;
    const char* expected;
};

class TerminationText : public ::testing::TestWithParam<table_case> {};

TEST_P(TerminationText, WritesBothTablesOverOneFrequencyColumn)
{
    const table_case& t = GetParam();
    circuit c = with_tables();
    c.param.lhz = t.hertz;
    c.cbal = t.balanced;
    EXPECT_EQ(c.termination_table_text(t.which), t.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TerminationText,
    ::testing::Values(
        table_case{"source_hertz", 0, true, false,
                   "{TABLE(F, 1E+06, 50, 2E+06, 60) + J*TABLE(F, 1E+06, 10, 2E+06, -20)}"},
        table_case{"source_hertz_balanced_halved", 0, true, true,
                   "{TABLE(F, 1E+06, 25, 2E+06, 30) + J*TABLE(F, 1E+06, 5, 2E+06, -10)}"},
        table_case{"source_radians", 0, false, false,
                   "{TABLE(W, 6.283E+06, 50, 1.257E+07, 60) + J*TABLE(W, 6.283E+06, 10, "
                   "1.257E+07, -20)}"},
        // One entry: no trailing comma; a balanced circuit's load table is not halved.
        table_case{"load_single_entry_balanced", 1, false, true,
                   "{TABLE(W, 1000, 75.5) + J*TABLE(W, 1000, 0.25)}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminationText, CommonFrequencyListOfAMatchingNetwork)
{
    circuit c = with_tables();
    // In this mode the load is read against zomega up to ntab. ntabzl is still 0 from the fixture,
    // yet two entries are expected.
    c.lzmode = 1;
    c.ntab = 1;
    c.zomega[0] = 10.0L;
    c.zomega[1] = 20.0L;
    c.zl[1] = complexl(1.0L, 2.0L);
    EXPECT_EQ(c.termination_table_text(1),
              "{TABLE(W, 10, 75.5, 20, 1) + J*TABLE(W, 10, 0.25, 20, 2)}");
}

TEST(TerminationText, LastIndexPastTheTablesIsClamped)
{
    circuit c = with_tables();
    c.ntabzl = 100000;
    const std::string text = c.termination_table_text(1);
    // Every entry of the table, and not one more.
    std::size_t pairs = 0;
    // A table of n entries holds 2n separators, one before each frequency and one before each
    // value, so both tables give 4n. The expected number equals 4 * table_size.
    for (std::size_t at = text.find(", "); at != std::string::npos; at = text.find(", ", at + 1))
        ++pairs;
    EXPECT_EQ(pairs, 2u * (2u * circuit::table_size - 1u) + 2u);
    c.ntabzl = -1;
    EXPECT_EQ(c.termination_table_text(1), "");
}

TEST(TerminationText, TwentyDigits)
{
    circuit c = with_tables();
    c.param.sigdig = 20;
    c.ntabzl = 0;
    // At 20 digits the expected text shows the double nearest to 0.1, not the long double literal.
    c.zl[0] = complexl(0.1L, 0.0L);
    EXPECT_EQ(c.termination_table_text(1),
              "{TABLE(W, 1000, 0.10000000000000000555) + J*TABLE(W, 1000, 0)}");
}

}  // namespace
