// The seam between the control model and whatever shows it. The model keeps all state; a
// view mirrors one control on screen and is told which property changed. A backend makes
// views and supplies the few services the model cannot provide itself (text metrics, the
// message loop, monitors, file dialogs). Without a backend the model runs on its own:
// controls are created, set and read, handlers fire, and nothing is shown.
#pragma once

#include "platform/controls_types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TControl;
class TFont;
class TColorDialog;
class TOpenDialog;
class TPopupMenu;

enum class ViewProp {
    Bounds,
    Visible,
    Enabled,
    Text,
    Hint,
    Color,
    Font,
    Cursor,
    ZOrder,
    Focus,
    Repaint,
    Checked,
    Items,
    ItemIndex,
    Position,
    Range,
    Columns,
    ReadOnly,
    Selection,
    Cells,
    Tabs,
    Style,
    FormStyle,
    WindowState,
    Activate,
    Menu,
    Picture,
};

class ControlView {
public:
    virtual ~ControlView() = default;
    // The model changed `what`; the view copies the new value to the screen. Views never
    // run handlers from here: the model has already run whatever the change calls for.
    virtual void update(ViewProp what) = 0;
};

struct MonitorInfo {
    TRect bounds;
    TRect work_area;
    bool primary = false;
    // Device pixels per layout pixel (2 on a doubled high-density screen).
    double pixel_ratio = 1.0;
};

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    // A view for the control, or nullptr when this kind is not shown on screen.
    virtual std::unique_ptr<ControlView> create_view(TControl& control) = 0;
    // The views of `root` and of its children have been made (those that were due).
    virtual void views_made(TControl& /*root*/) {}
    // Width and height of one line of text in the font.
    virtual TSize measure_text(const TFont& font, const std::string& text) = 0;
    // Deferred work has been queued; make the event loop call Application()->ProcessMessages.
    virtual void wake() = 0;
    // Handles pending window-system events once, without waiting.
    virtual void process_events() = 0;
    // Runs a nested event loop until done() holds (checked after every event).
    virtual void run_until(const std::function<bool()>& done) = 0;
    // Ends the main loop.
    virtual void quit() = 0;
    virtual std::vector<MonitorInfo> monitors() = 0;
    // Shows a file dialog; true when the user chose a file (stored in the dialog).
    virtual bool run_file_dialog(TOpenDialog& dialog, bool save) = 0;
    // Shows a colour dialog; true when the user chose a colour (stored in the dialog).
    virtual bool run_color_dialog(TColorDialog& /*dialog*/) { return false; }
    // Calls tick every interval_ms from the event loop until the returned function is called.
    virtual std::function<void()> start_timer(int interval_ms, std::function<void()> tick) = 0;
    // Shows a pop-up menu at a screen point without waiting for the choice.
    virtual void popup_menu(TPopupMenu& menu, int x, int y) = 0;
    // Shows the screen cursor over every window (crDefault: the controls' own again).
    virtual void set_screen_cursor(TCursor /*cursor*/) {}
};

// The backend in use, or nullptr. The Qt backend installs itself (install_qt_mirror).
PlatformBackend* platform_backend();
// Installs a backend and returns the previous one. Existing views are not rebuilt.
PlatformBackend* set_platform_backend(PlatformBackend* backend);

// Text size without any backend: the glyph tables of the faces the font names resolve to
// (table_text_size, controls_text_metrics.h), within a pixel of what Qt measures.
TSize fallback_text_size(const TFont& font, const std::string& text);
// measure_text of the backend, or the fallback.
TSize measure_text(const TFont& font, const std::string& text);
