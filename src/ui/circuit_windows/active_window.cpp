#include "ui/circuit_windows/active_window.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "active/window_rules.h"
#include "circuit/window_rules.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/options_file.h"
#include "design/specification.h"
#include "export/active_netlist.h"
#include "numeric/notice.h"
#include "paint/active_painter.h"
#include "paint/graphics_form.h"
#include "paint/rubber_band.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "platform/printer.h"
#include "paint/formula_painter.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/host_export/host_export_link.h"
#include "ui/control_helpers.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/graphs/text_printing.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/panel_targets.h"

namespace rules = active_window_rules;
using circuit_windows::make_label;
using circuit_windows::standard_height;

namespace {

// Failure points of the window's handlers (plus WindowNumber x 100).
constexpr int fail_paint = 5000;
constexpr int fail_restore = 5001;
constexpr int fail_copy = 5002;
constexpr int fail_mouse_down = 5006;
constexpr int fail_mouse_move = 5007;
constexpr int fail_netlist = 5010;
constexpr int fail_freeze = 5016;
constexpr int fail_copy_net = 5092;
constexpr int fail_tavik = 3021;
constexpr int fail_export = 5025;

constexpr std::uint16_t copy_key = 67;  // C
constexpr std::uint16_t enter_key = 13;

int right_of(const TControl* c) { return c->Left() + c->Width(); }

// The option block and view record of a window number; null for a number that has none.
act_init* option_block(int window_number) {
    const int k = active_slot_index(window_number);
    return k < 0 ? nullptr : &design_objects().active_blocks[k];
}

long digits_text_value(const TEdit* edit) { return options_int_value(edit->Text()); }

TComboBox* make_parts_combo(TForm* form, const char* name, const char* caption) {
    auto* c = new TComboBox(form);
    c->SetName(name);
    c->SetParent(form);
    c->SetHint("Set Elements to Nearest Standard Part");
    for (const char* item : {caption, "Ideal Parts", "Parts List 1", "Parts List 2", "Parts List 3", "1% Standard",
                             "5% Standard", "10% Standard", "20% Standard"})
        c->Items()->Add(item);
    c->SetItemIndex(0);
    c->SetWidth(90);
    return c;
}

// The netlist panel reaches 25 pixels above the window's bottom with the scroll bar shown, 9
// without; its memo leaves one and a half button heights under it for the four buttons.
void layout_net_box(TGroupBox* box, TMemo* memo, TButton* print, TButton* copy, TButton* save, TButton* close,
                    int client_height, bool bar_shown) {
    box->SetHeight(std::max(0, client_height - box->Top() - (bar_shown ? 25 : 9)));
    memo->SetHeight(std::max(0, box->Height() - memo->Top() - (3 * print->Height()) / 2));
    const int top = memo->Top() + memo->Height() + print->Height() / 4;
    for (TButton* b : {print, copy, save, close}) b->SetTop(top);
}

bool host_known() { return Main != nullptr && Main->host_instance_known; }

}  // namespace

