// The host directory, the host services and the program-wide export state.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/export_state.h"
#include "host/host_directory.h"
#include "host/host_services.h"
#include "host/recording_host.h"
#include "host_test_support.h"

namespace calvera::host {
namespace {

// Only for well-formed literals: the result is dereferenced unchecked, so a malformed text is
// undefined behaviour here, not a test failure.
guid id_of(const char* text) { return *parse_guid(text); }

TEST(HostDirectory, NullOrUnknownIdGivesNoneAtOnce) {
    recording_host host;
    // The registration lasts as long as this object, so it must be kept in a variable for the
    // lookups below to find the host.
    const auto registration = host.register_as(id_of("{00000001-0002-0003-0405-060708090A0B}"));
    EXPECT_EQ(create_host_application(guid{}), nullptr);
    EXPECT_EQ(create_host_application(id_of("{00000009-0002-0003-0405-060708090A0B}")), nullptr);
    const ref<application> app = create_host_application(id_of("{00000001-0002-0003-0405-060708090A0B}"));
    ASSERT_NE(app, nullptr);
    EXPECT_NE(app->open_project(), nullptr);
    // The project was a temporary and is released at the end of its statement, which leaves the
    // application as the one live handle.
    EXPECT_EQ(host.live_handles(), 1);
}

TEST(HostDirectory, RegistrationEndsWithItsScopeAndRestoresTheEarlierOne) {
    const guid id = id_of("{00000002-0002-0003-0405-060708090A0B}");
    // Declared before the registrations, so both hosts are destroyed after them.
    recording_host outer, inner;
    const auto first = outer.register_as(id);
    {
        const auto second = inner.register_as(id);
        create_host_application(id)->open_project();
        EXPECT_EQ(inner.calls().size(), 1u);
    }
    // The same id now reaches the outer host again. Its count of 1 also shows that the call made
    // in the inner scope did not go to it.
    create_host_application(id)->open_project();
    EXPECT_EQ(outer.calls().size(), 1u);
    // Removes the id while its registration object is still in scope, so that object later ends
    // with the id already gone.
    unregister_host(id);
    EXPECT_EQ(create_host_application(id), nullptr);
}

TEST(HostServices, RecordingServicesRecordPausesAndMakeUniqueFiles) {
    testing::scratch_folder folder;
    ASSERT_FALSE(folder.path().empty());
    {
        recording_host_services services(folder.path() + "/", "/documents/Pellarin");
        host_pause(100);
        host_pause(100);
        EXPECT_EQ(services.pauses, (std::vector<unsigned long>{100, 100}));
        EXPECT_EQ(host_temp_folder(), folder.path() + "/");
        EXPECT_EQ(host_documents_folder(), "/documents/Pellarin");
        const auto a = host_create_unique_file(host_temp_folder(), "Taviktouchstone", ".snp");
        const auto b = host_create_unique_file(host_temp_folder(), "Taviktouchstone", ".snp");
        ASSERT_TRUE(a && b);
        // The same folder, prefix and extension twice must still give two files.
        EXPECT_NE(*a, *b);
        EXPECT_TRUE(std::filesystem::exists(*a));
        // Masks out the owner's bits: the file may grant nothing to group or others.
        const auto perms = std::filesystem::status(*a).permissions();
        EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none);
    }
    // Without a set the folders are unknown and no file is made.
    EXPECT_EQ(host_temp_folder(), "");
    // The scratch folder still exists here, so the refusal comes from the services having ended
    // with their scope.
    EXPECT_FALSE(host_create_unique_file(folder.path(), "x", ".snp").has_value());
}

TEST(ExportState, UnitFactorsByKindStartAtOne) {
    host_export_state s;
    for (int kind = 0; kind <= 10; ++kind) EXPECT_EQ(s.unit_factor(kind), 1.0) << kind;
    // The array is indexed from first_unit_kind, so kind 6 is stored at 6 - first_unit_kind,
    // whereas unit_factor takes the kind itself.
    s.orvex_unit_factors[6 - first_unit_kind] = 1e-3;
    s.orvex_unit_factors[9 - first_unit_kind] = 0.0174532925199433;
    EXPECT_EQ(s.unit_factor(6), 1e-3);
    EXPECT_EQ(s.unit_factor(9), 0.0174532925199433);
    EXPECT_EQ(s.unit_factor(10), 1.0);
    s.reset_unit_factors();
    // Compares the whole state with a fresh one, not just the two factors changed above.
    EXPECT_EQ(s, host_export_state{});
}

}  // namespace
}  // namespace calvera::host
