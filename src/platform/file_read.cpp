#include "platform/file_read.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calvera::platform {

namespace {

class descriptor {
public:
    explicit descriptor(int fd) : fd_(fd) {}
    ~descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A regular file opened for reading, with its size; -1 when there is none.
int open_regular(const std::string& path, off_t& size) {
    // Without O_NONBLOCK the open of a pipe would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return -1;
    }
    size = st.st_size;
    return fd;
}

// Reads until the end of the file or until `room` bytes are read and one more is asked for;
// false on a read error or when the file holds more than `room` bytes and `more_fails`.
bool read_into(int fd, std::string& bytes, std::size_t room, bool more_fails) {
    char buffer[65536];
    for (;;) {
        const std::size_t ask = more_fails ? sizeof buffer : std::min(sizeof buffer, room - bytes.size());
        if (ask == 0) return true;
        const ssize_t n = ::read(fd, buffer, ask);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // A file that grows while it is read is held to the same bound.
        if (static_cast<std::size_t>(n) > room - bytes.size()) return false;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::optional<std::string> read_whole_file(const std::string& path, std::size_t limit) {
    off_t size = 0;
    const descriptor fd(open_regular(path, size));
    if (fd.get() < 0 || static_cast<unsigned long long>(size) > limit) return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    if (!read_into(fd.get(), bytes, limit, true)) return std::nullopt;
    return bytes;
}

std::optional<std::string> read_file_head(const std::string& path, std::size_t count) {
    off_t size = 0;
    const descriptor fd(open_regular(path, size));
    if (fd.get() < 0) return std::nullopt;
    std::string bytes;
    if (!read_into(fd.get(), bytes, count, false)) return std::nullopt;
    return bytes;
}

}  // namespace calvera::platform