TCirAct::TCirAct(TComponent* owner)
    : TForm(owner), current_(std::make_unique<Actcir>()), original_(std::make_unique<Actcir>()) {
    SetBounds(0, 0, 720, 460);
    ViewInit = poly2_init{};
    ViewInit.param = param{};
    Selection = ::copy{};

    print = make_button(this, nullptr, "print", "Print", "Display Circuit Frequency Response");
    Copy = make_button(this, nullptr, "Copy", "Copy", "Display Circuit Frequency Response");
    Annotate = make_button(this, nullptr, "Annotate", "Annote", "Display Spice Net List");
    NetList = make_button(this, nullptr, "NetList", "NetList", "Display Spice Net List");
    Monte = make_button(this, nullptr, "Monte", "MCarlo", "Sensitivity Analysis");
    Sensitive = make_button(this, nullptr, "Sensitive", "Sens.", "Sensitivity Analysis");
    Save = make_button(this, nullptr, "Save", "Freeze", "Freeze the Schematic in a New Window");
    ResDef1 = make_button(this, nullptr, "ResDef1", "Restore", "Restore to Original Schematic");
    Frequency = make_button(this, nullptr, "Frequency", "Freq", "Display Circuit Frequency Response");
    Time = make_button(this, nullptr, "Time", "Time", "Display Circuit Time Response");
    GS = make_button(this, nullptr, "GS", "F(S)", "Display Circuit Transfer Function");
    Zin = make_button(this, nullptr, "Zin", "Z in", "Display Circuit Input Impedance");
    Exit = make_button(this, nullptr, "Exit", "Exit", "Exit and Close");
    Tavikdirect = make_button(this, nullptr, "Tavikdirect", "Tavik >",
                              "Append Directly to Tavik Using Exisiting Export Setup Entries");
    ResDef1->SetVisible(false);
    Exit->SetVisible(false);
    Tavikdirect->SetVisible(false);

    SigDig = new TEdit(this);
    SigDig->SetName("SigDig");
    SigDig->SetParent(this);
    SigDig->SetHint("Set Number of Significant Digits");
    SigDig->SetBounds(484, 0, 18, 17);
    SigDig->SetText("4");
    Label1 = make_label(this, nullptr, "Label1", "Digs");
    Label1->SetTop(3);
    Zoom = make_check(this, "Zoom", "Fit", "Fit to Screen", 36);

    PartsSel = make_parts_combo(this, "PartsSel", "Resis Select");
    CapCompute = make_parts_combo(this, "CapCompute", "Cap Compute");
    CapSelect = make_parts_combo(this, "CapSelect", "Caps Select");
    ResSelecttxt = make_label(this, nullptr, "ResSelecttxt", "Resis Select");
    CapComputetxt = make_label(this, nullptr, "CapComputetxt", "Cap Compute");
    CapsSelecttxt = make_label(this, nullptr, "CapsSelecttxt", "Caps Select");
    for (TControl* c : std::initializer_list<TControl*>{ResSelecttxt, CapComputetxt, CapsSelecttxt}) c->SetVisible(false);

    ExportFil = new TComboBox(this);
    ExportFil->SetName("ExportFil");
    ExportFil->SetParent(this);
    ExportFil->SetHint("Export to Other Software");
    ExportFil->SetBounds(2, 36, 78, 21);

    auto make_box = [this](const char* name, const char* caption, int w, int h) {
        auto* g = new TGroupBox(this);
        g->SetName(name);
        g->SetParent(this);
        g->SetCaption(caption);
        g->SetBounds(8, 40, w, h);
        g->SetColor(clAqua);
        g->SetVisible(false);
        return g;
    };
    AnnoteBox = make_box("AnnoteBox", "Annotate", 401, 104);
    auto make_line = [this](const char* name, const char* hint) {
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
    circuit_window_layout::lay_out_annotation_box(AnnoteBox, Annote1, Annote2, OKannote, ClearAnnote, CancelAnnotate);
    SensBox = make_box("SensBox", "Sensitivity", 300, 200);
    const text_box_controls net = make_text_box(this, "Spice Netlist");
    NetBox = net.box;
    NetBox->SetName("NetBox");
    NetBox->SetCaption("");
    NetBox->SetBounds(8, 40, 216, 329);
    NetBox->SetVisible(false);
    DataNet = net.memo;
    PrintNet = net.print;
    CopyNet = net.copy;
    SaveNet = net.save;
    CloseNet = net.close;
    // The netlist box's controls go by the window's own names (the design panel finds them so).
    DataNet->SetName("DataNet");
    PrintNet->SetName("PrintNet");
    CopyNet->SetName("CopyNet");
    SaveNet->SetName("SaveNet");
    CloseNet->SetName("CloseNet");
    // The panel is narrower than the graph windows' text box it is made from: the memo and the
    // four buttons take its width.
    DataNet->SetWidth(NetBox->Width() - 16);
    for (int i = 0; TButton* b : {PrintNet, CopyNet, SaveNet, CloseNet}) b->SetBounds(8 + 50 * i++, b->Top(), 46, b->Height());
    PrintNet->SetHint("Print Net List");
    CopyNet->SetHint("Copy Net List to Windows Clipboard");
    SaveNet->SetHint("Save Net List to a Text File");
    CloseNet->SetHint("Close Net List Window");

    Dispr = new TRadioButton(this);
    Dispr->SetName("Dispr");
    Dispr->SetParent(this);
    Dispr->SetCaption("Res");
    Dispr->SetVisible(false);
    Dispq = new TRadioButton(this);
    Dispq->SetName("Dispq");
    Dispq->SetParent(this);
    Dispq->SetCaption("Q");
    Dispq->SetChecked(true);
    Dispq->SetVisible(false);

    TavikBox = new TGroupBox(this);
    TavikBox->SetName("TavikBox");
    TavikBox->SetParent(this);
    TavikBox->SetCaption("Tavik Information");
    TavikBox->SetBounds(0, 0, 260, 52);
    TavikBox->SetVisible(false);
    TavikBoxText = make_label(this, TavikBox, "TavikBoxText", "No Tavik host is known to this program.");
    TavikBoxText->SetBounds(8, 22, 244, 16);

    ScrollBar = new TScrollBar(this);
    ScrollBar->SetName("ScrollBar");
    ScrollBar->SetParent(this);
    ScrollBar->SetBounds(0, 440, 720, 16);
    ScrollBar->SetVisible(false);

    // Controls whose commands are not built are shown disabled rather than doing nothing.
    for (TControl* c : std::initializer_list<TControl*>{Frequency, Time, Zin, GS, PartsSel, CapCompute, CapSelect,
                                                        Sensitive, Monte})
        c->SetEnabled(false);
    Sensitive->SetVisible(false);
    Monte->SetVisible(false);

    NetList->OnClick = bind_event(this, &TCirAct::NetListClick);
    PrintNet->OnClick = bind_event(this, &TCirAct::PrintNetClick);
    CopyNet->OnClick = bind_event(this, &TCirAct::CopyNetClick);
    SaveNet->OnClick = bind_event(this, &TCirAct::SaveNetClick);
    CloseNet->OnClick = bind_event(this, &TCirAct::CloseNetClick);
    Annotate->OnClick = bind_event(this, &TCirAct::AnnotateClick);
    OKannote->OnClick = bind_event(this, &TCirAct::OKannoteClick);
    ClearAnnote->OnClick = bind_event(this, &TCirAct::ClearAnnoteClick);
    CancelAnnotate->OnClick = bind_event(this, &TCirAct::CancelAnnotateClick);
    print->OnClick = bind_event(this, &TCirAct::printClick);
    Copy->OnClick = bind_event(this, &TCirAct::CopyClick);
    Save->OnClick = bind_event(this, &TCirAct::SaveClick);
    ExportFil->OnChange = bind_event(this, &TCirAct::ExportFilChange);
    Tavikdirect->OnClick = bind_event(this, &TCirAct::TavikdirectClick);
    Zoom->OnClick = bind_event(this, &TCirAct::ZoomClick);
    SigDig->OnChange = bind_event(this, &TCirAct::SigDigChange);
    ResDef1->OnClick = bind_event(this, &TCirAct::ResDef1Click);
    Exit->OnClick = bind_event(this, &TCirAct::ExitClick);
    ScrollBar->OnChange = bind_event(this, &TCirAct::ScrollBarChange);
    OnCreate = bind_event(this, &TCirAct::FormCreate);
    OnShow = bind_event(this, &TCirAct::FormShow);
    OnPaint = bind_event(this, &TCirAct::FormPaint);
    OnResize = bind_event(this, &TCirAct::FormResize);
    OnClose = bind_event(this, &TCirAct::FormClose);
    OnActivate = bind_event(this, &TCirAct::FormActivate);
    OnMouseDown = bind_event(this, &TCirAct::FormMouseDown);
    OnMouseMove = bind_event(this, &TCirAct::FormMouseMove);
    OnMouseUp = bind_event(this, &TCirAct::FormMouseUp);
    // The C key on the form and every control that takes no text; Enter in an annotation line.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Components(i)); c != nullptr && dynamic_cast<TCustomEdit*>(c) == nullptr)
            c->OnKeyDown = bind_event(this, &TCirAct::ControlKeyDown);
    OnKeyDown = bind_event(this, &TCirAct::ControlKeyDown);
    Annote1->OnKeyDown = bind_event(this, &TCirAct::AnnoteKeyDown);
    Annote2->OnKeyDown = bind_event(this, &TCirAct::AnnoteKeyDown);
}

TCirAct::~TCirAct() = default;

// ---- set-up, show and close ------------------------------------------------------------------

void TCirAct::FormCreate(TObject*) {
    if (creating_result_window || range_regraph) return;
    set_up();
}

void TCirAct::set_up() {
    byte_guard creating(Creating, std::uint8_t{1});
    PanelMirroring = 0;
    Printing = 0;
    byte_guard busy(drawbusy, std::uint8_t{1});

    WindowNumber = active_impl_code;
    Sensitive->SetVisible(false);
    Monte->SetVisible(false);
    GS->SetVisible(WindowNumber != 7);
    const int k = active_slot_index(WindowNumber);
    if (k >= 0) ViewInit = design_objects().act_tf_init[k];
    PagePlacement = {-10000, -10000, -10000, -10000};
    Exit->SetVisible(false);
    if (Main != nullptr && Main->WindowState() == wsMaximized && !embedded_windows) SetFormStyle(fsStayOnTop);

    act_init fallback;
    const act_init& options = option_block(WindowNumber) != nullptr ? *option_block(WindowNumber) : fallback;
    Current().param.zoom = options.zoom;
    Zoom->SetChecked(options.zoom != 0);
    Current().param.sigdig = options.sigdig;

    if (Visible()) {
        OKannoteClick(nullptr);
    } else {
        Annote1->SetText("");
        Annote2->SetText("");
    }
    if (WindowNumber >= 0 && WindowNumber < 9 && Main != nullptr && Main->Oideal != nullptr)
        Current().LAmp = Main->Oideal->Checked() ? 0 : 1;
    Original().LAmp = Current().LAmp;

    ExportFil->Items()->Clear();
    for (const std::string& item : rules::export_items(WindowNumber)) ExportFil->Items()->Add(item);
    ExportFil->SetItemIndex(0);
    ExportFil->SetVisible(true);
    SigDig->SetText(std::to_string(Current().param.sigdig));

    LastWindowState = 0;
    Creating = 0;
    FormResize(nullptr);
}

void TCirAct::FormShow(TObject*) {
    if (Creating) return;
    end_selection(Selection);
    if (Zoom->CanFocus()) Zoom->SetFocus();
    ScrollBar->SetPosition(0);
    layout_net_box(NetBox, DataNet, PrintNet, CopyNet, SaveNet, CloseNet, ClientHeight(), ScrollBar->Visible());
    Current().param.Stype = 1;
    Original().param.Stype = 1;
    const bool op_amp = WindowNumber >= 0 && WindowNumber <= 8;
    for (TControl* c : std::initializer_list<TControl*>{PartsSel, CapCompute, CapSelect, ResSelecttxt, CapComputetxt,
                                                        CapsSelecttxt})
        c->SetVisible(op_amp);
    for (TControl* c : std::initializer_list<TControl*>{ResSelecttxt, CapComputetxt, CapsSelecttxt}) c->SetVisible(false);
    ApplyHints(hints_enabled != 0);
    if (SigDig->Text() == "0") SigDig->SetText("4");
    if (NetBox->Visible()) {
        refill_netlists = 1;
        NetListClick(nullptr);
    }
}

void TCirAct::FormClose(TObject*, TCloseAction&) {
    circuit_windows::release_export_page(OrvexPage);
    if (Main != nullptr) Main->CollectActiveWindows();
    if (act_init* options = option_block(WindowNumber); options != nullptr && !Frozen) {
        options->zoom = Current().param.zoom;
        options->sigdig = Current().param.sigdig;
    }
    close_child_window(this);
}

// ---- paint and layout ------------------------------------------------------------------------

void TCirAct::FormPaint(TObject*) {
    if (drawbusy || layout_updating || painting_suspended || Creating) return;
    byte_guard busy(drawbusy, std::uint8_t{1});
    guarded_handler(WindowNumber * 100 + fail_paint, [&] { paint_window(); });
}

void TCirAct::paint_window() {
    Actcir& cur = Current();
    Actcir& org = Original();
    const TColor fore = static_cast<TColor>(design_objects().active_palette.forecolor);
    NetBox->SetColor(fore);
    AnnoteBox->SetColor(fore);
    ResDef1->SetVisible(cur.lM != 0);

    const bool fs = rules::transfer_button_shown(WindowNumber, cur);
    cur.sfilvis = fs ? 1 : 0;
    org.sfilvis = cur.sfilvis;
    GS->SetVisible(fs);
    if (!fs && TFWindow && TFWindow->Visible()) TFWindow->Close();
    rules::mark_changes(cur, org);

    int w = 0, h = 0;
    circuit_windows::grid_button_size(w, h);
    constexpr int g = 2;
    const int cols[5] = {g, w + 2 * g, 2 * w + 3 * g, 3 * w + 8 * g, 4 * w + 9 * g};
    const int rows[3] = {0, h - 1, 2 * h - 2};
    TButton* const grid[3][5] = {{print, NetList, Save, Frequency, Zin},
                                 {Copy, Monte, ResDef1, Time, nullptr},
                                 {Annotate, Sensitive, nullptr, GS, nullptr}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            if (TButton* b = grid[r][c]) {
                b->SetBounds(cols[c], rows[r], w, h);
                b->Font()->SetSize(7);
            }
    for (TButton* b : {Copy, Monte, ResDef1, Time, Zin, Annotate, Sensitive, GS}) b->BringToFront();
    AnnoteBox->SetTop(box_top());
    int order = 0;
    for (TButton* b : {print, Copy, Annotate, NetList, Monte, Sensitive, Save, ResDef1, Frequency, Time, GS, Zin})
        b->SetTabOrder(order++);

    ExportFil->SetBounds(print->Left(), rows[2] + h + 2, 2 * w + 2, standard_height());
    const bool no_panel = !AnnoteBox->Visible() && !NetBox->Visible() && !SensBox->Visible();
    Tavikdirect->SetBounds(print->Left(), ExportFil->Top() + ExportFil->Height() + 2, w, print->Height() + 1);
    Tavikdirect->Font()->SetSize(7);
    Tavikdirect->SetVisible(Main != nullptr && Main->host_link_mode && WindowNumber < 10 && no_panel);
    ExportFil->SetVisible(!NetBox->Visible() && !AnnoteBox->Visible());
    Dispq->SetVisible(false);
    Dispr->SetVisible(false);
    GS->SetCaption(cur.lswitch ? "F(Z)" : "F(S)");
    cur.lshowres = is_checked_and_visible(Dispr) ? 1 : 0;
    org.lshowres = cur.lshowres;

    const int digits = lumped_window_rules::clamp_digits(digits_text_value(SigDig));
    cur.param.sigdig = digits;
    org.param.sigdig = digits;
    cur.param.zoom = Zoom->Checked() ? 1 : 0;
    org.param.zoom = cur.param.zoom;

    Canvas()->Brush()->SetColor(clWindow);
    Canvas()->Pen()->SetColor(clWindowText);
    Canvas()->Font()->SetColor(clWindowText);
    ApplyHints(hints_enabled != 0);
    // The painter tests the same guard byte: it is given back for the drawing.
    byte_guard free(drawbusy, std::uint8_t{0});
    // The title and the summary start below the third row of buttons.
    formula_env().strip_height = circuit_windows::title_strip_height(Annotate);
    if (PanelMirroring) return;
    // The design panel's view window draws into the panel's active view.
    TImage* const box = calvera::ui::panel_paint_box(this);
    draw_active_circuit(cur, this, drawing_scroll_bar(), false, false, box);
    if (box != nullptr) box->Invalidate();
    // The drawing decides whether the scroll bar shows, which the netlist panel ends above.
    place_net_box();
}

TScrollBar* TCirAct::drawing_scroll_bar() {
    TScrollBar* const bar =
        calvera::ui::panel_paint_box(this) != nullptr ? calvera::ui::panel_scroll_bar(this) : nullptr;
    return bar != nullptr ? bar : ScrollBar;
}

int TCirAct::box_top() const {
    // Below the third row of buttons, which the boxes' design place (40) would cover.
    return std::max(40, circuit_window_layout::bottom_of(Annotate) + 2);
}

void TCirAct::place_net_box() {
    NetBox->SetTop(box_top());
    layout_net_box(NetBox, DataNet, PrintNet, CopyNet, SaveNet, CloseNet, ClientHeight(),
                   drawing_scroll_bar()->Visible());
}

void TCirAct::FormResize(TObject*) {
    if (controls_updating || Creating) return;
    resize_window();
    Repaint();
}

void TCirAct::resize_window() {
    const int cw = ClientWidth();
    // The digits, their label and the Fit box end 5 pixels inside the window, the gaps between
    // them (2 and 5) counted.
    SigDig->SetLeft(
        std::max(right_of(ResDef1) + 5, cw - SigDig->Width() - 2 - Label1->Width() - 5 - Zoom->Width() - 5));
    Label1->SetLeft(right_of(SigDig) + 2);
    Zoom->SetLeft(right_of(Label1) + 5);
    SigDig->SetHeight(standard_height() - 1);
    const int h = standard_height();
    int top = h + 2;
    for (TComboBox* c : {PartsSel, CapCompute, CapSelect}) {
        c->SetLeft(cw - c->Width() - 5);
        c->SetTop(top);
        top += h + 2;
    }
    place_net_box();
    ScrollBar->SetBounds(0, ClientHeight() - ScrollBar->Height(), cw, ScrollBar->Height());
    follow_child_window_state(this, LastWindowState);
}

void TCirAct::PartsSelChange(TObject*) {}
void TCirAct::CapComputeChange(TObject*) {}
void TCirAct::CapSelectChange(TObject*) {}

void TCirAct::ReapplyStandardParts() {
    if (WindowNumber < 0 || WindowNumber >= 10) return;
    if (CapCompute->Visible() && CapCompute->ItemIndex() >= 2) CapComputeChange(this);
    if (PartsSel->Visible() && PartsSel->ItemIndex() > 1) {
        PartsSel->SetItemIndex(PartsSel->ItemIndex());
        PartsSelChange(this);
    }
    if (CapSelect->Visible() && CapSelect->ItemIndex() > 0) {
        CapSelect->SetItemIndex(CapSelect->ItemIndex());
        CapSelectChange(this);
    }
}

void TCirAct::FormActivate(TObject*) {
    SigDig->SetHeight(standard_height() - 1);
    end_selection(Selection);
    reset_active_hit_tables(Current());
}

void TCirAct::ScrollBarChange(TObject*) {
    end_selection(Selection);
    Repaint();
}

// ---- the rubber band -------------------------------------------------------------------------

void TCirAct::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (Printing) return;
    guarded_handler(WindowNumber * 100 + fail_mouse_down, [&] {
        if (button != mbLeft) return;
        press_selection(Selection, x, y);
        Repaint();
        Selection.box_drawn = 0;
    });
}

void TCirAct::FormMouseMove(TObject*, TShiftState, int x, int y) {
    if (Printing) return;
    guarded_handler(WindowNumber * 100 + fail_mouse_move, [&] {
        // The design panel's view window is dragged over in the panel, which the main window
        // holds: the box goes onto the view's picture.
        if (TImage* box = calvera::ui::panel_paint_box(this))
            drag_selection(Selection, true, *box->Canvas(), [this] { FormPaint(this); }, TPoint{x, y});
        else
            drag_selection(Selection, *this, TPoint{x, y});
    });
}

void TCirAct::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (Printing) return;
    Selection.dragging = 0;
}

