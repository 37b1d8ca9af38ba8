// The settings dialog: construction, creation and activation steps, colours, hints, the
// built-in defaults ("Default") and the commands. The control handlers are in
// settings_dialog_handlers.cpp.
#include "ui/settings/settings_dialog.h"

#include <initializer_list>

#include "ui/dialog_controls.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "file/line_grammar.h"
#include "file/settings_file.h"
#include "platform/atomic_file.h"
#include "platform/controls_reading.h"
#include "platform/paths.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/settings/settings_defaults.h"

using calvera::ui::apply_default_cells;
using calvera::ui::apply_default_table;
using calvera::ui::default_table;

namespace {

// Builds one control under its parent. The rectangle is left, top, right, bottom in the parent's
// coordinates, so {45, 260, 445, 284} gives a width of 400 and a height of 24. An empty caption is
// skipped, which leaves the control with the one it was created with.
template <class T>
T* own_control(TInitialize* form, TWinControl* parent, const char* name, const char* caption, TRect place) {
    T* c = calvera::ui::dialog::owned<T>(form, parent, name);
    if (*caption) c->SetCaption(caption);
    c->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    return c;
}

// Copies the position only; the control keeps its own width and height. Several panels can
// therefore share one corner and still differ in size.
void move_to(TControl* control, const TControl* place) {
    control->SetBounds(place->Left(), place->Top(), control->Width(), control->Height());
}

// Rebuilds a radio group's items inside one update, which keeps its selected item.
void set_items(TRadioGroup* group, std::initializer_list<const char*> items) {
    group->Items()->BeginUpdate();
    group->Items()->Clear();
    for (const char* item : items) group->Items()->Add(item);
    group->Items()->EndUpdate();
}

}  // namespace

TInitialize::TInitialize(TComponent* owner) : TForm(owner) {
    SetName("Initialize");
    SetVisible(false);
    SetBorderStyle(bsSingle);
    SetCaption("Initialize Calvera");
    SetColor(clBtnFace);
    Font()->SetName("MS Sans Serif");
    Font()->SetSize(8);
    // The shared control set has to exist before the next call, because add_own_controls attaches
    // the pop-up menu to seven of its grids. bind_handlers follows both, since it dereferences
    // controls by member and by name.
    calvera::ui::build_control_set(*this, *this);
    add_own_controls();
    // These sizes hold only until FormCreate runs: place_and_size then computes the client area
    // from the positions of the controls.
    SetClientWidth(779);
    SetClientHeight(285);
    bind_handlers();
    OnCreate = bind_event(this, &TInitialize::FormCreate);
    OnShow = bind_event(this, &TInitialize::FormShow);
    OnActivate = bind_event(this, &TInitialize::FormActivate);
    OnPaint = bind_event(this, &TInitialize::FormPaint);
}

