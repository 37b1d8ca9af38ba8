// Embedded windows: a frame form (fsMDIForm) holds the fsMDIChild forms in the part of its client
// area that its aligned controls leave free, and tiles, cascades and lines up their icons.
//
// The arrangements are ours (the form library leaves them to the desktop); they depend only on
// the area's size and the fixed frame model, so they are the same on every desktop:
// - Tile: n windows form floor(sqrt(n)) lines (columns when horizontal, rows when vertical);
//   the windows are dealt to the lines in order, front first, and the last n mod lines lines
//   take one window more; each line is divided evenly. The icon rows are kept free.
// - Cascade: from the back window to the front one, each a title bar (caption + border) further
//   right and down; all as large as the last place allows; after as many places as fit into
//   half the area's height the next window starts at the corner again.
// - Icons: 160 pixels wide and one title bar (with its borders) high, left to right along the
//   bottom, further rows above.
#include "platform/forms.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int icon_width = 160;

}  // namespace

TCustomForm* current_mdi_frame() {
    TCustomForm* main = Application()->MainForm();
    if (main && main->FormStyle() == fsMDIForm && !main->Destroying()) return main;
    for (int i = 0; i < Screen()->FormCount(); ++i) {
        TCustomForm* f = Screen()->Forms(i);
        if (f->FormStyle() == fsMDIForm && !f->Destroying()) return f;
    }
    return nullptr;
}

namespace {

int title_bar(const TCustomForm& f) {
    const FrameMetrics m = frame_metrics(f.BorderStyle());
    return m.caption + m.border;
}

int icon_height(const TCustomForm& f) {
    const FrameMetrics m = frame_metrics(f.BorderStyle());
    return m.caption + 2 * m.border;
}

}  // namespace

TCustomForm* TCustomForm::MDIFrame() const { return form_style_ == fsMDIChild ? current_mdi_frame() : nullptr; }

std::vector<TCustomForm*> TCustomForm::embedded(bool visible_only) const {
    std::vector<TCustomForm*> out;
    if (form_style_ != fsMDIForm || current_mdi_frame() != this) return out;
    for (int i = 0; i < Screen()->FormCount(); ++i) {
        TCustomForm* f = Screen()->Forms(i);
        if (f->form_style_ == fsMDIChild && !f->Destroying() && (!visible_only || f->Visible())) out.push_back(f);
    }
    return out;
}

int TCustomForm::MDIChildCount() const { return static_cast<int>(embedded(false).size()); }

TCustomForm* TCustomForm::MDIChildren(int i) const {
    const std::vector<TCustomForm*> children = embedded(false);
    if (i < 0 || i >= static_cast<int>(children.size())) throw std::out_of_range("MDI child index out of bounds");
    return children[static_cast<std::size_t>(i)];
}

TCustomForm* TCustomForm::ActiveMDIChild() const {
    const std::vector<TCustomForm*> children = embedded(true);
    return children.empty() ? nullptr : children.front();
}

TRect TCustomForm::MDIClientRect() const {
    TRect r = ClientRect();
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        if (!c->Visible()) continue;
        switch (c->Align()) {
            case alTop: r.Top = std::max(r.Top, c->Top() + c->Height()); break;
            case alBottom: r.Bottom = std::min(r.Bottom, c->Top()); break;
            case alLeft: r.Left = std::max(r.Left, c->Left() + c->Width()); break;
            case alRight: r.Right = std::min(r.Right, c->Left()); break;
            default: break;
        }
    }
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    return r;
}

void TCustomForm::ArrangeIcons() {
    std::vector<TCustomForm*> icons;
    for (TCustomForm* f : embedded(true)) {
        if (f->WindowState() == wsMinimized) icons.push_back(f);
    }
    std::reverse(icons.begin(), icons.end());  // back first
    const TRect area = MDIClientRect();
    const int per_row = std::max(1, area.Width() / icon_width);
    for (std::size_t k = 0; k < icons.size(); ++k) {
        TCustomForm* f = icons[k];
        const int col = static_cast<int>(k) % per_row;
        const int row = static_cast<int>(k) / per_row;
        const int h = icon_height(*f);
        const int top = area.Height() - (row + 1) * h;
        f->icon_rect_ = {col * icon_width, top, (col + 1) * icon_width, top + h};
        f->update_view(ViewProp::WindowState);
    }
}

namespace {

// The height left above the icon rows.
int height_above_icons(const std::vector<TCustomForm*>& children, const TRect& area) {
    int icons = 0;
    int h = 0;
    for (const TCustomForm* f : children) {
        if (f->WindowState() != wsMinimized) continue;
        ++icons;
        h = std::max(h, icon_height(*f));
    }
    const int per_row = std::max(1, area.Width() / icon_width);
    const int rows = (icons + per_row - 1) / per_row;
    return std::max(area.Height() - rows * h, 0);
}

std::vector<TCustomForm*> open_windows(const std::vector<TCustomForm*>& children) {
    std::vector<TCustomForm*> out;
    for (TCustomForm* f : children) {
        if (f->WindowState() == wsMaximized) f->SetWindowState(wsNormal);
        if (f->WindowState() == wsNormal) out.push_back(f);
    }
    return out;
}

}  // namespace

std::vector<TRect> tile_rectangles(const TRect& area, int count, TTileMode mode) {
    std::vector<TRect> out;
    if (count <= 0) return out;
    const int width = area.Width();
    const int height = area.Height();
    const int lines = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count))));
    const int base = count / lines;
    const int longer_from = lines - count % lines;  // lines from here on hold base + 1
    for (int line = 0; line < lines; ++line) {
        const int n = base + (line >= longer_from ? 1 : 0);
        for (int i = 0; i < n; ++i) {
            if (mode == tbHorizontal) {
                // lines are columns; windows stacked in each
                out.push_back({area.Left + line * width / lines, area.Top + i * height / n,
                               area.Left + (line + 1) * width / lines, area.Top + (i + 1) * height / n});
            } else {
                out.push_back({area.Left + i * width / n, area.Top + line * height / lines,
                               area.Left + (i + 1) * width / n, area.Top + (line + 1) * height / lines});
            }
        }
    }
    return out;
}

void TCustomForm::Tile() {
    const std::vector<TCustomForm*> children = embedded(true);
    const std::vector<TCustomForm*> open = open_windows(children);
    const TRect area = MDIClientRect();
    const TRect room{0, 0, area.Width(), height_above_icons(children, area)};
    const std::vector<TRect> places = tile_rectangles(room, static_cast<int>(open.size()), tile_mode_);
    for (std::size_t k = 0; k < open.size(); ++k) {
        const TRect& r = places[k];
        open[k]->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
    ArrangeIcons();
}

void TCustomForm::Cascade() {
    const std::vector<TCustomForm*> children = embedded(true);
    std::vector<TCustomForm*> open = open_windows(children);
    std::reverse(open.begin(), open.end());  // back first, so the front window ends on top
    const TRect area = MDIClientRect();
    const int height = height_above_icons(children, area);
    const int n = static_cast<int>(open.size());
    for (int k = 0; k < n; ++k) {
        TCustomForm* f = open[static_cast<std::size_t>(k)];
        const int step = title_bar(*f);
        const int places = std::clamp(height / 2 / std::max(step, 1) + 1, 1, n);
        const int offset = (k % places) * step;
        const int spread = (places - 1) * step;
        f->SetBounds(offset, offset, std::max(area.Width() - spread, 0), std::max(height - spread, 0));
    }
    ArrangeIcons();
}
