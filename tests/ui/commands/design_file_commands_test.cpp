// The design-file commands of the main window: Save and Save As through the Save dialog, their
// failures, the recent-file list of the File menu, the support file of a failure report, the
// Examples handlers and the start-up file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include "design/mode_flags.h"
#include "file/design_file.h"
#include "numeric/notice.h"
#include "platform/forms_modal.h"
#include "ui/commands/design_file_commands.h"
#include "ui/main_window/main_state.h"
#include "../ui_test_support.h"

namespace fs = std::filesystem;
using calvera::ui::set_design_file_reader;

namespace {

// Runs the main window's save, open and example commands on files under `dir_`, with the file
// dialog scripted and the notices recorded, then checks the bytes on disk and the window's state.
// The fixture creates the forms, points the Save dialog at a designs folder of its own and puts
// back the reader and `ifailpont` afterwards. A test queues its answers with `choose` or `cancel`
// before the command that asks, then looks at `asked()` and `notices`. Saves go through the
// window's own commands to disk, while the tests that open a design install a reader double, so
// they check the handling around a read and not the parsing.
std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before the next command looks for them. Existing content is replaced, and a path that cannot be
// opened is passed over silently.
void write_bytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Counts the direct entries, folders included, without going deeper. The save tests use it to show
// that no temporary file stays beside the design, whether the save worked or failed. A missing
// folder throws.
int files_in(const fs::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace

class DesignFileCommandsTest : public PermanentFormsTest {
protected:
    // The order matters: the base set-up comes first, and `Main` with its `SaveDial` is used only
    // once the permanent forms are created. The folder exists before the dialog is pointed at it,
    // since the proposed file name depends on what lies there.
    void SetUp() override {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        designs_ = dir_ / "designs";
        fs::create_directories(designs_);
        Main->SaveDial->SetInitialDir(designs_.string());
        saved_failure_ = ifailpont;
    }
    // The installed reader holds a pointer to this fixture and writes into `read_`, so it is taken
    // out before the fixture goes away. `ifailpont` is a global and would otherwise carry one
    // test's value into the next.
    void TearDown() override {
        set_design_file_reader({});
        ifailpont = saved_failure_;
        PermanentFormsTest::TearDown();
    }
    // Installs a reader double that records the paths it is asked for and reads those in `good`.
    void install_reader(std::vector<std::string> good) {
        // `good` is captured by value because the caller's list is gone when a command reads
        // later. A path is recorded before it is judged, so refused paths appear in `read_` too.
        // The comparison is on the exact string, case included.
        set_design_file_reader([this, good](const std::string& path) {
            read_.push_back(path);
            return std::find(good.begin(), good.end(), path) != good.end();
        });
    }
    std::string path(const char* name) const { return (designs_ / name).string(); }

    fs::path designs_;
    std::vector<std::string> read_;
    int saved_failure_ = 0;
};

TEST_F(DesignFileCommandsTest, SaveAsProposesTheFirstFreeNameWritesAndNamesTheFile) {
    write_bytes(designs_ / "Filter1.ftr", "x");
    write_bytes(designs_ / "Filter2.ftr", "x");
    RecordingNoticeSink notices;
    FileDialogScript dialogs;
    dialogs.choose(path("Filter3.ftr"));
    Main->SaveAsMClick(nullptr);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].name, "SaveDial");
    // Filter1.ftr and Filter2.ftr are taken, so the first free number is 3. The proposal carries
    // neither folder nor extension, unlike the full path proposed once the design has its file.
    EXPECT_EQ(dialogs.asked()[0].file_name, "Filter3");
    EXPECT_TRUE(notices.notices.empty());
    const std::string text = read_bytes(designs_ / "Filter3.ftr");
    // `rfind` with position 0 can match only at the very start, so this checks that the text
    // begins with the two header lines.
    EXPECT_EQ(text.rfind("Calvera=" + version_text + "\nMinor=", 0), 0u) << text.substr(0, 40);
    // The design ends with the end line its header announces, and nothing follows it.
    EXPECT_NE(text.find("\nMinor=" + calvera::file::minor_version(version_full_text) + "\nEndLine=ENDOFDATA\n"),
              std::string::npos);
    // The end line is 12 bytes long, so its first occurrence must start at size - 12. That rules
    // out both text after it and an earlier copy. The header's "EndLine=ENDOFDATA" does not match,
    // as no "=1" follows it.
    EXPECT_EQ(text.find("ENDOFDATA=1\n"), text.size() - std::string("ENDOFDATA=1\n").size());
    // The window holds every line option and box the file names by control: each key is there.
    for (const char* key : {"ETnull=", "ETVo_Select=", "ETadjradwid=", "ETsplitang=", "ETdielloss=", "ETphystype=",
                            "ETDistribTop=", "ETDistribTopText=", "ETGroundSide=", "ETRHgap=", "Tshunt=", "HairTune=",
                            "ETostub=", "Tquen=", "ComplexTrn=", "ETRgz=", "ETRlz=", "ZorTrnRL=", "ZorTrnRS=",
                            "ETunits=", "zinfrez="})
        EXPECT_NE(text.find(std::string("\n") + key), std::string::npos) << key;
    EXPECT_EQ(Main->recent_files, std::vector<std::string>{path("Filter3.ftr")});
    EXPECT_EQ(read_bytes(settings_file("filelist.ini")), path("Filter3.ftr"));
    EXPECT_EQ(read_bytes(settings_file("cirdirectory.ini")), designs_.string());
    EXPECT_TRUE(Main->has_design_file);
    EXPECT_EQ(Main->design_file_path, path("Filter3.ftr"));
    EXPECT_EQ(Main->Caption(), Main->product_title + "     >  Filter3.ftr");
    EXPECT_EQ(Main->OpenDial->InitialDir(), designs_.string());
    EXPECT_EQ(files_in(designs_), 3);  // no temporary left

