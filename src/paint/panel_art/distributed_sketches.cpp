// The distributed layout sketches: conductors as grey shapes seen from above. A through line
// with stubs or resonators is written as a row of words (line_words below); the coupled-line
// kinds (hairpins, interdigital, combline, parallel edges, miniature hairpins, rings) have
// their own small drawings, side by side with their feed lines.
#include <algorithm>
#include <sstream>

#include "paint/panel_art/art.h"
#include "paint/panel_art/ladder_sketch.h"

namespace calvera::panel_art {

namespace {

constexpr int strip = 3;   // a line's width
constexpr int mid = 48;    // the through line's centre row
constexpr int stub_w = 4;  // a stub's width

// The words of a through line, left to right (each takes its length along the line):
//   f  feed line        n  narrow section    w  wide section     g  series gap (bar pair)
//   s  open stub up     d  open stub down    v  stub down to a via
//   r  radial stub up   b  butterfly (radial up and down)
//   t  stepped stub up  T  stepped stubs up and down
//   p  split stubs (thin up and down)        e  two stubs of unequal length up
//   R  radial stubs up and down (split radial)
int word_length(char w) {
    switch (w) {
        case 'f': return 12;
        case 'n': return 14;
        case 'w': return 12;
        case 'g': return 6;
        case 'e': return 14;
        default: return 10;  // the stubs take their node
    }
}

bool plain_run(char w) { return w == 'f' || w == 'n'; }

class line_drawer {
public:
    // `squeeze` shortens the plain runs (feeds and narrow sections) so that the line fits.
    line_drawer(sketch& s, int x, double squeeze) : s_(s), x_(x), squeeze_(squeeze) {}

