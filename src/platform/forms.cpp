/*
 * Runs the life of forms from creation through showing, modal loops, painting and closing, along
 * with the screen's form list and the application's work queue. Forms register with the screen on
 * construction, and the screen's front-first list and active form decide who gets activation next.
 * Paints and releases are deferred as closures posted to the application, which drains them from
 * its loop. Event handlers may hide or destroy the very form that runs them, so methods hold a
 * TRef to themselves and test it again before touching members. A platform backend, when present,
 * supplies monitors, events and blocking loops; without one there are plain fallbacks.
 */
#include "platform/forms.h"

#include "platform/controls_extra.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {
ModalResponder g_modal_responder;
}

// The swap leaves the former responder in the parameter, so a caller can install one temporarily
// and put the old one back by passing the returned value in again.
ModalResponder set_modal_responder(ModalResponder responder) {
    std::swap(g_modal_responder, responder);
    return responder;
}

FrameMetrics frame_metrics(TFormBorderStyle style) {
    switch (style) {
        case bsNone: return {0, 0};
        case bsSingle:
        case bsDialog: return {3, 22};
        case bsSizeable: return {4, 22};
        case bsToolWindow: return {3, 16};
        case bsSizeToolWin: return {4, 16};
    }
    return {0, 0};
}

// ---- forms -------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    init_color(clBtnFace, false);
    store_visible(false);
    // These are outer sizes: with the default bsSizeable frame and no menu the client area is 320
    // - 2*4 = 312 by 240 - 2*4 - 22 = 210.
    SetBounds(0, 0, 320, 240);
    Screen()->add_form(this);
}

TCustomForm::~TCustomForm() {
    // A frame lets its embedded windows float before its own view goes: their views live in the
    // frame's area and would otherwise go down with it while the windows (often owned by the
    // frame and destroyed right after) still hold them.
    if (form_style_ == fsMDIForm) {
        for (TCustomForm* child : embedded(false)) child->SetFormStyle(fsNormal);
    }
    begin_destroy();
    paint_pending_ = false;
    // The screen keeps raw pointers in its list, so the form has to leave it before its memory
    // goes.
    Screen()->remove_form(this);
}

FrameMetrics TCustomForm::metrics() const { return frame_metrics(border_style_); }

int TCustomForm::ClientWidth() const { return std::max(Width() - 2 * metrics().border, 0); }

// Border counts twice, caption once. A bsSizeable form 240 high with a menu has 240 - 8 - 22 - 20
// = 190 client pixels; a form smaller than its frame reports 0, not a negative height.
int TCustomForm::ClientHeight() const {
    const FrameMetrics m = metrics();
    return std::max(Height() - 2 * m.border - m.caption - (Menu() ? MainMenuHeight : 0), 0);
}

// The difference is what the frame takes, as long as the client size is not clamped at 0. For
// bsSizeable, asking for 400 client pixels sets an outer width of 408.
void TCustomForm::SetClientWidth(int v) { SetWidth(v + (Width() - ClientWidth())); }
void TCustomForm::SetClientHeight(int v) { SetHeight(v + (Height() - ClientHeight())); }

void TCustomForm::SetMinClientSize(int width, int height) {
    const TSize v{std::max(0, width), std::max(0, height)};
    if (v.cx == min_client_.cx && v.cy == min_client_.cy) return;
    min_client_ = v;
    update_view(ViewProp::Style);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
    if (v == border_style_) return;
    border_style_ = v;
    // The outer bounds stay as they are, so a new border changes the client area instead: 320 wide
    // gives 312 with bsSizeable but 314 with bsDialog. Aligned controls and the painted image must
    // therefore follow.
    update_view(ViewProp::FormStyle);
    Realign();
    client_size_changed();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
    if (v == form_style_) return;
    // Checked before anything changes, so a throw leaves the form in its former style.
    if (v == fsMDIChild && !current_mdi_frame()) throw std::logic_error("Cannot create form. No MDI forms are currently active");
    // A frame that stops being one lets its remaining (hidden) embedded windows float.
    if (form_style_ == fsMDIForm) {
        for (TCustomForm* child : embedded(false)) child->SetFormStyle(fsNormal);
    }
    form_style_ = v;
    update_view(ViewProp::FormStyle);
    // A window that was minimised before it was embedded has no place among the frame's icons yet.
    if (v == fsMDIChild && window_state_ == wsMinimized) MDIFrame()->ArrangeIcons();
}

