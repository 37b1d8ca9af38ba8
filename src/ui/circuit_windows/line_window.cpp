// The distributed filter window: construction, the set-up from the line page and the circuit
// table, paint and layout, the display options, the rubber band, copy and print, the netlist
// panel and the annotation box.
#include "ui/circuit_windows/line_window.h"

#include "graph/spec_summary.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "approx/delay_equalizer.h"
#include "approx/delay_equalizer_design.h"
#include "circuit/circuit.h"
#include "circuit/lines/coupled_design.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/realisation.h"
#include "circuit/lines/window_rules.h"
#include "circuit/window_rules.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "export/distributed_netlist.h"
#include "export/netlist_analysis.h"
#include "graph/circuit_response.h"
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
#include "ui/graphs/circuit_graphs.h"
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
constexpr TCirFrame::failure_points frame_points{
    .paint = 4000, .copy = 4001, .mouse_down = 4006, .mouse_move = 4007, .netlist = 4008, .copy_net = 4092,
    .freeze = 4013, .tavik = 4016, .export_list = 4021};
constexpr int fail_layout = 4020;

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
    const frequency_span sweep = netlist_frequency_span(t.param, minf, maxf);
    range.Minf = sweep.start;
    range.Maxf = sweep.stop;
    range.Mint = mint;
    range.Maxt = maxt;
    range.time_range_chosen = circuit_windows::main_time_range_chosen();
    range.freq_points = freq_points > 0 ? freq_points : 500;
    return write_distributed_netlist(t, range);
}


// "" when the lattices of `equalised` flatten the delay of its lines over the equaliser's band
// (its spread below 0.99 of that of `plain`, the same lines without them, as the lumped
// equaliser is held to); else the reason, with both spreads.
std::string equalised_delay_refusal(const transline& plain, const transline& equalised, const param& shown) {
    param p = shown;
    p.cutfr = cutfr;
    p.bw1 = bw1;
    p.bw2 = bw2;
    p.bpass = bpass ? 1 : 0;
    delay_band band;
    if (!design_equaliser_band(p, gsmp, band)) return {};
    const auto a = std::make_unique<transline>(plain);
    const auto b = std::make_unique<transline>(equalised);
    const delay_spread before = delay_spread_of([&](long double w) { return a->group_delay_at(w); }, band);
    const delay_spread after = delay_spread_of([&](long double w) { return b->group_delay_at(w); }, band);
    if (after.stdev < 0.99L * before.stdev) return {};
    return "The delay equalizer does not flatten the delay on these lines: its spread is " +
           format_value(static_cast<double>(after.stdev), 4, false, "s") + " where the lines alone spread it " +
           format_value(static_cast<double>(before.stdev), 4, false, "s");
}
}  // namespace

// ---- construction ----------------------------------------------------------------------------

