#pragma once
// Opening files and web addresses with the program registered for their file type, and
// starting a program on a file. The registered program is looked up in the registry store
// (classes root: "." + extension gives the file class, whose "shell\open\command" key holds the
// open command) and started through the launcher with an argument vector; nothing is shown to
// the user on any failure.
#include <string>
#include <string_view>
#include <vector>

// Starts the program registered for the extension (given without its dot) on the file or web
// address: 1 when it was started; 0 when the extension, its class or its open command is not
// registered or the start failed; -1 when the registered command is empty.
int open_with_registered_program(std::string_view extension, std::string_view file);

// The same look-up; with check_only set nothing is started and the result is 1 when a command
// is registered, 0 when the extension or its command is missing and -1 when the command is empty.
int open_with_registered_program_ex(std::string_view extension, std::string_view file, bool check_only);

// Opens a document or web address with the program registered for "html", else with the one
// registered for "htm"; true when a program was started.
bool open_html(std::string_view file);

// Starts the program on the file: the program receives the file as its one argument, exactly
// as given. A program path beginning with the program-files variable is taken relative to the
// program-files folder. True when the program was started.
bool start_program_on_file(std::string_view program, std::string_view file);
// The same with a program and arguments of its own; the file comes after them.
bool start_program_on_file(const std::vector<std::string>& command, std::string_view file);

// The folder of the program registered for the extension, with a separator at its end, into
// `out`: 1 when a command is registered, 0 when not (out is then unchanged).
int find_registered_command(std::string_view extension, std::string& out);
