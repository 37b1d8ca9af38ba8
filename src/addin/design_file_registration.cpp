/*
 * Builds the registry text, desktop entry and MIME package that tie design files to a program, and
 * writes them to disk. register_design_files drives the work: it reads the registry file, lets
 * registry_with_calvera decide whether text must be added, then writes the two desktop files where
 * their content differs. The text builders write nothing themselves. Failures come back as a
 * message, and an empty string means success.
 */
#include "addin/design_file_registration.h"

#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "addin/program_lookup.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace calvera::addin {
namespace {

// A desktop entry's Exec word: bare when it holds only characters that need no quoting, else
// in double quotes with '"', '`', '$' and '\' escaped; the value then escapes its backslashes
// once more, as desktop entry strings do. Inside quotes a '%' is no field code and stays.
std::string exec_word(std::string_view word) {
    bool plain = !word.empty();
    for (char c : word) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
        if (!ok) plain = false;
    }
    if (plain) return std::string(word);
    std::string quoted = "\"";
    for (char c : word) {
        // Both escaping levels are applied in one pass: a dollar sign gets two backslashes in
        // front, and a single backslash ends up as four.
        if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
        if (c == '\\') quoted += "\\\\\\";
        quoted += c;
    }
    return quoted += '"';
}

// Makes the folders of `path` (its parent chain), owner-only for new ones.
void make_parent_folders(const std::string& file) {
    const std::size_t cut = file.rfind('/');
    if (cut == std::string::npos || cut == 0) return;
    const std::string folder = file.substr(0, cut);
    struct stat info {};
    // The recursion stops at the nearest ancestor that exists; missing folders are then made from
    // the outermost inwards as the calls return, since mkdir makes one level only.
    if (::stat(folder.c_str(), &info) == 0) return;
    make_parent_folders(folder);
    ::mkdir(folder.c_str(), 0700);
}

// Writes `text` to `path` unless the file holds it already.
std::string write_if_changed(const std::string& path, const std::string& text) {
    // One byte past the expected length is enough: a longer file cannot equal the text, however
    // the read reports it.
    const std::optional<std::string> now = platform::read_whole_file(path, text.size() + 1);
    if (now && *now == text) return {};
    make_parent_folders(path);
    return platform::write_file_atomically(path, text);
}

}  // namespace

std::optional<std::string> registry_with_calvera(std::string_view text, std::string_view program,
                                                 std::string_view path_variable, std::string_view current_folder) {
    platform::MemoryRegistry keys;
    platform::FileRegistry::parse(text, keys);
    const std::string word = registered_calvera(keys);
    // An empty word means no registration. A word that resolves to no program counts the same, so
    // a stale entry gets overridden.
    if (!word.empty() && !locate_program(word, path_variable, current_folder).program.empty()) return std::nullopt;
    std::string out(text);
    // Without this break the appended comment would run on from an unfinished last line.
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += "; calvera opens its design files (written by calvera when no existing program was registered)\n";
    const std::string command = platform::quote_command_word(program) + " \"%1\"";
    // Both extensions name one class, so the single open command added after the loop serves both.
    for (std::string_view extension : {primary_extension, fallback_extension}) {
        out += "[HKEY_CLASSES_ROOT\\.";
        out += extension;
        out += "]\n@=";
        out += design_file_class;
        out += '\n';
    }
    out += "[HKEY_CLASSES_ROOT\\";
    out += design_file_class;
    out += "\\shell\\open\\command]\n@=" + command + "\n";
    return out;
}

std::string calvera_desktop_entry(std::string_view program) {
    std::string entry = "[Desktop Entry]\nType=Application\nName=calvera\n"
                        "Comment=Design electronic filters\n";
    // For /opt/my app/calvera the line reads Exec="/opt/my app/calvera" %f, with the field code
    // outside the quotes so that it is still expanded.
    entry += "Exec=" + exec_word(program) + " %f\n";
    entry += "MimeType=";
    entry += design_mime_type;
    entry += ";\nTerminal=false\nCategories=Science;Electronics;\n";
    return entry;
}

std::string design_mime_package() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    // The same constant goes into the desktop entry's MimeType, and that match is what links the
    // file patterns to the program.
    xml += "  <mime-type type=\"";
    xml += design_mime_type;
    xml += "\">\n    <comment>calvera filter design</comment>\n"
           "    <glob pattern=\"*.ftr1\"/>\n    <glob pattern=\"*.ftr\"/>\n  </mime-type>\n</mime-info>\n";
    return xml;
}

registration_places registration_places_of_this_process(std::string_view settings_folder, std::string data_home,
                                                        std::string program) {
    registration_places places;
    places.registry_file = platform::join(settings_folder, platform::registry_file_name);
    places.data_home = std::move(data_home);
    places.program = std::move(program);
    const char* path = std::getenv("PATH");
    places.path_variable = path != nullptr ? path : "";
    std::string folder(4096, '\0');
    // On failure current_folder stays empty; going through c_str drops the unused zero bytes of
    // the buffer.
    if (::getcwd(folder.data(), folder.size()) != nullptr) places.current_folder = folder.c_str();
    return places;
}

std::string register_design_files(const registration_places& places) {
    // A relative path would depend on the folder of whoever opens a file later, so nothing is
    // written for one.
    if (places.program.empty() || places.program.front() != '/') return "calvera's own program file is not known";
    std::string failure;
    // A registry file that is there but cannot be read whole is the user's: it stays.
    std::optional<std::string> text = platform::read_whole_file(places.registry_file,
                                                                platform::FileRegistry::longest_registry_file);
    struct stat info {};
    const bool exists = ::stat(places.registry_file.c_str(), &info) == 0;
    if (!text && !exists) text = std::string();
    if (text) {
        // No value means the existing registration stands: nothing is written and failure stays
        // empty.
        if (const auto updated = registry_with_calvera(*text, places.program, places.path_variable,
                                                       places.current_folder)) {
            make_parent_folders(places.registry_file);
            failure = platform::write_file_atomically(places.registry_file, *updated);
        }
    } else {
        failure = "Cannot read \"" + places.registry_file + "\"";
    }
    if (!places.data_home.empty()) {
        for (const auto& [file, content] :
             {std::pair{platform::join(places.data_home, "applications/calvera.desktop"),
                        calvera_desktop_entry(places.program)},
              std::pair{platform::join(places.data_home, "mime/packages/calvera.xml"), design_mime_package()}}) {
            // Both files are tried even after an earlier failure, and only the first reason is
            // kept.
            const std::string why = write_if_changed(file, content);
            if (failure.empty()) failure = why;
        }
    }
    return failure;
}

}  // namespace calvera::addin