// ---- Fit, digits, Restore --------------------------------------------------------------------

void TCirAct::ZoomClick(TObject*) {
    const std::uint8_t f = is_checked_and_visible(Zoom) ? 1 : 0;
    if (act_init* options = option_block(WindowNumber); options != nullptr && !Frozen) options->zoom = f;
    Current().param.zoom = f;
    Original().param.zoom = f;
    end_selection(Selection);
    ScrollBar->SetPosition(0);
    Repaint();
}

void TCirAct::SigDigChange(TObject*) {
    const long asked = digits_text_value(SigDig);
    if (asked > 20) SigDig->SetText("20");
    const int digits = lumped_window_rules::clamp_digits(asked);
    if (act_init* options = option_block(WindowNumber); options != nullptr && !Frozen) options->sigdig = digits;
    Current().param.sigdig = digits;
    Original().param.sigdig = digits;
    if (Creating) return;
    end_selection(Selection);
    if (NetBox->Visible()) {
        refill_netlists = 1;
        NetListClick(nullptr);
    }
    Repaint();
}

void TCirAct::ResDef1Click(TObject*) {
    if (layout_updating) return;
    guarded_handler(WindowNumber * 100 + fail_restore, [&] {
        // The op-amp model choice is the window's, not the synthesis's: it survives Restore.
        const std::uint8_t amp = Current().LAmp;
        Current() = Original();
        Current().LAmp = amp;
        Current().lM = 0;
        ResDef1->SetVisible(false);
        RefreshViews();
    });
}

