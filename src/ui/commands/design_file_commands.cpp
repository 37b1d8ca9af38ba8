#include "ui/commands/design_file_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "file/design_file.h"
#include "file/recent_list.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "platform/handler_guard.h"
#include "platform/controls_reading.h"
#include "platform/paths.h"
#include "ui/commands/design_window_reopen.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/vanter_panel.h"
#include "ui/dialogs/zeros_dialog.h"

using calvera::platform::join;
using calvera::platform::text_before_last_separator;
using calvera::platform::write_file_atomically;

namespace calvera::ui {

namespace {

design_file_reader& installed_reader() {
    static design_file_reader reader;
    return reader;
}

// A save asked for while one runs (a failure report raised inside a save) is refused at once.
std::uint8_t save_running = 0;

constexpr int proposal_limit = 10000;

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string settings_file(const char* name) { return join(current_settings_folder(), name); }

bool read_with_hook(const std::string& path) {
    if (Main) Main->design_read_refusal.clear();
    const design_file_reader& reader = installed_reader();
    if (!reader) return false;
    return reader(path);
}

void say_read_error(const std::string& path) {
    if (Main) {
        show_read_error(*Main, path);
    } else {
        show_notice("File Read Error", path);
    }
}

// The design at the path read as the user's design file: it becomes the design's file and heads
// the recent list. False when it could not be read (a failure inside the reader counts as one;
// its failure point, when not 0, is recorded).
bool open_as_design_file(TMain& main, const std::string& path, int failure_point) {
    bool read = false;
    try {
        read = read_with_hook(path);
    } catch (...) {
        if (failure_point != 0) ifailpont = failure_point;
        read = false;
    }
    if (!read) return false;
    main.has_design_file = true;
    main.design_file_path = path;
    main.AddRecentFile(path);
    return true;
}

}  // namespace

design_file_reader set_design_file_reader(design_file_reader reader) {
    design_file_reader previous = std::move(installed_reader());
    installed_reader() = std::move(reader);
    if (Main) {
        for (TMenuItem* item : Main->recent_items) item->SetEnabled(design_file_reader_installed());
    }
    return previous;
}

bool design_file_reader_installed() { return static_cast<bool>(installed_reader()); }

bool is_example_folder(std::string_view folder, std::string_view examples_folder) {
    for (std::string_view name : example_folder_names) {
        const std::string example = join(examples_folder, name);
        if (folder.substr(0, example.size()) == example) return true;
    }
    return false;
}

namespace {

bool shown(const TForm* form) { return form != nullptr && form->Visible(); }

// The analysis windows as the design file keeps them: shown or not, their places, and the
// s-plane window's boxes.
calvera::file::transfer_windows analysis_windows() {
    calvera::file::transfer_windows w;
    if ((w.gsfunc_shown = shown(GSfunc.get()))) {
        w.gsfunc = stored_place(*GSfunc.get());
        // Ticked, whether visible or not.
        w.gsfunc_proto = GSfunc.get()->Proto != nullptr && GSfunc.get()->Proto->Checked();
    }
    // The discrete window's block: shown, and not an FIR design of 200 taps or more. Its records
    // become the design's (the file keeps what the window shows).
    // With the design panel shown on a digital design the window is the panel's view: written
    // hidden as it is, whatever its length.
    if (TGZfunc* z = GZfunc.get(); shown(z) || (z != nullptr && vanter_mode && implementation.digital)) {
        const TGZfunc::records r = z->rec();
        const bool fir_design = fir_mode != 0 || r.gzlcl->param.fir != 0;
        const bool panel_view = vanter_mode && implementation.digital;
        if (panel_view || !(fir_design && r.taps != nullptr && r.taps->or >= 200)) {
            w.gzfunc_shown = true;
            w.gzfunc = stored_place(*z);
            gz = *r.gz;
            gzlcl = *r.gzlcl;
            gzdef = *r.gzdef;
            gzmlcl = *r.gzmlcl;
            gzmplcl = *r.gzmplcl;
            gzmslcl = *r.gzmslcl;
            w.gz_range_text = z->Range->Text();
            w.gz_ranged_text = z->RangeD->Text();
        }
    }
    if ((w.gzplane_shown = shown(GZplane.get()))) w.gzplane = stored_place(*GZplane.get());
    if ((w.gsplane_shown = shown(GSplane.get()))) {
        const TGSplane& s = *GSplane.get();
        w.gsplane = stored_place(s);
        const auto on = [](const TCheckBox* b) { return b != nullptr && is_checked_and_visible(b); };
        const auto visible = [](const TControl* c) { return c != nullptr && c->Visible(); };
        w.rtu = on(s.RTU);
        w.rtu2 = on(s.RTU2);
        w.rtu2_visible = visible(s.RTU2);
        w.base = s.Base != nullptr && s.Base->Checked();
        w.base_visible = visible(s.Base);
        w.update_zeros_visible = visible(s.UpdateZeros);
        w.polar = on(s.Polar);
        w.square = on(s.Square);
        w.proto = on(s.Proto);
        w.zeros = on(s.Zeros);
        w.poles = on(s.Poles);
    }
    return w;
}

}  // namespace

std::string current_design_text(const TMain& main) {
    calvera::file::design_file_sources sources;
    sources.main = &main;
    if (AddZeros) {
        sources.zeros_dialog = AddZeros;
        sources.zeros_total_order = AddZeros->TotalOrder;
        sources.zeros_sequence_total = AddZeros->OrderSpread;
    }
    sources.version = version_text;
    sources.full_version = version_full_text;
    sources.panel = main.MainBasic;
    sources.panel_shown = vanter_mode != 0;
    sources.windows = analysis_windows();
    sources.lumped_windows = lumped_windows_for_saving();
    sources.line_windows = line_windows_for_saving();
    sources.active_windows = active_windows_for_saving();
    sources.response_windows = response_windows_for_saving();
    return calvera::file::design_file_text(sources);
}

bool write_support_file(const char* path) {
    if (save_running || !path || !Main) return false;
    byte_guard<std::uint8_t> running(save_running, 1);
    const std::string text =
        current_design_text(*Main) + calvera::file::failure_report_tail(ifailpont, current_settings_folder());
    return write_file_atomically(path, text).empty();
}

void install_support_file_writer() { set_design_file_writer(&write_support_file); }

bool is_design_file_name(std::string_view path) {
    if (path.size() < 4) return false;
    std::string tail(path.substr(path.size() - 4));
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".ftr";
}

}  // namespace calvera::ui

