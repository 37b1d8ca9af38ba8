/*
 * Gives the continuous and discrete complex-plane windows one shared class, in which mouse events
 * and boxes change the shown data record and a repaint draws it again. Live windows work on the
 * global plane records and frozen ones on their own copies; current, base, proto and proto_base
 * hide that difference from the handlers. SaveClick makes the frozen windows. The bytes creating,
 * painting_suspended and design_loading make handlers return early while windows or records are
 * being set up. install_pole_zero_windows gives the computation code functions that query these
 * windows or clear their boxes.
 */
#include "ui/graphs/pole_zero_windows.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "approx/transfer_drivers.h"
#include "approx/transfer_links.h"
#include "approx/window_links.h"
#include "design/design_state.h"
#include "design/options_file.h"
#include "design/specification.h"
#include "graph/pole_zero.h"
#include "platform/handler_guard.h"
#include "ui/graphs/graph_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

namespace {

// Failure points: the s-plane window 1000.., the z-plane window 2000...
struct plane_points {
    int paint, create, press, move, release, freeze;
};
// The two sets differ by more than a fixed offset: press is 1002 and 2002, but release is 1005 and
// 2004. Take the number through points_of instead of adding 1000.
constexpr plane_points splane_points{1000, 1001, 1002, 1004, 1005, 1009};
constexpr plane_points zplane_points{2000, 2001, 2002, 2003, 2004, 2008};
// Print, copy and limits, run by the frame.
constexpr TGraphFrame::handler_points splane_frame_points{.print = 1006, .copy = 1007, .limits = 1003};
constexpr TGraphFrame::handler_points zplane_frame_points{.print = 2005, .copy = 2006, .limits = 2009};

const plane_points& points_of(const TPlaneWindow& w) { return w.discrete ? zplane_points : splane_points; }

// One nonzero entry is enough to mark the record's roots as edited; the handlers show Restore and
// Base for such a record.
bool uplane_set(const data& d) { return d.uplane[0] != 0 || d.uplane[1] != 0; }

TButton* strip_button(TPlaneWindow* w, const char* name, const char* caption, const char* hint) {
    auto* b = new TButton(w);
    b->SetParent(w);
    b->SetName(name);
    b->SetCaption(caption);
    b->SetHint(hint);
    return b;
}

TCheckBox* strip_box(TPlaneWindow* w, const char* name, const char* caption, const char* hint) {
    auto* c = new TCheckBox(w);
    c->SetParent(w);
    c->SetName(name);
    c->SetCaption(caption);
    c->SetHint(hint);
    // The caption is measured with the form canvas's font, so the constructor must set that font
    // before it makes the first box. The 22 pixels are for the tick square and the space around
    // the text.
    c->SetWidth(w->Canvas()->TextWidth(caption) + 22);
    return c;
}

// Sets a box without running its handler's work (the handlers return while `creating` is set).
void set_box(TPlaneWindow& w, TCheckBox* box, bool checked) {
    if (box == nullptr) return;
    byte_guard<std::uint8_t> quiet(w.creating, 1);
    box->SetChecked(checked);
}

// A missing box counts as unchecked, so a discrete window, which has no Proto box, shows its
// design roots.
bool checked(const TCheckBox* box) { return box != nullptr && box->Checked(); }

}  // namespace

