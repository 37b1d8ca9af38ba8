// The complex terminations box "Circut Load Impedance" (opened by "Define Source"/"Define Load"
// of the lumped and distributed pages) and the data grids' pop-up menu. The box keeps the plain
// source and load resistances of the design in step with its tables, marks the results stale,
// regraphs, and prints the table on show. The tables themselves are read when the synthesis or
// the analysis runs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "design/implementation_rules.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "synth/ladder_synthesis.h"
#include "ui/main_window/terminations_box.h"
#include "ui/control_helpers.h"
#include "ui/graphs/display_regraph.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"

namespace rules = calvera::design;

namespace {
constexpr int real_definition = 3;  // the "Real" item of a "Z Definition" group
}  // namespace

namespace calvera::ui {

namespace {

struct table_controls {
    TStringGrid* grid;
    TRadioGroup* zdef;
    TRadioGroup* xdef;
    TCheckBox* compensate;
    TEdit* order;
    TEdit* real;
    TEdit* plain;
    const char* caption;
};

table_controls controls_of(ControlSet& c, termination_table t) {
    switch (t) {
        case termination_table::lumped_source:
            return {c.ZgridCirRS, c.ZdefCirRS, c.XdefCirRS, c.ZCirRScomp, c.ZorCirRS, c.GenResistorz, c.GenResistor,
                    "Lumped Circuit Source Impedance"};
        case termination_table::lumped_load:
            return {c.ZgridCirRL, c.ZdefCirRL, c.XdefCirRL, c.ZCirRLcomp, c.ZorCirRL, c.LoadResistorz, c.LoadResistor,
                    "Lumped Circuit Load Impedance"};
        case termination_table::line_source:
            return {c.ZgridTrnRS, c.ZdefTrnRS, c.XdefTrnRS, c.ZTrnRScomp, c.ZorTrnRS, c.ETRgz, c.ETRg,
                    "Distributed Circuit Source Impedance"};
        case termination_table::line_load:
        default:
            return {c.ZgridTrnRL, c.ZdefTrnRL, c.XdefTrnRL, c.ZTrnRLcomp, c.ZorTrnRL, c.ETRlz, c.ETRl,
                    "Distributed Circuit Load Impedance"};
    }
}

}  // namespace

bool open_termination_table(ControlSet& c, termination_table table) {
    const table_controls t = controls_of(c, table);
    if (c.Zbox->Visible() && t.grid->Visible()) {
        c.Zbox->SetVisible(false);  // a second press closes the box
        return false;
    }
    c.Zbox->BringToFront();
    c.Zbox->SetVisible(true);
    c.Zbox->SetCaption(t.caption);
    const int shown = static_cast<int>(table);
    auto show_one = [shown](std::initializer_list<TControl*> family) {
        int i = 0;
        for (TControl* x : family) x->SetVisible(i++ == shown);
    };
    show_one({c.ZgridCirRS, c.ZgridCirRL, c.ZgridTrnRS, c.ZgridTrnRL});
    t.grid->BringToFront();
    show_one({c.ZdefCirRS, c.ZdefCirRL, c.ZdefTrnRS, c.ZdefTrnRL});
    show_one({c.ZCirRScomp, c.ZCirRLcomp, c.ZTrnRScomp, c.ZTrnRLcomp});
    show_one({c.ZorCirRS, c.ZorCirRL, c.ZorTrnRS, c.ZorTrnRL});
    const bool line = table == termination_table::line_source || table == termination_table::line_load;
    c.ZtuneCir->SetVisible(!line);
    c.ZtuneTrn->SetVisible(line);
    for (auto [x, z] : {std::pair{c.XdefCirRS, c.ZdefCirRS}, {c.XdefCirRL, c.ZdefCirRL}, {c.XdefTrnRS, c.ZdefTrnRS},
                        {c.XdefTrnRL, c.ZdefTrnRL}})
        x->SetVisible(z->Visible());
    // The resistance edit opens with the plain resistor's value (before the refresh shows it).
    if (!t.real->Visible()) t.real->SetText(t.plain->Text());
    return true;
}

void show_real_termination_edit(ControlSet& c, termination_table table) {
    const table_controls t = controls_of(c, table);
    const bool is_real = t.zdef->ItemIndex() == real_definition;
    t.real->SetVisible(is_real);
    if (TLabel* label = c.caption_label(t.real)) label->SetVisible(is_real);
    for (TEdit* e : {c.GenResistorz, c.LoadResistorz, c.ETRgz, c.ETRlz}) {
        if (e == t.real) continue;
        e->SetVisible(false);
        if (TLabel* label = c.caption_label(e)) label->SetVisible(false);
    }
    if (row_height > 1) {
        t.real->SetHeight(row_height - 1);
        t.order->SetHeight(row_height - 1);
    }
}

}  // namespace calvera::ui

