/*
 * Lists the program files of running processes that belong to this user and share this process's
 * display, by walking a proc-style folder. program_files filters the numbered entries by owner,
 * then by the display found in their environment, and only then resolves the exe link.
 * is_program_running searches that list.
 */
#include "addin/process_table.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "platform/file_read.h"

namespace calvera::addin {
namespace {

bool is_process_number(const char* name) {
    if (*name == '\0') return false;
    for (; *name != '\0'; ++name) {
        // The cast matters because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(*name))) return false;
    }
    return true;
}

// The target of a symbolic link, whatever its length; nothing when it cannot be read.
bool read_link(const std::string& link, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0) return false;
        // readlink neither ends the text with a zero nor reports a cut, so a result that fills the
        // buffer is ambiguous: 255 bytes in 256 are accepted, 256 are read again with room for
        // 512.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(n));
            return true;
        }
        buffer.resize(buffer.size() * 2);  // possibly cut: try again with more room
    }
}

}  // namespace

process_display display_of_environment(std::string_view environ_text) {
    process_display d;
    std::size_t from = 0;
    while (from < environ_text.size()) {
        std::size_t end = environ_text.find('\0', from);
        if (end == std::string_view::npos) end = environ_text.size();
        const std::string_view entry = environ_text.substr(from, end - from);
        // Matching at position 0 keeps WAYLAND_DISPLAY= from passing as DISPLAY=. From DISPLAY=:0
        // the value is :0, and a later duplicate wins.
        if (entry.rfind("DISPLAY=", 0) == 0) d.x11 = std::string(entry.substr(8));
        if (entry.rfind("WAYLAND_DISPLAY=", 0) == 0) d.wayland = std::string(entry.substr(16));
        from = end + 1;
    }
    return d;
}

process_display own_display() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An unset variable becomes empty text, so it compares equal to one set to nothing.
    return {x11 != nullptr ? x11 : "", wayland != nullptr ? wayland : ""};
}

ProcProcessTable::ProcProcessTable(std::string proc_root)
    : root_(std::move(proc_root)), user_(static_cast<unsigned>(::getuid())), display_(own_display()) {}

std::vector<std::string> ProcProcessTable::program_files() const {
    // A process environment is a few kilobytes; a far longer one is not read.
    constexpr std::size_t longest_environment = 1 << 20;
    std::vector<std::string> files;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(root_.c_str()), &::closedir);
    if (!folder) return files;
    while (const dirent* entry = ::readdir(folder.get())) {
        if (!is_process_number(entry->d_name)) continue;
        const std::string process = root_ + "/" + entry->d_name;
        struct stat info {};
        // A process may end while the folder is walked, so a failed stat skips the entry, as
        // failed reads do below.
        if (::stat(process.c_str(), &info) != 0 || info.st_uid != user_) continue;
        const std::optional<std::string> environ_text =
            platform::read_whole_file(process + "/environ", longest_environment);
        if (!environ_text || !(display_of_environment(*environ_text) == display_)) continue;
        std::string target;
        if (read_link(process + "/exe", target)) files.push_back(std::move(target));
    }
    return files;
}

bool is_program_running(const ProcessTable& processes, std::string_view canonical_path) {
    if (canonical_path.empty()) return false;
    const std::vector<std::string> files = processes.program_files();
    // The comparison is exact, so the given path must already have its links resolved, as the exe
    // targets do.
    return std::any_of(files.begin(), files.end(), [&](const std::string& f) { return f == canonical_path; });
}

}  // namespace calvera::addin