void TInitialize::add_own_controls() {
    Label1 = own_control<TLabel>(this, this, "Label1", "Set Settings to Desired Initial Conditions", {45, 260, 445, 284});
    Label1->Font()->SetStyle(fsBold);
    Label1->Font()->SetColor(clWhite);
    Label1->Font()->SetHeight(-20);
    // The buttons share the row from 265 to 282. place_and_size takes the bottom edge of Cancel as
    // the lower end of the contents, so moving that button also changes the height of the dialog.
    Save = own_control<TButton>(this, this, "Save", "Save", {493, 265, 568, 282});
    Default = own_control<TButton>(this, this, "Default", "Default", {590, 265, 665, 282});
    Cancel = own_control<TButton>(this, this, "Cancel", "Cancel", {696, 265, 771, 282});
    Default->OnClick = bind_event(this, &TInitialize::DefaultClick);
    Cancel->OnClick = bind_event(this, &TInitialize::CancelClick);
    Save->OnClick = bind_event(this, &TInitialize::SaveClick);

    ZeroFormat = own_control<TRadioGroup>(this, this, "ZeroFormat", "User Stop Band Zeros", {160, 199, 314, 243});
    ZeroFormat->SetColumns(2);
    ZeroFormat->Items()->Add("Ratio");
    ZeroFormat->Items()->Add("Freq");
    // The index is set after the two items are in the list, because an index needs an item to
    // point at. Zero selects "Ratio".
    ZeroFormat->SetItemIndex(0);
    ZeroFormat->SetVisible(false);
    GroupBox6 = own_control<TGroupBox>(this, this, "GroupBox6", "Change Circuit", {238, 199, 482, 259});
    GroupBox6->SetVisible(false);
    // The check box and both radio buttons have GroupBox6 as parent, so their rectangles count
    // from its corner, and checking Dispq unchecks Dispr within the group.
    IndCompdef = own_control<TCheckBox>(this, GroupBox6, "IndCompdef", "Update Both", {8, 16, 100, 33});
    IndCompdef->SetChecked(true);
    Dispr = own_control<TRadioButton>(this, GroupBox6, "Dispr", "Res", {8, 36, 60, 53});
    Dispq = own_control<TRadioButton>(this, GroupBox6, "Dispq", "Q", {64, 36, 116, 53});
    Dispq->SetChecked(true);
    MemoSense = own_control<TMemo>(this, this, "MemoSense", "", {4, 6, 100, 40});
    MemoSense->SetVisible(false);

    // One menu, owned by the dialog and freed with it, serves all seven grids. GridMouseDown is
    // bound to the same grids, because DeleteRowClick needs the height of the right press to find
    // the row; a grid given the menu without that handler would lose its selected row instead.
    GridMenu = new TPopupMenu(this);
    GridMenu->SetName("GridMenu");
    DeleteRow = new TMenuItem(this);
    DeleteRow->SetName("DeleteRow");
    DeleteRow->SetCaption("Delete Row");
    ClearForm = new TMenuItem(this);
    ClearForm->SetName("ClearForm");
    ClearForm->SetCaption("Clear Form");
    GridMenu->Items()->Add(DeleteRow);
    GridMenu->Items()->Add(ClearForm);
    DeleteRow->OnClick = bind_event(this, &TInitialize::DeleteRowClick);
    ClearForm->OnClick = bind_event(this, &TInitialize::ClearFormClick);
    for (TStringGrid* grid : {Zgrid, ZTgrid, MagGrid, ZgridTrnRL, ZgridTrnRS, ZgridCirRS, ZgridCirRL}) {
        grid->SetPopupMenu(GridMenu);
        grid->OnMouseDown = bind_event(this, &TInitialize::GridMouseDown);
    }
}

// ---- creation steps --------------------------------------------------------------------------------

