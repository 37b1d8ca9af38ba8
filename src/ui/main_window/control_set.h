#pragma once
// The specification and implementation controls that the main window and the settings dialog
// both hold: one table (control_set.inc) gives every control's name, kind, parent, caption,
// hint, items and initial value; build_control_set creates them on a form and lays them out.
// The forms bind their own handlers afterwards.
#include <span>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/controls_extra.h"
#include "platform/controls_grids.h"
#include "ui/vanter/vanter_panel.h"

namespace calvera::ui {

// One row of the table, as text.
struct control_spec {
    const char* kind;     // the class name, "TEdit"
    const char* name;     // the component name
    const char* parent;   // the parent's name; "" for the form
    const char* caption;  // caption; for edits and combo boxes the caption of their label
    const char* hint;
    const char* items;    // item texts separated by '|'
    const char* value;    // initial text, check state, item index or memo lines
    const char* options;  // see control_set.inc
};

// The face of the controls marked "narrow", for long items in a few columns.
constexpr const char* narrow_font_name = "Liberation Sans Narrow";

// Every row, in creation order.
std::span<const control_spec> control_specs();

// The item texts of a row, split at '|'.
std::vector<std::string> spec_items(const control_spec& spec);
// Whether a row has an option word ("hidden", "+", "ro" ...).
bool spec_has_option(const control_spec& spec, const std::string& word);
// The place and size the table gives the named control (@left,top,width,height); an empty
// rectangle for a control the layout places, or a name the table does not hold.
TRect spec_place(const std::string& name);
// The width the table gives the named control (@ or w=); 0 when it gives none.
int spec_width(const std::string& name);

// Typed pointers to the controls, one member a row, named after the control.
class ControlSet {
public:
#define CONTROL(kind, name, parent, caption, hint, items, value, options) kind* name = nullptr;
#include "ui/main_window/control_set.inc"
#undef CONTROL

    // The unnamed label that shows the caption of an edit or combo box, or nullptr.
    TLabel* caption_label(const TControl* control) const;

    // Lays the automatically placed controls of every box out again around the ones now hidden:
    // the visible ones flow in table order as when built, controls that share a place (at=)
    // take it together, and the unnamed caption labels show with their controls.
    void reflow();
    // Whether the last reflow left a control of the box outside it: no layout held them all.
    bool overfull(const TWinControl* box) const;
    // Lays a flowed control out on the row of the one before it in the following reflows (join),
    // or where the table puts it (a row of its own unless the table says "+").
    void join_row(const TControl* control, bool join);

    // One automatically placed control (or label) in table order.
    struct flowed {
        TWinControl* parent;
        TControl* control;
        bool same_row;
        const TControl* labelled = nullptr;   // set for an unnamed caption label: its control
        std::vector<TControl*> alternates;    // controls that share this one's place (at=)
        bool sized_by_caption = false;        // a check box as wide as its caption needs
        bool table_same_row = false;          // same_row as the table gives it
    };
    struct flow_origin {
        int left = 0, top = 0, bottom = 0;
        int gap = 3;               // between rows and between the controls of a row
        bool around = false;       // rows step down past the controls placed by position
        bool spill = false;        // rows that pass the bottom continue in the spill area
        int spill_left = 0, spill_right = 0;
        bool short_column = false;  // the column ends where the spill area starts
        // Other layouts to try, in order, when the controls do not all fit this one (a row would
        // open a column out of the box): the same flow with another column and spill edge.
        std::vector<flow_origin> crowded;
    };

private:
    friend void build_control_set(TCustomForm& form, ControlSet& set);
    std::vector<const TWinControl*> overfull_;
    std::vector<std::pair<const TControl*, TLabel*>> caption_labels_;
    std::vector<flowed> flowed_;
    std::vector<std::pair<const TWinControl*, flow_origin>> origins_;
};

// Creates every control of the table on the form (the form owns them), sets its properties and
// initial value without running any handler (none is bound yet), places it, and fills the
// set's pointers. Throws std::logic_error when the table names an unknown parent.
void build_control_set(TCustomForm& form, ControlSet& set);

}  // namespace calvera::ui
