#pragma once
// The document host: calvera's own host, for a system where no circuit-design host runs. It is
// the recording host's model kept for the whole run; after every piece of host work it writes
// a readable document of the project and a SPICE netlist of each schematic:
//
//   <folder>/project.host.txt   the whole project (document_text.h)
//   <folder>/<schematic>.cir    one netlist per schematic (document_netlist.h), named by a safe
//                               file name: separators and control characters become "_", and
//                               the name never leaves the folder
//
// The folder is <documents>/Pellarin/Host. The project is read from project.host.txt at the
// first connection of a run, and read again before a piece of work when the file on disk is no
// longer what the host last wrote or read, so that a user can edit a tuned value and import it.
// Moved to another folder, the host works on that folder's project: the one its file holds, or
// an empty one with the default units when it has none.
// A file that does not read (or is larger than 64 MiB) shows "ERROR!" / "Host Document Not
// Read" / file and line; no host is connected then and the file is left untouched.
//
// Both files are written through the safe writer when the last handle of a piece of work is
// released. A failed write shows "ERROR!" / "Host Document Not Saved" / the reason. Before a
// netlist is written the schematic is checked (document_checks.h); an undefined name or a
// misnumbered port shows "Notice!" / the finding / "SPICE Netlist Not Written", and the
// document stays for inspection. Elements the netlist cannot hold are comment lines in it, and
// one notice counts them; so does one for the parts of an active export that their stage
// layout had no place for ("Notice!" / "N Stage Parts Without a Place Left Out").
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/guid.h"
#include "host/host_directory.h"
#include "host/recording_host.h"

namespace calvera::host {

inline constexpr const char* project_file_name = "project.host.txt";

// A schematic name as the base of a file name inside the folder, one to one: "%", "/", "\",
// control characters and DEL, and a "-" or "." at the start are written as "%" and two
// upper-case hexadecimal digits; the empty name is "%" alone. Two names never give the same
// file name, and none starts with "-" (an option to a program it is passed to) or "." (hidden,
// or the folder itself). Nothing when the base with `extension` would not fit a file name
// (255 bytes): such a name gets no file rather than one cut to collide with another's.
std::optional<std::string> safe_file_name(std::string_view name, std::string_view extension = ".cir");

class document_host {
public:
    explicit document_host(std::string folder);
    ~document_host();
    document_host(const document_host&) = delete;
    document_host& operator=(const document_host&) = delete;

    // The factory a host directory entry calls at each connection: the host's application, or
    // none when the project file does not read.
    ref<application> connect();
    application_factory factory();

    // Writes the project file and the netlists now; false when a file could not be written.
    bool save();

    const std::string& folder() const { return folder_; }
    // Moves the host's files to another folder, whose project is read at the next connection;
    // a folder without a project file gives an empty project.
    void set_folder(std::string folder);
    recording_host& host() { return host_; }

private:
    bool load_if_changed();

    std::string folder_;
    recording_host host_;
    bool loaded_ = false;
    bool moved_ = false;     // set_folder has moved the host since its project was last read
    std::string last_text_;  // what the host last wrote or read as its project file
    // Shared with the factory, which may outlive this object; cleared by the destructor.
    std::shared_ptr<document_host*> self_;
};

// The program's one document host in <documents>/Pellarin/Host, registered in the host
// directory under host_class_id; made at the first call, moved to the folder of a later one.
// An empty documents folder makes none and moves nothing.
document_host* install_document_host(const std::string& documents_folder);

}  // namespace calvera::host
