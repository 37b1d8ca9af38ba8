// An RLGC line placed as an "RLGC_Tx" element, read back from the recorded schematic and walked
// with the program's segment model, against ngspice's AC analysis of the same line as an LTRA
// line (values from tools/rlgc_element_ngspice_reference.py).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <string>

#include "circuit/lines/records.h"
#include "element_test_support.h"
#include "numeric/complexl.h"
#include "numeric/constants.h"

namespace calvera::host {
namespace {

struct spice_point {
    long double f, re, im;
};

const spice_point ngspice_load_voltage[] = {
    {3.000000000000000e+08L, -6.301317090124511e-01L, -2.046875894461666e-01L},
    {6.000000000000000e+08L, 5.360786206945989e-01L, 3.893803593569824e-01L},
    {9.000000000000000e+08L, -3.895534094930284e-01L, -5.359981994116702e-01L},
    {1.200000000000000e+09L, 2.048697920481644e-01L, 6.301796795987621e-01L},
};

TEST(RlgcElementNgspice, RecordedLineMatchesTheLtraLine) {
    const param design = testing::unrounded_design();
    const testing::element_run run = testing::run_element(testing::make_request(
        17, 0, 0, 1, {{1, 2 * 3.141592653589793 * 1e9}, {2, 0.3}, {3, 2.5e-7}, {4, 2}, {5, 1e-10}, {6, 0}}, design));
    const auto& element = run.document.schematics.at(0).elements.at(0);
    ASSERT_EQ(element.model, "RLGC_Tx");
    // The numbers the host was given, by parameter.
    std::map<std::string, double> given;
    for (const auto& w : element.writes) {
        if (w.operation != "value") continue;
        double v = 0;
        const auto [end, error] = std::from_chars(w.value.data(), w.value.data() + w.value.size(), v);
        ASSERT_EQ(error, std::errc()) << w.value;
        given[w.parameter] = v;
    }
    tseg line;
    line.So = given.at("Len");
    line.Lo = given.at("L");
    line.Ro = given.at("R");
    line.Co = given.at("C");
    line.Go = given.at("G");
    line.Zo = std::sqrt(line.Lo / line.Co);
    const param p;
    const tsub s;
    const complexl load(100);
    for (const spice_point& pt : ngspice_load_voltage) {
        const long double w = 2 * pi * pt.f;
        const complexl z = line.input_impedance_at(p, load, w, s);
        const complexl v = z / (z + complexl(50)) * line.chain_transfer_at(p, load, w, s);
        const long double d = std::hypot(v.re - pt.re, v.im - pt.im);
        EXPECT_LE(d, 1e-9L * std::hypot(pt.re, pt.im))
            << static_cast<double>(pt.f) << ": (" << static_cast<double>(v.re) << ", " << static_cast<double>(v.im) << ")";
    }
}

}  // namespace
}  // namespace calvera::host
