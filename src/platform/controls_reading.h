// Reading controls the way the program's rules ask: a hidden control reads as nothing (an empty
// text, an unchecked box, the value 0), so that hiding an option that does not apply to the
// current design switches it off everywhere. Hidden means the control's own Visible flag; a
// control inside a hidden container still reads normally (the main window is hidden while it is
// created, and the windows the panel drives stay hidden). A null control reads as hidden.
#pragma once

#include "platform/controls_std.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The text of the selected item when the control is visible and its item index lies in
// 0..Count-1; otherwise "".
std::string selected_text(const TRadioGroup* group);
std::string selected_text(const TComboBox* combo);
std::string selected_text(const TListBox* list);

// The index of the first item whose text equals the text exactly (case counts); -1 when none
// does. Visibility does not matter here.
int index_of_text(const TRadioGroup* group, std::string_view text);
int index_of_text(const TComboBox* combo, std::string_view text);
int index_of_text(const TListBox* list, std::string_view text);

// Checked and visible.
bool is_checked_and_visible(const TCheckBox* box);
bool is_checked_and_visible(const TRadioButton* button);

// 0 when the control is not visible, else the number its text reads as (parse_value: engineering
// suffixes, sign letters and unit words).
long double control_value(const TControl* control);

// Copies the edit's text into the buffer of `size` bytes with its terminator, cut (at a
// character boundary) to what fits; returns the number of bytes copied. A null edit gives "".
std::size_t copy_edit_text(char* buffer, std::size_t size, const TCustomEdit* edit);
template <std::size_t N>
std::size_t copy_edit_text(char (&buffer)[N], const TCustomEdit* edit) {
    return copy_edit_text(buffer, N, edit);
}

// Writes the format to the file with the edit's text as its one string argument. The format must
// hold exactly one conversion, a "%s" (flags, width and precision allowed, no "*"), besides any
// "%%"; any other format writes nothing and gives -1. Returns what fprintf returns.
int fprintf(std::FILE* file, const char* format, const TCustomEdit* edit);
