#include "ui/main_window/main_window.h"
#include "ui/settings/settings_refresh.h"
#include "ui/settings/startup_settings.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "file/colour_file.h"
#include "file/sonnet_options.h"
#include "file/folder_memory.h"
#include "file/layout_file.h"
#include "host/connection.h"
#include "host/document_host.h"
#include "host/export_state.h"
#include "platform/atomic_file.h"
#include "platform/handler_guard.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "ui/host_export/host_link.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/window_placement.h"
#include "ui/settings/options_page.h"
#include "ui/permanent_forms.h"

using calvera::platform::join;
using calvera::platform::services;
using calvera::platform::with_trailing_separator;

namespace {

// The nominal relative dielectric constants the program knows without the user's list.
constexpr double builtin_er_values[er_nominal_count] = {2.2, 2.33, 2.5, 2.94, 3.0, 3.2, 3.25, 3.38, 3.4,
                                                        3.48, 4.5, 6.0, 6.15, 9.2, 9.8, 10.2, 12.9};

TMenuItem* add_item(TComponent* owner, TMenuItem* parent, const char* name, const char* caption,
                    const char* hint = "") {
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    item->SetHint(hint);
    parent->Add(item);
    return item;
}

// Sets a control's ShowHint when the control exists.
void show_hint(TComponent* form, const char* name, bool on) {
    if (auto* c = dynamic_cast<TControl*>(form->FindComponent(name))) c->SetShowHint(on);
}

}  // namespace

