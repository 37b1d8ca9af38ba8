#pragma once
// The value types of an active (op-amp) or switched-capacitor filter: one op-amp model
// `OpAmp`, one stage `astage` and the whole circuit `Actcir`. The option block of the active
// result window, `act_init`, lives with the other window option blocks (design/option_blocks.h).
//
// Every record is a plain value: assignment copies every member (tables included), `==`
// compares every member, and `clear()` puts the members back to their start values, except the
// few that a reset keeps (named at each `clear`). The constructors call `clear()`.
//
// Units: resistances in ohms, capacitances in farads, angular frequencies in rad/s; op-amp
// bandwidths in hertz. Field names are the design-file keys; fields without a key have
// descriptive names. Where other parts of the program know a field by another name, the
// comment gives it.
//
// An `Actcir` is about 0.95 MB: keep it in static or heap storage, never on the stack.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/copy.h"
#include "circuit/orvex_discretes.h"
#include "numeric/complexl.h"
#include "numeric/param.h"
#include "numeric/plot.h"

struct matrixscl;

// Stage kinds (`astage::type`).
enum active_stage_kind : std::int32_t {
    stage_empty = 0,
    stage_thomas1 = 1,
    stage_thomas2 = 2,
    stage_first_order = 3,
    stage_first_order_inverting = 4,
    stage_allpass = 5,
    stage_final_gain = 6,
    stage_gic = 7,
    stage_sallen_key = 8,
    stage_mfb = 9,
    stage_akerberg_mossberg = 10,
    stage_leapfrog = 11,
    stage_switched_cap = 12,
    stage_switched_cap2 = 13,  // accepted wherever 12 is
};

// Model of one op-amp of a stage, as the nodal analysis fills it from the stage's model fields
// before it evaluates the stage. The analysis' names: opgain, opbw, rout, rin, cin for the five
// values, lrout, lrin, lcin, lbw for the four flags.
struct OpAmp {
    long double Aop;       // open-loop gain (the analysis: 1e10 unless the stage gives one)
    long double Bwp;       // open-loop bandwidth, hertz (1.0 with lBwp cleared when not given)
    long double Rop;       // output resistance
    long double Rip;       // input resistance
    long double Cip;       // input capacitance
    std::uint8_t reserved_flag[2];
    std::uint8_t lRop;     // output resistance modelled (copy of the stage's lRop)
    std::uint8_t lRip;     // input resistance modelled
    std::uint8_t lCip;     // input capacitance modelled
    std::uint8_t lBwp;     // finite bandwidth modelled
    std::int32_t hit_x;    // canvas point where the painter last drew this op-amp
    std::int32_t hit_y;    //   (-1000000: not drawn); the records' xpos, ypos

    OpAmp() { clear(); }
    void clear();
    friend bool operator==(const OpAmp&, const OpAmp&) = default;
};

// One stage: 27 element positions 0..26, each with a resistor R, a capacitor C, a second
// resistor Rf and a second capacitor Cf, each with its own presence flag (a value counts only
// where its flag is set).
struct astage {
    static constexpr int elements = 27;
    static constexpr int opamps = 5;
    static constexpr int not_drawn = -1000000;
    // Change marks (`changed`), set by the active window before each paint when a value
    // differs from the window's reference copy.
    enum change_mark { changed_Wo, changed_Q, changed_Wn, changed_Qn, changed_Wolo, changed_Qlo, changed_Womid };

