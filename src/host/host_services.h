#pragma once
// The few system services the host link needs: the pause between asks for the host's project
// and around a simulation, the user's documents folder, the program's private temporary
// folder and a new unique file in a folder.
//
// They come through one current set. The main window installs the program's own services at
// start-up; tests install a recording_host_services, so that pauses are recorded and nothing
// waits. Until a set is installed a pause really waits and the folders and files are
// unavailable (empty text, no file).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvera::host {

struct host_services {
    std::function<void(unsigned long milliseconds)> pause;
    std::function<std::string()> documents_folder;  // empty: unknown
    std::function<std::string()> temp_folder;       // with a separator at its end; empty: none
    // Creates a new, empty file stem + unique part + extension in the folder, readable by its
    // owner only, and returns its path; nothing when that failed.
    std::function<std::optional<std::string>(std::string_view folder, std::string_view stem,
                                             std::string_view extension)>
        create_unique_file;
};

// Installs a set and returns the previous one. Members left empty behave as without a set.
host_services install_host_services(host_services services);

void host_pause(unsigned long milliseconds);
std::string host_documents_folder();
std::string host_temp_folder();
std::optional<std::string> host_create_unique_file(std::string_view folder, std::string_view stem,
                                                   std::string_view extension);

// Installs a set for its lifetime and puts the previous one back afterwards.
class scoped_host_services {
public:
    explicit scoped_host_services(host_services services);
    ~scoped_host_services();
    scoped_host_services(const scoped_host_services&) = delete;
    scoped_host_services& operator=(const scoped_host_services&) = delete;

private:
    host_services previous_;
};

// The test double: records every pause without waiting, answers the folders given, and
// creates unique files as stem + running number + extension. Installed while it lives.
class recording_host_services {
public:
    explicit recording_host_services(std::string temp_folder = {}, std::string documents_folder = {});
    recording_host_services(const recording_host_services&) = delete;
    recording_host_services& operator=(const recording_host_services&) = delete;

    std::vector<unsigned long> pauses;
    std::vector<std::string> created_files;
    std::string temp;
    std::string documents;

private:
    int next_number_ = 1;
    scoped_host_services scope_;
    host_services make();
};

}  // namespace calvera::host
