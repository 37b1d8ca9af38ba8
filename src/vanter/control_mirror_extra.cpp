/*
 * Copies a further set of properties between two same-named controls and packs a list of them into
 * a callable that fits a mirror row's after-rule. Since the mirror runs that rule after the row's
 * own properties, the extras land on top of them, and a chained rule comes last.
 */
#include "vanter/control_mirror_extra.h"

#include <algorithm>
#include <utility>

#include "platform/controls_std.h"

namespace calvera::vanter {

namespace {

// Casts both sides to the same kind. Either half may be null, so callers test the two before use.
template <class T>
std::pair<const T*, T*> both(const TControl& from, TControl& to) {
    return {dynamic_cast<const T*>(&from), dynamic_cast<T*>(&to)};
}

}  // namespace

void copy_extra(const TControl& from, TControl& to, extra_prop p) {
    switch (p) {
        case extra_prop::item_list: {
            if (auto [a, b] = both<TComboBox>(from, to); a && b) b->Items()->Assign(*a->Items());
            if (auto [a, b] = both<TListBox>(from, to); a && b) b->Items()->Assign(*a->Items());
            break;
        }
        case extra_prop::item_index: {
            if (auto [a, b] = both<TComboBox>(from, to); a && b) {
                b->SetItemIndex(a->ItemIndex());
                // No item chosen: the box shows the text it stands under ("Export", "Caps Select").
                if (a->ItemIndex() < 0) b->SetText(a->Text());
            }
            if (auto [a, b] = both<TListBox>(from, to); a && b) b->SetItemIndex(a->ItemIndex());
            if (auto [a, b] = both<TRadioGroup>(from, to); a && b) b->SetItemIndex(a->ItemIndex());
            break;
        }
        case extra_prop::text: {
            if (auto [a, b] = both<TCustomEdit>(from, to); a && b) b->SetText(a->Text());
            break;
        }
        case extra_prop::position: {
            // Example: a source at -8 in -20..50 and a target of 0..100 give position -8 in
            // -20..100. Inside the target's range the position moves alone and the range stays.
            if (auto [a, b] = both<TScrollBar>(from, to); a && b) {
                // A bar of a narrower range than its twin's takes the twin's range as well, so
                // the position is not cut.
                if (a->Position() < b->Min() || a->Position() > b->Max())
                    b->SetParams(a->Position(), std::min(a->Min(), b->Min()), std::max(a->Max(), b->Max()));
                else
                    b->SetPosition(a->Position());
            }
            break;
        }
        case extra_prop::font_size: to.Font()->SetSize(from.Font()->Size()); break;
        case extra_prop::transparent: {
            if (auto [a, b] = both<TLabel>(from, to); a && b) b->SetTransparent(a->Transparent());
            break;
        }
        case extra_prop::radio_checked: {
            if (auto [a, b] = both<TRadioButton>(from, to); a && b) b->SetChecked(a->Checked());
            break;
        }
        case extra_prop::enabled: to.SetEnabled(from.Enabled()); break;
        case extra_prop::parent_background: {
            if (auto [a, b] = both<TPanel>(from, to); a && b) b->SetParentBackground(a->ParentBackground());
            break;
        }
    }
}

// The returned rule owns its property list and the chained rule, so it can be stored in a
// long-lived row table. List item_list before item_index, because the index counts into the list.
// An empty property list is fine: the rule then just runs the chained one.
mirror_rule with_extras(std::vector<extra_prop> props, mirror_rule then) {
    return [props = std::move(props), then = std::move(then)](const TControl& from, TControl& to) {
        for (extra_prop p : props) copy_extra(from, to, p);
        // Placed after the loop so that a forced value, such as a colour or visibility, is not
        // overwritten by a copy.
        if (then) then(from, to);
    };
}

}  // namespace calvera::vanter
