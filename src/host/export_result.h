#pragma once
// What an export into the host says of itself: built, no host reached, leg 1 in error, or a
// design the host cannot draw (with the notice that says why). The exporters work in place on
// the records they are given (the owning window's own records, never the export page's copies).
#include <string>
#include <utility>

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

}  // namespace calvera::host
