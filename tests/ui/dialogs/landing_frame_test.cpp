// The partner-information frame: every link opens its page in the browser registered for
// "html", else in the one for "htm"; "Close" hides the frame and both boxes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/services_test_support.h"
#include "ui/dialogs/landing_frame.h"
#include "ui/host_export/orvex_page.h"

namespace {

using calvera::platform::registry_root;

// Clicks the controls of a parentless landing frame and compares the recorded launch requests with
// the expected addresses. register_browser links an extension to a class and the class to a quoted
// program path, and links pairs controls with addresses. Each test creates its services before the
// frame, which reaches them without being given them, so they also outlive it.
void register_browser(calvera::platform::MemoryRegistry& registry, const std::string& extension,
                      const std::string& program) {
    const std::string cls = extension + ".Browser";
    registry.set_default(registry_root::classes_root, "." + extension, cls);
    registry.set_default(registry_root::classes_root, cls + "\\shell\\open\\command", "\"" + program + "\" \"%1\"");
}

// The control is borrowed from the frame, so a case must not be used after its frame is gone.
struct link_case {
    TControl* control;
    std::string address;
};

std::vector<link_case> links(TLandingFrame& f) {
    return {{f.TavikLogo, orvex_maker_address},
            {f.Tavikurl, orvex_maker_address},
            {f.TavikContact, landing_pages::tavik_contact},
            {f.TavikEval, landing_pages::tavik_evaluation},
            {f.Sonnetlogo, sonnet_maker_address},
            {f.SonnetURL, sonnet_maker_address},
            {f.SonnetContact, landing_pages::sonnet_contact},
            {f.SonnetLite, landing_pages::sonnet_lite},
            {f.SonnetSuites, landing_pages::sonnet_suites},
            {f.SonnetPro, landing_pages::sonnet_pro},
            {f.SonnetPurchase, landing_pages::sonnet_purchase}};
}

TEST(LandingFrame, EveryLinkOpensItsPageThroughHtmlElseHtm) {
    // New services in each round keep the registrations apart: the "htm" round has no "html"
    // entry, so it can pass only through the fallback. The program is named after the extension,
    // so the request shows which entry was used.
    for (const char* registered : {"html", "htm"}) {
        calvera::platform::TestServices services;
        register_browser(services.registry, registered, std::string("/opt/") + registered);
        TLandingFrame frame(nullptr);
        for (const link_case& c : links(frame)) {
            // Without clearing, the count of one would fail from the second link on.
            services.launcher.requests.clear();
            TControl* control = c.control;
            EXPECT_EQ(control->Cursor(), crHandPoint) << control->Name();
            control->Click();
            ASSERT_EQ(services.launcher.requests.size(), 1u) << control->Name();
            EXPECT_EQ(services.launcher.requests[0].arguments,
                      (std::vector<std::string>{std::string("/opt/") + registered, c.address}))
                << control->Name();
        }
    }
}

TEST(LandingFrame, NoBrowserOpensNothingAndSaysNothing) {
    calvera::platform::TestServices services;
    TLandingFrame frame(nullptr);
    // The registry is empty, so neither extension leads to a program.
    frame.SonnetLite->Click();
    EXPECT_TRUE(services.launcher.requests.empty());
}

TEST(LandingFrame, CloseHidesFrameAndBoxesAndResizeKeepsBoxesAtTheCorner) {
    calvera::platform::TestServices services;
    TLandingFrame frame(nullptr);
    EXPECT_FALSE(frame.Visible());
    EXPECT_FALSE(frame.TavikBox->Visible());
    EXPECT_FALSE(frame.SONBox->Visible());
    // Everything is shown again for each button, because the first pass has hidden it. Either
    // button must hide both boxes, not just the one it is named after.
    for (TButton* close : {frame.TavikClose, frame.SonnetClose}) {
        frame.SetVisible(true);
        frame.SONBox->SetVisible(true);
        frame.TavikBox->SetVisible(true);
        close->Click();
        EXPECT_FALSE(frame.Visible());
        EXPECT_FALSE(frame.TavikBox->Visible());
        EXPECT_FALSE(frame.SONBox->Visible());
    }
    // Each box is moved along a different axis, so the resize handler has to reset both left and
    // top.
    frame.SONBox->SetLeft(30);
    frame.TavikBox->SetTop(40);
    frame.SetBounds(5, 5, TLandingFrame::frame_width + 10, TLandingFrame::frame_height);
    // The handler is called directly, so the check does not depend on SetBounds raising the event.
    frame.FrameResize(&frame);
    for (TGroupBox* box : {frame.TavikBox, frame.SONBox}) {
        EXPECT_EQ(box->Left(), 0);
        EXPECT_EQ(box->Top(), 0);
    }
    EXPECT_FALSE(frame.EMtutorial->Enabled());
    EXPECT_FALSE(frame.EMVideo->Enabled());
}

}  // namespace
