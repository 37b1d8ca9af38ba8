#pragma once
// The exporters that build a filter in the host, as the export page's "Append to Tavik"
// reaches them: one hook per filter kind. Each exporter connects to the host itself, works in
// place on the records it is given (the owning window's own records, never the page's copies)
// and says how it went as a result kind. A hook left empty means that kind has no exporter yet:
// the page then shows its Append and Overwrite buttons disabled for that kind, and Overwrite
// stays disabled while there is no clean-up of an earlier export.
//
// Lumped and distributed exporters are given three legs; for a single filter all three are the
// first leg. Used on the user-interface thread only.
#include <functional>
#include <string>
#include <utility>

struct circuit;
struct transline;
struct Actcir;

namespace calvera::host {

enum class export_result_kind {
    built,           // the filter is in the host; the part numbers it bears there are in the legs
    no_host,         // no host project was reached
    leg_in_error,    // leg 1 is marked in error (or the active circuit has no stages)
    not_exportable,  // the design cannot be drawn by the host; the result carries the notice
};

struct export_result {
    export_result_kind kind = export_result_kind::no_host;
    // The notice of a not_exportable result: title, first and second line.
    std::string title, line1, line2;

    static export_result built() { return {export_result_kind::built, {}, {}, {}}; }
    static export_result no_host() { return {export_result_kind::no_host, {}, {}, {}}; }
    static export_result leg_in_error() { return {export_result_kind::leg_in_error, {}, {}, {}}; }
    static export_result not_exportable(std::string title, std::string line1, std::string line2) {
        return {export_result_kind::not_exportable, std::move(title), std::move(line1), std::move(line2)};
    }
    bool operator==(const export_result&) const = default;
};

struct export_hooks {
    // Legs 1, 2, 3 and the simulate flag ("Simulate After Export").
    std::function<export_result(circuit&, circuit&, circuit&, bool)> export_lumped;
    // Legs 1, 2, 3, the medium kind of leg 1's substrate (0: no physical medium) and the
    // simulate flag.
    std::function<export_result(transline&, transline&, transline&, int, bool)> export_distributed;
    // The active window's working circuit and the simulate flag.
    std::function<export_result(Actcir&, bool)> export_active;
    // "Overwrite to Tavik": removes the earlier export of the schematic name from the host
    // project before the export runs again; its result is not looked at.
    std::function<bool(const std::string&)> remove_previous_export;
    // "Import Tuned" of a lumped window: the tuned values of the last lumped export's schematic
    // into the window's working circuit; false when none could be had (circuit unchanged).
    std::function<bool(circuit&)> import_lumped;
    // The same for a distributed window's working line and the last distributed export.
    std::function<bool(transline&)> import_distributed;

    // Whether the kind (1 lumped, 2 distributed, 3 active) has an exporter.
    bool has_exporter(int mode) const {
        return mode == 1 ? static_cast<bool>(export_lumped)
               : mode == 2 ? static_cast<bool>(export_distributed)
               : mode == 3 ? static_cast<bool>(export_active)
                           : false;
    }
};

// The program's exporters; each kind's exporter installs itself here.
inline export_hooks orvex_exporters;

}  // namespace calvera::host
