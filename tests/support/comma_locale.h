// A comma-decimal locale for tests: German (de_DE.UTF-8), where printf writes 0.5 as "0,5".
// The system's own copy is used when it is installed (scripts/deps.sh generates it); otherwise
// it is generated once per test process into a private temporary folder with the C library's
// `localedef` and found there through LOCPATH. A test skips only when neither works.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace calvera_test {

inline constexpr const char* german_locale = "de_DE.UTF-8";

namespace detail {

inline bool locale_loads(int category, const std::string& locpath) {
    const std::string before = std::setlocale(category, nullptr);
    if (!locpath.empty()) setenv("LOCPATH", locpath.c_str(), 1);
    const bool ok = std::setlocale(category, german_locale) != nullptr;
    if (!locpath.empty()) unsetenv("LOCPATH");
    std::setlocale(category, before.c_str());
    return ok;
}

// Runs `localedef -i de_DE -f UTF-8 <folder>/de_DE.UTF-8`; true when it succeeded.
inline bool generate_into(const std::string& folder) {
    const std::string target = folder + "/" + german_locale;
    for (const char* tool : {"/usr/bin/localedef", "/usr/sbin/localedef"}) {
        if (access(tool, X_OK) != 0) continue;
        const pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            const char* argv[] = {tool, "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
            execv(tool, const_cast<char* const*>(argv));
            _exit(127);
        }
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return false;
        // localedef exits 1 for warnings while still writing the locale.
        return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
    }
    return false;
}

}  // namespace detail

// The LOCPATH under which the German locale loads: "" for the system's copy, a private folder
// for a generated one; nothing when no German locale can be had on this machine.
inline std::optional<std::string> german_locale_path() {
    static const std::optional<std::string> path = []() -> std::optional<std::string> {
        if (detail::locale_loads(LC_ALL, "")) return std::string();
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") +
                              "/calvera-locale-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
        // The folder is this process's own: it goes when the process ends.
        static const struct remover {
            std::string folder;
            ~remover() {
                std::error_code ec;
                std::filesystem::remove_all(folder, ec);
            }
        } remove_at_exit{pattern};
        if (detail::generate_into(pattern) && detail::locale_loads(LC_ALL, pattern)) return pattern;
        return std::nullopt;
    }();
    return path;
}

// Switches one category of the process locale to German for the life of the object, then back.
class comma_locale {
public:
    explicit comma_locale(int category) : category_(category), before_(std::setlocale(category, nullptr)) {
        const auto path = german_locale_path();
        if (!path) return;
        if (!path->empty()) setenv("LOCPATH", path->c_str(), 1);
        active_ = std::setlocale(category_, german_locale) != nullptr;
        if (!path->empty()) unsetenv("LOCPATH");
    }
    ~comma_locale() { std::setlocale(category_, before_.c_str()); }
    comma_locale(const comma_locale&) = delete;
    comma_locale& operator=(const comma_locale&) = delete;

    bool active() const { return active_; }

private:
    int category_;
    std::string before_;
    bool active_ = false;
};

}  // namespace calvera_test
