#pragma once
// The pole-zero windows: `TGSplane` ("Continuous Complex Plane") shows the s-plane of the design
// or of its normalised prototype, `TGZplane` ("Discrete Complex Plane") the z-plane of G(z), each
// over its base copy. The live windows draw the program-wide plane records; a frozen copy owns
// its own. Both zoom, drag the view, latch the poles and zeros under the mouse with their
// partners and read them out, print, copy, open the limits dialog and freeze copies of
// themselves. Dragging a latched root does not move it: the design is not rebuilt from moved
// roots, so "Rest.", "Restore Passband" and "Update Zeros" are shown disabled.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "design/graph_records.h"
#include "graph/plane_view.h"
#include "platform/controls.h"
#include "ui/graphs/graph_frame.h"

class TPlaneWindow : public TGraphFrame {
public:
    // `name`: the form's name; frozen copies get names of their own.
    TPlaneWindow(TComponent* owner, bool discrete, const std::string& name);
    ~TPlaneWindow() override;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseLeave(TObject* Sender);
    // "Limits" also ends zooming and dragging and anchors the view afresh.
    void limitsClick(TObject* Sender) override;
    void ExitClick(TObject* Sender);
    void ZerosClick(TObject* Sender);
    void PolesClick(TObject* Sender);
    void BaseClick(TObject* Sender);
    void ProtoClick(TObject* Sender);
    void ZoomClick(TObject* Sender);
    void DragClick(TObject* Sender);
    void PolarClick(TObject* Sender);
    void SquareClick(TObject* Sender);
    void RTUClick(TObject* Sender);
    void SaveClick(TObject* Sender);
    void ApplyHints(bool on) override;

    // The records the window shows: the program-wide plane records in the live window, its own
    // copies in a frozen one. The shown pair is the prototype pair while "Proto" is checked.
    data& current();
    data& base();
    data& proto();
    data& proto_base();
    data& shown() override;
    data& shown_base() override;
    // Copies the four records (two for the z-plane) into this frozen window's own records.
    void take_records(TPlaneWindow& from);

    const bool discrete;

    TButton* Zoom;
    TButton* Drag;
    TButton* Restore;
    TButton* UpdateZeros = nullptr;  // s-plane only
    TCheckBox* Square;
    TCheckBox* Polar = nullptr;  // s-plane only
    TCheckBox* RTU;
    TCheckBox* RTU2 = nullptr;   // s-plane only
    TCheckBox* Proto = nullptr;  // s-plane only
    TCheckBox* Zeros;
    TCheckBox* Poles;

    std::uint8_t frozen = 0;
    std::uint8_t creating = 0;
    std::uint8_t zoom_mode = 0;
    std::uint8_t drag_mode = 0;
    std::uint8_t dragging = 0;
    std::uint8_t reanchor = 1;
    std::uint8_t left_button = 0;
    std::uint8_t right_button = 0;
    std::uint8_t hovering = 0;
    // The z-plane window's re-entry byte of regraph_all_displays.
    std::uint8_t regraph_reentry = 0;
    plane_drag drag_start;
    TWindowState last_window_state = wsNormal;

private:
    // Own records of a frozen copy: current, base, prototype, prototype base.
    std::array<std::unique_ptr<data>, 4> own_;
    frozen_plane_limits frozen_limits() const;
    void show_readout();
    void press_latch(int X, int Y);
    void hover(int X, int Y);
};

class TGSplane : public TPlaneWindow {
public:
    explicit TGSplane(TComponent* owner, const std::string& name = "GSplane") : TPlaneWindow(owner, false, name) {}
};

class TGZplane : public TPlaneWindow {
public:
    explicit TGZplane(TComponent* owner, const std::string& name = "GZplane") : TPlaneWindow(owner, true, name) {}
};

// The hover help line of both windows.
inline constexpr const char* plane_hover_hint = "Left Click: Move;  Right Click: Add/Delete;  Left+Right Click: All Pass";

// Installs the pole-zero windows' readers into the computation's hook tables (the s-plane state,
// the roots-moved readers, the z-plane "RTU" and the s-plane boxes) and the re-display hooks.
void install_pole_zero_windows();