void TInitialize::FormCreate(TObject* /*Sender*/) {
    // These steps run again each time the dialog is shown, because FormShow calls them after the
    // defaults and the settings file. They must therefore be repeatable and must not disturb the
    // values just loaded.
    FormPaint(this);
    SetCaption("Initialize Calvera");
    // RefreshControls does nothing while this flag is set, so it has to be down before the refresh
    // that ends this method.
    LoadingSettings = false;
    // 4. The implementation panels stack at the place of the ideal-response box.
    if (Main) {
        // Only the size comes from the main window, while the positions are set just below.
        // Without a main window the panels keep the size they were built with.
        for (auto [mine, theirs] : {std::pair{Passive_Tabs, Main->Passive_Tabs}, std::pair{Active_Tabs, Main->Active_Tabs},
                                   std::pair{Trans_Tabs, Main->Trans_Tabs}})
            mine->SetBounds(mine->Left(), mine->Top(), theirs->Width(), theirs->Height());
    }
    // All five panels get the same corner and are all made visible further down, so the stacking
    // order alone decides which one the user sees. FormActivate sets that order from the chosen
    // implementation.
    for (TControl* c : std::initializer_list<TControl*>{Passive_Tabs, Active_Tabs, Switch, DigBox, Trans_Tabs})
        move_to(c, Ideal);
    for (TControl* page : std::initializer_list<TControl*>{Pass_Set, Pass_Ele, Act_Set, Act_Ele, Trans_Set, Trans_Sub,
                                                           Trans_Geo, Trans_Radial, Trans_Ele})
        page->SetBounds(0, 0, page->Width(), page->Height());
    move_to(Zbox, FilType);
    // 6. The implementation group shows as the main window's does; every panel is shown.
    FilImp->SetVisible(Main ? Main->FilImp->Visible() : true);
    for (TControl* c : std::initializer_list<TControl*>{Passive_Tabs, Active_Tabs, Switch, DigBox, Trans_Tabs})
        c->SetVisible(true);
    // 7. The custom boxes take the places of the attributes and of the class box.
    move_to(MagBox, FilAttBox);
    move_to(Custom, HiLoBox);
    // MagBox and Custom now lie exactly on FilAttBox and HiLoBox. Sending them to the back keeps
    // the ordinary boxes uncovered.
    MagBox->SendToBack();
    Custom->SendToBack();
    MultiSelect->SetVisible(false);
    // 8. The stop-band entry shows; the high stop ratio only for an asymmetric design.
    StopBand->SetVisible(true);
    F3txt->SetVisible(true);
    F3->SetVisible(true);
    // The three lines build on each other: F3a reads the visibility just given to F3, and F3atxt
    // then copies F3a. Asymmetric must be both checked and visible, so a tick left in a hidden box
    // does not bring up the second ratio.
    F3a->SetVisible(F3->Visible() && is_checked_and_visible(Asymmetric));
    F3atxt->SetVisible(F3a->Visible());
    set_items(FilType, {"Gaussian", "Bessel", "Butterworth", "Legendre", "Chebyshev I", "Chebyshev II", "Hourglass",
                        "Elliptic", "Custom", "Raised Cos", "Matched", "Delay"});
    move_to(CustomBox, FilAttBox);
    // This comes after the panels have moved, because the client width is measured from the final
    // place of DigBox.
    place_and_size();
    Tcaps->SetVisible(true);
    // FormActivate compares the selected text with exactly these five words to pick a panel. A
    // changed spelling here without the same change there would leave the wrong panel in front.
    set_items(FilImp, {"Lumped", "Distrib", "Active", "SwCap", "Digital"});
    // Left edge and width follow the main window's group; top and height stay the dialog's own.
    if (Main) FilImp->SetBounds(Main->FilImp->Left(), FilImp->Top(), Main->FilImp->Width(), FilImp->Height());
    FilImp->SetColumns(5);
    ComplexCir->SetVisible(true);
    ComplexTrn->SetVisible(false);
    ComplexTrn->SetChecked(false);
    Tessaly->SetBounds(FilType->Left(), FilType->Top(), Tessaly->Width(), FilType->Height());
    // 18. The design panel sits where the filter types begin and acts on this dialog.
    MainBasic->SetBounds(FilType->Left(), FilType->Top(), MainBasic->Width(), MainBasic->Height());
    MainBasic->SetVisible(false);
    // The flag goes up before FrameResize and before the button handlers below, so that each of
    // these calls already finds the panel marked as belonging to this dialog.
    MainBasic->InSettingsDialog = true;
    MainBasic->FrameResize(MainBasic);
    // In this mode the design panel replaces the ordinary view: its width overrides the one
    // place_and_size computed, and its buttons are brought to the current design by calling their
    // click handlers directly.
    if (vanter_mode) {
        for (TControl* frame : std::initializer_list<TControl*>{MainBasic->CirFrame, MainBasic->TrnFrame,
                                                                MainBasic->ActFrame, MainBasic->DigFrame,
                                                                MainBasic->FreqFrame})
            frame->SetVisible(false);
        SetClientWidth(MainBasic->ClientWidth());
        MainBasic->SetVisible(true);
        // The first flag that is set wins, with transline tested before passive. If none is set,
        // no implementation button is clicked.
        if (implementation.transline) {
            MainBasic->BaseDistribClick(MainBasic);
        } else if (implementation.passive) {
            MainBasic->BaseLumpedClick(MainBasic);
        } else if (implementation.active) {
            MainBasic->BaseActiveClick(MainBasic);
        } else if (implementation.switchcap) {
            MainBasic->BaseSwCapClick(MainBasic);
        } else if (implementation.digital) {
            MainBasic->BaseDigitalClick(MainBasic);
        }
        // Only types 1, 3, 4 and 6 have their own case here. Any other value falls back to
        // Butterworth, so itype 2 ends at Butter_BasicClick.
        switch (itype) {
            case 1: MainBasic->Bessel_BasicClick(MainBasic); break;
            case 3: MainBasic->Cheb1_BasicClick(MainBasic); break;
            case 4: MainBasic->Cheb2_BasicClick(MainBasic); break;
            case 6: MainBasic->Elliptic_BasicClick(MainBasic); break;
            default: MainBasic->Butter_BasicClick(MainBasic); break;
        }
        // Low pass is the fallback when none of the three class flags is set.
        if (hipas) {
            MainBasic->HiPas_ButClick(MainBasic);
        } else if (bpass) {
            MainBasic->BPass_ButClick(MainBasic);
        } else if (bstop) {
            MainBasic->BStop_ButClick(MainBasic);
        } else {
            MainBasic->LoPas_ButClick(MainBasic);
        }
    }
    ApplyHints(hints_enabled != 0);
    // The refresh comes last because it has to work on the finished lists, positions and
    // visibilities.
    RefreshControls();
}

