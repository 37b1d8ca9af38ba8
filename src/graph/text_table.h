#pragma once
// The plain-text table of a frequency or time graph record: the caption, one or two header
// lines, a line holding one blank, then one row per point with the x value and up to three
// value columns. Numbers are "%.5g" in 12-character fields; a number that fills its field gets
// one blank after it, so that columns stay apart and, with "CSV Data Format" (`lcsvdata`) on,
// the comma that replaces the separating blank never eats a character of the number.

#include <string>
#include <vector>

struct data;

// a, b, c: the curve of each column, -1 when the column is absent (adjusted for the chart modes
// as the table shows them). The record is only read.
std::vector<std::string> write_graph_text_data(const data& record, int a, int b, int c);