    // Save As of a design that has its file proposes that file; Save writes it without asking.
    dialogs.cancel();
    Main->SaveAsMClick(nullptr);
    EXPECT_EQ(dialogs.asked().back().file_name, path("Filter3.ftr"));
    // With the file gone, finding the same bytes again proves that Save wrote them; had it stayed,
    // the comparison below would pass even if Save did nothing.
    fs::remove(designs_ / "Filter3.ftr");
    Main->SaveMClick(nullptr);
    EXPECT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(read_bytes(designs_ / "Filter3.ftr"), text);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(DesignFileCommandsTest, CancellingWritesNothingAndShowsNothing) {
    RecordingNoticeSink notices;
    FileDialogScript dialogs;
    dialogs.cancel();
    Main->SaveMClick(nullptr);  // no file yet: Save asks
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_TRUE(Main->recent_files.empty());
    EXPECT_FALSE(Main->has_design_file);
    EXPECT_EQ(files_in(designs_), 0);
    EXPECT_FALSE(fs::exists(settings_file("filelist.ini")));
}

TEST_F(DesignFileCommandsTest, ExampleFoldersAreRefusedAndTheDialogAsksAgain) {
    examples_folder = (dir_ / "program" / "Examples").string();
    // The folders must exist, or a refusal could not be told from the write error that a missing
    // folder gives.
    for (const char* f : {"Lumped Examples/inner", "Lumped Examples2", "Digital Examples"})
        fs::create_directories(fs::path(examples_folder) / f);
    RecordingNoticeSink notices;
    FileDialogScript dialogs;
    // The cases are a file directly in an example folder, one in a folder nested inside it, one in
    // a folder whose name only begins the same way, and one in the digital examples.
    const std::string refused[] = {examples_folder + "/Lumped Examples/a.ftr",
                                   examples_folder + "/Lumped Examples/inner/a.ftr",
                                   examples_folder + "/Lumped Examples2/a.ftr",
                                   examples_folder + "/Digital Examples/a.ftr"};
    for (const std::string& p : refused) dialogs.choose(p);
    // The Examples folder itself is allowed, so this fifth answer ends the asking: five dialogs,
    // but only four notices.
    dialogs.choose(examples_folder + "/a.ftr");
    Main->SaveAsMClick(nullptr);
    EXPECT_EQ(dialogs.asked().size(), 5u);
    ASSERT_EQ(notices.notices.size(), 4u);
    for (const notice& n : notices.notices) {
        EXPECT_EQ(n.title, "Notice");
        EXPECT_EQ(n.line1, "Read Only Directory");
        EXPECT_EQ(n.line2, "Please Save File Elsewhere");
    }
    for (const std::string& p : refused) EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(examples_folder + "/a.ftr"));
    EXPECT_EQ(read_bytes(settings_file("cirdirectory.ini")), examples_folder);
}

