#pragma once
// scipy's step and impulse responses of an analog design (tools/analog_time_responses.py, whose
// path the test passes in, run in one interpreter for the shard: the binary defines
// CALVERA_SERVE_REFERENCE), on an even grid from 0 to tmax, and the design at s = j w_ref.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/complexl.h"
#include "support/ngspice_run.h"
#include "support/reference_server.h"

namespace analog_time_reference {

struct scipy_run {
    complexl h;  // the design at s = j w_ref
    std::vector<double> t, step, impulse;
};

inline scipy_run run_scipy(const char* script, const std::string& design, double tmax, int n, double w_ref)
{
    scipy_run s;
    // The script, loaded once for the shard (every caller in a binary passes the same one).
    static calvera::testing::reference_server server(script);
    static const std::string served = script;
    EXPECT_EQ(served, script);
    char span[40], at[40];
    std::snprintf(span, sizeof span, "%.17g", tmax);
    std::snprintf(at, sizeof at, "%.17g", w_ref);
    const calvera::testing::reference_answer answer = server.ask({design, span, std::to_string(n), at});
    EXPECT_EQ(answer.status, 0);
    std::istringstream lines(answer.out);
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
