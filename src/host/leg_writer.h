#pragma once
// The distributed leg writer: one leg of a distributed filter (a `transline`) drawn into a host
// schematic from left to right, every width, length, gap, lumped value and angle written as a
// tunable schematic equation ("W3=1.2", "S2=15.3", "G1=0.2", "C1=2.2", "L1=4.7", "A4=60") that
// the elements' parameters refer to, so that the user tunes and optimises the filter in the host
// and every element follows.
//
// In order: the substrate element; the input end of a single filter (source port or ports, the
// input feed line and the input step); the ground of a leg drawn between two rails; the layout
// flags, the count of equation rows and the first equations; the input section (segment 0) with
// its equations, elements and leads; the stub positions 1 to Ns with their stub variables
// (W<k>, S<k>, A<k>, SOffset), their stubs, stepped second stub sections and stub ends, and the
// line section after each position with its step or leads, equations (W, G, S, C, L) and
// spacing; the output end (balun end or the load port(s) with the output step and feed line);
// the filter's description note above the leg.
//
// Three-column (all-pass) positions are closed by two crossing wire paths between their first
// and last columns.
//
// On a physical medium each shunt stub meets the line through a junction element: a tee, a
// cross where two stubs meet with no line between them, a double radial stub for a radial pair
// or a single radial stub element; a stripline stub much wider than its lines has its arms
// capped.
//
// In the advanced topology the stubs are aligned multiconductor lines on buses, their lengths
// expressions of `Wmx` and `Slen`, which the leg defines by equations of its own.
//
// The leg changes only by the element numbers stored into its segment records. Host refusals
// are not reported: a missing element, parameter or equation leaves its piece out and the walk
// goes on with the same places.
#include <string>

#include "circuit/lines/records.h"
#include "host/object_model.h"

namespace calvera::host {

// The host models and element kinds of one export medium (0 no physical medium, 1 stripline,
// 2 microstrip, 3 to 6 the suspended and covered media).
struct medium_models {
    int medium = 0;
    const char* line = "";         // feed line model
    const char* line_em = "";      // the same with "Use EM Based Components"
    const char* step = "";         // end step beside a single line
    const char* step_em = "";      // the same with "Use EM Based Components"
    const char* step_coupled = ""; // end step beside a coupled pair
    const char* substrate = "";    // the feed line's and step's substrate parameter name
    int step_kind = 70, tee_kind = 70, cross_kind = 70;  // junction kinds; 70 places nothing
    int substrate_kind = 0;        // 0: no substrate element
};

// The row of a medium; medium 0's row for a medium outside 0 to 6.
const medium_models& models_of_medium(int medium);
// The feed line and end step models of a medium; `em` is "Use EM Based Components", `coupled`
// whether the segment beside the step is a coupled pair.
std::string feed_line_model(int medium, bool em);
std::string end_step_model(int medium, bool em, bool coupled);

// The gap limits of the line page ("Max Gap", "Min Gap") in metres, 0 for none: they bound the
// gap equations of coupled sections. A limit on the far side of the gap itself is written as it
// is, so the host's constraint says what the page asked for.
struct leg_gap_limits {
    double upper = 0, lower = 0;
    bool operator==(const leg_gap_limits&) const = default;
};

// Writes `leg` with its main line starting at (x, y). `input_end`: the source port(s), input
// feed line and input step are drawn (a single filter); `medium` the export medium (leg 1's
// medium kind); `multiconductor` and `paired` the two forms of the advanced topology; `gaps` the
// gap limits in effect. False, with nothing written, when the schematic gives no element or no
// wire collection.
bool write_orvex_stub_geometry(schematic& s, transline& leg, int x, int y, bool input_end, int medium,
                               bool multiconductor, bool paired, const leg_gap_limits& gaps = {});

}  // namespace calvera::host
