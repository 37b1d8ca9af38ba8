// Colour words, font sizes, string lists and accelerator marks, checked against the
// numbers the form library defines for them.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Red sits in the low byte, then green, then blue: RGB(255, 128, 128) is 255 + 128 * 256 + 128 *
// 65536 = 8421631. So clRed is plain 255 and clBlue is 0xFF0000.
TEST(Colors, ColourWordLayout) {
    // As 32 bits this is 0xFF00000F: the set top byte marks a system colour and makes the word
    // negative, and the low byte holds its index, 15.
    EXPECT_EQ(clBtnFace, -16777201);  // as stored in palette files
    EXPECT_EQ(RGB(255, 128, 128), 8421631);
    EXPECT_EQ(GetRValue(8421631), 255);
    EXPECT_EQ(GetGValue(8421631), 128);
    EXPECT_EQ(GetBValue(8421631), 128);
    EXPECT_EQ(clRed, 255);
    EXPECT_EQ(clBlue, 0xFF0000);
    EXPECT_EQ(clSilver, 0xC0C0C0);
}

TEST(Colors, SystemColoursResolveToTheFixedTheme) {
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(240, 240, 240));
    EXPECT_EQ(ColorToRGB(8421631), 8421631);
}

struct FontCase {
    int points;
    int height;
};

class FontSizes : public ::testing::TestWithParam<FontCase> {};

// Checks both directions. 10 points give 13.33, stored as -13; the way back gives 13 * 72 / 96 =
// 9.75, which must be rounded to 10, since cutting it would lose a point.
TEST_P(FontSizes, SizeAndHeightAtNinetySixDpi) {
    TFont f;
    f.SetSize(GetParam().points);
    EXPECT_EQ(f.Height(), GetParam().height);
    f.SetHeight(GetParam().height);
    EXPECT_EQ(f.Size(), GetParam().points);
}

// Height = -round(points * 96 / 72).
INSTANTIATE_TEST_SUITE_P(Points, FontSizes,
                         ::testing::Values(FontCase{6, -8}, FontCase{8, -11}, FontCase{9, -12}, FontCase{10, -13},
                                           FontCase{11, -15}, FontCase{12, -16}, FontCase{15, -20}),
                         [](const auto& info) { return "Pt" + std::to_string(info.param.points); });

// Inheritance follows SetParent, not the owner: the label sits in the panel and the panel in the
// form, so a change has to travel down two levels.
TEST(Fonts, ChildrenFollowTheirParentsFontUntilGivenTheirOwn) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* label = new TLabel(&form);
    label->SetParent(panel);
    form.Font()->SetName("Arial");
    EXPECT_EQ(label->Font()->Name(), "Arial");
    EXPECT_TRUE(label->ParentFont());
    // Changing one property of the label's font ends the inheritance for the whole font: the name
    // stays Arial even when the form turns to Tahoma.
    label->Font()->SetHeight(-20);
    EXPECT_FALSE(label->ParentFont());
    form.Font()->SetName("Tahoma");
    EXPECT_EQ(panel->Font()->Name(), "Tahoma");
    EXPECT_EQ(label->Font()->Name(), "Arial");
    // Turning inheritance on again takes over the parent's font at once, height included, so the
    // -20 set above is lost.
    label->SetParentFont(true);
    EXPECT_EQ(label->Font()->Name(), "Tahoma");
    EXPECT_EQ(label->Font()->Height(), form.Font()->Height());
}

TEST(Colors, ChildrenFollowTheirParentsColourUntilGivenTheirOwn) {
    TForm form(nullptr);
    auto* box = new TGroupBox(&form);  // follows its parent's colour by default
    box->SetParent(&form);
    auto* edit = new TEdit(&form);  // has its own
    edit->SetParent(&form);
    form.SetColor(8421631);
    EXPECT_EQ(box->Color(), 8421631);
    // Color() gives back the stored system word, not the white that ColorToRGB makes of it.
    EXPECT_EQ(edit->Color(), clWindow);
    box->SetColor(clRed);
    EXPECT_FALSE(box->ParentColor());
    form.SetColor(clBtnFace);
    EXPECT_EQ(box->Color(), clRed);
}

struct AccelCase {
    const char* caption;
    const char* shown;
};

class Accelerators : public ::testing::TestWithParam<AccelCase> {};

TEST_P(Accelerators, LabelsShowDoubleAmpersandAsOne) {
    EXPECT_EQ(strip_accelerators(GetParam().caption), GetParam().shown);
}

