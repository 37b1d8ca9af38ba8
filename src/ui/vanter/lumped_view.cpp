// The design panel's lumped view: its form, and the forwarding of every action on it to the
// hidden lumped window.
#include "ui/vanter/lumped_view.h"

#include <string_view>
#include <vector>

#include "design/design_state.h"
#include "platform/canvas.h"
#include "platform/handler_guard.h"
#include "platform/images.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/circuit_windows/window_layout.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/vanter/vanter_panel.h"
#include "vanter/control_mirror.h"

namespace {

namespace v = calvera::vanter;

constexpr std::uint16_t copy_key = 67;  // C

// ---- the form ------------------------------------------------------------------------------

enum class kind { label, check, combo, group, radios, edit, button, bitbtn, radio, memo, scroll, grid };

// `hidden` is only the starting state, and `items` counts only for combo boxes and radio groups;
// fill_items ignores it for the other kinds.
struct control_row {
    kind k;
    const char* name;
    const char* parent;  // "" the frame
    const char* caption;
    const char* hint;
    bool hidden = false;
    std::vector<const char*> items = {};
};

// Choices in these lists are passed to the window by index, so the order has to agree with the
// window's own lists. With the heading put in front, "Ideal Parts" is index 1 and "1% Standard" is
// index 5.
const std::vector<const char*> part_lists = {"Ideal Parts", "Parts List 1", "Parts List 2", "Parts List 3", "1% Standard",
                                             "5% Standard", "10% Standard", "20% Standard"};

// The list is taken by value, so part_lists stays as it is and both combo boxes can start from it.
std::vector<const char*> with_first(const char* first, std::vector<const char*> rest) {
    rest.insert(rest.begin(), first);
    return rest;
}

// The view's controls in form order, under the lumped window's names.
const std::vector<control_row>& form_rows() {
    // A box's row must stand above the rows that name it as parent, because the constructor looks
    // the parent up among the controls already made: ResBox comes before TubeType. The kind must
    // also fit the type in the BIND list, or the member ends up null. Names are the keys for
    // finding the window's twins, so renaming a row here cuts its forwarding.
    static const std::vector<control_row> rows = {
        {kind::label, "SigDigtxt", "", "Digs", ""},
        {kind::check, "Acomps", "", "Amp Equ Series", "Automatically Compensate for Finite Q"},
        {kind::check, "Acomp", "", "Amp Equ Shunt", "Automatically Compensate for Finite Q"},
        {kind::combo, "AmpEqu", "", "Amplitude Equalization", "Amplitude Equalize to Compensate for Finite Q", false,
         {"No Amp. Equalization", "Shunt Equalization", "Series Equalization", "Constant Resistance"}},
        {kind::group, "ResBox", "", "Resonator Parameters", "", true},
        {kind::check, "Balance2", "", "Balance 1", "Display Balanced Filter"},
        {kind::button, "ResDef1", "", "Restore", "Restore to Original Schematic", true},
        {kind::button, "Frequency", "", "Freq", "Display Circuit Frequency Response"},
        {kind::button, "Time", "", "Time", "Display Circuit Time Response"},
        {kind::edit, "SigDig", "", "4", "Set Number of Significant Digits"},
        {kind::check, "Zoom", "", "Fit", "Fit to Screen"},
        {kind::button, "Exit", "", "Exit", "Exit and Close", true},
        {kind::radio, "Dispr", "", "Res", "Display Equivalent Resistance to Q at the Dominant Frequency"},
        {kind::radio, "Dispq", "", "Q", "Display Element Q's"},
        {kind::group, "NetBox", "", "", "", true},
        {kind::check, "Balance", "", "Balance", "Display Balanced Filter"},
        {kind::button, "Impedance", "", "Z in", "Display Circuit Input Impedance"},
        {kind::button, "Sfil", "", "F(S)", "Display Circuit Transfer Function"},
        {kind::button, "Ltune", "", "L tune", "Tune to Minimize Pass Band Errors"},
        {kind::combo, "Tune", "", "", "Select Element Type to Tune", true, {"Inductors", "Capacitors"}},
        {kind::button, "Zout", "", "Z out", "Display Circuit Output Impedance"},
        {kind::button, "Reflect", "", "Ref in", "Display Circuit Input Reflection Coefficient"},
        {kind::button, "Roout", "", "Ref out", "Display Circuit Output Reflection Coefficient"},
        {kind::button, "Tavik", "", "Tavik", "", true},
        {kind::check, "Tubular", "", "Tubular", "Display Band Pass Tubular Filter and Control Panel", true},
        {kind::combo, "PartsSel", "", "Caps Select", "Set Capacitors to Nearest Standard Part", false,
         with_first("Caps Select", part_lists)},
        {kind::check, "Reso", "", "Coupled Resonators", "Display Band Pass Resonator Filter and Control Panel", true},
        {kind::group, "SensBox", "", "Sensitivity", "Click a Part to Show Sensitivity Plot", true},
        {kind::combo, "IndSel", "", "Inds Select", "Set Inductors to Nearest Standard Part", false,
         with_first("Inds Select", part_lists)},
        {kind::check, "Cross", "", "X Coupled", "", true},
        {kind::radios, "CrossBox", "", "Coupled View", "Select Cross Coupled View", true, {"View 1", "View 2", "View 3"}},
        {kind::check, "ShMutual", "", "Show", "Show Cross Coupled Murual Inductance Values", true},
        {kind::label, "ShMutualtxt", "", "Mutuals", "", true},
        {kind::combo, "ExportFil", "", "Export", "Export to Other Software", false,
         {"Export", "Touchstone Z", "Touchstone Y", "Touchstone S"}},
        {kind::button, "Print", "", "Print", "Display Circuit Frequency Response"},
        {kind::button, "Copy", "", "Copy", "Display Circuit Frequency Response"},
        {kind::button, "NetList", "", "NetList", "Display Spice Net List"},
        {kind::button, "Sparam", "", "S parm", "Display Circuit S Parameter (Scatter Matrix)"},
        {kind::button, "Freeze", "", "Freeze", "Freeze the Schematic in a New Window"},
        {kind::button, "Annote", "", "Annote", "Annotate the Schematic"},
        {kind::button, "MCarlo", "", "MCarlo", "Sensitivity Analysis"},
        {kind::button, "Sensitive", "", "Sens.", "Sensitivity Analysis"},
        {kind::button, "Tavikdirect", "", "Tavik >", "Append Directly to Tavik Using Exisiting Export Setup Entries", true},
        {kind::group, "AnnoteBox", "", "Annotate", "", true},
        {kind::group, "TavikBox", "", "Tavik Information", "", true},
        {kind::button, "CSTdirect", "", "CST >", "Append Directly to CST Using Exisiting Export Setup Entries", true},
        // The resonator parameters.
        {kind::radios, "TubeType", "ResBox", "TubeType", "Select Type of Tubular Coupling", false,
         {"Inductor Lead", "Capacitor Lead", "Minimum Parts", "Shunt Outer L"}},
        {kind::label, "IndRangetxt", "ResBox", "Range:", "", true},
        {kind::check, "EndCup", "ResBox", "End Coupled", "Include Couplers at Each Termination"},
        {kind::radios, "ResCup", "ResBox", "Coupling", "Select Type of Resonator Coupling", false, {"C", "L", "M"}},
        {kind::edit, "ResCon", "ResBox", ".5", "Adjust Resonator Impedance"},
        {kind::button, "Recalc", "ResBox", "Recalc", "Recalculate Resonator at New Impedance"},
        {kind::label, "ResContxt", "ResBox", "Inductor", ""},
        {kind::scroll, "ResConTab", "ResBox", "", ""},
        {kind::check, "EndSwap", "ResBox", "Swap End LC", "Improve Frequency Symmetry by Swapping Outer L and C", true},
        // The netlist panel.
        {kind::memo, "DataText", "NetBox", "", "Spice Netlist"},
        {kind::button, "PrintDat", "NetBox", "Print", "Print Net List"},
        {kind::button, "CopyDat", "NetBox", "Copy", "Copy Net List to Windows Clipboard"},
        {kind::button, "SaveDat", "NetBox", "Save", "Save Net List to a Text File"},
        {kind::button, "Close1", "NetBox", "Close", "Close Net List Window"},
        {kind::button, "Comp", "NetBox", "Comp", "", true},
        // The sensitivity panel.
        {kind::label, "AnalFreq", "SensBox", "Analysis Frequency = ", "Click a Part to Show Sensitivity Plot"},
        {kind::grid, "DataSense", "SensBox", "", "Click a Part to Show Sensitivity Plot"},
        {kind::button, "PrintSens", "SensBox", "Print", "Print Sensitivity Chart"},
        {kind::button, "CopySens", "SensBox", "Copy", "Copy Sensitivity Chart to Windows Clipboard"},
        {kind::button, "SaveSens", "SensBox", "Save", "Save Sensitivity Chart to a Text File"},
        {kind::button, "CloseSens", "SensBox", "Close", "Close Sensitivity Chart Window"},
        {kind::edit, "SenseFreq", "SensBox", "", "Enter Desired Frequency to Measure Sensitivity At", true},
        {kind::radios, "SenseSelect", "SensBox", "Frequency", "Select Frequency to Measure Sensitivity At", false,
         {"Cut Off", "Other"}},
        {kind::button, "SenseUpdate", "SensBox", "Update", "Update Sensitivity Chart", true},
        {kind::check, "SensedB", "SensBox", "dB", "Show Magnitude Sensitivity in dB"},
        {kind::check, "SenseDeg", "SensBox", "Deg", "Show Angle Sensitivity in Deg"},
        {kind::label, "Part_Label", "SensBox", "Part_Label", "Click to Show Sensitivity Plot", true},
        {kind::label, "Value_Label", "SensBox", "Part_Label", "Click to Show Sensitivity Plot", true},
        {kind::label, "SensMag_Label", "SensBox", "Part_Label", "Click to Show Sensitivity Plot", true},
        {kind::label, "SensAng_Label", "SensBox", "Part_Label", "Click to Show Sensitivity Plot", true},
        {kind::label, "SensGD_Label", "SensBox", "Part_Label", "Click to Show Sensitivity Plot", true},
        // The annotation box.
        {kind::edit, "Annote1", "AnnoteBox", "", "Enter Line 1 Text to Annotate"},
        {kind::edit, "Annote2", "AnnoteBox", "", "Enter Line 2 Text to Annotate"},
        {kind::bitbtn, "OKannote", "AnnoteBox", "OK", "Close and Save Annotations"},
        {kind::bitbtn, "ClearAnnote", "AnnoteBox", "Clear", "Clear Annotation Entries"},
        {kind::bitbtn, "CancelAnnotate", "AnnoteBox", "Cancel", "Close and Ignore"},
        {kind::label, "TavikBoxText", "TavikBox", "No Tavik host is known to this program.", ""},
    };
    return rows;
}

// The view passes itself as owner, so it frees the controls, and a lookup by name on it finds them
// whatever box they lie in.
TControl* create(kind k, TComponent* owner) {
    switch (k) {
        case kind::label: return new TLabel(owner);
        case kind::check: return new TCheckBox(owner);
        case kind::combo: return new TComboBox(owner);
        case kind::group: return new TGroupBox(owner);
        case kind::radios: return new TRadioGroup(owner);
        case kind::edit: return new TEdit(owner);
        case kind::button: return new TButton(owner);
        case kind::bitbtn: return new TBitBtn(owner);
        case kind::radio: return new TRadioButton(owner);
        case kind::memo: return new TMemo(owner);
        case kind::scroll: return new TScrollBar(owner);
        case kind::grid: return new TStringGrid(owner);
    }
    // The switch covers every kind, so only a value outside the enumeration gets here. A new kind
    // needs its case above, since the constructor uses the result without a test.
    return nullptr;
}

// Items are appended, not replaced, so this is meant for a control just made. A control that is
// neither a combo box nor a radio group leaves `list` null and is passed over.
void fill_items(TControl* c, const std::vector<const char*>& items) {
    TStrings* list = nullptr;
    if (auto* combo = dynamic_cast<TComboBox*>(c)) list = combo->Items();
    if (auto* group = dynamic_cast<TRadioGroup*>(c)) list = group->Items();
    if (list == nullptr) return;
    for (const char* item : items) list->Add(item);
}

// The result is null both when the name is unknown and when it belongs to a control of another
// class.
template <class T>
T* find(TComponent* owner, const char* name) {
    return dynamic_cast<T*>(owner->FindComponent(name));
}

// ---- the forwarding ------------------------------------------------------------------------

TVanterBasic* main_panel() { return Main != nullptr ? Main->MainBasic : nullptr; }

void refresh_panel() {
    // The test comes first because the default action behind the link uses Main->MainBasic without
    // one.
    if (main_panel() != nullptr) calvera::ui::lumped_view_links().refresh();
}

// The panel update of mode 1, left out while the main window shows its error strip.
void update_panel() {
    if (main_panel() != nullptr && !Main->ErrorMemo->Visible()) calvera::ui::lumped_view_links().update();
}

// A refresh, then the panel update unless the error strip shows.
void design_update() {
    // The refresh has to come first: update_panel reads the error strip afterwards, so a strip put
    // up during the refresh already holds the update back.
    refresh_panel();
    update_panel();
}

// A view box (null: none) and the group it opens: the twin box takes the box's state, the twin
// group the group's visibility.
void pass_view_box(TCirDraw& w, const TCheckBox* box, const TControl* group) {
    // The tick goes over before the group's visibility. Setting it can run the window's own click
    // handler, and the visibility set afterwards stands whatever that handler did to the group. A
    // missing twin is passed over, but `group` itself must not be null.
    if (box != nullptr)
        if (auto* b = dynamic_cast<TCheckBox*>(w.FindComponent(box->Name()))) b->SetChecked(box->Checked());
    if (auto* g = dynamic_cast<TControl*>(w.FindComponent(group->Name()))) g->SetVisible(group->Visible());
}

// `window` takes the plain lookup and `blocked` the guarded one, so a missing window and a running
// copy both count as blocked.
v::forward_hooks view_hooks() {
    v::forward_hooks h;
    h.window = []() -> TComponent* { return TVanterCir::Window(); };
    h.blocked = [] { return TVanterCir::GuardedWindow() == nullptr; };
    h.refresh = refresh_panel;
    h.update = update_panel;
    return h;
}

// The actions that pass a state or a click on and then ask for a follow-up: `both` is the
// design update (a refresh, then the panel update unless the error strip shows).
std::vector<v::forward_rule> view_rules() {
    using R = v::forward_rule;
    using F = v::follow_up;
    // Reso, Tubular and Cross are absent because they also pass on a group's visibility; Zoom,
    // Dispq and Dispr because they redraw the view directly; Copy because it needs the view's
    // canvas. A control added to this list must not also get a handler in the constructor, where
    // the later assignment would replace the bound one.
    std::vector<R> rules;
    for (const char* box : {"EndCup", "ShMutual", "Balance", "Balance2", "EndSwap", "Acomp", "Acomps"})
        rules.push_back({box, R::copy_checked, F::both});
    for (const char* group : {"ResCup", "TubeType", "CrossBox"}) rules.push_back({group, R::copy_item_index, F::both});
    for (const char* combo : {"IndSel", "PartsSel", "AmpEqu", "ExportFil"})
        rules.push_back({combo, R::copy_item_index, F::both});
    for (const char* button : {"ResDef1", "Ltune", "Tune"}) rules.push_back({button, R::click, F::both});
    // Nothing is copied back or updated after these, so a change such a command made to the
    // window's controls would show on the view only at the next refresh.
    for (const char* button : {"Print", "PrintDat", "CopyDat", "SaveDat", "Tavikdirect", "MCarlo"})
        rules.push_back({button, R::click, F::none});
    // The refresh is what brings the window's answer to the view, such as a box it has opened or
    // closed. The design itself is not updated for it.
    for (const char* button : {"Annote", "NetList", "OKannote", "ClearAnnote", "CancelAnnotate", "Close1", "Sensitive"})
        rules.push_back({button, R::click, F::refresh});
    // These ask for the panel update without a refresh in front, so nothing follows at all while
    // the error strip shows.
    for (const char* button : {"PrintSens", "CopySens", "SaveSens", "CloseSens", "SenseUpdate"})
        rules.push_back({button, R::click, F::update});
    for (const char* box : {"SensedB", "SenseDeg"}) rules.push_back({box, R::copy_checked, F::update});
    rules.push_back({"SenseSelect", R::copy_item_index, F::update});
    return rules;
}

// A control of the window by name.
template <class T>
T* twin(TCirDraw& w, const char* name) {
    // Null means that the window has no control of that name and class, so a caller that uses the
    // result at once relies on the window having it.
    return dynamic_cast<T*>(w.FindComponent(name));
}

}  // namespace

