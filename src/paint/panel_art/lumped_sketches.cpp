// The lumped topology sketches: each a short ladder description (terminations, series and shunt
// arms, tanks, bridges) drawn with the schematics' element symbols at a small unit, no values.
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "paint/panel_art/art.h"
#include "paint/panel_art/ladder_sketch.h"
#include "paint/primitives.h"
#include "paint/symbols.h"

namespace calvera::panel_art {

namespace {

// The arms a description is made of; the width of each in units.
double token_units(const std::string& t) {
    if (t == "rs") return 1.6;
    if (t == "vs" || t == "rl") return 0.9;
    if (t == "BTL" || t == "BTC") return 2.4;
    if (t == "^C") return 0;
    if (t.back() == '-') return (t == "LC-" || t == "TT-") ? 2.0 : 1.2;
    if (t == "DLC|") return 1.4;
    if (t == "T|" || t == "DT|") return 1.2;
    return 0.8;
}

class ladder_drawer {
public:
    ladder_drawer(sketch& s, int u, int left, int rail, int ground) : s_(s), u_(u), x_(left), rail_(rail), ground_(ground) {}

    void token(const std::string& t) {
        const int w = static_cast<int>(std::lround(token_units(t) * u_));
        if (t == "^C") {
            cross_ = true;
            return;
        }
        if (t == "rs" || t == "vs") {
            const int xs = x_ + u_ / 3;
            source(xs);
            if (t == "rs") {
                s_.line(xs, rail_, xs + u_ / 4, rail_);
                s_.add(resistor_figure(xs + u_ / 4, rail_, u_, 1, false, 1));
                s_.line(xs + u_ / 4 + u_, rail_, x_ + w, rail_);
            } else {
                s_.line(xs, rail_, x_ + w, rail_);
            }
            first_node_ = x_ + w;
        } else if (t == "rl") {
            const int xl = x_ + w / 2;
            s_.line(x_, rail_, xl, rail_);
            vertical_one(xl, 'R');
        } else if (t.back() == '-') {
            series(t.substr(0, t.size() - 1), x_, w);
        } else if (t == "BTL" || t == "BTC") {
            bridged_t(t == "BTL", x_, w);
        } else {
            const int xs = x_ + w / 2;
            s_.line(x_, rail_, x_ + w, rail_);
            shunt(t.substr(0, t.size() - 1), xs);
            s_.dot(xs, rail_, 1, ink::line);
            last_node_ = xs;
            if (first_node_ < 0 || first_shunt_ < 0) first_shunt_ = xs;
        }
        x_ += w;
    }

    void finish(int left) {
        s_.line(left + u_ / 3, ground_, x_ - 1, ground_);
        s_.add(ground_figure(left + u_ / 3 + (x_ - left) / 2, ground_, std::max(4, u_ / 3), false));
        if (cross_ && first_shunt_ >= 0 && last_node_ > first_shunt_) {
            // A coupling capacitor from the first resonator's node over the ladder to the last.
            const int top = rail_ - u_ * 3 / 4;
            const int mid = (first_shunt_ + last_node_) / 2;
            s_.polyline({{first_shunt_, rail_}, {first_shunt_, top}, {mid - u_ / 2, top}});
            s_.add(capacitor_figure(mid - u_ / 2, top, u_, 1, 1));
            s_.polyline({{mid + u_ / 2, top}, {last_node_, top}, {last_node_, rail_}});
        }
    }

    int x() const { return x_; }

private:
    // A voltage source from the ground rail to the rail.
    void source(int xs) {
        const int h = ground_ - rail_;
        const int n = 1;
        const int su = shunt_unit(h - 8);
        const int y0 = rail_ + (h - su) / 2;
        s_.line(xs, rail_, xs, y0);
        s_.add(source_figure(xs, y0, su, n, false));
        s_.line(xs, y0 + su, xs, ground_);
    }

    // One element of kind k (L, C or R) a symbol unit long, down from (x, y) or to its right.
    void element_down(int x, int y, char k, int su) {
        if (k == 'L') s_.add(inductor_figure(x, y, 0, su, 0, 1));
        if (k == 'C') s_.add(capacitor_figure(x, y, su, 0, 1));
        if (k == 'R') s_.add(resistor_figure(x, y, su, 0, false, 1));
    }
    void element_right(int x, int y, char k, int su) {
        if (k == 'L') s_.add(inductor_figure(x, y, 0, su, 1, 1));
        if (k == 'C') s_.add(capacitor_figure(x, y, su, 1, 1));
        if (k == 'R') s_.add(resistor_figure(x, y, su, 1, false, 1));
    }
    void element_right(int x, int y, char k) { element_right(x, y, k, u_); }

    // The symbol unit of the shunt arms: the height between the rails allows larger symbols
    // than the spacing along the ladder.
    int shunt_unit(int span) const { return std::min(std::max(u_, 20), span); }