// Builds the controls and connects their handlers, but leaves the state of the boxes to
// FormCreate, which the code that makes the window has to call afterwards. Polar, RTU2,
// UpdateZeros and Proto are made for the continuous window only, so code that serves both kinds
// must test them for null.
TPlaneWindow::TPlaneWindow(TComponent* owner, bool is_discrete, const std::string& name)
    : TGraphFrame(owner, is_discrete ? zplane_frame_points : splane_frame_points), discrete(is_discrete) {
    SetName(name);
    SetCaption(discrete ? "Discrete Complex Plane" : "Continuous Complex Plane");
    SetVisible(false);
    SetBounds(40, 40, std::max(default_window_width, 760), std::max(default_window_height, 540));
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    // The canvas needs the font as well, because strip_box measures its captions there.
    Canvas()->Font()->SetName("MS Sans Serif");
    Canvas()->Font()->SetHeight(-11);

    print = strip_button(this, "print", "Print", discrete ? "" : "Print the Pole Zero Plane Display");
    copy = strip_button(this, "copy", "Copy", discrete ? "" : "Copy the Pole Zero Plane Display to Wondows Clipboard");
    limits = strip_button(this, "limits", "Limits", "Set the Display Limits");
    Zoom = strip_button(this, "Zoom", "Zoom", discrete ? "" : "Zoom in/out on Selected Area");
    Drag = strip_button(this, "Drag", "Drag", discrete ? "" : "Manually Drag the Display");
    Save = strip_button(this, "Save", "Freeze", discrete ? "" : "Freeze the Pole Zero Plane Display into a New Window");
    Exit = strip_button(this, "Exit", "Exit", discrete ? "" : "Exit and Close");
    Restore = strip_button(this, "Restore", "Rest.", discrete ? "" : "Restore Poles and Zeros to Original Position");
    Base = strip_box(this, "Base", "Base",
                     discrete ? "Display Baseline Poles and Zeros" : "Display Base Background Poles and Zeros");
    Square = strip_box(this, "Square", "Square", "Square Up the X/Y Axes");
    if (!discrete) Polar = strip_box(this, "Polar", "Polar", "Display in Polar Cooridinates");
    RTU = strip_box(this, "RTU", "RTU",
                    discrete ? "Update Filters in Real Time" : "Update Filters in Real Time by Sliding Poles and Zeros");
    if (!discrete) {
        RTU2 = strip_box(this, "RTU2", "Restore Passband", "Recompute Poles to Restore Passband");
        UpdateZeros = strip_button(this, "UpdateZeros", "Update Zeros", "Click to update all zeros to user positions");
        Proto = strip_box(this, "Proto", "Proto", "Display Prototype Poles and Zeros");
    }
    Zeros = strip_box(this, "Zeros", "Zeros", "Display Zeros");
    Poles = strip_box(this, "Poles", "Poles", "Display Poles");
    Note = new TImage(this);
    Note->SetParent(this);
    Note->SetName("Note");
    Note->SetVisible(false);

    // Moving, adding or pairing roots is not built: the three controls that would act on moved
    // roots are shown disabled.
    Restore->SetEnabled(false);
    if (RTU2 != nullptr) RTU2->SetEnabled(false);
    if (UpdateZeros != nullptr) UpdateZeros->SetEnabled(false);

    print->OnClick = [this](TObject* s) { printClick(s); };
    copy->OnClick = [this](TObject* s) { copyClick(s); };
    limits->OnClick = [this](TObject* s) { limitsClick(s); };
    Zoom->OnClick = [this](TObject* s) { ZoomClick(s); };
    Drag->OnClick = [this](TObject* s) { DragClick(s); };
    Save->OnClick = [this](TObject* s) { SaveClick(s); };
    Exit->OnClick = [this](TObject* s) { ExitClick(s); };
    Base->OnClick = [this](TObject* s) { BaseClick(s); };
    Square->OnClick = [this](TObject* s) { SquareClick(s); };
    if (Polar != nullptr) Polar->OnClick = [this](TObject* s) { PolarClick(s); };
    RTU->OnClick = [this](TObject* s) { RTUClick(s); };
    if (Proto != nullptr) Proto->OnClick = [this](TObject* s) { ProtoClick(s); };
    Zeros->OnClick = [this](TObject* s) { ZerosClick(s); };
    Poles->OnClick = [this](TObject* s) { PolesClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    OnMouseLeave = [this](TObject* s) { FormMouseLeave(s); };
    // "C" copies the page, whatever the modifier keys.
    OnKeyDown = [this](TObject* s, std::uint16_t& key, TShiftState) {
        // 0x43 is the key code of the letter C, not a character, so shifted and unshifted presses
        // both match.
        if (key == 0x43) copyClick(s);
    };
}

TPlaneWindow::~TPlaneWindow() = default;

// ---- records -----------------------------------------------------------------------------------

data& TPlaneWindow::current() {
    // The test on own_ lets a window already marked frozen fall back on the global record until
    // take_records has made its copies.
    if (frozen && own_[0]) return *own_[0];
    return discrete ? gzplane : gsplane;
}
data& TPlaneWindow::base() {
    if (frozen && own_[1]) return *own_[1];
    return discrete ? gzplane_def : gsplane_def;
}
data& TPlaneWindow::proto() {
    // The discrete plane has no prototype, so this is the current record again. Loops over current
    // and proto then visit one record twice, which does no harm as long as they only assign
    // values.
    if (discrete) return current();
    if (frozen && own_[2]) return *own_[2];
    return gsprotoplane;
}
data& TPlaneWindow::proto_base() {
    if (discrete) return base();
    if (frozen && own_[3]) return *own_[3];
    return gsprotoplane_def;
}
// The Proto box decides what is on show, not the record's protoproto byte, so handlers that change
// the visible picture should go through this.
data& TPlaneWindow::shown() { return checked(Proto) ? proto() : current(); }
data& TPlaneWindow::shown_base() { return checked(Proto) ? proto_base() : base(); }

void TPlaneWindow::take_records(TPlaneWindow& from) {
    // Going through the source's accessors takes the global records from a live window. The
    // discrete window needs just the first two, since its other two accessors lead to the same
    // records.
    data* sources[4] = {&from.current(), &from.base(), &from.proto(), &from.proto_base()};
    const int n = discrete ? 2 : 4;
    for (int i = 0; i < n; ++i) {
        // A frozen window that is used again keeps its allocated records and has them overwritten.
        if (!own_[i]) own_[i] = std::make_unique<data>();
        *own_[i] = *sources[i];
    }
}

frozen_plane_limits TPlaneWindow::frozen_limits() const {
    return discrete ? zplane_frozen_limits() : splane_frozen_limits();
}

// ---- create, show, paint, resize, close ---------------------------------------------------------

void TPlaneWindow::FormCreate(TObject*) {
    // Nothing is set up while a design is loading; freeze_into clears this byte for its call for
    // that reason.
    if (design_loading) return;
    guarded_handler(points_of(*this).create, [&] {
        byte_guard<std::uint8_t> setup(painting_suspended, 1);
        // Setting the boxes below would otherwise run their click handlers, which repaint and in
        // some cases recompute. FormResize also returns while this is set, which is why it is
        // called after the guarded block.
        byte_guard<std::uint8_t> making(creating, 1);
        // Zeros and poles are switched on at each set-up, whatever the record held, and the boxes
        // below are ticked from these bytes.
        current().lzeros = current().lpoles = 1;
        proto().lzeros = proto().lpoles = 1;
        if (Main != nullptr && Main->WindowState() == wsMaximized) SetFormStyle(fsStayOnTop);
        // The Proto box has not been set yet at this point, so the choice comes from the record's
        // byte; FormShow can ask the box.
        const data& marked = (!discrete && proto().protoproto) ? proto() : current();
        Restore->SetVisible(uplane_set(marked));
        Base->SetVisible(uplane_set(marked));
        Base->SetChecked(current().dispbase != 0);
        if (Proto != nullptr) Proto->SetChecked(proto().protoproto != 0);
        if (Polar != nullptr) Polar->SetChecked(current().lpolar != 0);
        Square->SetChecked(current().lsquare != 0);
        Zeros->SetChecked(current().lzeros != 0);
        Poles->SetChecked(current().lpoles != 0);
        // The s-plane's real-time update would slide roots, which is not built: hidden there.
        RTU->SetVisible(discrete && !frozen);
        if (RTU2 != nullptr) RTU2->SetVisible(false);
        if (UpdateZeros != nullptr) UpdateZeros->SetVisible(false);
        zoom_mode = drag_mode = dragging = 0;
        reanchor = 1;
        drag_start = {};
        if (discrete) regraph_reentry = 0;
        ApplyHints(hints_enabled != 0);
        const int h = std::max(1, row_height - 1);
        const int w = std::min(40, std::max(1, Main != nullptr ? Main->print->Width() : 40));
        // With a main-window button 40 wide, these become 36 wide and Save 38, as its caption is
        // longer.
        for (TButton* b : {print, copy, limits, Zoom, Drag, Exit, Restore}) b->SetBounds(0, 0, w - 4, h);
        Save->SetBounds(0, 0, w - 2, h);
        if (UpdateZeros != nullptr) UpdateZeros->SetBounds(0, 0, 76, h);
        for (TCheckBox* c : {Base, Square, Polar, RTU, RTU2, Proto, Zeros, Poles})
            if (c != nullptr) c->SetHeight(h);
    });
    // Places the controls now that their sizes and visibility are settled and creating has been
    // put back.
    FormResize(this);
}

void TPlaneWindow::ApplyHints(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{print, copy, limits, Zoom, Drag, Save, Exit, Restore,
                                                        UpdateZeros, Base, Square, Polar, RTU, RTU2, Proto, Zeros,
                                                        Poles})
        if (c != nullptr) c->SetShowHint(on);
}

