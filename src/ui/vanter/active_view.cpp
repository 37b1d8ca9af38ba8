// The design panel's active view: its controls, the forwarding of each user action to the
// hidden active-circuit window, and the copy of that window's controls onto the view.
#include "ui/vanter/active_view.h"

#include <cstdint>
#include <initializer_list>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "platform/handler_guard.h"
#include "platform/controls_grids.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/window_layout.h"
#include "ui/dialogs/landing_frame.h"
#include "ui/main_window/main_state.h"
#include "ui/vanter/view_picture.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/main_window/window_placement.h"
#include "ui/vanter/vanter_panel.h"
#include "vanter/active_view.h"
#include "vanter/control_mirror.h"

namespace {

namespace v = calvera::vanter;

constexpr std::uint16_t copy_key = 0x43;  // C

// The frame owns the control whatever its parent is, so the frame destroys it and FindComponent on
// the frame finds it by name even inside a group box. The parent decides only where it is shown.
// An empty caption or hint leaves the property untouched.
template <class T>
T* make(TVanterAct* frame, TWinControl* parent, const char* name, const char* caption, const char* hint = "") {
    auto* c = new T(frame);
    c->SetName(name);
    c->SetParent(parent);
    if (*caption) c->SetCaption(caption);
    if (*hint) c->SetHint(hint);
    return c;
}

TComboBox* make_list(TVanterAct* frame, const char* name, std::initializer_list<const char*> items, const char* hint) {
    auto* c = make<TComboBox>(frame, frame, name, "", hint);
    for (const char* item : items) c->Items()->Add(item);
    c->SetItemIndex(0);
    return c;
}

// The caption is item 0 and serves as the list's heading while nothing is chosen, so the real
// choices start at 1: "Ideal Parts" is 1 and "Parts List 1" is 2.
TComboBox* make_parts_list(TVanterAct* frame, const char* name, const char* caption) {
    return make_list(frame, name,
                     {caption, "Ideal Parts", "Parts List 1", "Parts List 2", "Parts List 3", "1% Standard",
                      "5% Standard", "10% Standard", "20% Standard"},
                     "Set Elements to Nearest Standard Part");
}

// The window the view stands for: the main window's panel's slot, read anew at every event.
TCirAct* view_window() {
    if (Main == nullptr || Main->MainBasic == nullptr) return nullptr;
    return calvera::ui::active_slot_window(Main->MainBasic->ActiveWindowSlot);
}

// The hooks capture nothing and look the window up at each call, so they hold no pointer to a
// window that a design run has since replaced.
v::forward_hooks view_hooks() {
    v::forward_hooks h;
    h.window = []() -> TComponent* { return view_window(); };
    // Having no window does not count as blocked; the window hook reports that case by returning
    // null.
    h.blocked = [] {
        const TCirAct* w = view_window();
        return w != nullptr && w->PanelMirroring != 0;
    };
    h.refresh = [] { Main->MainBasic->VanterRefresh(); };
    // A notice in the main window's message strip holds the panel update back.
    h.update = [] {
        if (!Main->ErrorMemo->Visible()) Main->MainBasic->VanterUpdate(1);
    };
    return h;
}

}  // namespace