    // A single element from the rail to the ground rail, its symbol in the middle.
    void vertical_one(int x, char k) {
        const int su = shunt_unit(ground_ - rail_ - 8);
        const int y0 = (rail_ + ground_ - su) / 2;
        s_.line(x, rail_, x, y0);
        element_down(x, y0, k, su);
        s_.line(x, y0 + su, x, ground_);
    }
    // Two elements in series between top and bottom.
    void vertical_two(int x, char a, char b, int top, int bottom) {
        const int su = shunt_unit((bottom - top - 4) / 2);
        const int y0 = (top + bottom) / 2 - su;
        s_.line(x, top, x, y0);
        element_down(x, y0, a, su);
        element_down(x, y0 + su, b, su);
        s_.line(x, y0 + 2 * su, x, bottom);
    }
    // L beside C between top and bottom, joined by short bars.
    void vertical_tank(int x, int top, int bottom) {
        const int su = shunt_unit(bottom - top - 8);
        const int d = std::max(4, su / 4);
        const int y0 = (top + bottom - su) / 2;
        s_.line(x, top, x, y0 - 2);
        s_.line(x - d, y0 - 2, x + d, y0 - 2);
        s_.line(x - d, y0 + su + 2, x + d, y0 + su + 2);
        s_.line(x, y0 + su + 2, x, bottom);
        for (int side : {-1, 1}) {
            const int xe = x + side * d;
            s_.line(xe, y0 - 2, xe, y0);
            element_down(xe, y0, side < 0 ? 'L' : 'C', su);
            s_.line(xe, y0 + su, xe, y0 + su + 2);
        }
    }

    void shunt(const std::string& k, int x) {
        if (k == "L" || k == "C" || k == "R") {
            vertical_one(x, k[0]);
        } else if (k == "LC") {
            vertical_two(x, 'L', 'C', rail_, ground_);
        } else if (k == "T") {
            vertical_tank(x, rail_, ground_);
        } else if (k == "DT") {
            const int mid = (rail_ + ground_) / 2;
            vertical_tank(x, rail_, mid);
            vertical_tank(x, mid, ground_);
        } else if (k == "DLC") {
            const int d = u_ / 3, top = rail_ + 3, bottom = ground_ - 3;
            s_.line(x, rail_, x, top);
            s_.line(x, bottom, x, ground_);
            s_.line(x - d, top, x + d, top);
            s_.line(x - d, bottom, x + d, bottom);
            vertical_two(x - d, 'L', 'C', top, bottom);
            vertical_two(x + d, 'L', 'C', top, bottom);
        }
    }

    // A series arm from x to x + w on the rail.
    void series(const std::string& k, int x, int w) {
        if (k == "L" || k == "C" || k == "R") {
            // The element takes the arm's whole length but a pixel at each end.
            element_right(x + 1, rail_, k[0], w - 2);
            s_.line(x, rail_, x + 1, rail_);
            s_.line(x + w - 1, rail_, x + w, rail_);
        } else if (k == "LC") {
            const int x0 = x + (w - 2 * u_) / 2;
            s_.line(x, rail_, x0, rail_);
            element_right(x0, rail_, 'L');
            element_right(x0 + u_, rail_, 'C');
            s_.line(x0 + 2 * u_, rail_, x + w, rail_);
        } else if (k == "T") {
            series_tank(x, x + w);
        } else if (k == "TT") {
            series_tank(x, x + w / 2);
            series_tank(x + w / 2, x + w);
        }
    }
    void series_tank(int from, int to) {
        const int d = u_ / 3;
        const int x0 = (from + to - u_) / 2;
        s_.line(from, rail_, x0 - 2, rail_);
        s_.line(x0 + u_ + 2, rail_, to, rail_);
        s_.line(x0 - 2, rail_ - d, x0 - 2, rail_ + d);
        s_.line(x0 + u_ + 2, rail_ - d, x0 + u_ + 2, rail_ + d);
        for (int side : {-1, 1}) {
            const int y = rail_ + side * d;
            s_.line(x0 - 2, y, x0, y);
            element_right(x0, y, side < 0 ? 'L' : 'C');
            s_.line(x0 + u_, y, x0 + u_ + 2, y);
        }
    }

    // Two series elements of one kind bridged by the other kind, with the middle node's shunt
    // element of the first kind's partner to ground: the bridged-T trap.
    void bridged_t(bool inductors, int x, int w) {
        const char series_kind = inductors ? 'L' : 'C';
        const char bridge_kind = inductors ? 'C' : 'L';
        const char shunt_kind = inductors ? 'C' : 'L';
        const int x0 = x + (w - 2 * u_) / 2;
        s_.line(x, rail_, x0, rail_);
        element_right(x0, rail_, series_kind);
        element_right(x0 + u_, rail_, series_kind);
        s_.line(x0 + 2 * u_, rail_, x + w, rail_);
        const int top = rail_ - u_ * 2 / 3;
        s_.polyline({{x0, rail_}, {x0, top}, {x0 + u_ / 2, top}});
        element_right(x0 + u_ / 2, top, bridge_kind);
        s_.polyline({{x0 + 3 * u_ / 2, top}, {x0 + 2 * u_, top}, {x0 + 2 * u_, rail_}});
        s_.dot(x0, rail_, 1, ink::line);
        s_.dot(x0 + 2 * u_, rail_, 1, ink::line);
        s_.dot(x0 + u_, rail_, 1, ink::line);
        vertical_one(x0 + u_, shunt_kind);
    }

