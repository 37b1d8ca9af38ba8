// A chain of lines and a stub walked from the load with the segment and stub models, against
// ngspice's AC analysis of the same circuit (T elements and an LTRA line; values from
// tools/line_ngspice_reference.py).
#include <gtest/gtest.h>

#include "circuit/lines/records.h"
#include "line_check.h"

namespace {

constexpr long double c0 = 299792458.0L;
const long double w1 = 2.0L * pi * 1e9L;

struct spice_point {
    long double f, re, im;
};

const spice_point ngspice_load_voltage[] = {
    {3.000000000000000e+08L, -6.179019294003544e-01L, 2.098920942557086e-01L},
    {6.000000000000000e+08L, 4.800309759470868e-01L, -3.911526303212411e-01L},
    {9.000000000000000e+08L, -2.675615189650044e-01L, 4.897665243162669e-01L},
    {1.200000000000000e+09L, 5.276738971651528e-02L, -4.745292248402283e-01L},
};

// A lossless ideal line of impedance Z and electrical length theta at 1 GHz.
tseg lossless(long double Z, long double theta)
{
    tseg g;
    g.Zo = Z;
    g.So = theta * c0 / w1;
    return g;
}

TEST(LineChainNgspice, LoadVoltageOfLinesStubAndLossyLine)
{
    const tseg t1 = lossless(50, 0.7L), t3 = lossless(70, 1.0L);
    tseg lossy;
    lossy.Ro = 2;
    lossy.Lo = 2.5e-7L;
    lossy.Co = 1e-10L;
    lossy.So = 0.3L;
    lossy.Zo = 50;
    tstub stub;
    stub.stubval = 1;
    stub.stubori = 0;
    stub.stubZo = 35;
    stub.stubsqere = 1;
    stub.stubSo = 0.5L * c0 / w1;
    const param p;
    const tsub s;
    for (const spice_point& pt : ngspice_load_voltage) {
        const long double w = 2 * pi * pt.f;
        const complexl z5(100);
        const complexl z4 = lossy.input_impedance_at(p, z5, w, s);
        const complexl z2 = par_combine(t3.input_impedance_at(p, z4, w, s),
                                        stub.input_impedance_at(p, w, s));
        const complexl z1 = t1.input_impedance_at(p, z2, w, s);
        const complexl v1 = z1 / (z1 + complexl(50));
        const complexl v5 = v1 * t1.chain_transfer_at(p, z2, w, s) * t3.chain_transfer_at(p, z4, w, s)
                            * lossy.chain_transfer_at(p, z5, w, s);
        EXPECT_TRUE(near_c(v5, complexl(pt.re, pt.im), 1e-12L)) << static_cast<double>(pt.f);
    }
}

}  // namespace
