/*
 * Turns the first line of a memory file into a start folder for a dialog, or into an empty string
 * when that line names no existing absolute folder.
 */
#include "file/folder_memory.h"

#include <filesystem>
#include <system_error>

#include "platform/file_read.h"

namespace calvera::file {

namespace {

constexpr std::size_t longest_folder_line = 199;

}  // namespace

std::string remembered_folder_of_text(std::string_view text) {
    std::string_view line = text.substr(0, longest_folder_line);
    line = line.substr(0, line.find('\n'));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty() || line.find('\0') != std::string_view::npos) return {};
    const std::filesystem::path folder{std::string(line)};
    std::error_code error;
    // With an error_code, is_directory reports a failed lookup instead of throwing, so an
    // unreachable drive simply gives the empty result.
    if (!folder.is_absolute() || !std::filesystem::is_directory(folder, error) || error) return {};
    return std::string(line);
}

std::string remembered_folder(const std::string& memory_file) {
    const std::optional<std::string> text = calvera::platform::read_file_head(memory_file, longest_folder_line);
    if (!text) return {};
    return remembered_folder_of_text(*text);
}

}  // namespace calvera::file
