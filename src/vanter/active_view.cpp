/*
 * Holds the tables that describe how the active view's controls are mirrored and how their events
 * are passed on. Mirror rows name controls, the properties to copy and, for some, a hook that
 * adjusts the target control; forward rules name a control, what to pass on and which follow-up
 * comes after it. Controls are matched across the tables by name alone, so a spelling must agree
 * everywhere. Each table is built on first use and returned by reference to a single lasting copy.
 */
#include "vanter/active_view.h"

#include <cstring>

#include "design/design_state.h"

namespace calvera::vanter {

namespace {

using P = control_prop;
using F = forward_rule;

// Ignores the source control and colours the target from the active palette, read at each call, so
// a palette change shows the next time the hook runs.
void take_panel_colour(const TControl&, TControl& to) {
    to.SetColor(static_cast<TColor>(design_objects().active_palette.forecolor));
}

// Can hide a control but never shows one. Its row also lists the visible property, so the listed
// buttons end up hidden only if this runs after that copy.
void keep_hidden(const TControl&, TControl& to) {
    if (active_button_kept_hidden(to.Name().c_str())) to.SetVisible(false);
}

}  // namespace

// Exact, case-sensitive match on the whole name: "Save" is kept hidden, "SaveNet" is not. The name
// must not be null, since strcmp reads it.
bool active_button_kept_hidden(const char* name) {
    for (const char* hidden : {"Frequency", "Zin", "Time", "Exit", "Save", "Tavikdirect", "GS", "Sensitive"})
        if (std::strcmp(name, hidden) == 0) return true;
    return false;
}

const std::vector<mirror_row>& active_box_rows() {
    static const std::vector<mirror_row> rows = {
        {{"NetBox", "AnnoteBox", "SensBox"},
         {P::visible, P::left, P::top, P::height, P::width, P::tab_order, P::parent_color, P::color},
         nullptr}};
    return rows;
}

// Height and width are not listed, so the target keeps its own size. The items are not listed
// either, so the copied index relies on both controls having the same choices in the same order.
const std::vector<mirror_row>& active_choice_rows() {
    static const std::vector<mirror_row> rows = {
        {{"SenseSelect"}, {P::visible, P::left, P::top, P::tab_order, P::item_index, P::parent_color, P::color}, nullptr}};
    return rows;
}

// Controls are grouped by the properties they share, and a property left out stays as the target
// has it: Dispq and Dispr, for example, copy no caption or size. For the four lists, items stands
// ahead of item_index because an index means nothing until the list is filled.
const std::vector<mirror_row>& active_control_rows() {
    // Only the first two rows carry a hook; the others end in null, which whoever applies the rows
    // has to allow for.
    static const std::vector<mirror_row> rows = {
        {{"Zoom", "SensedB", "SenseDeg"},
         {P::caption, P::visible, P::left, P::top, P::width, P::checked, P::tab_order, P::parent_color, P::color},
         take_panel_colour},
        {{"print", "Copy", "Annotate", "NetList", "Frequency", "Zin", "Time", "Exit", "ResDef1", "Tavik", "Save",
          "Tavikdirect", "PrintNet", "CopyNet", "SaveNet", "CloseNet", "GS", "PrintSens", "CopySens", "CloseSens",
          "SaveSens", "SenseUpdate", "Sensitive", "Monte", "CSTdirect"},
         {P::visible, P::caption, P::left, P::top, P::width, P::height, P::tab_order, P::font_size},
         keep_hidden},
        {{"ExportFil", "CapCompute", "CapSelect", "PartsSel"},
         {P::visible, P::left, P::top, P::width, P::height, P::tab_order, P::items, P::item_index},
         nullptr},
        {{"Label1", "CapComputetxt", "CapsSelecttxt"},
         {P::transparent, P::visible, P::left, P::top, P::width, P::height, P::caption},
         nullptr},
        {{"Dispq", "Dispr"}, {P::visible, P::left, P::top, P::tab_order, P::checked}, nullptr},
        {{"Annote1", "Annote2", "SenseFreq", "SigDig"},
         {P::visible, P::left, P::top, P::width, P::height, P::tab_order, P::text},
         nullptr},
        {{"ScrollBar"}, {P::visible, P::left, P::top, P::width, P::height, P::tab_order, P::position}, nullptr},
        {{"ResSelecttxt"}, {P::visible, P::left, P::top, P::width, P::height, P::parent_color, P::color, P::caption},
         nullptr},
    };
    return rows;
}

// The left position is not listed, so the target keeps its own, while top, size, text and
// visibility come from the source.
const std::vector<mirror_row>& active_netlist_rows() {
    static const std::vector<mirror_row> rows = {
        {{"DataNet"}, {P::top, P::width, P::height, P::lines, P::visible}, nullptr}};
    return rows;
}

// A control has at most one rule here, and its follow-up is chosen for that control: CloseNet asks
// for a refresh, CloseSens for none.
const std::vector<forward_rule>& active_forward_rules() {
    static const std::vector<forward_rule> rules = [] {
        std::vector<forward_rule> r;
        // These clicks are passed on with no follow-up.
        for (const char* button : {"print", "Copy", "PrintNet", "CopyNet", "SaveNet", "Monte", "Tavikdirect",
                                   "SenseUpdate", "PrintSens", "CopySens", "SaveSens", "CloseSens"})
            r.push_back({button, F::click, follow_up::none});
        // These clicks ask for a refresh afterwards.
        for (const char* button :
             {"Annotate", "NetList", "Sensitive", "OKannote", "ClearAnnote", "CancelAnnotate", "CloseNet"})
            r.push_back({button, F::click, follow_up::refresh});
        r.push_back({"ResDef1", F::click, follow_up::both});
        // The chosen index is passed on instead of a click, so both lists must hold the same items
        // in the same order; the active_control_rows table copies items for these four.
        for (const char* list : {"ExportFil", "PartsSel", "CapCompute", "CapSelect"})
            r.push_back({list, F::copy_item_index, follow_up::both});
        // The checked state is copied instead of a click being replayed, so both boxes end up
        // equal whatever state the other one had.
        r.push_back({"SensedB", F::copy_checked, follow_up::update});
        r.push_back({"SenseDeg", F::copy_checked, follow_up::update});
        r.push_back({"SenseSelect", F::copy_item_index, follow_up::update});
        r.push_back({"Zoom", F::copy_checked, follow_up::none, 1, 2});
        r.push_back({"Dispq", F::copy_checked, follow_up::none, 1, 1});
        r.push_back({"Dispr", F::copy_checked, follow_up::none, 1, 1});
        r.push_back({"SigDig", F::copy_text, follow_up::none, 1, 1});
        // The text is passed on with no follow-up; SenseUpdate and OKannote have click rules of
        // their own.
        for (const char* edit : {"Annote1", "Annote2", "SenseFreq"}) r.push_back({edit, F::copy_text, follow_up::none});
        return r;
    }();
    return rules;
}

// A separate list, not derived from the rules: DataNet and ScrollBar are here without a rule,
// while Zoom has a rule but is not here. A new control has to be entered in each table it belongs
// to.
const std::vector<const char*>& active_copy_key_controls() {
    static const std::vector<const char*> names = {
        "DataNet",     "PrintNet",   "CopyNet",  "SaveNet",   "CloseNet",  "ScrollBar",   "OKannote",
        "Annote1",     "Annote2",    "ClearAnnote", "CancelAnnotate", "ResDef1", "DataSense", "PrintSens",
        "CopySens",    "SaveSens",   "CloseSens", "SenseFreq", "SenseUpdate", "SensedB",  "SenseDeg",
        "print",       "Copy",       "Annotate", "NetList",   "Sensitive", "Monte"};
    return names;
}

}  // namespace calvera::vanter
