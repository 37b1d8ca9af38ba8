// The distributed filter window: construction, the set-up from the line page and the circuit
// table, paint and layout, the display options, the rubber band, copy and print, the netlist
// panel and the annotation box.
#include "ui/circuit_windows/line_window.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/lines/realisation.h"
#include "circuit/lines/window_rules.h"
#include "circuit/window_rules.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "export/distributed_netlist.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "paint/distributed_painter.h"
#include "paint/graphics_form.h"
#include "paint/rubber_band.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "platform/printer.h"
#include "paint/formula_painter.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/circuit_windows/window_layout.h"
#include "ui/control_helpers.h"
#include "ui/dialog_controls.h"
#include "ui/dialogs/landing_frame.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/graphs/text_printing.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/host_export/orvex_page.h"
#include "ui/main_window/param_from_main.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/panel_targets.h"

namespace rules = line_window_rules;

using namespace circuit_window_layout;

namespace {

// Failure points of the window's handlers (plus WindowNumber x 100).
constexpr int fail_paint = 4000;
constexpr int fail_copy = 4001;
constexpr int fail_mouse_down = 4006;
constexpr int fail_mouse_move = 4007;
constexpr int fail_netlist = 4008;
constexpr int fail_layout = 4020;

constexpr std::uint16_t copy_key = 67;   // C
constexpr std::uint16_t enter_key = 13;


TRadioButton* make_radio(TForm* form, const char* name, const char* caption, const char* hint, int width) {
    auto* r = new TRadioButton(form);
    r->SetName(name);
    r->SetParent(form);
    r->SetCaption(caption);
    r->SetHint(hint);
    r->SetBounds(0, 0, width, 17);
    return r;
}

// The option block of a window number (0..8).
trn_init& options_of(int n) { return trninit[std::clamp(n, 0, 8)]; }

bool slot_ok(int n) { return n >= 0 && n <= 8; }

// The substrate the line page describes.
rules::substrate_inputs page_substrate() {
    rules::substrate_inputs in;
    if (Main == nullptr) return in;
    TMain& m = *Main;
    in.substrate_shown = m.Trans_Sub->Visible();
    in.physical_item = m.PhysType->ItemIndex();
    in.cover = m.ETCover->Checked();
    in.unbalanced = m.ETUnbal->Checked();
    in.units = ETunits;
    in.thickness = parse_value(m.Strip_Thick->Text());
    in.height = parse_value(m.Diel_Height->Text());
    in.lower_height = parse_value(m.Diel_Height2->Text());
    in.suspension = parse_value(m.Suspend_Height->Text());
    in.cover_height = parse_value(m.Cover_Height->Text());
    in.resistivity = parse_value(m.Strip_Resis->Text());
    in.resistivity_item = m.Strip_Resis_Select->ItemIndex();
    in.loss_tangent = parse_value(m.Diel_Loss->Text());
    in.loss_tangent_item = m.Diel_Loss_Select->ItemIndex();
    in.er = parse_value(m.ETVo->Text());
    return in;
}

// The SPICE netlist of a line block over the main window's graph ranges.
std::vector<std::string> line_netlist_lines(transline& t) {
    distributed_netlist_range range;
    range.Minf = minf;
    range.Maxf = maxf;
    range.Mint = mint;
    range.Maxt = maxt;
    range.time_range_chosen = circuit_windows::main_time_range_chosen();
    range.freq_points = freq_points > 0 ? freq_points : 500;
    return write_distributed_netlist(t, range);
}

}  // namespace

// ---- construction ----------------------------------------------------------------------------

