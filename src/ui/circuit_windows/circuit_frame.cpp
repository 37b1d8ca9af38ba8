// The circuit windows' shared frame: its builders, its event wiring and the commands that are the
// same in the lumped, distributed and active windows.
#include "ui/circuit_windows/circuit_frame.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "circuit/window_rules.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/options_file.h"
#include "circuit/open_load.h"
#include "export/touchstone_writer.h"
#include "graph/circuit_response.h"
#include "numeric/constants.h"
#include "numeric/number_text.h"
#include "numeric/notice.h"
#include "paint/rubber_band.h"
#include "platform/printer.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/circuit_windows/window_layout.h"
#include "ui/control_helpers.h"
#include "ui/graphs/circuit_graphs.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/text_printing.h"
#include "ui/graphs/time_window.h"
#include "ui/host_export/host_export_link.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"
#include "ui/permanent_forms.h"
#include "ui/vanter/panel_targets.h"

using namespace circuit_window_layout;

namespace {

// Drives a circuit window from construction to closing: builders create the controls,
// wire_frame_events then ties them to handlers, and the handlers leave circuit-specific work to
// calls such as netlist_lines, response_source and copy_circuit. The builders must run before the
// wiring, which dereferences most of the controls they create. Painting is turned away while flags
// such as drawbusy or layout_updating are set, so commands ask for a repaint once they are done.
// Selection carries the rubber band from the mouse handlers to the copy command. Panel visibility
// decides through ApplyPanelRule whether the export controls show, and response windows are
// opened, rerun, marked stale and released through one enum.
constexpr std::uint16_t copy_key = 67;  // C
constexpr std::uint16_t enter_key = 13;

// The caret position after a text: its length in characters.
int character_count(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. "a" followed by
    // an ohm sign, for instance, is three bytes (61 CE A9) but gives 2.
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

// The two annotation lines (already cut to the field) into a response window's current and
// base records.
void store_graph_annotation(data& current, data& base, const char* line1, const char* line2) {
    // The whole field is copied, not just the text up to its terminator, so line1 must point to at
    // least sizeof note1 readable bytes and line2 to sizeof note2. ShowResponse passes buffers of
    // exactly those sizes.
    for (data* d : {&current, &base}) std::memcpy(d->note1, line1, sizeof d->note1);
    for (data* d : {&current, &base}) std::memcpy(d->note2, line2, sizeof d->note2);
}

}  // namespace

// Creates no controls; the builders fill those pointers later. The points are kept so that each
// guarded handler can hand its own entry to failure_point.
TCirFrame::TCirFrame(TComponent* owner, const failure_points& points) : TForm(owner), points_(points) {
    SetMinClientSize(least_schematic_client_width, least_schematic_client_height);
}

// Can raise the least height but not lower it below the standard one: a smaller argument is
// replaced by least_schematic_client_height. The least width stays the same.
void TCirFrame::keep_least_client_height(int height) {
    SetMinClientSize(least_schematic_client_width, std::max(height, least_schematic_client_height));
}

TCirFrame::~TCirFrame() = default;

// ---- builders --------------------------------------------------------------------------------

namespace {

struct tool_row {
    // A pointer to member rather than to a button, so one constant table serves every window
    // instance: this->*slot reaches that window's own field.
    TButton* TCirFrame::*slot;
    const char* name;
    const char* caption;
    const char* hint;
};

}  // namespace

// In the order of TCirFrame::tool.
static constexpr tool_row tool_rows[] = {
    {&TCirFrame::Print, "Print", "Print", "Print Schematic"},
    {&TCirFrame::NetList, "NetList", "NetList", "Display Spice Net List"},
    {&TCirFrame::Freeze, "Freeze", "Freeze", "Freeze the Schematic into a New Window"},
    {&TCirFrame::Frequency, "Frequency", "Freq", "Frequency Response of this Schematic"},
    {&TCirFrame::Sparam, "Sparam", "S parm", "S Parameters of this Schematic"},
    {&TCirFrame::Copy, "Copy", "Copy", "Copy Schematic to Windows Clipboard"},
    {&TCirFrame::MCarlo, "MCarlo", "MCarlo", "Monte Carlo Analysis"},
    {&TCirFrame::ResDef1, "ResDef1", "Restore", "Restore to Original Schematic"},
    {&TCirFrame::Time, "Time", "Time", "Time Response of this Schematic"},
    {&TCirFrame::Impedance, "Impedance", "Z in", "Input Impedance of this Schematic"},
    {&TCirFrame::Annote, "Annote", "Annote", "Annotate the Schematic"},
    {&TCirFrame::Sensitive, "Sensitive", "Sens.", "Sensitivity Analysis"},
    {&TCirFrame::Sfil, "Sfil", "F(S)", "Transfer Function of this Schematic"},
    {&TCirFrame::Zout, "Zout", "Z out", "Output Impedance of this Schematic"},
    {&TCirFrame::Reflect, "Reflect", "Ref in", "Input Reflection of this Schematic"},
    {&TCirFrame::Roout, "Roout", "Ref out", "Output Reflection of this Schematic"},
    {&TCirFrame::Exit, "Exit", "Exit", "Exit and Close"},
    {&TCirFrame::Tavikdirect, "Tavikdirect", "Tavik >", "Export to Tavik"},
};

// The enum value is used directly as the row number, so tool_rows and TCirFrame::tool must keep
// the same order. A row out of place would put a button with the wrong name and caption into the
// field. Fields of tools not listed are left as they were.
void TCirFrame::build_tools(std::initializer_list<tool> tools) {
    for (tool t : tools) {
        const tool_row& r = tool_rows[static_cast<int>(t)];
        this->*r.slot = make_button(this, nullptr, r.name, r.caption, r.hint);
    }
}

// For windows whose buttons need other wording: only the slot comes from the table, while name,
// caption and hint come from the spec.
void TCirFrame::build_buttons(std::initializer_list<button_spec> buttons) {
    for (const button_spec& b : buttons)
        this->*tool_rows[static_cast<int>(b.which)].slot = make_button(this, nullptr, b.name, b.caption, b.hint);
}

// The label gets only its top here, because place_digits_row sets the horizontal position of both
// controls from the client width.
void TCirFrame::build_digits(const char* label_name, const char* hint, int left, int top, int width, int label_top) {
    SigDig = new TEdit(this);
    SigDig->SetName("SigDig");
    SigDig->SetParent(this);
    SigDig->SetHint(hint);
    // The height of 17 is provisional: FormShow and FormActivate replace it with standard_height()
    // - 1.
    SigDig->SetBounds(left, top, width, 17);
    SigDigtxt = make_label(this, nullptr, label_name, "Digs");
    SigDigtxt->SetTop(label_top);
}

// The box starts hidden and AnnotateClick toggles it. Its controls are positioned by
// lay_out_annotation_box, which needs all five to exist, so that call comes last.
void TCirFrame::build_annotation_box(int left, int top, int width) {
    AnnoteBox = new TGroupBox(this);
    AnnoteBox->SetName("AnnoteBox");
    AnnoteBox->SetParent(this);
    AnnoteBox->SetCaption("Annotate");
    AnnoteBox->SetBounds(left, top, width, 104);
    AnnoteBox->SetVisible(false);
    auto make_line = [this](const char* name, const char* hint) {
        // The form owns the edit although the box is its parent. Loops over the form's components,
        // as in ApplyHints and wire_frame_events, therefore reach it inside the box.
        auto* e = new TEdit(this);
        e->SetName(name);
        e->SetParent(AnnoteBox);
        e->SetHint(hint);
        return e;
    };
    Annote1 = make_line("Annote1", "Enter Line 1 Text to Annotate");
    Annote2 = make_line("Annote2", "Enter Line 2 Text to Annotate");
    OKannote = make_button(this, AnnoteBox, "OKannote", "OK", "Close and Save Annotations");
    ClearAnnote = make_button(this, AnnoteBox, "ClearAnnote", "Clear", "Clear Annotation Entries");
    CancelAnnotate = make_button(this, AnnoteBox, "CancelAnnotate", "Cancel", "Close and Ignore");
    lay_out_annotation_box(AnnoteBox, Annote1, Annote2, OKannote, ClearAnnote, CancelAnnotate);
}

// With own_names false, the memo and its buttons keep whatever names make_text_box gave them; the
// box itself is named NetBox either way.
void TCirFrame::build_net_box(bool own_names) {
    const text_box_controls net = make_text_box(this, "Spice Netlist");
    NetBox = net.box;
    NetBox->SetName("NetBox");
    NetBox->SetCaption("SPICE Netlist");
    DataNet = net.memo;
    PrintNet = net.print;
    CopyNet = net.copy;
    SaveNet = net.save;
    CloseNet = net.close;
    NetBox->SetVisible(false);
    // One SPICE card a line, as it is saved: a card wrapped onto a second row reads as two.
    // The long element and model lines scroll sideways instead.
    DataNet->SetWordWrap(false);
    DataNet->SetScrollBars(ssBoth);
    if (own_names) {
        // The names the design panel's view finds them by.
        DataNet->SetName("DataNet");
        PrintNet->SetName("PrintNet");
        CopyNet->SetName("CopyNet");
        SaveNet->SetName("SaveNet");
        CloseNet->SetName("CloseNet");
    }
    PrintNet->SetHint("Print Net List");
    CopyNet->SetHint("Copy Net List to Windows Clipboard");
    SaveNet->SetHint("Save Net List to a Text File");
    CloseNet->SetHint("Close Net List Window");
}

// Stays hidden until show_host_information places and shows it. The label starts at 8 and is 244
// wide, so it ends at 252 and leaves the same margin of 8 inside the box's 260.
void TCirFrame::build_host_box() {
    TavikBox = new TGroupBox(this);
    TavikBox->SetName("TavikBox");
    TavikBox->SetParent(this);
    TavikBox->SetCaption("Tavik Information");
    TavikBox->SetBounds(0, 0, 260, 52);
    TavikBox->SetVisible(false);
    TavikBoxText = make_label(this, TavikBox, "TavikBoxText", "No Tavik host is known to this program.");
    TavikBoxText->SetBounds(8, 22, 244, 16);
}

// Position and width are only a start: finish_resize moves the bar to the bottom edge and
// stretches it over the client width.
void TCirFrame::build_scroll_bar(int top, int width) {
    ScrollBar = new TScrollBar(this);
    ScrollBar->SetName("ScrollBar");
    ScrollBar->SetParent(this);
    ScrollBar->SetBounds(0, top, width, 16);
}

// Call this once the builders have run, since the controls named here are dereferenced without a
// test. Only the response buttons may be absent.
void TCirFrame::wire_frame_events(bool key_press_copies) {
    NetList->OnClick = bind_event(this, &TCirFrame::NetListClick);
    PrintNet->OnClick = bind_event(this, &TCirFrame::PrintNetClick);
    CopyNet->OnClick = bind_event(this, &TCirFrame::CopyNetClick);
    SaveNet->OnClick = bind_event(this, &TCirFrame::SaveNetClick);
    CloseNet->OnClick = bind_event(this, &TCirFrame::CloseNetClick);
    Annote->OnClick = bind_event(this, &TCirFrame::AnnotateClick);
    OKannote->OnClick = bind_event(this, &TCirFrame::OKannoteClick);
    ClearAnnote->OnClick = bind_event(this, &TCirFrame::ClearAnnoteClick);
    CancelAnnotate->OnClick = bind_event(this, &TCirFrame::CancelAnnotateClick);
    Print->OnClick = bind_event(this, &TCirFrame::printClick);
    Copy->OnClick = bind_event(this, &TCirFrame::CopyClick);
    Freeze->OnClick = bind_event(this, &TCirFrame::SaveClick);
    ExportFil->OnChange = bind_event(this, &TCirFrame::ExportFilChange);
    Tavikdirect->OnClick = bind_event(this, &TCirFrame::TavikdirectClick);
    Zoom->OnClick = bind_event(this, &TCirFrame::ZoomClick);
    SigDig->OnChange = bind_event(this, &TCirFrame::SigDigChange);
    ResDef1->OnClick = bind_event(this, &TCirFrame::ResDef1Click);
    Exit->OnClick = bind_event(this, &TCirFrame::ExitClick);
    ScrollBar->OnChange = bind_event(this, &TCirFrame::ScrollBarChange);
    for (TButton* b : response_buttons())
        if (b != nullptr) b->OnClick = bind_event(this, &TCirFrame::ResponseClick);
    OnCreate = bind_event(this, &TCirFrame::FormCreate);
    OnShow = bind_event(this, &TCirFrame::FormShow);
    OnPaint = bind_event(this, &TCirFrame::FormPaint);
    OnResize = bind_event(this, &TCirFrame::FormResize);
    OnClose = bind_event(this, &TCirFrame::FormClose);
    OnActivate = bind_event(this, &TCirFrame::FormActivate);
    OnMouseDown = bind_event(this, &TCirFrame::FormMouseDown);
    OnMouseMove = bind_event(this, &TCirFrame::FormMouseMove);
    OnMouseUp = bind_event(this, &TCirFrame::FormMouseUp);
    // The C key on the form and every control that takes no text; Enter in an annotation line.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Components(i)); c != nullptr && dynamic_cast<TCustomEdit*>(c) == nullptr)
            c->OnKeyDown = bind_event(this, &TCirFrame::ControlKeyDown);
    // The form is not among its own components, so the loop above does not reach it.
    OnKeyDown = bind_event(this, &TCirFrame::ControlKeyDown);
    if (key_press_copies) OnKeyPress = bind_event(this, &TCirFrame::FormKeyPress);
    // The loop skipped the edits, so that typing a C in them does not copy the schematic. The two
    // annotation lines get a handler of their own, which looks for Enter.
    Annote1->OnKeyDown = bind_event(this, &TCirFrame::AnnoteKeyDown);
    Annote2->OnKeyDown = bind_event(this, &TCirFrame::AnnoteKeyDown);
}

// ---- layout helpers --------------------------------------------------------------------------

void TCirFrame::lay_out_button_grid(TButton* const (&grid)[3][5], int& w, int& h) {
    // w and h are references, so the size settled here also reaches the caller, which can place
    // further controls with it.
    circuit_windows::grid_button_size(w, h);
    // The lower rows' buttons go in front, in grid order. Every paint lays the grid out again,
    // and where they already stand last in that order, bringing each to the front in turn would
    // only shuffle them back to where they are (each move restacks all of the form's widgets):
    // the last one is brought to the front alone, which leaves the order as it is and the
    // widgets stacked in it.
    std::vector<TControl*> front;
    // Row 0 is left out: its buttons are positioned below but never restacked.
    for (int row = 1; row < 3; ++row)
        for (TButton* b : grid[row])
            if (b != nullptr) front.push_back(b);
    bool in_front = !front.empty();
    if (in_front) {
        const TWinControl* parent = front.back()->Parent();
        // The lower buttons count as already in front when they are the parent's last controls in
        // this same order. With 20 controls and 8 such buttons, controls 12 to 19 must match
        // front[0] to front[7]. With no parent the count is 0 and first is negative, so every one
        // of them is brought forward.
        const int count = parent != nullptr ? parent->ControlCount() : 0;
        const int first = count - static_cast<int>(front.size());
        in_front = first >= 0;
        for (std::size_t i = 0; in_front && i < front.size(); ++i)
            in_front = parent->Controls(first + static_cast<int>(i)) == front[i];
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            TButton* b = grid[row][col];
            // A null entry is a gap in the grid; the other buttons keep their columns and rows.
            if (b == nullptr) continue;
            const lumped_window_rules::grid_point p = lumped_window_rules::button_grid_point(col, row, w, h);
            b->SetBounds(p.x, p.y, w, h);
            b->Font()->SetSize(7);
            if (row > 0 && (!in_front || b == front.back())) b->BringToFront();
        }
}

// Numbers the buttons from 0 in the order given. Unlike the grid, the list may hold no null entry.
void TCirFrame::set_tab_order(std::initializer_list<TButton*> buttons) {
    int order = 0;
    for (TButton* b : buttons) b->SetTabOrder(order++);
}

// Lets another button stand in the S-parameter button's place, taking its position and tab order,
// so Sparam must have been laid out first. When show is false the button is only hidden and its
// bounds stay untouched.
void TCirFrame::place_at_sparam(TButton* button, bool show, int w, int h) {
    if (show) {
        button->SetBounds(Sparam->Left(), Sparam->Top(), w, h);
        button->SetTabOrder(Sparam->TabOrder());
        button->Font()->SetSize(7);
    }
    button->SetVisible(show);
}

// Print and Annote must already have their final bounds, as everything here hangs off them. The
// list spans two buttons and the gap of 2 between them: w = 40 gives 82. The host button then goes
// below the list and follows it in tab order, so the list is placed first.
void TCirFrame::place_export_controls(int w) {
    ExportFil->SetBounds(Print->Left(), bottom_of(Annote) + 2, 2 * w + 2, standard_height());
    Tavikdirect->SetBounds(Print->Left(), bottom_of(ExportFil) + 2, w, Print->Height() + 1);
    Tavikdirect->Font()->SetSize(7);
    Tavikdirect->SetTabOrder(ExportFil->TabOrder() + 1);
}

void TCirFrame::place_digits_row(int lead, int zoom_gap, int margin) {
    const int cw = ClientWidth();
    // The row is aligned to the right edge but never starts closer than lead to the Restore
    // button. With a client width of 600, widths of 60, 25 and 30, a zoom_gap of 8 and a margin of
    // 5, it starts at 600 - 130 = 470. If Restore ends at 480 and lead is 4, it starts at 484
    // instead and runs into the right margin.
    SigDig->SetLeft(std::max(right_of(ResDef1) + lead,
                             cw - (Zoom->Width() + SigDigtxt->Width() + SigDig->Width() + 2 + zoom_gap + margin)));
    SigDigtxt->SetLeft(right_of(SigDig) + 2);
    Zoom->SetLeft(right_of(SigDigtxt) + zoom_gap);
}

// Dispr is placed first because Dispq is set flush against its left side.
void TCirFrame::place_display_choice() {
    Dispr->SetLeft(ClientWidth() - Dispr->Width() - 3);
    Dispq->SetLeft(Dispr->Left() - Dispq->Width());
}

void TCirFrame::finish_resize() {
    // Uses the bar's own height, so only its position and width follow the client area.
    ScrollBar->SetBounds(0, ClientHeight() - ScrollBar->Height(), ClientWidth(), ScrollBar->Height());
    follow_child_window_state(this, LastWindowState);
}

// CopyClick calls this before copy_circuit, so a whole-circuit copy starts from the system's
// window colours and not from whatever the last drawing left on the canvas.
void TCirFrame::set_canvas_colours() {
    Canvas()->Brush()->SetColor(clWindow);
    Canvas()->Pen()->SetColor(clWindowText);
    Canvas()->Font()->SetColor(clWindowText);
}

// NetListClick normally closes an open panel. Raising refill_netlists first makes it fill the
// panel again instead, and NetListClick clears the flag itself on the way out.
void TCirFrame::refill_open_netlist() {
    if (!NetBox->Visible()) return;
    refill_netlists = 1;
    NetListClick(nullptr);
}

TColor TCirFrame::box_colour() const { return static_cast<TColor>(design_objects().active_palette.forecolor); }

// ---- show, close, paint ----------------------------------------------------------------------

void TCirFrame::FormShow(TObject*) {
    // A show event that arrives while the window is still being created is ignored, along with all
    // the set-up below.
    if (Creating) return;
    SigDig->SetHeight(standard_height() - 1);
    end_selection(Selection);
    if (Zoom->CanFocus()) Zoom->SetFocus();
    ScrollBar->SetPosition(0);
    lay_out_net_box();
    on_show();
    ApplyHints(hints_enabled != 0);
    // Runs after on_show, so a count of 0 set there is also replaced by 4 digits.
    if (SigDig->Text() == "0") SigDig->SetText("4");
    on_shown();
    // Comes last, so that an open netlist is rebuilt from the state which on_show, the digits and
    // on_shown have settled.
    refill_open_netlist();
}

void TCirFrame::FormActivate(TObject*) {
    SigDig->SetHeight(standard_height() - 1);
    end_selection(Selection);
    on_activate();
}

// The close action is left as it came; close_child_window does the closing, after the export page,
// the response windows and the derived window's own on_close have been dealt with.
void TCirFrame::FormClose(TObject*, TCloseAction&) {
    circuit_windows::release_export_page(OrvexPage);
    // The response windows show this window's circuit: they go with it.
    ReleaseResponses();
    on_close();
    close_child_window(this);
}

// A held paint is dropped, not queued. Code that raises one of these flags must therefore ask for
// a repaint after lowering it, as SaveClick does.
bool TCirFrame::paint_held() const { return drawbusy || layout_updating || painting_suspended || Creating; }

void TCirFrame::FormPaint(TObject*) {
    if (paint_held()) return;
    // Where paint_marks_busy() says so, drawbusy is raised for the length of this paint, and a
    // second paint arriving meanwhile is turned away by paint_held(). The optional leaves the flag
    // alone in the other case.
    std::optional<byte_guard<std::uint8_t>> busy;
    if (paint_marks_busy()) busy.emplace(drawbusy, std::uint8_t{1});
    guarded_handler(failure_point(points_.paint), [&] { paint_window(); });
}

void TCirFrame::ExitClick(TObject*) { Close(); }

// A box marked at one scroll position is not carried over to another: the selection ends before
// the drawing moves.
void TCirFrame::ScrollBarChange(TObject*) {
    end_selection(Selection);
    Repaint();
}

// Goes through the components the form owns, so controls inside the boxes are included; components
// that are not controls have no hint and are skipped.
void TCirFrame::ApplyHints(bool on) {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TControl*>(Components(i))) c->SetShowHint(on);
}