using namespace calvera::ui;

// ---- Save and Save As -----------------------------------------------------------------------------------

bool TMain::save_filter_file(const char* path) {
    if (save_running) return false;
    byte_guard<std::uint8_t> running(save_running, 1);
    last_save_error.clear();
    std::string target;
    if (path) {
        target = path;
    } else {
        // Name proposal: the current design's own file, or the first free "FilterN".
        if (has_design_file && !design_file_path.empty()) {
            SaveDial->SetFileName(design_file_path);
        } else {
            const std::string extension = "." + SaveDial->DefaultExt();
            for (int n = 1; n <= proposal_limit; ++n) {
                const std::string name = "Filter" + std::to_string(n);
                if (!exists(join(SaveDial->InitialDir(), name + extension))) {
                    SaveDial->SetFileName(name);
                    break;
                }
            }
        }
        // The choice, again and again while the user picks a folder of the examples.
        for (;;) {
            if (!SaveDial->Execute()) return true;
            const std::string folder = text_before_last_separator(SaveDial->FileName());
            // A folder memory that cannot be written is only a convenience lost.
            write_file_atomically(settings_file("cirdirectory.ini"), folder);
            if (!is_example_folder(folder, examples_folder)) {
                OpenDial->SetInitialDir(folder);
                SaveDial->SetInitialDir(folder);
                break;
            }
            show_notice("Notice", "Read Only Directory", "Please Save File Elsewhere");
        }
        target = SaveDial->FileName();
    }
    if (target.empty()) {
        last_save_error = "No file name";
        return false;
    }
    // The whole text first: a failure while it is made leaves the old file as it was.
    std::string text;
    try {
        text = current_design_text(*this);
    } catch (const std::exception& e) {
        last_save_error = std::string("The design could not be written: ") + e.what();
        return false;
    } catch (...) {
        last_save_error = "The design could not be written";
        return false;
    }
    last_save_error = write_file_atomically(target, text);
    if (!last_save_error.empty()) return false;
    // Only a file on the disk names the design's file.
    has_design_file = true;
    design_file_path = target;
    AddRecentFile(target);
    return true;
}

namespace {

void report_write_error(TMain& main) {
    show_notice("File Write Error", main.last_save_error.empty() ? "The file could not be written" : main.last_save_error,
                "The previous file is unchanged");
}

}  // namespace

void TMain::SaveMClick(TObject* /*Sender*/) {
    const bool written = has_design_file && !design_file_path.empty() ? save_filter_file(design_file_path.c_str())
                                                                      : save_filter_file(nullptr);
    if (!written) report_write_error(*this);
}

void TMain::SaveAsMClick(TObject* /*Sender*/) {
    if (!save_filter_file(nullptr)) report_write_error(*this);
}

// ---- the recent-file list -------------------------------------------------------------------------------

