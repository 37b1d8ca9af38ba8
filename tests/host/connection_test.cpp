// The connection to the host instance and the schematic lookup, against the recording host and
// the recording services (no real pause).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/connection.h"
#include "host/host_services.h"
#include "host/recording_host.h"
#include "host_test_support.h"

namespace calvera::host {
namespace {

using testing::all_released;

// Both ids are well formed and differ in the last digit alone, so a case that uses unknown_id
// fails because nothing is registered under it, not because the id is null.
const guid registered_id = *parse_guid("{0A0B0C0D-1111-2222-3333-444455556666}");
const guid unknown_id = *parse_guid("{0A0B0C0D-1111-2222-3333-444455556667}");

// Counts the open_project calls in the host's record since it was last cleared. A test that opens
// the project itself while setting up has to call clear_calls first, or its own call is counted
// too.
int asks(const recording_host& host) {
    int n = 0;
    for (const host_call& c : host.calls())
        if (c.operation == "open_project") ++n;
    return n;
}

// Sets the instance id for the test's lifetime and puts the null id back.
struct instance_id_scope {
    explicit instance_id_scope(const guid& id) { set_host_instance_id(id); }
    // Runs also when a failed ASSERT leaves the test early, so an id can't leak into the next
    // test. InstanceIdIsTheOneSet relies on this, as it starts by expecting the null id.
    ~instance_id_scope() { set_host_instance_id(guid{}); }
};

TEST(Connection, AsksAndPausesByHostState) {
    // Uses the constant where the other rows spell out 100, so changing the pause length means
    // changing those rows as well.
    const std::vector<unsigned long> one_pause{project_ask_pause_ms};
    const struct {
        const char* name;
        guid id;
        // Refusals before the host gives a project. The successful ask has its pause too: 2
        // refusals make 3 asks and 3 pauses of 100. The limit is 74 asks, so 73 refusals still end
        // in a project and 74 do not.
        int refused_asks;
        bool always_refused;
        bool project;
        int asks;
        std::vector<unsigned long> pauses;
    } cases[] = {
        {"null id", guid{}, 0, false, false, 0, {}},
        {"id the directory does not hold", unknown_id, 0, false, false, 0, {}},
        {"project at once", registered_id, 0, false, true, 1, one_pause},
        {"project on the third ask", registered_id, 2, false, true, 3, std::vector<unsigned long>(3, 100)},
        {"project on the last ask", registered_id, 73, false, true, 74, std::vector<unsigned long>(74, 100)},
        {"project only after the last ask", registered_id, 74, false, false, 74, std::vector<unsigned long>(74, 100)},
        {"no project", registered_id, 0, true, false, 74, std::vector<unsigned long>(74, 100)},
    };
    for (const auto& c : cases) {
        recording_host host;
        host.policies().refused_project_asks = c.refused_asks;
        host.policies().project_always_refused = c.always_refused;
        const auto registration = host.register_as(registered_id);
        const instance_id_scope scope(c.id);
        // Not passed to the code under test; having it in scope is enough for the pauses to land
        // in its list. It is made anew for each case, so the counts start from nothing.
        recording_host_services services;
        {
            // The inner block ends the life of p before all_released is checked below; without it
            // the held project would fail that check.
            const ref<project> p = connect_orvex();
            EXPECT_EQ(p != nullptr, c.project) << c.name;
            // The application is released before the call returns: only the project is held.
            EXPECT_EQ(host.live_handles(), c.project ? 1 : 0) << c.name;
        }
        EXPECT_EQ(asks(host), c.asks) << c.name;
        EXPECT_EQ(services.pauses, c.pauses) << c.name;
        EXPECT_TRUE(all_released(host)) << c.name;
    }
}

TEST(Connection, InstanceIdIsTheOneSet) {
    EXPECT_TRUE(current_host_instance_id().is_null());
    const instance_id_scope scope(registered_id);
    EXPECT_EQ(current_host_instance_id(), registered_id);
}

TEST(Connection, FindsSchematicAndEquationsByName) {
    recording_host host;
    const auto registration = host.register_as(registered_id);
    const instance_id_scope scope(registered_id);
    recording_host_services services;
    {
        // Goes straight to the host instead of through connect_orvex, so the setup adds no pause
        // to the list checked at the end.
        const ref<project> p = host.application()->open_project();
        const ref<schematic> s = p->schematics()->add("Pellarin Filter");
        s->equations()->add("C1=1.5", 0, 0);
    }
    // Drops the setup's open_project from the record but leaves the document, so the lookups still
    // find the schematic.
    host.clear_calls();
    {
        const ref<schematic> found = find_orvex_schematic("Pellarin Filter");
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name(), "Pellarin Filter");
        EXPECT_EQ(host.live_handles(), 1);  // the schematic alone: the collection and project are released
    }
    {
        const ref<equations> eqs = find_orvex_schematic_equations("Pellarin Filter");
        ASSERT_NE(eqs, nullptr);
        EXPECT_EQ(eqs->count(), 1);
        EXPECT_EQ(host.live_handles(), 1);
    }
    // Each lookup connected anew: two asks, two pauses.
    EXPECT_EQ(asks(host), 2);
    EXPECT_EQ(services.pauses, (std::vector<unsigned long>{100, 100}));
    EXPECT_TRUE(all_released(host));
}

TEST(Connection, LookupMissesGiveNoneAndReleaseEverything) {
    // Captures nothing, so it converts to the plain function pointer in the table. It returns a
    // bool, which means the found reference is already gone when all_released is checked.
    const auto schematic_lookup = [](const std::string& n) { return find_orvex_schematic(n) != nullptr; };
    const auto equations_lookup = [](const std::string& n) { return find_orvex_schematic_equations(n) != nullptr; };
    const struct {
        const char* name;
        guid id;
        const char* lookup_name;
        // The collection the host refuses in this case. With "equations" the schematic itself is
        // found and the lookup fails one step later, still after a single ask.
        const char* refused_collection;
        bool (*lookup)(const std::string&);
        int asks;
    } cases[] = {
        {"unknown schematic name", registered_id, "Other Filter", "", schematic_lookup, 1},
        {"unknown schematic name, equations", registered_id, "Other Filter", "", equations_lookup, 1},
        {"no schematics collection", registered_id, "Pellarin Filter", "schematics", schematic_lookup, 1},
        {"no equations collection", registered_id, "Pellarin Filter", "equations", equations_lookup, 1},
        {"no host", guid{}, "Pellarin Filter", "", schematic_lookup, 0},
        {"no host, equations", guid{}, "Pellarin Filter", "", equations_lookup, 0},
    };
    for (const auto& c : cases) {
        recording_host host;
        const auto registration = host.register_as(registered_id);
        const instance_id_scope scope(c.id);
        recording_host_services services;
        // Has to come before the refusal is set, since the setup needs the schematics collection
        // itself. The references are temporaries and end with this statement.
        host.application()->open_project()->schematics()->add("Pellarin Filter");
        host.policies().refused_collections = {c.refused_collection};
        // Without this the setup's own open_project would be counted, and a row expecting 1 ask
        // would see 2.
        host.clear_calls();
        EXPECT_FALSE(c.lookup(c.lookup_name)) << c.name;
        EXPECT_TRUE(all_released(host)) << c.name;
        EXPECT_EQ(asks(host), c.asks) << c.name;
        EXPECT_EQ(services.pauses.size(), static_cast<std::size_t>(c.asks)) << c.name;
    }
}

}  // namespace
}  // namespace calvera::host