namespace {

constexpr int delete_row_failure_point = -429846956;
constexpr int clear_form_failure_point = -429846955;

}  // namespace

// One termination's definition: the plain resistance is read again, then, for a tabulated
// impedance, replaced by the table's magnitude at the cut-off. The resistance's own handler
// starts no re-synthesis here: the open windows follow once, with the definition complete.
void TMain::termination_definition_click(TStringGrid* grid, TRadioGroup* zdef, TRadioGroup* xdef,
                                         void (TMain::*resistance_change)(TObject*), double* lumped,
                                         long double* line) {
    {
        byte_guard updating(controls_updating, std::uint8_t{0});
        byte_guard automatic(auto_update, std::uint8_t{0});
        (this->*resistance_change)(this);
    }
    if (grid->Visible() && zdef->ItemIndex() < real_definition) {
        const long double magnitude = default_termination_from_grid(grid, zdef, xdef, cutfr);
        if (lumped != nullptr) *lumped = static_cast<double>(magnitude);
        if (line != nullptr) *line = magnitude;
    }
    option_followup();
}

void TMain::ZdefCirRSClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    ClearLumpedResults();
    ClearLumpedResults();
    RefreshControls();
    termination_definition_click(ZgridCirRS, ZdefCirRS, XdefCirRS, &TMain::GenResistorChange, &rgvalue, nullptr);
}

void TMain::ZdefCirRLClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    ClearLumpedResults();
    ClearLumpedResults();
    RefreshControls();
    termination_definition_click(ZgridCirRL, ZdefCirRL, XdefCirRL, &TMain::LoadResistorChange, &rlvalue, nullptr);
}

void TMain::ZdefTrnRSClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    ResetDesign();
    ResetDesign();
    RefreshControls();
    termination_definition_click(ZgridTrnRS, ZdefTrnRS, XdefTrnRS, &TMain::ETRgChange, nullptr, &TRg);
}

void TMain::ZdefTrnRLClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    ClearLineResults();
    ClearLineResults();
    RefreshControls();
    termination_definition_click(ZgridTrnRL, ZdefTrnRL, XdefTrnRL, &TMain::ETRlChange, nullptr, &TRl);
}

void TMain::XdefCirRLClick(TObject* /*Sender*/) {
    ResetDesign();
    ResetDesign();
    RefreshControls();
    option_followup();
}

// A "Real" definition shows an edit in place of the table: its text goes to the page's plain
// resistance edit, whose handler stores it.
// As above, the plain edit's handler starts no re-synthesis: the follow-up runs once, after it.
void TMain::real_termination_change(TEdit* edit, TEdit* plain, bool regraph_from_edit) {
    if (!edit->Visible()) return;
    {
        byte_guard updating(controls_updating, std::uint8_t{0});
        byte_guard automatic(auto_update, std::uint8_t{0});
        plain->SetText(edit->Text());
    }
    if (!auto_update) return;
    if (regraph_from_edit) {
        edit_followup(edit);
    } else {
        regraph_continuous_displays(false);
        resynthesise_open_circuits(edit);
    }
}

void TMain::GenResistorzChange(TObject* /*Sender*/) {
    guarded_handler(52, [&] { real_termination_change(GenResistorz, GenResistor, true); });
}
void TMain::LoadResistorzChange(TObject* /*Sender*/) {
    guarded_handler(53, [&] { real_termination_change(LoadResistorz, LoadResistor, true); });
}
void TMain::ETRgzChange(TObject* /*Sender*/) { real_termination_change(ETRgz, ETRg, false); }
void TMain::ETRlzChange(TObject* /*Sender*/) { real_termination_change(ETRlz, ETRl, true); }

