#include "platform/desktop_entry.h"

#include "platform/launcher.h"
#include "platform/registry_keys.h"

namespace calvera::platform {
namespace {

using registry_keys::trimmed;

// Desktop entry values escape \s \n \t \r and \\ (the general string rules).
std::string unescape_desktop_string(std::string_view value) {
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            switch (value[i + 1]) {
                case 's': result += ' '; ++i; continue;
                case 'n': result += '\n'; ++i; continue;
                case 't': result += '\t'; ++i; continue;
                case 'r': result += '\r'; ++i; continue;
                case '\\': result += '\\'; ++i; continue;
                default: break;
            }
        }
        result += value[i];
    }
    return result;
}

// One Exec word as a registered-command word: the file codes %f %F %u %U become "%1", %% a
// percent sign, and the other field codes are removed; a word that was only a removed code
// disappears (nothing is returned).
std::optional<std::string> command_word_of_exec_word(const std::string& word) {
    std::string result;
    bool had_code = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%' || i + 1 >= word.size()) {
            result += word[i];
            continue;
        }
        const char code = word[++i];
        had_code = true;
        if (code == '%') result += '%';
        else if (std::string_view("fFuU").find(code) != std::string_view::npos) result += "%1";
    }
    if (had_code && result.empty()) return std::nullopt;
    // A placeholder stays outside the quotes so that it reads as one after splitting as well.
    if (result == "%1") return result;
    return quote_command_word(result);
}

}  // namespace

std::optional<std::string> command_of_desktop_entry_text(std::string_view text) {
    bool in_main_group = false;
    while (const auto next = registry_keys::next_text_line(text)) {
        const std::string_view line = *next;
        if (!line.empty() && line.front() == '[') {
            in_main_group = line == "[Desktop Entry]";
            continue;
        }
        if (!in_main_group || line.rfind("Exec", 0) != 0) continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || !trimmed(line.substr(4, equals - 4)).empty()) continue;
        const std::string exec = unescape_desktop_string(trimmed(line.substr(equals + 1)));
        std::string command;
        for (const std::string& word : split_quoted_words(exec, "\"`$\\")) {
            const auto converted = command_word_of_exec_word(word);
            if (!converted) continue;
            if (command.empty()) {
                // The program itself: a name or path, never empty and never just a file code.
                if (word.empty() || *converted == "%1") return std::nullopt;
                command = quote_command_word(word);
            } else {
                command += ' ';
                command += *converted;
            }
        }
        if (command.empty()) return std::nullopt;
        return command;
    }
    return std::nullopt;
}

std::optional<std::string> desktop_entry_id_of_answer(std::string_view answer) {
    const std::string text = trimmed(answer);
    const std::string id = text.substr(0, text.find_first_of(";\n"));
    constexpr std::string_view suffix = ".desktop";
    if (id.size() <= suffix.size() || id.compare(id.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    if (id.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) return std::nullopt;
    // The id is also looked for with each '-' read as a folder separator: no part of it may
    // then climb out of the applications folder.
    std::size_t part = 0;
    while (part <= id.size()) {
        auto next = id.find('-', part);
        if (next == std::string::npos) next = id.size();
        const std::string_view name = std::string_view(id).substr(part, next - part);
        if (name == "." || name == "..") return std::nullopt;
        part = next + 1;
    }
    return id;
}

}  // namespace calvera::platform
