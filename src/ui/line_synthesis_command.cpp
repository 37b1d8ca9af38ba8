// "Synthesize Filter" on the distributed pages: the hand-off of a distributed filter to the
// passive synthesis command, which synthesises the variants and shows them in "Distributed
// Filter n" windows. The checks a line realisation adds to the design (band edges and line
// lengths) and the distributed matching networks are not built yet: a matching design is
// refused with a notice.
#include "design/main_values.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "ui/main_window.h"

void TMain::DrawTransClick(TObject*) {
    if (Zmode) {
        show_notice("Not Available", "Distributed matching networks cannot be synthesized yet");
        return;
    }
    store_terminations();
    byte_guard line(dist_terminations, std::uint8_t{1});
    ClearLumpedResults();
    ClearLumpedResults();
    DrawCircuitClick(this);
}
