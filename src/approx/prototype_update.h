#pragma once
// The prototype update: brings gsproto and gsproto_cir up to date before anything is built from
// them, from the approximation (the stop-band prototype, then the prototype driver) or, while
// the user has moved poles or zeros of the s-plane window's prototype view, from those points.
//
// Function-static root sets for the points: not re-entrant.

// One point of the prototype view of the s-plane window.
struct prototype_plane_point {
    double x = 0;      // real part
    double y = 0;      // imaginary part
    bool onx = false;  // a real-axis point
    bool ony = false;  // an imaginary-axis point
    int xalt = 0;      // index of its mirror partner in the other trace, 0 for none
};

// What the update reaches outside its own files, installed by the code that owns it: the
// prototype driver, and the prototype view's traces (0 poles, 1 zeros) as the s-plane window
// holds them. Absent: the driver does not run (the prototype stays invalid and the update fails
// as after a failed approximation), no trace has been moved, and a trace has no points.
struct prototype_plane_links {
    void (*compute_prototype)() = nullptr;                       // the prototype driver
    bool (*moved)(int trace) = nullptr;                          // the trace's uplane flag
    int (*count)(int trace) = nullptr;                           // its number of points
    prototype_plane_point (*point)(int trace, int k) = nullptr;  // point k = 1 .. count
};

inline constinit prototype_plane_links prototype_plane{};

// No arguments, no result. On return gsproto and gsproto_cir are valid, or (approximation path
// only) invalid together with gs and ro when the approximation failed.
void update_prototype();
