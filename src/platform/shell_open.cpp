/*
 * Turns an extension into a class, the class into a command text and that into an argument vector
 * for the launcher. Registry, folders and launcher are fetched from the current services at each
 * use, so installed doubles take effect at once. The openers that take an extension and the
 * command look-up share registered_command, and every start passes through start().
 */
#include "platform/shell_open.h"

#include "platform/paths.h"
#include "platform/services.h"

#include <sys/stat.h>

using namespace calvera::platform;

namespace {

// The file class registered for the extension; nothing when there is none. An empty class of
// "wmv" stands for the media player's class.
std::optional<std::string> registered_class(std::string_view extension) {
    auto cls = services().registry->read_default(registry_root::classes_root, "." + std::string(extension));
    if (!cls) return std::nullopt;
    if (cls->empty()) {
        if (extension != "wmv") return std::nullopt;
        *cls = "WMP11.AssocFile.ASX";
    }
    return cls;
}

std::optional<std::string> registered_command(std::string_view extension) {
    const auto cls = registered_class(extension);
    if (!cls) return std::nullopt;
    // For the class "Sonnet.Project" this reads "Sonnet.Project\shell\open\command". An empty
    // value is passed on as it is, so that callers can tell it from a missing key.
    return services().registry->read_default(registry_root::classes_root, *cls + "\\shell\\open\\command");
}

bool is_blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

bool is_folder(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A program started on a local file works in the file's folder, where the file's companions
// lie; on anything else (a web address) in the program's own folder.
std::string working_folder_for(std::string_view file) {
    // A leading separator marks a local path. If its folder does not exist, the program's own
    // folder is used as for a web address.
    if (!file.empty() && file.front() == path_separator) {
        std::string folder = folder_of(file);
        if (is_folder(folder)) return folder;
    }
    return services().folders->program_folder();
}

bool start(std::vector<std::string> arguments, std::string_view file) {
    // The first argument is the program, so without one the launcher is not called.
    if (arguments.empty() || arguments.front().empty()) return false;
    return services().launcher->start({std::move(arguments), working_folder_for(file)});
}

}  // namespace

int open_with_registered_program_ex(std::string_view extension, std::string_view file, bool check_only) {
    const auto command = registered_command(extension);
    if (!command) return 0;
    // Tested before check_only, so that a mere check also reports a blank command as -1.
    if (is_blank(*command)) return -1;
    if (check_only) return 1;
    auto arguments = command_arguments(*command, file, services().folders->program_files_folder());
    return start(std::move(arguments), file) ? 1 : 0;
}

int open_with_registered_program(std::string_view extension, std::string_view file) {
    return open_with_registered_program_ex(extension, file, false);
}

bool open_html(std::string_view file) {
    // The result must be compared with 0: -1, for a blank command, would count as true, and "htm"
    // would not be tried.
    if (open_with_registered_program("html", file) > 0) return true;
    return open_with_registered_program("htm", file) > 0;
}

bool start_program_on_file(const std::vector<std::string>& command, std::string_view file) {
    if (command.empty()) return false;
    std::vector<std::string> arguments = command;
    // Only the program is expanded; its arguments and the file are passed on unchanged.
    arguments.front() = expand_program_files(arguments.front(), services().folders->program_files_folder());
    arguments.emplace_back(file);
    return start(std::move(arguments), file);
}

bool start_program_on_file(std::string_view program, std::string_view file) {
    return start_program_on_file(std::vector<std::string>{std::string(program)}, file);
}

int find_registered_command(std::string_view extension, std::string& out) {
    const auto command = registered_command(extension);
    if (!command) return 0;
    const auto words = split_command_text(*command);
    // A blank command still counts as registered: it gives 1 with an empty folder.
    out = words.empty() ? std::string() : folder_of(words.front());
    return 1;
}

