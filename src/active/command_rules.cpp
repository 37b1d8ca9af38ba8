#include "active/command_rules.h"

namespace active_command_rules {

notice failure_notice(const failure_inputs& in)
{
    notice n;
    n.title = "ERROR!";
    n.line1 = "Unable to Synthesize Desired Filter";
    auto second = [&n](const char* line) {
        n.line2 = line;
        n.has_line2 = true;
    };
    const int r = in.result;
    const int c = in.code;
    if (r == 23 && in.twin_t) {
        n.line1 = "Unable to Synthesize Off-Axis Zeros With Twin-T Filter";
        second("Uncheck \"TwinT Notch\" and Try Again");
    } else if (r == 24) {
        n.line1 = "Unable to Synthesize Off-Axis Zeros With QIC Biquads and Ladders";
    } else if (r == 25) {
        n.line1 = "Unable to Synthesize Off-Axis Zeros With Leap Frogs";
    } else if (c >= 10 && !in.analog && in.switched_cap) {
        n.line1 = "Unable to Synthesize Desired Switched Capacitor Filter";
        second("Check Your Switch Rate and Try Again");
    } else if (r == 7 && c == 8) {
        n.line1 = "Unable to Synthesize Desired GIC Ladder Filter";
        second("Try Entering a Smaller Bandwidth or a Different Active Implementation");
    } else if (r == 11) {
        n.line1 = "Unable to Synthesize Desired GIC Ladder Filter";
        second("Try Autosequencing zeros or insure that all positions are even or all positions are odd.");
    } else if ((c == 2 || c == 3) && in.odd_order && in.absorb_first) {
        second("Uncheck \"Absorb 1st Orders\" and Try Again");
    } else if (in.absorb_second) {
        second("Uncheck \"Absorb 2nd Orders\" and Try Again");
    } else if (r == 3 && in.design_type == 7 && c == 5) {
        n.line1 = "Unable to Synthesize Desired GIC Biquad Filter";
        second("GIC Biquad Filters May Not Realize Nonideal Notches");
    } else if (r == 5) {
        second("Try Lowering the Gain or Use a Different Active Implementation");
    } else if (r == 6 && in.absorb_first) {
        second("Deselect \"Absorb 1st Orders\" and Try Again");
    } else if (r == 6 && in.absorb_second) {
        second("Deselect \"Absorb 2nd Orders\" and Try Again");
    } else if (r == 26) {
        // The design has more sections than the stage table holds.
        second("Too Many Sections: Reduce the Filter Order");
    }
    return n;
}

}  // namespace active_command_rules
