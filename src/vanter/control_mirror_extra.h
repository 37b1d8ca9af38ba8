#pragma once
// Properties a view frame's mirror copies beside those of control_mirror.h: item lists and
// selections, edit texts, scroll positions, font sizes, label transparency and whether a box
// shows its parent's background. A row lists them after its own properties through
// `with_extras`, which gives the row's after-rule.
#include <functional>
#include <vector>

#include "platform/controls.h"

namespace calvera::vanter {

enum class extra_prop {
    item_list,
    item_index,
    text,
    position,
    font_size,
    transparent,
    parent_background,
    radio_checked,  // a radio button's check (its partners are cleared)
    enabled,
};

// One property of `from` onto `to`; a property the pair does not have is left alone. Texts,
// selections and positions are set through the ordinary properties, so the target's own
// change or click handler runs when the value changes. A combo box without a chosen item takes
// the other's text as well.
void copy_extra(const TControl& from, TControl& to, extra_prop p);

using mirror_rule = std::function<void(const TControl& from, TControl& to)>;

// An after-rule: the properties in order, then `then` (may be empty).
mirror_rule with_extras(std::vector<extra_prop> props, mirror_rule then = nullptr);

}  // namespace calvera::vanter