TCirTline::TCirTline(TComponent* owner) : TForm(owner) {
    for (auto& b : blocks_) b = std::make_unique<transline>();
    SetCaption("Transmission Line Filter 2");
    SetBounds(80, 80, 900, 560);
    SetColor(clWindow);

    Print = make_button(this, nullptr, "Print", "Print", "Print Schematic");
    NetList = make_button(this, nullptr, "NetList", "NetList", "Display Spice Net List");
    Freeze = make_button(this, nullptr, "Save", "Freeze", "Freeze the Schematic in a New Window");
    Frequency = make_button(this, nullptr, "Frequency", "Freq", "Frequency Response of this Schematic");
    Sparam = make_button(this, nullptr, "Sparam", "S parm", "S Parameters of this Schematic");
    Copy = make_button(this, nullptr, "Copy", "Copy", "Copy Schematic to Windows Clipboard");
    MCarlo = make_button(this, nullptr, "MCarlo", "MCarlo", "Monte Carlo Analysis");
    ResDef1 = make_button(this, nullptr, "ResDef1", "Restore", "Restore to Original Schematic");
    Time = make_button(this, nullptr, "Time", "Time", "Time Response of this Schematic");
    Impedance = make_button(this, nullptr, "Impedance", "Z in", "Input Impedance of this Schematic");
    Annote = make_button(this, nullptr, "Annote", "Annote", "Annotate the Schematic");
    Edit = make_button(this, nullptr, "Edit", "Edit", "Edit the Schematic");
    Zout = make_button(this, nullptr, "Zout", "Z out", "Output Impedance of this Schematic");
    Reflect = make_button(this, nullptr, "Reflect", "Ref in", "Input Reflection of this Schematic");
    Roout = make_button(this, nullptr, "Roout", "Ref out", "Output Reflection of this Schematic");
    Exit = make_button(this, nullptr, "Exit", "Exit", "Exit and Close");
    Tavikdirect = make_button(this, nullptr, "Tavikdirect", "Tavik >", "Export to Tavik");
    CSTdirect = make_button(this, nullptr, "CSTdirect", "CST >", "Export to CST");
    CSTdirect->SetVisible(false);

    ExportFil = new TComboBox(this);
    ExportFil->SetName("ExportFil");
    ExportFil->SetParent(this);
    ExportFil->SetText("Export");
    ExportFil->SetHint("Export the Schematic");
    ExportFil->SetWidth(100);

    Zoom = make_check(this, "Zoom", "Fit", "Fit the Schematic to the Window", 36);
    Balance = make_check(this, "Balance", "Balance", "Display Balanced Filter", 62);
    Acomp = make_check(this, "Acomp", "Other Info", "Display Other Information", 76);
    Reso = make_check(this, "Reso", "Resonator Translations", "Coupled Resonator Translations", 140);
    Layout = make_check(this, "Layout", "Layout View", "Display the Physical Layout", 84);
    Dispq = make_radio(this, "Dispq", "Q", "Display Element Q", 34);
    Dispr = make_radio(this, "Dispr", "Res", "Display Equivalent Resistance", 42);
    Dispq->SetChecked(true);

    SigDig = new TEdit(this);
    SigDig->SetName("SigDig");
    SigDig->SetParent(this);
    SigDig->SetHint("Significant Digits of the Values");
    SigDig->SetBounds(0, 2, 28, 17);
    SigDig->SetText("4");
    SigDigtxt = make_label(this, nullptr, "SigDigtxt", "Digs");
    SigDigtxt->SetTop(4);

    ResBox = new TGroupBox(this);
    ResBox->SetName("ResBox");
    ResBox->SetParent(this);
    ResBox->SetCaption("Coupled Resonator Parameters");
    ResBox->SetBounds(0, 0, resonator_box_width, resonator_box_height);
    ResBox->SetVisible(false);
    ResBox->SetEnabled(false);
    Res = build_resonator_box(this, ResBox);

    AnnoteBox = new TGroupBox(this);
    AnnoteBox->SetName("AnnoteBox");
    AnnoteBox->SetParent(this);
    AnnoteBox->SetCaption("Annotate");
    AnnoteBox->SetBounds(4, 80, annotation_box_width, 104);
    AnnoteBox->SetVisible(false);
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
    lay_out_annotation_box(AnnoteBox, Annote1, Annote2, OKannote, ClearAnnote, CancelAnnotate);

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
    // The names the design panel's view finds them by.
    DataNet->SetName("DataNet");
    PrintNet->SetName("PrintNet");
    CopyNet->SetName("CopyNet");
    SaveNet->SetName("SaveNet");
    CloseNet->SetName("CloseNet");
    PrintNet->SetHint("Print Net List");
    CopyNet->SetHint("Copy Net List to Windows Clipboard");
    SaveNet->SetHint("Save Net List to a Text File");
    CloseNet->SetHint("Close Net List Window");
    Comp = make_button(this, NetBox, "Comp", "Comp", "");
    Comp->SetVisible(false);

    ScrollBar = new TScrollBar(this);
    ScrollBar->SetName("ScrollBar");
    ScrollBar->SetParent(this);
    ScrollBar->SetBounds(0, 500, 880, 16);

    namespace dialog = calvera::ui::dialog;
    SonExportOpt = dialog::box(this, this, "SonExportOpt", "Sonnet Matching Network Export Option", 0, 0, 300, 118);
    SonExportOpt->SetVisible(false);
    SonExpOpt = dialog::radio(this, SonExportOpt, "SonExpOpt", "", "Load Model of the Sonnet Project",
                              {"Simulate With Full Complexl Load", "Simulate With Line Impedance Load Port"}, 1, 8, 16,
                              284, 48);
    SonExpNote1 = make_label(this, SonExportOpt, "SonExpNote1", "Obtains S11 of the Network With Complex Load");
    SonExpNote2 =
        make_label(this, SonExportOpt, "SonExpNote2", "Obtains S Parameters of the Network With Line Termination");
    SonExpNote1->SetBounds(8, 66, 284, 16);
    SonExpNote2->SetBounds(8, 66, 284, 16);
    SonExpOK = make_button(this, SonExportOpt, "SonExpOK", "OK", "Export With the Chosen Load");
    SonExpOK->SetBounds(8, 88, 58, 22);
    LandingFrame1 = new TLandingFrame(this);
    LandingFrame1->SetParent(this);

    // Controls this window carries without a command of its own show disabled.
    for (TControl* c : std::initializer_list<TControl*>{Frequency, Time, Impedance, Zout, Sparam, Reflect, Roout,
                                                        ResDef1, Edit, MCarlo, CSTdirect, Comp, Reso})
        c->SetEnabled(false);
    Exit->SetVisible(false);

    Zoom->OnClick = bind_event(this, &TCirTline::ZoomClick);
    SigDig->OnChange = bind_event(this, &TCirTline::SigDigChange);
    Acomp->OnClick = bind_event(this, &TCirTline::AcompClick);
    Layout->OnClick = bind_event(this, &TCirTline::LayoutClick);
    Balance->OnClick = bind_event(this, &TCirTline::BalanceClick);
    Dispq->OnClick = bind_event(this, &TCirTline::DispqClick);
    Dispr->OnClick = bind_event(this, &TCirTline::DisprClick);
    ScrollBar->OnChange = bind_event(this, &TCirTline::ScrollBarScroll);
    Exit->OnClick = bind_event(this, &TCirTline::ExitClick);
    Copy->OnClick = bind_event(this, &TCirTline::CopyClick);
    Print->OnClick = bind_event(this, &TCirTline::printClick);
    NetList->OnClick = bind_event(this, &TCirTline::NetListClick);
    PrintNet->OnClick = bind_event(this, &TCirTline::PrintNetClick);
    CopyNet->OnClick = bind_event(this, &TCirTline::CopyNetClick);
    SaveNet->OnClick = bind_event(this, &TCirTline::SaveNetClick);
    CloseNet->OnClick = bind_event(this, &TCirTline::CloseNetClick);
    Annote->OnClick = bind_event(this, &TCirTline::AnnotateClick);
    Freeze->OnClick = bind_event(this, &TCirTline::SaveClick);
    ExportFil->OnChange = bind_event(this, &TCirTline::ExportFilChange);
    Tavikdirect->OnClick = bind_event(this, &TCirTline::TavikdirectClick);
    SonExpOpt->OnClick = bind_event(this, &TCirTline::SonExpOptClick);
    SonExpOK->OnClick = bind_event(this, &TCirTline::SonExpOKClick);
    OKannote->OnClick = bind_event(this, &TCirTline::OKannoteClick);
    ClearAnnote->OnClick = bind_event(this, &TCirTline::ClearAnnoteClick);
    CancelAnnotate->OnClick = bind_event(this, &TCirTline::CancelAnnotateClick);
    OnCreate = bind_event(this, &TCirTline::FormCreate);
    OnShow = bind_event(this, &TCirTline::FormShow);
    OnActivate = bind_event(this, &TCirTline::FormActivate);
    OnPaint = bind_event(this, &TCirTline::FormPaint);
    OnResize = bind_event(this, &TCirTline::FormResize);
    OnClose = bind_event(this, &TCirTline::FormClose);
    OnMouseDown = bind_event(this, &TCirTline::FormMouseDown);
    OnMouseMove = bind_event(this, &TCirTline::FormMouseMove);
    OnMouseUp = bind_event(this, &TCirTline::FormMouseUp);
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Components(i)); c != nullptr && dynamic_cast<TCustomEdit*>(c) == nullptr)
            c->OnKeyDown = bind_event(this, &TCirTline::ControlKeyDown);
    OnKeyDown = bind_event(this, &TCirTline::ControlKeyDown);
    OnKeyPress = bind_event(this, &TCirTline::FormKeyPress);
    Annote1->OnKeyDown = bind_event(this, &TCirTline::AnnoteKeyDown);
    Annote2->OnKeyDown = bind_event(this, &TCirTline::AnnoteKeyDown);
}

