#pragma once
// The work state of one passive ladder synthesis run and its stages, shared by the sources that
// hold them: ladder_synthesis.cpp (exits, set-up, rule checks, preparation, closing check, close),
// ladder_extraction.cpp (the extraction passes and the zero-order search),
// ladder_transformation.cpp (coupled-resonator variants, all-pass sections, element frequency
// transformation) and ladder_terminations.cpp (impedance scaling, terminations, the dual ladder,
// the band-pass termination stage). Private to the synthesis library.

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>

#include "circuit/circuit.h"
#include "design/mode_flags.h"
#include "numeric/complexl.h"
#include "numeric/poly2.h"
#include "design/specification.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "synth/band_compounds.h"
#include "synth/ladder_synthesis.h"
#include "synth/response_check.h"
#include "synth/zero_order.h"
#include "synth/zero_sections.h"

namespace ladder_run {

inline constexpr const char* unable_title = "Error";
inline constexpr const char* unable_line1 = "Unable to Compute Desired Filter";
inline constexpr const char* unable_line2 = "Save Filter and Email it to Pellarin Support";
// The zero-position search of two-sided band passes from an ideal source tries the assignments
// of distinct positions to at most 3 zeros, in at most 4096 passes (a pass of an order-10 ladder
// takes some 0.2 ms, the whole budget about a second; 16^3 assignments cover every ladder of up
// to 17 positions).
inline constexpr int max_searched_zeros = 3;
// The one-sided search takes up to five zeros by their spaced positions (C(n - m, m) sets of
// positions in m! orders: 2520 passes for five zeros in twelve positions).
inline constexpr int max_spaced_zeros = 5;
inline constexpr int max_position_passes = 4096;
// The orders of an even "Hi/Lo 2" band pass's zeros within their band sides are tried in at most
// 1200 passes: every order of up to five zeros a side (5! x 5! would be more; 5! x 4! = 2880 is
// cut, 4! x 4! = 576 and the 3! x 3! of order 8 are whole).
inline constexpr int max_side_order_passes = 1200;
// The multi-precision searches over the orders of the zeros on the exact Z(s) try at most 20000
// zeros (a try is one removal, some 0.1 ms at order 14 of a band; every order of six zeros in
// three two-resonator sections is 90 leaves).
inline constexpr int precise_removal_budget = 20000;

inline bool checked(const TCheckBox* box)
{
    return is_checked_and_visible(box);
}

// A ladder whose elements were built for the source mirrored about the load (rl^2 / rg) rebuilt
// for its own terminations: turned end for end and impedance-scaled by rg / rl, which keeps the
// transfer function. The ladder proper holds positions 1 to m.
void rebuild_for_own_terminations(circuit& T, int m);

bool is_zero_poly(const polyl& p);

// Z = even / odd or odd / even: the input impedance of a lossless ladder before an open end,
// that is of a singly terminated design.
bool is_reactance_function(const poly2l& z);

// The work state of one run and its stages. Each stage returns false when it ended the run
// (through a failure exit or the silent exit).
class synthesis_run {
public:
    synthesis_run(poly2l& zin, circuit& cir, circuit& cir_dual, const std::array<circuit*, 18>& forms)
        : zin_(zin), cir_(cir), dual_(cir_dual), forms_(forms)
    {
    }

    // True when the run reached its close.
    bool run();

private:
    poly2l& zin_;
    circuit& cir_;
    circuit& dual_;
    std::array<circuit*, 18> forms_;  // cr0_a .. cr0_d, cr1_a .. cr1_d, the four copies, cr2_*

    synthesis_snapshot saved_;
    circuit cir_entry_;
    std::unique_ptr<circuit> best_ = std::make_unique<circuit>();
    std::unique_ptr<circuit> kept_pass_ = std::make_unique<circuit>();
    circuit cir_start_;
    poly2l zwork_;
    poly2l zrem_;
    rootl gprzero_copy_;
    double value_floor_ = 0.2;
    double value_ceiling_ = 1.0 / 0.2;
    int retry_count_ = 0;
    double best_spread_ = 0;
    bool swapped_ = false;
    // source_moved_to_load as the run found it, back however the run ends.
    byte_guard<std::uint8_t> moved_source_{source_moved_to_load};
    bool act_z_copy_ = false;
    bool source_recomputed_ = false;
    bool complex_terminations_ = false;
    long double saved_rg_ = 0;
    long double saved_rl_ = 0;
    std::time_t now_ = 0;
    int complex_zero_count_ = 0;
    int seq_before_[iseq_count] = {};
    int seq_arranged_[iseq_count] = {};

    // Extraction state.
    int zeros_left_ = 0;
    int ncomplexzeros_ = 0;
    int hp_positions_ = 0;
    int lp_positions_ = 0;
    int hp_budget_ = 0;
    int swap_pos_ = 0;
    bool after_closing_ = false;  // the position before was the closing element of a section
    bool out_of_range_ = false;
    long double carry_const_ = 0;
    zero_search search_;

