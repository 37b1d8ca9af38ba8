// The design panel's distributed view: its controls, the guard, the two repaints, the panel's
// follow-ups and the handlers that pass the user's actions on to the hidden distributed window.
#include "ui/vanter/distributed_view.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "circuit/lines/records.h"
#include "design/design_state.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "platform/images.h"
#include "ui/dialog_controls.h"
#include "ui/dialogs/landing_frame.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/vanter/vanter_panel.h"

namespace {

constexpr std::uint16_t copy_key = 67;  // C

using calvera::ui::dialog::placed;

// What a forwarding handler writes into the window's control of the same name.
enum class pass { checked, text, index, position, click, nothing };
// What follows the write: the window paints (onto the view's paint box through its canvas, or
// plainly), the panel refreshes, updates, both, or a spinner's sequence.
enum class finish { through_frame, plain, refresh, update, tail, spinner, none };

struct forward_row {
    const char* control;
    pass write;
    finish then;
};

// The view's forwarding handlers as data, one row per control.
constexpr forward_row forward_rows[] = {
    {"Layout", pass::checked, finish::through_frame},
    {"SigDig", pass::text, finish::through_frame},
    {"Zoom", pass::checked, finish::plain},
    {"Acomp", pass::checked, finish::through_frame},
    {"Balance", pass::checked, finish::tail},
    {"Dispq", pass::checked, finish::plain},
    {"Dispr", pass::checked, finish::plain},
    // The resonator box: the window keeps the values; its own handlers of them do nothing.
    {"EndCup", pass::checked, finish::tail},
    {"ResCon", pass::text, finish::update},
    {"ResConTab", pass::position, finish::spinner},
    {"ResCup", pass::index, finish::tail},
    {"ReRes", pass::nothing, finish::tail},
    {"ResDef1", pass::nothing, finish::tail},
    {"HairCon", pass::text, finish::update},
    {"HairConTab", pass::position, finish::spinner},
    // Printing, copying, the netlist and the annotation: the window's handlers.
    {"Print", pass::click, finish::none},
    {"Copy", pass::click, finish::none},
    {"NetList", pass::click, finish::refresh},
    {"Annote", pass::click, finish::refresh},
    {"PrintNet", pass::click, finish::none},
    {"CopyNet", pass::click, finish::none},
    {"SaveNet", pass::click, finish::none},
    {"CloseNet", pass::click, finish::refresh},
    {"OKannote", pass::click, finish::refresh},
    {"ClearAnnote", pass::click, finish::refresh},
    {"CancelAnnotate", pass::click, finish::refresh},
    {"Annote1", pass::text, finish::none},
    {"Annote2", pass::text, finish::none},
    // The exports.
    {"SonExpOpt", pass::index, finish::tail},
    {"SonExpOK", pass::click, finish::none},
    {"Tavikdirect", pass::click, finish::none},
    // "Edit": the window's handler does nothing.
    {"Edit", pass::nothing, finish::none},
};

const forward_row& row_of(const char* control) {
    for (const forward_row& r : forward_rows)
        if (std::strcmp(r.control, control) == 0) return r;
    static constexpr forward_row none{"", pass::nothing, finish::none};
    return none;
}

// The value of the view's control into the window's control of the same name; an assignment
// that changes the value runs the window's own handler of that control.
void write_into(const TControl& mine, TControl& theirs, pass what) {
    switch (what) {
        case pass::checked:
            if (auto* a = dynamic_cast<const TCheckBox*>(&mine))
                if (auto* b = dynamic_cast<TCheckBox*>(&theirs)) b->SetChecked(a->Checked());
            if (auto* a = dynamic_cast<const TRadioButton*>(&mine))
                if (auto* b = dynamic_cast<TRadioButton*>(&theirs)) b->SetChecked(a->Checked());
            break;
        case pass::text:
            if (auto* a = dynamic_cast<const TCustomEdit*>(&mine))
                if (auto* b = dynamic_cast<TCustomEdit*>(&theirs)) b->SetText(a->Text());
            break;
        case pass::index:
            if (auto* a = dynamic_cast<const TRadioGroup*>(&mine))
                if (auto* b = dynamic_cast<TRadioGroup*>(&theirs)) b->SetItemIndex(a->ItemIndex());
            break;
        case pass::position:
            if (auto* a = dynamic_cast<const TScrollBar*>(&mine))
                if (auto* b = dynamic_cast<TScrollBar*>(&theirs)) b->SetPosition(a->Position());
            break;
        case pass::click: theirs.Click(); break;
        case pass::nothing: break;
    }
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------

TVanterTrn::TVanterTrn(TComponent* owner) : TFrame(owner) {
    Note = placed<TImage>(this, this, "Note", "", "", 0, 0, 20, 20);
    Note->SetVisible(false);
    Line = placed<TImage>(this, this, "Line", "", "", 0, 0, 20, 20);
    Line->SetVisible(false);
    SigDigtxt = placed<TLabel>(this, this, "SigDigtxt", "Digs", "", 0, 4, 22, 13);

    SonExportOpt = placed<TGroupBox>(this, this, "SonExportOpt", "Sonnet Matching Network Export Option", "", 0, 0, 300, 118);
    SonExportOpt->SetVisible(false);
    SonExpOpt = placed<TRadioGroup>(this, SonExportOpt, "SonExpOpt", "", "Load Model of the Sonnet Project", 8, 16, 284, 48);
    for (const char* item : {"Simulate With Full Complexl Load", "Simulate With Line Impedance Load Port"})
        SonExpOpt->Items()->Add(item);
    SonExpOpt->SetItemIndex(0);
    SonExpNote1 = placed<TLabel>(this, SonExportOpt, "SonExpNote1", "Obtains S11 of the Network With Complex Load", "", 8,
                               66, 284, 16);
    SonExpNote2 = placed<TLabel>(this, SonExportOpt, "SonExpNote2",
                               "Obtains S Parameters of the Network With Line Termination", "", 8, 66, 284, 16);
    SonExpNote2->SetVisible(false);
    SonExpOK = placed<TButton>(this, SonExportOpt, "SonExpOK", "OK", "Export With the Chosen Load", 8, 88, 58, 22);

    NetBox = placed<TGroupBox>(this, this, "NetBox", "SPICE Netlist", "", 8, 60, 560, 400);
    NetBox->SetVisible(false);
    NetBox->SetColor(clAqua);
    DataNet = placed<TMemo>(this, NetBox, "DataNet", "", "Spice Netlist", 8, 16, 544, 340);
    DataNet->SetReadOnly(true);
    DataNet->SetWordWrap(false);
    DataNet->SetScrollBars(ssVertical);
    DataNet->Font()->SetName("Courier New");
    PrintNet = placed<TButton>(this, NetBox, "PrintNet", "Print", "Print Net List", 8, 360, 60, 22);
    CopyNet = placed<TButton>(this, NetBox, "CopyNet", "Copy", "Copy Net List to Windows Clipboard", 74, 360, 60, 22);
    SaveNet = placed<TButton>(this, NetBox, "SaveNet", "Save", "Save Net List to a Text File", 140, 360, 60, 22);
    CloseNet = placed<TButton>(this, NetBox, "CloseNet", "Close", "Close Net List Window", 206, 360, 60, 22);
    Comp = placed<TButton>(this, NetBox, "Comp", "Comp", "", 272, 360, 60, 22);
    Comp->SetVisible(false);

    AnnoteBox = placed<TGroupBox>(this, this, "AnnoteBox", "Annotate", "", 4, 80, 420, 104);
    AnnoteBox->SetVisible(false);
    AnnoteBox->SetColor(clAqua);
    Annote1 = placed<TEdit>(this, AnnoteBox, "Annote1", "", "Enter Line 1 Text to Annotate", 8, 18, 404, 21);
    Annote2 = placed<TEdit>(this, AnnoteBox, "Annote2", "", "Enter Line 2 Text to Annotate", 8, 44, 404, 21);
    OKannote = placed<TButton>(this, AnnoteBox, "OKannote", "OK", "Close and Save Annotations", 8, 72, 58, 22);
    ClearAnnote = placed<TButton>(this, AnnoteBox, "ClearAnnote", "Clear", "Clear Annotation Entries", 72, 72, 58, 22);
    CancelAnnotate = placed<TButton>(this, AnnoteBox, "CancelAnnotate", "Cancel", "Close and Ignore", 136, 72, 58, 22);

    Reso = placed<TCheckBox>(this, this, "Reso", "Resonator Translations", "Display Band Pass Resonator and Control Panel",
                           0, 20, 140, 17);
    Reso->SetVisible(false);
    ScrollBar = placed<TScrollBar>(this, this, "ScrollBar", "", "", 0, 0, 100, 16);
    ScrollBar->SetVisible(false);
    SigDig = placed<TEdit>(this, this, "SigDig", "", "Set Number of Significant Digits", 0, 2, 28, 17);
    SigDig->SetText("4");
    Zoom = placed<TCheckBox>(this, this, "Zoom", "Fit", "Fit to Screen", 0, 0, 36, 17);
    Balance = placed<TCheckBox>(this, this, "Balance", "Balance", "Display Balanced Filter", 0, 20, 62, 17);
    Acomp = placed<TCheckBox>(this, this, "Acomp", "Other Info", "", 0, 0, 76, 17);
    Dispq = placed<TRadioButton>(this, this, "Dispq", "Q", "Display Element Q's", 0, 20, 34, 17);
    Dispq->SetChecked(true);
    Dispq->SetVisible(false);
    Dispr = placed<TRadioButton>(this, this, "Dispr", "Res",
                               "Display Equivalent Resistance to Q at the Dominant Frequency", 0, 20, 42, 17);
    Dispr->SetVisible(false);
    ResDef1 = placed<TButton>(this, this, "ResDef1", "Restore", "Restore to Original Schematic", 0, 0, 52, 17);
    ResDef1->SetVisible(false);
    Frequency = placed<TButton>(this, this, "Frequency", "Freq", "Display Circuit Frequency Response", 0, 0, 52, 17);
    Time = placed<TButton>(this, this, "Time", "Time", "Display Circuit Time Response", 0, 0, 52, 17);
    Exit = placed<TButton>(this, this, "Exit", "Exit", "Exit and Close", 0, 0, 52, 17);
    Exit->SetVisible(false);
    Reflect = placed<TButton>(this, this, "Reflect", "Ref in", "Display Circuit Input Reflection Coefficient", 0, 0, 52, 17);
    Save = placed<TButton>(this, this, "Save", "Freeze", "Freeze the Schematic in a New Window", 0, 0, 52, 17);
    Roout = placed<TButton>(this, this, "Roout", "Ref out", "Display Circuit Output Reflection Coefficient", 0, 0, 52, 17);
    Tavik = placed<TButton>(this, this, "Tavik", "Tavik", "Send to Orvex", 0, 0, 52, 17);
    Tavik->SetVisible(false);
    Layout = placed<TCheckBox>(this, this, "Layout", "Layout View", "", 0, 0, 84, 17);
    ExportFil = placed<TComboBox>(this, this, "ExportFil", "", "Export to Other Software", 0, 60, 106, 21);
    for (const char* item : {"Export", "DXF AutoCAD", "Sonnet Save", "Sonnet Launch", "Sonnet Direct", "Touchstone Z",
                             "Touchstone Y", "Touchstone S"})
        ExportFil->Items()->Add(item);
    ExportFil->SetItemIndex(0);
    ExportFil->SetVisible(false);
    Sparam = placed<TButton>(this, this, "Sparam", "S parm", "Display Circuit S Parameter (Scatter Matrix)", 0, 0, 52, 17);

    ResBox = placed<TGroupBox>(this, this, "ResBox", "Coupled Resonator Parameters", "", 0, 0, resonator_box_width,
                             resonator_box_height);
    ResBox->SetVisible(false);
    Res = build_resonator_box(this, ResBox);

    Copy = placed<TButton>(this, this, "Copy", "Copy", "Copy the Schematic to the Clipboard", 0, 0, 52, 17);
    Print = placed<TButton>(this, this, "Print", "Print", "Print the Schematic", 0, 0, 52, 17);
    NetList = placed<TButton>(this, this, "NetList", "NetList", "Display Spice Net List", 0, 0, 52, 17);
    Annote = placed<TButton>(this, this, "Annote", "Annote", "", 0, 0, 52, 17);
    Impedance = placed<TButton>(this, this, "Impedance", "Z in", "Display Circuit Input Impedance", 0, 0, 52, 17);
    Zout = placed<TButton>(this, this, "Zout", "Z out", "Display Circuit Output Impedance", 0, 0, 52, 17);
    Tavikdirect = placed<TButton>(this, this, "Tavikdirect", "Tavik >",
                                "Append Directly to Tavik Using Exisiting Export Setup Entries", 0, 0, 52, 17);
    Tavikdirect->SetVisible(false);
    Edit = placed<TButton>(this, this, "Edit", "Edit", "Restore to Original Schematic", 0, 0, 52, 17);
    Edit->SetVisible(false);
    // "Edit" has no command, in the window as in the view: shown disabled where it shows.
    Edit->SetEnabled(false);
    LandingFrame1 = new TLandingFrame(this);
    LandingFrame1->SetParent(this);
    LandingFrame1->SetVisible(false);
    CSTdirect = placed<TButton>(this, this, "CSTdirect", "CST >",
                              "Append Directly to Tavik Using Exisiting Export Setup Entries", 0, 0, 52, 17);
    CSTdirect->SetVisible(false);
    SonnetBox = placed<TGroupBox>(this, this, "SonnetBox", "", "", 0, 0, 100, 50);
    SonnetBox->SetVisible(false);

    // The response buttons have no command in the view (the panel keeps them hidden).
    for (TButton* b : {Frequency, Time, Reflect, Roout, Impedance, Zout, Sparam, Save, Exit})
        b->SetVisible(false);

    OnClick = bind_event(this, &TVanterTrn::FrameClick);
    OnResize = bind_event(this, &TVanterTrn::FrameResize);
    Layout->OnClick = bind_event(this, &TVanterTrn::LayoutClick);
    SigDig->OnChange = bind_event(this, &TVanterTrn::SigDigChange);
    Zoom->OnClick = bind_event(this, &TVanterTrn::ZoomClick);
    Acomp->OnClick = bind_event(this, &TVanterTrn::AcompClick);
    Balance->OnClick = bind_event(this, &TVanterTrn::BalanceClick);
    Dispq->OnClick = bind_event(this, &TVanterTrn::DispqClick);
    Dispr->OnClick = bind_event(this, &TVanterTrn::DisprClick);
    ScrollBar->OnScroll = bind_event(this, &TVanterTrn::ScrollBarScroll);
    ScrollBar->OnKeyDown = bind_event(this, &TVanterTrn::ScrollBarKeyDown);
    Reso->OnClick = bind_event(this, &TVanterTrn::ResoClick);
    Res.EndCup->OnClick = bind_event(this, &TVanterTrn::EndCupClick);
    Res.ResCon->OnChange = bind_event(this, &TVanterTrn::ResConChange);
    Res.ResConTab->OnChange = bind_event(this, &TVanterTrn::ResConTabChange);
    Res.ResCup->OnClick = bind_event(this, &TVanterTrn::ResCupClick);
    Res.ReRes->OnClick = bind_event(this, &TVanterTrn::ReResClick);
    ResDef1->OnClick = bind_event(this, &TVanterTrn::ResDef1Click);
    Res.HairCon->OnChange = bind_event(this, &TVanterTrn::HairConChange);
    Res.HairConTab->OnChange = bind_event(this, &TVanterTrn::HairConTabChange);
    Print->OnClick = bind_event(this, &TVanterTrn::printClick);
    Copy->OnClick = bind_event(this, &TVanterTrn::CopyClick);
    NetList->OnClick = bind_event(this, &TVanterTrn::NetListClick);
    Annote->OnClick = bind_event(this, &TVanterTrn::AnnotateClick);
    PrintNet->OnClick = bind_event(this, &TVanterTrn::PrintNetClick);
    CopyNet->OnClick = bind_event(this, &TVanterTrn::CopyNetClick);
    SaveNet->OnClick = bind_event(this, &TVanterTrn::SaveNetClick);
    CloseNet->OnClick = bind_event(this, &TVanterTrn::CloseNetClick);
    OKannote->OnClick = bind_event(this, &TVanterTrn::OKannoteClick);
    ClearAnnote->OnClick = bind_event(this, &TVanterTrn::ClearAnnoteClick);
    CancelAnnotate->OnClick = bind_event(this, &TVanterTrn::CancelAnnotateClick);
    Annote1->OnChange = bind_event(this, &TVanterTrn::Annote1Change);
    Annote2->OnChange = bind_event(this, &TVanterTrn::Annote2Change);
    ExportFil->OnChange = bind_event(this, &TVanterTrn::ExportFilChange);
    SonExpOpt->OnClick = bind_event(this, &TVanterTrn::SonExpOptClick);
    SonExpOK->OnClick = bind_event(this, &TVanterTrn::SonExpOKClick);
    Tavikdirect->OnClick = bind_event(this, &TVanterTrn::TavikdirectClick);
    Edit->OnClick = bind_event(this, &TVanterTrn::EditClick);
    // The panel's view has no "CST >" command (the button stays hidden).
    // "Close" on the partner information closes the window's, which the view shows.
    for (TButton* close : {LandingFrame1->TavikClose, LandingFrame1->SonnetClose})
        close->OnClick = bind_event(this, &TVanterTrn::PartnerCloseClick);
}

void TVanterTrn::PartnerCloseClick(TObject* Sender) {
    LandingFrame1->TavikCloseClick(Sender);
    if (TCirTline* w = ForwardingWindow()) {
        w->LandingFrame1->TavikCloseClick(w);
        PanelRefresh();
    }
}

void TVanterTrn::Attach(TImage* paint_box) {
    TrnPaint = paint_box;
    if (TrnPaint == nullptr) return;
    TrnPaint->OnMouseDown = bind_event(this, &TVanterTrn::TrnPaintMouseDown);
    TrnPaint->OnMouseMove = bind_event(this, &TVanterTrn::TrnPaintMouseMove);
    TrnPaint->OnMouseUp = bind_event(this, &TVanterTrn::TrnPaintMouseUp);
    TrnPaint->SendToBack();
}

// ---- the window, the guard, the repaints and the panel's follow-ups ---------------------------

TCirTline* TVanterTrn::Window() {
    if (Main == nullptr) return nullptr;
    return Main->CirTlineWindows[0].get();
}

TCirTline* TVanterTrn::ForwardingWindow() {
    TCirTline* w = Window();
    return w != nullptr && w->PanelMirroring == 0 ? w : nullptr;
}

void TVanterTrn::RepaintThroughFrame(TCirTline& w) {
    if (TrnPaint == nullptr) {
        PlainRepaint(w);
        return;
    }
    // The window's canvas points at the paint box for this one paint and is handed back on
    // every way out.
    TCanvas* canvas = w.Canvas();
    const TCanvasHandle own = canvas->HandleAllocated() ? canvas->Handle() : TCanvasHandle();
    const TRef<TCirTline> alive(&w);
    on_scope_exit hand_back([&] {
        if (alive) canvas->SetHandle(own);
    });
    canvas->SetHandle(TrnPaint->Canvas()->Handle());
    PlainRepaint(w);
}

void TVanterTrn::PlainRepaint(TCirTline& w) {
    if (w.OnPaint) w.OnPaint(this);
}

void TVanterTrn::PanelRefresh() {
    if (Main != nullptr && Main->MainBasic != nullptr) Main->MainBasic->VanterRefresh();
}

void TVanterTrn::PanelUpdate() {
    if (Main == nullptr || Main->MainBasic == nullptr) return;
    if (Main->ErrorMemo->Visible()) return;
    Main->MainBasic->VanterUpdate(1);
}

void TVanterTrn::PanelTail() {
    PanelRefresh();
    PanelUpdate();
}

namespace {

// One forwarding handler: the guard, the write into the window's control of the same name,
// then the row's follow-up.
void forward(TVanterTrn& view, const char* control) {
    const forward_row& row = row_of(control);
    TCirTline* w = TVanterTrn::ForwardingWindow();
    if (w == nullptr) return;
    auto* mine = dynamic_cast<TControl*>(view.FindComponent(row.control));
    auto* theirs = dynamic_cast<TControl*>(w->FindComponent(row.control));
    if (mine != nullptr && theirs != nullptr) write_into(*mine, *theirs, row.write);
    TCirTline* now = TVanterTrn::Window();
    switch (row.then) {
        case finish::through_frame:
            if (now != nullptr) view.RepaintThroughFrame(*now);
            break;
        case finish::plain:
            if (now != nullptr) view.PlainRepaint(*now);
            break;
        case finish::refresh: TVanterTrn::PanelRefresh(); break;
        case finish::update: TVanterTrn::PanelUpdate(); break;
        case finish::tail: TVanterTrn::PanelTail(); break;
        case finish::spinner:
            // A spinner step: the refresh, "Recalc" whole (its own refresh and update), and the
            // update once more.
            TVanterTrn::PanelRefresh();
            view.ReResClick(&view);
            TVanterTrn::PanelUpdate();
            break;
        case finish::none: break;
    }
}

}  // namespace

// ---- the display options --------------------------------------------------------------------

void TVanterTrn::FrameClick(TObject*) {}

void TVanterTrn::FrameResize(TObject*) {
    const int width = default_window_width > 0 ? default_window_width : 660;
    const int height = default_window_height > 0 ? default_window_height : 462;
    SetHeight(height);
    SetWidth(width * 86 / 100);
    if (TrnPaint != nullptr) TrnPaint->SetBounds(0, 0, Width(), Height());
    LandingFrame1->FrameResize(this);
    SetColor(static_cast<TColor>(design_objects().active_palette.forecolor));
}

void TVanterTrn::LayoutClick(TObject*) { forward(*this, "Layout"); }
void TVanterTrn::SigDigChange(TObject*) { forward(*this, "SigDig"); }
void TVanterTrn::ZoomClick(TObject*) { forward(*this, "Zoom"); }
void TVanterTrn::AcompClick(TObject*) { forward(*this, "Acomp"); }
void TVanterTrn::BalanceClick(TObject*) { forward(*this, "Balance"); }
void TVanterTrn::DispqClick(TObject*) { forward(*this, "Dispq"); }
void TVanterTrn::DisprClick(TObject*) { forward(*this, "Dispr"); }

void TVanterTrn::ScrollBarScroll(TObject*, TScrollCode, int& ScrollPos) {
    TCirTline* w = Window();
    if (w == nullptr) return;
    // The bar moves after this event: the window's bar takes the place it moves to, so the
    // window and the view stand at the same position. Made also while a copy runs.
    w->ScrollBar->SetParams(ScrollPos, ScrollBar->Min(), ScrollBar->Max());
    if (TCirTline* now = ForwardingWindow()) PlainRepaint(*now);
}

// ---- the resonator box ----------------------------------------------------------------------

void TVanterTrn::ResoClick(TObject*) {
    TCirTline* w = Window();
    if (w == nullptr) return;
    if (w->PanelMirroring == 0) w->Reso->SetChecked(Reso->Checked());
    w->ResBox->SetVisible(ResBox->Visible());
    if (ForwardingWindow() == nullptr) return;
    PanelTail();
}

void TVanterTrn::EndCupClick(TObject*) { forward(*this, "EndCup"); }
void TVanterTrn::ResConChange(TObject*) { forward(*this, "ResCon"); }
void TVanterTrn::ResConTabChange(TObject*) { forward(*this, "ResConTab"); }
void TVanterTrn::ResCupClick(TObject*) { forward(*this, "ResCup"); }
void TVanterTrn::ReResClick(TObject*) { forward(*this, "ReRes"); }
void TVanterTrn::ResDef1Click(TObject*) { forward(*this, "ResDef1"); }
void TVanterTrn::HairConChange(TObject*) { forward(*this, "HairCon"); }
void TVanterTrn::HairConTabChange(TObject*) { forward(*this, "HairConTab"); }

// ---- printing, copying, the netlist and the annotation ----------------------------------------

void TVanterTrn::printClick(TObject*) { forward(*this, "Print"); }
void TVanterTrn::CopyClick(TObject*) { forward(*this, "Copy"); }
void TVanterTrn::NetListClick(TObject*) { forward(*this, "NetList"); }
void TVanterTrn::AnnotateClick(TObject*) { forward(*this, "Annote"); }
void TVanterTrn::PrintNetClick(TObject*) { forward(*this, "PrintNet"); }
void TVanterTrn::CopyNetClick(TObject*) { forward(*this, "CopyNet"); }
void TVanterTrn::SaveNetClick(TObject*) { forward(*this, "SaveNet"); }
void TVanterTrn::CloseNetClick(TObject*) { forward(*this, "CloseNet"); }
void TVanterTrn::OKannoteClick(TObject*) { forward(*this, "OKannote"); }
void TVanterTrn::ClearAnnoteClick(TObject*) { forward(*this, "ClearAnnote"); }
void TVanterTrn::CancelAnnotateClick(TObject*) { forward(*this, "CancelAnnotate"); }

namespace {

// The window stores an annotation line in a field of fixed size: the view's edit keeps no more
// than that, so nothing typed is cut silently when the line is stored.
void keep_to_line_size(TEdit* edit) {
    char line[transline::annote_size];
    if (copy_edit_text(line, edit) < edit->Text().size()) edit->SetText(line);
}

}  // namespace

void TVanterTrn::Annote1Change(TObject*) {
    if (ForwardingWindow() == nullptr) return;
    keep_to_line_size(Annote1);
    forward(*this, "Annote1");
}

void TVanterTrn::Annote2Change(TObject*) {
    if (ForwardingWindow() == nullptr) return;
    keep_to_line_size(Annote2);
    forward(*this, "Annote2");
}

void TVanterTrn::ScrollBarKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == copy_key) CopyClick(this);
}

