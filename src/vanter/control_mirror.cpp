#include "vanter/control_mirror.h"

namespace calvera::vanter {

namespace {

TControl* named(const TComponent& owner, const char* name) { return dynamic_cast<TControl*>(owner.FindComponent(name)); }

}  // namespace

void copy_prop(const TControl& from, TControl& to, control_prop p) {
    switch (p) {
        case control_prop::caption: to.SetCaption(from.Caption()); break;
        case control_prop::visible: to.SetVisible(from.Visible()); break;
        case control_prop::left: to.SetLeft(from.Left()); break;
        case control_prop::top: to.SetTop(from.Top()); break;
        case control_prop::width: to.SetWidth(from.Width()); break;
        case control_prop::height: to.SetHeight(from.Height()); break;
        case control_prop::checked: {
            const auto* a = dynamic_cast<const TCheckBox*>(&from);
            auto* b = dynamic_cast<TCheckBox*>(&to);
            if (a != nullptr && b != nullptr) b->SetChecked(a->Checked());
            const auto* c = dynamic_cast<const TRadioButton*>(&from);
            auto* d = dynamic_cast<TRadioButton*>(&to);
            if (c != nullptr && d != nullptr) d->SetChecked(c->Checked());
            break;
        }
        case control_prop::tab_order: {
            const auto* a = dynamic_cast<const TWinControl*>(&from);
            auto* b = dynamic_cast<TWinControl*>(&to);
            if (a != nullptr && b != nullptr) b->SetTabOrder(a->TabOrder());
            break;
        }
        case control_prop::parent_color: to.SetParentColor(from.ParentColor()); break;
        case control_prop::color: to.SetColor(from.Color()); break;
        case control_prop::lines: {
            const auto* a = dynamic_cast<const TMemo*>(&from);
            auto* b = dynamic_cast<TMemo*>(&to);
            if (a != nullptr && b != nullptr) b->Lines()->SetText(a->Lines()->Text());
            break;
        }
        case control_prop::item_index: {
            const auto* a = dynamic_cast<const TRadioGroup*>(&from);
            auto* b = dynamic_cast<TRadioGroup*>(&to);
            if (a != nullptr && b != nullptr) b->SetItemIndex(a->ItemIndex());
            const auto* c = dynamic_cast<const TComboBox*>(&from);
            auto* d = dynamic_cast<TComboBox*>(&to);
            if (c != nullptr && d != nullptr) d->SetItemIndex(c->ItemIndex());
            break;
        }
        case control_prop::items: {
            const auto* a = dynamic_cast<const TComboBox*>(&from);
            auto* b = dynamic_cast<TComboBox*>(&to);
            if (a != nullptr && b != nullptr) b->Items()->Assign(*a->Items());
            break;
        }
        case control_prop::text: to.SetText(from.Text()); break;
        case control_prop::position: {
            const auto* a = dynamic_cast<const TScrollBar*>(&from);
            auto* b = dynamic_cast<TScrollBar*>(&to);
            if (a != nullptr && b != nullptr) b->SetPosition(a->Position());
            break;
        }
        case control_prop::transparent: {
            const auto* a = dynamic_cast<const TLabel*>(&from);
            auto* b = dynamic_cast<TLabel*>(&to);
            if (a != nullptr && b != nullptr) b->SetTransparent(a->Transparent());
            break;
        }
        case control_prop::font_size: to.Font()->SetSize(from.Font()->Size()); break;
    }
}

void mirror_controls(const TComponent& from, TComponent& to, const std::vector<mirror_row>& rows) {
    for (const mirror_row& row : rows)
        for (const char* name : row.names) {
            const TControl* a = named(from, name);
            TControl* b = named(to, name);
            if (a == nullptr || b == nullptr) continue;
            for (control_prop p : row.props) copy_prop(*a, *b, p);
            if (row.after) row.after(*a, *b);
        }
}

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
        case forward_rule::click: theirs->Click(); break;
        case forward_rule::copy_text: theirs->SetText(mine->Text()); break;
    }
    if (rule.paints > 0) {
        // The window may go while it paints: it is looked up again before each run.
        for (int i = 0; i < rule.paints; ++i) {
            auto* form = dynamic_cast<TForm*>(hooks.window ? hooks.window() : nullptr);
            if (form == nullptr || !form->OnPaint) break;
            form->OnPaint(form);
        }
    }
    if ((rule.then == follow_up::refresh || rule.then == follow_up::both) && hooks.refresh)
        for (int i = 0; i < rule.refreshes; ++i) hooks.refresh();
    if ((rule.then == follow_up::update || rule.then == follow_up::both) && hooks.update) hooks.update();
}

void bind_forwarding(TComponent& frame, const std::vector<forward_rule>& rules, const forward_hooks& hooks) {
    for (const forward_rule& rule : rules) {
        TControl* c = named(frame, rule.control);
        if (c == nullptr) continue;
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