void TCustomForm::SetWindowState(TWindowState v) {
    if (v == window_state_) return;
    const TWindowState old = window_state_;
    window_state_ = v;
    if (v == wsMaximized) {
        // Saved before SetBounds below overwrites it; going back from maximised to normal restores
        // this rectangle. Minimising leaves the bounds alone.
        normal_bounds_ = BoundsRect();
        TCustomForm* frame = MDIFrame();
        // An embedded window's coordinates are relative to the frame's area, hence the origin 0,
        // 0; a floating one takes the monitor's work area in screen coordinates.
        const TRect area = frame ? TRect{0, 0, frame->MDIClientRect().Width(), frame->MDIClientRect().Height()}
                                 : Monitor()->WorkareaRect();
        SetBounds(area.Left, area.Top, area.Width(), area.Height());
    } else if (old == wsMaximized && v == wsNormal) {
        SetBounds(normal_bounds_.Left, normal_bounds_.Top, normal_bounds_.Width(), normal_bounds_.Height());
    }
    update_view(ViewProp::WindowState);
    // Leaving the minimised state matters as much as entering it: the remaining icons close the
    // gap.
    if (TCustomForm* frame = MDIFrame(); frame && (v == wsMinimized || old == wsMinimized)) frame->ArrangeIcons();
}

TMainMenu* TCustomForm::Menu() const { return static_cast<TMainMenu*>(menu_.get()); }

void TCustomForm::SetMenu(TMainMenu* menu) {
    if (menu == Menu()) return;
    // Otherwise changes to the detached menu would go on updating this form's view.
    if (TMainMenu* old = Menu()) old->on_change = nullptr;
    menu_ = menu;
    if (menu) {
        // The callback lives in the menu, which may outlast the form, so it holds a TRef and does
        // nothing once the form is gone.
        TRef<TCustomForm> self(this);
        menu->on_change = [self] {
            if (TCustomForm* f = self.get()) f->update_view(ViewProp::Menu);
        };
    }
    update_view(ViewProp::Menu);
    Realign();
    client_size_changed();
}

TMonitor* TCustomForm::Monitor() const { return Screen()->MonitorFromRect(BoundsRect()); }

void TCustomForm::SetVisible(bool visible) {
    if (visible == Visible()) return;
    TRef<TCustomForm> self(this);
    if (visible) {
        HandleNeeded();
        // Set before OnShow, so the handler sees a visible form and a nested SetVisible(true)
        // returns at once. The view is only told afterwards, so it never appears if the handler
        // hides the form again.
        store_visible(true);
        if (OnShow) OnShow(this);
        if (!self || !Visible()) return;  // OnShow closed or destroyed the form
        update_view(ViewProp::Visible);
        Screen()->to_front(this);
        activate();
        // Tested once more because activate runs OnDeactivate of the previous form and OnActivate
        // of this one, and either may close or destroy it.
        if (self && Visible()) post_paint();
    } else {
        store_visible(false);
        update_view(ViewProp::Visible);
        if (OnHide) OnHide(this);
        if (self && Active()) Screen()->activate_next(this);
    }
}

void TCustomForm::Show() {
    SetVisible(true);
    // For a form that was already visible SetVisible returns early, and this call is what raises
    // it.
    if (Visible()) BringToFront();
}

int TCustomForm::ShowModal() {
    if (Visible() || modal_) throw std::logic_error("Cannot make a visible window modal");
    TRef<TCustomForm> self(this);
    modal_ = true;
    modal_result_ = mrNone;
    // The one test for whether the modal run goes on. It turns false when the form is destroyed,
    // hidden or given a result, and serves as the backend loop's end condition too.
    auto open = [&self] {
        TCustomForm* f = self.get();
        return f && f->modal_ && f->Visible() && f->modal_result_ == mrNone;
    };
    SetVisible(true);
    // The first paint comes at once, as the window appears; a form may close itself here.
    if (open()) Repaint();
    if (open()) {
        // A responder takes precedence over the backend's loop. If OnClose refuses the Close below
        // with caNone, the form is still hidden further down.
        if (g_modal_responder) {
            g_modal_responder(*this);
            if (open()) Close();
        } else if (PlatformBackend* backend = platform_backend()) {
            backend->run_until([&open] { return !open(); });
        } else {
            // Cleared before the throw, so the form is left hidden and can be shown again.
            modal_ = false;
            Hide();
            throw std::logic_error("ShowModal needs an event loop or a modal responder");
        }
    }
    if (!self) return mrCancel;
    modal_ = false;
    if (Visible()) Hide();
    if (modal_result_ == mrNone) modal_result_ = mrCancel;
    return modal_result_;
}

