// The settings dialog and its start-up settings file: "Save" writes "calvera.ini" from the
// dialog and closes it, showing the dialog reads the file back, and a failed save says so and
// leaves the old file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../../support/comma_locale.h"
#include "design/main_values.h"
#include "design/specification.h"
#include "file/settings_file.h"
#include "file/settings_keys.h"
#include "numeric/notice.h"
#include "platform/controls_grids.h"
#include "ui/main_window/main_state.h"
#include "ui/settings/settings_dialog.h"
#include "settings_dialog_support.h"

using namespace calvera::file;

namespace {

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The value of each line by its key (the first line of a repeated key).
std::map<std::string, std::string> values_of(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=', 1);
        if (eq != std::string::npos) out.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return out;
}

std::set<std::string> base_keys_of(const std::string& text) {
    std::set<std::string> out;
    for (const auto& [key, value] : values_of(text)) out.insert(key.substr(0, key.find('[')));
    return out;
}

class SettingsFileDialogTest : public SettingsDialogTest {
protected:
    void TearDown() override {
        ETunits = 0;
        SettingsDialogTest::TearDown();
    }
    std::string path() const { return TInitialize::SettingsPath(); }
    // Shows the dialog as the menu command does, and saves.
    void show() {
        dialog().SetVisible(false);
        Main->InitializationMClick(nullptr);
        ASSERT_TRUE(dialog().Visible());
    }
    std::string save() {
        dialog().SaveClick(nullptr);
        EXPECT_FALSE(dialog().Visible());
        return read_all(path());
    }
    // A save that is to fail, with a value of the user's typed: the one notice it shows, after
    // checking that the dialog stays open with that value.
    notice failed_save() {
        show();
        dialog().Order->SetText("8");
        RecordingNoticeSink notices;
        dialog().SaveClick(nullptr);
        EXPECT_TRUE(dialog().Visible());
        EXPECT_EQ(dialog().Order->Text(), "8");
        EXPECT_EQ(notices.notices.size(), 1u);
        return notices.notices.empty() ? notice{} : notices.notices[0];
    }
    TComponent* control_of(const settings_key& k) {
        TComponent* owner = k.owner == key_owner::panel ? static_cast<TComponent*>(dialog().MainBasic) : &dialog();
        return owner->FindComponent(std::string(k.control));
    }
};

TEST_F(SettingsFileDialogTest, SaveWritesEveryKeyInTheSettingsFolderAndClosesTheDialog) {
    show();
    const double stop_before = stopfreq;
    const std::string text = save();
    EXPECT_EQ(path(), settings_file("calvera.ini"));
    EXPECT_EQ(text.rfind("Calvera=" + version_text + "\n", 0), 0u) << text.substr(0, 40);
    const std::set<std::string> keys = base_keys_of(text);
    for (const settings_key& k : settings_keys()) {
        if (k.order < 1 || k.written == written_when::never) continue;
        // The grids hold rows by default; the panel's editors too.
        EXPECT_TRUE(keys.count(std::string(k.key))) << k.key;
        // Every control the table names is one of the dialog's.
        if (k.owner == key_owner::dialog || k.owner == key_owner::panel) {
            EXPECT_NE(control_of(k), nullptr) << k.control;
        }
    }
    // The dialog changes no design value.
    EXPECT_EQ(stopfreq, stop_before);
    // Saving twice writes the same file; nothing is appended.
    show();
    EXPECT_EQ(save(), text);
}

TEST_F(SettingsFileDialogTest, ShowingReadsTheFileBack) {
    ETunits = 2;
    std::ofstream(path(), std::ios::binary) << "Calvera=13.3\r\nOrder=7\r\nFilterType=5\nETdielheight=0.00127 In\n"
                                               "Zgrid[100001]=5\nMagGrid0[4]=3\nMagGrid0=7\nBStopology=Hairpin\n"
                                               "ZgridCirRS[200001]=0.5\nBasic_requirements[2]=33 dB\nZorCirRS=2 \xB5\n"
                                               "ETVo=66%\nTGapMax=0\nETfixwid=0\nXdef=1";
    show();
    TInitialize& d = dialog();
    EXPECT_EQ(d.Order->Text(), "7");
    EXPECT_EQ(d.FilType->ItemIndex(), 5);
    EXPECT_EQ(d.Diel_Height->Text(), "0.05 In");
    EXPECT_EQ(d.Zgrid->Cells(1, 1), "5");
    EXPECT_EQ(d.Zgrid->Cells(0, 1), "");  // emptied by the grid's first line
    EXPECT_EQ(d.MagGrid->Cells(0, 4), "7");
    EXPECT_EQ(d.MagGrid->Cells(0, 1), "");  // emptied before the lines
    EXPECT_EQ(d.BStopology, "Hairpin");
    EXPECT_EQ(d.ZgridCirRS->Cells(1, 2), "0.5");
    EXPECT_EQ(d.MainBasic->Requirements->Cells(1, 2), "33 dB");
    EXPECT_EQ(d.ZorCirRS->Text(), "2 \xC2\xB5");
    EXPECT_EQ(d.ETVo->Text(), "2.30 ");
    EXPECT_EQ(d.GapMax->Text(), "Inf");
    EXPECT_FALSE(d.ETfixwid->Checked());
    EXPECT_EQ(d.Xdef->ItemIndex(), 1);
    EXPECT_FALSE(d.LoadingSettings);
}

TEST_F(SettingsFileDialogTest, WithoutAFileTheDialogShowsTheDefaults) {
    dialog().Order->SetText("9");
    show();
    EXPECT_EQ(dialog().Order->Text(), "5");
    EXPECT_FALSE(std::filesystem::exists(path()));
}

// Every key of the table set away from its default survives Save and showing in every length
// unit: from the second file on the bytes stay the same (the first lengths of a unit other than
// metres are rounded to 4 digits once), and no key is lost.
class SettingsRoundTripTest : public SettingsFileDialogTest, public ::testing::WithParamInterface<int> {
protected:
    // The keys whose value the dialog's own rules hold: it offers no distributed complex
    // termination (its creation steps untick the box), and its matching implementation follows
    // the implementation; the constant.
    static const std::set<std::string>& held_keys() {
        static const std::set<std::string> keys = {"ComplexTrn", "FilImpZ", "IndCompdef"};
        return keys;
    }
    // The lines of one text that the other lacks, for a readable failure.
    static std::string difference(const std::string& a, const std::string& b) {
        std::set<std::string> lines_b;
        std::istringstream in_b(b);
        for (std::string line; std::getline(in_b, line);) lines_b.insert(line);
        std::string out;
        std::istringstream in_a(a);
        for (std::string line; std::getline(in_a, line);)
            if (!lines_b.count(line)) out += line + "\n";
        return out;
    }
    // A value of each kind other than the default.
    void change_everything(int unit) {
        TInitialize& d = dialog();
        int n = 0;
        for (const settings_key& k : settings_keys()) {
            if (k.order < 2 || k.written == written_when::never || held_keys().count(std::string(k.key))) continue;
            ++n;
            TComponent* c = control_of(k);
            switch (k.kind) {
                case value_kind::index:
                    if (auto* g = dynamic_cast<TRadioGroup*>(c); g && g->Items()->Count() > 1)
                        g->SetItemIndex((g->ItemIndex() + 1) % g->Items()->Count());
                    if (auto* b = dynamic_cast<TComboBox*>(c); b && b->Items()->Count() > 1)
                        b->SetItemIndex((b->ItemIndex() + 1) % b->Items()->Count());
                    break;
                case value_kind::flag:
                    if (auto* b = dynamic_cast<TCheckBox*>(c)) b->SetChecked(!b->Checked());
                    if (auto* r = dynamic_cast<TRadioButton*>(c)) r->SetChecked(!r->Checked());
                    break;
                case value_kind::text:
                    dynamic_cast<TControl*>(c)->SetText(std::to_string(100 + n) + "k");
                    break;
                case value_kind::length:
                case value_kind::limit:
                    dynamic_cast<TControl*>(c)->SetText(length_text(0.0001 * n, unit));
                    break;
                case value_kind::tuning_code: d.HairTune1->SetChecked(!d.HairTune1->Checked()); break;
                case value_kind::member_text: *d.TopologyMember(k.control) = "Topology " + std::to_string(n); break;
                case value_kind::impedance_rows: {
                    auto* g = dynamic_cast<TStringGrid*>(c);
                    g->SetCells(1, 3, std::to_string(n));
                    g->SetCells(0, 5, std::to_string(n) + "G");
                    break;
                }
                case value_kind::magnitude_rows:
                    d.MagGrid->SetCells(0, 7, "3G");
                    d.MagGrid->SetCells(1, 7, "-20");
                    d.MagGrid->SetCells(1, 2, "");
                    break;
                case value_kind::requirement_pair:
                case value_kind::editor_rows: {
                    auto* e = dynamic_cast<TValueListEditor*>(c);
                    e->SetCells(1, 1, std::to_string(n) + " MHz");
                    break;
                }
                case value_kind::saved_requirement_rows: {
                    auto* e = dynamic_cast<TValueListEditor*>(c);
                    e->SetCells(1, 2, "60 Ohms");
                    e->SetCells(1, 4, length_text(0.002, unit));
                    break;
                }
                default: break;
            }
        }
    }
};

TEST_P(SettingsRoundTripTest, SaveShowSaveKeepsEveryKey) {
    const int unit = GetParam();
    ETunits = unit;
    show();
    const std::map<std::string, std::string> defaults = values_of(save());
    show();
    change_everything(unit);
    dialog().SaveClick(nullptr);
    const std::string first = read_all(path());
    show();
    const std::string second = save();
    show();
    const std::string third = save();
    EXPECT_TRUE(third == second) << difference(third, second);
    // The fuzz seeds of the settings reader are such files.
    if (const char* keep = std::getenv("CALVERA_KEEP_SETTINGS_FILES"))
        std::ofstream(std::string(keep) + "/saved_unit" + std::to_string(unit) + ".ini", std::ios::binary) << second;
    if (unit == 0) {
        EXPECT_TRUE(second == first) << difference(second, first);
    }
    EXPECT_EQ(base_keys_of(second), base_keys_of(first));
    EXPECT_EQ(base_keys_of(third), base_keys_of(first));
    // Every other key left its default, but for the boxes of which the dialog keeps one or at
    // most one ticked: inverting every box leaves one of each group at its default.
    std::set<std::string> held = held_keys();
    for (const char* partner : {"Calvera", "Fshunt", "Tseries", "InvLegendre", "ETadjradwid", "ZigZag", "EqualInd",
                                "PasHiLo", "PasHiLo2", "CapGround"})
        held.insert(partner);
    // The dialog's refresh chooses these from other settings: the topology combo selects the
    // topology remembered for the class, and the stop-band list follows the class.
    for (const char* chosen : {"ETDistribTop", "ETDistribTopText", "StopBandText"}) held.insert(chosen);
    std::map<std::string, bool> changed;
    const auto after = values_of(second);
    for (const auto& [key, value] : defaults) {
        const auto it = after.find(key);
        changed[key.substr(0, key.find('['))] |= it == after.end() || it->second != value;
    }
    for (const auto& [key, value] : after)
        if (!defaults.count(key)) changed[key.substr(0, key.find('['))] = true;
    std::string unchanged;
    for (const auto& [key, moved] : changed)
        if (!moved && !held.count(key)) unchanged += key + " ";
    EXPECT_TRUE(unchanged.empty()) << unchanged;
}

INSTANTIATE_TEST_SUITE_P(Units, SettingsRoundTripTest, ::testing::Values(0, 1, 2, 3));

// The whole file of the dialog, lengths in every unit included, has the same bytes under a
// comma-decimal locale.
TEST_F(SettingsFileDialogTest, CommaLocaleWritesTheSameFile) {
    for (int unit = 0; unit <= 3; ++unit) {
        ETunits = unit;
        show();
        const std::string plain = dialog().SettingsText();
        calvera_test::comma_locale german(LC_ALL);
        if (!german.active()) GTEST_SKIP() << "no comma-decimal locale";
        show();
        EXPECT_EQ(dialog().SettingsText(), plain) << unit;
    }
}

// A save that fails says so, keeps the dialog open with the user's values, and leaves the
// old file and no temporary beside it.
TEST_F(SettingsFileDialogTest, FailedSaveSaysSoAndKeepsTheDialogOpen) {
    std::filesystem::create_directories(path());  // a folder where the file should be
    const notice n = failed_save();
    EXPECT_EQ(n.line1, "Settings Not Saved");
    EXPECT_NE(n.line2.find("calvera.ini"), std::string::npos) << n.line2;
    EXPECT_TRUE(std::filesystem::is_directory(path()));
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "settings"))
        EXPECT_EQ(entry.path().filename().string().find("calvera.ini."), std::string::npos) << entry.path();
}