TCirTline::~TCirTline() = default;

// ---- the blocks ------------------------------------------------------------------------------

void TCirTline::SelectLayoutView() {
    if (Balance->Checked()) {
        Working = &trnb();
        Reference = &trn_defb();
    } else {
        Working = &trn();
        Reference = &trn_def();
    }
    Base = &trn_bas();
}

transline* TCirTline::WorkingBlock() {
    SelectLayoutView();
    return Working;
}
transline* TCirTline::ReferenceBlock() {
    SelectLayoutView();
    return Reference;
}
transline* TCirTline::BaseBlock() {
    SelectLayoutView();
    return Base;
}

void TCirTline::ClearBlocks() {
    for (auto& b : blocks_) b->clear();
}

// ---- set-up ----------------------------------------------------------------------------------

void TCirTline::FormCreate(TObject*) {
    if (range_regraph) return;
    PanelMirroring = 0;
    if (creating_result_window) return;
    set_up();
}

bool TCirTline::set_up() {
    Printing = 0;
    byte_guard creating(Creating, std::uint8_t{1});
    byte_guard building(Building, std::uint8_t{1});
    byte_guard setup(painting_suspended, std::uint8_t{1});
    SetupRefused = false;
    if (Main != nullptr && Main->WindowState() == wsMaximized && !embedded_windows) SetFormStyle(fsStayOnTop);
    CopyInProgress = 0;
    Working = nullptr;
    Reference = nullptr;
    PagePlacement = {-10000, -10000, -10000, -10000};

    ExportFil->Items()->Clear();
    for (const std::string& item : rules::export_items(Main != nullptr && Main->PhysType->ItemIndex() > 0))
        ExportFil->Items()->Add(item);
    ExportFil->SetItemIndex(0);
    Dispr->SetChecked(options_of(WindowNumber).dispres != 0);
    Dispq->SetChecked(!Dispr->Checked());
    Exported = 0;
    LandingFrame1->SetVisible(false);
    LandingFrame1->HideBoxes();

    if (!controls_updating) {
        if (!slot_ok(pending_line_window_number) || !slot_ok(pending_circuit_variant)) {
            show_notice("Distributed Window Not Set Up",
                        "Window " + std::to_string(pending_line_window_number) + " or circuit slot " +
                            std::to_string(pending_circuit_variant) + " is outside 0 to 8");
            SetupRefused = true;
            return false;
        }
        WindowNumber = pending_line_window_number;
        if (!build_design()) {
            SetupRefused = true;
            return false;
        }
    }
    restore_options();

    const transline& w = trn();
    Frequency->SetVisible(!w.lzmode);
    Time->SetVisible(!w.lzmode);
    Impedance->SetVisible(true);
    Zout->SetVisible(true);
    Reflect->SetVisible(false);
    Roout->SetVisible(false);
    Sparam->SetVisible(w.param.TRg != 0 && w.param.TRl != 0);
    ApplyPanelRule();

    Building = 0;
    if (Visible()) {
        OKannoteClick(nullptr);
    } else {
        Annote1->SetText("");
        Annote2->SetText("");
    }
    SelectLayoutView();
    UpdateResonatorPanel();
    Comp->SetVisible(false);
    LastWindowState = wsNormal;
    Creating = 0;
    FormResize(nullptr);
    return true;
}

