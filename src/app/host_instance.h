#pragma once
// The identity of the host instance that started the program ("-CLSID" followed by the
// instance's class identifier in braces).
#include "app/command_line.h"
#include "host/guid.h"

namespace calvera {

// The host instance as the command line gives it.
struct host_instance {
    bool host_link_mode = false;  // started by the host with "-CLSID" and a non-empty id
    guid id;                      // null until resolved
    bool known = false;           // id is not the null identifier
};

// host_link_mode is set when "-CLSID" was followed by a non-empty id. The id is converted from
// that text; a malformed id is refused and leaves the null identifier (the host link then
// reports that it cannot connect), so the program starts normally.
host_instance host_instance_from(const command_line& cl);

}  // namespace calvera