// Call this after every change to a panel's visibility. While the annotation, netlist or
// sensitivity panel is open, the export list and the host button are hidden; they return only when
// all are closed and their own conditions hold. SensBox may be null, which counts as closed.
void TCirFrame::ApplyPanelRule() {
    const bool no_panel = !AnnoteBox->Visible() && !NetBox->Visible() && (SensBox == nullptr || !SensBox->Visible());
    ExportFil->SetVisible(no_panel && export_list_free());
    Tavikdirect->SetVisible(Main != nullptr && Main->host_link_mode && no_panel && host_button_offered());
}

// ---- the rubber band -------------------------------------------------------------------------

// A drag counts where the window is active, or where it draws into the design panel's view,
// which is where the user drags then.
bool TCirFrame::drag_surface_active_default() const {
    return Active() || calvera::ui::panel_paint_box(this) != nullptr;
}

void TCirFrame::drag_to(TPoint point) { drag_selection(Selection, *this, point, drag_surface_active()); }

void TCirFrame::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    // printClick keeps Printing raised while its dialog is open and while it prints, which stops
    // all three mouse handlers from touching the selection.
    if (Printing) return;
    guarded_handler(failure_point(points_.mouse_down), [&] {
        // Happens for any mouse button, before the test for the left one, so a right click also
        // makes this window's circuit the selected one.
        select_shown_circuit();
        SetCursor(crDefault);
        if (button != mbLeft) return;
        press_selection(Selection, x, y);
        Repaint();
        // Must follow Repaint: the surface has just been drawn afresh, so the next drag step has
        // to start with no box counted as drawn.
        Selection.box_drawn = 0;
    });
}

