/*
 * Runs parse_command_line over a table of argument lists and compares the design file, host id and
 * link flag with each row.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

using calvera::parse_command_line;

struct cl_case {
    // Arguments without the program name, so the first entry can already be the design file.
    std::vector<std::string> args;
    std::string design_file;
    std::string clsid;
};

// Keeps the test names readable in CTest output.
void PrintTo(const cl_case& c, std::ostream* os) {
    *os << "{";
    for (const auto& a : c.args) *os << '"' << a << "\" ";
    *os << "}";
}

class CommandLine : public ::testing::TestWithParam<cl_case> {};

TEST_P(CommandLine, ReadsDesignFileAndHostId) {
    const cl_case& c = GetParam();
    const auto cl = parse_command_line(c.args);
    EXPECT_EQ(cl.design_file, c.design_file);
    EXPECT_EQ(cl.host_clsid, c.clsid);
    // The link follows from a non-empty id, so a trailing -CLSID without a value must leave it
    // off.
    EXPECT_EQ(cl.host_link(), !c.clsid.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        cl_case{{}, "", ""},
        cl_case{{"/home/u/my filter.ftr"}, "/home/u/my filter.ftr", ""},
        cl_case{{"-CLSID", "{1234-ABCD}"}, "", "{1234-ABCD}"},
        cl_case{{"-CLSID"}, "", ""},
        cl_case{{"-unknown", "a.ftr", "b.ftr"}, "a.ftr", ""},
        cl_case{{"a.ftr", "-CLSID", "x"}, "a.ftr", "x"}),
    [](const ::testing::TestParamInfo<cl_case>& info) { return "case" + std::to_string(info.index); });
