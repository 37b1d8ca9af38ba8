#pragma once
// The folders the program works in: where it is installed, the user's documents and
// application data, the settings folder and a private temporary folder.
//
// Folders whose users append file names directly keep a separator at their end
// (program_folder, settings_folder, temp_folder); the others do not. join() accepts both.
#include <optional>
#include <string>
#include <string_view>

namespace calvera::platform {

// The maker's folder name under the user's documents, data and configuration folders.
inline constexpr std::string_view maker_folder_name = "Pellarin";

class Folders {
public:
    virtual ~Folders() = default;

    // The folder of the program file, with a separator at its end.
    virtual std::string program_folder() const = 0;
    // The user's documents folder followed by "Pellarin", created when missing; the documents
    // folder itself when "Pellarin" cannot be created.
    virtual std::string documents_folder() = 0;
    // The user's application-data folder followed by "Pellarin", created when missing; the
    // application-data folder itself when "Pellarin" cannot be created.
    virtual std::string appdata_folder() = 0;
    // The folder of every settings and state file, with a separator at its end. It is the
    // user's configuration folder followed by "Pellarin"; it is created when missing, and it
    // stays this folder even when it cannot be created or written (the writes then fail and
    // their callers handle that): never the shared temporary folder, never a folder beside the
    // program.
    virtual std::string settings_folder() = 0;
    // A temporary folder of this program run only: made on first use with a unique name and
    // readable by its owner alone; a separator at its end. Empty when it cannot be made.
    virtual std::string temp_folder() = 0;
    // The folder that a registered program path beginning with the program-files variable is
    // taken to be relative to.
    virtual std::string program_files_folder() const = 0;
};

// The write test: a file "test.ini" can be created in the folder; it is deleted again.
bool folder_is_writable(std::string_view folder);

// Creates a new, empty file with a unique name stem + random part + extension in the folder,
// readable and writable by the owner only; returns its path, or nothing when that failed.
std::optional<std::string> create_unique_file(std::string_view folder, std::string_view stem,
                                              std::string_view extension);

// Where the XDG folders lie, as read from the environment (HOME, XDG_CONFIG_HOME,
// XDG_DATA_HOME, the documents entry of user-dirs.dirs, TMPDIR). A relative or empty
// variable counts as unset, as the XDG base directory rules ask.
struct xdg_locations {
    std::string home;
    std::string config_home;     // $XDG_CONFIG_HOME or ~/.config
    std::string data_home;       // $XDG_DATA_HOME or ~/.local/share
    std::string documents;       // XDG_DOCUMENTS_DIR of user-dirs.dirs, or ~/Documents
    std::string temp_root;       // $TMPDIR or /tmp
    static xdg_locations from_environment();
};

// The folders of a Linux desktop session.
class XdgFolders final : public Folders {
public:
    XdgFolders();  // locations from the environment, program folder from the running program
    XdgFolders(xdg_locations where, std::string program_folder);
    // The private temporary folder is left in place: programs started on files in it may still
    // be reading them when this program ends. The system's temporary-file cleaning removes it.
    ~XdgFolders() override = default;

    std::string program_folder() const override { return program_folder_; }
    std::string documents_folder() override;
    std::string appdata_folder() override;
    std::string settings_folder() override;
    std::string temp_folder() override;
    std::string program_files_folder() const override;

private:
    xdg_locations where_;
    std::string program_folder_;
    std::string temp_folder_;
};

// Fixed folders for tests: each answer is the text given, and nothing is created.
class FixedFolders final : public Folders {
public:
    std::string program = "/nonexistent/program/";
    std::string documents = "/nonexistent/documents/Pellarin";
    std::string appdata = "/nonexistent/appdata/Pellarin";
    std::string settings = "/nonexistent/settings/Pellarin/";
    std::string temp = "/nonexistent/temp/";
    std::string program_files = "/nonexistent/programs";

    std::string program_folder() const override { return program; }
    std::string documents_folder() override { return documents; }
    std::string appdata_folder() override { return appdata; }
    std::string settings_folder() override { return settings; }
    std::string temp_folder() override { return temp; }
    std::string program_files_folder() const override { return program_files; }
};

// The folder of the running program file, with a separator at its end; falls back to the rule
// on argument 0 when the system cannot tell.
std::string running_program_folder(std::string_view argument0 = {});

}  // namespace calvera::platform