void TCirFrame::FormMouseMove(TObject*, TShiftState, int x, int y) {
    if (Printing) return;
    guarded_handler(failure_point(points_.mouse_move), [&] { drag_to(TPoint{x, y}); });
}

// Ends only the dragging. The selection itself remains, so that CopyClick can still copy the
// marked area.
void TCirFrame::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (Printing || !drag_surface_active()) return;
    Selection.dragging = 0;
}

// ---- the netlist panel -----------------------------------------------------------------------

void TCirFrame::NetListClick(TObject*) {
    guarded_handler(failure_point(points_.netlist), [&] {
        // Lowers the flag on every way out, a failure included. If it stayed raised, the user's
        // next click on an open panel would refill it instead of closing it.
        on_scope_exit clear_refill([] { refill_netlists = 0; });
        AnnoteBox->SetVisible(false);
        if (SensBox != nullptr) SensBox->SetVisible(false);
        // An open panel with no refill asked for is closed; an open one with the flag raised, or a
        // closed one, is filled and brought to the front. Reopening therefore always builds new
        // text.
        if (NetBox->Visible() && !refill_netlists) {
            NetBox->SetVisible(false);
        } else {
            // Takes in limits still unread on the main window before the lines are built, so that
            // any line depending on them does not use older values.
            if (Main != nullptr) take_unread_graph_limits(*Main);
            fill_text_box(DataNet, netlist_lines());
            NetBox->SetVisible(true);
            NetBox->BringToFront();
        }
        ApplyPanelRule();
        Repaint();
    });
}

