// The Sonnet geometry of the coupled-resonator band passes (see sonnet_coupled.h).

#include "export/sonnet_coupled.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "circuit/lines/records.h"
#include "export/sonnet_geometry.h"

namespace calvera::layout {

namespace {

double D(long double v) { return static_cast<double>(v); }

constexpr double two_pi_c = 1883651567.3088531;  // 2 pi c

// Vertex order of every rectangle: left edge first, then bottom, right, top (edges 0 to 3).
std::array<dpoint, 5> corners(const layout_rect& r, double lng)
{
    const double x0 = D(r.x0) * lng, x1 = D(r.x1) * lng, y0 = D(r.y0) * lng, y1 = D(r.y1) * lng;
    return {{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}};
}

// The numbers are positions in the vertex order of `corners`, so a change of that order must be
// made here too.
int wall_edge(layout_port::wall w)
{
    switch (w) {
    case layout_port::left: return 0;
    case layout_port::bottom: return 1;
    case layout_port::right: return 2;
    case layout_port::top: return 3;
    }
    return 0;
}

}  // namespace

bool sonnet_coupled_setup(const transline& t, double max_frequency, sonnet_coupled& out)
{
    // On failure the box is left unset, so the caller must not use `out` after false.
    if (!coupled_layout_of(t, out.layout)) return false;
    const coupled_layout& g = out.layout;
    sonnet_box& b = out.box;
    b.box_x = D(g.width);
    b.box_y = D(g.height);
    // A 200th of the guided wavelength at the top of the sweep, at most a quarter of the
    // narrowest strip and half the narrowest gap.
    const long double w = t.Widrl > 0 ? t.Widrl : t.Widrg;
    const double eeff = D(t.tsub.effective_permittivity_at(w));
    // Without an upper frequency the huge start value leaves the choice to the strip and gap
    // limits below.
    double cell = max_frequency > 0 ? two_pi_c / (std::sqrt(eeff) * max_frequency * 200) : 1e300;
    for (int p = 0; p <= t.Ns; ++p) {
        const tseg& s = t.seg[p];
        cell = std::min(cell, D(s.segWid) / 4);
        // The gap counts only where the segment has a coupled line; elsewhere it says nothing
        // about the layout.
        if (s.iport != 0) cell = std::min(cell, D(s.segGap) / 2);
    }
    cell = std::min({cell, D(t.Widrg) / 4, D(t.Widrl) / 4});
    // A strip or gap of zero width ends here, before the box size is divided by the cell.
    if (!(cell > 0) || !std::isfinite(cell)) return false;
    b.nx = sonnet_cell_count(static_cast<std::int64_t>(std::ceil(b.box_x / cell)));
    b.ny = sonnet_cell_count(static_cast<std::int64_t>(std::ceil(b.box_y / cell)));
    // The cell is derived again from the count, so that a whole number of cells fills the box
    // exactly.
    b.cell_x = b.box_x / static_cast<double>(b.nx);
    b.cell_y = b.box_y / static_cast<double>(b.ny);
    b.extent_x = b.box_x;
    b.extent_y = b.box_y;
    return true;
}

void sonnet_coupled_ports(sonnet_coupled& c, double lng, int first_id)
{
    // The pairs hold pointers, so the loop writes into `c` itself and not into copies.
    for (auto [port, sonnet] : {std::pair{&c.layout.input, &c.input}, std::pair{&c.layout.output, &c.output}}) {
        sonnet->porttype = 0;
        // This matches the ids of `write_sonnet_coupled_polygons` only if both get the same
        // `first_id`, since that function numbers the metal rectangles in their order from there.
        sonnet->poly = first_id + port->rect;
        sonnet->edge = wall_edge(port->side);
        sonnet->x = D(port->x) * lng;
        sonnet->y = D(port->y) * lng;
    }
}

void write_sonnet_coupled_polygons(const transline& t, const sonnet_coupled& c,
                                   const SonnetUnits& units, double cell_x, double cell_y,
                                   int first_id, std::string& out)
{
    // The pass needs a port array to refer to, though no port is added to it here.
    auto ports = std::make_unique<cocal_port_array>();
    sonnet_pass pass(t, units, out, 1, *ports);
    pass.grid = {t.orvex_discretes.SonSnap != 0, cell_x, cell_y};
    int id = first_id;
    for (const layout_rect& r : c.layout.metal) {
        const std::array<dpoint, 5> p = corners(r, units.lng);
        pass.polygon_points(p.data(), 5, id++, 'N');
    }
    for (const layout_via& v : c.layout.vias) {
        write_sonnet_via(pass, D(v.x) * units.lng, D(v.y) * units.lng, D(v.diameter) * units.lng, 0,
                         id, t.tsub);
        // Each via takes two ids, one for its pad and the next for the via polygon.
        id += 2;
    }
    out += "END GEO\n";
}

}  // namespace calvera::layout
