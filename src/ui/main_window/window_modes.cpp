// The Window menu and the two window modes of the main window: result windows floating beside
// it (the start state) or embedded in it. The per-window conversions and the cascade belong to
// the result-window arrangement (ArrangeChildWindows, window_arrangement.cpp); here are the
// frame's own steps and the commands that act on the embedded windows directly.
#include <algorithm>

#include "design/mode_flags.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"
#include "ui/main_window/window_placement.h"

namespace {

// The resize handler records the frame's client size on every resize; the two remembered
// embedded sizes are put back after each change that could record a passing size.
class embedded_sizes {
public:
    explicit embedded_sizes(TMain& m) : m_(m), width_(m.embedded_client_width), height_(m.embedded_client_height) {}
    void put_back() {
        m_.embedded_client_width = width_;
        m_.embedded_client_height = height_;
    }

private:
    TMain& m_;
    int width_;
    int height_;
};

bool upper_half(const TMain& m) { return m.Top() < Screen()->Height() / 2; }

// Minimize, Normalize and Close All: the arrangement's mode in floating mode, the work on the
// embedded windows otherwise; nothing while the one-page panel is open.
template <class F>
void window_command(TMain& m, int failure_point, int floating_mode, F&& embedded_work) {
    if (vanter_mode) return;
    guarded_handler(failure_point, [&] {
        m.AnyResultWindowVisible();
        if (embedded_windows) {
            embedded_work();
        } else {
            m.ArrangeChildWindows(floating_mode);
        }
    });
}

}  // namespace

void TMain::EmbeddedWindows1Click(TObject* /*Sender*/) {
    guarded_handler(90, [&] {
        // Closing the one-page panel belongs to the panel's own work.
        const int left = Left();
        const int top = Top();
        if (embedded_windows) return;
        embedded_windows = 1;
        embedded_sizes sizes(*this);
        SetBorderStyle(bsSizeable);
        PanelMask->Show();
        PanelMask->SendToBack();
        SetFormStyle(fsMDIForm);
        const TMonitor* monitor = Monitor();
        cascade_origin_y = monitor->Top() + 10;
        cascade_origin_x = monitor->Left() + std::min(monitor->Width() / 2 - cascade_width / 2, Width() / 8);
        if (upper_half(*this)) {
            cascade_x = cascade_origin_x;
            cascade_y = cascade_origin_y;
        } else {
            cascade_x = cascade_y = 0;
        }
        SetFormStyle(fsMDIForm);
        sizes.put_back();
        if (WindowState() != wsMaximized) {
            // Held to the monitor's work area, so that the lower windows and the icon row of a
            // frame sized for a larger screen stay reachable.
            const TRect work = monitor->WorkareaRect();
            const int width = std::max(embedded_client_width, LastBounds.Right - monitor->Left());
            SetClientWidth(std::min(width, work.Width() - (Width() - ClientWidth())));
            sizes.put_back();
            const int height = std::max(embedded_client_height, LastBounds.Bottom - monitor->Top());
            SetClientHeight(std::min(height, work.Height() - (Height() - ClientHeight())));
            sizes.put_back();
        }
        ArrangeChildWindows(1);
        if (WindowState() == wsMaximized) restore_size_pending = true;
        SetBounds(left, top, Width(), Height());
    });
}

void TMain::FloatingWindows1Click(TObject* /*Sender*/) {
    guarded_handler(91, [&] {
        if (!embedded_windows) return;
        embedded_windows = 0;
        // Cleared on every way out, so that a failure cannot keep the resize handler idle.
        byte_guard switching(window_mode_switching, true);
        embedded_sizes sizes(*this);
        SetBorderStyle(bsSingle);
        const int height = ErrorMemo->Visible() ? error_client_height : design_client_height;
        const bool maximized = WindowState() == wsMaximized;
        const TMonitor* monitor = Monitor();
        cascade_origin_y = monitor->Top() + Top() + Height() + 10;
        if (upper_half(*this)) {
            cascade_y = cascade_origin_y;
        } else {
            cascade_x = cascade_y = 0;
        }
        ArrangeChildWindows(maximized ? 3 : 0);
        SetFormStyle(fsNormal);
        PanelMask->Hide();
        sizes.put_back();
        if (!maximized) {
            SetClientWidth(design_client_width);
            SetClientHeight(height);
        } else {
            restore_size_pending = true;
        }
        cascade_origin_y = Top() + Height() + 10;
        if (upper_half(*this)) {
            cascade_y = cascade_origin_y;
        } else {
            cascade_x = cascade_y = 0;
        }
    });
}

