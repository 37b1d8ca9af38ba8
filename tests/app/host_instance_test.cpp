/*
 * Passes parsed command lines to host_instance_from and checks that link mode follows from an id
 * being given, while known also needs that id to be well formed and not null.
 */
#include <gtest/gtest.h>

#include "app/host_instance.h"

using calvera::host_instance_from;
using calvera::parse_command_line;

TEST(HostInstance, NoSwitchMeansNoHostLink) {
    const auto h = host_instance_from(parse_command_line({"design.ftr"}));
    EXPECT_FALSE(h.host_link_mode);
    EXPECT_FALSE(h.known);
    EXPECT_TRUE(h.id.is_null());
}

TEST(HostInstance, SwitchWithoutIdMeansNoHostLink) {
    EXPECT_FALSE(host_instance_from(parse_command_line({"-CLSID"})).host_link_mode);
    // An empty id must act like a missing one.
    EXPECT_FALSE(host_instance_from(parse_command_line({"-CLSID", ""})).host_link_mode);
}

TEST(HostInstance, WellFormedIdIsKnown) {
    const auto h = host_instance_from(parse_command_line({"-CLSID", "{00000001-0002-0003-0405-060708090A0B}"}));
    EXPECT_TRUE(h.host_link_mode);
    EXPECT_TRUE(h.known);
    EXPECT_EQ(h.id.data1, 1u);
    // The final text pair 0B must land in the last data4 byte.
    EXPECT_EQ(h.id.data4[7], 0x0Bu);
}

TEST(HostInstance, NullIdIsNotKnown) {
    const auto h = host_instance_from(parse_command_line({"-CLSID", "{00000000-0000-0000-0000-000000000000}"}));
    EXPECT_TRUE(h.host_link_mode);
    EXPECT_FALSE(h.known);
}

TEST(HostInstance, MalformedIdIsRefusedAndLeavesTheNullId) {
    const auto h = host_instance_from(parse_command_line({"-CLSID", "{not-a-class-id}"}));
    EXPECT_TRUE(h.host_link_mode);
    // Link mode stays on for a malformed id, so only known separates it from a usable one.
    EXPECT_FALSE(h.known);
    EXPECT_TRUE(h.id.is_null());
}
