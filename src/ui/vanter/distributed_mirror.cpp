// The refresh's copy of the distributed window onto the panel's distributed view: each view
// control takes the state of the window's control of the same name, row by row in a fixed
// order (tab orders and stacking are set one control at a time, so the order shows).
//
// The copies raise the view's own events; the window's PanelMirroring byte, set by the refresh
// for the whole copy, stops every one of them at its guard.
#include <vector>

#include "design/design_state.h"
#include "ui/dialogs/landing_frame.h"
#include "ui/vanter/distributed_view.h"
#include "ui/vanter/vanter_panel.h"
#include "vanter/control_mirror.h"

namespace {

namespace v = calvera::vanter;
using P = v::control_prop;

TColor forecolor() { return static_cast<TColor>(design_objects().active_palette.forecolor); }

template <class T>
void take(const TControl& from, TControl& to, void (*copy)(const T&, T&)) {
    const auto* a = dynamic_cast<const T*>(&from);
    auto* b = dynamic_cast<T*>(&to);
    if (a != nullptr && b != nullptr) copy(*a, *b);
}

void font_size(const TControl& from, TControl& to) {
    take<TButton>(from, to, [](const TButton& a, TButton& b) { b.Font()->SetSize(a.Font()->Size()); });
}

// The group boxes, then the coupling choice. The resonator box is enabled as the window's is (the
// window shows it disabled: none of its controls changes the computation).
const std::vector<v::mirror_row>& first_rows() {
    static const std::vector<v::mirror_row> rows = {
        {{"NetBox", "AnnoteBox", "ResBox", "SonExportOpt"},
         {P::visible, P::left, P::top, P::height, P::width, P::tab_order, P::parent_color, P::color, P::enabled},
         nullptr},
        // The window shows one load note at a time (none while hints are off): the view too.
        {{"SonExpNote1", "SonExpNote2"}, {P::visible}, nullptr},
    };
    return rows;
}

const std::vector<v::mirror_row>& coupling_row() {
    static const std::vector<v::mirror_row> rows = {
        {{"ResCup"},
         {P::visible, P::left, P::top, P::tab_order, P::parent_color, P::color},
         [](const TControl& from, TControl& to) {
             take<TRadioGroup>(from, to, [](const TRadioGroup& a, TRadioGroup& b) { b.SetItemIndex(a.ItemIndex()); });
         }},
        // The resonator type names the window's circuit: the view states the same one.
        {{"ResType"},
         {P::visible},
         [](const TControl& from, TControl& to) {
             take<TRadioGroup>(from, to, [](const TRadioGroup& a, TRadioGroup& b) { b.SetItemIndex(a.ItemIndex()); });
         }},
    };
    return rows;
}

// The check boxes, the buttons, the export list, the labels, the radio buttons, the edits and
// the scroll bars.
const std::vector<v::mirror_row>& control_rows() {
    static const std::vector<v::mirror_row> rows = {
        {{"Balance", "Reso", "Zoom", "EndCup", "Layout", "Acomp"},
         {P::caption, P::visible, P::left, P::top, P::width, P::checked, P::tab_order, P::parent_color, P::color},
         [](const TControl&, TControl& to) {
             // "Resonator Translations" never shows in the view; every box takes the panel's colour.
             if (to.Name() == "Reso") to.SetVisible(false);
             to.SendToBack();
             to.SetColor(forecolor());
         }},
        {{"Print", "Copy", "Annote", "NetList", "ResDef1", "Tavik", "PrintNet", "CopyNet", "SaveNet", "CloseNet", "Edit",
          "CSTdirect"},
         {P::visible, P::caption, P::left, P::top, P::width, P::height, P::tab_order},
         font_size},
        // The response buttons, "Exit", "Freeze" and "Tavik >" have no command in the view.
        {{"Sparam", "Frequency", "Impedance", "Zout", "Time", "Reflect", "Roout", "Exit", "Save", "Tavikdirect"},
         {P::caption, P::left, P::top, P::width, P::height, P::tab_order},
         [](const TControl& from, TControl& to) {
             to.SetVisible(false);
             font_size(from, to);
         }},
        {{"ExportFil"},
         {P::visible, P::left, P::top, P::width, P::height, P::tab_order},
         [](const TControl& from, TControl& to) {
             // The whole list before the choice: the view offers the window's entries.
             take<TComboBox>(from, to, [](const TComboBox& a, TComboBox& b) {
                 b.Items()->Assign(*a.Items());
                 b.SetItemIndex(a.ItemIndex());
             });
         }},
        {{"SigDigtxt", "HairContxt", "HairContxt2", "ResContxt1", "ResContxt2", "ResContxt3"},
         {P::visible, P::left, P::top, P::width, P::height, P::caption},
         [](const TControl& from, TControl& to) {
             take<TLabel>(from, to, [](const TLabel& a, TLabel& b) { b.SetTransparent(a.Transparent()); });
         }},
        {{"Dispq", "Dispr"},
         {P::visible, P::left, P::top, P::tab_order},
         [](const TControl& from, TControl& to) {
             take<TRadioButton>(from, to, [](const TRadioButton& a, TRadioButton& b) { b.SetChecked(a.Checked()); });
         }},
        {{"Annote1", "Annote2", "ResCon", "SigDig", "HairCon"},
         {P::visible, P::left, P::top, P::width, P::height, P::tab_order},
         [](const TControl& from, TControl& to) {
             take<TCustomEdit>(from, to, [](const TCustomEdit& a, TCustomEdit& b) { b.SetText(a.Text()); });
         }},
        // The view's "ScrollBar" is the panel's: the window's drawing places and shows it, so it
        // takes the window's position only.
        {{"ResConTab", "HairConTab"}, {P::visible, P::left, P::top, P::width, P::height, P::tab_order}, nullptr},
        {{"ResConTab", "ScrollBar", "HairConTab"},
         {P::tab_order},
         [](const TControl& from, TControl& to) {
             take<TScrollBar>(from, to, [](const TScrollBar& a, TScrollBar& b) { b.SetPosition(a.Position()); });
         }},
    };
    return rows;
}

const std::vector<v::mirror_row>& netlist_row() {
    static const std::vector<v::mirror_row> rows = {
        {{"DataNet"}, {P::top, P::width, P::height, P::lines, P::visible}, nullptr}};
    return rows;
}

}  // namespace

