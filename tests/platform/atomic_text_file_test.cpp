// The safe writer: every step made to fail leaves the old file byte-identical and no temporary;
// a real full file (RLIMIT_FSIZE in a child) too; modes, symbolic links and read-only folders.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/atomic_text_file.h"
#include "platform/controls_strings.h"

namespace fs = std::filesystem;
using calvera::platform::atomic_step;
using calvera::platform::atomic_text_file;
using calvera::platform::set_atomic_file_failure;
using calvera::platform::write_text_file_atomically;

namespace {

// Each test gets a new folder of its own, so counting the folder's entries after a write is enough
// to show whether a temporary stayed behind.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the pattern must be a writable string, and it
        // holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "calvera-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The forced failure is set through a free function, not held by the fixture, so it has to
        // be cleared here or it would reach the next test.
        set_atomic_file_failure(std::nullopt);
        // Unlinking entries needs write permission on the folder, so the owner's rights come back
        // before remove_all.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before put returns.
    static void put(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // The folder holds exactly these names.
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    fs::path dir_;
};

TEST_F(AtomicFileTest, WritesAndReplacesTheWholeFile) {
    const std::string p = path("calvera.ini");
    ASSERT_TRUE(write_text_file_atomically(p, "Calvera=13.3\nOrder=5\n"));
    EXPECT_EQ(read(p), "Calvera=13.3\nOrder=5\n");
    // The second text is shorter than the first; a writer that overwrote without truncating would
    // leave a tail of the old contents.
    ASSERT_TRUE(write_text_file_atomically(p, "short\n"));
    EXPECT_EQ(read(p), "short\n");
    EXPECT_EQ(entries(), 1u);
}

class AtomicStepTest : public AtomicFileTest, public ::testing::WithParamInterface<atomic_step> {};

TEST_P(AtomicStepTest, AFailingStepLeavesTheOldFileAndNoTemporary) {
    const std::string p = path("pos.ini");
    // The target exists beforehand, so the one entry expected at the end is this file, and a
    // second would be a temporary.
    put(p, "old contents\n");
    set_atomic_file_failure(GetParam());
    std::string error;
    EXPECT_FALSE(write_text_file_atomically(p, std::string(100000, 'x'), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find("pos.ini"), std::string::npos) << error;
    EXPECT_EQ(read(p), "old contents\n");
    EXPECT_EQ(entries(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Steps, AtomicStepTest,
                         ::testing::Values(atomic_step::create, atomic_step::write, atomic_step::flush,
                                           atomic_step::rename));

TEST_F(AtomicFileTest, AFileDroppedWithoutCommitLeavesNothing) {
    const std::string p = path("a.txt");
    put(p, "kept");
    {
        // The inner block ends the writer's life before the checks, with text written but never
        // committed.
        atomic_text_file f(p);
        f.write("half a fi");
    }
    EXPECT_EQ(read(p), "kept");
    EXPECT_EQ(entries(), 1u);
}

// A real full file: the file-size limit of a child process, with its signal ignored, makes the
// write fail with EFBIG.
TEST_F(AtomicFileTest, AFileSizeLimitLeavesTheOldFile) {
    const std::string p = path("big.ini");
    put(p, "previous\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit: returning from the body would run TearDown here too and
    // delete the folder the parent still checks.
    if (child == 0) {
        // By default SIGXFSZ kills the process, and WIFEXITED would then be false in the parent.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are 4096 bytes, so the 20000-byte text cannot fit in any file the
        // child writes.
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        // The exit code carries the result to the parent: 0 for a failure with a message, 1 for a
        // write that succeeded, 2 for a failure without a message.
        const bool ok = write_text_file_atomically(p, std::string(20000, 'y'), &error);
        ::_exit(ok ? 1 : error.empty() ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read(p), "previous\n");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, AnExistingFileKeepsItsModeAndANewOneGetsAnOrdinaryCreate) {
    const std::string p = path("mode.ini");
    put(p, "x");
    // Mode 0640 differs from the 0644 that an ordinary create gives under a 022 mask, so it tells
    // a kept mode from a fresh one.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(write_text_file_atomically(p, "y"));
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // The mask belongs to the whole process, so it is fixed for one write and put back: 0666
    // without 022 gives the 0644 expected below.
    const mode_t mask = ::umask(022);
    const std::string fresh = path("fresh.ini");
    ASSERT_TRUE(write_text_file_atomically(fresh, "z"));
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(AtomicFileTest, ASymbolicLinkIsWrittenThroughAndStays) {
    fs::create_directory(dir_ / "real");
    const std::string real = (dir_ / "real" / "calvera.ini").string();
    put(real, "old");
    const std::string link = path("calvera.ini");
    // The link's target is relative and resolves from the link's own folder, not from the working
    // directory.
    fs::create_symlink("real/calvera.ini", link);
    ASSERT_TRUE(write_text_file_atomically(link, "new"));
    // symlink_status looks at the link itself; status would follow it and report a regular file.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(read(real), "new");
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_ / "real"), {})), 1u);
}

TEST_F(AtomicFileTest, AReadOnlyFolderRefusesAndKeepsTheFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    const std::string p = path("ro.ini");
    put(p, "stays");
    // Read and search rights let the file be found, but no entry can be created or renamed in the
    // folder. The file itself stays writable, so overwriting it in place would not be refused.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(write_text_file_atomically(p, "changed", &error));
    EXPECT_FALSE(error.empty());
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(read(p), "stays");
    EXPECT_EQ(entries(), 1u);
}

}  // namespace

namespace {

// The string list's save goes through the safe writer: a failed save raises and keeps the file.
TEST_F(AtomicFileTest, StringListSaveKeepsTheOldFileWhenItFails) {
    const std::string p = path("memo.txt");
    TStrings list;
    list.Add("first");
    list.SaveToFile(p);
    EXPECT_EQ(read(p), "first\n");
    list.Add("second");
    // Armed only after the first save, so there is a good file to keep; the list now has two lines
    // while the file must still hold one.
    set_atomic_file_failure(atomic_step::flush);
    EXPECT_THROW(list.SaveToFile(p), std::runtime_error);
    EXPECT_EQ(read(p), "first\n");
    EXPECT_EQ(entries(), 1u);
}

}  // namespace