// Makes the controls, gives them their first states and binds the events last. The controls made
// here belong to the frame, so the plain member pointers need no delete.
TVanterAct::TVanterAct(TComponent* owner) : TFrame(owner) {
    ScrollBar = make<TScrollBar>(this, this, "ScrollBar", "");
    ScrollBar->SetBounds(0, 0, 100, 16);
    ScrollBar->SetLargeChange(100);
    ScrollBar->SetSmallChange(2);
    ScrollBar->SetVisible(false);
    print = make<TButton>(this, this, "print", "Print");
    Copy = make<TButton>(this, this, "Copy", "Copy");
    Annotate = make<TButton>(this, this, "Annotate", "Annote");
    NetList = make<TButton>(this, this, "NetList", "NetList", "Display Spice Net List");
    Sensitive = make<TButton>(this, this, "Sensitive", "Sens.", "Sensitivity Analysis");
    Monte = make<TButton>(this, this, "Monte", "MCarlo", "Sensitivity Analysis");
    ResDef1 = make<TButton>(this, this, "ResDef1", "Restore", "Restore to Original Schematic");
    Frequency = make<TButton>(this, this, "Frequency", "Freq", "Display Circuit Frequency Response");
    Time = make<TButton>(this, this, "Time", "Time", "Display Circuit Time Response");
    GS = make<TButton>(this, this, "GS", "F(S)", "Display Circuit Transfer Function");
    Zin = make<TButton>(this, this, "Zin", "Z in", "Display Circuit Input Impedance");
    Save = make<TButton>(this, this, "Save", "Freeze", "Freeze the Schematic in a New Window");
    Exit = make<TButton>(this, this, "Exit", "Exit", "Exit and Close");
    Tavik = make<TButton>(this, this, "Tavik", "Tavik");
    Tavikdirect = make<TButton>(this, this, "Tavikdirect", "Tavik >",
                                "Append Directly to Tavik Using Exisiting Export Setup Entries");
    CSTdirect = make<TButton>(this, this, "CSTdirect", "CST >");
    for (TControl* c : std::initializer_list<TControl*>{ResDef1, Exit, Tavik, Tavikdirect, CSTdirect})
        c->SetVisible(false);
    ExportFil = make_list(this, "ExportFil", {"Export", "Touchstone Z", "Touchstone Y"}, "Export to Other Software");
    Zoom = make<TCheckBox>(this, this, "Zoom", "Fit", "Fit to Screen");
    SigDig = make<TEdit>(this, this, "SigDig", "", "Set Number of Significant Digits");
    SigDig->SetText("4");
    Label1 = make<TLabel>(this, this, "Label1", "Digs");
    PartsSel = make_parts_list(this, "PartsSel", "Resis Select");
    CapCompute = make_parts_list(this, "CapCompute", "Cap Compute");
    CapSelect = make_parts_list(this, "CapSelect", "Caps Select");
    ResSelecttxt = make<TStaticText>(this, this, "ResSelecttxt", "Resis Select");
    ResSelecttxt->SetColor(clWhite);
    CapComputetxt = make<TLabel>(this, this, "CapComputetxt", "Cap Compute");
    CapsSelecttxt = make<TLabel>(this, this, "CapsSelecttxt", "Caps Select");
    Dispr = make<TRadioButton>(this, this, "Dispr", "Res",
                               "Display Equivalent Resistance to Q at the Dominant Frequency");
    Dispq = make<TRadioButton>(this, this, "Dispq", "Q", "Display Element Q's");
    Dispq->SetChecked(true);
    Dispr->SetVisible(false);
    Dispq->SetVisible(false);

    // The netlist controls have this box as parent, so hiding the box hides them too and their own
    // visibility can stay set. The annotation and sensitivity boxes work the same way.
    NetBox = make<TGroupBox>(this, this, "NetBox", "");
    NetBox->SetVisible(false);
    DataNet = make<TMemo>(this, NetBox, "DataNet", "", "Spice Netlist");
    DataNet->SetScrollBars(ssVertical);
    // Without wrapping, a long netlist line stays on one row and is not split to the width of the
    // box.
    DataNet->SetWordWrap(false);
    PrintNet = make<TButton>(this, NetBox, "PrintNet", "Print", "Print Net List");
    CopyNet = make<TButton>(this, NetBox, "CopyNet", "Copy", "Copy Net List to Windows Clipboard");
    SaveNet = make<TButton>(this, NetBox, "SaveNet", "Save", "Save Net List to a Text File");
    CloseNet = make<TButton>(this, NetBox, "CloseNet", "Close", "Close Net List Window");
    AnnoteBox = make<TGroupBox>(this, this, "AnnoteBox", "Annotate");
    AnnoteBox->SetVisible(false);
    Annote1 = make<TEdit>(this, AnnoteBox, "Annote1", "", "Enter Line 1 Text to Annotate");
    Annote2 = make<TEdit>(this, AnnoteBox, "Annote2", "", "Enter Line 2 Text to Annotate");
    OKannote = make<TButton>(this, AnnoteBox, "OKannote", "OK", "Close and Save Annotations");
    ClearAnnote = make<TButton>(this, AnnoteBox, "ClearAnnote", "Clear", "Clear Annotation Entries");
    CancelAnnotate = make<TButton>(this, AnnoteBox, "CancelAnnotate", "Cancel", "Close and Ignore");
    // The refresh copies the box and its lines from the window; the buttons stay where the box
    // places them.
    circuit_window_layout::lay_out_annotation_box(AnnoteBox, Annote1, Annote2, OKannote, ClearAnnote, CancelAnnotate);
    constexpr const char* sense_hint = "Click a Part to Show Sensitivity Plot";
    SensBox = make<TGroupBox>(this, this, "SensBox", "Sensitivity", sense_hint);
    SensBox->SetVisible(false);
    DataSense = make<TStringGrid>(this, SensBox, "DataSense", "", sense_hint);
    DataSense->SetRowCount(2);
    DataSense->SetFixedCols(0);
    DataSense->SetDefaultRowHeight(18);
    AnalFreq = make<TLabel>(this, SensBox, "AnalFreq", "Analysis Frequency = ", sense_hint);
    SensedB = make<TCheckBox>(this, SensBox, "SensedB", "dB", "Show Magnitude Sensitivity in dB");
    SenseDeg = make<TCheckBox>(this, SensBox, "SenseDeg", "Deg", "Show Angle Sensitivity in Deg");
    SensedB->SetChecked(true);
    SenseDeg->SetChecked(true);
    SenseSelect = make<TRadioGroup>(this, SensBox, "SenseSelect", "Frequency",
                                    "Select Frequency to Measure Sensitivity At");
    SenseSelect->SetColumns(2);
    SenseSelect->Items()->Add("Cut Off");
    SenseSelect->Items()->Add("Other");
    SenseSelect->SetItemIndex(0);
    SenseFreq = make<TEdit>(this, SensBox, "SenseFreq", "", "Enter Desired Frequency to Measure Sensitivity At");
    SenseFreq->SetVisible(false);
    SenseUpdate = make<TButton>(this, SensBox, "SenseUpdate", "Update", "Update Sensitivity Chart");
    SenseUpdate->SetVisible(false);
    SenseUpdate->SetEnabled(false);
    PrintSens = make<TButton>(this, SensBox, "PrintSens", "Print", "Print Sensitivity Chart");
    CopySens = make<TButton>(this, SensBox, "CopySens", "Copy", "Copy Sensitivity Chart to Windows Clipboard");
    SaveSens = make<TButton>(this, SensBox, "SaveSens", "Save", "Save Sensitivity Chart to a Text File");
    CloseSens = make<TButton>(this, SensBox, "CloseSens", "Close", "Close Sensitivity Chart Window");
    LandingFrame1 = new TLandingFrame(this);
    LandingFrame1->SetParent(this);
    LandingFrame1->SetVisible(false);

    // The sensitivity analysis, the electromagnetic export and the standard-part values are not
    // built: shown disabled, as in the window.
    for (TControl* c : std::initializer_list<TControl*>{Sensitive, Monte, CSTdirect, PartsSel, CapCompute, CapSelect})
        c->SetEnabled(false);

    // Bound after the first states are set, so the SetChecked, SetText and SetItemIndex calls
    // above are not forwarded to the window as user actions.
    v::bind_forwarding(*this, v::active_forward_rules(), view_hooks());
    ScrollBar->OnChange = [this](TObject* s) { ScrollBarChange(s); };
    for (const char* name : v::active_copy_key_controls()) {
        // A name that finds nothing, or a control without keyboard focus such as a label, gives
        // null and is passed over.
        auto* c = dynamic_cast<TWinControl*>(FindComponent(name));
        // In a text control C is a letter: typing it must not replace the user's clipboard.
        if (c != nullptr && dynamic_cast<TCustomEdit*>(c) == nullptr)
            c->OnKeyDown = [this](TObject* s, std::uint16_t& key, TShiftState shift) { CopyKeyDown(s, key, shift); };
    }
    // FrameResize uses LandingFrame1 without a test, so it may be bound only once that frame
    // exists.
    OnResize = [this](TObject* s) { FrameResize(s); };
}