TMain::TMain(TComponent* owner) : TForm(owner) {
    SetName("Main");
    SetBorderStyle(bsSingle);
    SetVisible(false);
    calvera::ui::build_control_set(*this, *this);
    build_dialogs();
    build_menus();

    ClearError->OnClick = bind_event(this, &TMain::ClearErrorClick);
    for (TButton* b : {Iplane, Splane, Tplane, Aplane, SWplane, Zplane}) b->OnClick = bind_event(this, &TMain::IplaneClick);
    ErrorMemo->OnMouseDown = bind_event(this, &TMain::ErrorMemoMouseDown);
    ErrorMemo->Font()->SetName("Arial");
    ErrorMemo->Font()->SetHeight(-12);
    ErrorMemo->Font()->SetStyle(fsBold);
    ErrorMemo->SetColor(clWhite);

    // Specification edits: the frequency fields, their reading groups and the graph ranges.
    F1->OnChange = bind_event(this, &TMain::F1Change);
    F2->OnChange = bind_event(this, &TMain::F2Change);
    F3->OnChange = bind_event(this, &TMain::F3Change);
    F3a->OnChange = bind_event(this, &TMain::F3aChange);
    BWd->OnChange = bind_event(this, &TMain::BWdChange);
    F4->OnChange = bind_event(this, &TMain::F4Change);
    AlpCos->OnChange = bind_event(this, &TMain::AlpCosChange);
    Dcen1->OnChange = bind_event(this, &TMain::Dcen1Change);
    Dcen2->OnChange = bind_event(this, &TMain::Dcen2Change);
    Dbw1->OnChange = bind_event(this, &TMain::Dcen1Change);
    Dbw2->OnChange = bind_event(this, &TMain::Dcen2Change);
    ETnull->OnChange = bind_event(this, &TMain::ETnullChange);
    BWcorners->OnClick = bind_event(this, &TMain::BWcornersClick);
    RadHz->OnClick = bind_event(this, &TMain::RadHzClick);
    StopBand->OnClick = bind_event(this, &TMain::StopBandClick);
    Minf->OnChange = bind_event(this, &TMain::MinfChange);
    Maxf->OnChange = bind_event(this, &TMain::MaxfChange);
    Mint->OnChange = bind_event(this, &TMain::MintChange);
    Maxt->OnChange = bind_event(this, &TMain::MaxtChange);
    Logdef->OnClick = bind_event(this, &TMain::LogdefClick);
    // Class, type, implementation, order and prototype options.
    FilType->OnClick = bind_event(this, &TMain::FilTypeClick);
    HiLoPass->OnClick = bind_event(this, &TMain::HiLoPassClick);
    FilImp->OnClick = bind_event(this, &TMain::FilImpClick);
    DipType->OnClick = bind_event(this, &TMain::DipTypeClick);
    Asymmetric->OnClick = bind_event(this, &TMain::AsymmetricClick);
    ClassesN->OnClick = bind_event(this, &TMain::ClassesNClick);
    IIRFIR->OnClick = bind_event(this, &TMain::IIRFIRClick);
    Digital->OnClick = bind_event(this, &TMain::DigitalClick);
    FIRType->OnClick = bind_event(this, &TMain::FIRTypeClick);
    SwFIRType->OnClick = bind_event(this, &TMain::FIRTypeClick);
    MultiSelect->OnClick = bind_event(this, &TMain::MultiSelectClick);
    Passive_Tabs->OnChange = bind_event(this, &TMain::Passive_TabsChange);
    Trans_Tabs->OnChange = bind_event(this, &TMain::Trans_TabsChange);
    Active_Tabs->OnChange = bind_event(this, &TMain::Active_TabsChange);
    F1m->OnChange = bind_event(this, &TMain::F1mChange);
    Order->OnChange = bind_event(this, &TMain::OrderChange);
    NPlexLeg->OnChange = bind_event(this, &TMain::OrderChange);
    NPlexTotal->OnChange = bind_event(this, &TMain::OrderChange);
    OrderHi->OnChange = bind_event(this, &TMain::OrderHiChange);
    CutOffAtten->OnChange = bind_event(this, &TMain::CutOffAttenChange);
    Ripple->OnChange = bind_event(this, &TMain::RippleChange);
    RipRat->OnChange = bind_event(this, &TMain::RipRatChange);
    FCon->OnChange = bind_event(this, &TMain::FConChange);
    Nequ->OnChange = bind_event(this, &TMain::NequChange);
    Ndel->OnChange = bind_event(this, &TMain::NdelChange);
    Ndel2->OnChange = bind_event(this, &TMain::Ndel2Change);
    Equdb->OnChange = bind_event(this, &TMain::EqudbChange);
    MaxQ->OnChange = bind_event(this, &TMain::MaxQChange);
    MinQ->OnChange = bind_event(this, &TMain::MinQChange);
    MagZ->OnChange = bind_event(this, &TMain::MagZChange);
    MagOrder->OnChange = bind_event(this, &TMain::MagOrderChange);
    Zeromin->OnChange = bind_event(this, &TMain::ZerominChange);
    Zeromax->OnChange = bind_event(this, &TMain::ZeromaxChange);
    StandardCut->OnClick = bind_event(this, &TMain::StandardCutClick);
    Equal->OnClick = bind_event(this, &TMain::EqualClick);
    SetSource->OnClick = bind_event(this, &TMain::SetSourceClick);
    BesEqui->OnClick = bind_event(this, &TMain::BesEquiClick);
    DelTime->OnClick = bind_event(this, &TMain::DelTimeClick);
    GausTrans->OnClick = bind_event(this, &TMain::GausTransClick);
    EvenOrder->OnClick = bind_event(this, &TMain::EvenOrderClick);
    EvenPass->OnClick = bind_event(this, &TMain::EvenPassClick);
    EvenStop->OnClick = bind_event(this, &TMain::EvenStopClick);
    Equw->OnClick = bind_event(this, &TMain::EquwClick);
    ConstrictPassband->OnClick = bind_event(this, &TMain::ConstrictPassbandClick);
    BandSelect->OnClick = bind_event(this, &TMain::BandSelectClick);
    Custom->OnClick = bind_event(this, &TMain::CustomClick);
    LinStop->OnClick = bind_event(this, &TMain::LinStopClick);
    Equirip->OnClick = bind_event(this, &TMain::EquiripClick);
    DelEqui->OnClick = bind_event(this, &TMain::DelEquiClick);
    Equirip2->OnClick = bind_event(this, &TMain::Equirip2Click);
    CosAlpha->OnClick = bind_event(this, &TMain::CosAlphaClick);
    RootRaise->OnClick = bind_event(this, &TMain::RootRaiseClick);
    InvLegendre->OnClick = bind_event(this, &TMain::InvLegendreClick);
    InvLegendre2->OnClick = bind_event(this, &TMain::InvLegendre2Click);
    MagGrid->OnClick = bind_event(this, &TMain::MagGridClick);
    MagGrid->OnSetEditText = bind_event(this, &TMain::MagGridSetEditText);
    MagGrid->OnMouseDown = bind_event(this, &TMain::MagGridMouseDown);
    OrderTab->OnChange = bind_event(this, &TMain::OrderTabChange);
    OrderHiTab->OnChange = bind_event(this, &TMain::OrderHiTabChange);
    NequTab->OnChange = bind_event(this, &TMain::NequTabChange);
    MagOrderTab->OnChange = bind_event(this, &TMain::MagOrderTabChange);
    MagZTab->OnChange = bind_event(this, &TMain::MagZTabChange);
    FConTab->OnChange = bind_event(this, &TMain::FConTabChange);
    // Custom transfer-function entry.
    CusNum->OnChange = bind_event(this, &TMain::CusNumChange);
    CusDen->OnChange = bind_event(this, &TMain::CusDenChange);
    CusDef->OnClick = bind_event(this, &TMain::CusDefClick);
    CusType->OnClick = bind_event(this, &TMain::CusTypeClick);
    PasteNum->OnClick = bind_event(this, &TMain::PasteNumClick);
    PasteDen->OnClick = bind_event(this, &TMain::PasteDenClick);
    ClearNum->OnClick = bind_event(this, &TMain::ClearNumClick);
    ClearDen->OnClick = bind_event(this, &TMain::ClearDenClick);
    // Zero sequencing and the line page's values.
    Zquen->OnClick = bind_event(this, &TMain::ZquenClick);
    Tquen->OnClick = bind_event(this, &TMain::TquenClick);
    Aquen->OnClick = bind_event(this, &TMain::AquenClick);
    ETSo->OnChange = bind_event(this, &TMain::ETSoChange);
    ETRo->OnChange = bind_event(this, &TMain::ETRoChange);
    ETGo->OnChange = bind_event(this, &TMain::ETGoChange);
    ETVo->OnChange = bind_event(this, &TMain::ETVoChange);
    ETVo_Select->OnChange = bind_event(this, &TMain::ETVo_SelectChange);
    ETVo_Select2->OnChange = bind_event(this, &TMain::ETVo_Select2Change);
    ETcomb->OnClick = bind_event(this, &TMain::ETcombClick);
    ETsegs->OnClick = bind_event(this, &TMain::ETsegsClick);
    ETDistribTop->OnChange = bind_event(this, &TMain::ETDistribTopChange);
    // User time data and the data-transmission boxes.
    ReadData->OnClick = bind_event(this, &TMain::ReadDataClick);
    ClearData->OnClick = bind_event(this, &TMain::ClearDataClick);
    DataRate->OnChange = bind_event(this, &TMain::DataRateChange);
    Interp->OnClick = bind_event(this, &TMain::InterpClick);
    EnableData->OnClick = bind_event(this, &TMain::EnableDataClick);
    DisableData->OnClick = bind_event(this, &TMain::DisableDataClick);
    Dclose->OnClick = bind_event(this, &TMain::DcloseClick);
    DataLink->OnClick = bind_event(this, &TMain::DataLinkClick);
    DataTrans->OnClick = bind_event(this, &TMain::DataTransClick);
    DataTrans2->OnClick = bind_event(this, &TMain::DataTrans2Click);
    DataTrans3->OnClick = bind_event(this, &TMain::DataTrans3Click);

    // "Synthesize Filter" of the lumped design group and of the parasitic-parameter group.
    DrawCircuit->OnClick = bind_event(this, &TMain::DrawCircuitClick);
    for (TButton* b : {DrawTrans, DrawTrans_2, DrawTrans_3, DrawTrans_4, DrawTrans_5})
        b->OnClick = bind_event(this, &TMain::DrawTransClick);
    DrawCircuitBack->OnClick = bind_event(this, &TMain::DrawCircuitClick);
    for (TButton* b : {DrawActive, DrawActive2, DrawSwitch, DrawSwitch2}) b->OnClick = bind_event(this, &TMain::DrawActiveClick);
    for (TRadioGroup* g : {ActType, SwitchType}) g->OnClick = bind_event(this, &TMain::ActTypeClick);
    bind_lumped_page();
    bind_line_page();
    bind_active_pages();
    bind_terminations_box();

    // The mask over the design controls in embedded mode; the embedded windows live below it.
    PanelMask->SetAlign(alTop);

    OnCreate = bind_event(this, &TMain::FormCreate);
    OnActivate = bind_event(this, &TMain::FormActivate);
    OnPaint = bind_event(this, &TMain::FormPaint);
    OnResize = bind_event(this, &TMain::FormResize);
    OnClose = bind_event(this, &TMain::FormClose);
    OnMouseMove = bind_event(this, &TMain::FormMouseMove);
}

TMain::~TMain() = default;