// Pairs are taken from the left, so four ampersands are two pairs and show as two. A single one at
// the end has no character to mark and is dropped.
INSTANTIATE_TEST_SUITE_P(Captions, Accelerators,
                         ::testing::Values(AccelCase{"Sallen && Key", "Sallen & Key"}, AccelCase{"&File", "File"},
                                           AccelCase{"E&xit", "Exit"}, AccelCase{"plain", "plain"},
                                           AccelCase{"&&&&", "&&"}, AccelCase{"end&", "end"}, AccelCase{"", ""}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- string lists ------------------------------------------------------------------------

TEST(Strings, EditingAndBounds) {
    TStrings s;
    EXPECT_EQ(s.Add("b"), 0);
    s.Insert(0, "a");
    s.Add("c");
    // The target index counts after the removal: a, b, c without a is b, c, and a goes back in at
    // 2, the end.
    s.Move(0, 2);
    EXPECT_EQ(s.Text(), "b\nc\na\n");
    s.Delete(1);
    EXPECT_EQ(s.Text(), "b\na\n");
    EXPECT_THROW(s.Strings(2), std::out_of_range);
    EXPECT_THROW(s.Strings(-1), std::out_of_range);
    // Two entries are left, so Insert takes 0 to 2 while Strings and Delete take 0 to 1.
    EXPECT_THROW(s.Insert(3, "x"), std::out_of_range);
    EXPECT_THROW(s.Delete(2), std::out_of_range);
    s.Insert(2, "end");  // at the end is allowed
    EXPECT_EQ(s.Strings(2), "end");
}

TEST(Strings, IndexOfIgnoresAsciiCase) {
    TStrings s;
    s.Add("Butterworth");
    s.Add("Chebyshev");
    EXPECT_EQ(s.IndexOf("chebyshev"), 1);
    EXPECT_EQ(s.IndexOf("Cheby"), -1);
}

TEST(Strings, NameValuePairs) {
    TStrings s;
    s.SetValues("Order", "5");
    s.SetValues("Ripple", "0.1");
    // The name is found without regard to case and its line replaced in place, new spelling
    // included, so the count stays 2.
    s.SetValues("order", "7");
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.Strings(0), "order=7");
    EXPECT_EQ(s.Values("ORDER"), "7");
    EXPECT_EQ(s.Names(1), "Ripple");
    EXPECT_EQ(s.ValueFromIndex(1), "0.1");
    // An empty value deletes the line, and reading a name that is absent gives an empty string,
    // not an error.
    s.SetValues("Ripple", "");
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Values("Ripple"), "");
}

TEST(Strings, UpdateBracketNotifiesOnceAndOnlyOnChange) {
    TStrings s;
    int notes = 0;
    s.OnChange = [&] { ++notes; };
    s.BeginUpdate();
    s.Add("x");
    // Brackets nest: the inner EndUpdate stays silent, and both additions are reported together
    // when the outer one closes.
    s.BeginUpdate();
    s.Add("y");
    s.EndUpdate();
    EXPECT_EQ(notes, 0);
    s.EndUpdate();
    EXPECT_EQ(notes, 1);
    s.BeginUpdate();
    s.EndUpdate();
    EXPECT_EQ(notes, 1);
    // Of these three calls only the first Clear changes the content and takes notes from 1 to 2;
    // the same text and an already empty list are silent.
    s.SetStrings(0, "x");  // same text
    s.Clear();
    s.Clear();
    EXPECT_EQ(notes, 2);
}

TEST(Strings, FileRoundTrip) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("calvera-strings-" + std::to_string(::getpid()) + ".txt");
    TStrings out;
    out.Add("first line");
    out.Add("");
    out.Add("Ω third");
    out.SaveToFile(path.string());
    TStrings in;
    in.LoadFromFile(path.string());
    EXPECT_EQ(in.items(), out.items());
    std::filesystem::remove(path);
    EXPECT_THROW(in.LoadFromFile(path.string()), std::runtime_error);
    EXPECT_THROW(out.SaveToFile((path / "no-such-folder" / "x").string()), std::runtime_error);
}

// ---- radio group items ---------------------------------------------------------------------

