// Placing result windows: the cascade start, the place of one newly shown window, and the
// rearrangement of every result window and dialog when the main window changes its state or
// its windows mode. The arithmetic is in window_placement; here it is read from and applied to
// the forms.
#include <algorithm>
#include <vector>

#include "design/mode_flags.h"
#include "platform/handler_guard.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/options_page.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

using calvera::ui::CascadeState;
using calvera::ui::MainPlacement;

// Takes the main window's geometry as one value, which the placement functions read instead of the
// live form. Each cascade step copies the shared cascade state, lets a function of
// window_placement change the copy and stores it back. ArrangeChildWindows sends dialogs and
// result windows through ArrangeDialog and ArrangeResultWindow, where a hidden form is released
// rather than arranged. Its mode picks the change: 1 embeds, 0 and 3 float, and the negative modes
// act on the windows without converting coordinates. A caller that switches modes must set
// embedded_windows first, because the placement and the dialogs' style follow that flag.
MainPlacement TMain::Placement() const {
    MainPlacement m;
    m.bounds = BoundsRect();
    m.client_width = ClientWidth();
    m.client_height = ClientHeight();
    m.state = WindowState();
    m.monitor = Monitor()->BoundsRect();
    m.screen_width = Screen()->Width();
    m.screen_height = Screen()->Height();
    m.panel_mask_height = PanelMask->Height();
    m.design_client_height = design_client_height;
    m.embedded = embedded_windows != 0;
    return m;
}

void TMain::ComputeCascadeOrigin() {
    guarded_handler(45, [&] {
        // The start moves only while the index is 0; in the middle of a run, or with the main
        // window minimised, the same values are stored again.
        CascadeState c = calvera::ui::current_cascade();
        compute_cascade_origin(c, Placement());
        store_cascade(c);
    });
}

void TMain::PositionChildWindowAt(TCustomForm* form, bool continue_run, bool recascade) {
    guarded_handler(86, [&] {
        CascadeState c = calvera::ui::current_cascade();
        // A null form still moves a continued run on, since the state is stored before the null
        // test. A form already on show takes a new position only with recascade.
        const TRect place =
            next_cascade_place(c, Placement(), form != nullptr && form->Visible(), continue_run, recascade);
        store_cascade(c);
        if (form == nullptr) return;
        // Normal first: leaving the maximised state would put the old bounds back.
        form->SetWindowState(wsNormal);
        form->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    });
}

void TMain::PositionChildWindow(TCustomForm* form, bool continue_run) { PositionChildWindowAt(form, continue_run, false); }

void TMain::ArrangeDialog(TCustomForm* form) {
    guarded_handler(48, [&] {
        if (form == nullptr) return;
        if (!form->Visible()) {
            release_window(form);
            return;
        }
        // An embedding or maximised main window can cover the dialog's place, so the dialog has to
        // stay on top to remain reachable.
        const bool on_top = embedded_windows || WindowState() == wsMaximized;
        form->SetFormStyle(on_top ? fsStayOnTop : fsNormal);
    });
}

void TMain::ArrangeResultWindow(TCustomForm* form, int mode) {
    guarded_handler(47, [&] {
        if (form == nullptr) return;
        if (!form->Visible()) {
            release_window(form);
            return;
        }
        const MainPlacement m = Placement();
        // Style and bounds are read before any change: the conversion below depends on the old
        // style and starts from the old coordinates.
        const TFormStyle was = form->FormStyle();
        const TRect bounds = form->BoundsRect();
        if (mode == 1) {
            form->SetFormStyle(fsMDIChild);
            // Only a floating window is converted. One that is already a child has coordinates
            // inside the frame, and a second conversion would shift it again.
            const TRect r = was == fsMDIChild ? bounds : embedded_rect(bounds, m);
            form->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        } else if (mode == 0 || mode == 3) {
            // Mode 3 is the floating mode beside a maximised main window, which would hide normal
            // forms behind it.
            form->SetFormStyle(mode == 3 ? fsStayOnTop : fsNormal);
            if (was == fsMDIChild) {
                const TRect r = floating_rect(bounds, m, form->WindowState() == wsMinimized);
                form->SetBounds(r.Left, r.Top, r.Width(), r.Height());
            }
        }
        switch (mode) {
            case -1:
                // Each window placed comes in front of the ones placed before it, down and to
                // the right of them, so that every title bar of the cascade stays in sight.
                if (form->WindowState() != wsMinimized) {
                    // Both flags are true, so a visible window also moves on to the next position.
                    // Minimised windows are passed over and leave no gap in the cascade.
                    PositionChildWindowAt(form, true, true);
                    form->BringToFront();
                }
                break;
            case -2: form->SetWindowState(wsMinimized); break;
            case -3: form->Close(); break;
            case -4:
                // A maximised window keeps its state; only minimised ones are brought back.
                if (form->WindowState() == wsMinimized) form->SetWindowState(wsNormal);
                break;
            case -5:
                // Embedded windows must keep the child style, so this mode changes floating ones
                // only.
                if (!embedded_windows) form->SetFormStyle(WindowState() == wsMaximized ? fsStayOnTop : fsNormal);
                break;
            default: break;
        }
    });
}

