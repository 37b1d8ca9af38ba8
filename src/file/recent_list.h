#pragma once
// The recent-file list of the File menu and its file "filelist.ini": at most eight design-file
// paths, newest first, each once. Lines of the list file are read whole, however long.
#include <string>
#include <string_view>
#include <vector>

namespace calvera::file {

inline constexpr const char* recent_list_file_name = "filelist.ini";
inline constexpr std::size_t recent_list_capacity = 8;

// The list in a list file's bytes: its first eight lines, each up to its line end ("\n", or
// "\r\n"), the empty ones dropped. Entries are not compared with each other.
std::vector<std::string> parse_recent_list(std::string_view bytes);

// Puts the path at the head; an equal entry further down (compared byte for byte, so letter
// case counts) goes, and the ninth entry is dropped.
void add_recent_file(std::vector<std::string>& list, const std::string& path);

// Removes entry `slot`; a slot outside the list changes nothing.
void remove_recent_file(std::vector<std::string>& list, int slot);

// The list file's bytes: the entries in order, a line end after every one but the last. A line
// end inside an entry is written as a blank, so that every entry stays on its line.
std::string recent_list_text(const std::vector<std::string>& list);

// The file-name part of a path: the text after its last "/"; the whole path without one.
std::string file_name_part(std::string_view path);

}  // namespace calvera::file
