#pragma once
// The physical layout of a distributed filter as metal outlines in metres: every piece of
// metal (lines, coupled lines, stubs with their straight, delta and radial shapes, junction
// pieces, corners, via pads) a closed polyline and every ground via a circle, in the frame of
// the layout: x along the filter, y downwards. The DXF writer draws these outlines and the
// layout view measures its "Total Width" and "Total Height" on them, so the two agree.

#include <vector>

struct transline;

namespace calvera::layout {

// A point of two doubles in the length unit of the writer that uses it (metres here and in
// the DXF writer, project units in the Sonnet writer).
struct dpoint {
    double x = 0.0;
    double y = 0.0;
    dpoint() = default;
    dpoint(double x_, double y_) : x(x_), y(y_) {}
    friend bool operator==(const dpoint&, const dpoint&) = default;
};

// What receives the outlines, and the shapes built from them.
class layout_outline_sink {
public:
    virtual ~layout_outline_sink() = default;
    // A closed outline (the last point joins the first).
    virtual void polyline(const std::vector<dpoint>& points) = 0;
    // A ground via of radius r about (x, y).
    virtual void circle(double x, double y, double r) = 0;

    // What a drawing of the outline marks beside the metal; files leave these out.
    // The input (output false) or output port: the middle of its line's free end.
    virtual void port(double /*x*/, double /*y*/, bool /*output*/) {}
    // A lumped part of column i, which has no metal of its own. Series: the gap from (x, y) on
    // the line's centre along the line for `length`. Shunt: from the line's edge at (x, y)
    // across the line (negative: upwards) for `length` to its ground via, when it has one.
    virtual void lumped(int /*i*/, bool /*series*/, double /*x*/, double /*y*/, double /*length*/) {}
    // A section (stub false) or stub of column i without a realisable width, so without metal:
    // a section from (x, y) on its centre line along the line for `length`; a stub from its
    // left edge at (x, y) on the line's edge across the line for the signed `length`.
    virtual void no_width(int /*i*/, bool /*stub*/, double /*x*/, double /*y*/, double /*length*/) {}

    // x the left edge, y the centre line, w wide and t high.
    void rectangle(double x, double y, double w, double t);
    // A square of side `size` about (x, y) without its corner number k (1 to 4).
    void corner(double x, double y, double size, int k);
    // A pad beside or around (x, y) by placement, then the round via.
    void via(double x, double y, double d, int placement);
};

// Walks the filter's layout into the sink, the ports and marks with it. A coupled-resonator
// band pass gives the rectangles and vias of its own layout (coupled_layout.h); another
// special topology (`topology_kind` non-zero) has no outline.
void write_layout_outline(const transline& t, layout_outline_sink& sink);

// Whether the outline holds ground vias (shorted stubs and segments, lumped shunt parts).
bool layout_has_vias(const transline& t);

// The bounding box of every outline point and via circle; `empty` without any.
struct layout_extent {
    bool empty = true;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width() const { return empty ? 0.0 : x1 - x0; }
    double height() const { return empty ? 0.0 : y1 - y0; }
};
layout_extent layout_outline_extent(const transline& t);

}  // namespace calvera::layout
