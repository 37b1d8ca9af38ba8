/*
 * Walks a tree of controls and collects one line of text for each layout problem it can measure.
 * audit_layout makes one auditor for the call and hands it the root; container then reduces a
 * parent's children to those shown, compares them in pairs, checks the place and text of each, and
 * calls itself for windowed children. The auditor carries the root, the exceptions and the growing
 * findings through the walk. A child with a higher index counts as being in front.
 */
#include "platform/controls_layout_audit.h"

#include "platform/controls_grids.h"
#include "platform/controls_std.h"
#include "platform/forms.h"

#include <algorithm>

namespace {

bool intersect(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Builds the path from the control upwards, putting each parent in front, and stops before the
// root, so findings read relative to the audited container. An empty name gets a placeholder,
// which keeps the depth of the path visible.
std::string path_of(const TControl& c, const TWinControl& root) {
    std::string path = c.Name().empty() ? (dynamic_cast<const TLabel*>(&c) ? "(a label)" : "(a control)") : c.Name();
    for (const TWinControl* p = c.Parent(); p && p != &root; p = p->Parent()) {
        path = (p->Name().empty() ? std::string("(unnamed)") : p->Name()) + "/" + path;
    }
    return path;
}

// Tries both orders, as the caller passes the control behind first and the exception may name the
// two either way. Only the second name can be the "*" wildcard; a first name is compared
// literally.
bool excepted(const TControl& a, const TControl& b, std::span<const LayoutException> exceptions) {
    return std::any_of(exceptions.begin(), exceptions.end(), [&](const LayoutException& e) {
        const auto is = [](const TControl& c, const char* name) {
            return std::string(name) == "*" || c.Name() == name;
        };
        return (a.Name() == e.first && is(b, e.second)) || (b.Name() == e.first && is(a, e.second));
    });
}

// Shared edges count as inside, so two equal rectangles contain each other.
bool contains(const TRect& outer, const TRect& inner) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// The windowed sibling in front of child i of the parent that holds it wholly (as a page of a
// stack the program raises with BringToFront covers the pages behind): the child cannot be
// seen. Null when there is none.
const TControl* covered(const TWinControl& parent, int i) {
    const TRect r = parent.Controls(i)->BoundsRect();
    // Only later children can be in front of child i. A label in front is passed over, as only a
    // windowed control counts as hiding what lies behind it.
    for (int j = i + 1; j < parent.ControlCount(); ++j) {
        const TControl* front = parent.Controls(j);
        if (front->Visible() && dynamic_cast<const TWinControl*>(front) && contains(front->BoundsRect(), r))
            return front;
    }
    return nullptr;
}

// A control a user acts on (clicks, types into, scrolls), as against a box or a caption: one
// that a sibling in front covers wholly is a control the user cannot reach.
bool acting(const TControl& c) {
    if (!c.Enabled()) return false;
    if (dynamic_cast<const TRadioGroup*>(&c)) return true;
    return dynamic_cast<const TButton*>(&c) || dynamic_cast<const TSpeedButton*>(&c) ||
           dynamic_cast<const TCheckBox*>(&c) || dynamic_cast<const TRadioButton*>(&c) ||
           dynamic_cast<const TCustomEdit*>(&c) || dynamic_cast<const TComboBox*>(&c) ||
           dynamic_cast<const TListBox*>(&c) || dynamic_cast<const TScrollBar*>(&c) ||
           dynamic_cast<const TStringGrid*>(&c) || dynamic_cast<const TValueListEditor*>(&c);
}

// The control behind holds the one in front wholly: a backdrop (a panel behind a page). A box
// whose own visible controls the one in front would cover is no backdrop: they could not be seen.
bool backdrop(const TControl& behind, const TControl& front) {
    if (!contains(behind.BoundsRect(), front.BoundsRect())) return false;
    const auto* box = dynamic_cast<const TWinControl*>(&behind);
    if (!box) return true;
    const TRect f = front.BoundsRect();
    for (int i = 0; i < box->ControlCount(); ++i) {
        const TControl* c = box->Controls(i);
        if (!c->Visible()) continue;
        // A child's position is relative to its box, while f is in the coordinates of the box's
        // parent, so the box's origin is added: a child at 10 in a box at 100 starts at 110.
        const TRect r{behind.Left() + c->Left(), behind.Top() + c->Top(), behind.Left() + c->Left() + c->Width(),
                      behind.Top() + c->Top() + c->Height()};
        if (intersect(r, f)) return false;
    }
    return true;
}

int text_width(const TControl& c, const std::string& caption) {
    return measure_text(*c.Font(), strip_accelerators(caption)).cx;
}

class auditor {
public:
    auditor(const TWinControl& root, std::span<const LayoutException> exceptions, covered_controls covered)
        : root_(root), exceptions_(exceptions), covered_(covered) {}

    // Covered children are sorted out first, so they take no part in the overlap, place and text
    // checks and their own children are not visited. The root's own visibility and bounds are not
    // looked at.
    void container(const TWinControl& parent) {
        std::vector<const TControl*> shown;
        for (int i = 0; i < parent.ControlCount(); ++i) {
            const TControl* c = parent.Controls(i);
            if (!c->Visible()) continue;
            if (const TControl* front = covered(parent, i)) {
                if (covered_ == covered_controls::reported && acting(*c) && !excepted(*c, *front, exceptions_))
                    report(path(*c) + " is wholly under " + path(*front));
            } else {
                shown.push_back(c);
            }
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const TControl& a = *shown[i];
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const TControl& b = *shown[j];  // in front of a
                if (intersect(a.BoundsRect(), b.BoundsRect()) && !backdrop(a, b) && !excepted(a, b, exceptions_)) {
                    report(path(a) + " overlaps " + path(b));
                }
            }
            inside(parent, a);
            text(a);
            if (const auto* w = dynamic_cast<const TWinControl*>(&a)) container(*w);
        }
    }

    std::vector<std::string> findings;

private:
    std::string path(const TControl& c) const { return path_of(c, root_); }
    bool may_reach_out(const TControl& c) const {
        return std::any_of(exceptions_.begin(), exceptions_.end(), [&](const LayoutException& e) {
            return c.Name() == e.first && std::string(e.second) == outside_parent;
        });
    }
    void report(std::string s) { findings.push_back(std::move(s)); }

    // Bounds are relative to the parent, so the limits are 0 and the client size: in a client area
    // 200 wide, a right edge at 200 passes and one at 201 is reported.
    void inside(const TWinControl& parent, const TControl& c) {
        const TRect r = c.BoundsRect();
        if (r.Left < 0 || r.Top < 0 || r.Right > parent.ClientWidth() || r.Bottom > parent.ClientHeight()) {
            if (!may_reach_out(c)) {
                report(path(c) + " reaches out of its parent (" + std::to_string(r.Left) + "," + std::to_string(r.Top) +
                       "," + std::to_string(r.Right) + "," + std::to_string(r.Bottom) + " in " +
                       std::to_string(parent.ClientWidth()) + "x" + std::to_string(parent.ClientHeight()) + ")");
            }
        }
    }

    void fits(const TControl& c, const std::string& what, int needed, int room) {
        if (needed > room) {
            report(path(c) + " " + what + " needs " + std::to_string(needed) + " pixels and has " +
                   std::to_string(room));
        }
    }

    // Picks the measure by the kind of control; kinds not named here, such as edits, have no text
    // check.
    void text(const TControl& c) {
        const std::string caption = c.Caption();
        if (dynamic_cast<const TCheckBox*>(&c) || dynamic_cast<const TRadioButton*>(&c)) {
            if (!caption.empty())
                fits(c, "caption \"" + caption + "\"", check_caption_left(*c.Font()) + text_width(c, caption),
                     c.Width());
        } else if (const auto* label = dynamic_cast<const TLabel*>(&c)) {
            if (!caption.empty()) {
                // DisplayText has already treated the accelerator markers by the label's own
                // setting, so text_width, which strips them regardless, is not used.
                fits(c, "caption \"" + caption + "\"", measure_text(*c.Font(), label->DisplayText()).cx, c.Width());
            }
        } else if (dynamic_cast<const TButton*>(&c)) {
            // Four pixels of the width are kept from the text: a button 75 wide takes a caption of
            // 71 but not one of 72.
            if (!caption.empty()) fits(c, "caption \"" + caption + "\"", text_width(c, caption) + 4, c.Width());
        } else if (const auto* g = dynamic_cast<const TGroupBox*>(&c)) {
            if (!caption.empty()) {
                fits(c, "caption \"" + caption + "\"", group_caption_left + text_width(c, caption), c.Width() - 2);
            }
            // This stands outside the caption test, so a group without a caption still has its
            // items checked.
            if (const auto* r = dynamic_cast<const TRadioGroup*>(g)) items(*r);
        }
    }

    void items(const TRadioGroup& g) {
        const int left = check_caption_left(*g.Font());
        for (int i = 0; i < g.Items()->Count(); ++i) {
            const TRect cell = g.ItemRect(i);
            const std::string item = g.Items()->Strings(i);
            fits(g, "item \"" + item + "\"", left + text_width(g, item), cell.Width());
            if (cell.Height() < check_indicator_size) {
                report(path(g) + " item \"" + item + "\" is " + std::to_string(cell.Height()) +
                       " pixels high, less than its indicator");
            }
        }
    }

    const TWinControl& root_;
    std::span<const LayoutException> exceptions_;
    covered_controls covered_;
};

}  // namespace

// Findings keep the order of the walk: for each parent first its covered children, then child by
// child, with the subtree of each before the next sibling.
std::vector<std::string> audit_layout(const TWinControl& root, std::span<const LayoutException> exceptions,
                                      covered_controls covered) {
    auditor a(root, exceptions, covered);
    a.container(root);
    return a.findings;
}
