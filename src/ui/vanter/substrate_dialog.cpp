// The "Distributed Substrate" dialog of the design panel and the panel's "Substrate Setup"
// button that opens it.
//
// Every control of the dialog is paired by name with the control of the main window's (or the
// settings dialog's) substrate box; the tables below say, for each, which property travels and
// what the target does with it. Writing a target check box, radio group or edit raises that
// control's own event, so the target form's handler runs inside the write and only on a change;
// writing a combo box raises nothing, so the target's change handler of that combo box is run
// here, with the dialog as sender.
#include "ui/vanter/substrate_dialog.h"

#include <initializer_list>
#include <string>

#include "platform/controls_reading.h"
#include "platform/forms.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/dialog_controls.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/settings/settings_dialog.h"
#include "ui/vanter/vanter_panel.h"

namespace dialog = calvera::ui::dialog;

namespace {

// ---- the tables ----------------------------------------------------------------------------

// What a row carries from one control to its namesake.
enum class value_kind {
    item_index,  // radio group or combo box
    checked,     // check box
    text,        // edit
    combo,       // item index, and the text as well while no item is chosen (a typed value)
};

struct value_row {
    const char* name;
    value_kind kind;
};

// What a show copies from the target into the dialog, in this order.
constexpr value_row fill_rows[] = {
    {"PhysType", value_kind::item_index},
    {"ETCover", value_kind::checked},
    {"ETUnbal", value_kind::checked},
    {"ETVo_Select2", value_kind::combo},
    {"Strip_Resis_Select", value_kind::combo},
    {"Diel_Loss_Select", value_kind::combo},
    {"ER_Loss", value_kind::checked},
    {"Strip_Thick", value_kind::text},
    {"Diel_Height", value_kind::text},
    {"Diel_Height2", value_kind::text},
    {"Suspend_Height", value_kind::text},
    {"Cover_Height", value_kind::text},
};

// When a choice handler copies a combo box's text after its item index.
enum class text_rule {
    none,       // radio group, check box: the value alone
    typed,      // only a typed value (no item chosen)
    not_first,  // a typed value or any item but the first
};

// A choice of the dialog and what follows it on the target and in the dialog.
struct choice_row {
    const char* name;
    value_kind kind;
    text_rule text;
    bool refresh_target;  // the target form's control refresh runs after the write
    bool relay_dialog;    // the dialog copies the target's layout afterwards
};

constexpr choice_row choice_rows[] = {
    {"PhysType", value_kind::item_index, text_rule::none, true, true},
    {"ETCover", value_kind::checked, text_rule::none, false, true},
    {"ETUnbal", value_kind::checked, text_rule::none, false, true},
    {"ER_Loss", value_kind::checked, text_rule::none, false, true},
    {"ETVo_Select2", value_kind::combo, text_rule::typed, false, false},
    {"Strip_Resis_Select", value_kind::combo, text_rule::not_first, false, false},
    {"Diel_Loss_Select", value_kind::combo, text_rule::not_first, false, false},
};

// The layout the dialog takes over from the target, property by property, in this order.
constexpr const char* caption_rows[] = {"TxDielBox",         "ETCover",        "ETUnbal",           "Diel_Heighttxt",
                                        "Diel_Heighttxt2",   "Suspend_Heighttxt", "Suspend_Heighttxt2"};
constexpr const char* visible_rows[] = {
    "PhysType",        "TxDielBox",       "ETCover",           "ETUnbal",            "ETVo_Select2",
    "Strip_Resis_Select", "Diel_Loss_Select", "ER_Loss",       "Strip_Thick",        "Diel_Height",
    "Diel_Height2",    "Suspend_Height",  "Cover_Height",      "Strip_Thicktxt",     "Strip_Thicktxt2",
    "Diel_Heighttxt",  "Diel_Heighttxt2", "Suspend_Heighttxt", "Suspend_Heighttxt2", "Cover_Heighttxt",
    "ETVo_Select2txt"};
constexpr const char* height_rows[] = {"Strip_Thick", "Diel_Height", "Diel_Height2", "Suspend_Height",
                                       "Cover_Height"};
constexpr const char* enabled_rows[] = {"PhysType",     "ETCover",     "ETUnbal",      "ETVo_Select2",
                                        "Strip_Resis_Select", "Diel_Loss_Select", "ER_Loss", "Strip_Thick",
                                        "Diel_Height",  "Diel_Height2", "Suspend_Height", "Cover_Height"};

// The material lists, item for item as the target forms hold them: an item index names the same
// entry on all three forms.
constexpr const char* dielectric_items[] = {
    "Air:                            1.00", "Alumina:                    9.8",  "GaAs:                       12.9",
    "Germanium:               16.0",        "Indium Phosphate:    12.4",         "Silicon:                      11.9",
    "Quartz:                      3.78",    "RT/Duroid 5880:       2.20",       "RT/Duroid 5870:       2.33",
    "RT/Duroid 6006:       6.15",           "G-10 Low Resin:       4.9",        "G-10 High Resin:     4.2",
    "Paper/Phonelic:       4.8",            "Polythylene:              2.26",   "Polystyrene:              2.55",
    "Corning Glass 7059: 5.75",             "Berylium Oxide:         6.30"};
constexpr const char* loss_items[] = {
    "Air:                            0.00", "Alumina:                    0.0005", "GaAs:                       0.0005",
    "Germanium:               0.0005",      "Indium Phosphate:    0.0005",         "Silicon:                      0.001",
    "Quartz:                      0.0001",  "RT/Duroid 5880:       0.0009",       "RT/Duroid 5870:       0.0012",
    "RT/Duroid 6006:       0.0019",         "G-10 Low Resin:       0.008",        "G-10 Hight Resin:     0.008",
    "Paper/Phonelic:       0.03",           "Polythylene:              0.0002",   "Polystyrene:              0.0001",
    "Corning Glass 7059: 0.0036",           "Berylium Oxide:         0.006"};
constexpr const char* conductor_items[] = {"Ideal:       0.00", "Silver:      0.95", "Copper:   1.00",
                                           "Gold:       1.43",  "Aluminum:1.67  ",   "Magnes:  2.67",
                                           "Tungsten:3.23",     "Zinc:        3.56", "Nickel:     4.00",
                                           "Iron:         5.80", "Platinum:  6.34"};

// ---- reading and writing one property by control name ----------------------------------------

template <class T>
T* named(const TComponent* form, const char* name) {
    return find_component<T>(form, name);
}

int item_index(const TComponent* form, const char* name) {
    if (const auto* g = named<TRadioGroup>(form, name)) return g->ItemIndex();
    if (const auto* c = named<TComboBox>(form, name)) return c->ItemIndex();
    return -1;
}

// Gives a radio group or combo box an item index; a radio group runs its click on a change.
void set_item_index(const TComponent* form, const char* name, int index) {
    if (auto* g = named<TRadioGroup>(form, name)) g->SetItemIndex(index);
    if (auto* c = named<TComboBox>(form, name)) c->SetItemIndex(index);
}

bool checked(const TComponent* form, const char* name) {
    const auto* b = named<TCheckBox>(form, name);
    return b != nullptr && b->Checked();
}

void set_checked(const TComponent* form, const char* name, bool on) {
    if (auto* b = named<TCheckBox>(form, name)) b->SetChecked(on);
}

// Copies one value of a show: target to dialog.
void copy_value(const TComponent* from, const TComponent* to, const value_row& row) {
    switch (row.kind) {
        case value_kind::item_index: set_item_index(to, row.name, item_index(from, row.name)); break;
        case value_kind::checked: set_checked(to, row.name, checked(from, row.name)); break;
        case value_kind::text:
            if (auto* e = named<TControl>(to, row.name))
                if (const auto* src = named<TControl>(from, row.name)) e->SetText(src->Text());
            break;
        case value_kind::combo: {
            const int index = item_index(from, row.name);
            set_item_index(to, row.name, index);
            if (index < 0)
                if (auto* c = named<TComboBox>(to, row.name))
                    if (const auto* src = named<TComboBox>(from, row.name)) c->SetText(src->Text());
            break;
        }
    }
}

bool copies_text(text_rule rule, int index) {
    switch (rule) {
        case text_rule::none: return false;
        case text_rule::typed: return index < 0;
        case text_rule::not_first: return index != 0;
    }
    return false;
}

// The controls whose hint follows the form's switch; the others keep a flag of their own.
constexpr const char* own_hint_on[] = {"Diel_Height2", "Strip_Resis", "Diel_Loss"};

bool keeps_own_hint(const std::string& name) {
    if (name == "CloseForm") return true;
    for (const char* n : own_hint_on)
        if (name == n) return true;
    return false;
}

// A regular font of that face and pixel height; the controls inside take it over.
void set_font(TControl* c, const char* name, int pixels) {
    c->Font()->SetName(name);
    c->Font()->SetHeight(-pixels);
    c->Font()->SetStyle(0);
}

TLabel* sized_label(TForm* form, TWinControl* parent, const char* name, const char* caption, int left, int top,
                    int width) {
    TLabel* l = dialog::label(form, parent, name, caption, left, top);
    if (l->Width() < width) l->SetWidth(width);
    return l;
}

TEdit* dimension_edit(TForm* form, TWinControl* parent, const char* name, const char* text, const char* hint,
                      int top) {
    TEdit* e = dialog::edit(form, parent, name, hint, 4, top, 52);
    e->SetText(text);
    return e;
}

constexpr int material_list_width = 112;

template <std::size_t N>
TComboBox* material_list(TForm* form, TWinControl* parent, const char* name, const char* hint, int left, int top,
                         const char* const (&items)[N]) {
    auto* c = dialog::owned<TComboBox>(form, parent, name);
    c->SetHint(hint);
    c->SetStyle(csDropDown);
    for (const char* item : items) c->Items()->Add(item);
    c->SetItemIndex(0);
    c->SetBounds(left, top, material_list_width, 21);
    return c;
}

}  // namespace

