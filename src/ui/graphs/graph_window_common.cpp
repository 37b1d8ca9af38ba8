/*
 * Builds and serves the controls that graph windows have in common: tool-row buttons and boxes,
 * the hidden text box, the readout images and the C key. The make_ functions create each control
 * with the form as owner, so the form frees it. redraw_marker_readouts replays stored markers
 * through show_cursor_readout by changing the record for a moment and putting back its count and
 * bytes.
 */
#include "ui/graphs/graph_window_common.h"

#include <algorithm>

#include "design/graph_records.h"
#include "design/mode_flags.h"
#include "paint/chart_page.h"
#include "platform/handler_guard.h"
#include "ui/graphs/graph_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"

tool_row_metrics main_tool_row() {
    tool_row_metrics m;
    const int print_height = Main != nullptr && Main->print != nullptr ? Main->print->Height() : 17;
    const int print_width = Main != nullptr && Main->print != nullptr ? Main->print->Width() : 40;
    // A row_height of 0 falls back on the button, so without a main window the row is then 17 + 1
    // = 18 high and the button 40 wide.
    m.h = row_height > 0 ? row_height : print_height + 1;
    m.w = std::min(print_width, 40);
    return m;
}

TButton* make_button(TForm* form, TWinControl* parent, const char* name, const char* caption, const char* hint) {
    auto* b = new TButton(form);
    b->SetName(name);
    b->SetParent(parent != nullptr ? parent : form);
    b->SetCaption(caption);
    b->SetHint(hint);
    return b;
}

TCheckBox* make_check(TForm* form, const char* name, const char* caption, const char* hint, int width) {
    auto* c = new TCheckBox(form);
    c->SetName(name);
    c->SetParent(form);
    c->SetCaption(caption);
    c->SetHint(hint);
    c->SetBounds(0, 2, width, 17);
    return c;
}

TImage* make_image(TForm* form, const char* name) {
    auto* i = new TImage(form);
    i->SetName(name);
    i->SetParent(form);
    i->SetVisible(false);
    return i;
}

void pass_mouse_to_form(TImage* image, TForm* form) {
    // Adding the image's corner gives form coordinates: a press at (5, 3) on an image at (100, 50)
    // reaches the form as (105, 53). Image and form are held as plain pointers and must be alive
    // when an event arrives. The form's handler is looked up at that time, so it may be assigned
    // later.
    image->OnMouseDown = [image, form](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        if (form->OnMouseDown) form->OnMouseDown(form, b, s, image->Left() + x, image->Top() + y);
    };
    image->OnMouseUp = [image, form](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        if (form->OnMouseUp) form->OnMouseUp(form, b, s, image->Left() + x, image->Top() + y);
    };
    image->OnMouseMove = [image, form](TObject*, TShiftState s, int x, int y) {
        if (form->OnMouseMove) form->OnMouseMove(form, s, image->Left() + x, image->Top() + y);
    };
}

void layout_text_box(TGroupBox* box, TMemo* memo, TButton* print, TButton* copy, TButton* save, TButton* close,
                     int client_height) {
    box->SetHeight(std::max(0, client_height - box->Top() - 15));
    // With a client height of 500, a box top of 60, a memo top of 16 and buttons 22 high, the box
    // is 425 high, the memo 425 - 16 - 33 = 376, and the buttons start at 397, leaving 6 pixels
    // below them.
    memo->SetHeight(std::max(0, box->Height() - memo->Top() - (3 * print->Height()) / 2));
    const int top = memo->Top() + memo->Height() + print->Height() / 4;
    for (TButton* b : {print, copy, save, close}) b->SetTop(top);
}

void bind_copy_key(TForm* form, std::function<void()> copy) {
    auto key_down = [copy](TObject*, std::uint16_t& key, TShiftState) {
        if (key == 0x43) copy();
    };
    // Reaches only the components the form owns at this moment and replaces their key-down
    // handlers, so call it once the controls exist.
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(form->Components(i))) c->OnKeyDown = key_down;
    form->OnKeyPress = [copy](TObject*, char32_t& key) {
        if (key == U'C') copy();
    };
}

void follow_child_window_state(TForm* form, int& last_state) {
    if (form->FormStyle() != fsMDIChild || Main == nullptr) return;
    if (form->WindowState() == wsMaximized && form->Width() < Main->ClientWidth() - 10)
        form->SetWindowState(wsNormal);
    // Read after the change above, so a child put back to normal is recorded as normal.
    const int state = static_cast<int>(form->WindowState());
    if (state != last_state) {
        last_state = state;
        Main->RefreshControls();
    }
}

text_box_controls make_text_box(TForm* form, const char* memo_hint) {
    text_box_controls t{};
    t.box = new TGroupBox(form);
    t.box->SetName("DataBox");
    t.box->SetParent(form);
    t.box->SetBounds(8, 60, 560, 400);
    t.box->SetVisible(false);
    t.memo = new TMemo(form);
    t.memo->SetName("DataText");
    t.memo->SetParent(t.box);
    t.memo->SetBounds(8, 16, 544, 340);
    t.memo->SetHint(memo_hint);
    t.memo->SetReadOnly(true);
    t.memo->Font()->SetName("Courier New");
    t.memo->SetScrollBars(ssVertical);
    t.print = make_button(form, t.box, "PrintDat", "Print", "Print Text Data");
    t.copy = make_button(form, t.box, "CopyDat", "Copy", "Copy Text Data to Windows Clipboard");
    t.save = make_button(form, t.box, "SaveDat", "Save", "Save Text Data to File");
    t.close = make_button(form, t.box, "Close1", "Close", "Close Text Data Window");
    int x = 8;
    for (TButton* b : {t.print, t.copy, t.save, t.close}) {
        b->SetBounds(x, 360, 60, 22);
        x += 66;
    }
    return t;
}

void fill_text_box(TMemo* memo, const std::vector<std::string>& text) {
    TStrings* lines = memo->Lines();
    lines->BeginUpdate();
    lines->Clear();
    for (const std::string& l : text) lines->Add(l);
    lines->EndUpdate();
}

void redraw_marker_readouts(TCustomForm& window, TImage* note, TImage* line, data& d) {
    const bool chart = d.lsmith || d.lpolarchart;
    std::int32_t& count = chart ? d.smarkn : d.cmarkn;
    // Markers run from slot 1 up to the count, and the cap keeps the loop inside the arrays.
    const int n = std::min<int>(count, data::markers - 1);
    if (n <= 0) return;
    byte_guard good(d.lgoodnote, std::uint8_t{1});
    byte_guard marker(d.readout_button[1], std::uint8_t{1});
    const std::int32_t keep = count;
    on_scope_exit restore([&] { count = keep; });
    for (int i = 1; i <= n; ++i) {
        // The count names the slot the readout is stored under, so it is set to each marker in
        // turn; the guard above puts the full count back even if a call throws. The cursor stays
        // at the last marker.
        count = i;
        d.cursor = chart ? d.smarkpt[i] : d.cmarkpt[i];
        show_cursor_readout(window, note, line, d, chart_traces_of(d).view());
    }
    if (note != nullptr) note->Hide();
    if (line != nullptr) line->Hide();
}
