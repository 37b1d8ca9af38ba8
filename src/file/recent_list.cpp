/*
 * Keeps a list of paths in order of use and converts it to and from line-separated text; it works
 * on memory alone, so loading and saving the bytes is left to the caller.
 */
#include "file/recent_list.h"

#include <algorithm>

namespace calvera::file {

std::vector<std::string> parse_recent_list(std::string_view bytes) {
    std::vector<std::string> list;
    std::size_t start = 0;
    // Lines are counted, not entries: a blank line among the first eight leaves at most seven
    // paths.
    for (std::size_t line = 0; line < recent_list_capacity && start < bytes.size(); ++line) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view entry = bytes.substr(start, end - start);
        if (!entry.empty() && entry.back() == '\r') entry.remove_suffix(1);
        if (!entry.empty()) list.emplace_back(entry);
        // After a last line without a line end this passes the size, which ends the loop.
        start = end + 1;
    }
    return list;
}

void add_recent_file(std::vector<std::string>& list, const std::string& path) {
    // `path` must not refer to an entry of `list`, because erasing moves the strings before the
    // insertion reads it.
    std::erase(list, path);
    list.insert(list.begin(), path);
    if (list.size() > recent_list_capacity) list.resize(recent_list_capacity);
}

void remove_recent_file(std::vector<std::string>& list, int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= list.size()) return;
    list.erase(list.begin() + slot);
}

std::string recent_list_text(const std::vector<std::string>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += '\n';
        for (char c : list[i]) text += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return text;
}

std::string file_name_part(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace calvera::file