void TMain::build_dialogs() {
    const char* design_filter = "Filter Files (*.ftr)|*.ftr|All Files (*.*)|*.*";
    auto open = [this](const char* name) {
        auto* d = new TOpenDialog(this);
        d->SetName(name);
        return d;
    };
    auto save = [this](const char* name) {
        auto* d = new TSaveDialog(this);
        d->SetName(name);
        return d;
    };
    OpenDial = open("OpenDial");
    OpenDial->SetDefaultExt("ftr");
    OpenDial->SetFilter(design_filter);
    ExampleDial = open("ExampleDial");
    ExampleDial->SetDefaultExt("ftr");
    ExampleDial->SetFilter(design_filter);
    DataDial = open("DataDial");
    DataDial->SetFilter("DataFiles (*.dat)|*.dat|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    TouchData = open("TouchData");
    SaveDial = save("SaveDial");
    SaveDial->SetDefaultExt("ftr");
    SaveDial->SetFilter(design_filter);
    SaveDial->SetFileName("Filter1");
    // Data tables and vectors are saved as ".dat" text (the third type, CSV, needs the CSV
    // option); netlists as ".cir".
    SaveData = save("SaveData");
    SaveData->SetDefaultExt("dat");
    SaveData->SetFilter("Data Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|CSV Files (*.csv)|*.csv|All Files (*.*)|*.*");
    SaveCir = save("SaveCir");
    SaveCir->SetDefaultExt("cir");
    SaveCir->SetFilter("SPICE Netlists (*.cir)|*.cir|All Files (*.*)|*.*");
    SaveVec = save("SaveVec");
    SaveVec->SetDefaultExt("dat");
    SaveVec->SetFilter("Data Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    SonnetExportDialog = save("SonnetExportDialog");
    SonnetExportDialog->SetDefaultExt("son");
    SonnetExportDialog->SetFileName("PellarinSonFile");
    SonnetExportDialog->SetFilter("Sonnet Files (*.son)|*.son|All Files (*.*)|*.*");
    DxfExportDialog = save("DxfExportDialog");
    DxfExportDialog->SetDefaultExt("dxf");
    DxfExportDialog->SetFileName("PellarinDXFFile");
    DxfExportDialog->SetFilter("DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*");
    TouchstoneExportDialog = save("TouchstoneExportDialog");
    PrintDialog1 = new TPrintDialog(this);
    PrintDialog1->SetName("PrintDialog1");
}

void TMain::build_menus() {
    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    TMenuItem* root = MainMenu1->Items();

    FileM = add_item(this, root, "FileM", "&File");
    OpenM = add_item(this, FileM, "OpenM", "&Open", "Open a file");
    OpenM->SetShortCut(ShortCut('O', ssCtrl));
    SaveM = add_item(this, FileM, "SaveM", "&Save", "Save current file");
    SaveM->SetShortCut(ShortCut('S', ssCtrl));
    SaveAsM = add_item(this, FileM, "SaveAsM", "Save &As...", "Save current file with different name");
    OpenM->OnClick = bind_event(this, &TMain::OpenMClick);
    SaveM->OnClick = bind_event(this, &TMain::SaveMClick);
    SaveAsM->OnClick = bind_event(this, &TMain::SaveAsMClick);
    Examples1 = add_item(this, FileM, "Examples1", "&Examples -->");
    Lumped1 = add_item(this, Examples1, "Lumped1", "&Lumped");
    Distributed1 = add_item(this, Examples1, "Distributed1", "&Distributed");
    Active1 = add_item(this, Examples1, "Active1", "&Active");
    SwitchedCap1 = add_item(this, Examples1, "SwitchedCap1", "&Switched Cap");
    Digital1 = add_item(this, Examples1, "Digital1", "&Digital");
    MatchingNetworks1 = add_item(this, Examples1, "MatchingNetworks1", "&Matching Networks");
    Lumped1->OnClick = bind_event(this, &TMain::Lumped1Click);
    Distributed1->OnClick = bind_event(this, &TMain::Distributed1Click);
    Active1->OnClick = bind_event(this, &TMain::Active1Click);
    SwitchedCap1->OnClick = bind_event(this, &TMain::SwitchedCap1Click);
    Digital1->OnClick = bind_event(this, &TMain::Digital1Click);
    MatchingNetworks1->OnClick = bind_event(this, &TMain::MatchingNetworks1Click);
    N4 = add_item(this, FileM, "N4", "-");
    ExitM = add_item(this, FileM, "ExitM", "E&xit");
    ExitM->OnClick = bind_event(this, &TMain::ExitMClick);

    OptionsM = add_item(this, root, "OptionsM", "&Options");
    OptionsPanelM = add_item(this, OptionsM, "OptionsPanelM", "&Options Panel", "Open/Close Options Panel");
    InitializationM = add_item(this, OptionsM, "InitializationM", "&Initialization", "Show Initialization Panel");
    ColorsM = add_item(this, OptionsM, "ColorsM", "&Colors", "Show Colors Panel");

    DataM = add_item(this, root, "DataM", "&Data", "Open/Close Data Panel");
    DataM->OnClick = bind_event(this, &TMain::DataMClick);
    Tessaly1 = add_item(this, root, "Tessaly1", "&Tessaly", "Open/Close Tessaly Panel");
    VanterPanel = add_item(this, root, "VanterPanel", "&Vanter", "Launch/Close Vanter Design Panel");
    VanterPanel->OnClick = bind_event(this, &TMain::VanterPanelClick);

    WindowM = add_item(this, root, "WindowM", "&Window");
    Cascade1 = add_item(this, WindowM, "Cascade1", "&Cascade");
    TileHorrizontal1 = add_item(this, WindowM, "TileHorrizontal1", "Tile &Horizontally");
    TileVerticle1 = add_item(this, WindowM, "TileVerticle1", "Tile &Vertically");
    MinimizeAll1 = add_item(this, WindowM, "MinimizeAll1", "&Minimize All");
    NormalizeAll1 = add_item(this, WindowM, "NormalizeAll1", "&Normalize All");
    CloseAll1 = add_item(this, WindowM, "CloseAll1", "&Close All");
    N3 = add_item(this, WindowM, "N3", "-");
    FloatingWindows1 = add_item(this, WindowM, "FloatingWindows1", "&Floating Windows");
    EmbeddedWindows1 = add_item(this, WindowM, "EmbeddedWindows1", "&Embedded Windows");
    Cascade1->OnClick = bind_event(this, &TMain::Cascade1Click);
    TileHorrizontal1->OnClick = bind_event(this, &TMain::TileHorrizontal1Click);
    TileVerticle1->OnClick = bind_event(this, &TMain::TileVerticle1Click);
    MinimizeAll1->OnClick = bind_event(this, &TMain::MinimizeAll1Click);
    NormalizeAll1->OnClick = bind_event(this, &TMain::NormalizeAll1Click);
    CloseAll1->OnClick = bind_event(this, &TMain::CloseAll1Click);
    FloatingWindows1->OnClick = bind_event(this, &TMain::FloatingWindows1Click);
    EmbeddedWindows1->OnClick = bind_event(this, &TMain::EmbeddedWindows1Click);

    PartsM = add_item(this, root, "PartsM", "&Parts");
    PartsList1 = add_item(this, PartsM, "PartsList1", "Parts List &1");
    PartsList2 = add_item(this, PartsM, "PartsList2", "Parts List &2");
    PartsList3 = add_item(this, PartsM, "PartsList3", "Parts List &3");
    bind_dialog_commands();
    bind_matching_panel();
    bind_response_commands();

    HelpM = add_item(this, root, "HelpM", "&Help");
    ContentsM = add_item(this, HelpM, "ContentsM", "&Contents and Index");
    N1 = add_item(this, HelpM, "N1", "-");
    HelpVideos1 = add_item(this, HelpM, "HelpVideos1", "&Short Help Videos");
    hirdPartyVideos1 = add_item(this, HelpM, "hirdPartyVideos1", "&Third Party Videos");
    EMAnalysisWithSonnet1 =
        add_item(this, hirdPartyVideos1, "EMAnalysisWithSonnet1", "&EM Analysis With Sonnet");
    VanterZentrixEMOptimization1 =
        add_item(this, hirdPartyVideos1, "VanterZentrixEMOptimization1", "&Vanter/Zentrix EM Optimization");
    PellarinSonnetTavikEMPortTuning1 =
        add_item(this, hirdPartyVideos1, "PellarinSonnetTavikEMPortTuning1", "&Sonnet/Tavik EM Port Tuning");
    N2 = add_item(this, HelpM, "N2", "-");
    AboutM = add_item(this, HelpM, "AboutM", "&About...");
    bind_help_commands();
    SetMenu(MainMenu1);

    auto clear_menu = [this](const char* name) {
        auto* menu = new TPopupMenu(this);
        menu->SetName(name);
        auto* item = new TMenuItem(this);
        item->SetCaption("Clear");
        item->OnClick = bind_event(this, &TMain::ClearClick);
        menu->Items()->Add(item);
        return menu;
    };
    MemoMenu = clear_menu("MemoMenu");
    for (std::size_t i = 0; i < PopupMenus.size(); ++i)
        PopupMenus[i] = clear_menu(("PopupMenu" + std::to_string(i + 1)).c_str());

    GridMenu = new TPopupMenu(this);
    GridMenu->SetName("GridMenu");
    add_item(this, GridMenu->Items(), "DeleteRow1", "&Delete Row");
    add_item(this, GridMenu->Items(), "ClearAllEntries1", "&Clear All Entries");
    for (TStringGrid* grid : {ZgridCirRS, ZgridCirRL, ZgridTrnRS, ZgridTrnRL, Zgrid, ZTgrid, MagGrid, MultiGrid})
        grid->SetPopupMenu(GridMenu);
}

std::string TMain::settings_path(const char* file_name) const { return join(settings_folder, file_name); }

// ---- creation -----------------------------------------------------------------------------------

void TMain::FormCreate(TObject* /*Sender*/) {
    // 1. Entry state: every control refresh the steps below request returns at once.
    first_paint_pending = false;
    Hide();
    controls_updating = 1;
    refresh_hold = 1;
    layout_updating = 1;
    init_refresh_guard = 0;  // the settings dialog's refresh starts free
    startup_pending = 1;
    // Every notice of the start-up pops up.
    popup_notices = 1;
    keep_popup_notices = 1;
    design_busy = 0;
    auto_update = 0;
    vanter_mode = 0;
    embedded_windows = 0;
    embedded_before_vanter = 0;
    painting_suspended = 0;
    vanter_reload_pending = false;
    resize_running = false;
    window_mode_switching = false;
    restore_size_pending = false;
    ifailpont = 0;

    // 2. Version texts.
    version_text = "13.3";
    version_full_text = "13.3.1";
    version_year = "2012";
    product_title = "Pellarin Filter " + version_full_text;
    SetCaption(product_title);

    // 3. Start values of the Sonnet export options, before the start-up settings are read.
    calvera::file::sonnet_settings = {};

    // 6. Nominal dielectric constants: the built-in values head the working list.
    std::fill(std::begin(er_table), std::end(er_table), 0.0);
    std::fill(std::begin(ErMan), std::end(ErMan), 0.0);
    ErManN = 0;
    for (int i = 0; i < er_nominal_count; ++i) er_nominals[i] = er_table[i] = builtin_er_values[i];
    er_table_count = er_nominal_count;

    // 7. Host instance: the command line, else the host's registered program ids.
    const calvera::host_instance host = resolve_host_instance(startup_command_line(), *services().registry);
    host_link_mode = host.host_link_mode;
    host_instance_id = host.id;
    calvera::host::set_host_instance_id(host.id);
    host_instance_known = host.known;
    // The host link pauses and makes its files through the program's services; the EM-based
    // components choice starts cleared.
    calvera::host::install_host_services(calvera::ui::program_host_services());
    calvera::host::host_export.use_em_components = false;

    // 9-12. Folders. The settings live in the user's configuration folder (never beside the
    // program nor in the shared temporary folder).
    auto& folders = *services().folders;
    program_folder = folders.program_folder();
    documents_folder = folders.documents_folder();
    // calvera's own document host answers to the host's class id (chosen with -CLSID, the
    // helper or the registry); it keeps its files in <documents>/Pellarin/Host.
    calvera::host::install_document_host(documents_folder);
    examples_folder = join(program_folder, "Examples");
    appdata_folder = folders.appdata_folder();
    settings_folder = with_trailing_separator(folders.settings_folder());
    // What saves that were killed before their rename left in the program's own folders.
    for (const std::string& folder : {settings_folder, documents_folder, appdata_folder,
                                      calvera::file::remembered_folder(settings_path("cirdirectory.ini"))})
        if (!folder.empty()) calvera::platform::remove_stale_temporaries(folder);

    // 11, 13. Initial folders of the file dialogs.
    for (TOpenDialog* d : {OpenDial, DataDial, static_cast<TOpenDialog*>(SaveDial), static_cast<TOpenDialog*>(SaveData),
                           static_cast<TOpenDialog*>(SaveCir), static_cast<TOpenDialog*>(SaveVec),
                           static_cast<TOpenDialog*>(SonnetExportDialog), static_cast<TOpenDialog*>(DxfExportDialog),
                           static_cast<TOpenDialog*>(TouchstoneExportDialog)})
        d->SetInitialDir(documents_folder);
    ExampleDial->SetInitialDir(examples_folder);
    if (const std::string dir = calvera::file::remembered_folder(settings_path("cirdirectory.ini")); !dir.empty())
        SaveDial->SetInitialDir(dir);

    // 14. The button unit of the layout code.
    row_height = print->Height() + 1;

    // 16. Window geometry.
    SetLeft(0);
    SetTop(0);
    design_client_width = Ideal->Left() + Ideal->Width() + FilType->Left();
    SetClientWidth(design_client_width);
    if (Screen()->Width() < design_client_width) SetBorderStyle(bsSizeable);
    design_client_height = HiLoBox->Top() + HiLoBox->Height() + FilType->Top();
    SetClientHeight(design_client_height);
    error_client_height = ErrorMemo->Top() + ErrorMemo->Height() + 4;
    error_strip_height = ErrorMemo->Height();
    SetWindowState(wsNormal);

    // 17. The design stays unchanged until the start-up hand-off or the first activation.
    design_busy = 1;

    // 18. Never shown.
    print->Hide();
    HelpVideos1->SetVisible(false);
    Examples1->SetVisible(false);

    // 19. Panel layout and the matching grids.
    place_panels();

    // 20-21. Palette: the built-in one, then the user's colour file. The drag and zoom cursors.
    auto& objects = design_objects();
    objects.default_palette = objects.active_palette;
    Screen()->SetCursors(crDragHand, cursor_resource("HAND1"));
    Screen()->SetCursors(crZoomGlass, cursor_resource("GLASS"));
    read_colour_file();
    ApplyColorScheme();

    // 22. Implementation choices.
    fill_implementation_items();

    // 23. Result-window defaults.
    if (row_height > 20) {
        default_window_width = 660;
        default_window_height = 2 * row_height + 426;
    } else {
        default_window_width = 600;
        default_window_height = 420;
    }
    default_window_width = default_window_width * 11 / 10;
    default_window_height = default_window_height * 11 / 10;
    vanter_window_width = default_window_width;
    vanter_window_height = default_window_height;
    freq_points = freq_points_default = 500;
    time_points = time_points_default = 300;
    reduced_points = reduced_points_default = 100;

    // 24. The user's start: built-in defaults, the option files and "calvera.ini".
    skip_settings_file = 0;
    load_startup_settings_reset_modes();

    // 25. Folder memories of the open dialogs.
    if (const std::string dir = calvera::file::remembered_folder(settings_path("cirdirectory.ini")); !dir.empty()) {
        OpenDial->SetInitialDir(dir);
        SaveDial->SetInitialDir(dir);
    }
    if (const std::string dir = calvera::file::remembered_folder(settings_path("datadirectory.ini")); !dir.empty()) DataDial->SetInitialDir(dir);
    if (const std::string dir = calvera::file::remembered_folder(settings_path("touchdirectory.ini")); !dir.empty()) TouchData->SetInitialDir(dir);

    // 27. Window layout.
    ReadWindowLayout();

    // 28. Cascade of result windows.
    const TMonitor* monitor = Monitor();
    const int mon_left = monitor ? monitor->Left() : 0;
    const int mon_top = monitor ? monitor->Top() : 0;
    const int mon_width = monitor ? monitor->Width() : Screen()->Width();
    const int mon_height = monitor ? monitor->Height() : Screen()->Height();
    cascade_width = default_window_width;
    cascade_height = default_window_height;
    cascade_origin_y = (embedded_windows ? 0 : Top() + Height()) + mon_top + 10;
    cascade_origin_x = mon_left + std::min((mon_width - cascade_width) / 2, Width() / 8);
    if (Top() < Screen()->Height() / 2) {
        cascade_x = cascade_origin_x;
        cascade_y = cascade_origin_y;
    } else {
        cascade_x = cascade_y = 0;
    }
    cascade_step = 20;
    cascade_index = 0;
    cascade_count = calvera::ui::cascade_count_for(mon_height, design_client_height);

    // 29. Design values from the controls as they stand.
    DeriveDesignGlobals();

    // 30. Filter types.
    FilType->Items()->BeginUpdate();
    FilType->Items()->Clear();
    for (const char* t : {"Gaussian", "Bessel", "Butterworth", "Legendre", "Chebyshev I", "Chebyshev II", "Hourglass",
                          "Elliptic", "Custom", "Raised Cos", "Matched", "Delay"})
        FilType->Items()->Add(t);
    FilType->Items()->EndUpdate();

    // 31. The design state starts afresh; the circuit windows open with the saved loss display.
    // The start-up settings load of step 24 put the circuit tables back, and no step since
    // writes a circuit record (no result window is open, nothing is synthesised).
    reset_design_data(circuit_tables::just_put_back);
    for (auto& block : objects.trninit) block.dispres = resistance_display_default;
    for (auto& block : objects.lcirinit) block.dispres = resistance_display_default;

    // 32. Folder memories of the export dialogs.
    read_folder_memories();

    // 33. Controls may be refreshed from now on.
    entered_centre = cutfr;
    refresh_hold = 0;
    controls_updating = 0;
    startup_pending = 0;
    popup_notices = 0;
    keep_popup_notices = 0;
    ApplyShowHints(hints_enabled != 0);
    SetCursor(crDefault);

    // 34. The design panel opens again when it was open at the last exit.
    if (vanter_mode) {
        vanter_mode = 0;
        byte_guard layout(layout_updating, std::uint8_t{1});
        VanterPanelClick(this);
    }
}

void TMain::place_panels() {
    const int unit = row_height;
    for (TControl* c : {static_cast<TControl*>(DigBox), static_cast<TControl*>(Switch)})
        c->SetBounds(Ideal->Left(), Ideal->Top(), c->Width(), c->Height());
    for (TTabControl* t : {Active_Tabs, Passive_Tabs, Trans_Tabs})
        t->SetBounds(Ideal->Left(), Ideal->Top(), Ideal->Width(), Ideal->Height() + unit / 4);
    for (TControl* page : {static_cast<TControl*>(Act_Set), static_cast<TControl*>(Act_Ele),
                           static_cast<TControl*>(Pass_Set), static_cast<TControl*>(Pass_Ele),
                           static_cast<TControl*>(Trans_Set), static_cast<TControl*>(Trans_Sub),
                           static_cast<TControl*>(Trans_Geo), static_cast<TControl*>(Trans_Radial),
                           static_cast<TControl*>(Trans_Ele)})
        page->SetBounds(0, 0, page->Width(), page->Height());
    MainBasic->SetBounds(FilType->Left(), FilType->Top(), MainBasic->Width(), MainBasic->Height());
    Zbox->SetBounds(FilType->Left(), FilType->Top(), FilAttBox->Left() + FilAttBox->Width() - FilType->Left(),
                    HiLoBox->Top() + HiLoBox->Height() - FilType->Top());
    DataBox->SetBounds(FilAttBox->Left(), FilAttBox->Top(), FilAttBox->Width(), FilAttBox->Height());
    for (TControl* c : {static_cast<TControl*>(CustomBox), static_cast<TControl*>(MagBox)})
        c->SetBounds(FilAttBox->Left(), FilAttBox->Top(), c->Width(), c->Height());
    Custom->SetBounds(HiLoPass->Left(), HiLoBox->Top(), Custom->Width(), Custom->Height());
    Tessaly->SetBounds(FilType->Left(), FilType->Top(), Tessaly->Width(), FilType->Height());
    panel_mask_height = DigBox->Top() + DigBox->Height() + 5;

    // The matching grids: every column but the last gets (width - 20) / count - 2 pixels, the
    // last the rest of the width less 28.
    auto size_columns = [](TStringGrid* grid, int count) {
        grid->SetColCount(count);
        int used = 0;
        for (int c = 0; c < count - 1; ++c) {
            grid->SetColWidths(c, (grid->Width() - 20) / count - 2);
            used += grid->ColWidths(c) + 2;
        }
        grid->SetColWidths(count - 1, grid->Width() - used - 28);
    };
    size_columns(Zgrid, 5);
    size_columns(ZTgrid, 3);
    ZTgrid->SetBounds(Zgrid->Left(), Zgrid->Top(), ZTgrid->Width(), ZTgrid->Height());
}

void TMain::fill_implementation_items() {
    static const char* const items[] = {"Lumped", "Distrib", "Active", "SwCap", "Digital"};
    FilImp->Items()->BeginUpdate();
    FilImp->Items()->Clear();
    for (const char* item : items) FilImp->Items()->Add(item);
    FilImp->Items()->EndUpdate();
    const int count = FilImp->Items()->Count();
    FilImp->SetColumns(count);
    // The group reaches from the stop-band group's left to the parts button's right edge,
    // scaled to the items it holds.
    const int right = Parts1But->Left() + Parts1But->Width();
    int width = (right - StopBand->Left() + 6) * count * 57 / 128;
    if (count < 5) width = width * 6 / 5;
    FilImp->SetBounds(right - width, FilImp->Top(), width, FilImp->Height());
}

void TMain::read_colour_file() {
    ::Color& palette = design_objects().active_palette;
    if (const auto read = calvera::file::read_colour_file(settings_path(calvera::file::colour_file_name), palette))
        palette = *read;
}

void TMain::read_folder_memories() {
    if (const std::string dir = calvera::file::remembered_folder(settings_path("cirdirectory.ini")); !dir.empty()) SaveCir->SetInitialDir(dir);
    if (const std::string dir = calvera::file::remembered_folder(settings_path("touchdirectory.ini")); !dir.empty())
        TouchstoneExportDialog->SetInitialDir(dir);
    if (const std::string dir = calvera::file::remembered_folder(settings_path("datadirectory.ini")); !dir.empty()) SaveData->SetInitialDir(dir);
    if (const std::string dir = calvera::file::remembered_folder(settings_path("vecdirectory.ini")); !dir.empty()) SaveVec->SetInitialDir(dir);
}

// ---- activation, paint, resize, close ------------------------------------------------------------

void TMain::ApplyColorScheme() {
    auto& objects = design_objects();
    objects.saved_palette = objects.active_palette;
    paint_control_set(*this, *this);
}

void TMain::FormActivate(TObject* /*Sender*/) {
    ApplyColorScheme();
    controls_updating = 1;
    if (layout_updating) {
        // The first activation after start-up rebuilds the controls and ends the start-up: the
        // nine lumped circuits hold default data, the colour page reads the colours file again
        // when it is next shown, and the distributed topology list, held while a design file
        // restored it, is filled for the class now shown.
        RefreshControls();
        for (circuit& c : cir) c.defdat = 1;
        colours_loaded = false;
        design_objects().saved_palette = design_objects().active_palette;
        design_busy = 0;
        layout_updating = 0;
        topology_fill_hold = 0;
        RefreshDistributedTopologies();
    }
    controls_updating = 0;
    design_busy = 0;
}

void TMain::FormPaint(TObject* /*Sender*/) {
    if (controls_updating) return;
    ApplyColorScheme();
    if (first_paint_pending) FirstPaintRefresh();
    layout_updating = 0;
    if (vanter_mode && MainBasic) MainBasic->RepaintView();
}

void TMain::FirstPaintRefresh() {
    RefreshControls();
    // A program started in panel mode brings the panel up to date: a design file read at
    // start-up only refreshes its views, otherwise the current implementation is run again.
    if (vanter_mode && MainBasic) {
        if (vanter_reload_pending)
            MainBasic->VanterUpdate(1);
        else
            MainBasic->UpdateClick(this);
    }
    first_paint_pending = false;
    vanter_reload_pending = false;
}

void TMain::FormResize(TObject* /*Sender*/) {
    if (!Visible() || layout_updating || resize_running) return;
    byte_guard running(resize_running, true);
    FitErrorStrip();
    if (restore_size_pending) {
        if (embedded_windows) {
            SetClientWidth(embedded_client_width);
            SetClientHeight(embedded_client_height);
        } else {
            SetClientWidth(design_client_width);
            SetClientHeight(ErrorMemo->Visible() ? error_client_height : design_client_height);
        }
        restore_size_pending = false;
    }
    if (!embedded_windows && FormStyle() != fsMDIForm && !window_mode_switching) {
        if (WindowState() == wsMaximized) {
            ArrangeChildWindows(3);
        } else if (WindowState() == wsNormal) {
            ArrangeChildWindows(0);
        }
    } else if (embedded_windows && WindowState() == wsNormal && FormStyle() == fsMDIForm &&
        Width() < Screen()->Width() - 2 && Height() < Screen()->Height() - 2) {
        embedded_client_width = ClientWidth();
        embedded_client_height = ClientHeight();
    }
}

void TMain::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
    // An open options page saves its options as its "Save and Close" would.
    options_panel_at_close = false;
    if (OptionsPage && OptionsPage->Visible()) {
        options_panel_at_close = OptionsPage->OptionsBox->Visible();
        OptionsPage->CloseFormClick(OptionsPage.get());
    }
    if (Visible()) {
        try {
            WriteWindowLayout();
        } catch (...) {
            if (ifailpont == 0) ifailpont = 200;
        }
    }
    if (OptionsPage) OptionsPage->Close();
    painting_suspended = 1;
    // Embedded result windows go with this window; floating ones are closed and freed here.
    if (!embedded_windows && !layout_updating) {
        try {
            CloseResultWindows();
        } catch (...) {
            painting_suspended = 1;
            if (ifailpont == 0) ifailpont = 203;
            report_significant_error();
        }
    }
    painting_suspended = 1;
}

void TMain::FormMouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int /*X*/, int /*Y*/) { SetCursor(crDefault); }