void TPlaneWindow::FormShow(TObject*) {
    const data& marked = (!discrete && checked(Proto)) ? proto() : current();
    Restore->SetVisible(uplane_set(marked));
    Base->SetVisible(uplane_set(marked));
    // Focus may be given only to a visible control, hence the test.
    if (print->Visible()) print->SetFocus();
    // Held buttons, modes and a half-finished drag from before the window was hidden are dropped,
    // so that the first mouse move does not act on them.
    left_button = right_button = 0;
    current().readout_button[0] = current().readout_button[1] = 0;
    zoom_mode = drag_mode = dragging = 0;
    Screen()->SetCursor(crDefault);
    ApplyHints(hints_enabled != 0);
    if (!discrete && Main != nullptr && !frozen) Main->RefreshControls();
}

void TPlaneWindow::FormPaint(TObject*) {
    // IplaneClick sets painting_suspended while it recomputes, so a paint request that arrives in
    // between draws nothing from records that are still changing.
    if (painting_suspended || controls_updating || design_loading) return;
    guarded_handler(points_of(*this).paint, [&] {
        data& d = shown();
        if (!discrete) {
            // Hiding the box does not untick it, which is why splane_state asks for both the tick
            // and the visibility.
            if (Proto != nullptr) Proto->SetVisible(!d.param.plasym);
        }
        // Styles and colours are written at each paint, so a changed palette shows at the next
        // repaint without touching the records elsewhere.
        for (data* r : {&current(), &proto()}) {
            r->cstyle[0] = 1;
            r->cstyle[1] = 2;
            r->ccolor[0] = static_cast<std::int32_t>(design_objects().active_palette.cur1grcolor);
            r->ccolor[1] = static_cast<std::int32_t>(design_objects().active_palette.cur2grcolor);
        }
        paint_graph_window(*this, d, shown_base());
    });
}