void TVanterTrn::TrnPaintMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (TCirTline* w = Window()) w->FormMouseDown(Sender, Button, Shift, X, Y);
}

void TVanterTrn::TrnPaintMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    if (TCirTline* w = Window()) w->FormMouseMove(Sender, Shift, X, Y);
}

void TVanterTrn::TrnPaintMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (TCirTline* w = Window()) w->FormMouseUp(Sender, Button, Shift, X, Y);
}

// ---- the exports ----------------------------------------------------------------------------

void TVanterTrn::ExportFilChange(TObject*) {
    TCirTline* w = ForwardingWindow();
    if (w == nullptr) return;
    // The two lists hold the same entries: the index names the same one. Choosing an item from
    // code runs no handler, so the window's runs here, once.
    w->ExportFil->SetItemIndex(ExportFil->ItemIndex());
    w->ExportFilChange(this);
    PanelRefresh();
}

void TVanterTrn::SonExpOptClick(TObject*) { forward(*this, "SonExpOpt"); }
void TVanterTrn::SonExpOKClick(TObject*) { forward(*this, "SonExpOK"); }
void TVanterTrn::TavikdirectClick(TObject*) { forward(*this, "Tavikdirect"); }
void TVanterTrn::EditClick(TObject*) { forward(*this, "Edit"); }
void TVanterTrn::CSTdirectClick(TObject*) {}