void TMain::ExitMClick(TObject* /*Sender*/) { Close(); }

// ---- window-layout file ----------------------------------------------------------------------------

void TMain::ReadWindowLayout() {
    using namespace calvera::file;
    TWindowState restore = wsNormal;
    SetTop(0);
    SetLeft(0);
    embedded_client_height = ClientHeight() * 7 / 2;
    embedded_client_width = ClientWidth() * 4 / 3;
    // The modes start as the program options file gives them (off without a line); a line of
    // the layout file, the state of the last exit, decides over them.
    embedded_windows = options_embedded > 0 ? 1 : 0;
    vanter_mode = options_basic_panel > 0 ? 1 : 0;
    if (options_embedded_basic >= 0) embedded_before_vanter = options_embedded_basic > 0 ? 1 : 0;
    options_panel_requested = false;

    if (const auto read = read_layout_file(settings_path(layout_file_name))) {
        // Every value is brought onto the desktop and within its range before it is used: the
        // file may have been copied from another machine or edited by hand.
        const layout_limits limits{TRect{Screen()->DesktopLeft(), Screen()->DesktopTop(),
                                         Screen()->DesktopLeft() + Screen()->DesktopWidth(),
                                         Screen()->DesktopTop() + Screen()->DesktopHeight()},
                                   Width(), design_client_width, design_client_height};
        const layout_read checked = checked_layout(*read, limits);
        const auto& v = checked.lines;
        if (v[line_top]) SetTop(*v[line_top]);
        if (v[line_left]) SetLeft(*v[line_left]);
        if (v[line_embedded_client_height]) embedded_client_height = *v[line_embedded_client_height];
        if (v[line_embedded_client_width]) embedded_client_width = *v[line_embedded_client_width];
        // Only the three styles a main window can have come through the check.
        if (v[line_border_style]) SetBorderStyle(static_cast<TFormBorderStyle>(*v[line_border_style]));
        if (v[line_window_state] && *v[line_window_state] == wsMaximized) restore = wsMaximized;
        if (v[line_embedded_windows]) embedded_windows = *v[line_embedded_windows] != 0;
        if (v[line_options_panel]) options_panel_requested = *v[line_options_panel] == 1;
        if (v[line_embedded_before_vanter]) embedded_before_vanter = *v[line_embedded_before_vanter] != 0;
        // The design panel was open at the last exit: the end of the window's creation opens it.
        if (v[line_vanter_mode]) vanter_mode = *v[line_vanter_mode] != 0;

        if (embedded_windows && restore != wsMaximized) {
            SetClientWidth(embedded_client_width);
            SetClientHeight(embedded_client_height);
        }
        PanelMask->SetHeight(panel_mask_height);
        if (restore == wsMaximized) {
            if (const TMonitor* m = Monitor()) SetBounds(m->Left(), m->Top(), m->Width(), m->Height());
            SetWindowState(wsMaximized);
            restore_size_pending = true;
        } else {
            SetWindowState(wsNormal);
        }
    }

    if (embedded_windows) {
        embedded_windows = 0;
        const int saved_width = embedded_client_width;
        const int saved_height = embedded_client_height;
        EmbeddedWindows1Click(this);
        if (WindowState() == wsNormal) {
            embedded_client_width = saved_width;
            embedded_client_height = saved_height;
            SetClientWidth(saved_width);
            SetClientHeight(saved_height);
        }
    }
    PanelMask->SetHeight(panel_mask_height);
    PanelMask->SetVisible(embedded_windows != 0);
}