    long double R[elements];       // 1.0 each
    long double C[elements];       // 1.0 each
    long double Cf[elements];      // 1.0 each
    long double Rf[elements];      // 1.0 each
    long double Crnew[elements];   // distributed capacitance of resistor i (with lCrstage)
    long double Crnewf[elements];  // the same for Rf
    long double Qc[elements];      // Q of capacitor i (0: lossless)
    long double Rq[elements];      // resistance equivalent to Qc at the stage's frequency
    long double Rs[elements];      // series loss resistance of capacitor i
    long double Rp[elements];      // parallel loss resistance of capacitor i
    long double Qcf[elements];     // the same four for Cf
    long double Rqf[elements];
    long double Rsf[elements];
    long double Rpf[elements];
    long double Wo;                // pole frequency (1.0)
    long double Wn;                // zero frequency; -1.0: no zero pair
    long double Q;                 // pole Q (1.0)
    long double Qn;                // zero Q (shown when above 0)
    long double Wolo;              // second pole pair's frequency
    long double Qlo;               // second pole pair's Q
    long double Womid;             // further frequency, stored only
    long double Sgain;             // stage gain value (1.0)
    long double K6rat;             // design ratio (0: not used)
    long double K8rat;             // positive-feedback enhancement ratio (0: not used)
    long double gain;              // stage gain (1.0)
    long double rcon1;             // resistive constant: the unit resistor (1.0)
    std::uint8_t BTalt;            // alternate multiple-feedback notch form
    std::uint8_t ntwin;            // Sallen and Key notch form
    std::int32_t type;             // active_stage_kind
    std::uint8_t Rmark[elements];  // painter marks
    std::uint8_t Cmark[elements];
    std::uint8_t Rfmark[elements];
    std::uint8_t Cfmark[elements];
    std::uint8_t lAmp;             // own op-amp model values; kept by clear()
    long double Aop;               // op-amp model values of this stage
    long double Bwp;
    long double Sl;                // stored only
    long double Cl;                // stored only
    long double Rop;
    long double Rip;
    long double Cip;
    long double Lip;               // stored only
    std::uint8_t lAop, lBwp, lRop, lRip, lCip, lLip;  // the model value is given
    std::uint8_t lCrstage;         // resistors carry their distributed capacitance
    std::int32_t pos;              // stage form marks of the synthesis
    std::int32_t pos2;
    std::int32_t posorg;
    std::uint8_t lbpsec;           // Thomas stage over a band-pass-like section
    std::uint8_t Rpres[elements];  // presence flags
    std::uint8_t Cpres[elements];
    std::uint8_t Rfpres[elements];
    std::uint8_t Cfpres[elements];
    std::int32_t Rhit_x[elements]; // canvas point of resistor i as last drawn (the records' Rxpos)
    std::int32_t Chit_x[elements]; // the same for capacitor i (Cxpos); kept by clear()
    std::int32_t Rhit_y[elements]; // (Rypos)
    std::int32_t Chit_y[elements]; // (Cypos); kept by clear()
    std::uint8_t reserved_table1[elements];
    std::uint8_t reserved_table2[elements];
    std::uint8_t mR[elements];     // highlight marks of the values
    std::uint8_t mC[elements];
    std::int32_t iRpos[elements];  // 0 plain resistor; +-1 other connection / switching phase
    std::uint8_t Rhit_horiz[elements];  // 1 horizontal, 0 vertical, 4 not drawn (Rorient)
    std::uint8_t Chit_horiz[elements];  // (Corient)
    std::int32_t Rnum[elements];   // part numbers, -1 while unnumbered
    std::int32_t Cnum[elements];
    std::uint8_t reserved_table3[elements];
    std::uint8_t reserved_table4[elements];
    std::int32_t captype;          // switched-capacitor integrator form 1..6 (0: none)
    std::uint8_t stage_mark[2];    // painter marks of the stage
    long double Again;             // second gain value (1.0)
    std::uint8_t changed[7];       // change marks, indexed by change_mark
    std::uint8_t reserved_flag[3];
    std::uint8_t lunstab;          // the stage is unstable
    double ucap[6];                // capacitors fixed by the user when above 0 (-1.0: free)
    std::uint8_t lodd;             // odd-order mark
    long double stsiz;             // FDNR realisation values
    long double sttc;
    long double sttl;
    long double stpassiz;
    long double Rtol[elements];    // tolerances (0: none)
    long double Ctol[elements];
    std::int8_t stori;             // FDNR realisation orientation and type codes
    std::int8_t sttyp;
    std::int32_t ileap;            // leap-frog form code 0..3
    std::int32_t ljoin;            // junction case 0..8 of the ladder chain (ileapcon)
    std::int32_t ipas;             // span of a coupled run of a GIC ladder, in stages (0: none)
    OpAmp opamp[opamps];

    // Built with lAmp 0 and the capacitors not drawn, then clear().
    astage();
    // Every field to its start value and the op-amp models reset; lAmp, Chit_x and Chit_y are
    // kept.
    void clear();
    // Part numbers of the present parts: see part_numbering.cpp.
    void number_parts();
    friend bool operator==(const astage&, const astage&) = default;
};

// The active circuit: the stage table followed by the data of the whole circuit.
struct Actcir {
    static constexpr int stage_capacity = 104;         // stages 0..103
    static constexpr int max_stage = stage_capacity - 1;
    static constexpr int positions = circuit::positions;  // ladder tables, positions 0..51
    static constexpr int text_size = 150;
    static constexpr int timestamp_size = 40;

