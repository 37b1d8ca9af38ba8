// Start-up connects the prototype computation: once the permanent forms exist, the driver's
// searches, the prototype update and the transfer-function builder reach the real stages.
#include <gtest/gtest.h>

#include "approx/hourglass.h"
#include "approx/prototype_driver.h"
#include "approx/prototype_update.h"
#include "approx/stopband_prototype.h"
#include "approx/transfer_links.h"
#include "ui/permanent_forms.h"
#include "ui_test_support.h"

namespace {

// Saves the four global link tables, clears the links under test and puts the tables back
// afterwards, so that a link found set in the test body was installed there and later tests see
// the tables as they were.
class PrototypeChainStartup : public PermanentFormsTest {
protected:
    void SetUp() override
    {
        PermanentFormsTest::SetUp();
        driver_ = driver_links;
        plane_ = prototype_plane;
        hooks_ = transfer_hooks;
        stopband_ = stopband_links;
        // Cleared after the base set-up and after the copies are taken: the copies keep the
        // earlier values, and nothing the base installs can satisfy the checks.
        driver_links.update_prototype = nullptr;
        prototype_plane.compute_prototype = nullptr;
        transfer_hooks.compute_prototype = nullptr;
        transfer_hooks.compute_stopband_prototype = nullptr;
        stopband_links.hourglass_prototype = nullptr;
    }
    void TearDown() override
    {
        PermanentFormsTest::TearDown();
        // Restored whole, by value, once the base fixture has finished its own tear-down.
        driver_links = driver_;
        prototype_plane = plane_;
        transfer_hooks = hooks_;
        stopband_links = stopband_;
    }
    prototype_driver_links driver_{};
    prototype_plane_links plane_{};
    transfer_links hooks_{};
    stopband_prototype_links stopband_{};
};

TEST_F(PrototypeChainStartup, PermanentFormsInstallTheChain)
{
    // The only step between the cleared links and the checks. Comparing addresses also catches a
    // link set to the wrong function, which a null check would let through.
    create_permanent_forms();
    EXPECT_EQ(driver_links.update_prototype, &update_prototype);
    EXPECT_EQ(prototype_plane.compute_prototype, &compute_prototype);
    EXPECT_EQ(transfer_hooks.compute_prototype, &compute_prototype);
    EXPECT_EQ(transfer_hooks.compute_stopband_prototype, &compute_stopband_prototype);
    EXPECT_EQ(stopband_links.hourglass_prototype, &hourglass_prototype);
    EXPECT_NE(driver_links.sequence_lumped_zeros, nullptr);
}

}  // namespace