std::array<int, 12> current_layout_values(const TMain& main) {
    return {main.Top(),
            main.Left(),
            main.ClientHeight(),
            main.ClientWidth(),
            main.embedded_client_height,
            main.embedded_client_width,
            static_cast<int>(main.BorderStyle()),
            static_cast<int>(main.WindowState()),
            embedded_windows ? 1 : 0,
            main.options_panel_at_close ? 1 : 0,
            embedded_before_vanter ? 1 : 0,
            vanter_mode ? 1 : 0};
}

bool TMain::WriteWindowLayout() {
    return calvera::file::write_layout_file(settings_path(calvera::file::layout_file_name), current_layout_values(*this));
}

// ---- message strip -----------------------------------------------------------------------------------

void TMain::ShowErrorStrip(bool show) {
    ErrorMemo->Lines()->Clear();
    if (error_strip_height > 0 && ErrorMemo->Height() != error_strip_height) ErrorMemo->SetHeight(error_strip_height);
    if (show) {
        ClearError->BringToFront();
        if (WindowState() == wsNormal && !embedded_windows) {
            ErrorMemo->SetBounds(0, ErrorMemo->Top(), ClientWidth(), ErrorMemo->Height());
            const TRect before = BoundsRect();
            {
                byte_guard layout(layout_updating, std::uint8_t{1});
                SetClientHeight(vanter_mode ? error_client_height + MainBasic->Height() - design_client_height
                                            : error_client_height);
            }
            // The taller window would cover the title bars of the windows placed just below it.
            for (int i = 0; i < Screen()->FormCount(); ++i) {
                TCustomForm* f = Screen()->Forms(i);
                if (f == this || !f->Visible() || f->FormStyle() == fsMDIChild || f->WindowState() != wsNormal) continue;
                const TRect r = calvera::ui::below_grown_window(f->BoundsRect(), before, BoundsRect());
                if (r.Top != f->Top()) f->SetTop(r.Top);
            }
            ErrorMemo->SetTop(ClientHeight() - ErrorMemo->Height() - 2);
        }
    } else {
        byte_guard layout(layout_updating, std::uint8_t{1});
        if (vanter_mode) {
            SetClientHeight(MainBasic->Height());
        } else if (WindowState() == wsNormal && !embedded_windows) {
            SetClientHeight(design_client_height);
        }
    }
    ErrorMemo->SetVisible(show);
    ClearError->SetVisible(show);
    ErrorMemo->BringToFront();
    ClearError->SetVisible(ErrorMemo->Visible());
    ClearError->SetBounds(ErrorMemo->Left() + ErrorMemo->Width() - ClearError->Width(), ErrorMemo->Top(),
                          ClearError->Width(), ClearError->Height());
    ClearError->BringToFront();
}