// Takes the size from the result-window settings, not from the parent; a setting of 0 or less
// falls back to 660 for the width or 462 for the height.
void TVanterAct::FrameResize(TObject*) {
    const int w = v::view_frame_width(default_window_width > 0 ? default_window_width : 660);
    const int h = default_window_height > 0 ? default_window_height : 462;
    // SetBounds can raise OnResize again from inside this handler. The comparison ends that: the
    // second call finds both sizes already right.
    if (Width() != w || Height() != h) SetBounds(Left(), Top(), w, h);
    // There is no picture until AttachPicture has run, and a resize can come before that.
    if (picture_ != nullptr) picture_->SetBounds(0, 0, Width(), Height());
    LandingFrame1->FrameResize(this);
    // The palette is read at each resize, so a changed colour reaches the frame's background with
    // the next one.
    SetColor(static_cast<TColor>(design_objects().active_palette.forecolor));
}

// Only a plain pointer is kept, and the picture must stay alive as long as the frame uses it.
// FrameResize stretches it over the frame, and HideTools spares it.
void TVanterAct::AttachPicture(TImage* picture) {
    picture_ = picture;
    attach_view_picture(picture, this, &TVanterAct::ActPaintMouseDown, &TVanterAct::ActPaintMouseMove,
                        &TVanterAct::ActPaintMouseUp);
}

// Walks the direct children only; controls inside a group box disappear with their box. The
// picture stays visible because the design run has blanked it and it must cover the earlier
// circuit.
void TVanterAct::HideTools() {
    for (int i = 0; i < ControlCount(); ++i)
        if (TControl* c = Controls(i); c != picture_) c->SetVisible(false);
}

void TVanterAct::CopyClick(TObject*) {
    TCirAct* w = view_window();
    // The same condition as the blocked hook: no copy is started while the window is being
    // mirrored onto the view.
    if (w == nullptr || w->PanelMirroring) return;
    w->CopyClick(this);
}