TVanterStrate::TVanterStrate(TComponent* owner) : TForm(owner) {
    SetName("VanterStrate");
    SetVisible(false);
    SetCaption("VanterStrate");
    SetBorderStyle(bsSingle);
    set_font(this, "Tahoma", 11);
    SetColor(clBtnFace);
    SetShowHint(false);
    SetClientWidth(862);
    SetClientHeight(474);

    Trans_Sub = dialog::box(this, this, "Trans_Sub", "Distributed Substrate", 5, 5, 278, 238);
    set_font(Trans_Sub, "MS Sans Serif", 15);
    Trans_Sub->Font()->SetStyle(fsBold);  // its caption; the boxes inside set their own font
    Trans_Sub->SetColor(clAqua);

    // The type list is 73 pixels high (69 in the form), so that its four rows reach the radio
    // indicator's 13 pixels at the 12-pixel font; "Er Selection Losses" is 120 wide (116) to hold
    // its caption.
    GroupBox1 = dialog::box(this, Trans_Sub, "GroupBox1", "Substrate Type", 4, 15, 270, 86);
    set_font(GroupBox1, "MS Sans Serif", 12);
    PhysType = dialog::radio(this, GroupBox1, "PhysType", "", "Select Physical Type of Tx Line",
                             {"RGLC", "Stripline", "Microstrip", "Suspend"}, 1, 10, 12, 83, 73);
    ETCover = dialog::check(this, GroupBox1, "ETCover", "With Cover", "Use a grounded cover above the microstrip line",
                            99, 66, 80);
    ETUnbal = dialog::check(this, GroupBox1, "ETUnbal", "Unbalanced", "Use a grounded cover above the microstrip line",
                            99, 66, 80);
    ETUnbal->SetVisible(false);

    TxDielBox = dialog::box(this, Trans_Sub, "TxDielBox", "Substrate Geometry", 4, 100, 270, 106);
    set_font(TxDielBox, "MS Sans Serif", 12);
    Strip_Thick = dimension_edit(this, TxDielBox, "Strip_Thick", "2.54 um", "Enter Thickness of Conductor", 16);
    Diel_Height = dimension_edit(this, TxDielBox, "Diel_Height", "1.27 mm", "Enter Thickness of Dielectric", 38);
    Diel_Height2 =
        dimension_edit(this, TxDielBox, "Diel_Height2", "1.27 mm", "Enter Thickness of Lower Dielectric", 60);
    Diel_Height2->SetVisible(false);
    Suspend_Height = dimension_edit(this, TxDielBox, "Suspend_Height", "1.27 mm",
                                    "Enter Height of Dielectric Above Ground Plane", 60);
    Cover_Height = dimension_edit(this, TxDielBox, "Cover_Height", "6.35 mm", "Enter Height of Cover", 82);
    Strip_Resis_Select = material_list(this, TxDielBox, "Strip_Resis_Select",
                                       "Enter Resistivity (Cu=1) or Select Material", 113, 35, conductor_items);
    Diel_Loss_Select =
        material_list(this, TxDielBox, "Diel_Loss_Select", "Enter Loss Tangent or Select Material", 113, 56, loss_items);
    Strip_Resis = dialog::edit(this, TxDielBox, "Strip_Resis", "Right Click for Resistance Ratio", 113, 33, 112);
    Strip_Resis->SetText("1");
    Strip_Resis->SetVisible(false);
    Diel_Loss = dialog::edit(this, TxDielBox, "Diel_Loss", "Right Click for Loss Tangent", 113, 55, 112);
    Diel_Loss->SetText("0");
    Diel_Loss->SetVisible(false);
    ER_Loss = dialog::check(this, TxDielBox, "ER_Loss", "Er Selection Losses",
                            "Use Loss Tangent Associsted with Er Selection", 131, 79, 120);
    ER_Loss->SetChecked(true);
    Strip_Thicktxt = sized_label(this, TxDielBox, "Strip_Thicktxt", "Conductor", 58, 14, 49);
    Strip_Thicktxt2 = sized_label(this, TxDielBox, "Strip_Thicktxt2", "Thickness", 58, 25, 49);
    Diel_Heighttxt = sized_label(this, TxDielBox, "Diel_Heighttxt", "Dielectric", 58, 37, 44);
    Diel_Heighttxt2 = sized_label(this, TxDielBox, "Diel_Heighttxt2", "Height", 58, 48, 31);
    Suspend_Heighttxt = sized_label(this, TxDielBox, "Suspend_Heighttxt", "Suspend", 58, 60, 42);
    Suspend_Heighttxt2 = sized_label(this, TxDielBox, "Suspend_Heighttxt2", "Height", 58, 73, 31);
    Cover_Heighttxt = sized_label(this, TxDielBox, "Cover_Heighttxt", "Cover Height", 58, 87, 62);
    Strip_Resistxt = sized_label(this, TxDielBox, "Strip_Resistxt", "Resist.", 226, 33, 32);
    Strip_Resistxt2 = sized_label(this, TxDielBox, "Strip_Resistxt2", "1 = Cu", 226, 44, 31);
    Diel_Losstxt = sized_label(this, TxDielBox, "Diel_Losstxt", "Loss", 228, 54, 22);
    Diel_Losstxt2 = sized_label(this, TxDielBox, "Diel_Losstxt2", "Tan.", 226, 65, 22);

    // The dielectric list lies over the geometry box but belongs to the outer box.
    ETVo_Select2 = material_list(this, Trans_Sub, "ETVo_Select2", "Enter Dielectric Constant or Select Material", 117,
                                 113, dielectric_items);
    set_font(ETVo_Select2, "MS Sans Serif", 12);
    ETVo_Select2txt = dialog::owned<TStaticText>(this, Trans_Sub, "ETVo_Select2txt");
    ETVo_Select2txt->SetCaption("Er");
    ETVo_Select2txt->SetBounds(230, 116, 14, 17);
    set_font(ETVo_Select2txt, "MS Sans Serif", 12);
    CloseForm = dialog::button(this, Trans_Sub, "CloseForm", "Close", "Synthesize Real Filters", 4, 218, 65);
    CloseForm->SetHeight(16);
    set_font(CloseForm, "MS Sans Serif", 12);

    ShowHints(false);

    OnCreate = bind_event(this, &TVanterStrate::FormCreate);
    OnShow = bind_event(this, &TVanterStrate::FormShow);
    CloseForm->OnClick = bind_event(this, &TVanterStrate::CloseFormClick);
    PhysType->OnClick = bind_event(this, &TVanterStrate::PhysTypeClick);
    ETCover->OnClick = bind_event(this, &TVanterStrate::ETCoverClick);
    ETUnbal->OnClick = bind_event(this, &TVanterStrate::ETUnbalClick);
    ER_Loss->OnClick = bind_event(this, &TVanterStrate::ER_LossClick);
    ETVo_Select2->OnChange = bind_event(this, &TVanterStrate::ETVo_Select2Change);
    Strip_Resis_Select->OnChange = bind_event(this, &TVanterStrate::Strip_Resis_SelectChange);
    Diel_Loss_Select->OnChange = bind_event(this, &TVanterStrate::Diel_Loss_SelectChange);
    Strip_Thick->OnChange = bind_event(this, &TVanterStrate::Strip_ThickChange);
    Diel_Height->OnChange = bind_event(this, &TVanterStrate::Diel_HeightChange);
    Diel_Height2->OnChange = bind_event(this, &TVanterStrate::Diel_Height2Change);
    Suspend_Height->OnChange = bind_event(this, &TVanterStrate::Suspend_HeightChange);
    Cover_Height->OnChange = bind_event(this, &TVanterStrate::Cover_HeightChange);
    ETVo_Select2->OnDropDown = bind_event(this, &TVanterStrate::ETVo_Select2DropDown);
    ETVo_Select2->OnCloseUp = bind_event(this, &TVanterStrate::ETVo_Select2CloseUp);
    ETVo_Select2->OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) {
        ETVo_Select2KeyDown(sender, key, shift);
    };
}

