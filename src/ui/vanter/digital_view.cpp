// The design panel's digital view: its controls, the forwarding of a user's action to the
// "Discrete Transfer Function" window and the refresh's copy of the window back onto the view.
#include "ui/vanter/digital_view.h"

#include <cstdint>
#include <vector>

#include "design/design_state.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/vanter/vanter_panel.h"
#include "vanter/control_mirror.h"
#include "vanter/panel_layout.h"

namespace {

namespace v = calvera::vanter;
using P = v::control_prop;

// ---- the controls ---------------------------------------------------------------------------

enum class kind { label, image, group, edit, button, memo, check, scroll, radio, radio_group, list };

// One control: kind, name, parent ("" the frame), caption or text, hint, design place, hidden.
struct control_row {
    // Chooses the class that make_control creates for the row.
    kind k;
    // The key for everything that follows: the constructor's member lookup and both rule tables
    // find the control by this exact spelling.
    const char* name;
    // Looked up among the controls already created, and only a group box is accepted as a parent.
    const char* parent;
    const char* caption;
    const char* hint;
    // Pixels relative to the parent. NumVar at 48, 40 inside Vectors, which itself sits at 0, 20,
    // appears at 48, 60 of the frame.
    int left, top, width, height;
    bool hidden = false;
};

// Shared by the Print, Copy and Vec buttons.
constexpr const char* view_hint = "Test Effects of Selected Significant Digits and Form";

// The constructor walks this table from top to bottom, so a group must come before the rows that
// name it as parent. A renamed row also needs the same new name in the class member, the
// forwarding rules and the mirror rows, since all of these meet by name. The places are starting
// values, as the refresh overwrites most of them with the window's.
const control_row control_rows[] = {
    {kind::label, "Label1", "", "Sig Dig", "", 488, 0, 34, 13},
    {kind::label, "RangeDtxt", "", "Den Scale", "", 528, 123, 47, 13},
    {kind::label, "Rangetxt", "", "Num Scale", "", 528, 103, 49, 13},
    {kind::image, "Note", "", "", "", 545, 192, 105, 105, true},
    {kind::image, "Line", "", "", "", 502, 192, 5, 105, true},
    {kind::group, "Vectors", "", "Vectors", "", 0, 20, 451, 335, true},
    {kind::label, "DenVartxt", "Vectors", "Denominator Variable", "", 152, 58, 102, 13},
    {kind::label, "NumVartxt", "Vectors", "Numerator Variable", "", 40, 58, 92, 13},
    {kind::label, "ConVartxt", "Vectors", "Constant", "", 136, 80, 44, 13},
    {kind::edit, "NumVar", "Vectors", "NUM", "Enter Name of Numerator Variable (For Use With Copy Num/Den)", 48, 40, 81, 21},
    {kind::edit, "DenVar", "Vectors", "DEN", "Enter Name of Denominator Variable (For Use With Copy Num/Den)", 152, 40, 81, 21},
    {kind::edit, "ConVar", "Vectors", "CON", "Enter Name of Gain Variable (For Use With Copy Num/Den)", 48, 80, 81, 21},
    {kind::button, "Close1", "Vectors", "Close", "Close Text Vectors Window", 154, 312, 48, 17},
    {kind::memo, "Data", "Vectors", "", "Display Text Vectors", 4, 104, 425, 205},
    {kind::button, "CopyVec", "Vectors", "Copy", "Copy Text Vectors to Windows Clipboard", 54, 312, 48, 17},
    {kind::button, "PrintVec", "Vectors", "Print", "Print Text Vectors", 4, 312, 48, 17},
    {kind::button, "SaveVec", "Vectors", "Save", "Save Text Vectors to File", 104, 312, 48, 17},
    {kind::button, "Cust", "Vectors", "Send to Custom", "Send Transfer Function to Custom Filters", 168, 12, 89, 20},
    {kind::button, "NumDen", "Vectors", "Copy Num / Den", "Send Transfer Function to Custom Filters", 48, 14, 89, 20},
    {kind::check, "Zoom", "", "Fit", "Fit to Screen", 545, 0, 40, 17},
    {kind::scroll, "ScrollBar", "", "", "", 0, 437, 775, 16, true},
    {kind::radio, "Stan", "", "Stan", "Display Transfer Function in Standard Form", 310, 0, 43, 17},
    {kind::radio, "Casc", "", "Casc", "Display Transfer Function as Cascaded Biquads", 360, 0, 44, 17},
    {kind::radio, "Para", "", "Para", "", 410, 0, 44, 17},
    {kind::button, "GenCode", "", "Code", "Generate C Code With Selected Significant Digits and Form", 153, 0, 36, 17},
    {kind::button, "Test", "", "Test", "Test Effects of Selected Significant Digits and Form", 195, 0, 36, 17},
    {kind::edit, "Range", "", "1", "Enter Desired Scale Factor", 465, 101, 42, 21, true},
    // As wide and high as the window's group (the refresh copies neither): at 96 x 76 the rows
    // are lower than the indicator and the frame cuts "Unsign Fix Bin".
    {kind::radio_group, "Signed", "", "Digital Format", "Select Display and Vector Format", 465, 18,
     TGZfunc::format_group_width, TGZfunc::format_group_height},
    {kind::list, "TestSel", "", "", "Select Test to Perform", 195, 16, 110, 57},
    {kind::edit, "RangeD", "", "1", "Enter Desired Scale Factor", 465, 121, 42, 21, true},
    {kind::edit, "SigDig", "", "4", "Set Number of Significant Digits/Bits", 472, 0, 18, 21},
    {kind::check, "RightJust", "", "Right Justify", "", 464, 144, 97, 17},
    {kind::button, "print", "", "Print", view_hint, 4, -1, 36, 17},
    {kind::button, "Copy", "", "Copy", view_hint, 54, -1, 36, 17},
    {kind::button, "vector", "", "Vec", view_hint, 104, -1, 36, 17},
    {kind::button, "Save", "", "Freeze", "", 234, 0, 36, 17},
};

// The frame is passed as owner, which is what lets FindComponent on the frame find the control
// once it has its name. The parent is set separately by the caller.
TControl* make_control(TVanterDig& frame, kind k) {
    switch (k) {
        case kind::label: return new TLabel(&frame);
        case kind::image: return new TImage(&frame);
        case kind::group: return new TGroupBox(&frame);
        case kind::edit: return new TEdit(&frame);
        case kind::button: return new TButton(&frame);
        case kind::memo: return new TMemo(&frame);
        case kind::check: return new TCheckBox(&frame);
        case kind::scroll: return new TScrollBar(&frame);
        case kind::radio: return new TRadioButton(&frame);
        case kind::radio_group: return new TRadioGroup(&frame);
        case kind::list: return new TListBox(&frame);
    }
    // Reached only by a value outside the cases. A new kind needs its own case, because the
    // constructor uses the result at once.
    return nullptr;
}

// ---- forwarding -----------------------------------------------------------------------------

TGZfunc* digital_window() { return GZfunc.get(); }

// With no window the answer is false, so a caller that must also stop for a missing window has to
// test for that separately.
bool window_copying() {
    const TGZfunc* w = digital_window();
    return w != nullptr && w->PanelMirroring != 0;
}

// Builds the callbacks that the forwarding runs on. None of them captures anything: each looks up
// the window or the main form when it is called, so hooks bound once in the constructor stay
// correct if the window is created, replaced or destroyed later.
v::forward_hooks view_hooks(bool full_guard) {
    v::forward_hooks h;
    h.window = []() -> TComponent* { return digital_window(); };
    // Left empty for the display options, which have to pass even while a copy onto the view runs.
    if (full_guard) h.blocked = [] { return digital_window() == nullptr || window_copying(); };
    h.refresh = [] {
        if (Main != nullptr && Main->MainBasic != nullptr) Main->MainBasic->VanterRefresh();
    };
    // The update follows unless the message strip shows.
    h.update = [] {
        if (Main != nullptr && Main->MainBasic != nullptr && !Main->ErrorMemo->Visible()) Main->MainBasic->VanterUpdate(1);
    };
    // Calls the paint handler directly with the window as its own sender. The window is hidden, so
    // waiting for the system to ask it to paint would leave the view's picture stale.
    h.paint = [] {
        if (TGZfunc* w = digital_window()) w->FormPaint(w);
    };
    h.repaint = [] {
        if (Main != nullptr) Main->Repaint();
    };
    // Set for both kinds of hooks, so that a rule without the blocked test can still learn that a
    // copy is running.
    h.copying = window_copying;
    return h;
}

using F = v::forward_rule;
using U = v::follow_up;

// Passed on only while the window exists and no copy onto the view runs.
const std::vector<F>& guarded_rules() {
    // Each row gives the control's name, what is passed to the window's control of that name, and
    // what is redrawn afterwards. A new scale factor, for example, is copied as text and followed
    // by a paint, while a variable name is copied with no follow-up. The list is built on the
    // first call and lives until the program ends, so the returned reference stays valid.
    static const std::vector<F> rules = {
        {"NumVar", F::copy_text, U::none},     {"DenVar", F::copy_text, U::none},
        {"ConVar", F::copy_text, U::none},     {"Range", F::copy_text, U::paint},
        {"RangeD", F::copy_text, U::paint},    {"print", F::click, U::none},
        {"Copy", F::click, U::none},           {"vector", F::click, U::refresh},
        {"GenCode", F::click, U::none},        {"Test", F::click, U::refresh},
        {"TestSel", F::click, U::both},        {"PrintVec", F::click, U::none},
        {"CopyVec", F::click, U::none},        {"SaveVec", F::click, U::none},
        {"Close1", F::click, U::refresh},      {"Cust", F::click, U::none},
        {"NumDen", F::click, U::none},
    };
    return rules;
}

// Passed on whenever the window exists, during a copy onto the view too: the value copied back
// is then the window's own and raises nothing there.
const std::vector<F>& option_rules() {
    static const std::vector<F> rules = {
        {"Zoom", F::copy_checked, U::paint},        {"Stan", F::copy_checked, U::refresh},
        {"Casc", F::copy_checked, U::refresh},      {"Para", F::copy_checked, U::refresh},
        {"Signed", F::copy_item_index, U::refresh_paint}, {"SigDig", F::copy_text, U::paint},
    };
    return rules;
}

// Kept out of option_rules because the bar needs its new position stored before the rule runs;
// ScrollBarScroll does that and then applies this rule.
const F scroll_rule{"ScrollBar", F::copy_position, U::paint_if_idle};
// The same action as the Copy row in guarded_rules, held separately so that the C key can run it
// without a click on the button.
const F copy_rule{"Copy", F::click, U::none};

// ---- the copy onto the view -----------------------------------------------------------------

void palette_colour(const TControl&, TControl& to) {
    // The first parameter is ignored: the colour comes from the active palette, not from the
    // window's control.
    to.SetColor(static_cast<TColor>(design_objects().active_palette.forecolor));
}

// The visibility of Vectors copied here later decides whether the memo is filled, so these rows
// have to be applied before mirror_digital_controls runs.
const std::vector<v::mirror_row>& format_rows() {
    static const std::vector<v::mirror_row> rows = {
        {{"Vectors"},
         {P::visible, P::left, P::top, P::height, P::width, P::tab_order, P::parent_background, P::parent_color, P::color},
         nullptr},
        {{"Signed"},
         {P::visible, P::left, P::top, P::tab_order, P::item_index, P::parent_background, P::parent_color, P::color},
         nullptr},
    };
    return rows;
}

const std::vector<v::mirror_row>& control_rows_after_paint() {
    // A property that a row does not list keeps the view's own value. The button row has no
    // enabled, so Code stays disabled as the constructor left it; the TestSel row has neither size
    // nor item index, so the list keeps its 110 x 57 and its selection.
    static const std::vector<v::mirror_row> rows = {
        {{"Zoom", "RightJust"},
         {P::caption, P::visible, P::left, P::top, P::width, P::checked, P::tab_order, P::parent_color, P::color},
         palette_colour},
        {{"print", "Copy", "vector", "Save", "GenCode", "Test", "PrintVec", "CopyVec", "SaveVec", "Close1", "NumDen", "Cust"},
         {P::visible, P::caption, P::left, P::top, P::width, P::height, P::tab_order, P::font_size},
         [](const TControl& from, TControl& to) {
             // "Freeze", "Test" and "Send to Custom" are not offered in the panel.
             const std::string name = from.Name();
             // Visible is among the copied properties, so hiding these once in the constructor
             // would not last: a refresh would bring them back with the window's setting.
             if (name == "Save" || name == "Test" || name == "Cust") to.SetVisible(false);
         }},
        {{"Label1", "Rangetxt", "RangeDtxt", "NumVartxt", "DenVartxt", "ConVartxt"},
         {P::transparent, P::visible, P::left, P::top, P::width, P::height, P::caption},
         [](const TControl&, TControl& to) { to.BringToFront(); }},
        {{"Stan", "Casc", "Para"},
         {P::enabled, P::checked, P::visible, P::left, P::top, P::width, P::height, P::parent_color},
         [](const TControl& from, TControl& to) {
             palette_colour(from, to);
             v::copy_prop(from, to, P::caption);
         }},
        {{"Range", "RangeD", "SigDig", "NumVar", "DenVar", "ConVar"},
         {P::visible, P::left, P::top, P::width, P::height, P::tab_order, P::text},
         nullptr},
        {{"ScrollBar"}, {P::visible, P::left, P::top, P::width, P::height, P::tab_order, P::position}, nullptr},
        {{"TestSel"}, {P::visible, P::left, P::top, P::tab_order}, nullptr},
    };
    return rows;
}

const std::vector<v::mirror_row>& memo_rows() {
    // Kept apart from the other rows because copying the lines is worth doing only while the
    // vectors box shows. Left is not listed, so the memo stays at 4.
    static const std::vector<v::mirror_row> rows = {{{"Data"}, {P::top, P::width, P::height, P::lines, P::visible}, nullptr}};
    return rows;
}

// Gives null when the panel has no digital frame or the frame is of another type; both mirror
// functions test for it.
TVanterDig* digital_view_of(TVanterBasic& panel) { return dynamic_cast<TVanterDig*>(panel.DigFrame); }

}  // namespace

