#pragma once
// calvera registers itself where calveralink and the desktop look for the program of its design
// files: the open command of ".ftr1" and ".ftr" in the user's registry file, and a desktop entry
// with the design files' MIME type (and that type's file-name patterns) in the user's data
// folder. A registration that already leads to a program that exists is left alone, so that a
// user's own choice (another installed copy) stands.
#include <optional>
#include <string>
#include <string_view>

namespace calvera::addin {

// The class the two extensions name, and the MIME type of the design files.
inline constexpr std::string_view design_file_class = "calvera.Design";
inline constexpr std::string_view design_mime_type = "application/x-calvera-design";

// The registry file's text with both extensions registered to open with `program` (an absolute
// path): the sections are added at the end, where they override earlier ones of the same keys;
// every other line stays. Nothing when `text` already registers ".ftr1" (or, with ".ftr1"
// unset, ".ftr") to a program that `path_variable` and `current_folder` resolve to an
// executable file.
std::optional<std::string> registry_with_calvera(std::string_view text, std::string_view program,
                                                 std::string_view path_variable, std::string_view current_folder);

// The desktop entry of calvera at `program`, opening files of the design-file MIME type.
std::string calvera_desktop_entry(std::string_view program);

// The shared MIME database package that gives "*.ftr1" and "*.ftr" the design-file type.
std::string design_mime_package();

// Where the registration writes.
struct registration_places {
    std::string registry_file;   // <settings folder>/registry.ini
    std::string data_home;       // $XDG_DATA_HOME or ~/.local/share
    std::string program;         // calvera's own program file, links resolved
    std::string path_variable;   // PATH
    std::string current_folder;
};

// The places for `program` (an absolute path) of this process: the registry file of
// `settings_folder`, the data folder `data_home`, and this process's PATH and current folder.
registration_places registration_places_of_this_process(std::string_view settings_folder, std::string data_home,
                                                        std::string program);

// Writes what is missing or out of date through the safe writer; a registry file that exists
// but cannot be read whole is never replaced. Empty when all went well, else the first reason.
std::string register_design_files(const registration_places& places);

}  // namespace calvera::addin
