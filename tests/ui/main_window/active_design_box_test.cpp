// The "Active Design" box of the active page holds every option its topology shows: for each
// topology a user can choose, each filter class and type, an odd and an even order, and each
// option box of the design turned the other way, every visible control lies inside the box's
// frame, meets no visible sibling, and is the widget a mouse press at its middle reaches in the
// real (offscreen) window. A real click on "Alternate Notch" of an MFB band pass ticks it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controls_reading.h"
#include "platform/forms_modal.h"
#include "platform/qt_mirror.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "../layout_audit_support.h"
#include "../ui_test_support.h"

namespace {

using layout_audit::click;

class ActiveDesignBox : public ShownMainWindowTest {
protected:
    // The visible controls of the box that a user works with (the thin line under the caption
    // is drawn behind them and is left out).
    static std::vector<TControl*> options() {
        std::vector<TControl*> shown;
        for (int i = 0; i < Main->CirParm->ControlCount(); ++i) {
            TControl* c = Main->CirParm->Controls(i);
            if (c->Visible() && c != Main->ActivePanel) shown.push_back(c);
        }
        return shown;
    }

    // Every finding of the box in its present state, one line each.
    static std::vector<std::string> findings() {
        std::vector<std::string> found;
        const TControl* box = Main->CirParm;
        const TRect frame{2, 14, box->Width() - 2, box->Height() - 2};
        const std::vector<TControl*> shown = options();
        QWidget* window = qt_widget(Main)->window();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const TControl& c = *shown[i];
            const TRect r = c.BoundsRect();
            if (r.Left < frame.Left || r.Top < frame.Top || r.Right > frame.Right || r.Bottom > frame.Bottom)
                found.push_back(c.Name() + " outside the box");
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const TRect o = shown[j]->BoundsRect();
                if (r.Left < o.Right && o.Left < r.Right && r.Top < o.Bottom && o.Top < r.Bottom)
                    found.push_back(c.Name() + " meets " + shown[j]->Name());
            }
            // What a press at the middle of the control reaches in the window.
            QWidget* w = qt_widget(&c);
            if (w == nullptr) continue;
            const QPoint middle = w->mapTo(window, w->rect().center());
            QWidget* hit = window->childAt(middle);
            if (hit == nullptr || (hit != w && !w->isAncestorOf(hit)))
                found.push_back(c.Name() + " cannot be reached by the mouse");
        }
        if (box->Top() + box->Height() > Main->ActIdealBox->Top()) found.push_back("CirParm meets ActIdealBox");
        return found;
    }

    void look(const std::string& state) {
        ++states_;
        for (const std::string& f : findings()) seen_.emplace(f, state);
    }

    // The state again with each option box of the design turned the other way (one at a time,
    // put back after): options show and hide others ("Pos  Enhance" and "Alternate Notch",
    // the two absorbing boxes, the leap frog settings, the high/low stages).
    void look_with_options(const std::string& state) {
        look(state);
        std::vector<TCheckBox*> boxes;
        for (TControl* c : options()) {
            if (auto* b = dynamic_cast<TCheckBox*>(c); b && b->Enabled()) boxes.push_back(b);
        }
        if (Main->EvenOrder->Showing()) boxes.push_back(Main->EvenOrder);
        for (TCheckBox* b : boxes) {
            if (!b->Showing()) continue;
            const bool was = b->Checked();
            b->SetChecked(!was);
            Application()->ProcessMessages();
            look(state + " / " + b->Name() + (was ? " off" : " on"));
            b->SetChecked(was);
            Application()->ProcessMessages();
        }
    }

    int states_ = 0;
    std::map<std::string, std::string> seen_;
};

TEST_F(ActiveDesignBox, EveryTopologyShowsItsOptionsInsideTheBox) {
    ModalScript notices;  // notices a choice raises are closed, as a user would
    ASSERT_TRUE(click(Main->FilImp, "Active"));
    const layout_audit::unpainted_window unpainted(*Main);
    const std::vector<std::string> topologies = {"Thomas 1", "Thomas 2", "Akerberg",  "Sallen && Key", "MFB",
                                                 "Leap Frog", "Parallel", "GIC Biquad", "GIC Ladder"};
    std::set<std::string> topologies_seen;
    const std::vector<std::string> classes = Main->HiLoPass->Items()->items();
    const std::vector<std::string> types = Main->FilType->Items()->items();
    for (const std::string& cls : classes) {
        click(Main->FilType, "Butterworth");  // time-domain types lock the class
        if (!click(Main->HiLoPass, cls)) continue;
        for (const std::string& type : types) {
            if (!click(Main->FilType, type)) continue;
            for (const char* order : {"5", "6"}) {
                if (Main->Order->Showing()) {
                    Main->Order->SetText(order);
                    Application()->ProcessMessages();
                }
                for (const std::string& topology : topologies) {
                    if (!click(Main->ActType, topology)) continue;  // not offered for this design
                    topologies_seen.insert(topology);
                    look_with_options(cls + " / " + type + " / order " + order + " / " + topology);
                }
            }
        }
    }
    EXPECT_EQ(topologies_seen.size(), topologies.size());
    EXPECT_GT(states_, 1000);
    EXPECT_EQ(layout_audit::listed(seen_), "") << "over " << states_ << " states";
}

// The design a user could not finish: an MFB elliptic band pass shows "Alternate Notch" with "T Caps" and
// "Equal Caps Gain" below "Absorb 1st Orders"; a press of the mouse on its indicator, sent to
// the window where a user's would go, ticks it, and a second one unticks it.
TEST_F(ActiveDesignBox, AClickOnAlternateNotchOfAnMfbBandPassTicksIt) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Active"));
    ASSERT_TRUE(click(Main->HiLoPass, "Band Pass"));
    ASSERT_TRUE(click(Main->FilType, "Elliptic"));
    Main->Order->SetText("5");
    Application()->ProcessMessages();
    ASSERT_TRUE(click(Main->ActType, "MFB"));
    ASSERT_TRUE(Main->BTalt->Showing());
    ASSERT_TRUE(Main->Tcaps->Showing());
    ASSERT_TRUE(Main->Anofirst->Showing());
    ASSERT_FALSE(Main->BTalt->Checked());

    QWidget* window = qt_widget(Main)->window();
    QWidget* box = qt_widget(Main->BTalt);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    for (const bool ticked : {true, false}) {
        const QPoint indicator = box->mapTo(window, QPoint(6, box->height() / 2));
        QWidget* hit = window->childAt(indicator);
        ASSERT_NE(hit, nullptr);
        ASSERT_TRUE(hit == box || box->isAncestorOf(hit)) << "the press reaches " << hit->objectName().toStdString();
        QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window, indicator));
        Application()->ProcessMessages();
        EXPECT_EQ(Main->BTalt->Checked(), ticked);
    }
    // The rows that were cut off lie inside the box.
    for (TControl* c : {static_cast<TControl*>(Main->BTalt), static_cast<TControl*>(Main->Tcaps),
                        static_cast<TControl*>(Main->PosPart), static_cast<TControl*>(Main->Anofirst)}) {
        const TRect r = c->BoundsRect();
        EXPECT_LE(r.Bottom, Main->CirParm->Height() - 2) << c->Name();
        EXPECT_LE(r.Right, Main->CirParm->Width() - 2) << c->Name();
    }
}

}  // namespace