calvera::ui::lumped_view_follow_ups& calvera::ui::lumped_view_links() {
    // One pair of actions serves the whole program and is returned by reference, so a caller can
    // put other actions in place of the defaults. A replacement then holds for every lumped view.
    static lumped_view_follow_ups links{[] { Main->MainBasic->VanterRefresh(); }, [] { Main->MainBasic->VanterUpdate(1); }};
    return links;
}

// ---- construction --------------------------------------------------------------------------

TVanterCir::TVanterCir(TComponent* owner) : TFrame(owner) {
    // The name is set before anything else because later rows find their parent by it. Items are
    // filled in here too, so the item indexes chosen further down refer to lists that already
    // exist.
    for (const control_row& r : form_rows()) {
        TControl* c = create(r.k, this);
        c->SetName(r.name);
        TWinControl* parent = *r.parent ? find<TWinControl>(this, r.parent) : this;
        c->SetParent(parent);
        if (*r.caption) c->SetCaption(r.caption);
        if (*r.hint) c->SetHint(r.hint);
        fill_items(c, r.items);
        if (r.hidden) c->SetVisible(false);
    }
// The member's name doubles as the lookup key: BIND(TLabel, SigDigtxt) becomes SigDigtxt =
// find<TLabel>(this, "SigDigtxt"). A missing row compiles all the same and leaves the member null,
// which the set-up below would then use.
#define BIND(type, name) name = find<type>(this, #name)
    BIND(TLabel, SigDigtxt);
    BIND(TCheckBox, Acomps);
    BIND(TCheckBox, Acomp);
    BIND(TCheckBox, Balance2);
    BIND(TCheckBox, Zoom);
    BIND(TCheckBox, Balance);
    BIND(TCheckBox, Tubular);
    BIND(TCheckBox, Reso);
    BIND(TCheckBox, Cross);
    BIND(TCheckBox, ShMutual);
    BIND(TComboBox, AmpEqu);
    BIND(TComboBox, PartsSel);
    BIND(TComboBox, IndSel);
    BIND(TComboBox, ExportFil);
    BIND(TComboBox, Tune);
    BIND(TGroupBox, ResBox);
    BIND(TRadioGroup, TubeType);
    BIND(TRadioGroup, ResCup);
    BIND(TRadioGroup, CrossBox);
    BIND(TLabel, IndRangetxt);
    BIND(TLabel, ResContxt);
    BIND(TLabel, ShMutualtxt);
    BIND(TCheckBox, EndCup);
    BIND(TCheckBox, EndSwap);
    BIND(TEdit, ResCon);
    BIND(TEdit, SigDig);
    BIND(TButton, Recalc);
    BIND(TScrollBar, ResConTab);
    BIND(TButton, ResDef1);
    BIND(TButton, Frequency);
    BIND(TButton, Time);
    BIND(TButton, Exit);
    BIND(TButton, Impedance);
    BIND(TButton, Sfil);
    BIND(TButton, Ltune);
    BIND(TButton, Zout);
    BIND(TButton, Reflect);
    BIND(TButton, Roout);
    BIND(TButton, Tavik);
    BIND(TRadioButton, Dispr);
    BIND(TRadioButton, Dispq);
    BIND(TGroupBox, NetBox);
    // The netlist panel's controls bear the names of the window's text box.
    DataNet = find<TMemo>(this, "DataText");
    // The rules go by control name, not by member, which is why view_rules lists "PrintDat" and
    // not PrintNet.
    PrintNet = find<TButton>(this, "PrintDat");
    CopyNet = find<TButton>(this, "CopyDat");
    SaveNet = find<TButton>(this, "SaveDat");
    CloseNet = find<TButton>(this, "Close1");
    BIND(TButton, Comp);
    BIND(TGroupBox, SensBox);
    BIND(TLabel, AnalFreq);
    BIND(TStringGrid, DataSense);
    BIND(TButton, PrintSens);
    BIND(TButton, CopySens);
    BIND(TButton, SaveSens);
    BIND(TButton, CloseSens);
    BIND(TButton, SenseUpdate);
    BIND(TEdit, SenseFreq);
    BIND(TRadioGroup, SenseSelect);
    BIND(TCheckBox, SensedB);
    BIND(TCheckBox, SenseDeg);
    BIND(TLabel, Part_Label);
    BIND(TLabel, Value_Label);
    BIND(TLabel, SensMag_Label);
    BIND(TLabel, SensAng_Label);
    BIND(TLabel, SensGD_Label);
    BIND(TButton, Print);
    BIND(TButton, Copy);
    BIND(TButton, NetList);
    BIND(TButton, Sparam);
    BIND(TButton, Freeze);
    BIND(TButton, Annote);
    BIND(TButton, MCarlo);
    BIND(TButton, Sensitive);
    BIND(TButton, Tavikdirect);
    BIND(TButton, CSTdirect);
    BIND(TGroupBox, AnnoteBox);
    BIND(TEdit, Annote1);
    BIND(TEdit, Annote2);
    BIND(TBitBtn, OKannote);
    BIND(TBitBtn, ClearAnnote);
    BIND(TBitBtn, CancelAnnotate);
    BIND(TGroupBox, TavikBox);
    BIND(TLabel, TavikBoxText);
#undef BIND

    // The states the form gives.
    const TColor aqua = static_cast<TColor>(0xFFFF00);
    for (TGroupBox* box : {NetBox, SensBox, AnnoteBox}) box->SetColor(aqua);
    for (TRadioButton* r : {Dispr, Dispq}) r->SetColor(clWhite);
    // From here to bind_forwarding no handler is bound yet, so these starting states are not
    // passed on to the window as if the user had chosen them.
    Dispq->SetChecked(true);
    for (TRadioGroup* g : {TubeType, ResCup, CrossBox, SenseSelect}) g->SetItemIndex(0);
    ResCup->SetColumns(3);
    SenseSelect->SetColumns(2);
    ResConTab->SetKind(sbVertical);
    // The bar starts at 0, the middle of its range, so it can move 100000000 steps either way
    // before it meets an end.
    ResConTab->SetParams(0, -100000000, 100000000);
    DataNet->SetScrollBars(ssVertical);
    DataNet->SetWordWrap(false);
    DataNet->SetReadOnly(true);
    // With no fixed rows or columns the first row scrolls with the others.
    DataSense->SetRowCount(2);
    DataSense->SetFixedRows(0);
    DataSense->SetFixedCols(0);
    DataSense->SetDefaultRowHeight(18);
    // It starts both disabled here and hidden by its row, so its rule can fire only after both
    // have been changed.
    SenseUpdate->SetEnabled(false);
    SensedB->SetChecked(true);
    SenseDeg->SetChecked(true);
    Tune->SetStyle(csDropDownList);
    // The hints from the rows stay stored on these three; they are just not shown.
    for (TControl* c : std::initializer_list<TControl*>{Acomps, Acomp, Annote}) c->SetShowHint(false);
    // Where the panel holds the view, "CST >" does nothing and carries no handler.
    CSTdirect->SetEnabled(false);
    // Until the first refresh places them: the command grid at the top left, the boxes below.
    for (int i = 0; TButton* b : {Print, NetList, Freeze, Frequency, Sparam}) b->SetBounds(4 + 54 * i++, 2, 52, 17);
    // A column is 52 wide plus a gap of 2, and a row 17 high plus a gap of 2. The fourth button,
    // with i = 3, therefore starts at 4 + 162 = 166, and the rows start at 2, 21 and 40.
    for (int i = 0; TButton* b : {Copy, MCarlo, ResDef1, Time, Impedance}) b->SetBounds(4 + 54 * i++, 21, 52, 17);
    for (int i = 0; TButton* b : {Annote, Sensitive, Ltune, Sfil, Zout}) b->SetBounds(4 + 54 * i++, 40, 52, 17);
    ExportFil->SetBounds(4, 60, 106, 21);
    // The three boxes share one place, which works because their rows start them hidden; two shown
    // together would cover each other until they are placed anew.
    for (TGroupBox* box : {NetBox, SensBox, AnnoteBox}) box->SetBounds(4, 80, 420, 300);
    // The height is settled before the annotation controls are laid out in the box.
    AnnoteBox->SetHeight(104);
    circuit_window_layout::lay_out_annotation_box(AnnoteBox, Annote1, Annote2, OKannote, ClearAnnote, CancelAnnotate);
    TavikBox->SetBounds(0, 0, 260, 52);
    TavikBoxText->SetBounds(8, 22, 244, 16);

    // Forwarding.
    v::bind_forwarding(*this, view_rules(), view_hooks());
    // The controls from here on have no entry in view_rules, since their handlers do more than
    // pass one state and ask for a follow-up, or ask for none.
    SigDig->OnChange = [this](TObject* s) { SigDigChange(s); };
    ResCon->OnChange = [this](TObject* s) { ResConChange(s); };
    // OnChange can also fire for a position set from code; while the refresh copies, GuardedWindow
    // in the handler turns such a change away.
    ResConTab->OnChange = [this](TObject* s) { ResConTabChange(s); };
    Recalc->OnClick = [this](TObject* s) { RecalcClick(s); };
    Reso->OnClick = [this](TObject* s) { ResoClick(s); };
    Tubular->OnClick = [this](TObject* s) { TubularClick(s); };
    Cross->OnClick = [this](TObject* s) { CrossClick(s); };
    Annote1->OnChange = [this](TObject* s) { Annote1Change(s); };
    Annote2->OnChange = [this](TObject* s) { Annote2Change(s); };
    Copy->OnClick = [this](TObject* s) { CopyClick(s); };
    // "Fit", "Q" and "Res" pass their state on and redraw the view at once.
    Zoom->OnClick = [this](TObject*) {
        TCirDraw* w = GuardedWindow();
        if (w == nullptr) return;
        w->Zoom->SetChecked(Zoom->Checked());
        RepaintView();
    };
    // The lambda copies the pointer, because the loop variable is gone by the time of a click. The
    // twin is found by the button's own name and used without a test, so the window must have both
    // radio buttons.
    for (TRadioButton* button : {Dispq, Dispr}) button->OnClick = [this, button](TObject*) {
            TCirDraw* w = GuardedWindow();
            if (w == nullptr) return;
            twin<TRadioButton>(*w, button->Name().c_str())->SetChecked(button->Checked());
            RepaintView();
        };
    // The C key: on the frame and the controls that take no text.
    OnKeyDown = [this](TObject* s, std::uint16_t& key, TShiftState shift) { KeyDown(s, key, shift); };
    // Each control receives a copy of the frame's handler, so the frame's has to be assigned
    // first. Assigning another one to the frame later would not reach them.
    for (TWinControl* c : std::initializer_list<TWinControl*>{Tune, PrintSens, CopySens, SaveSens, CloseSens,
                                                              SenseUpdate, DataSense, SensedB, SenseDeg})
        c->OnKeyDown = OnKeyDown;
    OnResize = [this](TObject* s) { FrameResize(s); };
}