void TPlaneWindow::FormResize(TObject*) {
    if (creating) return;
    const int gap = 2;
    const int step = print->Width() + gap;
    int k = 0;
    // With 36-pixel buttons the step is 38, which puts print at 2, copy at 40, limits at 78, Zoom
    // at 116, Drag at 154 and Save at 192.
    for (TButton* b : {print, copy, limits, Zoom, Drag, Save}) b->SetLeft(k++ * step + gap);
    // In a frozen window Save is hidden and Exit moves into its place.
    Exit->SetLeft(Save->Visible() ? Save->Left() + Save->Width() + gap : Save->Left());
    Restore->SetLeft(Exit->Left() + Exit->Width() + gap);
    Base->SetLeft(Restore->Left() + Restore->Width() + (discrete ? 10 : 5));
    const int cw = ClientWidth();
    if (discrete) {
        const int rtu = RTU->Visible() ? RTU->Width() : 0;
        // The right-hand boxes end at the window's right edge unless they would run into Base.
        // With a client width of 760 and widths of 60 for Square, 50 for RTU and 60 each for Zeros
        // and Poles, Square starts at 760 - 230 - 9 = 521 and Poles ends at 760. The 9 stands for
        // the three gaps of 3.
        Square->SetLeft(std::max(cw - (Zeros->Width() + Poles->Width() + rtu + Square->Width()) - 9,
                                 Base->Left() + Base->Width() + 3));
        RTU->SetLeft(Square->Left() + Square->Width() + 3);
        Zeros->SetLeft(RTU->Visible() ? RTU->Left() + RTU->Width() + 3 : RTU->Left());
        Poles->SetLeft(Zeros->Left() + Zeros->Width() + 3);
    } else {
        const int proto = Proto->Visible() ? Proto->Width() : 0;
        const int rtu = RTU->Visible() ? RTU->Width() : 0;
        // The 14 covers up to five gaps of 2 between the six boxes and leaves at least 4 pixels
        // free at the right edge.
        Square->SetLeft(std::max(cw - (Zeros->Width() + Poles->Width() + proto + rtu + Polar->Width() +
                                       Square->Width()) - 14,
                                 Base->Left() + Base->Width() + 1));
        Polar->SetLeft(Square->Left() + Square->Width() + 2);
        RTU->SetLeft(Polar->Left() + Polar->Width() + 2);
        RTU2->SetLeft(RTU->Left());
        UpdateZeros->SetLeft(RTU2->Left() + RTU2->Width() + 2);
        // A hidden box gives its left edge to the next one, so the row closes up without a hole.
        Proto->SetLeft(RTU->Visible() ? RTU->Left() + RTU->Width() + 2 : RTU->Left());
        Zeros->SetLeft(Proto->Visible() ? Proto->Left() + Proto->Width() + 2 : Proto->Left());
        Poles->SetLeft(Zeros->Left() + Zeros->Width() + 2);
    }
    for (TControl* c : std::initializer_list<TControl*>{print, copy, limits, Zoom, Drag, Save, Exit, Restore,
                                                        UpdateZeros, Base, Square, Polar, RTU, RTU2, Proto, Zeros,
                                                        Poles})
        if (c != nullptr) c->SetTop(0);
    // Narrower than where the boxes at the right meet "Base", the strip would run past the right
    // edge; lower than the response windows' least height, the axis numbers run together.
    const int right_boxes = discrete ? Square->Width() + 3 + (RTU->Visible() ? RTU->Width() + 3 : 0) + Zeros->Width() +
                                           3 + Poles->Width() + 9
                                     : Square->Width() + 2 + Polar->Width() + 2 +
                                           (RTU->Visible() ? RTU->Width() + 2 : 0) +
                                           Proto->Width() + 2 + Zeros->Width() + 2 +
                                           Poles->Width() + 14;
    // In the continuous window Proto's width counts even while the box is hidden, so the least
    // width does not jump when a paint shows it again.
    SetMinClientSize(Base->Left() + Base->Width() + 3 + right_boxes, least_response_client_height);
    if (WindowState() != last_window_state) {
        // Stored before RefreshControls, so a resize that this call may bring about does not see
        // the same change again.
        last_window_state = WindowState();
        if (Main != nullptr && embedded_windows) Main->RefreshControls();
    }
    Invalidate();
}

