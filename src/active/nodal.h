#pragma once
// The nodal analysis of an active circuit at one angular frequency: the element two-ports of a
// stage, the op-amp model and its stamp, the reduced nodal block of every stage kind, and the
// assembly of those blocks into one system matrix (node 1 the circuit input, node 2 its
// output). `install_active_analysis` puts the assembly and the GIC-ladder sweep behind the
// paths of `Actcir::compute_response` (response.h).
//
// Blocks. A stage model clears its target `matrixscl` and leaves the stage reduced to its
// ports: node 1 the stage input, the last node the stage output (a third node only where the
// model says so). Node 0 is ground and is never written. An element between nodes p and q
// adds its self admittance to both diagonals and its transfer admittance to both couplings;
// an element to ground (q = 0) adds only to p's diagonal. Every node left without any
// admittance gets the tie conductance 1e-12 / `rcon1` (1e-12 when `rcon1` is 0) before the
// reductions, so that absent parts never leave a zero pivot.
//
// Op-amps. Each stage holds five working records (`astage::opamp`); a model fills the ones it
// uses with `setup_opamp` (the circuit's `LAmp` decides whether the stage's model values are
// taken) and stamps each as a Norton source Gm (v+ - v-) into its output node with the output
// conductance to ground and the input admittance between the inputs. The default record (gain
// 1e10, output conductance 1e20, no input load) is an almost ideal op-amp.
//
// Capacitors are lossless (j x C) on every path; their loss values never enter.
//
// Single thread: the assembly's work matrices are function-static.

#include "active/response.h"
#include "active/records.h"
#include "numeric/complexl.h"
#include "numeric/linear.h"

// ----------------------------------------------------------------------------------------
// Element two-ports

// The short-circuit admittances of every position of a stage: y11 at the first terminal, y22
// at the second, y12 the transfer (= y21). A lumped branch of admittance Y gives Y, Y, -Y; a
// position without parts gives zeros.
struct element_ports {
    complexl y11[astage::elements];
    complexl y22[astage::elements];
    complexl y12[astage::elements];
};

// Position i at x: a resistor 1/R (a 0-ohm resistor the short conductance 1e10 / `rcon1`, or
// 1e10 when `rcon1` is 0), or, with `lCrstage`, `Crnew[i]` != 0 and x != 0, a uniform RC line
// of total resistance R and total capacitance Crnew[i]; a capacitor j x C in parallel
// (positions 1..26) or in series (position 0; with a line, at its first terminal).
void element_two_port(const astage& s, int i, long double x, complexl& y11, complexl& y22, complexl& y12);
// All 27 positions.
void element_two_ports(const astage& s, long double x, element_ports& p);

// ----------------------------------------------------------------------------------------
// Op-amp model

// Working record k of the stage: gain 1e10, bandwidth 1 Hz unused, no output or input
// resistance, no input capacitance; with `model` set, each stage value whose flag is set and
// which is not 0 replaces its default (`Bwp` also sets the record's `lBwp`). The record's
// `lRop`, `lRip`, `lCip` copy the stage's flags in any case.
void setup_opamp(astage& s, int k, bool model);
// Stamps op-amp `o` with non-inverting input p, inverting input n and output out (0 = ground)
// into Y at x: gain A real, or A / (B + j x / 2 pi) with the record's `lBwp`; Go = 1 / Rout
// (1e20 when Rout is 0); Gm = A Go; Yi = 1 / Rin (0 when Rin is 0) + j x Cin. Clears Y's
// symmetric flag.
void stamp_opamp(matrixscl& Y, const OpAmp& o, long double x, int p, int n, int out);
// Every node 1..n whose diagonal is exactly 0 gets 1e-12 / g (1e-12 when g is 0).
void fill_empty_diagonal(matrixscl& Y, long double g);
// The conductance that ties a floating node of a stage with resistive constant g.
long double tie_conductance(long double g);

// Element of self admittance e and transfer admittance f between nodes p and q (q = 0:
// ground, only p's diagonal).
inline void stamp_element(matrixscl& Y, int p, int q, complexl e, complexl f)
{
    Y(p, p) += e;
    if (q == 0) return;
    Y(q, q) += e;
    Y(p, q) += f;
    Y(q, p) += f;
}
// Position i of the two-port table between p and q, with its y22 as the self admittance.
inline void stamp_position(matrixscl& Y, const element_ports& t, int i, int p, int q)
{
    stamp_element(Y, p, q, t.y22[i], t.y12[i]);
}
// The most nodes a stage model builds before its reduction.
constexpr int block_nodes = 8;
// M as cleared for a stage model: no nodes, flags clear, rows 0 .. block_nodes zero.
void reset_block(matrixscl& M);
// The start of every stage model: M cleared, the two-ports of all positions at x, op-amp
// records 0 .. amps - 1 set up.
void start_block(astage& s, matrixscl& M, long double x, element_ports& t, int amps, bool model);
// Clears M to 0 nodes and answers false: a block whose reduction failed.
bool fail_block(matrixscl& M);
// reduce_to_ports(port), or fail_block when an elimination fails.
bool reduce_block(matrixscl& M, int port);
// Every node moves up by one; the new node 1 has a zero row and column (for an input section
// in front of a stage).
void shift_nodes_up(matrixscl& Y);