void TMain::Cascade1Click(TObject* /*Sender*/) {
    if (vanter_mode) return;
    AnyResultWindowVisible();
    ArrangeChildWindows(-1);
}

void TMain::TileHorrizontal1Click(TObject* /*Sender*/) { tile_child_windows(tbHorizontal, 81); }

void TMain::TileVerticle1Click(TObject* /*Sender*/) { tile_child_windows(tbVertical, 82); }

void TMain::tile_child_windows(TTileMode mode, int failure_point) {
    if (vanter_mode) return;
    guarded_handler(failure_point, [&] {
        AnyResultWindowVisible();
        if (embedded_windows) {
            SetTileMode(mode);
            Tile();
            return;
        }
        // Floating: every visible result window goes into the room of the screen beside this
        // window (or, without room, where it would be tiled as an embedded window of this window
        // maximised); this window stays as it is.
        // The cascade comes back whatever happens, with the next window at position 1.
        calvera::ui::CascadeState saved = calvera::ui::current_cascade();
        saved.index = 0;
        on_scope_exit put_back([&] { calvera::ui::store_cascade(saved); });
        std::vector<TCustomForm*> windows;
        for (TCustomForm* f : VisibleResultWindows()) {
            if (f->WindowState() == wsMaximized) f->SetWindowState(wsNormal);
            if (f->WindowState() == wsNormal) windows.push_back(f);
        }
        // The embedding area leaves out the aligned controls; the mask panel is not shown then.
        const TRect area = MDIClientRect();
        const TRect insets{area.Left, area.Top, ClientWidth() - area.Right, ClientHeight() - area.Bottom};
        const std::vector<TRect> places =
            calvera::ui::floating_tile_places(Monitor()->WorkareaRect(), frame_metrics(bsSizeable),
                                              Menu() != nullptr ? MainMenuHeight : 0, insets,
                                              static_cast<int>(windows.size()), mode,
                                              WindowState() == wsNormal ? BoundsRect() : TRect{});
        for (std::size_t k = 0; k < windows.size(); ++k) {
            const TRect& r = places[k];
            windows[k]->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        }
        SetTileMode(mode);
        ArrangeChildWindows(0);
        if (WindowState() != wsMaximized) {
            BringToFront();
            SetFocus();
        }
    });
}

void TMain::MinimizeAll1Click(TObject* /*Sender*/) {
    window_command(*this, 88, -2, [&] {
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = MDIChildCount() - 1; i >= 0; --i) MDIChildren(i)->SetWindowState(wsMinimized);
        }
    });
}

void TMain::NormalizeAll1Click(TObject* /*Sender*/) {
    window_command(*this, 92, -4, [&] {
        for (int pass = 0; pass < 3; ++pass) {
            for (int i = 0; i < MDIChildCount(); ++i) {
                if (MDIChildren(i)->WindowState() == wsMinimized) MDIChildren(i)->SetWindowState(wsNormal);
            }
        }
        for (int i = 0; i < MDIChildCount(); ++i) {
            if (MDIChildren(i)->Top() < 10) MDIChildren(i)->SetTop(10);
        }
    });
}

void TMain::CloseAll1Click(TObject* /*Sender*/) {
    window_command(*this, 8808082, -3, [&] {
        // Each one minimised, made a floating form and closed; the next release pass frees it.
        for (int i = MDIChildCount() - 1; i >= 0; --i) close_child_window(MDIChildren(i));
    });
}
