// The panel's view refresh: the hidden view window of the current implementation lays itself
// out for the panel and draws into its frame's paint box, the frequency pane follows its
// response graph, and the topology list and the list snapshot are brought up to date.
//
// One procedure serves the four views; a view differs only in where its window sits, which
// byte of the window holds the copy, which list it fills and which graph options it binds.
// The window's paint handler runs three times per refresh: twice while its panel-mirroring
// byte is set (layout only) and once after, when it draws.
#include <cstdint>

#include "design/design_state.h"
#include "design/graph_records.h"
#include "design/mode_flags.h"
#include "platform/handler_guard.h"
#include "platform/images.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/lumped_view.h"
#include "ui/vanter/active_view.h"
#include "ui/vanter/distributed_view.h"
#include "ui/vanter/digital_view.h"
#include "ui/vanter/panel_targets.h"
#include "ui/vanter/panel_views.h"
#include "ui/vanter/vanter_panel.h"

namespace {

using calvera::ui::current_implementation;

// The window's paint handler as bound (its FormPaint).
void run_paint_handler(TForm& f) {
    if (f.OnPaint) f.OnPaint(&f);
}

// One view: its window (null: none), the window's panel-mirroring byte, its paint handler,
// its list fill, its graph options (null: the pointer stays) and its view selection.
struct view_parts {
    TForm* window = nullptr;
    std::uint8_t* mirroring = nullptr;
    void (*paint)(TForm&) = nullptr;
    void (TVanterBasic::*fill)() = nullptr;
    data_init* options = nullptr;
    void (*select)(TForm&) = nullptr;
    // Copies the window's controls onto the view frame (none until the frames carry them).
    void (*copy)(TVanterBasic&, TForm&) = nullptr;
    // The rest of the copy, after the window's second layout paint (none: all in `copy`).
    void (*copy_late)(TVanterBasic&, TForm&) = nullptr;
};

TImage* box_of(TVanterBasic& p, int impl) {
    switch (impl) {
        case 0: return p.CirPaint;
        case 1: return p.TrnPaint;
        case 2:
        case 3: return p.ActPaint;
        case 4: return p.DigPaint;
        default: return nullptr;
    }
}

view_parts parts_of(TVanterBasic& p, int view) {
    TMain& m = *Main;
    auto& objects = design_objects();
    view_parts v;
    switch (view) {
        case 0:
            if (TCirDraw* w = m.CirDrawWindows[0].get()) {
                v.window = w;
                v.mirroring = &w->PanelMirroring;
                v.paint = run_paint_handler;
                v.select = [](TForm& f) { static_cast<TCirDraw&>(f).SelectCircuitView(); };
                v.copy = calvera::ui::mirror_lumped_view;
            }
            v.fill = &TVanterBasic::FillLumpedTopologies;
            v.options = &objects.graph_tables_1_13[0][0];
            break;
        case 1:
            if (TCirTline* w = m.CirTlineWindows[0].get()) {
                v.window = w;
                v.mirroring = &w->PanelMirroring;
                v.paint = run_paint_handler;
                v.select = [](TForm& f) { static_cast<TCirTline&>(f).SelectLayoutView(); };
                v.copy = calvera::ui::mirror_distributed_view;
            }
            v.fill = &TVanterBasic::FillDistributedTopologies;
            v.options = &objects.graph_tables_1_13[6][0];
            break;
        case 2:
        case 3:
            if (TCirAct* w = calvera::ui::active_slot_window(p.ActiveWindowSlot)) {
                v.window = w;
                v.mirroring = &w->PanelMirroring;
                v.paint = run_paint_handler;
                v.copy = calvera::ui::mirror_active_view;
            }
            v.fill = view == 2 ? &TVanterBasic::FillActiveTopologies : &TVanterBasic::FillSwitchedCapTopologies;
            // Each slot that can hold a window has its record (slots 10-12 the 10th to 12th).
            if (const int k = active_slot_index(p.ActiveWindowSlot); k >= 0) v.options = &objects.act_freq_init[k];
            break;
        case 4:
            if (TGZfunc* w = GZfunc.get()) {
                v.window = w;
                v.mirroring = &w->PanelMirroring;
                v.paint = run_paint_handler;
            }
            v.fill = &TVanterBasic::FillDigitalTopologies;
            v.options = &objects.freqz_init;
            v.copy = calvera::ui::mirror_digital_format;
            v.copy_late = calvera::ui::mirror_digital_controls;
            break;
        default: break;
    }
    return v;
}

// Set while a view draws (a refresh, or the main window's paint): a frame's scroll bar that the
// painter sets meanwhile is no user's move.
std::uint8_t refreshing = 0;

// The shared refresh of one view.
void refresh_view(TVanterBasic& p, int view) {
    if (Main == nullptr) return;
    TMain& m = *Main;
    byte_guard running(refreshing, std::uint8_t{1});
    m.MainBasic->FreqFrame->SetVisible(false);
    if (layout_updating || controls_updating) return;
    if (view == 2 || view == 3) {
        if (p.ActiveWindowSlot < 0) return;
        m.CollectActiveWindows();
        p.ActiveWindowSlot = calvera::ui::panel_active_slot();
    }
    const view_parts v = parts_of(p, view);
    if (v.window == nullptr || !p.FreqWindow || *v.mirroring) return;

    const TRef<TForm> window(v.window);
    {
        // Layout-only paints while the byte is set; the byte is cleared on every way out, so a
        // failed paint or copy leaves the view able to refresh again.
        *v.mirroring = 1;
        on_scope_exit release([&] {
            if (window) *v.mirroring = 0;
        });
        v.paint(*v.window);
        if ((view == 2 || view == 3) && v.options != nullptr) pending_graph_init = v.options;
        p.MirrorFreqPane();
        if (window && v.copy != nullptr) v.copy(p, *v.window);
        if (window) v.paint(*v.window);
        if (window && v.copy_late != nullptr) v.copy_late(p, *v.window);
        (p.*v.fill)();
        if (v.options != nullptr) pending_graph_init = v.options;
        p.RecordListSnapshot();
        if (window && v.select != nullptr) v.select(*v.window);
    }
    if (!window) return;
    v.paint(*v.window);
    if (TImage* box = box_of(p, view)) box->Invalidate();
    if (p.FreqWindow) p.FreqWindow->FormPaint(p.FreqWindow.get());
    if (!m.first_paint_pending) m.Repaint();
}

}  // namespace