// Steps 11 to 13: the size from the design positions, centred on the monitor of the main window;
// a dialog wider than the screen gets a sizeable border.
void TInitialize::place_and_size() {
    // The right margin is twice the left edge of FilType and the bottom margin half its top. With
    // DigBox at 500 and 260 wide and FilType at 8, the client width becomes 500 + 260 + 16 = 776.
    SetClientWidth(DigBox->Left() + DigBox->Width() + 2 * FilType->Left());
    SetClientHeight(Cancel->Top() + Cancel->Height() + FilType->Top() / 2);
    const TMonitor* monitor = Main ? Main->Monitor() : Monitor();
    if (monitor) {
        // Width and Height are read after the client size was set, so the new outer size is what
        // gets centred. On a monitor that starts at 1920 and is 1920 wide, a dialog 800 wide goes
        // to 1920 + 1120 / 2 = 2480.
        SetLeft(monitor->Left() + (monitor->Width() - Width()) / 2);
        SetTop(monitor->Top() + (monitor->Height() - Height()) / 2);
    }
    if (ClientWidth() > Screen()->Width()) SetBorderStyle(bsSizeable);
}

// ---- activation, colours, hints ---------------------------------------------------------------------

void TInitialize::FormActivate(TObject* /*Sender*/) {
    // The edits are made one pixel lower than a row, for example 21 for a row height of 22. A row
    // height of 1 or less would give zero or negative heights, so the controls then keep the size
    // they have.
    if (row_height > 1) {
        for (TControl* c : std::initializer_list<TControl*>{
                 FIRtaps, Frequency, Ripple, RipRat, Order, Ntaps, Nataps, OrderHi, Ndel2, Ndel, F1, F2, FCon, F3,
                 F3a, F4, BWd, Dcen1, Dcen2, Dbw1, Dbw2, AlpCos, CutOffAtten, GenResistor, LoadResistor, Minf, Maxf,
                 Mint, Maxt, DataRate, ZTerm, Nequ, Equdb, Lqdef, Crsdef, Lrsdef, Crpdef, Lrpdef, Cqdef, LXdef, CXdef,
                 ETSo, ETVo, ETRo, ETGo, ETRg, ETRl, ETnull, ETZo, ETcq, ETlq, ETcs, ETls, ETcp, ETlp, ETcXr, ETlXr,
                 Strip_Thick, Diel_Height, Diel_Height2, Cover_Height, Suspend_Height, Strip_Resis, Diel_Loss, Tele})
            c->SetHeight(row_height - 1);
        // Tele's bar is attached only in this branch, after its edit has its new height. The five
        // bars at the end of the method are attached on every activation.
        attach_spin_bar(Tele, TeleTab);
        for (TControl* c : std::initializer_list<TControl*>{
                 Again, Arcon, Acomp, SWrout, SWrin, SWcin, SWgain, SWslew, SWclip, Sgain, Sccon, Srate, Orout, Orin,
                 Ocin, Ogain, Obw, Crshunt, MagOrder, MaxQ, MinQ, MagZ, Zeromin, Zeromax})
            c->SetHeight(row_height - 1);
    }
    FormPaint(this);
    // The panel of the chosen implementation comes to the front.
    if (FilImp->ItemIndex() >= 0 && FilImp->ItemIndex() < FilImp->Items()->Count()) {
        // The index was checked against the list first, so the text read here is that of a real
        // item. With no choice the stacking order stays as it is.
        const std::string word = selected_text(FilImp);
        if (word == "Digital") DigBox->BringToFront();
        if (word == "Lumped") Passive_Tabs->BringToFront();
        if (word == "Active") Active_Tabs->BringToFront();
        if (word == "SwCap") Switch->BringToFront();
        if (word == "Distrib") Trans_Tabs->BringToFront();
    }
    attach_spin_bar(Order, OrderTab);
    attach_spin_bar(OrderHi, OrderHiTab);
    attach_spin_bar(Nataps, NatapsTab);
    attach_spin_bar(Ntaps, NtapsTab);
    attach_spin_bar(FIRtaps, FIRtapsTab);
}

// The window and its control set are separate parameters because they need not be the same object.
// The palette is looked up on each call, so a changed palette shows from the next call on.
void paint_control_set(TCustomForm& form, calvera::ui::ControlSet& set) {
    const ::Color& palette = design_objects().active_palette;
    form.SetColor(palette.backcolor);
    for (TControl* c : std::initializer_list<TControl*>{
             set.FilAttBox, set.FilType, set.HiLoPass, set.RadHz, set.Logdef, set.LimitsBox, set.Ideal, set.Switch,
             set.DigBox, set.Zbox, set.DataBox, set.CustomBox, set.MagBox, set.Custom, set.FreqBox, set.HiLoBox,
             set.Tessaly, set.Zmisc, set.ClassesN, set.MultiBox, set.Pass_Set, set.Pass_Ele, set.Act_Set, set.Act_Ele,
             set.Trans_Set, set.Trans_Ele, set.Trans_Geo, set.Trans_Radial, set.Trans_Sub})
        c->SetColor(palette.forecolor);
    for (TControl* c : std::initializer_list<TControl*>{set.Trans_Panel, set.Pass_Panel, set.Act_Panel,
                                                        set.PassivePanel, set.TransPanel, set.ActivePanel,
                                                        set.SwitchPanel, set.DigPanel})
        c->SetColor(palette.backcolor);
}

