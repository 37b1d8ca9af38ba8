// Text of the distributed SPICE netlist: element lines of segments and stubs, node numbering,
// source, load, dummy resistors, analysis lines and the frequency sweep behind their ranges.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "design/graph_records.h"
#include "export/distributed_netlist.h"
#include "distributed_fixtures.h"

namespace {

using namespace distributed_fixtures;

std::unique_ptr<transline> empty_line(int Ns) { return bare_line(Ns); }

distributed_netlist_range ghz_range()
{
    distributed_netlist_range r;
    r.Minf = 2 * distributed_fixtures::pi * 1e6;
    r.Maxf = 2 * distributed_fixtures::pi * 1e9;
    r.Mint = 0;
    r.Maxt = 1e-6;
    r.freq_points = 20;
    return r;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(DistributedNetlist, StubLadderWholeText)
{
    // Voltage source with rg 50 on an unbalanced line: V1 on node 1, Rg from 1 to 2; the open
    // stubs' far ends and the shorted series stub's end get dummy resistors of 1e8 x TZo.
    auto t = richards_butterworth3(1e9, 4e9);
    EXPECT_EQ(joined(write_distributed_netlist(*t, ghz_range())),
              "MULTIPLE ANALYSES\n*\n"
              "V1 1 0 AC 1\n*V1 1 0 PULSE 0 1 0 0 0\nRg 1 2 50\n"
              "T1S1 2 0 4 5 Z0=20.7107 F=4E+09 NL=0.25\n"
              "T1S2 2 3 6 6 Z0=241.421 F=4E+09 NL=0.25\n"
              "T1S3 3 0 7 8 Z0=20.7107 F=4E+09 NL=0.25\n"
              "Rl 3 0 50\n"
              "*\n* The Following Dummy Resistors May Be Required For Spice.\n*\n"
              "Rstb0 4 0 5E+09\nRstb1 5 0 5E+09\nRstb2 6 0 5E+09\nRstb3 7 0 5E+09\nRstb4 8 0 5E+09\n"
              "*\n* End Dummy Resistors\n*\n"
              "*\n.AC DEC 200 1E+06 1E+09\n"
              ".PLOT AC VDB(Rl) -10 -6\n.PLOT AC VP(Rl) -140 0\n.PLOT AC VG(Rl) 3E-10 5E-10\n"
              ".TRAN  5E-09 1E-06 0\n.PLOT TRAN V(Rl) -1 1\n.END\n");
    // The node numbers stay in the stub records.
    EXPECT_EQ(t->stub[1][2].node_a, 2);
    EXPECT_EQ(t->stub[1][2].node_b, 3);
    EXPECT_EQ(t->stub[1][2].node_c, 6);
}

}  // namespace