// ---- where the windows draw ----------------------------------------------------------------

TScrollBar* calvera::ui::panel_scroll_bar(const TForm* window) {
    TImage* box = panel_paint_box(window);
    if (box == nullptr) return nullptr;
    TVanterBasic& p = *Main->MainBasic;
    if (box == p.CirPaint) return p.CirScroll;
    if (box == p.TrnPaint) return p.TrnScroll;
    if (box == p.ActPaint) return p.ActScroll;
    if (auto* digital_view = dynamic_cast<TVanterDig*>(p.DigFrame); digital_view != nullptr && box == p.DigPaint)
        return digital_view->ScrollBar;
    return nullptr;
}

TImage* calvera::ui::panel_paint_box(const TForm* window) {
    if (!vanter_mode || Main == nullptr || Main->MainBasic == nullptr || window == nullptr) return nullptr;
    TVanterBasic& p = *Main->MainBasic;
    if (window == Main->CirDrawWindows[0].get()) return p.CirPaint;
    if (window == Main->CirTlineWindows[0].get()) return p.TrnPaint;
    if (window == calvera::ui::active_slot_window(p.ActiveWindowSlot)) return p.ActPaint;
    if (window == GZfunc.get()) return p.DigPaint;
    return nullptr;
}

bool calvera::ui::view_window_mirroring() {
    if (Main == nullptr || Main->MainBasic == nullptr) return false;
    const int view = current_implementation();
    if (view < 0) return false;
    const view_parts v = parts_of(*Main->MainBasic, view);
    return v.mirroring != nullptr && *v.mirroring != 0;
}

// ---- TVanterBasic ----------------------------------------------------------------------------

void TVanterBasic::VanterRefresh() {
    if (layout_updating || controls_updating || InSettingsDialog) return;
    if (const int view = current_implementation(); view >= 0) refresh_view(*this, view);
}

void TVanterBasic::RefreshViews() {
    if (layout_updating || controls_updating || InSettingsDialog) return;
    if (const int view = current_implementation(); view >= 0) refresh_view(*this, view);
    MirrorFreqPane();
}

void TVanterBasic::FitPaintBoxes() {
    const std::pair<TImage*, TFrame*> boxes[] = {
        {CirPaint, CirFrame}, {TrnPaint, TrnFrame}, {ActPaint, ActFrame}, {DigPaint, DigFrame}, {GrafPaint, FreqFrame}};
    for (auto [box, frame] : boxes) {
        if (box == nullptr || frame == nullptr) continue;
        const int w = frame->ClientWidth(), h = frame->ClientHeight();
        box->SetBounds(0, 0, w, h);
        // A picture drawn before keeps the box's size.
        if (TBitmap* b = box->Picture()->Graphic(); b != nullptr && (b->Width() != w || b->Height() != h))
            b->SetSize(w, h);
    }
    for (TScrollBar* bar : {CirScroll, TrnScroll, ActScroll})
        if (bar != nullptr && bar->Parent() != nullptr) {
            const TWinControl* frame = bar->Parent();
            bar->SetBounds(0, frame->ClientHeight() - bar->Height(), frame->ClientWidth(), bar->Height());
        }
}

void TVanterBasic::ViewScrollChange(TObject*) {
    // The painter sets the bar's range and place while it draws: that is no user's move.
    if (refreshing || InSettingsDialog) return;
    VanterRefresh();
}

void TVanterBasic::ViewGroupClick(TObject*) {
    if (controls_updating || InSettingsDialog || Main == nullptr) return;
    // The pane follows the view window's other graph; the update sets it up.
    VanterUpdate(1);
}

void TVanterBasic::RepaintView() {
    if (refreshing || InSettingsDialog || Main == nullptr) return;
    byte_guard running(refreshing, std::uint8_t{1});
    const int view = current_implementation();
    if (view < 0) return;
    const view_parts v = parts_of(*this, view);
    if (v.window == nullptr) return;
    const TRef<TForm> window(v.window);
    v.paint(*v.window);
    if (window && FreqWindow) FreqWindow->FormPaint(FreqWindow.get());
}

int calvera::ui::current_implementation() {
    if (implementation.passive) return 0;
    if (implementation.transline) return 1;
    if (implementation.active) return 2;
    if (implementation.switchcap) return 3;
    if (implementation.digital) return 4;
    return -1;
}
