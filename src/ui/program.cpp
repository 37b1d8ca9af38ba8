#include "ui/program.h"

#include <exception>
#include <iostream>
#include <utility>

#include "design/mode_flags.h"
#include "platform/qt_mirror.h"
#include "ui/commands/design_file_commands.h"
#include "ui/dialogs/error_box.h"
#include "ui/host_export/host_link.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/options_page.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/prototype_controls_link.h"
#include "ui/commands/synthesis_controls_link.h"
#include "ui/main_window/active_controls_link.h"

void destroy_permanent_forms() {
    // In the reverse order of their creation, while the window system is still there.
    remove_prototype_controls();
    remove_synthesis_controls();
    remove_active_controls();
    delete Initialize;
    Initialize = nullptr;
    delete AddZeros;
    AddZeros = nullptr;
    delete graphics;
    graphics = nullptr;
    delete Main;
    Main = nullptr;
    Application()->ProcessMessages();
}

void finish_startup() {
    // The recent-file list, then the design file named on the command line (the start-up design
    // is reset when there is none or it cannot be read).
    Main->LoadRecentFiles();
    Main->open_startup_file(startup_command_line().design_file);
    design_busy = 0;
    layout_updating = 0;
    // The program options and the user's Er entries were read by the main window's start-up
    // settings load; the hints follow them.
    Main->ApplyShowHints(hints_enabled != 0);
    Main->first_paint_pending = true;
    layout_updating = 1;
    Application()->SetShowHint(true);
}

int run_program(const calvera::command_line& cl, std::function<void()> first_work) {
    try {
        install_font_substitutions();
        install_qt_mirror();
        install_notice_box();
        calvera::ui::install_support_file_writer();
        calvera::ui::install_design_file_reader();
        Application()->SetTitle("calvera");
        set_startup_command_line(cl);
        create_permanent_forms();
        finish_startup();
        if (first_work) Application()->Post(std::move(first_work));
        Application()->Run();
        destroy_permanent_forms();
    } catch (const std::exception& e) {
        std::cerr << "calvera: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "calvera: unexpected failure\n";
    }
    return 0;
}

void close_main_window() {
    if (Main) {
        Main->Close();
    } else {
        Application()->Terminate();
    }
}
