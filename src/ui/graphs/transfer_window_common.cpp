// What the continuous and discrete transfer-function windows share: their common controls, the
// rubber band, the C key, the "Vectors" box's own buttons and the layout of the tool row and the
// box.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "design/design_state.h"
#include "design/specification.h"
#include "paint/formula_painter.h"
#include "paint/graphics_form.h"
#include "paint/rubber_band.h"
#include "platform/handler_guard.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "ui/control_helpers.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/graphs/text_printing.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

namespace {

TRadioButton* make_radio(TForm* form, const char* name, const char* caption, const char* hint) {
    auto* r = new TRadioButton(form);
    r->SetName(name);
    r->SetParent(form);
    r->SetCaption(caption);
    r->SetHint(hint);
    r->SetBounds(0, 2, 46, 17);
    return r;
}

TEdit* make_edit(TForm* form, TWinControl* parent, const char* name, const char* text, const char* hint, int width) {
    auto* e = new TEdit(form);
    e->SetName(name);
    e->SetParent(parent);
    e->SetText(text);
    e->SetHint(hint);
    e->SetBounds(0, 0, width, 17);
    return e;
}

TLabel* make_label(TForm* form, TWinControl* parent, const char* name, const char* caption) {
    auto* l = new TLabel(form);
    l->SetName(name);
    l->SetParent(parent);
    l->SetCaption(caption);
    return l;
}

// A text control copies its own text: the C key there types a letter (or, with Ctrl, copies the
// selected text) and leaves the display alone.
bool is_text_control(TComponent* c) { return dynamic_cast<TCustomEdit*>(c) != nullptr; }

}  // namespace

