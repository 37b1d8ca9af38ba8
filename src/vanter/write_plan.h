#pragma once
// A write plan: the ordered list of control writes by which the panel brings a window's
// controls into line with its own choices. The panel computes nothing itself: every value
// reaches the design through the target control's own handler, so the order of the writes is
// part of the behaviour.
#include <string>
#include <vector>

namespace calvera::vanter {

enum class write_kind {
    text,          // an edit's text (its change handler runs when the text changes)
    check,         // a check box's state (`value` 1 or 0; its click handler runs on a change)
    item,          // a radio group's item index `value` (its click handler runs on a change)
    item_text,     // the radio-group item whose text is `text`; `value` when none has it
                   // (-1: leave the group as it is)
    item_click,    // the radio-group item whose text is `text`, then its click handler even when the
                   // item was already selected: the design values may not follow the group
    combo_text,    // the combo item whose text is `text` (none: no selection), then the combo's
                   // change handler, which selecting from code does not run by itself
    panel_enable,  // the panel's own control `control` enabled (`value` 1) or disabled
};

struct control_write {
    std::string control;
    write_kind kind = write_kind::text;
    std::string text;
    int value = 0;
    bool operator==(const control_write&) const = default;
};

using write_plan = std::vector<control_write>;

inline control_write write_text(std::string control, std::string text) {
    return {std::move(control), write_kind::text, std::move(text), 0};
}
inline control_write write_check(std::string control, bool on) {
    return {std::move(control), write_kind::check, {}, on ? 1 : 0};
}
inline control_write write_item(std::string control, int index) {
    return {std::move(control), write_kind::item, {}, index};
}
inline control_write write_item_text(std::string control, std::string text, int fallback) {
    return {std::move(control), write_kind::item_text, std::move(text), fallback};
}
inline control_write write_combo_text(std::string control, std::string text) {
    return {std::move(control), write_kind::combo_text, std::move(text), 0};
}

}  // namespace calvera::vanter
