// The "Vanter" menu item: the main window switches between its pages and the one-page design
// panel, and back.
#include <string>

#include "design/mode_flags.h"
#include "design/specification.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"
#include "ui/settings/settings_dialog.h"
#include "ui/settings/startup_settings.h"
#include "ui/vanter/vanter_panel.h"

namespace {

// The main window's client area round the panel: the panel's size and its margins.
void size_round_panel(TMain& main) {
    byte_guard resizing(main.panel_resizing, std::uint8_t{1});
    byte_guard layout(layout_updating, std::uint8_t{1});
    const TVanterBasic& panel = *main.MainBasic;
    main.SetClientWidth(panel.Width() + 2 * panel.Left());
    main.SetClientHeight(panel.Height() + 2 * panel.Top());
}

// The class, implementation and filter type survive a reload of the start-up settings: their
// choices are put back through the window's own groups, whose handlers set the design flags.
struct kept_choice {
    explicit kept_choice(const TMain& main)
        : type(main.FilType->ItemIndex()), cls(main.HiLoPass->ItemIndex()), impl(main.FilImp->ItemIndex()) {}
    void give_back(TMain& main) const {
        main.FilImp->SetItemIndex(impl);
        main.HiLoPass->SetItemIndex(cls);
        main.FilType->SetItemIndex(type);
    }
    int type, cls, impl;
};

// Whether the panel's view of the current implementation is missing: its window, or the
// response graph the panel embeds for it.
bool view_missing(const TMain& main) {
    const TVanterBasic& panel = *main.MainBasic;
    const bool first_graph = is_checked_and_visible(panel.ViewGroup) || !panel.ViewGroup->Visible();
    if (implementation.passive) {
        const TCirDraw* w = main.CirDrawWindows[0].get();
        return w == nullptr || !(first_graph ? w->FreqGraph : w->SparamGraph);
    }
    if (implementation.transline) {
        const TCirTline* w = main.CirTlineWindows[0].get();
        return w == nullptr || !(first_graph ? w->FreqGraph : w->SparamGraph);
    }
    if (implementation.active || implementation.switchcap) {
        const int slot = panel.ActiveWindowSlot;
        if (slot < 0 || slot >= active_slots) return false;
        const TCirAct* w = main.CirActWindows[static_cast<std::size_t>(slot)].get();
        return w == nullptr || !w->FreqGraph;
    }
    if (implementation.digital) return !GZfunc || !main.DiscFreqWindow;
    return false;
}

// The embedded views and their graphs go with a rebuild.
void release_views(TMain& main) {
    if (TCirDraw* w = main.CirDrawWindows[0].get()) {
        release_window(w->FreqGraph);
        release_window(w->SparamGraph);
    }
    release_window(main.CirDrawWindows[0]);
    if (TCirTline* w = main.CirTlineWindows[0].get()) {
        release_window(w->FreqGraph);
        release_window(w->SparamGraph);
    }
    release_window(main.CirTlineWindows[0]);
    const int slot = main.MainBasic->ActiveWindowSlot;
    if (slot >= 0 && slot < active_slots) {
        if (TCirAct* w = main.CirActWindows[static_cast<std::size_t>(slot)].get()) release_window(w->FreqGraph);
        release_window(main.CirActWindows[static_cast<std::size_t>(slot)]);
    }
    release_window(main.DiscFreqWindow);
    release_window(GZfunc);
    main.MainBasic->FreqWindow = TRef<TFreqGraf>();
}

}  // namespace

