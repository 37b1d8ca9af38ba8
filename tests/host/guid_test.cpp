// Class identifiers and their braced text form.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "host/guid.h"

using calvera::format_guid;
using calvera::parse_guid;

TEST(Guid, ReadsBracedTextInEitherCaseAndWritesItBack) {
    // The digits mix upper and lower case on purpose: reading accepts both, while format_guid
    // writes upper case only, so the text that comes back differs from this one.
    const auto g = parse_guid("{0123abcd-4567-89ef-A0B1-C2D3E4F5a6b7}");
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->data1, 0x0123ABCDu);
    EXPECT_EQ(g->data2, 0x4567u);
    EXPECT_EQ(g->data3, 0x89EFu);
    // The last two text groups, A0B1 and C2D3E4F5A6B7, fill one array of eight bytes in the order
    // written, two digits to a byte.
    const std::array<std::uint8_t, 8> tail{0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5, 0xA6, 0xB7};
    EXPECT_EQ(g->data4, tail);
    EXPECT_EQ(format_guid(*g), "{0123ABCD-4567-89EF-A0B1-C2D3E4F5A6B7}");
    EXPECT_EQ(parse_guid(format_guid(*g)), g);
}

class MalformedGuid : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedGuid, IsRefused) { EXPECT_FALSE(parse_guid(GetParam()).has_value()); }

// Several texts keep the full length and spoil one place: an underscore for a dash, a G, a space
// or a plus sign among the digits, or the last dash moved one digit on. Cases are named by index
// because a test name may not hold braces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedGuid,
    ::testing::Values("", "{", "{}", "{1234-ABCD}", "0123ABCD-4567-89EF-A0B1-C2D3E4F5A6B7",
                      "{0123ABCD-4567-89EF-A0B1-C2D3E4F5A6B7", "{0123ABCD-4567-89EF-A0B1-C2D3E4F5A6B7}}",
                      "{0123ABCD_4567-89EF-A0B1-C2D3E4F5A6B7}", "{0123ABCG-4567-89EF-A0B1-C2D3E4F5A6B7}",
                      "{0123ABCD-4567-89EF-A0B1-C2D3E4F5A6B }", "{+123ABCD-4567-89EF-A0B1-C2D3E4F5A6B7}",
                      "{0123ABCD-4567-89EF-A0B1C-2D3E4F5A6B7}"),
    [](const ::testing::TestParamInfo<const char*>& info) { return "text" + std::to_string(info.index); });

TEST(Guid, HostClassIdIsWellFormed) {
    const auto g = parse_guid(calvera::host::host_class_id);
    ASSERT_TRUE(g.has_value());
    EXPECT_FALSE(g->is_null());
}