    void word(char w) {
        const int len = plain_run(w) ? static_cast<int>(word_length(w) * squeeze_) : word_length(w);
        const int c = x_ + len / 2;  // the node of a stub
        switch (w) {
            case 'f':
            case 'n': run(len, strip); break;
            case 'w': run(len, 16); break;
            case 'g':
                // Two bars facing across the gap.
                s_.fill_rect(x_, mid - 6, 2, 13, ink::grey);
                s_.fill_rect(x_ + len - 2, mid - 6, 2, 13, ink::grey);
                s_.fill_rect(x_, mid - 1, 1, strip, ink::grey);
                break;
            case 's': run(len, strip), stub(c, -1, 30); break;
            case 'd': run(len, strip), stub(c, 1, 30); break;
            case 'v':
                run(len, strip);
                stub(c, 1, 26);
                s_.dot(c, mid + 28, 3, ink::dark);
                break;
            case 'r':
                run(len, strip);
                s_.fan(c, mid, 28, 60, 120, ink::grey);
                break;
            case 'R':
            case 'b':
                run(len, strip);
                s_.fan(c, mid, w == 'b' ? 24 : 28, 60, 120, ink::grey);
                s_.fan(c, mid, w == 'b' ? 24 : 28, 240, 300, ink::grey);
                break;
            case 't':
                run(len, strip);
                stepped(c, -1);
                break;
            case 'T':
                run(len, strip);
                stepped(c, -1);
                stepped(c, 1);
                break;
            case 'p':
                run(len, strip);
                s_.fill_rect(c - 1, mid - 30, 2, 30, ink::grey);
                s_.fill_rect(c - 1, mid, 2, 30, ink::grey);
                break;
            case 'e':
                run(len, strip);
                stub(x_ + 3, -1, 34);
                stub(x_ + len - 3, -1, 22);
                break;
            default: break;
        }
        x_ += len;
    }
    int x() const { return x_; }

private:
    void run(int len, int h) { s_.fill_rect(x_, mid - h / 2, len + 1, h, ink::grey); }
    void stub(int c, int dir, int len) {
        if (dir < 0) s_.fill_rect(c - stub_w / 2, mid - len, stub_w, len, ink::grey);
        else s_.fill_rect(c - stub_w / 2, mid, stub_w, len, ink::grey);
    }
    void stepped(int c, int dir) {
        // A narrow stub ending in a wide block.
        if (dir < 0) {
            s_.fill_rect(c - 1, mid - 18, 3, 18, ink::grey);
            s_.fill_rect(c - 5, mid - 34, 11, 16, ink::grey);
        } else {
            s_.fill_rect(c - 1, mid, 3, 18, ink::grey);
            s_.fill_rect(c - 5, mid + 18, 11, 16, ink::grey);
        }
    }
    sketch& s_;
    int x_;
    double squeeze_;
};

}  // namespace

art_picture through_line(const std::string& words) {
    int fixed = 0, plain = 0;
    for (char w : words) (plain_run(w) ? plain : fixed) += word_length(w);
    const int room = sketch_width - 5;
    const double squeeze = plain > 0 && fixed + plain > room ? static_cast<double>(room - fixed) / plain : 1.0;
    sketch measure(sketch_width, sketch_height);
    line_drawer m(measure, 2, squeeze);
    for (char w : words) m.word(w);
    sketch s(std::min(m.x() + 3, sketch_width), sketch_height);
    line_drawer d(s, 2, squeeze);
    for (char w : words) d.word(w);
    return std::move(s).done();
}

// ---- the coupled-line kinds ----

// Hairpins: U-shaped resonators side by side, opening alternately up and down, the feeds tapped
// into the first and the last.
art_picture hairpin_sketch(int width, int n) {
    sketch s(width, sketch_height);
    const int pitch = 30, x0 = (width - (n - 1) * pitch - 12) / 2, top = 20, bottom = 76;
    for (int i = 0; i < n; ++i) {
        const int x = x0 + i * pitch;
        s.fill_rect(x, top, strip, bottom - top, ink::grey);
        s.fill_rect(x + 12, top, strip, bottom - top, ink::grey);
        if (i % 2 == 0) s.fill_rect(x, bottom - strip, 12 + strip, strip, ink::grey);
        else s.fill_rect(x, top, 12 + strip, strip, ink::grey);
    }
    s.fill_rect(2, 40, x0 - 2, strip, ink::grey);
    s.fill_rect(x0 + (n - 1) * pitch + 12, 40, width - (x0 + (n - 1) * pitch + 12) - 2, strip, ink::grey);
    return std::move(s).done();
}

namespace {

// Parallel fingers between two ground edges: interdigital (grounded alternately at the top and
// the bottom) or combline (all grounded at the bottom, loaded at the top).
art_picture fingers(bool combline, bool wide) {
    sketch s(sketch_width, sketch_height);
    const int n = 5, w = wide ? 8 : 4, pitch = wide ? 20 : 24;
    const int x0 = (sketch_width - (n - 1) * pitch - w) / 2, top = 12, bottom = 84;
    for (int i = 0; i < n; ++i) {
        const int x = x0 + i * pitch;
        const bool grounded_top = !combline && i % 2 == 1;
        const int y1 = grounded_top ? top : top + 12, y2 = grounded_top ? bottom - 12 : bottom;
        s.fill_rect(x, y1, w, y2 - y1, ink::grey);
        s.dot(x + w / 2, grounded_top ? top + 2 : bottom - 2, 3, ink::dark);
        if (combline) s.fill_rect(x - 1, top + 4, w + 2, 6, ink::light, ink::dark);
    }
    // Feed lines tapped into the first and the last finger.
    s.fill_rect(2, 56, x0 - 2, strip, ink::grey);
    s.fill_rect(x0 + (n - 1) * pitch + w, 56, sketch_width - (x0 + (n - 1) * pitch + w) - 2, strip, ink::grey);
    return std::move(s).done();
}

// Half-wave lines in a staircase, each overlapping the next by half its length; tapped feeds
// run into the first and last line, untapped ones couple to them side by side.
art_picture parallel_edges(bool tapped) {
    sketch s(sketch_width, sketch_height);
    const int n = 4, len = 44, step = 24, rise = 14;
    const int x0 = 12, y0 = 24;
    for (int i = 0; i < n; ++i) s.fill_rect(x0 + i * step, y0 + i * rise, len, 5, ink::grey);
    if (tapped) {
        s.fill_rect(2, y0 + 1, x0, strip, ink::grey);
        const int xe = x0 + (n - 1) * step + len;
        s.fill_rect(xe - 1, y0 + (n - 1) * rise + 1, sketch_width - xe - 1, strip, ink::grey);
    } else {
        s.fill_rect(2, y0 - 8, x0 + len / 2, 5, ink::grey);
        const int xe = x0 + (n - 1) * step + len / 2;
        s.fill_rect(xe, y0 + n * rise - 6, sketch_width - xe - 2, 5, ink::grey);
    }
    return std::move(s).done();
}

// A miniature hairpin: a folded loop whose open ends face each other across a small gap in the
// side facing the line.
void mini_hairpin(sketch& s, int x, int y, bool up) {
    const int w = 18, h = 22;
    const int y0 = up ? y - h : y;
    const int closed_y = up ? y0 : y0 + h - strip, open_y = up ? y0 + h - strip : y0;
    s.fill_rect(x, closed_y, w, strip, ink::grey);
    s.fill_rect(x, open_y, 7, strip, ink::grey);
    s.fill_rect(x + 11, open_y, w - 11, strip, ink::grey);
    s.fill_rect(x, y0, strip, h, ink::grey);
    s.fill_rect(x + w - strip, y0, strip, h, ink::grey);
}
// A square ring with a gap in its right side.
void ring(sketch& s, int x, int y, bool up) {
    const int w = 20;
    const int y0 = up ? y - w : y;
    s.fill_rect(x, y0, w, strip, ink::grey);
    s.fill_rect(x, y0 + w - strip, w, strip, ink::grey);
    s.fill_rect(x, y0, strip, w, ink::grey);
    s.fill_rect(x + w - strip, y0, strip, 8, ink::grey);
    s.fill_rect(x + w - strip, y0 + 12, strip, w - 12, ink::grey);
}

// A chain of resonators between the feeds, or the chain folded into two facing rows.
art_picture chain(bool rings, bool folded) {
    sketch s(sketch_width, sketch_height);
    auto one = [&](int x, int y, bool up) { rings ? ring(s, x, y, up) : mini_hairpin(s, x, y, up); };
    if (!folded) {
        const int n = 5, pitch = 26, x0 = 18;
        for (int i = 0; i < n; ++i) one(x0 + i * pitch, mid - 11, false);
        s.fill_rect(2, mid - 1, x0 - 4, strip, ink::grey);
        s.fill_rect(x0 + (n - 1) * pitch + 24, mid - 1, sketch_width - (x0 + (n - 1) * pitch + 24) - 2, strip, ink::grey);
    } else {
        const int n = 3, pitch = 30, x0 = 34;
        for (int i = 0; i < n; ++i) {
            one(x0 + i * pitch, mid - 3, true);
            one(x0 + i * pitch, mid + 3, false);
        }
        s.fill_rect(2, mid - 14, x0 - 4, strip, ink::grey);
        s.fill_rect(2, mid + 12, x0 - 4, strip, ink::grey);
    }
    return std::move(s).done();
}

struct line_entry {
    const char* name;
    const char* words;
};

// The through-line sketches.
const line_entry line_entries[] = {
    {"LowButMinSeg", "fwnwnwnwf"},
    {"LowButMinStub", "fsnsnsnsf"},
    {"LowButRadial", "frnrnrf"},
    {"LowButButterfly", "fbnbnbf"},
    {"LowButSpaced", "fsnnsnnsnnsf"},
    {"LowButSplit", "fpnpnpnpf"},
    {"LowButStepped", "ftntntf"},
    {"HighButSpaced", "fvnnvnnvnnvf"},
    {"ShuntStub", "fvnvnvnvf"},
    {"ShuntStubEqu", "fvnnvnnvnnvf"},
    {"StopNotchOpen", "fdnndnndnndf"},
    {"StopNotchVia", "fvnnsnnvnnsf"},
    {"StopStepped", "ftnntnntf"},
    {"StopStubs", "fsnnsnnsnnsf"},
    {"LowEllipStepped", "fwtwtwtwf"},
    {"LowEllipSteppedSplit", "fwTwTwTwf"},
    {"LowEllipRad", "fwrwrwrwf"},
    {"LowEllipRadSplit", "fwRwRwRwf"},
    {"LowEllipSpaced", "fenenenf"},
    {"LowEllipSingle", "fwswswswf"},
    {"HighEllipStepped", "fgvtgvtgf"},
    {"HighEllipSteppedSplit", "fgvTgvTgf"},
    {"HighEllipRad", "fgvrgvrgf"},
    {"HighEllipRadSplit", "fgvRgvRgf"},
    {"HighEllipSpaced", "fgvegvegf"},
    {"HighEllipSingle", "fgvsgvsgf"},
    {"BpassEllipStepped", "fgvtngvtngf"},
    {"BpassEllipSingle", "fgvsngvsngf"},
    {"StopEllipStepped", "ftnTntnTf"},
    {"StopEllipStubs", "fsnendnsf"},
    {"HighButMinSeg", "fgvngvngvf"},
    {"HighButMinStub", "fvgvgvgvf"},
    {"BstopButSpaced", "fdnnsnndnnsf"},
    {"BstopEllipSpaced", "fennennennef"},
};

}  // namespace

const std::vector<std::string>& distributed_sketch_names() {
    static const std::vector<std::string> names = {
        "LowButMinSeg", "LowButMinStub", "LowButRadial", "LowButButterfly", "LowButSpaced", "LowButSplit",
        "LowButStepped", "HighButSpaced", "HairpinOpen", "InterdigitalTap", "InterdigitalWide", "ShuntStub",
        "ShuntStubEqu", "ComblineTap", "ParaEdgeNotap", "ParaEdgeTap", "StopNotchOpen", "StopNotchVia",
        "StopStepped", "StopStubs", "LowEllipStepped", "LowEllipSteppedSplit", "LowEllipRad", "LowEllipRadSplit",
        "LowEllipSpaced", "LowEllipSingle", "HighEllipStepped", "HighEllipSteppedSplit", "HighEllipRad",
        "HighEllipRadSplit", "HighEllipSpaced", "HighEllipSingle", "BpassEllipStepped", "BpassEllipSingle",
        "StopEllipStepped", "StopEllipStubs", "HighButMinSeg", "HighButMinStub", "BstopButSpaced",
        "BstopEllipSpaced", "MiniPin", "RingRes", "MiniPinEllip", "RingResEllip"};
    return names;
}

namespace {

std::optional<art_picture> distributed_drawing(const std::string& name) {
    for (const line_entry& e : line_entries)
        if (name == e.name) return through_line(e.words);
    if (name == "HairpinOpen") return hairpin_sketch(sketch_width, 4);
    if (name == "InterdigitalTap") return fingers(false, false);
    if (name == "InterdigitalWide") return fingers(false, true);
    if (name == "ComblineTap") return fingers(true, false);
    if (name == "ParaEdgeTap") return parallel_edges(true);
    if (name == "ParaEdgeNotap") return parallel_edges(false);
    if (name == "MiniPin") return chain(false, false);
    if (name == "RingRes") return chain(true, false);
    if (name == "MiniPinEllip") return chain(false, true);
    if (name == "RingResEllip") return chain(true, true);
    return std::nullopt;
}

}  // namespace

// Each layout is drawn at one scale and then enlarged to fill the sketch box.
std::optional<art_picture> distributed_sketch(const std::string& name) {
    std::optional<art_picture> p = distributed_drawing(name);
    if (p) p = fitted(*p, sketch_width, sketch_height, 2, 1.6);
    return p;
}

}  // namespace calvera::panel_art