// Either pointer may be null, and its half is then skipped. Both controls stay the caller's: the
// view keeps only the pointers, so they must live as long as it uses them. The bar takes over
// OnKeyDown as the constructor set it.
void TVanterCir::Attach(TImage* paint, TScrollBar* bar) {
    CirPaint = paint;
    ScrollBar = bar;
    if (CirPaint != nullptr) {
        // The schematic lies under every control of the view.
        CirPaint->SendToBack();
        CirPaint->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            CirPaintMouseDown(s, b, sh, x, y);
        };
        CirPaint->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { CirPaintMouseMove(s, sh, x, y); };
        CirPaint->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            CirPaintMouseUp(s, b, sh, x, y);
        };
    }
    if (ScrollBar != nullptr) {
        // The window follows the bar through the scroll events; a position set from code (the
        // painter's, the refresh's) is no user's move.
        ScrollBar->OnChange = nullptr;
        ScrollBar->OnScroll = [this](TObject* s, TScrollCode code, int& pos) { ScrollBarScroll(s, code, pos); };
        ScrollBar->OnKeyDown = OnKeyDown;
    }
}

void TVanterCir::FrameResize(TObject*) {
    // The picture fills the whole client area and stays behind the controls only because Attach
    // has sent it to the back. The colour is read again at each resize, so a changed palette shows
    // from the next one on.
    if (CirPaint != nullptr) CirPaint->SetBounds(0, 0, ClientWidth(), ClientHeight());
    SetColor(static_cast<TColor>(design_objects().active_palette.forecolor));
}