void TMain::VanterPanelClick(TObject* /*Sender*/) {
    ShowErrorStrip(false);
    // The matching panel and the design panel exclude each other.
    if (!vanter_mode && Zmode) Tessaly1Click(this);
    if (embedded_windows) {
        embedded_before_vanter = 1;
        FloatingWindows1Click(this);
    }
    const bool closing = vanter_mode != 0;
    vanter_mode = closing ? 0 : 1;
    TVanterBasic& panel = *MainBasic;

    if (closing) {
        // The panel writes its own design into the main window's controls (its opening designs
        // the start-up requirement): when the user changed nothing there, the pages get back
        // what the user had typed, and the specification follows through their handlers.
        const bool untouched = entries_panel_opened && *entries_panel_opened == calvera::ui::entry_snapshot::of(*this);
        // The substrate dialogs go with the panel: the settings dialog's first, then this one's.
        if (Initialize) release_window(Initialize->MainBasic->substrate_dialog);
        release_window(panel.substrate_dialog);
        panel.SetVisible(false);
        VanterPanel->SetCaption("&Vanter");
        {
            byte_guard resizing(panel_resizing, std::uint8_t{1});
            byte_guard layout(layout_updating, std::uint8_t{1});
            SetClientHeight(design_client_height);
            SetClientWidth(design_client_width);
        }
        // An open settings dialog shows its pages again.
        if (Initialize && Initialize->Visible()) {
            Initialize->Close();
            InitializationMClick(this);
        }
        if (untouched && entries_before_panel) {
            entries_before_panel->give_back(*this);
            ResetDesign();
        }
        entries_before_panel.reset();
        entries_panel_opened.reset();
        RefreshControls();
        if (advanced_window_width > 0) {
            default_window_width = advanced_window_width;
            default_window_height = advanced_window_height;
        }
        // The graph limits of the pages apply again.
        MinfChange(this);
        MaxfChange(this);
        LogdefClick(this);
        if (embedded_before_vanter) {
            embedded_before_vanter = 0;
            EmbeddedWindows1Click(this);
        }
        return;
    }

    entries_before_panel = calvera::ui::entry_snapshot::of(*this);
    // Opening: one class is always chosen while the panel is shown.
    if (!lopas && !hipas && !bpass && !bstop) {
        lopas = 1;
        diplex = diplex2 = 0;
    }
    VanterPanel->SetCaption("&Advanced");
    const bool first = !vanter_built;
    // A design file reopening in the panel keeps its loaded design, windows and selections.
    const bool restoring = panel.opened_by_file != 0;
    // Later openings keep the views the panel left, unless the current one is gone.
    const bool rebuild = !restoring && (first || view_missing(*this));
    const bool settings_open = Initialize && Initialize->Visible();
    advanced_window_width = default_window_width;
    advanced_window_height = default_window_height;
    default_window_width = vanter_window_width;
    default_window_height = vanter_window_height;
    if (rebuild) {
        // The panel starts from the start-up settings, keeping the design's class,
        // implementation and type and the user's substrate.
        const kept_choice kept(*this);
        CloseResultWindows();
        release_views(*this);
        {
            byte_guard keep_substrate(entering_panel, std::uint8_t{1});
            load_startup_settings(true);
        }
        kept.give_back(*this);
        panel.set_snapshot({-1, panel.current_choice().cls, false, calvera::vanter::implementation::none, false});
    }
    panel.ShowCurrentChoices();
    panel.FrameResize(&panel);
    size_round_panel(*this);
    if (first && !restoring)
        for (TListBox* list : {panel.TopoCirSelect, panel.TopoTrnSelect, panel.TopoActSelect, panel.TopoSwtSelect,
                               panel.TopoDigSelect})
            list->SetItemIndex(0);
    panel.BringToFront();
    if (implementation.passive)
        panel.FillLumpedTopologies();
    else if (implementation.transline)
        panel.FillDistributedTopologies();
    else if (implementation.active)
        panel.FillActiveTopologies();
    else if (implementation.switchcap)
        panel.FillSwitchedCapTopologies();
    else if (implementation.digital)
        panel.FillDigitalTopologies();
    panel.RecordListSnapshot();
    panel.SetVisible(true);
    if (first && !restoring) {
        // The panel offers five shapes; another type becomes Butterworth.
        if (itype != 1 && itype != 2 && itype != 3 && itype != 4 && itype != 6) {
            itype = 2;
            const int item = index_of_text(FilType, "Butterworth");
            if (item >= 0) FilType->SetItemIndex(item);
        }
        panel.UpdateClick(&panel);
    }
    vanter_built = 1;
    vanter_design_current = 1;
    // An open settings dialog shows the panel's layout too.
    if (settings_open) {
        Initialize->Close();
        InitializationMClick(this);
    }
    entries_panel_opened = calvera::ui::entry_snapshot::of(*this);
}
