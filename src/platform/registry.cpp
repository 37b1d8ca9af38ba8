/*
 * Stores registry keys as flat lower-case paths in a map, so case and stray separators in a key
 * make no difference to a lookup. The file-backed store is filled once in its constructor: the
 * text is cut into lines, section lines choose the current root and key, and value lines set that
 * key's default. Adding and looking up go through the same path normalisation, which is what makes
 * them meet. The layered store holds no keys itself and asks its layers in order.
 */
#include "platform/registry.h"

#include "platform/file_read.h"
#include "platform/registry_keys.h"

#include <algorithm>
#include <cctype>

namespace calvera::platform {

namespace registry_keys {

std::string lower(std::string_view text) {
    std::string result(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 have where char is signed.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool same_text_ignoring_case(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

// A key path split at '\'; empty names (doubled or outer separators) are dropped.
std::vector<std::string> key_names(std::string_view key) {
    std::vector<std::string> names;
    std::size_t from = 0;
    // With `from` equal to the size, the last pass finds no name and moves `from` past the end. So
    // "\a\\b\" gives just "a" and "b".
    while (from <= key.size()) {
        auto next = key.find('\\', from);
        if (next == std::string_view::npos) next = key.size();
        if (next > from) names.emplace_back(key.substr(from, next - from));
        from = next + 1;
    }
    return names;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Takes one line off the front of `text`, without its "\n" or "\r\n". An empty line comes back as
// an empty view; nullopt means the text is used up, so "a\n" gives one line, not two.
std::optional<std::string_view> next_text_line(std::string_view& text) {
    if (text.empty()) return std::nullopt;
    const auto end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace registry_keys

namespace {

using namespace registry_keys;

std::optional<registry_root> root_named(std::string_view name) {
    const std::string n = lower(name);
    if (n == "hkey_classes_root" || n == "hkcr") return registry_root::classes_root;
    if (n == "hkey_local_machine" || n == "hklm") return registry_root::local_machine;
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------- MemoryRegistry

std::string MemoryRegistry::normalised(registry_root root, std::string_view key) {
    // The short root name starts the path, so equal keys under different roots stay apart:
    // "\Foo\\Bar" under classes_root becomes "hkcr\foo\bar".
    std::string path = root == registry_root::classes_root ? "hkcr" : "hklm";
    for (const std::string& name : key_names(key)) path += '\\' + lower(name);
    return path;
}

void MemoryRegistry::add_key(registry_root root, std::string_view key) {
    std::string path = normalised(root, key);
    // Every parent key exists with its child.
    for (auto cut = path.size(); cut != std::string::npos; cut = path.rfind('\\', cut - 1)) {
        keys_.try_emplace(path.substr(0, cut));
        if (cut == 0) break;
    }
}

void MemoryRegistry::set_default(registry_root root, std::string_view key, std::string_view value) {
    add_key(root, key);
    entry& e = keys_[normalised(root, key)];
    e.has_default = true;
    e.value = std::string(value);
}

bool MemoryRegistry::key_exists(registry_root root, std::string_view key) const {
    // add_key also stores the bare root, but a path without names does not count as a key.
    if (key_names(key).empty()) return false;
    return keys_.count(normalised(root, key)) != 0;
}

std::optional<std::string> MemoryRegistry::read_default(registry_root root, std::string_view key) const {
    if (key_names(key).empty()) return std::nullopt;
    const auto found = keys_.find(normalised(root, key));
    if (found == keys_.end()) return std::nullopt;
    // A key without a default reads as an empty string; nullopt is kept for a key that does not
    // exist.
    return found->second.has_default ? found->second.value : std::string();
}

// ---------------------------------------------------------------- FileRegistry

FileRegistry::FileRegistry(const std::string& path) {
    // A file that cannot be read to its end, or far longer than any list of associations, is
    // not taken at all: half a registry is worse than none.
    const std::optional<std::string> text = read_whole_file(path, longest_registry_file);
    // The registry then stays empty, and the caller gets no error.
    if (!text) return;
    parse(*text, *this);
}

void FileRegistry::parse(std::string_view text, MemoryRegistry& into) {
    bool in_section = false;  // inside a section of a known root
    registry_root root = registry_root::classes_root;
    std::string key;
    while (const auto next = next_text_line(text)) {
        const std::string_view line = *next;
        const std::string bare = trimmed(line);
        if (bare.empty() || bare.front() == ';' || bare.front() == '#') continue;
        if (bare.front() == '[' && bare.back() == ']') {
            const std::string section = bare.substr(1, bare.size() - 2);
            const auto cut = section.find('\\');
            const auto named = root_named(section.substr(0, cut));
            key = cut == std::string::npos ? std::string() : section.substr(cut + 1);
            // A section with an unknown root, or with no key below the root, turns this off, so
            // its values are skipped rather than given to the section before.
            in_section = named.has_value() && !key_names(key).empty();
            if (in_section) {
                root = *named;
                into.add_key(root, key);
            }
            continue;
        }
        if (in_section && bare.rfind("@=", 0) == 0) {
            // The value is the rest of the line as written (leading blanks of the line aside).
            const auto at = line.find("@=");
            // Blanks at the end of the line stay in the value, and a later "@=" for the same key
            // replaces it.
            into.set_default(root, key, line.substr(at + 2));
        }
    }
}

// ---------------------------------------------------------------- LayeredRegistry

LayeredRegistry::LayeredRegistry(std::vector<std::unique_ptr<RegistryStore>> layers)
    : layers_(std::move(layers)) {}

bool LayeredRegistry::key_exists(registry_root root, std::string_view key) const {
    for (const auto& layer : layers_) {
        if (layer->key_exists(root, key)) return true;
    }
    return false;
}

std::optional<std::string> LayeredRegistry::read_default(registry_root root, std::string_view key) const {
    for (const auto& layer : layers_) {
        // An empty string also ends the search, so an earlier layer that has the key without a
        // default hides a later layer's value.
        if (auto value = layer->read_default(root, key)) return value;
    }
    return std::nullopt;
}

}  // namespace calvera::platform
