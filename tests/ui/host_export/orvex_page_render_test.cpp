// The host-export page as the user sees it, rendered offscreen with the Qt mirror (96 dpi): the
// page opened from a lumped, a distributed (with "Extract to Sonnet", the simulator registered
// through the test registry) and an active window is saved as a PNG in the build folder
// (orvex_page_*.png), and in each of these states - and in every EM choice of the distributed
// page - no visible control's text is wider than its control, no control reaches out of its
// parent, and no two visible sibling controls overlap.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/lines/records.h"
#include "platform/controls_layout_audit.h"
#include "platform/registry.h"
#include "ui/host_export/host_export_link.h"
#include "ui/host_export/orvex_page.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

namespace {

using calvera::platform::registry_root;

// Reviewed: with no EM extraction chosen the EM group ends below its list, as the page's rules
// say, while "Union Shapes" stays visible by the same rules. It then lies wholly below the
// group's edge (checked where it applies), so nothing of it shows and nothing is cut halfway.
const LayoutException distributed_page_exceptions[] = {
    {"UnionShapes", outside_parent, "below the EM group's edge while no extraction is chosen"},
};

class OrvexPageRender : public ShownMainWindowTest {
protected:
    void TearDown() override {
        for (TOrvexpage* p : pages_) delete p;
        pages_.clear();
        for (auto& w : Main->CirTlineWindows) delete w.get();
        for (auto& w : Main->CirActWindows) delete w.get();
        for (auto& w : Main->CirDrawWindows) delete w.get();
        ShownMainWindowTest::TearDown();
    }

    // "Tavik Setup" of a window of the kind (1 lumped, 2 distributed, 3 active) in slot 1.
    TOrvexpage* open_page(int mode) {
        calvera::ui::host_export_request request;
        request.mode = mode;
        request.window_number = 1;
        TForm* window = nullptr;
        TRef<TOrvexpage>* slot = nullptr;
        std::array<int, 4>* placement = nullptr;
        if (mode == 1) {
            auto* w = new TCirDraw(Application());
            Main->CirDrawWindows[1] = w;
            w->SetCaption("Lumped Filter 1");
            request.circuits = {&circuit_, &circuit_, &circuit_};
            window = w, slot = &w->OrvexPage, placement = &w->PagePlacement;
        } else if (mode == 2) {
            auto* w = new TCirTline(Application());
            Main->CirTlineWindows[1] = w;
            w->SetCaption("Distributed Filter 1");
            line_.tsub.tsubtype = 2;  // a medium: the EM group shows
            request.lines = {&line_, &line_, &line_};
            window = w, slot = &w->OrvexPage, placement = &w->PagePlacement;
        } else {
            auto* w = new TCirAct(Application());
            Main->CirActWindows[1] = w;
            w->SetCaption("Sallen & Key Active Filter 1");
            request.no_sparams = true;
            window = w, slot = &w->OrvexPage, placement = &w->PagePlacement;
        }
        window->SetVisible(true);
        TOrvexpage* page = calvera::ui::open_export_page(*window, *slot, *placement, request);
        if (page != nullptr) pages_.push_back(page);
        Application()->ProcessMessages();
        return page;
    }

    // The page's picture, saved in the build folder.
    static void save_picture(TOrvexpage* page, const std::string& name) {
        Application()->ProcessMessages();
        const QImage image = qt_widget(page)->window()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        const std::string path = std::string(CALVERA_BINARY_DIR) + "/orvex_page_" + name + ".png";
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    }

    std::vector<TOrvexpage*> pages_;
    circuit circuit_;
    transline line_;
};

TEST_F(OrvexPageRender, TheLumpedPageIsReadable) {
    TOrvexpage* page = open_page(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->Visible());
    EXPECT_FALSE(page->TavikEMBox->Visible());
    save_picture(page, "lumped");
    EXPECT_EQ(audit_layout(*page), std::vector<std::string>{});
}

TEST_F(OrvexPageRender, TheActivePageIsReadable) {
    TOrvexpage* page = open_page(3);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->Visible());
    EXPECT_FALSE(page->TavikSpara->Visible());
    save_picture(page, "active");
    EXPECT_EQ(audit_layout(*page), std::vector<std::string>{});
}

TEST_F(OrvexPageRender, TheDistributedPageIsReadableInEveryEmChoice) {
    services_.registry.add_key(registry_root::local_machine, "SOFTWARE\\Tavik\\Orvex\\EMSimulators\\Sonnet.sonnettavik");
    TOrvexpage* page = open_page(2);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->Visible());
    ASSERT_TRUE(page->TavikEMBox->Visible());
    const int items = page->TavikEManalysis->Items()->Count();
    ASSERT_EQ(items, 5);
    ASSERT_EQ(page->TavikEManalysis->Items()->Strings(items - 1), "Extract to Sonnet");
    for (int i = -1; i < items; ++i) {
        const std::string choice = i < 0 ? "none" : page->TavikEManalysis->Items()->Strings(i);
        SCOPED_TRACE(choice);
        page->TavikEManalysis->SetItemIndex(i);
        page->TavikEManalysisChange(nullptr);
        Application()->ProcessMessages();
        if (i < 1) { EXPECT_GE(page->UnionShapes->Top(), page->TavikEMBox->Height()); }
        else EXPECT_LE(page->UnionShapes->Top() + page->UnionShapes->Height(), page->TavikEMBox->ClientHeight());
        EXPECT_EQ(audit_layout(*page, distributed_page_exceptions), std::vector<std::string>{});
        // The box rows with the box and the cell size set, as far as the choice shows them.
        for (TCheckBox* box : {page->SonBoxSiz, page->SonCellSiz}) {
            if (!box->Visible()) continue;
            box->SetChecked(true);
            Application()->ProcessMessages();
            EXPECT_EQ(audit_layout(*page, distributed_page_exceptions), std::vector<std::string>{}) << box->Name();
        }
    }
    // "Extract to Sonnet" is the picture: the Sonnet partner name shows, the EM points do not.
    page->TavikEManalysis->SetItemIndex(items - 1);
    page->TavikEManalysisChange(nullptr);
    EXPECT_TRUE(page->Sonnetlogo->Visible());
    EXPECT_FALSE(page->TavikEMpoints->Visible());
    save_picture(page, "distributed_sonnet");
}

}  // namespace
