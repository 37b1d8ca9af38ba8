// The safe writer: a new file or a whole replacement, never a torn file; every step made to
// fail leaves the old file byte for byte and no temporary behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

namespace {

// The names in the folder that have the shape of this writer's temporaries.
bool is_marked_temporary(const std::string& name) {
    const std::string mark = ".calvera-tmp-";
    const std::size_t at = name.rfind(mark);
    return !name.empty() && name[0] == '.' && at != std::string::npos && at + mark.size() + 6 == name.size();
}

void make_old(const fs::path& p, time_t seconds, bool link = false) {
    const timespec when[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), when, link ? AT_SYMLINK_NOFOLLOW : 0), 0) << p;
}

constexpr time_t two_days = 2 * 24 * 3600;

}  // namespace

// The user's own files beside a target, of the shape an earlier writer gave its temporaries
// ("." + name + "." + six letters or digits) and older than a day: a save of the target, of
// the settings and of the window positions keeps every one of them byte for byte.
TEST_F(AtomicFile, UsersFilesBesideTheTargetAreNeverSwept) {
    std::ifstream list(std::string(CALVERA_TEST_DATA_DIR) + "/platform/user_files_beside_saves.txt");
    std::vector<std::string> users;
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') users.push_back(line);
    ASSERT_GE(users.size(), 3u);
    for (const std::string& name : users) {
        std::ofstream(dir_ / name) << "the user's " << name;
        make_old(dir_ / name, two_days);
    }
    for (const char* target : {"design.ftr", "calvera.ini", "pos.ini"})
        ASSERT_EQ(write_file_atomically((dir_ / target).string(), "new"), "") << target;
    for (const std::string& name : users) EXPECT_EQ(read((dir_ / name).string()), "the user's " + name) << name;
}

// A temporary is marked as this writer's, unique and unpredictable: two writes of one target
// at once get two names, neither fixed.
TEST_F(AtomicFile, TemporariesAreMarkedAndUnique) {
    atomic_text_file first(path_);
    atomic_text_file second(path_);
    ASSERT_TRUE(first.ok() && second.ok());
    std::vector<std::string> temporaries;
    for (const std::string& name : names())
        if (is_marked_temporary(name)) temporaries.push_back(name);
    ASSERT_EQ(temporaries.size(), 2u);
    EXPECT_NE(temporaries[0], temporaries[1]);
    for (const std::string& t : temporaries) EXPECT_EQ(t.rfind(".calvera.ini.calvera-tmp-", 0), 0u) << t;
    first.write("one");
    second.write("two");
    EXPECT_TRUE(first.commit());
    EXPECT_TRUE(second.commit());
    EXPECT_EQ(read(path_), "two");
    EXPECT_EQ(names(), std::vector<std::string>{"calvera.ini"});
}

// A target name as long as a folder entry may be still has room for its temporary.
TEST_F(AtomicFile, LongestTargetNameIsWritten) {
    const std::string name = std::string(251, 'd') + ".ftr";
    EXPECT_EQ(write_file_atomically((dir_ / name).string(), "new"), "");
    EXPECT_EQ(names(), std::vector<std::string>{name});
}

