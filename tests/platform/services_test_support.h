#pragma once
// Helpers for the tests of the system services: a temporary folder tree, a temporary home
// with its XDG variables, fake programs written as small shell scripts, and a bounded wait for
// what a started program writes.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace calvera::platform::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempTree {
public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "calvera-test-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) != nullptr) root_ = buffer.data();
    }
    ~TempTree() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // Writes a file (making its folders) and returns its path.
    std::string write(const std::string& relative, const std::string& text, unsigned mode = 0644) const {
        const std::string full = path(relative);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << text;
        ::chmod(full.c_str(), mode);
        return full;
    }
    std::string make_folder(const std::string& relative) const {
        std::filesystem::create_directories(path(relative));
        return path(relative);
    }

private:
    std::string root_;
};

// Sets environment variables for its lifetime (nullptr unsets) and restores them afterwards.
class ScopedEnvironment {
public:
    void set(const char* name, const char* value) {
        if (saved_.find(name) == saved_.end()) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    void set(const char* name, const std::string& value) { set(name, value.c_str()); }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1); else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A temporary home: HOME, the XDG folders and TMPDIR all point into a TempTree.
class TempHome {
public:
    TempHome() {
        env.set("HOME", tree.path("home"));
        env.set("XDG_CONFIG_HOME", tree.path("home/.config"));
        env.set("XDG_DATA_HOME", tree.path("home/.local/share"));
        // The system's own data folders stay last: the MIME database lives there.
        env.set("XDG_DATA_DIRS", tree.path("system/share") + ":/usr/local/share:/usr/share");
        env.set("TMPDIR", tree.make_folder("tmp"));
        tree.make_folder("home");
    }
    TempTree tree;
    ScopedEnvironment env;
};

// A fake program: a shell script that writes its working folder and then each argument, all
// ended by NUL bytes, into `<script>.out`, written whole at once (through a rename).
inline std::string write_recording_program(const TempTree& tree, const std::string& relative) {
    return tree.write(relative,
                      "#!/bin/sh\n"
                      "out=\"$0.out\"\n"
                      "{ pwd -P | tr -d '\\n'; printf '\\0'; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$out.part\"\n"
                      "mv \"$out.part\" \"$out\"\n",
                      0755);
}

// Waits until the file exists (at most `limit`) and returns its bytes.
inline std::optional<std::string> wait_for_file(const std::string& path,
                                                std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

// What a recording program wrote: its working folder, then its arguments.
struct recorded_run {
    std::string working_folder;
    std::vector<std::string> arguments;
};

inline recorded_run parse_recorded_run(const std::string& bytes) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : bytes) {
        if (c == '\0') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    recorded_run run;
    if (!fields.empty()) {
        run.working_folder = fields.front();
        run.arguments.assign(fields.begin() + 1, fields.end());
    }
    return run;
}

inline std::string canonical(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::canonical(path, ignored).string();
}

}  // namespace calvera::platform::testing
