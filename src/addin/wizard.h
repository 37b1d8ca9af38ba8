#pragma once
// calveralink: starts calvera for a host instance. A host, a script or a user runs
//
//     calveralink [--host-version X.Y] {instance-id}
//
// and calveralink finds the installed calvera through the ".ftr1" (else ".ftr") association,
// and starts it as {program, "-CLSID", id} in the program's own folder, unless it already
// runs. Without a registration that leads to a program (a user who never started calvera) it
// looks for the calvera beside itself, then on PATH, and registers the one it finds. It keeps
// no record of what it started and never ends calvera.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "addin/process_table.h"
#include "platform/forms.h"
#include "platform/launcher.h"
#include "platform/registry.h"

class TButton;
class TLabel;

namespace calvera::addin {

// The exit statuses of calveralink.
enum exit_status : int {
    exit_started = 0,       // calvera was started, or it already runs
    exit_invalid_host = 2,  // the instance id is missing or malformed, or the arguments are wrong
    exit_old_host = 3,      // the host's version is below minimum_host_version
    exit_not_found = 4,     // calvera is not installed, or it could not be started
    exit_error = 5,         // any other failure
};

inline constexpr const char* invalid_object_model_text = "The object model is passed to the wizard is invalid.";
inline constexpr const char* newer_host_text = "This wizard requires a newer version of Orvex.";
inline constexpr const char* usage_text = "usage: calveralink [--host-version X.Y] {instance-id}";
inline constexpr const char* not_found_line1 = "Pellarin Application Not Found!";
inline constexpr const char* not_found_line2 = "Please install before trying to run this wizard.";

inline constexpr double minimum_host_version = 5.0;

// The host's version "major.minor" (or "major") as the host's type information gives it: the
// minor number is scaled by 0.1 while it is above 1, so "4.9" reads 4.9 and both "4.1" and
// "4.10" read 5.0. 0.0 when the text is no such version.
double host_version_value(std::string_view text);

// The not-found box: a dialog of 317 x 193 dialog units of "MS Sans Serif" 8 pt, with the two
// lines, below them where calveralink looked (Searched), a visible "Close" and a hidden default
// "Execute" button whose command does nothing. "Close", Escape and the window's close end it
// with the cancel result.
class TNotFoundBox : public TForm {
public:
    explicit TNotFoundBox(TComponent* owner);
    void CloseClick(TObject* Sender);
    void ExecuteClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);

    TButton* Execute;
    TButton* CloseButton;
    TLabel* Message;
    TLabel* Searched;
};

// Pixels of a dialog-unit length in the box's font: four horizontal units are one average
// character width (6 pixels), eight vertical ones one character height (13 pixels).
int dialog_units_to_pixels_x(int units);
int dialog_units_to_pixels_y(int units);

// Whether a person can see and close a window, from the environment values QT_QPA_PLATFORM,
// DISPLAY and WAYLAND_DISPLAY (null or "" when unset). A chosen window-system platform
// decides; the offscreen and minimal platforms show nothing to anyone, so the box would wait
// for ever there.
bool display_available(const char* qpa_platform, const char* display, const char* wayland_display);

// Shows the not-found box modally, with where calveralink looked (`looked_for`, one place a
// line), and destroys it afterwards.
void show_not_found_box(const std::string& looked_for);
// The box's two lines and where calveralink looked, one per line of the stream, for when there
// is no display.
void write_not_found(std::ostream& out, const std::string& looked_for);

// The calvera programs calveralink tries when no registration leads to one, in order: "calvera"
// in its own folder, in the build tree's program folder when it runs from the build tree
// ("<build>/src/addin" beside "<build>/src/app"), then on `path_variable`.
std::vector<std::string> unregistered_candidates(std::string_view own_folder);

// Everything the launcher works with, so that tests can put doubles in place.
struct wizard_environment {
    const platform::RegistryStore& registry;
    platform::ProgramLauncher& launcher;
    const ProcessTable& processes;
    std::string path_variable;   // the PATH that bare program names are looked up on
    std::string current_folder;  // against which a relative registered path is read
    // Shows where calveralink looked; null: the box's lines go to `messages`.
    std::function<void(const std::string& looked_for)> report_not_found;
    std::ostream& messages;  // the standard error stream
    std::string own_folder = {};  // calveralink's own folder, links resolved; "" when unknown
    // Registers the program found without a registration for the design files; returns ""
    // or why it failed. Null: nothing is registered.
    std::function<std::string(const std::string& program)> register_program = {};
};

// Runs calveralink with its arguments (without the program name) and returns its exit status.
int run_wizard(const std::vector<std::string>& arguments, const wizard_environment& env);

}  // namespace calvera::addin
