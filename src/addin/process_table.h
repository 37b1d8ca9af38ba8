#pragma once
// The running processes, seen as the programs they run, so that the launcher can tell whether
// calvera already runs.
#include <string>
#include <string_view>
#include <vector>

namespace calvera::addin {

class ProcessTable {
public:
    virtual ~ProcessTable() = default;
    // The program file of every running process of this user on this display, in no
    // particular order. Processes that cannot be read (other users' processes, ones that end
    // meanwhile) are left out.
    virtual std::vector<std::string> program_files() const = 0;
};

// The display a process shows its windows on: its X display and its Wayland display, as its
// environment names them ("" for one it does not name).
struct process_display {
    std::string x11;
    std::string wayland;
    bool operator==(const process_display& other) const { return x11 == other.x11 && wayland == other.wayland; }
};

// This process's own display, from its environment.
process_display own_display();

// The display named by a process environment's text ("NAME=value" entries, each ended by a
// zero byte, as /proc/<pid>/environ holds them).
process_display display_of_environment(std::string_view environ_text);

// The system's processes of one user on one display: the target of each "<root>/<pid>/exe"
// link whose "<root>/<pid>" belongs to `user` and whose environment names `display`. No count
// limit. By default this user and this process's display.
class ProcProcessTable final : public ProcessTable {
public:
    explicit ProcProcessTable(std::string proc_root = "/proc");
    ProcProcessTable(std::string proc_root, unsigned user, process_display display)
        : root_(std::move(proc_root)), user_(user), display_(std::move(display)) {}
    std::vector<std::string> program_files() const override;

private:
    std::string root_;
    unsigned user_;
    process_display display_;
};

// A fixed list; the test double.
class FixedProcessTable final : public ProcessTable {
public:
    std::vector<std::string> files;
    std::vector<std::string> program_files() const override { return files; }
};

// True when a running process runs the program file `canonical_path` (a path with every link
// resolved). The comparison is byte for byte: letter case counts.
bool is_program_running(const ProcessTable& processes, std::string_view canonical_path);

}  // namespace calvera::addin
