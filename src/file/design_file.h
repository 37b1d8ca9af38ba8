#pragma once
// The design file ".ftr" as the save command writes it: the text of the whole design, made from
// the main window's controls (found by name), the stop-band zeros dialog and the design values,
// and the failure-report tail that only the support file of a significant-error report carries.
//
// The text is built in memory and handed to the safe writer whole, so a failure anywhere while
// it is made leaves the previous file untouched.
//
// Every line is key=value and "\n". Edit boxes are written as their text (what the user typed,
// suffixes included); values holding a line end have it written as a blank.
#include <array>
#include <string>
#include <string_view>

#include "active/records.h"
#include "file/transfer_records.h"
#include "file/transline_record.h"

class TComponent;

namespace calvera::file {

inline constexpr const char* design_file_extension = "ftr";

// One lumped result window as the design file keeps it: shown, its place (in embedded mode its
// top counted from the main window's outer top), its caption and whether its "Restore" button
// shows. The window's circuits are the design's tables of its slot (the caller stores them there
// first).
struct lumped_window_save {
    bool shown = false;
    transfer_window_place place;
    std::string caption;
    bool restore_visible = false;
};

// One active or switched-capacitor result window as the design file keeps it, by slot: whether
// its block is written (the window shows, or in the panel mode it is the current topology's),
// its place (as for the lumped windows), its working circuit and its synthesised circuit.
struct active_window_save {
    bool written = false;
    transfer_window_place place;
    const Actcir* current = nullptr;
    const Actcir* reference = nullptr;
};
inline constexpr int active_window_save_slots = 15;

// What the writer reads besides the design values.
struct design_file_sources {
    const TComponent* main = nullptr;          // the main window: its controls by name
    const TComponent* zeros_dialog = nullptr;  // the stop-band zeros dialog; null: not written
    const TComponent* panel = nullptr;         // the main window's design panel; null: its keys not written
    bool panel_shown = false;                  // the main window shows the design panel ("lbasicpanel")
    int zeros_total_order = 0;                 // the order the zeros dialog last laid out for
    int zeros_sequence_total = 0;              // the number of zero positions it last computed
    std::string version;                       // "13.3"
    std::string full_version;                  // "13.3.1"
    transfer_windows windows;                  // the analysis windows' state (none shown by default)
    std::array<lumped_window_save, 9> lumped_windows{};  // by slot; slot 0 is never written
    std::array<line_window_save, 9> line_windows{};      // the distributed windows, the same way
    std::array<active_window_save, active_window_save_slots> active_windows{};  // by active slot
    std::vector<response_window_record> response_windows;  // the circuit windows' response windows
};

// The header and specification section, from "Calvera" to "Zquen".
std::string design_specification_text(const design_file_sources& sources);

// The section after the specification: the distributed settings and the length unit ("Tnull" …
// "ETunits"), the stop-band zero lists and positions ("zerosco" … "AutoSeq"), the frozen graph
// limits ("rofreqfrez" …), the design panel ("lbasicpanel", "Basic_…", "MinBasicFreq",
// "MaxBasicFreq"), the termination values ("rgrovalue" … "trlvalue"), the lumped and
// distributed result windows and the four complex-termination grids.
std::string design_zeros_and_terminations_text(const design_file_sources& sources);

// The lumped result windows: for each shown window 1 … 8 its place ("hcirdem[n]" … "lcirdem[n]"),
// then its option block ("lcirinitzoom[n]", "lcirinitsigdig[n]", the balance marks when set), the
// circuit records of the tables "cir" … "cir_def2b" for the shown slots and the raw pair, and
// last "ShowCircuit<n>=", "Circap<n>" and "resdef<n>" of each shown window.
std::string lumped_windows_text(const std::array<lumped_window_save, 9>& windows);

// The distributed result windows: the block of each shown window 1 … 8, in slot order.
std::string line_windows_text(const std::array<line_window_save, 9>& windows);

// The active and switched-capacitor section: "ActType" (the implementation code), the active
// page's controls, the active window blocks in their file order ("Tom1act", "Tom2act",
// "BridgeTact", "GICact", "Paraact", "VCVSact", "Akeract", "Leapact", "FDNRact"), the
// switched-capacitor page's controls and its three window blocks. A block: the window's option
// block ("Tom1act_initzoom" …), its working circuit's record, its synthesised circuit's record
// ("Tom1act_def"), and its place under its position in that order ("hactdem[1]" …).
std::string active_windows_text(const design_file_sources& sources);

// The custom transfer function: a "CusNum" line per line of the numerator memo, a "CusDen" line per
// line of the denominator memo, then "CusDef" and "CusTyp" (the two radio groups' item indexes).
std::string design_custom_text(const design_file_sources& sources);

// The closing keys: "lhavecir", "lhavetrn", the s-plane real-time group and "norderhi".
std::string design_closing_text();

// The whole design file: the sections in their order, the closing keys, then the end line
// "ENDOFDATA=1" that its header announces ("EndLine=ENDOFDATA" after "Minor"): a reader knows
// a file that lacks it was cut short.
std::string design_file_text(const design_file_sources& sources);

// The "Minor" value: the part of the full version after its last "."; the whole text when it
// has none.
std::string minor_version(std::string_view full_version);

// The "FilterClass" code from the class flags (0 low pass … 4 diplexers); 0 when no flag is set.
int filter_class_code();

// The failure-report tail of the support file, after the design's end line: the failure point
// ("ifailpont"), then every
// regular file of the settings folder whose name ends in ".ini", in name order, each after a
// marker line "*** ini_file_name=<name> ***" preceded by three empty lines, its bytes copied as
// they are. A file that cannot be read is left out without a marker.
std::string failure_report_tail(int failure_point, const std::string& settings_folder);

}  // namespace calvera::file