TEST(RadioGroupItems, RebuildInOneUpdateKeepsTheIndexAndRunsNothing) {
    TForm form(nullptr);
    auto* group = new TRadioGroup(&form);
    group->SetParent(&form);
    for (const char* s : {"Low Pass", "High Pass", "Band Pass", "Band Stop"}) group->Items()->Add(s);
    group->SetItemIndex(2);
    int runs = 0;
    group->OnClick = [&](TObject*) { ++runs; };
    // Inside the bracket the group does not react to the list being empty for a moment. Index 2
    // survives and now stands for BP: the position is kept, not the text.
    group->Items()->BeginUpdate();
    group->Items()->Clear();
    for (const char* s : {"LP", "HP", "BP", "BS", "Diplexer", "Notch"}) group->Items()->Add(s);
    group->Items()->EndUpdate();
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_EQ(runs, 0);
}

TEST(RadioGroupItems, FewerItemsLimitTheIndex) {
    TForm form(nullptr);
    auto* group = new TRadioGroup(&form);
    for (const char* s : {"a", "b", "c", "d"}) group->Items()->Add(s);
    group->SetItemIndex(3);
    int runs = 0;
    group->OnClick = [&](TObject*) { ++runs; };
    group->Items()->BeginUpdate();
    group->Items()->Clear();
    group->Items()->Add("a");
    group->Items()->Add("b");
    group->Items()->EndUpdate();
    // Index 3 does not exist among two items, so it is brought down to the last one, 2 - 1 = 1,
    // without a click.
    EXPECT_EQ(group->ItemIndex(), 1);
    group->Items()->Clear();  // outside a bracket the list passes through empty
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(runs, 0);
}

// Counts outside 1 to 16 are brought to the nearest limit instead of being refused.
TEST(RadioGroupItems, ColumnsAreLimited) {
    TForm form(nullptr);
    auto* group = new TRadioGroup(&form);
    group->SetColumns(0);
    EXPECT_EQ(group->Columns(), 1);
    group->SetColumns(5);
    EXPECT_EQ(group->Columns(), 5);
    group->SetColumns(40);
    EXPECT_EQ(group->Columns(), 16);
}

TEST(ListBox, ItemGeometry) {
    TForm form(nullptr);
    auto* list = new TListBox(&form);
    list->SetBounds(0, 0, 180, 136);
    for (int i = 0; i < 20; ++i) list->Items()->Add("item " + std::to_string(i));
    EXPECT_EQ(list->ItemHeight(), 13);
    EXPECT_EQ(list->ItemAtPos({5, 0}, true), 0);
    EXPECT_EQ(list->ItemAtPos({5, 27}, true), 2);
    // At 13 pixels a row, y = 200 would be row 15, which exists, but the point lies below the
    // 136-pixel box. The flag picks the answer there: -1, or the item count.
    EXPECT_EQ(list->ItemAtPos({5, 200}, true), -1);
    EXPECT_EQ(list->ItemAtPos({5, 200}, false), 20);
    list->SetTopIndex(3);
    EXPECT_EQ(list->ItemAtPos({5, 0}, true), 3);
    EXPECT_EQ(list->ItemRect(4), (TRect{0, 13, 180, 26}));
}

TEST(ListBox, RowColoursAreKeptPerRowAndResetWithTheItems) {
    TForm form(nullptr);
    auto* list = new TListBox(&form);
    for (int i = 0; i < 3; ++i) list->Items()->Add("item " + std::to_string(i));
    EXPECT_EQ(list->ItemColor(1), clNone);
    list->SetItemColor(1, clSilver);
    EXPECT_EQ(list->ItemColor(1), clSilver);
    EXPECT_EQ(list->ItemColor(0), clNone);
    // Rows that do not exist take no colour and read as none.
    list->SetItemColor(3, clSilver);
    list->SetItemColor(-1, clSilver);
    EXPECT_EQ(list->ItemColor(3), clNone);
    EXPECT_EQ(list->ItemColor(-1), clNone);
    // Adding an item drops the colours of the rows already there, so rows have to be coloured
    // after the list is filled.
    list->Items()->Add("item 3");
    EXPECT_EQ(list->ItemColor(1), clNone);
}

TEST(Labels, AutoSizeFollowsCaptionAndFont) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetCaption("Sallen && Key");
    const TSize expected = measure_text(*label->Font(), "Sallen & Key");
    EXPECT_EQ(label->Width(), expected.cx);
    EXPECT_EQ(label->Height(), expected.cy);
    const int narrow = label->Width();
    label->Font()->SetHeight(-20);
    EXPECT_GT(label->Width(), narrow);
    // With auto-size off the width stays at what the old caption needed in the -20 font, so the
    // old text is measured again in that font.
    label->SetAutoSize(false);
    label->SetCaption("A much longer caption than before");
    EXPECT_EQ(label->Width(), measure_text(*label->Font(), "Sallen & Key").cx);
}

}  // namespace
