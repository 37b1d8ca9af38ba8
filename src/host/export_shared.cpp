/*
 * Opens an export on the host's project, gives its schematic a frequency list and requests the
 * simulation. The unit factors and the cleared port names live in the shared `host_export`, so
 * opening the project comes before anything that reads them. Sweep limits stay in rad/s until they
 * are written to the schematic. Data for a port takes a separate path: a writer's output is
 * captured in memory as text, which then reaches the host through a short-lived file, with an
 * empty string standing for failure at both steps.
 */
#include "host/export_shared.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <unistd.h>

#include "design/main_values.h"
#include "graph/circuit_response.h"
#include "design/specification.h"
#include "host/connection.h"
#include "host/export_state.h"
#include "host/host_services.h"
#include "platform/atomic_file.h"

namespace calvera::host {

ref<project> open_export_project() {
    host_export.begin_export();
    host_export.orvex_port1_data_name.clear();
    host_export.orvex_port2_data_name.clear();
    ref<project> proj = connect_orvex();
    if (proj) read_unit_factors(*proj);
    return proj;
}

void read_unit_factors(project& p) {
    host_export.reset_unit_factors();
    const ref<units> table = p.units();
    if (!table) return;
    for (int kind = first_unit_kind; kind <= last_unit_kind; ++kind) {
        const ref<unit> u = table->item(kind);
        // A kind the project does not have keeps the 1.0 set by the reset, so later divisions by
        // it leave values unchanged. Kind 2 lands in entry 0 and kind 9 in entry 7.
        if (u) host_export.orvex_unit_factors[static_cast<std::size_t>(kind - first_unit_kind)] = u->multiplier();
    }
}

sweep_settings current_sweep_settings() {
    return {::minf, ::maxf, ::freq_points, ::logdef != 0, ::stcut != 0};
}

sweep_settings sweep_settings_for(const ::param& design) {
    sweep_settings s = current_sweep_settings();
    const circuit_graph_range r = circuit_window_range(design);
    if (r.fitted) {
        s.minf = static_cast<double>(r.grid.minf);
        s.maxf = static_cast<double>(r.grid.maxf);
    }
    return s;
}

std::vector<double> frequency_sweep(double f1, double f2, int n, bool log) {
    if (n <= 0) return {f1};
    std::vector<double> f;
    f.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        // Interpolates the logarithms, so neighbouring points share a ratio: 1 to 100 with n = 2
        // gives 1, 10, 100, where the linear form gives 1, 50.5, 100. Both ends must be above 0
        // here.
        if (log) f.push_back(std::exp(std::log(f1) + i * (std::log(f2) - std::log(f1)) / n));
        else f.push_back(f1 + i * (f2 - f1) / n);
    }
    return f;
}

void write_schematic_sweep(schematic& s, const sweep_settings& settings) {
    const ref<frequencies> list = s.frequencies();
    s.set_use_project_frequencies(false);
    if (!list) return;
    const double two_pi = 2 * M_PI;
    for (const double f : frequency_sweep(settings.minf / two_pi, settings.maxf / two_pi, settings.points, settings.log))
        list->add(f);
}

void presentation_step(schematic& s) {
    const ref<windows> ws = s.windows();
    if (!ws) return;
    const ref<window> w = ws->item(std::int32_t{1});
    if (w) w->activate();
}

void simulate_with_pauses(project& p) {
    host_pause(100);
    p.simulate();
    host_pause(100);
}

namespace {

// The removal of a file this export created, on every way out.
class removed_file {
public:
    explicit removed_file(std::string path) : path_(std::move(path)) {}
    ~removed_file() { ::unlink(path_.c_str()); }
    // A copy would delete the file when it went out of scope, while the original still needs it.
    removed_file(const removed_file&) = delete;
    removed_file& operator=(const removed_file&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

std::string text_written_by(const std::function<bool(std::FILE*)>& write) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    if (f == nullptr) return {};
    // The stream's buffer and size are only dependable after a flush or close, so the writer has
    // to close the stream before the text is built.
    const bool written = write(f);  // closes f
    std::string text = written && buffer != nullptr ? std::string(buffer, size) : std::string();
    // The buffer belongs to the caller once the stream is closed, also after a failed write.
    std::free(buffer);
    return text;
}

std::string import_orvex_data_text(data_files& files, const std::string& name, const std::string& text) {
    if (text.empty()) return {};
    const std::optional<std::string> path = host_create_unique_file(host_temp_folder(), "Taviktouchstone", ".snp");
    if (!path) return {};
    // Takes charge as soon as the file exists, so each return below removes it, and it lives until
    // the import has finished.
    const removed_file temporary(*path);
    if (!platform::write_file_atomically(temporary.path(), text).empty()) return {};
    const ref<data_file> imported = files.import(name, temporary.path(), -1, 0);
    if (!imported) return {};
    // Quotes the name the host reports, which need not be the one asked for.
    return "\"" + imported->name() + "\"";
}

}  // namespace calvera::host
