/*
 * Cuts and joins paths purely as text, without looking at the file system, so ".." or doubled
 * separators inside a path stay as they are.
 */
#include "platform/paths.h"

namespace calvera::platform {

// Looks only at the two characters that meet. A name with a leading separator is still appended:
// "/a" and "/b" give "/a/b".
std::string join(std::string_view folder, std::string_view name) {
    std::string result(folder);
    if (name.empty() || result.empty()) return result.append(name);
    const bool folder_ends = result.back() == path_separator;
    const bool name_starts = name.front() == path_separator;
    if (folder_ends && name_starts) {
        name.remove_prefix(1);
    } else if (!folder_ends && !name_starts) {
        result += path_separator;
    }
    return result.append(name);
}

std::string with_trailing_separator(std::string_view folder) {
    std::string result(folder);
    if (!result.empty() && result.back() != path_separator) result += path_separator;
    return result;
}

// Gives "" for "/b.txt" as well as for "b.txt"; folder_of tells them apart with "/" and "".
std::string text_before_last_separator(std::string_view path) {
    const auto cut = path.rfind(path_separator);
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

std::string folder_of(std::string_view path) {
    const auto cut = path.rfind(path_separator);
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string file_name(std::string_view path) {
    const auto cut = path.rfind(path_separator);
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string program_folder_of(std::string_view argument0) {
    std::string folder = folder_of(argument0);
    // "<...>/./" loses its "./"; a folder of just "./" becomes "" (the current folder).
    if (folder == "./") return {};
    // Cutting two characters keeps the separator before the dot: "/opt/calvera/./" (15 characters)
    // becomes "/opt/calvera/" (13). One dot segment goes per call.
    if (folder.size() >= 3 && folder.compare(folder.size() - 3, 3, "/./") == 0) {
        folder.resize(folder.size() - 2);
    }
    return folder;
}

}  // namespace calvera::platform