void TMain::ArrangeChildWindows(int mode) {
    if (vanter_mode) return;
    guarded_handler(49, [&] {
        // Stays set for the whole pass, as the style and bounds changes below can themselves cause
        // resizing.
        byte_guard running(resize_running, true);
        // EmbeddedWindows1Click later takes the right and bottom edges from here when it sizes the
        // frame.
        LastBounds = BoundsRect();
        AnyResultWindowVisible();
        if (mode == -1) {
            // The reset must be stored before the first window, because PositionChildWindowAt
            // reads the shared state afresh. It leaves the index at -1, so the first window gets
            // (-1 + 1) % count = 0.
            CascadeState c = calvera::ui::current_cascade();
            reset_cascade(c, Placement());
            store_cascade(c);
        }
        ArrangeDialog(AboutPage.get());
        ArrangeDialog(AddZeros);
        ArrangeDialog(ColorPage.get());
        // Tested here because ArrangeDialog would release a hidden error box.
        if (Error != nullptr && Error->Visible()) ArrangeDialog(Error);
        ArrangeDialog(Initialize);
        ArrangeDialog(Limits.get());
        ArrangeDialog(OptionsPage.get());
        // The order below is the order in which a cascade hands out positions.
        for (TCustomForm* f : std::initializer_list<TCustomForm*>{
                 ContFreqWindow.get(), ContTimeWindow.get(), GSplane.get(), GSfunc.get(), DiscFreqWindow.get(),
                 GZfunc.get(), DiscTimeWindow.get(), GZplane.get(), SParamWindow.get()})
            ArrangeResultWindow(f, mode);
        // A window released on the way reads as null, and so do its pages.
        const auto with_pages = [&](const auto& w) {
            // The window comes first and may be gone afterwards, so it is tested again before each
            // page is reached through it. The SonnetPage step is compiled only for window types
            // that have that member.
            ArrangeResultWindow(w.get(), mode);
            if (!w) return;
            if constexpr (requires { w->SonnetPage; }) ArrangeDialog(w->SonnetPage.get());
            if (w) ArrangeDialog(w->OrvexPage.get());
        };
        for (std::size_t i = 1; i < circuit_slots; ++i) {
            with_pages(CirDrawWindows[i]);
            with_pages(CirTlineWindows[i]);
        }
        // Has to run before the loop below, which walks the list of active circuit windows.
        CollectActiveWindows();
        for (const auto& w : CirActWindows) with_pages(w);
        // Here the page goes first, while its window is certain to be there still; arranging the
        // window can release it.
        const auto page_first = [&](const auto& w) {
            if (w) ArrangeDialog(w->OrvexPage.get());
            ArrangeResultWindow(w.get(), mode);
        };
        for (std::size_t i = 0; i < frozen_slots; ++i) {
            page_first(FrozenCirDraw[i]);
            page_first(FrozenCirTline[i]);
            ArrangeResultWindow(FrozenTimeGraf[i].get(), mode);
            ArrangeResultWindow(FrozenFreqGraf[i].get(), mode);
            ArrangeResultWindow(FrozenGSplane[i].get(), mode);
            ArrangeResultWindow(FrozenGSfunc[i].get(), mode);
            page_first(FrozenCirAct[i]);
            ArrangeResultWindow(FrozenGZfunc[i].get(), mode);
            ArrangeResultWindow(FrozenGZplane[i].get(), mode);
        }
        RefreshControls();
    });
}

// Gathers the visible windows by kind, then orders them by the screen's own list. The order
// matters to tiling, where the first window returned gets the first rectangle.
std::vector<TCustomForm*> TMain::VisibleResultWindows() {
    std::vector<const TCustomForm*> members;
    const auto add = [&](const auto& ref) {
        if (ref && ref->Visible()) members.push_back(ref.get());
    };
    for (const auto* r : {&ContFreqWindow, &DiscFreqWindow, &SParamWindow}) add(*r);
    add(ContTimeWindow);
    add(DiscTimeWindow);
    add(GSfunc);
    add(GZfunc);
    add(GSplane);
    add(GZplane);
    for (std::size_t i = 1; i < circuit_slots; ++i) {
        add(CirDrawWindows[i]);
        add(CirTlineWindows[i]);
    }
    for (const auto& w : CirActWindows) add(w);
    for (std::size_t i = 0; i < frozen_slots; ++i) {
        add(FrozenCirDraw[i]);
        add(FrozenCirTline[i]);
        add(FrozenFreqGraf[i]);
        add(FrozenTimeGraf[i]);
        add(FrozenGSplane[i]);
        add(FrozenGSfunc[i]);
        add(FrozenCirAct[i]);
        add(FrozenGZplane[i]);
        add(FrozenGZfunc[i]);
    }
    // Front first, as the screen lists the visible forms.
    std::vector<TCustomForm*> out;
    // Forms that were not gathered above, such as the dialogs and the main window itself, drop out
    // here.
    for (int i = 0; i < Screen()->FormCount(); ++i) {
        TCustomForm* f = Screen()->Forms(i);
        if (std::find(members.begin(), members.end(), f) != members.end()) out.push_back(f);
    }
    return out;
}