    astage stages[stage_capacity];  // 1..nbiq sections; nbiq + 1 the final gain stage (addsum)
    std::int32_t nbiq;              // number of section stages
    std::int32_t textsize;          // text unit of the last drawing
    std::int32_t reserved_int[6];
    std::int32_t nall;              // stages after the ladder chain
    std::int32_t hit_index[4];      // painter state (-1)
    std::int32_t sel_r_stage;       // resistor drawn with a doubled pen (hiRstage, hiRelem); -1
    std::int32_t sel_r_index;
    std::int32_t sel_c_stage;       // capacitor likewise (hiCstage, hiCelem); -1
    std::int32_t sel_c_index;
    std::uint8_t casc;              // cascade: no final gain stage
    std::uint8_t val;               // synthesis completed, circuit valid
    std::uint8_t leap;              // leap-frog ladder form
    std::uint8_t leapb;             // leap-frog form of a band-pass ladder
    std::uint8_t lswitch;           // switched capacitor drawn with its switches
    std::uint8_t lfdnr;             // GIC ladder in FDNR form; kept by clear()
    std::uint8_t lshowres;          // label lossy capacitors with Rq (the netlist's dispres)
    std::uint8_t lM;                // form flag of the synthesis
    std::int32_t part_size;         // element symbol size of the last drawing (symsize)
    std::uint8_t LAmp;              // op-amps modelled in the analysis
    std::uint8_t lmincap;           // option flag of the synthesis
    std::int32_t reserved_int2;
    std::int32_t selected_stage;    // stage whose op-amp is drawn with a doubled pen (hiOpstage)
    std::int32_t nVout;             // stage whose output is the response
    std::uint8_t lValt;             // alternative output of a GIC output stage
    char timestamp[timestamp_size]; // local time of the synthesis
    char Annote1[text_size];
    char Annote2[text_size];
    std::int32_t layoutw;           // layout value of the last drawing
    ::plot plot;                    // kept by clear()
    ::copy copy;                    // kept by clear()
    ::param param;                  // the design values it was synthesised for
    std::uint8_t reserved_flag;
    std::uint8_t addsum;            // final gain stage nbiq + 1 follows the sections
    std::int32_t Atype;             // implementation code
    std::int32_t icomp;             // option value of the synthesis
    std::int32_t ifdhilo;           // "Narrow Band Approx" item of the GIC ladder
    std::uint8_t work_flag[6];      // working state of the synthesis
    std::uint8_t lsecrun;
    std::uint8_t lorg;
    std::uint8_t ltcap;             // "T Caps" (1)
    std::uint8_t notopcap;          // GIC ladder without its top capacitors
    std::uint8_t sfilvis;           // display flag (1)
    std::uint8_t lRdist;            // resistors with distributed capacitance (the netlist's lrescap)
    std::uint8_t lCloss;            // capacitor losses modelled and shown (the netlist's lcaploss;
                                    //   the analysis' part-loss flag lloss)
    double Gx[positions];           // the passive ladder the ladder forms come from
    double Gxc[positions];
    double Gxl[positions];
    double rg;                      // its source and load resistances (1.0)
    double rl;
    std::int32_t Gn;                // its last position (0: none), at most positions - 1
    std::int32_t cirn;              // circuit variant the ladder was taken from
    std::uint8_t leapminop;         // "Min Op Amps"
    std::uint8_t leapalt;           // "Alternate Topology"
    std::uint8_t reserved_flag2;
    std::uint8_t lcrosstub;         // FDNR realisation form flag
    ::orvex_discretes discretes;    // host-export settings; kept by clear()

    // Built with lfdnr 0 and plot, copy and discretes constructed, then clear().
    Actcir();
    // Every field to its start value (texts empty, param to its defaults, every stage reset);
    // lfdnr, plot, copy and discretes are kept.
    void clear();
    // clear() but the stages: what the constructor needs, whose stages each constructor clears.
    void clear_trailer();

    // Part numbers of stage a (a >= 0), or of stages 0..nbiq and, with addsum, nbiq + 1 (a < 0).
    // A stage outside 0..103 is skipped.
    void number_stage_parts(int a);
    void number_parts() { number_stage_parts(-1); }