void TCirAct::ExitClick(TObject*) { Close(); }

// ---- panels ----------------------------------------------------------------------------------

void TCirAct::ApplyHints(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{
             print, Copy, Frequency, Time, Exit, ResDef1, Annotate, NetList, Zin, GS, Save, Annote1, Annote2,
             OKannote, ClearAnnote, CancelAnnotate, DataNet, PrintNet, CopyNet, SaveNet, CloseNet, SigDig, Zoom,
             Sensitive, ExportFil, Tavikdirect})
        c->SetShowHint(on);
}

void TCirAct::ApplyPanelRule() {
    const bool no_panel = !AnnoteBox->Visible() && !NetBox->Visible() && !SensBox->Visible();
    ExportFil->SetVisible(!AnnoteBox->Visible() && !NetBox->Visible());
    Tavikdirect->SetVisible(Main != nullptr && Main->host_link_mode && WindowNumber < 10 && no_panel);
}

void TCirAct::NetListClick(TObject*) {
    guarded_handler(WindowNumber * 100 + fail_netlist, [&] {
        on_scope_exit clear_refill([] { refill_netlists = 0; });
        AnnoteBox->SetVisible(false);
        SensBox->SetVisible(false);
        if (NetBox->Visible() && !refill_netlists) {
            NetBox->SetVisible(false);
        } else {
            if (Main != nullptr) take_unread_graph_limits(*Main);
            fill_text_box(DataNet, write_active_netlist(Current(), circuit_windows::main_netlist_range()));
            NetBox->SetVisible(true);
            NetBox->BringToFront();
        }
        ApplyPanelRule();
        Repaint();
    });
}

