// Reading controls by the program's rules: a hidden control reads as nothing, by its own flag
// (a hidden parent or form does not hide it); item lookup by exact text; the edit's text copied
// into a bounded buffer and written through a checked format.
#include "platform/controls.h"
#include "platform/controls_reading.h"

#include "numeric/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace {

// Every kind of choice control, on a panel of a form, with the items "Lumped", "Distrib",
// "Active" and a value edit.
class ChoiceControls {
public:
    // The form owns the controls, but their parent is the panel, so a test can hide the control,
    // the panel or the form separately. The pointers must be set before all() is called, since it
    // copies them.
    ChoiceControls() {
        panel = new TPanel(form.get());
        panel->SetParent(form.get());
        group = new TRadioGroup(form.get());
        combo = new TComboBox(form.get());
        list = new TListBox(form.get());
        box = new TCheckBox(form.get());
        radio = new TRadioButton(form.get());
        edit = new TEdit(form.get());
        for (TControl* c : all()) c->SetParent(panel);
        for (TStrings* items : {group->Items(), combo->Items(), list->Items()})
            for (const char* s : {"Lumped", "Distrib", "Active"}) items->Add(s);
        edit->SetText("4.7 pF");
    }
    std::array<TControl*, 6> all() const { return {group, combo, list, box, radio, edit}; }

    // Keeps the controls alive; the raw pointers below are valid as long as this form is.
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TPanel* panel;
    TRadioGroup* group;
    TComboBox* combo;
    TListBox* list;
    TCheckBox* box;
    TRadioButton* radio;
    TEdit* edit;
};

// One combination of the three visibility flags and a choice. In each row of the table reads_set
// equals control_visible and selected together; the panel and form flags have no influence.
struct VisibilityCase {
    const char* name;
    bool control_visible;
    bool panel_visible;
    bool form_visible;
    bool selected;    // an item chosen, the boxes checked
    bool reads_set;   // the helpers see the choice
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures in place
// of the raw bytes of the struct.
void PrintTo(const VisibilityCase& c, std::ostream* os) { *os << c.name; }

class HiddenReadsAsNothing : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(HiddenReadsAsNothing, EveryKind) {
    const VisibilityCase& c = GetParam();
    ChoiceControls k;
    // The choice is made while the controls are still visible, so hiding comes after it and the
    // hidden cases hold a choice that must not be read.
    if (c.selected) {
        k.group->SetItemIndex(1);
        k.combo->SetItemIndex(1);
        k.list->SetItemIndex(1);
        k.box->SetChecked(true);
        k.radio->SetChecked(true);
    }
    for (TControl* control : k.all()) control->SetVisible(c.control_visible);
    k.panel->SetVisible(c.panel_visible);
    k.form->SetVisible(c.form_visible);

