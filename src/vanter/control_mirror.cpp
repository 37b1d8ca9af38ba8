/*
 * Moves state between two component trees that use the same control names. One direction is driven
 * by tables of rows that copy properties from one tree onto the other; the opposite direction
 * hooks a control's event and replays the user's action on the twin found by name. Both directions
 * look controls up by name at the time of use, so no control pointer is kept between runs.
 * Kind-specific properties go through a pair check that turns a mismatch into a no-op. When an
 * action is forwarded, the guard comes first, then the action, then the extra paint runs, then the
 * follow-up hooks.
 */
#include "vanter/control_mirror.h"

#include <algorithm>

#include "platform/controls_std.h"

namespace calvera::vanter {

namespace {

// Null covers both a name the owner does not have and a component that is not a control, so
// callers need one check for the two cases.
TControl* named(const TComponent& owner, const char* name) { return dynamic_cast<TControl*>(owner.FindComponent(name)); }

}  // namespace

namespace {

// Runs `copy` on the pair when both controls are of kind T; otherwise leaves `to` alone.
template <class T, class F>
void pair_of(const TControl& from, TControl& to, F copy) {
    const auto* a = dynamic_cast<const T*>(&from);
    auto* b = dynamic_cast<T*>(&to);
    if (a != nullptr && b != nullptr) copy(*a, *b);
}

}  // namespace

// Kind-specific cases try one pair after another; a pair whose two sides are not both of the tried
// kind falls through without effect. The cases without a pair check use members that every control
// has.
void copy_prop(const TControl& from, TControl& to, control_prop p) {
    switch (p) {
        case control_prop::caption: to.SetCaption(from.Caption()); break;
        case control_prop::visible: to.SetVisible(from.Visible()); break;
        case control_prop::left: to.SetLeft(from.Left()); break;
        case control_prop::top: to.SetTop(from.Top()); break;
        case control_prop::width: to.SetWidth(from.Width()); break;
        case control_prop::height: to.SetHeight(from.Height()); break;
        case control_prop::checked:
            pair_of<TCheckBox>(from, to, [](const TCheckBox& a, TCheckBox& b) { b.SetChecked(a.Checked()); });
            pair_of<TRadioButton>(from, to, [](const TRadioButton& a, TRadioButton& b) { b.SetChecked(a.Checked()); });
            break;
        case control_prop::enabled: to.SetEnabled(from.Enabled()); break;
        case control_prop::text:
            pair_of<TCustomEdit>(from, to, [](const TCustomEdit& a, TCustomEdit& b) { b.SetText(a.Text()); });
            break;
        case control_prop::position:
            // Position and range go over in one call, so the new position is not measured against
            // the target's old range.
            pair_of<TScrollBar>(from, to,
                                [](const TScrollBar& a, TScrollBar& b) { b.SetParams(a.Position(), a.Min(), a.Max()); });
            break;
        case control_prop::scroll_place:
            // Example: a source at 150 in 50..200 and a target of 0..100 give position 150 in
            // 0..200. The range is the union of both, so it never shrinks here; a source at 80
            // would move the position alone.
            pair_of<TScrollBar>(from, to, [](const TScrollBar& a, TScrollBar& b) {
                // A bar of a narrower range than its twin's takes the twin's range as well, so
                // the position is not cut.
                if (a.Position() < b.Min() || a.Position() > b.Max())
                    b.SetParams(a.Position(), std::min(a.Min(), b.Min()), std::max(a.Max(), b.Max()));
                else
                    b.SetPosition(a.Position());
            });
            break;
        // Just the size is taken; the target keeps the rest of its own font.
        case control_prop::font_size: to.Font()->SetSize(from.Font()->Size()); break;
        case control_prop::transparent:
            pair_of<TLabel>(from, to, [](const TLabel& a, TLabel& b) { b.SetTransparent(a.Transparent()); });
            break;
        case control_prop::parent_background:
            pair_of<TPanel>(from, to, [](const TPanel& a, TPanel& b) { b.SetParentBackground(a.ParentBackground()); });
            break;
        case control_prop::tab_order:
            pair_of<TWinControl>(from, to, [](const TWinControl& a, TWinControl& b) { b.SetTabOrder(a.TabOrder()); });
            break;
        case control_prop::parent_color: to.SetParentColor(from.ParentColor()); break;
        case control_prop::color: to.SetColor(from.Color()); break;
        case control_prop::lines:
            pair_of<TMemo>(from, to, [](const TMemo& a, TMemo& b) { b.Lines()->SetText(a.Lines()->Text()); });
            break;
        case control_prop::item_index:
            pair_of<TRadioGroup>(from, to, [](const TRadioGroup& a, TRadioGroup& b) { b.SetItemIndex(a.ItemIndex()); });
            pair_of<TComboBox>(from, to, [](const TComboBox& a, TComboBox& b) {
                b.SetItemIndex(a.ItemIndex());
                // No item chosen: the box shows the text it stands under ("Export", "Caps Select").
                if (a.ItemIndex() < 0) b.SetText(a.Text());
            });
            pair_of<TListBox>(from, to, [](const TListBox& a, TListBox& b) { b.SetItemIndex(a.ItemIndex()); });
            break;
        // An item index counts into this list, so a row that copies both has to name items before
        // item_index.
        case control_prop::items:
            pair_of<TComboBox>(from, to, [](const TComboBox& a, TComboBox& b) { b.Items()->Assign(*a.Items()); });
            pair_of<TListBox>(from, to, [](const TListBox& a, TListBox& b) { b.Items()->Assign(*a.Items()); });
            break;
    }
}

// A control named in several rows is copied once per row, and the later row wins where they set
// the same property.
void mirror_controls(const TComponent& from, TComponent& to, const std::vector<mirror_row>& rows) {
    for (const mirror_row& row : rows)
        for (const char* name : row.names) {
            const TControl* a = named(from, name);
            TControl* b = named(to, name);
            if (a == nullptr || b == nullptr) continue;
            for (control_prop p : row.props) copy_prop(*a, *b, p);
            // Runs last for the pair, so it can override what the properties have just set. A
            // skipped pair does not get here.
            if (row.after) row.after(*a, *b);
        }
}

// A set guard, a missing window or a missing frame control ends the run before anything happens,
// follow-up included. An empty hook counts as absent: without a blocked hook the action is never
// held back.
void forward_action(TComponent& frame, const forward_rule& rule, const forward_hooks& hooks) {
    if (hooks.blocked && hooks.blocked()) return;
    TComponent* window = hooks.window ? hooks.window() : nullptr;
    if (window == nullptr) return;
    TControl* mine = named(frame, rule.control);
    TControl* theirs = named(*window, rule.control);
    if (mine == nullptr) return;
    // A control the window lacks passes nothing on; the follow-up runs all the same.
    if (theirs != nullptr) switch (rule.action) {
        case forward_rule::copy_checked: copy_prop(*mine, *theirs, control_prop::checked); break;
        case forward_rule::copy_item_index: {
            auto* a = dynamic_cast<TRadioGroup*>(mine);
            auto* b = dynamic_cast<TRadioGroup*>(theirs);
            if (a != nullptr && b != nullptr) b->SetItemIndex(a->ItemIndex());
            auto* c = dynamic_cast<TComboBox*>(mine);
            auto* d = dynamic_cast<TComboBox*>(theirs);
            // Selecting a combo item from code runs no handler: the window's is run here.
            if (c != nullptr && d != nullptr) {
                d->SetItemIndex(c->ItemIndex());
                if (d->OnChange) d->OnChange(d);
            }
            break;
        }
        case forward_rule::copy_position: {
            auto* a = dynamic_cast<TScrollBar*>(mine);
            auto* b = dynamic_cast<TScrollBar*>(theirs);
            if (a != nullptr && b != nullptr) b->SetPosition(a->Position());
            break;
        }
        // Nothing is copied for a click; the window's own control does the work through its
        // handler.
        case forward_rule::click: theirs->Click(); break;
        case forward_rule::copy_text: copy_prop(*mine, *theirs, control_prop::text); break;
    }
    if (rule.paints > 0) {
        // The window may go while it paints: it is looked up again before each run.
        for (int i = 0; i < rule.paints; ++i) {
            // With paints at 2, a window that is gone after the first run ends the loop at the
            // second lookup. The follow-up below still runs.
            auto* form = dynamic_cast<TForm*>(hooks.window ? hooks.window() : nullptr);
            if (form == nullptr || !form->OnPaint) break;
            form->OnPaint(form);
        }
    }
    // One refresh, whatever the rule's refreshes count says, and it comes before the paint so that
    // the paint follows the refreshed view.
    if (rule.then == follow_up::refresh_paint && hooks.refresh) hooks.refresh();
    // The main repaint depends on the paint hook: without a paint hook, neither runs.
    if ((rule.then == follow_up::paint || rule.then == follow_up::refresh_paint) && hooks.paint) {
        hooks.paint();
        if (hooks.repaint) hooks.repaint();
    }
    if (rule.then == follow_up::paint_if_idle && hooks.paint && !(hooks.copying && hooks.copying())) hooks.paint();
    // For follow_up::both with refreshes at 2, this gives two refreshes and then the single update
    // below. A count of 0 leaves the update alone.
    if ((rule.then == follow_up::refresh || rule.then == follow_up::both) && hooks.refresh)
        for (int i = 0; i < rule.refreshes; ++i) hooks.refresh();
    if ((rule.then == follow_up::update || rule.then == follow_up::both) && hooks.update) hooks.update();
}

// Assigning an event replaces the handler it held, so of two rules for the same control and event
// the later one stays in force.
void bind_forwarding(TComponent& frame, const std::vector<forward_rule>& rules, const forward_hooks& hooks) {
    for (const forward_rule& rule : rules) {
        TControl* c = named(frame, rule.control);
        if (c == nullptr) continue;
        // The rule and hooks are copied into the handler, so the caller's vector may go
        // afterwards. The frame is held by reference and the rule's control name by pointer, so
        // both must live as long as the handler can fire.
        auto run = [&frame, rule, hooks](TObject*) { forward_action(frame, rule, hooks); };
        if (auto* bar = dynamic_cast<TScrollBar*>(c))
            bar->OnChange = run;
        else if (auto* combo = dynamic_cast<TComboBox*>(c))
            combo->OnChange = run;
        else if (auto* edit = dynamic_cast<TCustomEdit*>(c))
            edit->OnChange = run;
        else
            c->OnClick = run;
    }
}

}  // namespace calvera::vanter
