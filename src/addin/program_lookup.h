#pragma once
// Finding the installed calvera through the file-type associations of its design files.
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace calvera::addin {

// The design-file extensions (without their dot) whose registered program is calvera, in the
// order they are asked: the second only when the first has no open command.
inline constexpr std::string_view primary_extension = "ftr1";
inline constexpr std::string_view fallback_extension = "ftr";

// The program word of the open command registered for files of `extension`: the class named
// by ".<extension>", then that class's "shell\open\command". The command is split into words
// as registered commands are (quotes group words; "%1" and any further word are not part of
// the program); environment references are left as they are. "" when any key or value is
// missing or the command has no words.
std::string find_program_command(const platform::RegistryStore& registry, std::string_view extension);

// The program word for calvera: ".ftr1"'s, else ".ftr"'s. "" when neither is registered.
std::string registered_calvera(const platform::RegistryStore& registry);

// An executable file named `name` (no '/') in one of the folders of `path_variable` (a
// colon-separated list as in PATH; an empty entry means the current folder): its path, or ""
// when there is none.
std::string find_on_path(std::string_view name, std::string_view path_variable);

// Where the program word leads, and how calvera is started from it.
struct program_location {
    std::string program;         // the file to start: an absolute path; "" when not found
    std::string canonical;       // the same file with every link resolved, for the running test
    std::string working_folder;  // the registered path's folder; "" keeps this program's own
};

// Resolves a registered program word: a bare name through `path_variable`, a path (absolute,
// or relative to `current_folder`) as it is. It is found only when it names an executable
// regular file.
program_location locate_program(std::string_view word, std::string_view path_variable,
                                std::string_view current_folder);

}  // namespace calvera::addin
