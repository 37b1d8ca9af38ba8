/*
 * Finds the program's working folders from the environment and the running executable, and creates
 * the maker folders on demand. Locations are worked out once, when an XdgFolders is built, and
 * later changes to the environment have no effect on it. The documents, data and settings calls go
 * back to the file system each time, so a folder deleted during the run is made again at the next
 * call. The temporary folder is instead made once and remembered.
 */
#include "platform/folders.h"

#include "platform/file_read.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace calvera::platform {
namespace {

bool is_directory(const std::string& path) {
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p with the given mode for every folder it makes; true when the folder exists after.
bool make_folders(const std::string& folder, mode_t mode) {
    if (folder.empty()) return false;
    if (is_directory(folder)) return true;
    std::string partial;
    std::size_t from = 0;
    // Each pass takes a longer prefix: "/a/b" gives "" (skipped), "/a", then "/a/b". The last pass
    // sets from to size + 1, which ends the loop.
    while (from <= folder.size()) {
        auto next = folder.find(path_separator, from);
        if (next == std::string::npos) next = folder.size();
        partial = folder.substr(0, next);
        if (!partial.empty() && !is_directory(partial)) {
            // EEXIST is tolerated because another process may make the folder between the check
            // and mkdir. If the name belongs to a plain file instead, the final is_directory still
            // reports failure.
            if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) return false;
        }
        from = next + 1;
    }
    return is_directory(folder);
}

std::string absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable fails here too, since its first character is the terminating NUL.
    if (value == nullptr || value[0] != path_separator) return {};
    return value;
}

std::string strip_trailing_separators(std::string path) {
    while (path.size() > 1 && path.back() == path_separator) path.pop_back();
    return path;
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: a line XDG_DOCUMENTS_DIR="$HOME/..." or an absolute
// quoted path. Anything else is ignored, and with no such line the caller takes ~/Documents.
std::string documents_from_user_dirs(const std::string& config_home, const std::string& home) {
    // The file is a few lines; a far longer one is not the folder list.
    const std::string text = read_whole_file(join(config_home, "user-dirs.dirs"), 1 << 20).value_or("");
    std::istringstream in(text);
    std::string line;
    std::string found;
    // There is no break on a match, so the last valid entry wins. A commented-out line starts with
    // '#' and fails the key comparison.
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
            value.pop_back();
        }
        // The length test comes first because a lone quote would pass as both front and back.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // A NUL would end the path where the system reads it, somewhere the line never named.
        if (value.find('\0') != std::string::npos) continue;
        // "$HOME/Docs" with home "/home/u" drops five characters and becomes "/home/u/Docs".
        if (value.rfind("$HOME", 0) == 0) {
            value = home + value.substr(5);
        }
        if (!value.empty() && value.front() == path_separator) found = strip_trailing_separators(value);
    }
    return found;
}

// The mode applies to every missing folder on the path, parents included, and the process umask
// narrows it further.
std::string maker_folder_or_parent(const std::string& parent, mode_t mode) {
    std::string folder = join(parent, maker_folder_name);
    if (make_folders(folder, mode)) return folder;
    return parent;
}

}  // namespace

bool folder_is_writable(std::string_view folder) {
    const std::string probe = join(folder, "test.ini");
    // Really creating a file tests permissions and read-only mounts in one step.
    std::FILE* file = std::fopen(probe.c_str(), "w");
    if (file == nullptr) return false;
    std::fclose(file);
    std::remove(probe.c_str());
    return true;
}

std::optional<std::string> create_unique_file(std::string_view folder, std::string_view stem,
                                              std::string_view extension) {
    std::string pattern = join(folder, std::string(stem) + "XXXXXX" + std::string(extension));
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkstemps rewrites the six X's in place, so it needs a writable, NUL-terminated buffer, and
    // the suffix length tells it where they end. For ".ini" that length is 4.
    const int fd = ::mkstemps(buffer.data(), static_cast<int>(extension.size()));
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return std::string(buffer.data());
}

xdg_locations xdg_locations::from_environment() {
    // Order matters: the later defaults are built on home, and the documents lookup reads its file
    // from config_home.
    xdg_locations where;
    where.home = absolute_variable("HOME");
    if (where.home.empty()) {
        if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
            where.home = user->pw_dir;
        }
    }
    where.home = strip_trailing_separators(where.home);
    where.config_home = strip_trailing_separators(absolute_variable("XDG_CONFIG_HOME"));
    if (where.config_home.empty()) where.config_home = join(where.home, ".config");
    where.data_home = strip_trailing_separators(absolute_variable("XDG_DATA_HOME"));
    if (where.data_home.empty()) where.data_home = join(where.home, ".local/share");
    where.documents = documents_from_user_dirs(where.config_home, where.home);
    if (where.documents.empty()) where.documents = join(where.home, "Documents");
    where.temp_root = strip_trailing_separators(absolute_variable("TMPDIR"));
    if (where.temp_root.empty()) where.temp_root = "/tmp";
    return where;
}

std::string running_program_folder(std::string_view argument0) {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no NUL and cuts long paths silently. A result that fills all 4096 bytes may be
    // cut, so it is refused and argument 0 decides.
    if (length > 0 && static_cast<std::size_t>(length) < buffer.size()) {
        return folder_of(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
    }
    return program_folder_of(argument0);
}

XdgFolders::XdgFolders() : XdgFolders(xdg_locations::from_environment(), running_program_folder()) {}

XdgFolders::XdgFolders(xdg_locations where, std::string program_folder)
    : where_(std::move(where)), program_folder_(with_trailing_separator(program_folder)) {}

std::string XdgFolders::documents_folder() { return maker_folder_or_parent(where_.documents, 0755); }

std::string XdgFolders::appdata_folder() { return maker_folder_or_parent(where_.data_home, 0700); }

std::string XdgFolders::settings_folder() {
    const std::string folder = join(where_.config_home, maker_folder_name);
    make_folders(folder, 0700);
    return with_trailing_separator(folder);
}

std::string XdgFolders::temp_folder() {
    // A failed attempt leaves the member empty, so the next call tries again.
    if (temp_folder_.empty()) {
        std::string pattern = join(where_.temp_root, "calvera-XXXXXX");
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // mkdtemp makes the folder with mode 0700 under a name nobody else can have taken.
        if (::mkdtemp(buffer.data()) != nullptr) temp_folder_ = with_trailing_separator(buffer.data());
    }
    return temp_folder_;
}

// Programs of the system live in /usr/bin; a registered path written relative to the
// program-files folder is resolved there.
std::string XdgFolders::program_files_folder() const { return "/usr/bin"; }

}  // namespace calvera::platform
