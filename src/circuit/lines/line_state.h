#pragma once
// Program-wide state of the distributed realisation: the flags the edge-capacitance solver
// reads, and the width limits of the "Max Width"/"Min Width" controls. Single thread.

#include <cstdint>

struct line_state {
    std::uint8_t line_constants_busy = 0;    // the substrate's line-constant update is solving
    std::uint8_t cover_fallback_active = 0;  // covered microstrip solved as suspended substrate
    long double width_upper_limit = 0.0L;    // metres, 0 none
    long double width_lower_limit = 0.0L;    // metres, 0 none
};

line_state& lines_state();

// Raises a program-wide byte for the length of a scope and puts its previous value back on
// every way out.
class scoped_flag {
public:
    explicit scoped_flag(std::uint8_t& f) : f_(f), old_(f) { f_ = 1; }
    ~scoped_flag() { f_ = old_; }
    scoped_flag(const scoped_flag&) = delete;
    scoped_flag& operator=(const scoped_flag&) = delete;

private:
    std::uint8_t& f_;
    std::uint8_t old_;
};

void set_width_upper_limit(long double metres);
void set_width_lower_limit(long double metres);