void TCirFrame::PrintNetClick(TObject*) { print_text_data(DataNet, "Nest List"); }

void TCirFrame::CopyNetClick(TObject*) {
    guarded_handler(failure_point(points_.copy_net), [&] { copy_edit_to_clipboard(DataNet); });
}

// The save dialog belongs to the main window, so without one the command does nothing.
void TCirFrame::SaveNetClick(TObject*) {
    if (Main != nullptr) save_memo_to_file(DataNet, Main->SaveCir);
}

void TCirFrame::CloseNetClick(TObject*) {
    NetBox->SetVisible(false);
    ApplyPanelRule();
    Repaint();
}

// ---- the annotation box ----------------------------------------------------------------------

void TCirFrame::AnnotateClick(TObject*) {
    AnnoteBox->SetColor(box_colour());
    AnnoteBox->SetVisible(!AnnoteBox->Visible());
    // The netlist closes in both directions of the toggle, also when this click hides the
    // annotation box.
    NetBox->SetVisible(false);
    if (AnnoteBox->Visible()) {
        AnnoteBox->BringToFront();
        // The edits are filled from the stored lines at each opening, so text left behind by a
        // Cancel does not come back.
        const auto [line1, line2] = annotation_lines();
        if (sizes_annotation_lines()) {
            Annote1->SetHeight(standard_height());
            Annote2->SetHeight(standard_height());
        }
        Annote1->SetText(line1);
        Annote2->SetText(line2);
        // Focus is set only when the main window and the edit can take it, since focusing a
        // control that cannot raises an error. In vanter_mode it is not moved at all.
        if (!vanter_mode && Main != nullptr && Main->Visible() && Annote1->Visible() && Annote1->Enabled() &&
            Annote1->CanFocus()) {
            Annote1->SetFocus();
            // Puts the caret behind the last character. The position is in characters, so the byte
            // length would overshoot once the text holds a multi-byte one.
            Annote1->SetSelStart(character_count(Annote1->Text()));
        }
    }
    ApplyPanelRule();
    Repaint();
}