// The dialog is both the form and the control set, hence the same object twice. FormCreate and
// FormActivate also call this directly, to have the colours in place without waiting for a paint
// event.
void TInitialize::FormPaint(TObject* /*Sender*/) { paint_control_set(*this, *this); }

// The names are looked up among the dialog's components. A name that finds nothing, or something
// that is not a control, is passed over; the substrate dialog is included only once it exists.
void TInitialize::ApplyHints(bool on) {
    MainBasic->SetShowHint(on);
    if (MainBasic->substrate_dialog) MainBasic->substrate_dialog->ShowHints(on);
    for (const char* name : settings_hint_controls()) {
        if (auto* c = dynamic_cast<TControl*>(FindComponent(name))) c->SetShowHint(on);
    }
}

// The included list must supply exactly as many names as the array type states. More would not
// compile, while fewer would leave null pointers at the end, which ApplyHints would hand to
// FindComponent.
const std::array<const char*, 267>& settings_hint_controls() {
    static const std::array<const char*, 267> names = {
#include "ui/settings/settings_hints.inc"
    };
    return names;
}

// ---- commands ---------------------------------------------------------------------------------------------

void TInitialize::FormShow(TObject* /*Sender*/) {
    // The order matters: the defaults fill every field first, the file then overrides what it
    // holds, and the layout and refresh work on the result. If the file cannot be read, the
    // defaults stand. Values typed earlier but not saved are lost at the next showing.
    DefaultClick(this);
    ReadSettingsFile();
    FormCreate(this);
}

// Nothing has to be undone here, because the next FormShow sets the dialog up from the defaults
// and the file again.
void TInitialize::CancelClick(TObject* /*Sender*/) { Close(); }

// ---- the start-up settings file -------------------------------------------------------------------------

namespace {

// The dialog as the reader's target: the dielectric line runs the dialog's material handler,
// and the topology lines fill the texts the dialog remembers per class.
class dialog_target : public calvera::file::control_target {
public:
    // The target keeps a reference to the dialog, so it must not outlive it. ReadSettingsFile
    // creates it as a local for a single read.
    explicit dialog_target(TInitialize& dialog)
        : control_target(dialog, dialog.MainBasic, ETunits), dialog_(dialog) {}
    // A name other than the four topology members yields a null pointer and the line has no
    // effect. The text is copied into the member because a string_view does not own its
    // characters.
    void set_member(const calvera::file::settings_key& key, std::string_view text) override {
        if (std::string* member = dialog_.TopologyMember(key.control)) *member = std::string(text);
    }
    // The class and stop-band lists hold other items for other implementations and
    // terminations: the saved item text chooses the item, when the list as read has it (the
    // refresh after the read then rebuilds the list around that choice).
    void select_item_text(const calvera::file::settings_key& key, std::string_view text) override {
        // The present choice stays when the name is not a radio group, when the text is empty, or
        // when the list has no such item.
        auto* group = dynamic_cast<TRadioGroup*>(dialog_.FindComponent(std::string(key.control)));
        if (!group || text.empty()) return;
        const int index = index_of_text(group, text);
        if (index >= 0) group->SetItemIndex(index);
    }

protected:
    // Running this handler copies the choice or typed text of ETVo_Select2 to ETVo_Select and from
    // there to ETVo, so the three controls agree after the line is read.
    void dielectric_set() override { dialog_.ETVo_Select2Change(dialog_.ETVo_Select2); }

private:
    TInitialize& dialog_;
};

}  // namespace

namespace {

// The member of a topology name, on a dialog or a const dialog.
template <class Dialog>
auto topology_member(Dialog& d, std::string_view name) -> decltype(&d.LPtopology) {
    // The return type follows the dialog: a const dialog gives a pointer to const string. One list
    // of names thus serves both the reader, which writes through TopologyMember, and SettingsText,
    // which only reads.
    if (name == "LPtopology") return &d.LPtopology;
    if (name == "HPtopology") return &d.HPtopology;
    if (name == "BPtopology") return &d.BPtopology;
    if (name == "BStopology") return &d.BStopology;
    return nullptr;
}

}  // namespace

std::string* TInitialize::TopologyMember(std::string_view name) { return topology_member(*this, name); }

