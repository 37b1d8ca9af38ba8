#pragma once
// Option blocks of the circuit result windows. A window reads its slot's block when it is
// created and stores the user's option changes back into it at once, so the options outlive the
// window and travel with the design file. Members are 32-bit ints and one-byte flags (0 or 1);
// the member names are the design-file key suffixes.

#include <cstdint>
#include <type_traits>

// Lumped window (`TCirDraw`) block: seven ints, then thirteen flags; cleared, all are 0.
struct cir_init {
    std::int32_t sigdig = 0;      // significant digits shown
    std::int32_t rescupitem = 0;  // "Coupling" item the window opens with
    std::int32_t lohimid = 0;     // carried only
    std::int32_t tubeitem = 0;    // "TubeType" item the window opens with
    std::int32_t spare_int1 = 0;
    std::int32_t spare_int2 = 0;
    std::int32_t crossview = 0;   // "Coupled View", counted from 1
    std::uint8_t zoom = 0;        // "Fit"
    std::uint8_t balcheck = 0;    // "Balance"
    std::uint8_t bal2check = 0;   // "Balance 1"
    std::uint8_t spare_flag1 = 0;
    std::uint8_t spare_flag2 = 0;
    std::uint8_t spare_flag3 = 0;
    std::uint8_t spare_flag4 = 0;
    std::uint8_t parcheck = 0;    // carried only
    std::uint8_t dispres = 0;     // carried only
    std::uint8_t spare_flag5 = 0;
    std::uint8_t spare_flag6 = 0;
    std::uint8_t spare_flag7 = 0;
    std::uint8_t spare_flag8 = 0;

    void clear() { *this = cir_init{}; }

    friend bool operator==(const cir_init&, const cir_init&) = default;
};

// Distributed window (`TCirTline`) block: four ints, then thirteen flags; cleared, all are 0
// except `cupcheck` and `parcomp`, which are 1.
struct trn_init {
    std::int32_t sigdig = 0;
    std::int32_t rescupitem = 0;
    std::int32_t lohimid = 0;
    std::int32_t ifinger = 0;
    std::uint8_t zoom = 0;         // "Fit"
    std::uint8_t balcheck = 0;     // stored by the window's Balance handler, never read by it
    std::uint8_t rescheck = 0;     // "Resonator Translations" the window opens with
    std::uint8_t acompcheck = 0;
    std::uint8_t acompscheck = 0;
    std::uint8_t parcheck = 0;
    std::uint8_t dispres = 0;      // 1 "Res" (equivalent resistance), 0 "Q"
    std::uint8_t endcheck = 0;
    std::uint8_t cupcheck = 1;
    std::uint8_t equcheck = 0;
    std::uint8_t lmore = 0;        // "Other Info"
    std::uint8_t layout = 0;       // "Layout View"
    std::uint8_t parcomp = 1;

    void clear() { *this = trn_init{}; }

    friend bool operator==(const trn_init&, const trn_init&) = default;
};

// Active and switched-capacitor window (`TCirAct`) block: four ints, then two flags; cleared,
// all are 0.
struct act_init {
    std::int32_t sigdig = 0;
    std::int32_t ipart = 0;
    std::int32_t icap = 0;
    std::int32_t icomp = 0;
    std::uint8_t zoom = 0;  // "Fit"
    std::uint8_t ldispres = 0;

    void clear() { *this = act_init{}; }

    friend bool operator==(const act_init&, const act_init&) = default;
};

static_assert(std::is_trivially_copyable_v<cir_init>);
static_assert(std::is_trivially_copyable_v<trn_init>);
static_assert(std::is_trivially_copyable_v<act_init>);

// The built-in display defaults from which the option blocks and the graph option blocks take
// their start values. All zero at program load; the start-up settings load fills it with its
// built-in values and nothing else writes it.
//
// The settings load keeps these values as an int and thirty bytes A0..A9 and B0..B19. Which
// named default each byte feeds is ours to choose; we take the order that matches the built-in
// values byte for byte:
//   A0 base, A1 frequency smith, A2..A6 frequency mag, phase, delay, dB, deg,
//   A7..A9 time step, ramp, impulse;
//   B0 zoom, B1 balcheck, B2 bal2check, B3 parcheck, B4..B8 spare,
//   B9..B14 S-parameter smith, mag, phase, delay, dB, deg,
//   B15..B19 third set mag, phase, delay, dB, deg.
struct display_trace_defaults {
    std::uint8_t smith, mag, phase, delay, dB, deg;
};

struct display_defaults_record {
    std::int32_t sigdig;        // significant digits of every option block
    std::uint8_t zoom;          // "Fit" of every option block
    std::uint8_t balcheck;      // lumped and line blocks
    std::uint8_t bal2check;     // lumped blocks
    std::uint8_t parcheck;      // lumped and line blocks
    std::uint8_t base;          // `Base` of the graph option blocks
    display_trace_defaults frequency;
    display_trace_defaults sparameter;
    display_trace_defaults third;  // its smith member is never read
    std::uint8_t step, ramp, impulse;
};

static_assert(std::is_trivially_copyable_v<display_defaults_record>);

inline constinit display_defaults_record display_defaults{};

// The built-in display defaults the start-up settings load gives `display_defaults` before the
// design state is reset from them: four significant digits, the base curves and every
// frequency and time trace shown, charts off.
constexpr display_defaults_record builtin_display_defaults()
{
    display_defaults_record d{};
    d.sigdig = 4;
    d.zoom = 0;
    d.balcheck = 0;
    d.bal2check = 0;
    d.parcheck = 1;
    d.base = 1;
    d.frequency = {0, 1, 1, 1, 1, 1};
    d.sparameter = {0, 1, 1, 0, 1, 1};
    d.third = {0, 1, 1, 0, 0, 1};
    d.step = d.ramp = d.impulse = 1;
    return d;
}