// Step 3 of the set-up: the substrate, the base block, the working blocks and, where the design
// asks for them, the balanced blocks, all from the variant the command names.
bool TCirTline::build_design() {
    const int v = pending_circuit_variant;
    TMain* m = Main;
    const bool combine = m != nullptr && (m->ETcomb->Checked() || m->ETDistribTop->Text() == "Notch Resonators" ||
                                          m->ETDistribTop->Text() == "Spaced Stubs");
    const rules::substrate_inputs in = page_substrate();
    // The substrate is read into a spare record first: a refused substrate leaves every block
    // of the earlier design as it was.
    tsub s = trn_bas().tsub;
    rules::read_substrate(in, s);
    const bool physical_group = m != nullptr && m->PhysType->Visible();
    switch (rules::check_substrate(s, physical_group, in.physical_item)) {
    case rules::substrate_check::zero_permittivity:
        show_notice("Error", "Dielectric Contrant Cannot be Zero", "Enter a Valid Er");
        return false;
    case rules::substrate_check::zero_thickness:
        show_notice("Error", "Conductor Width with Finite Resistivity Cannot be Zero.",
                    "Enter a Valid Conductor Width or Zero Resistivity");
        return false;
    case rules::substrate_check::ok:
        break;
    }
    s.update_line_constants();
    const int medium = s.tsubtype;
    for (transline* t : {&trn_defb(), &trnb(), &trn_def(), &trn()}) t->tsub = s;
    trn_bas().tsub = s;

    // The base block: the lossless electrical design without a medium.
    circuit& base = cir_bas[v];
    base.val = cir[v].val;
    trn_bas().tsub.set_medium_kind(0);
    base.param.Tcomb = 0;
    base.param.Tseg = 0;
    base.param.Tcap = 0;
    base.param.Tcoup = 0;
    base.param.Tstub = 0;
    base.nores = 1;
    realize_distributed_filter_with(trn_bas(), base, TZo, TVo, PVo, 0, 0, 200.0L * cir[v].param.cutfr, 0, false);
    const int ns = std::min(trn_bas().Ns, transline::positions - 2);
    for (int r = 1; r <= 8; ++r)
        for (int i = 1; i <= ns; ++i) {
            trn_bas().stub[r][i].stublump = 1;
            trn_bas().stub[r][i].stublnores = 1;
        }
    trn_bas().defdat = 1;

    const circuit display = circuit::prepare_display_copy(base);
    fill_param_from_main_window(trn().param);
    fill_param_from_main_window(trn_def().param);

    realize_distributed_filter(trn(), cir[v], base, TZo, TVo, PVo, TRo, TGo, Tnull, TSo, combine);
    trn().tsub = s;
    trn_def() = trn();
    trn_def().defdat = 1;

    const bool delay_equalize = m != nullptr && m->Equal->Checked();
    if (rules::realises_balanced_blocks(medium, delay_equalize, trn().param.itype)) {
        trnb().tsub = s;
        trn_defb().tsub = s;
        realize_distributed_filter(trnb(), cirb[v], display, TZo, TVo, PVo, TRo, TGo, Tnull, TSo, combine);
        realize_distributed_filter(trn_defb(), cir_defb[v], display, TZo, TVo, PVo, TRo, TGo, Tnull, TSo, combine);
    }

    // A coupled band stop of a symmetric design is marked so.
    if (bstop && trn().param.Tcoup) {
        const bool symmetric = rules::symmetric_design(true, true, trn().param.itype, trn_def().rg, trn_def().rl,
                                                       zeros.or);
        trn().lsym = trn_def().lsym = symmetric ? 1 : 0;
    }
    for (transline* t : {&trn(), &trn_def(), &trnb(), &trn_defb()}) t->disperr = cir[v].disperr;
    transline::collapse_marked_positions(trn(), trnb());
    transline::collapse_marked_positions(trn_def(), trn_defb());
    transline::collapse_marked_positions(trn_bas(), trn_defb());

    // The base block keeps the electrical design only.
    transline& b = trn_bas();
    const int last = std::min(b.Ns, transline::positions - 2);
    for (int i = 0; i <= last; ++i) {
        for (int r = 0; r < transline::stub_rows; ++r) {
            tstub& st = b.stub[r][i];
            st.stubWid = st.stubradang = st.stubradin = st.stubSoeff = st.stubradineff = 0;
            st.stubcap = st.stubviaind = st.stubRo = st.stubGo = 0;
            st.stublnores = 1;
        }
        tseg& g = b.seg[i];
        g.segWid = g.segGap = g.cap = g.viaind = g.capj = g.indj1 = g.indj2 = 0;
        g.Ro = g.Go = g.Re = 0;
        g.segnores = 1;
        if (!trn().seg[i].seglseg) g.So = 0;
    }
    b.defdat = 1;
    return true;
}