// Reading and saving both get the path from here, so they use the same file as long as the
// settings folder stays the same.
std::string TInitialize::SettingsPath() {
    return calvera::platform::join(current_settings_folder(), calvera::file::settings_file_name);
}

std::string TInitialize::SettingsText() const {
    calvera::file::settings_controls controls;
    controls.window = this;
    controls.panel = MainBasic;
    // Topology texts are members and not controls, so the writer asks for them through this
    // function. A name that is not one of the four gives an empty text.
    controls.member = [this](std::string_view name) {
        const std::string* member = topology_member(*this, name);
        return member ? *member : std::string();
    };
    controls.length_unit = ETunits;
    controls.version = version_text;
    return calvera::file::settings_file_text(controls);
}

// The dialog changes no design value: the file is its only effect. A file that cannot be
// written whole leaves the old one as it was, and the dialog stays open with the user's values.
void TInitialize::SaveClick(TObject* /*Sender*/) {
    // An empty result means the write succeeded; any other text is the reason shown to the user.
    const std::string error = calvera::platform::write_file_atomically(SettingsPath(), SettingsText());
    if (!error.empty()) {
        // The guard holds popup_notices at 1 just for the notice and puts the former value back
        // when the block is left.
        byte_guard popup(popup_notices, std::uint8_t{1});
        show_notice("File Write Error", "Settings Not Saved", error);
        return;
    }
    ApplyHints(hints_enabled != 0);
    Close();
}

void TInitialize::ReadSettingsFile() {
    // With no lines the method leaves before it clears anything, so the defaults set earlier by
    // FormShow remain complete, grids and material choices included.
    const auto lines = calvera::file::file_lines(SettingsPath());
    if (!lines) return;
    // Setting values from the file can run click handlers. While the flag is up, FilImpClick,
    // FilImpZClick and RefreshControls do nothing, so half-read settings do not rearrange the
    // dialog. The guard lowers the flag again on every way out.
    byte_guard loading(LoadingSettings, true);
    // The material lists start without a choice, the grids empty below their heading rows;
    // the file's lines fill them.
    for (TComboBox* combo : {ETVo_Select, ETVo_Select2, Strip_Resis_Select, Diel_Loss_Select}) combo->SetItemIndex(-1);
    // Row 0 holds the headings and is kept; the two columns below it are emptied so that no
    // default cell survives beside values from the file.
    for (int r = 1; r < MagGrid->RowCount(); ++r)
        for (int c = 0; c < 2; ++c) MagGrid->SetCells(c, r, "");
    // The row and column counts of ZgridCirRS are used for all four grids, so the four must be
    // kept at the same dimensions.
    for (TStringGrid* grid : {ZgridCirRS, ZgridCirRL, ZgridTrnRS, ZgridTrnRL})
        for (int r = 1; r < ZgridCirRS->RowCount(); ++r)
            for (int c = 0; c < ZgridCirRS->ColCount(); ++c) grid->SetCells(c, r, "");
    dialog_target target(*this);
    calvera::file::settings_reader reader(target, calvera::file::settings_reader_kind::dialog, ETunits);
    for (const std::string& line : *lines) reader.read_line(line);
}

