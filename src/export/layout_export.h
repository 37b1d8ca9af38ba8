#pragma once
// The layout export command of a distributed filter: the DXF layout or the Sonnet project,
// chosen by the default extension of the save dialog it is given. It checks the design,
// proposes a file name that does not exist yet, lets the user choose, remembers the folder
// and hands the file to the writer. The pre-checks show their notices through show_notice.

#include <filesystem>
#include <optional>
#include <string>

#include "export/sonnet_project.h"

struct transline;

namespace calvera::layout {

// What the command needs of a save dialog.
class layout_save_dialog {
public:
    virtual ~layout_save_dialog() = default;
    virtual std::string default_ext() const = 0;     // "son" or "dxf"
    virtual std::string initial_dir() const = 0;
    virtual void set_initial_dir(const std::string& folder) = 0;
    virtual std::string file_name() const = 0;       // the chosen path after execute()
    virtual void set_file_name(const std::string& name) = 0;
    virtual bool execute() = 0;                      // false: cancelled
};

// What the command reads of the program.
struct layout_export_environment {
    std::filesystem::path settings_folder;  // where the folder memories are written
    sonnet_project_context sonnet;          // for a Sonnet project
};

inline constexpr const char* sonnet_name_prefix = "PellarinSonFile";
inline constexpr const char* dxf_name_prefix = "PellarinDXFFile";
inline constexpr const char* sonnet_folder_memory = "sondirectory.ini";
inline constexpr const char* dxf_folder_memory = "dxfdirectory.ini";

// True when every physical dimension the layout writers need is positive: every distributed
// segment with a length has a width (and a coupled one a gap), every distributed stub of rows
// 1 to 8 a width; and no distributed segment or stub has a negative length.
bool layout_dimensions_valid(const transline& line);

// Why a layout cannot be handed on: the notice's title and its two lines.
struct layout_refusal {
    std::string title, line1, line2;
};

// The refusal of a layout that cannot be drawn or made as analysed, or none: a dimension the
// writers need is missing or a length negative, stubs too wide for the line between them, or a
// strip or gap narrower than can be made (the figure and the way to a wider one). Every export
// of a layout (the DXF and Sonnet files, the host's schematic and layout) refuses through it.
std::optional<layout_refusal> layout_geometry_refusal(const transline& line);

// The pre-checks: true when the export is refused (a notice has been shown). A filter without
// positions is refused first ("There is No Filter to Export").
bool check_dxf_export(const transline& line);
bool check_sonnet_export(const transline& line);

// prefix + N for the first N from 1 to 10000 whose file prefix + N + "." + ext does not exist
// in the folder; empty when all exist.
std::string propose_layout_file_name(const std::filesystem::path& folder, const std::string& prefix,
                                     const std::string& ext);

// Folder and base name of a chosen file: the base name loses a ".son" ending only when the
// file name is longer than 4 characters.
struct chosen_layout_file {
    std::filesystem::path folder;
    std::string base;
};
chosen_layout_file split_chosen_file(const std::filesystem::path& chosen);

// The whole export; nothing is written when a check refuses or the dialog is cancelled. The
// folder memory is written only after the layout file was written.
void export_layout_file(transline& line, layout_save_dialog& dialog, const layout_export_environment& environment);

}  // namespace calvera::layout
