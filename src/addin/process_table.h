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
    // The program file of every running process that can be read, in no particular order.
    // Processes that cannot be read (other users' processes, ones that end meanwhile) are
    // left out.
    virtual std::vector<std::string> program_files() const = 0;
};

// The system's processes: the target of each "<root>/<pid>/exe" link. No count limit.
class ProcProcessTable final : public ProcessTable {
public:
    explicit ProcProcessTable(std::string proc_root = "/proc") : root_(std::move(proc_root)) {}
    std::vector<std::string> program_files() const override;

private:
    std::string root_;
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