TFunctionWindow::TFunctionWindow(TComponent* owner, bool is_discrete) : TForm(owner), discrete(is_discrete) {
    SetCaption(discrete ? "Discrete Transfer Function" : "Continuous Transfer Function");
    SetVisible(false);
    SetBounds(60, 60, std::max(default_window_width, 820), std::max(default_window_height, 520));
    SetColor(clWindow);
    print = make_button(this, nullptr, "print", "Print", "Print Transfer Function Display");
    Copy = make_button(this, nullptr, "Copy", "Copy", "Copy Transfer Function Display to Windows Clipboard");
    vector = make_button(this, nullptr, "vector", "Vec", "Display Text Vectors Window");
    Save = make_button(this, nullptr, "Save", "Freeze", "Freeze the Transfer Function Display in a New Window");
    Exit = make_button(this, nullptr, "Exit", "Exit", "Exit and Close");
    Stan = make_radio(this, "Stan", "Stan", "Display Transfer Function in Standard Form");
    Casc = make_radio(this, "Casc", "Casc", "Display Transfer Function as Cascaded Biquads");
    Para = make_radio(this, "Para", "Para", "Display Transfer Function as Summation of Biquads");
    SigDig = make_edit(this, this, "SigDig", "4", "Set Number of Significant Digits", 28);
    Label1 = make_label(this, this, "Label1", "Sig Dig");
    Zoom = make_check(this, "Zoom", "Fit", "Fit to Screen", 40);
    ScrollBar = new TScrollBar(this);
    ScrollBar->SetName("ScrollBar");
    ScrollBar->SetParent(this);
    ScrollBar->SetKind(sbHorizontal);
    ScrollBar->SetBounds(0, 400, 400, 16);

    Vectors = new TGroupBox(this);
    Vectors->SetName("Vectors");
    Vectors->SetParent(this);
    Vectors->SetCaption("Vectors");
    Vectors->SetBounds(4, 40, vectors_box_width, 400);
    Vectors->SetVisible(false);
    Data = new TMemo(this);
    Data->SetName("Data");
    Data->SetParent(Vectors);
    Data->SetHint("Display Text Vectors");
    Data->Font()->SetName("Courier New");
    Data->SetScrollBars(ssBoth);
    Data->SetWordWrap(false);
    Data->SetBounds(5, 16, 510, 250);
    NumVar = make_edit(this, Vectors, "NumVar", "NUM",
                       "Enter Name of Numerator Variable (For Use With Copy Num/Den)", 60);
    DenVar = make_edit(this, Vectors, "DenVar", "DEN",
                       "Enter Name of Denominator Variable (For Use With Copy Num/Den)", 60);
    ConVar = make_edit(this, Vectors, "ConVar", "CON", "Enter Name of Gain Variable (For Use With Copy Num/Den)", 60);
    NumVartxt = make_label(this, Vectors, "NumVartxt", "Numerator Variable");
    DenVartxt = make_label(this, Vectors, "DenVartxt", "Denominator Variable");
    ConVartxt = make_label(this, Vectors, "ConVartxt", "Constant");
    NumDen = make_button(this, Vectors, "NumDen", "Copy Num / Den",
                         "Copy Transfer Function Vectors to Windows Clipboard");
    Cust = make_button(this, Vectors, "Cust", "Send to Custom", "Send Transfer Function to Custom Filters");
    NumDen->SetWidth(100);
    Cust->SetWidth(100);
    PrintVec = make_button(this, Vectors, "PrintVec", "Print", "Print Text Vectors");
    CopyVec = make_button(this, Vectors, "CopyVec", "Copy", "Copy Text Vectors to Windows Clipboard");
    SaveVec = make_button(this, Vectors, "SaveVec", "Save", "Save text Vectors to File");
    Close1 = make_button(this, Vectors, "Close1", "Close", "Close Text Vectors Window");
    int x = 8;
    for (TButton* b : {PrintVec, CopyVec, SaveVec, Close1}) {
        b->SetBounds(x, 300, 60, 22);
        x += 66;
    }

    print->OnClick = [this](TObject* s) { printClick(s); };
    Copy->OnClick = [this](TObject* s) { CopyClick(s); };
    vector->OnClick = [this](TObject* s) { vectorClick(s); };
    Exit->OnClick = bind_event(this, &TFunctionWindow::ExitClick);
    PrintVec->OnClick = bind_event(this, &TFunctionWindow::PrintVecClick);
    CopyVec->OnClick = bind_event(this, &TFunctionWindow::CopyVecClick);
    SaveVec->OnClick = bind_event(this, &TFunctionWindow::SaveVecClick);
    Close1->OnClick = bind_event(this, &TFunctionWindow::Close1Click);
    ScrollBar->OnScroll = [this](TObject* s, TScrollCode, int&) { ScrollBarScroll(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnClick = bind_event(this, &TFunctionWindow::FormClick);
    OnMouseDown = bind_event(this, &TFunctionWindow::FormMouseDown);
    OnMouseMove = bind_event(this, &TFunctionWindow::FormMouseMove);
    OnMouseUp = bind_event(this, &TFunctionWindow::FormMouseUp);
    OnKeyPress = bind_event(this, &TFunctionWindow::FormKeyPress);
    OnKeyDown = bind_event(this, &TFunctionWindow::FormKeyDown);
    OnClose = bind_event(this, &TFunctionWindow::FormClose);
    OnActivate = bind_event(this, &TFunctionWindow::FormActivate);
}

bool TFunctionWindow::live() const {
    if (frozen) return false;
    return discrete ? GZfunc.get() == this : GSfunc.get() == this;
}

int TFunctionWindow::checked_form() const {
    if (Casc->Checked()) return 2;
    if (Para->Checked()) return 3;
    return 1;
}

long long TFunctionWindow::typed_digits() const {
    const std::string text = SigDig->Text();
    return std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN, INT_MAX);
}

int TFunctionWindow::read_digits(int limit) const {
    return static_cast<int>(std::clamp<long long>(typed_digits(), 1, limit));
}

int TFunctionWindow::correct_digits(int text_limit, int read_limit) {
    if (typed_digits() > text_limit) {
        byte_guard<std::uint8_t> quiet(creating, 1);
        SigDig->SetText(std::to_string(text_limit));
    }
    return read_digits(read_limit);
}

void TFunctionWindow::set_quietly(TRadioButton* r, bool checked) {
    byte_guard<std::uint8_t> quiet(creating, 1);
    r->SetChecked(checked);
}

void TFunctionWindow::set_quietly(TCheckBox* c, bool checked) {
    byte_guard<std::uint8_t> quiet(creating, 1);
    c->SetChecked(checked);
}

// ---- keys ---------------------------------------------------------------------------------------

void TFunctionWindow::FormKeyDown(TObject*, std::uint16_t& key, TShiftState) {
    if (key == 0x43) CopyClick(this);
}

void TFunctionWindow::bind_copy_keys() {
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(Components(i));
        if (c == nullptr || is_text_control(c)) continue;
        c->OnKeyDown = bind_event(this, &TFunctionWindow::FormKeyDown);
    }
}

