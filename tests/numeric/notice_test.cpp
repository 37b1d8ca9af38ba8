// The notice entry of the computational code: what reaches the sink, what happens without one,
// the guarded significant-error report and the design-file writer hook.
#include "numeric/notice.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The failure point is global state, so it is cleared after each test of this fixture, including
// one that a fatal assertion ended early. Otherwise a number set by one test would show up in a
// later report.
class RestoreFailurePoint : public ::testing::Test {
protected:
    void TearDown() override { ifailpont = 0; }
};

using NoticeEntry = RestoreFailurePoint;

TEST_F(NoticeEntry, SinkReceivesTheExactNotice) {
    // The recording sink installs itself when it is constructed, so no separate scope object is
    // needed here.
    RecordingNoticeSink sink;
    show_notice("Error!", "Real Part of one of the Load Entries is Negative", "Negative Real Loads are not Supported");
    show_notice("Error", "Complex Zeros are not Supported in Distributed Filters");
    const std::string formatted = "Order " + std::to_string(12) + " is too high";
    show_notice("Notice!", formatted, "");
    ASSERT_EQ(sink.notices.size(), 3u);
    EXPECT_EQ(sink.notices[0], (notice{"Error!", "Real Part of one of the Load Entries is Negative",
                                       "Negative Real Loads are not Supported", true}));
    // The two-line form leaves the second message line out.
    EXPECT_EQ(sink.notices[1], (notice{"Error", "Complex Zeros are not Supported in Distributed Filters", "", false}));
    // An empty second line is still a second line.
    EXPECT_EQ(sink.notices[2], (notice{"Notice!", "Order 12 is too high", "", true}));
    EXPECT_TRUE(sink.reports.empty());
}

TEST_F(NoticeEntry, TextWithFormatCharactersIsKeptAsItIs) {
    RecordingNoticeSink sink;
    // Notice text is data and not a format string: even the doubled percent sign must arrive as
    // two characters.
    show_notice("%s%n", "100% %d", "%%");
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0], (notice{"%s%n", "100% %d", "%%", true}));
}

TEST_F(NoticeEntry, WithoutASinkNoticesAreOnlyCounted) {
    ScopedNoticeSink none(nullptr);
    // The count is global and keeps running, so the test measures the difference: two notices and
    // one report make three.
    const long before = unshown_notice_count();
    show_notice("Notice!", "a");
    show_notice("Notice!", "a", "b");
    report_significant_error();
    EXPECT_EQ(unshown_notice_count(), before + 3);
}

TEST_F(NoticeEntry, ScopedSinksNestAndRestore) {
    RecordingNoticeSink outer;
    {
        RecordingNoticeSink inner;
        EXPECT_EQ(current_notice_sink(), &inner);
        show_notice("Notice", "inner");
        EXPECT_EQ(inner.notices.size(), 1u);
    }
    // The end of the inner block destroys the inner sink, which puts the outer one back. Sinks
    // must therefore end in the reverse order of their creation.
    EXPECT_EQ(current_notice_sink(), &outer);
    show_notice("Notice", "outer");
    ASSERT_EQ(outer.notices.size(), 1u);
    EXPECT_EQ(outer.notices[0].line1, "outer");
}

TEST_F(NoticeEntry, ReportCarriesTheFailurePoint) {
    RecordingNoticeSink sink;
    // The report takes the number as it stands at the moment of the call, so code that fails must
    // set it before reporting.
    ifailpont = 3004;
    report_significant_error();
    ifailpont = 97;
    report_significant_error();
    EXPECT_EQ(sink.reports, (std::vector<int>{3004, 97}));
    EXPECT_TRUE(sink.notices.empty());
}

// A sink whose report fails again inside: by throwing, and by reporting once more.
class FailingReportSink final : public NoticeSink {
public:
    int reports = 0;
    bool throw_in_report = false;
    void show(const notice&) override {}
    void significant_error() override {
        // Counted before the nested report, so that a nested call which reached the sink again
        // would show as a higher count.
        ++reports;
        report_significant_error();  // a failure inside the report reports again
        if (throw_in_report) throw std::runtime_error("second failure");
    }
};

TEST_F(NoticeEntry, FailureInsideTheReportNeitherEscapesNorLoops) {
    FailingReportSink sink;
    // This sink does not install itself, unlike the recording one, so the scope object does it and
    // must end before the sink does.
    ScopedNoticeSink scope(&sink);
    sink.throw_in_report = true;
    // Both failures happen in this one call: the nested report comes back without entering the
    // sink, then the exception is swallowed. The count of 1 proves the first half.
    EXPECT_NO_THROW(report_significant_error());
    EXPECT_EQ(sink.reports, 1);
    // The guard is released afterwards: the next failure is reported again.
    sink.throw_in_report = false;
    report_significant_error();
    EXPECT_EQ(sink.reports, 2);
}

TEST(DesignFileWriterHook, EmptyUntilAWriterIsInstalled) {
    // The setter returns the writer it replaces, which is kept so that the end of the test can put
    // it back. With an empty writer, writing returns false.
    const design_file_writer previous = set_design_file_writer({});
    EXPECT_FALSE(write_design_file("/nonexistent/x.ftr"));

    std::string seen;
    // The writer holds a reference to the local string, so it must be replaced before the test
    // returns.
    set_design_file_writer([&seen](const char* path) {
        seen = path;
        return true;
    });
    EXPECT_TRUE(write_design_file("/tmp/support.ftr"));
    EXPECT_EQ(seen, "/tmp/support.ftr");

    set_design_file_writer([](const char*) { return false; });
    EXPECT_FALSE(write_design_file("/tmp/support.ftr"));

    // Restoring hands back the writer installed last, the one that returns false. It is checked
    // for being non-empty before it is called.
    const design_file_writer mine = set_design_file_writer(previous);
    ASSERT_TRUE(static_cast<bool>(mine));
    EXPECT_FALSE(mine("/tmp/support.ftr"));
}

// These are globals, so the test also depends on no earlier test in the same process leaving them
// changed.
TEST(NoticeState, FlagsStartClear) {
    EXPECT_EQ(popup_notices, 0);
    EXPECT_EQ(keep_popup_notices, 0);
    EXPECT_EQ(support_file_name, "Email_Me_to_Pellarin_Support.ftr");
}

}  // namespace
