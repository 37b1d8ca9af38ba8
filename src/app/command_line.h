#pragma once
// The program's command line: either a design-file path to open, or "-CLSID" followed by the
// identity of the host instance that started the program. Nothing here acts on it.
#include <optional>
#include <string>
#include <vector>

namespace calvera {

struct command_line {
    std::string design_file;  // empty when none was named
    std::string host_clsid;   // empty unless "-CLSID <id>" was given
    bool host_link() const { return !host_clsid.empty(); }
};

// Reads the arguments after the program name. Qt's own options (those Qt removed already
// are not seen here) and unknown switches are ignored. "-CLSID" without a following id
// yields no host link.
command_line parse_command_line(const std::vector<std::string>& args);

}  // namespace calvera