TCirTline::TCirTline(TComponent* owner) : TCirFrame(owner, frame_points) {
    for (auto& b : blocks_) b = std::make_unique<transline>();
    SetCaption("Transmission Line Filter 2");
    SetBounds(80, 80, 900, 560);
    // The schematic stands on a baseline at 13/20 of the client height with the substrate header
    // two units above it and the summary and button rows over it: below 430 pixels the header of
    // a drawing at its plain unit would reach into the summary. The user sizes it no lower; its
    // least width is every circuit window's, where the tool row, the view checks and the digits
    // stand side by side.
    keep_least_client_height(430);
    SetColor(clWindow);

    build_tools({tool::print, tool::netlist});
    build_buttons({{tool::freeze, "Save", "Freeze", "Freeze the Schematic in a New Window"}});
    build_tools({tool::frequency, tool::sparam, tool::copy, tool::mcarlo, tool::restore, tool::time, tool::impedance,
                 tool::annote});
    Edit = make_button(this, nullptr, "Edit", "Edit", "Edit the Schematic");
    build_tools({tool::zout, tool::reflect, tool::roout, tool::exit, tool::tavik});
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

    build_digits("SigDigtxt", "Significant Digits of the Values", 0, 2, 28, 4);
    SigDig->SetText("4");

    ResBox = new TGroupBox(this);
    ResBox->SetName("ResBox");
    ResBox->SetParent(this);
    ResBox->SetCaption("Coupled Resonator Parameters");
    ResBox->SetBounds(0, 0, resonator_box_width, resonator_box_height);
    ResBox->SetVisible(false);
    ResBox->SetEnabled(false);
    Res = build_resonator_box(this, ResBox);

    build_annotation_box(4, 80, annotation_box_width);
    build_net_box(true);
    Comp = make_button(this, NetBox, "Comp", "Comp", "");
    Comp->SetVisible(false);

    build_scroll_bar(500, 880);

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
    for (TControl* c : std::initializer_list<TControl*>{ResDef1, Edit, MCarlo, CSTdirect, Comp, Reso})
        c->SetEnabled(false);
    Exit->SetVisible(false);

    Acomp->OnClick = bind_event(this, &TCirTline::AcompClick);
    Layout->OnClick = bind_event(this, &TCirTline::LayoutClick);
    Balance->OnClick = bind_event(this, &TCirTline::BalanceClick);
    Dispq->OnClick = bind_event(this, &TCirTline::DispqClick);
    Dispr->OnClick = bind_event(this, &TCirTline::DisprClick);
    SonExpOpt->OnClick = bind_event(this, &TCirTline::SonExpOptClick);
    SonExpOK->OnClick = bind_event(this, &TCirTline::SonExpOKClick);
    wire_frame_events(true);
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
    RealisationRefusal.clear();
    RealisationChange = {};
    NarrowAdvice.clear();
    RangeAdvice.clear();
    RadiationAdvice.clear();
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
    // A ladder that ends in the delay equaliser's all-pass sections (on ideal lines only: the
    // command adds them only there) is delivered as the filter before them, realised as any
    // plain ladder, followed by the sections of its balanced form, each folded into one lattice
    // position. Single-ended lines would hang the sections' bridging elements where no line
    // filter holds them.
    param shown;
    fill_param_from_main_window(shown);
    const int sections = shown.equal ? trailing_allpass_sections(cirb[v]) : 0;
    const bool lattices = sections > 0;
    if (lattices && medium != 0) {
        RealisationRefusal = "The delay equalizer's sections have no form on a physical medium";
        return false;
    }
    const long double base_quarter = 200.0L * cir[v].param.cutfr;
    realize_distributed_filter_with(trn_bas(), lattices ? without_tail(base, sections) : base, TZo, TVo, PVo, 0, 0,
                                    base_quarter, 0, false);
    if (lattices) {
        transline lumped_lattices;
        lumped_lattices.tsub = trn_bas().tsub;
        lumped_lattices.param = trn_bas().param;
        realize_distributed_filter_with(lumped_lattices, circuit::prepare_display_copy(base), TZo, TVo, PVo, 0, 0,
                                        base_quarter, 0, false);
        transline::append_lattices(trn_bas(), lumped_lattices);
    }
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

    const bool delay_equalize = trn().param.equal != 0;
    if (lattices)
        realize_distributed_filter(trn(), without_tail(cir[v], sections), without_tail(base, sections), TZo, TVo, PVo,
                                   TRo, TGo, Tnull, TSo, combine);
    else
        realize_distributed_filter(trn(), cir[v], base, TZo, TVo, PVo, TRo, TGo, Tnull, TSo, combine);
    // A variant whose lines cannot be built, or cannot meet the band edge, is not delivered.
    RealisationRefusal = trn().val ? std::string() : lines_state().refusal;
    RealisationChange = trn().val ? named_line_change{} : lines_state().refusal_change;
    if (!RealisationRefusal.empty()) return false;
    trn().tsub = s;
    trn_def() = trn();
    trn_def().defdat = 1;

    if (rules::realises_balanced_blocks(medium, delay_equalize, trn().param.itype)) {
        trnb().tsub = s;
        trn_defb().tsub = s;
        realize_distributed_filter(trnb(), cirb[v], display, TZo, TVo, PVo, TRo, TGo, Tnull, TSo, combine);
        realize_distributed_filter(trn_defb(), cir_defb[v], display, TZo, TVo, PVo, TRo, TGo, Tnull, TSo, combine);
    }
    if (lattices) {
        const auto plain = std::make_unique<transline>(trn());
        const int shown_count = transline::append_lattices(trn(), trnb());
        const int reference_count = transline::append_lattices(trn_def(), trn_defb());
        // Every section is one lattice position of the filter delivered; a filter that lost one
        // is not the equalised design.
        if (shown_count != sections || reference_count != sections) {
            RealisationRefusal = "The delay equalizer's " + std::to_string(sections) + " all-pass sections give " +
                                 std::to_string(std::max(shown_count, 0)) + " lattice positions on these lines";
            return false;
        }
        // The lines realise the lumped equaliser's delay in Richards' variable: stretched by the
        // slope of tan(theta), which grows towards the quarter-wave frequency. A filter whose
        // lattices leave its lines' delay as spread as without them is not equalised.
        const std::string why = equalised_delay_refusal(*plain, trn(), shown);
        if (!why.empty()) {
            RealisationRefusal = why;
            return false;
        }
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
    // The box names the resonators the shown circuit is built of, none when it has none of the four.
    Res.ResType->SetItemIndex(resonator_type_item(trn().topology_kind));
    SelectLayoutView();
}

void TCirTline::InvalidateResponses(int) {
    // The window opens no response windows of its own: nothing is marked.
}

void TCirTline::RefreshViews(int all) {
    if (Building) return;
    InvalidateResponses(all);
    Repaint();
    refill_open_netlist();
    // An open export page follows the design shown.
    if (OrvexPage && OrvexPage->Visible()) TavikClick(nullptr);
    RerunResponses();
}

bool TCirTline::response_source(circuit_response_source& s) {
    if (Working == nullptr) return false;
    const transline& w = *Working;
    const bool vsg = vsg_analysis != 0;
    s.working = transline_port_analysis(w);
    s.options = transline_port_options(w, vsg);
    // The base trace: the filter as synthesised, with ideal parts and lossless lines.
    auto base = std::make_shared<transline>(trn_bas());
    base->nores = 1;
    s.base = transline_port_analysis(*base);
    s.base_options = transline_port_options(*base, vsg);
    s.shown = w.param;
    // A line filter has no rational transfer function: "F(S)" is refused with that reason, and
    // the step and impulse of "Time" come from its frequency response.
    s.function_refusal = "A Line Circuit Has No Rational Transfer Function";
    const port_options o = s.options, bo = s.base_options;
    s.time = [&w, o](data& r) { return fill_transline_time_response(r, w, o); };
    s.base_time = [base, bo](data& r) { return fill_transline_time_response(r, *base, bo); };
    return true;
}

data_init* TCirTline::response_options(response which) {
    // The option tables of the distributed windows' response graphs, by window number.
    const int table = which == response::frequency        ? 7
                      : which == response::impedance_in   ? 8
                      : which == response::reflection_in  ? 9
                      : which == response::impedance_out  ? 10
                      : which == response::reflection_out ? 11
                      : which == response::s_parameters   ? 13
                      : which == response::time           ? 14
                                                          : 0;
    if (table == 0 || WindowNumber < 0 || WindowNumber >= slot_count) return nullptr;
    return &design_objects().graph_table(table)[WindowNumber];
}

// ---- close, paint and layout ----------------------------------------------------------------

void TCirTline::on_close() { lhavetrn = 0; }

bool TCirTline::paint_held() const { return painting_suspended || design_loading || Creating; }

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
    lay_out_button_grid({{Print, NetList, Freeze, Frequency, Sparam},
                         {Copy, MCarlo, ResDef1, Time, Impedance},
                         {Annote, Edit, nullptr, nullptr, Zout}},
                        bw, bh);
    set_tab_order({Print, Copy, Annote, NetList, Edit, MCarlo, Freeze, ResDef1, Frequency, Time, Sparam, Impedance, Zout});
    const bool sparam = Sparam->Visible();
    place_at_sparam(Reflect, rules::ref_in_shows(w, sparam), bw, bh);
    place_at_sparam(Roout, rules::ref_out_shows(w, sparam), bw, bh);
    place_export_controls(bw);
    ApplyPanelRule();
    CSTdirect->SetVisible(false);
    NetBox->SetColor(box_colour());
    AnnoteBox->SetColor(box_colour());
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
    set_canvas_colours();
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
    // A coupled band pass is not its prototype's response, and a line filter's stop band may
    // fall short of its ladder's: the lines at the foot of the view say where they stand
    // against the design. The windows of the runs nobody sees (the changes tried for a refused
    // design, closed unseen) are drawn without them: their figures analyse a coupled band pass's
    // whole pass band, and they change no record (the painter keeps only where it drew).
    const bool noted = unseen_line_runs == 0 || print || copy;
    byte_guard<std::vector<std::string>> notes(formula_env().foot_notes,
                                               noted && Working != nullptr ? foot_statement()
                                                                           : std::vector<std::string>{});
    byte_guard<std::vector<std::string>> summary(formula_env().summary_notes,
                                                 noted ? prototype_stop_notes() : std::vector<std::string>{});
    byte_guard<std::string> advice(formula_env().narrow_advice, NarrowAdvice);
    byte_guard<std::string> range_advice(formula_env().range_advice, RangeAdvice);
    draw_distributed_circuit(*Working, *Reference, this, bar != nullptr ? bar : ScrollBar, print, copy, nullptr,
                             nullptr, box != nullptr ? box->Canvas() : nullptr);
    if (box != nullptr) box->Invalidate();
}

