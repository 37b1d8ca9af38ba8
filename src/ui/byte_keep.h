#pragma once
// Restores a program-wide byte to the value it had when the keeper was made, on every way out of
// the scope (also when a handler throws).
#include <cstdint>

class byte_keep {
public:
    explicit byte_keep(std::uint8_t& b) : b_(b), saved_(b) {}
    byte_keep(const byte_keep&) = delete;
    byte_keep& operator=(const byte_keep&) = delete;
    ~byte_keep() { b_ = saved_; }
    std::uint8_t saved() const { return saved_; }

private:
    std::uint8_t& b_;
    std::uint8_t saved_;
};