void TPlaneWindow::FormClose(TObject*, TCloseAction& action) {
    if (!frozen) {
        // A live window of its own is hidden on closing and so can be shown again with its state;
        // an embedded one keeps the action it was given.
        if (!embedded_windows) action = caHide;
        // Unticked through set_box, so closing the window does not run RTUClick and reset the
        // design.
        set_box(*this, RTU, false);
        if (Main != nullptr) Main->RefreshControls();
    }
    close_child_window(this);
}

void TPlaneWindow::ExitClick(TObject*) { Close(); }

// ---- boxes ---------------------------------------------------------------------------------------

void TPlaneWindow::ZerosClick(TObject*) {
    if (creating) return;
    // Only the record on show is changed; BaseClick and PolarClick below write to the prototype's
    // record as well.
    shown().lzeros = Zeros->Checked();
    Repaint();
}

void TPlaneWindow::PolesClick(TObject*) {
    if (creating) return;
    shown().lpoles = Poles->Checked();
    Repaint();
}

void TPlaneWindow::BaseClick(TObject*) {
    if (creating) return;
    // Written to all four records, so the choice holds when the Proto box switches to the other
    // pair.
    for (data* r : {&current(), &base(), &proto(), &proto_base()}) r->dispbase = Base->Checked();
    Repaint();
}

void TPlaneWindow::PolarClick(TObject*) {
    if (creating || design_loading) return;
    current().lpolar = proto().lpolar = Polar->Checked();
    Repaint();
}

void TPlaneWindow::SquareClick(TObject*) {
    if (creating) return;
    for (data* r : {&current(), &proto()}) {
        // Clears the marks of limits set for entries 0, 1 and the x axis, so limits set under the
        // other shape of the page do not stay in force.
        for (int c : {0, 1, data::x_axis}) r->yminset[c] = r->ymaxset[c] = 0;
        r->lsquare = Square->Checked();
    }
    // Makes the next zoom or drag press read its point without the square correction;
    // FormMouseDown clears the byte after that one press.
    reanchor = 1;
    Repaint();
}

void TPlaneWindow::ProtoClick(TObject*) {
    if (creating || Proto == nullptr) return;
    // Going back from the prototype recomputes the plot if Base is visible. That visibility still
    // belongs to the record being left, since it is updated only below. Frozen windows skip this,
    // because the compute works on the global records.
    if (Base->Visible() && !Proto->Checked() && !frozen) compute_continuous_pole_zero_plot();
    const data& marked = Proto->Checked() ? proto() : current();
    Restore->SetVisible(uplane_set(marked));
    Base->SetVisible(uplane_set(marked));
    for (data* r : {&current(), &base(), &proto(), &proto_base()}) r->protoproto = Proto->Checked();
    if (Main != nullptr && !frozen) Main->RefreshControls();
    Repaint();
    Repaint();
}