void TCustomForm::SetModalResult(int v) {
    modal_result_ = v;
    // With mrNone this only resets the result. Any other value starts a close, which OnClose may
    // still refuse.
    if (modal_ && v != mrNone) Close();
}

void TCustomForm::Close() {
    TRef<TCustomForm> self(this);
    TCloseAction action = form_style_ == fsMDIChild ? caMinimize : caHide;
    if (OnClose) OnClose(this, action);
    if (!self) return;
    if (action == caNone) {
        // A refused close must also drop the result that asked for it; a leftover mrOk would end
        // the modal loop although the form stays open.
        if (modal_) modal_result_ = mrNone;
        return;
    }
    if (modal_ && modal_result_ == mrNone) modal_result_ = mrCancel;
    // For the main form any action but caNone means hide and end the program, so caFree does not
    // release it and caMinimize does not minimise it.
    if (Application()->MainForm() == this) {
        Hide();
        Application()->Terminate();
        return;
    }
    switch (action) {
        case caHide: Hide(); break;
        case caMinimize: SetWindowState(wsMinimized); break;
        case caFree:
            Hide();
            Release();
            break;
        case caNone: break;
    }
}

void TCustomForm::Release() {
    TRef<TCustomForm> ref(this);
    // Deferred so that a handler of the form can call Release and still finish running on a live
    // object. If the form has gone by then, the pointer is null and delete does nothing.
    Application()->Post([ref] { delete ref.get(); });
}

void TCustomForm::Repaint() {
    // Cleared before OnPaint, so a paint already queued is skipped, while an Invalidate from
    // inside the handler queues a fresh one.
    paint_pending_ = false;
    // Recorded before the handler runs: if OnPaint resizes the form, the sizes differ and
    // client_size_changed asks for another paint.
    painted_client_ = {ClientWidth(), ClientHeight()};
    begin_paint();
    const TRef<TCustomForm> alive(this);
    if (OnPaint) OnPaint(this);
    if (!alive) return;  // the handler destroyed the form
    end_paint();
    update_view(ViewProp::Repaint);
}

void TCustomForm::Invalidate() { post_paint(); }

// The flag, not the queue, says whether a paint is due. After Invalidate, Repaint, Invalidate two
// closures are queued: the first paints and clears the flag, the second finds it clear and
// returns.
void TCustomForm::post_paint() {
    if (paint_pending_) return;
    paint_pending_ = true;
    TRef<TCustomForm> ref(this);
    Application()->Post([ref] {
        TCustomForm* f = ref.get();
        if (!f || !f->paint_pending_) return;
        f->paint_pending_ = false;
        if (f->Visible()) f->Repaint();  // a hidden window gets no paint of its own
    });
}

bool TCustomForm::Active() const { return Screen()->ActiveForm() == this; }

void TCustomForm::activate() {
    if (Active()) return;
    // Runs the previous form's OnDeactivate, so that comes before this form's OnActivate. Active()
    // is already true in both handlers, which stops a nested activate from recursing.
    Screen()->set_active(this);
    update_view(ViewProp::Activate);
    if (OnActivate) OnActivate(this);
}

void TCustomForm::activate_from_view() {
    if (!Visible() || Active()) return;
    // The desktop has made the window active already: asking it again would answer a late
    // report with a new request, and two windows reported in one pass would hand the activation
    // to each other for ever.
    Screen()->set_active(this);
    if (OnActivate) OnActivate(this);
}

void TCustomForm::SetFocus() {
    if (!Visible() || !Enabled()) return;
    activate();
    update_view(ViewProp::Focus);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    TWinControl* previous = active_control_.get();
    if (control == previous) return;
    // Stored before the events, so OnExit and OnEnter both see the new control as ActiveControl.
    active_control_ = control;
    if (previous && previous->OnExit) previous->OnExit(previous);
    if (control && control->OnEnter) control->OnEnter(control);
}

void TCustomForm::BringToFront() {
    Screen()->to_front(this);
    update_view(ViewProp::ZOrder);
}

void TCustomForm::SendToBack() {
    auto& forms = Screen()->forms_;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    // The list runs front to back, so its end is the back. The active form does not change.
    forms.push_back(this);
    update_view(ViewProp::ZOrder);
}

void TCustomForm::BoundsChanged(bool resized) {
    TWinControl::BoundsChanged(resized);
    if (resized) client_size_changed();
}

void TCustomForm::Realigned() {
    // The embedding area follows the frame's size and its aligned controls.
    if (form_style_ == fsMDIForm) update_view(ViewProp::Style);
}