TEST_F(DesignFileCommandsTest, AFailedSaveSaysSoAndLeavesTheOldFileAndTheListAlone) {
    RecordingNoticeSink notices;
    FileDialogScript dialogs;
    dialogs.choose(path("lp.ftr"));
    Main->SaveAsMClick(nullptr);
    const std::string old = read_bytes(designs_ / "lp.ftr");
    const std::string caption = Main->Caption();
    ASSERT_FALSE(old.empty());

    // A folder that does not exist.
    dialogs.choose((dir_ / "missing" / "a.ftr").string());
    // The design already belongs to lp.ftr, so the failed attempt must leave the path, the caption
    // and the recent list on that file and not on the one just chosen.
    Main->SaveAsMClick(nullptr);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "File Write Error");
    EXPECT_EQ(notices.notices[0].line2, "The previous file is unchanged");
    EXPECT_EQ(Main->recent_files, std::vector<std::string>{path("lp.ftr")});
    EXPECT_EQ(Main->design_file_path, path("lp.ftr"));
    EXPECT_EQ(Main->Caption(), caption);

    // A read-only folder: the old file stays byte for byte (root writes anyway).
    if (::geteuid() != 0) {
        fs::permissions(designs_, fs::perms::owner_read | fs::perms::owner_exec);
        // Without a changed value, a save that got through would write the same bytes and the
        // comparison with `old` would prove nothing.
        Main->F1->SetText("2 GHz");  // a different design
        Main->SaveMClick(nullptr);
        // Write access comes back before the next `ASSERT`, which leaves the test when it fails
        // and would otherwise leave the folder locked.
        fs::permissions(designs_, fs::perms::owner_all);
        ASSERT_EQ(notices.notices.size(), 2u);
        EXPECT_EQ(notices.notices[1].title, "File Write Error");
        EXPECT_EQ(read_bytes(designs_ / "lp.ftr"), old);
        EXPECT_EQ(files_in(designs_), 1);
        EXPECT_TRUE(Main->has_design_file);
    }
}