void TVanterStrate::FormCreate(TObject*) {
    Updating = 0;
    ForInitialize = 0;
}

TCustomForm* TVanterStrate::Target() const {
    if (ForInitialize) return Initialize;
    return Main;
}

void TVanterStrate::FormShow(TObject*) {
    // A failure inside a target's handler during the fill must not leave the dialog deaf.
    byte_guard filling(Updating, std::uint8_t{1});
    SetClientWidth(2 * Trans_Sub->Left() + Trans_Sub->Width());
    SetClientHeight(2 * Trans_Sub->Left() + Trans_Sub->Height());
    if (Main != nullptr) {
        SetColor(Main->Color());
        Trans_Sub->SetColor(Main->Trans_Sub->Color());
    }
    const TCustomForm* target = Target();
    for (const value_row& row : fill_rows) copy_value(target, this, row);
    SyncSubstrateControls();
}

void TVanterStrate::CloseFormClick(TObject*) { Close(); }

// ---- choices ---------------------------------------------------------------------------------

void TVanterStrate::pass_choice(const char* name) {
    if (Updating) return;
    const choice_row* row = nullptr;
    for (const choice_row& r : choice_rows)
        if (std::string(r.name) == name) row = &r;
    if (row == nullptr) return;
    TCustomForm* target = Target();
    switch (row->kind) {
        case value_kind::checked: set_checked(target, name, checked(this, name)); break;
        default: set_item_index(target, name, item_index(this, name)); break;
    }
    if (row->kind == value_kind::combo) {
        auto* own = named<TComboBox>(this, name);
        auto* theirs = named<TComboBox>(target, name);
        if (own != nullptr && theirs != nullptr) {
            if (copies_text(row->text, own->ItemIndex())) theirs->SetText(own->Text());
            if (theirs->OnChange) theirs->OnChange(this);
        }
        return;
    }
    if (row->refresh_target) {
        if (ForInitialize) {
            if (Initialize != nullptr) Initialize->RefreshControls();
        } else if (Main != nullptr) {
            Main->RefreshControls();
        }
    }
    if (row->relay_dialog) SyncSubstrateControls();
}

