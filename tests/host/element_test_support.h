#pragma once
// Helpers for the element-creation tests: one request run against a fresh schematic of a
// recording host, and the schematic the test expects, written as the recorded canonical text.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "host/canonical_text.h"
#include "host/element_frame.h"
#include "host/export_state.h"
#include "host/recording_host.h"
#include "host/value_rounding.h"
#include "numeric/constants.h"
#include "numeric/param.h"

namespace calvera::host::testing {

// A design block that rounds nothing (a format outside 0 to 4), with the given design Q.
inline param unrounded_design(double qcap = 0, double qind = 0) {
    param p;
    p.qtype = -1;
    p.qcap = qcap;
    p.qind = qind;
    return p;
}

// The digital formats under which codes must keep their meaning: 1 and 2 significant digits,
// and 8-bit signed and unsigned fixed point over a range of 1, clamped.
struct digital_format {
    const char* name;
    int qtype, sigdig;
};
inline constexpr digital_format digital_formats[] = {
    {"1 digit", 0, 1}, {"2 digits", 0, 2}, {"signed fixed", 3, 8}, {"unsigned fixed", 4, 8}};
inline param rounding_design(const digital_format& f) {
    param p = unrounded_design();
    p.qtype = f.qtype;
    p.sigdig = f.sigdig;
    p.range = 1;
    p.diglim = 1;
    return p;
}

// Value 1 (rad/s) in hertz, rounded by the design's format, as the Q-frequency parameters get it.
inline double rounded_frequency(double w, const param& design) {
    return static_cast<double>(round_element_value_double(w * (1.0 / static_cast<double>(two_pi)), design));
}

// A request of `kind` at (x, y) with orientation `code` and the values given by number.
inline element_request make_request(int kind, std::int32_t x, std::int32_t y, int code,
                                    std::initializer_list<std::pair<int, double>> values, const param& design) {
    element_request r;
    r.kind = static_cast<std::int8_t>(kind);
    r.x = x;
    r.y = y;
    r.code = static_cast<std::int8_t>(code);
    r.design = &design;
    for (const auto& [i, v] : values) r.value(i) = v;
    return r;
}

struct element_run {
    bool result = false;
    std::string text;  // the schematic's elements and wires as canonical text
    std::vector<host_call> calls;
    std::vector<element_request> requests;  // every request that reached the frame, in order
    bool released = false;
    recorded_document document;
};

// Runs the requests in order on schematic "F" of a fresh recording host; the result is the
// last one's.
inline element_run run_elements(const std::vector<element_request>& requests,
                                const std::function<void(recording_policies&)>& setup = {}) {
    recording_host host;
    if (setup) setup(host.policies());
    element_run out;
    {
        const ref<schematic> s = host.application()->open_project()->schematics()->add("F");
        const ref<elements> e = s->elements();
        const ref<wires> w = s->wires();
        host.clear_calls();
        element_request_capture capture;
        for (const element_request& r : requests) out.result = add_orvex_element(*e, *w, r);
        out.requests = capture.requests();
    }
    out.calls = host.calls();
    out.released = host.live_handles() == 0;
    out.document = host.document();
    const std::string text = out.document.text();
    out.text = text.substr(text.find('\n') + 1);
    return out;
}

inline element_run run_element(const element_request& request,
                               const std::function<void(recording_policies&)>& setup = {}) {
    return run_elements({request}, setup);
}

// The elements and wires a test expects, in the recorded canonical text.
class expected_schematic {
public:
    expected_schematic& element(const std::string& name, const std::string& model, std::int32_t x, std::int32_t y,
                                std::int32_t rotation, std::int32_t mirror = 0) {
        elements_ += "  element " + host::quoted(name) + " model " + host::quoted(model) + " at " + std::to_string(x) +
                     " " + std::to_string(y) + " rotation " + std::to_string(rotation) + " mirror " +
                     std::to_string(mirror) + " reserved 0\n";
        return *this;
    }
    expected_schematic& value(const std::string& p, double v) { return write(p, "value", number_text(v)); }
    expected_schematic& text(const std::string& p, const std::string& t) { return write(p, "text", host::quoted(t)); }
    // A tunable number: the value, tune, optimise, constrained, and bounds 1.1 and 0.9 times b.
    expected_schematic& tuned(const std::string& p, double v, double b) {
        value(p, v);
        write(p, "tune", "1");
        write(p, "optimize", "1");
        write(p, "constrained", "1");
        write(p, "upper", number_text(1.1 * b));
        return write(p, "lower", number_text(0.9 * b));
    }
    expected_schematic& tuned(const std::string& p, double v) { return tuned(p, v, v); }
    // The Q's frequency in the three names a model may have.
    expected_schematic& q_frequency(double hertz) { return value("FQ", hertz).value("FQC", hertz).value("FQL", hertz); }
    expected_schematic& wire(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        wires_ += "  wire " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                  std::to_string(y2) + "\n";
        return *this;
    }
    std::string str() const { return elements_ + wires_; }

private:
    expected_schematic& write(const std::string& p, const char* op, const std::string& v) {
        elements_ += "    parameter " + host::quoted(p) + " " + op + " " + v + "\n";
        return *this;
    }
    std::string elements_, wires_;
};

inline ::testing::AssertionResult same_schematic(const expected_schematic& expected, const element_run& run) {
    const std::string want = expected.str();
    if (want == run.text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "schematics differ (- expected, + actual):\n" << line_diff(want, run.text);
}

// The name the recording host gives the first element of a model: the model, a dot, its first
// two letters or digits and 1 ("MTEE$" gives "MTEE$.MT1").
inline std::string first_name(const std::string& model) {
    std::string prefix;
    for (const char c : model)
        if (prefix.size() < 2 && std::isalnum(static_cast<unsigned char>(c))) prefix += c;
    return model + "." + prefix + "1";
}

// The parameter writes of element `index` of a run, in the recorded canonical text; compare
// with the str() of an expected_schematic that holds writes only.
inline std::string parameter_lines(const element_run& run, std::size_t index = 0) {
    std::string out;
    std::size_t element = 0, at = 0;
    bool inside = false;
    while (at < run.text.size()) {
        const std::size_t end = run.text.find('\n', at);
        const std::string line = run.text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        at = end == std::string::npos ? run.text.size() : end + 1;
        if (line.rfind("  element ", 0) == 0) inside = element++ == index;
        else if (inside && line.rfind("    parameter ", 0) == 0) out += line;
    }
    return out;
}

inline ::testing::AssertionResult same_writes(const expected_schematic& expected, const element_run& run,
                                              std::size_t index = 0) {
    const std::string want = expected.str(), got = parameter_lines(run, index);
    if (want == got) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "writes differ (- expected, + actual):\n" << line_diff(want, got);
}

// The model of the first element a run added; "" when none.
inline std::string first_model(const element_run& run) {
    const auto& elements = run.document.schematics.at(0).elements;
    return elements.empty() ? std::string() : elements.front().model;
}

// Keeps the program-wide export state of a test from reaching the next one.
class element_test : public ::testing::Test {
protected:
    void SetUp() override { saved_ = host_export; }
    void TearDown() override { host_export = saved_; }

private:
    host_export_state saved_;
};

}  // namespace calvera::host::testing