// Under the summary, where the lines fall short of the stop band it states: that its figure is
// the prototype's, and what the lines hold; the same for a coupled band pass whose pass band
// departs from the design's shape beyond the in-band bound.
std::vector<std::string> TCirTline::prototype_stop_notes() {
    if (Working == nullptr) return {};
    // Only a summary that states the figure.
    bool states_stop = false, states_pass = false;
    for (const summary_row& r : build_spec_summary(Working->param, false).rows) {
        states_stop = states_stop || (r.text.find("Stop") != std::string::npos && r.text.find("Atten") != std::string::npos);
        states_pass = states_pass || r.text.rfind("Pass Band Ripple", 0) == 0 || r.text.rfind("Pass Band Atten", 0) == 0;
    }
    std::vector<std::string> notes;
    if (states_pass && computed_coupled_band_pass(*Working))
        if (std::string note = prototype_pass_note(pass_band_departure_of(*Working, trn_bas())); !note.empty())
            notes.push_back(std::move(note));
    if (states_stop)
        if (std::string note = prototype_stop_note(measure_stop_band(*Working, trn_bas())); !note.empty())
            notes.push_back(std::move(note));
    return notes;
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
    place_digits_row(3, 6, 0);
    ScrollBar->SetPosition(0);
    const int h = standard_height();
    ResBox->SetLeft(cw - ResBox->Width() - 5);
    ResBox->SetTop(2 * h + 25);
    place_display_choice();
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
    lay_out_net_box();
    finish_resize();
}

