// An elliptic design whose pass-band edge is given at a typed attenuation ("Standard Pass Band
// Atten" clear): the stop band begins at the ratio typed in "Stop Band Ratio" (relative to that
// edge), designed through the main window. The figures are the degree equation's, found by
// tools/elliptic_typed_edge_reference.py (scipy's complete elliptic integrals and ellip): order
// 5, 0.05 dB ripple, 1 dB at the edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/poly2.h"
#include "graph/spec_summary.h"
#include "lumped_design_support.h"
#include "ui/main_window/main_window.h"

namespace {

struct typed_edge_row {
    const char* cls;    // "Low Pass" or "High Pass"
    const char* ratio;  // typed "Stop Band Ratio"
    double ratio_value;
    double stop_db;     // the degree equation's stop-band attenuation
};

long double loss_db(const poly2l& g, long double w) {
    return -20.0L * std::log10(g.magnitude_jw(w));
}

// The smallest loss from the stop edge outwards (sampled, then refined around the smallest).
long double least_stop_loss(const poly2l& g, long double edge, bool low) {
    long double least = 1e9L;
    for (int i = 0; i <= 20000; ++i) {
        const long double x = edge * std::pow(50.0L, static_cast<long double>(i) / 20000.0L);
        const long double w = low ? x : 1.0L / x;
        least = std::min(least, loss_db(g, w));
    }
    return least;
}

class TypedEdgeStopRatioTest : public LumpedDesignTest {};

TEST_F(TypedEdgeStopRatioTest, TheTypedRatioIsTheStopBandOfTheDesign) {
    const typed_edge_row rows[] = {
        {"Low Pass", "2", 2.0, 60.0693989958},
        {"Low Pass", "3", 3.0, 79.4653082348},
        {"High Pass", "2", 2.0, 60.0693989958},
    };
    // Each row twice: a second design after the first may not keep the first's ratio either.
    for (int pass = 0; pass < 2; ++pass) {
        for (const typed_edge_row& r : rows) {
            SCOPED_TRACE(std::string(r.cls) + " ratio " + r.ratio + " pass " + std::to_string(pass));
            click(m->FilImp, "Lumped");
            click(m->FilType, "Elliptic");
            click(m->HiLoPass, r.cls);
            m->RefreshControls();
            type_text(m->Order, "5");
            type_text(m->F1, "1");
            type_text(m->Ripple, ".05");
            m->StandardCut->SetChecked(false);
            m->RefreshControls();
            ASSERT_TRUE(m->CutOffAtten->Visible());
            type_text(m->CutOffAtten, "1");
            type_text(m->F3, r.ratio);
            m->RefreshControls();
            gs.val = 0;
            m->Sdomain->Click();
            Application()->ProcessMessages();
            ASSERT_EQ(gslcl.val, 1);
            const bool low = std::string(r.cls) == "Low Pass";
            EXPECT_NEAR(static_cast<double>(loss_db(gslcl, 1.0L)), 1.0, 1e-3) << "the typed edge";
            const long double edge_w = low ? r.ratio_value : 1.0 / r.ratio_value;
            EXPECT_NEAR(static_cast<double>(loss_db(gslcl, edge_w)), r.stop_db, 0.05) << "at the typed stop edge";
            const double least = static_cast<double>(least_stop_loss(gslcl, r.ratio_value, low));
            EXPECT_GT(least, r.stop_db - 0.05) << "the stop band from the typed edge on";
            // The stated figure is the delivered design's: within the summary's two decimals,
            // not the figure of a search trial at a neighbouring stop edge.
            EXPECT_NEAR(std::fabs(gslcl.param.stoprip), least, 0.005) << "the stated stop-band attenuation";
            bool stated_ratio = false;
            for (const summary_row& row : build_spec_summary(gslcl.param, false).rows)
                if (row.text == std::string("Stop Band Ratio = ") + r.ratio) stated_ratio = true;
            EXPECT_TRUE(stated_ratio) << "the design block states the typed ratio";
        }
    }
}

}  // namespace