// Works in a fixed order: create the controls from the table, bind the members to them, set the
// starting values, and connect the handlers last.
TVanterDig::TVanterDig(TComponent* owner) : TFrame(owner) {
    SetHint("Compute Hex charactors based on right justification of the bits.");
    SetBounds(0, 0, 818, 678);
    for (const control_row& r : control_rows) {
        TControl* c = make_control(*this, r.k);
        // The name must be set before later rows are handled, as they find their parent by it.
        c->SetName(r.name);
        // An empty parent string selects the frame. NumVar names Vectors, which an earlier pass of
        // the loop has already created and named.
        c->SetParent(*r.parent ? static_cast<TWinControl*>(dynamic_cast<TGroupBox*>(FindComponent(r.parent))) : this);
        if (*r.caption) c->SetCaption(r.caption);
        if (*r.hint) c->SetHint(r.hint);
        c->SetBounds(r.left, r.top, r.width, r.height);
        c->SetVisible(!r.hidden);
    }
    const auto find = [this](const char* name) { return FindComponent(name); };
// Turns the member's name into the string to look up, so member and table row must be spelled
// alike. A wrong name or type yields null, and the settings below use several of these members
// without a test.
#define BIND(type, name) name = dynamic_cast<type*>(find(#name))
    BIND(TLabel, Label1);
    BIND(TLabel, RangeDtxt);
    BIND(TLabel, Rangetxt);
    BIND(TImage, Note);
    BIND(TImage, Line);
    BIND(TGroupBox, Vectors);
    BIND(TLabel, DenVartxt);
    BIND(TLabel, NumVartxt);
    BIND(TLabel, ConVartxt);
    BIND(TEdit, NumVar);
    BIND(TEdit, DenVar);
    BIND(TEdit, ConVar);
    BIND(TButton, Close1);
    BIND(TMemo, Data);
    BIND(TButton, CopyVec);
    BIND(TButton, PrintVec);
    BIND(TButton, SaveVec);
    BIND(TButton, Cust);
    BIND(TButton, NumDen);
    BIND(TCheckBox, Zoom);
    BIND(TScrollBar, ScrollBar);
    BIND(TRadioButton, Stan);
    BIND(TRadioButton, Casc);
    BIND(TRadioButton, Para);
    BIND(TButton, GenCode);
    BIND(TButton, Test);
    BIND(TEdit, Range);
    BIND(TRadioGroup, Signed);
    BIND(TListBox, TestSel);
    BIND(TEdit, RangeD);
    BIND(TEdit, SigDig);
    BIND(TCheckBox, RightJust);
    BIND(TButton, print);
    BIND(TButton, Copy);
    BIND(TButton, vector);
    BIND(TButton, Save);
#undef BIND
    Line->SetTransparent(true);
    Vectors->SetColor(clAqua);
    Data->SetReadOnly(true);
    Data->SetScrollBars(ssBoth);
    // Without wrapping, a long line of values stays on one line and is reached with the horizontal
    // bar.
    Data->SetWordWrap(false);
    Data->Font()->SetName("Courier");
    ScrollBar->SetKind(sbHorizontal);
    ScrollBar->SetSmallChange(2);
    ScrollBar->SetLargeChange(100);
    ScrollBar->SetPageSize(0);
    // The choice travels to the window and back as an index, 0 for Decimal up to 4 for Unsign Fix
    // Bin, so the order must match the window's own group.
    for (const char* item : {"Decimal", "Sign Flt Bin", "Unsign Flt Bin", "Sign Fix Bin", "Unsign Fix Bin"})
        Signed->Items()->Add(item);
    Signed->SetItemIndex(0);
    for (const char* item : {"Time Response", "Frequency Response", "Pole/Zero Plot", "Cancel"}) TestSel->Items()->Add(item);
    // Four rows of 13 take 52 of the list's 57 pixels, so the whole choice shows without
    // scrolling.
    TestSel->SetItemHeight(13);
    Stan->SetChecked(true);
    // "Code" writes nothing in this program: shown, but not offered.
    GenCode->SetEnabled(false);
    // Not a visible control, so it has no table row and is created here, with the frame as owner.
    SaveC = new TSaveDialog(this);
    SaveC->SetName("SaveC");
    SaveC->SetDefaultExt("c");
    SaveC->SetFileName("Filter1");
    SaveC->SetFilter("Filter Files (*.c)|*.c|All Files (*.*)|*.*");

    // Connected after the starting values are set, so that choosing Decimal and Stan above is not
    // passed on to the window as if the user had done it.
    v::bind_forwarding(*this, guarded_rules(), view_hooks(true));
    v::bind_forwarding(*this, option_rules(), view_hooks(false));
    ScrollBar->OnScroll = [this](TObject* s, TScrollCode code, int& position) { ScrollBarScroll(s, code, position); };
    // The edit boxes and the memo are left out on purpose of this list: a C typed into a name such
    // as CON must stay text and not start a copy.
    for (TWinControl* c : std::initializer_list<TWinControl*>{ScrollBar, Stan, Casc, Para, print, Copy, vector, GenCode,
                                                              Test, TestSel, PrintVec, CopyVec, SaveVec, Close1, Cust,
                                                              NumDen})
        c->OnKeyDown = [this](TObject* s, std::uint16_t& key, TShiftState shift) { KeyDown(s, key, shift); };
    OnResize = [this](TObject* s) { FrameResize(s); };
}