void TCirAct::PrintNetClick(TObject*) { print_text_data(DataNet, "Nest List"); }

void TCirAct::CopyNetClick(TObject*) {
    guarded_handler(WindowNumber * 100 + fail_copy_net, [&] { copy_edit_to_clipboard(DataNet); });
}

void TCirAct::SaveNetClick(TObject*) {
    if (Main != nullptr) save_memo_to_file(DataNet, Main->SaveCir);
}

void TCirAct::CloseNetClick(TObject*) {
    NetBox->SetVisible(false);
    ApplyPanelRule();
    Repaint();
}

void TCirAct::AnnotateClick(TObject*) {
    AnnoteBox->SetColor(static_cast<TColor>(design_objects().active_palette.forecolor));
    AnnoteBox->SetVisible(!AnnoteBox->Visible());
    NetBox->SetVisible(false);
    if (AnnoteBox->Visible()) {
        AnnoteBox->BringToFront();
        const Actcir& c = Current();
        Annote1->SetText(std::string(c.Annote1, strnlen(c.Annote1, sizeof c.Annote1)));
        Annote2->SetText(std::string(c.Annote2, strnlen(c.Annote2, sizeof c.Annote2)));
        if (!vanter_mode && Annote1->CanFocus()) Annote1->SetFocus();
    }
    ApplyPanelRule();
    Repaint();
}

