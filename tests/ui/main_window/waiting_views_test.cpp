// Hidden controls of the main window get their widgets when first shown (or asked for); the
// window then looks and tabs exactly as when every control had its widget from the start. Each
// case runs the program both ways in this process and compares: the window's picture, the tab
// order (the widgets Tab can reach, in the window's focus chain), and the stacking of every
// container's widgets.
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "design/mode_flags.h"
#include "platform/controls.h"
#include "platform/qt_mirror.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/program.h"
#include "../ui_test_support.h"

namespace {

// Every control of the window, parents before their children, in the model's order.
std::vector<TControl*> controls_of(TWinControl* root) {
    std::vector<TControl*> out;
    std::function<void(TWinControl*)> walk = [&](TWinControl* w) {
        for (int i = 0; i < w->ControlCount(); ++i) {
            TControl* c = w->Controls(i);
            out.push_back(c);
            if (auto* inner = dynamic_cast<TWinControl*>(c)) walk(inner);
        }
    };
    walk(root);
    return out;
}

std::string path_of(const TControl* c) {
    std::string path;
    for (; c && c->Parent(); c = c->Parent()) {
        std::string name = c->Name();
        if (name.empty()) {
            for (int i = 0; i < c->Parent()->ControlCount(); ++i) {
                if (c->Parent()->Controls(i) == c) name = "#" + std::to_string(i);
            }
        }
        path = "/" + name + path;
    }
    return path;
}

struct window_state {
    QImage picture;
    std::vector<std::string> tab_order;
    std::vector<std::string> stacking;  // one line per container: its widgets, back to front
    int without_widget = 0;             // controls that had no view before the widgets were read
};

// What the window shows, read through the widgets of every control (which makes those that
// still wait, so the count of those is taken first).
window_state read_window() {
    window_state s;
    const std::vector<TControl*> controls = controls_of(Main);
    for (TControl* c : controls) s.without_widget += c->View() == nullptr ? 1 : 0;
    std::map<const QWidget*, std::string> names;
    for (TControl* c : controls) {
        if (c->Showing()) names[qt_widget(c)] = path_of(c);
    }
    QWidget* window = qt_widget(Main)->window();
    Application()->ProcessMessages();
    s.picture = window->grab().toImage();
    const auto name_of = [&](const QWidget* w) {
        for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
            if (auto it = names.find(p); it != names.end()) {
                return it->second + (p == w ? "" : std::string(" > ") + w->metaObject()->className());
            }
        }
        return std::string("? ") + w->metaObject()->className();
    };
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isVisibleTo(window)) {
            s.tab_order.push_back(name_of(w));
        }
    }
    for (TControl* c : controls) {
        auto* box = dynamic_cast<TWinControl*>(c);
        if (!box || box->ControlCount() == 0 || !c->Showing()) continue;
        std::string line = path_of(c) + ":";
        for (const QObject* o : qt_widget(c)->children()) {
            if (auto* w = qobject_cast<const QWidget*>(o); w && w->isVisibleTo(window)) line += " " + name_of(w);
        }
        s.stacking.push_back(line);
    }
    return s;
}

// The last page of every tab control hidden and the tab control resized (its bar is placed
// again), all while the tab controls are not on screen.
void hide_a_page_of_every_tab_control() {
    for (TControl* c : controls_of(Main)) {
        auto* tabs = dynamic_cast<TTabControl*>(c);
        if (!tabs || tabs->ControlCount() == 0 || c->Showing()) continue;
        tabs->Controls(tabs->ControlCount() - 1)->SetVisible(false);
        tabs->SetWidth(tabs->Width() + 1);
    }
}

class WaitingViews : public PermanentFormsTest {
protected:
    void TearDown() override {
        set_views_wait_until_shown(true);
        PermanentFormsTest::TearDown();
    }

    // Starts the program with its widgets made either way, runs `act` on the shown window,
    // reads the window and closes the program.
    window_state run(bool wait, const std::function<void()>& act) {
        set_views_wait_until_shown(wait);
        ldb = lfreq = lpass = 0;
        install_qt_mirror();
        create_permanent_forms();
        finish_startup();
        Main->Show();
        Application()->ProcessMessages();
        act();
        Application()->ProcessMessages();
        window_state s = read_window();
        destroy_forms();
        uninstall_qt_mirror();
        return s;
    }

    static void expect_same(const window_state& made_at_once, const window_state& waited) {
        EXPECT_EQ(made_at_once.without_widget, 0);
        EXPECT_EQ(waited.tab_order, made_at_once.tab_order);
        EXPECT_EQ(waited.stacking, made_at_once.stacking);
        ASSERT_EQ(waited.picture.size(), made_at_once.picture.size());
        EXPECT_TRUE(waited.picture == made_at_once.picture) << "the window looks different";
    }
};

TEST_F(WaitingViews, TheStartedWindowIsTheSame) {
    const window_state at_once = run(false, [] {});
    const window_state waited = run(true, [] {});
    // Most controls are on pages that are not shown at the start.
    EXPECT_GT(waited.without_widget, 500);
    expect_same(at_once, waited);
}

// Every hidden control shown, the last first: the waiting widgets are made in the reverse of the
// order the others were, pages land on top of one another and every tab-control page and radio
// button is on screen. A hidden radio group has gained an item first (its button is made at
// once in the one way, with the group's other buttons in the other), and every tab control
// has a hidden page.
TEST_F(WaitingViews, EveryControlShownLastFirstLooksAndTabsTheSame) {
    const auto act = [] {
        const std::vector<TControl*> controls = controls_of(Main);
        for (TControl* c : controls) {
            auto* group = dynamic_cast<TRadioGroup*>(c);
            if (group && !c->Showing()) {
                group->Items()->Add("Another");
                break;
            }
        }
        hide_a_page_of_every_tab_control();
        for (auto it = controls.rbegin(); it != controls.rend(); ++it) (*it)->SetVisible(true);
    };
    const window_state at_once = run(false, act);
    const window_state waited = run(true, act);
    EXPECT_GT(waited.tab_order.size(), 300u);
    expect_same(at_once, waited);
}

// A control's widget asked for while it is hidden is made then, with the tab order kept; then
// every control is shown, parents first (a tab control before its hidden page).
TEST_F(WaitingViews, AWidgetAskedForWhileHiddenKeepsTheTabOrder) {
    const auto act = [] {
        hide_a_page_of_every_tab_control();
        const std::vector<TControl*> controls = controls_of(Main);
        int asked = 0;
        for (auto it = controls.rbegin(); it != controls.rend() && asked < 40; ++it) {
            if (!(*it)->Showing() && dynamic_cast<TWinControl*>(*it)) {
                ASSERT_NE(qt_widget(*it), nullptr);
                ++asked;
            }
        }
        for (TControl* c : controls) c->SetVisible(true);
    };
    const window_state at_once = run(false, act);
    const window_state waited = run(true, act);
    expect_same(at_once, waited);
}

}  // namespace
