// Forms, frames, the screen and the application object.
//
// A form is built in two phases: construct it (the constructor builds its controls and
// binds its handlers), then run OnCreate; CreateForm<T>(owner) does both. Show runs OnShow
// and activates the form, and its first paint follows from the message loop; ShowModal
// runs OnShow and one paint at once, and returns as soon as the form has closed (so a form
// that closes itself in its first paint returns without any loop). Close runs OnClose at
// once; Release destroys the form later, from the message loop, unless it was destroyed
// before. Repaint runs OnPaint at once, also on a hidden form.
#pragma once

#include "platform/controls_base.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCanvas;
class TMainMenu;
class TRetainedCanvas;

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter };
// How Tile divides an embedded-windows frame: horizontal stacks the windows one above the
// other (each as wide as the area), vertical puts them side by side.
enum TTileMode { tbHorizontal, tbVertical };

// The two cursors of our own that the main window registers at start-up (Screen()->SetCursors):
// an open hand for dragging a plot and a magnifying glass for zooming.
constexpr TCursor crDragHand = -23;
constexpr TCursor crZoomGlass = -24;
// A cursor picture: one string per row, '#' black, '.' white, anything else transparent; the
// hot spot is the pixel the pointer points with.
struct CursorPicture {
    int hot_x = 0;
    int hot_y = 0;
    std::vector<std::string> rows;
};
// The program's cursor pictures by resource name ("HAND1", "GLASS"); nullptr for any other.
const CursorPicture* cursor_resource(const std::string& name);

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// Fixed window-frame sizes, so that Width - ClientWidth and Height - ClientHeight are known
// numbers whatever the desktop draws.
struct FrameMetrics {
    int border = 0;   // each side
    int caption = 0;  // title bar height
};
FrameMetrics frame_metrics(TFormBorderStyle style);
constexpr int MainMenuHeight = 20;