// Fills the dialog with the built-in values and leaves the settings file alone until Save is
// pressed. Tables and code steps alternate, because a step such as band_captions reads choices
// that earlier tables have set; moving a table past such a step would make it work on old values.
void TInitialize::DefaultClick(TObject* /*Sender*/) {
    {
        // The main window's refresh stays off while the dialog's controls change, and comes
        // back on every way out, also when a handler the steps run throws.
        byte_guard refresh_off(refresh_hold, std::uint8_t{1});
        // The remembered topologies belong to earlier choices. Left in place, they would outlive
        // the reset and be written by the next Save.
        BStopology.clear();
        BPtopology.clear();
        HPtopology.clear();
        LPtopology.clear();
        Order->BringToFront();
        apply_default_table(*this, default_table::S1);
        // The panel has its own pair of frequency limits. They are copied after table S1, so both
        // places show the same range.
        MainBasic->Minf->SetText(Minf->Text());
        MainBasic->Maxf->SetText(Maxf->Text());
        apply_default_table(*this, default_table::I1);
        band_captions();
        outer_band_width();
        const int edit_height = row_height - 1;
        if (row_height > 1)
            for (TControl* c : std::initializer_list<TControl*>{BWd, Nequ, Equw, Equdb}) c->SetHeight(edit_height);
        apply_default_table(*this, default_table::S2);
        if (row_height > 1) BWd->SetHeight(edit_height);
        apply_default_table(*this, default_table::I2);
        apply_default_table(*this, default_table::I3);
        // The function receives the name of a combo box and calls its change handler directly. For
        // ETVo_Select this carries the chosen material's value into ETVo; the other two handlers
        // have empty bodies.
        apply_default_table(*this, default_table::I4, [this](const std::string& combo) {
            if (combo == "Strip_Resis_Select") Strip_Resis_SelectChange(Strip_Resis_Select);
            if (combo == "Diel_Loss_Select") Diel_Loss_SelectChange(Diel_Loss_Select);
            if (combo == "ETVo_Select") ETVo_SelectChange(ETVo_Select);
        });
        apply_default_table(*this, default_table::S3);
        // 14. The custom magnitude grid.
        MagGrid->SetColCount(2);
        // Each column takes half the client width less 2 pixels: a grid 200 wide gets two columns
        // of 98, which leaves 4 pixels over.
        for (int c = 0; c < 2; ++c) MagGrid->SetColWidths(c, static_cast<int>(MagGrid->ClientWidth() * 0.5) - 2);
        if (row_height > 1) {
            for (int r = 0; r < MagGrid->RowCount(); ++r) MagGrid->SetRowHeights(r, edit_height);
            // Integer division: a row height of 21 gives a font size of 10.
            MagGrid->Font()->SetSize(row_height / 2);
        }
        apply_default_cells(*this, default_table::MagGrid);
        apply_default_table(*this, default_table::S4);
        size_termination_grids();
        apply_default_cells(*this, default_table::Zterm);
        // The other three grids receive every cell of ZgridCirRS, from row 0 and column 0 on, so
        // headings come along with the values. This has to follow the Zterm cells, which are the
        // source of the copy.
        for (TStringGrid* copy : {ZgridCirRL, ZgridTrnRS, ZgridTrnRL})
            for (int c = 0; c < ZgridCirRS->ColCount(); ++c)
                for (int r = 0; r < ZgridCirRS->RowCount(); ++r) copy->SetCells(c, r, ZgridCirRS->Cells(c, r));
        apply_default_table(*this, default_table::I5);
        // This also sets the number of columns, so it comes before the cells of these grids are
        // written.
        size_matching_grids();
        apply_default_cells(*this, default_table::Tessaly);
        apply_default_table(*this, default_table::I6);
        ComplexTrn->SetChecked(false);
        TrnCompSrc->SetVisible(false);
        TrnCompLoad->SetVisible(false);
        frame_requirements();
        apply_default_table(*MainBasic, default_table::F1);
        // The conversion stands last because the tables write metres. A length table applied after
        // it would put a metre value among fields already shown in the chosen unit.
        show_lengths_in_unit();
    }
    // The block above has ended, so refresh_hold has its former value again when the dialog brings
    // its dependent controls into line.
    RefreshControls();
}

// Step 6: the band-edge captions for the class and definitions just set.
void TInitialize::band_captions() {
    // Classes 0 and 1 have a single band edge and leave F2txt alone. From 2 on, BWcorners decides
    // between centre with width (item 0) and two corners. Class 5 with item 1 gives "Band Pass
    // Lower" and "Band Pass Upper". Without a selected class, -1 meets no branch and the captions
    // stay.
    const int k = HiLoPass->ItemIndex();
    if (k == 0 || k == 1) {
        F1txt->SetCaption("Pass Band Freq");
        if (StopBand->ItemIndex() == 1) F3txt->SetCaption("Stop Band Freq");
    } else if (k >= 2 && BWcorners->ItemIndex() == 0) {
        F1txt->SetCaption("Center Freq");
        if (k == 5) {
            F2txt->SetCaption("Band Pass Width");
        } else if (k == 2 && DipType->ItemIndex() == 1 && DipType->Visible()) {
            F2txt->SetCaption("Inner Band Width");
        } else {
            F2txt->SetCaption("Pass Band Width");
        }
    } else if (k >= 2) {
        F1txt->SetCaption(k == 5 ? "Band Pass Lower" : "Lower Corner Freq");
        F2txt->SetCaption(k == 5 ? "Band Pass Upper" : "Upper Corner Freq");
    }
}

// Step 7: the outer band width of the diplexers.
void TInitialize::outer_band_width() {
    // The width shows for "Diplexer 1" only with diplexer type 1, and for "Diplexer 2" with type 0
    // or 1. So "Diplexer 1" with type 0 hides it, while "Diplexer 2" with type 0 shows it as "Band
    // Stop Width".
    const std::string t = selected_text(HiLoPass);
    const int d = DipType->ItemIndex();
    const bool shown = ((t == "Diplexer 1" || t == "Diplexer 2") && d == 1) || (t == "Diplexer 2" && d == 0);
    BWd->SetVisible(shown);
    BWdtxt->SetVisible(shown);
    const char* caption = d == 1 ? "Outer Band Width" : "Band Stop Width";
    if (shown) BWdtxt->SetCaption(caption);
    // The corner choice and the outer band width exclude each other: one is shown exactly when the
    // other is hidden.
    BWcorners->SetVisible(!BWd->Visible());
    BWdtxt->SetCaption(caption);
}

