#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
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

// Whether a folder entry has the name this writer gives the target's temporaries: "." + the
// target's name + "." + the six letters and digits mkstemp puts in.
bool is_temporary_name(std::string_view entry, std::string_view target_name) {
    constexpr std::size_t suffix = 6;
    if (entry.size() != target_name.size() + 2 + suffix) return false;
    if (entry[0] != '.' || entry.substr(1, target_name.size()) != target_name || entry[target_name.size() + 1] != '.')
        return false;
    for (const char c : entry.substr(entry.size() - suffix)) {
        const bool alphanumeric = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return false;
    }
    return true;
}

// Removes what an earlier write of the same target left when it was killed before its rename:
// files of the temporaries' name in the target's folder, older than a day (no write of ours
// runs that long, so none of them belongs to a write still going on), regular, of one link and
// owned by this user. Nothing else is touched, and a failure only leaves the file where it is.
void remove_stale_temporaries(const fs::path& folder, const std::string& target_name) {
    constexpr time_t a_day = 24 * 60 * 60;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        if (!is_temporary_name(e->d_name, target_name)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid()) continue;
        if (now - st.st_mtime <= a_day) continue;
        ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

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
    remove_stale_temporaries(folder, destination.filename().string());
    std::string pattern = (folder / ("." + destination.filename().string() + ".XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    fd_ = calls_.make_temporary(buffer.data());
    if (fd_ < 0) {
        fail("", errno);
        return;
    }
    temporary_ = buffer.data();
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
        const mode_t mode = ::stat(destination_.c_str(), &old) == 0 ? (old.st_mode & 07777) : creation_mode();
        if (::fchmod(fd_, mode) != 0) fail("", errno);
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
    finished_ = true;
    // The rename is only lasting once the folder entry is on the disk. The new file is in
    // place whatever this says; a failure is still reported, as the file may not survive a
    // power loss.
    const fs::path folder = fs::path(destination_).has_parent_path() ? fs::path(destination_).parent_path() : ".";
    if (calls_.sync_folder(folder.c_str()) != 0) fail("", errno);
    return ok();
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
