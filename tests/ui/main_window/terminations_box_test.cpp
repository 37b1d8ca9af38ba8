// The complex terminations box and the data grids' pop-up menu in the main window: the plain
// resistances follow the tables, the printed table, "Delete Row" and "Clear All Entries".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "design/implementation_rules.h"
#include "design/main_values.h"
#include "platform/printer.h"
#include "../spec_edits_support.h"

namespace {

class TerminationsBoxTest : public SpecEditTest {
protected:
    static void fill(TStringGrid* g, const std::vector<std::vector<std::string>>& rows) {
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, r, "");
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                g->SetCells(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
    }
    static std::vector<std::string> row(const TStringGrid* g, int r) {
        std::vector<std::string> out;
        for (int c = 0; c < g->ColCount(); ++c) out.push_back(g->Cells(c, r));
        return out;
    }
    // A right click on the grid at the height of row `r`, then the menu opened on it.
    void right_click(TStringGrid* g, int r) {
        const TRect cell = g->CellRect(0, r);
        if (g->OnMouseDown) g->OnMouseDown(g, mbRight, {}, 2, cell.Top + 1);
        m->GridMenu->SetPopupComponent(g);
    }
};

TEST_F(TerminationsBoxTest, TabulatedSourceSetsTheSourceResistance) {
    cutfr = static_cast<double>(two_pi * 1e6);
    // 30 + j40 ohms at every frequency: a magnitude of 50.
    fill(m->ZgridCirRS, {{"F", "R", "X"}, {"1k", "30", "40"}, {"1G", "30", "40"}});
    m->ComplexCir->SetChecked(true);
    select(m->ZdefCirRS, "Real");
    m->CirCompSrc->Click();
    ASSERT_TRUE(m->GenResistorz->Visible());
    type_text(m->GenResistorz, "75");
    EXPECT_EQ(rgvalue, 75);
    // From "Real" to a tabulated definition: the table's magnitude at the cut-off.
    m->ZdefCirRS->SetItemIndex(m->ZdefCirRS->Items()->IndexOf("Cartesian"));
    ASSERT_TRUE(m->ZgridCirRS->Visible());
    EXPECT_NEAR(rgvalue, 50, 1e-9);
    EXPECT_EQ(controls_updating, 0);
}

TEST_F(TerminationsBoxTest, DefineSourceAndLoadOpenTheirTables) {
    m->ComplexCir->SetChecked(true);
    ASSERT_TRUE(m->CirCompSrc->Visible());
    ASSERT_TRUE(m->CirCompLoad->Visible());
    m->CirCompLoad->Click();
    EXPECT_TRUE(m->Zbox->Visible());
    EXPECT_EQ(m->Zbox->Caption(), "Lumped Circuit Load Impedance");
    EXPECT_TRUE(m->ZdefCirRL->Visible());
    EXPECT_FALSE(m->ZdefCirRS->Visible());
    EXPECT_TRUE(m->ZgridCirRL->Visible());  // "Cartesian": the table, not the resistance edit
    EXPECT_FALSE(m->LoadResistorz->Visible());
    m->CirCompSrc->Click();
    EXPECT_EQ(m->Zbox->Caption(), "Lumped Circuit Source Impedance");
    EXPECT_TRUE(m->ZgridCirRS->Visible());
    EXPECT_FALSE(m->ZgridCirRL->Visible());
    // A second press on the table shown closes the box, as "Close" does.
    m->CirCompSrc->Click();
    EXPECT_FALSE(m->Zbox->Visible());
    m->CirCompSrc->Click();
    m->Zclose->Click();
    EXPECT_FALSE(m->Zbox->Visible());
    // Unticking "Complex Terminate" hides the buttons again.
    m->ComplexCir->SetChecked(false);
    EXPECT_FALSE(m->CirCompSrc->Visible());
}

TEST_F(TerminationsBoxTest, RealDefinitionEditFeedsThePlainResistance) {
    m->GenResistorz->Show();
    type_text(m->GenResistorz, "33");
    EXPECT_EQ(m->GenResistor->Text(), "33");
    EXPECT_EQ(rgvalue, 33);
    m->GenResistorz->Hide();
    type_text(m->GenResistorz, "44");
    EXPECT_EQ(m->GenResistor->Text(), "33");
}

TEST_F(TerminationsBoxTest, CompensationOrderSpinsWithinItsRange) {
    text(m->ZorCirRS, "19");
    m->ZorCirRSTab->SetPosition(100);
    text(m->ZorCirRS, "19");
    for (int i = 0; i < 3; ++i) m->ZorCirRSTab->SetPosition(m->ZorCirRSTab->Position() - 1);
    EXPECT_EQ(m->ZorCirRS->Text(), "20");
}

TEST_F(TerminationsBoxTest, PrintShowsTheVisibleTableUpToItsLastFrequency) {
    auto device = std::make_shared<RecordingPrintDevice>();
    const auto saved_device = Printer()->Device();
    Printer()->SetDevice(device);
    const auto saved = set_print_dialog_responder([](TPrintDialog&) { return true; });
    m->ZdefCirRS->Show();
    m->ZdefCirRL->Hide();
    m->ZdefTrnRS->Hide();
    m->ZdefTrnRL->Hide();
    fill(m->ZgridCirRS, {{"1e6", "50", "0"}, {"2e6", "55", "5"}, {"", "60", "9"}, {"4e6", "61", "1"}});
    m->ZprintClick(m->Zprint);
    Printer()->SetDevice(saved_device);
    set_print_dialog_responder(saved);
    ASSERT_EQ(device->documents.size(), 1u);
    const auto& doc = device->documents[0];
    EXPECT_EQ(doc.job.title, "Complex Grid");
    EXPECT_EQ(doc.job.orientation, poPortrait);
    EXPECT_TRUE(doc.ended);
    ASSERT_EQ(doc.pages.size(), 1u);
    std::vector<const CanvasCall*> texts;
    for (const CanvasCall& c : doc.pages[0])
        if (c.op == CanvasOp::TextOut) texts.push_back(&c);
    // The heading and two rows of three cells: the third row's frequency is empty.
    ASSERT_EQ(texts.size(), 7u);
    const int w = 4961, h = 7016;
    EXPECT_EQ(texts[0]->text, "Circut Load Impedance");
    EXPECT_EQ(texts[0]->args, (std::vector<int>{w * 170 / 721, h * 50 / 1024}));
    EXPECT_EQ(texts[6]->text, "5");
    EXPECT_EQ(texts[6]->args, (std::vector<int>{w * (115 * 2 + 115) / 721, (20 * 1 + 100) * h / 1024}));
}

TEST_F(TerminationsBoxTest, PrintStopsAtTheLastRow) {
    auto device = std::make_shared<RecordingPrintDevice>();
    const auto saved_device = Printer()->Device();
    Printer()->SetDevice(device);
    const auto saved = set_print_dialog_responder([](TPrintDialog&) { return true; });
    m->ZdefCirRS->Show();
    for (int r = 0; r < m->ZgridCirRS->RowCount(); ++r) m->ZgridCirRS->SetCells(0, r, std::to_string(r + 1));
    m->ZprintClick(m->Zprint);
    Printer()->SetDevice(saved_device);
    set_print_dialog_responder(saved);
    ASSERT_EQ(device->documents.size(), 1u);
    int texts = 0;
    for (const CanvasCall& c : device->documents[0].pages[0]) texts += c.op == CanvasOp::TextOut;
    EXPECT_EQ(texts, 1 + m->ZgridCirRS->RowCount() * m->ZgridCirRS->ColCount());
}

TEST_F(TerminationsBoxTest, GridMenuActsOnTheGridItWasOpenedOn) {
    // The custom-magnitude grid was right-clicked before; the menu now opens on the multi-band
    // grid, whose press sets nothing.
    fill(m->MagGrid, {{"F", "dB"}, {"1", "2"}, {"3", "4"}});
    right_click(m->MagGrid, 1);
    TStringGrid* multi = m->MultiGrid;
    const int fixed = multi->FixedRows();
    fill(multi, {});
    multi->SetCells(0, fixed, "a");
    multi->SetCells(0, fixed + 1, "b");
    multi->SetRow(fixed);
    m->GridMenu->SetPopupComponent(multi);
    m->DeleteRowClick(nullptr);
    EXPECT_EQ(multi->Cells(0, fixed), "b");
    EXPECT_EQ(m->MagGrid->Cells(0, 1), "1");  // the other grid keeps its data
    m->ClearFormClick(nullptr);
    EXPECT_EQ(multi->Cells(0, fixed), "");
    EXPECT_EQ(m->MagGrid->Cells(0, 2), "3");
}

TEST_F(TerminationsBoxTest, DeleteRowUnderTheClick) {
    TStringGrid* g = m->ZgridCirRS;
    m->Zbox->Show();
    g->Show();
    const int fixed = g->FixedRows();
    fill(g, {});
    for (int r = fixed; r < fixed + 3; ++r) g->SetCells(0, r, std::to_string(r));
    right_click(g, fixed + 1);
    m->DeleteRowClick(nullptr);
    EXPECT_EQ(g->Cells(0, fixed), std::to_string(fixed));
    EXPECT_EQ(g->Cells(0, fixed + 1), std::to_string(fixed + 2));
    EXPECT_EQ(g->Cells(0, fixed + 2), "");
    // A click below the last row deletes nothing.
    m->GridMenuGrid = g;
    m->GridMenuY = 100000;
    m->DeleteRowClick(nullptr);
    EXPECT_EQ(g->Cells(0, fixed), std::to_string(fixed));
}

}  // namespace
