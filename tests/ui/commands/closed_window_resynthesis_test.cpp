// A result window closed from its title bar comes back: on every page, for every topology the
// page offers for a low pass and a band pass that its start-up entries deliver, "Synthesize
// Filter" shows a result window, the windows are closed as the window manager closes them (a
// close event on the top-level widget), and the next "Synthesize Filter" shows a result window
// again. One program start for the whole run.
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "design/main_values.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"
#include "platform/qt_mirror.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

namespace closed_window_resynthesis_test_file {

using ClosedWindowResynthesis = ShownMainWindowTest;

void pick(TRadioGroup* g, const std::string& item) {
    const int i = g->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    g->SetItemIndex(i);
    Application()->ProcessMessages();
}

template <class Table>
TForm* first_shown(Table& windows) {
    for (auto& w : windows)
        if (w.get() != nullptr && w->Visible()) return w.get();
    return nullptr;
}

// The result window a page's command shows, or null.
using finder = std::function<TForm*()>;

// Closes the window as the window manager does: the close event reaches the top-level widget.
void close_from_title_bar(TForm* w) {
    QWidget* top = qt_widget(w)->window();
    ASSERT_NE(top, nullptr);
    top->close();
    Application()->ProcessMessages();
}

struct page_run {
    const char* page;          // the "Implementation" item
    TButton* TMain::*command;  // its "Synthesize Filter"
    finder shown;
    std::function<int()> topologies;                // how many the page offers (1: none to choose)
    std::function<void(int)> choose;                // the topology of that index
    std::function<std::string(int)> topology_name;  // for the trace
};

TEST_F(ClosedWindowResynthesis, EveryTopologyOfEveryPageComesBackAfterItsWindowIsClosed) {
    RecordingNoticeSink sink;
    TMain* m = Main;
    const auto item_text = [](TStrings* items, int i) { return items->Strings(i); };
    const std::vector<page_run> pages = {
        {"Lumped", &TMain::DrawCircuit, [m] { return first_shown(m->CirDrawWindows); }, [] { return 1; }, [](int) {},
         [](int) { return std::string("ladder"); }},
        {"Distrib", &TMain::DrawTrans, [m] { return first_shown(m->CirTlineWindows); },
         [m] { return m->ETDistribTop->Items()->Count(); },
         [m](int i) {
             m->ETDistribTop->SetItemIndex(i);
             if (m->ETDistribTop->OnChange) m->ETDistribTop->OnChange(m->ETDistribTop);
             Application()->ProcessMessages();
         },
         [m, item_text](int i) { return item_text(m->ETDistribTop->Items(), i); }},
        {"Active", &TMain::DrawActive, [m] { return first_shown(m->CirActWindows); },
         [m] { return m->ActType->Items()->Count(); },
         [m](int i) {
             m->ActType->SetItemIndex(i);
             Application()->ProcessMessages();
         },
         [m, item_text](int i) { return item_text(m->ActType->Items(), i); }},
        {"SwCap", &TMain::DrawSwitch, [m] { return first_shown(m->CirActWindows); },
         [m] { return m->SwitchType->Items()->Count(); },
         [m](int i) {
             m->SwitchType->SetItemIndex(i);
             Application()->ProcessMessages();
         },
         [m, item_text](int i) { return item_text(m->SwitchType->Items(), i); }},
        {"Digital", &TMain::Zdomain,
         [] { return GZfunc.get() != nullptr && GZfunc->Visible() ? static_cast<TForm*>(GZfunc.get()) : nullptr; },
         [] { return 2; },
         [m](int i) { pick(m->IIRFIR, i == 0 ? "IIR" : "FIR"); },
         [](int i) { return std::string(i == 0 ? "IIR" : "FIR"); }},
    };
    // The topologies the start-up entries refuse, by page and class (their reasons are the
    // refusal tests'): they show no window to close, so they are not designed only to be passed
    // over. Every other topology shows its window; one refused fails the test.
    const std::map<std::pair<std::string, std::string>, std::vector<std::string>> refused = {
        {{"Distrib", "Low Pass"}, {"Spaced Stubs"}},
        {{"Distrib", "Band Pass"},
         {"Lumped Translation", "Inductor Translation", "Shunt Stub Resonators", "Miniature Hairpin", "Ring Resonator",
          "Combline"}},
        {{"Active", "Band Pass"}, {"GIC Ladder"}}};
    int came_back = 0;
    for (const page_run& p : pages) {
        for (const char* cls : {"Low Pass", "Band Pass"}) {
            pick(Main->FilImp, p.page);
            pick(Main->HiLoPass, cls);
            for (int t = 0; t < p.topologies(); ++t) {
                p.choose(t);
                const std::string name = p.topology_name(t);
                if (name.find("---") != std::string::npos) continue;
                if (const auto known = refused.find({p.page, cls});
                    known != refused.end() && std::ranges::count(known->second, name) > 0)
                    continue;
                SCOPED_TRACE(std::string(p.page) + ", " + cls + ", " + name);
                sink.notices.clear();
                (Main->*p.command)->Click();
                Application()->ProcessMessages();
                TForm* w = p.shown();
                if (w == nullptr) {
                    ADD_FAILURE() << "refused: " << (sink.notices.empty() ? "no notice" : sink.notices[0].line2);
                    continue;
                }
                // Every result window of the run goes (a ladder shows several variants).
                for (int k = 0; k < 20 && w != nullptr; ++k, w = p.shown()) ASSERT_NO_FATAL_FAILURE(close_from_title_bar(w));
                ASSERT_EQ(p.shown(), nullptr) << "the windows closed";
                sink.notices.clear();
                (Main->*p.command)->Click();
                Application()->ProcessMessages();
                EXPECT_NE(p.shown(), nullptr) << "the window came back";
                for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
                if (p.shown() != nullptr) ++came_back;
            }
        }
    }
    // Most of them design from the start-up entries.
    std::printf("[ closed windows ] %d topologies came back\n", came_back);
    EXPECT_GE(came_back, 20);
}

}  // namespace closed_window_resynthesis_test_file
