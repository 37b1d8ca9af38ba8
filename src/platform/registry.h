#pragma once
// A read-only store of registry keys: the file-type associations, program ids and installation
// keys that the program looks up. Key paths use '\' between key names, as registry keys do, and
// key names compare without regard to letter case.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvera::platform {

enum class registry_root { classes_root, local_machine };

class RegistryStore {
public:
    virtual ~RegistryStore() = default;
    // True when the key exists (a key exists also when only keys below it are stored).
    virtual bool key_exists(registry_root root, std::string_view key) const = 0;
    // The default value of the key: nothing when the key does not exist, "" when it exists
    // without a default value.
    virtual std::optional<std::string> read_default(registry_root root, std::string_view key) const = 0;
};

// Keys held in memory; the test double, and the body of the file-backed store.
class MemoryRegistry : public RegistryStore {
public:
    void add_key(registry_root root, std::string_view key);
    void set_default(registry_root root, std::string_view key, std::string_view value);

    bool key_exists(registry_root root, std::string_view key) const override;
    std::optional<std::string> read_default(registry_root root, std::string_view key) const override;

private:
    struct entry {
        bool has_default = false;
        std::string value;
    };
    static std::string normalised(registry_root root, std::string_view key);
    std::map<std::string, entry> keys_;  // by normalised path: every key and all its parents
};

// Keys read from a small text file. The file holds sections named by a root and a key path,
// each with an optional default value on a line of its own beginning with "@=" (the rest of
// the line is the value, as it is):
//
//     ; the program registered for Sonnet projects
//     [HKEY_CLASSES_ROOT\.son]
//     @=Sonnet.Project
//     [HKEY_CLASSES_ROOT\Sonnet.Project\shell\open\command]
//     @="/opt/sonnet/bin/sonnet" "%1"
//     [HKEY_LOCAL_MACHINE\SOFTWARE\Tavik\Orvex\EMSimulators\Sonnet.sonnettavik]
//
// Lines beginning with ';' or '#' are comments; "HKCR" and "HKLM" stand for the two roots;
// sections of other roots and other lines are ignored. A missing file is an empty store.
class FileRegistry final : public MemoryRegistry {
public:
    // The longest file taken; a longer one leaves the store empty.
    static constexpr std::size_t longest_registry_file = 4u << 20;
    explicit FileRegistry(const std::string& path);
    static void parse(std::string_view text, MemoryRegistry& into);
};

// The name of the registry file in the settings folder.
inline constexpr std::string_view registry_file_name = "registry.ini";

// The desktop's default applications, seen as file-type associations under the classes root:
// the key "." + extension has as its default value a class naming the extension's MIME type,
// and that class's "shell\open\command" key holds the command of the default application
// (its desktop entry's Exec line, with the file's place written "%1"). The default application
// is asked of the xdg-mime program, run with an argument vector; without it there is none.
class DesktopAssociations final : public RegistryStore {
public:
    struct settings {
        std::string xdg_mime_program = "xdg-mime";
        std::vector<std::string> application_folders;  // where desktop entries are looked for
    };
    DesktopAssociations();  // xdg-mime from PATH, folders from the XDG data folders
    explicit DesktopAssociations(settings how);

    bool key_exists(registry_root root, std::string_view key) const override;
    std::optional<std::string> read_default(registry_root root, std::string_view key) const override;

    // The MIME type of files with the extension (without its dot); "" when none is known.
    static std::string mime_type_of_extension(std::string_view extension);
    // The command text of a desktop entry file's Exec line; nothing when it has none.
    static std::optional<std::string> command_of_desktop_entry(const std::string& path);

private:
    std::optional<std::string> default_application(const std::string& mime_type) const;
    std::optional<std::string> class_of_extension(std::string_view extension) const;
    std::optional<std::string> command_of_class(std::string_view cls) const;
    settings how_;
};

// Asks each store in turn; the first that has the key answers.
class LayeredRegistry final : public RegistryStore {
public:
    explicit LayeredRegistry(std::vector<std::unique_ptr<RegistryStore>> layers);
    bool key_exists(registry_root root, std::string_view key) const override;
    std::optional<std::string> read_default(registry_root root, std::string_view key) const override;

private:
    std::vector<std::unique_ptr<RegistryStore>> layers_;
};

}  // namespace calvera::platform
