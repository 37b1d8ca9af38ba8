#pragma once
// The response windows of a circuit window: "Freq", "Ref in", "Ref out", "Z in", "Z out" and
// "S parm" open the frequency graph window, "Time" the time graph window and "F(S)" the
// continuous transfer-function window, each attached to that circuit window and filled from its
// circuit as it stands (graph/circuit_response.h). The circuit window keeps the references and
// hands a `circuit_response_source` to these commands; the windows are owned by the main window
// like every result window, print, copy, freeze and carry cursor readouts as the ideal ones do,
// and show the circuit with ideal parts as their "Base" trace.
#include <functional>
#include <memory>
#include <string>

#include "graph/circuit_response.h"
#include "numeric/param.h"
#include "numeric/poly2.h"
#include "platform/controls.h"

struct data;
struct data_init;
class TFreqGraf;
class TTimeGraf;
class TGSfunc;

// What a circuit window offers its response windows: the analyses of the circuit it shows and
// of the base circuit with ideal parts, the specification block, the time fills and the transfer
// function. An empty function is something the circuit does not have: the window refuses with
// a notice.
struct circuit_response_source {
    std::string owner_caption;  // the circuit window's caption, which the graphs' captions name
    port_analysis working;
    port_options options;
    port_analysis base;  // empty: no "Base" trace
    port_options base_options;
    ::param shown;
    // The loss model every window of the circuit states (circuit/loss_statement.h); empty for a
    // circuit without quality losses.
    std::string losses;
    std::function<bool(data&)> time;
    std::function<bool(data&)> base_time;
    std::function<poly2l()> function;  // H(s), s in rad/s
    // Why "F(S)" is refused when the circuit has no transfer function (the notice's second line);
    // empty: its analysis gave none.
    std::string function_refusal;
    // Why "Z in", "Ref in" and "S parm" are refused when the circuit has no input impedance.
    std::string input_refusal;
};

namespace circuit_graphs {

// The caption of a response window of the circuit window captioned `owner`.
std::string caption_of(const std::string& owner, const std::string& what);

// Marks a graph's records stale: the current one, and with `base` also the base one.
void invalidate(TFreqGraf* graph, bool base);
void invalidate(TTimeGraf* graph, bool base);

// "Freq", "Ref in", "Ref out", "Z in", "Z out", "S parm": creates the window in `slot` (with the
// option block `settings`) or raises it, fills its stale records from `source` and shows it. A
// circuit whose analysis gives no curve is refused with a notice and its window closed.
void show_graph(TRef<TFreqGraf>& slot, circuit_graph kind, const circuit_response_source& source,
                data_init* settings);
// "Time": the same for the time graph window.
void show_time(TRef<TTimeGraf>& slot, const circuit_response_source& source, data_init* settings);
// "F(S)": the circuit's own transfer function in a continuous transfer-function window.
void show_function(TRef<TForm>& slot, const circuit_response_source& source);

// Closes (and releases) the response windows a circuit window leaves behind.
void release(TRef<TFreqGraf>& graph);
void release(TRef<TTimeGraf>& graph);
void release(TRef<TForm>& window);

}  // namespace circuit_graphs
