#pragma once
// Helpers for tests against the recording host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/connection.h"
#include "host/host_services.h"
#include "host/recording_host.h"

namespace calvera::host::testing {

// Two documents compared whole; on a difference the message is the line diff of their texts.
inline ::testing::AssertionResult same_document(const recorded_document& expected, const recorded_document& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "documents differ (- expected, + actual):\n"
                                         << line_diff(expected.text(), actual.text());
}

// No handle of the host is still held.
inline ::testing::AssertionResult all_released(const recording_host& host) {
    if (host.live_handles() == 0) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << host.live_handles() << " handle(s) not released:";
    for (const std::string& path : host.live_handle_paths()) failure << "\n  " << path;
    return failure;
}

// A private folder for the test's files, removed with everything in it at the end.
class scratch_folder {
public:
    scratch_folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "calvera-host-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~scratch_folder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A recording host reached through connect_orvex under `id`, with recorded pauses and a
// private temporary folder, for one export.
struct export_bench {
    scratch_folder temp;
    recording_host host;
    scoped_host_registration registration;
    recording_host_services services{temp.path() + "/"};
    explicit export_bench(const guid& id) : registration(host.register_as(id)) { set_host_instance_id(id); }
    ~export_bench() { set_host_instance_id(guid{}); }
    export_bench(const export_bench&) = delete;
    export_bench& operator=(const export_bench&) = delete;
};

// The elements of one model, in order.
inline std::vector<const recorded_element*> of_model(const recorded_schematic& s, const std::string& model) {
    std::vector<const recorded_element*> out;
    for (const recorded_element& e : s.elements)
        if (e.model == model) out.push_back(&e);
    return out;
}

// Whether a wire joins the two points, drawn in either direction.
inline bool has_wire(const std::vector<recorded_wire>& wires, recorded_wire w) {
    for (const recorded_wire& x : wires)
        if (x == w || (x.x1 == w.x2 && x.y1 == w.y2 && x.x2 == w.x1 && x.y2 == w.y1)) return true;
    return false;
}
inline bool has_wire(const recorded_schematic& s, recorded_wire w) { return has_wire(s.wires, w); }

// The host's call log of drawing into the element and wire lists of a new schematic "S".
template <class Draw>
std::vector<host_call> call_log(Draw draw) {
    recording_host host;
    {
        const ref<application> app = host.application();
        const ref<project> p = app->open_project();
        const ref<schematics> list = p->schematics();
        const ref<schematic> sch = list->add("S");
        const ref<elements> es = sch->elements();
        const ref<wires> ws = sch->wires();
        host.clear_calls();
        draw(*es, *ws);
    }
    return host.calls();
}

}  // namespace calvera::host::testing