// Step 18: the design panel's requirement editors and store.
void TInitialize::frame_requirements() {
    const TVanterBasic& panel = *MainBasic;
    // The position in this array becomes the implementation number, 0 for lumped to 4 for digital,
    // so the order must be kept. The first flag set wins, and -1 is passed on when none is.
    const bool flags[] = {panel.lumped, panel.distributed, panel.active, panel.switched_cap, panel.digital};
    int implementation = -1;
    for (int i = 0; i < 5 && implementation < 0; ++i)
        if (flags[i]) implementation = i;
    calvera::ui::apply_panel_requirements(*MainBasic, implementation);
}

// Steps 15 and 16: the column widths of the termination and matching grids.
void TInitialize::size_termination_grids() {
    // All columns but the last get an equal share less 2, and the last takes what is left. For 3
    // columns and a width of 260, room is 240, the first two get 240 / 3 - 2 = 78, used is 160,
    // and the last gets 240 - 160 - 2 = 78.
    const int n = ZgridCirRS->ColCount();
    const int room = ZgridCirRS->Width() - 20;
    int used = 0;
    for (int c = 0; c <= n - 2; ++c) {
        ZgridCirRS->SetColWidths(c, room / n - 2);
        for (TStringGrid* g : {ZgridCirRL, ZgridTrnRS, ZgridTrnRL}) g->SetColWidths(c, ZgridCirRS->ColWidths(c));
        used += ZgridCirRS->ColWidths(c) + 2;
    }
    ZgridCirRS->SetColWidths(n - 1, room - used - (n - 1));
    for (TStringGrid* g : {ZgridCirRL, ZgridTrnRS, ZgridTrnRL}) g->SetColWidths(n - 1, ZgridCirRS->ColWidths(n - 1));
}

void TInitialize::size_matching_grids() {
    // The same scheme with fixed column counts. For Zgrid at a width of 320, four columns get 300
    // / 5 - 2 = 58, used reaches 240, and the last gets 320 - 28 - 240 = 52.
    for (auto [grid, count] : {std::pair{Zgrid, 5}, std::pair{ZTgrid, 3}}) {
        grid->SetColCount(count);
        int used = 0;
        for (int c = 0; c < count - 1; ++c) {
            grid->SetColWidths(c, (grid->Width() - 20) / count - 2);
            used += grid->ColWidths(c) + 2;
        }
        grid->SetColWidths(count - 1, grid->Width() - 28 - used);
    }
}

// Step 19, for every length the dialog shows: the tables hold metres; the dialog shows lengths
// in the length-unit option's unit, as the main window does, so that a saved length reads back
// as the same length whatever the unit.
void TInitialize::show_lengths_in_unit() {
    const int unit = ETunits;
    // A unit outside the known range leaves the lengths in metres. The check also protects the
    // array below, which is indexed by the unit and so relies on the unit constants running from 0
    // to 3 in this order.
    if (unit < unit_metres || unit > unit_mils) return;
    static const char* const zero_extension[] = {"0 um", "0 Ft", "0 In", "0 mil"};
    for (const char* name : calvera::ui::length_edit_names()) {
        auto* edit = dynamic_cast<TEdit*>(FindComponent(name));
        // HairExt gets a ready-made zero text in every unit, metres included, where it reads "0
        // um". That is why the early return for metres comes only after this loop.
        if (edit == HairExt) {
            edit->SetText(zero_extension[unit]);
        } else if (unit != unit_metres) {
            convert_control_length_units(edit, unit_metres, unit);
        }
    }
    if (unit == unit_metres) return;
    TVanterBasic& panel = *MainBasic;
    // Rows 4 to 7 are converted only for a distributed design and only if row 7 exists. The stored
    // copy in RequireSav keeps its lengths one row higher, in rows 3 to 6, and is converted for
    // every implementation.
    if (panel.distributed && panel.Requirements->RowCount() > 7)
        for (int r = 4; r <= 7; ++r) convert_value_list_units(panel.Requirements, 1, r, unit_metres, unit);
    for (int r = 3; r <= 6; ++r) convert_value_list_units(panel.RequireSav, 1, r, unit_metres, unit);
}