class TMonitor {
public:
    int MonitorNum() const { return num_; }
    int Left() const { return info_.bounds.Left; }
    int Top() const { return info_.bounds.Top; }
    int Width() const { return info_.bounds.Width(); }
    int Height() const { return info_.bounds.Height(); }
    TRect BoundsRect() const { return info_.bounds; }
    TRect WorkareaRect() const { return info_.work_area; }
    bool Primary() const { return info_.primary; }
    // Device pixels per layout pixel.
    double PixelRatio() const { return info_.pixel_ratio; }

private:
    friend class TScreen;
    int num_ = 0;
    MonitorInfo info_;
};

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    // ---- frame and size
    TFormBorderStyle BorderStyle() const { return border_style_; }
    void SetBorderStyle(TFormBorderStyle v);
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int v) override;
    void SetClientHeight(int v) override;
    // The smallest client area the user may size a sizeable window to (0 by 0: no limit). A
    // window whose border does not size has its own client size as the limit.
    TSize MinClientSize() const { return min_client_; }
    void SetMinClientSize(int width, int height);
    TFormStyle FormStyle() const { return form_style_; }
    // Takes effect at once, also on a visible form, and runs no OnCreate, OnShow or OnClose.
    // fsMDIForm makes the form an embedded-windows frame; fsMDIChild embeds the form in the
    // frame (throws std::logic_error when there is none); a frame that stops being one lets the
    // embedded windows it still holds float (fsNormal).
    void SetFormStyle(TFormStyle v);
    TWindowState WindowState() const { return window_state_; }
    void SetWindowState(TWindowState v);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition v) { position_ = v; }
    TMainMenu* Menu() const;
    // Attaches a menu bar (nullptr: none); it takes MainMenuHeight from the client height.
    void SetMenu(TMainMenu* menu);
    // The monitor that holds the centre of the form (the nearest when none does).
    TMonitor* Monitor() const;

    // ---- embedded windows (an fsMDIForm frame and its fsMDIChild windows)
    // An embedded window's Left and Top are relative to the frame's embedding area, which is
    // the frame's client area less its aligned controls (MDIClientRect, in client coordinates).
    // The embedded windows, front first.
    int MDIChildCount() const;
    TCustomForm* MDIChildren(int i) const;
    // The front visible embedded window, or nullptr.
    TCustomForm* ActiveMDIChild() const;
    TRect MDIClientRect() const;
    TTileMode TileMode() const { return tile_mode_; }
    void SetTileMode(TTileMode v) { tile_mode_ = v; }
    // Arranges the visible, not minimised embedded windows in a grid filling the area above
    // the icons (TileMode says whether columns or rows come first); then ArrangeIcons.
    void Tile();
    // Overlaps the visible, not minimised embedded windows, the back one at the area's corner
    // and each next one a title bar further right and down; then ArrangeIcons.
    void Cascade();
    // Lines the minimised embedded windows up along the bottom of the area, left to right.
    void ArrangeIcons();
    // Where a minimised embedded window shows (its normal bounds stay in BoundsRect).
    TRect IconRect() const { return icon_rect_; }
    // The frame this form is embedded in, or nullptr.
    TCustomForm* MDIFrame() const;

    // ---- life cycle
    void SetVisible(bool visible) override;
    // Shows the form (OnShow when it was hidden), brings it to the front and activates it.
    void Show();
    void Hide() { SetVisible(false); }
    // Runs the form modally and returns its modal result (mrCancel after Close). Throws
    // std::logic_error when the form is already visible.
    int ShowModal();
    bool Modal() const { return modal_; }
    int ModalResult() const { return modal_result_; }
    void SetModalResult(int v);
    // Runs OnClose at once; then hides, minimises or releases the form as the action says.
    void Close();
    // Destroys the form from the message loop; a destruction before that cancels it.
    void Release();
    // Runs OnPaint at once, shown or hidden.
    void Repaint() override;
    // Asks for a paint from the message loop (several requests give one paint).
    void Invalidate() override;

    // ---- drawing
    // The form's canvas. Its own surface is the retained image of the client area: it exists
    // while the form is hidden, Repaint clears it to Color and runs OnPaint into it, and the
    // view shows it. Code may draw on it at any time.
    TCanvas* Canvas();

    // ---- activation and focus
    bool Active() const;
    void SetFocus() override;
    TWinControl* ActiveControl() const { return active_control_.get(); }
    void SetActiveControl(TWinControl* control);
    bool KeyPreview() const { return key_preview_; }
    void SetKeyPreview(bool v) { key_preview_ = v; }
    void BringToFront() override;
    void SendToBack() override;

    // ---- events
    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;

    // Runs OnCreate (the second phase of creation).
    void DoCreate();

    // From the mirror: the user closed the window or activated it.
    void close_from_view() { Close(); }
    void activate_from_view();
    void paint_requested_from_view() { Repaint(); }

protected:
    void BoundsChanged(bool resized) override;
    void Realigned() override;

private:
    friend class TScreen;
    friend class TApplication;
    void activate();
    void post_paint();
    FrameMetrics metrics() const;
    // Around OnPaint in Repaint: the canvas goes to the retained image, cleared to Color;
    // afterwards it is detached, so later drawing goes to the retained image again.
    void begin_paint();
    void end_paint();
    // A visible form whose client size changed gets a paint.
    void client_size_changed();
    std::vector<TCustomForm*> embedded(bool visible_only) const;

    TSize painted_client_;
    TTileMode tile_mode_ = tbHorizontal;
    TRect icon_rect_;

    TFormBorderStyle border_style_ = bsSizeable;
    TSize min_client_{0, 0};
    TFormStyle form_style_ = fsNormal;
    TWindowState window_state_ = wsNormal;
    TRect normal_bounds_;
    TPosition position_ = poDesigned;
    TRef<TComponent> menu_;
    bool modal_ = false;
    int modal_result_ = mrNone;
    bool key_preview_ = false;
    bool paint_pending_ = false;
    TRef<TWinControl> active_control_;
    std::shared_ptr<TRetainedCanvas> canvas_;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

// Two-phase creation: construct, then OnCreate. Extra arguments go to the constructor.
template <class F, class... A>
F* CreateForm(TComponent* owner, A&&... args) {
    F* form = new F(owner, std::forward<A>(args)...);
    form->DoCreate();
    return form;
}

