#pragma once
// Graph records and graph option blocks of the design state.
//
// `data` holds one response graph: its sampled curves, their limits and divisions, the graph
// kind, titles, notes, markers, pole and zero sets with their screen points and the `param`
// block of the design it shows. It is a fixed-size value without heap memory (about half a
// megabyte: build it where it lives, not on a thread's stack). `data_init` holds the eighteen
// option flags with which a new frequency or time graph opens.

#include <cstdint>
#include <type_traits>

#include "circuit/copy.h"
#include "numeric/param.h"
#include "numeric/plot.h"

struct data {
    static constexpr int axes = 13;          // curves 0..11, entry 12 the x axis of a plane
    static constexpr int x_axis = 12;
    static constexpr int curve_points = 5001;  // curve points 0..5000
    static constexpr int marks = 204;        // pole and zero entries 1..np
    static constexpr int markers = 21;       // Cartesian and chart markers 1..20
    static constexpr int title_size = 200;
    static constexpr int note_size = 150;

    // Graph kinds (`type`).
    static constexpr std::int8_t frequency = 0;
    static constexpr std::int8_t input_impedance = 1;
    static constexpr std::int8_t reflection = 2;
    static constexpr std::int8_t time = 3;
    static constexpr std::int8_t s_plane = 4;
    static constexpr std::int8_t z_plane = 5;

    std::int32_t npts;        // index of the last point of every curve
    std::int32_t np[axes];    // per-curve counts; pole-zero records: 0 poles, 1 zeros
    std::uint8_t val;         // the record holds valid computed data
    std::uint8_t ownparam;    // responses come from the record's own `param`
    double xmin;              // x of point 0: seconds, or rad/s (hertz on a linear axis in hertz)
    double lxmax;             // ln of the last x value (logarithmic axes)
    double xmax;              // x of point npts
    double lxmin;             // ln of the first x value
    double ymin[axes], ymax[axes];          // extremes of each curve
    double yminloc[axes], ymaxcol[axes];    // further limits, kept and copied only
    double yminuser[axes], ymaxuser[axes];  // limits entered by the user
    double ymingraf[axes], ymaxgraf[axes];  // limits in force on the graph
    double yminscale[axes], ymaxscale[axes];  // edges set by the axis scaler
    double xstart;            // time of the first stored sample
    double xstop;             // time of the last stored sample
    std::uint8_t ldatamode;   // user input data ("Data Mode")
    std::uint8_t lasbase;     // drawn as a background copy
    std::uint8_t basedef;     // a background copy has been defined
    std::uint8_t dispbase;    // `Base`: the background copy is shown
    std::uint8_t baseen;      // a background copy may be drawn under this record
    std::int32_t ndiv[axes];  // divisions per axis; [0] `ndivy`, [12] `ndivx`
    std::int32_t ndivuser, ndivuserx;
    std::int32_t ndivauto, ndivautox;
    std::int32_t decim;       // decimation of a sampled record
    double yminauto[axes], ymaxauto[axes];  // automatic limits of the scaler
    std::uint8_t ymaxset[axes], yminset[axes];  // the user's (or frozen) limit is in force
    std::uint8_t divset, divsetx;
    double y[axes][curve_points];   // the curves
    double x[2][marks];       // real parts of poles (0) and zeros (1)
    char xtitle[title_size];
    char ytitle[axes][title_size];
    char caption[title_size];
    std::int32_t ny;          // curves in use (at most 13)
    std::int32_t cstyle[axes];  // 0 hidden, 1 left axis, 2 right axis
    std::int32_t ccolor[axes];
    std::uint8_t lunits[axes];  // engineering prefixes on the axis numbers
    std::uint8_t lmag, lphase, ldelay;
    std::uint8_t lstep, limpulse, lramp;
    std::uint8_t lzeros, lpoles;
    std::uint8_t ldb;         // magnitude in dB (curve 0) rather than arithmetic (curve 3)
    std::uint8_t ldeg;        // phase in degrees (curve 1) rather than radians (curve 4)
    std::uint8_t llogx;       // logarithmic x axis
    std::uint8_t lsampled;    // sampled sequences drawn as staircases
    ::param param;            // specification block of the design the record shows
    std::int8_t type;         // graph kind
    ::plot org;               // left and top pixel of the plot area
    ::plot size;              // width and height of the plot area
    ::plot pzpt[2][marks];    // screen points of the poles (0) and zeros (1)
    std::int32_t pzcount[marks];
    std::int32_t pzgroup[marks];
    std::uint8_t readout_button[2];  // mouse-button state of the cursor readout
    ::plot cursor;            // last cursor position of the readout
    ::copy copybox;           // rubber-band selection state
    std::uint8_t ltime;       // time responses
    std::uint8_t lfreq;       // frequency responses (group-delay range floor 1e-100)
    std::uint8_t points;      // a pole-zero plane: entries drawn as marks
    std::int32_t prilat[2], altlat[2], pralat[2], alalat[2];
    std::int32_t prqlat, alqlat;
    std::int32_t iyzero, ixzero;
    std::int32_t yalt[2][marks];
    std::int32_t xalt[2][marks];
    std::int32_t qalt[marks];
    std::uint8_t uplane[2];
    std::uint8_t modplane;
    std::uint8_t lmoved;
    std::uint8_t mcap, mfirst;
    std::uint8_t onx[2][marks], ony[2][marks];
    std::uint8_t readout_state;
    std::uint8_t repr;
    char note1[note_size], note2[note_size];
    // The loss model the curves of a lossy circuit follow ("Losses: ..."), drawn at the top
    // right of the plot; empty for everything else. Set with the curves, not kept in files.
    char losses[title_size];
    char timestamp[40];
    std::uint8_t protoproto;  // prototype display: frequencies in rad/s whatever the units
    std::uint8_t equal;       // delay-equalised design
    std::uint8_t restore;
    void* image;              // picture control of the owning window; never owned
    std::uint8_t lpolar;      // plane drawn in polar form
    std::uint8_t lsquare;     // plane axes squared up
    double squarezoom;        // square-plot zoom kept by the axis scaler
    double cmarkx[markers], cmarky[markers];
    double cmarkval[2][markers];
    std::int32_t cmarkn;
    std::int32_t cmarkdx[markers];
    ::plot cmarkpt[markers];  // screen points of the Cartesian markers
    double smarkval[markers];
    double smarkx[markers], smarky[markers];
    std::int32_t smarkn;
    std::int32_t smarkdx[markers];
    ::plot smarkpt[markers];  // screen points of the chart markers
    char cmarktext[6][markers][80];
    char smarktext[6][markers][80];
    std::uint8_t lgoodnote;
    double stdev, dif;
    std::uint8_t lsense;
    std::uint8_t lsmith;
    std::uint8_t lpolarchart;
    std::uint8_t lcart;
    std::uint8_t lygrid, lzgrid;
    std::uint8_t lzervis;
    std::uint8_t ltrace3;
    std::uint8_t lnodelay3;
    std::uint8_t senskind;    // 2 "F", 3 "H", 4 "Ohm", 33 a plain number, 70 none

    // Builds the members (everything zero) and then runs init(false).
    data();

    // Resets the record to its start values. With keep_limits the graph limits `ymingraf` and
    // `ymaxgraf` keep their values. The x range, titles, kind, curve styles and colours, unit
    // flags, x scale, division settings, plot area, screen points of the marks and markers, the
    // readout cursor and the selection record keep theirs.
    void init(bool keep_limits = false);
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
