#include "ui/host_export/host_export_link.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "circuit/circuit.h"
#include "circuit/lines/records.h"
#include "design/mode_flags.h"
#include "export/sonnet_project.h"
#include "host/export_rules.h"
#include "host/export_shared.h"
#include "host/goal_levels.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "active/records.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/main_window/main_window.h"
#include "ui/host_export/orvex_page.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

namespace calvera::ui {

bool host_export_available() { return Main != nullptr && Main->host_instance_known; }

TOrvexpage* open_export_page(TForm& window, TRef<TOrvexpage>& page, std::array<int, 4>& placement,
                             const host_export_request& request) {
    const bool created = !page;
    if (created) {
        page = CreateForm<TOrvexpage>(&window);
        const int number = vanter_mode ? 0 : request.window_number;
        (request.mode == 1 ? page->lumped_number : request.mode == 2 ? page->line_number : page->active_number) = number;
        if (placement[2] == -10000) {
            const TMonitor* monitor = window.Monitor();
            page->SetTop(monitor->Top());
            page->SetLeft(monitor->Left() + monitor->Width() - page->Width());
        } else {
            page->SetTop(placement[2]);
            page->SetLeft(placement[3]);
        }
        page->Tavikdip->SetVisible(false);
    }
    TOrvexpage& p = *page.get();
    if (created || !p.Visible()) p.TavikName->SetText(request.annotation.empty() ? "Pellarin Filter" : request.annotation);
    p.SetCaption(window.Caption() + "   Tavik Interface");
    p.export_mode = request.mode;
    p.window_circuits = request.circuits;
    p.window_lines = request.lines;
    p.leg_options = request.options;
    p.annotation = request.annotation;
    p.no_sparams = request.no_sparams;
    p.lumped_window = request.lumped_window;
    p.line_window = request.line_window;
    p.window_active = request.active;
    if (request.mode == 1) {
        p.Taviktuned->SetVisible(true);
        p.Taviktuned->SetEnabled(request.exported);
    }
    // The distributed window shows its EM group and options itself; the others never offer them.
    for (TControl* c : std::initializer_list<TControl*>{p.Tavikgmsub, p.Taviklayout, p.TavikXcomp, p.TavikAdvanced})
        c->SetVisible(false);
    p.TavikEMBox->SetVisible(request.mode == 2 && request.lines[0] != nullptr && request.lines[0]->tsub.tsubtype != 0);
    if (request.mode == 2) {
        p.TavikXcomp->SetVisible(true);
        p.TavikAdvanced->SetVisible(true);
    }
    if (request.unseen && !p.Visible())
        p.FormShow(&p);  // the defaults and the saved settings, without showing the page
    else if (!p.Visible())
        p.Show();
    p.TavikrectClick(&p);
    p.TaviksmithClick(&p);
    p.TaviktabularClick(&p);
    p.TavikpolarClick(&p);
    const bool sparams = !request.no_sparams;
    p.Taviksmith->SetVisible(sparams);
    p.Taviksmithmeasure->SetVisible(sparams);
    p.Tavikcmplx->SetCaption(sparams ? "S Parameter Complex Modifier" : "VSG Complex Modifier");
    if (request.mode == 3) p.Tavikoptgoals->SetVisible(false);
    p.TavikEManalysisChange(&p);
    if (p.Visible()) p.BringToFront();
    return &p;
}

TOrvexpage* open_lumped_export_page(TCirDraw& window, bool unseen) {
    window.SelectCircuitView();
    circuit& working = *window.Working;
    host_export_request request;
    request.mode = 1;
    request.window_number = window.WindowNumber;
    // The window holds one channel: a diplexer's partner channels are not among its records.
    const bool multi_leg = working.param.diplex != 0 || working.param.diplex2 != 0;
    request.circuits = {&working, multi_leg ? nullptr : &working, multi_leg ? nullptr : &working};
    request.lumped_window = &window;
    request.unseen = unseen;
    request.options = &working.orvex_discretes;
    request.annotation = working.Annote1;
    request.caption = window.Caption();
    const double rg = working.param.prg, rl = working.param.prl;
    request.no_sparams = !(working.lzmode || host::s_parameters_apply(rg, rl));
    request.exported = window.Exported != 0;
    return open_export_page(window, window.OrvexPage, window.PagePlacement, request);
}

namespace {

// Runs `command` on the window's page set up for the export (by `open(window, unseen)`) and
// closes the page afterwards; a page that was not open stores no position when it closes.
template <class Window, class Open, class Command>
void run_on_page(Window& window, bool keep_page, Open open, Command command) {
    const bool was_open = window.OrvexPage && window.OrvexPage->Visible();
    if (!keep_page && !was_open) release_window(window.OrvexPage);
    TOrvexpage* page = open(window, !was_open);
    const int remembered_top = window.PagePlacement[2];
    if (!was_open) window.PagePlacement[2] = orvex_page_position_marker;
    on_scope_exit put_back([&] {
        if (!was_open) window.PagePlacement[2] = remembered_top;
    });
    command(*page);
    if (was_open && !keep_page) return;  // "Tavik Direct" on the open page leaves it open
    page->Close();
    if (!keep_page) release_window(window.OrvexPage);
}

}  // namespace

void append_lumped_directly(TCirDraw& window) {
    run_on_page(window, true, open_lumped_export_page, [](TOrvexpage& page) { page.TavikOKClick(&page); });
}

void overwrite_lumped_directly(TCirDraw& window) {
    run_on_page(window, false, open_lumped_export_page, [](TOrvexpage& page) { page.TavikoverClick(&page); });
}

TOrvexpage* open_line_export_page(TCirTline& window, bool unseen) {
    transline& working = *window.WorkingBlock();
    host_export_request request;
    request.mode = 2;
    request.window_number = window.WindowNumber;
    request.lines = {&working, &working, &working};
    request.line_window = &window;
    request.unseen = unseen;
    request.options = &working.orvex_discretes;
    request.annotation = std::string(working.Annote1, strnlen(working.Annote1, sizeof working.Annote1));
    request.caption = window.Caption();
    // The Smith chart and its measurement need a source and a load of finite ratio.
    request.no_sparams = !host::s_parameters_apply(working.rg, working.rl);
    request.exported = window.Exported != 0;
    TOrvexpage* page = open_export_page(window, window.OrvexPage, window.PagePlacement, request);
    // "Default EM Settings": the box the EM export would compute for the window's line now, so
    // at the graph's top frequency as "Append to Tavik" reads it (from the main window's edits
    // when no range handler has run yet) and with the co-calibrated port flags cleared as it
    // clears them. The computation stores its cell sizes into the line, so it runs on a copy.
    page->em_defaults = [&window](TOrvexpage::em_box_sizes& sizes) {
        const transline* line = window.WorkingBlock();
        if (line == nullptr) return false;
        if (Main != nullptr) take_unread_graph_limits(*Main);
        const auto copy = std::make_unique<transline>(*line);
        calvera::host::clear_sonnet_port_flags(copy->orvex_discretes);
        const auto box = calvera::layout::compute_sonnet_box(*copy, calvera::host::current_sweep_settings().maxf);
        sizes.x_cells = static_cast<int>(std::min<std::int64_t>(box.nx, std::numeric_limits<int>::max()));
        sizes.y_cells = static_cast<int>(std::min<std::int64_t>(box.ny, std::numeric_limits<int>::max()));
        sizes.x_cell = box.cell_x;
        sizes.y_cell = box.cell_y;
        sizes.x_box = box.box_x;
        sizes.y_box = box.box_y;
        return true;
    };
    return page;
}

void append_line_directly(TCirTline& window) {
    run_on_page(window, true, open_line_export_page, [](TOrvexpage& page) { page.TavikOKClick(&page); });
}

void overwrite_line_directly(TCirTline& window) {
    run_on_page(window, false, open_line_export_page, [](TOrvexpage& page) { page.TavikoverClick(&page); });
}

TOrvexpage* open_active_export_page(TCirAct& window, bool unseen) {
    Actcir& working = window.Current();
    host_export_request request;
    request.mode = 3;
    request.window_number = window.WindowNumber;
    request.active = &working;
    request.unseen = unseen;
    request.options = &working.discretes;
    request.annotation = std::string(working.Annote1, strnlen(working.Annote1, sizeof working.Annote1));
    request.caption = window.Caption();
    // An op-amp filter is measured by its voltage gain: its ports are no matched terminations.
    request.no_sparams = true;
    return open_export_page(window, window.OrvexPage, window.PagePlacement, request);
}

void append_active_directly(TCirAct& window) {
    run_on_page(window, true, open_active_export_page, [](TOrvexpage& page) { page.TavikOKClick(&page); });
}

void overwrite_active_directly(TCirAct& window) {
    run_on_page(window, false, open_active_export_page, [](TOrvexpage& page) { page.TavikoverClick(&page); });
}

}  // namespace calvera::ui
