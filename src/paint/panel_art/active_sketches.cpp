// The active topology sketches: op-amps, resistors, capacitors and grounds from the schematics'
// element symbols at a small unit, wired as each topology's stage is built, no values.
#include <algorithm>

#include "paint/panel_art/art.h"
#include "paint/symbols.h"

namespace calvera::panel_art {

namespace {

constexpr int u = 16;   // one resistor or capacitor
constexpr int amp = 6;  // op-amp size: the triangle is 4 × amp square

struct amp_pins {
    TPoint minus, plus, out;
};

class active_drawer {
public:
    explicit active_drawer(sketch& s) : s_(s) {}

    // An op-amp with its inputs on the left (minus above plus) and its output on the right.
    amp_pins opamp(int x, int y, int size = amp) {
        s_.add(opamp_figure(x, y, size, 0));
        return {{x, y + size}, {x, y + 3 * size}, {x + 4 * size, y + 2 * size}};
    }
    void R(int x, int y) { s_.add(resistor_figure(x, y, u, 1, false, 1)); }
    void C(int x, int y) { s_.add(capacitor_figure(x, y, u, 1, 1)); }
    void Rv(int x, int y) { s_.add(resistor_figure(x, y, u, 0, false, 1)); }
    void Cv(int x, int y) { s_.add(capacitor_figure(x, y, u, 0, 1)); }
    void gnd(int x, int y) { s_.add(ground_figure(x, y, 4, false)); }
    void wire(std::initializer_list<TPoint> pts) { s_.polyline(std::vector<TPoint>(pts)); }
    void node(int x, int y) { s_.dot(x, y, 1, ink::line); }
    // The plus input to ground.
    void plus_to_ground(const amp_pins& a) {
        wire({a.plus, {a.plus.X - 4, a.plus.Y}, {a.plus.X - 4, a.plus.Y + 4}});
        gnd(a.plus.X - 4, a.plus.Y + 4);
    }
    // A feedback element of kind 'R', 'C' or both in parallel ('B') from the output back to
    // the minus input, above the amplifier.
    void feedback(const amp_pins& a, char kind, int top) {
        const int mid = (a.minus.X + a.out.X) / 2;
        const auto branch = [&](int y, char k) {
            wire({{a.minus.X - 3, a.minus.Y}, {a.minus.X - 3, y}, {mid - u / 2, y}});
            k == 'R' ? R(mid - u / 2, y) : C(mid - u / 2, y);
            wire({{mid + u / 2, y}, {a.out.X + 3, y}, {a.out.X + 3, a.out.Y}});
        };
        if (kind == 'B') {
            branch(top, 'C');
            branch(top + 8, 'R');
        } else {
            branch(top, kind);
        }
        wire({a.minus, {a.minus.X - 3, a.minus.Y}});
        wire({a.out, {a.out.X + 3, a.out.Y}});
    }

private:
    sketch& s_;
};

// Three amplifiers in a loop: each with its feedback element, joined by resistors, the last
// output fed back under the row to the first input.
art_picture loop_biquad(const char* feedbacks) {
    sketch s(sketch_width, 92);
    active_drawer d(s);
    const int y = 34, pitch = 48;
    d.wire({{2, y + amp}, {6, y + amp}});
    d.R(6, y + amp);
    amp_pins prev{};
    amp_pins first{};
    for (int i = 0; i < 3; ++i) {
        const int x = 26 + i * pitch;
        const amp_pins a = d.opamp(x, y);
        if (i == 0) {
            first = a;
            d.wire({{22, a.minus.Y}, a.minus});
        } else {
            d.wire({prev.out, {prev.out.X + 4, prev.out.Y}, {prev.out.X + 4, a.minus.Y}, {a.minus.X - 16, a.minus.Y}});
            d.R(a.minus.X - 16, a.minus.Y);
        }
        d.feedback(a, feedbacks[i], 10 + (feedbacks[i] == 'B' ? 0 : 8));
        d.plus_to_ground(a);
        prev = a;
    }
    // The loop back to the first input.
    const int back = 80;
    d.wire({prev.out, {prev.out.X + 6, prev.out.Y}, {prev.out.X + 6, back}, {90, back}});
    d.R(74, back);
    d.wire({{74, back}, {first.minus.X - 8, back}, {first.minus.X - 8, first.minus.Y}});
    d.node(first.minus.X - 8, first.minus.Y);
    d.wire({{prev.out.X + 6, prev.out.Y}, {sketch_width - 2, prev.out.Y}});
    return std::move(s).done();
}

// Sallen & Key: two resistors into the follower's plus input, a capacitor from their joint to
// the output and one from the plus input to ground; with `notch` a twin-T ahead of it.
art_picture sallen_key(bool notch) {
    sketch s(sketch_width, 80);
    active_drawer d(s);
    const int y = 50;  // the signal row
    int x = 2;
    if (notch) {
        // Twin-T: R-R along the row with C to ground from their joint; C-C above with R down.
        const int top = y - 22;
        d.wire({{x, y}, {x + 4, y}});
        d.node(x + 4, y);
        d.R(x + 4, y);
        d.R(x + 4 + u, y);
        d.Cv(x + 4 + u, y);
        d.wire({{x + 4 + u, y + u}, {x + 4 + u, y + u + 2}});
        d.gnd(x + 4 + u, y + u + 2);
        d.wire({{x + 4, y}, {x + 4, top}});
        d.C(x + 4, top);
        d.C(x + 4 + u, top);
        d.wire({{x + 4 + 2 * u, top}, {x + 4 + 2 * u, y}});
        d.node(x + 4 + 2 * u, y);
        d.node(x + 4 + u, top);
        d.wire({{x + 4 + u, top}, {x + 4 + u, top - 6}, {x + 4 + u + 8, top - 6}});
        d.R(x + 4 + u + 8, top - 6);
        d.wire({{x + 4 + 2 * u + 8, top - 6}, {x + 4 + 2 * u + 12, top - 6}, {x + 4 + 2 * u + 12, top + 4}});
        d.gnd(x + 4 + 2 * u + 12, top + 4);
        x += 4 + 2 * u;
    }
    d.wire({{x, y}, {x + 4, y}});
    d.R(x + 4, y);
    const int joint = x + 4 + u;
    d.R(joint, y);
    const int plus_x = joint + u;
    d.Cv(plus_x + 4, y);
    d.wire({{plus_x, y}, {plus_x + 4, y}});
    d.node(plus_x + 4, y);
    d.wire({{plus_x + 4, y + u}, {plus_x + 4, y + u + 2}});
    d.gnd(plus_x + 4, y + u + 2);
    const amp_pins a = d.opamp(plus_x + 12, y - 3 * amp);
    d.wire({{plus_x + 4, y}, a.plus});
    // Follower: the output back to the minus input.
    d.wire({a.minus, {a.minus.X - 4, a.minus.Y}, {a.minus.X - 4, a.minus.Y - 8}, {a.out.X + 4, a.minus.Y - 8},
            {a.out.X + 4, a.out.Y}});
    d.wire({a.out, {std::min(sketch_width - 2, a.out.X + 12), a.out.Y}});
    // The capacitor from the joint to the output, above everything.
    const int top = a.minus.Y - 18;
    d.node(joint, y);
    d.wire({{joint, y}, {joint, top}, {joint + 8, top}});
    d.C(joint + 8, top);
    d.wire({{joint + 8 + u, top}, {a.out.X + 8, top}, {a.out.X + 8, a.out.Y}});
    d.node(a.out.X + 8, a.out.Y);
    return std::move(s).done();
}

// Multiple feedback: R into a joint with C to ground, R from the joint to the minus input, R from
// the output back to the joint, C from the output to the minus input; with `notch` a summing
// amplifier adds the input to the output.
art_picture mfb(bool notch) {
    sketch s(sketch_width, notch ? 94 : 80);
    active_drawer d(s);
    const int y = 48;
    d.wire({{2, y}, {6, y}});
    d.R(6, y);
    const int joint = 6 + u + 4;
    d.wire({{6 + u, y}, {joint, y}});
    d.node(joint, y);
    d.Cv(joint, y);
    d.wire({{joint, y + u}, {joint, y + u + 2}});
    d.gnd(joint, y + u + 2);
    d.R(joint, y);
    const amp_pins a = d.opamp(joint + u + 4, y - amp);
    d.wire({{joint + u, y}, a.minus});
    d.plus_to_ground(a);
    const int inner = a.minus.Y - 14, outer = a.minus.Y - 28;
    d.wire({{joint + u + 2, y}, {joint + u + 2, inner}, {joint + u + 6, inner}});
    d.C(joint + u + 6, inner);
    d.wire({{joint + 2 * u + 6, inner}, {a.out.X + 4, inner}, {a.out.X + 4, a.out.Y}});
    d.wire({{joint, y}, {joint, outer}, {joint + 20, outer}});
    d.R(joint + 20, outer);
    d.wire({{joint + 20 + u, outer}, {a.out.X + 8, outer}, {a.out.X + 8, a.out.Y}});
    d.wire({a.out, {a.out.X + 14, a.out.Y}});
    int end = a.out.X + 14;
    if (notch) {
        // The summer: the section's output and the input, each through a resistor.
        d.R(end, a.out.Y);
        const amp_pins b = d.opamp(end + u + 6, a.out.Y - amp);
        d.wire({{end + u, a.out.Y}, b.minus});
        d.plus_to_ground(b);
        d.wire({{4, y}, {4, 86}, {end - 8, 86}});
        d.R(end - 8, 86);
        d.wire({{end - 8 + u, 86}, {end + u + 2, 86}, {end + u + 2, a.out.Y}});
        d.node(end + u + 2, a.out.Y);
        d.wire({b.out, {sketch_width - 2, b.out.Y}});
    }
    return std::move(s).done();
}

// Leap frog: integrators in a row, each output fed forward through a resistor and back to the
// input before it; with `cross` capacitors couple every other input.
art_picture leap_frog(bool cross) {
    sketch s(sketch_width, 90);
    active_drawer d(s);
    const int y = 36, pitch = 42, n = 4;
    std::vector<amp_pins> amps;
    for (int i = 0; i < n; ++i) {
        amps.push_back(d.opamp(8 + i * pitch, y, 5));
        d.feedback(amps.back(), 'C', 22);
        d.plus_to_ground(amps.back());
    }
    d.wire({{2, amps[0].minus.Y}, amps[0].minus});
    for (int i = 1; i < n; ++i) {
        // Forward through a resistor; back, below the row, to the input before.
        const amp_pins& a = amps[i - 1];
        const amp_pins& b = amps[i];
        d.wire({a.out, {a.out.X + 4, a.out.Y}, {a.out.X + 4, b.minus.Y}, {b.minus.X - 18, b.minus.Y}});
        d.R(b.minus.X - 18, b.minus.Y);
        d.wire({{b.minus.X - 2, b.minus.Y}, b.minus});
        const int back = 72 + (i % 2) * 8;
        d.wire({{b.out.X + 3, b.out.Y}, {b.out.X + 3, back}, {a.minus.X - 6, back}, {a.minus.X - 6, a.minus.Y}});
        d.node(a.minus.X - 6, a.minus.Y);
    }
    if (cross) {
        for (int i = 0; i + 2 < n; ++i) {
            const int top = 4 + i * 6;
            const int xa = amps[i].minus.X - 6, xb = amps[i + 2].minus.X - 6;
            d.wire({{xa, amps[i].minus.Y}, {xa, top}, {(xa + xb) / 2 - u / 2, top}});
            d.C((xa + xb) / 2 - u / 2, top);
            d.wire({{(xa + xb) / 2 + u / 2, top}, {xb, top}, {xb, amps[i + 2].minus.Y}});
        }
    }
    d.wire({amps[n - 1].out, {sketch_width - 2, amps[n - 1].out.Y}});
    return std::move(s).done();
}

// Sections side by side: small amplifiers fed from one input, their outputs summed.
art_picture parallel_sections() {
    sketch s(sketch_width, sketch_height);
    active_drawer d(s);
    const int rows[] = {8, 38, 68};
    const int sx = 44, sz = 4;
    d.wire({{2, 46}, {20, 46}});
    d.wire({{20, rows[0] + sz}, {20, rows[2] + sz}});
    const amp_pins sum = d.opamp(120, 40, 5);
    for (int r : rows) {
        const amp_pins a = d.opamp(sx, r, sz);
        d.wire({{20, r + sz}, a.minus});
        d.node(20, r + sz);
        // Each section drawn as its amplifier and one capacitor of its network.
        d.C(sx + 2, r - 2 + 4 * sz + 8 > 92 ? r : r + 4 * sz + 2);
        d.wire({a.out, {a.out.X + 6, a.out.Y}, {a.out.X + 6, sum.minus.Y}});
        d.node(a.out.X + 6, sum.minus.Y);
    }
    d.wire({{sx + 4 * sz + 6, sum.minus.Y}, {sx + 4 * sz + 24, sum.minus.Y}});
    d.R(sx + 4 * sz + 24, sum.minus.Y);
    d.wire({{sx + 4 * sz + 24 + u, sum.minus.Y}, sum.minus});
    d.plus_to_ground(sum);
    d.feedback(sum, 'R', 26);
    d.wire({sum.out, {sketch_width - 2, sum.out.Y}});
    return std::move(s).done();
}

// The generalised impedance converter: a chain of five elements to ground, two amplifiers whose
// inputs and outputs meet its joints.
art_picture gic_biquad() {
    sketch s(sketch_width, sketch_height);
    active_drawer d(s);
    const int x = 60, top = 6;
    const char chain[] = {'R', 'C', 'R', 'R', 'R'};
    for (int i = 0; i < 5; ++i) {
        chain[i] == 'R' ? d.Rv(x, top + i * u) : d.Cv(x, top + i * u);
        if (i > 0) d.node(x, top + i * u);
    }
    d.wire({{x, top + 5 * u}, {x, top + 5 * u + 2}});
    d.gnd(x, top + 5 * u + 2);
    for (int k = 0; k < 2; ++k) {
        const int jy = top + (2 * k + 1) * u;  // the joint the output drives
        const amp_pins a = d.opamp(x + 26, jy + 2, 5);
        d.wire({{x, top + (2 * k + 2) * u}, {x + 18, top + (2 * k + 2) * u}, {x + 18, a.plus.Y}, a.plus});
        d.wire({{x, jy}, {x + 12, jy}, {x + 12, a.minus.Y}, a.minus});
        d.wire({a.out, {a.out.X + 6, a.out.Y}, {a.out.X + 6, jy - 4}, {x + 6, jy - 4}, {x + 6, jy}});
    }
    d.wire({{2, top}, {x, top}});
    d.node(x, top);
    return std::move(s).done();
}

// A ladder of resistors with frequency-dependent negative resistors (drawn as small converter
// blocks) from its joints to ground.
art_picture gic_ladder() {
    sketch s(sketch_width, sketch_height);
    active_drawer d(s);
    const int y = 20;
    int x = 4;
    d.wire({{2, y}, {x, y}});
    for (int i = 0; i < 3; ++i) {
        d.R(x, y);
        x += u;
        d.wire({{x, y}, {x + 14, y}});
        const int c = x + 7;
        d.node(c, y);
        d.wire({{c, y}, {c, y + 12}});
        // The converter block.
        s.fill_rect(c - 10, y + 12, 21, 30, ink::light, ink::line);
        d.opamp(c - 8, y + 16, 3);
        d.opamp(c - 8, y + 29, 3);
        d.wire({{c, y + 42}, {c, y + 48}});
        d.gnd(c, y + 48);
        x += 14;
    }
    d.R(x, y);
    d.wire({{x + u, y}, {x + u + 6, y}});
    d.Rv(x + u + 6, y);
    d.wire({{x + u + 6, y + u}, {x + u + 6, y + u + 4}});
    d.gnd(x + u + 6, y + u + 4);
    return std::move(s).done();
}

}  // namespace

const std::vector<std::string>& active_sketch_names() {
    static const std::vector<std::string> names = {"Thomas1", "Thomas2",      "Ackerberg", "Sallen",
                                                   "MFB",     "LeapFrog",     "Parallel",  "GICBiq",
                                                   "GICLad",  "Sallen_Ellip", "MFB_Ellip", "LeapFrog_Ellip"};
    return names;
}

namespace {

std::optional<art_picture> active_drawing(const std::string& name) {
    if (name == "Thomas1") return loop_biquad("BCR");
    if (name == "Thomas2") return loop_biquad("CBR");
    if (name == "Ackerberg") return loop_biquad("BRC");
    if (name == "Sallen") return sallen_key(false);
    if (name == "Sallen_Ellip") return sallen_key(true);
    if (name == "MFB") return mfb(false);
    if (name == "MFB_Ellip") return mfb(true);
    if (name == "LeapFrog") return leap_frog(false);
    if (name == "LeapFrog_Ellip") return leap_frog(true);
    if (name == "Parallel") return parallel_sections();
    if (name == "GICBiq") return gic_biquad();
    if (name == "GICLad") return gic_ladder();
    return std::nullopt;  // ActBlank and unknown names: no picture
}

}  // namespace

// Each stage is drawn at one small unit and then enlarged to fill the sketch box.
std::optional<art_picture> active_sketch(const std::string& name) {
    std::optional<art_picture> p = active_drawing(name);
    if (p) p = fitted(*p, sketch_width, sketch_height, 3, 1.8);
    return p;
}

}  // namespace calvera::panel_art
