/*
 * Finds the videos and the tutorial below program_folder, tests that the file exists and hands it
 * to the program registered for its type, with a pop-up notice on failure. play_installed_video
 * and open_installed_tutorial make the existence test themselves, while play_video_file starts
 * whatever path it is given.
 */
#include "ui/dialogs/help_files.h"

#include <filesystem>
#include <system_error>

#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "platform/paths.h"
#include "platform/shell_open.h"
#include "ui/main_window/main_state.h"

namespace {

bool installed(const std::string& path) {
    std::error_code ignored;
    // With the error_code argument a path that cannot be examined gives false instead of an
    // exception; a folder of that name gives false too.
    return std::filesystem::is_regular_file(std::filesystem::path(path), ignored);
}

// The help links' notices pop up as a box: the message strip is out of sight on the design panel.
template <class... Lines>
void pop_up(std::string_view title, Lines... lines) {
    // popup_notices has to be set before show_notice runs, because the box chooses between pop-up
    // and message strip by it.
    byte_guard<std::uint8_t> popup(popup_notices, 1);
    show_notice(title, lines...);
}

// The notice for a help file that is not where the program looks for it.
void say_not_installed(std::string_view file, const std::string& path) {
    pop_up("NOTICE!", "\"" + std::string(file) + "\" Is Not Installed",
           "Expected at " + calvera::platform::folder_of(path));
}

}  // namespace

std::string help_video_path(std::string_view file) {
    return calvera::platform::join(calvera::platform::join(program_folder, "Videos"), file);
}

std::string help_tutorial_path() { return calvera::platform::join(program_folder, port_tuning_tutorial); }

void play_video_file(const std::string& path) {
    // A result above 0 counts as started, and only otherwise is the browser tried.
    if (open_with_registered_program("wmv", path) > 0 || open_html(path)) return;
    pop_up("NOTICE!", "No Video Player Is Installed", "Install a player for \"" + std::filesystem::path(path).filename().string() + "\"");
}

bool play_installed_video(std::string_view file) {
    const std::string path = help_video_path(file);
    if (!installed(path)) {
        say_not_installed(file, path);
        return false;
    }
    play_video_file(path);
    return true;
}

void open_installed_tutorial() {
    const std::string path = help_tutorial_path();
    if (!installed(path)) {
        say_not_installed(port_tuning_tutorial, path);
        return;
    }
    if (open_with_registered_program("pdf", path) > 0) return;
    pop_up("NOTICE!", std::string_view("Install or Repair Acrobat, and Try Again."));
}