// A reusable group of controls placed in a form or in another frame. Its constructor
// builds its controls; it is destroyed with its owner.
class TFrame : public TWinControl {
public:
    explicit TFrame(TComponent* owner);
};

// ---- screen and application -------------------------------------------------------------

class TScreen {
public:
    // Size of the primary monitor.
    int Width() const;
    int Height() const;
    int DesktopLeft() const;
    int DesktopTop() const;
    int DesktopWidth() const;
    int DesktopHeight() const;
    int MonitorCount() const;
    TMonitor* Monitors(int i) const;
    TMonitor* MonitorFromRect(const TRect& r) const;
    int PixelsPerInch() const { return ScreenPixelsPerInch; }

    // The active form, or nullptr.
    TCustomForm* ActiveForm() const { return active_form_.get(); }
    // Every existing form, front to back for the visible ones.
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int i) const { return forms_.at(static_cast<std::size_t>(i)); }
    // The screen cursor: shown over every window of the program while it is not crDefault
    // (the busy cursor of long work), whatever the controls' own cursors are.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);
    // Registered cursor pictures by slot (nullptr: none); the controls' and the screen's
    // cursors use them.
    const CursorPicture* Cursors(TCursor slot) const;
    void SetCursors(TCursor slot, const CursorPicture* picture);

private:
    friend class TCustomForm;
    void refresh_monitors() const;
    TMonitor* primary() const;
    TRect desktop() const;
    void add_form(TCustomForm* f);
    void remove_form(TCustomForm* f);
    void to_front(TCustomForm* f);
    void set_active(TCustomForm* f);
    void activate_next(TCustomForm* leaving);

    std::vector<TCustomForm*> forms_;  // front first
    TRef<TCustomForm> active_form_;
    TCursor cursor_ = crDefault;
    std::vector<std::pair<TCursor, const CursorPicture*>> cursor_slots_;
    mutable std::vector<std::unique_ptr<TMonitor>> monitors_;
    mutable int count_ = 0;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    TCustomForm* MainForm() const { return main_form_.get(); }
    // The first form created with CreateForm below becomes the main form.
    void SetMainForm(TCustomForm* f) { main_form_ = f; }
    template <class F, class... A>
    F* CreateForm(A&&... args) {
        F* form = ::CreateForm<F>(this, std::forward<A>(args)...);
        if (!main_form_) main_form_ = form;
        return form;
    }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& t) { title_ = t; }
    bool ShowHint() const { return show_hint_; }
    void SetShowHint(bool v) { show_hint_ = v; }

    // Queues work for the message loop.
    void Post(std::function<void()> work);
    // Runs queued work (and pending window-system events) until none is left.
    void ProcessMessages();
    // Runs queued work only; the event loop calls this after a backend's wake().
    void RunQueued() { run_queue(); }
    int PendingMessages() const { return static_cast<int>(queue_.size()); }
    // Shows the main form and runs the loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

private:
    bool run_queue();

    TRef<TCustomForm> main_form_;
    std::string title_;
    bool show_hint_ = true;
    bool terminated_ = false;
    std::deque<std::function<void()>> queue_;
};

// The places Tile gives `count` windows in `area` (the front window first): floor(sqrt(count))
// lines, columns for tbHorizontal (windows stacked in each) and rows for tbVertical (windows side
// by side); the windows are dealt to the lines in order and the last count mod lines lines take
// one more; each line is divided evenly. Pure arithmetic, so a caller can tile windows that are
// not embedded the same way.
std::vector<TRect> tile_rectangles(const TRect& area, int count, TTileMode mode);

TScreen* Screen();
TApplication* Application();
// The frame (fsMDIForm) that embedded windows go into: the main form when it is one, else the
// first such form; nullptr when there is none.
TCustomForm* current_mdi_frame();

// ---- modal responder (so no test waits for a person) ------------------------------------

// Called instead of a modal loop when installed: it should act as the user would (set
// controls, click buttons) and close the form. A form it leaves open is closed afterwards.
using ModalResponder = std::function<void(TCustomForm& form)>;
// Installs a responder (empty: none) and returns the previous one.
ModalResponder set_modal_responder(ModalResponder responder);
