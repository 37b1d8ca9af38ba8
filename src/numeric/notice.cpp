#include "numeric/notice.h"

#include <utility>

namespace {

NoticeSink* current_sink = nullptr;
long unshown = 0;
bool reporting = false;

design_file_writer& writer_slot() {
    static design_file_writer writer;
    return writer;
}

void deliver(notice&& n) {
    if (current_sink) {
        current_sink->show(n);
    } else {
        ++unshown;
    }
}

}  // namespace

void show_notice(std::string_view title, std::string_view line1) {
    deliver(notice{std::string(title), std::string(line1), std::string(), false});
}

void show_notice(std::string_view title, std::string_view line1, std::string_view line2) {
    deliver(notice{std::string(title), std::string(line1), std::string(line2), true});
}

void show_notice(const notice& n) {
    deliver(notice(n));
}

void report_significant_error() noexcept {
    // The report is the last resort: nothing it raises goes further, and a failure inside it
    // (which would report again) ends at the guard instead of looping.
    if (reporting) return;
    reporting = true;
    try {
        if (current_sink) {
            current_sink->significant_error();
        } else {
            ++unshown;
        }
    } catch (...) {
    }
    reporting = false;
}

NoticeSink* set_notice_sink(NoticeSink* sink) { return std::exchange(current_sink, sink); }

NoticeSink* current_notice_sink() { return current_sink; }

long unshown_notice_count() { return unshown; }

design_file_writer set_design_file_writer(design_file_writer writer) {
    return std::exchange(writer_slot(), std::move(writer));
}

bool write_design_file(const char* path) {
    const design_file_writer& writer = writer_slot();
    return writer ? writer(path) : false;
}