void TPlaneWindow::RTUClick(TObject*) {
    // A frozen window shows copies, so it must not reset the live design.
    if (creating || frozen) return;
    if (Main != nullptr) {
        Main->ResetDesign();
        Main->ResetDesign();
    }
    Repaint();
}

void TPlaneWindow::ZoomClick(TObject*) {
    // A second click leaves the mode, and entering it ends drag mode, so at most one of the two is
    // on.
    zoom_mode = !zoom_mode;
    drag_mode = 0;
    Screen()->SetCursor(zoom_mode ? crZoomGlass : crDefault);
}

void TPlaneWindow::DragClick(TObject*) {
    drag_mode = !drag_mode;
    zoom_mode = 0;
    Screen()->SetCursor(drag_mode ? crDragHand : crDefault);
}

void TPlaneWindow::limitsClick(TObject* sender) {
    // The dialog runs first. Zoom and drag modes then end, and reanchor is set because the view
    // they were measured against may have changed.
    TGraphFrame::limitsClick(sender);
    zoom_mode = drag_mode = 0;
    Screen()->SetCursor(crDefault);
    reanchor = 1;
    Repaint();
}


// ---- freeze --------------------------------------------------------------------------------------

namespace {

template <class W>
W* freeze_into(std::array<TRef<W>, frozen_slots>& table, W& from, const char* full) {
    int slot = -1;
    for (int i = 0; i < frozen_slots && slot < 0; ++i)
        if (table[i].get() == nullptr || !table[i]->Visible()) slot = i;
    if (slot < 0) {
        show_notice("ERROR!", full);
        return nullptr;
    }
    // Names count from 1, so slot 0 of the continuous table becomes "GSplaneFrozen1".
    if (table[slot].get() == nullptr) table[slot] = new W(Main, std::string(from.discrete ? "GZplane" : "GSplane") + "Frozen" + std::to_string(slot + 1));
    W* copy = table[slot].get();
    // The mark and the copies must both be in place before FormCreate. Without them the accessors
    // would lead to the global records, and the set-up would write its root flags into the live
    // design.
    copy->frozen = 1;
    copy->take_records(from);
    {
        // FormCreate returns at once while design_loading is set, which would leave the copy
        // without its set-up.
        byte_guard<std::uint8_t> loading(design_loading, 0);
        copy->FormCreate(copy);
    }
    copy->frozen = 1;
    return copy;
}

}  // namespace

void TPlaneWindow::SaveClick(TObject*) {
    if (Main == nullptr) return;
    guarded_handler(points_of(*this).freeze, [&] {
        byte_guard<std::uint8_t> setup(painting_suspended, 1);
        TPlaneWindow* copy =
            discrete ? static_cast<TPlaneWindow*>(freeze_into(Main->FrozenGZplane, static_cast<TGZplane&>(*this),
                                                              "Number of Digital Pole Zero Graphs Exceeded"))
                     : freeze_into(Main->FrozenGSplane, static_cast<TGSplane&>(*this),
                                   "Number of Continuous Pole Zero Graphs Exceeded");
        // Null means that no slot was free, and the user has already been told by freeze_into.
        if (copy == nullptr) return;
        copy->ApplyHints(false);
        copy->RTU->SetVisible(false);
        if (copy->RTU2 != nullptr) copy->RTU2->SetVisible(false);
        if (copy->UpdateZeros != nullptr) copy->UpdateZeros->SetVisible(false);
        copy->Base->SetVisible(Base->Visible());
        // The ticks are copied through set_box, so no click handler of the new window repaints or
        // recomputes before it is complete.
        set_box(*copy, copy->Base, Base->Checked());
        set_box(*copy, copy->Square, Square->Checked());
        set_box(*copy, copy->Zeros, Zeros->Checked());
        set_box(*copy, copy->Poles, Poles->Checked());
        if (Proto != nullptr) {
            copy->Proto->SetVisible(Proto->Visible());
            set_box(*copy, copy->Proto, Proto->Checked());
            copy->Proto->SetEnabled(Proto->Enabled());
            set_box(*copy, copy->Polar, Polar->Checked());
        }
        std::string caption = Caption() + " --FROZEN";
        if (caption.size() > 200) caption.resize(200);
        copy->SetCaption(caption);
        // A frozen window offers no further freezing. The button is hidden before the closing
        // FormResize, which then moves Exit into the gap.
        copy->Save->SetVisible(false);
        copy->SetWidth(Width());
        copy->SetHeight(Height());
        Main->PositionChildWindow(copy, true);
        // Let painting through before the window is shown, because FormPaint draws nothing while
        // the byte is set.
        painting_suspended = 0;
        show_result_window(copy, false);
        // Laid out again here, since the visibility of several controls and the window's size have
        // changed since FormCreate placed them.
        copy->FormResize(copy);
    });
    Repaint();
}