void TCirTline::lay_out_net_box() {
    layout_net_box(NetBox, DataNet, PrintNet, CopyNet, SaveNet, CloseNet, ClientHeight(), ClientWidth(), ResBox);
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
    refill_open_netlist();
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

std::vector<std::string> TCirTline::foot_statement() {
    std::vector<std::string> lines = line_filter_statement(*Working, trn_bas());
    if (!RadiationAdvice.empty())
        for (std::string& line : lines)
            if (line.rfind(radiation_statement_lead, 0) == 0) line += "; " + RadiationAdvice;
    return lines;
}

// ---- copy and print --------------------------------------------------------------------------

bool TCirTline::copy_held() const { return design_loading != 0; }

void TCirTline::copy_circuit() { draw(false, true); }

void TCirTline::print_circuit(TPrinter& printer) {
    SelectLayoutView();
    byte_guard<std::vector<std::string>> notes(formula_env().foot_notes, foot_statement());
    byte_guard<std::vector<std::string>> summary(formula_env().summary_notes, prototype_stop_notes());
    byte_guard<std::string> advice(formula_env().narrow_advice, NarrowAdvice);
    byte_guard<std::string> range_advice(formula_env().range_advice, RangeAdvice);
    print_distributed_circuit(*Working, *Reference, this, ScrollBar, printer);
}

void TCirTline::repaint_after_command() {
    Repaint();
    Repaint();
}

bool TCirTline::export_list_free() const { return !SonExportOpt->Visible(); }

// ---- the netlist panel and the annotation box -------------------------------------------------

std::vector<std::string> TCirTline::netlist_lines() {
    SelectLayoutView();
    return line_netlist_lines(*Working);
}

std::pair<std::string, std::string> TCirTline::annotation_lines() {
    SelectLayoutView();
    return {record_text(Working->Annote1), record_text(Working->Annote2)};
}

void TCirTline::store_annotation() {
    // Both lines cut to the bytes the blocks hold, at a character boundary; the rest of the
    // field stays zero, so that no stale byte reaches the records.
    char line1[transline::annote_size]{};
    char line2[transline::annote_size]{};
    copy_edit_text(line1, Annote1);
    copy_edit_text(line2, Annote2);
    for (transline* t : {&trn(), &trn_def(), &trnb(), &trn_defb()}) {
        std::memcpy(t->Annote1, line1, sizeof line1);
        std::memcpy(t->Annote2, line2, sizeof line2);
    }
}