// ---- the window and the guard --------------------------------------------------------------

TCirDraw* TVanterCir::Window() { return Main != nullptr ? Main->CirDrawWindows[0].get() : nullptr; }

// The refresh sets controls on the view, which raises the same events as the user does. Without
// this test every copied value could return to the window as an action and start another refresh.
// The mouse handlers, ScrollBarScroll, ResoClick and RepaintView take Window() instead and run
// during a copy as well.
TCirDraw* TVanterCir::GuardedWindow() {
    TCirDraw* w = Window();
    return w != nullptr && w->PanelMirroring == 0 ? w : nullptr;
}

void calvera::ui::with_view_canvas(TCirDraw& window, TImage* box, const std::function<void()>& work) {
    if (box == nullptr) {
        work();
        return;
    }
    // The window's own handle is saved before the swap and given back on each way out, an
    // exception included; otherwise the window would go on drawing into the view. Nested calls
    // work too: the inner one saves the view's handle and returns to it, and the outer one then
    // restores the window's.
    const TCanvasHandle own = window.Canvas()->Handle();
    window.Canvas()->SetHandle(box->Canvas()->Handle());
    on_scope_exit give_back([&] { window.Canvas()->SetHandle(own); });
    work();
}

// There is no mirroring test in here, so a caller that must stay quiet during a copy has to check
// first, as the handlers do. Without a paint box the window paints on its own canvas.
void TVanterCir::RepaintView() {
    TCirDraw* w = Window();
    if (w == nullptr) return;
    calvera::ui::with_view_canvas(*w, CirPaint, [&] { w->FormPaint(this); });
    // The painting went through the bare canvas handle, so the box has to be told to show the
    // result.
    if (CirPaint != nullptr) CirPaint->Invalidate();
}