void TFunctionWindow::FormKeyPress(TObject*, char32_t& key) {
    if (key == U'C') CopyClick(this);
}

// ---- rubber band --------------------------------------------------------------------------------

void TFunctionWindow::end_selection_record() { end_selection(selection); }

void TFunctionWindow::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    if (!Active()) return;
    press_selection(selection, X, Y);
    Repaint();
}

void TFunctionWindow::FormMouseMove(TObject*, TShiftState, int X, int Y) {
    if (!selection.dragging) return;
    drag_selection(selection, *this, TPoint{X, Y});
}

void TFunctionWindow::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) { selection.dragging = 0; }

void TFunctionWindow::FormClick(TObject*) {
    if (!selection.box_drawn) {
        cancel_selection();
        Repaint();
        if (CanFocus()) SetFocus();
    }
    selection.box_drawn = 0;
}

void TFunctionWindow::ScrollBarScroll(TObject*) {
    cancel_selection();
    Repaint();
}

// ---- the box's own buttons ----------------------------------------------------------------------

void TFunctionWindow::PrintVecClick(TObject*) { print_text_data(Data, "Vectors"); }
void TFunctionWindow::CopyVecClick(TObject*) { copy_edit_to_clipboard(Data); }
void TFunctionWindow::SaveVecClick(TObject*) {
    save_lines_to_file([this] { return vector_file_text(); }, Main != nullptr ? Main->SaveVec : nullptr);
}
std::string TFunctionWindow::vector_file_text() { return Data->Lines()->Text(); }
void TFunctionWindow::Close1Click(TObject*) { Vectors->Hide(); }

void TFunctionWindow::ExitClick(TObject*) { Close(); }

void TFunctionWindow::FormClose(TObject*, TCloseAction& action) {
    action = caHide;
    close_child_window(this);
}

void TFunctionWindow::FormActivate(TObject*) {
    const int h = std::max(1, main_tool_row().h - 1);
    SigDig->SetHeight(h);
    size_name_edits();
    cancel_selection();
}

void TFunctionWindow::show_steps() {
    cancel_selection();
    if (print->CanFocus()) print->SetFocus();
    ApplyHints(hints_enabled != 0);
    size_name_edits();
    layout_vectors_box();
    if (SigDig->Text() == "0") SigDig->SetText("4");
    ScrollBar->SetPosition(0);
}

void TFunctionWindow::size_name_edits() {
    const int h = std::max(1, main_tool_row().h - 1);
    for (TEdit* e : {NumVar, DenVar, ConVar}) e->SetHeight(h);
}

void TFunctionWindow::open_vectors_box(int form) {
    Vectors->Show();
    Vectors->BringToFront();
    size_name_edits();
    layout_vectors_box();
    ConVar->SetVisible(form != 1);
    ConVartxt->SetVisible(form != 1);
}

// ---- layout -------------------------------------------------------------------------------------

void TFunctionWindow::layout_tool_row(std::initializer_list<TButton*> after_vector, int right_margin,
                                      std::initializer_list<TControl*> before_stan) {
    const tool_row_metrics m = main_tool_row();
    const int H = std::max(1, m.h - 1), W = m.w, G = m.g;
    int left = G;
    for (TButton* b : {print, Copy, vector}) {
        b->SetBounds(left, 0, W, H);
        left += W + G;
    }
    for (TButton* b : after_vector) {
        if (!b->Visible()) continue;
        b->SetBounds(left, 0, W, H);
        left += W + G;
    }
    Save->SetBounds(left, 0, W + 4, H);
    if (Save->Visible()) left += Save->Width() + G;
    Exit->SetBounds(left, 0, W, H);
    // The row's width with the gaps it leaves: 4 after each control up to the digits, 2 before
    // the digits label and 6 before the Fit box, so that the box ends inside the window.
    int total = 2 + 6;
    for (TControl* c : std::initializer_list<TControl*>{Zoom, Label1, SigDig, Para, Casc, Stan}) total += c->Width();
    total += 4 * 3;
    for (TControl* c : before_stan) total += c->Width() + 4;
    int x = std::max(Exit->Left() + Exit->Width() + 3, ClientWidth() - total - right_margin);
    for (TControl* c : before_stan) {
        c->SetLeft(x);
        c->SetTop(0);
        x = c->Left() + c->Width() + 4;
    }
    for (TControl* c : std::initializer_list<TControl*>{Stan, Casc, Para, SigDig}) {
        c->SetBounds(x, 0, c->Width(), H);
        x = c->Left() + c->Width() + 4;
    }
    Label1->SetBounds(SigDig->Left() + SigDig->Width() + 2, 3, Label1->Width(), Label1->Height());
    Zoom->SetBounds(Label1->Left() + Label1->Width() + 6, 0, Zoom->Width(), H);
    // Narrower than where the row's right part meets "Exit", the row would run past the right
    // edge; lower than the graph windows' least height, the function's lines run into the
    // window's foot.
    SetMinClientSize(Exit->Left() + Exit->Width() + 3 + total + right_margin, least_response_client_height);
    ScrollBar->SetPosition(0);
    cancel_selection();
}

