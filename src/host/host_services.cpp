/*
 * Routes pauses, folder questions and file creation through one process-wide set of functions,
 * each with a fallback when its member is empty. The scoped class swaps a set in and later
 * restores the old one, so nested scopes must end in reverse order. The recording class builds a
 * set whose functions work on its own members.
 */
#include "host/host_services.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <utility>

namespace calvera::host {

namespace {

host_services& current() {
    static host_services services;
    return services;
}

}  // namespace

host_services install_host_services(host_services services) { return std::exchange(current(), std::move(services)); }

void host_pause(unsigned long milliseconds) {
    if (current().pause)
        current().pause(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string host_documents_folder() { return current().documents_folder ? current().documents_folder() : std::string{}; }

std::string host_temp_folder() { return current().temp_folder ? current().temp_folder() : std::string{}; }

std::optional<std::string> host_create_unique_file(std::string_view folder, std::string_view stem,
                                                   std::string_view extension) {
    if (!current().create_unique_file) return std::nullopt;
    return current().create_unique_file(folder, stem, extension);
}

scoped_host_services::scoped_host_services(host_services services)
    : previous_(install_host_services(std::move(services))) {}

scoped_host_services::~scoped_host_services() { install_host_services(std::move(previous_)); }

// The functions made here hold a pointer to this object. scope_ is declared after the data they
// use, so it is installed last and removed first.
recording_host_services::recording_host_services(std::string temp_folder, std::string documents_folder)
    : temp(std::move(temp_folder)), documents(std::move(documents_folder)), scope_(make()) {}

host_services recording_host_services::make() {
    host_services s;
    s.pause = [this](unsigned long ms) { pauses.push_back(ms); };
    s.documents_folder = [this] { return documents; };
    s.temp_folder = [this] { return temp; };
    s.create_unique_file = [this](std::string_view folder, std::string_view stem,
                                  std::string_view extension) -> std::optional<std::string> {
        std::string dir(folder);
        // An empty folder gets no separator, which makes the path relative to the working
        // directory.
        if (!dir.empty() && dir.back() != '/') dir += '/';
        // O_EXCL: the file must not exist yet, so an earlier file is never reused.
        for (int tries = 0; tries < 1000; ++tries) {
            // The number moves on after a failed try as well, so each try has a new name: stem "a"
            // and extension ".s" give a1.s, then a2.s.
            std::string path = dir + std::string(stem) + std::to_string(next_number_++) + std::string(extension);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                created_files.push_back(path);
                return path;
            }
        }
        // Any failure to open counts as a try, so a folder that does not exist also ends here
        // after 1000 of them.
        return std::nullopt;
    };
    return s;
}

}  // namespace calvera::host