// ---- mouse ---------------------------------------------------------------------------------------

void TPlaneWindow::show_readout() {
    data& d = shown();
    // Byte 0 asks for the value box and byte 1 would store a marker, which a plane's readout does
    // not do. No line image is passed, as planes have no dotted cursor line.
    d.readout_button[0] = 1;
    d.readout_button[1] = 0;
    d.readout_state = 1;
    show_cursor_readout(*this, Note, nullptr, d);
}

// Shows the readout at the point and then latches the roots near it. Frozen windows give the
// readout only. The last argument is false just for a discrete FIR design.
void TPlaneWindow::press_latch(int X, int Y) {
    data& d = shown();
    d.cursor.x = X;
    d.cursor.y = Y;
    show_readout();
    // A FIR design's zeros come in pairs on the unit circle only: no quadruple partners.
    if (!frozen) latch_plane_roots(d, X, Y, !(discrete && d.param.fir));
}

void TPlaneWindow::FormMouseDown(TObject*, TMouseButton button, TShiftState, int X, int Y) {
    if (design_loading) return;
    guarded_handler(points_of(*this).press, [&] {
        data& d = shown();
        if (zoom_mode || drag_mode) {
            const bool square = d.lsquare != 0;
            // Read with reanchor as it stands and before it is cleared, so the first press after a
            // change of limits or shape takes the plain point.
            const plane_value p = plane_point_at(d, X, Y, square && !reanchor);
            reanchor = 0;
            if (zoom_mode) {
                const plane_value at = plane_point_at(d, X, Y);
                zoom_plane_view(d, at, button == mbLeft, frozen_limits());
                if (!discrete) compare_pole_zero_sets(d, shown_base());
                Repaint();
                if (square) {
                    // The design's s-plane scales with its cutoff, so the tolerance does too: with
                    // cutfr at 1000 it is 0.1. The prototype and the z-plane use 1e-4 as it is.
                    const double tolerance = discrete || checked(Proto) ? 1e-4 : 1e-4 * d.param.cutfr;
                    reanchor_square_view(d, X, at.re, tolerance, [this](data&) { Repaint(); });
                }
            } else {
                dragging = 1;
                drag_start = start_plane_drag(d, X, Y, square);
                // The start point is replaced by the one read above, which takes account of
                // reanchor.
                drag_start.start = p;
            }
            return;
        }
        // The bytes collect the buttons held down, so a second press does not forget the first;
        // FormMouseUp clears them one by one.
        left_button |= button == mbLeft;
        right_button |= button == mbRight;
        d.cursor.x = X;
        d.cursor.y = Y;
        // A right press during a left press moves the cursor but keeps the roots already latched.
        // Releasing the right button latches anew.
        if (button == mbRight && left_button) return;
        press_latch(X, Y);
    });
}

void TPlaneWindow::hover(int X, int Y) {
    const data& d = shown();
    // A negative result means that no root is under the mouse; otherwise it tells the set and so
    // the hint's colour.
    const int set = touched_plane_set(d, X, Y);
    TCanvas* c = Canvas();
    const auto saved_size = c->Font()->Size();
    const auto saved_colour = c->Font()->Color();
    const ::Color& palette = design_objects().active_palette;
    if (set >= 0) {
        SetCursor(crHandPoint);
        if (hints_enabled) {
            c->Font()->SetName("MS Sans Sarif");
            c->Font()->SetColor(set == 0 ? palette.cur1grcolor : palette.cur2grcolor);
            c->Brush()->SetColor(palette.backgrcolor);
            c->TextOut(10, ClientHeight() - 35, plane_hover_hint);
        }
        hovering = 1;
    } else if (hovering) {
        if (hints_enabled) {
            c->Brush()->SetColor(palette.backgrcolor);
            // The hint is erased by writing spaces in the background colour. Spaces are narrower
            // than letters in a proportional font, so 20 more than the hint's length are written.
            c->TextOut(10, ClientHeight() - 35, std::string(std::strlen(plane_hover_hint) + 20, ' '));
        }
        SetCursor(crDefault);
        // Cleared so that the erasing happens once, on the first move away from a root.
        hovering = 0;
    }
    c->Font()->SetSize(saved_size);
    c->Font()->SetColor(saved_colour);
}