// ---- display and element options -----------------------------------------------------------

void TVanterCir::SigDigChange(TObject*) {
    TCirDraw* w = GuardedWindow();
    if (w == nullptr) return;
    // The text goes over exactly as typed, an empty field included, and must be there before the
    // repaint that uses it. The panel is neither refreshed nor updated.
    w->SigDig->SetText(SigDig->Text());
    RepaintView();
}

void TVanterCir::ScrollBarScroll(TObject*, TScrollCode, int&) {
    // The plain lookup is deliberate: the position reaches the window even while a copy runs, and
    // only the redraw below is held back.
    TCirDraw* w = Window();
    if (w == nullptr || ScrollBar == nullptr) return;
    // The bar's position as the event finds it: the end-of-scroll event brings the last one.
    v::copy_prop(*ScrollBar, *w->ScrollBar, v::control_prop::scroll_place);
    if (w->PanelMirroring == 0) RepaintView();
}

// ---- circuit forms -------------------------------------------------------------------------

void TVanterCir::ResConChange(TObject*) {
    TCirDraw* w = GuardedWindow();
    if (w == nullptr) return;
    // Only the update follows. This handler asks for no refresh, which would copy the window's
    // controls back over the field while the user is typing in it.
    w->ResCon->SetText(ResCon->Text());
    update_panel();
}

