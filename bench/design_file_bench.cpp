// Reading and writing a large design file: the main window's section with every grid full (the
// matching, custom-magnitude and termination grids), a full zero list and frozen limits, and,
// for the reader, 5,001 user-data rows and tap lines of a 5,000-tap FIR record, about 20,000
// lines in all. Goal: under 100 ms each way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "approx/zero_table.h"
#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "file/design_file.h"
#include "file/design_reader.h"
#include "platform/controls.h"
#include "platform/controls_grids.h"

namespace {

using namespace calvera::file;

// A main window holding the grids, full.
struct big_window {
    TForm window{nullptr};
    big_window() {
        grid("Zgrid", 150, 5);
        grid("ZTgrid", 200, 3);
        grid("MagGrid", 100, 2);
        for (const char* name : {"ZgridCirRS", "ZgridCirRL", "ZgridTrnRS", "ZgridTrnRL"}) grid(name, 152, 3);
        for (const char* name : {"Order", "F1", "F2", "Ripple", "Minf", "Maxf", "ZTerm", "ETVo", "ETZo"}) {
            auto* e = new TEdit(&window);
            e->SetName(name);
            e->SetText("12.5 MHz");
        }
        zeros.or = zerosraw.or = zeross.or = zero_table_capacity - 1;
        for (int i = 1; i < zero_table_capacity; ++i) zeros.co[i] = zerosraw.co[i] = zeross.co[i] = 1.0L + i;
        freqfrez = timefrez = planefrez = 1;
    }
    void grid(const char* name, int rows, int columns) {
        auto* g = new TStringGrid(&window);
        g->SetName(name);
        g->SetRowCount(rows);
        g->SetColCount(columns);
        for (int r = 1; r < rows; ++r)
            for (int c = 0; c < columns; ++c) g->SetCells(c, r, std::to_string(r * 10 + c) + ".25");
    }
    std::string text() const {
        design_file_sources s;
        s.main = &window;
        s.version = "13.3";
        s.full_version = "13.3.1";
        return design_file_text(s);
    }
};

big_window& window() {
    static big_window* w = new big_window();
    return *w;
}

std::string big_file() {
    std::string text = window().text();
    text += "Rdataor=5000\nRdataval=1\nRdatatn=1e-06\n";
    for (int i = 0; i <= 5000; ++i) text += "Rdataco[" + std::to_string(i) + "]=" + std::to_string(i * 0.001) + "\n";
    int lines = 0;
    for (char c : text) lines += c == '\n';
    for (int i = 0; lines < 20000; ++i, ++lines)
        text += "gzlclco[" + std::to_string(i) + "]=1.234567890123456789e-03\n";
    return text;
}

// Counts what it is given, so that the calls are not optimised away.
class counting_sink final : public design_reader_sink {
public:
    bool has_window(reader_window) override { return true; }
    void set_text(reader_window, std::string_view, std::string_view t) override { n += t.size(); }
    void set_checked(reader_window, std::string_view, bool) override { ++n; }
    void set_enabled(reader_window, std::string_view, bool) override { ++n; }
    void set_visible(reader_window, std::string_view, bool) override { ++n; }
    void set_index(reader_window, std::string_view, int) override { ++n; }
    int row_count(reader_window, std::string_view) override { return 200; }
    int column_count(reader_window, std::string_view) override { return 5; }
    void set_cell(reader_window, std::string_view, int, int, std::string_view t) override { n += t.size(); }
    void press_implementation(int) override { ++n; }
    void append_line(reader_window, std::string_view, std::string_view t) override { n += t.size(); }
    void set_zero_totals(int, int) override { ++n; }
    std::size_t n = 0;
};

void BM_ReadDesignFile(benchmark::State& state) {
    const std::string text = big_file();
    for (auto _ : state) {
        counting_sink sink;
        design_read_state s;
        read_design_text(text, sink, s);
        validate_design_counts();
        benchmark::DoNotOptimize(sink.n);
    }
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
}
BENCHMARK(BM_ReadDesignFile)->Unit(benchmark::kMillisecond);

void BM_WriteDesignFile(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(window().text());
}
BENCHMARK(BM_WriteDesignFile)->Unit(benchmark::kMillisecond);

}  // namespace
