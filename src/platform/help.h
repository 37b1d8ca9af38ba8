#pragma once
// The program's help document.
#include <string_view>

// The help document's name in the program's folder.
inline constexpr std::string_view help_file_name = "calvera.chm";

// Opens the help document of the program's folder with the desktop's viewer for it (the
// program registered for "chm"). True when the viewer was started; false when the document is
// missing or no viewer could be started, so that the caller can tell the user that help failed.
// The viewer always opens the document at its default topic: command and data select nothing.
bool show_help_topic(int command, long data);