void TVanterCir::ResConTabChange(TObject*) {
    TCirDraw* w = GuardedWindow();
    if (w == nullptr) return;
    // One move of the bar runs, in this order: the position to the window, a refresh, the window's
    // Recalc, a second refresh and two updates, each update only if the error strip is hidden at
    // that moment. If the window lacks the bar, just the first step is left out.
    if (auto* bar = twin<TScrollBar>(*w, "ResConTab")) v::copy_prop(*ResConTab, *bar, v::control_prop::scroll_place);
    refresh_panel();
    RecalcClick(this);
    update_panel();
}

void TVanterCir::RecalcClick(TObject*) {
    TCirDraw* w = GuardedWindow();
    if (w == nullptr) return;
    // No impedance is passed here: the window recalculates with the text ResConChange has already
    // given it.
    w->Recalc->Click();
    design_update();
}

void TVanterCir::ResoClick(TObject*) {
    TCirDraw* w = Window();
    if (w == nullptr) return;
    // While the refresh copies, only the group's visibility goes back (the one just copied).
    const bool copying = w->PanelMirroring != 0;
    pass_view_box(*w, copying ? nullptr : Reso, ResBox);
    // An update in the middle of a copy would start a new refresh inside the running one.
    if (!copying) design_update();
}

void TVanterCir::TubularClick(TObject*) {
    if (TCirDraw* w = GuardedWindow()) {
        // Tubular opens the same ResBox as Reso. The visibility goes over as the view has it now;
        // the refresh that follows brings back what the window makes of it.
        pass_view_box(*w, Tubular, ResBox);
        design_update();
    }
}

