/*
 * Checks the platform services through their test doubles and through the real Qt-backed classes.
 * Constructing a TestServices makes its members current, so the free functions Sleep and Beep land
 * in its recording system object, and a ScopedServices overlays part of that set until it goes out
 * of scope. The RealSystemActions and SystemClipboard tests touch cursor and clipboard state
 * shared by the whole process, and need a running QGuiApplication.
 */
#include "platform/clipboard.h"
#include "platform/services.h"
#include "platform/system.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace calvera::platform {
namespace {

TEST(SleepAndBeep, GoToTheCurrentServicesWithoutWaiting) {
    TestServices services;
    Sleep(250);
    Sleep(100);
    Beep();
    EXPECT_EQ(services.system.pauses, (std::vector<unsigned long>{250, 100}));
    EXPECT_EQ(services.system.beeps, 1);
}

TEST(ScopedServices, RestoresThePreviousSetAndKeepsUnsetMembers) {
    TestServices outer;
    {
        RecordingSystemActions inner;
        // A null member leaves the enclosing set's service in place, so only system changes here.
        // As scope is declared after inner, it is destroyed first and the outer set is back before
        // inner goes away.
        ScopedServices scope(service_set{nullptr, nullptr, nullptr, nullptr, &inner});
        EXPECT_EQ(services().system, &inner);
        EXPECT_EQ(services().registry, &outer.registry);
        Beep();
        EXPECT_EQ(inner.beeps, 1);
    }
    EXPECT_EQ(services().system, &outer.system);
    Beep();
    EXPECT_EQ(outer.system.beeps, 1);
}

TEST(RecordingSystemActions, LogsCursorChanges) {
    RecordingSystemActions system;
    system.show_busy_cursor();
    EXPECT_EQ(system.current_cursor, RecordingSystemActions::cursor::busy);
    system.show_default_cursor();
    EXPECT_EQ(system.current_cursor, RecordingSystemActions::cursor::normal);
    EXPECT_EQ(system.cursor_changes.size(), 2u);
}

TEST(RealSystemActions, BusyCursorIsSetOnceAndRemovedByDefault) {
    RealSystemActions system;
    // Qt keeps override cursors on one application-wide stack; a leftover entry would spoil the
    // null checks below, so the test stops here.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    system.show_busy_cursor();
    system.show_busy_cursor();  // a second long command inside the first
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    system.show_default_cursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one default call ends the busy cursor";
    system.show_default_cursor();  // harmless when not busy
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(RealSystemActions, ZeroPauseReturns) {
    RealSystemActions system;
    system.pause(0);
    system.beep();
    SUCCEED();
}

struct clipboard_case {
    const char* name;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the case name instead of
// the whole text.
void PrintTo(const clipboard_case& c, std::ostream* out) { *out << c.name; }

class ClipboardTest : public ::testing::TestWithParam<clipboard_case> {};

TEST_P(ClipboardTest, SystemClipboardGivesTheTextBack) {
    SystemClipboard clipboard;
    clipboard.set_text(GetParam().text);
    EXPECT_EQ(clipboard.text(), GetParam().text);
    // Reads through Qt directly, so a wrapper that merely remembered its own text would fail.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), GetParam().text) << "seen by other programs";
}

TEST_P(ClipboardTest, MemoryClipboardGivesTheTextBack) {
    MemoryClipboard clipboard;
    EXPECT_EQ(clipboard.text(), "");
    clipboard.set_text(GetParam().text);
    EXPECT_EQ(clipboard.text(), GetParam().text);
}

// Builds 74,890 bytes: 2000 lines of 34 fixed characters plus 6,890 index digits. The CR LF
// endings must survive the round trip too.
std::string long_listing() {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "a[" + std::to_string(i) + "] = -1.2345678901234567890E-12\r\n";
    return text;
}

// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, ClipboardTest,
                         ::testing::Values(clipboard_case{"value", "1.5 mH"},
                                           clipboard_case{"non_latin", "Ω µ ° ±"},
                                           clipboard_case{"long_listing", long_listing()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace calvera::platform