void TMain::FitErrorStrip() {
    if (!ErrorMemo->Visible() || WindowState() != wsNormal || embedded_windows || error_strip_height <= 0) return;
    byte_guard layout(layout_updating, std::uint8_t{1});
    if (ErrorMemo->Width() != ClientWidth()) ErrorMemo->SetWidth(ClientWidth());
    // The rows the lines take once the strip wraps them at its width (its borders and the button
    // at its right end kept clear), measured in the strip's own font.
    TCanvas* canvas = Canvas();
    TFont kept;
    kept.Assign(*canvas->Font());
    canvas->Font()->Assign(*ErrorMemo->Font());
    const int usable = std::max(1, ErrorMemo->Width() - ClearError->Width() - 12);
    const int row = std::max(1, canvas->TextHeight("Ag"));
    int rows = 0;
    for (int i = 0; i < ErrorMemo->Lines()->Count(); ++i)
        rows += std::max(1, (canvas->TextWidth(ErrorMemo->Lines()->Strings(i)) + usable - 1) / usable);
    canvas->Font()->Assign(kept);
    // Two rows are the strip's own height; each row beyond adds its height, with a few pixels
    // for the text's margins, which the two-row strip holds tightly.
    const int height = rows <= 2 ? error_strip_height : error_strip_height + (rows - 2) * row + 4;
    if (height != ErrorMemo->Height()) {
        const int grow = height - ErrorMemo->Height();
        ErrorMemo->SetHeight(height);
        SetClientHeight(ClientHeight() + grow);
    }
    ErrorMemo->SetTop(ClientHeight() - ErrorMemo->Height() - 2);
    ClearError->SetBounds(ErrorMemo->Left() + ErrorMemo->Width() - ClearError->Width(), ErrorMemo->Top(),
                          ClearError->Width(), ClearError->Height());
    ClearError->BringToFront();
}