    // Index 1 of the three items, or the empty text for a hidden control or no choice.
    const std::string expected = c.reads_set ? "Distrib" : "";
    EXPECT_EQ(selected_text(k.group), expected);
    EXPECT_EQ(selected_text(k.combo), expected);
    EXPECT_EQ(selected_text(k.list), expected);
    EXPECT_EQ(is_checked_and_visible(k.box), c.reads_set);
    EXPECT_EQ(is_checked_and_visible(k.radio), c.reads_set);
    // The value edit reads its text whenever it is visible itself, selected or not.
    if (c.control_visible) {
        EXPECT_EQ(control_value(k.edit), parse_value("4.7 pF"));
        // Dividing by the expected value turns the comparison into a relative one; an absolute
        // tolerance near 1e-12 would be hard to judge.
        const long double v = control_value(k.edit);
        EXPECT_NEAR(static_cast<double>(v / 4.7e-12L), 1.0, 64 * std::numeric_limits<long double>::epsilon());
    } else {
        EXPECT_EQ(control_value(k.edit), 0.0L);
    }
    // Item lookup ignores visibility.
    EXPECT_EQ(index_of_text(k.group, "Active"), 2);
    EXPECT_EQ(index_of_text(k.combo, "Active"), 2);
    EXPECT_EQ(index_of_text(k.list, "Active"), 2);
}

// The rows with a hidden panel or form and a visible control expect the choice to be read: the
// control's own flag decides, not whether it can be seen on screen.
const VisibilityCase visibility_cases[] = {
    {"VisibleAndChosen", true, true, true, true, true},
    {"VisibleNothingChosen", true, true, true, false, false},
    {"HiddenAndChosen", false, true, true, true, false},
    {"HiddenParentStillReads", true, false, true, true, true},
    {"HiddenFormStillReads", true, true, false, true, true},
    {"HiddenParentAndForm", true, false, false, true, true},
    {"HiddenUnderHiddenParent", false, false, true, true, false},
    {"HiddenNothingChosen", false, false, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, HiddenReadsAsNothing, ::testing::ValuesIn(visibility_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SelectedText, IndexOutsideTheItemsReadsAsNothing) {
    ChoiceControls k;
    k.combo->SetItemIndex(2);
    k.combo->Items()->Delete(2);  // the index now points past the last item or is cleared
    // Either outcome of the deletion is accepted, a cleared index or a move to the item before;
    // the text must agree with whichever index the combo reports.
    EXPECT_EQ(selected_text(k.combo), k.combo->ItemIndex() == 1 ? "Distrib" : "");
    // Index 7 lies beyond the three items; whether the list keeps or clears it, the read must stay
    // within the items.
    k.list->SetItemIndex(7);
    EXPECT_EQ(selected_text(k.list), "");
    k.group->SetItemIndex(-1);
    EXPECT_EQ(selected_text(k.group), "");
}

TEST(SelectedText, ComboReadsTheItemNotTheTypedText) {
    ChoiceControls k;
    k.combo->SetItemIndex(0);
    EXPECT_EQ(selected_text(k.combo), "Lumped");
    // Text that matches no item clears the index, and the read goes by the index, so the typed
    // text does not come back.
    k.combo->SetText("Something typed");
    EXPECT_EQ(k.combo->ItemIndex(), -1);
    EXPECT_EQ(selected_text(k.combo), "");
}

TEST(NullControls, ReadAsHidden) {
    // The casts choose the overload, as a bare nullptr would fit several. Null gives the results
    // of a hidden control, and the index lookup gives -1.
    EXPECT_EQ(selected_text(static_cast<const TRadioGroup*>(nullptr)), "");
    EXPECT_EQ(selected_text(static_cast<const TComboBox*>(nullptr)), "");
    EXPECT_EQ(selected_text(static_cast<const TListBox*>(nullptr)), "");
    EXPECT_EQ(index_of_text(static_cast<const TRadioGroup*>(nullptr), "x"), -1);
    EXPECT_FALSE(is_checked_and_visible(static_cast<const TCheckBox*>(nullptr)));
    EXPECT_FALSE(is_checked_and_visible(static_cast<const TRadioButton*>(nullptr)));
    EXPECT_EQ(control_value(nullptr), 0.0L);
}

struct IndexCase {
    const char* name;
    const char* text;
    int expected;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class IndexOfText : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexOfText, ExactTextOfTheFirstItem) {
    ChoiceControls k;
    // The group now holds Lumped, Distrib, Active, Lumped and an empty item at index 4; "Lumped"
    // must still give 0, not 3.
    k.group->Items()->Add("Lumped");  // a repeated text finds the first one
    k.group->Items()->Add("");
    // Hiding the controls shows that the lookup, unlike the reading of a choice, ignores
    // visibility.
    for (TControl* c : k.all()) c->SetVisible(false);
    const IndexCase& c = GetParam();
    EXPECT_EQ(index_of_text(k.group, c.text), c.expected);
    // The same texts in the other kinds (without the extra items).
    const int in_three = c.expected <= 2 ? c.expected : -1;
    // These two lack the added items, so the empty text, found at 4 in the group, gives -1 here.
    EXPECT_EQ(index_of_text(k.combo, c.text), in_three);
    EXPECT_EQ(index_of_text(k.list, c.text), in_three);
}

// A match needs the same case, the whole text and no extra blank.
const IndexCase index_cases[] = {
    {"First", "Lumped", 0},
    {"Last", "Active", 2},
    {"CaseCounts", "lumped", -1},
    {"NoPrefixMatch", "Lump", -1},
    {"NoTrailingBlank", "Active ", -1},
    {"EmptyText", "", 4},
};

INSTANTIATE_TEST_SUITE_P(Cases, IndexOfText, ::testing::ValuesIn(index_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ValueCase {
    const char* name;
    const char* text;
    long double expected;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ControlValue : public ::testing::TestWithParam<ValueCase> {};

// The value of a visible edit is its text read as a number: checked against the exact decimal
// value of each text.
TEST_P(ControlValue, VisibleEditReadsItsText) {
    ChoiceControls k;
    k.edit->SetText(GetParam().text);
    const long double v = control_value(k.edit);
    const long double x = GetParam().expected;
    // The tolerance grows with the expected value. For an expected 0 it is 0 too, so the
    // unreadable and empty texts must give exactly 0.
    const long double tol = 64 * std::numeric_limits<long double>::epsilon() * std::fabs(x);
    EXPECT_NEAR(static_cast<double>(v - x), 0.0, static_cast<double>(tol)) << GetParam().text;
    k.edit->Hide();
    EXPECT_EQ(control_value(k.edit), 0.0L);
}

// A unit after the scale letter does not change the value: "10 kOhm" is 10000. Unreadable and
// empty texts read as 0, the same as a hidden edit, so the value alone does not tell these apart.
const ValueCase value_cases[] = {
    {"PlainNumber", "50", 50.0L},
    {"Kilo", "10 kOhm", 10000.0L},
    {"Micro", "2.2u", 2.2e-6L},
    {"Giga", "1.5GHz", 1.5e9L},
    {"NegativeLetter", "r2k", -2000.0L},
    {"Unreadable", "abc", 0.0L},
    {"Empty", "", 0.0L},
};

INSTANTIATE_TEST_SUITE_P(Cases, ControlValue, ::testing::ValuesIn(value_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControlValue, MemoReadsItsWholeText) {
    ChoiceControls k;
    auto* memo = new TMemo(k.form.get());
    memo->SetParent(k.panel);
    memo->Lines()->Add("3.3n");
    EXPECT_EQ(control_value(memo), parse_value("3.3n"));
}

// ---- copying an edit's text ----------------------------------------------------------------------

struct CopyCase {
    const char* name;
    const char* text;
    std::size_t size;
    const char* expected;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopyEditText : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyEditText, CopiesWhatFitsWithItsTerminator) {
    ChoiceControls k;
    k.edit->SetText(GetParam().text);
    char buffer[16];
    // The fill marks untouched bytes, so a write past the given size is caught by the loop at the
    // end.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const std::size_t n = copy_edit_text(buffer, GetParam().size, k.edit);
    EXPECT_EQ(std::string(buffer), GetParam().expected);
    // The returned length leaves out the terminator.
    EXPECT_EQ(n, std::string(GetParam().expected).size());
    // Nothing is written past the given size.
    for (std::size_t i = GetParam().size; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << i;
}

// A cut keeps characters whole. "12345" and the two bytes of µ need 8 bytes with the terminator;
// with 7 the copy goes back to "12345" rather than leave half a character.
const CopyCase copy_cases[] = {
    {"Fits", "10 kOhm", 16, "10 kOhm"},
    {"ExactlyFits", "1234567", 8, "1234567"},
    {"Cut", "123456789", 8, "1234567"},
    {"OnlyTheTerminator", "abc", 1, ""},
    {"CutBeforeATwoByteCharacter", "12345\xC2\xB5Ohm", 7, "12345"},   // µ would need bytes 6 and 7
    {"TwoByteCharacterFits", "12345\xC2\xB5Ohm", 8, "12345\xC2\xB5"},
    {"CutInsideAThreeByteCharacter", "1234\xE2\x84\xA6", 7, "1234"},  // Ω
};

INSTANTIATE_TEST_SUITE_P(Cases, CopyEditText, ::testing::ValuesIn(copy_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CopyEditText, ArrayFormKnowsItsSizeAndNullEditGivesEmptyText) {
    ChoiceControls k;
    k.edit->SetText(std::string(40, 'x'));
    char small[10];
    // The array overload takes the size 10 from the type: 9 characters and the terminator.
    EXPECT_EQ(copy_edit_text(small, k.edit), 9u);
    EXPECT_EQ(std::string(small), std::string(9, 'x'));
    // A null edit still writes the terminator, so the earlier text does not remain in the buffer.
    // A null buffer, below, is left alone and gives 0.
    EXPECT_EQ(copy_edit_text(small, nullptr), 0u);
    EXPECT_EQ(std::string(small), "");
    EXPECT_EQ(copy_edit_text(nullptr, 4, k.edit), 0u);
}

// ---- writing an edit's text through a format -------------------------------------------------------

struct FormatCase {
    const char* name;
    const char* format;
    int result;             // -1: refused
    const char* expected;   // what the file holds
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FprintfEdit : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FprintfEdit, OneStringConversionOnly) {
    ChoiceControls k;
    k.edit->SetText("50 %d Ohm");  // the edit's text is never read as a format
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The edit pointer as third argument selects the overload for edits, not the standard variadic
    // function.
    const int r = fprintf(f, GetParam().format, k.edit);
    // A stream open for update must be repositioned between writing and reading.
    std::rewind(f);
    char buffer[128] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    // For a refused format the file must be empty: "%s %s" writes nothing although its first
    // conversion is valid, so the whole format is checked before output starts.
    EXPECT_EQ(std::string(buffer, n), GetParam().expected);
    if (GetParam().result < 0) {
        EXPECT_LT(r, 0);
    } else {
        // On success the result is the number of bytes written, as with the standard function.
        EXPECT_EQ(r, static_cast<int>(n));
    }
}

// Accepted formats hold exactly one %s, with flags, width or precision if wanted; %% does not
// count as a conversion. "[%-12s]" pads the 9 characters of the text with 3 blanks. "%*s" would
// take a further int argument and "%ls" a wide string, neither of which is passed.
const FormatCase format_cases[] = {
    {"Plain", "R1=%s\n", 0, "R1=50 %d Ohm\n"},
    {"WidthAndFlags", "[%-12s]", 0, "[50 %d Ohm   ]"},
    {"Precision", "[%.2s]", 0, "[50]"},
    {"PercentSigns", "100%% %s", 0, "100% 50 %d Ohm"},
    {"IntegerConversionRefused", "%d", -1, ""},
    {"TwoStringsRefused", "%s %s", -1, ""},
    {"NoConversionRefused", "100%%", -1, ""},
    {"StarWidthRefused", "%*s", -1, ""},
    {"LengthModifierRefused", "%ls", -1, ""},
    {"TrailingPercentRefused", "%s%", -1, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, FprintfEdit, ::testing::ValuesIn(format_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