void TVanterStrate::PhysTypeClick(TObject*) { pass_choice("PhysType"); }
void TVanterStrate::ETCoverClick(TObject*) { pass_choice("ETCover"); }
void TVanterStrate::ETUnbalClick(TObject*) { pass_choice("ETUnbal"); }
void TVanterStrate::ER_LossClick(TObject*) { pass_choice("ER_Loss"); }
void TVanterStrate::ETVo_Select2Change(TObject*) { pass_choice("ETVo_Select2"); }
void TVanterStrate::Strip_Resis_SelectChange(TObject*) { pass_choice("Strip_Resis_Select"); }
void TVanterStrate::Diel_Loss_SelectChange(TObject*) { pass_choice("Diel_Loss_Select"); }

// ---- dimensions --------------------------------------------------------------------------------

// The text as typed, unit word and all, becomes the target edit's text; an equal text changes
// nothing there and raises nothing.
void TVanterStrate::pass_text(const char* name) {
    if (Updating) return;
    auto* own = named<TEdit>(this, name);
    auto* theirs = named<TEdit>(Target(), name);
    if (own != nullptr && theirs != nullptr) theirs->SetText(own->Text());
}

void TVanterStrate::Strip_ThickChange(TObject*) { pass_text("Strip_Thick"); }
void TVanterStrate::Diel_HeightChange(TObject*) { pass_text("Diel_Height"); }
void TVanterStrate::Diel_Height2Change(TObject*) { pass_text("Diel_Height2"); }
void TVanterStrate::Suspend_HeightChange(TObject*) { pass_text("Suspend_Height"); }
void TVanterStrate::Cover_HeightChange(TObject*) { pass_text("Cover_Height"); }

