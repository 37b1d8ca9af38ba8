// The window helpers: spinners, side controls, length units, the clipboard copy of an edit,
// saving a memo through a save dialog with its proposed names and folder memories, the date,
// and the host text buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/forms_modal.h"
#include "platform/services.h"
#include "ui/control_helpers.h"
#include "ui/main_window/main_state.h"

namespace fs = std::filesystem;

namespace {

constexpr long double eps = std::numeric_limits<long double>::epsilon();

// A form with an edit, a combo box and a spinner bar beside them.
struct SpinnerForm {
    SpinnerForm() {
        edit = new TEdit(form.get());
        edit->SetParent(form.get());
        combo = new TComboBox(form.get());
        combo->SetParent(form.get());
        bar = new TScrollBar(form.get());
        bar->SetParent(form.get());
        bar->SetKind(sbVertical);
        bar->SetParams(0, -100000000, 100000000);
    }
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TEdit* edit;
    TComboBox* combo;
    TScrollBar* bar;
};

// ---- spinners -----------------------------------------------------------------------------------------

struct RealSpinCase {
    const char* name;
    const char* start;
    int move;  // new bar position minus the remembered one
    double limit1, limit2, step;
    double expected;
};

void PrintTo(const RealSpinCase& c, std::ostream* os) { *os << c.name; }

class SpinEditReal : public ::testing::TestWithParam<RealSpinCase> {};

TEST_P(SpinEditReal, OneStepThenLimited) {
    const RealSpinCase& c = GetParam();
    SpinnerForm f;
    f.edit->SetText(c.start);
    int remembered = 10;
    f.bar->SetPosition(10 + c.move);
    int changes = 0;
    f.edit->OnChange = [&changes](TObject*) { ++changes; };
    spin_edit_real(f.edit, f.bar, remembered, c.limit1, c.limit2, c.step, 4, "Hz");
    EXPECT_EQ(remembered, 10 + c.move);
    EXPECT_EQ(f.edit->Text(), format_value(c.expected, 4, false, "Hz"));
    // The text reads back as the expected value.
    const long double back = parse_value(f.edit->Text());
    EXPECT_DOUBLE_EQ(static_cast<double>(back), c.expected);
    EXPECT_LE(changes, 1);
}

const RealSpinCase real_spin_cases[] = {
    {"ZeroDownGoesNegative", "0", -1, -10, 10, 0.1, -0.1},
    {"ZeroUpGoesPositive", "0", 1, -10, 10, 0.1, 0.1},
    {"PositiveDownGrows", "2.5", -1, -10, 10, 0.5, 3.0},
    {"PositiveUpShrinks", "2.5", 1, -10, 10, 0.5, 2.0},
    {"NegativeDownGrowsInMagnitude", "-2", -1, -10, 10, 1, -3},
    {"NegativeUpShrinksInMagnitude", "-2", 1, -10, 10, 1, -1},
    {"AtTheUpperLimitStays", "10", -1, -10, 10, 1, 10},
    {"AtTheLowerLimitStays", "-10", -1, -10, 10, 1, -10},
    {"LimitsInEitherOrder", "10", -1, 10, -10, 1, 10},
    {"UnmovedBarOnlyLimits", "25", 0, -10, 10, 1, 10},
    {"PrefixedText", "1.5 KHz", -1, 0, 1e6, 100, 1600},
    {"UnreadableTextIsZero", "abc", -1, -10, 10, 0.25, -0.25},
};

INSTANTIATE_TEST_SUITE_P(Cases, SpinEditReal, ::testing::ValuesIn(real_spin_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct IntSpinCase {
    const char* name;
    const char* start;
    int move;
    int limit1, limit2;
    const char* expected;
};

void PrintTo(const IntSpinCase& c, std::ostream* os) { *os << c.name; }

class SpinEditInt : public ::testing::TestWithParam<IntSpinCase> {};

TEST_P(SpinEditInt, OneStepThenLimited) {
    const IntSpinCase& c = GetParam();
    SpinnerForm f;
    f.edit->SetText(c.start);
    int remembered = 0;
    f.bar->SetPosition(c.move);
    spin_edit_int(f.edit, f.bar, remembered, c.limit1, c.limit2);
    EXPECT_EQ(remembered, c.move);
    EXPECT_EQ(f.edit->Text(), c.expected);
}

const IntSpinCase int_spin_cases[] = {
    {"OneUpGivesZero", "1", 1, -50, 50, "0"},
    {"ZeroUpGivesOne", "0", 1, -50, 50, "1"},
    {"ZeroDownGivesMinusOne", "0", -1, -50, 50, "-1"},
    {"PositiveDownGrows", "7", -1, -50, 50, "8"},
    {"NegativeUpShrinks", "-7", 1, -50, 50, "-6"},
    {"UpperLimit", "50", -1, -50, 50, "50"},
    {"LimitsInEitherOrder", "-50", -1, 50, -50, "-50"},
    {"LeadingNumberOnly", "12 taps", -1, 0, 100, "13"},
    {"UnreadableIsZero", "taps", -1, 0, 100, "0"},
    {"HugeTextIsLimited", "99999999999999999999", -1, 0, 2147483647, "2147483647"},
    {"HugeNegativeTextIsLimited", "-99999999999999999999", 1, -2147483647 - 1, 0, "-2147483648"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SpinEditInt, ::testing::ValuesIn(int_spin_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ComboSpinCase {
    const char* name;
    int start;
    int move;
    int expected;
};

void PrintTo(const ComboSpinCase& c, std::ostream* os) { *os << c.name; }

class SpinComboBox : public ::testing::TestWithParam<ComboSpinCase> {};

TEST_P(SpinComboBox, MovesOneItemAndWraps) {
    const ComboSpinCase& c = GetParam();
    SpinnerForm f;
    for (const char* s : {"Low", "Mid", "High"}) f.combo->Items()->Add(s);
    f.combo->SetItemIndex(c.start);
    int handlers = 0;
    f.combo->OnChange = [&handlers](TObject*) { ++handlers; };
    f.combo->OnClick = [&handlers](TObject*) { ++handlers; };
    int remembered = 5;
    f.bar->SetPosition(5 + c.move);
    spin_combo_box(f.combo, f.bar, remembered);
    EXPECT_EQ(f.combo->ItemIndex(), c.expected);
    EXPECT_EQ(remembered, 5 + c.move);
    EXPECT_EQ(handlers, 0);
}

const ComboSpinCase combo_spin_cases[] = {
    {"FirstBackWrapsToLast", 0, -1, 2},
    {"LastForwardWrapsToFirst", 2, 1, 0},
    {"MiddleBack", 1, -1, 0},
    {"MiddleForward", 1, 1, 2},
    {"NoSelectionUnmovedSelectsTheFirst", -1, 0, 0},
    {"NoSelectionForward", -1, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, SpinComboBox, ::testing::ValuesIn(combo_spin_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpinComboBox, EmptyListOnlyRemembersThePosition) {
    SpinnerForm f;
    int remembered = 0;
    f.bar->SetPosition(3);
    spin_combo_box(f.combo, f.bar, remembered);
    EXPECT_EQ(remembered, 3);
    EXPECT_EQ(f.combo->ItemIndex(), -1);
}

TEST(SideControls, TakeTheHeightHalfOfItAsWidthThePlaceAndTheVisibility) {
    SpinnerForm f;
    f.edit->SetBounds(40, 30, 73, 21);
    f.edit->Hide();
    attach_spin_bar(f.edit, f.bar);
    EXPECT_EQ(f.bar->BoundsRect(), (TRect{113, 30, 113 + 10, 30 + 21}));
    EXPECT_FALSE(f.bar->Visible());
    f.combo->SetBounds(5, 6, 100, 24);
    attach_side_control(f.combo, f.edit);
    EXPECT_EQ(f.edit->BoundsRect(), (TRect{105, 6, 105 + 12, 6 + 24}));
    EXPECT_TRUE(f.edit->Visible());
}

// ---- length units -------------------------------------------------------------------------------------

struct LengthCase {
    const char* name;
    const char* text;
    int from, to;
    const char* expected;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class ConvertLengthText : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ConvertLengthText, RewritesTheText) {
    std::string text = GetParam().text;
    convert_length_text(text, GetParam().from, GetParam().to);
    EXPECT_EQ(text, GetParam().expected);
}

const LengthCase length_cases[] = {
    {"FeetToMils", "1 Ft", unit_feet, unit_mils, "1.2E+04 mil"},
    {"MetresToInches", "0.0254", unit_metres, unit_inches, "1 In"},
    {"MetresStayWithAPrefix", "0.0015", unit_metres, unit_metres, "1.5 mm"},
    {"PrefixedMetresToFeet", "304.8 mm", unit_metres, unit_feet, "1 Ft"},
    {"InchesToFeet", "18 In", unit_inches, unit_feet, "1.5 Ft"},
    {"MilsToInches", "1000 mil", unit_mils, unit_inches, "1 In"},
    {"FeetToMetres", "10 Ft", unit_feet, unit_metres, "3.048 m"},
    {"MilsToMetres", "1 mil", unit_mils, unit_metres, "25.4 um"},
    {"UnknownUnitLeavesTheText", "5 Ft", unit_feet, 7, "5 Ft"},
    {"NegativeUnitLeavesTheText", "5 Ft", -1, unit_mils, "5 Ft"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConvertLengthText, ::testing::ValuesIn(length_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The factors against the definitions: 1 ft = 0.3048 m, 12 in, 12000 mil. The metre-to-foot
// factor is the double nearest 1/0.3048, so paths through metres agree to the double's rounding;
// the others are exact to the extended precision.
TEST(LengthFactor, AgreesWithTheDefinitions) {
    const long double exact_tol = 16 * eps;
    const long double metre_tol = std::numeric_limits<double>::epsilon();
    auto near_one = [](long double x, long double tol) { return std::fabs(x - 1) <= tol; };
    EXPECT_TRUE(near_one(length_factor(unit_metres, unit_feet) * 0.3048L, metre_tol / 2));
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(length_factor(a, a), 1.0L);
        for (int b = 0; b < 4; ++b) {
            for (int c = 0; c < 4; ++c) {
                SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
                const bool through_metres = a == unit_metres || b == unit_metres || c == unit_metres;
                const long double tol = through_metres ? metre_tol : exact_tol;
                // Each factor is the inverse of its reverse; any path gives the direct factor.
                EXPECT_TRUE(near_one(length_factor(a, b) * length_factor(b, a), tol));
                EXPECT_TRUE(near_one(length_factor(a, b) * length_factor(b, c) / length_factor(a, c), tol));
            }
        }
    }
    EXPECT_EQ(length_factor(unit_feet, unit_inches), 12.0L);
    EXPECT_EQ(length_factor(unit_inches, unit_mils), 1000.0L);
    EXPECT_EQ(length_factor(unit_feet, 9), 1.0L);
}

TEST(ConvertLengthUnits, ControlTextAndValueListCell) {
    SpinnerForm f;
    f.edit->SetText("2 Ft");
    convert_control_length_units(f.edit, unit_feet, unit_inches);
    EXPECT_EQ(f.edit->Text(), "24 In");

    auto* editor = new TValueListEditor(f.form.get());
    editor->SetParent(f.form.get());
    editor->InsertRow("Height", "1 In", true);
    editor->InsertRow("Width", "500 mil", true);
    convert_value_list_units(editor, 1, 2, unit_mils, unit_inches);
    EXPECT_EQ(editor->Cells(1, 2), "0.5 In");
    EXPECT_EQ(editor->Cells(1, 1), "1 In");
    // Outside the editor nothing happens.
    for (auto [col, row] : {std::pair{2, 1}, std::pair{-1, 1}, std::pair{1, 3}, std::pair{1, -1}})
        convert_value_list_units(editor, col, row, unit_inches, unit_mils);
    EXPECT_EQ(editor->Cells(1, 1), "1 In");
    EXPECT_EQ(editor->Cells(1, 2), "0.5 In");
}

// ---- clipboard -----------------------------------------------------------------------------------------

TEST(CopyEditToClipboard, SelectionOrAllThenNothingSelected) {
    calvera::platform::TestServices services;
    SpinnerForm f;
    f.edit->SetText("1.234 KHz");
    copy_edit_to_clipboard(f.edit);
    EXPECT_EQ(services.clipboard.text(), "1.234 KHz");
    f.edit->SetSelStart(2);
    f.edit->SetSelLength(3);
    copy_edit_to_clipboard(f.edit);
    EXPECT_EQ(services.clipboard.text(), "234");
    EXPECT_EQ(f.edit->SelLength(), 0);
    EXPECT_EQ(f.edit->Text(), "1.234 KHz");
}

// ---- saving a memo ----------------------------------------------------------------------------------------

class SaveMemo : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a '/': one folder per test, not a folder within a
        // shared one that the tear-down would leave behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir_ = fs::temp_directory_path() / ("calvera-save-memo-" + std::to_string(::getpid()) + "-" + name);
        fs::create_directories(dir_ / "settings");
        fs::create_directories(dir_ / "out" / "sub");
        settings_folder = (dir_ / "settings").string() + "/";
        memo = new TMemo(form.get());
        memo->SetParent(form.get());
        memo->Lines()->Add("f,mag");
        memo->Lines()->Add("1,0.5");
        lcsvdata = 0;
    }
    void TearDown() override {
        settings_folder.clear();
        lcsvdata = 0;
        fs::remove_all(dir_);
    }
    TSaveDialog* dialog(const char* name, const char* ext = "") {
        auto* d = new TSaveDialog(form.get());
        d->SetName(name);
        d->SetDefaultExt(ext);
        d->SetInitialDir((dir_ / "out").string());
        d->SetFileName("unchanged");
        return d;
    }
    std::string out(const std::string& name) const { return (dir_ / "out" / name).string(); }
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void touch(const std::string& path) const { std::ofstream(path) << "x"; }

    fs::path dir_;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TMemo* memo = nullptr;
};

struct KindCase {
    const char* dialog;
    const char* ext;
    const char* proposal;  // with the first two taken
    const char* memory;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.dialog; }

class SaveMemoKinds : public SaveMemo, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SaveMemoKinds, ProposesTheFirstFreeNameAndRemembersTheFolder) {
    const KindCase& c = GetParam();
    TSaveDialog* d = dialog(c.dialog, c.ext);
    const std::string stem = std::string(c.proposal).substr(0, std::string(c.proposal).size() - 1);
    const std::string dot_ext = std::string(".") + c.ext;
    touch(out(stem + "1" + dot_ext));
    touch(out(stem + "2" + dot_ext));
    touch(out(stem + "3"));  // another extension does not count
    FileDialogScript script;
    const std::string chosen = (dir_ / "out" / "sub" / "result.txt").string();
    script.choose(chosen, 1);
    save_memo_to_file(memo, d);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].file_name, c.proposal);
    EXPECT_TRUE(script.asked()[0].save);
    EXPECT_EQ(read(chosen), "f,mag\n1,0.5\n");
    // The folder memory holds the folder alone, with no line end.
    EXPECT_EQ(read(dir_ / "settings" / c.memory), (dir_ / "out" / "sub").string());
    EXPECT_EQ(d->InitialDir(), (dir_ / "out" / "sub").string());
}

const KindCase kind_cases[] = {
    {"SaveCir", "cir", "cir3", "cirdirectory.ini"},
    {"SaveData", "dat", "data3", "datadirectory.ini"},
    {"SaveVec", "txt", "vec3", "vecdirectory.ini"},
    {"SaveC", "c", "DigFil3", "digfildirectory.ini"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveMemoKinds, ::testing::ValuesIn(kind_cases),
                         [](const auto& info) { return std::string(info.param.dialog); });

TEST_F(SaveMemo, WithoutADefaultExtensionTheBareNameCounts) {
    TSaveDialog* d = dialog("SaveCir");
    touch(out("cir1"));
    FileDialogScript script;
    script.cancel();
    save_memo_to_file(memo, d);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].file_name, "cir2");
}

TEST_F(SaveMemo, WithEveryProposalTakenTheFileNameStays) {
    TSaveDialog* d = dialog("SaveCir", "cir");
    for (int i = 1; i <= 10000; ++i) touch(out("cir" + std::to_string(i) + ".cir"));
    FileDialogScript script;
    script.cancel();
    save_memo_to_file(memo, d);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].file_name, "unchanged");
}

TEST_F(SaveMemo, CancelSavesNothingAndRemembersNothing) {
    TSaveDialog* d = dialog("SaveVec", "txt");
    FileDialogScript script;
    script.cancel();
    save_memo_to_file(memo, d);
    EXPECT_FALSE(fs::exists(dir_ / "settings" / "vecdirectory.ini"));
    EXPECT_EQ(d->InitialDir(), (dir_ / "out").string());
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(SaveMemo, CsvFilterNeedsTheCsvOption) {
    RecordingNoticeSink notices;
    TSaveDialog* d = dialog("SaveData", "dat");
    FileDialogScript script;
    const std::string chosen = out("data.csv");
    script.choose(chosen, 3);
    save_memo_to_file(memo, d);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0],
              (notice{"Notice!", "CSV Data Format Option Must be Enabled",
                      "Go to the Options Panel in the Main Menu, Check \"CSV Data Format\", Regenerate Data, and Try Again",
                      true}));
    EXPECT_FALSE(fs::exists(chosen));
    EXPECT_FALSE(fs::exists(dir_ / "settings" / "datadirectory.ini"));

    // With the option on, the same choice saves.
    lcsvdata = 1;
    script.choose(chosen, 3);
    save_memo_to_file(memo, d);
    EXPECT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(read(chosen), "f,mag\n1,0.5\n");
}

TEST_F(SaveMemo, CsvRuleBelongsToTheDataDialogOnly) {
    RecordingNoticeSink notices;
    TSaveDialog* d = dialog("SaveVec", "txt");
    FileDialogScript script;
    script.choose(out("v.csv"), 3);
    save_memo_to_file(memo, d);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_TRUE(fs::exists(out("v.csv")));
}

TEST_F(SaveMemo, UnwritableFolderMemoryIsSkippedAndTheMemoStillSaved) {
    settings_folder = (dir_ / "missing" / "settings").string() + "/";
    TSaveDialog* d = dialog("SaveCir", "cir");
    FileDialogScript script;
    script.choose(out("a.cir"), 1);
    save_memo_to_file(memo, d);
    EXPECT_EQ(read(out("a.cir")), "f,mag\n1,0.5\n");
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(SaveMemo, OtherDialogsAreAskedAsTheyAre) {
    TSaveDialog* d = dialog("SaveDial", "ftr");
    FileDialogScript script;
    script.choose(out("x.txt"), 1);
    save_memo_to_file(memo, d);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].file_name, "unchanged");
    EXPECT_EQ(read(out("x.txt")), "f,mag\n1,0.5\n");
}

