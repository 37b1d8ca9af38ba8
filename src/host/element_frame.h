#pragma once
// Element creation: one element of an exported filter placed on a host schematic.
//
// add_orvex_element chooses the host model by the element kind, moves the element to the grid,
// turns and flips it, adds it, and writes each parameter as a number, as a text that names a
// schematic variable, or as a tunable number with bounds at 1.1 and 0.9 times its value. Some
// kinds add wires and further elements of their own (a capacitor's or an inductor's loss and
// parasitic companions, the op-amp's ground, an inductor's coupling element, the compound L-C
// branch).
//
// Kinds: 2 capacitor, 3 inductor, 4 resistor, 5 compound L-C branch, 7 port, 8 ground,
// 18 transformer, 33 coupling, 49 op-amp, 52 and 53 the parallel and series R-C elements of
// active filters; 9 and 10 substrates; 25 and 26 chip capacitors, 32 via, 34 coupled-inductor
// block, 35 and 36 radial stubs; 17 and 19 RLGC lines, 20, 21, 22, 37, 38, 60 lines, 54 and 55
// resistors drawn as R-C lines; the tees, crosses, steps, gaps, open ends, bends, curve and
// tapers 11-16, 23, 24, 27-31, 39-48, 58, 59; 50 the EM extraction block and 51 the layer
// stack-up. Kinds 0, 1, 6, 57 and any code without a model send the model "0". Kinds 56 and 70
// add nothing and give false. The EM-model switch (host_export.use_em_components) picks the
// EM-based junction, gap, open-end and line models.
//
// Values 2 to 8 of every kind but 5 are rounded to the design's digital format before they
// are read, but only where they are quantities: selectors, flags, counts and the numbers of
// other elements pass unrounded (element_value_is_quantity).
//
// Host objects are released as soon as the step that needed them is done; refusals of the
// host end the step without a message; status codes are not examined.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "host/object_model.h"
#include "numeric/param.h"

namespace calvera::host {

// The arguments of one element creation, with the defaults the entry forms fill.
struct element_request {
    // A status word handed on to nested creations; nothing depends on it.
    std::int32_t pass_through = 0;
    // The element kind (a signed byte); 70 means no element.
    std::int8_t kind = 0;
    // Position in schematic units, moved to the grid of 100.
    std::int32_t x = 0, y = 0;
    // Op-amp: 1 flips it. Lumped kinds at orientation code 0: a vertical span to fill with
    // lead wires.
    std::int32_t mirror = 0;
    // Orientation code: 0 = 270 degrees, 1 = 0, 2 = 90, 3 = 180.
    std::int8_t code = 0;
    // Values 1 to 15, in the host's base units; their meaning belongs to the kind.
    std::array<double, 15> values{};
    // The exported circuit's specification: its rounding settings and design Q values. None
    // reads as no rounding and no design Q.
    const param* design = nullptr;
    // 0 as a rule; -300 to -400 is the gap-tuning mode, which afterwards counts as 0.
    std::int32_t mode = 0;
    // Neighbouring elements' numbers for the line kinds; -100 when none.
    std::int32_t adjacent1 = -100, adjacent2 = -100;
    // The number in the element's schematic variable names ("C3", "L3"); 0 = numbers are
    // written instead. 1900 or more: the number less 10000, with "p" after the letter.
    std::int32_t number = 0;
    // A letter written after the parameter's letter in those names ("Ct3", "Lt3" with 't');
    // 0: none (or the "p" of the rule above).
    char name_mark = 0;
    // Capacitor: with value 2 = -1000 the capacitance variable. Inductor and compound: value 2
    // (value 4) is a signed inductor number (reference mode).
    std::uint8_t flag = 0;

    // A request of `kind` at (x, y) with orientation `code`, the values given by number (value
    // number, value), the design block, the element number and the flag; the rest as defaulted.
    static element_request of(int kind, std::int32_t x, std::int32_t y, int code,
                              std::initializer_list<std::pair<int, double>> values, const param& design,
                              std::int32_t number = 0, int flag = 0) {
        element_request r;
        r.kind = static_cast<std::int8_t>(kind);
        r.x = x;
        r.y = y;
        r.code = static_cast<std::int8_t>(code);
        for (const auto& [i, v] : values) r.value(i) = v;
        r.design = &design;
        r.number = number;
        r.flag = static_cast<std::uint8_t>(flag);
        return r;
    }

    // Value i, 1-based.
    double value(int i) const { return values[static_cast<std::size_t>(i - 1)]; }
    double& value(int i) { return values[static_cast<std::size_t>(i - 1)]; }

    bool operator==(const element_request&) const = default;
};

// Places one element (see the file comment). False for kinds 56 and 70, true otherwise, also
// when the host refuses the element.
bool add_orvex_element(elements& into, wires& wires, const element_request& request);

// Whether value i (2 to 8) of a kind is a quantity that the design's digital format rounds.
// Selectors, flags, counts and element numbers are not; a value that is a quantity when
// positive and a code when negative is not when negative. `flag` is the request's trailing
// flag (an inductor's reference mode).
bool element_value_is_quantity(int kind, int i, double value, std::uint8_t flag);

// Collects every request that reaches add_orvex_element while it lives (nested creations
// included), in order. For tests of the entry forms and nested creations; one at a time.
class element_request_capture {
public:
    element_request_capture();
    ~element_request_capture();
    element_request_capture(const element_request_capture&) = delete;
    element_request_capture& operator=(const element_request_capture&) = delete;

    const std::vector<element_request>& requests() const { return requests_; }

private:
    friend bool add_orvex_element(elements&, wires&, const element_request&);
    std::vector<element_request> requests_;
};

}  // namespace calvera::host
