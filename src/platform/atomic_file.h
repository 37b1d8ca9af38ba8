#pragma once
// The one way the program writes a file. The text goes to a new temporary file in the target's
// own folder; only when every byte is written and on the disk does the temporary take the
// target's name, in one rename. A crash, a full disk or an I/O error therefore never leaves a
// torn file: the target is either the old file, byte for byte, or the whole new one.
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace calvera::platform {

// The system calls the writer makes, replaceable so that tests can make each step fail. Each
// returns what the POSIX call returns and leaves errno set on failure.
struct file_system_calls {
    std::function<int(char* pattern)> make_temporary = nullptr;  // mkstemp
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write = nullptr;
    std::function<int(int fd)> sync = nullptr;                   // fsync of the file
    std::function<int(int fd)> close = nullptr;
    std::function<int(const char* from, const char* to)> rename = nullptr;
    std::function<int(const char* folder)> sync_folder = nullptr;  // open + fsync of the folder
    static const file_system_calls& real();
};

class atomic_text_file {
public:
    // Creates the temporary beside the target (".<name>.calvera-tmp-XXXXXX", a name mkstemp
    // makes unique and unpredictable) and holds a lock on it until it is renamed or removed. A
    // target that is a symbolic link is written at the file the link names, so that the link
    // stays a link. Temporaries that killed writes left in that folder are removed first (see
    // remove_stale_temporaries).
    explicit atomic_text_file(std::string target, const file_system_calls& calls = file_system_calls::real());
    ~atomic_text_file();  // a file never committed is abandoned
    atomic_text_file(const atomic_text_file&) = delete;
    atomic_text_file& operator=(const atomic_text_file&) = delete;

    // Appends bytes. After the first failure nothing more is written and the failure is kept.
    void write(std::string_view bytes);
    // Writes what is buffered, puts the file on the disk, gives it the old file's mode (a new
    // file gets what an ordinary create gives), renames it over the target and puts the folder
    // entry on the disk. A target that may not be written (no write permission for this user,
    // or none for anybody: a file its owner made read-only binds the superuser too) is refused
    // before the rename. True when every step succeeded; otherwise the temporary is removed,
    // the target is as it was, and error() says why.
    bool commit();
    // Removes the temporary; the target is untouched.
    void abandon();

    bool ok() const { return error_.empty(); }
    // The first failure, as "Cannot write "<target>": <reason>"; empty while all is well.
    const std::string& error() const { return error_; }
    // The file that is (or would be) replaced: the target with symbolic links followed.
    const std::string& destination() const { return destination_; }

private:
    bool flush();
    void fail(std::string_view what, int error_number);
    void release_lock();

    const file_system_calls& calls_;
    std::string target_;
    std::string destination_;
    std::string temporary_;
    std::string buffer_;
    std::string error_;
    int fd_ = -1;
    int lock_fd_ = -1;  // the temporary's lock, held until it is renamed or removed
    bool finished_ = false;
};

// Removes from the folder the temporaries of this writer that no write still holds: the ones a
// killed or crashed write left (files of the writer's temporary name only, regular, of one
// link, owned by the user, and unlocked; nothing else is touched, and a failure leaves the file
// where it is). Every write sweeps its target's folder; the program sweeps its own folders
// when it starts.
void remove_stale_temporaries(const std::string& folder);

// Writes the whole text to the file through atomic_text_file. Empty when it succeeded,
// otherwise the reason.
std::string write_file_atomically(const std::string& path, std::string_view text,
                                  const file_system_calls& calls = file_system_calls::real());

}  // namespace calvera::platform
