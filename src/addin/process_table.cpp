#include "addin/process_table.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace calvera::addin {
namespace {

bool is_process_number(const char* name) {
    if (*name == '\0') return false;
    for (; *name != '\0'; ++name) {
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
        if (static_cast<std::size_t>(n) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(n));
            return true;
        }
        buffer.resize(buffer.size() * 2);  // possibly cut: try again with more room
    }
}

}  // namespace

std::vector<std::string> ProcProcessTable::program_files() const {
    std::vector<std::string> files;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(root_.c_str()), &::closedir);
    if (!folder) return files;
    while (const dirent* entry = ::readdir(folder.get())) {
        if (!is_process_number(entry->d_name)) continue;
        std::string target;
        if (read_link(root_ + "/" + entry->d_name + "/exe", target)) files.push_back(std::move(target));
    }
    return files;
}

bool is_program_running(const ProcessTable& processes, std::string_view canonical_path) {
    if (canonical_path.empty()) return false;
    const std::vector<std::string> files = processes.program_files();
    return std::any_of(files.begin(), files.end(), [&](const std::string& f) { return f == canonical_path; });
}

}  // namespace calvera::addin
