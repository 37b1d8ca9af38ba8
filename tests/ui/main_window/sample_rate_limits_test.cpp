// The sample rates the specification checks accept at their two ends, just above twice the pass
// band and 10000 times it, still give the design that was asked for: the real main window's
// digital page, a prewarped bilinear Butterworth low pass, "Synthesize Filter", and the poles
// of the cascade it keeps against scipy's (tools/gen_sample_rate_limit_table.py), each measured
// by its distance from z = 1, where the poles crowd as the rate grows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

namespace sample_rate_limits_test_file {

#include "sample_rate_limit_table.inc"

using cplx = std::complex<long double>;

// The table's frequencies are whole numbers of hertz: their digits, as a user types them.
std::string whole(double hz) { return std::to_string(static_cast<long long>(hz)); }

// The roots of a section's denominator, each as root - 1: the polynomial is shifted to
// z = 1 + w first, so that the roots near 1 keep their digits.
std::vector<cplx> roots_minus_one(const polysl& d) {
    if (d.or == 1) return {cplx(-(d.co[0] + d.co[1]) / d.co[1], 0)};
    if (d.or != 2) return {};
    const long double a = d.co[2];
    const long double b = d.co[1] + 2 * d.co[2];
    const long double c = d.co[0] + d.co[1] + d.co[2];
    const cplx root = std::sqrt(cplx(b * b - 4 * a * c, 0));
    // The larger root without cancellation, the other from their product.
    const cplx q = -(cplx(b, 0) + (b >= 0 ? root : -root)) / 2.0L;
    return {q / a, cplx(c, 0) / q};
}

class SampleRateLimits : public ShownMainWindowTest {
protected:
    void TearDown() override {
        implementation = {};
        implementation.passive = 1;
        // The high orders move the G(z) window to its cascade form, which the program keeps for
        // the designs after them: the standard form it starts with is given back.
        discrete_form_code = 1;
        ShownMainWindowTest::TearDown();
    }
};

TEST_F(SampleRateLimits, AcceptedRatesGiveTheAskedPoles) {
    RecordingNoticeSink sink;
    for (const rate_limit_case& c : rate_limit_cases) {
        SCOPED_TRACE(c.name);
        Main->FilImp->SetItemIndex(index_of_text(Main->FilImp, "Digital"));
        Main->FilType->SetItemIndex(index_of_text(Main->FilType, "Butterworth"));
        Main->Alias->SetChecked(true);
        Main->Order->SetText(std::to_string(c.order));
        Main->F1->SetText(whole(c.f));
        Main->Frequency->SetText(whole(c.fs));
        Application()->ProcessMessages();
        sink.notices.clear();
        Main->Zdomain->Click();
        Application()->ProcessMessages();
        // The design is accepted. At these rates the multiplied-out form of the higher orders keeps
        // too few digits near z = 1: the window then offers only the section forms, and says so;
        // no other notice is given.
        bool standard_refused = false;
        for (const notice& n : sink.notices) {
            if (n.title == "Notice" && n.line1.rfind("The Standard Form of This G(z) Misses Its Sections by ", 0) == 0) {
                standard_refused = true;
                continue;
            }
            ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
        }
        ASSERT_TRUE(GZfunc.get() != nullptr && GZfunc->Visible());
        EXPECT_EQ(GZfunc->Stan->Enabled(), !standard_refused);
        ASSERT_EQ(sample_interval, 1.0 / c.fs);

        std::vector<cplx> got;
        for (int s = 1; s <= gzmp.npol; ++s)
            for (const cplx& w : roots_minus_one(gzmp.section[s].den)) got.push_back(w);
        ASSERT_EQ(static_cast<int>(got.size()), c.poles);
        // Each reference pole has one of the design's within 1e-9 of its distance from 1.
        double worst = 0;
        for (int k = 0; k < c.poles; ++k) {
            const cplx want(c.re[k], c.im[k]);
            long double nearest = 1e300L;
            for (const cplx& w : got) nearest = std::min(nearest, std::abs(w - want) / std::abs(want));
            worst = std::max(worst, static_cast<double>(nearest));
        }
        EXPECT_LE(worst, 1e-9);
    }
}

}  // namespace sample_rate_limits_test_file
