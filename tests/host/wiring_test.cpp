// Orthogonal wires on the host schematic and the grid move they share with element placement.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "host/recording_host.h"
#include "host/wiring.h"
#include "host_test_support.h"

namespace calvera::host {
namespace {

using wire_routine = hresult (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, wires&);

// The wire adds the host was asked for, as "x1 y1 x2 y2", in order.
std::vector<std::string> wire_requests(const recording_host& host) {
    // Requests that the host answered with a failure are listed too, as the failure rows below
    // expect.
    std::vector<std::string> out;
    for (const host_call& c : host.calls()) {
        // The length test must come before substr: for a name shorter than six characters, size()
        // - 6 would wrap round and substr would throw.
        if (c.operation != "add" || c.object.size() < 6 || c.object.substr(c.object.size() - 6) != ".wires") continue;
        std::string text = c.arguments;
        // Each search starts again from the front; it ends because the replacement holds no comma.
        // "0, 0, 1000, 0" becomes "0 0 1000 0".
        for (std::size_t at = text.find(", "); at != std::string::npos; at = text.find(", ")) text.replace(at, 2, " ");
        out.push_back(text);
    }
    return out;
}

// Runs one routine against a fresh schematic of a recording host whose n-th wire add answers
// with the given status.
struct wire_run {
    hresult result;
    std::vector<std::string> requests;
    // True when no handle was still live once the routine had returned and the run's own
    // references were gone.
    bool released;
};

// The keys of statuses count wire adds from 1, and an add without an entry succeeds. The inner
// block matters: it releases the wires reference before live_handles() is read, which would
// otherwise count that reference as a leak.
wire_run run(wire_routine routine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
             std::map<int, hresult> statuses = {}) {
    recording_host host;
    host.policies().wire_statuses = std::move(statuses);
    hresult result;
    {
        const ref<wires> w = host.application()->open_project()->schematics()->add("F")->wires();
        // Opening the project and adding the schematic are calls too; clearing them leaves only
        // what the routine itself asks for.
        host.clear_calls();
        result = routine(x1, y1, x2, y2, *w);
    }
    return {result, wire_requests(host), host.live_handles() == 0};
}

// A value off the grid moves to the next multiple of 100 further from zero, so 101 gives 200 and
// -1 gives -100. At the ends of the range that multiple would not fit: 2147483647 would need
// 2147483700, so the result falls back to 2147483600, the last multiple that fits.
TEST(Grid, SnapsAwayFromZero) {
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    const std::int32_t small = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t v, snapped;
    } cases[] = {{0, 0},        {1, 100},         {99, 100},         {100, 100},         {101, 200},
                 {150, 200},    {-150, -200},     {-100, -100},      {-1, -100},         {1000, 1000},
                 {-2050, -2100}, {big, 2147483600}, {small, -2147483600}, {2147483600, 2147483600}};
    for (const auto& c : cases) EXPECT_EQ(snap_to_grid(c.v), c.snapped) << c.v;
}

// A diagonal runs along x first, with its corner at (x2, y1). After the first segment only E_FAIL
// stops the routine; another failure is passed over and the status of the second segment is
// returned. Equal ends give E_FAIL without asking the host for anything.
TEST(Wires, OneWireCases) {
    const struct {
        const char* name;
        std::int32_t x1, y1, x2, y2;
        std::map<int, hresult> statuses;
        hresult result;
        std::vector<std::string> requests;
    } cases[] = {
        {"equal ends", 300, 500, 300, 500, {}, E_FAIL, {}},
        {"horizontal", 0, 0, 1000, 0, {}, S_OK, {"0 0 1000 0"}},
        {"vertical, failure passed on", 0, 0, 0, 1000, {{1, E_POINTER}}, E_POINTER, {"0 0 0 1000"}},
        {"diagonal", 0, 0, 1000, 2000, {}, S_OK, {"0 0 1000 0", "1000 0 1000 2000"}},
        {"diagonal, first answered E_FAIL", 0, 0, 1000, 2000, {{1, E_FAIL}}, E_FAIL, {"0 0 1000 0"}},
        {"diagonal, first answered another failure", 0, 0, 1000, 2000, {{1, E_POINTER}}, S_OK,
         {"0 0 1000 0", "1000 0 1000 2000"}},
        {"diagonal, second fails", 0, 0, 1000, 2000, {{2, E_OUTOFMEMORY}}, E_OUTOFMEMORY,
         {"0 0 1000 0", "1000 0 1000 2000"}},
    };
    for (const auto& c : cases) {
        // The routine goes in as a function pointer, so every routine with this signature shares
        // the same run and checks.
        const wire_run r = run(&add_orvex_wire, c.x1, c.y1, c.x2, c.y2, c.statuses);
        EXPECT_EQ(r.result, c.result) << c.name;
        EXPECT_EQ(r.requests, c.requests) << c.name;
        EXPECT_TRUE(r.released) << c.name;
    }
}

// Unlike add_orvex_wire, these routes go on even after E_FAIL on the first segment. A z route puts
// its middle segment at the snapped midpoint: x from 0 to 300 gives 150, moved to 200. Segments
// without length are left out. Snapping can also create a detour: with both ends at x = 150 the
// middle still moves to 200, so the wire goes out and comes back.
TEST(Wires, TwoAndThreeSegmentRoutes) {
    const struct {
        const char* name;
        wire_routine routine;
        std::int32_t x1, y1, x2, y2;
        std::map<int, hresult> statuses;
        hresult result;
        std::vector<std::string> requests;
    } cases[] = {
        {"horizontal first, equal ends", &add_orvex_wire_horizontal_first, 200, 300, 200, 300, {}, E_FAIL, {}},
        {"vertical first, equal ends", &add_orvex_wire_vertical_first, 200, 300, 200, 300, {}, E_FAIL, {}},
        {"horizontal first, equal x", &add_orvex_wire_horizontal_first, 200, 0, 200, 700, {}, S_OK, {"200 0 200 700"}},
        {"vertical first, equal x", &add_orvex_wire_vertical_first, 200, 0, 200, 700, {}, S_OK, {"200 0 200 700"}},
        {"horizontal first", &add_orvex_wire_horizontal_first, 0, 0, 1000, 500, {}, S_OK,
         {"0 0 1000 0", "1000 0 1000 500"}},
        {"vertical first", &add_orvex_wire_vertical_first, 0, 0, 1000, 500, {}, S_OK, {"0 0 0 500", "0 500 1000 500"}},
        // Every segment is asked for; only the last status comes back.
        {"horizontal first, first segment fails", &add_orvex_wire_horizontal_first, 0, 0, 1000, 500, {{1, E_FAIL}},
         S_OK, {"0 0 1000 0", "1000 0 1000 500"}},
        {"horizontal first, last segment fails", &add_orvex_wire_horizontal_first, 0, 0, 1000, 500,
         {{2, E_POINTER}}, E_POINTER, {"0 0 1000 0", "1000 0 1000 500"}},
        {"z horizontal, midpoint 150 to 200", &add_orvex_wire_z_horizontal, 0, 0, 300, 1000, {}, S_OK,
         {"0 0 200 0", "200 0 200 1000", "200 1000 300 1000"}},
        {"z horizontal, midpoint -150 to -200", &add_orvex_wire_z_horizontal, -300, 0, 0, 500, {}, S_OK,
         {"-300 0 -200 0", "-200 0 -200 500", "-200 500 0 500"}},
        {"z horizontal, third segment without length", &add_orvex_wire_z_horizontal, 100, 0, 200, 1000, {}, S_OK,
         {"100 0 200 0", "200 0 200 1000"}},
        {"z vertical, middle segment without length", &add_orvex_wire_z_vertical, 150, 0, 150, 400, {}, S_OK,
         {"150 0 150 200", "150 200 150 400"}},
        {"z horizontal, detour", &add_orvex_wire_z_horizontal, 150, 0, 150, 400, {}, S_OK,
         {"150 0 200 0", "200 0 200 400", "200 400 150 400"}},
        {"z vertical, midpoint -250 to -300", &add_orvex_wire_z_vertical, 0, 0, 1000, -500, {}, S_OK,
         {"0 0 0 -300", "0 -300 1000 -300", "1000 -300 1000 -500"}},
        {"z vertical, equal ends", &add_orvex_wire_z_vertical, 100, 100, 100, 100, {}, E_FAIL, {}},
        // The halving does not overflow at the ends of the range.
        {"z horizontal, far ends", &add_orvex_wire_z_horizontal, 2147483600, 0, 2147483600, 100, {}, S_OK,
         {"2147483600 0 2147483600 100"}},
    };
    for (const auto& c : cases) {
        const wire_run r = run(c.routine, c.x1, c.y1, c.x2, c.y2, c.statuses);
        EXPECT_EQ(r.result, c.result) << c.name;
        // The order of the requests counts as well as their ends, since this is what tells
        // horizontal first from vertical first.
        EXPECT_EQ(r.requests, c.requests) << c.name;
        // This is checked for failing runs too, so an early return must not leave a handle behind.
        EXPECT_TRUE(r.released) << c.name;
    }
}

}  // namespace
}  // namespace calvera::host
