// The one handler guard: bytes put back and failures reported on every way out.
#include "platform/handler_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

std::uint8_t busy = 0;
std::uint8_t updates = 1;
bool cleared = false;

enum class Exit { normal, early_return, std_exception, other_exception };

void body(Exit how, std::uint8_t& seen_busy, std::uint8_t& seen_updates) {
    byte_guard in_progress(busy, std::uint8_t{1});
    byte_guard automatic(updates);
    updates = 0;
    on_scope_exit clear([] { cleared = true; });
    seen_busy = busy;
    seen_updates = updates;
    switch (how) {
        case Exit::normal: updates = automatic.saved(); break;
        case Exit::early_return: return;
        case Exit::std_exception: throw std::runtime_error("step failed");
        case Exit::other_exception: throw 42;
    }
}

struct GuardCase {
    Exit how;
    bool ends_normally;
};

class HandlerGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(HandlerGuardTest, BytesComeBackAndOnlyFailuresAreReported) {
    const GuardCase c = GetParam();
    RecordingNoticeSink sink;
    ifailpont = 0;
    busy = 0;
    updates = 1;
    cleared = false;
    std::uint8_t seen_busy = 9;
    std::uint8_t seen_updates = 9;
    // The report sees the bytes already put back.
    std::uint8_t busy_at_report = 9;
    struct Probe final : NoticeSink {
        std::uint8_t* at_report;
        void show(const notice&) override {}
        void significant_error() override { *at_report = busy; }
    } probe;
    probe.at_report = &busy_at_report;
    const bool ended = [&] {
        ScopedNoticeSink scope(&probe);
        return guarded_handler(77, [&] { body(c.how, seen_busy, seen_updates); });
    }();
    EXPECT_EQ(ended, c.ends_normally);
    EXPECT_EQ(seen_busy, 1);
    EXPECT_EQ(seen_updates, 0);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(ifailpont, c.ends_normally ? 0 : 77);
    EXPECT_EQ(busy_at_report, c.ends_normally ? 9 : 0);
    ifailpont = 0;
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, HandlerGuardTest,
                         ::testing::Values(GuardCase{Exit::normal, true}, GuardCase{Exit::early_return, true},
                                           GuardCase{Exit::std_exception, false},
                                           GuardCase{Exit::other_exception, false}));

TEST(HandlerGuard, NestedGuardsOfOneByteUnwindInOrder) {
    std::uint8_t flag = 3;
    {
        byte_guard outer(flag, std::uint8_t{1});
        {
            byte_guard inner(flag, std::uint8_t{2});
            EXPECT_EQ(inner.saved(), 1);
            EXPECT_EQ(flag, 2);
        }
        EXPECT_EQ(flag, 1);
    }
    EXPECT_EQ(flag, 3);
}

TEST(HandlerGuard, GuardsOtherValueKinds) {
    bool on = false;
    int count = 5;
    {
        byte_guard a(on, true);
        byte_guard b(count, 0);
        EXPECT_TRUE(on);
        EXPECT_EQ(count, 0);
    }
    EXPECT_FALSE(on);
    EXPECT_EQ(count, 5);
}

}  // namespace
