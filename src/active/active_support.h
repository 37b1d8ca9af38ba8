#pragma once
// Helpers of the active synthesis driver and its gain distribution (internal to src/active).

#include <cstdint>
#include <string>

#include "active/active_synthesis.h"
#include "numeric/poly2.h"

inline long double coef(const polysl& p, int i) { return i >= 0 && i <= p.or ? p.co[i] : 0.0L; }
inline long double leading_coef(const polysl& p) { return p.or >= 0 ? p.co[p.or] : 0.0L; }

// The section 1/1.
void make_constant_section(polys2l& s);
// Numerator and denominator both of order 0 with coefficient 1.
bool is_constant_section(const polys2l& s);

// Checked and visible; a null box reads as hidden.
bool option_on(const TCheckBox* box);
// Checked, visible or not; a null box reads as unchecked.
bool option_checked(const TCheckBox* box);
// The text of an edit ("" for a null one) and its value read with engineering suffixes.
std::string edit_text(const TEdit* edit);
long double edit_value(const TEdit* edit);
int item_index(const TRadioGroup* group);

// The page's controls by implementation code: the active page below 10, the switched-capacitor
// page from 10 on.
const TCheckBox* final_gain_box(int code);
// "Final Gain Stage" of the page of `code`, ticked and visible (on) or ticked at all (checked).
// While `final_gain_trial` is set both read as ticked: the synthesis tries the change a sign
// refusal names before it names it.
inline constinit std::uint8_t final_gain_trial = 0;
bool final_gain_on(int code);
bool final_gain_checked(int code);
const TEdit* gain_edit(int code);
const TEdit* constant_edit(int code);

// Room for one more stage behind stage n: sections and appended stages stay within the table.
inline bool room_for_stage(int n) { return n + 1 <= active_last_section_stage; }

// ---- one run of the cascade form -----------------------------------------------------------

// The working state of one run of `build_active_circuit` over the cascade form.
struct cascade_run {
    Actcir& a;
    long double rcon;
    long double gain;
    int code;
    polyml& C;                 // the working cascade, one section per stage
    param P;                   // a specification block filled from the main window
    long double G = 1.0L;      // the remaining gain
    stage_flag_tables& flags;  // the per-stage flags handed to the gain distribution
    bool hilo = false;         // high and low pass stages asked for
    bool split = false;        // band-pass stage split of the working sections
    // "Absorb 1st Orders" of the page (`Anofirst`, or `Snofirst` for codes 10 and above);
    // cleared for the second attempt when the absorbed form cannot be built.
    bool absorb_first = false;
    bool absorb_first_active = false;  // `Anofirst` itself, which the active-page rules read
};

// The working sections of the cascade (one per stage): 1 to go on, 0 when the run ends.
int shape_cascade_sections(cascade_run& run);
// Stage kinds, flags and gains, the absorbing of sections and the synthesis runs: 1 to go on to
// the common finish, else the result that ends the run.
int synthesize_cascade_stages(cascade_run& run);
// The response check and final gain correction of a synthesised cascade; the run's result.
int check_response_and_final_gain(Actcir& a, long double gain);
// The parallel biquad (code 4) and parallel switched-capacitor (code 11) forms.
int build_parallel_biquad(Actcir& a, long double rcon, long double gain);
int build_parallel_switched_cap(Actcir& a, long double rcon, long double gain);

// Section m taken out of the cascade (the later sections move down); the stage data and the
// per-stage flags of the stages above move with their sections when `a` and `f` are given.
void remove_section(polyml& C, int m, Actcir* a = nullptr, stage_flag_tables* f = nullptr);
// A section inserted right after section m (the later sections move up); false when full.
bool insert_section_after(polyml& C, int m, const polys2l& s);
// The reference check of a sampled low or band pass: the sectioned G(z) is exactly 0 at z = 1,
// or at the band centre for a band pass.
bool zero_at_reference(const param& p, const polyml& z);
// The test frequency of the response checks: cutfr * 1e-6, times 1e4 for a high pass, cutfr for a
// band pass.
long double test_frequency(const param& p);
// The current local time in the 24-character form "Fri Dec 18 02:07:09 2026" (C day and month
// names), from the transfer-function clock.
void stamp_time(Actcir& a);
// The relative complex comparison of the response checks.
bool response_equal(complexl a, complexl b, double tol);
