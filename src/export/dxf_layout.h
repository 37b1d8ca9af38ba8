#pragma once
// The physical layout of a distributed filter as an AutoCAD R12 ASCII DXF drawing: every piece
// of metal (lines, coupled lines, stubs with their straight, delta and radial shapes, junction
// pieces, corners, via pads) a closed POLYLINE on the metal layer "<conductor>_0", every ground
// via a CIRCLE on "VIA_<conductor>_GND_0". See README.md for the frame, units and choices.
//
// The writer returns the text of the file (LF line ends, numbers in the C locale whatever the
// program's locale); the export command chooses the file and saves the text.

#include <string>

struct transline;

namespace calvera::layout {

// The whole DXF file of the filter's layout. A coupled-resonator band pass draws the rectangles
// and vias of its layout (circuit/lines/coupled_layout.h); another special topology
// (`topology_kind` non-zero) gives the header, the tables with the metal layer only, and an
// empty entities section.
std::string write_dxf_layout(const transline& line);

// DXF units per metre for the design's length unit (`Tunits`: 0 m, 1 ft, 2 in, 3 mil; any
// other value metres).
double dxf_scale(int units);

}  // namespace calvera::layout