TEST_F(SaveMemo, UnwritableChosenFileIsAFailureForTheCaller) {
    TSaveDialog* d = dialog("SaveCir", "cir");
    FileDialogScript script;
    script.choose((dir_ / "nowhere" / "a.cir").string(), 1);
    EXPECT_THROW(save_memo_to_file(memo, d), std::runtime_error);
}

// ---- date, point, buffers ------------------------------------------------------------------------------------

struct DateCase {
    const char* name;
    const char* text;
    Date expected;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class DateFromTimeText : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateFromTimeText, MonthDayYear) {
    const Date d = date_from_time_text(GetParam().text);
    EXPECT_EQ(d.year, GetParam().expected.year);
    EXPECT_EQ(d.month, GetParam().expected.month);
    EXPECT_EQ(d.day, GetParam().expected.day);
}

const DateCase date_cases[] = {
    {"Summer", "Wed Jun 30 21:49:08 1993\n", {1993, 30, 6}},
    {"SingleDigitDay", "Thu Jan  1 00:00:00 1970\n", {1970, 1, 1}},
    {"December", "Fri Dec 31 23:59:59 2038", {2038, 31, 12}},
    {"UnknownMonth", "Fri Xyz 31 23:59:59 2038", {2038, 31, 0}},
    {"ShortText", "Fri", {0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DateFromTimeText, ::testing::ValuesIn(date_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CurrentDate, IsTodayByTheCalendar) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ASSERT_NE(localtime_r(&now, &local), nullptr);
    const Date d = current_date();
    // Unless the day changed in between, the two readings agree.
    if (d.day != local.tm_mday) GTEST_SKIP() << "the day changed while the test ran";
    EXPECT_EQ(d.year, local.tm_year + 1900);
    EXPECT_EQ(d.month, local.tm_mon + 1);
    EXPECT_EQ(d.day, local.tm_mday);
}

TEST(Dpoint, HoldsXThenY) {
    const dpoint p(1.5, -2.0);
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, -2.0);
    static_assert(sizeof(dpoint) == 2 * sizeof(double));
}

TEST(HostTextBuffers, BlankBufferOf252Units) {
    BSTR text = nullptr;
    alloc_blank_bstr(&text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 252u);
    for (unsigned i = 0; i < 252; ++i) ASSERT_EQ(text[i], u' ') << i;
    EXPECT_EQ(text[252], u'\0');
    free_bstr(&text);
    EXPECT_EQ(text, nullptr);
    free_bstr(&text);  // freeing the emptied pointer again is harmless

    BSTR copy = SysAllocString(u"Tavik");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SysStringLen(copy), 5u);
    EXPECT_EQ(std::u16string(copy), u"Tavik");
    SysFreeString(copy);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
}

TEST(SubstrateModelConstant, IsOneHalfWhateverTheArguments) {
    EXPECT_EQ(substrate_model_constant(0.0, 0.0), 0.5L);
    EXPECT_EQ(substrate_model_constant(-3.0, 1e300), 0.5L);
}

TEST(HtmlHelpHolder, HoldsTheHelpEntry) {
    const THtmlHelp help;
    EXPECT_EQ(help.HtmlHelpA, &show_help_topic);
}

}  // namespace