// Step 4: the window's options from the option block of its number.
void TCirTline::restore_options() {
    const trn_init& o = options_of(WindowNumber);
    trn().init = 1;
    {
        on_scope_exit clear_init([this] { trn().init = 0; });
        Acomp->SetChecked(o.lmore != 0);
        AcompClick(nullptr);
        Layout->SetChecked(o.layout != 0);
        LayoutClick(nullptr);
        Balance->SetChecked(false);
        Balance->SetVisible(false);
        const bool offered = rules::resonator_translations_offered(trn(), trn_def());
        Reso->SetVisible(offered);
        if (offered) Reso->SetChecked(o.rescheck != 0);
        Layout->SetVisible(trn_def().tsub.tsubtype > 0);
        Zoom->SetChecked(o.zoom != 0);
        ZoomClick(nullptr);
        SigDig->SetText(std::to_string(o.sigdig));
        SigDigChange(nullptr);
    }
}

void TCirTline::UpdateResonatorPanel() {
    const param& p = trn().param;
    ResBox->SetVisible(Reso->Checked() || (p.TDistTop > 1 && !p.TStubEqu && p.bpass));
    SelectLayoutView();
}

void TCirTline::InvalidateResponses(int) {
    // The window opens no response windows of its own: nothing is marked.
}

void TCirTline::RefreshViews(int all) {
    if (Building) return;
    InvalidateResponses(all);
    Repaint();
    if (NetBox->Visible()) {
        refill_netlists = 1;
        NetListClick(nullptr);
    }
    // An open export page follows the design shown.
    if (OrvexPage && OrvexPage->Visible()) TavikClick(nullptr);
}

// ---- show, close ----------------------------------------------------------------------------

void TCirTline::FormShow(TObject*) {
    if (Creating) return;
    const int h = standard_height() - 1;
    SigDig->SetHeight(h);
    end_selection(Selection);
    if (Zoom->CanFocus()) Zoom->SetFocus();
    ScrollBar->SetPosition(0);
    layout_net_box(NetBox, DataNet, PrintNet, CopyNet, SaveNet, CloseNet, ClientHeight(), ClientWidth(), ResBox);
    ApplyHints(hints_enabled != 0);
    if (SigDig->Text() == "0") SigDig->SetText("4");
    if (NetBox->Visible()) {
        refill_netlists = 1;
        NetListClick(nullptr);
    }
}

void TCirTline::FormActivate(TObject*) {
    SigDig->SetHeight(standard_height() - 1);
    end_selection(Selection);
    SelectLayoutView();
}

void TCirTline::FormClose(TObject*, TCloseAction&) {
    if (TOrvexpage* page = OrvexPage.get()) {
        try {
            const TRef<TOrvexpage> alive(page);
            if (page->Visible()) page->Close();
            if (alive && !is_permanent_form(alive.get())) delete alive.get();
        } catch (...) {
            // The page goes in every case; the window closes all the same.
        }
        OrvexPage = TRef<TOrvexpage>();
    }
    close_child_window(this);
    lhavetrn = 0;
}

void TCirTline::ExitClick(TObject*) { Close(); }

// ---- paint and layout ------------------------------------------------------------------------

void TCirTline::FormPaint(TObject*) {
    if (painting_suspended || design_loading || Creating) return;
    guarded_handler(WindowNumber * 100 + fail_paint, [&] { paint_window(); });
}