void TMain::ClearErrorClick(TObject* /*Sender*/) { ShowErrorStrip(false); }

void TMain::ClearClick(TObject* /*Sender*/) { ShowErrorStrip(false); }

void TMain::ErrorMemoMouseDown(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/, int /*X*/, int Y) {
    if (Button == mbRight) GridMenuY = Y;
}

// ---- hints ---------------------------------------------------------------------------------------------

void TMain::ApplyShowHints(bool on) {
    MainBasic->SetShowHint(on);
    if (MainBasic->substrate_dialog) MainBasic->substrate_dialog->ShowHints(on);
    for (const char* name : main_hint_controls()) show_hint(this, name, on);
    if (AddZeros) AddZeros->ShowSyntaxHints(on);
    if (GSplane) GSplane->ApplyHints(on);
    if (GZplane) GZplane->ApplyHints(on);
    // The export page of a live circuit window follows its window.
    auto page_hints = [on](const auto& w) {
        if (w && w->OrvexPage) w->OrvexPage->ApplyHints(on);
    };
    CollectActiveWindows();
    for (const TRef<TCirAct>& w : CirActWindows) {
        if (w) w->ApplyHints(on);
        page_hints(w);
    }
    for (std::size_t i = 0; i < CirDrawWindows.size(); ++i) {
        if (CirDrawWindows[i]) CirDrawWindows[i]->ApplyHints(on);
        page_hints(CirDrawWindows[i]);
        page_hints(CirTlineWindows[i]);
    }
    if (ColorPage) ColorPage->ApplyHints(on);
    if (GSfunc) GSfunc->ApplyHints(on);
    if (GZfunc) GZfunc->ApplyHints(on);
    if (OptionsPage) OptionsPage->ApplyHints(on);
    if (Initialize) Initialize->ApplyHints(on);
}

