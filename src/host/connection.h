#pragma once
// The connection to the host instance the program was started for, and the lookup of a
// schematic of its open project by name.
//
// Every piece of host work connects afresh: no host object outlives the work that obtained
// it. The calls block the user-interface thread while they wait for the host.
#include <string>

#include "host/guid.h"
#include "host/object_model.h"

namespace calvera::host {

// The host instance connect_orvex reaches. The main window sets it once it has resolved the
// instance at start-up; until then it is the null id, which reaches no host.
void set_host_instance_id(const guid& id);
guid current_host_instance_id();

// How long connect_orvex waits for a host that has no open project yet: this many asks, each
// followed by a pause of this many milliseconds (through the host services).
inline constexpr int project_ask_limit = 74;
inline constexpr unsigned long project_ask_pause_ms = 100;

// The open project of the host instance, or none. A null id, or one the host directory does
// not hold, gives none at once, with no ask and no pause. Otherwise the application is asked
// for its project until one comes back, at most project_ask_limit times, with a pause after
// every ask (a project on the first ask still costs one pause); the application is released
// before the call returns.
ref<project> connect_orvex();

// The schematic of the open project that the host gives for `name`, or none. Connects anew;
// the schematics collection and the project are released before it returns.
ref<schematic> find_orvex_schematic(const std::string& name);

// The equations collection of the schematic find_orvex_schematic(name) finds, or none.
ref<equations> find_orvex_schematic_equations(const std::string& name);

}  // namespace calvera::host