    // Voltage transfer from the circuit input to its output at the angular frequency x
    // (rad/s), see active/response.h: stage 0 the whole circuit, stage k >= 1 that stage alone
    // by its formula. When the result cannot be formed (a path not installed, a singular nodal
    // matrix, a stage outside the table) it is 0 and *valid, when given, is cleared.
    complexl compute_response(long double x, int stage, bool* valid = nullptr);
    complexl response_at(long double x, bool* valid = nullptr) { return compute_response(x, 0, valid); }
    // The stage synthesis' entry; mode 0, the only mode, gives response_at(x).
    complexl response_at_mode(long double x, int mode, bool* valid = nullptr);
    // Input impedance of the whole circuit at x: the first entry of the inverse of its nodal
    // matrix (node 1 the circuit input, built by the installed nodal builder with ideal or
    // modelled op-amps as the circuit says). 0 and *valid cleared when the matrix cannot be
    // formed or is singular, and for the circuits the nodal path does not model (the GIC-ladder
    // sweep, switched capacitors).
    complexl input_impedance_at(long double x, bool* valid = nullptr);
    // The circuit's transfer function H(s) (s in rad/s) from its element values
    // (active/transfer_function.cpp): every stage's function recovered exactly from its formula
    // at complex frequencies and the stages combined as the response formulas combine them.
    // `val` clear for the circuits the formulas do not cover (switched capacitors, op-amp
    // models, the Leap Frog and GIC-ladder circuits, cross-stub realisations) and for a stage of
    // an order above 4.
    poly2l transfer_function() const;
    // Why transfer_function() gives no function for this circuit (the text a refusal shows), or
    // nullptr when the circuit is one it covers.
    const char* transfer_function_refusal() const;
    // Why input_impedance_at() gives no impedance for this circuit, or nullptr.
    const char* input_impedance_refusal() const;
    // The transfer function H(s) of a circuit the stage formulas do not cover (op-amp models,
    // Leap Frog and GIC ladders, cross-stub realisations), recovered from its nodal response
    // (active/transfer_function.cpp): the lowest order, up to 20, whose rational interpolant
    // reproduces the response, checked against it over w0/100 .. 100 w0. `val` clear, with the
    // reason in *why, when no order does or the circuit is sampled.
    poly2l fitted_transfer_function(const char** why = nullptr) const;
    // The sampled transfer G(z) of a switched-capacitor circuit as sections in powers of z, run
    // one after the other (active/transfer_function.cpp): a cascade's stage functions from the
    // input stage to the output stage nVout, each recovered exactly from its charge-transfer
    // formula at complex z; the parallel form's weighted sum of them as one section. Empty, with
    // the reason in *why, for another circuit or a stage whose function is not of order 2 or less.
    std::vector<poly2l> z_transfer_sections(const char** why = nullptr) const;

    // Nodal analysis (active/nodal_assembly.cpp, active/nodal_coupled_block.cpp). Each answers
    // false when the result cannot be formed: an elimination met a zero pivot, a join would
    // pass the 12 nodes of a matrixscl, a stage lies outside the table, or the circuit needs a
    // model that is not built (Leap Frog chains, switched-capacitor stages).
    // The system matrix at x: node 1 the circuit input, node 2 its output. In a cascade whose
    // stage 1 is not a GIC stage, stage 1's element-0 flags are cleared (kept in the circuit).
    bool assemble_nodal_matrix(matrixscl& Y, long double x);
    // The reduced block of stage k (0 nodes for a kind without a model).
    bool stage_matrix_at(int k, matrixscl& M, long double x);
    // The two-port (node 1 near end, node 2 far end) of the coupled run from stage a to b.
    bool build_coupled_block_matrix(int a, int b, long double x, matrixscl& M);
    // Its y11 (returned), y21 and y22; 0 with `ok` cleared when the block cannot be formed.
    complexl coupled_block_admittance(int a, int b, long double x, complexl& y21, complexl& y22, bool& ok);
    // The GIC-ladder sweep (active/gic_ladder_response.cpp): the ladder of stages
    // 1..nbiq - nall as a continued fraction, the stages behind it by their formulas.
    complexl gic_ladder_response(long double x, bool& valid);

    friend bool operator==(const Actcir&, const Actcir&) = default;
};

static_assert(std::is_trivially_copyable_v<OpAmp>);
static_assert(std::is_trivially_copyable_v<astage>);
static_assert(std::is_trivially_copyable_v<Actcir>);