// Reached from the button and, through AnnoteKeyDown, by Enter in either line. The text is stored
// before the box goes away.
void TCirFrame::OKannoteClick(TObject*) {
    store_annotation();
    AnnoteBox->SetVisible(false);
    ApplyPanelRule();
    Repaint();
}

// Empties the edits only; the stored annotation changes when OK is pressed, and Cancel still keeps
// the old one.
void TCirFrame::ClearAnnoteClick(TObject*) {
    Annote1->SetText("");
    Annote2->SetText("");
}

void TCirFrame::CancelAnnotateClick(TObject*) {
    AnnoteBox->SetVisible(false);
    ApplyPanelRule();
    Repaint();
}

// Both arguments must be buffers of the full note size, as store_graph_annotation copies whole
// fields. Windows that are not open are skipped, and SparamGraph and TFWindow are not touched.
void TCirFrame::annotate_responses(const char* line1, const char* line2) {
    for (TFreqGraf* g : {FreqGraph.get(), RefInGraph.get(), RefOutGraph.get()})
        if (g != nullptr) store_graph_annotation(g->current(), g->base(), line1, line2), g->Repaint();
    if (TTimeGraf* t = TimeGraph.get()) {
        store_graph_annotation(t->current(), t->base(), line1, line2);
        t->Repaint();
    }
    for (TFreqGraf* g : {ZinGraph.get(), ZoutGraph.get()})
        if (g != nullptr) store_graph_annotation(g->current(), g->base(), line1, line2), g->Repaint();
}

// ---- print and copy --------------------------------------------------------------------------

void TCirFrame::printClick(TObject*) {
    // The mouse stays off and the dialog goes on every way out; the painters end or abort their
    // document and point the drawing back at the screen themselves.
    byte_guard printing(Printing, std::uint8_t{1});
    // The dialog is given no owner, so the unique_ptr alone deletes it.
    std::unique_ptr<TPrintDialog> dialog = std::make_unique<TPrintDialog>(nullptr);
    select_shown_circuit();
    // A cancelled dialog prints nothing and asks for no repaint.
    if (dialog->Execute()) {
        print_circuit(*Printer());
        repaint_after_command();
    }
}

bool TCirFrame::copy_held() const { return layout_updating != 0; }

