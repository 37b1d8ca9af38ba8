/*
 * Sorts the program's arguments into a command_line in one pass.
 */
#include "app/command_line.h"

namespace calvera {

command_line parse_command_line(const std::vector<std::string>& args) {
    command_line cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-CLSID") {
            // Consuming the id keeps it from becoming design_file; a later "-CLSID" replaces it.
            if (i + 1 < args.size()) cl.host_clsid = args[++i];
            continue;
        }
        if (!a.empty() && a[0] == '-') continue;
        if (cl.design_file.empty()) cl.design_file = a;
    }
    return cl;
}

}  // namespace calvera