void TVanterAct::CopyKeyDown(TObject*, std::uint16_t& key, TShiftState) {
    // The key code of a letter does not depend on Shift, and the shift state is not looked at, so
    // C alone, Shift+C and Ctrl+C all copy. The key is left as it is, so the control still handles
    // it.
    if (key == copy_key) CopyClick(this);
}

// Carries a scroll of the view's bar to the hidden window, which then draws at the new position.
// The drawing may set this bar and so call the handler again; scrolling_ makes that inner call
// return at once.
void TVanterAct::ScrollBarChange(TObject*) {
    TCirAct* w = view_window();
    // The painter may set the bar while the drawing this scroll asked for runs.
    if (w == nullptr || scrolling_) return;
    // The guard puts the flag back when the handler is left, also by an exception; otherwise later
    // scrolls would be ignored.
    byte_guard running(scrolling_, true);
    // The painter sets the range on this bar only: the window's takes it with the position. A
    // moved position runs the window's own scroll handler, which draws again.
    const int before = w->ScrollBar->Position();
    w->ScrollBar->SetParams(ScrollBar->Position(), ScrollBar->Min(), ScrollBar->Max());
    // Keeps the drawing to one per scroll. If the window's bar goes from 10 to 30, its own handler
    // has drawn and nothing is done here. If it was already at 30 and only the range changed, no
    // handler drew and the paint is called directly.
    if (!w->PanelMirroring && w->ScrollBar->Position() == before && w->OnPaint) w->OnPaint(w);
}

// The coordinates pass unchanged because the design run sizes the window's client area to this
// picture, so a point means the same place in both. Without a window the event is dropped.
void TVanterAct::ActPaintMouseDown(TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    if (TCirAct* w = view_window()) w->FormMouseDown(s, b, sh, x, y);
}

void TVanterAct::ActPaintMouseMove(TObject* s, TShiftState sh, int x, int y) {
    if (TCirAct* w = view_window()) w->FormMouseMove(s, sh, x, y);
}

void TVanterAct::ActPaintMouseUp(TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    if (TCirAct* w = view_window()) w->FormMouseUp(s, b, sh, x, y);
}

// ---- the panel's side ------------------------------------------------------------------------

TCirAct* calvera::ui::active_slot_window(int slot) {
    // The range test comes before the cast to std::size_t, which would turn -1, the value for no
    // active item, into a huge index. The result does not own the window and is void once the slot
    // is emptied, so callers ask again instead of storing it.
    if (Main == nullptr || slot < 0 || slot >= active_slots) return nullptr;
    return Main->CirActWindows[static_cast<std::size_t>(slot)].get();
}

int calvera::ui::panel_active_slot() {
    if (Main == nullptr) return -1;
    // Any implementation other than the active one is read from the switched-capacitor list, so
    // the design run calls this only for those two. With item 2 chosen there, the slot is 12.
    return implementation.active ? active_window_slot(Main->ActType->ItemIndex()) : Main->SwitchType->ItemIndex() + 10;
}

// Copies in stages around one paint of the window, because later stages depend on what earlier
// ones set. A frame or window of another class leaves the view as it was.
void calvera::ui::mirror_active_view(TVanterBasic& panel, TForm& window) {
    auto* frame = dynamic_cast<TVanterAct*>(panel.ActFrame);
    auto* w = dynamic_cast<TCirAct*>(&window);
    if (frame == nullptr || w == nullptr) return;
    v::mirror_controls(*w, *frame, v::active_box_rows());
    // The partner-information box: the window shows it by itself, the view inside its frame.
    frame->LandingFrame1->SetLeft(w->TavikBox->Left());
    frame->LandingFrame1->SetTop(w->TavikBox->Top());
    frame->LandingFrame1->SetVisible(w->TavikBox->Visible());
    frame->LandingFrame1->SetColor(clWindow);
    // The partner box sits inside its own frame, so both levels must be shown or hidden together;
    // showing the outer one alone would leave an empty frame.
    frame->LandingFrame1->TavikBox->SetVisible(w->TavikBox->Visible());
    v::mirror_controls(*w, *frame, v::active_choice_rows());
    // A hidden window gets no paint message from the system, so its handler is called directly.
    if (w->OnPaint) w->OnPaint(w);
    // Copied after the paint, so that what the window's layout pass has just set reaches the view
    // in this refresh and not in the next.
    v::mirror_controls(*w, *frame, v::active_control_rows());
    // Tests the view's own box after the copies above have brought it up to date; while it is
    // closed, the netlist rows are not copied.
    if (frame->NetBox->Visible()) v::mirror_controls(*w, *frame, v::active_netlist_rows());
}
