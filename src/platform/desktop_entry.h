#pragma once
// Desktop entries (the freedesktop.org files that describe an application) as far as the
// program reads them: the Exec line of the main group, turned into a registered command, and
// the answer of "xdg-mime query default". Both come from files and programs outside our
// control, so they are read as untrusted text.
#include <optional>
#include <string>
#include <string_view>

namespace calvera::platform {

// The registered command of a desktop entry's text: the Exec line of its "[Desktop Entry]"
// group, its words unescaped and split, each file field code (%f %F %u %U) turned into "%1",
// %% into a percent sign, other field codes removed. Nothing when the group has no Exec line
// or the line names no program.
std::optional<std::string> command_of_desktop_entry_text(std::string_view text);

// The desktop entry id at the start of xdg-mime's answer ("app.desktop", up to the first ';'
// or line end); nothing when the answer does not start with a plain id (one that holds a
// separator could name a file outside the applications folders).
std::optional<std::string> desktop_entry_id_of_answer(std::string_view answer);

}  // namespace calvera::platform
