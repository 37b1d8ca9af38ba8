#pragma once
// Graph records and graph option blocks of the design state.
//
// `data` holds a graph's curves, marks and settings; the design state keeps the pole-zero
// records of the s-plane, prototype and z-plane windows in it. This definition carries the
// members the design state builds, resets and hands over; the graph subsystem adds the curves,
// limits and texts. `data_init` holds the eighteen option flags with which a new frequency or
// time graph opens.

#include <cstdint>
#include <type_traits>

#include "design/copy.h"
#include "numeric/param.h"
#include "numeric/plot.h"

struct data {
    std::uint8_t val;         // current-plot flag: the record holds a computed plot
    std::uint8_t dispbase;    // `Base`: the background copy is shown
    ::param param;            // specification block of the design the record shows
    ::plot org;               // left and top pixel of the plot area
    ::plot size;              // width and height of the plot area
    ::plot pzpt[2][204];      // screen points of the poles (0) and zeros (1)
    ::plot cursor;            // last cursor position of the readout
    ::copy copybox;           // rubber-band selection state
    ::plot cmarkpt[21];       // screen points of the Cartesian markers
    ::plot smarkpt[21];       // screen points of the chart markers
    std::uint8_t protoproto;  // prototype display: frequencies in rad/s whatever the units
    std::uint8_t uplane[2];   // the user moved points of trace 0 (poles) or 1 (zeros)
    std::uint8_t modplane;    // the points shown have been moved from the computed ones
    std::uint8_t restore;     // the computed points are to be shown again at the next build

    // Builds the members (the point records and tables zero) and then runs init().
    data();

    // Sets the record's own fields back to their start values (current-plot flag 0, `Base` 1,
    // prototype display 0) and rebuilds `param` with its defaults; the point records, the
    // `plot` tables and the selection record keep their contents.
    void init();
};

static_assert(std::is_trivially_copyable_v<data>);

struct data_init {
    // Flag indexes. 15 to 17 replace 5 to 7 when the graph's record selects its second trace
    // set; 3 (`cart`) is written by the graphs but read by none, 0 by nothing.
    enum flag_index : int {
        spare = 0,
        Base = 1,
        smith = 2,
        cart = 3,
        polar = 4,
        mag = 5,
        phase = 6,
        delay = 7,
        dB = 8,
        Deg = 9,
        Step = 10,
        Ramp = 11,
        Impulse = 12,
        Ygrid = 13,
        Zgrid = 14,
        mag3 = 15,
        phase3 = 16,
        delay3 = 17,
        count = 18
    };

    std::uint8_t flag[count];

    data_init() { set_defaults(); }

    // Flags 0, 2, 3, 4 and 13 to 0, every other flag to 1.
    void set_defaults();

    friend bool operator==(const data_init&, const data_init&) = default;
};

static_assert(std::is_trivially_copyable_v<data_init>);
static_assert(sizeof(data_init) == 18);

// The option block that the next frequency or time graph to be created takes its check boxes
// from and writes its user's changes back into. Null at load; commands set it just before they
// create a graph and nothing clears it.
inline constinit data_init* pending_graph_init = nullptr;
