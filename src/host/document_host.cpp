// The document host: the recording host kept for the run, its project file and netlists.
#include "host/document_host.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "host/document_checks.h"
#include "host/document_netlist.h"
#include "host/document_text.h"
#include "host/export_state.h"
#include "numeric/notice.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "platform/paths.h"

namespace calvera::host {
namespace {

// The largest project file read; a larger one is refused as not reading.
constexpr std::uintmax_t largest_project_file = platform::longest_file;

// Writes one file through the safe writer; the reason when it failed.
std::optional<std::string> write_file(const std::string& path, std::string_view text) {
    platform::atomic_text_file file(path);
    file.write(text);
    if (file.commit()) return std::nullopt;
    return file.error().empty() ? std::string("Cannot write \"") + path + "\"" : file.error();
}

}  // namespace

std::optional<std::string> safe_file_name(std::string_view name, std::string_view extension) {
    constexpr std::size_t longest_file_name = 255;
    if (name.empty()) return "%";
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto u = static_cast<unsigned char>(name[i]);
        const bool escaped = u == '%' || u == '/' || u == '\\' || u < 0x20 || u == 0x7F ||
                             (i == 0 && (u == '-' || u == '.'));
        if (!escaped) {
            out += name[i];
            continue;
        }
        static constexpr char hex[] = "0123456789ABCDEF";
        out += '%';
        out += hex[u >> 4];
        out += hex[u & 0x0F];
    }
    if (out.size() + extension.size() > longest_file_name) return std::nullopt;
    return out;
}

document_host::document_host(std::string folder)
    : folder_(std::move(folder)), self_(std::make_shared<document_host*>(this)) {
    // Runs while a handle is released, inside a destructor: nothing may leave it.
    host_.on_idle([this] {
        try {
            save();
        } catch (const std::exception& e) {
            show_notice("ERROR!", "Host Document Not Saved", e.what());
        } catch (...) {
            show_notice("ERROR!", "Host Document Not Saved", "an unexpected failure");
        }
    });
}

document_host::~document_host() {
    *self_ = nullptr;
    host_.on_idle({});
}

bool document_host::load_if_changed() {
    const std::string path = platform::join(folder_, project_file_name);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > largest_project_file) {
        show_notice("ERROR!", "Host Document Not Read", path + " line 1: the file is larger than 64 MiB");
        return false;
    }
    const std::optional<std::string> text = platform::read_whole_file(path, largest_project_file);
    if (!text) {
        // No project file. In the folder the host has been working in, the project stays as it
        // is (its file is written again at the end of the next piece of work); a folder it has
        // just moved to holds no project, so the host starts an empty one with the default
        // units rather than exporting into the previous folder's.
        if (moved_) {
            host_.load(recorded_document{});
            host_.policies().unit_multipliers = recording_policies{}.unit_multipliers;
        }
        moved_ = false;
        loaded_ = true;
        return true;
    }
    if (loaded_ && *text == last_text_) return true;
    const project_read r = read_project_text(*text);
    if (!r.ok) {
        show_notice("ERROR!", "Host Document Not Read",
                    path + " line " + std::to_string(r.line) + ": " + r.reason);
        return false;
    }
    host_.load(r.project.document);
    // A file without unit lines keeps the units of the project it is read into; a project read
    // in a folder the host has just moved to has the default ones then.
    if (!r.project.units.empty()) host_.policies().unit_multipliers = r.project.units;
    else if (moved_) host_.policies().unit_multipliers = recording_policies{}.unit_multipliers;
    moved_ = false;
    last_text_ = *text;
    loaded_ = true;
    return true;
}

ref<application> document_host::connect() {
    if (!load_if_changed()) return nullptr;
    return host_.application();
}

application_factory document_host::factory() {
    const std::shared_ptr<document_host*> self = self_;
    return [self]() -> ref<application> { return *self ? (*self)->connect() : nullptr; };
}

bool document_host::save() {
    // The call log is for tests of the recording host; kept for a whole run it would only grow.
    host_.clear_calls();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const recorded_document document = host_.document();
    host_project project{document, host_.policies().unit_multipliers};
    const std::string text = write_project_text(project);
    if (const auto failure = write_file(platform::join(folder_, project_file_name), text)) {
        show_notice("ERROR!", "Host Document Not Saved", *failure);
        return false;
    }
    last_text_ = text;

    netlist_units units;
    for (const auto& [kind, factor] : project.units)
        if (kind >= 0 && kind < static_cast<std::int32_t>(units.factor.size()))
            units.factor[static_cast<std::size_t>(kind)] = factor;
    bool all_written = true;
    for (const recorded_schematic& s : document.schematics) {
        const findings_notice notice = notice_for(check_schematic(document, s));
        if (!notice.empty()) {
            show_notice(notice.title, notice.message, notice.last_line);
            continue;
        }
        const std::optional<std::string> base = safe_file_name(s.name);
        if (!base) {
            show_notice("Notice!", "Schematic Name Too Long for a File Name", "SPICE Netlist Not Written");
            continue;
        }
        const document_netlist n = write_document_netlist(s, units);
        const std::string name = *base + ".cir";
        if (const auto failure = write_file(platform::join(folder_, name), n.text)) {
            show_notice("ERROR!", "Host Document Not Saved", *failure);
            all_written = false;
            continue;
        }
        if (!n.commented.empty())
            show_notice("Notice!", std::to_string(n.commented.size()) + " Elements Not in the SPICE Netlist",
                        "See the Comment Lines of " + name);
    }
    // Parts of the last active export that its stage layouts had no place for.
    if (const int left_out = std::exchange(host_export.active_parts_left_out, 0); left_out > 0)
        show_notice("Notice!", std::to_string(left_out) + " Stage Parts Without a Place Left Out",
                    "They Are Not in the Schematic");
    return all_written;
}

void document_host::set_folder(std::string folder) {
    if (folder == folder_) return;
    folder_ = std::move(folder);
    // The project of another folder: read at the next connection, or none.
    loaded_ = false;
    moved_ = true;
    last_text_.clear();
}

document_host* install_document_host(const std::string& documents_folder) {
    // Made once and kept to the end of the process, registered for as long: the host directory
    // never outlives a host it names. A later call moves it to the folder given.
    static document_host* the_host = nullptr;
    if (documents_folder.empty()) return the_host;
    const std::string folder = platform::join(platform::join(documents_folder, "Pellarin"), "Host");
    if (the_host != nullptr) {
        the_host->set_folder(folder);
        return the_host;
    }
    the_host = new document_host(folder);
    if (const std::optional<guid> id = parse_guid(host_class_id)) register_host(*id, the_host->factory());
    return the_host;
}

}  // namespace calvera::host
