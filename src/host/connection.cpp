#include "host/connection.h"

#include "host/host_directory.h"
#include "host/host_services.h"

namespace calvera::host {
namespace {

guid& instance_id() {
    static guid id;
    return id;
}

}  // namespace

void set_host_instance_id(const guid& id) { instance_id() = id; }

guid current_host_instance_id() { return instance_id(); }

ref<project> connect_orvex() {
    ref<application> app = create_host_application(instance_id());
    if (!app) return nullptr;
    ref<project> open;
    for (int ask = 0; ask < project_ask_limit && !open; ++ask) {
        open = app->open_project();
        host_pause(project_ask_pause_ms);
    }
    app.reset();
    return open;
}

ref<schematic> find_orvex_schematic(const std::string& name) {
    const ref<project> open = connect_orvex();
    if (!open) return nullptr;
    const ref<host::schematics> all = open->schematics();
    if (!all) return nullptr;
    return all->item(item_key{name});
}

ref<equations> find_orvex_schematic_equations(const std::string& name) {
    const ref<schematic> found = find_orvex_schematic(name);
    if (!found) return nullptr;
    return found->equations();
}

}  // namespace calvera::host
