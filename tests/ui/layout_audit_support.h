// What the layout audits of the main window and of the other forms share.
#pragma once

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/controls_extra.h"
#include "platform/controls_layout_audit.h"
#include "platform/controls_std.h"
#include "platform/forms.h"

namespace layout_audit {

// A finding without its coordinates, which vary with the state.
inline std::string without_place(const std::string& finding) {
    const auto at = finding.rfind(" (");
    const bool place = at != std::string::npos && at + 2 < finding.size() &&
                       (std::isdigit(static_cast<unsigned char>(finding[at + 2])) || finding[at + 2] == '-');
    return place ? finding.substr(0, at) : finding;
}

// A user's click on the item of that text, when the group shows it.
inline bool click(TRadioGroup* group, const std::string& text) {
    const int index = group->Items()->IndexOf(text);
    if (index < 0 || !group->Showing() || !group->Enabled()) return false;
    group->ClickItem(index);
    Application()->ProcessMessages();
    return true;
}

// The findings of an audit over many states, one a line with the first state that showed it;
// empty when there were none.
inline std::string listed(const std::map<std::string, std::string>& found) {
    std::ostringstream out;
    for (const auto& [finding, state] : found) out << finding << "   [first in: " << state << "]\n";
    return out.str();
}

namespace detail {

inline bool holds(const TRect& outer, const TRect& inner) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// A box, panel or tab control, which holds other controls (a page of a stack may lie under
// another on purpose); every other control is one a user reads or acts on.
inline bool holder(const TControl& c) {
    return typeid(c) == typeid(TGroupBox) || dynamic_cast<const TPanel*>(&c) != nullptr ||
           dynamic_cast<const TTabControl*>(&c) != nullptr;
}

// The visible sibling in front of child i (later in the order, as the window stacks them)
// that holds it wholly, or null.
inline const TControl* cover_of(const TWinControl& parent, int i) {
    const TRect r = parent.Controls(i)->BoundsRect();
    for (int j = i + 1; j < parent.ControlCount(); ++j) {
        const TControl* front = parent.Controls(j);
        if (front->Visible() && holds(front->BoundsRect(), r)) return front;
    }
    return nullptr;
}

inline bool excepted(const TControl& a, const TControl& b, std::span<const LayoutException> exceptions) {
    for (const LayoutException& e : exceptions) {
        const std::string second = e.second;
        if ((a.Name() == e.first && (second == "*" || b.Name() == second)) ||
            (b.Name() == e.first && (second == "*" || a.Name() == second)))
            return true;
    }
    return false;
}

inline void find_covered(const TWinControl& parent, const std::string& path,
                         std::span<const LayoutException> exceptions, std::vector<std::string>& out) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        const TControl* c = parent.Controls(i);
        if (!c->Visible()) continue;
        const TControl* front = cover_of(parent, i);
        if (holder(*c)) {
            // A page wholly under another is a page of a stack: it and its controls are not seen.
            if (front) continue;
            if (const auto* box = dynamic_cast<const TWinControl*>(c))
                find_covered(*box, path + c->Name() + "/", exceptions, out);
        } else if (front && !excepted(*c, *front, exceptions)) {
            out.push_back(path + c->Name() + " is wholly covered by " + path + front->Name());
        }
    }
}

}  // namespace detail

// Every visible control a user reads or acts on that a visible sibling in front of it covers
// wholly: the overlap audit leaves such a control out (as it does a page of a stack), so it
// would go unseen. Overlaps made on purpose are excepted as in the overlap audit.
inline std::vector<std::string> wholly_covered(const TWinControl& root,
                                               std::span<const LayoutException> exceptions = {}) {
    std::vector<std::string> out;
    detail::find_covered(root, "", exceptions, out);
    return out;
}

}  // namespace layout_audit
