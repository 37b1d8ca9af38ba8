#pragma once
// The document host's project file: the recording host's canonical text of the whole project,
// after a first line that names the format and the unit lines of the project, read back into
// the same document.
//
//   calvera host document 1
//   unit 2 1e-12
//   ...
//   schematic "Pellarin Filter"
//     element "CAP.CA1" model "CAP" at 0 0 rotation 0 mirror 0 reserved 0
//       parameter "C" value 1e-12
//   ...
//
// Writing then reading gives an equal document, and writing that again the same bytes. The
// reader is strict: an unknown keyword, a missing or extra field, an item at the wrong depth,
// a number that does not read or an integer outside the 32-bit range stops it with the line
// number and the reason; nothing of a file that does not read is used.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "host/recording_host.h"

namespace calvera::host {

inline constexpr const char* document_format_line = "calvera host document 1";

struct host_project {
    recorded_document document;
    std::map<std::int32_t, double> units;  // the project's unit multipliers by unit kind
    bool operator==(const host_project&) const = default;
};

std::string write_project_text(const host_project& project);

struct project_read {
    bool ok = false;
    host_project project;
    std::size_t line = 0;  // the line that stopped the reader, 1-based; 0 when it read
    std::string reason;
};

project_read read_project_text(std::string_view text);

}  // namespace calvera::host
