// Two-port Touchstone files from S: the option line, the format's order of the entries
// (11, 21, 12, 22), magnitude and angle in degrees or real and imaginary parts, and Z and Y
// by their closed forms for a series arm Z (Z has no matrix, y11 = y22 = 1/Z, y12 = -1/Z) and a
// shunt arm Y (Y has no matrix, every z = 1/Y).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "export/touchstone_writer.h"

namespace {

using namespace calvera::touchstone;
using cx = std::complex<double>;

complexl cl(cx z) { return complexl(z.real(), z.imag()); }

two_port_sample sample(double hz, cx s11, cx s21, cx s12, cx s22) {
    two_port_sample p;
    p.hertz = hz;
    p.s[0][0] = cl(s11);
    p.s[1][0] = cl(s21);
    p.s[0][1] = cl(s12);
    p.s[1][1] = cl(s22);
    return p;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::vector<double> numbers(const std::string& line) {
    std::vector<double> v;
    std::istringstream in(line);
    for (double x; in >> x;) v.push_back(x);
    return v;
}

TEST(TouchstoneWriter, WritesTheOptionLineAndTheFormatsOrder) {
    two_port_request r;
    r.kind = parameter::s;
    r.reference = 50;
    r.comments = {"first", "second"};
    const std::vector<two_port_sample> points = {sample(1e6, {0.1, 0.2}, {0.3, -0.4}, {-0.5, 0}, {0, 0.6}),
                                                 sample(2e6, {0, 0}, {1, 0}, {0, -1}, {-1, 0})};
    two_port_file ri_file = two_port_text(points, [&] { auto q = r; q.real_imaginary = true; return q; }());
    ASSERT_TRUE(ri_file.ok);
    const auto ri = lines_of(ri_file.text);
    ASSERT_EQ(ri.size(), 5u);
    EXPECT_EQ(ri[0], "! first");
    EXPECT_EQ(ri[1], "! second");
    EXPECT_EQ(ri[2], "# HZ S RI R 50");
    const double want_ri[] = {1e6, 0.1, 0.2, 0.3, -0.4, -0.5, 0, 0, 0.6};
    const auto got = numbers(ri[3]);
    ASSERT_EQ(got.size(), 9u);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want_ri[i], 1e-12 * std::max(1.0, std::abs(want_ri[i]))) << i;

    const two_port_file ma_file = two_port_text(points, r);
    ASSERT_TRUE(ma_file.ok);
    const auto ma = lines_of(ma_file.text);
    EXPECT_EQ(ma[2], "# HZ S MA R 50");
    const auto second = numbers(ma[4]);
    ASSERT_EQ(second.size(), 9u);
    // 0 (angle 0 for an exact zero), 1 at 0 deg, 1 at -90 deg, 1 at 180 deg.
    const double want_ma[] = {2e6, 0, 0, 1, 0, 1, -90, 1, 180};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(second[i], want_ma[i], 1e-9) << i;
}

TEST(TouchstoneWriter, ZAndYOfASeriesAndAShuntArm) {
    const double r = 50;
    const cx z(20, 35);  // the arm's impedance; as a shunt arm its admittance is 1/z
    const cx d = z + 2.0 * r;
    const two_port_sample series = sample(1e6, z / d, 2.0 * r / d, 2.0 * r / d, z / d);
    const cx yr = r / z;  // the shunt arm's admittance times r
    const cx e = 2.0 + yr;
    const two_port_sample shunt = sample(1e6, -yr / e, 2.0 / e, 2.0 / e, -yr / e);
    two_port_request q;
    q.reference = r;
    q.real_imaginary = true;

    q.kind = parameter::z;
    two_port_file f = two_port_text({series}, q);
    EXPECT_FALSE(f.ok);
    EXPECT_TRUE(f.text.empty());
    EXPECT_EQ(f.missing_at_hertz, 1e6);
    f = two_port_text({shunt}, q);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(lines_of(f.text)[0], "# HZ Z RI R 1");
    auto v = numbers(lines_of(f.text)[1]);
    ASSERT_EQ(v.size(), 9u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(v[1 + 2 * k], z.real(), 1e-9 * std::abs(z)) << k;
        EXPECT_NEAR(v[2 + 2 * k], z.imag(), 1e-9 * std::abs(z)) << k;
    }

    q.kind = parameter::y;
    f = two_port_text({shunt}, q);
    EXPECT_FALSE(f.ok);
    f = two_port_text({series}, q);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(lines_of(f.text)[0], "# HZ Y RI R 1");
    v = numbers(lines_of(f.text)[1]);
    ASSERT_EQ(v.size(), 9u);
    const cx y = 1.0 / z;
    const double sign[4] = {1, -1, -1, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(v[1 + 2 * k], sign[k] * y.real(), 1e-9 * std::abs(y)) << k;
        EXPECT_NEAR(v[2 + 2 * k], sign[k] * y.imag(), 1e-9 * std::abs(y)) << k;
    }
    EXPECT_EQ(two_port_extension(parameter::z), std::string("z2p"));
    EXPECT_EQ(two_port_extension(parameter::y), std::string("y2p"));
    EXPECT_EQ(two_port_extension(parameter::s), std::string("s2p"));
}

TEST(TouchstoneWriter, RefusesAnEmptySweepAndFrequenciesNotAboveZero) {
    two_port_request q;
    EXPECT_FALSE(two_port_text({}, q).ok);
    const two_port_sample at_zero = sample(0, 0.5, 0.5, 0.5, 0.5);
    EXPECT_FALSE(two_port_text({at_zero}, q).ok);
    two_port_sample nan = sample(1e3, 0.5, 0.5, 0.5, 0.5);
    nan.s[0][1] = complexl(std::nan(""), 0);
    EXPECT_FALSE(two_port_text({nan}, q).ok);
}

}  // namespace
