#pragma once
// The Sonnet geometry of a coupled-resonator band pass: the box fitted to its layout
// (circuit/lines/coupled_layout.h) with the feed lines from wall to wall, a cell grid fine
// enough for its narrowest strips and gaps, the two ports on the feeds' edges at the walls and
// one metal polygon per rectangle of the layout.

#include <string>

#include "circuit/lines/coupled_layout.h"
#include "export/sonnet_project.h"

namespace calvera::layout {

struct sonnet_coupled {
    coupled_layout layout;
    sonnet_box box;            // metres
    SonnetPort input, output;  // project units once `scale_ports` ran
};

// The box and cells for the design's layout; false when the filter has no coupled layout.
// `max_frequency` is the graph's upper limit (rad/s) for the wavelength cell.
bool sonnet_coupled_setup(const transline& line, double max_frequency, sonnet_coupled& out);
// The ports in project units (`lng` per metre): polygon ids from `first_id`, edges on the walls.
void sonnet_coupled_ports(sonnet_coupled& c, double lng, int first_id);
// The metal polygons (ids from `first_id`) and "END GEO", in project units.
void write_sonnet_coupled_polygons(const transline& line, const sonnet_coupled& c,
                                   const SonnetUnits& units, double cell_x, double cell_y,
                                   int first_id, std::string& out);

}  // namespace calvera::layout
