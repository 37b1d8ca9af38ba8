// A check that a form is readable at the geometry it is given: run over a form (or any
// container) after every change of state a user can make, it reports
//   - two visible sibling controls that overlap, unless the one behind holds the one in front
//     wholly and none of its own visible controls lies under it (a backdrop); a control wholly
//     under a windowed sibling in front of it (a page of
//     a stack raised with BringToFront) cannot be seen and is left out with its children,
//   - on request, a visible acting control (enabled: a button, box, edit, list, grid or scroll
//     bar, not a caption or a group of controls) wholly under a windowed sibling in front of it:
//     the user can neither see nor reach it,
//   - a visible control that reaches out of its parent's client area (it would be cut off),
//   - a caption or item text wider than the room its control gives it: check boxes and radio
//     buttons after their indicator, labels in their width, buttons inside their edge, group-box captions on the top
//     line, radio-group items in their cell, and radio-group rows lower than the indicator.
// Text is measured with measure_text, so with the Qt mirror installed the audit sees what
// the window draws. Overlaps that a form makes on purpose are listed as exceptions.
#pragma once

#include "platform/controls_base.h"

#include <span>
#include <string>
#include <vector>

// As the second name of an exception: the first control may reach out of its parent.
constexpr const char* outside_parent = "(outside its parent)";

struct LayoutException {
    // The names of two sibling controls that may overlap (in either order); "*" for the
    // second matches every sibling, outside_parent lets the first reach out of its parent.
    const char* first;
    const char* second;
    // Why the form places them so.
    const char* reason;
};

// Whether an acting control wholly under a sibling in front is a finding ("Ok is wholly under
// NetBox") or, as a page of a stack, left out silently.
enum class covered_controls { left_out, reported };

// One line per finding, naming the controls ("FilAttBox/F2 overlaps FilAttBox/StandardCut").
// The controls looked at are the visible ones whose parents up to the root are visible (the
// root itself may be hidden, as a form is while it is being set up). An exception naming the
// covered control and the one in front excuses a covered control too.
std::vector<std::string> audit_layout(const TWinControl& root, std::span<const LayoutException> exceptions = {},
                                      covered_controls covered = covered_controls::left_out);
