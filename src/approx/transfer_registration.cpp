// Installs the drivers of the transfer-function stage into the hook tables through which the
// other computations re-run them.

#include "approx/custom_rational.h"
#include "approx/prototype_driver.h"
#include "approx/prototype_update.h"
#include "approx/stopband_prototype.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_links.h"

void install_transfer_drivers()
{
    transfer_hooks.compute_continuous_transfer = &compute_continuous_transfer;
    transfer_hooks.compute_discrete_transfer = &compute_discrete_transfer;
    transfer_hooks.custom_biquads = &custom_biquad_cascade;
    stopband_links.default_zero_sequence = &default_zero_sequence;
}