void TCirAct::OKannoteClick(TObject*) {
    // Both lines cut to the 149 bytes the records hold, at a character boundary.
    for (Actcir* c : {&Current(), &Original()}) {
        copy_edit_text(c->Annote1, Annote1);
        copy_edit_text(c->Annote2, Annote2);
    }
    AnnoteBox->SetVisible(false);
    ApplyPanelRule();
    Repaint();
}

void TCirAct::ClearAnnoteClick(TObject*) {
    Annote1->SetText("");
    Annote2->SetText("");
}

void TCirAct::CancelAnnotateClick(TObject*) {
    AnnoteBox->SetVisible(false);
    ApplyPanelRule();
    Repaint();
}

// ---- Freeze ----------------------------------------------------------------------------------

void TCirAct::SaveClick(TObject*) {
    if (Main == nullptr) return;
    guarded_handler(WindowNumber * 100 + fail_freeze, [&] {
        std::optional<byte_guard<std::uint8_t>> busy(std::in_place, drawbusy, std::uint8_t{1});
        auto& slots = Main->FrozenCirAct;
        const int slot = free_frozen_slot(slots);
        if (slot < 0) {
            busy.reset();
            show_notice("ERROR!", "Number of Active Schematics Exceeded");
            return;
        }
        if (!slots[slot]) {
            byte_guard building(creating_result_window, std::uint8_t{1});
            slots[slot] = CreateForm<TCirAct>(Main);
        }
        TCirAct* f = slots[slot].get();
        f->Current() = Current();
        f->Original() = Original();
        f->WindowNumber = WindowNumber;
        f->Frozen = 1;
        f->ViewInit = ViewInit;
        f->ViewInit.val = 0;
        f->Selection = Selection;
        {
            byte_guard updating(controls_updating, std::uint8_t{1});
            f->SigDig->SetText(SigDig->Text());
            f->Zoom->SetChecked(Zoom->Checked());
        }
        f->ExportFil->Items()->Clear();
        for (const std::string& item : rules::export_items(WindowNumber)) f->ExportFil->Items()->Add(item);
        f->ExportFil->SetItemIndex(0);
        f->SetCaption(Caption() + std::string(" --FROZEN"));
        f->Save->SetVisible(false);
        f->PagePlacement = PagePlacement;
        Main->PositionChildWindow(f, true);
        f->SetWidth(Width());
        f->SetHeight(Height());
        busy.reset();
        show_result_window(f, false);
        Repaint();
    });
}