const std::array<const char*, 299>& main_hint_controls() {
    static const std::array<const char*, 299> names = {
        "GenResistor", "LoadResistor", "Lqdef", "Cqdef", "Lrsdef", "Crsdef", "Lrpdef", "Crpdef", "LXdef", "CXdef",
        "ETlq", "ETcq", "ETls", "ETcs", "ETlp", "ETcp", "ETlXr", "ETcXr", "GenBias", "Qcomp", "Fshunt", "Fseries",
        "MinInd", "ZigZag", "ZigRes", "EqualInd", "CapGround", "MatchZ", "BridgeT", "CirAltOri", "PasHiLo",
        "PasHiLo2", "MinCapInd", "Zquen", "Aquen", "ComplexCir", "Alias", "Invarmod", "SyncDroop", "FIRopt",
        "Syncor", "Frequency", "Again", "Arcon", "Acomp", "Afingain", "PosPart", "Tcaps", "BTalt", "NTeven",
        "Anofirst", "Anosecond", "FDNRhilo", "TopCaps", "LeapMinOp", "LeapAlt", "LeapOpt", "HiLoStages",
        "Acompyes", "Orout", "Orin", "Ocin", "Ogain", "Obw", "OpAmpSelect", "Crshunt", "Oideal", "Rideal", "Sgain",
        "Sccon", "Srate", "Sfingain", "Snofirst", "SHiLoStages", "Lanalog", "SwAlias", "SWrin", "SWcin", "SWgain",
        "SWslew", "SWclip", "Trn_Gen_Bias", "Tshunt", "Tseries", "ETcomb", "ETsegs", "ETostub", "ETequal",
        "ETequalFin", "ETCover", "ETUnbal", "ER_Loss", "ETrad", "ETdel", "ETfixwid", "ETfixres", "ETadjlen",
        "ETadjradwid", "ETadjradlen", "ETOffset", "ETradval", "ETwidval", "ETresval", "ETOffsetVal", "ETsplit",
        "ETradsplit", "ETsplitrat", "ETsplitang", "Tquen", "ETRg", "ETRl", "ETVo", "ETRo", "ETGo", "ETSo",
        "ETnull", "PhysType", "WidMax", "GapMax", "WidMin", "GapMin", "ETlimits", "ETOptimize", "ComplexTrn",
        "Order", "OrderHi", "Ntaps", "Nataps", "EvenOrder", "EvenPass", "EvenStop", "Asymmetric", "SetSource",
        "SourceCmp", "Equal", "Nequ", "Equdb", "Ripple", "StandardCut", "CutOffAtten", "StopBand", "RootRaise",
        "DataTrans", "Parts1But", "Parts2But", "Parts3But", "GausTrans", "CosAlpha", "Equirip", "Equirip2", "Ndel",
        "Ndel2", "BWcorners", "F1", "F2", "FCon", "F3", "F3a", "BWd", "Dbw1", "Dbw2", "Dcen1", "Dcen2", "RipRat",
        "DipType", "DelEqui", "BesEqui", "Minf", "Maxf", "Mint", "Maxt", "RadHz", "Logdef", "Zeros", "FilType",
        "HiLoPass", "ClassesN", "MultiGrid", "F1m", "FilImp", "DataRate", "Interp", "ReadData", "ClearData",
        "Dclose", "LinStop", "AlpCos", "F4", "ConstrictPassband", "BandSelect", "ZdefTrnRS", "ZdefTrnRL",
        "ZdefCirRS", "ZdefCirRL", "XdefTrnRS", "XdefTrnRL", "XdefCirRS", "XdefCirRL", "ZTrnRScomp", "ZTrnRLcomp",
        "ZCirRScomp", "ZCirRLcomp", "ETRgz", "ETRlz", "LoadResistorz", "GenResistorz", "ZorTrnRS", "ZorTrnRL",
        "ZorCirRS", "ZorCirRL", "ZgridTrnRS", "ZgridTrnRL", "ZgridCirRS", "ZgridCirRL", "CusNum", "CusDen",
        "CusDef", "CusType", "MagGrid", "MagOrder", "MagZ", "MaxQ", "MinQ", "Zeromin", "Zeromax", "MagTrZ",
        "Custom", "Zdomain", "TimeZ", "FreqZ", "Zplane", "Sdomain", "TimeS", "FreqS", "ReflS", "Splane", "Tdomain",
        "TimeT", "FreqT", "ReflT", "Tplane", "Adomain", "TimeA", "FreqA", "Aplane", "SWdomain", "TimeSW", "FreqSW",
        "SWplane", "DrawCircuit", "DrawTrans", "DrawActive", "DrawActive2", "DrawSwitch", "DrawSwitch2",
        "Diel_Height", "Diel_Height2", "Cover_Height", "Suspend_Height", "Strip_Thick", "Strip_Resis_Select",
        "Diel_Loss_Select", "Zstubend", "ETDistribTop", "ETSetAlias", "ETPinned", "ETTapped", "ETWideBand",
        "ETViaEnds", "ETStubEqu", "ETOpenShuntStubs", "ETSetZ", "ETSetHgap", "ETSetRHgap", "ETGroundSide", "ETZval",
        "ETHWidval", "HairExt", "ETHgap", "HairTune1", "HairTune2", "FastMulti", "Type1", "Type2", "PsZautofil",
        "ZTerm", "Zgrid", "ZTgrid", "Nele", "Tele", "Xdef", "Zdef", "Distrib", "FilImpZ", "LoadPsRgTouchData",
        "LoadPsRlTouchData", "ClearPsZdata", "LoadTxTouchData", "ClearTxZdata"};
    return names;
}
