#pragma once
// scipy's step and impulse responses of an analog design (tools/analog_time_responses.py, whose
// path the test passes in), on an even grid from 0 to tmax, and the design at s = j w_ref.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/complexl.h"
#include "support/ngspice_run.h"

namespace analog_time_reference {

struct scipy_run {
    complexl h;  // the design at s = j w_ref
    std::vector<double> t, step, impulse;
};

inline scipy_run run_scipy(const char* script, const std::string& design, double tmax, int n, double w_ref)
{
    scipy_run s;
    calvera::testing::temp_folder dir;
    const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
    char span[40], at[40];
    std::snprintf(span, sizeof span, "%.17g", tmax);
    std::snprintf(at, sizeof at, "%.17g", w_ref);
    const int status =
        calvera::testing::run_program({"/usr/bin/python3", script, design, span, std::to_string(n), at}, out, err);
    EXPECT_EQ(status, 0) << calvera::testing::read_all(err);
    std::istringstream lines(calvera::testing::read_all(out));
    std::string tag;
    double re = 0, im = 0;
    lines >> tag >> re >> im;
    EXPECT_EQ(tag, "H");
    s.h = complexl(re, im);
    double t = 0, y = 0, g = 0;
    while (lines >> t >> y >> g) {
        s.t.push_back(t);
        s.step.push_back(y);
        s.impulse.push_back(g);
    }
    return s;
}

}  // namespace analog_time_reference
