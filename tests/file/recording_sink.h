/*
 * Stands in for the design reader's windows in a test, turning what the reader sets into plain
 * strings that a test can compare. The setters build a name from window and control and pass it to
 * one private function, which appends "name=value" to the call log and overwrites the last value
 * under that name. Tests look at the end state through the lookup by name, or at the log when
 * order or repeats matter. The reader's questions about windows and grid sizes are answered from
 * public members, which a test changes before it runs the reader.
 */
#pragma once
// A design-reader sink that records what the reader sets: the last value of every control
// ("main.F3" → "1.5"), cells as "main.Zgrid[row,column]", and the calls in order.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file/design_reader.h"

namespace calvera::file::testing {

inline const char* window_name(reader_window w) {
    return w == reader_window::main ? "main" : w == reader_window::panel ? "panel" : "zeros";
}

class recording_sink : public design_reader_sink {
public:
    // Only the panel can be missing; the other windows are always there.
    bool has_window(reader_window w) override { return w != reader_window::panel || panel; }
    void set_text(reader_window w, std::string_view c, std::string_view t) override { put(w, c, std::string(t)); }
    void set_checked(reader_window w, std::string_view c, bool on) override { put(w, c, on ? "checked" : "unchecked"); }
    // The suffix gives the state a name of its own, so enabling or hiding a control does not
    // overwrite its recorded text.
    void set_enabled(reader_window w, std::string_view c, bool on) override {
        put(w, std::string(c) + ".enabled", on ? "1" : "0");
    }
    void set_visible(reader_window w, std::string_view c, bool on) override {
        put(w, std::string(c) + ".visible", on ? "1" : "0");
    }
    // The "#" tells an index from a text: index 2 is "#2", text 2 is "2".
    void set_index(reader_window w, std::string_view c, int i) override { put(w, c, "#" + std::to_string(i)); }
    int row_count(reader_window w, std::string_view g) override { return size(w, g).first; }
    int column_count(reader_window w, std::string_view g) override { return size(w, g).second; }
    // The column comes first in the arguments but the row comes first in the recorded name.
    void set_cell(reader_window w, std::string_view g, int column, int row, std::string_view t) override {
        put(w, std::string(g) + "[" + std::to_string(row) + "," + std::to_string(column) + "]", std::string(t));
    }
    // Logs two calls, "main.X.line=text" from put and then "line X text"; at() gives only the last
    // line appended.
    void append_line(reader_window w, std::string_view m, std::string_view t) override {
        put(w, std::string(m) + ".line", std::string(t));
        calls.push_back("line " + std::string(m) + " " + std::string(t));
    }
    void press_implementation(int i) override { calls.push_back("press " + std::to_string(i)); }
    void set_zero_totals(int order, int sequence) override {
        calls.push_back("totals " + std::to_string(order) + " " + std::to_string(sequence));
    }

    // A control set to an empty text gives "", so "<unset>" means it was never set.
    std::string at(const std::string& name) const {
        const auto it = values.find(name);
        return it == values.end() ? "<unset>" : it->second;
    }

    bool panel = true;
    // Each pair is rows, then columns. A grid not listed has size 0 by 0.
    std::map<std::string, std::pair<int, int>> sizes{{"main.Zgrid", {150, 5}},       {"main.ZTgrid", {200, 3}},
                                                     {"main.MagGrid", {100, 2}},     {"main.ZgridCirRS", {152, 3}},
                                                     {"panel.Requirements", {8, 2}}, {"panel.RequireSav", {25, 2}},
                                                     {"panel.LowPassRequire", {6, 2}}};
    std::map<std::string, std::string> values;
    std::vector<std::string> calls;

private:
    void put(reader_window w, std::string_view c, std::string v) {
        const std::string name = std::string(window_name(w)) + "." + std::string(c);
        // Logged before the value is moved into the map, which leaves v unspecified.
        calls.push_back(name + "=" + v);
        values[name] = std::move(v);
    }
    std::pair<int, int> size(reader_window w, std::string_view g) const {
        const auto it = sizes.find(std::string(window_name(w)) + "." + std::string(g));
        return it == sizes.end() ? std::pair{0, 0} : it->second;
    }
};

}  // namespace calvera::file::testing
