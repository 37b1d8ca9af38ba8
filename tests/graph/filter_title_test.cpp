// The design title from a specification block.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "numeric/param.h"
#include "graph/filter_title.h"

namespace {

// One row of the table: the title wanted and the fields that lead to it. A row sets just the
// fields it depends on, so the rest keep the values a new param starts with.
struct title_case {
    const char* expected;
    // Takes the block by reference, since changes to a copy would be lost before the title is
    // built. std::function lets lambdas of different types share one vector.
    std::function<void(param&)> set;
};

TEST(FilterTitle, BuildsCountClassAndTypeWords) {
    // FIR rows count taps, one more than the order: norder 199 gives "200 Tap". With firapprox the
    // taps come from zor and the order is named as well, so zor 63 and norder 5 give "64 Tap 5th
    // Order". The matching network row sets norder 5 yet expects no count.
    const std::vector<title_case> cases{
        {"3rd Order Low Pass Butterworth", [](param& p) { p.norder = 3, p.lopas = 1, p.itype = 2; }},
        {"1st Order High Pass Chebyshev I", [](param& p) { p.norder = 1, p.hipas = 1, p.itype = 3; }},
        {"2nd Order Band Stop Elliptic", [](param& p) { p.norder = 2, p.bstop = 1, p.itype = 6; }},
        {"11th Order Low Pass Bessel", [](param& p) { p.norder = 11, p.lopas = 1, p.itype = 1; }},
        {"21th Order Low Pass Linear Phase", [](param& p) { p.norder = 21, p.lopas = 1, p.itype = 1, p.besequi = 1; }},
        {"22th Order Band Pass Legendre", [](param& p) { p.norder = 22, p.bpass = 1, p.itype = 12; }},
        {"4th Order Band Pass Inverse Legendre", [](param& p) { p.norder = 4, p.bpass = 1, p.itype = 12, p.invleg = 1; }},
        {"3 Low, 5 High Order Band Pass Chebyshev II",
         [](param& p) { p.norder = 3, p.norderhi = 5, p.bpass = 1, p.plasymCheck = 1, p.itype = 4; }},
        {"200 Tap Low Pass Kaiser", [](param& p) { p.norder = 199, p.fir = 1, p.ftype = 6, p.lopas = 1; }},
        {"31 Tap Matched Filter", [](param& p) { p.norder = 30, p.fir = 1, p.ftype = 13, p.lopas = 1; }},
        {"64 Tap 5th Order Low Pass Butterworth",
         [](param& p) { p.norder = 5, p.zor = 63, p.fir = 1, p.firapprox = 1, p.lopas = 1, p.itype = 2; }},
        {"5th Order Delay", [](param& p) { p.norder = 5, p.lopas = 1, p.itype = 9; }},
        {"6th Order Root Raised Cosine", [](param& p) { p.norder = 6, p.lopas = 1, p.itype = 10, p.rootraise = 1; }},
        {"6th Order Data Transmission", [](param& p) { p.norder = 6, p.itype = 10, p.datatrans2 = 1; }},
        {"4th Order Lo/Hi Diplexer Hourglass", [](param& p) { p.norder = 4, p.diplex = 1, p.itype = 5; }},
        {"4th Order BP/BP Diplexer Hourglass", [](param& p) { p.norder = 4, p.diplex = 1, p.diptype = 1, p.itype = 5; }},
        {"4th Order BP/BS Diplexer Gaussian", [](param& p) { p.norder = 4, p.diplex2 = 1, p.itype = 0; }},
        {"4th Order Triplexer Custom", [](param& p) { p.norder = 4, p.diplex2 = 1, p.diptype = 2, p.itype = 7; }},
        {"7th Order Band Pass Butterworth", [](param& p) { p.norder = 7, p.bpassN = 1, p.itype = 2; }},
        {"5th Order Prototype Elliptic", [](param& p) { p.norder = 5, p.lopas = 1, p.proto = 1, p.itype = 6; }},
        {"Impedance Matching Network", [](param& p) { p.norder = 5, p.zlzmode = 1; }},
    };
    for (const title_case& c : cases) {
        // A new block for each row keeps flags such as fir or proto from leaking into the next
        // title.
        param p;
        c.set(p);
        // EXPECT rather than ASSERT, so one wrong title does not hide the rows after it.
        EXPECT_EQ(filter_title_text(p), c.expected);
    }
}

}  // namespace