void TCustomForm::client_size_changed() {
    // Compares with the size at the last paint, so a change that ends at the painted size costs
    // nothing. Hidden forms are skipped because SetVisible posts a paint when they are shown.
    if (Visible() && (painted_client_.cx != ClientWidth() || painted_client_.cy != ClientHeight())) post_paint();
}

void TCustomForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

TFrame::TFrame(TComponent* owner) : TWinControl(owner) {
    init_color(clBtnFace, true);
    SetBounds(0, 0, 320, 240);
}

// ---- screen ------------------------------------------------------------------------------

TScreen* Screen() {
    static TScreen* screen = new TScreen();  // lives as long as the program
    return screen;
}

// Called by the monitor queries, so they follow displays being added or removed. Objects are
// rewritten in place: a held TMonitor pointer stays valid but describes whichever monitor now has
// its index. Loop up to count_, not monitors_.size(), which may be larger.
void TScreen::refresh_monitors() const {
    std::vector<MonitorInfo> infos;
    if (PlatformBackend* backend = platform_backend()) infos = backend->monitors();
    if (infos.empty()) {
        // No display: one 1920 x 1080 monitor.
        MonitorInfo m;
        m.bounds = {0, 0, 1920, 1080};
        m.work_area = m.bounds;
        m.primary = true;
        infos.push_back(m);
    }
    while (monitors_.size() < infos.size()) monitors_.push_back(std::make_unique<TMonitor>());
    // Monitors that went away are kept as objects (callers may hold them) but not listed.
    for (std::size_t i = 0; i < infos.size(); ++i) {
        monitors_[i]->num_ = static_cast<int>(i);
        monitors_[i]->info_ = infos[i];
    }
    count_ = static_cast<int>(infos.size());
}

int TScreen::MonitorCount() const {
    refresh_monitors();
    return count_;
}

TMonitor* TScreen::Monitors(int i) const {
    refresh_monitors();
    if (i < 0 || i >= count_) throw std::out_of_range("Monitor index out of bounds");
    return monitors_[static_cast<std::size_t>(i)].get();
}

TMonitor* TScreen::primary() const {
    refresh_monitors();
    for (int i = 0; i < count_; ++i) {
        if (monitors_[static_cast<std::size_t>(i)]->Primary()) return monitors_[static_cast<std::size_t>(i)].get();
    }
    // Reached when no monitor is flagged primary; index 0 exists because refresh_monitors lists at
    // least one.
    return monitors_[0].get();
}

int TScreen::Width() const { return primary()->Width(); }
int TScreen::Height() const { return primary()->Height(); }

TRect TScreen::desktop() const {
    refresh_monitors();
    // Grows to the smallest rectangle around all listed monitors. One at 0..1920 and another at
    // -1280..0 give Left -1280, Right 1920 and a width of 3200; gaps between monitors count as
    // desktop.
    TRect r = monitors_[0]->BoundsRect();
    for (int i = 1; i < count_; ++i) {
        const TRect b = monitors_[static_cast<std::size_t>(i)]->BoundsRect();
        r.Left = std::min(r.Left, b.Left);
        r.Top = std::min(r.Top, b.Top);
        r.Right = std::max(r.Right, b.Right);
        r.Bottom = std::max(r.Bottom, b.Bottom);
    }
    return r;
}

int TScreen::DesktopLeft() const { return desktop().Left; }
int TScreen::DesktopTop() const { return desktop().Top; }
int TScreen::DesktopWidth() const { return desktop().Width(); }
int TScreen::DesktopHeight() const { return desktop().Height(); }

TMonitor* TScreen::MonitorFromRect(const TRect& r) const {
    refresh_monitors();
    TMonitor* best = nullptr;
    long long best_area = 0;
    for (int i = 0; i < count_; ++i) {
        TMonitor* m = monitors_[static_cast<std::size_t>(i)].get();
        const TRect b = m->BoundsRect();
        const long long w = std::min(r.Right, b.Right) - std::max(r.Left, b.Left);
        const long long h = std::min(r.Bottom, b.Bottom) - std::max(r.Top, b.Top);
        // Both sides must be positive, since two negative ones would multiply to a positive area
        // for a monitor that does not overlap at all. On a tie the lower index wins. An empty
        // rectangle overlaps nothing and goes on to the distance search.
        if (w > 0 && h > 0 && w * h > best_area) {
            best_area = w * h;
            best = m;
        }
    }
    if (best) return best;
    // Off every monitor: the one whose centre is nearest to the rectangle's centre.
    long long best_distance = std::numeric_limits<long long>::max();
    // Widened before adding, so the sum of two large coordinates cannot overflow int.
    const long long cx = (static_cast<long long>(r.Left) + r.Right) / 2;
    const long long cy = (static_cast<long long>(r.Top) + r.Bottom) / 2;
    for (int i = 0; i < count_; ++i) {
        TMonitor* m = monitors_[static_cast<std::size_t>(i)].get();
        const TRect b = m->BoundsRect();
        const long long dx = (b.Left + b.Right) / 2 - cx;
        const long long dy = (b.Top + b.Bottom) / 2 - cy;
        // Squared distances order the same way as real ones, so no root is needed.
        if (dx * dx + dy * dy < best_distance) {
            best_distance = dx * dx + dy * dy;
            best = m;
        }
    }
    return best;
}

