// The lumped view's part of the panel's refresh: the hidden lumped window has laid itself out,
// and its controls are copied onto the view's controls of the same names, row by row. The
// window's panel-mirroring byte is set meanwhile, so the events these copies raise on the view
// pass nothing back.
#include <vector>

#include "design/design_state.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/vanter/lumped_view.h"
#include "ui/vanter/vanter_panel.h"
#include "vanter/control_mirror.h"

namespace {

namespace v = calvera::vanter;
using P = v::control_prop;

TColor forecolor() { return static_cast<TColor>(design_objects().active_palette.forecolor); }

// What a check box does after its copies.
enum class after { back_palette, hide_back_palette, front_keep, back_keep };

struct check_rule {
    const char* name;
    after rule;
};

// The check boxes in their order.
const check_rule check_boxes[] = {
    {"Balance", after::back_palette},  {"Balance2", after::back_palette},     {"Reso", after::hide_back_palette},
    {"Tubular", after::hide_back_palette}, {"Cross", after::hide_back_palette}, {"Acomp", after::back_palette},
    {"Acomps", after::back_palette},   {"Zoom", after::back_palette},         {"ShMutual", after::front_keep},
    {"EndCup", after::back_keep},      {"EndSwap", after::back_keep},         {"SensedB", after::back_palette},
    {"SenseDeg", after::back_palette},
};

// The buttons in their order, and whether the view shows them as the window does (or hides them
// whatever the window shows).
struct button_rule {
    const char* name;
    bool as_window;
};

const button_rule buttons[] = {
    {"Print", true},      {"Copy", true},       {"Annote", true},     {"Sparam", false},     {"NetList", true},
    {"Sensitive", false}, {"Frequency", false}, {"Impedance", false}, {"Zout", false},       {"Time", false},
    {"Reflect", false},   {"Roout", false},     {"Exit", false},      {"Sfil", false},       {"MCarlo", true},
    {"ResDef1", true},    {"Ltune", true},      {"Tavik", true},      {"Freeze", false},     {"Tavikdirect", false},
    {"PrintDat", true},   {"CopyDat", true},    {"SaveDat", true},    {"Close1", true},    {"CSTdirect", true},
    {"Recalc", true},
};

const std::vector<v::mirror_row>& rows() {
    static const std::vector<v::mirror_row> r = [] {
        std::vector<v::mirror_row> out;
        // The four group boxes.
        out.push_back({{"NetBox", "AnnoteBox", "SensBox", "ResBox"},
                       {P::visible, P::left, P::top, P::height, P::width, P::tab_order, P::parent_color, P::color,
                        P::parent_background},
                       nullptr});
        // The host information box: place and visibility, in the window colour.
        out.push_back({{"TavikBox"}, {P::left, P::top, P::visible}, [](const TControl&, TControl& to) {
                           to.SetColor(clWindow);
                       }});
        // The three radio groups.
        out.push_back({{"TubeType", "CrossBox", "ResCup"},
                       {P::visible, P::left, P::top, P::tab_order, P::parent_color, P::color, P::item_index,
                        P::parent_background},
                       nullptr});
        for (const check_rule& c : check_boxes)
            out.push_back({{c.name},
                           {P::caption, P::visible, P::left, P::top, P::width, P::checked, P::parent_color, P::tab_order,
                            P::color, P::enabled},
                           [rule = c.rule](const TControl&, TControl& to) {
                               if (rule == after::hide_back_palette) to.SetVisible(false);
                               if (rule == after::front_keep)
                                   to.BringToFront();
                               else
                                   to.SendToBack();
                               if (rule == after::back_palette || rule == after::hide_back_palette)
                                   to.SetColor(forecolor());
                           }});
        for (const button_rule& b : buttons) {
            std::vector<P> props;
            if (b.as_window) props.push_back(P::visible);
            for (P p : {P::caption, P::left, P::top, P::width, P::height, P::tab_order, P::font_size, P::enabled})
                props.push_back(p);
            out.push_back({{b.name}, props, [hide = !b.as_window](const TControl&, TControl& to) {
                               if (hide) to.SetVisible(false);
                           }});
        }
        out.push_back({{"Sparam"}, {}, [](const TControl&, TControl& to) { to.SendToBack(); }});
        // The combo boxes: the window's items, then its choice.
        out.push_back({{"ExportFil", "IndSel", "PartsSel", "AmpEqu"},
                       {P::visible, P::left, P::top, P::width, P::height, P::tab_order, P::items, P::item_index,
                        P::enabled},
                       nullptr});
        out.push_back({{"SigDigtxt"}, {P::visible, P::left, P::top, P::width, P::height, P::caption, P::transparent},
                       nullptr});
        out.push_back({{"ShMutualtxt", "ResContxt"},
                       {P::visible, P::left, P::top, P::width, P::height, P::parent_color, P::color, P::caption},
                       nullptr});
        // The tuning list keeps its own items and selection.
        out.push_back({{"Tune"}, {P::visible, P::left, P::top, P::tab_order, P::enabled}, nullptr});
        out.push_back({{"Dispq", "Dispr"}, {P::visible, P::left, P::top, P::tab_order, P::checked}, nullptr});
        out.push_back({{"Annote1", "Annote2", "ResCon", "SigDig"},
                       {P::visible, P::left, P::top, P::width, P::height, P::tab_order, P::text},
                       nullptr});
        out.push_back({{"ResConTab", "ScrollBar"},
                       {P::visible, P::left, P::top, P::width, P::height, P::tab_order, P::scroll_place},
                       nullptr});
        return out;
    }();
    return r;
}

const std::vector<v::mirror_row>& netlist_row() {
    static const std::vector<v::mirror_row> r = {
        {{"DataText"}, {P::top, P::width, P::height, P::lines, P::visible}, nullptr}};
    return r;
}

}  // namespace

void calvera::ui::mirror_lumped_view(TVanterBasic& panel, TForm& window) {
    auto* view = dynamic_cast<TVanterCir*>(panel.CirFrame);
    auto* w = dynamic_cast<TCirDraw*>(&window);
    if (view == nullptr || w == nullptr) return;
    v::mirror_controls(*w, *view, rows());
    // The netlist text only while the box shows; its left stays the view's.
    if (view->NetBox->Visible()) v::mirror_controls(*w, *view, netlist_row());
    // The range text only while the window shows it.
    if (w->IndRangetxt->Visible()) view->IndRangetxt->SetCaption(w->IndRangetxt->Caption());
    // The resonator box as the window lays it out: each control of the view's box takes the
    // place, size and visibility of its twin in the window's box ("Recalc" shows disabled as the
    // window's does: nothing recalculates the forms at another impedance); one the window's box
    // does not hold (its spinner) stays hidden.
    for (int i = 0; i < view->ResBox->ControlCount(); ++i) {
        TControl* c = view->ResBox->Controls(i);
        const TControl* twin = w->ResBox->FindChildControl(c->Name());
        if (twin == nullptr) {
            c->SetVisible(false);
            continue;
        }
        c->SetBounds(twin->Left(), twin->Top(), twin->Width(), twin->Height());
        c->SetVisible(twin->Visible());
    }
    view->ResCup->SetColumns(w->ResCup->Columns());
    // The schematic stays under the controls that were sent to the back.
    if (view->CirPaint != nullptr) view->CirPaint->SendToBack();
}
