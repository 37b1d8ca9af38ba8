#pragma once
// Starting other programs. A program is always started from an argument vector and a working
// folder: no command line is ever handed to a shell, so no text in a file name or an
// association can change what runs or with which arguments.
#include <string>
#include <string_view>
#include <vector>

namespace calvera::platform {

struct launch_request {
    std::vector<std::string> arguments;  // arguments[0] is the program (a path, or a name on PATH)
    std::string working_folder;          // "" leaves the working folder of this program
    bool operator==(const launch_request&) const = default;
};

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts the program detached (it outlives this program and is never waited for). True
    // when it was started; false when there is no program, it cannot be executed, or the
    // working folder cannot be entered.
    virtual bool start(const launch_request& request) = 0;
};

// Starts real processes.
class DetachedLauncher final : public ProgramLauncher {
public:
    bool start(const launch_request& request) override;
};

// Records each request and answers with `succeed`; the test double.
class RecordingLauncher final : public ProgramLauncher {
public:
    bool succeed = true;
    std::vector<launch_request> requests;
    bool start(const launch_request& request) override {
        requests.push_back(request);
        return succeed;
    }
};

// Registered commands are texts of words separated by blanks. A double quote begins or ends a
// quoted stretch, in which blanks belong to the word; inside it a backslash before a quote or
// before another backslash stands for that character. Other backslashes are kept as they are.
std::vector<std::string> split_command_text(std::string_view text);
// The same rule with another set of characters that a backslash escapes inside quotes.
std::vector<std::string> split_quoted_words(std::string_view text, std::string_view escapable);
// The inverse: one word quoted so that split_command_text gives it back unchanged.
std::string quote_command_word(std::string_view word);

// A program path beginning with the program-files variable ("%ProgramFiles%" or
// "ProgramFiles%") and a separator, with that prefix replaced by the program-files folder and
// '/'; any other path unchanged.
std::string expand_program_files(std::string_view program, std::string_view program_files_folder);

// The argument vector that opens `file` with a registered command: the command's words with
// each "%1", "%L" or "%l" replaced by the file, words that are just "%*" dropped, and the file
// added as a last argument when the command names no place for it. The first word goes through
// expand_program_files. Empty when the command has no words.
std::vector<std::string> command_arguments(std::string_view command_text, std::string_view file,
                                           std::string_view program_files_folder);

}  // namespace calvera::platform