// ---- print and copy --------------------------------------------------------------------------

void TCirAct::printClick(TObject*) {
    // The mouse stays off on every way out; print_active_circuit ends or aborts its document.
    byte_guard printing(Printing, std::uint8_t{1});
    std::unique_ptr<TPrintDialog> dialog = std::make_unique<TPrintDialog>(nullptr);
    if (dialog->Execute()) {
        {
            byte_guard free(drawbusy, std::uint8_t{0});
            print_active_circuit(Current(), this, ScrollBar, *Printer());
        }
        Repaint();
    }
}

void TCirAct::CopyClick(TObject*) {
    if (layout_updating) return;
    guarded_handler(WindowNumber * 100 + fail_copy, [&] {
        Canvas()->Brush()->SetColor(clWindow);
        Canvas()->Pen()->SetColor(clWindowText);
        Canvas()->Font()->SetColor(clWindowText);
        Current().copy = Selection;
        {
            byte_guard free(drawbusy, std::uint8_t{0});
            copy_active_circuit(Current(), *this, ScrollBar, calvera::ui::panel_paint_box(this));
        }
        Repaint();
    });
}

void TCirAct::ControlKeyDown(TObject*, std::uint16_t& key, TShiftState) {
    if (key == copy_key) CopyClick(nullptr);
}

