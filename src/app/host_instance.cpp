/*
 * Converts the "-CLSID" text into a guid, keeping host_link_mode set even when the text is
 * malformed.
 */
#include "app/host_instance.h"

namespace calvera {

host_instance host_instance_from(const command_line& cl) {
    host_instance h;
    h.host_link_mode = cl.host_link();
    if (!h.host_link_mode) return h;
    if (const auto id = parse_guid(cl.host_clsid)) {
        h.id = *id;
        h.known = !id->is_null();
    }
    return h;
}

}  // namespace calvera
