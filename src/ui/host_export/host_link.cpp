/*
 * Holds the parsed command line for the whole run and decides which host instance the program
 * talks to. resolve_host_instance asks the command line first and reads the registry when
 * host_link_mode is clear, using the program id that find_host_prog_id picks. The host services
 * are small lambdas that look up the folders at each call.
 */
#include "ui/host_export/host_link.h"

#include <cstdio>

#include "platform/folders.h"
#include "platform/services.h"
#include "platform/system.h"

using calvera::platform::registry_root;

namespace {
calvera::command_line& startup_line() {
    static calvera::command_line cl;
    return cl;
}
}  // namespace

const calvera::command_line& startup_command_line() { return startup_line(); }
void set_startup_command_line(const calvera::command_line& cl) { startup_line() = cl; }

namespace calvera::ui {

// Every failed check falls back to the default id, so the caller gets a usable string and never an
// empty one. The loops run from newest to oldest and stop at the first registered id: with 8.2,
// 8.0 and 7.9 registered the result is "Tavik.Orvex.8.2".
std::string find_host_prog_id(const platform::RegistryStore& registry) {
    const std::string fallback = host_prog_id;
    if (!registry.key_exists(registry_root::classes_root, "Tavik.Orvex.7.0")) return fallback;
    const auto clsid = registry.read_default(registry_root::classes_root, fallback + "\\CLSID");
    if (!clsid) return fallback;
    const auto registered = parse_guid(*clsid);
    if (!registered || registered != parse_guid(host_class_id)) return fallback;
    auto try_version = [&](int major, int minor) -> std::string {
        char id[40];
        std::snprintf(id, sizeof id, "Tavik.Orvex.%d.%d", major, minor);
        return registry.key_exists(registry_root::classes_root, id) ? std::string(id) : std::string();
    };
    for (int minor = 9; minor >= 0; --minor) {
        if (auto id = try_version(8, minor); !id.empty()) return id;
    }
    for (int minor = 9; minor >= 5; --minor) {
        if (auto id = try_version(7, minor); !id.empty()) return id;
    }
    return fallback;
}

calvera::host::host_services program_host_services() {
    calvera::host::host_services s;
    s.pause = [](unsigned long milliseconds) { Sleep(milliseconds); };
    s.documents_folder = [] { return platform::services().folders->documents_folder(); };
    s.temp_folder = [] { return platform::services().folders->temp_folder(); };
    s.create_unique_file = [](std::string_view folder, std::string_view stem, std::string_view extension) {
        return platform::create_unique_file(folder, stem, extension);
    };
    return s;
}

}  // namespace calvera::ui

calvera::host_instance resolve_host_instance(const calvera::command_line& cl,
                                             const calvera::platform::RegistryStore& registry) {
    calvera::host_instance h = calvera::host_instance_from(cl);
    if (h.host_link_mode) return h;
    // The class identifier registered for the program id, as the system's id lookup gives it.
    const std::string prog_id = calvera::ui::find_host_prog_id(registry);
    if (const auto text = registry.read_default(registry_root::classes_root, prog_id + "\\CLSID")) {
        if (const auto id = calvera::parse_guid(*text)) {
            h.id = *id;
            // A null identifier parses correctly but names no class, so it leaves the instance
            // unknown; an unparsable text does not reach this line.
            h.known = !id->is_null();
        }
    }
    return h;
}
