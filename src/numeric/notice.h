// Notices and the significant-error report, as the computational code reaches them.
//
// Any code may tell the user about an expected problem with show_notice (a title line and one
// or two message lines) and report an unexpected failure with report_significant_error after
// storing its failure point in `ifailpont`. Both go to the installed notice sink: the program
// installs the notice box of its user interface; tests install a RecordingNoticeSink, so a test
// can check the exact notice and no test ever waits for a person. Without a sink a notice is
// only counted.
//
// No text given here is ever used as a format.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---- program-wide notice state (read and written on the user-interface thread only) ----------

// Set: notices pop up as a centred modal box with a beep. Clear: their text goes into the main
// window's message strip. Set for the whole of the main window's creation, during plane-window
// drags and for the significant-error notice. (Also called notice_popup.)
inline constinit std::uint8_t popup_notices = 0;
// While set, painting a notice does not clear popup_notices. (Also called notice_popup_keep.)
inline constinit std::uint8_t keep_popup_notices = 0;
// Set whenever a notice box paints; the specification handlers clear it before applying a value
// and test it afterwards.
inline constinit std::uint8_t notice_painted = 0;
// The failure point of the handler that failed last; 0 until a failure. Every design file saved
// while it is not 0 records it.
inline constinit int ifailpont = 0;

// ---- the notice entry ------------------------------------------------------------------------

struct notice {
    std::string title;  // "ERROR!", "Error!", "NOTICE!", "Notice!", "Notice", "Warning!" …
    std::string line1;
    std::string line2;
    bool has_line2 = false;  // the two-line form leaves the second message line hidden
    bool operator==(const notice&) const = default;
};

// Shows a notice; returns when it has been dismissed, or at once when it went into the message
// strip.
void show_notice(std::string_view title, std::string_view line1);
void show_notice(std::string_view title, std::string_view line1, std::string_view line2);
// A notice filled beforehand (a rule's refusal), shown in its own one- or two-line form.
void show_notice(const notice& n);

// The last-resort report of an unexpected failure, called from catch-all blocks after the
// failure point was stored in ifailpont: saves the design as a support file and tells the user.
// It never throws, and a report raised while one is running returns at once.
void report_significant_error() noexcept;

// Where notices and reports go.
class NoticeSink {
public:
    virtual ~NoticeSink() = default;
    virtual void show(const notice& n) = 0;
    virtual void significant_error() = 0;
};

// Installs a sink (nullptr: none) and returns the previous one.
NoticeSink* set_notice_sink(NoticeSink* sink);
NoticeSink* current_notice_sink();

// Notices and reports that found no sink, since start-up.
long unshown_notice_count();

// Installs a sink for its lifetime and puts the previous one back afterwards.
class ScopedNoticeSink {
public:
    explicit ScopedNoticeSink(NoticeSink* sink) : previous_(set_notice_sink(sink)) {}
    ~ScopedNoticeSink() { set_notice_sink(previous_); }
    ScopedNoticeSink(const ScopedNoticeSink&) = delete;
    ScopedNoticeSink& operator=(const ScopedNoticeSink&) = delete;

private:
    NoticeSink* previous_;
};

// Keeps every notice and the failure point of every report; installed while it lives.
class RecordingNoticeSink final : public NoticeSink {
public:
    RecordingNoticeSink() : scope_(this) {}
    std::vector<notice> notices;
    std::vector<int> reports;  // ifailpont at each significant-error report

    void show(const notice& n) override { notices.push_back(n); }
    void significant_error() override { reports.push_back(ifailpont); }

private:
    ScopedNoticeSink scope_;
};

// ---- the support file ---------------------------------------------------------------------------

// The support file that report_significant_error writes into the settings folder.
inline constexpr std::string_view support_file_name = "Email_Me_to_Pellarin_Support.ftr";

// Writes the whole current design as a design file to the path; true when it was written. The
// design-file writer installs itself here; until then the report writes no support file.
using design_file_writer = std::function<bool(const char* path)>;
// Installs the writer (empty: none) and returns the previous one.
design_file_writer set_design_file_writer(design_file_writer writer);
// Runs the installed writer; false when there is none or it failed.
bool write_design_file(const char* path);
