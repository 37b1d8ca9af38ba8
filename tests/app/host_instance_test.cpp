#include <gtest/gtest.h>

#include "app/host_instance.h"

using calvera::format_guid;
using calvera::guid;
using calvera::host_instance_from;
using calvera::parse_command_line;
using calvera::parse_guid;

TEST(Guid, ReadsBracedTextInEitherCaseAndWritesItBack) {
    const auto g = parse_guid("{0123abcd-4567-89ef-A0B1-C2D3E4F5a6b7}");
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->data1, 0x0123ABCDu);
    EXPECT_EQ(g->data2, 0x4567u);
    EXPECT_EQ(g->data3, 0x89EFu);
    const std::array<std::uint8_t, 8> tail{0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5, 0xA6, 0xB7};
    EXPECT_EQ(g->data4, tail);
    EXPECT_EQ(format_guid(*g), "{0123ABCD-4567-89EF-A0B1-C2D3E4F5A6B7}");
    EXPECT_EQ(parse_guid(format_guid(*g)), g);
}

class MalformedGuid : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedGuid, IsRefused) { EXPECT_FALSE(parse_guid(GetParam()).has_value()); }

INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedGuid,
    ::testing::Values("", "{", "{}", "{1234-ABCD}", "0123ABCD-4567-89EF-A0B1-C2D3E4F5A6B7",
                      "{0123ABCD-4567-89EF-A0B1-C2D3E4F5A6B7", "{0123ABCD-4567-89EF-A0B1-C2D3E4F5A6B7}}",
                      "{0123ABCD_4567-89EF-A0B1-C2D3E4F5A6B7}", "{0123ABCG-4567-89EF-A0B1-C2D3E4F5A6B7}",
                      "{0123ABCD-4567-89EF-A0B1-C2D3E4F5A6B }", "{+123ABCD-4567-89EF-A0B1-C2D3E4F5A6B7}",
                      "{0123ABCD-4567-89EF-A0B1C-2D3E4F5A6B7}"),
    [](const ::testing::TestParamInfo<const char*>& info) { return "text" + std::to_string(info.index); });

TEST(HostInstance, NoSwitchMeansNoHostLink) {
    const auto h = host_instance_from(parse_command_line({"design.ftr"}));
    EXPECT_FALSE(h.host_link_mode);
    EXPECT_FALSE(h.known);
    EXPECT_TRUE(h.id.is_null());
}

TEST(HostInstance, SwitchWithoutIdMeansNoHostLink) {
    EXPECT_FALSE(host_instance_from(parse_command_line({"-CLSID"})).host_link_mode);
    EXPECT_FALSE(host_instance_from(parse_command_line({"-CLSID", ""})).host_link_mode);
}

TEST(HostInstance, WellFormedIdIsKnown) {
    const auto h = host_instance_from(parse_command_line({"-CLSID", "{00000001-0002-0003-0405-060708090A0B}"}));
    EXPECT_TRUE(h.host_link_mode);
    EXPECT_TRUE(h.known);
    EXPECT_EQ(h.id.data1, 1u);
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
    EXPECT_FALSE(h.known);
    EXPECT_TRUE(h.id.is_null());
}
