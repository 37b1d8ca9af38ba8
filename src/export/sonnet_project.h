#pragma once
// The Sonnet project of a distributed filter: the simulation box and cell grid chosen for its
// layout, and the ".son" project file around the geometry block (header, units, frequency
// sweep, control block, box, metals, dielectric stack, ports, co-calibrated groups, lumped
// parts and polygons), with the companion one-port Touchstone file that holds a matching
// network's complex load.
//
// Lengths of the box computation are metres; the project writer multiplies them by its length
// factor. Text is written with LF line ends and C-locale numbers. See README.md for the
// choices made where the format left them open.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "export/sonnet_geometry.h"

struct transline;

namespace calvera::layout {

// The box and cell grid of one project.
struct sonnet_box {
    std::int64_t nx = 1;      // cell counts; 64-bit so that a tiny cell cannot overflow them
    std::int64_t ny = 1;
    double cell_x = 1.0;      // cell size, metres
    double cell_y = 1.0;
    double box_x = 0.0;       // box size, metres
    double box_y = 0.0;
    double margin_x = 0.0;    // between each end wall and the layout proper (feeds run across)
    double margin_y = 0.0;    // between each side wall and the nearest metal
    sonnet_box_margins user_margins;  // the margins the walk uses when the user fixed the box
    double extent_x = 0.0;    // measured layout length with both buffers
    double extent_y = 0.0;    // measured metal height
};

// The box, cell size and counts for `line` (its export settings in `orvex_discretes`). The
// measuring walk runs with the co-calibrated and box flags cleared; they are restored on every
// way out. Stores the cell sizes into `emcellx`/`emcelly` and, with port tuning, the buffers
// it leaves into the export settings. `max_frequency` is the graph's upper limit (rad/s), used
// for the wavelength cell unless port tuning uses the band edge `bw2`.
sonnet_box compute_sonnet_box(transline& line, double max_frequency);

// The cell count rounded for the simulator's FFT grid: the power of two above it when it lies
// within 0.9..1.2 of it, else the nearest multiple of 32 (halves down), and at least 128.
std::int64_t sonnet_cell_count(std::int64_t n);

// The largest cell count a side a project is written with; a finer grid is refused.
inline constexpr std::int64_t max_sonnet_cells = 65536;

// What the project writer reads of the main window and the program.
struct sonnet_project_context {
    double Minf = 0.0;         // graph frequency range, as stored (rad/s, or Hz with `lhz`)
    double Maxf = 0.0;
    std::string version;       // the program's version text
    std::vector<std::string> metal_names;       // items of the main window's conductor list
    std::vector<std::string> dielectric_names;  // items of the main window's dielectric list
    int year = 2000, month = 1, day = 1;
    std::string time_of_day = "00:00:00";       // hh:mm:ss
};

// The texts of one project.
struct sonnet_project_texts {
    bool ok = false;
    std::string refusal;         // why nothing may be written (shown as a notice)
    std::string project;
    std::string companion;       // the load's Touchstone file; empty when none is written
};

// The project text of `line`. `companion_name` is the name (without folder) of the companion
// file that the "SMDFILES" block names. Runs the box computation first (its side effects stay).
sonnet_project_texts sonnet_project_text(transline& line, const sonnet_project_context& context,
                                         const std::string& companion_name);

// The companion file of a project: its file name with the extension replaced by ".snp"; the
// folders of the path are never changed.
std::filesystem::path sonnet_companion_path(const std::filesystem::path& project);

// Where the simulator keeps the results of a project: "sondata/<base>" beside the project.
std::filesystem::path sonnet_results_folder(const std::filesystem::path& project);

// Whether a base name may name a results folder that is emptied: not empty, not "." or "..",
// no separator.
bool safe_results_name(const std::string& base);

// Writes the project (and its companion file when one is needed) through the safe file
// writer and prepares the results folder "sondata/<base>": it is created when missing. Only
// with `program_folder` set (the project lies in a folder the program made for its own
// exports) are the regular files of an existing results folder deleted, so that the
// simulator starts afresh. Returns the refusal or write failure; empty when all was written.
std::string write_sonnet_project(transline& line, const std::filesystem::path& path,
                                 const sonnet_project_context& context, bool program_folder);

}  // namespace calvera::layout
