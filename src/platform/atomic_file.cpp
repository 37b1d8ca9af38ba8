#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calvera::platform {

namespace {

namespace fs = std::filesystem;

// Buffered bytes are written once this many have gathered.
constexpr std::size_t write_chunk = 64 * 1024;
// Links followed at most before the target is taken as it stands (the system's own limit).
constexpr int longest_link_chain = 40;

int sync_folder_entry(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int result = ::fsync(fd);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return result;
}

// The target with symbolic links followed, each relative link read against its own folder.
std::string followed_links(const std::string& target) {
    fs::path path(target);
    for (int i = 0; i < longest_link_chain; ++i) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)) || error) break;
        const fs::path next = fs::read_symlink(path, error);
        if (error) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path.string();
}

// The mark in the name of every temporary this writer makes: "." + the target's name + the
// mark + the six letters and digits mkstemp puts in. A name of that shape is ours; a user's
// ".design.ftr.backup" is not (an earlier writer named its temporaries "." + name + "." + six
// characters, which cannot be told apart from such a file, so those are never touched).
constexpr std::string_view temporary_mark = ".calvera-tmp-";
constexpr std::size_t temporary_suffix = 6;
// The longest name a folder entry may have.
constexpr std::size_t longest_entry_name = 255;

bool is_temporary_name(std::string_view entry) {
    const std::size_t tail = temporary_mark.size() + temporary_suffix;
    if (entry.size() <= tail || entry[0] != '.') return false;
    if (entry.substr(entry.size() - tail, temporary_mark.size()) != temporary_mark) return false;
    for (const char c : entry.substr(entry.size() - temporary_suffix)) {
        const bool alphanumeric = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return false;
    }
    return true;
}

// The temporary's name before mkstemp fills it in; the target's part is cut when the whole
// would be longer than a folder entry may be (the name only helps a reader of the folder).
std::string temporary_pattern(const std::string& target_name) {
    const std::size_t room = longest_entry_name - 1 - temporary_mark.size() - temporary_suffix;
    return "." + target_name.substr(0, room) + std::string(temporary_mark) + std::string(temporary_suffix, 'X');
}

// A write holds an exclusive lock on its temporary from its creation until the rename has given
// it the target's name; a temporary whose lock can be taken belongs to no write still going on
// (the lock ends with the process, however it ended).
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

void remove_stale_temporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    const int dfd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (!is_temporary_name(e->d_name)) continue;
        struct stat named {};
        if (::fstatat(dfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(named.st_mode) || named.st_nlink != 1 || named.st_uid != ::geteuid()) continue;
        const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        // Removed only while its lock is held here, and only when the name still is that file:
        // a write that finds its temporary gone makes another one.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && same_file(opened, named) &&
            ::fstatat(dfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(opened, named))
            ::unlinkat(dfd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

namespace {

mode_t creation_mode() {
    // What open(…, O_CREAT, 0666) would give: the process's file-creation mask applied.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

const file_system_calls& file_system_calls::real() {
    static const file_system_calls calls{
        [](char* pattern) { return ::mkostemp(pattern, O_CLOEXEC); },
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        &sync_folder_entry,
    };
    return calls;
}

atomic_text_file::atomic_text_file(std::string target, const file_system_calls& calls)
    : calls_(calls), target_(std::move(target)), destination_(followed_links(target_)) {
    const fs::path destination(destination_);
    const fs::path folder = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    remove_stale_temporaries(folder.string());
    const std::string pattern = (folder / temporary_pattern(destination.filename().string())).string();
    // A sweep of another process may remove the new temporary before this one has locked it;
    // the write then makes another.
    constexpr int attempts = 8;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        fd_ = calls_.make_temporary(buffer.data());
        if (fd_ < 0) {
            fail("", errno);
            return;
        }
        temporary_ = buffer.data();
        // The lock lives on a second descriptor of the same open file, so that it is held from
        // here until after the rename although the written descriptor is closed before it. A
        // file system without locks leaves the temporary unlocked (and so never swept).
        lock_fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (lock_fd_ < 0 || ::flock(lock_fd_, LOCK_EX) != 0) return;
        struct stat opened {}, named {};
        if (::fstat(fd_, &opened) == 0 && ::lstat(temporary_.c_str(), &named) == 0 && same_file(opened, named)) return;
        calls_.close(fd_);
        fd_ = -1;
        ::close(lock_fd_);
        lock_fd_ = -1;
        temporary_.clear();
    }
    fail("", EEXIST);
}

atomic_text_file::~atomic_text_file() { abandon(); }

void atomic_text_file::fail(std::string_view what, int error_number) {
    if (!error_.empty()) return;
    error_ = "Cannot write \"" + target_ + "\": ";
    if (!what.empty()) error_ += std::string(what) + ": ";
    error_ += std::strerror(error_number != 0 ? error_number : EIO);
}

void atomic_text_file::write(std::string_view bytes) {
    if (!ok() || finished_) return;
    buffer_.append(bytes);
    if (buffer_.size() >= write_chunk) flush();
}

bool atomic_text_file::flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = calls_.write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail("", n == 0 ? EIO : errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return true;
}

bool atomic_text_file::commit() {
    if (finished_) return ok();
    if (ok() && flush()) {
        struct stat old {};
        const bool exists = ::stat(destination_.c_str(), &old) == 0;
        // A file its owner made read-only, or one this user may not write, is not replaced: the
        // rename needs only the folder's permission and would go over it.
        if (exists && S_ISREG(old.st_mode) && (::faccessat(AT_FDCWD, destination_.c_str(), W_OK, AT_EACCESS) != 0 ||
                                               (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0))
            fail("the file is read-only", EACCES);
        else if (::fchmod(fd_, exists ? (old.st_mode & 07777) : creation_mode()) != 0)
            fail("", errno);
    }
    if (ok() && calls_.sync(fd_) != 0) fail("", errno);
    if (fd_ >= 0) {
        const int closed = calls_.close(fd_);
        const int saved = errno;
        fd_ = -1;
        if (closed != 0) fail("", saved);
    }
    if (ok() && calls_.rename(temporary_.c_str(), destination_.c_str()) != 0) fail("", errno);
    if (!ok()) {
        abandon();
        return false;
    }
    temporary_.clear();
    release_lock();
    finished_ = true;
    // The rename is only lasting once the folder entry is on the disk. The new file is in
    // place whatever this says; a failure is still reported, as the file may not survive a
    // power loss.
    const fs::path folder = fs::path(destination_).has_parent_path() ? fs::path(destination_).parent_path() : ".";
    if (calls_.sync_folder(folder.c_str()) != 0) fail("", errno);
    return ok();
}

void atomic_text_file::release_lock() {
    if (lock_fd_ >= 0) ::close(lock_fd_);
    lock_fd_ = -1;
}

void atomic_text_file::abandon() {
    if (fd_ >= 0) {
        calls_.close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    release_lock();
    finished_ = true;
    buffer_.clear();
}

std::string write_file_atomically(const std::string& path, std::string_view text, const file_system_calls& calls) {
    atomic_text_file file(path, calls);
    file.write(text);
    file.commit();
    return file.error();
}

}  // namespace calvera::platform