void TCirFrame::CopyClick(TObject*) {
    if (copy_held()) return;
    guarded_handler(failure_point(points_.copy), [&] {
        select_shown_circuit();
        // A marked area is copied from this window, with the scroll bar passed along for its
        // position. Without a selection, or where the window does not copy selections, the whole
        // circuit goes to the clipboard through copy_circuit.
        if (copies_selection() && Selection.selected) {
            copy_to_clipboard(Selection, *this, ScrollBar);
        } else {
            set_canvas_colours();
            copy_circuit();
        }
        repaint_after_command();
    });
}

void TCirFrame::ControlKeyDown(TObject*, std::uint16_t& key, TShiftState) {
    // Key-down delivers the key, not the letter, and the shift state is ignored: c, Shift+C and
    // Ctrl+C all copy.
    if (key == copy_key) CopyClick(nullptr);
}

// Here the typed character counts, so only a capital C copies, and not while an edit has the
// focus, where it is text.
void TCirFrame::FormKeyPress(TObject*, char32_t& key) {
    if (key == U'C' && dynamic_cast<TCustomEdit*>(ActiveControl()) == nullptr) CopyClick(nullptr);
}

void TCirFrame::AnnoteKeyDown(TObject*, std::uint16_t& key, TShiftState) {
    if (key == enter_key) OKannoteClick(nullptr);
}

// ---- Freeze ----------------------------------------------------------------------------------

void TCirFrame::hold_for_freeze(freeze_holds& holds) { holds.first.emplace(drawbusy, std::uint8_t{1}); }

void TCirFrame::SaveClick(TObject*) {
    if (Main == nullptr) return;
    guarded_handler(failure_point(points_.freeze), [&] {
        // The holds keep paints away while the copy is half filled. They are released by hand at
        // two points below, and by their destructors if something fails in between.
        freeze_holds holds;
        hold_for_freeze(holds);
        TCirFrame* f = frozen_slot();
        if (f == nullptr) {
            // Released before the notice, because paints arriving while it is on screen would
            // otherwise be dropped.
            holds.second.reset();
            holds.first.reset();
            show_notice("ERROR!", frozen_limit_notice());
            return;
        }
        f->WindowNumber = WindowNumber;
        copy_into_frozen(*f);
        f->Selection = Selection;
        f->SetCaption(Caption() + " --FROZEN");
        // A frozen copy is not offered for freezing again.
        f->Freeze->SetVisible(false);
        f->PagePlacement = PagePlacement;
        Main->PositionChildWindow(f, true);
        // The size is set after the placement, so the copy ends up as large as this window
        // whatever PositionChildWindow chose.
        f->SetWidth(Width());
        f->SetHeight(Height());
        frozen_placed(*f);
        // Painting has to be free again before the copy is shown, or its first paint would be
        // turned away by paint_held().
        holds.second.reset();
        holds.first.reset();
        before_frozen_shown(*f);
        show_result_window(f, false);
        f->Frozen = 1;
        Repaint();
        // The copy opens response windows of its own.
        f->FreqGraph = f->RefInGraph = f->RefOutGraph = f->ZinGraph = f->ZoutGraph = f->SparamGraph = TRef<TFreqGraf>();
        // With its references empty, the copy's own FormClose finds none of this window's graphs
        // to release.
        f->TimeGraph = TRef<TTimeGraf>();
        f->TFWindow = TRef<TForm>();
    });
}

// ---- the Export list -------------------------------------------------------------------------

void TCirFrame::show_host_information() {
    // The box is placed by the host button when that is visible, otherwise by the export list.
    circuit_windows::show_information_box(TavikBox, Tavikdirect->Visible() ? static_cast<TControl*>(Tavikdirect)
                                                                          : ExportFil);
}

void TCirFrame::ExportFilChange(TObject*) {
    guarded_handler(failure_point(points_.export_list), [&] {
        select_shown_circuit();
        // Entry 0 is the resting position and -1 means no choice; neither exports anything. Should
        // the resets to 0 below raise this event again, it ends here.
        if (ExportFil->ItemIndex() < 1) return;
        // Works with a code looked up from the items, so the tests below do not depend on an
        // entry's position. A hidden list is passed as -1, that is, as no choice.
        const int code = lumped_window_rules::export_target_code(circuit_windows::combo_items(ExportFil),
                                                                 ExportFil->Visible() ? ExportFil->ItemIndex() : -1);
        TavikBox->SetVisible(false);
        // These three are the Touchstone files: 6 is Z, 7 is Y and 8 is S. The list goes back to
        // rest before the export, so the same entry can be chosen again afterwards.
        if (code == 6 || code == 7 || code == 8) {
            ExportFil->SetItemIndex(0);
            export_touchstone(code);
            return;
        }
        // Only 2, 10 and 12 go on to the host; any other code just puts the list back to rest.
        if (code != 2 && code != 10 && code != 12) {
            ExportFil->SetItemIndex(0);
            return;
        }
        if (!calvera::ui::host_export_available()) {
            show_host_information();
            return;
        }
        // The list returns to rest only if the export reports success; otherwise the chosen entry
        // stays displayed.
        if (export_to_host(code)) ExportFil->SetItemIndex(0);
    });
}

