#pragma once
// The folder memories of the file dialogs ("cirdirectory.ini", "touchdirectory.ini",
// "datadirectory.ini", "vecdirectory.ini"): each holds on its first line the folder a dialog
// last saved to.
#include <string>
#include <string_view>

namespace calvera::file {

// The folder a memory text names: its first line (at most 199 characters, as a buffer of 200
// holds them) less its line end. Empty unless that is an absolute path of a folder that exists
// now, so that a dialog never starts in a folder that is gone or that a copied file names
// relative to somewhere else.
std::string remembered_folder_of_text(std::string_view text);

// The same for the memory file; empty when it is missing or cannot be read.
std::string remembered_folder(const std::string& memory_file);

}  // namespace calvera::file
