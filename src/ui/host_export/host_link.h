#pragma once
// The command line the program was started with, and the host instance it belongs to.
#include <string>

#include "app/command_line.h"
#include "app/host_instance.h"
#include "host/host_services.h"
#include "platform/registry.h"

// The parsed command line of this run (empty until the program entry sets it).
const calvera::command_line& startup_command_line();
void set_startup_command_line(const calvera::command_line& cl);

namespace calvera::ui {

// The default program id of the host; host_class_id is the class identifier its registration
// must carry for the versioned ids to be searched.
inline constexpr const char* host_prog_id = "Tavik.Orvex";
using calvera::host::host_class_id;

// The program id to resolve: the default one, or the newest registered versioned id
// ("Tavik.Orvex.8.9" down to "8.0", then "7.9" down to "7.5") when "Tavik.Orvex.7.0" is
// registered and the default id's class identifier is the host's.
std::string find_host_prog_id(const platform::RegistryStore& registry);

// The host link's services taken from the program's current services at each call: pauses
// through Sleep, the documents and private temporary folders, and unique files.
calvera::host::host_services program_host_services();

}  // namespace calvera::ui

// The host instance: from "-CLSID <id>" when the host started the program (a malformed id is
// refused and leaves the instance unknown), otherwise the class identifier registered for the
// host's program id, when there is one.
calvera::host_instance resolve_host_instance(const calvera::command_line& cl,
                                             const calvera::platform::RegistryStore& registry);
