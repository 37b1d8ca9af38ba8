/*
 * Turns a command line with placeholders into the argument list for opening a file.
 * command_arguments splits the text into words first and fills in the file afterwards, so a path
 * with spaces stays one argument. quote_command_word is the inverse of the split for a single
 * word.
 */
#include "platform/launcher.h"

#include "platform/paths.h"

namespace calvera::platform {
namespace {

void replace_all(std::string& text, std::string_view what, std::string_view by) {
    // The search goes on behind the inserted text, so a file name that itself contains "%1" is not
    // expanded again.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size())) {
        text.replace(at, what.size(), by);
    }
}

}  // namespace

std::string expand_program_files(std::string_view program, std::string_view program_files_folder) {
    for (std::string_view prefix : {std::string_view("%ProgramFiles%"), std::string_view("ProgramFiles%")}) {
        // The strict size test makes the separator behind the prefix readable.
        // "%ProgramFiles%/App/x.exe" joins the folder with "App/x.exe"; the bare prefix is
        // returned unchanged.
        if (program.size() > prefix.size() && program.substr(0, prefix.size()) == prefix &&
            (program[prefix.size()] == '/' || program[prefix.size()] == '\\')) {
            return join(program_files_folder, program.substr(prefix.size() + 1));
        }
    }
    return std::string(program);
}

std::vector<std::string> split_quoted_words(std::string_view text, std::string_view escapable) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A backslash escapes only inside quotes and only before a character of escapable;
            // elsewhere it is kept, so "C:\new" survives as written.
            if (c == '\\' && i + 1 < text.size() && escapable.find(text[i + 1]) != std::string_view::npos) {
                word += text[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == ' ' || c == '\t') {
            if (in_word) words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word.
            word.clear();
            in_word = false;
        } else {
            // Set by a quote as well, so "" yields an empty word; quotes may also open inside a
            // word, and a"b c"d becomes ab cd.
            in_word = true;
            if (c == '"') {
                quoted = true;
            } else {
                word += c;
            }
        }
    }
    // Also delivers a word whose closing quote never came.
    if (in_word) words.push_back(std::move(word));
    return words;
}

std::vector<std::string> split_command_text(std::string_view text) { return split_quoted_words(text, "\"\\"); }

std::string quote_command_word(std::string_view word) {
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted += '"';
}

std::vector<std::string> command_arguments(std::string_view command_text, std::string_view file,
                                           std::string_view program_files_folder) {
    std::vector<std::string> arguments;
    bool file_placed = false;
    for (std::string& word : split_command_text(command_text)) {
        if (word == "%*") continue;
        // The first word kept is the program: it gets the folder expansion but no file
        // placeholder.
        if (arguments.empty()) {
            arguments.push_back(expand_program_files(word, program_files_folder));
            continue;
        }
        // The first kind of placeholder found is replaced throughout the word, and the other kinds
        // in that word are left alone.
        for (std::string_view placeholder : {"%1", "%L", "%l"}) {
            if (word.find(placeholder) != std::string::npos) {
                replace_all(word, placeholder, file);
                file_placed = true;
                break;
            }
        }
        arguments.push_back(std::move(word));
    }
    // Without a placeholder the file goes last; an empty command stays an empty list.
    if (!arguments.empty() && !file_placed) arguments.emplace_back(file);
    return arguments;
}

}  // namespace calvera::platform
