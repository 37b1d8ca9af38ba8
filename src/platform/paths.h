#pragma once
// Path text helpers. Paths use '/' as their one separator; every place that builds or cuts a
// path goes through these helpers instead of writing separators by hand.
#include <string>
#include <string_view>

namespace calvera::platform {

inline constexpr char path_separator = '/';

// folder + name with exactly one separator between them. An empty folder gives the name alone;
// a name that is empty gives the folder unchanged.
std::string join(std::string_view folder, std::string_view name);

// The folder with one separator at its end ("" stays "": no folder means the current one).
std::string with_trailing_separator(std::string_view folder);

// The text before the last separator; "" when the path has none. "/a/b.txt" gives "/a".
std::string text_before_last_separator(std::string_view path);

// The text up to and including the last separator; "" when the path has none.
// "/a/b.txt" gives "/a/".
std::string folder_of(std::string_view path);

// The text after the last separator (the whole text when it has none).
std::string file_name(std::string_view path);

// The folder of a program given the text it was started by (argument 0): the text up to and
// including its last separator, with a last folder segment that is a single dot dropped
// ("/opt/calvera/./calvera" gives "/opt/calvera/", "./calvera" gives "").
std::string program_folder_of(std::string_view argument0);

}  // namespace calvera::platform
