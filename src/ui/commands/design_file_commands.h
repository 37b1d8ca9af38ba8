#pragma once
// The main window's design-file commands: Save, Save As, the recent-file list of the File menu,
// the Examples handlers and the start-up file, and the support file of a significant-error
// report. Reading a design goes through one hook, installed by the design-file reader.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TMain;

namespace calvera::ui {

// Reads the design file at the path into the program; false when it could not be read.
using design_file_reader = std::function<bool(const std::string& path)>;
// Installs the reader (empty: none) and returns the previous one. Without a reader the
// recent-file items are shown disabled and the Examples and start-up files are not read.
design_file_reader set_design_file_reader(design_file_reader reader);
bool design_file_reader_installed();

// The bytes of a design file, read whole; nothing when it cannot be opened or read to its end,
// or is larger than the line grammar's file limit.
std::optional<std::string> read_design_bytes(const std::string& path);
// Why a file could not be read at all (missing, a folder, larger than the reader's bound …).
std::string unreadable_file_reason(const std::string& path);
// "File Read Error" with the file and, when the main window's last reading refused its file,
// the reason.
void show_read_error(const TMain& main, const std::string& path);
// Installs the main window's design-file reader (TMain::read_design_file) as the reader.
void install_design_file_reader();

// The six example folders below the examples folder, in the guard's order.
inline constexpr std::string_view example_folder_names[] = {
    "Lumped Examples",  "Distributed Examples", "Active Examples", "Switched Cap Examples",
    "Digital Examples", "Matching Network Examples"};

// True when the folder is, or begins with, one of the six example folders: byte for byte,
// case-sensitive, so a sibling whose name merely begins with an example folder's name is
// refused too, and the examples folder itself is not.
bool is_example_folder(std::string_view folder, std::string_view examples_folder);

// The text of the current design's file as the main window holds it.
std::string current_design_text(const TMain& main);

// Writes the support file: the design and the failure-report tail, through the safe writer.
// It does not enter the recent-file list and changes nothing of the main window. False when a
// save is already running or the file could not be written.
bool write_support_file(const char* path);

// Installs write_support_file as the significant-error report's writer.
void install_support_file_writer();

// Whether a command line names a design file to open at start-up: its extension is ".ftr" in
// any letter case.
bool is_design_file_name(std::string_view path);

}  // namespace calvera::ui
