#pragma once
// The options file "filterotpions.ini" (the name is spelled so): the program options of the
// "Options Selections" dialog and the user's own nominal dielectric constants, one key=value
// line each, written whole in a fixed order and read back key by key. Qt-free: the options
// dialog and the start-up settings loader share it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* options_file_name = "filterotpions.ini";

// Saved dialog positions below this mean "none".
inline constexpr int no_saved_position = -1000000;

// Point counts of the graphs index curves of 5001 points: 2 .. 5000 are accepted.
inline constexpr int min_graph_points = 2;
inline constexpr int max_graph_points = 5000;

// The built-in point counts and the user's own Er entries (at most er_manual_capacity).
inline constexpr int default_freq_points = 500;
inline constexpr int default_time_points = 300;
inline constexpr int default_multi_points = 100;

// Options the dialog sets that no other value holds yet: dash patterns in the graphs, the
// Touchstone export form ("Re/Im" when set) and the dialog's saved place.
inline constinit std::uint8_t dash_patterns = 0;
inline constinit std::uint8_t touchstone_re_im = 0;
inline constinit int options_top = no_saved_position;
inline constinit int options_left = no_saved_position;

// The largest nominal dielectric constant accepted (entered or read).
inline constexpr double er_value_limit = 1000;

struct program_options {
    int top = no_saved_position;   // "topoption": the dialog's top
    int left = no_saved_position;  // "leftoption"
    bool hints = true;             // "helpoption": "Enable Hints"
    bool real_time = false;        // "RTSoption": "Enable Real Time Updates"
    int length_units = 0;          // "unitoption": 0 m, 1 Ft, 2 In, 3 mil
    bool auto_freq = false;        // "lfreqoption": "Auto Freq Scale:"
    std::string freq_decades_text = "2";  // "tfreqoption": "Decades of Frequency" as typed
    bool dash_lines = false;       // "dashdotoption"
    int pass_loss = 0;             // "lpassloss": 0 attenuation, 1 return loss
    int touchstone_ri = 0;         // "ltouchri": 0 "Mag/Ang", 1 "Re/Im"
    bool csv_data = false;         // "lcsvdata"
    int width = 0;                 // "iwidth": default result-window width (0: not set)
    int height = 0;                // "iheight"
    int freq_points = default_freq_points;  // "ifreqp"
    int time_points = default_time_points;  // "itimep"
    std::vector<double> manual_er;  // "ErManN", "ErMan[i]": ascending, at most 100
    // Read, never written by the dialog: the filter type's item, the embedded-windows mode,
    // the design panel's saved embedded-windows byte and the design panel mode; -1 when the
    // file holds no such line.
    int filter_type = -1;     // "FilterType"
    int embedded = -1;        // "embedoption"
    int embedded_basic = -1;  // "embedbasic"
    int basic_panel = -1;     // "lbasicpanel"
};

// The file's text: the seventeen kinds of lines in their order, each ended by "\n"; the Er
// entries with two decimals. A decades text holding a line break is written with blanks in its
// place, so that it stays one line.
std::string options_file_text(const program_options& o);

// Reads a file's text into `o`: each known key sets its value, a missing key keeps what `o`
// held, unknown keys and malformed lines are skipped. A line is read whole, as the settings
// reader reads it: the key before the first "=" within the first 100 characters, an optional
// index in square brackets. An "ErMan" line without brackets takes the row index of the last
// bracketed line; `row`, when given, holds that index before the first line and after the last,
// so that the readers of one start-up share it. Out-of-range values are held within their ranges: the
// units index 0..3, the item indexes 0..1, the point counts 2..5000, the window sizes
// 0..desktop size (`max_width`, `max_height`; 0 or less: no bound); an "ErMan" index outside 0..99 is ignored, the
// count is clamped to 0..100, entries are rounded to the file's two decimals and those outside
// (0, er_value_limit] are dropped. The
// manual entries come out ascending without repeats.
void read_options_text(const std::string& text, program_options& o, int max_width, int max_height,
                       int* row = nullptr);

// The integer value of a text as atol reads it (leading white space, sign, digits), held within
// the int range; 0 without digits.
int options_int_value(std::string_view text);

// Inserts v into an ascending list by the Er rule: into an empty list as its only entry, before
// the first when smaller, after the last when larger, otherwise between the first neighbours
// a < v < b; an equal value is not inserted. Refused (false) when the list already holds
// `capacity` entries or v is not finite. True when v is in the list afterwards.
bool insert_er_value(std::vector<double>& list, double v, std::size_t capacity);
// Removes v from the list; false when it is not there.
bool remove_er_value(std::vector<double>& list, double v);

// Writes the options file at `path` through a temporary file in the same folder, renamed over
// the old one only when completely written. False (the old file untouched) when it fails.
bool write_options_file(const std::string& path, const program_options& o);
// Reads the file at `path` into `o`; false (o untouched) when it does not open.
bool read_options_file(const std::string& path, program_options& o, int max_width, int max_height,
                       int* row = nullptr);