// A calvera.ini its owner made read-only (0444, in a writable folder) is not replaced by the
// rename: Save refuses with the write-error notice, the file keeps its bytes and its mode, and
// the dialog stays open with the user's values.
TEST_F(SettingsFileDialogTest, ReadOnlySettingsFileIsNotReplaced) {
    std::ifstream in(std::string(CALVERA_TEST_DATA_DIR) + "/ui/read_only_calvera.ini", std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(old.empty());
    std::ofstream(path(), std::ios::binary) << old;
    std::filesystem::permissions(path(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    const notice n = failed_save();
    EXPECT_EQ(n.title, "File Write Error");
    EXPECT_EQ(n.line1, "Settings Not Saved");
    EXPECT_NE(n.line2.find("read-only"), std::string::npos) << n.line2;
    EXPECT_EQ(read_all(path()), old);
    EXPECT_EQ(std::filesystem::status(path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                  std::filesystem::perms::others_read);
    std::filesystem::permissions(path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

// A full disk, for real: the file size limit stops the write in a child process; the old file
// is byte for byte what it was, no temporary is left, and the notice is shown.
TEST_F(SettingsFileDialogTest, FileSizeLimitLeavesTheOldFile) {
    const std::string old = "Calvera=13.3\nOrder=3\n";
    std::ofstream(path(), std::ios::binary) << old;
    show();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256, 256};
        setrlimit(RLIMIT_FSIZE, &limit);
        RecordingNoticeSink notices;
        dialog().SaveClick(nullptr);
        const bool told = notices.notices.size() == 1 && notices.notices[0].line1 == "Settings Not Saved";
        _exit(told && dialog().Visible() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_all(path()), old);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "settings"))
        if (entry.path().filename().string().rfind("calvera.ini", 0) == 0) ++files;
    EXPECT_EQ(files, 1);
}

}  // namespace