void TVanterDig::adopt_paint_box(TImage* box) {
    DigPaint = box;
    // The box is adopted after the controls exist, and at the front it would cover them.
    if (box != nullptr) box->SendToBack();
}

void TVanterDig::FrameResize(TObject*) {
    // The fallback 660 x 462 applies to each measure separately, as long as the default window
    // size is not yet positive.
    const v::box size = v::view_frame_size(default_window_width > 0 ? default_window_width : 660,
                                           default_window_height > 0 ? default_window_height : 462);
    // This runs as the resize handler and itself changes the size. The comparison ends the cycle:
    // a second call finds the size already right and sets nothing.
    if (Width() != size.width || Height() != size.height) SetBounds(Left(), Top(), size.width, size.height);
    // Reads the size after the frame has been set, so the picture covers the new area.
    if (DigPaint != nullptr) DigPaint->SetBounds(0, 0, Width(), Height());
    SetColor(static_cast<TColor>(design_objects().active_palette.forecolor));
}

// Ignores its sender, so the key handler can call it with the frame itself.
void TVanterDig::CopyClick(TObject*) { v::forward_action(*this, copy_rule, view_hooks(true)); }

void TVanterDig::ScrollBarScroll(TObject*, TScrollCode, int& position) {
    // The position the user moves to (the bar still holds the previous one while the event runs).
    if (digital_window() == nullptr) return;
    // The rule copies the bar's stored position, so it must be updated first. If the bar stands at
    // 0 and an arrow click asks for 2, forwarding without this step would pass on the old 0.
    ScrollBar->SetPosition(position);
    v::forward_action(*this, scroll_rule, view_hooks(false));
}