// ---- the dielectric list -----------------------------------------------------------------------

// The list opens three times its normal width, so that the material names show whole. Its
// normal width is the width the main window's Er edit was drawn at (112 pixels); the main window
// here lays that edit out narrower (40 pixels), which would open the list barely wider than it
// is closed, so the list's own width is the reference.
void TVanterStrate::ETVo_Select2DropDown(TObject*) { open_material_list(ETVo_Select2, material_list_width); }

void TVanterStrate::ETVo_Select2CloseUp(TObject*) { close_material_list(ETVo_Select2, material_list_width); }

// A key pressed on a chosen material makes the entry a typed value. Only then: clearing the
// choice also clears the text, so clearing on every key would leave only the last character of
// a value being typed.
void TVanterStrate::ETVo_Select2KeyDown(TObject*, std::uint16_t&, TShiftState) {
    if (ETVo_Select2->ItemIndex() >= 0) ETVo_Select2->SetItemIndex(-1);
}

// ---- length units ------------------------------------------------------------------------------

void TVanterStrate::ShowLengthsIn(int from, int to) {
    for (TEdit* e : {Strip_Thick, Diel_Height, Diel_Height2, Suspend_Height})
        if (e->Visible()) convert_control_length_units(e, from, to);
}

void convert_substrate_dialog_lengths(int from, int to) {
    if (Main != nullptr && Main->MainBasic->substrate_dialog && Main->MainBasic->substrate_dialog->Visible())
        Main->MainBasic->substrate_dialog->ShowLengthsIn(from, to);
    if (Initialize != nullptr && Initialize->Visible() && Initialize->MainBasic->substrate_dialog &&
        Initialize->MainBasic->substrate_dialog->Visible())
        Initialize->MainBasic->substrate_dialog->ShowLengthsIn(from, to);
}

