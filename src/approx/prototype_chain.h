#pragma once
// The prototype computation as one chain: the prototype update runs the stop-band prototype and
// the prototype driver, and the driver's searches run their trial designs through the update
// again. The stages reach each other through link records (approx/prototype_driver.h,
// approx/prototype_update.h, approx/stopband_prototype.h, approx/transfer_links.h) so that
// each can be tested with stand-ins; install_prototype_chain connects the real ones. The
// program calls it once at start-up, before the first design.

void install_prototype_chain();