void TFunctionWindow::layout_vectors_box() {
    // From the bottom of the box: its buttons, then a band with the name edits, their labels,
    // "Copy Num / Den" and "Send to Custom" and the constant's name; the listing fills the rest.
    const int box_height = std::max(0, ClientHeight() - Vectors->Top() - 25);
    Vectors->SetHeight(box_height);
    const int bw = Vectors->Width();
    const int button_top = std::max(0, box_height - PrintVec->Height() - PrintVec->Height() / 4 - 4);
    for (TButton* b : {PrintVec, CopyVec, SaveVec, Close1}) b->SetTop(button_top);
    const int label_height = NumVartxt->Height();
    const int band = label_height + 2 + NumVar->Height() + 4 + NumDen->Height() + 4 + ConVar->Height() + 6;
    const int band_top = std::max(Data->Top() + 20, button_top - band);
    Data->SetBounds(5, Data->Top(), std::max(0, bw - 10), std::max(0, band_top - Data->Top() - 4));
    const int w = std::max(0, (bw - 2 * NumVar->Width()) / 3);
    const int edit_top = band_top + label_height + 2;
    NumVar->SetBounds(w, edit_top, NumVar->Width(), NumVar->Height());
    DenVar->SetBounds(2 * w + NumVar->Width(), edit_top, DenVar->Width(), DenVar->Height());
    auto centre_on = [](TControl* c, TControl* on, int top) {
        c->SetBounds(on->Left() + on->Width() / 2 - c->Width() / 2, top, c->Width(), c->Height());
    };
    centre_on(NumVartxt, NumVar, band_top);
    centre_on(DenVartxt, DenVar, band_top);
    centre_on(NumDen, NumVar, NumVar->Top() + NumVar->Height() + 4);
    centre_on(Cust, DenVar, DenVar->Top() + DenVar->Height() + 4);
    ConVar->SetBounds(NumVar->Left(), NumDen->Top() + NumDen->Height() + 4, ConVar->Width(), ConVar->Height());
    ConVartxt->SetBounds(ConVar->Left() + ConVar->Width() + 4, ConVar->Top() + 2, ConVartxt->Width(),
                         ConVartxt->Height());
}

void TFunctionWindow::follow_state() { follow_child_window_state(this, last_window_state); }

// ---- print and copy -----------------------------------------------------------------------------

void TFunctionWindow::print_display(const polyml& record) {
    if (graphics == nullptr || !graphics->PrintDialog1->Execute()) return;
    TPrinter* printer = Printer();
    graphics->printer = printer;
    // The document and the printer reference end however the drawing ends.
    on_scope_exit release([&] {
        if (printer->Printing()) printer->Abort();
        graphics->printer = nullptr;
        Repaint();
    });
    printer->SetOrientation(poLandscape);
    printer->SetTitle("Filter Function");
    printer->BeginDoc();
    Sleep(100);
    draw_transfer_function(record, this, ScrollBar, true, false);
    printer->EndDoc();
}

void TFunctionWindow::copy_display(const polyml& record) {
    if (selection.selected) {
        copy_to_clipboard(selection, *this, ScrollBar);
        Repaint();
        return;
    }
    cancel_selection();
    Canvas()->Brush()->SetColor(clWindow);
    Canvas()->Pen()->SetColor(clWindowText);
    Canvas()->Font()->SetColor(clWindowText);
    draw_transfer_function(record, this, ScrollBar, false, true);
}