    // State of the stages after the extraction.
    int group_count_ = 0;
    int proto_zero_count_ = 0;
    bool even_chebyshev_ = false;
    long double load_squared_ = 0;       // S: the load resistance of cir squared
    long double dual_load_squared_ = 0;  // S': the same of cir_dual
    int hi_order_ = 0;
    // The class transformation the element loop applied, for the closing check; not set where
    // the finished ladder is not the prototype under that transformation.
    bool check_response_ = false;
    ladder_reference reference_;

    // Notices and exits.
    void notify(const char* title, const char* line1, const char* line2);
    bool refuse(failure_level level, const char* title, const char* line1, const char* line2);
    bool silent_exit();
    bool unable_exit(failure_level level);
    bool refuse_design(failure_level level, const char* title = unable_title, const char* line1 = unable_line1,
                       const char* line2 = unable_line2);
    bool convert_compound(int i, int lower, band_image cls, bool split_allowed);

    bool set_up();
    void set_up_tail();
    bool widen_after_spread();
    bool rule_checks();
    bool prepare();
    bool read_terminations();
    bool zero_sequences();
    bool extract();
    void extraction_pass();
    struct element_loop_inputs {
        int start;
        int forced_kind;
        bool first_lc;
        bool plain_order;
        bool any_tank;
    };
    void element_loop(poly2l& zw, poly2l& zr, const element_loop_inputs& in);
    bool zero_tank(poly2l& zw, int i);
    bool select_high_low_zero(int i);
    bool high_low_tank_fits(int i) const;
    bool high_pass_due(int i, bool first_lc) const;
    bool not_implementable();
    bool hilo2_reflection_form() const;
    // "Hi/Lo 2" of an odd order with transmission zeros (the reflection form).
    bool odd_hilo2_with_zeros() const;
    bool trial_pass_usable();
    bool search_orders_within_band_sides();
    bool search_positions_within_halves(const rootl& base);
    bool split_retry_applies() const;
    bool quiet_trial_ = false;  // a trial extraction: its refusal shows no notice
    void choose_reflection_zeros();
    bool realises_input_impedance() const;
    bool realises_design_transfer() const;
    int zero_pair_section(poly2l& zw, int& i, int& forced_kind, bool plain_order);
    int double_tank_section(int& i, int& forced_kind, const section_values& v);
    void place_double_tank(int t, bool series_branch, const section_values& v);
    bool closing_due(int i) const;
    int close_section(poly2l& zw, int& i, int& forced_kind);
    int quadruplet_section(poly2l& zw, int& i, int& forced_kind);
    bool section_unbuilt_ = false;
    bool tank_misplaced_ = false;
    std::uint8_t origin_tank_kind_ = circuit::unset;
    int origin_zeros_ = 0;  // transmission zeros of the design at s = 0
    bool mirrored_ = false;  // the pass extracts the mirror image Z(1/s)
    void mirror_zeros();
    void mirror_ladder();
    bool refine_values();
    bool refine_band_values();
    // Why refine_band_values found no values in the pass's arrangement (nullptr: not tried, or
    // found), for the notice of a narrow band's refusal.
    const char* band_refine_failure_ = nullptr;
    bool precise_order_search();
    bool refine_due_ = false;  // the last pass was a plain low-pass one (refine_values)
    bool order_search_due_ = false;  // a plain low-pass design (precise_order_search)
    bool refined_ = false;           // the ladder in cir_ has its multi-precision values
    bool best_refined_ = false;      // and the one in best_
    bool pass_blind_ = false;        // the pass's values were more than a tenth off them
    bool best_blind_ = false;        // and those of the one in best_
    int hp_placed_ = 0;     // high-pass elements placed so far in the pass
    bool two_port_function_ = false;
    bool high_pass_element(poly2l& zw, poly2l& zr, int& i, int& forced_kind);
    bool pass_failed_ = false;
    // A trial pass of the zero-position search: a failing high-pass step only ends the pass
    // (no notice, no failure exit).
    bool trial_pass_ = false;
    bool zero_position_search_applies() const;
    bool one_sided_position_search_applies() const;
    bool pass_usable() const;
    bool search_zero_positions(const rootl& base);
    bool search_spaced_zero_positions(const rootl& base);
    void after_pass();
    void end_of_search();
    void resonator_variants();
    bool ladder_built_for_mirrored_source() const;
    bool built_for_ideal_source() const;
    bool all_pass_sections();
    bool second_order_section(complexl z, long double t, int p);
    void first_order_section(long double x, int p, bool high_pass = false);
    bool frequency_transformation();
    bool place_sections(int ladder_len);
    void impedance_scaling();
    void terminations_and_dual();
    void unequal_terminations();
    void band_pass_terminations();
    void set_source_resistance();
    template <class Mirror>
    void odd_hilo2_source(const Mirror& mirrored);
    void even_chebyshev_source_step();
    void restore_saved_values();
    void set_check_reference(long double f0, long double w0, long double B, bool split_band);
    bool closing_check();
    void close();
};

}  // namespace ladder_run