void TVanterDig::KeyDown(TObject*, std::uint16_t& key, TShiftState) {
    // 67 is the key code of the letter C, the same for small and capital. The shift state is not
    // looked at, so Ctrl+C copies as well.
    if (key == 67) CopyClick(this);
}

// Works on the window first and the view second. The corrected digit count is written to the
// window's own box and reaches the view's SigDig later, through mirror_digital_controls. Only the
// exact text "0" is changed; a window of another type skips that step but is still mirrored.
void calvera::ui::mirror_digital_format(TVanterBasic& panel, TForm& window) {
    // The panel's window is never shown: the digit count that showing it would turn from "0"
    // into the usual 4 is turned here, or the formula would be drawn with a single digit.
    if (auto* w = dynamic_cast<TGZfunc*>(&window); w != nullptr && w->SigDig->Text() == "0") w->SigDig->SetText("4");
    if (TVanterDig* view = digital_view_of(panel)) v::mirror_controls(window, *view, format_rows());
}

void calvera::ui::mirror_digital_controls(TVanterBasic& panel, TForm& window) {
    TVanterDig* view = digital_view_of(panel);
    if (view == nullptr) return;
    v::mirror_controls(window, *view, control_rows_after_paint());
    // Tests the view's box, whose visibility mirror_digital_format has copied. While it is hidden
    // the memo keeps its old lines, and the first refresh that shows the box fills it.
    if (view->Vectors->Visible()) v::mirror_controls(window, *view, memo_rows());
}