// ---- layout from the target --------------------------------------------------------------------

void TVanterStrate::SyncSubstrateControls() {
    const TCustomForm* target = Target();
    if (target != nullptr) {
        for (const char* name : caption_rows)
            if (auto* c = named<TControl>(this, name))
                if (const auto* t = named<TControl>(target, name)) c->SetCaption(t->Caption());
        for (const char* name : visible_rows)
            if (auto* c = named<TControl>(this, name))
                if (const auto* t = named<TControl>(target, name)) c->SetVisible(t->Visible());
        for (const char* name : height_rows)
            if (auto* c = named<TControl>(this, name))
                if (const auto* t = named<TControl>(target, name)) c->SetHeight(t->Height());
        for (const char* name : enabled_rows)
            if (auto* c = named<TControl>(this, name))
                if (const auto* t = named<TControl>(target, name)) c->SetEnabled(t->Enabled());
    }
    // The unit labels go with their lists.
    for (TControl* c : {static_cast<TControl*>(Strip_Resistxt), static_cast<TControl*>(Strip_Resistxt2)})
        c->SetVisible(Strip_Resis_Select->Visible());
    for (TControl* c : {static_cast<TControl*>(Diel_Losstxt), static_cast<TControl*>(Diel_Losstxt2)})
        c->SetVisible(Diel_Loss_Select->Visible());
    ShowHints(hints_enabled != 0);
}

void TVanterStrate::ShowHints(bool on) {
    SetShowHint(on);
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TControl*>(Components(i))) {
            if (!keeps_own_hint(c->Name())) c->SetShowHint(on);
        }
    for (const char* name : own_hint_on)
        if (auto* c = named<TControl>(this, name)) c->SetShowHint(true);
    CloseForm->SetShowHint(false);
}

// ---- the panel's "Substrate Setup" button ------------------------------------------------------

namespace {

// Places a form in the middle of the screen that holds the main window (halves truncated).
void centre_on_main_screen(TCustomForm& form) {
    const TMonitor* m = Main != nullptr ? Main->Monitor() : nullptr;
    if (m != nullptr) {
        form.SetLeft(m->Left() + (m->Width() - form.Width()) / 2);
        form.SetTop(m->Top() + (m->Height() - form.Height()) / 2);
    } else {
        form.SetLeft((Screen()->Width() - form.Width()) / 2);
        form.SetTop((Screen()->Height() - form.Height()) / 2);
    }
}

}  // namespace

void TVanterBasic::SetSubClick(TObject*) {
    if (startup_pending) return;
    if (!substrate_dialog)
        substrate_dialog = CreateForm<TVanterStrate>(this);
    else
        substrate_dialog->SetVisible(true);
    TVanterStrate& d = *substrate_dialog.get();
    d.ForInitialize = InSettingsDialog ? 1 : 0;
    centre_on_main_screen(d);
    const int width = d.Width(), height = d.Height();
    d.SetVisible(true);
    // The first show shrinks the dialog from its design size round its box: centred again by
    // the size it shows at.
    if (d.Width() != width || d.Height() != height) centre_on_main_screen(d);
    d.SetFormStyle(fsStayOnTop);
}
