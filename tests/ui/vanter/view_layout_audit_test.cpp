// The design panel's views are readable in every mode a user reaches in them: the lumped,
// distributed, active, switched-capacitor and digital views after the panel's design run of
// every topology of every class, with the boxes their buttons open (netlist, annotation,
// vectors) and the view options they offer (balanced views, the layout view, the forms and
// number formats of G(z)); the sensitivity panel is out of reach in every one of them. The
// layout audit runs on each view frame with Qt's metrics (offscreen, 96 dpi): no two visible
// sibling controls overlap, nothing reaches out of its box, every caption fits its control and
// no acting control lies wholly under a sibling in front of it. Overlaps the views make on
// purpose are listed with their reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "design/main_values.h"
#include "platform/controls_layout_audit.h"
#include "platform/handler_guard.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/active_view.h"
#include "ui/vanter/digital_view.h"
#include "ui/vanter/distributed_view.h"
#include "ui/vanter/lumped_view.h"
#include "ui/vanter/panel_views.h"
#include "../layout_audit_support.h"
#include "panel_fixture.h"

namespace {

// The views carry their windows' controls under the same names and places: the windows'
// overlaps made on purpose are the views' too.
const std::vector<LayoutException>& view_exceptions = layout_audit::circuit_window_exceptions();

class ViewLayout : public VanterPanelFixture {
protected:
    void SetUp() override {
        VanterPanelFixture::SetUp();
        calvera::ui::install_vanter_views();
        open();
    }
    void TearDown() override {
        EXPECT_EQ(layout_audit::listed(found_), "") << "findings over " << audited_ << " views";
        VanterPanelFixture::TearDown();
    }
    void audit(const TWinControl& view, const std::string& state) {
        ASSERT_TRUE(view.Showing()) << state;
        ++audited_;
        for (const std::string& f : audit_layout(view, view_exceptions, covered_controls::reported)) {
            if (std::getenv("CALVERA_AUDIT_STATES")) std::printf("%s: %s\n", state.c_str(), f.c_str());
            found_.emplace(layout_audit::without_place(f), state);
        }
    }
    // Each box a button of the view opens, audited open and closed again by the same button.
    void audit_boxes(TWinControl& view, const std::string& state, std::initializer_list<const char*> buttons) {
        for (const char* name : buttons) {
            auto* b = dynamic_cast<TButton*>(view.FindComponent(name));
            ASSERT_NE(b, nullptr) << name;
            if (!b->Showing() || !b->Enabled()) continue;
            b->Click();
            Application()->ProcessMessages();
            audit(view, state + " / " + b->Caption());
            if (b->Showing()) b->Click();
            Application()->ProcessMessages();
        }
    }
    // Each view box the view shows, ticked and audited, then cleared again.
    void audit_view_boxes(TWinControl& view, const std::string& state, std::initializer_list<const char*> boxes) {
        for (const char* name : boxes) {
            auto* box = dynamic_cast<TCheckBox*>(view.FindComponent(name));
            ASSERT_NE(box, nullptr) << name;
            if (!box->Showing() || !box->Enabled()) continue;
            box->SetChecked(!box->Checked());
            Application()->ProcessMessages();
            audit(view, state + " / " + name + " turned");
            box->SetChecked(!box->Checked());
            Application()->ProcessMessages();
        }
    }
    static void press(TSpeedButton* b) {
        b->Click();
        Application()->ProcessMessages();
    }

    // No button opens the sensitivity panel (its analysis is not built): "Sens." is hidden or
    // disabled and the panel stays hidden, so it has no layout a user could see.
    static void sensitivity_out_of_reach(const TWinControl& view, const std::string& state) {
        const auto* button = dynamic_cast<const TButton*>(view.FindComponent("Sensitive"));
        const auto* panel = dynamic_cast<const TControl*>(view.FindComponent("SensBox"));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(button->Showing() && button->Enabled()) << state;
        EXPECT_FALSE(panel->Visible()) << state;
    }