namespace {

void save_recent_list(const std::vector<std::string>& list) {
    // A list file that cannot be written keeps its old content; the menu still follows the list.
    write_file_atomically(join(current_settings_folder(), calvera::file::recent_list_file_name),
                          calvera::file::recent_list_text(list));
}

// Brings the File menu's recent items in line with the list: after N4, one item a slot, then
// one separator while the list is not empty.
void sync_recent_menu(TMain& main) {
    TMenuItem* file = main.FileM;
    if (!file) return;
    while (main.recent_items.size() > main.recent_files.size()) {
        TMenuItem* item = main.recent_items.back();
        main.recent_items.pop_back();
        file->Remove(item);
        delete item;
    }
    while (main.recent_items.size() < main.recent_files.size()) {
        const int slot = static_cast<int>(main.recent_items.size());
        auto* item = new TMenuItem(&main);
        item->SetName("Recent" + std::to_string(slot + 1));
        item->OnClick = [&main, slot](TObject*) { main.OpenRecentFile(slot); };
        file->Insert(file->IndexOf(main.N4) + 1 + slot, item);
        main.recent_items.push_back(item);
    }
    for (std::size_t i = 0; i < main.recent_items.size(); ++i) {
        main.recent_items[i]->SetCaption(main.recent_files[i]);
        main.recent_items[i]->SetEnabled(design_file_reader_installed());
    }
    if (main.recent_files.empty() && main.recent_separator) {
        file->Remove(main.recent_separator);
        delete main.recent_separator;
        main.recent_separator = nullptr;
    } else if (!main.recent_files.empty() && !main.recent_separator) {
        main.recent_separator = new TMenuItem(&main);
        main.recent_separator->SetName("RecentEnd");
        main.recent_separator->SetCaption("-");
        file->Insert(file->IndexOf(main.N4) + 1 + static_cast<int>(main.recent_items.size()), main.recent_separator);
    }
}

}  // namespace

void TMain::LoadRecentFiles() {
    guarded_handler(56, [&] {
        recent_files.clear();
        // Eight lines of a sane length are far below this; a larger file is not a list.
        constexpr std::size_t limit = 1 << 20;
        if (const std::optional<std::string> bytes = calvera::platform::read_whole_file(
                join(current_settings_folder(), calvera::file::recent_list_file_name), limit))
            recent_files = calvera::file::parse_recent_list(*bytes);
        sync_recent_menu(*this);
    });
}

void TMain::AddRecentFile(const std::string& path) {
    guarded_handler(57, [&] {
        calvera::file::add_recent_file(recent_files, path);
        sync_recent_menu(*this);
        save_recent_list(recent_files);
        design_file_name = calvera::file::file_name_part(recent_files.front());
        SetCaption(product_title + "     >  " + design_file_name);
    });
}

void TMain::OpenRecentFile(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= recent_files.size()) return;
    const std::string path = recent_files[static_cast<std::size_t>(slot)];
    if (open_as_design_file(*this, path, 58)) return;
    calvera::file::remove_recent_file(recent_files, slot);
    sync_recent_menu(*this);
    save_recent_list(recent_files);
    say_read_error(path);
}

// ---- the Examples handlers and the start-up file ------------------------------------------------------

namespace {

void open_example(TMain& main, std::string_view folder_name) {
    main.ExampleDial->SetInitialDir(join(examples_folder, folder_name));
    if (!main.ExampleDial->Execute()) return;
    const std::string path = main.ExampleDial->FileName();
    if (!exists(path) || !read_with_hook(path)) {
        say_read_error(path);
        return;
    }
    main.design_file_name = calvera::file::file_name_part(path);
    main.SetCaption(main.product_title + "     > " + main.design_file_name);
    // The next Save asks for a name: an example is never overwritten.
    main.has_design_file = false;
    main.design_file_path.clear();
}

}  // namespace

void TMain::Lumped1Click(TObject*) { open_example(*this, example_folder_names[0]); }
void TMain::Distributed1Click(TObject*) { open_example(*this, example_folder_names[1]); }
void TMain::Active1Click(TObject*) { open_example(*this, example_folder_names[2]); }
void TMain::SwitchedCap1Click(TObject*) { open_example(*this, example_folder_names[3]); }
void TMain::Digital1Click(TObject*) { open_example(*this, example_folder_names[4]); }
void TMain::MatchingNetworks1Click(TObject*) { open_example(*this, example_folder_names[5]); }

void TMain::open_startup_file(const std::string& path) {
    if (is_design_file_name(path)) {
        if (open_as_design_file(*this, path, 0)) return;
        // A design the user asked for (a file manager's double click) that cannot be read is
        // said, as File > Open says it; the program starts with its own design.
        say_read_error(path);
    }
    design_busy = 0;
    ResetDesign();
}
