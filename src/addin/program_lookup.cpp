/*
 * Turns a file-type registration into a program that can be started. registered_calvera reads the
 * program word from the registry, and locate_program turns that word, or one a caller supplies,
 * into an absolute path, its link-free form and a working folder. Failure travels as empty
 * strings, so callers test for emptiness. No state is kept between calls.
 */
#include "addin/program_lookup.h"

#include "platform/launcher.h"
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace calvera::addin {
namespace {

using platform::registry_root;

bool is_executable_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string canonical_path(const std::string& path) {
    // With a null buffer realpath allocates the result itself, so it has to be released with free.
    const std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace

std::string find_program_command(const platform::RegistryStore& registry, std::string_view extension) {
    if (extension.empty()) return {};
    const auto cls = registry.read_default(registry_root::classes_root, "." + std::string(extension));
    if (!cls || cls->empty()) return {};
    const auto command = registry.read_default(registry_root::classes_root, *cls + "\\Shell\\Open\\Command");
    if (!command) return {};
    const std::vector<std::string> words = platform::split_command_text(*command);
    return words.empty() ? std::string() : words.front();
}

std::string registered_calvera(const platform::RegistryStore& registry) {
    std::string word = find_program_command(registry, primary_extension);
    // The fallback depends on the word alone: a .ftr1 command naming a file that is gone still
    // wins, and .ftr is not asked.
    if (word.empty()) word = find_program_command(registry, fallback_extension);
    return word;
}

std::string find_on_path(std::string_view name, std::string_view path_variable) {
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    std::size_t from = 0;
    // The bound is inclusive so that an empty last entry gets its turn: for "/bin:" from reaches
    // 5, the size, and the bare name is tried.
    while (from <= path_variable.size()) {
        auto next = path_variable.find(':', from);
        if (next == std::string_view::npos) next = path_variable.size();
        const std::string_view folder = path_variable.substr(from, next - from);
        const std::string candidate = folder.empty() ? std::string(name) : platform::join(folder, name);
        if (is_executable_file(candidate)) return candidate;
        from = next + 1;
    }
    return {};
}

program_location locate_program(std::string_view word, std::string_view path_variable,
                                std::string_view current_folder) {
    program_location where;
    if (word.empty()) return where;
    std::string file;
    if (word.find('/') == std::string_view::npos) {
        file = find_on_path(word, path_variable);
        // A hit through an empty or relative PATH entry is itself relative, so it is anchored here
        // to keep program absolute.
        if (!file.empty() && file.front() != '/') file = platform::join(current_folder, file);
    } else {
        file = word.front() == '/' ? std::string(word) : platform::join(current_folder, word);
        if (!is_executable_file(file)) file.clear();
        // The program's own folder; a path whose only separator leads it has none.
        where.working_folder = platform::text_before_last_separator(file);
    }
    if (file.empty()) return {};
    where.program = file;
    where.canonical = canonical_path(file);
    return where;
}

}  // namespace calvera::addin