    int audited_ = 0;
    std::map<std::string, std::string> found_;
};

// Runs `audit_state` on the view after the panel's design of every topology the list offers for
// every class, the design run by the shape button as a user starts it.
template <class Audit>
void each_design(TVanterBasic& p, TSpeedButton* implementation, TSpeedButton* shape, TListBox* list,
                 Audit audit_state) {
    implementation->Click();
    Application()->ProcessMessages();
    for (TSpeedButton* cls : {p.LoPas_But, p.HiPas_But, p.BPass_But, p.BStop_But}) {
        cls->Click();
        Application()->ProcessMessages();
        const std::vector<std::string> topologies = list->Items()->items();
        for (std::size_t row = 0; row < topologies.size(); ++row) {
            list->SetItemIndex(static_cast<int>(row));
            shape->Click();
            Application()->ProcessMessages();
            audit_state(implementation->Name() + " / " + cls->Name() + " / " + topologies[row]);
        }
    }
}

TEST_F(ViewLayout, TheLumpedViewInEveryClassTopologyAndBox) {
    auto& view = *panel().CirFrame;
    each_design(panel(), panel().BaseLumped, panel().Elliptic_Basic, panel().TopoCirSelect,
                [&](const std::string& state) {
                    if (!view.Showing()) return;
                    audit(view, state);
                    sensitivity_out_of_reach(view, state);
                    audit_boxes(view, state, {"NetList", "Annote"});
                    audit_view_boxes(view, state, {"Balance", "Balance2", "Reso", "Tubular", "Cross", "Zoom"});
                });
    EXPECT_GT(audited_, 40);
}

TEST_F(ViewLayout, TheDistributedViewInEveryClassTopologyAndBox) {
    // A refused design shows no view to audit: the page's changes tried for the refusal's advice
    // are the refusal tests' (DistributedDesigns), so they are not tried here.
    const byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
    auto& view = *panel().TrnFrame;
    each_design(panel(), panel().BaseDistrib, panel().Butter_Basic, panel().TopoTrnSelect,
                [&](const std::string& state) {
                    if (!view.Showing()) return;
                    audit(view, state);
                    audit_boxes(view, state, {"NetList", "Annote"});
                    audit_view_boxes(view, state, {"Layout", "Balance", "Reso", "Acomp", "Zoom"});
                });
    EXPECT_GT(audited_, 40);
}

TEST_F(ViewLayout, TheActiveAndSwitchedCapacitorViewsInEveryClassTopologyAndBox) {
    auto& view = *panel().ActFrame;
    const auto audit_state = [&](const std::string& state) {
        if (!view.Showing()) return;
        audit(view, state);
        sensitivity_out_of_reach(view, state);
        audit_boxes(view, state, {"NetList", "Annotate"});
        audit_view_boxes(view, state, {"Zoom"});
    };
    each_design(panel(), panel().BaseActive, panel().Butter_Basic, panel().TopoActSelect, audit_state);
    each_design(panel(), panel().BaseSwCap, panel().Butter_Basic, panel().TopoSwtSelect, audit_state);
    EXPECT_GT(audited_, 40);
}

TEST_F(ViewLayout, TheDigitalViewInEveryFormAndFormat) {
    auto& view = *dynamic_cast<TVanterDig*>(panel().DigFrame);
    each_design(panel(), panel().BaseDigital, panel().Elliptic_Basic, panel().TopoDigSelect,
                [&](const std::string& state) {
                    if (!view.Showing()) return;
                    for (TRadioButton* form : {view.Stan, view.Casc, view.Para}) {
                        if (!form->Showing()) continue;
                        form->SetChecked(true);
                        Application()->ProcessMessages();
                        // Decimal, a floating binary format (the justification box may show) and a fixed one
                        // (the scales show); the other two lay out as their twins.
                        for (const int format : {0, 1, 3}) {
                            view.Signed->ClickItem(format);
                            Application()->ProcessMessages();
                            const std::string at =
                                state + " / " + form->Caption() + " / " + view.Signed->Items()->Strings(format);
                            audit(view, at);
                            audit_boxes(view, at, {"vector"});
                        }
                    }
                });
    EXPECT_GT(audited_, 40);
}

}  // namespace