// Writes killed before their rename leave their temporaries; the sweep of the folder (every
// write's, and the program's at start-up) removes each one no write holds, fresh or old, and
// nothing else: not the temporary of a write still going on, not a link or a file with a
// second name of the temporaries' shape, not another file.
TEST_F(AtomicFile, SweepRemovesTheTemporariesOfKilledWritesAndNothingElse) {
    // Writes that run side by side, each killed while it writes: none of their sweeps may take
    // another's temporary, so all of them are left.
    constexpr int kills = 12;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kills; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            atomic_text_file file(i % 2 == 0 ? path_ : (dir_ / "design.ftr").string());
            file.write(std::string(100000, 'x'));
            const char written = file.ok() ? 'y' : 'n';
            if (::write(ready[1], &written, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        children.push_back(child);
    }
    for (int i = 0; i < kills; ++i) {
        char written = 0;
        ASSERT_EQ(::read(ready[0], &written, 1), 1);
        EXPECT_EQ(written, 'y');
    }
    for (const pid_t child : children) {
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    ::close(ready[0]);
    ::close(ready[1]);
    const auto marked = [this] {
        int n = 0;
        for (const std::string& name : names()) n += is_marked_temporary(name) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(marked(), kills);

    std::ofstream(dir_ / "kept.txt") << "mine";
    fs::create_symlink(dir_ / "kept.txt", dir_ / ".calvera.ini.calvera-tmp-Link00");
    fs::create_hard_link(dir_ / "kept.txt", dir_ / ".calvera.ini.calvera-tmp-Hard00");
    std::ofstream(dir_ / ".calvera.ini.calvera-tmp-Old000") << "left two days ago";
    make_old(dir_ / ".calvera.ini.calvera-tmp-Old000", two_days);
    std::ofstream(dir_ / "notes.calvera-tmp-AbC123") << "no leading dot";
    std::ofstream(dir_ / ".calvera.ini.calvera-tmp-AbC12") << "five characters";

    atomic_text_file running((dir_ / "pos.ini").string());
    running.write("still going");
    remove_stale_temporaries(dir_.string());
    EXPECT_EQ(marked(), 1 + 2) << "the running write's temporary, the link and the second name";
    EXPECT_TRUE(fs::is_symlink(dir_ / ".calvera.ini.calvera-tmp-Link00"));
    EXPECT_EQ(read((dir_ / ".calvera.ini.calvera-tmp-Hard00").string()), "mine");
    EXPECT_EQ(read((dir_ / "kept.txt").string()), "mine");
    EXPECT_TRUE(fs::exists(dir_ / "notes.calvera-tmp-AbC123"));
    EXPECT_TRUE(fs::exists(dir_ / ".calvera.ini.calvera-tmp-AbC12"));

    // Another write's own sweep leaves the running one alone too, and it still commits.
    ASSERT_EQ(write_file_atomically(path_, "new"), "");
    EXPECT_TRUE(running.commit()) << running.error();
    EXPECT_EQ(read((dir_ / "pos.ini").string()), "still going");
    EXPECT_EQ(marked(), 2);
}

// A target that may not be written is refused before the rename, which needs only the
// folder's permission: a file its owner made read-only stays byte for byte with its mode, for
// the superuser too; a file with any write permission for this user is replaced.
TEST_F(AtomicFile, ReadOnlyTargetIsRefusedAndKept) {
    struct mode_case {
        mode_t mode;
        bool replaced;
    };
    const mode_case cases[] = {{0444, false}, {0400, false}, {0440, false}, {0555, false},
                               {0644, true},  {0600, true},  {0200, true}};
    for (const mode_case& c : cases) {
        std::ofstream(path_, std::ios::trunc) << "old contents\n";
        ASSERT_EQ(::chmod(path_.c_str(), c.mode), 0);
        const std::string error = write_file_atomically(path_, "new contents\n");
        if (c.replaced) {
            EXPECT_EQ(error, "") << std::oct << c.mode;
        } else {
            EXPECT_NE(error.find("read-only"), std::string::npos) << std::oct << c.mode << ": " << error;
            EXPECT_NE(error.find(path_), std::string::npos) << error;
            ::chmod(path_.c_str(), 0600);
            EXPECT_EQ(read(path_), "old contents\n") << std::oct << c.mode;
        }
        struct stat st {};
        ASSERT_EQ(::stat(path_.c_str(), &st), 0);
        if (c.replaced) EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.mode;
        EXPECT_EQ(names(), std::vector<std::string>{"calvera.ini"}) << std::oct << c.mode;
        ::chmod(path_.c_str(), 0600);
    }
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