void TCirTline::paint_window() {
    UpdateResonatorPanel();
    Acomp->SetEnabled(!Layout->Checked());
    Reso->SetVisible(false);
    Exit->SetVisible(false);
    SelectLayoutView();
    transline& w = *Working;

    Sparam->SetVisible(rules::sparam_shows(w));
    if (w.lhavext)
        for (TButton* b : {Frequency, Time, Zout, Impedance, Sparam}) b->SetVisible(false);

    int bw = 0, bh = 0;
    template_button_size(bw, bh);
    TButton* const grid[3][5] = {{Print, NetList, Freeze, Frequency, Sparam},
                                 {Copy, MCarlo, ResDef1, Time, Impedance},
                                 {Annote, Edit, nullptr, nullptr, Zout}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            TButton* b = grid[row][col];
            if (b == nullptr) continue;
            const lumped_window_rules::grid_point p = lumped_window_rules::button_grid_point(col, row, bw, bh);
            b->SetBounds(p.x, p.y, bw, bh);
            b->Font()->SetSize(7);
            if (row > 0) b->BringToFront();
        }
    int order = 0;
    for (TButton* b : {Print, Copy, Annote, NetList, Edit, MCarlo, Freeze, ResDef1, Frequency, Time, Sparam,
                       Impedance, Zout})
        b->SetTabOrder(order++);
    const bool sparam = Sparam->Visible();
    for (auto [button, show] : {std::pair<TButton*, bool>{Reflect, rules::ref_in_shows(w, sparam)},
                                {Roout, rules::ref_out_shows(w, sparam)}}) {
        if (show) {
            button->SetBounds(Sparam->Left(), Sparam->Top(), bw, bh);
            button->SetTabOrder(Sparam->TabOrder());
            button->Font()->SetSize(7);
        }
        button->SetVisible(show);
    }
    ExportFil->SetBounds(Print->Left(), bottom_of(Annote) + 2, 2 * bw + 2, standard_height());
    Tavikdirect->SetBounds(Print->Left(), bottom_of(ExportFil) + 2, bw, Print->Height() + 1);
    Tavikdirect->Font()->SetSize(7);
    Tavikdirect->SetTabOrder(ExportFil->TabOrder() + 1);
    ApplyPanelRule();
    CSTdirect->SetVisible(false);
    const TColor back = clWindow;
    NetBox->SetColor(back);
    AnnoteBox->SetColor(back);
    ResDef1->SetVisible(w.alttrn != 0);

    w.param.sigdig = rules::line_digits(SigDig->Text());
    w.param.zoom = Zoom->Checked() ? 1 : 0;
    w.layout = Layout->Checked() && trn_def().tsub.tsubtype > 0;
    Edit->SetVisible(w.topology_kind != 0);
    MCarlo->SetVisible(true);
    const bool loss = rules::loss_data_shown(w);
    Dispq->SetVisible(loss);
    Dispr->SetVisible(loss);

    w.param.Stype = 3;
    Reference->param.Stype = 3;
    ResBox->SetColor(clWindow);
    fit_boxes_beside_resonators();
    Canvas()->Brush()->SetColor(clWindow);
    Canvas()->Pen()->SetColor(clWindowText);
    Canvas()->Font()->SetColor(clWindowText);
    ApplyHints(hints_enabled != 0);
    if (PanelMirroring) return;
    draw(false, false);
}

void TCirTline::draw(bool print, bool copy) {
    SelectLayoutView();
    // On the screen the title and the summary start below the third row of buttons.
    formula_env().strip_height =
        print || copy ? circuit_windows::standard_height() : circuit_windows::title_strip_height(Annote);
    // The design panel's view window draws its screen picture into the panel's distributed view.
    TImage* const box = print || copy ? nullptr : calvera::ui::panel_paint_box(this);
    TScrollBar* const bar = box != nullptr ? calvera::ui::panel_scroll_bar(this) : nullptr;
    draw_distributed_circuit(*Working, *Reference, this, bar != nullptr ? bar : ScrollBar, print, copy, nullptr,
                             nullptr, box != nullptr ? box->Canvas() : nullptr);
    if (box != nullptr) box->Invalidate();
}

void TCirTline::fit_boxes_beside_resonators() {
    layout_net_box(NetBox, DataNet, PrintNet, CopyNet, SaveNet, CloseNet, ClientHeight(), ClientWidth(), ResBox);
    // The annotation box ends 4 pixels before the resonator box, whose controls stay in reach.
    int width = fitted_box_width(AnnoteBox, annotation_box_width, ClientWidth());
    if (would_meet(AnnoteBox, width, ResBox)) width = std::max(0, ResBox->Left() - 4 - AnnoteBox->Left());
    AnnoteBox->SetWidth(width);
    lay_out_annotation_box(AnnoteBox, Annote1, Annote2, OKannote, ClearAnnote, CancelAnnotate);
}

void TCirTline::FormResize(TObject*) {
    if (controls_updating || Creating) return;
    resize_window();
    Repaint();
}

