#include "approx/prototype_chain.h"

#include "approx/hourglass.h"
#include "approx/prototype_driver.h"
#include "approx/prototype_update.h"
#include "approx/stopband_prototype.h"
#include "approx/transfer_links.h"

void install_prototype_chain()
{
    // The searches' trial designs go through the full update, generators included.
    driver_links.update_prototype = &update_prototype;
    // The update's approximation path ends in the driver.
    prototype_plane.compute_prototype = &compute_prototype;
    // The transfer-function builder re-runs both stages when the prototype or K(s) is stale.
    transfer_hooks.compute_prototype = &compute_prototype;
    transfer_hooks.compute_stopband_prototype = &compute_stopband_prototype;
    // The stop-band stage's Hourglass generator.
    stopband_links.hourglass_prototype = &hourglass_prototype;
}