void TPlaneWindow::FormMouseMove(TObject*, TShiftState, int X, int Y) {
    if (design_loading) return;
    guarded_handler(points_of(*this).move, [&] {
        data& d = shown();
        // An active drag comes first and ends the handler, so neither the hover hint nor the
        // readout is drawn over a moving view.
        if (dragging && drag_mode) {
            const plane_value p = plane_drag_point(d, drag_start, X, Y, d.lsquare != 0);
            drag_plane_view(d, drag_start, p, frozen_limits());
            Repaint();
            return;
        }
        if (!zoom_mode && !drag_mode && !frozen) hover(X, Y);
        // The readout follows the mouse only while the left button alone is held.
        if (!left_button || right_button) return;
        // Roots are latched and read out; sliding them is not built, so a drag neither resets
        // the design nor marks the planes as moved.
        byte_guard<std::uint8_t> popups(popup_notices, 1);
        // While mcap is set, one move is spent on clearing it and setting mfirst; the readout
        // follows from the next move on.
        if (d.mcap) {
            d.mcap = 0;
            d.mfirst = 1;
            return;
        }
        d.cursor.x = X;
        d.cursor.y = Y;
        show_readout();
    });
}

void TPlaneWindow::FormMouseUp(TObject*, TMouseButton button, TShiftState, int X, int Y) {
    if (design_loading && !discrete) return;
    guarded_handler(points_of(*this).release, [&] {
        // Releasing either button ends a view drag.
        dragging = 0;
        data& d = shown();
        if (button == mbLeft) {
            left_button = 0;
            // The left button's release hides the readout at once, even with the right one still
            // down; the latch lasts until both are up.
            hide_cursor_readout(Note, nullptr, d);
        }
        if (button == mbRight) right_button = 0;
        if (!left_button && !right_button) {
            hide_cursor_readout(Note, nullptr, d);
            clear_plane_latch(d);
        }
        // Left down, right down, right up arrives here with left_button still set, so the roots
        // are latched again at the present position.
        if (button == mbRight && left_button) press_latch(X, Y);
    });
}

void TPlaneWindow::FormMouseLeave(TObject* s) {
    // Leaving the window counts as releasing the left button, so the readout does not stay behind.
    // The coordinates 0, 0 have no effect, because they are used only for a right-button release.
    if (left_button) FormMouseUp(s, mbLeft, TShiftState{}, 0, 0);
}

// ---- the computation's view of the windows -------------------------------------------------------

namespace {

splane_window_state splane_state() {
    splane_window_state s;
    TGSplane* w = GSplane.get();
    // Without a window the state keeps its default values, so callers must look at exists first.
    if (w == nullptr) return s;
    s.exists = true;
    s.visible = w->Visible();
    s.proto_visible = w->Proto->Visible();
    // FormPaint can hide the Proto box while it is still ticked, so a tick counts only on a
    // visible box.
    s.proto_shown = w->Proto->Checked() && s.proto_visible;
    return s;
}

bool roots_moved(const data& d) { return uplane_set(d); }

bool splane_moved() {
    const splane_window_state s = splane_state();
    if (!s.exists) return false;
    // Asks the record the window is showing. Edited roots count only while the window exists, even
    // if the global record still marks them.
    return roots_moved(s.proto_shown ? gsprotoplane : gsplane);
}

bool prototype_moved() {
    const splane_window_state s = splane_state();
    return s.exists && s.proto_shown && roots_moved(gsprotoplane);
}

bool zplane_exists() { return GZplane.get() != nullptr; }

void clear_zplane_rtu() {
    // No set_box here, so the click handler stays active when the tick changes.
    if (TGZplane* w = GZplane.get()) w->RTU->SetChecked(false);
}

void clear_splane_boxes() {
    if (TGSplane* w = GSplane.get()) {
        w->Proto->SetChecked(false);
        w->RTU->SetChecked(false);
    }
}

}  // namespace

void install_pole_zero_windows() {
    // These are plain functions that look up GSplane and GZplane when called, so they can be
    // installed before either window exists.
    transfer_hooks.splane_window = &splane_state;
    approx_links.splane_roots_moved = &splane_moved;
    approx_links.prototype_roots_moved = &prototype_moved;
    plane_windows.zplane_exists = &zplane_exists;
    plane_windows.clear_zplane_rtu = &clear_zplane_rtu;
    plane_windows.clear_splane_boxes = &clear_splane_boxes;
}