    sketch& s_;
    int u_, x_, rail_, ground_;
    int first_node_ = -1, first_shunt_ = -1, last_node_ = -1;
    bool cross_ = false;
};

struct lumped_entry {
    const char* name;
    const char* description;
};

// The ladder of each lumped picture, source to load. Arms: "L-", "C-", "LC-" (series L and C),
// "T-" (a parallel tank in the line), "TT-" (two tanks in the line); shunt arms "L|", "C|",
// "LC|", "T|", "DT|" (two tanks in series to ground), "DLC|" (two series resonators side by
// side); "rs" a source with its resistance, "vs" an ideal source, "rl" the load; "BTL", "BTC"
// bridged-T traps of inductors or capacitors; "^C" a coupling capacitor from the first to the
// last resonator node.
const lumped_entry lumped_entries[] = {
    {"LowButMinInd", "rs C| L- C| L- C| rl"},
    {"LowButMinCap", "rs L- C| L- C| L- rl"},
    {"HighButMinInd", "rs C- L| C- L| C- rl"},
    {"HighButMinCap", "rs L| C- L| C- L| rl"},
    {"LowTrap", "rs C| BTL C| rl"},
    {"HighTrap", "rs L| BTC L| rl"},
    {"PassButClass", "rs T| LC- T| rl"},
    {"PassNodeCap", "rs L| C| C- L| C| C- L| rl"},
    {"PassZigZag", "rs L- C| C- L| L- C| rl"},
    {"PassResoVertC", "rs LC- C| LC- C| rl"},
    {"PassTubular", "rs C- LC| C- LC| C- rl"},
    {"PassCross", "rs ^C T| C- T| C- T| rl"},
    {"PassHiLo1", "rs C- L| C- L- C| L- rl"},
    {"PassHiLo2", "rs L- C| L- C- L| C- rl"},
    {"PassPara", "rs LC- T| LC- rl"},
    {"StopButClass", "rs T- LC| T- rl"},
    {"LowEllipMinInd", "rs C| T- C| T- C| rl"},
    {"LowEllipMinCap", "rs L- LC| L- LC| L- rl"},
    {"HighEllipMinInd", "rs C- LC| C- LC| C- rl"},
    {"HighEllipMinCap", "rs L| T- L| T- L| rl"},
    {"PassEquInd", "rs T| C- L| C- T| rl"},
    {"PassEllipClass", "rs T| TT- T| rl"},
    {"StopEllipClass", "rs TT- LC| TT- rl"},
    {"PassResoTopC", "rs T| C- T| C- T| rl"},
    {"PassHiLo", "rs L- C| C- L| rl"},
    {"SingleSource", "rs C| L- C| L- C|"},
    {"SingleLoad", "vs L- C| L- C| L- rl"},
    {"PassEllipEquInd", "rs T| C- DT| C- T| rl"},
    {"PassEllipClass2", "rs DT| LC- DT| rl"},
    {"StopEllipClass2", "rs T- DLC| T- rl"},
};

std::vector<std::string> split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

}  // namespace

const std::vector<std::string>& lumped_sketch_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const lumped_entry& e : lumped_entries) n.push_back(e.name);
        return n;
    }();
    return names;
}

std::string lumped_description(const std::string& name) {
    for (const lumped_entry& e : lumped_entries)
        if (name == e.name) return e.description;
    return {};
}

std::vector<std::string> ladder_arms(const std::string& description) { return split(description); }

art_picture ladder_picture(const std::string& description) {
    const std::vector<std::string> tokens = split(description);
    double units = 0;
    for (const std::string& t : tokens) units += token_units(t);
    const int margin = 2;
    const int u = std::clamp(static_cast<int>((sketch_width - 2 * margin) / std::max(units, 1.0)), 10, 24);
    const int width = static_cast<int>(std::lround(units * u)) + 2 * margin;
    const int rail = u;
    // The ground symbol hangs 1.71 of its size below the ground rail.
    const int symbol_depth = 2 * std::max(4, u / 3);
    const int ground = std::min(rail + 3 * u, sketch_height - 2 - symbol_depth);
    sketch s(std::min(width, sketch_width), std::min(ground + symbol_depth + 2, sketch_height));
    ladder_drawer d(s, u, margin, rail, ground);
    for (const std::string& t : tokens) d.token(t);
    d.finish(margin);
    return std::move(s).done();
}

std::optional<art_picture> lumped_sketch(const std::string& name) {
    const std::string description = lumped_description(name);
    if (description.empty()) return std::nullopt;
    return ladder_picture(description);
}

}  // namespace calvera::panel_art