void TCirTline::resize_window() {
    end_selection(Selection);
    const int cw = ClientWidth();
    SigDig->SetLeft(std::max(right_of(ResDef1) + 3, cw - Zoom->Width() - SigDigtxt->Width() - SigDig->Width() - 8));
    SigDigtxt->SetLeft(right_of(SigDig) + 2);
    Zoom->SetLeft(right_of(SigDigtxt) + 6);
    ScrollBar->SetPosition(0);
    const int h = standard_height();
    ResBox->SetLeft(cw - ResBox->Width() - 5);
    ResBox->SetTop(2 * h + 25);
    Dispr->SetLeft(cw - Dispr->Width() - 3);
    Dispq->SetLeft(Dispr->Left() - Dispq->Width());
    Dispq->SetTop(h + 4);
    Dispr->SetTop(h + 4);
    Acomp->SetLeft(SigDig->Left() - Acomp->Width() - 8);
    Acomp->SetTop(0);
    Balance->SetLeft(Acomp->Left());
    Balance->SetTop(h);
    Reso->SetLeft(Balance->Left() - Reso->Width() - 5);
    Layout->SetLeft(Reso->Left() + Reso->Width() - Layout->Width());
    Layout->SetTop(0);
    Reso->SetTop(h);
    layout_net_box(NetBox, DataNet, PrintNet, CopyNet, SaveNet, CloseNet, ClientHeight(), ClientWidth(), ResBox);
    ScrollBar->SetBounds(0, ClientHeight() - ScrollBar->Height(), cw, ScrollBar->Height());
    follow_child_window_state(this, LastWindowState);
}

// ---- display options -------------------------------------------------------------------------

void TCirTline::ZoomClick(TObject*) {
    if (CopyInProgress) return;  // a frozen copy takes its blocks whole and keeps the option blocks as they are
    const std::uint8_t f = Zoom->Checked() ? 1 : 0;
    options_of(WindowNumber).zoom = f;
    for (auto& b : blocks_) b->param.zoom = f;
    end_selection(Selection);
    ScrollBar->SetPosition(0);
    Repaint();
    Repaint();
}

void TCirTline::SigDigChange(TObject*) {
    if (CopyInProgress) return;  // a frozen copy takes its blocks whole and keeps the option blocks as they are
    if (std::atoll(SigDig->Text().c_str()) > 20) SigDig->SetText("20");
    const int digits = rules::line_digits(SigDig->Text());
    options_of(WindowNumber).sigdig = digits;
    for (auto& b : blocks_) b->param.sigdig = digits;
    if (filling_result_windows) return;
    end_selection(Selection);
    if (NetBox->Visible()) {
        refill_netlists = 1;
        NetListClick(nullptr);
    }
    Repaint();
    Repaint();
}

void TCirTline::AcompClick(TObject*) {
    if (design_loading || controls_updating) return;
    const std::uint8_t f = Acomp->Checked() ? 1 : 0;
    options_of(WindowNumber).lmore = f;
    for (transline* t : {&trn(), &trn_def(), &trnb(), &trn_defb()}) t->lmore = f;
    Repaint();
}

void TCirTline::LayoutClick(TObject*) {
    if (design_loading || controls_updating) return;
    guarded_handler(WindowNumber * 100 + fail_layout, [&] {
        const std::uint8_t f = Layout->Checked() && trn().tsub.tsubtype > 0 ? 1 : 0;
        options_of(WindowNumber).layout = f;
        for (transline* t : {&trn(), &trn_def(), &trnb(), &trn_defb()}) t->layout = f;
        Acomp->SetEnabled(!Layout->Checked());
        Repaint();
    });
}

void TCirTline::BalanceClick(TObject*) {
    if (CopyInProgress) return;  // a frozen copy takes its blocks whole and keeps the option blocks as they are
    const std::uint8_t f = Balance->Checked() ? 1 : 0;
    options_of(WindowNumber).balcheck = f;
    for (transline* t : {&trn(), &trn_def(), &trnb(), &trn_defb()}) t->balcheck = f;
    if (trn().init) return;
    UpdateResonatorPanel();
    RefreshViews(0);
}

void TCirTline::DispqClick(TObject*) {
    if (CopyInProgress) return;  // a frozen copy takes its blocks whole and keeps the option blocks as they are
    options_of(WindowNumber).dispres = 0;
    for (transline* t : {&trn(), &trn_def(), &trnb(), &trn_defb()}) t->dispres = 0;
    RefreshViews(0);
}

void TCirTline::DisprClick(TObject*) {
    if (CopyInProgress) return;  // a frozen copy takes its blocks whole and keeps the option blocks as they are
    options_of(WindowNumber).dispres = 1;
    for (transline* t : {&trn(), &trn_def(), &trnb(), &trn_defb()}) t->dispres = 1;
    RefreshViews(0);
}

void TCirTline::ScrollBarScroll(TObject*) {
    end_selection(Selection);
    Repaint();
}

// ---- the rubber band, copy and print ---------------------------------------------------------

void TCirTline::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (Printing) return;
    guarded_handler(WindowNumber * 100 + fail_mouse_down, [&] {
        UpdateResonatorPanel();
        SetCursor(crDefault);
        if (button != mbLeft) return;
        press_selection(Selection, x, y);
        Repaint();
        Selection.box_drawn = 0;
    });
}

void TCirTline::FormMouseMove(TObject*, TShiftState, int x, int y) {
    if (Printing) return;
    guarded_handler(WindowNumber * 100 + fail_mouse_move, [&] { drag_selection(Selection, *this, TPoint{x, y}); });
}

void TCirTline::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (Printing || !Active()) return;
    Selection.dragging = 0;
}