// "Impedance Compensate", "Element Tune": the design is stale, the displays follow.
void TMain::TerminationOptionClick(TObject* /*Sender*/) {
    ResetDesign();
    ResetDesign();
    RefreshControls();
    option_followup();
}

void TMain::ZtuneClick(TObject* /*Sender*/) {
    ResetDesign();
    ResetDesign();
    option_followup();
}

void TMain::ZorChange(TObject* Sender) {
    ResetDesign();
    ResetDesign();
    auto* edit = dynamic_cast<TEdit*>(Sender);
    if (auto_update && edit != nullptr) edit_followup(edit);
}

void TMain::ZorTabChange(TObject* Sender) {
    const std::pair<TScrollBar*, TEdit*> spinners[] = {
        {ZorCirRSTab, ZorCirRS}, {ZorCirRLTab, ZorCirRL}, {ZorTrnRSTab, ZorTrnRS}, {ZorTrnRLTab, ZorTrnRL}};
    for (std::size_t i = 0; i < 4; ++i)
        if (Sender == spinners[i].first) spin_edit_int(spinners[i].second, spinners[i].first, zor_bars_[i], 0, 20);
}

void TMain::ZcloseClick(TObject* /*Sender*/) { Zbox->Hide(); }

void TMain::ZprintClick(TObject* /*Sender*/) {
    if (PrintDialog1 == nullptr || !PrintDialog1->Execute()) return;
    // The table shown: the last of the four whose definition is visible.
    TStringGrid* grid = nullptr;
    const std::pair<TRadioGroup*, TStringGrid*> tables[] = {
        {ZdefCirRS, ZgridCirRS}, {ZdefCirRL, ZgridCirRL}, {ZdefTrnRS, ZgridTrnRS}, {ZdefTrnRL, ZgridTrnRL}};
    for (const auto& t : tables)
        if (t.first->Visible()) grid = t.second;
    if (grid == nullptr) return;
    TPrinter* printer = Printer();
    printer->SetOrientation(poPortrait);
    printer->SetTitle("Complex Grid");
    printer->BeginDoc();
    on_scope_exit end_document([&] {
        if (printer->Printing()) printer->Abort();
    });
    Sleep(100);
    const int w = printer->PageWidth();
    const int h = printer->PageHeight();
    TCanvas* canvas = printer->Canvas();
    canvas->Font()->Assign(*grid->Font());
    canvas->TextOut(rules::table_heading_x(w), rules::table_heading_y(h), Zbox->Caption());
    for (int r = 0; r < grid->RowCount(); ++r) {
        if (r > 0 && !rules::table_row_printed(grid->Cells(0, r))) break;
        for (int c = 0; c < grid->ColCount(); ++c)
            canvas->TextOut(rules::table_cell_x(w, c), rules::table_cell_y(h, r), grid->Cells(c, r));
    }
    printer->EndDoc();
}

void TMain::TerminationGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState /*Shift*/, int /*X*/, int Y) {
    if (Button != mbRight) return;
    GridMenuGrid = dynamic_cast<TStringGrid*>(Sender);
    GridMenuY = Y;
}

// The grid the menu acts on: the one it was opened on; without one (a "Clear" button runs the
// command) the grid handed over in GridMenuGrid.
TStringGrid* TMain::grid_menu_target() const {
    if (auto* grid = dynamic_cast<TStringGrid*>(GridMenu->PopupComponent())) return grid;
    return GridMenuGrid;
}

void TMain::DeleteRowClick(TObject* /*Sender*/) {
    guarded_handler(delete_row_failure_point, [&] {
        TStringGrid* grid = grid_menu_target();
        if (grid == nullptr) return;
        int col = 0;
        int row = -1;
        // The row under the right click; a click elsewhere than on the grid's rows deletes nothing.
        if (grid == GridMenuGrid) grid->MouseToCell(0, GridMenuY, col, row);
        else row = grid->Row();
        ResetDesign();
        std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(grid->RowCount()));
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c) cells[static_cast<std::size_t>(r)].push_back(grid->Cells(c, r));
        if (!rules::delete_grid_row(cells, grid->FixedRows(), grid->FixedCols(), row)) return;
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            for (int c = grid->FixedCols(); c < grid->ColCount(); ++c)
                grid->SetCells(c, r, cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    });
}