// A design file its owner made read-only (0444, in a writable folder): Save does not rename
// over it; it says "File Write Error", and the file keeps its bytes and its mode.
TEST_F(DesignFileCommandsTest, SaveOverAReadOnlyFileIsRefused) {
    RecordingNoticeSink notices;
    FileDialogScript dialogs;
    dialogs.choose(path("lp.ftr"));
    Main->SaveAsMClick(nullptr);
    ASSERT_TRUE(notices.notices.empty());
    const std::string old = read_bytes(designs_ / "lp.ftr");
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(designs_ / "lp.ftr", read_only);
    Main->F1->SetText("2 GHz");  // a different design
    Main->SaveMClick(nullptr);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "File Write Error");
    EXPECT_NE(notices.notices[0].line1.find("read-only"), std::string::npos) << notices.notices[0].line1;
    EXPECT_EQ(notices.notices[0].line2, "The previous file is unchanged");
    EXPECT_EQ(read_bytes(designs_ / "lp.ftr"), old);
    EXPECT_EQ(fs::status(designs_ / "lp.ftr").permissions() & fs::perms::all, read_only);
    EXPECT_EQ(files_in(designs_), 1);
    EXPECT_EQ(dialogs.unexpected(), 0);
    fs::permissions(designs_ / "lp.ftr", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(DesignFileCommandsTest, AFileSizeLimitFailsTheSaveWithTheOldFileIntact) {
    FileDialogScript dialogs;
    dialogs.choose(path("lp.ftr"));
    Main->SaveAsMClick(nullptr);
    const std::string old = read_bytes(designs_ / "lp.ftr");
    Main->F1->SetText("2 GHz");
    // The size limit holds for a whole process, and a lowered hard limit cannot be raised again
    // without privilege, so only a child takes it. The child starts with a copy of the window,
    // including the new F1.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // A write past 100 bytes now fails. Because SIGXFSZ is ignored, it fails with an error the
        // save can handle instead of killing the child.
        rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child reports through its exit code: 1 when the save claims success, 2 when it fails
        // without an error text, 0 when it fails and says why. `_exit` skips the exit handlers and
        // static destructors copied from the parent.
        const bool written = Main->save_filter_file(path("lp.ftr").c_str());
        ::_exit(written ? 1 : Main->last_save_error.empty() ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child's memory is gone, but it worked on the same disk, so the parent sees exactly what
    // the failed save left behind.
    EXPECT_EQ(read_bytes(designs_ / "lp.ftr"), old);
    EXPECT_EQ(files_in(designs_), 1);
}

TEST_F(DesignFileCommandsTest, TheSupportFileCarriesTheTailAndLeavesTheUsersFileAlone) {
    write_bytes(settings_file("registry.ini"), "key=1\n");
    calvera::ui::install_support_file_writer();
    ifailpont = 84;
    const std::string support = settings_file("Email_Me_to_Pellarin_Support.ftr");
    ASSERT_TRUE(write_design_file(support.c_str()));
    const std::string text = read_bytes(support);
    EXPECT_NE(text.find("\nENDOFDATA=1\nifailpont=84\n"), std::string::npos);
    // First and last occurrence at the same place means there is just one; the check above already
    // showed that there is at least one.
    EXPECT_EQ(text.find("ENDOFDATA=1"), text.rfind("ENDOFDATA=1"));  // the design's end line, once
    EXPECT_NE(text.find("\n\n\n*** ini_file_name=registry.ini ***\nkey=1\n"), std::string::npos);
    EXPECT_TRUE(Main->recent_files.empty());
    EXPECT_FALSE(Main->has_design_file);
    EXPECT_EQ(Main->Caption(), Main->product_title);

    FileDialogScript dialogs;
    dialogs.choose(path("mine.ftr"));
    Main->SaveMClick(nullptr);
    EXPECT_EQ(dialogs.asked().size(), 1u);  // Save asked: the support file is not the design's file
    // The user's file ends with its end line and carries no tail.
    const std::string mine = read_bytes(designs_ / "mine.ftr");
    EXPECT_EQ(mine.find("ENDOFDATA=1\n"), mine.size() - std::string("ENDOFDATA=1\n").size());
    EXPECT_EQ(mine.find("ifailpont"), std::string::npos);
    // `TearDown` empties only the reader, so the writer is emptied here.
    set_design_file_writer({});
}

TEST_F(DesignFileCommandsTest, TheRecentItemsFollowTheListFile) {
    const auto file_items = [] {
        std::vector<std::string> captions;
        for (int i = 0; i < Main->FileM->Count(); ++i) captions.push_back(Main->FileM->Items(i)->Caption());
        return captions;
    };
    Main->LoadRecentFiles();  // no list file
    EXPECT_EQ(file_items().back(), "E&xit");
    // With no list, Exit directly follows `N4`: neither recent items nor a second separator are
    // there.
    EXPECT_EQ(file_items()[Main->FileM->IndexOf(Main->N4) + 1], "E&xit");

    const std::vector<std::string> five = {path("1.ftr"), path("2.ftr"), path("3.ftr"), path("4.ftr"), path("5.ftr")};
    std::string bytes;
    for (const std::string& p : five) bytes += p + "\n";
    write_bytes(settings_file("filelist.ini"), bytes);
    Main->LoadRecentFiles();
    EXPECT_EQ(Main->recent_files, five);
    // The recent items start right after `N4`, so the five paths fill `first` to `first + 4` and a
    // separator stands at `first + 5`, before Exit.
    const int first = Main->FileM->IndexOf(Main->N4) + 1;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(file_items()[first + i], five[i]);
    EXPECT_EQ(file_items()[first + 5], "-");
    EXPECT_FALSE(Main->recent_items[0]->Enabled());  // no reader installed

    install_reader({path("4.ftr")});
    // Installing a reader enables the items already in the menu; the list is not loaded again in
    // between.
    EXPECT_TRUE(Main->recent_items[0]->Enabled());
    RecordingNoticeSink notices;
    // The index counts from zero, so 2 is 3.ftr. The double reads only 4.ftr, so the entry is
    // dropped from both the list and its file, and the later ones move up.
    Main->OpenRecentFile(2);  // 3.ftr cannot be read
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "File Read Error");
    const std::vector<std::string> four = {five[0], five[1], five[3], five[4]};
    EXPECT_EQ(Main->recent_files, four);
    EXPECT_EQ(read_bytes(settings_file("filelist.ini")), five[0] + "\n" + five[1] + "\n" + five[3] + "\n" + five[4]);
    // The item of slot 2 now shows and opens 4.ftr.
    EXPECT_EQ(Main->recent_items[2]->Caption(), five[3]);
    // The click must use the path now in the slot, not the one it was created with. A successful
    // read then moves 4.ftr to the front.
    Main->recent_items[2]->Click();
    EXPECT_EQ(read_.back(), five[3]);
    EXPECT_EQ(Main->recent_files.front(), five[3]);
    EXPECT_TRUE(Main->has_design_file);
    EXPECT_EQ(Main->design_file_path, five[3]);
    EXPECT_EQ(Main->Caption(), Main->product_title + "     >  4.ftr");
}

TEST_F(DesignFileCommandsTest, ExamplesAndTheStartUpFileReadThroughTheReader) {
    examples_folder = (dir_ / "program" / "Examples").string();
    const std::string example = examples_folder + "/Digital Examples/iir.ftr";
    fs::create_directories(examples_folder + "/Digital Examples");
    write_bytes(example, "Calvera=13.3\n");
    install_reader({example, path("Lp.FTR")});
    FileDialogScript dialogs;
    dialogs.choose(example);
    Main->Digital1Click(nullptr);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].initial_dir, examples_folder + "/Digital Examples");
    EXPECT_EQ(read_, std::vector<std::string>{example});
    EXPECT_EQ(Main->Caption(), Main->product_title + "     > iir.ftr");
    // An example does not become the design's file and stays out of the recent list.
    EXPECT_FALSE(Main->has_design_file);
    EXPECT_TRUE(Main->recent_files.empty());

    Main->open_startup_file(path("lp.txt"));
    EXPECT_EQ(read_.size(), 1u);  // not a design file name: not read
    // The extension counts in capitals too, and unlike an example, a start-up file becomes the
    // design's file and enters the recent list.
    Main->open_startup_file(path("Lp.FTR"));
    EXPECT_EQ(read_.back(), path("Lp.FTR"));
    EXPECT_EQ(Main->recent_files, std::vector<std::string>{path("Lp.FTR")});
    EXPECT_EQ(Main->design_file_path, path("Lp.FTR"));
}
