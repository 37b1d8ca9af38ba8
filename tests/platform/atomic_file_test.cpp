// The safe writer: a new file or a whole replacement, never a torn file; every step made to
// fail leaves the old file byte for byte and no temporary behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace fs = std::filesystem;
using namespace calvera::platform;

namespace {

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "calvera-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "calvera.ini").string();
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The names in the folder: the target alone once a write is over.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    fs::path dir_;
    std::string path_;
};

mode_t current_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

TEST_F(AtomicFile, NewFileGetsTheTextAndAnOrdinaryCreatesMode) {
    EXPECT_EQ(write_file_atomically(path_, "Calvera=13.3\nOrder=5\n"), "");
    EXPECT_EQ(read(path_), "Calvera=13.3\nOrder=5\n");
    EXPECT_EQ(names(), std::vector<std::string>{"calvera.ini"});
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~current_umask());
}

TEST_F(AtomicFile, ExistingFileIsReplacedWholeAndKeepsItsMode) {
    std::ofstream(path_) << std::string(100000, 'o');
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string text(200000, 'n');  // more than one write chunk
    EXPECT_EQ(write_file_atomically(path_, text), "");
    EXPECT_EQ(read(path_), text);
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(), std::vector<std::string>{"calvera.ini"});
}

TEST_F(AtomicFile, SymbolicLinkIsWrittenThroughAndStaysALink) {
    fs::create_directory(dir_ / "real");
    std::ofstream(dir_ / "real" / "pos.ini") << "old\n";
    fs::create_symlink("real/pos.ini", dir_ / "pos.ini");
    EXPECT_EQ(write_file_atomically((dir_ / "pos.ini").string(), "new\n"), "");
    EXPECT_TRUE(fs::is_symlink(dir_ / "pos.ini"));
    EXPECT_EQ(read((dir_ / "real" / "pos.ini").string()), "new\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, AbandonedFileLeavesTheOldOne) {
    std::ofstream(path_) << "old";
    {
        atomic_text_file file(path_);
        file.write("half of the new");
        // no commit: a failure elsewhere ended the save
    }
    EXPECT_EQ(read(path_), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"calvera.ini"});
}

struct failing_step {
    const char* name;
    void (*spoil)(file_system_calls&);
    const char* reason;
};

void PrintTo(const failing_step& s, std::ostream* os) { *os << s.name; }

class AtomicFileStep : public AtomicFile, public ::testing::WithParamInterface<failing_step> {};

