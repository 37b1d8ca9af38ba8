// Fuzzes the document host's project reader and what runs on a project it reads: a project that
// reads writes back to text that reads again and writes the same bytes, and its checks and
// netlists run on whatever schematic it holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/document_checks.h"
#include "host/document_netlist.h"
#include "host/document_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calvera::host;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const project_read read = read_project_text(text);
    if (!read.ok) {
        if (read.reason.empty() || read.line == 0) __builtin_trap();
        return 0;
    }
    const std::string written = write_project_text(read.project);
    const project_read again = read_project_text(written);
    // Compared as text: a "nan" read back is not equal to itself.
    if (!again.ok) __builtin_trap();
    if (write_project_text(again.project) != written) __builtin_trap();
    for (const recorded_schematic& s : read.project.document.schematics) {
        check_schematic(read.project.document, s);
        write_document_netlist(s);
    }
    return 0;
}