// Samples the two-port over the graphs' frequency range, turns the samples into text of the wanted
// kind and only then asks for a file name. Each obstacle on the way ends in a notice and a return,
// so no partial file is written.
void TCirFrame::export_touchstone(int code) {
    using namespace calvera::touchstone;
    const parameter kind = code == 6 ? parameter::z : code == 7 ? parameter::y : parameter::s;
    const std::string item = std::string("Touchstone ") + parameter_letter(kind);
    if (!offers_two_port()) {
        show_notice("NOTICE!", item + " Is Not Written for an Active Circuit",
                    "Its Analysis Gives the Input Impedance and the Transfer Only: the Output Port Is Not Analysed");
        return;
    }
    circuit_response_source source;
    // With no response source there is nothing to sample, and the export ends without a notice of
    // its own here.
    if (!response_source(source)) return;
    const long double r = two_port_reference(source.options);
    // The frequencies are the graphs': the page's range, read from its edits as the response
    // commands read them when none has been yet.
    if (Main != nullptr) take_unread_graph_limits(*Main);
    response_grid grid = circuit_window_range(source.shown).grid;
    // A logarithmic range from 0 has no first point: the design's own range instead.
    if (grid.logarithmic && !(grid.minf > 0)) grid = design_band_grid(source.shown, grid, freq_decades);
    std::vector<two_port_sample> samples;
    bool source_table = false, load_table = false;
    // Both ends are included: a grid of 100 intervals gives up to 101 samples.
    for (int j = 0; j <= grid_intervals(grid); ++j) {
        const long double w = grid_frequency(grid, j);
        if (!(w > 0)) continue;  // the format's frequencies are above 0
        two_port_sample p;
        // The grid runs in radians per second and the file in hertz: w = 6283.19 becomes about
        // 1000 Hz.
        p.hertz = static_cast<double>(w / (2 * pi));
        const port_point at = source.working(w);
        // A termination that is not its plain resistance somewhere is a table of impedances.
        auto off = [](complexl z, long double x) { return abs(z - complexl(x, 0)) > 1e-9L * std::max(x, 1.0L); };
        // Once one frequency deviates, the flag stays set for the rest of the sweep. The tolerance
        // is relative above 1 ohm and absolute below: 5e-8 for 50 ohms, 1e-9 for 0.5 ohm. The
        // flags affect only the wording of the file's comment on the terminations.
        source_table = source_table || off(at.zs, source.options.source_resistance);
        load_table = load_table || off(at.zl, source.options.load_resistance);
        // One frequency without a two-port is enough to give up all three kinds, because each is
        // made from these scattering samples.
        if (!port_scattering(at, r, p.s)) {
            show_notice("NOTICE!", "The Analysis Gives No Two-Port of This Circuit at " +
                                       format_value(p.hertz, 4, false, "Hz"),
                        "None of Touchstone Z, Y and S Can Be Written for It");
            return;
        }
        samples.push_back(p);
    }
    // Happens when the range holds no positive frequency, as every other point was skipped above.
    if (samples.empty()) {
        show_notice("NOTICE!", "The Graphs' Frequency Range Holds No Frequency Above 0",
                    "Set the Main Window's Frequency Range to Include the Filter's Band");
        return;
    }
    auto resistance = [](long double x) { return format_value(x, 6, false, "Ohm"); };
    const long double rs = source.options.source_resistance, rl = source.options.load_resistance;
    two_port_request request;
    request.kind = kind;
    request.reference = static_cast<double>(r);
    request.real_imaginary = touchstone_re_im != 0;
    // The termination line names a table first, then the special cases: a source of 0 as ideal, a
    // load taken as infinite as open. The last line tells the reader whether the values are
    // referred to r or stand unnormalised.
    request.comments = {
        Caption() + ": two-port " + parameter_letter(kind) + " parameters, " + std::to_string(samples.size()) +
            " frequencies",
        "Terminations of the design: source " +
            (source_table ? std::string("an impedance table") : rs > 0 ? resistance(rs) : std::string("0 Ohm (ideal)")) +
            ", load " +
            (load_table                                    ? std::string("an impedance table")
             : calvera::loads::taken_as_open_load(rs, rl) ? std::string("open")
                                                          : resistance(rl)),
        kind == parameter::s ? "S referred to " + resistance(r) + " at both ports"
                             : std::string(kind == parameter::z ? "Z in ohms" : "Y in siemens") +
                                   " (R 1: not normalised)"};
    const two_port_file file = two_port_text(samples, request);
    // Scattering values can exist where Z or Y do not: a lone series element has no Z matrix and a
    // lone shunt element has no Y matrix. The text is therefore built first and may fail at a
    // single frequency.
    if (!file.ok) {
        // The other two kinds are tried on the same samples, so the notice names only those that
        // can be written over the whole range. None, one or two may remain, and each case has its
        // own sentence.
        std::vector<std::string> existing;
        for (const parameter other : {parameter::z, parameter::y, parameter::s}) {
            if (other == kind) continue;
            two_port_request tried = request;
            tried.kind = other;
            if (two_port_text(samples, tried).ok) existing.push_back(std::string("Touchstone ") + parameter_letter(other));
        }
        const std::string why = std::string(parameter_letter(kind)) + " Parameters of This Circuit Do Not Exist at " +
                                format_value(file.missing_at_hertz, 4, false, "Hz");
        show_notice("NOTICE!", why,
                    existing.empty() ? std::string("Neither of the Other Touchstone Items Can Be Written Either")
                    : existing.size() == 1
                        ? "Choose " + existing[0] + ": It Exists at Every Frequency"
                        : "Choose " + existing[0] + " or " + existing[1] + ": They Exist at Every Frequency");
        return;
    }
    if (Main == nullptr || Main->TouchstoneExportDialog == nullptr) return;
    TSaveDialog* dialog = Main->TouchstoneExportDialog;
    const std::string ext = two_port_extension(kind);
    dialog->SetDefaultExt(ext);
    dialog->SetFilter(std::string(parameter_letter(kind)) + " Parameter (*." + ext + ")|*." + ext + "|All Files (*.*)|*.*");
    // The lambda holds file by reference, which is good only until this method returns.
    save_lines_to_file([&file] { return file.text; }, dialog);
}

void TCirFrame::TavikdirectClick(TObject*) {
    guarded_handler(failure_point(points_.tavik), [&] {
        if (!calvera::ui::host_export_available())
            show_host_information();
        else
            append_to_host();
    });
}

// ---- the response windows --------------------------------------------------------------------