void TMain::ClearFormClick(TObject* /*Sender*/) {
    guarded_handler(clear_form_failure_point, [&] {
        TStringGrid* grid = grid_menu_target();
        if (grid == nullptr) return;
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            for (int c = grid->FixedCols(); c < grid->ColCount(); ++c) grid->SetCells(c, r, "");
        ResetDesign();
    });
}

// "Define Source" / "Define Load" of the lumped and distributed pages.
void TMain::define_termination(int which) {
    using calvera::ui::termination_table;
    const auto table = static_cast<termination_table>(which);
    if (!calvera::ui::open_termination_table(*this, table)) return;
    TRadioGroup* definitions[] = {ZdefCirRS, ZdefCirRL, ZdefTrnRS, ZdefTrnRL};
    definitions[which]->Click();
    calvera::ui::show_real_termination_edit(*this, table);
    RefreshControls();
}

void TMain::CirCompSrcClick(TObject* /*Sender*/) { define_termination(0); }
void TMain::CirCompLoadClick(TObject* /*Sender*/) { define_termination(1); }
void TMain::TrnCompSrcClick(TObject* /*Sender*/) { define_termination(2); }
void TMain::TrnCompLoadClick(TObject* /*Sender*/) { define_termination(3); }

// "Complex Terminate": the page shows its "Define Source" and "Define Load" buttons.
void TMain::ComplexCirClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    RefreshControls();
}

void TMain::bind_terminations_box() {
    CirCompSrc->OnClick = bind_event(this, &TMain::CirCompSrcClick);
    CirCompLoad->OnClick = bind_event(this, &TMain::CirCompLoadClick);
    TrnCompSrc->OnClick = bind_event(this, &TMain::TrnCompSrcClick);
    TrnCompLoad->OnClick = bind_event(this, &TMain::TrnCompLoadClick);
    ComplexCir->OnClick = bind_event(this, &TMain::ComplexCirClick);
    ComplexTrn->OnClick = bind_event(this, &TMain::ComplexCirClick);
    ZdefCirRS->OnClick = bind_event(this, &TMain::ZdefCirRSClick);
    ZdefCirRL->OnClick = bind_event(this, &TMain::ZdefCirRLClick);
    ZdefTrnRS->OnClick = bind_event(this, &TMain::ZdefTrnRSClick);
    ZdefTrnRL->OnClick = bind_event(this, &TMain::ZdefTrnRLClick);
    for (TRadioGroup* g : {XdefCirRS, XdefCirRL, XdefTrnRS, XdefTrnRL}) g->OnClick = bind_event(this, &TMain::XdefCirRLClick);
    GenResistorz->OnChange = bind_event(this, &TMain::GenResistorzChange);
    LoadResistorz->OnChange = bind_event(this, &TMain::LoadResistorzChange);
    ETRgz->OnChange = bind_event(this, &TMain::ETRgzChange);
    ETRlz->OnChange = bind_event(this, &TMain::ETRlzChange);
    for (TCheckBox* b : {ZCirRScomp, ZCirRLcomp, ZTrnRScomp, ZTrnRLcomp}) b->OnClick = bind_event(this, &TMain::TerminationOptionClick);
    for (TCheckBox* b : {ZtuneCir, ZtuneTrn}) b->OnClick = bind_event(this, &TMain::ZtuneClick);
    for (TEdit* e : {ZorCirRS, ZorCirRL, ZorTrnRS, ZorTrnRL}) e->OnChange = bind_event(this, &TMain::ZorChange);
    for (TScrollBar* s : {ZorCirRSTab, ZorCirRLTab, ZorTrnRSTab, ZorTrnRLTab}) s->OnChange = bind_event(this, &TMain::ZorTabChange);
    Zclose->OnClick = bind_event(this, &TMain::ZcloseClick);
    Zprint->OnClick = bind_event(this, &TMain::ZprintClick);
    for (TStringGrid* g : {ZgridCirRS, ZgridCirRL, ZgridTrnRS, ZgridTrnRL})
        g->OnMouseDown = bind_event(this, &TMain::TerminationGridMouseDown);
    if (auto* item = find_component<TMenuItem>(this, "DeleteRow1")) item->OnClick = bind_event(this, &TMain::DeleteRowClick);
    if (auto* item = find_component<TMenuItem>(this, "ClearAllEntries1")) item->OnClick = bind_event(this, &TMain::ClearFormClick);
}
