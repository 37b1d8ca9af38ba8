#pragma once
// One safe way of writing any file: the text goes to a temporary file with a unique name in the
// target's own folder; commit flushes it to the disk, closes it and renames it over the target,
// then makes the rename durable in the folder. Any failure (create, write, flush, close, rename)
// removes the temporary and leaves the old file byte-identical; so does a file that is dropped
// without commit. An existing target keeps its permission bits; a new one gets those of an
// ordinary create (0666 less the umask). A target that is a symbolic link is replaced at the
// file the link names, and the link stays. Qt-free.
#include <optional>
#include <string>
#include <string_view>

namespace calvera::platform {

class atomic_text_file {
public:
    explicit atomic_text_file(std::string target);
    ~atomic_text_file();  // without commit: the temporary goes, the target stays as it was
    atomic_text_file(const atomic_text_file&) = delete;
    atomic_text_file& operator=(const atomic_text_file&) = delete;

    // Appends text; the first failure is remembered and later writes do nothing.
    void write(std::string_view text);
    // True when the target now holds everything written. On false, error() says why.
    bool commit();
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // The file that is replaced (the link's target for a symbolic link).
    const std::string& target() const { return target_; }

private:
    void fail(const char* step, int error_number);
    void abandon();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
    std::string error_;
};

// Writes the whole text through an atomic_text_file; false (with the reason in *error when given)
// when the target was not replaced.
bool write_text_file_atomically(const std::string& path, std::string_view text, std::string* error = nullptr);

// Test seam: the steps of a save, and the step at which every following save fails as that
// system call would (std::nullopt: none).
enum class atomic_step { create, write, flush, rename };
void set_atomic_file_failure(std::optional<atomic_step> step);

}  // namespace calvera::platform