void TCirAct::AnnoteKeyDown(TObject*, std::uint16_t& key, TShiftState) {
    if (key == enter_key) OKannoteClick(nullptr);
}

// ---- the Export list -------------------------------------------------------------------------

void TCirAct::show_host_information() {
    circuit_windows::show_information_box(TavikBox, Tavikdirect->Visible() ? static_cast<TControl*>(Tavikdirect)
                                                                          : ExportFil);
}

void TCirAct::ExportFilChange(TObject*) {
    guarded_handler(WindowNumber * 100 + fail_export, [&] {
        if (ExportFil->ItemIndex() < 1) return;
        const std::string item = ExportFil->Items()->Strings(ExportFil->ItemIndex());
        TavikBox->SetVisible(false);
        if (item == "Touchstone Z" || item == "Touchstone Y") {
            show_notice("NOTICE!", "Touchstone export from circuit windows is not available");
        } else if (item == "Tavik Setup" || item == "Tavik Direct") {
            if (!host_known()) {
                show_host_information();
                return;
            }
            if (item == "Tavik Setup" && calvera::ui::active_append_available())
                calvera::ui::open_active_export_page(*this);
            else if (item == "Tavik Direct" && calvera::ui::active_overwrite_available())
                calvera::ui::overwrite_active_directly(*this);
            else
                show_notice("NOTICE!", "No Tavik Export Is Installed");
        }
        ExportFil->SetItemIndex(0);
    });
}

void TCirAct::TavikdirectClick(TObject*) {
    guarded_handler(WindowNumber * 100 + fail_tavik, [&] {
        if (!host_known())
            show_host_information();
        else if (calvera::ui::active_append_available())
            calvera::ui::append_active_directly(*this);
        else
            show_notice("NOTICE!", "No Tavik Export Is Installed");
    });
}

// ---- refresh after a change ------------------------------------------------------------------

void TCirAct::RefreshViews() {
    ViewInit.val = 0;
    Repaint();
    if (NetBox->Visible()) {
        byte_guard refill(refill_netlists, std::uint8_t{1});
        NetListClick(nullptr);
    }
}