void TCirFrame::ResponseClick(TObject* sender) {
    // The position in this array is taken as the response value, so response_buttons() must list
    // them in enum order. The null test keeps a null sender from matching a button the window does
    // not have.
    const std::array<TButton*, response_count> buttons = response_buttons();
    for (int i = 0; i < response_count; ++i)
        if (buttons[static_cast<std::size_t>(i)] != nullptr && buttons[static_cast<std::size_t>(i)] == sender)
            ShowResponse(static_cast<response>(i));
}

// Opens or refreshes one response window. Button clicks and RerunResponses both end up here, so a
// rerun takes the same path as a click.
void TCirFrame::ShowResponse(response which) {
    guarded_handler(failure_point(points_.paint), [&] {
        select_shown_circuit();
        circuit_response_source source;
        // If the circuit gives no source, nothing opens and a window already open keeps what it
        // shows.
        if (!response_source(source)) return;
        source.owner_caption = Caption();
        data_init* options = response_options(which);
        switch (which) {
        case response::frequency:
            circuit_graphs::show_graph(FreqGraph, circuit_graph::frequency, source, options);
            break;
        case response::impedance_in:
            circuit_graphs::show_graph(ZinGraph, circuit_graph::impedance_in, source, options);
            break;
        case response::impedance_out:
            circuit_graphs::show_graph(ZoutGraph, circuit_graph::impedance_out, source, options);
            break;
        case response::reflection_in:
            circuit_graphs::show_graph(RefInGraph, circuit_graph::reflection_in, source, options);
            break;
        case response::reflection_out:
            circuit_graphs::show_graph(RefOutGraph, circuit_graph::reflection_out, source, options);
            break;
        case response::s_parameters:
            circuit_graphs::show_graph(SparamGraph, circuit_graph::s_parameters, source, options);
            break;
        case response::time: circuit_graphs::show_time(TimeGraph, source, options); break;
        case response::transfer_function: circuit_graphs::show_function(TFWindow, source); break;
        }
        // An annotation stored before the window opened is drawn on it too.
        const auto [line1, line2] = annotation_lines();
        // Zero-filled and copied one byte short, so each text is cut to fit and still terminated.
        // The zeros matter because the whole field, not only the text, is copied into the records.
        char a[sizeof(data::note1)] = {}, b[sizeof(data::note2)] = {};
        std::strncpy(a, line1.c_str(), sizeof a - 1);
        std::strncpy(b, line2.c_str(), sizeof b - 1);
        // Goes to all the open windows that take annotations, not just the one shown here, and
        // repaints them.
        annotate_responses(a, b);
    });
}

void TCirFrame::RerunResponses() {
    // Keeps the result windows from being raised while they are refreshed, so a rerun does not
    // bring them in front of the one in use.
    byte_guard quiet(raise_result_windows, std::uint8_t{0});
    // In the order of the buttons' refresh: "Freq", "Time", "Ref in", "Ref out", "Z in", "Z out",
    // "S parm", "F(S)".
    for (response which : {response::frequency, response::time, response::reflection_in, response::reflection_out,
                           response::impedance_in, response::impedance_out, response::s_parameters,
                           response::transfer_function}) {
        const TCustomForm* open = ResponseWindow(which);
        // Only windows the user can see are computed again; a rerun opens none.
        if (open == nullptr || !open->Visible()) continue;
        // A response the circuit no longer offers (its button hidden) closes its window.
        TButton* button = response_buttons()[static_cast<std::size_t>(which)];
        // A response without any button is not treated as withdrawn and is still rerun.
        if (button != nullptr && !button->Visible()) {
            release_response(which);
            continue;
        }
        ShowResponse(which);
    }
}

void TCirFrame::release_response(response which) {
    switch (which) {
    case response::frequency: circuit_graphs::release(FreqGraph); break;
    case response::impedance_in: circuit_graphs::release(ZinGraph); break;
    case response::impedance_out: circuit_graphs::release(ZoutGraph); break;
    case response::reflection_in: circuit_graphs::release(RefInGraph); break;
    case response::reflection_out: circuit_graphs::release(RefOutGraph); break;
    case response::s_parameters: circuit_graphs::release(SparamGraph); break;
    case response::time: circuit_graphs::release(TimeGraph); break;
    case response::transfer_function: circuit_graphs::release(TFWindow); break;
    }
}

// Gives null when that response has no window, which RerunResponses relies on to skip it.
TCustomForm* TCirFrame::ResponseWindow(response which) const {
    switch (which) {
    case response::frequency: return FreqGraph.get();
    case response::impedance_in: return ZinGraph.get();
    case response::impedance_out: return ZoutGraph.get();
    case response::reflection_in: return RefInGraph.get();
    case response::reflection_out: return RefOutGraph.get();
    case response::s_parameters: return SparamGraph.get();
    case response::time: return TimeGraph.get();
    case response::transfer_function: return TFWindow.get();
    }
    // Reached only by a value outside the enum, as every case above returns.
    return nullptr;
}

// Counts through the enum by number, so its values must run from 0 to response_count - 1 without
// gaps.
void TCirFrame::ReleaseResponses() {
    for (int i = 0; i < response_count; ++i) release_response(static_cast<response>(i));
}

// Clearing val marks a record as no longer holding valid results. The current records are always
// cleared, the base ones only when flag is not 0, so MarkResponsesStale(0) keeps the base curves
// for comparison.
void TCirFrame::MarkResponsesStale(int flag) {
    std::vector<data*> current, base;
    for (TFreqGraf* g : {FreqGraph.get(), RefInGraph.get(), ZinGraph.get(), RefOutGraph.get(), ZoutGraph.get()})
        if (g != nullptr) current.push_back(&g->current()), base.push_back(&g->base());
    if (TTimeGraf* t = TimeGraph.get()) current.push_back(&t->current()), base.push_back(&t->base());
    if (TFreqGraf* s = SparamGraph.get()) current.push_back(&s->current()), base.push_back(&s->base());
    for (data* d : current) d->val = 0;
    if (flag != 0)
        for (data* d : base) d->val = 0;
}
