/*
 * Saves a text by filling a temporary file beside the target and renaming it over the target at
 * commit. The constructor settles the real path, creates the temporary and gives it its mode;
 * write sends bytes straight to the descriptor. The first failure stays in error_ and makes the
 * later steps skip their work, so commit needs only one check before it cleans up. The step chosen
 * for failure is shared by all writers in the process.
 */
#include "platform/atomic_text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calvera::platform {

namespace {

std::optional<atomic_step> failing_step;

// Whether the seam makes this step fail (with EIO, as a failing disk would).
bool seam_fails(atomic_step step) {
    if (failing_step == step) {
        errno = EIO;
        return true;
    }
    return false;
}

// The file a path names after following symbolic links (at most 40, as the system does).
std::string resolve_links(std::string path) {
    namespace fs = std::filesystem;
    // A path that does not exist yet is no link and comes back unchanged. Links that form a circle
    // end at the hop limit with the name reached by then.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)) || ec) break;
        const fs::path link = fs::read_symlink(path, ec);
        if (ec) break;
        // A relative link counts from the folder that holds it: /a/link naming ../b/f gives
        // /a/../b/f, which becomes /b/f.
        path = (link.is_absolute() ? link : fs::path(path).parent_path() / link).lexically_normal().string();
    }
    return path;
}

std::string folder_of(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent part; "." keeps the later open and the temporary's path
    // valid.
    return folder.empty() ? "." : folder;
}

mode_t creation_mode() {
    // The mask can only be read by setting it, so it is set to 0 and put back at once. A mask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void set_atomic_file_failure(std::optional<atomic_step> step) { failing_step = step; }

atomic_text_file::atomic_text_file(std::string target) : target_(resolve_links(std::move(target))) {
    const std::string name = std::filesystem::path(target_).filename().string();
    // The temporary must share the target's folder because a rename cannot cross file systems.
    std::string pattern = folder_of(target_) + "/." + name + ".XXXXXX";
    if (seam_fails(atomic_step::create)) {
        fail("create", errno);
        return;
    }
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
        fail("create", errno);
        return;
    }
    // mkstemp has replaced the X's in place. The name is stored only once the file exists, so
    // abandon never unlinks a file that was not created here.
    temporary_ = pattern;
    struct stat old {};
    // mkstemp creates the file with mode 0600, which the rename would carry over to the target.
    const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : creation_mode();
    if (::fchmod(fd_, mode) != 0) fail("create", errno);
}

atomic_text_file::~atomic_text_file() {
    if (!committed_) abandon();
}

void atomic_text_file::fail(const char* step, int error_number) {
    if (error_.empty()) error_ = std::string(step) + " " + target_ + ": " + std::strerror(error_number);
}

void atomic_text_file::abandon() {
    // Both members are reset, so the destructor may call this again after a failed commit.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void atomic_text_file::write(std::string_view text) {
    if (failed() || fd_ < 0) return;
    while (!text.empty()) {
        if (seam_fails(atomic_step::write)) {
            fail("write", errno);
            return;
        }
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write", errno);
            return;
        }
        // A write may take only part of the text: after 4 of 10 bytes the loop goes on with the
        // other 6.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool atomic_text_file::commit() {
    if (committed_) return !failed();
    // The contents must be on the disk before the rename; otherwise a power loss could leave the
    // new name on an incomplete file.
    if (!failed() && (seam_fails(atomic_step::flush) || ::fsync(fd_) != 0)) fail("flush", errno);
    if (!failed()) {
        // The descriptor is given up before close is checked, so that abandon does not close it a
        // second time when close fails.
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) fail("close", errno);
    }
    if (!failed() && (seam_fails(atomic_step::rename) || ::rename(temporary_.c_str(), target_.c_str()) != 0))
        fail("rename", errno);
    if (failed()) {
        abandon();
        return false;
    }
    // The temporary's name no longer exists after the rename, so there is nothing left to unlink.
    temporary_.clear();
    committed_ = true;
    // The new name is made durable in the folder; the file is in place whatever this gives.
    const int folder = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool write_text_file_atomically(const std::string& path, std::string_view text, std::string* error) {
    atomic_text_file file(path);
    file.write(text);
    const bool ok = file.commit();
    if (!ok && error) *error = file.error();
    return ok;
}

}  // namespace calvera::platform