TEST_P(AtomicFileStep, FailureLeavesTheOldFileAndNoTemporary) {
    std::ofstream(path_) << "old contents\n";
    file_system_calls calls = file_system_calls::real();
    GetParam().spoil(calls);
    const std::string error = write_file_atomically(path_, std::string(70000, 'x'), calls);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_NE(error.find(path_), std::string::npos) << error;
    EXPECT_EQ(read(path_), "old contents\n");
    EXPECT_EQ(names(), std::vector<std::string>{"calvera.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AtomicFileStep,
    ::testing::Values(
        failing_step{"create",
                     [](file_system_calls& c) { c.make_temporary = [](char*) { errno = EACCES; return -1; }; },
                     std::strerror(EACCES)},
        failing_step{"write",
                     [](file_system_calls& c) {
                         c.write = [](int, const void*, std::size_t) -> ssize_t { errno = ENOSPC; return -1; };
                     },
                     std::strerror(ENOSPC)},
        failing_step{"short_then_full",
                     [](file_system_calls& c) {
                         c.write = [calls = 0](int fd, const void* data, std::size_t size) mutable -> ssize_t {
                             if (++calls == 1) return ::write(fd, data, size / 2);
                             errno = ENOSPC;
                             return -1;
                         };
                     },
                     std::strerror(ENOSPC)},
        failing_step{"sync", [](file_system_calls& c) { c.sync = [](int) { errno = EIO; return -1; }; },
                     std::strerror(EIO)},
        failing_step{"close",
                     [](file_system_calls& c) {
                         c.close = [](int fd) {
                             ::close(fd);
                             errno = EIO;
                             return -1;
                         };
                     },
                     std::strerror(EIO)},
        failing_step{"rename",
                     [](file_system_calls& c) { c.rename = [](const char*, const char*) { errno = EXDEV; return -1; }; },
                     std::strerror(EXDEV)}),
    [](const ::testing::TestParamInfo<failing_step>& info) { return std::string(info.param.name); });

// After the rename the new file is in place; a folder that cannot be put on the disk is still
// reported, as the rename might not survive a power loss.
TEST_F(AtomicFile, FolderSyncFailureIsReportedWithTheNewFileInPlace) {
    std::ofstream(path_) << "old";
    file_system_calls calls = file_system_calls::real();
    calls.sync_folder = [](const char*) { errno = EIO; return -1; };
    EXPECT_NE(write_file_atomically(path_, "new", calls), "");
    EXPECT_EQ(read(path_), "new");
    EXPECT_EQ(names(), std::vector<std::string>{"calvera.ini"});
}

// A real full disk: a child process whose file-size limit is below the new text.
TEST_F(AtomicFile, FileSizeLimitLeavesTheOldFile) {
    std::ofstream(path_) << "old contents\n";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string error = write_file_atomically(path_, std::string(100000, 'x'));
        ::_exit(error.find(std::strerror(EFBIG)) != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read(path_), "old contents\n");
    EXPECT_EQ(names(), std::vector<std::string>{"calvera.ini"});
}

// A write killed before its rename leaves its temporary; the next write of the same file
// removes those older than a day, and nothing else: not a fresh one (a write may be running),
// not another file's, not a name of another shape, not a link or a file with a second name.
TEST_F(AtomicFile, StaleTemporariesOfTheSameFileAreRemovedAndNothingElse) {
    const auto age = [](const fs::path& p, time_t seconds, bool link) {
        const timespec when[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), when, link ? AT_SYMLINK_NOFOLLOW : 0), 0) << p;
    };
    constexpr time_t two_days = 2 * 24 * 3600;
    struct entry {
        const char* name;
        time_t age;
        bool removed;
    };
    const entry files[] = {
        {".calvera.ini.AbC123", two_days, true},   {".calvera.ini.zz9900", 25 * 3600, true},
        {".calvera.ini.Fresh1", 3600, false},      {".calvera.ini.AbC12", two_days, false},
        {".calvera.ini.AbC1234", two_days, false}, {".calvera.ini.AbC-12", two_days, false},
        {"calvera.ini.AbC123", two_days, false},   {".other.ini.AbC123", two_days, false},
        {".calvera.ini~", two_days, false},        {"notes.txt", two_days, false},
    };
    for (const entry& f : files) {
        std::ofstream(dir_ / f.name) << "left";
        age(dir_ / f.name, f.age, false);
    }
    // A link of the temporaries' name, and a file with a second name elsewhere in the folder.
    std::ofstream(dir_ / "kept.txt") << "mine";
    fs::create_symlink(dir_ / "kept.txt", dir_ / ".calvera.ini.Link00");
    age(dir_ / ".calvera.ini.Link00", two_days, true);
    fs::create_hard_link(dir_ / "kept.txt", dir_ / ".calvera.ini.Hard00");
    age(dir_ / "kept.txt", two_days, false);

    ASSERT_EQ(write_file_atomically(path_, "new"), "");
    EXPECT_EQ(read(path_), "new");
    for (const entry& f : files) EXPECT_EQ(fs::exists(fs::symlink_status(dir_ / f.name)), !f.removed) << f.name;
    EXPECT_TRUE(fs::is_symlink(dir_ / ".calvera.ini.Link00"));
    EXPECT_EQ(read((dir_ / ".calvera.ini.Hard00").string()), "mine");
    EXPECT_EQ(read((dir_ / "kept.txt").string()), "mine");
}

TEST_F(AtomicFile, ReadOnlyFolderLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    std::ofstream(path_) << "old";
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_NE(write_file_atomically(path_, "new"), "");
    EXPECT_EQ(read(path_), "old");
}

TEST_F(AtomicFile, MissingFolderIsReported) {
    EXPECT_NE(write_file_atomically((dir_ / "gone" / "x.ini").string(), "x"), "");
    EXPECT_FALSE(fs::exists(dir_ / "gone"));
}