// ----------------------------------------------------------------------------------------
// Stage models (x in rad/s; `model` is the circuit's `LAmp`). Each returns false, with M
// cleared to 0 nodes, when an elimination meets an exactly zero pivot, so that no block with
// shifted ports is ever joined.

// Kinds 1 and 2: two nodes, input and the tap (A1o or A2o by `pos`, `pos2`).
bool thomas_stage_model(astage& s, matrixscl& M, long double x, bool model);
// Kind 10: two nodes, input and the tap (A1o, A2o or A3o by `pos`); with `bpleap` and one of
// elements 11, 12, 14 (or `C[14]`) present, three nodes: input, the second port, the tap.
bool akerberg_mossberg_stage_model(astage& s, matrixscl& M, long double x, bool bpleap, bool model);
// Kind 3 and kind 4: two nodes; with the series output element 0 on the output stage, three
// (input, the amplifier output, the far end of element 0). Kind 4 with element 11: three
// nodes (input, the amplifier output, the far end of element 11).
bool first_order_stage_model(astage& s, matrixscl& M, long double x, bool output, bool model);
bool inverting_first_order_stage_model(astage& s, matrixscl& M, long double x, bool output, bool model);
// Kind 5 and kind 6: two nodes.
bool allpass_stage_model(astage& s, matrixscl& M, long double x, bool model);
bool gain_stage_model(const astage& s, matrixscl& M, long double x);
// Kinds 8 and 9: two nodes, or three with position 0 on the output stage.
bool sallen_key_nodal_matrix(astage& s, matrixscl& M, long double x, bool output_stage, bool model);
bool mfb_nodal_matrix(astage& s, matrixscl& M, long double x, bool output_stage, bool model);
// Kind 7. Normal form: input and the output of op-amp 1 (op-amp 0 with `alt_output`). FDNR
// form (`fdnr`): input and the junction behind position 0 that carries the GIC one-port to
// ground, or one node (the GIC input) when position 0 has no admittance.
bool gic_nodal_matrix(astage& s, matrixscl& M, long double x, bool fdnr, bool alt_output, bool model);

// A Leap Frog chain stage (kinds 2, 4, 10 with `leap` or `leapb`): its block reduced to the
// ports of its variant (1..8, stored in the stage's `ljoin`; port counts 3, 4, 3, 5, 4, 6, 5
// for variants 1..7, variant 8 the Akerberg-Mossberg band-pass form). With both flags clear, or
// a kind or role without a variant, Y is left empty and `ljoin` unchanged. False, with Y
// cleared, when an elimination meets a zero pivot.
bool leapfrog_stage_model(Actcir& a, int index, matrixscl& Y, long double x, bool leap, bool leapb, bool model);

// The output element 0 of a stage block reduced to (input, output): appended as node 3;
// unless `output`, node 2 is eliminated so that its far end is the stage output.
bool append_output_element(const astage& s, const element_ports& p, matrixscl& M, bool output);

// ----------------------------------------------------------------------------------------
// GIC ladders and coupled runs

// The admittance to ground of the GIC-simulated element of stage k: with ideal op-amps
// Y2 + Y3 Y5 Y7 / (Y4 Y6) of positions 2..7; with `LAmp` the GIC nodal model in its FDNR form
// (position 0 left out for the call).
complexl gic_element_admittance(Actcir& a, int k, long double x);
// The GIC one-port of stage s in M (its Y[1][1]): the FDNR form with position 0 left out.
bool gic_one_port(astage& s, matrixscl& M, long double x, bool model);
// The span of stage k in a coupled run (0: none).
int coupled_span(const astage& s);
// The first and last node (b1, b2) of the coupled run of a circuit, 0 and 0 without one.
void coupled_run_limits(const Actcir& a, int& first, int& last);

// ----------------------------------------------------------------------------------------
// Whole circuit

// Joins the block W of a Leap Frog chain stage k (its `ljoin` 1..8) to the cascade Y by the
// variants of stage k - 1 and k. False when an elimination or join fails, or for a pair of
// variants the joins do not list (the stage would be left out).
bool join_leapfrog_stage(Actcir& a, matrixscl& Y, matrixscl& W, int k, long double x);

// The providers of compute_response's nodal and GIC-ladder paths, installed from the start:
// the assembly (its matrix left invalid when it cannot be formed) and the ladder sweep.
void active_nodal_matrix_builder(Actcir& a, matrixscl& m, long double x);
complexl active_gic_ladder_sweep(Actcir& a, long double x, bool& valid);
// Installs both again (after a test or a caller replaced them).
void install_active_analysis();
