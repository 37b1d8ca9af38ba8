// The description memos of the topology previews, line by line as the panel shows them.
// Typos, double spaces and trailing blanks are the program's own words; "\xC2\xA0" is the
// no-break space a few memos carry after their first full stop.
#include <map>

#include "vanter/topology_hover.h"

namespace calvera::vanter {

namespace {

// Hands out the single table behind both lookups below: memo_lines indexes it by name and
// memo_names walks it from top to bottom. A vector of pairs keeps the entries in the order they
// are written, which a map would replace with sorted order. Callers get a const reference, so
// nobody can add, move or drop an entry after construction; the addresses memo_lines keeps depend
// on that. Names match by exact spelling and case, and their endings differ ("TrapMemo" but
// "MFB_Mem"), so a new entry must use precisely the string its caller passes.
const std::vector<std::pair<std::string, std::vector<std::string>>>& memo_table() {
    // Built on the first call and kept until the program ends; the language makes that first
    // initialisation happen once even with several threads. One string is one memo line however
    // long it is, and an empty string is a blank line that counts as an element: "ClassEllipMemo"
    // has three elements, text, blank, text, and "LowButRadial_Mem" has four because it also ends
    // with a blank. Where a no-break space is followed by text, the literal is closed and
    // reopened, since a hex escape takes every hex digit after it: in "ParaMemo" the F of
    // "Frequently" would otherwise join \xA0 and make a value too large for a char.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> t = {
    {"LowButMinInd_Mem", {"Odd Order: Selected the ladder sequence that produces the fewest inductors ", "", "Even Order: Does nothing. \xC2\xA0""No minimum inductor sequence exists."}},
    {"LowButMinCap_Mem", {"Odd Order: Selected the ladder sequence that produces the fewest capacitors", "", "Even Order: Does nothing. \xC2\xA0""No minimum capacitor sequence exists. "}},
    {"TrapMemo", {"Realizes transition zeros with BridgeT sections. \xC2\xA0""Useful for element value flexibility."}},
    {"ClassMemo", {"Direct low pass to band pass or band stop element translation."}},
    {"ClassEllipMemo", {"Direct low pass to band pass or band stop element translation.", "", "Series LC Stop Band Notch Resonators"}},
    {"ClassEllip2Memo", {"Direct low pass to band pass or band stop element translation.", "", "Shunt LC Stop Band Notch Resonators"}},
    {"EquIndMemo", {"Odd Order: All inductors are the same value. ", "", "Even Order: All inductors in the lower half and upper half of the filter are the same value. "}},
    {"EllipEquIndMemo", {"** Minimizes Inductor Count **", "", "Odd Order: All inductors are the same value. ", "", "Even Order: All inductors in the lower half and upper half of the filter are the same value. ", "", "* Caution: Negative element values will result if the stop band is not wide enough.  Stop band should be several times wider than the pass band to achieve all positive element values."}},
    {"CrossMemo", {"Narrow band approximation.", "", "Implements a coupling matrix with cross coupled inductors. Useful in minimizing element value spreads."}},
    {"ParaMemo", {"Provides resonator separation between all series and shunt sections. \xC2\xA0""Frequently useful in minimizing element value spreads. "}},
    {"NodeCapMemo", {"Provides a synthesized solution that includes a shunt capacitor on each floating node to insure a capacitor ground exits.  The node parasitic capacitance may be absorbed by the synthesized shunt capacitance to completely eliminate the effects of node parasitic capacitance. "}},
    {"TubularMemo", {"Narrow Band Approximation.", "", "Inductors separate PI capacitance sections.  Useful for minimizing element value spread. ", "", "Outer shunt inductors available in the schematic Tubular Selection Menu are useful in making the frequency response more symmetric"}},
    {"CopledMemo", {"Narrow Band Approximation.", "", "Capacitors couple LC resonators together.  Inductor and mutual inductance coupling is available in the schematic Coupled Resonator Selection Menu"}},
    {"HiLoMemo", {"Places the low pass elements on one side of the filter, and the high pass elements on the other.  Useful for wide band filters so that element value spreads are minimized on each side of the filter."}},
    {"HiLo1Memo", {"Places the low pass elements on one side of the filter, and the high pass elements on the other.  Useful for wide band filters so that element value spreads are minimized on each side of the filter.", "", "Synthesis is slightly more accurate than High/Low 2, but more inductors are required."}},
    {"HiLo2Memo", {"** Minimizes Inductor Count **", "", "Places the low pass elements on one side of the filter, and the high pass elements on the other.  Useful for wide band filters so that element value spreads are minimized on each side of the filter.", "", "Requires fewer inductors than High/Low 1, but synthesis may be slightly less accurate.  Even order filters require N inductors.  Odd order require N-1 inductors, where N is the order."}},
    {"ZigZagMemo", {"** Minimizes Inductor Count **", "", "Uses alternating tri-elements resonators. \xC2\xA0""Useful for minimizing element value spreads and inductor counts.", "", "Even order filters require N inductors.  Odd order require N-1 inductors, where N is the order."}},
    {"SingleLoadMemo", {"Synthesize with a termination at the load only.  Source input is shorted.", "", "Useful for designs with sources of negligible resistance."}},
    {"SingleSourceMemo", {"Synthesize with a termination at the source only.  Load output is open.", "", "Useful for designs with no loads or with reactive loads that may be absorbed by the last synthesized element."}},
    {"LowButMinStub_Mem", {"Odd Order: Selects the ladder sequence that produces the fewest stubs", "", "Even Order: Does nothing. \xC2\xA0""No minimum stub sequence exists."}},
    {"LowButRadial_Mem", {"Synthesizes using alternating radial stubs instead of rectangular stubs.", "", "Useful when rectangular stubs would be too wide in that it minimizes the width of the T-Joint and reducing the physical size when long fat sections would otherwise be required", ""}},
    {"LowButMinSeg_Mem", {"Odd Order: Selects the ladder sequence that produces the fewest series segments", "", "Even Order: Does nothing. \xC2\xA0""No minimum series segment sequence exists."}},
    {"HighButSpaced_Mem", {"Synthesizes using via-shorted stubs of uniform angular length spaced quarter-length apart on a line of termination impedance.", "", "Usefule fo rmaintaining realizable geometry, high pass frequency response accuracy, and eliminating the need for capacitors"}},
    {"HairpinOpen_Mem", {"Synthesizes using hairpin resonators with tapped inputs and outputs", "", "Useful for reducing physical size without the need for vias"}},
    {"InterdigitalTap_Mem", {"Synthesizes using quarter length resonators with alternating open and via shorted ends and tapped input and output.  ", "", "Useful for narrow and medium band filter requirements, and minimizing physical size, but requires vias"}},
    {"InterdigitalWide_Mem", {"Synthesizes using quarter length resonators with alternating open and via shorted ends and no taps or feed lines.", "", "Useful for wide and medium band filter requirements, and minimizing physical size, but requires vias"}},
    {"LowButButterfly_Mem", {"Synthesizes using opposing radial stubs instead of rectangular stubs.", "", "Useful when single radial stubs would be too wide"}},
    {"LowButSpaced_Mem", {"Synthesizes using open stubs of uniform angular length spaced quarter-length apart on a line of termination impedance.", "", "Useful for maintaining realizable geometry and low pass frequency response accuracy"}},
    {"LowButSplit_Mem", {"Synthesizes using opposing rectangular stubs", "", "Useful when single rectangular stubs would be too wide"}},
    {"LowButStepped_Mem", {"Synthesizes using alternating wide and thin line sections", "", "Useful for minimizing the physical size of the filter"}},
    {"LowEllipSingle_Mem", {"Synthesize using open uniform width resonators to realize transmission zeros"}},
    {"ShuntStub_Mem", {"Synthesizes with shunt stub resonators", "", "Sometimes useful for medium and wide bands"}},
    {"ShuntStubEqu_Mem", {"Synthesizes with opposing shunt stub resonators", "", "Slight errors are introduced in the equal stub with approximation", "", "Useful for minimizing stub width and manufacturing with equal width stubs", "", "Sometimes useful for medium and wide bands"}},
    {"ComblineTap_Mem", {"Synthesizes with resonators terminated by via shorts at one end and capacitors at the other with tapped input and output", "", "Useful for capacitor tuning, minimizing physical size, and pushing out spurious frequency responses", ""}},
    {"ParaEdgeNotap_Mem", {"Synthesizes with parallel edge coupled resonators with no taps", "", "Lack of taps may result in undesirable small gap widths in the first and last resonator"}},
    {"ParaEdgeTap_Mem", {"Synthesizes with parallel edge coupled resonators with tapped input and output", "", "Useful for removing undesirable small gap widths in the first and last resonator"}},
    {"StopNotchVia_Mem", {"Synthesizes with parallel coupled resonators with one via short", "", "Useful for minimizing physical filter size"}},
    {"StopNotchOpen_Mem", {"Synthesizes with parallel coupled resonators with a shorted termination simulated by a quarter length stub", "", "Useful for eliminating the need for vias, but not as accurate as the via-short solution"}},
    {"StopStepped_Mem", {"Synthesize using opposing stepped width resonators to realize stop band zeros", "", "Sometimes useful for wide stop bands", "", "Notch resonators are recommended for narrow and medium stop bands"}},
    {"StopStubs_Mem", {"Synthesize using opposing open uniform width resonators to realize transmission zeros", "", "Sometimes useful for wide stop bands", "", "Notch resonators are recommended for narrow and medium stop bands"}},
    {"LowEllipStepped_Mem", {"Synthesize using alternating stepped resonators to realize transmission zeros"}},
    {"LowEllipSteppedSplit_Mem", {"Synthesize using opposing stepped resonators to realize transmission zeros", "", "Useful for minimizing the size of the wide section of the resonators"}},
    {"LowEllipRad_Mem", {"Synthesize using alternating radial resonators to realize transmission zeros", "", "Useful for minimizing the discontinuity between the resonator sections and reducing the physical size when long thick sections would otherwise be required"}},
    {"LowEllipRadSplit_Mem", {"Synthesize using opposing radial resonators to realize transmission zeros", "", "Useful when single radial stubs would be too wide"}},
    {"LowEllipSpaced_Mem", {"Synthesizes using open stubs of uniform angular lengths and open stub resonators spaced quarter-length apart on a line of termination impedance.", "", "Useful for maintaining realizable geometry and low pass frequency response accuracy"}},
    {"BpassEllipStepped_Mem", {"Synthesize using opposing radial resonators to realize transmission zeros", "", "Sometimes useful when radial ends get too wide"}},
    {"BpassEllipSingle_Mem", {"Synthesize using opposing open uniform width resonators to realize transmission zeros"}},
    {"StopEllipStepped_Mem", {"Synthesize using opposing stepped width resonators to realize stop band zeros", "", "Sometimes useful for wide stop bands", "", "Chebyshev and Butterworth notch resonators are recommended for narrow and medium stop bands"}},
    {"StopEllipStubs_Mem", {"Synthesize using opposing open uniform width resonators to realize stop band zeros", "", "Sometimes useful for wide stop bands", "", "Chebyshev and Butterworth notch resonators are recommended for narrow and medium stop bands"}},
    {"HighButMinStub_Mem", {"Odd Order: Selectes the ladder sequence that produces the fewest stubs", "", "Even Order: Does nothing.  No minimum stub sequence exists"}},
    {"HighButMinSeg_Mem", {"Odd Order: Selects the ladder sequence that produces the fewest series capacitors", "", "Even Order: Does nothing. \xC2\xA0""No minimum series capacitor sequence exists."}},
    {"BstopButSpaced_Mem", {"Synthesizes using open stubs of uniform angular length spaced quarter-length apart on a line of termination impedance.", "", "Useful for wide stop bands", "", "Notch resonators are recommended for narrow and medium stop bands"}},
    {"BstopEllipSpaced_Mem", {"Synthesizes using open stubs of varying angular length spaced quarter-length apart on a line of termination impedance.", "", "Chebyshev and Butterworth notch resonators are recommended for narrow and medium stop bands"}},
    {"LowPassMinStub_Mem", {"Odd Order: Selects the ladder sequence that produces the fewest stubs", "", "Even Order: Does nothing. \xC2\xA0""No minimum stub sequence exists.", "", "Sometimes useful for medium and wide bands"}},
    {"LowPassMinSeg_Mem", {"Odd Order: Selects the ladder sequence that produces the fewest series segments", "", "Even Order: Does nothing. \xC2\xA0""No minimum series segment sequence exists.", "", "Sometimes useful for medium and wide bands"}},
    {"MiniPin_Mem", {"Synthesizes using miniaturized hairpin resonators with tapped inputs and outputs", "", "Useful for minimizing physical size without the need for vias"}},
    {"RingRes_Mem", {"Synthesizes using ring resonators with tapped inputs and outputs", "", "Useful for reducing physical size without the need for vias"}},
    {"MiniPinEllip_Mem", {"Synthesizes using cross coupled miniaturized hairpin resonators with tapped inputs and outputs", "", "Useful for minimizing physical size without the need for vias"}},
    {"RingResEllip_Mem", {"Synthesizes using cross coupled ring resonators with tapped inputs and outputs", "", "Useful for reducing physical size without the need for vias"}},
    {"Thomas1_Mem", {"Highly robust topology.  Easily tunable.", "", "Minimizes element value spread and easily computed from standard parts."}},
    {"Thomas2_Mem", {"Highly robust topology.  Easily tunable.", "", "Minimizes element value spread and easily computed from standard parts.", "", "Eliminates the effect of element value error on notch performance. "}},
    {"Ackerberg_Mem", {"Highly robust topology.  Easily tunable.", "", "Minimizes element value spread and easily computed from standard parts.", "", "Eliminates the effect of element value error on notch depth performance.  ", "", "Utilizes a Miller integrator to increase overall stage performance."}},
    {"Sallen_Mem", {"Single op amp stage.", "", "Provides for increased robustness in the pass band with respect to element value error than MFB single amplifier stages"}},
    {"MFB_Mem", {"Single op amp stage", "", "Provides for increased robustness with respect to op amp parasitics when positive feedback enhancement is used."}},
    {"LeapFrog_Mem", {"Simulates an LC ladder sequence.", "", "Generally the most robust topology of all, especially with respect to element value error.", "", "Eliminates the effect of element value error on notch depth performance.  "}},
    {"Parallel_Mem", {"Sums together the outputs of multiple single amplifier biquads.", "", "Sometimes useful to minimize the compounding of op amp errors due to cascading stages."}},
    {"GICBiq_Mem", {"Creates biquad stages using General Impedance Converters (GICs).  Easily Tunable.", "", "Minimizes element value spread and easily computed from standard parts.", "", "Exhibits good robustness qualities for both op amp parasitics and element value error.", "", "Eliminates the effect of element value error on notch depth performance.  "}},
    {"GICLad_Mem", {"Simulates an LC ladder sequence using General Impedance Converters (GICs)", "", "Exhibits good robustness qualities for both op amp parasitics and element value error", "", "Eliminates the effect of element value error on notch depth performance.  "}},
    {"ActBlank_Mem", {"Not a valid selection"}},
    {"Bilinear_Mem", {"Numerical approximation to the filter S-Transform.", "", "Prewarping is applied as necessary to insure the accuracy of the pass band.", "", "Cascade Z-Transform selection is recommended, when feasible."}},
    {"MatchZ_Mem", {"Approximation to the filter S-Transform by direct pole and zero mapping.", "", "Less accurate than the Bilinear transformation, but easier to compute.", "", "Cascade Z-Transform selection is recommended, when feasible."}},
    {"ImpInVar_Mem", {"Exactly reproduces the impulse response of the filter at each sample point in time.", "", "Parallel Z-Transform selection is recommended, when feasible."}},
    {"StepInVar_Mem", {"Exactly reproduces the step response of the filter at each sample point in time.", "", "Parallel Z-Transform selection is recommended, when feasible."}},
    {"ImpInVar_Mod_Mem", {"Similar to Impulse Invariant, but cascades minterms instead of summing them, thereby reducing the accuracy.", "", "Useful for switched capacitor implementations of Z-Transforms in that it frequently minimizes the part count.", "", "Cascade Z-Transform selection is recommended, when feasible."}},
    {"StepInVar_Mod_Mem", {"Similar to Step Invariant, but cascades minterms instead of summing them, thereby reducing the accuracy.", "", "Useful for switched capacitor implementations of Z-Transforms in that it frequently minimizes the part count.", "", "Cascade Z-Transform selection is recommended, when feasible."}},
    {"FIRapprox_Mem", {"Reproduces the filter impulse response with FIR taps", "", "Useful for insuring the stability of the filter under all circumstances, without exception"}},
    {"BilinearS_Mem", {"Numerical approximation to the filter S-Transform.", "", "Prewarping is applied as necessary to insure the accuracy of the pass band.", "", "Cascade topology selection is recommended, when feasible."}},
    {"MatchZS_Mem", {"Approximation to the filter S-Transform by direct pole and zero mapping.", "", "Less accurate than the Bilinear transformation, but easier to compute.", "", "Cascade topology selection is recommended, when feasible."}},
    {"ImpInVarS_Mem", {"Exactly reproduces the impulse response of the filter at each sample point in time.", "", "Parallel topology selection is recommended, when feasible."}},
    {"StepInVarS_Mem", {"Exactly reproduces the step response of the filter at each sample point in time.", "", "Parallel topology selection is recommended, when feasible."}},
    {"ImpInVarS_Mod_Mem", {"Similar to Impulse Invariant, but cascades minterms instead of summing them, thereby reducing the accuracy.", "", "Useful for switched capacitor implementations of Z-Transforms in that it frequently minimizes the part count.", "", "Cascade topology selection is recommended, when feasible."}},
    {"StepInVarS_Mod_Mem", {"Similar to Step Invariant, but cascades minterms instead of summing them, thereby reducing the accuracy.", "", "Useful for switched capacitor implementations of Z-Transforms in that it frequently minimizes the part count.", "", "Cascade topology selection is recommended, when feasible."}},
    {"FIRapproxS_Mem", {"Reproduces the filter impulse response with FIR taps", "", "Useful for insuring the stability of the filter under all circumstances, without exception"}},
    };
    // Returning the static by reference costs no copy and gives every caller the same objects, so
    // the address of an entry's lines is the same on every call. Several entries have nearly the
    // same words yet are separate data: "Bilinear_Mem" ends by recommending the cascade
    // Z-Transform selection and "BilinearS_Mem" the cascade topology selection, while
    // "FIRapprox_Mem" and "FIRapproxS_Mem" hold identical text. A change of wording in one of such
    // a pair does not reach the other.
    return t;
}

}  // namespace

