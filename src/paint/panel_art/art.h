#pragma once
// The design panel's own artwork: the small topology sketches beside its lists, the pictures of
// its buttons and the help column's stills. Every picture is a plain list of placed primitives
// (strokes, filled outlines, texts) in a few inks, built without a canvas; draw_art plays it on
// any canvas, so one list serves the screen, a bitmap and a recording.
#include "paint/figure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TBitmap;

namespace calvera::panel_art {

// The inks of the artwork: drawing lines, the grey of conductors and secondary curves, the dark
// of vias and marks, a light fill, and white.
enum class ink : std::uint8_t { line, grey, dark, light, white };
TColor ink_colour(ink i);

struct art_item {
    enum class kind : std::uint8_t { strokes, fill, text };
    kind k = kind::strokes;
    ink pen = ink::line;
    ink brush = ink::grey;
    int pen_width = 1;
    // strokes: the calls of the path (outlines of ellipses, arcs and pies drawn without fill).
    figure path;
    // fill: the outline, filled with the brush ink and edged with the pen ink.
    std::vector<TPoint> outline;
    // text: the top-left corner, the character height in pixels and the weight.
    std::string text;
    TPoint at{};
    int font_height = 0;
    bool bold = false;
    bool centred = false;  // `at` is the middle of the text's top edge
};

// A picture of width × height pixels; every item lies inside it.
struct art_picture {
    int width = 0;
    int height = 0;
    std::vector<art_item> items;
    bool empty() const { return items.empty(); }
};

// Builds a picture: strokes in the current pen, fills and texts as asked. Consecutive strokes of
// one pen share one item.
class sketch {
public:
    sketch(int width, int height);
    art_picture done() &&;

    sketch& pen(ink i, int width = 1);
    void line(int x1, int y1, int x2, int y2);
    void polyline(const std::vector<TPoint>& points);
    // A two-pixel line drawn as two one-pixel ones, the second a pixel lower (a wide pen's
    // joins differ from surface to surface; these do not).
    void thick_polyline(const std::vector<TPoint>& points);
    // Appends the calls of a figure (an element symbol) moved by dx, dy.
    void add(const figure& f, int dx = 0, int dy = 0);
    void ellipse(int x1, int y1, int x2, int y2);
    void arc(int cx, int cy, int r, double from_deg, double to_deg);
    // Filled shapes: a polygon, a rectangle (x, y, w, h), a dot of radius r, a circular fan
    // between two angles (degrees counter-clockwise from 3 o'clock), edged in `edge`.
    void fill(const std::vector<TPoint>& outline, ink brush, ink edge);
    void fill_rect(int x, int y, int w, int h, ink brush);
    void fill_rect(int x, int y, int w, int h, ink brush, ink edge);
    void dot(int x, int y, int r, ink brush);
    void fan(int cx, int cy, int r, double from_deg, double to_deg, ink brush);
    void text(int x, int y, const std::string& s, int height, bool bold = false, ink colour = ink::line);
    // Every item of another picture, moved by dx, dy.
    void place(const art_picture& other, int dx, int dy);
    // A text whose top edge is centred on x.
    void centred_text(int x, int y, const std::string& s, int height, bool bold = false);

    int width() const { return picture_.width; }
    int height() const { return picture_.height; }

private:
    figure& strokes();
    art_picture picture_;
    ink pen_ = ink::line;
    int pen_width_ = 1;
};

// The figure moved by dx, dy.
figure shifted(const figure& f, int dx, int dy);

// The smallest box holding every stroke and fill of the picture (texts left out); empty for a
// picture without them.
TRect art_bounds(const art_picture& picture);
// The picture trimmed to its strokes and fills with `margin` pixels round them, then enlarged
// (never by more than max_scale, never shrunk) to the largest size inside width × height.
// Pen widths stay; every coordinate is scaled and rounded to the nearest pixel.
art_picture fitted(const art_picture& picture, int width, int height, int margin, double max_scale);
// The picture for a screen of `ratio` device pixels per layout pixel: every coordinate, size, pen
// width and character height multiplied by it (sizes rounded up, the rest to the nearest).
art_picture scaled(const art_picture& picture, double ratio);

// The points of a polyline that leave a straight run only where it bends: a curve sampled one
// point per pixel column keeps its shape with fewer calls.
std::vector<TPoint> thin_polyline(const std::vector<TPoint>& points);

// Plays the picture on the canvas with its top-left corner at (x, y). Pen, brush and font are
// put back afterwards.
void draw_art(TCanvas& canvas, const art_picture& picture, int x, int y);

// Makes the bitmap the picture's size, fills it with `background` and draws the picture on it.
void render_art(TBitmap& bitmap, const art_picture& picture, TColor background);

// ---- the catalogue --------------------------------------------------------------------------

// The largest sketch beside a list, and the picture panel it is centred in.
constexpr int sketch_width = 164;
constexpr int sketch_height = 96;
constexpr int picture_panel_width = 191;
constexpr int picture_panel_height = 107;

// The sketch of a picture panel by its name (`LowButMinInd`, `HairpinOpen`, `Sallen`, `Bilinear`,
// `PellarinLogo`, `VideoImage` …); nullopt for a name without a drawing (`ActBlank` and the
// unused lumped panels among them).
std::optional<art_picture> panel_sketch(const std::string& name);
// The picture of a panel button by its name (`Butter_Basic` … `SetSub`) for a button of the
// given size: it fills the button less 2 pixels on each side. nullopt for other names.
std::optional<art_picture> button_glyph(const std::string& name, int button_width, int button_height);

// The names the catalogue draws, family by family.
const std::vector<std::string>& lumped_sketch_names();
const std::vector<std::string>& distributed_sketch_names();
const std::vector<std::string>& active_sketch_names();
const std::vector<std::string>& method_sketch_names();
const std::vector<std::string>& help_picture_names();
const std::vector<std::string>& glyph_names();

// Families (one file each).
std::optional<art_picture> lumped_sketch(const std::string& name);
std::optional<art_picture> distributed_sketch(const std::string& name);
std::optional<art_picture> active_sketch(const std::string& name);
std::optional<art_picture> method_sketch(const std::string& name);
std::optional<art_picture> help_picture(const std::string& name);

}  // namespace calvera::panel_art
