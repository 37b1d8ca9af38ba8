#pragma once
// The note an export writes beside its schematic: the design's title, then the figures that
// matter for that kind of design (band edges, ripple, attenuation, stop-band ratios, the type's
// constants), each line a text object of the schematic in "Arial". The title is at (x, y) in
// size 200; a left column of lines follows at x from y + 200 down in steps of 100, a right
// column at x + 2000. Frequencies are in hertz with "Hz" when the design shows hertz, else in
// rad/s with "Rad/Sec".
#include "host/object_model.h"
#include "numeric/param.h"

namespace calvera::host {

void build_filter_description(schematic& s, const param& prm, int x, int y);

}  // namespace calvera::host