// Finds a memo through a name index that is built on the first call, then answers with a reference
// into the table itself. The reference stays good until the static objects are destroyed at
// program exit, so a caller may hold it without copying. A name with no entry is not an error: it
// gives an empty list. For example, "ActBlank_Mem" gives the one line "Not a valid selection",
// while "ActBlank" or the empty name gives no lines. Each entry in the table has at least one
// line, so an empty result means the name was not found.
const std::vector<std::string>& memo_lines(const std::string& name) {
    // The lambda is called on the spot, so the map is filled once and is const from then on; later
    // calls only search it, which needs no lock. Because the lambda calls memo_table, the table
    // finishes construction before the index does. Static objects are destroyed in the reverse
    // order, so the index goes first and its pointers do not outlive the lines they refer to.
    static const std::map<std::string, const std::vector<std::string>*> index = [] {
        // The map holds its own copy of each name but only a pointer to the lines, so the memo
        // texts exist once in memory. This works only while the table's vector stays unchanged: if
        // entries could be added at run time, the vector could reallocate and leave the pointers
        // dangling.
        std::map<std::string, const std::vector<std::string>*> m;
        // The binding has to be a reference. With a plain auto, each pass would copy the pair, and
        // &lines would be the address inside a copy that is gone when the pass ends. The
        // assignment through m[n] also means that a name entered twice would keep the later lines
        // without any warning, while memo_names would list that name twice, so names must stay
        // unique in the table.
        for (const auto& [n, lines] : memo_table()) m[n] = &lines;
        // Handing the map out of the lambda, by move or built in place, does not disturb the
        // stored pointers, because they refer to the table's vectors and not to anything inside
        // the map.
        return m;
    }();
    static const std::vector<std::string> none;
    // A search with find leaves the index as it is. The subscript operator would insert a null
    // pointer for an unknown name, and does not compile on a const map anyway.
    const auto it = index.find(name);
    // The end test comes first, since the end iterator must not be dereferenced. Both branches
    // name existing const vectors of the same type, so the conditional yields one of them and not
    // a temporary copy. Writing an empty list in place of the static object would turn the result
    // into a temporary and the returned reference would dangle.
    return it == index.end() ? none : *it->second;
}

// Lists the names in table order, not in the sorted order of the index: the first is
// "LowButMinInd_Mem", where the map would begin with "Ackerberg_Mem". Each name returned is a
// valid key for memo_lines, so looping over the result and looking each one up visits the whole
// table. It reads the table directly and works whether or not memo_lines has been called before.
std::vector<std::string> memo_names() {
    std::vector<std::string> out;
    // Only the name is copied; the entry is taken by reference so that its lines are not
    // duplicated on each pass.
    for (const auto& entry : memo_table()) out.push_back(entry.first);
    // The result belongs to the caller, who may sort or change it without touching the table. It
    // is built anew on each call, so a caller that needs it repeatedly does better to keep it.
    return out;
}

}  // namespace calvera::vanter
