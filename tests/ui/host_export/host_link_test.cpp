// The host's program id search in the registry and the host instance it gives.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "ui/host_export/host_link.h"

using calvera::parse_command_line;
using calvera::platform::MemoryRegistry;
using calvera::platform::registry_root;
using calvera::ui::find_host_prog_id;

namespace {

constexpr auto hkcr = registry_root::classes_root;

// A registry with the host installed: its 7.0 id, its default id and class identifier, and the
// versioned ids given.
MemoryRegistry host_registry(std::initializer_list<const char*> versions,
                             const char* clsid = calvera::ui::host_class_id) {
    MemoryRegistry r;
    r.add_key(hkcr, "Tavik.Orvex.7.0");
    r.set_default(hkcr, "Tavik.Orvex\\CLSID", clsid);
    for (const char* v : versions) r.add_key(hkcr, v);
    return r;
}

}  // namespace

TEST(HostProgId, NewestRegisteredVersionWins) {
    EXPECT_EQ(find_host_prog_id(host_registry({"Tavik.Orvex.7.6", "Tavik.Orvex.8.2", "Tavik.Orvex.8.0"})),
              "Tavik.Orvex.8.2");
    EXPECT_EQ(find_host_prog_id(host_registry({"Tavik.Orvex.7.5", "Tavik.Orvex.7.9"})), "Tavik.Orvex.7.9");
}

TEST(HostProgId, VersionsBelowSevenFiveAreNotTried) {
    EXPECT_EQ(find_host_prog_id(host_registry({"Tavik.Orvex.7.4", "Tavik.Orvex.6.9"})), "Tavik.Orvex");
}

TEST(HostProgId, DefaultIdWhenTheHostIsNotRegisteredAsExpected) {
    EXPECT_EQ(find_host_prog_id(MemoryRegistry{}), "Tavik.Orvex");
    EXPECT_EQ(find_host_prog_id(host_registry({"Tavik.Orvex.8.1"}, "{00000000-0000-0000-0000-000000000001}")),
              "Tavik.Orvex");
    MemoryRegistry without_7_0;
    without_7_0.set_default(hkcr, "Tavik.Orvex\\CLSID", calvera::ui::host_class_id);
    without_7_0.add_key(hkcr, "Tavik.Orvex.8.1");
    EXPECT_EQ(find_host_prog_id(without_7_0), "Tavik.Orvex");
}

TEST(HostInstanceResolution, RegisteredIdGivesTheInstance) {
    MemoryRegistry r = host_registry({"Tavik.Orvex.8.3"});
    r.set_default(hkcr, "Tavik.Orvex.8.3\\CLSID", "{11111111-2222-3333-4444-555555555555}");
    const auto h = resolve_host_instance(parse_command_line({}), r);
    EXPECT_FALSE(h.host_link_mode);
    EXPECT_TRUE(h.known);
    EXPECT_EQ(h.id.data1, 0x11111111u);
}

TEST(HostInstanceResolution, NothingRegisteredLeavesItUnknown) {
    const auto h = resolve_host_instance(parse_command_line({}), MemoryRegistry{});
    EXPECT_FALSE(h.known);
    EXPECT_TRUE(h.id.is_null());
}

TEST(HostInstanceResolution, CommandLineIdIsTakenWithoutTheRegistry) {
    MemoryRegistry r = host_registry({"Tavik.Orvex.8.3"});
    r.set_default(hkcr, "Tavik.Orvex.8.3\\CLSID", "{11111111-2222-3333-4444-555555555555}");
    const auto h = resolve_host_instance(parse_command_line({"-CLSID", "{not a guid}"}), r);
    EXPECT_TRUE(h.host_link_mode);
    EXPECT_FALSE(h.known);
}