void TVanterCir::CrossClick(TObject*) {
    if (TCirDraw* w = GuardedWindow()) {
        // Only the group's visibility is passed here; the view chosen in it goes over by index
        // through the CrossBox rule.
        pass_view_box(*w, Cross, CrossBox);
        design_update();
    }
}

// ---- output commands -----------------------------------------------------------------------

void TVanterCir::Annote1Change(TObject*) {
    // The line is passed at every change, so the window already has the current text when the
    // OKannote click is forwarded. Nothing is redrawn until then.
    if (TCirDraw* w = GuardedWindow()) w->Annote1->SetText(Annote1->Text());
}

void TVanterCir::Annote2Change(TObject*) {
    if (TCirDraw* w = GuardedWindow()) w->Annote2->SetText(Annote2->Text());
}

// Both the Copy button and the C key come through here, so the guard covers the key as well. The
// window is given the view as sender, whichever of the two it was.
void TVanterCir::CopyClick(TObject*) {
    TCirDraw* w = GuardedWindow();
    if (w == nullptr) return;
    // A dragged box is copied from the view, where it was drawn.
    calvera::ui::with_view_canvas(*w, CirPaint, [&] { w->CopyClick(this); });
}

void TVanterCir::CirPaintMouseDown(TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    TCirDraw* w = Window();
    if (w == nullptr) return;
    // The coordinates go over unchanged. That fits because the window draws with its own
    // coordinates into this same box, so a point in the box is the same point in the window's
    // drawing.
    calvera::ui::with_view_canvas(*w, CirPaint, [&] { w->FormMouseDown(s, b, sh, x, y); });
}

void TVanterCir::CirPaintMouseMove(TObject* s, TShiftState sh, int x, int y) {
    TCirDraw* w = Window();
    if (w == nullptr) return;
    calvera::ui::with_view_canvas(*w, CirPaint, [&] { w->FormMouseMove(s, sh, x, y); });
    // The flag is read after the window has handled the move, so the first move of a drag counts
    // too. Moves without a drag do not cause a redraw.
    if (CirPaint != nullptr && w->Selection.dragging) CirPaint->Invalidate();
}

void TVanterCir::CirPaintMouseUp(TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    TCirDraw* w = Window();
    if (w == nullptr) return;
    // The release runs on the same canvas as the press and the moves, so whatever the window draws
    // to end a drag lands where the drag was drawn.
    calvera::ui::with_view_canvas(*w, CirPaint, [&] { w->FormMouseUp(s, b, sh, x, y); });
}

void TVanterCir::KeyDown(TObject*, std::uint16_t& key, TShiftState) {
    // The code names the key, not the character, and the shift state is ignored, so c, Shift+C and
    // Ctrl+C all copy. That is why the text fields do not get this handler: typing the letter
    // there would copy the drawing.
    if (key == copy_key) CopyClick(this);
}