void calvera::ui::mirror_distributed_view(TVanterBasic& panel, TForm& window) {
    auto* view = dynamic_cast<TVanterTrn*>(panel.TrnFrame);
    auto* w = dynamic_cast<TCirTline*>(&window);
    if (view == nullptr || w == nullptr) return;
    v::mirror_controls(*w, *view, first_rows());
    // The partner-information frame: its place, visibility and boxes, on the window colour.
    view->LandingFrame1->SetLeft(w->LandingFrame1->Left());
    view->LandingFrame1->SetTop(w->LandingFrame1->Top());
    view->LandingFrame1->SetVisible(w->LandingFrame1->Visible());
    view->LandingFrame1->SetColor(clWindow);
    view->LandingFrame1->TavikBox->SetVisible(w->LandingFrame1->TavikBox->Visible());
    view->LandingFrame1->SONBox->SetVisible(w->LandingFrame1->SONBox->Visible());
    v::mirror_controls(*w, *view, coupling_row());
    v::mirror_controls(*w, *view, control_rows());
    view->Sparam->SendToBack();
    if (view->NetBox->Visible()) v::mirror_controls(*w, *view, netlist_row());
    for (TControl* c : {static_cast<TControl*>(view->Copy), static_cast<TControl*>(view->ResDef1),
                        static_cast<TControl*>(view->Time), static_cast<TControl*>(view->Impedance),
                        static_cast<TControl*>(view->Annote), static_cast<TControl*>(view->Zout)})
        c->BringToFront();
    // An open box stands in front, as on the window.
    for (TControl* box : {static_cast<TControl*>(view->NetBox), static_cast<TControl*>(view->AnnoteBox),
                          static_cast<TControl*>(view->SonExportOpt), static_cast<TControl*>(view->LandingFrame1)})
        if (box->Visible()) box->BringToFront();
    // The paint box stays under the controls.
    if (view->TrnPaint != nullptr) view->TrnPaint->SendToBack();
}
