// Internal to the Qt canvas and printer: shared conversions.
#pragma once

#include "platform/canvas.h"

#include <QFont>

#include <string>

class QPaintDevice;

// The Qt font of a canvas font state (names mapped to installed metric-compatible fonts).
QFont qt_font(const FontState& state);
// Width and height of one line of text on the device (nullptr: the screen).
TSize qt_text_extent(const TFont& font, const std::string& text, QPaintDevice* device);
// Installs the desktop's printer as Printer()'s device (unless one is set) and the desktop's
// print dialog.
void install_qt_printing();
