// The prototype chain as the program connects it at start-up: the hooks point at the real
// update, stop-band stage and driver, and a design whose searches need nested trial designs
// runs them through the real prototype update.
#include "approx/prototype_chain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "approx/hourglass.h"
#include "approx/prototype_driver.h"
#include "approx/prototype_update.h"
#include "approx/stopband_prototype.h"
#include "approx/transfer_links.h"
#include "design/design_state.h"
#include "driver_test_support.h"
#include "numeric/notice.h"

namespace {

using namespace driver_test;

// The link records the chain installs, and the flags the specification checks of the
// stop-band stage read, saved and put back.
class chain_guard {
public:
    chain_guard()
        : plane_(prototype_plane), hooks_(transfer_hooks), stopband_(stopband_links),
          busy_(design_busy), shown_(notice_shown), loading_(design_loading)
    {
        prototype_plane = {};
        transfer_hooks = {};
        stopband_links = {};
        driver_links = {};
        design_busy = 1;  // the checks answer "no failure" inside a design run
        notice_shown = 0;
        design_loading = 0;
    }
    ~chain_guard()
    {
        prototype_plane = plane_;
        transfer_hooks = hooks_;
        stopband_links = stopband_;
        design_busy = busy_;
        notice_shown = shown_;
        design_loading = loading_;
    }
    chain_guard(const chain_guard&) = delete;
    chain_guard& operator=(const chain_guard&) = delete;

private:
    prototype_plane_links plane_;
    transfer_links hooks_;
    stopband_prototype_links stopband_;
    std::uint8_t busy_, shown_, loading_;
};

class Chain : public ::testing::Test {
protected:
    driver_guard driver;
    chain_guard chain;
    model_controls controls;
    driver_controls extra;
    RecordingNoticeSink notices;
};

TEST_F(Chain, InstallsTheRealStages)
{
    install_prototype_chain();
    EXPECT_EQ(driver_links.update_prototype, &update_prototype);
    EXPECT_EQ(prototype_plane.compute_prototype, &compute_prototype);
    EXPECT_EQ(transfer_hooks.compute_prototype, &compute_prototype);
    EXPECT_EQ(transfer_hooks.compute_stopband_prototype, &compute_stopband_prototype);
    EXPECT_EQ(stopband_links.hourglass_prototype, &hourglass_prototype);
    // What belongs to other stages is left to them.
    EXPECT_EQ(transfer_hooks.compute_continuous_transfer, nullptr);
    EXPECT_EQ(driver_links.sequence_lumped_zeros, nullptr);
}

// An Elliptic low pass with a 1 dB pass-band edge and the stop band as a ratio: the driver's
// stop-band-ratio search runs its trials through the installed update (without it the design
// fails with "Prototype Update Not Available"). The result has the asked edge attenuation
// within the search's tolerance, and the search state and the design's ratio are given back.
TEST_F(Chain, SearchRunsThroughTheRealUpdate)
{
    for (int n : {3, 4, 5}) {
        driver_design(6, n);
        driver_links = {};
        install_prototype_chain();
        dbrip = -0.25L;
        edge_attenuation(1.0);
        notices.notices.clear();
        gsproto.val = gsproto_cir.val = ks.val = 0;
        update_prototype();
        ASSERT_EQ(gsproto.val, 1) << n;
        ASSERT_EQ(gsproto_cir.val, 1) << n;
        EXPECT_TRUE(notices.notices.empty()) << n;
        EXPECT_NEAR(static_cast<double>(db_at(gsproto, 1.0L)), -1.0, 1e-4) << n;
        // The update gives the prototype unit gain at s = 0.
        EXPECT_TRUE(close(gsproto.evaluate(0.0L), 1.0L, 4096)) << n;
        EXPECT_EQ(gprzero.or, n / 2) << n;
        const prototype_search_state& st = search_state();
        EXPECT_EQ(st.ratio_search_started, 0);
        EXPECT_EQ(st.ratio_trials, 0);
        EXPECT_EQ(passf, passf_base);
        EXPECT_EQ(stopband_search_active, 0);
    }
}

// The same design without the chain: the search cannot run.
TEST_F(Chain, WithoutTheChainTheSearchFailsOpenly)
{
    driver_design(6, 5);
    driver_links = {};
    prototype_plane.compute_prototype = &compute_prototype;
    dbrip = -0.25L;
    edge_attenuation(1.0);
    gsproto.val = gsproto_cir.val = ks.val = 0;
    update_prototype();
    EXPECT_EQ(gsproto.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line2, "Prototype Update Not Available");
}

}  // namespace