void TCirTline::CopyClick(TObject*) {
    if (design_loading) return;
    guarded_handler(WindowNumber * 100 + fail_copy, [&] {
        UpdateResonatorPanel();
        if (Selection.selected) {
            copy_to_clipboard(Selection, *this, ScrollBar);
        } else {
            Canvas()->Brush()->SetColor(clWindow);
            Canvas()->Pen()->SetColor(clWindowText);
            Canvas()->Font()->SetColor(clWindowText);
            draw(false, true);
        }
        Repaint();
        Repaint();
    });
}

void TCirTline::printClick(TObject*) {
    // The mouse stays off and the dialog goes on every way out; print_distributed_circuit ends
    // or aborts its document and points the drawing back at the screen itself.
    byte_guard printing(Printing, std::uint8_t{1});
    std::unique_ptr<TPrintDialog> dialog = std::make_unique<TPrintDialog>(nullptr);
    UpdateResonatorPanel();
    if (dialog->Execute()) {
        SelectLayoutView();
        print_distributed_circuit(*Working, *Reference, this, ScrollBar, *Printer());
        Repaint();
        Repaint();
    }
}

void TCirTline::ControlKeyDown(TObject*, std::uint16_t& key, TShiftState) {
    if (key == copy_key) CopyClick(nullptr);
}

void TCirTline::FormKeyPress(TObject*, char32_t& key) {
    if (key == U'C' && dynamic_cast<TCustomEdit*>(ActiveControl()) == nullptr) CopyClick(nullptr);
}

void TCirTline::AnnoteKeyDown(TObject*, std::uint16_t& key, TShiftState) {
    if (key == enter_key) OKannoteClick(nullptr);
}

// ---- the panels ------------------------------------------------------------------------------

void TCirTline::ApplyHints(bool on) {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TControl*>(Components(i))) c->SetShowHint(on);
}

void TCirTline::ApplyPanelRule() {
    const bool no_panel = !AnnoteBox->Visible() && !NetBox->Visible();
    // While the Sonnet load choice is open the list stays hidden: the box's OK continues.
    ExportFil->SetVisible(no_panel && !SonExportOpt->Visible());
    Tavikdirect->SetVisible(Main != nullptr && Main->host_link_mode && no_panel);
}

void TCirTline::NetListClick(TObject*) {
    guarded_handler(WindowNumber * 100 + fail_netlist, [&] {
        on_scope_exit clear_refill([] { refill_netlists = 0; });
        AnnoteBox->SetVisible(false);
        if (NetBox->Visible() && !refill_netlists) {
            NetBox->SetVisible(false);
        } else {
            SelectLayoutView();
            if (Main != nullptr) take_unread_graph_limits(*Main);
            fill_text_box(DataNet, line_netlist_lines(*Working));
            NetBox->SetVisible(true);
            NetBox->BringToFront();
        }
        ApplyPanelRule();
        Repaint();
    });
}

void TCirTline::PrintNetClick(TObject*) { print_text_data(DataNet, "Nest List"); }

void TCirTline::CopyNetClick(TObject*) {
    guarded_handler(0, [&] { copy_edit_to_clipboard(DataNet); });
}

void TCirTline::SaveNetClick(TObject*) {
    if (Main != nullptr) save_memo_to_file(DataNet, Main->SaveCir);
}

void TCirTline::CloseNetClick(TObject*) {
    NetBox->SetVisible(false);
    ApplyPanelRule();
}

void TCirTline::AnnotateClick(TObject*) {
    AnnoteBox->SetColor(clWindow);
    AnnoteBox->SetVisible(!AnnoteBox->Visible());
    NetBox->SetVisible(false);
    if (AnnoteBox->Visible()) {
        AnnoteBox->BringToFront();
        SelectLayoutView();
        Annote1->SetHeight(standard_height());
        Annote2->SetHeight(standard_height());
        Annote1->SetText(std::string(Working->Annote1, strnlen(Working->Annote1, sizeof Working->Annote1)));
        Annote2->SetText(std::string(Working->Annote2, strnlen(Working->Annote2, sizeof Working->Annote2)));
        if (!vanter_mode && Main != nullptr && Main->Visible() && Annote1->CanFocus()) {
            Annote1->SetFocus();
            Annote1->SetSelStart(static_cast<int>(Annote1->Text().size()));
        }
    }
    ApplyPanelRule();
    Repaint();
}

void TCirTline::OKannoteClick(TObject*) {
    // Both lines cut to the bytes the blocks hold, at a character boundary.
    char line1[transline::annote_size];
    char line2[transline::annote_size];
    copy_edit_text(line1, Annote1);
    copy_edit_text(line2, Annote2);
    for (transline* t : {&trn(), &trn_def(), &trnb(), &trn_defb()}) {
        std::memcpy(t->Annote1, line1, sizeof line1);
        std::memcpy(t->Annote2, line2, sizeof line2);
    }
    AnnoteBox->SetVisible(false);
    ApplyPanelRule();
    Repaint();
}

void TCirTline::ClearAnnoteClick(TObject*) {
    Annote1->SetText("");
    Annote2->SetText("");
}

void TCirTline::CancelAnnotateClick(TObject*) {
    AnnoteBox->SetVisible(false);
    ApplyPanelRule();
}
