/*
 * Turns the state of controls into plain values and text, with null and hidden controls handled
 * before anything is read. The overloads for groups, combos and lists share item_at and index_in,
 * and the two text output functions treat a null edit as empty text without looking at visibility.
 */
#include "platform/controls_reading.h"

#include "numeric/number_text.h"

#include <cctype>
#include <cstring>

namespace {

// An index of -1, meaning no selection, or one past the end gives an empty text instead of
// reaching into the list.
std::string item_at(const TStrings& items, int index) {
    return index >= 0 && index < items.Count() ? items.Strings(index) : std::string();
}

int index_in(const TStrings& items, std::string_view text) {
    for (int i = 0; i < items.Count(); ++i)
        if (items.Strings(i) == text) return i;
    return -1;
}

// Whether the format holds exactly one conversion, an "s" with only flags, digits and a
// precision before it, besides "%%".
bool single_string_conversion(const char* format) {
    int strings = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        // Steps past the percent sign to flags, width and precision. "%-10.3s" and "%% %s" pass,
        // while "%d" and "%*s" fail at the letter test. A format ending in a lone "%" also fails
        // there, before the loop could step over the terminator.
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        if (*p == '.') {
            ++p;
            while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        }
        if (*p != 's') return false;
        ++strings;
    }
    return strings == 1;
}

}  // namespace

std::string selected_text(const TRadioGroup* group) {
    return group && group->Visible() ? item_at(*group->Items(), group->ItemIndex()) : std::string();
}

std::string selected_text(const TComboBox* combo) {
    return combo && combo->Visible() ? item_at(*combo->Items(), combo->ItemIndex()) : std::string();
}

std::string selected_text(const TListBox* list) {
    return list && list->Visible() ? item_at(*list->Items(), list->ItemIndex()) : std::string();
}

int index_of_text(const TRadioGroup* group, std::string_view text) {
    return group ? index_in(*group->Items(), text) : -1;
}

int index_of_text(const TComboBox* combo, std::string_view text) {
    return combo ? index_in(*combo->Items(), text) : -1;
}

int index_of_text(const TListBox* list, std::string_view text) { return list ? index_in(*list->Items(), text) : -1; }

bool is_checked_and_visible(const TCheckBox* box) { return box && box->Checked() && box->Visible(); }

bool is_checked_and_visible(const TRadioButton* button) { return button && button->Checked() && button->Visible(); }

long double control_value(const TControl* control) {
    if (!control || !control->Visible()) return 0.0L;
    return parse_value(control->Text());
}

std::size_t copy_edit_text(char* buffer, std::size_t size, const TCustomEdit* edit) {
    if (!buffer || size == 0) return 0;
    const std::string text = edit ? edit->Text() : std::string();
    // One byte is kept for the terminator: with size 4, "abc" fits whole and "abcd" is cut to 3
    // bytes. In a buffer of 3, "aé" (3 bytes) is first cut to 2, then to 1, as the cut fell inside
    // the second character.
    std::size_t n = text.size() < size ? text.size() : size - 1;
    // Never end inside a UTF-8 sequence: drop the continuation bytes of a cut character.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

int fprintf(std::FILE* file, const char* format, const TCustomEdit* edit) {
    if (!file || !format || !single_string_conversion(format)) return -1;
    const std::string text = edit ? edit->Text() : std::string();
    // The format is checked above: it consumes exactly the one string given here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return std::fprintf(file, format, text.c_str());
#pragma GCC diagnostic pop
}