void TScreen::SetCursor(TCursor c) {
    cursor_ = c;
    if (PlatformBackend* backend = platform_backend()) backend->set_screen_cursor(c);
}

const CursorPicture* TScreen::Cursors(TCursor slot) const {
    for (const auto& [s, picture] : cursor_slots_) {
        if (s == slot) return picture;
    }
    return nullptr;
}

void TScreen::SetCursors(TCursor slot, const CursorPicture* picture) {
    // Removing first keeps at most one entry per slot; with nullptr the slot just stays empty.
    // Only the pointer is stored, so the picture must outlive its registration.
    std::erase_if(cursor_slots_, [slot](const auto& entry) { return entry.first == slot; });
    if (picture) cursor_slots_.emplace_back(slot, picture);
}

void TScreen::add_form(TCustomForm* f) { forms_.push_back(f); }

void TScreen::remove_form(TCustomForm* f) { forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end()); }

void TScreen::to_front(TCustomForm* f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
    forms_.insert(forms_.begin(), f);
}

void TScreen::set_active(TCustomForm* f) {
    TCustomForm* previous = active_form_.get();
    // Changed before OnDeactivate runs, so the handler already sees the new active form, or none
    // when f is nullptr.
    active_form_ = f;
    if (previous && previous != f && previous->OnDeactivate) previous->OnDeactivate(previous);
}

void TScreen::activate_next(TCustomForm* leaving) {
    for (TCustomForm* f : forms_) {
        if (f != leaving && f->Visible() && !f->Destroying()) {
            f->activate();
            // Returning at once matters: activate runs handlers that may reorder or shrink forms_,
            // which would invalidate this loop's iterators.
            return;
        }
    }
    set_active(nullptr);
}

// ---- application -------------------------------------------------------------------------

TApplication* Application() {
    static TApplication* application = new TApplication();  // lives as long as the program
    return application;
}

TApplication::TApplication() : TComponent(nullptr) {}
TApplication::~TApplication() = default;

void TApplication::Post(std::function<void()> work) {
    queue_.push_back(std::move(work));
    if (PlatformBackend* backend = platform_backend()) backend->wake();
}

bool TApplication::run_queue() {
    bool ran = false;
    while (!queue_.empty()) {
        // Taken off the queue before it runs, so work that calls ProcessMessages itself does not
        // run a second time. Work posted meanwhile joins the end and runs in this same drain.
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        work();
        ran = true;
    }
    return ran;
}

// Events can post work and work can cause events, so the two alternate until a pass finds the
// queue empty.
void TApplication::ProcessMessages() {
    PlatformBackend* backend = platform_backend();
    do {
        if (backend) backend->process_events();
    } while (run_queue());
}

void TApplication::Run() {
    terminated_ = false;
    if (TCustomForm* main = main_form_.get()) main->Show();
    if (PlatformBackend* backend = platform_backend()) {
        backend->run_until([this] { return terminated_; });
    } else {
        // With no backend nothing outside can post work, so an empty queue ends the loop as well.
        // Terminate takes effect between drains, after the work already queued has run.
        while (!terminated_ && run_queue()) {
        }
    }
}

void TApplication::Terminate() {
    terminated_ = true;
    // Modal forms end as cancelled, so their loops return.
    std::vector<TRef<TCustomForm>> modal;
    for (int i = 0; i < Screen()->FormCount(); ++i) {
        if (Screen()->Forms(i)->Modal()) modal.emplace_back(Screen()->Forms(i));
    }
    for (const TRef<TCustomForm>& f : modal) {
        if (f && f->Modal() && f->ModalResult() == mrNone) f->SetModalResult(mrCancel);
    }
    if (PlatformBackend* backend = platform_backend()) backend->quit();
}
