#pragma once
// The geometry block of a Sonnet project for a distributed filter: metal polygons of the feed
// lines, lines, junction pads and stubs on the cell grid, ground vias, SMD records of lumped
// parts, the two feed ports and the co-calibrated internal ports. The project file around it
// (header, box, ports, frequencies) is written by the project writer, which runs the walk three
// times: measure (mode 0), parts (mode 2) and polygons (mode 1).
//
// Lengths: the `transline` holds metres; the walk multiplies every length by `SonnetUnits::lng`
// and works in project units. Text goes to a string with LF line ends; numbers are written in
// the C locale whatever the program's locale.

#include <array>
#include <string>

#include "export/layout_points.h"

struct transline;
struct tsub;
struct tseg;
struct tstub;

namespace calvera::layout {

// One port position of a project.
struct SonnetPort {
    int poly = 0;        // debug id of the polygon that carries the port
    int edge = 0;        // index of the polygon vertex that starts the port's edge
    int porttype = 0;    // 0 standard ("STD"), 1 auto-grounded ("AGND"), no feed line
    double x = 0.0;      // project length units
    double y = 0.0;
    char label = 'A';    // letter of the co-calibrated group
};

// Factors from SI values to project values.
struct SonnetUnits {
    double lng = 1.0;    // metres to the length unit (1e6 "LNG UM", 39370.0787401575 "LNG mils")
    double cap = 1.0;    // farads to picofarads: 1e12
    double ind = 1.0;    // henries to nanohenries: 1e9
    double res = 1.0;    // 0.001, handed to the part writers
    double freq = 1.0;   // stored frequency to gigahertz
};

// The co-calibrated internal ports of one walk, filled from index 1; index 0 stays unused, so
// at most `max_cocal_ports` - 1 ports fit. A walk that would record more refuses.
inline constexpr int max_cocal_ports = 100;
using cocal_port_array = std::array<SonnetPort, max_cocal_ports>;

// The X and Y margins between the box walls and the layout when the user fixed the box size,
// metres (`xsonboxbuf`, `ysonboxbuf`); the box computation sets them.
struct sonnet_box_margins {
    double x = 0.0;
    double y = 0.0;
};

// Default box buffers in project units: the user's buffers (`SonBufSiz`) counted in substrate
// heights, else 7 substrate heights each way.
void sonnet_box_buffers(const transline& line, const tsub& substrate, const SonnetUnits& units,
                        double& x_margin, double& y_margin);

// Lumped part kinds, by the codes the project format's writers use.
enum class sonnet_part_kind : int { capacitor = 2, inductor = 3, complex_load = '9' };

// The state one walk shares with its shape writers: what is written, in which mode, the grid
// and fill, the part and pin counters, the y extents and the co-calibrated ports.
struct sonnet_pass {
    sonnet_pass(const transline& t, const SonnetUnits& u, std::string& text, int walk_mode,
                cocal_port_array& ports);

    const transline& line;
    const SonnetUnits units;  // a copy: callers may hand a temporary
    std::string& out;
    int mode;              // 0 measure, 1 polygons, 2 parts
    int metal;             // 0 lossy conductor, -1 lossless
    char sonfill = 'N';    // 'T' with diagonal fill
    sonnet_grid grid;
    int part = 1;          // number in the next part's name
    int pin = 3;           // port number of the next part's first pin
    double ymin = 1e300;
    double ymax = -1e300;
    cocal_port_array& cocal;
    int ncocalport = 0;
    bool cocal_overflow = false;  // a port found no room in `cocal`

    // Records a co-calibrated port at the next index; `next_letter` gives it the letter after
    // the previous port's, else the same letter (the first is 'A').
    void add_cocal_port(int poly, int edge, double x, double y, bool next_letter);
    // One metal polygon (mode 1 only): its record, the snapped vertices (the first repeated
    // by the caller) and "END".
    void polygon(const std::initializer_list<dpoint>& points, int id, char fill = 'N');
    void polygon_points(const dpoint* points, int count, int id, char fill);
    void widen(double a, double b);
};

// A ground via: its pad (debug id `id`) on `side` 0..4 of (x, y), and the round via polygon
// (id + 1) of radius 0.35 S through the substrate. Mode 1 only.
void write_sonnet_via(sonnet_pass& pass, double x, double y, double S, int side, int id,
                      const tsub& substrate);

// A lumped part: its ground via in mode 1 (with `via` and orientation 1 or 2), its SMD record
// in mode 2. Orientation 1 and 2 run from (x, y) over c in y (towards +y, -y), 4 over c in x.
// The part and pin counters advance in every mode.
void write_sonnet_lumped_part(sonnet_pass& pass, double value, sonnet_part_kind kind, bool via,
                              int orientation, int id, double d, double c, double x, double y,
                              int label_shift);

// One stub at junction i (row 1 or 2) whose left edge is x on the centre line y; wl and wr get
// the scaled widths of the lines beside the junction (0 for a stacked stub). `id` rises only
// for a co-calibrated cut.
void write_sonnet_stub(sonnet_pass& pass, const tstub& stub, int i, int row, double x, double y,
                       double& wl, double& wr, bool flip, bool stacked, int& id, bool cocal);

// One line segment from (x, y) with its coupled line, vias and lumped parts. `id` falls by 1
// for a gap-only segment and rises by 1 for every co-calibrated port recorded.
void write_sonnet_segment(sonnet_pass& pass, const tseg& segment, int i, double x, double y,
                          int& id, double cell_x, double cell_y, bool cocal);

// The walk's results besides the text.
struct sonnet_walk_result {
    double x = 0.0;        // layout length with both box buffers
    double height = 0.0;   // ymax - ymin
    int ncocalport = 0;    // co-calibrated ports recorded in `cocal` (from index 1)
    bool ok = true;        // false: more co-calibrated ports than `cocal` holds
};

// The walk over the filter in the given mode. `counter` is the polygon counter (debug id =
// counter + 8); `y` is the centre line on entry and -ymin on return. A special topology
// (`topology_kind` != 0) writes nothing: height 2e300, y = -1e300, x the left buffer.
sonnet_walk_result write_sonnet_polygons(const transline& line, int& counter, SonnetPort& input,
                                         SonnetPort& output, cocal_port_array& cocal, int mode,
                                         const SonnetUnits& units, double& y,
                                         double lumped_length, std::string& out, double cell_x,
                                         double cell_y, int y_cells,
                                         const sonnet_box_margins& margins);

}  // namespace calvera::layout
