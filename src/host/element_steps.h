#pragma once
// Inside element creation: the values the frame derives from a request, the parameter writes
// every kind uses, and the kind steps. Not for callers of add_orvex_element.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/element_frame.h"
#include "host/object_model.h"
#include "numeric/param.h"

namespace calvera::host::detail {

// The element kinds built here.
inline constexpr int capacitor_kind = 2;
inline constexpr int inductor_kind = 3;
inline constexpr int resistor_kind = 4;
inline constexpr int compound_kind = 5;
inline constexpr int port_kind = 7;
inline constexpr int ground_kind = 8;
inline constexpr int transformer_kind = 18;
inline constexpr int coupling_kind = 33;
inline constexpr int op_amp_kind = 49;
inline constexpr int parallel_rc_kind = 52;
inline constexpr int series_rc_kind = 53;

// One element being built: the request with values 2 to 8 rounded where they are quantities
// (kind 5 keeps them as passed), and what the frame derived from it.
struct element_build {
    elements& into;
    wires& lines;
    element_request request;
    const param& design;
    // The element number less 10000 when it was 1900 or more; the name mark is then 'p'.
    // Otherwise the request's mark: the letter after the parameter's letter in the element's
    // variable names (0: none).
    std::int32_t number = 0;
    char name_mark = 0;
    // Mode codes -300 to -400; the mode then counts as 0.
    bool gap_tuning = false;
    std::int32_t gap_submode = 0;
    std::int32_t mode = 0;
    // The snapped position.
    std::int32_t x = 0, y = 0;
    // The working orientation code, the entry half-turn and the swapped flags.
    int code = 0;
    bool half_turn = false;
    bool swapped = false;
    // Value 1 (rad/s) in hertz, rounded by the design's format.
    double rounded_frequency = 0;
    std::string model = "0";
    std::int32_t rotation = 0;
    bool flip = false;
    // The model is a plain coupled-line pair ("M2CLIN", "MS2CLIN", "S2CLIN", "SS2CLIN").
    bool coupled = false;

    int kind() const { return request.kind; }
    double v(int i) const { return request.value(i); }
    bool has(int i) const { return request.value(i) != 0.0; }
    // The design Q of capacitors and of inductors: Tcq and Tlq when ltrans is set.
    double design_cap_q() const { return design.ltrans ? design.Tcq : design.qcap; }
    double design_ind_q() const { return design.ltrans ? design.Tlq : design.qind; }
    // Rounded by the design's format.
    double rounded(long double x) const;
};

// The parameter writes. A name the model lacks is skipped.
void set_number(parameters& ps, const char* name, double v);
void set_text(parameters& ps, const char* name, const std::string& text);
// set_value v, then Tune, Optimize, constrained, upper bound 1.1 b, lower bound 0.9 b.
void make_tuned(parameter& p, double v, double b);
void set_tuned(parameters& ps, const char* name, double v, double b);
inline void set_tuned(parameters& ps, const char* name, double v) { set_tuned(ps, name, v, v); }

// printf formatting with "." as the decimal point whatever the process locale.
std::string c_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The lumped kinds: 2, 3, 4, 7, 8, 18, 33, 49, 52, 53.
bool is_lumped_kind(int kind);
// The host model of a lumped kind, from the rounded values.
std::string lumped_model(const element_build& b);
// The parameter step of a lumped kind, and of a kind without a model.
void write_lumped_parameters(element_build& b, parameters& ps);
// The loss and parasitic companions of a capacitor or an inductor and their wires.
void add_companions(const element_build& b);
// Kind 5, the compound L-C branch; runs after the frame's snap, fold and rounded frequency.
void add_compound(element_build& b);

// The substrate, via, stub, line, junction, EM-extraction and stack-up kinds.
bool is_distributed_kind(int kind);
// The host model of such a kind, from the rounded values and the EM-model switch.
std::string distributed_model(const element_build& b);
// The parameter step of such a kind on the new element.
void write_distributed_parameters(element_build& b, element& e, parameters& ps);
// The parameter steps by family (elements_substrate.cpp, elements_lines.cpp,
// elements_junctions.cpp, elements_extraction.cpp).
std::string substrate_model(const element_build& b);
void write_substrate_parameters(const element_build& b, parameters& ps);
void write_via_or_stub_parameters(const element_build& b, parameters& ps);
std::string line_model(const element_build& b);
void write_line_parameters(const element_build& b, parameters& ps);
std::string junction_model(const element_build& b);
void write_junction_parameters(const element_build& b, parameters& ps);
void write_extraction_parameters(const element_build& b, element& e, parameters& ps);
void write_stackup_parameters(const element_build& b, parameters& ps);

// The nearest integer of a value (a tie goes down), held inside the int range; not a number
// gives 0. For codes and numbers printed into texts.
long long nearest_whole(double v);
// |n| without overflow.
inline long long magnitude(long long n) { return n < 0 ? -n : n; }
// The length unit of the host project (metres per unit), by which lengths printed into texts
// are divided.
double length_unit();
// The text "SUB1" on the parameter that names an element's substrate.
void name_substrate(parameters& ps, const char* parameter);

// "L%d" or "L%d/2" for a signed inductor number: 0 for exactly -1000, else the nearest integer
// of the magnitude (a tie goes down); "/2" when the number is negative.
std::string inductor_reference(double number);

}  // namespace calvera::host::detail
