/*
 * Answers classes-root look-ups from the desktop's default applications. read_default splits the
 * key and takes one of two paths: an extension key goes through its MIME type to a class name, and
 * a class key goes from that name back to the MIME type and on to a command. Both paths end in
 * default_application, which runs the query program and reads the desktop entry it names. Nothing
 * is cached, so a look-up that gets that far starts a process and blocks until it answers or times
 * out.
 */
#include "platform/registry.h"

#include "platform/desktop_entry.h"
#include "platform/file_read.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/registry_keys.h"

#include <QByteArray>
#include <QMimeDatabase>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>

#include <sys/stat.h>

namespace calvera::platform {
namespace {

using namespace registry_keys;

// Marks the classes this store makes up; the MIME type follows it, as in
// "calvera.desktop.text/html". A MIME type holds '/' but no '\', so such a class stays one name
// when the key path is split.
constexpr std::string_view desktop_class_prefix = "calvera.desktop.";

QString to_qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// ---------------------------------------------------------------- DesktopAssociations

namespace {

// The user's own data folder comes first, so its entries win over those of the system folders.
std::vector<std::string> xdg_application_folders() {
    std::vector<std::string> folders;
    const xdg_locations where = xdg_locations::from_environment();
    folders.push_back(join(where.data_home, "applications"));
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
    std::size_t from = 0;
    while (from <= list.size()) {
        auto next = list.find(':', from);
        if (next == std::string::npos) next = list.size();
        const std::string folder = list.substr(from, next - from);
        // Empty and relative pieces are dropped: "/a::b:/c" adds "/a/applications" and
        // "/c/applications".
        if (!folder.empty() && folder.front() == '/') folders.push_back(join(folder, "applications"));
        from = next + 1;
    }
    return folders;
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

DesktopAssociations::DesktopAssociations() : how_{"xdg-mime", xdg_application_folders()} {}

DesktopAssociations::DesktopAssociations(settings how) : how_(std::move(how)) {}

std::string DesktopAssociations::mime_type_of_extension(std::string_view extension) {
    if (extension.empty()) return {};
    // Sonnet projects have no type of the shared MIME database; this name lets a desktop
    // default application be set for them ("xdg-mime default <entry> <type>").
    if (same_text_ignoring_case(extension, "son")) return "application/x-sonnet-project";
    const QMimeDatabase database;
    // Only the made-up name "file." + extension is matched, so no such file has to exist. An
    // unknown extension gives the database's default type, which the next test turns into "".
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("file.") + to_qt(extension),
                                                    QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return {};
    return type.name().toStdString();
}

std::optional<std::string> DesktopAssociations::command_of_desktop_entry(const std::string& path) {
    // Desktop entries are a few kilobytes; a file far longer is not one.
    constexpr std::size_t longest_entry = 1 << 20;
    const std::optional<std::string> text = read_whole_file(path, longest_entry);
    if (!text) return std::nullopt;
    return command_of_desktop_entry_text(*text);
}

// Gives the command read from the entry, not the entry's id; nothing when the query fails, names
// no entry or leads to none with a command.
std::optional<std::string> DesktopAssociations::default_application(const std::string& mime_type) const {
    if (mime_type.empty()) return std::nullopt;
    QProcess query;
    query.setProgram(to_qt(how_.xdg_mime_program));
    query.setArguments({QStringLiteral("query"), QStringLiteral("default"), to_qt(mime_type)});
    query.start(QIODevice::ReadOnly);
    if (!query.waitForStarted(5000)) return std::nullopt;
    if (!query.waitForFinished(10000)) {
        query.kill();
        // kill() does not wait, so the process gets up to a second to end before query is
        // destroyed.
        query.waitForFinished(1000);
        return std::nullopt;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return std::nullopt;
    const auto found = desktop_entry_id_of_answer(query.readAllStandardOutput().toStdString());
    if (!found) return std::nullopt;
    const std::string& id = *found;
    for (const std::string& folder : how_.application_folders) {
        // An id "vendor-app.desktop" may also stand for the file "vendor/app.desktop".
        std::string nested = id;
        for (char& c : nested) if (c == '-') c = '/';
        for (const std::string& candidate : {join(folder, id), join(folder, nested)}) {
            // The flat name is tried before the nested one. An entry without a command does not
            // end the search, as the next candidate or folder may still supply one.
            if (!is_regular_file(candidate)) continue;
            if (auto command = command_of_desktop_entry(candidate)) return command;
        }
    }
    return std::nullopt;
}

std::optional<std::string> DesktopAssociations::class_of_extension(std::string_view extension) const {
    const std::string type = mime_type_of_extension(extension);
    if (type.empty()) return std::nullopt;
    // The command itself is dropped here: a class is named only when one was found, and
    // command_of_class asks for it again.
    if (default_application(type)) return std::string(desktop_class_prefix) + type;
    // Web pages: with no application for the page type, the desktop's web browser.
    if (type == "text/html" && default_application("x-scheme-handler/https")) {
        return std::string(desktop_class_prefix) + "x-scheme-handler/https";
    }
    return std::nullopt;
}

std::optional<std::string> DesktopAssociations::command_of_class(std::string_view cls) const {
    // A class that is the bare prefix has no MIME type after it and is refused like a foreign
    // class.
    if (cls.size() <= desktop_class_prefix.size() ||
        !same_text_ignoring_case(cls.substr(0, desktop_class_prefix.size()), desktop_class_prefix)) {
        return std::nullopt;
    }
    return default_application(lower(cls.substr(desktop_class_prefix.size())));
}

bool DesktopAssociations::key_exists(registry_root root, std::string_view key) const {
    return read_default(root, key).has_value();
}

std::optional<std::string> DesktopAssociations::read_default(registry_root root, std::string_view key) const {
    if (root != registry_root::classes_root) return std::nullopt;
    const std::vector<std::string> names = key_names(key);
    if (names.empty()) return std::nullopt;
    // ".html" is taken here as the extension "html"; a lone "." goes on and fails the prefix test.
    if (names.size() == 1 && names[0].size() > 1 && names[0].front() == '.') {
        return class_of_extension(std::string_view(names[0]).substr(1));
    }
    static constexpr std::string_view below_class[] = {"shell", "open", "command"};
    if (names.size() > 1 + std::size(below_class)) return std::nullopt;
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (!same_text_ignoring_case(names[i], below_class[i - 1])) return std::nullopt;
    }
    auto command = command_of_class(names[0]);
    if (!command) return std::nullopt;
    if (names.size() == 1 + std::size(below_class)) return command;
    // The class, or a key between it and "command", exists without a default value, hence "" and
    // not nothing.
    return std::string();
}

}  // namespace calvera::platform
