#pragma once
// Printing the lines of a text panel (the frequency and time windows' "Text" boxes, and later
// the netlist and vector panels) on the printer the user picks in the main window's print
// dialog: portrait, job "Filter Netlist", 11-point lines as they are, 57 lines on the first
// page and 56 on each later one. The title that callers pass names the panel for the reader of
// the code only; it is not printed.
#include <string>

class TMemo;
class TPrintDialog;

// Prints the memo's lines. Cancelling the dialog prints nothing. A printer failure ends (aborts)
// the document that was begun before it passes on to the calling handler. False when nothing
// was printed because the dialog was cancelled (or no dialog exists).
bool print_text_data(TMemo* memo, const std::string& title);
// The same with an explicit dialog (tests, and windows of their own).
bool print_text_data(TMemo* memo, const std::string& title, TPrintDialog* dialog);
