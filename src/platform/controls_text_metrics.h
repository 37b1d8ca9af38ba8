// One text-metric model for every place that measures text. The program's font names resolve
// to installed Debian faces by one substitution table, which the Qt mirror hands to Qt. With Qt
// the measurements are Qt's; without it, tables of the same faces' glyph advances
// (tools/gen_text_metrics_table.py) give the same widths within a pixel.
//
// The form library's 8-point "MS Sans Serif" at 96 pixels per inch has an average character
// width of 6 pixels and a line height of 13; the geometry of every form was made for it.
// DejaVu Sans Condensed at 11 pixels measures 6.1 and 13, so the names of the dialog fonts
// resolve to it. "Arial" resolves to the metric-compatible Liberation Sans.
#pragma once

#include "platform/controls_types.h"

#include <string>
#include <vector>

class TFont;

// The faces tried, in order, for a font name; empty when the name is used as it is.
const std::vector<std::string>& font_substitutes(const std::string& name);
// Every name that has substitutes (for installing them in Qt).
std::vector<std::string> substituted_font_names();
// The face a name resolves to among the measured ones: its first substitute, the name itself
// when measured, otherwise the default face "DejaVu Sans".
std::string resolved_font_family(const std::string& name);

// The pixel size a font is drawn at: a negative height is the character height; a positive one
// is the cell height, of which the character takes four fifths.
int font_pixel_size(const TFont& font);

// The size of one line of text from the glyph tables: the sum of the advances scaled to the
// pixel size, and the rounded ascender plus the rounded descender. Text is UTF-8; characters
// beyond U+00FF are measured as "?".
TSize table_text_size(const TFont& font, const std::string& text);
