#pragma once
// The program's start: the permanent forms, the start-up hand-off and the message loop.
#include <functional>

#include "app/command_line.h"

// Runs the program on an existing QApplication: installs the Qt mirror, creates the permanent
// forms, ends the start-up and runs the message loop until the main window closes. Returns 0;
// an exception that escapes is shown on the error stream and also ends the program with 0.
// `first_work`, when given, is queued for the message loop's first round (the window demos of the
// tests use it to open windows in the running program).
int run_program(const calvera::command_line& cl, std::function<void()> first_work = {});

// The start-up steps after the permanent forms exist and before the message loop (recent
// files, start-up file, the first-paint and layout flags, the hint switch).
void finish_startup();

// Destroys the four permanent forms, the last first.
void destroy_permanent_forms();

// Closes the main window as "Exit" does (the program then ends); before the main window
// exists, ends the message loop.
void close_main_window();
